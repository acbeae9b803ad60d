#pragma once
// CDlgYHZPZL: the swelling ratio under load of expansive soil ("有荷载膨胀率",
// command 32955). One specimen at a time, one row per pressure (made from the
// loading series when the specimen has none); each reading after swelling is
// corrected by the consolidometer's own deformation at that pressure, from
// the calibration of the instrument chosen (the one the specimen's summary
// names when it has one). The ratio-pressure curve can be dragged; up to
// three marked rows, the instrument and the curve go to the summary row.

#include <QPointF>
#include <QString>
#include <QVector>
#include <memory>

#include "peda/forms/collapse/SwellCalc.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CurveElements.h"
#include "platform/draw/GraphWnd.h"

namespace Ui {
class CDlgYHZPZL;
}
class CSpecimenSelector;
class DXF;
class QComboBox;
class QPushButton;

class CDlgYHZPZL : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CDlgYHZPZL(QWidget* parent = nullptr);
  ~CDlgYHZPZL() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  void OnGridBeforeColEdit(int column, int key, bool& cancel) override;
  void OnGridColUpdated(int column) override;
  void OnGridAddNew() override;
  void MoveFirstSpecimen() override;
  void MovePrevSpecimen() override;
  void MoveNextSpecimen() override;
  void MoveLastSpecimen() override;
  bool GetCurrentSpecimen(QString* borehole, QString* specimen) const override;

  void LoadSpecimen();
  // The chosen instrument's calibration (configuration set 0, ascending pressure).
  void LoadCalibration();
  // A new instrument: its calibration, every row's deformation at its own pressure, the ratios.
  void OnSelectInstrument();
  void CalcRow();
  void RecalcAllRows();
  void OnCompute();
  bool SaveSummary();
  void OnOpenSummary();
  void RedrawCurve();
  void RebuildFromMeasured();
  QVector<QPointF> CollectMeasuredPoints() const;

  QString Borehole() const;
  QString Specimen() const;
  CSpecimenSelector* Selector() const;
  QComboBox* InstrumentCombo() const;
  QPushButton* Button(int id) const;
  CSwellCurve* Curve() const;
  CGraphWnd& GraphWnd() { return m_wndGraph; }
  const DXF* Drawing() const { return m_pDrawing.get(); }
  const collapsecalc::Calibration& Calibration() const { return m_calibration; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool beforeSpecimenMove();
  void LoadInstrumentChoice();
  void BindGrid(bool rebuild);
  void BuildBackground();
  void CreateCurve(const QVector<QPointF>& points);
  void RemoveCurve();
  void finishOnce();

  Ui::CDlgYHZPZL* ui;
  QVector<double> m_series;
  QVector<int> m_seriesFlags;
  bool m_bSeriesRead = false;
  collapsecalc::Calibration m_calibration;
  CGraphWnd m_wndGraph;
  std::unique_ptr<DXF> m_pDrawing;
  int m_nCurveId = -1;
  float m_fAxisMaxX = 0.0f, m_fAxisMaxY = 0.0f;
  bool m_bFinished = false;
};
