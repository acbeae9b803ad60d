/*
 * Works out the two time charts of a loading step, one plotted against the square root of the
 * minutes and one against their log10. Control runs from the typed point numbers to selected
 * points, from those to fitted lines, and from the lines and the spline through the readings to
 * t90 or t50, which give the coefficients of consolidation. The functions keep no state between
 * calls: results come back through out parameters, with a status, an empty optional or a message
 * for refusals. The walks that place line ends expect ordinates that fall as time grows.
 */
#include "peda/forms/consolidation/TimeCurveCalc.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <vector>

#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "peda/formview/LeastSquaresLine.h"
#include "peda/formview/SplineCalc.h"
#include "platform/draw/Geometry.h"
#include "platform/text/Numbers.h"

namespace timecurve {

namespace msg {
const QString kTooFewSelected = QStringLiteral("请至少选取两组有效数据!");
const QString kTooFewLeft = QStringLiteral("至少得有两组有效数据参与拟合!");
const QString kNotFourTimes = QStringLiteral("数据点数目不等于4!");
const QString kTimeTooLarge = QStringLiteral("时间%1过大");
const QString kQuarterTooSmall = QStringLiteral("时间%1的四分之一小于%2,无法计算理论零点。");
const QString kBeyondReadings = QStringLiteral("时间%1超过最后一个读数的时间%2,无法计算理论零点。");
const QString kNoCurve = QStringLiteral("图中没有时间对数曲线,无法计算理论零点。");
const QString kUnknownNumbers = QStringLiteral("时间序列号中没有%1!");
const QString kNoLineEnd = QStringLiteral("拟合的直线在图中找不到合适的起点或终点,未画直线。");
const QString kTailStartMissing = QStringLiteral("尾部切线的起点序号%1不是图中的试验点,无法拟合尾部切线。");
const QString kNoD100 =
    QStringLiteral("时间对数法:主固结段直线与次固结段切线平行(读数几乎没有变化),没有交点,定不出d100,无法求t50。");
const QString kNoD50 = QStringLiteral("时间对数法:曲线达不到d50 = %1 的位置,无法求t50。");
}  // namespace msg

namespace {

// Tolerance in chart units, not minutes. On the logarithmic chart 0.001 is about 0.23 % of the
// time; on the square-root chart it applies to the root.
constexpr double kNear = 0.001;
// Walk limits: a walk never leaves the chart, whatever the data.
constexpr int kMaxWalkSteps = 100000;

}  // namespace

// ---------------------------------------------------------------- choosing points

QStringList splitNumbers(const QString& text) {
  // Full-width commas count as ordinary ones and blank parts are dropped, so "1， 2,,3" gives 1, 2
  // and 3.
  QString t = text;
  t.replace(QStringLiteral("，"), QStringLiteral(","));
  QStringList out;
  for (const QString& part : t.split(QLatin1Char(','))) {
    const QString p = part.trimmed();
    if (!p.isEmpty()) out.append(p);
  }
  return out;
}

QStringList unknownNumbers(const QString& text, const QStringList& pointNumbers) {
  QStringList out;
  // Numbers are compared as text: "01" does not match point "1". A number typed twice is listed
  // twice.
  for (const QString& p : splitNumbers(text))
    if (!pointNumbers.contains(p)) out.append(p);
  return out;
}

QString unknownNumbersMessage(const QStringList& unknown) { return msg::kUnknownNumbers.arg(unknown.join(QLatin1Char(','))); }

// The remaining statuses give an empty text. TailStartMissing is among them, because its message
// needs the point number filled in.
QString fitMessage(FitStatus status) {
  switch (status) {
    case FitStatus::TooFewSelected:
      return msg::kTooFewSelected;
    case FitStatus::TooFewLeft:
      return msg::kTooFewLeft;
    case FitStatus::NoPlace:
      return msg::kNoLineEnd;
    default:
      return QString();
  }
}

namespace {

// Minutes of a point number, or empty when the step has no such number.
std::optional<double> minutesOfNumber(const QString& number, const NumberTimes& times) {
  const auto it = times.constFind(number.trimmed());
  if (it == times.constEnd()) return std::nullopt;
  return minutesOf(it.value());
}

FitStatus removeExcluded(QVector<QPointF>* selected, const QString& excluded, const NumberTimes& times,
                         double (*toX)(double)) {
  // The selection holds coordinates without point numbers, so an excluded number is turned into
  // its time and matched by x. Two points at the same time therefore both go, and a number the
  // step does not have is passed over.
  for (const QString& part : splitNumbers(excluded)) {
    const std::optional<double> m = minutesOfNumber(part, times);
    if (!m) continue;
    const double xe = toX(*m);
    // Going backwards keeps the indexes still to be visited valid after a removal.
    for (int i = int(selected->size()) - 1; i >= 0; --i)
      if (std::fabs(xe - (*selected)[i].x()) < kNear) selected->removeAt(i);
  }
  return selected->size() < 2 ? FitStatus::TooFewLeft : FitStatus::Ok;
}

double sqrtX(double m) { return std::sqrt(std::max(m, 0.0)); }
// Zero minutes has no logarithm; minus infinity keeps it left of every plotted point, and it
// matches none when excluded.
double logX(double m) { return m > 0.0 ? std::log10(m) : -INFINITY; }

}  // namespace

FitStatus selectSquareRootPoints(const QVector<ChartPoint>& points, const QString& limitNumber, const QString& excluded,
                                 const NumberTimes& times, QVector<QPointF>* selected) {
  selected->clear();
  // The limit is inclusive: a point at 9 minutes gives 3, and points up to just under 3.001 are
  // taken. An unknown limit number counts as 0 minutes, which normally leaves too few points.
  const double xLim = sqrtX(minutesOfNumber(limitNumber, times).value_or(0.0));
  for (const ChartPoint& p : points)
    if (p.at.x() - xLim < kNear) selected->append(p.at);
  if (selected->size() < 2) return FitStatus::TooFewSelected;
  return removeExcluded(selected, excluded, times, sqrtX);
}

FitStatus selectLogarithmPoints(const QVector<ChartPoint>& points, const QString& fromNumber, const QString& toNumber,
                                const QString& excluded, const NumberTimes& times, QVector<QPointF>* selected) {
  selected->clear();
  // An end whose number is unknown stays at minus infinity. With one end known, the range runs
  // from the left edge up to it; with neither known, nothing is selected.
  double x1 = -INFINITY, x2 = -INFINITY;
  if (const std::optional<double> m = minutesOfNumber(fromNumber, times)) x1 = logX(*m);
  if (const std::optional<double> m = minutesOfNumber(toNumber, times)) x2 = logX(*m);
  // The two numbers may be typed in either order.
  if (x1 > x2) std::swap(x1, x2);
  for (const ChartPoint& p : points)
    if (x1 - kNear < p.at.x() && p.at.x() < x2 + kNear) selected->append(p.at);
  if (selected->size() < 2) return FitStatus::TooFewSelected;
  return removeExcluded(selected, excluded, times, logX);
}

namespace {

std::optional<lsq::Line> fit(const QVector<QPointF>& selected) {
  // Callers report an empty result as Degenerate.
  if (selected.size() < 2) return std::nullopt;
  return lsq::FitLine(selected, lsq::Mean::TermsDivided);
}

// The end of a logarithmic line: x_last, x_last - 0.1, ... down to the left
// edge of the chart, the first x where the line is above y_last.
std::optional<double> logEnd(const lsq::Line& line, const QVector<ChartPoint>& points) {
  // The points must not be empty. fitMiddleLine checks this beforehand, and fitTailLine has
  // already found its start point among them.
  const double xLast = points.last().at.x();
  const double yLast = points.last().at.y();
  for (int k = 0; k < kMaxWalkSteps; ++k) {
    const double x = xLast - 0.1 * k;
    if (x < -1.0 - 1e-9) break;
    if (line.y(float(x)) > yLast) return x;
  }
  return std::nullopt;
}

}  // namespace

FitStatus fitSquareRootLine(const QVector<QPointF>& selected, double xLast, Segment* line) {
  const std::optional<lsq::Line> l = fit(selected);
  if (!l) return FitStatus::Degenerate;
  // The line starts on the y axis at its intercept and ends at the first x, stepping back from
  // xLast by 1, where it is still above zero. With intercept 10, slope -2 and xLast 6.5, the
  // ordinates are -3, -1 and then 1, so it ends at (4.5, 1).
  for (int k = 0; k < kMaxWalkSteps; ++k) {
    const double x = xLast - k;
    if (x < 0.0) break;
    const double y = l->y(float(x));
    if (y > 0.0) {
      line->start = QPointF(0.0, l->intercept);
      line->end = QPointF(x, y);
      return FitStatus::Ok;
    }
  }
  return FitStatus::NoPlace;
}

FitStatus fitMiddleLine(const QVector<QPointF>& selected, const QVector<ChartPoint>& points, double length, Segment* line) {
  const std::optional<lsq::Line> l = fit(selected);
  if (!l) return FitStatus::Degenerate;
  if (points.isEmpty()) return FitStatus::NoPlace;
  // The drawn line starts slightly above the first reading, by a twenty-fifth of the length: with
  // a first ordinate of 10 and a length of 5, at the first tenth where the line falls below 10.2.
  // A line already below that at x = -1 starts there.
  const double limit = points.first().at.y() + length / 25.0;
  std::optional<double> startX;
  for (int k = 0; k < kMaxWalkSteps; ++k) {
    const double x = -1.0 + 0.1 * k;
    if (x > length + 1e-9) break;
    if (l->y(float(x)) < limit) {
      startX = x;
      break;
    }
  }
  const std::optional<double> endX = logEnd(*l, points);
  if (!startX || !endX) return FitStatus::NoPlace;
  line->start = QPointF(*startX, l->y(float(*startX)));
  line->end = QPointF(*endX, l->y(float(*endX)));
  return FitStatus::Ok;
}

FitStatus fitTailLine(const QVector<QPointF>& selected, const QVector<ChartPoint>& points, const QString& firstNumber,
                      Segment* line) {
  const std::optional<lsq::Line> l = fit(selected);
  if (!l) return FitStatus::Degenerate;
  const ChartPoint* start = nullptr;
  for (const ChartPoint& p : points)
    if (QString::number(p.number) == firstNumber.trimmed()) start = &p;
  if (!start) return FitStatus::TailStartMissing;
  // The tail starts on the fitted line at the level of the named point, not at the point itself. A
  // line too flat to give a finite x there is refused below.
  const double x = l->x(float(start->at.y()));
  const std::optional<double> endX = logEnd(*l, points);
  if (!std::isfinite(x) || !endX) return FitStatus::NoPlace;
  line->start = QPointF(x, start->at.y());
  line->end = QPointF(*endX, l->y(float(*endX)));
  return FitStatus::Ok;
}

// ---------------------------------------------------------------- zero point

ZeroTimes parseZeroTimes(const QString& text, double firstMinutes, double lastMinutes) {
  ZeroTimes z;
  QString t = text;
  t.replace(QStringLiteral("，"), QStringLiteral(","));
  t = t.trimmed();
  const QStringList parts = t.isEmpty() ? QStringList() : t.split(QLatin1Char(','));
  // Empty parts are kept by the split, so a trailing comma makes five parts and is refused.
  if (parts.size() != 4) {
    z.refusal = msg::kNotFourTimes;
    return z;
  }
  for (const QString& raw : parts) {
    const QString part = raw.trimmed();
    const double m = text::parseLeadingNumber(part);
    if (m > 100.0) {
      z.refusal = msg::kTimeTooLarge.arg(part);
      return z;
    }
    // zeroOrdinate reads the curve at a quarter of each time, so that quarter must not precede the
    // first reading. With a first reading at 0.1 min, 0.4 passes and 0.25 (quarter 0.0625) is
    // refused.
    if (m / 4.0 < firstMinutes - 1e-9) {
      z.refusal = msg::kQuarterTooSmall.arg(text::formatFixed(m, 2), text::formatFixed(firstMinutes, 2));
      return z;
    }
    if (m > lastMinutes + 1e-6) {
      z.refusal = msg::kBeyondReadings.arg(text::formatFixed(m, 2), text::formatFixed(lastMinutes, 2));
      return z;
    }
    // After a refusal the list may already hold the earlier times, so the refusal has to be
    // checked before the minutes are used.
    z.minutes.append(m);
  }
  return z;
}

std::optional<double> zeroOrdinate(const SplineCalc& curve, const QVector<double>& minutes) {
  if (!curve.HasSamples() || minutes.isEmpty()) return std::nullopt;
  double sum = 0.0;
  for (double t : minutes) {
    // Written as a negation so that NaN is turned away as well, before the logarithm is taken.
    if (!(t > 0.0)) return std::nullopt;
    double yQuarter = 0.0, yFull = 0.0;
    if (!curve.FirstYAtX(std::log10(t / 4.0), &yQuarter, true) || !curve.FirstYAtX(std::log10(t), &yFull, true))
      return std::nullopt;
    // Early settlement follows the square root of time, so the change from 0 to t/4 equals the
    // change from t/4 to t. With 9.5 at the quarter and 9.0 at the full time, the zero ordinate is
    // 10.0. The results are averaged, and one time the curve cannot answer voids the whole.
    sum += 2.0 * yQuarter - yFull;
  }
  return sum / minutes.size();
}

Segment zeroLine(double ordinate) { return {QPointF(-1.0, ordinate), QPointF(0.7, ordinate)}; }

// ---------------------------------------------------------------- coefficients

double drainagePathCm(double h1, double h2) { return (h1 + h2) / 4.0 * 0.1; }

namespace {
// The drainage path is half the mean height, taken from mm to cm: heights 20 and 19 give 0.975 cm.
// With factor 0.848 and 10 minutes this is 0.848 * 0.975^2 / 600, about 0.00134 cm2/s. A time or
// path that is not positive and finite gives no value instead of a division by zero.
std::optional<double> cv(double factor, double minutes, double h1, double h2) {
  const double h = drainagePathCm(h1, h2);
  const double seconds = minutes * 60.0;
  if (!(seconds > 0.0) || !(h > 0.0) || !std::isfinite(seconds) || !std::isfinite(h)) return std::nullopt;
  const double v = factor * h * h / seconds;
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}
}  // namespace

// 0.848 and 0.197 are the Terzaghi time factors at 90 % and 50 % consolidation.
std::optional<double> cvByT90(double t90Minutes, double h1, double h2) { return cv(0.848, t90Minutes, h1, h2); }
std::optional<double> cvByT50(double t50Minutes, double h1, double h2) { return cv(0.197, t50Minutes, h1, h2); }

double deformationOf(double dialReading, double correction) {
  return text::roundDecimal(static_cast<float>(dialReading - correction), 3);
}

CoefficientChanges coefficientsFollowingInputs(const StoredCoefficients& in) {
  // An empty member in the result means "leave the stored value as it is". Without both
  // deformations the heights are unknown and nothing is changed.
  CoefficientChanges out;
  if (!in.smallest || !in.largest) return out;
  const double h1 = in.h0 - *in.smallest, h2 = in.h0 - *in.largest;
  // The time is stored to 0.01 min: the coefficient follows when a time
  // within half a hundredth of it gives the stored value to its decimals.
  const auto follow = [&](double factor, const std::optional<double>& minutes, const std::optional<double>& stored,
                          int decimals) -> std::optional<double> {
    // A missing or practically zero coefficient is not filled in; the function refreshes existing
    // values.
    if (!minutes || !(*minutes > 0.0) || !stored || !(*stored >= 1e-6)) return std::nullopt;
    const std::optional<double> now = cv(factor, *minutes, h1, h2);
    if (!now) return std::nullopt;
    // Half a unit of the last stored decimal is allowed for rounding. For the 10-minute case
    // above, 0.00134 lies within about 0.001338 to 0.001349 and is left alone, while 0.00136 lies
    // outside and is replaced by 0.00134.
    const double half = 0.5 * std::pow(10.0, -decimals) + 1e-12;
    const std::optional<double> low = cv(factor, *minutes + 0.005, h1, h2);
    // A longer time gives a smaller coefficient, so the added 0.005 min yields the lower bound. At
    // 0.005 min or less there is no upper bound, since the time could have been rounded from
    // almost zero.
    const std::optional<double> high = *minutes > 0.005 ? cv(factor, *minutes - 0.005, h1, h2) : std::nullopt;
    const bool follows = low && *stored >= *low - half && (!high || *stored <= *high + half);
    if (follows) return std::nullopt;
    return text::roundDecimal(*now, decimals);
  };
  out.cv90 = follow(0.848, in.t90, in.cv90, 5);
  out.cv50 = follow(0.197, in.t50, in.cv50, 6);
  out.summary90 = follow(0.848, in.t90, in.summary90, 5);
  // The summary keeps this coefficient to 5 decimals, the step itself to 6, so the two are checked
  // separately against their own rounding.
  out.summary50 = follow(0.197, in.t50, in.summary50, 5);
  return out;
}

std::optional<T90Line> t90Line(const Segment& line) {
  const double dx = line.end.x() - line.start.x();
  const double dy = line.end.y() - line.start.y();
  // A vertical or horizontal line lacks one of the two axis intercepts the construction needs.
  if (std::fabs(dx) < 1e-12 || std::fabs(dy) < 1e-12) return std::nullopt;
  const double slope = dy / dx;
  T90Line t;
  // For a line from (0, 10) to (4, 2), the slope is -2, y0 is 10 and x0 is 5. The second line then
  // heads for (5.75, 0) and, cut at ordinate 2, ends at x = 4.6, which is 1.15 times 4.
  t.y0 = line.start.y() - slope * line.start.x();
  t.x0 = line.start.x() - line.start.y() / slope;
  if (std::fabs(t.y0) < 1e-12 || !std::isfinite(t.x0)) return std::nullopt;
  // The 1.15 line runs from (0, y0) to (1.15 x0, 0); it is drawn down to the fitted line's end ordinate.
  const double xPrime = 1.15 * t.x0 * (t.y0 - line.end.y()) / t.y0;
  t.slantStart = QPointF(0.0, t.y0);
  t.slantEnd = QPointF(xPrime, line.end.y());
  if (!std::isfinite(xPrime) || std::fabs(xPrime) < 1e-12) return std::nullopt;
  return t;
}

std::optional<T90Result> t90OnCurve(const SplineCalc& curve, const T90Line& slant) {
  if (!curve.HasSamples()) return std::nullopt;
  CFPointArray hits;
  if (!curve.IntersectWithLine(1, CFPoint(float(slant.slantStart.x()), float(slant.slantStart.y())),
                               CFPoint(float(slant.slantEnd.x()), float(slant.slantEnd.y())), hits) ||
      hits.isEmpty())
    return std::nullopt;
  // Where the line meets the curve more than once, the last crossing returned is used. Its x is a
  // root of minutes, so 3.2 means 10.24 min.
  const CFPoint& last = hits.last();
  T90Result r;
  r.at = QPointF(last.x, last.y);
  r.t90 = double(last.x) * double(last.x);
  if (!std::isfinite(r.t90)) return std::nullopt;
  return r;
}

std::optional<T50Result> t50OnCurve(const SplineCalc& curve, const Segment& middle, const Segment& tail, double zero,
                                    QString* why) {
  // A reason is given for two refusals: no usable d100, and a curve that does not reach d50. Other
  // failures leave it empty.
  if (why) why->clear();
  if (!curve.HasSamples()) return std::nullopt;
  double x = 0.0, y = 0.0;
  if (!line_point_inter(middle.start.x(), middle.start.y(), middle.end.x(), middle.end.y(), tail.start.x(), tail.start.y(),
                        tail.end.x(), tail.end.y(), &x, &y) ||
      !std::isfinite(y)) {
    if (why) *why = msg::kNoD100;
    return std::nullopt;
  }
  T50Result r;
  r.d100 = y;
  // d50 lies halfway between the zero ordinate and d100: with 10 and 8 it is 9. The curve's x
  // there is a log10 of minutes, so x = 1 means 10 min.
  r.d50 = (zero + y) / 2.0;
  if (!curve.FirstXAtY(r.d50, &r.x50)) {
    if (why) *why = msg::kNoD50.arg(text::formatFixed(r.d50, 3));
    return std::nullopt;
  }
  r.t50 = std::pow(10.0, r.x50);
  if (!std::isfinite(r.t50)) return std::nullopt;
  return r;
}

// ---------------------------------------------------------------- storing

QString cvColumnFor(int method, double pressure) {
  // A pressure that is not one of the listed ones gives an empty name, meaning there is no column
  // to store under.
  for (const gjcalc::CvPressure& p : gjcalc::cvPressures())
    if (std::fabs(pressure - p.kPa) < 1e-6) return gjcalc::cvColumn(method, p);
  return QString();
}

QVector<QPointF> t90ConstructionPoints(const Segment& line, const std::optional<T90Line>& slant,
                                       const std::optional<QPointF>& crossing) {
  // The order and the count carry the meaning: 2 points are the fitted line alone, 4 add the
  // slanted line from its end back to its start, and 6 add the crossing and its foot on the x
  // axis. A crossing without a slanted line is left out.
  QVector<QPointF> out{line.start, line.end};
  if (!slant) return out;
  out << slant->slantEnd << slant->slantStart;
  if (crossing) out << *crossing << QPointF(crossing->x(), 0.0);
  return out;
}

QString t50RangeText(const T50Settings& s) {
  return QStringList{s.middleFrom, s.middleTo, s.tailFrom, s.tailTo}.join(QLatin1Char(','));
}

// readT50Settings splits this text at the first dash, so "3,4-12" excludes 3 and 4 from the middle
// line and 12 from the tail.
QString t50ExcludedText(const T50Settings& s) { return s.middleExcluded + QLatin1Char('-') + s.tailExcluded; }

void readT50Settings(const QString& range, const QString& excluded, T50Settings* s) {
  const int dash = excluded.indexOf(QLatin1Char('-'));
  // A text without a dash is taken wholly as the tail's exclusions.
  if (dash < 0) {
    s->middleExcluded.clear();
    s->tailExcluded = excluded;
  } else {
    s->middleExcluded = excluded.left(dash);
    s->tailExcluded = excluded.mid(dash + 1);
  }
  const QStringList parts = range.split(QLatin1Char(','));
  // A range that is blank or lacks four parts leaves the range settings as the caller had them,
  // although the exclusions above have already been replaced.
  if (range.trimmed().isEmpty() || parts.size() != 4) return;
  s->middleFrom = parts[0].trimmed();
  s->middleTo = parts[1].trimmed();
  s->tailFrom = parts[2].trimmed();
  s->tailTo = parts[3].trimmed();
}

}  // namespace timecurve
