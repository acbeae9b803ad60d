#include "peda/app/CChildFrame.h"

#include <QCloseEvent>

#include "peda/app/CPEDAApp.h"
#include "peda/core/FormInterface.h"
#include "peda/core/SharedRoutines.h"
#include "platform/ui/MessageBox.h"

namespace {
// A pending row the database refused on close: %1 the window, %2 the row.
const QString kDropUnstorable = QStringLiteral("%1:%2无法保存!\n放弃这行数据并关闭窗口吗?(否:留在窗口中)");
const QString kUnstorableDropped = QStringLiteral("%1:%2无法保存,已放弃!");
const QString kPendingRowText = QStringLiteral("尚未保存的一行数据");
}  // namespace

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
    case IDYES: break;
    case IDNO: f->CancelPendingEdit(); return true;
    default: return false;
  }
  const QString what = f->DescribePendingEdit();
  if (f->CommitPendingEdit()) return true;
  // A row that can no longer be stored (its specimen renamed or deleted
  // elsewhere, its project gone) must not hold the window open for ever:
  // the form has said why it was refused; the user may drop it and close.
  if (hasApp) theApp().m_bInCloseQuestion = true;
  const int drop =
      AfxMessageBox(kDropUnstorable.arg(title(), what.isEmpty() ? kPendingRowText : what), MB_YESNO | MB_ICONQUESTION);
  if (hasApp) theApp().m_bInCloseQuestion = false;
  if (drop != IDYES) return false;
  f->CancelPendingEdit();
  OutputMessage(kUnstorableDropped.arg(title(), what.isEmpty() ? kPendingRowText : what));
  return true;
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
