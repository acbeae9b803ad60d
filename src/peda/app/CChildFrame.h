#pragma once
// The MDI child frame of one form. Forms are always shown maximised; the
// frame asks about a pending row on close ("数据记录已被修改,是否提交?"),
// writes it without asking when the user switches to another form, and
// cannot be made smaller than the form's minimum size. The frame's window
// title is the form's title, by which open forms are found.

#include <QMdiSubWindow>

class IFormView;

class CChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit CChildFrame(QWidget* form, const QString& title, QWidget* parent = nullptr);

  QWidget* formWidget() const { return widget(); }
  IFormView* form() const;
  QString title() const { return windowTitle(); }
  // The close question; true when the frame may close.
  bool CanCloseFrame();
  // Closes without the question (a project closing, an entry-mode switch).
  void CloseWithoutQuestion();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool m_bForceClose = false;
};
