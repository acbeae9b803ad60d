#pragma once
// The computations of the shrinkage test of expansive soil, without widgets.
// The chart works in drawing units: x the moisture content (%), y twice the
// linear shrinkage (%). Here: the linear shrinkage and moisture of a reading,
// the chart extents, the points of the chart and of the line fit, the fitted
// first-stage line with the shrinkage coefficient and limit (single
// precision), the same lines restored from stored results, the volumetric
// shrinkage, and the stored texts of the curve's control points.

#include <QPointF>
#include <QString>
#include <QVector>
#include <optional>

#include "peda/forms/collapse/CollapseCalc.h"

namespace shrinkcalc {

using physcalc::Cell;
using collapsecalc::CellAction;
using collapsecalc::Coefficient;

namespace msg {
extern const QString kZeroDryMass;
}  // namespace msg

// Linear shrinkage (%) = (reading − 100 × initial reading) / 20, "%.2f"
// (reading in 0.01 mm, initial reading in mm, specimen 20 mm high); either
// empty clears the cell.
Coefficient linearShrinkage(const Cell& reading, const Cell& initialReading);
// Moisture (%) = (mass / dry mass − 1) × 100, "%.1f"; either empty clears the
// cell, a zero dry mass clears it with a message.
Coefficient moisture(const Cell& mass, const Cell& dryMass);
// Volumetric shrinkage (%) = 100 − d² h × 100 / 76.3848 (6.18 cm × 6.18 cm × 2 cm
// of the ring specimen), "%.1f"; none when either is missing.
std::optional<double> volumetricShrinkage(const Cell& height, const Cell& diameter);

struct Extents {
  float x = 40.0f;     // moisture axis end, a multiple of 5, at least 40
  float y = 10.0f;     // linear shrinkage axis end, at least 10
  float xStep = 5.0f;  // 5 up to 50, else 10
  int labelStep = 1;   // the linear shrinkage between horizontal lines
  float unit = 2.0f;   // u = x / 20: text height and marker size
};
Extents chartExtents(double maxMoisture, double maxShrinkage);

// One reading of the grid.
struct Reading {
  Cell moisture, shrinkage;  // HSL, XSL
  int included = 0;          // SFCY
  int fit = 0;               // SFNH
};
struct Points {
  QVector<QPointF> chart;  // included readings (both values zero left out)
  QVector<QPointF> fit;    // readings at or above the threshold that may be fitted
  std::optional<QPointF> largest;  // (moisture, 2 × largest shrinkage), the first of equal ones
  double largestShrinkage = -1.0;
};
// The points of at least three readings; fewer give none.
Points collectPoints(const QVector<Reading>& readings, double threshold);

struct Segment {
  QPointF start, end;
};
struct Lines {
  double coefficient = 0.0;  // |slope| / 2
  double intercept = 0.0;    // moisture at zero linear shrinkage (x0)
  double limit = 0.0;        // shrinkage limit (ws)
  Segment fitted;            // from (x0, 0) up past the largest shrinkage
  Segment limitLine;         // horizontal at the largest shrinkage
  std::optional<Segment> limitGuide;  // vertical at ws, when ws > 0
  Segment thresholdGuide;    // vertical at the threshold
};
// The least-squares line through the fit points (single precision); none
// when there is no fit point, no largest point, or the points give no slope.
std::optional<Lines> fitLines(const Points& points, double threshold);
// The lines from stored results (intercept, limit, coefficient) and the
// largest linear shrinkage M of the readings; none when a result is missing.
std::optional<Lines> restoreLines(double intercept, double limit, double coefficient, double largestShrinkage,
                                  double threshold);

// Stored control points: x "%.1f", y the real linear shrinkage (drawing y / 2) "%.2f".
collapsecalc::PointTexts formatControlPoints(const QVector<QPointF>& points);
// Back to drawing units (y doubled); pairs up to the shorter list, empty when either is empty.
QVector<QPointF> parseControlPoints(const QString& x, const QString& y);

}  // namespace shrinkcalc
