#include "peda/forms/consolidation/TimeCurveElements.h"

#include "platform/draw/GraphWnd.h"

namespace {

CFPoint pointOf(const QPointF& p) { return CFPoint(float(p.x()), float(p.y()), 0.0f); }

timecurve::Segment segmentOf(const CLineElement& l) {
  return {QPointF(l.m_ptStart.x, l.m_ptStart.y), QPointF(l.m_ptEnd.x, l.m_ptEnd.y)};
}

// t90 from a fitted line and the curve; writes the result into the host.
std::optional<timecurve::T90Result> applyT90(TimeCurveHost* host, const SplineCalc& curve,
                                             const std::optional<timecurve::T90Line>& slant) {
  if (!slant || !curve.HasSamples()) return std::nullopt;
  const std::optional<timecurve::T90Result> r = timecurve::t90OnCurve(curve, *slant);
  if (!r) return std::nullopt;
  double h1 = 0.0, h2 = 0.0;
  host->StepHeights(&h1, &h2);
  host->SetT90Result(r->t90, timecurve::cvByT90(r->t90, h1, h2));
  return r;
}

}  // namespace

CGouJian* FindTimeElement(TimeCurveHost* host, TimeElement which) {
  if (!host || !host->TimeGraph()) return nullptr;
  return host->TimeGraph()->FindGouJian(host->ElementId(which));
}

bool CT90Curve::DrawDxf(CDXF_3D* target) {
  const bool result = CSplineElement::DrawDxf(target);
  if (!m_pForm) return result;
  if (const auto* line = dynamic_cast<const CLineElement*>(FindTimeElement(m_pForm, TimeElement::T90Line)))
    applyT90(m_pForm, *this, timecurve::t90Line(segmentOf(*line)));
  return result;
}

bool CT90Line::DrawDxf(CDXF_3D* target) {
  const bool result = CLineElement::DrawDxf(target);
  if (!m_pForm || !target) return result;
  const std::optional<timecurve::T90Line> slant = timecurve::t90Line(Segment());
  if (!slant) return result;
  m_pForm->SetT90Zero(m_pForm->TimeFrame().deformation(slant->y0));
  target->SetCurColor(3);
  target->SetCurLType(QStringLiteral("DASHED"));
  target->Draw_Line(pointOf(slant->slantStart), pointOf(slant->slantEnd), 1.0f);
  if (const auto* curve = dynamic_cast<const CSplineElement*>(FindTimeElement(m_pForm, TimeElement::SqrtCurve)))
    if (const std::optional<timecurve::T90Result> r = applyT90(m_pForm, *curve, slant))
      target->Draw_Line(pointOf(r->at), CFPoint(float(r->at.x()), 0.0f, 0.0f), 1.0f);
  target->SetCurLType(QStringLiteral("BYLAYER"));
  return result;
}

void UpdateT50(TimeCurveHost* host) {
  const auto* middle = dynamic_cast<const CLineElement*>(FindTimeElement(host, TimeElement::MiddleLine));
  const auto* tail = dynamic_cast<const CLineElement*>(FindTimeElement(host, TimeElement::TailLine));
  const auto* zero = dynamic_cast<const CLineElement*>(FindTimeElement(host, TimeElement::ZeroLine));
  const auto* curve = dynamic_cast<const CSplineElement*>(FindTimeElement(host, TimeElement::LogCurve));
  if (!middle || !tail || !zero) return;
  const double d0 = zero->m_ptStart.y;
  host->SetT50Zero(host->TimeFrame().deformation(d0));
  if (!curve) return;
  QString why;
  const std::optional<timecurve::T50Result> r =
      timecurve::t50OnCurve(*curve, segmentOf(*middle), segmentOf(*tail), d0, &why);
  host->SetNoT50(why);
  if (!r) return;
  double h1 = 0.0, h2 = 0.0;
  host->StepHeights(&h1, &h2);
  host->SetT50Result(r->t50, timecurve::cvByT50(r->t50, h1, h2));
  CGraphWnd* graph = host->TimeGraph();
  const CFPoint top(float(r->x50), float(r->d50), 0.0f);
  const CFPoint foot(float(r->x50), 0.0f, 0.0f);
  if (auto* guide = dynamic_cast<CLineElement*>(FindTimeElement(host, TimeElement::T50Guide))) {
    guide->m_ptStart = top;
    guide->m_ptEnd = foot;
    graph->InvalObj(guide);
    return;
  }
  auto* guide = new CLineElement(top, foot, 3, 0, 1.0f);
  guide->m_fWidth = 0.002f;
  guide->set_Gjlx(1);
  const int id = graph->GetNextID(1);
  guide->set_m_dwGouJianID(id);
  guide->set_m_dwGouJianNO(1);
  host->SetElementId(TimeElement::T50Guide, id);
  graph->AddGouJian(guide);
}

bool CT50MiddleLine::DrawDxf(CDXF_3D* target) {
  const bool result = CLineElement::DrawDxf(target);
  if (m_pForm) UpdateT50(m_pForm);
  return result;
}

bool CT50TailLine::DrawDxf(CDXF_3D* target) {
  const bool result = CLineElement::DrawDxf(target);
  if (m_pForm) UpdateT50(m_pForm);
  return result;
}

bool CT50ZeroLine::DrawDxf(CDXF_3D* target) {
  const bool result = CLineElement::DrawDxf(target);
  if (!m_pForm) return result;
  // The zero reading follows the zero line even without the other two lines.
  m_pForm->SetT50Zero(m_pForm->TimeFrame().deformation(m_ptStart.y));
  UpdateT50(m_pForm);
  return result;
}
