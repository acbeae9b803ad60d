/*
 * Checks how a grid model is filled from the project database: the column expressions are checked,
 * the chosen specimens are bound, and the rows are read through a read-only connection under
 * budgets. The fixture fills a moisture project through a writable connection and reads it through
 * a second one on the same file. The failure tests share one pattern: the model gets an old value
 * and a row count of 1 first, and both must survive a read that is refused, fails half way or is
 * stopped. The clock and the cancel check are shared by all connections, so a test that sets them
 * must clear them again.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QFile>

#include "mero/core/CTableModel.h"
#include "mero/gen/GenFixture.h"
#include "mero/gen/RecordReader.h"
#include "mero/gen/ReportDefinitions.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {

// One column of a test model. With decimals at -1 a value is compared as stored, otherwise it is
// rounded to that many places. A column with kept at 0 is normally skipped by the read, but ZKBH
// is read all the same.
struct Col {
  const char* key;
  const char* sql;
  int decimals;
  int kept;
};

// Sets up the model's columns, which count from 1. The index is built last, once the keys are in
// place. A model can be set up again with another number of columns.
void makeModel(CTableModel* m, std::initializer_list<Col> cols) {
  m->SetColumnCount(static_cast<int>(cols.size()));
  int i = 1;
  for (const Col& c : cols) {
    CTableColumn* d = m->Column(i++);
    d->m_strKey = QString::fromLatin1(c.key);
    d->m_strSql = QString::fromUtf8(c.sql);
    d->m_nDecimals = c.decimals;
    d->m_nKept = c.kept;
  }
  m->BuildColumnIndex();
}

QStringList values(const CTableModel& m, int c) { return m.Column(c)->m_values; }

class RecordReader : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(project.Open(home.projectDb()));
    genfix::fillMoistureProject(project);
    ASSERT_TRUE(db.Open(home.projectDb()));
  }
  // Members are destroyed in reverse order, so home, declared first, outlives both connections to
  // the file inside it.
  TempHome home;
  CADODataBase project;
  ReadOnlyDatabase db;
  // The rows are expected in the order of this list. A plain sort by ZKBH would put ZK'2 first,
  // because the quote sorts before the digit 1.
  const SpecimenList all{{QStringLiteral("ZK1"), QStringLiteral("1")},
                         {QStringLiteral("ZK1"), QStringLiteral("2")},
                         {QStringLiteral("ZK'2"), QStringLiteral("1")},
                         {QStringLiteral("ZK3"), QStringLiteral("1")}};
};

}  // namespace

TEST_F(RecordReader, ReadsTheChosenSpecimensOfTheProjectInOrderWithTheirDecimals) {
  CTableModel m;
  makeModel(&m, {{"ZKBH", "ShiYang.ZKBH", -1, 0},  // read although not kept
                 {"SYBH", "ShiYang.SYBH", -1, 1},
                 {"SYSD", "ShiYang.SYSD", 2, 1},
                 {"HSL_HG_HH", "HanShuiLvHGRec.HSL_HG_HH", -1, 1},
                 {"HSL_HG_SZL", "HanShuiLvHGRec.HSL_HG_HZST - HanShuiLvHGRec.HSL_HG_HZGT", 2, 1},
                 {"HSL_HG_GT", "HanShuiLvHGRec.HSL_HG_GT", 2, 1},
                 {"HSL_HG_HSLREC", "HanShuiLvHGRec.HSL_HG_HSLREC", 1, 1},
                 {"UNKEPT", "no_such_column", 2, 0}});
  // The expression of column 8 would be an error if it were run, so a successful read shows that
  // the column was left out of the statement.
  m.Column(8)->AddValue(QStringLiteral("kept from the template"), 0);
  QString error;
  ASSERT_TRUE(ReadRecordTable(&m, QStringLiteral("HanShuiLiang"), all, 1, db, &error)) << qPrintable(error);
  // ZK3 has its moisture flag off; project 2's ZK1 - 1 is not read.
  ASSERT_EQ(m.m_nRows, 5);
  EXPECT_EQ(values(m, 1), (QStringList{"ZK1", "ZK1", "ZK1", "ZK'2", "ZK'2"}));
  EXPECT_EQ(values(m, 2), (QStringList{"1", "1", "2", "1", "1"}));
  EXPECT_EQ(values(m, 3), (QStringList{"1.50", "1.50", "3.00", "2.00", "2.00"}));
  // Within a specimen by tin number.
  EXPECT_EQ(values(m, 4), (QStringList{"B07", "B12", "B03", "A01", "A02"}));
  // Worked by the database from the expression: 60.18 - 52.90 = 7.28 for B07 and 65.32 - 57.21 =
  // 8.11 for B12.
  EXPECT_EQ(values(m, 5), (QStringList{"7.28", "8.11", "5.00", "10.00", "10.00"}));
  // The missing dry mass stays empty.
  EXPECT_EQ(values(m, 6), (QStringList{"34.38", "37.21", "", "40.00", "41.00"}));
  // The third row has its percentage although its dry mass is gone, because the percentage was
  // stored beforehand: 100 × 5 / 31 = 16.13, printed as 16.1.
  EXPECT_EQ(values(m, 7), (QStringList{"21.2", "21.8", "16.1", "25.0", "24.4"}));
  // A column that is not read keeps what it had and gets empty texts.
  EXPECT_EQ(values(m, 8), (QStringList{"kept from the template", "", "", "", "", ""}));
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(m.Column(c)->m_flags, QByteArray(5, '\0'));
}

TEST_F(RecordReader, SpecimensAreBoundAsPairsWhateverTheyHold) {
  CTableModel m;
  makeModel(&m, {{"ZKBH", "ShiYang.ZKBH", -1, 1}, {"SYBH", "ShiYang.SYBH", -1, 1}});
  struct Case {
    SpecimenList chosen;
    int rows;
  } cases[] = {
      {{{QStringLiteral("ZK'2"), QStringLiteral("1")}}, 2},
      {{{QStringLiteral("zk1"), QStringLiteral("1")}}, 2},  // keys compare as the database does, without case
      {{{QStringLiteral("ZK1 - 1"), QString()}}, 0},        // no joined-text matching
      {{{QStringLiteral("ZK1"), QStringLiteral("1') OR 1=1 --")}}, 0},
      {{}, 0},
  };
  // One model serves all the cases, so the counts also show that a read replaces the earlier rows
  // and does not add to them. The text with OR 1=1 is bound as a value and matches no specimen. An
  // empty choice succeeds with no rows; it does not mean the whole project.
  for (const Case& c : cases) {
    ASSERT_TRUE(ReadRecordTable(&m, QStringLiteral("HanShuiLiang"), c.chosen, 1, db));
    EXPECT_EQ(m.m_nRows, c.rows) << qPrintable(c.chosen.value(0).zkbh);
    EXPECT_EQ(m.Column(1)->ValueCount(), c.rows);
  }
}

TEST_F(RecordReader, ExpressionsRunReadOnlyOneExpressionEach) {
  const RecordTableQuery* q = FindRecordTableQuery(QStringLiteral("HanShuiLiang"));
  ASSERT_NE(q, nullptr);
  // These leave the form of a single expression in different ways: a second statement, a bracket
  // closed early to add a column or a UNION, a comment that would swallow the text after it, an
  // open bracket, nothing at all, an unknown name, and a parameter mark that would upset the
  // binding of the specimens.
  const char* refused[] = {
      "1; DELETE FROM ShiYang",
      "1), (2",
      "ShiYang.ZKBH -- rest",
      "ShiYang.ZKBH /* x */",
      "(SELECT 1",
      "",
      "no_such_column",
      "?",
      "ShiYang.ZKBH) FROM ShiYang UNION SELECT (1",
  };
  for (const char* e : refused) {
    QString error;
    EXPECT_FALSE(CheckRecordExpression(db, *q, QString::fromLatin1(e), &error)) << e;
  }
  // The closing bracket inside the quoted ')' is text and must not be counted as ending the
  // expression. Names in square brackets are accepted too.
  const char* accepted[] = {"ShiYang.ZKBH", "IIf(HanShuiLvHGRec.HSL_HG_HZ > 19, 'x', ')')",
                            "(HanShuiLvHGRec.HSL_HG_HZST - HanShuiLvHGRec.HSL_HG_HZGT)", "[ShiYang].[SYBH]"};
  for (const char* e : accepted) EXPECT_TRUE(CheckRecordExpression(db, *q, QString::fromLatin1(e), nullptr)) << e;

  // A refused column fails the read with the model's values untouched.
  CTableModel m;
  // The first column is good and only the second is refused, so the first would already be
  // overwritten if values were stored column by column before the whole read had succeeded.
  makeModel(&m, {{"ZKBH", "ShiYang.ZKBH", -1, 1}, {"X", "1); DROP TABLE ShiYang; --", 0, 1}});
  m.Column(1)->AddValue(QStringLiteral("old"), 0);
  m.m_nRows = 1;
  QString error;
  EXPECT_FALSE(ReadRecordTable(&m, QStringLiteral("HanShuiLiang"), all, 1, db, &error));
  EXPECT_EQ(m.m_nRows, 1);
  EXPECT_EQ(values(m, 1), QStringList{"old"});
  EXPECT_TRUE(project.TableExists(QStringLiteral("ShiYang")));
  EXPECT_EQ(RecordReadMessage(QStringLiteral("HanShuiLiang")), QStringLiteral("打开[含水量记录表]数据出错!"));
  EXPECT_FALSE(ReadRecordTable(&m, QStringLiteral("TongJi"), all, 1, db, &error));

  // The connection itself can change nothing.
  for (const char* sql : {"DELETE FROM ShiYang", "ATTACH 'x.db' AS x", "PRAGMA user_version = 9", "CREATE TEMP TABLE t(a)"})
    EXPECT_NE(sqlite3_exec(db.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  CADORecordset rs(&project);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT count(*) FROM ShiYang")));
  // Five specimens, four of project 1 and one of project 2, as the fixture made them.
  EXPECT_EQ(rs.GetFieldValue(0).toInt(), 5);
}

TEST_F(RecordReader, TheShippedDefinitionsReadEveryRecordType) {
  CADODataBase config;
  ASSERT_TRUE(config.Open(home.configDb()));
  const ReportDefinitions defs(&config, 0);
  for (const char* type : {"HanShuiLiang", "MiDu", "BiZhong", "LianHe", "DieShiYi", "CuoTiao", "zhijie", "KeFenSX",
                           "KeFenMDJ", "KeFenYYG", "GJHSL", "GJMiDu", "GuJie", "ZhiJian", "WCKY"}) {
    HeaderDef h;
    ASSERT_TRUE(defs.ReadHeader(QString::fromLatin1(type), &h)) << type;
    // Keys and widths are parallel comma-separated lists, so their lengths must agree for each key
    // to have its width.
    const QStringList keys = h.strKeys.split(QLatin1Char(','));
    EXPECT_EQ(keys.size(), h.strWidths.split(QLatin1Char(',')).size()) << type;
    CTableModel m;
    m.SetColumnCount(static_cast<int>(keys.size()));
    for (int i = 0; i < keys.size(); ++i) {
      ColumnDef d;
      ASSERT_TRUE(defs.ReadColumn(keys.at(i), &d)) << type << " " << qPrintable(keys.at(i));
      EXPECT_FALSE(d.strTitle.isEmpty());
      ApplyColumnDef(d, QString::fromLatin1(type), m.Column(i + 1));
    }
    QString error;
    // The fixture holds only moisture determinations, so for types that rest on other tables this
    // shows that the shipped expressions run, not what they give.
    EXPECT_TRUE(ReadRecordTable(&m, QString::fromLatin1(type), all, 1, db, &error)) << type << qPrintable(error);
  }
}

TEST_F(RecordReader, AStepThatFailsHalfWayIsAFailureAndTheModelStaysAsItWas) {
  // ZK1 - 1 with a few hundred determinations, so that its rows fill many pages.
  ASSERT_TRUE(project.BeginTransaction());
  for (int n = 3; n < 400; ++n)
    genfix::addMoisture(project, 1, QStringLiteral("ZK1"), QStringLiteral("1"), n, QStringLiteral("T%1").arg(n), 20.0, 60.0,
                        50.0);
  ASSERT_TRUE(project.CommitTransaction());
  // Gives the model an old row to lose. Column 3 gets no value, so anything found in it after the
  // read would come from a half-finished one.
  auto model = [](CTableModel* m, const char* tin) {
    makeModel(m, {{"ZKBH", "ShiYang.ZKBH", -1, 1}, {"SYBH", "ShiYang.SYBH", -1, 1}, {"HSL_HG_HH", tin, -1, 1}});
    m->Column(1)->AddValue(QStringLiteral("old"), 0);
    m->m_nRows = 1;
  };
  struct Case {
    const char* what;
    bool damaged;
    const char* tin;
    const char* why;
  } cases[] = {
      {"an expression that raises an error on one row", false, "fail_at(HanShuiLvHGRec.HSL_HG_HH, 'B03')", "损坏的数据"},
      {"a damaged page", true, "HanShuiLvHGRec.HSL_HG_HH", "数据库文件已损坏"},
  };
  // B03 is the tin of ZK1 - 2, whose row comes after the 399 of ZK1 - 1 in the result, so the
  // error is raised on one row among many good ones.
  for (const Case& c : cases) {
    ReadOnlyDatabase read;
    if (c.damaged) {
      const QString copy = home.file(QStringLiteral("damaged.db"));
      // QFile::copy does not overwrite, so a copy left from before has to go first.
      QFile::remove(copy);
      ASSERT_TRUE(QFile::copy(home.projectDb(), copy));
      ASSERT_TRUE(genfix::damageTablePage(copy, QStringLiteral("HanShuiLvHGRec")));
      // Opening succeeds, since only a page in the middle of one table is spoilt; the failure has
      // to come from reading the rows.
      ASSERT_TRUE(read.Open(copy));
    } else {
      ASSERT_TRUE(read.Open(home.projectDb()));
      // An SQL function belongs to the connection it was registered on, so this must follow Open
      // and be done on the handle that reads.
      genfix::registerFailAt(read.handle());
    }
    CTableModel m;
    model(&m, c.tin);
    QString error;
    EXPECT_FALSE(ReadRecordTable(&m, QStringLiteral("HanShuiLiang"), all, 1, read, &error)) << c.what;
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.why))) << c.what << ": " << qPrintable(error);
    EXPECT_EQ(m.m_nRows, 1) << c.what;
    EXPECT_EQ(values(m, 1), QStringList{"old"}) << c.what;
    EXPECT_TRUE(values(m, 3).isEmpty()) << c.what;
  }
}

TEST_F(RecordReader, AnEndlessExpressionIsStoppedAndNamed) {
  CTableModel m;
  makeModel(&m, {{"ZKBH", "ShiYang.ZKBH", -1, 1}, {"SYBH", "ShiYang.SYBH", -1, 1}, {"HSL_HG_HH", "HanShuiLvHGRec.HSL_HG_HH", -1, 1},
                 {"LOOP", genfix::endlessExpression(), 2, 1}});
  // The line break in the caption is dropped when the column is named in a message, as the
  // expected text below shows.
  m.Column(4)->m_strCaption = QStringLiteral("含水\n率");
  m.Column(1)->AddValue(QStringLiteral("old"), 0);
  m.m_nRows = 1;
  const QString named = QStringLiteral("列[含水率(LOOP)]");
  // Past its budget.
  db.SetBudget({2000000, 0});
  QString error;
  EXPECT_FALSE(ReadRecordTable(&m, QStringLiteral("HanShuiLiang"), all, 1, db, &error));
  EXPECT_TRUE(error.startsWith(named + QStringLiteral("的表达式运行时间过长,已停止:"))) << qPrintable(error);
  EXPECT_TRUE(error.contains(QString::fromLatin1(genfix::endlessExpression())));
  EXPECT_EQ(db.LastStop(), ReadOnlyDatabase::OverBudget);
  EXPECT_EQ(db.StoppedColumn(), 4);
  EXPECT_EQ(m.m_nRows, 1);
  EXPECT_EQ(values(m, 1), QStringList{"old"});

  // Cancelled, with no budget to stop it.
  db.SetBudget({0, 0});
  int asked = 0;
  // The first question is answered no and the second yes, so the read must go on asking while the
  // expression runs and stop at the first yes.
  ReadOnlyDatabase::SetCancelCheck([&asked] { return ++asked == 2; });
  EXPECT_FALSE(ReadRecordTable(&m, QStringLiteral("HanShuiLiang"), all, 1, db, &error));
  // The check refers to the local variable asked, so it must be cleared before the test ends.
  ReadOnlyDatabase::SetCancelCheck({});
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(error.startsWith(named + QStringLiteral("的表达式运行中被取消:"))) << qPrintable(error);
  EXPECT_EQ(db.LastStop(), ReadOnlyDatabase::Cancelled);

  // The budget belongs to each statement: a read well within it runs whole
  // again and again, many times the budget together.
  db.SetBudget({100000, 0});
  makeModel(&m, {{"ZKBH", "ShiYang.ZKBH", -1, 1},
                 {"SUM", "(WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r WHERE x < 1000) SELECT max(x) FROM r)", 0, 1}});
  // Twenty reads under one budget setting: if the work were added up over statements, a later one
  // would be stopped. Five rows of 1000 show that each read also ran to its end.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(ReadRecordTable(&m, QStringLiteral("HanShuiLiang"), all, 1, db, &error)) << i << qPrintable(error);
    ASSERT_EQ(values(m, 2), QStringList(5, QStringLiteral("1000")));
  }
  EXPECT_EQ(db.LastStop(), ReadOnlyDatabase::NotStopped);
  // The same read over a budget of less than one such run stops.
  db.SetBudget({5000, 0});
  EXPECT_FALSE(ReadRecordTable(&m, QStringLiteral("HanShuiLiang"), all, 1, db, &error));
  EXPECT_EQ(db.StoppedColumn(), 2);
}

// The budgets hold whatever the machine's speed: the clock here is the
// test's own and moves a second at every look, as if each engine step or
// row took that long (steps that are each slow, the time between rows).
// A value past the length limit, or more bytes than the generation may
// read, stops the reading too, naming the column; the model stays as it was.
TEST_F(RecordReader, SlowStepsAndLargeValuesAreStoppedAndNamed) {
  qint64 fakeNow = 0;
  // With 1000 ms added at each look, a time budget of 5000 ms is used up after about five looks,
  // however fast the machine is.
  ReadOnlyDatabase::SetClock([&fakeNow] { return fakeNow += 1000; });
  struct Case {
    const char* what;
    const char* expression;
    ReadOnlyDatabase::Budget budget;
    ReadOnlyDatabase::StopReason stop;
    const char* why;
  } cases[] = {
      {"slow steps past the time budget", "length(randomblob(1000))", {0, 5000, 128LL << 20, 16 << 20}, ReadOnlyDatabase::OverBudget,
       "的表达式运行时间过长,已停止:"},
      {"a value past the length limit", "length(randomblob(2000000))", {0, 0, 128LL << 20, 1 << 20}, ReadOnlyDatabase::TooMuchData,
       "的表达式读出的数据过多,已停止:"},
      {"more bytes than a generation may read", "hex(randomblob(1000))", {0, 0, 5000, 16 << 20}, ReadOnlyDatabase::TooMuchData,
       "的表达式读出的数据过多,已停止:"},
  };
  // The budget's last two numbers are the bytes a generation may read and the longest value. 1 <<
  // 20 is 1048576, so a blob of 2000000 bytes is too long even though only its length would be
  // returned. hex doubles 1000 bytes to 2000 characters, so the third of the five rows goes past
  // 5000.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(db.Open(home.projectDb()));  // a new generation: nothing read yet
    CTableModel m;
    makeModel(&m, {{"ZKBH", "ShiYang.ZKBH", -1, 1}, {"SYBH", "ShiYang.SYBH", -1, 1}, {"BIG", c.expression, -1, 1}});
    m.Column(3)->m_strCaption = QStringLiteral("大");
    m.Column(1)->AddValue(QStringLiteral("old"), 0);
    m.m_nRows = 1;
    db.SetBudget(c.budget);
    QString error;
    EXPECT_FALSE(ReadRecordTable(&m, QStringLiteral("HanShuiLiang"), all, 1, db, &error));
    EXPECT_EQ(db.LastStop(), c.stop);
    EXPECT_EQ(db.StoppedColumn(), 3);
    EXPECT_TRUE(error.startsWith(QStringLiteral("列[大(BIG)]") + QString::fromUtf8(c.why) + QString::fromLatin1(c.expression)))
        << qPrintable(error);
    EXPECT_EQ(m.m_nRows, 1);
    EXPECT_EQ(values(m, 1), QStringList{"old"});
  }
  // Within the budgets the same kind of read goes through.
  ASSERT_TRUE(db.Open(home.projectDb()));
  // 16 << 20 is 16777216, well above the blob's 2000000 bytes. The test's clock still runs, but a
  // time limit of 0 ignores it.
  db.SetBudget({0, 0, 128LL << 20, 16 << 20});
  CTableModel m;
  makeModel(&m, {{"ZKBH", "ShiYang.ZKBH", -1, 1}, {"BIG", "length(randomblob(2000000))", 0, 1}});
  QString error;
  EXPECT_TRUE(ReadRecordTable(&m, QStringLiteral("HanShuiLiang"), all, 1, db, &error)) << qPrintable(error);
  EXPECT_EQ(values(m, 2), QStringList(5, QStringLiteral("2000000")));

  // Esc is heard whatever the engine's pace.
  db.SetBudget({0, 0, 128LL << 20, 16 << 20});
  int asked = 0;
  ReadOnlyDatabase::SetCancelCheck([&asked] { return ++asked == 1; });
  EXPECT_FALSE(ReadRecordTable(&m, QStringLiteral("HanShuiLiang"), all, 1, db, &error));
  ReadOnlyDatabase::SetCancelCheck({});
  // The clock refers to the local variable fakeNow, so it must not stay set after the test.
  ReadOnlyDatabase::SetClock({});
  EXPECT_EQ(db.LastStop(), ReadOnlyDatabase::Cancelled);
  // The cancelled read left the values of the successful one before it in place.
  EXPECT_EQ(values(m, 2), QStringList(5, QStringLiteral("2000000")));
}
