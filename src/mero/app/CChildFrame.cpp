/*
 * Ties a document to its window: the frame takes ownership, follows the title and lets the
 * document veto closing.
 */
#include "mero/app/CChildFrame.h"

#include <QCloseEvent>

#include "mero/app/CDocumentBase.h"

CChildFrame::CChildFrame(CDocumentBase* doc, QWidget* parent) : QMdiSubWindow(parent), m_pDoc(doc) {
  setAttribute(Qt::WA_DeleteOnClose);
  doc->SetFrame(this);
  doc->setParent(this);
  setWindowTitle(doc->GetTitle());
  connect(doc, &CDocumentBase::titleChanged, this, [this](const QString& t) { setWindowTitle(t); });
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (!m_pDoc->CanCloseFrame()) {
    event->ignore();
    return;
  }
  // Set before the base class handles the event, and only after the document has agreed.
  m_bClosing = true;
  QMdiSubWindow::closeEvent(event);
}
