#pragma once
// The stress-strain chart of the unconfined compression curve page, drawn
// into a drawing of the drawing library (no widgets): the square grid with
// its strain and stress labels, the titles and the legend, and the readings
// as markers (■ undisturbed, ◆ remoulded). The curves are elements of the
// graph window.

#include <QPointF>
#include <QVector>

#include "peda/forms/strength/UnconfinedCalc.h"

class CBase_SGT;

namespace unconfinedchart {

void DrawFrame(CBase_SGT* dxf, const unconfinedcalc::ChartScale& scale);
// The markers of the readings, given in chart units (strain, stress / k).
void DrawMarkers(CBase_SGT* dxf, const QVector<QPointF>& undisturbed, const QVector<QPointF>& remoulded,
                 const unconfinedcalc::ChartScale& scale);

}  // namespace unconfinedchart
