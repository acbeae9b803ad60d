#include "common/StoredTimeCharts.h"

#include <sqlite3.h>

#include <QVariant>
#include <QVector>
#include <cmath>
#include <functional>
#include <optional>

#include "common/TimeChartFrame.h"
#include "platform/text/Numbers.h"

namespace timecurve {

const QString kUndecidedConstructionsHeading = QStringLiteral(
    "升级数据库【%1】时，下列加荷级保存的固结系数作图(曲线和直线)不能判定是按新坐标还是按旧坐标画的，"
    "保持原样，没有换算，请在沉降速率中核对，必要时重新作图(已保存的t90、t50、理论零点和固结系数没有改变)：");
const QString kMovedBackConstructionsHeading = QStringLiteral(
    "升级数据库【%1】时，下列加荷级保存的固结系数作图原本就是按新坐标画的，以前的一次升级误按旧坐标换算过，"
    "现已恢复到原来画的位置(已保存的t90、t50、理论零点和固结系数没有改变)：");
const QString kUncheckedConstructionsHeading = QStringLiteral(
    "升级数据库【%1】时，下列加荷级保存的固结系数作图在以前的一次升级中换算过坐标，现在不能判定换算是否正确，"
    "保持现状，请在沉降速率中核对，必要时重新作图(已保存的t90、t50、理论零点和固结系数没有改变)：");

namespace {

const QString kStepLine = QStringLiteral("%1试样【%2-%3】压力%4kPa：%5");
const QString kStepLineWhy = QStringLiteral("%1试样【%2-%3】压力%4kPa：%5，%6");
const QString kSquareRootChart = QStringLiteral("时间平方根法");
const QString kLogarithmChart = QStringLiteral("时间对数法");
const QString kNoZeroReading = QStringLiteral("没有保存理论零点，或作图中没有定出理论零点的直线");
const QString kFitsNeither = QStringLiteral("按新坐标读出的理论零点为%1，按旧坐标为%2，与保存的%3mm都不符");
const QString kFitsBoth = QStringLiteral("按新坐标和按旧坐标读出的理论零点都与保存的%1mm相符");
const QString kNoFrames = QStringLiteral("该级现在的读数定不出坐标(有效读数少于两个或变形相差太小)");
const QString kNoCurrentFrame =
    QStringLiteral("是按旧坐标画的，但该级现在的读数定不出新坐标(有效读数少于两个或变形相差太小)");
const QString kFitsNeitherNow =
    QStringLiteral("按新坐标读出的理论零点为%1，撤销以前那次换算后为%2，与保存的%3mm都不符");
const QString kNoFrameValue = QStringLiteral("(定不出坐标)");

// A stored zero reading has two decimals; the ordinates it was read off are
// stored with five, as single-precision values before that. A frame gives a
// reading back when it reads the stored line within that rounding.
constexpr double kZeroReadingTolerance = 0.005 + 2e-5;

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

// One load step's stored construction of one chart, with what the step's
// frames are worked out from.
struct StoredStep {
  qint64 rowid = 0;
  QVariant project, borehole, specimen;
  double pressure = 0.0;
  QVariant curveY, linesX, linesY;        // as stored
  std::optional<double> storedZero;       // the zero reading stored beside it
  QVector<double> curve, lines, xs;       // the ordinates and the lines' abscissas as numbers
  std::optional<ChartFrame> now, before;  // the step's current and earlier frame
};

// The ordinate of the zero reading on a stored construction, as the form
// reads it off the lines it restores: the t90 line's ordinate at √t = 0 (a
// construction of six points, the line the first two), or the zero line's
// start (a logarithmic construction of eight points, the line the fifth and
// sixth). Empty for any other construction.
std::optional<double> zeroOrdinate(Method method, const QVector<double>& xs, const QVector<double>& ys) {
  if (xs.size() != ys.size()) return std::nullopt;
  if (method == Method::Logarithm) {
    if (ys.size() != 8) return std::nullopt;
    return ys[4];
  }
  if (ys.size() != 6) return std::nullopt;
  const double dx = xs[1] - xs[0], dy = ys[1] - ys[0];
  // A line the form cannot construct on reads no zero either.
  if (std::fabs(dx) < 1e-12 || std::fabs(dy) < 1e-12) return std::nullopt;
  const double y0 = ys[0] - dy / dx * xs[0];
  return std::isfinite(y0) ? std::optional<double>(y0) : std::nullopt;
}

bool givesBack(const std::optional<ChartFrame>& frame, double ordinate, double stored) {
  return frame && std::fabs(frame->deformation(ordinate) - stored) <= kZeroReadingTolerance;
}

QString readingText(const std::optional<ChartFrame>& frame, double ordinate) {
  return frame ? text::formatFixed(frame->deformation(ordinate), 3) + QStringLiteral("mm") : kNoFrameValue;
}

const struct StoredChart {
  Method method;
  const char* select;
  const char* update;
  const QString& name;
} kCharts[] = {
    {Method::SquareRoot,
     "SELECT rowid, GCSY, ZKBH, SYBH, GJ_JYYL, GJ_T90QY, GJ_T90ZX, GJ_T90ZY, GJ_T90DS FROM GuJieRec1 WHERE GJ_SFHT = 0 "
     "AND (trim(ifnull(GJ_T90QY, '')) <> '' OR trim(ifnull(GJ_T90ZY, '')) <> '') ORDER BY rowid",
     "UPDATE GuJieRec1 SET GJ_T90QY = ?, GJ_T90ZY = ? WHERE rowid = ?", kSquareRootChart},
    {Method::Logarithm,
     "SELECT rowid, GCSY, ZKBH, SYBH, GJ_JYYL, GJ_T50QY, GJ_T50ZX, GJ_T50ZY, GJ_T50DS FROM GuJieRec1 WHERE GJ_SFHT = 0 "
     "AND (trim(ifnull(GJ_T50QY, '')) <> '' OR trim(ifnull(GJ_T50ZY, '')) <> '') ORDER BY rowid",
     "UPDATE GuJieRec1 SET GJ_T50QY = ?, GJ_T50ZY = ? WHERE rowid = ?", kLogarithmChart},
};

// What a pass does with one step: leave it silently, move each ordinate with
// `move`, or leave it and name it (with `why` when there is a reason to give).
struct Decision {
  enum Kind { Leave, Move, Name } kind = Leave;
  std::function<double(double)> move;
  QString why;
};

// Walks every stored construction of both charts, works out the step's
// frames from its readings as the coefficient form reads them, and carries
// out what `decide` says. Moved steps are named under `movedHeading` when
// one is given, named steps under `namedHeading`.
bool walkConstructions(sqlite3* db, const QString& shownPath,
                       const std::function<Decision(const StoredStep&, Method)>& decide, const QString& movedHeading,
                       const QString& namedHeading, QStringList* notes, QString* error) {
  const auto failed = [&] {
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
  };
  Statement readings(db,
                     "SELECT GJ_GJSJXH, GJ_JGSJ, GJ_TYBX FROM GuJieXSRec WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? AND "
                     "GJ_JGSJ <> '0' AND GJ_TYBX > 0 AND abs(GJ_GJYL - ?) < 0.0001 ORDER BY GJ_GJSJXH, GJ_TYBX");
  Statement project(db, "SELECT GCBH FROM GongCheng WHERE GCSY = ?");
  if (!readings.ok() || !project.ok()) return failed();
  const auto stepName = [&](const StoredStep& s) {
    QString projectName = QStringLiteral("工程序号%1").arg(s.project.toString());
    project.bind({s.project});
    if (project.step() == SQLITE_ROW) projectName = QStringLiteral("工程【%1】").arg(project.text(0));
    return std::make_tuple(projectName, s.borehole.toString(), s.specimen.toString(), text::formatFixed(s.pressure, 1));
  };
  QStringList moved, named;
  for (const StoredChart& chart : kCharts) {
    QVector<StoredStep> steps;
    {
      Statement rows(db, chart.select);
      if (!rows.ok()) return failed();
      int rc;
      while ((rc = rows.step()) == SQLITE_ROW) {
        StoredStep s;
        s.rowid = rows.value(0).toLongLong();
        s.project = rows.value(1);
        s.borehole = rows.value(2);
        s.specimen = rows.value(3);
        s.pressure = rows.number(4);
        s.curveY = rows.value(5);
        s.linesX = rows.value(6);
        s.linesY = rows.value(7);
        double zero = 0.0;
        if (text::numberFromValue(rows.value(8), &zero) && std::isfinite(zero)) s.storedZero = zero;
        steps.append(s);
      }
      if (rc != SQLITE_DONE) return failed();
    }
    Statement update(db, chart.update);
    if (!update.ok()) return failed();
    for (StoredStep& s : steps) {
      const std::optional<QVector<double>> curve = storedValues(s.curveY.toString()),
                                           lines = storedValues(s.linesY.toString()),
                                           xs = storedValues(s.linesX.toString());
      // A list that is no list of numbers is not drawn by the form either.
      if (!curve || !lines) continue;
      s.curve = *curve;
      s.lines = *lines;
      s.xs = xs.value_or(QVector<double>());
      QVector<Reading> step;
      readings.bind({s.project, s.borehole, s.specimen, s.pressure});
      int rc;
      while ((rc = readings.step()) == SQLITE_ROW)
        step.append({readings.integer(0), minutesOf(readings.text(1)), readings.number(2)});
      if (rc != SQLITE_DONE) return failed();
      s.before = earlierChartFrame(chart.method, step);
      if (const std::optional<Chart> c = buildChart(chart.method, step)) s.now = c->frame;

      const Decision d = decide(s, chart.method);
      if (d.kind == Decision::Leave) continue;
      const auto [projectName, borehole, specimen, pressure] = stepName(s);
      if (d.kind == Decision::Name) {
        named << (d.why.isEmpty() ? kStepLine.arg(projectName, borehole, specimen, pressure, chart.name)
                                  : kStepLineWhy.arg(projectName, borehole, specimen, pressure, chart.name, d.why));
        continue;
      }
      QVector<double> curveMoved = s.curve, linesMoved = s.lines;
      for (double& y : curveMoved) y = d.move(y);
      for (double& y : linesMoved) y = d.move(y);
      // A list the step did not have stays as it was stored (empty or none).
      update.bind({curveMoved.isEmpty() ? s.curveY : storedList(curveMoved),
                   linesMoved.isEmpty() ? s.linesY : storedList(linesMoved), s.rowid});
      if (update.step() != SQLITE_DONE) return failed();
      if (!movedHeading.isEmpty()) moved << kStepLine.arg(projectName, borehole, specimen, pressure, chart.name);
    }
  }
  if (notes && !moved.isEmpty()) *notes << movedHeading.arg(shownPath) << moved;
  if (notes && !named.isEmpty()) *notes << namedHeading.arg(shownPath) << named;
  return true;
}

}  // namespace

bool ReframeStoredConstructions(sqlite3* db, const QString& shownPath, QStringList* notes, QString* error) {
  const auto decide = [](const StoredStep& s, Method method) -> Decision {
    if (!s.now && !s.before) return {Decision::Name, {}, kNoFrames};
    const std::optional<double> y0 = zeroOrdinate(method, s.xs, s.lines);
    if (!y0 || !s.storedZero) return {Decision::Name, {}, kNoZeroReading};
    const double stored = *s.storedZero;
    const bool now = givesBack(s.now, *y0, stored), before = givesBack(s.before, *y0, stored);
    if (now && before) return {Decision::Name, {}, kFitsBoth.arg(text::formatFixed(stored, 2))};
    if (now) return {};
    if (!before)
      return {Decision::Name,
              {},
              kFitsNeither.arg(readingText(s.now, *y0), readingText(s.before, *y0), text::formatFixed(stored, 2))};
    if (!s.now) return {Decision::Name, {}, kNoCurrentFrame};
    const ChartFrame from = *s.before, to = *s.now;
    return {Decision::Move, [from, to](double y) { return to.y(from.deformation(y)); }, {}};
  };
  return walkConstructions(db, shownPath, decide, QString(), kUndecidedConstructionsHeading, notes, error);
}

bool RepairReframedConstructions(sqlite3* db, const QString& shownPath, QStringList* notes, QString* error) {
  const auto decide = [](const StoredStep& s, Method method) -> Decision {
    // The earlier upgrade moved a construction only where the step placed
    // both frames; any other was cleared by it or stored since.
    if (!s.now || !s.before) return {};
    const ChartFrame now = *s.now, before = *s.before;
    // Undoing that upgrade's move: each ordinate back to the deformation it
    // stood for in the current frame.
    const auto back = [now, before](double y) { return before.y(now.deformation(y)); };
    const std::optional<double> y0 = zeroOrdinate(method, s.xs, s.lines);
    if (!y0 || !s.storedZero) return {Decision::Name, {}, kNoZeroReading};
    const double stored = *s.storedZero;
    if (givesBack(now, *y0, stored)) return {};
    if (givesBack(now, back(*y0), stored)) return {Decision::Move, back, {}};
    return {Decision::Name,
            {},
            kFitsNeitherNow.arg(readingText(now, *y0), readingText(now, back(*y0)), text::formatFixed(stored, 2))};
  };
  return walkConstructions(db, shownPath, decide, kMovedBackConstructionsHeading, kUncheckedConstructionsHeading, notes,
                           error);
}

}  // namespace timecurve
