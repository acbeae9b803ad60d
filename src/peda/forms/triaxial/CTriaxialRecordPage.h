#pragma once
// CTriaxialRecordPage: the record page of a triaxial form ("试验记录表"): a
// tab strip with one tab per record table of the method over one grid. The
// selected tab decides which table the grid shows, which table gets and
// loses the series rows of the confining pressures, and which calculation an
// edited cell runs (density, shear reading, moisture). The grid is the
// form's grid: its events go to the form, which hands the cell edits, new
// rows and data errors to this page.
//
// Leaving a tab or the page commits the grid's pending row (a row the database refuses
// keeps the tab, with the duplicate-key message); after a type mismatch the
// next tab change is refused once on the UU and CD pages; the series rows
// made for the tab are dropped when nothing was entered.

#include <QString>
#include <QWidget>
#include <optional>

#include "peda/forms/triaxial/TriaxialMethod.h"
#include "peda/forms/triaxial/TriaxialResults.h"
#include "peda/formview/CResizePropertySheet.h"

class CGridPageLeave;
class CTabCtrlEx;
class CTestGridCtrl;
class CTriaxialForm;
class QVBoxLayout;

class CTriaxialRecordPage : public QWidget, public CSheetPage {
  Q_OBJECT
 public:
  explicit CTriaxialRecordPage(QWidget* parent = nullptr);
  ~CTriaxialRecordPage() override;

  // Leaving for the curve page commits the pending row first, so that the
  // curves are drawn from what was typed; a row the database refuses keeps the page.
  bool OnKillActive() override { return CommitGrid(); }

  // Builds the tabs and the grid for `form` and binds the first tab. Once.
  void OnInitDialog(CTriaxialForm* form);

  int SelectedTab() const { return m_nTab; }
  // Selects a tab as the user does (with the checks of leaving the old one); false when refused.
  bool SelectTab(int index);
  const triaxial::RecordTab* CurrentTab() const;
  CTabCtrlEx* TabControl() const { return m_pTabs; }
  CTestGridCtrl* Grid() const;

  // The form's grid events handed to the page.
  void CalcRow(int column);
  void OnAddNewGrid(CTestGridCtrl* grid);
  // Commits the grid's pending row; a refused row shows the duplicate-key
  // message and gives false.
  bool CommitGrid();


 private:
  void onCurrentChanged(int index);
  void placeGrid(int index);
  void calcDensityBefore();
  void calcDensityAfter();
  // Names a density no soil has, with the specimen and the row's confining pressure.
  void nameImpossibleDensity(const std::optional<double>& density);
  // A reading of a shear row edited (`field`): the row worked out from its readings.
  void calcShear(const QString& field);
  // Where the shown row's stresses come from, and setting it.
  triaxresults::StressSource rowSource() const;
  void setRowSource(triaxresults::StressSource source);
  // A deviator (or major stress, `major`) typed over the row's: the row's other stresses follow it.
  void carryTypedStress(bool major);
  // The columns that follow q and σ1 in the current row: the effective
  // stresses, ratio and path (CU), the ratio and, where the row was worked
  // out from its readings, the volumetric strain (CD).
  void setDerivedStresses(const triaxcalc::ShearOutput& out, bool volumetric);
  void calcMoisture(const QString& field);

  CTriaxialForm* m_pForm = nullptr;
  CTabCtrlEx* m_pTabs = nullptr;
  int m_nTab = 0;
  bool m_bSwitching = false;
  CGridPageLeave* m_pLeave = nullptr;
};

// The record pages of the three forms.
class CDlgSZNGJNPSJL : public CTriaxialRecordPage {
  Q_OBJECT
 public:
  using CTriaxialRecordPage::CTriaxialRecordPage;
};
class CDlgSZGJNPSJL : public CTriaxialRecordPage {
  Q_OBJECT
 public:
  using CTriaxialRecordPage::CTriaxialRecordPage;
};
class CDlgSZGJPSJL : public CTriaxialRecordPage {
  Q_OBJECT
 public:
  using CTriaxialRecordPage::CTriaxialRecordPage;
};
