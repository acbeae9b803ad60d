/*
 * Tests how a database is created from numbered SQL scripts and brought up to date with them. Most
 * tests put scripts or a database in a TempHome, call applySchema or upgradeExistingDatabase, then
 * reopen the file through the helpers to see what reached the disk. Two records are compared
 * throughout: the names in the SchemaScripts table, and the version number, which follows the
 * highest script applied. Failures are provoked by a bad statement, a blocked folder, a failing
 * folder sync and a killed process; the checks then cover both the error text and the files left
 * behind.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariant>

#include "common/Schema.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/FileFailure.h"
#include "support/LastReleaseDatabase.h"
#include "support/TempHome.h"

namespace {

// Project scripts are looked for in the "peda" subfolder, configuration scripts in "pedc", so
// scripts written here reach only tests that use DbKind::Project. The file is closed when f goes
// out of scope, so the script is complete on disk once this returns. A failed ASSERT leaves only
// this helper; the calling test carries on.
void writeScript(const QString& dir, const QString& name, const QByteArray& sql) {
  QDir().mkpath(dir + QStringLiteral("/peda"));
  QFile f(dir + QStringLiteral("/peda/") + name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(sql);
}

// Opens a connection of its own, so it sees what is stored in the file and not some other
// connection's state. EXPECT is used because gtest's ASSERT macros cannot return from a function
// that has a value to return.
QStringList recordedScripts(const QString& db) {
  CADODataBase con;
  EXPECT_TRUE(con.Open(db));
  CADORecordset rs(&con);
  QStringList out;
  // A database without a SchemaScripts table gives an empty list here, the same as one with an
  // empty table.
  if (!rs.Open(QStringLiteral("SELECT NAME FROM SchemaScripts ORDER BY NAME"))) return out;
  for (; !rs.IsEOF(); rs.MoveNext()) out << rs.GetString(QStringLiteral("NAME"));
  return out;
}

// Returns the first column of the first row. With no row the result is -1, which no COUNT(*) can
// yield, so it cannot pass for a real count of 0.
int count(const QString& db, const QString& sql) {
  CADODataBase con;
  EXPECT_TRUE(con.Open(db));
  CADORecordset rs(&con);
  EXPECT_TRUE(rs.Open(sql)) << sql.toStdString();
  return rs.IsEOF() ? -1 : rs.GetFieldValue(0).toInt();
}

}  // namespace

TEST(Schema, FreshHomeGetsBothDatabasesWithEveryScriptRecorded) {
  TempHome home;
  for (auto [file, kind] : {std::pair{"database/PEDA.db", common::DbKind::Project}, std::pair{"database/PEDC.db", common::DbKind::Config}}) {
    const QString path = home.file(QString::fromLatin1(file));
    ASSERT_TRUE(QFile::exists(path)) << file;
    // The expected version is worked out from the scripts themselves, so adding a built-in script
    // does not require a change here.
    EXPECT_EQ(common::databaseSchemaVersion(path), common::currentSchemaVersion(common::builtInSchemaDir(), kind)) << file;
    EXPECT_TRUE(common::pendingSchemaScripts(path, common::builtInSchemaDir(), kind).isEmpty()) << file;
    // Nothing pending shows that no script was missed; the equal sizes add that the table holds no
    // surplus names.
    EXPECT_EQ(recordedScripts(path).size(), common::schemaScripts(common::builtInSchemaDir(), kind).size()) << file;
  }
}

TEST(Schema, BuiltInScriptsAreTheSourceTreesScripts) {
  // The programs carry the schema: a folder without schema/ still gets its
  // tables and seed rows.
  TempHome home(TempHome::WithoutDatabases);
  // With the folder gone, createMissingDatabases below cannot take its scripts from this home.
  ASSERT_TRUE(QDir(home.file(QStringLiteral("schema"))).removeRecursively());
  for (auto kind : {common::DbKind::Project, common::DbKind::Config}) {
    QStringList builtIn, source;
    for (const auto& s : common::schemaScripts(common::builtInSchemaDir(), kind)) builtIn << s.name;
    for (const auto& s : common::schemaScripts(TempHome::sourceDir() + QStringLiteral("/schema"), kind)) source << s.name;
    // Without this, two empty lists would compare equal and the test would prove nothing.
    EXPECT_FALSE(builtIn.isEmpty());
    EXPECT_EQ(builtIn, source);
  }
  QString error;
  ASSERT_TRUE(common::createMissingDatabases(home.path(), &error)) << error.toStdString();
  EXPECT_GT(count(home.configDb(), QStringLiteral("SELECT COUNT(*) FROM DATATABLE")), 0);
  EXPECT_GT(count(home.configDb(), QStringLiteral("SELECT COUNT(*) FROM ZIDUAN")), 0);
  // The query succeeding shows that the project table was created; unlike the dictionary tables
  // above, it starts without rows.
  EXPECT_EQ(count(home.projectDb(), QStringLiteral("SELECT COUNT(*) FROM ShiYang")), 0);
}

TEST(Schema, ScriptsLandedOutOfOrderApplyOnceEach) {
  TempHome home(TempHome::WithoutDatabases);
  const QString dir = home.file(QStringLiteral("s"));
  const QString db = home.file(QStringLiteral("database/t.db"));
  writeScript(dir, QStringLiteral("010_a.sql"), "CREATE TABLE A (X INTEGER); INSERT INTO A VALUES (1);");
  writeScript(dir, QStringLiteral("030_c.sql"), "CREATE TABLE C (X INTEGER);");
  QString error;
  ASSERT_TRUE(common::applySchema(db, dir, common::DbKind::Project, &error)) << error.toStdString();
  // The version is the highest number applied, 30, not the number of scripts, 2.
  EXPECT_EQ(common::databaseSchemaVersion(db), 30);

  // Work merged later brings a lower number and one above.
  writeScript(dir, QStringLiteral("020_b.sql"), "CREATE TABLE B (X INTEGER); INSERT INTO A VALUES (2);");
  writeScript(dir, QStringLiteral("040_d.sql"), "INSERT INTO A VALUES (4);");
  // 020 is pending although the version already stands at 30, so what is pending depends on the
  // recorded names and not on the version alone.
  EXPECT_EQ(common::pendingSchemaScripts(db, dir, common::DbKind::Project), (QStringList{"020_b.sql", "040_d.sql"}));
  ASSERT_TRUE(common::applySchema(db, dir, common::DbKind::Project, &error)) << error.toStdString();
  // The second call must do nothing: running 020 again would fail on the existing table B, and
  // running 040 again would add another row to A.
  ASSERT_TRUE(common::applySchema(db, dir, common::DbKind::Project, &error)) << error.toStdString();
  // One row each from 010 (1), 020 (2) and 040 (4).
  EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM A")), 3);
  EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM B")), 0);
  EXPECT_EQ(recordedScripts(db), (QStringList{"010_a.sql", "020_b.sql", "030_c.sql", "040_d.sql"}));
  EXPECT_EQ(common::databaseSchemaVersion(db), 40);
}

TEST(Schema, AFailingScriptChangesNothingAndIsNamed) {
  TempHome home(TempHome::WithoutDatabases);
  const QString dir = home.file(QStringLiteral("s"));
  const QString db = home.file(QStringLiteral("database/t.db"));
  writeScript(dir, QStringLiteral("010_a.sql"), "CREATE TABLE A (X INTEGER);");
  QString error;
  ASSERT_TRUE(common::applySchema(db, dir, common::DbKind::Project, &error));
  // The first two statements are valid and only the third fails, so the checks below show whether
  // the new table B and the row in A are taken back with it.
  writeScript(dir, QStringLiteral("020_bad.sql"), "CREATE TABLE B (X INTEGER); INSERT INTO A VALUES (1); INSERT INTO Nowhere VALUES (1);");
  // A valid script after the bad one: table C must not appear, because the run stops at the first
  // failure.
  writeScript(dir, QStringLiteral("030_c.sql"), "CREATE TABLE C (X INTEGER);");
  EXPECT_FALSE(common::applySchema(db, dir, common::DbKind::Project, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("020_bad.sql"))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("t.db"))) << error.toStdString();
  CADODataBase con;
  ASSERT_TRUE(con.Open(db));
  EXPECT_FALSE(con.TableExists(QStringLiteral("B")));
  EXPECT_FALSE(con.TableExists(QStringLiteral("C")));
  con.Close();
  EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM A")), 0);
  EXPECT_EQ(recordedScripts(db), QStringList{"010_a.sql"});
  EXPECT_EQ(common::databaseSchemaVersion(db), 10);

  // A new database whose scripts fail leaves no file behind.
  const QString fresh = home.file(QStringLiteral("database/new.db"));
  // The folder still holds 020_bad.sql, so 010 can succeed before the run fails. Neither the final
  // name nor the .part name may remain, or a half-made database could be taken for a finished one.
  EXPECT_FALSE(common::applySchema(fresh, dir, common::DbKind::Project, &error));
  EXPECT_FALSE(QFile::exists(fresh));
  EXPECT_FALSE(QFile::exists(fresh + QStringLiteral(".part")));
}

TEST(Schema, DatabasesOfNumberedScriptsTakeThemAsApplied) {
  // A database made when scripts were only counted by user_version.
  TempHome home(TempHome::WithoutDatabases);
  const QString dir = home.file(QStringLiteral("s"));
  const QString db = home.file(QStringLiteral("database/t.db"));
  writeScript(dir, QStringLiteral("010_a.sql"), "CREATE TABLE A (X INTEGER);");
  writeScript(dir, QStringLiteral("040_b.sql"), "CREATE TABLE B (X INTEGER);");
  QString made;
  ASSERT_TRUE(common::applySchema(db, dir, common::DbKind::Project, &made)) << made.toStdString();
  {
    CADODataBase con;
    ASSERT_TRUE(con.Open(db));
    // Dropping the table leaves user_version untouched, which is why the version still reads 40
    // below.
    ASSERT_TRUE(con.Execute(QStringLiteral("DROP TABLE SchemaScripts")));
  }
  EXPECT_EQ(common::databaseSchemaVersion(db), 40);
  writeScript(dir, QStringLiteral("050_c.sql"), "CREATE TABLE C (X INTEGER);");
  // With no names recorded, scripts numbered up to the version 40 count as applied and only 050 is
  // left. Running 010 again would fail, as table A exists.
  EXPECT_EQ(common::pendingSchemaScripts(db, dir, common::DbKind::Project), QStringList{"050_c.sql"});
  QString error;
  ASSERT_TRUE(common::applySchema(db, dir, common::DbKind::Project, &error)) << error.toStdString();
  // Only 050 ran, yet the two earlier names are recorded too, so later upgrades can go by name.
  EXPECT_EQ(recordedScripts(db), (QStringList{"010_a.sql", "040_b.sql", "050_c.sql"}));
  EXPECT_EQ(common::databaseSchemaVersion(db), 50);
}

TEST(Schema, ADatabaseInAPlaceThatCannotHoldItIsNamed) {
  TempHome home(TempHome::WithoutDatabases);
  // "database" is a file, so no folder can be made there.
  const QString blocked = home.file(QStringLiteral("blocked"));
  // An ordinary file takes the place where the database's parent folder would have to be.
  QFile f(blocked);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QString error;
  EXPECT_FALSE(common::applySchema(blocked + QStringLiteral("/PEDA.db"), common::builtInSchemaDir(), common::DbKind::Project, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("PEDA.db"))) << error.toStdString();
}

// A new database takes its place by a rename, which lasts only once the
// folder is synced after it: a folder that cannot be synced is told.
TEST(Schema, ANewDatabaseIsMadeOnlyWhenItsFolderTakesIt) {
  TempHome home(TempHome::WithoutDatabases);
  const QString db = home.file(QStringLiteral("database/PEDA.db"));
  QString error;
  filefailure::FailFolderSyncForTests(EIO);
  const bool made = common::applySchema(db, common::builtInSchemaDir(), common::DbKind::Project, &error);
  // The fault outlives the call that set it, so it is cleared before any check can end the test
  // and leave it to later ones.
  filefailure::FailFolderSyncForTests(0);
  EXPECT_FALSE(made);
  EXPECT_TRUE(error.contains(QDir::toNativeSeparators(db)) && error.contains(filefailure::Reason(EIO)))
      << error.toStdString();
}

// What each column is lives beside the dictionary, not in its appearance: a
// configuration database made before the role table gets it on upgrade, for
// every column of the dictionary, whatever colours the header editor wrote
// there meanwhile.
TEST(Schema, AnOlderConfigurationGetsEveryColumnsRoleWhateverItsHeaderColours) {
  TempHome home(TempHome::WithoutDatabases);
  const QString older = home.file(QStringLiteral("older"));
  ASSERT_TRUE(QDir().mkpath(older + QStringLiteral("/pedc")));
  // The configuration as the programs made it before the role table: every
  // script before it; the role table and the scripts after it are the upgrade.
  const QString roles = QStringLiteral("300_column_roles.sql");
  QStringList upgrade;
  for (const common::SchemaScript& s : common::schemaScripts(common::builtInSchemaDir(), common::DbKind::Config)) {
    // Names are compared as text, which matches number order only while the prefixes have the same
    // width: "300_" sorts after "290_", but "1000_" would sort before it. The role script itself
    // falls on the upgrade side.
    if (s.name >= roles) {
      upgrade << s.name;
      continue;
    }
    ASSERT_TRUE(QFile::copy(s.path, older + QStringLiteral("/pedc/") + s.name)) << s.name.toStdString();
  }
  // If the role script were renamed, the split above could still run but would no longer stand for
  // a configuration without roles.
  ASSERT_TRUE(upgrade.contains(roles));
  const QString db = home.file(QStringLiteral("database/PEDC.db"));
  QString error;
  ASSERT_TRUE(common::applySchema(db, older, common::DbKind::Config, &error)) << error.toStdString();
  {
    // 编辑表头 with the default colour on every column.
    CADODataBase con;
    ASSERT_TRUE(con.Open(db));
    // Every row now has the same colour and the same ZD_POINT, so neither value can tell one
    // column's role from another's.
    ASSERT_TRUE(con.Execute(QStringLiteral("UPDATE ZIDUAN SET ZD_BTBJS = '240,240,240', ZD_POINT = 3")));
  }
  EXPECT_EQ(common::pendingSchemaScripts(db, common::builtInSchemaDir(), common::DbKind::Config), upgrade);
  ASSERT_TRUE(common::applySchema(db, common::builtInSchemaDir(), common::DbKind::Config, &error))
      << error.toStdString();

  // One role for every column of the dictionary, and none for a column it lacks.
  EXPECT_EQ(
      count(db, QStringLiteral(
                    "SELECT COUNT(*) FROM (SELECT DISTINCT ZD_INTABLE, ZD_FIELD FROM ZIDUAN) z LEFT JOIN ZIDUANROLE r "
                    "ON r.ZD_INTABLE = z.ZD_INTABLE AND r.ZD_FIELD = z.ZD_FIELD WHERE r.ZD_ROLE IS NULL")),
      0);
  // The query above finds dictionary columns without a role; this one finds roles without a
  // dictionary column.
  EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM ZIDUANROLE r WHERE NOT EXISTS (SELECT 1 FROM ZIDUAN z "
                                     "WHERE z.ZD_INTABLE = r.ZD_INTABLE AND z.ZD_FIELD = r.ZD_FIELD)")),
            0);
  // An empty typing stands for NULL as well as for an empty string, since the query below folds
  // both together with IFNULL.
  struct Case {
    const char* table;
    const char* field;
    const char* role;
    const char* typing;
  };
  for (const Case& c :
       {Case{"HanShuiLvHGRec", "HSL_HG_HZGT", "reading", ""}, Case{"HanShuiLvHGRec", "HSL_HG_HZ", "table", ""},
        Case{"HanShuiLvHGRec", "HSL_HG_ST", "computed", "input"},
        Case{"HanShuiLvHGRec", "HSL_HG_HSLREC", "computed", "locked"},
        Case{"YouJiZhiZSRec", "YJZ_ZS_YJZHL", "computed", "locked"}, Case{"KeFenSXRec", "KFXS_KJ", "rows", ""},
        Case{"MiDuHDRec", "MD_HD_SMD", "computed", "typed"}, Case{"JsGmdRec", "JSGMD_TZ", "table", ""},
        Case{"KeFenYYGRec", "KFYYG_BZL", "table", ""}, Case{"HanShuiLvHGRec", "GCSY", "key", ""},
        Case{"HanShuiLvHGRec", "SYXH", "key", ""}, Case{"ShiYang", "ZKBH", "reading", ""}}) {
    CADODataBase con;
    ASSERT_TRUE(con.Open(db));
    CADORecordset rs(&con);
    ASSERT_TRUE(
        rs.Open(QStringLiteral(
                    "SELECT ZD_ROLE, IFNULL(ZD_TYPING, '') AS T FROM ZIDUANROLE WHERE ZD_INTABLE = ? AND ZD_FIELD = ?"),
                {QString::fromLatin1(c.table), QString::fromLatin1(c.field)}));
    ASSERT_FALSE(rs.IsEOF()) << c.table << "." << c.field;
    EXPECT_EQ(rs.GetString(QStringLiteral("ZD_ROLE")), QLatin1String(c.role)) << c.table << "." << c.field;
    EXPECT_EQ(rs.GetString(QStringLiteral("T")), QLatin1String(c.typing)) << c.table << "." << c.field;
  }
}

// An upgrade killed while it copies the database leaves no file that
// passes for a backup: the copy takes its dated name only once whole. The
// next start removes what the killed copy left, makes its own whole copy
// and upgrades the database.
TEST(Schema, AnUpgradeKilledDuringItsDatedCopyLeavesNoEmptyBackup) {
  TempHome home(TempHome::WithoutDatabases);
  const QString path = home.file(QStringLiteral("database/PEDA.db"));
  ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("database"))));
  // The wrapper is needed because a fatal failure inside a helper ends only the helper, and the
  // test would go on with a broken database.
  ASSERT_NO_FATAL_FAILURE(lastrelease::makeDatabase(path, common::DbKind::Project));
  {
    // The inner scope closes this connection before the fork; an SQLite connection must not be
    // carried into a child process.
    CADODataBase db;
    ASSERT_TRUE(db.Open(path));
    // Some megabytes of the laboratory's rows: the copy takes several slices.
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE Notes (TEXT_ TEXT)")));
    // The recursion yields 1 to 3000, and 500 random bytes become 1000 hex characters, so the
    // table holds about 3 MB of text.
    ASSERT_TRUE(db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                          "INSERT INTO Notes SELECT hex(randomblob(500)) FROM n")));
  }
  const QString folder = home.file(QStringLiteral("database"));
  const auto backups = [&] { return QDir(folder).entryList({QStringLiteral("PEDA备份于*.db")}, QDir::Files); };
  const auto leftovers = [&] {
    return QDir(folder).entryList({QStringLiteral("*.part"), QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden);
  };

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Killed after the first slice of the copy.
    common::setDatedCopySliceHookForTests([] { raise(SIGKILL); });
    QString message;
    common::upgradeExistingDatabase(path, common::builtInSchemaDir(), common::DbKind::Project,
                                    QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2)), &message);
    // Reached only if the hook never fired. _exit skips the destructors and exit handlers of the
    // copied test process, and the parent then sees a normal exit instead of SIGKILL.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_TRUE(backups().isEmpty()) << "a copy killed half-way is named as a backup: "
                                   << backups().join(QLatin1Char(' ')).toStdString();
  // Shows that the kill landed during the copy; had the child died earlier, the empty backup list
  // would mean nothing.
  EXPECT_FALSE(leftovers().isEmpty()) << "the copy was not under way when the program was killed";
  // The scripts must not have run yet, because the backup has to be complete before the database
  // is changed.
  EXPECT_FALSE(common::pendingSchemaScripts(path, common::builtInSchemaDir(), common::DbKind::Project).isEmpty());

  QString message;
  // The time differs from the child's 09:07:02, so the backup's name tells which run made it.
  ASSERT_TRUE(common::upgradeExistingDatabase(path, common::builtInSchemaDir(), common::DbKind::Project,
                                              QDateTime(QDate(2024, 3, 5), QTime(9, 8, 0)), &message))
      << message.toStdString();
  const QStringList copies = backups();
  // Comparing the joined list also proves there is exactly one backup, which front() below relies
  // on.
  ASSERT_EQ(copies.join(QLatin1Char(' ')).toStdString(), "PEDA备份于2024年03月05日09时08分00秒.db");
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
  const QString copy = folder + QLatin1Char('/') + copies.front();
  // The copy is the database as it was before the upgrade, whole.
  EXPECT_FALSE(common::pendingSchemaScripts(copy, common::builtInSchemaDir(), common::DbKind::Project).isEmpty());
  EXPECT_EQ(count(copy, QStringLiteral("SELECT count(*) FROM Notes")), 3000);
  EXPECT_TRUE(common::pendingSchemaScripts(path, common::builtInSchemaDir(), common::DbKind::Project).isEmpty());
}
