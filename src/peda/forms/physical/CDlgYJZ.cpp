/*
 * Describes the ignition grid to the standard test form and passes each recalculated column on to
 * the shared ignition row calculation, so the form holds no arithmetic of its own.
 */
#include "peda/forms/physical/CDlgYJZ.h"

#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"
#include "peda/forms/physical/ParallelTests.h"

namespace {
StandardTestDef ignitionDefinition() {
  StandardTestDef s(physforms::OrganicMatterTest(QStringLiteral("ZS"), QStringLiteral("灼烧法")));
  // RecalcIgnitionRow reads and writes these same seven fields through kIgnition, so a field
  // renamed here must be renamed there.
  s.dataFields = QStringList{QStringLiteral("YJZ_ZS_GGH"), QStringLiteral("YJZ_ZS_GGZ"), QStringLiteral("YJZ_ZS_GGST"),
                             QStringLiteral("YJZ_ZS_GGGT"), QStringLiteral("YJZ_ZS_ST"), QStringLiteral("YJZ_ZS_GT"),
                             QStringLiteral("YJZ_ZS_YJZHL")};
  s.seedRows = 1;
  s.recordsFailed = QStringLiteral("打不开数据库有机质试验记录表");
  s.calculateTip = QStringLiteral("计算每个试样的平均值");
  s.mergeColumns = true;
  s.reseedOnRefresh = true;
  return s;
}
}  // namespace

CDlgYJZ::CDlgYJZ(QWidget* parent) : CStandardTestForm(ignitionDefinition(), parent) { setObjectName(QStringLiteral("CDlgYJZ")); }

void CDlgYJZ::RecalcRow(int column) { physforms::RecalcIgnitionRow(m_pGrid, column); }
