/*
 * Each line draws its base element first, then calls its page, and returns the base's result
 * whatever the page answers.
 */
#include "peda/forms/limits/LimitLines.h"

#include "peda/forms/limits/CDsqxPage.h"
#include "peda/forms/limits/CLhqxPage.h"
#include "platform/draw/Dxf.h"

bool CConeLine::DrawDxf(CDXF_3D* target) {
  const bool drawn = CLineElement::DrawDxf(target);
  // Runs even with a null target, unlike the cup line, which then skips its page.
  if (m_pPage) m_pPage->OnLineRegenerated(this);
  return drawn;
}

bool CCupFlowLine::DrawDxf(CDXF_3D* target) {
  const bool drawn = CLineElement::DrawDxf(target);
  if (!m_pPage || !target) return drawn;
  float y25 = 0.0f;
  if (!m_pPage->OnFlowLineRegenerated(this, &y25)) return drawn;
  target->SetCurLType(QStringLiteral("DASHED"));
  target->SetCurColor(3);
  target->Draw_Line(limitscalc::cupX(5.0), y25, limitscalc::cupX(25.0), y25, 0.1f);
  // The line type set above stays current on the target, so later drawing would come out dashed.
  target->SetCurLType(QStringLiteral("CONTINUOUS"));
  return drawn;
}
