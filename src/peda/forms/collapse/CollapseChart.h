#pragma once
// The chart work the collapse and swelling forms share: each draws its axes
// on a fresh background drawing and lays one adjustable curve over it, which
// the technician drags and the form reads its results off.

#include <QPointF>
#include <QVector>
#include <memory>

class CGraphWnd;
class CSplineElement;
class DXF;

namespace collapsechart {

// A fresh background drawing (colour 0, the Song typeface), kept in
// `drawing`; the graph lets go of the old one first. Not yet shown.
DXF* NewBackground(CGraphWnd& graph, std::unique_ptr<DXF>& drawing);

// Takes the curve `*id` off the chart and starts the undo history afresh;
// *id becomes -1.
void RemoveCurve(CGraphWnd& graph, int* id);

// Lays `curve` through `points` (single precision) and puts it on the chart
// in place of the curve `*id`, whose id it then holds. With fewer than two
// points nothing changes; points the curve refuses leave no curve (-1).
void ReplaceCurve(CGraphWnd& graph, int* id, std::unique_ptr<CSplineElement> curve, const QVector<QPointF>& points);

}  // namespace collapsechart
