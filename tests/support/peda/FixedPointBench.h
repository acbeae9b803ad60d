#pragma once
// The bench of the fixed-point sweep: the main window on a project with two
// specimens of a test and the laboratory's containers in its configuration,
// and what a technician does to a form through it: open it from its command
// (in an entry mode), type a cell of a grid, clear one, type into a box above
// the grids, choose an item of a list, click a button on whichever page shows
// it, step to the next specimen, close the form as the close button does.
// Every step names itself in the bench's log, so a failure can say what was
// done; every box shown and every line of the message pane is kept beside it.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "support/ScriptedBoxes.h"
#include "support/peda/FormWalk.h"
#include "support/peda/StoredSnapshot.h"

class CPEDAFormView;
class CTestGridCtrl;

// A form as its command opens it: the command and the entry mode (-1 for a
// test with one form, 0 classic, 1 standard).
struct FixedPointForm {
  unsigned command = 0;
  int mode = -1;
};

// A row of a grid: a specimen's row by its number (its SYXH, or its place
// among the specimen's rows where the grid numbers none), the row whose
// column shows a value, or the grid's row by its place. A row not there is
// the new-row line, where a row is typed anew.
struct FpAt {
  QString specimen;  // "ZK1-1"
  int number = 0;
  QString field, value;
  static FpAt nth(const QString& specimen, int number) { return {specimen, number, {}, {}}; }
  static FpAt where(const QString& field, const QString& value) { return {{}, 0, field, value}; }
  static FpAt place(int number) { return {{}, number, {}, {}}; }
  // The row the cursor is on (a row begun on the new-row line included).
  static FpAt current() { return {{}, -1, {}, {}}; }
  QString text() const;
};

class FixedPointBench {
 public:
  // The project holds ZK1-1 (at 1 m) and ZK1-2 (at 2 m) with the test flags
  // ticked, and the rows the ticks make.
  explicit FixedPointBench(const QStringList& flags);
  ~FixedPointBench();

  // Rows of the configuration database (containers, instruments, settings)
  // and of the project database written as another window of the program or
  // a preceding session would have: no form is open meanwhile.
  void config(const QString& sql, const QVariantList& params = {});
  void project(const QString& sql, const QVariantList& params = {});
  QVariant projectValue(const QString& sql, const QVariantList& params = {});

  // Opens the form of the command in its entry mode; the form shown, or a failure.
  CPEDAFormView* open(const FixedPointForm& form);
  CPEDAFormView* form() const { return m_form; }
  // Closes every window open, as the close button of each does (the forms
  // store what they store on closing).
  void close();
  // Keeps `form` open (nullptr: none): a technician works in other windows
  // beside it. close() then closes every other window and makes it the
  // bench's form again.
  void keepOpen(CPEDAFormView* form);

  // The grid of `table` the form shows (the page or tab showing it brought
  // forward); "table@n" the n-th of several grids of one table (from 0).
  CTestGridCtrl* grid(const QString& table);
  // The grid row of `at`; the new-row line when the grid has no such row
  // (-1 when it takes no new rows).
  int rowOf(const QString& table, const FpAt& at);
  // Types `text` into a cell and leaves the cell, as the technician does; the
  // row is written when the cursor leaves it or the form stores.
  void type(const QString& table, const FpAt& at, const QString& field, const QString& text);
  // Types a row's cells in turn ("FIELD=text" each).
  void typeRow(const QString& table, const FpAt& at, const QStringList& cells);
  // Clears a cell: its text deleted and the cell left.
  void clear(const QString& table, const FpAt& at, const QString& field) { type(table, at, field, QString()); }
  // Ticks or clears a check-box cell with the space bar.
  void tick(const QString& table, const FpAt& at, const QString& field);
  // The other ways a reading changes in a grid, by the grid's commands as
  // the menu gives them. Pastes `text` over a cell (Ctrl+V on the cell, the
  // cell then left).
  void paste(const QString& table, const FpAt& at, const QString& field, const QString& text);
  // Appends rows pasted from the clipboard (Ctrl+B): each row's cells by
  // field ("FIELD=text"), laid out in the grid's shown columns as a
  // spreadsheet's lines; the specimen's keys (borehole, specimen and lab
  // numbers, where shown) as the grid's last row holds them.
  void pasteRows(const QString& table, const QList<QStringList>& rows);
  // Selects the rows by their record selectors (a click, then Ctrl+clicks)
  // and deletes them (Ctrl+D, the question answered OK).
  void deleteRows(const QString& table, const QList<FpAt>& rows);
  // Undoes the changes of the row the cursor is on (Esc, Ctrl+Z).
  void undo();
  // Answers 是 in the fill-down bar under the grid; a failure when no question stands.
  void fillDown();
  // Writes the row being typed in the grid of `table` (the cursor leaves it).
  void writeRow(const QString& table);
  // A value as the grid of `table` shows it.
  QVariant cell(const QString& table, const FpAt& at, const QString& field);

  // Types `text` into the line box named `name` (select all, type, Tab on).
  void edit(const QString& name, const QString& text);
  // Chooses the item showing `text` of the list named `name`, as a click on it does.
  void choose(const QString& name, const QString& text);
  // Clicks the button named `name`, bringing forward the page or tab showing it.
  void click(const QString& name);
  // Brings forward the page or tab whose title is `title`.
  void page(const QString& title);
  // The next specimen, by the command of the 后一个试样 button and Ctrl+Right.
  void next();
  // Runs `compute` on the open form for each specimen of `specimens`
  // ("ZK1-1") it shows in turn, reached by next(), whose rows in the form's
  // grids hold a reading: the technician computes a test where its readings
  // are, not in the forms of the test's other methods. A form without a
  // specimen selector shows every specimen at once and computes once. While
  // it runs the bench is lenient: a button the form does not offer for a
  // specimen is a line of the log, not a failure.
  void computeEachSpecimen(const std::function<void(FixedPointBench&)>& compute, const QStringList& specimens);
  // The specimens of `specimens` whose rows in the open form's grids (on
  // every page and tab) hold a reading; `shown` the specimen the form shows,
  // whose rows are those of a grid without the specimen's keys.
  QStringList specimensWithReadings(const QStringList& specimens, const QString& shown);
  // Looks at the open form as a technician does who types nothing: every page
  // and tab shown in turn, and every specimen by the 后一个试样 command.
  void browse();
  // Whether a button not offered is a failure (the cases, as typed) or a line of the log.
  void setLenient(bool lenient) { m_lenient = lenient; }

  // The program ends with its windows open, as when it is killed or the
  // machine goes down: whatever the windows hold and have not stored is lost.
  // They are closed while another program holds the project database's
  // write lock, so nothing of theirs reaches it; the lock then goes.
  void kill();

  // What was done, seen and said, for a failure's message.
  QString log() const;
  void note(const QString& line) { m_log << line; }

  QString projectDbPath() const;
  ScriptedBoxes& boxes() { return m_boxes; }
  MainFrameWithPane& frame() { return *m_frame; }

 private:
  std::unique_ptr<MainFrameWithPane> m_frame;
  ScriptedBoxes m_boxes;
  CPEDAFormView* m_form = nullptr;
  QPointer<CPEDAFormView> m_kept;
  QStringList m_log;
  bool m_lenient = false;
};

// The consolidation case both proofs work from: consolidometer T1 corrects
// 0.100 mm at 100 kPa and 0.150 at 200 (ConsolidometerT1, in the
// configuration); on the open form H0 20 mm, e0 0.8 and the dial readings
// 1.100 and 1.170 mm at 100 and 200 kPa, the steps written
// (TypeConsolidationSteps; the compute commands are the caller's).
void ConsolidometerT1(FixedPointBench& b);
void TypeConsolidationSteps(FixedPointBench& b);
