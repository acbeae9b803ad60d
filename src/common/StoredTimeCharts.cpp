#include "common/StoredTimeCharts.h"

#include <sqlite3.h>

#include <QVariant>
#include <QVector>
#include <cmath>
#include <optional>

#include "common/TimeChartFrame.h"
#include "platform/text/Numbers.h"

namespace timecurve {

const QString kClearedConstructionsHeading = QStringLiteral(
    "升级数据库【%1】时，下列加荷级保存的固结系数作图(曲线和直线)无法换算到新的坐标，已清除，请重新作图"
    "(已保存的t90、t50和固结系数没有改变)：");

namespace {

const QString kClearedStep = QStringLiteral("%1试样【%2-%3】压力%4kPa：%5");
const QString kSquareRootChart = QStringLiteral("时间平方根法");
const QString kLogarithmChart = QStringLiteral("时间对数法");

// A prepared statement for the life of the object.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr); }
  ~Statement() { sqlite3_finalize(m_st); }
  bool ok() const { return m_st != nullptr; }
  void bind(const QVariantList& values) {
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
    for (int i = 0; i < values.size(); ++i) {
      const QVariant& v = values[i];
      if (v.isNull()) {
        sqlite3_bind_null(m_st, i + 1);
      } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(m_st, i + 1, v.toDouble());
      } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        sqlite3_bind_int64(m_st, i + 1, v.toLongLong());
      } else {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(m_st, i + 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
    }
  }
  int step() { return sqlite3_step(m_st); }
  QString text(int column) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, column));
    return t ? QString::fromUtf8(t) : QString();
  }
  QVariant value(int column) const {
    switch (sqlite3_column_type(m_st, column)) {
      case SQLITE_NULL: return {};
      case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_st, column)));
      case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_st, column));
      default: return text(column);
    }
  }
  double number(int column) const { return sqlite3_column_double(m_st, column); }
  int integer(int column) const { return sqlite3_column_int(m_st, column); }

 private:
  sqlite3_stmt* m_st = nullptr;
};

// The values of a stored list, as the curve pages store them ("%.5f" joined
// by ","); empty when an entry is no finite number.
std::optional<QVector<double>> storedValues(const QString& list) {
  QVector<double> out;
  const QString trimmed = list.trimmed();
  if (trimmed.isEmpty()) return out;
  for (const QString& part : trimmed.split(QLatin1Char(','))) {
    double v = 0.0;
    if (!text::parseNumber(part.trimmed(), &v) || !std::isfinite(v)) return std::nullopt;
    out.append(v);
  }
  return out;
}

QString storedList(const QVector<double>& values) {
  QStringList parts;
  for (double v : values) parts << text::formatFixed(v, 5);
  return parts.join(QLatin1Char(','));
}

// One load step's stored construction of one chart.
struct StoredStep {
  qint64 rowid = 0;
  QVariant project, borehole, specimen;
  double pressure = 0.0;
  QVariant curveY, linesY;  // ordinates of the curve and of the lines, as stored
};

}  // namespace

bool ReframeStoredConstructions(sqlite3* db, QStringList* notes, QString* error) {
  const auto failed = [&] {
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
  };
  const struct {
    Method method;
    const char* select;
    const char* update;
    const char* clear;
    const QString& name;
  } charts[] = {
      {Method::SquareRoot,
       "SELECT rowid, GCSY, ZKBH, SYBH, GJ_JYYL, GJ_T90QY, GJ_T90ZY FROM GuJieRec1 WHERE GJ_SFHT = 0 AND "
       "(trim(ifnull(GJ_T90QY, '')) <> '' OR trim(ifnull(GJ_T90ZY, '')) <> '') ORDER BY rowid",
       "UPDATE GuJieRec1 SET GJ_T90QY = ?, GJ_T90ZY = ? WHERE rowid = ?",
       "UPDATE GuJieRec1 SET GJ_T90QX = NULL, GJ_T90QY = NULL, GJ_T90ZX = NULL, GJ_T90ZY = NULL WHERE rowid = ?",
       kSquareRootChart},
      {Method::Logarithm,
       "SELECT rowid, GCSY, ZKBH, SYBH, GJ_JYYL, GJ_T50QY, GJ_T50ZY FROM GuJieRec1 WHERE GJ_SFHT = 0 AND "
       "(trim(ifnull(GJ_T50QY, '')) <> '' OR trim(ifnull(GJ_T50ZY, '')) <> '') ORDER BY rowid",
       "UPDATE GuJieRec1 SET GJ_T50QY = ?, GJ_T50ZY = ? WHERE rowid = ?",
       "UPDATE GuJieRec1 SET GJ_T50QX = NULL, GJ_T50QY = NULL, GJ_T50ZX = NULL, GJ_T50ZY = NULL WHERE rowid = ?",
       kLogarithmChart},
  };
  // The readings of a step as the coefficient form reads them for its charts.
  Statement readings(db,
                     "SELECT GJ_GJSJXH, GJ_JGSJ, GJ_TYBX FROM GuJieXSRec WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? AND "
                     "GJ_JGSJ <> '0' AND GJ_TYBX > 0 AND abs(GJ_GJYL - ?) < 0.0001 ORDER BY GJ_GJSJXH, GJ_TYBX");
  Statement project(db, "SELECT GCBH FROM GongCheng WHERE GCSY = ?");
  if (!readings.ok() || !project.ok()) return failed();
  for (const auto& chart : charts) {
    QVector<StoredStep> steps;
    {
      Statement rows(db, chart.select);
      if (!rows.ok()) return failed();
      int rc;
      while ((rc = rows.step()) == SQLITE_ROW)
        steps.append({static_cast<qint64>(rows.value(0).toLongLong()), rows.value(1), rows.value(2), rows.value(3),
                      rows.number(4), rows.value(5), rows.value(6)});
      if (rc != SQLITE_DONE) return failed();
    }
    Statement update(db, chart.update), clear(db, chart.clear);
    if (!update.ok() || !clear.ok()) return failed();
    for (const StoredStep& s : steps) {
      const std::optional<QVector<double>> curve = storedValues(s.curveY.toString()),
                                           lines = storedValues(s.linesY.toString());
      if (!curve || !lines) continue;
      QVector<Reading> step;
      readings.bind({s.project, s.borehole, s.specimen, s.pressure});
      int rc;
      while ((rc = readings.step()) == SQLITE_ROW)
        step.append({readings.integer(0), minutesOf(readings.text(1)), readings.number(2)});
      if (rc != SQLITE_DONE) return failed();
      const std::optional<ChartFrame> before = earlierChartFrame(chart.method, step);
      const std::optional<Chart> now = buildChart(chart.method, step);
      if (before && now) {
        QVector<double> curveNow = *curve, linesNow = *lines;
        for (double& y : curveNow) y = now->frame.y(before->deformation(y));
        for (double& y : linesNow) y = now->frame.y(before->deformation(y));
        // A list the step did not have stays as it was stored (empty or none).
        update.bind({curveNow.isEmpty() ? s.curveY : storedList(curveNow),
                     linesNow.isEmpty() ? s.linesY : storedList(linesNow), s.rowid});
        if (update.step() != SQLITE_DONE) return failed();
        continue;
      }
      clear.bind({s.rowid});
      if (clear.step() != SQLITE_DONE) return failed();
      if (!notes) continue;
      QString projectName = QStringLiteral("工程序号%1").arg(s.project.toString());
      project.bind({s.project});
      if (project.step() == SQLITE_ROW) projectName = QStringLiteral("工程【%1】").arg(project.text(0));
      *notes << kClearedStep.arg(projectName, s.borehole.toString(), s.specimen.toString(),
                                 text::formatFixed(s.pressure, 1), chart.name);
    }
  }
  return true;
}

}  // namespace timecurve
