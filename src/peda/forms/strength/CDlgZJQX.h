#pragma once
// CDlgZJQX: the strength chart of the direct shear form: the measured shear
// strengths against the vertical pressure, and the strength line through
// them, restored from the summary when it was stored for the method, else
// fitted by least squares. The friction angle is the line's angle and the
// cohesion its value at zero pressure; both go into the form whenever the
// line is drawn (after a drag, a spin arrow, undo or redo). "成果入库"
// stores the summary and the line's two points in one transaction.

#include <QPointF>
#include <QString>
#include <QVector>

#include "peda/forms/strength/DirectShearCalc.h"
#include "peda/forms/strength/CStrengthCurvePage.h"
#include "peda/formview/CurveElements.h"

class CDlgZJ;

class CDlgZJQX : public CStrengthCurvePage, public ShearEnvelopeHost {
  Q_OBJECT
 public:
  CDlgZJQX();

  void SetOwner(CDlgZJ* owner);

  // The strength line in the graph window, or null.
  CShearEnvelopeLine* Line() const;
  // Regenerates the line after the form moved it (spin arrows).
  void LineMoved();
  const shearcalc::ChartAxes& Axes() const { return m_axes; }
  // The stored line of the current specimen and method: two points or none.
  bool LoadControlPoints(QVector<QPointF>* points) const;

  void setShearResults(const QString& angleText, double angle, const QString& cohesionText, double cohesion) override;

 protected:
  bool HasCurve() const override { return Line() != nullptr; }
  void SaveResults() override;
  void ShowResults() override;
  // The axes and points of the form's current specimen and method.
  void BuildChart() override;
  // The stored line of the method, else the fitted one.
  void BuildCurves() override;
  void ClearCurves() override;
  void CreateCurvesFromPoints() override { FitStrengthLine(); }

 private:
  bool FitStrengthLine();
  bool storeLine();
  void addLine(const QPointF& start, const QPointF& end, float factor);

  CDlgZJ* m_pOwner = nullptr;
  shearcalc::ChartAxes m_axes;
  QVector<float> m_pressures, m_strengths;
  int m_nLineId = -1;
};
