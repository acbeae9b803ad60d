#include "peda/forms/limits/CLimitsRecordPage.h"

#include <QFrame>
#include <QVBoxLayout>

#include "peda/forms/limits/CLimitsTestForm.h"
#include "peda/forms/limits/LimitRows.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

namespace {
const QString kDuplicateKey = QStringLiteral(
    "由于将在索引、主关键字中创建重复的值或空值，请求对表的改变没有成功。\n\t改变该字段中的或包含重复数据的字段中的数据再试一次!");
}  // namespace

CLimitsRecordPage::CLimitsRecordPage(CLimitsTestForm* form, limitscalc::RecordKind kind, QWidget* parent)
    : QWidget(parent), m_pForm(form), m_kind(kind), m_pPlaceholder(new QFrame(this)) {
  m_pPlaceholder->setObjectName(QStringLiteral("frame1075"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(m_pPlaceholder);
}

void CLimitsRecordPage::OnInitDialog() {
  m_pForm->CreateGrid(m_pPlaceholder);
  m_pForm->ReloadRecordGrid(true);
}

void CLimitsRecordPage::OnSetActive() {
  if (CTestGridCtrl* g = m_pForm->GetCurrentGrid()) g->setFocus();
}

bool CLimitsRecordPage::OnKillActive() {
  CTestGridCtrl* g = m_pForm->GetCurrentGrid();
  if (g && g->DataChanged() && !g->Update()) {
    AfxMessageBox(kDuplicateKey);
    return false;
  }
  if (m_nLastError == kErrTypeMismatch) {
    m_nLastError = -1;
    return false;
  }
  return true;
}

void CLimitsRecordPage::RecalcRow(int column) {
  if (limitsforms::RecalcTinRow(m_pForm->GetCurrentGrid(), m_kind, column)) m_pForm->CPEDAFormView::OnGridColUpdated(column);
}
