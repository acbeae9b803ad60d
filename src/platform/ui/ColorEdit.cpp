/*
 * Keeps a line edit's text and background colours and puts them into its palette for each colour
 * group, so they hold when the edit loses the focus or is disabled.
 */
#include "platform/ui/ColorEdit.h"

#include <QPalette>

CColorEdit::CColorEdit(QWidget* parent) : QLineEdit(parent), m_clrBack(palette().color(QPalette::Base)) {}

void CColorEdit::SetTextColor(int r, int g, int b) {
  // Only the low byte of each part counts: 256 becomes 0.
  m_clrText = QColor(r & 0xff, g & 0xff, b & 0xff);
  m_clrBack = isReadOnly() ? palette().color(QPalette::Button) : palette().color(QPalette::Base);
  applyColors();
}

void CColorEdit::SetBackColor(int r, int g, int b) {
  m_clrBack = QColor(r & 0xff, g & 0xff, b & 0xff);
  applyColors();
}

void CColorEdit::applyColors() {
  m_bOwnColors = true;
  QPalette p = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Text, m_clrText);
    p.setColor(group, QPalette::Base, m_clrBack);
  }
  setPalette(p);
  update();
}
