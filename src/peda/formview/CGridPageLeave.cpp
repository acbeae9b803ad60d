#include "peda/formview/CGridPageLeave.h"

#include <QString>

#include "peda/formview/CPEDAFormView.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

namespace {
namespace msg {
const QString kCommitRefused = QStringLiteral(
    "由于将在索引、主关键字中创建重复的值或空值，请求对表的改变没有成功。\n\t改变该字段中的或包含重复数据的字段中的数据再试一次!");
}  // namespace msg
}  // namespace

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
  const bool written = grid->Update();
  if (form) form->m_bQuietWriteErrors = quiet;
  if (!written) ui::messageBox(msg::kCommitRefused, MB_OK, form);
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
