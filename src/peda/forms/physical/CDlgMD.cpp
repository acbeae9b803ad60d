/*
 * Runs the single-specimen ring-knife grid around one cached value, m_moisture, the shown
 * specimen's moisture result. ReadMoisture fills it before a specimen is shown and on refresh, and
 * ShowStoredValues renews it after a store. New rows copy the cached value, while the column lock,
 * its tint and the cell tips are derived from it, so it has to be current before the base class
 * shows the specimen. The arithmetic of a row and the naming of its lines are left to the
 * physforms functions.
 */
#include "peda/forms/physical/CDlgMD.h"

#include <QColor>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/physical/DensityCalc.h"
#include "peda/forms/physical/GridRows.h"
#include "peda/forms/physical/ParallelTests.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DataGrid.h"

namespace {
const QString kMoistureField = QStringLiteral("MD_HD_SYHSL");
const QColor kFromMoistureTest(214, 226, 240);

// Starts as a copy of the shared DensityTest() definition and sets only texts and the average's
// edit name, so a change to the rest of the test belongs there and also reaches CDlgMDNew.
ClassicTestDef densityDefinition() {
  ClassicTestDef s(physforms::DensityTest());
  s.averageLabel = QStringLiteral("平均密度(g/cm3)");
  s.differenceLabel = QStringLiteral("平行差(g/cm3)");
  s.averageEditName = QStringLiteral("edit1108");
  s.calculateTip = QStringLiteral("计算平均密度和平行差");
  s.staffFailed = QStringLiteral("无法打开密度汇总表!");
  s.newRowFailed = QStringLiteral("密度试验:无法打开密度试验记录表!");
  return s;
}
}  // namespace

CDlgMD::CDlgMD(QWidget* parent) : CClassicTestForm(densityDefinition(), parent) { setObjectName(QStringLiteral("CDlgMD")); }

QString CDlgMD::RowLinesPrefix(CTestGridCtrl* grid) { return physforms::DensityRowLines(grid); }

void CDlgMD::NameRowLines(CTestGridCtrl* grid) { physforms::NameDensityRow(grid); }

void CDlgMD::RecalcRow(int column) { physforms::RecalcDensityRow(m_pGrid, column); }

void CDlgMD::OnGridAddNew(CTestGridCtrl* grid) {
  CClassicTestForm::OnGridAddNew(grid);
  if (!grid || !HasSpecimen()) return;
  physforms::SetCell(grid, QStringLiteral("MD_HD_SYHSL"), m_moisture);
  // The -1 mark tells a moisture taken from the result from a typed one. It is set only when there
  // was a result to take, and the cell tip tests it.
  if (m_moisture) physforms::SetCell(grid, physforms::kDensityMoistureTaken, -1.0);
}

bool CDlgMD::InitGrid(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild,
                      const QString& where, const QString& from, const QString& select, const QString& order,
                      const QVariantList& whereParams) {
  const bool ok =
      CClassicTestForm::InitGrid(table, allowAdd, allowDelete, allowUpdate, rebuild, where, from, select, order, whereParams);
  ShowMoistureSource();
  return ok;
}

void CDlgMD::RefreshGrid() {
  if (m_pGrid && m_pGrid->DataChanged()) CClassicTestForm::RefreshGrid();  // settles the pending row first
  ReadMoisture();
  CClassicTestForm::RefreshGrid();
  ShowMoistureSource();
}

void CDlgMD::ShowStoredValues() {
  physcalc::Cell moisture;
  // A failed read keeps the last known moisture, whereas a successful read without a result
  // empties it and so unlocks the column.
  if (HasSpecimen() && physforms::ReadSpecimenMoisture(ShownSpecimen(), &moisture)) m_moisture = moisture;
  ShowMoistureSource();
  CClassicTestForm::ShowStoredValues();
}

void CDlgMD::ReadMoisture() {
  if (!HasSpecimen()) return;
  physcalc::Cell moisture;
  if (!physforms::ReadSpecimenMoisture(ShownSpecimen(), &moisture)) return;
  m_moisture = moisture;
  // A moisture typed into a row stays (the rule that keeps the rows in line
  // with the result passes it over); the pane names one that differs.
  physforms::TellTypedDensityMoistures(ShownSpecimen(), moisture);
  if (!moisture) physforms::TellRingsWithoutMoisture(ShownSpecimen());
  ShowMoistureSource();
}

void CDlgMD::ShowMoistureSource() {
  if (!m_pGrid) return;
  CDataGridColumn c = m_pGrid->Column(kMoistureField);
  if (!c.IsValid()) return;
  c.SetLocked(m_moisture.has_value());
  c.SetHeaderColor(m_moisture ? kFromMoistureTest : QColor());
}

void CDlgMD::OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip) {
  CClassicTestForm::OnFetchCellTipsGrid(grid, pane, column, row, tip);
  if (!grid || !m_moisture || column < 0 ||
      grid->Column(column).DataField().compare(kMoistureField, Qt::CaseInsensitive) != 0)
    return;
  // A row's own moisture (typed, not taken from the result) says so.
  const physcalc::Cell own = row >= 0 ? physcalc::cellFromVariant(grid->Column(column).CellValue(row)) : std::nullopt;
  // With a result of 25.3, a row holding 24.1 without the -1 mark gets the typed text; an empty or
  // marked cell gets the source text, as does row -1.
  if (own && grid->Column(physforms::kDensityMoistureTaken).CellValue(row).toInt() != -1)
    tip = physforms::MoistureTypedText(*own, m_moisture);
  else if (row >= -1)
    tip = physforms::MoistureFromTestText(*m_moisture);
}
