#pragma once
// The tin row of every limit determination grid (cone, cup, thread rolling,
// direct liquid limit): after an accepted edit the tin's mass is looked up in
// the current configuration set, net and gross masses follow from each other
// and the moisture is computed; a tin table that cannot be read or a tin
// number that is not there is said in a message box and leaves the row.
// Impossible values (a negative mass, a wet mass below the dry one) and a
// moisture typed over what the masses give are said in the message pane,
// naming the method, the specimen and the row; a result that cannot be is
// not written.

#include "peda/forms/limits/LimitsCalc.h"

class CDataGrid;

namespace limitsforms {

// Recomputes the grid's current row after an edit of `column`; false when the
// row was left unchanged because of a refused lookup.
bool RecalcTinRow(CDataGrid* grid, limitscalc::RecordKind kind, int column);
// The tin row of grid row `row` (the one being typed included).
physcalc::ContainerRow TinRowAt(CDataGrid* grid, limitscalc::RecordKind kind, int row);
// "联合测定法:试样ZK1-1第2条记录的" for grid row `row`.
QString RowName(CDataGrid* grid, limitscalc::RecordKind kind, int row);

}  // namespace limitsforms
