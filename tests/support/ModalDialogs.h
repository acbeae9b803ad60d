#pragma once
// Driving the modal dialogs a command opens: the test queues what to do with
// the dialog before the command runs its exec.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `act` on the modal dialog the next exec shows, once the event loop
// turns; nothing when no dialog is modal by then.
inline void onNextModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    if (QWidget* w = QApplication::activeModalWidget()) act(w);
  });
}

// Runs `act` on the next modal dialog of type T once it shows, looking every
// 5 ms (timers run while the command works); fails the test when none comes
// after `tries` looks.
template <class T>
void onDialog(std::function<void(T*)> act, int tries = 400) {
  QTimer::singleShot(5, [act, tries] {
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) act(d);
    else if (tries > 0) onDialog<T>(act, tries - 1);
    else ADD_FAILURE() << "no dialog came";
  });
}
