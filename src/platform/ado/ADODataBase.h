#pragma once
// The database layer of both programs, over SQLite: a connection
// (CADODataBase), recordsets opened on SQL text (CADORecordset), prepared
// commands with parameters (CADOCommand, CADOParameter). Failure is reported
// by result; the connection keeps the last error text for the caller that
// tells the user. Outside values always go in as bound parameters.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

struct sqlite3;

class CADODataBase {
 public:
  CADODataBase() = default;
  ~CADODataBase();
  CADODataBase(const CADODataBase&) = delete;
  CADODataBase& operator=(const CADODataBase&) = delete;

  // Opens the database named by a connection string ("...;Data Source=<path>;")
  // or by a plain path. An open object is closed first. The file must exist:
  // opening never creates a database. User and password are accepted for the
  // callers' sake and ignored (SQLite files carry no password).
  bool Open(const QString& connection, const QString& user = {}, const QString& password = {});
  void Close();
  bool IsOpen() const { return m_db != nullptr; }
  QString GetPath() const { return m_strPath; }
  static QString ConnectionString(const QString& path);
  static QString PathFromConnectionString(const QString& connection);

  // Runs a statement (several separated by ';' when no parameters are given).
  bool Execute(const QString& sql, const QVariantList& params = {});
  int GetRecordsAffected() const { return m_nAffected; }
  qint64 GetLastInsertId() const;

  // Begins a writing transaction: the write lock of every file of the
  // connection (attached ones too) is taken at once, waiting up to the busy
  // timeout for another writer to finish, so that a transaction never fails
  // half-way because another connection wrote first.
  bool BeginTransaction();
  bool CommitTransaction();
  bool RollbackTransaction();
  bool InTransaction() const;

  // How long a statement waits for a lock held by another connection before
  // it fails as locked (5 seconds after Open).
  void SetBusyTimeout(int milliseconds);
  int GetBusyTimeout() const { return m_nBusyTimeout; }

  QString GetLastError() const { return m_strLastError; }
  // The last failure in the technician's words, naming the database file:
  // a full disk, an I/O error, a read-only file and another program's lock
  // are said to be what they are; anything else is SQLite's own text.
  QString DescribeLastError() const;
  static QString DescribeError(int code, const QString& sqliteText, const QString& path);
  // SQLite's primary result code of the last failure (0 when unknown).
  int GetLastErrorCode() const { return m_nLastErrorCode; }
  // Whether the last failure was another connection's lock that outlasted the busy timeout.
  bool LastErrorIsLock() const { return IsLockCode(m_nLastErrorCode); }
  static bool IsLockCode(int code);
  // Whether another connection holds any lock on the database file right now
  // (asked without waiting). Tells which file of a failed transaction was locked.
  static bool IsLockedByOthers(const QString& path);

  // Schema questions; identifier checks before a name from data is spliced into SQL.
  bool TableExists(const QString& table) const;
  QStringList GetTableNames() const;
  QStringList GetFieldNames(const QString& table) const;
  bool FieldExists(const QString& table, const QString& field) const;
  // The name as the schema spells it, or empty when the table is unknown.
  QString CanonicalTableName(const QString& table) const;

  // Attaches another database file under `alias` (a plain identifier).
  bool Attach(const QString& path, const QString& alias);
  bool Detach(const QString& alias);

  // Tells `listener` the table of every row a statement of this connection
  // inserts, updates or deletes (also rows a transaction later rolls back),
  // while the connection is open, reopened included; an empty function stops it.
  // The listener must not use the connection.
  void SetChangeListener(std::function<void(const QString& table)> listener);

  sqlite3* handle() const { return m_db; }
  // Keeps a failure. A full disk or an I/O error is kept in the words of
  // DescribeError, so that every message that shows the last error names it
  // and the database file.
  void SetLastError(const QString& text, int code = 0) const;
  // SQLITE_FULL or SQLITE_IOERR (any of its extended codes).
  static bool IsDiskCode(int code);

 private:
  void installChangeHook();

  sqlite3* m_db = nullptr;
  std::function<void(const QString& table)> m_changeListener;
  QString m_strPath;
  mutable QString m_strLastError;
  mutable int m_nLastErrorCode = 0;
  int m_nAffected = 0;
  int m_nBusyTimeout = 5000;
};

// Quotes an identifier for SQL ("name" with inner quotes doubled).
QString sqlIdentifier(const QString& name);
// True for a plain identifier: letters (Chinese included), digits, '_', not starting with a digit.
bool isPlainIdentifier(const QString& name);

// A writing transaction held by a scope. It begins one on the connection,
// or joins the one already open there (whose owner then commits or rolls
// back). What it began is rolled back when the scope ends unless Commit()
// succeeded, and a COMMIT that fails (a reader's lock past the busy timeout,
// a full disk) is rolled back at once: the connection is never left inside a
// transaction, so the next save on it can begin. Rolling back keeps the
// connection's last error, the one the caller tells the user.
class CADOTransaction {
 public:
  explicit CADOTransaction(CADODataBase& db);
  ~CADOTransaction();
  CADOTransaction(const CADOTransaction&) = delete;
  CADOTransaction& operator=(const CADOTransaction&) = delete;

  // Begun or joined; false when BEGIN failed (the connection says why).
  bool IsOpen() const { return m_bOpen; }
  // Joined an outer transaction: Commit() leaves the work to its owner.
  bool IsJoined() const { return m_bOpen && !m_bOwn; }
  // Commits what this guard began; true for a joined one. False when it was
  // never open or the COMMIT failed, and then nothing of it is kept.
  bool Commit();
  // Rolls back what this guard began, now.
  void Rollback();

 private:
  CADODataBase& m_db;
  bool m_bOwn = false;
  bool m_bOpen = false;
  bool m_bDone = false;
};
