#include "common/Schema.h"

#include <sqlite3.h>

#include "common/StoredTimeCharts.h"
#include "common/TakenApparatus.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/FileFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <functional>

// Resources of a static library are registered by hand, outside any namespace.
static void initSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace common {
namespace {

namespace upgrademsg {
const QString kFailed = QStringLiteral("路径为【%1】旧版本数据库升级失败!");
const QString kNoCopy = QStringLiteral("路径为【%1】旧版本数据库升级前不能备份到【%2】,没有升级!");
const QString kNewer =
    QStringLiteral("路径为【%1】的数据库由较新版本的程序建立(结构版本%2,本程序为%3),本程序不能使用这个数据库!");
// An older program does not know the upgraded database's rules: some of its
// saves (a rename of a specimen with test rows) are refused, and the user
// would not know why.
const QString kOlderProgramsMustUpdate = QStringLiteral(
    "数据库【%1】已升级:共用这个数据库的其它计算机或其它安装中的旧版本程序(主程序和成果表格程序)"
    "必须先更新到本版本,才能写入这个数据库,否则它们的一些修改(例如给有试验数据的试样改名)会被数据库拒绝!");
}  // namespace upgrademsg

QString subdir(DbKind kind) { return kind == DbKind::Project ? QStringLiteral("peda") : QStringLiteral("pedc"); }

struct Db {
  sqlite3* h = nullptr;
  ~Db() {
    if (h) sqlite3_close(h);
  }
};

// The failure of the last call on `db`: a refusal of the file (a lock, a
// read-only file, a full disk ...) in the database layer's words, naming it.
QString failureOf(sqlite3* db, const char* msg = nullptr) {
  const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
  return CADODataBase::DescribeError(db ? sqlite3_errcode(db) : SQLITE_NOMEM,
                                     QString::fromUtf8(msg ? msg : db ? sqlite3_errmsg(db) : "out of memory"),
                                     QString::fromUtf8(file ? file : ""));
}

bool exec(sqlite3* db, const char* sql, QString* error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  if (error) *error = failureOf(db, msg);
  sqlite3_free(msg);
  return false;
}

int userVersion(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  int v = 0;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return v;
}

bool hasTable(sqlite3* db, const char* name) {
  sqlite3_stmt* st = nullptr;
  bool found = false;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    found = sqlite3_step(st) == SQLITE_ROW;
  }
  sqlite3_finalize(st);
  return found;
}

// Names of the scripts the database has taken. A database made before scripts
// were recorded by name took every script up to its user_version.
QSet<QString> appliedScripts(sqlite3* db, const QList<SchemaScript>& scripts) {
  QSet<QString> done;
  if (!hasTable(db, "SchemaScripts")) {
    const int have = userVersion(db);
    for (const SchemaScript& s : scripts)
      if (s.number <= have) done.insert(s.name);
    return done;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT NAME FROM SchemaScripts", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      done.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
  sqlite3_finalize(st);
  return done;
}

bool record(sqlite3* db, const QString& name, QString* error) {
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO SchemaScripts (NAME, APPLIED) VALUES (?1, datetime('now'))", -1, &st,
                               nullptr) == SQLITE_OK;
  if (ok) {
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  if (!ok && error) *error = failureOf(db);
  sqlite3_finalize(st);
  return ok;
}

// Scripts whose work needs the programs' own arithmetic, not SQL alone: the
// step runs after the script's statements, in its transaction, so the two
// are taken once and together. What it tells the user names the database
// file `shownPath`. A step that mends what another script's earlier step did
// runs only on a database that had taken that script before this upgrade
// began: where both are taken now, the earlier one was done as it is today
// and left nothing to mend.
struct CodeStep {
  DbKind kind;
  const char* script;
  bool (*run)(sqlite3* db, const QString& shownPath, QStringList* notes, QString* error);
  const char* mendsScript;
};
const CodeStep kCodeSteps[] = {
    {DbKind::Project, "421_time_settlement_constructions_reframed.sql", &timecurve::ReframeStoredConstructions,
     nullptr},
    {DbKind::Project, "422_time_settlement_constructions_moved_back.sql", &timecurve::RepairReframedConstructions,
     "421_time_settlement_constructions_reframed.sql"},
    {DbKind::Project, "456_apparatus_values_taken_with_the_test.sql", &taken::TakeCalibrationsOnUpgrade, nullptr},
    {DbKind::Project, "472_shear_coefficient_taken_with_the_record.sql", &taken::TakeShearCoefficientsOnUpgrade, nullptr},
    {DbKind::Project, "473_standpipe_area_taken_with_the_test.sql", &taken::TakeStandpipeAreasOnUpgrade, nullptr},
};

const CodeStep* codeStepOf(DbKind kind, const QString& script) {
  for (const CodeStep& step : kCodeSteps)
    if (step.kind == kind && script.compare(QLatin1String(step.script), Qt::CaseInsensitive) == 0) return &step;
  return nullptr;
}

bool containsScript(const QSet<QString>& names, const char* script) {
  for (const QString& name : names)
    if (name.compare(QLatin1String(script), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Brings an open database up to date. The record table is made (and, for a
// database of the numbered days, filled) in the first script's transaction.
// What the scripts' code steps tell goes to *notes, naming `shownPath`.
bool applyTo(sqlite3* db, const QList<SchemaScript>& scripts, DbKind kind, const QString& shownPath, QString* error,
             QStringList* notes) {
  sqlite3_busy_timeout(db, 5000);
  const bool recorded = hasTable(db, "SchemaScripts");
  QSet<QString> done = appliedScripts(db, scripts);
  const QSet<QString> takenBefore = done;
  int version = userVersion(db);
  bool tableMade = recorded;
  for (const SchemaScript& s : scripts) {
    if (done.contains(s.name)) continue;
    QFile f(s.path);
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("%1: %2").arg(s.name, f.errorString());
      return false;
    }
    const QByteArray body = f.readAll();
    QString err;
    bool ok = exec(db, "BEGIN", &err);
    if (ok && !tableMade) {
      ok = exec(db, "CREATE TABLE IF NOT EXISTS SchemaScripts (NAME TEXT PRIMARY KEY COLLATE NOCASE, APPLIED TEXT)", &err);
      for (const QString& name : std::as_const(done))
        if (ok) ok = record(db, name, &err);
    }
    if (ok) ok = exec(db, body.constData(), &err);
    QStringList told;
    if (const CodeStep* step = codeStepOf(kind, s.name);
        ok && step && (!step->mendsScript || containsScript(takenBefore, step->mendsScript)))
      ok = step->run(db, shownPath, &told, &err);
    if (ok) ok = record(db, s.name, &err);
    const int newVersion = std::max(version, s.number);
    if (ok) ok = exec(db, QByteArray("PRAGMA user_version=" + QByteArray::number(newVersion)).constData(), &err);
    if (ok) ok = exec(db, "COMMIT", &err);
    if (!ok) {
      if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK", nullptr);
      if (error) *error = QStringLiteral("%1: %2").arg(s.name, err);
      return false;
    }
    tableMade = true;
    version = newVersion;
    done.insert(s.name);
    if (notes) *notes << told;
  }
  return true;
}

}  // namespace

QString builtInSchemaDir() {
  static const bool registered = (initSchemaResource(), true);
  Q_UNUSED(registered);
  return QStringLiteral(":/schema");
}

QList<SchemaScript> schemaScripts(const QString& schemaDir, DbKind kind) {
  static const QRegularExpression re(QStringLiteral("^(\\d+)_.*\\.sql$"));
  QList<SchemaScript> out;
  QDir dir(schemaDir + QLatin1Char('/') + subdir(kind));
  for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
    auto m = re.match(fi.fileName());
    if (m.hasMatch()) out.append({m.captured(1).toInt(), fi.fileName(), fi.absoluteFilePath()});
  }
  std::stable_sort(out.begin(), out.end(), [](const SchemaScript& a, const SchemaScript& b) {
    return a.number != b.number ? a.number < b.number : a.name < b.name;
  });
  return out;
}

int currentSchemaVersion(const QString& schemaDir, DbKind kind) {
  const auto scripts = schemaScripts(schemaDir, kind);
  return scripts.isEmpty() ? 0 : scripts.back().number;
}

int databaseSchemaVersion(const QString& dbPath) {
  if (!QFileInfo::exists(dbPath)) return -1;
  Db db;
  if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db.h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
  sqlite3_stmt* st = nullptr;
  int v = -1;
  if (sqlite3_prepare_v2(db.h, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return v;
}

QStringList pendingSchemaScripts(const QString& dbPath, const QString& schemaDir, DbKind kind) {
  const auto scripts = schemaScripts(schemaDir, kind);
  QStringList out;
  if (!QFileInfo::exists(dbPath)) {
    for (const SchemaScript& s : scripts) out << s.name;
    return out;
  }
  Db db;
  if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db.h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
  sqlite3_busy_timeout(db.h, 5000);
  // A database that cannot be read now (another program's write lock past
  // the wait) is not taken for one that has no scripts: nothing is known to
  // be pending, and the connection that follows names the cause.
  if (!exec(db.h, "SELECT count(*) FROM sqlite_master", nullptr)) return out;
  const QSet<QString> done = appliedScripts(db.h, scripts);
  for (const SchemaScript& s : scripts)
    if (!done.contains(s.name)) out << s.name;
  return out;
}

namespace {
bool applySchemaNoting(const QString& dbPath, const QString& schemaDir, DbKind kind, QString* error,
                       QStringList* notes) {
  const auto scripts = schemaScripts(schemaDir, kind);
  const bool fresh = !QFileInfo::exists(dbPath);
  if (fresh && scripts.isEmpty()) {
    if (error) *error = QStringLiteral("%1: 没有建库脚本 (%2)").arg(QDir::toNativeSeparators(dbPath), schemaDir);
    return false;
  }
  const QString dir = QFileInfo(dbPath).absolutePath();
  if (!QDir().mkpath(dir)) {
    if (error) *error = QStringLiteral("%1: 无法创建文件夹 %2").arg(QDir::toNativeSeparators(dbPath), QDir::toNativeSeparators(dir));
    return false;
  }
  // A new database is built under a side name and takes its place whole.
  const QString target = fresh ? dbPath + QStringLiteral(".part") : dbPath;
  if (fresh) QFile::remove(target);
  bool ok;
  {
    Db db;
    const int flags = SQLITE_OPEN_READWRITE | (fresh ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(target.toUtf8().constData(), &db.h, flags, nullptr) != SQLITE_OK) {
      if (error) *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(dbPath), failureOf(db.h));
      ok = false;
    } else {
      ok = applyTo(db.h, scripts, kind, QDir::toNativeSeparators(dbPath), error, notes);
      if (!ok && error) *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(dbPath), *error);
    }
  }
  if (!fresh) return ok;
  if (ok && !QFile::rename(target, dbPath)) {
    if (error) *error = QStringLiteral("%1: 无法写入 (%2)").arg(QDir::toNativeSeparators(dbPath), QFile(dbPath).errorString());
    ok = false;
  }
  // The new file's name lasts only once its folder is on the disk.
  if (ok && !filefailure::SyncFolderOf(dbPath)) {
    if (error) *error = filefailure::Describe(dbPath, errno);
    ok = false;
  }
  if (!ok) QFile::remove(target);
  return ok;
}
}  // namespace

bool applySchema(const QString& dbPath, const QString& schemaDir, DbKind kind, QString* error) {
  return applySchemaNoting(dbPath, schemaDir, kind, error, nullptr);
}

namespace {
// The dated copy's name beside the file: only the file's own ".db" goes
// (a folder named "x.db" stays as it is).
QString datedCopyName(const QString& dbPath, const QDateTime& now) {
  QString base = dbPath;
  if (base.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) base.chop(3);
  return QStringLiteral("%1备份于%2.db").arg(base, now.toString(QStringLiteral("yyyy年MM月dd日HH时mm分ss秒")));
}

// What a test runs after each slice of the dated copy (none in the programs).
std::function<void()>& datedCopySliceHook() {
  static std::function<void()> hook;
  return hook;
}

// Pages the dated copy takes per slice.
constexpr int kCopyPagesPerSlice = 256;

// The partial file a dated copy is written to: no name of a backup until it is whole.
QString partialCopyName(const QString& copy) { return copy + QStringLiteral(".part"); }

void removeWithJournal(const QString& file) {
  QFile::remove(file);
  QFile::remove(file + QStringLiteral("-journal"));
}

// Copies the open database `source` page by page into a new file `copy`,
// synced with its folder. The copy is made through SQLite, not as a file
// copy: closing another descriptor of the database file would give up the
// lock the upgrade holds on it. It is written under a partial name and
// renamed to `copy` only once whole, so a run killed meanwhile leaves no
// file that passes for a backup.
bool copyDatabase(sqlite3* source, const QString& copy, QString* error) {
  const QString partial = partialCopyName(copy);
  removeWithJournal(partial);
  int rc = SQLITE_OK;
  {
    Db dst;
    rc = sqlite3_open_v2(partial.toUtf8().constData(), &dst.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_backup* backup = sqlite3_backup_init(dst.h, "main", source, "main");
      if (!backup) {
        rc = sqlite3_errcode(dst.h);
      } else {
        do {
          rc = sqlite3_backup_step(backup, kCopyPagesPerSlice);
          if (rc == SQLITE_OK && datedCopySliceHook()) datedCopySliceHook()();
        } while (rc == SQLITE_OK);
        sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE) rc = sqlite3_errcode(dst.h);
      }
    }
    // Named as the copy the user is told of.
    if (rc != SQLITE_OK && error)
      *error = CADODataBase::DescribeError(dst.h ? sqlite3_errcode(dst.h) : SQLITE_NOMEM,
                                           QString::fromUtf8(dst.h ? sqlite3_errmsg(dst.h) : "out of memory"), copy);
  }
  if (rc == SQLITE_OK && !filefailure::PutInPlace(partial, copy)) {
    if (error) *error = filefailure::Describe(copy, errno);
    rc = SQLITE_IOERR;
  }
  if (rc != SQLITE_OK) removeWithJournal(partial);
  return rc == SQLITE_OK;
}

// Removes what dated copies of `dbPath` killed before they were whole left
// beside it. Called while the upgrade holds the database's write lock, so
// no other program's copy is under way.
void removeKilledCopies(const QString& dbPath) {
  const QFileInfo db(dbPath);
  QString base = db.fileName();
  if (base.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) base.chop(3);
  QDir folder = db.absoluteDir();
  const QString partial = partialCopyName(base + QStringLiteral("备份于*.db"));
  for (const QString& name :
       folder.entryList({partial, partial + QStringLiteral("-journal")}, QDir::Files | QDir::Hidden))
    folder.remove(name);
}
}  // namespace

namespace {
// The rows kept apart in a project database (GCSY below 0) of every table
// keyed by project and specimen, counted by table, project and specimen:
// "table\x1Fproject\x1Fborehole\x1Fspecimen" -> rows.
QMap<QString, int> keptApartRows(CADODataBase& db) {
  QMap<QString, int> out;
  QStringList tables;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND "
                                "(SELECT count(*) FROM pragma_table_info(m.name) c "
                                "WHERE c.name IN ('GCSY', 'ZKBH', 'SYBH') COLLATE NOCASE) = 3 ORDER BY m.name")))
      return out;
    for (; !rs.IsEOF(); rs.MoveNext()) tables << rs.GetFieldValue(0).toString();
  }
  for (const QString& table : tables) {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("SELECT -GCSY, ZKBH, SYBH, count(*) FROM %1 WHERE GCSY < 0 GROUP BY GCSY, ZKBH, SYBH")
                     .arg(sqlIdentifier(table))))
      continue;
    for (; !rs.IsEOF(); rs.MoveNext())
      out.insert(QStringList{table, rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString(),
                             rs.GetFieldValue(2).toString()}
                     .join(QChar(0x1F)),
                 rs.GetFieldValue(3).toInt());
  }
  return out;
}

// The captions of the tables (configuration set 0 of the field dictionary)
// in the configuration database, by lower-case name; while it is not made
// yet, those of a configuration database made aside from `schemaDir`.
QHash<QString, QString> tableCaptions(const QString& config, const QString& schemaDir) {
  QHash<QString, QString> captions;
  CADODataBase db;
  QTemporaryDir aside;
  QString path = config;
  if (!QFileInfo(path).isFile()) {
    path = aside.filePath(QStringLiteral("PEDC.db"));
    if (!aside.isValid() || !applySchema(path, schemaDir, DbKind::Config, nullptr)) return captions;
  }
  if (!db.OpenReadOnly(path)) return captions;
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("SELECT NAME, CAPTION FROM DATATABLE WHERE PZBZ = 0 AND CAPTION <> ''")))
    return captions;
  for (; !rs.IsEOF(); rs.MoveNext())
    captions.insert(rs.GetFieldValue(0).toString().toLower(), rs.GetFieldValue(1).toString().simplified());
  return captions;
}

// The lines naming the rows an upgrade kept apart: those counted after it
// beyond what was kept apart before, each table by its caption and each
// project by its number (one whose row is gone has none to name).
QStringList keptApartLines(CADODataBase& db, const QMap<QString, int>& before, const QString& shownPath,
                           const QString& configDbPath, const QString& schemaDir) {
  const QMap<QString, int> after = keptApartRows(db);
  QHash<QString, QString> captions;
  QStringList lines;
  for (auto it = after.cbegin(); it != after.cend(); ++it) {
    const int moved = it.value() - before.value(it.key());
    if (moved <= 0) continue;
    const QStringList k = it.key().split(QChar(0x1F));
    QString project = QStringLiteral("已删除工程的");
    CADORecordset rs(&db);
    const bool projectExists =
        rs.Open(QStringLiteral("SELECT GCBH FROM GongCheng WHERE GCSY = ?"), {k[1].toLongLong()}) && !rs.IsEOF();
    if (projectExists) project = QStringLiteral("工程【%1】").arg(rs.GetFieldValue(0).toString());
    // A specimen row kept apart while its project stands is a second row of
    // a key the project already holds.
    const QString what = k[0].compare(QLatin1String("ShiYang"), Qt::CaseInsensitive) != 0
                             ? QStringLiteral("土样表中没有该试样的试验数据")
                         : projectExists ? QStringLiteral("与先录入的试样编号重复的试样(试验数据仍属先录入的试样)")
                                         : QStringLiteral("工程已不存在的试样");
    if (captions.isEmpty()) captions = tableCaptions(configDbPath, schemaDir);
    const QString table = captions.value(k[0].toLower(), k[0]);
    lines << QStringLiteral("%1试样【%2-%3】：%4，表【%5】中%6行").arg(project, k[2], k[3], what, table).arg(moved);
  }
  if (!lines.isEmpty())
    lines.prepend(
        QStringLiteral(
            "升级数据库【%1】时，下列数据已另存(工程号记为负数)，没有删除，以后新建的同编号试样不会继承它们：")
            .arg(shownPath));
  return lines;
}
}  // namespace

bool upgradeExistingDatabase(const QString& dbPath, const QString& schemaDir, DbKind kind, const QDateTime& now,
                             QString* message, QStringList* notes, const QString& configDbPath) {
  const QString shown = QDir::toNativeSeparators(dbPath);
  const auto refuse = [&](const QString& text) {
    if (message) *message = text;
    return false;
  };
  if (!QFileInfo(dbPath).isFile()) return true;
  const int have = databaseSchemaVersion(dbPath), ours = currentSchemaVersion(schemaDir, kind);
  if (have > ours) return refuse(upgrademsg::kNewer.arg(shown).arg(have).arg(ours));
  if (pendingSchemaScripts(dbPath, schemaDir, kind).isEmpty()) return true;

  const QString failed = upgrademsg::kFailed.arg(shown) + QLatin1Char('\n');
  QMap<QString, int> apartBefore;
  {
    CADODataBase db;
    if (!db.Open(dbPath)) return refuse(failed + db.GetLastError());
    if (const QString refusal = db.WriteRefusal(); !refusal.isEmpty()) return refuse(failed + refusal);
    // No other program writes while the copy is made: it is the file as the
    // scripts find it.
    if (!db.BeginTransaction()) return refuse(failed + db.GetLastError());
    removeKilledCopies(dbPath);
    const QString copy = datedCopyName(dbPath, now);
    QString why;
    // Read through a second connection: a connection that holds the write
    // lock cannot be the source of a copy. Within the program the two share
    // the file's locks.
    Db reader;
    const auto copied = [&] {
      if (sqlite3_open_v2(dbPath.toUtf8().constData(), &reader.h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = failureOf(reader.h);
        return false;
      }
      return copyDatabase(reader.h, copy, &why);
    };
    if (!QFileInfo(copy).isFile() && !copied()) {
      db.RollbackTransaction();
      const QString text = upgrademsg::kNoCopy.arg(shown, QDir::toNativeSeparators(copy));
      return refuse(why.isEmpty() ? text : text + QLatin1Char('\n') + why);
    }
    if (notes && kind == DbKind::Project) apartBefore = keptApartRows(db);
    db.RollbackTransaction();
  }
  QString error;
  QStringList told;
  if (!applySchemaNoting(dbPath, schemaDir, kind, &error, &told)) return refuse(failed + error);
  if (notes && kind == DbKind::Project) {
    CADODataBase db;
    const QString config =
        configDbPath.isEmpty() ? QFileInfo(dbPath).dir().filePath(QStringLiteral("PEDC.db")) : configDbPath;
    if (db.Open(dbPath)) *notes << keptApartLines(db, apartBefore, shown, config, schemaDir);
  }
  if (notes) *notes << told;
  // Only the project database holds rules an older program's save can run into.
  if (notes && kind == DbKind::Project) *notes << upgrademsg::kOlderProgramsMustUpdate.arg(shown);
  return true;
}

void setDatedCopySliceHookForTests(std::function<void()> hook) { datedCopySliceHook() = std::move(hook); }

bool createMissingDatabases(const QString& home, QString* error, const QString& schemaDir) {
  const struct {
    const char* file;
    DbKind kind;
  } dbs[] = {{"database/PEDA.db", DbKind::Project}, {"database/PEDC.db", DbKind::Config}};
  for (const auto& d : dbs) {
    const QString path = home + QLatin1Char('/') + QString::fromLatin1(d.file);
    if (QFileInfo::exists(path)) continue;
    if (!applySchema(path, schemaDir, d.kind, error)) return false;
  }
  return true;
}

}  // namespace common
