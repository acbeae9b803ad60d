/*
 * Describes the thread rolling test for a general one-specimen form as a filled ClassicTestDef:
 * the record table JieXianCTRec with its fields, the summary columns that take the result, the
 * labels and messages, and the functions that check the tolerance and write the summary.
 */
#include "peda/forms/limits/CDlgJXHSLCT.h"

#include "peda/core/PedaGlobals.h"
#include "peda/forms/limits/LimitMethodWriters.h"
#include "peda/forms/limits/LimitRows.h"

namespace {
ClassicTestDef definition() {
  ClassicTestDef s;
  s.title = QStringLiteral("界限含水率【搓条法】");
  s.flag = QStringLiteral("SY_JXHSL");
  s.recordTable = QStringLiteral("JieXianCTRec");
  s.partField = QStringLiteral("CT_SYCY");
  s.resultField = QStringLiteral("CT_HSL");
  s.averageField = QStringLiteral("CT_PJZ");
  s.differenceField = QStringLiteral("CT_PXC");
  s.summaryTable = QStringLiteral("JieXianHanShuiLv");
  s.prefix = QStringLiteral("JXHS");
  // The cone, cup and direct tests keep results in the same summary table, so the column tells
  // them apart: the cone's plastic limit is in JXHS_SXZ_LHCD.
  s.resultColumn = QStringLiteral("JXHS_SXZ_CT");
  s.differenceColumn = QStringLiteral("JXHS_CTPXC");
  s.outOfTolerance = &physcalc::moistureOutOfTolerance;
  s.averageLabel = QStringLiteral("塑  限 (%)");
  s.differenceLabel = QStringLiteral("平行差 (%)");
  s.resultsGroup = QStringLiteral("试验结果");
  s.averageEditName = QStringLiteral("edit1122");
  s.calculateTip = QStringLiteral("计算塑限");
  s.staffFailed = QStringLiteral("无法打开界限含水率成果汇总表!");
  s.newRowFailed = QStringLiteral("搓条法:无法打开搓条法试验记录表!");
  s.summaryCommand = 119;
  s.testCommand = 32806;
  // The option's address is stored, not its value, so a change made later is seen through the
  // pointer.
  s.modeOption = &g_nShowNewMode_JXHSL_CT;
  s.minWidth = 580;
  s.minHeight = 390;
  s.writeSummary = &limitsdb::WriteThreadClassic;
  s.mergeColumns = true;
  return s;
}
}  // namespace

CDlgJXHSLCT::CDlgJXHSLCT(QWidget* parent) : CClassicTestForm(definition(), parent) { setObjectName(QStringLiteral("CDlgJXHSLCT")); }

void CDlgJXHSLCT::RecalcRow(int column) { limitsforms::RecalcTinRow(m_pGrid, limitscalc::RecordKind::Thread, column); }
