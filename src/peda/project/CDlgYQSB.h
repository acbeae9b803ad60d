#pragma once
// The configuration table form: the laboratory's instruments with their
// parameter and calibration tables (kind 0, "试验仪器", two rows of tabs),
// the calculation parameters and the loading and time series (kind 1,
// "计算参数表") and the empirical specific-gravity formulas (kind 2,
// "经验公式", with their data check). One table at a time in one grid; the
// pending row is written before the table changes.

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>
#include <memory>

#include "peda/formview/CPEDAFormView.h"

namespace Ui {
class CDlgYQSB;
}
class CTabRow;
class QPushButton;

class CDlgYQSB : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CDlgYQSB(QWidget* parent = nullptr);
  ~CDlgYQSB() override;

  int Kind() const { return m_wndGrid.m_nGridKind; }
  CTabRow* OuterTabs() const;
  CTabRow* InnerTabs() const;
  QPushButton* CheckButton() const;
  // The table the grid shows.
  QString CurrentTable() const { return m_wndGrid.m_strTable; }

  void OnInitialUpdate() override;
  void OnGridColUpdated(CTestGridCtrl* grid, int column) override;
  void OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) override;
  void OnGridAddNew(CTestGridCtrl* grid) override;

  // Distinct pressures of the swell-under-load series marked for the summary
  // table in the current configuration set, other than `except`; -1 when
  // the table cannot be read.
  static int CountMarkedSwellPressures(const QVariant& except = {});
  // The data check of the formula table (button 1300).
  void OnCheckFormulas();

 protected:
  void OnErrorGrid(CTestGridCtrl* grid, int code, const QString& text, int& response) override;

 private:
  struct Tab {
    QString caption;
    QList<QPair<QString, QString>> inner;  // caption → table
  };
  void onTabChanging(int index, bool* cancel);
  void onTabChange(int index);
  void onSubTabChanging(int index, bool* cancel);
  void onSubTabChange(int index);
  // Writes the pending row before the table changes; false refuses the change.
  bool settleBeforeTabChange();
  void bindTable(const QString& table);
  void completeFormulaStart();

  std::unique_ptr<Ui::CDlgYQSB> m_ui;
  QList<Tab> m_tabs;
  QVector<int> m_remembered;  // inner tab per outer tab (kind 0)
  bool m_bCommittingForTab = false;
};
