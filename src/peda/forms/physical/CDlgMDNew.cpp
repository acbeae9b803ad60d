#include "peda/forms/physical/CDlgMDNew.h"

#include "common/SpecimenOrder.h"
#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"
#include "peda/forms/physical/ParallelTests.h"

namespace {
StandardTestDef densityStandardDefinition() {
  StandardTestDef s(physforms::DensityTest());
  s.dataFields = QStringList{QStringLiteral("MD_HD_HDH"),  QStringLiteral("MD_HD_HDZL"),  QStringLiteral("MD_HD_SYTJ"),
                             QStringLiteral("MD_HD_HSTZ"), QStringLiteral("MD_HD_STZ"),   QStringLiteral("MD_HD_SYHSL"),
                             QStringLiteral("MD_HD_SMD"),  QStringLiteral("MD_HD_GMD")};
  s.seedRows = 2;
  s.recordsFailed = QStringLiteral("打不开数据库密度试验记录表");
  s.order = SpecimenOrderOf(QStringLiteral("ShiYang")) + QStringLiteral(",MiDuHDRec.SYXH");
  s.mergeColumns = true;
  return s;
}
}  // namespace

CDlgMDNew::CDlgMDNew(QWidget* parent) : CStandardTestForm(densityStandardDefinition(), parent) { setObjectName(QStringLiteral("CDlgMDNew")); }

void CDlgMDNew::RecalcRow(int column) { physforms::RecalcDensityRow(m_pGrid, column); }
