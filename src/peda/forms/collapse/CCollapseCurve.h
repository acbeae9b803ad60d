#pragma once
// CCollapseCurve: the coefficient-pressure curve of the collapsibility forms
// (x pressure in kPa, y the collapse coefficient × 10000). It is the smooth
// curve of the charts with a link back to its form: every time it is drawn,
// also while the user drags a control point and after undo or redo, it hands
// itself to the form, which reads the coefficient at the chosen pressure, the
// self-weight coefficient and the initial collapse pressure off it.

#include <QString>

#include "peda/formview/CSplineElement.h"

// What a collapsibility form offers its curve.
class CollapseCurveHost {
 public:
  virtual ~CollapseCurveHost() = default;
  // The curve has just been drawn with these samples.
  virtual void collapseCurveDrawn(const SplineCalc& curve) = 0;
};

class CCollapseCurve : public CSplineElement {
 public:
  CCollapseCurve() = default;
  GOUJIAN_COPYABLE(CCollapseCurve)

  // The spline's drawing, then the owner's results.
  bool DrawDxf(CDXF_3D* target) override;
  // Adds the offset to the control point; the information text stays as it is.
  bool MoveGripPoint(int index, const CFPoint& offset, QString& text) override;

  // The owning form, or none; copied with the element (undo keeps it).
  CollapseCurveHost* m_pHost = nullptr;
};
