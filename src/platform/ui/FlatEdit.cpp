#include "platform/ui/FlatEdit.h"

#include <QKeyEvent>
#include <QPainter>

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
  // Pasting by the context menu would bring in what the keys keep out.
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
}

bool CNumberEdit::AcceptsChar(QChar ch) {
  const char16_t c = ch.unicode();
  return (c >= u'0' && c <= u'9') || c == u'.' || c == 8 || c == u' ';
}

void CNumberEdit::keyPressEvent(QKeyEvent* event) {
  // The clipboard and undo keys would bring in, or take back to, text the
  // typed-character rule keeps out.
  for (QKeySequence::StandardKey k : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Undo,
                                      QKeySequence::Redo, QKeySequence::SelectAll}) {
    if (event->matches(k)) {
      event->accept();
      return;
    }
  }
  const int key = event->key();
  // Keys that move or end the edit (no character of their own) pass.
  const bool navigation = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End ||
                          key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter ||
                          key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
                          key == Qt::Key_Up || key == Qt::Key_Down;
  if (navigation && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    CFlatEdit::keyPressEvent(event);
    return;
  }
  if (key == Qt::Key_Backspace) {
    CFlatEdit::keyPressEvent(event);
    return;
  }
  // Ctrl or Alt with a key makes a control character (copy, paste, cut, …): dropped.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    event->accept();
    return;
  }
  const QString text = event->text();
  if (text.isEmpty()) {
    CFlatEdit::keyPressEvent(event);  // shift alone and the like
    return;
  }
  for (QChar ch : text) {
    if (!AcceptsChar(ch)) {
      event->accept();
      return;
    }
  }
  CFlatEdit::keyPressEvent(event);
}
