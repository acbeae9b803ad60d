/*
 * Turns load steps into chart geometry and consolidation results, keeping no state between calls.
 * chartGeometry picks the horizontal axis first, because the void-ratio scale depends on its
 * extent, and then the plotted points. logResults runs a spline through those points, fits the
 * compression line to the loading points and builds the Casagrande construction; where the two
 * meet gives the preconsolidation pressure. compressionResults works apart from the charts: it
 * takes void ratios through a lookup and fills the result columns. Drawing coordinates become void
 * ratios again through yScale and eBottom, so a curve must be read with the axis it was plotted
 * with.
 */
#include "peda/forms/consolidation/CompressionCalc.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "peda/formview/FormCalc.h"
#include "peda/formview/LeastSquaresLine.h"
#include "peda/formview/SplineCalc.h"
#include "platform/draw/Geometry.h"
#include "platform/text/Numbers.h"

namespace gjcompress {

namespace {
// Walks of the line's ends give up after this many steps.
constexpr int kWalkLimit = 10000;
double round2(double v) { return physcalc::asWritten(v, 2); }
}  // namespace

// Only the final pair is compared, and only with three or more steps: 800, 1600, 1600 loses its
// second entry, while equal neighbours earlier in the list stay.
std::vector<StepPoint> plotSteps(std::vector<StepPoint> steps) {
  const size_t n = steps.size();
  if (n > 2 && std::fabs(steps[n - 1].p - steps[n - 2].p) < 1e-6) steps.erase(steps.end() - 2);
  return steps;
}

// Loading steps of 50, 100, 200, 400 and 800 kPa offer 200, so that the last three points form the
// line. The empty text for three or fewer steps makes logResults choose through refreshFitPoints
// instead.
QString defaultFitPressureText(const std::vector<StepPoint>& steps) {
  std::vector<double> loading;
  for (const StepPoint& s : steps)
    if (!s.rebound) loading.push_back(s.p);
  if (loading.size() <= 3) return {};
  return text::formatFixedTrimmed(loading[loading.size() - 3], 2);
}

double highestPressure(const std::vector<StepPoint>& steps) {
  double p = 0.0;
  for (const StepPoint& s : steps) p = std::max(p, s.p);
  return p;
}

// Values are compared as written text, so a change too small to show in these decimals does not
// make stored curves stale. Changing the order or the decimals here makes every basis stored
// earlier differ.
QString curveBasis(const std::vector<StepPoint>& steps, double e0, double h0) {
  QStringList parts;
  parts << text::formatFixed(e0, 3) << text::formatFixed(h0, 2);
  for (const StepPoint& s : steps) parts << text::formatFixed(s.p, 4) + QLatin1Char(':') + text::formatFixed(s.e, 3);
  return parts.join(QLatin1Char(';'));
}

// ---- Axes.

EpAxis epAxis(double pmax) {
  // For 1600 kPa the value is 16 units: step 1 gives n = 16, which is too many, and step 2 gives n
  // = 8, so the extent is 2 x 9 = 18 units, one interval beyond the rounded count. The cap at 1e9
  // and the zero for a non-finite pressure keep the integer conversions in range.
  EpAxis a;
  const double p = pmax > 0.0 && std::isfinite(pmax) ? std::min(pmax, 1e9) : 0.0;
  // Every step below v / 11 gives 11 or more intervals: start there, so a
  // huge pressure takes a few steps, not millions.
  a.step = std::max(1, static_cast<int>(p / 100.0 / 11.0));
  a.n = static_cast<int>(p / 100.0 / a.step + 0.5);
  while (a.n >= 11) {
    ++a.step;
    a.n = static_cast<int>(p / 100.0 / a.step + 0.5);
  }
  a.extent = a.step * (a.n + 1);
  return a;
}

// Without a step above 1000 kPa the extent is log10(1000) - 1 = 2. Steps of 1600 and 3200 add
// themselves and 4200, which gives an extent of about 2.62 and leaves room to the right of the
// last point.
LogAxis logAxis(const std::vector<StepPoint>& steps) {
  LogAxis a;
  for (int p = 10; p <= 100; p += 10) a.gridPressures.push_back(p);
  for (int p = 200; p <= 1000; p += 100) a.gridPressures.push_back(p);
  bool above = false;
  for (const StepPoint& s : steps)
    if (s.p > 1000.0) {
      a.gridPressures.push_back(s.p);
      above = true;
    }
  if (above && a.gridPressures.back() > 1000.0) a.gridPressures.push_back(a.gridPressures.back() + 1000.0);
  a.extent = std::log10(a.gridPressures.back()) - 1.0;
  return a;
}

std::optional<YAxis> yAxis(const std::vector<StepPoint>& steps, double e0, double extent) {
  // The negated comparison also turns away a NaN extent. Values refused here would otherwise reach
  // the integer conversions and the division by extent below.
  if (steps.empty() || !(extent > 0.0) || !std::isfinite(extent) || !std::isfinite(e0)) return std::nullopt;
  for (const StepPoint& s : steps)
    if (!std::isfinite(s.e) || std::fabs(s.e) > 1e6) return std::nullopt;
  YAxis y;
  double top = -100.0, bottom = 100.0;
  for (const StepPoint& s : steps) {
    top = std::max(top, s.e);
    bottom = std::min(bottom, s.e);
  }
  // e0 can only raise the top; the bottom comes from the steps alone. With e0 = 0.84 and a lowest
  // void ratio of 0.50 the ends are 0.87 and 0.47, the range is 0.40, the step 0.04 and m = 10.
  top = std::max(top, e0);
  y.eTop = round2(top + 0.03);
  y.eBottom = round2(bottom - 0.03);
  // Both ends have two decimals, so has their distance (0.11, not 0.10999…).
  const double range = round2(y.eTop - y.eBottom);
  y.step = std::max(round2(range / 10.0), 0.01);
  y.m = static_cast<int>(range / y.step + 0.5);
  // A wide range starts the search near its end (steps of 0.01 from range / 11).
  if (y.m >= 1000) {
    y.step = std::max(y.step, std::floor(range / 11.0 * 100.0) / 100.0);
    y.m = static_cast<int>(range / y.step + 0.5);
  }
  // The step grows by 0.01 until fewer than 11 intervals remain; the guard bounds the search
  // should that never happen.
  for (int guard = 0; y.m >= 11 && guard < 100000; ++guard) {
    y.step += 0.01;
    y.m = static_cast<int>(range / y.step + 0.5);
  }
  // The m + 1 intervals fill 1.3 x extent drawing units. With m = 10, a step of 0.04 and an extent
  // of 2, one drawing unit is 0.44 / 2.6, about 0.169 of void ratio.
  y.yScale = (y.m + 1) * y.step / (extent * 1.3);
  return y;
}

double epX(double p) { return p / 100.0; }
// One unit is one decade: 10 kPa lies at 0, 100 at 1 and 1000 at 2. The pressure must be positive
// for a finite result; pressureAtLogX is the inverse.
double logX(double p) { return std::log10(p) - 1.0; }
double pressureAtLogX(double x) { return std::pow(10.0, x + 1.0); }
double drawingY(double e, const YAxis& y) { return (e - y.eBottom) / y.yScale; }
double voidRatioAtY(double y, double yScale, double eBottom) { return physcalc::asWritten(y * yScale + eBottom, 3); }

// The initial state is set to x = 0 directly, since the logarithm of zero pressure is not finite.
// It shifts the indexes by one: step i becomes plot point i + 1, which loadingPoints and
// logResults rely on.
CFPointArray plotPoints(const std::vector<StepPoint>& steps, double e0, const YAxis& y, bool logScale) {
  CFPointArray out;
  out.append(CFPoint(0.0f, static_cast<float>(drawingY(e0, y))));
  for (const StepPoint& s : steps)
    out.append(CFPoint(static_cast<float>(logScale ? logX(s.p) : epX(s.p)), static_cast<float>(drawingY(s.e, y))));
  return out;
}

std::optional<ChartGeometry> chartGeometry(const std::vector<StepPoint>& steps, double e0, bool logScale) {
  if (steps.empty()) return std::nullopt;
  ChartGeometry g;
  g.logScale = logScale;
  if (logScale) {
    g.log = logAxis(steps);
    g.extent = g.log.extent;
  } else {
    g.ep = epAxis(highestPressure(steps));
    g.extent = g.ep.extent;
  }
  // The extent must be set by now, and the points can only be placed once the void-ratio axis is
  // known. A refused axis leaves the whole geometry empty rather than half filled.
  const auto y = yAxis(steps, e0, g.extent);
  if (!y) return std::nullopt;
  g.y = *y;
  g.plot = plotPoints(steps, e0, g.y, logScale);
  g.loading = loadingPoints(g.plot, steps);
  return g;
}

CFPointArray loadingPoints(const CFPointArray& plot, const std::vector<StepPoint>& steps) {
  CFPointArray out;
  // Plot point i belongs to step i - 1. Point 0 is the initial state and is kept, as are points
  // beyond the end of the steps, which have no rebound flag to look up.
  for (int i = 0; i < plot.size(); ++i)
    if (i == 0 || i > static_cast<int>(steps.size()) || !steps[size_t(i - 1)].rebound) out.append(plot[i]);
  return out;
}

// Sorting lets swellingIndex take front and back as the ends of the range. Pressures of zero or
// below are dropped because they have no logarithm; duplicates stay and count as entries.
std::vector<double> reboundX(std::vector<double> reboundPressures) {
  std::sort(reboundPressures.begin(), reboundPressures.end());
  std::vector<double> out;
  for (double p : reboundPressures)
    if (p > 0.0) out.push_back(logX(p));
  return out;
}

// ---- Fit.

QStringList splitPressures(const QString& text) {
  QString t = text;
  t.replace(QChar(0xFF0C), QLatin1Char(','));
  QStringList out;
  for (const QString& part : t.split(QLatin1Char(','))) {
    const QString item = part.trimmed();
    if (!item.isEmpty()) out << item;
  }
  return out;
}

namespace {
// Works on e~logp coordinates only. The tolerance of 0.001 in x is about 0.23 % of the pressure,
// so near 400 kPa it accepts roughly 0.9 kPa either way. Zero, negative and NaN pressures match
// nothing.
bool atPressure(const CFPoint& pt, double p) {
  if (!(p > 0.0)) return false;
  return std::fabs(pt.x - static_cast<float>(logX(p))) < 0.001f;
}
}  // namespace

// With loading points at 50, 100, 200, 400 and 800 kPa, a fit pressure of 200 and "400" excluded,
// 200 and 800 remain and the choice is Ok; excluding "400,800" leaves one point and gives
// TooFewLeft. The output is cleared before the plot is read, so the two must be different arrays.
FitChoice chooseFitPoints(const CFPointArray& plot, double fitPressure, const QString& excluded, CFPointArray* fit) {
  fit->clear();
  // Without a positive fit pressure the limit lies so far left that every finite plot point is
  // taken, the initial state included.
  const double x0 = fitPressure > 0.0 ? logX(fitPressure) : -1e300;
  for (const CFPoint& pt : plot)
    if (pt.x - x0 > -0.001) fit->append(pt);
  if (fit->size() < 2) return FitChoice::TooFewChosen;
  for (const QString& item : splitPressures(excluded)) {
    const double q = text::parseLeadingNumber(item);
    fit->removeIf([&](const CFPoint& pt) { return atPressure(pt, q); });
  }
  return fit->size() < 2 ? FitChoice::TooFewLeft : FitChoice::Ok;
}

QString fitChoiceMessage(FitChoice c) {
  switch (c) {
    case FitChoice::TooFewChosen:
      return QStringLiteral("请至少选取两组有效数据!");
    case FitChoice::TooFewLeft:
      return QStringLiteral("至少得有两组有效数据参与拟合!");
    case FitChoice::Ok:
      break;
  }
  return {};
}

// With three points or fewer an empty fit stays empty, and logResults then reports TooFewChosen.
// In the other branch the inner loop runs on after a match, which is what lets the last matching
// point win.
void refreshFitPoints(const CFPointArray& plot, CFPointArray* fit) {
  if (fit->isEmpty()) {
    if (plot.size() > 3) *fit = plot.mid(plot.size() - 3);
    return;
  }
  for (CFPoint& f : *fit)
    for (const CFPoint& p : plot)
      if (std::fabs(p.x - f.x) < 0.001f) f.y = p.y;
}

bool isPlotPressure(const CFPointArray& plot, double p) {
  return std::any_of(plot.begin(), plot.end(), [&](const CFPoint& pt) { return atPressure(pt, p); });
}

// Items whose number is zero or negative are reported as well, because atPressure never matches
// them.
QString excludedNotPlotted(const CFPointArray& plot, const QString& excluded) {
  QStringList missing;
  for (const QString& item : splitPressures(excluded))
    if (!isPlotPressure(plot, text::parseLeadingNumber(item))) missing << item + QStringLiteral("kPa");
  if (missing.isEmpty()) return {};
  return QStringLiteral("压力序列中没有压力") + missing.join(QLatin1Char(',')) + QStringLiteral("!");
}

CompressionFit fitCompressionLine(const CFPointArray& fit, double firstMeasuredY, double lastX, double extent) {
  CompressionFit out;
  QVector<float> xs, ys;
  for (const CFPoint& p : fit) {
    xs.append(p.x);
    ys.append(p.y);
  }
  // Without a line the status stays Degenerate. A later NoEnd still carries k, b and a start, so
  // callers must check for Ok before using the ends, as logResults does.
  const std::optional<lsq::Line> line = lsq::FitLine(xs, ys, lsq::Mean::SumDivided);
  if (!line) return out;
  const float k = line->slope;
  const float b = line->intercept;
  out.k = k;
  out.b = b;
  // Start: the first of 10, 13, 16 … kPa where the line has dropped below the first measured point.
  bool found = false;
  double u = 0.0;
  // With k = -1, b = 2.3 and a first measured y of 2.0, the values at 10, 13, 16 and 19 kPa are
  // still too high and the start lands at 22 kPa, where y is about 1.96. Below zero the walk goes
  // back by 1 kPa, so an overstep of a steep line can be recovered. The loop condition stops
  // before the pressure reaches zero, where the logarithm ends.
  for (int i = 0; i < kWalkLimit && 10.0 + u > 0.0; ++i) {
    const float x1 = static_cast<float>(std::log10(10.0 + u) - 1.0);
    const float y1 = k * x1 + b;
    if (y1 > 0.0f && y1 < firstMeasuredY) {
      out.start = CFPoint(x1, y1);
      found = true;
      break;
    }
    u += y1 < 0.0f ? -1.0 : 3.0;
  }
  if (!found) {
    out.status = FitStatus::NoStart;
    return out;
  }
  // End: normally the last point; walked back until the line lies within the chart.
  found = false;
  u = 0.0;
  // A line at or below zero moves the end 5 units left, and one above the extent moves it 1 unit
  // right again. With k = -2, b = 2.5, lastX = 1.5 and an extent of 2, x goes from 1.5 to -3.5 and
  // then in single units up to 0.5, where y = 1.5 fits.
  for (int i = 0; i < kWalkLimit; ++i) {
    const float x2 = static_cast<float>(lastX - u);
    const float y2 = k * x2 + b;
    if (y2 > 0.0f && y2 < extent) {
      out.end = CFPoint(x2, y2);
      found = true;
      break;
    }
    u += y2 <= extent ? 5.0 : -1.0;
  }
  out.status = found ? FitStatus::Ok : FitStatus::NoEnd;
  return out;
}

double lineEndX(const CFPointArray& plot) {
  double x = plot.isEmpty() ? 0.0 : plot.back().x;
  for (const CFPoint& p : plot) x = std::max(x, static_cast<double>(p.x));
  return x;
}

// ---- Indexes.

std::optional<double> swellingIndex(const SplineCalc& curve, const std::vector<double>& reboundX, double yScale,
                                    double eBottom) {
  if (reboundX.size() < 2) return std::nullopt;
  CFPointArray pts;
  curve.SampleBetween(reboundX.front(), reboundX.back(), pts);
  if (pts.size() < 2) return std::nullopt;
  const CFPoint a = pts.front(), b = pts.back();
  // Two rebound entries at one pressure pass the count above but span no width; this keeps them
  // from dividing by zero.
  if (std::fabs(static_cast<double>(b.x) - a.x) < 1e-12) return std::nullopt;
  const double e1 = a.y * yScale + eBottom, e2 = b.y * yScale + eBottom;
  return (e1 - e2) / (static_cast<double>(b.x) - a.x);
}

// One decade is one unit, so adding log10(2) doubles a pressure and subtracting it halves one.
// Loading up to 800 kPa followed by rebound gives a window from 20 to 400 kPa; without rebound
// steps the factor 3 gives 30 to about 267 kPa. The margins keep the search off the curve's ends.
std::pair<double, double> curvatureWindow(const CFPointArray& controls, int reboundCount) {
  if (controls.isEmpty()) return {0.0, 0.0};
  const double c0 = controls.front().x;
  if (reboundCount >= 1) {
    double xr = c0;
    // The run ends at the first control point that is not further right than its predecessor, so a
    // reloading after the rebound does not widen the window.
    for (int i = 1; i < controls.size() && controls[i].x > controls[i - 1].x; ++i) xr = controls[i].x;
    return {c0 + std::log10(2.0), xr - std::log10(2.0)};
  }
  return {c0 + std::log10(3.0), controls.back().x - std::log10(3.0)};
}

namespace {
double slopeAt(const SplineCalc& curve, double x) {
  // The curve is drawn as a polyline whose slope jumps at its vertices, and
  // the construction starts at one (the bend's sample). A start moved by a
  // hair (the five decimals of the stored lists) must not take the other
  // segment's slope and move pc by whole kPa: at a vertex the slope is the
  // mean of the slopes of the two segments that meet there.
  if (curve.HasSamples()) {
    constexpr double kAtVertex = 1e-4;
    // Only inner samples have a segment on both sides. Slopes of -0.4 and -0.6 meeting at a vertex
    // give -0.5. The first sample that matches in curve order decides, so where the curve passes
    // one x twice, the earlier branch is used.
    for (int i = 1; i < SplineCalc::kSamples - 1; ++i) {
      const double xi = curve.SampleX(i);
      if (std::fabs(x - xi) >= kAtVertex) continue;
      const double x0 = curve.SampleX(i - 1), x1 = curve.SampleX(i + 1);
      // A neighbour at the same x has no finite slope, so the point is left to GetSlopeAtX below.
      // If that fails too the slope counts as 0, and the callers treat the curve as flat there.
      if (x0 == xi || x1 == xi) break;
      const double left = (curve.SampleY(i) - curve.SampleY(i - 1)) / (xi - x0);
      const double right = (curve.SampleY(i + 1) - curve.SampleY(i)) / (x1 - xi);
      return (left + right) / 2.0;
    }
  }
  double s = 0.0;
  if (!curve.GetSlopeAtX(CFPoint(static_cast<float>(x), 0.0f), &s)) return 0.0;
  return s;
}
// atan(-1 / s), with a flat curve's normal vertical.
double normalAngle(double s) { return s == 0.0 ? -text::kPi / 2.0 : std::atan(-1.0 / s); }
}  // namespace

std::pair<CFPoint, CFPoint> casagrandePlacement(const SplineCalc& curve, const CFPointArray& controls, int reboundCount,
                                                double extent) {
  const auto [lo, hi] = curvatureWindow(controls, reboundCount);
  double curvature = 0.0;
  const CFPoint m = curve.FindMaxCurvaturePoint(static_cast<float>(lo), static_cast<float>(hi), 1, &curvature);
  // On a falling curve the normal angle is positive, so subtracting the quarter-chart vector leads
  // left and down from M. A slope of -1 with an extent of 2 moves the point by about 0.354 in both
  // directions.
  const double theta = normalAngle(slopeAt(curve, m.x));
  const double l = extent / 4.0;
  const CFPoint p(static_cast<float>(m.x - l * std::cos(theta)), static_cast<float>(m.y - l * std::sin(theta)));
  return {CFPoint(m.x, m.y), p};
}

Construction casagrandeConstruction(const SplineCalc& curve, CFPoint start, double extent) {
  Construction c;
  std::vector<double> ys;
  // Every value at the start's x counts, however many the curve takes there.
  curve.GetYAtX(start.x, ys, true);
  double y = 0.0;
  // The greatest value picks the upper branch, normally the loading one, where a rebound branch
  // passes below it. If the curve gives no value at this x, y becomes 0.
  for (double v : ys) y = std::max(y, v);
  start.y = static_cast<float>(y);
  const double s = slopeAt(curve, start.x);
  const double theta = normalAngle(s);
  const double l = extent / 4.0;
  // The slope slightly to the left tells which way the curve bends. On a falling curve that grows
  // steeper, s2 is greater than s and the normal goes left and down, into the bend; one that
  // flattens sends it right and up.
  const double s2 = slopeAt(curve, start.x - 0.05);
  const double dir = s2 < s ? 1.0 : -1.0;
  c.start = start;
  c.end = CFPoint(static_cast<float>(start.x + dir * l * std::cos(theta)), static_cast<float>(start.y + dir * l * std::sin(theta)));
  const double tangent = std::atan(s);
  c.horizontal = CFPoint(static_cast<float>(start.x + l), start.y);
  c.tangent = CFPoint(static_cast<float>(start.x + l * std::cos(tangent)), static_cast<float>(start.y + l * std::sin(tangent)));
  const float k = 1.333f;
  // The horizontal has angle 0, so half the tangent's angle bisects the two: a slope of -1 gives
  // -45 degrees for the tangent and -22.5 for the bisector. The factor k changes the length only,
  // so preconsolidationAt can leave it out.
  c.bisector = CFPoint(static_cast<float>(start.x + k * l * std::cos(tangent / 2.0)),
                       static_cast<float>(start.y + k * l * std::sin(tangent / 2.0)));
  return c;
}

std::optional<double> preconsolidationPressure(const CFPoint& bisectorStart, const CFPoint& bisectorEnd,
                                               const CFPoint& lineStart, const CFPoint& lineEnd) {
  double x = 0.0, y = 0.0;
  if (!line_point_inter(bisectorStart.x, bisectorStart.y, bisectorEnd.x, bisectorEnd.y, lineStart.x, lineStart.y, lineEnd.x,
                        lineEnd.y, &x, &y))
    return std::nullopt;
  // A meeting point at x = 1.2 gives 10^2.2, about 158 kPa. One far to the right overflows the
  // power, and the check below turns that into an empty result.
  const double pc = pressureAtLogX(x);
  if (!std::isfinite(pc)) return std::nullopt;
  return pc;
}

// Only the slope is read from the curve; the start's y is used as given, so it must already lie on
// the curve, as casagrandeConstruction leaves it.
std::optional<double> preconsolidationAt(const SplineCalc& curve, const CFPoint& start, double extent,
                                         const CFPoint& lineStart, const CFPoint& lineEnd) {
  const double half = std::atan(slopeAt(curve, start.x)) / 2.0;
  const double l = extent / 4.0;
  const CFPoint end(static_cast<float>(start.x + l * std::cos(half)), static_cast<float>(start.y + l * std::sin(half)));
  return preconsolidationPressure(start, end, lineStart, lineEnd);
}

// Readers of the list must allow for shifting positions: the compression line starts at index 8
// after a full construction, at 2 when the curve is null and at 0 without a Casagrande line.
CFPointArray logLinesList(const std::optional<LineSegment>& casagrande, const SplineCalc* curve, double extent,
                          const std::optional<LineSegment>& compression) {
  CFPointArray out;
  if (casagrande) {
    out << casagrande->start << casagrande->end;
    if (curve) {
      const CFPoint o = casagrande->start;
      const float l = static_cast<float>(extent / 4.0);
      const float t = static_cast<float>(std::atan(slopeAt(*curve, o.x)));
      const float k = 1.333f;
      out << o << CFPoint(o.x + l, o.y);
      out << o << CFPoint(o.x + l * std::cos(t), o.y + l * std::sin(t));
      out << o << CFPoint(o.x + k * l * std::cos(t / 2.0f), o.y + k * l * std::sin(t / 2.0f));
    }
  }
  if (compression) out << compression->start << compression->end;
  return out;
}

LogResults logResults(const ChartGeometry& g, const std::vector<double>& rebound, const QString& fitPressure,
                      const QString& excluded) {
  LogResults r;
  // Two points ensure that plot[1], the first step, exists for the fit below. Returning here or
  // after a failed spline leaves the results empty, with choice at Ok and fit at Degenerate, so
  // choice alone does not prove that a line was fitted.
  if (g.plot.size() < 2) return r;
  SplineCalc curve;
  if (!curve.SetControlPoints(static_cast<int>(g.plot.size()), g.plot) || !curve.Compute()) return r;
  r.cs = swellingIndex(curve, rebound, g.y.yScale, g.y.eBottom);
  CFPointArray fit;
  // Without a fit pressure the last three loading points are taken and the excluded pressures are
  // not applied.
  if (fitPressure.trimmed().isEmpty()) {
    refreshFitPoints(g.loading, &fit);
    r.choice = fit.size() < 2 ? FitChoice::TooFewChosen : FitChoice::Ok;
  } else {
    r.choice = chooseFitPoints(g.loading, text::parseLeadingNumber(fitPressure), excluded, &fit);
  }
  if (r.choice == FitChoice::Ok) {
    const CompressionFit f = fitCompressionLine(fit, g.plot[1].y, lineEndX(g.plot), g.extent);
    r.fit = f.status;
    if (f.status == FitStatus::Ok) r.compression = LineSegment{f.start, f.end};
  }
  // The construction needs only the curve, so it is made even when the fit failed; cc and pc below
  // need the compression line as well.
  const auto [m, p] = casagrandePlacement(curve, g.plot, static_cast<int>(rebound.size()), g.extent);
  const Construction c = casagrandeConstruction(curve, m, g.extent);
  r.casagrande = LineSegment{c.start, c.end};
  if (r.compression) {
    r.cc = compressionIndex(r.compression->start, r.compression->end, g.y.yScale);
    r.pc = preconsolidationAt(curve, c.start, g.extent, r.compression->start, r.compression->end);
  }
  r.lines = logLinesList(r.casagrande, &curve, g.extent, r.compression);
  return r;
}

std::optional<double> compressionIndex(const CFPoint& lineStart, const CFPoint& lineEnd, double yScale) {
  const double dx = static_cast<double>(lineStart.x) - lineEnd.x;
  if (std::fabs(dx) < 1e-12) return std::nullopt;
  // One x unit is one decade, so the drawing slope times yScale is the change of void ratio per
  // decade: a drop of 1.5 units over 1 unit at a scale of 0.2 gives 0.30.
  return std::fabs((static_cast<double>(lineStart.y) - lineEnd.y) / dx * yScale);
}

// ---- Results.

std::optional<double> voidRatioAt(const SplineCalc& epCurve, double p, double yScale, double eBottom) {
  double y = 0.0;
  if (!epCurve.FirstYAtX(epX(p), &y, true)) return std::nullopt;
  return voidRatioAtY(y, yScale, eBottom);
}

std::optional<double> resultVoidRatio(const SplineCalc& epCurve, const std::vector<StepPoint>& steps, double e0,
                                      double p, double yScale, double eBottom) {
  constexpr double kSamePressure = 0.001;  // kPa
  if (std::fabs(p) < kSamePressure) return physcalc::asWritten(e0, 3);
  // The later of two loading steps at one pressure wins, as on the chart.
  std::optional<double> measured;
  for (const StepPoint& s : steps)
    if (!s.rebound && std::fabs(s.p - p) < kSamePressure) measured = s.e;
  if (measured) return physcalc::asWritten(*measured, 3);
  if (!epCurve.HasSamples()) return std::nullopt;
  int last = 0;  // the sample furthest right ends the loading branch
  for (int i = 1; i < SplineCalc::kSamples; ++i)
    if (epCurve.SampleX(i) > epCurve.SampleX(last)) last = i;
  const double x = epX(p);
  // The first segment that brackets x is interpolated linearly. Between samples (1.0, 2.0) and
  // (1.1, 1.9), 104 kPa is x = 1.04 and y = 1.96; with a scale of 0.2 and a bottom of 0.4 that is
  // 0.792.
  for (int i = 0; i < last; ++i) {
    const double x0 = epCurve.SampleX(i), x1 = epCurve.SampleX(i + 1);
    if (x < std::min(x0, x1) || x > std::max(x0, x1)) continue;
    const double y0 = epCurve.SampleY(i), y1 = epCurve.SampleY(i + 1);
    double y = x1 == x0 ? y0 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    if (std::fabs(y) < 1e-6) y = 0.0;
    return voidRatioAtY(y, yScale, eBottom);
  }
  return std::nullopt;
}

std::vector<std::pair<QString, std::optional<double>>> compressionResults(const ResultInput& in, const VoidRatioLookup& e) {
  std::map<QString, double> v;
  const double p0 = in.p0;
  const double e0 = physcalc::asWritten(in.e0, 3);
  std::optional<double> ej;
  // The lookup is made once. If it fails, the moduli stay empty under this choice while the
  // coefficients are still stored.
  if (in.choice == 1) {
    if (const auto x = e(in.ejPressure)) ej = physcalc::asWritten(*x, 3);
  }
  // The void ratio Es is taken with; `at` is the pressure of ei.
  auto estar = [&](double at) -> std::optional<double> {
    switch (in.choice) {
      case 0:
        return e0;
      case 1:
        return ej;
      case 2:
        return e(at);
      default:
        return std::nullopt;
    }
  };
  // av of a to b (kPa) in MPa^-1, three decimals; empty when the curve misses an end.
  auto av = [&](double a, double b) -> std::optional<double> {
    const auto ea = e(a), eb = e(b);
    if (!ea || !eb) return std::nullopt;
    return physcalc::asWritten((*ea - *eb) / (b / 1000.0 - a / 1000.0), 3);
  };
  // A value that is missing or not finite never enters the map, and its column comes out empty at
  // the end.
  auto store = [&](const QString& column, const std::optional<double>& value) {
    if (value && std::isfinite(*value)) v[column] = *value;
  };
  // Void ratios of 0.700 at 100 kPa and 0.660 at 200 kPa give a coefficient of 0.4; with e0 = 0.8
  // the modulus is 1.8 / 0.4 = 4.5 MPa. Coefficients of 1e-6 or less, negative ones included, give
  // no modulus.
  auto modulus = [&](const std::optional<double>& a, double eiAt) -> std::optional<double> {
    if (!a || !(*a > 1e-6)) return std::nullopt;
    const auto es = estar(eiAt);
    if (!es) return std::nullopt;
    return (1.0 + *es) / *a;
  };

  const auto& intervals = gjcalc::fixedIntervals();
  store(gjcalc::voidRatioColumn(0), e(p0));
  // Indexed by the interval's group, so group numbers must stay within 0 to 6.
  bool groupStopped[7] = {};
  bool group6Moduli = true;
  for (const gjcalc::Interval& i : intervals) {
    if (groupStopped[i.group]) continue;
    // The first interval that ends beyond pmax stops the rest of its group, so the order within a
    // group matters. Group 1 is exempt and depends only on whether the lookup reaches its
    // pressures.
    if (i.group != 1 && i.p2 > in.pmax) {
      groupStopped[i.group] = true;
      continue;
    }
    const auto plain = av(i.p1, i.p2);
    store(gjcalc::avColumn(i, false), plain);
    if (i.group == 6) {
      // In group 6 one missing or non-positive coefficient ends the moduli for the intervals that
      // follow, though their coefficients are still stored. This group has no shifted values.
      if (!plain || !(*plain > 1e-6)) group6Moduli = false;
      if (group6Moduli) store(gjcalc::esColumn(i, false), modulus(plain, i.p1));
      continue;
    }
    store(gjcalc::esColumn(i, false), modulus(plain, i.p1));
    // A shifted end beyond the loaded range drops only the shifted values.
    if (i.group != 1 && i.p2 + p0 > in.pmax) continue;
    const auto shifted = av(i.p1 + p0, i.p2 + p0);
    store(gjcalc::avColumn(i, true), shifted);
    store(gjcalc::esColumn(i, true), modulus(shifted, i.p1 + p0));
    store(gjcalc::voidRatioColumn(i.p2), e(p0 + i.p2));
  }
  for (int d : gjcalc::fromP0Increments()) {
    // Leaving the loop here relies on the increments being listed in ascending order.
    if (p0 + d > in.pmax) break;
    const auto e1 = e(p0), e2 = e(p0 + d);
    if (!e1 || !e2) continue;
    // These columns are cut after three decimals, not passed through asWritten as in av: a drop of
    // 0.04 over 150 kPa is 0.2667 and is stored as 0.266. With choice 2 the modulus takes the void
    // ratio at the upper end, p0 + d, whereas the fixed intervals take the lower one.
    const double a = text::truncateDecimal((*e1 - *e2) / ((p0 + d) / 1000.0 - p0 / 1000.0), 3);
    store(gjcalc::avFromP0Column(d), a);
    if (a > 1e-6)
      if (const auto es = estar(p0 + d)) store(gjcalc::esFromP0Column(d), text::truncateDecimal((1.0 + *es) / a, 3));
  }

  std::vector<std::pair<QString, std::optional<double>>> out;
  // The column list sets the output order, and columns with CV in their name are left out
  // entirely. The zero test runs on the value as written with the column's decimals, so a tiny
  // result that would show as zero is left empty.
  for (const gjcalc::ResultColumn& c : gjcalc::resultColumns()) {
    if (c.name.contains(QLatin1String("CV"))) continue;
    std::optional<double> value;
    const auto it = v.find(c.name);
    if (it != v.end()) {
      const double w = physcalc::asWritten(it->second, c.decimals);
      if (std::isfinite(w) && std::fabs(w) >= 1e-6) value = w;
    }
    out.emplace_back(c.name, value);
  }
  return out;
}

}  // namespace gjcompress
