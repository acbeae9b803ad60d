#pragma once
// The elements of the shrinkage chart (x moisture %, y twice the linear
// shrinkage %): the smooth curve through the readings, the straight line
// fitted to the first shrinkage stage, the horizontal line at the largest
// linear shrinkage, and the vertical guides at the shrinkage limit and at the
// moisture threshold of the fit. The fitted and limit lines keep the form's
// coefficient and limit edits and the two guides in step with where they are
// drawn, so dragging either line shows its results at once.

#include <QString>

#include "peda/formview/CLineElement.h"
#include "peda/formview/CSplineElement.h"

class CGraphWnd;

// What the shrinkage form offers its lines.
class ShrinkageHost {
 public:
  enum Role { FitLine, LimitLine, LimitGuide, ThresholdGuide };
  virtual ~ShrinkageHost() = default;
  virtual CGraphWnd* shrinkageGraph() = 0;
  // The element of a role in the graph window, or null.
  virtual CLineElement* shrinkageElement(Role role) const = 0;
  // The moisture threshold of the fit points (edit 1180).
  virtual double fitThreshold() const = 0;
  virtual void showCoefficient(const QString& text) = 0;  // edit 1287
  virtual void showLimit(const QString& text) = 0;        // edit 1122
};

// An owned line copies its owner with it (undo and redo keep it).
class CShrinkageFitLine : public CLineElement {
 public:
  using CLineElement::CLineElement;
  GOUJIAN_COPYABLE(CShrinkageFitLine)
  // Draws the line; the coefficient (half its slope) and the limit (its
  // crossing with the limit line) into the owner's edits, and both guides
  // moved. False without a limit line.
  bool DrawDxf(CDXF_3D* target) override;
  ShrinkageHost* m_pOwnerForm = nullptr;
};

class CShrinkageLimitLine : public CLineElement {
 public:
  using CLineElement::CLineElement;
  GOUJIAN_COPYABLE(CShrinkageLimitLine)
  // Draws the line; the limit (its crossing with the fitted line) into the
  // owner's edit and the limit guide moved. False without a fitted line.
  bool DrawDxf(CDXF_3D* target) override;
  ShrinkageHost* m_pOwnerForm = nullptr;
};

class CShrinkageGuideLine : public CLineElement {
 public:
  using CLineElement::CLineElement;
  GOUJIAN_COPYABLE(CShrinkageGuideLine)
};

class CShrinkageCurve : public CSplineElement {
 public:
  GOUJIAN_COPYABLE(CShrinkageCurve)
  // Moves the control point by the offset; the status text stays as it is.
  bool MoveGripPoint(int index, const CFPoint& offset, QString& text) override;
};
