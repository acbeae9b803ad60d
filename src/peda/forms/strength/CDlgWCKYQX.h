#pragma once
// CDlgWCKYQX: the stress-strain curves of the unconfined compression form.
// The readings of both specimens are drawn on a square chart (stress in
// units of k kPa); a curve from the origin through each specimen's readings
// (or the stored one while its readings are unchanged) gives its strength:
// the peak, or the stress at 15 % strain when the curve still rises at its
// end beyond 15 %. The sensitivity is qu / qr as shown. A specimen without
// readings has no scale: nothing is drawn and its stored results stay.

#include <QPointF>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

#include "peda/forms/strength/UnconfinedCalc.h"
#include "peda/formview/CCurvePage.h"
#include "peda/formview/CurveElements.h"

class CDlgWCKY;
class DXF;

class CDlgWCKYQX : public CCurvePage, public UnconfinedCurveHost {
  Q_OBJECT
 public:
  CDlgWCKYQX();
  ~CDlgWCKYQX() override;

  void SetOwner(CDlgWCKY* owner);

  void Redraw() override;
  void OnSetActive() override;
  bool RebuildIfStale();
  void UpdateResults();

  CUndisturbedCurve* UndisturbedCurve() const;
  CRemouldedCurve* RemouldedCurve() const;
  const DXF* Drawing() const { return m_pDrawing.get(); }
  const std::optional<unconfinedcalc::ChartScale>& Scale() const { return m_scale; }
  // The readings of the current specimen (strain %, stress kPa), ascending strain.
  bool LoadMeasuredPoints(QVector<QPointF>* undisturbed, QVector<QPointF>* remoulded) const;

  CFPointArray undisturbedPoints() const override { return m_undisturbed; }
  CFPointArray remouldedPoints() const override { return m_remoulded; }
  double stressScale() const override { return m_scale ? m_scale->k : -1.0; }
  double chartHeight() const override { return m_scale ? m_scale->length : 0.0; }
  const SplineCalc* findCurve(bool remoulded) const override;
  void setUndisturbedStrength(const QString& text, double q) override;
  void setRemouldedStrength(const QString& text, double q) override;
  void setSensitivity(const QString& text, double s) override;

 protected:
  bool HasCurve() const override { return UndisturbedCurve() || RemouldedCurve(); }
  void RefreshCurve() override;
  void SaveResults() override;
  void ShowResults() override { UpdateResults(); }

 private:
  void BuildChart();
  void BuildCurves();
  bool CreateCurvesFromSaved();
  void CreateCurvesFromPoints();
  int addCurve(CSplineElement* curve, const CFPointArray& points);
  QString currentKey() const;

  CDlgWCKY* m_pOwner = nullptr;
  std::unique_ptr<DXF> m_pDrawing;
  std::optional<unconfinedcalc::ChartScale> m_scale;
  CFPointArray m_undisturbed, m_remoulded;  // chart units, from the origin
  QString m_strPointsKey;
  int m_nUndisturbedId = -1, m_nRemouldedId = -1;
};
