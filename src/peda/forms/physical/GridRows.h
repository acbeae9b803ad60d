#pragma once
// The row calculations of the physical-property grids: read the current row's
// cells, look up the configuration (tins, rings, bottles, crucibles, water),
// run the test's calc and write the cells back; lines go to the message pane
// and questions to message boxes. Shared by the classic and standard forms.

#include "peda/formview/FormToolkit.h"

class CDataGrid;

namespace physforms {

void RecalcMoistureRow(CDataGrid* grid, int column);
void RecalcDensityRow(CDataGrid* grid, int column);
void RecalcSpecificGravityRow(CDataGrid* grid, int column);
// The temperature typed again as it stands counts: it brings back the water's
// specific gravity from its table after a typed one, as a new temperature does.
void PrepareSpecificGravityEdit(CDataGrid* grid);
void RecalcIgnitionRow(CDataGrid* grid, int column);
// The tin number typed again as it stands counts: the row takes the tin's
// mass as the tin table now gives it (a tin weighed again since) and is
// worked out anew with it; other edits keep the mass it was weighed with.
void PrepareMoistureEdit(CDataGrid* grid);

// 计算 of the density test: every ring row of the specimen with a ring
// number takes the ring's mass and volume as the ring table now gives them
// (a ring measured again since the row was typed); a line for each row that
// changed goes to `said`. A ring the table no longer has keeps its values.
bool RefreshRings(ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                  QStringList* said);

// The same of the moisture test: every tin row takes its tin's mass as the
// tin table now gives it.
bool RefreshMoistureTins(ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                         QStringList* said);

// The same of organic matter by ignition: every crucible row takes its
// crucible's mass as the crucible table now gives it.
bool RefreshCrucibles(ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                      QStringList* said);

// The same of specific gravity by pycnometer: every bottle row takes its
// bottle's mass, the bottle-and-water mass at the row's temperature and the
// water's specific gravity at it as the tables now give them.
bool RefreshBottles(ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                    QStringList* said);

// The pane's lines about the current row of a moisture or a density grid
// begin with these; Name…Row says them anew from the row's values as they
// stand (a stored row that comes back when an edit is dropped).
QString MoistureRowLines(CDataGrid* grid);
void NameMoistureRow(CDataGrid* grid);
QString DensityRowLines(CDataGrid* grid);
void NameDensityRow(CDataGrid* grid);

// The density rows take the specimen's moisture content from the moisture
// test's result, both forms alike. A moisture taken so is marked in the row
// (kDensityMoistureTaken -1) and follows the result (the density test's
// stored-result rule); one the technician typed into the row (the mark
// cleared) stands.
extern const QString kDensityMoistureTaken;
// The specimen's moisture result as the rows take it (two decimals), none
// when the moisture test has none; false when it cannot be read.
bool ReadSpecimenMoisture(const Specimen& specimen, physcalc::Cell* moisture);
// The density rows whose moisture may take the result (empty, or taken
// from it before), as a condition on MiDuHDRec: a moisture typed into a row
// (in either form) is the ring specimen's own and is never replaced.
extern const QString kDensityRowsNotTyped;
// Says in the pane, row by row, where a moisture typed into a density row of
// the specimen differs from its moisture result, after taking back what was
// said of the specimen before.
void TellTypedDensityMoistures(const Specimen& specimen, const physcalc::Cell& moisture);
// Tells the pane when the specimen, which has no moisture result, has wet
// densities without a moisture to go with (their dry densities wait for one).
void TellRingsWithoutMoisture(const Specimen& specimen);
// What the moisture cell of such a row tells: where its value comes from.
QString MoistureFromTestText(double moisture);
// The same of a moisture typed into the row (`result`: the specimen's moisture result, if any).
QString MoistureTypedText(double typed, const physcalc::Cell& result);
// The same of a proposal the technician may type over (the standard form).
QString MoistureFromProposalText(double moisture);

}  // namespace physforms
