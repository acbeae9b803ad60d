/*
 * Sets up the specific gravity form that shows all specimens in one grid: the common test
 * definition gains the record columns, the seed row count and the row order, and the base class
 * works from it. Recalculation and edit preparation go to the specific gravity grid routines.
 */
#include "peda/forms/physical/CDlgBZNew.h"

#include "common/SpecimenOrder.h"
#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"
#include "peda/forms/physical/ParallelTests.h"

namespace {
StandardTestDef specificGravityStandardDefinition() {
  StandardTestDef s(physforms::SpecificGravityTest());
  s.dataFields = QStringList{QStringLiteral("BZ_BZP_PH"),     QStringLiteral("BZ_BZP_WD"),   QStringLiteral("BZ_BZP_ZL"),
                             QStringLiteral("BZ_BZP_PZYT"),   QStringLiteral("BZ_BZP_GT"),   QStringLiteral("BZ_BZP_PZYTGT"),
                             QStringLiteral("BZ_BZP_YTBZ"),   QStringLiteral("BZ_BZP_YTZL"), QStringLiteral("BZ_BZP_BZREC")};
  s.seedRows = 1;
  s.recordsFailed = QStringLiteral("打不开数据库比重(比重瓶法)试验记录表");
  // Specimen order comes first; SYXH then keeps the determinations within a specimen in number
  // order.
  s.order = SpecimenOrderOf(QStringLiteral("ShiYang")) + QStringLiteral(",BiZhongBZPRec.SYXH");
  return s;
}
}  // namespace

CDlgBZNew::CDlgBZNew(QWidget* parent) : CStandardTestForm(specificGravityStandardDefinition(), parent) { setObjectName(QStringLiteral("CDlgBZNew")); }

void CDlgBZNew::RecalcRow(int column) { physforms::RecalcSpecificGravityRow(m_pGrid, column); }

// The base handler runs before the preparation, which does not look at cancel.
void CDlgBZNew::OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) {
  CStandardTestForm::OnGridBeforeColEdit(grid, row, column, key, cancel);
  physforms::PrepareSpecificGravityEdit(grid);
}
