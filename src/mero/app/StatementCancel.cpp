#include "mero/app/StatementCancel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTimer>

#include "mero/core/MeroHost.h"
#include "mero/gen/RecordReader.h"

const char* const kStatementCancelHint = "读取数据时间较长,按Esc键可以停止...";

namespace {

// Eats the input that arrives while a statement runs; Esc marks the stop.
class StatementInputFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) m_bCancelled = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::Close:
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
  bool m_bCancelled = false;
};

StatementInputFilter* g_pStatementFilter = nullptr;
QElapsedTimer g_statementLastCheck;
QElapsedTimer g_statementRunning;
QTimer* g_pStatementHintTimer = nullptr;
QString g_strStatementPaneText;

QStatusBar* statementPane() {
  return hasMeroHost() ? meroHost().ProgressPane() : nullptr;
}

// The hint stays while the checks go on; once they stop (the statement has
// ended) the pane gets back what it showed before.
void showStatementHint() {
  QStatusBar* pane = statementPane();
  if (!pane) return;
  const QString hint = QString::fromUtf8(kStatementCancelHint);
  if (pane->currentMessage() != hint) {
    g_strStatementPaneText = pane->currentMessage();
    pane->showMessage(hint);
  }
  if (!g_pStatementHintTimer) {
    g_pStatementHintTimer = new QTimer(g_pStatementFilter);
    g_pStatementHintTimer->setSingleShot(true);
    QObject::connect(g_pStatementHintTimer, &QTimer::timeout, [] {
      QStatusBar* bar = statementPane();
      if (bar && bar->currentMessage() == QString::fromUtf8(kStatementCancelHint)) bar->showMessage(g_strStatementPaneText);
    });
  }
  g_pStatementHintTimer->start(300);
}

bool statementCancelled() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || !g_pStatementFilter) return false;
  // A pause since the last check: this is another statement, and an earlier Esc is spent.
  if (!g_statementLastCheck.isValid() || g_statementLastCheck.elapsed() > 500) {
    g_pStatementFilter->m_bCancelled = false;
    g_statementRunning.start();
  }
  // Only a statement that has run a while is worth a word.
  if (g_statementRunning.elapsed() >= 1000) showStatementHint();
  app->installEventFilter(g_pStatementFilter);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  app->removeEventFilter(g_pStatementFilter);
  g_statementLastCheck.start();
  const bool cancelled = g_pStatementFilter->m_bCancelled;
  g_pStatementFilter->m_bCancelled = false;
  return cancelled;
}

}  // namespace

void InstallStatementCancel() {
  if (!g_pStatementFilter) g_pStatementFilter = new StatementInputFilter;
  ReadOnlyDatabase::SetCancelCheck(statementCancelled);
}

void RemoveStatementCancel() {
  ReadOnlyDatabase::SetCancelCheck({});
  delete g_pStatementFilter;  // and its hint timer
  g_pStatementFilter = nullptr;
  g_pStatementHintTimer = nullptr;
}
