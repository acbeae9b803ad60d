/*
 * Describes the direct liquid limit test for a general one-specimen form as a filled
 * ClassicTestDef: the record table JieXianZJRec and its ZJ_ fields, the summary columns for the
 * limit and the parallel difference, the texts shown, and the functions for tolerance and summary.
 */
#include "peda/forms/limits/CDlgJXHSLZJ.h"

#include "peda/core/PedaGlobals.h"
#include "peda/forms/limits/LimitMethodWriters.h"
#include "peda/forms/limits/LimitRows.h"

namespace {
ClassicTestDef definition() {
  ClassicTestDef s;
  s.title = QStringLiteral("界限含水率【液限直接测定】");
  s.flag = QStringLiteral("SY_JXHSL");
  s.recordTable = QStringLiteral("JieXianZJRec");
  s.partField = QStringLiteral("ZJ_SYCY");
  s.resultField = QStringLiteral("ZJ_HSL");
  s.averageField = QStringLiteral("ZJ_PJZ");
  s.differenceField = QStringLiteral("ZJ_PXC");
  s.summaryTable = QStringLiteral("JieXianHanShuiLv");
  s.prefix = QStringLiteral("JXHS");
  // The liquid limit has a column for each method in this table: the cone uses JXHS_YXZ_LHCD and
  // the cup JXHS_YXZ_DSY, so these results do not overwrite one another.
  s.resultColumn = QStringLiteral("JXHS_YXZ_ZJ");
  s.differenceColumn = QStringLiteral("JXHS_ZJPXC");
  s.outOfTolerance = &physcalc::moistureOutOfTolerance;
  s.averageLabel = QStringLiteral("液  限 (%)");
  s.differenceLabel = QStringLiteral("平行差 (%)");
  s.resultsGroup = QStringLiteral("试验结果");
  s.averageEditName = QStringLiteral("edit1120");
  s.calculateTip = QStringLiteral("计算液限");
  s.staffFailed = QStringLiteral("无法打开界限含水率成果汇总表!");
  s.newRowFailed = QStringLiteral("液限直接测定:无法打开液限直接测定法试验记录表!");
  s.summaryCommand = 119;
  s.testCommand = 32937;
  // Holds the address of the option, so its present value can be read whenever it is needed.
  s.modeOption = &g_nShowNewMode_JXHSL_ZJ;
  s.minWidth = 580;
  s.minHeight = 390;
  s.writeSummary = &limitsdb::WriteDirectClassic;
  s.mergeColumns = true;
  return s;
}
}  // namespace

CDlgJXHSLZJ::CDlgJXHSLZJ(QWidget* parent) : CClassicTestForm(definition(), parent) { setObjectName(QStringLiteral("CDlgJXHSLZJ")); }

void CDlgJXHSLZJ::RecalcRow(int column) { limitsforms::RecalcTinRow(m_pGrid, limitscalc::RecordKind::Direct, column); }
