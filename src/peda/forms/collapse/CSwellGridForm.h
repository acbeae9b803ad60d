#pragma once
// CSwellGridForm: the expansive-soil tests kept in one grid of all flagged
// specimens (swelling pressure, free swell). Every specimen flagged for the
// expansive tests gets its first row when the form opens or is refreshed;
// the columns the form fills are locked; editing an input gives the row's
// result; the summary takes the results when asked ("成果汇总表" opens it
// after) and when the form goes. A test supplies its definition and its
// summary write.

#include <QString>
#include <QStringList>

#include "peda/forms/collapse/CollapseCalc.h"
#include "peda/formview/CPEDAFormView.h"

class QPushButton;

struct SwellGridDefinition {
  QString table;              // the record table, "PengZhangTuPZL"
  QString recordsUnreadable;  // the box when it cannot be read
  // The insert of a flagged specimen's first row, bound GCSY, ZKBH, SYBH, SFCY, SNBH.
  QString firstRow;
  QStringList locked;         // the columns the form fills, never typed
  // The row's result (`result`) from its two inputs.
  const char* firstInput;
  const char* secondInput;
  const char* result;
  collapsecalc::Coefficient (*compute)(const physcalc::Cell& first, const physcalc::Cell& second);
};

class CSwellGridForm : public CPEDAFormView {
  Q_OBJECT
 public:
  CSwellGridForm(const SwellGridDefinition& definition, QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;
  void OnGridColUpdated(CTestGridCtrl* grid, int column) override;
  void OnGridAddNew(CTestGridCtrl* grid) override {}

  // The current row's result from its inputs.
  void CalcRow();
  // The results into the summary, in one transaction; false when they could not be read or written.
  virtual bool SaveSummary() = 0;
  // Saves the summary, then opens it.
  void OnOpenSummary();
  QPushButton* SummaryButton() const { return m_pSummary; }

 protected:
  // After setupUi: the grid takes the place of `gridFrame` (static 1075);
  // `summary` (1093) opens the summary.
  void SetupControls(QWidget* gridFrame, QPushButton* summary);
  // Shows the rows again after a summary write, unless the form is going.
  void ShowRowsAgain();
  // Deletes the selected rows as the grid does; the borehole and specimen of
  // each row that went (none when the deletion was refused or answered no).
  QList<QPair<QString, QString>> DeleteSelectedRows();
  // Saves the summary before the form goes; once. Every test form calls it
  // from its own destructor, while its summary write still exists.
  void FinishOnce();
  void closeEvent(QCloseEvent* event) override;

  const SwellGridDefinition& m_def;
  bool m_bFinished = false;

 private:
  bool PrepareRows();

  QWidget* m_pGridFrame = nullptr;
  QPushButton* m_pSummary = nullptr;
};
