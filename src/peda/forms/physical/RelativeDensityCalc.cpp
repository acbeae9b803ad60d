/*
 * Works out a sand specimen's limit dry densities, void ratios and relative density from its mass
 * and volume readings. Each determination row gets its own figures first; the specimen's result
 * then draws on the two sets of determinations, the specific gravity and a natural dry density
 * worked out beforehand. Calls share nothing but constant message texts. What cannot be computed
 * comes back as an empty cell, in some cases with a message.
 */
#include "peda/forms/physical/RelativeDensityCalc.h"

#include <cmath>

namespace physcalc {
namespace {
const QString kRelativeVolumeZero = QStringLiteral("相对密度试验:试样体积必须大于零,该次测定的干密度未计算");
const QString kGsZero = QStringLiteral("该试样的比重记录为零，请校核数据是否正确!");
const QString kEMaxNegative = QStringLiteral("最大孔隙比为负值，数据不合理!");
const QString kEMinNegative = QStringLiteral("最小孔隙比为负值，数据不合理!");
const QString kNaturalZero = QStringLiteral("干密度数据为零，请校核该试样的密度及含水率记录是否正确!");
const QString kEqualLimits = QStringLiteral("相对密度试验:最大干密度与最小干密度相等,无法计算相对密度!");
}  // namespace

Cell voidRatio(double gs, double dryDensity) {
  if (dryDensity <= kBlank) return std::nullopt;
  return roundHalfEven(gs * 1.0 / dryDensity - 1.0, 2);
}

namespace {
// A limit dry density and its parallel difference are printed "%.2f" from
// the unrounded mean and read back: two maxima 1.80 and 1.81 give 1.81 (their
// mean is 1.8050000000000002), not the 1.80 of rounding halves to even.
ParallelResult writtenLimit(const std::vector<Determination>& rows) {
  ParallelResult r = parallel(rows, 15);  // 15 decimals: every digit the mean holds
  if (r.average) r.average = asWritten(*r.average, 2);
  if (r.difference) r.difference = asWritten(*r.difference, 2);
  return r;
}
// The specimen's void ratios, printed "%.2f" and read back like the limits.
Cell writtenVoidRatio(double gs, double dryDensity) {
  if (dryDensity <= kBlank) return std::nullopt;
  return asWritten(gs * 1.0 / dryDensity - 1.0, 2);
}
}  // namespace

RowOutcome<DryDensityRow> recalcDryDensityRow(const DryDensityRow& in, double gs) {
  RowOutcome<DryDensityRow> out{in, {}, {}, false};
  DryDensityRow& r = out.row;
  if (!r.mass || !r.volume || std::fabs(*r.volume) <= kBlank) {
    // A row not yet filled in is emptied silently; only one with both readings and a zero volume
    // is named.
    if (r.mass && r.volume) out.messages << kRelativeVolumeZero;
    r.dryDensity.reset();
    r.voidRatio.reset();
    return out;
  }
  r.dryDensity = blankUnlessPositive(roundHalfEven(*r.mass / *r.volume, 2));
  // The ratio starts from the density already rounded: mass 150 over volume 100 gives 1.50, and
  // with gs 2.65 the ratio is 2.65 / 1.50 - 1 = 0.7667, kept as 0.77.
  r.voidRatio = r.dryDensity ? blankUnlessPositive(voidRatio(gs, *r.dryDensity)) : std::nullopt;
  return out;
}

// An empty moisture counts as zero, so the density then passes as dry. Density 2.00 at moisture 25
// gives 2.00 / 1.25 = 1.60. A moisture of -100 or lower would make the divisor zero or negative
// and yields an empty cell.
Cell naturalDryDensity(const Cell& density, const Cell& moisture) {
  if (!density) return std::nullopt;
  const double factor = 1.0 + 0.01 * moisture.value_or(0.0);
  if (factor <= kBlank) return std::nullopt;
  return blankUnlessPositive(asWritten(*density / factor, 2));
}

RelativeDensityResult relativeDensity(const std::vector<Determination>& minimum, const std::vector<Determination>& maximum,
                                      const Cell& gs, const Cell& naturalDry) {
  RelativeDensityResult r;
  r.minimum = writtenLimit(minimum);
  r.maximum = writtenLimit(maximum);
  const double g = gs.value_or(0.0);
  const bool haveLimit = isPositive(r.minimum.average) || isPositive(r.maximum.average);
  // With g at zero each ratio below comes to -1, so its own message follows this one.
  if (haveLimit && g < kBlank) r.messages << kGsZero;
  if (isPositive(r.minimum.average)) {
    const Cell e = writtenVoidRatio(g, *r.minimum.average);
    r.eMax = blankUnlessPositive(e);
    if (!r.eMax) r.messages << kEMaxNegative;
  }
  if (isPositive(r.maximum.average)) {
    const Cell e = writtenVoidRatio(g, *r.maximum.average);
    r.eMin = blankUnlessPositive(e);
    if (!r.eMin) r.messages << kEMinNegative;
  }
  if (!isPositive(naturalDry)) {
    if (haveLimit) r.messages << kNaturalZero;
    // The limits and void ratios do not depend on the natural density and stay in the result.
    return r;
  }
  if (!isPositive(r.minimum.average) || !isPositive(r.maximum.average)) return r;
  const double lo = *r.minimum.average, hi = *r.maximum.average, rd = *naturalDry;
  // Equal limits would make the divisor below zero.
  if (std::fabs(hi - lo) < kBlank) {
    r.messages << kEqualLimits;
    return r;
  }
  // With limits 1.40 and 1.80 and a natural density of 1.60: 1.80 x 0.20 / (0.40 x 1.60) = 0.5625,
  // written as 0.56. A natural density below the minimum gives a negative value, which is passed
  // on as it is.
  r.dr = asWritten(hi * (rd - lo) / ((hi - lo) * rd), 2);
  return r;
}

}  // namespace physcalc
