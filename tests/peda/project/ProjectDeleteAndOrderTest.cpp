/*
 * These tests check ProjectMaintenance for deleting a project and for choosing the order of the
 * specimens, against real project and configuration databases set up by PedaTestApp. Each test
 * fills tables, takes row counts or dumps as a baseline, runs the operation and compares. The
 * failure cases carry the main rule: a refused step must leave both databases as they were, and
 * the message must name the cause. The order tests span two databases, since the sort field is
 * kept in DATATABLE of m_dbConfig and the sort keys ZKH and ZKV in ShiYang of m_dbProject.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "peda/core/PedaGlobals.h"
#include "peda/project/ProjectMaintenance.h"
#include "ProjectTestData.h"
#include "support/ScriptedBoxes.h"
#include "peda/core/FormHost.h"

using namespace projecttest;

namespace {
// Rows per table of the project database that carry the project id.
QMap<QString, int> rowsByTable(PedaTestApp& t, int id) {
  // Tables without a GCSY column are left out, so two of these maps are equal only when the same
  // tables hold the same number of rows for the project.
  QMap<QString, int> out;
  CADODataBase& db = t.app().m_dbProject;
  for (const QString& table : db.GetTableNames())
    if (db.FieldExists(table, QStringLiteral("GCSY")))
      out[table] = count(db, QStringLiteral("SELECT count(*) FROM %1 WHERE GCSY = ?").arg(sqlIdentifier(table)), {id});
  return out;
}

// FixLoose has to exist before this runs. addSpecimen is given no id, so it must follow
// createProject, which leaves the new project open.
int fill(PedaTestApp& t, const QString& number) {
  const int id = t.createProject(number, number + QStringLiteral("名称"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_ST")});
  addRow(t, QStringLiteral("FixShenTou"), id, QStringLiteral("ZK1"), QStringLiteral("1"), 1.5);
  addRow(t, QStringLiteral("FixBeiZhu"), id, QStringLiteral("ZK1"), QStringLiteral("1"), {}, QStringLiteral("注"));
  exec(t.app().m_dbProject, QStringLiteral("INSERT INTO FixLoose VALUES (?, 'x')"), {id});  // in no dictionary
  return id;
}
}  // namespace

TEST(ProjectDelete, RemovesEveryRowOfTheProjectAndIdsAreNeverReused) {
  PedaTestApp t;
  addTestTables(t);
  exec(t.app().m_dbProject, QStringLiteral("CREATE TABLE FixLoose (GCSY INTEGER, X TEXT)"));
  const int keep = fill(t, QStringLiteral("P-0"));
  const int gone = fill(t, QStringLiteral("P-1"));
  const QMap<QString, int> kept = rowsByTable(t, keep);
  // Guards the zero checks below: if FixLoose were not counted here, its leftover rows would go
  // unnoticed after the delete.
  ASSERT_EQ(kept.value(QStringLiteral("FixLoose")), 1);

  ProjectMaintenance pm;
  ASSERT_TRUE(pm.DeleteProject(gone, QStringLiteral("P-1")));
  // Called on a temporary, asKeyValueRange takes the map over, so the loop does not run on a
  // destroyed map.
  for (auto [table, rows] : rowsByTable(t, gone).asKeyValueRange()) EXPECT_EQ(rows, 0) << table.toStdString();
  EXPECT_EQ(rowsByTable(t, keep), kept);

  // The next project takes a new id and meets none of the deleted project's rows.
  const int next = t.createProject(QStringLiteral("P-2"));
  // The deleted project had the largest id, so taking the largest remaining id plus one would hand
  // out the same number again.
  EXPECT_GT(next, gone);
  for (auto [table, rows] : rowsByTable(t, next).asKeyValueRange()) EXPECT_EQ(table == QLatin1String("GongCheng") ? 1 : 0, rows) << table.toStdString();
}

TEST(ProjectDelete, AFailingTableKeepsTheWholeProject) {
  PedaTestApp t;
  addTestTables(t);
  exec(t.app().m_dbProject, QStringLiteral("CREATE TABLE FixLoose (GCSY INTEGER, X TEXT)"));
  const int id = fill(t, QStringLiteral("P-1"));
  // The trigger aborts the delete on this one table, so rows already removed from other tables
  // must come back with the rollback.
  exec(t.app().m_dbProject, QStringLiteral("CREATE TRIGGER keep_notes BEFORE DELETE ON FixLoose BEGIN SELECT RAISE(ABORT, 'no'); END"));
  const QMap<QString, int> before = rowsByTable(t, id);
  ProjectMaintenance pm;
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("删除工程【P-1】时出错,该工程没有删除!"));
    EXPECT_FALSE(pm.DeleteProject(id, QStringLiteral("P-1")));
  }
  EXPECT_EQ(rowsByTable(t, id), before);
}

TEST(SpecimenOrder, RekeysEverySpecimenOfEveryProject) {
  struct Case {
    const char* borehole;
    const char* labNumber;
    const char* byLab;       // ZKH|ZKV with choice 0
    const char* byBorehole;  // with choice 1 (and any other value)
  };
  // The number is split before its trailing digits: ZK12 gives ZK and 12, and 2024-031 gives 2024-
  // and 31, without the leading zero. Text without trailing digits gets 0, and an empty number
  // gives an empty ZKH with 0.
  const Case cases[] = {
      {"ZK12", "S7", "S|7", "ZK|12"},
      {"ZK9", "S10", "S|10", "ZK|9"},
      {"TJ", "2024-031", "2024-|31", "TJ|0"},
      {"钻孔3", "", "|0", "钻孔|3"},
  };
  PedaTestApp t;
  for (int project = 0; project < 2; ++project) {
    const int id = t.createProject(QStringLiteral("P-%1").arg(project));
    for (const Case& c : cases) {
      // No case expects 'old' or -5, so a row the first pass skips is noticed.
      exec(t.app().m_dbProject, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, ZKH, ZKV) VALUES (?, ?, '1', ?, 'old', -5)"),
           {id, QString::fromUtf8(c.borehole), QString::fromUtf8(c.labNumber)});
    }
  }
  for (const int choice : {0, 1, -1}) {
    SCOPED_TRACE(choice);
    ASSERT_TRUE(ProjectMaintenance::ApplySpecimenOrder(choice));
    EXPECT_EQ(count(t.app().m_dbConfig, QStringLiteral("SELECT count(*) FROM DATATABLE WHERE NAME = 'ShiYang' AND FIELDS_BCF = ?"),
                    {choice == 0 ? QStringLiteral("SNBH") : QStringLiteral("ZKBH")}),
              1);
    for (const Case& c : cases) {
      CADORecordset rs(&t.app().m_dbProject);
      ASSERT_TRUE(rs.Open(QStringLiteral("SELECT ZKH, ZKV FROM ShiYang WHERE ZKBH = ?"), {QString::fromUtf8(c.borehole)}));
      // One row from each of the two projects; rekeying just the open project would leave the
      // other with wrong keys.
      ASSERT_EQ(rs.GetRecordCount(), 2) << c.borehole;
      for (; !rs.IsEOF(); rs.MoveNext())
        EXPECT_EQ(rs.GetString(QStringLiteral("ZKH")) + QLatin1Char('|') + rs.GetString(QStringLiteral("ZKV")),
                  QString::fromUtf8(choice == 0 ? c.byLab : c.byBorehole))
            << c.borehole;
    }
  }

  // A failure on the specimens leaves the grid's sort field as it was.
  exec(t.app().m_dbProject, QStringLiteral("DROP TABLE ShiYang"));
  PaneLines pane;
  EXPECT_FALSE(ProjectMaintenance::ApplySpecimenOrder(0));
  EXPECT_EQ(pane.text(), QStringLiteral("打不开主数据库中的试样表!"));
  // ZKBH is what the last pass, choice -1, stored. A sort field written before the failure would
  // read SNBH.
  EXPECT_EQ(count(t.app().m_dbConfig, QStringLiteral("SELECT count(*) FROM DATATABLE WHERE NAME = 'ShiYang' AND FIELDS_BCF = 'ZKBH'")), 1);
}

// The configuration database is busy (another program reads it): neither
// the sort field nor any specimen's sort columns change, and the pane names
// the lock.
TEST(SpecimenOrder, ABusyConfigurationDatabaseChangesNeitherSide) {
  PedaTestApp t;
  t.createProject(QStringLiteral("P-1"));
  exec(t.app().m_dbProject, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, ZKH, ZKV) VALUES (?, 'ZK12', '1', 'S7', 'old', -5)"),
       {formHost().Project().id});
  const QStringList specimens = dump(t.app().m_dbProject, QStringLiteral("ShiYang"), {}, {}, {});
  const QStringList sortField = dump(t.app().m_dbConfig, QStringLiteral("DATATABLE"), QStringLiteral("NAME = 'ShiYang'"), {}, {});

  // The lock needs a connection of its own, because m_dbConfig would not be held up by its own
  // read.
  CADODataBase reader;
  ASSERT_TRUE(reader.Open(t.home().configDb()));
  ASSERT_TRUE(reader.BeginTransaction());
  {
    CADORecordset rs(&reader);
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT count(*) FROM DATATABLE")));  // holds a read lock until the transaction ends
  }
  // Short timeouts let the blocked call give up soon instead of sitting out a long wait.
  t.app().m_dbProject.SetBusyTimeout(200);
  t.app().m_dbConfig.SetBusyTimeout(200);
  PaneLines pane;
  EXPECT_FALSE(ProjectMaintenance::ApplySpecimenOrder(0));
  // The lock is named with the file the reader holds, not taken for a missing table.
  EXPECT_EQ(pane.text(),
            QStringLiteral("试样排列方式没有改变。数据库被其它程序锁定,等待后仍未解锁,请等其它程序写完后再试: ") +
                QDir::toNativeSeparators(QFileInfo(t.home().configDb()).absoluteFilePath()));
  EXPECT_EQ(dump(t.app().m_dbProject, QStringLiteral("ShiYang"), {}, {}, {}), specimens);
  // Ends the read lock; without this the second ApplySpecimenOrder would be refused like the
  // first.
  reader.RollbackTransaction();
  EXPECT_EQ(dump(t.app().m_dbConfig, QStringLiteral("DATATABLE"), QStringLiteral("NAME = 'ShiYang'"), {}, {}), sortField);

  // Free again, both sides change together.
  ASSERT_TRUE(ProjectMaintenance::ApplySpecimenOrder(0));
  EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM ShiYang WHERE ZKH = 'S' AND ZKV = 7")), 1);
  EXPECT_EQ(count(t.app().m_dbConfig, QStringLiteral("SELECT count(*) FROM DATATABLE WHERE NAME = 'ShiYang' AND FIELDS_BCF = 'SNBH'")), 1);
}
