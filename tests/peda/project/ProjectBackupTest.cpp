#include <gtest/gtest.h>

#include "peda/formview/StoredResults.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <optional>

#include "peda/core/PedaGlobals.h"
#include "peda/project/ProjectBackupRules.h"
#include "peda/project/ProjectMaintenance.h"
#include "platform/profile/Profile.h"
#include "platform/text/FileFailure.h"
#include "ProjectTestData.h"
#include "support/FullDiskVfs.h"
#include "support/QueryRows.h"
#include "support/ScriptedBoxes.h"
#include "peda/core/FormHost.h"
#include "support/peda/PedaTestApp.h"

using namespace projecttest;

namespace {
const QStringList kProjectTables = {"GongCheng", "ShiYang", "FixShenTou", "FixShenTouRec", "FixYouJiZhi", "FixBeiZhu"};

QMap<QString, QStringList> snapshot(PedaTestApp& t, int id) {
  QMap<QString, QStringList> rows;
  for (const QString& table : kProjectTables) rows[table] = projectRows(t, table, id);
  return rows;
}

// Remembers what a restore asked the main window to open.
struct OpenedProjects {
  QStringList calls;
  OpenedProjects() {
    ProjectMaintenance::SetOpenProjectHandler([this](const QString& number, const QString& name, int id) {
      calls << QStringLiteral("%1|%2|%3").arg(number, name).arg(id);
      return true;
    });
  }
  ~OpenedProjects() { ProjectMaintenance::SetOpenProjectHandler(nullptr); }
};

ProjectMaintenance maintenance() {
  ProjectMaintenance pm;
  pm.m_now = fixedTime;
  return pm;
}

// A project with specimens and test rows; returns its id.
int fillProject(PedaTestApp& t, const QString& number, const QString& name) {
  const int id = t.createProject(number, name);
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_ST"), QStringLiteral("SY_YJZ")});
  t.addSpecimen(QStringLiteral("ZK'2"), QStringLiteral("3"), 2.5, {QStringLiteral("SY_ST")});
  addRow(t, QStringLiteral("FixShenTou"), id, QStringLiteral("ZK1"), QStringLiteral("1"), 21.34, QStringLiteral("烘干法"));
  addRow(t, QStringLiteral("FixShenTou"), id, QStringLiteral("ZK'2"), QStringLiteral("3"), 18.2, QStringLiteral("烘干法"));
  addRow(t, QStringLiteral("FixYouJiZhi"), id, QStringLiteral("ZK1"), QStringLiteral("1"), 2.71);
  addRow(t, QStringLiteral("FixBeiZhu"), id, QStringLiteral("ZK1"), QStringLiteral("1"), {}, QStringLiteral("含砾"));
  for (int i = 1; i <= 2; ++i)
    exec(t.app().m_dbProject, QStringLiteral("INSERT INTO FixShenTouRec VALUES (?, 'ZK1', '1', ?, ?, ?)"),
         {id, i, QStringLiteral("H%1").arg(i), 30.0 + i});
  return id;
}
}  // namespace

TEST(ProjectBackup, RestoreIntoAnEmptyInstallationGivesTheSameRows) {
  QTemporaryDir out;
  QString file;
  QMap<QString, QStringList> before;
  {
    PedaTestApp t;
    addTestTables(t);
    const int other = t.createProject(QStringLiteral("P-0"), QStringLiteral("另一工程"));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_ST")});
    addRow(t, QStringLiteral("FixShenTou"), other, QStringLiteral("ZK1"), QStringLiteral("1"), 30.1);
    const int id = fillProject(t, QStringLiteral("P-1"), QStringLiteral("西安'地铁"));
    exec(t.app().m_dbProject, QStringLiteral("INSERT INTO FixNotBackedUp VALUES (?, 'ZK1', '1')"), {id});
    exec(t.app().m_dbConfig, QStringLiteral("INSERT INTO FixHeZhong VALUES (0, 'A1', 12.5), (0, 'A2', 13.0), (1, 'B1', 99)"));
    before = snapshot(t, id);
    ASSERT_EQ(before[QStringLiteral("FixShenTou")].size(), 2);

    PaneLines pane;
    ProjectMaintenance pm = maintenance();
    ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("西安'地铁")}}, out.path()));
    file = out.filePath(QStringLiteral("PEDABak_西安'地铁_2024-3-5-9.db"));
    EXPECT_EQ(pm.WrittenFiles(), QStringList{file});
    EXPECT_EQ(pane.text(), QStringLiteral("工程备份文件：\n%1\n生成完毕!").arg(QDir::toNativeSeparators(file)));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});  // no partial file left

    // This project's rows only, the current set's configuration rows, the dictionary and both versions.
    CADODataBase bak;
    ASSERT_TRUE(bak.Open(file));
    EXPECT_EQ(count(bak, QStringLiteral("SELECT count(*) FROM ShiYang WHERE GCSY <> ?"), {id}), 0);
    EXPECT_EQ(count(bak, QStringLiteral("SELECT count(*) FROM FixShenTou")), 2);
    EXPECT_EQ(dump(bak, QStringLiteral("FixHeZhong"), {}, {}, {}), (QStringList{"0|A1|12.5", "0|A2|13"}));
    EXPECT_EQ(count(bak, QStringLiteral("SELECT count(*) FROM DATATABLE WHERE NAME = 'FixHeZhong' AND PZBZ = 0")), 1);
    // The shipped configuration set travels with the project, for a later configuration restore.
    for (const char* table : {"PERSON", "LVHE", "BZPYT", "JingYanGongShiBZ"})
      EXPECT_EQ(count(bak, QStringLiteral("SELECT count(*) FROM %1 WHERE PZBZ <> 0").arg(QLatin1String(table))), 0) << table;
    EXPECT_GT(count(bak, QStringLiteral("SELECT count(*) FROM LVHE")), 0);
    EXPECT_EQ(count(bak, QStringLiteral("SELECT count(*) FROM PERSON")),
              count(t.app().m_dbConfig, QStringLiteral("SELECT count(*) FROM PERSON WHERE PZBZ = 0")));
    EXPECT_EQ(dump(bak, QStringLiteral("version"), {}, {}, {}), QStringList{"3.5"});
    EXPECT_EQ(dump(bak, QStringLiteral("pzversion"), {}, {}, {}), QStringList{"3.5"});
    EXPECT_FALSE(bak.TableExists(QStringLiteral("FixNotBackedUp")));
  }

  PedaTestApp t;
  addTestTables(t);
  OpenedProjects opened;
  ProjectMaintenance pm = maintenance();
  ASSERT_TRUE(pm.RestoreProjectFiles({file}));
  ASSERT_EQ(opened.calls, QStringList{QStringLiteral("P-1|西安'地铁|1")});
  for (const QString& table : kProjectTables) EXPECT_EQ(projectRows(t, table, 1), before[table]) << table.toStdString();
  EXPECT_EQ(count(t.app().m_dbConfig, QStringLiteral("SELECT count(*) FROM FixHeZhong")), 0);  // configuration stays
}

TEST(ProjectBackup, RestoreOverAnExistingProjectReplacesItsRows) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  const int keep = fillProject(t, QStringLiteral("P-0"), QStringLiteral("别的"));
  const int id = fillProject(t, QStringLiteral("P-1"), QStringLiteral("一号"));
  ProjectMaintenance pm = maintenance();
  ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
  const QString file = pm.WrittenFiles().value(0);
  const auto atBackup = snapshot(t, id);
  const auto otherProject = snapshot(t, keep);
  const QString identities = QStringLiteral("SELECT group_concat(SY_ID) FROM ShiYang WHERE GCSY = ?");
  QString identitiesAtBackup;
  {
    CADORecordset rs(&t.app().m_dbProject);
    ASSERT_TRUE(rs.Open(identities, {id}));
    identitiesAtBackup = rs.GetFieldValue(0).toString();
  }
  ASSERT_FALSE(identitiesAtBackup.isEmpty());

  // Work goes on after the backup.
  t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 4.0, {QStringLiteral("SY_ST")});
  addRow(t, QStringLiteral("FixShenTou"), id, QStringLiteral("ZK2"), QStringLiteral("1"), 5.0);
  exec(t.app().m_dbProject, QStringLiteral("UPDATE FixShenTou SET ST_V = 99 WHERE GCSY = ?"), {id});
  exec(t.app().m_dbProject, QStringLiteral("UPDATE GongCheng SET GC_GCMC = '改名' WHERE GCSY = ?"), {id});
  const auto changed = snapshot(t, id);

  OpenedProjects opened;
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("待恢复的工程【一号】已存在于当前数据库中,确认要进行恢复吗?"), IDNO);
    EXPECT_TRUE(pm.RestoreProjectFiles({file}));
    // 是 overwrites the project's data: 否 has the focus.
    ASSERT_EQ(boxes.shownTypes().size(), 1);
    EXPECT_TRUE(boxes.shownTypes().first() & MB_DEFBUTTON2);
  }
  EXPECT_EQ(snapshot(t, id), changed);
  EXPECT_TRUE(opened.calls.isEmpty());

  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("待恢复的工程【一号】已存在于当前数据库中"), IDYES);
    EXPECT_TRUE(pm.RestoreProjectFiles({file}));
  }
  const auto restored = snapshot(t, id);
  for (const QString& table : kProjectTables) EXPECT_EQ(restored[table], atBackup[table]) << table.toStdString();
  // The restored specimens are rows made anew: no window that held one of
  // the replaced rows takes a restored one for it.
  EXPECT_EQ(count(t.app().m_dbProject,
                  QStringLiteral("SELECT count(*) FROM ShiYang WHERE GCSY = ? AND (SY_ID IS NULL OR instr(',' || ? || ',', ',' || SY_ID || ',') > 0)"),
                  {id, identitiesAtBackup}),
            0);
  EXPECT_EQ(snapshot(t, keep), otherProject);
  EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM GongCheng")), 2);
  // The project restored is the open one: it stays open, not opened again.
  EXPECT_EQ(formHost().Project().id, id);
  EXPECT_TRUE(opened.calls.isEmpty());
}

TEST(ProjectBackup, AFailingTableLeavesTheProjectAsItWas) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  const int id = fillProject(t, QStringLiteral("P-1"), QStringLiteral("一号"));
  ProjectMaintenance pm = maintenance();
  ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
  const QString file = pm.WrittenFiles().value(0);
  {
    CADODataBase bak;
    ASSERT_TRUE(bak.Open(file));
    exec(bak, QStringLiteral("UPDATE FixYouJiZhi SET YJZ_V = -1"));
  }
  // FixYouJiZhi comes after GongCheng, ShiYang and FixShenTou; its refusal must undo them too.
  exec(t.app().m_dbProject, QStringLiteral("CREATE TRIGGER no_negative BEFORE INSERT ON FixYouJiZhi WHEN NEW.YJZ_V < 0 "
                                           "BEGIN SELECT RAISE(ABORT, 'negative'); END"));
  exec(t.app().m_dbProject, QStringLiteral("UPDATE FixShenTou SET ST_V = 77 WHERE GCSY = ?"), {id});
  const auto before = snapshot(t, id);
  // The failure names the table as the windows do.
  exec(t.app().m_dbConfig, QStringLiteral("UPDATE DATATABLE SET CAPTION = '有机质 - 汇总表' WHERE NAME = 'FixYouJiZhi'"));

  OpenedProjects opened;
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("待恢复的工程【一号】已存在于当前数据库中"), IDYES);
    boxes.expect(QStringLiteral("恢复工程【一号】时出错(表【有机质 - 汇总表】: negative)"), IDOK);
    EXPECT_FALSE(pm.RestoreProjectFiles({file}));
  }
  EXPECT_EQ(snapshot(t, id), before);
  EXPECT_TRUE(opened.calls.isEmpty());
}

TEST(ProjectBackup, TheRecentListFollowsADeletedProjectRestoredUnderANewId) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  const int other = fillProject(t, QStringLiteral("P-2"), QStringLiteral("二号"));
  const int id = fillProject(t, QStringLiteral("P-1"), QStringLiteral("一号"));
  ProjectMaintenance pm = maintenance();
  ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
  ASSERT_TRUE(pm.DeleteProject(id));
  const QString ini = t.app().GetIniFile();
  ASSERT_FALSE(ini.isEmpty());
  const QStringList recent = {QString::number(other), QString::number(id), QStringLiteral("9999")};
  for (int i = 0; i < recent.size(); ++i) profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT%1").arg(i), recent[i], ini);

  OpenedProjects opened;
  ASSERT_TRUE(pm.RestoreProjectFiles({pm.WrittenFiles().value(0)}));
  const int restored = count(t.app().m_dbProject, QStringLiteral("SELECT GCSY FROM GongCheng WHERE GCBH = 'P-1'"));
  ASSERT_NE(restored, id);
  QStringList now;
  for (int i = 0; i < 4; ++i) now << profile::getString(QStringLiteral("OPEN"), QStringLiteral("PROJECT%1").arg(i), QString(), ini);
  EXPECT_EQ(now, (QStringList{QString::number(other), QString::number(restored), QStringLiteral("9999"), QString()}));
}

TEST(ProjectBackup, ACraftedBackupDoesNoHarm) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  const int id = fillProject(t, QStringLiteral("P-1"), QStringLiteral("一号"));
  ProjectMaintenance pm = maintenance();
  ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
  const QString file = pm.WrittenFiles().value(0);
  ASSERT_TRUE(pm.DeleteProject(id));

  const QString evilNumber = QStringLiteral("X'); DROP TABLE ShiYang; --");
  const QString evilTable = QStringLiteral("ShiYang\"; DROP TABLE GongCheng; --");
  const QString evilValue = QStringLiteral("'); DELETE FROM ShiYang; --");
  {
    CADODataBase bak;
    ASSERT_TRUE(bak.Open(file));
    exec(bak, QStringLiteral("UPDATE GongCheng SET GCBH = ?, GC_GCMC = ?"), {evilNumber, QStringLiteral("名'称")});
    exec(bak, QStringLiteral("CREATE TABLE %1 (GCSY INTEGER, ZKBH TEXT)").arg(sqlIdentifier(evilTable)));
    exec(bak, QStringLiteral("INSERT INTO %1 VALUES (?, 'x')").arg(sqlIdentifier(evilTable)), {id});
    exec(bak, QStringLiteral("INSERT INTO DATATABLE (NAME, PZBZ, INDB, HFSJYXJ) VALUES (?, 0, 0, 1), ('PERSON', 0, 0, 2), "
                             "('FixShenTou''; DELETE FROM ShiYang; --', 0, 0, 3)"),
         {evilTable});
    exec(bak, QStringLiteral("UPDATE FixShenTou SET ST_NOTE = ?"), {evilValue});
  }
  const QStringList tablesBefore = t.app().m_dbProject.GetTableNames();
  exec(t.app().m_dbProject, QStringLiteral("INSERT INTO GongCheng (GCBH) VALUES ('P-9')"));
  const int other = static_cast<int>(t.app().m_dbProject.GetLastInsertId());
  exec(t.app().m_dbProject, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (?, 'ZK9', '1')"), {other});

  OpenedProjects opened;
  ASSERT_TRUE(pm.RestoreProjectFiles({file}));
  CADODataBase& db = t.app().m_dbProject;
  EXPECT_EQ(db.GetTableNames(), tablesBefore);
  ASSERT_EQ(opened.calls.size(), 1);
  const int restored = opened.calls[0].section(QLatin1Char('|'), -1).toInt();
  EXPECT_EQ(dump(db, QStringLiteral("GongCheng"), QStringLiteral("GCSY = ?"), {restored}).value(0).section(QLatin1Char('|'), 0, 1),
            evilNumber + QStringLiteral("|名'称"));
  EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM ShiYang WHERE GCSY = ?"), {restored}), 2);
  EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM ShiYang WHERE GCSY = ?"), {other}), 1);
  EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM FixShenTou WHERE GCSY = ? AND ST_NOTE = ?"), {restored, evilValue}), 2);
}

TEST(ProjectBackup, AskingBeforeOverwritingStopsTheRunOnNo) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  QList<ProjectRef> projects;
  for (const char* name : {"一", "二", "三"}) {
    const QString n = QString::fromUtf8(name);
    projects << ProjectRef{t.createProject(QStringLiteral("P-") + n, n), QStringLiteral("P-") + n, n};
  }
  auto fileOf = [&](const char* name) { return out.filePath(QStringLiteral("PEDABak_%1_2024-3-5-9.db").arg(QString::fromUtf8(name))); };
  {
    QFile old(fileOf("二"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old backup");
  }
  ProjectMaintenance pm = maintenance();
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("已存在当前工程的备份文件，是否进行新的备份?\n注意：新的备份将覆盖掉旧的备份!"), IDNO);
    EXPECT_FALSE(pm.BackupProjectsTo(projects, out.path()));
  }
  EXPECT_TRUE(QFileInfo::exists(fileOf("一")));
  QFile old(fileOf("二"));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old backup"));
  old.close();
  EXPECT_FALSE(QFileInfo::exists(fileOf("三")));

  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("已存在当前工程的备份文件"), IDYES).expect(QStringLiteral("已存在当前工程的备份文件"), IDYES);
    EXPECT_TRUE(pm.BackupProjectsTo(projects, out.path()));
  }
  CADODataBase bak;
  ASSERT_TRUE(bak.Open(fileOf("二")));
  EXPECT_EQ(dump(bak, QStringLiteral("GongCheng")).value(0).section(QLatin1Char('|'), 0, 1), QStringLiteral("P-二|二"));
  EXPECT_TRUE(QFileInfo::exists(fileOf("三")));
}

TEST(ProjectBackup, FailuresAreReportedAndLeaveNoFile) {
  struct Case {
    const char* name;
    std::function<void(PedaTestApp&)> prepare;
    const char* folder;  // inside the output folder; "" = the folder itself
    const char* box;     // nullptr: no box
    const char* pane;    // nullptr: nothing in the pane
    const char* reason = nullptr;  // the system's words, also in the pane
    bool fullDisk = false;         // the disk fills up once the backup file is there
  };
  const Case cases[] = {
      {"template neither there nor makeable",
       [](PedaTestApp& t) { QDir().mkpath(t.home().file(QStringLiteral("PEDABak.md_"))); }, "",
       "原始备份文件PEDABak.md_不存在!请查找执行文件目录下有无PEDABak.md_，若没有建议重新安装土工试验!", nullptr},
      {"template holding tables",
       [](PedaTestApp& t) { QFile::copy(t.home().projectDb(), t.home().file(QStringLiteral("PEDABak.md_"))); }, "",
       nullptr, "备份失败!PEDABak.md_"},
      {"a marked table without project ids",
       [](PedaTestApp& t) {
         exec(t.app().m_dbProject, QStringLiteral("CREATE TABLE NoKey (A INTEGER)"));
         exec(t.app().m_dbConfig, QStringLiteral("INSERT INTO DATATABLE (NAME, PZBZ, INDB, HFSJYXJ) VALUES ('NoKey', 0, 0, 9)"));
       },
       "", nullptr, "备份失败!NoKey"},
      {"folder missing", [](PedaTestApp&) {}, "gone", nullptr, "目标磁盘空间可能不够,无法进行工程备份!\n无法写入文件 ",
       "：文件夹不存在"},
      {"disk full while the tables are copied", [](PedaTestApp&) {}, "", nullptr, "没有生成工程备份文件：\n",
       "备份失败!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir out;
    PedaTestApp t;
    addTestTables(t);
    const int id = fillProject(t, QStringLiteral("P-1"), QStringLiteral("一号"));
    c.prepare(t);
    PaneLines pane;
    ProjectMaintenance pm = maintenance();
    {
      std::optional<FullDisk> disk;
      if (c.fullDisk) {
        disk.emplace();
        disk->Fill(QStringLiteral("PEDABak_"));
      }
      ScriptedBoxes boxes;
      if (c.box) boxes.expect(QString::fromUtf8(c.box));
      const QString folder = *c.folder ? out.filePath(QString::fromUtf8(c.folder)) : out.path();
      EXPECT_FALSE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, folder));
    }
    // Nothing reads as if a file had been made.
    EXPECT_FALSE(pane.contains(QStringLiteral("生成完毕!")));
    EXPECT_FALSE(pane.text().startsWith(QStringLiteral("工程备份文件"))) << pane.text().toStdString();
    if (c.fullDisk) {
      EXPECT_TRUE(pane.contains(QStringLiteral("磁盘已满"))) << pane.text().toStdString();
      EXPECT_TRUE(pane.contains(QStringLiteral("PEDABak_一号_2024-3-5-9.db"))) << pane.text().toStdString();
    }
    if (c.pane) {
      EXPECT_TRUE(pane.contains(QString::fromUtf8(c.pane))) << pane.text().toStdString();
      if (c.reason) EXPECT_TRUE(pane.contains(QString::fromUtf8(c.reason))) << pane.text().toStdString();
    } else {
      EXPECT_TRUE(pane.lines().isEmpty());
    }
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(pm.WrittenFiles().isEmpty());
  }
}

// Another program's lock on either database stops a backup: the pane names
// the file held in the program's words, not a file the backup merely uses
// nor an alias of its own, and no backup file is left.
TEST(ProjectBackup, ALockOnEitherDatabaseIsNamed) {
  struct Case {
    const char* name;
    bool config;     // the lock is on PEDC.db, else on PEDA.db
    bool exclusive;  // the holder is writing its file (no reader gets in), else it is about to
  };
  const Case cases[] = {
      {"PEDC.db being written", true, true},
      {"PEDA.db being written", false, true},
      {"PEDC.db about to be written", true, false},
      {"PEDA.db about to be written", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir out;
    PedaTestApp t;
    addTestTables(t);
    const int id = fillProject(t, QStringLiteral("P-1"), QStringLiteral("一号"));
    t.app().m_dbProject.SetBusyTimeout(0);
    t.app().m_dbConfig.SetBusyTimeout(0);
    const QString held = c.config ? t.home().configDb() : t.home().projectDb();
    CADODataBase other;
    ASSERT_TRUE(other.Open(held));
    ASSERT_TRUE(other.Execute(c.exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE")));
    PaneLines pane;
    ProjectMaintenance pm = maintenance();
    EXPECT_FALSE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
    other.Execute(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(
        pane.text().endsWith(QStringLiteral("备份失败!数据库被其它程序锁定,等待后仍未解锁,请等其它程序写完后再试: ") +
                             QDir::toNativeSeparators(held)))
        << pane.text().toStdString();
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
  }
}

// A folder where the backup file would go: the overwrite question is
// answered 是, the file cannot take the folder's place, and the pane names
// the file and why in words; the folder stays.
TEST(ProjectBackup, AFolderInTheBackupFilesPlaceIsNamed) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  const int id = fillProject(t, QStringLiteral("P-1"), QStringLiteral("一号"));
  const QString target = out.filePath(QStringLiteral("PEDABak_一号_2024-3-5-9.db"));
  ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
  PaneLines pane;
  ProjectMaintenance pm = maintenance();
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("已存在当前工程的备份文件"), IDYES);
    EXPECT_FALSE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
  }
  const QString path = QDir::toNativeSeparators(target);
  EXPECT_TRUE(pane.contains(QStringLiteral("备份失败!无法写入文件 %1：已有同名的文件夹").arg(path)))
      << pane.text().toStdString();
  EXPECT_TRUE(QFileInfo(target + QStringLiteral("/inside")).isDir());
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList());
}

TEST(ProjectBackup, WindowlessBackupStaysInsideTheProjectsBackupFolder) {
  PedaTestApp t;
  addTestTables(t);
  ProjectMaintenance pm = maintenance();
  EXPECT_FALSE(pm.BackupOpenProject());  // no project open: nothing, no message

  t.createProject(QStringLiteral("../x"), QStringLiteral("a/../b"));
  ASSERT_TRUE(pm.BackupOpenProject());
  const QString output = QFileInfo(t.home().file(QStringLiteral("Output"))).canonicalFilePath();
  const QString expected = output + QStringLiteral("/___x/备份库/PEDABak_a_.._b_2024-3-5-9.db");
  ASSERT_EQ(pm.WrittenFiles().size(), 1);
  EXPECT_EQ(QFileInfo(pm.WrittenFiles()[0]).canonicalFilePath(), expected);
  EXPECT_EQ(QDir(output).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"___x"});
  EXPECT_FALSE(QFileInfo::exists(t.home().file(QStringLiteral("x"))));
  EXPECT_FALSE(QFileInfo::exists(t.home().file(QStringLiteral("b"))));

  // A level of the folder that cannot be made.
  QDir(output).removeRecursively();
  QFile blocker(t.home().file(QStringLiteral("Output")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("不能新建目录."));
  EXPECT_FALSE(pm.BackupOpenProject());
}

TEST(ProjectBackup, RestoreRefusesFilesItCannotUse) {
  struct Case {
    const char* name;
    std::function<void(const QString& file)> spoil;
    const char* box;   // nullptr: no box
    const char* pane;  // nullptr: nothing in the pane
    bool result;
  };
  const Case cases[] = {
      {"not a database",
       [](const QString& f) {
         QFile file(f);
         file.open(QIODevice::WriteOnly);
         file.write("Standard Jet DB, or anything else");
       },
       "无法建立连接!\n文件不是数据库文件,或已损坏: ", "没有恢复:无法建立连接!\n文件不是数据库文件,或已损坏: ", false},
      {"no project table",
       [](const QString& f) {
         CADODataBase b;
         b.Open(f);
         b.Execute(QStringLiteral("DROP TABLE GongCheng"));
       },
       "读取数据源出错!\n备份库中没有数据表GongCheng.", "没有恢复:读取数据源出错!\n备份库中没有数据表GongCheng.",
       false},
      {"no project row",
       [](const QString& f) {
         CADODataBase b;
         b.Open(f);
         b.Execute(QStringLiteral("DELETE FROM GongCheng"));
       },
       nullptr, "没有恢复:备份库的工程表中没有工程", true},
      {"no table list",
       [](const QString& f) {
         CADODataBase b;
         b.Open(f);
         b.Execute(QStringLiteral("DROP TABLE DATATABLE"));
       },
       nullptr, "没有恢复:读取数据源出错!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir out;
    PedaTestApp t;
    addTestTables(t);
    const int id = fillProject(t, QStringLiteral("P-1"), QStringLiteral("一号"));
    ProjectMaintenance pm = maintenance();
    ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
    ASSERT_TRUE(pm.DeleteProject(id));
    c.spoil(pm.WrittenFiles().value(0));

    PaneLines pane;
    OpenedProjects opened;
    {
      ScriptedBoxes boxes;
      if (c.box) boxes.expect(QString::fromUtf8(c.box));
      EXPECT_EQ(pm.RestoreProjectFiles(pm.WrittenFiles()), c.result);
    }
    EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM GongCheng")), 0);
    EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM ShiYang")), 0);
    EXPECT_TRUE(opened.calls.isEmpty());
    if (c.pane) {
      EXPECT_TRUE(pane.contains(QString::fromUtf8(c.pane))) << pane.text().toStdString();
    } else {
      EXPECT_TRUE(pane.lines().isEmpty());
    }
  }
}

// A ';' in a project name stays in its file name, and such a backup
// restores and merges like any other.
TEST(ProjectBackup, ASemicolonInTheNameRestores) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  const QString name = QStringLiteral("西安地铁;二期");
  const int id = fillProject(t, QStringLiteral("P-1"), name);
  const QMap<QString, QStringList> before = snapshot(t, id);
  ProjectMaintenance pm = maintenance();
  ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), name}}, out.path()));
  const QString file = out.filePath(QStringLiteral("PEDABak_西安地铁;二期_2024-3-5-9.db"));
  ASSERT_EQ(pm.WrittenFiles(), QStringList{file});
  ASSERT_TRUE(pm.DeleteProject(id));
  OpenedProjects opened;
  ASSERT_TRUE(pm.RestoreProjectFiles({file}));
  ASSERT_EQ(opened.calls.size(), 1);
  const int back = opened.calls[0].section(QLatin1Char('|'), 2).toInt();
  for (const QString& table : kProjectTables) EXPECT_EQ(projectRows(t, table, back), before[table]) << table.toStdString();

  t.createProject(QStringLiteral("P-2"));
  pm.m_askOverwrite = [] { return false; };
  ASSERT_TRUE(pm.ImportFrom(file));
  EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM ShiYang WHERE GCSY = ?"),
                  {formHost().Project().id}),
            2);
}

// The old backup stays whole until the new one has taken its place: a run
// cut short before that (the finished file gone) leaves it as it was.
TEST(ProjectBackup, ReplacingABackupKeepsTheOldOneUntilTheNewOneIsInPlace) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  const int id = fillProject(t, QStringLiteral("P-1"), QStringLiteral("一号"));
  const QString file = out.filePath(QStringLiteral("PEDABak_一号_2024-3-5-9.db"));
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old backup");
  }
  auto oldContent = [&] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<gone>");
  };
  ProjectMaintenance pm = maintenance();
  QByteArray seen;
  pm.m_beforeReplace = [&](const QString& partial, const QString& target) {
    EXPECT_EQ(target, file);
    seen = oldContent();
    QFile::remove(partial);  // the run ends here
  };
  {
    PaneLines pane;
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("已存在当前工程的备份文件"), IDYES);
    EXPECT_FALSE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
    EXPECT_TRUE(pane.contains(QStringLiteral("备份失败!"))) << pane.text().toStdString();
  }
  EXPECT_EQ(seen, QByteArray("old backup"));
  EXPECT_EQ(oldContent(), QByteArray("old backup"));

  // Uninterrupted, the new backup takes the old one's place.
  pm.m_beforeReplace = nullptr;
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("已存在当前工程的备份文件"), IDYES);
    ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
  }
  CADODataBase bak;
  ASSERT_TRUE(bak.Open(file));
  EXPECT_EQ(count(bak, QStringLiteral("SELECT count(*) FROM FixShenTou")), 2);
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
  bak.Close();

  // The folder is synced after the rename: a disk that refuses it is told,
  // never "done" for a backup that may not outlast a power cut.
  filefailure::FailFolderSyncForTests(EIO);
  {
    PaneLines pane;
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("已存在当前工程的备份文件"), IDYES);
    EXPECT_FALSE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
    EXPECT_TRUE(pane.contains(QStringLiteral("备份失败!"))) << pane.text().toStdString();
  }
  filefailure::FailFolderSyncForTests(0);
}

namespace {
// Every table of the project database that holds a project's rows (it has
// the project id), as the schema made it: a table added later is covered.
QStringList projectTables(CADODataBase& db) {
  QStringList out;
  for (const QString& table : db.GetTableNames())
    if (db.FieldExists(table, QStringLiteral("GCSY"))) out << table;
  return out;
}

// The columns that say which project a row belongs to: its id, and its
// number and name where a table repeats them (the investigation program's
// project table does).
const QStringList kProjectKeys = {QStringLiteral("GCSY"), QStringLiteral("GCBH"), QStringLiteral("GCMC"),
                                  QStringLiteral("GC_GCMC")};

// One row in every project table but the project's and the specimens' own,
// each column a value of its declared type, the project's number and name
// where a table repeats them. ZK1-1 carries every test flag but pipette,
// ZK1-2 pipette alone (the two exclude each other), and each row belongs to
// the specimen whose flag its table follows.
void fillEveryTable(PedaTestApp& t, int id, const QString& number, const QString& projectName) {
  QStringList flags = projectrules::TestFlagColumns();
  flags.removeAll(QStringLiteral("SY_YYG"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, flags);
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 2.5, {QStringLiteral("SY_YYG")});
  CADODataBase& db = t.app().m_dbProject;
  for (const QString& table : projectTables(db)) {
    if (table == QLatin1String("GongCheng") || table == QLatin1String("ShiYang")) continue;
    const bool pipette = projectrules::ImportFlagGroup(table) == QStringList{QStringLiteral("SY_YYG")};
    CADORecordset info(&db);
    ASSERT_TRUE(info.Open(QStringLiteral("SELECT name, upper(type) AS type FROM pragma_table_info(?)"), {table}));
    QStringList names, marks;
    QVariantList values;
    for (int i = 0; !info.IsEOF(); info.MoveNext(), ++i) {
      const QString name = info.GetString(QStringLiteral("name"));
      const QString type = info.GetString(QStringLiteral("type"));
      QVariant v;
      if (name.compare(QLatin1String("GCSY"), Qt::CaseInsensitive) == 0) v = id;
      else if (name.compare(QLatin1String("GCBH"), Qt::CaseInsensitive) == 0) v = number;
      else if (kProjectKeys.contains(name, Qt::CaseInsensitive)) v = projectName;
      else if (name.compare(QLatin1String("ZKBH"), Qt::CaseInsensitive) == 0) v = QStringLiteral("ZK1");
      else if (name.compare(QLatin1String("SYBH"), Qt::CaseInsensitive) == 0) v = pipette ? QStringLiteral("2") : QStringLiteral("1");
      else if (type.contains(QLatin1String("INT"))) v = i + 1;
      else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")) ||
               type.contains(QLatin1String("NUM")))
        v = i + 0.25;
      else v = QStringLiteral("t%1").arg(i);
      names << sqlIdentifier(name);
      marks << QStringLiteral("?");
      values << v;
    }
    exec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(sqlIdentifier(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
         values);
  }
}
}  // namespace

// A backup holds every table with a project's rows; restored into the
// installation and imported into another project, each comes back whole.
// The merge leaves out, by design, the project row, the summary (rebuilt
// from the tests) and the fee estimate.
TEST(ProjectBackup, EveryProjectTableTravelsWithBackupRestoreAndImport) {
  QTemporaryDir out;
  PedaTestApp t;
  const int id = t.createProject(QStringLiteral("P-1"), QStringLiteral("一号"));
  fillEveryTable(t, id, QStringLiteral("P-1"), QStringLiteral("一号"));
  const QStringList tables = projectTables(t.app().m_dbProject);
  ASSERT_GT(tables.size(), 30);
  // A merge works out the results resting on what it brings, from the rows
  // as they meet there: those columns are the rules', the rest comes as stored.
  QMap<QString, QStringList> worked;
  for (const storedresults::Rule& rule : storedresults::Rules())
    for (const storedresults::Output& out : rule.writes) worked[out.table.toLower()] += out.columns;
  QMap<QString, QStringList> before, beforeWithoutKeys;
  QStringList repeatingKeys;  // tables that repeat the project's number or name
  for (const QString& table : tables) {
    before[table] = projectRows(t, table, id);
    beforeWithoutKeys[table] =
        dump(t.app().m_dbProject, table, QStringLiteral("GCSY = ?"), {id}, kProjectKeys + worked.value(table.toLower()));
    EXPECT_FALSE(before[table].isEmpty()) << table.toStdString();
    for (const QString& key : kProjectKeys.mid(1))
      if (table != QLatin1String("GongCheng") && t.app().m_dbProject.FieldExists(table, key)) repeatingKeys << table;
  }
  ASSERT_TRUE(repeatingKeys.contains(QStringLiteral("x_GongCheng")))
      << repeatingKeys.join(QLatin1Char(' ')).toStdString();
  ProjectMaintenance pm = maintenance();
  ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
  const QString file = pm.WrittenFiles().value(0);
  {
    CADODataBase bak;
    ASSERT_TRUE(bak.Open(file));
    for (const QString& table : tables) {
      ASSERT_TRUE(bak.TableExists(table)) << table.toStdString() << " is not backed up";
      EXPECT_EQ(dump(bak, table), before[table]) << table.toStdString();
    }
  }

  // Imported into another project: every row comes, and carries the other
  // project's keys, never the backed-up project's.
  const int other = t.createProject(QStringLiteral("P-2"), QStringLiteral("二号"));
  pm.m_askOverwrite = [] { return false; };
  ASSERT_TRUE(pm.ImportFrom(file));
  {
    CADODataBase check;
    ASSERT_TRUE(check.Open(t.home().projectDb()));
    for (const QString& table : tables) {
      if (projectrules::IsNeverImported(table) && table != QLatin1String("ShiYang")) continue;
      EXPECT_EQ(dump(check, table, QStringLiteral("GCSY = ?"), {other}, kProjectKeys + worked.value(table.toLower())),
                beforeWithoutKeys[table])
          << table.toStdString() << " is not imported";
      for (const QString& key : kProjectKeys.mid(1)) {
        if (!check.FieldExists(table, key)) continue;
        const QString mine = key == QLatin1String("GCBH") ? QStringLiteral("P-2") : QStringLiteral("二号");
        EXPECT_EQ(count(check, QStringLiteral("SELECT count(*) FROM %1 WHERE GCSY = ? AND %2 IS NOT ?").arg(table, key),
                        {other, mine}),
                  0)
            << table.toStdString() << "." << key.toStdString() << " names another project";
      }
    }
  }

  // Deleted and restored.
  ASSERT_TRUE(pm.DeleteProject(id));
  OpenedProjects opened;
  ASSERT_TRUE(pm.RestoreProjectFiles({file}));
  ASSERT_EQ(opened.calls.size(), 1);
  const int back = opened.calls[0].section(QLatin1Char('|'), 2).toInt();
  CADODataBase check;
  ASSERT_TRUE(check.Open(t.home().projectDb()));
  for (const QString& table : tables)
    EXPECT_EQ(dump(check, table, QStringLiteral("GCSY = ?"), {back}), before[table]) << table.toStdString() << " is not restored";
}

// Each chosen file gets its line in the pane: which project came from it,
// new or replacing, or why nothing did; the open project restored stays
// open without being opened again (which would only say it is open).
TEST(ProjectBackup, RestoreSaysWhatBecameOfEachFile) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  const int id = fillProject(t, QStringLiteral("P-1"), QStringLiteral("一号"));
  ProjectMaintenance pm = maintenance();
  ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
  const QString file = pm.WrittenFiles().value(0);
  const QString empty = out.filePath(QStringLiteral("empty.db"));
  ASSERT_TRUE(QFile::copy(file, empty));
  {
    CADODataBase b;
    ASSERT_TRUE(b.Open(empty));
    exec(b, QStringLiteral("DELETE FROM GongCheng"));
  }
  const QString shown = QDir::toNativeSeparators(file);
  ASSERT_TRUE(pm.DeleteProject(id));
  t.createProject(QStringLiteral("P-9"), QStringLiteral("九号"));  // the open project

  struct Case {
    const char* name;
    QStringList files;
    int answer;  // to the replace question; 0: none asked
    QStringList lines;
    int opened;  // calls of the main window's open
  };
  const Case cases[] = {
      {"a new project, after a file without one",
       {empty, file},
       0,
       {QStringLiteral("备份文件：\n%1\n没有恢复:备份库的工程表中没有工程").arg(QDir::toNativeSeparators(empty)),
        QStringLiteral("工程【一号】(编号P-1)已从备份文件：\n%1\n恢复为新工程!").arg(shown)},
       1},
      {"declined", {file}, IDNO, {QStringLiteral("备份文件：\n%1\n没有恢复:工程【一号】已存在,选择了不覆盖").arg(shown)}, 0},
      {"replaced", {file}, IDYES, {QStringLiteral("工程【一号】(编号P-1)已从备份文件：\n%1\n恢复,替换了该工程原有的数据!").arg(shown)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaneLines pane;
    OpenedProjects opened;
    ScriptedBoxes boxes;
    if (c.answer) boxes.expect(QStringLiteral("待恢复的工程【一号】已存在于当前数据库中"), c.answer);
    EXPECT_TRUE(pm.RestoreProjectFiles(c.files));
    EXPECT_EQ(pane.text(), c.lines.join(QLatin1Char('\n')));
    EXPECT_EQ(opened.calls.size(), c.opened);
  }

  // The open project restored over itself.
  const int restored = count(t.app().m_dbProject, QStringLiteral("SELECT GCSY FROM GongCheng WHERE GCBH = 'P-1'"));
  SetOpenProjectId(restored);
  SetOpenProjectNumber(QStringLiteral("P-1"));
  exec(t.app().m_dbProject, QStringLiteral("UPDATE FixShenTou SET ST_V = 0 WHERE GCSY = ?"), {restored});
  PaneLines pane;
  OpenedProjects opened;
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("待恢复的工程【一号】已存在于当前数据库中"), IDYES);
  EXPECT_TRUE(pm.RestoreProjectFiles({file}));
  EXPECT_TRUE(opened.calls.isEmpty());
  EXPECT_EQ(pane.text(), QStringLiteral("工程【一号】(编号P-1)已从备份文件：\n%1\n恢复,替换了该工程原有的数据!\n"
                                        "恢复的工程【一号】就是当前打开的工程,它保持打开.")
                            .arg(shown));
  EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM FixShenTou WHERE GCSY = ? AND ST_V = 0"), {restored}), 0);
}

namespace {
// A test row of a specimen the project lacks, as a database made before
// the database refused them may hold one.
QStringList specimensOf(CADODataBase& db, const QString& table, int id) {
  QStringList out;
  CADORecordset rs(&db);
  EXPECT_TRUE(
      rs.Open(QStringLiteral("SELECT ZKBH || '-' || SYBH FROM %1 WHERE GCSY = ? ORDER BY rowid").arg(table), {id}));
  for (; !rs.IsEOF(); rs.MoveNext()) out << rs.GetFieldValue(0).toString();
  return out;
}
}  // namespace

// Test rows that break the chain (an upgraded older database keeps them
// apart under the negative of the project id; an older backup may hold
// them under the project's own) are never lost: a backup holds them and
// names them, a restore keeps them apart again and names them, as often as
// it is run, and an import leaves them out and names them.
TEST(ProjectBackup, TestRowsWithoutTheirSpecimenAreKeptNamedAndNeverLost) {
  QTemporaryDir out;
  PedaTestApp t;
  CADODataBase& db = t.app().m_dbProject;
  const int id = t.createProject(QStringLiteral("P-1"), QStringLiteral("一号"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL"), QStringLiteral("SY_MIDU")});
  exec(db, QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, 'ZK1', '1', 24.5)"), {id});
  exec(db, QStringLiteral("INSERT INTO MiDu (GCSY, ZKBH, SYBH) VALUES (?, 'zk1', '1')"), {id});
  exec(db,
       QStringLiteral(
           "INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, 'ZK1', '2', 23.8), (?, 'ZK3', '1', 19.0)"),
       {-id, -id});
  exec(db, QStringLiteral("INSERT INTO MiDuHDRec (GCSY, ZKBH, SYBH, SYXH) VALUES (?, 'ZK1', '2', 1)"), {-id});

  ProjectMaintenance pm = maintenance();
  QString file;
  {
    PaneLines pane;
    ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
    file = pm.WrittenFiles().value(0);
    EXPECT_TRUE(pane.contains(QStringLiteral("生成完毕!"))) << pane.text().toStdString();
    EXPECT_TRUE(pane.contains(
        QStringLiteral("下列试验数据的土样不在试样基本数据中,已一并备份:\n表【含水率 - 汇总表】:ZK1-2、ZK3-1\n表【密度试验记录(环刀法)】:ZK1-2")))
        << pane.text().toStdString();
  }
  {
    CADODataBase bak;
    ASSERT_TRUE(bak.Open(file));
    EXPECT_EQ(specimensOf(bak, QStringLiteral("HanShuiLv"), id), QStringList{QStringLiteral("ZK1-1")});
    EXPECT_EQ(specimensOf(bak, QStringLiteral("HanShuiLv"), -id),
              (QStringList{QStringLiteral("ZK1-2"), QStringLiteral("ZK3-1")}));
    EXPECT_EQ(specimensOf(bak, QStringLiteral("MiDu"), id), QStringList{QStringLiteral("zk1-1")});
    EXPECT_EQ(specimensOf(bak, QStringLiteral("MiDuHDRec"), -id), QStringList{QStringLiteral("ZK1-2")});
    // A backup made by an older program holds such a row under the project's id.
    exec(bak, QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, 'ZK5', '1', 30.0)"), {id});
  }

  // Restored over the project, twice: every row is back, none twice.
  for (int run = 1; run <= 2; ++run) {
    PaneLines pane;
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("待恢复的工程【一号】已存在于当前数据库中"), IDYES);
    ASSERT_TRUE(pm.RestoreProjectFiles({file}));
    EXPECT_TRUE(pane.contains(QStringLiteral("恢复,替换了该工程原有的数据!"))) << pane.text().toStdString();
    EXPECT_TRUE(pane.contains(QStringLiteral(
        "下列试验数据的土样不在恢复后的试样基本数据中,已单独保存:\n表【含水率 - 汇总表】:ZK1-2、ZK3-1、ZK5-1\n表【密度试验记录(环刀法)】:ZK1-2")))
        << pane.text().toStdString();
    EXPECT_FALSE(pane.contains(QStringLiteral("没有恢复"))) << pane.text().toStdString();
    EXPECT_EQ(specimensOf(db, QStringLiteral("HanShuiLv"), id), QStringList{QStringLiteral("ZK1-1")}) << run;
    EXPECT_EQ(specimensOf(db, QStringLiteral("MiDu"), id), QStringList{QStringLiteral("zk1-1")}) << run;
    EXPECT_EQ(specimensOf(db, QStringLiteral("HanShuiLv"), -id),
              (QStringList{QStringLiteral("ZK1-2"), QStringLiteral("ZK3-1"), QStringLiteral("ZK5-1")}))
        << run;
    EXPECT_EQ(
        count(db,
              QStringLiteral(
                  "SELECT count(*) FROM HanShuiLv WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '2' AND HSL_HSLV = 23.8"),
              {-id}),
        1)
        << run;
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM MiDuHDRec WHERE GCSY = ?"), {-id}), 1) << run;
  }

  // Imported into another project: the specimen and its rows come, the others are named.
  const int other = t.createProject(QStringLiteral("P-2"), QStringLiteral("二号"));
  pm.m_askOverwrite = [] { return false; };
  {
    PaneLines pane;
    ASSERT_TRUE(pm.ImportFrom(file));
    EXPECT_TRUE(pane.contains(
        QStringLiteral("备份库中下列试验数据的土样不在试样基本数据中,没有导入:\n表【含水率 - 汇总表】:ZK1-2、ZK3-1、ZK5-1")))
        << pane.text().toStdString();
  }
  EXPECT_EQ(specimensOf(db, QStringLiteral("HanShuiLv"), other), QStringList{QStringLiteral("ZK1-1")});
}

// A restore replaces the project's specimens; the rows of a test table the
// backup does not hold stay with their specimen when it comes back, and
// are kept apart when it does not.
TEST(ProjectBackup, ARestoreKeepsTheRowsOfTablesTheBackupLacks) {
  QTemporaryDir out;
  PedaTestApp t;
  CADODataBase& db = t.app().m_dbProject;
  const int id = t.createProject(QStringLiteral("P-1"), QStringLiteral("一号"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
  exec(db, QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, 'ZK1', '1', 24.5)"), {id});
  ProjectMaintenance pm = maintenance();
  ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
  const QString file = pm.WrittenFiles().value(0);
  {
    // A backup of an older configuration: no density tables.
    CADODataBase bak;
    ASSERT_TRUE(bak.Open(file));
    exec(bak, QStringLiteral("DROP TABLE MiDu"));
  }
  t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 2.0);
  exec(
      db,
      QStringLiteral("INSERT INTO MiDu (GCSY, ZKBH, SYBH, MD_MDV) VALUES (?, 'ZK1', '1', 1.95), (?, 'ZK2', '1', 1.88)"),
      {id, id});
  PaneLines pane;
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("待恢复的工程【一号】已存在于当前数据库中"), IDYES);
  ASSERT_TRUE(pm.RestoreProjectFiles({file}));
  EXPECT_EQ(specimensOf(db, QStringLiteral("ShiYang"), id), QStringList{QStringLiteral("ZK1-1")});
  EXPECT_EQ(specimensOf(db, QStringLiteral("MiDu"), id), QStringList{QStringLiteral("ZK1-1")});
  EXPECT_EQ(specimensOf(db, QStringLiteral("MiDu"), -id), QStringList{QStringLiteral("ZK2-1")});
  EXPECT_TRUE(pane.contains(QStringLiteral("已单独保存:\n表【密度 - 汇总表】:ZK2-1"))) << pane.text().toStdString();
}

// The marks of the technician's summary values belong to the summary they
// mark: a backup made before marks were kept, restored over the project,
// leaves the restored summary without marks (unknown), not with the marks
// of the summary it replaced; a backup that holds them brings its own.
TEST(ProjectBackup, ARestoredSummaryKeepsOnlyTheMarksOfItsBackup) {
  QTemporaryDir out;
  PedaTestApp t;
  CADODataBase& db = t.app().m_dbProject;
  const int id = t.createProject(QStringLiteral("P-1"), QStringLiteral("一号"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0);
  exec(db, QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYYX) VALUES (?, 'ZK1', '1', 34.1)"), {id});
  exec(db, QStringLiteral("INSERT INTO ShiYangHZXG (GCSY, ZKBH, SYBH, XG_BM, XG_ZD) VALUES (?, '', '', '', ''), "
                          "(?, 'ZK1', '1', 'ShiYangHZ', 'SYYX')"),
       {id, id});
  ProjectMaintenance pm = maintenance();
  ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
  const QString file = pm.WrittenFiles().value(0);
  const QString older = out.filePath(QStringLiteral("older.db"));
  ASSERT_TRUE(QFile::copy(file, older));
  {
    CADODataBase bak;
    ASSERT_TRUE(bak.Open(older));
    exec(bak, QStringLiteral("DROP TABLE ShiYangHZXG"));
    exec(bak, QStringLiteral("DELETE FROM DATATABLE WHERE NAME = 'ShiYangHZXG'"));
  }
  // Since the backups, the technician wrote the summary back: its marks change.
  exec(db,
       QStringLiteral(
           "INSERT INTO ShiYangHZXG (GCSY, ZKBH, SYBH, XG_BM, XG_ZD) VALUES (?, 'ZK1', '1', 'ShiYangHZ', 'SYHSL')"),
       {id});
  const QString marks = QStringLiteral("SELECT count(*) FROM ShiYangHZXG WHERE GCSY = ?");
  const struct {
    QString file;
    int marks;
  } cases[] = {{older, 0}, {file, 2}};
  for (const auto& c : cases) {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("待恢复的工程【一号】已存在于当前数据库中"), IDYES);
    ASSERT_TRUE(pm.RestoreProjectFiles({c.file}));
    EXPECT_EQ(count(db, marks, {id}), c.marks) << c.file.toStdString();
    EXPECT_EQ(count(db, QStringLiteral("SELECT count(*) FROM ShiYangHZ WHERE GCSY = ?"), {id}), 1)
        << c.file.toStdString();
  }
}

// A backup made before a project held one specimen per key may hold two
// specimens of one key (无-0 twice, as an import by laboratory number left
// them). Its restore takes the project whole: the first of the two comes
// back with the key's test rows, the later one is kept apart under the
// negative of the project's id and named, as the upgrade keeps such a row.
// A specimen the upgrade kept apart travels in the backup and comes back
// kept apart and named, also where the project is missing. Restored again
// over the project, neither is made twice.
TEST(ProjectBackup, TwinsAndSpecimensKeptApartComeBackKeptApartAndNamed) {
  QTemporaryDir out;
  QString file;
  {
    PedaTestApp t;
    CADODataBase& db = t.app().m_dbProject;
    const int id = t.createProject(QStringLiteral("P-7"), QStringLiteral("双胞胎"));
    exec(db, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, SY_HSL) VALUES "
                            "(?, '无', '0', 'A1', 1.0, -1), (?, 'ZK1', '1', 'B1', 2.0, -1)"),
         {id, id});
    exec(db, QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, '无', '0', 24.1), "
                            "(?, 'ZK1', '1', 23.8)"),
         {id, id});
    // As the upgrade keeps a second specimen of a key apart.
    exec(db, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, SY_HSL) VALUES (?, 'ZK9', '9', 'C1', 9.9, 0)"),
         {-id});
    ProjectMaintenance pm = maintenance();
    ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-7"), QStringLiteral("双胞胎")}}, out.path()));
    file = pm.WrittenFiles().value(0);
    // The older program's backup: a second specimen of the key, after the others.
    CADODataBase bak;
    ASSERT_TRUE(bak.Open(file));
    exec(bak, QStringLiteral("INSERT INTO ShiYang SELECT * FROM ShiYang WHERE SNBH = 'A1'"));
    exec(bak, QStringLiteral("UPDATE ShiYang SET SNBH = 'A2', SYSD = 1.5, SY_HSL = 0 WHERE rowid = last_insert_rowid()"));
  }

  PedaTestApp t;
  CADODataBase& db = t.app().m_dbProject;
  OpenedProjects opened;
  ProjectMaintenance pm = maintenance();
  const QString named = QStringLiteral(
      "恢复工程【双胞胎】时，下列数据已另存(工程号记为负数)，没有删除，以后新建的同编号试样不会继承它们：\n"
      "试样【无-0】：与先录入的试样编号重复的试样(试验数据仍属先录入的试样)，表【试样基本数据】中1行\n"
      "试样【ZK9-9】：备份中已另存的试样，表【试样基本数据】中1行");
  {
    PaneLines pane;
    ASSERT_TRUE(pm.RestoreProjectFiles({file}));
    EXPECT_TRUE(pane.contains(named)) << pane.text().toStdString();
  }
  ASSERT_EQ(opened.calls, QStringList{QStringLiteral("P-7|双胞胎|1")});
  const auto specimens = [&] {
    return QueryRows(db, QStringLiteral("SELECT GCSY, ZKBH, SYBH, SNBH, SYSD, SY_HSL FROM ShiYang ORDER BY GCSY DESC, rowid"));
  };
  const QStringList restored = {QStringLiteral("1|无|0|A1|1|-1"), QStringLiteral("1|ZK1|1|B1|2|-1"),
                                QStringLiteral("-1|无|0|A2|1.5|0"), QStringLiteral("-1|ZK9|9|C1|9.9|0")};
  EXPECT_EQ(specimens(), restored);
  EXPECT_EQ(QueryRows(db, QStringLiteral("SELECT GCSY, ZKBH, SYBH, HSL_HSLV FROM HanShuiLv ORDER BY SYBH")),
            (QStringList{QStringLiteral("1|无|0|24.1"), QStringLiteral("1|ZK1|1|23.8")}));

  // Again, over the project: the same rows, the twin once.
  {
    PaneLines pane;
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("待恢复的工程【双胞胎】已存在于当前数据库中"), IDYES);
    ASSERT_TRUE(pm.RestoreProjectFiles({file}));
    EXPECT_TRUE(pane.contains(named)) << pane.text().toStdString();
  }
  EXPECT_EQ(specimens(), restored);
}

// Rows this installation keeps apart under the negative of a project's id
// (as its upgrade or an earlier restore left them) stay until the project
// is deleted. A backup from another computer that holds kept-apart rows of
// its own, restored over the project or as a new project that gets that
// id, adds its rows beside them and names both; restored again, it
// recognises its rows and makes nothing twice.
TEST(ProjectBackup, ARestoreKeepsTheRowsThisInstallationKeptApart) {
  QTemporaryDir out;
  QString file;
  {
    // The other computer: P-7 is its second project; a specimen ZK8-8 and its moisture row kept apart.
    PedaTestApp t;
    CADODataBase& db = t.app().m_dbProject;
    t.createProject(QStringLiteral("P-1"), QStringLiteral("一号"));
    const int id = t.createProject(QStringLiteral("P-7"), QStringLiteral("七号"));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
    exec(db,
         QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, 'ZK1', '1', 24.5), "
                        "(?, 'ZK8', '8', 19.6)"),
         {id, -id});
    exec(db, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD) VALUES (?, 'ZK8', '8', 'B8', 8.0)"),
         {-id});
    ProjectMaintenance pm = maintenance();
    ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-7"), QStringLiteral("七号")}}, out.path()));
    file = pm.WrittenFiles().value(0);
  }

  const QStringList added = {
      QStringLiteral("下列试验数据的土样不在恢复后的试样基本数据中,已单独保存:\n表【含水率 - 汇总表】:ZK8-8"),
      QStringLiteral("下列数据已另存(工程号记为负数)，没有删除，以后新建的同编号试样不会继承它们：\n"
                     "试样【ZK8-8】：备份中已另存的试样，表【试样基本数据】中1行")};
  const QString left = QStringLiteral(
      "恢复工程【七号】时，下列原已另存(工程号记为负数)的数据原样保留，没有删除：\n"
      "表【试样基本数据】:ZK5-5\n表【含水率 - 汇总表】:ZK5-5\n表【密度 - 汇总表】:ZK5-5");
  for (const bool projectHere : {true, false}) {
    SCOPED_TRACE(projectHere ? "over the project" : "as a new project");
    // This computer: P-0 is its first project; P-7, here or still to come, has the id 2.
    PedaTestApp t;
    CADODataBase& db = t.app().m_dbProject;
    OpenedProjects opened;
    t.createProject(QStringLiteral("P-0"), QStringLiteral("零号"));
    const int id = 2;
    if (projectHere) {
      ASSERT_EQ(t.createProject(QStringLiteral("P-7"), QStringLiteral("七号")), id);
      t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
      exec(db, QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, 'ZK1', '1', 22.0)"), {id});
    }
    exec(db, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD) VALUES (?, 'ZK5', '5', 'A5', 5.0)"),
         {-id});
    exec(db, QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, 'ZK5', '5', 31.2)"), {-id});
    exec(db, QStringLiteral("INSERT INTO MiDu (GCSY, ZKBH, SYBH, MD_MDV) VALUES (?, 'ZK5', '5', 1.87)"), {-id});

    ProjectMaintenance pm = maintenance();
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE(run);
      PaneLines pane;
      ScriptedBoxes boxes;
      if (projectHere || run == 2) boxes.expect(QStringLiteral("待恢复的工程【七号】已存在于当前数据库中"), IDYES);
      ASSERT_TRUE(pm.RestoreProjectFiles({file}));
      EXPECT_EQ(QueryRows(db, QStringLiteral("SELECT GCSY FROM GongCheng WHERE GCBH = 'P-7'")),
                QStringList{QString::number(id)});
      EXPECT_EQ(QueryRows(db, QStringLiteral(
                                  "SELECT 'HanShuiLv', GCSY, ZKBH, SYBH, HSL_HSLV FROM HanShuiLv "
                                  "UNION ALL SELECT 'MiDu', GCSY, ZKBH, SYBH, MD_MDV FROM MiDu ORDER BY 1, 2 DESC, 3")),
                (QStringList{QStringLiteral("HanShuiLv|2|ZK1|1|24.5"), QStringLiteral("HanShuiLv|-2|ZK5|5|31.2"),
                             QStringLiteral("HanShuiLv|-2|ZK8|8|19.6"), QStringLiteral("MiDu|-2|ZK5|5|1.87")}));
      EXPECT_EQ(
          QueryRows(db, QStringLiteral("SELECT GCSY, ZKBH, SYBH, SNBH FROM ShiYang WHERE GCSY < 0 ORDER BY ZKBH")),
          (QStringList{QStringLiteral("-2|ZK5|5|A5"), QStringLiteral("-2|ZK8|8|B8")}));
      for (const QString& line : added) EXPECT_TRUE(pane.contains(line)) << pane.text().toStdString();
      EXPECT_TRUE(pane.contains(left)) << pane.text().toStdString();
      EXPECT_FALSE(pane.contains(QStringLiteral("没有恢复"))) << pane.text().toStdString();
    }
  }
}
