#include "peda/forms/grading/CGradingRecordPage.h"

#include <QVBoxLayout>

#include "peda/forms/grading/CGradingForm.h"

CGradingRecordPage::CGradingRecordPage(CGradingForm* form, const QString& caption, QWidget* parent)
    : CRecordPage(caption, parent), m_pForm(form) {
  SetOwnerView(form);
  // The grid fills the page to its edges.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void CGradingRecordPage::Build() { AdoptGrid(m_pForm->CreateGrid()); }

void CGradingRecordPage::OnSetActive() {
  if (!Grid()) return;
  CRecordPage::OnSetActive();
  m_pForm->InitRows();
  m_pForm->ShowCalculateButton(true);
}

bool CGradingRecordPage::OnKillActive() {
  if (!CRecordPage::OnKillActive()) return false;
  // The curve page has no grid: the form's commands must not act on the rows.
  if (Grid()) m_pForm->SetCurrentGrid(nullptr);
  m_pForm->ShowCalculateButton(false);
  return true;
}
