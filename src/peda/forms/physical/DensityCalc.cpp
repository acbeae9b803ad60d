#include "peda/forms/physical/DensityCalc.h"

namespace physcalc {
namespace {
const QString kRingTableFailed = QStringLiteral("密度试验:打不开环刀的数据库表");
const QString kRingMissing = QStringLiteral("密度试验:试验仪器配置表中没有%1这个环刀");
// "%1" the row ("试样ZK1-1第2条记录的"), then the column at fault.
const QString kVolumeZero = QStringLiteral("密度试验:%1试样体积必须大于零,该次测定的密度未计算");
const QString kRingMassNegative = QStringLiteral("密度试验:%1环刀质量不能小于零,该次测定的密度未计算");
const QString kSoilNotPositive = QStringLiteral("密度试验:%1湿土质量必须大于零,该次测定的密度未计算");
const QString kImpossible = QStringLiteral("密度试验:%1%2");

RowOutcome<DensityRow> recalcDensityMasses(const DensityRow& in, DensityColumn edited, const QString& ringNumber,
                                           const RingLookup& ring, const QString& where);
}  // namespace

QString densityRowPrefix(const QString& where) { return kImpossible.arg(where, QString()); }

RowOutcome<DensityRow> recalcDensityRow(const DensityRow& in, DensityColumn edited, const QString& ringNumber,
                                        const RingLookup& ring, const QString& where) {
  RowOutcome<DensityRow> out = recalcDensityMasses(in, edited, ringNumber, ring, where);
  // A density no soil has (a mass typed a row or a column off) is data all
  // the same: kept, and named while it stands, whether computed or typed.
  if (!out.stopped && out.row.wetDensity)
    if (const QString range = outOfRange(Quantity::Density, *out.row.wetDensity, 2); !range.isEmpty())
      out.messages << kImpossible.arg(where, range);
  return out;
}

DensityColumn densityColumn(const QString& field) {
  const QString f = field.toUpper();
  if (f == QLatin1String("MD_HD_HDH")) return DensityColumn::RingNumber;
  if (f == QLatin1String("MD_HD_HDZL")) return DensityColumn::RingMass;
  if (f == QLatin1String("MD_HD_HSTZ")) return DensityColumn::RingWet;
  if (f == QLatin1String("MD_HD_STZ")) return DensityColumn::Soil;
  if (f == QLatin1String("MD_HD_SYTJ")) return DensityColumn::Volume;
  if (f == QLatin1String("MD_HD_SMD")) return DensityColumn::WetDensity;
  if (f == QLatin1String("MD_HD_GMD")) return DensityColumn::DryDensity;
  return DensityColumn::Other;
}

Cell dryDensity(double wetDensity, const Cell& moisture) {
  if (!moisture) return std::nullopt;
  const double factor = 1.0 + 0.01 * *moisture;
  if (factor <= kBlank) return std::nullopt;
  return roundHalfEven(wetDensity / factor, 2);
}

namespace {
RowOutcome<DensityRow> recalcDensityMasses(const DensityRow& in, DensityColumn edited, const QString& ringNumber,
                                           const RingLookup& ring, const QString& where) {
  RowOutcome<DensityRow> out{in, {}, {}, false};
  DensityRow& r = out.row;
  if (!ringNumber.trimmed().isEmpty()) {
    switch (ring.status) {
      case Lookup::Failed:
        out.messages << kRingTableFailed;
        out.stopped = true;
        return out;
      case Lookup::Found:
        // A ring of the table replaces a typed mass and volume.
        r.volume = roundHalfEven(ring.volume, 3);
        r.ringMass = roundHalfEven(ring.mass, 3);
        break;
      case Lookup::Missing:
        if (edited == DensityColumn::RingNumber) out.messages << kRingMissing.arg(ringNumber);
        break;
    }
  }
  if (r.ringMass && *r.ringMass < 0.0) {
    // A ring cannot weigh less than nothing: no soil mass and no densities from it.
    out.messages << kRingMassNegative.arg(where);
    r.wetDensity.reset();
    r.dryDensity.reset();
    return out;
  }
  // The reading edited is empty now: what was worked out from it goes.
  const bool cleared = (edited == DensityColumn::RingWet && !r.ringWet) || (edited == DensityColumn::Soil && !r.soil) ||
                       (edited == DensityColumn::Volume && !r.volume);
  switch (edited) {
    case DensityColumn::RingWet:
    case DensityColumn::RingMass:
    case DensityColumn::RingNumber:
      if (isPositive(r.ringMass) && isPositive(r.ringWet)) r.soil = roundHalfEven(*r.ringWet - *r.ringMass, 3);
      else if (cleared && isPositive(r.ringMass)) r.soil.reset();
      break;
    case DensityColumn::Soil:
      if (isPositive(r.ringMass) && r.soil) r.ringWet = roundHalfEven(*r.ringMass + *r.soil, 3);
      else if (cleared && isPositive(r.ringMass)) r.ringWet.reset();
      break;
    case DensityColumn::WetDensity:
      r.dryDensity = r.wetDensity ? dryDensity(*r.wetDensity, r.moisture) : std::nullopt;
      return out;
    case DensityColumn::DryDensity:
      return out;
    case DensityColumn::Volume:
    case DensityColumn::Other:
      break;
  }
  if (cleared && (!r.soil || !r.volume)) {
    r.wetDensity.reset();
    r.dryDensity.reset();
  } else if (isPositive(r.soil) && isPositive(r.volume)) {
    const double rho = *r.soil / *r.volume;
    r.wetDensity = roundHalfEven(rho, 2);
    r.dryDensity = dryDensity(rho, r.moisture);
  } else if (r.soil && r.volume) {
    // A volume of zero gives no density rather than a division by zero, and a
    // soil mass of zero or below (ring and soil lighter than the ring) none
    // rather than the densities of an earlier entry beside it.
    r.wetDensity.reset();
    r.dryDensity.reset();
    out.messages << (isPositive(r.soil) ? kVolumeZero : kSoilNotPositive).arg(where);
  }
  return out;
}
}  // namespace

DensityRow withMoisture(const DensityRow& in, const Cell& moisture) {
  DensityRow r = in;
  r.moisture = moisture;
  if (isPositive(r.soil) && isPositive(r.volume))
    r.dryDensity = dryDensity(*r.soil / *r.volume, moisture);
  else if (r.wetDensity)
    r.dryDensity = dryDensity(*r.wetDensity, moisture);
  return r;
}

}  // namespace physcalc
