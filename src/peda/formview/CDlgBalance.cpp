/*
 * Shows the readings of a serial balance in a window and enters them into the form the user is
 * working in. A reading from the reader goes to onReading, which displays it and, with automatic
 * filling on, hands over to FillReading; the fill button, F12 and FillIfShown end there too.
 * Settings are applied in two steps, OpenPort for the port and the fill flag, then
 * LoadSendSettings for the polling timer. The instance pointer and the visible flag are separate
 * state, because a hidden window still exists.
 */
#include "peda/formview/CDlgBalance.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/BalanceSettings.h"
#include "peda/formview/CDlgBalanceSetup.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgBalance.h"

int g_bBalanceVisible = 0;

namespace {
namespace msg {
const QString kPortFailed = QStringLiteral("端口打开失败!请检查参数设置.");
const QString kNoGrid = QStringLiteral("无法将读数填入到表格内!请确保已经打开表格!");
const QString kNoNumber = QStringLiteral("电子天平发来的数据中没有读数,已忽略:%1");
const QString kPortReason = QStringLiteral("电子天平端口%1打开失败:%2");
}  // namespace msg

// Becomes null when the dialog is deleted, which makes ToggleWindow build a new one.
QPointer<CDlgBalance> g_pInstance;
CDlgBalance::TargetProvider g_provider;
// The widget of the form that last had the keyboard focus.
QPointer<QWidget> g_pLastTarget;

// Connects once per process; without an application object the flag stays unset, so a later call
// can still connect. Focus moving to a widget with no target among its ancestors keeps the last
// target, so pressing a button in the balance window does not lose the form.
void trackFocusedForms() {
  static bool installed = false;
  if (installed || !qApp) return;
  installed = true;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    for (QWidget* w = now; w; w = w->parentWidget()) {
      if (dynamic_cast<CBalanceTarget*>(w)) {
        g_pLastTarget = w;
        return;
      }
    }
  });
}
}  // namespace

CDlgBalance::CDlgBalance(QWidget* parent) : QDialog(parent), ui(new Ui::CDlgBalance), m_pTimer(new QTimer(this)) {
  ui->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  g_bBalanceVisible = 1;
  g_pInstance = this;
  trackFocusedForms();

  connect(ui->button1290, &QPushButton::clicked, this, &CDlgBalance::OnSettings);
  connect(ui->button1291, &QPushButton::clicked, this, &CDlgBalance::FillReading);
  connect(m_pTimer, &QTimer::timeout, this, &CDlgBalance::onTimer);
  connect(&m_reader, &serial::BalanceReader::readingReceived, this, &CDlgBalance::onReading);
  connect(&m_reader, &serial::BalanceReader::frameWithoutNumber, this,
          [](const QString& frame) { OutputMessage(msg::kNoNumber.arg(frame)); });
}

CDlgBalance::~CDlgBalance() {
  // Polling and the port stop before ui is deleted, since an arriving reading writes to its edit
  // box.
  m_pTimer->stop();
  m_reader.Close();
  if (g_pInstance == this) g_pInstance = nullptr;
  delete ui;
}

QString CDlgBalance::iniFile() const { return hasFormHost() ? formHost().GetIniFile() : QString(); }

CDlgBalance* CDlgBalance::Instance() { return g_pInstance; }

void CDlgBalance::SetTargetProvider(TargetProvider provider) { g_provider = std::move(provider); }

// A provider, once set, has the final word: even its null result does not fall back to the focused
// form.
CBalanceTarget* CDlgBalance::CurrentTarget() {
  if (g_provider) return g_provider();
  return g_pLastTarget ? dynamic_cast<CBalanceTarget*>(g_pLastTarget.data()) : nullptr;
}

// The fill flag is taken over even if opening fails. The detailed reason goes to the output here,
// and the caller shows the general message.
bool CDlgBalance::OpenPort() {
  const CBalanceSettings s = balance::ReadSettings(iniFile(), 0);
  m_nAutoFill = s.nAutoFill;
  const bool ok = m_reader.Open(s.SerialSettings(), s.nCharCount);
  if (!ok) OutputMessage(msg::kPortReason.arg(s.DevicePath(), m_reader.ErrorString()));
  SetReading(QStringLiteral("0.00"));
  return ok;
}

void CDlgBalance::tellPortFailure() { AfxMessageBox(msg::kPortFailed, MB_OK | MB_ICONEXCLAMATION); }

bool CDlgBalance::OnInitDialog() {
  if (!OpenPort()) {
    tellPortFailure();
    return false;
  }
  m_fontReading = QFont(QStringLiteral("Noto Serif CJK SC"));
  m_fontReading.setFamilies({QStringLiteral("Noto Serif CJK SC"), QStringLiteral("宋体"), QStringLiteral("SimSun")});
  m_fontReading.setPixelSize(22);
  ui->edit1293->setFont(m_fontReading);
  ui->edit1293->SetTextColor(255, 255, 255);
  ui->edit1293->SetBackColor(0, 100, 0);
  LoadSendSettings();
  return true;
}

void CDlgBalance::LoadSendSettings() {
  const CBalanceSettings s = balance::ReadSettings(iniFile(), 0);
  // Stopping first means that switching automatic sending off also ends polling already under way.
  m_pTimer->stop();
  if (s.nAutoSend == 0) return;
  m_commandBytes = s.CommandBytes();
  m_pTimer->start(s.IntervalMilliseconds());
}

bool CDlgBalance::IsPolling() const { return m_pTimer->isActive(); }
int CDlgBalance::PollInterval() const { return m_pTimer->interval(); }

void CDlgBalance::onTimer() {
  if (m_reader.IsOpen()) m_reader.Port().Write(m_commandBytes);
}

void CDlgBalance::SetReading(const QString& text) {
  m_strReading = text;
  ui->edit1293->setText(text);
}

QString CDlgBalance::Reading() const { return ui->edit1293->text(); }

void CDlgBalance::onReading(const QString& reading) {
  // The box must be set first, because FillReading takes its text from there: a reading "12.35" is
  // shown, signalled, then read back and filled.
  SetReading(reading);
  emit readingReceived(reading);
  if (m_nAutoFill != 0) FillReading();
}

// Before the first reading arrives the box holds the "0.00" set by OpenPort, and that is what gets
// filled. Both outcomes beep; only a failure writes a message.
bool CDlgBalance::FillReading() {
  m_strReading = ui->edit1293->text();
  CBalanceTarget* target = CurrentTarget();
  if (!target || !target->FillBalanceReading(m_strReading)) {
    OutputMessage(msg::kNoGrid);
    QApplication::beep();
    return false;
  }
  QApplication::beep();
  return true;
}

bool CDlgBalance::FillIfShown() {
  CDlgBalance* dlg = Instance();
  if (!dlg || g_bBalanceVisible != 1) return false;
  return dlg->FillReading();
}

void CDlgBalance::OnSettings() {
  CDlgBalanceSetup setup(nullptr);
  if (setup.exec() != QDialog::Accepted) return;
  ApplySettings();
}

bool CDlgBalance::ApplySettings() {
  // The port is released before it is opened with the new settings. If that fails, the timer keeps
  // its previous state, and onTimer checks for an open port before writing.
  m_reader.Close();
  if (!OpenPort()) {
    tellPortFailure();
    return false;
  }
  LoadSendSettings();
  return true;
}

// Empty, so accepting does not close the window.
void CDlgBalance::accept() {}

void CDlgBalance::reject() {
  // Cleared first, so FillIfShown refuses from here on.
  g_bBalanceVisible = 0;
  m_pTimer->stop();
  QDialog::reject();  // the window is deleted on close
}

void CDlgBalance::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F12:
      FillReading();
      event->accept();
      return;
    // Swallowed because QDialog would press its default button on Enter.
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      return;
    default: QDialog::keyPressEvent(event);
  }
}

void CDlgBalance::PlaceAtFrame(QWidget* frame, int gap) {
  if (!frame) return;
  const QRect f = frame->frameGeometry();
  const QRect d = frameGeometry();
  // Aligns the right edges less the gap: a frame at 100 with width 1200, a dialog 300 wide and a
  // gap of 20 give x = 980.
  move(f.left() + f.width() - d.width() - gap, f.top());
}

CDlgBalance* CDlgBalance::ToggleWindow(QWidget* frame, int gap) {
  CDlgBalance* dlg = Instance();
  if (!dlg) {
    dlg = new CDlgBalance(frame);
    dlg->OnInitDialog();
    dlg->show();
    // Placed after show, when the frame geometry can include the window decoration.
    dlg->PlaceAtFrame(frame, gap);
    g_bBalanceVisible = 1;
    return dlg;
  }
  // Hiding stops neither the port nor the timer.
  if (g_bBalanceVisible != 0)
    dlg->hide();
  else
    dlg->show();
  g_bBalanceVisible = g_bBalanceVisible != 0 ? 0 : 1;
  return dlg;
}
