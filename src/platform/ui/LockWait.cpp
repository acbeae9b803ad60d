#include "platform/ui/LockWait.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "platform/ado/ADODataBase.h"

namespace ui {
namespace {

const QString kWaiting = QStringLiteral("等待其它程序写入数据库…");

QPointer<QLabel>& notice() {
  static QPointer<QLabel> label;
  return label;
}

// The seconds last shown, so that the line is painted once a second.
qint64 g_shownSeconds = -1;

void hideNotice() {
  if (QLabel* label = notice()) label->deleteLater();
  notice() = nullptr;
  g_shownSeconds = -1;
}

void showWait(qint64 waitedMs) {
  QWidget* window = QApplication::activeWindow();
  if (!window) {
    const QWidgetList top = QApplication::topLevelWidgets();
    for (QWidget* w : top)
      if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup) {
        window = w;
        break;
      }
  }
  const qint64 seconds = waitedMs / 1000;
  QLabel* label = notice();
  if (label && label->window() != window) {
    hideNotice();
    label = nullptr;
  }
  if (label && seconds == g_shownSeconds) return;
  g_shownSeconds = seconds;
  const QString text = seconds > 0 ? kWaiting + QStringLiteral("已等待%1秒").arg(seconds) : kWaiting;
  if (!label) {
    if (!window) return;
    label = new QLabel(window);
    label->setObjectName(QStringLiteral("lockWaitNotice"));
    label->setFocusPolicy(Qt::NoFocus);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(4);
    notice() = label;
    // Gone once the event loop runs again: the wait and the save are over then.
    QTimer::singleShot(0, qApp, [] { hideNotice(); });
  }
  label->setText(text);
  label->adjustSize();
  label->move(4, std::max(0, label->parentWidget()->height() - label->height() - 4));
  label->show();
  label->raise();
  // Painted now: the program's own events wait until the statement is done.
  label->repaint();
}

}  // namespace

void showLockWaits() {
  CADODataBase::SetLockWaitListener([](qint64 waitedMs) { showWait(waitedMs); });
}

QString lockWaitText() { return notice() ? notice()->text() : QString(); }

}  // namespace ui
