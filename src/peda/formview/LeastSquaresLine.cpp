#include "peda/formview/LeastSquaresLine.h"

#include <cmath>

namespace lsq {

std::optional<Line> FitLine(const QVector<float>& xs, const QVector<float>& ys, Mean mean) {
  const qsizetype count = std::min(xs.size(), ys.size());
  if (count < 2) return std::nullopt;
  for (qsizetype i = 0; i < count; ++i)
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return std::nullopt;
  const float n = static_cast<float>(count);
  float xm = 0.0f, ym = 0.0f;
  if (mean == Mean::TermsDivided) {
    for (qsizetype i = 0; i < count; ++i) {
      xm += xs[i] / n;
      ym += ys[i] / n;
    }
  } else {
    for (qsizetype i = 0; i < count; ++i) {
      xm += xs[i];
      ym += ys[i];
    }
    xm /= n;
    ym /= n;
  }
  float sxy = 0.0f, sxx = 0.0f;
  for (qsizetype i = 0; i < count; ++i) {
    const float dx = xs[i] - xm;
    sxy += dx * (ys[i] - ym);
    sxx += dx * dx;
  }
  if (!(std::fabs(sxx) >= kDegenerate) || !(std::fabs(sxy) >= kDegenerate)) return std::nullopt;
  Line line;
  line.slope = sxy / sxx;
  line.intercept = ym - line.slope * xm;
  if (!std::isfinite(line.slope) || !std::isfinite(line.intercept)) return std::nullopt;
  return line;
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

}  // namespace lsq
