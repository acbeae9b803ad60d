#pragma once
// CDlgWCKYQX: the stress-strain curves of the unconfined compression form.
// The readings of both specimens are drawn on a square chart (stress in
// units of k kPa) with a curve from the origin through each specimen's
// readings (or the stored one while its readings are unchanged). The curves
// only show the test: the strengths are the form's, read from the readings,
// and each curve marks its specimen's with a dashed guide. A specimen
// without readings has no scale: nothing is drawn. Showing the page stores
// nothing; 成果入库 stores the curves shown, shaped or not.

#include <QPointF>
#include <QString>
#include <QVector>
#include <optional>

#include "peda/forms/strength/UnconfinedCalc.h"
#include "peda/forms/strength/CStrengthCurvePage.h"
#include "peda/formview/CurveElements.h"

class CDlgWCKY;

class CDlgWCKYQX : public CStrengthCurvePage, public UnconfinedCurveHost {
  Q_OBJECT
 public:
  CDlgWCKYQX();

  void SetOwner(CDlgWCKY* owner);

  void OnSetActive() override;
  // Stores the curves shown with the summary (成果入库), the results and
  // guides worked out with them; false when refused.
  bool StoreCurves();
  // The form's strengths from the readings, and the guides drawn again.
  void UpdateResults();
  // Redraws both curves, whose guides mark the form's strengths.
  void ShowStrengthGuides();

  CUndisturbedCurve* UndisturbedCurve() const;
  CRemouldedCurve* RemouldedCurve() const;
  const std::optional<unconfinedcalc::ChartScale>& Scale() const { return m_scale; }
  // The readings of the current specimen (strain %, stress kPa), ascending strain.
  bool LoadMeasuredPoints(QVector<QPointF>* undisturbed, QVector<QPointF>* remoulded) const;

  std::optional<CFPoint> strengthPoint(bool remoulded) const override;
  double chartHeight() const override { return m_scale ? m_scale->length : 0.0; }

 protected:
  bool HasCurve() const override { return UndisturbedCurve() || RemouldedCurve(); }
  void SaveResults() override;
  void ShowResults() override { UpdateResults(); }
  void BuildChart() override;
  void BuildCurves() override;
  void ClearCurves() override;
  // Without a scale of its own nothing of the specimen is measured.
  bool HasReadings() const override { return m_scale.has_value(); }
  void CreateCurvesFromPoints() override;

 private:
  bool CreateCurvesFromSaved();
  int addCurve(CSplineElement* curve, const CFPointArray& points) { return AddSpline(curve, points, 0.1f); }
  QString currentKey() const;

  CDlgWCKY* m_pOwner = nullptr;
  std::optional<unconfinedcalc::ChartScale> m_scale;
  CFPointArray m_undisturbed, m_remoulded;  // chart units, from the origin
  QString m_strPointsKey;
  int m_nUndisturbedId = -1, m_nRemouldedId = -1;
};
