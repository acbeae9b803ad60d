#include "mero/summary/CNamingStandardDlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/ButtonImages.h"

namespace {
struct Choice {
  int code;
  const char* text;
};
// Top to bottom as laboratories find them; the id of each button is its code.
const Choice kChoices[] = {
    {0, "《建筑地基基础设计规范》GB50007-2011"},
    {5, "《北京地区建筑地基基础勘察设计规范》（DBJ11--501--2009）"},
    {1, "《铁路工程岩土分类标准》(TB10077-2001) (J123-2001)"},
    {4, "《铁路工程岩土分类标准》(TB10077-2001) 修订条文"},
    {2, "《公路土工试验规程》(JTJ051-93)"},
    {6, "《公路土工试验规程》(JTG E40-2007)"},
    {3, "《土工试验规程》(水利)(SL237-1999)"},
};
}  // namespace

CNamingStandardDlg::CNamingStandardDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("请选择室内定名依据"));
  auto* box = new QGroupBox(QStringLiteral("行业规范"));
  auto* radios = new QVBoxLayout(box);
  m_pGroup = new QButtonGroup(this);
  for (const Choice& c : kChoices) {
    auto* b = new QRadioButton(QString::fromUtf8(c.text));
    b->setObjectName(QStringLiteral("standard%1").arg(c.code));
    m_pGroup->addButton(b, c.code);
    radios->addWidget(b);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  ok->setText(QStringLiteral("确定"));
  ok->setObjectName(QStringLiteral("IDOK"));
  cancel->setText(QStringLiteral("取消"));
  cancel->setObjectName(QStringLiteral("IDCANCEL"));
  buttonimages::SetButtonImage(ok, 143);
  buttonimages::SetButtonImage(cancel, 146);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(buttons);
}

int CNamingStandardDlg::exec() {
  if (QAbstractButton* b = m_pGroup->button(m_nStandard)) b->setChecked(true);
  return QDialog::exec();
}

void CNamingStandardDlg::accept() {
  m_nStandard = m_pGroup->checkedId() < 0 ? 0 : m_pGroup->checkedId();
  QDialog::accept();
}
