// Solver, line helpers and the world-to-device mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/draw/DrawTypes.h"
#include "platform/draw/Geometry.h"

namespace {

// Checks the arithmetic under the drawings: solving linear equations, line angles and crossings,
// and the mapping between world and device points. The solver overwrites the right-hand sides with
// the solution, while the line helpers hand results back through pointers. Refusals return false,
// and the crossing point and the scale must then keep their former values.
TEST(Geometry, GaussJordanSolvesSeveralRightHandSidesAndRefusesSingular) {
  // 2x + y - z = 8, -3x - y + 2z = -11, -2x + y + 2z = -3 -> (2, 3, -1); second side doubled.
  double a[9] = {2, 1, -1, -3, -1, 2, -2, 1, 2};
  // Row by row, the two sides next to each other, so side k of unknown i is read from b[i * 2 +
  // k].
  double b[6] = {8, 16, -11, -22, -3, -6};
  ASSERT_TRUE(gaussj(a, 3, b, 2));
  const double want[3] = {2, 3, -1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b[i * 2], want[i], 1e-12) << i;
    EXPECT_NEAR(b[i * 2 + 1], 2 * want[i], 1e-12) << i;
  }
  // The second row is twice the first, so no pivot is left for it.
  double s[4] = {1, 2, 2, 4}, r[2] = {1, 2};
  EXPECT_FALSE(gaussj(s, 2, r, 1));
  EXPECT_FALSE(gaussj(s, 0, r, 1));
}

TEST(Geometry, LineAngleFunctionAndCrossing) {
  struct Case {
    double x1, y1, x2, y2, degrees;
  };
  const Case cases[] = {{0, 0, 1, 0, 0}, {0, 0, 1, 1, 45}, {0, 0, -1, 0, 180}, {0, 0, 1, -1, 315}, {2, 2, 2, 2, 0}};
  for (const Case& c : cases) {
    const double a = get_line_angle(c.x1, c.y1, c.x2, c.y2);
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 2 * std::numbers::pi);
    // The factor is about 3e-6 below 180/pi, which puts 315 degrees off by less than 2e-5, within
    // the tolerance.
    EXPECT_NEAR(a * 57.2957763671875, c.degrees, 1e-4) << c.x2 << "," << c.y2;
  }
  double a, b, c;
  line_func(0, 1, 2, 5, &a, &b, &c);
  EXPECT_DOUBLE_EQ(c / a, 1.0);  // intercept
  EXPECT_DOUBLE_EQ(b / a, 2.0);  // slope
  double x = 9, y = 9;
  ASSERT_TRUE(line_point_inter(0, 0, 4, 4, 0, 4, 4, 0, &x, &y));
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_DOUBLE_EQ(y, 2);
  EXPECT_FALSE(line_point_inter(0, 0, 1, 1, 0, 1, 1, 2, &x, &y));  // parallel
  EXPECT_DOUBLE_EQ(x, 2);
}

TEST(Geometry, MappingFitsCentresAndZoomsAboutAPoint) {
  CFCoor c;
  // Width allows 200 / 10 = 20 and height 200 / 5 = 40; the smaller scale fits both.
  ASSERT_TRUE(c.FitRect(CFRect(0, 0, 10, 5), QRectF(0, 0, 200, 200)));
  EXPECT_DOUBLE_EQ(c.m_fScale, 20.0);
  EXPECT_EQ(c.ToDevice(5, 2.5), QPointF(100, 100));  // centres match
  EXPECT_EQ(c.ToDevice(0, 5), QPointF(0, 50));         // y upward in the world
  CFCoor before = c;
  EXPECT_FALSE(c.FitRect(CFRect(1, 1, 1, 1), QRectF(0, 0, 200, 200)));
  EXPECT_FALSE(c.FitRect(CFRect(0, 0, 10, 5), QRectF(0, 0, 1, 200)));
  EXPECT_EQ(c.m_fScale, before.m_fScale);
  const QPointF at(30, 70);
  // The world point under the pointer, (1.5, 4) here, must still map to (30, 70) once the scale
  // has doubled.
  const CFPoint w = c.ToWorld(at);
  c.ZoomAt(at, 2.0);
  EXPECT_DOUBLE_EQ(c.m_fScale, 40.0);
  EXPECT_NEAR(c.ToDevice(w.x, w.y).x(), 30, 1e-4);
  EXPECT_NEAR(c.ToDevice(w.x, w.y).y(), 70, 1e-4);
}

}  // namespace
