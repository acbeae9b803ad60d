#pragma once
// The in-place editor of the table grid: a multi-line edit laid over one
// cell. Enter breaks the line; Escape puts the opening text back and ends;
// Tab ends; the arrows and PgUp/PgDn end an edit that a key opened (one the
// mouse opened only with Ctrl, else they move the caret); losing the focus
// ends. Ending emits editEnded once, with the key that ended it (0 for the
// focus), and the editor deletes itself. Line breaks are CR LF in cell
// texts and in the text handed back. An edit the mouse opened starts with
// the cell's text selected and the caret at its end: typing replaces the
// text, a further click places the caret. The editor grows with its text,
// wider for its widest line and taller for every line, so that all it
// holds stays in sight.

#include <QPlainTextEdit>
#include <QPointer>

// The text a cell takes from an ended edit: a number with only blanks or
// line breaks around it (Enter typed after it) is the number alone; any
// other text as it was typed.
QString GridEnteredText(const QString& text);

class CGridCellEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  // nStartKey as CGridCtrl::EditStartKey; typed the character that opened
  // the edit, if one did. nMaxRight bounds the growth of the editor (the
  // right edge of the grid's client area).
  CGridCellEdit(QWidget* parent, const QRect& rect, quint32 nFormat, int nRow, int nCol, const QString& text,
                int nStartKey, const QString& typed, const QFont& font, int nMaxRight);

  int Row() const { return m_nRow; }
  int Col() const { return m_nCol; }
  int LastKey() const { return m_nLastKey; }
  // Ends the edit as losing the focus would.
  void EndEdit(int nLastKey = 0);

 signals:
  void editEnded(int row, int col, const QString& text, int lastKey);

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void grow();

  int m_nRow;
  int m_nCol;
  QString m_strInitText;
  bool m_bArrowsEnd;  // opened by a key: arrows end the edit
  int m_nLastKey = 0;
  int m_nMaxRight;
  bool m_bEnded = false;
};
