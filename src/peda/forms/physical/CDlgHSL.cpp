/*
 * Sets up the moisture form on the classic base class: the constructor hands it a definition built
 * from the shared moisture test, and the overrides pass row naming, recalculation and edit
 * preparation to physforms helpers, so no formula stands here.
 */
#include "peda/forms/physical/CDlgHSL.h"

#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"
#include "peda/forms/physical/ParallelTests.h"

namespace {
ClassicTestDef moistureDefinition() {
  ClassicTestDef s(physforms::MoistureTest());
  s.anyNonZeroFlag = true;
  s.refuseResultEdit = true;
  s.averageLabel = QStringLiteral("平均含水率(%)");
  s.differenceLabel = QStringLiteral("平行差(%)");
  s.averageEditName = QStringLiteral("edit1097");
  s.calculateTip = QStringLiteral("计算平均含水率和平行差");
  s.staffFailed = QStringLiteral("无法打开含水量汇总表!");
  s.newRowFailed = QStringLiteral("含水量试验:无法打开含水量试验记录表!");
  return s;
}
}  // namespace

CDlgHSL::CDlgHSL(QWidget* parent) : CClassicTestForm(moistureDefinition(), parent) { setObjectName(QStringLiteral("CDlgHSL")); }

QString CDlgHSL::RowLinesPrefix(CTestGridCtrl* grid) { return physforms::MoistureRowLines(grid); }

void CDlgHSL::NameRowLines(CTestGridCtrl* grid) { physforms::NameMoistureRow(grid); }

void CDlgHSL::RecalcRow(int column) { physforms::RecalcMoistureRow(m_pGrid, column); }

void CDlgHSL::OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) {
  // The base class runs first and alone can set cancel; the preparation gets only the grid and
  // runs even when the edit was refused.
  CClassicTestForm::OnGridBeforeColEdit(grid, row, column, key, cancel);
  physforms::PrepareMoistureEdit(grid);
}
