#include "peda/core/ResultsRequest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include "common/InstallFolder.h"
#include "common/LabTests.h"
#include "common/ProgramMessages.h"
#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"
#include "platform/ipc/IpcMessage.h"
#include "platform/ui/MessageBox.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace {

int g_nReadyTimeoutMs = 60000;
std::function<qint64()> g_readyClock;
// Set while a started results program is awaited: events run meanwhile, and
// a second click on the command must not start a second copy.
bool g_bStarting = false;

// Whether the process we started is still there (a program that exits at
// once will never listen, and waiting the full time for it helps nobody).
bool processAlive(qint64 pid) {
#ifdef Q_OS_UNIX
  if (pid <= 0) return true;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  // An ended process nobody has reaped yet is a zombie: gone all the same.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (stat.open(QIODevice::ReadOnly)) {
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    if (close >= 0 && close + 2 < line.size() && line.at(close + 2) == 'Z') return false;
  }
  return true;
#else
  Q_UNUSED(pid);
  return true;
#endif
}

// Waits, with events running, until the server listens; false on time-out
// or when the started process has gone.
bool waitUntilListening(const QString& server, qint64 pid, int timeoutMs) {
  QElapsedTimer steady;
  steady.start();
  const auto now = [&steady] { return g_readyClock ? g_readyClock() : steady.elapsed(); };
  const qint64 start = now();
  QEventLoop loop;
  QTimer tick;
  tick.setInterval(100);
  QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
  tick.start();
  for (;;) {
    if (ipc::isServerRunning(server, 500)) return true;
    if (!processAlive(pid)) return ipc::isServerRunning(server, 500);
    if (now() - start >= timeoutMs) return false;
    loop.exec();
  }
}

// What the results commands ask for from a test's window: its form's, or its summary's.
template <typename FromForm, typename FromSummary>
int askedFromWindow(const QString& title, FromForm fromForm, FromSummary fromSummary) {
  const labtest::Test* test = labtest::FindByTitle(title);
  if (!test) return 0;
  if (test->summaryTitle == title) return static_cast<int>(fromSummary(*test));
  for (const labtest::Form& f : test->forms)
    if (f.title == title) return static_cast<int>(fromForm(f));
  return 0;
}

}  // namespace

void SetResultsProgramReadyTimeout(int milliseconds) { g_nReadyTimeoutMs = milliseconds; }
void SetResultsProgramClock(std::function<qint64()> clock) { g_readyClock = std::move(clock); }
int ResultsProgramReadyTimeout() { return g_nReadyTimeoutMs; }

QString ResultsProgramPath() { return common::installPath(QStringLiteral("mero")); }

QString ResultsProgramServerName() {
  return common::programServerName(g_strResultsClass.isEmpty() ? common::kResultsClass : g_strResultsClass);
}

bool RunResultsProgram(int code, QString* why) {
  const auto failed = [why](const QString& reason) {
    if (why) *why = reason;
    return false;
  };
  const QString server = ResultsProgramServerName();
  if (!ipc::isServerRunning(server)) {
    if (g_bStarting) return failed(QString());
    const QString program = ResultsProgramPath();
    const QString shown = QDir::toNativeSeparators(program);
    if (!QFileInfo::exists(program))
      return failed(QStringLiteral("找不到成果表格程序 %1,请检查安装是否完整!").arg(shown));
    if (!QFileInfo(program).isExecutable())
      return failed(QStringLiteral("成果表格程序 %1 不是可执行的文件,无法启动!").arg(shown));
    qint64 pid = 0;
    // The results program runs on by itself; it is not stopped when we end.
    QProcess starter;
    starter.setProgram(program);
    if (!starter.startDetached(&pid))
      return failed(QStringLiteral("无法启动成果表格程序 %1:\n%2").arg(shown, starter.errorString()));
    g_bStarting = true;
    const bool ready = waitUntilListening(server, pid, g_nReadyTimeoutMs);
    g_bStarting = false;
    if (!ready) {
      return failed(
          processAlive(pid)
              ? QStringLiteral("成果表格程序 %1 已启动,但%2秒内没有响应!").arg(shown).arg(g_nReadyTimeoutMs / 1000.0)
              : QStringLiteral("成果表格程序 %1 启动后随即退出了!").arg(shown));
    }
  }
  ipc::sendMessage(server, {common::kMsgActivate, 0, 0}, 5000);
  if (code != common::kTableNone) ipc::sendMessage(server, {common::kMsgCreateTable, code, 0}, -1);
  return true;
}

bool AskResultsProgram(int code) {
  QString why;
  if (RunResultsProgram(code, &why)) return true;
  if (!why.isEmpty()) AfxMessageBox(why, MB_ICONEXCLAMATION);
  return false;
}

int RecordTableCodeForTitle(const QString& title) {
  return askedFromWindow(
      title, [](const labtest::Form& f) { return f.record; }, [](const labtest::Test& t) { return t.summaryRecord; });
}
int ResultCurvesTestForTitle(const QString& title) {
  return askedFromWindow(
      title, [](const labtest::Form& f) { return f.sheet; }, [](const labtest::Test& t) { return t.summarySheet; });
}
int TestFormCommandForSummaryTitle(const QString& title) {
  const labtest::Test* test = labtest::FindByTitle(title);
  return test && test->summaryTitle == title ? static_cast<int>(test->summaryForm) : 0;
}
