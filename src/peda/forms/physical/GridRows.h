#pragma once
// The row calculations of the physical-property grids: read the current row's
// cells, look up the configuration (tins, rings, bottles, crucibles, water),
// run the test's calc and write the cells back; lines go to the message pane
// and questions to message boxes. Shared by the classic and standard forms.

#include <QString>

class CDataGrid;

namespace physforms {

// A determination row as the messages about its readings name it:
// "试样<borehole>-<specimen>第<number>条记录的", "新记录" in place of the
// number before the row has one.
QString RecordRowName(const QString& borehole, const QString& specimen, const QString& number);

void RecalcMoistureRow(CDataGrid* grid, int column);
void RecalcDensityRow(CDataGrid* grid, int column);
void RecalcSpecificGravityRow(CDataGrid* grid, int column);
void RecalcIgnitionRow(CDataGrid* grid, int column);

}  // namespace physforms
