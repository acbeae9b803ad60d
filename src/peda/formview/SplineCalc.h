#pragma once
// The computation of the smooth curve of the test charts, without drawing:
// control points -> interpolation points (a tridiagonal system) -> clamped
// cubic B-spline over the polygon extended at both ends -> 150 samples.
// Every lookup works on the samples of the last Compute with straight-line
// interpolation between neighbouring samples. CSplineElement draws it.

#include <array>
#include <functional>
#include <vector>

#include "platform/draw/DrawTypes.h"

class SplineCalc {
 public:
  static constexpr int kMaxControlPoints = 100;
  static constexpr int kSamples = 150;

  // Copies the first `count` points. False, nothing changed, for a count
  // above 100, below 0 or above the points given.
  bool SetControlPoints(int count, const CFPointArray& points);
  void GetControlPoints(CFPointArray& points) const;
  int GetControlPointCount() const { return int(m_control.size()); }
  const std::vector<CFPoint>& ControlPoints() const { return m_control; }
  const std::vector<CFPoint>& InterpolationPoints() const { return m_interp; }
  const std::vector<int>& Knots() const { return m_knots; }
  // Moves one control point by the offset; false for an index out of range.
  bool MoveControlPoint(int index, const CFPoint& offset);

  // Recomputes the samples. False, nothing changed, with fewer than two
  // control points (a curve needs a direction at its ends) or when the
  // interpolation system cannot be solved.
  bool Compute();
  bool HasSamples() const { return m_hasSamples; }
  double SampleX(int i) const { return m_x[size_t(i)]; }
  double SampleY(int i) const { return m_y[size_t(i)]; }
  double SampleZ(int i) const { return m_z[size_t(i)]; }
  // For curves that reshape their samples (the grading curve keeps itself monotone).
  void SetSample(int i, double x, double y) {
    m_x[size_t(i)] = x;
    m_y[size_t(i)] = y;
  }

  // Lookups. A value lies on segment i (samples i and i+1, i = 0..148) when
  // it lies between the two ends, both included; a value at an inner sample
  // is therefore reported by both segments that meet there. A segment whose
  // two ends share the looked-at coordinate reports its first end.
  void GetXAtY(double y, std::vector<double>& xs) const;
  // y values at x; |y| < 1e-6 becomes 0 (negative values are kept); with
  // clamp a y above 99.99999 becomes 100. Returns the count.
  int GetYAtX(double x, std::vector<double>& ys, bool clamp) const;
  // Convenience: the first value, false when the curve does not reach it.
  bool FirstXAtY(double y, double* x) const;
  bool FirstYAtX(double x, double* y, bool clamp) const;
  // Highest (lowest) of samples 0..148, the first of equal ones; maxY starts
  // at -10000 (minY at 10000) and the point is untouched when none beats it.
  void GetMaxPoint(double* maxY, CFPoint* point) const;
  void GetMinPoint(double* minY, CFPoint* point) const;
  // Slope of the first (non-vertical) segment holding p.x.
  bool GetSlopeAtX(const CFPoint& p, double* slope) const;
  // Curvature of the circle through three points; -10 when they are in line.
  static double CircleCurvature(const CFPoint& a, const CFPoint& b, const CFPoint& c);
  bool GetCurvatureAt(const CFPoint& p, double* curvature) const;
  CFPoint GetMaxCurvaturePoint(double* curvature) const;
  // Highest curvature within the run-th stretch of samples whose x lie in [low, high].
  CFPoint FindMaxCurvaturePoint(float low, float high, int run, double* curvature) const;
  // Crossings with y = slope*x + intercept (at most 20).
  bool IntersectWithSlopeLine(double slope, double intercept, CFPointArray& points) const;
  // Crossings with the line through p1 and p2: mode 1 all of them, other
  // modes only those on the segment p1-p2. A vertical line is crossed at its x.
  bool IntersectWithLine(int mode, const CFPoint& p1, const CFPoint& p2, CFPointArray& points) const;
  void IntersectWithPointSlope(const CFPoint& p, double slope, CFPointArray& points) const;
  // Length along the samples between the samples nearest a and b (within
  // tolerance); -1 when either is not found.
  double GetArcLength(const CFPoint& a, const CFPoint& b, double tolerance) const;
  // Points at 1000 steps from x1 to x2 where the curve is two- or three-valued.
  void SampleBetween(double x1, double x2, CFPointArray& points) const;

 private:
  // What the curvature search does with a window of three samples.
  enum class Window { Skip, Take, Stop };
  // The middle sample of the sharpest window accepted by `choose`, windows
  // from `first` on; sample 1 (curvature -1) when none is.
  CFPoint SharpestWindow(int first, const std::function<Window(int)>& choose, double* curvature) const;

  std::vector<CFPoint> m_control;
  std::vector<CFPoint> m_interp;
  std::vector<int> m_knots;  // built for the control-point count it was built for
  std::array<double, kSamples> m_x{}, m_y{}, m_z{};
  bool m_hasSamples = false;
};
