#include "peda/forms/physical/CDlgMDNew.h"

#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"

namespace {
StandardTestDef densityStandardDefinition() {
  StandardTestDef s;
  s.title = QStringLiteral("密度【环刀法】");
  s.flag = QStringLiteral("SY_MIDU");
  s.recordTable = QStringLiteral("MiDuHDRec");
  s.partField = QStringLiteral("MD_HD_SYCY");
  s.resultField = QStringLiteral("MD_HD_SMD");
  s.averageField = QStringLiteral("MD_HD_PJZ");
  s.differenceField = QStringLiteral("MD_HD_PXC");
  s.summaryTable = QStringLiteral("MiDu");
  s.resultColumn = QStringLiteral("MD_MDV");
  s.differenceColumn = QStringLiteral("MD_PXC");
  s.markColumn = QStringLiteral("MD_PXCD");
  s.methodColumn = QStringLiteral("MD_SYFF");
  s.method = QStringLiteral("环刀法");
  s.dataFields = QStringList{QStringLiteral("MD_HD_HDH"),  QStringLiteral("MD_HD_HDZL"),  QStringLiteral("MD_HD_SYTJ"),
                             QStringLiteral("MD_HD_HSTZ"), QStringLiteral("MD_HD_STZ"),   QStringLiteral("MD_HD_SYHSL"),
                             QStringLiteral("MD_HD_SMD"),  QStringLiteral("MD_HD_GMD")};
  s.seedRows = 2;
  s.recordsFailed = QStringLiteral("打不开数据库密度试验记录表");
  s.order = QStringLiteral("ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD,MiDuHDRec.SYXH");
  s.summaryCommand = 32879;
  s.testCommand = 32794;
  s.modeOption = &g_nShowNewMode_MD;
  s.mergeColumns = true;
  // The parallel difference is red beyond the tolerance, as in the classic form.
  s.outOfTolerance = [](double, double difference) { return physcalc::densityOutOfTolerance(difference); };
  return s;
}
}  // namespace

CDlgMDNew::CDlgMDNew(QWidget* parent) : CStandardTestForm(densityStandardDefinition(), parent) { setObjectName(QStringLiteral("CDlgMDNew")); }

void CDlgMDNew::RecalcRow(int column) { physforms::RecalcDensityRow(m_pGrid, column); }
