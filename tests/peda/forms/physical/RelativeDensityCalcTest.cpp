/*
 * Checks the relative density arithmetic without a form or database: one determination's dry
 * density and void ratio, then a specimen's averages, limit void ratios and Dr, then the natural
 * dry density from wet density and moisture. The first two run tables of cases in which E is an
 * empty cell, and each case name appears in the failure text.
 */
#include <gtest/gtest.h>

#include "peda/forms/physical/CalcCellExpect.h"
#include "peda/forms/physical/RelativeDensityCalc.h"

using namespace physcalc;

namespace {
// Every determination gets its flag set to true, so the cases below never exercise a false one.
std::vector<Determination> all(std::initializer_list<double> values) {
  std::vector<Determination> v;
  for (double d : values) v.push_back({d, true});
  return v;
}
}  // namespace

TEST(RelativeDensityCalc, DeterminationRow) {
  const std::nullopt_t E = std::nullopt;
  struct Case {
    const char* name;
    DryDensityRow in;
    // Here a missing specific gravity is 0.0, while relativeDensity takes an empty cell.
    double gs;
    Cell rho, e;
    bool message;
  };
  // 1600 / 1000 = 1.60 and 2.65 / 1.60 - 1 = 0.66. The last two cases start with old results 1.5
  // and 0.7, which must be cleared; a zero volume also gives a message, an empty one does not.
  const Case cases[] = {
      {"1600 g in 1000 cm3, Gs 2.65", {1600.0, 1000.0, E, E}, 2.65, 1.60, 0.66, false},
      {"no specific gravity: no void ratio", {1600.0, 1000.0, E, E}, 0.0, 1.60, E, false},
      {"volume zero", {1600.0, 0.0, 1.5, 0.7}, 2.65, E, E, true},
      {"volume empty", {1600.0, E, 1.5, 0.7}, 2.65, E, E, false},
  };
  for (const Case& c : cases) {
    const auto out = recalcDryDensityRow(c.in, c.gs);
    expectCell(out.row.dryDensity, c.rho, "dry density", c.name);
    expectCell(out.row.voidRatio, c.e, "void ratio", c.name);
    EXPECT_EQ(!out.messages.isEmpty(), c.message) << c.name;
  }
}

TEST(RelativeDensityCalc, SpecimenResult) {
  const std::nullopt_t E = std::nullopt;
  struct Case {
    const char* name;
    std::vector<Determination> mins, maxs;
    Cell gs, natural;
    Cell minAvg, maxAvg, eMax, eMin, dr;
    int messages;
  };
  // Dr is worked from the rounded averages. In the first case it is 1.62 x (1.50 - 1.41) / (0.21 x
  // 1.50) = 0.46; the midrange 1.63 would give 0.44. Values above 1 or below 0 are returned as
  // they are, not clamped.
  const Case cases[] = {
      // The maximum dry density is the mean 1.62 (not the midrange 1.63), and e_min follows it.
      {"mean of three maxima", all({1.40, 1.42}), all({1.60, 1.61, 1.66}), 2.65, 1.50, 1.41, 1.62, 0.88, 0.64, 0.46, 0},
      // The mean 1.8050000000000002 prints "%.2f" as 1.81; e_min and Dr follow it.
      {"two maxima whose mean prints upward", all({1.50}), all({1.80, 1.81}), 2.72, 1.63,
       1.50, 1.81, 0.81, 0.50, 0.47, 0},
      {"equal minimum and maximum: no Dr", all({1.50}), all({1.50}), 2.65, 1.50, 1.50, 1.50, 0.77, 0.77, E, 1},
      {"no natural dry density", all({1.40}), all({1.60}), 2.65, E, 1.40, 1.60, 0.89, 0.66, E, 1},
      {"natural above the maximum: Dr above 1", all({1.40}), all({1.60}), 2.65, 1.70, 1.40, 1.60, 0.89, 0.66, 1.41, 0},
      {"natural below the minimum: negative Dr", all({1.40}), all({1.60}), 2.65, 1.30, 1.40, 1.60, 0.89, 0.66, -0.62, 0},
      {"no specific gravity", all({1.40}), all({1.60}), E, 1.50, 1.40, 1.60, E, E, 0.53, 3},
      {"only the minimum", all({1.40}), {}, 2.65, 1.50, 1.40, E, 0.89, E, E, 0},
      {"nothing entered", {}, {}, 2.65, 1.50, E, E, E, E, E, 0},
  };
  for (const Case& c : cases) {
    const RelativeDensityResult r = relativeDensity(c.mins, c.maxs, c.gs, c.natural);
    expectCell(r.minimum.average, c.minAvg, "min", c.name);
    expectCell(r.maximum.average, c.maxAvg, "max", c.name);
    expectCell(r.eMax, c.eMax, "e_max", c.name);
    expectCell(r.eMin, c.eMin, "e_min", c.name);
    expectCell(r.dr, c.dr, "Dr", c.name);
    EXPECT_EQ(r.messages.size(), c.messages) << c.name << ": " << r.messages.join(QLatin1Char('|')).toStdString();
  }
}

// 1.80 / (1 + 20 / 100) = 1.50. Without a moisture the density passes through unchanged, and
// without a density the result is empty.
TEST(RelativeDensityCalc, NaturalDryDensity) {
  expectCell(naturalDryDensity(1.80, 20.0), 1.50, "rho_d", "1.80 at 20 %");
  expectCell(naturalDryDensity(1.80, std::nullopt), 1.80, "rho_d", "no moisture");
  expectCell(naturalDryDensity(std::nullopt, 20.0), std::nullopt, "rho_d", "no density");
}
