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
