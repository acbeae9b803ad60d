/*
 * Draws the spline first, then hands the curve to its form, provided it has samples.
 */
#include "peda/forms/collapse/CCollapseCurve.h"

bool CCollapseCurve::DrawDxf(CDXF_3D* target) {
  CSplineElement::DrawDxf(target);
  if (m_pHost && HasSamples()) m_pHost->collapseCurveDrawn(*this);
  return true;
}

bool CCollapseCurve::MoveGripPoint(int index, const CFPoint& offset, QString& /*text*/) {
  MoveControlPoint(index, offset);
  return true;
}
