/*
 * Checks the consolidation tables of the project and configuration databases against what the
 * calculation and the forms expect of them. The fixture tests open both databases in a temporary
 * home and compare table columns with the generated result list, with the grids' field lists and
 * with the captions and decimals held in ZIDUAN. The two upgrade tests build their own database
 * instead: they apply the schema scripts below a given number, insert rows, add that one script
 * and apply again. That order matters, since the rows must exist before the script that has to
 * carry them over.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <map>

#include "common/Schema.h"
#include "peda/forms/SchemaTestSupport.h"
#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {

QStringList columnsOf(CADODataBase& db, const QString& table) {
  QStringList out;
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select name from pragma_table_info(?)"), {table})) return out;
  for (; !rs.IsEOF(); rs.MoveNext()) out << rs.GetString(QStringLiteral("name"));
  return out;
}

class ConsolidationSchemaTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use both connections
  // without checking them again.
  void SetUp() override {
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
  }
  // Declared before the connections, so it is constructed first and destroyed after both of them.
  TempHome home;
  CADODataBase project, config;
};

TEST_F(ConsolidationSchemaTest, SummaryResultColumnsAreTheGeneratedOnes) {
  const QStringList cols = columnsOf(project, QStringLiteral("GuJie"));
  // With an empty list the absence checks further down would pass without proving anything.
  ASSERT_FALSE(cols.isEmpty());
  // Every generated result column is a column, and every result-like column is generated.
  static const QRegularExpression resultLike(QStringLiteral("^GJ_(AV|ES|E\\d|EP0|T90CV|T50CV)"));
  // Comparing whole sets catches both directions: a generated column the schema lacks, and a
  // result-like column nobody generates.
  QSet<QString> generated, inSchema;
  for (const auto& c : gjcalc::resultColumns()) generated.insert(c.name);
  // The pattern is anchored only at the start, so GJ_ESSEL and GJ_ESYL match its ES branch and are
  // taken out by name. A new column with one of these prefixes must either be generated or be
  // excluded here as well.
  for (const QString& c : cols)
    if (resultLike.match(c).hasMatch() && c != QLatin1String("GJ_ESSEL") && c != QLatin1String("GJ_ESYL")) inSchema.insert(c);
  EXPECT_EQ(inSchema, generated);

  // The form's columns, the stored curves, the interface columns; the first grid's columns are gone.
  for (const char* c : {"GJ_YQBH", "GJ_SYFF", "GJ_HDH", "GJ_SYGD", "GJ_SYQKXB", "GJ_TLBZ", "GJ_HSL", "GJ_MD", "GJ_CSYL",
                        "GJ_QQGJYL", "GJ_YSZS", "GJ_HTZS", "GJ_SYDATE", "GJ_SYFZR", "GJ_JSFZR", "GJ_XHFZR", "GJ_PX", "GJ_PY",
                        "GJ_LPQX", "GJ_LPQY", "GJ_LPLX", "GJ_LPLY", "GJ_LPCYYL", "GJ_LPBCYYL", "GJ_ESSEL", "GJ_ESYL",
                        "GJ_QTSD", "GJ_TLBZ1", "GJ_HSL1", "GJ_SMD", "GJ_ZZYL", "GJ_SSGD1", "GJ_KXB"})
    EXPECT_TRUE(cols.contains(QLatin1String(c))) << c;
  for (const char* c : {"GJ_E0", "GJ_A12", "GJ_ES12", "GJ_CC", "GJ_CS", "GJ_PC", "GJ_CV"})
    EXPECT_FALSE(cols.contains(QLatin1String(c))) << c;

  // Each result column shows the decimals it is written with.
  for (const auto& c : gjcalc::resultColumns()) {
    CADORecordset zd(&config);
    ASSERT_TRUE(zd.Open(QStringLiteral("select ZD_POINT, ZD_CAPTION from ZIDUAN where ZD_INTABLE = 'GuJie' and ZD_FIELD = ? and PZBZ = 0"),
                        {c.name}));
    // A missing row ends the test at once and names the column, before its decimals are read.
    ASSERT_FALSE(zd.IsEOF()) << c.name.toStdString();
    EXPECT_EQ(zd.GetInt(QStringLiteral("ZD_POINT")), c.decimals) << c.name.toStdString();
  }
}

TEST_F(ConsolidationSchemaTest, RecordTablesAndTheirGrids) {
  const std::map<QString, QStringList> tables = {
      {QStringLiteral("GuJieRec1"),
       {"GJ_JZXH", "GJ_JYYL", "GJ_SFCY", "GJ_SFHT", "GJ_SYZBXL", "GJ_YSHSYGG", "GJ_SYKXB", "GJ_GJXS", "GJ_JYLS", "GJ_T90QX",
        "GJ_T90QY", "GJ_T90ZX", "GJ_T90ZY", "GJ_T90CYSJ", "GJ_T90BCYSJ", "GJ_GJXS90", "GJ_T90", "GJ_T90DS", "GJ_T50QX",
        "GJ_T50QY", "GJ_T50ZX", "GJ_T50ZY", "GJ_T50CYSJ", "GJ_T50BCYSJ", "GJ_T50ZCYSJ", "GJ_GJXS50", "GJ_T50", "GJ_T50DS"}},
      {QStringLiteral("GuJieHSLRec"),
       {"SYXH", "HSL_SYQH", "HSL_SFCY", "HSL_HG_HH", "HSL_HG_HZ", "HSL_HG_HZST", "HSL_HG_HZGT", "HSL_HG_ST", "HSL_HG_GT",
        "HSL_HG_HSLREC", "HSL_HG_PJHSL"}},
      {QStringLiteral("GuJieMDRec"),
       {"SYXH", "MD_HD_SYCY", "MD_HD_HDH", "MD_HD_HDZL", "MD_HD_SYTJ", "MD_HD_HSTZ", "MD_HD_STZ", "MD_HD_SMD"}},
      {QStringLiteral("GuJieXSRec"), {"GJ_GJYL", "GJ_GJSJXH", "GJ_JGSJ", "GJ_BXDS", "GJ_TYBX"}},
  };
  for (const auto& [table, expected] : tables) {
    const QStringList cols = columnsOf(project, table);
    // The three key columns are put in front of each table's own list. Only missing columns are
    // reported; a table may have more than are listed here.
    for (const QString& c : QStringList{"GCSY", "ZKBH", "SYBH"} + expected) EXPECT_TRUE(cols.contains(c)) << table.toStdString() << "." << c.toStdString();
  }
  // Every grid's fields are columns with a caption; the summary's lab number comes from the specimens.
  for (const char* t : {"GuJie", "GuJieRec1", "GuJieHSLRec", "GuJieMDRec", "GuJieXSRec"}) {
    const QString table = QLatin1String(t);
    CADORecordset dt(&config);
    ASSERT_TRUE(dt.Open(QStringLiteral("select FIELDS_ALL, FIELDS_XS, FIELDS_CF, INDB, HFSJYXJ from DATATABLE where NAME = ? and PZBZ = 0"), {table}));
    ASSERT_FALSE(dt.IsEOF()) << t;
    EXPECT_EQ(dt.GetInt(QStringLiteral("INDB")), 0) << t;
    EXPECT_GT(dt.GetInt(QStringLiteral("HFSJYXJ")), 0) << t << " goes into project backups";
    // The split does not trim, so a blank after a comma would become part of the field name and
    // fail the checks below. An empty list gives one empty name, which fails too.
    const QStringList all = dt.GetString(QStringLiteral("FIELDS_ALL")).split(QLatin1Char(','));
    const QStringList cols = columnsOf(project, table);
    // The fields shown must be a subset of all fields; one left out of FIELDS_ALL would also
    // escape the column and caption checks of the next loop.
    for (const QString& f : dt.GetString(QStringLiteral("FIELDS_XS")).split(QLatin1Char(',')))
      EXPECT_TRUE(all.contains(f)) << t << " shows " << f.toStdString();
    for (const QString& f : all) {
      // SNBH may be listed without a column of its own, but it still needs a caption below.
      EXPECT_TRUE(cols.contains(f) || f == QLatin1String("SNBH")) << t << "." << f.toStdString();
      CADORecordset zd(&config);
      ASSERT_TRUE(zd.Open(QStringLiteral("select ZD_CAPTION from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ? and PZBZ = 0"), {table, f}));
      // The end-of-set test comes first, so the caption is read only when there is a row; a
      // missing row and an empty caption both fail.
      EXPECT_FALSE(zd.IsEOF() || zd.GetString(QStringLiteral("ZD_CAPTION")).isEmpty()) << t << "." << f.toStdString();
    }
  }
  // The captions and decimals the pages show.
  struct Caption {
    const char* table;
    const char* field;
    const char* caption;
    // The expected ZD_POINT: 3 for a dial reading in mm, 0 for a sequence number, -1 where no
    // fixed number of decimals applies, as for the times in GJ_JGSJ, which are text.
    int decimals;
  };
  const Caption captions[] = {
      {"GuJieRec1", "GJ_JZXH", "加荷序号", 0},         {"GuJieRec1", "GJ_JYYL", "压力(kPa)", 1},
      {"GuJieRec1", "GJ_SFCY", "参与", -1},            {"GuJieRec1", "GJ_SFHT", "回弹", -1},
      {"GuJieRec1", "GJ_SYZBXL", "量表读数(mm)", 3},   {"GuJieRec1", "GJ_YSHSYGG", "压缩后试样高(mm)", 3},
      {"GuJieRec1", "GJ_SYKXB", "孔隙比", 3},          {"GuJieHSLRec", "HSL_HG_HH", "盒号", -1},
      {"GuJieHSLRec", "HSL_HG_HSLREC", "含水率(%)", 1}, {"GuJieMDRec", "MD_HD_HDH", "环刀号", -1},
      {"GuJieMDRec", "MD_HD_SMD", "湿密度(g/cm³)", 3},  {"GuJieXSRec", "GJ_GJSJXH", "序号", 0},
      {"GuJieXSRec", "GJ_JGSJ", "时间(min)", -1},      {"GuJieXSRec", "GJ_BXDS", "量表读数(mm)", 3},
      {"GuJieXSRec", "GJ_TYBX", "试样变形(mm)", 3},
  };
  for (const Caption& c : captions) {
    CADORecordset zd(&config);
    ASSERT_TRUE(zd.Open(QStringLiteral("select ZD_CAPTION, ZD_POINT from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ? and PZBZ = 0"),
                        {QLatin1String(c.table), QLatin1String(c.field)}));
    ASSERT_FALSE(zd.IsEOF()) << c.field;
    // The captions are UTF-8 bytes with Chinese characters, so they need fromUtf8; QLatin1String
    // would turn each byte into a character of its own. Table and field names are plain ASCII.
    EXPECT_EQ(zd.GetString(QStringLiteral("ZD_CAPTION")), QString::fromUtf8(c.caption)) << c.field;
    EXPECT_EQ(zd.GetInt(QStringLiteral("ZD_POINT")), c.decimals) << c.field;
  }
}

TEST_F(ConsolidationSchemaTest, PressureNeedNotBeUniqueWithinASpecimen) {
  // A rebound step repeats a pressure; the quick method reads twice at the last one.
  ASSERT_NO_FATAL_FAILURE(schematest::addSpecimen(project, 1, QStringLiteral("ZK1"), QStringLiteral("1")));
  // The two rows differ only in GJ_JZXH, 1 and 2. A unique key over specimen and pressure would
  // refuse the second insert.
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(project.Execute(QStringLiteral("insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JYYL,GJ_SFCY,GJ_SFHT,GJ_JZXH) "
                                               "values (1,'ZK1','1',200.0,-1,0,?)"),
                                {i + 1}));
  CADORecordset rs(&project);
  // The rows were stored with 'ZK1'. Under SQLite's default binary comparison 'zk1' would find 0
  // rows instead of 2.
  ASSERT_TRUE(rs.Open(QStringLiteral("select count(*) as N from GuJieRec1 where ZKBH = 'zk1'")));
  EXPECT_EQ(rs.GetInt(QStringLiteral("N")), 2) << "keys compare without case";
}

TEST(ConsolidationSchemaUpgrade, FirstSummaryValuesMoveToTheirColumns) {
  // A project database of the release before the consolidation columns.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString schema = dir.filePath(QStringLiteral("schema"));
  ASSERT_TRUE(QDir().mkpath(schema + QStringLiteral("/peda")));
  const auto scripts = common::schemaScripts(TempHome::sourceDir() + QStringLiteral("/schema"), common::DbKind::Project);
  QString newer;
  for (const auto& s : scripts) {
    const QString target = schema + QStringLiteral("/peda/") + QFileInfo(s.path).fileName();
    // Scripts below 120 form the old state and 120 is held back. Later scripts are never copied,
    // so the result shows the effect of 120 alone.
    if (s.number < 120) {
      ASSERT_TRUE(QFile::copy(s.path, target));
    }
    if (s.number == 120) newer = s.path;
  }
  // Fails here if no script carries the number 120, rather than later at a copy from an empty
  // path.
  ASSERT_FALSE(newer.isEmpty());
  const QString dbPath = dir.filePath(QStringLiteral("PEDA.db"));
  QString error;
  ASSERT_TRUE(common::applySchema(dbPath, schema, common::DbKind::Project, &error)) << error.toStdString();
  {
    // The inner scope destroys this connection before the schema is applied to the same file
    // again.
    CADODataBase db;
    ASSERT_TRUE(db.Open(dbPath));
    // Every value is different, so a value moved into the wrong column shows up below.
    ASSERT_TRUE(db.Execute(QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH,GJ_E0,GJ_A12,GJ_ES12,GJ_CC,GJ_CS,GJ_PC,GJ_CV,GJ_SYFZR) "
                                          "values (3,'ZK1','2',0.812,0.35,5.18,0.21,0.035,160.0,0.0021,'李明')")));
  }
  ASSERT_TRUE(QFile::copy(newer, schema + QStringLiteral("/peda/") + QFileInfo(newer).fileName()));
  // The folder now holds one script more, and the database already has a row that must survive it.
  ASSERT_TRUE(common::applySchema(dbPath, schema, common::DbKind::Project, &error)) << error.toStdString();
  CADODataBase db;
  ASSERT_TRUE(db.Open(dbPath));
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from GuJie where GCSY = 3")));
  ASSERT_FALSE(rs.IsEOF());
  // The value typed as GJ_E0 is now found in GJ_SYQKXB; likewise 0.35 goes from GJ_A12 to GJ_AV1_2
  // and 160.0 from GJ_PC to GJ_QQGJYL. GJ_SYFZR keeps its name and must keep its content.
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("GJ_SYQKXB")), 0.812);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("GJ_AV1_2")), 0.35);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("GJ_ES1_2")), 5.18);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("GJ_YSZS")), 0.21);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("GJ_HTZS")), 0.035);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("GJ_QQGJYL")), 160.0);
  EXPECT_EQ(rs.GetString(QStringLiteral("GJ_SYFZR")), QStringLiteral("李明"));
}

TEST_F(ConsolidationSchemaTest, TimeSeriesIsTextWithHoursAfterADay) {
  CADORecordset rs(&config);
  // typeof reports how SQLite stores the value. Reading it as a string would not tell the text
  // 0.25 from the number 0.25.
  ASSERT_TRUE(rs.Open(QStringLiteral("select GJ_JGSJ, typeof(GJ_JGSJ) as T from GJSJXL where PZBZ = 0 and GJ_SFCY = -1 order by GJ_SJXH")));
  QStringList times;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    EXPECT_EQ(rs.GetString(QStringLiteral("T")), QStringLiteral("text"));
    times << rs.GetString(QStringLiteral("GJ_JGSJ"));
  }
  // Checks the order and the number of times as well, and fails if the query gave no rows. The
  // number in brackets is the time in minutes: 23 h is 23 × 60 = 1380.
  EXPECT_EQ(times.join(QLatin1Char(',')),
            QStringLiteral("0.1,0.25,1,2.25,4,6.25,9,12.25,16,20.25,25,30.25,36,42.25,49,64,100,200,400,23h(1380),24h(1440)"));
  CADORecordset zd(&config);
  ASSERT_TRUE(zd.Open(QStringLiteral("select ZD_POINT from ZIDUAN where ZD_INTABLE = 'GJSJXL' and ZD_FIELD = 'GJ_JGSJ' and PZBZ = 0")));
  ASSERT_FALSE(zd.IsEOF());
  EXPECT_EQ(zd.GetInt(QStringLiteral("ZD_POINT")), -1) << "a text column shows what was typed";
}

TEST(ConsolidationSchemaUpgrade, TimeSeriesKeepsALaboratorysOwnTimes) {
  // A configuration database of the release with numeric times: the shipped
  // series in set 0 and a laboratory's own series in set 2.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString schema = dir.filePath(QStringLiteral("schema"));
  ASSERT_TRUE(QDir().mkpath(schema + QStringLiteral("/pedc")));
  const auto scripts = common::schemaScripts(TempHome::sourceDir() + QStringLiteral("/schema"), common::DbKind::Config);
  QString newer;
  for (const auto& s : scripts) {
    const QString target = schema + QStringLiteral("/pedc/") + QFileInfo(s.path).fileName();
    // The same staging as for the project database, with 205 as the script under test.
    if (s.number < 205) {
      ASSERT_TRUE(QFile::copy(s.path, target));
    }
    if (s.number == 205) newer = s.path;
  }
  ASSERT_FALSE(newer.isEmpty());
  const QString dbPath = dir.filePath(QStringLiteral("PEDC.db"));
  QString error;
  ASSERT_TRUE(common::applySchema(dbPath, schema, common::DbKind::Config, &error)) << error.toStdString();
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(dbPath));
    // Covers a fraction, a whole number, a time that the shipped series labels in hours, and a row
    // without a time.
    ASSERT_TRUE(db.Execute(QStringLiteral("insert into GJSJXL (GJ_SJXH, GJ_JGSJ, GJ_SFCY, PZBZ) values "
                                          "(1, 0.5, -1, 2), (2, 30.0, -1, 2), (3, 1440.0, -1, 2), (4, NULL, 0, 2)")));
  }
  ASSERT_TRUE(QFile::copy(newer, schema + QStringLiteral("/pedc/") + QFileInfo(newer).fileName()));
  ASSERT_TRUE(common::applySchema(dbPath, schema, common::DbKind::Config, &error)) << error.toStdString();
  CADODataBase db;
  ASSERT_TRUE(db.Open(dbPath));
  // The lambda returns a value, so it can use only EXPECT; an ASSERT returns without one and would
  // not compile here.
  auto series = [&db](int set) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("select GJ_JGSJ from GJSJXL where PZBZ = ? order by GJ_SJXH"), {set}));
    QStringList out;
    // A marker keeps a null time apart from an empty text, which would look the same once joined.
    for (; !rs.IsEOF(); rs.MoveNext()) out << (rs.GetFieldValue(0).isNull() ? QStringLiteral("<null>") : rs.GetString(QStringLiteral("GJ_JGSJ")));
    return out.join(QLatin1Char(','));
  };
  // 30.0 must become 30, whereas a plain SQLite cast to text would give 30.0. The laboratory's
  // 1440 stays as it is and does not take the label 24h(1440) of set 0, and the null stays null.
  EXPECT_EQ(series(2), QStringLiteral("0.5,30,1440,<null>"));
  EXPECT_EQ(series(0),
            QStringLiteral("0.1,0.25,1,2.25,4,6.25,9,12.25,16,20.25,25,30.25,36,42.25,49,64,100,200,400,23h(1380),24h(1440)"));
}

}  // namespace
