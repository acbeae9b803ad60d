/*
 * Checks the hydrometer calculation from its parts up to a whole row, mostly against values worked
 * by hand. The first tests take the table lookup, the Gs correction, the corrected reading and the
 * Stokes diameter one at a time. The later ones pass a reading, a header and a set of tables to
 * RecalcReading, which returns new cell values together with the texts to show. The last covers
 * SettleReading, which also empties cells whose reading is gone. The two helpers supply a complete
 * valid input, and the failing cases spoil one thing in it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "peda/forms/grading/HydrometerCalc.h"

using namespace hydrometercalc;

namespace {
// Tables as shipped (GB/T 50123-2019): temperature corrections of type 甲,
// viscosity of water (10⁻⁶ kPa·s) and its specific gravity.
Tables standardTables(int type) {
  Tables t;
  t.hydrometerFound = true;
  t.type = type;
  if (type == 1)
    t.temperature = {{10.0f, 15.0f, 20.0f, 25.0f}, {-2.0, -1.2, 0.0, 1.7}};
  else
    t.temperature = {{10.0f, 15.0f, 20.0f, 25.0f}, {-0.0012, -0.0008, 0.0, 0.0011}};
  t.calibrated = true;
  // The two types read on different scales, hence the different lines: 甲 at 25 gives −0.2 × 25 +
  // 19 = 14 cm, 乙 at 1.02 gives −200 × 1.02 + 220 = 16 cm.
  t.lb = type == 1 ? -0.2f : -200.0f;  // L = lb × R + la
  t.la = type == 1 ? 19.0f : 220.0f;
  t.viscosity = {{15.0f, 20.0f, 25.0f}, {1.140, 1.005, 0.894}};
  t.water = {{15.0f, 20.0f, 25.0f}, {0.999126, 0.998232, 0.997074}, false};
  return t;
}
Header header() {
  Header h;
  h.hydrometer = QStringLiteral("M1");
  h.gs = 2.70f;
  h.gsCorrection = 0.99f;
  h.dispersant = 1.0f;
  // With coarse false the percentages rest on mass0075 and percent0075: 30 g being 60 % of the
  // specimen makes the total 30 / 0.60 = 50 g. With true they rest on mass2 and percent2.
  h.coarse = false;
  h.mass0075 = 30.0f;
  h.percent0075 = 60.0f;
  return h;
}
}  // namespace

TEST(HydrometerCalc, TableLookupAtTheEndsInsideAndBeyond) {
  // Between two keys the value is linear: 12.5 lies halfway from 10 to 15, so 1.3 and 1.1 give
  // 1.2. There is no extrapolation past either end.
  const Table t{{10.0f, 15.0f, 20.0f}, {1.3, 1.1, 1.0}, false};
  struct Case {
    const char* name;
    double at;
    Lookup result;
    double value;
  };
  const Case cases[] = {
      {"first key", 10.0, Lookup::Found, 1.3},       {"last key", 20.0, Lookup::Found, 1.0},
      {"within 1e-5 of the first", 9.999995, Lookup::Found, 1.3},
      {"inside", 12.5, Lookup::Found, 1.2},          {"on an inner key", 15.0, Lookup::Found, 1.1},
      {"below", 9.9, Lookup::Outside, 0.0},          {"above", 20.1, Lookup::Outside, 0.0},
  };
  for (const Case& c : cases) {
    double v = 0.0;
    EXPECT_EQ(TableLookup(t, c.at, &v), c.result) << c.name;
    // The value is compared only for a found key; what the output holds after Outside is not fixed
    // here.
    if (c.result == Lookup::Found) EXPECT_NEAR(v, c.value, 1e-12) << c.name;
  }
  double v = 0.0;
  // A table without rows is told apart from a key outside the range, so a caller can word the two
  // differently.
  EXPECT_EQ(TableLookup({}, 10.0, &v), Lookup::Empty);
  EXPECT_EQ(HydrometerType(QStringLiteral("甲")), 1);
  EXPECT_EQ(HydrometerType(QStringLiteral("乙")), 2);
  EXPECT_EQ(HydrometerType(QStringLiteral("丙")), 0);
}

TEST(HydrometerCalc, GsCorrectionAtInsideAndBeyondTheTable) {
  const Table t{{2.60f, 2.65f, 2.70f, 2.75f}, {1.012, 1.005, 1.000, 0.993}};
  struct Case {
    const char* name;
    float gs;
    bool ok;
    float correction;
    const char* message;
  };
  // ok does not mean that a correction was found: a Gs of 0.3 returns true with a correction of 0
  // and a message, whereas 2.80, past the last row, returns false. Inside the table the value is
  // interpolated, 2.675 giving (1.005 + 1.000) / 2 = 1.0025.
  const Case cases[] = {
      {"no specific gravity", 0.3f, true, 0.0f, "请检查比重值是否有意义!"},
      {"first row", 2.60f, true, 1.012f, ""},
      {"inside", 2.675f, true, 1.0025f, ""},
      {"last row", 2.75f, true, 0.993f, ""},
      {"beyond", 2.80f, false, 0.0f, "比重值 2.80 超出比重校正值表的范围,请查正!"},
  };
  for (const Case& c : cases) {
    const GsCorrection g = LookupGsCorrection(c.gs, t);
    EXPECT_EQ(g.ok, c.ok) << c.name;
    EXPECT_NEAR(g.correction, c.correction, 1e-6) << c.name;
    EXPECT_EQ(g.message, QString::fromUtf8(c.message)) << c.name;
  }
  EXPECT_EQ(LookupGsCorrection(2.7f, {}).message, QStringLiteral("土粒比重校正表中没有校正数据.\n请查正!")) << "a real line break";
}

// Worked by hand: 甲 R = 25, m_T = 0.5, n = 1.0, C_D = 1.0, C = 0.99 gives
// X0 = 25.245; 乙 R = 1.0200, m_T = 0.0005, n = 0.0003, C_D = 0.0010, C = 1.0
// gives X = 0.0198 and X0 = 0.0198 × 998.232 = 19.765.
TEST(HydrometerCalc, CorrectedReadingOfBothTypes) {
  // 甲 takes the reading as it is: 0.99 × (25 + 0.5 + 1.0 − 1.0). 乙 first takes 1 off it, so its
  // corrections are of the order of 0.001.
  EXPECT_NEAR(CorrectedReading(1, 25.0, 0.5, 1.0, 1.0, 0.99), 25.245, 1e-9);
  EXPECT_NEAR(CorrectedReading(2, 1.0200, 0.0005, 0.0003, 0.0010, 1.0), 19.765, 5e-4);
  EXPECT_NEAR(CorrectedReading(2, 1.0200, 0.0005, 0.0003, 0.0010, 1.0) * 100 / 30, 65.88, 5e-3);
}

// Stokes: η = 1.005, Gs = 2.70, G_w = 0.998232, L = 15 cm, t = 1 min gives
// d = sqrt(1.005 × 18 × 15 / (1.701768 × 980 × 60)) = 0.0521 mm.
TEST(HydrometerCalc, StokesDiameterAndItsDivisors) {
  const auto d = StokesDiameter(1.005f, 0.998232, 2.70f, 15.0f, 1.0);
  ASSERT_TRUE(d);
  // The arguments are partly floats while the expected value is computed in doubles, so the
  // tolerance has to allow for float rounding.
  EXPECT_NEAR(*d, std::sqrt(1.005 * 18.0 * 15.0 / (1.701768 * 980.0 * 60.0)), 1e-6);
  EXPECT_NEAR(*d, 0.0521, 5e-5);
  EXPECT_FALSE(StokesDiameter(1.005f, 0.998232, 2.70f, -1.0f, 1.0)) << "negative depth";
  EXPECT_FALSE(StokesDiameter(1.005f, 0.998232, 2.70f, 15.0f, 0.0)) << "no time";
  EXPECT_FALSE(StokesDiameter(1.005f, 1.0, 1.0f, 15.0f, 1.0)) << "Gs equal to the water's";
}

TEST(HydrometerCalc, ReadingRowsOfBothTypes) {
  // 甲 at 20 °C: m_T = 0, R = 25, n = 1.0: X0 = 0.99 × (25 + 0 + 1 − 1) = 24.75;
  // L = −0.2 × 25 + 19 = 14.00 cm; 24.75 × 100 / 30 = 82.50; of the total (M = 50 g) 49.50.
  ReadingOutcome o = RecalcReading({QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("1.0")},
                                   header(), standardTables(1));
  ASSERT_TRUE(o.ok) << o.messages.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(o.tempCorrection, Cell(0.0));
  EXPECT_EQ(o.depth, Cell(14.0));
  // Cells are doubly optional. An unset outer level means the calculation does not touch the cell;
  // a set outer level with nothing inside means the cell is to be emptied. Both levels must hold
  // before the double dereference below.
  ASSERT_TRUE(o.diameter && *o.diameter);
  // The diameter is rounded to four decimals, here 0.05031 to 0.0503 mm.
  EXPECT_NEAR(**o.diameter, std::round(std::sqrt(1.005 * 18.0 * 14.0 / (1.701768 * 980.0 * 60.0)) * 1e4) / 1e4, 1e-12);
  EXPECT_EQ(o.percentTest, Cell(82.5));
  EXPECT_EQ(o.percentTotal, Cell(49.5));

  // 乙 at 17.5 °C: m_T interpolated −0.0004 (5 decimals); X0 = (0.02 − 0.0004 + 0.0003 − 0) × 998.232.
  Header h = header();
  h.gsCorrection = 1.0f;
  h.dispersant = 0.0f;
  // Switches the basis to the 2 mm pair: 40 g at 80 % is again a 50 g specimen, hence the divisors
  // 40 and 50 below. X0 = 19.865 then gives 49.66 % of the test and 39.73 % of the total.
  h.coarse = true;
  h.mass2 = 40.0f;
  h.percent2 = 80.0f;
  o = RecalcReading({QStringLiteral("2"), QStringLiteral("17.5"), QStringLiteral("1.0200"), QStringLiteral("0.0003")}, h,
                    standardTables(2));
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.tempCorrection, Cell(-0.0004));
  EXPECT_EQ(o.depth, Cell(16.0));  // −200 × 1.02 + 220
  const double x0 = (0.02 - 0.0004 + 0.0003) * 998.232;
  EXPECT_NEAR(**o.percentTest, std::round(x0 * 100 / 40 * 100) / 100, 1e-9);
  EXPECT_NEAR(**o.percentTotal, std::round(x0 * 100 / 50 * 100) / 100, 1e-9);
}

TEST(HydrometerCalc, RowsThatStopOrLeaveCellsEmpty) {
  const Reading row{QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("1.0")};
  struct Case {
    const char* name;
    Reading row;
    Header header;
    Tables tables;
    bool ok;
    const char* message;  // the pane line or box, empty for none
  };
  Header noHydrometer = header();
  noHydrometer.hydrometer.clear();
  Header noGs = header();
  noGs.gs = 0.0f;
  Header noMass = header();
  noMass.mass0075 = 0.0f;
  Header noPercent = header();
  noPercent.percent0075 = 0.0f;
  Tables unknown = standardTables(1);
  unknown.hydrometerFound = false;
  Tables uncalibrated = standardTables(1);
  uncalibrated.calibrated = false;
  Tables otherType = standardTables(1);
  otherType.type = 0;
  Reading hot = row;
  // The temperature table ends at 25 °C.
  hot.temperature = QStringLiteral("31");
  Reading zeroTime = row;
  zeroTime.time = QStringLiteral("0");
  Reading deep = row;
  deep.reading = QStringLiteral("100");  // L = −1 cm
  Reading noMeniscus = row;
  noMeniscus.meniscus.clear();
  // ok is false where the row's calculation stops, and stays true where it runs on but has to
  // leave some results out. Each case spoils one input, so the expected text belongs to that input
  // alone.
  const Case cases[] = {
      {"no hydrometer", row, noHydrometer, standardTables(1), false, "颗分密度计窗口提示:请选择密度计编号!"},
      {"unknown hydrometer", row, header(), unknown, false, "密度计表中没有这个编号的密度计!"},
      {"type neither 甲 nor 乙", row, header(), otherType, false, ""},
      {"temperature beyond the table", hot, header(), standardTables(1), false, "温度 31.00 超出温度校正值表的范围.\n请查正!"},
      {"not calibrated", row, header(), uncalibrated, false, "密度计号有误或\n密度计校正表中没有这个编号的密度计.\n请检查!"},
      {"no Gs", row, noGs, standardTables(1), false, "请输入土粒比重的值!"},
      {"zero time", zeroTime, header(), standardTables(1), false, "颗分密度计: 下沉时间为0,无法计算土粒直径!"},
      {"depth not positive", deep, header(), standardTables(1), true, ""},
      {"no meniscus correction", noMeniscus, header(), standardTables(1), true, ""},
      {"no mass taken", row, noMass, standardTables(1), true, "颗分密度计: 密度计试验取样干土质量为0,无法计算小于某粒径土质量百分数!"},
      {"no fraction", row, noPercent, standardTables(1), true, "颗分密度计: 土粒占总土百分含量为0,无法计算小于某粒径总土质量百分数!"},
  };
  for (const Case& c : cases) {
    const ReadingOutcome o = RecalcReading(c.row, c.header, c.tables);
    EXPECT_EQ(o.ok, c.ok) << c.name;
    // Lines and boxes are joined, so a text may come by either way, but a second one would show up
    // behind the bar and fail the comparison.
    const QString said = (o.messages + o.boxes).join(QLatin1Char('|'));
    EXPECT_EQ(said, QString::fromUtf8(c.message)) << c.name;
    // The three stars go through the pointer, the outer optional and the inner one; the condition
    // checks both optionals first.
    for (const auto* cell : {&o.percentTest, &o.percentTotal, &o.diameter})
      if (*cell && **cell) EXPECT_TRUE(std::isfinite(***cell)) << c.name;
  }
  // What each stopping case leaves alone.
  ReadingOutcome o = RecalcReading(deep, header(), standardTables(1));
  EXPECT_TRUE(o.diameter && !*o.diameter) << "an empty diameter";
  // RecalcReading leaves the percentages unset here, whereas SettleReading empties them for the
  // same reading, as the next test shows.
  EXPECT_FALSE(o.percentTest) << "percentages untouched";
  o = RecalcReading(noMeniscus, header(), standardTables(1));
  EXPECT_TRUE(o.diameter && *o.diameter);
  EXPECT_FALSE(o.percentTest || o.percentTotal);
  o = RecalcReading(row, noPercent, standardTables(1));
  EXPECT_EQ(o.percentTest, Cell(82.5));
  EXPECT_TRUE(o.percentTotal && !*o.percentTotal) << "never 0 % from an infinite mass";
}

// What a reading the row lacks takes off it once stored: every cell the
// calculation reaches only through that reading is emptied (in its order:
// temperature, reading, settling time, meniscus correction); a depth without
// a diameter takes the percentages off with the point; a lookup or a header
// value that stops the calculation leaves what the row holds (unset).
TEST(HydrometerCalc, ACellRestingOnAReadingGoneIsEmptied) {
  const Reading row{QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("1.0")};
  Reading noTemperature = row, noReading = row, noTime = row, noMeniscus = row, deep = row;
  noTemperature.temperature.clear();
  noReading.reading.clear();
  noTime.time.clear();
  noMeniscus.meniscus.clear();
  deep.reading = QStringLiteral("100");  // L = −1 cm
  Header noGs = header();
  noGs.gs = 0.0f;
  // Per cell (m_T, L, d, percent of the test, of the total): 'v' a value, 'e' emptied, '-' left unset.
  const struct {
    const char* name;
    Reading row;
    Header header;
    const char* cells;
  } cases[] = {
      {"all readings", row, header(), "vvvvv"},
      {"temperature cleared", noTemperature, header(), "eeeee"},
      {"reading cleared", noReading, header(), "veeee"},
      {"settling time cleared", noTime, header(), "vveee"},
      {"meniscus correction cleared", noMeniscus, header(), "vvvee"},
      {"depth not positive", deep, header(), "vveee"},
      {"no Gs", row, noGs, "vv---"},
  };
  for (const auto& c : cases) {
    // Unlike RecalcReading, this also decides what happens to cells the calculation no longer
    // reaches.
    const ReadingOutcome o = SettleReading(c.row, c.header, standardTables(1));
    // One letter is added per cell, so the order of the list below must match the order of the
    // letters in the cases.
    QString cells;
    for (const auto* cell : {&o.tempCorrection, &o.depth, &o.diameter, &o.percentTest, &o.percentTotal})
      cells += !*cell ? QLatin1Char('-') : **cell ? QLatin1Char('v') : QLatin1Char('e');
    EXPECT_EQ(cells.toStdString(), c.cells) << c.name;
  }
}
