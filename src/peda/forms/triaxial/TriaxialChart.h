#pragma once
// The layout of the triaxial curve charts, without widgets: axis ranges, tick
// steps and counts, tick labels, titles, text height and the vertical scale
// of the strain charts, the envelope and stress-path charts; the width of a
// text as the drawings estimate it (half its height per GBK byte); the places
// of point markers and legend lines. The curve pages draw what these say.

#include <QString>
#include <QStringList>
#include <vector>

#include "peda/forms/triaxial/TriaxialCalc.h"

namespace triaxchart {

// The most intervals an axis counts (a chart's maxima are bounded long before).
inline constexpr int kMostIntervals = 100000;
// The step of a maximum M: t = trunc(M / d), step = (t / r + 1) * r in whole numbers.
int stepOf(double maximum, int divisor, int rounding);
// The interval count of an axis of step s covering M, starting from c0:
// down while s c 0.85 > M (not below 3), up while s c < M (at most
// kMostIntervals), plus one spare.
int fitCount(double maximum, double step, int start);
// The estimated width of a text of height `height`: half the height per GBK byte.
double textWidth(const QString& text, double height);

// What a chart is made of (drawing units).
struct Chart {
  bool drawn = false;            // false: nothing to draw, not even axes
  double width = 0, height = 0;  // W, H
  double textHeight = 0;         // h
  double yScale = 1.0;           // data value per drawing unit (strain charts)
  std::vector<double> xTicks, yTicks;
  QStringList xLabels, yLabels;  // one per tick
  QString xTitle, yTitle, title;
  // The stress path writes its axis titles as fractions, drawn in pieces.
  bool fractionTitles = false;
};

// Strain charts by method and curve type (CU 1, 2, 4; CD 1, 2, 3; UU 1) from
// the largest axial strain and the largest plotted value. A chart whose
// maxima lie beyond a million (kPa, %) is not drawn, nor are the others.
Chart strainChart(triaxcalc::Method method, int curveType, double maxStrain, double maxValue);
// The envelope chart from the largest major stress (centre + radius) and the largest radius.
Chart envelopeChart(triaxcalc::Method method, double maxMajor, double maxRadius);
// The CU stress-path chart from the largest p + q and the largest q.
Chart stressPathChart(double maxSum, double maxQ);

// The y of a value on a strain chart (ratio charts start at 1).
double strainChartY(triaxcalc::Method method, int curveType, double value, double yScale);
bool isRatioChart(triaxcalc::Method method, int curveType);

// The marker symbols; curve k takes marker k modulo their count.
const QStringList& markers();
QString markerOf(int curve);
// A legend line of a curve: its marker, a dash and the pressure ("50.5kPa").
QString legendLine(int curve, double pressureKPa);
struct Place {
  double x = 0, y = 0, height = 0;
};
// Where the marker of a point (x, y) goes on a chart of height H.
Place markerPlace(double x, double y, double chartHeight);
// Where legend line k goes, right of a chart of height H.
Place legendPlace(int line, double chartHeight);

}  // namespace triaxchart
