/*
 * Turns a handful of control points into a dense polyline and answers geometric questions about
 * it: values, extremes, slope, curvature, crossings and length. Compute does the fitting and fills
 * the sample arrays, which the lookups then walk segment by segment from the start of the curve.
 * Setting or moving control points leaves the samples as they were, so Compute must run again
 * before lookups follow the change. Samples altered through SetSample are what the lookups see
 * until the next Compute overwrites them.
 */
#include "peda/formview/SplineCalc.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/Geometry.h"

namespace {

// Takes the ends in either order and counts both as inside: for ends 5 and 2 and v = 3 the
// differences are 2 and -1, so it holds. A NaN fails every comparison and gives false.
bool between(double a0, double a1, double v) {
  return (a0 - v >= 0 && a1 - v <= 0) || (a0 - v <= 0 && a1 - v >= 0);
}

}  // namespace

bool SplineCalc::SetControlPoints(int count, const CFPointArray& points) {
  if (count < 0 || count > kMaxControlPoints || count > points.size()) return false;
  m_control.assign(points.begin(), points.begin() + count);
  return true;
}

void SplineCalc::GetControlPoints(CFPointArray& points) const {
  points.clear();
  for (const CFPoint& p : m_control) points.append(p);
}

bool SplineCalc::MoveControlPoint(int index, const CFPoint& offset) {
  if (index < 0 || index >= int(m_control.size())) return false;
  m_control[size_t(index)] += offset;
  return true;
}

// Members are written after the system has been solved, so both early returns leave the former
// curve usable.
bool SplineCalc::Compute() {
  const int n = int(m_control.size());
  if (n < 2) return false;

  // 1. Interpolation points: rows (6 0 ...), (1 4 1), ..., (... 0 6), right side 6 * coordinate.
  std::vector<double> a(size_t(n) * size_t(n), 0.0), b(size_t(n) * 3);
  for (int i = 0; i < n; ++i) {
    // The end rows read 6p = 6c, which pins the first and last interpolation points to their
    // control points. Inner rows carry the 1-4-1 weights of a uniform cubic B-spline at a knot.
    // With two points both rows are end rows and the solution is the control points themselves.
    if (i == 0 || i == n - 1) {
      a[size_t(i * n + i)] = 6.0;
    } else {
      a[size_t(i * n + i - 1)] = 1.0;
      a[size_t(i * n + i)] = 4.0;
      a[size_t(i * n + i + 1)] = 1.0;
    }
    b[size_t(i * 3 + 0)] = 6.0 * m_control[size_t(i)].x;
    b[size_t(i * 3 + 1)] = 6.0 * m_control[size_t(i)].y;
    b[size_t(i * 3 + 2)] = 6.0 * m_control[size_t(i)].z;
  }
  // The solver works in place: from here on b holds the interpolation points instead of the right
  // side.
  if (!gaussj(a.data(), n, b.data(), 3)) return false;
  std::vector<CFPoint> interp(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    interp[size_t(i)] = CFPoint(float(b[size_t(i * 3)]), float(b[size_t(i * 3 + 1)]), float(b[size_t(i * 3 + 2)]));

  // 2. Extended polygon (float arithmetic), n + 4 points.
  const CFPoint& p0 = interp[0];
  const CFPoint& p1 = interp[1];
  const CFPoint& pl = interp[size_t(n - 1)];
  const CFPoint& pm = interp[size_t(n - 2)];
  std::vector<CFPoint> poly;
  poly.reserve(size_t(n) + 4);
  // Two extra points continue the first leg backwards, the farther one first so that the polygon
  // keeps its direction: with x 0 and 10 they lie at -0.01 and -0.001. The clamped curve starts at
  // the outermost one, so the true end lies within the sampled range. The far end is treated
  // alike.
  poly.emplace_back(p0.x - (p1.x - p0.x) * 0.001f, p0.y - (p1.y - p0.y) * 0.001f);
  poly.emplace_back(p0.x - (p1.x - p0.x) * 0.0001f, p0.y - (p1.y - p0.y) * 0.0001f);
  for (const CFPoint& p : interp) poly.push_back(p);
  poly.emplace_back(pl.x - (pm.x - pl.x) * 0.0001f, pl.y - (pm.y - pl.y) * 0.0001f);
  poly.emplace_back(pl.x - (pm.x - pl.x) * 0.001f, pl.y - (pm.y - pl.y) * 0.001f);

  // 3. Knots 0,0,0,0,1,...,n,n+1,n+1,n+1,n+1 for the present count.
  const int m = n + 3, k = 4;
  if (int(m_knots.size()) != m + k + 1) {
    m_knots.assign(size_t(m + k + 1), 0);
    for (int i = 0; i <= m + k; ++i) m_knots[size_t(i)] = i < k ? 0 : (i <= m ? i - k + 1 : m - k + 2);
  }

  // 4. Sampling: Cox-de Boor, terms with a zero denominator left out.
  const int nb = m + k;  // basis functions of order 1: indices 0..m+k-1
  std::vector<double> N(size_t(nb) + 1);
  auto eval = [&](double t, double* out) {
    // Order 1 marks the one knot span holding t. Spans are open at their upper end, so t at the
    // last knot would fall in none and give a zero point.
    std::fill(N.begin(), N.end(), 0.0);
    for (int i = 0; i < nb; ++i)
      if (m_knots[size_t(i)] <= t && t < m_knots[size_t(i + 1)]) N[size_t(i)] = 1.0;
    for (int kk = 2; kk <= k; ++kk) {
      // Raises the order in place. Going upwards matters: N[i + 1] must still hold the previous
      // order when N[i] is replaced.
      for (int i = 0; i + kk <= nb; ++i) {
        double v = 0.0;
        const double d1 = m_knots[size_t(i + kk - 1)] - m_knots[size_t(i)];
        const double d2 = m_knots[size_t(i + kk)] - m_knots[size_t(i + 1)];
        if (d1 != 0.0) v += (t - m_knots[size_t(i)]) / d1 * N[size_t(i)];
        if (d2 != 0.0) v += (m_knots[size_t(i + kk)] - t) / d2 * N[size_t(i + 1)];
        N[size_t(i)] = v;
      }
    }
    out[0] = out[1] = out[2] = 0.0;
    for (int j = 0; j <= m; ++j) {
      out[0] += N[size_t(j)] * poly[size_t(j)].x;
      out[1] += N[size_t(j)] * poly[size_t(j)].y;
      out[2] += N[size_t(j)] * poly[size_t(j)].z;
    }
  };
  // The step divides the parameter range 0..n+1 into 149 parts, and the loop stops one sample
  // short of its end.
  const double step = double(m - k + 2) / 149.0;
  for (int s = 0; s < kSamples - 1; ++s) {
    double pt[3];
    eval(s * step, pt);
    m_x[size_t(s)] = pt[0];
    m_y[size_t(s)] = pt[1];
    m_z[size_t(s)] = pt[2];
  }
  // The last sample is set directly, because a clamped curve ends at its last polygon point and
  // eval yields zero there.
  m_x[kSamples - 1] = poly.back().x;
  m_y[kSamples - 1] = poly.back().y;
  m_z[kSamples - 1] = poly.back().z;
  m_interp = std::move(interp);
  m_hasSamples = true;
  return true;
}

// Results follow the curve from its start, not the size of x. On a segment from (2, 10) to (4,
// 20), y = 15 gives 2 + 5 * 2 / 10 = 3.
void SplineCalc::GetXAtY(double y, std::vector<double>& xs) const {
  xs.clear();
  if (!m_hasSamples) return;
  for (int i = 0; i < kSamples - 1; ++i) {
    const double y0 = m_y[size_t(i)], y1 = m_y[size_t(i + 1)];
    if (!between(y0, y1, y)) continue;
    const double x0 = m_x[size_t(i)], x1 = m_x[size_t(i + 1)];
    xs.push_back(y1 == y0 ? x0 : x0 + (y - y0) * (x1 - x0) / (y1 - y0));
  }
}

int SplineCalc::GetYAtX(double x, std::vector<double>& ys, bool clamp) const {
  ys.clear();
  if (!m_hasSamples) return 0;
  for (int i = 0; i < kSamples - 1; ++i) {
    const double x0 = m_x[size_t(i)], x1 = m_x[size_t(i + 1)];
    if (!between(x0, x1, x)) continue;
    const double y0 = m_y[size_t(i)], y1 = m_y[size_t(i + 1)];
    double y = x1 == x0 ? y0 : y0 + (x - x0) * (y1 - y0) / (x1 - x0);
    if (std::fabs(y) < 1e-6) y = 0.0;
    // The clamp works on the upper side alone: 99.999995 and 120 both become 100.
    if (clamp && y > 99.99999) y = 100.0;
    ys.push_back(y);
  }
  return int(ys.size());
}

// "First" means nearest the start of the curve. A null x merely asks whether the value is reached,
// and on false *x is left as it was.
bool SplineCalc::FirstXAtY(double y, double* x) const {
  std::vector<double> xs;
  GetXAtY(y, xs);
  if (xs.empty()) return false;
  if (x) *x = xs.front();
  return true;
}

bool SplineCalc::FirstYAtX(double x, double* y, bool clamp) const {
  std::vector<double> ys;
  if (GetYAtX(x, ys, clamp) == 0) return false;
  if (y) *y = ys.front();
  return true;
}

// Either output may be null. The comparison is strict, which is what keeps the first of equal
// samples; GetMinPoint mirrors this.
void SplineCalc::GetMaxPoint(double* maxY, CFPoint* point) const {
  double best = -10000.0;
  if (m_hasSamples) {
    for (int i = 0; i < kSamples - 1; ++i) {
      if (m_y[size_t(i)] > best) {
        best = m_y[size_t(i)];
        if (point) *point = CFPoint(float(m_x[size_t(i)]), float(m_y[size_t(i)]), float(m_z[size_t(i)]));
      }
    }
  }
  if (maxY) *maxY = best;
}

void SplineCalc::GetMinPoint(double* minY, CFPoint* point) const {
  double best = 10000.0;
  if (m_hasSamples) {
    for (int i = 0; i < kSamples - 1; ++i) {
      if (m_y[size_t(i)] < best) {
        best = m_y[size_t(i)];
        if (point) *point = CFPoint(float(m_x[size_t(i)]), float(m_y[size_t(i)]), float(m_z[size_t(i)]));
      }
    }
  }
  if (minY) *minY = best;
}

// Uses p.x and ignores p.y. At an inner sample the earlier segment supplies the slope, unless it
// is vertical and the search moves on.
bool SplineCalc::GetSlopeAtX(const CFPoint& p, double* slope) const {
  if (!m_hasSamples) return false;
  for (int i = 0; i < kSamples - 1; ++i) {
    const double x0 = m_x[size_t(i)], x1 = m_x[size_t(i + 1)];
    if (!between(x0, x1, p.x) || x0 == x1) continue;
    if (slope) *slope = (m_y[size_t(i)] - m_y[size_t(i + 1)]) / (x0 - x1);
    return true;
  }
  return false;
}

double SplineCalc::CircleCurvature(const CFPoint& a, const CFPoint& b, const CFPoint& c) {
  const double ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
  // D is, up to sign, the cross product of the two legs, so it vanishes for points in line. A and
  // B are the right sides of the perpendicular bisectors, whose meeting point is the centre. For
  // (2,0), (0,2), (-2,0), D is -8, the centre (0,0) and the result 1 / 2.
  const double D = (cx - bx) * (by - ay) - (bx - ax) * (cy - by);
  if (std::fabs(D) < 1e-12) return -10.0;
  const double A = bx * bx + by * by - ax * ax - ay * ay;
  const double B = cx * cx + cy * cy - bx * bx - by * by;
  const double x0 = -0.5 * ((cy - by) * A - (by - ay) * B) / D;
  const double y0 = 0.5 * ((cx - bx) * A - (bx - ax) * B) / D;
  const double r = std::sqrt((y0 - ay) * (y0 - ay) + (x0 - ax) * (x0 - ax));
  return r > 0.0 ? 1.0 / r : -10.0;
}

bool SplineCalc::GetCurvatureAt(const CFPoint& p, double* curvature) const {
  if (!m_hasSamples) return false;
  auto sample = [&](int i) { return CFPoint(float(m_x[size_t(i)]), float(m_y[size_t(i)]), float(m_z[size_t(i)])); };
  for (int i = 0; i < kSamples - 1; ++i) {
    if (!between(m_x[size_t(i)], m_x[size_t(i + 1)], p.x) || !between(m_y[size_t(i)], m_y[size_t(i + 1)], p.y))
      continue;
    // The sample nearer to p becomes the middle of the three. At either end of the curve the
    // triple is shifted inwards: for i = 148 it is 147, 148, 149, since there is no sample 150.
    int first;
    if (p.Distance(sample(i + 1)) < p.Distance(sample(i)))
      first = i == kSamples - 2 ? kSamples - 3 : i;
    else
      first = i >= 1 ? i - 1 : 0;
    const double c = CircleCurvature(sample(first), sample(first + 1), sample(first + 2));
    if (curvature) *curvature = c;
    // The negative marker for points in line is still stored in *curvature, but reported as false.
    return c >= 0.0;
  }
  return false;
}

CFPoint SplineCalc::SharpestWindow(int first, const std::function<Window(int)>& choose, double* curvature) const {
  double best = -1.0;
  int bestIndex = 1;
  if (m_hasSamples) {
    // A window spans samples i to i + 2, so 147 is the last that fits. Starting best at -1 lets
    // windows in line, which score -10, lose without a test of their own.
    for (int i = first; i <= 147; ++i) {
      const Window w = choose(i);
      if (w == Window::Stop) break;
      if (w == Window::Skip) continue;
      const double c = CircleCurvature(CFPoint(float(m_x[size_t(i)]), float(m_y[size_t(i)])),
                                       CFPoint(float(m_x[size_t(i + 1)]), float(m_y[size_t(i + 1)])),
                                       CFPoint(float(m_x[size_t(i + 2)]), float(m_y[size_t(i + 2)])));
      if (c > best) {
        best = c;
        bestIndex = i + 1;
      }
    }
  }
  if (curvature) *curvature = best;
  return CFPoint(float(m_x[size_t(bestIndex)]), float(m_y[size_t(bestIndex)]));
}

CFPoint SplineCalc::GetMaxCurvaturePoint(double* curvature) const {
  return SharpestWindow(1, [](int) { return Window::Take; }, curvature);
}

// The callback counts stretches as it goes and so relies on SharpestWindow calling it with rising
// i. With run = 2 the first stretch is skipped, the second taken, and the third ends the search. A
// run below 1 finds nothing and gives curvature -1.
CFPoint SplineCalc::FindMaxCurvaturePoint(float low, float high, int run, double* curvature) const {
  int runNo = 0;
  bool inRun = false;
  return SharpestWindow(0, [&](int i) {
    // All three samples must lie in range, so a stretch shorter than three samples is not counted
    // as a run.
    for (int k = 0; k < 3; ++k)
      if (m_x[size_t(i + k)] < low || m_x[size_t(i + k)] > high) {
        inRun = false;
        return Window::Skip;
      }
    if (!inRun) {
      inRun = true;
      ++runNo;
    }
    if (runNo > run) return Window::Stop;
    if (runNo < run) return Window::Skip;
    return Window::Take;
  }, curvature);
}

// The return value is true even when nothing is crossed; the number of points tells.
bool SplineCalc::IntersectWithSlopeLine(double slope, double intercept, CFPointArray& points) const {
  points.clear();
  if (!m_hasSamples) return true;
  constexpr int kMax = 20;
  if (std::fabs(slope) >= 1e-8) {
    const double m = -1.0 / slope;
    double prev = 0.0;
    for (int i = 0; i < kSamples - 1 && points.size() < kMax; ++i) {
      // Drops a perpendicular from the sample onto the line; f is the y of its foot, and d changes
      // sign where the curve changes sides. For y = x, sample (2,4) gives c = 6, f = 3, d = -1,
      // and sample (5,4) gives c = 9, f = 4.5, d = 0.5. The crossing is then reported as their
      // midpoint, (3.5, 4).
      const double c = m_y[size_t(i)] - m * m_x[size_t(i)];
      const double f = m * (c - intercept) / (slope - m) + c;
      const double d = f - m_y[size_t(i)];
      if (i >= 1 && prev * d <= 0.0)
        points.append(CFPoint(float((m_x[size_t(i - 1)] + m_x[size_t(i)]) / 2),
                              float((m_y[size_t(i - 1)] + m_y[size_t(i)]) / 2),
                              float((m_z[size_t(i - 1)] + m_z[size_t(i)]) / 2)));
      prev = d;
    }
  } else {
    // A nearly level line would make -1 / slope explode, so it is looked up as a plain y value.
    std::vector<double> xs;
    GetXAtY(intercept, xs);
    for (double x : xs) {
      if (points.size() >= kMax) break;
      points.append(CFPoint(float(x), float(intercept), 0.0f));
    }
  }
  return true;
}

bool SplineCalc::IntersectWithLine(int mode, const CFPoint& p1, const CFPoint& p2, CFPointArray& points) const {
  CFPointArray all;
  if (p1.x == p2.x) {
    // A vertical line: the curve's values at its x.
    std::vector<double> ys;
    GetYAtX(p1.x, ys, false);
    for (double y : ys)
      if (all.size() < 20) all.append(CFPoint(p1.x, float(y), 0.0f));
  } else {
    const float slope = (p1.y - p2.y) / (p1.x - p2.x);
    const float intercept = p1.y - p1.x * slope;
    IntersectWithSlopeLine(slope, intercept, all);
  }
  points.clear();
  if (mode == 1) {
    points = all;
    return true;
  }
  const double d = p1.Distance(p2);
  // For a point on the line, being no farther than d from both ends means lying between them: with
  // ends at 0 and 10, a crossing at 12 is 12 from the first and drops out. The limit of 20 has
  // already been applied before this filter.
  for (const CFPoint& q : all)
    if (q.Distance(p1) <= d && q.Distance(p2) <= d) points.append(q);
  return true;
}

void SplineCalc::IntersectWithPointSlope(const CFPoint& p, double slope, CFPointArray& points) const {
  const float intercept = p.y - p.x * float(slope);
  IntersectWithSlopeLine(slope, intercept, points);
}

double SplineCalc::GetArcLength(const CFPoint& a, const CFPoint& b, double tolerance) const {
  if (!m_hasSamples) return -1.0;
  int ia = -1, ib = -1;
  for (int i = 0; i < kSamples - 1 && (ia < 0 || ib < 0); ++i) {
    const CFPoint s{float(m_x[size_t(i)]), float(m_y[size_t(i)]), float(m_z[size_t(i)])};
    // Each point takes the first sample, counted from the start, that is closer than the
    // tolerance; a tolerance of 0 matches none.
    if (ia < 0 && float(s.Distance(a)) < tolerance) ia = i;
    if (ib < 0 && float(s.Distance(b)) < tolerance) ib = i;
  }
  if (ia < 0 || ib < 0) return -1.0;
  // Lets a and b come in either order; both on the same sample give length 0.
  if (ia > ib) std::swap(ia, ib);
  double len = 0.0;
  for (int i = ia; i < ib; ++i)
    len += std::sqrt((m_x[size_t(i + 1)] - m_x[size_t(i)]) * (m_x[size_t(i + 1)] - m_x[size_t(i)]) +
                     (m_y[size_t(i + 1)] - m_y[size_t(i)]) * (m_y[size_t(i + 1)] - m_y[size_t(i)]) +
                     (m_z[size_t(i + 1)] - m_z[size_t(i)]) * (m_z[size_t(i + 1)] - m_z[size_t(i)]));
  return len;
}

void SplineCalc::SampleBetween(double x1, double x2, CFPointArray& points) const {
  points.clear();
  const double step = (x2 - x1) / 1000.0;
  // Written as a negation so that a NaN step is refused too, along with x2 at or below x1.
  if (!(step > 0.0) || !std::isfinite(step)) return;
  std::vector<double> ys;
  double x = x1;
  // The guard ends the loop even when the step is too small beside x for the addition to change
  // it.
  for (int guard = 0; x < x2 && guard <= 1001; ++guard, x += step) {
    GetYAtX(x, ys, true);
    // Two values contribute the lower one; counts other than two or three contribute nothing.
    if (ys.size() == 2) {
      points.append(CFPoint(float(x), float(std::min(ys[0], ys[1])), 0.0f));
    } else if (ys.size() == 3) {
      std::sort(ys.begin(), ys.end());
      // Three values count when the lowest two almost touch: 1.00, 1.01 and 5.00 give a point at
      // 1.00, unless a point already collected lies within 0.01 of that height.
      if (ys[1] - ys[0] < 0.02) {
        bool near = false;
        for (const CFPoint& p : points)
          if (std::fabs(p.y - ys[0]) < 0.01) near = true;
        if (!near) points.append(CFPoint(float(x), float(ys[0]), 0.0f));
      }
    }
  }
}
