/*
 * Turns button presses into findReplace() signals and keeps the two flags that give each signal
 * its meaning. m_bFindNext is raised just for the length of one emit, while m_bTerminating goes up
 * once and stays up, after which OnFindNext() does nothing.
 */
#include "peda/formview/CDlgFindInGrid.h"

#include <QPushButton>

#include "ui_CDlgFindInGrid.h"

CDlgFindInGrid::CDlgFindInGrid(QWidget* parent) : QDialog(parent), ui(new Ui::CDlgFindInGrid) {
  ui->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Nothing to find in an empty text: 查找下一个 waits for one.
  ui->button1->setEnabled(false);
  connect(ui->edit1152, &QLineEdit::textChanged, this, [this](const QString& text) { ui->button1->setEnabled(!text.isEmpty()); });
  connect(ui->button1, &QPushButton::clicked, this, &CDlgFindInGrid::OnFindNext);
  connect(ui->button2, &QPushButton::clicked, this, &CDlgFindInGrid::reject);
}

CDlgFindInGrid::~CDlgFindInGrid() {
  ReleaseWindow();
  delete ui;
}

void CDlgFindInGrid::SetMatchCaseVisible(bool visible) {
  ui->check1041->setVisible(visible);
  if (!visible) ui->check1041->setChecked(false);
}

void CDlgFindInGrid::SetSearchDown(bool down) {
  ui->radio1057->setChecked(down);
  ui->radio1056->setChecked(!down);
}

void CDlgFindInGrid::SetFindString(const QString& text) { ui->edit1152->setText(text); }

QString CDlgFindInGrid::GetFindString() const { return ui->edit1152->text(); }
// isHidden() reflects an explicit hide, not whether the dialog is on screen, so the answer also
// holds before the dialog is shown.
bool CDlgFindInGrid::MatchCase() const { return !ui->check1041->isHidden() && ui->check1041->isChecked(); }
bool CDlgFindInGrid::MatchWholeWord() const { return ui->check1040->isChecked(); }
bool CDlgFindInGrid::SearchDown() const { return ui->radio1057->isChecked(); }

void CDlgFindInGrid::BlockWindow(QWidget* window) {
  // At most one window is held, so an earlier one is enabled again first.
  ReleaseWindow();
  if (!window || window == this) return;
  m_pBlocked = window;
  window->setEnabled(false);
  // Disabling a window disables the windows it owns; this one is given back at once.
  setEnabled(true);
}

void CDlgFindInGrid::ReleaseWindow() {
  if (m_pBlocked) m_pBlocked->setEnabled(true);
  m_pBlocked = nullptr;
}

void CDlgFindInGrid::OnFindNext() {
  if (m_bTerminating || GetFindString().isEmpty()) return;
  m_bFindNext = true;
  // Receivers must be connected directly: a queued slot would run after the flag is lowered and
  // read FindNext() as false.
  emit findReplace();
  m_bFindNext = false;
}

void CDlgFindInGrid::reject() {
  if (!m_bTerminating) {
    // Raised before the signal, so a receiver that closes the dialog again causes no second
    // notification.
    m_bTerminating = true;
    emit findReplace();
  }
  QDialog::reject();
}
