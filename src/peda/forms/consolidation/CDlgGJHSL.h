#pragma once
// CDlgGJHSL: the moisture and density page of the consolidation form
// (second page of its sheet, "含水率与密度"). Left, under a two-button tab
// strip, the oven-drying moisture determinations of the shown specimen
// before or after the test (GuJieHSLRec); right, its ring-density
// determinations (GuJieMDRec). A changed cell recomputes its row (tin and
// ring from the configuration tables); leaving the page or the before tab
// writes the average moisture before the test and the average density
// (each half the sum of the smallest and the largest participating value)
// into the form, which then recomputes e0.

#include <QString>
#include <QWidget>

#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CTestGridCtrl.h"

class CDlgGJ;
class CGridPageLeave;
class QTabBar;
class QLabel;

class CDlgGJHSL : public QWidget, public CSheetPage {
  Q_OBJECT
 public:
  explicit CDlgGJHSL(QWidget* parent = nullptr);

  void SetOwner(CDlgGJ* form) { m_pForm = form; }
  bool OnInitDialog();
  void OnSetActive() override;
  bool OnKillActive() override;

  // The average moisture before the test (average density) and e0 into the
  // form's fields as their store worked them out. 0 without a form, else 1.
  int CalcAvgMoisture();
  int CalcAvgDensity();
  // Recomputes the current row of the grid in use; 1 done, 0 ended early.
  int CalcRow(int column);

  // -1 for the before tab, 0 for the after tab.
  int MoistureTabValue() const;
  QTabBar* TabStrip() const { return m_pTab; }

  // The grid's events, as the form routes them (`grid` is the source).
  void OnGridUsed(CTestGridCtrl* grid);
  void OnColUpdated(int column);
  void OnAddNew();
  bool RefusesColumn(CTestGridCtrl* grid, int column) const;
  bool OnError(CTestGridCtrl* grid, int code, const QString& text, int& response);

  CTestGridCtrl m_wndMoistureGrid;
  CTestGridCtrl m_wndDensityGrid;
  CTestGridCtrl* m_pMoistureGrid = nullptr;
  CTestGridCtrl* m_pDensityGrid = nullptr;
  // 0 the moisture grid is the one worked in, 1 the density grid.
  int m_nGridInUse = 0;
  int m_nMoistureEdited = 0;
  int m_nDensityEdited = 0;

 private:
  void onTabChanged(int index);
  int recalcMoisture(int column);
  int recalcDensity(int column);

  CDlgGJ* m_pForm = nullptr;
  QTabBar* m_pTab = nullptr;
  QLabel* m_pDensityLabel = nullptr;
  int m_nShownTab = 0;
  bool m_bRevertingTab = false;
  CGridPageLeave* m_pLeave = nullptr;
};
