/*
 * Checks the form calculations against worked numbers: rounding, conversion between grid values
 * and optional cells, averaging of parallel determinations, tolerance limits and plausible ranges.
 * The larger tests hold a local table of cases, and a loop feeds the rows to the function and
 * attaches a name or value to a failure, so one bad row does not hide the later ones. An empty
 * optional stands for "no value" throughout and is kept apart from zero.
 */
#include <gtest/gtest.h>

#include "peda/formview/FormCalc.h"

using namespace physcalc;

TEST(FormCalc, RoundHalfEvenOnTheDecimalValue) {
  struct Case {
    double v;
    int decimals;
    double expected;
  };
  // Only an exact half goes to the even digit: 2.345 gives 2.34, but 2.3451 gives 2.35. The half
  // is judged on the decimal digits, so 2.675 gives 2.68 although its nearest double lies slightly
  // below the half.
  const Case cases[] = {
      {2.345, 2, 2.34},  {2.355, 2, 2.36},   {2.675, 2, 2.68},     {2.665, 2, 2.66},  {-2.345, 2, -2.34},
      {0.125, 2, 0.12},  {0.135, 2, 0.14},   {99.995, 2, 100.0},   {0.004, 2, 0.0},   {120.333, 3, 120.333},
      {2.00555, 2, 2.01}, {1234.5, 0, 1234}, {1235.5, 0, 1236},    {15.2345, 3, 15.234}, {1.9999, 3, 2.0},
      {2.3451, 2, 2.35}, {1e-9, 2, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(roundHalfEven(c.v, c.decimals), c.expected) << c.v << " to " << c.decimals;
}

// Null, empty and non-numeric input gives an empty cell, while a real 0.0 stays a value. Blanks
// around a number are ignored, and an empty cell turns back into a null variant.
TEST(FormCalc, CellsFromGridValues) {
  EXPECT_FALSE(cellFromVariant(QVariant()).has_value());
  EXPECT_FALSE(cellFromVariant(QString()).has_value());
  EXPECT_FALSE(cellFromVariant(QStringLiteral("abc")).has_value());
  EXPECT_DOUBLE_EQ(*cellFromVariant(QStringLiteral(" 12.5 ")), 12.5);
  EXPECT_DOUBLE_EQ(*cellFromVariant(3), 3.0);
  EXPECT_DOUBLE_EQ(*cellFromVariant(0.0), 0.0);
  EXPECT_TRUE(variantFromCell(std::nullopt).isNull());
}

TEST(FormCalc, ParallelDeterminations) {
  struct Case {
    const char* name;
    std::vector<Determination> rows;
    Cell average, difference;
    int count;
    // Empty when no row counts, 0 when a single row counts, and -1 when two or more do.
    std::optional<int> mark;
  };
  // Only rows that are ticked and hold a value count. The average is rounded to two decimals:
  // 1.60, 1.61 and 1.66 sum to 4.87, and a third of that is 1.62, where the midrange would be
  // 1.63. The difference is largest minus smallest, here 0.06, and needs at least two counted
  // rows.
  const Case cases[] = {
      {"two agreeing", {{2.70, true}, {2.74, true}}, 2.72, 0.04, 2, -1},
      {"one of two takes part", {{2.70, true}, {2.90, false}}, 2.70, std::nullopt, 1, 0},
      {"none takes part: no result, not 0.00", {{2.70, false}, {2.90, false}}, std::nullopt, std::nullopt, 0, std::nullopt},
      {"an empty participating row does not count", {{20.5, true}, {std::nullopt, true}}, 20.5, std::nullopt, 1, 0},
      {"no rows", {}, std::nullopt, std::nullopt, 0, std::nullopt},
      {"three, mean not midrange", {{1.60, true}, {1.61, true}, {1.66, true}}, 1.62, 0.06, 3, -1},
      {"a half goes to the even neighbour: 22.525", {{22.52, true}, {22.53, true}}, 22.52, 0.01, 2, -1},
      {"2.055 is a half on the decimal value, not the binary 2.05499…", {{2.05, true}, {2.06, true}}, 2.06, 0.01, 2, -1},
      {"2.065 goes down to the even 2.06", {{2.06, true}, {2.07, true}}, 2.06, 0.01, 2, -1},
      {"negative results are averaged as data", {{-4.0, true}, {-3.5, true}}, -3.75, 0.5, 2, -1},
  };
  for (const Case& c : cases) {
    const ParallelResult r = parallel(c.rows);
    EXPECT_EQ(r.average.has_value(), c.average.has_value()) << c.name;
    // A failed EXPECT does not stop the test, so both optionals are checked before they are
    // dereferenced.
    if (r.average && c.average) EXPECT_DOUBLE_EQ(*r.average, *c.average) << c.name;
    EXPECT_EQ(r.difference.has_value(), c.difference.has_value()) << c.name;
    // A subtraction such as 2.74 - 2.70 can carry binary noise that is large relative to 0.04,
    // hence a fixed margin instead of EXPECT_DOUBLE_EQ.
    if (r.difference && c.difference) EXPECT_NEAR(*r.difference, *c.difference, 1e-12) << c.name;
    EXPECT_EQ(r.count, c.count) << c.name;
    EXPECT_EQ(r.mark(), c.mark) << c.name;
  }
}

TEST(FormCalc, ToleranceMarks) {
  struct Case {
    const char* name;
    bool got, expected;
  };
  // The moisture limit is 1 below 40 and 2 from 40 upwards, and a difference equal to the limit
  // still passes. Differences written as subtractions keep their floating-point noise on purpose:
  // 1.95 - 1.92 may not be exactly 0.03, yet must count as on the limit.
  const Case cases[] = {
      {"moisture 39 / 1.00 black", moistureOutOfTolerance(39.0, 1.00), false},
      {"moisture 39.99 / 1.01 red", moistureOutOfTolerance(39.99, 1.01), true},
      {"moisture 40.00 / 1.50 black", moistureOutOfTolerance(40.0, 1.50), false},
      {"moisture 40.00 / 2.00 black", moistureOutOfTolerance(40.0, 2.00), false},
      {"moisture 41 / 2.01 red", moistureOutOfTolerance(41.0, 2.01), true},
      {"moisture from stored values 21.30 - 20.30", moistureOutOfTolerance(20.8, 21.30 - 20.30), false},
      {"density 1.95 - 1.92 black", densityOutOfTolerance(1.95 - 1.92), false},
      {"density 1.95 - 1.91 red", densityOutOfTolerance(1.95 - 1.91), true},
      {"specific gravity 2.70 - 2.68 black", specificGravityOutOfTolerance(2.70 - 2.68), false},
      {"specific gravity 2.74 - 2.70 red", specificGravityOutOfTolerance(2.74 - 2.70), true},
      {"dry density 0.03 black", dryDensityOutOfTolerance(1.63 - 1.60), false},
      {"dry density 0.04 red", dryDensityOutOfTolerance(1.64 - 1.60), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

// What a soil can be: a value outside the range is named with its unit and
// the range, a value at an end of it (as shown, with its decimals) is taken.
TEST(FormCalc, ValuesNoSoilHasAreNamed) {
  struct Case {
    Quantity quantity;
    double value;
    int decimals;
    const char* named;  // "" inside the range
  };
  // The value is rounded to its decimals before it is compared, so 3.504 passes as 3.50 while a
  // density of 0.004 becomes 0.00 and fails, because zero is excluded there. Moisture, percent and
  // mass accept zero.
  const Case cases[] = {
      {Quantity::SpecificGravity, 36.51, 2, "比重36.51超出合理范围(2.0~3.5),请检查"},
      {Quantity::SpecificGravity, 61.0, 2, "比重61.00超出合理范围(2.0~3.5),请检查"},
      {Quantity::SpecificGravity, 1.99, 2, "比重1.99超出合理范围(2.0~3.5),请检查"},
      {Quantity::SpecificGravity, 2.0, 2, ""},
      {Quantity::SpecificGravity, 2.71, 2, ""},
      {Quantity::SpecificGravity, 3.504, 2, ""},  // shown 3.50
      {Quantity::Density, 0.004, 2, "密度0.00g/cm3超出合理范围(大于0且不超过3g/cm3),请检查"},
      {Quantity::Density, 28.5, 2, "密度28.50g/cm3超出合理范围(大于0且不超过3g/cm3),请检查"},
      {Quantity::Density, 3.0, 2, ""},
      {Quantity::Density, 1.97, 2, ""},
      {Quantity::Moisture, 1057.9, 1, "含水率1057.9%超出合理范围(0~500%),请检查"},
      {Quantity::Moisture, 500.0, 1, ""},
      {Quantity::Moisture, 0.0, 1, ""},
      {Quantity::Moisture, 25.4, 1, ""},
      {Quantity::Percent, 192.8, 2, "百分数192.80%超出合理范围(0~100%),请检查"},
      {Quantity::Percent, -78.8, 2, "百分数-78.80%超出合理范围(0~100%),请检查"},
      {Quantity::Percent, 100.004, 2, ""},  // shown 100.00
      {Quantity::Percent, 0.0, 2, ""},
      {Quantity::Mass, -0.394, 3, "质量-0.394g超出合理范围(不小于0g),请检查"},
      {Quantity::Mass, 0.0, 3, ""},
      {Quantity::Mass, 16.48, 2, ""},
  };
  // The whole message is compared, so a change to its wording, unit or number format must be made
  // here too.
  for (const Case& c : cases)
    EXPECT_EQ(outOfRange(c.quantity, c.value, c.decimals), QString::fromUtf8(c.named)) << c.value;
}
