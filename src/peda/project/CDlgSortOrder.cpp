#include "peda/project/CDlgSortOrder.h"

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/ui/ButtonImages.h"
#include "ui_CDlgSortOrder.h"

namespace {
const QString kSection = QStringLiteral("TYSORT");
const QString kKey = QStringLiteral("TYSORT");

// The order the specimens are keyed by now: the sort field of the specimen
// table (0 lab number, 1 borehole), or -2 when it names neither.
int orderInForce() {
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("select FIELDS_BCF from DATATABLE where NAME = 'ShiYang' and PZBZ = ?"),
               {formHost().Project().configSet}) ||
      rs.IsEOF())
    return -2;
  const QString field = rs.GetString(QStringLiteral("FIELDS_BCF")).trimmed();
  if (field.compare(QLatin1String("SNBH"), Qt::CaseInsensitive) == 0) return 0;
  if (field.compare(QLatin1String("ZKBH"), Qt::CaseInsensitive) == 0) return 1;
  return -2;
}
}  // namespace

CDlgSortOrder::CDlgSortOrder(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CDlgSortOrder>()) {
  m_ui->setupUi(this);
  buttonimages::SetButtonImage(m_ui->IDOK, 143);
  buttonimages::SetButtonImage(m_ui->IDCANCEL, 146);
  OnInitDialog();
}

CDlgSortOrder::~CDlgSortOrder() = default;

void CDlgSortOrder::OnInitDialog() {
  // The dialog shows the order the specimens are in, which the settings file
  // does not know on a fresh installation (nor after another program changed
  // it); only when the specimen table names no order does the last choice show.
  const int inForce = orderInForce();
  m_nSort = inForce != -2 ? inForce : profile::getInt(kSection, kKey, 0, formHost().GetIniFile());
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
