#pragma once
// CDlgZJ: the direct shear test form. One specimen at a time (the selector),
// one method at a time (slow, quick or consolidated quick shear), four pages
// in a sheet: shearing, moisture and density records of the specimen and
// method, and the strength line. A page shown for a specimen and method
// without rows lays out one row per pressure of the series for typing,
// stored with the first value typed (nothing is stored by looking), and the
// form writes the staff and date of the summary row at every change of specimen
// or method, on the summary button and when it closes. The stresses, the
// strength line and its friction angle and cohesion are worked out where
// the records are stored (DirectShearResults.h); "计 算" works every
// stress out again with the apparatus's coefficient as it now stands. New
// rows take the first apparatus of the configuration (the shearing grid
// offers them all as a list); an apparatus chosen in a shearing row goes to
// the row's moisture and density records as well, so that the three tables
// keep pairing.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "peda/forms/strength/CDlgZJPages.h"
#include "peda/forms/strength/CDlgZJQX.h"
#include "peda/forms/strength/CSheetTestForm.h"

namespace Ui {
class CDlgZJ;
}
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

class CDlgZJ : public CSheetTestForm {
  Q_OBJECT
 public:
  // After a store: the result boxes as stored now, then the pages.
  void ShowStoredValues() override;
  // The pages in tab order.
  enum Page { ShearPage = 0, MoisturePage = 1, DensityPage = 2, CurvePage = 3 };

  explicit CDlgZJ(QWidget* parent = nullptr);
  ~CDlgZJ() override;

  void OnInitialUpdate() override;
  void OnGridAddNew(CTestGridCtrl* grid) override;

  // The method text of the radios (read now); empty for none.
  QString GetMethod() const;
  // Binds the record grids to the current specimen and method; the page in
  // front shows one row per pressure of the series laid out for typing when
  // its table has none for them (stored with the first reading).
  void BindGrids();
  // The shear apparatus of the configuration set in use, in their order.
  QStringList ApparatusList() const;
  // What new rows take: the first apparatus, or nothing without one.
  QString DefaultApparatus() const;

  // Writes the summary row of the current specimen for `method` (empty: the
  // method now selected): the date and staff, and the stored line's columns
  // (column, value) with the results shown when the curve page stores it.
  // False when a pending row or the write failed or was refused.
  bool SaveSummary(const QString& method = {}, const QList<QPair<QString, QVariant>>& curve = {});
  void LoadSummary();
  // The measured points of the current specimen and method, ascending pressure.
  bool GetStrengthPoints(QVector<float>* pressures, QVector<float>* strengths) const;

  // The results of the current method; shown in edits 1211 and 1212 ("%.1f").
  void SetResults(std::optional<double> angle, std::optional<double> cohesion);
  std::optional<double> FrictionAngle() const { return m_angle; }
  std::optional<double> Cohesion() const { return m_cohesion; }

  // The spin arrows: bar 1251 (friction angle) or 1252 (cohesion), +1 up, -1 down.
  void OnVScroll(int bar, int direction);
  void OnCalculate() override;
  void OnMethodChanged();

  QPushButton* CalculateButton() const;
  QLineEdit* AngleEdit() const;
  QLineEdit* CohesionEdit() const;
  QScrollBar* ScrollBar(int id) const;

  CDlgZJJL m_pageShear;
  CDlgZJJLHSL m_pageMoisture;
  CDlgZJJLMD m_pageDensity;
  CDlgZJQX m_pageCurve;

 protected:
  QString SpecimenSql() const override;
  bool SaveCurrentSummary() override { return SaveSummary(); }
  void OnSpecimenChanged() override;
  // A shearing record written: the line and results stored with it are shown.
  void OnGridNotify(CTestGridCtrl* grid) override;

 private:
  void LoadSpecimenMethod();
  // The stored results of the current method in edits 1211 and 1212.
  void ShowStoredResults();
  // After the shearing records were stored: the stored results shown, the curve drawn anew.
  void RecordsStored();
  bool LoadPressureSeries(QStringList* list);
  void setMethodIndex(int index);
  void updateScrollBars();

  Ui::CDlgZJ* ui;
  QTimer* m_pTimer = nullptr;
  int m_nMethod = 0;  // the method the grids and summary were last shown for
  std::optional<double> m_angle, m_cohesion;
  // The record page in front; none for the curve page.
  CZJRecordPage* ActiveRecordPage();
  void LayOutRecordRows(CZJRecordPage& page);
};
