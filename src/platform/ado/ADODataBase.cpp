#include "platform/ado/ADODataBase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QUrl>

#include "platform/ado/ADOChangeLog.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ado/ADOStatementCache.h"
#include "platform/ado/JetFunctions.h"

namespace adomsg {
// The database's refusals in the technician's words; %1 is the file (or files).
const QString kLocked = QStringLiteral("数据库被其它程序锁定,等待后仍未解锁,请等其它程序写完后再试: %1");
const QString kReadOnly = QStringLiteral("数据库文件只读,无法写入: %1");
const QString kFull = QStringLiteral("磁盘已满,数据库文件无法写入: %1");
const QString kIoError = QStringLiteral("读写数据库文件时磁盘出错(I/O错误): %1");
const QString kCorrupt = QStringLiteral("数据库文件已损坏,请用备份恢复: %1");
const QString kNotADatabase = QStringLiteral("文件不是数据库文件,或已损坏: %1");
const QString kCannotOpen =
    QStringLiteral("无法打开数据库文件,或无法在它的文件夹中建立日志文件,请检查文件和文件夹的读写权限: %1");
const QString kNoPermission = QStringLiteral("没有访问数据库文件的权限: %1");
const QString kNoFileLocks = QStringLiteral("数据库文件所在的文件系统不支持文件锁,无法安全写入: %1");
const QString kNoMemory = QStringLiteral("内存不足,数据库操作没有完成: %1");
const QString kFolderReadOnly = QStringLiteral("数据库文件所在的文件夹不可写,无法写入: %1");
const QString kUnownedTransaction =
    QStringLiteral("数据库连接上有一个不是由本程序的保存开始的事务,本次修改没有写入,请关闭程序后再试: %1");
const QString kNotConnected = QStringLiteral("数据库未连接");
const QString kWriteInSnapshot = QStringLiteral(
    "数据库正在被一次整体读取(如生成接口文件)占用,读取期间不能在同一连接上写入,本次修改没有写入,请等读取结束后再试: %1");
}  // namespace adomsg

namespace {
// A database file as the technician reads it in a message.
QString shownFile(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// Whether a statement changes what statements prepared before it stand on
// (the schema, or the files attached).
bool changesSchema(const QByteArray& sql) {
  qsizetype i = 0;
  while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  for (const char* word : {"CREATE", "DROP", "ALTER", "ATTACH", "DETACH"}) {
    const qsizetype n = qsizetype(std::strlen(word));
    if (sql.size() - i >= n && qstrnicmp(sql.constData() + i, word, n) == 0) return true;
  }
  return false;
}

// Told of every wait for another connection's lock (SetLockWaitListener).
std::function<void(qint64)>& lockWaitListener() {
  static std::function<void(qint64)> listener;
  return listener;
}
}  // namespace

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

namespace {
// The open connections of this program, asked by HoldingWriteLock (the
// programs use their connections on the thread of their windows only).
std::vector<CADODataBase*>& openConnections() {
  static std::vector<CADODataBase*> connections;
  return connections;
}
}  // namespace

CADODataBase::CADODataBase() = default;
CADODataBase::~CADODataBase() { Close(); }

bool CADODataBase::HoldsWriteLock() const {
  if (!m_db || sqlite3_get_autocommit(m_db) || !(m_bOwnedTransaction || m_bAbandonedTransaction)) return false;
  // A copy in memory holds no file another program could wait for.
  for (int i = 0;; ++i) {
    const char* schema = sqlite3_db_name(m_db, i);
    if (!schema) return false;
    const char* file = sqlite3_db_filename(m_db, schema);
    if (file && *file && sqlite3_txn_state(m_db, schema) == SQLITE_TXN_WRITE) return true;
  }
}

CADODataBase* CADODataBase::HoldingWriteLock() {
  for (CADODataBase* db : openConnections())
    if (!db->m_bAnotherProgram && db->HoldsWriteLock()) return db;
  return nullptr;
}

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
  return openWith(connection, SQLITE_OPEN_READWRITE);
}

bool CADODataBase::OpenReadOnly(const QString& connection) { return openWith(connection, SQLITE_OPEN_READONLY); }

bool CADODataBase::OpenCopyOf(const CADODataBase& source) {
  Close();
  if (!source.m_db) {
    SetLastError(adomsg::kNotConnected);
    return false;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    // A copy into memory needs the source's page size.
    sqlite3_stmt* st = nullptr;
    int pageSize = 0;
    if (sqlite3_prepare_v2(source.m_db, "PRAGMA main.page_size", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      pageSize = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (pageSize > 0)
      sqlite3_exec(db, QByteArray("PRAGMA page_size = " + QByteArray::number(pageSize)).constData(), nullptr, nullptr,
                   nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(db, "main", source.m_db, "main");
    if (!backup) {
      rc = sqlite3_errcode(db);
    } else {
      // One step: the whole file under one read lock, as at one moment.
      rc = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) {
    m_nLastErrorCode = rc;
    m_strLastError = DescribeError(rc, QString::fromUtf8(sqlite3_errstr(rc)), source.m_strPath);
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_handler(db, &CADODataBase::onBusy, this);
  adopt(db, source.m_strPath);
  return true;
}

namespace {
// Runs one statement on `db` with `params`; false with SQLite's code.
int runOn(sqlite3* db, const QString& sql, const QVariantList& params = {}) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
  if (rc == SQLITE_OK && !params.isEmpty() && !adoBindValues(st, params, nullptr)) rc = SQLITE_MISMATCH;
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

constexpr char kCopySource[] = "copy_source";

// A file opened read only: the copy can never write to it.
QString readOnlyUri(const QString& path) {
  return QStringLiteral("file:") +
         QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/")) +
         QStringLiteral("?mode=ro");
}

// Rows copied under one read of the file: another program's write waits at
// most for one slice, whatever the size of the rows copied.
constexpr qint64 kCopySliceRows = 20000;
// Copies of the rows in slices, the first and those begun anew because
// another program committed between two slices (one write meanwhile still
// lets the window live), before the rows of the keys are read under one read
// of the file: a file written all the time would never let a sliced copy end. Its
// writers then wait for the rows of the keys alone, as long as they take to
// read, whatever else the file holds (a copy of the whole file under one
// read would keep them waiting as long as the file takes, past their busy
// timeout in a large file).
constexpr int kSlicedCopyAttempts = 2;
// Not an SQLite code: another program committed between two slices, and the
// copy so far is of another moment than the rest would be.
constexpr int kCopyOfAnotherMoment = -1;

// The first column of the first row of a query on `db`; *rc says whether it worked.
qint64 firstValueOn(sqlite3* db, const QString& sql, const QVariantList& params, int* rc, bool* none = nullptr) {
  sqlite3_stmt* st = nullptr;
  qint64 value = 0;
  *rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
  if (*rc == SQLITE_OK && !params.isEmpty() && !adoBindValues(st, params, nullptr)) *rc = SQLITE_MISMATCH;
  if (*rc == SQLITE_OK) {
    *rc = sqlite3_step(st);
    if (none) *none = *rc != SQLITE_ROW;
    if (*rc == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
    if (*rc == SQLITE_ROW || *rc == SQLITE_DONE) *rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return value;
}

// The reads of the file that make one copy, each slice in a read
// transaction of its own. Between two slices the file is not locked, so
// another program's write goes in, and the copy is told; the next slice
// then finds the file's data version changed, and the copy is of no one
// moment any more (kCopyOfAnotherMoment). Holding, every slice is read in
// one transaction to the end: the copy is of one moment whatever others
// write, who wait for it.
class CopySlices {
 public:
  CopySlices(sqlite3* db, bool hold, const std::function<void()>& between)
      : m_db(db), m_hold(hold), m_between(between) {}
  ~CopySlices() {
    if (m_inside) runOn(m_db, QStringLiteral("ROLLBACK"));
  }
  // Begins a slice: the file as it was when the copy began, or kCopyOfAnotherMoment.
  int begin() {
    if (m_inside) return SQLITE_OK;
    int rc = runOn(m_db, QStringLiteral("BEGIN"));
    if (rc != SQLITE_OK) return rc;
    m_inside = true;
    const qint64 version =
        firstValueOn(m_db, QStringLiteral("PRAGMA %1.data_version").arg(QLatin1String(kCopySource)), {}, &rc);
    if (rc != SQLITE_OK) return rc;
    if (m_version < 0) m_version = version;
    return version == m_version ? SQLITE_OK : kCopyOfAnotherMoment;
  }
  // Ends a slice: the read of the file is let go unless holding. Holding,
  // no events may run: a write of this program's own, on another connection
  // of the same thread, would wait for the read it cannot end.
  int end() {
    if (m_hold || !m_inside) return SQLITE_OK;
    m_inside = false;
    const int rc = runOn(m_db, QStringLiteral("COMMIT"));
    if (rc == SQLITE_OK && m_between) m_between();
    return rc;
  }
  int finish() {
    if (!m_inside) return SQLITE_OK;
    m_inside = false;
    return runOn(m_db, QStringLiteral("COMMIT"));
  }

 private:
  sqlite3* m_db;
  bool m_hold;
  const std::function<void()>& m_between;
  bool m_inside = false;
  qint64 m_version = -1;
};

// The index by which the file serves `select` (a query plan's words), or empty.
QString indexOfPlan(sqlite3* db, const QString& select, const QVariantList& params) {
  sqlite3_stmt* st = nullptr;
  QString index;
  if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + select).toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
      (params.isEmpty() || adoBindValues(st, params, nullptr))) {
    while (index.isEmpty() && sqlite3_step(st) == SQLITE_ROW) {
      const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
      const qsizetype at = detail.indexOf(QLatin1String("INDEX "));
      if (at < 0) continue;
      index = detail.mid(at + 6).section(QLatin1Char(' '), 0, 0);
      if (index.startsWith(QLatin1Char('('))) index.clear();  // an automatic index has no name
    }
  }
  sqlite3_finalize(st);
  return index;
}

// Copies the rows `where` selects of one table of the attached source into
// main, slice by slice, in the order the file serves them by that
// condition. A table without rowids is copied in one slice.
int copyTableInSlices(sqlite3* db, CopySlices& slices, const QString& table, const QString& where,
                      const QVariantList& params) {
  const QString source = QStringLiteral("%1.%2").arg(QLatin1String(kCopySource), sqlIdentifier(table));
  const QString whole =
      QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2%3").arg(sqlIdentifier(table), source, where);
  int rc = slices.begin();
  if (rc != SQLITE_OK) return rc;
  sqlite3_stmt* probe = nullptr;
  const bool rowids = sqlite3_prepare_v2(db, QStringLiteral("SELECT rowid FROM %1").arg(source).toUtf8().constData(),
                                         -1, &probe, nullptr) == SQLITE_OK;
  sqlite3_finalize(probe);
  if (!rowids) {
    rc = runOn(db, whole, params);
    return rc != SQLITE_OK ? rc : slices.end();
  }
  // The rowids of the rows in the order the file serves them, first: by the
  // index the plain query would use, so that a reader of the copy that asks
  // for no order meets the rows as a reader of the file would.
  const QString index =
      where.isEmpty() ? QString() : indexOfPlan(db, QStringLiteral("SELECT * FROM %1%2").arg(source, where), params);
  const auto collect = [&](const QString& hint) {
    const int cleared = runOn(db, QStringLiteral("DELETE FROM temp.copy_order"));
    return cleared != SQLITE_OK ? cleared
                                : runOn(db,
                                        QStringLiteral("INSERT INTO temp.copy_order (rid) SELECT rowid FROM %1%2%3")
                                            .arg(source, hint, where),
                                        params);
  };
  rc =
      collect(index.isEmpty() ? QStringLiteral(" NOT INDEXED") : QStringLiteral(" INDEXED BY ") + sqlIdentifier(index));
  // A name the plan's words did not give whole: the file's own choice then.
  if (rc == SQLITE_ERROR && !index.isEmpty()) rc = collect({});
  if (rc != SQLITE_OK) return rc;
  const qint64 rows = sqlite3_changes64(db);
  if ((rc = slices.end()) != SQLITE_OK) return rc;
  const QString slice = QStringLiteral(
                            "INSERT INTO main.%1 SELECT s.* FROM temp.copy_order o CROSS JOIN %2 s ON s.rowid = o.rid "
                            "WHERE o.seq BETWEEN ? AND ? ORDER BY o.seq")
                            .arg(sqlIdentifier(table), source);
  for (qint64 from = 1; from <= rows; from += kCopySliceRows) {
    if ((rc = slices.begin()) != SQLITE_OK) return rc;
    if ((rc = runOn(db, slice, {from, from + kCopySliceRows - 1})) != SQLITE_OK) return rc;
    if ((rc = slices.end()) != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

// Copies the tables and views of the attached source into main: the rows of
// `keys` in tables with `keyColumn`, every row of the others. The rows are
// those of one moment: read in slices, each under a read of its own, as
// long as nobody commits in between (else kCopyOfAnotherMoment), or under
// one read when holding.
int copyRowsOfKeys(sqlite3* db, const QString& keyColumn, const QVariantList& keys, bool hold,
                   const std::function<void()>& between, QString* failedAt) {
  int rc = runOn(db, QStringLiteral("CREATE TEMP TABLE copy_order (seq INTEGER PRIMARY KEY, rid INTEGER)"));
  if (rc != SQLITE_OK) return rc;
  CopySlices slices(db, hold, between);
  if ((rc = slices.begin()) != SQLITE_OK) return rc;
  struct Object {
    QString name, sql;
    bool view = false, keyed = false;
  };
  QList<Object> objects;
  {
    sqlite3_stmt* st = nullptr;
    const QString list = QStringLiteral(
                             "SELECT m.name, m.sql, m.type = 'view', "
                             "EXISTS (SELECT 1 FROM pragma_table_info(m.name, '%1') WHERE name = ?1 COLLATE NOCASE) "
                             "FROM %1.sqlite_master m WHERE m.type IN ('table', 'view') AND m.sql IS NOT NULL "
                             "AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND m.sql NOT LIKE 'CREATE VIRTUAL%' "
                             "ORDER BY m.type = 'view', m.rowid")
                             .arg(QLatin1String(kCopySource));
    rc = sqlite3_prepare_v2(db, list.toUtf8().constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      const QByteArray key = keyColumn.toUtf8();
      sqlite3_bind_text(st, 1, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Object o;
        o.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        o.sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        o.view = sqlite3_column_int(st, 2) != 0;
        o.keyed = !keys.isEmpty() && sqlite3_column_int(st, 3) != 0;
        objects.append(o);
      }
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
  }
  for (const Object& o : std::as_const(objects)) {
    if (rc != SQLITE_OK) break;
    *failedAt = o.name;
    rc = runOn(db, o.sql);
  }
  if (rc == SQLITE_OK) rc = slices.end();
  QString marks;
  for (qsizetype i = 0; i < keys.size(); ++i) marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
  for (const Object& o : std::as_const(objects)) {
    if (rc != SQLITE_OK) break;
    if (o.view) continue;
    *failedAt = o.name;
    rc = o.keyed ? copyTableInSlices(db, slices, o.name,
                                     QStringLiteral(" WHERE %1 IN (%2)").arg(sqlIdentifier(keyColumn), marks), keys)
                 : copyTableInSlices(db, slices, o.name, {}, {});
  }
  if (rc == SQLITE_OK) {
    failedAt->clear();
    rc = slices.finish();
  }
  return rc;
}
}  // namespace

namespace {
// Folders in the temporary folder that copies of the whole file, as the
// export once took them, were left in by a program killed meanwhile: the
// laboratory's data outside its folder, hundreds of megabytes each. A copy
// of the rows of keys takes no file, and removes what earlier runs left.
void removeLeftoverCopies() {
  QDir temp(QDir::tempPath());
  const QStringList left = temp.entryList({QStringLiteral("peda-copy-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& name : left) QDir(temp.filePath(name)).removeRecursively();
}
}  // namespace

bool CADODataBase::OpenCopyOf(const CADODataBase& source, const QString& keyColumn, const QVariantList& keys,
                              const std::function<void()>& betweenSlices) {
  Close();
  if (!source.m_db) {
    SetLastError(adomsg::kNotConnected);
    return false;
  }
  // A file read by source's rules: its wait for another program's write.
  m_nBusyTimeout = source.m_nBusyTimeout;
  sqlite3* db = nullptr;
  removeLeftoverCopies();
  // Where a copy failed (a table), and SQLite's words.
  QString failedAt, failure;
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt <= kSlicedCopyAttempts; ++attempt) {
    failedAt.clear();
    sqlite3_close(db);
    db = nullptr;
    const bool hold = attempt == kSlicedCopyAttempts;
    rc = sqlite3_open_v2(":memory:", &db,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) break;
    sqlite3_busy_handler(db, &CADODataBase::onBusy, this);
    // Its functions: a view or a rule may call them.
    registerJetFunctions(db);
    runOn(db, QStringLiteral("PRAGMA temp_store=MEMORY"));
    rc = runOn(db, QStringLiteral("ATTACH ? AS %1").arg(QLatin1String(kCopySource)),
               {readOnlyUri(source.m_strPath)});
    if (rc != SQLITE_OK) break;
    rc = copyRowsOfKeys(db, keyColumn, keys, hold, betweenSlices, &failedAt);
    // SQLite's words of the failure, before the next statement clears them.
    if (rc != SQLITE_OK && rc != kCopyOfAnotherMoment) failure = QString::fromUtf8(sqlite3_errmsg(db));
    const int detached = runOn(db, QStringLiteral("DETACH %1").arg(QLatin1String(kCopySource)));
    if (rc == SQLITE_OK) rc = detached;
    if (rc != kCopyOfAnotherMoment) break;
  }
  if (rc == SQLITE_OK) rc = runOn(db, QStringLiteral("DROP TABLE temp.copy_order"));
  if (rc != SQLITE_OK) {
    m_nLastErrorCode = rc;
    const QString text =
        failure.isEmpty() ? QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) : failure;
    m_strLastError = IsRefusalCode(rc) || failedAt.isEmpty() ? DescribeError(rc, text, source.m_strPath)
                                                             : QStringLiteral("%1: %2").arg(failedAt, text);
    sqlite3_close(db);
    return false;
  }
  adopt(db, source.m_strPath);
  return true;
}

// The connection's state starts anew on an opened handle.
void CADODataBase::adopt(sqlite3* db, const QString& path) {
  registerJetFunctions(db);
  m_nRowVersionMark = static_cast<qint64>(QRandomGenerator::global()->bounded(quint32(1), quint32(kRowVersionMarks)));
  m_db = db;
  m_strPath = path;
  m_bOwnedTransaction = m_bAbandonedTransaction = m_bReadSnapshot = false;
  if (std::find(openConnections().begin(), openConnections().end(), this) == openConnections().end())
    openConnections().push_back(this);
  installChangeHook();
  m_statements.reset();
  m_changes.reset();
  m_nSettledChanges = 0;
  installPreUpdateHook();
  installAccessWatch();
  m_strLastError.clear();
  m_nLastErrorCode = 0;
}

bool CADODataBase::openWith(const QString& connection, int flags) {
  Close();
  const QString path = PathFromConnectionString(connection);
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    m_strLastError = QStringLiteral("数据库文件不存在: ") + path;
    m_nLastErrorCode = 0;
    return false;
  }
  sqlite3* db = nullptr;
  // One connection is used by one thread: no per-call locking.
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    m_nLastErrorCode = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
    m_strLastError =
        DescribeError(m_nLastErrorCode, QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"), path);
    sqlite3_close(db);
    return false;
  }
  // The wait for another program's lock holds from the first read on: a
  // program that connects while another one commits waits its turn.
  sqlite3_busy_handler(db, &CADODataBase::onBusy, this);
  // A file that is not a database only shows when it is read.
  // Statement journals (one per savepoint, as the summary import takes per
  // line) and the few temporary tables stay in memory: spilled to a file in
  // the temporary folder they cost a write per page and line and fail when
  // that folder is full although the database's own disk is not.
  char* err = nullptr;
  if (sqlite3_exec(db, "PRAGMA foreign_keys=OFF; PRAGMA temp_store=MEMORY; SELECT count(*) FROM sqlite_master;",
                   nullptr, nullptr, &err) != SQLITE_OK) {
    m_nLastErrorCode = sqlite3_errcode(db);
    m_strLastError = DescribeError(m_nLastErrorCode, QString::fromUtf8(err ? err : sqlite3_errmsg(db)), path);
    sqlite3_free(err);
    sqlite3_close(db);
    return false;
  }
  adopt(db, path);
  return true;
}

// SQLite's own busy timeout, with the listener told before each wait: the
// waits grow from 1 ms to 100 ms, and the last one ends at the timeout.
int CADODataBase::onBusy(void* self, int count) {
  auto* db = static_cast<CADODataBase*>(self);
  if (count == 0) db->m_busyClock.start();
  if (db->m_busyListener) db->m_busyListener();
  if (lockWaitListener()) lockWaitListener()(db->m_busyClock.elapsed());
  const qint64 left = db->m_nBusyTimeout - db->m_busyClock.elapsed();
  if (left <= 0) return 0;
  static const int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  constexpr int kSteps = static_cast<int>(sizeof kDelays / sizeof kDelays[0]);
  sqlite3_sleep(static_cast<int>(std::min<qint64>(count < kSteps ? kDelays[count] : 100, left)));
  return 1;
}

void CADODataBase::SetBusyListener(std::function<void()> listener) { m_busyListener = std::move(listener); }

void CADODataBase::SetLockWaitListener(std::function<void(qint64 waitedMs)> listener) {
  lockWaitListener() = std::move(listener);
}

void CADODataBase::SetChangeListener(std::function<void(const QString& table)> listener) {
  m_changeListener = std::move(listener);
  installChangeHook();
}

void CADODataBase::installChangeHook() {
  if (!m_db) return;
  if (!m_changeListener && !m_pUpdatedRows) {
    sqlite3_update_hook(m_db, nullptr, nullptr);
    return;
  }
  sqlite3_update_hook(
      m_db,
      [](void* self, int op, const char* database, const char* table, sqlite3_int64 rowid) {
        auto* db = static_cast<CADODataBase*>(self);
        // A statement changes many rows of one table: its name is made once.
        thread_local std::string lastName;
        thread_local QString lastTable;
        if (lastName != table) {
          lastName = table;
          lastTable = QString::fromUtf8(table);
        }
        if (db->m_pUpdatedRows && op == SQLITE_UPDATE && std::strcmp(database, "main") == 0)
          db->m_pUpdatedRows->emplace_back(lastTable, rowid);
        if (db->m_changeListener) db->m_changeListener(lastTable);
      },
      this);
}

bool CADODataBase::ExecuteMarked(const QString& sql, const QVariantList& params) {
  if (needsOwnTransaction(sql)) {
    CADOTransaction transaction(*this);
    if (!transaction.IsOpen() || !ExecuteMarked(sql, params)) return false;
    const int affected = m_nAffected;
    const bool ok = transaction.Commit();
    m_nAffected = affected;
    return ok;
  }
  std::vector<std::pair<QString, qint64>> updated;
  m_pUpdatedRows = &updated;
  installChangeHook();
  const bool ok = executeStatements(sql, params);
  m_pUpdatedRows = nullptr;
  installChangeHook();
  const int affected = m_nAffected;  // the statement's rows, not the marks'
  // A row the statement changed without its mark got a new version from the
  // database's trigger, with no mark: the mark goes in now, in the same
  // transaction when the statement ran in one. (The trigger does not fire
  // again: the version changes.)
  std::sort(updated.begin(), updated.end());
  updated.erase(std::unique(updated.begin(), updated.end()), updated.end());
  QHash<QString, bool>& versioned = statements().Versioned();
  for (size_t i = 0; ok && i < updated.size();) {
    const QString& table = updated[i].first;
    size_t next = i;
    while (next < updated.size() && updated[next].first == table) ++next;
    if (!versioned.contains(table)) {
      static const QByteArray kHasVersion("SELECT 1 FROM main.pragma_table_info(?) WHERE name = ?");
      const QByteArray name = table.toUtf8();
      bool has = false;
      int rc = SQLITE_OK;
      if (sqlite3_stmt* st = statements().Take(kHasVersion, &rc)) {
        sqlite3_bind_text(st, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, kRowVersionColumn, -1, SQLITE_STATIC);
        has = sqlite3_step(st) == SQLITE_ROW;
        statements().GiveBack(kHasVersion, st);
      }
      versioned.insert(table, has);
    }
    if (versioned.value(table)) {
      // The table's rows in one statement, their rowids as a list.
      QByteArray rowids("[");
      for (size_t k = i; k < next; ++k) {
        if (k > i) rowids += ',';
        rowids += QByteArray::number(updated[k].second);
      }
      rowids += ']';
      if (!executeStatements(QStringLiteral("UPDATE %1 SET %2 = %2 | ? WHERE rowid IN (SELECT value FROM json_each(?)) "
                                            "AND (%2 & ?) = 0")
                                 .arg(sqlIdentifier(table), QLatin1String(kRowVersionColumn)),
                             {m_nRowVersionMark, QString::fromLatin1(rowids), kRowVersionMarks - 1}))
        return false;
    }
    i = next;
  }
  m_nAffected = affected;
  if (!m_afterTransaction.empty()) runAfterTransaction();
  return ok;
}

QString CADOChangedRows::Table(int i) const { return m_log->tables[m_log->entries[size_t(m_begin + i)].table].name; }
int CADOChangedRows::TableId(int i) const { return m_log->entries[size_t(m_begin + i)].table; }
CADOChangedRows::Op CADOChangedRows::GetOp(int i) const {
  return static_cast<Op>(m_log->entries[size_t(m_begin + i)].op);
}
qint64 CADOChangedRows::Rowid(int i) const { return m_log->entries[size_t(m_begin + i)].rowid; }
const QStringList& CADOChangedRows::Columns(int i) const {
  return m_log->tables[m_log->entries[size_t(m_begin + i)].table].columns;
}
bool CADOChangedRows::Moved(int i, int column) const {
  return column != m_log->tables[m_log->entries[size_t(m_begin + i)].table].version && m_log->Moved(m_begin + i, column);
}
const std::vector<int>& CADOChangedRows::KeptColumns(int i) const {
  return m_log->tables[m_log->entries[size_t(m_begin + i)].table].kept;
}
int CADOChangedRows::Kept(int i, bool after) const {
  const CADOChangeLog::Entry& e = m_log->entries[size_t(m_begin + i)];
  return after ? e.keptAfter : e.keptBefore;
}
QVariantList CADOChangedRows::KeptValues(int kept) const { return m_log->KeptValues(kept); }
QVariantList CADOChangedRows::Before(int i) const { return m_log->Values(m_begin + i, false); }
QVariantList CADOChangedRows::After(int i) const { return m_log->Values(m_begin + i, true); }

void CADODataBase::SetSettler(SettleWants wants, Settler settle) {
  m_settleWants = std::move(wants);
  m_settle = std::move(settle);
  m_changes.reset();
  m_nSettledChanges = 0;
  installPreUpdateHook();
}

void CADODataBase::clearChanges() {
  if (m_changes) m_changes->Clear();
  m_nSettledChanges = 0;
}

QStringList CADODataBase::ColumnsOf(const QString& table) const {
  QStringList names;
  if (!m_db) return names;
  sqlite3_stmt* st = nullptr;
  const QByteArray name = table.toUtf8();
  if (sqlite3_prepare_v2(m_db, "SELECT name FROM main.pragma_table_info(?) ORDER BY cid", -1, &st, nullptr) ==
          SQLITE_OK &&
      st) {
    sqlite3_bind_text(st, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
      names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  return names;
}

void CADODataBase::SetAccessWatch(AccessWatch watch) {
  m_accessWatch = std::move(watch);
  installAccessWatch();
}

void CADODataBase::installAccessWatch() {
  if (!m_db) return;
  statements().SetKeeping(!m_accessWatch);
  if (!m_accessWatch) {
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
    return;
  }
  // Setting an authorizer expires the prepared statements: each is prepared,
  // and so seen, again before it next runs.
  sqlite3_set_authorizer(
      m_db,
      [](void* self, int action, const char* a, const char* b, const char* database, const char* inside) {
        auto* db = static_cast<CADODataBase*>(self);
        if (!database || std::strcmp(database, "main") != 0) return SQLITE_OK;
        Access access = Access::Read;
        const char* table = a;
        const char* column = b;
        switch (action) {
          case SQLITE_READ: access = Access::Read; break;
          case SQLITE_UPDATE: access = Access::Update; break;
          case SQLITE_INSERT: access = Access::Insert, column = nullptr; break;
          case SQLITE_DELETE: access = Access::Delete, column = nullptr; break;
          default: return SQLITE_OK;
        }
        // SQLite's own tables and its table-valued functions (the list of
        // rowids a version mark is put on) are no tables of the file.
        if (!table || std::strncmp(table, "sqlite_", 7) == 0 || std::strcmp(table, "json_each") == 0)
          return SQLITE_OK;
        db->m_accessWatch(access, QString::fromUtf8(table), QString::fromUtf8(column ? column : ""),
                          QString::fromUtf8(inside ? inside : ""));
        return SQLITE_OK;
      },
      this);
}

void CADODataBase::installPreUpdateHook() {
  if (!m_db) return;
  if (!m_settle) {
    sqlite3_preupdate_hook(m_db, nullptr, nullptr);
    m_changes.reset();
    return;
  }
  if (!m_changes) {
    m_changes = std::make_unique<CADOChangeLog>(m_db);
    m_nSettledChanges = 0;
    m_changes->LoadAll(m_settleWants);
  }
  // Nothing here may use the connection (SQLite forbids it in the hook): the
  // tables were learnt before, and one made since is kept whole until the
  // settler runs.
  sqlite3_preupdate_hook(
      m_db,
      [](void* self, sqlite3* handle, int op, const char* database, const char* table, sqlite3_int64 oldRowid,
         sqlite3_int64 newRowid) {
        auto* db = static_cast<CADODataBase*>(self);
        if (db->m_nSettleSuspended > 0 || !db->m_changes || std::strcmp(database, "main") != 0) return;
        const int id = db->m_changes->TableOf(table, sqlite3_preupdate_count(handle));
        if (id == CADOChangeLog::kNotWanted) return;
        if (id == CADOChangeLog::kUnknown) db->m_changes->RecordUnknown(handle, table, op, oldRowid, newRowid);
        else db->m_changes->Record(handle, id, op, oldRowid, newRowid);
      },
      this);
}

bool CADODataBase::settlePending() {
  if (!m_settle || m_bSettling) return true;
  m_bSettling = true;
  struct Done {
    bool* flag;
    ~Done() { *flag = false; }
  } done{&m_bSettling};
  // The writer's own last row stays the last one made, whatever the rules write.
  struct KeepLastInsert {
    sqlite3* db;
    sqlite3_int64 rowid;
    ~KeepLastInsert() { sqlite3_set_last_insert_rowid(db, rowid); }
  } keepLastInsert{m_db, sqlite3_last_insert_rowid(m_db)};
  // Each round settles what the one before wrote; a result resting on
  // another result settles in the next round. Rounds that never end are a
  // cycle among the results: nothing is stored then.
  constexpr int kRounds = 16;
  for (int round = 0; round < kRounds; ++round) {
    if (!m_changes) return true;
    m_changes->Resolve(m_nSettledChanges, m_settleWants);
    const int end = m_changes->Size();
    if (end == m_nSettledChanges) return true;
    const CADOChangedRows changes(m_changes.get(), m_nSettledChanges, end);
    m_nSettledChanges = end;
    if (!m_settle(*this, changes)) {
      clearChanges();
      return false;
    }
  }
  if (m_changes) m_changes->Resolve(m_nSettledChanges, m_settleWants);
  if (!m_changes || m_changes->Size() == m_nSettledChanges) return true;
  clearChanges();
  SetLastError(QStringLiteral("计算结果相互依赖,反复计算仍不能确定,没有写入数据库"));
  return false;
}

bool CADODataBase::needsOwnTransaction(const QString& sql) const {
  if (!m_settle || m_nSettleSuspended > 0 || !m_db || !sqlite3_get_autocommit(m_db)) return false;
  // Only plain writes of rows: a transaction's own statements, schema work
  // and attachments keep their way.
  qsizetype i = 0;
  while (i < sql.size() && sql[i].isSpace()) ++i;
  qsizetype n = i;
  while (n < sql.size() && !sql[n].isSpace()) ++n;
  const QStringView head = QStringView(sql).mid(i, n - i);
  for (const char* write : {"INSERT", "UPDATE", "DELETE", "REPLACE"})
    if (head.compare(QLatin1String(write), Qt::CaseInsensitive) == 0) return true;
  return false;
}

qint64 CADODataBase::DataVersion() const {
  if (!m_db) return -1;
  // Asked at every recordset read: kept prepared.
  static const QByteArray kDataVersion("PRAGMA main.data_version");
  CADOStatementCache& cache = const_cast<CADODataBase*>(this)->statements();
  int rc = SQLITE_OK;
  qint64 version = -1;
  if (sqlite3_stmt* st = cache.Take(kDataVersion, &rc)) {
    if (sqlite3_step(st) == SQLITE_ROW) version = sqlite3_column_int64(st, 0);
    cache.GiveBack(kDataVersion, st);
  }
  return version;
}


bool CADODataBase::refuseWriteInSnapshot(sqlite3_stmt* st) const {
  if (!m_bReadSnapshot || !st || sqlite3_stmt_readonly(st)) return true;
  SetLastError(adomsg::kWriteInSnapshot.arg(shownFile(m_strPath)));
  return false;
}

void CADODataBase::Close() {
  if (!m_db) return;
  std::vector<CADODataBase*>& open = openConnections();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  m_changes.reset();  // its statements go before the connection
  m_nSettledChanges = 0;
  m_statements.reset();
  sqlite3_close_v2(m_db);
  m_db = nullptr;
  m_strPath.clear();
  m_bReadSnapshot = false;
  // Whatever waited for a transaction's end: closing ended it.
  runAfterTransaction();
}

void CADODataBase::AfterTransaction(std::function<void()> work) {
  if (!work) return;
  if (!InTransaction()) {
    work();
    return;
  }
  m_afterTransaction.push_back(std::move(work));
}

void CADODataBase::runAfterTransaction() {
  if (m_afterTransaction.empty() || InTransaction()) return;
  // Taken out first: the work may begin and end transactions of its own.
  std::vector<std::function<void()>> work;
  work.swap(m_afterTransaction);
  for (const auto& w : work) w();
}

bool CADODataBase::Execute(const QString& sql, const QVariantList& params) {
  if (needsOwnTransaction(sql)) {
    CADOTransaction transaction(*this);
    if (!transaction.IsOpen()) return false;
    if (!executeStatements(sql, params)) return false;  // rolled back with the guard
    const int affected = m_nAffected;
    const bool ok = transaction.Commit();
    m_nAffected = affected;
    return ok;
  }
  const bool ok = executeStatements(sql, params);
  // A COMMIT or ROLLBACK (the guards' too) ends here.
  if (!m_afterTransaction.empty()) runAfterTransaction();
  return ok;
}

bool CADODataBase::executeStatements(const QString& sql, const QVariantList& params) {
  m_nAffected = 0;
  if (!m_db) {
    SetLastError(adomsg::kNotConnected);
    return false;
  }
  // A transaction that ended here (a bare COMMIT, or one SQLite rolled back
  // on an error) has no owner any more.
  struct OwnerCheck {
    CADODataBase* db;
    ~OwnerCheck() {
      if (sqlite3_get_autocommit(db->m_db)) {
        db->m_bOwnedTransaction = db->m_bAbandonedTransaction = false;
        // Whatever was written is committed or gone: nothing is left to settle.
        if (!db->m_bSettling) db->clearChanges();
      }
    }
  } ownerCheck{this};
  const QByteArray utf8 = sql.toUtf8();
  // One statement (what the programs run nearly always) is kept prepared.
  int prepared = SQLITE_OK;
  bool several = false;
  if (sqlite3_stmt* st = statements().Take(utf8, &prepared, &several)) {
    const auto giveBack = [&] { statements().GiveBack(utf8, st); };
    if (!refuseWriteInSnapshot(st)) {
      giveBack();
      return false;
    }
    if (!params.isEmpty() && !adoBindValues(st, params, &m_strLastError)) {
      m_nLastErrorCode = SQLITE_MISMATCH;
      giveBack();
      return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
      // Told once the statement is reset, so that it holds no lock of its own.
      const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
      const int code = sqlite3_errcode(m_db);
      giveBack();
      SetLastError(text, code);
      return false;
    }
    m_nAffected += sqlite3_changes(m_db);
    const bool schema = !sqlite3_stmt_readonly(st) && changesSchema(utf8);
    giveBack();
    if (schema) statements().Clear();
    return true;
  }
  if (!several) {
    if (prepared == SQLITE_OK) return true;  // blanks or a comment
    SetLastError(QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_errcode(m_db));
    return false;
  }
  // Several statements (a script): prepared one by one, each run once, and
  // what the cache holds may no longer fit the schema afterwards.
  statements().Clear();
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
    if (!refuseWriteInSnapshot(st)) {
      sqlite3_finalize(st);
      return false;
    }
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
      // Told once the statement is gone, so that it holds no lock of its own.
      const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
      const int code = sqlite3_errcode(m_db);
      sqlite3_finalize(st);
      SetLastError(text, code);
      return false;
    }
    m_nAffected += sqlite3_changes(m_db);
    sqlite3_finalize(st);
  }
  statements().Clear();
  return true;
}

CADOStatementCache& CADODataBase::statements() {
  if (!m_statements) m_statements = std::make_unique<CADOStatementCache>(m_db);
  return *m_statements;
}

qint64 CADODataBase::GetLastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

// IMMEDIATE: a deferred transaction takes the write lock only at its first
// write, and a reader that wants to become a writer beside another writer
// is refused at once (waiting could deadlock), whatever the busy timeout.
bool CADODataBase::BeginTransaction() {
  if (!Execute(QStringLiteral("BEGIN IMMEDIATE"))) return false;
  m_bOwnedTransaction = true;
  // The hook cannot read the schema: a table made or altered since it was
  // read is read again now.
  if (m_changes && m_changes->Refresh(m_settleWants)) statements().Clear();
  return true;
}
bool CADODataBase::CommitTransaction() {
  // What rests on the transaction's writes is worked out inside it.
  if (InTransaction() && !settlePending()) return false;
  return Execute(QStringLiteral("COMMIT")) && !InTransaction();
}
bool CADODataBase::RollbackTransaction() {
  clearChanges();
  return Execute(QStringLiteral("ROLLBACK"));
}
bool CADODataBase::InTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }
bool CADODataBase::InOwnedTransaction() const { return InTransaction() && m_bOwnedTransaction; }

CADOTransaction::CADOTransaction(CADODataBase& db) : m_db(db) {
  if (m_db.InTransaction() && m_db.m_bAbandonedTransaction) {
    // A guard before this one could not end its transaction: it reported
    // its work as not stored, and nobody can commit it any more.
    m_db.RollbackTransaction();
  }
  if (m_db.m_bReadSnapshot) {
    m_db.SetLastError(adomsg::kWriteInSnapshot.arg(shownFile(m_db.GetPath())));
    return;
  }
  if (m_db.InTransaction()) {
    if (m_db.InOwnedTransaction()) {
      m_bOpen = true;
    } else {
      m_db.SetLastError(adomsg::kUnownedTransaction.arg(shownFile(m_db.GetPath())));
    }
    return;
  }
  m_bOwn = m_bOpen = m_db.BeginTransaction();
}

CADOTransaction::~CADOTransaction() { Rollback(); }

bool CADOTransaction::Commit() {
  if (!m_bOpen) return false;
  // Joined: the owner's transaction must still be there for the owner to commit.
  if (!m_bOwn) return m_db.InOwnedTransaction();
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
  if (!m_db.InTransaction()) {
    // Ended already (a failed statement rolled it back).
    m_db.runAfterTransaction();
    return;
  }
  const QString error = m_db.GetLastError();
  const int code = m_db.GetLastErrorCode();
  m_db.RollbackTransaction();
  if (m_db.InTransaction()) {
    m_db.m_bOwnedTransaction = false;
    m_db.m_bAbandonedTransaction = true;
  }
  // Told again now that this connection holds no lock: a lock is then
  // named by the file another connection holds.
  m_db.SetLastError(error, code);
}

void CADODataBase::SetBusyTimeout(int milliseconds) {
  m_nBusyTimeout = std::max(0, milliseconds);
}

void CADODataBase::SetLastError(const QString& text, int code) const {
  m_nLastErrorCode = code;
  m_strLastError = IsRefusalCode(code) ? DescribeError(code, text, refusedFiles(code)) : text;
}

namespace {
// The technician's words of a refusal code, with a place for the file; null
// for a code that is no refusal (a statement's own fault).
const QString* refusalText(int code) {
  switch (code & 0xFF) {
    case SQLITE_FULL: return &adomsg::kFull;
    case SQLITE_IOERR: return &adomsg::kIoError;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return &adomsg::kLocked;
    case SQLITE_READONLY: return &adomsg::kReadOnly;
    case SQLITE_CORRUPT: return &adomsg::kCorrupt;
    case SQLITE_NOTADB: return &adomsg::kNotADatabase;
    case SQLITE_CANTOPEN: return &adomsg::kCannotOpen;
    case SQLITE_PERM: return &adomsg::kNoPermission;
    case SQLITE_NOLFS: return &adomsg::kNoFileLocks;
    case SQLITE_NOMEM: return &adomsg::kNoMemory;
    default: return nullptr;
  }
}
}  // namespace

bool CADODataBase::IsRefusalCode(int code) { return refusalText(code) != nullptr; }

QString CADODataBase::DescribeError(int code, const QString& sqliteText, const QString& path) {
  return DescribeError(code, sqliteText, path.isEmpty() ? QStringList() : QStringList{path});
}

QString CADODataBase::DescribeError(int code, const QString& sqliteText, const QStringList& paths) {
  QStringList names;
  for (const QString& p : paths) names << shownFile(p);
  const QString* text = refusalText(code);
  return text ? text->arg(names.join(QStringLiteral("、"))) : sqliteText;
}

QStringList CADODataBase::databaseFiles(bool readOnlyOnly) const {
  QStringList files;
  if (!m_db) return m_strPath.isEmpty() || readOnlyOnly ? files : QStringList{m_strPath};
  for (int i = 0;; ++i) {
    const char* name = sqlite3_db_name(m_db, i);
    if (!name) break;
    const char* file = sqlite3_db_filename(m_db, name);
    if (file && *file && (!readOnlyOnly || sqlite3_db_readonly(m_db, name) == 1)) files << QString::fromUtf8(file);
  }
  if (files.isEmpty() && !readOnlyOnly && !m_strPath.isEmpty()) files << m_strPath;
  return files;
}

// Which file of the connection a refusal concerns. With one file that is
// it. A lock is looked for among the files another connection holds, which
// can be told only once this connection holds none itself (out of its
// transaction); a read-only refusal among the files opened read-only.
QStringList CADODataBase::refusedFiles(int code) const {
  const QStringList files = databaseFiles();
  if (files.size() < 2) return files;
  QStringList refused;
  if (IsLockCode(code) && !InTransaction()) {
    for (const QString& f : files)
      if (IsLockedByOthers(f)) refused << f;
  } else if ((code & 0xFF) == SQLITE_READONLY) {
    refused = databaseFiles(true);
  } else {
    return {m_strPath};
  }
  return refused.isEmpty() ? files : refused;
}

QString CADODataBase::WriteRefusal() const {
  if (!m_db) return {};
  if (sqlite3_db_readonly(m_db, "main") == 1) return DescribeError(SQLITE_READONLY, {}, m_strPath);
  // A write first makes its journal beside the file.
  QTemporaryFile probe(QFileInfo(m_strPath).absolutePath() + QStringLiteral("/.peda-write-XXXXXX"));
  if (!probe.open()) return adomsg::kFolderReadOnly.arg(shownFile(m_strPath));
  return {};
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
  // Asked for every table a rule or a recordset names: kept until the schema changes.
  QHash<QString, QString>& known = const_cast<CADODataBase*>(this)->statements().Canonical();
  const QString key = table.toLower();
  if (const auto found = known.constFind(key); found != known.constEnd()) return *found;
  CADORecordset rs(const_cast<CADODataBase*>(this));
  if (!rs.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
               {table}))
    return {};
  const QString name = rs.IsEOF() ? QString() : rs.GetString(QStringLiteral("name"));
  if (!name.isEmpty()) known.insert(key, name);
  return name;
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
  QHash<QString, QStringList>& known = const_cast<CADODataBase*>(this)->statements().Fields();
  if (const auto found = known.constFind(canonical); found != known.constEnd()) return *found;
  CADORecordset rs(const_cast<CADODataBase*>(this));
  if (!rs.Open(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name <> ? COLLATE NOCASE"),
               {canonical, QLatin1String(kRowVersionColumn)}))
    return out;
  for (; !rs.IsEOF(); rs.MoveNext()) out << rs.GetString(QStringLiteral("name"));
  if (!out.isEmpty()) known.insert(canonical, out);
  return out;
}

bool CADODataBase::FieldExists(const QString& table, const QString& field) const {
  return GetFieldNames(table).contains(field, Qt::CaseInsensitive);
}

bool CADODataBase::Attach(const QString& path, const QString& alias) {
  if (!isPlainIdentifier(alias)) {
    SetLastError(QStringLiteral("invalid alias"));
    return false;
  }
  if (Execute(QStringLiteral("ATTACH DATABASE ? AS ") + alias, {path})) return true;
  // The file refused is the one being attached, which is not yet among the connection's files.
  if (IsRefusalCode(m_nLastErrorCode)) m_strLastError = DescribeError(m_nLastErrorCode, m_strLastError, path);
  return false;
}

bool CADODataBase::Detach(const QString& alias) {
  if (!isPlainIdentifier(alias)) return false;
  return Execute(QStringLiteral("DETACH DATABASE ") + alias);
}
