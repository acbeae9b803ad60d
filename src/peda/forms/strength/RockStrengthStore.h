#pragma once
// What the rock strength form writes to the project database, free of
// widgets: every determination's group average and parallel difference, and
// the summary of each specimen and bedding state (the average strength of
// each moisture state and the softening coefficient). Both are computed from
// the determinations as they stand (participating rows only), never from
// averages stored earlier, and each is written in one transaction.

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include "peda/formview/StoredResults.h"

class CADODataBase;

namespace rockstore {

// Why a write did not happen: the table and the database's reason.
struct Failure {
  QString table;
  QString reason;
};

// Sets PJZ and PXC of every determination of the project to its group's
// average and range (NULL where no row of the group takes part with a
// strength); with `only`, of the groups of those keys (GroupKey) alone.
// False with *failure when nothing was written (told in the pane).
bool WriteGroupAverages(CADODataBase& db, int project, Failure* failure, const QSet<QString>* only = nullptr);

// The key of a group: the specimen (in any case) and its states as stored (NULL a state of its own).
QString GroupKey(const QString& borehole, const QString& specimen, const QVariant& bedding, const QVariant& moisture);

// A group of a flagged specimen whose state texts have no place in the summary.
struct Unplaced {
  QString borehole, specimen, bedding, moisture;
};
// Writes, for every YSDZKY row of the project, the four strengths from the
// groups of the flagged specimens (NULL where a state has none) and the
// softening coefficient (NULL unless both the saturated and the dry strength
// are there). Groups whose bedding or moisture text is not one the summary
// knows are listed in *unplaced and left out. False with *failure when
// nothing was written (told in the pane).
bool WriteSummary(CADODataBase& db, int project, QList<Unplaced>* unplaced, Failure* failure);

// One specimen's results in the transaction that stores its determinations
// (the rule of RegisterRockStrengthResults, and "计算平均值和平行差"), the
// same whoever runs it: each determination's section area from its diameter
// and strength from its load and area, unless typed (marked with the row:
// AreaTypedColumn, StrengthTypedColumn -1), a value going with what it rests
// on; then the averages of the specimen's groups and its summary rows as
// above. False after store.Fail.
QString AreaTypedColumn();
QString StrengthTypedColumn();
bool WorkSpecimen(physforms::ResultStore& store, const storedresults::SpecimenKey& key, QList<Unplaced>* unplaced);

// The rule: the determinations' areas and strengths rest on their
// diameters, loads and marks; the averages and the summary on the
// strengths, participation and states.
void RegisterRockStrengthResults();

}  // namespace rockstore
