/*
 * Solves small dense linear systems in place and answers basic questions about straight lines:
 * direction, coefficients and crossing point. The functions hold no state and depend on each other
 * only where the float version of line_point_inter calls the double one. Degenerate input, such as
 * a singular matrix or parallel lines, is reported through a false return.
 */
#include "platform/draw/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

bool gaussj(double* a, int n, double* b, int m) {
  if (n < 1 || !a || !b || m < 1) return false;
  std::vector<int> indxc(n), indxr(n), ipiv(n, 0);
  for (int i = 0; i < n; ++i) {
    double big = 0.0;
    int irow = -1, icol = -1;
    for (int j = 0; j < n; ++j) {
      if (ipiv[j] == 1) continue;
      for (int k = 0; k < n; ++k) {
        // Only rows and columns without a pivot so far compete, so each column is reduced exactly
        // once. The largest remaining value limits rounding error.
        if (ipiv[k] == 0 && std::fabs(a[j * n + k]) >= big) {
          big = std::fabs(a[j * n + k]);
          irow = j;
          icol = k;
        }
      }
    }
    if (irow < 0 || big == 0.0 || !std::isfinite(big)) return false;
    ++ipiv[icol];
    if (irow != icol) {
      for (int l = 0; l < n; ++l) std::swap(a[irow * n + l], a[icol * n + l]);
      for (int l = 0; l < m; ++l) std::swap(b[irow * m + l], b[icol * m + l]);
    }
    indxr[i] = irow;
    indxc[i] = icol;
    const double pivinv = 1.0 / a[icol * n + icol];
    // Writing 1 here before scaling leaves the inverse's column in place of the unit column, so no
    // second matrix is needed.
    a[icol * n + icol] = 1.0;
    for (int l = 0; l < n; ++l) a[icol * n + l] *= pivinv;
    for (int l = 0; l < m; ++l) b[icol * m + l] *= pivinv;
    for (int ll = 0; ll < n; ++ll) {
      if (ll == icol) continue;
      const double dum = a[ll * n + icol];
      a[ll * n + icol] = 0.0;
      for (int l = 0; l < n; ++l) a[ll * n + l] -= a[icol * n + l] * dum;
      for (int l = 0; l < m; ++l) b[ll * m + l] -= b[icol * m + l] * dum;
    }
  }
  // b already holds the solution; this only puts the inverse left in a into order, undoing the row
  // swaps as column swaps, last one first.
  for (int l = n - 1; l >= 0; --l) {
    if (indxr[l] != indxc[l])
      for (int k = 0; k < n; ++k) std::swap(a[k * n + indxr[l]], a[k * n + indxc[l]]);
  }
  return true;
}

double get_line_angle(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  if (dx == 0.0 && dy == 0.0) return 0.0;
  double a = std::atan2(dy, dx);
  if (a < 0.0) a += 2.0 * std::numbers::pi;
  // A tiny negative angle such as -1e-20 rounds to exactly 2*pi after the addition, which would
  // fall outside the half-open range.
  if (a >= 2.0 * std::numbers::pi) a = 0.0;
  return a;
}

void line_func(double x1, double y1, double x2, double y2, double* a, double* b, double* c) {
  const double dx = x2 - x1, dy = y2 - y1;
  if (a) *a = dx;
  if (b) *b = dy;
  // For (0, 1)-(2, 5) this gives a = 2, b = 4, c = 2, which is y = 2x + 1.
  if (c) *c = y1 * dx - x1 * dy;
}

bool line_point_inter(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double* x, double* y) {
  const double d1x = x2 - x1, d1y = y2 - y1, d2x = x4 - x3, d2y = y4 - y3;
  const double den = d1x * d2y - d1y * d2x;
  // Comparing den with the segments' sizes makes the parallel test independent of the drawing's
  // units.
  const double scale = std::max({std::fabs(d1x), std::fabs(d1y)}) * std::max({std::fabs(d2x), std::fabs(d2y)});
  if (scale == 0.0 || std::fabs(den) <= 1e-12 * scale) return false;
  const double t = ((x3 - x1) * d2y - (y3 - y1) * d2x) / den;
  if (x) *x = x1 + t * d1x;
  if (y) *y = y1 + t * d1y;
  return true;
}

bool line_point_inter(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      float* x, float* y) {
  double dx = 0.0, dy = 0.0;
  if (!line_point_inter(x1, y1, x2, y2, x3, y3, x4, y4, &dx, &dy)) return false;
  if (x) *x = float(dx);
  if (y) *y = float(dy);
  return true;
}
