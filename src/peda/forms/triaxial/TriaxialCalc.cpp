/*
 * Works out the numbers of a triaxial test from plain values: densities, the consolidated size of
 * a specimen, the strain and stresses of a shear row, the volume after the test and the moisture
 * of a tin. stageDimensions comes first for the shear and after-test work, since its result for
 * one confining pressure feeds computeShearRow and afterTestVolume. An empty Cell means that a
 * result could not be formed; the shear, after-test and moisture results also carry message text
 * for the caller to show. Nothing is remembered between calls, so order matters only through the
 * values handed on.
 */
#include "peda/forms/triaxial/TriaxialCalc.h"

#include <cmath>

#include "platform/text/Numbers.h"

namespace triaxcalc {

namespace {

// The specimen's area is worked with the cut π of the laboratory's triaxial
// sheets, and the stored areas and stresses depend on it.
constexpr double kPiAsCutForSpecimenArea = text::kPiCutAfterSevenDecimals;

const QString kNoConsolidatedDims = QStringLiteral("围压%1kPa:固结排水量不小于试样初始体积,无法计算固结后的高度和面积");
const QString kStrainTooLarge = QStringLiteral("围压%1kPa:轴向应变不小于100%,无法计算校正面积和主应力差");
const QString kDeformationTooLarge = QStringLiteral("围压%1kPa:轴向变形不小于固结后试样高度,无法计算校正面积和主应力差");
const QString kDrainedTooLarge = QStringLiteral("围压%1kPa:剪切排水量不小于固结后试样体积,无法计算校正面积和主应力差");
const QString kNoVolumeAfter =
    QStringLiteral("固结后体积减去最大剪切排水量不大于0,试验后体积和密度不计算");
const QString kNoConsolidationRow = QStringLiteral(
    "围压%1kPa:固结排水表中没有该围压的记录,算不出固结后的试样高度,轴向应变和主应力差未算;请先填写固结排水表");
const QString kNoHeight =
    QStringLiteral("围压%1kPa:试验前密度表中没有该围压的试样高度,轴向应变和主应力差未算;请先填写试验前密度表");
const QString kNoDiameter =
    QStringLiteral("围压%1kPa:试验前密度表中没有该围压的试样直径,主应力差未算;请先填写试验前密度表");
const QString kSettledThrough = QStringLiteral("围压%1kPa:固结下沉量不小于试样高度,轴向应变和主应力差未算;请检查固结排水表");
const QString kNoRingCoefficient = QStringLiteral("围压%1kPa:没有钢环系数(请选择三轴仪),主应力差未算");
// Takes the place of the message above under Unformed::Keep, because the row's stored stresses
// then stay instead of being emptied.
const QString kRingCoefficientKept =
    QStringLiteral("围压%1kPa:没有钢环系数(请选择三轴仪),主应力差和大主应力没有重新计算,保留原值");
const QString kTinTableFailed = QStringLiteral("打不开铝盒的数据库表");
const QString kTinMissing = QStringLiteral("铝盒表中没有盒号为 %1 的铝盒");

ShearOutput computeShearValues(Method method, const ShearInput& in, double ringCoefficient, const StageDimensions& dims,
                               Unformed unformed, const Cell& storedMajor);
// The CU effective stresses from the major principal stress as the row shows it.
void effectiveStresses(ShearOutput* out, double sigma3, double u, const Cell& major);

// A finite result, or an empty cell.
Cell finite(double v) {
  // Turns the infinity or NaN of a division by zero or an overflow into an empty cell, so callers
  // can divide first and test the result afterwards.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

// The record page formats pressures through this too, so its own messages quote a pressure exactly
// as the ones built here do.
QString messagePressure(double kPa) { return text::formatFixedTrimmed(kPa, 6); }

// The middle reading counts twice: 3.8, 4.0 and 3.8 give (3.8 + 8.0 + 3.8) / 4 = 3.9.
double meanDiameter(double top, double middle, double bottom) { return (top + 2.0 * middle + bottom) / 4.0; }

// Mass over the volume of a cylinder with the weighted mean diameter. One missing reading empties
// the result: a partial mean would give a plausible but false density.
Cell densityBefore(double top, double middle, double bottom, double height, double mass) {
  if (!present(top) || !present(middle) || !present(bottom) || !present(height) || !present(mass)) return std::nullopt;
  const double d = meanDiameter(top, middle, bottom);
  const double area = kPiAsCutForSpecimenArea * d * d / 4.0;
  return finite(mass / (area * height));
}

Cell densityAfter(double mass, double volume) {
  if (!present(mass) || !present(volume)) return std::nullopt;
  return finite(mass / volume);
}

StageDimensions stageDimensions(const std::vector<DensityRow>& density, const std::vector<ConsolidationRow>& consolidation,
                                double pressure) {
  StageDimensions d;
  // Without density rows there is no initial size to start from, so the consolidation rows are not
  // looked at either and consolidationRow stays as initialised.
  if (density.empty()) return d;
  for (const DensityRow& row : density) {
    if (!samePressure(row.pressure, pressure)) continue;
    // Set before the diameters are checked: a row with a height but no diameters still gives h0,
    // which is enough for the strain though not for an area.
    d.densityRow = true;
    d.h0 = row.height;
    if (present(row.top) && present(row.middle) && present(row.bottom)) {
      const double dm = meanDiameter(row.top, row.middle, row.bottom);
      d.a0 = kPiAsCutForSpecimenArea * dm * dm / 4.0;
      d.v0 = d.a0 * d.h0;
    }
    // The first row at the pressure decides; later duplicates are ignored, here and in the
    // consolidation loop.
    break;
  }
  if (consolidation.empty()) return d;
  for (const ConsolidationRow& row : consolidation) {
    if (!samePressure(row.pressure, pressure)) continue;
    d.consolidationRow = true;
    // The height by settlement needs no diameters, so it is available even where the volume, and
    // with it hv and ac, is not.
    d.hs = d.h0 - row.settlement;
    if (present(d.v0)) {
      // Share of the initial volume left after drainage. Shrinkage is taken as equal in all
      // directions, so height goes with the cube root and area with its square: v0 = 100 and 27.1
      // drained leave 0.729, giving 0.9 of h0 and 0.81 of a0. At zero or below no size exists, and
      // hv and ac stay unset.
      const double remaining = 1.0 - row.drained / d.v0;
      if (remaining > 0.0) {
        d.hv = d.h0 * std::pow(remaining, 1.0 / 3.0);
        d.ac = d.a0 * std::pow(remaining, 2.0 / 3.0);
      } else {
        d.message = kNoConsolidatedDims.arg(messagePressure(pressure));
      }
    }
    break;
  }
  return d;
}

namespace {
// What keeps a shear row with readings from its strain or deviator, or empty.
QString tcMissing(Method method, const ShearInput& in, double ringCoefficient, const StageDimensions& dims,
                  Unformed unformed) {
  const QString p = messagePressure(in.sigma3);
  // The checks run in the order the calculation needs its inputs, so the message names the first
  // gap to fill.
  if (!present(in.deformation) && !present(in.ring)) return QString();  // nothing read yet
  const double height = method == Method::UU ? dims.h0 : (present(dims.hv) ? dims.hv : dims.hs);
  if (!present(height)) {
    if (!present(dims.h0)) return kNoHeight.arg(p);
    if (!dims.consolidationRow) return kNoConsolidationRow.arg(p);
    return kSettledThrough.arg(p);
  }
  // A deformation alone needs only the height for its strain, so a missing diameter or ring
  // coefficient is not reported until the ring is read.
  if (!present(in.ring)) return QString();
  const double area = method == Method::UU ? dims.a0 : dims.ac;
  if (!present(area) && !present(dims.a0)) return kNoDiameter.arg(p);  // else the stage has told why
  if (!present(ringCoefficient)) return (unformed == Unformed::Keep ? kRingCoefficientKept : kNoRingCoefficient).arg(p);
  return QString();
}
}  // namespace

ShearOutput computeShearRow(Method method, const ShearInput& in, double ringCoefficient, const StageDimensions& dims,
                            Unformed unformed, const Cell& storedMajor) {
  // The two sources of messages exclude each other: computeShearValues complains only once height,
  // area, ring and coefficient are all there, which is when tcMissing returns nothing.
  ShearOutput out = computeShearValues(method, in, ringCoefficient, dims, unformed, storedMajor);
  const QString missing = tcMissing(method, in, ringCoefficient, dims, unformed);
  if (!missing.isEmpty()) out.messages.prepend(missing);
  return out;
}

// With sigma3 = 100, a typed deviator of 250 gives a major stress of 350, and a typed major of 350
// gives back 250; for CD the ratio is then 3.5. Strain and volumetric strain stay empty because
// they rest on readings, so a caller must not write them over the row. An empty typed value
// returns everything empty.
ShearOutput stressesFromTyped(Method method, double sigma3, double pore, const Cell& typed, bool typedMajor) {
  ShearOutput out;
  if (!typed || !std::isfinite(*typed)) return out;
  // The typed value as the cell shows it, and the other from it.
  const double value = physcalc::asWritten(*typed, 2);
  out.deviator = typedMajor ? value - sigma3 : value;
  out.major = typedMajor ? value : value + sigma3;
  if (method == Method::CU) effectiveStresses(&out, sigma3, pore, out.major);
  if (method == Method::CD && present(sigma3)) out.ratio = finite(*out.major / sigma3);
  return out;
}

namespace {
void effectiveStresses(ShearOutput* out, double sigma3, double u, const Cell& major) {
  // The size of u is tested, not its sign, so negative pore pressure counts. Without a pore
  // reading the effective columns stay empty rather than repeating the total stresses.
  if (!(std::fabs(u) > kPresent)) return;
  const double minor = sigma3 - u;
  if (present(minor)) out->effectiveMinor = minor;
  // The major principal stress as the row shows it (two decimals).
  if (major) {
    const double effective = physcalc::asWritten(*major, 2) - u;
    if (present(effective)) out->effectiveMajor = effective;
  }
  // With sigma3 = 100, u = 40 and major = 350, the effective stresses are 60 and 310, the ratio
  // 5.17, the half difference 125 and the half sum 185.
  if (out->effectiveMinor && out->effectiveMajor) {
    const double s1 = *out->effectiveMajor, s3 = *out->effectiveMinor;
    out->ratio = finite(s1 / s3);
    out->halfDifference = (s1 - s3) / 2.0;
    out->halfSum = (s1 + s3) / 2.0;
  }
}

ShearOutput computeShearValues(Method method, const ShearInput& in, double ringCoefficient, const StageDimensions& dims,
                               Unformed unformed, const Cell& storedMajor) {
  const bool keep = unformed == Unformed::Keep;
  ShearOutput out;
  const double dl = in.deformation;
  const double sigma3 = in.sigma3;
  const bool loaded = present(in.ring) && present(ringCoefficient);
  const double load = in.ring * ringCoefficient * 10.0;  // N/0.01 mm x 0.01 mm x 10: kPa over cm2

  if (method == Method::UU) {
    double strain = 0.0;
    if (present(dims.h0) && present(dl)) {
      // Percent, from a deformation in 0.01 mm and a height in cm: 400 over 8 cm is 4 mm in 80 mm,
      // and 400 / 8 / 10 = 5.
      strain = dl / dims.h0 / 10.0;
      out.strain = finite(strain);
    }
    if (!present(dims.h0) || !present(dims.a0)) return out;
    if (!loaded) {
      // Tells the caller that the empty deviator and major mean "leave the stored ones", not
      // "clear them".
      out.stressKept = keep;
      return out;
    }
    if (strain >= 100.0) {
      out.messages << kStrainTooLarge.arg(messagePressure(sigma3));
      return out;
    }
    // The area grows as the specimen shortens: 12 cm2 at 5 % strain becomes 12.63, so a load of
    // 1000 gives a deviator of 79.17. The check above keeps the divisor positive.
    const double corrected = dims.a0 / (1.0 - strain / 100.0);
    out.deviator = finite(load / corrected);
    if (out.deviator) out.major = finite(*out.deviator + sigma3);
    return out;
  }

  // CU and CD: the consolidated height from the drained volume, else from the settlement.
  const double height = present(dims.hv) ? dims.hv : dims.hs;
  double strain = 0.0;
  if (present(height) && present(dl)) {
    strain = dl / height / 10.0;
    out.strain = finite(strain);
  }
  // stageDimensions sets ac only together with hv, so a height that comes from the settlement
  // alone yields a strain but no stresses.
  const bool dimensioned = present(height) && present(dims.ac);

  if (method == Method::CU) {
    if (dimensioned && loaded) {
      if (strain >= 100.0) {
        out.messages << kStrainTooLarge.arg(messagePressure(sigma3));
      } else {
        const double corrected = dims.ac / (1.0 - strain / 100.0);
        out.deviator = finite(load / corrected);
        if (out.deviator) out.major = finite(*out.deviator + sigma3);
      }
    } else if (dimensioned) {
      out.stressKept = keep;
    }
    // Runs even when no new deviator was formed: a corrected pore pressure must still move the
    // effective stresses, using the stored major stress where that one is kept.
    effectiveStresses(&out, sigma3, in.pore, out.stressKept ? storedMajor : out.major);
    return out;
  }

  // CD: the area from the volume left in the specimen over its shortened height.
  if (!dimensioned) return out;
  if (!loaded) {
    out.stressKept = keep;
    return out;
  }
  // Example: height 8 and area 12 make 96; 4.8 drained leaves 91.2, and a deformation of 400
  // shortens the height by 0.4 to 7.6, so the corrected area is 12 and the volumetric strain 5 %.
  const double volume = height * dims.ac;
  const double shortened = height - 0.001 * dl;
  const double left = volume - in.drained;
  if (!present(shortened)) {
    out.messages << kDeformationTooLarge.arg(messagePressure(sigma3));
    return out;
  }
  if (!present(left)) {
    out.messages << kDrainedTooLarge.arg(messagePressure(sigma3));
    return out;
  }
  const double corrected = left / shortened;
  out.deviator = finite(load / corrected);
  if (!out.deviator) return out;
  out.major = finite(*out.deviator + sigma3);
  if (out.major && present(sigma3)) out.ratio = finite(*out.major / sigma3);
  out.volumetricStrain = finite(in.drained / volume * 100.0);
  return out;
}

}  // namespace

double maxShearDrainage(const std::vector<DrainageReading>& readings, double pressure) {
  // Starting from zero, a pressure without readings counts as no drainage.
  double most = 0.0;
  for (const DrainageReading& r : readings)
    if (samePressure(r.pressure, pressure) && r.drained > most) most = r.drained;
  return most;
}

AfterTestOutcome afterTestVolume(double mass, double volume, const StageDimensions& dims, double maxDrainage) {
  AfterTestOutcome out;
  // A volume already in the row is left alone, and without a mass there is nothing to work out;
  // changed stays unset in both cases.
  if (mass < kPresent || present(volume)) return out;
  out.changed = true;
  double consolidated = 0.0;
  // The settlement height is preferred here, while the shear rows prefer hv. With hs = 7.9, ac =
  // 12 and 4.8 drained, 90 remains, and a mass of 180 gives a density of 2. Without an area the
  // volume stays 0 and ends in the message below.
  if ((present(dims.hs) || present(dims.hv)) && present(dims.ac))
    consolidated = (present(dims.hs) ? dims.hs : dims.hv) * dims.ac;
  const double v = consolidated - maxDrainage;
  if (!present(v) || !std::isfinite(v)) {
    out.message = kNoVolumeAfter;
    return out;
  }
  out.volume = v;
  out.density = finite(mass / v);
  return out;
}

MoistureOutcome computeMoisture(const MoistureRow& in, MoistureColumn edited, const QString& tin, const TinLookup& lookup) {
  using physcalc::Lookup;
  MoistureOutcome out;
  out.row = in;
  MoistureRow& r = out.row;
  if (!tin.isEmpty()) {
    if (lookup.status == Lookup::Failed) {
      out.refusal = kTinTableFailed;
      out.stopped = true;
      out.row = in;
      return out;
    }
    // Matters only when the tin number itself was edited: for other columns the page passes a
    // lookup it never made, and the row must keep its tare.
    if (lookup.status == Lookup::Missing && edited == MoistureColumn::Tin) {
      out.refusal = kTinMissing.arg(tin);
      out.stopped = true;
      return out;
    }
    if (lookup.status == Lookup::Found) r.tare = physcalc::roundCell(lookup.mass, 2);
  }

  auto round2 = [](const Cell& c) { return physcalc::blankUnlessPositive(physcalc::roundCell(c, 2)); };
  auto minus = [](const Cell& a, const Cell& b) -> Cell {
    if (!a || !b) return std::nullopt;
    return *a - *b;
  };
  auto plus = [](const Cell& a, const Cell& b) -> Cell {
    if (!a || !b) return std::nullopt;
    return *a + *b;
  };
  auto moisture = [](const Cell& wet, const Cell& dry) -> Cell {
    if (!wet || !dry || *dry == 0.0) return std::nullopt;
    return (*wet - *dry) / *dry * 100.0;
  };
  auto given = [](const Cell& c) { return c && present(*c); };

  const bool fromTin = edited == MoistureColumn::DryWithTin || edited == MoistureColumn::WetWithTin ||
                       edited == MoistureColumn::Tin;
  const bool toTin = edited == MoistureColumn::Dry || edited == MoistureColumn::Wet || edited == MoistureColumn::Tin;
  // A new tin runs both blocks, this one first, so masses typed with the tin win over the soil's
  // own. Tare 10 with 30 dry and 34 wet gives 20 and 24, hence 20 % moisture.
  if (fromTin) {
    if (given(r.dryWithTin)) r.dry = round2(minus(r.dryWithTin, r.tare));
    if (given(r.wetWithTin)) r.wet = round2(minus(r.wetWithTin, r.tare));
    r.moisture = round2(moisture(r.wet, r.dry));
  }
  if (toTin) {
    // Without a tare the masses with tin stay as they are; the moisture needs only the soil's own
    // masses.
    if (given(r.dry) && given(r.tare)) r.dryWithTin = round2(plus(r.tare, r.dry));
    if (given(r.wet) && given(r.tare)) r.wetWithTin = round2(plus(r.tare, r.wet));
    r.moisture = round2(moisture(r.wet, r.dry));
  }
  return out;
}

QString resultText(const Cell& c) {
  // An empty text clears the cell; the page compares this text with the shown one and writes only
  // on a difference.
  if (!c || !std::isfinite(*c)) return QString();
  return text::formatFixed(*c, 2);
}

}  // namespace triaxcalc
