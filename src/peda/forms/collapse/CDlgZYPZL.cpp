/*
 * Keeps a grid of repeated determinations per specimen in PengZhangTuZYPZL, adds rows to it and
 * colours the parallel differences that are out of tolerance. The grid and its storing come from
 * CSwellGridForm, set up with the definition that freeSwellGrid() returns. SYXH numbers the
 * determinations within one ZKBH and SYBH. Both insert commands first store what is being typed,
 * then read the numbers and queue their statements inside one StoreComputedStatements call, and
 * reload the grid whether or not that succeeded.
 */
#include "peda/forms/collapse/CDlgZYPZL.h"

#include <QPushButton>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/SwellCalc.h"
#include "peda/forms/collapse/SwellResults.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgZYPZL.h"

namespace {
// A function of its own: the rule names it holds are ready once a form is made.
const SwellGridDefinition& freeSwellGrid() {
  // Built at the first call, which comes from the constructor's base initialiser, and shared by
  // later forms; the reference handed out stays valid until the program ends.
  static const SwellGridDefinition definition{
      QStringLiteral("PengZhangTuZYPZL"),
      QStringLiteral("打不开数据库自由膨胀率试验记录表"),
      {{QStringLiteral("SYXH"), 1}},
      {QStringLiteral("ZKBH"), QStringLiteral("SYBH"), QStringLiteral("SNBH"), QStringLiteral("PJZ"),
       QStringLiteral("PXC")},
      swellresults::kFreeSwellAverage,
  };
  return definition;
}
const QString kFreeSwellInsertAll = QStringLiteral("确认是否要为每个试样中插入一行?");
const QString kFreeSwellRowGone = QStringLiteral("试样%1-%2:当前记录已被删除,没有插入新记录,表格将重新读取数据!");
}  // namespace

CDlgZYPZL::CDlgZYPZL(QWidget* parent) : CSwellGridForm(freeSwellGrid(), parent), ui(new Ui::CDlgZYPZL) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgZYPZL"));
  ui->button1310->setToolTip(QStringLiteral("为每个试样添加一行新记录"));
  ui->button1311->setToolTip(QStringLiteral("为当前试样添加一行新记录"));
  ui->button1094->setToolTip(QStringLiteral("计算每个试样的平均值和平行差"));
  SetupControls(ui->static1075, ui->button1093);
  connect(ui->button1310, &QPushButton::clicked, this, [this] { OnInsertRowAll(); });
  connect(ui->button1311, &QPushButton::clicked, this, [this] { OnInsertRowCurrent(); });
  connect(ui->button1094, &QPushButton::clicked, this, [this] { OnCalculate(); });
}

CDlgZYPZL::~CDlgZYPZL() {
  // Has to run here and not be left to a base destructor: ui still exists, and virtual calls still
  // reach this class.
  FinishOnce();
  delete ui;
}

// Looks the button up by its object name, so an id without a matching button gives null.
QPushButton* CDlgZYPZL::Button(int id) const { return findChild<QPushButton*>(QStringLiteral("button%1").arg(id)); }

void CDlgZYPZL::OnInitialUpdate() {
  CSwellGridForm::OnInitialUpdate();
  // A parallel difference beyond the tolerance is drawn in the warning colours.
  if (m_pGrid && m_pGrid->ColumnIndex(QStringLiteral("PXC")) >= 0) m_pGrid->Column(QStringLiteral("PXC")).SetFetchStyle(true);
}

bool CDlgZYPZL::OnInsertRowAll() {
  // No is the default button, so a stray Enter inserts nothing.
  if (ui::messageBox(kFreeSwellInsertAll, MB_YESNO | MB_DEFBUTTON2, this) != IDYES) return false;
  // The next numbers are read from the database, so an edit still held in the grid must be there
  // first; a refused row stops the insert.
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  // A first determination shown for typing is stored before the next one goes in after it.
  if (m_pGrid)
    for (int r = 0; r < m_pGrid->RecordCount(); ++r)
      if (m_pGrid->m_rs.IsShownRow(r) && !m_pGrid->m_rs.StoreShownRow(r)) return false;
  const int project = formHost().Project().id;
  // The next number of each specimen is taken inside the write, so that a
  // determination another program added meanwhile is never numbered twice.
  const bool ok = physforms::StoreComputedStatements(
      formHost().ProjectDb(), m_def.table, [project](physforms::ComputedStatements* statements) {
        CADORecordset rs(&formHost().ProjectDb());
        // The groups come from the determinations themselves, so a specimen without a row in this
        // table gets none here. A specimen with rows 1 and 2 has MaxSYXH 2 and gets a row numbered
        // 3; if its numbers are null, the default 0 makes the new one 1.
        if (!rs.Open(QStringLiteral("select ZKBH, SYBH, Max(SYXH) AS MaxSYXH, max(SNBH) AS SNBH from PengZhangTuZYPZL "
                                    "where GCSY = ? GROUP BY ZKBH, SYBH"),
                     {project}))
          return false;
        for (; !rs.IsEOF(); rs.MoveNext())
          statements->append(
              {QStringLiteral("insert into PengZhangTuZYPZL (SYXH,GCSY,SFCY,ZKBH,SYBH,SNBH) VALUES (?,?,?,?,?,?)"),
               {rs.GetInt(QStringLiteral("MaxSYXH"), 0) + 1, project, -1, rs.GetString(QStringLiteral("ZKBH")),
                rs.GetString(QStringLiteral("SYBH")), rs.GetString(QStringLiteral("SNBH"))}});
        return true;
      });
  // Reloaded after a failure too, so that the grid shows what the table really holds.
  CPEDAFormView::RefreshGrid();
  return ok;
}

bool CDlgZYPZL::OnInsertRowCurrent() {
  CTestGridCtrl* g = m_pGrid;
  if (!g || (g->DataChanged() && !g->Update())) return false;
  const int r = g->CurrentRow();
  if (r < 0 || r >= g->RecordCount()) return false;
  // A row shown but not yet stored has to become a real record first, because the insert below
  // finds its place by the row id.
  if (g->m_rs.IsShownRow(r) && !g->m_rs.StoreShownRow(r)) return false;
  const qint64 rowid = g->m_rs.GetRowIdAt(r);
  const QVariant b = g->Column(QStringLiteral("ZKBH")).CellValue(r), s = g->Column(QStringLiteral("SYBH")).CellValue(r),
                 lab = g->Column(QStringLiteral("SNBH")).CellValue(r);
  const int project = formHost().Project().id;
  // The new determination goes after the row shown, where that row stands
  // now: its number is read inside the write, so another program's
  // renumbering meanwhile never puts it elsewhere.
  bool gone = false;
  const bool ok = physforms::StoreComputedStatements(
      formHost().ProjectDb(), m_def.table, [&](physforms::ComputedStatements* statements) {
        CADORecordset row(&formHost().ProjectDb());
        // The keys are checked along with the row id, so a row that has since been moved to
        // another specimen counts as gone too.
        if (!row.Open(QStringLiteral(
                          "select SYXH from PengZhangTuZYPZL where rowid = ? and GCSY = ? and ZKBH = ? and SYBH = ?"),
                      {rowid, project, b, s}))
          return false;
        if (row.IsEOF()) {
          // Tells a vanished row from a failed query, since both return false and just this one
          // has its own message.
          gone = true;
          return false;
        }
        const int n = row.GetInt(QStringLiteral("SYXH"), 0);
        // The later rows move up before the insert. With rows 1, 2, 3 and the cursor on 2, row 3
        // becomes 4 and the new row takes 3; inserted first, the new row would be moved to 4 as
        // well.
        statements->append({QStringLiteral("update PengZhangTuZYPZL set SYXH = SYXH + 1 "
                                           "where GCSY = ? and ZKBH = ? and SYBH = ? and SYXH > ?"),
                            {project, b, s, n}});
        statements->append(
            {QStringLiteral("insert into PengZhangTuZYPZL (SYXH,GCSY,ZKBH,SYBH,SNBH,SFCY) VALUES (?,?,?,?,?,-1)"),
             {n + 1, project, b, s, lab}});
        return true;
      });
  if (gone) OutputMessage(kFreeSwellRowGone.arg(b.toString(), s.toString()));
  CPEDAFormView::RefreshGrid();
  if (ok) {
    // The row after the one the new determination follows.
    for (int i = 0; i + 1 < g->RecordCount(); ++i)
      if (g->m_rs.GetRowIdAt(i) == rowid) {
        // The row is found again by its id because the reload may have changed positions; the loop
        // stops one short of the end, so i + 1 is a valid row.
        g->SetCurrentRow(i + 1);
        break;
      }
  }
  return ok;
}

void CDlgZYPZL::OnFetchCellStyleGrid(CTestGridCtrl* grid, qint64 bookmark, int column, CGridStyle& style) {
  if (!grid || grid->Column(column).DataField().compare(QLatin1String("PXC"), Qt::CaseInsensitive) != 0) return;
  const int row = grid->RowOfBookmark(bookmark);
  if (row < 0) return;
  // The tolerance is judged from the average together with the difference; a cell that is empty
  // reads as 0.
  const double m = grid->Column(QStringLiteral("PJZ")).CellValue(row).toDouble();
  const double p = grid->Column(QStringLiteral("PXC")).CellValue(row).toDouble();
  if (!swellcalc::differenceOutOfTolerance(m, p)) return;
  style.foreground = g_clrPxcFore;
  style.background = g_clrPxcBack;
}
