/*
 * Works out shrinkage and moisture values from readings, and the geometry of the chart that plots
 * shrinkage against moisture. On the chart y is twice the shrinkage, and every step from
 * collectPoints to the control points keeps to that scale. collectPoints picks the points,
 * fitLines draws the lines through them, and restoreLines rebuilds the same lines from stored
 * results without the points. Much of the arithmetic runs in float, so switching it to double can
 * shift a rounded result.
 */
#include "peda/forms/collapse/ShrinkageCalc.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "peda/formview/LeastSquaresLine.h"
#include "platform/text/Numbers.h"

namespace shrinkcalc {

namespace msg {
const QString kZeroDryMass = QStringLiteral("收缩试验提示:干土质量为0,无法计算含水率!");
}  // namespace msg

using collapsecalc::cleared;
using collapsecalc::present;
using collapsecalc::written;

// A reading of 2010 with an initial reading of 20 gives (2010 - 2000) / 20 = 0.5.
Coefficient linearShrinkage(const Cell& reading, const Cell& initialReading) {
  if (!present(reading) || !present(initialReading)) return cleared();
  return written((static_cast<float>(*reading) - 100.0f * static_cast<float>(*initialReading)) / 20.0f, 2);
}

Coefficient moisture(const Cell& mass, const Cell& dryMass) {
  if (!present(mass) || !present(dryMass)) return cleared();
  // Tested before the division; the cleared result carries the message, unlike the one for a
  // missing mass. A mass of 25 over a dry mass of 20 gives 25 percent.
  if (std::fabs(*dryMass) < collapsecalc::kTol) return cleared(msg::kZeroDryMass);
  return written((static_cast<float>(*mass) / static_cast<float>(*dryMass) - 1.0f) * 100.0f, 1);
}

std::optional<double> volumetricShrinkage(const Cell& height, const Cell& diameter) {
  if (!present(height) || !present(diameter)) return std::nullopt;
  const float d = static_cast<float>(*diameter), h = static_cast<float>(*height);
  // A diameter of 6 and a height of 2 give 100 - 7200 / 76.3848, about 5.74.
  const float v = 100.0f - d * d * h * 100.0f / 76.3848f;
  return physcalc::asWritten(v, 1);
}

Extents chartExtents(double maxMoisture, double maxShrinkage) {
  // Counted steps, so that a value on a line compares exactly; held at a bound so the loops end.
  const double w = std::isfinite(maxMoisture) ? std::clamp(maxMoisture, -1.0, 1.0e4) : 0.0;
  const double s = std::isfinite(maxShrinkage) ? std::clamp(maxShrinkage, -1.0, 1.0e4) : 0.0;
  // Finds the first multiple of 5 not below the value and adds one step of headroom: 42 leads to
  // 45, then to an axis end of 50.
  int nx = 0;
  while (5.0 * nx < w + collapsecalc::kTol) ++nx;
  ++nx;
  int ny = 0;
  while (ny < s + collapsecalc::kTol) ++ny;
  ++ny;
  Extents e;
  e.x = std::max(40.0f, 5.0f * float(nx));
  e.y = std::max(10.0f, float(ny));
  e.xStep = e.x < 50.00001f ? 5.0f : 10.0f;
  // The divisor just above 10 keeps an axis of exactly 10 at label step 1 and one of 20 at step 2.
  e.labelStep = static_cast<int>(e.y / 10.00001f + 1.0f);
  // An even label step gets an even axis end: 15 with step 2 becomes 16.
  if (e.labelStep % 2 == 0 && static_cast<int>(e.y) % 2 == 1) e.y = float(static_cast<int>(e.y) + 1);
  e.unit = e.x / 20.0f;
  return e;
}

Points collectPoints(const QVector<Reading>& readings, double threshold) {
  Points out;
  if (readings.size() < 3) return out;
  const float t = static_cast<float>(threshold);
  // Starting below zero lets a shrinkage of 0 count as the largest. It is sought among all the
  // readings, whatever their `included` and `fit` flags, and the first of equal values wins.
  float largest = -1.0f, largestW = 0.0f;
  for (const Reading& r : readings) {
    const float w = r.moisture ? static_cast<float>(*r.moisture) : 0.0f;
    const float s = r.shrinkage ? static_cast<float>(*r.shrinkage) : 0.0f;
    const QPointF p(w, 2.0f * s);
    // A reading with both values empty or zero would plot at the origin, so it is left off the
    // chart.
    if (r.included == -1 && !(std::fabs(w) <= 1e-5f && std::fabs(s) <= 1e-5f)) out.chart.append(p);
    if (w > t - 1e-5f && r.fit == -1) out.fit.append(p);
    if (s > largest) {
      largest = s;
      largestW = w;
    }
  }
  out.largestShrinkage = largest;
  out.largest = QPointF(largestW, 2.0f * largest);
  return out;
}

namespace {
// Takes the line y = k x + b and the limit height ym on the doubled scale, hence the halved slope.
// With k = -0.8, b = 16 and ym = 8 the coefficient is 0.4, the intercept 20 and the limit 10, and
// the line is drawn from (20, 0) to (8.75, 9), one unit above the limit line.
Lines linesFrom(float k, float b, float ym, float t) {
  Lines l;
  l.coefficient = std::fabs(k) / 2.0f;
  l.intercept = -b / k;
  float y1 = ym + 1.0f, x1 = (y1 - b) / k;
  // An end left of the y axis is cut back to where the line crosses it, at b.
  if (x1 < 1e-5f) {
    x1 = 0.0f;
    y1 = b;
  }
  l.fitted = {QPointF(l.intercept, 0.0), QPointF(x1, y1)};
  float x2 = (ym - b) / k + 2.0f;
  if (x2 < 1e-5f) x2 = std::fabs(x2);
  l.limitLine = {QPointF(0.0, ym), QPointF(x2, ym)};
  l.limit = (ym - b) / k;
  if (l.limit > 1e-5) l.limitGuide = Segment{QPointF(l.limit, ym), QPointF(l.limit, 0.0)};
  l.thresholdGuide = {QPointF(t, k * t + b), QPointF(t, 0.0)};
  return l;
}
}  // namespace

std::optional<Lines> fitLines(const Points& points, double threshold) {
  if (points.fit.isEmpty() || !points.largest) return std::nullopt;
  const std::optional<lsq::Line> fit = lsq::FitLine(points.fit);
  if (!fit) return std::nullopt;
  const Lines l = linesFrom(fit->slope, fit->intercept, static_cast<float>(points.largest->y()), static_cast<float>(threshold));
  // A level fit has slope 0, and the divisions by it give infinity or NaN; such a fit yields no
  // lines.
  if (!std::isfinite(l.intercept) || !std::isfinite(l.limit)) return std::nullopt;
  return l;
}

std::optional<Lines> restoreLines(double intercept, double limit, double coefficient, double largestShrinkage,
                                  double threshold) {
  if (intercept < 1e-5 || limit < 1e-5 || std::fabs(coefficient) < 1e-5) return std::nullopt;
  const double m = largestShrinkage;
  if (std::fabs(limit - intercept) < 1e-9) return std::nullopt;
  // The slope through (intercept, 0) and (limit, 2m): intercept 20, limit 10 and m = 4 give 8 /
  // -10 = -0.8. The coefficient is kept as passed in, not derived from this slope.
  const double s = 2.0 * m / (limit - intercept);
  if (!std::isfinite(s) || std::fabs(s) < 1e-9) return std::nullopt;
  Lines l;
  l.coefficient = coefficient;
  l.intercept = intercept;
  l.limit = limit;
  double y1 = 2.0 * m + 1.0, x1 = y1 / s + intercept;
  if (x1 < 1e-5) {
    x1 = 0.0;
    y1 = -2.0 * intercept * m / (limit - intercept);
  }
  l.fitted = {QPointF(intercept, 0.0), QPointF(x1, y1)};
  l.limitLine = {QPointF(0.0, 2.0 * m), QPointF(std::fabs(limit + 2.0), 2.0 * m)};
  l.limitGuide = Segment{QPointF(limit, 2.0 * m), QPointF(limit, 0.0)};
  l.thresholdGuide = {QPointF(threshold, (threshold - intercept) * s), QPointF(threshold, 0.0)};
  return l;
}

collapsecalc::PointTexts formatControlPoints(const QVector<QPointF>& points) {
  QVector<QPointF> stored;
  // Stored control points hold the plain shrinkage, so chart point (20, 9) is written as 20 and
  // 4.5; parseControlPoints doubles y again, and the two must change together.
  for (const QPointF& p : points) stored.append(QPointF(p.x(), p.y() / 2.0));
  return pointlist::FormatPoints(stored, 1, 2);
}

QVector<QPointF> parseControlPoints(const QString& x, const QString& y) {
  QVector<QPointF> out = collapsecalc::parseControlPoints(x, y);
  for (QPointF& p : out) p.setY(2.0 * p.y());
  return out;
}

}  // namespace shrinkcalc
