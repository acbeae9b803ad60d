/*
 * Keeps one grid of a test's rows in step with the flagged specimens. Opening and refreshing run
 * in the same order: PrepareRows collects the specimens without a row into m_missing, the grid
 * reads the table, and LayOutFirstRows appends what is still missing. An edited cell goes to the
 * database through the grid's Update, while SaveSummary runs the definition's rule for each
 * specimen inside StoreComputedResult and then reads the rows again. m_bFinished, raised on
 * closing, stops that last reading.
 */
#include "peda/forms/collapse/CSwellGridForm.h"

#include <QCloseEvent>
#include <QPushButton>

#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/StoredResults.h"
#include "peda/formview/SpecimenRows.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"

namespace {
namespace swellgridmsg {
const QString kSpecimenTable = QStringLiteral("打不开数据库试样表");
}  // namespace swellgridmsg
}  // namespace

CSwellGridForm::CSwellGridForm(const SwellGridDefinition& definition, QWidget* parent)
    : CPEDAFormView(parent), m_def(definition) {}

// Must run before OnInitialUpdate, which hands m_pGridFrame to CreateGrid. `summary` is used at
// once, so it must not be null.
void CSwellGridForm::SetupControls(QWidget* gridFrame, QPushButton* summary) {
  m_pGridFrame = gridFrame;
  m_pSummary = summary;
  m_pSummary->setToolTip(QStringLiteral("打开本试验的汇总表"));
  // In a dialog, Enter clicks an auto-default button; with this off, Enter typed while editing
  // does not open the summary. Only buttons that already exist are found, hence the call after
  // setupUi.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  connect(m_pSummary, &QPushButton::clicked, this, [this] { OnOpenSummary(); });
}

bool CSwellGridForm::PrepareRows() {
  const auto r = specimenrows::Sync(
      m_def.table, QStringLiteral("SY_PZT = -1"), {}, swellgridmsg::kSpecimenTable, m_def.recordsUnreadable, this,
      nullptr, &m_missing);
  return r == specimenrows::Result::Done;
}

void CSwellGridForm::LayOutFirstRows() {
  if (!m_pGrid || !m_pGrid->DataSource() || m_missing.isEmpty()) return;
  const QStringList identity{QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")};
  for (const specimenrows::Flagged& f : m_missing)
    m_pGrid->DataSource()->AppendShownRow(QList<QPair<QString, QVariant>>{{QStringLiteral("GCSY"), formHost().Project().id},
                                                                          {QStringLiteral("ZKBH"), f.borehole},
                                                                          {QStringLiteral("SYBH"), f.specimen},
                                                                          {QStringLiteral("SFCY"), -1},
                                                                          {QStringLiteral("SNBH"), f.lab}} +
                                              m_def.firstRow,
                                          identity);
  // Emptied so that a second call does not append the same specimens twice.
  m_missing.clear();
  m_pGrid->Rebind();
}

void CSwellGridForm::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  if (!PrepareRows()) return;
  CreateGrid(m_pGridFrame);
  // The join repeats the SY_PZT = -1 condition of PrepareRows, so a stored row whose specimen is
  // no longer flagged drops out of the grid without being deleted. The single ? is bound to the
  // project id.
  const QString filter = QStringLiteral("ShiYang.GCSY = ? and %1.GCSY = ShiYang.GCSY and %1.ZKBH = ShiYang.ZKBH and %1.SYBH = ShiYang.SYBH "
                                        "and ShiYang.SY_PZT = -1").arg(m_def.table);
  if (!InitGrid(m_def.table, false, true, true, true, filter, QStringLiteral("%1,ShiYang").arg(m_def.table), {}, {},
                {formHost().Project().id}))
    ui::messageBox(kGridFailed.arg(m_def.table), MB_OK, this);
  if (!m_pGrid) return;
  LayOutFirstRows();
  // A locked name that is not among the grid's columns is skipped.
  for (const QString& f : m_def.locked)
    if (m_pGrid->ColumnIndex(f) >= 0) m_pGrid->Column(f).SetLocked(true);
  m_pGrid->setFocus();
}

void CSwellGridForm::RefreshGrid() {
  if (!PrepareRows()) return;
  CPEDAFormView::RefreshGrid();
  // Rows already laid out stay shown through the reading again; a specimen
  // flagged since gets its own.
  if (m_pGrid && m_pGrid->DataSource()) {
    // Only laid-out rows are compared, by borehole and specimen. With A and B missing and A
    // already laid out, B alone stays in the list and is appended.
    QList<specimenrows::Flagged> left;
    for (const specimenrows::Flagged& f : m_missing) {
      bool shown = false;
      for (int r = 0; r < m_pGrid->RecordCount() && !shown; ++r)
        shown = m_pGrid->m_rs.IsShownRow(r) &&
                m_pGrid->Column(QStringLiteral("ZKBH")).CellValue(r).toString() == f.borehole &&
                m_pGrid->Column(QStringLiteral("SYBH")).CellValue(r).toString() == f.specimen;
      if (!shown) left.append(f);
    }
    m_missing = left;
    LayOutFirstRows();
  }
}

bool CSwellGridForm::RefusesCell(CTestGridCtrl* grid, int, int column) const {
  return grid && m_def.locked.contains(grid->Column(column).DataField());
}

// Each edit is stored at once: the row's result follows its readings where
// they are stored, and a result typed over stands until a reading is stored
// anew.
void CSwellGridForm::OnGridColUpdated(CTestGridCtrl* grid, int) {
  if (grid && grid->DataChanged()) grid->Update();
}

// The row being typed is stored first because the rules work from the database; if that fails, no
// result is touched. The rows are read again whatever the outcome.
bool CSwellGridForm::SaveSummary() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  const int project = formHost().Project().id;
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), m_def.table,
      [&](physforms::ResultStore& store) {
        CADORecordset rs(&store.Db());
        if (!rs.Open(QStringLiteral("select distinct ZKBH, SYBH from %1 where GCSY = ?").arg(m_def.table), {project}))
          return store.Fail(rs.GetLastError(), m_def.table);
        // The keys are collected and the recordset closed before a rule runs, so no rule writes
        // while this query is open on the same table. With distinct, a specimen with several rows
        // is worked out once.
        QList<storedresults::SpecimenKey> keys;
        for (; !rs.IsEOF(); rs.MoveNext())
          keys.append({project, rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH"))});
        rs.Close();
        for (const storedresults::SpecimenKey& key : keys)
          if (!storedresults::Run(store, m_def.rule, key)) return false;
        return true;
      },
      this);
  ShowRowsAgain();
  return outcome == physforms::ResultOutcome::Stored;
}

// Calls the base RefreshGrid, so the specimens are not synchronised again.
void CSwellGridForm::ShowRowsAgain() {
  if (m_bFinished) return;
  CPEDAFormView::RefreshGrid();
  if (m_pGrid) m_pGrid->setFocus();
}

// The keys are read before the deletion, while the rows can still be found. An unchanged record
// count means nothing went, and the list comes back empty.
QList<QPair<QString, QString>> CSwellGridForm::DeleteSelectedRows() {
  QList<QPair<QString, QString>> keys;
  CTestGridCtrl* g = m_pGrid;
  if (!g) return keys;
  for (qint64 bookmark : g->SelectedBookmarks()) {
    const int row = g->RowOfBookmark(bookmark);
    if (row >= 0)
      keys.append({g->Column(QStringLiteral("ZKBH")).CellValue(row).toString(),
                   g->Column(QStringLiteral("SYBH")).CellValue(row).toString()});
  }
  const int before = g->RecordCount();
  CPEDAFormView::DeleteRows();
  if (g->RecordCount() == before) keys.clear();
  return keys;
}

void CSwellGridForm::OnOpenSummary() {
  if (!SaveSummary()) return;
  RunOnMainWindow(cmd::SwellSummary);
}

void CSwellGridForm::FinishOnce() {
  if (m_bFinished) return;
  // Raised before Update, so that a call arriving during the write returns at once.
  m_bFinished = true;
  if (m_pGrid && m_pGrid->DataChanged()) m_pGrid->Update();
}

void CSwellGridForm::closeEvent(QCloseEvent* event) {
  FinishOnce();
  CPEDAFormView::closeEvent(event);
}
