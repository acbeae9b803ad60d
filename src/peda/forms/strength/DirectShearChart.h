#pragma once
// The chart of the direct shear curve page, drawn into a drawing of the
// drawing library (no widgets): grid lines every 50 kPa with their labels,
// the axis titles, the chart title and the measured points as circles. The
// strength line is an element of the graph window, not part of this drawing.

#include <QVector>

#include "peda/forms/strength/DirectShearCalc.h"

class CBase_SGT;

namespace shearchart {

// Adds the text style "Songti" (宋体, width factor 0.75) and makes it current.
void AddSongti(CBase_SGT* dxf);
// Draws the axes (and sets *axes) and the points. With fewer than two
// points nothing is drawn and *axes keeps what it held; false then.
bool DrawChart(CBase_SGT* dxf, const QVector<float>& pressures, const QVector<float>& strengths,
               shearcalc::ChartAxes* axes);

}  // namespace shearchart
