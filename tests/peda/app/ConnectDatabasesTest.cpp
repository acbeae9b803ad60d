#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>

#include "common/DatabaseMessages.h"
#include "common/Schema.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/COutputBar.h"
#include "peda/app/CPEDAApp.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "support/LastReleaseDatabase.h"
#include "support/ReadOnlyProjectDb.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"
#include "support/WithoutFileRights.h"

namespace {
QString dbinfo(const QString& ini, const char* key) {
  return profile::getString(QStringLiteral("dbinfo"), QString::fromLatin1(key), QStringLiteral("<none>"), ini);
}

struct App {
  TempHome home;
  CPEDAApp app;
  explicit App(const QByteArray& iniBody = {}) {
    app.m_strIniPath = home.file(QStringLiteral("PEDA.CFG"));
    QFile f(app.m_strIniPath);
    f.open(QIODevice::WriteOnly);
    f.write(iniBody);
  }
};
}  // namespace

TEST(ConnectDatabases, EmptySettingsFallBackToTheInstallationWithoutAMessage) {
  App a;
  ASSERT_TRUE(a.app.ConnectDatabases());
  const QString ini = a.app.m_strIniPath;
  EXPECT_EQ(dbinfo(ini, "dbtype"), QStringLiteral("0"));
  EXPECT_EQ(dbinfo(ini, "dbgcname"), a.home.projectDb());
  EXPECT_EQ(dbinfo(ini, "dbpzname"), a.home.configDb());
  EXPECT_TRUE(a.app.m_dbProject.IsOpen());
  EXPECT_TRUE(a.app.m_dbConfig.IsOpen());
  QString connect;
  EXPECT_TRUE(a.app.GetConnectionString(1, &connect));
  EXPECT_TRUE(connect.contains(a.home.projectDb()));
}

TEST(ConnectDatabases, MissingFilesAndTypes) {
  struct Case {
    const char* name;
    QByteArray ini;
    const char* expectedBox;  // nullptr: no box
    bool ok;
  };
  const Case cases[] = {
      {"deleted project db", "[dbinfo]\r\ndbtype=0\r\ndbgcname=/gone/PEDA.db\r\n", "未找到主数据库文件 /gone/PEDA.db", true},
      {"deleted config db", "[dbinfo]\r\ndbpzname=/gone/PEDC.db\r\n", "/gone/PEDC.db", true},
      {"type 1 has no connection", "[dbinfo]\r\ndbtype=1\r\n", nullptr, false},
      {"unknown type", "[dbinfo]\r\ndbtype=7\r\n", nullptr, false},
  };
  for (const Case& c : cases) {
    App a(c.ini);
    {
      ScriptedBoxes boxes;
      if (c.expectedBox) boxes.expect(QString::fromUtf8(c.expectedBox));
      EXPECT_EQ(a.app.ConnectDatabases(), c.ok) << c.name;
    }
    if (!c.ok) continue;
    // The fallback is written, so the next start shows no message.
    ScriptedBoxes none;
    CPEDAApp& app = a.app;
    EXPECT_TRUE(app.ConnectDatabases()) << c.name;
    EXPECT_EQ(dbinfo(app.m_strIniPath, "dbgcname"), a.home.projectDb()) << c.name;
  }
}

TEST(ConnectDatabases, FailsWithoutSettingsFileOrWithADamagedDatabase) {
  App a;
  QFile::remove(a.app.m_strIniPath);
  EXPECT_FALSE(a.app.ConnectDatabases());
  EXPECT_EQ(common::connectionFailedText(a.app.m_dbProject, a.app.m_dbConfig),
            QStringLiteral("建立数据库连接失败!请删除安装目录下的PEDA.CFG文件后再试一次"));

  // The settings' advice stands, with the reason.
  App b;
  QFile junk(b.home.file(QStringLiteral("database/junk.db")));
  junk.open(QIODevice::WriteOnly);
  junk.write(QByteArray(8192, '\x7f'));
  junk.close();
  profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), junk.fileName(), b.app.m_strIniPath);
  EXPECT_FALSE(b.app.ConnectDatabases());
  EXPECT_EQ(
      common::connectionFailedText(b.app.m_dbProject, b.app.m_dbConfig),
      QStringLiteral("建立数据库连接失败!请删除安装目录下的PEDA.CFG文件后再试一次\n文件不是数据库文件,或已损坏: ") +
          QDir::toNativeSeparators(junk.fileName()));
}

// A program started (or reconnecting) while another one holds the write
// lock of the project database waits for it: let go when the connection
// meets it, both databases connect. A lock that outlasts the wait is named
// as a lock with the file, and nothing advises to delete the settings.
TEST(ConnectDatabases, UnderAnotherProgramsWriteLockTheConnectionWaitsAndNamesTheLock) {
  App a;
  CADODataBase writer;
  ASSERT_TRUE(writer.Open(a.home.projectDb()));
  ASSERT_TRUE(writer.Execute(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO GongCheng (GCBH) VALUES ('OTHER');")));
  int waits = 0;
  a.app.m_dbProject.SetBusyTimeout(std::numeric_limits<int>::max());
  a.app.m_dbProject.SetBusyListener([&] {
    if (++waits == 1) EXPECT_TRUE(writer.CommitTransaction());
  });
  {
    ScriptedBoxes none;
    ASSERT_TRUE(a.app.ConnectDatabases()) << a.app.m_dbProject.GetLastError().toStdString();
  }
  EXPECT_GE(waits, 1);
  EXPECT_TRUE(a.app.m_dbConfig.IsOpen());
  a.app.m_dbProject.SetBusyListener(nullptr);

  ASSERT_TRUE(writer.Execute(QStringLiteral("BEGIN EXCLUSIVE")));
  a.app.m_dbProject.SetBusyTimeout(0);
  EXPECT_FALSE(a.app.ConnectDatabases());
  EXPECT_EQ(common::connectionFailedText(a.app.m_dbProject, a.app.m_dbConfig),
            QStringLiteral("建立数据库连接失败!\n数据库被其它程序锁定,等待后仍未解锁,请等其它程序写完后再试: ") +
                QDir::toNativeSeparators(a.home.projectDb()));
  writer.RollbackTransaction();
}

// The whole start under another program's exclusive lock: the schema check
// cannot read the file and takes it for neither old nor new (no dated copy,
// no upgrade), the connection waits until the lock goes and the program
// starts without a message.
TEST(ConnectDatabases, AStartUnderAnotherProgramsLockNeitherUpgradesNorGivesUp) {
  TempHome home;
  QFile(home.file(QStringLiteral("PEDA.CFG"))).open(QIODevice::WriteOnly);
  const QStringList before = QDir(home.file(QStringLiteral("database"))).entryList(QDir::Files);
  CADODataBase writer;
  ASSERT_TRUE(writer.Open(home.projectDb()));
  ASSERT_TRUE(writer.Execute(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO GongCheng (GCBH) VALUES ('OTHER');")));
  CPEDAApp app;
  int waits = 0;
  app.m_dbProject.SetBusyTimeout(std::numeric_limits<int>::max());
  app.m_dbProject.SetBusyListener([&] {
    if (++waits == 1) EXPECT_TRUE(writer.CommitTransaction());
  });
  {
    ScriptedBoxes none;
    ASSERT_TRUE(app.InitInstance({}, /*interactive=*/false));
  }
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(QDir(home.file(QStringLiteral("database"))).entryList(QDir::Files), before);
  CADORecordset rs(&app.m_dbProject);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT count(*) FROM GongCheng WHERE GCBH = 'OTHER'")));
  EXPECT_EQ(rs.GetFieldValue(0).toInt(), 1);
  app.m_dbProject.SetBusyListener(nullptr);
  app.ExitInstance();
}

// The project database may only be read by the account: the start says that
// nothing can be saved, naming the file, and so does the pane when a
// project opens; the program still starts and shows the data.
TEST(ConnectDatabases, AReadOnlyProjectDatabaseIsAnnouncedAtStartAndProjectOpen) {
  TempHome home;
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(home.projectDb()));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('P-1', '样例')")));
  }
  QFile(home.file(QStringLiteral("PEDA.CFG"))).open(QIODevice::WriteOnly);
  const QString readOnly = QStringLiteral("数据库文件只读,无法写入: ") + QDir::toNativeSeparators(home.projectDb());
  ReadOnlyProjectDb rights(home);
  if (!rights.inEffect()) GTEST_SKIP() << "the file's rights cannot be taken away here";
  CPEDAApp app;
  {
    ScriptedBoxes boxes;
    // The test thread acts as another account beside the instance check's
    // folder that the test process (root) made: that check cannot be made.
    boxes.allow(QStringLiteral("是否已在运行"));
    boxes.expect(readOnly + QStringLiteral("\n程序可以查看数据,但所做的修改都不能保存!"));
    ASSERT_TRUE(app.InitInstance({}, /*interactive=*/false));
    ASSERT_FALSE(boxes.shownTypes().isEmpty());
    EXPECT_EQ(boxes.shownTypes().last() & MB_ICONWARNING, unsigned(MB_ICONWARNING));
  }
  QStringList pane;
  SetMessageSink([&](const QString& line) { pane << line; });
  ASSERT_EQ(app.mainFrame()->OpenProject(QStringLiteral("P-1"), {}, -1), 1);
  SetMessageSink(nullptr);
  EXPECT_EQ(pane, QStringList({QStringLiteral("工程P-1中所做的修改都不能保存:"), readOnly}));
  app.ExitInstance();
}

// An installation folder whose path holds a ';' connects both databases.
TEST(ConnectDatabases, ASemicolonInTheInstallationFolder) {
  TempHome home;
  const QString folder = home.file(QStringLiteral("土工;试验"));
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/database")));
  ASSERT_TRUE(QFile::copy(home.projectDb(), folder + QStringLiteral("/database/PEDA.db")));
  ASSERT_TRUE(QFile::copy(home.configDb(), folder + QStringLiteral("/database/PEDC.db")));
  qputenv("PEDA_HOME", QFile::encodeName(folder));  // TempHome puts the old value back
  CPEDAApp app;
  app.m_strIniPath = folder + QStringLiteral("/PEDA.CFG");
  QFile(app.m_strIniPath).open(QIODevice::WriteOnly);
  ASSERT_TRUE(app.ConnectDatabases()) << app.m_dbProject.GetLastError().toStdString();
  EXPECT_EQ(app.m_dbProject.GetPath(), folder + QStringLiteral("/database/PEDA.db"));
  EXPECT_EQ(app.m_dbConfig.GetPath(), folder + QStringLiteral("/database/PEDC.db"));
  QString connect;
  ASSERT_TRUE(app.GetConnectionString(0, &connect));
  EXPECT_EQ(CADODataBase::PathFromConnectionString(connect), folder + QStringLiteral("/database/PEDC.db"));
}

namespace {
// Settings that name the two databases wherever they lie.
void nameDatabases(const QString& ini, const QString& project, const QString& config) {
  if (!project.isEmpty()) profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), project, ini);
  if (!config.isEmpty()) profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbpzname"), config, ini);
}

const QDateTime kUpgradeTime(QDate(2024, 3, 5), QTime(9, 7, 2));

// The dated copy an upgrade at kUpgradeTime makes of `db`.
QString datedCopy(const QString& db) {
  return db.left(db.size() - 3) + QStringLiteral("备份于2024年03月05日09时07分02秒.db");
}
}  // namespace

// Databases of the last release outside the installation, named in the
// settings file: the program starts on them, each upgraded after its dated
// copy, with its rows kept and the field dictionary read. The connection
// wizard's choice of such a pair is upgraded the same way.
TEST(ConnectDatabases, OlderDatabasesOutsideTheInstallationAreUpgradedWithTheirCopies) {
  TempHome home;
  const QString elsewhere = home.file(QStringLiteral("其它文件夹"));
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  const QString project = elsewhere + QStringLiteral("/PEDA.db"), config = elsewhere + QStringLiteral("/PEDC.db");
  lastrelease::makeDatabase(project, common::DbKind::Project);
  lastrelease::makeDatabase(config, common::DbKind::Config);
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(project));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('老工程', '保留')")));
  }
  const int projectWas = common::databaseSchemaVersion(project), configWas = common::databaseSchemaVersion(config);
  const QString ini = home.file(QStringLiteral("PEDA.CFG"));
  QFile(ini).open(QIODevice::WriteOnly);
  nameDatabases(ini, project, config);

  CPEDAApp app;
  app.m_now = [] { return kUpgradeTime; };
  {
    ScriptedBoxes boxes;
    boxes.allow(QStringLiteral("是否已在运行"));
    ASSERT_TRUE(app.InitInstance({}, /*interactive=*/false));
  }
  EXPECT_EQ(app.m_dbProject.GetPath(), project);
  EXPECT_EQ(app.m_dbConfig.GetPath(), config);
  EXPECT_FALSE(app.m_mapFields.isEmpty());
  for (const auto& [db, kind, was] : {std::tuple{project, common::DbKind::Project, projectWas},
                                      std::tuple{config, common::DbKind::Config, configWas}}) {
    EXPECT_TRUE(common::pendingSchemaScripts(db, common::builtInSchemaDir(), kind).isEmpty()) << db.toStdString();
    EXPECT_EQ(common::databaseSchemaVersion(datedCopy(db)), was) << db.toStdString();
  }
  CADORecordset rs(&app.m_dbProject);
  ASSERT_TRUE(rs.Open(QStringLiteral("select GC_GCMC from GongCheng where GCBH = ?"), {QStringLiteral("老工程")}));
  EXPECT_EQ(rs.GetString(QStringLiteral("GC_GCMC")), QStringLiteral("保留"));
  rs.Close();

  // Another older pair chosen in the wizard.
  const QString project2 = elsewhere + QStringLiteral("/第二/PEDA.db"),
                config2 = elsewhere + QStringLiteral("/第二/PEDC.db");
  ASSERT_TRUE(QDir().mkpath(elsewhere + QStringLiteral("/第二")));
  lastrelease::makeDatabase(project2, common::DbKind::Project);
  lastrelease::makeDatabase(config2, common::DbKind::Config);
  nameDatabases(ini, project2, config2);
  QString why;
  ASSERT_TRUE(app.ReconnectDatabases(&why)) << why.toStdString();
  EXPECT_EQ(app.m_dbConfig.GetPath(), config2);
  for (const QString& db : {project2, config2}) EXPECT_TRUE(QFileInfo::exists(datedCopy(db))) << db.toStdString();
  EXPECT_FALSE(app.m_mapFields.isEmpty());
  app.ExitInstance();
}

// An older database that cannot take the schema is refused, named with the
// reason, and nothing is written to it (no copy beside it either): the start
// ends with that message, and the wizard's reconnect keeps the connection it had.
TEST(ConnectDatabases, AnOlderDatabaseThatCannotBeUpgradedIsRefusedByName) {
  struct Held {
    std::unique_ptr<WithoutFileRights> rights;
    CADODataBase other;
  };
  struct Case {
    const char* what;
    const char* reason;
    // Made once, before the file's bytes are taken as they were.
    std::function<bool(const QString& db)> prepare;
    // Held while the program meets the file; false when this machine cannot hold it.
    std::function<bool(const QString& db, Held* held)> hold;
  };
  const auto nothing = [](const QString&) { return true; };
  const auto holdNothing = [](const QString&, Held*) { return true; };
  const Case cases[] = {
      {"read-only", "数据库文件只读", nothing,
       [](const QString& db, Held* held) {
         held->rights = std::make_unique<WithoutFileRights>(
             db, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
         return held->rights->inEffect();
       }},
      {"newer", "较新版本的程序",
       [](const QString& db) {
         CADODataBase newer;
         return newer.Open(db) && newer.Execute(QStringLiteral("PRAGMA user_version = 9999"));
       },
       holdNothing},
      {"locked", "锁定", nothing,
       [](const QString& db, Held* held) {
         held->other.SetBusyTimeout(0);
         held->other.SetAnotherProgram(true);
         return held->other.Open(db) && held->other.BeginTransaction();
       }},
  };
  for (const Case& c : cases) {
    TempHome home;
    const QString elsewhere = home.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString project = elsewhere + QStringLiteral("/PEDA.db");
    lastrelease::makeDatabase(project, common::DbKind::Project);
    ASSERT_TRUE(c.prepare(project)) << c.what;
    const auto bytes = [&] {
      QFile f(project);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    const QString ini = home.file(QStringLiteral("PEDA.CFG"));
    QFile(ini).open(QIODevice::WriteOnly);
    // The account that meets a read-only file still reads and writes the rest.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (const QString& f : {ini, home.projectDb(), home.configDb()}) QFile::setPermissions(f, everyone);
    for (const QString& d : {home.path(), elsewhere, home.file(QStringLiteral("database"))})
      QFile::setPermissions(d, everyone | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    nameDatabases(ini, project, {});

    CPEDAApp app;
    app.m_now = [] { return kUpgradeTime; };
    {
      Held held;
      if (!c.hold(project, &held)) {
        if (std::string(c.what) == "read-only") continue;  // the file's rights cannot be taken away here
        FAIL() << c.what;
      }
      ScriptedBoxes boxes;
      boxes.allow(QStringLiteral("是否已在运行"));
      boxes.expect(QStringLiteral("【") + QDir::toNativeSeparators(project) + QStringLiteral("】"));
      EXPECT_FALSE(app.InitInstance({}, /*interactive=*/false)) << c.what;
      ASSERT_FALSE(boxes.shown().isEmpty()) << c.what;
      EXPECT_TRUE(boxes.shown().last().contains(QString::fromUtf8(c.reason)))
          << c.what << ": " << boxes.shown().last().toStdString();
    }
    app.ExitInstance();

    // The wizard's choice of the same file: refused by name, the installation's pair kept.
    nameDatabases(ini, home.projectDb(), home.configDb());
    ASSERT_TRUE(app.ConnectDatabases()) << c.what;
    ASSERT_TRUE(app.LoadFieldDictionary()) << c.what;
    nameDatabases(ini, project, {});
    {
      Held held;
      ASSERT_TRUE(c.hold(project, &held)) << c.what;
      QString why;
      EXPECT_FALSE(app.ReconnectDatabases(&why)) << c.what;
      EXPECT_TRUE(why.contains(QDir::toNativeSeparators(project)) && why.contains(QString::fromUtf8(c.reason)))
          << c.what << ": " << why.toStdString();
    }
    EXPECT_EQ(app.m_dbProject.GetPath(), home.projectDb()) << c.what;
    app.m_dbProject.Close();
    app.m_dbConfig.Close();
    EXPECT_TRUE(bytes() == before) << c.what << ": the file was written";
    EXPECT_FALSE(QFileInfo::exists(datedCopy(project))) << c.what;
  }
}

// The dictionary's tables are named with their database when one cannot be read.
TEST(FieldDictionary, ATableThatCannotBeReadIsNamedWithItsDatabase) {
  TempHome home;
  {
    CADODataBase config;
    ASSERT_TRUE(config.Open(home.configDb()));
    ASSERT_TRUE(config.Execute(QStringLiteral("DROP TABLE ZIDUANCHECK")));
  }
  QFile(home.file(QStringLiteral("PEDA.CFG"))).open(QIODevice::WriteOnly);
  CPEDAApp app;
  ScriptedBoxes boxes;
  boxes.allow(QStringLiteral("是否已在运行"));
  boxes.expect(QStringLiteral("读入数据表失败!\n配置数据库【") + QDir::toNativeSeparators(home.configDb()) +
               QStringLiteral("】中的数据表ZIDUANCHECK不能读取:"));
  EXPECT_FALSE(app.InitInstance({}, /*interactive=*/false));
  app.ExitInstance();
}

TEST(UpgradeDatabase, OlderDatabaseIsCopiedThenUpgradedOnce) {
  TempHome home(TempHome::WithoutDatabases);
  CPEDAApp app;
  app.m_strIniPath = home.file(QStringLiteral("PEDA.CFG"));
  app.m_strSchemaDir = home.file(QStringLiteral("schema"));
  QFile(app.m_strIniPath).open(QIODevice::WriteOnly);

  // An "old" project database: only the first schema file applied, with a row.
  const QString oldSchema = home.file(QStringLiteral("oldschema"));
  QDir().mkpath(oldSchema + QStringLiteral("/peda"));
  QFile::copy(home.file(QStringLiteral("schema/peda/001_base.sql")), oldSchema + QStringLiteral("/peda/001_base.sql"));
  QString error;
  ASSERT_TRUE(common::applySchema(home.projectDb(), oldSchema, common::DbKind::Project, &error)) << error.toStdString();
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(home.projectDb()));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('老工程', '保留')")));
  }
  // A newer schema file arrives with the program.
  QFile extra(home.file(QStringLiteral("schema/peda/900_upgrade_probe.sql")));
  ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
  extra.write("CREATE TABLE UpgradeProbe (X INTEGER);");
  extra.close();

  ASSERT_TRUE(app.UpgradeDatabase());
  const QStringList copies = QDir(home.file(QStringLiteral("database"))).entryList({QStringLiteral("PEDA备份于*.db")});
  ASSERT_EQ(copies.size(), 1);
  EXPECT_EQ(common::databaseSchemaVersion(home.file(QStringLiteral("database/")) + copies.front()), 1);
  EXPECT_EQ(common::databaseSchemaVersion(home.projectDb()), 900);
  EXPECT_TRUE(QFile::exists(home.configDb()));  // a missing database is created
  EXPECT_EQ(profile::getString(QStringLiteral("VERSIONDB"), QStringLiteral("DBUPDATE"), {}, app.m_strIniPath), QStringLiteral("1"));
  CADODataBase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(QStringLiteral("select GC_GCMC from GongCheng where GCBH = ?"), {QStringLiteral("老工程")}));
  EXPECT_EQ(rs.GetString(QStringLiteral("GC_GCMC")), QStringLiteral("保留"));
  EXPECT_TRUE(db.TableExists(QStringLiteral("UpgradeProbe")));

  // The second start neither copies nor upgrades.
  ASSERT_TRUE(app.UpgradeDatabase());
  EXPECT_EQ(QDir(home.file(QStringLiteral("database"))).entryList({QStringLiteral("PEDA备份于*.db")}).size(), 1);
}

TEST(UpgradeDatabase, NoCopyMeansNoUpgrade) {
  TempHome home(TempHome::WithoutDatabases);
  CPEDAApp app;
  app.m_strIniPath = home.file(QStringLiteral("PEDA.CFG"));
  app.m_strSchemaDir = home.file(QStringLiteral("schema"));
  QFile(app.m_strIniPath).open(QIODevice::WriteOnly);
  const QString oldSchema = home.file(QStringLiteral("oldschema"));
  QDir().mkpath(oldSchema + QStringLiteral("/peda"));
  QFile::copy(home.file(QStringLiteral("schema/peda/001_base.sql")), oldSchema + QStringLiteral("/peda/001_base.sql"));
  QString error;
  ASSERT_TRUE(common::applySchema(home.projectDb(), oldSchema, common::DbKind::Project, &error));
  QFile extra(home.file(QStringLiteral("schema/peda/900_upgrade_probe.sql")));
  extra.open(QIODevice::WriteOnly);
  extra.write("CREATE TABLE UpgradeProbe (X INTEGER);");
  extra.close();
  // Something that is not a copy already holds the copy's name.
  const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 2));
  app.m_now = [when] { return when; };
  ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("database/PEDA备份于2024年03月05日09时07分02秒.db"))));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("升级前不能备份"));
    EXPECT_FALSE(app.UpgradeDatabase());
  }
  EXPECT_EQ(common::databaseSchemaVersion(home.projectDb()), 1);
  EXPECT_EQ(profile::getInt(QStringLiteral("VERSIONDB"), QStringLiteral("DBUPDATE"), 0, app.m_strIniPath), 0);
}

TEST(UpgradeDatabase, AnEmptyInstallationFolderGetsWorkingDatabases) {
  // No schema folder, no database folder: the program's own schema makes both.
  TempHome home(TempHome::WithoutDatabases);
  ASSERT_TRUE(QDir(home.file(QStringLiteral("schema"))).removeRecursively());
  ASSERT_TRUE(QDir(home.file(QStringLiteral("database"))).removeRecursively());
  CPEDAApp app;
  app.m_strIniPath = home.file(QStringLiteral("PEDA.CFG"));
  QFile(app.m_strIniPath).open(QIODevice::WriteOnly);
  ASSERT_TRUE(app.UpgradeDatabase());
  ASSERT_TRUE(app.ConnectDatabases());
  EXPECT_TRUE(app.LoadFieldDictionary());
  EXPECT_FALSE(app.m_mapFields.isEmpty());
  EXPECT_TRUE(app.m_dbProject.TableExists(QStringLiteral("ShiYang")));
}

// An older database holding test rows whose specimen is missing, and a
// specimen whose project is gone: the upgrade keeps them apart and the start
// that upgraded names each once in the pane (project, specimen, table,
// rows), and says that older programs on the file must be updated before
// they write to it; the next start says nothing of either.
TEST(UpgradeDatabase, TheUpgradeNamesTheRowsItKeptApartAndTheOlderProgramsOnce) {
  TempHome home(TempHome::WithoutDatabases);
  lastrelease::makeDatabase(home.projectDb(), common::DbKind::Project);
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(home.projectDb()));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1'), (5, 'ZK5', '1')")));
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (1, 'ZK1', '1', 21.5), "
                                  "(1, 'ZK1', '2', 23.8), (5, 'ZK5', '1', 30.1)")));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH) VALUES (1, 'ZK1', '2', 1), (1, 'ZK1', '2', 2)")));
  }
  const auto start = [] {
    CPEDAApp app;
    app.m_strDisplay = QStringLiteral(":7");
    ScriptedBoxes boxes;
    boxes.allow(QStringLiteral("是否已在运行"));
    EXPECT_TRUE(app.InitInstance({}, /*interactive=*/false));
    QStringList lines = app.mainFrame() ? app.mainFrame()->outputBar()->Lines() : QStringList();
    app.ExitInstance();
    return lines;
  };
  const QStringList first = start();
  const QString shown = QDir::toNativeSeparators(home.projectDb());
  const QStringList named{
      QStringLiteral("升级数据库【%1】时，下列数据已另存(工程号记为负数)，没有删除，以后新建的同编号试样不会继承它们：")
          .arg(shown),
      QStringLiteral("工程【P-1】试样【ZK1-2】：土样表中没有该试样的试验数据，表【含水率 - 汇总表】中1行"),
      QStringLiteral("工程【P-1】试样【ZK1-2】：土样表中没有该试样的试验数据，表【含水率试验记录(烘干法)】中2行"),
      QStringLiteral("已删除工程的试样【ZK5-1】：土样表中没有该试样的试验数据，表【含水率 - 汇总表】中1行"),
      QStringLiteral("已删除工程的试样【ZK5-1】：工程已不存在的试样，表【试样基本数据】中1行"),
      QStringLiteral("数据库【%1】已升级:共用这个数据库的其它计算机或其它安装中的旧版本程序(主程序和成果表格程序)"
                     "必须先更新到本版本,才能写入这个数据库,否则它们的一些修改(例如给有试验数据的试样改名)"
                     "会被数据库拒绝!")
          .arg(shown),
  };
  for (const QString& line : named) EXPECT_EQ(first.count(line), 1) << line.toStdString();
  const QStringList second = start();
  for (const QString& line : named) EXPECT_FALSE(second.contains(line)) << line.toStdString();
}

TEST(UpgradeDatabase, ADatabaseThatCannotBeMadeIsNamedAndLeavesNoFile) {
  TempHome home(TempHome::WithoutDatabases);
  // A schema whose first project script fails.
  const QString schema = home.file(QStringLiteral("badschema"));
  QDir().mkpath(schema + QStringLiteral("/peda"));
  QFile bad(schema + QStringLiteral("/peda/001_bad.sql"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("CREATE TABLE A (X INTEGER); INSERT INTO Nowhere VALUES (1);");
  bad.close();
  CPEDAApp app;
  app.m_strIniPath = home.file(QStringLiteral("PEDA.CFG"));
  app.m_strSchemaDir = schema;
  QFile(app.m_strIniPath).open(QIODevice::WriteOnly);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("001_bad.sql"));
    EXPECT_FALSE(app.UpgradeDatabase());
  }
  EXPECT_FALSE(QFile::exists(home.projectDb()));
  EXPECT_TRUE(QDir(home.file(QStringLiteral("database"))).entryList(QDir::Files).isEmpty());
}

TEST(FieldDictionary, LoadsRowsWithFallbacksAndOptionsWithDefaults) {
  App a;
  ASSERT_TRUE(a.app.ConnectDatabases());
  ASSERT_TRUE(a.app.m_dbConfig.Execute(QStringLiteral(
      "INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES ('T', 'ZERO', 'z', 0, 2), ('T', 'NEG', 'n', -30, 1)")));
  ASSERT_TRUE(a.app.LoadFieldDictionary());
  CFieldInfo info;
  ASSERT_TRUE(a.app.LookupField(QStringLiteral("T"), QStringLiteral("ZERO"), info));
  EXPECT_FLOAT_EQ(info.m_fWidth, 50.0f);
  ASSERT_TRUE(a.app.LookupField(QStringLiteral("T"), QStringLiteral("NEG"), info));
  EXPECT_FLOAT_EQ(info.m_fWidth, -30.0f);
  ASSERT_TRUE(a.app.LookupField(QStringLiteral("ShiYang"), QStringLiteral("SY_HSL"), info));
  EXPECT_EQ(info.m_nDispStyle, 4);
  EXPECT_FALSE(a.app.LookupField(QStringLiteral("shiyang"), QStringLiteral("SY_HSL"), info));  // keys compare exactly

  profile::writeString(QStringLiteral("XUANXIANG"), QStringLiteral("EnterDirection"), QStringLiteral("1"), a.app.m_strIniPath);
  profile::writeString(QStringLiteral("XUANXIANG"), QStringLiteral("CURROWCOLOR"), QStringLiteral("1, 2"), a.app.m_strIniPath);
  ASSERT_TRUE(a.app.LoadOptions());
  EXPECT_EQ(g_nEnterDirection, 1);
  EXPECT_EQ(g_clrCurRow, QColor(0, 0, 0));  // two numbers give black
  EXPECT_EQ(g_clrEvenRow, QColor(234, 234, 234));
  EXPECT_EQ(g_nShowNewMode_HSL, 1);
  EXPECT_EQ(g_nCellTipsDelay, 200);
  ResetOptionsToDefaults();
  QFile::remove(a.app.m_strIniPath);
  EXPECT_FALSE(a.app.LoadOptions());
}
