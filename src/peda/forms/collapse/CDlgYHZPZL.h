#pragma once
// CDlgYHZPZL: the swelling ratio under load of expansive soil ("有荷载膨胀率",
// cmd::LoadedSwell). One specimen at a time, one row per pressure (made from the
// loading series when the specimen has none); each reading after swelling is
// corrected by the consolidometer's own deformation at that pressure, from
// the calibration of the instrument chosen (the one the specimen's summary
// names when it has one; choosing one stores it); rows made from the series
// and left with nothing typed into any go again when the specimen or the
// form is left. The ratios, the summary's
// pairs of up to three marked rows and the curve through the ratios are
// worked out where the rows are stored (SwellResults.h); a curve dragged
// goes to the summary row when the specimen is left.

#include <QPointF>
#include <QVector>

#include "common/TakenApparatus.h"
#include "peda/forms/collapse/CExpansiveCurveForm.h"
#include "peda/forms/collapse/MadeRows.h"
#include "peda/forms/collapse/SwellCalc.h"
#include "peda/formview/CurveElements.h"

namespace Ui {
class CDlgYHZPZL;
}
class QComboBox;

class CDlgYHZPZL : public CExpansiveCurveForm {
  Q_OBJECT
 public:
  explicit CDlgYHZPZL(QWidget* parent = nullptr);
  ~CDlgYHZPZL() override;

  void OnInitialUpdate() override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;
  void OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) override;
  void OnGridColUpdated(CTestGridCtrl* grid, int column) override;
  void OnGridAddNew(CTestGridCtrl* grid) override;

  void LoadSpecimen() override;
  // The chosen instrument's calibration (configuration set 0, ascending pressure).
  void LoadCalibration();
  // A new instrument, however chosen: its calibration, every row's
  // deformation at its own pressure as stored and the instrument onto the
  // summary row in one store, then the ratios and the curve. Refused
  // (another program changed the summary row since the page read it): the
  // specimen is shown again with the instrument its rows hold.
  void OnSelectInstrument();
  // 计算: every step's ratio from its readings and stored deformation, the
  // summary's pairs and the curve through the ratios, stored for the specimen.
  void OnCompute();
  bool SaveSummary() override;
  QList<physforms::CPageReadings::Source> ReadingSources() const override;
  void RedrawCurve() override;
  void RebuildFromMeasured();
  void RowsDeleted() override { RebuildFromMeasured(); }
  void LeavingSpecimen() override;
  QVector<QPointF> CollectMeasuredPoints() const;

  QComboBox* InstrumentCombo() const;
  CSwellCurve* Curve() const;
  const collapsecalc::Calibration& Calibration() const { return m_calibration; }

 private:
  void LoadInstrumentChoice();
  void BindGrid(bool rebuild);
  void BuildBackground();
  void CreateCurve(const QVector<QPointF>& points);
  void RemoveCurve();

  Ui::CDlgYHZPZL* ui;
  QVector<double> m_series;
  QVector<int> m_seriesFlags;
  bool m_bSeriesRead = false;
  // The specimen had steps marked for the summary when it was shown.
  bool m_bHadMarked = false;
  // The instrument whose deformations the shown rows hold.
  QString m_strRowsInstrument;
  collapsecalc::Calibration m_calibration;
  // The calibration as the specimen stores it (or as a choice takes it).
  taken::CalibrationTexts m_takenCalibration;
  // The rows made from the series for the specimen shown.
  CMadeRows m_made;
  float m_fAxisMaxX = 0.0f, m_fAxisMaxY = 0.0f;
};
