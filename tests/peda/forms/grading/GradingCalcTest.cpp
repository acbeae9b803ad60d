#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "peda/forms/grading/GradingCalc.h"
#include "peda/formview/SplineCalc.h"
#include "platform/text/Numbers.h"

using namespace gradingcalc;

namespace {
struct Expected {
  double aperture;
  double finer, sieved, total;
};

// The sieve record of a specimen: 500 g in all, coarse sieves 20, 10, 5, 2 mm
// retaining 50, 40, 60, 100 g, fine sieves 1, 0.5, 0.25, 0.075 mm retaining
// 10, 20, 30, 25 g of the fine-sieved soil.
QVector<SieveRow> record(const QVector<double>& apertures) {
  const QHash<double, double> retained{{20, 50}, {10, 40}, {5, 60}, {2, 100}, {1, 10}, {0.5, 20}, {0.25, 30}, {0.075, 25}};
  QVector<SieveRow> rows;
  for (double a : apertures) {
    SieveRow r;
    r.aperture = a;
    r.retained = retained.value(a);
    rows.append(r);
  }
  return rows;
}

void expectRows(const QVector<SieveRow>& rows, const QVector<Expected>& expected, const char* name) {
  for (const Expected& e : expected) {
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const SieveRow& r) { return r.aperture == e.aperture; });
    ASSERT_NE(it, rows.end()) << name << " " << e.aperture;
    ASSERT_TRUE(it->finerMass && it->percentSieved && it->percentTotal) << name << " " << e.aperture;
    EXPECT_DOUBLE_EQ(*it->finerMass, e.finer) << name << " " << e.aperture;
    EXPECT_DOUBLE_EQ(*it->percentSieved, e.sieved) << name << " " << e.aperture;
    EXPECT_DOUBLE_EQ(*it->percentTotal, e.total) << name << " " << e.aperture;
  }
}

const QVector<double> kDown{20, 10, 5, 2, 1, 0.5, 0.25, 0.075};
const QVector<double> kShuffled{0.075, 1, 20, 0.25, 2, 10, 0.5, 5};
const QVector<Expected> kCoarse{{20, 450, 90, 90}, {10, 410, 82, 82}, {5, 350, 70, 70}, {2, 250, 50, 50}};
}  // namespace

// Worked by hand: the coarse sieves refer to the 500 g, the fine ones to the
// fine-sieved soil (100 g part, or the 250 g passing 2 mm when all of it was
// sieved), scaled by the 50 % finer than 2 mm. The grid's order does not matter.
TEST(GradingCalc, SieveTableSplitsAt2mmInAnyOrder) {
  struct Case {
    const char* name;
    int finePart;
    QVector<double> order;
    QVector<Expected> fine;
  };
  const QVector<Expected> part{{1, 90, 90, 45}, {0.5, 70, 70, 35}, {0.25, 40, 40, 20}, {0.075, 15, 15, 7.5}};
  const QVector<Expected> whole{{1, 240, 96, 48}, {0.5, 220, 88, 44}, {0.25, 190, 76, 38}, {0.075, 165, 66, 33}};
  const Case cases[] = {
      {"part, largest first", 1, kDown, part},
      {"part, shuffled", 1, kShuffled, part},
      {"whole, largest first", 0, kDown, whole},
      {"whole, shuffled", 0, kShuffled, whole},
  };
  for (const Case& c : cases) {
    const SieveTableOutcome out = CalcSieveTable({500.0f, 100.0f, c.finePart}, record(c.order));
    EXPECT_TRUE(out.messages.isEmpty()) << c.name;
    expectRows(out.rows, kCoarse, c.name);
    expectRows(out.rows, c.fine, c.name);
    for (int i = 0; i < out.rows.size(); ++i) EXPECT_EQ(out.rows[i].aperture, c.order[i]) << c.name << ": order kept";
  }
}

TEST(GradingCalc, SieveTableWithoutA2mmSieve) {
  // Whole option and no 2 mm sieve: every row refers to the total mass.
  const SieveTableOutcome whole = CalcSieveTable({500.0f, 100.0f, 0}, record({20, 10, 5, 1, 0.5}));
  EXPECT_TRUE(whole.messages.isEmpty());
  expectRows(whole.rows, {{20, 450, 90, 90}, {10, 410, 82, 82}, {5, 350, 70, 70}, {1, 340, 68, 68}, {0.5, 320, 64, 64}},
             "whole");
  // The partial-sample option: the fine rows cannot be scaled; they keep their former results and say why.
  QVector<SieveRow> rows = record({20, 10, 5, 1, 0.5});
  rows[3].percentTotal = 12.0;
  const SieveTableOutcome part = CalcSieveTable({500.0f, 100.0f, 1}, rows);
  EXPECT_EQ(part.messages, QStringList(2, kNo2mmSieve));
  expectRows(part.rows, {{5, 350, 70, 70}}, "part");
  EXPECT_EQ(part.rows[3].percentTotal, 12.0);
  EXPECT_FALSE(part.rows[4].finerMass);
}

TEST(GradingCalc, SieveRowsWithMissingOrZeroInputs) {
  // The 2 mm row has no retained mass, so no percentage of the total: the fine
  // rows get theirs of the fine-sieved soil only, and a line says why.
  QVector<SieveRow> rows = record(kDown);
  rows[3].retained.reset();
  SieveTableOutcome out = CalcSieveTable({500.0f, 100.0f, 1}, rows);
  EXPECT_FALSE(out.rows[3].finerMass) << "an empty retained mass is skipped";
  ASSERT_TRUE(out.rows[4].percentSieved);
  EXPECT_DOUBLE_EQ(*out.rows[4].percentSieved, 90.0);
  EXPECT_FALSE(out.rows[4].percentTotal);
  EXPECT_EQ(out.messages.size(), 4);
  EXPECT_TRUE(out.messages.first().contains(QStringLiteral("2mm筛"))) << out.messages.first().toStdString();

  // A computed 0 % finer than 2 mm scales the fine rows to 0.
  rows = record(kDown);
  rows[3].retained = 350.0;  // everything left stays on the 2 mm sieve
  out = CalcSieveTable({500.0f, 100.0f, 1}, rows);
  EXPECT_DOUBLE_EQ(*out.rows[3].percentTotal, 0.0);
  EXPECT_DOUBLE_EQ(*out.rows[4].percentSieved, 90.0);
  EXPECT_DOUBLE_EQ(*out.rows[4].percentTotal, 0.0);

  // Zero total or fine-sieve mass: empty cells and a line, never a division by zero.
  out = CalcSieveTable({0.0f, 0.0f, 1}, record(kDown));
  for (const SieveRow& r : out.rows) {
    EXPECT_FALSE(r.finerMass || r.percentSieved || r.percentTotal) << r.aperture;
  }
  EXPECT_EQ(out.messages.filter(QStringLiteral("试样总质量为0")).size(), 4);
  EXPECT_EQ(out.messages.filter(QStringLiteral("细筛分析土重为0")).size(), 4);
}

// Masses no weighing gives: a negative retained mass is told with the
// specimen, sieve and value; a percentage finer outside 0 ... 100 is told
// and not stored (the row keeps empty results), the other rows go on.
TEST(GradingCalc, ImpossibleValuesAreToldAndNotStored) {
  struct Case {
    const char* name;
    float total;
    QVector<std::pair<double, double>> retained;  // aperture, g
    double aperture;                              // the row looked at
    std::optional<double> total_percent;          // as stored; none = not stored
    QStringList lines;
  };
  const Case cases[] = {
      // 300 − (−10) = 310 g finer than 20 mm: 103.33 %.
      {"negative mass above 100 %", 300.0f, {{20, -10}, {10, 40}}, 20, std::nullopt,
       {QStringLiteral("颗分筛分法: 试样ZK1-1孔径20mm的筛上土质量为-10g,是负值,请检查!"),
        QStringLiteral("颗分筛分法: 试样ZK1-1孔径20mm的小于该孔径土质量百分数算得103.33%,超出0~100%,该筛的计算结果未保存;"
                       "请检查筛上土质量和试样质量!")}},
      // The next sieve still computes: 300 − (−10 + 40) = 270 g, 90 %.
      {"the row below goes on", 300.0f, {{20, -10}, {10, 40}}, 10, 90.0, {}},
      // 100 − (60 + 50) = −10 g finer than 10 mm: −10 %.
      {"more retained than the specimen", 100.0f, {{20, 60}, {10, 50}}, 10, std::nullopt,
       {QStringLiteral("颗分筛分法: 试样ZK1-1孔径10mm的小于该孔径土质量百分数算得-10.00%,超出0~100%,该筛的计算结果未保存;"
                       "请检查筛上土质量和试样质量!")}},
      // A negative mass whose percentage stays within 0 ... 100 is told and stored: 300 − (50 − 10) = 260 g.
      {"negative mass within 0 ... 100 %", 300.0f, {{20, 50}, {10, -10}}, 10, 86.67,
       {QStringLiteral("颗分筛分法: 试样ZK1-1孔径10mm的筛上土质量为-10g,是负值,请检查!")}},
  };
  for (const Case& c : cases) {
    QVector<SieveRow> rows;
    int index = -1;
    for (const auto& [a, m] : c.retained) {
      if (a == c.aperture) index = int(rows.size());
      SieveRow r;
      r.aperture = a;
      r.retained = m;
      rows.append(r);
    }
    const SieveHeader header{c.total, 0.0f, 0};
    const SieveTableOutcome table = CalcSieveTable(header, rows, QStringLiteral("ZK1-1"));
    EXPECT_EQ(table.rows[index].percentTotal, c.total_percent) << c.name;
    EXPECT_EQ(table.rows[index].finerMass.has_value(), c.total_percent.has_value()) << c.name;
    const SieveOutcome one = CalcSieveRow(header, table.rows, index, QStringLiteral("ZK1-1"));
    EXPECT_EQ(one.messages, c.lines) << c.name;
    EXPECT_EQ(one.percentTotal, c.total_percent) << c.name << ": one row as typed";
  }
}

// One row as the grid computes it after its retained mass was typed: the
// other rows as stored, this row's own mass from the cell.
TEST(GradingCalc, OneSieveRowReadsTheOthersAsStored) {
  QVector<SieveRow> rows = CalcSieveTable({500.0f, 100.0f, 1}, record(kDown)).rows;
  rows[5].retained = 25.0;  // 0.5 mm now retains 25 g
  const SieveOutcome o = CalcSieveRow({500.0f, 100.0f, 1}, rows, 5);
  ASSERT_TRUE(o.computed);
  EXPECT_DOUBLE_EQ(*o.finerMass, 65.0);
  EXPECT_DOUBLE_EQ(*o.percentSieved, 65.0);
  EXPECT_DOUBLE_EQ(*o.percentTotal, 32.5);
  EXPECT_FALSE(CalcSieveRow({500.0f, 100.0f, 1}, rows, 42).computed);
}

TEST(GradingCalc, HeaderNumbersAreWrittenPlainly) {
  EXPECT_EQ(text::formatFixedTrimmed(500.0, 3), QStringLiteral("500"));
  EXPECT_EQ(text::formatFixedTrimmed(12.5, 3), QStringLiteral("12.5"));
  EXPECT_EQ(text::formatFixedTrimmed(0.0754, 3), QStringLiteral("0.075"));
  EXPECT_EQ(text::formatFixedTrimmed(-0.0001, 3), QStringLiteral("0"));
}

TEST(GradingCalc, PanPercent) {
  struct Case {
    const char* name;
    SieveHeader header;
    Cell pan, finer2mm;
    float percent;
  };
  const Case cases[] = {
      {"whole: of the total", {500.0f, 100.0f, 0}, 5.0, std::nullopt, 1.0f},
      {"part: scaled by the percent finer than 2 mm", {500.0f, 100.0f, 1}, 5.0, 50.0, 2.5f},
      {"no pan row", {500.0f, 100.0f, 0}, std::nullopt, 50.0, 0.0f},
      {"zero total", {0.0f, 100.0f, 0}, 5.0, 50.0, 0.0f},
      {"zero fine mass", {500.0f, 0.0f, 1}, 5.0, 50.0, 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(PanPercent(c.header, c.pan, c.finer2mm), c.percent) << c.name;
}

TEST(GradingCalc, SoilNameRulesAtTheirBounds) {
  struct Case {
    const char* name;
    double p200, p20, p2, p05, p025, p0075;
    const char* soil;
  };
  const Case cases[] = {
      {"boulders", 49.0, 10, 5, 2, 1, 0.5, "漂石,块石"},
      {"boulders need a reading at 200 mm", 0.0, 10, 5, 2, 1, 0.5, "卵石,碎石"},
      {"cobbles", 100, 49.9, 5, 2, 1, 0.5, "卵石,碎石"},
      {"gravel", 100, 90, 49.9995, 20, 10, 5, "圆砾,角砾"},
      {"gravelly sand at exactly 50", 100, 90, 50.0, 20, 10, 5, "砾砂"},
      {"gravelly sand at 25", 100, 90, 75.0, 60, 50, 5, "砾砂"},
      {"coarse sand", 100, 100, 80, 49, 30, 10, "粗砂"},
      {"medium sand", 100, 100, 80, 60, 49, 10, "中砂"},
      {"fine sand", 100, 100, 100, 90, 70, 14.9, "细砂"},
      {"silty sand", 100, 100, 100, 90, 70, 40, "粉砂"},
      {"fine soil", 100, 100, 100, 95, 90, 60, ""},
      {"no reading at all", 0, 0, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SoilName(c.p200, c.p20, c.p2, c.p05, c.p025, c.p0075), QString::fromUtf8(c.soil)) << c.name;
}

TEST(GradingCalc, ClassWalk) {
  auto contents = [](const QVector<SizePercent>& list) {
    QStringList out;
    const auto c = ClassContents(list);
    for (size_t i = 0; i < c.size(); ++i)
      out << (c[i] ? QString::number(*c[i], 'f', 2) : QStringLiteral("-"));
    return out.join(QLatin1Char(' ')).toStdString();
  };
  struct Case {
    const char* name;
    QVector<SizePercent> list;
    const char* expected;  // KL200 ... KL0
  };
  const Case cases[] = {
      // Sieve series 60 ... 0.075 mm: no class above 60 mm nor between 0.075 and 0.002 mm.
      {"mode 0 sieve series",
       {{60, 100}, {40, 95}, {20, 90}, {10, 82}, {5, 70}, {2, 50}, {1, 45}, {0.5, 35}, {0.25, 20}, {0.075, 7.5}, {0, 100}},
       "- 0.00 5.00 5.00 8.00 12.00 20.00 5.00 10.00 15.00 - 12.50 - - - - 7.50"},
      // 0.2 mm is no standard size: its share goes to the class spanning it.
      {"non-standard aperture",
       {{60, 96}, {2, 50}, {0.5, 35}, {0.2, 25}, {0.075, 7.5}, {0, 100}},
       "- 4.00 - - - - 46.00 - 15.00 - - 27.50 - - - - 7.50"},
      // Custom list: sizes above the curve carry the marker 100 and get 0.
      {"mode 1 above the curve",
       {{200, 100}, {60, 100}, {40, 100}, {20, 80}, {0, 100}},
       "0.00 0.00 0.00 20.00 - - - - - - - - - - - - 80.00"},
      // Hydrometer curve ending between 0.01 and 0.005 mm.
      {"hydrometer short of 0.005 mm",
       {{0.075, 60}, {0.05, 40}, {0.01, 12}, {0.005, 100}, {0.002, 100}, {0, 100}},
       "- - - - - - - - - - - 40.00 20.00 28.00 12.00 0.00 0.00"},
      {"only the closing entry", {{0, 100}}, "- - - - - - - - - - - - - - - - 100.00"},
      {"first entry not reached", {{60, 0}, {0, 100}}, "- 0.00 - - - - - - - - - - - - - - 0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(contents(c.list), c.expected) << c.name;
}

// The page's one column: 100 pixels once the sizes fill the rows shown, else the list's width.
TEST(GradingCalc, SavedSizeColumnWidth) {
  struct Case {
    int sizes, rowsShown, client, width;
  };
  const Case cases[] = {{13, 12, 150, 100}, {12, 12, 150, 100}, {11, 12, 150, 150}, {0, 12, 150, 150}, {3, 0, 150, 100}};
  for (const Case& c : cases)
    EXPECT_EQ(SavedSizeColumnWidth(c.sizes, c.rowsShown, c.client), c.width) << c.sizes << " sizes, " << c.rowsShown << " rows";
}

TEST(GradingCalc, SavedSizeLists) {
  QVector<SieveRow> sieve;
  for (auto [a, p] : {std::pair{60.0, 100.0}, {2.0, 50.0}, {0.2, 25.0}, {0.075, 7.5}, {0.0, 0.0}}) {
    SieveRow r;
    r.aperture = a;
    r.percentTotal = p;
    sieve.append(r);
  }
  SplineCalc line;
  ASSERT_TRUE(line.SetControlPoints(2, {CFPoint{-1.0f, 2.5f, 0.0f}, CFPoint{2.0f, 0.0f, 0.0f}}));
  ASSERT_TRUE(line.Compute());
  const CurveReader curve(&line);
  auto text = [](const QVector<SizePercent>& list) {
    QStringList out;
    for (const SizePercent& s : list) out << QStringLiteral("%1:%2").arg(s.size).arg(s.percent, 0, 'f', 2);
    return out.join(QLatin1Char(' ')).toStdString();
  };
  SaveSizeSettings s;
  // Mode 0: the measured percentages (not the pan's 0), then the closing pair.
  EXPECT_EQ(text(SavedSizeList(0, s, sieve, curve)), "60:100.00 2:50.00 0.2:25.00 0.075:7.50 0:100.00");
  // Hydrometer: the fine sizes read on the curve. The curve ends at 0.01 mm:
  // 0.005 and 0.002 mm have no percent finer and no class, so what is finer
  // than 0.05 mm stays whole below it (KL0), not in the 0.005 mm class.
  s.flags[13] = 0;
  const QVector<SizePercent> hydrometer = SavedSizeList(1, s, sieve, curve);
  EXPECT_EQ(text(hydrometer), "60:100.00 2:50.00 0.2:25.00 0.075:7.50 0.05:23.30 0:100.00");
  const auto classes = ClassContents(hydrometer);
  EXPECT_FALSE(classes[14]) << "KL_005";
  EXPECT_FALSE(classes[15]) << "KL_002";
  ASSERT_TRUE(classes[16]);
  EXPECT_NEAR(*classes[16], 23.299, 1e-3) << "KL0: finer than 0.05 mm, (2 + log10 0.05) / 3";
  EXPECT_TRUE(curve.FinerThanCurve(0.005));
  EXPECT_FALSE(curve.FinerThanCurve(20.0)) << "coarser than the curve: nothing is coarser";
  EXPECT_FALSE(curve.FinerThanCurve(0.05));
  // Mode 1: flagged standard sizes from the curve.
  s.mode = 1;
  s.flags.fill(0);
  s.flags[1] = s.flags[5] = s.flags[11] = 1;
  EXPECT_EQ(text(SavedSizeList(0, s, sieve, curve)), "60:100.00 5:89.97 0.075:29.17 0:100.00");
  EXPECT_EQ(ListedSaveSizes(0, s, {}), (QVector<double>{60, 5, 0.075}));
  s.flags[14] = 1;
  EXPECT_EQ(ListedSaveSizes(2, s, {}), (QVector<double>{60, 5, 0.075, 0.005}));
  s.mode = 0;
  EXPECT_EQ(ListedSaveSizes(0, s, {60, 2, 0.2, 0.075}), (QVector<double>{60, 2, 0.075}));
  EXPECT_TRUE(ListedSaveSizes(0, s, {0.2, 3.0}).isEmpty()) << "no standard size in the series";
}

// A straight grading line from 100 % at 10 mm to 0 % at 0.01 mm: P(d) =
// (2 + log10 d) / 3 × 100, D(p) = 10^(3p/100 − 2), worked by hand.
TEST(GradingCalc, ResultsFromACurve) {
  SplineCalc line;
  ASSERT_TRUE(line.SetControlPoints(2, {CFPoint{-1.0f, 2.5f, 0.0f}, CFPoint{2.0f, 0.0f, 0.0f}}));
  ASSERT_TRUE(line.Compute());
  const CurveReader curve(&line);
  EXPECT_NEAR(*curve.PercentAt(1.0), 200.0 / 3.0, 1e-4);
  EXPECT_NEAR(*curve.DiameterAt(60.0), std::pow(10.0, -0.2), 1e-6);
  EXPECT_FALSE(curve.PercentAt(20.0)) << "coarser than the curve";
  EXPECT_FALSE(curve.PercentAt(0.0));
  EXPECT_FALSE(CurveReader(nullptr).DiameterAt(10.0));

  SaveSizeSettings s;
  s.mode = 1;
  const GradingResults r = ComputeResults(kMethodSieve, curve, SavedSizeList(0, s, {}, curve), 0.0f);
  EXPECT_EQ(r.method, QStringLiteral("筛分法"));
  const std::array<std::optional<double>, 17> classes{0.0,   0.0,   0.0,   0.0,   0.0,   10.03, 13.26, 10.03, 10.03,
                                                      10.03, 13.26, 4.16,  {},    {},    {},    {},    29.17};
  for (size_t i = 0; i < classes.size(); ++i) EXPECT_EQ(r.classes[i], classes[i]) << kClassColumns[i];
  const std::array<double, 9> diameters{0.020, 0.028, 0.079, 0.316, 0.631, 1.259, 3.548, 5.012, 7.079};
  for (size_t i = 0; i < diameters.size(); ++i) EXPECT_EQ(r.diameters[i], diameters[i]) << kDiameterColumns[i];
  EXPECT_EQ(r.cu, 31.62);  // 10^1.5 from the unrounded D60 / D10
  EXPECT_EQ(r.cc, 0.50);   // 10^-0.3
  EXPECT_EQ(r.soilName, QStringLiteral("中砂"));
  EXPECT_FALSE(r.clay) << "a sieve test stores no clay content";

  const GradingResults h = ComputeResults(MethodText(1, true), curve, SavedSizeList(1, s, {}, curve), 0.0f);
  EXPECT_EQ(h.method, QStringLiteral("筛分+密度计"));
  EXPECT_EQ(h.clay, 0.0) << "the curve stops above 0.005 mm";
  EXPECT_EQ(MethodText(1, false), QStringLiteral("密度计"));
  EXPECT_EQ(MethodText(2, true), QStringLiteral("筛分+移液管"));
  EXPECT_EQ(MethodText(2, false), QStringLiteral("移液管"));
}

TEST(GradingCalc, ACurveShortOf10PercentHasNoD10NorCoefficients) {
  SplineCalc line;  // 100 % at 10 mm down to 20 % at 0.1 mm
  ASSERT_TRUE(line.SetControlPoints(2, {CFPoint{-1.0f, 2.5f, 0.0f}, CFPoint{1.0f, 0.5f, 0.0f}}));
  ASSERT_TRUE(line.Compute());
  const CurveReader curve(&line);
  const GradingResults r = ComputeResults(kMethodSieve, curve, {{0, 100}}, 0.0f);
  EXPECT_FALSE(r.diameters[0]) << "D10";
  EXPECT_FALSE(r.diameters[1]) << "D15";
  EXPECT_TRUE(r.diameters[2]) << "D30";
  EXPECT_FALSE(r.cu);
  EXPECT_FALSE(r.cc);
}

// Which participating sieves keep a stored grading from being replaced: one
// weighed inside the series but without its percentage (the stored header
// cannot give it). One neither weighed nor computed is no part of the series
// (not used, or its reading cleared), and nor are those above the coarsest
// computed sieve or the pan.
TEST(GradingCalc, IncompleteSieveRowsAreTheWeighedOnesWithoutAPercentage) {
  // (aperture, retained, percent of the total), coarsest first.
  struct Row {
    double aperture;
    std::optional<double> retained, percent;
  };
  struct Case {
    const char* name;
    std::vector<Row> rows;
    QVector<double> missing;
  };
  const std::nullopt_t none = std::nullopt;
  const Case cases[] = {
      {"complete", {{20, 50, 90}, {2, 100, 50}, {0.5, 20, 35}, {0.075, 25, 7.5}}, {}},
      {"a fine sieve weighed, not computed", {{20, 50, 90}, {2, 100, 50}, {0.5, 20, none}, {0.075, 25, 7.5}}, {0.5}},
      {"a reading cleared with its results", {{20, 50, 90}, {2, 100, 50}, {0.5, none, none}, {0.075, 25, 7.5}}, {}},
      {"percentages without masses", {{20, none, 90}, {2, none, 50}, {0.5, none, 35}}, {}},
      {"unused coarse sieves and the pan", {{60, none, none}, {20, 50, 90}, {2, 100, 50}, {0, 10, none}}, {}},
  };
  for (const Case& c : cases) {
    QVector<SieveRow> rows;
    for (const Row& r : c.rows) {
      SieveRow s;
      s.aperture = r.aperture;
      s.retained = r.retained;
      s.percentTotal = r.percent;
      rows.append(s);
    }
    EXPECT_EQ(IncompleteSieveRows(rows), c.missing) << c.name;
  }
}
