#pragma once
// The clipboard text of the table grid: tab-separated values as spreadsheets
// (LibreOffice Calc, Excel) put on and take from the clipboard. Rows end at
// line breaks, values at TABs; a value holding a TAB, a line break or a
// leading quote is quoted ("..." with "" for a quote inside), which is how
// spreadsheets carry multi-line cells. QtCore only; the grid widget moves
// the text to and from QClipboard.

#include <QString>
#include <QStringList>
#include <QVector>

class CGridModel;

// The text of the selection: the bounding range of the selected cells, one
// line per row (LF between lines, none after the last), TAB between cells.
// A selected cell gives its shown text (a formula cell its result), an
// unselected cell of the range and an empty cell give an empty value, so
// that a spreadsheet receives empty cells, not blanks. Line breaks inside a
// cell text go out as LF inside a quoted value. Null when nothing is selected.
QString BuildGridClipboardText(const CGridModel& model);

// Cuts clipboard text into lines of values. CR LF and LF end lines; blank
// lines at the end add none; empty values between TABs are kept so
// that every value lands in its own column; quoted values are unquoted (a
// quote that is never closed is taken literally). Each value is trimmed of
// white space at both ends, and a line break inside a value becomes CR LF,
// the line break of cell texts.
QVector<QStringList> ParseGridClipboardText(const QString& text);
