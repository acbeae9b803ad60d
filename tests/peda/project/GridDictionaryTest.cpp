// The table and field dictionary rows of the generic table form, the
// configuration form and the quick entry, as the fresh databases ship them.

#include <gtest/gtest.h>

#include "peda/project/GridKinds.h"
#include "common/SpecimenFlags.h"
#include "platform/ado/ADORecordset.h"
#include "support/peda/PedaTestApp.h"

namespace {

// Splits a dictionary list into bare column names: blanks are trimmed, empty parts are skipped,
// and only the part after the last dot is kept, so "A.X, Y" gives X and Y.
QStringList split(const QString& list) {
  QStringList out;
  for (const QString& f : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) out << f.trimmed().section(QLatin1Char('.'), -1);
  return out;
}

TEST(GridDictionary, EveryShownColumnExistsAndHasItsCaption) {
  PedaTestApp t;
  CADODataBase& cfg = t.app().m_dbConfig;
  CADODataBase& prj = t.app().m_dbProject;
  QStringList tables{"LVHE",    "HUANDAO",   "BZP",      "BZPYT",     "MDJ",     "MDJ_JZXS",  "SHAOBEI",   "GJYQ",
                     "GJYQ_JZBX", "ZJYQ",    "ZJYQ_XS",  "SZYQ",      "SZYQ_CS", "JSYQ",      "JST",       "WCXYSY",
                     "WCXYSY_CS", "GANGUO",  "BSTSTSYYQ", "CSTSYYQ",  "SHUIBZ",  "SNZXS",     "TLBZJZ",    "WDJZZ",
                     "KFSX",    "KFTIMEX",   "YYGLJXL",  "GJYLXL",    "GJSJXL",  "ZJYLXL",    "SZYLXL",    "SXYLXL",
                     "PZTYLXL", "JingYanGongShiBZ", "QuickInput"};
  QStringList summaries;
  // Adds the tables of every registered grid kind, so a new kind is checked without touching the
  // list above. Summary tables are remembered because they also show a column that is not their
  // own.
  for (const gridkind::KindInfo& k : gridkind::All()) {
    tables << k.table;
    if (gridkind::IsTestSummary(k.kind)) summaries << k.table;
  }
  // Quick entry is checked against this fixed list of columns instead of the columns of a database
  // table.
  const QStringList quickInput{"ZKBH", "SYBH", "SNBH", "SYSD", "HSL_HSLV", "MD_MDV", "BZ_BZV", "JXHS_YXZ", "JXHS_SXZ", "JXHS_SXZS",
                               "GCSY", "ZKH", "ZKV"};
  for (const QString& table : tables) {
    SCOPED_TRACE(table.toStdString());
    CADORecordset def(&cfg);
    ASSERT_TRUE(def.Open(QStringLiteral("select * from DATATABLE where NAME = ? and PZBZ = 0"), {table}));
    ASSERT_FALSE(def.IsEOF()) << "no table dictionary row";
    // INDB tells which database holds the table: 1 means the configuration, anything else the
    // project.
    CADODataBase& db = def.GetInt(QStringLiteral("INDB")) == 1 ? cfg : prj;
    QStringList columns = table == QLatin1String("QuickInput") ? quickInput : db.GetFieldNames(table);
    ASSERT_FALSE(columns.isEmpty()) << "no such table";
    if (summaries.contains(table)) columns << QStringLiteral("SNBH");  // shown from the specimen row
    // These are plain expectations, so one run reports all the unknown names in the six lists,
    // each with its list and field.
    for (const char* list : {"FIELDS_ALL", "FIELDS_XS", "FIELDS_GDL", "FIELDS_ZJ", "FIELDS_FZ", "FIELDS_BCF"})
      for (const QString& field : split(def.GetString(QLatin1String(list))))
        EXPECT_TRUE(columns.contains(field, Qt::CaseInsensitive)) << list << ": " << field.toStdString();
    // Only the shown columns need a dictionary entry with a caption; the other lists are checked
    // for existing names alone.
    for (const QString& field : split(def.GetString(QStringLiteral("FIELDS_XS")))) {
      // Declared inside the loop, so nothing from the previous field can pass as the result of
      // this one.
      CFieldInfo info;
      ASSERT_TRUE(t.app().LookupField(table, field, info)) << field.toStdString();
      EXPECT_FALSE(info.m_strCaption.isEmpty()) << field.toStdString();
      // Staff columns are chosen from the staff list.
      if (field.endsWith(QLatin1String("FZR"), Qt::CaseInsensitive)) EXPECT_EQ(info.m_nDispStyle, 2) << field.toStdString();
      // The in-use and marked columns of the series, and the test flags, are check boxes.
      if (field.contains(QLatin1String("SFCY"), Qt::CaseInsensitive) || field == QLatin1String("SFBC") ||
          (table == QLatin1String("ShiYang") && specimen::FindFlag(field)))
        EXPECT_EQ(info.m_nDispStyle, 4) << field.toStdString();
    }
  }
}

}  // namespace
