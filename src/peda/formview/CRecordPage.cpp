#include "peda/formview/CRecordPage.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

#include "peda/formview/CGridPageLeave.h"
#include "peda/formview/CPEDAFormView.h"

CRecordPage::CRecordPage(const QString& caption, QWidget* parent) : QWidget(parent) { setWindowTitle(caption); }

CRecordPage::~CRecordPage() {
  // The form must not keep pointing at a grid that goes with the page.
  if (m_pOwnerView && m_pOwnerView->GetCurrentGrid() == &m_grid) m_pOwnerView->SetCurrentGrid(nullptr);
}

CTestGridCtrl* CRecordPage::CreatePageGrid(int gridId, QWidget* placeholder) {
  if (m_pGrid) return m_pGrid;
  m_pGrid = &m_grid;
  m_grid.setObjectName(QStringLiteral("grid%1").arg(gridId));
  m_grid.setParent(this);
  auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
  if (placeholder && placeholder->parentWidget() && placeholder->parentWidget()->layout() &&
      placeholder->parentWidget()->layout()->replaceWidget(placeholder, &m_grid)) {
    placeholder->hide();
  } else {
    if (placeholder) placeholder->hide();
    if (!this->layout()) {
      layout = new QVBoxLayout(this);
      layout->setContentsMargins(5, 5, 5, 5);
    }
    if (layout) layout->addWidget(&m_grid, 1);
  }
  CPEDAFormView::ApplyStandardLook(&m_grid);
  m_pLeave = new CGridPageLeave(m_pOwnerView, this);
  m_pLeave->Watch(&m_grid);
  connectPageEvents();
  MakeGridCurrent();
  m_grid.show();
  return m_pGrid;
}

void CRecordPage::connectPageEvents() {
  if (m_pOwnerView)
    m_pOwnerView->ConnectGrid(&m_grid, CPEDAFormView::RouteClick | CPEDAFormView::RouteDblClick |
                                           CPEDAFormView::RouteColUpdated |
                                           CPEDAFormView::RouteBeforeColEdit | CPEDAFormView::RouteAddNew);
  connect(&m_grid, &CDataGrid::click, this, [this] {
    if (m_bClickMakesCurrent) MakeGridCurrent();
    if (m_pOwnerView) m_pOwnerView->OnClickGrid();
  });
  connect(&m_grid, &CDataGrid::onAddNew, this, [this] {
    OnPageAddNew();
    if (m_pOwnerView) m_pOwnerView->OnGridAddNew();
  });
  connect(&m_grid, &CDataGrid::beforeColEdit, this, [this](int column, int key, bool* cancel) {
    if (column >= 0 && column < m_grid.ColumnCount() && m_lockedFields.contains(m_grid.Column(column).DataField()))
      *cancel = true;
    if (m_pOwnerView) m_pOwnerView->OnBeforeColEditGrid(column, key, *cancel);
  });
  connect(&m_grid, &CDataGrid::afterColUpdate, this, [this](int column) {
    if (column >= 0 && column < m_grid.ColumnCount()) OnCellChanged(m_grid.Column(column).DataField());
  });
}

void CRecordPage::MakeGridCurrent() {
  if (m_pOwnerView && m_pGrid) m_pOwnerView->SetCurrentGrid(m_pGrid);
}

void CRecordPage::OnSetActive() {
  MakeGridCurrent();
  // The focus goes to the grid once the sheet has finished switching pages.
  QTimer::singleShot(0, this, [this] {
    if (m_pGrid && isVisible()) m_pGrid->setFocus();
  });
}

bool CRecordPage::OnKillActive() { return !m_pLeave || m_pLeave->CanLeave(); }
