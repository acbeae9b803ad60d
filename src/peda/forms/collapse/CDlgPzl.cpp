#include "peda/forms/collapse/CDlgPzl.h"

#include <QPushButton>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/SummaryRowWriter.h"
#include "peda/forms/collapse/SwellCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "ui_CDlgPzl.h"

namespace {
const SwellGridDefinition kPressureGrid{
    QStringLiteral("PengZhangTuPZL"),
    QStringLiteral("打不开数据库膨胀力试验记录表"),
    QStringLiteral("insert into PengZhangTuPZL (GCSY,ZKBH,SYBH,SFCY,SNBH) VALUES (?,?,?,?,?)"),
    {QStringLiteral("ZKBH"), QStringLiteral("SYBH"), QStringLiteral("SNBH"), QStringLiteral("PZL")},
    "PHHZ",
    "SYMJ",
    "PZL",
    &swellcalc::swellingPressure,
};
const QString kPressureNoSummaryRow = QStringLiteral("膨胀力提示:试样 %1-%2 在膨胀土试验汇总表中没有记录,其膨胀力未保存");
}  // namespace

CDlgPzl::CDlgPzl(QWidget* parent) : CSwellGridForm(kPressureGrid, parent), ui(new Ui::CDlgPzl) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgPzl"));
  SetupControls(ui->static1075, ui->button1093);
}

CDlgPzl::~CDlgPzl() {
  FinishOnce();
  delete ui;
}

bool CDlgPzl::SaveSummary() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  const int project = formHost().Project().id;
  QStringList withoutSummary;
  const bool ok = physforms::StoreComputedStatements(
      formHost().ProjectDb(), QStringLiteral("PengZhangTu"), [&](physforms::ComputedStatements* statements) {
        CADORecordset rs(&formHost().ProjectDb());
        if (!rs.Open(QStringLiteral("SELECT r.ZKBH,r.SYBH,r.PZL,r.SFCY,(select count(*) from PengZhangTu s where "
                                    "s.GCSY = r.GCSY and s.ZKBH = r.ZKBH and s.SYBH = r.SYBH) as HAS "
                                    "from PengZhangTuPZL r where r.GCSY = ?"),
                     {project}))
          return false;
        for (; !rs.IsEOF(); rs.MoveNext()) {
          const QString b = rs.GetString(QStringLiteral("ZKBH")), s = rs.GetString(QStringLiteral("SYBH"));
          // A specimen without its summary row is told about, and the others are still saved.
          if (rs.GetInt(QStringLiteral("HAS"), 0) == 0) {
            withoutSummary << kPressureNoSummaryRow.arg(b, s);
            continue;
          }
          const double p = rs.GetDouble(QStringLiteral("PZL"), 0.0);
          const bool included = rs.GetInt(QStringLiteral("SFCY"), 0) == -1;
          statements->append(
              {QStringLiteral("update PengZhangTu set PZ_PZL = ? where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {included && p > collapsecalc::kTol ? QVariant(p) : QVariant(), project, b, s}});
        }
        return true;
      });
  for (const QString& line : withoutSummary) OutputMessage(line);
  ShowRowsAgain();
  return ok;
}

void CDlgPzl::DeleteRows() {
  const QList<QPair<QString, QString>> keys = DeleteSelectedRows();
  if (keys.isEmpty()) return;
  const int project = formHost().Project().id;
  physforms::StoreComputedStatements(
      formHost().ProjectDb(), QStringLiteral("PengZhangTu"), [&](physforms::ComputedStatements* statements) {
        for (const auto& key : keys)
          statements->append({QStringLiteral("update PengZhangTu set PZ_PZL = null where GCSY = ? and ZKBH = ? and SYBH = ? "
                                             "and not exists (select 1 from PengZhangTuPZL r where r.GCSY = ? and "
                                             "r.ZKBH = ? and r.SYBH = ?)"),
                              {project, key.first, key.second, project, key.first, key.second}});
        return true;
      });
}
