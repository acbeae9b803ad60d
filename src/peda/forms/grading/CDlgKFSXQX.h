#pragma once
// CDlgKFSXQX ("颗分曲线"): the grading-curve page of the three particle-size
// forms. For the host's specimen it draws the semi-logarithmic grading chart
// (x = -log10 d, y = percent finer × 2.5 / 100) with the measured points and
// the tables under it, builds a grading curve through the stored control
// points or the measured points, lets the technician drag its points with
// undo and redo, and stores the curve and the grading results ("成果入库").

#include <QString>
#include <memory>

#include "peda/forms/grading/GradingData.h"
#include "peda/formview/CCurvePage.h"
#include "platform/draw/DrawTypes.h"

class CDXF_3D;
class CGradingCurve;
class CGradingForm;
class QTableWidget;
class QPushButton;

class CDlgKFSXQX : public CCurvePage {
  Q_OBJECT
 public:
  // kind: 0 sieve, 1 hydrometer, 2 pipette.
  CDlgKFSXQX(CGradingForm* host, int kind, QWidget* parent = nullptr);
  ~CDlgKFSXQX() override;

  // Coming back for the same specimen draws the chart anew around the kept
  // curve and its history.
  void OnSetActive() override;
  void Redraw() override { ReloadSpecimen(); }

  // Shows the host's specimen anew: chart, curve, undo history, size list.
  void ReloadSpecimen();
  void DrawChart();
  void OnSizeSettings();
  void LoadSaveSizes();
  // The list's column width for the sizes it holds and the rows it shows.
  void FitSizeColumn();

  int Kind() const { return m_nKind; }
  CGradingCurve* Curve() const;
  CDXF_3D* Chart() const { return m_pDxf.get(); }
  QTableWidget* SizeList() const { return m_pSizeList; }
  // The chart with the curve and its values, as one drawing (for DXF files).
  std::unique_ptr<CDXF_3D> Drawing() const;

 protected:
  bool HasCurve() const override { return Curve() != nullptr; }
  void RefreshCurve() override;
  void SaveResults() override;
  void CurrentSpecimen(QString* borehole, QString* specimen) const override;
  bool ChartDrawn() const override { return m_pDxf != nullptr; }
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The wheel zooms the chart only with the pointer on it.
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool currentSpecimen(QString* borehole, QString* specimen) const;
  void removeCurve();
  void rebuildCurve(const QVector<CFPoint>& chartPoints);
  QVector<CFPoint> measuredChartPoints(QStringList* messages) const;
  // Takes the readings the curve is built from, as they stand now.
  void takeReadings();
  void drawAxes(CDXF_3D& d) const;
  void drawDataPoints(CDXF_3D& d) const;
  void drawTables(CDXF_3D& d) const;

  CGradingForm* m_pHost;
  int m_nKind;
  std::unique_ptr<CDXF_3D> m_pDxf;
  int m_nCurveId = -1;
  QTableWidget* m_pSizeList;
  QPushButton* m_pSizes;
  // The readings as they stood when the shown curve was built from them (or
  // when this page last stored its results): what a store rests on.
  physforms::CPageReadings m_readings;
};
