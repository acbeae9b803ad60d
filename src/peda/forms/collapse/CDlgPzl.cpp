#include "peda/forms/collapse/CDlgPzl.h"

#include <QCloseEvent>
#include <QPushButton>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/SpecimenRows.h"
#include "peda/forms/collapse/SwellCalc.h"
#include "peda/forms/physical/PhysicalForms.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgPzl.h"

namespace {
namespace msg {
const QString kSpecimenTable = QStringLiteral("打不开数据库试样表");
const QString kRecordTable = QStringLiteral("打不开数据库膨胀力试验记录表");
const QString kGridFailed = QStringLiteral("%1表格初始化失败!");
const QString kNoSummaryRow = QStringLiteral("膨胀力提示:试样 %1-%2 在膨胀土试验汇总表中没有记录,其膨胀力未保存");
}  // namespace msg
const QString kTable = QStringLiteral("PengZhangTuPZL");
constexpr unsigned kSummaryCommand = 32956;
const char* const kLocked[] = {"ZKBH", "SYBH", "SNBH", "PZL"};
}  // namespace

CDlgPzl::CDlgPzl(QWidget* parent) : CPEDAFormView(parent), ui(new Ui::CDlgPzl) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgPzl"));
  ui->button1093->setToolTip(QStringLiteral("打开本试验的汇总表"));
  ui->button1093->setAutoDefault(false);
  connect(ui->button1093, &QPushButton::clicked, this, [this] { OnOpenSummary(); });
}

CDlgPzl::~CDlgPzl() {
  finishOnce();
  delete ui;
}

QPushButton* CDlgPzl::SummaryButton() const { return ui->button1093; }

bool CDlgPzl::PrepareRows() {
  const auto r = specimenrows::Sync(
      kTable, QStringLiteral("SY_PZT = -1"),
      [](const specimenrows::Flagged& f) {
        return specimenrows::Statement{QStringLiteral("insert into PengZhangTuPZL (GCSY,ZKBH,SYBH,SFCY,SNBH) VALUES (?,?,?,?,?)"),
                                       {g_nCurProjectId, f.borehole, f.specimen, -1, f.lab}};
      },
      msg::kSpecimenTable, msg::kRecordTable, this);
  return r == specimenrows::Result::Done;
}

void CDlgPzl::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  if (!PrepareRows()) return;
  CreateGrid(ui->static1075);
  const QString filter = QStringLiteral("ShiYang.GCSY = ? and %1.GCSY = ShiYang.GCSY and %1.ZKBH = ShiYang.ZKBH and %1.SYBH = ShiYang.SYBH "
                                        "and ShiYang.SY_PZT = -1").arg(kTable);
  if (!InitGrid(kTable, false, true, true, true, filter, QStringLiteral("%1,ShiYang").arg(kTable), {}, {}, {g_nCurProjectId}))
    ui::messageBox(msg::kGridFailed.arg(kTable), MB_OK, this);
  if (!m_pGrid) return;
  for (const char* f : kLocked)
    if (m_pGrid->ColumnIndex(QString::fromLatin1(f)) >= 0) m_pGrid->Column(QString::fromLatin1(f)).SetLocked(true);
  m_pGrid->setFocus();
}

void CDlgPzl::RefreshGrid() {
  if (!PrepareRows()) return;
  CPEDAFormView::RefreshGrid();
}

void CDlgPzl::OnGridBeforeColEdit(int column, int, bool& cancel) {
  cancel = false;
  if (!m_pGrid) return;
  const QString f = m_pGrid->Column(column).DataField();
  for (const char* locked : kLocked)
    if (f == QLatin1String(locked)) cancel = true;
}

void CDlgPzl::CalcRow() {
  CTestGridCtrl* g = m_pGrid;
  if (!g) return;
  const collapsecalc::Coefficient c =
      swellcalc::swellingPressure(physforms::CellOf(g, QStringLiteral("PHHZ")), physforms::CellOf(g, QStringLiteral("SYMJ")));
  if (!c.message.isEmpty()) OutputMessage(c.message);
  if (c.action == collapsecalc::CellAction::Write) physforms::SetCell(g, QStringLiteral("PZL"), c.value);
  else if (c.action == collapsecalc::CellAction::Clear) physforms::SetCell(g, QStringLiteral("PZL"), std::nullopt);
}

bool CDlgPzl::SaveSummary() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("SELECT r.ZKBH,r.SYBH,r.PZL,r.SFCY,(select count(*) from PengZhangTu s where s.GCSY = r.GCSY and "
                              "s.ZKBH = r.ZKBH and s.SYBH = r.SYBH) as HAS from PengZhangTuPZL r where r.GCSY = ?"),
               {g_nCurProjectId}))
    return false;
  QList<QPair<QString, QVariantList>> statements;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString b = rs.GetString(QStringLiteral("ZKBH")), s = rs.GetString(QStringLiteral("SYBH"));
    // A specimen without its summary row is told about, and the others are still saved.
    if (rs.GetInt(QStringLiteral("HAS"), 0) == 0) {
      OutputMessage(msg::kNoSummaryRow.arg(b, s));
      continue;
    }
    const double p = rs.GetDouble(QStringLiteral("PZL"), 0.0);
    const bool included = rs.GetInt(QStringLiteral("SFCY"), 0) == -1;
    statements.append({QStringLiteral("update PengZhangTu set PZ_PZL = ? where GCSY = ? and ZKBH = ? and SYBH = ?"),
                       {included && p > collapsecalc::kTol ? QVariant(p) : QVariant(), g_nCurProjectId, b, s}});
  }
  const bool ok = physforms::RunInTransaction(QStringLiteral("PengZhangTu"), statements);
  if (!m_bFinished) {
    CPEDAFormView::RefreshGrid();
    if (m_pGrid) m_pGrid->setFocus();
  }
  return ok;
}

void CDlgPzl::OnOpenSummary() {
  if (!SaveSummary()) return;
  if (hasFormHost() && formHost().MainWindow()) formHost().RunCommand(kSummaryCommand);
}

void CDlgPzl::finishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  SaveSummary();
}

void CDlgPzl::closeEvent(QCloseEvent* event) {
  finishOnce();
  CPEDAFormView::closeEvent(event);
}
