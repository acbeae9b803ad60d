/*
 * Makes each redraw of the e~logp elements a recalculation whose results go to the owning page.
 * Drawing the curve hands over Cs and places the construction line; drawing either line works out
 * pc from both, so the page holds the value of whichever was drawn last. Without an owner or curve
 * samples no results are computed.
 */
#include "peda/forms/consolidation/CompressionElements.h"

#include <cmath>

#include "peda/forms/consolidation/CompressionCalc.h"
#include "platform/draw/Dxf.h"

bool CELogPCurve::DrawDxf(CDXF_3D* target) {
  const bool drawn = CSplineElement::DrawDxf(target);
  if (!m_pOwner || !HasSamples()) return drawn;
  // An empty result leaves the page's earlier Cs as it was.
  if (const auto cs = gjcompress::swellingIndex(*this, m_pOwner->ReboundX(), m_pOwner->YScale(), m_pOwner->EBottom()))
    m_pOwner->SetCs(*cs);
  CFPointArray controls;
  GetControlPoints(controls);
  const auto [m, p] =
      gjcompress::casagrandePlacement(*this, controls, static_cast<int>(m_pOwner->ReboundX().size()), m_pOwner->Extent());
  m_pOwner->PlaceCasagrande(m, p);
  return drawn;
}

bool CCasagrandeLine::DrawDxf(CDXF_3D* target) {
  CELogPCurve* curve = m_pOwner ? m_pOwner->LogCurve() : nullptr;
  if (!curve || !curve->HasSamples()) return false;
  const double extent = m_pOwner->Extent();
  const gjcompress::Construction c = gjcompress::casagrandeConstruction(*curve, m_ptStart, extent);
  // Both ends are taken over before the base class draws, so the line appears at the recomputed
  // position and not where it was dragged to.
  m_ptStart = c.start;
  m_ptEnd = c.end;
  const bool drawn = CLineElement::DrawDxf(target);
  target->SetCurColor(QStringLiteral("3"));
  target->Draw_Line(c.start, c.horizontal, 1.0f);
  target->Draw_Line(c.start, c.tangent, 1.0f);
  target->Draw_Line(c.start, c.bisector, 1.0f);
  if (const CCompressionLine* line = m_pOwner->CompressionLine())
    m_pOwner->SetPc(gjcompress::preconsolidationPressure(c.start, c.bisector, line->m_ptStart, line->m_ptEnd));
  else
    m_pOwner->ShowNoPc();
  return drawn;
}

bool CCompressionLine::DrawDxf(CDXF_3D* target) {
  const bool drawn = CLineElement::DrawDxf(target);
  CELogPCurve* curve = m_pOwner ? m_pOwner->LogCurve() : nullptr;
  if (!curve || !curve->HasSamples()) return false;
  if (const auto cc = gjcompress::compressionIndex(m_ptStart, m_ptEnd, m_pOwner->YScale())) m_pOwner->SetCc(*cc);
  // Only the construction's start point is used here; the rest is worked out from the curve again,
  // so pc follows a moved compression line without redrawing the construction line.
  if (const CCasagrandeLine* cas = m_pOwner->CasagrandeLine())
    m_pOwner->SetPc(gjcompress::preconsolidationAt(*curve, cas->m_ptStart, m_pOwner->Extent(), m_ptStart, m_ptEnd));
  else
    m_pOwner->ShowNoPc();
  return drawn;
}
