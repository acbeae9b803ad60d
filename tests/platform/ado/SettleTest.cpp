#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace {
// Determinations (Rec) and their average (Avg), the average kept by a
// settler as a function of the stored determinations, whoever writes them.
class SettleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.filePath(QStringLiteral("s.db"));
    QFile(path).open(QIODevice::WriteOnly);
    ASSERT_TRUE(db.Open(CADODataBase::ConnectionString(path)));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "CREATE TABLE Rec (K TEXT, W REAL, ROWVER INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE Avg (K TEXT PRIMARY KEY, A REAL, N INTEGER);"
        "CREATE TABLE Other (K TEXT, V REAL);"
        "CREATE TRIGGER RecVer AFTER UPDATE ON Rec WHEN NEW.ROWVER = OLD.ROWVER BEGIN "
        "  UPDATE Rec SET ROWVER = OLD.ROWVER + 1048576 WHERE rowid = NEW.rowid; END;")));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Avg (K) VALUES ('a'), ('b')")));
    db.SetSettler(
        [](const QString& table, QStringList* kept) {
          *kept << QStringLiteral("K");
          return table == QLatin1String("Rec") || table == QLatin1String("Avg");
        },
        [this](CADODataBase& d, const CADOChangedRows& changes) { return settle(d, changes); });
  }
  bool settle(CADODataBase& d, const CADOChangedRows& changes) {
    ++rounds;
    if (onRound) onRound(changes);
    for (int c = 0; c < changes.size(); ++c) {
      seen << changes.Table(c);
      if (changes.Table(c) != QLatin1String("Rec")) continue;
      for (const bool after : {false, true}) {
        if (changes.Kept(c, after) < 0) continue;
        const QString key = changes.KeptValues(changes.Kept(c, after)).value(0).toString();
        if (!d.ExecuteMarked(QStringLiteral("UPDATE Avg SET A = (SELECT round(avg(W), 2) FROM Rec WHERE K = ?1), "
                                            "N = (SELECT count(*) FROM Rec WHERE K = ?1) WHERE K = ?1 AND "
                                            "(A IS NOT (SELECT round(avg(W), 2) FROM Rec WHERE K = ?1) OR "
                                            "N IS NOT (SELECT count(*) FROM Rec WHERE K = ?1))"),
                             {key}))
          return false;
      }
    }
    return !failNext;
  }
  QVariant average(const char* key) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT A FROM Avg WHERE K = ?"), {QString::fromLatin1(key)}));
    return rs.IsEOF() ? QVariant() : rs.GetFieldValue(0);
  }
  QTemporaryDir dir;
  QString path;
  CADODataBase db;
  int rounds = 0;
  bool failNext = false;
  QStringList seen;
  std::function<void(const CADOChangedRows&)> onRound;
};
}  // namespace

// Every way a row is written is settled in the transaction that writes it:
// a guarded transaction, a lone statement, a prepared command, a
// recordset's new row, its edit and its deletion.
TEST_F(SettleFixture, WhatRestsOnAWriteIsWorkedOutBeforeItCommitsWhoeverWrites) {
  {
    CADOTransaction t(db);
    ASSERT_TRUE(t.IsOpen());
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Rec (K, W) VALUES ('a', 20), ('a', 25)")));
    ASSERT_TRUE(t.Commit());
  }
  EXPECT_DOUBLE_EQ(average("a").toDouble(), 22.5);

  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE Rec SET W = 21 WHERE W = 20")));  // no transaction of its own
  EXPECT_DOUBLE_EQ(average("a").toDouble(), 23.0);

  CADOCommand insert(&db, QStringLiteral("INSERT INTO Rec (K, W) VALUES (?, ?)"));
  insert.SetParameters({QStringLiteral("b"), 10.0});
  ASSERT_TRUE(insert.Execute());
  EXPECT_DOUBLE_EQ(average("b").toDouble(), 10.0);

  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT K, W, ROWVER FROM Rec WHERE K = 'b'"), {}, QStringLiteral("Rec")));
  ASSERT_TRUE(rs.AddNew());
  rs.SetFieldValue(QStringLiteral("K"), QStringLiteral("b"));
  rs.SetFieldValue(QStringLiteral("W"), 14.0);
  ASSERT_TRUE(rs.Update()) << rs.GetLastError().toStdString();
  EXPECT_DOUBLE_EQ(average("b").toDouble(), 12.0);
  rs.MoveFirst();
  rs.SetFieldValue(QStringLiteral("W"), 30.0);
  ASSERT_TRUE(rs.Update()) << rs.GetLastError().toStdString();
  EXPECT_DOUBLE_EQ(average("b").toDouble(), 22.0);
  ASSERT_TRUE(rs.Delete()) << rs.GetLastError().toStdString();
  EXPECT_DOUBLE_EQ(average("b").toDouble(), 14.0);
}

// The settler's own writes are given back to it until a round writes
// nothing; a write that leaves the values as they were (a mark, the same
// value written again) is no change; a suspended connection settles nothing.
TEST_F(SettleFixture, RoundsEndWhenNothingChangesAndSuspensionSettlesNothing) {
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Rec (K, W) VALUES ('a', 20)")));
  EXPECT_EQ(rounds, 2);  // the determination, then the average it moved
  EXPECT_TRUE(seen.contains(QStringLiteral("Avg")));

  rounds = 0;
  ASSERT_TRUE(db.ExecuteMarked(QStringLiteral("UPDATE Rec SET W = 20 WHERE K = 'a'")));
  EXPECT_EQ(rounds, 0) << "writing a value as it stands changes nothing";
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Other (K, V) VALUES ('a', 1)")));
  EXPECT_EQ(rounds, 0) << "a table the settler does not take";

  {
    CADOSettleSuspended suspended(db);
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Rec (K, W) VALUES ('a', 40)")));
  }
  EXPECT_EQ(rounds, 0);
  EXPECT_DOUBLE_EQ(average("a").toDouble(), 20.0) << "brought in as stored elsewhere";
}

// A settler that fails rolls the whole transaction back, the reading with
// its result: nothing is stored that its results contradict.
TEST_F(SettleFixture, ASettlerThatFailsRollsTheWriteBack) {
  failNext = true;
  EXPECT_FALSE(db.Execute(QStringLiteral("INSERT INTO Rec (K, W) VALUES ('a', 20)")));
  EXPECT_FALSE(db.InTransaction());
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT count(*) FROM Rec")));
  EXPECT_EQ(rs.GetFieldValue(0).toInt(), 0);
  EXPECT_TRUE(average("a").isNull());

  failNext = false;
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Rec (K, W) VALUES ('a', 20)")));
  EXPECT_DOUBLE_EQ(average("a").toDouble(), 20.0) << "nothing of the failed round is left over";
}

// What the recording keeps of a changed row is its keys and what moved; the
// rest is read back when asked, as the row stood right after each change,
// not as it stands at the commit: a row made, changed twice, moved to
// another key and deleted in one transaction, its rowid taken again by a new
// row, reads at every step as it was then.
TEST_F(SettleFixture, EachChangeReadsTheRowAsItStoodThen) {
  struct Seen {
    CADOChangedRows::Op op;
    QVariantList keyBefore, keyAfter, before, after;
    bool weightMoved, keyMoved, versionMoved;
  };
  std::vector<Seen> first;
  onRound = [&](const CADOChangedRows& changes) {
    if (!first.empty()) return;
    const QStringList& columns = changes.Columns(0);
    const int k = int(columns.indexOf(QStringLiteral("K"))), w = int(columns.indexOf(QStringLiteral("W"))),
              v = int(columns.indexOf(QStringLiteral("ROWVER")));
    for (int i = 0; i < changes.size(); ++i) {
      if (changes.Table(i) != QLatin1String("Rec")) continue;
      const auto noVersion = [v](QVariantList values) {
        if (!values.isEmpty()) values.removeAt(v);
        return values;
      };
      first.push_back({changes.GetOp(i), changes.KeptValues(changes.Kept(i, false)),
                       changes.KeptValues(changes.Kept(i, true)), noVersion(changes.Before(i)),
                       noVersion(changes.After(i)), changes.Moved(i, w), changes.Moved(i, k), changes.Moved(i, v)});
    }
  };
  {
    CADOTransaction t(db);
    ASSERT_TRUE(t.IsOpen());
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Rec (K, W) VALUES ('z', 1)")));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Rec (K, W) VALUES ('a', 20)")));
    const qint64 row = db.GetLastInsertId();
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE Rec SET W = 21 WHERE rowid = ?"), {row}));
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE Rec SET W = 22, K = 'b' WHERE rowid = ?"), {row}));
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM Rec WHERE rowid = ?"), {row}));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Rec (K, W) VALUES ('c', 5)")));
    ASSERT_EQ(db.GetLastInsertId(), row) << "the rowid is taken again";
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE Rec SET W = 2 WHERE K = 'z'")));
    ASSERT_TRUE(t.Commit()) << db.GetLastError().toStdString();
  }
  using Op = CADOChangedRows::Op;
  const QVariant none;
  const std::vector<Seen> expected{
      {Op::Insert, {}, {"z"}, {}, {"z", 1.0}, true, true, false},
      {Op::Insert, {}, {"a"}, {}, {"a", 20.0}, true, true, false},
      {Op::Update, {"a"}, {"a"}, {"a", 20.0}, {"a", 21.0}, true, false, false},
      {Op::Update, {"a"}, {"b"}, {"a", 21.0}, {"b", 22.0}, true, true, false},
      {Op::Delete, {"b"}, {}, {"b", 22.0}, {}, true, true, false},
      {Op::Insert, {}, {"c"}, {}, {"c", 5.0}, true, true, false},
      {Op::Update, {"z"}, {"z"}, {"z", 1.0}, {"z", 2.0}, true, false, false},
  };
  ASSERT_EQ(first.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(first[i].op, expected[i].op);
    EXPECT_EQ(first[i].keyBefore, expected[i].keyBefore);
    EXPECT_EQ(first[i].keyAfter, expected[i].keyAfter);
    EXPECT_EQ(first[i].before, expected[i].before);
    EXPECT_EQ(first[i].after, expected[i].after);
    EXPECT_EQ(first[i].weightMoved, expected[i].weightMoved);
    EXPECT_EQ(first[i].keyMoved, expected[i].keyMoved);
    EXPECT_EQ(first[i].versionMoved, expected[i].versionMoved);
  }
}
