#pragma once
// CStrengthCurvePage: the curve pages of the strength forms draw their chart
// into a drawing of their own (the Song typeface, colour 0) that the graph
// window shows, and lay their curves over it. A redraw builds the chart of
// the form's current specimen, then the curves (stored ones where they still
// belong to the readings, else new ones from the readings), and starts the
// undo history afresh.

#include <QPointF>
#include <QVector>
#include <memory>

#include "peda/formview/CCurvePage.h"
#include "platform/draw/DrawTypes.h"

class CSplineElement;
class DXF;

class CStrengthCurvePage : public CCurvePage {
  Q_OBJECT
 public:
  ~CStrengthCurvePage() override;

  void Redraw() override;
  // The chart drawing as last built; null before the first.
  const DXF* Drawing() const { return m_pDrawing.get(); }

  // Chart points as the graph elements take them, and back.
  static CFPointArray ToArray(const QVector<QPointF>& points);
  static QVector<QPointF> ControlPoints(const CSplineElement* curve);

 protected:
  using CCurvePage::CCurvePage;

  // The chart of the form's current specimen: axes, points and the scale the curves use.
  virtual void BuildChart() = 0;
  // The curves over the chart and the results they give.
  virtual void BuildCurves() = 0;
  // The chart again and new curves from the readings, the stored ones dropped.
  void RefreshCurve() override;
  // Takes the curves off the graph window.
  virtual void ClearCurves() = 0;
  // Whether the chart has readings to lay curves through.
  virtual bool HasReadings() const { return true; }
  // New curves through the readings.
  virtual void CreateCurvesFromPoints() = 0;
  // A new empty drawing, the graph window showing nothing until ShowDrawing.
  void NewDrawing();
  void ShowDrawing();
  // Adds `curve` through `points` (smoothing `tension`) to the graph window; its id.
  int AddSpline(CSplineElement* curve, const CFPointArray& points, float tension);

  std::unique_ptr<DXF> m_pDrawing;
};
