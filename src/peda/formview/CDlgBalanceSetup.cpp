/*
 * Loads the balance settings into list boxes, edits and ticks, and puts them back after checking.
 * The constructor fills the lists, connects the buttons and calls OnInitDialog(); the confirm
 * button runs OnSave(), where readControls() fills a copy of m_settings that replaces the member
 * and goes to the settings file when the checks pass. The two send-mode buttons switch which
 * controls are enabled, through OnAutoSend() and OnSendOnCommand(). Parity, stop bits and
 * handshake are tied to their lists by position, so the order of those entries is part of the
 * stored meaning.
 */
#include "peda/formview/CDlgBalanceSetup.h"

#include <QKeyEvent>
#include <QSerialPortInfo>
#include <cmath>

#include "peda/core/FormHost.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgBalanceSetup.h"

namespace {
namespace msg {
const QString kIntervalRange = QStringLiteral("请输入一个介于 0.01 和 60 之间的数字。");
const QString kCharCountRange = QStringLiteral("请输入一个介于 1 和 4096 之间的整数。");
}  // namespace msg

const QStringList kDataBits = {QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
// The order is tied to OnInitDialog(), which picks items 0, 1 and 2 by number for 1, 1.5 and 2
// stop bits.
const QStringList kStopBits = {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
// Suggestions only: the box also takes typed text, and readControls() accepts whole numbers from 1
// to 4096.
const QStringList kCharCounts = {QStringLiteral("6"),  QStringLiteral("7"),  QStringLiteral("8"),
                                 QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("12"),
                                 QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("22")};
}  // namespace

const QStringList& CDlgBalanceSetup::BaudRates() {
  static const QStringList rates = {QStringLiteral("150"),  QStringLiteral("300"),  QStringLiteral("600"),
                                    QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                                    QStringLiteral("9600"), QStringLiteral("19200")};
  return rates;
}

const QStringList& CDlgBalanceSetup::ParityLetters() {
  static const QStringList letters = {QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("E"), QStringLiteral("S"),
                                      QStringLiteral("M")};
  return letters;
}

CDlgBalanceSetup::CDlgBalanceSetup(QWidget* parent) : QDialog(parent), ui(new Ui::CDlgBalanceSetup) {
  ui->setupUi(this);
  // Ports 1 to 6 are the first serial devices; adapters the system has are offered too.
  for (int port = 1; port <= 6; ++port) ui->combo1118->addItem(serial::devicePathOfPort(port));
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    const QString path = info.systemLocation();
    // A device path already added by the loop above is not listed a second time.
    if (ui->combo1118->findText(path) < 0) ui->combo1118->addItem(path);
  }
  ui->combo1102->addItems(BaudRates());
  // Same order as ParityLetters(), because the index is the link between the two: choosing item 2,
  // 偶校验(E), stores "E".
  ui->combo1117->addItems({QStringLiteral("无(N)"), QStringLiteral("奇校验(O)"), QStringLiteral("偶校验(E)"),
                           QStringLiteral("空格(S)"), QStringLiteral("标记(M)")});
  ui->combo1119->addItems(kDataBits);
  ui->combo1120->addItems(kStopBits);
  // The position itself is the stored nHandshake: 0 none, 1 XON / XOFF, 2 RTS / CTS.
  ui->combo1296->addItems({QStringLiteral("无"), QStringLiteral("XON / XOFF"), QStringLiteral("RTS / CTS")});
  ui->combo1297->addItems(kCharCounts);

  connect(ui->radio1303, &QRadioButton::clicked, this, &CDlgBalanceSetup::OnAutoSend);
  connect(ui->radio1304, &QRadioButton::clicked, this, &CDlgBalanceSetup::OnSendOnCommand);
  // The dialog closes only after OnSave() succeeds; a refused value leaves it open with the user's
  // entries intact.
  connect(ui->button1294, &QPushButton::clicked, this, [this] {
    if (OnSave()) QDialog::accept();
  });
  connect(ui->button2, &QPushButton::clicked, this, &QDialog::reject);
  OnInitDialog();
}

CDlgBalanceSetup::~CDlgBalanceSetup() { delete ui; }

QString CDlgBalanceSetup::iniFile() const { return hasFormHost() ? formHost().GetIniFile() : QString(); }

void CDlgBalanceSetup::OnInitDialog() {
  m_settings = balance::ReadSettings(iniFile(), 1);
  const CBalanceSettings& s = m_settings;

  const QString device = s.DevicePath();
  const int portIndex = ui->combo1118->findText(device);
  // A saved device that is not in the list, such as an adapter now unplugged, is shown as edit
  // text, so saving again does not swap it for another port.
  if (portIndex >= 0)
    ui->combo1118->setCurrentIndex(portIndex);
  else
    ui->combo1118->setEditText(device);
  // An unlisted value gives -1 and an empty choice, which readControls() takes as "leave the field
  // alone". A stored rate of 38400, for example, shows as blank and is still 38400 after saving.
  ui->combo1102->setCurrentIndex(ui->combo1102->findText(QString::number(s.nBaudRate)));
  ui->combo1119->setCurrentIndex(ui->combo1119->findText(QString::number(s.nDataBits)));
  ui->combo1296->setCurrentIndex(s.nHandshake >= 0 && s.nHandshake < ui->combo1296->count() ? s.nHandshake : -1);
  const double stop = text::parseLeadingNumber(s.strStopBits);
  // Compared as numbers, so "2" and "2.0" both select item 2. Whatever is neither 2 nor 1.5 falls
  // to item 0 and, unlike an unlisted baud rate, is saved as "1" next time.
  ui->combo1120->setCurrentIndex(std::fabs(stop - 2.0) < 1e-6 ? 2 : std::fabs(stop - 1.5) < 1e-6 ? 1 : 0);
  const int parity = static_cast<int>(ParityLetters().indexOf(s.strParity.trimmed()));
  // The letter match is case-sensitive; an unknown letter selects item 0 and so becomes "N" on
  // saving.
  ui->combo1117->setCurrentIndex(parity >= 0 ? parity : 0);
  ui->combo1297->setEditText(QString::number(s.nCharCount));

  // Mind the sense of nAutoSend: 0 means the balance sends by itself, and nonzero means it sends
  // on command. readControls() stores it the same way round.
  ui->radio1303->setChecked(s.nAutoSend == 0);
  ui->radio1304->setChecked(s.nAutoSend != 0);
  ui->check1168->setChecked(s.nAddEsc != 0);
  ui->check1169->setChecked(s.nAddCR != 0);
  ui->check1170->setChecked(s.nAddLF != 0);
  ui->edit1305->setText(s.strCommand);
  ui->edit1306->setText(text::shortestText(s.dInterval));
  ui->check1171->setChecked(s.nAutoFill != 0);
  // setChecked() does not emit clicked, so the connected slot has not run and the enabled state is
  // set by hand.
  if (s.nAutoSend == 0) OnAutoSend();
}

void CDlgBalanceSetup::OnAutoSend() {
  ui->check1171->setEnabled(true);
  // The casts give the braced list one element type; the loop could not deduce it from mixed
  // widget classes.
  for (QWidget* w : {static_cast<QWidget*>(ui->edit1305), static_cast<QWidget*>(ui->check1168),
                     static_cast<QWidget*>(ui->check1169), static_cast<QWidget*>(ui->check1170),
                     static_cast<QWidget*>(ui->edit1306), static_cast<QWidget*>(ui->label1307),
                     static_cast<QWidget*>(ui->label1308)})
    w->setEnabled(false);
}

void CDlgBalanceSetup::OnSendOnCommand() {
  // The box is greyed but keeps its tick, which readControls() still stores, so switching modes
  // and back does not lose the choice.
  ui->check1171->setEnabled(false);
  for (QWidget* w : {static_cast<QWidget*>(ui->edit1305), static_cast<QWidget*>(ui->check1168),
                     static_cast<QWidget*>(ui->check1169), static_cast<QWidget*>(ui->check1170),
                     static_cast<QWidget*>(ui->edit1306), static_cast<QWidget*>(ui->label1307),
                     static_cast<QWidget*>(ui->label1308)})
    w->setEnabled(true);
}

// Both checks come before the first assignment, so a false return leaves *s untouched. On entry *s
// must hold the earlier settings, because a list without a choice or an empty device box leaves
// its field as it was.
bool CDlgBalanceSetup::readControls(CBalanceSettings* s) {
  double interval = 0;
  // The small tolerance keeps a typed limit from being refused over a binary rounding difference.
  if (!text::parseNumber(ui->edit1306->text(), &interval) || interval < balance::kMinInterval - 1e-9 ||
      interval > balance::kMaxInterval + 1e-9) {
    AfxMessageBox(msg::kIntervalRange, MB_OK | MB_ICONEXCLAMATION);
    ui->edit1306->setFocus();
    ui->edit1306->selectAll();
    return false;
  }
  bool countOk = false;
  // The whole text must be an integer: "12" passes, while "12.5", "8a" and an empty box clear
  // countOk.
  const int count = ui->combo1297->currentText().trimmed().toInt(&countOk);
  if (!countOk || count < 1 || count > 4096) {
    AfxMessageBox(msg::kCharCountRange, MB_OK | MB_ICONEXCLAMATION);
    ui->combo1297->setFocus();
    return false;
  }
  s->dInterval = interval;
  s->nCharCount = count;

  const QString device = ui->combo1118->currentText().trimmed();
  if (!device.isEmpty()) s->strDevice = device;
  if (ui->combo1102->currentIndex() >= 0) s->nBaudRate = ui->combo1102->currentText().toInt();
  if (ui->combo1119->currentIndex() >= 0) s->nDataBits = ui->combo1119->currentText().toInt();
  if (ui->combo1117->currentIndex() >= 0) s->strParity = ParityLetters().at(ui->combo1117->currentIndex());
  if (ui->combo1120->currentIndex() >= 0) s->strStopBits = kStopBits.at(ui->combo1120->currentIndex());
  if (ui->combo1296->currentIndex() >= 0) s->nHandshake = ui->combo1296->currentIndex();
  s->nAutoSend = ui->radio1304->isChecked() ? 1 : 0;
  // A longer command is cut to the maximum length without a message.
  s->strCommand = ui->edit1305->text().left(balance::kMaxCommandLength);
  s->nAddEsc = ui->check1168->isChecked() ? 1 : 0;
  s->nAddCR = ui->check1169->isChecked() ? 1 : 0;
  s->nAddLF = ui->check1170->isChecked() ? 1 : 0;
  s->nAutoFill = ui->check1171->isChecked() ? 1 : 0;
  return true;
}

bool CDlgBalanceSetup::OnSave() {
  // Working on a copy keeps m_settings at the last good values when a check fails.
  CBalanceSettings s = m_settings;
  if (!readControls(&s)) return false;
  m_settings = s;
  const QString ini = iniFile();
  // Without a form host there is no file path; the values then live only in m_settings and the
  // call still succeeds.
  if (!ini.isEmpty()) balance::WriteSettings(ini, m_settings);
  return true;
}

void CDlgBalanceSetup::keyPressEvent(QKeyEvent* event) {
  // Enter does not close the dialog; only 确定 saves.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  // Other keys keep their dialog meaning, so Esc still cancels.
  QDialog::keyPressEvent(event);
}
