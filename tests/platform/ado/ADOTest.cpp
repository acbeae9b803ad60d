#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADOReadTransaction.h"
#include "platform/ado/ADORecordset.h"
#include "support/FullDiskVfs.h"
#include "support/WithoutFileRights.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <limits>

namespace {
// A small project-like database: text keys compare without case, as Jet did.
class AdoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.filePath(QStringLiteral("t.db"));
    QFile(path).open(QIODevice::WriteOnly);  // Open never creates a database; make an empty file
    ASSERT_TRUE(db.Open(CADODataBase::ConnectionString(path)));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "CREATE TABLE ShiYang (GCSY INTEGER, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, HSL REAL, SY_HSL INTEGER DEFAULT 0);"
        "CREATE TABLE GongCheng (GCSY INTEGER PRIMARY KEY, GCBH TEXT COLLATE NOCASE, GC_GCMC TEXT);")));
    const QVariantList rows[] = {{1, "zk1", "1", 12.5}, {1, "ZK1", "2", QVariant()}, {1, "O'Brien", "3-1", 20.0}, {2, "钻孔2", "样1", 31.25}};
    for (const QVariantList& r : rows)
      ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, HSL) VALUES (?, ?, ?, ?)"), r));
  }
  // fails_at_20(x): x, except that the value 20 fails the step that reads it
  // (the third row of ShiYang), as a damaged page would.
  void addFailsAt20() {
    sqlite3_create_function(
        db.handle(), "fails_at_20", 1, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** argv) {
          if (sqlite3_value_double(argv[0]) == 20.0) sqlite3_result_error(ctx, "bad value", -1);
          else sqlite3_result_value(ctx, argv[0]);
        },
        nullptr, nullptr);
  }
  QTemporaryDir dir;
  QString path;
  CADODataBase db;
};
}  // namespace

TEST_F(AdoFixture, QueriesBindOutsideValuesAndMatchKeysWithoutCase) {
  struct Case { const char* name; QString sql; QVariantList params; int count; };
  const Case cases[] = {
      {"apostrophe in key", QStringLiteral("select * from ShiYang where ZKBH = ?"), {QStringLiteral("O'Brien")}, 1},
      {"nocase", QStringLiteral("select * from ShiYang where ZKBH = ?"), {QStringLiteral("ZK1")}, 2},
      {"chinese", QStringLiteral("select * from ShiYang where ZKBH = ? and SYBH = ?"), {QStringLiteral("钻孔2"), QStringLiteral("样1")}, 1},
      {"injection stays a value", QStringLiteral("select * from ShiYang where ZKBH = ?"), {QStringLiteral("x' or '1'='1")}, 0},
      {"jet functions", QStringLiteral("select * from ShiYang where IIF(HSL > 15, 1, 0) = 1 and VAL(SYBH) >= 3"), {}, 1},
  };
  for (const Case& c : cases) {
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open(c.sql, c.params)) << c.name << ": " << rs.GetLastError().toStdString();
    EXPECT_EQ(rs.GetRecordCount(), c.count) << c.name;
  }
  CADORecordset bad(&db);
  EXPECT_FALSE(bad.Open(QStringLiteral("select * from NoSuchTable")));
  EXPECT_FALSE(bad.GetLastError().isEmpty());
  EXPECT_FALSE(bad.Open(QStringLiteral("select * from ShiYang where ZKBH = ?"), {}));  // missing parameter
}

TEST_F(AdoFixture, MovesAndReadsFieldsByNameAndIndex) {
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(QStringLiteral("select ZKBH, SYBH, HSL from ShiYang where GCSY = ? order by rowid"), {1}));
  EXPECT_FALSE(rs.IsBOF());
  EXPECT_EQ(rs.GetString(QStringLiteral("zkbh")), QStringLiteral("zk1"));
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("HSL")), 12.5);
  EXPECT_EQ(rs.GetFieldValue(1).toString(), QStringLiteral("1"));
  rs.MoveNext();
  EXPECT_TRUE(rs.IsFieldNull(QStringLiteral("HSL")));
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("HSL"), -7), -7);
  rs.MoveLast();
  EXPECT_EQ(rs.GetString(QStringLiteral("ZKBH")), QStringLiteral("O'Brien"));
  rs.MoveNext();
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_FALSE(rs.GetFieldValue(QStringLiteral("ZKBH")).isValid());
  rs.MoveFirst();
  rs.MovePrevious();
  EXPECT_TRUE(rs.IsBOF());

  CADORecordset empty(&db);
  ASSERT_TRUE(empty.Open(QStringLiteral("select * from ShiYang where GCSY = 99")));
  EXPECT_TRUE(empty.IsBOF());
  EXPECT_TRUE(empty.IsEOF());
  EXPECT_EQ(empty.GetRecordCount(), 0);
}

TEST_F(AdoFixture, AddsChangesAndDeletesRowsOfItsTable) {
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from ShiYang where GCSY = ?"), {1}));
  ASSERT_TRUE(rs.IsUpdatable());

  ASSERT_TRUE(rs.AddNew());
  rs.SetFieldValue(QStringLiteral("GCSY"), 1);
  rs.SetFieldValue(QStringLiteral("ZKBH"), QStringLiteral("新孔"));
  rs.SetFieldValue(QStringLiteral("HSL"), QString());  // empty text in a number column is stored as NULL
  ASSERT_TRUE(rs.Update()) << rs.GetLastError().toStdString();
  EXPECT_EQ(rs.GetRecordCount(), 4);
  EXPECT_EQ(rs.GetInt(QStringLiteral("SY_HSL"), 99), 0);  // column default read back

  rs.MoveFirst();
  const qint64 second = (rs.MoveNext(), rs.GetBookmark());
  rs.MoveFirst();
  rs.SetFieldValue(QStringLiteral("HSL"), 13.75);
  EXPECT_EQ(rs.GetEditMode(), CADORecordset::editInProgress);
  ASSERT_TRUE(rs.Update());
  ASSERT_TRUE(rs.Delete());  // deletes the first row; bookmarks of others stay valid
  ASSERT_TRUE(rs.SetBookmark(second));
  EXPECT_EQ(rs.GetString(QStringLiteral("SYBH")), QStringLiteral("2"));

  rs.SetFieldValue(QStringLiteral("SYBH"), QStringLiteral("changed"));
  rs.CancelUpdate();
  EXPECT_EQ(rs.GetString(QStringLiteral("SYBH")), QStringLiteral("2"));

  CADORecordset check(&db);
  ASSERT_TRUE(check.Open(QStringLiteral("select count(*) as n, sum(HSL) as s, sum(HSL is null) as nulls from ShiYang where GCSY = 1")));
  EXPECT_EQ(check.GetInt(QStringLiteral("n")), 3);
  EXPECT_DOUBLE_EQ(check.GetDouble(QStringLiteral("s")), 20.0);  // 13.75 row deleted; 20.0 stays
  EXPECT_EQ(check.GetInt(QStringLiteral("nulls")), 2);

  // An aggregate cannot be changed; a join can when the table to change is named.
  CADORecordset agg(&db);
  ASSERT_TRUE(agg.Open(QStringLiteral("select count(*) as n from ShiYang")));
  EXPECT_FALSE(agg.IsUpdatable());
  EXPECT_FALSE(agg.AddNew());
  db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')"));
  CADORecordset join(&db);
  ASSERT_TRUE(join.Open(QStringLiteral("select a.*, g.GCBH from ShiYang a join GongCheng g on a.GCSY = g.GCSY order by a.SYBH"), {},
                        QStringLiteral("shiyang")));
  ASSERT_TRUE(join.IsUpdatable());
  EXPECT_FALSE(join.SetFieldValue(QStringLiteral("GCBH"), QStringLiteral("x")));  // other table's column
  ASSERT_TRUE(join.SetFieldValue(QStringLiteral("HSL"), 1.5));
  ASSERT_TRUE(join.Update());
  EXPECT_EQ(join.GetString(QStringLiteral("GCBH")), QStringLiteral("P-1"));
}

TEST_F(AdoFixture, TransactionsAndSchemaQuestions) {
  ASSERT_TRUE(db.BeginTransaction());
  EXPECT_TRUE(db.InTransaction());
  db.Execute(QStringLiteral("DELETE FROM ShiYang"));
  ASSERT_TRUE(db.RollbackTransaction());
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from ShiYang")));
  EXPECT_EQ(rs.GetRecordCount(), 4);
  EXPECT_FALSE(db.CommitTransaction());  // no transaction open

  EXPECT_EQ(db.CanonicalTableName(QStringLiteral("shiyang")), QStringLiteral("ShiYang"));
  EXPECT_TRUE(db.FieldExists(QStringLiteral("SHIYANG"), QStringLiteral("sy_hsl")));
  EXPECT_FALSE(db.TableExists(QStringLiteral("ShiYang; drop table ShiYang")));
  EXPECT_EQ(db.GetTableNames(), (QStringList{"GongCheng", "ShiYang"}));
  EXPECT_TRUE(isPlainIdentifier(QStringLiteral("含水率_1")));
  EXPECT_FALSE(isPlainIdentifier(QStringLiteral("a b")));
  EXPECT_FALSE(isPlainIdentifier(QStringLiteral("1a")));

  CADOCommand cmd(&db, QStringLiteral("UPDATE ShiYang SET SY_HSL = ? WHERE ZKBH = ?"));
  ASSERT_TRUE(cmd.IsValid());
  cmd.SetParameters({-1, QStringLiteral("zk1")});
  ASSERT_TRUE(cmd.Execute());
  EXPECT_EQ(cmd.GetRecordsAffected(), 2);
}

// The guard of a writing transaction: rolled back unless committed, joined
// when one is open, and a COMMIT that fails (a reader's lock past the busy
// timeout) rolled back at once, keeping the error, so the next one begins.
TEST_F(AdoFixture, ATransactionGuardNeverLeavesATransactionOpen) {
  auto count = [&] {
    CADORecordset rs(&db);
    return rs.Open(QStringLiteral("select count(*) as n from ShiYang")) ? rs.GetFieldValue(0).toInt() : -1;
  };
  {
    CADOTransaction t(db);
    ASSERT_TRUE(t.IsOpen());
    EXPECT_FALSE(t.IsJoined());
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ShiYang")));
  }
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(count(), 4);
  {
    CADOTransaction outer(db);
    {
      CADOTransaction inner(db);
      EXPECT_TRUE(inner.IsJoined());
      ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ShiYang WHERE GCSY = 2")));
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(db.InTransaction());  // the inner guard left it to the outer one
    EXPECT_TRUE(outer.Commit());
  }
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(count(), 3);

  CADODataBase reader;
  ASSERT_TRUE(reader.Open(CADODataBase::ConnectionString(path)));
  ASSERT_TRUE(reader.Execute(QStringLiteral("BEGIN; SELECT count(*) FROM ShiYang;")));  // holds its read lock
  db.SetBusyTimeout(50);
  {
    CADOTransaction t(db);
    ASSERT_TRUE(t.IsOpen());
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ShiYang")));
    EXPECT_FALSE(t.Commit());
    EXPECT_TRUE(db.LastErrorIsLock()) << db.GetLastError().toStdString();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_FALSE(t.Commit());
  }
  EXPECT_TRUE(db.GetLastError().startsWith(QStringLiteral("数据库被其它程序锁定"))) << db.GetLastError().toStdString();
  ASSERT_TRUE(reader.Execute(QStringLiteral("ROLLBACK")));
  EXPECT_EQ(count(), 3);
  {
    CADOTransaction again(db);
    ASSERT_TRUE(again.IsOpen()) << db.GetLastError().toStdString();
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ShiYang WHERE GCSY = 1")));
    EXPECT_TRUE(again.Commit());
  }
  EXPECT_EQ(count(), 0);

  // A transaction begun behind the connection's back has no owner a guard
  // can see: the guard neither joins it nor reports stored what nobody
  // commits, and says so; the transaction stays its beginner's.
  ASSERT_TRUE(db.Execute(QStringLiteral("SAVEPOINT someone")));
  {
    CADOTransaction t(db);
    EXPECT_FALSE(t.IsOpen());
    EXPECT_FALSE(t.Commit());
    EXPECT_TRUE(db.GetLastError().startsWith(QStringLiteral("数据库连接上有一个不是由本程序的保存开始的事务")))
        << db.GetLastError().toStdString();
  }
  EXPECT_TRUE(db.InTransaction());
  ASSERT_TRUE(db.Execute(QStringLiteral("RELEASE someone")));
  EXPECT_FALSE(db.InTransaction());
}

// A read transaction shows one moment of the database: another
// connection's commit waits for it (and fails once its own wait is over),
// and goes through once the scope has ended. A guard inside an open
// transaction joins it and ends nothing. Another program's write lock held
// past the wait keeps it from beginning: it says so, naming the file, and
// leaves no transaction open.
// Work that waits for the transaction's end runs once the connection holds
// no lock, however the transaction ends (a joined guard's end is not it),
// and at once without one; each piece once.
TEST_F(AdoFixture, WorkAfterTheTransactionRunsWhenNoLockIsHeld) {
  QStringList ran;
  // Whether another connection could write at that moment.
  const auto othersMayWrite = [&] {
    CADODataBase other;
    other.SetBusyTimeout(0);
    return other.Open(path) && other.Execute(QStringLiteral("BEGIN IMMEDIATE")) &&
           other.Execute(QStringLiteral("ROLLBACK"));
  };
  const auto note = [&](const char* what) {
    return [&ran, &othersMayWrite, what] {
      ran << QString::fromLatin1(what) + (othersMayWrite() ? QString() : QStringLiteral(" (locked)"));
    };
  };
  db.AfterTransaction(note("none open"));
  EXPECT_EQ(ran, QStringList{QStringLiteral("none open")});
  ran.clear();
  {
    CADOTransaction outer(db);
    ASSERT_TRUE(outer.IsOpen());
    {
      CADOTransaction inner(db);
      db.AfterTransaction(note("committed"));
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(ran.isEmpty()) << "the joined guard's end is not the transaction's";
    EXPECT_TRUE(outer.Commit());
  }
  {
    CADOTransaction t(db);
    db.AfterTransaction(note("rolled back"));
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ShiYang")));
    EXPECT_EQ(ran, QStringList{QStringLiteral("committed")});
  }
  ASSERT_TRUE(db.BeginTransaction());
  db.AfterTransaction(note("ended by its caller"));
  EXPECT_TRUE(db.CommitTransaction());
  ASSERT_TRUE(db.BeginTransaction());
  db.AfterTransaction(note("closed"));
  db.Close();
  EXPECT_EQ(ran, (QStringList{QStringLiteral("committed"), QStringLiteral("rolled back"),
                              QStringLiteral("ended by its caller"), QStringLiteral("closed")}));
}

TEST_F(AdoFixture, AReadTransactionShowsOneMomentUntilItsScopeEnds) {
  const auto count = [&] {
    CADORecordset rs(&db);
    return rs.Open(QStringLiteral("select count(*) as n from ShiYang")) ? rs.GetFieldValue(0).toInt() : -1;
  };
  CADODataBase other;
  other.SetBusyTimeout(0);
  ASSERT_TRUE(other.Open(path));
  {
    CADOReadTransaction snapshot(db);
    ASSERT_TRUE(snapshot.IsOpen()) << db.GetLastError().toStdString();
    EXPECT_FALSE(other.Execute(QStringLiteral("DELETE FROM ShiYang WHERE GCSY = 2")));
    EXPECT_TRUE(other.LastErrorIsLock()) << other.GetLastError().toStdString();
    EXPECT_EQ(count(), 4);
    {
      CADOReadTransaction inner(db);
      EXPECT_TRUE(inner.IsOpen());
    }
    EXPECT_TRUE(db.InTransaction()) << "the inner guard left it to the outer one";
  }
  EXPECT_FALSE(db.InTransaction());
  ASSERT_TRUE(other.Execute(QStringLiteral("DELETE FROM ShiYang WHERE GCSY = 2")))
      << other.GetLastError().toStdString();
  EXPECT_EQ(count(), 3);

  ASSERT_TRUE(other.Execute(QStringLiteral("BEGIN EXCLUSIVE")));
  db.SetBusyTimeout(0);
  {
    CADOReadTransaction snapshot(db);
    EXPECT_FALSE(snapshot.IsOpen());
    EXPECT_TRUE(db.LastErrorIsLock()) << db.GetLastError().toStdString();
    EXPECT_EQ(db.GetLastError(), QStringLiteral("数据库被其它程序锁定,等待后仍未解锁,请等其它程序写完后再试: ") +
                                     QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    EXPECT_FALSE(db.InTransaction());
  }
  ASSERT_TRUE(other.RollbackTransaction());
  CADODataBase closed;
  EXPECT_FALSE(CADOReadTransaction(closed).IsOpen());
}

// The first read of a connection already waits for another program's write
// lock: the lock is let go when the connection meets it, and the connection
// is made. A lock that outlasts the wait fails the connection as a lock,
// naming the file.
TEST(AdoConnection, AConnectionWaitsForAnotherProgramsWriteLock) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("PEDA.db"));
  {
    QFile(path).open(QIODevice::WriteOnly);
    CADODataBase maker;
    ASSERT_TRUE(maker.Open(path));
    ASSERT_TRUE(maker.Execute(QStringLiteral("CREATE TABLE GongCheng (GCSY INTEGER PRIMARY KEY, GCBH TEXT)")));
  }
  CADODataBase writer;
  ASSERT_TRUE(writer.Open(path));
  ASSERT_TRUE(writer.Execute(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO GongCheng (GCBH) VALUES ('P-1');")));

  CADODataBase db;
  int waits = 0;
  db.SetBusyTimeout(std::numeric_limits<int>::max());
  db.SetBusyListener([&] {
    if (++waits == 1) ASSERT_TRUE(writer.CommitTransaction());
  });
  ASSERT_TRUE(db.Open(path)) << db.GetLastError().toStdString();
  EXPECT_EQ(waits, 1);
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT GCBH FROM GongCheng")));
  EXPECT_EQ(rs.GetString(QStringLiteral("GCBH")), QStringLiteral("P-1"));
  db.Close();

  ASSERT_TRUE(writer.Execute(QStringLiteral("BEGIN EXCLUSIVE")));
  db.SetBusyListener(nullptr);
  db.SetBusyTimeout(0);
  EXPECT_FALSE(db.Open(path));
  EXPECT_TRUE(db.LastErrorIsLock()) << db.GetLastErrorCode();
  EXPECT_EQ(db.GetLastError(), QStringLiteral("数据库被其它程序锁定,等待后仍未解锁,请等其它程序写完后再试: ") +
                                   QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
  writer.RollbackTransaction();
}

// What the technician reads about a failure names its cause and the file:
// a full disk, an I/O error, a lock, a read-only file; anything else keeps
// SQLite's own text. A write on a full disk is kept in those words.
TEST_F(AdoFixture, ADiskFailureIsNamedWithTheDatabaseFile) {
  const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  struct Case {
    int code;
    const char* starts;
  } cases[] = {{SQLITE_FULL, "磁盘已满"},
               {SQLITE_IOERR_WRITE, "读写数据库文件时磁盘出错"},
               {SQLITE_IOERR, "读写数据库文件时磁盘出错"},
               {SQLITE_BUSY, "数据库被其它程序锁定,等待后仍未解锁,请等其它程序写完后再试"},
               {SQLITE_LOCKED, "数据库被其它程序锁定"},
               {SQLITE_READONLY, "数据库文件只读,无法写入"},
               {SQLITE_READONLY_DIRECTORY, "数据库文件只读"},
               {SQLITE_CORRUPT, "数据库文件已损坏,请用备份恢复"},
               {SQLITE_NOTADB, "文件不是数据库文件"},
               {SQLITE_CANTOPEN, "无法打开数据库文件"},
               {SQLITE_PERM, "没有访问数据库文件的权限"},
               {SQLITE_CONSTRAINT, "UNIQUE failed"}};
  for (const Case& c : cases) {
    const QString text = CADODataBase::DescribeError(c.code, QStringLiteral("UNIQUE failed"), path);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.starts))) << c.code << ": " << text.toStdString();
    EXPECT_EQ(text.contains(file), c.code != SQLITE_CONSTRAINT) << c.code;
    EXPECT_EQ(CADODataBase::IsRefusalCode(c.code), c.code != SQLITE_CONSTRAINT) << c.code;
  }

  FullDisk disk;
  CADODataBase onDisk;
  ASSERT_TRUE(onDisk.Open(CADODataBase::ConnectionString(path)));
  disk.Fill(QFileInfo(path).fileName());
  EXPECT_FALSE(onDisk.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (9, 'a', 'b')")));
  EXPECT_EQ(onDisk.GetLastErrorCode() & 0xFF, SQLITE_FULL);
  EXPECT_EQ(onDisk.GetLastError(), QStringLiteral("磁盘已满,数据库文件无法写入: ") + file);
  CADORecordset rs(&onDisk);
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from ShiYang where GCSY = 2")));
  rs.SetFieldValue(QStringLiteral("HSL"), 1.5);
  EXPECT_FALSE(rs.Update());
  EXPECT_TRUE(rs.GetLastError().startsWith(QStringLiteral("磁盘已满"))) << rs.GetLastError().toStdString();
  disk.Free();
  EXPECT_TRUE(onDisk.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (9, 'a', 'b')")));
}

// A database file the account may only read: the connection says so before
// anything is written, and every refused write (a statement, a recordset's
// row, a transaction) is named as read-only with the file, never in
// SQLite's words. A folder where no journal can be made is named too.
TEST_F(AdoFixture, AReadOnlyDatabaseIsNamedWithItsFile) {
  const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  const QString readOnly = QStringLiteral("数据库文件只读,无法写入: ") + file;
  EXPECT_EQ(db.WriteRefusal(), QString());
  WithoutFileRights rights(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  if (!rights.inEffect()) GTEST_SKIP() << "the file's rights cannot be taken away here";
  CADODataBase reader;
  ASSERT_TRUE(reader.Open(path)) << reader.GetLastError().toStdString();
  EXPECT_EQ(reader.WriteRefusal(), readOnly);
  EXPECT_FALSE(reader.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (9, 'a', 'b')")));
  EXPECT_EQ(reader.GetLastError(), readOnly);
  CADORecordset rs(&reader);
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from ShiYang where GCSY = 2")));
  rs.SetFieldValue(QStringLiteral("HSL"), 1.5);
  EXPECT_FALSE(rs.Update());
  EXPECT_EQ(rs.GetLastError(), readOnly);
  {
    CADOTransaction t(reader);
    ASSERT_TRUE(t.IsOpen()) << reader.GetLastError().toStdString();
    EXPECT_FALSE(reader.Execute(QStringLiteral("DELETE FROM ShiYang")));
    t.Rollback();
    EXPECT_EQ(reader.GetLastError(), readOnly);
  }
  EXPECT_FALSE(reader.InTransaction());
}

// A lock on one file of a connection with another attached is named by that
// file alone once the transaction is rolled back.
TEST_F(AdoFixture, ALockNamesTheFileAnotherProgramHolds) {
  const QString other = dir.filePath(QStringLiteral("PEDC.db"));
  QFile(other).open(QIODevice::WriteOnly);
  {
    CADODataBase maker;
    ASSERT_TRUE(maker.Open(other));
    ASSERT_TRUE(maker.Execute(QStringLiteral(
        "CREATE TABLE DATATABLE (NAME TEXT, FIELDS_BCF TEXT); INSERT INTO DATATABLE VALUES ('ShiYang', 'ZKBH');")));
  }
  CADODataBase reader;
  ASSERT_TRUE(reader.Open(other));
  ASSERT_TRUE(reader.Execute(QStringLiteral("BEGIN; SELECT count(*) FROM DATATABLE;")));  // holds its read lock
  ASSERT_TRUE(db.Attach(other, QStringLiteral("pz")));
  db.SetBusyTimeout(0);
  {
    CADOTransaction t(db);
    ASSERT_TRUE(t.IsOpen()) << db.GetLastError().toStdString();
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE pz.DATATABLE SET FIELDS_BCF = 'SNBH'; DELETE FROM main.ShiYang;")));
    EXPECT_FALSE(t.Commit());
  }
  EXPECT_EQ(db.GetLastError(), QStringLiteral("数据库被其它程序锁定,等待后仍未解锁,请等其它程序写完后再试: ") +
                                   QDir::toNativeSeparators(QFileInfo(other).absoluteFilePath()));
  reader.RollbackTransaction();
  ASSERT_TRUE(db.Detach(QStringLiteral("pz")));
}

// A statement that fails after some rows fails the open: no recordset
// holds part of a result as if it were all of it.
TEST_F(AdoFixture, AStepThatFailsFailsTheOpen) {
  addFailsAt20();
  CADORecordset rs(&db);
  EXPECT_FALSE(rs.Open(QStringLiteral("SELECT ZKBH, fails_at_20(HSL) FROM ShiYang ORDER BY rowid")));
  EXPECT_FALSE(rs.IsOpen());
  EXPECT_EQ(rs.GetRecordCount(), 0);
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_EQ(rs.GetLastError(), QStringLiteral("bad value"));
}

// The forward reader gives every value as the recordset gives it, row by
// row, without copying the rows first.
TEST_F(AdoFixture, AReaderWalksTheRowsWithTheRecordsetsValues) {
  ASSERT_TRUE(db.Execute(
      QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, HSL, SY_HSL) VALUES (3, X'00FF41', '', -0.5, -1)")));
  const QString sql =
      QStringLiteral("SELECT ZKBH, SYBH AS zkbh, HSL, SY_HSL, GCSY * 1.5 FROM ShiYang WHERE GCSY >= ? ORDER BY rowid");
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(sql, {1}));
  CADOReader reader;
  ASSERT_TRUE(reader.Open(&db, sql, {1})) << reader.GetLastError().toStdString();
  ASSERT_EQ(reader.GetFieldCount(), rs.GetFieldCount());
  EXPECT_EQ(reader.GetFieldIndex(QStringLiteral("Zkbh")), 0);  // the first of equal names, as the recordset
  EXPECT_EQ(reader.GetFieldIndex(QStringLiteral("zkbh")), rs.GetFieldIndex(QStringLiteral("ZKBH")));
  EXPECT_EQ(reader.GetFieldIndex(QStringLiteral("hsl")), 2);
  EXPECT_EQ(reader.GetFieldIndex(QStringLiteral("NoSuchField")), -1);
  int rows = 0;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext(), reader.MoveNext(), ++rows) {
    ASSERT_FALSE(reader.IsEOF()) << "row " << rows;
    for (int c = 0; c < rs.GetFieldCount(); ++c) {
      const QVariant expected = rs.GetFieldValue(c), got = reader.GetFieldValue(c);
      EXPECT_EQ(got.typeId(), expected.typeId()) << "row " << rows << " column " << c;
      EXPECT_EQ(got, expected) << "row " << rows << " column " << c;
      const CADOReader::Kind kind = reader.GetFieldKind(c);
      switch (kind) {
        case CADOReader::kindNull: EXPECT_FALSE(expected.isValid()); break;
        case CADOReader::kindInteger:
        case CADOReader::kindReal:
          EXPECT_EQ(reader.GetNumber(c), expected.toDouble()) << "row " << rows << " column " << c;
          break;
        case CADOReader::kindText: EXPECT_EQ(QString::fromUtf8(reader.GetUtf8(c)), expected.toString()); break;
        case CADOReader::kindBlob: EXPECT_EQ(expected.toByteArray(), QByteArray("\x00\xff" "A", 3)); break;
      }
      if (kind != CADOReader::kindText) {
        EXPECT_TRUE(reader.GetUtf8(c).isEmpty());
      }
      if (kind != CADOReader::kindInteger && kind != CADOReader::kindReal) {
        EXPECT_EQ(reader.GetNumber(c), 0.0);
      }
    }
  }
  EXPECT_EQ(rows, 5);
  EXPECT_TRUE(reader.IsEOF());
  EXPECT_FALSE(reader.Failed());
  EXPECT_FALSE(reader.MoveNext());
  EXPECT_FALSE(reader.GetFieldValue(0).isValid());  // no current row
  EXPECT_EQ(reader.GetFieldKind(0), CADOReader::kindNull);

  CADOReader none;
  ASSERT_TRUE(none.Open(&db, sql, {99}));
  EXPECT_TRUE(none.IsEOF());
  EXPECT_FALSE(none.Failed());
}

// A reader that cannot run, or whose walk fails half-way, says so: the rows
// before the failure are not taken for the whole result.
TEST_F(AdoFixture, AReaderTellsWhyItCannotReadOrStoppedReading) {
  struct Case { const char* name; QString sql; QVariantList params; };
  const Case cases[] = {
      {"unknown table", QStringLiteral("SELECT * FROM NoSuchTable"), {}},
      {"missing parameter", QStringLiteral("SELECT * FROM ShiYang WHERE ZKBH = ?"), {}},
      {"parameter too many", QStringLiteral("SELECT * FROM ShiYang"), {1}},
  };
  for (const Case& c : cases) {
    CADOReader reader;
    EXPECT_FALSE(reader.Open(&db, c.sql, c.params)) << c.name;
    EXPECT_TRUE(reader.Failed()) << c.name;
    EXPECT_FALSE(reader.ReadFailed()) << c.name << ": a statement that cannot run reads nothing";
    EXPECT_TRUE(reader.IsEOF()) << c.name;
    EXPECT_FALSE(reader.GetLastError().isEmpty()) << c.name;
    EXPECT_EQ(reader.GetLastError(), db.GetLastError()) << c.name;
  }
  CADOReader unconnected;
  EXPECT_FALSE(unconnected.Open(nullptr, QStringLiteral("SELECT 1")));
  EXPECT_FALSE(unconnected.GetLastError().isEmpty());

  addFailsAt20();
  CADOReader reader;
  ASSERT_TRUE(reader.Open(&db, QStringLiteral("SELECT ZKBH, fails_at_20(HSL) FROM ShiYang ORDER BY rowid")));
  QStringList seen;
  for (; !reader.IsEOF(); reader.MoveNext()) seen << reader.GetFieldValue(0).toString();
  EXPECT_EQ(seen, QStringList({QStringLiteral("zk1"), QStringLiteral("ZK1")}));
  EXPECT_TRUE(reader.Failed());
  EXPECT_TRUE(reader.ReadFailed()) << "the rows walked are a part of the result";
  EXPECT_EQ(reader.GetLastError(), QStringLiteral("bad value"));
  // Its statement is gone: it holds no lock another program would wait for.
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_FALSE(CADODataBase::IsLockedByOthers(path));
}

TEST(AdoConnection, OpenRefusesWhatIsNotADatabase) {
  QTemporaryDir dir;
  CADODataBase db;
  EXPECT_FALSE(db.Open(CADODataBase::ConnectionString(dir.filePath(QStringLiteral("missing.db")))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.db"))));  // not created by opening
  QFile junk(dir.filePath(QStringLiteral("junk.db")));
  junk.open(QIODevice::WriteOnly);
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  EXPECT_FALSE(db.Open(junk.fileName()));
  EXPECT_FALSE(db.IsOpen());
  EXPECT_EQ(CADODataBase::PathFromConnectionString(QStringLiteral("Provider=x;Data Source=/a/b c.db;")), QStringLiteral("/a/b c.db"));
}

// File names from data keep every character: a ';' or a quote in a folder
// or file name must not end the path inside the connection string.
TEST(AdoConnection, PathsWithSemicolonsAndQuotesSurviveTheConnectionString) {
  QTemporaryDir dir;
  const QString paths[] = {
      dir.filePath(QStringLiteral("PEDA.db")),
      dir.filePath(QStringLiteral("西安地铁;二期.db")),
      dir.filePath(QStringLiteral("a;b\"c'd.db")),
      dir.filePath(QStringLiteral(" lead and trail .db ")),
  };
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    QFile(path).open(QIODevice::WriteOnly);
    const QString connection = CADODataBase::ConnectionString(path);
    EXPECT_EQ(CADODataBase::PathFromConnectionString(connection), path);
    CADODataBase db;
    ASSERT_TRUE(db.Open(connection)) << db.GetLastError().toStdString();
    EXPECT_EQ(db.GetPath(), path);
  }
  // A plain path stays unquoted; strings written by hand read as before.
  EXPECT_EQ(CADODataBase::ConnectionString(QStringLiteral("/a/b.db")), QStringLiteral("Provider=SQLite;Data Source=/a/b.db;"));
  struct Case {
    const char* connection;
    const char* path;
  };
  const Case cases[] = {
      {"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Jet OLEDB:Database Password=;Data Source=C:\\p\\a.mdb;",
       "C:\\p\\a.mdb"},
      {"data source = '/x;y/it''s.db' ;Mode=1", "/x;y/it's.db"},
      {"Provider=x;Data Source=\"/q\"\"q.db\"", "/q\"q.db"},
      {"Provider=x;Password=a;b", ""},
      {"/plain;path.db", "/plain;path.db"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CADODataBase::PathFromConnectionString(QString::fromUtf8(c.connection)), QString::fromUtf8(c.path)) << c.connection;
}

// SQLite gives a deleted last row's rowid to the next row inserted: an edit
// or delete of a row that another program deleted (and another specimen
// took its rowid) must reach nothing, and say so apart from other failures.
TEST(AdoRowIdentity, AnEditOrDeleteReachesOnlyTheRowThatWasRead) {
  enum Change { Untouched, Deleted, Replaced, Refused };
  struct Case {
    const char* name;
    const char* table;  // ShiYang has an index on its key; Notes has none
    Change change;
    bool remove;  // delete the row, else change its lab number
  };
  const Case cases[] = {
      {"untouched row: edit stored", "ShiYang", Untouched, false},
      {"untouched row: delete done", "ShiYang", Untouched, true},
      {"row deleted: edit refused", "ShiYang", Deleted, false},
      {"row deleted: delete refused", "ShiYang", Deleted, true},
      {"another specimen under its rowid: edit refused", "ShiYang", Replaced, false},
      {"another specimen under its rowid: delete refused", "ShiYang", Replaced, true},
      {"table without a key: another row under its rowid, edit refused", "Notes", Replaced, false},
      {"table without a key: another row under its rowid, delete refused", "Notes", Replaced, true},
      {"a value the database refuses is no changed row", "ShiYang", Refused, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.db"));
    QFile(path).open(QIODevice::WriteOnly);
    CADODataBase mine, other;
    ASSERT_TRUE(mine.Open(path));
    ASSERT_TRUE(other.Open(path));
    ASSERT_TRUE(other.Execute(QStringLiteral(
        "CREATE TABLE ShiYang (GCSY INTEGER NOT NULL, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, "
        "SNBH TEXT CHECK (SNBH IS NULL OR length(SNBH) <= 4), SYSD REAL);"
        "CREATE INDEX ShiYang_key ON ShiYang (GCSY, ZKBH, SYBH);"
        "CREATE TABLE Notes (GCSY INTEGER, ZKBH TEXT, SYBH TEXT, SNBH TEXT, SYSD REAL);")));
    const QString table = QString::fromLatin1(c.table);
    for (const char* sql :
         {"INSERT INTO %1 VALUES (1, 'ZK3', '1', NULL, 1.0)", "INSERT INTO %1 VALUES (1, 'ZK4', '1', NULL, 1.2)"})
      ASSERT_TRUE(other.Execute(QString::fromLatin1(sql).arg(table)));

    CADORecordset rs(&mine);
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)));
    rs.MoveLast();
    ASSERT_EQ(rs.GetString(QStringLiteral("ZKBH")), QStringLiteral("ZK4"));
    const qint64 rowid = rs.GetRowIdAt(rs.GetAbsolutePosition());

    if (c.change == Deleted || c.change == Replaced)
      ASSERT_TRUE(other.Execute(QStringLiteral("DELETE FROM %1 WHERE ZKBH = 'ZK4'").arg(table)));
    if (c.change == Replaced) {
      ASSERT_TRUE(other.Execute(QStringLiteral("INSERT INTO %1 VALUES (1, 'ZK5', '1', NULL, 2.0)").arg(table)));
      ASSERT_EQ(other.GetLastInsertId(), rowid) << "the new specimen took the rowid read";
    }

    bool done;
    if (c.remove) {
      done = rs.Delete();
    } else {
      ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("SNBH"),
                                   c.change == Refused ? QStringLiteral("far too long") : QStringLiteral("S1b")));
      done = rs.Update();
    }
    EXPECT_EQ(done, c.change == Untouched);
    EXPECT_EQ(rs.LastFailureIsRowChanged(), c.change == Deleted || c.change == Replaced);

    // What a fresh look at the table finds.
    CADORecordset now(&other);
    ASSERT_TRUE(now.Open(
        QStringLiteral("SELECT ZKBH || '-' || SYBH || ':' || ifnull(SNBH, '') FROM %1 ORDER BY rowid").arg(table)));
    QStringList rows;
    for (; !now.IsEOF(); now.MoveNext()) rows << now.GetFieldValue(0).toString();
    QStringList expected{QStringLiteral("ZK3-1:")};
    if (c.change == Untouched && !c.remove) expected << QStringLiteral("ZK4-1:S1b");
    if (c.change == Refused) expected << QStringLiteral("ZK4-1:");
    if (c.change == Replaced) expected << QStringLiteral("ZK5-1:");  // untouched
    EXPECT_EQ(rows.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
  }
}

namespace {
// Two connections on one file, as two programs on one installation: a
// moisture-like table with readings of every storage class.
// With `versions`, the table keeps a row version as the project database's
// tables do (the column and the trigger that raises it on any change).
struct TwoPrograms {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("p.db"));
  CADODataBase mine, other;
  bool open(bool versions = false) {
    QFile(path).open(QIODevice::WriteOnly);
    return mine.Open(path) && other.Open(path) &&
           other.Execute(QStringLiteral(
               "CREATE TABLE HanShuiLvRec (GCSY INTEGER NOT NULL, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, "
               "HH INTEGER, SZL REAL, GZL REAL, W REAL, NOTE TEXT COLLATE NOCASE, PIC BLOB);"
               "CREATE INDEX HanShuiLvRec_key ON HanShuiLvRec (GCSY, ZKBH, SYBH);"
               "INSERT INTO HanShuiLvRec VALUES (1, 'ZK1', '1', 1, 60.0, NULL, NULL, 'abc', x'00');"
               "INSERT INTO HanShuiLvRec VALUES (1, 'ZK1', '1', 2, 55.0, 45.0, 22.22, NULL, NULL);")) &&
           (!versions ||
            other.Execute(QStringLiteral(
                "ALTER TABLE HanShuiLvRec ADD COLUMN ROWVER INTEGER NOT NULL DEFAULT 0;"
                "CREATE TRIGGER HanShuiLvRec_rowver AFTER UPDATE ON HanShuiLvRec WHEN NEW.ROWVER IS OLD.ROWVER "
                "BEGIN UPDATE HanShuiLvRec SET ROWVER = ((OLD.ROWVER >> 20) + 1) << 20 WHERE rowid = NEW.rowid; END;")));
  }
  QString stored(int tin) {
    CADORecordset rs(&other);
    if (!rs.Open(
            QStringLiteral("SELECT SYBH || ':' || HH || ':' || ifnull(SZL, '') || '/' || ifnull(GZL, '') || ':' || "
                           "ifnull(NOTE, '') FROM HanShuiLvRec WHERE HH = ?"),
            {tin}) ||
        rs.IsEOF())
      return QStringLiteral("(none)");
    return rs.GetFieldValue(0).toString();
  }
};
}  // namespace

// A write rests on every value read of its row, not only on the key: a
// reading another program changed (whatever its storage class, a change of
// case in a text key included) refuses the edit and the delete, naming the
// column and the other program; the row keeps what the other program stored.
TEST(AdoRowIdentity, AWriteRestsOnEveryValueReadOfTheRow) {
  struct Case {
    const char* name;
    const char* change;   // what the other program runs on tin 1 (empty: nothing)
    const char* changed;  // the column then named
  };
  const Case cases[] = {
      {"untouched", "", ""},
      {"REAL reading", "UPDATE HanShuiLvRec SET SZL = 70 WHERE HH = 1", "SZL"},
      {"REAL reading in its last digit", "UPDATE HanShuiLvRec SET SZL = 60.000000000001 WHERE HH = 1", "SZL"},
      {"INTEGER", "UPDATE HanShuiLvRec SET HH = 3 WHERE HH = 1", "HH"},
      {"TEXT case only", "UPDATE HanShuiLvRec SET NOTE = 'ABC' WHERE HH = 1", "NOTE"},
      {"TEXT to the same bytes as BLOB", "UPDATE HanShuiLvRec SET NOTE = CAST('abc' AS BLOB) WHERE HH = 1", "NOTE"},
      {"BLOB", "UPDATE HanShuiLvRec SET PIC = x'0001' WHERE HH = 1", "PIC"},
      {"NULL to a value", "UPDATE HanShuiLvRec SET W = 0 WHERE HH = 1", "W"},
      {"a value to NULL", "UPDATE HanShuiLvRec SET SZL = NULL WHERE HH = 1", "SZL"},
      {"the key, without case: another row now", "UPDATE HanShuiLvRec SET ZKBH = 'zk1' WHERE HH = 1", "ZKBH"},
  };
  for (const bool remove : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (remove ? ", delete" : ", edit"));
      TwoPrograms t;
      ASSERT_TRUE(t.open());
      CADORecordset rs(&t.mine);
      ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM HanShuiLvRec WHERE GCSY = ? ORDER BY rowid"), {1}));
      const bool untouched = !*c.change;
      if (!untouched)
        ASSERT_TRUE(t.other.Execute(QString::fromLatin1(c.change))) << t.other.GetLastError().toStdString();
      const QString before = t.stored(untouched ? 1 : (QByteArray(c.changed) == "HH" ? 3 : 1));
      bool done;
      if (remove) {
        done = rs.Delete();
      } else {
        ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("GZL"), 50.0));
        ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("W"), 20.0));
        done = rs.Update();
      }
      EXPECT_EQ(done, untouched);
      EXPECT_EQ(rs.LastFailureIsRowChanged(), !untouched);
      if (untouched) {
        EXPECT_EQ(t.stored(1), remove ? QStringLiteral("(none)") : QStringLiteral("1:1:60.0/50.0:abc"));
        continue;
      }
      EXPECT_EQ(rs.LastRowChangeSource(), CADORecordset::changedByOtherProgram);
      if (QByteArray(c.changed) == "ZKBH") {
        EXPECT_EQ(rs.LastChangedColumns(), QStringList());
        EXPECT_EQ(rs.GetLastError(), QStringLiteral("该行已被其它程序修改或删除,没有写入"));
      } else {
        EXPECT_EQ(rs.LastChangedColumns(), QStringList{QString::fromLatin1(c.changed)});
        EXPECT_EQ(rs.GetLastError(), QStringLiteral("该行的%1已被其它程序修改,没有写入").arg(QLatin1String(c.changed)));
      }
      // Nothing of the refused write reached the file.
      EXPECT_EQ(t.stored(QByteArray(c.changed) == "HH" ? 3 : 1), before);
      EXPECT_EQ(t.stored(2), QStringLiteral("1:2:55.0/45.0:"));
    }
}

// The recordset holds its row as stored after its own writes, so it never
// refuses itself: two edits in a row, an edit after its own rename of the
// row, after a new row, after a trigger rewrote the row, and after values the
// database converted (a text into a REAL column, a default).
TEST(AdoRowIdentity, NoRefusalOfTheRecordsetsOwnWrites) {
 for (const bool versions : {false, true}) {
  SCOPED_TRACE(versions ? "row versions" : "values read");
  TwoPrograms t;
  ASSERT_TRUE(t.open(versions));
  ASSERT_TRUE(t.mine.Execute(QStringLiteral(
      "CREATE TRIGGER HanShuiLvRec_w AFTER UPDATE OF GZL ON HanShuiLvRec WHEN NEW.GZL > 0 BEGIN "
      "UPDATE HanShuiLvRec SET W = round((NEW.SZL - NEW.GZL) * 100.0 / NEW.GZL, 2) WHERE rowid = NEW.rowid; END")));
  CADORecordset rs(&t.mine);
  ASSERT_TRUE(rs.Open(
      QStringLiteral("SELECT GCSY, ZKBH, SYBH, HH, SZL, GZL, W, NOTE FROM HanShuiLvRec WHERE GCSY = ? ORDER BY rowid"),
      {1}));
  // Another program's change of another row is no reason to refuse this one.
  ASSERT_TRUE(t.other.Execute(QStringLiteral("UPDATE HanShuiLvRec SET NOTE = 'x' WHERE HH = 2")));
  const auto edit = [&](const char* column, const QVariant& value) {
    EXPECT_TRUE(rs.SetFieldValue(QString::fromLatin1(column), value));
    const bool ok = rs.Update();
    EXPECT_TRUE(ok) << column << ": " << rs.GetLastError().toStdString();
    return ok;
  };
  ASSERT_TRUE(edit("GZL", QStringLiteral("50")));  // text into REAL, the trigger writes W
  EXPECT_EQ(rs.GetFieldValue(QStringLiteral("W")).toDouble(), 20.0);
  ASSERT_TRUE(edit("NOTE", QStringLiteral("twice")));
  ASSERT_TRUE(edit("SYBH", QStringLiteral("1E")));  // its own rename
  ASSERT_TRUE(edit("SZL", 61.0));
  ASSERT_TRUE(edit("GZL", 50.5));
  ASSERT_TRUE(rs.AddNew());
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("GCSY"), 1));
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("ZKBH"), QStringLiteral("ZK1")));
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("SYBH"), QStringLiteral("1E")));
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("HH"), QStringLiteral("3")));
  ASSERT_TRUE(rs.Update()) << rs.GetLastError().toStdString();
  ASSERT_TRUE(edit("SZL", 70.0));
  ASSERT_TRUE(edit("GZL", 56.0));
  EXPECT_EQ(t.stored(1), QStringLiteral("1E:1:61.0/50.5:twice"));
  EXPECT_EQ(t.stored(3), QStringLiteral("1E:3:70.0/56.0:"));
  rs.MoveFirst();
  EXPECT_TRUE(rs.Delete()) << rs.GetLastError().toStdString();
 }
}

// Another program's change since the read refuses a write, as does this
// program's change of the row's key; the refusal names who, as far as the
// database tells it: another window of this program, another program (by
// the mark its recordset wrote into the version, or because only it wrote
// since), or nobody when both wrote.
TEST(AdoRowIdentity, TheRefusalNamesWhoChangedTheRow) {
  for (const bool versions : {false, true}) {
    SCOPED_TRACE(versions ? "row versions" : "values read");
    TwoPrograms t;
    ASSERT_TRUE(t.open(versions));
    CADORecordset rs(&t.mine), beside(&t.mine);
    const QString sql = QStringLiteral(
        "SELECT GCSY, ZKBH, SYBH, HH, SZL, GZL, W, NOTE FROM HanShuiLvRec WHERE GCSY = ? ORDER BY rowid");
    ASSERT_TRUE(rs.Open(sql, {1}));
    ASSERT_TRUE(beside.Open(sql, {1}));
    EXPECT_EQ(rs.HasRowVersion(), versions);

    // Another window of this program changed a reading: the row is the same, the edit goes on.
    ASSERT_TRUE(beside.SetFieldValue(QStringLiteral("SZL"), 65.0));
    ASSERT_TRUE(beside.Update());
    ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("GZL"), 50.0));
    EXPECT_TRUE(rs.Update()) << rs.GetLastError().toStdString();
    EXPECT_EQ(t.stored(1), QStringLiteral("1:1:65.0/50.0:abc"));

    // Another window of this program renamed the specimen: another row now.
    ASSERT_TRUE(rs.Requery());
    ASSERT_TRUE(beside.Requery());
    ASSERT_TRUE(beside.SetFieldValue(QStringLiteral("SYBH"), QStringLiteral("1D")));
    ASSERT_TRUE(beside.Update());
    ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("GZL"), 51.0));
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(rs.LastChangedColumns(), QStringList());
    EXPECT_EQ(rs.GetLastError(), QStringLiteral("该行已被本程序的其它窗口修改或删除,没有写入"));
    rs.CancelUpdate();

    // Another program through its own recordset, while this one wrote elsewhere.
    ASSERT_TRUE(rs.Requery());
    CADORecordset theirs(&t.other);
    ASSERT_TRUE(theirs.Open(sql, {1}));
    ASSERT_TRUE(theirs.SetFieldValue(QStringLiteral("NOTE"), QStringLiteral("n")));
    ASSERT_TRUE(theirs.Update());
    ASSERT_TRUE(t.mine.Execute(QStringLiteral("UPDATE HanShuiLvRec SET NOTE = 'y' WHERE HH = 2")));
    ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("GZL"), 52.0));
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(rs.LastRowChangeSource(),
              versions ? CADORecordset::changedByOtherProgram : CADORecordset::changedByEither);
    EXPECT_EQ(rs.GetLastError(), versions ? QStringLiteral("该行的NOTE已被其它程序修改,没有写入")
                                          : QStringLiteral("该行的NOTE已被修改,没有写入"));
    rs.CancelUpdate();

    // Both changed the row by plain statements: neither is named.
    ASSERT_TRUE(rs.Requery());
    ASSERT_TRUE(t.other.Execute(QStringLiteral("UPDATE HanShuiLvRec SET SZL = 66 WHERE HH = 1")));
    ASSERT_TRUE(t.mine.Execute(QStringLiteral("UPDATE HanShuiLvRec SET GZL = 47 WHERE HH = 1")));
    EXPECT_FALSE(rs.Delete());
    EXPECT_EQ(rs.LastRowChangeSource(), CADORecordset::changedByEither);
    EXPECT_EQ(rs.GetLastError(), QStringLiteral("该行的SZL、GZL已被修改,没有写入"));

    // Only another program wrote since (the sqlite3 shell, an older program).
    ASSERT_TRUE(rs.Requery());
    ASSERT_TRUE(t.other.Execute(QStringLiteral("UPDATE HanShuiLvRec SET SZL = 67 WHERE HH = 1")));
    EXPECT_FALSE(rs.Delete());
    EXPECT_EQ(rs.LastRowChangeSource(), CADORecordset::changedByOtherProgram);
    EXPECT_EQ(rs.GetLastError(), QStringLiteral("该行的SZL已被其它程序修改,没有写入"));

    // The row gone under another program.
    ASSERT_TRUE(rs.Requery());
    ASSERT_TRUE(t.other.Execute(QStringLiteral("DELETE FROM HanShuiLvRec WHERE HH = 1")));
    ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("GZL"), 52.0));
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(rs.LastChangedColumns(), QStringList());
    EXPECT_EQ(rs.GetLastError(), QStringLiteral("该行已被其它程序修改或删除,没有写入"));
  }
}

// A version another program stored as no integer (a real, a text) matches
// no write of this program; the refusal names the other program, never this
// one's other windows, whose writes always store an integer.
TEST(AdoRowIdentity, AVersionThatIsNoIntegerIsAnotherProgramsWrite) {
  for (const char* odd : {"2.5", "'x'", "'3'"}) {
    SCOPED_TRACE(odd);
    TwoPrograms t;
    ASSERT_TRUE(t.open(true));
    ASSERT_TRUE(t.other.Execute(
        QStringLiteral("UPDATE HanShuiLvRec SET ROWVER = %1 WHERE HH = 1").arg(QLatin1String(odd))));
    CADORecordset rs(&t.mine);
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM HanShuiLvRec WHERE GCSY = ? ORDER BY rowid"), {1}));
    ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("GZL"), 50.0));
    const bool stored = rs.Update();
    // The text '3' is taken as the integer 3 by the column: an ordinary version.
    if (QByteArray(odd) == "'3'") {
      EXPECT_TRUE(stored) << rs.GetLastError().toStdString();
      continue;
    }
    EXPECT_FALSE(stored);
    EXPECT_EQ(rs.LastRowChangeSource(), CADORecordset::changedByOtherProgram);
    EXPECT_EQ(rs.GetLastError(), QStringLiteral("该行已被其它程序修改或删除,没有写入"));
  }
}

// Two programs on one row, each step a sequence that lost a value or stored
// a result its readings contradict while a recordset took every column it
// had written as its own: its own write, then another program's change,
// then its own edit. Each refused step names the column the other changed
// and leaves the other's values stored; a step nobody interfered with goes on.
TEST(AdoRowIdentity, AnOwnWriteNeverTakesAnotherProgramsChangeAsItsOwn) {
  struct Case {
    const char* name;
    const char* own;       // the column first written (wet mass 60 → 61)
    const char* change;    // what the other program runs next ("" nothing; "recordset": through a recordset)
    const char* edit;      // the column then edited (to 50)
    const char* refused;   // the column then named; "" when the edit goes on
    const char* stored;    // tin 1 afterwards
  };
  const Case cases[] = {
      {"same column changed by a statement", "SZL", "UPDATE HanShuiLvRec SET SZL = 70 WHERE HH = 1", "GZL", "SZL",
       "1:1:70.0/:abc"},
      {"same column changed through a recordset", "SZL", "recordset", "GZL", "SZL", "1:1:70.0/:abc"},
      {"another column changed", "SZL", "UPDATE HanShuiLvRec SET NOTE = 'n' WHERE HH = 1", "GZL", "NOTE",
       "1:1:61.0/:n"},
      {"the column about to be edited changed", "SZL", "UPDATE HanShuiLvRec SET GZL = 40 WHERE HH = 1", "GZL", "GZL",
       "1:1:61.0/40.0:abc"},
      {"another row changed", "SZL", "UPDATE HanShuiLvRec SET SZL = 70 WHERE HH = 2", "GZL", "", "1:1:61.0/50.0:abc"},
      {"nothing changed", "SZL", "", "GZL", "", "1:1:61.0/50.0:abc"},
  };
  for (const bool versions : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (versions ? ", row versions" : ", values read"));
      TwoPrograms t;
      ASSERT_TRUE(t.open(versions));
      const QString sql =
          QStringLiteral("SELECT GCSY, ZKBH, SYBH, HH, SZL, GZL, W, NOTE FROM HanShuiLvRec ORDER BY rowid");
      CADORecordset rs(&t.mine);
      ASSERT_TRUE(rs.Open(sql));
      ASSERT_TRUE(rs.SetFieldValue(QString::fromLatin1(c.own), 61.0));
      ASSERT_TRUE(rs.Update()) << rs.GetLastError().toStdString();
      if (QByteArray(c.change) == "recordset") {
        CADORecordset theirs(&t.other);
        ASSERT_TRUE(theirs.Open(sql));
        ASSERT_TRUE(theirs.SetFieldValue(QStringLiteral("SZL"), 70.0));
        ASSERT_TRUE(theirs.Update()) << theirs.GetLastError().toStdString();
      } else if (*c.change) {
        ASSERT_TRUE(t.other.Execute(QString::fromLatin1(c.change)));
      }
      ASSERT_TRUE(rs.SetFieldValue(QString::fromLatin1(c.edit), 50.0));
      const bool refused = *c.refused;
      EXPECT_EQ(rs.Update(), !refused) << rs.GetLastError().toStdString();
      if (refused) {
        EXPECT_TRUE(rs.LastFailureIsRowChanged());
        EXPECT_EQ(rs.LastRowChangeSource(), CADORecordset::changedByOtherProgram);
        EXPECT_EQ(rs.LastChangedColumns(), QStringList{QString::fromLatin1(c.refused)});
      }
      EXPECT_EQ(t.stored(1), QString::fromLatin1(c.stored));
    }
}

// SQLite reads an overflowing REAL as infinity: a row holding one is found
// as it was read, so it can be edited and deleted like any other.
TEST(AdoRowIdentity, ARowHoldingAnInfinityCanBeEditedAndDeleted) {
  TwoPrograms t;
  ASSERT_TRUE(t.open());
  ASSERT_TRUE(t.other.Execute(QStringLiteral(
      "UPDATE HanShuiLvRec SET W = 9e999 WHERE HH = 1; UPDATE HanShuiLvRec SET W = -9e999 WHERE HH = 2")));
  CADORecordset rs(&t.mine);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT HH, GZL, W FROM HanShuiLvRec ORDER BY rowid")));
  ASSERT_TRUE(std::isinf(rs.GetFieldValue(QStringLiteral("W")).toDouble()));
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("GZL"), 50.0));
  EXPECT_TRUE(rs.Update()) << rs.GetLastError().toStdString();
  EXPECT_EQ(t.stored(1), QStringLiteral("1:1:60.0/50.0:abc"));
  rs.MoveLast();
  EXPECT_TRUE(rs.Delete()) << rs.GetLastError().toStdString();
  EXPECT_EQ(t.stored(2), QStringLiteral("(none)"));
}

// Inside a read snapshot no statement writes on its connection, and no
// writing guard begins: the snapshot's end (a COMMIT another program's
// reader may refuse) could not keep what they wrote. Each refusal says why;
// once the snapshot is over the same writes go through.
TEST_F(AdoFixture, NothingIsWrittenInsideAReadSnapshot) {
  const auto stored = [&] {
    CADORecordset rs(&db);
    return rs.Open(QStringLiteral("select count(*) from ShiYang where SY_HSL = -1")) ? rs.GetFieldValue(0).toInt() : -1;
  };
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM ShiYang ORDER BY rowid")));
  CADOCommand cmd(&db, QStringLiteral("UPDATE ShiYang SET SY_HSL = -1 WHERE SYBH = ?"));
  const QString why = QStringLiteral("数据库正在被一次整体读取(如生成接口文件)占用");
  {
    CADOReadTransaction snapshot(db);
    ASSERT_TRUE(snapshot.IsOpen());
    EXPECT_FALSE(db.Execute(QStringLiteral("UPDATE ShiYang SET SY_HSL = -1")));
    EXPECT_TRUE(db.GetLastError().startsWith(why)) << db.GetLastError().toStdString();
    ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("SY_HSL"), -1));
    EXPECT_FALSE(rs.Update());
    EXPECT_FALSE(rs.LastFailureIsRowChanged());
    EXPECT_TRUE(rs.GetLastError().startsWith(why)) << rs.GetLastError().toStdString();
    rs.CancelUpdate();
    cmd.SetParameters({QStringLiteral("1")});
    EXPECT_FALSE(cmd.Execute());
    EXPECT_TRUE(cmd.GetLastError().startsWith(why)) << cmd.GetLastError().toStdString();
    {
      CADOTransaction guard(db);
      EXPECT_FALSE(guard.IsOpen());
      EXPECT_TRUE(db.GetLastError().startsWith(why)) << db.GetLastError().toStdString();
    }
    EXPECT_EQ(stored(), 0) << "reads go on";
  }
  EXPECT_FALSE(db.InTransaction());
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("SY_HSL"), -1));
  EXPECT_TRUE(rs.Update()) << rs.GetLastError().toStdString();
  EXPECT_TRUE(cmd.Execute()) << cmd.GetLastError().toStdString();
  EXPECT_EQ(stored(), 1);
  {
    CADOTransaction guard(db);
    ASSERT_TRUE(guard.IsOpen());
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE ShiYang SET SY_HSL = -1")));
    EXPECT_TRUE(guard.Commit());
  }
  EXPECT_EQ(stored(), 4);
}

// A copy of one key's rows (the export's snapshot of one project): the
// key's rows of every table that has the key column, every row of the
// others, the views over them; the file as it was when the copy was taken,
// never written by it; a lock that outlasts the wait names the file.
TEST_F(AdoFixture, ACopyOfOneKeysRowsHoldsThemAsTheyWere) {
  ASSERT_TRUE(
      db.Execute(QStringLiteral("CREATE TABLE Settings (NAME TEXT);"
                                "INSERT INTO Settings VALUES ('a'), ('b');"
                                "INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1'), (2, 'P-2');"
                                "CREATE INDEX ShiYangKey ON ShiYang (GCSY, ZKBH, SYBH);"
                                "CREATE VIEW Wet AS SELECT ZKBH FROM ShiYang WHERE HSL > 15;")));
  const auto rows = [](CADODataBase& on, const QString& sql) {
    QStringList out;
    CADORecordset rs(&on);
    EXPECT_TRUE(rs.Open(sql)) << sql.toStdString() << ": " << rs.GetLastError().toStdString();
    for (; !rs.IsEOF(); rs.MoveNext()) {
      QStringList row;
      for (int i = 0; i < rs.GetFieldCount(); ++i) row << rs.GetFieldValue(i).toString();
      out << row.join(QLatin1Char('|'));
    }
    return out;
  };
  struct Case {
    QVariantList keys;
    QStringList specimens, projects, wet;
  };
  const Case cases[] = {
      {{1}, {"1|zk1|1", "1|ZK1|2", "1|O'Brien|3-1"}, {"P-1"}, {"O'Brien"}},
      {{1, 2}, {"1|zk1|1", "1|ZK1|2", "1|O'Brien|3-1", "2|钻孔2|样1"}, {"P-1", "P-2"}, {"O'Brien", "钻孔2"}},
      {{3}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    CADODataBase copy;
    // The key column is found whatever its case.
    ASSERT_TRUE(copy.OpenCopyOf(db, QStringLiteral("gcsy"), c.keys)) << copy.GetLastError().toStdString();
    EXPECT_EQ(rows(copy, QStringLiteral("SELECT GCSY, ZKBH, SYBH FROM ShiYang ORDER BY GCSY, SYBH")), c.specimens);
    EXPECT_EQ(rows(copy, QStringLiteral("SELECT GCBH FROM GongCheng ORDER BY GCSY")), c.projects);
    EXPECT_EQ(rows(copy, QStringLiteral("SELECT NAME FROM Settings")), QStringList({"a", "b"}));
    EXPECT_EQ(rows(copy, QStringLiteral("SELECT ZKBH FROM Wet ORDER BY ZKBH")), c.wet);
    // Keys compare without case in the copy as in the file.
    if (c.keys == QVariantList{1})
      EXPECT_EQ(rows(copy, QStringLiteral("SELECT SYBH FROM ShiYang WHERE ZKBH = 'zk1' ORDER BY SYBH")),
                QStringList({"1", "2"}));
  }

  CADODataBase copy;
  ASSERT_TRUE(copy.OpenCopyOf(db, QStringLiteral("GCSY"), {1}));
  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE ShiYang SET HSL = 99 WHERE GCSY = 1")));
  EXPECT_EQ(rows(copy, QStringLiteral("SELECT HSL FROM ShiYang WHERE SYBH = '1'")), QStringList({"12.5"}));
  ASSERT_TRUE(copy.Execute(QStringLiteral("DELETE FROM ShiYang")));
  EXPECT_EQ(rows(db, QStringLiteral("SELECT count(*) FROM ShiYang")), QStringList({"4"}));

  CADODataBase writer;
  ASSERT_TRUE(writer.Open(path));
  ASSERT_TRUE(writer.Execute(QStringLiteral("BEGIN EXCLUSIVE")));
  db.SetBusyTimeout(50);
  EXPECT_FALSE(copy.OpenCopyOf(db, QStringLiteral("GCSY"), {1}));
  EXPECT_TRUE(copy.LastErrorIsLock()) << copy.GetLastErrorCode();
  EXPECT_TRUE(copy.GetLastError().endsWith(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())))
      << copy.GetLastError().toStdString();
  writer.RollbackTransaction();
}

// A copy of a key's many rows lets go of the file between slices: another
// program's write there goes in at once (it may not wait at all), and the
// copy, begun anew, holds the file as it was after the write, every table
// alike. Begun anew after a second write, it reads the rows of the key under
// one read of the file, so a file written at every pause is still copied of
// one moment; no pause comes then (an event run while the file is held
// could make a write of this program's own wait for a read it cannot end).
TEST_F(AdoFixture, ACopyOfManyRowsLetsWritesInBetweenAndStaysOfOneMoment) {
  constexpr int kReadings = 45000;  // more than two slices
  ASSERT_TRUE(
      db.Execute(QStringLiteral("CREATE TABLE Reading (GCSY INTEGER, ZKBH TEXT, K INTEGER, V REAL);"
                                "CREATE INDEX Reading_key ON Reading (GCSY, ZKBH, K);"
                                "INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1'), (2, 'P-2');")));
  ASSERT_TRUE(db.BeginTransaction());
  CADOCommand add(&db, QStringLiteral("INSERT INTO Reading VALUES (?, ?, ?, 1.0)"));
  // Stored out of key order, with the other project's rows between them.
  for (int i = kReadings; i > 0; --i) {
    add.SetParameters({1, QStringLiteral("ZK%1").arg(i % 7), i});
    ASSERT_TRUE(add.Execute()) << add.GetLastError().toStdString();
    add.SetParameters({2, QStringLiteral("ZK1"), i});
    ASSERT_TRUE(add.Execute()) << add.GetLastError().toStdString();
  }
  ASSERT_TRUE(db.CommitTransaction());

  CADODataBase other;
  ASSERT_TRUE(other.Open(path));
  other.SetBusyTimeout(0);  // a write that met the copy's lock would fail
  const auto values = [](CADODataBase& on) {
    CADORecordset rs(&on);
    EXPECT_TRUE(
        rs.Open(QStringLiteral("SELECT (SELECT group_concat(DISTINCT HSL) FROM ShiYang WHERE SYBH = '1'), "
                               "(SELECT group_concat(DISTINCT V) FROM Reading), (SELECT count(*) FROM Reading)")))
        << rs.GetLastError().toStdString();
    return QStringList{rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString(), rs.GetFieldValue(2).toString()};
  };
  // The specimen and all its readings change together.
  const auto write = [&](double v) {
    CADOTransaction guard(other);
    return guard.IsOpen() &&
           other.Execute(QStringLiteral("UPDATE ShiYang SET HSL = ? WHERE GCSY = 1 AND SYBH = '1'"), {v}) &&
           other.Execute(QStringLiteral("UPDATE Reading SET V = ? WHERE GCSY = 1"), {v}) && guard.Commit();
  };

  struct Case {
    const char* name;
    int writes;  // writes made at the first pauses
    QStringList copied;
  };
  const Case cases[] = {
      {"no write", 0, {"12.5", "1.0", QString::number(kReadings)}},
      {"a write within the readings", 1, {"2.0", "2.0", QString::number(kReadings)}},
      {"a write at every pause", 1000, {"3.0", "3.0", QString::number(kReadings)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(write(1.0) && db.Execute(QStringLiteral("UPDATE ShiYang SET HSL = 12.5 WHERE SYBH = '1'")));
    int pauses = 0, written = 0;
    CADODataBase copy;
    ASSERT_TRUE(copy.OpenCopyOf(db, QStringLiteral("GCSY"), {1}, [&] {
      ++pauses;
      // Pauses: after the list of tables, then after each table's rowids and
      // each of its slices (ShiYang 2-3, GongCheng 4-5, Reading 6 and on):
      // the seventh comes after the first slice of the readings.
      if (written < c.writes && pauses >= 7) {
        EXPECT_TRUE(write(2.0 + written)) << other.GetLastError().toStdString();
        ++written;
      }
    })) << copy.GetLastError().toStdString();
    if (c.writes > 1) {
      // A write at the first copy's seventh pause and at the first pause
      // of the one begun anew: then the rows are read holding the file, and
      // no pause comes.
      EXPECT_EQ(written, 2);
      EXPECT_EQ(pauses, 8);
    } else {
      EXPECT_EQ(written, c.writes);
      EXPECT_GE(pauses, 9 + 7 * c.writes) << "the readings are copied in slices, also after a write";
    }
    const QStringList copied = values(copy);
    EXPECT_EQ(copied.join(QLatin1Char('|')).toStdString(), c.copied.join(QLatin1Char('|')).toStdString());
    // The copy's rows come in the order the file serves them by the key.
    CADORecordset inFile(&db), inCopy(&copy);
    ASSERT_TRUE(inFile.Open(QStringLiteral("SELECT ZKBH, K FROM Reading WHERE GCSY = 1 LIMIT 5")));
    ASSERT_TRUE(inCopy.Open(QStringLiteral("SELECT ZKBH, K FROM Reading LIMIT 5")));
    for (; !inFile.IsEOF(); inFile.MoveNext(), inCopy.MoveNext())
      EXPECT_EQ(inCopy.GetFieldValue(1).toInt(), inFile.GetFieldValue(1).toInt());
  }
}

// A copy taken while another program commits all the time is of one moment
// (the specimen and its readings change together), the writer's commits go
// on, and the copy writes nothing outside the database's folder: a program
// killed meanwhile leaves nothing of the data in the temporary folder, and
// the folders of whole-file copies earlier versions left there are removed.
TEST_F(AdoFixture, ACopyBesideAWriterOfAllTheTimeIsOfOneMomentAndLeavesNoFile) {
  constexpr int kReadings = 45000;
  ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE Reading (GCSY INTEGER, K INTEGER, V REAL);"
                                        "CREATE INDEX Reading_key ON Reading (GCSY, K);")));
  ASSERT_TRUE(db.BeginTransaction());
  CADOCommand add(&db, QStringLiteral("INSERT INTO Reading VALUES (?, ?, 12.5)"));
  for (int i = 1; i <= kReadings; ++i) {
    add.SetParameters({1 + i % 2, i});
    ASSERT_TRUE(add.Execute()) << add.GetLastError().toStdString();
  }
  ASSERT_TRUE(db.CommitTransaction());

  QTemporaryDir temp;
  const QByteArray oldTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", temp.path().toUtf8());
  struct RestoreTemp {
    QByteArray value;
    ~RestoreTemp() { value.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", value); }
  } restoreTemp{oldTemp};
  ASSERT_TRUE(QDir(temp.path()).mkpath(QStringLiteral("peda-copy-Ab12Cd")));
  QFile left(temp.filePath(QStringLiteral("peda-copy-Ab12Cd/whole.db")));
  ASSERT_TRUE(left.open(QIODevice::WriteOnly) && left.write("SQLite format 3") > 0);
  left.close();
  const auto tempEntries = [&] {
    return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  };

  std::atomic<bool> stop{false};
  std::atomic<int> commits{0}, failed{0};
  const QByteArray file = path.toUtf8();
  std::thread writer([&] {
    sqlite3* w = nullptr;
    sqlite3_open_v2(file.constData(), &w, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(w, 60'000);
    for (int v = 100; !stop.load(); ++v) {
      const QByteArray sql = "BEGIN IMMEDIATE; UPDATE ShiYang SET HSL = " + QByteArray::number(v) +
                             " WHERE GCSY = 1; UPDATE Reading SET V = " + QByteArray::number(v) +
                             " WHERE GCSY = 1; COMMIT;";
      if (sqlite3_exec(w, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        ++commits;
      } else {
        ++failed;
        sqlite3_exec(w, "ROLLBACK", nullptr, nullptr, nullptr);
      }
    }
    sqlite3_close(w);
  });
  while (commits.load() == 0 && failed.load() == 0) std::this_thread::yield();
  QStringList seenInTemp;
  CADODataBase copy;
  const bool copied = copy.OpenCopyOf(db, QStringLiteral("GCSY"), {1}, [&] { seenInTemp << tempEntries(); });
  const int commitsAtTheEnd = commits.load();
  while (commits.load() < commitsAtTheEnd + 2 && failed.load() == 0) std::this_thread::yield();
  stop = true;
  writer.join();
  ASSERT_TRUE(copied) << copy.GetLastError().toStdString();
  EXPECT_EQ(failed.load(), 0);
  CADORecordset rs(&copy);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT (SELECT group_concat(DISTINCT HSL) FROM ShiYang WHERE GCSY = 1), "
                                     "(SELECT group_concat(DISTINCT V) FROM Reading), (SELECT count(*) FROM Reading)")));
  EXPECT_EQ(rs.GetFieldValue(0).toString().toStdString(), rs.GetFieldValue(1).toString().toStdString());
  EXPECT_EQ(rs.GetFieldValue(2).toInt(), kReadings / 2);
  EXPECT_TRUE(seenInTemp.isEmpty()) << seenInTemp.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(tempEntries().isEmpty()) << tempEntries().join(QLatin1Char(' ')).toStdString();
}
