/*
 * Drives the main window as a user would, opening forms, typing, pasting, ticking, deleting and
 * clicking, and fails the test when a step cannot be done. Steps on a grid go through grid(),
 * which finds the table's grid on the open form, and mostly through rowOf(), which turns an FpAt
 * into a row number. Queued events run after a step, so that the form's delayed work is done
 * before the next one. open() sets m_form, on which the form steps depend. Steps add lines to a
 * log that failure messages print, so a failure shows what led up to it.
 */
#include "support/peda/FixedPointBench.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "common/SpecimenFlags.h"
#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/CPEDAApp.h"
#include "peda/core/CFieldInfo.h"
#include "peda/core/Commands.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/FillDownBar.h"
#include "peda/formview/GridClipText.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/EventWait.h"
#include "support/UnwritableProjectDb.h"
#include "support/peda/FormWalk.h"
#include "support/peda/PedaTestApp.h"

namespace {

// Null and blank values both come out empty, so callers need only one isEmpty() test for a cell
// with nothing in it.
QString benchText(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// A widget of the form named `name`, shown and taking input: the page or tab
// holding it brought forward.
template <typename W>
W* benchShown(CPEDAFormView* form, const QString& name) {
  // Several widgets may have the same name, so the first one that is both visible and enabled is
  // taken, not simply the first found.
  auto shown = [&]() -> W* {
    for (W* w : form->findChildren<W*>(name))
      if (w->isVisible() && w->isEnabled()) return w;
    return nullptr;
  };
  if (W* w = shown()) return w;
  W* found = nullptr;
  // The predicate stores the widget as it tests for it; found stays null when no tab brings one
  // up.
  ShowEachTabUntil(form, [&] { return (found = shown()) != nullptr; }, WalkEvents::RunQueued);
  return found;
}

}  // namespace

// Both specimens are rows of borehole ZK1, and each flag gets its test rows for both before any
// form is opened. The handlers set here capture this object and write to its log.
FixedPointBench::FixedPointBench(const QStringList& flags) : m_frame(std::make_unique<MainFrameWithPane>(QSize(1600, 1000))) {
  AddTwoSpecimens(m_frame->t, flags);
  // Each ticked test has its rows, as ticking it in the specimen table makes them.
  for (const QString& specimen : {QStringLiteral("1"), QStringLiteral("2")})
    for (const QString& flag : flags)
      EXPECT_TRUE(specimen::InsertTestRows(m_frame->t.app().m_dbProject, m_frame->t.app().Project().id, flag,
                                           {QStringLiteral("ZK1"), specimen}))
          << flag.toStdString();
  // The pane's lines among the steps that brought them.
  SetMessageSink([this](const QString& line) {
    m_frame->pane << line;
    m_log << QStringLiteral("  pane: ") + line;
  });
  // Boxes are answered as a technician who goes on answers them: told, OK;
  // asked, yes. Every box is in the log.
  ui::setMessageBoxHandler([this](const QString& text, const QString&, unsigned type) {
    m_log << QStringLiteral("  box: ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The low four bits of a message box type are its button set; icon and default-button bits lie
    // above them. MB_YESNO with MB_ICONQUESTION is 0x24, and the mask leaves 4, which is MB_YESNO.
    switch (type & 0xF) {
      case MB_YESNO: return int(IDYES);
      case MB_YESNOCANCEL: return int(IDYES);
      case MB_OKCANCEL: return int(IDOK);
      default: return int(IDOK);
    }
  });
}

// The window goes while the answering handler is still set, so a box shown as it closes is logged
// and answered. Only then is the handler put back that fails the test on a box, since the
// answering one captures this object.
FixedPointBench::~FixedPointBench() {
  m_form = nullptr;
  m_frame.reset();
  ui::setMessageBoxHandler([](const QString& text, const QString&, unsigned) {
    ADD_FAILURE() << "unexpected message box: " << text.toStdString();
    return int(IDCANCEL);
  });
}

// A failed statement marks the test as failed with the database's own error text, but the steps
// after it still run.
void FixedPointBench::config(const QString& sql, const QVariantList& params) {
  CADODataBase& db = m_frame->t.app().m_dbConfig;
  EXPECT_TRUE(db.Execute(sql, params)) << sql.toStdString() << ": " << db.GetLastError().toStdString();
}

void FixedPointBench::project(const QString& sql, const QVariantList& params) {
  CADODataBase& db = m_frame->t.app().m_dbProject;
  EXPECT_TRUE(db.Execute(sql, params)) << sql.toStdString() << ": " << db.GetLastError().toStdString();
}

// Gives the first field of the first row. A result without rows gives an invalid QVariant, which
// toInt() reads as 0.
QVariant FixedPointBench::projectValue(const QString& sql, const QVariantList& params) {
  CADORecordset rs(&m_frame->t.app().m_dbProject);
  EXPECT_TRUE(rs.Open(sql, params)) << sql.toStdString() << ": " << rs.GetLastError().toStdString();
  return rs.IsEOF() ? QVariant() : rs.GetFieldValue(0);
}

QString FixedPointBench::projectDbPath() const { return m_frame->t.app().m_dbProject.GetPath(); }

CPEDAFormView* FixedPointBench::open(const FixedPointForm& f) {
  const cmd::Command* c = cmd::findCommand(f.command);
  // A mode below 0 is left out of the log, 0 is logged as classic and any other as standard. A
  // command that is not found is logged by its number.
  m_log << QStringLiteral("open %1%2").arg(c ? c->text : QString::number(f.command),
                                           f.mode < 0 ? QString() : f.mode ? QStringLiteral(" (standard)") : QStringLiteral(" (classic)"));
  m_form = OpenFormOfCase(m_frame->frame, {f.command, f.mode}, WalkEvents::RunQueued);
  EXPECT_NE(m_form, nullptr) << "the command opens no form\n" << log().toStdString();
  if (m_form) {
    // QApplication::focusWidget() is the focus widget of the active window, and tick() sends its
    // key there.
    QApplication::setActiveWindow(&m_frame->frame);
    runQueuedEvents();
  }
  return m_form;
}

// Without a kept form it closes every child window and clears m_form. With one it spares the
// window that holds it and makes that form the current one again, so later steps go on there.
void FixedPointBench::close() {
  m_log << (m_kept ? QStringLiteral("close the windows beside it") : QStringLiteral("close"));
  // The kept form sits inside its child window, so the window is recognised as an ancestor of the
  // form, not by comparing pointers.
  for (CChildFrame* child : m_frame->frame.ChildFrames())
    if (!m_kept || !child->isAncestorOf(m_kept)) child->close();
  runQueuedEvents();
  if (m_kept) {
    EXPECT_EQ(m_frame->frame.ChildFrames().size(), 1) << "a window stays open\n" << log().toStdString();
    m_form = m_kept;
    QApplication::setActiveWindow(&m_frame->frame);
    runQueuedEvents();
    return;
  }
  EXPECT_TRUE(m_frame->frame.ChildFrames().isEmpty()) << "a window stays open\n" << log().toStdString();
  m_form = nullptr;
}

// Holds for each later close() until this is called again; a null form lets close() shut all
// windows.
void FixedPointBench::keepOpen(CPEDAFormView* form) { m_kept = form; }

// Looks first at what is on show and only then brings tabs forward until the grid appears, so a
// call may change the page in front. With no form open it gives null without a failure of its own;
// callers then leave the step.
CTestGridCtrl* FixedPointBench::grid(const QString& table) {
  if (!m_form) return nullptr;
  // "Table@n": the n-th of the grids the form shows of the table (from 0).
  const QString name = table.section(QLatin1Char('@'), 0, 0);
  const int nth = table.contains(QLatin1Char('@')) ? table.section(QLatin1Char('@'), 1).toInt() : -1;
  CTestGridCtrl* g = nullptr;
  auto shown = [&] {
    int k = 0;
    // Found grid and count start afresh on each try, because the grids on show change with the
    // tab.
    g = nullptr;
    ForEachShownGrid(m_form, [&](CTestGridCtrl* each) {
      if (each->m_strTable.compare(name, Qt::CaseInsensitive) != 0) return;
      // Without "@n" a later match replaces an earlier one, so the last grid shown is taken. With
      // it, k counts the matches from 0: "GuJieRec1@1" is the second grid of that table.
      if (nth < 0 || k++ == nth) g = each;
    });
    return g != nullptr;
  };
  if (!shown()) ShowEachTabUntil(m_form, shown, WalkEvents::RunQueued);
  EXPECT_NE(g, nullptr) << "the form shows no grid of " << table.toStdString() << "\n" << log().toStdString();
  return g;
}

// Tests the kinds of place in the order rowOf() does, so the log names the rule that picks the
// row: a field with its value comes before the current row, a specimen with its number before a
// plain row number. Specimen ZK1-1 with number 2 reads "ZK1-1 #2".
QString FpAt::text() const {
  if (!field.isEmpty()) return QStringLiteral("%1 %2").arg(field, value);
  if (specimen.isEmpty() && number < 0) return QStringLiteral("same row");
  if (!specimen.isEmpty()) return QStringLiteral("%1 #%2").arg(specimen).arg(number);
  return QStringLiteral("row %1").arg(number);
}

// Gives a row counted from 0. A place that matches no record gives the new-row line, so that
// typing there begins a row; a caller that needs an existing record must also compare with
// RecordCount(), as deleteRows() does. Callers take a negative result as no row.
int FixedPointBench::rowOf(const QString& table, const FpAt& at) {
  CTestGridCtrl* g = grid(table);
  if (!g) return -1;
  if (!at.field.isEmpty()) {
    bool number = false;
    const double wanted = at.value.toDouble(&number);
    for (int r = 0; r < g->RecordCount(); ++r) {
      const QString shown = benchText(g->Column(at.field).CellValue(r));
      if (shown == at.value || (number && !shown.isEmpty() && std::abs(shown.toDouble() - wanted) < 1e-9)) return r;
    }
    return g->NewRowLine();
  }
  if (at.specimen.isEmpty() && at.number < 0) return g->CurrentRow();
  // Places count from 1 and rows from 0: with 5 records, 5 gives row 4 and 6 gives the new-row
  // line.
  if (at.specimen.isEmpty()) return at.number - 1 < g->RecordCount() ? at.number - 1 : g->NewRowLine();
  const bool numbered = g->ColumnIndex(QStringLiteral("SYXH")) >= 0;
  int place = 0;
  for (int r = 0; r < g->RecordCount(); ++r) {
    const QString key = benchText(g->Column(QStringLiteral("ZKBH")).CellValue(r)) + QLatin1Char('-') +
                        benchText(g->Column(QStringLiteral("SYBH")).CellValue(r));
    if (key.compare(at.specimen, Qt::CaseInsensitive) != 0) continue;
    ++place;
    // Rows numbered by the form go by their number, the others by their place.
    const QString n = numbered ? benchText(g->Column(QStringLiteral("SYXH")).CellValue(r)) : QString();
    // The place counts numbered rows too. Where one specimen's rows have SYXH 2, 5 and blank, #5
    // is the second row and #3 is the third, blank one.
    if (n.isEmpty() ? place == at.number : n.toInt() == at.number) return r;
  }
  return g->NewRowLine();
}

// Puts text into one cell through the grid's own editor. It does not write the row it typed in, so
// a row can be filled cell by cell; writeRow() writes it at the end.
void FixedPointBench::type(const QString& table, const FpAt& at, const QString& field, const QString& text) {
  m_log << QStringLiteral("  %1 %2 %3 ← \"%4\"").arg(table, at.text(), field, text);
  CTestGridCtrl* g = grid(table);
  if (!g) return;
  int row = rowOf(table, at);
  if (row < 0) {
    // The failure lists the keys of the rows that are there, to show at once whether the specimen
    // or only its number is missing.
    QStringList keys;
    for (int r = 0; r < g->RecordCount(); ++r)
      keys << benchText(g->Column(QStringLiteral("ZKBH")).CellValue(r)) + QLatin1Char('-') +
                  benchText(g->Column(QStringLiteral("SYBH")).CellValue(r));
    ADD_FAILURE() << "no row " << at.text().toStdString() << " in " << table.toStdString() << " (rows of "
                  << keys.join(QStringLiteral(", ")).toStdString() << ")\n" << log().toStdString();
    return;
  }
  // A row still being typed on the new-row line is written before another is begun.
  if (!(at.specimen.isEmpty() && at.number < 0) && row == g->NewRowLine() && g->DataChanged() && g->CurrentRow() == row) {
    // Once the typed line is written, its old row number may stand for that record, so the target
    // is looked up again after the queued work has run.
    g->Update();
    runQueuedEvents();
    row = rowOf(table, at);
  }
  const int column = g->ColumnIndex(field);
  if (column < 0 || !g->SetCurrentCell(row, column)) {
    ADD_FAILURE() << "cannot reach " << field.toStdString() << " of " << table.toStdString() << "\n" << log().toStdString();
    return;
  }
  g->SetEditActive(true);
  // The grid may refuse to open the editor, so its state is read back before any text is set.
  if (!g->IsEditActive()) {
    ADD_FAILURE() << field.toStdString() << " takes no typing\n" << log().toStdString();
    return;
  }
  g->SetEditText(text);
  g->SetEditActive(false);
  runQueuedEvents();
}

void FixedPointBench::typeRow(const QString& table, const FpAt& at, const QStringList& cells) {
  // The first cell finds the row; the others go on in the row the cursor is on
  // (a row begun on the new-row line is typed on before it is written).
  bool first = true;
  for (const QString& c : cells) {
    // Splits at the first "=" only, so the text may hold more of them: "F=a=b" types "a=b" into F.
    const QString field = c.section(QLatin1Char('='), 0, 0), text = c.section(QLatin1Char('='), 1);
    type(table, first ? at : FpAt::current(), field, text);
    first = false;
  }
  writeRow(table);
}

// Presses the space bar in the cell, which turns the box over whatever it held; the log therefore
// says ticked/cleared. The caller must know the state before.
void FixedPointBench::tick(const QString& table, const FpAt& at, const QString& field) {
  m_log << QStringLiteral("  %1 %2 %3 ticked/cleared").arg(table, at.text(), field);
  CTestGridCtrl* g = grid(table);
  if (!g) return;
  const int row = rowOf(table, at);
  const int column = g->ColumnIndex(field);
  if (row < 0 || column < 0 || !g->SetCurrentCell(row, column)) {
    ADD_FAILURE() << "cannot reach " << field.toStdString() << "\n" << log().toStdString();
    return;
  }
  // In a grid split in two, pane 0 takes the focus if it shows the column, otherwise the last pane
  // does. With a single pane the index is 1 - 1 = 0.
  g->PaneView(g->SplitCount() == 2 && g->Column(column).IsVisible(0) ? 0 : g->SplitCount() - 1)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  runQueuedEvents();
}

// Goes through the clipboard and the frame's paste command instead of setting the cell, so the
// command has to find the focused grid by itself. It replaces what the clipboard held.
void FixedPointBench::paste(const QString& table, const FpAt& at, const QString& field, const QString& text) {
  m_log << QStringLiteral("  %1 %2 %3 pasted \"%4\"").arg(table, at.text(), field, text);
  CTestGridCtrl* g = grid(table);
  if (!g) return;
  const int row = rowOf(table, at);
  const int column = g->ColumnIndex(field);
  if (row < 0 || column < 0 || !g->SetCurrentCell(row, column)) {
    ADD_FAILURE() << "cannot reach " << field.toStdString() << " of " << table.toStdString() << "\n" << log().toStdString();
    return;
  }
  // The cell clicked: its grid takes the keys and the commands.
  g->PaneView(g->SplitCount() == 2 && g->Column(column).IsVisible(0) ? 0 : g->SplitCount() - 1)->setFocus();
  runQueuedEvents();
  // As a spreadsheet puts one cell on the clipboard.
  QGuiApplication::clipboard()->setText(text + QStringLiteral("\r\n"));
  EXPECT_TRUE(m_frame->frame.OnCommand(cmd::EditPaste)) << log().toStdString();
  // An open editor is the sign that the cell took the paste; closing it below ends the entry as
  // type() does.
  if (!g->IsEditActive()) {
    ADD_FAILURE() << field.toStdString() << " takes no paste\n" << log().toStdString();
    return;
  }
  g->SetEditActive(false);
  runQueuedEvents();
}

// Pasted text carries no column names, so each row of "FIELD=text" cells is laid out across all
// the columns the grid shows, in their order, before the append command runs.
void FixedPointBench::pasteRows(const QString& table, const QList<QStringList>& rows) {
  m_log << QStringLiteral("  %1 rows pasted: %2").arg(table).arg(rows.size());
  CTestGridCtrl* g = grid(table);
  if (!g) return;
  const QList<int> shown = CPEDAFormView::ShownColumns(*g);
  QStringList fields;
  for (int c : shown) fields << g->Column(c).DataField();
  m_log << QStringLiteral("    columns: ") + fields.join(QLatin1Char(' '));
  // The specimen's keys as the rows the technician copied them from carry them.
  const int last = g->RecordCount() - 1;
  QList<QStringList> lines;
  for (const QStringList& cells : rows) {
    QStringList line;
    // Each shown column gets an entry, to keep the positions aligned. The key columns are filled
    // from the last record and stay blank when the grid has none; the other columns start blank.
    for (const QString& f : fields)
      line << (last >= 0 && QStringList{QStringLiteral("ZKBH"), QStringLiteral("SYBH"), QStringLiteral("SNBH")}.contains(f, Qt::CaseInsensitive)
                   ? g->Column(f).CellText(last)
                   : QString());
    for (const QString& cell : cells) {
      // Turns the field's grid column into its position on the line: if columns 0, 2 and 5 are
      // shown, column 5 goes to position 2. A hidden or unknown field gives -1 and ends the step
      // before anything is pasted.
      const int at = shown.indexOf(g->ColumnIndex(cell.section(QLatin1Char('='), 0, 0)));
      if (at < 0) {
        ADD_FAILURE() << "the grid " << table.toStdString() << " shows no " << cell.toStdString() << "\n" << log().toStdString();
        return;
      }
      // A cell named by the caller also replaces a key filled in above, so a row can be pasted for
      // another specimen.
      line[at] = cell.section(QLatin1Char('='), 1);
    }
    m_log << QStringLiteral("    ") + cells.join(QLatin1Char(' '));
    lines << line;
  }
  QGuiApplication::clipboard()->setText(gridclip::FormatRows(lines));
  // The command is given with a cell current where there is a record; if no column is current yet,
  // the first is taken.
  if (g->RecordCount() > 0) g->SetCurrentCell(0, g->CurrentColumn() < 0 ? 0 : g->CurrentColumn());
  EXPECT_TRUE(m_frame->frame.OnCommand(cmd::PasteAppend)) << log().toStdString();
  runQueuedEvents();
}

// Clicks the record selectors as a user does, then sends one delete command for the whole
// selection. The places are all looked up before anything is deleted, so "row 2" and "row 3" mean
// the rows as they stood at the start.
void FixedPointBench::deleteRows(const QString& table, const QList<FpAt>& rows) {
  QStringList names;
  for (const FpAt& at : rows) names << at.text();
  m_log << QStringLiteral("  %1 rows %2 deleted").arg(table, names.join(QStringLiteral(", ")));
  CTestGridCtrl* g = grid(table);
  if (!g) return;
  bool first = true;
  for (const FpAt& at : rows) {
    const int row = rowOf(table, at);
    // The new-row line, which rowOf() gives for a place without a match, holds no record to delete
    // and counts as missing.
    if (row < 0 || row >= g->RecordCount()) {
      ADD_FAILURE() << "no row " << at.text().toStdString() << " in " << table.toStdString() << "\n" << log().toStdString();
      return;
    }
    // The record selector of the row, in the pane that shows selectors.
    QTableView* view = nullptr;
    for (int pane = 0; pane < g->SplitCount() && !view; ++pane)
      if (QTableView* v = g->PaneView(pane); v && v->verticalHeader()->isVisible()) view = v;
    if (!view) {
      ADD_FAILURE() << "the grid " << table.toStdString() << " shows no record selectors\n" << log().toStdString();
      return;
    }
    QHeaderView* selectors = view->verticalHeader();
    // The row must be in view first, because the click point below is reckoned from its position
    // in the viewport.
    view->scrollTo(view->model()->index(row, 0));
    // The middle of the selector: with a width of 20, a row top at 40 and a height of 18, the
    // click falls at 10, 49.
    const QPoint p(selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
    // The plain first click starts a new selection; the Ctrl clicks add to it.
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier, p);
    first = false;
  }
  runQueuedEvents();
  // Checked before the command goes out, so a click that selected nothing is reported apart from a
  // delete that went wrong.
  EXPECT_EQ(g->SelectedBookmarks().size(), rows.size()) << "rows selected\n" << log().toStdString();
  EXPECT_TRUE(m_frame->frame.OnCommand(cmd::DeleteRows)) << log().toStdString();
  runQueuedEvents();
}

void FixedPointBench::undo() {
  m_log << QStringLiteral("  undo the row");
  EXPECT_TRUE(m_frame->frame.OnCommand(cmd::UndoRow)) << log().toStdString();
  runQueuedEvents();
}

// The question must already stand when this is called, so it belongs right after the step that
// raises it; without one the test fails. If several bars are offered, the last one found is
// answered.
void FixedPointBench::fillDown() {
  m_log << QStringLiteral("  fill-down answered 是");
  CFillDownBar* bar = nullptr;
  if (m_form)
    for (CFillDownBar* each : m_form->findChildren<CFillDownBar*>())
      if (each->IsOffered()) bar = each;
  if (!bar) {
    ADD_FAILURE() << "no fill-down question stands\n" << log().toStdString();
    return;
  }
  m_log << QStringLiteral("  bar: ") + bar->Question();
  QTest::mouseClick(bar->YesButton(), Qt::LeftButton);
  runQueuedEvents();
}

// Calls Update() only when something has changed, so it can follow any step. Queued events run in
// either case.
void FixedPointBench::writeRow(const QString& table) {
  CTestGridCtrl* g = grid(table);
  if (g && g->DataChanged()) {
    EXPECT_TRUE(g->Update()) << log().toStdString();
  }
  runQueuedEvents();
}

// Only reads, and logs nothing. Without a grid or a row it gives an invalid QVariant; a place that
// matches no record may read the new-row line.
QVariant FixedPointBench::cell(const QString& table, const FpAt& at, const QString& field) {
  CTestGridCtrl* g = grid(table);
  const int row = rowOf(table, at);
  return g && row >= 0 ? g->Column(field).CellValue(row) : QVariant();
}

// Types key by key, since setText() would not emit the textEdited signal that real typing does.
void FixedPointBench::edit(const QString& name, const QString& text) {
  m_log << QStringLiteral("  %1 ← \"%2\"").arg(name, text);
  QLineEdit* e = m_form ? benchShown<QLineEdit>(m_form, name) : nullptr;
  if (!e) {
    ADD_FAILURE() << "no box " << name.toStdString() << "\n" << log().toStdString();
    return;
  }
  QApplication::setActiveWindow(&m_frame->frame);
  e->setFocus();
  e->selectAll();
  // Typing an empty text would press no key and leave the selected old value standing, so Delete
  // clears it.
  if (text.isEmpty())
    QTest::keyClick(e, Qt::Key_Delete);
  else
    QTest::keyClicks(e, text);
  // Tab moves the focus on, and losing the focus is what makes a QLineEdit report its editing as
  // finished.
  QTest::keyClick(e, Qt::Key_Tab);
  runQueuedEvents();
}

void FixedPointBench::choose(const QString& name, const QString& text) {
  m_log << QStringLiteral("  %1 chosen \"%2\"").arg(name, text);
  QComboBox* c = m_form ? benchShown<QComboBox>(m_form, name) : nullptr;
  // findText() wants the whole entry with the same case by default, so part of an entry is not
  // enough.
  const int index = c ? c->findText(text) : -1;
  if (index < 0) {
    ADD_FAILURE() << "no list " << name.toStdString() << " with " << text.toStdString() << "\n" << log().toStdString();
    return;
  }
  c->setFocus();
  c->setCurrentIndex(index);
  // setCurrentIndex() does not emit the two signals that report a user's choice, so they are
  // emitted by hand. They also go out when the entry was already the current one.
  emit c->activated(index);
  emit c->textActivated(c->itemText(index));
  runQueuedEvents();
}

void FixedPointBench::click(const QString& name) {
  QAbstractButton* b = m_form ? benchShown<QAbstractButton>(m_form, name) : nullptr;
  m_log << QStringLiteral("  click %1 %2").arg(name, b ? b->text().simplified() : QString());
  // In lenient mode, which computeEachSpecimen() turns on, a button that cannot be clicked is
  // noted in the log and passed over; otherwise it fails the test.
  if ((!b || !b->isEnabled()) && m_lenient) {
    m_log << QStringLiteral("    not offered here");
    return;
  }
  if (!b || !b->isEnabled()) {
    ADD_FAILURE() << "no button " << name.toStdString() << " to click\n" << log().toStdString();
    return;
  }
  b->click();
  runQueuedEvents();
}

void FixedPointBench::page(const QString& title) {
  m_log << QStringLiteral("  page %1").arg(title);
  if (!m_form) return;
  // Titles are compared without the "&" that marks a shortcut key, so a tab "&Data" is asked for
  // as "Data". The first tab with the title wins, whichever bar it is on.
  for (QTabBar* bar : FormTabBars(m_form))
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabText(i).remove(QLatin1Char('&')).trimmed() == title) {
        bar->setCurrentIndex(i);
        runQueuedEvents();
        return;
      }
  ADD_FAILURE() << "no page " << title.toStdString() << "\n" << log().toStdString();
}

void FixedPointBench::next() {
  m_log << QStringLiteral("  next specimen");
  EXPECT_TRUE(m_frame->frame.OnCommand(cmd::NextSpecimen)) << log().toStdString();
  runQueuedEvents();
}

// Goes through every tab and gives, as "ZKBH-SYBH", those of the given specimens that have at
// least one reading filled in. Rows of a grid without both key columns are counted for the
// specimen named by `shown`. Each key appears once, and the tab in front may have changed
// afterwards.
QStringList FixedPointBench::specimensWithReadings(const QStringList& specimens, const QString& shown) {
  QStringList out;
  if (!m_form) return out;
  ShowEveryTab(
      m_form,
      [&] {
        ForEachShownGrid(m_form, [&](CTestGridCtrl* g) {
          const bool keyed = g->ColumnIndex(QStringLiteral("ZKBH")) >= 0 && g->ColumnIndex(QStringLiteral("SYBH")) >= 0;
          QList<int> readings;
          for (int c = 0; c < g->ColumnCount(); ++c) {
            // A column counts only if the field map knows it and marks it as a reading; check
            // boxes are left out even then.
            const auto info = theApp().m_mapFields.find(CFieldInfo::Key(g->m_strTable, g->Column(c).DataField()));
            if (info != theApp().m_mapFields.end() && info->m_role == CFieldInfo::Role::Reading &&
                g->Column(c).GetPresentation() != CDataGridColumn::CheckBox)
              readings << c;
          }
          for (int r = 0; r < g->RecordCount(); ++r) {
            const QString key = keyed ? benchText(g->Column(QStringLiteral("ZKBH")).CellValue(r)) + QLatin1Char('-') +
                                            benchText(g->Column(QStringLiteral("SYBH")).CellValue(r))
                                      : shown;
            // One filled reading settles a specimen, so its other rows, here and on later tabs,
            // are skipped.
            if (out.contains(key, Qt::CaseInsensitive) || !specimens.contains(key, Qt::CaseInsensitive)) continue;
            for (int c : readings)
              if (!benchText(g->Column(c).CellValue(r)).isEmpty()) {
                out << key;
                break;
              }
          }
        });
      },
      WalkEvents::RunQueued);
  return out;
}

// Runs `compute` only where a listed specimen has readings. A form without a visible selector is
// computed once for all of them; with one, the form is stepped specimen by specimen and each is
// judged by itself.
void FixedPointBench::computeEachSpecimen(const std::function<void(FixedPointBench&)>& compute, const QStringList& specimens) {
  // The caller's setting is put back at the end, so a bench that was lenient before stays so.
  const bool lenient = m_lenient;
  m_lenient = true;
  CSpecimenSelector* selector = nullptr;
  if (m_form)
    for (CSpecimenSelector* each : m_form->findChildren<CSpecimenSelector*>())
      if (each->isVisible()) selector = each;
  if (!selector) {
    if (!specimensWithReadings(specimens, QString()).isEmpty())
      compute(*this);
    else
      m_log << QStringLiteral("  no specimen of the case holds a reading here: not computed");
  } else {
    for (int i = 0; i < selector->Count() && m_form; ++i) {
      // The first round takes the specimen on show, so the selector must stand on the first one to
      // cover them all: 3 specimens take 2 moves.
      if (i > 0) next();
      // Joined in the same way as the keys in rowOf(), such as "ZK1-2", so that it compares with
      // the given names.
      const QString shown = selector->Borehole() + QLatin1Char('-') + selector->Specimen();
      if (!specimens.contains(shown, Qt::CaseInsensitive) || specimensWithReadings({shown}, shown).isEmpty()) {
        m_log << QStringLiteral("  %1 holds no reading of the case here: not computed").arg(shown);
        continue;
      }
      compute(*this);
    }
  }
  m_lenient = lenient;
}

// Shows every tab and then moves through the specimens without typing, for tests of what mere
// looking does to the data.
void FixedPointBench::browse() {
  if (!m_form) return;
  m_log << QStringLiteral("  every page and tab shown");
  ShowEveryTab(m_form, [] {}, WalkEvents::RunQueued);
  const int specimens = projectValue(QStringLiteral("select count(*) from ShiYang")).toInt();
  // The first specimen is taken to be on show already, so two specimens in ShiYang need one move.
  for (int i = 1; i < specimens && m_form; ++i) next();
}

// Closes the windows without their question while a second connection holds the write lock, so
// that whatever they try to write on the way out cannot reach the project database.
void FixedPointBench::kill() {
  m_log << QStringLiteral("the program ends with its windows open");
  CADODataBase& db = m_frame->t.app().m_dbProject;
  // UnwritableProjectDb sets the program's busy timeout to 0 and does not put it back, so it is
  // saved here and restored after the block.
  const int wait = db.GetBusyTimeout();
  {
    // Lives to the end of the block, so the lock still stands while the queued events of the
    // closing windows run.
    UnwritableProjectDb locked(m_frame->t.home(), db, UnwritableProjectDb::Locked);
    EXPECT_TRUE(locked.ready()) << "the project database could not be locked\n" << log().toStdString();
    for (CChildFrame* child : m_frame->frame.ChildFrames()) child->CloseWithoutQuestion();
    runQueuedEvents();
  }
  db.SetBusyTimeout(wait);
  EXPECT_TRUE(m_frame->frame.ChildFrames().isEmpty()) << "a window stays open\n" << log().toStdString();
  m_form = nullptr;
}

QString FixedPointBench::log() const { return m_log.join(QLatin1Char('\n')); }

// Gives the configuration database the instrument T1, with GJYQ_YQBXL of 0, 0.100 and 0.150 at
// GJYQ_SJYL of 0, 100 and 200. TypeConsolidationSteps() picks T1 from a list and fails if it is
// not there, so this has to come first.
void ConsolidometerT1(FixedPointBench& b) {
  b.config("insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values ('T1', 0, 0, 0), "
           "('T1', 100, 0.100, 0), ('T1', 200, 0.150, 0)");
  b.config("insert into GJYQ (GJYQ_YQBH, PZBZ) values ('T1', 0)");
}

// Needs a form open that has these boxes and a GuJieRec1 grid. The rows are found by their GJ_JYYL
// value and not by place; 100 and 200 are both values that ConsolidometerT1() has entries for.
void TypeConsolidationSteps(FixedPointBench& b) {
  b.choose(QStringLiteral("combo1183"), QStringLiteral("T1"));
  b.edit(QStringLiteral("edit1184"), QStringLiteral("20"));
  b.edit(QStringLiteral("edit1187"), QStringLiteral("0.8"));
  b.type(QStringLiteral("GuJieRec1"), FpAt::where(QStringLiteral("GJ_JYYL"), QStringLiteral("100")), QStringLiteral("GJ_SYZBXL"),
         QStringLiteral("1.100"));
  b.type(QStringLiteral("GuJieRec1"), FpAt::where(QStringLiteral("GJ_JYYL"), QStringLiteral("200")), QStringLiteral("GJ_SYZBXL"),
         QStringLiteral("1.170"));
  // type() leaves the last row unwritten, so it is written here.
  b.writeRow(QStringLiteral("GuJieRec1"));
}
