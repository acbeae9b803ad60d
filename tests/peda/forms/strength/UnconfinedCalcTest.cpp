#include <gtest/gtest.h>

#include "peda/forms/strength/UnconfinedCalc.h"

using namespace unconfinedcalc;

TEST(UnconfinedCalc, AreaStrainAndStress) {
  // Diameters 3.91, 3.90, 3.89 cm: D = 3.90, A0 = 11.9459 cm².
  const double a0 = initialArea(3.91, 3.90, 3.89);
  EXPECT_NEAR(a0, 11.9459, 5e-5);
  EXPECT_DOUBLE_EQ(initialArea(3.91, 0.0, 3.89), 0.0);
  // h0 8.00 cm, 0.80 mm: 1.00 %; reading 20 with 1.50 N/0.01mm on 12.0666 cm²: 24.86 kPa.
  const physcalc::Cell e = axialStrain(0.80, 8.00);
  ASSERT_TRUE(e);
  EXPECT_DOUBLE_EQ(*e, 1.0);
  const physcalc::Cell s = axialStress(20.0, 1.50, a0, e);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(*s, 24.86);
  // The strain follows its reading: none without one, 0 for 0.
  EXPECT_FALSE(axialStrain(std::nullopt, 8.0));
  ASSERT_TRUE(axialStrain(0.0, 8.0));
  EXPECT_DOUBLE_EQ(*axialStrain(0.0, 8.0), 0.0);
  EXPECT_FALSE(axialStrain(0.8, 0.0));
  // No stress without strain, at 100 % or beyond, or without a positive result.
  EXPECT_FALSE(axialStress(20.0, 1.5, a0, std::nullopt));
  EXPECT_FALSE(axialStress(20.0, 1.5, a0, 100.0));
  EXPECT_FALSE(axialStress(0.0, 1.5, a0, 1.0));
  EXPECT_FALSE(axialStress(20.0, 0.0, a0, 1.0));
  ASSERT_TRUE(axialStress(20.0, 1.5, a0, 0.0));
  EXPECT_DOUBLE_EQ(*axialStress(20.0, 1.5, a0, 0.0), 25.11);  // 300 / 11.9459
}

TEST(UnconfinedCalc, ChartScaleAndTicks) {
  struct Case {
    float strain, stress;
    float length;
    int xStep, xTicks, yStep, yTicks;
    float height;  // stress at the top of the chart (kPa)
  };
  const Case cases[] = {
      {20.0f, 156.4f, 22.0f, 2, 12, 15, 13, 180.0f},  // ten steps of 2 %; 156.4 kPa in steps of 15
      {25.3f, 9.6f, 27.0f, 3, 10, 1, 13, 12.0f},      // eleven steps of 2 % are too many: 3 %
      {0.0f, 0.0f, 2.0f, 2, 2, 1, 3, 2.0f},           // readings of nothing still get a frame
      {3.9f, 30.0f, 6.0f, 2, 4, 3, 13, 36.0f},
  };
  for (const Case& c : cases) {
    const auto s = chartScale(c.strain, c.stress, true);
    ASSERT_TRUE(s) << c.strain;
    EXPECT_FLOAT_EQ(s->length, c.length) << c.strain;
    EXPECT_EQ(s->xStep, c.xStep) << c.strain;
    EXPECT_EQ(s->xTicks, c.xTicks) << c.strain;
    EXPECT_EQ(s->yStep, c.yStep) << c.stress;
    EXPECT_EQ(s->yTicks, c.yTicks) << c.stress;
    EXPECT_NEAR(s->k * s->length, c.height, 1e-4) << c.stress;
    // The top tick is the top of the square chart.
    EXPECT_NEAR(s->yTick(s->yTicks - 1), s->length, 1e-4) << c.stress;
  }
  // No readings, no scale.
  EXPECT_FALSE(chartScale(20.0f, 100.0f, false));
  ASSERT_TRUE(correctedArea(11.9459, 1.0));
  EXPECT_NEAR(*correctedArea(11.9459, 1.0), 12.0666, 5e-5);
  EXPECT_FALSE(correctedArea(11.9459, 100.0));
}

// Hand-checked strengths: the greatest measured stress, or the stress at
// 15 % strain when the readings still rise past it; a curve laid through the
// readings plays no part.
TEST(UnconfinedCalc, StrengthIsTheGreatestMeasuredStressOrTheStressAt15Percent) {
  struct Case {
    const char* name;
    QVector<QPointF> readings;
    bool any;
    double stress, strain;
  };
  const Case cases[] = {
      {"peak, then softening", {{1, 40.10}, {2, 65.33}, {3, 78.90}, {4, 81.62}, {5, 79.45}, {6, 75.00}}, true, 81.62, 4.0},
      // Rising to the end beyond 15 %: between 14 % (31.10) and 16 % (31.98) → 31.54.
      {"rising past 15 %", {{4, 18.20}, {8, 25.40}, {12, 29.70}, {14, 31.10}, {16, 31.98}}, true, 31.54, 15.0},
      {"a reading at 15 %", {{5, 20.0}, {10, 26.0}, {15, 30.5}, {18, 31.9}}, true, 30.5, 15.0},
      {"rising, ending before 15 %", {{2, 10.0}, {6, 18.5}, {9.5, 22.75}}, true, 22.75, 9.5},
      {"the first reading beyond 15 %: from the origin", {{20, 40.0}}, true, 30.0, 15.0},
      {"a peak beyond 15 % is a peak", {{10, 50.0}, {18, 60.0}, {20, 55.0}}, true, 60.0, 18.0},
      {"equal greatest stresses: the first", {{1, 30.0}, {2, 35.0}, {3, 35.0}}, true, 35.0, 2.0},
      {"rounded as written", {{1, 12.3456}, {2, 12.3449}}, true, 12.35, 1.0},
      {"no readings", {}, false, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    const auto s = measuredStrength(c.readings);
    ASSERT_EQ(s.has_value(), c.any) << c.name;
    if (!s) continue;
    EXPECT_NEAR(s->stress, c.stress, 1e-9) << c.name;
    EXPECT_NEAR(s->strain, c.strain, 1e-9) << c.name;
  }
  // St = qu / qu' of the shown strengths: 81.62 / 31.98 = 2.552 → 2.55.
  ASSERT_TRUE(sensitivity(81.62, 31.98));
  EXPECT_DOUBLE_EQ(*sensitivity(81.62, 31.98), 2.55);
  EXPECT_FALSE(sensitivity(81.62, 0.0));
  EXPECT_FALSE(sensitivity(0.0, 31.98));
}

// The chart's steps start near where ten intervals fit, so they are the ones
// walking from the smallest step finds, without the walk; beyond a million
// (a wild reading) there is no chart.
TEST(UnconfinedCalc, ChartScaleEndsOnAnyValue) {
  for (float v = 0.0f; v < 20000.0f; v += 7.3f) {
    int step = 2;
    while (static_cast<int>((step * 0.5f + v) / step) > 10) ++step;
    const auto s = chartScale(v, v, true);
    ASSERT_TRUE(s) << v;
    ASSERT_EQ(s->xStep, step) << v;
  }
  EXPECT_TRUE(chartScale(999999.0f, 999999.0f, true));
  EXPECT_FALSE(chartScale(1.0e30f, 100.0f, true));
  EXPECT_FALSE(chartScale(5.0f, 3.0e38f, true));
}
