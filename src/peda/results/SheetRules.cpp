/*
 * Calculates the axes, table texts and corrections that the result sheets draw, as functions of
 * their arguments alone. Readings may be missing or wild, so the axis rules skip or replace
 * non-finite values and bound counts before a grid is built from them. The grain functions build
 * on each other: curve fractions correct the summary, and the summary then decides the shape of
 * the table. Other tests have their own independent rules, with RoundTrip1 shared by the steps of
 * the density axis.
 */
#include "peda/results/SheetRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/text/Encoding.h"

namespace sheets {

// "含水率 (%)" is 10 bytes in GBK, so at height 2 and factor 0.5 its width is 10.
double EstimatedTextWidth(const QString& text, double height, double factor) {
  return double(text::toGbk(text).size()) * height * factor;
}

// The minus sign puts coarse grains on the left: 200 mm lies near -2.3 and 0.001 mm at 3. The
// diameter must be positive.
double GrainX(double diameter) { return -std::log10(diameter); }

std::vector<double> GrainGridDiameters() {
  std::vector<double> d{200.0};
  for (double start : {100.0, 10.0, 1.0, 0.1, 0.01})
    for (int m = 10; m >= 1; --m) d.push_back(double(m) * start / 10.0);
  return d;
}

// Pairs are tested before single methods, otherwise the sieve alone would match first. Hydrometer
// with pipette but no sieve names just the hydrometer.
QString GrainMethodText(bool sieve, bool hydrometer, bool pipette) {
  const QString sx = QStringLiteral("筛析法"), mdj = QStringLiteral("密度计法"), yyg = QStringLiteral("移液管法");
  if (sieve && hydrometer) return QStringLiteral("试验方法: %1 + %2").arg(sx, mdj);
  if (sieve && pipette) return QStringLiteral("试验方法: %1 + %2").arg(sx, yyg);
  if (sieve) return QStringLiteral("试验方法: %1").arg(sx);
  if (hydrometer) return QStringLiteral("试验方法: %1").arg(mdj);
  if (pipette) return QStringLiteral("试验方法: %1").arg(yyg);
  return {};
}

// With f005 = 0.30 and f001 = 0.12 the result is 18. If just the 0.005 point exists, all finer
// material counts, giving 30; if just the 0.001 point exists, all coarser material counts, giving
// 88.
double GrainClayFromCurve(const GrainCurveFractions& f) {
  if (f.has005 && f.has001) return (f.f005 - f.f001) * 100.0;
  if (f.has005) return f.f005 * 100.0;
  if (f.has001) return (1.0 - f.f001) * 100.0;
  return 0.0;
}

bool GrainCoarseCorrected(double coarse, double kl60, const GrainCurveFractions& f) {
  return kl60 < 0.01 && f.has60 && std::abs(coarse - (1.0 - f.f60) * 100.0) > 0.1;
}

bool CorrectGrainSummary(GrainSummary& s, double coarse, const GrainCurveFractions& f) {
  if (!GrainCoarseCorrected(coarse, s.kl60, f)) return false;
  // KL60 must be set first, since the next line subtracts its new value. With coarse 12 and f60 =
  // 0.95, KL60 becomes 5 and KL40 grows by 7, so together they rise by the stored 12.
  s.kl60 = (1.0 - f.f60) * 100.0;
  s.kl40 = s.kl40 + coarse - s.kl60;
  return true;
}

bool GrainFineSoilTable(const GrainSummary& s) {
  return s.kl0 > 0.0 && s.kl_05 + s.kl_01 + s.kl_005 + s.kl_002 < 0.0001;
}

QString GrainValueText(double v) {
  if (!std::isfinite(v) || v < 0.000001) return {};
  return QStringLiteral("!") + QString::number(v, 'f', 2);
}

GrainTable GrainTableTexts(const GrainSummary& s, double clay) {
  static const char* const sizes[] = {"60", "20", "5", "2", "0.5", "0.25", "0.075", "0.05", "0.005", "0.001"};
  const bool fine = GrainFineSoilTable(s);
  GrainTable t;
  // The fine table stops at the 0.25 to 0.075 pair and adds one wide column for KL0; the full
  // table runs down to 0.001. Nine pairs need all ten sizes.
  const int pairs = fine ? 6 : 9;
  for (int k = 0; k < pairs; ++k) {
    t.fractions << QStringLiteral("!%1\n!～\n!%2\n!(mm)").arg(QString::fromLatin1(sizes[k]), QString::fromLatin1(sizes[k + 1]));
    t.fractionWidths.push_back(10.0f);
  }
  // Order must match the size pairs above: entry 0 is 60 to 20 mm and entry 8 is clay. The fine
  // table reads just the first six.
  const double values[9] = {s.kl40 + s.kl20, s.kl10 + s.kl5, s.kl2,     s.kl1 + s.kl_5, s.kl_25,
                            s.kl_1 + s.kl_075, s.kl_05,   s.kl_01 + s.kl_005, clay};
  for (int k = 0; k < pairs; ++k) t.values << GrainValueText(values[k]);
  if (fine) {
    t.groups = {QStringLiteral("!砾 粒"), QStringLiteral("!砂 粒"), QStringLiteral("!细粒土")};
    // Group widths must add up to the fraction widths, here 6 × 10 + 20 = 80; in the full table, 9
    // × 10 = 90.
    t.groupWidths = {30.0f, 30.0f, 20.0f};
    t.fractions << QStringLiteral("!<0.075(mm)");
    t.fractionWidths.push_back(20.0f);
    t.values << GrainValueText(s.kl0);
  } else {
    t.groups = {QStringLiteral("!砾 粒"), QStringLiteral("!砂 粒"), QStringLiteral("!粉 粒"), QStringLiteral("!粘 粒")};
    t.groupWidths = {30.0f, 30.0f, 20.0f, 10.0f};
  }
  return t;
}


int CompactionDivisions(const std::vector<double>& moisture) {
  if (moisture.size() < 2) return 0;
  double lo = 100.0, hi = 0.0;
  for (double m : moisture) {
    if (!std::isfinite(m)) continue;
    lo = std::min(lo, m);
    hi = std::max(hi, m);
  }
  // Moistures 10.2 and 18.9 give floor(11.7) = 11 divisions. If no value was finite, the starting
  // bounds give -97, which becomes 0.
  const double n = std::floor(hi - lo + 3.0);
  // A wild reading cannot make a chart of endless divisions.
  return n < 0 ? 0 : int(std::min(n, 1000.0));
}

double RoundTrip1(double v) { return std::atof(QString::asprintf("%.1f", v).toLatin1().constData()); }

bool CompactionDensityAxis(const std::vector<double>& density, double& yMin, double& yMax) {
  double lo = 100.0, hi = 0.0;
  bool any = false;
  for (double d : density) {
    if (!std::isfinite(d)) continue;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
    any = true;
  }
  if (!any) return false;
  // Densities 1.62 and 1.80 give r = 0.2, bottom 1.4 and top 2.0. Equal densities of 1.70 give r =
  // 0, and the added 0.3 keeps the axis from having no height.
  const double r = RoundTrip1(hi - lo);
  yMin = RoundTrip1(lo - r);
  yMax = r < 0.1 ? RoundTrip1(hi + r + 0.3) : RoundTrip1(yMin + 3 * r);
  return std::isfinite(yMin) && std::isfinite(yMax) && yMax > yMin;
}

QString CompactionMoistureLabel(int x0, int j) { return j % 2 ? QString() : QString::asprintf("%.0f", double(x0 + j)); }

// The axis has 15 divisions, so from 1.4 to 2.0 tick 5 reads "1.60".
QString CompactionDensityLabel(double yMin, double yMax, int j) {
  return j % 5 ? QString() : QString::asprintf("%.2f", yMin + double(j) * (yMax - yMin) / 15.0);
}

RoundedAxis RoundedAxisRule(double max, double k0) {
  if (!std::isfinite(max) || max < 0.0) max = 0.0;
  // The negated comparison also catches NaN, which would pass a plain k0 < 1.0 test.
  if (!(k0 >= 1.0)) k0 = 1.0;
  // Rounds max / k to the nearest whole number, so the top can fall up to half a step short of
  // max. For max 23 and k0 1 the search starts at 2, finds 12, and settles on step 3 with count 8.
  const auto count = [max](double k) { return std::floor((max + k / 2.0) / k); };
  double k = k0;
  // Every step below max / 10.5 still gives n > 10: start there, so that a
  // wild reading costs no long loop.
  if (count(k) > 10.0) k = std::max(k, std::floor(max / 10.5));
  while (count(k) > 10.0) k += 1.0;
  return {k, int(count(k))};
}

// The strain step must not be 0. RoundedAxisRule guarantees at least 1, but a default RoundedAxis
// does not.
double UnconfinedCurveRatio(const RoundedAxis& strain, const RoundedAxis& stress) {
  return (stress.step * (stress.count + 2)) / (strain.step * (strain.count + 1));
}

CFPointArray FinitePoints(const CFPointArray& pts) {
  CFPointArray out;
  for (const CFPoint& p : pts)
    if (std::isfinite(p.x) && std::isfinite(p.y)) out.append(p);
  return out;
}

CollapseLayout CollapseChartLayout(const std::vector<double>& pressures, const std::vector<double>& coefficients) {
  CollapseLayout l;
  double pmax = 0.0, cmax = 0.0;
  for (double p : pressures)
    if (std::isfinite(p)) pmax = std::max(pmax, p);
  for (double c : coefficients)
    if (std::isfinite(c)) cmax = std::max(cmax, c);
  l.nx = int(pressures.size()) + 1;
  l.ny = int(coefficients.size()) + 1;
  l.dx = std::max(1.0, std::floor(50.0 / l.nx));
  l.dy = std::max(1.0, std::floor(25.0 / l.ny));
  l.pw = l.dx * l.nx;
  l.ph = l.dy * l.ny;
  const double qp = std::floor(pmax / l.nx);
  // A full step is added after rounding down, so the axis top always lies above the largest
  // pressure. Four steps up to 200 give nx = 5, qp = 40 and kP = 50, a top of 250. The coefficient
  // step works alike in thousandths: a maximum of 0.035 over 5 divisions gives 0.01.
  l.kP = qp < 100 ? std::floor(qp / 10) * 10 + 10 : std::floor(qp / 100) * 100 + 100;
  const double qc = std::floor(cmax * 1000 / l.ny);
  l.kC = (std::floor(qc / 10) * 10 + 10) / 1000;
  l.s = l.pw / 28;
  l.W = l.pw + 20 * l.s + 10 * l.s;
  l.H = 15 * l.s + 5 * l.s + 5 * l.s;
  return l;
}


ShrinkageAxes ShrinkageAxesFor(double maxMoisture, double maxShrinkage) {
  if (!std::isfinite(maxMoisture) || maxMoisture < 0) maxMoisture = 0;
  if (!std::isfinite(maxShrinkage) || maxShrinkage < 0) maxShrinkage = 0;
  // Bounded so that a wild reading cannot make an endless grid.
  maxMoisture = std::min(maxMoisture, 1000.0);
  maxShrinkage = std::min(maxShrinkage, 1000.0);
  const double w = std::max(maxMoisture + 5, 40.0), s = std::max(maxShrinkage + 1, 10.0);
  ShrinkageAxes a;
  a.xStep = w >= 50 + 1e-5 ? 10 : 5;
  // The small epsilon keeps a range of exactly 10 at step 1; 10.5 gives step 2.
  a.yStep = std::trunc(s / (10 + 1e-5) + 1);
  a.nX = int(std::trunc(w / a.xStep));
  a.nY = int(std::trunc(s / a.yStep));
  // Truncation can drop the top below the data: moisture 52 gives w = 57, step 10 and 5 divisions,
  // ending at 50, so a sixth is added.
  if (a.nX * a.xStep < maxMoisture) ++a.nX;
  if (a.nY * a.yStep < maxShrinkage) ++a.nY;
  return a;
}

bool ShrinkageStraightEnd(double limitX, double zeroX, double top, double& x, double& y) {
  if (top == 0.0 || limitX == zeroX) return false;
  // Extends the line one unit above top by similar triangles. Zero 16, limit 6 and top 4 end at
  // (3.5, 5). With limit 2 the end would be x = -1.5, so it is cut at x = 0, y ≈ 4.57.
  x = (limitX - zeroX) * (top + 1) / top + zeroX;
  y = top + 1;
  if (x < 1e-5) {
    x = 0.0;
    y = -zeroX * top / (limitX - zeroX);
  }
  return std::isfinite(x) && std::isfinite(y);
}

}  // namespace sheets
