/*
 * Replaces a chart's background drawing and its one adjustable curve. The caller knows the curve
 * only by the number in `*id`, so a replacement finds and deletes the old element by that id
 * before the new one takes its place.
 */
#include "peda/forms/collapse/CollapseChart.h"

#include "peda/formview/CSplineElement.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/GraphWnd.h"

namespace collapsechart {

DXF* NewBackground(CGraphWnd& graph, std::unique_ptr<DXF>& drawing) {
  graph.SetDxf(nullptr);
  drawing.reset(NewMemDxf());
  DXF* d = drawing.get();
  d->SetCurColor(QStringLiteral("0"));
  d->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0.0f, 0.75f);
  d->SetCurStyle(QStringLiteral("Songti"));
  return d;
}

void RemoveCurve(CGraphWnd& graph, int* id) {
  if (CGouJian* e = graph.FindGouJian(*id)) graph.DeleteGouJian(e);
  *id = -1;
  graph.UndoInit();
}

void ReplaceCurve(CGraphWnd& graph, int* id, std::unique_ptr<CSplineElement> curve, const QVector<QPointF>& points) {
  if (points.size() < 2) return;
  if (CGouJian* e = graph.FindGouJian(*id)) graph.DeleteGouJian(e);
  *id = -1;
  CFPointArray control;
  for (const QPointF& p : points) control.push_back(CFPoint(static_cast<float>(p.x()), static_cast<float>(p.y()), 0.0f));
  // The old curve is already off the chart here, so a refusal leaves `*id` at -1, and the
  // unique_ptr frees the refused element on return.
  if (!curve->SetControlPoints(int(control.size()), control)) return;
  curve->m_afSpare[2] = 0.2f;
  curve->set_Gjlx(1);
  *id = graph.GetNextID(1);
  curve->set_m_dwGouJianID(*id);
  curve->set_m_dwGouJianNO(1);
  graph.AddGouJian(curve.release());  // drawing it shows the results read off it
  graph.update();
}

}  // namespace collapsechart
