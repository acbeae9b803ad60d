#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include "common/Schema.h"
#include "common/SpecimenFlags.h"
#include "common/SpecimenTestTables.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/LastReleaseDatabase.h"
#include "support/TempHome.h"
#include "support/TestTableWalk.h"

namespace {

int rowsOf(CADODataBase& db, const QString& table, int project, const char* zkbh, const char* sybh) {
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("SELECT count(*) FROM %1 WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?").arg(table),
               {project, QString::fromLatin1(zkbh), QString::fromLatin1(sybh)}))
    return -1;
  return rs.GetFieldValue(0).toInt();
}

// Another program on the same file, as the sqlite3 shell is: the plain C
// interface, foreign keys off, none of the program's own functions or hooks.
class OtherProgram {
 public:
  explicit OtherProgram(const QString& path) {
    sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~OtherProgram() { sqlite3_close(m_db); }
  // Runs one statement; false with the database's words in error().
  bool run(const QString& sql, const QVariantList& values = {}) {
    m_error.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
      m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
      return false;
    }
    for (int i = 0; i < values.size(); ++i) {
      const QVariant& v = values[i];
      if (v.typeId() == QMetaType::Int) sqlite3_bind_int(st, i + 1, v.toInt());
      else sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(st);
    return m_error.isEmpty();
  }
  QString error() const { return m_error; }

 private:
  sqlite3* m_db = nullptr;
  QString m_error;
};

// The caption of a table in the configuration database's dictionary, as
// the windows name it.
QString caption(const QString& table) {
  static QHash<QString, QString> captions;
  if (captions.isEmpty()) {
    TempHome home;
    CADODataBase config;
    CADORecordset rs(&config);
    if (config.Open(home.configDb()) && rs.Open(QStringLiteral("SELECT NAME, CAPTION FROM DATATABLE WHERE PZBZ = 0")))
      for (; !rs.IsEOF(); rs.MoveNext()) captions.insert(rs.GetString(QStringLiteral("NAME")).toLower(),
                                                         rs.GetString(QStringLiteral("CAPTION")));
  }
  return captions.value(table.toLower(), QStringLiteral("(no caption)"));
}

// Rows of the test table that no specimen of their project holds (rows kept
// apart under a project id of zero or below are no project's).
int rowsWithoutSpecimen(CADODataBase& db, const QString& table) {
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("SELECT count(*) FROM %1 t WHERE t.GCSY > 0 AND NOT EXISTS (SELECT 1 FROM ShiYang s "
                              "WHERE s.GCSY = t.GCSY AND s.ZKBH = t.ZKBH AND s.SYBH = t.SYBH)")
                   .arg(table)))
    return -1;
  return rs.GetFieldValue(0).toInt();
}

}  // namespace

// Whoever writes (a form, quick entry, an import, another program), the
// database refuses a test row for a specimen the project's specimen table
// lacks; one of the project's specimens, spelt in any case, is taken.
TEST(TestRowsNeedSpecimen, EveryTestTableOfTheCatalogueRefusesARowForAMissingSpecimen) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1'), (2, 'P-2')")));
  ASSERT_TRUE(
      db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1'), (2, 'ZK9', '1')")));
  const struct Case {
    int project;
    const char* zkbh;
    const char* sybh;
    bool taken;
    const char* what;
  } cases[] = {
      {1, "ZK1", "1", true, "the project's specimen"},
      {1, "zk1", "1", true, "the project's specimen in another case"},
      {1, "ZK1", "2", false, "a specimen number the borehole lacks"},
      {1, "ZK2", "1", false, "a borehole the project lacks"},
      {1, "ZK9", "1", false, "another project's specimen"},
  };
  WalkTestTables(db, {}, "test tables without the specimen rule: ", [&](const QString& table, QStringList* without) {
    for (const Case& c : cases) {
      const bool stored = InsertTestRow(db, table, c.project, c.zkbh, c.sybh);
      if (c.taken)
        EXPECT_TRUE(stored) << table.toStdString() << " refuses " << c.what << ": " << db.GetLastError().toStdString();
      else if (stored) *without << table + QStringLiteral(" (") + QString::fromLatin1(c.what) + QLatin1Char(')');
      else
        EXPECT_TRUE(db.GetLastError().contains(QStringLiteral("试样基本数据中没有该土样")))
            << table.toStdString() << " " << db.GetLastError().toStdString();
      EXPECT_EQ(rowsOf(db, table, c.project, c.zkbh, c.sybh), stored ? 1 : 0) << table.toStdString();
      ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM %1").arg(table)));
    }
  });
}

// Another program's plain SQL (the shell's) never leaves a test row without
// its specimen: a key update of the test row to a specimen the project
// lacks is refused, a specimen's new key takes its test rows along, its
// deletion takes them with it, and a specimen typed again under the deleted
// number starts empty. Every table of the catalogue, each failure naming it.
TEST(TestRowsNeedSpecimen, TheChainHoldsOnEveryWriteOfAnotherProgramForEveryTestTable) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  OtherProgram shell(home.projectDb());
  ASSERT_TRUE(shell.run(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1'), (2, 'P-2')")))
      << shell.error().toStdString();
  ASSERT_TRUE(shell.run(QStringLiteral(
      "INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1'), (1, 'ZK1', '2'), (2, 'ZK1', '1')")));
  const QString key = QStringLiteral(" WHERE GCSY = 1 AND ZKBH = 'ZK1' AND SYBH = '1'");
  QStringList faults;
  for (const QString& table : labtest::SpecimenTestTables()) {
    auto fault = [&](const char* what) { faults << table + QStringLiteral(": ") + QString::fromLatin1(what); };
    QVariantList values;
    const QString insert = TestRowInsert(db, table, 1, QStringLiteral("ZK1"), QStringLiteral("1"), &values);
    if (!shell.run(insert, values)) {
      fault("refuses a row of the project's specimen");
      continue;
    }
    const struct {
      const char* sql;
      const char* what;
    } refused[] = {
        {"UPDATE %1 SET SYBH = '9'", "takes a key update to a specimen the project lacks"},
        {"UPDATE %1 SET GCSY = 2, ZKBH = 'ZK7'", "takes a key update to another project"},
        {"UPDATE %1 SET GCSY = 3", "takes a key update to a project that does not exist"},
    };
    for (const auto& r : refused) {
      if (shell.run(QString::fromLatin1(r.sql).arg(table))) fault(r.what);
      else if (!shell.error().contains(QStringLiteral("试样基本数据中没有该土样，不能写入【%1】").arg(caption(table))))
        fault("refuses without naming its table by its caption");
    }
    if (!shell.run(QStringLiteral("UPDATE %1 SET SYBH = '2'").arg(table)) || rowsOf(db, table, 1, "ZK1", "2") != 1)
      fault("refuses a key update to another specimen of the project");
    shell.run(QStringLiteral("UPDATE %1 SET SYBH = '1'").arg(table));
    // The specimen's own key changes, in both numbers and in case only.
    shell.run(QStringLiteral("UPDATE ShiYang SET ZKBH = 'ZK1A', SYBH = '1B'") + key);
    if (rowsOf(db, table, 1, "ZK1A", "1B") != 1) fault("stays behind when its specimen's key changes");
    shell.run(
        QStringLiteral("UPDATE ShiYang SET ZKBH = 'ZK1', SYBH = '1' WHERE GCSY = 1 AND ZKBH = 'ZK1A' AND SYBH = '1B'"));
    if (rowsOf(db, table, 1, "ZK1", "1") != 1) fault("stays behind when its specimen's key changes back");
    shell.run(QStringLiteral("UPDATE ShiYang SET ZKBH = 'zk1'") + key);
    {
      CADORecordset rs(&db);
      if (!rs.Open(QStringLiteral("SELECT ZKBH FROM %1 WHERE GCSY = 1").arg(table)) ||
          rs.GetString(QStringLiteral("ZKBH")) != QLatin1String("zk1"))
        fault("keeps the old spelling when its specimen's key changes case");
    }
    shell.run(QStringLiteral("UPDATE ShiYang SET ZKBH = 'ZK1'") + key);
    // The test row alone may go; the specimen takes it along.
    if (!shell.run(QStringLiteral("DELETE FROM %1").arg(table))) fault("refuses the deletion of a test row");
    shell.run(insert, values);
    shell.run(QStringLiteral("DELETE FROM ShiYang") + key);
    if (rowsOf(db, table, 1, "ZK1", "1") != 0) fault("outlives its specimen's deletion");
    shell.run(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1')"));
    if (rowsOf(db, table, 1, "ZK1", "1") != 0) fault("is inherited by a specimen typed again under the deleted number");
    if (rowsWithoutSpecimen(db, table) != 0) fault("holds a row without its specimen");
    shell.run(QStringLiteral("DELETE FROM %1").arg(table));
  }
  EXPECT_TRUE(faults.isEmpty()) << "test tables without the chain's rules:\n"
                                << faults.join(QLatin1Char('\n')).toStdString();

  // A specimen needs its project; a project holding specimens stays.
  const struct {
    const char* sql;
    const char* message;
  } projectRules[] = {
      {"INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (9, 'ZK1', '1')", "工程表中没有该工程，不能写入【试样基本数据】"},
      {"UPDATE ShiYang SET GCSY = 9 WHERE GCSY = 2", "工程表中没有该工程，不能写入【试样基本数据】"},
      {"DELETE FROM GongCheng WHERE GCSY = 1", "试样基本数据中还有该工程的试样，不能删除该工程"},
      {"UPDATE GongCheng SET GCSY = 7 WHERE GCSY = 1", "试样基本数据中还有该工程的试样，不能修改该工程的序号"},
  };
  for (const auto& r : projectRules) {
    EXPECT_FALSE(shell.run(QString::fromLatin1(r.sql))) << r.sql;
    EXPECT_TRUE(shell.error().contains(QString::fromUtf8(r.message))) << r.sql << ": " << shell.error().toStdString();
  }
  EXPECT_TRUE(shell.run(QStringLiteral("DELETE FROM ShiYang WHERE GCSY = 2")));
  EXPECT_TRUE(shell.run(QStringLiteral("DELETE FROM GongCheng WHERE GCSY = 2"))) << shell.error().toStdString();
}

// An older database that already holds rows breaking the chain takes the
// rules without losing them: a test row whose specimen is gone, and a
// specimen whose project is gone with its test rows, are kept apart under
// the negative of their project id, where a specimen typed later under the
// same number does not inherit them: it starts empty.
TEST(TestRowsNeedSpecimen, AnOlderDatabaseKeepsItsBrokenRowsApart) {
  TempHome home(TempHome::WithoutDatabases);
  const QString older = home.file(QStringLiteral("older"));
  ASSERT_TRUE(QDir().mkpath(older + QStringLiteral("/peda")));
  for (const common::SchemaScript& s : common::schemaScripts(common::builtInSchemaDir(), common::DbKind::Project))
    if (s.number < 298)
      ASSERT_TRUE(QFile::copy(s.path, older + QStringLiteral("/peda/") + s.name)) << s.name.toStdString();
  const QString path = home.file(QStringLiteral("database/PEDA.db"));
  QString error;
  ASSERT_TRUE(common::applySchema(path, older, common::DbKind::Project, &error)) << error.toStdString();
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1'), (5, 'ZK5', '1')")));
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (1, 'ZK1', '1', 21.5), "
                                  "(1, 'ZK1', '2', 23.8), (5, 'ZK5', '1', 30.1)")));
  }
  ASSERT_TRUE(common::applySchema(path, common::builtInSchemaDir(), common::DbKind::Project, &error))
      << error.toStdString();
  CADODataBase db;
  ASSERT_TRUE(db.Open(path));
  const QString moisture = QStringLiteral(
      "SELECT group_concat(GCSY || ':' || ZKBH || '-' || SYBH || '=' || HSL_HSLV, ' ') "
      "FROM (SELECT * FROM HanShuiLv ORDER BY GCSY, ZKBH, SYBH)");
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(moisture));
  EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("-5:ZK5-1=30.1 -1:ZK1-2=23.8 1:ZK1-1=21.5"));
  rs.Close();
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT GCSY FROM ShiYang WHERE ZKBH = 'ZK5'")));
  EXPECT_EQ(rs.GetFieldValue(0).toInt(), -5);
  rs.Close();
  // The user types ZK1-2 again and ticks moisture: a new, empty row.
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SY_HSL) VALUES (1, 'ZK1', '2', -1)")));
  ASSERT_TRUE(specimen::InsertTestRows(db, 1, QStringLiteral("SY_HSL"), {QStringLiteral("ZK1"), QStringLiteral("2")}));
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT HSL_HSLV FROM HanShuiLv WHERE GCSY = 1 AND ZKBH = 'ZK1' AND SYBH = '2'")));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_TRUE(rs.GetFieldValue(0).isNull());
  EXPECT_FALSE(InsertTestRow(db, QStringLiteral("MiDu"), 1, QStringLiteral("ZK1"), QStringLiteral("3")));
}

// REPLACE removes the row it overwrites without the delete rules (SQLite
// fires no delete trigger for it), so the database refuses it before the
// insert or update wherever it would take a specimen, or a project that
// still holds specimens, from under their rows: through the sqlite3 shell,
// on a new database and on one that was upgraded from before the rule.
// What REPLACE may still do (a project without specimens) goes on, and so
// does INSERT OR IGNORE of a project that is there as given.
TEST(TestRowsNeedSpecimen, ReplaceNeverTakesASpecimenOrAProjectFromUnderItsRows) {
  TempHome home;
  const QString upgraded = home.file(QStringLiteral("upgraded.db"));
  {
    ASSERT_NO_FATAL_FAILURE(lastrelease::makeDatabaseBefore(upgraded, common::DbKind::Project, 400));
    QString error;
    ASSERT_TRUE(common::applySchema(upgraded, common::builtInSchemaDir(), common::DbKind::Project, &error))
        << error.toStdString();
  }
  const struct {
    const char* sql;
    const char* refusal;  // empty: taken
  } cases[] = {
      {"INSERT OR REPLACE INTO ShiYang (rowid, GCSY, ZKBH, SYBH) VALUES (1, 1, 'ZK1', '3')",
       "试样基本数据中已有该行号的试样，不能用另一行覆盖它"},
      {"REPLACE INTO ShiYang (rowid, GCSY, ZKBH, SYBH) SELECT rowid, 2, ZKBH, SYBH FROM ShiYang WHERE rowid = 1",
       "试样基本数据中已有该行号的试样，不能用另一行覆盖它"},
      {"UPDATE OR REPLACE ShiYang SET rowid = 1 WHERE rowid = 2", "试样基本数据中已有该行号的试样，不能把另一行改为该行号"},
      {"INSERT OR REPLACE INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-9')", "工程表中已有该序号或该工程编号的工程，它还有试样"},
      {"INSERT OR REPLACE INTO GongCheng (GCBH) VALUES ('p-1')", "工程表中已有该序号或该工程编号的工程，它还有试样"},
      {"UPDATE OR REPLACE GongCheng SET GCBH = 'P-1' WHERE GCSY = 2", "不能把另一个工程改为它"},
      {"UPDATE OR REPLACE GongCheng SET GCSY = 1 WHERE GCSY = 2", "不能把另一个工程改为它"},
      {"INSERT INTO ShiYang (rowid, GCSY, ZKBH, SYBH) VALUES (2, 1, 'ZK1', '4')", "试样基本数据中已有该行号的试样"},
      {"INSERT OR REPLACE INTO GongCheng (GCSY, GCBH) VALUES (2, 'P-2B')", ""},
      {"INSERT OR IGNORE INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')", ""},
      {"UPDATE ShiYang SET rowid = 7 WHERE rowid = 2", ""},
      {"INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '5')", ""},
  };
  for (const QString& path : {home.projectDb(), upgraded}) {
    SCOPED_TRACE(path == upgraded ? "upgraded" : "new");
    CADODataBase db;
    ASSERT_TRUE(db.Open(path));
    OtherProgram shell(path);
    ASSERT_TRUE(shell.run(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1'), (2, 'P-2')")));
    ASSERT_TRUE(shell.run(QStringLiteral(
        "INSERT INTO ShiYang (rowid, GCSY, ZKBH, SYBH) VALUES (1, 1, 'ZK1', '1'), (2, 1, 'ZK1', '2')")));
    ASSERT_TRUE(shell.run(QStringLiteral(
        "INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (1, 'ZK1', '1', 25.5), (1, 'ZK1', '2', 18.5)")));
    for (const auto& c : cases) {
      const bool taken = shell.run(QString::fromUtf8(c.sql));
      EXPECT_EQ(taken, !*c.refusal) << c.sql << ": " << shell.error().toStdString();
      if (*c.refusal)
        EXPECT_TRUE(shell.error().contains(QString::fromUtf8(c.refusal)))
            << c.sql << ": " << shell.error().toStdString();
      EXPECT_EQ(rowsWithoutSpecimen(db, QStringLiteral("HanShuiLv")), 0) << c.sql;
    }
    // Both specimens, and their moisture, are where they were.
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open(QStringLiteral(
        "SELECT group_concat(s.GCSY || ':' || s.ZKBH || '-' || s.SYBH || '=' || ifnull(h.HSL_HSLV, ''), ' ') FROM "
        "(SELECT * FROM ShiYang ORDER BY SYBH) s LEFT JOIN HanShuiLv h USING (GCSY, ZKBH, SYBH)")));
    EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("1:ZK1-1=25.5 1:ZK1-2=18.5 1:ZK1-5="));
  }
}

namespace {
// What a replace must leave as it was: every specimen row by rowid (its
// key, description and tick), every test row by rowid and key.
struct ChainRows {
  QHash<qint64, QString> specimens;               // rowid -> "GCSY|ZKBH|SYBH|SNBH|SY_HSL"
  QHash<QString, QHash<qint64, QString>> tests;   // table -> rowid -> "GCSY|ZKBH|SYBH"
};

ChainRows chainRows(CADODataBase& db) {
  ChainRows out;
  CADORecordset rs(&db);
  if (rs.Open(QStringLiteral("SELECT rowid, GCSY || '|' || ZKBH || '|' || SYBH || '|' || ifnull(SNBH, '') || '|' || "
                             "ifnull(SY_HSL, '') FROM ShiYang")))
    for (; !rs.IsEOF(); rs.MoveNext())
      out.specimens.insert(rs.GetFieldValue(0).toLongLong(), rs.GetFieldValue(1).toString());
  for (const QString& table : labtest::SpecimenTestTables()) {
    CADORecordset t(&db);
    if (!t.Open(QStringLiteral("SELECT rowid, GCSY || '|' || ZKBH || '|' || SYBH FROM %1").arg(table))) continue;
    for (; !t.IsEOF(); t.MoveNext()) out.tests[table].insert(t.GetFieldValue(0).toLongLong(), t.GetFieldValue(1).toString());
  }
  return out;
}

QString keyPart(const QString& row) { return row.section(QLatin1Char('|'), 0, 2); }
}  // namespace

// REPLACE through a specimen's key, as through its rowid, never takes a
// specimen from under its test rows, whatever the statement (UPDATE OR
// REPLACE of a number, INSERT OR REPLACE and REPLACE INTO without a rowid,
// an UPSERT) and whether recursive triggers are off or on: the statement
// that would remove another specimen is refused, naming why, and every
// specimen keeps its description, ticks and test rows, in every test table
// (those with a unique key, where the rows would be replaced, and those
// without, where they would be merged). What such statements may do to a
// free key goes on, the renamed specimen's rows following it.
TEST(TestRowsNeedSpecimen, ReplaceThroughASpecimensKeyOrRowidRemovesNoSpecimenAndMergesNoTestRows) {
  TempHome home;
  ChainRows before;
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(home.projectDb()));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1'), (2, 'P-2')")));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SY_HSL) VALUES (1, 'ZK1', '1', "
                                          "'L1', -1), (1, 'ZK1', '2', 'L2', -1), (2, 'ZK1', '1', 'L3', -1)")));
    for (const QString& table : labtest::SpecimenTestTables())
      for (const auto& [project, sybh] : {std::pair{1, "1"}, std::pair{1, "2"}, std::pair{2, "1"}})
        ASSERT_TRUE(InsertTestRow(db, table, project, QStringLiteral("ZK1"), QString::fromLatin1(sybh)))
            << table.toStdString() << ": " << db.GetLastError().toStdString();
    before = chainRows(db);
  }

  const QString keyTaken = QStringLiteral("试样基本数据中已有该钻孔编号和试样编号的试样");
  const QString rowidTaken = QStringLiteral("试样基本数据中已有该行号的试样");
  const struct {
    const char* what;
    const char* sql;
    QString refusal;  // empty: taken
  } cases[] = {
      {"UPDATE OR REPLACE of the specimen number onto ZK1-1",
       "UPDATE OR REPLACE ShiYang SET SYBH = '1' WHERE GCSY = 1 AND ZKBH = 'ZK1' AND SYBH = '2'", keyTaken},
      {"UPDATE OR REPLACE onto ZK1-1 spelt in other case",
       "UPDATE OR REPLACE ShiYang SET ZKBH = 'zk1', SYBH = '1' WHERE SNBH = 'L2'", keyTaken},
      {"UPDATE OR REPLACE of the project onto its ZK1-1", "UPDATE OR REPLACE ShiYang SET GCSY = 1 WHERE GCSY = 2",
       keyTaken},
      {"INSERT OR REPLACE without a rowid",
       "INSERT OR REPLACE INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) VALUES (1, 'ZK1', '1', 'L9')", keyTaken},
      {"REPLACE INTO from a select",
       "REPLACE INTO ShiYang (GCSY, ZKBH, SYBH) SELECT GCSY, ZKBH, '1' FROM ShiYang WHERE SNBH = 'L2'", keyTaken},
      {"an UPSERT onto the key",
       "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) VALUES (1, 'ZK1', '1', 'L9') "
       "ON CONFLICT (GCSY, ZKBH, SYBH) WHERE GCSY > 0 DO UPDATE SET SNBH = excluded.SNBH",
       keyTaken},
      {"an UPSERT that renames onto another key",
       "INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '2') "
       "ON CONFLICT (GCSY, ZKBH, SYBH) WHERE GCSY > 0 DO UPDATE SET SYBH = '1'",
       keyTaken},
      {"INSERT OR REPLACE through the rowid",
       "INSERT OR REPLACE INTO ShiYang (rowid, GCSY, ZKBH, SYBH) SELECT rowid, 1, 'ZK1', '9' FROM ShiYang "
       "WHERE SNBH = 'L1'",
       rowidTaken},
      {"UPDATE OR REPLACE of the rowid",
       "UPDATE OR REPLACE ShiYang SET rowid = (SELECT rowid FROM ShiYang WHERE SNBH = 'L1') WHERE SNBH = 'L2'",
       rowidTaken},
      {"an UPSERT through the rowid",
       "INSERT INTO ShiYang (rowid, GCSY, ZKBH, SYBH) SELECT rowid, 1, 'ZK1', '9' FROM ShiYang WHERE SNBH = 'L1' "
       "ON CONFLICT (rowid) DO UPDATE SET SYBH = '2'",
       rowidTaken},
      {"UPDATE OR REPLACE onto a free number", "UPDATE OR REPLACE ShiYang SET SYBH = '3' WHERE SNBH = 'L2'", {}},
      {"INSERT OR REPLACE of a free key",
       "INSERT OR REPLACE INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) VALUES (1, 'ZK1', '4', 'L4')", {}},
      {"an UPSERT of a free key",
       "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) VALUES (1, 'ZK1', '5', 'L5') "
       "ON CONFLICT (GCSY, ZKBH, SYBH) WHERE GCSY > 0 DO UPDATE SET SNBH = excluded.SNBH",
       {}},
  };
  for (const char* recursive : {"OFF", "ON"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 (recursive triggers %2)").arg(QLatin1String(c.what), QLatin1String(recursive)).toStdString());
      // Each statement on a copy of the project as it was.
      const QString file = home.file(QStringLiteral("case.db"));
      QFile::remove(file);
      ASSERT_TRUE(QFile::copy(home.projectDb(), file));
      ChainRows after;
      {
        OtherProgram shell(file);
        ASSERT_TRUE(shell.run(QStringLiteral("PRAGMA recursive_triggers = %1").arg(QLatin1String(recursive))));
        const bool taken = shell.run(QString::fromUtf8(c.sql));
        EXPECT_EQ(taken, c.refusal.isEmpty()) << c.sql << ": " << shell.error().toStdString();
        if (!c.refusal.isEmpty()) EXPECT_TRUE(shell.error().contains(c.refusal)) << shell.error().toStdString();
        CADODataBase db;
        ASSERT_TRUE(db.Open(file));
        after = chainRows(db);
      }
      // Every specimen is still there with its description and tick; a
      // rename gives it a new key, which its test rows follow.
      QHash<QString, QString> renamed;
      for (auto s = before.specimens.cbegin(); s != before.specimens.cend(); ++s) {
        const QString now = after.specimens.value(s.key());
        EXPECT_EQ(now.section(QLatin1Char('|'), 3), s.value().section(QLatin1Char('|'), 3))
            << "specimen " << s.value().toStdString() << " became " << now.toStdString();
        renamed.insert(keyPart(s.value()), keyPart(now));
      }
      QStringList faults;
      for (auto t = before.tests.cbegin(); t != before.tests.cend(); ++t) {
        const QHash<qint64, QString>& rows = after.tests.value(t.key());
        if (rows.size() != t.value().size())
          faults << QStringLiteral("%1: %2 rows, were %3").arg(t.key()).arg(rows.size()).arg(t.value().size());
        for (auto r = t.value().cbegin(); r != t.value().cend(); ++r)
          if (rows.value(r.key()) != renamed.value(r.value()))
            faults << QStringLiteral("%1: the row of %2 is %3").arg(t.key(), r.value(), rows.value(r.key(), QStringLiteral("gone")));
      }
      EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
  }
}
