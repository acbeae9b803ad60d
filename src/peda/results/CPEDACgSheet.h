#pragma once
// The result settings "设  置": the page "出图设置" (test, specimens, charts
// per page, the method panel of the test) and the page "工程信息设置与成果设置"
// (testing unit, staff, date, drawing number, page numbering, grid colour).
// Every choice is stored in section PRINT of the settings file, and only
// when that file exists. The chosen specimen lists go back to the viewer
// through the first page's fields.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "peda/results/SpecimenChoice.h"

class CDialogHostWnd;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;
class CDlgCGPZ;

// Direct-shear method panel: 快剪, 慢剪, 固结快剪.
class CDlgZJCurveOutput : public QWidget {
  Q_OBJECT
 public:
  CDlgZJCurveOutput(CDlgCGPZ* page, QWidget* parent);
  ~CDlgZJCurveOutput() override;  // stores the method
  int m_nMethod = 0;
  int m_nStoredMethod = 0;
  QButtonGroup* m_group;

 private:
  CDlgCGPZ* m_pPage;
};

// Consolidation panel: curve kind and pressure output.
class CDlgGJCurveOutput : public QWidget {
  Q_OBJECT
 public:
  CDlgGJCurveOutput(CDlgCGPZ* page, QWidget* parent);
  ~CDlgGJCurveOutput() override;  // stores both choices
  void EnablePressureOutput(bool enable);
  int m_nCurveKind = 0;
  int m_nPressureOutput = 0;
  int m_nStoredCurveKind = -1;
  QButtonGroup* m_kinds;
  QButtonGroup* m_pressures;
  QWidget* m_pressureBox;

 private:
  void fill();
  CDlgCGPZ* m_pPage;
};

// Collapsibility panel: single-line or double-line method.
class CDlgSXSYLX : public QWidget {
  Q_OBJECT
 public:
  CDlgSXSYLX(CDlgCGPZ* page, QWidget* parent);
  ~CDlgSXSYLX() override;  // stores the method
  void FillSpecimenList(int method);
  void SaveType();
  int m_nType = 0;
  QButtonGroup* m_group;

 private:
  CDlgCGPZ* m_pPage;
};

class CDlgCGPZ : public QWidget {
  Q_OBJECT
 public:
  explicit CDlgCGPZ(QWidget* parent = nullptr);
  ~CDlgCGPZ() override;

  // Before the sheet is shown: the viewer's test and its current lists.
  void SetCurrent(unsigned testCmd, const std::vector<sheets::SpecimenEntry>& all,
                  const std::vector<sheets::SpecimenEntry>& chosen);
  void OnInitDialog();
  void OnSelchangeTest();
  void OnAdd();
  void OnAddAll();
  void OnRemove();
  void OnRemoveAll();
  // False (with the message) when no specimen is chosen; otherwise fills the
  // result fields, stores the layout and closes the method panel.
  bool OnOK();
  void LoadLayout();
  void SaveLayout();
  // Both lists from a specimen query of the test, everything chosen.
  void FillLists(unsigned testCmd, int method);
  void ShowLists();

  QComboBox* m_cbTest;
  QListWidget* m_lbAll;
  QListWidget* m_lbChosen;
  QSpinBox* m_spinRows;  // 每列试样个数: rows of charts
  QSpinBox* m_spinCols;  // 每行试样个数: columns of charts
  QLabel* m_lblA4;
  QLabel* m_lblA3;
  CDialogHostWnd* m_pHost;

  int m_nSpecimensPerRow = 1;
  int m_nSpecimensPerColumn = 2;
  QString m_strA3Hint, m_strA4Hint;
  QString m_strTestName;
  unsigned m_nTestCmd = 0;
  QStringList m_saZKBHAll, m_saSYBHAll, m_saSNBHAll;
  QStringList m_saZKBHChosen, m_saSYBHChosen, m_saSNBHChosen;
  bool m_bChanged = false;
  int m_nShearMethod = 0;
  int m_nConsolidationCurve = 0;
  int m_nCollapseType = 1;
  sheets::SpecimenChoice m_choice;

 private:
  void showPanelFor(const QString& testName);
  int m_posConsolidation = -1, m_posShear = -1, m_posCollapse = -1;
  bool m_bInit = false;
};

class CDlgCGTKPZ : public QWidget {
  Q_OBJECT
 public:
  explicit CDlgCGTKPZ(QWidget* parent = nullptr);
  void OnInitDialog();
  void OnOK();

  QComboBox* m_cbTester;
  QComboBox* m_cbChecker;
  QLineEdit* m_edDate;
  QLineEdit* m_edUnit;
  QLineEdit* m_edDrawingNo;
  QComboBox* m_cbPageNumbering;
  QComboBox* m_cbGridColor;
  QString m_strDate, m_strTestingUnit, m_strDrawingNo, m_strChecker, m_strTester;
  int m_nPageNumbering = -1;
  int m_nGridColorSel = 1;
};

class CPEDACgSheet : public QDialog {
  Q_OBJECT
 public:
  CPEDACgSheet(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);
  // OK runs both pages' OK; an empty chosen list keeps the sheet open.
  void accept() override;
  int DoModal();

  CDlgCGPZ* m_page1;
  CDlgCGTKPZ* m_page2;
  QTabWidget* m_tabs;
};
