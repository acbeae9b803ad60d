#include "common/Schema.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace common {
namespace {

QString subdir(DbKind kind) { return kind == DbKind::Project ? QStringLiteral("peda") : QStringLiteral("pedc"); }

struct Db {
  sqlite3* h = nullptr;
  ~Db() {
    if (h) sqlite3_close(h);
  }
};

bool exec(sqlite3* db, const QByteArray& sql, QString* error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
  if (error) *error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db));
  sqlite3_free(msg);
  return false;
}

}  // namespace

QList<SchemaScript> schemaScripts(const QString& schemaDir, DbKind kind) {
  static const QRegularExpression re(QStringLiteral("^(\\d+)_.*\\.sql$"));
  QList<SchemaScript> out;
  QDir dir(schemaDir + QLatin1Char('/') + subdir(kind));
  for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
    auto m = re.match(fi.fileName());
    if (m.hasMatch()) out.append({m.captured(1).toInt(), fi.absoluteFilePath()});
  }
  std::stable_sort(out.begin(), out.end(), [](const SchemaScript& a, const SchemaScript& b) { return a.number < b.number; });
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

bool applySchema(const QString& dbPath, const QString& schemaDir, DbKind kind, QString* error) {
  Db db;
  QDir().mkpath(QFileInfo(dbPath).path());
  if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    if (error) *error = QStringLiteral("%1: %2").arg(dbPath, QString::fromUtf8(sqlite3_errmsg(db.h)));
    return false;
  }
  sqlite3_busy_timeout(db.h, 5000);
  int have = 0;
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.h, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      have = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  for (const SchemaScript& s : schemaScripts(schemaDir, kind)) {
    if (s.number <= have) continue;
    QFile f(s.path);
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("%1: %2").arg(s.path, f.errorString());
      return false;
    }
    QString err;
    const QByteArray body = f.readAll();
    const QByteArray sql = "BEGIN;\n" + body + "\n;PRAGMA user_version=" + QByteArray::number(s.number) + ";\nCOMMIT;";
    if (!exec(db.h, sql, &err)) {
      exec(db.h, "ROLLBACK", nullptr);
      if (error) *error = QStringLiteral("%1: %2").arg(QFileInfo(s.path).fileName(), err);
      return false;
    }
    have = s.number;
  }
  return true;
}

bool createMissingDatabases(const QString& home, QString* error) {
  const QString schemaDir = home + QStringLiteral("/schema");
  const struct {
    const char* file;
    DbKind kind;
  } dbs[] = {{"database/PEDA.db", DbKind::Project}, {"database/PEDC.db", DbKind::Config}};
  for (const auto& d : dbs) {
    const QString path = home + QLatin1Char('/') + QString::fromLatin1(d.file);
    if (QFileInfo::exists(path)) continue;
    if (!applySchema(path, schemaDir, d.kind, error)) {
      QFile::remove(path);
      return false;
    }
  }
  return true;
}

}  // namespace common
