/*
 * Checks how summary and fee records are read from a project database into a CTableModel. The
 * fixture writes specimens and results through db, and the readers under test get ro, a read-only
 * connection to the same project database. A test describes its template as a short list of
 * columns, runs a reader and compares the cell texts column by column. Two projects share specimen
 * numbers, so a read that forgets the project shows up as extra or wrong values. The refusal and
 * failure tests first put a marker value in the model and expect to find it there afterwards.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "mero/core/CTableModel.h"
#include "mero/gen/GenFixture.h"
#include "mero/summary/SummaryFixture.h"
#include "mero/summary/SummaryReaders.h"

namespace {
// One template column in short form. In these tests source 0 is the main summary, 1 the
// consolidation part, 2 a lookup with its own SELECT, and 18 the fee table.
struct Col {
  const char* key;
  int source;
  const char* sql;
  // Stays at -1 for the text columns; the numeric results that are compared give their decimals.
  int decimals = -1;
  int kept = 1;
};

// Model columns are numbered from 1, hence the increment before the access.
void setColumns(CTableModel* m, std::initializer_list<Col> cols) {
  m->SetColumnCount(static_cast<int>(cols.size()));
  int c = 0;
  for (const Col& d : cols) {
    CTableColumn* col = m->Column(++c);
    col->m_strKey = QLatin1String(d.key);
    col->m_nSourceTable = d.source;
    col->m_strSql = QString::fromUtf8(d.sql);
    col->m_nDecimals = d.decimals;
    col->m_nKept = d.kept;
  }
}

QStringList values(const CTableModel& m, int c) { return m.Column(c)->m_values; }
}  // namespace

class SummaryReadersTest : public SummaryDb {
 protected:
  void SetUp() override {
    SummaryDb::SetUp();
    // Three specimens of the project, one of another; the second lacks its consolidation row.
    addSpecimen(project, QStringLiteral("ZK1"), QStringLiteral("2"), {}, 3.0);
    // Added after ZK1-2 on purpose: specimens taken in the order of insertion would give 2 before
    // 1 and fail the order check.
    addSpecimen(project, QStringLiteral("ZK1"), QStringLiteral("1"), {}, 1.0);
    addSpecimen(project, QStringLiteral("ZK2"), QStringLiteral("1"), {}, 2.0);
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE ShiYang SET ZKV = 2 WHERE ZKBH = 'ZK2'")));
    addSpecimen(other, QStringLiteral("ZK1"), QStringLiteral("1"));
    // Values picked to show rounding: with one decimal 21.04 reads 21.0 and 23.46 reads 23.5; a
    // hundredth of 21.04 reads 0.210 with three.
    const struct {
      const char* zk;
      const char* sy;
      double w;
    } rows[] = {{"ZK1", "1", 21.04}, {"ZK1", "2", 23.46}, {"ZK2", "1", 30.0}};
    for (const auto& r : rows) {
      addRow(QStringLiteral("ShiYangHZ"), project, QLatin1String(r.zk), QLatin1String(r.sy), {QStringLiteral("SYHSL")}, {r.w});
      // ZK1-1 and ZK2-1 both pass on the first half; the second half would matter only for a
      // ZK2-2.
      if (QLatin1String(r.sy) != QLatin1String("2") || QLatin1String(r.zk) != QLatin1String("ZK1"))
        addRow(QStringLiteral("ShiYangHZ2"), project, QLatin1String(r.zk), QLatin1String(r.sy), {QStringLiteral("JAV1_2")}, {r.w / 100});
    }
    // Same specimen number as the project's own ZK1-1, so 99.0 would appear if rows were matched
    // by number alone.
    addRow(QStringLiteral("ShiYangHZ"), other, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("SYHSL")}, {99.0});
    ASSERT_TRUE(ro.Open(home.projectDb()));
  }
  // The keys carry no project; the reader gets that as a separate argument.
  SpecimenList all() {
    return {{QStringLiteral("ZK1"), QStringLiteral("1")}, {QStringLiteral("ZK1"), QStringLiteral("2")}, {QStringLiteral("ZK2"), QStringLiteral("1")}};
  }
  ReadOnlyDatabase ro;
};

// ZK1-2 has no consolidation row, so pairing by position would move the 0.300 of ZK2-1 up into the
// second row.
TEST_F(SummaryReadersTest, RowsComeInSpecimenOrderPairedWithTheirConsolidationByKey) {
  CTableModel m;
  setColumns(&m, {{"ZKBH", 0, "ShiYang.ZKBH"}, {"SYBH", 0, "ShiYang.SYBH"}, {"SYHSL", 0, "ShiYangHZ.SYHSL", 1},
                  {"JAV1_2", 1, "ShiYangHZ2.JAV1_2", 3}, {"NOTE", 7, "anything"}});
  QString error;
  ASSERT_TRUE(ReadSummaryRecords(&m, all(), project, ro, &error)) << error.toStdString();
  EXPECT_EQ(m.m_nRows, 3);
  EXPECT_EQ(values(m, 1), (QStringList{"ZK1", "ZK1", "ZK2"}));
  EXPECT_EQ(values(m, 2), (QStringList{"1", "2", "1"}));
  EXPECT_EQ(values(m, 3), (QStringList{"21.0", "23.5", "30.0"}));
  EXPECT_EQ(values(m, 4), (QStringList{"0.210", "", "0.300"})) << "the specimen without its row reads empty there";
  // Source 7 belongs to no part read here: its text does not make the read fail, and the column
  // still gets one empty cell per row.
  EXPECT_EQ(values(m, 5), (QStringList{"", "", ""}));
  // Only the chosen specimens.
  ASSERT_TRUE(ReadSummaryRecords(&m, {{QStringLiteral("zk2"), QStringLiteral("1")}}, project, ro));
  // The key was given as zk2, so matching ignores case. One value, not four, shows that a second
  // read replaces the first.
  EXPECT_EQ(values(m, 3), (QStringList{"30.0"}));
}

TEST_F(SummaryReadersTest, TemplatesBindingConsolidationResultsToTheMainTableAreRefused) {
  struct Case {
    const char* what;
    std::initializer_list<Col> cols;
    bool accepted;
  };
  // A column is refused when its key starts with JAV or JES in either case, it is kept, its source
  // is 0 and no source 1 column stands before it.
  const Case cases[] = {
      {"JAV on the summary", {{"ZKBH", 0, "ShiYang.ZKBH"}, {"jav1_2", 0, "ShiYangHZ2.JAV1_2"}}, false},
      {"JES on the summary", {{"Jes1_2", 0, "ShiYangHZ2.JES1_2"}}, false},
      {"JAV on the consolidation part", {{"JAV1_2", 1, "ShiYangHZ2.JAV1_2"}}, true},
      {"after the first consolidation column", {{"E0", 1, "ShiYangHZ2.E0"}, {"JAV1_2", 0, "ShiYangHZ2.JAV1_2"}}, true},
      {"a JAV column not kept", {{"ZKBH", 0, "ShiYang.ZKBH"}, {"JAV1_2", 0, "ShiYangHZ2.JAV1_2", 3, 0}}, true},
  };
  for (const Case& c : cases) {
    CTableModel m;
    setColumns(&m, c.cols);
    // Marker that a refused read must leave in place.
    m.Column(1)->AddValue(QStringLiteral("template"), 0);
    QString error;
    EXPECT_EQ(ReadSummaryRecords(&m, all(), project, ro, &error), c.accepted) << c.what;
    if (!c.accepted) {
      EXPECT_EQ(error, SummaryOutdatedMessage()) << c.what;
      EXPECT_EQ(values(m, 1), QStringList{QStringLiteral("template")}) << "the model is untouched";
    }
  }
  // A column that is no expression over the summary names the failing part.
  CTableModel m;
  setColumns(&m, {{"SYHSL", 0, "ShiYangHZ.NOSUCH"}});
  QString error;
  EXPECT_FALSE(ReadSummaryRecords(&m, all(), project, ro, &error));
  EXPECT_TRUE(error.startsWith(SummaryReadMessage()));
  // The source decides the message: a bad expression under source 1 is reported as a consolidation
  // failure, one under source 0 as a summary failure.
  setColumns(&m, {{"E0", 1, "ShiYangHZ2.E0; DELETE FROM ShiYang"}});
  EXPECT_FALSE(ReadSummaryRecords(&m, all(), project, ro, &error));
  EXPECT_TRUE(error.startsWith(SummaryConsolidationMessage()));
}

TEST_F(SummaryReadersTest, LookupColumnsJoinSeveralValuesOfASpecimen) {
  addRow(QStringLiteral("HanShuiLvHGRec"), project, QStringLiteral("ZK1"), QStringLiteral("1"),
         {QStringLiteral("SYXH"), QStringLiteral("HSL_HG_HSLREC")}, {1, 21.012});
  addRow(QStringLiteral("HanShuiLvHGRec"), project, QStringLiteral("ZK1"), QStringLiteral("1"),
         {QStringLiteral("SYXH"), QStringLiteral("HSL_HG_HSLREC")}, {2, 21.07});
  // The other project's specimen under a number this project also has.
  addSpecimen(other, QStringLiteral("ZK2"), QStringLiteral("1"));
  // The lookup text below has no project condition, so 50.0 would land in the ZK2-1 row if the
  // reader did not limit it to the project.
  addRow(QStringLiteral("HanShuiLvHGRec"), other, QStringLiteral("ZK2"), QStringLiteral("1"),
         {QStringLiteral("SYXH"), QStringLiteral("HSL_HG_HSLREC")}, {1, 50.0});
  const char* lookup = "SELECT ZKBH, SYBH, HSL_HG_HSLREC FROM HanShuiLvHGRec WHERE HSL_HG_HSLREC IS NOT NULL";
  {
    CTableModel m;
    setColumns(&m, {{"ZKBH", 0, "ShiYang.ZKBH"}, {"SYBH", 0, "ShiYang.SYBH"}, {"W_ALL", 2, lookup, 2}});
    ASSERT_TRUE(ReadSummaryRecords(&m, all(), project, ro));
    // Each value is rounded before joining: 21.012 and 21.07 give 21.01 and 21.07 here, 21.0 and
    // 21.1 with one decimal below.
    EXPECT_EQ(values(m, 3), (QStringList{"21.01\r\n21.07", "", ""})) << "other projects' values stay out";
  }
  {
    // Keyed by KHYH when the template has it; a key with blanks matches nothing.
    CTableModel m;
    // No ZKBH or SYBH column here, so the lookup rows can be matched only through the composed
    // text, such as ZK1-1.
    setColumns(&m, {{"KHYH", 0, "ShiYang.ZKBH || '-' || ShiYang.SYBH"}, {"W_ALL", 2, lookup, 1}});
    ASSERT_TRUE(ReadSummaryRecords(&m, all(), project, ro));
    EXPECT_EQ(values(m, 2), (QStringList{"21.0\r\n21.1", "", ""}));
    setColumns(&m, {{"KHYH", 0, "ShiYang.ZKBH || ' - ' || ShiYang.SYBH"}, {"W_ALL", 2, lookup, 1}});
    ASSERT_TRUE(ReadSummaryRecords(&m, all(), project, ro));
    EXPECT_EQ(values(m, 2), (QStringList{"", "", ""}));
  }
  {
    // A lookup that is not one reading statement leaves its column empty.
    CTableModel m;
    setColumns(&m, {{"ZKBH", 0, "ShiYang.ZKBH"}, {"SYBH", 0, "ShiYang.SYBH"},
                    {"BAD", 2, "SELECT ZKBH, SYBH, 1 FROM ShiYang WHERE 1; DELETE FROM ShiYang WHERE 1", 0}});
    ASSERT_TRUE(ReadSummaryRecords(&m, all(), project, ro));
    // Had the first statement been run by itself, its constant 1 would fill these cells.
    EXPECT_EQ(values(m, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ShiYang")), 5)
        << "the four specimens of the set-up and the other project's ZK2 - 1";
  }
}

TEST_F(SummaryReadersTest, AStepThatFailsHalfWayLeavesTheModelAsItWas) {
  addRow(QStringLiteral("HanShuiLvHGRec"), project, QStringLiteral("ZK1"), QStringLiteral("1"),
         {QStringLiteral("SYXH"), QStringLiteral("HSL_HG_HSLREC")}, {1, 21.07});
  // Registered on the connection the readers use, since SQLite functions belong to a single
  // connection.
  genfix::registerFailAt(ro.handle());
  // The recursive queries below have no end condition; without a budget those two cases would not
  // return.
  ro.SetBudget({2000000, 0});
  struct Case {
    const char* what;
    Col column;
    // 23.46 is the value of ZK1-2, the second of three rows, so that failure comes after a good
    // row has been read.
    const char* why;
  } cases[] = {
      {"a summary column", {"SYHSL", 0, "fail_at(ShiYangHZ.SYHSL, 23.46)", 1}, "损坏的数据"},
      {"a lookup column", {"W_ALL", 2, "SELECT ZKBH, SYBH, fail_at(HSL_HG_HSLREC, 21.07) FROM HanShuiLvHGRec WHERE 1", 2},
       "损坏的数据"},
      {"an endless summary column", {"LOOP", 0, genfix::endlessExpression(), 2}, "列[LOOP]的表达式运行时间过长,已停止"},
      {"an endless lookup column",
       {"W_LOOP", 2, "SELECT ZKBH, SYBH, (WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT max(x) FROM r) "
                     "FROM ShiYang WHERE 1", 2},
       "列[W_LOOP]的表达式运行时间过长,已停止"},
  };
  for (const Case& c : cases) {
    CTableModel m;
    setColumns(&m, {{"ZKBH", 0, "ShiYang.ZKBH"}, {"SYBH", 0, "ShiYang.SYBH"}, c.column});
    // Old values and a row count of 1 make a partly applied read visible.
    for (int col = 1; col <= 3; ++col) m.Column(col)->AddValue(QStringLiteral("old"), 0);
    m.m_nRows = 1;
    QString error;
    EXPECT_FALSE(ReadSummaryRecords(&m, all(), project, ro, &error)) << c.what;
    EXPECT_TRUE(error.startsWith(SummaryReadMessage())) << c.what;
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.why))) << c.what << ": " << error.toStdString();
    EXPECT_EQ(m.m_nRows, 1) << c.what;
    // ZKBH and SYBH are readable by themselves; finding them unchanged too shows that nothing is
    // applied until the whole read has succeeded.
    for (int col = 1; col <= 3; ++col) EXPECT_EQ(values(m, col), QStringList{"old"}) << c.what << " column " << col;
  }
  // The fee reader likewise.
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShouFei (GCSY, SF_SYXH, SF_XMZJ) VALUES (?, 1, 20), (?, 2, 30)"),
                         {project, project}));
  CTableModel m;
  // Fails on the second fee row, after the row numbered 1 has been read.
  setColumns(&m, {{"SF_SYXH", 18, "fail_at(ShouFei.SF_SYXH, 2)", 0}});
  m.Column(1)->AddValue(QStringLiteral("old"), 0);
  QString error;
  EXPECT_FALSE(ReadFeeRecords(&m, project, ro, &error));
  EXPECT_TRUE(error.startsWith(FeeReadMessage()));
  EXPECT_EQ(values(m, 1), QStringList{"old"});
}

TEST_F(SummaryReadersTest, FeeRowsComeInSequenceOrder) {
  // Both projects get the same three rows, inserted as 2, 1, 3: a missing project filter would
  // give six rows, a missing sort the wrong order.
  for (int p : {project, other})
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShouFei (GCSY, SF_SYXH, SF_SYXM, SF_SHL, SF_XMZJ) VALUES "
                                          "(?, 2, '土工试验费合计', NULL, 20), (?, 1, '含水率', 2, 20), (?, 3, '技术合作费', NULL, 2)"),
                           {p, p, p}));
  CTableModel m;
  setColumns(&m, {{"SF_SYXH", 18, "ShouFei.SF_SYXH", 0}, {"SF_SYXM", 18, "ShouFei.SF_SYXM"}, {"SF_SHL", 18, "ShouFei.SF_SHL", 0},
                  {"SF_XMZJ", 18, "ShouFei.SF_XMZJ", 2}});
  QString error;
  ASSERT_TRUE(ReadFeeRecords(&m, project, ro, &error)) << error.toStdString();
  EXPECT_EQ(values(m, 1), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(values(m, 2), (QStringList{QStringLiteral("含水率"), QStringLiteral("土工试验费合计"), QStringLiteral("技术合作费")}));
  // NULL reads as an empty text, not as 0, even with decimals set.
  EXPECT_EQ(values(m, 3), (QStringList{"2", "", ""}));
  EXPECT_EQ(values(m, 4), (QStringList{"20.00", "20.00", "2.00"}));
  setColumns(&m, {{"SF_XMZJ", 18, "ShouFei.NOSUCH", 2}});
  EXPECT_FALSE(ReadFeeRecords(&m, project, ro, &error));
  EXPECT_TRUE(error.startsWith(FeeReadMessage()));
}
