#pragma once
// The straight line through a set of chart points by least squares, as every
// curve page fits it: single-precision arithmetic (double where a result has
// always been computed in doubles), the means taken either as
// the sum of each term divided by n (the usual way of the pages) or as the
// sum divided by n, and no line when the spread Sxx or the co-spread Sxy is
// below 1e-6 in magnitude (all points at one x, or no trend at all). A
// caller never receives a NaN or infinite line.

#include <QPointF>
#include <QVector>
#include <optional>

namespace lsq {

// y = intercept + slope * x, in the precision the fit ran in.
template <class T>
struct BasicLine {
  T slope = 0;
  T intercept = 0;
  T y(T x) const { return intercept + slope * x; }
  // The x at which the line reaches y (a fitted line is never horizontal).
  T x(T y) const { return (y - intercept) / slope; }
};
using Line = BasicLine<float>;
using LineD = BasicLine<double>;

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
// The same fit in double precision, for lines whose results were always
// computed in doubles (the triaxial stress path); the same 1e-6 threshold.
std::optional<LineD> FitLineDouble(const QVector<QPointF>& points, Mean mean = Mean::TermsDivided);

}  // namespace lsq
