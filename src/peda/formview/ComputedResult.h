#pragma once
// StoreComputedResult: the door through which a form stores a result it
// computes from stored rows (averages of determinations, a summary row from
// its records, coefficients read off a page's curve through its readings).
// It begins the write transaction (BEGIN IMMEDIATE, or joins the caller's
// through CADOTransaction) before the computation reads anything, so no
// other program changes a row between the read and the write; runs the
// computation; and commits. A computation that fails or is refused leaves
// nothing of its writes (a refused one may keep them, KeepWritesOnRefusal):
// the transaction is rolled back, then the failure is
// told in the message pane naming the table (and the reason), or the refusal
// in the pane and in a box shown once the connection holds no transaction
// (as is a failure's box in the form's own words, FailSaying).
// A form's computation holds no transaction or refusal code of its own;
// a page's readings are checked through ResultStore::CheckReadings.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <functional>

#include "peda/formview/PageReadings.h"

class CADODataBase;
class QWidget;

namespace physforms {

// What the computation has in hand inside the transaction.
class ResultStore {
 public:
  ResultStore(CADODataBase& db, const QString& table) : m_db(db), m_table(table) {}

  CADODataBase& Db() const { return m_db; }
  const QString& Table() const { return m_table; }

  // Runs one statement; on failure keeps the database's reason (told
  // naming `table`, the store's table when empty) and returns false.
  bool Run(const QString& sql, const QVariantList& params, const QString& table = QString());
  bool Run(const QList<QPair<QString, QVariantList>>& statements, const QString& table = QString());
  // The computation failed: told naming `table` (the store's when empty)
  // with `reason` (the database's last error when empty). Returns false.
  bool Fail(const QString& reason = QString(), const QString& table = QString());
  // The computation failed and has told the user itself (a box of its
  // own words, a pane line of a helper that reports). Returns false.
  bool Told();
  // The computation is refused with `text`: pane and box. Returns false.
  bool Refuse(const QString& text);
  // The computation failed and the form has its own words for it (a table
  // it cannot open): told as Fail tells it (not again after Told, when a
  // helper has said the cause in the pane), and `box` shown over the box
  // parent once the transaction has ended. Returns false.
  bool FailSaying(const QString& box, const QString& reason = QString(), const QString& table = QString());
  // The page's readings as taken, checked against what is stored now: false
  // (refused with the one text) when they changed elsewhere since.
  bool CheckReadings(const CPageReadings& readings, const QList<CPageReadings::Source>& sources,
                     const QString& borehole, const QString& specimen, const QString& result = QString());
  // What the computation has written so far is committed even when it is
  // then refused (a failure still keeps nothing): readings brought in line
  // with their stored inputs stand, whatever becomes of the result read off them.
  void KeepWritesOnRefusal() { m_keepOnRefusal = true; }
  // The rows the computation's statements changed so far.
  qint64 RowsWritten() const { return m_rowsWritten; }
  // What went wrong, as the pane would tell it (the refusal's text, or the
  // table and the reason of a failure); empty while nothing did.
  QString FailureText() const;
  // Whether the computation was refused (Refuse), not failed.
  bool Refused() const { return !m_refusal.isEmpty(); }

 private:
  friend struct ComputedResultAccess;
  CADODataBase& m_db;
  QString m_table;
  QString m_failedTable;
  QString m_reason;
  QString m_refusal;
  QString m_box;
  bool m_failed = false;
  bool m_told = false;
  bool m_keepOnRefusal = false;
  qint64 m_rowsWritten = 0;
};

enum class ResultOutcome { Stored, Refused, Failed };

// Begins the transaction, runs `compute` and commits. `compute` returns
// true when all it wrote should be kept; false after Fail, FailSaying, Told or Refuse
// (a bare false is told as a failure with the database's last error). The
// refusal's or failure's box is shown over `boxParent` after the transaction ended.
ResultOutcome StoreComputedResult(CADODataBase& db, const QString& table,
                                  const std::function<bool(ResultStore&)>& compute, QWidget* boxParent = nullptr);

// The same for a computation that reads stored rows and gives the
// statements to run on them: false from `compute` stores nothing (it has
// told why, or there was nothing to say). True when stored.
using ComputedStatements = QList<QPair<QString, QVariantList>>;
bool StoreComputedStatements(CADODataBase& db, const QString& table,
                             const std::function<bool(ComputedStatements*)>& compute);

}  // namespace physforms
