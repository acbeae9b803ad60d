#include <gtest/gtest.h>

#include <cmath>

#include "peda/forms/consolidation/ConsolidationTestSupport.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "peda/formview/SplineCalc.h"

using namespace timecurve;

namespace {

NumberTimes scheduleTimes() {
  NumberTimes t;
  for (int i = 0; i < gjtest::kReadingSchedule.size(); ++i) t.insert(QString::number(i + 1), gjtest::kReadingSchedule[i]);
  return t;
}

// Readings of a step that consolidates exactly by the theory: the deformation
// after the immediate part `d0`, `total` more by primary consolidation,
// drainage path h (cm), cv (cm2/s), then 0.02 mm per decade of secondary
// compression from Tv = 1 on.
QVector<Reading> theoreticalReadings(double d0, double total, double h, double cv) {
  QVector<Reading> out;
  const double tEnd = h * h / cv / 60.0;
  for (int i = 0; i < gjtest::kReadingSchedule.size(); ++i) {
    const double t = minutesOf(gjtest::kReadingSchedule[i]);
    const double secondary = t > tEnd ? 0.02 * std::log10(t / tEnd) : 0.0;
    out.append({i + 1, t, d0 + total * gjtest::TerzaghiDegree(cv * t * 60.0 / (h * h)) + secondary});
  }
  return out;
}

void computeCurve(const QVector<ChartPoint>& points, SplineCalc* curve) {
  CFPointArray cp;
  for (const ChartPoint& p : points) cp.append(CFPoint(float(p.at.x()), float(p.at.y())));
  ASSERT_TRUE(curve->SetControlPoints(int(cp.size()), cp));
  ASSERT_TRUE(curve->Compute());
}

TEST(TimeCurveTimes, TextsGiveMinutesHoursTimesSixty) {
  struct Case {
    const char* text;
    double minutes;
  } cases[] = {{"0.25", 0.25}, {"1440", 1440}, {"24h(1440)", 1440}, {"24h", 1440}, {"23H(1380)", 1380},
               {"2h", 120},    {" 9 ", 9},     {"abc", 0},          {"", 0},       {"6.25min", 6.25}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(minutesOf(QString::fromUtf8(c.text)), c.minutes) << c.text;
}

// Lines every k minutes^1/2 for the first k = 1, 2, 3 … that reaches the last
// reading (to the nearest line) with at most ten intervals, and one line more.
TEST(TimeCurveAxes, SquareRootAxisTakesTheFirstWholeStepWithAtMostTenIntervals) {
  struct Case {
    double last;  // minutes
    int k;
    double length;
  } cases[] = {
      {1440, 4, 40},  // r 37.947: k 1, 2, 3 give 38, 19, 13 intervals; k 4 gives n 9
      {100, 1, 11},   // r 10: n 10 with k 1
      {121, 2, 14},   // r 11: n 11 with k 1, so k 2 and n 6
      {64, 1, 9},     {0, 1, 1}, {-3, 1, 1},
      {1e8, 953, 10483},  // r 10000: a huge last time takes the first k above r / 10.5
  };
  for (const Case& c : cases) {
    const TimeAxis a = squareRootAxis(c.last);
    EXPECT_DOUBLE_EQ(a.length, c.length) << c.last;
    ASSERT_GE(a.gridX.size(), 2) << c.last;
    EXPECT_LE(a.gridX.size(), 12) << c.last;
    for (int i = 0; i < a.gridX.size(); ++i) {
      EXPECT_DOUBLE_EQ(a.gridX[i], double(i) * c.k) << c.last;
      EXPECT_EQ(a.labels[i], QString::number(i * c.k)) << c.last;
    }
    EXPECT_DOUBLE_EQ(a.gridX.last(), c.length) << c.last;
  }
}

TEST(TimeCurveAxes, LogarithmAxisAddsLateReadingsAndOneMoreTick) {
  QVector<double> times;
  for (const QString& t : gjtest::kReadingSchedule) times.append(minutesOf(t));
  const TimeAxis a = logarithmAxis(times);
  ASSERT_EQ(a.gridX.size(), 28 + 5);
  EXPECT_NEAR(a.gridX[27], 2.0, 1e-12);
  EXPECT_NEAR(std::pow(10.0, a.gridX[28]), 200, 1e-9);
  EXPECT_NEAR(std::pow(10.0, a.gridX.last()), 1540, 1e-9);
  EXPECT_NEAR(a.length, std::log10(1540.0), 1e-12);
  EXPECT_NEAR(a.length, 3.1875, 1e-4);
  EXPECT_EQ(a.labels[0], QStringLiteral("0.1"));
  EXPECT_EQ(a.labels[9], QStringLiteral("1"));
  EXPECT_EQ(a.labels[18], QStringLiteral("10"));
  EXPECT_EQ(a.labels[27], QStringLiteral("100"));
  EXPECT_TRUE(a.labels[1].isEmpty());
  EXPECT_TRUE(a.labels.last().isEmpty());
  // Readings up to 100 minutes: the fixed ticks only.
  const TimeAxis b = logarithmAxis({0.1, 1, 100});
  EXPECT_EQ(b.gridX.size(), 28);
  EXPECT_DOUBLE_EQ(b.length, 2.0);
}

// d_top and the deepest deformation from the first and the largest reading,
// a tenth of their span as the step, raised by 0.01 while more than ten
// intervals are needed.
TEST(TimeCurveAxes, DeformationAxisFromTheFirstAndTheLargestReading) {
  struct Case {
    Method method;
    double first, largest;
    double top, step;
    int n;
  } cases[] = {
      // dmax 1.867: step 0.177, n 10, an axis of 1.947 mm.
      {Method::SquareRoot, 0.120, 1.850, 0.100, 0.177, 10},
      // dmax 2.186: step 0.235, n 10.
      {Method::Logarithm, 0.120, 1.850, -0.168, 0.235, 10},
      // dmax 0.024: step 0.001 would need 14 intervals, 0.011 needs one.
      {Method::SquareRoot, 0.012, 0.022, 0.010, 0.011, 1},
  };
  for (const Case& c : cases) {
    const double h = 10.0;
    const std::optional<DeformationAxis> a = deformationAxis(c.method, c.first, c.largest, h);
    ASSERT_TRUE(a) << c.first;
    EXPECT_NEAR(a->top, c.top, 1e-9) << c.first;
    EXPECT_NEAR(a->step, c.step, 1e-7) << c.first;
    EXPECT_EQ(a->n, c.n) << c.first;
    EXPECT_NEAR(a->bottom, c.top + (c.n + 1) * c.step, 1e-6) << c.first;
    EXPECT_NEAR(a->perUnit, (c.n + 1) * a->step / h, 1e-12) << c.first;
  }
  // A step that rounds to nothing, or all readings equal: no frame.
  EXPECT_FALSE(deformationAxis(Method::SquareRoot, 0.003, 0.006, 5.0));
  EXPECT_FALSE(deformationAxis(Method::Logarithm, 1.0, 1.0, 5.0));
  EXPECT_FALSE(deformationAxis(Method::SquareRoot, 0.0, 0.0, 5.0));
  EXPECT_FALSE(deformationAxis(Method::SquareRoot, NAN, 1.0, 5.0));
}

// A step read up to 24 h: both charts plot every reading, and the readings
// of the worked case (first 0.120 mm, largest 1.850 mm, last at 1440 min)
// give the square-root chart L 40 and the deformation axis from 0.100 in
// steps of 0.177.
TEST(TimeCurveChart, BothChartsPlotEveryReadingOnTheirScales) {
  const double times[] = {0.25, 1, 4, 9, 16, 25, 36, 49, 64, 100, 400, 1440};
  const double deformations[] = {0.120, 0.40, 0.80, 1.10, 1.30, 1.45, 1.60, 1.70, 1.75, 1.80, 1.83, 1.85};
  QVector<Reading> readings;
  for (int i = 0; i < 12; ++i) readings.append({i + 1, times[i], deformations[i]});
  const std::optional<Chart> sq = buildChart(Method::SquareRoot, readings);
  ASSERT_TRUE(sq);
  EXPECT_EQ(sq->points.size(), 12);
  EXPECT_DOUBLE_EQ(sq->frame.length, 40.0);
  EXPECT_DOUBLE_EQ(sq->frame.height, 52.0);
  EXPECT_NEAR(sq->frame.top, 0.100, 1e-12);
  EXPECT_NEAR(sq->deformation.step, 0.177, 1e-12);
  EXPECT_EQ(sq->deformation.n, 10);
  EXPECT_NEAR(sq->frame.perUnit, 11 * 0.177 / 52.0, 1e-12);
  // The last reading at x = √1440, its deformation on the scale.
  EXPECT_NEAR(sq->points.last().at.x(), std::sqrt(1440.0), 1e-12);
  EXPECT_NEAR(sq->points.last().at.y(), 52.0 - (1.850 - 0.100) / (11 * 0.177 / 52.0), 1e-9);
  const std::optional<Chart> lg = buildChart(Method::Logarithm, readings);
  ASSERT_TRUE(lg);
  EXPECT_EQ(lg->points.size(), 12);
  EXPECT_NEAR(lg->frame.top, -0.168, 1e-12);
  EXPECT_NEAR(lg->deformation.step, 0.235, 1e-12);
  EXPECT_EQ(lg->deformation.n, 10);
}

TEST(TimeCurveChart, ReadingsAtZeroTimeOrWithoutDeformationAreNotPlotted) {
  const QVector<Reading> readings = {{1, 0.0, 0.2}, {2, 0.25, 0.0}, {3, 1.0, 0.30}, {4, 4.0, 0.40}, {5, 16.0, 0.55}};
  for (Method m : {Method::SquareRoot, Method::Logarithm}) {
    const std::optional<Chart> c = buildChart(m, readings);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->points.size(), 3);
    EXPECT_EQ(c->points[0].number, 3);
    EXPECT_NEAR(c->frame.height, chartHeight(m, c->frame.length), 1e-12);
    for (int i = 0; i < 3; ++i) {
      // Every point maps back to its reading.
      const Reading& r = readings[i + 2];
      EXPECT_NEAR(c->frame.minutes(c->points[i].at.x()), r.minutes, 1e-9);
      EXPECT_NEAR(c->frame.deformation(c->points[i].at.y()), r.deformation, 1e-9);
    }
    // Deformations grow downwards.
    EXPECT_GT(c->points[0].at.y(), c->points[2].at.y());
  }
  EXPECT_FALSE(buildChart(Method::SquareRoot, {{1, 1.0, 0.3}}));
  EXPECT_FALSE(buildChart(Method::Logarithm, {{1, 1.0, 0.3}, {2, 4.0, 0.3}}));
}

TEST(TimeCurveFit, SquareRootPointsUpToTheLimitLessTheExcluded) {
  const NumberTimes times = scheduleTimes();
  QVector<ChartPoint> pts;
  for (int i = 0; i < gjtest::kReadingSchedule.size(); ++i) pts.append({i + 1, QPointF(std::sqrt(minutesOf(gjtest::kReadingSchedule[i])), 10.0 - i)});
  struct Case {
    const char* limit;
    const char* excluded;
    FitStatus status;
    int count;
  } cases[] = {
      {"5", "", FitStatus::Ok, 5},          // up to and including 4 min (x = 2 below 2.001)
      {"5", "3,4", FitStatus::Ok, 3},       //
      {"5", "3，4", FitStatus::Ok, 3},      // a full-width comma reads as ","
      {"5", "3, 4, 99", FitStatus::Ok, 3},  // an unknown number removes nothing
      {"5", "1,2,3,4", FitStatus::TooFewLeft, 1},
      {"1", "", FitStatus::TooFewSelected, 1},
      {"", "", FitStatus::TooFewSelected, 0},   // no limit chosen: time 0
      {"77", "", FitStatus::TooFewSelected, 0},  // no such number
      {"20", "", FitStatus::Ok, 20},            // 23h(1380): hours count sixty minutes
  };
  for (const Case& c : cases) {
    QVector<QPointF> sel;
    EXPECT_EQ(selectSquareRootPoints(pts, QString::fromUtf8(c.limit), QString::fromUtf8(c.excluded), times, &sel), c.status)
        << c.limit << " / " << c.excluded;
    EXPECT_EQ(sel.size(), c.count) << c.limit << " / " << c.excluded;
  }
  // A limit given in hours: "2h" stands for 120 minutes.
  NumberTimes hours = times;
  hours.insert(QStringLiteral("18"), QStringLiteral("2h"));
  QVector<QPointF> sel;
  EXPECT_EQ(selectSquareRootPoints(pts, QStringLiteral("18"), QString(), hours, &sel), FitStatus::Ok);
  EXPECT_EQ(sel.size(), 17);  // up to 100 minutes; 200 minutes is beyond
}

TEST(TimeCurveFit, LogarithmRangeInEitherOrder) {
  const NumberTimes times = scheduleTimes();
  QVector<ChartPoint> pts;
  for (int i = 0; i < gjtest::kReadingSchedule.size(); ++i) pts.append({i + 1, QPointF(std::log10(minutesOf(gjtest::kReadingSchedule[i])), 10.0 - i)});
  struct Case {
    const char* from;
    const char* to;
    const char* excluded;
    FitStatus status;
    int count;
  } cases[] = {
      {"3", "5", "", FitStatus::Ok, 3},
      {"5", "3", "", FitStatus::Ok, 3},
      {"3", "8", "5", FitStatus::Ok, 5},
      {"", "4", "", FitStatus::Ok, 4},  // one end missing: from the first point
      {"", "", "", FitStatus::TooFewSelected, 0},
      {"3", "4", "3", FitStatus::TooFewLeft, 1},
      {"19", "21", "", FitStatus::Ok, 3},  // 400 min, 23h(1380), 24h(1440)
  };
  for (const Case& c : cases) {
    QVector<QPointF> sel;
    EXPECT_EQ(selectLogarithmPoints(pts, QString::fromUtf8(c.from), QString::fromUtf8(c.to), QString::fromUtf8(c.excluded), times,
                                    &sel),
              c.status)
        << c.from << "~" << c.to;
    EXPECT_EQ(sel.size(), c.count) << c.from << "~" << c.to;
  }
}

TEST(TimeCurveFit, ExcludedNumbersThatAreNoPointNumbers) {
  const QStringList numbers = {"1", "2", "3"};
  EXPECT_TRUE(unknownNumbers(QStringLiteral("1, 3"), numbers).isEmpty());
  const QStringList unknown = unknownNumbers(QStringLiteral("12，2,15,"), numbers);
  EXPECT_EQ(unknown, QStringList({"12", "15"}));
  EXPECT_EQ(unknownNumbersMessage(unknown), QStringLiteral("时间序列号中没有12,15!"));
}

TEST(TimeCurveFit, LinesAndTheirBoundedWalks) {
  Segment line;
  // y = 10 - 2x; x_last 7.3: 7.3, 6.3, 5.3 are at or below 0, 4.3 is the end.
  EXPECT_EQ(fitSquareRootLine({{0, 10}, {1, 8}, {2, 6}}, 7.3, &line), FitStatus::Ok);
  EXPECT_NEAR(line.start.x(), 0.0, 1e-9);
  EXPECT_NEAR(line.start.y(), 10.0, 1e-5);
  EXPECT_NEAR(line.end.x(), 4.3, 1e-9);
  EXPECT_NEAR(line.end.y(), 1.4, 1e-5);
  // A line that rises and is below 0 everywhere right of 0: no place, no endless walk.
  EXPECT_EQ(fitSquareRootLine({{0, -10}, {1, -9}}, 6.0, &line), FitStatus::NoPlace);
  EXPECT_EQ(fitSquareRootLine({{1, 2}, {1, 3}}, 6.0, &line), FitStatus::Degenerate);
  EXPECT_EQ(fitSquareRootLine({{1, 2}, {2, 2}}, 6.0, &line), FitStatus::Degenerate);

  // Logarithmic chart: L = 3, points from (-1, 4) falling to (3, 0.5).
  const QVector<ChartPoint> pts = {{1, {-1.0, 4.0}}, {2, {0.0, 3.6}}, {3, {1.0, 2.0}}, {4, {2.0, 0.8}}, {5, {3.0, 0.5}}};
  // Middle line through (0, 3.6) and (1, 2.0): y = 3.6 - 1.6x; start where it is below 4 + 3/25 first: x = -0.3.
  EXPECT_EQ(fitMiddleLine({{0.0, 3.6}, {1.0, 2.0}}, pts, 3.0, &line), FitStatus::Ok);
  EXPECT_NEAR(line.start.x(), -0.3, 1e-9);
  // End: the first x from 3 down by 0.1 where the line is above 0.5: x = 1.9 (0.56).
  EXPECT_NEAR(line.end.x(), 1.9, 1e-9);
  EXPECT_NEAR(line.end.y(), 3.6 - 1.6 * 1.9, 1e-5);
  // Tail tangent through (2, 0.8) and (3, 0.5), starting at the ordinate of point 4.
  EXPECT_EQ(fitTailLine({{2.0, 0.8}, {3.0, 0.5}}, pts, QStringLiteral("4"), &line), FitStatus::Ok);
  EXPECT_NEAR(line.start.x(), 2.0, 1e-5);
  EXPECT_NEAR(line.start.y(), 0.8, 1e-9);
  EXPECT_EQ(fitTailLine({{2.0, 0.8}, {3.0, 0.5}}, pts, QStringLiteral("9"), &line), FitStatus::TailStartMissing);
  // A rising middle line never gets below its start limit within the chart.
  EXPECT_EQ(fitMiddleLine({{0.0, 6.0}, {1.0, 7.0}}, pts, 3.0, &line), FitStatus::NoPlace);
}

TEST(TimeCurveZero, FourTimesAndTheirRefusals) {
  struct Case {
    const char* text;
    const char* refusal;
  } cases[] = {
      {"4,9,16,25", ""},
      {"4，9，16，25", ""},
      {"4,9,16", "数据点数目不等于4!"},
      {"", "数据点数目不等于4!"},
      {"4,9,16,120", "时间120过大"},
      {"0.8,4,9,16", "时间0.80的四分之一小于0.25,无法计算理论零点。"},
      {"4,9,16,30", "时间30.00超过最后一个读数的时间25.00,无法计算理论零点。"},
  };
  for (const Case& c : cases) {
    const ZeroTimes z = parseZeroTimes(QString::fromUtf8(c.text), 0.25, 25.0);
    EXPECT_EQ(z.refusal, QString::fromUtf8(c.refusal)) << c.text;
    if (z.refusal.isEmpty()) {
      EXPECT_EQ(z.minutes, QVector<double>({4, 9, 16, 25}));
    }
  }
}

TEST(TimeCurveZero, ParabolicStartGivesTheCorrectedZero) {
  // d = 0.35 + 0.12 sqrt(t): the early part of consolidation. 2 d(t/4) - d(t) is 0.35 for every t.
  QVector<Reading> readings;
  const double times[] = {0.1, 0.25, 0.5, 1, 1.5, 2.25, 3, 4, 5, 6.25, 9, 12.25, 16};
  int n = 0;
  for (double t : times) readings.append({++n, t, 0.35 + 0.12 * std::sqrt(t)});
  const std::optional<Chart> chart = buildChart(Method::Logarithm, readings);
  ASSERT_TRUE(chart);
  SplineCalc curve;
  computeCurve(chart->points, &curve);
  const std::optional<double> y = zeroOrdinate(curve, {1, 2.25, 4, 9});
  ASSERT_TRUE(y);
  EXPECT_NEAR(chart->frame.deformation(*y), 0.35, 0.002);
  // A time the curve does not reach.
  EXPECT_FALSE(zeroOrdinate(curve, {1, 2.25, 4, 64}));
  const Segment z = zeroLine(2.5);
  EXPECT_EQ(z.start, QPointF(-1.0, 2.5));
  EXPECT_EQ(z.end, QPointF(0.7, 2.5));
}

TEST(TimeCurveCoefficients, FormulasWorkedByHand) {
  // Cv = T h^2 / t with h = (h1 + h2)/4 (mm -> cm), t in seconds.
  struct Case {
    bool t90;
    double minutes, h1, h2;
    double cv;
  } cases[] = {
      {true, 9, 20, 19, 0.848 * 0.950625 / 540},  // 0.0014928
      {false, 10, 20, 19, 0.197 * 0.950625 / 600},  // 0.0003121
      {true, 16, 19.2, 18.8, 0.76532 / 960},        // h = 0.95 cm: 0.00079721
      {false, 4, 19.2, 18.8, 0.1777925 / 240},      // 0.00074080
      {true, 1440, 20, 20, 0.848 / 86400},          // h = 1 cm, a day
  };
  for (const Case& c : cases) {
    const std::optional<double> v = c.t90 ? cvByT90(c.minutes, c.h1, c.h2) : cvByT50(c.minutes, c.h1, c.h2);
    ASSERT_TRUE(v) << c.minutes;
    EXPECT_NEAR(*v, c.cv, c.cv * 1e-9) << c.minutes;
  }
  EXPECT_NEAR(*cvByT90(9, 20, 19), 0.0014928, 5e-8);
  EXPECT_NEAR(*cvByT50(10, 20, 19), 0.0003121, 5e-8);
  EXPECT_DOUBLE_EQ(drainagePathCm(20, 19), 0.975);
  EXPECT_FALSE(cvByT90(0, 20, 19));
  EXPECT_FALSE(cvByT50(-1, 20, 19));
  EXPECT_FALSE(cvByT90(9, 0, 0));
  EXPECT_FALSE(cvByT90(NAN, 20, 19));
}

// The stored coefficients of a step follow its stored inputs. With H0 20 and
// deformations 0.500 to 1.500 mm the step's mean height is 19.00 mm, h 0.95
// cm: t90 9.00 min gives 0.848 x 0.9025 / 540 = 0.00142 and t50 10.00 min
// 0.197 x 0.9025 / 600 = 0.000296 (summary 0.00030).
TEST(TimeCurveCoefficients, StoredCoefficientsFollowTheirStoredInputs) {
  using O = std::optional<double>;
  struct Case {
    const char* name;
    double h0;
    O smallest, largest, t90, t50, cv90, cv50, summary90, summary50;
    O want90, want50, wantSummary90, wantSummary50;  // empty: left as stored
  } cases[] = {
      {"as computed with H0 20", 20, 0.5, 1.5, 9.0, 10.0, 0.00142, 0.000296, 0.00142, 0.0003, {}, {}, {}, {}},
      // h 0.90 cm: 0.848 x 0.81 / 540 = 0.001272, 0.197 x 0.81 / 600 = 0.00026595.
      {"H0 changed alone to 19", 19, 0.5, 1.5, 9.0, 10.0, 0.00142, 0.000296, 0.00142, 0.0003, 0.00127, 0.000266,
       0.00127, 0.00027},
      // Another consolidometer's correction, 0.300 mm less at the step's
      // pressure: heights 19.80 and 18.80, h 0.965 cm: 0.848 x 0.931225 / 540
      // = 0.0014624, 0.197 x 0.931225 / 600 = 0.00030575.
      {"deformations of another consolidometer", 20, 0.2, 1.2, 9.0, 10.0, 0.00142, 0.000296, 0.00142, 0.0003, 0.00146,
       0.000306, 0.00146, 0.00031},
      {"a step without t90 keeps it empty", 19, 0.5, 1.5, {}, 10.0, {}, 0.000296, {}, {}, {}, 0.000266, {}, {}},
      // Only the summary's copy no longer follows.
      {"the summary's copy alone", 20, 0.5, 1.5, 9.0, 10.0, 0.00142, 0.000296, 0.00150, 0.0003, {}, {}, 0.00142, {}},
      // A coefficient the step save stored without a time has nothing to follow.
      {"a coefficient without its time", 19, 0.5, 1.5, {}, {}, 0.00142, 0.000296, 0.00142, 0.0003, {}, {}, {}, {}},
      // t90 1.004 min stored as 1.00: its 0.01270 (1.00 would give 0.01276)
      // follows the time as stored to its hundredth.
      {"a coefficient of a time rounded when stored", 20, 0.5, 1.5, 1.0, {}, 0.0127, {}, {}, {}, {}, {}, {}, {}},
      {"a step without deformations", 19, {}, {}, 9.0, 10.0, 0.00142, 0.000296, 0.00142, 0.0003, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoredCoefficients in;
    in.h0 = c.h0;
    in.smallest = c.smallest;
    in.largest = c.largest;
    in.t90 = c.t90;
    in.t50 = c.t50;
    in.cv90 = c.cv90;
    in.cv50 = c.cv50;
    in.summary90 = c.summary90;
    in.summary50 = c.summary50;
    const CoefficientChanges out = coefficientsFollowingInputs(in);
    const auto same = [](const O& got, const O& want) {
      return got.has_value() == want.has_value() && (!got || std::fabs(*got - *want) < 1e-12);
    };
    EXPECT_TRUE(same(out.cv90, c.want90)) << out.cv90.value_or(-1);
    EXPECT_TRUE(same(out.cv50, c.want50)) << out.cv50.value_or(-1);
    EXPECT_TRUE(same(out.summary90, c.wantSummary90)) << out.summary90.value_or(-1);
    EXPECT_TRUE(same(out.summary50, c.wantSummary50)) << out.summary50.value_or(-1);
    EXPECT_EQ(out.any(), c.want90 || c.want50 || c.wantSummary90 || c.wantSummary50);
  }
}

TEST(TimeCurveCoefficients, SlantLineIsBuiltFromTheOrdinateAtZero) {
  struct Case {
    Segment line;
    double y0, x0, xEnd, yEnd;
  } cases[] = {
      {{{0, 10}, {4, 2}}, 10, 5, 4.6, 2},
      // Start dragged off x = 0 along the same line: the 1.15 line does not move.
      {{{1, 8}, {4, 2}}, 10, 5, 4.6, 2},
      {{{0.5, 9}, {3, 4}}, 10, 5, 1.15 * 5 * 6 / 10, 4},
  };
  for (const Case& c : cases) {
    const std::optional<T90Line> t = t90Line(c.line);
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->y0, c.y0, 1e-9);
    EXPECT_NEAR(t->x0, c.x0, 1e-9);
    EXPECT_NEAR(t->slantStart.x(), 0.0, 1e-12);
    EXPECT_NEAR(t->slantStart.y(), c.y0, 1e-9);
    EXPECT_NEAR(t->slantEnd.x(), c.xEnd, 1e-9);
    EXPECT_NEAR(t->slantEnd.y(), c.yEnd, 1e-9);
  }
  EXPECT_FALSE(t90Line({{0, 2}, {4, 2}}));   // horizontal
  EXPECT_FALSE(t90Line({{1, 2}, {1, 5}}));   // vertical
  EXPECT_FALSE(t90Line({{-1, -1}, {1, 1}}));  // through the origin
}

// A step that consolidates by the theory: both constructions give back its cv.
TEST(TimeCurveCoefficients, BothConstructionsRecoverTheoreticalCv) {
  const double h1 = 19.2, h2 = 18.8;  // drainage path 0.95 cm
  const double cvTrue = 8e-4;
  const QVector<Reading> readings = theoreticalReadings(0.30, 1.0, drainagePathCm(h1, h2), cvTrue);
  const NumberTimes times = scheduleTimes();

  // Square root of time: the line over the points up to 4 min (number 5).
  const std::optional<Chart> sq = buildChart(Method::SquareRoot, readings);
  ASSERT_TRUE(sq);
  QVector<QPointF> sel;
  ASSERT_EQ(selectSquareRootPoints(sq->points, QStringLiteral("5"), QString(), times, &sel), FitStatus::Ok);
  Segment line;
  ASSERT_EQ(fitSquareRootLine(sel, sq->points.last().at.x(), &line), FitStatus::Ok);
  // The corrected zero: the line at t = 0 stands for the deformation 0.30.
  EXPECT_NEAR(sq->frame.deformation(line.start.y()), 0.30, 0.005);
  SplineCalc sqCurve;
  computeCurve(sq->points, &sqCurve);
  const std::optional<T90Line> slant = t90Line(line);
  ASSERT_TRUE(slant);
  const std::optional<T90Result> t90 = t90OnCurve(sqCurve, *slant);
  ASSERT_TRUE(t90);
  const double t90True = 0.848 * 0.9025 / cvTrue / 60.0;  // 15.94 min
  EXPECT_NEAR(t90->t90, t90True, 0.03 * t90True);
  EXPECT_NEAR(*cvByT90(t90->t90, h1, h2), cvTrue, 0.03 * cvTrue);
  EXPECT_EQ(t90ConstructionPoints(line, slant, t90->at).size(), 6);

  // Logarithm of time: zero from 1, 2.25, 3 and 4 minutes and their quarters, the
  // middle line over 4 ~ 12.25 min, the tail tangent over 400 min ~ 24 h.
  const std::optional<Chart> lg = buildChart(Method::Logarithm, readings);
  ASSERT_TRUE(lg);
  SplineCalc lgCurve;
  computeCurve(lg->points, &lgCurve);
  const ZeroTimes zt = parseZeroTimes(QStringLiteral("1,2.25,3,4"), 0.1, 1440);
  ASSERT_TRUE(zt.refusal.isEmpty()) << zt.refusal.toStdString();
  const std::optional<double> zero = zeroOrdinate(lgCurve, zt.minutes);
  ASSERT_TRUE(zero);
  EXPECT_NEAR(lg->frame.deformation(*zero), 0.30, 0.01);
  Segment middle, tail;
  ASSERT_EQ(selectLogarithmPoints(lg->points, QStringLiteral("5"), QStringLiteral("8"), QString(), times, &sel), FitStatus::Ok);
  ASSERT_EQ(fitMiddleLine(sel, lg->points, lg->frame.length, &middle), FitStatus::Ok);
  ASSERT_EQ(selectLogarithmPoints(lg->points, QStringLiteral("19"), QStringLiteral("21"), QString(), times, &sel), FitStatus::Ok);
  ASSERT_EQ(fitTailLine(sel, lg->points, QStringLiteral("19"), &tail), FitStatus::Ok);
  const std::optional<T50Result> t50 = t50OnCurve(lgCurve, middle, tail, *zero);
  ASSERT_TRUE(t50);
  // d100 lies close to the end of primary consolidation (1.30 mm).
  EXPECT_NEAR(lg->frame.deformation(t50->d100), 1.30, 0.03);
  const double t50True = 0.197 * 0.9025 / cvTrue / 60.0;  // 3.70 min
  EXPECT_NEAR(t50->t50, t50True, 0.08 * t50True);
  EXPECT_NEAR(*cvByT50(t50->t50, h1, h2), cvTrue, 0.08 * cvTrue);
  // Without a crossing at d50 there is no t50, and the reason says so.
  QString why;
  EXPECT_FALSE(t50OnCurve(lgCurve, middle, tail, 1000.0, &why));
  EXPECT_TRUE(why.startsWith(QStringLiteral("时间对数法:曲线达不到d50"))) << why.toStdString();
  // Parallel lines (flat readings give them) have no d100.
  EXPECT_FALSE(t50OnCurve(lgCurve, middle, middle, *zero, &why));
  EXPECT_EQ(why, msg::kNoD100);
  EXPECT_TRUE(t50OnCurve(lgCurve, middle, tail, *zero, &why));
  EXPECT_TRUE(why.isEmpty());
}

TEST(TimeCurveStore, PressureCodesAndColumns) {
  struct Case {
    int method;
    double p;
    const char* column;
  } cases[] = {{90, 12.5, "GJ_T90CV0125"}, {90, 25, "GJ_T90CV025"}, {90, 50, "GJ_T90CV050"}, {90, 100, "GJ_T90CV1"},
               {50, 100, "GJ_T50CV1"},     {90, 800, "GJ_T90CV8"},   {50, 1200, "GJ_T50CV12"}, {90, 3200, "GJ_T90CV32"},
               {90, 150, ""},              {90, 2400, ""},           {90, 12.6, ""},           {50, 100.0001, ""}};
  for (const Case& c : cases) EXPECT_EQ(cvColumnFor(c.method, c.p), QString::fromLatin1(c.column)) << c.p;
}

TEST(TimeCurveStore, ConstructionListsAndSettingsTexts) {
  const Segment line{{0, 10}, {4, 2}};
  const std::optional<T90Line> slant = t90Line(line);
  EXPECT_EQ(t90ConstructionPoints(line, std::nullopt, std::nullopt).size(), 2);
  const QVector<QPointF> four = t90ConstructionPoints(line, slant, std::nullopt);
  ASSERT_EQ(four.size(), 4);
  EXPECT_NEAR(four[2].x(), 4.6, 1e-9);
  EXPECT_NEAR(four[2].y(), 2.0, 1e-9);
  EXPECT_EQ(four[3], QPointF(0, 10));
  const QVector<QPointF> six = t90ConstructionPoints(line, slant, QPointF(3.5, 1.25));
  ASSERT_EQ(six.size(), 6);
  EXPECT_EQ(six[4], QPointF(3.5, 1.25));
  EXPECT_EQ(six[5], QPointF(3.5, 0));

  T50Settings s;
  s.middleFrom = "3";
  s.middleTo = "8";
  s.tailFrom = "12";
  s.tailTo = "16";
  s.middleExcluded = "5";
  EXPECT_EQ(t50RangeText(s), QStringLiteral("3,8,12,16"));
  EXPECT_EQ(t50ExcludedText(s), QStringLiteral("5-"));

  struct Case {
    const char* range;
    const char* excluded;
    const char* from;
    const char* midEx;
    const char* tailEx;
  } cases[] = {{"3,8,12,16", "5-", "3", "5", ""},
               {"3,8,12,16", "5,6-17", "3", "5,6", "17"},
               {"3,8,12", "17", "", "", "17"},  // three parts: no range; no "-": all the tail's
               {"", "-", "", "", ""}};
  for (const Case& c : cases) {
    T50Settings r;
    readT50Settings(QString::fromUtf8(c.range), QString::fromUtf8(c.excluded), &r);
    EXPECT_EQ(r.middleFrom, QString::fromUtf8(c.from)) << c.range;
    EXPECT_EQ(r.middleExcluded, QString::fromUtf8(c.midEx)) << c.excluded;
    EXPECT_EQ(r.tailExcluded, QString::fromUtf8(c.tailEx)) << c.excluded;
  }
}

}  // namespace

// A reading taken after 1e23 minutes gives no chart; the axis of any time
// ends, its steps inside an int.
TEST(TimeCurveCalc, ChartsEndOnAnyTime) {
  const TimeAxis a = squareRootAxis(1e23);
  EXPECT_TRUE(std::isfinite(a.length));
  EXPECT_GT(a.length, 0.0);
  EXPECT_LE(a.gridX.size(), 12);
  EXPECT_FALSE(buildChart(Method::SquareRoot, {{1, 0.1, 0.2}, {2, 1.0, 0.4}, {3, 1e23, 0.9}}));
  EXPECT_FALSE(buildChart(Method::Logarithm, {{1, 0.1, 0.2}, {2, 1.0, 0.4}, {3, 1e23, 0.9}}));
  EXPECT_TRUE(buildChart(Method::SquareRoot, {{1, 0.1, 0.2}, {2, 1.0, 0.4}, {3, 1440, 0.9}}));
}
