/*
 * Fits a straight line by least squares through one template that reads its coordinates from two
 * callables, so the float and double entry points share the same checks and arithmetic. It makes
 * separate passes because the deviation sums need the finished means. The float fit of points
 * narrows the coordinates to two lists first, while the double fit reads the points directly.
 */
#include "peda/formview/LeastSquaresLine.h"

#include <cmath>

namespace lsq {

namespace {

// The fit in precision T over `count` points read through x(i) and y(i).
template <class T, class X, class Y>
std::optional<BasicLine<T>> fitLine(qsizetype count, X x, Y y, Mean mean) {
  if (count < 2) return std::nullopt;
  for (qsizetype i = 0; i < count; ++i)
    if (!std::isfinite(x(i)) || !std::isfinite(y(i))) return std::nullopt;
  const T n = static_cast<T>(count);
  T xm = 0, ym = 0;
  // In exact arithmetic both branches give the same mean; in T they round differently, so the last
  // digits of the line depend on the choice.
  if (mean == Mean::TermsDivided) {
    for (qsizetype i = 0; i < count; ++i) {
      xm += x(i) / n;
      ym += y(i) / n;
    }
  } else {
    for (qsizetype i = 0; i < count; ++i) {
      xm += x(i);
      ym += y(i);
    }
    xm /= n;
    ym /= n;
  }
  T sxy = 0, sxx = 0;
  for (qsizetype i = 0; i < count; ++i) {
    const T dx = x(i) - xm;
    // For (0,1) and (2,5) the means are 1 and 3, so sxy = 2 + 2 = 4 and sxx = 1 + 1 = 2, giving
    // slope 2 and intercept 3 - 2*1 = 1.
    sxy += dx * (y(i) - ym);
    sxx += dx * dx;
  }
  const T degenerate = static_cast<T>(1e-6);
  // Written as a negated >= so that a NaN sum, which compares false, is refused too. Refusing a
  // tiny sxy keeps out flat lines, because BasicLine::x() divides by the slope.
  if (!(std::fabs(sxx) >= degenerate) || !(std::fabs(sxy) >= degenerate)) return std::nullopt;
  BasicLine<T> line;
  line.slope = sxy / sxx;
  line.intercept = ym - line.slope * xm;
  if (!std::isfinite(line.slope) || !std::isfinite(line.intercept)) return std::nullopt;
  return line;
}

}  // namespace

std::optional<Line> FitLine(const QVector<float>& xs, const QVector<float>& ys, Mean mean) {
  return fitLine<float>(
      std::min(xs.size(), ys.size()), [&](qsizetype i) { return xs[i]; }, [&](qsizetype i) { return ys[i]; }, mean);
}

std::optional<Line> FitLine(const QVector<QPointF>& points, Mean mean) {
  QVector<float> xs, ys;
  xs.reserve(points.size());
  ys.reserve(points.size());
  for (const QPointF& p : points) {
    xs.append(static_cast<float>(p.x()));
    ys.append(static_cast<float>(p.y()));
  }
  return FitLine(xs, ys, mean);
}

std::optional<LineD> FitLineDouble(const QVector<QPointF>& points, Mean mean) {
  return fitLine<double>(
      points.size(), [&](qsizetype i) { return points[i].x(); }, [&](qsizetype i) { return points[i].y(); }, mean);
}

}  // namespace lsq
