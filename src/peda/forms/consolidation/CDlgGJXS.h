#pragma once
// CDlgGJXS: the coefficient-of-consolidation form "沉降速率" (cmd::ConsolidationRate,
// also button 1188 of the consolidation form). For one specimen and one load
// step at a time it holds the dial readings taken at the times of the
// configured time series (created when the step is first shown, removed again
// when the step is left untouched), corrects them for the consolidometer's own
// deformation, and shows the step on a square-root-of-time chart (t90) or a
// logarithm-of-time chart (t50). The method panel beside the chart fits the
// lines of its method; the chart's elements compute t90, t50 and both
// coefficients while they are dragged, and "成果入库" stores the chart, the
// fit settings and the coefficients of the step and, by pressure, in GuJie.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

#include "peda/forms/consolidation/CDlgGJLogTime.h"
#include "peda/forms/consolidation/CDlgGJSqrtTime.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "peda/forms/consolidation/TimeCurveElements.h"
#include "peda/formview/CHeaderRow.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/GraphWnd.h"

namespace Ui {
class CDlgGJXS;
}
class CADODataBase;
class DXF;
class QTimer;

class CDlgGJXS : public CPEDAFormView, public TimeCurveHost {
  Q_OBJECT
 public:
  static const QString kTitle;  // 沉降速率

  explicit CDlgGJXS(QWidget* parent = nullptr);
  ~CDlgGJXS() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  void OnGridAddNew(CTestGridCtrl* grid) override;
  // Rows of the test stored by another window of the program: the step is
  // shown as stored (its readings, chart and coefficients).
  void OnTablesStored(const QSet<QString>& tables) override;

  // ---- The form.
  // The step selector from the specimen's loading steps (or the pressure
  // series) keeping the step's position, and the consolidometer number.
  void LoadStepPressures();
  // The steps, then the step's coefficients and the specimen facts.
  void LoadSpecimen();
  // Makes sure the current step has its reading rows and binds the grid to them.
  void CreateTimeRows();
  // Leaves the step: untouched rows made on this visit go again; a chart on
  // show that gives other coefficients than those stored (reshaped by the
  // technician) is stored with them. 0 when a statement failed.
  int SaveStep();
  // The step left (another step or specimen shown, the form closed): saved.
  // What rests on its readings was worked out as they were stored.
  int LeaveStep();
  // The consolidometer correction at pressure p: 1 with *d set, else 0 (the
  // pane or a box says why).
  int GetInstrumentDeformation(float p, const QString& number, float* d);
  // Grid event 1: deformation from reading or reading from deformation.
  void CalcDeformation(int column);
  // Button 1263: every reading's deformation of the specimen from its dial
  // reading and the consolidometer as calibrated now (the charts follow).
  void OnCalculate();
  void GetStepHeights(float* H0, float* h1, float* h2);
  void OnSelchangePressure(int index);
  void OnSelchangeInstrument();
  void OnConsolidationTest();
  void OnSummaryTable();

  // ---- The chart.
  // Point numbers of the step and the time text of each.
  void LoadPointNumbers();
  // The step's readings (number, minutes, deformation) in number order.
  bool ReadTimePoints(QVector<timecurve::Reading>* readings);
  // New background drawing (frame and points) for the mode on show.
  void BuildBackground();
  // The whole chart of the mode on show anew.
  void RedrawChart();
  void BuildCurves();
  // 1 when the stored chart of the step was restored.
  int RestoreCurves();
  void CreateDefaultCurves();
  // Tab 1180: 0 square-root chart, 1 logarithmic chart.
  void OnTabChange(int index);
  void OnUndo();
  void OnRedo();
  void OnRefreshCurve();
  // Button 1206: the chart on show stored with its results.
  void SaveResults();

  // What the panels use.
  const std::optional<timecurve::Chart>& ChartOnShow() const { return m_chart; }
  QVector<timecurve::ChartPoint> ChartPoints() const;
  const QStringList& PointNumbers() const { return m_pointNumbers; }
  const timecurve::NumberTimes& NumberTimesMap() const { return m_numberTimes; }
  // Makes the line of `which` (t90 line, middle line, tail tangent, zero
  // line) or moves the existing one; the element computes its results.
  void PlaceLine(TimeElement which, const timecurve::Segment& line, int colour);
  CGraphWnd& GraphWnd() { return m_wndGraph; }
  CDlgGJSqrtTime& SqrtPanel() { return m_sqrtPanel; }
  CDlgGJLogTime& LogPanel() { return m_logPanel; }
  CTestGridCtrl* Grid() { return m_bGridCreated ? &m_wndGrid : nullptr; }
  const DXF* Background() const { return m_pBackground.get(); }
  int ChartMode() const { return m_nMode; }
  double StepPressure() const { return m_fPressure; }
  Ui::CDlgGJXS* Form() const { return ui; }

  // TimeCurveHost.
  timecurve::ChartFrame TimeFrame() const override;
  void StepHeights(double* h1, double* h2) const override;
  CGraphWnd* TimeGraph() override { return &m_wndGraph; }
  int ElementId(TimeElement which) const override { return m_ids[static_cast<int>(which)]; }
  void SetElementId(TimeElement which, int id) override { m_ids[static_cast<int>(which)] = id; }
  void SetT90Zero(double reading) override { m_fT90Zero = reading; }
  void SetT90Result(double minutes, std::optional<double> cv) override;
  void SetT50Zero(double reading) override { m_fT50Zero = reading; }
  void SetT50Result(double minutes, std::optional<double> cv) override;
  // Said in the pane once per reason: the construction is drawn again and again.
  void SetNoT50(const QString& why) override;

  // What the page works with: the instrument, coefficients, times and heights.
  QString m_strInstrument;
  QString m_strCv90, m_strCv50;
  double m_fCv90 = 0.0, m_fCv50 = 0.0;
  double m_fT90 = 0.0, m_fT50 = 0.0;
  QString m_strNoT50;  // why the construction on show gives no t50
  double m_fT90Zero = 0.0, m_fT50Zero = 0.0;
  int m_nRowsEdited = 0;
  int m_nRowsCreated = 0;
  float m_fH0 = 0.0f, m_fH1 = 0.0f, m_fH2 = 0.0f;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void OnColUpdatedGrid(CTestGridCtrl* grid, int column) override;
  // Readings show the decimals they are recorded with (0.430, not 0.43).
  void OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64 bookmark) override;

 private:
  void reloadSpecimenAndStep();
  bool bindGrid(bool rebuild);
  void showMembers();
  void showPanel();
  void clearElements();
  // The step shown again as stored (its readings, chart and coefficients),
  // after a store worked them out: now, or once the grid has finished its move.
  void followStored();
  void followStoredLater();
  // The chart on show, its time, zero reading and coefficient stored
  // (false when refused or failed, told; a refusal names `result` as what
  // is not written, a failure is said again in `failed` when given).
  bool storeChart(const QString& result, const QString& failed = {});
  void rebuildFromSettings();
  void addCurve(TimeElement which, const QVector<QPointF>& points);
  bool loadingRowExists() const;
  // What the step's coefficients rest on: its readings with the specimen's
  // H0, and its loading row.
  QList<physforms::CPageReadings::Source> readingsSources() const;
  physforms::CPageReadings::Source stepRowSource() const;
  // Inside a store's transaction: whether the readings and the loading row
  // are as the form read them; else refused through `store`, naming them,
  // with `result` as what is not written.
  bool readingsAsRead(physforms::ResultStore& store, const QString& result);
  // After a refusal: the step as stored, its chart drawn from it again.
  void rereadStep();
  void finishOnce();
  QVariantList stepKey() const;

  Ui::CDlgGJXS* ui;
  CDlgGJSqrtTime m_sqrtPanel;
  CDlgGJLogTime m_logPanel;
  CGraphWnd m_wndGraph;
  std::unique_ptr<DXF> m_pBackground;
  std::optional<timecurve::Chart> m_chart;
  QVector<double> m_steps;
  double m_fPressure = 0.0;
  int m_nMode = 0;
  int m_ids[static_cast<int>(TimeElement::Count)];
  QStringList m_pointNumbers;
  timecurve::NumberTimes m_numberTimes;
  QTimer* m_pTimer = nullptr;
  int m_nProjectId = -1;
  bool m_bGridCreated = false;
  bool m_bLoading = false;
  bool m_bFinished = false;
  bool m_bFollowPending = false;
  // The chart is being drawn from what is stored (its lines are none the technician placed).
  bool m_bDrawing = false;
  // The technician reshaped the chart on show since it was drawn (a drag, a fit, undo or redo).
  bool m_bChartWorked = false;
  // The specimen's GuJie row as read when shown.
  CHeaderRow m_header{this};
  // The readings (and H0) the chart on show was drawn from, the loading row
  // of the step as read, and its coefficients as stored then.
  physforms::CPageReadings m_readingsRead, m_stepRowRead;
  QVariant m_cv90Read, m_cv50Read;
};
