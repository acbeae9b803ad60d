// The configuration table form driven offscreen on the shipped configuration
// database: every table of its tabs, the remembered inner tabs, refused tab
// changes, the marked swell pressures, the first row of an empty series and
// the specific-gravity formula check.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/project/CDlgYQSB.h"
#include "peda/project/CTabRow.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {

// Shared fixture that drives one form at a time over a fresh test application. Members are
// destroyed in reverse order, so the form goes before the application and the configuration
// database it uses; keep it declared after them. The pane list gathers the lines the program sends
// to its message sink, and tests search it for refusals that show no box.
struct ConfigFormTest : ::testing::Test {
  PedaTestApp t;
  CADODataBase& cfg = t.app().m_dbConfig;
  QStringList pane;
  std::unique_ptr<CDlgYQSB> form;

  // The checked flag is a global that outlives a single test, so it is cleared here; otherwise a
  // test that leaves it true would decide the outcome of the next one.
  void SetUp() override {
    SetMessageSink([this](const QString& line) { pane << line; });
    g_bFormulaTableChecked = false;
  }

  // Opens the form for kind 0 (instruments), 1 (parameter tables) or 2 (empirical formulas). The
  // constructor takes no argument, so the command id and title must be in the application object
  // before the form is built. Calling it again in one test builds the new form first and only then
  // destroys the old one, because the assignment evaluates its right side before releasing what it
  // held.
  CDlgYQSB& open(int kind) {
    const unsigned ids[] = {32775, 32776, 32981};
    const char* titles[] = {"试验仪器", "计算参数表", "经验公式"};
    t.app().m_nFormCommandId = ids[kind];
    t.app().m_strFormTitle = QString::fromUtf8(titles[kind]);
    form = std::make_unique<CDlgYQSB>();
    form->resize(1200, 700);
    form->show();
    QApplication::setActiveWindow(form.get());
    waitForWindowExposed(form.get());
    return *form;
  }
  CTestGridCtrl& grid() { return form->m_wndGrid; }
  int col(const QString& field) { return grid().ColumnIndex(field); }
  // Counts the rows of configuration set 0 directly in the database, so the grid's row count is
  // compared with a figure the form had no part in.
  int seedRows(const QString& table) {
    CADORecordset rs(&cfg);
    EXPECT_TRUE(rs.Open(QStringLiteral("select count(*) from %1 where PZBZ = 0").arg(table))) << table.toStdString();
    return rs.GetFieldValue(0).toInt();
  }
  // Edits one cell as a user would: select it, open the editor, set the text, close it. It returns
  // false if the cell cannot be selected, the editor does not open, or the editor is still open
  // afterwards. The row itself is not explicitly saved here; tests that need it stored call Update
  // themselves.
  bool type(int row, const QString& field, const QString& text) {
    if (!grid().SetCurrentCell(row, col(field))) return false;
    grid().SetEditActive(true);
    if (!grid().IsEditActive()) return false;
    grid().SetEditText(text);
    grid().SetEditActive(false);
    QCoreApplication::processEvents();  // what the form does once the editor has closed
    return !grid().IsEditActive();
  }
  // Presses space in the last pane of the grid, which is the only pane when the grid is not split.
  // It returns void because ASSERT_TRUE can only be used in such a function, and a failure here
  // ends the helper, not the calling test, so callers check the cell value themselves.
  void toggle(int row, const QString& field) {
    ASSERT_TRUE(grid().SetCurrentCell(row, col(field)));
    QTableView* view = grid().PaneView(grid().SplitCount() - 1);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
  }
  // Returns the first row whose cell equals the value, or -1. The exact comparison of doubles
  // holds because the tests look for whole numbers such as 25 and 50.
  int rowWhere(const QString& field, double value) {
    for (int r = 0; r < grid().RecordCount(); ++r)
      if (grid().Column(field).CellValue(r).toDouble() == value) return r;
    return -1;
  }
};

TEST_F(ConfigFormTest, EveryConfigurationTableOpensWithItsSeedRows) {
  // The outer position is the outer tab index and the inner position the inner tab index, so both
  // orders matter: entry 2 expects BZP on the first inner tab and BZPYT on the second.
  const QList<QStringList> instruments = {
      {"LVHE"}, {"HUANDAO"}, {"BZP", "BZPYT"}, {"MDJ", "MDJ_JZXS"}, {"SHAOBEI"}, {"GJYQ", "GJYQ_JZBX"}, {"ZJYQ", "ZJYQ_XS"},
      {"SZYQ", "SZYQ_CS"}, {"JSYQ", "JST"}, {"WCXYSY", "WCXYSY_CS"}, {"GANGUO"}, {"BSTSTSYYQ"}, {"CSTSYYQ"}};
  const QStringList parameters = {"SHUIBZ", "SNZXS",  "TLBZJZ", "WDJZZ",  "KFSX",   "KFTIMEX", "YYGLJXL",
                                  "GJYLXL", "GJSJXL", "ZJYLXL", "SZYLXL", "SXYLXL", "PZTYLXL"};
  // Names are compared in upper case, so only the spelling counts. The separate check for more
  // than zero rows is needed because an empty grid over an empty table would pass the equality
  // check.
  auto checkTable = [this](const QString& expected) {
    EXPECT_EQ(form->CurrentTable().toUpper(), expected.toUpper());
    EXPECT_GT(grid().RecordCount(), 0) << expected.toStdString() << " has no seed rows";
    EXPECT_EQ(grid().RecordCount(), seedRows(expected)) << expected.toStdString();
  };
  open(0);
  EXPECT_EQ(form->InnerTabs()->count(), 1) << "铝盒 is the only inner tab at first";
  ASSERT_EQ(form->OuterTabs()->count(), instruments.size());
  for (int i = 0; i < instruments.size(); ++i) {
    form->OuterTabs()->activate(i);
    ASSERT_EQ(form->InnerTabs()->count(), instruments[i].size()) << i;
    for (int j = 0; j < instruments[i].size(); ++j) {
      form->InnerTabs()->activate(j);
      checkTable(instruments[i][j]);
    }
  }
  open(1);
  // Parameter tables have one table for each outer tab, so there is nothing to choose from on the
  // inner row and it must be hidden.
  EXPECT_TRUE(form->InnerTabs()->isHidden());
  ASSERT_EQ(form->OuterTabs()->count(), parameters.size());
  for (int i = 0; i < parameters.size(); ++i) {
    form->OuterTabs()->activate(i);
    checkTable(parameters[i]);
  }
  open(2);
  EXPECT_FALSE(form->CheckButton()->isHidden());
  checkTable(QStringLiteral("JingYanGongShiBZ"));
}

TEST_F(ConfigFormTest, AnOuterTabReopensTheInnerTabItWasLeftOn) {
  open(0);
  form->OuterTabs()->activate(5);  // 固结仪
  form->InnerTabs()->activate(1);  // 固结仪校正变形
  EXPECT_EQ(form->CurrentTable(), QStringLiteral("GJYQ_JZBX"));
  // This tab has not been visited yet, so it opens on its first table, not on the inner index 1
  // that was just used on the other tab.
  form->OuterTabs()->activate(2);
  EXPECT_EQ(form->CurrentTable(), QStringLiteral("BZP"));
  // No inner tab is activated after this, so index 1 can only come from what the form remembered
  // for this outer tab.
  form->OuterTabs()->activate(5);
  EXPECT_EQ(form->InnerTabs()->currentIndex(), 1);
  EXPECT_EQ(form->InnerTabs()->tabText(1), QStringLiteral("固结仪校正变形"));
  EXPECT_EQ(form->CurrentTable(), QStringLiteral("GJYQ_JZBX"));
}

TEST_F(ConfigFormTest, ARowTheDatabaseRefusesOrATypeErrorKeepsTheTab) {
  open(0);
  form->OuterTabs()->activate(3);  // 密度计
  ASSERT_EQ(form->CurrentTable(), QStringLiteral("MDJ"));
  // The duplicate number does no harm while it is only typed; it is refused when the tab change
  // makes the form store the row.
  ASSERT_TRUE(type(grid().NewRowLine(), QStringLiteral("MDJ_BH"), QStringLiteral("m01")));  // the number of another hydrometer
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("由于将在索引、主关键字中创建重复的值或空值"), IDOK);
    form->OuterTabs()->activate(0);
  }
  EXPECT_EQ(form->OuterTabs()->currentIndex(), 3);
  EXPECT_EQ(form->CurrentTable(), QStringLiteral("MDJ"));
  // Drops the refused new row, so that the second half of the test starts without a pending row
  // that would block the tab change for the first reason again.
  grid().CancelUpdate();

  {
    ScriptedBoxes boxes;
    // The message names the cell, as every grid's does.
    const QString told = QStringLiteral("数据类型不匹配!\n第1行“排序号”列:“abc”不是“排序号”需要的数值");
    boxes.allow(told, IDOK);
    // The result of the edit is ignored, since the point is the message, which is checked below in
    // the list of boxes shown.
    type(0, QStringLiteral("MDJ_V"), QStringLiteral("abc"));
    grid().CancelUpdate();
    EXPECT_TRUE(boxes.shown().contains(told)) << boxes.shown().join(QLatin1Char('|')).toStdString();
  }
  // The bad value has already been cancelled, yet the form still refuses one tab change after a
  // type error. That refusal uses up the condition, so the same click succeeds the second time.
  form->OuterTabs()->activate(0);
  EXPECT_EQ(form->OuterTabs()->currentIndex(), 3) << "the first change after a type error is refused";
  form->OuterTabs()->activate(0);
  EXPECT_EQ(form->OuterTabs()->currentIndex(), 0);
  EXPECT_EQ(form->CurrentTable(), QStringLiteral("LVHE"));
}

TEST_F(ConfigFormTest, AtMostThreeSwellPressuresAreMarkedForTheSummary) {
  // Another configuration set's marks do not count against this one's.
  ASSERT_TRUE(cfg.Execute(QStringLiteral("INSERT INTO PZTYLXL (SJYL, SFCY, SFBC, PZBZ) VALUES (400, -1, -1, 1), (800, -1, -1, 1)")));
  open(1);
  form->OuterTabs()->activate(12);
  ASSERT_EQ(form->CurrentTable(), QStringLiteral("PZTYLXL"));
  const int free = rowWhere(QStringLiteral("SJYL"), 25);
  ASSERT_GE(free, 0);
  // The shipped set already holds three marks, so this fourth one is turned back: the cell stays 0
  // and the reason goes to the message pane.
  toggle(free, QStringLiteral("SFBC"));
  EXPECT_EQ(grid().Column(QStringLiteral("SFBC")).CellValue(free).toInt(), 0);
  EXPECT_TRUE(pane.contains(QStringLiteral("选中保存到汇总表的记录数不能超过3个!")));
  // Going from three marks to two makes room for the row refused above, which then becomes the
  // third. A marked cell holds -1 and an unmarked one 0.
  toggle(rowWhere(QStringLiteral("SJYL"), 50), QStringLiteral("SFBC"));  // unmarking is always allowed
  ASSERT_TRUE(grid().Update());
  toggle(free, QStringLiteral("SFBC"));
  EXPECT_EQ(grid().Column(QStringLiteral("SFBC")).CellValue(free).toInt(), -1);
}

TEST_F(ConfigFormTest, TheFirstRowOfAnEmptySeriesStartsInUse) {
  // Empties only set 0, the set the form lists, so the grid opens with no rows and the next row
  // typed is the first of its series.
  ASSERT_TRUE(cfg.Execute(QStringLiteral("DELETE FROM KFSX WHERE PZBZ = 0")));
  open(1);
  form->OuterTabs()->activate(4);
  ASSERT_EQ(form->CurrentTable(), QStringLiteral("KFSX"));
  ASSERT_EQ(grid().RecordCount(), 0);
  ASSERT_TRUE(type(grid().NewRowLine(), QStringLiteral("KF_SHKJ"), QStringLiteral("2")));
  // Only the KF_SHKJ cell was typed, so the -1 was filled in by the program. The second row below
  // must not get it, as the series is no longer empty.
  EXPECT_EQ(grid().Column(QStringLiteral("KF_SFCY")).Value().toInt(), -1);
  ASSERT_TRUE(grid().Update());
  ASSERT_TRUE(type(grid().NewRowLine(), QStringLiteral("KF_SHKJ"), QStringLiteral("1")));
  EXPECT_NE(grid().Column(QStringLiteral("KF_SFCY")).Value().toInt(), -1);
  ASSERT_TRUE(grid().Update());
  CADORecordset rs(&cfg);
  // Descending order puts the row typed first, with KF_SHKJ 2, at the start, which is the row the
  // two reads below look at. PZBZ was never typed either, so its 0 shows that new rows are put
  // into the open set.
  ASSERT_TRUE(rs.Open(QStringLiteral("select KF_SFCY, PZBZ from KFSX order by KF_SHKJ desc")));
  ASSERT_EQ(rs.GetRecordCount(), 2);
  EXPECT_EQ(rs.GetInt(QStringLiteral("KF_SFCY")), -1);
  EXPECT_EQ(rs.GetInt(QStringLiteral("PZBZ")), 0);
}

TEST_F(ConfigFormTest, TheFormulaCheckSetsTheFlagAndAnyEditClearsIt) {
  const QString ini = t.iniFile();
  // Reads the flag back from the ini file, because the result of a check is kept both there and in
  // the global variable, and the two must agree.
  auto checkBz = [&ini] { return profile::getString(QStringLiteral("JINGYANGONGSHI"), QStringLiteral("CHECK_BZ"), QString(), ini); };
  // The third range lost its start: the next edit of that row takes it from the second range's end.
  ASSERT_TRUE(cfg.Execute(QStringLiteral("update JingYanGongShiBZ set QS_SXZS = NULL, QS_FuHao = NULL where XuHao = 3")));
  open(2);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据有错误!序号为:3的记录的起始符号输入不正确!"), IDOK);
    form->CheckButton()->click();
  }
  EXPECT_FALSE(g_bFormulaTableChecked);
  // The pane gets the same text as the box, with the name of the table in front.
  EXPECT_TRUE(pane.contains(QStringLiteral("比重经验公式表:数据有错误!序号为:3的记录的起始符号输入不正确!")));

  // Grid row 2 is the record with XuHao 3. Only its specific gravity is typed; the missing start
  // comes from the row above, whose range ends at 17 with the sign <=, so this row starts at 17
  // with the sign >.
  ASSERT_TRUE(type(2, QStringLiteral("BiZhong"), QStringLiteral("2.75")));
  EXPECT_EQ(grid().Column(QStringLiteral("QS_SXZS")).CellText(2).toDouble(), 17.0);
  EXPECT_EQ(grid().Column(QStringLiteral("QS_FuHao")).CellText(2), QStringLiteral(">"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数检成功!"), IDOK);
    form->CheckButton()->click();
  }
  EXPECT_TRUE(g_bFormulaTableChecked);
  EXPECT_EQ(checkBz(), QStringLiteral("1"));

  // An edit in any configuration table clears the check.
  open(0);
  // A tin weight has nothing to do with the formulas, so this shows that the flag falls on an edit
  // in another table too, in memory and in the ini file.
  ASSERT_TRUE(type(0, QStringLiteral("LV_HEZHONG"), QStringLiteral("15.5")));
  EXPECT_FALSE(g_bFormulaTableChecked);
  EXPECT_EQ(checkBz(), QStringLiteral("0"));
}

// A range's start is the previous range's end as stored, not as its cell
// shows it rounded to one decimal.
TEST_F(ConfigFormTest, ARangeStartsAtThePreviousEndInFull) {
  ASSERT_TRUE(cfg.Execute(QStringLiteral("update JingYanGongShiBZ set ZZ_SXZS = 17.25 where XuHao = 2")));
  ASSERT_TRUE(
      cfg.Execute(QStringLiteral("update JingYanGongShiBZ set QS_SXZS = NULL, QS_FuHao = NULL where XuHao = 3")));
  open(2);
  // Makes sure that the shown and the stored value really differ: 17.25 appears as 17.3. Without
  // that difference the check below could not tell a start copied from the cell text from one
  // copied from the stored value.
  EXPECT_EQ(grid().Column(QStringLiteral("ZZ_SXZS")).CellText(1), QStringLiteral("17.3"));
  ASSERT_TRUE(type(2, QStringLiteral("BiZhong"), QStringLiteral("2.75")));
  EXPECT_DOUBLE_EQ(grid().Column(QStringLiteral("QS_SXZS")).CellValue(2).toDouble(), 17.25);
}

}  // namespace

TEST_F(ConfigFormTest, NumberedInstrumentsListInNumberOrderUnlessOneNumberIsText) {
  // Reads the column from top to bottom as displayed, so the result depends on the order of the
  // rows as well as on their content.
  auto numbers = [this](const QString& field) {
    QStringList out;
    for (int r = 0; r < grid().RecordCount(); ++r) out << grid().Column(field).CellText(r);
    return out;
  };
  const QString tin = QStringLiteral("LV_HEHAO");
  ASSERT_TRUE(cfg.Execute(QStringLiteral("delete from LVHE where PZBZ = 0")));
  // The numbers are bound as text and inserted as 10, 2, 1. Number order gives 1, 2, 10, text
  // order 1, 10, 2 and insertion order 10, 2, 1, so the expected list fits only one of them.
  for (const char* n : {"10", "2", "1"})
    ASSERT_TRUE(cfg.Execute(QStringLiteral("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values (?, 15.0, 0)"), {QLatin1String(n)}));
  // Another configuration set's text number does not make this set's list text.
  ASSERT_TRUE(cfg.Execute(QStringLiteral("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('B7', 15.0, 1)")));
  open(0);
  ASSERT_EQ(form->CurrentTable().toUpper(), QStringLiteral("LVHE"));
  EXPECT_EQ(numbers(tin), (QStringList{"1", "2", "10"}));

  // Sorting by the column (F2 / shift F2) keeps to the numbers too.
  ASSERT_TRUE(grid().SetCurrentCell(0, col(tin)));
  // True sorts downwards. Sorted as text the result would be 2, 10, 1, so 10, 2, 1 proves that the
  // numbers are compared by value.
  form->SortGrid(true);
  EXPECT_EQ(numbers(tin), (QStringList{"10", "2", "1"}));
  form->SortGrid(false);
  EXPECT_EQ(numbers(tin), (QStringList{"1", "2", "10"}));

  // One tin numbered with a letter: the whole list sorts as text.
  ASSERT_TRUE(cfg.Execute(QStringLiteral("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('A3', 15.0, 0)")));
  // The form is opened again so that it reads the list with the new tin in it and chooses the kind
  // of sorting afresh.
  open(0);
  EXPECT_EQ(numbers(tin), (QStringList{"1", "10", "2", "A3"}));

  // Rings too (the second outer tab).
  ASSERT_TRUE(cfg.Execute(QStringLiteral("delete from HUANDAO where PZBZ = 0")));
  for (const char* n : {"11", "3", "20"})
    ASSERT_TRUE(cfg.Execute(QStringLiteral("insert into HUANDAO (HD_HHAO, HD_HZHONG, HD_HTIJI, PZBZ) values (?, 40.0, 60.0, 0)"),
                            {QLatin1String(n)}));
  // As text these would list as 11, 20, 3.
  form->OuterTabs()->activate(1);
  ASSERT_EQ(form->CurrentTable().toUpper(), QStringLiteral("HUANDAO"));
  EXPECT_EQ(numbers(QStringLiteral("HD_HHAO")), (QStringList{"3", "11", "20"}));
}
