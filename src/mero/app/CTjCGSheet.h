#pragma once
// "生成物理力学指标统计表": the options sheet of the statistics table of
// physical and mechanical indices (merocmd::GenStatistics). Page "统计选项": which
// exploration points take part, correlation with depth, raw data and the
// marks of rejected values, small samples, the template. Page "粗差剔除":
// gross-error rejection of correlated and of other data. Page "统计项目":
// order, names and checks of the result rows. The caller fills the page
// members, runs the sheet and reads them back after OK; the point
// selection, raw-data choice, point filter and items go to the program-wide
// values on OK only.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QTabWidget;
class QButtonGroup;
namespace Ui {
class CTjCGPage1;
class CTjCGPage2;
class CTjCGPage3;
}  // namespace Ui

class CTjCGPage1 : public QWidget {
  Q_OBJECT
 public:
  explicit CTjCGPage1(QWidget* parent = nullptr);
  ~CTjCGPage1() override;

  int m_nPointSelection = -1;  // 0 all exploration points, 1 the chosen ones
  QString m_strTemplateName;   // on entry the full path; then the file name
  int m_nCorrelation = 0;      // 0 "考虑数据相关", 1 "不考虑数据相关"
  int m_nRawData = 0;          // 0 show the raw sample values, 1 hide them
  int m_bMarkRejected = 0;
  int m_bMarkInvalid = 0;
  int m_bFewSamples = 0;
  int m_bRawDataEnabled = 1;
  int m_bPointsEnabled = 1;
  int m_bPointsChosen = 0;
  int m_nChooserMode = -1;
  QString m_strTemplatePath;  // the template folder; after OK the full path

  // Chooses boreholes; true with the numbers on OK. The default lists the
  // project's participating boreholes.
  using PointChooser = std::function<bool(QWidget* parent, QStringList* boreholes)>;
  void SetPointChooser(PointChooser chooser) { m_chooser = std::move(chooser); }

  void UpdateData(bool take);
  void OnInitDialog();
  void OnSetActive();
  void FillTemplateList();
  void OnSelchangeTemplate();
  void OnAllPoints();
  void OnChosenPoints();
  void OnChoosePoints();
  void OnShowRawData();
  void OnHideRawData();
  // OK: false (after the message) when the template file is missing.
  bool OnApply();
  void OnOK();

  // The point filter this showing would store on OK.
  QString PendingPointFilter() const { return m_strFilter; }
  Ui::CTjCGPage1* ui() const { return m_ui; }

 private:
  Ui::CTjCGPage1* m_ui;
  PointChooser m_chooser;
  QString m_strFilter;
};

class CTjCGPage2 : public QWidget {
  Q_OBJECT
 public:
  explicit CTjCGPage2(CTjCGPage1* page1, QWidget* parent = nullptr);
  ~CTjCGPage2() override;

  int m_nRejectCorrelated = 0;  // 0 "考虑粗差剔除"
  int m_nTestSides = 0;         // 0 one-sided, 1 two-sided
  int m_nRejectMethod = 0;      // 0 by hand, 1 Grubbs, 2 Dixon, 3 Chauvenet, 4 n sigma
  QString m_strSigmaLimit;
  QString m_strCorrelatedLimit;
  int m_nCorrConfidence = 0;
  int m_nTestConfidence = 0;

  void UpdateData(bool take);
  void OnInitDialog();
  void OnSetActive();
  void OnRejectOn();
  void OnRejectOff();
  void OnMethod(int method);
  void OnOneSided();
  void OnTwoSided();
  void OnSelchangeTestConfidence();
  // OK: false (after the message) when a limit is not a whole number of 1 or more.
  bool OnApply();
  Ui::CTjCGPage2* ui() const { return m_ui; }

 private:
  void ApplyMethodRow(int method);
  void ApplyRejectRule();
  CTjCGPage1* m_page1;
  Ui::CTjCGPage2* m_ui;
  QButtonGroup* m_methods;
  QButtonGroup* m_sides;
};

class CTjCGPage3 : public QWidget {
  Q_OBJECT
 public:
  explicit CTjCGPage3(QWidget* parent = nullptr);
  ~CTjCGPage3() override;

  void OnInitDialog();
  // The first selected row, or -1 after "请首先选中移动的项目!".
  int GetSelectedRow();
  void OnMoveUp();
  void OnMoveDown();
  void OnRename();
  void OnDefaultNames();
  // The rows, in list order, become g_StatItemsNew.
  void OnOK();
  Ui::CTjCGPage3* ui() const { return m_ui; }

 private:
  void SwapRows(int a, int b);
  Ui::CTjCGPage3* m_ui;
};

class CTjCGSheet : public QDialog {
  Q_OBJECT
 public:
  explicit CTjCGSheet(QWidget* parent = nullptr);
  ~CTjCGSheet() override;
  int exec() override;
  void accept() override;

  CTjCGPage1 m_page1;
  CTjCGPage2 m_page2;
  CTjCGPage3 m_page3;
  QTabWidget* tabs() const { return m_pTabs; }

 private:
  void onTabChanged(int index);
  QTabWidget* m_pTabs;
  int m_nPreviousTab = 0;
  bool m_bInitialised = false;
};
