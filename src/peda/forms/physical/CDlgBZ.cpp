/*
 * Sets up the specific gravity form for one specimen at a time: the common test definition is
 * completed with this form's labels, messages and minimum size, and the base class works from it.
 * Changed cells and starting edits are passed to the specific gravity grid routines.
 */
#include "peda/forms/physical/CDlgBZ.h"

#include <QLabel>

#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"
#include "peda/forms/physical/ParallelTests.h"
#include "ui_CClassicTestForm.h"

namespace {
ClassicTestDef specificGravityDefinition() {
  ClassicTestDef s(physforms::SpecificGravityTest());
  s.averageLabel = QStringLiteral("平均比重");
  s.differenceLabel = QStringLiteral("平行差");
  s.resultsGroup = QStringLiteral("试验结果");
  s.averageEditName = QStringLiteral("edit1118");
  s.calculateTip = QStringLiteral("计算平均比重和平行差");
  s.staffFailed = QStringLiteral("无法打开比重试验成果汇总表!");
  s.newRowFailed = QStringLiteral("无法打开比重试验记录表!");
  s.minWidth = 620;
  s.minHeight = 380;
  return s;
}
}  // namespace

CDlgBZ::CDlgBZ(QWidget* parent) : CClassicTestForm(specificGravityDefinition(), parent) {
  setObjectName(QStringLiteral("CDlgBZ"));
  // The labels can be set here because the base constructor has already run.
  ui->static1139->setText(QStringLiteral("试 验 者："));
  ui->static1141->setText(QStringLiteral("计 算 者："));
  ui->static1142->setText(QStringLiteral("校 核 者："));
}

void CDlgBZ::RecalcRow(int column) { physforms::RecalcSpecificGravityRow(m_pGrid, column); }

// The base handler goes first and may set cancel; the preparation follows in either case.
void CDlgBZ::OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) {
  CClassicTestForm::OnGridBeforeColEdit(grid, row, column, key, cancel);
  physforms::PrepareSpecificGravityEdit(grid);
}
