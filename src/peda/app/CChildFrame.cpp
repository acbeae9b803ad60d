#include "peda/app/CChildFrame.h"

#include <QCloseEvent>

#include "peda/app/CPEDAApp.h"
#include "peda/core/FormInterface.h"
#include "platform/ui/MessageBox.h"

CChildFrame::CChildFrame(QWidget* form, const QString& title, QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(form);
  setWindowTitle(title);
  setObjectName(QStringLiteral("CChildFrame"));
  // No system menu on the caption.
  setSystemMenu(nullptr);
  if (IFormView* f = this->form()) setMinimumSize(f->MinimumFormSize());
}

IFormView* CChildFrame::form() const { return dynamic_cast<IFormView*>(widget()); }

bool CChildFrame::CanCloseFrame() {
  IFormView* f = form();
  if (!f || !f->HasPendingEdit()) return true;
  const bool hasApp = hasTheApp();
  if (hasApp) theApp().m_bInCloseQuestion = true;
  const int answer = AfxMessageBox(QStringLiteral("数据记录已被修改,是否提交?"), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (hasApp) theApp().m_bInCloseQuestion = false;
  switch (answer) {
    case IDYES: return f->CommitPendingEdit();
    case IDNO: f->CancelPendingEdit(); return true;
    default: return false;
  }
}

void CChildFrame::CloseWithoutQuestion() {
  m_bForceClose = true;
  close();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (!m_bForceClose && !CanCloseFrame()) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}
