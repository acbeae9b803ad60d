#pragma once
// CFlatEdit: a line edit drawn flat, in the button-face colour, that shows a
// thin sunken frame while the mouse is over it. CNumberEdit: the same edit
// for a number typed by hand. It edits like any line edit (selection,
// Ctrl+A, Home/End, the clipboard keys) and checks the text when the edit is
// left or Enter is pressed: a text that is not a number ("8,5", "8.0.0") is
// refused with a message naming the field (the label beside it) and the
// field goes back to the value it had, keeping the focus with its text
// selected. Tab and Enter are checked before the focus moves, so the field
// the box hands the focus back to is the refused one, whenever the window
// system makes the window active again. Nothing typed is dropped silently,
// so "8,5" never turns into 85, and nothing typed after the box lands in the
// next field. Used by the header fields of the compaction, triaxial,
// unconfined-compression and consolidation forms.

#include <QLineEdit>

class CFlatEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CFlatEdit(QWidget* parent = nullptr);
  // Whether the mouse is over the edit (the sunken look).
  bool IsHot() const { return m_bHot; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Draws the border: flat in the face colour, or sunken when hot.
  virtual void DrawBorder(QPainter& painter, bool hot);

 private:
  bool m_bHot = false;
};

class CNumberEdit : public CFlatEdit {
  Q_OBJECT
 public:
  explicit CNumberEdit(QWidget* parent = nullptr);
  // Whether a text is taken: blank, or a number with "." as the decimal point.
  static bool IsNumberText(const QString& text);
  // The name the refusal message gives the field: the text of the label
  // beside it (its buddy, the label left of it in its grid layout, its row's
  // label in a form layout, or the label just before it in a box layout).
  QString FieldName() const;
  // Checks the text now (as leaving the edit does); false after the refusal.
  bool CheckText();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QString m_strAccepted;  // the text the field held before the user's edit: set by the program or last taken
  bool m_bChecking = false;
};
