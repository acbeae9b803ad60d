// The values of the curve items, computed from curves without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "peda/formview/CurveItems.h"
#include "peda/formview/SplineCalc.h"

namespace {

using namespace curves;

// A grading "curve" that is a straight line on the chart: 100 % finer at
// 10 mm, 0 % at 0.01 mm, so percent finer = (2 + log10 d) / 3 * 100.
SplineCalc straightGrading() {
  SplineCalc s;
  CFPointArray pts;
  for (int i = 0; i < 4; ++i) pts.append(CFPoint(float(-1 + i), float(kGradingHeight * (3 - i) / 3.0)));
  s.SetControlPoints(4, pts);
  s.Compute();
  return s;
}

double finer(double d) { return (2 + std::log10(d)) / 3 * 100; }

TEST(Grading, FractionsDiametersAndCoefficientsOfAHandCheckedCurve) {
  const SplineCalc s = straightGrading();
  const GradingValues v = gradingValues(CurveReader(&s), 3.0);
  EXPECT_DOUBLE_EQ(v.above60, 0.0);  // 60 mm lies beyond the curve's start
  EXPECT_NEAR(v.gravel, 100 - finer(2), 1e-3);
  EXPECT_NEAR(v.sand, finer(2) - finer(0.075), 1e-3);
  EXPECT_FALSE(v.reaches0005);
  EXPECT_NEAR(v.silt, finer(0.075), 1e-3);
  EXPECT_NEAR(v.fines, finer(0.075), 1e-3);  // 0.075 was found: no pan share added
  EXPECT_DOUBLE_EQ(v.clay, 0.0);
  // d60: log10 d = 0.6 * 3 - 2.
  EXPECT_NEAR(v.d60, std::pow(10.0, -0.2), 1e-4);
  EXPECT_NEAR(v.d30, std::pow(10.0, -1.1), 1e-5);
  EXPECT_NEAR(v.d10, std::pow(10.0, -1.7), 1e-6);
  EXPECT_DOUBLE_EQ(v.d60Shown(), 0.631);
  EXPECT_DOUBLE_EQ(v.d10Shown(), 0.020);
  // Cu and Cc from the unrounded diameters: 31.623 and 0.501. From the
  // rounded ones they would be 31.55 and 0.495.
  EXPECT_DOUBLE_EQ(v.cu, 31.623);
  EXPECT_DOUBLE_EQ(v.cc, 0.501);
  EXPECT_EQ(v.soilName, QStringLiteral("中砂"));
}

TEST(Grading, PanShareJoinsTheFinesWhenTheCurveStopsAbove0075) {
  // 100 % finer at 10 mm down to 40 % at 0.1 mm: 0.075 is not reached.
  SplineCalc s;
  CFPointArray pts{{-1, 2.5f}, {0, 1.75f}, {1, 1.0f}};
  s.SetControlPoints(3, pts);
  s.Compute();
  const GradingValues v = gradingValues(CurveReader(&s), 12.0);
  // Sand: y(2) - H * pan / 100.
  double y2 = 0;
  ASSERT_TRUE(s.FirstYAtX(-std::log10(2.0), &y2, true));
  EXPECT_NEAR(v.sand, (y2 - kGradingHeight * 0.12) * 100 / kGradingHeight, 1e-9);
  EXPECT_DOUBLE_EQ(v.silt, 0.0);
  EXPECT_DOUBLE_EQ(v.fines, 12.0);
  EXPECT_DOUBLE_EQ(v.d10, 0.0);  // 10 % is not reached
  EXPECT_DOUBLE_EQ(v.cu, 0.0);
  EXPECT_DOUBLE_EQ(v.cc, 0.0);
}

TEST(Compaction, PeakToTestValuesAndTheCoarseParticleCorrection) {
  const CompactionAxis axis{1.5, 2.0, 10.0, 10.0};
  struct Case {
    const char* name;
    CompactionCorrection k;
    double rho, w;
  };
  const Case cases[] = {
      {"no coarse particles", {true, 0, 1.5, 2.65}, 1.80, 16.30},
      {"light, P = 30 corrected", {true, 30, 1.5, 2.65}, 1.0 / (0.7 / 1.80 + 0.3 / 2.65), 0.3 * 1.5 + 0.7 * 16.30},
      {"light, P = 30.01 not corrected", {true, 30.01, 1.5, 2.65}, 1.80, 16.30},
      {"heavy compaction not corrected", {false, 20, 1.5, 2.65}, 1.80, 16.30},
      {"no specific gravity: moisture only", {true, 20, 1.5, 0}, 1.80, 0.2 * 1.5 + 0.8 * 16.30},
  };
  for (const Case& c : cases) {
    const CompactionValues v = compactionValues(6.3, 6.0, axis, c.k);
    EXPECT_NEAR(v.maxDryDensity, c.rho, 1e-12) << c.name;
    EXPECT_NEAR(v.optimumMoisture, c.w, 1e-12) << c.name;
  }
  EXPECT_EQ(formatOrBlank(0.0, 2), QString());
  EXPECT_EQ(formatOrBlank(1.996, 2), QStringLiteral("2.00"));
}

TEST(ShearEnvelope, AngleIsReportedBetweenMinus90And90) {
  struct Case {
    double direction, expected;
    const char* text;
  };
  const Case cases[] = {
      {30, 30, "30.0"},        {355, -5, "-5.0"},    {175, -5, "-5.0"},  {210, 30, "30.0"},
      {0, 0, "0.0"},           {360, 0, "0.0"},      {359.99, -0.01, "0.0"}, {90, 90, "90.0"},
      {270, 90, "90.0"},       {-20, -20, "-20.0"},
  };
  for (const Case& c : cases) {
    const double a = envelopeAngle(c.direction);
    EXPECT_NEAR(a, c.expected, 1e-9) << c.direction;
    EXPECT_GT(a, -90.0) << c.direction;
    EXPECT_LE(a, 90.0) << c.direction;
    EXPECT_EQ(formatFixed(a, 1), QString::fromLatin1(c.text)) << c.direction;
  }
}

}  // namespace
