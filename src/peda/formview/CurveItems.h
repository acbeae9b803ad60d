#pragma once
// The values the curve elements read from their curves and write into
// their forms, as plain functions: grading fractions, characteristic
// diameters and soil name; maximum dry density and optimum moisture with
// the correction for coarse particles; friction angle and cohesion of a
// shear envelope.

#include <QString>
#include <optional>

class SplineCalc;

namespace curves {

// Rounds like formatting with "%.{decimals}f" and reading the text back.
double roundDecimals(double v, int decimals);
// "%.{decimals}f" without the sign of a value that rounds to zero.
QString formatFixed(double v, int decimals);
// The texts the forms show: "%.2f", or empty for a value below 1e-6.
QString formatOrBlank(double v, int decimals);

// ------------------------------------------------------------ grading
// Chart: x = -log10(d) (d in mm), y = kGradingHeight * percent finer / 100.
inline constexpr double kGradingHeight = 2.5;

struct GradingValues {
  double above60 = 0.0;  // percent coarser than 60 mm
  double gravel = 0.0;   // 60-2 mm
  double sand = 0.0;     // 2-0.075 mm
  double silt = 0.0;     // 0.075-0.005 mm
  double clay = 0.0;     // below 0.005 mm
  double fines = 0.0;    // below 0.075 mm when the curve does not reach 0.005 mm
  bool reaches0005 = false;
  // Characteristic diameters (mm) as read from the curve, unrounded; 0 when
  // the curve does not reach the percentage. Shown and stored rounded to
  // three decimals (d60Shown() ...); Cu and Cc come from the unrounded ones.
  double d60 = 0.0, d30 = 0.0, d10 = 0.0;
  double cu = 0.0, cc = 0.0;  // three decimals
  QString soilName;

  double d60Shown() const { return roundDecimals(d60, 3); }
  double d30Shown() const { return roundDecimals(d30, 3); }
  double d10Shown() const { return roundDecimals(d10, 3); }
};

// Percent finer than d as a fraction of the chart height (y(d)/H), or none
// when the curve does not reach that size.
std::optional<double> gradingFraction(const SplineCalc& curve, double sizeMm);
// The values of a computed grading curve; panPercent is the share finer
// than the finest sieve.
GradingValues gradingValues(const SplineCalc& curve, double panPercent);
// The soil name by the coarse-to-fine rules; empty when none applies. A size
// coarser than the curve's start counts as 100 % finer, one finer than its
// end as 0 %.
QString gradingSoilName(const SplineCalc& curve);

// ------------------------------------------------------------ compaction
struct CompactionAxis {
  double yMin = 0.0, yMax = 0.0;  // dry-density range of the y axis
  double height = 1.0;            // y-axis length in drawing units
  double x0 = 0.0;                // moisture at the x origin
};
struct CompactionCorrection {
  bool lightCompaction = false;
  double coarsePercent = 0.0;     // P, share above 5 mm
  double absorbedMoisture = 0.0;  // w_ab of those particles
  double specificGravity = 0.0;   // G, saturated-surface-dry
};
struct CompactionValues {
  double maxDryDensity = 0.0;
  double optimumMoisture = 0.0;
  bool corrected = false;
};
// From the curve's peak (drawing units) to test values, corrected for
// particles above 5 mm when the method is light and 0 < P <= 30.
CompactionValues compactionValues(double peakX, double peakY, const CompactionAxis& axis,
                                  const CompactionCorrection& correction);

// ------------------------------------------------------------ shear envelope
// A line's direction as an envelope angle in (-90, 90]: a line drawn from
// right to left is the same line, and one dropping to the right has a
// negative angle (355 degrees becomes -5).
double envelopeAngle(double directionDegrees);

}  // namespace curves
