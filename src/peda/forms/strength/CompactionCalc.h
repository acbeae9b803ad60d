#pragma once
// What the compaction test computes, free of widgets and databases: the soil
// mass and wet density of a compaction point, the masses and moisture of a
// moisture tin (from gross masses to net ones and back), the mean moisture of
// a point with its warning, the dry density, the pairing of the moisture and
// density records by their sequence number, the chart frame of the ρ-ω chart
// and its coordinates, and the zero-air-voids (saturation) points.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include "peda/formview/FormCalc.h"

namespace compactcalc {

using physcalc::Cell;

// Mass of the compacted soil (g): mould and soil (g) less the mould mass
// (kg, taken in single precision and times 1000 in single precision); two
// places, halves to even; empty when not positive or an operand is missing.
Cell soilMass(const Cell& mouldAndSoil, const Cell& mouldKg);
// Wet density (g/cm³) = soil mass / mould volume, two places; empty when not positive.
Cell wetDensity(const Cell& soil, const Cell& volume);

// One moisture tin of a compaction point.
struct TinRow {
  Cell tare;      // tin (g)
  Cell wetGross;  // tin and wet soil
  Cell dryGross;  // tin and dry soil
  Cell wet;       // wet soil
  Cell dry;       // dry soil
  Cell moisture;  // %
};
enum class TinEdit { Number, GrossMass, NetMass, Other };
// Recomputes a tin after an edit: from gross masses the net masses (the tin
// mass need not be given: a missing one gives no net mass), from net masses
// the gross ones (only with a tin mass), and the moisture to two places.
TinRow recalcTin(const TinRow& in, TinEdit edit);

// The mean moisture of a point's two tins, one decimal (single precision,
// halves to even); one tin alone counts by itself. `apart` when both are
// given and differ by more than 1 %.
struct MeanMoisture {
  Cell mean;
  bool apart = false;
};
MeanMoisture meanMoisture(const Cell& w1, const Cell& w2);
// ρd = ρ / (1 + 0.01 w), single precision, two places; empty unless both are positive.
Cell dryDensity(const Cell& wet, const Cell& moisture);

// A record of a point as stored: its sequence number, whether it takes part, its value.
struct PointRecord {
  int sequence = 0;
  bool takesPart = true;
  Cell value;
};
struct Point {
  float moisture = 0.0f;
  float density = 0.0f;
};
// The measured points: moisture and density records of equal sequence
// number, both taking part and both positive, in order of moisture. A
// record without partner is left out with a line in *messages.
QVector<Point> pairPoints(const QVector<PointRecord>& moisture, const QVector<PointRecord>& density, QStringList* messages);

// The points as one text ("w:ρ" to five places, joined by ";"). A stored
// curve keeps the text of the points it was shaped on and stands only while
// the measured points are still those.
QString pointsKey(const QVector<Point>& points);

// The ρ-ω chart: x = w - x0 (one unit per percent), y = (ρd - y0) · H / (y1 - y0).
struct Frame {
  float height = 9.0f;
  float x0 = 0.0f, x1 = 0.0f;
  float y0 = 0.0f, y1 = 0.0f;
  int lines = 0;  // vertical grid lines 0 … lines - 1
  float textHeight() const { return height / 20.0f; }
  QPointF toChart(float w, float rho) const;
  // The dry density and the moisture of a chart point.
  float densityAt(float y) const { return y / height * (y1 - y0) + y0; }
  float moistureAt(float x) const { return x0 + x; }
};
// The frame of the measured points; false (frame untouched) with fewer than two.
bool chartFrame(const QVector<Point>& points, Frame* frame);
// Ten zero-air-voids points from the wettest measured moisture towards the
// moisture of the densest point, ρ = 100 Gs / (100 + w Gs), in chart
// coordinates; none with fewer than three points or Gs not above 0.01.
QVector<QPointF> saturationPoints(const QVector<Point>& points, double gs, const Frame& frame);

}  // namespace compactcalc
