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
// The time axis title of a square-root-of-time chart, "t(min)" with a
// raised, smaller "1/2" after the t, centred on centreX with its baseline at
// y and height h. Each of the three texts is placed after the width of the
// one before it, so the exponent never runs into "(min)".
void DrawSqrtTimeAxisTitle(CBase_SGT* dxf, double centreX, double y, double h);
// Length of a label as the charts measure it: a Chinese character counts two.
int byteLength(const QString& text);

}  // namespace timechart
