#pragma once
// The tin row of every limit determination grid (cone, cup, thread rolling,
// direct liquid limit): after an accepted edit of the tin number the tin's
// mass is looked up in the current configuration set (the row keeps it
// after), net and gross masses follow from each other and the moisture is
// previewed as the method's rule stores it; a tin table that cannot be read or a tin
// number that is not there is said in a message box and leaves the row.
// Impossible values (a negative mass, a wet mass below the dry one) and a
// moisture typed over what the masses give are said in the message pane,
// naming the method, the specimen and the row; a result that cannot be is
// not written.

#include "peda/forms/limits/LimitsCalc.h"

class CDataGrid;
namespace physforms {
class ResultStore;
}

namespace limitsforms {

// Recomputes the grid's current row after an edit of `column`; false when the
// row was left unchanged because of a refused lookup.
bool RecalcTinRow(CDataGrid* grid, limitscalc::RecordKind kind, int column);
// The tin row of grid row `row` (the one being typed included).
physcalc::ContainerRow TinRowAt(CDataGrid* grid, limitscalc::RecordKind kind, int row);
// "联合测定法:试样ZK1-1第2条记录的" for grid row `row`.
QString RowName(CDataGrid* grid, limitscalc::RecordKind kind, int row);

// 计算 of thread rolling and of the direct liquid limit: every tin row of the
// specimen takes its tin's mass as the tin table now gives it (a tin weighed
// again since), said in `said` row by row.
bool RefreshThreadTins(physforms::ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                       QStringList* said);
bool RefreshDirectTins(physforms::ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                       QStringList* said);

}  // namespace limitsforms
