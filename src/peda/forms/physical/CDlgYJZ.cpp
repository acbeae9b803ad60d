#include "peda/forms/physical/CDlgYJZ.h"

#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"

namespace {
StandardTestDef ignitionDefinition() {
  StandardTestDef s;
  s.title = QStringLiteral("有机质含量【灼烧法】");
  s.flag = QStringLiteral("SY_YJZ");
  s.recordTable = QStringLiteral("YouJiZhiZSRec");
  s.partField = QStringLiteral("YJZ_SFCY");
  s.resultField = QStringLiteral("YJZ_ZS_YJZHL");
  s.averageField = QStringLiteral("YJZ_ZS_PJZ");
  s.differenceField = QStringLiteral("YJZ_ZS_PXC");
  s.summaryTable = QStringLiteral("YouJiZhi");
  s.resultColumn = QStringLiteral("YJZ_YJZHL");
  s.differenceColumn = QStringLiteral("YJZ_PXC");
  s.markColumn = QStringLiteral("YJZ_PXCD");
  s.methodColumn = QStringLiteral("YJZ_SYFF");
  s.method = QStringLiteral("灼烧法");
  s.dataFields = QStringList{QStringLiteral("YJZ_ZS_GGH"), QStringLiteral("YJZ_ZS_GGZ"), QStringLiteral("YJZ_ZS_GGST"),
                             QStringLiteral("YJZ_ZS_GGGT"), QStringLiteral("YJZ_ZS_ST"), QStringLiteral("YJZ_ZS_GT"),
                             QStringLiteral("YJZ_ZS_YJZHL")};
  s.seedRows = 1;
  s.recordsFailed = QStringLiteral("打不开数据库有机质试验记录表");
  s.calculateTip = QStringLiteral("计算每个试样的平均值");
  s.summaryCommand = 32947;
  s.mergeColumns = true;
  s.summaryOnCalculate = false;
  s.summaryOnClose = true;
  s.reseedOnRefresh = true;
  return s;
}
}  // namespace

CDlgYJZ::CDlgYJZ(QWidget* parent) : CStandardTestForm(ignitionDefinition(), parent) { setObjectName(QStringLiteral("CDlgYJZ")); }

void CDlgYJZ::RecalcRow(int column) { physforms::RecalcIgnitionRow(m_pGrid, column); }
