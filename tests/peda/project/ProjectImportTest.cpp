#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "peda/core/PedaGlobals.h"
#include "peda/project/ProjectMaintenance.h"
#include "ProjectTestData.h"
#include "support/ScriptedBoxes.h"
#include "peda/core/FormHost.h"
#include "support/peda/PedaTestApp.h"

using namespace projecttest;

namespace {
const QString kST = QStringLiteral("SY_ST");     // FixShenTou and FixShenTouRec follow it
const QString kYJZ = QStringLiteral("SY_YJZ");   // FixYouJiZhi follows it
const QString kMIDU = QStringLiteral("SY_MIDU");
const QString kMDJ = QStringLiteral("SY_MDJ");
const QString kYYG = QStringLiteral("SY_YYG");

void setSorting(PedaTestApp& t, const QString& zk, const QString& sy, const QString& snbh, const QString& zkh, int zkv) {
  exec(t.app().m_dbProject, QStringLiteral("UPDATE ShiYang SET SNBH = ?, ZKH = ?, ZKV = ? WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
       {snbh, zkh, zkv, formHost().Project().id, zk, sy});
}

// The backup: project B-1, made and backed up in the same installation,
// then deleted so that only the file holds it.
QString makeBackup(PedaTestApp& t, const QString& folder) {
  const int b = t.createProject(QStringLiteral("B-1"), QStringLiteral("备份工程"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {kST, kYJZ});
  setSorting(t, QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("B-SN1"), QStringLiteral("B-ZK"), 7);
  addRow(t, QStringLiteral("FixShenTou"), b, QStringLiteral("ZK1"), QStringLiteral("1"), 11.0, QStringLiteral("B"));
  addRow(t, QStringLiteral("FixYouJiZhi"), b, QStringLiteral("ZK1"), QStringLiteral("1"), 2.7);
  addRow(t, QStringLiteral("FixBeiZhu"), b, QStringLiteral("ZK1"), QStringLiteral("1"), {}, QStringLiteral("B"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, {kST});
  addRow(t, QStringLiteral("FixShenTou"), b, QStringLiteral("ZK1"), QStringLiteral("2"), 12.0, QStringLiteral("B"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("3"), 3.0, {kMDJ});
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("4"), 4.0, {kYYG});
  t.addSpecimen(QStringLiteral("zk9"), QStringLiteral("1"), 9.0, {kST});  // only in the backup
  setSorting(t, QStringLiteral("zk9"), QStringLiteral("1"), QStringLiteral("B-SN9"), QStringLiteral("zk"), 9);
  addRow(t, QStringLiteral("FixShenTou"), b, QStringLiteral("zk9"), QStringLiteral("1"), 19.0, QStringLiteral("B"));
  addRow(t, QStringLiteral("FixYouJiZhi"), b, QStringLiteral("zk9"), QStringLiteral("1"), 2.9);  // no SY_YJZ: stays behind
  addRow(t, QStringLiteral("FixBeiZhu"), b, QStringLiteral("zk9"), QStringLiteral("1"), {}, QStringLiteral("B9"));
  t.addSpecimen(QStringLiteral("ZK'8"), QStringLiteral("1"), 8.0, {kST});  // a quote in the key
  addRow(t, QStringLiteral("FixShenTou"), b, QStringLiteral("ZK'8"), QStringLiteral("1"), 18.0, QStringLiteral("B"));
  ProjectMaintenance pm;
  EXPECT_TRUE(pm.BackupProjectsTo({ProjectRef{b, QStringLiteral("B-1"), QStringLiteral("备份工程")}}, folder));
  EXPECT_TRUE(pm.DeleteProject(b));
  return pm.WrittenFiles().value(0);
}

// The open project P-1.
int makeOpenProject(PedaTestApp& t) {
  const int p = t.createProject(QStringLiteral("P-1"), QStringLiteral("当前工程"));
  t.addSpecimen(QStringLiteral("zk1"), QStringLiteral("1"), 1.0, {kST, kMIDU});  // same key, other case
  setSorting(t, QStringLiteral("zk1"), QStringLiteral("1"), QStringLiteral("P-SN1"), QStringLiteral("P-ZK"), 1);
  addRow(t, QStringLiteral("FixShenTou"), p, QStringLiteral("zk1"), QStringLiteral("1"), 21.0, QStringLiteral("P"));
  addRow(t, QStringLiteral("FixBeiZhu"), p, QStringLiteral("zk1"), QStringLiteral("1"), {}, QStringLiteral("P"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, {});  // no flag, yet a row
  addRow(t, QStringLiteral("FixShenTou"), p, QStringLiteral("ZK1"), QStringLiteral("2"), 22.0, QStringLiteral("P"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("3"), 3.0, {kYYG});
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("4"), 4.0, {kMDJ});
  t.addSpecimen(QStringLiteral("ZK5"), QStringLiteral("1"), 5.0, {kST});  // only in the open project
  addRow(t, QStringLiteral("FixShenTou"), p, QStringLiteral("ZK5"), QStringLiteral("1"), 25.0, QStringLiteral("P"));
  return p;
}

QString specimenFlags(PedaTestApp& t, int id, const QString& zk, const QString& sy) {
  CADORecordset rs(&t.app().m_dbProject);
  EXPECT_TRUE(rs.Open(QStringLiteral("SELECT * FROM ShiYang WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"), {id, zk, sy}));
  if (rs.GetRecordCount() != 1) return QStringLiteral("rows: %1").arg(rs.GetRecordCount());
  QStringList set;
  for (const QString& f : {kST, kYJZ, kMIDU, kMDJ, kYYG})
    if (rs.GetInt(f) == -1) set << f;
  return set.join(QLatin1Char(',')) + QStringLiteral(" ") + rs.GetString(QStringLiteral("SNBH")) + QStringLiteral(" ") +
         rs.GetString(QStringLiteral("ZKH")) + QString::number(rs.GetInt(QStringLiteral("ZKV")));
}

QStringList rowsOf(PedaTestApp& t, const QString& table, int id, const QString& zk, const QString& sy) {
  return dump(t.app().m_dbProject, table, QStringLiteral("GCSY = ? AND ZKBH = ? AND SYBH = ?"), {id, zk, sy},
              {QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")});
}
}  // namespace

TEST(ProjectImport, MergesTheBackupIntoTheOpenProject) {
  struct Case {
    const char* zk;
    const char* sy;
    const char* specimen;  // set flags, SNBH, ZKH and ZKV after the merge
    QStringList shenTouYes;
    QStringList shenTouNo;  // after answering 否 (flags are the same)
    QStringList youJiZhi;
  };
  const Case cases[] = {
      // In both: gains the backup's SY_YJZ and sort columns, keeps SY_MIDU and its own SNBH.
      {"zk1", "1", "SY_ST,SY_YJZ,SY_MIDU P-SN1 B-ZK7", {"11|B"}, {"21|P"}, {"2.7"}},
      // A row without its flag goes; the backup's row comes either way.
      {"ZK1", "2", "SY_ST ZK1-2 ZK1", {"12|B"}, {"12|B"}, {}},
      // Hydrometer from the backup gives way to the open project's pipette, and the other way round.
      {"ZK1", "3", "SY_YYG ZK1-3 ZK1", {}, {}, {}},
      {"ZK1", "4", "SY_MDJ ZK1-4 ZK1", {}, {}, {}},
      // Only in the backup: added whole; its unflagged test row stays behind.
      {"zk9", "1", "SY_ST B-SN9 zk9", {"19|B"}, {"19|B"}, {}},
      {"ZK'8", "1", "SY_ST ZK'8-1 ZK'8", {"18|B"}, {"18|B"}, {}},
      // Only in the open project: untouched.
      {"ZK5", "1", "SY_ST ZK5-1 ZK5", {"25|P"}, {"25|P"}, {}},
  };
  for (const bool overwrite : {true, false}) {
    SCOPED_TRACE(overwrite ? "是" : "否");
    QTemporaryDir out;
    PedaTestApp t;
    addTestTables(t);
    const QString file = makeBackup(t, out.path());
    const int p = makeOpenProject(t);
    ProjectMaintenance pm;
    int asked = 0;
    pm.m_askOverwrite = [&] { return ++asked, overwrite; };
    PaneLines pane;
    ASSERT_TRUE(pm.ImportFrom(file));
    EXPECT_EQ(asked, 1);
    // What came, in the pane: two specimens new, four merged; 是 brings the
    // backup's row of zk1-1 that 否 leaves out (FixShenTou, FixYouJiZhi and
    // FixBeiZhu receive rows).
    EXPECT_EQ(
        pane.text(),
        QStringLiteral(
            "已从备份文件：\n%1\n导入当前工程【当前工程】(编号P-1):新增试样2个,合并试样4个,导入试验数据%2条(3个数据表).")
            .arg(QDir::toNativeSeparators(file))
            .arg(overwrite ? 6 : 5))
        << pane.text().toStdString();
    for (const Case& c : cases) {
      const QString zk = QString::fromUtf8(c.zk), sy = QString::fromUtf8(c.sy);
      SCOPED_TRACE((zk + QLatin1Char('-') + sy).toStdString());
      EXPECT_EQ(specimenFlags(t, p, zk, sy), QString::fromUtf8(c.specimen));
      EXPECT_EQ(rowsOf(t, QStringLiteral("FixShenTou"), p, zk, sy), overwrite ? c.shenTouYes : c.shenTouNo);
      EXPECT_EQ(rowsOf(t, QStringLiteral("FixYouJiZhi"), p, zk, sy), c.youJiZhi);
    }
    // The table that follows no flag only fills in: the open project's row
    // stays, whatever the answer, and a specimen without one gets the
    // backup's; nothing lands outside the open project.
    EXPECT_EQ(dump(t.app().m_dbProject, QStringLiteral("FixBeiZhu"), {}, {}, {}),
              (QStringList{QStringLiteral("%1|zk1|1|P").arg(p), QStringLiteral("%1|zk9|1|B9").arg(p)}));
    EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM ShiYang WHERE GCSY <> ?"), {p}), 0);
    EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM ShiYang")), 7);
    EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM GongCheng")), 1);
  }
}

// Specimens of the backup without both numbers cannot be matched: they stay
// behind (with their test rows), say so in the pane, and importing the same
// backup again adds nothing.
TEST(ProjectImport, SpecimensWithoutBothNumbersStayBehind) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  const QString file = makeBackup(t, out.path());
  {
    CADODataBase bak;
    ASSERT_TRUE(bak.Open(file));
    exec(bak, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SY_ST) VALUES (1, NULL, '1', -1), (1, 'ZK2', '', -1), "
                             "(1, ' ', '2', -1), (1, 'ZK3', NULL, -1)"));
    exec(bak, QStringLiteral("INSERT INTO FixShenTou (GCSY, ZKBH, SYBH, ST_V) VALUES (1, 'ZK2', '', 5), (1, NULL, '1', 6)"));
  }
  const int p = makeOpenProject(t);
  ProjectMaintenance pm;
  pm.m_askOverwrite = [] { return false; };
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    PaneLines pane;
    ASSERT_TRUE(pm.ImportFrom(file));
    EXPECT_TRUE(
        pane.text().startsWith(QStringLiteral("备份库中有4个试样缺少钻孔编号或试样编号,没有导入!\n已从备份文件：\n")))
        << pane.text().toStdString();
    EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM ShiYang WHERE GCSY = ?"), {p}), 7);
    EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM FixShenTou WHERE GCSY = ? AND ST_V IN (5, 6)"), {p}), 0);
  }
  // A backup whose specimens all have their numbers says only what came.
  ASSERT_TRUE(QDir().mkpath(out.filePath(QStringLiteral("clean"))));
  const QString clean = makeBackup(t, out.filePath(QStringLiteral("clean")));
  PaneLines pane;
  SetOpenProjectId(p);
  ASSERT_TRUE(pm.ImportFrom(clean));
  EXPECT_TRUE(pane.text().startsWith(QStringLiteral("已从备份文件：\n"))) << pane.text().toStdString();
}

TEST(ProjectImport, AFailureChangesNothing) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  const QString file = makeBackup(t, out.path());
  const int p = makeOpenProject(t);
  // The last table of the merge refuses the backup's row.
  exec(t.app().m_dbProject, QStringLiteral("CREATE TRIGGER no_big BEFORE INSERT ON FixYouJiZhi WHEN NEW.YJZ_V > 2.5 "
                                           "BEGIN SELECT RAISE(ABORT, 'too big'); END"));
  const QStringList specimens = dump(t.app().m_dbProject, QStringLiteral("ShiYang"), {}, {}, {});
  const QStringList shenTou = dump(t.app().m_dbProject, QStringLiteral("FixShenTou"), {}, {}, {});
  ProjectMaintenance pm;
  pm.m_askOverwrite = [] { return true; };
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("导入备份数据库数据时出错(FixYouJiZhi"));
    EXPECT_FALSE(pm.ImportFrom(file));
  }
  EXPECT_EQ(dump(t.app().m_dbProject, QStringLiteral("ShiYang"), {}, {}, {}), specimens);
  EXPECT_EQ(dump(t.app().m_dbProject, QStringLiteral("FixShenTou"), {}, {}, {}), shenTou);
  EXPECT_EQ(formHost().Project().id, p);
}

TEST(ProjectImport, OnlyKnownTablesOfTheBackupAreRead) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  const QString file = makeBackup(t, out.path());
  const int p = makeOpenProject(t);
  const QString evil = QStringLiteral("FixShenTou\"; DROP TABLE ShiYang; --");
  {
    CADODataBase bak;
    ASSERT_TRUE(bak.Open(file));
    exec(bak, QStringLiteral("CREATE TABLE %1 (GCSY INTEGER, ZKBH TEXT, SYBH TEXT)").arg(sqlIdentifier(evil)));
    exec(bak, QStringLiteral("INSERT OR IGNORE INTO DATATABLE (NAME, PZBZ, INDB, HFSJYXJ) VALUES (?, 0, 0, 1), ('ShenTouCST', 0, 0, 2)"), {evil});
    // The backup may already hold the determinations of that test.
    exec(bak, QStringLiteral("CREATE TABLE IF NOT EXISTS ShenTouCST (GCSY INTEGER, ZKBH TEXT, SYBH TEXT)"));
    exec(bak, QStringLiteral("UPDATE ShiYang SET SY_SYKHMS = '''); DELETE FROM ShiYang; --'"));
  }
  const QStringList tables = t.app().m_dbProject.GetTableNames();
  ProjectMaintenance pm;
  pm.m_askOverwrite = [] { return false; };
  ASSERT_TRUE(pm.ImportFrom(file));
  EXPECT_EQ(t.app().m_dbProject.GetTableNames(), tables);
  EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM ShiYang WHERE GCSY = ?"), {p}), 7);
  EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM ShiYang WHERE SY_SYKHMS = ?"),
                  {QStringLiteral("'); DELETE FROM ShiYang; --")}),
            2);  // the two specimens that came new
}

TEST(ProjectImport, CommandNeedsAnOpenProjectAndAUsableFile) {
  QTemporaryDir out;
  PedaTestApp t;
  addTestTables(t);
  ProjectMaintenance pm;
  pm.m_askOverwrite = [] {
    ADD_FAILURE() << "asked without a usable backup";
    return false;
  };
  pm.ImportProjects();  // no project open: no chooser, nothing

  t.createProject(QStringLiteral("P-1"));
  const QString junk = out.filePath(QStringLiteral("junk.db"));
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("junk");
  f.close();
  ScriptedBoxes boxes;
  boxes.expectFile(QString()).expectFile(junk).expect(QStringLiteral("无法建立连接!\n文件不是数据库文件,或已损坏: ") +
                                                      QDir::toNativeSeparators(junk));
  pm.ImportProjects();  // cancelled
  pm.ImportProjects();
  ASSERT_EQ(boxes.fileRequests().size(), 2);
  EXPECT_EQ(boxes.fileRequests()[0].caption, QStringLiteral("选择要导入的备份数据库"));
}

namespace {
// Moisture determinations of ZK1-1 whose average is `w`: wet and dry soil
// masses of two tins, each giving w.
void importMoisture(PedaTestApp& t, int project, double w) {
  for (int n : {1, 2})
    exec(t.app().m_dbProject,
         QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_SFCY, HSL_HG_ST, HSL_HG_GT, "
                        "HSL_HG_HSLREC) VALUES (?, 'ZK1', '1', ?, -1, ?, 25, ?)"),
         {project, n, 25 * (1 + w / 100), w});
}

QVariant importValue(PedaTestApp& t, const QString& sql, int project) {
  CADORecordset rs(&t.app().m_dbProject);
  EXPECT_TRUE(rs.Open(sql, {project})) << rs.GetLastError().toStdString();
  return rs.IsEOF() ? QVariant() : rs.GetFieldValue(0);
}
}  // namespace

// A merge brings a specimen's moisture test (w 30, answered 是) over a
// project whose density ring took the specimen's moisture (w 24): the ring
// takes the moisture that came and its dry density follows, in the
// database the moment the import is stored, and the pane names the result
// worked out anew.
TEST(ProjectImport, ResultsRestingOnWhatCameAreWorkedOutInTheImport) {
  QTemporaryDir out;
  PedaTestApp t;
  const int b = t.createProject(QStringLiteral("B-1"), QStringLiteral("备份工程"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
  exec(t.app().m_dbProject, QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH) VALUES (?, 'ZK1', '1')"), {b});
  importMoisture(t, b, 30);
  ProjectMaintenance backup;
  ASSERT_TRUE(backup.BackupProjectsTo({ProjectRef{b, QStringLiteral("B-1"), QStringLiteral("备份工程")}}, out.path()));
  ASSERT_TRUE(backup.DeleteProject(b));

  const int p = t.createProject(QStringLiteral("P-1"), QStringLiteral("当前工程"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL"), kMIDU});
  exec(t.app().m_dbProject, QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH) VALUES (?, 'ZK1', '1')"), {p});
  exec(t.app().m_dbProject, QStringLiteral("INSERT INTO MiDu (GCSY, ZKBH, SYBH) VALUES (?, 'ZK1', '1')"), {p});
  importMoisture(t, p, 24);
  // A ring of 100 cm³ with 195 g of soil: ρ 1.95, its moisture taken from the specimen's result.
  exec(t.app().m_dbProject,
       QStringLiteral("INSERT INTO MiDuHDRec (GCSY, ZKBH, SYBH, SYXH, MD_HD_SYCY, MD_HD_STZ, MD_HD_SYTJ, MD_HD_SMD) "
                      "VALUES (?, 'ZK1', '1', 1, -1, 195, 100, 1.95)"),
       {p});
  const QString ring = QStringLiteral("SELECT %1 FROM MiDuHDRec WHERE GCSY = ?");
  ASSERT_DOUBLE_EQ(importValue(t, ring.arg(QStringLiteral("MD_HD_SYHSL")), p).toDouble(), 24.0);
  ASSERT_NEAR(importValue(t, ring.arg(QStringLiteral("MD_HD_GMD")), p).toDouble(), 1.57, 0.005);

  ProjectMaintenance pm;
  pm.m_askOverwrite = [] { return true; };
  PaneLines pane;
  ASSERT_TRUE(pm.ImportFrom(backup.WrittenFiles().value(0)));
  EXPECT_DOUBLE_EQ(importValue(t, QStringLiteral("SELECT HSL_HSLV FROM HanShuiLv WHERE GCSY = ?"), p).toDouble(), 30.0);
  EXPECT_DOUBLE_EQ(importValue(t, ring.arg(QStringLiteral("MD_HD_SYHSL")), p).toDouble(), 30.0);
  EXPECT_NEAR(importValue(t, ring.arg(QStringLiteral("MD_HD_GMD")), p).toDouble(), 1.50, 0.005);
  EXPECT_TRUE(pane.contains(QStringLiteral("导入备份数据库数据:试样ZK1-1的密度【环刀法】已按导入的数据重新计算")))
      << pane.text().toStdString();
}
