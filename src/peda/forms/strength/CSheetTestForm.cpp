#include "peda/forms/strength/CSheetTestForm.h"

#include <QBoxLayout>

#include "peda/formview/CCurvePage.h"
#include "peda/formview/CResizePropertySheet.h"

CSheetTestForm::~CSheetTestForm() { ReleaseSheet(); }

int CSheetTestForm::ActivePage() const { return m_pSheet ? m_pSheet->GetActiveIndex() : -1; }

bool CSheetTestForm::CreateSheet(QBoxLayout* layout, QWidget* placeholder, std::initializer_list<QWidget*> pages) {
  m_pSheet = new CResizePropertySheet(QStringLiteral("Z"), nullptr, 0);
  m_pSheet->setObjectName(QStringLiteral("sheet"));
  for (QWidget* page : pages) m_pSheet->AddPage(page, page->windowTitle());
  layout->replaceWidget(placeholder, m_pSheet);
  placeholder->hide();
  m_pSheet->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  layout->setStretch(0, 1);
  layout->setStretch(1, 0);
  if (m_pSheet->Create(this)) return true;
  delete m_pSheet;
  m_pSheet = nullptr;
  return false;
}

void CSheetTestForm::ReleaseSheet() {
  if (!m_pSheet) return;
  m_pSheet->ReleasePages();
  delete m_pSheet;
  m_pSheet = nullptr;
}

void CSheetTestForm::RedrawCurvePage(CCurvePage& page, int index) {
  const bool inFront = ActivePage() == index;
  if (inFront) page.Redraw();
  page.ResetDrawnSpecimen(inFront);
}
