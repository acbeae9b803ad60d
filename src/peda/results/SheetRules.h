#pragma once
// Widget-free layout rules of the result-curve sheets: text width estimates,
// and per sheet the axis, table and correction rules its chart body applies.
// Each rule is a plain function so that its tests need no drawing.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/draw/DrawTypes.h"

namespace sheets {

// The estimated width of a text: its length in the Chinese ANSI code page
// (GBK: ASCII 1 byte, Chinese characters and symbols 2) × height × factor.
double EstimatedTextWidth(const QString& text, double height, double factor = 0.5);

// ---- Grain size -------------------------------------------------------
// The drawing unit of the grain-size chart (the single-precision 0x3D41DD1A).
constexpr float kGrainUnit = 0.04733f;

// x of a grain diameter d (mm) on the chart: -log10(d).
double GrainX(double diameter);

// The diameters of the vertical grid: the border at 200 mm, then for the
// decades starting at 100, 10, 1, 0.1 and 0.01 mm the ten multiples
// m × start / 10, m = 10 … 1 (so each inner decade boundary twice).
std::vector<double> GrainGridDiameters();

// The method text above the chart, by the method flags.
QString GrainMethodText(bool sieve, bool hydrometer, bool pipette);

// Fractions finer (0 … 1) read off the grading curve at 0.001, 0.005 and
// 60 mm; each may be missing when the curve does not reach its diameter.
struct GrainCurveFractions {
  bool has001 = false, has005 = false, has60 = false;
  double f001 = 0.0, f005 = 0.0, f60 = 0.0;
};

// The clay percentage (0.005 to 0.001 mm) from the curve.
double GrainClayFromCurve(const GrainCurveFractions& f);

// Whether the stored coarse percentage c (> 60 mm) is replaced by the
// curve's: only when the stored KL60 is practically 0, the curve reaches
// 60 mm and the two differ by more than 0.1 %.
bool GrainCoarseCorrected(double coarse, double kl60, const GrainCurveFractions& f);

// The grading summary values the table shows (percent).
struct GrainSummary {
  double kl60 = 0, kl40 = 0, kl20 = 0, kl10 = 0, kl5 = 0, kl2 = 0, kl1 = 0, kl_5 = 0, kl_25 = 0, kl_1 = 0, kl_075 = 0,
         kl_05 = 0, kl_01 = 0, kl_005 = 0, kl_002 = 0, kl0 = 0;
};

// Applies the coarse correction to the summary (KL60 from the curve, KL40
// takes the difference to the stored coarse total). False when nothing changed.
bool CorrectGrainSummary(GrainSummary& s, double coarse, const GrainCurveFractions& f);

// The fine-soil table: everything finer than 0.075 mm stands in KL0 alone.
bool GrainFineSoilTable(const GrainSummary& s);

// The texts of the fraction row and of the value row of the grading table
// ("!%.2f" each, empty below 0.000001), and the column widths in grain units.
struct GrainTable {
  QStringList groups;            // group row texts
  std::vector<float> groupWidths;
  QStringList fractions;         // fraction row texts
  std::vector<float> fractionWidths;
  QStringList values;            // value row texts
};
GrainTable GrainTableTexts(const GrainSummary& s, double clay);

// "!%.2f" of a percentage, empty when below 0.000001.
QString GrainValueText(double v);


// ---- Compaction -------------------------------------------------------
// The moisture division count of a specimen: ⌊largest − smallest + 3⌋ of
// its moisture contents (smallest starting from 100, largest from 0); 0 for
// fewer than two values.
int CompactionDivisions(const std::vector<double>& moisture);

// A value rounded to one decimal the way the sheet does it: printed "%.1f"
// and read back.
double RoundTrip1(double v);

// The dry-density axis of a chart: r = dmax − dmin (rounded), bottom
// dmin − r, top dmax + r + 0.3 when r is below 0.1, else bottom + 3 r (all
// rounded). False when there are no densities or the axis has no height.
bool CompactionDensityAxis(const std::vector<double>& density, double& yMin, double& yMax);

// Tick labels: moisture "%.0f" of x0 + j for even j, empty for odd j;
// density "%.2f" at the ticks 0, 5, 10 and 15 of 16, else empty.
QString CompactionMoistureLabel(int x0, int j);
QString CompactionDensityLabel(double yMin, double yMax, int j);

// ---- Unconfined compression -------------------------------------------
// The rounded axis rule: step k from k0 upwards by 1 until
// n = ⌊(max + k/2) / k⌋ is at most 10. A non-finite or negative max counts as 0.
struct RoundedAxis {
  double step = 0.0;
  int count = 0;
};
RoundedAxis RoundedAxisRule(double max, double k0);

// The stress scale of the stored curves against the readings:
// (ky × (nY + 2)) / (kx × (nX + 1)).
double UnconfinedCurveRatio(const RoundedAxis& strain, const RoundedAxis& stress);

// Chart points without NaN or infinite coordinates.
CFPointArray FinitePoints(const CFPointArray& pts);

// ---- Collapsibility ---------------------------------------------------
// The layout of one collapse chart from its load steps: a 50 × 25 plot
// divided into one more division than there are steps, whole units per
// division (at least 1), a pressure step of whole tens (hundreds from a
// step of 100 kPa on) and a coefficient step of whole hundredths.
struct CollapseLayout {
  int nx = 1, ny = 1;
  double dx = 50, dy = 25;
  double pw = 50, ph = 25;
  double kP = 10, kC = 0.01;
  double s = 50.0 / 28, W = 0, H = 0;
  double xmax() const { return nx * kP; }
  double ymax() const { return ny * kC; }
};
CollapseLayout CollapseChartLayout(const std::vector<double>& pressures, const std::vector<double>& coefficients);


// ---- Shrinkage --------------------------------------------------------
// The axes of the shrinkage sheet from the largest moisture content and the
// largest linear shrinkage of all its readings (percent): moisture up to
// at least 40 in steps of 5 (10 from 50 on), shrinkage up to at least 10;
// an axis whose top stays below its largest reading gets one more division.
struct ShrinkageAxes {
  double xStep = 5, yStep = 1;
  int nX = 8, nY = 10;
};
ShrinkageAxes ShrinkageAxesFor(double maxMoisture, double maxShrinkage);

// The end of the straight part of the shrinkage-limit construction, from
// (zero, 0) through (limit, top) up to y = top + 1, or to x = 0 when it
// would end left of it. False (no line) for a top of 0, a limit equal to
// the zero-shrinkage moisture or a non-finite end.
bool ShrinkageStraightEnd(double limitX, double zeroX, double top, double& x, double& y);

}  // namespace sheets
