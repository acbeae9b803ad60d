#pragma once
// CStandardTestForm: the entry form of a parallel-determination test for all
// specimens of the open project in one grid: the determinations of every
// specimen that carries the test's flag, in the specimens' order. Opening gives a specimen
// without determinations its first empty rows; rows nobody filled go again
// when the form closes, so that opening and closing leaves the database as
// it was. Two buttons add determinations, one computes every specimen's
// average and parallel difference into its rows (and, for most tests, the
// summary rows), one writes the summary rows and opens the summary table.
// Summary rows are computed from the determinations themselves. A test with
// a stored-result rule (StoredResults.h) has its averages and summaries
// worked out wherever its rows are stored, and its buttons run that rule;
// one without may have the form store, when it closes, the averages and
// summary rows of the specimens changed in it, as its calculate and summary
// buttons would.

#include <QSet>
#include <QString>
#include <QStringList>

#include "peda/formview/CBalanceTarget.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/FormToolkit.h"

namespace Ui {
class CStandardTestForm;
}
namespace physforms {
class ResultStore;
}

// What one test gives the standard form: the test, then how the form keeps its rows.
struct StandardTestDef : physforms::ParallelTestDef {
  explicit StandardTestDef(const physforms::ParallelTestDef& test = {}) : ParallelTestDef(test) {}
  // The columns a determination is entered in; a row with all of them empty is unused.
  QStringList dataFields;
  int seedRows = 1;
  QString recordsFailed;  // "打不开数据库含水率(烘干法)试验记录表"
  QString calculateTip = QStringLiteral("计算平均值");
  QString order;                   // empty: the table dictionary's order
  bool summaryOnCalculate = true;  // the calculate button also writes the summary rows
  // Closing stores the averages in the rows and the summary rows of the
  // specimens changed in the form, as the calculate and summary buttons do.
  bool resultsOnClose = false;
  bool reseedOnRefresh = false;    // a refresh gives newly flagged specimens their rows
};

class CStandardTestForm : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CStandardTestForm(const StandardTestDef& def, QWidget* parent = nullptr);
  ~CStandardTestForm() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  bool InitGrid(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild,
                const QString& where = {}, const QString& from = {}, const QString& select = {}, const QString& order = {},
                const QVariantList& whereParams = {}) override;

  virtual void RecalcRow(int column) = 0;

  void OnInsertRowAll();
  void OnInsertRowCurrent();
  virtual void OnCalculate();
  // Writes the summary rows (of the specimens in `only` when given); false when a write failed.
  // A test with a stored-result rule (StoredResults.h, named by the form's
  // title) has it run for every specimen, as the calculate button does.
  bool SaveSummary(const QSet<QString>* only = nullptr);
  // The averages in the rows and the summary rows of the specimens changed
  // in the form, in one transaction; false when a write failed.
  bool StoreTouchedResults();
  void OnSummaryTable();
  void OnSwitchMode();

  const QList<physforms::Specimen>& Specimens() const { return m_specimens; }
  const StandardTestDef& Definition() const { return m_def; }
  // Keys ("borehole\nspecimen", lower case) of the specimens changed in this form.
  const QSet<QString>& Touched() const { return m_touched; }
  static QString KeyOf(const QString& borehole, const QString& specimen);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void FollowProjectChange(const ProjectChange& change) override;
  void OnColUpdatedGrid(CTestGridCtrl* grid, int column) override;
  // A deleted determination changes its specimen's results, wherever the cursor is.
  void BeforeDeletingRows(CTestGridCtrl* grid, const QList<int>& rows) override;
  void OnFetchCellStyleGrid(CTestGridCtrl* grid, qint64 bookmark, int column, CGridStyle& style) override;
  // The specimen of the grid's current row is being changed.
  void TouchCurrentRow();
  // Brings the rows up to date with other tests' results before the grid
  // shows them: when the form opens, on a refresh and before calculating.
  virtual void BeforeShowingRows() {}
  // Lab numbers brought in line with the specimen table and first rows for
  // specimens without any; false (after a message box) when unreadable
  // before anything is written.
  bool SyncAndSeed();
  // Settles the grid, removes the rows made and never filled and, for a
  // test that stores its results on close, stores those of the specimens
  // changed; once. A form whose BeforeStoringResults does work calls it from
  // its own destructor as well.
  void FinishOnce();
  // Brings the stored determinations in line with what the form holds
  // besides them (a setting the row calculation reads), before the summary
  // rows are written or the form stores its results on close; the specimens
  // it changes count as changed here.
  virtual void BeforeStoringResults() {}
  // Writes the averages of every specimen into its rows.
  bool WriteRowAverages();
  // Runs the test's stored-result rule for every specimen with determinations, in one transaction.
  bool RunResultRule();
  // The writes of the averages into the rows of the specimens in `only`
  // (all when null), computed from the determinations read inside the
  // store's transaction; the groups read go to *groups.
  bool storeRowAverages(physforms::ResultStore& store, const QSet<QString>* only,
                        QList<physforms::SpecimenRows>* groups);
  // The summary rows (of the specimens in `only`) from the determinations
  // read inside the store's transaction; the test's own writer's failure
  // in its words, in a box once the transaction ended.
  bool storeSummaries(physforms::ResultStore& store, const QSet<QString>* only);

  Ui::CStandardTestForm* ui;
  StandardTestDef m_def;
  QList<physforms::Specimen> m_specimens;
  QSet<QString> m_touched;
  QList<qint64> m_seeded;  // rowids of the rows this form created when opening or refreshing
  bool m_bFinished = false;
  int m_nProjectId = -1;  // the project the form was opened for
};
