#pragma once
// CDlgJSQX: the compaction curve page. It draws the measured points of the
// current specimen on the ρ-ω chart with the zero-air-voids (saturation)
// curve, lays the compaction curve through the points in order of moisture
// (or restores the stored one while its points are still the measured
// ones), and turns the curve's peak into the maximum dry density and the
// optimum moisture, corrected for oversize particles in the light method.
// The technician shapes the curve by its grips; "成果入库" stores the curve
// and the saturation curve with the points they belong to, and the peak
// guide and results are read off the curve as stored (CompactionResults.h).

#include <QPointF>
#include <QString>
#include <QVector>

#include "peda/forms/strength/CompactionCalc.h"
#include "peda/forms/strength/CStrengthCurvePage.h"
#include "peda/formview/CurveElements.h"

class CDlgJS;

class CDlgJSQX : public CStrengthCurvePage, public CompactionCurveHost {
  Q_OBJECT
 public:
  CDlgJSQX();

  void SetOwner(CDlgJS* owner);

  void OnSetActive() override;
  // The peak's results of the curve as it is (both 0 without a curve).
  void UpdateResults();

  CCompactionCurve* Curve() const;
  CSplineElement* SaturationCurve() const;
  bool HasFrame() const { return m_bHasFrame; }
  const compactcalc::Frame& Frame() const { return m_frame; }
  const QVector<QPointF>& ChartPoints() const { return m_chartPoints; }
  const QVector<QPointF>& SaturationPoints() const { return m_saturation; }

  curves::CompactionAxis compactionAxis() const override;
  curves::CompactionCorrection compactionCorrection() override;
  void setCompactionResults(const curves::CompactionValues& values, const QString& densityText,
                            const QString& moistureText) override;

 protected:
  bool HasCurve() const override { return Curve() != nullptr; }
  void SaveResults() override;
  void ShowResults() override { UpdateResults(); }
  void BuildChart() override;
  void BuildCurves() override;
  void ClearCurves() override;
  // Without a frame nothing of the specimen is measured.
  bool HasReadings() const override { return m_bHasFrame; }
  void CreateCurvesFromPoints() override;

 private:
  bool CreateCurvesFromSaved();
  int addSpline(CSplineElement* curve, const QVector<QPointF>& points);
  void markDrawn();

  CDlgJS* m_pOwner = nullptr;
  compactcalc::Frame m_frame;
  bool m_bHasFrame = false;
  QVector<QPointF> m_chartPoints, m_saturation;
  QString m_strPointsKey;  // the measured points the chart was drawn from
  int m_nCurveId = -1, m_nSaturationId = -1;
};
