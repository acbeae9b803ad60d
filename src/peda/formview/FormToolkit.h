#pragma once
// What the test forms share beyond the base form view: the specimens that
// carry a test's flag, the cells of a grid row as calc cells, the
// configuration lookups (tins, rings, bottles, crucibles, water), the
// determinations of a specimen as stored, the definition of a test of
// parallel determinations, and the report of a failed write.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "peda/formview/FormCalc.h"

class CDataGrid;
class CADODataBase;
class CSpecimenSelector;

class QWidget;

namespace physforms {

class ResultStore;

struct Specimen {
  QString borehole;  // ZKBH
  QString specimen;  // SYBH
  QString lab;       // SNBH
  // The selector's item: lab number, two blanks, borehole-specimen.
  QString itemText() const;
  bool sameKey(const QString& b, const QString& s) const;
};

// The filter of a record grid to one specimen (bound: borehole, specimen).
inline const QString kSpecimenFilter = QStringLiteral("ZKBH = ? AND SYBH = ?");

// The open project's specimens whose `flag` column of ShiYang is -1 (or, with
// anyNonZero, anything but 0), in the borehole order. False when unreadable.
bool LoadSpecimens(const QString& flag, bool anyNonZero, QList<Specimen>* out);
// Fills the selector of a one-specimen-at-a-time form with the specimens
// LoadSpecimens lists, the first one current. False when unreadable.
bool FillSelector(CSpecimenSelector* selector, const QString& flag, bool anyNonZero);
// Fills it again: the specimen shown stays current when it is still listed
// (its key compared without case), else the first one (or none) is. True
// when the shown specimen stayed.
bool RefillSelector(CSpecimenSelector* selector, const QString& flag, bool anyNonZero);
// The look of the selector row these forms share: flat step buttons with
// `tips`, and a list at least 240 pixels wide that drops down 20 items.
void ShapeSelector(CSpecimenSelector* selector, const QStringList& tips);
// The selector's current specimen; empty texts when none is current.
Specimen ShownSpecimen(const CSpecimenSelector* selector);
// The index a first/previous/next/last step leads to from current, or -1
// when the step goes nowhere (no specimens, already there): the selector's
// steps, for forms that keep their own list.
enum class SpecimenStep { First, Prev, Next, Last };
int StepSpecimen(int current, int count, SpecimenStep step);
// The key of the specimen at index; false when index is outside the list.
bool SpecimenKeyAt(const QList<Specimen>& list, int index, QString* borehole, QString* specimen);
// Closes the form's frame without a question (its title cleared, so the
// closing frame is not taken for the new one) and runs command on the main
// window, which opens the form of the other entry mode.
void ReopenUnderCommand(QWidget* form, unsigned command);

// Cells of the grid's current row by field name.
physcalc::Cell CellOf(CDataGrid* grid, const QString& field);
void SetCell(CDataGrid* grid, const QString& field, const physcalc::Cell& value);
QString TextOf(CDataGrid* grid, const QString& field);
// A record row as the message pane names it: "试样<borehole>-<specimen>第<n>条记录的",
// "新记录" in place of the number before the row has one.
QString RecordRowName(const QString& borehole, const QString& specimen, const QString& number);

// Configuration lookups of the current configuration set.
physcalc::Lookup LookupMass(const QString& table, const QString& keyField, const QString& massField, const QString& key,
                            double* mass);
physcalc::Lookup LookupRing(const QString& ring, double* mass, double* volume);
physcalc::Lookup LookupCalibration(const QString& bottle, double temperature, double* bottleWater);
physcalc::Lookup LookupWater(double temperature, double* waterSg);
// Whether a row goes on after the lookup of its container's number (a tin, a
// ring): a table that cannot be read, or a number just typed that the table
// lacks, is told in the message pane as the moisture form tells it, never in
// a box, which would take the next reading typed into the sheet. The row is
// not computed further then; the container's mass is typed in its cell.
bool ContainerLookupGoesOn(physcalc::Lookup found, bool numberTyped, const QString& tableFailed, const QString& unknown);

// One specimen's determinations: (participates, result) of every row.
struct SpecimenRows {
  QString borehole, specimen;
  int rows = 0;                  // all determination rows
  int participating = 0;         // rows that take part
  std::vector<physcalc::Determination> determinations;
};
// The determinations of the open project in `table` (one specimen when
// borehole is given), grouped by specimen in the order first met.
bool ReadDeterminations(const QString& table, const QString& participationField, const QString& resultField,
                        QList<SpecimenRows>* out, const QString& borehole = {}, const QString& specimen = {});
// The same of project `project` through `db`.
bool ReadDeterminations(CADODataBase& db, qint64 project, const QString& table, const QString& participationField,
                        const QString& resultField, QList<SpecimenRows>* out, const QString& borehole = {},
                        const QString& specimen = {});
// A message-pane line for each specimen with a ticked determination that has
// no result: the average stands on the others only ("含水率【烘干法】").
void ReportTickedWithoutResult(const QString& title, const QList<SpecimenRows>& groups);

// A test that writes its summary row its own way (the Atterberg limits, whose
// methods share one row and feed its overall limits): the specimen's
// determinations, their average and difference, and the date and staff
// columns to write with them (none from a standard form). False with *error
// (naming the table) when a write failed; the caller reports it.
using SummaryWriter = bool (*)(const SpecimenRows& rows, const physcalc::ParallelResult& result,
                               const QList<QPair<QString, QVariant>>& staff, QString* error);
// Runs `write` for the specimen inside `store`'s transaction. A failure is
// said in the writer's words (naming the table and the cause), in a box
// alone once the transaction has ended, so that no other program waits on it.
bool RunSummaryWriter(ResultStore& store, SummaryWriter write, const SpecimenRows& rows,
                      const physcalc::ParallelResult& result, const QList<QPair<QString, QVariant>>& staff);

// What a test of parallel determinations defines alike in both entry modes
// (one specimen at a time, all specimens in one grid): its tables and
// columns, its method, its tolerance and its commands.
struct ParallelTestDef {
  QString title;             // window title, e.g. "含水率【烘干法】"
  QString flag;              // specimen flag, e.g. SY_HSL
  QString recordTable;       // HanShuiLvHGRec
  QString partField;         // HSL_SFCY
  QString resultField;       // HSL_HG_HSLREC
  QString averageField;      // HSL_HG_PJZ
  QString differenceField;   // HSL_HG_PXC
  QString summaryTable;      // HanShuiLv
  // HSL: the summary row's mark and method are <prefix>_PXCD and <prefix>_SYFF,
  // its date and staff <prefix>_SYDATE, <prefix>_SYFZR …
  QString prefix;
  QString resultColumn;      // HSL_HSLV
  QString differenceColumn;  // HSL_PXC
  QString method;            // 烘干法
  // Red mark of the parallel difference.
  bool (*outOfTolerance)(double average, double difference) = nullptr;
  unsigned summaryCommand = 0;
  unsigned testCommand = 0;  // the command that opens the test in either mode
  int* modeOption = nullptr;  // the entry mode chosen; null: one mode only, no switch button
  bool mergeColumns = false;  // keys, average and difference shown once per specimen
  // The summary row written by the test itself instead of the columns above.
  SummaryWriter writeSummary = nullptr;
  // The stored-result rule of the test, when it is not named by the title.
  QString ruleName;
  QString RuleName() const { return ruleName.isEmpty() ? title : ruleName; }
  // What 计算 does first: the values the specimen's rows took from an
  // apparatus table when it was chosen (a ring's mass and volume, a tin's
  // mass) taken anew from the table as it stands now, in the caller's
  // transaction; a line for the pane for each row that took another value
  // (`said`). Null: the test takes nothing from an apparatus table.
  using ApparatusRefresh = bool (*)(ResultStore& store, qint64 project, const QString& borehole,
                                    const QString& specimen, QStringList* said);
  ApparatusRefresh refreshApparatus = nullptr;
  QString StoredColumn(const char* suffix) const { return prefix + QLatin1String(suffix); }
};

// 计算 of `def` for the specimens (borehole, specimen): the apparatus
// tables applied to their rows anew (def.refreshApparatus) in one
// transaction, which works out what rests on them; the pane then says
// which rows took other values. True when nothing failed.
bool RefreshApparatus(const ParallelTestDef& def, const QList<QPair<QString, QString>>& specimens,
                      QWidget* boxParent = nullptr);

// The text a grid shows for a number of `table`.`field`: rounded to the
// dictionary's decimals and not padded (60.0004 cm3 in a column of three
// decimals reads 60, never 6e+01). Other values are left alone.
void FormatFixedDecimals(const QString& table, const QString& field, QVariant& value);

// Whether a closing form may still write: the project it was opened for
// (`projectId`, -1 for none) is still the open one; nothing is written once
// that project has been closed. Then a pending row of `grid` is written
// first (the frame has asked about it already; one still pending is kept).
bool SettleForClosing(CDataGrid* grid, int projectId);

// Locks the key columns and the average and difference of the record grid
// (the form fills them); with the test's mergeColumns each shows once.
void LockRecordColumns(CDataGrid* grid, const ParallelTestDef& def);

// Tells the message pane that writing `table` failed (and why).
void ReportWriteFailure(const QString& table, const QString& reason);

// Writes in one transaction of the project database, through the door of a
// computed result (StoreComputedResult, ComputedResult.h): `write` runs once
// the transaction has begun, reads through store.Db() whatever its statements
// rest on (a count, the rows it updates) and runs them with store.Run, so no
// other program changes those rows between the read and the write. A write
// that fails is rolled back and told naming `table` (a box of the form's own
// words over `boxParent` once the transaction has ended, store.FailSaying).
// True when stored. Nothing read before the transaction goes into it.
bool WriteInTransaction(const QString& table, const std::function<bool(ResultStore&)>& write,
                        QWidget* boxParent = nullptr);

}  // namespace physforms
