#include "peda/project/CDlgSortOrder.h"

#include "peda/core/FormHost.h"
#include "platform/profile/Profile.h"
#include "platform/ui/ButtonImages.h"
#include "ui_CDlgSortOrder.h"

namespace {
const QString kSection = QStringLiteral("TYSORT");
const QString kKey = QStringLiteral("TYSORT");
}  // namespace

CDlgSortOrder::CDlgSortOrder(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CDlgSortOrder>()) {
  m_ui->setupUi(this);
  buttonimages::SetButtonImage(m_ui->IDOK, 143);
  buttonimages::SetButtonImage(m_ui->IDCANCEL, 146);
  OnInitDialog();
}

CDlgSortOrder::~CDlgSortOrder() = default;

void CDlgSortOrder::OnInitDialog() {
  m_nSort = profile::getInt(kSection, kKey, 0, formHost().GetIniFile());
  // A stored value that is neither choice selects no button.
  m_ui->radio1261->setAutoExclusive(false);
  m_ui->radio1262->setAutoExclusive(false);
  m_ui->radio1261->setChecked(m_nSort == 0);
  m_ui->radio1262->setChecked(m_nSort == 1);
  m_ui->radio1261->setAutoExclusive(true);
  m_ui->radio1262->setAutoExclusive(true);
}

void CDlgSortOrder::accept() {
  m_nSort = m_ui->radio1261->isChecked() ? 0 : m_ui->radio1262->isChecked() ? 1 : -1;
  const QString ini = formHost().GetIniFile();
  if (!ini.isEmpty()) profile::writeInt(kSection, kKey, m_nSort, ini);
  QDialog::accept();
}
