/*
 * Limits the control points of a curve and draws its computed samples as a polyline into either
 * kind of target. DrawDxf computes first and then draws; DrawPolyline3D and DrawPolyline use the
 * samples as they stand, so their callers must have called Compute.
 */
#include "peda/formview/CSplineElement.h"

#include "platform/ui/MessageBox.h"

namespace {
const QString kTooManyPoints = QStringLiteral("控制点数超过最大点数100,请减少控制点数!");
// One less than the sample count: the last sample is never drawn.
constexpr int kVertices = SplineCalc::kSamples - 1;
}  // namespace

bool CSplineElement::SetControlPoints(int count, const CFPointArray& points) {
  // 100 points pass and 101 are refused before the base class is reached, so the earlier points
  // stay.
  if (count > kMaxControlPoints) {
    AfxMessageBox(kTooManyPoints);
    return false;
  }
  return SplineCalc::SetControlPoints(count, points);
}

bool CSplineElement::DrawDxf(CDXF_3D* target) {
  if (!target) return false;
  if (get_m_byteStatus() == 0)
    target->SetCurColor(QString::number(6));
  else if (get_m_byteStatus() == 1)
    target->SetCurColor(QString::number(2));
  Compute();
  // A curve without samples counts as done here, whereas the polyline methods return false for it.
  if (!HasSamples()) return true;
  return DrawPolyline3D(target);
}

void CSplineElement::samplesForPolyline(float* x, float* y) const {
  for (int i = 0; i < kVertices; ++i) {
    x[i] = float(SampleX(i));
    y[i] = float(SampleY(i));
  }
}

bool CSplineElement::DrawPolyline3D(CDXF_3D* target) {
  if (!target || !HasSamples()) return false;
  float x[kVertices], y[kVertices], z[kVertices] = {}, zero[kVertices] = {};
  samplesForPolyline(x, y);
  target->Draw_Pline(kVertices, x, y, z, zero, 0, zero, zero, 0);
  return true;
}

bool CSplineElement::DrawPolyline(CBase_SGT* target) {
  if (!target || !HasSamples()) return false;
  float x[kVertices], y[kVertices], zero[kVertices] = {};
  samplesForPolyline(x, y);
  target->Draw_Pline(kVertices, x, y, zero, zero, zero, 0, 0.0f);
  return true;
}

bool CSplineElement::GetGripPoints(CFPointArray& points) {
  GetControlPoints(points);
  return true;
}

bool CSplineElement::MoveGripPoint(int index, const CFPoint& offset, QString& text) {
  text.clear();
  MoveControlPoint(index, offset);
  return true;
}
