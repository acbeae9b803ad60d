// The collapsibility computations against values worked by hand from the
// standard's formulas: δs = (h1 − h2)/h0 from dial readings, the double-line
// scaling of the soaked specimen, the saturated self-weight pressure at 85 %
// saturation, and the read-off of the coefficient-pressure curve.
#include <gtest/gtest.h>

#include <cmath>

#include "peda/forms/collapse/CollapseCalc.h"
#include "peda/forms/collapse/CollapseTestSupport.h"
#include "peda/formview/SplineCalc.h"
#include "platform/text/Numbers.h"

using namespace collapsecalc;
using physcalc::Cell;

using collapsetest::actionName;
using collapsetest::describe;
using collapsetest::none;

namespace {
SplineCalc curveThrough(std::initializer_list<std::pair<float, float>> pts) {
  CFPointArray a;
  for (const auto& p : pts) a.push_back(CFPoint(p.first, p.second, 0.0f));
  SplineCalc c;
  EXPECT_TRUE(c.SetControlPoints(int(a.size()), a));
  EXPECT_TRUE(c.Compute());
  return c;
}

Calibration flat(double mm) {
  Calibration c;
  for (float p : {25.0f, 50.0f, 100.0f, 200.0f, 300.0f}) c.push_back({p, mm});
  return c;
}
}  // namespace

TEST(CollapseCalcTest, CoefficientOfAStepAndItsRange) {
  struct Case {
    const char* name;
    Cell h0, under, soaked;
    CellAction action;
    double value;
  } cases[] = {
      {"(220-120)x0.01/20", 20.0, 120.0, 220.0, CellAction::Write, 0.050},
      {"0.00025 is below the range", 20.0, 100.0, 100.5, CellAction::Clear, 0},
      {"equal readings give 0", 20.0, 100.0, 100.0, CellAction::Clear, 0},
      {"0.0005 exactly is in range", 20.0, 100.0, 101.0, CellAction::Write, 0.001},
      {"1.0 exactly is in range", 20.0, 0.0, 2000.0, CellAction::Write, 1.0},
      {"above 1.0 is cleared", 20.0, 0.0, 2001.0, CellAction::Clear, 0},
      {"reversed readings refused", 20.0, 300.0, 250.0, CellAction::Refuse, 0},
      {"a missing reading stops", 20.0, none, 250.0, CellAction::Stop, 0},
      {"a zero height has no finite value", 0.0, 120.0, 220.0, CellAction::Clear, 0},
      {"an empty height reads 0", none, 120.0, 220.0, CellAction::Clear, 0},
      {"the standard's 0.015 limit", 20.0, 150.0, 180.0, CellAction::Write, 0.015},
  };
  for (const Case& c : cases) {
    const Coefficient r = collapseCoefficient(c.h0, c.under, c.soaked);
    EXPECT_EQ(actionName(r.action), actionName(c.action)) << c.name;
    if (c.action == CellAction::Write) EXPECT_DOUBLE_EQ(r.value, c.value) << c.name;
    if (c.action == CellAction::Refuse) EXPECT_EQ(r.message, msg::kReadingsReversed) << c.name;
  }
}

TEST(CollapseCalcTest, LeachingCoefficientHasNoRangeAndNoInfiniteValue) {
  struct Case {
    const char* name;
    Cell h0, soaked, leached;
    CellAction action;
    double value;
  } cases[] = {
      {"(260-200)x0.01/20", 20.0, 200.0, 260.0, CellAction::Write, 0.030},
      {"equal readings give 0.000", 20.0, 200.0, 200.0, CellAction::Write, 0.0},
      {"above 1.0 is kept", 20.0, 0.0, 3000.0, CellAction::Write, 1.5},
      {"leached below soaked refused", 20.0, 260.0, 200.0, CellAction::Refuse, 0},
      {"zero height leaves the cell empty", 0.0, 200.0, 260.0, CellAction::Clear, 0},
      {"empty height leaves the cell empty", none, 200.0, 260.0, CellAction::Clear, 0},
  };
  for (const Case& c : cases) {
    const Coefficient r = leachingCoefficient(c.h0, c.soaked, c.leached);
    EXPECT_EQ(actionName(r.action), actionName(c.action)) << c.name;
    if (c.action == CellAction::Write) EXPECT_DOUBLE_EQ(r.value, c.value) << c.name;
    if (c.action == CellAction::Refuse) EXPECT_EQ(r.message, msg::kLeachingReversed) << c.name;
  }
}

TEST(CollapseCalcTest, DoubleLineScalesTheSoakedSpecimen) {
  // h0 20 mm; the unsoaked specimen reads 360 after soaking under 200 kPa.
  // k = (360 - 150) / (380 - 150) = 210/230.
  const QVector<DoubleLineRow> rows = {
      {50.0, 20.0, 40.0, 150.0}, {100.0, 20.0, 70.0, 260.0}, {200.0, 20.0, 110.0, 380.0}};
  struct Case {
    const char* name;
    Calibration unsoaked, soaked;
    double k;
    double expected[3];
  } cases[] = {
      {"without calibration", {}, {}, 210.0 / 230.0, {0.055, 0.090, 0.125}},
      // 0.05 mm on the unsoaked, 0.10 mm on the soaked instrument: k = (355 - 140)/(370 - 140).
      {"with calibration", flat(0.05), flat(0.10), 215.0 / 230.0, {0.052, 0.089, 0.125}},
  };
  for (const Case& c : cases) {
    bool warn = true;
    const auto ratio = doubleLineRatio(rows, 360.0, c.unsoaked, c.soaked, &warn);
    ASSERT_TRUE(ratio.has_value()) << c.name;
    EXPECT_FALSE(warn) << c.name;
    EXPECT_NEAR(ratio->k, c.k, 1e-12) << c.name;
    for (int i = 0; i < 3; ++i) {
      const Coefficient r = doubleLineCoefficient(*ratio, rows[i], c.unsoaked, c.soaked, true);
      ASSERT_EQ(actionName(r.action), actionName(CellAction::Write)) << c.name << " row " << i;
      EXPECT_DOUBLE_EQ(r.value, c.expected[i]) << c.name << " row " << i;
    }
  }
  // The last pressure gives 0.01 (Rw - Ru) / h0 whatever k.
  const auto ratio = doubleLineRatio(rows, 360.0, {}, {}, nullptr);
  EXPECT_DOUBLE_EQ(doubleLineCoefficient(*ratio, rows[2], {}, {}, false).value, 0.01 * (360.0 - 110.0) / 20.0);
}

TEST(CollapseCalcTest, DoubleLineTakesTheEndsByPressureAndStopsWithoutThem) {
  const QVector<DoubleLineRow> ordered = {
      {50.0, 20.0, 40.0, 150.0}, {100.0, 20.0, 70.0, 260.0}, {200.0, 20.0, 110.0, 380.0}};
  // Rows added out of order: the ends are still 50 and 200 kPa.
  const QVector<DoubleLineRow> shuffled = {ordered[1], ordered[2], ordered[0], {none, 20.0, 1.0, 999.0}};
  const auto a = doubleLineRatio(ordered, 360.0, {}, {}, nullptr);
  const auto b = doubleLineRatio(shuffled, 360.0, {}, {}, nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_DOUBLE_EQ(a->k, b->k);
  EXPECT_DOUBLE_EQ(b->firstPressure, 50.0);
  EXPECT_DOUBLE_EQ(b->lastPressure, 200.0);
  EXPECT_TRUE(isEndPressure(*b, 50.0));
  EXPECT_TRUE(isEndPressure(*b, 200.0));
  EXPECT_FALSE(isEndPressure(*b, 100.0));

  bool warn = false;
  // The reading after soaking at the last soaked reading warns and goes on; one below does not warn.
  EXPECT_TRUE(doubleLineRatio(ordered, 380.0, {}, {}, &warn).has_value());
  EXPECT_TRUE(warn);
  EXPECT_TRUE(doubleLineRatio(ordered, 379.0, {}, {}, &warn).has_value());
  EXPECT_FALSE(warn);
  // Stops: no reading after soaking, a missing end reading, equal end readings, no rows.
  EXPECT_FALSE(doubleLineRatio(ordered, none, {}, {}, nullptr));
  QVector<DoubleLineRow> noFirst = ordered;
  noFirst[0].soaked = 0.0;
  EXPECT_FALSE(doubleLineRatio(noFirst, 360.0, {}, {}, nullptr));
  QVector<DoubleLineRow> flatEnds = ordered;
  flatEnds[2].soaked = 150.0;
  EXPECT_FALSE(doubleLineRatio(flatEnds, 360.0, {}, {}, nullptr));
  EXPECT_FALSE(doubleLineRatio({}, 360.0, {}, {}, nullptr));

  // A row without height, or (all rows) with a zero reading, is passed over;
  // the edited row alone is computed with its zero reading.
  const DoubleLineRow noHeight{100.0, none, 70.0, 260.0};
  EXPECT_EQ(doubleLineCoefficient(*a, noHeight, {}, {}, false).action, CellAction::Stop);
  const DoubleLineRow zeroUnsoaked{100.0, 20.0, 0.0, 260.0};
  EXPECT_EQ(doubleLineCoefficient(*a, zeroUnsoaked, {}, {}, true).action, CellAction::Stop);
  EXPECT_EQ(doubleLineCoefficient(*a, zeroUnsoaked, {}, {}, false).action, CellAction::Write);
}

TEST(CollapseCalcTest, InstrumentDeformationInItsOwnTable) {
  Calibration u = {{50.0f, 0.010}, {100.0f, 0.020}, {200.0f, 0.040}};
  // Another instrument calibrated at other pressures is interpolated in its own table.
  Calibration s = {{25.0f, 0.005}, {75.0f, 0.015}, {150.0f, 0.060}};
  struct Case {
    const Calibration* cal;
    double p, mm;
  } cases[] = {
      {&u, 100.0, 0.020}, {&u, 150.0, 0.030}, {&u, 50.0, 0.010}, {&u, 250.0, 0.0}, {&u, 25.0, 0.0},
      {&s, 100.0, 0.015 + 25.0 * 0.045 / 75.0}, {&s, 150.0, 0.060}, {&s, 200.0, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(instrumentDeformation(*c.cal, c.p), c.mm, 1e-9) << c.p;
  EXPECT_DOUBLE_EQ(instrumentDeformation({}, 100.0), 0.0);
  // Differing pressure points still correct each reading by its own instrument.
  const QVector<DoubleLineRow> rows = {{50.0, 20.0, 40.0, 150.0}, {150.0, 20.0, 90.0, 330.0}};
  const auto r = doubleLineRatio(rows, 300.0, u, s, nullptr);
  ASSERT_TRUE(r);
  const double rs1 = 150.0 - 100.0 * instrumentDeformation(s, 50.0);
  const double rsn = 330.0 - 6.0;
  const double rw = 300.0 - 3.0;
  EXPECT_NEAR(r->k, (rw - rs1) / (rsn - rs1), 1e-12);
}

TEST(CollapseCalcTest, ChartExtentsRoundUpWithAndWithoutTolerance) {
  struct Case {
    double xmax, ymax;
    bool tolerance;
    float x, y;
  } cases[] = {
      {400, 0.031, true, 600, 0.040f}, {650, 0.0, true, 750, 0.040f}, {620, 0.0, true, 700, 0.040f},
      {620, 0.0, false, 700, 0.040f},  {800, 0.0, true, 900, 0.040f}, {800, 0.0, false, 850, 0.040f},
      {0, 0.05, true, 600, 0.060f},    {0, 0.05, false, 0, 0.055f},   {1e30, 1e30, true, 100100, 10.01f},
  };
  for (const Case& c : cases) {
    const ChartExtents e = chartExtents(c.xmax, c.ymax, c.tolerance);
    if (c.x > 0) EXPECT_FLOAT_EQ(e.xEnd, c.x) << c.xmax << " " << c.tolerance;
    EXPECT_NEAR(e.yEnd, c.y, 1e-4) << c.ymax << " " << c.tolerance;
  }
}

TEST(CollapseCalcTest, ResultsReadOffTheCurve) {
  // Coefficient x 10000 against pressure: rises through 150 between 100 and 150 kPa.
  const SplineCalc rising = curveThrough({{0, 0}, {50, 60}, {100, 120}, {150, 180}, {200, 270}, {300, 340}});
  // Rises above 0.015 and falls back below it: the first crossing counts.
  const SplineCalc crossing = curveThrough({{0, 0}, {50, 100}, {100, 200}, {150, 100}, {200, 50}});
  const SplineCalc low = curveThrough({{0, 0}, {100, 80}, {200, 120}});

  CurveResults r = readCurveChecked(&rising, QStringLiteral("200"), QStringLiteral("300"), 300.0);
  ASSERT_TRUE(r.coefficient && r.selfWeight && r.initial);
  double y = 0.0;
  ASSERT_TRUE(rising.FirstYAtX(200.0, &y, false));
  EXPECT_EQ(*r.coefficient, text::formatFixed(y / 10000.0, 3));
  EXPECT_NEAR(r.coefficientValue, 0.027, 0.002);
  EXPECT_NEAR(r.selfWeightValue, 0.034, 0.002);
  double q = 0.0;
  ASSERT_TRUE(rising.FirstXAtY(150.0, &q));
  EXPECT_EQ(*r.initial, text::formatFixed(q, 0));
  EXPECT_GT(q, 100.0);
  EXPECT_LT(q, 150.0);
  EXPECT_TRUE(r.messages.isEmpty());

  // Pressures out of range: emptied, with a message only when the edit holds text.
  r = readCurveChecked(&rising, QStringLiteral("400"), QString(), 300.0);
  EXPECT_EQ(r.coefficient, EditText(QString()));
  EXPECT_EQ(r.selfWeight, EditText(QString()));
  EXPECT_EQ(r.messages, QStringList{msg::kPressureOutOfRange});
  // The largest pressure itself is in range.
  r = readCurveChecked(&rising, QStringLiteral("300"), QStringLiteral("0"), 300.0);
  EXPECT_TRUE(r.coefficient && !r.coefficient->isEmpty());
  EXPECT_EQ(r.messages, QStringList{msg::kSelfWeightOutOfRange});

  // Crossing curve: the first crossing of 150, on the rising side.
  r = readCurveChecked(&crossing, QStringLiteral("50"), QStringLiteral("50"), 200.0);
  ASSERT_TRUE(crossing.FirstXAtY(150.0, &q));
  EXPECT_LT(q, 100.0);
  EXPECT_EQ(*r.initial, text::formatFixed(q, 0));
  // Never reaching 0.015, or reaching it beyond the last pressure.
  r = readCurveChecked(&low, QString(), QString(), 200.0);
  EXPECT_EQ(r.initial, EditText(QString()));
  EXPECT_EQ(r.messages, QStringList{msg::kInitialNotReached});
  r = readCurveChecked(&rising, QString(), QString(), 100.0);
  EXPECT_EQ(r.initial, EditText(QString()));
  EXPECT_EQ(r.messages, QStringList{msg::kInitialBeyondLast});
  // No curve: nothing changes.
  r = readCurveChecked(nullptr, QStringLiteral("200"), QStringLiteral("300"), 300.0);
  EXPECT_FALSE(r.coefficient || r.selfWeight || r.initial);

  // The live refresh: no range test and no message; a pressure off the curve keeps its edit.
  r = readCurveLive(rising, QStringLiteral("400"), QStringLiteral("0"), 100.0);
  EXPECT_FALSE(r.coefficient.has_value());
  EXPECT_FALSE(r.selfWeight.has_value());
  EXPECT_EQ(r.initial, EditText(QString()));  // beyond pmax 100
  EXPECT_TRUE(r.messages.isEmpty());
  r = readCurveLive(rising, QStringLiteral("250"), QString(), 300.0);
  ASSERT_TRUE(r.coefficient.has_value());
  EXPECT_FALSE(r.coefficient->isEmpty());
  EXPECT_FALSE(r.initial->isEmpty());
}

TEST(CollapseCalcTest, SaturatedSelfWeightPressureOfTheLayers) {
  const Layer l1{QStringLiteral("-1"), 1.60, 15.0, 2.70, 5.0};
  // 9.81 x 5 x (1.3913 + 0.85 x 0.48470) = 88.45.
  LayerSum s = saturatedPressure({l1});
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.text, QStringLiteral("88"));
  EXPECT_DOUBLE_EQ(s.pressure, 88.0);
  // Two counted layers add before the one rounding: 88.45 + 2 x 88.45 x 0.4 = 159.2.
  const Layer l2{QStringLiteral("-1"), 1.60, 15.0, 2.70, 4.0};
  s = saturatedPressure({l1, l2, {QStringLiteral("0"), 1.9, 20.0, 2.7, 3.0}});
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.text, QStringLiteral("159"));
  // A layer not counted adds nothing, even when incomplete.
  s = saturatedPressure({l1, {QStringLiteral("0"), none, none, none, none}});
  EXPECT_EQ(s.text, QStringLiteral("88"));
  // An empty flag anywhere, or a counted layer that is incomplete, stops with its number.
  s = saturatedPressure({l1, {QString(), 1.6, 15.0, 2.7, 5.0}});
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.message, msg::kLayerFlagEmpty.arg(2));
  s = saturatedPressure({{QStringLiteral("-1"), 1.6, 15.0, 0.0, 5.0}, l1});
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.message, msg::kLayerIncomplete.arg(1));
  s = saturatedPressure({l1, l1, {QStringLiteral("-1"), 1.6, none, 2.7, 5.0}});
  EXPECT_EQ(s.message, msg::kLayerIncomplete.arg(3));
  s = saturatedPressure({});
  EXPECT_FALSE(s.ok);
  EXPECT_TRUE(s.message.isEmpty());
}

TEST(CollapseCalcTest, WhatTheSummaryRowReceives) {
  // The line forms: every result off the curve (0.008 at 100 kPa, 0.012 at
  // 200 kPa, never 0.015) at the pressures shown and those the row holds.
  const SplineCalc low = curveThrough({{0, 0}, {100, 80}, {200, 120}});
  struct Line {
    bool curve;
    KeptPressures p;
    const char* expected;
  } lines[] = {
      {true, {200, 0, 0, 0, false, false}, "SX_SXXS200=0.012 SX_QZ200=-1 SX_QSYL=null"},
      {true, {100, 200, 0, 0, false, false}, "SX_SXYL=100 SX_SXXS=0.008 SX_ZZYL=200 SX_ZZXS=0.012 SX_QSYL=null"},
      // Beyond the last step: no coefficient, never the one of another pressure.
      {true, {250, 0, 0, 0, false, false}, "SX_SXYL=250 SX_SXXS=null SX_QSYL=null"},
      // The row's own pressures come back into the edits: their coefficients follow too.
      {true, {200, 0, 100, 100, false, true}, "SX_SXXS200=0.012 SX_QZ200=-1 SX_SXXS=0.008 SX_SXXS300=null SX_ZZXS=0.008 SX_QSYL=null"},
      {true, {0, 0, 0, 0, true, false}, "SX_SXXS200=0.012 SX_QSYL=null"},
      {true, {100, 0, 150, 0, true, false}, "SX_SXYL=100 SX_SXXS=0.008 SX_SXXS200=0.012 SX_QSYL=null"},
      {false, {100, 0, 0, 0, false, false}, "SX_SXYL=100 SX_SXXS=null SX_QSYL=null"},
      // A pressure edit emptied takes the row's pressure and its coefficient away; the coefficient kept
      // under 200 kPa is its own column's and stays read off the curve.
      {true, {0, 0, 100, 100, false, false, true, true}, "SX_SXYL=null SX_SXXS=null SX_ZZYL=null SX_ZZXS=null SX_QSYL=null"},
      {true, {0, 0, 100, 0, true, false, true, true}, "SX_SXYL=null SX_SXXS=null SX_SXXS200=0.012 SX_QSYL=null"},
      {true, {0, 0, 0, 0, false, false, true, true}, "SX_QSYL=null"},
  };
  for (const Line& l : lines)
    EXPECT_EQ(describe(curveSummary(l.curve ? &low : nullptr, l.p, 200.0)).toStdString(), l.expected);
  // The initial collapse pressure where the curve reaches 0.015, within the steps.
  const SplineCalc rising = curveThrough({{0, 0}, {50, 60}, {100, 120}, {150, 180}, {200, 270}, {300, 340}});
  double q = 0.0;
  ASSERT_TRUE(rising.FirstXAtY(150.0, &q));
  EXPECT_EQ(describe(curveSummary(&rising, {}, 300.0)), QStringLiteral("SX_QSYL=") + text::formatFixed(q, 0));
  EXPECT_EQ(describe(curveSummary(&rising, {}, 100.0)), QStringLiteral("SX_QSYL=null"));

  const QStringList staff = {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("2026-3-5")};
  const QString staffText = QStringLiteral(" SX_SYFZR=张三 SX_JSFZR=李四 SX_XHFZR=王五 SX_SYDATE=2026-3-5");
  const QString staffNull = QStringLiteral(" SX_SYFZR=null SX_JSFZR=null SX_XHFZR=null SX_SYDATE=null");
  struct Grid {
    int mode;
    double p, c;
    int included;
    QString expected;
  } grids[] = {
      {1, 200, 0.018, -1, QStringLiteral("SX_SXYL=null SX_SXXS=null SX_SXXS200=0.018 SX_SXXS300=null") + staffText},
      {1, 250, 0.02, -1, QStringLiteral("SX_SXYL=250 SX_SXXS=0.02 SX_SXXS200=null SX_SXXS300=null") + staffText},
      {1, 200, 0.018, 0, QStringLiteral("SX_SXYL=null SX_SXXS=null SX_SXXS200=null SX_SXXS300=null") + staffNull},
      // A row without a coefficient leaves the line forms' values.
      {1, 200, 0.0, -1, staffText.mid(1)},
      {2, 120, 0.012, -1, QStringLiteral("SX_ZZYL=120 SX_ZZXS=0.012") + staffText},
      {2, 120, 0.0, -1, staffText.mid(1)},
      {2, 120, 0.012, 0, QStringLiteral("SX_ZZYL=null SX_ZZXS=null") + staffNull},
      {3, 200, 0.03, -1, QStringLiteral("SX_RLYL=200 SX_RLXS=0.03") + staffText},
  };
  for (const Grid& g : grids) EXPECT_EQ(describe(gridSummary(g.mode, g.p, g.c, g.included, staff)), g.expected) << g.mode << " " << g.p;
}

TEST(CollapseCalcTest, StoredControlPoints) {
  const PointTexts t = formatControlPoints({{0, 0}, {50.4, 123.45678}, {200, 270}, {NAN, 1}});
  EXPECT_EQ(t.x, QStringLiteral("0,50,200"));
  EXPECT_EQ(t.y, QStringLiteral("0.000,123.457,270.000"));
  const QVector<QPointF> back = parseControlPoints(t.x, t.y);
  ASSERT_EQ(back.size(), 3);
  EXPECT_DOUBLE_EQ(back[1].y(), 123.457);
  // Unequal lists pair up to the shorter; one empty list gives none.
  EXPECT_EQ(parseControlPoints(QStringLiteral("0, 50 ,100"), QStringLiteral("0,60")).size(), 2);
  EXPECT_TRUE(parseControlPoints(QString(), QStringLiteral("0,60")).isEmpty());
}
