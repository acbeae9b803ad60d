#pragma once
// CDlgJS: the compaction test form. One specimen at a time (the selector),
// two pages in a sheet: the records of the compaction points (dry density
// and moisture, paired by their sequence number) and the ρ-ω curve. The form
// keeps the method (light or heavy), the specific gravity, the oversize
// inputs of the light-method correction, staff and date, and writes them to
// the summary row of the specimen at every change of specimen, on "计 算",
// on "轻型校正", on the summary button and when it closes; the method only
// once the technician has taken it for the specimen (m_bMethodTaken). The points' mean
// moistures and dry densities, the curve and the two results are worked out
// where their inputs are stored (CompactionResults.h); the form shows them.

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVector>

#include "peda/forms/strength/CDlgJSPages.h"
#include "peda/forms/strength/CDlgJSQX.h"
#include "peda/forms/strength/CompactionCalc.h"
#include "peda/forms/strength/CSheetTestForm.h"

namespace Ui {
class CDlgJS;
}
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgJS : public CSheetTestForm {
  Q_OBJECT
 public:
  // After a store: the result boxes as stored now, then the pages.
  void ShowStoredValues() override;
  enum Page { RecordPage = 0, CurvePage = 1 };
  enum Method { Light = 0, Heavy = 1 };

  explicit CDlgJS(QWidget* parent = nullptr);
  ~CDlgJS() override;

  void OnInitialUpdate() override;
  void OnGridAddNew(CTestGridCtrl* grid) override;

  // Binds both record grids to the current specimen; the moisture grid is current afterwards.
  void ReloadRecordGrids();
  // Writes the summary row of the current specimen; the stored curve's
  // columns (column, value), when the curve page stores them, go onto the
  // row as shown with the rest (a row changed elsewhere since is refused),
  // and a missing row is then made. False when a pending row or the write
  // failed or was refused.
  bool SaveSummary(const QList<QPair<QString, QVariant>>& curve = {});
  void LoadSummary();
  // Fills the specific gravity from the specimen's specific-gravity test.
  void GetSpecificGravity();
  // The measured points of the current specimen: records of equal sequence
  // number that both take part and hold values, in order of moisture. A
  // record without partner gets a line in the message pane when `tell`.
  QVector<compactcalc::Point> GetCurvePoints(bool tell = true) const;

  // The results (0 = none), shown "%.2f" in edits 1157 and 1101 (empty below 1e-6).
  void SetResults(double maxDryDensity, double optimumMoisture);
  // The results as stored for the specimen.
  void ShowStoredResults();
  double MaxDryDensity() const { return m_dMaxDryDensity; }
  double OptimumMoisture() const { return m_dOptimumMoisture; }

  int GetMethod() const;
  // The method's text as stored: "轻型击实法" or "重型击实法".
  QString MethodText() const;
  // The light-method correction inputs and the specific gravity as typed.
  QString CoarsePercentText() const;
  QString AbsorbedMoistureText() const;
  QString CoarseGravityText() const;
  QString SpecificGravityText() const;
  // What the summary row keeps beside the Gs shown: the Gs when it was taken
  // from the specific gravity test, else none (typed).
  QVariant GravityTakenMark() const;

  void OnCalculate() override;
  void OnLightMethod();
  void OnHeavyMethod();
  void OnLightCorrection();

  QPushButton* CalculateButton() const;
  QLineEdit* Edit(int id) const;
  QRadioButton* MethodButton(int method) const;

  CDlgJSJL m_pageRecord;
  CDlgJSQX m_pageCurve;

 protected:
  QString SpecimenSql() const override;
  bool SaveCurrentSummary() override { return SaveSummary(); }
  void OnSpecimenChanged() override;
  // A record row written: the results stored with it are shown.
  void OnGridNotify(CTestGridCtrl* grid) override;

 private:
  void setMethod(int method);
  bool commitGrids();
  // After records were stored: the stored results shown, the curve drawn anew.
  void RecordsStored();

  Ui::CDlgJS* ui;
  double m_dMaxDryDensity = 0.0, m_dOptimumMoisture = 0.0;
  double m_dStoredGravity = 0.0;
  // The method shown is the technician's for this specimen: chosen, worked
  // with (计 算, 轻型校正, the curve stored) or shown while a record of the
  // specimen was written. Until then the light method a row without one
  // shows is a default and is not stored.
  bool m_bMethodTaken = false;
  // The specimen's Gs shown is the one taken from its specific gravity
  // result (not typed over): stored so, it follows that result.
  bool m_bGravityTaken = false;
};
