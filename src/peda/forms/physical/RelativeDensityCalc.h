#pragma once
// Relative density of sand: minimum and maximum dry densities from their
// determinations (mass over volume, two decimals), the void ratios
// e = G_s rho_w / rho_d - 1 (rho_w = 1 g/cm3), the natural dry density
// rho_d = rho / (1 + 0.01 w) of the specimen, and
//   D_r = rho_dmax (rho_d - rho_dmin) / ((rho_dmax - rho_dmin) rho_d).

#include "peda/formview/FormCalc.h"

namespace physcalc {

// One determination row (XDMinMiDu or XDMaxMiDu): dry density and the void
// ratio it gives, from the specimen's mass and volume.
struct DryDensityRow {
  Cell mass;
  Cell volume;
  Cell dryDensity;
  Cell voidRatio;
};
// `gs` the specimen's specific gravity (0 when unknown).
RowOutcome<DryDensityRow> recalcDryDensityRow(const DryDensityRow& in, double gs);

// Gs / rho_d - 1; empty when rho_d is not above zero.
Cell voidRatio(double gs, double dryDensity);
// Natural dry density from the specimen's density and moisture content.
Cell naturalDryDensity(const Cell& density, const Cell& moisture);

// Everything the form shows and stores for a specimen.
struct RelativeDensityResult {
  ParallelResult minimum;  // of the participating minimum dry densities
  ParallelResult maximum;  // of the participating maximum dry densities
  Cell eMax;               // from the minimum dry density, two decimals
  Cell eMin;               // from the maximum dry density, two decimals
  Cell dr;                 // two decimals; may be negative (stored empty then)
  QStringList messages;
};
RelativeDensityResult relativeDensity(const std::vector<Determination>& minimum, const std::vector<Determination>& maximum,
                                      const Cell& gs, const Cell& naturalDry);

}  // namespace physcalc
