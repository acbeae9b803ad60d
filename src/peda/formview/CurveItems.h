#pragma once
// The values the curve elements read from their curves and write into
// their forms, as plain functions: grading fractions, characteristic
// diameters and soil name; maximum dry density and optimum moisture with
// the correction for coarse particles; friction angle and cohesion of a
// shear envelope.

#include <QPointF>
#include <QString>
#include <QVector>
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

// Reads a computed grading curve (x = -log10 d, y = percent × 2.5 / 100).
// The chart's row and the stored results read it through this one reader,
// so both name the soil from the same percents.
class CurveReader {
 public:
  explicit CurveReader(const SplineCalc* curve) : m_curve(curve) {}
  // The measured points (x: size in mm, y: percent finer) the curve still
  // goes through. At a measured size the measurement is the percent finer;
  // the smooth curve stands only between measured sizes.
  void SetMeasured(const QVector<QPointF>& points) { m_measured = points; }
  // Percent finer at a size; none where the curve does not reach it (always for 0).
  std::optional<double> PercentAt(double sizeMm) const;
  // Diameter (mm) at a percent finer; none where the curve does not reach it.
  std::optional<double> DiameterAt(double percent) const;
  // True when the size lies beyond the fine end of the curve (its percent
  // finer is not known), false for a size the curve reaches or lies below.
  bool FinerThanCurve(double sizeMm) const;
  bool HasCurve() const;
  const SplineCalc* Curve() const { return m_curve; }

 private:
  const SplineCalc* m_curve;
  QVector<QPointF> m_measured;
};

// The measured points the curve still goes through: those whose size and
// percent a control point of the curve keeps (to 0.005 %). A point the user
// dragged is no longer one, and the curve is read there.
QVector<QPointF> MeasuredPointsOnCurve(const QVector<QPointF>& measured, const QVector<QPointF>& controlPoints);
// A reader of the curve that takes the stored percents of `measured` (size
// in mm, percent finer) at the sizes its control points still keep.
CurveReader gradingReader(const SplineCalc& curve, const QVector<QPointF>& measured);

// The soil name of the coarse-soil rules from the percents finer than 200,
// 20, 2, 0.5, 0.25 and 0.075 mm (0 where the curve gives none); empty when no
// rule holds. Each rule needs the percent finer it reads to be above 0.0001.
QString SoilName(const CurveReader& curve);
QString SoilName(double p200, double p20, double p2, double p05, double p025, double p0075);

// The values of a computed grading curve; panPercent is the share finer
// than the finest sieve. The soil name reads the stored percents of the
// measured points the curve still goes through (SoilName).
GradingValues gradingValues(const CurveReader& curve, double panPercent);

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
