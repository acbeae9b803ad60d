#pragma once
// What the unconfined compression test computes for its readings, free of
// widgets: the initial area from the three diameters, the axial strain of a
// deformation reading, and the axial stress on the area corrected for that
// strain. Specimen height, area and ring coefficient enter in single
// precision; results are rounded to two places, halves to even.

#include <QPointF>
#include <QString>
#include <QVector>
#include <optional>

#include "peda/formview/FormCalc.h"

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
// The area (cm²) corrected for the strain: A0 / (1 - ε/100); none at 100 % or beyond.
std::optional<double> correctedArea(double area, double strain);

// The square chart of the stress-strain curves: both axes have the length
// L (strain units); a stress σ (kPa) is drawn at y = σ / k.
struct ChartScale {
  float length = 0.0f;  // L
  float k = 0.0f;       // kPa per drawing unit
  int xStep = 2;        // strain between x ticks (%)
  int xTicks = 0;       // ticks 0, xStep, … (xTicks - 1) · xStep
  int yStep = 1;        // stress between y ticks (kPa)
  int yTicks = 0;       // ticks 0 and yStep · i / k for i = 1 … yTicks - 1
  float textHeight() const { return length / 20.0f; }
  float yTick(int i) const { return static_cast<float>(yStep * i) / k; }
};
// The scale for the largest strain (of the last reading of each specimen)
// and the largest stress. None without readings: a specimen without them
// has no scale, and nothing of it is measured with another one's.
std::optional<ChartScale> chartScale(float maxStrain, float maxStress, bool anyReading);

// The unconfined compressive strength of a specimen from its readings
// (strain %, stress kPa, ascending strain): the greatest measured stress;
// when the stress still rises at the last reading (no peak) and that
// reading lies beyond 15 % strain, the stress at 15 % strain, on the
// straight line between the readings on either side (the origin before the
// first). Rounded to two places. None without a reading. A curve drawn
// through the readings never changes it.
struct Strength {
  double stress = 0.0;  // kPa
  double strain = 0.0;  // % where it was read
};
std::optional<Strength> measuredStrength(const QVector<QPointF>& readings);
// Sensitivity qu / qu' of the two strengths as shown (two places); none
// without a remoulded strength.
std::optional<double> sensitivity(double undisturbed, double remoulded);

// The readings of both specimens (strain, stress) as one text, kept with the
// stored curves: they stand only while the readings are those.
QString readingsKey(const QVector<QPointF>& undisturbed, const QVector<QPointF>& remoulded);

}  // namespace unconfinedcalc
