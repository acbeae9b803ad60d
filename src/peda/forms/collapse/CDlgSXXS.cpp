/*
 * Fills one grid with a row per flagged specimen, taken from one of three tables picked by the
 * opening command, and stores each edit straight after it is made. Missing rows are made first and
 * the grid is read afterwards, both at opening and at a refresh. The mode and table name settled
 * at opening steer the inserts, the filter and the pair of readings looked at. The coefficient
 * worked out here only decides whether a row gets a date; storing the row brings the result.
 * Closing stores the pending row before the untouched made rows are taken back.
 */
#include "peda/forms/collapse/CDlgSXXS.h"

#include <QCloseEvent>
#include <QDate>
#include <QPushButton>

#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/CollapseCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/SpecimenRows.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgSXXS.h"

namespace {
namespace sxxsmsg {
const QString kSpecimenTable = QStringLiteral("打不开数据库试样表");
const QString kRecordTable = QStringLiteral("打不开数据库湿陷系数表");
const QString kDeleteQuestion = QStringLiteral("您确定要删除选中的所有数据吗?");
const QString kDeleteCaption = QStringLiteral("提示");
const QString kTipSummary = QStringLiteral("打开本试验的汇总表");
}  // namespace sxxsmsg
}  // namespace

CDlgSXXS::CDlgSXXS(QWidget* parent) : CPEDAFormView(parent), ui(new Ui::CDlgSXXS) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgSXXS"));
  m_nMinWidth = 565;
  m_nMinHeight = 325;
  ui->button1093->setToolTip(sxxsmsg::kTipSummary);
  ui->button1093->setAutoDefault(false);
  connect(ui->button1093, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
}

CDlgSXXS::~CDlgSXXS() {
  // A form destroyed without a close event still stores its pending row here; after a close event
  // the call does nothing.
  finishOnce();
  delete ui;
}

QPushButton* CDlgSXXS::SummaryButton() const { return ui->button1093; }

void CDlgSXXS::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  // The command that opened the form chooses the coefficient it shows.
  m_nMode = GetCommandId() == cmd::CollapseSelfWeight ? 2 : GetCommandId() == cmd::CollapseLeaching ? 3 : 1;
  // Settled before PrepareRows, which inserts into this table, and before the grid is bound to it.
  m_strTable = m_nMode == 3 ? QStringLiteral("ShiXianRLXS") : m_nMode == 2 ? QStringLiteral("ShiXianZZXS") : QStringLiteral("ShiXianSXXS");
  // A failure leaves the form open without a grid, so the methods below test m_pGrid before using
  // it.
  if (!PrepareRows()) return;
  CreateGrid(ui->static1151);
  const QString t = m_strTable;
  // Each %1 takes the same table name, while the project id is bound to the single question mark.
  // The join on project, borehole and specimen hides rows whose specimen is no longer flagged.
  const QString filter = QStringLiteral("ShiYang.GCSY = ? and %1.GCSY = ShiYang.GCSY and %1.ZKBH = ShiYang.ZKBH and %1.SYBH = ShiYang.SYBH "
                                        "and ShiYang.SY_SXXS=-1 ").arg(t);
  if (!InitGrid(t, false, true, true, true, filter, QStringLiteral("%1,ShiYang").arg(t), {}, {},
                {formHost().Project().id}))
    ui::messageBox(kGridFailed.arg(t), MB_OK, this);
  // The results and the keys are the form's, never typed.
  if (m_pGrid)
    for (const char* f : {"SXXS", "RLXS", "ZKBH", "SYBH", "SNBH"})
      if (m_pGrid->ColumnIndex(QString::fromLatin1(f)) >= 0) m_pGrid->Column(QString::fromLatin1(f)).SetLocked(true);
  if (m_pGrid) m_pGrid->setFocus();
}

bool CDlgSXXS::PrepareRows() {
  QList<qint64> made;
  const auto r = specimenrows::Sync(
      m_strTable, QStringLiteral("SY_SXXS = -1"),
      [this](const specimenrows::Flagged& f) {
        // Only the mode 1 insert fills SXLX; the other two modes leave that column out. A new row
        // starts with height 20.0 and the included flag at -1 in each mode.
        if (m_nMode == 1)
          return specimenrows::Statement{
              QStringLiteral("insert into %1 (GCSY,CSGD,SXLX,ZKBH,SYBH,SX_SFCY,SNBH) VALUES (?,?,?,?,?,?,?)").arg(m_strTable),
              {formHost().Project().id, 20.0, 1, f.borehole, f.specimen, -1, f.lab}};
        return specimenrows::Statement{
            QStringLiteral("insert into %1 (GCSY,CSGD,ZKBH,SYBH,SX_SFCY,SNBH) VALUES (?,?,?,?,?,?)").arg(m_strTable),
            {formHost().Project().id, 20.0, f.borehole, f.specimen, -1, f.lab}};
      },
      sxxsmsg::kSpecimenTable, sxxsmsg::kRecordTable, this, &made);
  // Handed over before the result is looked at, so rows listed by a run that did not finish can
  // still be taken back at closing.
  m_made.Take(formHost().ProjectDb(), m_strTable, made);
  return r == specimenrows::Result::Done;
}

void CDlgSXXS::RefreshGrid() {
  // Specimens flagged since the last reading get their rows before the grid is read again; on
  // failure the grid stays as it was.
  if (!PrepareRows()) return;
  CPEDAFormView::RefreshGrid();
}

bool CDlgSXXS::RefusesCell(CTestGridCtrl* grid, int, int column) const {
  if (!grid) return false;
  const QString f = grid->Column(column).DataField();
  // The same five fields are locked when the grid is opened; a change to one list needs the same
  // change in the other.
  for (const char* locked : {"SXXS", "RLXS", "ZKBH", "SYBH", "SNBH"})
    if (f == QLatin1String(locked)) return true;
  return false;
}

bool CDlgSXXS::GetCurrentSpecimen(QString* borehole, QString* specimen) const {
  if (!m_pGrid || m_pGrid->CurrentRow() < 0) return false;
  *borehole = physforms::TextOf(m_pGrid, QStringLiteral("ZKBH"));
  *specimen = physforms::TextOf(m_pGrid, QStringLiteral("SYBH"));
  // A row without a borehole counts as no specimen. Both outputs are already written by then, so a
  // caller must go by the result.
  return !borehole->isEmpty();
}

void CDlgSXXS::CalcCoefficients(int column) {
  CTestGridCtrl* g = m_pGrid;
  if (!g) return;
  const QString f = g->Column(column).DataField().toUpper();
  const bool leaching = m_nMode == 3;
  // Modes 1 and 2 pair SYDS with SXDS; mode 3 moves one stage on and pairs SXDS with RLDS.
  const QString first = leaching ? QStringLiteral("SXDS") : QStringLiteral("SYDS");
  const QString second = leaching ? QStringLiteral("RLDS") : QStringLiteral("SXDS");
  // An edit in another column skips the dating but is still stored below.
  if (f == first || f == second || f == QLatin1String("CSGD")) {
    // A measured row is dated: today, when it has no date yet and its
    // readings give a coefficient.
    const physcalc::Cell h0 = text::parseLeadingNumber(physforms::TextOf(g, QStringLiteral("CSGD")));
    const physcalc::Cell a = physforms::CellOf(g, first), b = physforms::CellOf(g, second);
    const collapsecalc::Coefficient c =
        leaching ? collapsecalc::leachingCoefficient(h0, a, b) : collapsecalc::collapseCoefficient(h0, a, b);
    if (c.action == collapsecalc::CellAction::Write && g->ColumnIndex(QStringLiteral("SX_SYDATE")) >= 0 &&
        physforms::TextOf(g, QStringLiteral("SX_SYDATE")).trimmed().isEmpty())
      g->Column(QStringLiteral("SX_SYDATE")).SetValue(FormatDateText(QDate::currentDate()));
  }
  // Stored at once: the coefficient and what the row gives the summary row
  // follow where it is stored.
  SaveSummary();
}

bool CDlgSXXS::SaveSummary() {
  CTestGridCtrl* g = m_pGrid;
  // True also means there was nothing to store; false comes only from a refused update, and
  // callers then stay where they are.
  return !g || !g->DataChanged() || g->Update();
}

void CDlgSXXS::DeleteRows() {
  if (!m_pGrid) return;
  CTestGridCtrl& g = *m_pGrid;
  if (g.IsBeforeFirst() || g.IsAfterLast() || !g.AllowDelete()) return;
  // Rows are held by bookmark, not by position, because each deletion can shift the rows after it;
  // the loop below looks every bookmark up again.
  const QList<qint64> rows = g.SelectedBookmarks();
  if (rows.isEmpty()) {
    g.setFocus();
    return;
  }
  // The second button is the default, so pressing Enter cancels and deletes nothing.
  if (ui::messageBox(sxxsmsg::kDeleteQuestion, sxxsmsg::kDeleteCaption, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, this) != IDOK) {
    g.setFocus();
    return;
  }
  // Each row as the grid read it: a row another program changed since is
  // refused and named, and the grid reads its rows again. The coefficient of
  // a row deleted leaves the summary with it where it is deleted.
  for (qint64 bookmark : rows)
    if (g.RowOfBookmark(bookmark) >= 0 && !g.DeleteRow(bookmark)) break;  // the grid has said why
  g.ClearSelectedRows();
  g.setFocus();
}

void CDlgSXXS::OnSummaryTable() {
  // The pending row goes in first so that the summary opens with it; a refused row keeps the user
  // on this form.
  if (!SaveSummary()) return;
  RunOnMainWindow(cmd::CollapseSummary);
}

void CDlgSXXS::finishOnce() {
  if (m_bFinished) return;
  // Set before the work starts, so a second call, from the destructor or during the store itself,
  // returns at once.
  m_bFinished = true;
  // Must precede the taking back: a first edit still pending would otherwise leave its row looking
  // untouched.
  SaveSummary();
  // A row made ready for typing and left untouched was never the technician's.
  m_made.TakeBack(CMadeRows::Keep::EachRow);
}

void CDlgSXXS::closeEvent(QCloseEvent* event) {
  finishOnce();
  CPEDAFormView::closeEvent(event);
}

