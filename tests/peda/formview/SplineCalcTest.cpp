// The spline computation and its lookups, without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "peda/formview/CSplineElement.h"
#include "peda/formview/SplineCalc.h"
#include "support/ScriptedBoxes.h"

namespace {

SplineCalc spline(std::initializer_list<CFPoint> pts) {
  SplineCalc s;
  CFPointArray a(pts);
  EXPECT_TRUE(s.SetControlPoints(int(a.size()), a));
  EXPECT_TRUE(s.Compute());
  return s;
}

TEST(SplineCalc, InterpolationPointsKnotsAndEndSamplesFollowTheConstruction) {
  SplineCalc s = spline({{0, 0}, {1, 1}, {2, 0}});
  // Middle row: P0 + 4 P1 + P2 = 6 D1 with P0 = D0, P2 = D2 -> P1 = (1, 1.5).
  ASSERT_EQ(s.InterpolationPoints().size(), 3u);
  EXPECT_FLOAT_EQ(s.InterpolationPoints()[1].x, 1.0f);
  EXPECT_FLOAT_EQ(s.InterpolationPoints()[1].y, 1.5f);
  EXPECT_EQ(s.Knots(), (std::vector<int>{0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}));
  // Sample 0 lies 0.001 of the first interpolation segment before the first
  // point, sample 149 as far beyond the last.
  EXPECT_DOUBLE_EQ(s.SampleX(0), double(0.0f - 1.0f * 0.001f));
  EXPECT_DOUBLE_EQ(s.SampleY(0), double(0.0f - 1.5f * 0.001f));
  EXPECT_DOUBLE_EQ(s.SampleX(149), double(2.0f - (1.0f - 2.0f) * 0.001f));
  // The curve passes through the control points.
  double y = 0;
  ASSERT_TRUE(s.FirstYAtX(1.0, &y, false));
  EXPECT_NEAR(y, 1.0, 0.01);
  double peak = 0;
  CFPoint at;
  s.GetMaxPoint(&peak, &at);
  EXPECT_NEAR(peak, 1.0, 0.01);
  EXPECT_NEAR(at.x, 1.0, 0.02);
}

TEST(SplineCalc, StraightControlPointsGiveTheStraightLine) {
  SplineCalc s = spline({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  for (double x : {0.1, 0.77, 1.5, 2.9}) {
    std::vector<double> ys;
    ASSERT_EQ(s.GetYAtX(x, ys, false), 1) << x;
    EXPECT_NEAR(ys[0], x, 1e-5) << x;
    std::vector<double> xs;
    s.GetXAtY(x, xs);
    ASSERT_EQ(xs.size(), 1u) << x;
    EXPECT_NEAR(xs[0], x, 1e-5) << x;
  }
  double slope = 0;
  ASSERT_TRUE(s.GetSlopeAtX(CFPoint(1.2f, 1.2f), &slope));
  EXPECT_NEAR(slope, 1.0, 1e-4);
  // Arc length along the samples between the two ends: the diagonal.
  EXPECT_NEAR(s.GetArcLength(CFPoint(0, 0), CFPoint(3, 3), 0.05), 3 * std::sqrt(2.0), 0.05);
  EXPECT_DOUBLE_EQ(s.GetArcLength(CFPoint(0, 0), CFPoint(9, 9), 0.05), -1.0);
  // A straight curve has no circle: curvature -10.
  EXPECT_DOUBLE_EQ(SplineCalc::CircleCurvature(CFPoint(0, 0), CFPoint(1, 1), CFPoint(2, 2)), -10.0);
  EXPECT_NEAR(SplineCalc::CircleCurvature(CFPoint(-1, 0), CFPoint(0, 1), CFPoint(1, 0)), 1.0, 1e-9);
}

TEST(SplineCalc, YValuesNearZeroAreZeroNegativeOnesAreKeptAndClampCapsAt100) {
  struct Case {
    const char* name;
    float level;
    bool clamp;
    double expected;
  };
  const Case cases[] = {
      {"negative settlement kept", -0.5f, false, -0.5},
      {"tiny positive is zero", 5e-7f, false, 0.0},
      {"tiny negative is zero", -5e-7f, false, 0.0},
      {"above 100 unclamped", 100.5f, false, 100.5},
      {"above 100 clamped", 100.5f, true, 100.0},
      {"below 100 clamped stays", 99.9f, true, double(99.9f)},
  };
  for (const Case& c : cases) {
    SplineCalc s = spline({{0, c.level}, {1, c.level}, {2, c.level}});
    std::vector<double> ys;
    ASSERT_GE(s.GetYAtX(0.5, ys, c.clamp), 1) << c.name;
    EXPECT_NEAR(ys[0], c.expected, 1e-5) << c.name;
  }
}

TEST(SplineCalc, LookupsReportEverySegmentAndTheHorizontalLineIsCutAtItsHeight) {
  SplineCalc s = spline({{0, 0}, {1, 1}, {2, 0}});
  std::vector<double> xs;
  s.GetXAtY(0.5, xs);
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_NEAR(xs[0] + xs[1], 2.0, 0.01);
  // An x equal to an inner sample's x is on both segments meeting there.
  std::vector<double> ys;
  EXPECT_EQ(s.GetYAtX(s.SampleX(40), ys, false), 2);
  EXPECT_DOUBLE_EQ(ys[0], ys[1]);

  CFPointArray cross;
  s.IntersectWithLine(1, CFPoint(0, 0.5f), CFPoint(2, 0.5f), cross);
  ASSERT_EQ(cross.size(), 2);
  for (const CFPoint& p : cross) EXPECT_FLOAT_EQ(p.y, 0.5f);
  // Only the crossings on the segment in the other modes.
  s.IntersectWithLine(0, CFPoint(0, 0.5f), CFPoint(1, 0.5f), cross);
  EXPECT_EQ(cross.size(), 1);
  // A sloped line through the peak region.
  s.IntersectWithLine(1, CFPoint(0, 0), CFPoint(2, 1), cross);
  EXPECT_EQ(cross.size(), 2);
  // A vertical line is cut at its x, not divided by zero.
  s.IntersectWithLine(0, CFPoint(1, -5), CFPoint(1, 5), cross);
  ASSERT_EQ(cross.size(), 1);
  EXPECT_NEAR(cross[0].y, 1.0, 0.01);
  EXPECT_TRUE(std::isfinite(cross[0].y));
}

TEST(SplineCalc, DegenerateCurvesStayInsideTheirArraysAndNeverDivideByZero) {
  SplineCalc none;
  std::vector<double> v;
  EXPECT_FALSE(none.Compute());
  EXPECT_EQ(none.GetYAtX(0, v, false), 0);

  SplineCalc one;
  CFPointArray p{{1, 1}};
  ASSERT_TRUE(one.SetControlPoints(1, p));
  EXPECT_FALSE(one.Compute());
  EXPECT_FALSE(one.HasSamples());
  EXPECT_EQ(one.GetYAtX(1, v, false), 0);
  double maxY = 0;
  CFPoint untouched(7, 7);
  one.GetMaxPoint(&maxY, &untouched);
  EXPECT_DOUBLE_EQ(maxY, -10000.0);
  EXPECT_FLOAT_EQ(untouched.x, 7.0f);

  // A vertical curve: every sample has the same x.
  SplineCalc vertical = spline({{1, 0}, {1, 1}, {1, 2}});
  EXPECT_GT(vertical.GetYAtX(1.0, v, false), 0);
  for (double y : v) EXPECT_TRUE(std::isfinite(y));
  double slope = 0;
  if (vertical.GetSlopeAtX(CFPoint(1, 1), &slope)) EXPECT_TRUE(std::isfinite(slope));
  // A horizontal curve looked up at its height.
  SplineCalc flat = spline({{0, 2}, {1, 2}, {2, 2}});
  std::vector<double> xs;
  flat.GetXAtY(2.0, xs);
  EXPECT_FALSE(xs.empty());
  for (double x : xs) EXPECT_TRUE(std::isfinite(x));
  CFPointArray pts;
  flat.SampleBetween(1, 0, pts);  // reversed range: nothing, and no endless loop
  EXPECT_TRUE(pts.isEmpty());
}

TEST(SplineCalc, KnotsFollowTheCurrentControlPoints) {
  SplineCalc s = spline({{0, 0}, {1, 1}, {2, 0}});
  CFPointArray five{{0, 0}, {1, 2}, {2, 3}, {3, 2}, {4, 0}};
  ASSERT_TRUE(s.SetControlPoints(5, five));
  ASSERT_TRUE(s.Compute());
  EXPECT_EQ(s.Knots().size(), 13u);
  EXPECT_EQ(s.Knots().back(), 6);
  double y = 0;
  ASSERT_TRUE(s.FirstYAtX(2.0, &y, false));
  EXPECT_NEAR(y, 3.0, 0.02);
  EXPECT_NEAR(s.SampleX(149), 4.001, 1e-6);  // the last point now is 4, not 2
}

TEST(SplineCalc, MaximumCurvatureWithinARangeFindsTheBend) {
  // A knee near x = 1: flat, then falling steeply. Over the whole curve the
  // short end extensions bend hardest; within a range the knee is found.
  SplineCalc s = spline({{0, 2}, {0.5f, 1.98f}, {1, 1.8f}, {1.2f, 1.0f}, {1.4f, 0.2f}});
  double whole = 0;
  s.GetMaxCurvaturePoint(&whole);
  double k = 0;
  const CFPoint q = s.FindMaxCurvaturePoint(0.3f, 1.3f, 1, &k);
  EXPECT_GT(k, 0.0);
  EXPECT_LE(k, whole);
  EXPECT_GT(q.x, 0.6);
  EXPECT_LT(q.x, 1.25);
  double none = 0;
  const CFPoint fallback = s.FindMaxCurvaturePoint(0.3f, 1.3f, 2, &none);  // there is only one run
  EXPECT_DOUBLE_EQ(none, -1.0);
  EXPECT_FLOAT_EQ(fallback.x, float(s.SampleX(1)));
}

TEST(SplineElement, AtMost100ControlPointsAndTheUserIsTold) {
  CSplineElement e;
  CFPointArray pts;
  for (int i = 0; i < 101; ++i) pts.append(CFPoint(float(i), float(i % 7)));
  EXPECT_TRUE(e.SetControlPoints(100, pts));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("控制点数超过最大点数100,请减少控制点数!"));
    EXPECT_FALSE(e.SetControlPoints(101, pts));
  }
  EXPECT_EQ(e.GetControlPointCount(), 100);
  EXPECT_TRUE(e.Compute());
}

TEST(SplineElement, DrawsA149VertexPolylineInTheStatusColour) {
  CSplineElement e;
  CFPointArray pts{{0, 0}, {1, 1}, {2, 0}};
  e.SetControlPoints(3, pts);
  struct Case {
    int status;
    int colour;
  };
  for (const Case c : {Case{0, 6}, Case{1, 2}, Case{5, 3}}) {
    CDXF_3D pic;
    pic.SetCurColor(3);
    e.set_m_byteStatus(static_cast<unsigned char>(c.status));
    ASSERT_TRUE(e.DrawDxf(&pic));
    ASSERT_EQ(pic.Entities().size(), 1u) << c.status;
    EXPECT_EQ(pic.Entities()[0].verts.size(), 149u);
    EXPECT_EQ(pic.Entities()[0].color, c.colour) << "status " << c.status;
  }
  // Grip moves change the control point; the samples follow at the next drawing.
  QString text = QStringLiteral("x");
  e.MoveGripPoint(1, CFPoint(0, 1), text);
  EXPECT_TRUE(text.isEmpty());
  CDXF_3D pic;
  e.DrawDxf(&pic);
  double y = 0;
  ASSERT_TRUE(e.FirstYAtX(1.0, &y, false));
  EXPECT_NEAR(y, 2.0, 0.02);
}

}  // namespace
