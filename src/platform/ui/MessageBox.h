#pragma once
// Message boxes of all three programs go through this one service, so that a
// test can script the answers and fail on a box it did not expect. The
// constants keep the Windows values the forms were written against.
//
// No box is shown while a connection of the program holds a write lock: the
// user may read it for minutes, and every other program's write would wait
// for it and fail. A box that only tells (OK alone) waits until the
// transaction ends, committed or rolled back, and the call returns IDOK at
// once; callers need no care of their own. A box that asks a question cannot
// wait (its caller needs the answer): asking inside a write transaction is the
// caller's fault, reported to the handler of setQuestionInTransactionHandler
// (tests fail on it), and the box is then shown as it stands.

#include <QString>
#include <functional>

class QWidget;

enum MsgBoxType : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10,
  MB_ICONSTOP = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON2 = 0x100,
};

enum MsgBoxResult : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7,
};

namespace ui {

// Replaces the interactive box; returns the button pressed. Tests install one.
using MessageBoxHandler = std::function<int(const QString& text, const QString& caption, unsigned type)>;

void setMessageBoxHandler(MessageBoxHandler handler);
MessageBoxHandler messageBoxHandler();

// Told of a question asked while a connection holds a write lock, with the
// question's text and the file locked. By default a warning on the log.
using QuestionInTransactionHandler = std::function<void(const QString& text, const QString& lockedFile)>;
void setQuestionInTransactionHandler(QuestionInTransactionHandler handler);

// The caption of boxes that name none: the program's name (by default the
// application's name).
void setProgramTitle(const QString& title);
// Shows a box with the program's name as caption.
int messageBox(const QString& text, unsigned type = MB_OK, QWidget* parent = nullptr);
int messageBox(const QString& text, const QString& caption, unsigned type, QWidget* parent = nullptr);

}  // namespace ui

// The name the forms use.
inline int AfxMessageBox(const QString& text, unsigned type = MB_OK) { return ui::messageBox(text, type); }
