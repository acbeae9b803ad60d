/*
 * Tests how direct shear and triaxial results get from XML interface files, and from converted
 * instrument files, into a project database and a configuration database. Small builders nest XML
 * text from readings up through stages, runs, methods and specimens to a whole document; the
 * fixture writes it to disk, runs a new importer on it, and the tests compare the stored rows as
 * text. Specimens and measurements are read from the project database, shear boxes and triaxial
 * apparatus from the configuration database. Tests that need earlier data insert it before the
 * import, because the keep and replace modes differ only when there is something to meet.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>
#include <memory>

#include "peda/interface/InstrumentConvert.h"
#include "peda/interface/InterfaceImporter.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Encoding.h"
#include "support/QueryRows.h"
#include "support/TempHome.h"

namespace sheartriaxialtest {

// Turns UTF-8 literals into QString, for the XML, the SQL and the expected rows alike. The Chinese
// element names must match exactly, so the source has to stay UTF-8 encoded.
QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// The instruments and specimens are inserted as ready XML without escaping. The four-argument
// arg() fills all places in one pass, so a percent sign inside an inserted part is not taken for a
// placeholder. The basic information carries no project name, which the update tests rely on when
// they expect a stored name to survive.
QString document(const char* branch, const QString& instruments, const QString& specimens, const char* project = "P-1") {
  return T("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息>"
           "<%1><单个工程信息><基本信息><工程编号>%2</工程编号><执行标准编号>0</执行标准编号></基本信息><仪器信息>%3</仪器信息>%4"
           "</单个工程信息></%1></Orvane土工试验标准接口>")
      .arg(T(branch), T(project), instruments, specimens);
}

// The default laboratory number equals the one existingSpecimen() stores, so a file can find that
// row by laboratory number even when its borehole and specimen number differ.
QString specimen(const char* borehole, const char* number, const QString& methods, const char* lab = "L-1") {
  return T("<单个试样信息><试样基本信息><钻孔编号>%1</钻孔编号><试样编号>%2</试样编号><试验室编号>%3</试验室编号></试样基本信息>%4"
           "</单个试样信息>")
      .arg(T(borehole), T(number), T(lab), methods);
}

// ---------------------------------------------------------------- direct shear

// A shear box with one calibration, an empty placeholder record and one with a coefficient only.
const char* const kShearBox =
    "<单条记录信息><直剪仪编号>ZJ-9</直剪仪编号><直剪仪生产厂家>南京</直剪仪生产厂家><直剪仪参数信息>"
    "<单条记录信息><压力kPa>100</压力kPa><量力环系数>1.9</量力环系数></单条记录信息>"
    "<单条记录信息><压力kPa></压力kPa><量力环系数></量力环系数></单条记录信息>"
    "<单条记录信息><压力kPa></压力kPa><量力环系数>2.0</量力环系数></单条记录信息>"
    "</直剪仪参数信息></单条记录信息>";

// Records as "pressure:strength[:included]" items.
QString shearMethod(const char* method, const QStringList& runs) {
  // The runs are joined without a separator, since each is already a complete element.
  return T("<单种试验方法><试验方法>%1</试验方法>%2</单种试验方法>").arg(T(method), runs.join(QString()));
}

// An empty date writes an empty date element instead of leaving it out; the replace test uses this
// to show that a stored date survives. The tester is fixed.
QString shearRun(const QStringList& records, const char* box = "ZJ-9", const char* date = "2026-12-01") {
  QString out = T("<单个试验仪器><试验参数信息><直剪仪编号>%1</直剪仪编号><试验日期>%2</试验日期><试验者>李四</试验者>"
                  "</试验参数信息><试验具体数据>")
                    .arg(T(box), T(date));
  // Numbering starts again at 1 in each run. Two runs of one method therefore repeat their
  // numbers, and the importer has to number them through.
  int n = 0;
  for (const QString& r : records) {
    // The third part is optional. "500:10:0" writes a participation element of 0, while "100:60"
    // writes none and is expected to be stored as -1.
    const QStringList f = r.split(':');
    out += T("<单条记录信息><试验序号>%1</试验序号><垂直压力kPa>%2</垂直压力kPa><试样面积cm2>30</试样面积cm2>"
             "<抗剪强度kPa>%3</抗剪强度kPa>%4</单条记录信息>")
               .arg(++n)
               .arg(f[0], f[1], f.size() > 2 ? T("<是否参与>") + f[2] + T("</是否参与>") : QString());
  }
  return out + T("</试验具体数据></单个试验仪器>");
}

// The first four points lie on strength = 0.3 x pressure + 30, which gives 16.7° and 30. Counting
// the fifth would pull the slope to -4000 / 100000 = -0.04, so a wrongly included record shows at
// once in the fit.
const QStringList kQuick{"100:60", "200:90", "300:120", "400:150", "500:10:0"};  // the last one takes no part
// These points are the "measured" case of the fit test, so 17.1° and 34.5 are the results to
// expect wherever this series is imported.
const QStringList kSlow{"100:65", "200:97", "300:125", "400:158"};

// ---------------------------------------------------------------- triaxial

QString triaxialMethod(const char* method, const QStringList& runs, const char* rate = "0.8") {
  // An empty rate still writes its element, and the importer is expected to store NULL for it.
  return T("<单种试验方法><试验方法>%1</试验方法><剪切速率>%2</剪切速率>%3</单种试验方法>").arg(T(method), T(rate), runs.join(QString()));
}

// A stage: confining pressure, height, and readings "d:q[:u or drained]".
QString stage(const char* sigma3, const char* height, const QStringList& readings, const char* ring = "1.5") {
  // Every stage carries consolidation drainage and settlement, whatever the method, so the tests
  // can check that the unconsolidated method makes no consolidation row from them. An empty height
  // writes an empty element.
  QString out = T("<单级围压记录><围压kPa>%1</围压kPa><反压kPa>20</反压kPa><钢环系数0.01mm>%2</钢环系数0.01mm>"
                  "<固结排水量ml>2.5</固结排水量ml><固结下沉量mm>0.3</固结下沉量mm><试样高度cm>%3</试样高度cm>"
                  "<试样直径cm>3.91</试样直径cm><试验前密度>1.95</试验前密度><试验前含水率>24.5</试验前含水率>")
                    .arg(T(sigma3), T(ring), T(height));
  // Counts from 1 within the stage, so a second stage of the same pressure repeats the numbers of
  // the first.
  int n = 0;
  for (const QString& r : readings) {
    // Each reading needs at least one colon because f[1] is read without a check: "60:" gives an
    // empty q. The third part may be missing, as value(2) then returns an empty string.
    const QStringList f = r.split(':');
    // The third part fills both the pore pressure and the drained volume, so one notation serves
    // undrained and drained methods. The failure mark goes to the last reading only; that test of
    // n relies on ++n in the earlier arg() call being evaluated first, which C++17 guarantees for
    // such a chain.
    out += T("<单条记录信息><试验序号>%1</试验序号><轴向变形0.01mm>%2</轴向变形0.01mm><钢环读数0.01mm>7</钢环读数0.01mm>"
             "<轴向压力kPa>%3</轴向压力kPa><孔隙水压力kPa>%4</孔隙水压力kPa><剪切排水量ml>%4</剪切排水量ml>"
             "<是否破坏>%5</是否破坏><是否参与>-1</是否参与></单条记录信息>")
               .arg(++n)
               .arg(f[0], f[1], f.value(2), n == readings.size() ? T("-1") : T("0"));
  }
  return out + T("</单级围压记录>");
}

// Date and tester are fixed here. Tests that need a run without them build their own XML.
QString triaxialRun(const char* apparatus, const QStringList& stages) {
  return T("<单台试验仪器><试验参数信息><三轴仪编号>%1</三轴仪编号><试验日期>2026-12-02</试验日期><试验者>王五</试验者>"
           "</试验参数信息><试验具体信息>%2</试验具体信息></单台试验仪器>")
      .arg(T(apparatus), stages.join(QString()));
}

// The first parameter record is empty on purpose: the coefficient expected for SZ-7 is 1.52, the
// first one that has a value, and neither NULL nor the later 1.60.
const char* const kApparatus =
    "<单条记录信息><三轴仪编号>SZ-7</三轴仪编号><三轴仪型号>TSZ</三轴仪型号><三轴仪参数信息>"
    "<单条记录信息><钢环系数></钢环系数></单条记录信息><单条记录信息><钢环系数>1.52</钢环系数></单条记录信息>"
    "<单条记录信息><钢环系数>1.60</钢环系数></单条记录信息></三轴仪参数信息></单条记录信息>";

// Gives each test its own pair of databases in a temporary home, so stored rows can be compared
// exactly without leftovers from another test.
class ShearAndTriaxialImport : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on a database that did
  // not open.
  void SetUp() override {
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
  }

  // Returns the importer's result, which the tests expect to be 1 after an import and 0 after a
  // refusal. Update 0 keeps stored results and 1 replaces them; locate 1 finds a specimen by
  // borehole and specimen number, 0 by laboratory number.
  int import(const QString& doc, interfaceimport::Test test, int update = 0, int locate = 1) {
    // The blanks, quotes and Chinese characters in the name put the path handling to the test as
    // well. The counter gives each call a file of its own.
    const QString path = dir.path() + T("/接口 'x' ") + QString::number(++files) + T(".xml");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(doc.toUtf8());
    // Closing flushes the buffered text; the importer opens the file by its path and could
    // otherwise read it incomplete.
    f.close();
    // A new importer for each call keeps the messages of one import apart from the next. It stays
    // in the member so that a test can still ask for its messages, project id and project number.
    importer = std::make_unique<CInterfaceImporter>(&project, &config);
    importer->SetXmlPath(path);
    importer->SetUpdateMode(update);
    importer->SetLocateMode(locate, T("-"));
    // No project is open with these values, so the number in the file decides which project is
    // used or created.
    importer->SetCurrentProject(T("-1"), 0);
    switch (test) {
      case interfaceimport::Triaxial: return importer->ImportTriaxial();
      case interfaceimport::Consolidation: return importer->ImportConsolidation();
      default: return importer->ImportDirectShear();
    }
  }
  // Meant for failure output. It needs an importer, so import() must have been called before.
  std::string boxes() const { return importer->Boxes().join('\n').toStdString(); }

  // Each row comes back as one string with its fields joined by "|" and a database null shown as
  // NULL, which is the form of the expected lists.
  QStringList rows(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
    return QueryRows(db, sql, params);
  }
  QStringList rows(const char* sql) { return rows(project, T(sql)); }

  // Writes out every row of each table the database lists, so comparing two snapshots finds an
  // added, removed or altered row in tables a test does not name. The identifier function quotes
  // the table names for use in the SQL.
  QString snapshot(CADODataBase& db) {
    QString out;
    for (const QString& table : db.GetTableNames())
      out += table + QLatin1Char(':') + rows(db, T("select * from ") + sqlIdentifier(table)).join(QLatin1Char(';')) + QLatin1Char('\n');
    return out;
  }

  // Project P-1 with specimen ZK1/1 (laboratory number L-1).
  int existingSpecimen() {
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns int.
    EXPECT_TRUE(project.Execute(T("insert into GongCheng(GCBH, GC_GCMC) values ('P-1', '老工程')")));
    // The insert gives no GCSY, so the key the database assigned is read back. A missing row would
    // give 0 here.
    const int id = rows("select GCSY from GongCheng where GCBH = 'P-1'").value(0).toInt();
    EXPECT_TRUE(project.Execute(T("insert into ShiYang(GCSY, ZKBH, SYBH, SNBH) values (?, 'ZK1', '1', 'L-1')"), {id}));
    return id;
  }

  // Members are destroyed in reverse order: first the importer, which was given pointers to the
  // databases, then the databases, and the temporary directories last. Keep the home above the
  // databases so that they go before their files.
  TempHome home;
  QTemporaryDir dir;
  int files = 0;
  CADODataBase project, config;
  std::unique_ptr<CInterfaceImporter> importer;
};

// ---------------------------------------------------------------- direct shear

TEST(DirectShearFit, HandWorkedLines) {
  // Cohesion needs its own "none" value because a line can exist without one: an intercept of zero
  // or below gives an angle only. No line at all is expected for fewer than two different
  // pressures or for equal strengths.
  struct Case {
    const char* name;
    QVector<QPointF> points;
    bool line;
    double angle;
    double cohesion;  // < -999: none
  } cases[] = {
      // slope 0.3, c = 105 - 0.3 x 250 = 30, atan 0.3 = 16.699°
      {"rising", {{100, 60}, {200, 90}, {300, 120}, {400, 150}}, true, 16.7, 30.0},
      // Sxy = 15350, Sxx = 50000: slope 0.307, c = 111.25 - 76.75 = 34.5, atan 0.307 = 17.07°
      {"measured", {{100, 65}, {200, 97}, {300, 125}, {400, 158}}, true, 17.1, 34.5},
      // slope -0.1, c = 60: the angle stays negative (no +360)
      {"falling", {{100, 50}, {200, 40}, {300, 30}}, true, -5.7, 60.0},
      // slope 0.2, c = -10: no cohesion, the angle atan 0.2 = 11.31°
      {"negative cohesion", {{100, 10}, {200, 30}}, true, 11.3, -1000},
      {"zero cohesion", {{100, 20}, {200, 40}}, true, 11.3, -1000},
      {"one pressure", {{100, 50}, {100, 60}}, false, 0, 0},
      {"one point", {{100, 50}}, false, 0, 0},
      {"flat", {{100, 50}, {200, 50}}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<DirectShearFit> fit = CInterfaceImporter::FitDirectShear(c.points);
    ASSERT_EQ(fit.has_value(), c.line);
    // Without a line the optional is empty and must not be dereferenced below.
    if (!c.line) continue;
    // The comparison allows only a few units in the last place, so the fit itself must round to
    // one decimal: 16.699 would fail against 16.7.
    EXPECT_DOUBLE_EQ(fit->angle, c.angle);
    // A missing cohesion becomes -1 in the other branch and fails the comparison instead of
    // throwing.
    if (c.cohesion < -999) EXPECT_FALSE(fit->cohesion.has_value());
    else EXPECT_DOUBLE_EQ(fit->cohesion.value_or(-1), c.cohesion);
  }
}

// Follows one specimen with two methods through all the tables it touches: the specimen's flag,
// the single records, the fitted summary, and the shear box with its calibration in the other
// database.
TEST_F(ShearAndTriaxialImport, DirectShearLandsWithBoxRecordsAndFit) {
  const QString doc = document("直剪试验信息", T(kShearBox),
                               specimen("ZK1", "1", shearMethod("快剪", {shearRun(kQuick)}) + shearMethod("慢剪", {shearRun(kSlow)})));
  ASSERT_EQ(import(doc, interfaceimport::DirectShear), 1) << boxes();
  // The id comes from the importer because the project did not exist before and the database chose
  // its key.
  const QVariant id = importer->ProjectId();
  EXPECT_EQ(rows(project, T("select SY_ZJ from ShiYang where GCSY = ?"), {id}), QStringList({T("-1")}));
  // The fifth record is stored although it is left out of the fit. Its 0 comes from the file, and
  // the -1 of the other four stands for the element they lack.
  EXPECT_EQ(rows(project, T("select ZJ_SYXH, ZJ_YQBH, ZJ_CZYL, ZJ_SYMJ, ZJ_JYL, ZJ_SYCY from ZhiJianRec where GCSY = ? and "
                            "ZJ_SYFF = '快剪' order by ZJ_SYXH"), {id}),
            QStringList({T("1|ZJ-9|100|30|60|-1"), T("2|ZJ-9|200|30|90|-1"), T("3|ZJ-9|300|30|120|-1"),
                         T("4|ZJ-9|400|30|150|-1"), T("5|ZJ-9|500|30|10|0")}));
  // Each method's results in its own columns; the record that takes no part is no point of the line.
  EXPECT_EQ(rows(project, T("select ZJ_KJMCJ, ZJ_KJNJL, ZJ_MJMCJ, ZJ_MJNJL, ZJ_GKMCJ, ZJ_SYDATE, ZJ_SYFZR from ZhiJian where GCSY = ?"), {id}),
            QStringList({T("16.7|30|17.1|34.5|NULL|2026-12-01|李四")}));
  // The placeholder calibration is skipped; a coefficient without pressure is the 0 kPa row.
  EXPECT_EQ(rows(config, T("select ZJY_SCCJ, ZJY_H from ZJYQ where PZBZ = 0 and ZJY_BH = 'ZJ-9'")), QStringList({T("南京|ZJ-9")}));
  EXPECT_EQ(rows(config, T("select ZJY_YL, ZJY_LDXS from ZJYQ_XS where PZBZ = 0 and ZJY_BH = 'ZJ-9' order by ZJY_YL")),
            QStringList({T("0|2"), T("100|1.9")}));
}

// Runs the same methods against the same stored state in each mode. Quick shear is present
// beforehand and slow shear is not, so one import shows both how a conflict is settled and how a
// new method is added.
TEST_F(ShearAndTriaxialImport, DirectShearUpdateAndLocateModes) {
  // The file: quick shear in two runs on two boxes, slow shear in one run.
  const QString methods = shearMethod("快剪", {shearRun({"100:60", "200:90"}), shearRun({"300:120", "400:150"}, "ZJ-2")}) +
                          shearMethod("慢剪", {shearRun(kSlow)});
  struct Case {
    const char* name;
    int update, locate;
    const char* borehole;
    const char* number;
    QStringList quick;   // ZJ_SYXH|ZJ_CZYL|ZJ_YQBH of the quick-shear rows afterwards
    const char* summary;  // KJ angle, KJ cohesion, MJ angle, GK angle, date, line
  } cases[] = {
      // Keep: the quick-shear rows held before stay with their results; slow shear was not there and lands.
      {"keep", 0, 1, "ZK1", "1", {T("1|50|OLD")}, "20|10|17.1|33|2020-01-01|1,2"},
      // Replace: both runs of quick shear land, numbered through; other results stay.
      {"replace", 1, 1, "ZK1", "1", {T("1|100|ZJ-9"), T("2|200|ZJ-9"), T("3|300|ZJ-2"), T("4|400|ZJ-2")},
       "16.7|30|17.1|33|2026-12-01|NULL"},
      // By laboratory number the database's keys are used, whatever the file says.
      {"replace by lab number", 1, 0, "X", "Y", {T("1|100|ZJ-9"), T("2|200|ZJ-9"), T("3|300|ZJ-2"), T("4|400|ZJ-2")},
       "16.7|30|17.1|33|2026-12-01|NULL"},
  };
  for (const Case& c : cases) {
    // On the first pass no ZJ-9 is registered and the update below finds no row. From the second
    // pass on it sets the 0 kPa coefficient from 2 to 2.5, and the imports that follow must not
    // set it back.
    SCOPED_TRACE(c.name);
    // The box's coefficients as a user corrected them after the first import.
    config.Execute(T("update ZJYQ_XS set ZJY_LDXS = 2.5 where ZJY_BH = 'ZJ-9' and ZJY_YL = 0"));
    // The specimens before their project: the database keeps a project that holds specimens.
    project.Execute(T("delete from ZhiJian"));
    project.Execute(T("delete from ZhiJianRec"));
    project.Execute(T("delete from ShiYang"));
    project.Execute(T("delete from GongCheng"));
    // The project is built again for each case, so its key may differ from the last one and is
    // passed on to the inserts below.
    const int id = existingSpecimen();
    // A single record at 50 kPa, a pressure the file does not have, makes it plain whether the old
    // quick shear stayed or gave way.
    ASSERT_TRUE(project.Execute(T("insert into ZhiJianRec(GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYXH, ZJ_CZYL, ZJ_YQBH) "
                                  "values (?, 'ZK1', '1', '快剪', 1, 50, 'OLD')"), {id}));
    // The stored results differ from anything the file yields: 20 and 10 against 16.7 and 30 for
    // quick shear. The 33 belongs to a method the file lacks and stays in both modes, while the
    // stored line "1,2" goes with the old quick-shear result when that is replaced.
    ASSERT_TRUE(project.Execute(T("insert into ZhiJian(GCSY, ZKBH, SYBH, ZJ_KJMCJ, ZJ_KJNJL, ZJ_GKMCJ, ZJ_SYDATE, ZJ_KJ_X) "
                                  "values (?, 'ZK1', '1', 20, 10, 33, '2020-01-01', '1,2')"), {id}));
    ASSERT_EQ(import(document("直剪试验信息", T(kShearBox), specimen(c.borehole, c.number, methods)),
                     interfaceimport::DirectShear, c.update, c.locate),
              1)
        << boxes();
    // The project is found by its number and used again, not created a second time.
    EXPECT_EQ(importer->ProjectId(), id);
    // One specimen must remain. In the laboratory number case the file says X and Y, and a second
    // row would mean that those keys had been used.
    EXPECT_EQ(rows("select count(*) from ShiYang"), QStringList({T("1")}));
    EXPECT_EQ(rows(project, T("select ZJ_SYXH, ZJ_CZYL, ZJ_YQBH from ZhiJianRec where ZJ_SYFF = '快剪' order by ZJ_SYXH")), c.quick);
    // The four slow-shear records land under ZK1 and 1 in every case, also when the file names
    // other keys.
    EXPECT_EQ(rows(project, T("select count(*) from ZhiJianRec where ZJ_SYFF = '慢剪' and ZKBH = 'ZK1' and SYBH = '1'")),
              QStringList({T("4")}));
    EXPECT_EQ(rows("select ZJ_KJMCJ, ZJ_KJNJL, ZJ_MJMCJ, ZJ_GKMCJ, ZJ_SYDATE, ZJ_KJ_X from ZhiJian"), QStringList({T(c.summary)}));
    // The file has no project name, so the stored one must not be emptied, not even in replace
    // mode.
    EXPECT_EQ(rows("select GC_GCMC from GongCheng"), QStringList({T("老工程")}));
  }
  // The shear box came with the first file; the later ones leave its coefficients alone.
  EXPECT_EQ(rows(config, T("select ZJY_YL, ZJY_LDXS from ZJYQ_XS where ZJY_BH = 'ZJ-9' order by ZJY_YL")), QStringList({T("0|2.5"), T("100|1.9")}));
  // A new specimen in an existing project is added with its summary row.
  ASSERT_EQ(
      import(document("直剪试验信息", T(kShearBox), specimen("ZK2", "5", shearMethod("固结快剪", {shearRun(kQuick)}))),
             interfaceimport::DirectShear),
      1)
      << boxes();
  // This specimen carries the same default laboratory number as ZK1. It still becomes a row of its
  // own, because the import locates by borehole and specimen number.
  EXPECT_EQ(rows("select ZJ_GKMCJ, ZJ_GKNJL, SY_ZJ from ZhiJian join ShiYang using (GCSY, ZKBH, SYBH) where ZKBH = 'ZK2'"),
            QStringList({T("16.7|30|-1")}));
}

TEST_F(ShearAndTriaxialImport, ConvertedShearFileLandsInTheOpenProject) {
  // The project must be stored before the import, since the importer is only told its number.
  ASSERT_TRUE(project.Execute(T("insert into GongCheng(GCBH) values ('OPEN-1')")));
  // Two blocks for the same specimen, one marked q and the other Q, on different boxes and days.
  // The converter gets GBK bytes, and the "-" passed to it splits ZK1-SY1 into borehole and
  // specimen number.
  const QByteArray file = text::toGbk(
      T("1,ZK1-SY1,q,B1,06/15/2010,10:00\nP1=100 P2=200 P3=300\nS1=60 S2=90 S3=120\nline 4\n"
        "2,ZK1-SY1,Q,B2,06/16/2010,11:00\nP1=100 P2=200\nS1=61 S2=91\nline 4\n"));
  CInterfaceImporter imp(&project, &config);
  imp.SetCurrentProject(T("OPEN-1"), 0);
  ASSERT_EQ(imp.ImportConvertedDirectShear(instrconv::convertZhilongDirectShear(file, {2, "-"})), 1) << imp.Boxes().join('\n').toStdString();
  // Two quick-shear blocks of one specimen both land; the boxes' empty calibration records are not stored.
  EXPECT_EQ(rows("select ZJ_SYXH, ZJ_YQBH, ZJ_CZYL from ZhiJianRec where ZKBH = 'ZK1' and SYBH = 'SY1' order by ZJ_SYXH"),
            QStringList({T("1|B1|100"), T("2|B1|200"), T("3|B1|300"), T("4|B2|100"), T("5|B2|200")}));
  // Both boxes are registered even though they come without any calibration.
  EXPECT_EQ(rows(config, T("select ZJY_BH from ZJYQ where ZJY_BH in ('B1', 'B2') order by ZJY_BH")), QStringList({T("B1"), T("B2")}));
  EXPECT_EQ(rows(config, T("select count(*) from ZJYQ_XS where ZJY_BH in ('B1', 'B2')")), QStringList({T("0")}));
  // Keep mode (the default): the summary row the first block made keeps its date.
  EXPECT_EQ(rows("select ZJ_SYDATE from ZhiJian"), QStringList({T("2010-06-15")}));
}

// ---------------------------------------------------------------- triaxial

TEST_F(ShearAndTriaxialImport, TriaxialMethodsStagesAndDerivedValues) {
  // Three methods cover the three sets of formulas, with gaps placed on purpose: an empty q, an
  // empty height, a zero pressure and a pressure given twice. Deformation is in 0.01 mm and height
  // in cm, so the factor 0.1 gives percent: 40 is 0.4 mm, and over 80 mm that is 0.5.
  const QString methods =
      triaxialMethod("不固结不排水", {triaxialRun("SZ-7", {stage("100", "8", {"40:50", "60:"}), stage("200", "", {"40:80"})})}) +
      triaxialMethod("固结不排水", {triaxialRun("SZ-8", {stage("100", "8", {"80:120:30", "90:130:100"}), stage("100.0", "8", {"10:"})})}) +
      triaxialMethod("固结排水 ", {triaxialRun("SZ-9", {stage("200", "8", {"80:300:1.2"}), stage("0", "8", {"80:20:0.4"})})}, "");
  ASSERT_EQ(import(document("三轴试验信息", T(kApparatus), specimen("ZK1", "1", methods)), interfaceimport::Triaxial),
            1)
      << boxes();
  const QVariant id = importer->ProjectId();
  EXPECT_EQ(rows("select SY_BGBP, SY_GJBP, SY_GJPS from ShiYang"), QStringList({T("-1|-1|-1")}));
  // Each method writes its apparatus to a column of its own, so three runs on three machines share
  // one summary row.
  EXPECT_EQ(rows("select SZ_NGJNPS_SZY, SZ_GJNPS_SZY, SZ_GJPS_SZY, SZ_SYDATE, SZ_SYFZR from SanZhou"),
            QStringList({T("SZ-7|SZ-8|SZ-9|2026-12-02|王五")}));
  // The 1.5 is the ring coefficient written with the stages, not the 1.52 registered for SZ-7. The
  // trailing blank of the third method name is stored as given, so later queries must include it.
  EXPECT_EQ(rows("select SZ_SYFF, SZ_JQSL, SZ_GHXS from SanZouRec order by SZ_SYFF"),
            QStringList({T("不固结不排水|0.8|1.5"), T("固结不排水|0.8|1.5"), T("固结排水 |NULL|1.5")}));
  // UU: sigma1 = sigma3 + q, strain = d x 0.1 / h; a missing q or height leaves them empty. Numbered as in the file.
  EXPECT_EQ(rows("select SYXH, SZ_JQ_WY, SZ_JQ_ZXBX, SZ_JQ_ZXYB, SZ_JQ_YLC, SZ_JQ_DYL, SZ_JQ_SFFZ from SanZouNgjNpsJq "
                 "order by SZ_JQ_WY, SYXH"),
            QStringList({T("1|100|40|0.5|50|150|0"), T("2|100|60|0.75|NULL|NULL|-1"), T("1|200|40|NULL|80|280|-1")}));
  // CU: 220 - 30 = 190, 100 - 30 = 70, 190 / 70, (190 + 70) / 2, (190 - 70) / 2; a zero sigma3' gives no ratio.
  // The second stage of 100 kPa repeats number 1: it is numbered on past the first stage's.
  EXPECT_EQ(rows("select SYXH, SZ_JQ_KXSYL, SZ_JQ_DYL, SZ_JQ_YXDYL, SZ_JQ_YXXYL, SZ_JQ_YLB, SZ_JQ_YXYLH, SZ_JQ_YXYLC "
                 "from SanZouGjNpsJq order by SYXH"),
            QStringList({T("1|30|220|190|70|2.714286|130|60"), T("2|100|230|130|0|NULL|65|65"),
                         T("3|NULL|NULL|NULL|NULL|NULL|NULL|NULL")}));
  // CD (any other method text): sigma1 / sigma3, none at sigma3 = 0; the drained volume.
  EXPECT_EQ(rows("select SYXH, SZ_JQ_WY, SZ_JQ_DYL, SZ_JQ_YLB, SZ_JQ_JQPSL from SanZouGjPsJq order by SZ_JQ_WY desc"),
            QStringList({T("1|200|500|2.5|1.2"), T("1|0|20|NULL|0.4")}));
  // Stage rows: no consolidation row for UU; 100 and 100.0 are one stage.
  EXPECT_EQ(rows("select SZ_SYFF, SZ_GJPS_WY, SZ_GJPS_PSL, SZ_GJPS_GJXCL from SanZouGjps order by SZ_SYFF, SZ_GJPS_WY"),
            QStringList({T("固结不排水|100|2.5|0.3"), T("固结排水 |0|2.5|0.3"), T("固结排水 |200|2.5|0.3")}));
  // Two stages were given, at 100 and 100.0, yet there is one row, since the pressures are
  // compared as numbers and not as text.
  EXPECT_EQ(rows("select count(*) from SanZouFyl where SZ_SYFF = '固结不排水'"), QStringList({T("1")}));
  // The file has one diameter, which fills all three diameter columns. The missing height of the
  // 200 kPa stage leaves only its own column empty and does not cost the density.
  EXPECT_EQ(rows("select SZ_MD_WY, SZ_MD_SYZJS, SZ_MD_SYZJZ, SZ_MD_SYZJX, SZ_MD_SYGD, SZ_MD_MD from SanZouMiDu where "
                 "SZ_SYFF = '不固结不排水' order by SZ_MD_WY"),
            QStringList({T("100|3.91|3.91|3.91|8|1.95"), T("200|3.91|3.91|3.91|NULL|1.95")}));
  // The 24.5 is the content before the test and is stored with SZ_HSL_SYQH 0. The stage at zero
  // pressure has its row too: 0 is a real pressure here, not a missing one.
  EXPECT_EQ(rows("select SZ_HSL_SYQH, SZ_HSL_WY, SZ_HSL_HSL from SanZouHsl where SZ_SYFF = '固结排水 ' order by SZ_HSL_WY"),
            QStringList({T("0|0|24.5"), T("0|200|24.5")}));
  // A new apparatus takes the first coefficient given (the table keeps one).
  EXPECT_EQ(rows(config, T("select SZY_XH, SZY_H, SZY_GHXS from SZYQ join SZYQ_CS using (PZBZ, SZY_BH) where SZY_BH = 'SZ-7'")),
            QStringList({T("TSZ|SZ-7|1.52")}));
  (void)id;
}

// Apparatus X goes through the variants while Y follows in the same file without parameters, which
// also shows that X's coefficient is not carried over to the next record.
TEST_F(ShearAndTriaxialImport, EveryNewApparatusGetsARingCoefficientRow) {
  // The triaxial forms list the apparatus of SZYQ_CS only.
  struct Case {
    const char* name;
    const char* params;    // 三轴仪参数信息 of apparatus X, or null for none
    const char* before;    // SQL run on the configuration database first, or null
    QStringList apparatus;  // SZY_BH of SZYQ afterwards
    QStringList rings;      // SZY_BH|SZY_GHXS of SZYQ_CS afterwards
  } cases[] = {
      {"no parameter records", nullptr, nullptr, {T("X")}, {T("X|NULL")}},
      {"empty coefficients only", "<单条记录信息><钢环系数></钢环系数></单条记录信息><单条记录信息/>", nullptr, {T("X")}, {T("X|NULL")}},
      {"first coefficient given", "<单条记录信息><钢环系数></钢环系数></单条记录信息><单条记录信息><钢环系数>1.7</钢环系数></单条记录信息>"
                                  "<单条记录信息><钢环系数>1.9</钢环系数></单条记录信息>",
       nullptr, {T("X")}, {T("X|1.7")}},
      {"a row left without its apparatus keeps its coefficient", "<单条记录信息><钢环系数>1.7</钢环系数></单条记录信息>",
       "insert into SZYQ_CS(PZBZ, SZY_BH, SZY_GHXS) values (0, 'X', 3.3)", {T("X")}, {T("X|3.3")}},
      {"an apparatus on file is left alone", "<单条记录信息><钢环系数>1.7</钢环系数></单条记录信息>",
       "insert into SZYQ(PZBZ, SZY_BH, SZY_XH) values (0, 'X', 'OLD')", {T("X")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // X and Y are removed from both tables, otherwise the apparatus of one case would count as
    // already on file in the next. The project data may stay, as only the configuration database
    // is checked.
    config.Execute(T("delete from SZYQ where SZY_BH in ('X', 'Y')"));
    config.Execute(T("delete from SZYQ_CS where SZY_BH in ('X', 'Y')"));
    // The row a case needs beforehand goes in after the clearing; cases without one hold a null
    // pointer.
    if (c.before) ASSERT_TRUE(config.Execute(T(c.before)));
    // X as given, then Y in a record of its own without parameters.
    const QString instruments = T("<单条记录信息><三轴仪编号>X</三轴仪编号>") +
                                (c.params ? T("<三轴仪参数信息>") + T(c.params) + T("</三轴仪参数信息>") : QString()) +
                                T("</单条记录信息><单条记录信息><三轴仪编号>Y</三轴仪编号></单条记录信息>");
    ASSERT_EQ(import(document("三轴试验信息", instruments,
                              specimen("ZK1", "1", triaxialMethod("固结排水", {triaxialRun("X", {stage("100", "8", {"80:120:3"})})}))),
                     interfaceimport::Triaxial),
              1)
        << boxes();
    EXPECT_EQ(rows(config, T("select SZY_BH from SZYQ where SZY_BH in ('X', 'Y') order by SZY_BH")), c.apparatus + QStringList{T("Y")});
    // For an apparatus already on file the expected list holds only Y: the import adds no ring row
    // to a registered X, even though the file offers 1.7.
    EXPECT_EQ(rows(config, T("select SZY_BH, SZY_GHXS from SZYQ_CS where SZY_BH in ('X', 'Y') order by SZY_BH")),
              c.rings + QStringList{T("Y|NULL")});
  }
}

// Stored data exists for the consolidated undrained method only, so the unconsolidated one shows
// what happens to a method that is new to a known specimen. Two runs of one method also show which
// apparatus ends up in the summary row.
TEST_F(ShearAndTriaxialImport, TriaxialUpdateAndLocateModes) {
  // CU in two apparatus runs, and UU.
  const QString methods =
      triaxialMethod("固结不排水", {triaxialRun("SZ-8", {stage("100", "8", {"80:120:30"})}),
                                    triaxialRun("SZ-9", {stage("300", "8", {"80:150:30", "90:160:35"})})}) +
      triaxialMethod("不固结不排水", {triaxialRun("SZ-7", {stage("100", "8", {"40:50"})})});
  struct Case {
    const char* name;
    int update, locate;
    const char* borehole;
    QStringList cu;        // SYXH|SZ_JQ_WY of the CU readings afterwards
    const char* summary;   // UU apparatus, CU apparatus, CU cohesion, date
    QStringList stages;    // CU density rows: pressure|height
    const char* rate;
  } cases[] = {
      // Keep: the CU readings and settings held before stay; new pressures' stage rows are added; UU lands.
      {"keep", 0, 1, "ZK1", {T("1|100"), T("2|100")}, "OLD|OLD|12|2020-01-01", {T("100|7"), T("300|8")}, "0.5"},
      {"replace", 1, 1, "ZK1", {T("1|100"), T("1|300"), T("2|300")}, "SZ-7|SZ-9|12|2026-12-02", {T("100|8"), T("300|8")}, "0.8"},
      {"replace by lab number", 1, 0, "X", {T("1|100"), T("1|300"), T("2|300")}, "SZ-7|SZ-9|12|2026-12-02",
       {T("100|8"), T("300|8")}, "0.8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The specimens before their project: the database keeps a project that holds specimens.
    for (const char* table :
         {"SanZhou", "SanZouRec", "SanZouGjNpsJq", "SanZouNgjNpsJq", "SanZouMiDu", "ShiYang", "GongCheng"})
      project.Execute(T("delete from ") + T(table));
    const int id = existingSpecimen();
    // Both apparatus fields are filled, so keep mode leaves OLD for the unconsolidated method too,
    // although its readings are new. The cohesion of 12 has no counterpart in the file and
    // outlasts even a replace.
    ASSERT_TRUE(project.Execute(T("insert into SanZhou(GCSY, ZKBH, SYBH, SZ_NGJNPS_SZY, SZ_GJNPS_SZY, SZ_GJBPSL, SZ_SYDATE) "
                                  "values (?, 'ZK1', '1', 'OLD', 'OLD', 12, '2020-01-01')"), {id}));
    // The stored rate of 0.5 against the file's 0.8 tells which side won the method's settings.
    ASSERT_TRUE(project.Execute(T("insert into SanZouRec(GCSY, ZKBH, SYBH, SZ_SYFF, SZ_JQSL) values (?, 'ZK1', '1', '固结不排水', 0.5)"), {id}));
    // Height 7 against the file's 8 shows whether the 100 kPa row was kept. The file also has 300
    // kPa, a row that is missing here and is added in both modes.
    ASSERT_TRUE(project.Execute(T("insert into SanZouMiDu(GCSY, ZKBH, SYBH, SZ_SYFF, SZ_MD_WY, SZ_MD_SYGD) values (?, 'ZK1', '1', '固结不排水', 100, 7)"), {id}));
    // Two readings at 100 kPa meet one in the file. After a replace the second must be gone, not
    // left behind with its old number.
    for (int n : {1, 2})
      ASSERT_TRUE(project.Execute(T("insert into SanZouGjNpsJq(GCSY, ZKBH, SYBH, SYXH, SZ_JQ_WY) values (?, 'ZK1', '1', ?, 100)"), {id, n}));
    ASSERT_EQ(import(document("三轴试验信息", T(kApparatus), specimen(c.borehole, "1", methods)),
                     interfaceimport::Triaxial, c.update, c.locate),
              1)
        << boxes();
    // In keep mode the 300 kPa readings do not land, because the method already has readings. In
    // replace mode numbering starts again at each pressure: 1 at 100 kPa, then 1 and 2 at 300 kPa.
    EXPECT_EQ(rows("select SYXH, SZ_JQ_WY from SanZouGjNpsJq order by SZ_JQ_WY, SYXH"), c.cu);
    // After a replace the consolidated undrained apparatus is SZ-9, that of the later run.
    EXPECT_EQ(rows("select SZ_NGJNPS_SZY, SZ_GJNPS_SZY, SZ_GJBPSL, SZ_SYDATE from SanZhou"), QStringList({T(c.summary)}));
    EXPECT_EQ(rows("select SZ_MD_WY, SZ_MD_SYGD from SanZouMiDu where SZ_SYFF = '固结不排水' order by SZ_MD_WY"), c.stages);
    EXPECT_EQ(rows("select SZ_JQSL from SanZouRec where SZ_SYFF = '固结不排水'"), QStringList({T(c.rate)}));
    // UU was not there before: it lands in both modes.
    EXPECT_EQ(rows("select SYXH, SZ_JQ_DYL from SanZouNgjNpsJq"), QStringList({T("1|150")}));
    // The count guards against a second specimen row, which the borehole X of the last case would
    // otherwise produce.
    EXPECT_EQ(rows("select count(*), max(SY_GJBP), max(SY_BGBP) from ShiYang"), QStringList({T("1|-1|-1")}));
  }
}

// Read again in replace mode, a file replaces what it gives a value for and
// keeps the rest: the date and staff it has none for, a soil mass and a
// density typed for a triaxial stage, a ring typed for a shear record, and
// the readings and records it does not carry. The pane names what it changed.
TEST_F(ShearAndTriaxialImport, ReplaceModeKeepsWhatTheFileDoesNotCarry) {
  // The triaxial part and the shear part below work on this one specimen. Each stores values the
  // file will contradict, values it leaves open and records it does not have.
  const int id = existingSpecimen();
  // Triaxial CU: the stage of 100 kPa with its soil mass and density typed and two readings; the stage of 200 kPa.
  ASSERT_TRUE(project.Execute(T("insert into SanZhou(GCSY, ZKBH, SYBH, SZ_GJNPS_SZY, SZ_SYDATE, SZ_SYFZR) "
                                "values (?, 'ZK1', '1', 'SZ-1', '2020-01-01', '赵六')"), {id}));
  // Rate and ring coefficient equal what the builders write by default, so the replace finds
  // nothing different in this row.
  ASSERT_TRUE(project.Execute(T("insert into SanZouRec(GCSY, ZKBH, SYBH, SZ_SYFF, SZ_JQSL, SZ_GHXS) "
                                "values (?, 'ZK1', '1', '固结不排水', 0.8, 1.5)"), {id}));
  // The density fits the typed mass: 200 g over 0.7854 x 3.91² x 8 = 96.06 cm³ gives 2.08. The
  // stage in the file has no density, so both numbers must come through together.
  ASSERT_TRUE(project.Execute(T("insert into SanZouMiDu(GCSY, ZKBH, SYBH, SZ_SYFF, SZ_MD_WY, SZ_MD_SYZJZ, SZ_MD_SYGD, "
                                "SZ_MD_STZL, SZ_MD_MD) values (?, 'ZK1', '1', '固结不排水', 100, 3.91, 8, 200, 2.08)"), {id}));
  // The three value groups each have a placeholder for the project key, hence the id three times.
  ASSERT_TRUE(project.Execute(T("insert into SanZouGjNpsJq(GCSY, ZKBH, SYBH, SYXH, SZ_JQ_WY, SZ_JQ_ZXBX) values "
                                "(?, 'ZK1', '1', 1, 100, 80), (?, 'ZK1', '1', 2, 100, 90), (?, 'ZK1', '1', 1, 200, 70)"),
                              {id, id, id}));
  // The file's run without a date or staff; its stage without a density.
  const QString run = T("<单台试验仪器><试验参数信息><三轴仪编号>SZ-8</三轴仪编号></试验参数信息><试验具体信息>%1"
                        "</试验具体信息></单台试验仪器>")
                          .arg(stage("100", "8", {"85:120:30"}).replace(T("<试验前密度>1.95</试验前密度>"), QString()));
  ASSERT_EQ(import(document("三轴试验信息", T(kApparatus), specimen("ZK1", "1", triaxialMethod("固结不排水", {run}))),
                   interfaceimport::Triaxial, 1),
            1)
      << boxes();
  // Only the apparatus is given in the file's run, so only that field changes.
  EXPECT_EQ(rows("select SZ_GJNPS_SZY, SZ_SYDATE, SZ_SYFZR from SanZhou"), QStringList({T("SZ-8|2020-01-01|赵六")}));
  // The upper diameter was not stored before and is filled from the file, while mass and density
  // stay as typed.
  EXPECT_EQ(rows("select SZ_MD_WY, SZ_MD_SYZJS, SZ_MD_SYGD, SZ_MD_STZL, SZ_MD_MD from SanZouMiDu"),
            QStringList({T("100|3.91|8|200|2.08")}));
  // The series of the stage the file carries is the file's; the stage it lacks stays.
  EXPECT_EQ(rows("select SZ_JQ_WY, SYXH, SZ_JQ_ZXBX, SZ_JQ_YLC from SanZouGjNpsJq order by SZ_JQ_WY, SYXH"),
            QStringList({T("100|1|85|120"), T("200|1|70|NULL")}));
  QStringList changed = importer->PaneMessages().filter(T("已存的数据被接口文件改变"));
  // The changes of one import are gathered in a single message. The assertion also protects the
  // access to changed[0] that follows.
  ASSERT_EQ(changed.size(), 1) << importer->PaneMessages().join('\n').toStdString();
  for (const char* item : {"SZ-1 → SZ-8", "固结不排水围压100kPa的2个剪切读数 → 接口文件的1个读数"})
    EXPECT_TRUE(changed[0].contains(T(item))) << item << "\n" << changed[0].toStdString();

  // Direct shear: quick shear records 1 (its ring typed) and 3; the header with a date and staff.
  ASSERT_TRUE(project.Execute(T("insert into ZhiJian(GCSY, ZKBH, SYBH, ZJ_SYDATE, ZJ_SYFZR) values (?, 'ZK1', '1', "
                                "'2020-01-01', '赵六')"), {id}));
  // Record 1 has a typed ring and a strength of 55 that the file corrects to 60. Record 3 has no
  // counterpart, as the file numbers its records 1 and 2.
  ASSERT_TRUE(project.Execute(T("insert into ZhiJianRec(GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYXH, ZJ_CZYL, ZJ_HDH, ZJ_JYL) values "
                                "(?, 'ZK1', '1', '快剪', 1, 100, 'H-1', 55), (?, 'ZK1', '1', '快剪', 3, 300, 'H-3', 120)"),
                              {id, id}));
  ASSERT_EQ(import(document("直剪试验信息", T(kShearBox),
                            specimen("ZK1", "1", shearMethod("快剪", {shearRun({"100:60", "200:90"}, "ZJ-9", "")}))),
                   interfaceimport::DirectShear, 1),
            1)
      << boxes();
  // The empty date leaves the stored one in place, while the tester given by the run replaces the
  // old one.
  EXPECT_EQ(rows("select ZJ_SYDATE, ZJ_SYFZR from ZhiJian"), QStringList({T("2020-01-01|李四")}));
  // Record 1 takes the new strength and keeps its ring, record 2 is new, and record 3 is
  // untouched. The ifnull shows a missing ring as empty text, hence the two bars in the second
  // row.
  EXPECT_EQ(rows("select ZJ_SYXH, ZJ_CZYL, ifnull(ZJ_HDH, ''), ZJ_JYL from ZhiJianRec order by ZJ_SYXH"),
            QStringList({T("1|100|H-1|60"), T("2|200||90"), T("3|300|H-3|120")}));
  changed = importer->PaneMessages().filter(T("已存的数据被接口文件改变"));
  ASSERT_EQ(changed.size(), 1) << importer->PaneMessages().join('\n').toStdString();
  for (const char* item : {"赵六 → 李四", "快剪第1个记录的", "55 → 60"})
    EXPECT_TRUE(changed[0].contains(T(item))) << item << "\n" << changed[0].toStdString();
  // The date did not change, so the message must not mention it.
  EXPECT_FALSE(changed[0].contains(T("2020-01-01"))) << changed[0].toStdString();
}

// A specimen new to the project with two methods, the first run with its
// date and tester, the second without: in keep mode (the dialog's default)
// the summary row keeps the first run's header in every reader.
TEST_F(ShearAndTriaxialImport, KeepModeKeepsTheFirstRunsHeaderOfANewSpecimen) {
  // The header parts come in as one piece, so passing an empty string leaves out the date and
  // tester elements altogether instead of writing them empty.
  const QString dated = T("<试验日期>2026-12-01</试验日期><试验者>张三</试验者>");
  const auto consolidationRun = [](const QString& header) {
    return T("<单个试验仪器><试验参数信息><固结仪编号>GJ-1</固结仪编号>%1</试验参数信息><试验具体数据><单条记录信息>"
             "<加压顺序号>1</加压顺序号><压力kPa>100</压力kPa><变形量mm>0.5</变形量mm></单条记录信息></试验具体数据>"
             "</单个试验仪器>")
        .arg(header);
  };
  // shearRun() cannot be used here because it writes a tester for every run.
  const auto shear = [](const QString& header) {
    return T("<单个试验仪器><试验参数信息><直剪仪编号>ZJ-9</直剪仪编号>%1</试验参数信息><试验具体数据><单条记录信息>"
             "<试验序号>1</试验序号><垂直压力kPa>100</垂直压力kPa><抗剪强度kPa>60</抗剪强度kPa></单条记录信息>"
             "</试验具体数据></单个试验仪器>")
        .arg(header);
  };
  const auto triaxial = [](const QString& header) {
    return T("<单台试验仪器><试验参数信息><三轴仪编号>SZ-7</三轴仪编号>%1</试验参数信息><试验具体信息>"
             "<单级围压记录><围压kPa>100</围压kPa><单条记录信息><试验序号>1</试验序号><轴向压力kPa>50</轴向压力kPa>"
             "</单条记录信息></单级围压记录></试验具体信息></单台试验仪器>")
        .arg(header);
  };
  // Each case gives the dated run first and the undated one second; the other way round would not
  // show whether a later empty header wipes an earlier one.
  struct Case {
    const char* what;
    interfaceimport::Test test;
    const char* branch;
    QString methods;
    const char* header;  // the summary row's date and tester
  } cases[] = {
      {"direct shear", interfaceimport::DirectShear, "直剪试验信息",
       shearMethod("固结快剪", {shear(dated)}) + shearMethod("快剪", {shear(QString())}),
       "select ZJ_SYDATE, ZJ_SYFZR from ZhiJian"},
      {"consolidation", interfaceimport::Consolidation, "固结试验信息",
       T("<单种试验方法><试验方法>标准固结</试验方法>%1</单种试验方法><单种试验方法><试验方法>快速法</试验方法>%2"
         "</单种试验方法>")
           .arg(consolidationRun(dated), consolidationRun(QString())),
       "select GJ_SYDATE, GJ_SYFZR from GuJie"},
      {"triaxial", interfaceimport::Triaxial, "三轴试验信息",
       triaxialMethod("固结不排水", {triaxial(dated)}) + triaxialMethod("不固结不排水", {triaxial(QString())}),
       "select SZ_SYDATE, SZ_SYFZR from SanZhou"},
  };
  // The cases share one project and specimen. Only the first creates them; the other two find the
  // specimen there but no summary row for their own test, so each still begins with a new row in
  // its table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(import(document(c.branch, QString(), specimen("ZK1", "1", c.methods)), c.test, 0), 1) << boxes();
    EXPECT_EQ(rows(c.header), QStringList({T("2026-12-01|张三")}));
  }
}

TEST_F(ShearAndTriaxialImport, ConvertedTriaxialFileLands) {
  // The header line ends in 2 and two stage lines follow, at 100 and 200 kPa, both with ring
  // coefficient 1.5.
  QByteArray file = "P7,ZK1,S1,8.0,3.91,0.8,CU,A,2\n100,0,0,1.5,3.2,0.4,0,0,0\n200,0,0,1.5,3.2,0.4,0,0,0\n";
  // Each series is added twice, once for each stage. The leading zero reading is not stored; 0.10
  // becomes 10 in units of 0.01 mm, and the second series is multiplied by the ring coefficient:
  // 0.05 x 1.5 = 0.075 and 0.20 x 1.5 = 0.3.
  for (const char* line : {"0,0.10,0.25", "0,0.05,0.20", "0,10,20", "0,1,2"}) file += QByteArray(line) + "\n" + line + "\n";
  CInterfaceImporter imp(&project, &config);
  imp.SetCurrentProject(T("-1"), 0);
  const instrconv::Conversion conversion = instrconv::convertZhilongTriaxial(file, {1, "-"});
  // Stops with the converter's own messages, so a conversion that failed is not mistaken for a
  // failed import.
  ASSERT_TRUE(conversion.ok()) << conversion.messages.join('\n').toStdString();
  ASSERT_EQ(imp.ImportConvertedTriaxial(conversion), 1) << imp.Boxes().join('\n').toStdString();
  // No project is open, so the number must come from the file's header.
  EXPECT_EQ(imp.ProjectNumber(), T("P7"));
  // Two readings per stage, numbered per stage as in the file.
  EXPECT_EQ(rows("select SYXH, SZ_JQ_WY, SZ_JQ_ZXBX, SZ_JQ_YLC, SZ_JQ_KXSYL, SZ_JQ_ZXYB from SanZouGjNpsJq order by SZ_JQ_WY, SYXH"),
            QStringList({T("1|100|10|0.075|10|0.125"), T("2|100|25|0.3|20|0.3125"), T("1|200|10|0.075|10|0.125"),
                         T("2|200|25|0.3|20|0.3125")}));
  EXPECT_EQ(rows("select SZ_GJNPS_SZY from SanZhou"), QStringList({T("A")}));
}

TEST_F(ShearAndTriaxialImport, ConvertedTriaxialFileRegistersEachApparatusWithItsRing) {
  // Specimen S1 on A (ring 1.5), then S2 on B (ring 2.25) and S3 on A again.
  auto block = [](const char* id, const char* apparatus, const char* ring) {
    // Builds a file part for one specimen with a single stage. Only the specimen, the apparatus
    // and the ring coefficient vary.
    QByteArray b = QByteArray("P8,ZK1,") + id + ",8.0,3.91,0.8,CD," + apparatus + ",1\n100,0,0," + ring + ",3.2,0.4,0,0,0\n";
    for (const char* line : {"0,0.10", "0,0.05", "0,10", "0,1"}) b += QByteArray(line) + "\n";
    return b;
  };
  // A returns with coefficient 9 after it was registered with 1.5. The expected ring row shows
  // that the first value stays.
  const QByteArray file = block("S1", "A", "1.5") + block("S2", "B", "2.25") + block("S3", "A", "9");
  CInterfaceImporter imp(&project, &config);
  imp.SetCurrentProject(T("-1"), 0);
  ASSERT_EQ(imp.ImportConvertedTriaxial(instrconv::convertZhilongTriaxial(file, {1, "-"})), 1) << imp.Boxes().join('\n').toStdString();
  EXPECT_EQ(rows(config, T("select SZY_BH, SZY_H from SZYQ where SZY_BH in ('A', 'B') order by SZY_BH")), QStringList({T("A|A"), T("B|B")}));
  EXPECT_EQ(rows(config, T("select SZY_BH, SZY_GHXS from SZYQ_CS where SZY_BH in ('A', 'B') order by SZY_BH")),
            QStringList({T("A|1.5"), T("B|2.25")}));
  // Every specimen keeps its own apparatus; S3 shows that returning to A after B works.
  EXPECT_EQ(rows("select SYBH, SZ_GJPS_SZY from SanZhou order by SYBH"), QStringList({T("S1|A"), T("S2|B"), T("S3|A")}));
}

// Each case breaks one spot in a file that is otherwise accepted and expects a refusal of the
// whole file, with both databases exactly as before.
TEST_F(ShearAndTriaxialImport, HostileFilesChangeNothing) {
  const QString goodShear = document(
      "直剪试验信息", T(kShearBox),
      specimen("ZK1", "1", shearMethod("快剪", {shearRun(kQuick)})) + specimen("ZK1", "2", shearMethod("慢剪", {shearRun(kSlow)})));
  const QString goodTriaxial = document(
      "三轴试验信息", T(kApparatus),
      specimen("ZK1", "1", triaxialMethod("固结不排水", {triaxialRun("SZ-8", {stage("100", "8", {"80:120:30"})})})) +
          specimen("ZK1", "2", triaxialMethod("固结排水", {triaxialRun("SZ-8", {stage("100", "8", {"80:120:3"})})})));
  // Data present before: both databases must stay as they are.
  ASSERT_EQ(import(goodShear, interfaceimport::DirectShear), 1) << boxes();
  ASSERT_EQ(import(goodTriaxial, interfaceimport::Triaxial), 1) << boxes();
  // Works on a copy, because QString::replace changes the string in place and the good document is
  // needed for the other cases. All occurrences are replaced.
  auto in = [](const QString& doc, const char* from, const QString& to) { return QString(doc).replace(T(from), to); };
  // Breaks only the last occurrence, so everything before it is still valid. This shows that an
  // error at the very end keeps the earlier specimens out as well. The text searched for has to
  // occur in the document.
  auto lastOf = [](const QString& doc, const char* from, const char* to) {
    QString d = doc;
    return d.replace(d.lastIndexOf(T(from)), T(from).size(), T(to));
  };
  struct Case {
    const char* name;
    interfaceimport::Test test;
    QString doc;
    QString message;
  } cases[] = {
      {"shear: SQL in a pressure", interfaceimport::DirectShear,
       in(goodShear, "<垂直压力kPa>300<", T("<垂直压力kPa>1);DROP TABLE GongCheng;--<")), interfacemsg::kRecords},
      {"shear: nan strength", interfaceimport::DirectShear, in(goodShear, "<抗剪强度kPa>150<", T("<抗剪强度kPa>nan<")),
       interfacemsg::kRecords},
      {"shear: record without 试验序号", interfaceimport::DirectShear,
       in(goodShear, "<试验序号>3</试验序号>", QString()), interfacemsg::kRecords},
      {"shear: run without box", interfaceimport::DirectShear,
       lastOf(goodShear, "<直剪仪编号>ZJ-9</直剪仪编号><试验日期>", "<试验日期>"), interfacemsg::kParams},
      {"shear: box without number", interfaceimport::DirectShear,
       in(goodShear, "<直剪仪编号>ZJ-9</直剪仪编号><直剪仪生产厂家>", T("<直剪仪生产厂家>")),
       interfacemsg::kInstruments},
      {"shear: 400 digits in a new box's calibration", interfaceimport::DirectShear,
       in(in(goodShear, "<量力环系数>1.9<", T("<量力环系数>") + QString(400, '9') + T("<")),
          "<直剪仪编号>ZJ-9</直剪仪编号><直剪仪生产厂家>", T("<直剪仪编号>ZJ-NEW</直剪仪编号><直剪仪生产厂家>")),
       interfacemsg::kInstruments},
      {"shear: last specimen's last record broken", interfaceimport::DirectShear,
       lastOf(goodShear, "<抗剪强度kPa>158<", "<抗剪强度kPa>1,58<"), interfacemsg::kRecords},
      {"shear: last specimen without borehole", interfaceimport::DirectShear,
       lastOf(goodShear, "<钻孔编号>ZK1</钻孔编号>", ""), interfacemsg::kSpecimen},
      {"triaxial: stage without 围压", interfaceimport::Triaxial, in(goodTriaxial, "<围压kPa>100</围压kPa>", QString()),
       interfacemsg::kRecords},
      {"triaxial: nan deviator", interfaceimport::Triaxial,
       in(goodTriaxial, "<轴向压力kPa>120<", T("<轴向压力kPa>nan<")), interfacemsg::kRecords},
      {"triaxial: reading without 试验序号", interfaceimport::Triaxial,
       in(goodTriaxial, "<试验序号>1</试验序号>", QString()), interfacemsg::kRecords},
      {"triaxial: rate with text", interfaceimport::Triaxial,
       in(goodTriaxial, "<剪切速率>0.8<", T("<剪切速率>0.8mm/min<")), interfacemsg::kParams},
      {"triaxial: empty method", interfaceimport::Triaxial, in(goodTriaxial, "<试验方法>固结排水<", T("<试验方法><")),
       interfacemsg::kParams},
      {"triaxial: apparatus without number", interfaceimport::Triaxial,
       in(goodTriaxial, "<三轴仪编号>SZ-7</三轴仪编号>", QString()), interfacemsg::kInstruments},
      {"triaxial: last specimen's drained volume", interfaceimport::Triaxial,
       lastOf(goodTriaxial, "<剪切排水量ml>3<", "<剪切排水量ml>inf<"), interfacemsg::kRecords},
      {"triaxial: wrong branch root", interfaceimport::Triaxial, in(goodTriaxial, "Orvane土工试验标准接口", T("接口")),
       interfacemsg::kFormat},
  };
  // Taken after both good files are in, so the comparison covers filled tables and not merely
  // empty ones.
  const QString projectBefore = snapshot(project);
  const QString configBefore = snapshot(config);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fails when a replacement found no match. The unchanged good file would otherwise be imported
    // and the case would test nothing.
    ASSERT_NE(c.doc, c.test == interfaceimport::Triaxial ? goodTriaxial : goodShear);
    // Replace mode matters most here, since it would remove stored rows before writing new ones. A
    // refusal must leave them in place.
    for (int update : {0, 1}) {
      ASSERT_EQ(import(c.doc, c.test, update), 0);
      ASSERT_FALSE(importer->Boxes().isEmpty());
      // The start of the last message tells which part of the file was refused, and its end must
      // say that nothing was imported.
      EXPECT_TRUE(importer->Boxes().last().startsWith(c.message)) << importer->Boxes().last().toStdString();
      EXPECT_TRUE(importer->Boxes().last().endsWith(interfacemsg::kNothingImported));
      EXPECT_EQ(snapshot(project), projectBefore);
      EXPECT_EQ(snapshot(config), configBefore);
    }
  }
  // A file of another test's branch imports nothing and says which test it holds.
  ASSERT_EQ(import(goodTriaxial, interfaceimport::DirectShear, 1), 0);
  EXPECT_EQ(importer->Boxes(), QStringList{T("接口文件中没有直剪试验数据,它含有的是三轴试验数据,没有读入任何数据!请选择对应的接口命令.")});
  // The project number stays empty, so nothing of the file's project was taken over before the
  // branch was refused.
  EXPECT_EQ(importer->ProjectNumber(), QString());
  ASSERT_EQ(import(document("固结试验信息", QString(), QString()), interfaceimport::Triaxial, 1), 0);
  EXPECT_EQ(importer->Boxes(), QStringList{T("接口文件中没有三轴试验数据,它含有的是固结试验数据,没有读入任何数据!请选择对应的接口命令.")});
  ASSERT_EQ(import(T("<?xml version=\"1.0\"?><Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息>"
                     "</Orvane土工试验标准接口>"),
                   interfaceimport::Triaxial, 1),
            0);
  // Without any test branch the message has no other test to name and is shorter.
  EXPECT_EQ(importer->Boxes(), QStringList{T("接口文件中没有三轴试验数据,没有读入任何数据!")});
  EXPECT_EQ(snapshot(project), projectBefore);
  EXPECT_EQ(snapshot(config), configBefore);
}

// Sends the writers' output through the parser and then through a real import, so writer and
// reader must agree on element names and nesting.
TEST_F(ShearAndTriaxialImport, WrittenNodesReadBack) {
  QDomDocument doc;
  // Returns the new element so that calls can be nested, each level becoming the parent of the
  // next.
  auto add = [&doc](QDomNode parent, const char* name) {
    QDomElement e = doc.createElement(T(name));
    parent.appendChild(e);
    return e;
  };
  QDomElement root = doc.createElement(T("Orvane土工试验标准接口"));
  doc.appendChild(root);
  QDomElement projectNode = add(add(root, "直剪试验信息"), "单个工程信息");
  CInterfaceImporter writer(&project, &config);
  // The quote in the number must survive the XML and, later on, the SQL of the import.
  writer.SetProjectNumber(T("W'1"));
  writer.WriteProjectNode(doc, projectNode);
  QDomElement specimenNode = add(projectNode, "单个试样信息");
  writer.SetSpecimenKeys(QString(), T("7"), T("L-7"));
  writer.WriteSpecimenNode(doc, specimenNode);
  // An empty borehole is replaced by a fixed word, which is then written to the file and stored as
  // the key.
  EXPECT_EQ(writer.Borehole(), T("无"));

  CInterfaceNode tree;
  QString error;
  ASSERT_TRUE(CInterfaceImporter::ParseDocument(doc.toString().toUtf8(), &tree, &error))
      << error.toStdString() << doc.toString().toStdString();
  // The path starts below the root element, whose name is not part of it.
  const CInterfaceNode* info = tree.Find(T("直剪试验信息/单个工程信息/单个试样信息/试样基本信息"));
  // The pointer is dereferenced next, so a missing node has to end the test here.
  ASSERT_NE(info, nullptr);
  QStringList names;
  for (const CInterfaceNode& c : info->children) names << c.name + '=' + c.text;
  // Comparing the whole list checks the order and number of the elements along with their texts.
  EXPECT_EQ(names, QStringList({T("钻孔编号=无"), T("试样编号=7"), T("试验室编号=L-7")}));
  EXPECT_EQ(CInterfaceImporter::GetNodeText(tree, T("直剪试验信息/单个工程信息/基本信息/工程编号")), T("W'1"));
  EXPECT_EQ(tree.Find(T("直剪试验信息/单个工程信息/基本信息"))->children.size(), 1);

  // The reader takes what the writers wrote.
  QString text = doc.toString();
  // The writers produce no measurements, so a method is put in before the closing tag. The
  // document has a single specimen, so this one replacement is enough.
  text.replace(T("</单个试样信息>"), shearMethod("快剪", {shearRun(kQuick)}) + T("</单个试样信息>"));
  ASSERT_EQ(import(text, interfaceimport::DirectShear), 1) << boxes();
  EXPECT_EQ(rows("select GCBH, ZKBH, SYBH, SNBH from GongCheng join ShiYang using (GCSY)"), QStringList({T("W'1|无|7|L-7")}));
}

}  // namespace sheartriaxialtest
