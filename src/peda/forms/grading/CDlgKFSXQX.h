#pragma once
// CDlgKFSXQX ("颗分曲线"): the grading-curve page of the three particle-size
// forms. For the host's specimen it draws the semi-logarithmic grading chart
// (x = -log10 d, y = percent finer × 2.5 / 100) with the measured points and
// the tables under it, builds a grading curve through the stored control
// points or the measured points, lets the technician drag its points with
// undo and redo, and stores the curve and the grading results ("成果入库").

#include <QString>
#include <QWidget>
#include <memory>

#include "peda/formview/CResizePropertySheet.h"
#include "platform/draw/DrawTypes.h"

class CDXF_3D;
class CGraphWnd;
class CGradingCurve;
class CGradingForm;
class QTableWidget;
class QPushButton;
class QTimer;


class CDlgKFSXQX : public QWidget, public CSheetPage {
  Q_OBJECT
 public:
  // kind: 0 sieve, 1 hydrometer, 2 pipette.
  CDlgKFSXQX(CGradingForm* host, int kind, QWidget* parent = nullptr);
  ~CDlgKFSXQX() override;

  void OnSetActive() override;

  // Shows the host's specimen anew: chart, curve, undo history, size list.
  void ReloadSpecimen();
  void DrawChart();
  void OnRefreshCurve();
  void OnSaveResults();
  void OnSizeSettings();
  void LoadSaveSizes();
  // The list's column width for the sizes it holds and the rows it shows.
  void FitSizeColumn();

  int Kind() const { return m_nKind; }
  CGraphWnd* GraphWnd() const { return m_pGraph; }
  CGradingCurve* Curve() const;
  CDXF_3D* Chart() const { return m_pDxf.get(); }
  QTableWidget* SizeList() const { return m_pSizeList; }
  // The chart with the curve and its values, as one drawing (for DXF files).
  std::unique_ptr<CDXF_3D> Drawing() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool currentSpecimen(QString* borehole, QString* specimen) const;
  void removeCurve();
  void rebuildCurve(const QVector<CFPoint>& chartPoints);
  QVector<CFPoint> measuredChartPoints(QStringList* messages) const;
  void drawAxes(CDXF_3D& d) const;
  void drawDataPoints(CDXF_3D& d) const;
  void drawTables(CDXF_3D& d) const;
  void onTimer();

  CGradingForm* m_pHost;
  int m_nKind;
  std::unique_ptr<CDXF_3D> m_pDxf;
  CGraphWnd* m_pGraph;
  int m_nCurveId = -1;
  QTimer* m_pTimer;
  QString m_strShownBorehole, m_strShownSpecimen;
  bool m_bShown = false;
  QTableWidget* m_pSizeList;
  QPushButton* m_pRefresh;
  QPushButton* m_pUndo;
  QPushButton* m_pRedo;
  QPushButton* m_pSave;
  QPushButton* m_pSizes;
};
