#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariant>

#include "common/SpecimenTestTables.h"
#include "common/Schema.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {

int rowsOf(CADODataBase& db, const QString& table, int project, const char* zkbh, const char* sybh) {
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("SELECT count(*) FROM %1 WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?").arg(table),
               {project, QString::fromLatin1(zkbh), QString::fromLatin1(sybh)}))
    return -1;
  return rs.GetFieldValue(0).toInt();
}

// One row of `table` for the specimen, every other column the table
// requires given a value of its type.
bool insertRow(CADODataBase& db, const QString& table, int project, const char* zkbh, const char* sybh) {
  QStringList names{QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")}, marks(3, QStringLiteral("?"));
  QVariantList values{project, QString::fromLatin1(zkbh), QString::fromLatin1(sybh)};
  CADORecordset info(&db);
  if (!info.Open(QStringLiteral("SELECT name, upper(type), \"notnull\", dflt_value FROM pragma_table_info(?)"), {table})) return false;
  for (; !info.IsEOF(); info.MoveNext()) {
    const QString name = info.GetFieldValue(0).toString();
    if (names.contains(name, Qt::CaseInsensitive) || info.GetFieldValue(2).toInt() == 0 || !info.GetFieldValue(3).isNull()) continue;
    names << name;
    marks << QStringLiteral("?");
    const QString type = info.GetFieldValue(1).toString();
    values << (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("REAL")) ? QVariant(1) : QVariant(QStringLiteral("t")));
  }
  return db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    values);
}

}  // namespace

// Whoever writes (a form, quick entry, an import, another program), the
// database refuses a test row for a specimen the project's specimen table
// lacks; one of the project's specimens, spelt in any case, is taken.
TEST(TestRowsNeedSpecimen, EveryTestTableOfTheCatalogueRefusesARowForAMissingSpecimen) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1'), (2, 'ZK9', '1')")));
  const QStringList tables = labtest::SpecimenTestTables();
  ASSERT_GT(tables.size(), 40);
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
  QStringList without;
  for (const QString& table : tables) {
    ASSERT_TRUE(db.TableExists(table)) << table.toStdString() << ": a table of the catalogue the schema lacks";
    for (const Case& c : cases) {
      const bool stored = insertRow(db, table, c.project, c.zkbh, c.sybh);
      if (c.taken) EXPECT_TRUE(stored) << table.toStdString() << " refuses " << c.what << ": " << db.GetLastError().toStdString();
      else if (stored) without << table + QStringLiteral(" (") + QString::fromLatin1(c.what) + QLatin1Char(')');
      else
        EXPECT_TRUE(db.GetLastError().contains(QStringLiteral("试样基本数据中没有该土样"))) << table.toStdString() << " "
                                                                                        << db.GetLastError().toStdString();
      EXPECT_EQ(rowsOf(db, table, c.project, c.zkbh, c.sybh), stored ? 1 : 0) << table.toStdString();
      ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM %1").arg(table)));
    }
  }
  EXPECT_TRUE(without.isEmpty()) << "test tables without the specimen rule: " << without.join(QStringLiteral(", ")).toStdString();
}

// An older database that already holds a test row of a specimen since gone
// takes the rule without failing: the row stays for the backup, restore and
// import to name, and a new one is refused.
TEST(TestRowsNeedSpecimen, AnOlderDatabaseWithAnOrphanRowUpgrades) {
  TempHome home(TempHome::WithoutDatabases);
  const QString older = home.file(QStringLiteral("older"));
  QString rule;
  ASSERT_TRUE(QDir().mkpath(older + QStringLiteral("/peda")));
  for (const common::SchemaScript& s : common::schemaScripts(common::builtInSchemaDir(), common::DbKind::Project)) {
    if (s.name.contains(QStringLiteral("need_their_specimen"))) {
      rule = s.name;
      continue;
    }
    ASSERT_TRUE(QFile::copy(s.path, older + QStringLiteral("/peda/") + s.name)) << s.name.toStdString();
  }
  ASSERT_FALSE(rule.isEmpty());
  const QString path = home.file(QStringLiteral("database/PEDA.db"));
  QString error;
  ASSERT_TRUE(common::applySchema(path, older, common::DbKind::Project, &error)) << error.toStdString();
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(insertRow(db, QStringLiteral("HanShuiLv"), 1, "ZK1", "1"));
  }
  ASSERT_EQ(common::pendingSchemaScripts(path, common::builtInSchemaDir(), common::DbKind::Project), QStringList{rule});
  ASSERT_TRUE(common::applySchema(path, common::builtInSchemaDir(), common::DbKind::Project, &error)) << error.toStdString();
  CADODataBase db;
  ASSERT_TRUE(db.Open(path));
  EXPECT_EQ(rowsOf(db, QStringLiteral("HanShuiLv"), 1, "ZK1", "1"), 1);
  EXPECT_FALSE(insertRow(db, QStringLiteral("HanShuiLv"), 1, "ZK1", "2"));
  EXPECT_FALSE(insertRow(db, QStringLiteral("MiDu"), 1, "ZK1", "1"));
}
