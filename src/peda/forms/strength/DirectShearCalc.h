#pragma once
// What the direct shear test computes, free of widgets and databases: the
// shear stress of a shearing row from the proving ring's reading, the
// moisture row of the sheared specimen (net from gross masses and back), the
// density after consolidation, the strength line through the measured
// points with its two ends inside the chart, the chart's axes, and the nudges
// of the line by the form's spin arrows. The pages read the cells, look the
// rings, tins and apparatus up, call these and write the cells back.

#include <QPointF>
#include <QString>
#include <QVector>
#include <optional>

#include "peda/formview/FormCalc.h"

namespace shearcalc {

using physcalc::Cell;

// The three methods: the radio index, the text stored in ZJ_SYFF and the
// summary columns of each (friction angle, cohesion, stored line x and y).
struct Method {
  int index;
  const char* text;
  const char* angleColumn;
  const char* cohesionColumn;
  const char* xColumn;
  const char* yColumn;
};
// The method of a radio index (0 slow, 1 quick, 2 consolidated quick); null otherwise.
const Method* methodByIndex(int index);
// The method of a stored text, compared exactly; null for any other text.
const Method* methodByText(const QString& text);

// ---- Shearing record.
// The proving-ring coefficient's unit flag ZJY_LDXSDW: 0 a force per dial
// division (N/0.01mm, the stress is force over area), anything else a
// stress per dial division (kPa/0.01mm).
inline bool isForceCoefficient(int unitFlag) { return unitFlag == 0; }

// Shear stress at failure (kPa) from the coefficient C, the dial reading R
// (0.01 mm divisions) and the specimen area A (cm²): C·R·10/A for a force
// coefficient, C·R otherwise; C enters in single precision, the result is
// rounded to 2 places, halves to even. Empty when a needed reading is
// missing or the area is not positive; a zero or negative stress is
// returned as it is (the caller blanks it).
Cell shearStress(double coefficient, int unitFlag, const Cell& area, const Cell& reading);

// What the "计 算" button does with one row's stress cell.
enum class StressWrite { Keep, Write, Clear };
// A row with a reading (and, for a force coefficient, an area): its positive
// stress is written, a zero or negative one clears the cell; a row without
// them keeps what it holds (a stress typed by hand).
StressWrite stressAction(double coefficient, int unitFlag, const Cell& area, const Cell& reading, Cell* stress);

// ---- Moisture record of the sheared specimen.
struct MoistureRow {
  Cell tare;       // ZJ_HZL tin
  Cell wetGross;   // ZJ_HZST tin and wet soil
  Cell dryGross;   // ZJ_HZGT tin and dry soil
  Cell wet;        // ZJ_ST wet soil
  Cell dry;        // ZJ_GT dry soil
  Cell moisture;   // ZJ_HSL %
};
enum class MoistureEdit {
  Tin,         // ZJ_HH: the tin (and so its mass) changed: net masses from the gross ones, and back
  GrossMass,   // ZJ_HZST, ZJ_HZGT: net masses from the gross ones
  NetMass,     // ZJ_ST, ZJ_GT: gross masses from the net ones
  Other,       // nothing more
};
// Recomputes the row after an edit (the tin mass of a tin of the table
// already in `tare`). Masses to 2 places, the moisture to 1, halves to even;
// a result that is not positive, or that cannot be formed, is empty.
MoistureRow recalcMoisture(const MoistureRow& in, MoistureEdit edit);
// w = (wet - dry) / dry · 100 rounded to 1 place; empty unless both are given,
// dry is not zero and w is positive.
Cell moistureContent(const Cell& wet, const Cell& dry);

// ---- Density after consolidation.
struct DensityResult {
  Cell density;     // g/cm³ as written "%.2f"; empty = clear the cell
  QString message;  // for the message pane when the density cannot be formed for a reason the user can mend
};
// V' = V - s/10 · A (s in mm, A in cm²); ρ = m / V'. With a settlement and no
// ring area (no ring, or a ring not in the table) there is no density and a
// message. No density either when V' or m is not positive.
DensityResult consolidatedDensity(double mass, double volume, double settlement, std::optional<double> ringArea);

// ---- Strength line and chart.
// The chart's extent: axes in steps of 50 kPa, at least two steps each.
struct ChartAxes {
  int nx = 0, ny = 0;
  float xLength = 0.0f;  // 50 · nx
  float yLength = 0.0f;  // 50 · ny
  float textHeight = 0.0f;  // xLength / 25
};
// From the measured points; false (axes untouched) with fewer than two points
// or a value beyond 100 000 kPa, which no direct shear reaches.
bool chartAxes(const QVector<float>& pressures, const QVector<float>& strengths, ChartAxes* axes);

// The ends of the line y = k·x + b inside the chart: the start at the first
// x = 0, 5, 10, … where the line rises above 0.1 kPa; the end at the first
// x = xLength, xLength - 5, … where it is below yLength. Both searches stay
// within the x axis: false when the line never rises above 0.1 kPa on it, or
// never comes below the top of the chart between the start and the axis end.
bool envelopeEnds(float slope, float intercept, const ChartAxes& axes, QPointF* start, QPointF* end);

// The spin arrows. The friction angle moves by the single-precision 0.1
// (up +1, down -1) and the end point follows from the start point; the
// cohesion moves both points up or down by 0.1. Coordinates in single precision.
void nudgeAngle(double angleDegrees, int direction, QPointF* start, QPointF* end);
void nudgeCohesion(int direction, QPointF* start, QPointF* end);
// The single-precision step the arrows use.
inline double spinStep() { return static_cast<double>(0.1f); }

// Friction angle (degrees, in (-90, 90]) and cohesion (kPa, the value at
// zero pressure) of a line; false for a vertical line.
bool lineResults(const QPointF& start, const QPointF& end, double* angle, double* cohesion);

// The byte count of a text in the drawing's code page (a Chinese character counts 2).
int codePageLength(const QString& text);

}  // namespace shearcalc
