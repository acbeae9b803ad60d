// An older project database, made before its tests kept what they took from
// their apparatus, takes those values once on upgrade from the configuration
// beside it as it then stands (its set 0: the one the programs use), so that
// nothing stored moves on upgrade and nothing moves later with the tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QVariant>

#include "common/Schema.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {

void takenExec(const QString& db, const QString& sql) {
  CADODataBase con;
  ASSERT_TRUE(con.Open(db));
  ASSERT_TRUE(con.Execute(sql)) << sql.toStdString() << ": " << con.GetLastError().toStdString();
}

QVariant takenValue(const QString& db, const QString& sql) {
  CADODataBase con;
  EXPECT_TRUE(con.Open(db));
  CADORecordset rs(&con);
  EXPECT_TRUE(rs.Open(sql)) << sql.toStdString();
  return rs.IsEOF() ? QVariant() : rs.GetFieldValue(0);
}

// The project database as the programs made it before the first script
// named `from`; the configuration as it is now.
void olderProject(const TempHome& home, const QString& from) {
  const QString older = home.file(QStringLiteral("older"));
  ASSERT_TRUE(QDir().mkpath(older + QStringLiteral("/peda")));
  ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("database"))));
  for (const common::SchemaScript& s : common::schemaScripts(common::builtInSchemaDir(), common::DbKind::Project))
    if (s.name < from) ASSERT_TRUE(QFile::copy(s.path, older + QStringLiteral("/peda/") + s.name)) << s.name.toStdString();
  QString error;
  ASSERT_TRUE(common::applySchema(home.projectDb(), older, common::DbKind::Project, &error)) << error.toStdString();
  ASSERT_TRUE(common::applySchema(home.configDb(), common::builtInSchemaDir(), common::DbKind::Config, &error))
      << error.toStdString();
}

}  // namespace

// Consolidometer T7 and shear box B7 hold other values in configuration set
// 1 than in set 0; T8 and B9 are in neither. The consolidation, both
// double-line instruments (one named " t7" as typed long ago) and the
// swelling test take T7's calibration of set 0, the record on B7 its
// coefficient of the lowest pressure (1.900 N/0.01mm), the falling-head
// summary rows on BS7 its standpipe area of set 0 (0.785 cm2); what names an
// instrument the configuration lacks, or one without an area, takes none. The configuration changed
// afterwards moves nothing: the step runs once.
TEST(TakenApparatus, AnOlderProjectTakesWhatItsTestsNameOnceFromTheConfigurationItUses) {
  TempHome home(TempHome::WithoutDatabases);
  ASSERT_NO_FATAL_FAILURE(olderProject(home, QStringLiteral("456_")));
  const QString project = home.projectDb(), config = home.configDb();
  takenExec(config,
            QStringLiteral("insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values ('T7', 200, 0.15, 0), "
                           "('T7', 100, 0.1, 0), ('T7', 100, 0.3, 1), ('T7', 400, 0.5, 1)"));
  takenExec(config, QStringLiteral("insert into ZJYQ_XS (ZJY_BH, ZJY_YL, ZJY_LDXS, ZJY_LDXSDW, PZBZ) values "
                                   "('B7', 200, 2.1, -1, 0), ('B7', 100, 1.9, 0, 0), ('B7', 50, 9.9, -1, 1)"));
  takenExec(config, QStringLiteral("insert into BSTSTSYYQ (BST_YQH, BST_CYGDMJ, PZBZ) values ('BS7', 0.785, 0), "
                                   "('BS7', 0.5, 1), ('BS0', 0, 0)"));
  takenExec(project, QStringLiteral("insert into GongCheng (GCSY, GCBH) values (1, 'P1')"));
  takenExec(project, QStringLiteral("insert into ShiYang (GCSY, ZKBH, SYBH) values (1, 'ZK1', '1'), (1, 'ZK1', '2')"));
  takenExec(project, QStringLiteral("insert into GuJie (GCSY, ZKBH, SYBH, GJ_YQBH) values (1, 'ZK1', '1', 'T7'), "
                                    "(1, 'ZK1', '2', 'T8')"));
  takenExec(project, QStringLiteral("insert into ShiXian (GCSY, ZKBH, SYBH, SX_WJSYQBH, SX_JSYQBH) values "
                                    "(1, 'ZK1', '1', ' t7', 'T7')"));
  takenExec(project, QStringLiteral("insert into PengZhangTu (GCSY, ZKBH, SYBH, PZ_YQBH) values (1, 'ZK1', '1', 'T7')"));
  takenExec(project, QStringLiteral("insert into ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYXH, ZJ_YQBH, ZJ_CZYL, "
                                    "ZJ_LLHDS, ZJ_JYL) values (1, 'ZK1', '1', '慢剪', 1, 'B7', 100, 40, 25.0), "
                                    "(1, 'ZK1', '1', '慢剪', 2, 'B9', 200, 60, 38.0)"));
  takenExec(project, QStringLiteral("insert into ShenTou (GCSY, ZKBH, SYBH, SYXM, YQBH) values (1, 'ZK1', '1', '垂直', "
                                    "'bs7'), (1, 'ZK1', '1', '水平', 'BS0'), (1, 'ZK1', '2', '垂直', 'BS9')"));

  QString error;
  ASSERT_TRUE(common::applySchema(project, common::builtInSchemaDir(), common::DbKind::Project, &error))
      << error.toStdString();

  const struct {
    const char* sql;
    QVariant due;
  } cases[] = {
      {"select GJ_YQJZYL from GuJie where SYBH = '1'", QStringLiteral("100.00000,200.00000")},
      {"select GJ_YQJZBX from GuJie where SYBH = '1'", QStringLiteral("0.10000,0.15000")},
      {"select GJ_YQJZBX from GuJie where SYBH = '2'", QVariant()},
      {"select SX_WJSYQJZBX from ShiXian", QStringLiteral("0.10000,0.15000")},
      {"select SX_JSYQJZYL from ShiXian", QStringLiteral("100.00000,200.00000")},
      {"select PZ_YQJZBX from PengZhangTu", QStringLiteral("0.10000,0.15000")},
      {"select ZJ_LDXS from ZhiJianRec where ZJ_YQBH = 'B7'", 1.9},
      {"select ZJ_LDXSDW from ZhiJianRec where ZJ_YQBH = 'B7'", 0},
      {"select ZJ_LDXS from ZhiJianRec where ZJ_YQBH = 'B9'", QVariant()},
      {"select CYGDMJ from ShenTou where SYBH = '1' and SYXM = '垂直'", 0.785},
      {"select CYGDMJ from ShenTou where SYBH = '1' and SYXM = '水平'", QVariant()},
      {"select CYGDMJ from ShenTou where SYBH = '2'", QVariant()},
      // What was stored stays as it was.
      {"select ZJ_JYL from ZhiJianRec where ZJ_YQBH = 'B7'", 25.0},
  };
  const auto expectTaken = [&] {
    for (const auto& c : cases) {
      const QVariant v = takenValue(project, QString::fromUtf8(c.sql));
      if (c.due.isNull())
        EXPECT_TRUE(v.isNull()) << c.sql << ": " << v.toString().toStdString();
      else if (c.due.typeId() == QMetaType::QString)
        EXPECT_EQ(v.toString(), c.due.toString()) << c.sql;
      else
        EXPECT_DOUBLE_EQ(v.toDouble(), c.due.toDouble()) << c.sql << ": " << v.toString().toStdString();
    }
  };
  expectTaken();

  takenExec(config, QStringLiteral("update GJYQ_JZBX set GJYQ_YQBXL = 0.2"));
  takenExec(config, QStringLiteral("update ZJYQ_XS set ZJY_LDXS = 5"));
  takenExec(config, QStringLiteral("update BSTSTSYYQ set BST_CYGDMJ = 0.9"));
  EXPECT_TRUE(common::pendingSchemaScripts(project, common::builtInSchemaDir(), common::DbKind::Project).isEmpty());
  ASSERT_TRUE(common::applySchema(project, common::builtInSchemaDir(), common::DbKind::Project, &error))
      << error.toStdString();
  expectTaken();
}
