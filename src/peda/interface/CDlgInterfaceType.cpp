/*
 * Lets the user choose the receiving program's type and the handling of empty grain fractions, and
 * keeps both in the settings file. The constructor already reads the file and sets the controls,
 * and OnOK reads the controls, stores them and accepts. The public members carry the result to the
 * caller.
 */
#include "peda/interface/CDlgInterfaceType.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include "common/ProgramMessages.h"
#include "peda/core/FormHost.h"
#include "peda/core/ResultsRequest.h"
#include "platform/profile/Profile.h"
#include "platform/ui/ButtonImages.h"
#include "ui_CDlgInterfaceType.h"

namespace {
const QString kSection = QStringLiteral("KanChaJieKou");
}

CDlgInterfaceType::CDlgInterfaceType(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CDlgInterfaceType>()) {
  m_ui->setupUi(this);
  auto* group = new QButtonGroup(this);
  const QList<QRadioButton*> radios = {m_ui->radio1125, m_ui->radio1126, m_ui->radio1127,
                                       m_ui->radio1128, m_ui->radio1129, m_ui->radio1130};
  // A radio's place in the list is the type's number, 0 to 5. OnInitDialog and OnOK repeat the
  // list and need the same order.
  for (int i = 0; i < radios.size(); ++i) group->addButton(radios[i], i);
  m_ui->button1284->setToolTip(QStringLiteral("此按钮等同于成果表格模块中\"生成模板\"->\"土工试验汇总表\"的菜单项。\r\n"
                                              "注:用\"生成模板\"下其它菜单项生成的模板来设置其它表项的小数点位数。"));
  buttonimages::SetButtonImage(m_ui->buttonOK, 143);
  buttonimages::SetButtonImage(m_ui->button1284, 263);
  connect(m_ui->button1284, &QPushButton::clicked, this, [this] { OnOpenTemplate(); });
  connect(m_ui->buttonOK, &QPushButton::clicked, this, [this] { OnOK(); });
  // Runs during construction, so a member changed by the caller afterwards does not reach the
  // controls.
  OnInitDialog();
}

CDlgInterfaceType::~CDlgInterfaceType() = default;

void CDlgInterfaceType::OnInitDialog() {
  QString ini;
  if (hasFormHost() && formHost().GetIniPath(ini)) {
    m_nKanchaType = profile::getInt(kSection, QStringLiteral("kanchaType"), 0, ini);
    m_nKFNullTo0 = profile::getInt(kSection, QStringLiteral("KFNullTo0"), 0, ini);
  }
  // The number indexes the list of six radios below, so a value such as 7 from an edited file
  // becomes 0.
  if (m_nKanchaType < 0 || m_nKanchaType > 5) m_nKanchaType = 0;
  const QList<QRadioButton*> radios = {m_ui->radio1125, m_ui->radio1126, m_ui->radio1127,
                                       m_ui->radio1128, m_ui->radio1129, m_ui->radio1130};
  radios[m_nKanchaType]->setChecked(true);
  m_ui->check1319->setChecked(m_nKFNullTo0 == 1);
}

void CDlgInterfaceType::OnOpenTemplate() { AskResultsProgram(common::kSummaryTemplate); }

void CDlgInterfaceType::OnOK() {
  const QList<QRadioButton*> radios = {m_ui->radio1125, m_ui->radio1126, m_ui->radio1127,
                                       m_ui->radio1128, m_ui->radio1129, m_ui->radio1130};
  for (int i = 0; i < radios.size(); ++i)
    if (radios[i]->isChecked()) m_nKanchaType = i;
  m_nKFNullTo0 = m_ui->check1319->isChecked() ? 1 : 0;
  QString ini;
  // Without a settings file the choice is still in the members for this one export; it is just not
  // kept.
  if (hasFormHost() && formHost().GetIniPath(ini)) {
    profile::writeString(kSection, QStringLiteral("kanchaType"), QString::number(m_nKanchaType), ini);
    profile::writeString(kSection, QStringLiteral("KFNullTo0"), QString::number(m_nKFNullTo0), ini);
  }
  accept();
}
