#pragma once
// CColorEdit: a line edit with its own text and background colours, for
// readings that must stand out (the balance reading, computed fields of the
// physical-property forms). Until a colour is set it looks like any edit.

#include <QColor>
#include <QLineEdit>

class CColorEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CColorEdit(QWidget* parent = nullptr);

  // The text colour; the background becomes the button-face colour for a
  // read-only edit and the base (window) colour for an editable one.
  void SetTextColor(int r, int g, int b);
  void SetBackColor(int r, int g, int b);

  QColor TextColor() const { return m_clrText; }
  QColor BackColor() const { return m_clrBack; }
  // Whether a colour call has given the edit colours of its own.
  bool HasOwnColors() const { return m_bOwnColors; }

 private:
  void applyColors();

  QColor m_clrText{0, 0, 0};
  QColor m_clrBack;
  bool m_bOwnColors = false;
};
