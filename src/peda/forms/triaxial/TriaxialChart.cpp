/*
 * Works out the geometry and labels of the strain, envelope and stress-path charts as plain Chart
 * values that a drawing routine then renders. Each layout function first refuses maxima beyond the
 * bound, then picks a tick step, counts the intervals that cover the largest value, and fills
 * ticks and labels in pairs. Strain charts have a height tied to their width, so values must go
 * through strainChartY with the chart's yScale; envelope and stress-path charts use kPa directly
 * as drawing units. Nothing here holds state besides constants, so the functions can be called in
 * any order.
 */
#include "peda/forms/triaxial/TriaxialChart.h"

#include <algorithm>
#include <cmath>

#include "peda/forms/triaxial/TriaxialStoredCurves.h"
#include "platform/text/Encoding.h"
#include "platform/text/Numbers.h"

namespace triaxchart {

using triaxcalc::Method;

namespace {

QString whole(double v) { return text::formatFixed(v, 0); }

const QString kStrainTitle = QStringLiteral("轴向应变(%)");
const QString kDeviatorTitle = QStringLiteral("主应力差(kPa)");
const QString kDeviatorChart = QStringLiteral("主应力差与轴向应变关系曲线");

// No triaxial specimen reaches a stress of a million kPa nor a strain of a
// million percent: a larger value (a file's wild reading) draws no chart, so
// that no axis counts up to it.
constexpr double kLargestOnChart = 1.0e6;
bool onChart(double v) { return std::isfinite(v) && std::fabs(v) <= kLargestOnChart; }

// The first count c from `from` on with step · c not below `target`, as
// counting up one by one finds it, but worked out (at most `most`).
int countReaching(double target, double step, int from, int most) {
  // The negated comparison also catches a NaN product or target, so such input returns `from` and
  // never reaches the cast below.
  if (!(step * from < target)) return from;
  // The clamp comes before the cast, so a huge quotient cannot overflow the int. The two loops
  // then correct a quotient that rounding put one off.
  int c = static_cast<int>(std::clamp(std::ceil(target / step), double(from), double(most)));
  while (c > from && !(step * (c - 1) < target)) --c;
  while (c < most && step * c < target) ++c;
  return c;
}

}  // namespace

// The added 1 means the step is above t even when t is a multiple of the rounding: with divisor 8
// and rounding 50, a maximum of 430 gives t = 53 and step 100, and 800 gives t = 100 and step 150,
// not 100.
int stepOf(double maximum, int divisor, int rounding) {
  // Whole-number arithmetic in doubles: a maximum beyond any int gives the
  // largest step an int holds, never a wrapped one.
  if (!std::isfinite(maximum) || divisor == 0 || rounding == 0) return rounding;
  const double t = std::trunc(maximum / divisor);
  const double step = (std::trunc(t / rounding) + 1.0) * rounding;
  return static_cast<int>(std::clamp(step, -2.0e9, 2.0e9));
}

// For a maximum of 430, step 100 and start 8, the count falls to 5, because 500 · 0.85 = 425 no
// longer exceeds 430. Five intervals reach 500, and the spare one makes 6, an axis up to 600.
int fitCount(double maximum, double step, int start) {
  int c = start;
  if (!(step > 0.0) || !std::isfinite(maximum)) return std::max(c, 3) + 1;
  while (step * c * 0.85 > maximum && c > 3) --c;
  if (c < 3) c = 3;
  return countReaching(maximum, step, c, kMostIntervals) + 1;
}

// A Chinese character takes two GBK bytes and so counts as a full height, an ASCII one as half:
// "轴向应变(%)" has 11 bytes and is 5.5 heights wide.
double textWidth(const QString& t, double height) { return double(text::toGbk(t).size()) * height * 0.5; }

bool isRatioChart(Method method, int curveType) { return method != Method::UU && curveType == 1; }

double strainChartY(Method method, int curveType, double value, double yScale) {
  // A scale of practically zero is replaced by 1, so the division stays finite.
  const double scale = std::fabs(yScale) > 1e-12 ? yScale : 1.0;
  return (isRatioChart(method, curveType) ? value - 1.0 : value) / scale;
}

Chart strainChart(Method method, int curveType, double maxStrain, double maxValue) {
  Chart c;
  if (!onChart(maxStrain) || !onChart(maxValue)) return c;
  // The axis has four intervals of n % each and at least 8 % in all. A largest strain of 15 gives
  // n = 4, so the ticks stand at 0, 4, 8, 12 and 16.
  const int n = countReaching(maxStrain, 4.0, 2, kMostIntervals);
  c.width = 4.0 * n;
  for (int i = 0; i <= 4; ++i) {
    c.xTicks.push_back(double(i * n));
    c.xLabels << whole(i * n);
  }
  const double t = std::trunc(maxValue / 10.0);
  double step = 0;
  int m = 2;
  const bool cu = method == Method::CU, cd = method == Method::CD;
  if (method == Method::UU) {
    // The width and x ticks are filled by now, so a caller has to test `drawn` to recognise an
    // unsupported curve type, not look for empty ticks.
    if (curveType != 1) return c;
    step = stepOf(maxValue, 8, 50);
    m = fitCount(maxValue, step, 8);
    c.yTitle = kDeviatorTitle;
    c.title = kDeviatorChart;
  } else {
    if (curveType == 1) {
      step = t < 1 ? 0.5 : t;
      c.yTitle = QStringLiteral("主应力比");
      c.title = cu ? QStringLiteral("有效应力比与轴向应变关系曲线") : QStringLiteral("主应力比与轴向应变关系曲线");
    } else if (cu && curveType == 2) {
      step = t < 20 ? 20 : t;
      c.yTitle = QStringLiteral("孔隙水压力(kPa)");
      c.title = QStringLiteral("孔隙水压力与轴向应变关系曲线");
    } else if (cd && curveType == 2) {
      step = t < 1 ? 1 : t;
      c.yTitle = QStringLiteral("体应变(%)");
      c.title = QStringLiteral("体应变与轴向应变关系曲线");
    } else if ((cu && curveType == 4) || (cd && curveType == 3)) {
      step = (std::trunc(t / 50.0) + 1.0) * 50.0;
      c.yTitle = kDeviatorTitle;
      c.title = kDeviatorChart;
    } else {
      return c;
    }
    // Dividing by 0.85 leaves headroom above the curve: a CU deviator of 430 has step 50 and
    // target 505.9, which takes 11 intervals, up to 550.
    m = countReaching(maxValue / 0.85, step, m, kMostIntervals);
    // A ratio axis starts at 1, so one interval fewer is enough. A largest ratio of 4.2 with step
    // 0.5 needs 10 intervals for 4.94, becomes 9, and runs from 1 to 5.5.
    if (curveType == 1) --m;
  }
  c.drawn = true;
  c.textHeight = c.width / 20.0;
  c.height = (c.width + c.width) / 3.0;
  // With m · step = 600 and a height of 10.67, one drawing unit stands for 56.25 kPa.
  c.yScale = m * step / c.height;
  for (int j = 0; j <= m; ++j) {
    c.yTicks.push_back(j * c.height / m);
    QString label;
    if (method == Method::UU) label = QString::number(static_cast<long long>(j * step));
    else if (j % 2 == 0 && curveType == 1) label = whole(j * step + 1);
    else if (j % 2 == 0 && !(cd && j == 0 && curveType != 1)) label = whole(j * step);
    // An empty label is added too, which keeps labels and ticks matched by index.
    c.yLabels << label;
  }
  c.xTitle = kStrainTitle;
  return c;
}

Chart envelopeChart(Method method, double maxMajor, double maxRadius) {
  Chart c;
  if (!onChart(maxMajor) || !onChart(maxRadius)) return c;
  double sx = 0, sy = 0, threshold = 1000.0;
  int nx = 0, ny = 0;
  if (method == Method::CD) {
    sx = stepOf(maxMajor, 10, 100);
    nx = fitCount(maxMajor, sx, 10);
    c.width = nx * sx;
    sy = std::max<double>(stepOf(maxRadius, 10, 100), sx);
    ny = fitCount(maxRadius, sy, 10);
    sx = sy;  // the ticks of both axes
    threshold = 999.999;
    c.textHeight = c.width / 20.0;
    c.title = QStringLiteral("固结排水剪强度包线");
  } else {
    const int d = method == Method::CU ? 10 : 8, r = method == Method::CU ? 50 : 100, start = method == Method::CU ? 10 : 8;
    // One step serves both axes, the larger of the two.
    const double s = std::max(stepOf(maxMajor, d, r), stepOf(maxRadius, d, r));
    sx = sy = s;
    nx = fitCount(maxMajor, s, start);
    ny = fitCount(maxRadius, s, start);
    c.width = nx * s;
    c.textHeight = c.width / (method == Method::CU ? 25.0 : 20.0);
    c.title = method == Method::CU ? QStringLiteral("固结不排水剪强度包线") : QStringLiteral("不固结不排水剪强度包线");
  }
  c.height = ny * sy;
  // When the last but one tick passes the threshold, only every other x label is written, since
  // longer numbers need more room. With step 100 and 11 intervals that tick is 1000: CU still
  // labels every tick, CD does not.
  const bool everyX = sx * (nx - 1) <= threshold;
  for (int i = 0; i <= nx; ++i) {
    c.xTicks.push_back(i * sx);
    c.xLabels << (everyX || i % 2 == 0 ? whole(i * sx) : QString());
  }
  for (int j = 0; j <= ny; ++j) {
    c.yTicks.push_back(j * sy);
    c.yLabels << (j == 0 || j % 2 == 1 ? QString() : whole(j * sy));
  }
  c.drawn = true;
  c.xTitle = QStringLiteral("σ(kPa)");
  c.yTitle = QStringLiteral("τ(kPa)");
  return c;
}

Chart stressPathChart(double maxSum, double maxQ) {
  Chart c;
  if (!onChart(maxSum) || !onChart(maxQ)) return c;
  // Unlike the envelope, each axis takes its own step, so the tick spacing may differ between
  // them.
  const double sx = stepOf(maxSum, 10, 50), sy = stepOf(maxQ, 10, 50);
  const int nx = fitCount(maxSum, sx, 10), ny = fitCount(maxQ, sy, 10);
  c.width = nx * sx;
  c.height = ny * sy;
  c.textHeight = c.width / 20.0;
  for (int i = 0; i <= nx; ++i) {
    c.xTicks.push_back(i * sx);
    c.xLabels << (i % 2 == 0 ? whole(i * sx) : QString());
  }
  for (int j = 0; j <= ny; ++j) {
    c.yTicks.push_back(j * sy);
    c.yLabels << (j == 0 || j % 2 == 1 ? QString() : whole(j * sy));
  }
  c.drawn = true;
  c.fractionTitles = true;
  c.xTitle = QStringLiteral("(σ'1+σ'3)/2(kPa)");
  c.yTitle = QStringLiteral("(σ'1-σ'3)/2(kPa)");
  c.title = QStringLiteral("应力路径曲线");
  return c;
}

const QStringList& markers() {
  static const QStringList m{QStringLiteral("■"), QStringLiteral("◆"), QStringLiteral("▲"), QStringLiteral("○"),
                             QStringLiteral("◇"), QStringLiteral("●"), QStringLiteral("□"), QStringLiteral("△")};
  return m;
}

// The double modulo keeps the index within 0 to 7 even for a negative curve: -1 gives 7.
QString markerOf(int curve) { return markers()[(curve % 8 + 8) % 8]; }

QString legendLine(int curve, double pressureKPa) {
  return markerOf(curve) + QStringLiteral(" ─  ") + triaxcurves::legendText(pressureKPa);
}

Place markerPlace(double x, double y, double chartHeight) {
  const double h2 = chartHeight / 35.0;
  return {x - h2 / 2.0, y - h2 / 2.0, h2};
}

// A strain chart is 1.5 times as wide as high, so the text starts a tenth of the height beyond its
// right edge. Lines follow each other downwards at 0.075 of the height, the first at 0.95.
Place legendPlace(int line, double chartHeight) {
  const double h3 = chartHeight / 20.0;
  return {chartHeight / 10.0 + 1.5 * chartHeight, chartHeight - h3 - 1.5 * h3 * line, h3};
}

}  // namespace triaxchart
