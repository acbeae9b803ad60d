/*
 * Checks the triaxial calculations row by row against worked figures. Density and consolidation
 * rows go through stageDimensions, and the dimensions it returns feed computeShearRow for the
 * readings and afterTestVolume for the specimen after the test; stressesFromTyped and
 * computeMoisture are checked on their own input. Results held in cells are compared as the text
 * they show, with two decimals and "" for an empty cell, while the dimensions are compared as
 * numbers. The tests share only two constant tables and can run in any order.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <vector>

#include "peda/forms/triaxial/TriaxialCalc.h"

using namespace triaxcalc;

namespace {

// The stage the examples of the record sheets are worked on: a specimen of
// 3.91 cm diameter and 8.0 cm height consolidated at 100 kPa with 5.0 cm3
// drained and 0.2 cm settlement.
const std::vector<DensityRow> kDensity = {{50.0, 3.80, 3.80, 3.80, 7.9}, {100.0, 3.91, 3.91, 3.91, 8.0}};
// Pressure, drained volume in cm3 and settlement in cm. The settlement leaves a height of 8.0 -
// 0.2 = 7.8, while the volume gives 7.8587. The two heights differ on purpose here, so a case
// shows which of them a formula took.
const std::vector<ConsolidationRow> kConsolidation = {{100.0, 5.0, 0.2}};

// Comparing the shown text fixes rounding and the empty cell in one check: an unset cell gives "",
// which a zero would not.
std::string text(const Cell& c) { return resultText(c).toStdString(); }

}  // namespace

// A density needs all its inputs to be positive; one that is zero or negative leaves the cell
// empty instead of giving an infinite or negative figure.
TEST(TriaxialCalc, DensityBeforeAndAfter) {
  struct Case {
    const char* name;
    double top, middle, bottom, height, mass;
    const char* expected;
  };
  // The second case separates the weighted mean from a plain one. (3.80 + 2 x 4.00 + 3.80) / 4 =
  // 3.90 gives 95.57 cm3 and 2.09, where a plain mean of 3.867 would give 2.13.
  const Case cases[] = {
      // D = (3.90 + 2 x 3.91 + 3.92) / 4 = 3.91; A = 12.0072; V = 96.058; 200 / 96.058
      {"three diameters, height and mass", 3.90, 3.91, 3.92, 8.00, 200.00, "2.08"},
      {"middle diameter counts twice", 3.80, 4.00, 3.80, 8.00, 200.00, "2.09"},
      {"no mass", 3.90, 3.91, 3.92, 8.00, 0.0, ""},
      {"negative height", 3.90, 3.91, 3.92, -8.00, 200.00, ""},
      {"a diameter missing", 3.90, 0.0, 3.92, 8.00, 200.00, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text(densityBefore(c.top, c.middle, c.bottom, c.height, c.mass)), c.expected) << c.name;

  // 190 / 87.38 = 2.174. The same mass and volume come back in AfterTestVolumeAndDrainage, so both
  // ways to this density must agree.
  EXPECT_EQ(text(densityAfter(190.0, 87.38)), "2.17");
  EXPECT_EQ(text(densityAfter(190.0, 0.0)), "");
  EXPECT_EQ(text(densityAfter(0.0, 87.38)), "");
}

// Rows are looked up by pressure within a small tolerance, and a dimension that cannot be worked
// out stays 0. Later formulas depend on that 0 to tell a missing dimension from a known one.
TEST(TriaxialCalc, StageDimensions) {
  // The shortened pi has to match the one in the calculation. With more digits the area would be
  // about 2e-7 larger, far outside the 1e-9 allowed below.
  const double a0 = 3.1415926 * 3.91 * 3.91 / 4;  // 12.00725
  const double v0 = a0 * 8.0;
  // Share of the volume left after drainage, 1 - 5 / 96.058 = 0.94795. Shrinkage is taken as equal
  // in all directions, so the height goes with the cube root and the area with the power 2/3;
  // their product, 7.8587 x 11.5869 = 91.058, is again the initial volume less 5.
  const double r = 1.0 - 5.0 / v0;
  struct Case {
    const char* name;
    std::vector<DensityRow> density;
    std::vector<ConsolidationRow> consolidation;
    double pressure;
    double h0, a0, hs, hv, ac;
    bool message;
  };
  // Each dimension needs only its own inputs: h0 the height, a0 the three diameters as well, hs
  // the height and settlement, hv and ac also the drained volume. Without a consolidation row the
  // initial dimensions remain, which is all a UU row needs. A density table holding only other
  // pressures leaves h0 at 0, and hs is then 0 - 0.2 = -0.2, so hs can be nonzero without a known
  // height.
  const Case cases[] = {
      {"consolidated stage", kDensity, kConsolidation, 100.0, 8.0, a0, 7.8, 8.0 * std::cbrt(r), a0 * std::pow(r, 2.0 / 3.0),
       false},
      {"pressure matched within 1e-6", kDensity, kConsolidation, 100.0000005, 8.0, a0, 7.8, 8.0 * std::cbrt(r),
       a0 * std::pow(r, 2.0 / 3.0), false},
      {"no drainage: the initial dimensions", kDensity, {{100.0, 0.0, 0.0}}, 100.0, 8.0, a0, 8.0, 8.0, a0, false},
      {"density row but no consolidation row", kDensity, {}, 100.0, 8.0, a0, 0, 0, 0, false},
      {"consolidation at another pressure only", kDensity, {{200.0, 5.0, 0.2}}, 100.0, 8.0, a0, 0, 0, 0, false},
      {"no density row of the specimen at all", {}, kConsolidation, 100.0, 0, 0, 0, 0, 0, false},
      {"consolidation row without a density row of its pressure", {{50.0, 3.8, 3.8, 3.8, 7.9}}, kConsolidation, 100.0, 0,
       0, -0.2, 0, 0, false},
      {"a diameter missing: height only", {{100.0, 3.91, 0.0, 3.91, 8.0}}, kConsolidation, 100.0, 8.0, 0, 7.8, 0, 0, false},
      {"first matching row is used", {{100.0, 3.91, 3.91, 3.91, 8.0}, {100.0, 5.0, 5.0, 5.0, 10.0}}, {}, 100.0, 8.0, a0,
       0, 0, 0, false},
      {"drained as much as the whole specimen", kDensity, {{100.0, v0, 0.2}}, 100.0, 8.0, a0, 7.8, 0, 0, true},
      {"drained more than the specimen", kDensity, {{100.0, v0 + 10, 0.2}}, 100.0, 8.0, a0, 7.8, 0, 0, true},
  };
  for (const Case& c : cases) {
    const StageDimensions d = stageDimensions(c.density, c.consolidation, c.pressure);
    EXPECT_NEAR(d.h0, c.h0, 1e-9) << c.name;
    EXPECT_NEAR(d.a0, c.a0, 1e-9) << c.name;
    EXPECT_NEAR(d.hs, c.hs, 1e-9) << c.name;
    EXPECT_NEAR(d.hv, c.hv, 1e-9) << c.name;
    EXPECT_NEAR(d.ac, c.ac, 1e-9) << c.name;
    // Only impossible drainage gives a message at this stage. Missing rows stay silent here and
    // are reported by computeShearRow, once there are readings that need them.
    EXPECT_EQ(!d.message.isEmpty(), c.message) << c.name;
    // With 10 cm3 more drained than the specimen holds, the remaining share is about -0.104, and
    // std::pow of a negative base with exponent 2/3 is NaN. The calculation has to stop before
    // that power is taken.
    EXPECT_TRUE(std::isfinite(d.hv) && std::isfinite(d.ac)) << c.name;
  }
}

// Expected texts of the nine results; "" is a cleared cell.
struct ShearCase {
  const char* name;
  Method method;
  // In order: confining pressure in kPa, axial deformation in 0.01 mm, ring reading, pore pressure
  // and drained volume in cm3. A deformation of 80 is therefore 0.08 cm, which is why the strain
  // in percent is 80 / height / 10.
  ShearInput in;
  double ring;
  StageDimensions dims;
  const char* strain;
  const char* deviator;
  const char* major;
  const char* effMinor;
  const char* effMajor;
  const char* ratio;
  const char* halfDiff;
  const char* halfSum;
  const char* volStrain;
  // True when a message is expected. A ring reading of 0 counts as not read yet and stays silent,
  // but a reading that lacks a coefficient, a dimension or a possible area has to be reported.
  bool message;
};

// The three methods differ in height and area. CU divides the consolidated area by 1 - strain, CD
// divides the remaining volume by the remaining height, and UU works like CU but from the initial
// height and area. With areas in cm2, the factor 10 in the deviator turns N/cm2 into kPa.
TEST(TriaxialCalc, ShearRows) {
  const StageDimensions stage = stageDimensions(kDensity, kConsolidation, 100.0);
  const StageDimensions initial = stageDimensions(kDensity, {}, 100.0);
  StageDimensions settledOnly = stage;  // consolidation known from the settlement alone
  // The height from the volume comes first and hs is the fallback: 78 / 7.8 / 10 = 1.00 %. The
  // area is left in place, so the deviator can still be formed: 900 / (11.5869 / 0.99) = 76.90.
  settledOnly.hv = 0;
  StageDimensions given{};  // dimensions as a laboratory sheet gives them
  given.hv = 7.8;
  // Gives a consolidated volume of 7.8 x 11.5 = 89.7 cm3, the very amount drained in the case
  // where nothing of the specimen is left.
  given.ac = 11.5;
  StageDimensions none{};
  // A pore pressure of 0 means none was measured, so CU then shows no effective stresses; a
  // negative one is a real reading. If it exceeds the cell pressure, 100 - 120 = -20 is not shown
  // as minor stress and the ratio and half values go with it, but the major one, 176.88 - 120 =
  // 56.88, stays. The CD ratio uses total stresses, 179.50 / 100.
  const ShearCase cases[] = {
      // hv 7.8587, Ac 11.5869: e = 80 / 7.8587 / 10 = 1.018 %, Aa = 11.5869 / (1 - 0.01018) = 11.706,
      // q = 60 x 1.5 x 10 / 11.706 = 76.88; s1' = 176.88 - 20, s3' = 100 - 20
      {"CU with pore pressure", Method::CU, {100, 80, 60, 20, 0}, 1.5, stage, "1.02", "76.88", "176.88", "80.00", "156.88",
       "1.96", "38.44", "118.44", "", false},
      {"CU from sheet dimensions", Method::CU, {100, 78, 50, 0, 0}, 2.5, given, "1.00", "107.61", "207.61", "", "", "", "",
       "", "", false},
      {"CU negative pore pressure (dilation) still gives effective stresses", Method::CU, {100, 80, 60, -10, 0}, 1.5, stage,
       "1.02", "76.88", "176.88", "110.00", "186.88", "1.70", "38.44", "148.44", "", false},
      {"CU no pore pressure: no effective stresses", Method::CU, {100, 80, 60, 0, 0}, 1.5, stage, "1.02", "76.88", "176.88",
       "", "", "", "", "", "", false},
      {"CU first reading: no strain, stress on the consolidated area", Method::CU, {100, 0, 60, 0, 0}, 1.5, stage, "",
       "77.67", "177.67", "", "", "", "", "", "", false},
      {"CU height from the settlement when the volume gives none", Method::CU, {100, 78, 60, 0, 0}, 1.5, settledOnly,
       "1.00", "76.90", "176.90", "", "", "", "", "", "", false},
      {"CU no ring coefficient: strain only", Method::CU, {100, 80, 60, 20, 0}, 0.0, stage, "1.02", "", "", "80.00", "", "",
       "", "", "", true},
      {"CU no stage dimensions: no stale major stress feeds the effective ones", Method::CU, {100, 80, 60, 20, 0}, 1.5,
       none, "", "", "", "80.00", "", "", "", "", "", true},
      {"CU pore pressure above the cell pressure", Method::CU, {100, 80, 60, 120, 0}, 1.5, stage, "1.02", "76.88",
       "176.88", "", "56.88", "", "", "", "", false},
      {"CU strain of 100 % or more: no corrected area", Method::CU, {100, 7859, 60, 20, 0}, 1.5, stage, "100.00", "", "",
       "80.00", "", "", "", "", "", true},
      // h = hv; Vc = 7.8587 x 11.5869 = 91.058; Aa = (91.058 - 3) / (7.8587 - 0.08) = 11.3204
      {"CD", Method::CD, {100, 80, 60, 0, 3.0}, 1.5, stage, "1.02", "79.50", "179.50", "", "", "1.80", "", "", "3.29",
       false},
      {"CD from sheet dimensions", Method::CD, {100, 78, 50, 0, 1.2}, 2.5, given, "1.00", "109.07", "209.07", "", "",
       "2.09", "", "", "1.34", false},
      {"CD at zero confining pressure: no ratio", Method::CD, {0, 78, 50, 0, 1.2}, 2.5, given, "1.00", "109.07", "109.07",
       "", "", "", "", "", "1.34", false},
      {"CD no ring reading: stresses, ratio and volume strain cleared", Method::CD, {100, 80, 0, 0, 3.0}, 1.5, stage,
       "1.02", "", "", "", "", "", "", "", "", false},
      {"CD deformation beyond the height", Method::CD, {100, 8000, 60, 0, 3.0}, 1.5, given, "102.56", "", "", "", "", "",
       "", "", "", true},
      {"CD drained all the specimen", Method::CD, {100, 80, 60, 0, 89.7}, 1.5, given, "1.03", "", "", "", "", "", "", "",
       "", true},
      // A0 = 12.0072, e = 1.00 %, Aa = 12.1285, q = 900 / 12.1285
      {"UU", Method::UU, {100, 80, 60, 0, 0}, 1.5, initial, "1.00", "74.21", "174.21", "", "", "", "", "", "", false},
      {"UU no density row", Method::UU, {100, 80, 60, 0, 0}, 1.5, none, "", "", "", "", "", "", "", "", "", true},
      {"UU ignores the pore and drainage columns", Method::UU, {100, 80, 60, 30, 3}, 1.5, initial, "1.00", "74.21",
       "174.21", "", "", "", "", "", "", false},
      {"UU strain of 100 %", Method::UU, {100, 8000, 60, 0, 0}, 1.5, initial, "100.00", "", "", "", "", "", "", "", "",
       true},
  };
  for (const ShearCase& c : cases) {
    // Without the last two arguments a stress that cannot be formed is cleared, as with
    // Unformed::Clear, so none of these cases can pick up a stored value.
    const ShearOutput o = computeShearRow(c.method, c.in, c.ring, c.dims);
    EXPECT_EQ(text(o.strain), c.strain) << c.name;
    EXPECT_EQ(text(o.deviator), c.deviator) << c.name;
    EXPECT_EQ(text(o.major), c.major) << c.name;
    EXPECT_EQ(text(o.effectiveMinor), c.effMinor) << c.name;
    EXPECT_EQ(text(o.effectiveMajor), c.effMajor) << c.name;
    EXPECT_EQ(text(o.ratio), c.ratio) << c.name;
    EXPECT_EQ(text(o.halfDifference), c.halfDiff) << c.name;
    EXPECT_EQ(text(o.halfSum), c.halfSum) << c.name;
    EXPECT_EQ(text(o.volumetricStrain), c.volStrain) << c.name;
    EXPECT_EQ(!o.messages.isEmpty(), c.message) << c.name;
  }
}

// The calculate button keeps a deviator it cannot form from a ring reading
// and coefficient (a typed one, one computed before the apparatus lost its
// coefficient) and goes on with the stored major stress; a cell edit clears
// it. Missing dimensions clear it either way.
TEST(TriaxialCalc, StressesTheCalculateButtonCannotFormAreKept) {
  const StageDimensions stage = stageDimensions(kDensity, kConsolidation, 100.0);
  const StageDimensions initial = stageDimensions(kDensity, {}, 100.0);
  struct Case {
    const char* name;
    Method method;
    ShearInput in;
    // The major stress already in the row. It counts only when the new one cannot be formed: the
    // UU case with complete readings ignores 999.0 and writes 74.21.
    double stored;  // SZ_JQ_DYL
    double ring;
    StageDimensions dims;
    Unformed unformed;
    // A kept deviator and a cleared one both come back empty. Only stressKept tells them apart, so
    // a caller has to look at it before writing the empty cell over a stored value.
    bool kept;
    const char* deviator;  // what is written: "" for a kept or a cleared one
    const char* strain;
    const char* effMajor;
    const char* ratio;
    QString message;
  };
  // Tells the user that no ring coefficient is set, that an apparatus should be chosen, and that
  // the deviator and major stress keep their old values. The cell edit case expects a different
  // ending, because there the deviator is not kept.
  const QString kept = QStringLiteral("围压100kPa:没有钢环系数(请选择三轴仪),主应力差和大主应力没有重新计算,保留原值");
  // Only CU derives anything from a stored stress: with 250.0 typed, 250 - 20 = 230 and 230 / 80 =
  // 2.875, shown as 2.88. CD and UU keep the stress but return no ratio or effective stress. A
  // missing ring reading is kept silently, a missing coefficient with a message.
  const Case cases[] = {
      // 202.51 stored: s1' = 182.51, s3' = 80, ratio 2.28
      {"CU ring coefficient 0", Method::CU, {100, 80, 80, 20, 0}, 202.51, 0.0, stage, Unformed::Keep, true, "", "1.02",
       "182.51", "2.28", kept},
      {"CU no ring reading, a typed deviator", Method::CU, {100, 80, 0, 20, 0}, 250.0, 1.5, stage, Unformed::Keep, true,
       "", "1.02", "230.00", "2.88", ""},
      {"CU ring coefficient 0, a cell edit", Method::CU, {100, 80, 80, 20, 0}, 202.51, 0.0, stage, Unformed::Clear,
       false, "", "1.02", "", "", QStringLiteral("围压100kPa:没有钢环系数(请选择三轴仪),主应力差未算")},
      {"CU without dimensions", Method::CU, {100, 80, 80, 20, 0}, 202.51, 1.5, StageDimensions{}, Unformed::Keep, false,
       "", "", "", "",
       QStringLiteral("围压100kPa:试验前密度表中没有该围压的试样高度,轴向应变和主应力差未算;请先填写试验前密度表")},
      {"CD ring coefficient 0", Method::CD, {100, 80, 60, 0, 3.0}, 179.5, 0.0, stage, Unformed::Keep, true, "", "1.02",
       "", "", kept},
      {"UU ring coefficient 0", Method::UU, {100, 80, 60, 0, 0}, 174.21, 0.0, initial, Unformed::Keep, true, "", "1.00",
       "", "", kept},
      {"UU computed", Method::UU, {100, 80, 60, 0, 0}, 999.0, 1.5, initial, Unformed::Keep, false, "74.21", "1.00", "",
       "", ""},
  };
  for (const Case& c : cases) {
    const ShearOutput o = computeShearRow(c.method, c.in, c.ring, c.dims, c.unformed, c.stored);
    EXPECT_EQ(o.stressKept, c.kept) << c.name;
    EXPECT_EQ(text(o.deviator), c.deviator) << c.name;
    EXPECT_EQ(text(o.strain), c.strain) << c.name;
    EXPECT_EQ(text(o.effectiveMajor), c.effMajor) << c.name;
    EXPECT_EQ(text(o.ratio), c.ratio) << c.name;
    // value(0) on an empty list gives an empty string instead of failing, so "" stands for no
    // message at all.
    EXPECT_EQ(o.messages.value(0), c.message) << c.name;
  }
}

// A deviator or a major stress typed over a row's carries into the row's
// other stresses as computed ones would.
TEST(TriaxialCalc, ATypedStressCarriesIntoTheRow) {
  struct Case {
    const char* name;
    Method method;
    double sigma3, pore;
    Cell typed;
    // Tells which stress was typed. The other follows from the confining pressure, 150 + 100 = 250
    // or 250 - 100 = 150, so both CU cases must end in the same row.
    bool major;
    const char* deviator;
    const char* sigma1;
    const char* effMinor;
    const char* effMajor;
    const char* ratio;
    const char* halfDiff;
    const char* halfSum;
  };
  // The half values are (230 - 80) / 2 = 75 and (230 + 80) / 2 = 155. An emptied cell clears the
  // whole row, even the effective minor stress that 100 - 20 would still give; computeShearRow, in
  // contrast, shows that one without a deviator.
  const Case cases[] = {
      {"CU deviator", Method::CU, 100, 20, 150.0, false, "150.00", "250.00", "80.00", "230.00", "2.88", "75.00",
       "155.00"},
      {"CU major stress", Method::CU, 100, 20, 250.0, true, "150.00", "250.00", "80.00", "230.00", "2.88", "75.00",
       "155.00"},
      {"CU without pore pressure", Method::CU, 100, 0, 150.0, false, "150.00", "250.00", "", "", "", "", ""},
      {"CD deviator: the total ratio", Method::CD, 100, 0, 150.0, false, "150.00", "250.00", "", "", "2.50", "", ""},
      {"CD at zero confining pressure", Method::CD, 0, 0, 150.0, false, "150.00", "150.00", "", "", "", "", ""},
      {"UU major stress", Method::UU, 100, 0, 174.214, true, "74.21", "174.21", "", "", "", "", ""},
      {"emptied", Method::CU, 100, 20, std::nullopt, false, "", "", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    const ShearOutput o = stressesFromTyped(c.method, c.sigma3, c.pore, c.typed, c.major);
    EXPECT_EQ(text(o.deviator), c.deviator) << c.name;
    EXPECT_EQ(text(o.major), c.sigma1) << c.name;
    EXPECT_EQ(text(o.effectiveMinor), c.effMinor) << c.name;
    EXPECT_EQ(text(o.effectiveMajor), c.effMajor) << c.name;
    EXPECT_EQ(text(o.ratio), c.ratio) << c.name;
    EXPECT_EQ(text(o.halfDifference), c.halfDiff) << c.name;
    EXPECT_EQ(text(o.halfSum), c.halfSum) << c.name;
  }
}

// Readings that give no strain or deviator say which table or value is missing.
TEST(TriaxialCalc, ShearRowsSayWhatIsMissing) {
  const StageDimensions stage = stageDimensions(kDensity, kConsolidation, 100.0);
  const StageDimensions unconsolidated = stageDimensions(kDensity, {}, 100.0);
  // One diameter of 0 leaves the height known and the area unknown, so the strain can be formed
  // and the message names only the deviator.
  const StageDimensions noDiameter = stageDimensions({{100.0, 3.91, 0.0, 3.91, 8.0}}, {}, 100.0);
  // Draining 200 cm3 exceeds the 96.06 cm3 of the specimen, and settling 8.0 cm uses up its
  // height. Both hv and hs are 0, which leaves no height to fall back on.
  const StageDimensions settledThrough = stageDimensions(kDensity, {{100.0, 200.0, 8.0}}, 100.0);  // more than drained out
  struct Case {
    const char* name;
    Method method;
    ShearInput in;
    double ring;
    StageDimensions dims;
    const char* message;  // the first line, "" for none
  };
  // The first message names the earliest gap. At 200 kPa both the density row and the ring
  // coefficient are missing, and the density table is named, since without a height nothing else
  // helps. A row without deformation and ring reading is not complained about, even if its tables
  // are still empty.
  const Case cases[] = {
      {"CU before the consolidation table was filled", Method::CU, {100, 80, 60, 20, 0}, 1.5, unconsolidated,
       "围压100kPa:固结排水表中没有该围压的记录,算不出固结后的试样高度,轴向应变和主应力差未算;请先填写固结排水表"},
      {"CD before the consolidation table was filled", Method::CD, {100, 80, 60, 0, 3}, 1.5, unconsolidated,
       "围压100kPa:固结排水表中没有该围压的记录,算不出固结后的试样高度,轴向应变和主应力差未算;请先填写固结排水表"},
      {"no density row", Method::UU, {100, 80, 60, 0, 0}, 1.5, StageDimensions{},
       "围压100kPa:试验前密度表中没有该围压的试样高度,轴向应变和主应力差未算;请先填写试验前密度表"},
      {"no diameter", Method::UU, {100, 80, 60, 0, 0}, 1.5, noDiameter,
       "围压100kPa:试验前密度表中没有该围压的试样直径,主应力差未算;请先填写试验前密度表"},
      {"settled through the specimen", Method::CU, {100, 80, 60, 0, 0}, 1.5, settledThrough,
       "围压100kPa:固结下沉量不小于试样高度,轴向应变和主应力差未算;请检查固结排水表"},
      {"no density row of this pressure", Method::CD, {200, 80, 60, 0, 3}, 0.0, stageDimensions(kDensity, {{200.0, 5.0, 0.2}}, 200.0),
       "围压200kPa:试验前密度表中没有该围压的试样高度,轴向应变和主应力差未算;请先填写试验前密度表"},
      {"no ring coefficient, stage complete", Method::CU, {100, 80, 60, 0, 0}, 0.0, stage,
       "围压100kPa:没有钢环系数(请选择三轴仪),主应力差未算"},
      {"nothing read yet", Method::CU, {100, 0, 0, 0, 0}, 1.5, unconsolidated, ""},
      {"complete", Method::CU, {100, 80, 60, 20, 0}, 1.5, stage, ""},
  };
  for (const Case& c : cases) {
    const ShearOutput o = computeShearRow(c.method, c.in, c.ring, c.dims);
    EXPECT_EQ(o.messages.value(0), QString::fromUtf8(c.message)) << c.name;
  }
}

TEST(TriaxialCalc, AfterTestVolumeAndDrainage) {
  // The largest reading of a pressure counts, not the last: 3.0 is followed by 2.5, and the 7.0
  // belongs to another pressure. Without a positive reading the result is 0, so a negative one can
  // never add volume to the specimen.
  const std::vector<DrainageReading> readings = {{100, 1.0}, {100, 3.0}, {200, 7.0}, {100, 2.5}, {100, -4.0}};
  EXPECT_DOUBLE_EQ(maxShearDrainage(readings, 100.0), 3.0);
  EXPECT_DOUBLE_EQ(maxShearDrainage(readings, 200.0000001), 7.0);
  EXPECT_DOUBLE_EQ(maxShearDrainage(readings, 300.0), 0.0);
  EXPECT_DOUBLE_EQ(maxShearDrainage({{100, -1.0}}, 100.0), 0.0);

  const StageDimensions stage = stageDimensions(kDensity, kConsolidation, 100.0);
  StageDimensions volumeOnly = stage;
  // Here the settlement height comes first and the one from the volume is the fallback, the
  // reverse of the shear rows. The fallback gives 7.8587 x 11.5869 - 3.0 = 88.06 cm3.
  volumeOnly.hs = 0;
  struct Case {
    const char* name;
    double mass, volume;
    StageDimensions dims;
    double drainage;
    // False means the row must be left as it is, so the empty results are not to be written. True
    // with empty results clears volume and density and comes with a message, as when 95.0 is
    // drained from 90.378.
    bool changed;
    const char* v;
    const char* rho;
    bool message;
  };
  const Case cases[] = {
      // hs x Ac = 7.8 x 11.5869 = 90.378, less 3.0
      {"volume from the consolidated stage", 190, 0, stage, 3.0, true, "87.38", "2.17", false},
      {"height from the volume when the settlement gives none", 190, 0, volumeOnly, 3.0, true, "88.06", "2.16", false},
      {"a volume already typed is kept", 190, 80.0, stage, 3.0, false, "", "", false},
      {"no mass: row left alone", 0, 0, stage, 3.0, false, "", "", false},
      {"no consolidated volume", 190, 0, StageDimensions{}, 3.0, true, "", "", true},
      {"drained more than the specimen held", 190, 0, stage, 95.0, true, "", "", true},
  };
  for (const Case& c : cases) {
    const AfterTestOutcome o = afterTestVolume(c.mass, c.volume, c.dims, c.drainage);
    EXPECT_EQ(o.changed, c.changed) << c.name;
    EXPECT_EQ(text(o.volume), c.v) << c.name;
    EXPECT_EQ(text(o.density), c.rho) << c.name;
    EXPECT_EQ(!o.message.isEmpty(), c.message) << c.name;
  }
}

// The edited column sets the direction of the calculation: a mass with tin gives the soil mass by
// subtracting the tin, a soil mass gives the mass with tin by adding it. The moisture is the water
// over the dry soil, from the masses that result.
TEST(TriaxialCalc, Moisture) {
  using physcalc::Lookup;
  const Cell none;
  const TinLookup tin{Lookup::Found, 15.2};
  const TinLookup missing{Lookup::Missing, none};
  struct Case {
    const char* name;
    // In order: tin, tin with wet soil, tin with dry soil, wet soil, dry soil and moisture.
    MoistureRow in;
    MoistureColumn edited;
    // With an empty number the lookup result is ignored: a typed tin mass stays in use and Missing
    // is no reason to refuse.
    const char* tinNumber;
    TinLookup lookup;
    MoistureRow expected;
    bool box;
  };
  // An unknown tin is refused only when its number was just typed, whereas a failed lookup stops
  // the calculation even while a mass is edited. Soil masses that lost their tin mass are cleared
  // so that old ones do not remain, but a typed soil mass still gives a moisture without any tin:
  // (30.4 - 24.9) / 24.9.
  const Case cases[] = {
      // wet 45.60 - 15.20 = 30.40, dry 40.10 - 15.20 = 24.90, w = 5.5 / 24.9 = 22.088 %
      {"tin masses typed: soil masses and moisture", {15.2, 45.6, 40.1, none, none, none}, MoistureColumn::DryWithTin,
       "", missing, {15.2, 45.6, 40.1, 30.4, 24.9, 22.09}, false},
      {"soil masses typed: tin masses from the tin table", {none, none, none, 30.4, 24.9, none}, MoistureColumn::Dry, "7",
       tin, {15.2, 45.6, 40.1, 30.4, 24.9, 22.09}, false},
      {"tin number typed: both ways", {none, 45.6, 40.1, none, none, none}, MoistureColumn::Tin, "7", tin,
       {15.2, 45.6, 40.1, 30.4, 24.9, 22.09}, false},
      {"tin mass of the table rounded to 2 decimals", {none, 45.6, 40.1, none, none, none}, MoistureColumn::WetWithTin,
       "7", {Lookup::Found, 15.205}, {15.2, 45.6, 40.1, 30.4, 24.9, 22.09}, false},
      {"unknown tin typed: message, nothing changed", {1.0, 45.6, 40.1, none, none, none}, MoistureColumn::Tin, "99",
       missing, {1.0, 45.6, 40.1, none, none, none}, true},
      {"unknown tin while a mass is typed: silent, typed tare used", {15.2, 45.6, 40.1, none, none, none},
       MoistureColumn::WetWithTin, "99", missing, {15.2, 45.6, 40.1, 30.4, 24.9, 22.09}, false},
      {"tin table unreadable", {15.2, 45.6, 40.1, none, none, none}, MoistureColumn::WetWithTin, "7",
       {Lookup::Failed, none}, {15.2, 45.6, 40.1, none, none, none}, true},
      {"tin mass edited: replaced by the table, nothing else", {99.0, 45.6, 40.1, 1.0, 1.0, 5.0}, MoistureColumn::Tare,
       "7", tin, {15.2, 45.6, 40.1, 1.0, 1.0, 5.0}, false},
      {"moisture edited: only the tin mass", {none, 45.6, 40.1, 30.4, 24.9, 50.0}, MoistureColumn::Other, "", missing,
       {none, 45.6, 40.1, 30.4, 24.9, 50.0}, false},
      {"no tin mass: soil masses cleared", {none, 45.6, 40.1, 9.0, 8.0, 12.5}, MoistureColumn::DryWithTin, "", missing,
       {none, 45.6, 40.1, none, none, none}, false},
      {"dry below the tin: dry mass and moisture cleared", {15.2, 45.6, 14.0, none, none, none},
       MoistureColumn::DryWithTin, "", missing, {15.2, 45.6, 14.0, 30.4, none, none}, false},
      {"wet lighter than dry: no moisture", {15.2, 35.0, 40.1, none, none, none}, MoistureColumn::WetWithTin, "", missing,
       {15.2, 35.0, 40.1, 19.8, 24.9, none}, false},
      {"soil mass without tin mass: tin masses untouched", {none, none, none, 30.4, 24.9, none}, MoistureColumn::Wet, "",
       missing, {none, none, none, 30.4, 24.9, 22.09}, false},
      // 0.97 / 8 x 100 = 12.125: a half goes to the even neighbour
      {"halves round to even", {none, none, none, 8.97, 8.0, none}, MoistureColumn::Wet, "", missing,
       {none, none, none, 8.97, 8.0, 12.12}, false},
  };
  for (const Case& c : cases) {
    const MoistureOutcome o = computeMoisture(c.in, c.edited, QString::fromLatin1(c.tinNumber), c.lookup);
    EXPECT_EQ(text(o.row.tare), text(c.expected.tare)) << c.name << " tare";
    EXPECT_EQ(text(o.row.wetWithTin), text(c.expected.wetWithTin)) << c.name << " tin+wet";
    EXPECT_EQ(text(o.row.dryWithTin), text(c.expected.dryWithTin)) << c.name << " tin+dry";
    EXPECT_EQ(text(o.row.wet), text(c.expected.wet)) << c.name << " wet";
    EXPECT_EQ(text(o.row.dry), text(c.expected.dry)) << c.name << " dry";
    EXPECT_EQ(text(o.row.moisture), text(c.expected.moisture)) << c.name << " moisture";
    EXPECT_EQ(!o.refusal.isEmpty(), c.box) << c.name;
    // A refusal and the stop go together: the row comes back as it was entered, with no masses
    // worked out from a tin that could not be found.
    EXPECT_EQ(o.stopped, c.box) << c.name;
  }
}
