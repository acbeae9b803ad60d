#pragma once
// CSwellGridForm: the expansive-soil tests kept in one grid of all flagged
// specimens (swelling pressure, free swell). Every specimen flagged for the
// expansive tests gets its first row when the form opens or is refreshed;
// the columns the form fills are locked; a cell edited is stored at once,
// and what rests on it (the row's result, the specimen's average and
// summary) is worked out where it is stored (see SwellResults.h). The
// test's compute command works its results out again for every specimen
// ("成果汇总表" opens the summary after it); closing writes only the row
// being typed, and takes a first row it made back when nobody typed into it.

#include <QString>
#include <QStringList>

#include "peda/formview/SpecimenRows.h"
#include "peda/formview/CPEDAFormView.h"

class QPushButton;

struct SwellGridDefinition {
  QString table;              // the record table, "PengZhangTuPZL"
  QString recordsUnreadable;  // the box when it cannot be read
  // What a flagged specimen's first row is laid out with besides its keys
  // (GCSY, ZKBH, SYBH), its inclusion (SFCY) and its lab number (SNBH).
  QList<QPair<QString, QVariant>> firstRow;
  QStringList locked;         // the columns the form fills, never typed
  QString rule;               // the stored-result rule of a specimen's rows, run by the compute command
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

  // The row being typed, then the test's results worked out again for every
  // specimen of the grid, in one transaction; false when they could not be.
  virtual bool SaveSummary();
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
  // Writes the row being typed before the form goes; once.
  void FinishOnce();
  void closeEvent(QCloseEvent* event) override;

  const SwellGridDefinition& m_def;
  bool m_bFinished = false;

 private:
  // The lab numbers of the rows brought in line; the flagged specimens
  // without a row are kept to be laid out (false when nothing is to be shown).
  bool PrepareRows();
  // The first row of each flagged specimen without one, laid out for typing:
  // shown in the grid, stored with its first reading.
  void LayOutFirstRows();
  QList<specimenrows::Flagged> m_missing;
  QWidget* m_pGridFrame = nullptr;
  QPushButton* m_pSummary = nullptr;
};
