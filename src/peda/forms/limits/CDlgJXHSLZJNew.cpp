/*
 * Describes the direct liquid limit test for a form with many specimens in one grid, as a filled
 * StandardTestDef. Records and results go to the same tables and columns as in the one-specimen
 * definition, so either form can show what the other stored; the sort order, the data fields and
 * the summary writer are its own.
 */
#include "peda/forms/limits/CDlgJXHSLZJNew.h"

#include "peda/core/PedaGlobals.h"
#include "peda/forms/limits/LimitMethodWriters.h"
#include "peda/forms/limits/LimitRows.h"

namespace {
StandardTestDef definition() {
  StandardTestDef s;
  s.title = QStringLiteral("界限含水率【液限直接测定】");
  s.flag = QStringLiteral("SY_JXHSL");
  s.recordTable = QStringLiteral("JieXianZJRec");
  s.partField = QStringLiteral("ZJ_SYCY");
  s.resultField = QStringLiteral("ZJ_HSL");
  s.averageField = QStringLiteral("ZJ_PJZ");
  s.differenceField = QStringLiteral("ZJ_PXC");
  s.summaryTable = QStringLiteral("JieXianHanShuiLv");
  s.resultColumn = QStringLiteral("JXHS_YXZ_ZJ");
  s.differenceColumn = QStringLiteral("JXHS_ZJPXC");
  s.markColumn = QStringLiteral("JXHS_PXCD");
  s.methodColumn = QStringLiteral("JXHS_SYFF");
  // These names must match the columns of JieXianZJRec; the last, ZJ_HSL, is the result field as
  // well.
  s.dataFields = QStringList{QStringLiteral("ZJ_HBH"), QStringLiteral("ZJ_HZL"), QStringLiteral("ZJ_HZST"),
                             QStringLiteral("ZJ_HZGT"), QStringLiteral("ZJ_STZL"), QStringLiteral("ZJ_GTZL"),
                             QStringLiteral("ZJ_HSL")};
  s.seedRows = 1;
  s.recordsFailed = QStringLiteral("打不开数据库液限直接测定法试验记录表");
  s.calculateTip = QStringLiteral("计算平均值和平行差");
  // SYXH comes last, so it only decides between rows with equal ShiYang columns.
  s.order = QStringLiteral("ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD,JieXianZJRec.SYXH");
  s.summaryCommand = 119;
  s.testCommand = 32937;
  s.modeOption = &g_nShowNewMode_JXHSL_ZJ;
  s.mergeColumns = true;
  // The one-specimen form uses WriteDirectClassic, so a change to the stored summary concerns both
  // writers.
  s.writeSummary = &limitsdb::WriteDirectStandard;
  s.outOfTolerance = &physcalc::moistureOutOfTolerance;
  return s;
}
}  // namespace

CDlgJXHSLZJNew::CDlgJXHSLZJNew(QWidget* parent) : CStandardTestForm(definition(), parent) { setObjectName(QStringLiteral("CDlgJXHSLZJNew")); }

void CDlgJXHSLZJNew::RecalcRow(int column) { limitsforms::RecalcTinRow(m_pGrid, limitscalc::RecordKind::Direct, column); }
