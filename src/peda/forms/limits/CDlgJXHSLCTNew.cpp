/*
 * Describes the thread rolling test for a form that shows many specimens in one grid, as a filled
 * StandardTestDef. It names the same record table, result columns and tolerance check as the
 * one-specimen definition, so both forms work on the same stored data, and adds the sort order,
 * the data fields and its own summary writer.
 */
#include "peda/forms/limits/CDlgJXHSLCTNew.h"

#include "peda/core/PedaGlobals.h"
#include "peda/forms/limits/LimitMethodWriters.h"
#include "peda/forms/limits/LimitRows.h"

namespace {
StandardTestDef definition() {
  StandardTestDef s;
  s.title = QStringLiteral("界限含水率【搓条法】");
  s.flag = QStringLiteral("SY_JXHSL");
  s.recordTable = QStringLiteral("JieXianCTRec");
  s.partField = QStringLiteral("CT_SYCY");
  s.resultField = QStringLiteral("CT_HSL");
  s.averageField = QStringLiteral("CT_PJZ");
  s.differenceField = QStringLiteral("CT_PXC");
  s.summaryTable = QStringLiteral("JieXianHanShuiLv");
  s.resultColumn = QStringLiteral("JXHS_SXZ_CT");
  s.differenceColumn = QStringLiteral("JXHS_CTPXC");
  s.markColumn = QStringLiteral("JXHS_PXCD");
  s.methodColumn = QStringLiteral("JXHS_SYFF");
  // CT_HSL is listed here although it is also the result field; the other six names are the cells
  // beside it.
  s.dataFields = QStringList{QStringLiteral("CT_HBH"), QStringLiteral("CT_HZL"), QStringLiteral("CT_HZST"),
                             QStringLiteral("CT_HZGT"), QStringLiteral("CT_STZL"), QStringLiteral("CT_GTZL"),
                             QStringLiteral("CT_HSL")};
  s.seedRows = 1;
  s.recordsFailed = QStringLiteral("打不开数据库搓条法试验记录表");
  s.calculateTip = QStringLiteral("计算平均值和平行差");
  // The ShiYang columns come first, so SYXH only orders rows that agree in all three of them.
  s.order = QStringLiteral("ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD,JieXianCTRec.SYXH");
  s.summaryCommand = 119;
  s.testCommand = 32806;
  s.modeOption = &g_nShowNewMode_JXHSL_CT;
  s.mergeColumns = true;
  // The one-specimen form names WriteThreadClassic instead; a change to how the summary is written
  // has to consider both.
  s.writeSummary = &limitsdb::WriteThreadStandard;
  s.outOfTolerance = &physcalc::moistureOutOfTolerance;
  return s;
}
}  // namespace

CDlgJXHSLCTNew::CDlgJXHSLCTNew(QWidget* parent) : CStandardTestForm(definition(), parent) { setObjectName(QStringLiteral("CDlgJXHSLCTNew")); }

void CDlgJXHSLCTNew::RecalcRow(int column) { limitsforms::RecalcTinRow(m_pGrid, limitscalc::RecordKind::Thread, column); }
