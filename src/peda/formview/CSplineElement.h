#pragma once
// CSplineElement: the smooth curve element of the test charts. It passes
// through the caller's control points (SplineCalc holds the computation and
// the lookups), is drawn into graph windows and drawings, and offers its
// control points as grips. The curve classes of the test forms derive from it.

#include <QString>

#include "peda/formview/SplineCalc.h"
#include "platform/draw/GouJian.h"

class CSplineElement : public CGouJian, public SplineCalc {
 public:
  CSplineElement() = default;
  GOUJIAN_COPYABLE(CSplineElement)

  // As SplineCalc's, and a count above 100 is also told to the user.
  bool SetControlPoints(int count, const CFPointArray& points);

  // Colour by status (0: 6, 1: 2, other: the target's), then Compute and the
  // polyline of samples 0..148. An element that cannot compute draws nothing.
  bool DrawDxf(CDXF_3D* target) override;
  bool GetGripPoints(CFPointArray& points) override;
  // Adds the offset to control point `index`; the text becomes empty.
  bool MoveGripPoint(int index, const CFPoint& offset, QString& text) override;
  // The 149-vertex polyline into an element picture or into a drawing (the
  // result-curve sheets call Compute and then DrawPolyline).
  virtual bool DrawPolyline3D(CDXF_3D* target);
  virtual bool DrawPolyline(CBase_SGT* target);

  // Four values carried for the pages (the third is set to 0.1 or 0.2 by
  // some); the element does not read them.
  float m_afSpare[4] = {0.0f, 0.0f, 0.0f, 0.0f};

 protected:
  // x and y of samples 0..148.
  void samplesForPolyline(float* x, float* y) const;
};
