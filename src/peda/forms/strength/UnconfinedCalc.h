#pragma once
// What the unconfined compression test computes for its readings, free of
// widgets: the initial area from the three diameters, the axial strain of a
// deformation reading, and the axial stress on the area corrected for that
// strain. Specimen height, area and ring coefficient enter in single
// precision; results are rounded to two places, halves to even.

#include "peda/forms/physical/PhysicalCalc.h"

namespace unconfinedcalc {

using physcalc::Cell;

// A0 = π D² / 4 (cm²) with D = (2 · middle + top + bottom) / 4; 0 when a diameter is missing.
double initialArea(double top, double middle, double bottom);

// The strain (%) of a deformation (mm) of a specimen of height h0 (cm):
// deformation / h0 · 10. It follows its reading: no deformation, no strain;
// a deformation of 0 is a strain of 0. Empty when h0 is not positive.
Cell axialStrain(const Cell& deformation, double h0);
// The stress (kPa) of a ring reading (0.01 mm divisions) with the ring's
// coefficient C (N/0.01mm) on the area A0 corrected for the strain:
// R · C · 10 / (A0 / (1 - ε/100)). Empty without a reading or strain, for a
// strain of 100 % or more, and when the result is not positive.
Cell axialStress(const Cell& reading, double coefficient, double area, const Cell& strain);

}  // namespace unconfinedcalc
