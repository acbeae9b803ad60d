/*
 * Wires a line-fitting panel's controls: the button runs FitLine, and an event filter reacts when
 * the excluded-points field or a point list loses focus. The excluded numbers are then checked
 * against the form's point numbers.
 */
#include "peda/forms/consolidation/CTimeFitPanel.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "peda/forms/consolidation/CDlgGJXS.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "peda/formview/FormButtonImages.h"
#include "platform/ui/MessageBox.h"

void CTimeFitPanel::SetUpControls(QPushButton* fit, QLineEdit* excluded, std::initializer_list<QWidget*> pointLists) {
  fit->setToolTip(QStringLiteral("拟合直线"));
  // The panel joins the form after the form took its pictures.
  formbuttons::ApplyFormButtonImages(this);
  connect(fit, &QPushButton::clicked, this, [this] { FitLine(); });
  m_pExcluded = excluded;
  for (QWidget* list : pointLists) list->installEventFilter(this);
  excluded->installEventFilter(this);
  hide();
}

bool CTimeFitPanel::OnInitDialog() {
  // Repeat calls stop here, so the combos are not filled again.
  if (m_bCreated) return true;
  m_bCreated = true;
  FillPointCombos();
  ShowMembers();
  return true;
}

bool CTimeFitPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == m_pExcluded)
      OnKillfocusExcluded();
    else
      OnPointListLeft(watched);
  }
  // Passed on, so the control still handles its own focus loss.
  return QWidget::eventFilter(watched, event);
}

bool CTimeFitPanel::OnKillfocusExcluded() {
  if (m_bChecking || !m_pForm || !m_pExcluded) return true;
  // Stored before the check, so refused text stays in the member too.
  m_strExcluded = m_pExcluded->text();
  const QStringList unknown = timecurve::unknownNumbers(m_strExcluded, m_pForm->PointNumbers());
  if (unknown.isEmpty()) return true;
  // The message box and setFocus can move the focus and re-enter this method; the flag prevents a
  // second box.
  m_bChecking = true;
  AfxMessageBox(timecurve::unknownNumbersMessage(unknown));
  m_pExcluded->setFocus();
  m_bChecking = false;
  return false;
}
