#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtDebug>

#include "platform/ado/ADODataBase.h"

namespace ui {
namespace {
MessageBoxHandler& handlerSlot() {
  static MessageBoxHandler h;
  return h;
}

int runInteractive(const QString& text, const QString& caption, unsigned type, QWidget* parent) {
  QMessageBox box(parent ? parent : QApplication::activeWindow());
  box.setWindowTitle(caption);
  box.setText(text);
  switch (type & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon((type & 0xF) == MB_OK ? QMessageBox::Warning : QMessageBox::Question); break;
  }
  struct B { int id; const char* text; QMessageBox::ButtonRole role; };
  std::vector<B> buttons;
  switch (type & 0xF) {
    case MB_OKCANCEL: buttons = {{IDOK, "确定", QMessageBox::AcceptRole}, {IDCANCEL, "取消", QMessageBox::RejectRole}}; break;
    case MB_ABORTRETRYIGNORE:
      buttons = {{IDABORT, "中止", QMessageBox::RejectRole}, {IDRETRY, "重试", QMessageBox::AcceptRole}, {IDIGNORE, "忽略", QMessageBox::AcceptRole}};
      break;
    case MB_YESNOCANCEL:
      buttons = {{IDYES, "是(&Y)", QMessageBox::YesRole}, {IDNO, "否(&N)", QMessageBox::NoRole}, {IDCANCEL, "取消", QMessageBox::RejectRole}};
      break;
    case MB_YESNO: buttons = {{IDYES, "是(&Y)", QMessageBox::YesRole}, {IDNO, "否(&N)", QMessageBox::NoRole}}; break;
    case MB_RETRYCANCEL: buttons = {{IDRETRY, "重试", QMessageBox::AcceptRole}, {IDCANCEL, "取消", QMessageBox::RejectRole}}; break;
    default: buttons = {{IDOK, "确定", QMessageBox::AcceptRole}}; break;
  }
  std::vector<std::pair<QAbstractButton*, int>> map;
  for (const B& b : buttons) map.emplace_back(box.addButton(QString::fromUtf8(b.text), b.role), b.id);
  int defIndex = (type & MB_DEFBUTTON2) && map.size() > 1 ? 1 : 0;
  box.setDefaultButton(static_cast<QPushButton*>(map[defIndex].first));
  box.exec();
  for (auto& [button, id] : map)
    if (box.clickedButton() == button) return id;
  // Closed with Escape or the window's close box.
  for (const B& b : buttons)
    if (b.id == IDCANCEL || b.id == IDNO) return b.id;
  return buttons.front().id;
}
}  // namespace

void setMessageBoxHandler(MessageBoxHandler handler) { handlerSlot() = std::move(handler); }
MessageBoxHandler messageBoxHandler() { return handlerSlot(); }

namespace {
QString& programTitleSlot() {
  static QString title;
  return title;
}
}  // namespace

void setProgramTitle(const QString& title) { programTitleSlot() = title; }

int messageBox(const QString& text, unsigned type, QWidget* parent) {
  const QString title = programTitleSlot().isEmpty() ? QApplication::applicationName() : programTitleSlot();
  return messageBox(text, title, type, parent);
}

namespace {
QuestionInTransactionHandler& questionInTransactionSlot() {
  static QuestionInTransactionHandler h;
  return h;
}
}  // namespace

void setQuestionInTransactionHandler(QuestionInTransactionHandler handler) {
  questionInTransactionSlot() = std::move(handler);
}

int messageBox(const QString& text, const QString& caption, unsigned type, QWidget* parent) {
  if (CADODataBase* locked = CADODataBase::HoldingWriteLock()) {
    if ((type & 0xF) == MB_OK) {
      // Asked again once the transaction ended: another connection may
      // still hold one then.
      locked->AfterTransaction([text, caption, type, shownOn = QPointer<QWidget>(parent)] {
        messageBox(text, caption, type, shownOn.data());
      });
      return IDOK;
    }
    if (questionInTransactionSlot())
      questionInTransactionSlot()(text, locked->GetPath());
    else
      qWarning("A question is asked while %s is locked for writing: %s", qPrintable(locked->GetPath()),
               qPrintable(text));
  }
  if (handlerSlot()) return handlerSlot()(text, caption, type);
  return runInteractive(text, caption, type, parent);
}

}  // namespace ui
