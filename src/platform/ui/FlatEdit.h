#pragma once
// CFlatEdit: a line edit drawn flat, in the button-face colour, that shows a
// thin sunken frame while the mouse is over it. CNumberEdit: the same edit
// for numbers typed by hand: it takes only digits, '.', Backspace and Space
// (no sign, no letters, no copy or paste keys). Used by the compaction,
// triaxial and unconfined-compression forms.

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
  // Whether a typed character is taken.
  static bool AcceptsChar(QChar ch);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
