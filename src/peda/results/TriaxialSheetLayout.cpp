/*
 * Works out axes, line clipping and result texts for a chart sheet as plain numbers and strings,
 * with no drawing. TriaxialStressAxis and TriaxialMohrAxes first round the largest value to a
 * step, then pass that step to RoundedAxisCount for the divisions. Unusable input comes back as 0,
 * as a result whose ok stays false, or as nullopt, so a caller has to check before it draws.
 */
#include "peda/results/TriaxialSheetLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Numbers.h"

namespace sheets {

namespace {
// Beyond this a count is no chart any more; it also bounds every loop.
constexpr double kMaxCount = 10000.0;
}  // namespace

int RoundedAxisCount(double maximum, double unit, int start) {
  if (!std::isfinite(maximum) || !(unit > 0.0) || !std::isfinite(unit) || maximum / unit > kMaxCount) return 0;
  // With maximum 730, unit 100 and start 10, the counts 10 and 9 go because 850 and 765 exceed
  // 730; 8 stays and 9 is returned.
  int count = std::max(start, 0);
  while (count > 0 && count * unit * 0.85 > maximum) --count;
  if (count < 3) count = 3;
  // Jumps near the count at once; the loop below only makes up for rounding in the division.
  if (count * unit < maximum) count = int(std::ceil(maximum / unit));
  while (count * unit < maximum) ++count;
  return count + 1;
}

int TriaxialStrainStep(double maxStrain, int start) {
  if (!std::isfinite(maxStrain) || maxStrain > 4.0 * kMaxCount) return 0;
  int k = start;
  if (4.0 * k < maxStrain) k = int(std::ceil(maxStrain / 4.0));
  while (4.0 * k < maxStrain) ++k;
  return k;
}

int TriaxialFiftyStep(double maximum) {
  if (!std::isfinite(maximum) || std::fabs(maximum) > 50.0 * kMaxCount) return 0;
  // 730 gives t = 73 and a step of 100. From -500 down the step is 0 or negative, which
  // TriaxialStressAxis rejects.
  const long long t = static_cast<long long>(maximum / 10.0);
  return int((t / 50 + 1) * 50);
}

SheetAxis TriaxialStressAxis(double maximum, double length) {
  SheetAxis a;
  a.step = TriaxialFiftyStep(maximum);
  if (!(a.step > 0)) return a;
  a.count = RoundedAxisCount(maximum, a.step, 10);
  if (a.count <= 0) return a;
  a.top = a.count * a.step;
  a.division = length / a.count;
  a.ok = true;
  return a;
}

MohrSheetAxes TriaxialMohrAxes(double maxSigma, double maxTau) {
  MohrSheetAxes m;
  if (!std::isfinite(maxSigma) || !std::isfinite(maxTau) || std::fabs(maxSigma) > 100.0 * kMaxCount) return m;
  const long long t = static_cast<long long>(maxSigma / 10.0);
  m.unit = double((t / 100 + 1) * 100);
  if (!(m.unit > 0)) return m;
  m.nSigma = RoundedAxisCount(maxSigma, m.unit, 10);
  m.nTau = RoundedAxisCount(maxTau, m.unit, int(std::trunc(maxTau / m.unit)));
  if (m.nSigma <= 0 || m.nTau <= 0) return m;
  // One length for both axes keeps stress circles round; 9 and 4 divisions give min(8.89, 15) =
  // 8.89.
  m.division = std::min(80.0 / m.nSigma, 60.0 / m.nTau);
  m.ok = true;
  return m;
}

std::optional<ClippedLine> ClipTriaxialLine(const CFPointArray& pts, int first, double topX, double step, double topY) {
  if (first < 0 || pts.size() < first + 2 || !(step > 0.0)) return std::nullopt;
  const double xa = pts[first].x, ya = pts[first].y, xb = pts[first + 1].x, yb = pts[first + 1].y;
  if (!std::isfinite(xa) || !std::isfinite(ya) || !std::isfinite(xb) || !std::isfinite(yb) || xa == xb) return std::nullopt;
  const double slope = (yb - ya) / (xb - xa);
  auto y = [&](double x) { return ya + slope * (x - xa); };
  double xe = topX - step;
  while (xe > 0.0 && y(xe) > topY) xe -= step;
  if (!(xe > 0.0)) return std::nullopt;
  ClippedLine l{0.0, y(0.0), xe, y(xe)};
  // A NaN height ends the loop above at once, since no comparison with it holds, and is caught
  // here.
  if (!std::isfinite(l.y0) || !std::isfinite(l.y1)) return std::nullopt;
  return l;
}

void IndexTexts(std::optional<double> moisture, std::optional<double> plasticLimit, std::optional<double> plasticityIndex,
                QString* ipText, QString* ilText) {
  ipText->clear();
  ilText->clear();
  if (!plasticityIndex || !(*plasticityIndex > 1e-6)) return;
  *ipText = text::formatFixed(*plasticityIndex, 1);
  // Moisture 30, plastic limit 20 and index 20 give 0.50.
  if (moisture && plasticLimit) *ilText = text::formatFixed((*moisture - *plasticLimit) / *plasticityIndex, 2);
}

QString PressureLegend(const QString& pressureText) {
  return text::trimFractionZeros(pressureText.trimmed()) + QStringLiteral("kPa");
}

}  // namespace sheets
