#include "peda/forms/grading/CGradingRecordPage.h"

#include <QFrame>
#include <QTimer>
#include <QVBoxLayout>

#include "peda/forms/grading/CGradingForm.h"

CGradingRecordPage::CGradingRecordPage(CGradingForm* form, const QString& caption, QWidget* parent)
    : QWidget(parent), m_pForm(form), m_pPlaceholder(new QFrame(this)), m_pLeave(new CGridPageLeave(form, this)) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pPlaceholder);
}

bool CGradingRecordPage::Build(const QString& table) {
  CTestGridCtrl* grid = m_pForm->CreateGrid(m_pPlaceholder);
  m_pLeave->Watch(grid);
  m_bBuilt = true;
  grid->m_strTable = table;
  return true;
}

void CGradingRecordPage::OnSetActive() {
  if (!m_bBuilt) return;
  m_pForm->SetCurrentGrid(&m_pForm->m_wndGrid);
  m_pForm->InitRows();
  m_pForm->ShowCalculateButton(true);
  // The grid takes the focus once the page is shown.
  QTimer::singleShot(0, this, [this] {
    if (m_pForm->GetCurrentGrid()) m_pForm->GetCurrentGrid()->setFocus();
  });
}

bool CGradingRecordPage::OnKillActive() {
  if (m_bBuilt && !m_pLeave->CanLeave()) return false;
  if (m_bBuilt) m_pForm->SetCurrentGrid(nullptr);
  m_pForm->ShowCalculateButton(false);
  return true;
}
