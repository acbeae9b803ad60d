#pragma once
// The database layer of both programs, over SQLite: a connection
// (CADODataBase), recordsets opened on SQL text (CADORecordset), forward-only
// readers that walk a query's rows straight from its statement (CADOReader),
// prepared commands with parameters (CADOCommand, CADOParameter). Failure is reported
// by result; the connection keeps the last error text for the caller that
// tells the user. Outside values always go in as bound parameters.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QElapsedTimer>
#include <QHash>
#include <QByteArray>
#include <QVariantList>
#include <functional>
#include <memory>
#include <QList>
#include <QPair>
#include <vector>

struct sqlite3;

// The column of a row's version in the tables that keep one. The programs
// never show it, offer it or write it out; GetFieldNames leaves it out.
inline constexpr char kRowVersionColumn[] = "ROWVER";

struct CADOChangeLog;
class CADOStatementCache;

// The rows of the main database the statements of a transaction changed, as
// the connection records them for its settler (see SetSettler), in the order
// they changed: of each its table, its rowid, whether it was made, updated
// or deleted, which of its columns moved, and the values of the columns the
// settler keeps (a row's keys). The rest of a row is not held: Before and
// After give it back when asked, from the values recorded of the columns
// that moved and from the row as it stands now, so recording a large import
// costs a few words a row, not its values. An update that changed nothing
// but the row's version is not one. Valid while the settler runs.
class CADOChangedRows {
 public:
  enum Op { Insert, Update, Delete };
  int size() const { return m_end - m_begin; }
  bool empty() const { return m_end == m_begin; }

  QString Table(int i) const;
  // The same number for the same table while the connection is open.
  int TableId(int i) const;
  Op GetOp(int i) const;
  qint64 Rowid(int i) const;
  // The columns of the row's table in their order (its version included).
  const QStringList& Columns(int i) const;
  // Whether the value of a column (its index in Columns) moved: every column
  // of a row made or deleted; the row's version never.
  bool Moved(int i, int column) const;

  // The columns of the row's table the settler keeps (see SetSettler), as
  // indexes into Columns, in their order.
  const std::vector<int>& KeptColumns(int i) const;
  // The kept columns' values before the change (after: false) or after it,
  // as a number: the same number for the same values of the same table, -1
  // for the side a made or deleted row lacks.
  int Kept(int i, bool after) const;
  // The values a number of Kept stands for, in the order of KeptColumns.
  QVariantList KeptValues(int kept) const;

  // Every column's value (in the order of Columns) before the change, or
  // after it; empty for the side a made or deleted row lacks. The version
  // column reads as the row holds it now. A value a later change of the
  // transaction moved reads as it was then; a row rolled back to a
  // savepoint since reads empty where nothing recorded its value.
  QVariantList Before(int i) const;
  QVariantList After(int i) const;

 private:
  friend class CADODataBase;
  CADOChangedRows(CADOChangeLog* log, int begin, int end) : m_log(log), m_begin(begin), m_end(end) {}
  CADOChangeLog* m_log;
  int m_begin, m_end;
};

class CADODataBase {
 public:
  CADODataBase();
  ~CADODataBase();
  CADODataBase(const CADODataBase&) = delete;
  CADODataBase& operator=(const CADODataBase&) = delete;

  // Opens the database named by a connection string ("...;Data Source=<path>;")
  // or by a plain path. An open object is closed first. The file must exist:
  // opening never creates a database. User and password are accepted for the
  // callers' sake and ignored (SQLite files carry no password). The first
  // read already waits the busy timeout for another program's write lock; a
  // lock that outlasts it fails the open as a lock (LastErrorIsLock()).
  // A file the account may only read opens for reading (see WriteRefusal()).
  bool Open(const QString& connection, const QString& user = {}, const QString& password = {});
  // Opens the file for reading only (a snapshot of one's own beside the
  // program's connection): every write on it is refused.
  bool OpenReadOnly(const QString& connection);
  // Opens a copy in memory of the main file of `source` as it stands now,
  // read at once (waiting up to source's busy timeout for another program's
  // write): a snapshot for a long reader that holds no lock on the file, so
  // that nobody's writes wait for it. Failures name source's file.
  bool OpenCopyOf(const CADODataBase& source);
  // The same for the rows of one key: a copy in memory of the tables and
  // views of source's main file as they stand now, holding of every table
  // with a column `keyColumn` only the rows whose value there is one of
  // `keys` (of the other tables every row), in their stored order. Indexes
  // and triggers are left out. What it costs follows the rows of the key,
  // not the file: another project's rows are never read. The rows are read
  // in slices of some thousands, each under a read of its own, and between
  // two slices nothing of the file is held (betweenSlices is called there:
  // events may run), so another program's write waits one slice at most,
  // or the read of one table's row order (its index entries of the key,
  // a fraction of the copy). A commit by anyone between two slices would
  // make a copy of two moments: the copy then begins anew, in slices once
  // more, and after a second such commit reads the rows of the key under
  // one read of the file, as one moment (betweenSlices
  // is not called meanwhile: no event may run while the file is held), so
  // a file written all the time keeps its writers waiting as long as the
  // rows of the key take to read, whatever the file's size. No file is
  // written: nothing of the data is left outside its folder if the program
  // is killed meanwhile (and folders earlier versions left are removed).
  bool OpenCopyOf(const CADODataBase& source, const QString& keyColumn, const QVariantList& keys,
                  const std::function<void()>& betweenSlices = {});
  void Close();
  bool IsOpen() const { return m_db != nullptr; }
  QString GetPath() const { return m_strPath; }
  static QString ConnectionString(const QString& path);
  static QString PathFromConnectionString(const QString& connection);

  // Runs a statement (several separated by ';' when no parameters are given).
  bool Execute(const QString& sql, const QVariantList& params = {});
  // Runs a statement as Execute does, and puts this connection's mark into
  // the version of every row of the main database it updated (its triggers'
  // updates included), as a recordset's write does: a row this program
  // changed by key or by rowid is then known as this program's change in
  // its other windows, whatever other programs committed meanwhile. The one
  // way the programs mark a row outside the recordset: no statement splices
  // the mark into its own text. Rows already carrying a mark, and tables
  // without a version, are left as they are.
  bool ExecuteMarked(const QString& sql, const QVariantList& params = {});
  int GetRecordsAffected() const { return m_nAffected; }
  qint64 GetLastInsertId() const;

  // Begins a writing transaction: the write lock of every file of the
  // connection (attached ones too) is taken at once, waiting up to the busy
  // timeout for another writer to finish, so that a transaction never fails
  // half-way because another connection wrote first. Whoever begins it ends
  // it; the guards below join only a transaction begun here.
  bool BeginTransaction();
  // True only when the transaction ended committed.
  bool CommitTransaction();
  bool RollbackTransaction();
  bool InTransaction() const;
  // Runs `work` once this connection holds no transaction: now when it
  // holds none, otherwise right after the transaction ends, committed or
  // rolled back (or the connection closes). A box that tells of a refused
  // save waits so: while the user reads it, no other program's write waits
  // for this one's lock.
  void AfterTransaction(std::function<void()> work);
  // Whether the connection holds the write lock of a file right now in a
  // transaction of the program's (begun by BeginTransaction: a guard, a
  // savepoint inside one, a caller that ends it; or one a guard could not
  // end). Another program's write waits for it. A transaction begun behind
  // the connection's back (a bare BEGIN through Execute) is no transaction
  // of the program's, as for the guards.
  bool HoldsWriteLock() const;
  // A connection that stands for another program in this process (a test
  // running two programs side by side): a box of this program never waits
  // for its transactions, as it would not for another process's.
  void SetAnotherProgram(bool another) { m_bAnotherProgram = another; }
  // The first open connection of this program that holds a write lock, or
  // none. The message service asks it before every box: a box waits (by
  // AfterTransaction) until no connection holds one, so that no other
  // program's write waits while the user reads it.
  static CADODataBase* HoldingWriteLock();
  // A transaction begun by BeginTransaction (a guard or a caller that ends
  // it) is open. A transaction begun by a bare "BEGIN" or "SAVEPOINT" through
  // Execute has no owner a guard can see.
  bool InOwnedTransaction() const;

  // How long a statement waits for a lock held by another connection before
  // it fails as locked (5 seconds unless set; kept across Open).
  void SetBusyTimeout(int milliseconds);
  int GetBusyTimeout() const { return m_nBusyTimeout; }
  // Tells `listener` each time a statement of this connection (the first
  // read of Open included) meets another connection's lock, before it waits
  // and tries again; an empty function stops it. The listener must not use
  // this connection.
  void SetBusyListener(std::function<void()> listener);
  // Told, for every connection of the program, each time a statement waits
  // for another connection's lock, with how long it has waited so far
  // (milliseconds), so that the program can show the wait. It must not use
  // the connection; an empty function stops it.
  static void SetLockWaitListener(std::function<void(qint64 waitedMs)> listener);

  // The last failure. A refusal of the database (see IsRefusalCode) is kept
  // in the words of DescribeError, naming the file(s) it concerns; any other
  // failure (a statement's own fault) keeps SQLite's text.
  QString GetLastError() const { return m_strLastError; }
  // The technician's words for a refusal of the database, naming `path`
  // (several files joined by "、") and, where the technician can do
  // something about it, what: another program's lock, a read-only file, a
  // full disk, an I/O error, a damaged file or one that is no database, a
  // file or folder the account may not open. Anything else is `sqliteText`.
  static QString DescribeError(int code, const QString& sqliteText, const QString& path);
  static QString DescribeError(int code, const QString& sqliteText, const QStringList& paths);
  // Codes of a refusal by the database file or its surroundings rather than
  // a fault of the statement: locked, busy, read-only, full, I/O, damaged,
  // not a database, cannot open, no permission, no file locks, no memory.
  static bool IsRefusalCode(int code);
  // Why nothing can be written into the connection's main file, in the
  // words of DescribeError: a read-only file, or a folder where the journal
  // of a write cannot be made; empty when writes can go ahead.
  QString WriteRefusal() const;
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

  // Attaches another database file under `alias` (a plain identifier). A
  // refusal of the file (another program's lock, …) names that file.
  bool Attach(const QString& path, const QString& alias);
  bool Detach(const QString& alias);

  // Tells `listener` the table of every row a statement of this connection
  // inserts, updates or deletes (also rows a transaction later rolls back),
  // while the connection is open, reopened included; an empty function stops it.
  // The listener must not use the connection.
  void SetChangeListener(std::function<void(const QString& table)> listener);

  // What a statement of the connection reads or writes, column by column,
  // as SQLite prepares it (its authorizer): a read names the column (empty
  // when the statement only asks whether rows are there), an update the
  // column set, an insert or a delete the table alone. `inside` names the
  // trigger or view whose code does it (empty for the statement's own
  // text). Tables of the main file only. For the test that holds what the
  // program works out from stored rows to the columns it declares; it is
  // kept across Open, and an empty function stops it. The watch must not
  // use the connection.
  enum class Access { Read, Update, Insert, Delete };
  using AccessWatch = std::function<void(Access access, const QString& table, const QString& column, const QString& inside)>;
  void SetAccessWatch(AccessWatch watch);

  // What the program works out from what a transaction wrote, before the
  // transaction commits: `settle` is given the rows changed in the main
  // database (of the tables `wants` takes) by every statement of the
  // connection since the transaction began, whoever wrote them (a
  // recordset, a statement, another door), and may write through the
  // connection itself; what it writes is given to it again, until a round
  // writes nothing (a change that leaves every value as it was is none).
  // `wants` names in `kept` the columns of a table whose values are kept of
  // every changed row (its keys; columns it lacks are passed over). False
  // from `settle`, or rounds that never end, roll the whole transaction
  // back (it keeps its reason in the last error). A writing statement run
  // outside any transaction runs in one of its own, so that it too is
  // settled before it commits. Empty functions stop it.
  using SettleWants = std::function<bool(const QString& table, QStringList* kept)>;
  using Settler = std::function<bool(CADODataBase& db, const CADOChangedRows& changes)>;
  void SetSettler(SettleWants wants, Settler settle);
  bool HasSettler() const { return static_cast<bool>(m_settle); }
  // Works out now, inside the open transaction, what rests on what it has
  // written so far (as its commit would): a writer that reads its rows back
  // before the commit sees them as they will be stored. False as the commit
  // would fail (the transaction is then to be rolled back).
  bool SettlePending() { return !InTransaction() || settlePending(); }
  // The names of a main table's columns in their order; empty when the
  // table is unknown.
  QStringList ColumnsOf(const QString& table) const;

  // How the main file stood at the last read: the number moves only when
  // another connection (another program) commits, never for this one's own
  // writes (-1 without a connection).
  qint64 DataVersion() const;
  // The mark this connection puts into the version of every row it writes
  // through a recordset (1 … RowVersionMarks - 1), so that a refused write
  // can tell this program's changes from another's. Another program draws
  // its own at random; a change made by no recordset carries none (0).
  static constexpr qint64 kRowVersionMarks = qint64(1) << 20;
  qint64 RowVersionMark() const { return m_nRowVersionMark; }

  // A read snapshot (CADOReadTransaction) holds the connection: statements
  // that write are refused, since the snapshot's end could not keep them.
  bool InReadSnapshot() const { return m_bReadSnapshot; }

  sqlite3* handle() const { return m_db; }
  // Keeps a failure. A refusal of the database is kept in the words of
  // DescribeError, so that every message that shows the last error names it
  // and the database file: another program's lock names the file(s) of the
  // connection another connection holds locked (when the connection is out
  // of its transaction and can tell), a read-only refusal the read-only ones.
  void SetLastError(const QString& text, int code = 0) const;

 private:
  friend class CADOTransaction;
  friend class CADOReadTransaction;
  friend class CADOSettleSuspended;
  friend class CADOCommand;
  friend class CADORecordset;
  // The statements kept prepared for their next run (made at first use).
  CADOStatementCache& statements();
  bool openWith(const QString& connection, int flags);
  bool executeStatements(const QString& sql, const QVariantList& params);
  void runAfterTransaction();
  void adopt(sqlite3* db, const QString& path);
  // Refuses a statement that would write inside a read snapshot (false, the reason kept).
  bool refuseWriteInSnapshot(struct sqlite3_stmt* st) const;
  void installChangeHook();
  void installPreUpdateHook();
  void installAccessWatch();
  // Runs the settler on what the transaction wrote (true when nothing is left to settle).
  bool settlePending();
  // Forgets what the transaction wrote (it ended).
  void clearChanges();
  // A statement that writes, run while no transaction is open, gets one of
  // its own when the connection settles what it writes.
  bool needsOwnTransaction(const QString& sql) const;
  static int onBusy(void* self, int count);
  // The files of the connection: the main one, then the attached ones; with
  // `readOnlyOnly` just those opened read-only (none when it has no connection).
  QStringList databaseFiles(bool readOnlyOnly = false) const;
  QStringList refusedFiles(int code) const;

  sqlite3* m_db = nullptr;
  std::function<void(const QString& table)> m_changeListener;
  AccessWatch m_accessWatch;
  SettleWants m_settleWants;
  Settler m_settle;
  // What the open transaction changed, for the settler; its rounds are
  // stretches of it, the one being settled from m_nSettledChanges on.
  std::unique_ptr<CADOChangeLog> m_changes;
  int m_nSettledChanges = 0;
  std::unique_ptr<CADOStatementCache> m_statements;
  int m_nSettleSuspended = 0;
  bool m_bSettling = false;
  // The rows ExecuteMarked's statement updated: (table, rowid), while it runs.
  std::vector<std::pair<QString, qint64>>* m_pUpdatedRows = nullptr;
  std::function<void()> m_busyListener;
  std::vector<std::function<void()>> m_afterTransaction;
  QElapsedTimer m_busyClock;
  // BeginTransaction began the open transaction; a guard that could not end
  // its own transaction leaves it abandoned, for the next guard to roll back.
  bool m_bOwnedTransaction = false;
  bool m_bAbandonedTransaction = false;
  bool m_bReadSnapshot = false;
  bool m_bAnotherProgram = false;
  qint64 m_nRowVersionMark = 1;
  QString m_strPath;
  mutable QString m_strLastError;
  mutable int m_nLastErrorCode = 0;
  int m_nAffected = 0;
  int m_nBusyTimeout = 5000;
};

// While it lives, what the connection writes is not settled (nothing of it
// is given to the settler): for work that brings rows in as they were
// stored elsewhere (a restore, an upgrade, a copy), whose results are not
// this program's to work out again.
class CADOSettleSuspended {
 public:
  explicit CADOSettleSuspended(CADODataBase& db) : m_db(db) { ++m_db.m_nSettleSuspended; }
  ~CADOSettleSuspended() { --m_db.m_nSettleSuspended; }
  CADOSettleSuspended(const CADOSettleSuspended&) = delete;
  CADOSettleSuspended& operator=(const CADOSettleSuspended&) = delete;

 private:
  CADODataBase& m_db;
};

// Quotes an identifier for SQL ("name" with inner quotes doubled).
QString sqlIdentifier(const QString& name);
// True for a plain identifier: letters (Chinese included), digits, '_', not starting with a digit.
bool isPlainIdentifier(const QString& name);

// A writing transaction held by a scope. It begins one on the connection
// (BEGIN IMMEDIATE), or joins the one already open there when that was begun
// by BeginTransaction (another guard, or a caller that ends it). It never
// joins a transaction begun behind the connection's back (a bare "BEGIN" or
// "SAVEPOINT"): it is then not open and says so, since a commit of its own
// would report stored what nobody commits. What it began is rolled back when
// the scope ends unless Commit() succeeded, and a COMMIT that fails (a
// reader's lock past the busy timeout, a full disk) is rolled back at once:
// the connection is never left inside a transaction, so the next save on it
// can begin. Should even the ROLLBACK fail, the next guard rolls it back
// before it begins. Rolling back keeps the connection's last error, the one
// the caller tells the user.
class CADOTransaction {
 public:
  explicit CADOTransaction(CADODataBase& db);
  ~CADOTransaction();
  CADOTransaction(const CADOTransaction&) = delete;
  CADOTransaction& operator=(const CADOTransaction&) = delete;

  // Begun or joined; false when BEGIN failed or the open transaction has no
  // owner to join (the connection says why).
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
