#include "peda/formview/CResizePropertySheet.h"

#include <QTabBar>

CResizePropertySheet::CResizePropertySheet(const QString& caption, QWidget* parent, int firstPage)
    : QTabWidget(parent), m_nFirstPage(firstPage) {
  setWindowTitle(caption);
  // Inside a form the sheet shows no frame of its own around the pages.
  setDocumentMode(true);
  setFocusPolicy(Qt::TabFocus);
}

void CResizePropertySheet::AddPage(QWidget* page, const QString& title) {
  if (!page) return;
  addTab(page, title.isEmpty() ? page->windowTitle() : title);
}

bool CResizePropertySheet::Create(QWidget* parent) {
  if (!parent || count() == 0) return false;
  setParent(parent);
  SetActivePage(m_nFirstPage >= 0 && m_nFirstPage < count() ? m_nFirstPage : 0);
  show();
  return true;
}

bool CResizePropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= count()) return false;
  setCurrentIndex(index);
  return true;
}
