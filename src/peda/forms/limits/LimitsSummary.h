#pragma once
// The Atterberg summary row of a specimen (JieXianHanShuiLv) and the points of
// its cone and cup determinations, read and written on a project database.
// No widgets: the limit forms and the thread-rolling and direct forms call
// these, and the overall limits step runs here after every method's save.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "peda/forms/limits/LimitsCalc.h"

class CADODataBase;
namespace physforms {
class ResultStore;
}

namespace limitsdb {

struct SpecimenKey {
  int project = -1;
  QString borehole;  // ZKBH
  QString specimen;  // SYBH
  QVariantList params() const { return {project, borehole, specimen}; }
};

// Messages of the limit forms.
QString msgSummaryUnreadable();  // "无法打开界限含水率成果汇总表!"
QString msgConePointsUnreadable();
QString msgCupPointsUnreadable();
// A failed write, naming the table and the database's reason.
QString msgWriteFailed(const QString& table, const QString& reason);

// Participating points of a specimen (both values above 0), by ascending
// moisture. False when the records cannot be read (the lists are then empty).
bool ReadConePoints(CADODataBase& db, const SpecimenKey& key, std::vector<float>* depths, std::vector<float>* moistures);
bool ReadCupPoints(CADODataBase& db, const SpecimenKey& key, std::vector<float>* moistures, std::vector<float>* blows);
// The pane lines of participating determinations whose chart reading (cone
// depth, blow count) is below zero, which the point lists leave out; empty
// when there are none or the records cannot be read.
QStringList NegativeReadingLines(CADODataBase& db, limitscalc::RecordKind kind, const SpecimenKey& key);
// Determination rows of the specimen in the kind's table; -1 when unreadable.
int CountRecords(CADODataBase& db, limitscalc::RecordKind kind, const SpecimenKey& key);
// The number of a new determination: the specimen's largest SYXH + 1 (1 when
// none); -1 when unreadable.
int NextSequence(CADODataBase& db, limitscalc::RecordKind kind, const SpecimenKey& key);

// Per-method values of the specimen's row (null reads as 0). False when the
// table cannot be read; *exists tells whether the row is there.
bool ReadMethodValues(CADODataBase& db, const SpecimenKey& key, limitscalc::MethodValues* out, bool* exists);

// The writes below run inside the summary's transaction, through its
// store (InSummaryTransaction, or a form's StoreComputedResult): they read
// the row there and write it by key with this program's mark.

// Writes columns of the specimen's row, inserting the row with its key when
// it is missing; a column named twice takes its later value. Column names
// are the program's own. False with *error.
bool WriteColumns(physforms::ResultStore& store, const SpecimenKey& key, const QList<QPair<QString, QVariant>>& columns,
                  QString* error);

// The overall limits step: reads the row's method values, computes the overall
// limits against the values `before` this save and writes what changed.
// False with *error when the row cannot be read or a write fails.
bool RunOverallLimits(physforms::ResultStore& store, const SpecimenKey& key, const limitscalc::MethodValues& before,
                      QString* error);

// The overall plasticity index as the stored overall limits give it: wL − wP
// to two decimals when both are stored and wL lies above wP, none otherwise.
// Run whenever a limit it comes from was stored, so that the stored index
// never disagrees with the stored limits. False with *error.
bool SyncPlasticityIndex(physforms::ResultStore& store, const SpecimenKey& key, QString* error);

// Runs `work` in one transaction (StoreComputedResult), committed when it
// returns true and rolled back otherwise; false with *error naming the table
// when the transaction cannot begin or commit, and false (with work's own
// *error) when work fails. A write that fails is also told in the pane.
bool InSummaryTransaction(CADODataBase& db, const std::function<bool(physforms::ResultStore&)>& work, QString* error);

// Writes `columns` and runs the overall step, inside the caller's
// transaction; false with *error naming the table.
bool SaveWithOverall(physforms::ResultStore& store, const SpecimenKey& key, const QList<QPair<QString, QVariant>>& columns,
                     QString* error);
// The same in a transaction of its own (InSummaryTransaction).
bool SaveWithOverall(CADODataBase& db, const SpecimenKey& key, const QList<QPair<QString, QVariant>>& columns,
                     QString* error);

// A text column of the row (empty when null or no row).
QString ReadText(CADODataBase& db, const SpecimenKey& key, const QString& column, bool* ok = nullptr);

}  // namespace limitsdb
