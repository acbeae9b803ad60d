#pragma once
// Saving the grid of a result table as an Excel workbook (.xlsx): every cell
// from grid row 1 and column 1 on (grid cell (1, 1) is "A1"), in 宋体 10,
// centred; a cell showing a plain number is a number cell whose format
// shows exactly that text, every other cell a text cell; the merged ranges;
// the rich runs of the table builders ('!' normal, '$' subscript, '@'
// superscript) as raised and lowered runs. The sheet takes the table's
// layout: column widths and row heights as the table prints them, its rules,
// and its printed page: paper and orientation, margins, the title, project
// line and page number in the page header, the signature items and date in
// the footer, the heading rows on every page and the table's page ends, one
// page across. The file is written beside the target under a scratch name
// and replaces the target only once it is complete. No widgets: the table
// view asks for the path and shows the result.

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringView>
#include <QVector>
#include <functional>

#include "mero/grid/GridPrint.h"
#include "platform/xlsx/XlsxSheet.h"

class CGridModel;

// A grid with more columns than this (its fixed column included) is not
// exported.
constexpr int kExcelMaxGridColumns = 256;

// The runs of a cell text. A text without '$' and '@' is one normal run with
// every '|', '!' and carriage return removed. Otherwise the text (a '!' put
// in front when it does not start with one) is cut at each '!', '$' and '@',
// which open a normal, subscript or superscript run; carriage returns are
// dropped and every other character ('|' too) belongs to the run. Runs may
// be empty (a text starting with '$' starts with an empty normal run).
QVector<xlsx::Run> ExcelCellRuns(const QString& text);
// The runs' texts one after the other.
QString ExcelPlainText(const QVector<xlsx::Run>& runs);

// Whether a cell text is a number that a number cell can show exactly as
// the text: an optional '-', digits without a leading zero, optional
// decimals, an optional exponent with its mantissa between 1 and 10, at
// most 15 significant digits. *format receives the number format that shows
// it ("0", "0.00", "0.000E+00"). "-0.0", "007", "+1", "1.", "28.6*" are
// not: they stay texts.
bool ExcelNumber(const QString& text, double* value, QString* format);
// The same test without building the format: 0 for a text, else a key of
// the number format (ExcelNumberFormat gives its text).
quint32 ExcelNumberKey(QStringView text, double* value);
QString ExcelNumberFormat(quint32 key);

// A number column never reaches the workbook as text. `columns[c]` says
// whether grid column c holds numbers; `dataRow(r)` whether body row r holds
// data (result rows such as "5.70(试样平均)" hold texts; every body row when
// no function is given). With `onlyNumbers` (a table whose columns are
// stored as numbers, as the summary's are) a data cell holds a number, a
// blank or a number marked as left out of the statistics ("*28.6");
// otherwise (columns that also show ranges such as "3.00-3.20") it holds no
// line break, which shows only its first line in the grid. A cell for which
// `asRead(row, col)` says it still shows what the table read from the
// database is written as it was read (a lookup column joins several values
// of a specimen by line breaks) and is not checked: only a typed value is.
// Returns the first cell that breaks the rule in *row and *col; false when
// there is none.
struct ExcelNumberColumns {
  QVector<bool> columns;
  std::function<bool(int row)> dataRow;
  std::function<bool(int row, int col)> asRead;
  bool onlyNumbers = true;
};
bool ExcelTextInNumberColumn(const CGridModel& grid, const ExcelNumberColumns& numbers, int* row, int* col);
// A cell's text as a message quotes it: its line breaks shown as "(换行)".
QString ExcelQuotedCellText(const QString& text);

// The default name of the workbook: the title less everything from its last '.'.
QString ExcelDefaultName(const QString& title);
// The default folder Output/<project number>/成果表格/ (the number made fit
// for a file name; no number level without a project), each level created.
// False when a level neither exists nor can be made.
bool ExcelOutputFolder(const QString& projectNo, QString* folder);

// What the table prints on each page: the paper and orientation of the
// print set-up, the print options (which header and footer items, their
// names, the title font, the project), the title and the font of the
// header line and footer. The grid adds its margins and band heights.
struct ExcelPageSetup {
  QPageSize pageSize = QPageSize(QPageSize::A4);
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  GridPrintOptions options;
  QString title;
  QString headerFace;             // empty: 宋体
  float headerPointSize = 11.0f;
  // Pixels per inch across the screen the grid's column widths were made
  // for (the table keeps them in millimetres).
  double screenDpiX = 96.0;
};

// Excel's paper code of a page size; 0 (the printer's paper) for sizes
// Excel has no code for.
int ExcelPaperCode(const QPageSize& size);
// The page header as the table prints its header band: the title in the
// middle, the project number and name on the left and the page number
// ("1/3页", or "<图号>-1/3页") on the right, on the line below the title.
// Excel's codes; '&' of the texts doubled; at most 255 characters (long
// texts are shortened).
QString ExcelHeaderText(const ExcelPageSetup& page);
// The footer: the signature items at the left edge, 40 % and 70 % of the
// width `widthMm` (spaced with blanks) and the date item on the right.
QString ExcelFooterText(const ExcelPageSetup& page, double widthMm);

enum class ExcelResult {
  Saved,
  TooManyColumns,  // more than kExcelMaxGridColumns grid columns
  TargetInUse,     // a spreadsheet program has the target open (its lock file stands beside it)
  CannotWrite,     // the target or its folder cannot be written: *error says why
  Failed,          // the workbook could not be made: *error says why
};

// Progress of an export: the phase (0 preparing, 1 writing cells, 2 merging)
// and the grid row it has reached.
using ExcelProgress = std::function<void(int phase, int row)>;

// True when a spreadsheet program has the file open: LibreOffice's or
// Excel's lock file stands beside it.
bool ExcelTargetInUse(const QString& path);
// Why a file could not be written, in words, from the system's error number.
QString ExcelWriteFailureReason(int systemError);
// Why `path` cannot be replaced by a new workbook, or empty when it can as
// far as one can tell beforehand (a folder of that name, a read-only file).
QString ExcelTargetProblem(const QString& path);

// Writes the grid to `path`. An existing file stays as it was unless the
// new workbook is complete. *error (optional) receives the reason for
// CannotWrite and Failed.
ExcelResult ExportGridToExcel(const CGridModel& grid, const QString& path, const ExcelPageSetup& page = {},
                              const ExcelProgress& progress = {}, QString* error = nullptr);
