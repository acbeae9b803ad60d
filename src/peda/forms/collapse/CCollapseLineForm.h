#pragma once
// CCollapseLineForm: what the single-line (CDlgSXDXFZH) and double-line
// (CDlgSXSXFZH) collapsibility forms share. One specimen at a time (the
// selector), its load steps of the form's method in a grid (one row per
// pressure, created from the loading series when the specimen has none), the
// coefficient-pressure chart with its draggable curve (CCollapseCurve), the
// results read off the curve, the import of the saturated self-weight
// pressure, and the specimen's summary row in ShiXian (results, stored curve,
// staff and date), written when the specimen is left, on "成果汇总表" and
// when the form closes. Steps made from the series and left with nothing
// typed into any of them go again when the specimen or the form is left.
// The two forms differ in the coefficient of a step, the chart's rounding
// and the stored curve's columns.

#include <QPointF>
#include <QString>
#include <QVector>
#include <memory>

#include "peda/forms/collapse/CCollapseCurve.h"
#include "peda/forms/collapse/CollapseCalc.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/PageReadings.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/GraphWnd.h"

namespace Ui {
class CCollapseLineForm;
}
class CSpecimenSelector;
class DXF;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class CCollapseLineForm : public CPEDAFormView, public CollapseCurveHost {
  Q_OBJECT
 public:
  // After a store: the result boxes as stored now, then the pages.
  void ShowStoredValues() override;
  ~CCollapseLineForm() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  void OnGridAddNew(CTestGridCtrl* grid) override;
  // A step deleted takes its point off the curve (and, double-line, the scaling with it).
  void DeleteRows() override;

  // 1 single-line, 2 double-line (SYLX of the steps).
  int Method() const { return m_nMethod; }
  QString Borehole() const;
  QString Specimen() const;

  // The specimen's steps: created from the series when it has none, the grid bound to them, the summary shown.
  void LoadSpecimen();
  // The curve from the stored control points (else the measured points) on a fresh chart.
  void RedrawCurve();
  // The curve through the measured points on a fresh chart (a dragged curve
  // is replaced, and the pane says so unless `quiet`: the rule storing the
  // steps said it of the same curve kept in the summary row).
  void RebuildFromMeasured(bool quiet = false);
  // The largest pressure of the steps (all rows).
  double GetMaxPressure();
  // Results read off the curve into the result edits, with the messages.
  void CalcResults();
  void OnImportSelfWeightPressure();
  void OnOpenSummary();
  // Writes the summary row; false when the pending row or the write failed.
  bool SaveSummary();
  bool SaveStaffAndDate();
  void LoadSummary();
  // The results of the curve as the row keeps it at the pressures shown, into the result edits.
  void ShowKeptResults();

  // The chart and curve as last built.
  const DXF* Drawing() const { return m_pDrawing.get(); }
  CCollapseCurve* Curve() const;
  CGraphWnd& GraphWnd() { return m_wndGraph; }
  // The measured points (origin first) of the steps in the grid's order.
  QVector<QPointF> CollectMeasuredPoints() const;
  collapsecalc::ChartExtents Extents() const { return m_extents; }
  double MaxPressure() const { return m_dMaxPressure; }

  CSpecimenSelector* Selector() const;
  QLineEdit* Edit(int id) const;
  QComboBox* Combo(int id) const;
  QPushButton* Button(int id) const;
  QDateEdit* DateEdit() const;

  void collapseCurveDrawn(const SplineCalc& curve) override;

 protected:
  CCollapseLineForm(int method, QWidget* parent);

  // ---- What the two methods do differently.
  // The summary columns of the stored curve.
  virtual QString CurveColumnX() const = 0;
  virtual QString CurveColumnY() const = 0;
  // Whether the chart rounds a value on a grid line up (single-line).
  virtual bool ExtentsWithTolerance() const = 0;
  // Whether a step counts as a measured point (besides being included).
  virtual bool IsMeasuredPoint(double pressure, double coefficient) const = 0;
  // Button 1094.
  virtual void OnCompute() = 0;
  // The steps changed other than by an edit of a cell (a step deleted);
  // `quiet` as RebuildFromMeasured.
  virtual void StepsChanged(bool quiet) {
    FollowStoredResults();
    RebuildFromMeasured(quiet);
  }
  // The summary columns the form writes from its edits and curve.
  virtual QVector<collapsecalc::Assignment> SummaryAssignments();
  // What the form shows beyond the shared edits of the summary row.
  virtual void LoadSummaryExtra(const CADORecordset& row) {}
  // The specimen's summary is shown (with or without a row): other rows a
  // form writes on the specimen's behalf are read here, as shown.
  virtual void SummaryShown() {}
  // Messages of the form.
  virtual QString StepsTableMessage() const = 0;
  virtual QString SelfWeightTableMessage() const = 0;

  // What the specimen's steps stored gave its summary row where they were
  // stored (the curve and the results read off it, CollapseResults.h): the
  // row read again, and what the form would write taken as it now stands.
  void FollowStoredResults();
  // The summary columns the form writes (not the staff and date), as the row read holds them.
  QVector<collapsecalc::Assignment> SummaryAssignmentsAsRead() const;
  // Whether the curve shown is the one the summary row keeps (as read).
  bool ShownCurveIsStored() const;
  // The form's own inputs of the summary row (the double-line method's
  // instruments and reading after soaking) stored now, for the rules of the
  // steps resting on them; false when refused or failed.
  bool StoreInputs(const QVector<collapsecalc::Assignment>& inputs);
  // The steps read again as stored (the rules may have changed any of them),
  // with what the results rest on, the summary row and the curve through
  // them.
  void ShowStepsAsStored(bool quietRedraw);
  // A specimen without steps shows the series' steps laid out for typing:
  // grid rows only, each stored with its first reading (CADORecordset::AppendShownRow).
  void LayOutSteps();
  bool LoadStepPressures();
  void BindGrid(bool rebuild);
  void RemoveCurve();
  void BuildBackground();
  void CreateCurve(const QVector<QPointF>& points);
  QVector<QPointF> LoadCurvePoints();
  void applyResults(const collapsecalc::CurveResults& r);
  // The curve as the summary row keeps it (its points as stored); false without a curve.
  bool KeptCurve(SplineCalc* kept, collapsecalc::PointTexts* texts) const;
  // The pressures shown and those the summary row holds.
  collapsecalc::KeptPressures KeptPressuresNow() const;
  void LoadSummaryShown();
  // Whether the curve shown differs from the one through the measured points.
  bool CurveShaped() const;
  // The assignments that differ from what the specimen was loaded with,
  // onto its summary row as the form read it; a row changed elsewhere since
  // is refused and told, and the specimen shown again as stored. Results of
  // the steps (`fromSteps`) are refused too when the steps stored are no
  // longer those the grid read or wrote. False (told) when refused or failed.
  bool writeSummary(const QVector<collapsecalc::Assignment>& assignments, bool fromSteps);
  // The steps the results stand on: the grid's rows of the current specimen.
  QList<physforms::CPageReadings::Source> StepSources() const;
  void finishOnce();
  void closeEvent(QCloseEvent* event) override;
  // The form's name in the pane lines ("单线法黄土湿陷").
  QString FormName() const;
  QVector<collapsecalc::Assignment> StaffAndDateAssignments() const;
  // Remembers what the loaded specimen's summary would be written as.
  void takeBaseline();
  void startDateOfFirstOpening();

  Ui::CCollapseLineForm* ui;
  int m_nMethod = 1;
  QVector<double> m_series;          // the loading series
  QVector<double> m_stepPressures;   // the current specimen's step pressures
  bool m_bSeriesRead = false;
  double m_dMaxPressure = 0.0;
  CGraphWnd m_wndGraph;
  std::unique_ptr<DXF> m_pDrawing;
  collapsecalc::ChartExtents m_extents;
  int m_nCurveId = -1;
  bool m_bFinished = false;
  bool m_bShowingSummary = false;  // the summary's values are being put into the edits
  // The curve shown is not the one through the measured points (dragged, or stored so).
  bool m_bCurveShaped = false;
  // Since the specimen was loaded: a step edited here was stored (the
  // single-line form: a reading reached the coefficient), and whether its
  // steps were laid out from the series for typing.
  bool m_bEdited = false;
  bool m_bStepsLaidOut = false;
  // What the summary row held for the specimen as loaded, and its stored
  // date (the picker may show today's on a first opening: m_bDateFilled).
  QVector<collapsecalc::Assignment> m_baseline;
  // The values of those columns as the summary row held them when last read.
  QVector<collapsecalc::Assignment> m_storedAsRead;
  QString m_strStoredDate;
  bool m_bDateFilled = false;
  // The specimen's summary row as shown: what a summary write rests on.
  CHeaderRow m_summaryRow{this};
  // The steps as the grid read them, which the results read off the curve rest on.
  physforms::CPageReadings m_steps;

 private:
  bool beforeSpecimenMove();
  void onSpecimenChanged();
};
