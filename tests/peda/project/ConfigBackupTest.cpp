/*
 * Backs up the configuration database to a file, changes the live data and restores it, then
 * compares whole tables before and after. The helpers fix the order of work: fill two
 * configuration sets, write the backup, change the tables, take a snapshot and only then restore.
 * Set 0 is the one backed up and restored, while the rows of set 1 and the two dictionary tables
 * must come through as they were just before the restore. Expected refusals are scripted as
 * message boxes, and progress lines are read from the message pane. The last test also keeps a
 * grid open across a restore and checks that edits typed into it afterwards reach the database.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/PedaGlobals.h"
#include "peda/project/CDlgGrid.h"
#include "platform/ado/ADORecordset.h"
#include "peda/project/ProjectMaintenance.h"
#include "ProjectTestData.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

using namespace projecttest;

namespace {
// Text copies of four tables. The defaulted comparison is true only if each list has the same rows
// in the same order, so one added, lost, changed or moved row makes two states differ.
struct ConfigState {
  QStringList heZhong, person, ziduan, datatable;
  bool operator==(const ConfigState&) const = default;
};

// Dumps the tables whole, with the rows of every set, so that damage to a set that should be left
// alone shows up as well.
ConfigState configState(PedaTestApp& t) {
  CADODataBase& c = t.app().m_dbConfig;
  return {dump(c, QStringLiteral("FixHeZhong"), {}, {}, {}), dump(c, QStringLiteral("PERSON"), {}, {}, {}),
          dump(c, QStringLiteral("ZIDUAN"), {}, {}, {}), dump(c, QStringLiteral("DATATABLE"), {}, {}, {})};
}

// A configuration with rows of two sets, backed up into `path`.
void backUpConfiguration(PedaTestApp& t, const QString& path) {
  addTestTables(t);
  // The first column is the configuration set: A1 and A2 belong to set 0, and B1 to set 1, which
  // must stay out of the backup.
  exec(t.app().m_dbConfig, QStringLiteral("INSERT INTO FixHeZhong VALUES (0, 'A1', 12.5), (0, 'A2', 13.0), (1, 'B1', 99)"));
  exec(t.app().m_dbConfig, QStringLiteral("INSERT INTO PERSON (PER_XH, PER_XM, PZBZ) VALUES (9, '别的标准', 1)"));
  ProjectMaintenance pm;
  // A failed assertion leaves only this helper; the calling test goes on and fails at its own
  // checks.
  ASSERT_TRUE(pm.BackupConfigTo(path));
}

// Changes after the backup, in every table a restore might touch.
void changeConfiguration(PedaTestApp& t) {
  CADODataBase& c = t.app().m_dbConfig;
  // Each change has its own expected outcome in a restore of set 0: A1 has to come back, A3 has to
  // go, and B2 stays because it belongs to set 1.
  exec(c, QStringLiteral("DELETE FROM FixHeZhong WHERE HH = 'A1'"));
  exec(c, QStringLiteral("INSERT INTO FixHeZhong VALUES (0, 'A3', 1.0), (1, 'B2', 98)"));
  exec(c, QStringLiteral("UPDATE PERSON SET PER_XM = '改名' WHERE PER_XH = 1"));
  // Captions in the two dictionaries are changed so that a restore which wrongly wrote them would
  // be noticed: they must keep the changed text.
  exec(c, QStringLiteral("UPDATE DATATABLE SET CAPTION = '改过' WHERE NAME = 'GongCheng'"));
  exec(c, QStringLiteral("UPDATE ZIDUAN SET ZD_CAPTION = '改过' WHERE ZD_FIELD = 'GCBH'"));
}
}  // namespace

// A backup into a folder that is gone says so with the system's reason, and
// leaves no file.
TEST(ConfigBackup, ABackupThatCannotBeWrittenSaysWhy) {
  PedaTestApp t;
  addTestTables(t);
  QTemporaryDir out;
  // The folder "gone" is never created, so the file cannot be opened for writing.
  const QString path = out.filePath(QStringLiteral("gone/PEDABak_PZ.db"));
  PaneLines pane;
  ProjectMaintenance pm;
  EXPECT_FALSE(pm.BackupConfigTo(path));
  EXPECT_TRUE(
      pane.contains(QStringLiteral("备份失败!无法写入文件 %1：文件夹不存在").arg(QDir::toNativeSeparators(path))))
      << pane.text().toStdString();
  EXPECT_FALSE(pane.contains(QStringLiteral("生成完毕!")));
  // An empty parent folder shows that the failed backup neither created the missing folder nor
  // left a partial file.
  EXPECT_TRUE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(ConfigBackup, RestoreBringsBackTheSetsRowsAndNothingElse) {
  QTemporaryDir out;
  const QString path = out.filePath(QStringLiteral("配置.db"));
  PedaTestApp t;
  {
    PaneLines pane;
    backUpConfiguration(t, path);
    EXPECT_EQ(pane.text(), QStringLiteral("工程配置备份文件：%1生成完毕!").arg(QDir::toNativeSeparators(path)));
  }
  // Taken before the live tables are changed, as the reference for what the restore has to bring
  // back.
  const ConfigState atBackup = configState(t);
  {
    // The file holds the set's rows of the configuration tables and no project rows.
    CADODataBase bak;
    ASSERT_TRUE(bak.Open(path));
    EXPECT_EQ(dump(bak, QStringLiteral("FixHeZhong"), {}, {}, {}), (QStringList{"0|A1|12.5", "0|A2|13"}));
    EXPECT_EQ(count(bak, QStringLiteral("SELECT count(*) FROM PERSON WHERE PZBZ <> 0")), 0);
    EXPECT_FALSE(bak.TableExists(QStringLiteral("ShiYang")));
    EXPECT_FALSE(bak.TableExists(QStringLiteral("version")));
    // Tables a restore must never write, slipped into the file.
    exec(bak, QStringLiteral("INSERT INTO DATATABLE (NAME, PZBZ, INDB, HFSJYXJ) VALUES ('ZIDUAN', 0, 1, 1)"));
    exec(bak, QStringLiteral("CREATE TABLE ZIDUAN (ZD_INTABLE TEXT, ZD_FIELD TEXT, PZBZ INTEGER, ZD_CAPTION TEXT)"));
    exec(bak, QStringLiteral("INSERT INTO ZIDUAN VALUES ('GongCheng', 'GCBH', 0, '备份里的')"));
  }
  changeConfiguration(t);
  // The dictionaries are later compared with this snapshot and not with the one at backup time,
  // since a restore keeps their current content.
  const ConfigState changed = configState(t);

  PaneLines pane;
  ProjectMaintenance pm;
  ASSERT_TRUE(pm.RestoreConfigFrom(path));
  EXPECT_EQ(pane.text(), QStringLiteral("配置数据恢复完毕!"));
  const ConfigState restored = configState(t);
  // Rows of set 1 stay as they are now; set 0 is as backed up.
  EXPECT_EQ(restored.heZhong, (QStringList{"1|B1|99", "1|B2|98", "0|A1|12.5", "0|A2|13"}));
  // Renaming a person does not alter the number of rows, so equal sizes show that the restore
  // added no second copy and lost none.
  EXPECT_EQ(restored.person.size(), atBackup.person.size());
  EXPECT_TRUE(restored.person.join(QLatin1Char('\n')).contains(QStringLiteral("张建国")));
  EXPECT_FALSE(restored.person.join(QLatin1Char('\n')).contains(QStringLiteral("改名")));
  EXPECT_EQ(restored.ziduan, changed.ziduan);
  EXPECT_EQ(restored.datatable, changed.datatable);
}

TEST(ConfigBackup, RestoreRefusalsChangeNothing) {
  // One refusal or special case. The preparation runs after the backup and the later changes, and
  // spoils either the file or the program's state just before the restore.
  struct Case {
    const char* name;
    std::function<void(PedaTestApp&, const QString& file)> prepare;
    const char* box;  // nullptr: no box
    bool result;
  };
  const Case cases[] = {
      {"backup of another configuration set", [](PedaTestApp&, const QString&) { SetOpenConfigSet(1); },
       "备份数据工程标准与当前行业执行标准不一致，无法进行恢复!", false},
      {"no table dictionary in the file",
       [](PedaTestApp&, const QString& f) { CADODataBase b; b.Open(f); b.Execute(QStringLiteral("DROP TABLE DATATABLE")); },
       "读取数据源出错!\n备份库中没有数据表DATATABLE.", false},
      {"not a database",
       [](PedaTestApp&, const QString& f) {
         QFile file(f);
         file.open(QIODevice::WriteOnly);
         file.write("not a database at all");
       },
       "无法建立连接!\n文件不是数据库文件,或已损坏: ", false},
      {"a refused row undoes the tables restored before it",
       [](PedaTestApp&, const QString& f) { CADODataBase b; b.Open(f); b.Execute(QStringLiteral("UPDATE FixHeZhong SET HH = NULL")); },
       "恢复配置数据时出错(FixHeZhong", false},
      {"an empty table of the backup keeps the current rows",
       [](PedaTestApp&, const QString& f) { CADODataBase b; b.Open(f); b.Execute(QStringLiteral("DELETE FROM FixHeZhong")); },
       nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("cfg.db"));
    // Each case gets its own application and backup file, so a spoiled file or a partly changed
    // database cannot affect the next one.
    PedaTestApp t;
    backUpConfiguration(t, path);
    changeConfiguration(t);
    const ConfigState changed = configState(t);
    c.prepare(t, path);
    ProjectMaintenance pm;
    {
      ScriptedBoxes boxes;
      if (c.box) boxes.expect(QString::fromUtf8(c.box));
      EXPECT_EQ(pm.RestoreConfigFrom(path), c.result);
    }
    // The first case leaves set 1 open. The setting is not part of the test application object, so
    // it is put back before the states are compared and the next case begins.
    SetOpenConfigSet(0);
    const ConfigState after = configState(t);
    // Holds for the successful case as well: an empty table in the backup leaves the current rows
    // alone. The other tables may be restored there, so the full comparison is made only for
    // refusals.
    EXPECT_EQ(after.heZhong, changed.heZhong);
    if (!c.result) EXPECT_EQ(after, changed);
  }
}

TEST(ConfigBackup, RestoreFromAProjectBackupTakesOnlyTheTablesItHolds) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  CADODataBase& c = t.app().m_dbConfig;
  exec(c, QStringLiteral("INSERT INTO FixHeZhong VALUES (0, 'A1', 12.5)"));
  // The shipped set goes into project backups; here the price base is left out.
  exec(c, QStringLiteral("UPDATE DATATABLE SET HFSJYXJ = 0 WHERE NAME = 'JIJIA'"));
  const int id = t.createProject(QStringLiteral("P-1"), QStringLiteral("一号"));
  const ConfigState atBackup = configState(t);
  ProjectMaintenance pm;
  ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("P-1"), QStringLiteral("一号")}}, out.path()));
  changeConfiguration(t);
  exec(c, QStringLiteral("UPDATE JIJIA SET JJ_SFJJ = 1 WHERE PZBZ = 0"));
  const ConfigState changed = configState(t);
  // Taken after the update above, so it holds the current prices. The restore must leave exactly
  // these, as the file has nothing to replace them with.
  const QStringList priceBase = dump(c, QStringLiteral("JIJIA"), {}, {}, {});
  // Asking the list for value 0 yields an empty path if nothing was written, so the restore then
  // fails its assertion instead of reading past the end of the list.
  ASSERT_TRUE(pm.RestoreConfigFrom(pm.WrittenFiles().value(0)));
  const ConfigState after = configState(t);
  // B1 is absent because this test fills the table itself and does not use the shared helper. A1
  // returns, A3 disappears and B2 of set 1 stays.
  EXPECT_EQ(after.heZhong, (QStringList{"1|B2|98", "0|A1|12.5"}));
  EXPECT_EQ(after.person, atBackup.person);  // the staff as backed up with the project
  EXPECT_NE(after.person, changed.person);
  EXPECT_EQ(dump(c, QStringLiteral("JIJIA"), {}, {}, {}), priceBase);  // not in the file: as it is now
  EXPECT_EQ(after.datatable, changed.datatable);
}

TEST(ConfigBackup, CommandsAskFirst) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  ProjectMaintenance pm;
  // A fixed clock makes the proposed file name predictable; its parts are not padded with zeros,
  // as in 2024-3-5-9.
  pm.m_now = fixedTime;
  const QString proposed = t.home().file(QStringLiteral("PEDABak_PZ2024-3-5-9.db"));
  exec(t.app().m_dbConfig, QStringLiteral("INSERT INTO FixHeZhong VALUES (0, 'OLD', 1)"));

  // Backup: the proposed name, then a question before overwriting (No keeps the file).
  {
    ScriptedBoxes boxes;
    boxes.expectFile(proposed);
    pm.BackupConfig();
    ASSERT_EQ(boxes.fileRequests().size(), 1);
    EXPECT_EQ(boxes.fileRequests()[0].startPath, proposed);
    EXPECT_EQ(boxes.fileRequests()[0].caption, QStringLiteral("备份配置数据"));
  }
  // The time of the first backup serves as evidence: if answering No still wrote the file, the
  // time would move on.
  const QDateTime written = QFileInfo(proposed).lastModified();
  ASSERT_TRUE(written.isValid());
  {
    ScriptedBoxes boxes;
    boxes.expectFile(proposed).expect(QStringLiteral("已存在当前工程的配置备份文件，是否进行新的备份?"), IDNO);
    pm.BackupConfig();
  }
  EXPECT_EQ(QFileInfo(proposed).lastModified(), written);

  // Restore without an open project: no backup question; No to the warning changes nothing.
  exec(t.app().m_dbConfig, QStringLiteral("INSERT INTO FixHeZhong VALUES (0, 'NEW', 1)"));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(proposed).expect(QStringLiteral("配置数据是指所有工程统一的配置"), IDNO);
    pm.RestoreConfigCommand();
  }
  EXPECT_EQ(count(t.app().m_dbConfig, QStringLiteral("SELECT count(*) FROM FixHeZhong")), 2);

  // With a project open: Yes backs the project up first, then the restore runs.
  t.createProject(QStringLiteral("P-7"), QStringLiteral("七号"));
  {
    PaneLines pane;
    ScriptedBoxes boxes;
    // The order of the answers is the order of the command: the offer to back up the project, the
    // choice of the file, then the warning. The first question appears only when a project is
    // open, which is why the script above has no answer for it.
    boxes.expect(QStringLiteral("恢复配置数据之前请备份当前工程数据，否则当前配置将丢失!"), IDYES)
        .expectFile(proposed)
        .expect(QStringLiteral("配置数据是指所有工程统一的配置"), IDYES);
    pm.RestoreConfigCommand();
    EXPECT_TRUE(pane.contains(QStringLiteral("配置数据恢复完毕!")));
  }
  EXPECT_TRUE(QFileInfo::exists(t.home().file(QStringLiteral("Output/P-7/备份库/PEDABak_七号_2024-3-5-9.db"))));
  // The row NEW is gone and OLD is back, so the restore used the file from the start of the test.
  EXPECT_EQ(dump(t.app().m_dbConfig, QStringLiteral("FixHeZhong"), {}, {}, {}), QStringList{"0|OLD|1"});
}

// An open configuration grid shows the restored rows, and an edit typed
// into it afterwards is stored; a row read before the restore (whose row is
// gone) cannot pass for saved.
TEST(ConfigBackup, RestoreReloadsOpenGridsAndLaterEditsAreStored) {
  QTemporaryDir out;
  const QString path = out.filePath(QStringLiteral("cfg.db"));
  PedaTestApp t;
  backUpConfiguration(t, path);
  changeConfiguration(t);  // 张建国 is now 改名
  CMainFrame frame;
  t.app().setMainFrame(&frame);
  // The frame creates forms by class name, so the name must be registered before OpenFormView asks
  // for it.
  RegisterFormClass(QStringLiteral("CDlgGrid"), [] { return new CDlgGrid; });
  frame.OpenFormView(QStringLiteral("CDlgGrid"), QStringLiteral("试验人员"), 32774);
  ASSERT_EQ(frame.ChildFrames().size(), 1);
  auto* form = dynamic_cast<CDlgGrid*>(frame.ChildFrames()[0]->formWidget());
  ASSERT_NE(form, nullptr);
  CDataGrid* g = &form->m_wndGrid;
  auto names = [g] {
    QStringList out;
    for (int r = 0; r < g->RecordCount(); ++r) out << g->Column(QStringLiteral("PER_XM")).CellValue(r).toString();
    return out;
  };
  // Finishes the form's first loading now, so that the names are in the grid before they are
  // checked.
  form->EnsureInitialUpdate();
  QApplication::processEvents();
  ASSERT_TRUE(names().contains(QStringLiteral("改名"))) << names().join(QLatin1Char(',')).toStdString() << " kind " << form->GridKind();
  // A second reader, opened apart from the grid before the restore. It keeps the old rows and is
  // used at the end to show that they can no longer be written.
  CADORecordset stale(&t.app().m_dbConfig);
  ASSERT_TRUE(stale.Open(QStringLiteral("SELECT PER_XM FROM PERSON WHERE PZBZ = 0 ORDER BY PER_XH")));

  ProjectMaintenance pm;
  ASSERT_TRUE(pm.RestoreConfigFrom(path));
  EXPECT_TRUE(names().contains(QStringLiteral("张建国")));
  EXPECT_FALSE(names().contains(QStringLiteral("改名")));

  // Typed after the restore: stored.
  const int row = static_cast<int>(names().indexOf(QStringLiteral("张建国")));
  ASSERT_GE(row, 0);
  const int column = g->ColumnIndex(QStringLiteral("PER_XM"));
  ASSERT_TRUE(g->SetCurrentCell(row, column));
  g->SetEditActive(true);
  g->SetEditText(QStringLiteral("赵六"));
  g->SetEditActive(false);
  // Closing the editor may already have stored the row; if a change is still pending, Update has
  // to succeed.
  EXPECT_TRUE(!g->DataChanged() || g->Update());
  // Reads through its own connection to the database file, so the new name is found only if it was
  // really stored and not merely shown in the grid.
  CADODataBase check;
  ASSERT_TRUE(check.Open(t.home().file(QStringLiteral("database/PEDC.db"))));
  EXPECT_EQ(count(check, QStringLiteral("SELECT count(*) FROM PERSON WHERE PZBZ = 0 AND PER_XM = '赵六'")), 1);

  // The rows read before the restore are gone: writing one stores nothing and says so.
  stale.SetFieldValue(QStringLiteral("PER_XM"), QStringLiteral("钱七"));
  EXPECT_FALSE(stale.Update());
  EXPECT_EQ(count(check, QStringLiteral("SELECT count(*) FROM PERSON WHERE PER_XM = '钱七'")), 0);

  // The frame is declared after the application and destroyed before it, so the application's
  // pointer is cleared here and does not outlive the frame.
  t.app().setMainFrame(nullptr);
}
