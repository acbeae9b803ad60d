#include "peda/formview/CRecordPage.h"

#include <QApplication>
#include <QLayout>
#include <QVBoxLayout>

#include "peda/formview/CGridPageLeave.h"
#include "peda/formview/CPEDAFormView.h"

CRecordPage::CRecordPage(const QString& caption, QWidget* parent) : QWidget(parent) {
  setWindowTitle(caption);
  // The keys go to the grid the user is in, however the focus got there (a
  // click, Tab from the fields above it, the focus coming back after a box):
  // Enter moves the cursor of the form's current grid, which must be the
  // grid whose cell editor takes the digits.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    for (QWidget* w = now; w && w != this; w = w->parentWidget())
      if (auto* grid = qobject_cast<CTestGridCtrl*>(w)) {
        if (m_grids.contains(grid) && (grid != m_pGrid || (m_pOwnerView && m_pOwnerView->GetCurrentGrid() != grid)))
          MakeGridCurrent(grid);
        return;
      }
  });
}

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
    // Tab reaches the grid where the placeholder stood (after the fields
    // above it), not after every field of the page.
    QWidget* before = placeholder->previousInFocusChain();
    while (before && before != this && before != placeholder && !(before->focusPolicy() & Qt::TabFocus))
      before = before->previousInFocusChain();
    if (before && before != this && before != placeholder && isAncestorOf(before))
      QWidget::setTabOrder(before, grid->focusProxy() ? grid->focusProxy() : grid);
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
    if (m_pOwnerView) m_pOwnerView->OnGridAddNew(grid);
  });
  connect(grid, &CDataGrid::beforeColEdit, this, [this, grid](int row, int column, int key, bool* cancel) {
    if (m_pOwnerView) m_pOwnerView->OnBeforeColEditGrid(grid, row, column, key, *cancel);
    // The page's locks hold whatever the form's hook allows.
    if (column >= 0 && column < grid->ColumnCount() && m_lockedFields.contains(grid->Column(column).DataField()))
      *cancel = true;
  });
  // Rows selected by their headers belong to the grid the commands act on
  // (Ctrl+D, "删除行"), before any cell of it is clicked.
  connect(grid, &CDataGrid::selectionChanged, this, [this, grid] {
    if (!grid->SelectedBookmarks().isEmpty() && m_pOwnerView && m_pOwnerView->GetCurrentGrid() != grid)
      MakeGridCurrent(grid);
  });
  // Enter and Tab pass over the page's locked columns.
  grid->AddEntryStopRule(this, [this, grid](const QModelIndex& cell) {
    return !m_lockedFields.contains(grid->Column(cell.column()).DataField());
  });
  connect(grid, &CDataGrid::afterColUpdate, this, [this, grid](int column) {
    if (column >= 0 && column < grid->ColumnCount()) OnGridCellChanged(grid, grid->Column(column).DataField());
    if (m_pOwnerView) m_pOwnerView->NameImpossibleValues(grid);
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
