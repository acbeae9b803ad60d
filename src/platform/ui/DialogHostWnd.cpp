/*
 * Keeps a list of page factories and builds a page from them only on request. ShowDialog removes
 * the old page before it runs the next factory, so the layout holds one page at most.
 */
#include "platform/ui/DialogHostWnd.h"

#include <QVBoxLayout>

CDialogHostWnd::CDialogHostWnd(QWidget* parent) : QWidget(parent), m_pLayout(new QVBoxLayout(this)) {
  m_pLayout->setContentsMargins(0, 0, 0, 0);
}

int CDialogHostWnd::AddDialog(Factory factory, int templateId) {
  m_pages.push_back({std::move(factory), templateId});
  return DialogCount() - 1;
}

int CDialogHostWnd::FindDialog(int templateId) const {
  for (int i = 0; i < DialogCount(); ++i)
    if (m_pages[static_cast<size_t>(i)].templateId == templateId) return i;
  return -1;
}

void CDialogHostWnd::CloseDialog() {
  if (m_pCurrent) {
    m_pLayout->removeWidget(m_pCurrent);
    delete m_pCurrent;
  }
  m_pCurrent = nullptr;
  m_nCurrent = -1;
}

void CDialogHostWnd::ShowDialog(int position) {
  // The m_pCurrent test covers a page deleted from outside: the QPointer is then null while
  // m_nCurrent still holds the position, so the page is made again.
  if (position == m_nCurrent && (position < 0 || m_pCurrent)) return;
  CloseDialog();
  if (position < 0 || position >= DialogCount()) return;
  const Page& page = m_pages[static_cast<size_t>(position)];
  QWidget* w = page.factory ? page.factory(this) : nullptr;
  if (!w) return;
  // A page made as a dialog becomes a plain child filling the host.
  w->setParent(this, Qt::Widget);
  m_pLayout->addWidget(w);
  w->show();
  m_pCurrent = w;
  m_nCurrent = position;
  emit dialogShown(position, w);
}
