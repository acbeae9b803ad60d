#include <gtest/gtest.h>

#include <QString>

#include "peda/forms/triaxial/TriaxialChart.h"
#include "peda/forms/triaxial/TriaxialChartDxf.h"
#include "peda/forms/triaxial/TriaxialStoredCurves.h"
#include "platform/draw/Dxf.h"

#include <QImage>

using namespace triaxchart;
using triaxcalc::Method;

TEST(TriaxialChart, StepAndCountRules) {
  EXPECT_EQ(stepOf(320, 10, 50), 50);
  EXPECT_EQ(stepOf(850, 10, 50), 100);
  EXPECT_EQ(stepOf(0, 10, 50), 50);
  EXPECT_EQ(fitCount(850, 100, 10), 11);  // 850 is not above 1000 x 0.85: no step down
  EXPECT_EQ(fitCount(300, 100, 10), 4);   // down to 3, then the spare interval
  EXPECT_EQ(fitCount(5000, 100, 10), 51);
  EXPECT_EQ(fitCount(10, 0, 10), 11);     // no step: no endless loop
  // Half the height per GBK byte: a Chinese character or σ counts two.
  EXPECT_DOUBLE_EQ(textWidth(QStringLiteral("σ(kPa)"), 1.0), 3.5);
  EXPECT_DOUBLE_EQ(textWidth(QStringLiteral("主应力差(kPa)"), 2.0), 13.0);
}

TEST(TriaxialChart, StrainCharts) {
  struct Case {
    const char* name;
    Method method;
    int type;
    double maxStrain, maxValue;
    double width;
    int intervals;
    double yScale;
    const char* labels;  // y labels joined by "|"
    const char* yTitle;
  };
  const Case cases[] = {
      {"CU deviator: 15 % and 320 kPa", Method::CU, 4, 15, 320, 16, 8, 400 / (32.0 / 3), "0||100||200||300||400",
       "主应力差(kPa)"},
      {"strain exactly 8 %", Method::CU, 4, 8, 320, 8, 8, 400 / (16.0 / 3), "0||100||200||300||400", "主应力差(kPa)"},
      {"strain 8.01 %", Method::CU, 4, 8.01, 320, 12, 8, 400 / 8.0, "0||100||200||300||400", "主应力差(kPa)"},
      // t = 0: step 0.5; 10 x 0.5 >= 4.2 / 0.85, one less on a ratio chart; even ticks j x 0.5 + 1.
      {"CU ratio 4.2", Method::CU, 1, 10, 4.2, 12, 9, 4.5 / 8.0, "1||2||3||4||5|", "主应力比"},
      {"CU pore pressure 90", Method::CU, 2, 10, 90, 12, 6, 120 / 8.0, "0||40||80||120", "孔隙水压力(kPa)"},
      {"CD volumetric strain 0.6", Method::CD, 2, 10, 0.6, 12, 2, 2 / 8.0, "||2", "体应变(%)"},
      {"CD deviator: no origin label", Method::CD, 3, 10, 320, 12, 8, 400 / 8.0, "||100||200||300||400", "主应力差(kPa)"},
      {"UU labels every tick", Method::UU, 1, 10, 320, 12, 8, 400 / 8.0, "0|50|100|150|200|250|300|350|400", "主应力差(kPa)"},
  };
  for (const Case& c : cases) {
    const Chart ch = strainChart(c.method, c.type, c.maxStrain, c.maxValue);
    ASSERT_TRUE(ch.drawn) << c.name;
    EXPECT_DOUBLE_EQ(ch.width, c.width) << c.name;
    EXPECT_NEAR(ch.height, 2 * c.width / 3, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(ch.textHeight, c.width / 20) << c.name;
    EXPECT_EQ(int(ch.yTicks.size()) - 1, c.intervals) << c.name;
    EXPECT_NEAR(ch.yScale, c.yScale, 1e-9) << c.name;
    EXPECT_EQ(ch.yLabels.join(QLatin1Char('|')), QString::fromUtf8(c.labels)) << c.name;
    EXPECT_EQ(ch.yTitle, QString::fromUtf8(c.yTitle)) << c.name;
    EXPECT_EQ(ch.xTicks.size(), 5u) << c.name;
  }
  EXPECT_FALSE(strainChart(Method::UU, 3, 10, 100).drawn);
  // A ratio is drawn from 1 up.
  EXPECT_DOUBLE_EQ(strainChartY(Method::CD, 1, 2.5, 0.5), 3.0);
  EXPECT_DOUBLE_EQ(strainChartY(Method::CD, 3, 2.5, 0.5), 5.0);
}

TEST(TriaxialChart, EnvelopeAndStressPathCharts) {
  // CU, A 850 and B 300: steps 100 and 50, s 100; 11 and 4 intervals; every x tick labelled.
  Chart c = envelopeChart(Method::CU, 850, 300);
  EXPECT_DOUBLE_EQ(c.width, 1100);
  EXPECT_DOUBLE_EQ(c.height, 400);
  EXPECT_DOUBLE_EQ(c.textHeight, 44);
  EXPECT_EQ(c.xLabels.join(QLatin1Char('|')), QStringLiteral("0|100|200|300|400|500|600|700|800|900|1000|1100"));
  EXPECT_EQ(c.yLabels.join(QLatin1Char('|')), QStringLiteral("||200||400"));
  EXPECT_EQ(c.title, QStringLiteral("固结不排水剪强度包线"));
  // Beyond 1000 of ticks only every second x tick is labelled.
  c = envelopeChart(Method::CU, 1500, 300);
  EXPECT_DOUBLE_EQ(c.width, 1800);
  EXPECT_EQ(c.xLabels[1], QString());
  EXPECT_EQ(c.xLabels[2], QStringLiteral("400"));
  // CD: its own rounding; the vertical step is raised to the horizontal one.
  c = envelopeChart(Method::CD, 850, 300);
  EXPECT_DOUBLE_EQ(c.width, 1100);
  EXPECT_DOUBLE_EQ(c.height, 400);
  EXPECT_DOUBLE_EQ(c.yTicks[1], 100);
  EXPECT_DOUBLE_EQ(c.textHeight, 55);
  // UU: divisor 8, counts from 8.
  c = envelopeChart(Method::UU, 850, 300);
  EXPECT_DOUBLE_EQ(c.width, 1200);  // step 200: from 8 down to 5 (850 is not above 5 x 200 x 0.85), one spare
  c = stressPathChart(320, 150);
  EXPECT_DOUBLE_EQ(c.width, 400);   // step 50, 7 intervals + 1
  EXPECT_DOUBLE_EQ(c.height, 200);  // step 50, 3 + 1
  EXPECT_EQ(c.xLabels.join(QLatin1Char('|')), QStringLiteral("0||100||200||300||400"));
  EXPECT_EQ(c.title, QStringLiteral("应力路径曲线"));
}

TEST(TriaxialChart, MarkersAndLegend) {
  EXPECT_EQ(markerOf(0), QStringLiteral("■"));
  EXPECT_EQ(markerOf(7), QStringLiteral("△"));
  EXPECT_EQ(markerOf(8), QStringLiteral("■"));  // markers repeat, no curve is left unmarked
  EXPECT_EQ(legendLine(1, 200), QStringLiteral("◆ ─  200kPa"));
  EXPECT_EQ(legendLine(9, 50.5), QStringLiteral("◆ ─  50.5kPa"));
  const Place m = markerPlace(3, 4, 35);
  EXPECT_DOUBLE_EQ(m.height, 1);
  EXPECT_DOUBLE_EQ(m.x, 2.5);
  const Place l = legendPlace(1, 20);
  EXPECT_DOUBLE_EQ(l.height, 1);
  EXPECT_DOUBLE_EQ(l.x, 32);
  EXPECT_DOUBLE_EQ(l.y, 17.5);
}

// Every curve's markers show, the hollow symbols (○ ◇ □ △ of the fourth,
// fifth, seventh and eighth curve) too: rendered, the four markers of a curve
// leave at least 40 pixels of the marker colour. As glyphs the hollow ones
// thinned to nothing at marker height.
TEST(TriaxialChart, EveryCurvesMarkersShow) {
  const Chart c = strainChart(Method::CU, 4, 6, 560);
  for (int k = 0; k < 8; ++k) {
    CDXF_3D dxf;
    DrawFrame(&dxf, c);
    std::vector<triaxcurves::Curve> curves(size_t(k) + 1);
    for (double x : {1.0, 2.0, 4.0, 6.0}) curves[size_t(k)].push_back({x, c.height * x / 8.0});
    DrawStrainMarks(&dxf, c, curves, {});
    const QImage img = dxf.RenderToImage(800, 600);
    int marked = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb p = img.pixel(x, y);
        if (qGreen(p) > 150 && qRed(p) < 120 && qBlue(p) < 120) ++marked;
      }
    EXPECT_GE(marked, 40) << "curve " << k << " (" << markerOf(k).toStdString() << ")";
  }
}

// Charts end on any value: a step never wraps round an int, a count is
// worked out (the one counting up finds), and a chart of a stress or strain
// beyond a million is not drawn at all.
TEST(TriaxialChart, EndOnAnyValue) {
  EXPECT_GT(stepOf(1e18, 8, 50), 0);
  EXPECT_GT(stepOf(1e300, 10, 100), 0);
  EXPECT_EQ(stepOf(std::nan(""), 10, 50), 50);
  EXPECT_LE(fitCount(1e300, 1, 10), kMostIntervals + 1);
  for (double v = 0.0; v < 3000.0; v += 0.9) {
    int walked = 3;
    while (100.0 * walked < v) ++walked;
    ASSERT_EQ(fitCount(v, 100.0, 3), walked + 1) << v;
  }
  for (double wild : {1e18, -1e18, 1e300, 2e6}) {
    EXPECT_FALSE(strainChart(Method::UU, 1, 5.0, wild).drawn) << wild;
    EXPECT_FALSE(strainChart(Method::CU, 4, 5.0, wild).drawn) << wild;
    EXPECT_FALSE(strainChart(Method::CD, 1, wild, 3.0).drawn) << wild;
    EXPECT_FALSE(envelopeChart(Method::CD, wild, 100.0).drawn) << wild;
    EXPECT_FALSE(envelopeChart(Method::CU, 500.0, wild).drawn) << wild;
    EXPECT_FALSE(stressPathChart(wild, 100.0).drawn) << wild;
  }
  const Chart widest = strainChart(Method::CU, 4, 999999.0, 999999.0);
  EXPECT_TRUE(widest.drawn);
  EXPECT_LT(widest.yTicks.size(), 100u);
}
