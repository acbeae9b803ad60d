#include "common/TakenApparatus.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace taken {

namespace {

QString joinedValues(const std::vector<CalibrationPoint>& points, bool second) {
  QStringList parts;
  for (const CalibrationPoint& p : points) {
    if (!std::isfinite(p.first) || !std::isfinite(p.second)) continue;
    parts << QString::number(second ? p.second : p.first, 'f', 5);
  }
  return parts.join(QLatin1Char(','));
}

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

std::vector<CalibrationPoint> ParseCalibration(const QString& pressures, const QString& deformations) {
  std::vector<double> p, d;
  if (!parseList(pressures, &p) || !parseList(deformations, &d)) return {};
  std::vector<CalibrationPoint> out;
  for (size_t i = 0; i < p.size() && i < d.size(); ++i) out.push_back({p[i], d[i]});
  return out;
}

const std::vector<CalibrationColumns>& CalibrationHeaders() {
  static const std::vector<CalibrationColumns> headers{
      {"GuJie", "GJ_YQBH", "GJ_YQJZYL", "GJ_YQJZBX"},
      {"ShiXian", "SX_WJSYQBH", "SX_WJSYQJZYL", "SX_WJSYQJZBX"},
      {"ShiXian", "SX_JSYQBH", "SX_JSYQJZYL", "SX_JSYQJZBX"},
      {"PengZhangTu", "PZ_YQBH", "PZ_YQJZYL", "PZ_YQJZBX"},
  };
  return headers;
}

bool TakeCalibrationsOnUpgrade(sqlite3* db, const QString&, QStringList*, QString* error) {
  const char* file = sqlite3_db_filename(db, "main");
  if (!file || !*file) return true;
  const QString configPath = QFileInfo(QString::fromUtf8(file)).dir().filePath(QStringLiteral("PEDC.db"));
  if (!QFileInfo::exists(configPath)) return true;
  // The configuration is only read: a connection of its own, since a
  // database cannot be attached inside the upgrade's transaction.
  sqlite3* config = nullptr;
  QHash<QString, std::vector<CalibrationPoint>> calibrations;
  bool readable = sqlite3_open_v2(configPath.toUtf8().constData(), &config, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  if (readable)
    readable = sqlite3_prepare_v2(config,
                                  "select GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL from GJYQ_JZBX where PZBZ = 0 "
                                  "order by GJYQ_YQBH, GJYQ_SJYL",
                                  -1, &st, nullptr) == SQLITE_OK;
  while (readable && sqlite3_step(st) == SQLITE_ROW) {
    const QString instrument =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).trimmed().toUpper();
    calibrations[instrument].push_back({sqlite3_column_double(st, 1), sqlite3_column_double(st, 2)});
  }
  sqlite3_finalize(st);
  sqlite3_close(config);
  // A configuration without the table (or unreadable) gives nothing to take.
  if (calibrations.isEmpty()) return true;

  for (const CalibrationColumns& h : CalibrationHeaders()) {
    const QByteArray sql = QStringLiteral("update %1 set %2 = ?, %3 = ? where trim(%4) = ? collate nocase")
                               .arg(QLatin1String(h.table), QLatin1String(h.pressures),
                                    QLatin1String(h.deformations), QLatin1String(h.instrument))
                               .toUtf8();
    sqlite3_stmt* up = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &up, nullptr) != SQLITE_OK) {
      if (error) *error = lastError(db);
      return false;
    }
    for (auto it = calibrations.cbegin(); it != calibrations.cend(); ++it) {
      const CalibrationTexts t = FormatCalibration(it.value());
      const QByteArray p = t.pressures.toUtf8(), d = t.deformations.toUtf8(), n = it.key().toUtf8();
      sqlite3_bind_text(up, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(up, 2, d.constData(), int(d.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(up, 3, n.constData(), int(n.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(up) != SQLITE_DONE) {
        if (error) *error = lastError(db);
        sqlite3_finalize(up);
        return false;
      }
      sqlite3_reset(up);
    }
    sqlite3_finalize(up);
  }
  return true;
}

}  // namespace taken
