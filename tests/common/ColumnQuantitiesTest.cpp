// Which columns hold a density, a moisture content or a specific gravity is
// data beside the dictionary: a configuration made before it gets it on
// upgrade, whatever the header editor wrote meanwhile, and it names only
// columns the dictionary has.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/Schema.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {
int cqCount(CADODataBase& con, const QString& sql) {
  CADORecordset rs(&con);
  EXPECT_TRUE(rs.Open(sql)) << sql.toStdString();
  return rs.IsEOF() ? -1 : rs.GetFieldValue(0).toInt();
}
}  // namespace

TEST(SchemaColumnQuantities, AnOlderConfigurationGetsTheTableOfCheckedColumnsOnUpgrade) {
  TempHome home(TempHome::WithoutDatabases);
  const QString older = home.file(QStringLiteral("older"));
  ASSERT_TRUE(QDir().mkpath(older + QStringLiteral("/pedc")));
  const QString script = QStringLiteral("301_column_quantities.sql");
  bool has = false;
  for (const common::SchemaScript& s : common::schemaScripts(common::builtInSchemaDir(), common::DbKind::Config)) {
    if (s.name == script) {
      has = true;
      continue;
    }
    ASSERT_TRUE(QFile::copy(s.path, older + QStringLiteral("/pedc/") + s.name)) << s.name.toStdString();
  }
  ASSERT_TRUE(has);
  const QString db = home.file(QStringLiteral("database/PEDC.db"));
  QString error;
  ASSERT_TRUE(common::applySchema(db, older, common::DbKind::Config, &error)) << error.toStdString();
  {
    CADODataBase con;
    ASSERT_TRUE(con.Open(db));
    ASSERT_TRUE(con.Execute(QStringLiteral("UPDATE ZIDUAN SET ZD_BTBJS = '240,240,240', ZD_POINT = 3")));
  }
  EXPECT_EQ(common::pendingSchemaScripts(db, common::builtInSchemaDir(), common::DbKind::Config), QStringList{script});
  ASSERT_TRUE(common::applySchema(db, common::builtInSchemaDir(), common::DbKind::Config, &error))
      << error.toStdString();
  EXPECT_TRUE(common::pendingSchemaScripts(db, common::builtInSchemaDir(), common::DbKind::Config).isEmpty());

  CADODataBase con;
  ASSERT_TRUE(con.Open(db));
  // Only columns the dictionary has, each checked for one quantity.
  EXPECT_EQ(cqCount(con, QStringLiteral("SELECT COUNT(*) FROM ZIDUANCHECK c WHERE NOT EXISTS (SELECT 1 FROM ZIDUAN z "
                                        "WHERE z.ZD_INTABLE = c.ZD_INTABLE AND z.ZD_FIELD = c.ZD_FIELD)")),
            0);
  struct Case {
    const char* table;
    const char* field;
    const char* check;
    int byForm;
  };
  for (const Case& c :
       {Case{"MiDuHDRec", "MD_HD_SMD", "density", -1}, Case{"MiDuHDRec", "MD_HD_GMD", "density", 0},
        Case{"GuJieHSLRec", "HSL_HG_HSLREC", "moisture", 0}, Case{"BiZhongBZPRec", "BZ_BZP_BZREC", "gs", -1},
        Case{"ShiXianSXYL", "SYBZ", "gs", 0}, Case{"HanShuiLvCJTRec", "TRHSL", "moisture", 0}}) {
    CADORecordset rs(&con);
    ASSERT_TRUE(
        rs.Open(QStringLiteral("SELECT ZD_CHECK, ZD_BYFORM FROM ZIDUANCHECK WHERE ZD_INTABLE = ? AND ZD_FIELD = ?"),
                {QString::fromLatin1(c.table), QString::fromLatin1(c.field)}));
    ASSERT_FALSE(rs.IsEOF()) << c.table << "." << c.field;
    EXPECT_EQ(rs.GetString(QStringLiteral("ZD_CHECK")), QLatin1String(c.check)) << c.table << "." << c.field;
    EXPECT_EQ(rs.GetInt(QStringLiteral("ZD_BYFORM"), 1), c.byForm) << c.table << "." << c.field;
  }
  // The water's specific gravity is about 1, no soil's: not checked as one.
  EXPECT_EQ(
      cqCount(con, QStringLiteral("SELECT COUNT(*) FROM ZIDUANCHECK WHERE ZD_FIELD IN ('BZ_BZP_YTBZ', 'SBZ_SHUIBZ')")),
      0);
}
