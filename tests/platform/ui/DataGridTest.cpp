/*
 * Drives a CDataGrid bound to a recordset on a temporary database with synthetic keys and clicks,
 * then compares what the grid shows with what a separate query reads from the table. Typed text
 * passes from a cell editor into the pending row and from there into the table when the cursor
 * leaves the row or Update is called, so many tests check both sides of that step. Error codes
 * collect in a list shared by the fixture's helpers and tests. Printing is checked by reading the
 * produced PDF back with command-line tools. Handlers for modal dialogs are set up before the call
 * that opens the dialog, since that call does not return until the dialog closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRadioButton>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <memory>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordsetModel.h"
#include "support/EventWait.h"
#include "support/CutMedium.h"
#include "support/FileSizeLimit.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"

namespace {
// Fields of the fixture's query, in recordset order.
enum Col { GCSY, ZKBH, SYXH, HH, MASS, FLAG, KIND };

// A record table like the laboratory's: keys, a number per determination, a
// mass that must not be negative, a yes/no flag and a coded kind.
class GridTest : public ::testing::Test {
 protected:
  // Builds the table, opens the recordset on it, binds the grid and shows it, in that order. The
  // window must be active and the grid focused before a test starts, because the key helpers send
  // to the application's focus widget, and there is none without an active window.
  void SetUp() override {
    const QString path = dir.filePath(QStringLiteral("g.db"));
    // The temporary QFile creates an empty file and closes it at the end of the statement, so Open
    // is given a file that exists.
    QFile(path).open(QIODevice::WriteOnly);
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "CREATE TABLE Rec (GCSY INTEGER, ZKBH TEXT, SYXH INTEGER, HH TEXT, MASS REAL CHECK (MASS IS NULL OR MASS >= 0),"
        " FLAG INTEGER NOT NULL DEFAULT 0, KIND TEXT)")));
    // Ordered by SYXH, the rows 1, 2, 3 land on grid rows 0, 1, 2. Tests therefore address grid
    // row 1 but look up the stored record with SYXH 2. The third row has a null MASS and a null
    // KIND, and the -1 in the second row's FLAG is what a ticked box stores.
    const QVariantList rows[] = {{1, "ZK1", 1, "A1", 10.5, 0, "1"}, {1, "ZK1", 2, "A2", 11.25, -1, "0"}, {1, "ZK2", 3, "B1", QVariant(), 0, QVariant()}};
    for (const QVariantList& r : rows)
      ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Rec VALUES (?, ?, ?, ?, ?, ?, ?)"), r));
    rs.SetDatabase(&db);
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from Rec order by SYXH")));
    grid = std::make_unique<CDataGrid>();
    grid->resize(760, 320);
    grid->SetAllowAddNew(true);
    grid->SetAllowDelete(true);
    grid->SetDataSource(&rs);
    grid->show();
    QApplication::setActiveWindow(grid.get());
    waitForWindowActive(grid.get());
    grid->setFocus();
    // Raised codes are collected, and the zero response answers in the owner's place.
    // ARefusedWriteKeepsTheRowPendingAndTheCursorInPlace disconnects this handler to get the
    // grid's own message box instead.
    QObject::connect(grid.get(), &CDataGrid::error, [this](int code, const QString&, int* response) {
      errors << code;
      *response = 0;
    });
  }

  // Looked up again for each key, since an editor opening or closing moves the focus between two
  // characters of the same text.
  QWidget* focus() const { return QApplication::focusWidget(); }
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus(), k, m); }
  // Types like a user: each character goes to whatever has the focus (the editor once it opened).
  void type(const QString& text) {
    for (QChar c : text) QTest::keyClick(focus(), c.toLatin1());
  }
  // QTest::keyClick takes a single char and toLatin1 gives 0 outside Latin-1, so type() cannot
  // send such text. Here each character travels as the text of a key press with key code 0. One
  // event carries one QChar, so a character that needs a surrogate pair would arrive in two
  // halves.
  void typeChinese(const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(focus(), &press);
    }
  }
  QVariant stored(const QString& column, int syxh) {
    CADORecordset q(&db);
    EXPECT_TRUE(q.Open(QStringLiteral("select %1 from Rec where SYXH = ?").arg(column), {syxh}));
    return q.IsEOF() ? QVariant(QStringLiteral("<no row>")) : q.GetFieldValue(0);
  }
  // Counts through a separate query as well, so a new record that is still being typed is not
  // included.
  int storedCount() {
    CADORecordset q(&db);
    EXPECT_TRUE(q.Open(QStringLiteral("select count(*) from Rec")));
    return q.GetFieldValue(0).toInt();
  }
  // The last pane holds the columns that are not fixed. With one split that is pane 0, and once
  // FixColumns has made two it is pane 1.
  QTableView* main() const { return grid->PaneView(grid->SplitCount() - 1); }
  // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
  // view. The cell must be scrolled into view, otherwise the point lies outside the visible area.
  void clickCell(QTableView* view, int row, int column, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, m, view->visualRect(view->model()->index(row, column)).center());
  }
  // The record selectors are the vertical header of pane 0, the leftmost pane whether or not
  // columns are fixed. The point is the middle of the row's section.
  void clickSelector(int row, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QHeaderView* h = grid->PaneView(0)->verticalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, m, QPoint(h->width() / 2, h->sectionViewportPosition(row) + h->sectionSize(row) / 2));
  }
  // Takes the column's logical index, not its display position; the header translates it to where
  // the section is now. Columns in the fixed pane cannot be clicked this way, because the header
  // belongs to the last pane.
  void clickHeader(int column, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QHeaderView* h = main()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, m, QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
  }

  // Members are destroyed in reverse order of declaration: the grid goes before the recordset it
  // is bound to, the recordset before its database, and the directory with the database file last.
  // Reordering these fields would leave pointers to destroyed objects.
  QTemporaryDir dir;
  CADODataBase db;
  CADORecordset rs;
  std::unique_ptr<CDataGrid> grid;
  QList<int> errors;
};
}  // namespace

// Follows one value through its stages. After Tab the grid shows 12.5 while the table still holds
// 10.5; after the cursor moves down the table holds 12.5 too and DataChanged is false again.
TEST_F(GridTest, TypedValuesStayInTheRowUntilTheCursorLeavesIt) {
  grid->SetCurrentCell(0, MASS);
  type(QStringLiteral("12.5"));
  EXPECT_TRUE(grid->IsEditActive());
  EXPECT_TRUE(grid->IsCellModified());
  key(Qt::Key_Tab);  // the cell is accepted, the row is not written yet
  EXPECT_FALSE(grid->IsEditActive());
  EXPECT_TRUE(grid->DataChanged());
  EXPECT_DOUBLE_EQ(grid->Column(MASS).CellValue(0).toDouble(), 12.5);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("MASS"), 1).toDouble(), 10.5);
  key(Qt::Key_Down);
  EXPECT_EQ(grid->CurrentRow(), 1);
  EXPECT_FALSE(grid->DataChanged());
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("MASS"), 1).toDouble(), 12.5);

  // Chinese text through the editor, and a click on another row writes it.
  grid->SetCurrentCell(1, ZKBH);
  // No editor is opened beforehand: the first character has to open it and still arrive in the
  // text, which the comparison of the whole string below proves.
  typeChinese(QStringLiteral("钻孔甲"));
  clickCell(main(), 2, HH);
  EXPECT_EQ(grid->CurrentRow(), 2);
  // SYXH 2 is grid row 1, the row the click has just left. The click lands on row 2, whose record
  // has SYXH 3.
  EXPECT_EQ(stored(QStringLiteral("ZKBH"), 2).toString(), QStringLiteral("钻孔甲"));
  EXPECT_TRUE(errors.isEmpty());
}

// Escape works on two levels. With an editor open it discards the typed text and leaves the row
// unchanged; with none open it reverts the pending row.
TEST_F(GridTest, EscapeEndsTheCellEditFirstAndThenDropsTheRow) {
  grid->SetCurrentCell(0, HH);
  type(QStringLiteral("X9"));
  key(Qt::Key_Escape);  // only the cell being typed
  EXPECT_FALSE(grid->IsEditActive());
  EXPECT_FALSE(grid->DataChanged());
  EXPECT_EQ(grid->Column(HH).Text(), QStringLiteral("A1"));

  // This time two cells of the row are accepted, HH and MASS, so the Escape that follows has to
  // bring both back and not just the cell under the cursor.
  type(QStringLiteral("X9"));
  key(Qt::Key_Tab);
  grid->SetCurrentCell(0, MASS);
  type(QStringLiteral("3"));
  key(Qt::Key_Tab);
  EXPECT_TRUE(grid->DataChanged());
  key(Qt::Key_Escape);  // no editor open: the whole row goes back
  EXPECT_FALSE(grid->DataChanged());
  EXPECT_EQ(grid->Column(HH).CellText(0), QStringLiteral("A1"));
  EXPECT_DOUBLE_EQ(grid->Column(MASS).CellValue(0).toDouble(), 10.5);
  // Leaving the row would write anything still pending, so reading A1 from the table afterwards
  // shows that nothing was left over.
  key(Qt::Key_Down);
  EXPECT_EQ(stored(QStringLiteral("HH"), 1).toString(), QStringLiteral("A1"));
}

// The check made when a cell is accepted concerns the field's type alone. That is why -0.5 passes
// for MASS here although the table's CHECK constraint forbids it; the constraint speaks when the
// row is written, and these cases drop the row before that.
TEST_F(GridTest, ValuesThatDoNotFitTheFieldRaiseTheMismatchCodes) {
  struct Case {
    const char* name;
    int column;
    QString text;
    int code;          // 0 = accepted
    QString shownAs;   // the cell's text once accepted
  };
  const Case cases[] = {
      {"letters in a real field", MASS, QStringLiteral("abc"), kErrTypeMismatch, {}},
      {"comma decimal", MASS, QStringLiteral("1,5"), kErrTypeMismatch, {}},
      {"fraction in an integer field", SYXH, QStringLiteral("1.5"), kErrNotIntegral, {}},
      {"whole number in an integer field", SYXH, QStringLiteral("7"), 0, QStringLiteral("7")},
      {"negative real", MASS, QStringLiteral("-0.5"), 0, QStringLiteral("-0.5")},
      {"text field takes anything", HH, QStringLiteral("1.5e3"), 0, QStringLiteral("1.5e3")},
  };
  for (const Case& c : cases) {
    errors.clear();
    // An accepted case leaves its row pending, for example 7 in SYXH. Dropping it first makes the
    // text read next the stored one, so no case depends on the one before it.
    grid->CancelUpdate();
    const QString before = grid->Column(c.column).CellText(0);
    grid->SetCurrentCell(0, c.column);
    type(c.text);
    key(Qt::Key_Return);
    if (c.code) {
      EXPECT_EQ(errors, QList<int>{c.code}) << c.name;
      EXPECT_TRUE(grid->IsEditActive()) << c.name << ": the editor stays open for a correction";
      EXPECT_EQ(grid->Column(c.column).CellText(0), before) << c.name;
      // The refused text keeps its editor open, and the next case would type into that editor if
      // it were not closed here.
      key(Qt::Key_Escape);
    } else {
      EXPECT_TRUE(errors.isEmpty()) << c.name;
      EXPECT_EQ(grid->Column(c.column).CellText(0), c.shownAs) << c.name;
      EXPECT_TRUE(grid->DataChanged()) << c.name;
    }
  }
  // A blank cell in a number field stores NULL, not an empty text.
  grid->CancelUpdate();
  grid->SetCurrentCell(0, MASS);
  // F2 opens the editor without typing a character, so clearing it is a real edit from a value to
  // nothing. The focus widget must be the line edit by now, and the assertion stops the test
  // before a null pointer is used.
  key(Qt::Key_F2);
  auto* edit = qobject_cast<QLineEdit*>(focus());
  ASSERT_NE(edit, nullptr);
  edit->clear();
  key(Qt::Key_Tab);
  ASSERT_TRUE(grid->Update());
  EXPECT_TRUE(stored(QStringLiteral("MASS"), 1).isNull());
}

// The handler receives the key that started the edit and can cancel through its last argument. It
// notes the key before it refuses, so refused attempts are counted too.
TEST_F(GridTest, BeforeColEditCanRefuseAnEditAndSeesTheKeyTyped) {
  QList<int> keys;
  QObject::connect(grid.get(), &CDataGrid::beforeColEdit, [&](int, int column, int k, bool* cancel) {
    keys << k;
    if (column == HH) *cancel = true;
  });
  grid->SetCurrentCell(0, HH);
  type(QStringLiteral("Z"));
  EXPECT_FALSE(grid->IsEditActive());
  key(Qt::Key_F2);
  EXPECT_FALSE(grid->IsEditActive());
  EXPECT_EQ(grid->Column(HH).Text(), QStringLiteral("A1"));
  // Typing passes the character's code and F2 passes 0, since no character started that edit. The
  // order matches the two attempts above.
  EXPECT_EQ(keys, (QList<int>{'Z', 0}));

  grid->Column(ZKBH).SetLocked(true);  // a locked column is refused before anyone is asked
  grid->SetCurrentCell(0, ZKBH);
  type(QStringLiteral("Q"));
  EXPECT_FALSE(grid->IsEditActive());
  // The size is still 2, so the Q typed into the locked column raised no question at all.
  EXPECT_EQ(keys.size(), 2);

  grid->SetCurrentCell(0, MASS);
  type(QStringLiteral("4"));
  EXPECT_TRUE(grid->IsEditActive());
  EXPECT_EQ(keys.back(), int('4'));
}

// Walks a table of start cells and expected end cells through a single Enter each. No case changes
// a value, so they share the same three records and can run in sequence.
TEST_F(GridTest, EnterMovesRightOrDownThroughVisibleColumnsAndWritesRows) {
  grid->Column(GCSY).SetVisible(false);
  grid->Column(KIND).SetVisible(false);
  // Positions count hidden columns as well. GCSY is hidden but keeps position 0 and ZKBH has 1, so
  // position 2 puts FLAG directly after ZKBH on screen and pushes SYXH to 3.
  grid->Column(FLAG).SetDisplayPosition(2);  // visible order: ZKBH FLAG SYXH HH MASS
  struct Case {
    const char* name;
    int direction;
    bool allowAdd;
    int row, column;
    int wantRow, wantColumn;  // wantRow -1 = the new-row line
  };
  const Case cases[] = {
      {"right within the row, in display order", CDataGrid::EnterRight, true, 0, ZKBH, 0, FLAG},
      {"right skips hidden columns", CDataGrid::EnterRight, true, 1, FLAG, 1, SYXH},
      {"right from the last column wraps to the next row", CDataGrid::EnterRight, true, 0, MASS, 1, ZKBH},
      {"right from the last record goes to the new-row line", CDataGrid::EnterRight, true, 2, MASS, -1, ZKBH},
      {"right at the end of a grid without adding stays", CDataGrid::EnterRight, false, 2, MASS, 2, MASS},
      {"down moves to the next row, same column", CDataGrid::EnterDown, true, 0, HH, 1, HH},
      // The column typed down the records is done at the last one: the next
      // reading is the next column's, not a new record's.
      {"down from the last record goes to the top, next column", CDataGrid::EnterDown, true, 2, HH, 0, MASS},
      {"down from the last record of the last column stays", CDataGrid::EnterDown, true, 2, MASS, 2, MASS},
      {"down on the empty new-row line goes to the top, next column", CDataGrid::EnterDown, true, -1, SYXH, 0, HH},
      {"down on the new-row line in the last column stays", CDataGrid::EnterDown, true, -1, MASS, -1, MASS},
      {"down at the last record without adding goes to the top, next column", CDataGrid::EnterDown, false, 2, HH, 0,
       MASS},
      {"down at the last record of the last column without adding stays", CDataGrid::EnterDown, false, 2, MASS, 2,
       MASS},
  };
  for (const Case& c : cases) {
    grid->SetAllowAddNew(c.allowAdd);
    grid->SetEnterDirection(static_cast<CDataGrid::EnterDirection>(c.direction));
    // The start cell is asserted, because a cursor that failed to move would make the following
    // Enter test a different case. The table's -1 is turned into the real line number here, as
    // that number depends on the record count.
    ASSERT_TRUE(grid->SetCurrentCell(c.row < 0 ? grid->NewRowLine() : c.row, c.column)) << c.name;
    key(Qt::Key_Return);
    const int wantRow = c.wantRow < 0 ? grid->NewRowLine() : c.wantRow;
    EXPECT_EQ(grid->CurrentRow(), wantRow) << c.name;
    EXPECT_EQ(grid->CurrentColumn(), c.wantColumn) << c.name;
  }
  // Down from a record begun on the new-row line: written, and on down to
  // the next new-row line in the same column; that line left empty passes on.
  grid->SetAllowAddNew(true);
  grid->SetEnterDirection(CDataGrid::EnterDown);
  // Both counts are taken before typing, one from the grid and one from the table, so the checks
  // below hold whatever the cases above left behind.
  const int records = grid->RecordCount(), rows = storedCount();
  ASSERT_TRUE(grid->SetCurrentCell(grid->NewRowLine(), HH));
  for (const char* tin : {"T7", "T8"}) {
    ASSERT_EQ(grid->CurrentRow(), grid->NewRowLine()) << tin;
    ASSERT_EQ(grid->CurrentColumn(), HH) << tin;
    type(QString::fromLatin1(tin));
    key(Qt::Key_Return);
  }
  EXPECT_EQ(storedCount(), rows + 2);
  ASSERT_EQ(grid->RecordCount(), records + 2);
  EXPECT_EQ(grid->Column(HH).CellValue(records).toString(), QStringLiteral("T7"));
  EXPECT_EQ(grid->Column(HH).CellValue(records + 1).toString(), QStringLiteral("T8"));
  EXPECT_EQ(grid->CurrentRow(), grid->NewRowLine());
  // Nothing has been typed on this new-row line, so Enter adds no record and goes to the top of
  // the next visible column, from HH to MASS.
  key(Qt::Key_Return);
  EXPECT_EQ(grid->CurrentRow(), 0);
  EXPECT_EQ(grid->CurrentColumn(), MASS);
  // Enter in the last cell of a changed row writes it.
  grid->SetAllowAddNew(true);
  grid->SetEnterDirection(CDataGrid::EnterRight);
  // MASS is the last visible column, so Enter leaves row 1 for row 2, and leaving the row is what
  // writes the 20.
  grid->SetCurrentCell(1, MASS);
  type(QStringLiteral("20"));
  key(Qt::Key_Return);
  EXPECT_EQ(grid->CurrentRow(), 2);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("MASS"), 2).toDouble(), 20.0);
  EXPECT_TRUE(errors.isEmpty());
}

// Whether Enter stops on a cell is the owner's answer for that cell's row:
// here a mass the "table" gives for tins A1 and A2 is passed over in their
// rows only, and the borehole column of the second row is passed over.
TEST_F(GridTest, EnterAsksEachCellItWouldStopOnOfItsOwnRow) {
  for (int c : {GCSY, FLAG, KIND}) grid->Column(c).SetVisible(false);  // visible order: ZKBH SYXH HH MASS
  QObject owner;
  // The rule returns true where Enter may stop. For Enter to the right from row 0, HH: MASS is
  // passed over because the tin is A1, ZKBH in row 1 is refused by the first line, so the cursor
  // stops at row 1, SYXH. Downwards from row 2, HH, the next column is MASS, where rows 0 and 1
  // hold A tins and row 2 holds B1, so it stops in row 2.
  grid->AddEntryStopRule(&owner, [this](const QModelIndex& cell) {
    if (cell.column() == ZKBH) return cell.row() != 1;
    return cell.column() != MASS || !grid->Column(HH).CellValue(cell.row()).toString().startsWith(QLatin1Char('A'));
  });
  struct Case {
    const char* name;
    int direction;
    int row, column;
    int wantRow, wantColumn;
  };
  const Case cases[] = {
      {"right: the row's mass is filled, on to the next row's first stop", CDataGrid::EnterRight, 0, HH, 1, SYXH},
      {"right: a row whose tin the table lacks takes its mass", CDataGrid::EnterRight, 2, HH, 2, MASS},
      {"down the column passes the rows whose mass is filled", CDataGrid::EnterDown, 0, MASS, 2, MASS},
      {"down from the last row: the next column's first row that takes a reading", CDataGrid::EnterDown, 2, HH, 2,
       MASS},
      {"down from the last row: every row of the next column takes typing", CDataGrid::EnterDown, 2, SYXH, 0, HH},
  };
  // Without a new-row line the last record is the end of the grid, so the cases ending in row 2 or
  // wrapping to the top do not pass through an empty line.
  grid->SetAllowAddNew(false);
  for (const Case& c : cases) {
    grid->SetEnterDirection(static_cast<CDataGrid::EnterDirection>(c.direction));
    ASSERT_TRUE(grid->SetCurrentCell(c.row, c.column)) << c.name;
    key(Qt::Key_Return);
    EXPECT_EQ(grid->CurrentRow(), c.wantRow) << c.name;
    EXPECT_EQ(grid->CurrentColumn(), c.wantColumn) << c.name;
  }
  // Tab past the row's last reading goes to the next row's first stop.
  ASSERT_TRUE(grid->SetCurrentCell(0, HH));
  key(Qt::Key_Tab);
  EXPECT_EQ(grid->CurrentRow(), 1);
  EXPECT_EQ(grid->CurrentColumn(), SYXH);
  // The same rule can be asked directly, without moving the cursor: row 1 holds tin A2 and is
  // passed over, row 2 holds B1 and takes a reading.
  EXPECT_FALSE(grid->IsEntryStop(1, MASS));
  EXPECT_TRUE(grid->IsEntryStop(2, MASS));
  EXPECT_TRUE(errors.isEmpty());
}

// A record begins when the first typed cell is accepted, not when the cursor reaches the new-row
// line. The state goes from AddNewCurrent to AddNewPending, and back to AddNewCurrent once the
// record is written and the cursor stands on the next new-row line.
TEST_F(GridTest, TypingOnTheNewRowLineStartsARecordWithTheOwnersDefaults) {
  grid->Column(FLAG).SetVisible(false);
  grid->Column(KIND).SetVisible(false);
  QStringList events;
  // Captured by reference, so one handler serves both halves of the test: first it refuses the
  // insert, later it lets it through.
  bool refuse = true;
  QObject::connect(grid.get(), &CDataGrid::beforeInsert, [&](bool* cancel) {
    events << QStringLiteral("beforeInsert");
    *cancel = refuse;
  });
  // Runs between the permission to insert and the storing of the typed value. Defaults set here,
  // such as HH, can therefore still be replaced by what the user typed, while GCSY, ZKBH and SYXH
  // stay as set.
  QObject::connect(grid.get(), &CDataGrid::onAddNew, [&] {
    events << QStringLiteral("onAddNew");
    EXPECT_EQ(grid->RowCount(), 4);  // the new record counts while it is typed
    grid->Column(GCSY).SetValue(7);
    grid->Column(ZKBH).SetValue(QStringLiteral("ZK2"));
    grid->Column(SYXH).SetValue(4);
    grid->Column(HH).SetValue(QStringLiteral("default"));
  });
  QObject::connect(grid.get(), &CDataGrid::afterColUpdate, [&](int c) { events << QStringLiteral("afterColUpdate %1").arg(c); });

  grid->SetCurrentCell(grid->NewRowLine(), HH);
  EXPECT_EQ(grid->AddNewState(), CDataGrid::AddNewCurrent);
  type(QStringLiteral("C7"));
  key(Qt::Key_Tab);  // refused: nothing is added, the text waits in the editor
  EXPECT_TRUE(grid->IsEditActive());
  key(Qt::Key_Escape);
  EXPECT_EQ(grid->AddNewState(), CDataGrid::AddNewCurrent);
  EXPECT_EQ(grid->RecordCount(), 3);

  refuse = false;
  events.clear();
  grid->SetCurrentCell(grid->NewRowLine(), HH);
  type(QStringLiteral("C7"));
  key(Qt::Key_Tab);
  // One afterColUpdate appears, for the typed column. The four values set in onAddNew raise none,
  // so an owner who sets defaults does not trigger its own update handling.
  EXPECT_EQ(events, (QStringList{QStringLiteral("beforeInsert"), QStringLiteral("onAddNew"), QStringLiteral("afterColUpdate %1").arg(HH)}));
  EXPECT_EQ(grid->AddNewState(), CDataGrid::AddNewPending);
  EXPECT_EQ(grid->Column(HH).Text(), QStringLiteral("C7"));  // the typed value wins over the default
  // Tab has moved the cursor from HH to MASS, so this text needs no new positioning.
  type(QStringLiteral("2.5"));
  key(Qt::Key_Return);  // MASS is the last visible column: the record is written
  EXPECT_EQ(grid->RecordCount(), 4);
  EXPECT_EQ(grid->CurrentRow(), grid->NewRowLine());
  EXPECT_EQ(grid->AddNewState(), CDataGrid::AddNewCurrent);
  EXPECT_EQ(storedCount(), 4);
  // The record is found by SYXH 4, itself a default from onAddNew. Had the defaults not been
  // written, stored() would return "<no row>" and the checks below would fail.
  EXPECT_EQ(stored(QStringLiteral("GCSY"), 4).toInt(), 7);
  EXPECT_EQ(stored(QStringLiteral("HH"), 4).toString(), QStringLiteral("C7"));
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("MASS"), 4).toDouble(), 2.5);
  EXPECT_EQ(stored(QStringLiteral("FLAG"), 4).toInt(), 0);  // the table's default

  // Opening an editor on the new-row line and leaving it untouched adds nothing.
  key(Qt::Key_F2);
  key(Qt::Key_Up);
  EXPECT_EQ(storedCount(), 4);
}

// The number -3 fits the field, so Tab accepts it without an error. The CHECK constraint refuses
// it when the row is written, and the grid then has to keep both the value and the position.
TEST_F(GridTest, ARefusedWriteKeepsTheRowPendingAndTheCursorInPlace) {
  grid->SetCurrentCell(1, MASS);
  type(QStringLiteral("-3"));
  key(Qt::Key_Tab);
  EXPECT_TRUE(errors.isEmpty());
  key(Qt::Key_Down);  // the table refuses a negative mass
  EXPECT_EQ(errors, QList<int>{kErrUpdate});
  EXPECT_EQ(grid->CurrentRow(), 1);
  EXPECT_TRUE(grid->DataChanged());
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("MASS"), 2).toDouble(), 11.25);
  // A direct Update and a move by code meet the same refusal as the arrow key: both return false,
  // and the row stays pending until the value is corrected.
  EXPECT_FALSE(grid->Update());
  EXPECT_FALSE(grid->SetCurrentRow(0));

  grid->SetCurrentCell(1, MASS);
  type(QStringLiteral("3"));
  key(Qt::Key_Tab);
  EXPECT_TRUE(grid->SetCurrentRow(0));
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("MASS"), 2).toDouble(), 3.0);

  // Without an owner's answer the grid says it itself.
  QObject::disconnect(grid.get(), &CDataGrid::error, nullptr, nullptr);
  ScriptedBoxes boxes;
  // The text is announced before the write, because the box appears while Update is running.
  boxes.expect(QStringLiteral("数据写入失败"));
  grid->Column(MASS).SetValue(-1);
  EXPECT_FALSE(grid->Update());
}

// Record forms write the row from their after-update handler and recompute from the stored rows.
TEST_F(GridTest, TheOwnerMayWriteTheRowFromTheAfterUpdateEvent) {
  // The handler calls Update from inside the acceptance of a cell, so the write happens while Tab
  // or Enter is still being processed. The mass it then reads back must be the new one, which
  // requires the grid to store the cell in the row before it raises the event.
  QList<double> seen;
  QObject::connect(grid.get(), &CDataGrid::afterColUpdate, [&](int) {
    EXPECT_TRUE(grid->Update());
    seen << stored(QStringLiteral("MASS"), 1).toDouble();
  });
  struct Case {
    const char* name;
    Qt::Key leave;
    const char* typed;
    double mass;
    int column;  // where the cursor goes
  };
  const Case cases[] = {{"Tab", Qt::Key_Tab, "4.5", 4.5, FLAG}, {"Enter", Qt::Key_Return, "6", 6.0, FLAG}};
  for (const Case& c : cases) {
    seen.clear();
    grid->SetCurrentCell(0, MASS);
    type(QString::fromLatin1(c.typed));
    key(c.leave);
    // Comparing the whole list also proves that the event came once per typed value. Moving the
    // cursor on to FLAG afterwards must not raise it again.
    EXPECT_EQ(seen, QList<double>{c.mass}) << c.name;
    EXPECT_FALSE(grid->DataChanged()) << c.name;
    EXPECT_FALSE(grid->IsEditActive()) << c.name;
    EXPECT_EQ(grid->CurrentRow(), 0) << c.name;
    EXPECT_EQ(grid->CurrentColumn(), c.column) << c.name;
  }
  EXPECT_TRUE(errors.isEmpty());
}

// Before the rows under a grid are deleted by other means, the grid lets go of them without writing.
TEST_F(GridTest, ReleasedRowsAreNotWrittenAndComeBackOnRebind) {
  grid->SetCurrentCell(0, HH);
  // Leaves a pending change in the first row, the one about to be deleted, so a write on release
  // would be noticed.
  ASSERT_TRUE(grid->Column(HH).SetText(QStringLiteral("lost")));
  grid->ReleaseRows();
  EXPECT_FALSE(grid->DataChanged());
  EXPECT_EQ(grid->RecordCount(), 0);
  ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM Rec WHERE SYXH = 1")));
  QCoreApplication::processEvents();  // painting meanwhile touches no row
  // The recordset has to be read again before the grid is bound to it again; in the other order
  // the grid would take up rows that include the deleted one.
  ASSERT_TRUE(rs.Requery());
  grid->Rebind();
  EXPECT_EQ(grid->RecordCount(), 2);
  EXPECT_EQ(grid->Column(HH).CellText(0), QStringLiteral("A2"));
  // A2 has moved up to grid row 0, where the pending text was. Its stored value is unchanged, so
  // the text was not applied by position to the record that took the place.
  EXPECT_EQ(stored(QStringLiteral("HH"), 2).toString(), QStringLiteral("A2"));
}

// A plain click selects one row, Control toggles a row, and Shift extends from the last plain
// click. The selection is a list of bookmarks in the order of the clicks, which is why row 2 comes
// before row 0.
TEST_F(GridTest, RecordSelectorsSelectRowsAndSelectedRowsCanBeDeleted) {
  clickSelector(2);
  clickSelector(0, Qt::ControlModifier);
  const qint64 b0 = grid->RowBookmark(0), b1 = grid->RowBookmark(1), b2 = grid->RowBookmark(2);
  EXPECT_EQ(grid->SelectedBookmarks(), (QList<qint64>{b2, b0}));
  clickSelector(0, Qt::ControlModifier);
  EXPECT_EQ(grid->SelectedBookmarks(), QList<qint64>{b2});
  clickSelector(2);
  clickSelector(0, Qt::ShiftModifier);
  EXPECT_EQ(grid->SelectedBookmarks().size(), 3);
  clickCell(main(), 1, HH);  // a click on a cell clears the selection
  EXPECT_TRUE(grid->SelectedBookmarks().isEmpty());

  grid->SelectRow(b0);
  grid->SelectRow(b2);
  QStringList events;
  // This handler leaves its cancel argument untouched, so the deletes go ahead. Two rows with a
  // before and an after event each make the four events counted below.
  QObject::connect(grid.get(), &CDataGrid::beforeDelete, [&](bool*) { events << QStringLiteral("before"); });
  QObject::connect(grid.get(), &CDataGrid::afterDelete, [&] { events << QStringLiteral("after"); });
  for (qint64 b : grid->SelectedBookmarks()) EXPECT_TRUE(grid->DeleteRow(b));
  EXPECT_EQ(events.size(), 4);
  EXPECT_TRUE(grid->SelectedBookmarks().isEmpty());
  EXPECT_EQ(grid->RecordCount(), 1);
  // With rows 0 and 2 gone, the former row 1 now sits at row 0. Its bookmark still finds it,
  // whereas a kept row number would not.
  EXPECT_EQ(grid->RowOfBookmark(b1), 0);  // bookmarks survive deletes of other rows
  EXPECT_EQ(storedCount(), 1);
  EXPECT_EQ(stored(QStringLiteral("HH"), 2).toString(), QStringLiteral("A2"));

  grid->SetAllowDelete(false);
  EXPECT_FALSE(grid->DeleteRow(b1));
  EXPECT_EQ(storedCount(), 1);
}

// The selection is reported as display positions and not as column indexes. In the initial order
// the two agree: SYXH alone gives 2 to 2, and Shift with MASS extends it to 2 to 4. A start of -1
// means no column is selected.
TEST_F(GridTest, ColumnHeadersSelectARangeOfDisplayPositions) {
  clickHeader(SYXH);
  EXPECT_EQ(grid->SelStartCol(), grid->DisplayPosition(SYXH));
  EXPECT_EQ(grid->SelEndCol(), grid->DisplayPosition(SYXH));
  clickHeader(MASS, Qt::ShiftModifier);
  EXPECT_EQ(grid->SelStartCol(), grid->DisplayPosition(SYXH));
  EXPECT_EQ(grid->SelEndCol(), grid->DisplayPosition(MASS));
  clickCell(main(), 0, ZKBH);
  EXPECT_EQ(grid->SelStartCol(), -1);
}

TEST_F(GridTest, FixedColumnsLiveInTheirOwnPaneThatScrollsWithTheOther) {
  for (int i = 0; i < 60; ++i)
    db.Execute(QStringLiteral("INSERT INTO Rec (GCSY, ZKBH, SYXH, HH) VALUES (1, 'ZK9', ?, 'X')"), {100 + i});
  rs.Requery();
  grid->Rebind();
  grid->Column(KIND).SetVisible(false);
  // Both panes have the same columns, and each hides those that belong to the other. KIND, hidden
  // beforehand, must stay hidden in both, which is why the check for the second pane excludes it.
  grid->FixColumns({ZKBH, SYXH});
  ASSERT_EQ(grid->SplitCount(), 2);
  QTableView* fixed = grid->PaneView(0);
  QTableView* rest = grid->PaneView(1);
  for (int c = 0; c < grid->ColumnCount(); ++c) {
    const bool inFixed = c == ZKBH || c == SYXH;
    EXPECT_EQ(!fixed->isColumnHidden(c), inFixed) << c;
    EXPECT_EQ(!rest->isColumnHidden(c), !inFixed && c != KIND) << c;
    EXPECT_EQ(grid->Column(c).IsVisible(0), inFixed) << c;
  }
  EXPECT_TRUE(fixed->isVisible());
  EXPECT_EQ(grid->LastVisiblePosition(), grid->DisplayPosition(FLAG));

  // The cursor crosses from the fixed pane into the other with the arrow keys.
  grid->SetCurrentCell(0, SYXH);
  fixed->setFocus();
  key(Qt::Key_Right);
  EXPECT_EQ(grid->CurrentColumn(), GCSY);
  EXPECT_TRUE(rest->hasFocus());
  key(Qt::Key_Left);
  EXPECT_EQ(grid->CurrentColumn(), SYXH);

  // The panes scroll vertically as one: a value set on the main pane's bar must reach the fixed
  // pane, otherwise the two halves of a record would stand at different heights.
  rest->verticalScrollBar()->setValue(20);
  EXPECT_EQ(fixed->verticalScrollBar()->value(), 20);
  EXPECT_EQ(fixed->rowAt(0), rest->rowAt(0));
  QCoreApplication::processEvents();  // the panes are laid out
  rest->verticalScrollBar()->setValue(rest->verticalScrollBar()->maximum());
  EXPECT_EQ(fixed->rowAt(1), rest->rowAt(1)) << "rows stay level at the end too";

  grid->FixColumns({HH});  // already fixed: nothing changes
  EXPECT_FALSE(grid->Column(HH).IsVisible(0));
  // The remaining pane gets the fixed columns back. KIND stays hidden, because it was hidden by
  // its own setting and not by the split.
  grid->RemoveFixedPane();
  EXPECT_EQ(grid->SplitCount(), 1);
  EXPECT_FALSE(grid->PaneView(0)->isColumnHidden(ZKBH));
  EXPECT_TRUE(grid->PaneView(0)->isColumnHidden(KIND));
}

TEST_F(GridTest, TheFixedPaneNeverScrollsSideways) {
  grid->FixColumns({ZKBH, SYXH});
  QTableView* fixed = grid->PaneView(0);
  // Checks two things: the pane is not scrolled sideways, and its viewport is at least as wide as
  // its columns together. The second is needed because an offset of 0 could still leave the last
  // column cut off.
  auto shownWhole = [&](const char* when) {
    // One pass of the event loop can post further layout work, so several passes are made before
    // anything is measured.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(fixed->horizontalScrollBar()->value(), 0) << when;
    EXPECT_GE(fixed->viewport()->width(), fixed->horizontalHeader()->length()) << when;
  };
  shownWhole("fixed");
  // More rows widen the record selectors' numbers.
  for (int i = 0; i < 150; ++i)
    db.Execute(QStringLiteral("INSERT INTO Rec (GCSY, ZKBH, SYXH, HH) VALUES (1, 'ZK9', ?, 'X')"), {100 + i});
  rs.Requery();
  grid->Rebind();
  shownWhole("rows added");
  // A new row typed in the main pane and written with Enter.
  grid->SetCurrentCell(grid->RecordCount(), HH);
  main()->setFocus();
  type(QStringLiteral("Z9"));
  key(Qt::Key_Return);
  shownWhole("new row");
  // The cursor put on a fixed cell far down, and on the last main column.
  grid->SetCurrentCell(grid->RecordCount() - 1, SYXH);
  fixed->setFocus();
  key(Qt::Key_Right);
  shownWhole("crossing");
  grid->SetCurrentCell(0, FLAG);
  shownWhole("last column");
}

TEST_F(GridTest, ValueListsShowTextsAndCheckBoxesTickMinusOne) {
  grid->Column(KIND).SetPresentation(CDataGridColumn::ComboBox);
  // The list holds integers while KIND is a text column, so the stored "1" has to match the item
  // 1. Translated, row 0 shows the text of 1 and row 1 the text of 0.
  grid->Column(KIND).SetValueItems({{1, QStringLiteral("是")}, {0, QStringLiteral("否")}, {-1, QStringLiteral("未定")}});
  grid->Column(KIND).SetTranslate(true);
  grid->Column(FLAG).SetPresentation(CDataGridColumn::CheckBox);
  EXPECT_EQ(grid->Column(KIND).CellText(0), QStringLiteral("是"));
  EXPECT_EQ(grid->Column(KIND).CellText(1), QStringLiteral("否"));
  // Row 1 holds -1 and is ticked. The cell gives its state through the check role and no display
  // text, so no number is drawn beside the box.
  EXPECT_EQ(grid->Model()->index(1, FLAG).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  EXPECT_EQ(grid->Model()->index(0, FLAG).data(Qt::DisplayRole).toString(), QString());

  grid->SetCurrentCell(0, KIND);
  key(Qt::Key_F2);
  // The editor is a child of the viewport and exists only while the cell is being edited, so it is
  // looked up after F2.
  auto* combo = main()->viewport()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 3);
  EXPECT_FALSE(combo->isEditable());  // coded values are chosen, not typed
  // Index 2 is the item with the value -1. The cell then shows the item's text, but the table
  // receives the value, as the text "-1".
  combo->setCurrentIndex(2);
  key(Qt::Key_Tab);
  EXPECT_EQ(grid->Column(KIND).CellText(0), QStringLiteral("未定"));
  ASSERT_TRUE(grid->Update());
  EXPECT_EQ(stored(QStringLiteral("KIND"), 1).toString(), QStringLiteral("-1"));

  // Space and a click in the box tick and untick; a refused edit leaves the box alone.
  grid->SetCurrentCell(0, FLAG);
  main()->setFocus();
  key(Qt::Key_Space);
  EXPECT_EQ(grid->Column(FLAG).Value().toInt(), -1);
  clickCell(main(), 0, FLAG);
  EXPECT_EQ(grid->Column(FLAG).Value().toInt(), 0);
  bool refuse = true;
  // Ticking a box counts as an edit and asks beforeColEdit as well. The first Space is refused and
  // the value stays 0; the second is allowed and gives -1.
  QObject::connect(grid.get(), &CDataGrid::beforeColEdit, [&](int, int, int, bool* cancel) { *cancel = refuse; });
  key(Qt::Key_Space);
  EXPECT_EQ(grid->Column(FLAG).Value().toInt(), 0);
  refuse = false;
  key(Qt::Key_Space);
  ASSERT_TRUE(grid->Update());
  EXPECT_EQ(stored(QStringLiteral("FLAG"), 1).toInt(), -1);
}

TEST_F(GridTest, FormatAndStyleQuestionsShapeWhatIsPainted) {
  db.Execute(QStringLiteral("UPDATE Rec SET MASS = 1.236 WHERE SYXH = 1"));
  rs.Requery();
  grid->Rebind();
  // The handler changes the value it is handed, here rounding it to two decimals: 1.236 times 100
  // is 123.6, rounded 124, divided 1.24. That value is for display; CellValue still returns 1.236.
  QObject::connect(grid.get(), &CDataGrid::formatText, [](int, QVariant* v, qint64) { *v = std::round(v->toDouble() * 100) / 100; });
  EXPECT_EQ(grid->Column(MASS).CellText(0), QStringLiteral("1.236"));  // no format question asked yet
  grid->Column(MASS).SetFormatText(true);
  EXPECT_EQ(grid->Column(MASS).CellText(0), QStringLiteral("1.24"));
  EXPECT_DOUBLE_EQ(grid->Column(MASS).CellValue(0).toDouble(), 1.236);

  auto background = [&](int row, int column) {
    return grid->Model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
  };
  grid->SetOddEvenRows(true, QColor(255, 255, 255), QColor(234, 234, 234));
  EXPECT_EQ(background(0, HH), QColor(255, 255, 255));
  EXPECT_EQ(background(1, HH), QColor(234, 234, 234));

  // Comparing bookmarks marks the current row, so the colour must follow the cursor. On row 1 it
  // also has to win over the even-row grey set above.
  QObject::connect(grid.get(), &CDataGrid::fetchRowStyle, [&](int, qint64 bookmark, CGridStyle* s) {
    if (bookmark == grid->Bookmark()) s->background = QColor(166, 202, 240);
  });
  QObject::connect(grid.get(), &CDataGrid::fetchCellStyle, [&](qint64, int column, CGridStyle* s) {
    if (column == MASS) s->foreground = Qt::red;
  });
  // The handlers alone change nothing. The row question is switched on for the grid and the cell
  // question per column, so HH below has no foreground of its own.
  grid->SetFetchRowStyle(true);
  grid->Column(MASS).SetFetchStyle(true);
  grid->SetCurrentCell(1, HH);
  EXPECT_EQ(background(1, HH), QColor(166, 202, 240));
  EXPECT_EQ(background(0, HH), QColor(255, 255, 255));
  EXPECT_EQ(grid->Model()->index(0, MASS).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
  EXPECT_FALSE(grid->Model()->index(0, HH).data(Qt::ForegroundRole).isValid());

  grid->Column(ZKBH).SetMerge(true);  // ZK1 of the second row is shown once
  EXPECT_EQ(grid->Model()->index(0, ZKBH).data().toString(), QStringLiteral("ZK1"));
  EXPECT_EQ(grid->Model()->index(1, ZKBH).data().toString(), QString());
  EXPECT_EQ(grid->Model()->index(2, ZKBH).data().toString(), QStringLiteral("ZK2"));
  // A repeated value right of a merged column joins the cell above only inside
  // that column's run: the equal project ids of ZK1 and ZK2 stay two cells.
  grid->SetDisplayPosition(GCSY, grid->ColumnCount() - 1);
  grid->Column(GCSY).SetMerge(true);
  EXPECT_EQ(grid->Model()->index(1, GCSY).data().toString(), QString());
  EXPECT_EQ(grid->Model()->index(2, GCSY).data().toString(), QStringLiteral("1"));
}

// The owner can refuse a move or a resize, and the header must then go back by itself. Both are
// made through the header directly, so the grid learns of them from the header as it would when
// the user drags.
TEST_F(GridTest, ColumnMovesAndResizesAskTheOwner) {
  bool refuse = true;
  QList<int> moves, resizes;
  QObject::connect(grid.get(), &CDataGrid::columnMove, [&](int position, bool* cancel) {
    moves << position;
    *cancel = refuse;
  });
  QList<double> widthsSeen;  // the owner stores the width it sees when asked
  QObject::connect(grid.get(), &CDataGrid::colResize, [&](int column, bool* cancel) {
    resizes << column;
    widthsSeen << grid->Column(column).Width();
    *cancel = refuse;
  });
  QHeaderView* header = main()->horizontalHeader();
  // The first argument is the column's present visual index and the second its target, which is
  // also the position the owner is asked about.
  header->moveSection(header->visualIndex(MASS), 1);  // as a drag would
  EXPECT_EQ(moves, QList<int>{1});
  EXPECT_EQ(grid->DisplayPosition(MASS), MASS);
  header->resizeSection(HH, 140);
  EXPECT_EQ(resizes, QList<int>{HH});
  // The width returns to 75 after the refusal. While the owner was being asked, Width() already
  // gave the new 140, as the recorded list confirms at the end.
  EXPECT_EQ(header->sectionSize(HH), 75);
  EXPECT_DOUBLE_EQ(grid->Column(HH).Width(), 75.0);

  refuse = false;
  header->moveSection(header->visualIndex(MASS), 1);
  EXPECT_EQ(grid->DisplayPosition(MASS), 1);
  EXPECT_EQ(grid->ColumnAtPosition(1), MASS);
  // MASS has taken position 1, so ZKBH, which stood there, moves on to 2.
  EXPECT_EQ(grid->DisplayPosition(ZKBH), 2);
  header->resizeSection(HH, 140);
  EXPECT_DOUBLE_EQ(grid->Column(HH).Width(), 140.0);
  EXPECT_EQ(widthsSeen, (QList<double>{140.0, 140.0}));

  // A rebind that holds the layout keeps order and widths.
  rs.Requery();
  grid->Rebind();
  EXPECT_EQ(grid->DisplayPosition(MASS), 1);
  EXPECT_DOUBLE_EQ(grid->Column(HH).Width(), 140.0);
  // With false the layout is not kept, and MASS is back at its original position 4.
  grid->SetDataSource(&rs, false);
  EXPECT_EQ(grid->DisplayPosition(MASS), MASS);
}

TEST_F(GridTest, KeyAndMouseEventsReachTheOwnerFirst) {
  QList<QPair<int, int>> downs;
  // The key is passed by pointer, and what the owner leaves there is what the grid acts on. The
  // original code is recorded first, before it is cleared or replaced.
  QObject::connect(grid.get(), &CDataGrid::keyDown, [&](int* k, int shift) {
    downs << qMakePair(*k, shift);
    if (*k == Qt::Key_Down) *k = 0;                 // consumed: the cursor stays
    if (*k == Qt::Key_Insert) *k = Qt::Key_F2;      // turned into another key
  });
  QList<int> presses;
  QObject::connect(grid.get(), &CDataGrid::keyPress, [&](int* ch) { presses << *ch; });
  grid->SetCurrentCell(0, HH);
  main()->setFocus();
  key(Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(grid->CurrentRow(), 0);
  // Shift and Control held together arrive as the single number 3.
  EXPECT_EQ(downs.back(), qMakePair(int(Qt::Key_Down), 3));
  key(Qt::Key_Insert);
  EXPECT_TRUE(grid->IsEditActive());
  key(Qt::Key_Escape);
  // The Escape went to the open editor, yet its character 27 still reached the owner of the grid.
  EXPECT_EQ(presses.back(), 27);

  QList<int> buttons;
  int clicks = 0;
  // Positions arrive relative to the grid and not to the viewport that received the click, hence
  // the check against the grid's own rectangle. The left button is reported as 1 and the right one
  // as 2.
  QObject::connect(grid.get(), &CDataGrid::mouseUp, [&](int button, int, int x, int y) {
    buttons << button;
    EXPECT_TRUE(grid->rect().contains(x, y));
  });
  QObject::connect(grid.get(), &CDataGrid::click, [&] { ++clicks; });
  const QPoint p = main()->visualRect(grid->Model()->index(2, MASS)).center();
  QTest::mouseClick(main()->viewport(), Qt::RightButton, {}, p);
  EXPECT_EQ(buttons, QList<int>{2});
  EXPECT_EQ(grid->CurrentRow(), 0) << "the right button does not move the cursor";
  QTest::mouseClick(main()->viewport(), Qt::LeftButton, {}, p);
  EXPECT_EQ(buttons.back(), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(grid->CurrentRow(), 2);

  int posted = -1;
  QObject::connect(grid.get(), &CDataGrid::postEvent, [&](int code) { posted = code; });
  // The message is delivered by the event loop and not during the call, so the code is still -1
  // right after posting.
  grid->PostMsg(2);
  EXPECT_EQ(posted, -1);
  QCoreApplication::processEvents();
  EXPECT_EQ(posted, 2);
}

TEST_F(GridTest, CodeWalkingTheRecordsetTakesTheGridAlong) {
  // The habit of the forms: move the bound recordset, write through the grid's columns.
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) EXPECT_TRUE(grid->Column(HH).SetText(QStringLiteral("T%1").arg(rs.GetAbsolutePosition())));
  // The last row has no later record whose turn would write it, so an explicit Update finishes the
  // job.
  EXPECT_TRUE(grid->Update());
  // The absolute position counts from 0, so the record with SYXH 1 received T0.
  EXPECT_EQ(stored(QStringLiteral("HH"), 1).toString(), QStringLiteral("T0"));
  EXPECT_EQ(stored(QStringLiteral("HH"), 2).toString(), QStringLiteral("T1"));
  EXPECT_EQ(stored(QStringLiteral("HH"), 3).toString(), QStringLiteral("T2"));

  // The grid's own moves do the same, and a clone walks without moving anything.
  ASSERT_TRUE(grid->MoveFirst());
  int n = 0;
  // The clone keeps a cursor of its own, so walking it to the end leaves the grid on row 0.
  CADORecordset clone = grid->Clone();
  for (clone.MoveFirst(); !clone.IsEOF(); clone.MoveNext()) ++n;
  EXPECT_EQ(n, 3);
  EXPECT_EQ(grid->CurrentRow(), 0);
  EXPECT_TRUE(grid->MoveNext());
  EXPECT_TRUE(grid->MoveNext());
  EXPECT_TRUE(grid->MoveNext());  // onto the new-row line
  EXPECT_TRUE(grid->IsAfterLast());
  EXPECT_FALSE(grid->MoveNext());
  // From row 0 three moves lead over rows 1 and 2 to the new-row line, and a fourth is refused.
  // That line has no record yet, so its bookmark is 0.
  EXPECT_EQ(grid->Bookmark(), 0);
}

TEST_F(GridTest, PrintsEveryRowWithTheTitleAndPageLine) {
  for (int i = 0; i < 120; ++i)
    db.Execute(QStringLiteral("INSERT INTO Rec (GCSY, ZKBH, SYXH, HH, MASS) VALUES (1, '钻孔', ?, 'X', ?)"), {10 + i, i * 0.5});
  // Characters beyond the BMP, whose glyphs Qt's writer leaves without text.
  db.Execute(QStringLiteral("UPDATE Rec SET HH = 'T𠮷3' WHERE SYXH = 10"));
  db.Execute(QStringLiteral("UPDATE Rec SET HH = '😀A' WHERE SYXH = 11"));
  rs.Requery();
  grid->Rebind();
  grid->Column(HH).SetCaption(QStringLiteral("盒号"));
  const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  const int pages = grid->Print(&printer);
  // More than one page is needed, otherwise the checks of the first and the last page line would
  // look at the same text.
  ASSERT_GE(pages, 2);
  QProcess p;
  // The dash sends the extracted text to standard output, and waiting with -1 sets no time limit.
  // If the tool is not installed, the assertion below ends the test.
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(-1));
  // The text reads as printed: 一 and 页, not the radicals ⼀ and ⻚ that share their glyphs.
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("数据一览表")));
  EXPECT_TRUE(text.contains(QStringLiteral("盒号")));
  EXPECT_TRUE(text.contains(QStringLiteral("第1页 共%1页").arg(pages)));
  EXPECT_TRUE(text.contains(QStringLiteral("第%1页 共%1页").arg(pages)));
  EXPECT_TRUE(text.contains(QStringLiteral("59.5")));  // the last row is printed
  EXPECT_TRUE(text.contains(QStringLiteral("T𠮷3"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("😀A"))) << text.toStdString();

  // The preview paints the same pages; close it as a user would.
  onDialog<QWidget>([](QWidget* w) { w->close(); });
  // Returns once the handler registered above has closed the window; without that handler the test
  // would wait here for a user.
  grid->PrintPreview();
}

// The preview window reads like the laboratory's: a File and a View menu
// beside the toolbar, and printing asks for all pages or the page in view
// before the printer; the page in view prints alone, numbered among all.
TEST_F(GridTest, PreviewMenusAndPrintingThePageInView) {
  for (int i = 0; i < 120; ++i)
    db.Execute(QStringLiteral("INSERT INTO Rec (GCSY, ZKBH, SYXH, HH, MASS) VALUES (1, '钻孔', ?, 'X', ?)"),
               {10 + i, i * 0.5});
  rs.Requery();
  grid->Rebind();
  const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
  QStringList menus, fileEntries, viewEntries, rangeTexts;
  QString zoomTip, rangeTitle;
  int pages = 0, afterNext = 0, afterLast = 0, afterFirst = 0;
  QStringList zooms;
  bool previewCame = false;
  // This body runs while PrintPreview is blocked in its dialog. It only collects what it sees in
  // the outer variables, which are compared after the preview has closed.
  onDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
    previewCame = true;
    auto* preview = d->findChild<QPrintPreviewWidget*>();
    auto* bar = d->findChild<QMenuBar*>();
    ASSERT_TRUE(preview && bar);
    // Entries are found by their full text, including the mnemonic such as (&N), so changing a
    // shortcut letter also changes the key needed here.
    QHash<QString, QAction*> entries;
    for (QAction* top : bar->actions()) {
      menus << top->text();
      for (QAction* a : top->menu()->actions()) {
        (top->text() == QStringLiteral("文件") ? fileEntries : viewEntries) << a->text();
        entries.insert(a->text(), a);
      }
    }
    if (auto* zoom = d->findChild<QComboBox*>()) zoomTip = zoom->toolTip();
    pages = preview->pageCount();
    // The zoom entries run the toolbar's own buttons.
    for (QAction* tool : d->findChildren<QAction*>())
      if (tool->text() == QStringLiteral("放大") || tool->text() == QStringLiteral("缩小"))
        QObject::connect(tool, &QAction::triggered, [&zooms, tool] { zooms << tool->text(); });
    entries.value(QStringLiteral("放大(&I)"))->trigger();
    entries.value(QStringLiteral("缩小(&O)"))->trigger();
    entries.value(QStringLiteral("下一页(&N)"))->trigger();
    afterNext = preview->currentPage();
    entries.value(QStringLiteral("最后一页(&L)"))->trigger();
    afterLast = preview->currentPage();
    entries.value(QStringLiteral("第一页(&F)"))->trigger();
    afterFirst = preview->currentPage();
    // Steps forward once more from the first page, so that page 2 is in view when the printing
    // starts.
    entries.value(QStringLiteral("下一页(&N)"))->trigger();

    // The preview's own printer is turned to a PDF file, so the result can be read back and no
    // real device is involved.
    d->printer()->setOutputFormat(QPrinter::PdfFormat);
    d->printer()->setOutputFileName(pdf);
    // Printing opens two dialogs, one inside the other: the choice of pages and then the printer
    // dialog. Each handler is registered before the step that opens its dialog, and the inner one
    // is set just before the outer one is accepted.
    onDialog<QDialog>([&](QDialog* ask) {
      rangeTitle = ask->windowTitle();
      for (QAbstractButton* b : ask->findChildren<QAbstractButton*>()) rangeTexts << b->text();
      ask->findChild<QRadioButton*>(QStringLiteral("currentPage"))->setChecked(true);
      onDialog<QPrintDialog>([](QPrintDialog* choose) { choose->accept(); });
      ask->accept();
    });
    entries.value(QStringLiteral("打印(&P)"))->trigger();
    entries.value(QStringLiteral("退出(&X)"))->trigger();
  });
  grid->PrintPreview();
  // A failed ASSERT inside the handler leaves the handler alone and not the test. The flag shows
  // whether it ran at all, as the values compared below would otherwise still be their initial
  // ones.
  ASSERT_TRUE(previewCame);

  EXPECT_EQ(menus, (QStringList{QStringLiteral("文件"), QStringLiteral("视图")}));
  EXPECT_EQ(fileEntries, (QStringList{QStringLiteral("打印(&P)"), QStringLiteral("退出(&X)")}));
  EXPECT_EQ(viewEntries,
            (QStringList{QStringLiteral("放大(&I)"), QStringLiteral("缩小(&O)"), QStringLiteral("同当前窗口(&W)"),
                         QStringLiteral("第一页(&F)"), QStringLiteral("前一页(&P)"), QStringLiteral("下一页(&N)"),
                         QStringLiteral("最后一页(&L)")}));
  EXPECT_EQ(zoomTip, QStringLiteral("缩放比例"));
  // With three pages or more, page 2 is neither the first nor the last, and the absence of a line
  // for page 3 further down says something.
  ASSERT_GE(pages, 3);
  EXPECT_EQ(zooms, (QStringList{QStringLiteral("放大"), QStringLiteral("缩小")}));
  EXPECT_EQ(afterNext, 2);
  EXPECT_EQ(afterLast, pages);
  EXPECT_EQ(afterFirst, 1);
  EXPECT_EQ(rangeTitle, QStringLiteral("打印"));
  for (const char* t : {"打印全部(&S)", "打印当前页(&C)", "确定", "取消"})
    EXPECT_TRUE(rangeTexts.contains(QString::fromUtf8(t))) << t << " not in " << rangeTexts.join(u'|').toStdString();

  // Only the second page went to the printer.
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(-1));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  // The single printed page keeps its number and the full page count, so it fits among the others
  // of a complete print.
  EXPECT_TRUE(text.contains(QStringLiteral("第2页 共%1页").arg(pages))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("第1页")));
  EXPECT_FALSE(text.contains(QStringLiteral("第3页")));
}

// What the grid prints into a PDF reads back as printed, in the CJK faces
// too: the digits and signs after a letter ("NC6-01", "ZK1-4") as well. A
// PDF that cannot be written whole is named with the reason, from Print
// and from the preview's print.
TEST_F(GridTest, APrintedPdfReadsAsPrintedOrTheFailureIsNamed) {
  db.Execute(QStringLiteral("INSERT INTO Rec (GCSY, ZKBH, SYXH, HH, MASS) VALUES (1, 'NC6-01', 4, 'ZK1-4', 0.655)"));
  rs.Requery();
  grid->Rebind();
  grid->PrintInfo().title = QStringLiteral("含水率试验 d60=0.655");
  const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
  for (const char* face : {"Noto Serif CJK SC", "Noto Sans CJK SC"}) {
    SCOPED_TRACE(face);
    grid->setFont(QFont(QString::fromUtf8(face), 10));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Print returns the number of pages, and 0 when it failed, in which case PrintFailure holds
    // the reason. Six short records fit on one page... the count is therefore exact.
    ASSERT_EQ(grid->Print(&printer), 1) << grid->PrintFailure().toStdString();
    EXPECT_TRUE(grid->PrintFailure().isEmpty());
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(-1));
    // The extracted text can hold spaces and breaks from the page's layout, so whitespace is
    // removed before comparing. The expected title is written without its space for the same
    // reason.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
    for (const char* shown : {"含水率试验d60=0.655", "NC6-01", "ZK1-4", "0.655", "ZK2", "A2", "11.25"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << " not in " << text.toStdString();
  }

  // The medium takes no more than a few kilobytes (a full disk).
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  const QString reason = QStringLiteral("无法写入文件 %1：文件超出了系统允许的大小").arg(QDir::toNativeSeparators(pdf));
  {
    // The limit has a block of its own so that it covers this one Print call and no later step. If
    // it could not be put in effect, the test stops, since a successful print would then prove
    // nothing.
    FileSizeLimit limit(3000);
    ASSERT_TRUE(limit.inEffect());
    EXPECT_EQ(grid->Print(&printer), 0);
  }
  EXPECT_EQ(grid->PrintFailure(), reason);
  // Nor does a PDF the medium cut short, or whose sync failed, take the
  // place of an earlier file.
  cutmedium::ExpectEveryWriterKeepsTheOldFile({{"grid printed to PDF",
                                                [&](const QString& path, QString* told) {
                                                  QPrinter to(QPrinter::HighResolution);
                                                  to.setOutputFormat(QPrinter::PdfFormat);
                                                  to.setOutputFileName(path);
                                                  // Success means exactly one page, and the reason is
                                                  // copied out right after the call, before another
                                                  // print can replace it.
                                                  const bool printed = grid->Print(&to) == 1;
                                                  *told = grid->PrintFailure();
                                                  return printed;
                                                },
                                                true}});

  // The preview's message puts the title and the word for failure before the same reason that
  // Print gave, so both paths are held to one wording.
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("打印表格 含水率试验 d60=0.655 失败:\n") + reason);
  onDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
    d->printer()->setOutputFormat(QPrinter::PdfFormat);
    d->printer()->setOutputFileName(pdf);
    onDialog<QDialog>([](QDialog* ask) {
      onDialog<QPrintDialog>([](QPrintDialog* choose) { choose->accept(); });
      ask->accept();
    });
    {
      // The limit must be in effect while the print entry runs, because both dialogs and the
      // writing of the file happen inside that trigger.
      FileSizeLimit limit(3000);
      for (QAction* a : d->findChild<QMenuBar*>()->actions().first()->menu()->actions())
        if (a->text() == QStringLiteral("打印(&P)")) a->trigger();
    }
    // The failure leaves the preview open, so it is closed here to let PrintPreview return.
    d->reject();
  });
  grid->PrintPreview();
  EXPECT_EQ(boxes.shown().size(), 1);
}

// A lab number followed by a mark no installed face holds (U+0711, Syriac):
// shown and printed, the number in its face and the mark as a box after it;
// the PDF's text reads the number.
TEST_F(GridTest, AMarkNoFaceHoldsShowsAndPrintsAsABox) {
  const QString pdf = dir.filePath(QStringLiteral("marks.pdf"));
  // Stores a number in the first record, prints the grid and returns the page as a picture.
  // Calling it twice with numbers that differ by the mark gives two pages whose differences come
  // from the mark.
  const auto printed = [&](const QString& number) {
    db.Execute(QStringLiteral("UPDATE Rec SET HH = ? WHERE SYXH = 1"), {number});
    rs.Requery();
    grid->Rebind();
    grid->grab();  // painted on screen
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    EXPECT_EQ(grid->Print(&printer), 1) << grid->PrintFailure().toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(-1);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("ZK1-2"))) << text.toStdString();
    // Renders at 100 dots per inch in grey. The tool adds .png to the output name, so the picture
    // lies beside the PDF. It is loaded before the function returns, as the second run writes the
    // same files again.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, pdf});
    p.waitForFinished(-1);
    return QImage(pdf + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
  };
  const QImage marked = printed(QStringLiteral("ZK1-2") + QChar(0x0711)), plain = printed(QStringLiteral("ZK1-2"));
  ASSERT_FALSE(marked.isNull());
  // The loops below use one pair of coordinates for both pictures, so the sizes must agree.
  ASSERT_EQ(marked.size(), plain.size());
  // The box: ink where the number alone has none, about as tall as the digits.
  QRect apart;
  // Collects the smallest rectangle around the pixels whose brightness differs by more than 60 of
  // 255; fainter differences are ignored.
  for (int y = 0; y < marked.height(); ++y)
    for (int x = 0; x < marked.width(); ++x)
      if (std::abs(marked.constScanLine(y)[x] - plain.constScanLine(y)[x]) > 60) apart |= QRect(x, y, 1, 1);
  // At 100 dots per inch, 8 pixels are about 2 mm.
  EXPECT_GE(apart.height(), 8);
  EXPECT_GE(apart.width(), 4);
  int plainInk = 0;
  // Counts dark pixels of the plain print inside that rectangle. If the mark had shifted or
  // changed the digits, they would be part of the difference and the count would not be 0.
  for (int y = apart.top(); y <= apart.bottom(); ++y)
    for (int x = apart.left(); x <= apart.right(); ++x) plainInk += plain.constScanLine(y)[x] < 128;
  EXPECT_EQ(plainInk, 0) << "the number is drawn as it is without the mark";
}

TEST_F(GridTest, CellTipsComeFromTheOwner) {
  QList<QList<int>> asked;
  // The question carries pane, column and row, and special places have numbers of their own: row
  // -1 is the column header, row -5 the new-row line, and column -1 the record selectors.
  QObject::connect(grid.get(), &CDataGrid::fetchCellTips, [&](int pane, int column, int row, QString* tip) {
    asked << QList<int>{pane, column, row};
    *tip = QStringLiteral("提示");
  });
  grid->SetCellTips(1, 0);
  // Each hover asks once its tip time (none here) has passed.
  auto hover = [&](QWidget* w, QPoint p) {
    // The count before the move is kept so that the wait ends with the first new question and not
    // with one from an earlier hover.
    const qsizetype before = asked.size();
    QTest::mouseMove(w, p);
    // A move event is also sent directly to the widget, so the hover does not depend on the window
    // system delivering the simulated pointer movement.
    QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    waitFor([&] { return asked.size() > before; });
  };
  QHeaderView* h = main()->horizontalHeader();
  hover(h->viewport(), QPoint(h->sectionViewportPosition(HH) + 5, h->height() / 2));
  hover(main()->viewport(), main()->visualRect(grid->Model()->index(grid->NewRowLine(), HH)).center());
  QHeaderView* v = main()->verticalHeader();
  hover(v->viewport(), QPoint(v->width() / 2, v->sectionViewportPosition(1) + 3));
  ASSERT_GE(asked.size(), 3);
  EXPECT_TRUE(asked.contains(QList<int>{0, HH, -1}));
  EXPECT_TRUE(asked.contains(QList<int>{0, HH, -5}));
  EXPECT_TRUE(asked.contains(QList<int>{0, -1, 1}));
}

TEST(GridNumberText, FixedNotationWithTheFewestDecimalsThatReadBack) {
  struct Case {
    double value;
    const char* text;
  };
  // Small numbers are written out and get no exponent, so 1e-7 becomes 0.0000001. Whole numbers
  // keep their zeros and lose the point, and negative zero loses its sign.
  const Case cases[] = {{30.0, "30"}, {100.0, "100"}, {0.1, "0.1"}, {29.247, "29.247"}, {-0.5, "-0.5"},
                        {1e-7, "0.0000001"}, {123456789.125, "123456789.125"}, {-0.0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(CRecordsetModel::NumberText(c.value), QString::fromLatin1(c.text)) << c.value;
  // Qt treats a null and an empty string as equal here, so the check asks for no text without
  // telling the two apart.
  EXPECT_EQ(CRecordsetModel::NumberText(std::nan("")), QString());
}
