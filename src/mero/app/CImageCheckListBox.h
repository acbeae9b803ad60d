#pragma once
// A list of options with a check-box picture before each item: a click on
// the picture of the current item or the space bar ticks or unticks it. The
// owner keeps one check byte per item (1 = ticked, anything else = not).
// Nothing in the program shows one yet; it is ready for option lists.

#include <QByteArray>
#include <QListWidget>

class CImageCheckListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CImageCheckListBox(QWidget* parent = nullptr);

  // The owner's check bytes, one per item, in item order.
  QByteArray& checks() { return m_checks; }
  bool isChecked(int row) const { return row >= 0 && row < m_checks.size() && m_checks.at(row) == 1; }
  // Toggles a row: 1 becomes 0, anything else 1.
  void toggle(int row);

  static constexpr int kBoxSize = 16;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QByteArray m_checks;
};
