#include "platform/ado/ADOReadTransaction.h"

#include <sqlite3.h>

#include <QStringList>

#include "platform/ado/ADODataBase.h"

CADOReadTransaction::CADOReadTransaction(CADODataBase& db) : m_db(db) {
  if (m_db.InTransaction()) {
    m_bOpen = true;
    return;
  }
  if (!m_db.Execute(QStringLiteral("BEGIN DEFERRED"))) return;
  m_bOwn = true;
  // A deferred transaction takes its read lock at its first read: each
  // file's schema is read now, so that the moment is this one and a lock is
  // met here rather than by some later read.
  QStringList schemas;
  for (int i = 0; const char* name = sqlite3_db_name(m_db.handle(), i); ++i)
    if (qstrcmp(name, "temp") != 0) schemas << QString::fromUtf8(name);
  for (const QString& schema : schemas) {
    if (!m_db.Execute(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(sqlIdentifier(schema)))) {
      const QString error = m_db.GetLastError();
      const int code = m_db.GetLastErrorCode();
      m_db.RollbackTransaction();
      m_bOwn = false;
      // Told again out of the transaction: a lock then names the file another connection holds.
      m_db.SetLastError(error, code);
      return;
    }
  }
  m_bOpen = true;
  // Until the scope ends the layer refuses every statement that would write
  // on the connection: the end of a snapshot may find the file held by
  // another program's reader, and a write inside it could then not be kept.
  m_db.m_bReadSnapshot = true;
}

CADOReadTransaction::~CADOReadTransaction() {
  if (m_bOwn) m_db.m_bReadSnapshot = false;
  if (!m_bOwn || !m_db.InTransaction()) return;
  // The reads wrote nothing (writes were refused meanwhile), so nothing is lost when the COMMIT fails.
  const QString error = m_db.GetLastError();
  const int code = m_db.GetLastErrorCode();
  if (!m_db.CommitTransaction()) m_db.RollbackTransaction();
  m_db.SetLastError(error, code);
}
