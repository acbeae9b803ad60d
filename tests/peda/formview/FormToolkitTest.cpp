#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"

// The specimen selector's four steps: a step that would not move goes nowhere.
TEST(SpecimenSteps, StepsStopAtTheEndsAndOnAnEmptyList) {
  using physforms::SpecimenStep;
  struct Case { int current, count; SpecimenStep step; int expected; };
  const Case cases[] = {
      {1, 3, SpecimenStep::First, 0}, {0, 3, SpecimenStep::First, -1}, {2, 3, SpecimenStep::Prev, 1},
      {0, 3, SpecimenStep::Prev, -1}, {1, 3, SpecimenStep::Next, 2},  {2, 3, SpecimenStep::Next, -1},
      {0, 3, SpecimenStep::Last, 2},  {2, 3, SpecimenStep::Last, -1}, {-1, 0, SpecimenStep::First, -1},
      {-1, 0, SpecimenStep::Next, -1}, {-1, 2, SpecimenStep::Next, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(physforms::StepSpecimen(c.current, c.count, c.step), c.expected)
        << "current " << c.current << " of " << c.count << ", step " << static_cast<int>(c.step);
}

// A result's rows fold into one digest: any change, addition or deletion of
// one of them changes it (even a swap of two values or a value's kind), and
// nothing outside them does.
TEST(RowsDigest, ChangesWithTheRowsItCoversAndNothingElse) {
  CADODataBase db;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("d.db"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Execute(QStringLiteral("create table R (SYBH text, A real, B real, C)")));
  ASSERT_TRUE(
      db.Execute(QStringLiteral("insert into R values ('1', 1.5, 2, 15), ('1', 3, NULL, NULL), ('2', 7, 7, NULL)")));
  const QString where = QStringLiteral("SYBH = ?");
  const auto digest = [&] { return physforms::RowsDigest(db, QStringLiteral("R"), where, {QStringLiteral("1")}); };
  const QByteArray start = digest();
  ASSERT_FALSE(start.isEmpty());
  EXPECT_EQ(digest(), start);
  ASSERT_TRUE(db.Execute(QStringLiteral("update R set A = 8 where SYBH = '2'")));
  EXPECT_EQ(digest(), start) << "another specimen's row";

  struct Case { const char* change; const char* undo; };
  const Case cases[] = {
      {"update R set A = 1.50001 where rowid = 1", "update R set A = 1.5 where rowid = 1"},
      {"update R set B = 0 where rowid = 2", "update R set B = NULL where rowid = 2"},
      {"update R set C = '15' where rowid = 1", "update R set C = 15 where rowid = 1"},
      {"update R set A = 2, B = 1.5 where rowid = 1", "update R set A = 1.5, B = 2 where rowid = 1"},
      {"insert into R values ('1', NULL, NULL, NULL)", "delete from R where rowid = 4"},
      {"delete from R where rowid = 2", "insert into R (rowid, SYBH, A, B, C) values (2, '1', 3, NULL, NULL)"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(db.Execute(QString::fromUtf8(c.change)));
    EXPECT_NE(digest(), start) << c.change;
    ASSERT_TRUE(db.Execute(QString::fromUtf8(c.undo)));
    EXPECT_EQ(digest(), start) << c.undo;
  }
  EXPECT_FALSE(physforms::RowsDigest(db, QStringLiteral("R"), where, {QStringLiteral("9")}).isEmpty()) << "no rows";
  EXPECT_TRUE(physforms::RowsDigest(db, QStringLiteral("Missing"), where, {QStringLiteral("1")}).isEmpty());
  EXPECT_FALSE(db.GetLastError().isEmpty());
}
