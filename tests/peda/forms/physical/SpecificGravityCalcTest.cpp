/*
 * Checks the specific gravity row calculation and the standard water table without a form or
 * database. Stub lookups stand in for the bottle and calibration tables, while water values come
 * from the real table. Each case passes one row, the column just edited and a bottle number to
 * recalcSgRow, then compares the returned cells and the number of messages and boxes. A separate
 * call covers a calibration lookup that fails outright, and the last test checks the table's
 * spacing, order and limits.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "peda/forms/physical/CalcCellExpect.h"
#include "peda/forms/physical/SpecificGravityCalc.h"

using namespace physcalc;

namespace {
// Configuration of the cases: bottle 5 of 30.125 g, calibrated at 20 degrees only.
SgLookups lookups(bool failCalibration = false) {
  SgLookups l;
  // The output is written only together with Found, so a Missing answer leaves the caller's value
  // untouched.
  l.bottle = [](const QString& b, double* m) {
    if (b != QLatin1String("5")) return Lookup::Missing;
    *m = 30.125;
    return Lookup::Found;
  };
  // Failed is tested first, so with the flag set even bottle 5 at 20 degrees fails. Otherwise the
  // temperature must match within 1e-5: 20.5 is Missing, not matched to the nearest calibration.
  l.calibration = [failCalibration](const QString& b, double t, double* m) {
    if (failCalibration) return Lookup::Failed;
    if (b != QLatin1String("5") || std::abs(t - 20.0) > 1e-5) return Lookup::Missing;
    *m = 130.52;
    return Lookup::Found;
  };
  l.water = [](double t, double* g) {
    const Cell v = standardWaterSpecificGravity(t);
    if (!v) return Lookup::Missing;
    *g = *v;
    return Lookup::Found;
  };
  return l;
}
}  // namespace

TEST(SpecificGravityCalc, RowCalculation) {
  const std::nullopt_t E = std::nullopt;
  // The rows are filled by position: temperature, bottle mass, bottle+water, dry soil,
  // bottle+water+soil, water specific gravity, displaced water, specific gravity. A value moved by
  // one place still compiles but tests something else.
  struct Case {
    const char* name;
    SgRow in;
    // The edited column decides the outcome for otherwise equal rows: with dry soil empty, Other
    // keeps the old 5.6 and 2.68, while the dry soil column itself empties both.
    SgColumn edited;
    const char* bottle;
    SgRow expected;
    int messages, boxes;
  };
  // Worked through for the first rows: 150 + 15 - 159.4 = 5.6 displaced, and 15 / 5.6 = 2.679
  // gives 2.68; times 0.9982 it is 2.674, giving 2.67. With 165.0 nothing is displaced, so there
  // is no divisor and both results must be empty.
  const Case cases[] = {
      {"GT 15, PZYT 150, PZYTGT 159.4, water 1.0", {E, E, 150.0, 15.0, 159.4, 1.0, E, E}, SgColumn::Other, "",
       {E, E, 150.0, 15.0, 159.4, 1.0, 5.60, 2.68}, 0, 0},
      {"water 0.9982", {E, E, 150.0, 15.0, 159.4, 0.9982, E, E}, SgColumn::Other, "",
       {E, E, 150.0, 15.0, 159.4, 0.9982, 5.60, 2.67}, 0, 0},
      {"empty water specific gravity is used as 1.0 and stays empty", {E, E, 150.0, 15.0, 159.4, E, E, E}, SgColumn::Other, "",
       {E, E, 150.0, 15.0, 159.4, E, 5.60, 2.68}, 0, 0},
      {"no water displaced: results empty, a message", {E, E, 150.0, 15.0, 165.0, 1.0, 5.6, 2.68}, SgColumn::Other, "",
       {E, E, 150.0, 15.0, 165.0, 1.0, E, E}, 1, 0},
      {"a mass missing: old results stay", {E, E, 150.0, E, 159.4, 1.0, 5.6, 2.68}, SgColumn::Other, "",
       {E, E, 150.0, E, 159.4, 1.0, 5.6, 2.68}, 0, 0},
      {"bottle 5 typed at 20 degrees", {20.0, E, E, 15.0, 139.92, 0.9982, E, E}, SgColumn::Bottle, "5",
       {20.0, 30.125, 130.52, 15.0, 139.92, 0.9982, 5.60, 2.67}, 0, 0},
      {"unknown bottle: message, bottle mass kept", {E, 31.0, E, E, E, E, E, E}, SgColumn::Bottle, "99",
       {E, 31.0, E, E, E, E, E, E}, 1, 0},
      {"bottle number cleared: nothing", {20.0, 31.0, 130.0, E, E, E, E, E}, SgColumn::Bottle, "",
       {20.0, 31.0, 130.0, E, E, E, E, E}, 0, 0},
      {"temperature 20 finds water and calibration", {20.0, 30.125, E, 15.0, 139.92, E, E, E}, SgColumn::Temperature, "5",
       {20.0, 30.125, 130.52, 15.0, 139.92, 0.9982, 5.60, 2.67}, 0, 0},
      {"temperature without calibration: bottle+water emptied, not kept", {20.5, 30.125, 130.52, 15.0, 139.92, 0.9982, 5.6, 2.67},
       SgColumn::Temperature, "5", {20.5, 30.125, E, 15.0, 139.92, 0.9981, E, E}, 1, 0},
      {"temperature cleared: not looked up as 0 degrees, nothing changes", {E, 30.125, 130.52, 15.0, 139.92, 0.9982, 5.6, 2.67},
       SgColumn::Temperature, "5", {E, 30.125, 130.52, 15.0, 139.92, 0.9982, 5.60, 2.67}, 0, 0},
      {"temperature outside the water table", {41.0, E, E, E, E, E, E, E}, SgColumn::Temperature, "",
       {41.0, E, E, E, E, 1.0, E, E}, 0, 1},
      // A mass cleared takes the displaced water and the specific gravity with it.
      {"dry soil cleared", {E, E, 150.0, E, 159.4, 1.0, 5.6, 2.68}, sgColumn(QStringLiteral("BZ_BZP_GT")), "",
       {E, E, 150.0, E, 159.4, 1.0, E, E}, 0, 0},
      {"bottle, water and soil cleared", {E, E, 150.0, 15.0, E, 1.0, 5.6, 2.68}, sgColumn(QStringLiteral("BZ_BZP_PZYTGT")), "",
       {E, E, 150.0, 15.0, E, 1.0, E, E}, 0, 0},
      {"bottle and water cleared", {E, E, E, 15.0, 159.4, 1.0, 5.6, 2.68}, sgColumn(QStringLiteral("BZ_BZP_PZYT")), "",
       {E, E, E, 15.0, 159.4, 1.0, E, E}, 0, 0},
      {"a typed displaced water cleared without the masses", {E, E, E, 15.0, E, 1.0, E, 2.68}, SgColumn::Displaced, "",
       {E, E, E, 15.0, E, 1.0, E, E}, 0, 0},
      {"a typed displaced water cleared beside the masses: computed from them", {E, E, 150.0, 15.0, 159.4, 1.0, E, 2.5},
       SgColumn::Displaced, "", {E, E, 150.0, 15.0, 159.4, 1.0, 5.60, 2.68}, 0, 0},
  };
  for (const Case& c : cases) {
    const auto out = recalcSgRow(c.in, c.edited, QString::fromLatin1(c.bottle), lookups());
    // The temperature and the two soil readings are not compared; only cells that a lookup or the
    // calculation can fill are.
    expectCell(out.row.bottleMass, c.expected.bottleMass, "bottle mass", c.name);
    expectCell(out.row.bottleWater, c.expected.bottleWater, "bottle+water", c.name);
    expectCell(out.row.waterSg, c.expected.waterSg, "water", c.name);
    expectCell(out.row.displaced, c.expected.displaced, "displaced", c.name);
    expectCell(out.row.sg, c.expected.sg, "Gs", c.name);
    EXPECT_EQ(out.messages.size(), c.messages) << c.name << ": " << out.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(out.boxes.size(), c.boxes) << c.name;
  }
  // A lookup that fails is kept apart from one that finds nothing: it stops the calculation and
  // reports through a box, whereas a missing calibration gives a message.
  const auto failed = recalcSgRow({20.0, E, E, E, E, E, E, E}, SgColumn::Bottle, QStringLiteral("5"), lookups(true));
  EXPECT_TRUE(failed.stopped);
  EXPECT_EQ(failed.boxes, QStringList{QStringLiteral("打不开瓶+水质量配置表")});
}

TEST(SpecificGravityCalc, StandardWaterTable) {
  const auto& table = standardWaterTable();
  // (40 - 4) / 0.5 + 1 = 73, as both ends are included.
  ASSERT_EQ(table.size(), 73u);  // 4.0 .. 40.0 in half degrees
  EXPECT_DOUBLE_EQ(table.front().first, 4.0);
  EXPECT_DOUBLE_EQ(table.back().first, 40.0);
  for (size_t i = 1; i < table.size(); ++i) {
    EXPECT_DOUBLE_EQ(table[i].first - table[i - 1].first, 0.5);
    // Equal neighbours are allowed; only a rise fails.
    EXPECT_LE(table[i].second, table[i - 1].second) << table[i].first;  // water expands above 4 degrees
  }
  struct Case {
    double t;
    Cell g;
  };
  // 20.25 lies between two entries and must come back empty, so values are not interpolated; 3.5
  // lies below the first entry.
  const Case cases[] = {{4.0, 1.0}, {15.0, 0.9991}, {20.0, 0.9982}, {25.0, 0.9970}, {30.0, 0.9956}, {40.0, 0.9922},
                        {20.25, std::nullopt}, {3.5, std::nullopt}};
  for (const Case& c : cases) expectCell(standardWaterSpecificGravity(c.t), c.g, "water", "table");
}
