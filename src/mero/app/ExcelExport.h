#pragma once
// Saving the grid of a result table as an Excel workbook (.xlsx): every cell
// text from grid row 1 and column 1 on (grid cell (1, 1) is "A1"), in 宋体
// 10, centred, with the text number format; the merged ranges; the rich
// runs of the table builders ('!' normal, '$' subscript, '@' superscript)
// as raised and lowered runs; column widths fitted to the texts. The file
// is written beside the target under a scratch name and replaces the target
// only once it is complete. No widgets: the table view asks for the path and
// shows the result.

#include <QString>
#include <QVector>
#include <functional>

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

// The default name of the workbook: the title less everything from its last '.'.
QString ExcelDefaultName(const QString& title);
// The default folder Output/<project number>/成果表格/ (the number made fit
// for a file name; no number level without a project), each level created.
// False when a level neither exists nor can be made.
bool ExcelOutputFolder(const QString& projectNo, QString* folder);

enum class ExcelResult {
  Saved,
  TooManyColumns,  // more than kExcelMaxGridColumns grid columns
  TargetInUse,     // the target is open in a spreadsheet program or cannot be replaced
  Failed,          // the workbook could not be written
};

// Progress of an export: the phase (0 preparing, 1 writing cells, 2 merging)
// and the grid row it has reached.
using ExcelProgress = std::function<void(int phase, int row)>;

// True when a spreadsheet program has the file open (its lock file stands
// beside it) or the file exists and may not be written.
bool ExcelTargetInUse(const QString& path);

// Writes the grid to `path`. An existing file stays as it was unless the
// new workbook is complete. *error (optional) receives the writer's reason
// for Failed.
ExcelResult ExportGridToExcel(const CGridModel& grid, const QString& path, const ExcelProgress& progress = {},
                              QString* error = nullptr);
