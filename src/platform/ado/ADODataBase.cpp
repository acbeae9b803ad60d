#include "platform/ado/ADODataBase.h"

#include <sqlite3.h>

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "platform/ado/ADORecordset.h"
#include "platform/ado/JetFunctions.h"

QString sqlIdentifier(const QString& name) {
  QString n = name;
  n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + n + QLatin1Char('"');
}

bool isPlainIdentifier(const QString& name) {
  if (name.isEmpty() || name[0].isDigit()) return false;
  for (QChar c : name)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_'))) return false;
  return true;
}

CADODataBase::~CADODataBase() { Close(); }

// A value that holds ';' or a quote, or begins or ends with a blank, goes in
// double quotes (inner ones doubled), as connection strings quote values;
// plain paths stay as they are.
QString CADODataBase::ConnectionString(const QString& path) {
  QString value = path;
  const bool quote = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"')) ||
                     value.contains(QLatin1Char('\'')) || value != value.trimmed();
  if (quote) value = QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
  return QStringLiteral("Provider=SQLite;Data Source=") + value + QLatin1Char(';');
}

// Reads the "key=value;" pairs in order; a value may be quoted with double
// or single quotes (the quote doubled inside), so that it can hold ';'.
QString CADODataBase::PathFromConnectionString(const QString& connection) {
  if (!connection.contains(QLatin1Char('='))) return connection.trimmed();
  const qsizetype n = connection.size();
  qsizetype i = 0;
  while (i < n) {
    while (i < n && (connection[i] == QLatin1Char(';') || connection[i].isSpace())) ++i;
    const qsizetype eq = connection.indexOf(QLatin1Char('='), i);
    if (eq < 0) break;
    const QString key = connection.mid(i, eq - i).trimmed();
    i = eq + 1;
    while (i < n && connection[i].isSpace()) ++i;
    QString value;
    if (i < n && (connection[i] == QLatin1Char('"') || connection[i] == QLatin1Char('\''))) {
      const QChar q = connection[i++];
      for (; i < n; ++i) {
        if (connection[i] != q) {
          value += connection[i];
        } else if (i + 1 < n && connection[i + 1] == q) {
          value += q;
          ++i;
        } else {
          ++i;
          break;
        }
      }
      while (i < n && connection[i] != QLatin1Char(';')) ++i;  // anything after the closing quote
    } else {
      const qsizetype semi = connection.indexOf(QLatin1Char(';'), i);
      const qsizetype stop = semi < 0 ? n : semi;
      value = connection.mid(i, stop - i).trimmed();
      i = stop;
    }
    if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

bool CADODataBase::Open(const QString& connection, const QString&, const QString&) {
  Close();
  const QString path = PathFromConnectionString(connection);
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    m_strLastError = QStringLiteral("数据库文件不存在: ") + path;
    return false;
  }
  sqlite3* db = nullptr;
  // One connection is used by one thread: no per-call locking.
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    m_strLastError = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
    m_nLastErrorCode = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
    sqlite3_close(db);
    return false;
  }
  // A file that is not a database only shows when it is read.
  char* err = nullptr;
  if (sqlite3_exec(db, "PRAGMA foreign_keys=OFF; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, &err) != SQLITE_OK) {
    m_strLastError = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
    m_nLastErrorCode = sqlite3_errcode(db);
    sqlite3_free(err);
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, m_nBusyTimeout);
  registerJetFunctions(db);
  m_db = db;
  m_strPath = path;
  installChangeHook();
  m_strLastError.clear();
  m_nLastErrorCode = 0;
  return true;
}

void CADODataBase::SetChangeListener(std::function<void(const QString& table)> listener) {
  m_changeListener = std::move(listener);
  installChangeHook();
}

void CADODataBase::installChangeHook() {
  if (!m_db) return;
  if (!m_changeListener) {
    sqlite3_update_hook(m_db, nullptr, nullptr);
    return;
  }
  sqlite3_update_hook(
      m_db,
      [](void* self, int, const char*, const char* table, sqlite3_int64) {
        auto* db = static_cast<CADODataBase*>(self);
        if (db->m_changeListener) db->m_changeListener(QString::fromUtf8(table));
      },
      this);
}

void CADODataBase::Close() {
  if (!m_db) return;
  sqlite3_close_v2(m_db);
  m_db = nullptr;
  m_strPath.clear();
}

bool CADODataBase::Execute(const QString& sql, const QVariantList& params) {
  m_nAffected = 0;
  if (!m_db) {
    SetLastError(QStringLiteral("数据库未连接"));
    return false;
  }
  const QByteArray utf8 = sql.toUtf8();
  const char* tail = utf8.constData();
  const char* end = tail + utf8.size();
  bool first = true;
  while (tail < end) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, tail, static_cast<int>(end - tail), &st, &tail) != SQLITE_OK) {
      SetLastError(QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_errcode(m_db));
      return false;
    }
    if (!st) continue;  // blanks or a comment
    if (first && !params.isEmpty() && !adoBindValues(st, params, &m_strLastError)) {
      m_nLastErrorCode = SQLITE_MISMATCH;
      sqlite3_finalize(st);
      return false;
    }
    first = false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
      SetLastError(QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_errcode(m_db));
      sqlite3_finalize(st);
      return false;
    }
    m_nAffected += sqlite3_changes(m_db);
    sqlite3_finalize(st);
  }
  return true;
}

qint64 CADODataBase::GetLastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

// IMMEDIATE: a deferred transaction takes the write lock only at its first
// write, and a reader that wants to become a writer beside another writer
// is refused at once (waiting could deadlock), whatever the busy timeout.
bool CADODataBase::BeginTransaction() { return Execute(QStringLiteral("BEGIN IMMEDIATE")); }
bool CADODataBase::CommitTransaction() { return Execute(QStringLiteral("COMMIT")); }
bool CADODataBase::RollbackTransaction() { return Execute(QStringLiteral("ROLLBACK")); }
bool CADODataBase::InTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

CADOTransaction::CADOTransaction(CADODataBase& db) : m_db(db) {
  if (m_db.InTransaction()) {
    m_bOpen = true;
    return;
  }
  m_bOwn = m_bOpen = m_db.BeginTransaction();
}

CADOTransaction::~CADOTransaction() { Rollback(); }

bool CADOTransaction::Commit() {
  if (!m_bOpen) return false;
  if (!m_bOwn) return true;
  if (m_bDone) return false;
  if (m_db.CommitTransaction()) {
    m_bDone = true;
    return true;
  }
  // A COMMIT refused for a lock leaves the transaction open; one that failed
  // on the disk may have ended it already.
  Rollback();
  return false;
}

void CADOTransaction::Rollback() {
  if (!m_bOwn || m_bDone) return;
  m_bDone = true;
  if (!m_db.InTransaction()) return;
  const QString error = m_db.GetLastError();
  const int code = m_db.GetLastErrorCode();
  m_db.RollbackTransaction();
  m_db.SetLastError(error, code);
}

void CADODataBase::SetBusyTimeout(int milliseconds) {
  m_nBusyTimeout = std::max(0, milliseconds);
  if (m_db) sqlite3_busy_timeout(m_db, m_nBusyTimeout);
}

void CADODataBase::SetLastError(const QString& text, int code) const {
  m_nLastErrorCode = code;
  m_strLastError = IsDiskCode(code) ? DescribeError(code, text, m_strPath) : text;
}

bool CADODataBase::IsDiskCode(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

QString CADODataBase::DescribeLastError() const { return DescribeError(m_nLastErrorCode, m_strLastError, m_strPath); }

QString CADODataBase::DescribeError(int code, const QString& sqliteText, const QString& path) {
  const QString file = path.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  switch (code & 0xFF) {
    case SQLITE_FULL: return QStringLiteral("磁盘已满,数据库文件无法写入: %1").arg(file);
    case SQLITE_IOERR: return QStringLiteral("读写数据库文件时磁盘出错(I/O错误): %1").arg(file);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("数据库被其它程序锁定,等待后仍未解锁: %1").arg(file);
    case SQLITE_READONLY: return QStringLiteral("数据库文件只读,无法写入: %1").arg(file);
    case SQLITE_CORRUPT: return QStringLiteral("数据库文件已损坏: %1").arg(file);
    case SQLITE_NOTADB: return QStringLiteral("文件不是数据库文件,或已损坏: %1").arg(file);
    default: return sqliteText;
  }
}

bool CADODataBase::IsLockCode(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// An exclusive lock is refused while any other connection reads or writes;
// it is asked for without waiting and given back at once.
bool CADODataBase::IsLockedByOthers(const QString& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 0);
  const int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return IsLockCode(rc);
}

QString CADODataBase::CanonicalTableName(const QString& table) const {
  if (!m_db || table.isEmpty()) return {};
  CADORecordset rs(const_cast<CADODataBase*>(this));
  if (!rs.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
               {table}))
    return {};
  return rs.IsEOF() ? QString() : rs.GetString(QStringLiteral("name"));
}

bool CADODataBase::TableExists(const QString& table) const { return !CanonicalTableName(table).isEmpty(); }

QStringList CADODataBase::GetTableNames() const {
  QStringList out;
  CADORecordset rs(const_cast<CADODataBase*>(this));
  if (!rs.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name")))
    return out;
  for (; !rs.IsEOF(); rs.MoveNext()) out << rs.GetString(QStringLiteral("name"));
  return out;
}

QStringList CADODataBase::GetFieldNames(const QString& table) const {
  QStringList out;
  const QString canonical = CanonicalTableName(table);
  if (canonical.isEmpty()) return out;
  CADORecordset rs(const_cast<CADODataBase*>(this));
  if (!rs.Open(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {canonical})) return out;
  for (; !rs.IsEOF(); rs.MoveNext()) out << rs.GetString(QStringLiteral("name"));
  return out;
}

bool CADODataBase::FieldExists(const QString& table, const QString& field) const {
  return GetFieldNames(table).contains(field, Qt::CaseInsensitive);
}

bool CADODataBase::Attach(const QString& path, const QString& alias) {
  if (!isPlainIdentifier(alias)) {
    m_strLastError = QStringLiteral("invalid alias");
    return false;
  }
  return Execute(QStringLiteral("ATTACH DATABASE ? AS ") + alias, {path});
}

bool CADODataBase::Detach(const QString& alias) {
  if (!isPlainIdentifier(alias)) return false;
  return Execute(QStringLiteral("DETACH DATABASE ") + alias);
}
