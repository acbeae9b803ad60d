#include "peda/forms/limits/TinLimitForms.h"

#include <type_traits>

#include "common/SpecimenOrder.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/forms/limits/LimitMethodWriters.h"
#include "peda/forms/limits/LimitRows.h"
#include "peda/forms/limits/LimitsResults.h"
#include "peda/formview/ComputedResult.h"
#include "platform/ui/DataGrid.h"

using limitscalc::RecordKind;

namespace {

// What the two methods differ in; their record columns follow the table's prefix.
struct TinMethod {
  QString title;
  QString resultColumn, differenceColumn;  // in JieXianHanShuiLv
  QString averageLabel, averageEditName, calculateTip;
  QString newRowFailed;   // the classic form's
  QString recordsFailed;  // the standard form's
  unsigned testCommand;
  int* modeOption;
  physforms::SummaryWriter writeClassic, writeStandard;
};

TinMethod tinMethod(RecordKind kind) {
  if (kind == RecordKind::Direct)
    return {QStringLiteral("界限含水率【液限直接测定】"),
            QStringLiteral("JXHS_YXZ_ZJ"),
            QStringLiteral("JXHS_ZJPXC"),
            QStringLiteral("液  限 (%)"),
            QStringLiteral("edit1120"),
            QStringLiteral("计算液限"),
            QStringLiteral("液限直接测定:无法打开液限直接测定法试验记录表!"),
            QStringLiteral("打不开数据库液限直接测定法试验记录表"),
            cmd::LimitsDirect,
            &g_nShowNewMode_JXHSL_ZJ,
            &limitsdb::WriteDirectClassic,
            &limitsdb::WriteDirectStandard};
  return {QStringLiteral("界限含水率【搓条法】"),
          QStringLiteral("JXHS_SXZ_CT"),
          QStringLiteral("JXHS_CTPXC"),
          QStringLiteral("塑  限 (%)"),
          QStringLiteral("edit1122"),
          QStringLiteral("计算塑限"),
          QStringLiteral("搓条法:无法打开搓条法试验记录表!"),
          QStringLiteral("打不开数据库搓条法试验记录表"),
          cmd::LimitsThread,
          &g_nShowNewMode_JXHSL_CT,
          &limitsdb::WriteThreadClassic,
          &limitsdb::WriteThreadStandard};
}

// What both entry modes define alike: the tables, the columns and the commands.
template <typename Def>
Def tinDefinition(RecordKind kind, const TinMethod& m) {
  const QString p = limitscalc::fieldPrefix(kind);
  Def s;
  s.title = m.title;
  s.flag = QStringLiteral("SY_JXHSL");
  s.recordTable = limitscalc::recordTable(kind);
  s.partField = p + QStringLiteral("SYCY");
  s.resultField = p + QStringLiteral("HSL");
  s.averageField = p + QStringLiteral("PJZ");
  s.differenceField = p + QStringLiteral("PXC");
  s.summaryTable = QStringLiteral("JieXianHanShuiLv");
  s.prefix = QStringLiteral("JXHS");
  s.resultColumn = m.resultColumn;
  s.differenceColumn = m.differenceColumn;
  s.outOfTolerance = &physcalc::moistureOutOfTolerance;
  s.summaryCommand = cmd::LimitsSummary;
  s.testCommand = m.testCommand;
  s.modeOption = m.modeOption;
  s.mergeColumns = true;
  // The forms store through the method's rule, whatever their title.
  s.ruleName = kind == RecordKind::Thread ? limitsdb::ThreadRuleName() : limitsdb::DirectRuleName();
  s.refreshApparatus = &limitsforms::RefreshDirectTins;
  if (kind == RecordKind::Thread) {
    // 计算 takes the tin table anew and, for a specimen that has none yet,
    // the way its plastic limit is stated in the entry mode of the form.
    if constexpr (std::is_same_v<Def, StandardTestDef>)
      s.refreshApparatus = [](physforms::ResultStore& store, qint64 project, const QString& borehole,
                              const QString& specimen, QStringList* said) {
        return limitsforms::RefreshThreadTins(store, project, borehole, specimen, said) &&
               limitsforms::TakeThreadWay(store, project, true, borehole, specimen);
      };
    else
      s.refreshApparatus = [](physforms::ResultStore& store, qint64 project, const QString& borehole,
                              const QString& specimen, QStringList* said) {
        return limitsforms::RefreshThreadTins(store, project, borehole, specimen, said) &&
               limitsforms::TakeThreadWay(store, project, false, borehole, specimen);
      };
  }
  return s;
}

}  // namespace

namespace limitsforms {

ClassicTestDef TinClassicDefinition(RecordKind kind) {
  const TinMethod m = tinMethod(kind);
  auto s = tinDefinition<ClassicTestDef>(kind, m);
  s.averageLabel = m.averageLabel;
  s.differenceLabel = QStringLiteral("平行差 (%)");
  s.resultsGroup = QStringLiteral("试验结果");
  s.averageEditName = m.averageEditName;
  s.calculateTip = m.calculateTip;
  s.staffFailed = QStringLiteral("无法打开界限含水率成果汇总表!");
  s.newRowFailed = m.newRowFailed;
  s.minWidth = 580;
  s.minHeight = 390;
  s.writeSummary = m.writeClassic;
  return s;
}

StandardTestDef TinStandardDefinition(RecordKind kind) {
  const TinMethod m = tinMethod(kind);
  auto s = tinDefinition<StandardTestDef>(kind, m);
  s.dataFields = limitscalc::tinFields(kind);
  s.seedRows = 1;
  s.recordsFailed = m.recordsFailed;
  s.calculateTip = QStringLiteral("计算平均值和平性差");
  s.order = SpecimenOrderOf(QStringLiteral("ShiYang")) + QStringLiteral(",%1.SYXH").arg(s.recordTable);
  s.writeSummary = m.writeStandard;
  return s;
}

}  // namespace limitsforms

CTinLimitClassicForm::CTinLimitClassicForm(RecordKind kind, QWidget* parent)
    : CClassicTestForm(limitsforms::TinClassicDefinition(kind), parent), m_kind(kind) {}

void CTinLimitClassicForm::RecalcRow(int column) { limitsforms::RecalcTinRow(m_pGrid, m_kind, column); }

void CTinLimitClassicForm::OnInitialUpdate() {
  CClassicTestForm::OnInitialUpdate();
  // A determination stored gives its specimen, when it has none yet, the
  // way its plastic limit is stated: the mean with the cone's, as this mode does.
  if (m_kind == RecordKind::Thread && m_pGrid)
    connect(m_pGrid, &CDataGrid::afterUpdate, this,
            [this] { limitsforms::TakeThreadWay(formHost().Project().id, false, this); });
}

CTinLimitStandardForm::CTinLimitStandardForm(RecordKind kind, QWidget* parent)
    : CStandardTestForm(limitsforms::TinStandardDefinition(kind), parent), m_kind(kind) {}

void CTinLimitStandardForm::RecalcRow(int column) { limitsforms::RecalcTinRow(m_pGrid, m_kind, column); }

void CTinLimitStandardForm::OnInitialUpdate() {
  CStandardTestForm::OnInitialUpdate();
  // A determination stored gives its specimen, when it has none yet, the
  // way its plastic limit is stated: by thread rolling alone, as this mode does.
  if (m_kind == RecordKind::Thread && m_pGrid)
    connect(m_pGrid, &CDataGrid::afterUpdate, this,
            [this] { limitsforms::TakeThreadWay(formHost().Project().id, true, this); });
}
