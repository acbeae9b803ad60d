#pragma once
// The row calculations of the physical-property grids: read the current row's
// cells, look up the configuration (tins, rings, bottles, crucibles, water),
// run the test's calc and write the cells back; lines go to the message pane
// and questions to message boxes. Shared by the classic and standard forms.

class CDataGrid;

namespace physforms {

void RecalcMoistureRow(CDataGrid* grid, int column);
void RecalcDensityRow(CDataGrid* grid, int column);
void RecalcSpecificGravityRow(CDataGrid* grid, int column);
void RecalcIgnitionRow(CDataGrid* grid, int column);

}  // namespace physforms
