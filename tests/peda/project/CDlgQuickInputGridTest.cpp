// The quick entry of routine physical indices driven offscreen: typing the
// indices into the summaries, the refusals, and the calculation button.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <vector>

#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/project/CDlgQuickInputGrid.h"
#include "common/SpecimenFlags.h"
#include "platform/ado/ADORecordset.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {

struct QuickInputFormTest : ::testing::Test {
  PedaTestApp t;
  int project = t.createProject(QStringLiteral("P-1"));
  CADODataBase& db = t.app().m_dbProject;
  QStringList pane;
  std::unique_ptr<CDlgQuickInputGrid> form;

  void SetUp() override {
    SetMessageSink([this](const QString& line) { pane << line; });
    g_bFormulaTableChecked = false;
    specimen({QStringLiteral("ZK1"), QStringLiteral("1")}, 1.0, {QStringLiteral("SY_HSL"), QStringLiteral("SY_JXHSL"), QStringLiteral("SY_BZ")});
    specimen({QStringLiteral("ZK1"), QStringLiteral("2")}, 2.0, {QStringLiteral("SY_JXHSL")});
  }
  void TearDown() override { form.reset(); }

  void specimen(const specimen::Key& key, double depth, const QStringList& flags) {
    t.addSpecimen(key.borehole, key.specimen, depth, flags);
    for (const QString& f : flags) ASSERT_TRUE(specimen::InsertTestRows(db, project, f, key));
  }
  CDlgQuickInputGrid& open() {
    t.app().m_nFormCommandId = 32980;
    t.app().m_strFormTitle = QStringLiteral("常规物理指标快速录入");
    form = std::make_unique<CDlgQuickInputGrid>();
    form->resize(1200, 700);
    form->show();
    QApplication::setActiveWindow(form.get());
    waitForWindowExposed(form.get());
    return *form;
  }
  CTestGridCtrl& grid() { return form->m_wndGrid; }
  bool type(int row, const QString& field, const QString& text) {
    if (!grid().SetCurrentCell(row, grid().ColumnIndex(field))) return false;
    grid().SetEditActive(true);
    if (!grid().IsEditActive()) return false;
    grid().SetEditText(text);
    grid().SetEditActive(false);
    QCoreApplication::processEvents();  // what the form does once the editor has closed
    return grid().Update();
  }
  QVariant stored(const QString& table, const QString& column, const QString& number) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = ?").arg(column, table), {project, number}));
    return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.GetFieldValue(0);
  }
};

TEST_F(QuickInputFormTest, TypedIndicesGoToTheSummariesOfTheTestsTheSpecimenHas) {
  open();
  ASSERT_EQ(grid().RecordCount(), 2);
  EXPECT_EQ(grid().m_strTable, QStringLiteral("QuickInput"));
  for (const char* key : {"ZKBH", "SYBH", "SNBH", "SYSD"}) EXPECT_TRUE(grid().Column(QLatin1String(key)).Locked()) << key;

  ASSERT_TRUE(type(0, QStringLiteral("HSL_HSLV"), QStringLiteral("23.4")));
  ASSERT_TRUE(type(0, QStringLiteral("JXHS_YXZ"), QStringLiteral("35.2")));
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("HanShuiLv"), QStringLiteral("HSL_HSLV"), QStringLiteral("1")).toDouble(), 23.4);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("JXHS_YXZ"), QStringLiteral("1")).toDouble(), 35.2);

  // The second specimen has no moisture test: its empty cell cannot be typed into.
  EXPECT_FALSE(type(1, QStringLiteral("HSL_HSLV"), QStringLiteral("20")));
  EXPECT_TRUE(pane.contains(
      QStringLiteral("常规物理指标快速录入:当前试样(钻孔号:ZK1,试样号:2)没有选做含水率试验,在此不能输入含水率值!")));
  EXPECT_EQ(stored(QStringLiteral("HanShuiLv"), QStringLiteral("HSL_HSLV"), QStringLiteral("2")).toString(), QStringLiteral("<no row>"));
  EXPECT_FALSE(type(0, QStringLiteral("JXHS_SXZS"), QStringLiteral("5"))) << "the plasticity index is computed, never typed";

  form->UnfixColumns();
  EXPECT_TRUE(grid().Column(QStringLiteral("ZKBH")).Locked());
  bool enabled = true, checked = false;
  form->OnUpdateCmdUI(cmd::SortAscending, &enabled, &checked);
  EXPECT_FALSE(enabled);
}

// A limit typed again brings the stored plasticity index along, in the
// summary and on the screen, as the limits forms keep it: 35.2 − 20.1 gives
// 15.1, the liquid limit typed again as 40.1 gives 20.0; a limit cleared
// leaves no index. Pressing the button afterwards changes nothing stored.
TEST_F(QuickInputFormTest, ALimitTypedAgainBringsThePlasticityIndexAlong) {
  open();
  auto index = [this](const char* sp) {
    return stored(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("JXHS_SXZS"), QString::fromLatin1(sp));
  };
  const struct {
    const char* field;
    const char* text;
    QVariant index;  // stored and shown afterwards; null: none
  } steps[] = {{"JXHS_YXZ", "35.2", QVariant()},
               {"JXHS_SXZ", "20.1", 15.1},
               {"JXHS_YXZ", "40.1", 20.0},
               {"JXHS_SXZ", "", QVariant()},
               {"JXHS_SXZ", "20.1", 20.0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.field << " " << step.text);
    ASSERT_TRUE(type(0, QString::fromLatin1(step.field), QString::fromLatin1(step.text)));
    if (step.index.isNull()) {
      EXPECT_TRUE(index("1").isNull()) << index("1").toString().toStdString();
      EXPECT_TRUE(grid().Column(QStringLiteral("JXHS_SXZS")).CellValue(0).isNull());
    } else {
      EXPECT_NEAR(index("1").toDouble(), step.index.toDouble(), 1e-9);
      EXPECT_NEAR(grid().Column(QStringLiteral("JXHS_SXZS")).CellValue(0).toDouble(), step.index.toDouble(), 1e-9);
    }
  }
  // The specimen's other indices are none of its business.
  EXPECT_TRUE(index("2").isNull());
  // The calculate button writes the very same index.
  g_bFormulaTableChecked = true;
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("计算出来的比重值会覆盖表格中原有数据。是否继续?"), IDYES);
  form->CalcButton()->click();
  EXPECT_NEAR(index("1").toDouble(), 20.0, 1e-9);
}

// Two users: quick entry shows the moisture of ZK1-1 while the other copy
// of the program (another connection on the file) unticks the test, deletes
// the specimen, or changes the value. The value typed then is refused with
// its reason and the specimen, nothing is stored, and the rows are read
// again; with nobody interfering, the value typed is stored, again and again.
TEST_F(QuickInputFormTest, AValueWhoseSummaryRowChangedOrWentElsewhereIsRefusedAndTheRowsReread) {
  ASSERT_TRUE(db.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 23.8 where GCSY = ?"), {project}));
  const QString where = QStringLiteral("常规物理指标快速录入:试样ZK1-1:");
  const QString gone =
      where +
      QStringLiteral("该试样已不做含水率试验(试验已被取消或试样已被删除),本次输入没有写入数据库,表格将重新读取数据!");
  const QString changed =
      where +
      QStringLiteral("该试样的含水率数据已被其它程序或本程序的其它窗口修改,本次输入没有写入数据库,表格将重新读取数据!");
  const struct Case {
    const char* name;
    const char* other;   // what the other copy runs on ZK1-1
    QString refusal;     // empty: the value is stored
    const char* stored;  // HanShuiLv's moisture of ZK1-1 afterwards
  } cases[] = {
      {"nobody interferes", "", QString(), "25.5"},
      {"the test unticked",
       "DELETE FROM HanShuiLv WHERE GCSY = ?1 AND SYBH = '1'; UPDATE ShiYang SET SY_HSL = 0 WHERE GCSY = ?1 AND SYBH = '1'",
       gone, "<no row>"},
      {"the specimen deleted",
       "DELETE FROM HanShuiLv WHERE GCSY = ?1 AND SYBH = '1'; DELETE FROM JieXianHanShuiLv WHERE GCSY = ?1 AND SYBH = '1'; "
       "DELETE FROM BiZhong WHERE GCSY = ?1 AND SYBH = '1'; DELETE FROM ShiYang WHERE GCSY = ?1 AND SYBH = '1'",
       gone, "<no row>"},
      {"the value changed", "UPDATE HanShuiLv SET HSL_HSLV = 24.1 WHERE GCSY = ?1 AND SYBH = '1'", changed, "24.1"},
      {"another of its values changed",
       "UPDATE HanShuiLv SET HSL_HSLV = HSL_HSLV, HSL_SYFZR = 'B' WHERE GCSY = ?1 AND SYBH = '1'", changed, "23.8"},
  };
  qint64 clock = 0;
  SetMessageClock([&clock] { return clock += 10000; });  // every case's line reaches the pane
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "DELETE FROM HanShuiLv; DELETE FROM JieXianHanShuiLv; DELETE FROM BiZhong; DELETE FROM ShiYang")));
    SetUp();
    ASSERT_TRUE(db.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 23.8 where GCSY = ?"), {project}));
    pane.clear();
    open();
    ASSERT_DOUBLE_EQ(grid().Column(QStringLiteral("HSL_HSLV")).CellValue(0).toDouble(), 23.8);
    CADODataBase other;
    ASSERT_TRUE(other.Open(db.GetPath()));
    for (const QString& sql : QString::fromUtf8(c.other).split(QStringLiteral("; "), Qt::SkipEmptyParts))
      ASSERT_TRUE(other.Execute(sql, {project})) << other.GetLastError().toStdString();
    {
      ScriptedBoxes boxes;
      if (!c.refusal.isEmpty()) boxes.expect(c.refusal);
      EXPECT_EQ(type(0, QStringLiteral("HSL_HSLV"), QStringLiteral("25.5")), c.refusal.isEmpty());
      QApplication::processEvents();
      EXPECT_EQ(boxes.shown(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
    if (!c.refusal.isEmpty()) EXPECT_TRUE(pane.contains(c.refusal)) << pane.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(QStringLiteral("HanShuiLv"), QStringLiteral("HSL_HSLV"), QStringLiteral("1")).toString(),
              QLatin1String(c.stored));
    EXPECT_FALSE(grid().DataChanged());
    if (!c.refusal.isEmpty()) {
      // The rows as now stored: the value typed is not shown as entered.
      const int row = grid().RecordCount() > 0 &&
                              grid().Column(QStringLiteral("SYBH")).CellValue(0).toString() == QLatin1String("1")
                          ? 0
                          : -1;
      if (row == 0)
        EXPECT_NE(grid().Column(QStringLiteral("HSL_HSLV")).CellValue(0).toString(), QStringLiteral("25.5"));
      continue;
    }
    // No refusal of its own writes: twice more, and a value of another summary of the row.
    ASSERT_TRUE(type(0, QStringLiteral("HSL_HSLV"), QStringLiteral("26")));
    ASSERT_TRUE(type(0, QStringLiteral("HSL_HSLV"), QStringLiteral("26.5")));
    ASSERT_TRUE(type(0, QStringLiteral("JXHS_YXZ"), QStringLiteral("35")));
    ASSERT_TRUE(type(0, QStringLiteral("JXHS_SXZ"), QStringLiteral("20")));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("HanShuiLv"), QStringLiteral("HSL_HSLV"), QStringLiteral("1")).toDouble(),
                     26.5);
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("JXHS_SXZ"), QStringLiteral("1")).toDouble(), 20.0);
  }
  SetMessageClock(nullptr);
}

TEST_F(QuickInputFormTest, TheButtonComputesPlasticityIndexAndSpecificGravity) {
  ASSERT_TRUE(db.Execute(QStringLiteral("update JieXianHanShuiLv set JXHS_YXZ = 32, JXHS_SXZ = 20 where GCSY = ?"), {project}));
  open();
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("比重经验公式表没有经过数据检查!请首先对经验公式表进行数检!"), IDOK);
    form->CalcButton()->click();
  }
  EXPECT_TRUE(stored(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("JXHS_SXZS"), QStringLiteral("1")).isNull());
  g_bFormulaTableChecked = true;
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("计算出来的比重值会覆盖表格中原有数据。是否继续?"), IDYES);
    form->CalcButton()->click();
  }
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("JXHS_SXZS"), QStringLiteral("1")).toDouble(), 12.0);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("BiZhong"), QStringLiteral("BZ_BZV"), QStringLiteral("1")).toDouble(), 2.72);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("JXHS_SXZS"), QStringLiteral("2")).toDouble(), 12.0);
  EXPECT_EQ(stored(QStringLiteral("BiZhong"), QStringLiteral("BZ_BZV"), QStringLiteral("2")).toString(), QStringLiteral("<no row>"));
  // The grid shows what was written.
  EXPECT_DOUBLE_EQ(grid().Column(QStringLiteral("BZ_BZV")).CellValue(0).toDouble(), 2.72);
  EXPECT_DOUBLE_EQ(grid().Column(QStringLiteral("JXHS_SXZS")).CellValue(1).toDouble(), 12.0);
}

// A specific gravity estimated from the plasticity index (Ip 12: 2.72) is
// marked as an estimate, in the database and in the grid, and follows its
// index wherever the limits are stored: the liquid limit typed again (32 to
// 40, Ip 20) brings 2.74 at once, from the ranges it was estimated on (a
// table changed later is no input); a limit cleared takes it away and typed
// again brings it back; renaming the specimen moves nothing; a specific
// gravity typed over it stands.
TEST_F(QuickInputFormTest, AnEstimatedSpecificGravityIsMarkedAndFollowsItsIndex) {
  ASSERT_TRUE(db.Execute(QStringLiteral("update JieXianHanShuiLv set JXHS_YXZ = 32, JXHS_SXZ = 20 where GCSY = ?"), {project}));
  open();
  g_bFormulaTableChecked = true;
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("计算出来的比重值会覆盖表格中原有数据。是否继续?"), IDYES);
    form->CalcButton()->click();
  }
  const QString gs = QStringLiteral("BZ_BZV"), limits = QStringLiteral("JieXianHanShuiLv");
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("BiZhong"), gs, QStringLiteral("1")).toDouble(), 2.72);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("BiZhong"), QStringLiteral("BZ_BZGJ"), QStringLiteral("1")).toDouble(), 2.72);
  EXPECT_TRUE(form->IsEstimatedGravity(0));
  QString tip;
  form->OnFetchCellTipsGrid(&grid(), 0, grid().ColumnIndex(gs), 0, tip);
  EXPECT_EQ(tip.toStdString(), "比重2.72是按塑性指数由比重经验公式表估计的值,随液限、塑限改变;输入比重后保留输入值");
  ASSERT_TRUE(t.app().m_dbConfig.Execute(QStringLiteral("update JingYanGongShiBZ set BiZhong = 2.80 where XuHao = 3")));

  const struct {
    const char* field;
    const char* typed;
    QVariant index, gravity;  // as stored the moment the row is written; null: none
  } steps[] = {{"JXHS_YXZ", "40", 20.0, 2.74}, {"JXHS_SXZ", "", QVariant(), QVariant()}, {"JXHS_SXZ", "25", 15.0, 2.72}};
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.field) + " " + step.typed);
    ASSERT_TRUE(type(0, QLatin1String(step.field), QLatin1String(step.typed)));
    for (const QVariant& v : {stored(limits, QStringLiteral("JXHS_SXZS"), QStringLiteral("1")),
                              stored(QStringLiteral("BiZhong"), gs, QStringLiteral("1"))})
      EXPECT_NE(v.toString(), QStringLiteral("<no row>"));
    const QVariant index = stored(limits, QStringLiteral("JXHS_SXZS"), QStringLiteral("1"));
    const QVariant now = stored(QStringLiteral("BiZhong"), gs, QStringLiteral("1"));
    if (step.index.isNull()) EXPECT_TRUE(index.isNull()) << index.toString().toStdString();
    else EXPECT_DOUBLE_EQ(index.toDouble(), step.index.toDouble());
    if (step.gravity.isNull()) EXPECT_TRUE(now.isNull()) << now.toString().toStdString();
    else EXPECT_DOUBLE_EQ(now.toDouble(), step.gravity.toDouble());
    QCoreApplication::processEvents();  // the grid shows what followed
    if (!step.gravity.isNull()) {
      EXPECT_DOUBLE_EQ(grid().Column(gs).CellValue(0).toDouble(), step.gravity.toDouble());
      EXPECT_TRUE(form->IsEstimatedGravity(0));
    }
  }

  // Renamed: nothing moves.
  {
    CADOTransaction tx(db);
    ASSERT_TRUE(db.Execute(QStringLiteral("update ShiYang set SYBH = '1R' where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"), {project}));
    QString error;
    ASSERT_TRUE(specimen::MoveTestRows(db, project, {QStringLiteral("ZK1"), QStringLiteral("1")},
                                       {QStringLiteral("ZK1"), QStringLiteral("1R")}, &error))
        << error.toStdString();
    ASSERT_TRUE(tx.Commit());
  }
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("BiZhong"), gs, QStringLiteral("1R")).toDouble(), 2.72);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("BiZhong"), QStringLiteral("BZ_BZGJ"), QStringLiteral("1R")).toDouble(), 2.72);
  form->RefreshGrid();

  // Typed over, it stands.
  ASSERT_TRUE(type(0, gs, QStringLiteral("2.70")));
  EXPECT_TRUE(stored(QStringLiteral("BiZhong"), QStringLiteral("BZ_BZGJ"), QStringLiteral("1R")).isNull());
  ASSERT_TRUE(type(0, QStringLiteral("JXHS_YXZ"), QStringLiteral("50")));
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("BiZhong"), gs, QStringLiteral("1R")).toDouble(), 2.70);
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->IsEstimatedGravity(0));
}

TEST_F(QuickInputFormTest, NumbersShowTheirDecimalsAndTheDepthColumnShowsItsTextWhole) {
  ASSERT_TRUE(db.Execute(QStringLiteral("update ShiYang set SYSD = 125.5 where GCSY = ? and SYBH = '2'"), {project}));
  ASSERT_TRUE(db.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 21 where GCSY = ?"), {project}));
  ASSERT_TRUE(db.Execute(QStringLiteral("update BiZhong set BZ_BZV = 2.7 where GCSY = ?"), {project}));
  open();
  ASSERT_EQ(grid().RecordCount(), 2);
  struct Case {
    int row;
    const char* field;
    const char* text;
  };
  // Rounded to their decimals, not padded.
  for (const Case& c :
       {Case{0, "SYSD", "1"}, Case{1, "SYSD", "125.5"}, Case{0, "HSL_HSLV", "21"}, Case{0, "BZ_BZV", "2.7"}})
    EXPECT_EQ(grid().Column(QLatin1String(c.field)).CellText(c.row), QLatin1String(c.text)) << c.field;

  // The depth column is wide enough for its caption and a long depth.
  const int depth = grid().ColumnIndex(QStringLiteral("SYSD"));
  for (int pane = 0; pane < grid().SplitCount(); ++pane) {
    QTableView* view = grid().PaneView(pane);
    if (view->isColumnHidden(depth) || view->isHidden()) continue;
    const QFontMetrics fm(view->font());
    const int needed = std::max(fm.horizontalAdvance(QStringLiteral("取样深度(m)")), fm.horizontalAdvance(QStringLiteral("125.50")));
    EXPECT_GE(view->columnWidth(depth), needed + 6) << "pane " << pane;
  }
}

// Two neighbouring specimens whose tests differ, typed from the sheet by keys:
// ZK1-1 has its density and limits tested, ZK1-2 its moisture and limits.
// Return stops on the next reading the sheet has for the specimen of the row
// it goes to, and nothing is said of a cell nobody edited.
struct QuickEntryKeysTest : QuickInputFormTest {
  void SetUp() override {
    SetMessageSink([this](const QString& line) { pane << line; });
    g_bFormulaTableChecked = false;
    specimen({QStringLiteral("ZK1"), QStringLiteral("1")}, 1.0,
             {QStringLiteral("SY_MIDU"), QStringLiteral("SY_JXHSL")});
    specimen({QStringLiteral("ZK1"), QStringLiteral("2")}, 2.0, {QStringLiteral("SY_HSL"), QStringLiteral("SY_JXHSL")});
    open();
    ASSERT_EQ(grid().RecordCount(), 2);
  }
  QString field() const { return form->m_wndGrid.Column(form->m_wndGrid.CurrentColumn()).DataField(); }
  // A reading typed key by key and left with Return.
  void typeReading(const QString& text) {
    for (QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  void start(int row, const char* column) {
    ASSERT_TRUE(grid().SetCurrentCell(row, grid().ColumnIndex(QLatin1String(column))));
    grid().setFocus();
    QCoreApplication::processEvents();
  }
  // One reading of the sheet and the cell it belongs in.
  struct Step {
    const char* reading;
    int row;
    const char* field;
  };
  // Types the sheet from its first cell, leaving each reading with `leave`:
  // the cursor stands on each reading's cell when it comes, every reading is
  // stored with its specimen and test, and the pane stays silent.
  void typeSheet(const std::vector<Step>& sheet, Qt::Key leave) {
    start(sheet.front().row, sheet.front().field);
    for (const Step& s : sheet) {
      ASSERT_EQ(grid().CurrentRow(), s.row) << s.reading;
      ASSERT_EQ(field().toStdString(), s.field) << s.reading;
      for (QChar ch : QLatin1String(s.reading)) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
      QTest::keyClick(QApplication::focusWidget(), leave);
    }
    if (grid().DataChanged()) ASSERT_TRUE(grid().Update());
    const QMap<QString, QString> tableOf = {{QStringLiteral("HSL_HSLV"), QStringLiteral("HanShuiLv")},
                                            {QStringLiteral("MD_MDV"), QStringLiteral("MiDu")},
                                            {QStringLiteral("JXHS_YXZ"), QStringLiteral("JieXianHanShuiLv")},
                                            {QStringLiteral("JXHS_SXZ"), QStringLiteral("JieXianHanShuiLv")}};
    for (const Step& s : sheet) {
      const QString f = QLatin1String(s.field);
      EXPECT_DOUBLE_EQ(stored(tableOf.value(f), f, QString::number(s.row + 1)).toDouble(),
                       QString::fromLatin1(s.reading).toDouble())
          << s.field << " of ZK1-" << s.row + 1;
    }
    EXPECT_EQ(pane.join(QLatin1Char('\n')).toStdString(), "");
  }
};

TEST_F(QuickEntryKeysTest, ReturnRightGoesOnToTheNextSpecimensOwnReadings) {
  g_nEnterDirection = 0;
  start(0, "MD_MDV");
  struct Step {
    const char* reading;
    int row;  // where the reading goes
    const char* field;
  };
  const Step sheet[] = {{"1.95", 0, "MD_MDV"},   {"35.2", 0, "JXHS_YXZ"}, {"20.1", 0, "JXHS_SXZ"},
                        {"23.4", 1, "HSL_HSLV"}, {"33.0", 1, "JXHS_YXZ"}, {"19.5", 1, "JXHS_SXZ"}};
  for (const Step& s : sheet) {
    ASSERT_EQ(grid().CurrentRow(), s.row) << s.reading;
    ASSERT_EQ(field().toStdString(), s.field) << s.reading;
    typeReading(QLatin1String(s.reading));
  }
  if (grid().DataChanged()) ASSERT_TRUE(grid().Update());
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("MiDu"), QStringLiteral("MD_MDV"), QStringLiteral("1")).toDouble(), 1.95);
  EXPECT_DOUBLE_EQ(
      stored(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("JXHS_SXZ"), QStringLiteral("1")).toDouble(), 20.1);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("HanShuiLv"), QStringLiteral("HSL_HSLV"), QStringLiteral("2")).toDouble(),
                   23.4);
  EXPECT_DOUBLE_EQ(
      stored(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("JXHS_YXZ"), QStringLiteral("2")).toDouble(), 33.0);
  EXPECT_EQ(pane.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(QuickEntryKeysTest, ReturnDownGoesOnToTheFirstSpecimenWithTheNextReading) {
  g_nEnterDirection = 1;
  start(1, "HSL_HSLV");
  typeReading(QStringLiteral("23.4"));
  // ZK1-2, the last row, has no density test; ZK1-1 has.
  EXPECT_EQ(grid().CurrentRow(), 0);
  EXPECT_EQ(field().toStdString(), "MD_MDV");
  typeReading(QStringLiteral("1.95"));
  // Below ZK1-1 no specimen takes a density: on to the limits, from the top.
  EXPECT_EQ(grid().CurrentRow(), 0);
  EXPECT_EQ(field().toStdString(), "JXHS_YXZ");
  if (grid().DataChanged()) ASSERT_TRUE(grid().Update());
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("HanShuiLv"), QStringLiteral("HSL_HSLV"), QStringLiteral("2")).toDouble(),
                   23.4);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("MiDu"), QStringLiteral("MD_MDV"), QStringLiteral("1")).toDouble(), 1.95);
  EXPECT_EQ(pane.join(QLatin1Char('\n')).toStdString(), "");
}

// Tab goes the way Return right does.
TEST_F(QuickEntryKeysTest, TabGoesOnToTheNextSpecimensOwnReadings) {
  g_nEnterDirection = 0;
  typeSheet({{"1.95", 0, "MD_MDV"},
             {"35.2", 0, "JXHS_YXZ"},
             {"20.1", 0, "JXHS_SXZ"},
             {"23.4", 1, "HSL_HSLV"},
             {"33.0", 1, "JXHS_YXZ"},
             {"19.5", 1, "JXHS_SXZ"}},
            Qt::Key_Tab);
}

// Return down, column by column to the end of the sheet: each column's
// readings of the specimens that take them, then the top of the next.
TEST_F(QuickEntryKeysTest, ReturnDownTakesTheSheetColumnByColumnToItsEnd) {
  g_nEnterDirection = 1;
  typeSheet({{"23.4", 1, "HSL_HSLV"},
             {"1.95", 0, "MD_MDV"},
             {"35.2", 0, "JXHS_YXZ"},
             {"33.0", 1, "JXHS_YXZ"},
             {"20.1", 0, "JXHS_SXZ"},
             {"19.5", 1, "JXHS_SXZ"}},
            Qt::Key_Return);
}

}  // namespace
