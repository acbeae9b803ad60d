// The expansive-soil computations against values worked by hand from the
// standard's formulas: free swell δef = (V − V0)/V0, swelling pressure P/A,
// swelling ratio under load (z + λ − z0)/h0, linear shrinkage and moisture of
// the shrinkage test, the fitted first stage with its coefficient λs and the
// shrinkage limit, and the volumetric shrinkage of the ring specimen.
#include <gtest/gtest.h>

#include "peda/forms/collapse/CollapseTestSupport.h"
#include "peda/forms/collapse/ShrinkageCalc.h"
#include "peda/forms/collapse/SwellCalc.h"

using physcalc::Cell;
using collapsecalc::CellAction;

using collapsetest::actionName;
using collapsetest::describe;
using collapsetest::none;

// The refusals follow a pattern. Reversed volumes give Refuse with a message, a zero divisor gives
// Clear with a message, and an empty input gives Clear without one. The ratio under load differs:
// a missing height or a swollen reading of 0 gives Stop, silently.
TEST(SwellCalcTest, RowResultsAndTheirRefusals) {
  // Units are mixed in the inputs. Force in N over area in cm² is multiplied by 10 for kPa: 12 /
  // 30 x 10 = 4. Dial readings count in 0.01 mm, so (412 + 18 - 150) / 20 is already a percentage,
  // 14. The initial reading of the linear shrinkage is in mm instead: 1.5 stands for 150.
  struct Case {
    const char* what;
    collapsecalc::Coefficient got;
    CellAction action;
    // Compared only for Write; the 0 in the other rows is not checked.
    double value;
    // Compared for every action, so an empty string here demands that no message is given.
    QString message;
  } cases[] = {
      {"free swell (13-10)/10", swellcalc::freeSwell(10.0, 13.0), CellAction::Write, 30.0, {}},
      {"free swell equal volumes", swellcalc::freeSwell(10.0, 10.0), CellAction::Write, 0.0, {}},
      {"free swell reversed", swellcalc::freeSwell(13.0, 10.0), CellAction::Refuse, 0, swellcalc::msg::kVolumesReversed},
      {"free swell empty volume", swellcalc::freeSwell(10.0, none), CellAction::Clear, 0, {}},
      {"free swell zero volume", swellcalc::freeSwell(0.0, 5.0), CellAction::Clear, 0, swellcalc::msg::kZeroVolume},
      {"pressure 12 N on 30 cm2", swellcalc::swellingPressure(12.0, 30.0), CellAction::Write, 4.0, {}},
      {"pressure 45 N on 50 cm2", swellcalc::swellingPressure(45.0, 50.0), CellAction::Write, 9.0, {}},
      {"pressure without area", swellcalc::swellingPressure(45.0, none), CellAction::Clear, 0, {}},
      {"pressure on zero area", swellcalc::swellingPressure(45.0, 0.0), CellAction::Clear, 0, swellcalc::msg::kZeroArea},
      {"ratio (412+18-150)/20", swellcalc::ratioUnderLoad(20.0, 150, 412, 18), CellAction::Write, 14.0, {}},
      {"ratio below the initial reading", swellcalc::ratioUnderLoad(20.0, 150, 100, 0), CellAction::Write, -2.5, {}},
      {"ratio without swollen reading", swellcalc::ratioUnderLoad(20.0, 150, 0, 18), CellAction::Stop, 0, {}},
      {"ratio without height", swellcalc::ratioUnderLoad(none, 150, 412, 18), CellAction::Stop, 0, {}},
      {"ratio zero height", swellcalc::ratioUnderLoad(0.0, 150, 412, 18), CellAction::Clear, 0, swellcalc::msg::kZeroHeight},
      {"linear shrinkage (250-150)/20", shrinkcalc::linearShrinkage(250.0, 1.5), CellAction::Write, 5.0, {}},
      {"linear shrinkage without initial reading", shrinkcalc::linearShrinkage(250.0, none), CellAction::Clear, 0, {}},
      {"moisture 120/100", shrinkcalc::moisture(120.0, 100.0), CellAction::Write, 20.0, {}},
      {"moisture without mass", shrinkcalc::moisture(none, 100.0), CellAction::Clear, 0, {}},
      {"moisture zero dry mass", shrinkcalc::moisture(120.0, 0.0), CellAction::Clear, 0, shrinkcalc::msg::kZeroDryMass},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(actionName(c.got.action), actionName(c.action)) << c.what;
    if (c.action == CellAction::Write) EXPECT_DOUBLE_EQ(c.got.value, c.value) << c.what;
    EXPECT_EQ(c.got.message, c.message) << c.what;
  }
  // The oven-dried ring specimen 1.8 cm high and 5.6 cm across: 100 - 5.6² x 1.8 x 100 / 76.3848.
  EXPECT_DOUBLE_EQ(*shrinkcalc::volumetricShrinkage(1.8, 5.6), 26.1);
  // A missing dimension gives an empty optional. The figure before rounding in the check above is
  // 26.1005, so the result is rounded to one decimal.
  EXPECT_FALSE(shrinkcalc::volumetricShrinkage(none, 5.6).has_value());
}

TEST(SwellCalcTest, AveragesDifferencesAndTheirWarning) {
  using swellcalc::AverageAction;
  struct Case {
    const char* what;
    // Each row is an inclusion flag and a ratio. Only -1 includes a row; 0 and an empty flag both
    // leave it out.
    QVector<swellcalc::Determination> rows;
    // Keep is expected only where all rows are included and none has a ratio. As soon as one row
    // is excluded, the same lack of usable ratios gives Clear.
    AverageAction action;
    // Average and spread of the included ratios, blanks skipped: 30.2 and 31.3 average 30.75,
    // rounded to 30.8, and differ by 1.1.
    double average, difference;
  } cases[] = {
      {"two included", {{-1, 30.0}, {-1, 36.0}}, AverageAction::Set, 33.0, 6.0},
      {"high pair", {{-1, 62.0}, {-1, 68.0}}, AverageAction::Set, 65.0, 6.0},
      {"one included, one not", {{-1, 30.0}, {0, 40.0}}, AverageAction::Set, 30.0, 0.0},
      {"none included", {{0, 30.0}, {0, 36.0}}, AverageAction::Clear, 0, 0},
      {"an empty flag is not included", {{std::nullopt, 30.0}}, AverageAction::Clear, 0, 0},
      {"included without ratios keeps", {{-1, none}, {-1, none}}, AverageAction::Keep, 0, 0},
      {"included without ratios, one excluded", {{-1, none}, {0, 20.0}}, AverageAction::Clear, 0, 0},
      {"three with a blank", {{-1, 30.2}, {-1, none}, {-1, 31.3}}, AverageAction::Set, 30.8, 1.1},
  };
  for (const Case& c : cases) {
    const swellcalc::Average a = swellcalc::specimenAverage(c.rows);
    EXPECT_EQ(int(a.action), int(c.action)) << c.what;
    if (c.action == AverageAction::Set) {
      EXPECT_DOUBLE_EQ(a.average, c.average) << c.what;
      EXPECT_DOUBLE_EQ(a.difference, c.difference) << c.what;
    }
  }
  // The permitted difference depends on the average. Below 60 a difference of 5.0 still passes and
  // 5.1 does not; from exactly 60 upwards 6.0 passes and 8.1 does not.
  struct Warn {
    double average, difference;
    bool out;
  } warns[] = {{33.0, 6.0, true}, {33.0, 5.0, false}, {65.0, 6.0, false}, {65.0, 8.1, true}, {60.0, 6.0, false}, {59.9, 5.1, true}};
  for (const Warn& w : warns) EXPECT_EQ(swellcalc::differenceOutOfTolerance(w.average, w.difference), w.out) << w.average << " " << w.difference;
}

TEST(SwellCalcTest, DeformationMarkedPairsAndChartDivisions) {
  // Pairs of pressure and deformation in mm. The lookup answers in 0.01 mm and interpolates
  // linearly: 150 lies midway between 0.08 and 0.12, so 10. Beyond the last pressure, as at 250,
  // it gives 0 and does not extrapolate.
  const collapsecalc::Calibration cal = {{0.0f, 0.0}, {100.0f, 0.08}, {200.0f, 0.12}};
  struct D {
    double p;
    float d;
  } ds[] = {{100, 8.0f}, {150, 10.0f}, {250, 0.0f}, {0, 0.0f}, {200, 12.0f}};
  for (const D& d : ds) EXPECT_NEAR(swellcalc::apparatusDeformation(cal, d.p), d.d, 1e-5) << d.p;
  EXPECT_FLOAT_EQ(swellcalc::apparatusDeformation({}, 100), 0.0f);

  // A ratio of 0 empties its own slot, pressure included, and the later pairs do not move up.
  EXPECT_EQ(describe(swellcalc::markedPairs({{50, 0.0}, {100, 2.5}, {200, 1.2}})),
            QStringLiteral("PZ_YL1=null PZ_YLPZL1=null PZ_YL2=100 PZ_YLPZL2=2.5 PZ_YL3=200 PZ_YLPZL3=1.2"));
  EXPECT_EQ(describe(swellcalc::markedPairs({{50, 4.0}})),
            QStringLiteral("PZ_YL1=50 PZ_YLPZL1=4 PZ_YL2=null PZ_YLPZL2=null PZ_YL3=null PZ_YLPZL3=null"));

  // In each row the axis end is count times step. 1200 fits neither ten divisions of 50 (500) nor
  // of 100 (1000), so the step becomes 150 and the axis ends at 1500. Small or zero values still
  // get four divisions.
  struct Div {
    double largest;
    int count, unit;
    int n, step;
    float max;
  } divs[] = {{400, 10, 50, 10, 50, 500}, {200, 10, 50, 5, 50, 250}, {0, 10, 50, 4, 50, 200},
              {14, 8, 10, 4, 10, 40},     {0, 8, 10, 4, 10, 40},     {1200, 10, 50, 10, 150, 1500}};
  for (const Div& d : divs) {
    const swellcalc::Division v = swellcalc::divide(d.largest, d.count, d.unit);
    EXPECT_EQ(v.count, d.n) << d.largest;
    EXPECT_EQ(v.step, d.step) << d.largest;
    EXPECT_FLOAT_EQ(v.axisMax, d.max) << d.largest;
  }
}

TEST(ShrinkageCalcTest, ChartExtents) {
  // The x extents agree with w taken down to a multiple of 5, plus 10, and at least 40: 44.9 gives
  // 50, 45 gives 55, 0 gives 40. The unit is a twentieth of x, for example 55 / 20 = 2.75.
  struct Case {
    double w, s;
    float x, xStep, unit, y;
    int labelStep;
  } cases[] = {{33, 8.2, 40, 5, 2, 10, 1}, {44.9, 0, 50, 5, 2.5, 10, 1}, {45, 9.6, 55, 10, 2.75, 12, 2}, {0, 0, 40, 5, 2, 10, 1}};
  for (const Case& c : cases) {
    const shrinkcalc::Extents e = shrinkcalc::chartExtents(c.w, c.s);
    EXPECT_FLOAT_EQ(e.x, c.x) << c.w;
    EXPECT_FLOAT_EQ(e.xStep, c.xStep) << c.w;
    EXPECT_FLOAT_EQ(e.unit, c.unit) << c.w;
    EXPECT_FLOAT_EQ(e.y, c.y) << c.s;
    EXPECT_EQ(e.labelStep, c.labelStep) << c.s;
  }
}

TEST(ShrinkageCalcTest, FittedFirstStageGivesCoefficientAndLimit) {
  // Linear shrinkage against moisture: 0.3 % per % of moisture down to 20 %, then flattening.
  const double w[] = {35, 30, 25, 20, 15, 10}, s[] = {0.5, 2.0, 3.5, 5.0, 5.5, 5.6};
  QVector<shrinkcalc::Reading> readings;
  for (int i = 0; i < 6; ++i) readings.append({w[i], s[i], -1, -1});
  readings.append({0.0, 0.0, -1, -1});  // no chart point, but a fit point below no threshold
  const shrinkcalc::Points pts = shrinkcalc::collectPoints(readings, 20.0);
  EXPECT_EQ(pts.chart.size(), 6);
  // The readings at 35, 30, 25 and 20 %; the threshold itself counts as part of the first stage.
  EXPECT_EQ(pts.fit.size(), 4);
  ASSERT_TRUE(pts.largest.has_value());
  // Chart y is twice the linear shrinkage: 2 x 5.6.
  EXPECT_NEAR(pts.largest->y(), 11.2, 1e-5);
  const auto lines = shrinkcalc::fitLines(pts, 20.0);
  ASSERT_TRUE(lines.has_value());
  EXPECT_NEAR(lines->coefficient, 0.3, 1e-5);
  // The intercept is the moisture at zero shrinkage: 35 + 0.5 / 0.3.
  EXPECT_NEAR(lines->intercept, 36.6667, 1e-3);
  // The limit is where the fitted line reaches the largest shrinkage: 36.6667 - 5.6 / 0.3 = 18.
  EXPECT_NEAR(lines->limit, 18.0, 1e-3);
  EXPECT_NEAR(lines->fitted.end.x(), 16.3333, 1e-3);
  // The line is drawn 1 chart unit past the largest point, 11.2 + 1, which is a shrinkage of 6.1
  // and so a moisture of 36.6667 - 6.1 / 0.3 = 16.3333.
  EXPECT_NEAR(lines->fitted.end.y(), 12.2, 1e-4);
  EXPECT_NEAR(lines->limitLine.end.x(), 20.0, 1e-3);
  ASSERT_TRUE(lines->limitGuide.has_value());
  EXPECT_NEAR(lines->limitGuide->start.x(), 18.0, 1e-3);
  // The fitted line at the 20 % threshold: (36.6667 - 20) x 0.3 = 5, doubled for the chart.
  EXPECT_NEAR(lines->thresholdGuide.start.y(), 10.0, 1e-3);

  // The same lines restored from the stored results.
  const auto restored = shrinkcalc::restoreLines(lines->intercept, lines->limit, 0.3, 5.6, 20.0);
  // restoreLines takes the real shrinkage 5.6, not the doubled 11.2, and must still reach the same
  // end points.
  ASSERT_TRUE(restored.has_value());
  EXPECT_NEAR(restored->fitted.end.x(), 16.3333, 1e-3);
  EXPECT_NEAR(restored->thresholdGuide.start.y(), 10.0, 1e-3);
  // An intercept of 0 yields no lines.
  EXPECT_FALSE(shrinkcalc::restoreLines(0.0, 18.0, 0.3, 5.6, 20.0).has_value());

  // Degenerate fits: one point, or all at one moisture; fewer than three readings give no points.
  shrinkcalc::Points one = pts;
  one.fit = {pts.fit[0]};
  EXPECT_FALSE(shrinkcalc::fitLines(one, 20.0).has_value());
  shrinkcalc::Points vertical = pts;
  vertical.fit = {QPointF(30, 1), QPointF(30, 5)};
  EXPECT_FALSE(shrinkcalc::fitLines(vertical, 20.0).has_value());
  // Both readings lie above the threshold, so it is their number alone that empties the result.
  EXPECT_TRUE(shrinkcalc::collectPoints(readings.mid(0, 2), 20.0).fit.isEmpty());
  // A fit whose upper end would lie left of the y axis ends on it.
  shrinkcalc::Points steep = pts;
  // These points give y = 8 - 2x. Reaching 11.2 + 1 would need x = -2.1, so the line is cut at x =
  // 0, where y is 8.
  steep.fit = {QPointF(2, 4), QPointF(4, 0)};
  steep.largest = QPointF(0, 11.2);
  const auto s2 = shrinkcalc::fitLines(steep, 0.0);
  ASSERT_TRUE(s2.has_value());
  EXPECT_DOUBLE_EQ(s2->fitted.end.x(), 0.0);
  EXPECT_NEAR(s2->fitted.end.y(), 8.0, 1e-5);

  // Stored points: y halved to the real linear shrinkage and doubled again when read.
  const collapsecalc::PointTexts t = shrinkcalc::formatControlPoints({{35, 1.0}, {10, 11.2}});
  // Moisture is written with one decimal and shrinkage with two, so a chart y comes back in steps
  // of 0.02.
  EXPECT_EQ(t.x, QStringLiteral("35.0,10.0"));
  EXPECT_EQ(t.y, QStringLiteral("0.50,5.60"));
  const QVector<QPointF> back = shrinkcalc::parseControlPoints(t.x, t.y);
  // Must be fatal, since back[1] is read next.
  ASSERT_EQ(back.size(), 2);
  EXPECT_DOUBLE_EQ(back[1].y(), 11.2);
}
