#include "peda/forms/physical/CDlgMDNew.h"

#include "common/SpecimenOrder.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/physical/GridRows.h"
#include "peda/forms/physical/ParallelTests.h"
#include "platform/ui/DataGrid.h"

namespace {
const QString kRowMoistureField = QStringLiteral("MD_HD_SYHSL");

StandardTestDef densityStandardDefinition() {
  StandardTestDef s(physforms::DensityTest());
  s.dataFields = QStringList{QStringLiteral("MD_HD_HDH"),  QStringLiteral("MD_HD_HDZL"),  QStringLiteral("MD_HD_SYTJ"),
                             QStringLiteral("MD_HD_HSTZ"), QStringLiteral("MD_HD_STZ"),   kRowMoistureField,
                             QStringLiteral("MD_HD_SMD"),  QStringLiteral("MD_HD_GMD")};
  s.seedRows = 2;
  s.recordsFailed = QStringLiteral("打不开数据库密度试验记录表");
  s.order = SpecimenOrderOf(QStringLiteral("ShiYang")) + QStringLiteral(",MiDuHDRec.SYXH");
  s.mergeColumns = true;
  return s;
}

bool isRowMoistureColumn(CDataGrid* g, int column) {
  return g && column >= 0 && g->Column(column).DataField().compare(kRowMoistureField, Qt::CaseInsensitive) == 0;
}
}  // namespace

CDlgMDNew::CDlgMDNew(QWidget* parent) : CStandardTestForm(densityStandardDefinition(), parent) {
  setObjectName(QStringLiteral("CDlgMDNew"));
  // Enter stops on the ring moisture row by row (IsRingMoistureStop).
  m_arrFormDecidesFields << kRowMoistureField;
}

void CDlgMDNew::OnInitialUpdate() {
  CStandardTestForm::OnInitialUpdate();
  if (!m_pGrid) return;
  CTestGridCtrl* grid = m_pGrid;
  grid->AddEntryStopRule(this, [this, grid](const QModelIndex& cell) {
    return !isRowMoistureColumn(grid, cell.column()) || IsRingMoistureStop(grid, cell.row());
  });
}

bool CDlgMDNew::IsRingMoistureStop(CTestGridCtrl* grid, int row) const {
  // A reading of the sheet where the specimen has no moisture result; the
  // proposal of a result (typed over when the ring's own differs) is passed.
  return !moistureOfRow(grid, row);
}

void CDlgMDNew::BeforeShowingRows() {
  // The results a row being typed proposes; the stored rows follow them by themselves.
  m_moisture.clear();
  for (const physforms::Specimen& s : Specimens()) {
    physcalc::Cell moisture;
    if (!physforms::ReadSpecimenMoisture(s, &moisture)) continue;
    if (moisture) m_moisture.insert(KeyOf(s.borehole, s.specimen), *moisture);
    else physforms::TellRingsWithoutMoisture(s);
  }
}

void CDlgMDNew::ShowStoredValues() {
  m_moisture.clear();
  for (const physforms::Specimen& s : Specimens()) {
    physcalc::Cell moisture;
    if (physforms::ReadSpecimenMoisture(s, &moisture) && moisture)
      m_moisture.insert(KeyOf(s.borehole, s.specimen), *moisture);
  }
  CStandardTestForm::ShowStoredValues();
}

physcalc::Cell CDlgMDNew::moistureOfRow(CTestGridCtrl* grid, int row) const {
  if (!grid || row < 0) return std::nullopt;
  const auto it = m_moisture.constFind(KeyOf(grid->Column(QStringLiteral("ZKBH")).CellValue(row).toString(),
                                             grid->Column(QStringLiteral("SYBH")).CellValue(row).toString()));
  if (it == m_moisture.constEnd()) return std::nullopt;
  return *it;
}

QString CDlgMDNew::RowLinesPrefix(CTestGridCtrl* grid) { return physforms::DensityRowLines(grid); }

void CDlgMDNew::NameRowLines(CTestGridCtrl* grid) { physforms::NameDensityRow(grid); }

void CDlgMDNew::RecalcRow(int column) {
  // A row being typed takes its specimen's moisture result as a proposal in
  // its empty moisture cell, so its dry density comes at once.
  if (const physcalc::Cell moisture = moistureOfRow(m_pGrid, m_pGrid ? m_pGrid->CurrentRow() : -1);
      moisture && !physforms::CellOf(m_pGrid, kRowMoistureField) && !isRowMoistureColumn(m_pGrid, column)) {
    physforms::SetCell(m_pGrid, kRowMoistureField, moisture);
    physforms::SetCell(m_pGrid, physforms::kDensityMoistureTaken, -1.0);
  }
  physforms::RecalcDensityRow(m_pGrid, column);
}

void CDlgMDNew::OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip) {
  CStandardTestForm::OnFetchCellTipsGrid(grid, pane, column, row, tip);
  // The form's one grid: the moisture of a row is read from it.
  if (grid != m_pGrid || !isRowMoistureColumn(grid, column) || row < 0) return;
  // Only a cell holding the proposal says where it came from.
  if (const physcalc::Cell moisture = moistureOfRow(grid, row);
      moisture && physcalc::cellFromVariant(grid->Column(column).CellValue(row)) == moisture)
    tip = physforms::MoistureFromProposalText(*moisture);
}
