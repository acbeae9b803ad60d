#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "peda/core/SharedRoutines.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/PageReadings.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/ScriptedBoxes.h"

namespace {

using physforms::CPageReadings;
using physforms::ResultOutcome;
using physforms::ResultStore;

// Two programs on one project file: `here` is this program's connection,
// `other` another program's. A step table of one specimen, versioned as the
// project database versions its rows, and its summary row.
class PageReadingsTest : public ::testing::Test {
 public:
  void SetUp() override {
    path = dir.filePath(QStringLiteral("p.db"));
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(here.Open(path));
    ASSERT_TRUE(other.Open(path));
    for (const char* sql : {
             "create table Steps (SYBH text, SXYL real, SXDS real, ROWVER integer not null default 0)",
             "create trigger Steps_rowver after update on Steps when NEW.ROWVER is OLD.ROWVER begin "
             "update Steps set ROWVER = ((OLD.ROWVER >> 20) + 1) << 20 where rowid = NEW.rowid; end",
             "create table Plain (SYBH text, V real)",
             "create table Summary (SYBH text, XS real)",
             "insert into Steps (SYBH, SXYL, SXDS) values ('1', 50, 100), ('1', 100, 150), ('1', 200, 200),"
             " ('2', 50, 90)",
             "insert into Plain values ('1', 7)",
             "insert into Summary values ('1', NULL)",
         })
      ASSERT_TRUE(here.Execute(QString::fromUtf8(sql))) << sql << here.GetLastError().toStdString();
    SetMessageSink([this](const QString& line) { pane << line; });
    SetMessageClock([this] { return ++clock; });
  }
  void TearDown() override {
    SetMessageSink(nullptr);
    SetMessageClock(nullptr);
  }

  static CPageReadings::Source steps(const QString& specimen = QStringLiteral("1")) {
    return {QStringLiteral("Steps"),
            QStringLiteral("湿陷试验记录"),
            QStringLiteral("SYBH = ?"),
            {specimen},
            QStringLiteral("SXYL"),
            QStringLiteral("压力%1kPa的"),
            nullptr};
  }
  static CPageReadings::Source plain() {
    return {QStringLiteral("Plain"),
            QStringLiteral("联合测定法记录"),
            QStringLiteral("SYBH = ?"),
            {QStringLiteral("1")},
            {},
            {},
            nullptr};
  }
  // A change as this program writes it: the version raised with its mark.
  bool ownUpdate(const QString& set, qint64 rowid) {
    return here.ExecuteMarked(QStringLiteral("update Steps set %1 where rowid = ?").arg(set), {rowid});
  }
  QString check(const CPageReadings& r, const QList<CPageReadings::Source>& sources) {
    CADOTransaction t(here);
    EXPECT_TRUE(t.IsOpen());
    return r.Check(here, sources, QStringLiteral("ZK1"), QStringLiteral("1"));
  }
  QVariant summary() {
    CADORecordset rs(&other);
    EXPECT_TRUE(rs.Open(QStringLiteral("select XS from Summary where SYBH = '1'")));
    return rs.IsEOF() ? QVariant() : rs.GetFieldValue(0);
  }

  QTemporaryDir dir;
  QString path;
  CADODataBase here, other;
  QStringList pane;
  qint64 clock = 0;
};

// Another program's change to the readings between the page's read and its
// store is refused with the one text naming the specimen and the readings
// that changed (each changed row once, in order); this program's own
// changes pass by the one policy; rows of another specimen never count.
TEST_F(PageReadingsTest, ChangesElsewhereAreRefusedNamingThemAndOwnChangesPass) {
  const QString refusal = QStringLiteral("试样ZK1-1:%1在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!");
  struct Case {
    const char* name;
    std::function<bool(PageReadingsTest&)> change;
    QString expected;  // empty: may be stored
    bool differs;      // anything at all differs from the take (a page redraws then)
  };
  const Case cases[] = {
      {"as read", [](PageReadingsTest&) { return true; }, {}, false},
      {"another program changes a step",
       [](PageReadingsTest& f) {
         return f.other.Execute(QStringLiteral("update Steps set SXDS = 260 where SXYL = 100"));
       },
       refusal.arg(QStringLiteral("压力100kPa的湿陷试验记录")), true},
      {"another program adds one and deletes one",
       [](PageReadingsTest& f) {
         return f.other.Execute(QStringLiteral("insert into Steps (SYBH, SXYL, SXDS) values ('1', 400, 300)")) &&
                f.other.Execute(QStringLiteral("delete from Steps where SXYL = 50 and SYBH = '1'"));
       },
       refusal.arg(QStringLiteral("压力50、400kPa的湿陷试验记录")), true},
      {"another program changes another specimen's step",
       [](PageReadingsTest& f) {
         return f.other.Execute(QStringLiteral("update Steps set SXDS = 1 where SYBH = '2'"));
       },
       {},
       false},
      {"this program changes a step, with its mark, after another program committed elsewhere",
       [](PageReadingsTest& f) {
         return f.other.Execute(QStringLiteral("update Summary set XS = coalesce(XS, 0) + 1")) &&
                f.ownUpdate(QStringLiteral("SXDS = 170"), 2);
       },
       {},
       true},
      {"this program deletes a step while no other program committed",
       [](PageReadingsTest& f) { return f.here.Execute(QStringLiteral("delete from Steps where rowid = 3")); },
       {},
       true},
      {"this program deletes a step after another program committed elsewhere",
       [](PageReadingsTest& f) {
         return f.other.Execute(QStringLiteral("update Summary set XS = coalesce(XS, 0) + 1")) &&
                f.here.Execute(QStringLiteral("delete from Steps where rowid = 3"));
       },
       refusal.arg(QStringLiteral("压力200kPa的湿陷试验记录")), true},
      {"another program changes a table that keeps no version",
       [](PageReadingsTest& f) { return f.other.Execute(QStringLiteral("update Plain set V = 8")); },
       refusal.arg(QStringLiteral("联合测定法记录")), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(here.Execute(QStringLiteral("delete from Steps where SYBH = '1'")));
    ASSERT_TRUE(here.Execute(QStringLiteral(
        "insert into Steps (rowid, SYBH, SXYL, SXDS) values (1, '1', 50, 100), (2, '1', 100, 150), (3, '1', 200, 200)")));
    ASSERT_TRUE(here.Execute(QStringLiteral("update Plain set V = 7")));
    CPageReadings readings;
    ASSERT_TRUE(readings.Take(here, {steps(), plain()}));
    EXPECT_EQ(check(readings, {steps(), plain()}), QString());
    ASSERT_TRUE(c.change(*this));
    EXPECT_EQ(check(readings, {steps(), plain()}), c.expected);
    EXPECT_EQ(readings.DiffersFromTake(here, {steps(), plain()}), c.differs);
    readings.Clear();
    EXPECT_EQ(check(readings, {steps(), plain()}), QString()) << "nothing taken, nothing to check";
  }
}

// A page whose grid holds the readings: its own writes through the grid
// (the recordset takes back each version) never count, also after another
// program committed; another program's change of a row it holds does. The
// rows read again under a new key (a rename here) are still the rows read.
TEST_F(PageReadingsTest, AGridsOwnWritesAreTheRowsAsReadAndARenameHereKeepsThem) {
  CADORecordset grid(&here);
  ASSERT_TRUE(grid.Open(QStringLiteral("select * from Steps where SYBH = ? order by SXYL"), {QStringLiteral("1")}));
  ASSERT_TRUE(grid.HasRowVersion());
  CPageReadings::Source shown = steps();
  shown.shown = &grid;
  CPageReadings readings;
  ASSERT_TRUE(readings.Take(here, {shown}));
  ASSERT_TRUE(other.Execute(QStringLiteral("update Summary set XS = 0")));
  grid.MoveFirst();
  grid.SetFieldValue(QStringLiteral("SXDS"), 111.0);
  ASSERT_TRUE(grid.Update()) << grid.GetLastError().toStdString();
  grid.MoveLast();
  ASSERT_TRUE(grid.Delete()) << grid.GetLastError().toStdString();
  EXPECT_EQ(check(readings, {shown}), QString());

  ASSERT_TRUE(other.Execute(QStringLiteral("update Steps set SXDS = 1 where SXYL = 100")));
  EXPECT_EQ(check(readings, {shown}),
            QStringLiteral(
                "试样ZK1-1:压力100kPa的湿陷试验记录在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!"));

  ASSERT_TRUE(grid.Requery());
  ASSERT_TRUE(readings.Take(here, {shown}));
  CPageReadings taken;
  ASSERT_TRUE(taken.Take(here, {steps()}));
  ASSERT_TRUE(here.Execute(QStringLiteral("update Steps set SYBH = '1E' where SYBH = '1'")));
  ASSERT_TRUE(
      grid.Open(&here, QStringLiteral("select * from Steps where SYBH = ? order by SXYL"), {QStringLiteral("1E")}));
  CPageReadings::Source renamed = steps(QStringLiteral("1E"));
  EXPECT_EQ(taken.Check(here, {renamed}, QStringLiteral("ZK1"), QStringLiteral("1E")), QString())
      << "the rows taken, under the new key";
  renamed.shown = &grid;
  EXPECT_EQ(readings.Check(here, {renamed}, QStringLiteral("ZK1"), QStringLiteral("1E")), QString())
      << "the grid's rows, read again under the new key";
}

// Readings that are one figure of a row holding other things too: another
// program's change of another column of the row passes, a change of the
// figure is refused naming the caption, as is the row deleted.
TEST_F(PageReadingsTest, AFigureOfARowCountsOnlyWhenItChanges) {
  CPageReadings::Source pressure{QStringLiteral("Steps"), QStringLiteral("试样高度"), QStringLiteral("SYBH = ? and rowid = 1"),
                                 {QStringLiteral("1")}, {}, {}, nullptr, {QStringLiteral("SXYL")}};
  const QString refusal =
      QStringLiteral("试样ZK1-1:试样高度在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!");
  CPageReadings readings;
  ASSERT_TRUE(readings.Take(here, {pressure}));
  ASSERT_TRUE(other.Execute(QStringLiteral("update Steps set SXDS = 1 where rowid = 1")));
  EXPECT_EQ(check(readings, {pressure}), QString()) << "another column of the row";
  EXPECT_FALSE(readings.DiffersFromTake(here, {pressure}));
  ASSERT_TRUE(other.Execute(QStringLiteral("update Steps set SXYL = 60 where rowid = 1")));
  EXPECT_EQ(check(readings, {pressure}), refusal) << "the figure itself";
  ASSERT_TRUE(other.Execute(QStringLiteral("delete from Steps where rowid = 1")));
  EXPECT_EQ(check(readings, {pressure}), refusal) << "the row gone";
}

// Readings that cannot be read, then or now, refuse with the reason that
// nothing tells whether they changed.
TEST_F(PageReadingsTest, ReadingsThatCannotBeReadAreRefused) {
  const QString unreadable = QStringLiteral(
      "试样ZK1-1:湿陷试验记录读不出来,无法确认其在本页读取之后未被改变,成果没有写入数据库,本页将重新读取数据!");
  CPageReadings::Source missing = steps();
  missing.table = QStringLiteral("NoSuchSteps");
  CPageReadings then;
  EXPECT_FALSE(then.Take(here, {missing}));
  EXPECT_EQ(check(then, {steps()}), unreadable);

  CPageReadings now;
  ASSERT_TRUE(now.Take(here, {steps()}));
  CPageReadings::Source broken = steps();
  broken.where = QStringLiteral("NoColumn = ?");
  EXPECT_EQ(check(now, {broken}), unreadable);
}

// A result computed from stored rows is stored whole, or not at all: a
// computation that fails rolls back what it wrote and the pane names the
// table and the database's reason; a refused one rolls back (or commits
// what it chose to keep) and tells the refusal in the pane and in a box shown
// only after the transaction ended;
// a transaction that cannot begin (another program holds the write lock)
// runs no computation and names the table.
TEST_F(PageReadingsTest, AResultIsStoredWholeOrRolledBackAndTold) {
  const auto write = [](ResultStore& s) {
    return s.Run(QStringLiteral("update Summary set XS = 0.03 where SYBH = '1'"), {});
  };
  EXPECT_EQ(physforms::StoreComputedResult(here, QStringLiteral("Summary"), write), ResultOutcome::Stored);
  EXPECT_EQ(summary().toDouble(), 0.03);
  EXPECT_FALSE(here.InTransaction());

  ASSERT_TRUE(here.Execute(QStringLiteral("update Summary set XS = NULL")));
  pane.clear();
  EXPECT_EQ(physforms::StoreComputedResult(here, QStringLiteral("Summary"),
                                           [&](ResultStore& s) {
                                             EXPECT_TRUE(s.Db().InTransaction());
                                             return write(s) && s.Run(QStringLiteral("update NoTable set X = 1"), {});
                                           }),
            ResultOutcome::Failed);
  EXPECT_TRUE(summary().isNull()) << "nothing of the failed computation stays";
  ASSERT_EQ(pane.size(), 1);
  EXPECT_TRUE(pane[0].startsWith(QStringLiteral("写入Summary失败:"))) << pane[0].toStdString();
  EXPECT_TRUE(pane[0].contains(QStringLiteral("NoTable"))) << pane[0].toStdString();

  pane.clear();
  CPageReadings readings;
  ASSERT_TRUE(readings.Take(here, {steps()}));
  ASSERT_TRUE(other.Execute(QStringLiteral("update Steps set SXDS = 260 where SXYL = 100")));
  const QString refusal =
      QStringLiteral("试样ZK1-1:压力100kPa的湿陷试验记录在本页读取之后已被改变,系数没有写入数据库,本页将重新读取数据!");
  {
    ScriptedBoxes boxes;
    bool inTransactionWhenShown = true;
    boxes.expect(refusal, IDOK, [&] {
      inTransactionWhenShown = here.InTransaction();
      // Another program's write goes in at once while the box is up.
      EXPECT_TRUE(other.Execute(QStringLiteral("update Steps set SXDS = 261 where SXYL = 100")));
    });
    EXPECT_EQ(physforms::StoreComputedResult(here, QStringLiteral("Summary"),
                                             [&](ResultStore& s) {
                                               return write(s) &&
                                                      s.CheckReadings(readings, {steps()}, QStringLiteral("ZK1"),
                                                                      QStringLiteral("1"), QStringLiteral("系数"));
                                             }),
              ResultOutcome::Refused);
    EXPECT_EQ(boxes.shown(), QStringList{refusal});
    EXPECT_FALSE(inTransactionWhenShown);
  }
  EXPECT_EQ(pane, QStringList{refusal});
  EXPECT_TRUE(summary().isNull()) << "nothing of the refused result stays";

  // Rows a refused computation brought in line and chose to keep are
  // committed, the refusal told once the transaction ended; a failure after
  // keeping still keeps nothing.
  const QString kept = QStringLiteral("试样ZK1-1:已按试验数据重新计算,成果没有写入数据库!");
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "fails after keeping" : "refused after keeping");
    pane.clear();
    ScriptedBoxes boxes;
    bool inTransactionWhenShown = true;
    if (!fails) boxes.expect(kept, IDOK, [&] { inTransactionWhenShown = here.InTransaction(); });
    EXPECT_EQ(physforms::StoreComputedResult(here, QStringLiteral("Summary"),
                                             [&](ResultStore& s) {
                                               if (!write(s)) return false;
                                               s.KeepWritesOnRefusal();
                                               if (fails) return s.Run(QStringLiteral("update NoTable set X = 1"), {});
                                               return s.Refuse(kept);
                                             }),
              fails ? ResultOutcome::Failed : ResultOutcome::Refused);
    EXPECT_EQ(boxes.shown(), fails ? QStringList{} : QStringList{kept});
    EXPECT_FALSE(inTransactionWhenShown && !fails);
    EXPECT_FALSE(here.InTransaction());
    if (fails)
      EXPECT_TRUE(summary().isNull()) << "nothing of the failed computation stays";
    else
      EXPECT_EQ(summary().toDouble(), 0.03) << "the rows brought in line stay";
    ASSERT_TRUE(here.Execute(QStringLiteral("update Summary set XS = NULL")));
  }

  pane.clear();
  ASSERT_TRUE(other.BeginTransaction());
  ASSERT_TRUE(other.Execute(QStringLiteral("update Summary set XS = 1")));
  here.SetBusyTimeout(50);
  bool ran = false;
  EXPECT_EQ(physforms::StoreComputedResult(here, QStringLiteral("Summary"), [&](ResultStore&) { return ran = true; }),
            ResultOutcome::Failed);
  EXPECT_FALSE(ran);
  ASSERT_EQ(pane.size(), 1);
  EXPECT_TRUE(pane[0].startsWith(QStringLiteral("写入Summary失败:"))) << pane[0].toStdString();
  EXPECT_TRUE(other.RollbackTransaction());
}

// A computation that fails in its form's own words: nothing of it stays,
// the pane names the table and the cause (the database's, or the one given;
// a helper's own line alone once it told), and the form's box comes once,
// after the transaction ended: another program's write goes in while it is
// up. A refusal told before keeps its own box.
TEST_F(PageReadingsTest, AFailureInTheFormsWordsIsBoxedOnceTheTransactionEnded) {
  const QString box = QStringLiteral("无法打开击实含水率记录表!");
  const QString refusal = QStringLiteral("试样ZK1-1:已按试验数据重新计算,成果没有写入数据库!");
  const auto unreadable = [](ResultStore& s) {
    CADORecordset rs(&s.Db());
    return rs.Open(QStringLiteral("select * from NoTable"));
  };
  struct Case {
    const char* name;
    std::function<bool(ResultStore&)> fail;
    QStringList pane;   // each line begins so
    const char* cause;  // in the first pane line
    QStringList boxes;
  };
  const Case cases[] = {
      {"the database's reason",
       [&](ResultStore& s) { return unreadable(s) || s.FailSaying(box); },
       {QStringLiteral("写入Summary失败:")},
       "NoTable",
       {box}},
      {"a reason and a table given",
       [&](ResultStore& s) { return s.FailSaying(box, QStringLiteral("没有读数"), QStringLiteral("Steps")); },
       {QStringLiteral("写入Steps失败:没有读数")},
       "",
       {box}},
      {"after a helper told the cause",
       [&](ResultStore& s) {
         OutputMessage(QStringLiteral("表头没有写入"));
         s.Told();
         return s.FailSaying(box);
       },
       {QStringLiteral("表头没有写入")},
       "",
       {box}},
      {"after a failed statement, said twice",
       [&](ResultStore& s) {
         s.Run(QStringLiteral("update NoTable set X = 1"), {});
         s.FailSaying(box);
         return s.FailSaying(QStringLiteral("无法打开击实干密度记录表!"), QStringLiteral("另一个原因"));
       },
       {QStringLiteral("写入Summary失败:")},
       "NoTable",
       {box}},
      {"after a refusal",
       [&](ResultStore& s) {
         s.Refuse(refusal);
         return s.FailSaying(box);
       },
       {refusal},
       "",
       {refusal}},
  };
  other.SetBusyTimeout(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pane.clear();
    QString otherWrite = QStringLiteral("box never shown");
    {
      ScriptedBoxes boxes;
      for (const QString& text : c.boxes)
        boxes.expect(text, IDOK, [&] {
          otherWrite = other.Execute(QStringLiteral("update Steps set SXDS = SXDS + 1 where SXYL = 50"))
                           ? QString()
                           : other.GetLastError();
        });
      const ResultOutcome outcome =
          physforms::StoreComputedResult(here, QStringLiteral("Summary"), [&](ResultStore& s) {
            return s.Run(QStringLiteral("update Summary set XS = 0.03 where SYBH = '1'"), {}) && c.fail(s);
          });
      EXPECT_NE(outcome, ResultOutcome::Stored);
      EXPECT_EQ(boxes.shown(), c.boxes);
    }
    EXPECT_EQ(otherWrite.toStdString(), "") << "the other's write goes in while the box is up";
    EXPECT_FALSE(here.InTransaction());
    EXPECT_TRUE(summary().isNull()) << "nothing of the failed computation stays";
    ASSERT_EQ(pane.size(), c.pane.size()) << pane.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < pane.size(); ++i) EXPECT_TRUE(pane[i].startsWith(c.pane[i])) << pane[i].toStdString();
    EXPECT_TRUE(pane[0].contains(QString::fromUtf8(c.cause))) << pane[0].toStdString();
  }
}

}  // namespace
