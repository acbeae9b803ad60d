#pragma once
// The background of the compression-curve page, drawn into a drawing of the
// drawing library (no widgets): the grid of the e~p or the e~logp chart with
// its labels, the axis titles, the chart title and the measured points as
// circles. The curves and lines are elements of the graph window on top.

#include "peda/forms/consolidation/CompressionCalc.h"

class CBase_SGT;

namespace gjchart {

// Adds the text style "Songti" (宋体, width factor 0.75) and makes it current.
void AddSongti(CBase_SGT* dxf);
// Grid, labels and titles of the chart in colour "0", then the points in
// colour "3" (circles from two steps on; the initial state gets none).
void DrawChart(CBase_SGT* dxf, const gjcompress::ChartGeometry& g);

}  // namespace gjchart
