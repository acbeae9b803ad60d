#pragma once
// The straight line through a set of chart points by least squares, as every
// curve page fits it: single-precision arithmetic, the means taken either as
// the sum of each term divided by n (the usual way of the pages) or as the
// sum divided by n, and no line when the spread Sxx or the co-spread Sxy is
// below 1e-6 in magnitude (all points at one x, or no trend at all). A
// caller never receives a NaN or infinite line.

#include <QPointF>
#include <QVector>
#include <optional>

namespace lsq {

// y = intercept + slope * x.
struct Line {
  float slope = 0.0f;
  float intercept = 0.0f;
  float y(float x) const { return intercept + slope * x; }
  // The x at which the line reaches y (a fitted line is never horizontal).
  float x(float y) const { return (y - intercept) / slope; }
};

enum class Mean {
  TermsDivided,  // x̄ = Σ(x/n)
  SumDivided,    // x̄ = Σx / n
};

// The threshold below which Sxx or Sxy counts as zero.
inline constexpr float kDegenerate = 1e-6f;

// The fitted line over the points paired by position (up to the shorter
// list); none with fewer than two points, a non-finite coordinate, or a
// degenerate spread.
std::optional<Line> FitLine(const QVector<float>& xs, const QVector<float>& ys, Mean mean = Mean::TermsDivided);
std::optional<Line> FitLine(const QVector<QPointF>& points, Mean mean = Mean::TermsDivided);

}  // namespace lsq
