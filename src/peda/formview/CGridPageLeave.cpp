#include "peda/formview/CGridPageLeave.h"

#include <QString>

#include "peda/formview/CPEDAFormView.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

CGridPageLeave::CGridPageLeave(CPEDAFormView* form, QObject* parent) : QObject(parent), m_pForm(form) {}

void CGridPageLeave::Watch(CDataGrid* grid) {
  if (m_pGrid) disconnect(m_pGrid, nullptr, this, nullptr);
  m_pGrid = grid;
  if (!grid) return;
  connect(grid, &CDataGrid::error, this, [this](int code, const QString&, int*) {
    if (code == kErrTypeMismatch || code == kErrNotIntegral) m_nLastError = kErrTypeMismatch;
  });
}

bool CGridPageLeave::CommitPendingRow(CPEDAFormView* form, CDataGrid* grid) {
  if (!grid || !grid->DataChanged()) return true;
  // The write's own error box would say less than this message.
  const bool quiet = form && form->m_bQuietWriteErrors;
  if (form) form->m_bQuietWriteErrors = true;
  // A value of the wrong type is told by the form as it happens; the key message would mislead then.
  bool typeError = false;
  const QMetaObject::Connection watch = QObject::connect(grid, &CDataGrid::error, [&typeError](int code, const QString&, int*) {
    if (code == kErrTypeMismatch || code == kErrNotIntegral) typeError = true;
  });
  const bool written = grid->Update();
  QObject::disconnect(watch);
  if (form) form->m_bQuietWriteErrors = quiet;
  if (!written && !typeError) ui::messageBox(CPEDAFormView::kKeyRefused, MB_OK, form);
  return written;
}

bool CGridPageLeave::CanLeave() {
  if (!CommitPendingRow(m_pForm, m_pGrid)) return false;
  if (m_nLastError == kErrTypeMismatch) {
    m_nLastError = -1;
    return false;
  }
  return true;
}
