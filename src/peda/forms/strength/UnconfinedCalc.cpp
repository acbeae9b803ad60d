#include "peda/forms/strength/UnconfinedCalc.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace unconfinedcalc {
namespace {
// π cut after thirteen decimals, as the unconfined sheet has always worked the
// area; the stored area and strength depend on its last digits.
constexpr double kPiAsCutForUnconfinedArea = 3.1415926535897;
Cell positive(double v, int decimals) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = physcalc::roundHalfEven(v, decimals);
  return static_cast<float>(r) < 1e-6f ? Cell() : Cell(r);
}
}  // namespace

double initialArea(double top, double middle, double bottom) {
  if (top < 1e-6 || middle < 1e-6 || bottom < 1e-6) return 0.0;
  const double d = (2.0 * middle + top + bottom) / 4.0;
  return kPiAsCutForUnconfinedArea * d * d / 4.0;
}

Cell axialStrain(const Cell& deformation, double h0) {
  const float h = static_cast<float>(h0);
  if (!deformation || !(h > 1e-6f)) return std::nullopt;
  const double e = *deformation / static_cast<double>(h) * 10.0;
  if (!std::isfinite(e)) return std::nullopt;
  const double r = physcalc::roundHalfEven(e, 2);
  return r < 0.0 ? Cell() : Cell(r);
}

Cell axialStress(const Cell& reading, double coefficient, double area, const Cell& strain) {
  const float c = static_cast<float>(coefficient), a0 = static_cast<float>(area);
  if (!reading || !strain || !(c > 1e-6f) || !(a0 > 1e-6f) || !(*strain < 100.0)) return std::nullopt;
  const double corrected = static_cast<double>(a0) / (1.0 - *strain / 100.0);
  return positive(*reading * static_cast<double>(c) * 10.0 / corrected, 2);
}

std::optional<double> correctedArea(double area, double strain) {
  if (!(strain < 100.0) || !std::isfinite(strain)) return std::nullopt;
  return area / (1.0 - strain / 100.0);
}

std::optional<Strength> measuredStrength(const QVector<QPointF>& readings) {
  if (readings.isEmpty()) return std::nullopt;
  int peak = 0;
  for (int i = 1; i < readings.size(); ++i)
    if (readings[i].y() > readings[peak].y()) peak = i;
  const QPointF& last = readings.last();
  Strength s{readings[peak].y(), readings[peak].x()};
  if (peak == readings.size() - 1 && last.x() > 15.0) {
    // No peak: the stress where the strain passes 15 %.
    QPointF before(0.0, 0.0);
    for (const QPointF& p : readings) {
      if (p.x() >= 15.0) {
        const double t = p.x() > before.x() ? (15.0 - before.x()) / (p.x() - before.x()) : 1.0;
        s = {before.y() + t * (p.y() - before.y()), 15.0};
        break;
      }
      before = p;
    }
  }
  s.stress = physcalc::asWritten(s.stress, 2);
  return s;
}

std::optional<double> sensitivity(double undisturbed, double remoulded) {
  if (!(remoulded > 1e-6) || !(undisturbed > 1e-6)) return std::nullopt;
  return physcalc::asWritten(undisturbed / remoulded, 2);
}

QString readingsKey(const QVector<QPointF>& undisturbed, const QVector<QPointF>& remoulded) {
  auto key = [](const QVector<QPointF>& points) {
    QStringList parts;
    for (const QPointF& p : points) parts << QString::asprintf("%.5f:%.5f", p.x(), p.y());
    return parts.join(QLatin1Char(';'));
  };
  return key(undisturbed) + QLatin1Char('|') + key(remoulded);
}

std::optional<ChartScale> chartScale(float maxStrain, float maxStress, bool anyReading) {
  if (!anyReading) return std::nullopt;
  ChartScale s;
  const float x = std::max(0.0f, maxStrain), y = std::max(0.0f, maxStress);
  // At most ten steps a side: the step grows until they fit.
  // An unconfined specimen fails within 100 % strain and well below a
  // million kPa: beyond that (a wild reading) there is no chart, and the
  // step starts where ten intervals are near, so no long walk up to it.
  if (!(x <= 1.0e6f) || !(y <= 1.0e6f)) return std::nullopt;
  auto xSteps = [x](int step) { return static_cast<int>((step * 0.5f + x) / step); };
  auto ySteps = [y](int step) { return static_cast<int>((y + step * 0.5f) / step); };
  // Every step below v / 10.5 still gives more than ten intervals.
  s.xStep = std::max(s.xStep, static_cast<int>(x / 10.5f) - 1);
  s.yStep = std::max(s.yStep, static_cast<int>(y / 10.5f) - 1);
  int n = xSteps(s.xStep);
  while (n > 10) n = xSteps(++s.xStep);
  s.length = static_cast<float>((n + 1) * s.xStep);
  s.xTicks = n + 2;
  int m = ySteps(s.yStep);
  while (m > 10) m = ySteps(++s.yStep);
  m += 1;
  s.k = static_cast<float>((m + 1) * s.yStep) / s.length;
  s.yTicks = m + 2;
  return s;
}

}  // namespace unconfinedcalc
