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
