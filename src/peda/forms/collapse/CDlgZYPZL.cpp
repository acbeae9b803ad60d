#include "peda/forms/collapse/CDlgZYPZL.h"

#include <QMap>
#include <QPushButton>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/SummaryRowWriter.h"
#include "peda/forms/collapse/SwellCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgZYPZL.h"

namespace {
const SwellGridDefinition kFreeSwellGrid{
    QStringLiteral("PengZhangTuZYPZL"),
    QStringLiteral("打不开数据库自由膨胀率试验记录表"),
    QStringLiteral("insert into PengZhangTuZYPZL (SYXH,GCSY,ZKBH,SYBH,SFCY,SNBH) VALUES (1,?,?,?,?,?)"),
    {QStringLiteral("ZKBH"), QStringLiteral("SYBH"), QStringLiteral("SNBH"), QStringLiteral("PJZ"),
     QStringLiteral("PXC")},
    "CSTJ",
    "PZTJ",
    "ZYPZL",
    &swellcalc::freeSwell,
};
const QString kFreeSwellInsertAll = QStringLiteral("确认是否要为每个试样中插入一行?");
const QString kFreeSwellRowGone = QStringLiteral("试样%1-%2:当前记录已被删除,没有插入新记录,表格将重新读取数据!");
}  // namespace

CDlgZYPZL::CDlgZYPZL(QWidget* parent) : CSwellGridForm(kFreeSwellGrid, parent), ui(new Ui::CDlgZYPZL) {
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
  FinishOnce();
  delete ui;
}

QPushButton* CDlgZYPZL::Button(int id) const { return findChild<QPushButton*>(QStringLiteral("button%1").arg(id)); }

void CDlgZYPZL::OnInitialUpdate() {
  CSwellGridForm::OnInitialUpdate();
  // A parallel difference beyond the tolerance is drawn in the warning colours.
  if (m_pGrid && m_pGrid->ColumnIndex(QStringLiteral("PXC")) >= 0) m_pGrid->Column(QStringLiteral("PXC")).SetFetchStyle(true);
}

void CDlgZYPZL::Changed(const QString& borehole, const QString& specimen) {
  if (!borehole.isEmpty() || !specimen.isEmpty()) m_changed.insert({borehole, specimen});
}

void CDlgZYPZL::OnGridColUpdated(CTestGridCtrl* grid, int column) {
  CSwellGridForm::OnGridColUpdated(grid, column);
  if (grid) Changed(physforms::TextOf(grid, QStringLiteral("ZKBH")), physforms::TextOf(grid, QStringLiteral("SYBH")));
}

void CDlgZYPZL::DeleteRows() {
  for (const SpecimenKey& k : DeleteSelectedRows()) Changed(k.first, k.second);
}

bool CDlgZYPZL::OnCalculate() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  // The means go on to the summary at once, not only when the form closes
  // (the summary write shows the rows again).
  if (StoreAverages(nullptr)) return SaveSummary();
  CPEDAFormView::RefreshGrid();
  if (m_pGrid) m_pGrid->setFocus();
  return false;
}

bool CDlgZYPZL::StoreAverages(const QSet<SpecimenKey>* only) {
  const int project = formHost().Project().id;
  const QSet<SpecimenKey> changed = m_changed;
  const bool ok = physforms::StoreComputedStatements(
      formHost().ProjectDb(), m_def.table, [&](physforms::ComputedStatements* statements) {
        CADORecordset rs(&formHost().ProjectDb());
        if (!rs.Open(QStringLiteral(
                         "select ZKBH,SYBH,SFCY,ZYPZL from PengZhangTuZYPZL where GCSY = ? order by ZKBH,SYBH,SYXH"),
                     {project}))
          return false;
        // Specimens by their two numbers (as stored), in the order first met.
        QList<SpecimenKey> keys;
        QMap<SpecimenKey, QVector<swellcalc::Determination>> rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
          const SpecimenKey key{rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH"))};
          if (only && !only->contains(key)) continue;
          if (!rows.contains(key)) keys.append(key);
          const QVariant flag = rs.GetFieldValue(QStringLiteral("SFCY"));
          rows[key].append({flag.isNull() ? std::nullopt : std::optional<int>(flag.toInt()),
                            physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("ZYPZL")))});
        }
        for (const auto& key : keys) {
          swellcalc::Average a = swellcalc::specimenAverage(rows[key]);
          // An average stays only on determinations as they were when it was formed.
          if (a.action == swellcalc::AverageAction::Keep && changed.contains(key)) a.action = swellcalc::AverageAction::Clear;
          if (a.action == swellcalc::AverageAction::Keep) continue;
          const bool set = a.action == swellcalc::AverageAction::Set;
          statements->append(
              {QStringLiteral("update PengZhangTuZYPZL set PJZ = ?, PXC = ? where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {set ? QVariant(a.average) : QVariant(), set ? QVariant(a.difference) : QVariant(), project, key.first,
                key.second}});
        }
        return true;
      });
  if (!ok) return false;
  if (only)
    for (const SpecimenKey& k : *only) m_changed.remove(k);
  else
    m_changed.clear();
  return true;
}

bool CDlgZYPZL::SaveSummary() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  // An average is never left from before its determinations changed.
  const QSet<SpecimenKey> changed = m_changed;
  if (!changed.isEmpty() && !StoreAverages(&changed)) {
    ShowRowsAgain();
    return false;
  }
  const int project = formHost().Project().id;
  const bool ok = physforms::StoreComputedStatements(
      formHost().ProjectDb(), QStringLiteral("PengZhangTu"), [&](physforms::ComputedStatements* statements) {
        CADORecordset rs(&formHost().ProjectDb());
        // One value per specimen: rows added after the last calculation carry no average yet and do not clear it.
        if (!rs.Open(QStringLiteral(
                         "SELECT ZKBH,SYBH,max(PJZ) as PJZ from PengZhangTuZYPZL where GCSY = ? GROUP BY ZKBH,SYBH"),
                     {project}))
          return false;
        QSet<SpecimenKey> gone = changed;
        for (; !rs.IsEOF(); rs.MoveNext()) {
          const double a = rs.GetDouble(QStringLiteral("PJZ"), 0.0);
          const SpecimenKey key{rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH"))};
          gone.remove(key);
          statements->append(
              {QStringLiteral("update PengZhangTu set ZYPZL = ? where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {a > collapsecalc::kTol ? QVariant(physcalc::asWritten(a, 2)) : QVariant(), project, key.first,
                key.second}});
        }
        // A specimen whose determinations were all deleted has no free swell left.
        for (const SpecimenKey& key : gone)
          statements->append({QStringLiteral("update PengZhangTu set ZYPZL = null where GCSY = ? and ZKBH = ? and SYBH = ?"),
                              {project, key.first, key.second}});
        return true;
      });
  ShowRowsAgain();
  return ok;
}

bool CDlgZYPZL::OnInsertRowAll() {
  if (ui::messageBox(kFreeSwellInsertAll, MB_YESNO | MB_DEFBUTTON2, this) != IDYES) return false;
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  const int project = formHost().Project().id;
  // The next number of each specimen is taken inside the write, so that a
  // determination another program added meanwhile is never numbered twice.
  const bool ok = physforms::StoreComputedStatements(
      formHost().ProjectDb(), m_def.table, [project](physforms::ComputedStatements* statements) {
        CADORecordset rs(&formHost().ProjectDb());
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
  // The new rows take their specimen's average when it is stored.
  if (ok && m_pGrid)
    for (int row = 0; row < m_pGrid->RecordCount(); ++row)
      Changed(m_pGrid->Column(QStringLiteral("ZKBH")).CellValue(row).toString(),
              m_pGrid->Column(QStringLiteral("SYBH")).CellValue(row).toString());
  CPEDAFormView::RefreshGrid();
  return ok;
}

bool CDlgZYPZL::OnInsertRowCurrent() {
  CTestGridCtrl* g = m_pGrid;
  if (!g || (g->DataChanged() && !g->Update())) return false;
  const int r = g->CurrentRow();
  if (r < 0 || r >= g->RecordCount()) return false;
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
        if (!row.Open(QStringLiteral(
                          "select SYXH from PengZhangTuZYPZL where rowid = ? and GCSY = ? and ZKBH = ? and SYBH = ?"),
                      {rowid, project, b, s}))
          return false;
        if (row.IsEOF()) {
          gone = true;
          return false;
        }
        const int n = row.GetInt(QStringLiteral("SYXH"), 0);
        statements->append({QStringLiteral("update PengZhangTuZYPZL set SYXH = SYXH + 1 "
                                           "where GCSY = ? and ZKBH = ? and SYBH = ? and SYXH > ?"),
                            {project, b, s, n}});
        statements->append(
            {QStringLiteral("insert into PengZhangTuZYPZL (SYXH,GCSY,ZKBH,SYBH,SNBH,SFCY) VALUES (?,?,?,?,?,-1)"),
             {n + 1, project, b, s, lab}});
        return true;
      });
  if (gone) OutputMessage(kFreeSwellRowGone.arg(b.toString(), s.toString()));
  if (ok) Changed(b.toString(), s.toString());
  CPEDAFormView::RefreshGrid();
  if (ok) {
    // The row after the one the new determination follows.
    for (int i = 0; i + 1 < g->RecordCount(); ++i)
      if (g->m_rs.GetRowIdAt(i) == rowid) {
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
  const double m = grid->Column(QStringLiteral("PJZ")).CellValue(row).toDouble();
  const double p = grid->Column(QStringLiteral("PXC")).CellValue(row).toDouble();
  if (!swellcalc::differenceOutOfTolerance(m, p)) return;
  style.foreground = g_clrPxcFore;
  style.background = g_clrPxcBack;
}
