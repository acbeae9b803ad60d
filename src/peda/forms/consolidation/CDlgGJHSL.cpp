/*
 * Runs two grids of one specimen side by side, moisture determinations under a two-tab strip and
 * ring-density determinations. An edited cell goes through OnColUpdated to CalcRow, which reads
 * the row's cells, looks up the tin or ring in the configuration data, and writes the calculated
 * row back through the same column list. OnColUpdated is not told which grid changed, so
 * OnGridUsed has to set m_nGridInUse first. Both tabs share one moisture grid, which is bound
 * again at each switch once its pending row has been accepted. Averages are not calculated here:
 * the form is asked to follow the stored ones.
 */
#include "peda/forms/consolidation/CDlgGJHSL.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>
#include <vector>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/consolidation/CDlgGJ.h"
#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "peda/formview/CGridPageLeave.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

namespace {
const QString kMoistureTable = QStringLiteral("GuJieHSLRec");
const QString kDensityTable = QStringLiteral("GuJieMDRec");
namespace msg {
const QString kTinTableFailed = QStringLiteral("打不开铝盒的数据库表");
const QString kTinMissing = QStringLiteral("铝盒表中没有盒号为 %1 的铝盒");
const QString kRingMissing = QStringLiteral("密度试验:试验仪器配置表中没有%1这个环刀");
}  // namespace msg

// The range is tested before the column is read, so -1 or an index past the last column answers
// false. Field names match whatever their case.
bool isField(CDataGrid* grid, int column, const char* field) {
  return grid && column >= 0 && column < grid->ColumnCount() &&
         grid->Column(column).DataField().compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
}

// The grid columns of a row's values: read before the row is recomputed, written after.
template <typename Row>
using RowCells = std::initializer_list<std::pair<const char*, gjcalc::Cell Row::*>>;
// One list serves both directions. A member left out would keep its default value in the
// calculation, and its result would never reach the grid.
const RowCells<gjcalc::MoistureRow> kMoistureCells = {
    {"HSL_HG_HZ", &gjcalc::MoistureRow::tare}, {"HSL_HG_HZST", &gjcalc::MoistureRow::tinWet},
    {"HSL_HG_HZGT", &gjcalc::MoistureRow::tinDry}, {"HSL_HG_ST", &gjcalc::MoistureRow::wet},
    {"HSL_HG_GT", &gjcalc::MoistureRow::dry}, {"HSL_HG_HSLREC", &gjcalc::MoistureRow::moisture}};
const RowCells<gjcalc::DensityRow> kDensityCells = {
    {"MD_HD_HDZL", &gjcalc::DensityRow::ringMass}, {"MD_HD_SYTJ", &gjcalc::DensityRow::volume},
    {"MD_HD_HSTZ", &gjcalc::DensityRow::ringWet}, {"MD_HD_STZ", &gjcalc::DensityRow::wet},
    {"MD_HD_SMD", &gjcalc::DensityRow::density}};

template <typename Row>
Row readRow(CDataGrid* g, RowCells<Row> cells) {
  Row row;
  for (const auto& [field, member] : cells) row.*member = physforms::CellOf(g, QLatin1String(field));
  return row;
}

// Writes back each listed cell, also those the calculation left as they were.
template <typename Row>
void writeRow(CDataGrid* g, const Row& row, RowCells<Row> cells) {
  for (const auto& [field, member] : cells) physforms::SetCell(g, QLatin1String(field), row.*member);
}
}  // namespace

CDlgGJHSL::CDlgGJHSL(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CDlgGJHSL"));
  setWindowTitle(QStringLiteral("含水率与密度"));
}

// Needs SetOwner first: without a form it answers false and builds nothing. A second call finds
// the grids in place and answers true without building them again.
bool CDlgGJHSL::OnInitDialog() {
  if (!m_pForm || m_pMoistureGrid) return m_pMoistureGrid != nullptr;
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout;
  m_pTab = new QTabBar(this);
  m_pTab->setObjectName(QStringLiteral("tab1180"));
  m_pTab->setExpanding(false);
  m_pTab->setDrawBase(false);
  m_pTab->addTab(QStringLiteral("试验前含水率"));
  m_pTab->addTab(QStringLiteral("试验后含水率"));
  left->addWidget(m_pTab);
  m_wndMoistureGrid.setObjectName(QStringLiteral("grid135"));
  // The grid is a member of the page, not a heap object. The layout makes the page its Qt parent,
  // and as members are destroyed before the QWidget base deletes its children, it is not deleted
  // twice.
  left->addWidget(&m_wndMoistureGrid, 1);
  auto* right = new QVBoxLayout;
  m_pDensityLabel = new QLabel(QStringLiteral("密度试验"), this);
  m_pDensityLabel->setObjectName(QStringLiteral("static1189"));
  right->addWidget(m_pDensityLabel);
  m_wndDensityGrid.setObjectName(QStringLiteral("grid136"));
  right->addWidget(&m_wndDensityGrid, 1);
  layout->addLayout(left, 3);
  layout->addLayout(right, 2);

  m_pMoistureGrid = &m_wndMoistureGrid;
  m_pDensityGrid = &m_wndDensityGrid;
  m_pForm->m_pMoistureGrid = m_pMoistureGrid;
  m_pForm->m_pDensityGrid = m_pDensityGrid;
  m_pForm->ConnectPageGrid(m_pMoistureGrid);
  m_pForm->ConnectPageGrid(m_pDensityGrid);
  // A table that cannot be bound is only reported. The page is still built and the function still
  // answers true.
  if (!m_pForm->BindPageGrid(m_pMoistureGrid, kMoistureTable, true)) AfxMessageBox(CDlgGJ::kGridFailed.arg(kMoistureTable));
  if (!m_pForm->BindPageGrid(m_pDensityGrid, kDensityTable, true)) AfxMessageBox(CDlgGJ::kGridFailed.arg(kDensityTable));
  m_pLeave = new CGridPageLeave(m_pForm, this);
  // Only the moisture grid is watched, in line with OnError, which answers type errors of that
  // grid alone.
  m_pLeave->Watch(m_pMoistureGrid);
  m_nGridInUse = 1;
  // Connected after the tabs were added, because QTabBar signals a current change when its first
  // tab goes in. An earlier connection would run onTabChanged on a half-built page.
  connect(m_pTab, &QTabBar::currentChanged, this, [this](int index) { onTabChanged(index); });
  return true;
}

// The same value is written to HSL_SYQH of a new row. Tab index 1 gives 0; index 0, or no tab
// strip yet, gives -1.
int CDlgGJHSL::MoistureTabValue() const { return m_pTab && m_pTab->currentIndex() == 1 ? 0 : -1; }

void CDlgGJHSL::OnSetActive() {
  if (!m_pForm || !m_pMoistureGrid) return;
  ShowGrid(m_pForm, m_pMoistureGrid);
  m_nGridInUse = 0;
}

// The moisture row is committed first. If it is refused, the density row is not tried and the page
// stays with both grids as they are.
bool CDlgGJHSL::OnKillActive() {
  // Both grids' pending rows are written; a type error in the moisture grid refuses the next leave once.
  if (!CGridPageLeave::CommitPendingRow(m_pForm, m_pMoistureGrid) || !CGridPageLeave::CommitPendingRow(m_pForm, m_pDensityGrid))
    return false;
  if (m_pLeave && !m_pLeave->CanLeave()) return false;
  // The averages and e0 were worked out as each determination was stored.
  if (MoistureTabValue() == -1) m_nGridInUse = 0;
  // Reached only after the rows and the leave check have passed, so a refused leave keeps the
  // form's current grid.
  if (m_pForm) m_pForm->SetCurrentGrid(nullptr);
  return true;
}

// The strip has already switched when this runs, so refusing a switch means setting the old index
// again.
void CDlgGJHSL::onTabChanged(int index) {
  if (m_bRevertingTab || !m_pForm) return;
  const int old = m_nShownTab;
  // Leaving a tab: its pending row is written first; a refused row or a type error keeps the tab.
  if (m_pLeave && !m_pLeave->CanLeave()) {
    // Setting the index back signals another change at once. Without the flag the nested call
    // would ask CanLeave a second time and treat the return as a real switch.
    m_bRevertingTab = true;
    m_pTab->setCurrentIndex(old);
    m_bRevertingTab = false;
    return;
  }
  // This is the index a later refusal returns to, so it changes only after the leave was accepted.
  m_nShownTab = index;
  m_nGridInUse = 0;
  m_pForm->SetCurrentGrid(m_pMoistureGrid);
  if (!m_pForm->BindPageGrid(m_pMoistureGrid, kMoistureTable, false)) AfxMessageBox(CDlgGJ::kGridFailed.arg(kMoistureTable));
}

void CDlgGJHSL::OnGridUsed(CTestGridCtrl* grid) {
  if (grid == m_pMoistureGrid) m_nGridInUse = 0;
  if (grid == m_pDensityGrid) m_nGridInUse = 1;
}

// Fills the key columns of the new row. It does nothing when the form's current grid is not one of
// this page's two, or when no specimen is shown.
void CDlgGJHSL::OnAddNew() {
  if (!m_pForm) return;
  CTestGridCtrl* g = m_pForm->GetCurrentGrid();
  if (!g || (g != m_pMoistureGrid && g != m_pDensityGrid)) return;
  QString borehole, specimen;
  if (!m_pForm->GetCurrentSpecimen(&borehole, &specimen)) return;
  g->Column(QStringLiteral("ZKBH")).SetValue(borehole);
  g->Column(QStringLiteral("SYBH")).SetValue(specimen);
  // The first determination of a grid takes part and is number 1; later ones are numbered on by the form.
  if (g->RecordCount() == 0) {
    g->Column(g == m_pMoistureGrid ? QStringLiteral("HSL_SFCY") : QStringLiteral("MD_HD_SYCY")).SetValue(-1);
    g->Column(QStringLiteral("SYXH")).SetValue(1);
  }
  // Ties the row to the tab it was typed under: -1 on the first tab, 0 on the second.
  if (g == m_pMoistureGrid) g->Column(QStringLiteral("HSL_SYQH")).SetValue(MoistureTabValue());
}

bool CDlgGJHSL::RefusesColumn(CTestGridCtrl* grid, int column) const {
  // The tin mass comes from the tin table only.
  return grid && grid == m_pMoistureGrid && isField(m_pMoistureGrid, column, "HSL_HG_HZ");
}

// True means the error was dealt with here and response is set to 0. Density grid errors and other
// codes answer false and leave response untouched.
bool CDlgGJHSL::OnError(CTestGridCtrl* grid, int code, const QString& text, int& response) {
  if (grid != m_pMoistureGrid || code != kErrTypeMismatch) return false;
  AfxMessageBox(CPEDAFormView::TypeMismatchText(text));
  response = 0;
  return true;
}

// The edited mark and the row calculation both follow m_nGridInUse, so a stale value would mark
// and recompute the wrong grid.
void CDlgGJHSL::OnColUpdated(int column) {
  if (!m_pForm) return;
  m_pForm->m_bRecordsUnchanged = false;
  if (m_nGridInUse == 0)
    m_nMoistureEdited = 1;
  else
    m_nDensityEdited = 1;
  CalcRow(column);
}

int CDlgGJHSL::CalcRow(int column) { return m_nGridInUse == 0 ? recalcMoisture(column) : recalcDensity(column); }

int CDlgGJHSL::recalcMoisture(int column) {
  CTestGridCtrl* g = m_pMoistureGrid;
  if (!g || g->RowCount() < 1 || column < 0 || column >= g->ColumnCount() || !hasFormHost()) return 0;
  const gjcalc::MoistureColumn edited = gjcalc::moistureColumn(g->Column(column).DataField());
  const QString tin = physforms::TextOf(g, QStringLiteral("HSL_HG_HH"));
  // Stays empty unless the tin number itself was edited and is not blank. An edit of a mass
  // therefore causes no query and goes into the calculation without a new tare.
  std::optional<double> tare;
  if (!tin.isEmpty() && edited == gjcalc::MoistureColumn::Tin) {
    // Tins common to every configuration set (-1) count as well.
    CADORecordset rs(&formHost().ConfigDb());
    if (!rs.Open(QStringLiteral("select LV_HEZHONG from LVHE where LV_HEHAO = ? and (PZBZ = -1 or PZBZ = ?)"),
                 {tin, formHost().Project().configSet})) {
      AfxMessageBox(msg::kTinTableFailed);
      return 0;
    }
    // An unknown tin ends the work before writeRow, so the row keeps its former masses and
    // moisture.
    if (rs.IsEOF()) {
      OutputMessage(msg::kTinMissing.arg(tin));
      return 0;
    }
    tare = rs.GetDouble(QStringLiteral("LV_HEZHONG"));
  }
  writeRow(g, gjcalc::recalcMoisture(readRow(g, kMoistureCells), edited, tare), kMoistureCells);
  return 1;
}

// Unlike the tin, the ring is looked up on an edit in whichever column, provided the row has a
// ring number.
int CDlgGJHSL::recalcDensity(int column) {
  CTestGridCtrl* g = m_pDensityGrid;
  if (!g || g->RowCount() < 1 || column < 0 || column >= g->ColumnCount() || !hasFormHost()) return 0;
  const gjcalc::DensityColumn edited = gjcalc::densityColumn(g->Column(column).DataField());
  const QString ring = physforms::TextOf(g, QStringLiteral("MD_HD_HDH"));
  std::optional<gjcalc::RingLookup> found;
  if (!ring.isEmpty()) {
    gjcalc::RingLookup r;
    switch (physforms::LookupRing(ring, &r.mass, &r.volume)) {
      case physcalc::Lookup::Failed:
        // A failed lookup leaves the row as it was, while a missing ring still lets it be
        // recalculated, only without ring data.
        return 0;
      case physcalc::Lookup::Missing:
        // Told only when the ring number was the cell edited, so typing a mass beside an unknown
        // ring does not repeat the message.
        if (edited == gjcalc::DensityColumn::Ring) OutputMessage(msg::kRingMissing.arg(ring));
        break;
      case physcalc::Lookup::Found:
        found = r;
        break;
    }
  }
  writeRow(g, gjcalc::recalcDensity(readRow(g, kDensityCells), edited, found), kDensityCells);
  return 1;
}

// The averages are worked out as the determinations are stored (with e0 and
// the steps resting on them); the form shows them as stored.
int CDlgGJHSL::CalcAvgMoisture() {
  if (!m_pForm) return 0;
  m_pForm->FollowStored();
  return 1;
}

int CDlgGJHSL::CalcAvgDensity() {
  if (!m_pForm) return 0;
  m_pForm->FollowStored();
  return 1;
}
