#pragma once
// The fixed part of the time-settlement charts of the coefficient-of-
// consolidation form, drawn into a drawing of the drawing library: grid
// lines at the time ticks and the deformation steps, their labels, the axis
// titles, the chart title and a small circle at every reading. The form
// shows it under its curve elements; the same drawing writes to DXF.

#include "peda/forms/consolidation/TimeCurveCalc.h"

class CBase_SGT;

namespace timechart {

// Adds the text style "Songti" (宋体, width factor 0.75) and makes it current.
void AddSongti(CBase_SGT* dxf);
// Frame, labels, titles (colour "0") and the reading circles (colour "3",
// radius L/110) of the chart.
void DrawChart(CBase_SGT* dxf, const timecurve::Chart& chart);
// Length of a label as the charts measure it: a Chinese character counts two.
int byteLength(const QString& text);

}  // namespace timechart
