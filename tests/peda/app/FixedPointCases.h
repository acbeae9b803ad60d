#pragma once
// The fixed-point proof's one table: the test forms of the program, each
// with its worked cases (what a technician types into the form and the
// form's compute commands, and what it stores by hand), and under each worked
// case the rows, each one input changed alone by one path. The in-form proof
// (FixedPointSweepTest) and the outside proof (FixedPointOutsideTest) run
// the rows of this one table; a maintainer adds a form, a worked case or a
// row here, and a row's name (its worked case and its path) does not change
// when another is added.
//
// Every row looks at the database the moment its change is stored, before
// any form is opened again, and then opens every form of every specimen of
// the project and runs its compute commands: the two pictures must be equal,
// for every table. What a row does and what it must find is said by its
// kind (FpKind).

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "support/peda/FixedPointBench.h"

using FpStep = std::function<void(FixedPointBench&)>;

// A stored value due: the first column of `sql` read from the project
// database; a number is compared to the digits written ("22.50": to half a
// hundredth, "4.373E-05" to half a unit of its last digit), "NULL" wants
// none, "NOT NULL" one, ">= 0" none or one not below it.
struct FpDue {
  const char* sql;
  const char* value;
};

// How a row's change reaches its stored input.
enum class FpPath {
  Corrected,  // the value typed, chosen, pasted or ticked anew
  Cleared,    // the value taken away
  Deleted,    // its row deleted
};

// The stored input a row moves: a column of a table (for a deleted row the
// table alone). A change outside the project (a setting, an apparatus
// table) names none.
struct FpInput {
  const char* table = nullptr;
  const char* column = nullptr;
  FpPath path = FpPath::Corrected;
  const char* box = nullptr;  // the box or list above the grids the value is typed into, where it is one
};

enum class FpKind {
  // The worked form opened again, the change made on it; the bench closes
  // every window after it (the change may leave the specimen first).
  InForm,
  // The worked form opened again and the change made on it; the program
  // ends with the form still open, whatever it holds unstored is lost.
  Killed,
  // With no window of the worked case open: readings brought in by an
  // import, the test-data window, the summary table, another form's result,
  // the balance; the change opens and closes what it uses itself.
  Outside,
  // A laboratory setting or a shared apparatus or container table changed
  // for later work, outside the project: opening and closing the form
  // moves nothing stored; the form's compute commands then apply the new
  // value to the whole test (the due values are read after them).
  Setting,
};

struct FpRow {
  FpKind kind;
  const char* path;  // what is changed, how: with the worked case's id, the row's name
  FpInput input;
  FpStep change;
  std::vector<FpDue> due;
  // The change types a result where the form lets it stand: the compute
  // works it out from the readings by design, so only the due values are
  // looked at, not the fixed point.
  bool typesResult = false;
  // The form refuses the change with a reason (a value it cannot do
  // without): nothing stored moves and the message pane says this.
  const char* refused = nullptr;
  // A failure the form tells after the change though the change stands: a
  // known gap of the form, named here with its reason where the row is.
  const char* told = nullptr;
};

// A reading of a grid varied alone, each path making a row: corrected to
// `text` (a check box ticked or cleared when `text` is empty), cleared, its
// row deleted (`paths`: a sum of the FpVary paths).
struct FpVary {
  enum Paths : unsigned { Correct = 1, Clear = 2, Delete = 4, All = 7, CorrectClear = 3, Tick = 8 };
  const char* table;
  FpAt at;
  const char* column;
  const char* text;
  unsigned paths = CorrectClear;
};

// A value above the grids varied alone: typed as `text` into the line box
// or chosen in the list `box`, and cleared (a line box); `column` of `table`
// is where the form stores it.
struct FpBox {
  enum Paths : unsigned { Correct = 1, Clear = 2, Choose = 4, Click = 8 };
  const char* box;
  const char* table;
  const char* column;
  const char* text;
  unsigned paths = Correct | Clear;
  // The form refuses an empty box with a reason: what the pane says of it.
  const char* clearRefused = nullptr;
  // The form refuses the choice with a reason (the stored rows cannot be
  // worked out with it): what the pane says of it.
  const char* chooseRefused = nullptr;
  // A failure the form tells once the change stands (FpRow::told).
  const char* told = nullptr;
};

struct FpWorked {
  const char* id;             // names its rows
  QStringList flags;          // the specimens' test flags beside the form's own
  FpStep setup;               // the configuration and other tests' rows the case works with (may be empty)
  FpStep enter;               // the readings typed and computed, on the open form
  FpStep compute;             // the form's compute commands as the case ran them (empty: the form's own)
  std::vector<FpDue> stores;  // what the case stores, by hand: a case that stores nothing fails
  std::vector<FpVary> vary;
  std::vector<FpBox> boxes;
  std::vector<FpRow> rows;
};

struct FpForm {
  FixedPointForm form;
  const char* area;  // the test area whose rules settle its results: "physical", "consolidation", …
  FpStep compute;    // its compute commands on a specimen the case did not type (the other forms' pass)
  std::vector<FpWorked> worked;
};

// The table, grouped by form.
const std::vector<FpForm>& FpForms();

// A row of the proof as it runs: its worked case and form, and its name.
struct FpProofRow {
  const FpForm* form = nullptr;
  const FpWorked* worked = nullptr;
  FpRow row;               // its path is in `name`
  bool openClose = false;  // the worked case's forms opened, browsed and closed with nothing typed
  QString name;            // "moisture_classic: row 2 dry mass 24 to 25, closed"
};

// Every row: each worked case's row that opens its project's forms, shows
// every page and specimen of each and closes it with nothing typed; its
// explicit rows; and those its varied readings and boxes make.
const std::vector<FpProofRow>& FpProofRows();
// The rows of some kinds (the opening and closing rows count as InForm).
std::vector<int> FpRowsOf(std::initializer_list<FpKind> kinds);
// A row's name as a test's name: letters, digits and '_'.
std::string FpTestName(const FpProofRow& r);

// The rows that wait for their area's rule, by area: a row listed here is
// expected to fail until the area's results are worked out where their
// inputs are stored; one that passes fails, so the list says only what is
// still true. Empty once every area settles.
struct FpAwaiting {
  const char* area;
  std::vector<const char*> rows;
};
const std::vector<FpAwaiting>& FpAwaitingRules();
const char* FpAwaitingArea(const QString& rowName);

// An input's path that has no row, with the reason (a path the form does not
// have: a value it refuses to take away, a number it gives every row).
struct FpUncovered {
  const char* formClass;
  const char* table;
  const char* column;
  FpPath path;
  const char* why;
};
const std::vector<FpUncovered>& FpUncoveredInputs();
// Forms of the registry that store no result of their own although a grid
// they show holds a computed column, each with its reason.
struct FpFormException {
  const char* formClass;
  const char* why;
};
const std::vector<FpFormException>& FpFormsWithoutCases();

// Runs a row: the worked case entered, the change made, the database
// pictured before any form opens, then every form of every specimen
// computed and pictured again. The bench's own failures (a cell it cannot
// reach) fail the test at once; what the proof finds wrong is returned, one
// line each, for the caller to weigh against the awaiting list.
QStringList FpRunRow(const FpProofRow& r);
// The same, weighed: failures of a row awaiting its area's rule are
// expected and said; a row awaiting that passes fails.
void FpCheckRow(const FpProofRow& r);
