#pragma once
// The triaxial charts drawn into a drawing: the frame of a chart as
// TriaxialChart lays it out (grid, tick labels, axis and chart titles), and
// what belongs to the data without being editable: the point markers and the
// legend of the strain charts, the small circles of the stress path and the
// Mohr half circles of the envelope chart (CU: the effective ones dashed).
// Texts use the style "Songti", marks colour 3.

#include <QStringList>
#include <vector>

#include "peda/forms/triaxial/TriaxialChart.h"
#include "peda/forms/triaxial/TriaxialEnvelope.h"
#include "peda/forms/triaxial/TriaxialStoredCurves.h"

class CBase_SGT;

namespace triaxchart {

// Adds the text style "Songti" (宋体, width factor 0.75) and makes it current.
void AddSongti(CBase_SGT* dxf);
// Grid, tick labels and titles; nothing when the chart is not drawn.
void DrawFrame(CBase_SGT* dxf, const Chart& chart);
// Markers of every point (curve k takes marker k, repeating after the
// eighth) and a legend line per pressure, right of the chart. The points are
// in drawing units; the pressures are numbers ("50.5" shows as 50.5kPa).
void DrawStrainMarks(CBase_SGT* dxf, const Chart& chart, const std::vector<triaxcurves::Curve>& curves,
                     const std::vector<double>& pressures);
// A small circle at every stress-path point.
void DrawPathMarks(CBase_SGT* dxf, const Chart& chart, const std::vector<triaxcurves::Curve>& curves);
// The upper half circle of every failure row; with `effective`, also the
// dashed half circle shifted by the row's pore pressure where one was read.
void DrawMohrCircles(CBase_SGT* dxf, const std::vector<triaxenv::FailureRow>& rows, bool effective);

}  // namespace triaxchart
