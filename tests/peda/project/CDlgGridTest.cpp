// The generic table form driven offscreen on real databases: the specimen
// table with its test flags, the summary tables, deleting rows, the marks of
// parallel differences, the fee totals and the staff fill-down.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTest>

#include "common/LabTests.h"
#include "common/SpecimenFlags.h"
#include "common/TestKinds.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/project/CDlgGrid.h"
#include "peda/formview/FillDownBar.h"
#include "platform/ado/ADORecordset.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/SpecimenRows.h"
#include "support/peda/PedaTestApp.h"

namespace {

struct Kind {
  int kind;
  unsigned command;
  const char* title;
  const char* table;
};
const Kind kKinds[] = {
    {gridkind::Staff, cmd::ConfigStaff, "试验人员", "PERSON"},
    {gridkind::PriceBase, cmd::ConfigPriceBase, "概算基价", "JIJIA"},
    {gridkind::Specimens, cmd::SpecimenData, "试样基本数据", "ShiYang"},
    {gridkind::Moisture, cmd::MoistureSummary, "含水率 - 汇总表", "HanShuiLv"},
    {gridkind::Density, cmd::DensitySummary, "密度 - 汇总表", "MiDu"},
    {gridkind::SpecificGravity, cmd::GravitySummary, "比重 - 汇总表", "BiZhong"},
    {gridkind::Limits, cmd::LimitsSummary, "界限含水率 - 汇总表", "JieXianHanShuiLv"},
    {gridkind::RelativeDensity, cmd::RelativeDensitySummary, "相对密度 - 汇总表", "XDMiDu"},
    {gridkind::Compaction, cmd::CompactionSummary, "击实试验 - 汇总表", "JSShiYan"},
    {gridkind::Unconfined, cmd::UnconfinedSummary, "无侧限抗压强度试验汇总表", "WuCeKangYa"},
    {gridkind::DirectShear, cmd::DirectShearSummary, "直剪试验汇总表", "ZhiJian"},
    {gridkind::Triaxial, cmd::TriaxialSummary, "三轴试验汇总表", "SanZhou"},
    {gridkind::Consolidation, cmd::ConsolidationSummary, "固结试验 - 汇总表", "GuJie"},
    {gridkind::ParticleSize, cmd::GradingSummary, "颗分汇总表", "KeFen"},
    {gridkind::ResultsSummary, cmd::ResultsSummaryHint, "土工试验成果汇总表", "ShiYangHZ"},
    {gridkind::Fees, cmd::FeeSummary, "收费汇总表", "ShouFei"},
    {gridkind::Collapse, cmd::CollapseSummary, "湿陷试验汇总表", "ShiXian"},
    {gridkind::Organic, cmd::OrganicSummary, "有机质含量 - 汇总表", "YouJiZhi"},
    {gridkind::Expansive, cmd::SwellSummary, "膨胀土试验汇总表", "PengZhangTu"},
    {gridkind::Permeability, cmd::PermeabilitySummary, "渗透试验汇总", "ShenTou"},
    {gridkind::RockStrength, cmd::RockCompressionSummary, "单轴抗压强度试验汇总", "YSDZKY"},
};
const Kind& kindOf(int kind) {
  for (const Kind& k : kKinds)
    if (k.kind == kind) return k;
  return kKinds[0];
}

// A form of a test that shows one specimen, standing in for the test forms.
class SpecimenView : public CPEDAFormView {
 public:
  bool GetCurrentSpecimen(QString* borehole, QString* specimen) const override {
    *borehole = QStringLiteral("ZK1");
    *specimen = QStringLiteral("1");
    return true;
  }
  void RefreshGrid() override { ++refreshes; }
  static inline int refreshes = 0;
};

struct GridFormTest : ::testing::Test {
  PedaTestApp t;
  int project = t.createProject(QStringLiteral("P-1"));
  CADODataBase& db = t.app().m_dbProject;
  QStringList pane;
  std::unique_ptr<CDlgGrid> form;

  void SetUp() override {
    SetMessageSink([this](const QString& line) { pane << line; });
    g_nMsgOfDeleteKind = 0;
  }
  void TearDown() override { form.reset(); }

  CDlgGrid& open(int kind) {
    const Kind& k = kindOf(kind);
    t.app().m_nFormCommandId = k.command;
    t.app().m_strFormTitle = QString::fromUtf8(k.title);
    form = std::make_unique<CDlgGrid>();
    form->resize(1200, 700);
    form->show();
    QApplication::setActiveWindow(form.get());
    waitForWindowExposed(form.get());
    return *form;
  }
  CTestGridCtrl& grid() { return form->m_wndGrid; }
  int col(const QString& field) {
    const int c = grid().ColumnIndex(field);
    EXPECT_GE(c, 0) << field.toStdString();
    return c;
  }
  int rowOf(const QString& borehole, const QString& specimen) {
    for (int r = 0; r < grid().RecordCount(); ++r)
      if (grid().Column(QStringLiteral("ZKBH")).CellText(r) == borehole && grid().Column(QStringLiteral("SYBH")).CellText(r) == specimen)
        return r;
    return -1;
  }
  // Space on a check box, as the user ticks it.
  void toggle(int row, const QString& field) {
    ASSERT_TRUE(grid().SetCurrentCell(row, col(field)));
    QTableView* view = grid().PaneView(grid().SplitCount() - 1);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
  }
  // Types into a cell through its editor, as the user does.
  bool type(int row, const QString& field, const QString& text) {
    if (!grid().SetCurrentCell(row, col(field))) return false;
    grid().SetEditActive(true);
    if (!grid().IsEditActive()) return false;
    grid().SetEditText(text);
    grid().SetEditActive(false);
    QCoreApplication::processEvents();  // what the form does once the editor has closed
    return !grid().IsEditActive();
  }
  long count(const QString& table, const QString& borehole, const QString& specimen) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("select count(*) from %1 where GCSY = ? and ZKBH = ? and SYBH = ?").arg(table),
                        {project, borehole, specimen}));
    return rs.GetFieldValue(0).toLongLong();
  }
  int flag(const QString& column, const QString& borehole, const QString& specimen) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("select %1 from ShiYang where GCSY = ? and ZKBH = ? and SYBH = ?").arg(column),
                        {project, borehole, specimen}));
    return rs.IsEOF() ? 99 : rs.GetFieldValue(0).toInt();
  }
  void specimenWithRows(const QString& borehole, const QString& specimen, double depth, const QStringList& flags) {
    t.addSpecimen(borehole, specimen, depth, flags);
    for (const QString& f : flags) ASSERT_TRUE(specimen::InsertTestRows(db, project, f, {borehole, specimen}));
  }
};

TEST_F(GridFormTest, TickingAndUntickingFlagsMakesAndRemovesSummaryRows) {
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {});
  open(gridkind::Specimens);
  const int row = rowOf(QStringLiteral("ZK1"), QStringLiteral("1"));
  ASSERT_GE(row, 0);

  toggle(row, QStringLiteral("SY_HSL"));
  EXPECT_EQ(flag(QStringLiteral("SY_HSL"), QStringLiteral("ZK1"), QStringLiteral("1")), -1) << "each accepted edit is saved";
  EXPECT_EQ(count(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("1")), 1);
  toggle(row, QStringLiteral("SY_ST"));
  EXPECT_EQ(count(QStringLiteral("ShenTou"), QStringLiteral("ZK1"), QStringLiteral("1")), 2);

  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("取消试样不参与含水率试验后,程序将自动删除该样的所有含水率试验数据!"), IDNO);
    toggle(row, QStringLiteral("SY_HSL"));
  }
  EXPECT_EQ(flag(QStringLiteral("SY_HSL"), QStringLiteral("ZK1"), QStringLiteral("1")), -1) << "No keeps the flag";
  EXPECT_EQ(count(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("1")), 1);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("确认要取消试样ZK1-1参与该试验吗?"), IDYES);
    toggle(row, QStringLiteral("SY_HSL"));
  }
  EXPECT_EQ(flag(QStringLiteral("SY_HSL"), QStringLiteral("ZK1"), QStringLiteral("1")), 0);
  EXPECT_EQ(count(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("1")), 0);

  // With notes instead of questions nothing is asked; the pane says what went.
  g_nMsgOfDeleteKind = 1;
  {
    ScriptedBoxes boxes;  // no box expected
    toggle(row, QStringLiteral("SY_ST"));
  }
  EXPECT_EQ(count(QStringLiteral("ShenTou"), QStringLiteral("ZK1"), QStringLiteral("1")), 0);
  ASSERT_FALSE(pane.isEmpty());
  EXPECT_TRUE(pane.join(QLatin1Char('\n')).contains(QStringLiteral("程序已删除试样ZK1-1的所有渗透试验数据!")))
      << pane.join(QLatin1Char('|')).toStdString();
}

// Another program reads the project database past both busy timeouts: the
// tick is refused and undone, and so is the next save (a determination of
// another form) instead of being reported stored inside a transaction that
// nothing ends. Once the reader is done the next tick lands, as a new
// connection reads back.
TEST_F(GridFormTest, ATickRefusedForAReadersLockLeavesNothingOpen) {
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {});
  specimenWithRows(QStringLiteral("ZK2"), QStringLiteral("1"), 2.5, {});
  open(gridkind::Specimens);
  const int row = rowOf(QStringLiteral("ZK1"), QStringLiteral("1"));
  ASSERT_GE(row, 0);
  struct Stored {
    int flag;
    long rows;
    QString moisture;
  };
  auto storedNow = [&] {
    CADODataBase fresh;  // what another program finds in the file
    EXPECT_TRUE(fresh.Open(t.home().projectDb()));
    CADORecordset rs(&fresh);
    EXPECT_TRUE(rs.Open(
        QStringLiteral("select (select SY_HSL from ShiYang where ZKBH = 'ZK1' and SYBH = '1') as F, "
                       "(select count(*) from HanShuiLv) as N, "
                       "(select group_concat(HSL_HSLV) from HanShuiLv where ZKBH = 'ZK1' and SYBH = '1') as V")));
    return Stored{rs.GetInt(QStringLiteral("F")), static_cast<long>(rs.GetInt(QStringLiteral("N"))),
                  rs.GetString(QStringLiteral("V"))};
  };
  const QString lockText = QStringLiteral("数据库被其它程序锁定,等待后仍未解锁,请等其它程序写完后再试: ") +
                           QDir::toNativeSeparators(QFileInfo(t.home().projectDb()).absoluteFilePath());
  const auto determination = [&](physforms::ResultStore& store) {
    return store.Run(
        {{QStringLiteral("update HanShuiLv set HSL_HSLV = 23.4 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
          {project}},
         {QStringLiteral("insert into HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) values (?, 'ZK2', '1', 23.4)"), {project}}});
  };

  CADODataBase reader;
  ASSERT_TRUE(reader.Open(t.home().projectDb()));
  ASSERT_TRUE(reader.Execute(QStringLiteral("BEGIN; SELECT count(*) FROM ShiYang;")));  // holds its read lock
  db.SetBusyTimeout(100);
  pane.clear();
  toggle(row, QStringLiteral("SY_HSL"));
  EXPECT_FALSE(db.InTransaction());
  ASSERT_EQ(pane.size(), 1);
  EXPECT_EQ(pane.first(), QStringLiteral("试样基本数据:试样ZK1-1的试验数据没能保存,修改已撤销!(%1)").arg(lockText));
  pane.clear();
  EXPECT_FALSE(physforms::WriteInTransaction(QStringLiteral("HanShuiLv"), determination));
  EXPECT_EQ(pane, QStringList({QStringLiteral("写入HanShuiLv失败:%1").arg(lockText)}));
  EXPECT_FALSE(db.InTransaction());
  // Deleting the specimen meanwhile is refused naming the lock, and undone.
  pane.clear();
  grid().SelectRow(grid().RowBookmark(rowOf(QStringLiteral("ZK1"), QStringLiteral("1"))));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("本操作将删除所有选定的试样和其所有试验数据!"), IDOK);
    form->DeleteRows();
  }
  EXPECT_EQ(pane, QStringList({QStringLiteral("删除记录失败!"), lockText}));
  EXPECT_FALSE(db.InTransaction());
  ASSERT_TRUE(reader.RollbackTransaction());
  Stored now = storedNow();
  ASSERT_GE(rowOf(QStringLiteral("ZK1"), QStringLiteral("1")), 0) << "the specimen is still there";
  EXPECT_EQ(now.flag, 0);
  EXPECT_EQ(now.rows, 0);
  EXPECT_EQ(flag(QStringLiteral("SY_HSL"), QStringLiteral("ZK1"), QStringLiteral("1")), 0)
      << "the grid's own connection agrees";

  // The reader is done: the tick and the determination land.
  pane.clear();
  toggle(row, QStringLiteral("SY_HSL"));
  EXPECT_TRUE(pane.isEmpty()) << pane.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(physforms::WriteInTransaction(QStringLiteral("HanShuiLv"), determination));
  EXPECT_FALSE(db.InTransaction());
  now = storedNow();
  EXPECT_EQ(now.flag, -1);
  EXPECT_EQ(now.rows, 2);
  EXPECT_EQ(now.moisture, QStringLiteral("23.4"));
}

TEST_F(GridFormTest, GroupedFlagsShareTheirRowAndHydrometerExcludesPipette) {
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {});
  open(gridkind::Specimens);
  const int row = 0;
  toggle(row, QStringLiteral("SY_KFSX"));
  toggle(row, QStringLiteral("SY_MDJ"));
  EXPECT_EQ(count(QStringLiteral("KeFen"), QStringLiteral("ZK1"), QStringLiteral("1")), 1);
  toggle(row, QStringLiteral("SY_YYG"));  // refused without a word while the hydrometer is ticked
  EXPECT_EQ(flag(QStringLiteral("SY_YYG"), QStringLiteral("ZK1"), QStringLiteral("1")), 0);
  {
    ScriptedBoxes boxes;  // sieving goes, the hydrometer keeps the shared row: no question
    toggle(row, QStringLiteral("SY_KFSX"));
  }
  EXPECT_EQ(count(QStringLiteral("KeFen"), QStringLiteral("ZK1"), QStringLiteral("1")), 1);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("取消试样不参与颗分试验后"), IDYES);
    toggle(row, QStringLiteral("SY_MDJ"));
  }
  EXPECT_EQ(count(QStringLiteral("KeFen"), QStringLiteral("ZK1"), QStringLiteral("1")), 0);
}

TEST_F(GridFormTest, ANewSpecimenGetsItsDefaultsAndItsRowsOnceItsKeyIsComplete) {
  open(gridkind::Specimens);
  const int line = grid().NewRowLine();
  ASSERT_GE(line, 0);
  ASSERT_TRUE(type(line, QStringLiteral("ZKBH"), QStringLiteral("ZK12")));
  const int row = grid().CurrentRow();  // not written yet: it waits for its specimen number
  ASSERT_EQ(grid().Column(QStringLiteral("ZKBH")).Text(), QStringLiteral("ZK12"));
  toggle(row, QStringLiteral("SY_BZ"));  // before the specimen number: no summary row yet
  EXPECT_EQ(count(QStringLiteral("BiZhong"), QStringLiteral("ZK12"), QString()), 0);
  ASSERT_TRUE(type(row, QStringLiteral("SYBH"), QStringLiteral("3")));
  ASSERT_TRUE(type(row, QStringLiteral("SYSD"), QStringLiteral("4.5")));
  EXPECT_EQ(count(QStringLiteral("BiZhong"), QStringLiteral("ZK12"), QStringLiteral("3")), 1);

  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from ShiYang where ZKBH = 'ZK12'")));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs.GetInt(QStringLiteral("GCSY")), project);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("SY_SYHD")), 0.15);
  EXPECT_EQ(rs.GetString(QStringLiteral("SY_SYLX")), QStringLiteral("原状样"));
  EXPECT_EQ(rs.GetString(QStringLiteral("ZKH")), QStringLiteral("ZK"));
  EXPECT_EQ(rs.GetInt(QStringLiteral("ZKV")), 12);
  for (const specimen::FlagInfo& f : specimen::Flags())
    EXPECT_EQ(rs.GetInt(f.flag), f.flag == QLatin1String("SY_BZ") ? -1 : 0) << f.flag.toStdString();
}

// Another program deletes the open project (its specimens first): a new
// specimen typed into the table is refused with nothing stored. The
// refusal's box comes up once the save's transaction has ended, so that the
// other program's next write goes in while the user reads it, and the pane
// line of the undone save names why.
TEST_F(GridFormTest, ANewSpecimenOfAProjectDeletedElsewhereIsRefusedNamingWhyAndHoldingNoLock) {
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {});
  open(gridkind::Specimens);
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(t.home().projectDb()));
    ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ?"), {project}));
    ASSERT_TRUE(other.Execute(QStringLiteral("delete from GongCheng where GCSY = ?"), {project}));
  }
  const auto otherWriteNow = [&] {
    CADODataBase other;
    other.SetBusyTimeout(0);
    if (!other.Open(t.home().projectDb()) || !other.Execute(QStringLiteral("BEGIN IMMEDIATE")))
      return other.GetLastError();
    other.Execute(QStringLiteral("ROLLBACK"));
    return QString();
  };
  QString otherWrite = QStringLiteral("box never shown");
  pane.clear();
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("试样基本数据:工程P-1已被删除"), IDOK, [&] { otherWrite = otherWriteNow(); });
    boxes.allow(QStringLiteral("工程P-1已被其它程序删除"));
    const int line = grid().NewRowLine();
    ASSERT_GE(line, 0);
    ASSERT_TRUE(type(line, QStringLiteral("ZKBH"), QStringLiteral("ZK12")));
    type(grid().CurrentRow(), QStringLiteral("SYBH"), QStringLiteral("3"));
    QApplication::processEvents();
  }
  EXPECT_EQ(otherWrite.toStdString(), "");
  EXPECT_FALSE(db.InTransaction());
  EXPECT_TRUE(pane.contains(QStringLiteral("试样基本数据:试样ZK12-3的试验数据没能保存,修改已撤销!(工程P-1已被其它程序删除)")))
      << pane.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(count(QStringLiteral("ShiYang"), QStringLiteral("ZK12"), QStringLiteral("3")), 0);
}

TEST_F(GridFormTest, AHalfTypedSpecimenStaysOnTheScreenUntilBothNumbersAreThere) {
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {});
  open(gridkind::Specimens);
  const int before = grid().RecordCount();
  ASSERT_TRUE(type(grid().NewRowLine(), QStringLiteral("ZKBH"), QStringLiteral("ZK7")));
  auto stored = [&] {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("select count(*) from ShiYang where ZKBH = 'ZK7'")));
    return rs.GetFieldValue(0).toInt();
  };
  EXPECT_EQ(stored(), 0);
  EXPECT_TRUE(grid().DataChanged());
  EXPECT_TRUE(grid().Column(QStringLiteral("SYBH")).Text().isEmpty()) << "no number made up";
  // Leaving the row does not write it.
  pane.clear();
  QTableView* view = grid().PaneView(grid().SplitCount() - 1);
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(grid().Column(QStringLiteral("ZKBH")).Text(), QStringLiteral("ZK7")) << "the cursor stays on the row";
  EXPECT_TRUE(pane.join(QLatin1Char('\n')).contains(QStringLiteral("请输入钻孔编号和试样编号"))) << pane.join(QLatin1Char('\n')).toStdString();
  // Esc drops it.
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(grid().DataChanged());
  EXPECT_EQ(grid().RecordCount(), before);
  EXPECT_EQ(stored(), 0);
}

TEST_F(GridFormTest, ChangingASpecimensKeyCarriesItsTestRowsAlong) {
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL"), QStringLiteral("SY_DZKY")});
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, {QStringLiteral("SY_HSL")});
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_GT) VALUES (?, 'ZK1', '1', 1, 30.5)"),
                         {project}));
  // Both parts of its results summary go with it: the investigation export reads the second by the new number.
  for (const char* table : {"ShiYangHZ", "ShiYangHZ2"})
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO %1 (GCSY, ZKBH, SYBH) VALUES (?, 'ZK1', '1')").arg(QLatin1String(table)),
                   {project}));
  open(gridkind::Specimens);
  ASSERT_TRUE(type(rowOf(QStringLiteral("ZK1"), QStringLiteral("1")), QStringLiteral("ZKBH"), QStringLiteral("ZK7")));
  for (const char* table : {"HanShuiLv", "HanShuiLvHGRec", "YSDZKY", "ShiYangHZ", "ShiYangHZ2"}) {
    EXPECT_EQ(count(QLatin1String(table), QStringLiteral("ZK1"), QStringLiteral("1")), 0) << table;
    EXPECT_GT(count(QLatin1String(table), QStringLiteral("ZK7"), QStringLiteral("1")), 0) << table;
  }
  EXPECT_EQ(count(QStringLiteral("YSDZKY"), QStringLiteral("ZK7"), QStringLiteral("1")), 2);

  // Another specimen's key is refused: its rows would mix with this one's.
  const int second = rowOf(QStringLiteral("ZK1"), QStringLiteral("2"));
  type(second, QStringLiteral("ZKBH"), QStringLiteral("zk7"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("不能重复"));
    type(second, QStringLiteral("SYBH"), QStringLiteral("1"));
  }
  EXPECT_EQ(count(QStringLiteral("ShiYang"), QStringLiteral("ZK7"), QStringLiteral("1")), 1);
  EXPECT_EQ(count(QStringLiteral("HanShuiLv"), QStringLiteral("ZK7"), QStringLiteral("2")), 1) << "borehole alone moved with its rows";
  EXPECT_TRUE(pane.join(QLatin1Char('\n')).contains(QStringLiteral("不能重复"))) << pane.join(QLatin1Char('|')).toStdString();
}

// A deleted specimen leaves no row in any table keyed by it, the tables read
// from the schema: a table a hand-kept list forgot (the consolidation part
// of the results summary was one) kept rows under a specimen that is gone.
TEST_F(GridFormTest, DeletingSpecimensTakesTheirTestData) {
  const specimen::Key gone{QStringLiteral("ZK1"), QStringLiteral("1")},
      kept{QStringLiteral("ZK1"), QStringLiteral("2")};
  specimenWithRows(gone.borehole, gone.specimen, 1.0, {});
  specimenWithRows(kept.borehole, kept.specimen, 2.0, {});
  const QStringList tables = specimen::SpecimenKeyedTables(db);
  ASSERT_TRUE(tables.contains(QStringLiteral("ShiYangHZ2"))) << tables.join(QLatin1Char(' ')).toStdString();
  for (const specimen::Key& k : {gone, kept}) {
    QString error;
    ASSERT_EQ(FillEveryKeyedTable(db, project, k, &error), tables) << error.toStdString();
  }
  specimenWithRows(QStringLiteral("ZK2"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
  open(gridkind::Specimens);
  grid().SelectRow(grid().RowBookmark(rowOf(QStringLiteral("ZK1"), QStringLiteral("1"))));
  grid().SelectRow(grid().RowBookmark(rowOf(QStringLiteral("ZK2"), QStringLiteral("1"))));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("本操作将删除所有选定的试样和其所有试验数据!"), IDCANCEL);
    form->DeleteRows();
  }
  EXPECT_EQ(grid().RecordCount(), 3) << "Cancel deletes nothing";
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("本操作将删除所有选定的试样和其所有试验数据!"), IDOK);
    form->DeleteRows();
  }
  EXPECT_EQ(grid().RecordCount(), 1);
  const QStringList left =
      RowsLeftOf(t.home().projectDb(), project, gone, tables + QStringList{QStringLiteral("ShiYang")});
  EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
  for (const char* table : {"ShiYang", "HanShuiLv"})
    EXPECT_EQ(count(QLatin1String(table), QStringLiteral("ZK2"), QStringLiteral("1")), 0) << table;
  // The specimen not selected keeps every row.
  QStringList all;
  for (const QString& table : tables) all << table + QStringLiteral("=1");
  EXPECT_EQ(RowsLeftOf(t.home().projectDb(), project, kept, tables).join(QLatin1Char(' ')).toStdString(),
            all.join(QLatin1Char(' ')).toStdString());
}

TEST_F(GridFormTest, EveryKindShowsItsTableWithItsPermissions) {
  // One specimen with every test, one whose summary rows lost their flags.
  QStringList all;
  for (const specimen::FlagInfo& f : specimen::Flags())
    if (f.flag != QLatin1String("SY_YYG")) all << f.flag;
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, all);
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, all);
  ASSERT_TRUE(db.Execute(QStringLiteral("update ShiYang set %1 where SYBH = '2'")
                             .arg(all.join(QStringLiteral(" = 0, ")) + QStringLiteral(" = 0"))));
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.title);
    open(k.kind);
    EXPECT_EQ(form->GridKind(), k.kind);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(k.title));
    EXPECT_EQ(grid().m_strTable.toLower(), QString::fromLatin1(k.table).toLower());
    const bool summary = labtest::FindByKind(k.kind) != nullptr;
    EXPECT_EQ(grid().AllowAddNew(), !summary && k.kind != gridkind::PriceBase);
    EXPECT_EQ(grid().AllowDelete(), k.kind != gridkind::PriceBase);
    if (summary) {
      EXPECT_EQ(rowOf(QStringLiteral("ZK1"), QStringLiteral("2")), -1) << "a row without its flag is not shown";
      const long perSpecimen = (k.kind == gridkind::Permeability || k.kind == gridkind::RockStrength) ? 2 : 1;
      EXPECT_EQ(grid().RecordCount(), perSpecimen);
      EXPECT_EQ(grid().Column(QStringLiteral("SNBH")).CellText(0), QStringLiteral("ZK1-1"));
      EXPECT_TRUE(grid().Column(QStringLiteral("ZKBH")).Locked());
    }
  }
  // The price base shows its rows and keeps item, method and number from edits.
  open(gridkind::PriceBase);
  CADORecordset rs(&t.app().m_dbConfig);
  ASSERT_TRUE(rs.Open(QStringLiteral("select count(*) from JIJIA where PZBZ = 0")));
  EXPECT_GT(grid().RecordCount(), 0);
  EXPECT_EQ(grid().RecordCount(), rs.GetFieldValue(0).toInt());
  EXPECT_FALSE(type(0, QStringLiteral("JJ_SYXM"), QStringLiteral("改")));
  EXPECT_TRUE(type(0, QStringLiteral("JJ_SFJJ"), QStringLiteral("9.5")));
}

// Summary rows are deleted by (borehole, specimen) pairs: "A-1"/"2" and
// "A"/"1-2" are different specimens.
TEST_F(GridFormTest, DeletingSummaryRowsClearsTheFlagsOfExactlyThoseSpecimens) {
  const QStringList grading{QStringLiteral("SY_KFSX"), QStringLiteral("SY_MDJ")};
  specimenWithRows(QStringLiteral("A-1"), QStringLiteral("2"), 1.0, grading);
  specimenWithRows(QStringLiteral("A"), QStringLiteral("1-2"), 2.0, grading);
  open(gridkind::ParticleSize);
  ASSERT_EQ(grid().RecordCount(), 2);
  grid().SelectRow(grid().RowBookmark(rowOf(QStringLiteral("A-1"), QStringLiteral("2"))));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("还将删除选定试样的所有颗分试验原始录入数据!"), IDOK);
    form->DeleteRows();
  }
  EXPECT_EQ(grid().RecordCount(), 1);
  EXPECT_EQ(count(QStringLiteral("KeFen"), QStringLiteral("A-1"), QStringLiteral("2")), 0);
  EXPECT_EQ(count(QStringLiteral("KeFen"), QStringLiteral("A"), QStringLiteral("1-2")), 1);
  for (const QString& f : grading) {
    EXPECT_EQ(flag(f, QStringLiteral("A-1"), QStringLiteral("2")), 0) << f.toStdString();
    EXPECT_EQ(flag(f, QStringLiteral("A"), QStringLiteral("1-2")), -1) << f.toStdString();
  }
}

TEST_F(GridFormTest, ASpecimenOpenInItsTestFormKeepsItsSummaryRowAndFlag) {
  CMainFrame frame;
  t.app().setMainFrame(&frame);
  SetMessageSink([this](const QString& line) { pane << line; });
  RegisterFormClass(QStringLiteral("SpecimenView"), [] { return new SpecimenView; });
  frame.OpenFormView(QStringLiteral("SpecimenView"), QStringLiteral("含水率【烘干法】"), 0);
  SpecimenView::refreshes = 0;
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, {QStringLiteral("SY_HSL")});

  open(gridkind::Specimens);
  toggle(rowOf(QStringLiteral("ZK1"), QStringLiteral("1")), QStringLiteral("SY_HSL"));  // no question: refused first
  EXPECT_EQ(flag(QStringLiteral("SY_HSL"), QStringLiteral("ZK1"), QStringLiteral("1")), -1);
  EXPECT_TRUE(pane.join(QLatin1Char('\n')).contains(QStringLiteral("现在不能取消试样ZK1-1做含水率试验")));

  open(gridkind::Moisture);
  for (int r = 0; r < grid().RecordCount(); ++r) grid().SelectRow(grid().RowBookmark(r));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("含水率试验原始录入数据"), IDOK);
    form->DeleteRows();
  }
  EXPECT_EQ(count(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("1")), 1);
  EXPECT_EQ(count(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("2")), 0);
  EXPECT_EQ(flag(QStringLiteral("SY_HSL"), QStringLiteral("ZK1"), QStringLiteral("2")), 0);
  EXPECT_TRUE(pane.join(QLatin1Char('\n')).contains(QStringLiteral("汇总表提示:试样ZK1 - 1 已经在该试验处理窗口打开")));
  EXPECT_EQ(SpecimenView::refreshes, 1) << "the open moisture form is refreshed";
  form.reset();
  t.app().setMainFrame(nullptr);
}

TEST_F(GridFormTest, ParallelDifferencesBeyondToleranceAreMarked) {
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, {QStringLiteral("SY_HSL")});
  ASSERT_TRUE(db.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 25.0, HSL_PXC = 1.2 where SYBH = '1'")));
  ASSERT_TRUE(db.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 45.0, HSL_PXC = 1.5 where SYBH = '2'")));
  open(gridkind::Moisture);
  auto style = [this](int row, const QString& field) {
    CGridStyle s;
    emit grid().fetchCellStyle(grid().RowBookmark(row), col(field), &s);
    return s;
  };
  EXPECT_TRUE(grid().Column(QStringLiteral("HSL_PXC")).FetchStyle());
  const CGridStyle marked = style(rowOf(QStringLiteral("ZK1"), QStringLiteral("1")), QStringLiteral("HSL_PXC"));
  EXPECT_EQ(marked.foreground, g_clrPxcFore);
  EXPECT_EQ(marked.background, g_clrPxcBack);
  EXPECT_FALSE(style(rowOf(QStringLiteral("ZK1"), QStringLiteral("2")), QStringLiteral("HSL_PXC")).background.isValid());

  // In the specimen table a ticked flag is tinted.
  open(gridkind::Specimens);
  EXPECT_EQ(style(0, QStringLiteral("SY_HSL")).background, g_clrTestItem);
  EXPECT_FALSE(style(0, QStringLiteral("SY_BZ")).background.isValid());
}

TEST_F(GridFormTest, FeeTotalsFollowTheCommittedItemsOnly) {
  const int other = t.createProject(QStringLiteral("P-2"));
  SetOpenProjectId(project);
  for (int p : {project, other})
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShouFei (GCSY, SF_SYXH, SF_SYXM, SF_SHL, SF_XMJJ, SF_TZXS, SF_XMZJ) VALUES "
                                          "(?, 1, '含水率', 2, 100, 1.0, 200), (?, 2, '土工试验费合计', NULL, NULL, NULL, 200), "
                                          "(?, 3, '技术合作费', NULL, NULL, NULL, 20), (?, 4, '合计', NULL, NULL, NULL, 220)"),
                           {p, p, p, p}));
  auto totals = [this](int p) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("select SF_XMZJ from ShouFei where GCSY = ? order by SF_SYXH"), {p}));
    QList<double> out;
    for (; !rs.IsEOF(); rs.MoveNext()) out << rs.GetFieldValue(0).toDouble();
    return out;
  };
  open(gridkind::Fees);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDNO);
    ASSERT_TRUE(type(0, QStringLiteral("SF_SHL"), QStringLiteral("5")));
  }
  EXPECT_EQ(totals(project), (QList<double>{200, 200, 20, 220})) << "a declined commit leaves item and totals";
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);
    ASSERT_TRUE(type(0, QStringLiteral("SF_SHL"), QStringLiteral("3")));
  }
  EXPECT_EQ(totals(project), (QList<double>{300, 300, 30, 330}));
  EXPECT_EQ(totals(other), (QList<double>{200, 200, 20, 220}));
  EXPECT_EQ(grid().Column(QStringLiteral("SF_XMZJ")).CellText(3).toDouble(), 330.0) << "the grid shows the new totals";
}

// An item whose factor is 0, negative or missing was written by the fee
// estimate as count × price; an edit of the item keeps it so, and the
// totals move by the item's change only.
TEST_F(GridFormTest, AnItemWithoutAFactorStaysCountTimesPriceWhenEdited) {
  for (const char* factor : {"0", "-0.5", "NULL"}) {
    SCOPED_TRACE(factor);
    ASSERT_TRUE(db.Execute(QStringLiteral("delete from ShouFei")));
    ASSERT_TRUE(db.Execute(
        QStringLiteral("INSERT INTO ShouFei (GCSY, SF_SYXH, SF_SYXM, SF_SHL, SF_XMJJ, SF_TZXS, SF_XMZJ) VALUES "
                       "(?, 1, '含水率', 2, 100, %1, 200), (?, 2, '土工试验费合计', NULL, NULL, NULL, 200), "
                       "(?, 3, '技术合作费', NULL, NULL, NULL, 20), (?, 4, '合计', NULL, NULL, NULL, 220)")
            .arg(QLatin1String(factor)),
        {project, project, project, project}));
    open(gridkind::Fees);
    {
      ScriptedBoxes boxes;
      boxes.allow(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);
      ASSERT_TRUE(type(0, QStringLiteral("SF_SHL"), QStringLiteral("3")));
    }
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open(QStringLiteral("select SF_XMZJ from ShouFei where GCSY = ? order by SF_SYXH"), {project}));
    QList<double> amounts;
    for (; !rs.IsEOF(); rs.MoveNext()) amounts << rs.GetFieldValue(0).toDouble();
    EXPECT_EQ(amounts, (QList<double>{300, 300, 30, 330}));
    EXPECT_EQ(grid().Column(QStringLiteral("SF_XMZJ")).CellText(0).toDouble(), 300.0);
  }
}

// An item's total is worked out from its values as stored: a unit price or
// a coefficient with more digits than its column shows counts in full.
TEST_F(GridFormTest, AFeeTotalCountsTheItemsValuesInFullNotAsShown) {
  ASSERT_TRUE(db.Execute(
      QStringLiteral("INSERT INTO ShouFei (GCSY, SF_SYXH, SF_SYXM, SF_SHL, SF_XMJJ, SF_TZXS, SF_XMZJ) VALUES "
                     "(?, 1, '含水率', 2, 100.004, 1.125, 225.01), "
                     "(?, 2, '土工试验费合计', NULL, NULL, NULL, 225.01)"),
      {project, project}));
  open(gridkind::Fees);
  EXPECT_EQ(grid().Column(QStringLiteral("SF_TZXS")).CellText(0), QStringLiteral("1.13"));
  {
    ScriptedBoxes boxes;
    boxes.allow(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);
    ASSERT_TRUE(type(0, QStringLiteral("SF_SHL"), QStringLiteral("3")));
  }
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(QStringLiteral("select SF_XMZJ from ShouFei where GCSY = ? order by SF_SYXH"), {project}));
  EXPECT_DOUBLE_EQ(rs.GetFieldValue(0).toDouble(), 337.51);  // 3 × 100.004 × 1.125
  rs.MoveNext();
  EXPECT_DOUBLE_EQ(rs.GetFieldValue(0).toDouble(), 337.51);
}

// A staff name chosen with empty cells below it asks, in the bar under the
// grid, whether they take it; no box comes, whether a key or a click leaves
// the cell, so the next name typed never answers it. 否 changes nothing, 是
// fills the empty cells only, and a name chosen again asks anew.
TEST_F(GridFormTest, AStaffNameIsOfferedToTheEmptyCellsBelowInTheBar) {
  for (int i = 1; i <= 4; ++i)
    specimenWithRows(QStringLiteral("ZK1"), QString::number(i), i, {QStringLiteral("SY_GJSY")});
  ASSERT_TRUE(db.Execute(QStringLiteral("update GuJie set GJ_SYFZR = '李明' where SYBH = '3'")));
  open(gridkind::Consolidation);
  CFillDownBar* bar = form->FillDownBar();
  ASSERT_NE(bar, nullptr);
  QTableView* view = grid().PaneView(grid().SplitCount() - 1);
  auto choose = [&](int row, const QString& name) {
    ASSERT_TRUE(grid().SetCurrentCell(row, col(QStringLiteral("GJ_SYFZR"))));
    grid().SetEditActive(true);
    ASSERT_TRUE(grid().IsEditActive());
    grid().SetEditText(name);
  };
  auto names = [&] {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("select ifnull(GJ_SYFZR, '') from GuJie where GCSY = ? order by SYBH"), {project}));
    QStringList out;
    for (; !rs.IsEOF(); rs.MoveNext()) out << rs.GetFieldValue(0).toString();
    return out;
  };
  ScriptedBoxes boxes;  // any box fails the test
  choose(0, QStringLiteral("王秀英"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->Question(), QStringLiteral("是否需要在本列下面的空白(无数据)表格里自动填写相同内容?"));
  ASSERT_TRUE(!grid().DataChanged() || grid().Update());
  EXPECT_EQ(names(), (QStringList{QStringLiteral("王秀英"), QString(), QStringLiteral("李明"), QString()}));
  QTest::mouseClick(bar->NoButton(), Qt::LeftButton);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(names(), (QStringList{QStringLiteral("王秀英"), QString(), QStringLiteral("李明"), QString()}));

  // Chosen again and left by a click on another row: asked again, answered 是.
  choose(0, QStringLiteral("张伟"));
  const QModelIndex other = view->model()->index(2, col(QStringLiteral("SYBH")));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(other).center());
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_TRUE(bar->isVisible());
  if (const QString dir = qEnvironmentVariable("PEDA_SCREENSHOTS"); !dir.isEmpty())
    form->grab().save(QDir(dir).filePath(QStringLiteral("staff_fill_down_bar.png")));
  const int at = grid().CurrentRow(), atColumn = grid().CurrentColumn();
  QTest::mouseClick(bar->YesButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(grid().CurrentRow(), at) << "the cursor stays where the technician left it";
  EXPECT_EQ(grid().CurrentColumn(), atColumn);
  EXPECT_EQ(names(), (QStringList{QStringLiteral("张伟"), QStringLiteral("张伟"), QStringLiteral("李明"), QStringLiteral("张伟")}));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// Another program deletes ZK1-4 while the bar asks and makes it again under
// the same numbers, its rows taking the row ids of the deleted one's: 是
// fills ZK1-2, the one row asked about that is still there, and nothing of
// the new ZK1-4.
TEST_F(GridFormTest, AFillDownAnswerTakesNoRowOfASpecimenMadeAgain) {
  for (int i = 1; i <= 4; ++i)
    specimenWithRows(QStringLiteral("ZK1"), QString::number(i), i, {QStringLiteral("SY_GJSY")});
  ASSERT_TRUE(db.Execute(QStringLiteral("update GuJie set GJ_SYFZR = '李明' where SYBH = '3'")));
  open(gridkind::Consolidation);
  t.app().FollowOtherPrograms();
  CFillDownBar* bar = form->FillDownBar();
  ASSERT_NE(bar, nullptr);
  ScriptedBoxes boxes;
  boxes.allow(QStringLiteral("试样ZK1-4已被其它程序删除"));
  ASSERT_TRUE(grid().SetCurrentCell(0, col(QStringLiteral("GJ_SYFZR"))));
  grid().SetEditActive(true);
  ASSERT_TRUE(grid().IsEditActive());
  grid().SetEditText(QStringLiteral("王秀英"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();
  ASSERT_TRUE(!grid().DataChanged() || grid().Update());
  ASSERT_TRUE(bar->isVisible());
  const qint64 asked = grid().m_rs.GetRowIdAt(rowOf(QStringLiteral("ZK1"), QStringLiteral("4")));

  CADODataBase other;
  ASSERT_TRUE(other.Open(t.home().projectDb()));
  const specimen::Key fourth{QStringLiteral("ZK1"), QStringLiteral("4")};
  QString error;
  ASSERT_TRUE(specimen::DeleteSpecimenTestRows(other, project, {fourth}, &error)) << error.toStdString();
  ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ? and SYBH = '4'"), {project}));
  ASSERT_TRUE(other.Execute(QStringLiteral("insert into ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, SY_GJSY) "
                                           "values (?, 'ZK1', '4', 'ZK1-4', 4, -1)"),
                            {project}));
  ASSERT_TRUE(specimen::InsertTestRows(other, project, QStringLiteral("SY_GJSY"), fourth, &error)) << error.toStdString();
  {
    CADORecordset rs(&other);
    ASSERT_TRUE(rs.Open(QStringLiteral("select rowid from GuJie where GCSY = ? and SYBH = '4'"), {project}));
    ASSERT_EQ(rs.GetFieldValue(0).toLongLong(), asked) << "the new ZK1-4's row takes the row id of the one asked about";
  }
  other.Close();

  QTest::mouseClick(bar->YesButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_FALSE(bar->isVisible());
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(QStringLiteral("select group_concat(SYBH || ':' || ifnull(GJ_SYFZR, ''), ' ') from "
                                     "(select SYBH, GJ_SYFZR from GuJie where GCSY = ? order by SYBH)"),
                      {project}));
  EXPECT_EQ(rs.GetFieldValue(0).toString().toStdString(), "1:王秀英 2:王秀英 3:李明 4:");
}

// The specimen table as the user sees it: in specimen order, ticked flags tinted.
TEST_F(GridFormTest, EnterAndTabGoAlongASpecimenRowAndEveryStoredRowHasItsSortKeys) {
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {});
  open(gridkind::Specimens);
  auto keys = [](const QString& text) {
    for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  };
  auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
  auto at = [&](const char* field) { return grid().CurrentColumn() == col(QLatin1String(field)); };
  auto stored = [&](const char* sql) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QLatin1String(sql), {}));
    QStringList out;
    for (; !rs.IsEOF(); rs.MoveNext()) out << rs.GetString(rs.GetFieldName(0));
    return out;
  };

  // A new specimen typed as a technician types it: borehole, Enter, number, Enter …
  ASSERT_TRUE(grid().SetCurrentCell(grid().NewRowLine(), col(QStringLiteral("ZKBH"))));
  grid().setFocus();
  keys(QStringLiteral("ZK1"));
  press(Qt::Key_Return);
  ASSERT_TRUE(at("SYBH"));
  keys(QStringLiteral("2"));
  press(Qt::Key_Return);
  QCoreApplication::processEvents();  // the specimen is written once both numbers are there
  const int row = rowOf(QStringLiteral("ZK1"), QStringLiteral("2"));
  ASSERT_GE(row, 0);
  EXPECT_TRUE(at("SNBH")) << "Enter goes on along the row";
  EXPECT_EQ(grid().CurrentRow(), row) << "the cursor stays with the specimen just written";
  keys(QStringLiteral("L-2"));
  press(Qt::Key_Tab);
  EXPECT_TRUE(at("SYSD"));
  EXPECT_EQ(grid().CurrentRow(), row);
  keys(QStringLiteral("2.5"));
  press(Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(stored("select ZKBH || '|' || SYBH || '|' || SNBH || '|' || SYSD || '|' || ZKH || '|' || ZKV from ShiYang where SYBH = '2'"),
            QStringList{QStringLiteral("ZK1|2|L-2|2.5|ZK|1")});

  // Enter at the end of the row starts the next specimen in its first input column.
  const int last = grid().ColumnAtPosition(grid().LastVisiblePosition());
  ASSERT_TRUE(grid().SetCurrentCell(row, last));
  press(Qt::Key_Return);
  EXPECT_TRUE(grid().IsAfterLast());
  EXPECT_TRUE(at("ZKBH"));

  // A specimen whose borehole is copied down from the row above, never typed, is sorted all the same.
  ASSERT_TRUE(grid().SetCurrentCell(grid().NewRowLine(), col(QStringLiteral("SYBH"))));
  keys(QStringLiteral("3"));
  press(Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(grid().Column(QStringLiteral("ZKBH")).Text(), QStringLiteral("ZK1"));
  EXPECT_TRUE(at("SNBH"));
  keys(QStringLiteral("L-3"));
  press(Qt::Key_Return);
  keys(QStringLiteral("3.5"));
  press(Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(stored("select ZKH || '|' || ZKV from ShiYang where SYBH = '3'"), QStringList{QStringLiteral("ZK|1")});
  EXPECT_EQ(stored("select ZKBH || '-' || SYBH from ShiYang order by ZKH, ZKV, SYSD"),
            (QStringList{QStringLiteral("ZK1-1"), QStringLiteral("ZK1-2"), QStringLiteral("ZK1-3")}));
  EXPECT_TRUE(pane.filter(QStringLiteral("请输入钻孔编号和试样编号")).isEmpty()) << pane.join(QLatin1Char('\n')).toStdString();
  if (const QString dir = qEnvironmentVariable("PEDA_SCREENSHOTS"); !dir.isEmpty())
    form->grab().save(QDir(dir).filePath(QStringLiteral("specimen_table_entered.png")));
}

TEST_F(GridFormTest, TheSpecimenTableShowsSpecimensInOrderWithTintedFlags) {
  const char* names[][2] = {{"ZK10", "1"}, {"ZK2", "1"}, {"ZK1", "2"}, {"TJ3", "2"}, {"ZK1", "1"}};
  const double depths[] = {6.1, 4.4, 2.7, 7.8, 1.0};
  for (int i = 0; i < 5; ++i)
    specimenWithRows(QLatin1String(names[i][0]), QLatin1String(names[i][1]), depths[i], {QStringLiteral("SY_HSL"), QStringLiteral("SY_MIDU")});
  ASSERT_TRUE(db.Execute(QStringLiteral("update ShiYang set SY_BZ = -1, SY_JXHSL = -1, SY_YWDM = '粉质黏土', SY_SYYS = '黄褐色' where ZKBH = 'ZK1'")));
  open(gridkind::Specimens);
  QStringList order;
  for (int r = 0; r < grid().RecordCount(); ++r)
    order << grid().Column(QStringLiteral("ZKBH")).CellText(r) + QLatin1Char('-') + grid().Column(QStringLiteral("SYBH")).CellText(r);
  EXPECT_EQ(order, (QStringList{"TJ3-2", "ZK1-1", "ZK1-2", "ZK2-1", "ZK10-1"}));

  grid().SetCurrentCell(grid().NewRowLine(), col(QStringLiteral("ZKBH")));  // no current-row colour on the rows looked at
  const QImage image = form->grab().toImage();
  QTableView* view = grid().PaneView(grid().SplitCount() - 1);
  auto pixel = [&](int row, const QString& field) {
    const QRect cell = view->visualRect(view->model()->index(row, col(field)));
    const QPoint at = view->viewport()->mapTo(form.get(), cell.topLeft() + QPoint(3, 3));
    return image.pixelColor(at);
  };
  EXPECT_EQ(pixel(1, QStringLiteral("SY_BZ")), g_clrTestItem) << "ZK1-1 takes part in the specific-gravity test";
  EXPECT_NE(pixel(3, QStringLiteral("SY_BZ")), g_clrTestItem) << "ZK2-1 does not";
}

}  // namespace

namespace {
// What a cell shows on the screen: the text the grid's view draws.
QString shown(CTestGridCtrl& g, int row, int column) {
  QTableView* view = g.PaneView(g.SplitCount() - 1);
  return view->model()->index(row, column).data(Qt::DisplayRole).toString();
}
}  // namespace

TEST_F(GridFormTest, SummaryAndSpecimenGridsShowTheDictionaryDecimals) {
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("1"), 3.0, {QStringLiteral("SY_HSL")});
  specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("2"), 1.5, {QStringLiteral("SY_HSL")});
  ASSERT_TRUE(db.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 21.0, HSL_PXC = 2.0 where SYBH = '1'")));
  ASSERT_TRUE(db.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 20.456, HSL_PXC = 0.5 where SYBH = '2'")));

  struct Case {
    int row;
    const char* field;
    const char* text;
  };
  open(gridkind::Moisture);  // 含水率汇总表
  const int first = rowOf(QStringLiteral("ZK1"), QStringLiteral("1")), second = rowOf(QStringLiteral("ZK1"), QStringLiteral("2"));
  // Rounded to the decimals, not padded.
  for (const Case& c : {Case{first, "HSL_HSLV", "21"}, Case{first, "HSL_PXC", "2"}, Case{second, "HSL_HSLV", "20.46"},
                        Case{second, "HSL_PXC", "0.5"}}) {
    EXPECT_EQ(shown(grid(), c.row, col(QLatin1String(c.field))), QLatin1String(c.text)) << c.field;
    EXPECT_EQ(grid().Column(QLatin1String(c.field)).CellText(c.row), QLatin1String(c.text)) << c.field;
  }
  // The editor starts from the stored value, not from the rounded text.
  ASSERT_TRUE(grid().SetCurrentCell(second, col(QStringLiteral("HSL_HSLV"))));
  grid().SetEditActive(true);
  ASSERT_TRUE(grid().IsEditActive());
  EXPECT_EQ(grid().EditText(), QStringLiteral("20.456"));
  grid().SetEditActive(false);

  open(gridkind::Specimens);  // 试样基本数据: depths in metres to the centimetre
  EXPECT_EQ(shown(grid(), rowOf(QStringLiteral("ZK1"), QStringLiteral("1")), col(QStringLiteral("SYSD"))),
            QStringLiteral("3"));
  EXPECT_EQ(shown(grid(), rowOf(QStringLiteral("ZK1"), QStringLiteral("2")), col(QStringLiteral("SYSD"))),
            QStringLiteral("1.5"));
}

// The results summary and the fee estimate as the builder of the results
// program writes them: the grids show their columns under the new names.
TEST_F(GridFormTest, SummaryAndFeeGridsShowTheStoredRows) {
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYDSD, SYHSL, KXB, SYSXZS, KL_075, QYSNDM) "
                                        "VALUES (?, 'ZK1', '1', 1.5, 25.4, 0.776, 15, 12.5, '粉质黏土')"),
                         {project}));
  open(gridkind::ResultsSummary);
  ASSERT_EQ(grid().RecordCount(), 1);
  EXPECT_EQ(grid().Column(QStringLiteral("SYHSL")).CellText(0), QStringLiteral("25.4"));
  EXPECT_EQ(grid().Column(QStringLiteral("KXB")).CellText(0), QStringLiteral("0.776"));
  EXPECT_EQ(grid().Column(QStringLiteral("QYSNDM")).CellText(0), QStringLiteral("粉质黏土"));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShouFei (GCSY, SF_SYXH, SF_SYXM, SF_SYFF, SF_SHL, SF_XMJJ, SF_TZXS, SF_XMZJ) "
                                        "VALUES (?, 1, '液限', '圆锥仪法(联合测定)', 3, 70, 1, 210)"),
                         {project}));
  open(gridkind::Fees);
  ASSERT_EQ(grid().RecordCount(), 1);
  EXPECT_EQ(grid().Column(QStringLiteral("SF_SYXH")).CellText(0), QStringLiteral("1"));
  EXPECT_EQ(grid().Column(QStringLiteral("SF_SYFF")).CellText(0), QStringLiteral("圆锥仪法(联合测定)"));
  EXPECT_EQ(grid().Column(QStringLiteral("SF_XMZJ")).CellText(0), QStringLiteral("210"));
}

namespace {
// A specimen number another specimen of the borehole has stops the typing in
// a box: the row is not written, the refused number stays selected in its
// cell, and the row typed on after the correction lands cell for cell
// (never "S07" taken for the specimen number and the depth for the lab number).
TEST_F(GridFormTest, ADuplicateSpecimenNumberStopsTheTypingUntilCorrected) {
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {});
  open(gridkind::Specimens);
  auto keys = [](const QString& text) {
    for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  };
  auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
  auto storedRows = [this] {
    CADORecordset rs(&db);
    EXPECT_TRUE(
        rs.Open(QStringLiteral("select group_concat(ZKBH || '/' || SYBH || '/' || ifnull(SNBH, '') || '/' || "
                               "ifnull(SYSD, ''), ';') from (select * from ShiYang where GCSY = ? order by SYBH)"),
                {project}));
    return rs.GetFieldValue(0).toString();
  };
  ASSERT_TRUE(grid().SetCurrentCell(grid().NewRowLine(), col(QStringLiteral("ZKBH"))));
  grid().setFocus();
  keys(QStringLiteral("ZK1"));
  press(Qt::Key_Return);
  keys(QStringLiteral("1"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("钻孔ZK1中已经有试样1"));
    press(Qt::Key_Return);
    EXPECT_EQ(boxes.shown().size(), 1) << "the refusal is a box that stops the typing";
  }
  ASSERT_TRUE(grid().IsEditActive());
  EXPECT_EQ(grid().CurrentColumn(), col(QStringLiteral("SYBH")));
  EXPECT_EQ(grid().EditText(), QStringLiteral("1"));
  EXPECT_EQ(grid().SelLength(), 1) << "the refused number is selected";
  EXPECT_EQ(storedRows(), QStringLiteral("ZK1/1/ZK1-1/1.0")) << "nothing of the refused row is stored";
  // The correction, then the rest of the row in the paper's order.
  keys(QStringLiteral("2"));
  press(Qt::Key_Return);
  keys(QStringLiteral("S07"));
  press(Qt::Key_Return);
  keys(QStringLiteral("8.0"));
  press(Qt::Key_Return);
  QCoreApplication::processEvents();
  if (grid().DataChanged()) ASSERT_TRUE(grid().Update());
  EXPECT_EQ(storedRows(), QStringLiteral("ZK1/1/ZK1-1/1.0;ZK1/2/S07/8.0"));
}
}  // namespace

// Another program deletes a specimen the form shows and adds another, which
// takes the deleted row's rowid. What is typed into the stale row, or its
// deletion, reaches no specimen: the box and the pane name the specimen it
// was meant for, and the form reads its rows again.
TEST_F(GridFormTest, ARowAnotherProgramReplacedTakesNoEditAndNoDelete) {
  struct Case {
    const char* name;
    bool remove;  // delete the row, else type a lab number into it
  };
  // Each case's line reaches the pane, however soon after the last one.
  SetMessageClock([] {
    static qint64 tick = 0;
    return tick += 10000;
  });
  for (const Case& c : {Case{"typing", false}, Case{"deleting", true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ShiYang WHERE GCSY = ?"), {project}));
    t.addSpecimen(QStringLiteral("ZK3"), QStringLiteral("1"), 1.0);
    t.addSpecimen(QStringLiteral("ZK4"), QStringLiteral("1"), 1.2);
    open(gridkind::Specimens);
    const int row = rowOf(QStringLiteral("ZK4"), QStringLiteral("1"));
    ASSERT_GE(row, 0);
    CADODataBase other;
    ASSERT_TRUE(other.Open(t.home().projectDb()));
    ASSERT_TRUE(other.Execute(QStringLiteral("DELETE FROM ShiYang WHERE GCSY = ? AND ZKBH = 'ZK4'"), {project}));
    ASSERT_TRUE(other.Execute(
        QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SYSD) VALUES (?, 'ZK5', '1', 2.0)"), {project}));
    ASSERT_EQ(other.GetLastInsertId(), grid().m_rs.GetRowIdAt(row)) << "ZK5-1 took ZK4-1's rowid";
    pane.clear();
    {
      ScriptedBoxes boxes;
      if (c.remove) {
        grid().SelectRow(grid().RowBookmark(row));
        boxes.expect(QStringLiteral("本操作将删除所有选定的试样和其所有试验数据!"), IDOK);
      }
      boxes.expect(QStringLiteral("试样ZK4-1:该行已被其它程序修改或删除,本次操作没有写入数据库"));
      if (c.remove) form->DeleteRows();
      else type(row, QStringLiteral("SNBH"), QStringLiteral("S1b"));
      QCoreApplication::processEvents();
      EXPECT_EQ(boxes.shownTypes().value(c.remove ? 1 : 0) & 0xF0, unsigned(MB_ICONWARNING));
    }
    CADORecordset rs(&db);
    ASSERT_TRUE(
        rs.Open(QStringLiteral(
                    "SELECT ZKBH || '-' || SYBH || ':' || ifnull(SNBH, '') FROM ShiYang WHERE GCSY = ? ORDER BY ZKBH"),
                {project}));
    QStringList stored;
    for (; !rs.IsEOF(); rs.MoveNext()) stored << rs.GetFieldValue(0).toString();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("ZK3-1:ZK3-1"), QStringLiteral("ZK5-1:")}));
    EXPECT_EQ(
        pane.filter(QStringLiteral("该行已被其它程序修改或删除")),
        QStringList{QStringLiteral("试样ZK4-1:该行已被其它程序修改或删除,本次操作没有写入数据库,表格将重新读取数据!")})
        << pane.join(QLatin1Char('|')).toStdString();
    // The form shows what is stored now.
    EXPECT_EQ(rowOf(QStringLiteral("ZK4"), QStringLiteral("1")), -1);
    EXPECT_GE(rowOf(QStringLiteral("ZK5"), QStringLiteral("1")), 0);
    EXPECT_FALSE(grid().DataChanged());
    form.reset();
  }
  SetMessageClock(nullptr);
}

// A refusal names only the columns the table shows that another program
// changed: a sort key it rewrote beside them (kept by the table for the
// order of specimens, never shown) is left out, and a row of which only
// such a column changed is named as changed.
TEST_F(GridFormTest, ARowRefusalNamesOnlyTheShownColumnsTheOtherChanged) {
  const struct {
    const char* name;
    const char* set;
    const char* refusal;
  } cases[] = {
      {"depth and sort key", "SYSD = 1.5, ZKH = 'X'",
       "试样ZK3-1:该行的取样深度(m)已被其它程序修改,本次操作没有写入数据库,表格将重新读取数据!"},
      {"sort keys only", "ZKH = 'X', ZKV = 99",
       "试样ZK3-1:该行已被其它程序修改或删除,本次操作没有写入数据库,表格将重新读取数据!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ShiYang WHERE GCSY = ?"), {project}));
    specimenWithRows(QStringLiteral("ZK3"), QStringLiteral("1"), 1.0, {});
    open(gridkind::Specimens);
    ASSERT_FALSE(grid().Column(QStringLiteral("ZKH")).IsVisible()) << "the sort key is no shown column";
    CADODataBase other;
    ASSERT_TRUE(other.Open(t.home().projectDb()));
    ASSERT_TRUE(other.Execute(
        QStringLiteral("UPDATE ShiYang SET %1 WHERE GCSY = ? AND ZKBH = 'ZK3'").arg(QLatin1String(c.set)), {project}));
    ScriptedBoxes boxes;
    boxes.expect(QString::fromUtf8(c.refusal));
    type(rowOf(QStringLiteral("ZK3"), QStringLiteral("1")), QStringLiteral("SNBH"), QStringLiteral("S3"));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown(), QStringList{QString::fromUtf8(c.refusal)});
    form.reset();
  }
}

// Another program changes the depth of a specimen the table shows: a lab
// number typed into that row is refused, naming the specimen and the column,
// and the table reads its rows again. What the table writes itself is never
// refused: a rename with the rows it moves, then two edits of the renamed row.
TEST_F(GridFormTest, ARowWhoseDepthAnotherProgramChangedTakesNoEditButItsOwnWritesDo) {
  SetMessageClock([] {
    static qint64 tick = 0;
    return tick += 10000;
  });
  specimenWithRows(QStringLiteral("ZK3"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
  specimenWithRows(QStringLiteral("ZK4"), QStringLiteral("1"), 1.2, {QStringLiteral("SY_HSL")});
  open(gridkind::Specimens);
  CADODataBase other;
  ASSERT_TRUE(other.Open(t.home().projectDb()));
  ASSERT_TRUE(
      other.Execute(QStringLiteral("UPDATE ShiYang SET SYSD = 1.5 WHERE GCSY = ? AND ZKBH = 'ZK3'"), {project}));
  const auto stored = [&](const char* borehole, const char* specimen) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(
        QStringLiteral("SELECT ifnull(SNBH, '') || '/' || SYSD FROM ShiYang WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
        {project, QLatin1String(borehole), QLatin1String(specimen)}));
    return rs.IsEOF() ? QStringLiteral("(none)") : rs.GetFieldValue(0).toString();
  };
  const QString refusal =
      QStringLiteral("试样ZK3-1:该行的取样深度(m)已被其它程序修改,本次操作没有写入数据库,表格将重新读取数据!");
  pane.clear();
  {
    ScriptedBoxes boxes;
    boxes.expect(refusal);
    type(rowOf(QStringLiteral("ZK3"), QStringLiteral("1")), QStringLiteral("SNBH"), QStringLiteral("S3"));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown(), QStringList{refusal});
  }
  EXPECT_EQ(pane.filter(QStringLiteral("已被其它程序修改")), QStringList{refusal})
      << pane.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(stored("ZK3", "1"), QStringLiteral("ZK3-1/1.5"));
  EXPECT_EQ(grid().Column(QStringLiteral("SYSD")).CellText(rowOf(QStringLiteral("ZK3"), QStringLiteral("1"))),
            QStringLiteral("1.5"));
  EXPECT_FALSE(grid().DataChanged());

  {
    ScriptedBoxes boxes;  // nothing is asked, nothing refused
    ASSERT_TRUE(type(rowOf(QStringLiteral("ZK4"), QStringLiteral("1")), QStringLiteral("SYBH"), QStringLiteral("1E")));
    ASSERT_TRUE(type(rowOf(QStringLiteral("ZK4"), QStringLiteral("1E")), QStringLiteral("SNBH"), QStringLiteral("S4")));
    ASSERT_TRUE(
        type(rowOf(QStringLiteral("ZK4"), QStringLiteral("1E")), QStringLiteral("SNBH"), QStringLiteral("S4b")));
    ASSERT_TRUE(type(rowOf(QStringLiteral("ZK3"), QStringLiteral("1")), QStringLiteral("SNBH"), QStringLiteral("S3")));
    if (grid().DataChanged()) EXPECT_TRUE(grid().Update());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown(), QStringList());
  }
  EXPECT_EQ(stored("ZK4", "1E"), QStringLiteral("S4b/1.2"));
  EXPECT_EQ(stored("ZK3", "1"), QStringLiteral("S3/1.5"));
  EXPECT_EQ(count(QStringLiteral("HanShuiLv"), QStringLiteral("ZK4"), QStringLiteral("1E")), 1);
  SetMessageClock(nullptr);
}

// A depth edit or a rename of a specimen keeps the rows of its tests: a
// particle-size row of a specimen without the grading tick (brought in by an
// import) stays, under the specimen's new number after a rename. Rows go
// only by unticking, which asks.
TEST_F(GridFormTest, ADepthEditOrARenameKeepsEveryTestRow) {
  struct Case {
    const char* name;
    const char* field;
    const char* typed;
    const char* borehole;  // the specimen's borehole afterwards
  };
  const Case cases[] = {
      {"depth 1.20 to 1.25", "SYSD", "1.25", "ZK1"},
      {"rename", "ZKBH", "ZK9", "ZK9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ShiYang WHERE GCSY = ?"), {project}));
    for (const char* table : {"KeFen", "HanShuiLv"})
      ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM %1 WHERE GCSY = ?").arg(QLatin1String(table)), {project}));
    specimenWithRows(QStringLiteral("ZK1"), QStringLiteral("1"), 1.20, {QStringLiteral("SY_HSL")});
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO KeFen (GCSY, ZKBH, SYBH) VALUES (?, 'ZK1', '1')"), {project}));
    open(gridkind::Specimens);
    {
      ScriptedBoxes boxes;  // nothing is asked
      ASSERT_TRUE(
          type(rowOf(QStringLiteral("ZK1"), QStringLiteral("1")), QLatin1String(c.field), QLatin1String(c.typed)));
    }
    const QString borehole = QLatin1String(c.borehole);
    EXPECT_EQ(count(QStringLiteral("ShiYang"), borehole, QStringLiteral("1")), 1);
    EXPECT_EQ(count(QStringLiteral("KeFen"), borehole, QStringLiteral("1")), 1);
    EXPECT_EQ(count(QStringLiteral("HanShuiLv"), borehole, QStringLiteral("1")), 1);
    form.reset();
  }
}
