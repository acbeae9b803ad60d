#include "peda/formview/HeaderBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>

CHeaderBoxes::CHeaderBoxes(QObject* parent) : QObject(parent) {}

QString CHeaderBoxes::ShownValue(const QWidget* box) {
  if (const auto* e = qobject_cast<const QLineEdit*>(box)) return e->text();
  if (const auto* c = qobject_cast<const QComboBox*>(box))
    return c->currentText() + QLatin1Char('\x1f') + QString::number(c->currentIndex());
  if (const auto* s = qobject_cast<const QAbstractSpinBox*>(box)) return s->text();
  if (const auto* b = qobject_cast<const QAbstractButton*>(box)) return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  return {};
}

void CHeaderBoxes::Bind(QWidget* box, const std::function<bool()>& store) {
  if (!box || !store) return;
  Box& b = m_boxes[box];
  b.widget = box;
  b.store = store;
  b.atFocus = ShownValue(box);
  // The focus reaches the box itself or the line edit inside it (an
  // editable list, a date): both tell when the box was entered.
  box->installEventFilter(this);
  for (QLineEdit* inner : box->findChildren<QLineEdit*>()) inner->installEventFilter(this);
  connect(box, &QObject::destroyed, this, [this, box] { m_boxes.remove(box); });
  if (auto* e = qobject_cast<QLineEdit*>(box)) {
    // Return, or the focus leaving; connected after the form's own handlers,
    // so what the form works out of the value as it is left comes first.
    connect(e, &QLineEdit::editingFinished, this, [this, box] { left(box, false); });
  } else if (auto* c = qobject_cast<QComboBox*>(box)) {
    connect(c, &QComboBox::activated, this, [this, box] { left(box, true); });
    if (QLineEdit* inner = c->lineEdit())
      connect(inner, &QLineEdit::returnPressed, this, [this, box] { left(box, false); });
  } else if (auto* s = qobject_cast<QAbstractSpinBox*>(box)) {
    connect(s, &QAbstractSpinBox::editingFinished, this, [this, box] { left(box, false); });
  } else if (auto* a = qobject_cast<QAbstractButton*>(box)) {
    connect(a, &QAbstractButton::clicked, this, [this, box] { left(box, true); });
  }
}

QWidget* CHeaderBoxes::boxOf(QObject* watched) const {
  for (QObject* o = watched; o; o = o->parent()) {
    if (!o->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(o);
    if (m_boxes.contains(w)) return w;
    if (w->isWindow()) return nullptr;
  }
  return nullptr;
}

bool CHeaderBoxes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
  QWidget* box = boxOf(watched);
  if (!box) return false;
  Box& b = m_boxes[box];
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  if (event->type() == QEvent::FocusIn) {
    // Back from the box's own list or calendar, the visit goes on; a save
    // that puts the focus back (a value it refused) starts none either.
    if (b.inside || reason == Qt::PopupFocusReason || m_bStoring) return false;
    b.inside = b.visited = true;
    b.atFocus = ShownValue(box);
    return false;
  }
  if (reason == Qt::PopupFocusReason) return false;
  // The focus moving from the box to the line edit inside it is no leaving.
  QWidget* now = QApplication::focusWidget();
  if (now && boxOf(now) == box) return false;
  b.inside = false;
  // A line edit and a date tell their leaving themselves (editingFinished),
  // after the form's own handlers of it; a list is left here.
  if (qobject_cast<QComboBox*>(box)) left(box, false);
  return false;
}

bool CHeaderBoxes::left(QWidget* box, bool choice) {
  if (m_bStoring) return true;
  auto it = m_boxes.find(box);
  if (it == m_boxes.end() || !it->widget) return true;
  // A choice from a list is the technician's own even when the list never
  // had the focus; anything else is stored when the box had the focus and
  // now differs from what it showed when it was entered.
  const bool visited = it->visited;
  if (!it->inside) it->visited = false;
  if (!choice && (!visited || ShownValue(box) == it->atFocus)) return true;
  m_bStoring = true;
  const std::function<bool()> store = it->store;
  const bool ok = store();
  m_bStoring = false;
  it = m_boxes.find(box);
  if (it == m_boxes.end() || !it->widget) return ok;
  // Stored: the box shows the value as stored now. Refused: it shows the
  // stored value again, or the value still to be corrected, which is stored
  // when it is left again.
  if (ok) it->atFocus = ShownValue(box);
  return ok;
}

bool CHeaderBoxes::StoreBoxBeingTyped() {
  for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it)
    if (it->inside && it->widget) return left(it->widget, false);
  return true;
}

void CHeaderBoxes::TakeShown() {
  for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it)
    if (it->widget) it->atFocus = ShownValue(it->widget);
}
