#pragma once
// The tin row of every limit determination grid (cone, cup, thread rolling,
// direct liquid limit): after an accepted edit the tin's mass is looked up in
// the current configuration set, net and gross masses follow from each other
// and the moisture is computed; a tin table that cannot be read or a tin
// number that is not there is said in a message box and leaves the row.

#include "peda/forms/limits/LimitsCalc.h"

class CDataGrid;

namespace limitsforms {

// Recomputes the grid's current row after an edit of `column`; false when the
// row was left unchanged because of a refused lookup.
bool RecalcTinRow(CDataGrid* grid, limitscalc::RecordKind kind, int column);

}  // namespace limitsforms
