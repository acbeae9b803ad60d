/*
 * Adapts the shared moisture test to the standard form. The definition starts from the same
 * MoistureTest() as the classic form and adds record fields, row order and a message; the
 * overrides call the same physforms helpers, so a change to those helpers reaches both forms.
 */
#include "peda/forms/physical/CDlgHSLNew.h"

#include "common/SpecimenOrder.h"
#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"
#include "peda/forms/physical/ParallelTests.h"

namespace {
StandardTestDef moistureStandardDefinition() {
  StandardTestDef s(physforms::MoistureTest());
  s.dataFields = QStringList{QStringLiteral("HSL_HG_HH"), QStringLiteral("HSL_HG_HZ"), QStringLiteral("HSL_HG_HZST"),
                             QStringLiteral("HSL_HG_HZGT"), QStringLiteral("HSL_HG_ST"), QStringLiteral("HSL_HG_GT"),
                             QStringLiteral("HSL_HG_HSLREC")};
  s.seedRows = 2;
  s.recordsFailed = QStringLiteral("打不开数据库含水率(烘干法)试验记录表");
  // The leading comma appends SYXH to the specimen order, so it only sorts rows which that order
  // leaves equal.
  s.order = SpecimenOrderOf(QStringLiteral("ShiYang")) + QStringLiteral(",HanShuiLvHGRec.SYXH");
  return s;
}
}  // namespace

CDlgHSLNew::CDlgHSLNew(QWidget* parent) : CStandardTestForm(moistureStandardDefinition(), parent) {
  setObjectName(QStringLiteral("CDlgHSLNew"));
  // Unlike the classic form, the standard form takes a moisture typed over its
  // masses; it stays until a mass of its row is edited.
  m_arrTypedOverFields << QStringLiteral("HSL_HG_HSLREC");
}

QString CDlgHSLNew::RowLinesPrefix(CTestGridCtrl* grid) { return physforms::MoistureRowLines(grid); }

void CDlgHSLNew::NameRowLines(CTestGridCtrl* grid) { physforms::NameMoistureRow(grid); }

// No grid is passed in, so the recalculation works on the form's own m_pGrid.
void CDlgHSLNew::RecalcRow(int column) { physforms::RecalcMoistureRow(m_pGrid, column); }

void CDlgHSLNew::OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) {
  CStandardTestForm::OnGridBeforeColEdit(grid, row, column, key, cancel);
  physforms::PrepareMoistureEdit(grid);
}
