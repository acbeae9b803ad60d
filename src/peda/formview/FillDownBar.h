#pragma once
// The question whether a value just typed goes into the empty cells below
// it in its column, asked as a bar under the grid rather than in a box. A
// technician typing a sheet clicks into the next row and types at once: a
// box raised by the click or the key would take that reading. The bar takes
// neither focus nor keys; its 是 and 否 answer only a click, whenever the
// technician comes to it. A later question replaces an earlier one. Where no
// typing follows (a command button), a form may ask the question still
// standing in a box instead (Take).

#include <QFrame>
#include <QVariant>
#include <functional>

class QLabel;
class QPushButton;

class CFillDownBar : public QFrame {
  Q_OBJECT
 public:
  explicit CFillDownBar(QWidget* parent = nullptr);
  // Puts a bar under `grid`: the grid's place in its parent's layout goes to
  // a column of the grid (taking the height) and the bar, hidden until asked.
  static CFillDownBar* Under(QWidget* grid);

  // Shows `question`; 是 runs `yes`, 否 does nothing. Replaces a question standing.
  void Offer(const QString& question, std::function<void()> yes, const QVariant& about = {});
  // Takes the question away unanswered.
  void Withdraw();
  bool IsOffered() const { return static_cast<bool>(m_yes); }
  QString Question() const;
  // What the standing question is about (the form's own mark: a row, a column).
  QVariant About() const { return m_about; }
  // Takes the question away and gives its 是, for the form to ask it itself.
  std::function<void()> Take();

  QPushButton* YesButton() const { return m_pYes; }
  QPushButton* NoButton() const { return m_pNo; }

 private:
  void answer(bool yes);
  QLabel* m_pText = nullptr;
  QPushButton* m_pYes = nullptr;
  QPushButton* m_pNo = nullptr;
  std::function<void()> m_yes;
  QVariant m_about;
};
