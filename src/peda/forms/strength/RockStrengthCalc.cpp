/*
 * Works out the rock compression results as pure functions that keep no state. The store calls
 * them in sequence: area from diameter, strength from load and that area, a group's average and
 * range, then the ratio of two averages. Each step takes the rounded figure of the one before, so
 * rounding carries through.
 */
#include "peda/forms/strength/RockStrengthCalc.h"

#include <algorithm>
#include <cmath>

#include "peda/formview/FormCalc.h"
#include "platform/text/Numbers.h"

namespace rockcalc {

std::optional<double> sectionArea(const QString& diameter) {
  if (diameter.trimmed().isEmpty()) return std::nullopt;
  const double d = text::parseLeadingNumber(diameter);
  const double a = d * 0.7853975 * d;
  if (!std::isfinite(a)) return std::nullopt;
  return physcalc::asWritten(a, 3);
}

std::optional<double> strength(const QString& load, const QString& area) {
  if (load.trimmed().isEmpty() || area.trimmed().isEmpty()) return std::nullopt;
  const float p = static_cast<float>(text::parseLeadingNumber(load) * 1000.0);
  const float a = static_cast<float>(text::parseLeadingNumber(area));
  // The negated test also refuses a NaN area. WorkSpecimen then leaves the strength already held.
  if (!(a > 0.00001f)) return std::nullopt;
  return physcalc::asWritten(static_cast<double>(p) / static_cast<double>(a), 3);
}

GroupResult groupResult(const QVector<Determination>& rows) {
  GroupResult g;
  double sum = 0.0, lo = 0.0, hi = 0.0;
  int n = 0;
  for (const Determination& r : rows) {
    if (!r.participates || !r.strength) continue;
    const double v = *r.strength;
    // The first participating strength seeds both bounds; starting from 0.0 would pin the minimum
    // at zero. Strengths 40, 50 and 60 give average 50 and range 20.
    lo = n == 0 ? v : std::min(lo, v);
    hi = n == 0 ? v : std::max(hi, v);
    sum += v;
    ++n;
  }
  if (n == 0) return g;
  const double average = sum / n;
  // Too small an average withholds the range as well.
  if (!(average > 0.00001)) return g;
  g.average = physcalc::asWritten(average, 3);
  g.range = physcalc::asWritten(hi - lo, 3);
  return g;
}

QString summaryColumn(const QString& state) {
  if (state == QStringLiteral("天然")) return QStringLiteral("ZRKYQD");
  if (state == QStringLiteral("饱和")) return QStringLiteral("BHKYQD");
  if (state == QStringLiteral("烘干")) return QStringLiteral("GZKYQD");
  if (state == QStringLiteral("冻融")) return QStringLiteral("DRKYQD");
  // The store finds no column for an empty name and lists the group as unplaced.
  return QString();
}

std::optional<double> softeningCoefficient(std::optional<double> saturated, std::optional<double> dry) {
  if (!saturated || !dry || !(*saturated > 0.00001) || !(*dry > 0.00001)) return std::nullopt;
  return physcalc::asWritten(*saturated / *dry, 2);
}

}  // namespace rockcalc
