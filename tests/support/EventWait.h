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
