#pragma once
// Waiting in tests for what arrives through the event loop (serial bytes,
// local sockets, timers) without fixed sleeps that fail on a busy machine.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

// Runs events until done() holds or ms have passed; answers done().
template <typename F>
bool waitFor(F done, int ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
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
inline bool waitForRefreshTimers(QObject* owner, int ms = 60000) {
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
  const bool done = waitFor([&] { return pending == 0; }, ms);
  for (const QMetaObject::Connection& c : connections) QObject::disconnect(c);
  return done;
}
