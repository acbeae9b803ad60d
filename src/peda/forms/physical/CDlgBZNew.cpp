#include "peda/forms/physical/CDlgBZNew.h"

#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"

namespace {
StandardTestDef specificGravityStandardDefinition() {
  StandardTestDef s;
  s.title = QStringLiteral("比重【比重瓶法】");
  s.flag = QStringLiteral("SY_BZ");
  s.recordTable = QStringLiteral("BiZhongBZPRec");
  s.partField = QStringLiteral("BZ_BZP_SFCY");
  s.resultField = QStringLiteral("BZ_BZP_BZREC");
  s.averageField = QStringLiteral("BZ_BZP_PJZ");
  s.differenceField = QStringLiteral("BZ_BZP_PXC");
  s.summaryTable = QStringLiteral("BiZhong");
  s.resultColumn = QStringLiteral("BZ_BZV");
  s.differenceColumn = QStringLiteral("BZ_PXC");
  s.markColumn = QStringLiteral("BZ_PXCD");
  s.methodColumn = QStringLiteral("BZ_SYFF");
  s.method = QStringLiteral("比重瓶法");
  s.dataFields = QStringList{QStringLiteral("BZ_BZP_PH"),     QStringLiteral("BZ_BZP_WD"),   QStringLiteral("BZ_BZP_ZL"),
                             QStringLiteral("BZ_BZP_PZYT"),   QStringLiteral("BZ_BZP_GT"),   QStringLiteral("BZ_BZP_PZYTGT"),
                             QStringLiteral("BZ_BZP_YTBZ"),   QStringLiteral("BZ_BZP_YTZL"), QStringLiteral("BZ_BZP_BZREC")};
  s.seedRows = 1;
  s.recordsFailed = QStringLiteral("打不开数据库比重(比重瓶法)试验记录表");
  s.order = QStringLiteral("ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD,BiZhongBZPRec.SYXH");
  s.summaryCommand = 117;
  s.testCommand = 32795;
  s.modeOption = &g_nShowNewMode_BZ;
  // The parallel difference is red beyond the tolerance, as in the classic form.
  s.outOfTolerance = [](double, double difference) { return physcalc::specificGravityOutOfTolerance(difference); };
  return s;
}
}  // namespace

CDlgBZNew::CDlgBZNew(QWidget* parent) : CStandardTestForm(specificGravityStandardDefinition(), parent) { setObjectName(QStringLiteral("CDlgBZNew")); }

void CDlgBZNew::RecalcRow(int column) { physforms::RecalcSpecificGravityRow(m_pGrid, column); }
