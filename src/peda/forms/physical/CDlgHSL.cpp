#include "peda/forms/physical/CDlgHSL.h"

#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"

namespace {
ClassicTestDef moistureDefinition() {
  ClassicTestDef s;
  s.title = QStringLiteral("含水率【烘干法】");
  s.flag = QStringLiteral("SY_HSL");
  s.anyNonZeroFlag = true;
  s.recordTable = QStringLiteral("HanShuiLvHGRec");
  s.partField = QStringLiteral("HSL_SFCY");
  s.resultField = QStringLiteral("HSL_HG_HSLREC");
  s.averageField = QStringLiteral("HSL_HG_PJZ");
  s.differenceField = QStringLiteral("HSL_HG_PXC");
  s.summaryTable = QStringLiteral("HanShuiLv");
  s.prefix = QStringLiteral("HSL");
  s.resultColumn = QStringLiteral("HSL_HSLV");
  s.differenceColumn = QStringLiteral("HSL_PXC");
  s.method = QStringLiteral("烘干法");
  s.refuseResultEdit = true;
  s.outOfTolerance = &physcalc::moistureOutOfTolerance;
  s.averageLabel = QStringLiteral("平均含水率(%)");
  s.differenceLabel = QStringLiteral("平行差(%)");
  s.averageEditName = QStringLiteral("edit1097");
  s.calculateTip = QStringLiteral("计算平均含水率和平行差");
  s.staffFailed = QStringLiteral("无法打开含水量汇总表!");
  s.newRowFailed = QStringLiteral("含水量试验:无法打开含水量试验记录表!");
  s.summaryCommand = 32880;
  s.testCommand = 32790;
  s.modeOption = &g_nShowNewMode_HSL;
  return s;
}
}  // namespace

CDlgHSL::CDlgHSL(QWidget* parent) : CClassicTestForm(moistureDefinition(), parent) { setObjectName(QStringLiteral("CDlgHSL")); }

void CDlgHSL::RecalcRow(int column) { physforms::RecalcMoistureRow(m_pGrid, column); }
