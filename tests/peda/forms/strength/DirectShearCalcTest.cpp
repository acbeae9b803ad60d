/*
 * Checks the arithmetic behind the direct shear form on plain values, with no form or database
 * open. The order follows a test's evaluation: the method is chosen, a reading becomes a shear
 * stress, masses become moisture and density, and the points become chart axes, a strength line
 * and its angle and cohesion. Tables of named cases carry most of the checks, and the name is
 * passed on so that a failure tells which case broke. An empty cell is written none, and several
 * functions must return it instead of a number when an input is missing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "peda/forms/strength/CellChecks.h"
#include "peda/forms/strength/DirectShearCalc.h"

using namespace shearcalc;
using physcalc::Cell;

using cellchecks::expectCell;
using cellchecks::none;

TEST(DirectShearCalc, MethodsAndTheirColumns) {
  ASSERT_NE(methodByIndex(0), nullptr);
  EXPECT_STREQ(methodByIndex(0)->text, "慢剪");
  // The index also selects the columns that hold a method's results, so changing the order of the
  // methods would send one method's angle and cohesion to another's columns.
  EXPECT_STREQ(methodByIndex(1)->angleColumn, "ZJ_KJMCJ");
  EXPECT_STREQ(methodByIndex(2)->yColumn, "ZJ_GK_Y");
  // An index outside 0 to 2 gives a null pointer on either side, so a caller must test the result
  // before using it.
  EXPECT_EQ(methodByIndex(3), nullptr);
  EXPECT_EQ(methodByIndex(-1), nullptr);
  EXPECT_EQ(methodByText(QStringLiteral("固结快剪"))->index, 2);
  // Exact comparison: a blank or a different text selects nothing.
  EXPECT_EQ(methodByText(QStringLiteral("快剪 ")), nullptr);
  EXPECT_EQ(methodByText(QString()), nullptr);
}

TEST(DirectShearCalc, ShearStressByUnitFlag) {
  struct Case {
    const char* name;
    double c;
    // With 0 the coefficient is a force per division: reading × coefficient × 10 / area, the 10
    // turning N/cm² into kPa. With any other value it is already a stress per division, and the
    // area is not used.
    int flag;
    Cell area, reading, expected;
  };
  const Case cases[] = {
      // 1.874 N/0.01mm × 120 divisions = 224.88 N on 30 cm² = 7.496 N/cm² = 74.96 kPa.
      {"force coefficient over the ring area", 1.874, 0, 30.0, 120.0, 74.96},
      {"stress coefficient ignores the area", 0.625, -1, 30.0, 120.0, 75.0},
      {"stress coefficient needs no area", 0.625, -1, none, 120.0, 75.0},
      {"any non-zero flag is a stress coefficient", 0.625, 1, none, 120.0, 75.0},
      {"a half goes to the even neighbour: 0.125 → 0.12", 0.625, -1, none, 0.2, 0.12},
      {"and 0.375 → 0.38", 0.625, -1, none, 0.6, 0.38},
      {"force coefficient without area: nothing", 1.874, 0, none, 120.0, none},
      {"zero area is no area", 1.874, 0, 0.0, 120.0, none},
      {"no reading: nothing", 1.874, 0, 30.0, none, none},
      {"reading 0 gives 0 (the page blanks it)", 1.874, 0, 30.0, 0.0, 0.0},
  };
  for (const Case& c : cases) expectCell(shearStress(c.c, c.flag, c.area, c.reading), c.expected, "stress", c.name);
}

// The outcome tells the caller what to do with the stress cell: write the computed value, empty
// the cell, or leave what stands there.
TEST(DirectShearCalc, CalculateButtonKeepsWritesOrClears) {
  Cell tau;
  EXPECT_EQ(stressAction(1.874, 0, 30.0, 120.0, &tau), StressWrite::Write);
  EXPECT_NEAR(*tau, 74.96, 1e-9);
  // A reading that gives no positive stress clears the cell as the cell edit does.
  EXPECT_EQ(stressAction(1.874, 0, 30.0, 0.0, &tau), StressWrite::Clear);
  // 1.874 × -5 × 10 / 30 is about -3.12, which is not positive, so it clears like a zero.
  EXPECT_EQ(stressAction(1.874, 0, 30.0, -5.0, &tau), StressWrite::Clear);
  // Without a reading (or the area a force coefficient needs) a typed stress stays.
  EXPECT_EQ(stressAction(1.874, 0, 30.0, none, &tau), StressWrite::Keep);
  EXPECT_EQ(stressAction(1.874, 0, none, 120.0, &tau), StressWrite::Keep);
  EXPECT_EQ(stressAction(0.625, -1, none, 120.0, &tau), StressWrite::Write);
}

TEST(DirectShearCalc, MoistureBothWays) {
  struct Case {
    const char* name;
    MoistureRow in;
    // The edited column decides the direction: after a gross mass or a new tin the net masses are
    // gross minus tare, after a net mass the gross masses are net plus tare.
    MoistureEdit edit;
    // The whole row is expected, so columns that must stay are checked too. A moisture that can no
    // longer be formed has to be emptied: the 5.0 left from before goes when wet equals dry.
    MoistureRow expected;
  };
  // Row order: tare, tin + wet, tin + dry, wet, dry, moisture.
  const Case cases[] = {
      {"gross masses give net masses and w = 5.55 / 24.89 = 22.3 %", {15.23, 45.67, 40.12, none, none, none},
       MoistureEdit::GrossMass, {15.23, 45.67, 40.12, 30.44, 24.89, 22.3}},
      {"net masses give gross masses and the same moisture", {15.23, none, none, 30.44, 24.89, none}, MoistureEdit::NetMass,
       {15.23, 45.67, 40.12, 30.44, 24.89, 22.3}},
      {"dry before wet: the dry mass, no moisture yet", {15.23, none, 40.12, none, none, none}, MoistureEdit::GrossMass,
       {15.23, none, 40.12, none, 24.89, none}},
      {"a new tin: net masses and moisture from the unchanged gross masses", {16.00, 45.67, 40.12, 30.44, 24.89, 22.3},
       MoistureEdit::Tin, {16.00, 45.67, 40.12, 29.67, 24.12, 23.0}},
      {"wet equal to dry: no moisture", {15.0, 40.0, 40.0, none, none, 5.0}, MoistureEdit::GrossMass,
       {15.0, 40.0, 40.0, 25.0, 25.0, none}},
      {"wet below dry: no moisture", {15.0, 39.0, 40.0, none, none, none}, MoistureEdit::GrossMass,
       {15.0, 39.0, 40.0, 24.0, 25.0, none}},
      {"no tin mass: the net masses cannot be formed", {none, 45.67, 40.12, 1.0, 1.0, 3.0}, MoistureEdit::GrossMass,
       {none, 45.67, 40.12, none, none, none}},
      {"no tin mass: net masses typed keep the gross ones", {none, 45.67, 40.12, 30.0, 25.0, none}, MoistureEdit::NetMass,
       {none, 45.67, 40.12, 30.0, 25.0, 20.0}},
      {"masses to two places, the moisture to one: 3.333 / 25 = 13.332 % → 13.3", {10.0, 38.3333, 35.0, none, none, none},
       MoistureEdit::GrossMass, {10.0, 38.3333, 35.0, 28.33, 25.0, 13.3}},
      {"another column changes nothing", {15.23, 45.67, 40.12, 1.0, 1.0, 9.9}, MoistureEdit::Other,
       {15.23, 45.67, 40.12, 1.0, 1.0, 9.9}},
      {"dry mass zero: no moisture", {15.0, none, none, 10.0, 0.0, none}, MoistureEdit::NetMass,
       {15.0, 25.0, none, 10.0, 0.0, none}},
  };
  for (const Case& c : cases) {
    const MoistureRow out = recalcMoisture(c.in, c.edit);
    expectCell(out.tare, c.expected.tare, "tare", c.name);
    expectCell(out.wetGross, c.expected.wetGross, "tin + wet", c.name);
    expectCell(out.dryGross, c.expected.dryGross, "tin + dry", c.name);
    expectCell(out.wet, c.expected.wet, "wet", c.name);
    expectCell(out.dry, c.expected.dry, "dry", c.name);
    expectCell(out.moisture, c.expected.moisture, "moisture", c.name);
  }
}

TEST(DirectShearCalc, DensityAfterConsolidation) {
  struct Case {
    const char* name;
    // Wet mass in g, ring volume in cm³ and settlement in mm; the settlement is divided by 10
    // before it is multiplied by the area.
    double m, v, s;
    // Needed only when there is a settlement. At 20 mm the volume is 60 - 2.0 × 30 = 0, so no
    // density can be formed.
    std::optional<double> area;
    Cell expected;
    // Only the missing area is reported; the other cases without a density clear the cell
    // silently.
    bool message;
  };
  const Case cases[] = {
      // V' = 60.00 - 0.085 × 30.00 = 57.45 cm³; 120.5 / 57.45 = 2.0975 → 2.10.
      {"settlement reduces the ring volume", 120.5, 60.0, 0.85, 30.0, 2.10, false},
      {"no settlement: m / V", 120.5, 60.0, 0.0, 30.0, 2.01, false},
      {"no settlement and no ring area: m / V", 120.5, 60.0, 0.0, std::nullopt, 2.01, false},
      {"settlement without ring area: no density, a message", 120.5, 60.0, 0.85, std::nullopt, none, true},
      {"settlement beyond the ring: cleared", 120.5, 60.0, 20.0, 30.0, none, false},
      {"no wet mass: cleared", 0.0, 60.0, 0.85, 30.0, none, false},
      {"no volume: cleared", 120.5, 0.0, 0.0, 30.0, none, false},
  };
  for (const Case& c : cases) {
    const DensityResult r = consolidatedDensity(c.m, c.v, c.s, c.area);
    expectCell(r.density, c.expected, "density", c.name);
    EXPECT_EQ(!r.message.isEmpty(), c.message) << c.name;
  }
}

TEST(DirectShearCalc, AxesInStepsOfFifty) {
  ChartAxes a;
  ASSERT_TRUE(chartAxes({100, 200, 300, 400}, {28, 46, 65, 81}, &a));
  EXPECT_EQ(a.nx, 8);
  EXPECT_EQ(a.ny, 2);
  EXPECT_FLOAT_EQ(a.xLength, 400.0f);
  EXPECT_FLOAT_EQ(a.yLength, 100.0f);
  // The text height follows the width of the chart: 4 % of 400.
  EXPECT_FLOAT_EQ(a.textHeight, 16.0f);
  // One unit past a gridline takes a whole further step: 401 needs nine steps of 50 and 101 needs
  // three.
  ASSERT_TRUE(chartAxes({50, 401}, {10, 101}, &a));
  EXPECT_EQ(a.nx, 9);
  EXPECT_EQ(a.ny, 3);
  ASSERT_TRUE(chartAxes({10, 20}, {1, 2}, &a));  // at least two steps each
  EXPECT_EQ(a.nx, 2);
  EXPECT_EQ(a.ny, 2);
  ChartAxes kept = a;
  // A single point gives no chart, and the axes passed in keep their former step count.
  EXPECT_FALSE(chartAxes({100}, {28}, &kept));
  EXPECT_EQ(kept.nx, 2);
}

TEST(DirectShearCalc, LineEndsInsideTheChart) {
  ChartAxes axes;
  axes.xLength = 400;
  axes.yLength = 100;
  struct Case {
    const char* name;
    // Slope and intercept of y = kx + b. In the second case x = 25 gives 0, still not above 0.1,
    // so the start is at 30. In the third, x = 180 gives exactly 100, which does not count as
    // below the top, so the end moves on to 175.
    float k, b;
    bool ok;
    double x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"rising line from the strength axis to the end of the x axis", 0.178f, 10.5f, true, 0, 10.5, 400, 81.7},
      {"intercept at 0.1 or below: the start moves right in steps of 5", 0.2f, -5.0f, true, 30, 1.0, 400, 75.0},
      {"steeper than the chart: the end moves left in steps of 5", 0.5f, 10.0f, true, 0, 10.0, 175, 97.5},
      {"falling line that never rises above 0.1 kPa: no line", -0.1f, 0.0f, false, 0, 0, 0, 0},
      {"flat line above the chart: no line", 0.0f, 150.0f, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    QPointF s, e;
    ASSERT_EQ(envelopeEnds(c.k, c.b, axes, &s, &e), c.ok) << c.name;
    // Without a line the end points have no meaning, and the zeros in those cases are not
    // compared.
    if (!c.ok) continue;
    EXPECT_NEAR(s.x(), c.x1, 1e-4) << c.name;
    EXPECT_NEAR(s.y(), c.y1, 1e-4) << c.name;
    EXPECT_NEAR(e.x(), c.x2, 1e-4) << c.name;
    EXPECT_NEAR(e.y(), c.y2, 1e-4) << c.name;
  }
}

TEST(DirectShearCalc, LineResultsAndSpinArrows) {
  double phi = 0, c = 0;
  ASSERT_TRUE(lineResults({0, 10.5}, {400, 81.7}, &phi, &c));
  EXPECT_NEAR(phi, 10.09, 0.005);  // atan(71.2 / 400)
  EXPECT_NEAR(c, 10.5, 1e-9);
  // Drawn from right to left the line has the same angle, not 190°.
  ASSERT_TRUE(lineResults({400, 81.7}, {0, 10.5}, &phi, &c));
  EXPECT_NEAR(phi, 10.09, 0.005);
  EXPECT_NEAR(c, 10.5, 1e-6);
  // A falling line has a negative angle, not 354°.
  ASSERT_TRUE(lineResults({0, 50}, {400, 10}, &phi, &c));
  EXPECT_NEAR(phi, -5.71, 0.005);
  // A vertical line has no finite slope and no single value at pressure 0, so it is refused.
  EXPECT_FALSE(lineResults({100, 0}, {100, 50}, &phi, &c));

  // Five steps up of the angle arrow raise the angle by 0.5 up to the single-precision drift.
  QPointF s(0, 10.5), e(400, 81.7);
  ASSERT_TRUE(lineResults(s, e, &phi, &c));
  const double start = phi;
  for (int i = 0; i < 5; ++i) {
    // The angle is read again before each step, so every nudge starts from the line as the
    // previous one left it.
    ASSERT_TRUE(lineResults(s, e, &phi, &c));
    nudgeAngle(phi, +1, &s, &e);
  }
  ASSERT_TRUE(lineResults(s, e, &phi, &c));
  EXPECT_NEAR(phi - start, 0.5, 1e-4);
  EXPECT_NEAR(c, 10.5, 1e-4);  // the start point stays
  EXPECT_DOUBLE_EQ(e.x(), 400.0);
  // The cohesion arrow moves the whole line.
  nudgeCohesion(-1, &s, &e);
  double phi2 = 0;
  ASSERT_TRUE(lineResults(s, e, &phi2, &c));
  // Both ends move down by 0.1, so the cohesion falls from 10.5 to 10.4 while the angle stays.
  EXPECT_NEAR(c, 10.4, 1e-5);
  EXPECT_NEAR(phi2, phi, 1e-4);
  // The step is a single-precision 0.1 widened to double, which is why the angle checks above
  // allow a small tolerance.
  EXPECT_NEAR(spinStep(), 0.10000000149011612, 1e-17);
}

TEST(DirectShearCalc, CodePageLength) {
  EXPECT_EQ(codePageLength(QStringLiteral("400")), 3);
  // Length counts bytes, not characters: four Chinese characters of two bytes each and five ASCII
  // characters make 13.
  EXPECT_EQ(codePageLength(QStringLiteral("垂直压力(kPa)")), 13);
}

// The steps of 50 kPa are worked out, as walking up to the largest value
// finds them; a value no shear reaches (a 12-digit sample label typed as a
// reading) gives no chart at once, and the line's ends are found on any chart.
TEST(DirectShearCalc, AxesAndLineEndOnAnyValue) {
  for (float v = 0.0f; v < 5000.0f; v += 0.7f) {
    // The reference walk starts at the minimum of two steps and stops when the gridline reaches
    // the value, so a value exactly on a line needs no further step.
    int walked = 2;
    while (50.0f * walked < v) ++walked;
    ChartAxes a;
    ASSERT_TRUE(chartAxes({10.0f, v}, {1.0f, v}, &a)) << v;
    ASSERT_EQ(a.nx, walked) << v;
    ASSERT_EQ(a.ny, walked) << v;
  }
  ChartAxes wide;
  ASSERT_TRUE(chartAxes({100.0f, 99999.0f}, {50.0f, 99999.0f}, &wide));
  // 99999 / 50 = 1999.98, rounded up.
  EXPECT_EQ(wide.nx, 2000);
  QPointF start, end;
  EXPECT_TRUE(envelopeEnds(0.5f, 10.0f, wide, &start, &end));
  EXPECT_FALSE(envelopeEnds(-1.0f, -5.0f, wide, &start, &end));  // never above 0.1 kPa on the axis
  // The first value would need about 2.5 billion steps of 50, more than a 32-bit int holds; the
  // last is close to the largest float. One such value on either axis is enough to refuse the
  // chart.
  for (float wild : {123456789012.0f, 1.0e30f, 3.0e38f}) {
    ChartAxes a;
    EXPECT_FALSE(chartAxes({100.0f, wild}, {50.0f, 60.0f}, &a)) << wild;
    EXPECT_FALSE(chartAxes({100.0f, 200.0f}, {50.0f, wild}, &a)) << wild;
  }
}
