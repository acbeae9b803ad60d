// The rock uniaxial compressive strength form on a real project database,
// driven as a technician drives it: rows for the flagged specimens, area and
// strength as diameter and load are typed, group averages, the summary per
// moisture state with the softening coefficient, both insert buttons, and the
// values after a restart. The summary writer is also run on its own, against
// stored averages that no longer fit and against a database that refuses it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <memory>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/CPEDAApp.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/forms/strength/CDlgDZKY.h"
#include "peda/forms/strength/RockStrengthStore.h"
#include "peda/project/CDlgGrid.h"
#include "common/SpecimenFlags.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {
const QString kVertical = QStringLiteral("垂直或无层理");
const QString kHorizontal = QStringLiteral("水平");

class RockStrengthFormTest : public FormTest {
 protected:
  RockStrengthFormTest() : FormTest(QStringLiteral("P-9"), QStringLiteral("岩石工程")) {}
  void SetUp() override {
    FormTest::SetUp();
    flag(QStringLiteral("ZK1"), QStringLiteral("1"), 2.0);
    flag(QStringLiteral("ZK1"), QStringLiteral("2"), 4.0);
  }

  // A specimen with the test's flag and its two summary rows, as ticking the flag makes them.
  void flag(const QString& borehole, const QString& specimen, double depth) {
    t.addSpecimen(borehole, specimen, depth, {QStringLiteral("SY_DZKY")});
    ASSERT_TRUE(specimen::InsertTestRows(theApp().m_dbProject, project, QStringLiteral("SY_DZKY"), {borehole, specimen}));
  }
  std::unique_ptr<CDlgDZKY> open() { return FormTest::open<CDlgDZKY>(QStringLiteral("单轴抗压强度"), 32963, QSize(1280, 560)); }
  QVariant summary(const char* column, const char* specimen, const QString& bedding = kVertical) {
    return value(QStringLiteral("select %1 from YSDZKY where ZKBH = 'ZK1' and SYBH = ? and CLZT = ?").arg(QString::fromLatin1(column)),
                 {QString::fromLatin1(specimen), bedding});
  }
  // A determination stored as the grid would store it: a strength typed
  // without load and area, marked so.
  void record(const char* specimen, int number, const char* moisture, const QVariant& strength, int takesPart = -1,
              const QString& bedding = kVertical, const char* borehole = "ZK1") {
    exec(QStringLiteral("insert into YSDZKYRec (GCSY,ZKBH,SYBH,SYXH,CLZT,HSZT,KYQD,SFCY,KYQDQZ) values (?,?,?,?,?,?,?,?,?)"),
         {project, QString::fromLatin1(borehole), QString::fromLatin1(specimen), number, bedding, QString::fromUtf8(moisture), strength,
          takesPart, strength.isNull() ? QVariant() : QVariant(-1)});
  }
};
}  // namespace

TEST_F(RockStrengthFormTest, RowsFollowTheFlaggedSpecimensAndEachEditComputesItsRow) {
  t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 1.0);  // not flagged: no row
  auto form = open();
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->RecordCount(), 2);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(cell(g, r, "SYXH").toInt(), 1);
    EXPECT_EQ(cell(g, r, "CLZT").toString(), kVertical);
    EXPECT_EQ(cell(g, r, "HSZT").toString(), QStringLiteral("天然"));
    EXPECT_EQ(cell(g, r, "SFCY").toInt(), -1);
  }
  EXPECT_EQ(cell(g, 0, "SNBH").toString(), QStringLiteral("ZK1-1"));
  // The specimen is shown once per run; only the numbering is locked, the
  // results take typing (a loading frame's print-out).
  for (const char* f : {"ZKBH", "SYBH", "SNBH"}) EXPECT_TRUE(g->Column(QString::fromLatin1(f)).Merge()) << f;
  EXPECT_TRUE(g->Column(QStringLiteral("SYXH")).Locked());
  for (const char* f : {"JMZJ", "JMMJ", "PHHZ", "HSZT", "CLZT", "KYQD", "PJZ", "PXC"})
    EXPECT_FALSE(g->Column(QString::fromLatin1(f)).Locked()) << f;

  // Edits of one row in order: what area and strength hold after each.
  const struct {
    const char* field;
    const char* text;
    QVariant area, strength;
    const char* paneLine;
  } edits[] = {
      {"JMZJ", "50", 1963.494, QVariant(), nullptr},          // no load yet
      {"PHHZ", "100", 1963.494, 50.930, nullptr},             // 100 000 / 1963.494
      {"JMZJ", "", QVariant(), QVariant(), nullptr},           // a cleared diameter takes area and strength
      {"JMMJ", "2000", 2000.0, 50.0, nullptr},                 // an area typed by hand counts
      {"JMMJ", "0", 0.0, 50.0, "截面积为0"},                  // no division by zero
      {"PHHZ", "", 0.0, QVariant(), nullptr},                  // a cleared load takes the strength
      {"JMZJ", "0", QVariant(), QVariant(), nullptr},          // a zero area is blank
      {"JMZJ", "54", 2290.219, QVariant(), nullptr},           // 54² × 0.7853975, no load
      {"PHHZ", "120.5", 2290.219, 52.615, nullptr},            // 120 500 / 2290.219
      {"KYQD", "45", 2290.219, 45.0, nullptr},                 // a typed strength stands
      {"PHHZ", "121", 2290.219, 52.833, nullptr},              // until the next edit of the row
      {"KYQD", "48.5", 2290.219, 48.5, nullptr},
  };
  const int row = rowOf(g, "1", 1);
  for (const auto& e : edits) {
    pane.clear();
    ASSERT_TRUE(type(g, row, QString::fromLatin1(e.field), QString::fromLatin1(e.text))) << e.field << "=" << e.text;
    const QVariant area = cell(g, row, "JMMJ"), strength = cell(g, row, "KYQD");
    EXPECT_EQ(area.isNull(), e.area.isNull()) << e.field << "=" << e.text;
    if (!e.area.isNull()) EXPECT_NEAR(area.toDouble(), e.area.toDouble(), 1e-9) << e.field << "=" << e.text;
    EXPECT_EQ(strength.isNull(), e.strength.isNull()) << e.field << "=" << e.text;
    if (!e.strength.isNull()) EXPECT_NEAR(strength.toDouble(), e.strength.toDouble(), 1e-9) << e.field << "=" << e.text;
    if (e.paneLine) EXPECT_TRUE(paneHas(QString::fromUtf8(e.paneLine))) << e.field << "=" << e.text;
    else EXPECT_TRUE(pane.isEmpty()) << e.field << "=" << e.text << ": " << pane.join(QLatin1Char('|')).toStdString();
  }

  // A specimen flagged and a lab number changed while the form is open reach the grid at the next refresh.
  t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("3"), 6.0, {QStringLiteral("SY_DZKY")});
  exec(QStringLiteral("update ShiYang set SNBH = 'R-11' where ZKBH = 'ZK1' and SYBH = '1'"));
  boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);  // the row typed last is still pending
  form->RefreshGrid();
  ASSERT_EQ(g->RecordCount(), 3);
  EXPECT_EQ(value(QStringLiteral("select count(*) from YSDZKYRec where ZKBH = 'ZK2' and SYBH = '3' and SYXH = 1 and SFCY = -1 "
                                 "and CLZT = ? and HSZT = '天然'"),
                  {kVertical})
                .toInt(),
            1);
  EXPECT_EQ(value(QStringLiteral("select SNBH from YSDZKYRec where ZKBH = 'ZK1' and SYBH = '1'")).toString(), QStringLiteral("R-11"));
  EXPECT_EQ(value(QStringLiteral("select count(*) from YSDZKYRec where ZKBH = 'ZK2' and SYBH = '1'")).toInt(), 0);
  // The typed row was kept through the refresh, its typed strength with it.
  EXPECT_NEAR(value(QStringLiteral("select KYQD from YSDZKYRec where ZKBH = 'ZK1' and SYBH = '1'")).toDouble(), 48.5, 1e-9);
  EXPECT_NEAR(value(QStringLiteral("select PHHZ from YSDZKYRec where ZKBH = 'ZK1' and SYBH = '1'")).toDouble(), 121.0, 1e-9);
}

TEST_F(RockStrengthFormTest, TwoMoistureStatesGiveAveragesAndASofteningCoefficientAfterARestart) {
  auto form = open();
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  // Three saturated and three oven-dried determinations of ZK1-1, all 50 mm across.
  boxes.expect(QStringLiteral("确认是否要为每个试样中插入一行?"), IDYES);
  ASSERT_TRUE(form->OnInsertRowAll());
  ASSERT_TRUE(g->SetCurrentRow(rowOf(g, "1", 2)));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(form->OnInsertRowCurrent());
  ASSERT_EQ(value(QStringLiteral("select group_concat(SYXH) from (select SYXH from YSDZKYRec where SYBH = '1' order by SYXH)")).toString(),
            QStringLiteral("1,2,3,4,5,6"));
  const struct {
    int number;
    const char* moisture;
    const char* load;
    double strength;
  } rows[] = {{1, "饱和", "80", 40.744}, {2, "饱和", "84", 42.781}, {3, "饱和", "92", 46.855},
              {4, "烘干", "120", 61.116}, {5, "烘干", "124", 63.153}, {6, "烘干", "128", 65.190}};
  for (const auto& r : rows) {
    const int row = rowOf(g, "1", r.number);
    ASSERT_GE(row, 0) << r.number;
    ASSERT_TRUE(type(g, row, QStringLiteral("HSZT"), QString::fromUtf8(r.moisture)));
    ASSERT_TRUE(type(g, row, QStringLiteral("JMZJ"), QStringLiteral("50")));
    ASSERT_TRUE(type(g, row, QStringLiteral("PHHZ"), QString::fromLatin1(r.load)));
    EXPECT_NEAR(cell(g, row, "KYQD").toDouble(), r.strength, 1e-9) << r.number;
  }
  // A seventh saturated determination that does not take part.
  ASSERT_TRUE(g->SetCurrentRow(rowOf(g, "1", 3)));
  ASSERT_TRUE(form->OnInsertRowCurrent());
  const int extra = rowOf(g, "1", 4);
  ASSERT_EQ(cell(g, extra, "HSZT").toString(), QStringLiteral("饱和"));  // copied from the row above
  ASSERT_TRUE(type(g, extra, QStringLiteral("JMZJ"), QStringLiteral("50")));
  ASSERT_TRUE(type(g, extra, QStringLiteral("PHHZ"), QStringLiteral("200")));
  ASSERT_TRUE(g->SetCurrentCell(extra, g->ColumnIndex(QStringLiteral("SFCY"))));
  ASSERT_TRUE(g->Column(QStringLiteral("SFCY")).SetValue(0));
  ASSERT_TRUE(g->Update());

  ASSERT_TRUE(form->CalcAverages());
  // Saturated: (40.744 + 42.781 + 46.855) / 3 = 43.460, range 6.111; dry: 63.153, range 4.074.
  for (int n = 1; n <= 7; ++n) {
    const int row = rowOf(g, "1", n);
    const bool wet = cell(g, row, "HSZT").toString() == QStringLiteral("饱和");
    EXPECT_NEAR(cell(g, row, "PJZ").toDouble(), wet ? 43.460 : 63.153, 1e-9) << n;
    EXPECT_NEAR(cell(g, row, "PXC").toDouble(), wet ? 6.111 : 4.074, 1e-9) << n;
  }
  // Every row of a group shows its group's average and range on the screen.
  QTableView* shown = g->PaneView(g->SplitCount() - 1);
  for (int n = 1; n <= 7; ++n) {
    const int row = rowOf(g, "1", n);
    const bool wet = cell(g, row, "HSZT").toString() == QStringLiteral("饱和");
    EXPECT_EQ(shown->model()->index(row, g->ColumnIndex(QStringLiteral("PJZ"))).data().toString(),
              wet ? QStringLiteral("43.46") : QStringLiteral("63.153"))
        << n;
    EXPECT_EQ(shown->model()->index(row, g->ColumnIndex(QStringLiteral("PXC"))).data().toString(),
              wet ? QStringLiteral("6.111") : QStringLiteral("4.074"))
        << n;
  }
  // The rows of a group stand together now.
  QStringList order;
  for (int i = 0; i < g->RecordCount(); ++i)
    if (cell(g, i, "SYBH").toString() == QLatin1String("1")) order << cell(g, i, "HSZT").toString();
  EXPECT_EQ(order.join(QLatin1Char(',')), QStringLiteral("烘干,烘干,烘干,饱和,饱和,饱和,饱和"));
  // ZK1-2 has no strength: no average.
  EXPECT_TRUE(cell(g, rowOf(g, "2", 1), "PJZ").isNull());
  EXPECT_NEAR(summary("BHKYQD", "1").toDouble(), 43.460, 1e-9);
  EXPECT_NEAR(summary("GZKYQD", "1").toDouble(), 63.153, 1e-9);
  EXPECT_NEAR(summary("RHXS", "1").toDouble(), 0.69, 1e-9);  // 43.460 / 63.153 = 0.688
  EXPECT_TRUE(summary("ZRKYQD", "1").isNull());
  EXPECT_TRUE(summary("BHKYQD", "1", kHorizontal).isNull());
  shot(form.get(), QStringLiteral("rock_strength_averages.png"));

  // The program ends (the form goes, the connections close) and starts again.
  form.reset();
  theApp().m_dbProject.Close();
  theApp().m_dbConfig.Close();
  ASSERT_TRUE(theApp().ConnectDatabases());
  ASSERT_TRUE(theApp().LoadFieldDictionary());
  auto again = open();
  g = again->m_pGrid;
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->RecordCount(), 9);  // seven of ZK1-1, two of ZK1-2
  EXPECT_NEAR(cell(g, rowOf(g, "1", 1), "KYQD").toDouble(), 40.744, 1e-9);
  EXPECT_NEAR(cell(g, rowOf(g, "1", 1), "JMMJ").toDouble(), 1963.494, 1e-9);
  EXPECT_NEAR(cell(g, rowOf(g, "1", 6), "PJZ").toDouble(), 63.153, 1e-9);
  EXPECT_EQ(cell(g, rowOf(g, "1", 4), "SFCY").toInt(), 0);
  again.reset();
  {
    // The summary table shows what the form wrote.
    theApp().m_nFormCommandId = 32964;
    theApp().m_strFormTitle = QStringLiteral("单轴抗压强度试验汇总");
    CDlgGrid table;
    table.resize(1200, 500);
    table.show();
    QApplication::processEvents();
    CDataGrid& s = table.m_wndGrid;
    ASSERT_EQ(s.RecordCount(), 4);
    int found = 0;
    for (int r = 0; r < s.RecordCount(); ++r) {
      if (s.Column(QStringLiteral("SYBH")).CellValue(r).toString() != QLatin1String("1") ||
          s.Column(QStringLiteral("CLZT")).CellValue(r).toString() != kVertical)
        continue;
      ++found;
      EXPECT_EQ(s.Column(QStringLiteral("BHKYQD")).CellText(r), QStringLiteral("43.46"));
      EXPECT_EQ(s.Column(QStringLiteral("GZKYQD")).CellText(r), QStringLiteral("63.153"));
      EXPECT_EQ(s.Column(QStringLiteral("RHXS")).CellText(r), QStringLiteral("0.69"));
    }
    EXPECT_EQ(found, 1);
    EXPECT_LT(s.ColumnIndex(QStringLiteral("DZKY_SYDATE")), 0);
    shot(&table, QStringLiteral("rock_strength_summary.png"));
  }
}

TEST_F(RockStrengthFormTest, InsertButtonsNumberOnWithinTheSpecimen) {
  // ZK1-1 has rows 1, 2 and 5; an unflagged specimen with a row still gets one.
  record("1", 1, "天然", 40.0);
  record("1", 2, "饱和", 30.0, -1, kHorizontal);
  record("1", 5, "天然", 44.0);
  t.addSpecimen(QStringLiteral("ZK3"), QStringLiteral("1"), 1.0);
  record("1", 1, "天然", 20.0, -1, kVertical, "ZK3");
  auto form = open();
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 4);  // ZK1-2 got its first row
  // Answered No: nothing happens.
  boxes.expect(QStringLiteral("确认是否要为每个试样中插入一行?"), IDNO);
  EXPECT_FALSE(form->OnInsertRowAll());
  EXPECT_EQ(value(QStringLiteral("select count(*) from YSDZKYRec")).toInt(), 5);
  boxes.expect(QStringLiteral("确认是否要为每个试样中插入一行?"), IDYES);
  ASSERT_TRUE(form->OnInsertRowAll());
  const struct {
    const char* borehole;
    const char* specimen;
    const char* numbers;
  } afterAll[] = {{"ZK1", "1", "1,2,5,6"}, {"ZK1", "2", "1,2"}, {"ZK3", "1", "1,2"}};
  for (const auto& s : afterAll)
    EXPECT_EQ(value(QStringLiteral("select group_concat(SYXH) from (select SYXH from YSDZKYRec where ZKBH = ? and SYBH = ? order by SYXH)"),
                    {QString::fromLatin1(s.borehole), QString::fromLatin1(s.specimen)})
                  .toString(),
              QString::fromLatin1(s.numbers))
        << s.borehole << "-" << s.specimen;
  EXPECT_EQ(value(QStringLiteral("select count(*) from YSDZKYRec where SYXH = 6 and SNBH = 'ZK1-1' and CLZT = ? and HSZT = '天然' "
                                 "and SFCY = -1"),
                  {kVertical})
                .toInt(),
            1);
  ASSERT_EQ(g->RecordCount(), 6);

  // After row 2 (horizontal, saturated): rows 5 and 6 move up one, the new row 3 copies its states.
  exec(QStringLiteral("update YSDZKYRec set JMZJ = 50 where ZKBH = 'ZK1' and SYBH = '1' and SYXH = 5"));
  form->RefreshGrid();
  ASSERT_TRUE(g->SetCurrentRow(rowOf(g, "1", 2)));
  ASSERT_TRUE(form->OnInsertRowCurrent());
  EXPECT_EQ(value(QStringLiteral("select group_concat(SYXH) from (select SYXH from YSDZKYRec where ZKBH = 'ZK1' and SYBH = '1' "
                                 "order by SYXH)"))
                .toString(),
            QStringLiteral("1,2,3,6,7"));
  EXPECT_EQ(value(QStringLiteral("select SYXH from YSDZKYRec where ZKBH = 'ZK1' and SYBH = '1' and JMZJ = 50")).toInt(), 6);
  const int added = g->CurrentRow();
  EXPECT_EQ(cell(g, added, "SYXH").toInt(), 3);
  EXPECT_EQ(cell(g, added, "SNBH").toString(), QStringLiteral("ZK1-1"));
  EXPECT_EQ(cell(g, added, "CLZT").toString(), kHorizontal);
  EXPECT_EQ(cell(g, added, "HSZT").toString(), QStringLiteral("饱和"));
  EXPECT_EQ(cell(g, added, "SFCY").toInt(), -1);
  EXPECT_TRUE(cell(g, added, "JMZJ").isNull());
  EXPECT_TRUE(cell(g, added, "PHHZ").isNull());
  shot(form.get(), QStringLiteral("rock_strength_inserted.png"));
}

TEST_F(RockStrengthFormTest, SummaryTakesTheDeterminationsAsTheyStand) {
  CADODataBase& db = theApp().m_dbProject;
  exec(QStringLiteral("update YSDZKY set RHXS = 0.5, DRKYQD = 12.0"));
  // ZK1-1 vertical: natural 40, 42, 47 (the 90 does not take part) under a stale stored average;
  // saturated 30 and oven-dried nothing; horizontal: a group that takes no part.
  record("1", 1, "天然", 40.0);
  record("1", 2, "天然", 42.0);
  record("1", 3, "天然", 47.0);
  record("1", 4, "天然", 90.0, 0);
  record("1", 5, "饱和", 30.0);
  record("1", 6, "饱和", 36.0, -1, kHorizontal);
  record("1", 7, "烘干", 60.0, 0, kHorizontal);
  exec(QStringLiteral("update YSDZKYRec set PJZ = 99.0"));
  // ZK1-2: texts the summary cannot place, and a horizontal pair giving 0.50.
  record("2", 1, "潮湿", 50.0);
  record("2", 2, "天然", 51.0, -1, QStringLiteral("斜交"));
  record("2", 3, "饱和", 30.0, -1, kHorizontal);
  record("2", 4, "烘干", 60.0, -1, kHorizontal);
  // An unflagged specimen's determinations change nothing.
  t.addSpecimen(QStringLiteral("ZK3"), QStringLiteral("1"), 1.0);
  record("1", 1, "天然", 20.0, -1, kVertical, "ZK3");

  QList<rockstore::Unplaced> unplaced;
  rockstore::Failure failure;
  ASSERT_TRUE(rockstore::WriteSummary(db, project, &unplaced, &failure)) << failure.reason.toStdString();
  const struct {
    const char* specimen;
    QString bedding;
    const char* column;
    QVariant expected;
  } cases[] = {
      {"1", kVertical, "ZRKYQD", 43.0},           // 40, 42 and 47, whatever PJZ says
      {"1", kVertical, "BHKYQD", 30.0},
      {"1", kVertical, "GZKYQD", QVariant()},
      {"1", kVertical, "DRKYQD", QVariant()},    // cleared: no such determination
      {"1", kVertical, "RHXS", QVariant()},      // no dry strength: not the old 0.5
      {"1", kHorizontal, "BHKYQD", 36.0},
      {"1", kHorizontal, "GZKYQD", QVariant()},  // its only row takes no part
      {"1", kHorizontal, "RHXS", QVariant()},
      {"2", kVertical, "ZRKYQD", QVariant()},    // "潮湿" and "斜交" have no place
      {"2", kHorizontal, "RHXS", 0.5},
  };
  for (const auto& c : cases) {
    const QVariant v = summary(c.column, c.specimen, c.bedding);
    EXPECT_EQ(v.isNull(), c.expected.isNull()) << c.specimen << " " << c.bedding.toStdString() << " " << c.column;
    if (!c.expected.isNull()) EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9) << c.specimen << " " << c.column;
  }
  ASSERT_EQ(unplaced.size(), 2);
  EXPECT_EQ(unplaced[0].moisture, QStringLiteral("潮湿"));
  EXPECT_EQ(unplaced[1].bedding, QStringLiteral("斜交"));
  EXPECT_EQ(value(QStringLiteral("select count(*) from YSDZKY where ZKBH = 'ZK3'")).toInt(), 0);

  // Averages of the groups, written into every row of each, the stale ones replaced.
  ASSERT_TRUE(rockstore::WriteGroupAverages(db, project, &failure)) << failure.reason.toStdString();
  const struct {
    int number;
    QVariant average, range;
  } rows[] = {{1, 43.0, 7.0}, {4, 43.0, 7.0}, {5, 30.0, 0.0}, {6, 36.0, 0.0}, {7, QVariant(), QVariant()}};
  for (const auto& r : rows) {
    const QVariant a = value(QStringLiteral("select PJZ from YSDZKYRec where ZKBH = 'ZK1' and SYBH = '1' and SYXH = ?"), {r.number});
    const QVariant d = value(QStringLiteral("select PXC from YSDZKYRec where ZKBH = 'ZK1' and SYBH = '1' and SYXH = ?"), {r.number});
    EXPECT_EQ(a.isNull(), r.average.isNull()) << r.number;
    EXPECT_EQ(d.isNull(), r.range.isNull()) << r.number;
    if (!r.average.isNull()) EXPECT_NEAR(a.toDouble(), r.average.toDouble(), 1e-9) << r.number;
    if (!r.range.isNull()) EXPECT_NEAR(d.toDouble(), r.range.toDouble(), 1e-9) << r.number;
  }

  // Without any determination the strengths are cleared.
  exec(QStringLiteral("delete from YSDZKYRec"));
  ASSERT_TRUE(rockstore::WriteSummary(db, project, &unplaced, &failure));
  EXPECT_EQ(value(QStringLiteral("select count(*) from YSDZKY where coalesce(BHKYQD, ZRKYQD, GZKYQD, DRKYQD, RHXS) is not null")).toInt(), 0);
}

TEST_F(RockStrengthFormTest, RefusedWritesLeaveEverythingAsItWasAndNameTheTable) {
  {
    // Determinations as an earlier program left them: nothing worked out from them yet.
    CADOSettleSuspended asStored(theApp().m_dbProject);
    record("1", 1, "饱和", 30.0);
    record("1", 2, "烘干", 60.0);
    record("2", 1, "饱和", 20.0);
  }
  auto form = open();
  ASSERT_NE(form->m_pGrid, nullptr);
  // Either table refusing its last write: nothing of the run before it stays.
  const struct {
    const char* table;
    const char* trigger;
  } cases[] = {
      {"YSDZKYRec", "create trigger refuse before update of PJZ on YSDZKYRec when new.SYBH = '2' begin select raise(abort, 'refused'); end"},
      {"YSDZKY", "create trigger refuse before update on YSDZKY when new.SYBH = '2' begin select raise(abort, 'refused'); end"},
  };
  for (const auto& c : cases) {
    pane.clear();
    exec(QString::fromLatin1(c.trigger));
    EXPECT_FALSE(form->CalcAverages()) << c.table;
    EXPECT_TRUE(paneHas(QString::fromLatin1(c.table))) << c.table << ": " << pane.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(value(QStringLiteral("select PJZ from YSDZKYRec where SYBH = '1' and SYXH = 1")).isNull()) << c.table;
    EXPECT_TRUE(summary("BHKYQD", "1").isNull()) << c.table;
    EXPECT_TRUE(summary("RHXS", "1").isNull()) << c.table;
    exec(QStringLiteral("drop trigger refuse"));
  }
  // A determination stored while its summary refuses the result is refused with it.
  exec(QString::fromLatin1(cases[1].trigger));
  EXPECT_FALSE(theApp().m_dbProject.Execute(QStringLiteral("update YSDZKYRec set KYQD = 40 where SYBH = '2'")));
  EXPECT_NEAR(value(QStringLiteral("select KYQD from YSDZKYRec where SYBH = '2'")).toDouble(), 20.0, 1e-9);
  exec(QStringLiteral("drop trigger refuse"));
  // Nothing refused any more: everything goes through; a state the summary cannot place is said in the pane.
  record("2", 2, "潮湿", 45.0);
  pane.clear();
  ASSERT_TRUE(form->CalcAverages());
  EXPECT_TRUE(paneHas(QStringLiteral("ZK1-2 层理状态“垂直或无层理”、含水状态“潮湿”的测定未写入汇总表"))) << pane.join(QLatin1Char('|')).toStdString();
  EXPECT_NEAR(summary("BHKYQD", "1").toDouble(), 30.0, 1e-9);
  EXPECT_NEAR(summary("BHKYQD", "2").toDouble(), 20.0, 1e-9);
  EXPECT_NEAR(summary("RHXS", "1").toDouble(), 0.5, 1e-9);
}

TEST_F(RockStrengthFormTest, WithoutFlaggedSpecimensTheFormShowsNoGridAndDoesNothing) {
  exec(QStringLiteral("update ShiYang set SY_DZKY = 0"));
  auto form = open();
  EXPECT_EQ(form->m_pGrid, nullptr);
  EXPECT_FALSE(form->CalcAverages());
  EXPECT_FALSE(form->SaveSummary());
  EXPECT_FALSE(form->OnInsertRowCurrent());
  EXPECT_FALSE(form->OnInsertRowAll());  // no question asked
  EXPECT_EQ(value(QStringLiteral("select count(*) from YSDZKYRec")).toInt(), 0);
  for (int id : {1310, 1311, 1094, 1093}) EXPECT_NE(form->Button(id), nullptr) << id;
}

TEST_F(RockStrengthFormTest, TheMenuOpensTheFormAndItsSummaryButtonTheSummaryTable) {
  record("1", 1, "饱和", 30.0);
  record("1", 2, "烘干", 60.0);
  RegisterAllForms();
  CMainFrame frame;
  t.app().setMainFrame(&frame);
  frame.resize(1400, 900);
  frame.show();
  ASSERT_TRUE(frame.OnCommand(32963));
  QApplication::processEvents();
  ASSERT_NE(frame.ActiveChildFrame(), nullptr);
  EXPECT_EQ(frame.ActiveChildFrame()->title(), QStringLiteral("单轴抗压强度"));
  auto* form = qobject_cast<CDlgDZKY*>(frame.ActiveChildFrame()->formWidget());
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->m_pGrid, nullptr);
  EXPECT_EQ(form->m_pGrid->RecordCount(), 3);  // ZK1-2 got its first row
  form->Button(1093)->click();
  QApplication::processEvents();
  ASSERT_NE(frame.ActiveChildFrame(), nullptr);
  EXPECT_EQ(frame.ActiveChildFrame()->title(), QStringLiteral("单轴抗压强度试验汇总"));
  EXPECT_NEAR(summary("RHXS", "1").toDouble(), 0.5, 1e-9);
  for (CChildFrame* f : frame.ChildFrames()) f->CloseWithoutQuestion();
  QApplication::processEvents();
  t.app().setMainFrame(nullptr);
}

// A row typed in the paper's order with Return: the diameter, then the load.
// Return passes over the computed section area (reached by a click when it is
// typed over) and over the strength, and from the load goes on to the next
// specimen's row; a key on a locked key column says why.
TEST_F(RockStrengthFormTest, ReturnGoesFromReadingToReadingPastTheComputedCells) {
  auto form = open();
  CDataGrid* g = form->m_pGrid;
  const int row = rowOf(g, "1", 1);
  ASSERT_GE(row, 0);
  focusCell(form.get(), g, row, QStringLiteral("JMZJ"));
  keys(QStringLiteral("54"));
  press(Qt::Key_Return);
  EXPECT_EQ(g->Column(g->CurrentColumn()).DataField(), QStringLiteral("PHHZ")) << "the load follows the diameter";
  keys(QStringLiteral("120.5"));
  press(Qt::Key_Return);
  EXPECT_EQ(g->CurrentRow(), rowOf(g, "2", 1)) << "the next specimen's row";
  for (const char* f : {"JMMJ", "KYQD", "PJZ", "PXC", "ZKBH", "SYBH", "SNBH", "SYXH"})
    EXPECT_NE(g->Column(g->CurrentColumn()).DataField(), QString::fromLatin1(f));
  auto stored = [this](const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from YSDZKYRec where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'")
                                 .arg(QLatin1String(column)),
                             {project});
  };
  EXPECT_STORED(stored("JMZJ"), 54.0);
  EXPECT_STORED(stored("PHHZ"), 120.5);
  EXPECT_NEAR(stored("JMMJ").toDouble(), 2290.219, 1e-9);
  EXPECT_NEAR(stored("KYQD").toDouble(), 52.615, 1e-9);
  // A digit on the borehole number opens nothing and says why.
  pane.clear();
  focusCell(form.get(), g, row, QStringLiteral("ZKBH"));
  keys(QStringLiteral("7"));
  EXPECT_FALSE(g->IsEditActive());
  EXPECT_TRUE(paneHas(QStringLiteral("钻孔编号由程序填入,不能输入"))) << pane.join(QLatin1Char('|')).toStdString();
}
