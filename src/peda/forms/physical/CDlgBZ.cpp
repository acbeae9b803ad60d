#include "peda/forms/physical/CDlgBZ.h"

#include <QLabel>

#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"
#include "ui_CClassicTestForm.h"

namespace {
ClassicTestDef specificGravityDefinition() {
  ClassicTestDef s;
  s.title = QStringLiteral("比重【比重瓶法】");
  s.flag = QStringLiteral("SY_BZ");
  s.recordTable = QStringLiteral("BiZhongBZPRec");
  s.partField = QStringLiteral("BZ_BZP_SFCY");
  s.resultField = QStringLiteral("BZ_BZP_BZREC");
  s.averageField = QStringLiteral("BZ_BZP_PJZ");
  s.differenceField = QStringLiteral("BZ_BZP_PXC");
  s.summaryTable = QStringLiteral("BiZhong");
  s.prefix = QStringLiteral("BZ");
  s.resultColumn = QStringLiteral("BZ_BZV");
  s.differenceColumn = QStringLiteral("BZ_PXC");
  s.method = QStringLiteral("比重瓶法");
  s.outOfTolerance = [](double, double difference) { return physcalc::specificGravityOutOfTolerance(difference); };
  s.averageLabel = QStringLiteral("平均比重");
  s.differenceLabel = QStringLiteral("平行差");
  s.resultsGroup = QStringLiteral("试验结果");
  s.averageEditName = QStringLiteral("edit1118");
  s.calculateTip = QStringLiteral("计算平均比重和平行差");
  s.staffFailed = QStringLiteral("无法打开比重试验成果汇总表!");
  s.newRowFailed = QStringLiteral("无法打开比重试验记录表!");
  s.summaryCommand = 117;
  s.testCommand = 32795;
  s.modeOption = &g_nShowNewMode_BZ;
  s.minWidth = 620;
  s.minHeight = 380;
  return s;
}
}  // namespace

CDlgBZ::CDlgBZ(QWidget* parent) : CClassicTestForm(specificGravityDefinition(), parent) {
  setObjectName(QStringLiteral("CDlgBZ"));
  ui->static1139->setText(QStringLiteral("试 验 者："));
  ui->static1141->setText(QStringLiteral("计 算 者："));
  ui->static1142->setText(QStringLiteral("校 核 者："));
}

void CDlgBZ::RecalcRow(int column) { physforms::RecalcSpecificGravityRow(m_pGrid, column); }
