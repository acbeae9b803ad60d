#include "peda/forms/collapse/CSwellGridForm.h"

#include <QCloseEvent>
#include <QPushButton>

#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/SpecimenRows.h"
#include "platform/ui/MessageBox.h"

namespace {
namespace swellgridmsg {
const QString kSpecimenTable = QStringLiteral("打不开数据库试样表");
}  // namespace swellgridmsg
}  // namespace

CSwellGridForm::CSwellGridForm(const SwellGridDefinition& definition, QWidget* parent)
    : CPEDAFormView(parent), m_def(definition) {}

void CSwellGridForm::SetupControls(QWidget* gridFrame, QPushButton* summary) {
  m_pGridFrame = gridFrame;
  m_pSummary = summary;
  m_pSummary->setToolTip(QStringLiteral("打开本试验的汇总表"));
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  connect(m_pSummary, &QPushButton::clicked, this, [this] { OnOpenSummary(); });
}

bool CSwellGridForm::PrepareRows() {
  const auto r = specimenrows::Sync(
      m_def.table, QStringLiteral("SY_PZT = -1"),
      [this](const specimenrows::Flagged& f) {
        return specimenrows::Statement{m_def.firstRow, {formHost().Project().id, f.borehole, f.specimen, -1, f.lab}};
      },
      swellgridmsg::kSpecimenTable, m_def.recordsUnreadable, this);
  return r == specimenrows::Result::Done;
}

void CSwellGridForm::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  if (!PrepareRows()) return;
  CreateGrid(m_pGridFrame);
  const QString filter = QStringLiteral("ShiYang.GCSY = ? and %1.GCSY = ShiYang.GCSY and %1.ZKBH = ShiYang.ZKBH and %1.SYBH = ShiYang.SYBH "
                                        "and ShiYang.SY_PZT = -1").arg(m_def.table);
  if (!InitGrid(m_def.table, false, true, true, true, filter, QStringLiteral("%1,ShiYang").arg(m_def.table), {}, {},
                {formHost().Project().id}))
    ui::messageBox(kGridFailed.arg(m_def.table), MB_OK, this);
  if (!m_pGrid) return;
  for (const QString& f : m_def.locked)
    if (m_pGrid->ColumnIndex(f) >= 0) m_pGrid->Column(f).SetLocked(true);
  m_pGrid->setFocus();
}

void CSwellGridForm::RefreshGrid() {
  if (!PrepareRows()) return;
  CPEDAFormView::RefreshGrid();
}

bool CSwellGridForm::RefusesCell(CTestGridCtrl* grid, int, int column) const {
  return grid && m_def.locked.contains(grid->Column(column).DataField());
}

// A result typed over stands until a reading of its row is edited.
void CSwellGridForm::OnGridColUpdated(CTestGridCtrl* grid, int column) {
  if (grid && grid->Column(column).DataField().compare(QLatin1String(m_def.result), Qt::CaseInsensitive) == 0) return;
  CalcRow();
}

void CSwellGridForm::CalcRow() {
  CTestGridCtrl* g = m_pGrid;
  if (!g) return;
  const collapsecalc::Coefficient c = m_def.compute(physforms::CellOf(g, QString::fromLatin1(m_def.firstInput)),
                                                    physforms::CellOf(g, QString::fromLatin1(m_def.secondInput)));
  if (!c.message.isEmpty()) OutputMessage(c.message);
  if (c.action == collapsecalc::CellAction::Write) physforms::SetCell(g, QString::fromLatin1(m_def.result), c.value);
  else if (c.action == collapsecalc::CellAction::Clear) physforms::SetCell(g, QString::fromLatin1(m_def.result), std::nullopt);
}

void CSwellGridForm::ShowRowsAgain() {
  if (m_bFinished) return;
  CPEDAFormView::RefreshGrid();
  if (m_pGrid) m_pGrid->setFocus();
}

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
  m_bFinished = true;
  SaveSummary();
}

void CSwellGridForm::closeEvent(QCloseEvent* event) {
  FinishOnce();
  CPEDAFormView::closeEvent(event);
}
