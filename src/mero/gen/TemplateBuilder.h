#pragma once
// Builds the header of a template from the report definitions, and rebuilds
// it after the calculation items were chosen, ordered or retitled. A
// template's grid: row 0 and column 0 fixed; row 1 the group names (a
// column without group has its title over rows 1 and 2), row 2 the titles,
// row 3 the column keys; columns 1..n in the order of the key list, then a
// trailing blank column. The model gets one kept descriptor per column key
// that has a definition. Works on the grid's model: no widgets.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>

class CGridModel;
class CTableModel;
class ReportDefinitions;

// Pixels of a width at `dpi` as whole millimetres (truncated), and back.
int PixelsToMm(int pixels, int dpi);
int MmToPixels(int mm, int dpi);

// Merges the runs of equal texts of one row from column 1 to the column
// before the last; a run still open at the last column is not merged.
void MergeRowRuns(CGridModel* grid, int row);

// What a long build says it is doing: the text of each phase ("打开数据表...",
// "准备列数据...", "读取列数据"), with the number of steps that follow (0
// when none are counted), and each step.
struct TemplateProgress {
  std::function<void(const QString& text, int steps)> phase;
  std::function<void()> step;
};

// Builds the template of `typeName`. False, with the grid left at 4 rows
// and 2 columns and the model untouched, when the type has no g_BiaoTou row.
bool BuildTemplateColumns(const QString& typeName, const ReportDefinitions& defs, int dpiX, CGridModel* grid,
                          CTableModel* model, int* pTitleRowHeight, const TemplateProgress& progress = {});

// Rebuilds the header after the calculation-items choice: order[p] is the
// 0-based model column put at list position p, kept[p] 1 when it is shown.
// With takeTitles the titles edited in the grid's header are kept first.
// Lists shorter than the column count leave the remaining descriptors where
// they are.
void RebuildTemplateColumns(CGridModel* grid, CTableModel* model, const QVector<quint16>& order,
                            const QByteArray& kept, bool takeTitles, int dpiX, int* pTitleRowHeight,
                            const TemplateProgress& progress = {});
