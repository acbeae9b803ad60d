#pragma once
// The ρ-ω chart of the compaction curve page, drawn into a drawing of the
// drawing library (no widgets): the grid with moisture labels under every
// other line and dry-density labels at every fifth, the axis titles and the
// chart title, and the measured points as circles. The compaction and the
// saturation curves are elements of the graph window, not of this drawing.

#include <QPointF>
#include <QVector>

#include "peda/forms/strength/CompactionCalc.h"

class CBase_SGT;

namespace compactchart {

// Grid, labels and titles of `frame`.
void DrawFrame(CBase_SGT* dxf, const compactcalc::Frame& frame);
// A circle of radius H / 120 at every chart point, in colour 3.
void DrawPoints(CBase_SGT* dxf, const QVector<QPointF>& chartPoints, const compactcalc::Frame& frame);

}  // namespace compactchart
