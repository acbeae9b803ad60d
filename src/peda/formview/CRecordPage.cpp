#include "peda/formview/CRecordPage.h"

#include <QLayout>
#include <QVBoxLayout>

#include "peda/formview/CGridPageLeave.h"
#include "peda/formview/CPEDAFormView.h"

CRecordPage::CRecordPage(const QString& caption, QWidget* parent) : QWidget(parent) { setWindowTitle(caption); }

CRecordPage::~CRecordPage() {
  // The form must not keep pointing at a grid that goes with the page.
  if (m_pOwnerView && m_grids.contains(m_pOwnerView->GetCurrentGrid())) m_pOwnerView->SetCurrentGrid(nullptr);
}

CTestGridCtrl* CRecordPage::CreatePageGrid(int gridId, QWidget* placeholder) {
  auto* grid = new CTestGridCtrl(this);
  grid->setObjectName(QStringLiteral("grid%1").arg(gridId));
  CPEDAFormView::ApplyStandardLook(grid);
  connectPageEvents(grid);
  return AdoptGrid(grid, placeholder);
}

CTestGridCtrl* CRecordPage::AdoptGrid(CTestGridCtrl* grid, QWidget* placeholder) {
  placeGrid(grid, placeholder);
  m_grids.append(grid);
  auto* leave = new CGridPageLeave(m_pOwnerView, this);
  leave->Watch(grid);
  m_leaves.append(leave);
  m_pGrid = grid;
  MakeGridCurrent(grid);
  grid->show();
  return grid;
}

void CRecordPage::placeGrid(CTestGridCtrl* grid, QWidget* placeholder) {
  QWidget* holder = placeholder ? placeholder->parentWidget() : nullptr;
  if (holder && holder->layout() && holder->layout()->replaceWidget(placeholder, grid)) {
    placeholder->hide();
    return;
  }
  if (placeholder) placeholder->hide();
  auto* column = qobject_cast<QVBoxLayout*>(layout());
  if (!layout()) {
    column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 5);
  }
  if (column) column->addWidget(grid, 1);
}

void CRecordPage::connectPageEvents(CTestGridCtrl* grid) {
  if (m_pOwnerView)
    m_pOwnerView->ConnectGrid(grid, CPEDAFormView::RouteClick | CPEDAFormView::RouteDblClick | CPEDAFormView::RouteColUpdated |
                                        CPEDAFormView::RouteBeforeColEdit | CPEDAFormView::RouteAddNew);
  connect(grid, &CDataGrid::click, this, [this, grid] {
    if (m_bClickMakesCurrent) MakeGridCurrent(grid);
    if (m_pOwnerView) m_pOwnerView->OnClickGrid();
  });
  connect(grid, &CDataGrid::onAddNew, this, [this, grid] {
    OnGridAddNewDefaults(grid);
    if (m_pOwnerView) m_pOwnerView->OnGridAddNew();
  });
  connect(grid, &CDataGrid::beforeColEdit, this, [this, grid](int column, int key, bool* cancel) {
    if (m_pOwnerView) m_pOwnerView->OnBeforeColEditGrid(column, key, *cancel);
    // The page's locks hold whatever the form's hook allows.
    if (column >= 0 && column < grid->ColumnCount() && m_lockedFields.contains(grid->Column(column).DataField())) *cancel = true;
  });
  connect(grid, &CDataGrid::afterColUpdate, this, [this, grid](int column) {
    if (column >= 0 && column < grid->ColumnCount()) OnGridCellChanged(grid, grid->Column(column).DataField());
  });
}

void CRecordPage::MakeGridCurrent(CTestGridCtrl* grid) {
  if (grid) m_pGrid = grid;
  if (m_pOwnerView && m_pGrid) m_pOwnerView->SetCurrentGrid(m_pGrid);
}

void CRecordPage::OnSetActive() { ShowGrid(m_pOwnerView, m_pGrid); }

bool CRecordPage::OnKillActive() {
  for (CGridPageLeave* leave : m_leaves)
    if (!leave->CanLeave()) return false;
  return true;
}
