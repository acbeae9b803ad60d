/*
 * Gives a limit form its record grid and, after a cell edit, recomputes the row and passes the
 * change on to the form.
 */
#include "peda/forms/limits/CLimitsRecordPage.h"

#include <QVBoxLayout>

#include "peda/forms/limits/CLimitsTestForm.h"
#include "peda/forms/limits/LimitRows.h"

CLimitsRecordPage::CLimitsRecordPage(CLimitsTestForm* form, limitscalc::RecordKind kind, QWidget* parent)
    : CRecordPage(QString(), parent), m_pForm(form), m_kind(kind) {
  SetOwnerView(form);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
}

void CLimitsRecordPage::OnInitDialog() {
  // The grid must exist first: ReloadRecordGrid returns at once without one.
  CreatePageGrid(1075);
  m_pForm->ReloadRecordGrid(true);
}

void CLimitsRecordPage::OnGridCellChanged(CTestGridCtrl* grid, const QString& field) {
  m_pForm->MarkChanged();
  const int column = grid->ColumnIndex(field);
  // The qualified call runs the base version directly, and only when RecalcTinRow returns true.
  if (limitsforms::RecalcTinRow(grid, m_kind, column)) m_pForm->CPEDAFormView::OnGridColUpdated(grid, column);
}
