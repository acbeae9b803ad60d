/*
 * Pins down the arithmetic behind the consolidation test form: result column names, initial void
 * ratio, instrument correction, step heights, the quick method's factor, warnings about falling
 * readings, and the moisture and density rows. Most tests walk a table of cases and pass the case
 * name into each assertion, so a failure tells which row broke. An empty cell is a result in its
 * own right and is compared as such, apart from zero. The smaller calculations are tested alone
 * first; the recalculation test then runs height, void ratio and quick factor together over a
 * whole list of rows.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <cmath>
#include <map>

#include "peda/forms/consolidation/ConsolidationCalc.h"

using gjcalc::Cell;

namespace {

// std::to_string prints six decimals, so two values that differ by less than that can look the
// same in a failure message although the comparison below rejects them.
std::string show(const Cell& c) { return c ? std::to_string(*c) : std::string("empty"); }

// Presence is compared first because the value check dereferences both cells. The fatal assertion
// leaves only this helper, so the calling test goes on with its next cell. The tolerance of 1e-9
// is far below the last decimal of the expected values, which makes rounding part of the check: an
// unrounded 19.4375 would not pass for 19.438.
void expectCell(const Cell& actual, const Cell& expected, const std::string& what) {
  ASSERT_EQ(actual.has_value(), expected.has_value()) << what << ": " << show(actual) << " vs " << show(expected);
  if (expected) {
    EXPECT_NEAR(*actual, *expected, 1e-9) << what;
  }
}

TEST(ConsolidationColumns, NamesFollowTheIntervalTable) {
  // The code is the pressure in hundreds of kPa with the decimal point dropped: 50 is 0.5 and
  // becomes 05, 1200 becomes 12.
  EXPECT_EQ(gjcalc::pressureCode(50), QStringLiteral("05"));
  EXPECT_EQ(gjcalc::pressureCode(100), QStringLiteral("1"));
  EXPECT_EQ(gjcalc::pressureCode(1200), QStringLiteral("12"));
  EXPECT_EQ(gjcalc::pressureCode(6400), QStringLiteral("64"));

  const auto& iv = gjcalc::fixedIntervals();
  // Fatal on purpose: the lines below index up to iv[18], which would read past the end of a
  // shorter table.
  ASSERT_EQ(iv.size(), 19u);
  EXPECT_EQ(gjcalc::avColumn(iv[0], false), QStringLiteral("GJ_AV0_05"));
  EXPECT_EQ(gjcalc::esColumn(iv[0], true), QStringLiteral("GJ_ES0_05P0"));
  EXPECT_EQ(gjcalc::avColumn(iv[1], true), QStringLiteral("GJ_AV05_1P0"));
  EXPECT_EQ(gjcalc::avColumn(iv[12], false), QStringLiteral("GJ_AV32_64"));
  EXPECT_EQ(gjcalc::esColumn(iv[18], false), QStringLiteral("GJ_ES8_16"));
  EXPECT_EQ(gjcalc::voidRatioColumn(0), QStringLiteral("GJ_EP0"));
  EXPECT_EQ(gjcalc::voidRatioColumn(50), QStringLiteral("GJ_E05P0"));
  EXPECT_EQ(gjcalc::voidRatioColumn(6400), QStringLiteral("GJ_E64P0"));
  EXPECT_EQ(gjcalc::avFromP0Column(50), QStringLiteral("GJ_AVP0_05P0"));
  EXPECT_EQ(gjcalc::esFromP0Column(6400), QStringLiteral("GJ_ESP0_64P0"));
  EXPECT_EQ(gjcalc::cvColumn(90, gjcalc::cvPressures().front()), QStringLiteral("GJ_T90CV0125"));
  EXPECT_EQ(gjcalc::cvColumn(50, gjcalc::cvPressures().back()), QStringLiteral("GJ_T50CV32"));

  // Groups: 1 for the first two, 6 for the six extra intervals, which have no shifted twins.
  int shifted = 0;
  for (size_t i = 0; i < iv.size(); ++i) {
    if (iv[i].shifted) ++shifted;
    EXPECT_LT(iv[i].p1, iv[i].p2);
    // Position matters here: entries 0 to 12 must lie outside group 6 and entries 13 to 18 inside
    // it, so reordering the table fails even when its size stays 19.
    EXPECT_EQ(iv[i].group == 6, i >= 13) << i;
  }
  EXPECT_EQ(shifted, 13);
  EXPECT_EQ(gjcalc::fromP0Increments().size(), 13u);

  // GJ_EP0, 13 x (av, Es, av P0, Es P0, e), 6 x (av, Es), 13 x (av, Es from P0), 2 x 14 Cv.
  const auto cols = gjcalc::resultColumns();
  // The sum is 1 + 65 + 12 + 26 + 28 = 132 columns. Adding an interval or a Cv pressure changes
  // several of these terms at once.
  EXPECT_EQ(cols.size(), 1u + 13 * 5 + 6 * 2 + 13 * 2 + 28);
  QSet<QString> names;
  for (const auto& c : cols) {
    // Looked up before it is inserted, so the second holder of a name is the one reported. Two
    // results sharing a name would compete for one column.
    EXPECT_FALSE(names.contains(c.name)) << c.name.toStdString();
    names.insert(c.name);
    // The order of the tests decides the decimals: names starting with GJ_ES get 2, then names
    // containing CV get 5, and the rest get 3. GJ_EP0 does not match the first prefix, so it is
    // held to 3 like the other void ratios.
    const int expected = c.name.startsWith(QLatin1String("GJ_ES")) ? 2 : c.name.contains(QLatin1String("CV")) ? 5 : 3;
    EXPECT_EQ(c.decimals, expected) << c.name.toStdString();
  }
  EXPECT_EQ(cols.front().name, QStringLiteral("GJ_EP0"));
}

TEST(ConsolidationCalc, InitialVoidRatioAndItsRefusals) {
  struct Case {
    const char* name;
    // Moisture is in percent, so 25.4 enters the formula as 0.254. Values as small as 0.0005 for w
    // or 0.0009 for gs count as missing.
    double w, rho, gs;
    Cell e0;
    QString message;
  };
  const Case cases[] = {
      // (1 + 0.254) x 2.70 / 1.97 - 1 = 0.71868
      {"silty clay", 25.4, 1.97, 2.70, 0.719, {}},
      // (1 + 0.352) x 2.73 / 1.85 - 1 = 0.99515
      {"soft clay", 35.2, 1.85, 2.73, 0.995, {}},
      {"no moisture", 0.0005, 1.97, 2.70, std::nullopt, gjcalc::msg::kNoMoisture},
      {"moisture before density", 0.0, 0.0, 0.0, std::nullopt, gjcalc::msg::kNoMoisture},
      {"no density", 25.4, 0.0, 2.70, std::nullopt, gjcalc::msg::kNoDensity},
      {"no specific gravity", 25.4, 1.97, 0.0009, std::nullopt, gjcalc::msg::kNoGravity},
      // A lookup that found no moisture leaves w = 0: refused, not Gs/rho - 1.
      {"negative tiny", -0.0001, 1.97, 2.70, std::nullopt, gjcalc::msg::kNoMoisture},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so an accepted case proves that no message was written and a
    // refusal cannot pass on text left by the case before.
    QString message;
    expectCell(gjcalc::initialVoidRatio(c.w, c.rho, c.gs, &message), c.e0, c.name);
    EXPECT_EQ(message, c.message) << c.name;
  }
}

TEST(ConsolidationCalc, DeformationInterpolatesWithinTheCalibration) {
  const std::vector<gjcalc::CalibrationPoint> cal = {{0.0f, 0.000}, {100.0f, 0.100}, {200.0f, 0.150}};
  struct Case {
    float p;
    gjcalc::DeformationStatus status;
    double d;
  };
  using S = gjcalc::DeformationStatus;
  // Between two points the value is linear: at 150 it is 0.100 + (150 - 100) / (200 - 100) x
  // (0.150 - 0.100) = 0.125. Pressures outside the table are refused and not extrapolated, but a
  // rounding-sized miss such as -0.000005 is still answered with the edge value.
  const Case cases[] = {
      {150.0f, S::Ok, 0.125},      {200.0f, S::Ok, 0.150},        {100.0f, S::Ok, 0.100},     {0.0f, S::Ok, 0.0},
      {50.0f, S::Ok, 0.050},       {-0.000005f, S::Ok, 0.0},      {200.000005f, S::Ok, 0.150},
      {400.0f, S::OutOfRange, 0},  {-0.1f, S::OutOfRange, 0},     {200.1f, S::OutOfRange, 0},
  };
  for (const Case& c : cases) {
    const gjcalc::Deformation d = gjcalc::deformationAt(cal, c.p);
    EXPECT_EQ(d.status, c.status) << c.p;
    if (c.status == S::Ok) {
      EXPECT_NEAR(d.value, c.d, 1e-6) << c.p;
      EXPECT_TRUE(d.message.isEmpty());
    }
  }
  // The text says that pressure 400.000 lies outside the range 0.000-200.000 of the instrument's
  // calibration table. Both the pressure and the limits are printed with three decimals.
  EXPECT_EQ(gjcalc::deformationAt(cal, 400.0f).message,
            QStringLiteral("压力400.000超出固结仪器变形校正值表0.000-200.000的范围.\n请查证!"));
  // An empty table has its own status and message, so a caller can tell a missing calibration from
  // a pressure that the calibration does not cover.
  const gjcalc::Deformation none = gjcalc::deformationAt({}, 100.0f);
  EXPECT_EQ(none.status, gjcalc::DeformationStatus::NoRows);
  EXPECT_EQ(none.message, gjcalc::msg::kNoCalibration);
  // One calibration point answers only its own pressure.
  EXPECT_EQ(gjcalc::deformationAt({{50.0f, 0.02}}, 50.0f).status, gjcalc::DeformationStatus::Ok);
  EXPECT_EQ(gjcalc::deformationAt({{50.0f, 0.02}}, 60.0f).status, gjcalc::DeformationStatus::OutOfRange);
}

TEST(ConsolidationCalc, StepHeightAndVoidRatio) {
  struct Case {
    const char* name;
    double h0, e0, reading, d, k;
    Cell before;  // void ratio already in the row
    Cell height, voidRatio;
  };
  // Where the quick factor applies, 0.50 x 1.125 = 0.5625 gives 19.4375, rounded to 19.438, and e
  // = 0.800 - 1.800 x 0.5625 / 20 = 0.749. A reading smaller than the instrument's own deformation
  // is accepted and makes the specimen higher than H0. With H0 at 0.01 or less the height is still
  // written, but the void ratio, whose formula divides by H0, keeps what the row held, be it 0.55
  // or empty.
  const Case cases[] = {
      {"corrected at 150 kPa", 20.0, 0.800, 1.125, 0.125, 1.0, {}, 19.000, 0.710},
      // H0 20 mm, e0 0.719, dial 0.652 mm at 100 kPa less 0.052 mm of the instrument:
      // h = 20 - 0.600 = 19.400, e = 0.719 - 1.719 x 0.600 / 20 = 0.66743.
      {"hand-worked step", 20.0, 0.719, 0.652, 0.052, 1.0, {}, 19.400, 0.667},
      {"quick method scaled", 20.0, 0.800, 0.50, 0.0, 1.125, {}, 19.438, 0.749},
      {"reading below the instrument's", 20.0, 0.800, 0.010, 0.020, 1.0, {}, 20.010, 0.801},
      {"height near zero keeps the void ratio", 0.005, 0.800, 0.001, 0.0, 1.0, 0.55, 0.004, 0.55},
      {"height 0.01 keeps the void ratio", 0.01, 0.800, 0.001, 0.0, 1.0, std::nullopt, 0.009, std::nullopt},
  };
  for (const Case& c : cases) {
    gjcalc::StepRow row;
    // The same for all cases, since the instrument's deformation is handed in directly and need
    // not be looked up by pressure.
    row.pressure = 100.0;
    row.reading = c.reading;
    row.voidRatio = c.before;
    gjcalc::computeStep(row, c.h0, c.e0, c.d, c.k);
    expectCell(row.height, c.height, std::string(c.name) + " height");
    expectCell(row.voidRatio, c.voidRatio, std::string(c.name) + " void ratio");
  }
}

// Leaves height and void ratio empty, which lets later tests see whether a calculation wrote to
// the row.
gjcalc::StepRow step(Cell p, Cell s) {
  gjcalc::StepRow r;
  r.pressure = p;
  r.reading = s;
  return r;
}

TEST(ConsolidationCalc, QuickMethodFactor) {
  const gjcalc::DeformationLookup none = [](double) { return std::optional<double>(0.0); };
  const gjcalc::DeformationLookup byPressure = [](double p) { return std::optional<double>(p / 1000.0); };
  const gjcalc::DeformationLookup failing = [](double) { return std::optional<double>(); };
  using Q = gjcalc::QuickStatus;
  struct Case {
    const char* name;
    std::vector<gjcalc::StepRow> rows;
    gjcalc::DeformationLookup d;
    Q status;
    double k;
  };
  // The factor is the last reading over the one before it, both taken at the same final pressure
  // and each less the instrument's deformation: 0.9 / 0.8 = 1.125. Three rows are the least
  // accepted. In the zero divisor case the lookup gives 200 / 1000 = 0.2, which uses up the whole
  // reading of 0.2.
  const Case cases[] = {
      {"two readings at 200", {step(100, 0.5), step(200, 0.8), step(200, 0.9)}, none, Q::Ok, 1.125},
      // (0.9 - 0.2) / (0.8 - 0.2)
      {"corrected readings", {step(100, 0.5), step(200, 0.8), step(200, 0.9)}, byPressure, Q::Ok, 0.7 / 0.6},
      {"lookup failing counts 0", {step(100, 0.5), step(200, 0.8), step(200, 0.9)}, failing, Q::Ok, 1.125},
      {"two rows", {step(200, 0.8), step(200, 0.9)}, none, Q::TooFewRows, 0},
      {"unequal last pressures", {step(100, 0.5), step(200, 0.8), step(400, 0.9)}, none, Q::UnequalLastPressures, 0},
      {"empty reading", {step(100, 0.5), step(200, std::nullopt), step(200, 0.9)}, none, Q::ReadingNotPositive, 0},
      {"zero divisor", {step(100, 0.5), step(200, 0.2), step(200, 0.9)}, byPressure, Q::ZeroDivisor, 0},
  };
  for (const Case& c : cases) {
    const gjcalc::QuickFactor q = gjcalc::quickFactor(c.rows, c.d);
    EXPECT_EQ(q.status, c.status) << c.name;
    // The factor is compared only on success; the zeros in the other cases merely fill the field.
    if (c.status == Q::Ok) {
      EXPECT_NEAR(q.k, c.k, 1e-6) << c.name;
    }
  }
}

TEST(ConsolidationCalc, RecalcAllStandardAndQuick) {
  const gjcalc::DeformationLookup none = [](double) { return std::optional<double>(0.0); };
  gjcalc::RecalcInput in{20.0, 0.800, true, QStringLiteral("GJ-01")};
  std::vector<gjcalc::StepRow> rows = {step(100, 0.50), step(200, 0.80), step(200, 0.90)};
  QString message;
  ASSERT_TRUE(gjcalc::recalcSteps(rows, in, none, &message));
  EXPECT_TRUE(message.isEmpty());
  // K = 1.125: 0.5625 and 0.900 for the first two rows, the last taken as measured.
  expectCell(rows[0].height, 19.438, "quick 1 h");
  expectCell(rows[0].voidRatio, 0.749, "quick 1 e");
  expectCell(rows[1].height, 19.100, "quick 2 h");
  expectCell(rows[1].voidRatio, 0.719, "quick 2 e");
  // The last two rows must agree: scaling 0.80 by 1.125 gives 0.900, the very reading of the last
  // row. Scaling the last row as well would count the factor twice.
  expectCell(rows[2].height, 19.100, "quick 3 h");
  expectCell(rows[2].voidRatio, 0.719, "quick 3 e");

  // The standard method takes every reading as measured; a row without reading is skipped.
  in.quick = false;
  std::vector<gjcalc::StepRow> standard = {step(100, 0.50), step(200, std::nullopt), step(std::nullopt, 0.9)};
  // A value planted beforehand shows that a skipped row keeps its old height instead of being
  // cleared. Skipped rows do not make the whole recalculation fail.
  standard[1].height = 7.0;
  ASSERT_TRUE(gjcalc::recalcSteps(standard, in, none, &message));
  expectCell(standard[0].height, 19.500, "standard h");
  expectCell(standard[0].voidRatio, 0.755, "standard e");
  expectCell(standard[1].height, 7.0, "skipped row");
  expectCell(standard[2].height, std::nullopt, "no pressure");

  struct Refusal {
    const char* name;
    std::vector<gjcalc::StepRow> rows;
    gjcalc::RecalcInput in;
    QString message;
  };
  const gjcalc::DeformationLookup byPressure = [](double p) { return std::optional<double>(p / 1000.0); };
  // A blank instrument name counts as none. Too few rows for the quick method is refused with an
  // empty message, so callers have to go by the return value and not by the text.
  const Refusal refusals[] = {
      {"no height", {step(100, 0.5)}, {0.0, 0.8, false, QStringLiteral("GJ-01")}, gjcalc::msg::kNoHeight},
      {"no instrument", {step(100, 0.5)}, {20.0, 0.8, false, QStringLiteral(" ")}, gjcalc::msg::kNoInstrumentAll},
      {"quick unequal", {step(100, 0.5), step(200, 0.8), step(400, 0.9)}, {20.0, 0.8, true, QStringLiteral("A")},
       gjcalc::msg::kQuickLastTwo},
      {"quick too few", {step(200, 0.8), step(200, 0.9)}, {20.0, 0.8, true, QStringLiteral("A")}, QString()},
      {"quick zero divisor", {step(100, 0.5), step(200, 0.2), step(200, 0.9)}, {20.0, 0.8, true, QStringLiteral("A")},
       gjcalc::msg::kQuickZeroDivisor},
  };
  for (const Refusal& r : refusals) {
    std::vector<gjcalc::StepRow> rs = r.rows;
    QString m;
    EXPECT_FALSE(gjcalc::recalcSteps(rs, r.in, byPressure, &m)) << r.name;
    EXPECT_EQ(m, r.message) << r.name;
    // A refusal must leave the rows untouched, so the input and the quick factor have to be
    // checked before the first height is written.
    for (const auto& row : rs) EXPECT_FALSE(row.height.has_value()) << r.name;
  }
}

// A reading below the one before it under a pressure that is not lower:
// the specimen would have swollen under more load.
TEST(ConsolidationCalc, FallingReadingsUnderAGrowingLoad) {
  struct Case {
    const char* name;
    std::vector<std::pair<Cell, Cell>> steps;  // pressure, reading
    // Zero-based indices into the steps, so 2 means the third step.
    std::vector<int> rows;                     // the falling ones
  };
  // Each reading is held against the last one read, and only when the pressure has not dropped. In
  // the rebound case 1.10 after 1.20 is fine because the load fell from 200 to 100, while 0.98 at
  // 100 follows 1.00 at 50 and is reported as row 4. The unread step at 100 is passed over, so
  // 0.30 is compared with 0.35. A drop of 0.0004 is not reported.
  const Case cases[] = {
      {"settling", {{50, 0.35}, {100, 0.62}, {200, 0.95}, {400, 1.30}}, {}},
      // 0.85 after 0.90: the step at 200 kPa (a of 100-200 kPa comes out −0.05 MPa⁻¹ for e0 near 1).
      {"a reading below the step before", {{50, 0.35}, {100, 0.90}, {200, 0.85}, {400, 1.30}}, {2}},
      // Unloading may read less; loading again must not fall below the step before.
      {"rebound and reloading", {{100, 0.90}, {200, 1.20}, {100, 1.10}, {50, 1.00}, {100, 0.98}, {200, 1.25}}, {4}},
      // The quick method's two readings at the last pressure: the later one must not be smaller.
      {"the same pressure twice", {{100, 0.50}, {200, 0.80}, {200, 0.78}}, {2}},
      // A step without a reading is passed over: the next one is compared with the last one read.
      {"a step not yet read", {{50, 0.35}, {100, Cell()}, {200, 0.30}}, {2}},
      {"equal within the grid's decimals", {{100, 0.9004}, {200, 0.9000}}, {}},
  };
  for (const Case& c : cases) {
    std::vector<gjcalc::StepRow> rows;
    for (const auto& [p, r] : c.steps) {
      gjcalc::StepRow row;
      row.pressure = p;
      row.reading = r;
      rows.push_back(row);
    }
    std::vector<int> found;
    for (const gjcalc::FallingReading& f : gjcalc::fallingReadings(rows)) found.push_back(f.row);
    EXPECT_EQ(found, c.rows) << c.name;
  }
  const gjcalc::FallingReading f{2, 200, 0.85, 100, 0.9};
  // The text gives the reading, then the pressure and reading of the step before, and asks the
  // user to check why the reading fell as pressure rose. Numbers appear without padding zeros, 0.9
  // and not 0.90.
  EXPECT_EQ(gjcalc::fallingReadingText(f), QStringLiteral("量表读数0.85mm小于上一级(100kPa)的0.9mm:压力增大,读数却减小,请检查!"));
}

TEST(ConsolidationCalc, MoistureRows) {
  using C = gjcalc::MoistureColumn;
  struct Case {
    const char* name;
    gjcalc::MoistureRow in;
    C edited;
    std::optional<double> tare;
    gjcalc::MoistureRow out;
  };
  // The edited column decides which masses are the source. Tin or gross masses give the soil
  // masses by subtracting the tare, overwriting the 1.0 values; typed soil masses give the gross
  // ones by adding it. Moisture is (25.5 - 20.1) / 20.1 = 26.9 percent. A missing tare is not
  // taken as zero. A dry mass of 0.0001 leaves the old moisture of 12.3 in place, while wet below
  // dry is computed as a negative value.
  const Case cases[] = {
      {"tin number typed last", {{}, 45.50, 40.10, {}, {}, {}}, C::Tin, 20.00, {20.0, 45.5, 40.1, 25.5, 20.1, 26.9}},
      {"soil masses typed", {20.0, {}, {}, 25.5, 20.1, {}}, C::Dry, {}, {20.0, 45.5, 40.1, 25.5, 20.1, 26.9}},
      {"gross typed", {15.0, 40.0, 36.0, 1.0, 1.0, {}}, C::TinWet, {}, {15.0, 40.0, 36.0, 25.0, 21.0, 19.0}},
      {"dry mass too small", {{}, {}, {}, 5.0, 0.0001, 12.3}, C::Dry, {}, {{}, {}, {}, 5.0, 0.0001, 12.3}},
      {"wet below dry", {{}, {}, {}, 18.0, 20.0, {}}, C::Wet, {}, {{}, {}, {}, 18.0, 20.0, -10.0}},
      {"no tare: masses left alone", {{}, 45.5, 40.1, {}, {}, {}}, C::TinWet, {}, {{}, 45.5, 40.1, {}, {}, {}}},
  };
  for (const Case& c : cases) {
    const gjcalc::MoistureRow r = gjcalc::recalcMoisture(c.in, c.edited, c.tare);
    const std::string n = c.name;
    expectCell(r.tare, c.out.tare, n + " tare");
    expectCell(r.tinWet, c.out.tinWet, n + " tin wet");
    expectCell(r.tinDry, c.out.tinDry, n + " tin dry");
    expectCell(r.wet, c.out.wet, n + " wet");
    expectCell(r.dry, c.out.dry, n + " dry");
    expectCell(r.moisture, c.out.moisture, n + " moisture");
  }
  EXPECT_EQ(gjcalc::moistureColumn(QStringLiteral("hsl_hg_hh")), C::Tin);
  EXPECT_EQ(gjcalc::moistureColumn(QStringLiteral("HSL_SFCY")), C::Other);
}

TEST(ConsolidationCalc, DensityRows) {
  using C = gjcalc::DensityColumn;
  // Mass first, then volume. The third decimal of 45.123 is there to show that the row receives
  // the mass rounded to 45.12.
  const gjcalc::RingLookup ring{45.123, 60.0};
  struct Case {
    const char* name;
    gjcalc::DensityRow in;
    C edited;
    std::optional<gjcalc::RingLookup> ring;
    gjcalc::DensityRow out;
  };
  // A ring that was found overrides both mass and volume in the row; without one the cells already
  // there are used, as in (140 - 40) / 50 = 2.0. Typing the wet soil mass works backwards, 45.12 +
  // 118.2 = 163.32. Without a volume the wet mass is still worked out and only the density stays
  // empty.
  const Case cases[] = {
      // 164.50 - 45.12 = 119.38; 119.38 / 60 = 1.98967
      {"ring typed", {{}, {}, 164.5, {}, {}}, C::Ring, ring, {45.12, 60.0, 164.5, 119.38, 1.990}},
      {"typed mass replaced by the ring's", {50.0, 50.0, 164.5, {}, {}}, C::RingWet, ring, {45.12, 60.0, 164.5, 119.38, 1.990}},
      {"wet soil typed", {45.12, 60.0, {}, 118.2, {}}, C::Wet, {}, {45.12, 60.0, 163.32, 118.2, 1.970}},
      {"ring unknown: cells as they are", {40.0, 50.0, 140.0, {}, {}}, C::RingWet, {}, {40.0, 50.0, 140.0, 100.0, 2.0}},
      {"no volume", {40.0, {}, 140.0, {}, {}}, C::RingWet, {}, {40.0, {}, 140.0, 100.0, {}}},
  };
  for (const Case& c : cases) {
    const gjcalc::DensityRow r = gjcalc::recalcDensity(c.in, c.edited, c.ring);
    const std::string n = c.name;
    expectCell(r.ringMass, c.out.ringMass, n + " ring mass");
    expectCell(r.volume, c.out.volume, n + " volume");
    expectCell(r.ringWet, c.out.ringWet, n + " ring wet");
    expectCell(r.wet, c.out.wet, n + " wet");
    expectCell(r.density, c.out.density, n + " density");
  }
}

TEST(ConsolidationCalc, MidrangeAverages) {
  using D = physcalc::Determination;
  struct Case {
    const char* name;
    std::vector<D> rows;
    Cell expected;
  };
  // The result is halfway between the smallest and largest value taking part, not the mean: (24.6
  // + 26.2) / 2 = 25.4, where the mean would be 25.3. Leaving out 24.6 moves it to (25.1 + 26.2) /
  // 2 = 25.65, and a single value is its own average. With nothing to average the cell is empty,
  // not zero.
  const Case cases[] = {
      {"three moistures", {{24.6, true}, {25.1, true}, {26.2, true}}, 25.4},
      {"two densities", {{1.95, true}, {1.99, true}}, 1.97},
      {"one not taking part", {{24.6, false}, {25.1, true}, {26.2, true}}, 25.65},
      {"empty value skipped", {{std::nullopt, true}, {25.0, true}}, 25.0},
      {"none taking part", {{24.6, false}}, std::nullopt},
      {"no rows", {}, std::nullopt},
  };
  for (const Case& c : cases) expectCell(gjcalc::midrange(c.rows), c.expected, c.name);
}

}  // namespace
