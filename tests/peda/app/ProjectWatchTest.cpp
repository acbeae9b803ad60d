// What another program changed in the open project, as the application
// object sees it: the changes between two states of the specimens (told as
// the program's own would be, its own changes left out), and the look on two
// connections of one database file, which reads nothing while the file is
// unchanged.
#include <gtest/gtest.h>

#include "peda/app/CPEDAApp.h"
#include "peda/app/ProjectWatch.h"
#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/SpecimenWrites.h"
#include "platform/ado/ADORecordset.h"
#include "support/peda/PedaTestApp.h"

namespace {

// A specimen row as the watch reads it: `identity` is the row's own (given
// when it was made), `rowid` where it lies (by default its identity).
WatchedSpecimen watched(qint64 identity, const char* borehole, const char* number,
                        QStringList ticked = {QStringLiteral("SY_HSL")}, qint64 rowid = 0) {
  return {rowid ? rowid : identity, {QLatin1String(borehole), QLatin1String(number)}, ticked, identity};
}

QString keysText(const QList<specimen::Key>& keys) {
  QStringList out;
  for (const specimen::Key& k : keys) out << k.borehole + QLatin1Char('-') + k.specimen;
  return out.join(QLatin1Char(','));
}

// One change as a line: "renamed ZK1-1>ZK1-1X", "deleted ZK1-2", "unticked SY_HSL ZK1-1" …
QString changeText(const ProjectChange& c) {
  switch (c.kind) {
    case ProjectChange::SpecimensRenamed: {
      QStringList pairs;
      for (const auto& r : c.renamed) pairs << keysText({r.first}) + QLatin1Char('>') + keysText({r.second});
      return QStringLiteral("renamed ") + pairs.join(QLatin1Char(','));
    }
    case ProjectChange::SpecimensDeleted: return QStringLiteral("deleted ") + keysText(c.specimens);
    case ProjectChange::SpecimensAdded: return QStringLiteral("added ") + keysText(c.specimens);
    case ProjectChange::TestsTicked:
      return QStringLiteral("ticked %1 %2").arg(c.flags.join(QLatin1Char(',')), keysText(c.specimens));
    case ProjectChange::TestsUnticked:
      return QStringLiteral("unticked %1 %2").arg(c.flags.join(QLatin1Char(',')), keysText(c.specimens));
    default: return QStringLiteral("other");
  }
}

QString changesText(const QList<ProjectChange>& changes) {
  QStringList out;
  for (const ProjectChange& c : changes) {
    EXPECT_TRUE(c.byOtherProgram) << changeText(c).toStdString();
    out << changeText(c);
  }
  return out.join(QStringLiteral("; "));
}

}  // namespace

// The project's specimens before and after, and the program's own change in
// between when it made one: what the windows are told of another program.
TEST(ProjectWatch, TellsWhatAnotherProgramChangedAndNothingOfItsOwn) {
  ProjectChange ownRename;
  ownRename.kind = ProjectChange::SpecimensRenamed;
  ownRename.renamed.append(
      {{QStringLiteral("ZK1"), QStringLiteral("1")}, {QStringLiteral("ZK1"), QStringLiteral("1E")}});
  ProjectChange ownAdd;
  ownAdd.kind = ProjectChange::SpecimensAdded;
  ownAdd.specimens.append({QStringLiteral("ZK1"), QStringLiteral("4")});
  ProjectChange ownUntick;
  ownUntick.kind = ProjectChange::TestsUnticked;
  ownUntick.specimens.append({QStringLiteral("ZK1"), QStringLiteral("2")});
  ownUntick.flags << QStringLiteral("SY_HSL");

  struct Case {
    const char* name;
    QList<WatchedSpecimen> after;
    const ProjectChange* own;
    const char* expected;
  };
  const QList<WatchedSpecimen> before = {watched(1, "ZK1", "1"), watched(2, "ZK1", "2")};
  const Case cases[] = {
      {"nothing changed", before, nullptr, ""},
      {"renamed by the other", {watched(1, "ZK1", "1X"), watched(2, "ZK1", "2")}, nullptr, "renamed ZK1-1>ZK1-1X"},
      {"renamed here only", {watched(1, "ZK1", "1E"), watched(2, "ZK1", "2")}, &ownRename, ""},
      {"renamed here, then again by the other",
       {watched(1, "ZK1", "1F"), watched(2, "ZK1", "2")},
       &ownRename,
       "renamed ZK1-1E>ZK1-1F"},
      {"deleted by the other", {watched(1, "ZK1", "1")}, nullptr, "deleted ZK1-2"},
      {"deleted and typed again under its number",
       {watched(1, "ZK1", "1"), watched(3, "ZK1", "2")},
       nullptr,
       "deleted ZK1-2; added ZK1-2"},
      // SQLite gives the last rowid again to the next row added.
      {"deleted and another added under its rowid",
       {watched(1, "ZK1", "1"), watched(3, "ZK1", "9", {QStringLiteral("SY_HSL")}, 2)},
       nullptr,
       "deleted ZK1-2; added ZK1-9"},
      {"deleted and added again under its number and rowid",
       {watched(1, "ZK1", "1"), watched(3, "ZK1", "2", {QStringLiteral("SY_HSL")}, 2)},
       nullptr,
       "deleted ZK1-2; added ZK1-2"},
      {"the same rows under other rowids", {watched(1, "ZK1", "1", {QStringLiteral("SY_HSL")}, 7), watched(2, "ZK1", "2", {QStringLiteral("SY_HSL")}, 1)}, nullptr, ""},
      {"test unticked and another ticked",
       {watched(1, "ZK1", "1", {QStringLiteral("SY_MIDU")}), watched(2, "ZK1", "2")},
       nullptr,
       "unticked SY_HSL ZK1-1; ticked SY_MIDU ZK1-1"},
      {"unticked here only", {watched(1, "ZK1", "1"), watched(2, "ZK1", "2", {})}, &ownUntick, ""},
      {"added here and by the other",
       {watched(1, "ZK1", "1"), watched(2, "ZK1", "2"), watched(3, "ZK1", "3"), watched(4, "ZK1", "4")},
       &ownAdd,
       "added ZK1-3"},
      {"renamed and unticked together",
       {watched(1, "ZK2", "1", {}), watched(2, "ZK1", "2")},
       nullptr,
       "renamed ZK1-1>ZK2-1; unticked SY_HSL ZK2-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedProject was{7, true, QStringLiteral("P-1"), QString(), before};
    QList<specimen::Key> ownAdded;
    if (c.own) projectwatch::ApplyOwnChange(&was, *c.own, &ownAdded);
    const WatchedProject now{7, true, QStringLiteral("P-1"), QString(), c.after};
    const QList<ProjectChange> changes = projectwatch::ChangesBetween(was, now, ownAdded);
    EXPECT_EQ(changesText(changes).toStdString(), c.expected);
    for (const ProjectChange& change : changes) EXPECT_EQ(change.project, 7);
  }
}

// The program's connection and another on the same file: the look reads the
// project only when the other committed something or the program wrote its
// specimens itself, and tells only the other's changes.
TEST(ProjectWatch, LooksOnlyWhenTheDatabaseChangedUnderTheProgram) {
  PedaTestApp t;
  const int project = t.createProject(QStringLiteral("P-1"), QStringLiteral("试验工程"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, {QStringLiteral("SY_HSL")});
  CADODataBase& own = t.app().m_dbProject;
  ProjectWatch watch(own);
  watch.Reset(project);
  const int afterReset = watch.Reads();

  // Nothing changed; the program writes a reading (no specimen): nothing is read.
  EXPECT_TRUE(watch.LookAgain(project).changes.isEmpty());
  ASSERT_TRUE(own.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 21.5 where GCSY = ?"), {project}));
  EXPECT_TRUE(watch.LookAgain(project).changes.isEmpty());
  EXPECT_EQ(watch.Reads(), afterReset) << "the project was read while nothing had changed";

  // The program renames a specimen itself and says so: read again, nothing told.
  ASSERT_TRUE(own.Execute(QStringLiteral("update ShiYang set SYBH = '1E' where GCSY = ? and SYBH = '1'"), {project}));
  watch.NoteOwnWrite(QStringLiteral("ShiYang"));
  ProjectChange mine;
  mine.kind = ProjectChange::SpecimensRenamed;
  mine.renamed.append({{QStringLiteral("ZK1"), QStringLiteral("1")}, {QStringLiteral("ZK1"), QStringLiteral("1E")}});
  watch.NoteOwnChange(mine);
  EXPECT_EQ(changesText(watch.LookAgain(project).changes).toStdString(), "");
  EXPECT_EQ(watch.Reads(), afterReset + 1);

  // Another program renames ZK1-1E and deletes ZK1-2.
  CADODataBase other;
  ASSERT_TRUE(other.Open(own.GetPath())) << other.GetLastError().toStdString();
  ASSERT_TRUE(
      other.Execute(QStringLiteral("update ShiYang set SYBH = '1X' where GCSY = ? and SYBH = '1E'"), {project}));
  ASSERT_TRUE(other.Execute(QStringLiteral("delete from HanShuiLv where GCSY = ? and SYBH = '2'"), {project}));
  ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ? and SYBH = '2'"), {project}));
  ProjectWatch::Look look = watch.LookAgain(project);
  EXPECT_EQ(changesText(look.changes).toStdString(), "renamed ZK1-1E>ZK1-1X; deleted ZK1-2");
  EXPECT_FALSE(look.projectGone);
  EXPECT_TRUE(watch.LookAgain(project).changes.isEmpty()) << "told twice";

  // Another program renames the project, then deletes it.
  ASSERT_TRUE(other.Execute(QStringLiteral("update GongCheng set GC_GCMC = '改名工程' where GCSY = ?"), {project}));
  look = watch.LookAgain(project);
  EXPECT_TRUE(look.renamed);
  EXPECT_EQ(look.now.name.toStdString(), "改名工程");
  ASSERT_TRUE(other.Execute(QStringLiteral("delete from HanShuiLv where GCSY = ?"), {project}));
  ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ?"), {project}));
  ASSERT_TRUE(other.Execute(QStringLiteral("delete from GongCheng where GCSY = ?"), {project}));
  look = watch.LookAgain(project);
  EXPECT_TRUE(look.projectGone);
  other.Close();
}

namespace {
// What another program does to the project of ZK1-1 and ZK1-2 (made as an
// interface import makes them: their flag in the insert, never updated).
struct OtherProgramsWrite {
  const char* name;
  QStringList statements;  // run on the other connection, `?` the project
  const char* told;        // what the watch tells the windows
};
}  // namespace

// The watch on two connections tells a rename from a deletion and an
// addition by the specimen row's own identity: neither the row id another
// row takes again nor how often the other program updated the new row
// makes it pass for the specimen that went.
TEST(ProjectWatch, TellsARenameFromADeletionByTheRowsOwnIdentity) {
  const QString deleteZK12 = QStringLiteral("delete from ShiYang where GCSY = ? and SYBH = '2'");
  const QString addZK19 = QStringLiteral(
      "insert into ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL) values (?, 'ZK1', '9', 'ZK1-9', 9, 'ZK', 1, -1)");
  const QString addZK12 = QStringLiteral(
      "insert into ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL) values (?, 'ZK1', '2', 'ZK1-2', 2, 'ZK', 1, -1)");
  const QString updateNew = QStringLiteral("update ShiYang set SYSD = SYSD + 0.5 where GCSY = ? and SYBH in ('9', '2')");
  const OtherProgramsWrite cases[] = {
      {"renamed", {QStringLiteral("update ShiYang set SYBH = '2X' where GCSY = ? and SYBH = '2'")}, "renamed ZK1-2>ZK1-2X"},
      {"renamed and updated three times",
       {QStringLiteral("update ShiYang set SYBH = '2X' where GCSY = ? and SYBH = '2'"),
        QStringLiteral("update ShiYang set SYSD = 3 where GCSY = ? and SYBH = '2X'"),
        QStringLiteral("update ShiYang set SYSD = 4 where GCSY = ? and SYBH = '2X'")},
       "renamed ZK1-2>ZK1-2X"},
      {"deleted, another added under its row id", {deleteZK12, addZK19}, "deleted ZK1-2; added ZK1-9"},
      {"deleted, another added and updated once", {deleteZK12, addZK19, updateNew}, "deleted ZK1-2; added ZK1-9"},
      {"deleted, another added and updated three times",
       {deleteZK12, addZK19, updateNew, updateNew, updateNew},
       "deleted ZK1-2; added ZK1-9"},
      {"deleted and added again under its number and row id", {deleteZK12, addZK12}, "deleted ZK1-2; added ZK1-2"},
      {"deleted, added again and updated once", {deleteZK12, addZK12, updateNew}, "deleted ZK1-2; added ZK1-2"},
      {"its row moved to another row id", {QStringLiteral("update ShiYang set rowid = 100 where GCSY = ? and SYBH = '1'")}, ""},
  };
  for (const OtherProgramsWrite& c : cases) {
    SCOPED_TRACE(c.name);
    PedaTestApp t;
    const int project = t.createProject(QStringLiteral("P-1"), QStringLiteral("试验工程"));
    CADODataBase& own = t.app().m_dbProject;
    for (const char* sybh : {"1", "2"})
      ASSERT_TRUE(own.Execute(QStringLiteral("insert into ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL) "
                                             "values (?, 'ZK1', ?, 'ZK1-' || ?, 1, 'ZK', 1, -1)"),
                              {project, QLatin1String(sybh), QLatin1String(sybh)}))
          << own.GetLastError().toStdString();
    ProjectWatch watch(own);
    watch.Reset(project);
    CADODataBase other;
    ASSERT_TRUE(other.Open(own.GetPath())) << other.GetLastError().toStdString();
    for (const QString& sql : c.statements) ASSERT_TRUE(other.Execute(sql, {project})) << other.GetLastError().toStdString();
    EXPECT_EQ(changesText(watch.LookAgain(project).changes).toStdString(), c.told);
    other.Close();
  }
}

// A write by specimen key goes only to the specimen the windows follow:
// between two looks, one another program deleted and made again under the
// same numbers is not there for them; once the windows were told, it is.
// A specimen the program added itself is there before any look.
TEST(ProjectWatch, AWriteByKeyFindsOnlyTheSpecimenTheWindowsFollow) {
  PedaTestApp t;
  const int project = t.createProject(QStringLiteral("P-1"), QStringLiteral("试验工程"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, {QStringLiteral("SY_HSL")});
  CADODataBase& own = t.app().m_dbProject;
  t.app().FollowOtherPrograms();
  auto there = [&](const char* sybh) {
    return specimenwrite::SpecimenExists(own, project, QStringLiteral("ZK1"), QLatin1String(sybh));
  };
  ASSERT_TRUE(there("1"));
  ASSERT_TRUE(there("2"));

  CADODataBase other;
  ASSERT_TRUE(other.Open(own.GetPath())) << other.GetLastError().toStdString();
  ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ? and SYBH = '2'"), {project}));
  ASSERT_TRUE(other.Execute(
      QStringLiteral("insert into ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, SY_HSL) values (?, 'ZK1', '2', 'ZK1-2', 2, -1)"),
      {project}));
  EXPECT_TRUE(there("1"));
  EXPECT_FALSE(there("2")) << "the specimen made again under ZK1-2 passes for the one deleted";
  t.app().FollowOtherPrograms();
  EXPECT_TRUE(there("2")) << "the windows were told of the new ZK1-2";

  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("3"), 3.0);
  ProjectChange added;
  added.kind = ProjectChange::SpecimensAdded;
  added.project = project;
  added.specimens.append({QStringLiteral("ZK1"), QStringLiteral("3")});
  t.app().NotifyProjectChanged(added);
  EXPECT_TRUE(there("3"));
  other.Close();
}
