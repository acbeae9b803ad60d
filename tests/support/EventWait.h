#pragma once
// Waiting in tests for what arrives through the event loop (serial bytes,
// local sockets, timers) without fixed sleeps or deadlines that fail on a
// busy machine: each wait ends when what it waits for has happened. Waits
// only for what a working program always brings about; when it never does,
// the test program's own time limit stops the run.

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Runs events until done() holds.
template <typename F>
void waitFor(F done) {
  while (!done()) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// Runs the events already waiting (layouts, repaints, zero-time timers) and
// those they post in turn, without waiting for anything yet to come.
inline void runQueuedEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents();
}

// Runs events for ms milliseconds.
inline void runEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs events until every running repeating timer of `owner` and its
// children (the ones that refresh buttons and scroll bars) has fired once
// more, so that what they update is up to date however slow the machine.
inline void waitForRefreshTimers(QObject* owner) {
  QList<QTimer*> timers;
  for (QTimer* t : owner->findChildren<QTimer*>())
    if (t->isActive() && !t->isSingleShot()) timers << t;
  QList<QMetaObject::Connection> connections;
  int pending = int(timers.size());
  QList<bool> fired(timers.size(), false);
  for (qsizetype i = 0; i < timers.size(); ++i)
    connections << QObject::connect(timers[i], &QTimer::timeout, [&pending, &fired, i] {
      if (!fired[i]) {
        fired[i] = true;
        --pending;
      }
    });
  waitFor([&] { return pending == 0; });
  for (const QMetaObject::Connection& c : connections) QObject::disconnect(c);
}

// Runs events until the window of `w` is the active one: the window system
// says so once it has handled the activation, however long that takes.
// (QTest's own wait gives up after a fixed time.)
inline void waitForWindowActive(QWidget* w) {
  waitFor([w] { return w->window()->windowHandle() && w->window()->windowHandle()->isActive(); });
}

// Runs events until the window of `w` has been put on the screen.
inline void waitForWindowExposed(QWidget* w) {
  waitFor([w] { return w->window()->windowHandle() && w->window()->windowHandle()->isExposed(); });
}
