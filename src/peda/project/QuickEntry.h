#pragma once
// The data of the quick entry of routine physical indices: one row per
// specimen of the open project with its moisture content, density, specific
// gravity, liquid and plastic limit and plasticity index, which live in four
// summary tables. The grid edits a working table "QuickInput" (a temporary
// table of the project connection, filled from the summaries); triggers on
// it write each changed value into its summary row in the same statement.
// Also the calculation of the plasticity index and the specific gravity from
// the empirical table. No widgets.

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include "peda/project/GravityFormula.h"
#include "common/SpecimenFlags.h"

class CADODataBase;

namespace quickentry {

// The working table's name; it is also the grid's dictionary name.
extern const QString kTable;
// Why a typed value was not written: its summary row is gone (%1 the
// test's name), or anybody changed or made it since it was read. Both end
// in kReread: the working rows are read again. Both begin with kRowRefused.
extern const QString kRowRefused;
extern const QString kRowGone;
extern const QString kRowChanged;
extern const QString kReread;

// Creates the working table and its triggers on the connection (once) and
// fills it with the project's specimens; false with the reason when the
// summary tables cannot be read.
bool Prepare(CADODataBase& db, int project, QString* error = nullptr);
// Removes the working table and its triggers.
void Drop(CADODataBase& db);
// The grid's query: the working table in specimen order.
QString GridSql();

// The editable columns: the specimen flag an empty cell needs to be typed
// into; empty for a column that is never refused (or never editable).
QString FlagOfColumn(const QString& column);
// Whether the specimen's flag of that test is ticked (-1).
bool HasTest(CADODataBase& db, int project, const specimen::Key& key, const QString& flag);
// The message-pane line that refuses typing into an empty cell.
QString RefusalMessage(const QString& column, const specimen::Key& key);

// The specimens whose specific gravity is the estimate the calculation
// made from the plasticity index (and follows it), by EstimateKey; false
// when unreadable.
bool EstimatedGravities(CADODataBase& db, int project, QSet<QString>* keys);
QString EstimateKey(const QString& borehole, const QString& specimen);
// What the cell of such a specific gravity tells.
QString EstimateTip(const QVariant& gravity);

// Plasticity index = liquid limit − plastic limit of two texts; false when
// either is empty or not a number.
bool PlasticityIndex(const QString& liquidLimit, const QString& plasticLimit, double* index);

// Writes every specimen's plasticity index (cleared where a limit is
// missing) and, for specimens with the specific-gravity test whose index
// falls into a range of the table, that range's specific gravity. One
// savepoint: all or nothing.
struct Result {
  int indices = 0;    // plasticity indices written
  int cleared = 0;    // plasticity indices cleared
  int gravities = 0;  // specific gravities written
};
bool Calculate(CADODataBase& db, int project, const QList<CBZFormulaRow>& formulas, Result* result = nullptr,
               QString* error = nullptr);

}  // namespace quickentry
