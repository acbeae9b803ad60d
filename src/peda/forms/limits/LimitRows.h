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
class QWidget;
namespace physforms {
class ResultStore;
}
namespace storedresults {
struct SpecimenKey;
}

namespace limitsforms {

// Recomputes the grid's current row after an edit of `column`; false when the
// row was left unchanged because of a refused lookup.
bool RecalcTinRow(CDataGrid* grid, limitscalc::RecordKind kind, int column);
// The tin row of grid row `row` (the one being typed included).
physcalc::ContainerRow TinRowAt(CDataGrid* grid, limitscalc::RecordKind kind, int row);
// "联合测定法:试样ZK1-1第2条记录的" for grid row `row`.
QString RowName(CDataGrid* grid, limitscalc::RecordKind kind, int row);

// What 计算 (成果入库 of the cone and the cup) does first: every tin row of
// the specimen's determinations of `kind` takes its tin's mass as the tin
// table now gives it (a tin weighed again since), in the caller's
// transaction; each row that took another mass is said in `said`.
bool RefreshTins(physforms::ResultStore& store, limitscalc::RecordKind kind, const storedresults::SpecimenKey& key,
                 QStringList* said);

// 计算 of thread rolling and of the direct liquid limit: every tin row of the
// specimen takes its tin's mass as the tin table now gives it (a tin weighed
// again since), said in `said` row by row.
bool RefreshThreadTins(physforms::ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                       QStringList* said);
bool RefreshDirectTins(physforms::ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                       QStringList* said);

// How a specimen's plastic limit is stated once thread rolling has a result
// (JieXianHanShuiLv.JXHS_CTDD): by thread rolling alone (`alone`, the
// standard entry mode) or as the mean with the cone's (the classic one). It
// is taken in the mode of the form that first stores or computes the
// specimen's determinations and stays with the test: a specimen that has
// its way keeps it. In the caller's transaction, for the specimen given, or
// for every specimen of the project with a determination when none is.
bool TakeThreadWay(physforms::ResultStore& store, qint64 project, bool alone, const QString& borehole = {},
                   const QString& specimen = {});
// The same in a transaction of its own (after a determination is stored).
bool TakeThreadWay(qint64 project, bool alone, QWidget* boxParent);

}  // namespace limitsforms
