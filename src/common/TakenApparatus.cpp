/*
 * Turns calibration points into stored texts and back, and copies apparatus values from the
 * configuration database into test records during an upgrade. Each upgrade step reads the
 * configuration into a hash keyed by apparatus number, closes that database, and then has
 * updateEach run one UPDATE per apparatus on the project database. A missing or unreadable
 * configuration leaves the hash empty, which is not an error; a failed UPDATE is. The steps
 * neither open nor roll back a transaction, so updates made before a failure are left to the
 * caller.
 */
#include "common/TakenApparatus.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace taken {

namespace {

// Called once for the pressures and once for the deformations of the same points. Values are
// rounded to five decimals, so 0.012 becomes "0.01200".
QString joinedValues(const std::vector<CalibrationPoint>& points, bool second) {
  QStringList parts;
  for (const CalibrationPoint& p : points) {
    // Both members are tested whichever one is written, so the two texts drop the same points and
    // stay paired by position.
    if (!std::isfinite(p.first) || !std::isfinite(p.second)) continue;
    parts << QString::number(second ? p.second : p.first, 'f', 5);
  }
  return parts.join(QLatin1Char(','));
}

// One bad entry rejects the whole list: "50,,100" fails at its empty part. After a failure *values
// may hold the entries read before it, so it must not be used.
bool parseList(const QString& text, std::vector<double>* values) {
  values->clear();
  if (text.trimmed().isEmpty()) return false;
  for (const QString& part : text.split(QLatin1Char(','))) {
    bool ok = false;
    const double v = part.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    values->push_back(v);
  }
  return true;
}

QString lastError(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

}  // namespace

CalibrationTexts FormatCalibration(const std::vector<CalibrationPoint>& points) {
  return {joinedValues(points, false), joinedValues(points, true)};
}

// A bad entry in either text gives no points at all, whereas a difference in length only drops the
// surplus: three pressures with two deformations give two points.
std::vector<CalibrationPoint> ParseCalibration(const QString& pressures, const QString& deformations) {
  std::vector<double> p, d;
  if (!parseList(pressures, &p) || !parseList(deformations, &d)) return {};
  std::vector<CalibrationPoint> out;
  for (size_t i = 0; i < p.size() && i < d.size(); ++i) out.push_back({p[i], d[i]});
  return out;
}

// ShiXian is listed twice because its header names two instruments, each with its own pair of
// texts. The names go straight into the UPDATE, so they must match the project tables.
const std::vector<CalibrationColumns>& CalibrationHeaders() {
  static const std::vector<CalibrationColumns> headers{
      {"GuJie", "GJ_YQBH", "GJ_YQJZYL", "GJ_YQJZBX"},
      {"ShiXian", "SX_WJSYQBH", "SX_WJSYQJZYL", "SX_WJSYQJZBX"},
      {"ShiXian", "SX_JSYQBH", "SX_JSYQJZYL", "SX_JSYQJZBX"},
      {"PengZhangTu", "PZ_YQBH", "PZ_YQJZYL", "PZ_YQJZBX"},
  };
  return headers;
}

namespace {

// The configuration database beside the project database `db` (the
// installation's database/PEDC.db), opened read-only on a connection of its
// own, since a database cannot be attached inside the upgrade's transaction;
// null when there is none or it cannot be opened.
sqlite3* openConfigBeside(sqlite3* db) {
  const char* file = sqlite3_db_filename(db, "main");
  // SQLite gives no file name for an in-memory or temporary database, which therefore has no
  // configuration beside it.
  if (!file || !*file) return nullptr;
  const QString configPath = QFileInfo(QString::fromUtf8(file)).dir().filePath(QStringLiteral("PEDC.db"));
  if (!QFileInfo::exists(configPath)) return nullptr;
  sqlite3* config = nullptr;
  if (sqlite3_open_v2(configPath.toUtf8().constData(), &config, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, so it has to be closed here
    // too; closing null does nothing.
    sqlite3_close(config);
    return nullptr;
  }
  return config;
}

// Trimming and upper-casing make " a12" and "A12" one hash key. The UPDATEs compare with trim and
// nocase to match, and a NULL number becomes an empty text.
QString textColumn(sqlite3_stmt* st, int i) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))).trimmed().toUpper();
}

void bindText(sqlite3_stmt* st, int i, const QString& text) {
  const QByteArray t = text.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because t is destroyed when this
  // function returns.
  sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

// Runs `sql` (values bound by `bind`) once per apparatus of `values`; false
// with the database's words in *error.
template <typename Values, typename Bind>
bool updateEach(sqlite3* db, const QString& sql, const Values& values, Bind bind, QString* error) {
  // The statement is prepared even when there are no values, so the table and its columns must
  // already exist in the project database at that point.
  sqlite3_stmt* up = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &up, nullptr) != SQLITE_OK) {
    if (error) *error = lastError(db);
    return false;
  }
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    // A reset keeps the old bindings, so bind has to set every parameter each time, or a value of
    // the previous apparatus would carry over.
    bind(up, it.key(), it.value());
    // An apparatus that no record names updates no rows and still ends in SQLITE_DONE.
    if (sqlite3_step(up) != SQLITE_DONE) {
      // The message is read before the statement is finalized, while it still describes the failed
      // step.
      if (error) *error = lastError(db);
      sqlite3_finalize(up);
      return false;
    }
    sqlite3_reset(up);
  }
  sqlite3_finalize(up);
  return true;
}

// Each apparatus's first row of `sql` (its number in the first column) in
// the configuration beside the project database, as `valueOf` reads it;
// none when there is no configuration or the table cannot be read.
template <class V, class F>
QHash<QString, V> firstOfEachBeside(sqlite3* db, const char* sql, F valueOf) {
  QHash<QString, V> out;
  sqlite3* config = openConfigBeside(db);
  if (!config) return out;
  sqlite3_stmt* st = nullptr;
  const bool readable = sqlite3_prepare_v2(config, sql, -1, &st, nullptr) == SQLITE_OK;
  // When preparing fails st stays null; the loop is skipped, and finalizing null does nothing.
  while (readable && sqlite3_step(st) == SQLITE_ROW) {
    const QString apparatus = textColumn(st, 0);
    // Later rows of the same apparatus are ignored, so the ORDER BY of the query decides which row
    // counts.
    if (!out.contains(apparatus)) out.insert(apparatus, valueOf(st));
  }
  sqlite3_finalize(st);
  sqlite3_close(config);
  return out;
}

}  // namespace

// Unlike the other two steps it needs all rows of an instrument, so it gathers them itself instead
// of using firstOfEachBeside.
bool TakeCalibrationsOnUpgrade(sqlite3* db, const QString&, QStringList*, QString* error) {
  sqlite3* config = openConfigBeside(db);
  if (!config) return true;
  QHash<QString, std::vector<CalibrationPoint>> calibrations;
  sqlite3_stmt* st = nullptr;
  bool readable = sqlite3_prepare_v2(config,
                                     "select GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL from GJYQ_JZBX where PZBZ = 0 "
                                     "order by GJYQ_YQBH, GJYQ_SJYL",
                                     -1, &st, nullptr) == SQLITE_OK;
  // The query sorts by pressure within an instrument, so appending row by row leaves its points in
  // ascending order.
  while (readable && sqlite3_step(st) == SQLITE_ROW)
    calibrations[textColumn(st, 0)].push_back({sqlite3_column_double(st, 1), sqlite3_column_double(st, 2)});
  sqlite3_finalize(st);
  sqlite3_close(config);
  // A configuration without the table (or unreadable) gives nothing to take.
  if (calibrations.isEmpty()) return true;

  for (const CalibrationColumns& h : CalibrationHeaders()) {
    // For the first header this gives: update GuJie set GJ_YQJZYL = ?, GJ_YQJZBX = ? where
    // trim(GJ_YQBH) = ? collate nocase.
    const QString sql = QStringLiteral("update %1 set %2 = ?, %3 = ? where trim(%4) = ? collate nocase")
                            .arg(QLatin1String(h.table), QLatin1String(h.pressures), QLatin1String(h.deformations),
                                 QLatin1String(h.instrument));
    const auto bind = [](sqlite3_stmt* up, const QString& instrument, const std::vector<CalibrationPoint>& points) {
      const CalibrationTexts t = FormatCalibration(points);
      bindText(up, 1, t.pressures);
      bindText(up, 2, t.deformations);
      bindText(up, 3, instrument);
    };
    if (!updateEach(db, sql, calibrations, bind, error)) return false;
  }
  return true;
}

// The first row counts even when its coefficient is zero: a box with 0 at its lowest pressure
// gives none, whatever its higher rows hold.
bool TakeShearCoefficientsOnUpgrade(sqlite3* db, const QString&, QStringList*, QString* error) {
  // The coefficient of each box as the forms take it: its row of the lowest pressure.
  const QHash<QString, ShearCoefficient> coefficients = firstOfEachBeside<ShearCoefficient>(
      db, "select ZJY_BH, ZJY_LDXS, ZJY_LDXSDW from ZJYQ_XS where PZBZ = 0 order by ZJY_BH, ZJY_YL, rowid",
      [](sqlite3_stmt* st) { return ShearCoefficient{sqlite3_column_double(st, 1), sqlite3_column_int(st, 2)}; });
  const auto bind = [](sqlite3_stmt* up, const QString& box, const ShearCoefficient& c) {
    // A box whose coefficient is none (or zero) gives the record none.
    if (c.value >= 1e-6) {
      sqlite3_bind_double(up, 1, c.value);
      sqlite3_bind_int(up, 2, c.unitFlag);
    } else {
      // Both columns are set to NULL together, so no unit flag remains without a coefficient.
      sqlite3_bind_null(up, 1);
      sqlite3_bind_null(up, 2);
    }
    bindText(up, 3, box);
  };
  return updateEach(db, QStringLiteral("update ZhiJianRec set ZJ_LDXS = ?, ZJ_LDXSDW = ? where trim(ZJ_YQBH) = ? collate nocase"),
                    coefficients, bind, error);
}

// The query drops areas that are not positive before the first row is chosen, so an apparatus with
// rows of 0 and then 0.8 gives 0.8.
bool TakeStandpipeAreasOnUpgrade(sqlite3* db, const QString&, QStringList*, QString* error) {
  const QHash<QString, double> areas = firstOfEachBeside<double>(
      db, "select BST_YQH, BST_CYGDMJ from BSTSTSYYQ where PZBZ = 0 and BST_CYGDMJ > 0 order by BST_YQH, rowid",
      [](sqlite3_stmt* st) { return sqlite3_column_double(st, 1); });
  const auto bind = [](sqlite3_stmt* up, const QString& apparatus, double area) {
    sqlite3_bind_double(up, 1, area);
    bindText(up, 2, apparatus);
  };
  return updateEach(db, QStringLiteral("update ShenTou set CYGDMJ = ? where trim(YQBH) = ? collate nocase"), areas, bind,
                    error);
}

}  // namespace taken
