/*
 * Checks the compaction arithmetic on plain values, without form or database, in the order a
 * result is worked out: soil mass and wet density, tin masses, mean moisture, dry density, paired
 * points, chart frame, saturation line. An input that is missing or cannot be used must come out
 * as an empty cell, which expectCell compares as strictly as a number. The tests share no state,
 * so each can run alone. The last one builds its frame with chartFrame first, because saturation
 * points are given in chart coordinates.
 */
#include <gtest/gtest.h>

#include "peda/forms/strength/CellChecks.h"
#include "peda/forms/strength/CompactionCalc.h"

using namespace compactcalc;

using cellchecks::expectCell;
using cellchecks::none;

TEST(CompactionCalc, SoilMassAndWetDensity) {
  // Mould 4.25 kg, 947.4 cm³; mould and soil 6150.50 g: 1900.50 g, 1900.50 / 947.4 = 2.006 → 2.01.
  expectCell(soilMass(6150.50, 4.25), 1900.50, "soil", "standard mould");
  // The soil mass goes in as grams although the mould is weighed in kilograms: 6150.50 − 4.25 ×
  // 1000 = 1900.50.
  expectCell(wetDensity(1900.50, 947.4), 2.01, "density", "standard mould");
  expectCell(soilMass(4000.0, 4.25), none, "soil", "less than the mould: no mass");
  expectCell(soilMass(none, 4.25), none, "soil", "no reading");
  expectCell(wetDensity(1900.50, 0.0), none, "density", "no volume");
  expectCell(wetDensity(1900.50, none), none, "density", "blank volume");
}

// The edit kind decides which masses are the source and which are worked out. With the tare at
// 15.32, a net mass of 30.35 gives 45.67 gross; after a new tare of 16.00 the gross stays and the
// net becomes 29.67.
TEST(CompactionCalc, TinMassesBothWays) {
  struct Case {
    const char* name;
    TinRow in;
    TinEdit edit;
    TinRow expected;
  };
  // Row order: tare, tin + wet, tin + dry, wet, dry, moisture.
  const Case cases[] = {
      {"gross masses: 5.55 / 24.80 = 22.379 % → 22.38", {15.32, 45.67, 40.12, none, none, none}, TinEdit::GrossMass,
       {15.32, 45.67, 40.12, 30.35, 24.80, 22.38}},
      {"net masses with the tin known", {15.32, none, none, 30.35, 24.80, none}, TinEdit::NetMass,
       {15.32, 45.67, 40.12, 30.35, 24.80, 22.38}},
      {"net masses without the tin: moisture only", {none, none, none, 30.35, 24.80, none}, TinEdit::NetMass,
       {none, none, none, 30.35, 24.80, 22.38}},
      {"wet below dry: no moisture", {15.0, 39.0, 40.0, none, none, 3.0}, TinEdit::GrossMass, {15.0, 39.0, 40.0, 24.0, 25.0, none}},
      {"a new tin: net from the unchanged gross masses", {16.00, 45.67, 40.12, 30.35, 24.80, 22.38}, TinEdit::Number,
       {16.00, 45.67, 40.12, 29.67, 24.12, 23.01}},
      {"another column: nothing", {15.32, 45.67, 40.12, 1.0, 1.0, 5.0}, TinEdit::Other, {15.32, 45.67, 40.12, 1.0, 1.0, 5.0}},
  };
  // In the wet-below-dry case the old moisture of 3.0 must be cleared, while the net masses 24.0
  // and 25.0 are still filled in.
  for (const Case& c : cases) {
    const TinRow out = recalcTin(c.in, c.edit);
    expectCell(out.wetGross, c.expected.wetGross, "tin + wet", c.name);
    expectCell(out.dryGross, c.expected.dryGross, "tin + dry", c.name);
    expectCell(out.wet, c.expected.wet, "wet", c.name);
    expectCell(out.dry, c.expected.dry, "dry", c.name);
    expectCell(out.moisture, c.expected.moisture, "moisture", c.name);
  }
}

TEST(CompactionCalc, MeanMoistureAndDryDensity) {
  struct Case {
    Cell w1, w2, mean;
    bool apart;
  };
  // A tin at 0.0 counts as not measured: 14.8 with 0.0 stays 14.8 and is not halved to 7.4.
  const Case cases[] = {
      {15.0, 16.4, 15.7, true},   // more than 1 % apart: written with a warning
      {15.0, 16.0, 15.5, false},  // 1 % exactly is not more
      {none, 16.2, 16.2, false},  // one tin counts alone
      {14.8, 0.0, 14.8, false},
      {none, none, none, false},
  };
  for (const Case& c : cases) {
    const MeanMoisture m = meanMoisture(c.w1, c.w2);
    expectCell(m.mean, c.mean, "mean", "mean moisture");
    EXPECT_EQ(m.apart, c.apart);
  }
  expectCell(dryDensity(2.10, 15.0), 1.83, "dry density", "2.10 / 1.15");
  expectCell(dryDensity(2.10, none), none, "dry density", "no moisture");
  expectCell(dryDensity(0.0, 15.0), none, "dry density", "no wet density");
}

TEST(CompactionCalc, PointsPairBySequenceInOrderOfMoisture) {
  // Each record is sequence number, takes part, value. Number 4 is switched off on the moisture
  // side only, and that alone drops the pair.
  const QVector<PointRecord> moisture = {{3, true, 16.0}, {1, true, 12.0}, {2, true, 14.0}, {5, true, 20.0}, {4, false, 18.0}};
  const QVector<PointRecord> density = {{1, true, 1.70}, {2, true, 1.80}, {3, true, 1.85}, {4, true, 1.78}, {6, true, 1.60}};
  QStringList messages;
  const QVector<Point> p = pairPoints(moisture, density, &messages);
  // Stops the test here on a wrong count, since the lines below index up to p[2].
  ASSERT_EQ(p.size(), 3);  // 4 does not take part, 5 and 6 have no partner
  EXPECT_FLOAT_EQ(p[0].moisture, 12.0f);
  EXPECT_FLOAT_EQ(p[1].density, 1.80f);
  EXPECT_FLOAT_EQ(p[2].moisture, 16.0f);
  EXPECT_EQ(messages.size(), 2);
}

TEST(CompactionCalc, ChartFrame) {
  Frame f;
  // Densities 1.62 to 1.85: dY 0.2, y0 1.4, y1 2.0; moistures 11.8 to 19.6: x0 11, ten lines.
  ASSERT_TRUE(chartFrame({{11.8f, 1.62f}, {15.0f, 1.85f}, {19.6f, 1.70f}}, &f));
  EXPECT_FLOAT_EQ(f.x0, 11.0f);
  EXPECT_EQ(f.lines, 10);
  EXPECT_NEAR(f.y0, 1.4, 1e-6);
  EXPECT_NEAR(f.y1, 2.0, 1e-6);
  // 1.7 lies halfway between 1.4 and 2.0 and lands at 4.5; densityAt must lead back from there.
  EXPECT_NEAR(f.toChart(15.0f, 1.7f).y(), 4.5, 1e-5);
  EXPECT_NEAR(f.densityAt(4.5f), 1.7, 1e-6);
  // Equal densities: the chart opens 0.3 above them.
  ASSERT_TRUE(chartFrame({{12.0f, 1.80f}, {14.0f, 1.80f}}, &f));
  EXPECT_NEAR(f.y0, 1.8, 1e-6);
  EXPECT_NEAR(f.y1, 2.1, 1e-6);
  // Moistures above 100 %: the frame starts at the smallest of them.
  ASSERT_TRUE(chartFrame({{105.5f, 0.80f}, {120.0f, 0.90f}}, &f));
  EXPECT_FLOAT_EQ(f.x0, 105.0f);
  // A single point gives no frame, and the frame passed in must keep its old values.
  Frame kept = f;
  EXPECT_FALSE(chartFrame({{12.0f, 1.8f}}, &kept));
  EXPECT_FLOAT_EQ(kept.x0, 105.0f);
}

TEST(CompactionCalc, SaturationPoints) {
  const QVector<Point> pts = {{12.0f, 1.70f}, {14.0f, 1.80f}, {16.0f, 1.85f}, {18.0f, 1.78f}};
  Frame f;
  ASSERT_TRUE(chartFrame(pts, &f));
  const QVector<QPointF> sat = saturationPoints(pts, 2.70, f);
  // 18.0 down to 16.2 in steps of 0.2 makes ten points; the densest point's own 16.0 is left out.
  ASSERT_EQ(sat.size(), 10);
  // From w = 18 (ρ = 270 / 148.6 = 1.817) in steps of 0.2 % towards the densest point's 16 %.
  EXPECT_NEAR(sat[0].x(), 18.0 - f.x0, 1e-5);
  EXPECT_NEAR(f.densityAt(static_cast<float>(sat[0].y())), 270.0 / 148.6, 1e-5);
  EXPECT_NEAR(sat[9].x(), 16.2 - f.x0, 1e-4);
  EXPECT_TRUE(saturationPoints(pts, 0.01, f).isEmpty());
  // Two points are enough for a frame but not for a saturation line.
  EXPECT_TRUE(saturationPoints(pts.mid(0, 2), 2.70, f).isEmpty());
}
