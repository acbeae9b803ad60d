#include "peda/forms/strength/CDlgDZKY.h"

#include <QCloseEvent>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QVariant>
#include <QVariantList>

#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/strength/RockStrengthCalc.h"
#include "peda/forms/strength/RockStrengthStore.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/SpecimenRows.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgDZKY.h"

namespace {
namespace msg {
const QString kSpecimenTable = QStringLiteral("打不开数据库试样表");
const QString kRecordTable = QStringLiteral("打不开数据库岩石单轴抗压试验记录表");
const QString kInsertAll = QStringLiteral("确认是否要为每个试样中插入一行?");
const QString kNoArea = QStringLiteral("单轴抗压强度: %1-%2 第%3次测定的截面积为0,不能计算抗压强度");
const QString kUnplaced = QStringLiteral("单轴抗压强度: %1-%2 层理状态“%3”、含水状态“%4”的测定未写入汇总表"
                                         "(层理状态应为垂直或无层理、水平,含水状态应为天然、饱和、烘干、冻融)");
}  // namespace msg
const QString kTable = QStringLiteral("YSDZKYRec");
const QString kBeddingDefault = QStringLiteral("垂直或无层理");
const QString kMoistureDefault = QStringLiteral("天然");
// The rows of a group stand together, boreholes in the specimen table's order.
const QString kAveragesOrder = QStringLiteral(
    "shiyang.zkh asc,shiyang.zkv asc,YSDZKYRec.sybh asc,YSDZKYRec.snbh asc,YSDZKYRec.clzt asc,YSDZKYRec.hszt asc,YSDZKYRec.syxh asc");
// Equal neighbours shown once: the specimen. A group's average and range
// show on each of its rows, so that no row of a computed group looks empty.
const char* const kMerged[] = {"ZKBH", "SYBH", "SNBH"};
// Filled by the form, never typed: the specimen and the numbering. The results
// take typing (a loading frame's print-out, strengths from another laboratory).
const char* const kLocked[] = {"ZKBH", "SYBH", "SNBH", "SYXH"};

QString gridFilter() {
  return QStringLiteral("ShiYang.GCSY = ? and %1.GCSY = ShiYang.GCSY and %1.ZKBH = ShiYang.ZKBH and %1.SYBH = ShiYang.SYBH "
                        "and ShiYang.SY_DZKY = -1")
      .arg(kTable);
}
QString gridFrom() { return QStringLiteral("%1,ShiYang").arg(kTable); }

physcalc::Cell blankIfZero(const std::optional<double>& v) {
  return v ? physcalc::cellFromVariant(SetColumnValueBlankIfZero(*v)) : std::nullopt;
}
}  // namespace

CDlgDZKY::CDlgDZKY(QWidget* parent) : CPEDAFormView(parent), ui(new Ui::CDlgDZKY) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgDZKY"));
  ui->button1310->setToolTip(QStringLiteral("为每个试样添加一行新记录"));
  ui->button1311->setToolTip(QStringLiteral("为当前试样添加一行新记录"));
  ui->button1094->setToolTip(QStringLiteral("计算平均值"));
  ui->button1093->setToolTip(QStringLiteral("打开本试验的汇总表"));
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  connect(ui->button1310, &QPushButton::clicked, this, [this] { OnInsertRowAll(); });
  connect(ui->button1311, &QPushButton::clicked, this, [this] { OnInsertRowCurrent(); });
  connect(ui->button1094, &QPushButton::clicked, this, [this] { CalcAverages(); });
  connect(ui->button1093, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
}

CDlgDZKY::~CDlgDZKY() {
  finishOnce();
  delete ui;
}

QPushButton* CDlgDZKY::Button(int id) const { return findChild<QPushButton*>(QStringLiteral("button%1").arg(id)); }

bool CDlgDZKY::SyncRecordRows() {
  const auto r = specimenrows::Sync(
      kTable, QStringLiteral("SY_DZKY = -1"),
      [](const specimenrows::Flagged& f) {
        return specimenrows::Statement{
            QStringLiteral("insert into YSDZKYRec (SYXH,GCSY,ZKBH,SYBH,SNBH,CLZT,HSZT,SFCY) VALUES (1,?,?,?,?,?,?,-1)"),
            {formHost().Project().id, f.borehole, f.specimen, f.lab, kBeddingDefault, kMoistureDefault}};
      },
      msg::kSpecimenTable, msg::kRecordTable, this);
  return r == specimenrows::Result::Done;
}

void CDlgDZKY::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  if (!SyncRecordRows()) return;
  CreateGrid(ui->static1075);
  if (!InitGrid(kTable, false, true, true, true, gridFilter(), gridFrom(), {}, {}, {formHost().Project().id}))
    ui::messageBox(kGridFailed.arg(kTable), MB_OK, this);
  if (!m_pGrid) return;
  m_pGrid->setFocus();
  if (m_pGrid->RecordCount() > 0) m_pGrid->SetCurrentRow(0);
}

bool CDlgDZKY::InitGrid(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild, const QString& where,
                        const QString& from, const QString& select, const QString& order, const QVariantList& whereParams) {
  const bool ok = CPEDAFormView::InitGrid(table, allowAdd, allowDelete, allowUpdate, rebuild, where, from, select, order, whereParams);
  if (!m_pGrid) return ok;
  for (const char* f : kMerged)
    if (m_pGrid->ColumnIndex(QString::fromLatin1(f)) >= 0) m_pGrid->Column(QString::fromLatin1(f)).SetMerge(true);
  for (const char* f : kLocked)
    if (m_pGrid->ColumnIndex(QString::fromLatin1(f)) >= 0) m_pGrid->Column(QString::fromLatin1(f)).SetLocked(true);
  return ok;
}

void CDlgDZKY::RefreshGrid() {
  if (!SyncRecordRows()) return;
  CPEDAFormView::RefreshGrid();
}

bool CDlgDZKY::RefusesCell(CTestGridCtrl* grid, int, int column) const {
  if (!grid) return false;
  const QString f = grid->Column(column).DataField();
  for (const char* locked : kLocked)
    if (f.compare(QLatin1String(locked), Qt::CaseInsensitive) == 0) return true;
  return false;
}

void CDlgDZKY::OnGridColUpdated(CTestGridCtrl* grid, int column) {
  if (grid && grid == m_pGrid) CalcRecord(column);
}

void CDlgDZKY::CalcRecord(int column) {
  CTestGridCtrl* g = m_pGrid;
  if (!g || column < 0) return;
  // The row keeps a mark of an area or a strength typed, for the rule that
  // works the stored row out: a typed value stands there as here.
  const auto mark = [g](const QString& column, bool typed) {
    if (g->ColumnIndex(column) < 0) return;
    CDataGridColumn col = g->Column(column);
    if (col.Value().isNull() == typed) col.SetValue(typed ? QVariant(-1) : QVariant());
  };
  const QString field = g->Column(column).DataField();
  // A strength typed over the computed one stands until the next edit of its
  // row while load and area are there.
  if (field.compare(QLatin1String("KYQD"), Qt::CaseInsensitive) == 0) {
    mark(rockstore::StrengthTypedColumn(), true);
    return;
  }
  if (field.compare(QLatin1String("JMMJ"), Qt::CaseInsensitive) == 0) mark(rockstore::AreaTypedColumn(), true);
  if (field.compare(QLatin1String("JMZJ"), Qt::CaseInsensitive) == 0) {
    // The area is the diameter's: a diameter cleared takes it along.
    physforms::SetCell(g, QStringLiteral("JMMJ"), blankIfZero(rockcalc::sectionArea(physforms::TextOf(g, QStringLiteral("JMZJ")))));
    mark(rockstore::AreaTypedColumn(), false);
  }
  const QString load = physforms::TextOf(g, QStringLiteral("PHHZ")), area = physforms::TextOf(g, QStringLiteral("JMMJ"));
  if (load.isEmpty() || area.isEmpty()) {
    // A strength never stands on a load or an area that is gone.
    const bool emptied = field.compare(QLatin1String("PHHZ"), Qt::CaseInsensitive) == 0 ||
                         field.compare(QLatin1String("JMMJ"), Qt::CaseInsensitive) == 0 ||
                         field.compare(QLatin1String("JMZJ"), Qt::CaseInsensitive) == 0;
    if (emptied) {
      physforms::SetCell(g, QStringLiteral("KYQD"), std::nullopt);
      mark(rockstore::StrengthTypedColumn(), false);
    }
    return;
  }
  mark(rockstore::StrengthTypedColumn(), false);
  const std::optional<double> r = rockcalc::strength(load, area);
  if (!r) {
    // No division by an area of 0: the strength keeps its value, and the pane says why.
    OutputMessage(msg::kNoArea.arg(physforms::TextOf(g, QStringLiteral("ZKBH")), physforms::TextOf(g, QStringLiteral("SYBH")),
                                   physforms::TextOf(g, QStringLiteral("SYXH"))));
    return;
  }
  physforms::SetCell(g, QStringLiteral("KYQD"), blankIfZero(r));
}

bool CDlgDZKY::settleRow() { return m_pGrid && (!m_pGrid->DataChanged() || m_pGrid->Update()); }

bool CDlgDZKY::CalcAverages() {
  if (!m_pGrid) return false;
  // The rows of a group stand together from now on; this also writes a pending row.
  if (!InitGrid(kTable, false, true, true, false, gridFilter(), gridFrom(), {}, kAveragesOrder,
                {formHost().Project().id}))
    return false;
  // Every specimen's averages and summary, as the rule that follows the
  // determinations works them out.
  QList<rockstore::Unplaced> unplaced;
  const bool ok = physforms::StoreComputedResult(
                      formHost().ProjectDb(), kTable,
                      [&](physforms::ResultStore& store) {
                        CADORecordset rs(&store.Db());
                        if (!rs.Open(QStringLiteral("select distinct ZKBH, SYBH from YSDZKYRec where GCSY = ?"),
                                     {formHost().Project().id}))
                          return store.Fail(rs.GetLastError());
                        for (; !rs.IsEOF(); rs.MoveNext())
                          if (!rockstore::WorkSpecimen(store,
                                                       {formHost().Project().id, rs.GetFieldValue(0).toString(),
                                                        rs.GetFieldValue(1).toString()},
                                                       &unplaced))
                            return false;
                        return true;
                      },
                      this) == physforms::ResultOutcome::Stored;
  if (ok)
    for (const rockstore::Unplaced& u : unplaced) OutputMessage(msg::kUnplaced.arg(u.borehole, u.specimen, u.bedding, u.moisture));
  CPEDAFormView::RefreshGrid();
  if (m_pGrid) m_pGrid->setFocus();
  return ok;
}

bool CDlgDZKY::SaveSummary() {
  // The averages and the summary are stored with the determinations: what
  // is left is the row being typed.
  return settleRow();
}

bool CDlgDZKY::OnInsertRowAll() {
  if (!m_pGrid) return false;
  if (ui::messageBox(msg::kInsertAll, MB_YESNO | MB_DEFBUTTON2, this) != IDYES) return false;
  if (!settleRow()) return false;
  // The numbers are read inside the transaction that writes the new rows,
  // so that no other program's row can take one of them meanwhile.
  const bool ok =
      physforms::StoreComputedResult(formHost().ProjectDb(), kTable, [](physforms::ResultStore& store) {
        CADORecordset rs(&store.Db());
        if (!rs.Open(QStringLiteral(
                         "select ZKBH, SYBH, Max(SYXH) AS MaxSYXH, max(SNBH) AS SNBH from YSDZKYRec where GCSY = ? "
                         "GROUP BY ZKBH, SYBH"),
                     {formHost().Project().id}))
          return store.Fail(rs.GetLastError());
        QList<QPair<QString, QVariantList>> statements;
        for (; !rs.IsEOF(); rs.MoveNext())
          statements.append(
              {QStringLiteral(
                   "insert into YSDZKYRec (SYXH,GCSY,ZKBH,SYBH,SNBH,CLZT,HSZT,SFCY) VALUES (?,?,?,?,?,?,?,-1)"),
               {rs.GetInt(QStringLiteral("MaxSYXH"), 0) + 1, formHost().Project().id,
                rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH")),
                rs.GetFieldValue(QStringLiteral("SNBH")), kBeddingDefault, kMoistureDefault}});
        return store.Run(statements);
      }) == physforms::ResultOutcome::Stored;
  CPEDAFormView::RefreshGrid();
  return ok;
}

bool CDlgDZKY::OnInsertRowCurrent() {
  CTestGridCtrl* g = m_pGrid;
  if (!settleRow()) return false;
  const int row = g->CurrentRow();
  if (row < 0 || row >= g->RecordCount()) return false;
  auto cell = [&](const char* field) { return g->Column(QString::fromLatin1(field)).CellValue(row); };
  const int n = cell("SYXH").toInt();
  const QVariant b = cell("ZKBH"), s = cell("SYBH");
  // The rows after it are read inside the transaction that renumbers them:
  // a row another program adds meanwhile is renumbered with them.
  const bool ok =
      physforms::StoreComputedResult(formHost().ProjectDb(), kTable, [&](physforms::ResultStore& store) {
        QList<QPair<QString, QVariantList>> statements;
        CADORecordset rs(&store.Db());
        if (!rs.Open(QStringLiteral("select SYXH from YSDZKYRec where GCSY = ? and ZKBH = ? and SYBH = ? and SYXH > ? "
                                    "order by SYXH desc"),
                     {formHost().Project().id, b, s, n}))
          return store.Fail(rs.GetLastError());
        // From the highest number down, so that no two rows ever share a number.
        for (; !rs.IsEOF(); rs.MoveNext())
          statements.append(
              {QStringLiteral(
                   "update YSDZKYRec set SYXH = SYXH + 1 where GCSY = ? and ZKBH = ? and SYBH = ? and SYXH = ?"),
               {formHost().Project().id, b, s, rs.GetFieldValue(0)}});
        statements.append(
            {QStringLiteral(
                 "insert into YSDZKYRec (SYXH,GCSY,ZKBH,SYBH,SNBH,CLZT,HSZT,SFCY) VALUES (?,?,?,?,?,?,?,-1)"),
             {n + 1, formHost().Project().id, b, s, cell("SNBH"), cell("CLZT"), cell("HSZT")}});
        return store.Run(statements);
      }) == physforms::ResultOutcome::Stored;
  CPEDAFormView::RefreshGrid();
  if (ok && row + 1 < g->RecordCount()) g->SetCurrentRow(row + 1);
  return ok;
}

void CDlgDZKY::OnSummaryTable() {
  if (!SaveSummary()) return;
  RunOnMainWindow(cmd::RockCompressionSummary);
}

void CDlgDZKY::OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64) {
  if (grid) physforms::FormatFixedDecimals(grid->m_strTable, grid->Column(column).DataField(), value);
}

void CDlgDZKY::finishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  if (m_pGrid) settleRow();
}

void CDlgDZKY::closeEvent(QCloseEvent* event) {
  finishOnce();
  CPEDAFormView::closeEvent(event);
}
