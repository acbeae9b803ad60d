/*
 * Runs a computation inside one write transaction and turns the way it ended into an outcome.
 * ResultStore records what went wrong on the way: its reporting methods return false, so the
 * computation can pass that straight back, and the first cause among failure, told and refusal
 * shuts out the other two. StoreComputedResult commits or rolls back by that state, and only then
 * lets ComputedResultAccess speak to the user. StoreComputedStatements puts the same path behind a
 * computation that only lists its statements.
 */
#include "peda/formview/ComputedResult.h"

#include <QPointer>
#include <QWidget>

#include "peda/core/SharedRoutines.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ui/MessageBox.h"

namespace physforms {

bool ResultStore::Run(const QString& sql, const QVariantList& params, const QString& table) {
  // What the door writes is this program's: another window of it that shows
  // a row so changed takes the change as its own program's.
  if (m_db.ExecuteMarked(sql, params)) {
    m_rowsWritten += m_db.GetRecordsAffected();
    return true;
  }
  return Fail(m_db.GetLastError(), table);
}

// Stops at the first statement that fails; those before it have already run and are undone only by
// the rollback. An empty list succeeds.
bool ResultStore::Run(const QList<QPair<QString, QVariantList>>& statements, const QString& table) {
  for (const auto& [sql, params] : statements)
    if (!Run(sql, params, table)) return false;
  return true;
}

bool ResultStore::Fail(const QString& reason, const QString& table) {
  if (m_failed || m_told || !m_refusal.isEmpty()) return false;  // the first cause is the one told
  m_failed = true;
  m_failedTable = table;
  // Taken now, while the last error is still that of the failing call; the telling comes after the
  // rollback.
  m_reason = reason.isEmpty() ? m_db.GetLastError() : reason;
  return false;
}

bool ResultStore::Told() {
  if (!m_failed && m_refusal.isEmpty()) m_told = true;
  return false;
}

// An empty text leaves no refusal recorded, so a computation that ends that way counts as failed.
bool ResultStore::Refuse(const QString& text) {
  if (!m_failed && !m_told && m_refusal.isEmpty()) m_refusal = text;
  return false;
}

// The box text is kept apart from the cause: after Told the call to Fail records nothing, yet the
// box is still shown.
bool ResultStore::FailSaying(const QString& box, const QString& reason, const QString& table) {
  if (m_refusal.isEmpty() && m_box.isEmpty()) m_box = box;
  return Fail(reason, table);
}

bool ResultStore::CheckReadings(const CPageReadings& readings, const QList<CPageReadings::Source>& sources,
                                const QString& borehole, const QString& specimen, const QString& result) {
  const QString refusal = readings.Check(m_db, sources, borehole, specimen, result);
  return refusal.isEmpty() || Refuse(refusal);
}

QString ResultStore::FailureText() const {
  if (!m_refusal.isEmpty()) return m_refusal;
  if (!m_failed && !m_told) return {};
  return m_reason.isEmpty() ? m_db.GetLastError() : m_reason;
}

struct ComputedResultAccess {
  static void tell(const ResultStore& store, QWidget* boxParent) {
    CADODataBase& db = store.m_db;
    if (!store.m_refusal.isEmpty()) {
      const QString text = store.m_refusal;
      OutputMessage(text);
      ui::messageBox(text, MB_OK | MB_ICONWARNING, boxParent);
      return;
    }
    if (!store.m_told)
      ReportWriteFailure(store.m_failedTable.isEmpty() ? store.m_table : store.m_failedTable,
                         store.m_failed ? store.m_reason : db.GetLastError());
    if (!store.m_box.isEmpty()) ui::messageBox(store.m_box, MB_OK, boxParent);
  }
  static bool refused(const ResultStore& store) { return !store.m_refusal.isEmpty(); }
  static bool keepsWrites(const ResultStore& store) { return refused(store) && store.m_keepOnRefusal; }
};

ResultOutcome StoreComputedResult(CADODataBase& db, const QString& table,
                                  const std::function<bool(ResultStore&)>& compute, QWidget* boxParent) {
  CADOTransaction transaction(db);
  if (!transaction.IsOpen()) {
    ReportWriteFailure(table, db.GetLastError());
    return ResultOutcome::Failed;
  }
  ResultStore store(db, table);
  if (!compute(store)) {
    // A refusal that keeps its writes is committed and still comes back as Refused, so that
    // outcome does not tell a caller that nothing was stored.
    if (!ComputedResultAccess::keepsWrites(store)) {
      transaction.Rollback();
    } else if (!transaction.Commit()) {
      ReportWriteFailure(table, db.GetLastError());
      return ResultOutcome::Failed;
    }
    ComputedResultAccess::tell(store, boxParent);
    return ComputedResultAccess::refused(store) ? ResultOutcome::Refused : ResultOutcome::Failed;
  }
  if (!transaction.Commit()) {
    ReportWriteFailure(table, db.GetLastError());
    return ResultOutcome::Failed;
  }
  return ResultOutcome::Stored;
}

bool StoreComputedStatements(CADODataBase& db, const QString& table,
                             const std::function<bool(ComputedStatements*)>& compute) {
  return StoreComputedResult(db, table, [&](ResultStore& store) {
           ComputedStatements statements;
           // Told returns false, so a compute that gives up never reaches Run, and no second pane
           // line follows its own.
           return (compute(&statements) || store.Told()) && store.Run(statements);
         }) == ResultOutcome::Stored;
}

}  // namespace physforms
