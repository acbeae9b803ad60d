#pragma once
// CDlgSXSXFZH: the loess collapsibility test by the double-line method
// ("双线法黄土湿陷", cmd::CollapseDoubleLine). Two specimens per pressure, one loaded
// at natural moisture and soaked under the last pressure (readings SYDS and
// edit 1303), one soaked first (SXDS), each in its own consolidometer whose
// deformation is taken off its readings. The soaked specimen's readings are
// scaled so that at the last pressure they meet the unsoaked specimen's after
// soaking; the coefficient of a pressure is the difference of the two heights.
// The unsoaked specimen's steps can be exported to the consolidation test.

#include <QString>

#include "peda/forms/collapse/CCollapseLineForm.h"

class CDlgSXSXFZH : public CCollapseLineForm {
  Q_OBJECT
 public:
  explicit CDlgSXSXFZH(QWidget* parent = nullptr);
  ~CDlgSXSXFZH() override { finishOnce(); }

  void OnInitialUpdate() override;
  // The grid's after-update event: the row stored, the steps shown as the
  // rules left them, the curve through them.
  void OnGridColUpdated(CTestGridCtrl* grid, int column) override;
  // Edit 1303 left: the reading stored, or emptied (every coefficient
  // follows it), the curve, the summary.
  void OnLastReadingKillFocus();
  // An instrument chosen in list 1309 or 1117: stored for the specimen, every
  // coefficient follows it with the instrument's calibration.
  void OnSelectInstrument();
  // The unsoaked specimen's steps into the consolidation test, with its
  // instrument onto the consolidation row as read when the specimen was
  // shown; a row changed elsewhere since is refused (nothing exported) and
  // read again.
  void OnExportToConsolidation();

  // Consolidometers of configuration set 0 into lists 1309 and 1117.
  void FillInstrumentLists();

 protected:
  QString CurveColumnX() const override { return QStringLiteral("SX_SXFCtrlX"); }
  QString CurveColumnY() const override { return QStringLiteral("SX_SXFCtrlY"); }
  bool ExtentsWithTolerance() const override { return false; }
  bool IsMeasuredPoint(double p, double c) const override;
  void OnCompute() override;
  // Whether the specimen's double-line steps hold a reading (stored).
  bool HasReadSteps();
  QString StepsTableMessage() const override { return QStringLiteral("打开数据库湿陷起始压力表失败!"); }
  QString SelfWeightTableMessage() const override { return QStringLiteral("打开数据库饱和自重系数表失败!"); }
  QVector<collapsecalc::Assignment> SummaryAssignments() override;
  void LoadSummaryExtra(const CADORecordset& row) override;
  void SummaryShown() override;
  void StepsChanged(bool quiet) override;

 private:
  // The instruments shown (those not empty) and the reading after soaking
  // (an empty edit stores none). An instrument other than the one stored
  // brings its calibration from the configuration with it; `retake` brings
  // both instruments' calibrations as the table stands now (计算), and
  // *retaken then names each instrument whose stored calibration that changes.
  QVector<collapsecalc::Assignment> ScalingInputs(bool retake = false, QStringList* retaken = nullptr) const;

  // The specimen's consolidation row (GuJie) as read when it was shown.
  CHeaderRow m_consolidationRow{this};
};
