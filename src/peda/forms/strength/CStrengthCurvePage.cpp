#include "peda/forms/strength/CStrengthCurvePage.h"

#include "peda/forms/strength/DirectShearChart.h"
#include "peda/formview/CurveElements.h"
#include "platform/draw/Dxf.h"

// The graph window must not show a drawing that goes first.
CStrengthCurvePage::~CStrengthCurvePage() { m_wndGraph.SetDxf(nullptr); }

void CStrengthCurvePage::Redraw() {
  BuildChart();
  BuildCurves();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
}

void CStrengthCurvePage::RefreshCurve() {
  BuildChart();
  ClearCurves();
  if (HasReadings()) CreateCurvesFromPoints();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
  ShowResults();
}

void CStrengthCurvePage::NewDrawing() {
  m_wndGraph.SetDxf(nullptr);
  m_pDrawing.reset(NewMemDxf());
  shearchart::AddSongti(m_pDrawing.get());
  m_pDrawing->SetCurColor(QStringLiteral("0"));
}

void CStrengthCurvePage::ShowDrawing() {
  m_wndGraph.SetDxf(m_pDrawing.get());
  m_wndGraph.All();
}

int CStrengthCurvePage::AddSpline(CSplineElement* curve, const CFPointArray& points, float tension) {
  curve->SetControlPoints(static_cast<int>(points.size()), points);
  curve->m_afSpare[2] = tension;
  curve->set_Gjlx(1);
  const int id = m_wndGraph.GetNextID(1);
  curve->set_m_dwGouJianID(id);
  curve->set_m_dwGouJianNO(1);
  m_wndGraph.AddGouJian(curve);
  m_wndGraph.InvalObj(curve);
  return id;
}

CFPointArray CStrengthCurvePage::ToArray(const QVector<QPointF>& points) {
  CFPointArray out;
  for (const QPointF& p : points) out.append(CFPoint(static_cast<float>(p.x()), static_cast<float>(p.y()), 0.0f));
  return out;
}

QVector<QPointF> CStrengthCurvePage::ControlPoints(const CSplineElement* curve) {
  QVector<QPointF> out;
  if (!curve) return out;
  for (const CFPoint& p : curve->ControlPoints()) out.append(QPointF(p.x, p.y));
  return out;
}
