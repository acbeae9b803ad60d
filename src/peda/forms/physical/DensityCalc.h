#pragma once
// Density by ring knife: the ring's mass and volume, the mass of ring and wet
// soil, the wet density rho = m / V and the dry density rho_d = rho / (1 +
// 0.01 w) from the specimen's moisture content w (percent). Masses and the
// volume three decimals, densities two.

#include "peda/formview/FormCalc.h"

namespace physcalc {

// A row of MiDuHDRec.
struct DensityRow {
  Cell ringMass;    // MD_HD_HDZL
  Cell volume;      // MD_HD_SYTJ
  Cell ringWet;     // MD_HD_HSTZ, ring and wet soil
  Cell soil;        // MD_HD_STZ, wet soil
  Cell moisture;    // MD_HD_SYHSL, percent
  Cell wetDensity;  // MD_HD_SMD
  Cell dryDensity;  // MD_HD_GMD
};
// A density typed over its masses (WetDensity, DryDensity) is kept: the dry
// density follows a typed wet density, and both stand until a mass of the row
// is edited. A mass or the volume cleared takes the densities with it (and
// the soil mass, or the ring-and-soil mass, worked out from the cleared one):
// no density stands on a reading that is gone.
enum class DensityColumn { RingNumber, RingMass, RingWet, Soil, Volume, WetDensity, DryDensity, Other };
DensityColumn densityColumn(const QString& field);

struct RingLookup {
  Lookup status = Lookup::Missing;
  double mass = 0.0;
  double volume = 0.0;
};

// `where` names the row in the pane's lines ("试样ZK1-1第2条记录的"): a
// mass that gives no density and a wet density no soil has (outOfRange) are
// said with it and their column, each line beginning with
// densityRowPrefix(where), so that the form takes them back when the row changes.
RowOutcome<DensityRow> recalcDensityRow(const DensityRow& in, DensityColumn edited, const QString& ringNumber,
                                        const RingLookup& ring, const QString& where = QString());
QString densityRowPrefix(const QString& where);
// The row with a new moisture content and the dry density that follows from
// it (from the unrounded wet density when soil mass and volume are there).
DensityRow withMoisture(const DensityRow& in, const Cell& moisture);
// rho / (1 + 0.01 w), two decimals; empty when w is empty or not above -100 %.
Cell dryDensity(double wetDensity, const Cell& moisture);

}  // namespace physcalc
