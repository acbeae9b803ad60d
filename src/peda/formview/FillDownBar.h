#pragma once
// The question whether a value just typed goes into the empty cells below
// it in its column, asked as a bar under the grid rather than in a box. A
// technician typing a sheet clicks into the next row and types at once: a
// box raised by the click or the key would take that reading. The bar takes
// neither focus nor keys; its 是 and 否 answer only a click, whenever the
// technician comes to it. A later question replaces an earlier one. Where no
// typing follows (a command button), a form may ask the question still
// standing in a box instead (Take).
//
// A question is about cells of rows, not about places in the grid: the row
// the value was typed in and the rows whose cells were empty below it when
// it was asked, each known by its identity in its table and by its
// specimen. A sort or a re-read of the grid does not move the answer onto
// other rows: 是 fills the rows asked about wherever they stand now. A row
// another program made since under the identity of one that went is not
// one of them, nor is a row of a specimen made again under the numbers of
// one another program deleted. When the row the value came from, or every row asked about,
// is gone (its specimen deleted here or elsewhere), the bar goes away.

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>

#include "common/SpecimenFlags.h"

class CDataGrid;
class QLabel;
class QPushButton;
struct ProjectChange;

class CFillDownBar : public QFrame {
  Q_OBJECT
 public:
  // Fills the cells asked about, given the rows of the grid that hold them now.
  using Fill = std::function<void(const QList<int>& rows)>;

  explicit CFillDownBar(QWidget* parent = nullptr);
  // Puts a bar under `grid`: the grid's place in its parent's layout goes to
  // a column of the grid (taking the height) and the bar, hidden until asked.
  static CFillDownBar* Under(QWidget* grid);

  // Shows `question` about the cells of `rows` of `grid`, the value typed in
  // row `from`; 是 runs `fill`, 否 does nothing. `about` is the form's own
  // mark (a column). Replaces a question standing.
  void Offer(const QString& question, CDataGrid* grid, int from, const QList<int>& rows, Fill fill,
             const QVariant& about = {});
  // Takes the question away unanswered.
  void Withdraw();
  bool IsOffered() const { return static_cast<bool>(m_fill); }
  QString Question() const;
  QVariant About() const { return m_about; }
  // Whether the standing question was asked from `row` of its grid as it stands now.
  bool IsFrom(int row) const;
  // The rows of the grid that hold the cells asked about now, in the
  // grid's order; empty without a question or when none of them is left.
  QList<int> Rows() const;
  // A specimen renamed keeps the question on its rows under the new key;
  // rows of a deleted or unticked one are gone (the grid's re-read tells).
  void FollowChange(const ProjectChange& change);
  // Takes the question away and gives its 是, for the form to ask it itself:
  // it writes a pending edit first and fills the rows asked about that are
  // still there when it runs.
  std::function<void()> Take();

  QPushButton* YesButton() const { return m_pYes; }
  QPushButton* NoButton() const { return m_pNo; }

 private:
  struct Row {
    qint64 rowid = 0;
    specimen::Key key;
    qint64 specimen = 0;  // the identity of its specimen's row (0: not known)
  };
  static Row identify(const CDataGrid* grid, int row);
  static int find(const CDataGrid* grid, const Row& row);
  // After the grid read or dropped rows: a question whose rows are gone goes.
  void followGrid();
  void answer(bool yes);

  QLabel* m_pText = nullptr;
  QPushButton* m_pYes = nullptr;
  QPushButton* m_pNo = nullptr;
  QPointer<CDataGrid> m_pGrid;
  Row m_from;
  QList<Row> m_rows;
  Fill m_fill;
  QVariant m_about;
  QList<QMetaObject::Connection> m_watch;
};
