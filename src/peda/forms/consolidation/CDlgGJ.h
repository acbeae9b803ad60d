#pragma once
// CDlgGJ: the consolidation test form "固结" (cmd::Consolidation). It shows one
// specimen of the open project's consolidation specimens at a time: its
// test parameters and results (the summary row of GuJie) in the right-hand
// column, and a sheet with the load-step page (CDlgGJData), the moisture
// and density page (CDlgGJHSL) and the compression-curve page (CDlgGJQX). It creates a specimen's load steps from the
// configured pressure series when it has none (and removes them again when
// the specimen is left without any step edited), computes the initial void
// ratio e0, and saves the shown specimen before another one is shown.
// The pages' grids report their events here; the form hands each to the
// page that owns the grid (ConnectPageGrid).

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "peda/forms/consolidation/CDlgGJData.h"
#include "peda/forms/consolidation/CDlgGJHSL.h"
#include "peda/forms/consolidation/CDlgGJQX.h"
#include "peda/forms/consolidation/CompressionStore.h"
#include "peda/formview/CHeaderRow.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"

namespace Ui {
class CDlgGJ;
}
class CResizePropertySheet;
class QLineEdit;

class CDlgGJ : public CPEDAFormView {
  Q_OBJECT
 public:
  static const QString kAddP0Question;     // 确定给当前试样的所有压力都增加P0吗?
  static const QColor kFallingReading;     // the tint of a load step whose reading falls

  explicit CDlgGJ(QWidget* parent = nullptr);
  ~CDlgGJ() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  void OnGridAddNew(CTestGridCtrl* grid) override;
  // Rows of the test stored by another window of the program: what was
  // worked out from them is shown (the header's worked-out fields, the steps).
  void OnTablesStored(const QSet<QString>& tables) override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;

  // Shows the current specimen's summary row.
  void LoadSummary();
  // Makes sure the current specimen has load steps and binds every page grid to it.
  void LoadRecords();
  // e0 from w, rho and Gs; 1 when computed and shown, 0 when one is missing.
  // The missing value is told in the pane only with `tell`: while the
  // technician is still filling the fields in, nothing is missing yet.
  int CalcVoidRatio(bool tell = false);
  // A page's results stored with the form's save, in its transaction.
  struct PageStore {
    // Run first inside the save's transaction, before anything is written:
    // false when what the results rest on changed since the page read it
    // (refused through `store`); nothing of the save is written then.
    std::function<bool(physforms::ResultStore& store)> check;
    // Run after the header, onto the summary row as this form read it;
    // false (told) keeps nothing of the save.
    std::function<bool()> write;
  };
  // Saves the shown specimen; 0 when it must stay on screen. What rests on
  // the header as stored is worked out in the save's transaction. Load steps
  // made from the series and never edited go again unless `keepMadeSteps`.
  int SaveData(const PageStore& page = {}, bool keepMadeSteps = false);
  // Stores what the header shows, the specimen staying on screen (its steps
  // made from the series kept): 计算 and a change of method work from it.
  bool StoreHeader();
  // Shows what the stores of this form or another worked out (the header's
  // averages, e0 and indexes, the steps; the whole header as stored when
  // nothing of it is typed here): now, or once the grid has finished its move.
  void FollowStored();
  void FollowStoredLater();
  void OnCalculate();
  void OnAddP0();
  void OnSummaryTable();
  void OnSettlementRateData();

  // Fields and controls: true reads and checks the controls (false, with the
  // range message, at the first value out of bounds), false shows the fields.
  bool UpdateData(bool saveAndValidate);
  // 0 standard, 1 quick method.
  int MethodIndex() const;
  void SetMoistureText(const QString& text);
  // Cc, Cs or pc as the curve page shows it. `byUser` when it follows what
  // the technician did (a drag, a fit, storing); a page only drawn or
  // looked at shows its numbers, and the next save leaves the stored ones.
  void ShowResult(QLineEdit* edit, const QString& text, bool byUser);
  void SetDensityText(const QString& text);

  // What the pages use.
  void ConnectPageGrid(CTestGridCtrl* grid);
  bool BindPageGrid(CTestGridCtrl* grid, const QString& table, bool rebuild);
  void RequeryGrid(CTestGridCtrl* grid);
  CResizePropertySheet* Sheet() const { return m_pSheet; }
  int CurrentIndex() const;
  // The specimen numbers of the list, in its order.
  const QStringList& Specimens() const;
  Ui::CDlgGJ* Form() const { return ui; }

  CDlgGJData m_pageData;
  CDlgGJHSL m_pageHSL;
  CDlgGJQX m_pageQX;
  CTestGridCtrl* m_pLoadStepGrid = nullptr;
  CTestGridCtrl* m_pMoistureGrid = nullptr;
  CTestGridCtrl* m_pDensityGrid = nullptr;

  // The summary fields.
  // The stored summary row of the shown specimen, as read when it was shown.
  CHeaderRow m_header{this};
  QString m_strInstrument, m_strMethod, m_strRing;
  float m_fH0 = 0, m_fP0 = 0, m_fGs = 0, m_fW = 0, m_fRho = 0, m_fE0 = 0, m_fPc = 0, m_fCc = 0, m_fCs = 0;
  QString m_strTester, m_strCalculator, m_strChecker;
  // The test date as stored ("2024-5-7"); empty when the specimen has none.
  QString m_strDate;

  bool m_bSummaryChanged = false;
  // The user typed into the header since the specimen was shown (a save
  // asked for by another command is no typing).
  bool m_bHeaderTyped = false;
  // Cc, Cs or pc typed, or changed by the technician's work on the curves,
  // since the specimen was shown: only then does a save write them.
  bool m_bResultsChanged = false;
  bool m_bRecordsUnchanged = true;
  // The shown specimen's load steps were made from the pressure series while it was shown.
  bool m_bRowsCreated = false;
  physforms::CPageReadings m_createdSteps;  // those load steps as made

 protected:
  void closeEvent(QCloseEvent* event) override;
  void OnColUpdatedGrid(CTestGridCtrl* grid, int column) override;
  void OnColumnNotifyGrid(CTestGridCtrl* grid, int column) override;
  void OnErrorGrid(CTestGridCtrl* grid, int code, const QString& text, int& response) override;
  void OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64 bookmark) override;
  // A load step whose reading falls under a growing load is tinted, and its tip says why.
  void OnFetchRowStyleGrid(CTestGridCtrl* grid, int pane, qint64 bookmark, CGridStyle& style) override;
  void OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip) override;

 private:
  // Shows the specimen the selector made current (what was made or edited belonged to the one left).
  void showSpecimen();
  void onInitialStateEdited();
  // The header reads as the summary row now holds it (H0, P0, Gs and rho to
  // 0.01, w to 0.1): a value typed with more digits shows as it was stored.
  void showHeaderAsStored();
  // Names in the pane a Gs, w or rho of the header that no soil has; what was
  // said of the specimen's header before goes.
  void nameImpossibleHeader();
  // Inside a save's transaction: whether the summary row is still as the
  // form read it (or last wrote it). Else the pane and a box name what
  // another program changed, and false.
  bool summaryRowAsRead();
  // What the load steps are computed from: the header as the form stores it,
  // and as the summary row held it when it was read (empty without a row).
  gjstore::StepHeader stepHeaderShown() const;
  std::optional<gjstore::StepHeader> stepHeaderRead();
  // The worked-out fields (w, rho, e0, pc, Cc, Cs) as `row` holds them, but
  // those the user typed over.
  void showWorkedOut(const CADORecordset& row);
  // Which of w, rho and Gs `row` holds as taken from the other tests (each
  // equal to its mark), but those the user typed over.
  void takeMarks(const CADORecordset& row);
  // The mark a save stores beside w, rho or Gs: the value when it was
  // taken from the other test and not typed over, else none.
  QVariant takenMark(QLineEdit* edit, float value, int decimals) const;
  // Stores the header when what the steps are worked out from was typed
  // since it was stored (a load step is being written).
  void storeHeaderBeforeStepRow();
  // Why the stored steps cannot be worked out from `header`; empty when they can.
  QString stepsRefusal(const gjstore::Key& key, const gjstore::StepHeader& header) const;
  bool readNumber(QLineEdit* edit, float* value, double lo, double hi, bool bounded);
  void finishOnce();
  QVariantList specimenParams() const;

  Ui::CDlgGJ* ui;
  CResizePropertySheet* m_pSheet = nullptr;
  int m_nProjectId = -1;
  bool m_bLoading = false;
  bool m_bInInitialState = false;
  // Gs, w or rho typed and e0 not yet worked out from them (the field not left yet).
  bool m_bInitialStateTyped = false;
  bool m_bFinished = false;
  bool m_bFollowPending = false;
  // The header is stored because a load step is about to be written.
  bool m_bBeforeStepRow = false;
  // Worked-out fields (w, rho, Gs, e0, pc, Cc, Cs) typed over since the specimen was shown.
  QSet<QLineEdit*> m_typedFields;
  // The fields of w, rho and Gs showing a value taken from the specimen's
  // moisture, density or specific gravity result (none typed over it).
  QSet<QLineEdit*> m_takenFields;
};
