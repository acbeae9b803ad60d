#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "peda/forms/consolidation/CompressionCalc.h"
#include "peda/formview/SplineCalc.h"
#include "platform/text/Numbers.h"

namespace {

using gjcompress::StepPoint;

TEST(CompressionCalc, PlottedStepsAndTheDefaultFitPressure) {
  // The quick method's repeated last pressure: the later reading wins.
  auto s = gjcompress::plotSteps({{100, 0.8}, {200, 0.75}, {200, 0.74}});
  ASSERT_EQ(s.size(), 2u);
  EXPECT_DOUBLE_EQ(s.back().e, 0.74);
  EXPECT_EQ(gjcompress::plotSteps({{200, 0.75}, {200, 0.74}}).size(), 2u) << "two points stay";

  EXPECT_EQ(text::formatFixedTrimmed(800.0, 2), QStringLiteral("800"));
  EXPECT_EQ(text::formatFixedTrimmed(12.5, 2), QStringLiteral("12.5"));
  EXPECT_EQ(text::formatFixedTrimmed(0.0, 2), QStringLiteral("0"));
  EXPECT_EQ(gjcompress::defaultFitPressureText({{50, 1}, {100, 1}, {200, 1}}), QString()) << "three steps";
  EXPECT_EQ(gjcompress::defaultFitPressureText({{50, 1}, {100, 1}, {200, 1}, {400, 1}, {800, 1}}), QStringLiteral("200"));
  // Rebound steps after the loading branch are no candidates.
  const std::vector<StepPoint> unloaded{{50, 0.9},           {100, 0.85},         {200, 0.8},          {400, 0.75},
                                        {800, 0.7},          {1600, 0.65},        {400, 0.67, true},   {100, 0.69, true}};
  EXPECT_EQ(gjcompress::defaultFitPressureText(unloaded), QStringLiteral("400"));
  EXPECT_EQ(gjcompress::defaultFitPressureText({{50, 1}, {100, 1}, {200, 1}, {100, 1, true}}), QString()) << "three loading steps";
  const auto g = gjcompress::chartGeometry(unloaded, 0.95, true);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->loading.size(), 7) << "the initial state and the six loading steps";
  EXPECT_FLOAT_EQ(g->loading.back().x, g->plot[6].x);
  CFPointArray fit;
  gjcompress::refreshFitPoints(g->loading, &fit);
  ASSERT_EQ(fit.size(), 3);
  EXPECT_FLOAT_EQ(fit[0].y, g->plot[4].y) << "400 kPa loading, not its rebound";
  EXPECT_FLOAT_EQ(fit[2].x, static_cast<float>(gjcompress::logX(1600)));
}

TEST(CompressionCalc, AxesAtTheirStepChanges) {
  struct Case {
    double pmax;
    int step, n;
    double extent;
  };
  const Case ep[] = {{0, 1, 0, 1}, {400, 1, 4, 5}, {1000, 1, 10, 11}, {1040, 1, 10, 11}, {1050, 2, 5, 12}, {1100, 2, 6, 14},
                     {1600, 2, 8, 18}, {3200, 4, 8, 36}};
  for (const Case& c : ep) {
    const auto a = gjcompress::epAxis(c.pmax);
    EXPECT_EQ(a.step, c.step) << c.pmax;
    EXPECT_EQ(a.n, c.n) << c.pmax;
    EXPECT_DOUBLE_EQ(a.extent, c.extent) << c.pmax;
  }
  // Huge or broken pressures end in a few steps with at most ten intervals.
  for (double p : {1e8, 1e300, std::nan(""), -5.0}) {
    const auto a = gjcompress::epAxis(p);
    EXPECT_LE(a.n, 10) << p;
    EXPECT_TRUE(std::isfinite(a.extent)) << p;
  }
  EXPECT_FALSE(gjcompress::yAxis({{50, std::nan("")}}, 0.8, 5.0)) << "no axis from a broken void ratio";
  const auto low = gjcompress::logAxis({{50, 1}, {400, 1}});
  EXPECT_EQ(low.gridPressures.size(), 19u);
  EXPECT_DOUBLE_EQ(low.extent, 2.0);
  const auto high = gjcompress::logAxis({{400, 1}, {1600, 1}, {3200, 1}});
  ASSERT_EQ(high.gridPressures.size(), 22u);
  EXPECT_DOUBLE_EQ(high.gridPressures[19], 1600);
  EXPECT_DOUBLE_EQ(high.gridPressures[21], 4200);
  EXPECT_NEAR(high.extent, std::log10(4200.0) - 1.0, 1e-12);

  struct YCase {
    const char* name;
    std::vector<StepPoint> steps;
    double e0;
    double top, bottom, step;
    int m;
  };
  const YCase ys[] = {
      {"0.80 to 0.60, e0 0.85", {{50, 0.80}, {400, 0.60}}, 0.85, 0.88, 0.57, 0.03, 10},
      {"0.80 to 0.75: step grows to 0.02", {{50, 0.80}, {400, 0.75}}, 0.80, 0.83, 0.72, 0.02, 6},
  };
  for (const YCase& c : ys) {
    const auto y = gjcompress::yAxis(c.steps, c.e0, 5.0);
    ASSERT_TRUE(y) << c.name;
    EXPECT_NEAR(y->eTop, c.top, 1e-9) << c.name;
    EXPECT_NEAR(y->eBottom, c.bottom, 1e-9) << c.name;
    EXPECT_NEAR(y->step, c.step, 1e-9) << c.name;
    EXPECT_EQ(y->m, c.m) << c.name;
    EXPECT_NEAR(y->yScale, (c.m + 1) * c.step / (5.0 * 1.3), 1e-9) << c.name;
  }
  EXPECT_FALSE(gjcompress::yAxis({}, 0.8, 5.0));

  // Transforms both ways; the initial state sits at x = 0 in front.
  gjcompress::YAxis y;
  y.eBottom = 0.57;
  y.yScale = 0.05;
  EXPECT_NEAR(gjcompress::drawingY(0.72, y), 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(gjcompress::voidRatioAtY(3.0, 0.05, 0.57), 0.72);
  EXPECT_DOUBLE_EQ(gjcompress::pressureAtLogX(gjcompress::logX(200)), 200);
  const auto pts = gjcompress::plotPoints({{100, 0.72}, {1000, 0.67}}, 0.82, y, true);
  ASSERT_EQ(pts.size(), 3);
  EXPECT_FLOAT_EQ(pts[0].x, 0.0f);
  EXPECT_NEAR(pts[0].y, 5.0, 1e-5);
  EXPECT_FLOAT_EQ(pts[1].x, 1.0f);
  EXPECT_FLOAT_EQ(pts[2].x, 2.0f);
  EXPECT_FLOAT_EQ(gjcompress::plotPoints({{250, 0.72}}, 0.82, y, false)[1].x, 2.5f);
}

TEST(CompressionCalc, FitPointsWithFullWidthCommas) {
  CFPointArray plot;
  plot << CFPoint(0, 5);
  for (double p : {50.0, 100.0, 200.0, 400.0, 800.0, 1600.0})
    plot << CFPoint(static_cast<float>(gjcompress::logX(p)), static_cast<float>(4 - gjcompress::logX(p)));
  EXPECT_EQ(gjcompress::splitPressures(QStringLiteral("400，800, ,1600")), (QStringList{"400", "800", "1600"}));

  CFPointArray fit;
  EXPECT_EQ(gjcompress::chooseFitPoints(plot, 400, QStringLiteral("800"), &fit), gjcompress::FitChoice::Ok);
  EXPECT_EQ(fit.size(), 2);
  EXPECT_EQ(gjcompress::chooseFitPoints(plot, 400, QStringLiteral("400，800"), &fit), gjcompress::FitChoice::TooFewLeft);
  EXPECT_EQ(gjcompress::chooseFitPoints(plot, 1600, QString(), &fit), gjcompress::FitChoice::TooFewChosen);
  // A fit pressure of 10 kPa takes in the initial state drawn at 10 kPa.
  EXPECT_EQ(gjcompress::chooseFitPoints(plot, 10, QString(), &fit), gjcompress::FitChoice::Ok);
  EXPECT_EQ(fit.size(), 7);
  EXPECT_EQ(gjcompress::fitChoiceMessage(gjcompress::FitChoice::TooFewChosen), QStringLiteral("请至少选取两组有效数据!"));
  EXPECT_EQ(gjcompress::fitChoiceMessage(gjcompress::FitChoice::TooFewLeft), QStringLiteral("至少得有两组有效数据参与拟合!"));

  EXPECT_TRUE(gjcompress::isPlotPressure(plot, 800));
  EXPECT_TRUE(gjcompress::isPlotPressure(plot, 10));
  EXPECT_FALSE(gjcompress::isPlotPressure(plot, 0)) << "an empty text";
  EXPECT_FALSE(gjcompress::isPlotPressure(plot, 300));
  EXPECT_EQ(gjcompress::excludedNotPlotted(plot, QStringLiteral("150，400,250")), QStringLiteral("压力序列中没有压力150kPa,250kPa!"));
  EXPECT_EQ(gjcompress::excludedNotPlotted(plot, QStringLiteral("400")), QString());
}

TEST(CompressionCalc, CompressionLineFitAndItsWalks) {
  // Points on y = 4 - 2x (drawing units): the line is found exactly.
  CFPointArray fit{CFPoint(1.0f, 2.0f), CFPoint(1.5f, 1.0f), CFPoint(1.8f, 0.4f)};
  auto f = gjcompress::fitCompressionLine(fit, 3.5, 1.8, 5.0);
  ASSERT_EQ(f.status, gjcompress::FitStatus::Ok);
  EXPECT_NEAR(f.k, -2.0, 1e-5);
  EXPECT_NEAR(f.b, 4.0, 1e-5);
  // Start: 10 kPa gives y 4 (not below 3.5), 13 kPa gives 3.77, 16 kPa 3.59, 19 kPa 3.44.
  EXPECT_NEAR(f.start.x, std::log10(19.0) - 1.0, 1e-6);
  EXPECT_LT(f.start.y, 3.5f);
  EXPECT_FLOAT_EQ(f.end.x, 1.8f);

  // A rising line never drops below the first point: bounded, no line.
  const CFPointArray rising{CFPoint(1.0f, 2.0f), CFPoint(2.0f, 3.0f)};
  EXPECT_EQ(gjcompress::fitCompressionLine(rising, 0.5, 2.0, 5.0).status, gjcompress::FitStatus::NoStart);
  // Points in a vertical or a horizontal row: degenerate.
  EXPECT_EQ(gjcompress::fitCompressionLine({CFPoint(1, 1), CFPoint(1, 2)}, 3, 1, 5).status, gjcompress::FitStatus::Degenerate);
  EXPECT_EQ(gjcompress::fitCompressionLine({CFPoint(1, 1), CFPoint(2, 1)}, 3, 2, 5).status, gjcompress::FitStatus::Degenerate);
  EXPECT_EQ(gjcompress::fitCompressionLine({CFPoint(1, 1)}, 3, 1, 5).status, gjcompress::FitStatus::Degenerate);
  // The end beyond the chart walks back: last point at x 3 where y = -2.
  f = gjcompress::fitCompressionLine(fit, 3.5, 3.0, 5.0);
  EXPECT_EQ(f.status, gjcompress::FitStatus::Ok);
  EXPECT_GT(f.end.y, 0.0f);
}

TEST(CompressionCalc, IndexesAndTheCasagrandeStep) {
  // Cc from the line's slope in drawing units times the y scale.
  EXPECT_NEAR(*gjcompress::compressionIndex(CFPoint(1, 3), CFPoint(2, 1), 0.15), 0.30, 1e-9);
  EXPECT_FALSE(gjcompress::compressionIndex(CFPoint(1, 3), CFPoint(1, 1), 0.15));
  // pc: the bisector y = 2 (horizontal from x 0) meets the line y = 4 - 2x at x 1: 100 kPa.
  EXPECT_NEAR(*gjcompress::preconsolidationPressure(CFPoint(0, 2), CFPoint(1, 2), CFPoint(0, 4), CFPoint(2, 0)), 100.0, 1e-6);
  EXPECT_FALSE(gjcompress::preconsolidationPressure(CFPoint(0, 2), CFPoint(1, 0), CFPoint(0, 4), CFPoint(1, 2)))
      << "parallel lines give no pc";

  // Search windows.
  CFPointArray controls{CFPoint(0, 5), CFPoint(0.5f, 4.5f), CFPoint(1, 4), CFPoint(1.6f, 3), CFPoint(1.3f, 3.2f)};
  auto w = gjcompress::curvatureWindow(controls, 2);
  EXPECT_NEAR(w.first, std::log10(2.0), 1e-6);
  EXPECT_NEAR(w.second, 1.6 - std::log10(2.0), 1e-6);
  w = gjcompress::curvatureWindow(controls, 0);
  EXPECT_NEAR(w.first, std::log10(3.0), 1e-6);
  EXPECT_NEAR(w.second, 1.3 - std::log10(3.0), 1e-6);

  // On a straight falling curve y = 4 - x the construction is exact: the
  // tangent follows the curve, the bisector halves the angle to the horizontal.
  SplineCalc line;
  CFPointArray pts;
  for (int i = 0; i <= 6; ++i) pts << CFPoint(0.5f * i, 4.0f - 0.5f * i);
  ASSERT_TRUE(line.SetControlPoints(pts.size(), pts));
  ASSERT_TRUE(line.Compute());
  const auto c = gjcompress::casagrandeConstruction(line, CFPoint(1.0f, 9.0f), 4.0);
  EXPECT_NEAR(c.start.y, 3.0, 1e-3) << "the start is put onto the curve";
  EXPECT_NEAR(c.horizontal.x, 2.0, 1e-6);
  EXPECT_NEAR(c.horizontal.y, c.start.y, 1e-6);
  EXPECT_NEAR(c.tangent.x - c.start.x, std::cos(M_PI / 4), 1e-3);
  EXPECT_NEAR(c.tangent.y - c.start.y, -std::sin(M_PI / 4), 1e-3);
  EXPECT_NEAR(std::atan2(c.bisector.y - c.start.y, c.bisector.x - c.start.x), -M_PI / 8, 1e-3);
  // The normal of a falling curve: perpendicular to the tangent.
  EXPECT_NEAR((c.end.x - c.start.x) * 1.0 + (c.end.y - c.start.y) * -1.0, 0.0, 1e-3);
  // Outside the curve: start.y 0 and a vertical normal.
  const auto out = gjcompress::casagrandeConstruction(line, CFPoint(9.0f, 1.0f), 4.0);
  EXPECT_FLOAT_EQ(out.start.y, 0.0f);
  EXPECT_NEAR(out.end.x, 9.0, 1e-6);
}

TEST(CompressionCalc, SwellingIndexFromTheReboundBranch) {
  // Loading to 800 kPa then unloading to 200 kPa: the lower branch is the rebound.
  CFPointArray pts{CFPoint(0.0f, 4.0f), CFPoint(1.0f, 3.6f), CFPoint(1.6f, 2.6f), CFPoint(1.9f, 1.8f),
                   CFPoint(1.6f, 1.95f), CFPoint(1.3f, 2.1f)};
  SplineCalc curve;
  ASSERT_TRUE(curve.SetControlPoints(pts.size(), pts));
  ASSERT_TRUE(curve.Compute());
  const auto cs = gjcompress::swellingIndex(curve, {1.3, 1.6}, 0.05, 0.5);
  ASSERT_TRUE(cs);
  // About 0.15 drawing units per 0.3 log units, times 0.05: 0.025.
  EXPECT_NEAR(*cs, 0.025, 0.005);
  EXPECT_FALSE(gjcompress::swellingIndex(curve, {1.3}, 0.05, 0.5)) << "one rebound step";
}

// The e~p curve of a test loaded to 400 kPa (void ratios worked by hand,
// straight between the steps), as the store reads it.
std::optional<double> table(double p) {
  static const std::map<double, double> e = {{0, 0.800}, {50, 0.780}, {100, 0.760}, {200, 0.730}, {300, 0.710},
                                             {400, 0.695}, {500, 0.685}, {600, 0.677}};
  if (p < 0 || p > 600) return std::nullopt;
  auto hi = e.lower_bound(p);
  if (hi->first == p) return hi->second;
  auto lo = std::prev(hi);
  return std::round((lo->second + (hi->second - lo->second) * (p - lo->first) / (hi->first - lo->first)) * 1000) / 1000;
}

std::map<QString, std::optional<double>> results(const gjcompress::ResultInput& in,
                                                 const gjcompress::VoidRatioLookup& e = table) {
  std::map<QString, std::optional<double>> m;
  for (const auto& [k, v] : gjcompress::compressionResults(in, e)) m[k] = v;
  return m;
}

void expectValue(const std::map<QString, std::optional<double>>& r, const char* column, std::optional<double> expected) {
  const auto it = r.find(QLatin1String(column));
  ASSERT_NE(it, r.end()) << column;
  ASSERT_EQ(it->second.has_value(), expected.has_value()) << column;
  if (expected) {
    EXPECT_NEAR(*it->second, *expected, 1e-9) << column;
  }
}

TEST(CompressionCalc, IntervalResultsToTheLoadedRange) {
  gjcompress::ResultInput in;
  in.e0 = 0.8;
  in.pmax = 400;
  const auto r = results(in);
  EXPECT_EQ(r.size(), 1u + 13 * 5 + 6 * 2 + 13 * 2);
  struct Case {
    const char* column;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"GJ_EP0", 0.8},          {"GJ_AV0_05", 0.4},      {"GJ_ES0_05", 4.5},       {"GJ_AV05_1", 0.4},
      {"GJ_AV1_2", 0.3},        {"GJ_ES1_2", 6.0},       {"GJ_AV1_2P0", 0.3},      {"GJ_ES1_2P0", 6.0},
      {"GJ_AV2_3", 0.2},        {"GJ_ES2_3", 9.0},       {"GJ_AV3_4", 0.15},       {"GJ_ES3_4", 12.0},
      {"GJ_E4P0", 0.695},       {"GJ_AV4_5", {}},        {"GJ_E5P0", {}},          {"GJ_AV6_8", {}},
      {"GJ_AV32_64", {}},       {"GJ_AV2_4", 0.175},     {"GJ_ES2_4", 10.29},      {"GJ_AV4_6", {}},
      {"GJ_AVP0_05P0", 0.4},    {"GJ_ESP0_05P0", 4.5},   {"GJ_AVP0_2P0", 0.35},    {"GJ_ESP0_2P0", 5.14},
      {"GJ_AVP0_4P0", 0.262},   {"GJ_ESP0_4P0", 6.87},   {"GJ_AVP0_5P0", {}},
  };
  for (const Case& c : cases) expectValue(r, c.column, c.value);
}

TEST(CompressionCalc, IntervalResultsShiftedByP0AndTheModulusChoices) {
  gjcompress::ResultInput in;
  in.e0 = 0.8;
  in.p0 = 150;
  in.pmax = 600;
  auto r = results(in);
  // The shifted end of 400-500 (650 kPa) lies beyond 600: only the shifted values go.
  expectValue(r, "GJ_AV4_5", 0.1);
  expectValue(r, "GJ_AV5_6", 0.08);
  expectValue(r, "GJ_AV3_4P0", 0.09);
  expectValue(r, "GJ_E4P0", 0.681);
  expectValue(r, "GJ_AV4_5P0", {});
  expectValue(r, "GJ_E5P0", {});
  expectValue(r, "GJ_EP0", 0.745);
  // From P0: up to P0 + 450 within 600 kPa.
  expectValue(r, "GJ_AVP0_4P0", 0.16);
  expectValue(r, "GJ_AVP0_5P0", {});

  // ej at 200 kPa for every modulus; ei at the interval's start.
  in.p0 = 0;
  in.pmax = 400;
  in.choice = 1;
  in.ejPressure = 200;
  r = results(in);
  expectValue(r, "GJ_ES1_2", 5.77);
  expectValue(r, "GJ_ES2_3", 8.65);
  in.choice = 2;
  r = results(in);
  expectValue(r, "GJ_ES1_2", 5.87);
  expectValue(r, "GJ_ESP0_4P0", 6.47);
  in.choice = 3;
  r = results(in);
  expectValue(r, "GJ_AV1_2", 0.3);
  expectValue(r, "GJ_ES1_2", {});

  // Equal void ratios: av 0 and no modulus; a curve that reaches nowhere: nothing.
  in.choice = 0;
  r = results(in, [](double) { return std::optional<double>(0.7); });
  expectValue(r, "GJ_AV1_2", {});
  expectValue(r, "GJ_ES1_2", {});
  expectValue(r, "GJ_EP0", 0.7);
  r = results(in, [](double) { return std::optional<double>(); });
  for (const auto& [k, v] : r) EXPECT_FALSE(v.has_value()) << k.toStdString();
}

}  // namespace

namespace {

// A test in the manner of GB/T 50123-2019 (standard consolidation, e0 0.850,
// loaded to 800 kPa), its void ratios at the steps, and the coefficients and
// moduli worked by hand from them: av = (e1 - e2) / (p2 - p1) with p in MPa,
// Es = (1 + e0) / av. The curve through the points is the page's spline, so
// the values it gives between the steps are its own, and at the steps they
// may differ from the measured ones by its sampling.
const std::vector<StepPoint> kSteps = {{50, 0.812}, {100, 0.785}, {200, 0.748}, {300, 0.723},
                                       {400, 0.705}, {600, 0.680}, {800, 0.662}};
constexpr double kE0 = 0.850;

TEST(CompressionCalc, HandWorkedIntervalsThroughTheSplineOfTheSteps) {
  const auto g = gjcompress::chartGeometry(kSteps, kE0, false);
  ASSERT_TRUE(g);
  EXPECT_DOUBLE_EQ(g->extent, 9.0) << "800 kPa: grid every 100 kPa up to 900";
  ASSERT_EQ(g->plot.size(), 8);
  SplineCalc curve;
  ASSERT_TRUE(curve.SetControlPoints(g->plot.size(), g->plot));
  ASSERT_TRUE(curve.Compute());
  // The curve passes through the steps.
  for (const StepPoint& s : kSteps) {
    const auto e = gjcompress::voidRatioAt(curve, s.p, g->y.yScale, g->y.eBottom);
    ASSERT_TRUE(e) << s.p;
    EXPECT_NEAR(*e, s.e, 0.0021) << s.p;
  }
  EXPECT_FALSE(gjcompress::voidRatioAt(curve, 900, g->y.yScale, g->y.eBottom)) << "beyond the last step";

  gjcompress::ResultInput in;
  in.e0 = kE0;
  in.pmax = gjcompress::highestPressure(kSteps);
  std::map<QString, std::optional<double>> r;
  for (const auto& [k, v] : gjcompress::compressionResults(
           in, [&](double p) { return gjcompress::voidRatioAt(curve, p, g->y.yScale, g->y.eBottom); }))
    r[k] = v;
  struct Case {
    const char* av;
    double avHand;
    const char* es;
    double esHand;
    double avTolerance;
  };
  // Over 50 kPa a sampling error of 0.002 in e is 0.04 in av; over 200 kPa 0.01.
  const Case cases[] = {
      {"GJ_AV0_05", 0.76, "GJ_ES0_05", 1.85 / 0.76, 0.05},   {"GJ_AV05_1", 0.54, "GJ_ES05_1", 1.85 / 0.54, 0.05},
      {"GJ_AV1_2", 0.37, "GJ_ES1_2", 1.85 / 0.37, 0.025},    {"GJ_AV2_3", 0.25, "GJ_ES2_3", 1.85 / 0.25, 0.025},
      {"GJ_AV3_4", 0.18, "GJ_ES3_4", 1.85 / 0.18, 0.025},    {"GJ_AV2_4", 0.215, "GJ_ES2_4", 1.85 / 0.215, 0.015},
      {"GJ_AV4_6", 0.125, "GJ_ES4_6", 1.85 / 0.125, 0.015},  {"GJ_AV4_8", 0.1075, "GJ_ES4_8", 1.85 / 0.1075, 0.01},
      {"GJ_AVP0_4P0", 0.3625, "GJ_ESP0_4P0", 1.85 / 0.3625, 0.01},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(r[QLatin1String(c.av)]) << c.av;
    ASSERT_TRUE(r[QLatin1String(c.es)]) << c.es;
    EXPECT_NEAR(*r[QLatin1String(c.av)], c.avHand, c.avTolerance) << c.av;
    // Es follows the av of the curve exactly: (1 + e0) / av to two decimals.
    EXPECT_NEAR(*r[QLatin1String(c.es)], 1.85 / *r[QLatin1String(c.av)], 0.006) << c.es;
    EXPECT_NEAR(*r[QLatin1String(c.es)], c.esHand, c.esHand * 0.12) << c.es;
  }
  // 800-1200 kPa runs past the loaded range.
  EXPECT_FALSE(r[QStringLiteral("GJ_AV8_10")]);
  EXPECT_FALSE(r[QStringLiteral("GJ_AV8_12")]);
}

TEST(CompressionCalc, UnloadingStepsKeepTheLoadedRange) {
  // Loaded to 800 kPa, unloaded to 200 and 100: the range is 800 kPa.
  std::vector<StepPoint> steps = kSteps;
  steps.push_back({200, 0.675});
  steps.push_back({100, 0.684});
  EXPECT_DOUBLE_EQ(gjcompress::highestPressure(steps), 800.0);
  EXPECT_DOUBLE_EQ(gjcompress::highestPressure({}), 0.0);
  const auto g = gjcompress::chartGeometry(steps, kE0, false);
  ASSERT_TRUE(g);
  EXPECT_DOUBLE_EQ(g->extent, 9.0) << "the chart keeps the loaded steps";
  gjcompress::ResultInput in;
  in.e0 = kE0;
  in.pmax = gjcompress::highestPressure(steps);
  std::map<QString, std::optional<double>> r;
  for (const auto& [k, v] : gjcompress::compressionResults(in, table)) r[k] = v;
  EXPECT_TRUE(r[QStringLiteral("GJ_AV4_5")]) << "within the loaded range although the last step is 100 kPa";

  // The rebound pressures in chart units, ascending.
  const auto x = gjcompress::reboundX({200, 100});
  ASSERT_EQ(x.size(), 2u);
  EXPECT_NEAR(x[0], 0.0 + 1.0, 1e-12);
  EXPECT_NEAR(x[1], std::log10(200.0) - 1.0, 1e-12);
}

// Rebound steps after the peak: the spline swings past 800 kPa before it
// turns back through the measured point, so a lookup on the curve found
// 0.664 at 800 kPa. The results take the measured void ratios at the steps'
// pressures and read the curve between them on its loading branch, with and
// without the rebound steps alike.
TEST(CompressionCalc, ResultsAtTheStepsAreMeasuredAlsoWithReboundAfterThePeak) {
  struct Case {
    const char* name;
    std::vector<StepPoint> steps;
  };
  auto withRebound = kSteps;
  withRebound.push_back({400, 0.668, true});
  withRebound.push_back({200, 0.676, true});
  const Case cases[] = {{"rebound after the peak", withRebound}, {"loading only", kSteps}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto steps = gjcompress::plotSteps(c.steps);
    const auto g = gjcompress::chartGeometry(steps, kE0, false);
    ASSERT_TRUE(g);
    SplineCalc curve;
    ASSERT_TRUE(curve.SetControlPoints(g->plot.size(), g->plot));
    ASSERT_TRUE(curve.Compute());
    const auto e = [&](double p) {
      return gjcompress::resultVoidRatio(curve, steps, kE0, p, g->y.yScale, g->y.eBottom);
    };
    for (const StepPoint& s : kSteps) EXPECT_EQ(e(s.p), s.e) << s.p;
    EXPECT_EQ(e(0), kE0);
    // Between two steps: on the loading branch, between their void ratios.
    const auto at500 = e(500);
    ASSERT_TRUE(at500);
    EXPECT_LT(*at500, 0.705);
    EXPECT_GT(*at500, 0.680);
    EXPECT_FALSE(e(900)) << "beyond the loaded range";

    gjcompress::ResultInput in;
    in.e0 = kE0;
    in.pmax = gjcompress::highestPressure(steps);
    std::map<QString, std::optional<double>> r;
    for (const auto& [k, v] : gjcompress::compressionResults(in, e)) r[k] = v;
    EXPECT_EQ(r[QStringLiteral("GJ_E8P0")], 0.662);
    EXPECT_EQ(r[QStringLiteral("GJ_AV6_8")], 0.090);
    EXPECT_EQ(r[QStringLiteral("GJ_ES6_8")], 20.56);
    EXPECT_EQ(r[QStringLiteral("GJ_AV1_2")], 0.370);
  }
}

TEST(CompressionCalc, CurveBasisAndFitPointRefresh) {
  const QString basis = gjcompress::curveBasis(kSteps, kE0, 20.0);
  EXPECT_EQ(basis, gjcompress::curveBasis(kSteps, 0.8500001, 20.0)) << "as written";
  EXPECT_NE(basis, gjcompress::curveBasis(kSteps, 0.851, 20.0)) << "e0";
  EXPECT_NE(basis, gjcompress::curveBasis(kSteps, kE0, 19.98)) << "H0";
  auto edited = kSteps;
  edited[2].e = 0.749;
  EXPECT_NE(basis, gjcompress::curveBasis(edited, kE0, 20.0)) << "a step's void ratio";
  edited = kSteps;
  edited.pop_back();
  EXPECT_NE(basis, gjcompress::curveBasis(edited, kE0, 20.0)) << "a step fewer";

  CFPointArray plot{CFPoint(0, 5), CFPoint(0.7f, 4), CFPoint(1, 3), CFPoint(1.3f, 2), CFPoint(1.6f, 1)};
  CFPointArray fit;
  gjcompress::refreshFitPoints(plot, &fit);
  ASSERT_EQ(fit.size(), 3) << "the last three by default";
  EXPECT_FLOAT_EQ(fit[0].x, 1.0f);
  plot[3].y = 2.5f;
  gjcompress::refreshFitPoints(plot, &fit);
  EXPECT_FLOAT_EQ(fit[1].y, 2.5f) << "a chosen point follows its step";
  CFPointArray none;
  gjcompress::refreshFitPoints(plot.mid(0, 3), &none);
  EXPECT_TRUE(none.isEmpty()) << "three plot points are too few for a default";
}

TEST(CompressionCalc, LogChartResultsAndTheStoredLines) {
  // With rebound from 800 to 200 kPa.
  std::vector<StepPoint> steps = kSteps;
  steps.push_back({400, 0.668});
  steps.push_back({200, 0.676});
  const auto g = gjcompress::chartGeometry(steps, kE0, true);
  ASSERT_TRUE(g);
  EXPECT_DOUBLE_EQ(g->extent, 2.0);
  const auto rebound = gjcompress::reboundX({400, 200});
  // The last three plot points are the rebound here, so the fit names the
  // loading steps from 600 kPa.
  const auto r = gjcompress::logResults(*g, rebound, QStringLiteral("600"), QString());
  ASSERT_EQ(r.choice, gjcompress::FitChoice::Ok);
  ASSERT_EQ(r.fit, gjcompress::FitStatus::Ok);
  ASSERT_TRUE(r.cc);
  // Hand: (0.680 - 0.662) / log10(800 / 600) = 0.1441.
  EXPECT_NEAR(*r.cc, 0.1441, 0.0005);
  ASSERT_TRUE(r.cs);
  // Hand: (0.676 - 0.668) / log10(400/200) = 0.027.
  EXPECT_NEAR(*r.cs, 0.027, 0.01);
  ASSERT_TRUE(r.pc);
  EXPECT_GT(*r.pc, 50.0);
  EXPECT_LT(*r.pc, 400.0);
  ASSERT_EQ(r.lines.size(), 10);
  // Points 2-7 are the construction from the Casagrande start.
  for (int i : {2, 4, 6}) EXPECT_EQ(r.lines[i].x, r.lines[0].x);
  EXPECT_FLOAT_EQ(r.lines[3].y, r.lines[0].y) << "the horizontal";
  EXPECT_FLOAT_EQ(r.lines[8].x, r.compression->start.x);
  // The line ends at the highest step (800 kPa), not at the last, unloaded one.
  EXPECT_NEAR(r.compression->end.x, std::log10(800.0) - 1.0, 1e-6);

  // Missing partners add none of their points.
  SplineCalc curve;
  ASSERT_TRUE(curve.SetControlPoints(g->plot.size(), g->plot));
  ASSERT_TRUE(curve.Compute());
  EXPECT_EQ(gjcompress::logLinesList(r.casagrande, nullptr, 2.0, r.compression).size(), 4);
  EXPECT_EQ(gjcompress::logLinesList(std::nullopt, &curve, 2.0, r.compression).size(), 2);
  EXPECT_EQ(gjcompress::logLinesList(r.casagrande, &curve, 2.0, std::nullopt).size(), 8);
  // With the rebound at 400 kPa in the fit (it shares the x of the 400 kPa step):
  // hand-worked least squares over (log p, e) of 400, 600, 800 and 400 kPa gives 0.0745.
  const auto withRebound = gjcompress::logResults(*g, rebound, QStringLiteral("400"), QStringLiteral("200，"));
  ASSERT_TRUE(withRebound.cc);
  EXPECT_NEAR(*withRebound.cc, 0.0745, 0.0005);
  EXPECT_EQ(gjcompress::logResults(*g, rebound, QStringLiteral("600"), QStringLiteral("800")).choice,
            gjcompress::FitChoice::TooFewLeft);
  // Too few chosen points: no line, so no Cc and no pc, but the construction.
  const auto few = gjcompress::logResults(*g, rebound, QStringLiteral("1000"), QString());
  EXPECT_EQ(few.choice, gjcompress::FitChoice::TooFewChosen);
  EXPECT_FALSE(few.cc);
  EXPECT_FALSE(few.pc);
  EXPECT_EQ(few.lines.size(), 8);
}

}  // namespace
