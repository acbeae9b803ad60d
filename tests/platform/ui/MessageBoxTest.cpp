#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ado/ADODataBase.h"
#include "platform/ui/MessageBox.h"
#include "support/ScriptedBoxes.h"

namespace {
// A database file with one table, and a second connection standing for
// another program that tries to write while a box is up.
class BoxAndTransaction : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.filePath(QStringLiteral("t.db"));
    QFile(path).open(QIODevice::WriteOnly);
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE T (A INTEGER)")));
  }
  // Whether another program's write goes in at once.
  bool otherWrites() const {
    CADODataBase other;
    other.SetBusyTimeout(0);
    return other.Open(path) && other.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
  }
  QTemporaryDir dir;
  QString path;
  CADODataBase db;
};

// A box that only tells waits for the end of every way a write transaction
// is held, and the other program's write shown beside it goes in at once.
TEST_F(BoxAndTransaction, AToldBoxWaitsUntilNoWriteLockIsHeld) {
  struct Case {
    const char* name;
    std::function<bool()> begin;  // holds the write lock
    std::function<bool()> end;
  };
  CADOTransaction* guard = nullptr;
  std::unique_ptr<CADOTransaction> holder;
  const Case cases[] = {
      {"guard committed",
       [&] {
         holder = std::make_unique<CADOTransaction>(db);
         guard = holder.get();
         return guard->IsOpen() && db.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
       },
       [&] { return guard->Commit(); }},
      {"guard rolled back",
       [&] {
         holder = std::make_unique<CADOTransaction>(db);
         guard = holder.get();
         return guard->IsOpen();
       },
       [&] {
         holder.reset();
         return true;
       }},
      {"savepoint released, then the transaction committed",
       [&] {
         return db.BeginTransaction() && db.Execute(QStringLiteral("SAVEPOINT s")) &&
                db.Execute(QStringLiteral("INSERT INTO T VALUES (1)")) && db.Execute(QStringLiteral("RELEASE s")) &&
                CADODataBase::HoldingWriteLock() == &db;
       },
       [&] { return db.CommitTransaction(); }},
      {"committed by a command",
       [&] { return db.BeginTransaction() && db.Execute(QStringLiteral("INSERT INTO T VALUES (1)")); },
       [&] {
         CADOCommand commit(&db, QStringLiteral("COMMIT"));
         return commit.Execute();
       }},
      {"connection closed", [&] { return db.BeginTransaction(); }, [&] {
         db.Close();
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!db.IsOpen()) ASSERT_TRUE(db.Open(path));
    ScriptedBoxes boxes;
    bool otherWentIn = false;
    boxes.expect(QStringLiteral("没有写入"), IDOK, [&] { otherWentIn = otherWrites(); });
    ASSERT_TRUE(c.begin());
    ASSERT_EQ(CADODataBase::HoldingWriteLock(), &db);
    EXPECT_EQ(ui::messageBox(QStringLiteral("该行已被修改,没有写入"), MB_OK | MB_ICONWARNING), IDOK);
    EXPECT_TRUE(boxes.shown().isEmpty()) << "shown while the lock is held";
    ASSERT_TRUE(c.end());
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(otherWentIn);
    EXPECT_EQ(CADODataBase::HoldingWriteLock(), nullptr);
  }
}

// A read holds no lock another writer waits for, and a transaction begun
// behind the data layer's back (a bare BEGIN, as another program's
// connection in the same process) is not the program's: the box comes at once.
TEST_F(BoxAndTransaction, WithoutAWriteLockOfTheProgramsTheBoxComesAtOnce) {
  for (const char* begin : {"BEGIN DEFERRED", "BEGIN IMMEDIATE"}) {
    SCOPED_TRACE(begin);
    ASSERT_TRUE(db.Execute(QString::fromLatin1(begin)));
    ASSERT_TRUE(db.Execute(QStringLiteral("SELECT count(*) FROM T")));
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("提示"));
    ui::messageBox(QStringLiteral("提示"));
    EXPECT_EQ(boxes.shown().size(), 1);
    ASSERT_TRUE(db.Execute(QStringLiteral("COMMIT")));
  }
}

// Another program's transaction (here a connection standing for one, as
// tests run two programs in one process) holds no box of this program.
TEST_F(BoxAndTransaction, AnotherProgramsTransactionHoldsNoBox) {
  CADODataBase other;
  other.SetAnotherProgram(true);
  ASSERT_TRUE(other.Open(path));
  ASSERT_TRUE(other.BeginTransaction());
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("数据库被其它程序锁定"));
  ui::messageBox(QStringLiteral("数据库被其它程序锁定"));
  EXPECT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(other.RollbackTransaction());
}

// A question inside a write transaction cannot wait for its end: the fault
// is reported, and the box still asked so that the caller gets an answer.
TEST_F(BoxAndTransaction, AQuestionInsideAWriteTransactionIsReported) {
  QStringList reported;
  ui::setQuestionInTransactionHandler(
      [&](const QString& text, const QString& file) { reported << text + QLatin1Char('@') + file; });
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("是否提交"), IDYES);
    CADOTransaction t(db);
    ASSERT_TRUE(t.IsOpen());
    EXPECT_EQ(ui::messageBox(QStringLiteral("是否提交?"), MB_YESNO), IDYES);
    EXPECT_EQ(reported, QStringList{QStringLiteral("是否提交?@") + path});
  }
  // The test program's own report again.
  ui::setQuestionInTransactionHandler([](const QString& text, const QString&) {
    ADD_FAILURE() << "question asked inside a write transaction: " << text.toStdString();
  });
}
}  // namespace
