/*
 * Builds an INSERT for one minimal row of a table from the columns SQLite reports, and runs a
 * caller's check over a list of tables. The walk gathers the faults of all tables before it fails,
 * but stops at once at a table the database lacks.
 */
#include "support/TestTableWalk.h"

#include <gtest/gtest.h>

#include "common/SpecimenTestTables.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

QString TestRowInsert(CADODataBase& db, const QString& table, int project, const QString& zkbh, const QString& sybh,
                      QVariantList* values) {
  QStringList names{QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")},
      marks(3, QStringLiteral("?"));
  *values = {project, zkbh, sybh};
  CADORecordset info(&db);
  if (!info.Open(QStringLiteral("SELECT name, upper(type), \"notnull\", dflt_value FROM pragma_table_info(?)"),
                 {table}))
    return {};
  for (; !info.IsEOF(); info.MoveNext()) {
    const QString name = info.GetFieldValue(0).toString();
    // A null dflt_value means no default. A column "X REAL NOT NULL" gets 1 and "Y TEXT NOT NULL"
    // gets "t"; a nullable column, or one with a default, is left to the database.
    if (names.contains(name, Qt::CaseInsensitive) || info.GetFieldValue(2).toInt() == 0 ||
        !info.GetFieldValue(3).isNull())
      continue;
    names << name;
    marks << QStringLiteral("?");
    const QString type = info.GetFieldValue(1).toString();
    *values << (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("REAL"))
                    ? QVariant(1)
                    : QVariant(QStringLiteral("t")));
  }
  // The three texts go in with one arg() call, so a percent sign in a name is not taken for a
  // place mark.
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

bool InsertTestRow(CADODataBase& db, const QString& table, int project, const QString& zkbh, const QString& sybh) {
  QVariantList values;
  return db.Execute(TestRowInsert(db, table, project, zkbh, sybh, &values), values);
}

void WalkTestTables(CADODataBase& db, const QStringList& first, const char* heading,
                    const std::function<void(const QString& table, QStringList* faults)>& check) {
  const QStringList catalogue = labtest::SpecimenTestTables();
  // Keeps the walk from passing with little or nothing checked when the catalogue comes back empty
  // or short.
  ASSERT_GT(catalogue.size(), 40);
  QStringList faults;
  for (const QString& table : first + catalogue) {
    ASSERT_TRUE(db.TableExists(table)) << table.toStdString() << ": a table the schema lacks";
    check(table, &faults);
  }
  EXPECT_TRUE(faults.isEmpty()) << heading << faults.join(QStringLiteral(", ")).toStdString();
}
