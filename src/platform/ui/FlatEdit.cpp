#include "platform/ui/FlatEdit.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

CFlatEdit::CFlatEdit(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  setTextMargins(2, 1, 2, 1);
  setAttribute(Qt::WA_Hover);
}

void CFlatEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  DrawBorder(painter, m_bHot && isEnabled());
}

void CFlatEdit::DrawBorder(QPainter& painter, bool hot) {
  const QPalette& pal = palette();
  const QColor face = pal.color(QPalette::Button);
  const QColor highlight = pal.color(QPalette::Light);
  const QColor shadow = pal.color(QPalette::Mid);
  const QRect r = rect().adjusted(0, 0, -1, -1);
  painter.setBrush(Qt::NoBrush);
  if (!isEnabled()) {
    painter.setPen(highlight);
    painter.drawRect(r);
    return;
  }
  if (!hot) {
    painter.setPen(face);
    painter.drawRect(r);
    return;
  }
  // Sunken: shadow at the top and left, highlight at the bottom and right.
  painter.setPen(shadow);
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  painter.setPen(highlight);
  painter.drawLine(r.bottomLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomRight());
}

void CFlatEdit::enterEvent(QEnterEvent* event) {
  m_bHot = true;
  update();
  QLineEdit::enterEvent(event);
}

void CFlatEdit::leaveEvent(QEvent* event) {
  m_bHot = false;
  update();
  QLineEdit::leaveEvent(event);
}

CNumberEdit::CNumberEdit(QWidget* parent) : CFlatEdit(parent) {
  // What the program puts into the field is the value a refused edit goes
  // back to, whether or not the field ever had the focus (without a window
  // manager the window may never become active, and no focus-in comes).
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!m_bChecking && !isModified()) m_strAccepted = text;
  });
}

bool CNumberEdit::IsNumberText(const QString& text) {
  if (text.trimmed().isEmpty()) return true;
  double v = 0;
  return text::parseNumber(text, &v) && text::isFiniteNumber(v);
}

QString CNumberEdit::FieldName() const {
  QWidget* holder = parentWidget();
  if (!holder) return QString();
  for (QLabel* label : holder->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->buddy() == this) return label->text().remove(QLatin1Char('&')).trimmed();
  // The label left of the field in its grid row.
  if (auto* grid = qobject_cast<QGridLayout*>(holder->layout())) {
    const int index = grid->indexOf(this);
    if (index >= 0) {
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
      for (int c = column - 1; c >= 0; --c) {
        QLayoutItem* item = grid->itemAtPosition(row, c);
        if (auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr) return label->text().trimmed();
      }
    }
  }
  // The label of its row in a form layout.
  if (auto* form = qobject_cast<QFormLayout*>(holder->layout()))
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(const_cast<CNumberEdit*>(this))))
      return label->text().remove(QLatin1Char('&')).trimmed();
  // The label right above (or left of) it in a column (or row) of fields.
  if (auto* box = qobject_cast<QBoxLayout*>(holder->layout())) {
    const int index = box->indexOf(this);
    QLayoutItem* before = index > 0 ? box->itemAt(index - 1) : nullptr;
    if (auto* label = before ? qobject_cast<QLabel*>(before->widget()) : nullptr)
      return label->text().remove(QLatin1Char('&')).trimmed();
  }
  return QString();
}

bool CNumberEdit::CheckText() {
  if (m_bChecking || IsNumberText(text())) {
    if (!m_bChecking) m_strAccepted = text();
    return true;
  }
  m_bChecking = true;
  const QString typed = text();
  const QString name = FieldName();
  setText(m_strAccepted);
  selectAll();
  ui::messageBox(QStringLiteral("%1“%2”不是数值,请输入数字(小数点用“.”),该项保持原值%3!")
                     .arg(name.isEmpty() ? QString() : name + QStringLiteral(":"), typed,
                          m_strAccepted.trimmed().isEmpty() ? QStringLiteral("(空)") : m_strAccepted),
                 MB_OK | MB_ICONWARNING, this);
  m_bChecking = false;
  return false;
}

void CNumberEdit::focusInEvent(QFocusEvent* event) {
  if (!m_bChecking && IsNumberText(text())) m_strAccepted = text();
  CFlatEdit::focusInEvent(event);
}

void CNumberEdit::focusOutEvent(QFocusEvent* event) {
  // The window losing the focus (to a message box, a menu, another program)
  // is no leaving of the field: the text is checked when the user leaves it.
  const bool leaving = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
  const bool refused = leaving && !CheckText();
  CFlatEdit::focusOutEvent(event);
  // The keys typed after the box belong to the refused field: it takes the
  // focus back from the field the click was going to, its text selected, so
  // that the correction replaces it and nothing lands in the next field. In
  // a window not yet active again after the box this makes it the field the
  // window gives the focus to when it is.
  if (refused && isVisible() && isEnabled()) {
    setFocus(Qt::OtherFocusReason);
    selectAll();
  }
}

bool CNumberEdit::focusNextPrevChild(bool next) {
  // Tab and Shift+Tab: a refused text keeps the focus where it is, before
  // any other field has been given it.
  if (!CheckText()) return true;
  return CFlatEdit::focusNextPrevChild(next);
}

void CNumberEdit::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !CheckText()) {
    event->accept();
    return;
  }
  CFlatEdit::keyPressEvent(event);
}
