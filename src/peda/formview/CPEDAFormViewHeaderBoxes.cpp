// The header boxes of a form, stored when they are left (HeaderBoxes.h).
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/HeaderBoxes.h"

void CPEDAFormView::StoreWhenLeft(const QList<QWidget*>& boxes, const std::function<bool()>& store) {
  if (!m_pHeaderBoxes) {
    m_pHeaderBoxes = new CHeaderBoxes(this);
    // Another specimen shown: what the boxes show now is the specimen's, not typing.
    if (m_pSpecimenSelector)
      connect(m_pSpecimenSelector, &CSpecimenSelector::specimenChanged, m_pHeaderBoxes, [this] {
        m_pHeaderBoxes->TakeShown();
      });
  }
  for (QWidget* box : boxes) m_pHeaderBoxes->Bind(box, store);
}

bool CPEDAFormView::StoreHeaderBoxBeingTyped() { return !m_pHeaderBoxes || m_pHeaderBoxes->StoreBoxBeingTyped(); }
