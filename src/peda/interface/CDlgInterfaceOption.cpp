/*
 * Moves the import options between the public members and the controls. The caller sets the
 * members and the two locks before showing the dialog; the first show event copies them into the
 * controls, and OnOK copies the controls back. The members hold a checked choice once the dialog
 * has been accepted.
 */
#include "peda/interface/CDlgInterfaceOption.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QString>

#include "platform/ui/MessageBox.h"
#include "ui_CDlgInterfaceOption.h"

CDlgInterfaceOption::CDlgInterfaceOption(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CDlgInterfaceOption>()) {
  m_ui->setupUi(this);
  auto* update = new QButtonGroup(this);
  update->addButton(m_ui->radio1125, 0);
  update->addButton(m_ui->radio1126, 1);
  // The locating choices in their order of value: laboratory number, specimen number, combined.
  auto* locate = new QButtonGroup(this);
  // The ids are the values of m_nLocate, and the array in OnInitDialog has the same order.
  // radio1128 is the combined choice, so it comes after radio1129.
  locate->addButton(m_ui->radio1127, 0);
  locate->addButton(m_ui->radio1129, 1);
  locate->addButton(m_ui->radio1128, 2);
  connect(locate, &QButtonGroup::idClicked, this, [this](int id) { onLocateClicked(id); });
  connect(m_ui->buttonOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_ui->buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgInterfaceOption::~CDlgInterfaceOption() = default;

void CDlgInterfaceOption::showEvent(QShowEvent* event) {
  // Filling waits for the first show, so that values and locks set after construction still count.
  // A second show keeps what the controls hold.
  if (!m_bInitialised) {
    m_bInitialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CDlgInterfaceOption::OnInitDialog() {
  (m_nUpdate == 0 ? m_ui->radio1125 : m_ui->radio1126)->setChecked(true);
  QRadioButton* locate[] = {m_ui->radio1127, m_ui->radio1129, m_ui->radio1128};
  locate[(m_nLocate >= 0 && m_nLocate <= 2) ? m_nLocate : 1]->setChecked(true);
  m_ui->edit1097->setText(m_strSeparator);

  if (m_nSeparatorLocked) {
    for (QWidget* w : {static_cast<QWidget*>(m_ui->static1309), static_cast<QWidget*>(m_ui->static1307),
                       static_cast<QWidget*>(m_ui->edit1097), static_cast<QWidget*>(m_ui->radio1128)})
      w->setEnabled(false);
  }
  if (m_nLocate != 2) m_ui->edit1097->setEnabled(false);
  if (!m_nLocateEnabled) {
    for (QWidget* w : {static_cast<QWidget*>(m_ui->edit1097), static_cast<QWidget*>(m_ui->static1306),
                       static_cast<QWidget*>(m_ui->static1309), static_cast<QWidget*>(m_ui->static1307),
                       static_cast<QWidget*>(m_ui->group1104), static_cast<QWidget*>(m_ui->radio1127),
                       static_cast<QWidget*>(m_ui->radio1128), static_cast<QWidget*>(m_ui->radio1129)})
      w->setEnabled(false);
  }
}

// idClicked comes from a user's click, not from setChecked, so OnInitDialog sets the separator's
// state for the starting choice itself.
void CDlgInterfaceOption::onLocateClicked(int choice) {
  if (!m_nLocateEnabled) return;
  m_ui->edit1097->setEnabled(choice == 2 && !m_nSeparatorLocked);
}

void CDlgInterfaceOption::OnOK() {
  m_nUpdate = m_ui->radio1125->isChecked() ? 0 : 1;
  m_nLocate = m_ui->radio1127->isChecked() ? 0 : (m_ui->radio1128->isChecked() ? 2 : 1);
  m_strSeparator = m_ui->edit1097->text();
  // Choice 0 uses no separator, so its text is not checked there.
  if (m_nLocate != 0 && m_strSeparator.size() != 1) {
    AfxMessageBox(QStringLiteral("请正确输入分隔符!分隔符只能是单个字符,不能为空，也不能为多个字符!"));
    return;
  }
  accept();
}
