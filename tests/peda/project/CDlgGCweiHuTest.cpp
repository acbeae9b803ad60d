/*
 * Tests the project table form against a project database: which cells may be edited, how keys
 * move through it, and how projects are deleted, backed up and restored. The fixture makes three
 * projects, marks one as open, shows the form and keeps a pointer to its grid. Tests name a
 * project by its index in a list of ids and look up its row, so the grid's order is not assumed.
 * Scripted boxes answer the questions the form asks, and pane lines catch its messages. The last
 * test goes through the main window instead of the fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ProjectTestData.h"
#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/project/CDlgGCweiHu.h"
#include "platform/ado/ADORecordset.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

using namespace projecttest;

namespace {
// Three projects with a specimen each; P-2 is the open one.
class GCweiHuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 1; i <= 3; ++i) {
      // The specimen call names no project: the specimen goes to the project just created, which
      // the one-specimen-per-project counts further down rely on.
      ids << t.createProject(QStringLiteral("P-%1").arg(i), QStringLiteral("工程%1").arg(i));
      t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0);
    }
    open(1);
    // Set before the form is built, since the window title checked in the first test comes from
    // here.
    t.app().m_strFormTitle = QStringLiteral("工程信息表");
    t.app().m_nFormCommandId = 32784;
    form = std::make_unique<CDlgGCweiHu>();
    // A fixed clock makes the backup file names predictable; they end in 2024-3-5-9.
    form->m_maintenance.m_now = fixedTime;
    form->resize(800, 300);
    form->show();
    QApplication::setActiveWindow(form.get());
    waitForWindowActive(form.get());
    g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
  }
  // Takes the 0-based index, while numbers count from 1: open(1) means P-2. It sets the globals
  // only and opens no window.
  void open(int index) {
    SetOpenProjectId(ids[index]);
    SetOpenProjectNumber(QStringLiteral("P-%1").arg(index + 1));
  }
  // Searches by the project's id, because tests change the numbers and the rows may move. Gives -1
  // for a project the grid does not list.
  int rowOf(int index) const {
    for (int r = 0; r < g->RecordCount(); ++r)
      if (g->Column(QStringLiteral("GCSY")).CellValue(r).toInt() == ids[index]) return r;
    return -1;
  }
  // Replaces the selection rather than adding to it, and keeps the order given: the backup test
  // selects {2, 0} and gets the files in that order. Each project must be listed in the grid.
  void select(std::initializer_list<int> indexes) {
    g->ClearSelectedRows();
    for (int i : indexes) g->SelectRow(g->RowBookmark(rowOf(i)));
  }
  // Counts in the database, not in the grid, so a grid that was not refreshed cannot hide a wrong
  // deletion.
  int projects() { return count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM GongCheng")); }

  // Declared before the form so that it is destroyed after it.
  PedaTestApp t;
  QList<int> ids;
  std::unique_ptr<CDlgGCweiHu> form;
  // Belongs to the form and is valid only while the form lives.
  CTestGridCtrl* g = nullptr;
};
}  // namespace

TEST_F(GCweiHuTest, ListsEveryProjectAndGuardsTheOpenOnesNumberAndName) {
  EXPECT_EQ(form->windowTitle(), QStringLiteral("工程信息表"));
  EXPECT_EQ(g->RecordCount(), 3);
  EXPECT_FALSE(g->AllowAddNew());
  EXPECT_TRUE(g->AllowDelete());

  struct Case {
    int openIndex;  // -1: no project open
    int row;
    const char* field;
    bool refused;
  };
  // A cell is refused only when the row is the open project's and the column is its number or
  // name. The open project's stage stays editable, so does another project's name, and with
  // nothing open no cell is guarded.
  const Case cases[] = {
      {1, 1, "GCBH", true},     {1, 1, "GC_GCMC", true}, {1, 1, "GC_KCJD", false},
      {1, 0, "GC_GCMC", false}, {-1, 1, "GCBH", false},  {-1, 1, "GC_GCMC", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " row " + std::to_string(c.row) + " open " + std::to_string(c.openIndex));
    if (c.openIndex < 0) {
      SetOpenProjectId(-1);
      SetOpenProjectNumber(QString());
    } else {
      open(c.openIndex);
    }
    ASSERT_TRUE(g->SetCurrentCell(rowOf(c.row), g->ColumnIndex(QString::fromLatin1(c.field))));
    PaneLines pane;
    // Starts as false, so a handler that leaves it alone counts as allowing the edit.
    bool cancel = false;
    form->OnGridBeforeColEdit(g, g->CurrentRow(), g->CurrentColumn(), 0, cancel);
    EXPECT_EQ(cancel, c.refused);
    EXPECT_EQ(pane.text(), c.refused ? QStringLiteral("该工程已经打开,不能修改工程名称或工程编号!") : QString());
  }
}

// Return asks each row it goes to about that row's project: only the open
// project's number and name are passed over, and nothing is said of them.
TEST_F(GCweiHuTest, ReturnPassesOnlyTheOpenProjectsNumberAndName) {
  // The search stops at index 2 without testing it, so the assertion after it is what proves that
  // the project found is in row 1.
  int openIndex = 0;
  while (openIndex < 2 && rowOf(openIndex) != 1) ++openIndex;  // the project between the two others
  ASSERT_EQ(rowOf(openIndex), 1);
  open(openIndex);
  g_nEnterDirection = 0;
  const int openRow = rowOf(openIndex);
  auto field = [this] { return g->Column(g->CurrentColumn()).DataField(); };
  // Starts in the last typed column, so that a single Return has to choose the first cell of the
  // next row.
  auto returnFromEndOf = [&](int row) {
    ASSERT_TRUE(g->SetCurrentCell(row, g->ColumnIndex(QStringLiteral("GC_GCBEIZ"))));
    g->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  };
  PaneLines pane;
  // Return from row 0 reaches row 1 but skips its number and name, landing on the third column.
  // From row 1 it lands on the number of row 2, which is not guarded.
  returnFromEndOf(openRow - 1);
  EXPECT_EQ(g->CurrentRow(), openRow);
  EXPECT_EQ(field().toStdString(), "GC_KCJD");
  returnFromEndOf(openRow);
  EXPECT_EQ(g->CurrentRow(), openRow + 1);
  EXPECT_EQ(field().toStdString(), "GCBH");
  EXPECT_EQ(pane.text().toStdString(), "");
}

// The project table typed by keys from a list of projects, the open one
// between two others: along the rows with Return and with Tab, and down each
// column to its end. Every value lands in its own project's cell, the open
// project's number and name are passed over without a word, and nothing else
// is said.
TEST_F(GCweiHuTest, EveryValueTypedByKeysLandsInItsOwnProjectsCell) {
  int openIndex = 0;
  while (openIndex < 2 && rowOf(openIndex) != 1) ++openIndex;
  ASSERT_EQ(rowOf(openIndex), 1);
  open(openIndex);
  // These stand in the order the cursor has to visit them; the typing loop checks this cell by
  // cell.
  const QStringList columns = {QStringLiteral("GCBH"),      QStringLiteral("GC_GCMC"),  QStringLiteral("GC_KCJD"),
                               QStringLiteral("GC_SYFZR"),  QStringLiteral("GC_GCFZR"), QStringLiteral("GC_GCKSSJ"),
                               QStringLiteral("GC_GCJSSJ"), QStringLiteral("GC_SYDW"),  QStringLiteral("GC_GCBEIZ")};
  const QStringList stages = {QStringLiteral("可行性研究勘察"), QStringLiteral("初步勘察"), QStringLiteral("详细勘察")};
  const QStringList staff = {QStringLiteral("张建国"), QStringLiteral("李明"), QStringLiteral("王秀英")};
  // The value of a column for the project in `row`, on run `run`; empty where the sheet has none.
  auto value = [&](int run, int row, const QString& field) -> QString {
    // Row 1 is taken as the open project's on all three runs, so the rows have to keep their order
    // although the numbers change.
    if (row == 1 && (field == QLatin1String("GCBH") || field == QLatin1String("GC_GCMC"))) return {};
    // Run 2, row 0 gives "20" and so the number Q-20. A value left from an earlier run or put in
    // another row therefore does not match.
    const QString tag = QStringLiteral("%1%2").arg(run).arg(row);
    if (field == QLatin1String("GCBH")) return QStringLiteral("Q-") + tag;
    if (field == QLatin1String("GC_GCMC")) return QStringLiteral("工程") + tag;
    if (field == QLatin1String("GC_KCJD")) return stages[(run + row) % 3];
    if (field == QLatin1String("GC_SYFZR")) return staff[(run + row) % 3];
    // Shifted by one from the column before it, so the two staff names of a row differ and swapped
    // cells show up.
    if (field == QLatin1String("GC_GCFZR")) return staff[(run + row + 1) % 3];
    // The start date changes with the run and the end date with the row: run 1, row 2 gives
    // 2024-05-02 and 2024-06-12.
    if (field == QLatin1String("GC_GCKSSJ")) return QStringLiteral("2024-05-0%1").arg(run + 1);
    if (field == QLatin1String("GC_GCJSSJ")) return QStringLiteral("2024-06-%1").arg(10 + row);
    if (field == QLatin1String("GC_SYDW")) return QStringLiteral("试验%1队").arg(tag);
    return QStringLiteral("备注") + tag;
  };
  auto field = [this] { return g->Column(g->CurrentColumn()).DataField(); };
  auto type = [](const QString& text, Qt::Key leave) {
    // Each character goes as text with key code 0, as Chinese characters have no key of their own.
    // The focus widget is asked for again each time, so an editor opened by the first character
    // receives the rest.
    for (QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    QTest::keyClick(QApplication::focusWidget(), leave);
  };
  struct Way {
    const char* name;
    int direction;  // of Return: 0 right, 1 down
    Qt::Key leave;
  };
  const Way ways[] = {
      {"Return right", 0, Qt::Key_Return}, {"Tab", 0, Qt::Key_Tab}, {"Return down to the end", 1, Qt::Key_Return}};
  for (int run = 0; run < 3; ++run) {
    const Way& way = ways[run];
    SCOPED_TRACE(way.name);
    g_nEnterDirection = way.direction;
    // The cells in the order the sheet is typed.
    QList<QPair<int, QString>> order;
    // Both directions cover the same 25 cells: nine in each of the outer rows and seven in the
    // open project's row.
    if (way.direction == 0) {
      for (int r = 0; r < 3; ++r)
        for (const QString& f : columns)
          if (!value(run, r, f).isEmpty()) order << qMakePair(r, f);
    } else {
      for (const QString& f : columns)
        for (int r = 0; r < 3; ++r)
          if (!value(run, r, f).isEmpty()) order << qMakePair(r, f);
    }
    // The project of each row, as the typing began.
    QList<int> projectAt;
    // Taken anew on each run before anything is typed, so the results are checked by project id
    // even if the rows move afterwards.
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < 3; ++i)
        if (rowOf(i) == r) projectAt << ids[i];
    ASSERT_EQ(projectAt.size(), 3);
    // No box is announced, so any box that comes up fails the run.
    ScriptedBoxes boxes;
    PaneLines pane;
    ASSERT_TRUE(g->SetCurrentCell(order.front().first, g->ColumnIndex(order.front().second)));
    g->setFocus();
    // Only the first cell is set by the test. For every other one the key that left the previous
    // cell must already have brought the cursor there, which is checked before typing.
    for (const auto& [row, f] : order) {
      ASSERT_EQ(g->CurrentRow(), row) << f.toStdString();
      ASSERT_EQ(field().toStdString(), f.toStdString()) << "row " << row;
      type(value(run, row, f), way.leave);
    }
    // The last row may still be waiting to be saved; without this the queries below would miss its
    // values.
    if (g->DataChanged()) ASSERT_TRUE(g->Update());
    EXPECT_EQ(pane.text().toStdString(), "");
    for (int r = 0; r < 3; ++r) {
      CADORecordset rs(&t.app().m_dbProject);
      ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM GongCheng WHERE GCSY = ?"), {projectAt[r]}));
      for (const QString& f : columns) {
        const QString expected = value(run, r, f);
        if (expected.isEmpty()) continue;
        EXPECT_EQ(rs.GetString(f), expected) << f.toStdString() << " of row " << r;
      }
      // The open project's number must still be the one it was created with, for example P-2 for
      // index 1.
      if (r == 1) EXPECT_EQ(rs.GetString(QStringLiteral("GCBH")), QStringLiteral("P-%1").arg(openIndex + 1));
    }
  }
}

TEST_F(GCweiHuTest, ANumberStaysUniqueAndNonEmpty) {
  auto typeNumber = [&](const char* text) {
    ASSERT_TRUE(g->SetCurrentCell(rowOf(0), g->ColumnIndex(QStringLiteral("GCBH"))));
    g->setFocus();
    g->SetEditActive(true);
    g->SetEditText(QString::fromLatin1(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  };
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("已经存在相同编号的工程!请更改工程编号。"));
    // The stored number is P-3, so this shows that the comparison ignores case.
    typeNumber("p-3");
    // Drops the refused text so that the next attempt starts from the stored row.
    g->CancelUpdate();
  }
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("工程编号不能为空!"));
    // A number of blanks only counts as empty.
    typeNumber("  ");
    g->CancelUpdate();
  }
  typeNumber("P-10");
  ASSERT_TRUE(g->Update());
  // Each number follows a separator in the dumped rows, so three matches mean P-10, P-2 and P-3.
  // The next check makes sure that P-10 went to the first project.
  EXPECT_EQ(dump(t.app().m_dbProject, QStringLiteral("GongCheng"), {}, {}, {}).join(QLatin1Char(' ')).count(QStringLiteral("|P-")), 3);
  EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM GongCheng WHERE GCBH = 'P-10' AND GCSY = ?"), {ids[0]}), 1);
}

TEST_F(GCweiHuTest, DeletesTheSelectedProjectsButNotTheOpenOne) {
  // Nothing selected: a hint, no question.
  {
    PaneLines pane;
    form->findChild<QPushButton*>(QStringLiteral("button2"))->click();
    EXPECT_EQ(pane.text(), QStringLiteral("未选中工程,请用行选择的方法选中要删除的工程!"));
  }
  const QString kept = QStringLiteral("工程维护提示:不能删除当前已经打开的工程!工程【工程2】(编号P-2)没有删除.");
  // The open project alone: refused at once, named, nothing asked.
  select({1});
  {
    PaneLines pane;
    form->findChild<QPushButton*>(QStringLiteral("button2"))->click();
    EXPECT_EQ(pane.text(), kept);
  }
  EXPECT_EQ(projects(), 3);
  // Cancel deletes nothing and keeps the selection.
  select({0, 1, 2});
  {
    PaneLines pane;
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("本操作将删除选定的工程和与其关联的所有试验数据!\n确定要执行删除操作吗?"), IDCANCEL);
    form->findChild<QPushButton*>(QStringLiteral("button2"))->click();
    EXPECT_TRUE(pane.lines().isEmpty()) << pane.text().toStdString();
  }
  EXPECT_EQ(projects(), 3);
  // The OK step below uses this selection without selecting again.
  EXPECT_EQ(g->SelectedBookmarks().size(), 3);

  // OK: the others go with all their rows, the open one stays and is named.
  PaneLines pane;
  {
    ScriptedBoxes boxes;
    // Part of the box's text is enough to match it.
    boxes.expect(QStringLiteral("本操作将删除选定的工程"), IDOK);
    form->findChild<QPushButton*>(QStringLiteral("button2"))->click();
  }
  EXPECT_EQ(pane.lines(),
            (QStringList{QStringLiteral("工程维护提示:已删除工程【工程1】(编号P-1)、【工程3】(编号P-3)."), kept}));
  EXPECT_EQ(projects(), 1);
  // The specimens go with their projects: none is left for the deleted two, and the open project
  // keeps its one.
  EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM ShiYang WHERE GCSY <> ?"), {ids[1]}), 0);
  EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM ShiYang WHERE GCSY = ?"), {ids[1]}), 1);
  EXPECT_EQ(g->RecordCount(), 1);
  EXPECT_TRUE(g->SelectedBookmarks().isEmpty());
}

TEST_F(GCweiHuTest, BacksUpTheSelectedProjectsAndRestores) {
  {
    PaneLines pane;
    EXPECT_FALSE(form->BackupProjects());
    EXPECT_EQ(pane.text(), QStringLiteral("工程信息提示:没有选中工程,请先点击表格最左侧的灰色列选择需备份的工程!同时按住shift键可选择多个工程."));
  }
  QTemporaryDir out;
  select({2, 0});
  {
    ScriptedBoxes boxes;
    boxes.expectFile(out.path());
    EXPECT_TRUE(form->BackupProjects());
    ASSERT_EQ(boxes.fileRequests().size(), 1);
    EXPECT_EQ(boxes.fileRequests()[0].caption, QStringLiteral("选择保存备份工程的文件夹:"));
  }
  // The files follow the order of selection, not the order of the rows.
  EXPECT_EQ(form->m_maintenance.WrittenFiles(),
            (QStringList{out.filePath(QStringLiteral("PEDABak_工程3_2024-3-5-9.db")), out.filePath(QStringLiteral("PEDABak_工程1_2024-3-5-9.db"))}));

  // The restore button brings deleted projects back, several files at once,
  // and shows the project of the last file.
  ASSERT_TRUE(form->m_maintenance.DeleteProject(ids[2]));
  ASSERT_TRUE(form->m_maintenance.DeleteProject(ids[0]));
  // The projects were deleted past the form, so the grid has to be told to read again.
  form->RefreshGrid();
  EXPECT_EQ(g->RecordCount(), 1);
  QStringList opened;
  // The handler is shared by the whole program and refers to a local list, so it must be cleared
  // before this test ends.
  ProjectMaintenance::SetOpenProjectHandler([&](const QString& number, const QString&, int) {
    opened << number;
    return true;
  });
  {
    ScriptedBoxes boxes;
    // Several chosen files are given as one answer, separated by line breaks.
    boxes.expectFile(out.filePath(QStringLiteral("PEDABak_工程3_2024-3-5-9.db")) + QLatin1Char('\n') +
                     out.filePath(QStringLiteral("PEDABak_工程1_2024-3-5-9.db")));
    EXPECT_TRUE(form->RestoreProjects());
  }
  ProjectMaintenance::SetOpenProjectHandler(nullptr);
  EXPECT_EQ(opened, QStringList{QStringLiteral("P-1")});
  EXPECT_EQ(g->RecordCount(), 3);
  EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM ShiYang")), 3);
}

// Through the main window, as a technician does it: four projects, the last
// one open, the first, third and open one chosen with the row selectors.
TEST(GCweiHuInTheMainWindow, DeletesTheOthersAndNamesTheOpenOne) {
  PedaTestApp t;
  CMainFrame frame;
  // The application outlives the frame here, so the pointer is cleared at the end, before the
  // frame is destroyed.
  t.app().setMainFrame(&frame);
  RegisterAllForms();
  frame.resize(1400, 900);
  frame.show();
  QList<int> ids;
  for (int i = 1; i <= 4; ++i) {
    ids << t.createProject(QStringLiteral("P%1").arg(i), QStringLiteral("工程%1").arg(i));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0);
  }
  SetOpenProjectId(-1);
  SetOpenProjectNumber(QString());
  ASSERT_EQ(frame.OpenProject(QStringLiteral("P4"), QStringLiteral("工程4"), ids[3]), 1);
  ASSERT_TRUE(frame.OnCommand(cmd::ProjectMaintain));
  // Lets the new form settle before its header positions are used for clicks.
  QApplication::processEvents();
  auto* form = qobject_cast<CDlgGCweiHu*>(frame.ActiveChildFrame()->formWidget());
  ASSERT_NE(form, nullptr);
  CTestGridCtrl* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  auto rowOf = [&](int index) {
    for (int r = 0; r < g->RecordCount(); ++r)
      if (g->Column(QStringLiteral("GCSY")).CellValue(r).toInt() == ids[index]) return r;
    return -1;
  };
  // Clicks the middle of the row's header section. The position is relative to the viewport, which
  // is also the widget that receives the click.
  auto clickSelector = [&](int row, Qt::KeyboardModifiers m) {
    QHeaderView* h = g->PaneView(0)->verticalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, m,
                      QPoint(h->width() / 2, h->sectionViewportPosition(row) + h->sectionSize(row) / 2));
  };
  // The plain click starts a new selection and the Ctrl clicks add to it; the last one adds the
  // open project.
  clickSelector(rowOf(0), Qt::NoModifier);
  clickSelector(rowOf(2), Qt::ControlModifier);
  clickSelector(rowOf(3), Qt::ControlModifier);
  ASSERT_EQ(g->SelectedBookmarks().size(), 3);
  // One question, for the projects that can go; the open one is named in the pane.
  PaneLines pane;
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("本操作将删除选定的工程"), IDOK);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("button2")), Qt::LeftButton);
  }
  QApplication::processEvents();
  EXPECT_EQ(pane.lines(),
            (QStringList{QStringLiteral("工程维护提示:已删除工程【工程1】(编号P1)、【工程3】(编号P3)."),
                         QStringLiteral("工程维护提示:不能删除当前已经打开的工程!工程【工程4】(编号P4)没有删除.")}));
  QStringList left;
  // A connection of its own reads what was really stored in the file.
  CADODataBase check;
  ASSERT_TRUE(check.Open(t.home().projectDb()));
  // The second field of a dumped row is the project's number.
  for (const QString& line : dump(check, QStringLiteral("GongCheng"), {}, {}, {}))
    left << line.section(QLatin1Char('|'), 1, 1);
  EXPECT_EQ(left, (QStringList{QStringLiteral("P2"), QStringLiteral("P4")}));
  for (CChildFrame* f : frame.ChildFrames()) f->CloseWithoutQuestion();
  QApplication::processEvents();
  t.app().setMainFrame(nullptr);
}
