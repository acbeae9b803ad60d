/*
 * Draws the fitted and the limit line of the chart and, at each redraw, works out anew where the
 * two cross, hands the texts to the owner form and moves the guides there. Each line finds the
 * other through the host while drawing, so neither keeps a pointer to it. A line without an owner
 * just draws.
 */
#include "peda/forms/collapse/ShrinkageElements.h"

#include <cmath>

#include "platform/draw/GraphWnd.h"
#include "platform/text/Numbers.h"

namespace {
// Moves a guide to the vertical from (x, y) down to the axis and regenerates it.
void placeGuide(ShrinkageHost* host, ShrinkageHost::Role role, float x, float y) {
  CLineElement* guide = host->shrinkageElement(role);
  // A coordinate that is not finite leaves the guide where it was.
  if (!guide || !std::isfinite(x) || !std::isfinite(y)) return;
  guide->m_ptStart = CFPoint(x, y, 0.0f);
  guide->m_ptEnd = CFPoint(x, 0.0f, 0.0f);
  guide->ReGen();
  if (CGraphWnd* g = host->shrinkageGraph()) g->update();
}
}  // namespace

bool CShrinkageFitLine::DrawDxf(CDXF_3D* target) {
  const bool drawn = CLineElement::DrawDxf(target);
  if (!m_pOwnerForm) return drawn;
  const CLineElement* limit = m_pOwnerForm->shrinkageElement(ShrinkageHost::LimitLine);
  if (!limit) return false;
  float p[2] = {0.0f, 0.0f};
  const bool crossed = IntersectWith(limit, 3, p);
  // The chart plots twice the linear shrinkage, so a drawn slope of 0.90 is a coefficient of 0.45.
  // A vertical line has no slope and leaves the text as it is.
  if (!IsVertical()) m_pOwnerForm->showCoefficient(text::formatFixed(std::fabs(GetSlope()) / 2.0, 2));
  if (crossed) {
    m_pOwnerForm->showLimit(text::formatFixed(p[0], 1));
    placeGuide(m_pOwnerForm, ShrinkageHost::LimitGuide, p[0], p[1]);
  }
  const float t = static_cast<float>(m_pOwnerForm->fitThreshold());
  placeGuide(m_pOwnerForm, ShrinkageHost::ThresholdGuide, t, GetYAtX(t));
  return drawn;
}

bool CShrinkageLimitLine::DrawDxf(CDXF_3D* target) {
  const bool drawn = CLineElement::DrawDxf(target);
  if (!m_pOwnerForm) return drawn;
  const CLineElement* fit = m_pOwnerForm->shrinkageElement(ShrinkageHost::FitLine);
  if (!fit) return false;
  float p[2] = {0.0f, 0.0f};
  if (fit->IntersectWith(this, 3, p)) {
    m_pOwnerForm->showLimit(text::formatFixed(p[0], 1));
    placeGuide(m_pOwnerForm, ShrinkageHost::LimitGuide, p[0], p[1]);
  }
  return drawn;
}

bool CShrinkageCurve::MoveGripPoint(int index, const CFPoint& offset, QString& /*text*/) {
  MoveControlPoint(index, offset);
  return true;
}
