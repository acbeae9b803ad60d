#pragma once
// CDlgWCKY: the unconfined compression test form. One specimen at a time
// (the selector), two pages in a sheet: the record page with the dimensions
// and the readings of the undisturbed and the remoulded specimen, and the
// stress-strain curves. Both strengths and the sensitivity come from the
// readings (the greatest measured stress, or the stress at 15 % strain when
// the readings still rise past it); they show as the readings are typed and
// are worked out with the curves where the readings are stored
// (UnconfinedResults.h). The form keeps the apparatus, staff and date, and
// writes them to the summary row at every change of specimen, on "计 算", on
// the summary button and when it closes; showing a specimen changes nothing.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <optional>

#include "peda/forms/strength/CDlgWCKYPages.h"
#include "peda/forms/strength/CDlgWCKYQX.h"
#include "peda/forms/strength/UnconfinedCalc.h"
#include "peda/forms/strength/CSheetTestForm.h"

namespace Ui {
class CDlgWCKY;
}
class QComboBox;
class QLineEdit;
class QPushButton;

class CDlgWCKY : public CSheetTestForm {
  Q_OBJECT
 public:
  // After a store: the result boxes as stored now, then the pages.
  void ShowStoredValues() override;
  enum Page { RecordPage = 0, CurvePage = 1 };

  explicit CDlgWCKY(QWidget* parent = nullptr);
  ~CDlgWCKY() override;

  void OnInitialUpdate() override;
  // A written reading: the results stored with it are shown.
  void OnGridNotify(CTestGridCtrl* grid) override;
  // After readings or dimensions were stored: the stored results shown, the curves drawn anew.
  void ReadingsStored();
  // The results as stored for the specimen.
  void ShowStoredResults();
  void OnGridAddNew(CTestGridCtrl* grid) override;

  // Binds both reading grids to the current specimen and loads its dimensions.
  void ReloadRecordGrids();
  // Writes the summary row, with the stored curve's columns (column, value)
  // when the curve page stores them (see CDlgJS::SaveSummary).
  bool SaveSummary(const QList<QPair<QString, QVariant>>& curve = {});
  void LoadSummary();
  // Reads the summary row and shows its results, date and staff as stored.
  bool ShowStoredSummary();
  // Writes the dimensions the user changed into a type's row of the current
  // specimen as shown (see WriteShownRow); false when refused or failed (told).
  bool WriteDimsRow(CHeaderRow& row, const QList<QPair<QString, QVariant>>& values,
                    const QList<QPair<QString, QVariant>>& newRow);
  // Selects the apparatus stored for the current specimen.
  void LoadInstrument();
  // The chosen apparatus's ring coefficient goes into both coefficient edits.
  void OnInstrumentChanged();
  void OnCalculate() override;

  // The results (0 = none); boxes 1177, 1178, 1180 show "%.2f" or nothing.
  void SetResults(double undisturbed, double remoulded, double sensitivity);
  void SetUndisturbedStrength(double q);
  void SetRemouldedStrength(double q);
  void SetSensitivity(double s);
  // Shows the strengths and the sensitivity of the readings the grids hold
  // (those that take part, with strain and stress). False, and the results
  // left as they are, when neither grid holds a row.
  bool RefreshStrengths();
  // Where the strength of a specimen (CDlgWCKYJL::Undisturbed, Remoulded) was read.
  const std::optional<unconfinedcalc::Strength>& StrengthOf(int type) const { return m_strength[type == 0 ? 0 : 1]; }
  double UndisturbedStrength() const { return m_dUndisturbed; }
  double RemouldedStrength() const { return m_dRemoulded; }
  double Sensitivity() const { return m_dSensitivity; }

  QPushButton* CalculateButton() const;
  QLineEdit* Edit(int id) const;
  QComboBox* Apparatus() const;

  CDlgWCKYJL m_pageRecord;
  CDlgWCKYQX m_pageCurve;

 protected:
  QString SpecimenSql() const override;
  bool SaveCurrentSummary() override { return SaveSummary(); }
  // The summary, then the dimensions of the specimen left.
  bool LeaveSpecimen() override;
  void OnSpecimenChanged() override;
  // The dimensions, then the summary.
  void Finish() override;
  // The dimensions typed for a specimen renamed here stay its own.
  void FollowProjectChange(const ProjectChange& change) override;

 private:
  Ui::CDlgWCKY* ui;
  double m_dUndisturbed = 0.0, m_dRemoulded = 0.0, m_dSensitivity = 0.0;
  std::optional<unconfinedcalc::Strength> m_strength[2];
};
