#include "peda/formview/CResizePropertySheet.h"

#include <QEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"

void CSheetPage::ShowGrid(CPEDAFormView* form, CTestGridCtrl* grid) {
  if (!form || !grid) return;
  form->SetCurrentGrid(grid);
  QTimer::singleShot(0, grid, [grid] {
    if (grid->isVisible()) grid->setFocus();
  });
}

CResizePropertySheet::CResizePropertySheet(const QString& caption, QWidget* parent, int firstPage)
    : QTabWidget(parent), m_nFirstPage(firstPage) {
  setWindowTitle(caption);
  // Inside a form the sheet shows no frame of its own around the pages.
  setDocumentMode(true);
  setFocusPolicy(Qt::TabFocus);
  // A click on a tab asks the shown page before anything changes; every
  // other way of changing the page (keys, wheel) is checked afterwards and
  // turned back when the page refuses.
  tabBar()->installEventFilter(this);
  connect(this, &QTabWidget::currentChanged, this, &CResizePropertySheet::onCurrentChanged);
}

void CResizePropertySheet::AddPage(QWidget* page, const QString& title) {
  if (!page) return;
  addTab(page, title.isEmpty() ? page->windowTitle() : title);
}

bool CResizePropertySheet::Create(QWidget* parent) {
  if (!parent || count() == 0) return false;
  setParent(parent);
  const int first = m_nFirstPage >= 0 && m_nFirstPage < count() ? m_nFirstPage : 0;
  m_bSwitching = true;
  setCurrentIndex(first);
  m_bSwitching = false;
  show();
  activate(first);
  return true;
}

bool CResizePropertySheet::mayLeave(int index) {
  if (m_nShown < 0 || index == m_nShown) return true;
  auto* page = dynamic_cast<CSheetPage*>(widget(m_nShown));
  return !page || page->OnKillActive();
}

bool CResizePropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= count()) return false;
  if (m_nShown < 0) {
    // Not created yet: the page to start on.
    m_nFirstPage = index;
    setCurrentIndex(index);
    return true;
  }
  if (index == m_nShown) return true;
  if (!mayLeave(index)) return false;
  m_bSwitching = true;
  setCurrentIndex(index);
  m_bSwitching = false;
  activate(index);
  return true;
}

void CResizePropertySheet::activate(int index) {
  m_nShown = index;
  if (auto* page = dynamic_cast<CSheetPage*>(widget(index))) page->OnSetActive();
}

void CResizePropertySheet::onCurrentChanged(int index) {
  if (m_nShown < 0 || index < 0) return;  // not created yet, or the last page went
  if (m_bSwitching || index == m_nShown) return;
  if (m_nShown < count() && !mayLeave(index)) {
    // The page refused: show it again, quietly.
    m_bSwitching = true;
    setCurrentIndex(m_nShown);
    m_bSwitching = false;
    return;
  }
  activate(index);
}

bool CResizePropertySheet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tabBar() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      const int index = tabBar()->tabAt(mouse->position().toPoint());
      if (index >= 0 && index != currentIndex()) {
        SetActivePage(index);
        return true;  // the sheet changed the page itself (or the page refused)
      }
    }
  }
  return QTabWidget::eventFilter(watched, event);
}

void CResizePropertySheet::ReleasePages() {
  const QSignalBlocker quiet(this);
  while (count() > 0) {
    QWidget* page = widget(0);
    removeTab(0);
    page->setParent(nullptr);
  }
}
