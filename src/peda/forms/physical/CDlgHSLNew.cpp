#include "peda/forms/physical/CDlgHSLNew.h"

#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"

namespace {
StandardTestDef moistureStandardDefinition() {
  StandardTestDef s;
  s.title = QStringLiteral("含水率【烘干法】");
  s.flag = QStringLiteral("SY_HSL");
  s.recordTable = QStringLiteral("HanShuiLvHGRec");
  s.partField = QStringLiteral("HSL_SFCY");
  s.resultField = QStringLiteral("HSL_HG_HSLREC");
  s.averageField = QStringLiteral("HSL_HG_PJZ");
  s.differenceField = QStringLiteral("HSL_HG_PXC");
  s.summaryTable = QStringLiteral("HanShuiLv");
  s.resultColumn = QStringLiteral("HSL_HSLV");
  s.differenceColumn = QStringLiteral("HSL_PXC");
  s.markColumn = QStringLiteral("HSL_PXCD");
  s.methodColumn = QStringLiteral("HSL_SYFF");
  s.method = QStringLiteral("烘干法");
  s.dataFields = QStringList{QStringLiteral("HSL_HG_HH"), QStringLiteral("HSL_HG_HZ"), QStringLiteral("HSL_HG_HZST"),
                             QStringLiteral("HSL_HG_HZGT"), QStringLiteral("HSL_HG_ST"), QStringLiteral("HSL_HG_GT"),
                             QStringLiteral("HSL_HG_HSLREC")};
  s.seedRows = 2;
  s.recordsFailed = QStringLiteral("打不开数据库含水率(烘干法)试验记录表");
  s.order = QStringLiteral("ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD,HanShuiLvHGRec.SYXH");
  s.summaryCommand = 32880;
  s.testCommand = 32790;
  s.modeOption = &g_nShowNewMode_HSL;
  // The parallel difference is red beyond the tolerance, as in the classic form.
  s.outOfTolerance = &physcalc::moistureOutOfTolerance;
  return s;
}
}  // namespace

CDlgHSLNew::CDlgHSLNew(QWidget* parent) : CStandardTestForm(moistureStandardDefinition(), parent) { setObjectName(QStringLiteral("CDlgHSLNew")); }

void CDlgHSLNew::RecalcRow(int column) { physforms::RecalcMoistureRow(m_pGrid, column); }
