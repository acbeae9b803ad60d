#include "mero/grid/CGridCellEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "mero/grid/CGridCell.h"
#include "mero/grid/CGridCtrl.h"
#include "platform/text/Numbers.h"

namespace {

QString toEditorText(QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
QString toCellText(QString t) {
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// The navigation keys that end an edit opened by a key, with the key codes
// the grid continues the edit with.
int navigationCode(int key) {
  switch (key) {
    case Qt::Key_PageUp:
      return CGridCtrl::kEditByPageUp;
    case Qt::Key_PageDown:
      return CGridCtrl::kEditByPageDown;
    case Qt::Key_Left:
      return CGridCtrl::kEditByLeft;
    case Qt::Key_Up:
      return CGridCtrl::kEditByUp;
    case Qt::Key_Right:
      return CGridCtrl::kEditByRight;
    case Qt::Key_Down:
      return CGridCtrl::kEditByDown;
    default:
      return 0;
  }
}

}  // namespace

QString GridEnteredText(const QString& text) {
  const QString number = text.trimmed();
  if (number.size() == text.size() || !text::parseNumber(number, nullptr)) return text;
  return number;
}

CGridCellEdit::CGridCellEdit(QWidget* parent, const QRect& rect, quint32 nFormat, int nRow, int nCol,
                             const QString& text, int nStartKey, const QString& typed, const QFont& font, int nMaxRight)
    : QPlainTextEdit(parent),
      m_nRow(nRow),
      m_nCol(nCol),
      m_strInitText(toEditorText(text)),
      m_bArrowsEnd(nStartKey != CGridCtrl::kEditByMouse),
      m_nMaxRight(nMaxRight) {
  setObjectName(QStringLiteral("gridCellEdit"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(font);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(false);
  document()->setDocumentMargin(1);
  QTextOption option = document()->defaultTextOption();
  if (nFormat & GRID_FMT_RIGHT)
    option.setAlignment(Qt::AlignRight);
  else if (nFormat & GRID_FMT_CENTER)
    option.setAlignment(Qt::AlignHCenter);
  else
    option.setAlignment(Qt::AlignLeft);
  document()->setDefaultTextOption(option);
  setPlainText(m_strInitText);
  setGeometry(rect.adjusted(0, 0, 1, 1));

  QTextCursor cursor = textCursor();
  const bool caretAtEnd =
      typed.isEmpty() && (nStartKey == CGridCtrl::kEditByEnter || nStartKey == CGridCtrl::kEditByBackspace);
  if (caretAtEnd) {
    cursor.movePosition(QTextCursor::End);
  } else if (typed.isEmpty() && nStartKey == CGridCtrl::kEditByMouse) {
    // Typing after the click replaces the text, as it does on a cell
    // selected without an edit ("1.88" then 1.89 gives 1.89, not 1.881.89).
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  } else {
    cursor.select(QTextCursor::Document);
  }
  setTextCursor(cursor);
  if (nStartKey == CGridCtrl::kEditByBackspace && typed.isEmpty()) textCursor().deletePreviousChar();
  if (!typed.isEmpty() && typed != QStringLiteral(" ")) insertPlainText(typed);  // replaces the selected text
  connect(this, &QPlainTextEdit::textChanged, this, &CGridCellEdit::grow);
  grow();
  show();
  setFocus(Qt::OtherFocusReason);
}

void CGridCellEdit::grow() {
  // The editor takes the room of all its lines, so that a line break typed
  // (Enter) never scrolls what was typed out of sight; it grows right and
  // down as far as the grid's window reaches and never shrinks below the cell.
  const QFontMetrics metrics = fontMetrics();
  int widest = 0;
  double tall = 0.0;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    widest = std::max(widest, metrics.horizontalAdvance(b.text()));
    tall += document()->documentLayout()->blockBoundingRect(b).height();
  }
  const int frame = 2 * (frameWidth() + 1);
  const int margin = 2 * static_cast<int>(std::ceil(document()->documentMargin()));
  const int neededWidth = widest + 5 + frame;
  const int neededHeight = static_cast<int>(std::ceil(tall)) + margin + frame;
  int w = width(), h = height();
  if (neededWidth > w) w = std::min(neededWidth, std::max(width(), m_nMaxRight - x() + 1));
  const int maxBottom = parentWidget() ? parentWidget()->height() : y() + neededHeight;
  if (neededHeight > h) h = std::min(neededHeight, std::max(height(), maxBottom - y()));
  if (w != width() || h != height()) resize(w, h);
}

void CGridCellEdit::EndEdit(int nLastKey) {
  if (m_bEnded) return;
  m_bEnded = true;
  m_nLastKey = nLastKey;
  const QString text = toCellText(toPlainText());
  emit editEnded(m_nRow, m_nCol, text, nLastKey);
  hide();
  deleteLater();
}

bool CGridCellEdit::event(QEvent* e) {
  // The standard editing shortcuts belong to the edit, not to the menus.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Cut) || k->matches(QKeySequence::Paste) ||
        k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Undo) || k->key() == Qt::Key_Escape ||
        k->key() == Qt::Key_Delete) {
      e->accept();
      return true;
    }
  }
  // Tab reaches keyPressEvent instead of moving the focus.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QPlainTextEdit::event(e);
}

void CGridCellEdit::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Escape) {
    setPlainText(m_strInitText);
    EndEdit(Qt::Key_Escape);
    return;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    EndEdit(key == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier) ? Qt::Key_Backtab : Qt::Key_Tab);
    return;
  }
  if (const int code = navigationCode(key); code != 0 && (m_bArrowsEnd || (e->modifiers() & Qt::ControlModifier))) {
    EndEdit(code);
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

void CGridCellEdit::focusOutEvent(QFocusEvent* e) {
  QPlainTextEdit::focusOutEvent(e);
  // A context menu of the edit itself does not end it.
  if (e->reason() != Qt::PopupFocusReason) EndEdit(0);
}
