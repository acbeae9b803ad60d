#include "peda/forms/triaxial/TriaxialEnvelopeLines.h"

#include <optional>

#include "peda/forms/triaxial/TriaxialEnvelope.h"
#include "platform/text/Numbers.h"

bool CTriaxialEnvelopeLine::DrawDxf(CDXF_3D* target) {
  const bool result = CLineElement::DrawDxf(target);
  if (!m_pOwnerPage) return result;
  const std::optional<triaxenv::LineStrength> s =
      triaxenv::lineStrength({{m_ptStart.x, m_ptStart.y}, {m_ptEnd.x, m_ptEnd.y}});
  m_pOwnerPage->setEnvelopeStrength(Effective(), s ? s->phiDegrees : -1.0, s ? s->c : -1.0);
  if (!target || !s) return result;
  if (BelowTotal() && !m_pOwnerPage->showsEnvelopeChart()) return result;

  const double X = m_pOwnerPage->envelopeChartWidth(), Y = m_pOwnerPage->envelopeChartHeight();
  const float h = float(X / 25.0);
  const float x = float(X + X / 15.0);
  float y = float(Y) - (BelowTotal() ? 4.0f : 1.0f) * h;
  const float sub = BelowTotal() ? h : 0.7f * h;
  target->SetCurColor(QStringLiteral("3"));
  target->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0.0f, 0.75f);
  target->SetCurStyle(QStringLiteral("Songti"));
  target->Draw_Text(x, y, 0.0f, h, 0.0f, QStringLiteral("C"));
  target->Draw_Text(x + 0.7f * h, y, 0.0f, sub, 0.0f, Subscript());
  target->Draw_Text(x + 1.5f * h, y, 0.0f, h, 0.0f, QStringLiteral(" = %1kPa").arg(text::formatFixed(s->c, 1)));
  y -= 1.5f * h;
  target->Draw_Text(x - 0.4f * h, y, 0.0f, h, 0.0f, QStringLiteral("φ"));
  target->Draw_Text(x + 0.7f * h, y, 0.0f, sub, 0.0f, Subscript());
  target->Draw_Text(x + 1.5f * h, y, 0.0f, h, 0.0f, QStringLiteral(" = %1°").arg(text::formatFixed(s->phiDegrees, 1)));
  return result;
}
