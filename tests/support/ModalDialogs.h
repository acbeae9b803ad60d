#pragma once
// Driving the modal dialogs a command opens: the test queues what to do with
// the dialog before the command runs its exec.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

// Runs `act` on the modal dialog the next exec shows, once the event loop
// turns; nothing when no dialog is modal by then.
inline void onNextModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    if (QWidget* w = QApplication::activeModalWidget()) act(w);
  });
}

namespace modaldialogs {

// A dialog a test waits for: which windows it takes and what it does with
// the one it takes; `file` and `line` name the test line that asked for it.
struct Awaited {
  std::function<bool(QWidget*)> takes;
  std::function<void(QWidget*)> act;
  std::string what;
  const char* file;
  int line;
};

// Queues `a`: the first modal window shown from now on that it takes (and no
// earlier queued one took) gets its act once that window's event loop runs.
void await(Awaited a);

// Fails the test for each queued dialog that never came and forgets them;
// the test program runs this at the end of every test.
void failUnmet();

}  // namespace modaldialogs

// Runs `act` on the next modal dialog of type T once it shows, however long
// the command works before it opens it (nothing counts the time). When the
// test ends without such a dialog having come, the test fails.
template <class T>
void onDialog(std::function<void(T*)> act, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  modaldialogs::await({[](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                       [act](QWidget* w) { act(qobject_cast<T*>(w)); }, T::staticMetaObject.className(), file, line});
}
