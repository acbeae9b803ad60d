#pragma once
// The plain text the grids exchange with spreadsheets through the clipboard:
// one line per row, cells separated by a tab, every line ended by "\r\n".
// A cell holding a tab, a line break or a double quote is written the way
// LibreOffice Calc and Excel write it: between double quotes, with each
// quote inside doubled. Reading accepts what spreadsheets and text editors
// put on the clipboard: "\r\n", "\n" or "\r" line ends, quoted cells, and a
// last line without its line end.

#include <QList>
#include <QString>
#include <QStringList>

namespace gridclip {

// One cell as a spreadsheet writes it (quoted only when it must be).
QString QuoteCell(const QString& cell);

// The rows as clipboard text; every line, the last included, ends with "\r\n".
QString FormatRows(const QList<QStringList>& rows);

// The rows of a clipboard text. Every line end closes a line (so "\r\n"
// alone is one line with one empty cell); characters after the last line
// end make one more line. A cell that starts with a quote is read as a
// quoted cell when its closing quote is followed by a tab, a line end or
// the end of the text; otherwise its quotes are ordinary characters.
QList<QStringList> ParseRows(const QString& text);

// True when no cell of the line holds anything.
bool IsBlankLine(const QStringList& cells);

}  // namespace gridclip
