#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include "peda/interface/InstrumentConvert.h"
#include "peda/interface/InterfaceImporter.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Encoding.h"
#include "support/FullDiskVfs.h"
#include "support/QueryRows.h"
#include "support/TempHome.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ifimportertest {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// A consolidation file: one project, one consolidometer with its calibration
// (one record without pressure), and the given specimens.
QString consolidationFile(const QString& specimens, const QString& project = T("<工程编号>P-1</工程编号><工程名称>O'Brien 库</工程名称><执行标准编号>2</执行标准编号>")) {
  return T("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息>"
           "<固结试验信息><单个工程信息><基本信息>") +
         project +
         T("</基本信息><仪器信息><单条记录信息><固结仪编号>GJ-7</固结仪编号><固结仪生产厂家>南京</固结仪生产厂家>"
           "<固结仪参数信息><单条记录信息><施加压力kPa>100</施加压力kPa><仪器变形量mm>0.012</仪器变形量mm></单条记录信息>"
           "<单条记录信息><施加压力kPa></施加压力kPa><仪器变形量mm>0.5</仪器变形量mm></单条记录信息>"
           "<单条记录信息><施加压力kPa>200</施加压力kPa><仪器变形量mm>0.020</仪器变形量mm></单条记录信息>"
           "</固结仪参数信息></单条记录信息></仪器信息>") +
         specimens + T("</单个工程信息></固结试验信息></Orvane土工试验标准接口>");
}

// One specimen with one run: header values, two load steps, one settlement stage.
QString specimen(const char* borehole, const char* number, const char* height = "20", const char* pressure2 = "100.456",
                 const char* step1 = "1", const char* lab = "L-1") {
  return T("<单个试样信息><试样基本信息><钻孔编号>%1</钻孔编号><试样编号>%2</试样编号><试验室编号>%6</试验室编号>"
           "<取样顶深m>3.5</取样顶深m><野外定名>粉质黏土</野外定名></试样基本信息>"
           "<单种试验方法><试验方法>标准固结</试验方法><单个试验仪器><试验参数信息><固结仪编号>GJ-7</固结仪编号>"
           "<试验日期>2026-12-01</试验日期><试验者>张三</试验者><试样初始高度mm>%3</试样初始高度mm><试样比重>2.71</试样比重>"
           "<环刀号>H12</环刀号><取土深度>3.5-3.7</取土深度></试验参数信息>"
           "<试验具体数据><单条记录信息><加压顺序号>%5</加压顺序号><压力kPa>50</压力kPa><加压历时Min>1440</加压历时Min>"
           "<变形量mm>0.31</变形量mm><是否回弹>0</是否回弹><是否参与>-1</是否参与></单条记录信息>"
           "<单条记录信息><加压顺序号>2</加压顺序号><压力kPa>%4</压力kPa><变形量mm>0.52</变形量mm></单条记录信息></试验具体数据>"
           "<沉降速率试验信息><单级荷载信息><加压荷载kPa>100</加压荷载kPa><单条记录信息><序号>1</序号><加压时间Min>0.1</加压时间Min>"
           "<变形读数mm>0.05</变形读数mm></单条记录信息><单条记录信息><序号>2</序号><加压时间Min>1</加压时间Min>"
           "<变形读数mm>0.09</变形读数mm></单条记录信息></单级荷载信息></沉降速率试验信息>"
           "</单个试验仪器></单种试验方法></单个试样信息>")
      .arg(T(borehole), T(number), T(height), T(pressure2), T(step1), T(lab));
}

class InterfaceImporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
  }

  // Written into a folder whose name has blanks and quotes.
  QString write(const QByteArray& bytes) {
    const QString path = dir.path() + T("/my \"接口\" 'files' ") + QString::number(++files) + T(".xml");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }

  int import(const QByteArray& bytes, int update = 0, int locate = 1, CInterfaceImporter** keep = nullptr) {
    importer = std::make_unique<CInterfaceImporter>(&project, &config);
    importer->SetXmlPath(write(bytes));
    importer->SetUpdateMode(update);
    importer->SetLocateMode(locate, T("-"));
    importer->SetCurrentProject(T("-1"), 0);
    if (onProgress) importer->SetProgress(onProgress);
    if (keep) *keep = importer.get();
    return importer->ImportConsolidation();
  }

  QStringList rows(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
    return QueryRows(db, sql, params);
  }

  // Every row of every table of a database.
  QString snapshot(CADODataBase& db) {
    QString out;
    for (const QString& table : db.GetTableNames())
      out += table + QLatin1Char(':') + rows(db, T("select * from ") + sqlIdentifier(table)).join(QLatin1Char(';')) + QLatin1Char('\n');
    return out;
  }

  TempHome home;
  QTemporaryDir dir;
  int files = 0;
  CADODataBase project, config;
  std::unique_ptr<CInterfaceImporter> importer;
  std::function<void(const QString&)> onProgress;
};

TEST_F(InterfaceImporterTest, NewProjectSpecimenInstrumentAndReadingsLand) {
  const QByteArray file = consolidationFile(specimen("ZK1", "1") + specimen("ZK1", "2")).toUtf8();
  ASSERT_EQ(import(file), 1) << importer->Boxes().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(importer->Boxes().isEmpty());

  const QStringList gc = rows(project, T("select GCSY, GC_GCMC, GC_GCBZ from GongCheng where GCBH = 'P-1'"));
  ASSERT_EQ(gc.size(), 1);
  EXPECT_EQ(gc[0].section('|', 1), T("O'Brien 库|2"));  // an apostrophe just works
  EXPECT_EQ(importer->ProjectId(), gc[0].section('|', 0, 0).toInt());
  const QVariant id = importer->ProjectId();

  EXPECT_EQ(rows(project, T("select ZKBH, SYBH, SNBH, SYSD, SY_YWDM, ZKH, SY_GJSY from ShiYang where GCSY = ? order by SYBH"), {id}),
            QStringList({T("ZK1|1|L-1|3.5|粉质黏土|ZK11|-1"), T("ZK1|2|L-1|3.5|粉质黏土|ZK12|-1")}));
  // The new summary row carries the ring number and the consolidometer.
  EXPECT_EQ(rows(project, T("select GJ_YQBH, GJ_HDH, GJ_SYFF, GJ_SYFZR, GJ_SYGD, GJ_TLBZ, GJ_CSYL, GJ_QTSD from GuJie "
                            "where GCSY = ? and SYBH = '1'"), {id}),
            QStringList({T("GJ-7|H12|标准固结|张三|20|2.71|NULL|3.5-3.7")}));
  EXPECT_EQ(rows(project, T("select GJ_JZXH, GJ_JYYL, GJ_JYLS, GJ_SYZBXL, GJ_SFHT, GJ_SFCY from GuJieRec1 "
                            "where GCSY = ? and SYBH = '1' order by GJ_JZXH"), {id}),
            QStringList({T("1|50|1440|0.31|0|-1"), T("2|100.46|NULL|0.52|NULL|NULL")}));
  EXPECT_EQ(rows(project, T("select GJ_GJSJXH, GJ_GJYL, GJ_JGSJ, GJ_BXDS from GuJieXSRec where GCSY = ? and SYBH = '2' "
                            "order by GJ_GJSJXH"), {id}),
            QStringList({T("1|100|0.1|0.05"), T("2|100|1|0.09")}));

  // The consolidometer lands under the file's configuration set; the calibration record without pressure is skipped.
  EXPECT_EQ(rows(config, T("select GJYQ_SCCJ, GJYQ_H from GJYQ where PZBZ = 2 and GJYQ_YQBH = 'GJ-7'")), QStringList({T("南京|GJ-7")}));
  EXPECT_EQ(rows(config, T("select GJYQ_SJYL, GJYQ_YQBXL, GJYQ_V from GJYQ_JZBX where PZBZ = 2 and GJYQ_YQBH = 'GJ-7' "
                           "order by GJYQ_SJYL")),
            QStringList({T("100|0.012|100"), T("200|0.02|200")}));
}

TEST_F(InterfaceImporterTest, KeepAndReplaceModesOnExistingRows) {
  ASSERT_EQ(import(consolidationFile(specimen("ZK1", "1")).toUtf8()), 1);
  const QVariant id = importer->ProjectId();
  // Results computed by the form, and an instrument's own calibration edited by the user.
  ASSERT_TRUE(project.Execute(T("update GuJie set GJ_YSZS = 0.8, GJ_YQBH = 'OLD' where GCSY = ?"), {id}))
      << project.GetLastError().toStdString();
  ASSERT_TRUE(project.Execute(T("update GongCheng set GC_GCMC = '改名' where GCSY = ?"), {id}));
  ASSERT_TRUE(config.Execute(T("update GJYQ_JZBX set GJYQ_YQBXL = 0.9 where PZBZ = 2 and GJYQ_YQBH = 'GJ-7' and GJYQ_SJYL = 100")));
  // Second file: new height, one load step with a changed pressure and a different first step number.
  const QByteArray second = consolidationFile(specimen("ZK1", "1", "19.5", "300", "5")).toUtf8();

  struct Case {
    int update;
    const char* summary;
    QStringList steps;
  } cases[] = {
      {0, "OLD|20|0.8", {T("1|50"), T("2|100.46")}},
      // Replace: the consolidometer stays as stored; the 50 kPa step lands on
      // the stored one, 300 kPa is new, the stored 100.46 kPa the file lacks stays.
      {1, "OLD|19.5|0.8", {T("2|100.46"), T("2|300"), T("5|50")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.update);
    ASSERT_EQ(import(second, c.update), 1) << importer->Boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(importer->ProjectId(), id.toInt());
    EXPECT_EQ(rows(project, T("select GJ_YQBH, GJ_SYGD, GJ_YSZS from GuJie where GCSY = ?"), {id}), QStringList({T(c.summary)}));
    EXPECT_EQ(rows(project, T("select GJ_JZXH, GJ_JYYL from GuJieRec1 where GCSY = ? order by GJ_JZXH, GJ_JYYL"), {id}), c.steps);
    EXPECT_EQ(rows(project, T("select count(*) from GuJieXSRec where GCSY = ?"), {id}), QStringList({T("2")}));
    // Projects, specimens and instruments are never changed once they exist.
    EXPECT_EQ(rows(project, T("select GC_GCMC from GongCheng where GCSY = ?"), {id}), QStringList({T("改名")}));
    EXPECT_EQ(rows(project, T("select count(*) from ShiYang where GCSY = ?"), {id}), QStringList({T("1")}));
    EXPECT_EQ(rows(config, T("select GJYQ_YQBXL from GJYQ_JZBX where PZBZ = 2 and GJYQ_YQBH = 'GJ-7' order by GJYQ_SJYL")),
              QStringList({T("0.9"), T("0.02")}));
  }
}

TEST_F(InterfaceImporterTest, LocatingByLaboratoryNumberUsesTheDatabaseKeys) {
  ASSERT_TRUE(project.Execute(T("insert into GongCheng(GCBH) values ('P-1')")));
  const QVariant id = rows(project, T("select GCSY from GongCheng where GCBH = 'P-1'")).value(0);
  ASSERT_TRUE(project.Execute(T("insert into ShiYang(GCSY, ZKBH, SYBH, SNBH) values (?, 'DBZK', 'DB1', 'L-9')"), {id}));
  ASSERT_EQ(import(consolidationFile(specimen("ZK1", "1", "20", "100", "1", "L-9")).toUtf8(), 0, 0), 1);
  EXPECT_EQ(rows(project, T("select ZKBH, SYBH, SY_GJSY from ShiYang where GCSY = ?"), {id}), QStringList({T("DBZK|DB1|-1")}));
  EXPECT_EQ(rows(project, T("select distinct ZKBH || SYBH from GuJieRec1 where GCSY = ?"), {id}), QStringList({T("DBZKDB1")}));
}

TEST_F(InterfaceImporterTest, EncodingsOfTheFile) {
  const QString doc = consolidationFile(specimen("钻1", "1"));
  QString gbkDoc = doc;
  gbkDoc.replace(T("encoding=\"UTF-8\""), T("encoding=\"GBK\""));
  QByteArray utf16("\xFF\xFE");
  utf16.append(reinterpret_cast<const char*>(doc.utf16()), doc.size() * 2);
  utf16.replace(QByteArray("U\0T\0F\0-\0" "8\0", 10), QByteArray("U\0T\0F\0-\0" "1\0" "6\0", 12));
  const QByteArray cases[] = {QByteArray("\xEF\xBB\xBF") + doc.toUtf8(), text::toGbk(gbkDoc), utf16};
  int n = 0;
  for (const QByteArray& bytes : cases) {
    SCOPED_TRACE(n++);
    ASSERT_EQ(import(bytes, 1), 1) << importer->Boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(project, T("select ZKBH from ShiYang where GCSY = ?"), {importer->ProjectId()}), QStringList({T("钻1")}));
  }
}

TEST_F(InterfaceImporterTest, NoProjectOpenAndNoProjectNumber) {
  const QString before = snapshot(project);
  ASSERT_EQ(import(consolidationFile(specimen("ZK1", "1"), QString()).toUtf8()), 0);
  EXPECT_EQ(importer->Boxes(), QStringList({interfacemsg::kNoProject}));
  EXPECT_EQ(importer->PaneMessages().size(), 2);
  EXPECT_EQ(snapshot(project), before);
}

// A file larger than an import takes is refused by its size, not by a
// reading error that did not happen.
TEST_F(InterfaceImporterTest, AFileTooLargeIsRefusedNamingItsSize) {
  const QString path = dir.path() + T("/大.xml");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(600LL * 1024 * 1024));  // sparse: no disk taken
  }
  importer = std::make_unique<CInterfaceImporter>(&project, &config);
  importer->SetXmlPath(path);
  importer->SetCurrentProject(T("-1"), 0);
  EXPECT_EQ(importer->ImportConsolidation(), 0);
  ASSERT_EQ(importer->Boxes().size(), 1);
  EXPECT_TRUE(importer->Boxes()[0].contains(T("文件大小600MB,超过了接口文件最大512MB的限制.")))
      << importer->Boxes()[0].toStdString();
  EXPECT_FALSE(importer->Boxes()[0].contains(T("Unknown error")));
  QFile::remove(path);
}

TEST_F(InterfaceImporterTest, HostileOrBrokenFilesChangeNothing) {
  // Data present before: an import must leave it and everything else alone.
  ASSERT_EQ(import(consolidationFile(specimen("ZK0", "0")).toUtf8()), 1);
  const QString good = consolidationFile(specimen("ZK1", "1") + specimen("ZK1", "2"));
  auto replaced = [&](const char* from, const QString& to) { return QString(good).replace(T(from), to).toUtf8(); };
  const QString bomb = T("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><Orvane土工试验标准接口><文件系统信息><版本>&c;</版本>"
                         "</文件系统信息></Orvane土工试验标准接口>");
  struct Case {
    const char* name;
    QByteArray bytes;
    QString message;
  } cases[] = {
      {"truncated", good.toUtf8().left(good.toUtf8().size() - 40), interfacemsg::kFormat},
      {"wrong root", replaced("Orvane土工试验标准接口", T("土工接口")), interfacemsg::kFormat},
      {"GBK without declaration", text::toGbk(good), interfacemsg::kFormat},
      {"entity bomb", bomb.toUtf8(), interfacemsg::kFormat},
      {"SQL in a number", replaced("<试样初始高度mm>20<", T("<试样初始高度mm>1);DROP TABLE GongCheng;--<")), interfacemsg::kParams},
      {"nan", replaced("<变形读数mm>0.09<", T("<变形读数mm>nan<")), interfacemsg::kRecords},
      {"400 digits", replaced("<压力kPa>50<", T("<压力kPa>") + QString(400, QLatin1Char('9')) + T("<")), interfacemsg::kRecords},
      {"inf exponent in a new instrument's calibration",
       replaced("<仪器变形量mm>0.012<", T("<仪器变形量mm>1e999<"))
           .replace(QString(T("<固结仪编号>GJ-7</固结仪编号><固结仪生产厂家>")).toUtf8(), QString(T("<固结仪编号>GJ-8</固结仪编号><固结仪生产厂家>")).toUtf8()),
       interfacemsg::kInstruments},
      {"reading without 序号", replaced("<序号>2</序号>", QString()), interfacemsg::kRecords},
      {"step without 加压顺序号", replaced("<加压顺序号>2</加压顺序号>", QString()), interfacemsg::kRecords},
      {"specimen depth text", replaced("<取样顶深m>3.5<", T("<取样顶深m>深<")), interfacemsg::kSpecimen},
      // The last specimen fails after the first one and the project were written.
      {"last specimen without borehole", QString(good).replace(good.lastIndexOf(T("<钻孔编号>ZK1</钻孔编号>")), T("<钻孔编号>ZK1</钻孔编号>").size(), QString()).toUtf8(),
       interfacemsg::kSpecimen},
      {"instrument without number", replaced("<固结仪编号>GJ-7</固结仪编号><固结仪生产厂家>", T("<固结仪生产厂家>")),
       interfacemsg::kInstruments},
      {"run without header", replaced("<试验参数信息><固结仪编号>GJ-7</固结仪编号>", T("<其他><固结仪编号>GJ-7</固结仪编号>"))
                                  .replace(QByteArray("</试验参数信息>"), QByteArray("</其他>")),
       interfacemsg::kParams},
  };
  const QString projectBefore = snapshot(project);
  const QString configBefore = snapshot(config);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int update : {0, 1}) {
      ASSERT_EQ(import(c.bytes, update), 0);
      ASSERT_FALSE(importer->Boxes().isEmpty());
      EXPECT_TRUE(importer->Boxes().last().startsWith(c.message)) << importer->Boxes().last().toStdString();
      EXPECT_TRUE(importer->Boxes().last().endsWith(interfacemsg::kNothingImported));
      EXPECT_EQ(snapshot(project), projectBefore);
      EXPECT_EQ(snapshot(config), configBefore);
      EXPECT_FALSE(project.InTransaction());
      EXPECT_FALSE(config.InTransaction());
    }
  }
  // The refusal says why: a document type declaration is never expanded.
  ASSERT_EQ(import(cases[3].bytes), 0);
  EXPECT_TRUE(importer->Boxes().last().contains(T("DTD"))) << importer->Boxes().last().toStdString();
  // The bad value is named in the message.
  ASSERT_EQ(import(cases[5].bytes), 0);
  EXPECT_TRUE(importer->Boxes().last().contains(T("试样ZK1-1的“量表读数(mm)”(接口文件中的“变形读数mm”)的值“nan”不是有效的数字")))
      << importer->Boxes().last().toStdString();
}

// Another program's lock on one of the two files when the import commits:
// the commit waits, gives up, and both files stay as they were (the
// instrument does not land in the configuration database alone).
TEST_F(InterfaceImporterTest, OneCommitOverBothDatabases) {
  const QByteArray file = consolidationFile(specimen("ZK1", "1")).toUtf8();
  project.SetBusyTimeout(200);
  struct Case {
    const char* name;
    QString lockedFile;
  } cases[] = {{"project database locked", home.projectDb()}, {"configuration database locked", home.configDb()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString projectBefore = snapshot(project);
    const QString configBefore = snapshot(config);
    // A reader that starts while the import runs keeps its shared lock past the commit.
    CADODataBase reader;
    ASSERT_TRUE(reader.Open(c.lockedFile));
    onProgress = [&](const QString& text) {
      if (text == T("正在读入试验数据...") && !reader.InTransaction()) {
        ASSERT_TRUE(reader.Execute(T("BEGIN DEFERRED; SELECT count(*) FROM sqlite_master;")));
      }
    };
    ASSERT_EQ(import(file), 0);
    ASSERT_EQ(importer->Boxes().size(), 1);
    const QString box = importer->Boxes().first();
    EXPECT_TRUE(box.startsWith(T("数据库被其它程序锁定"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QDir::toNativeSeparators(c.lockedFile))) << box.toStdString();
    EXPECT_TRUE(box.endsWith(interfacemsg::kNothingImported));
    EXPECT_EQ(snapshot(project), projectBefore);
    EXPECT_EQ(snapshot(config), configBefore);
    EXPECT_FALSE(project.InTransaction());
    reader.RollbackTransaction();
    onProgress = nullptr;
  }
  // Nothing stays attached or open: the next import lands in both files.
  ASSERT_EQ(import(file), 1) << importer->Boxes().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(rows(project, T("select count(*) from pragma_database_list")), QStringList({T("1")}));
  EXPECT_EQ(rows(config, T("select count(*) from GJYQ where GJYQ_YQBH = 'GJ-7'")), QStringList({T("1")}));
}

// A full disk is named for what it is, with the database file, whichever
// step meets it; it is not taken for missing data or a bad file, nothing
// lands, and with room again the import goes through.
TEST_F(InterfaceImporterTest, AFullDiskIsNamedAndNotBlamedOnTheFile) {
  FullDisk disk;
  ASSERT_TRUE(project.Open(home.projectDb()));  // again, through the disk that fills up
  ASSERT_TRUE(config.Open(home.configDb()));
  const QByteArray file = consolidationFile(specimen("ZK1", "1")).toUtf8();
  struct Case {
    const char* name;
    QString fullFrom;  // the progress text from which the disk is full; empty: from the start
  } cases[] = {{"full before the project is written", QString()}, {"full while the readings are written", T("正在读入试验数据...")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString projectBefore = snapshot(project);
    if (c.fullFrom.isEmpty()) disk.Fill(QFileInfo(home.projectDb()).fileName());
    onProgress = [&](const QString& text) {
      if (text == c.fullFrom) disk.Fill(QFileInfo(home.projectDb()).fileName());
    };
    ASSERT_EQ(import(file), 0);
    disk.Free();
    onProgress = nullptr;
    ASSERT_EQ(importer->Boxes().size(), 1);
    const QString box = importer->Boxes().first();
    EXPECT_TRUE(box.startsWith(T("读入接口文件失败!\n磁盘已满"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QDir::toNativeSeparators(QFileInfo(home.projectDb()).absoluteFilePath()))) << box.toStdString();
    for (const QString& blamed : {interfacemsg::kProject, interfacemsg::kRecords, interfacemsg::kFormat})
      EXPECT_FALSE(box.contains(blamed)) << box.toStdString();
    EXPECT_TRUE(box.endsWith(interfacemsg::kNothingImported)) << box.toStdString();
    EXPECT_EQ(snapshot(project), projectBefore);
    EXPECT_FALSE(project.InTransaction());
  }
  ASSERT_EQ(import(file), 1) << importer->Boxes().join(QLatin1Char('\n')).toStdString();
}

namespace {
// A file system layer for SQLite that ends the process at the first write
// into a database file whose name ends with `g_killSuffix` (journals are
// written as usual): the program killed in the middle of a commit.
constexpr int kKilledStatus = 42;
sqlite3_vfs* g_realVfs = nullptr;
sqlite3_vfs g_killVfs;
QByteArray g_killSuffix;

struct KillFile {
  sqlite3_file base;
  sqlite3_file* real;
  bool target;
};
sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<KillFile*>(f)->real; }
int kfClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int kfRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), b, n, o); }
int kfWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  if (reinterpret_cast<KillFile*>(f)->target) _exit(kKilledStatus);
  return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int kfTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
int kfSync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
int kfFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int kfLock(sqlite3_file* f, int lock) { return realOf(f)->pMethods->xLock(realOf(f), lock); }
int kfUnlock(sqlite3_file* f, int lock) { return realOf(f)->pMethods->xUnlock(realOf(f), lock); }
int kfCheckReserved(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int kfControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int kfSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int kfDevice(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
const sqlite3_io_methods kKillMethods = {1, kfClose, kfRead, kfWrite, kfTruncate, kfSync, kfFileSize, kfLock, kfUnlock,
                                         kfCheckReserved, kfControl, kfSectorSize, kfDevice, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr};

int kfOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* k = reinterpret_cast<KillFile*>(f);
  k->real = reinterpret_cast<sqlite3_file*>(k + 1);
  k->target = name && (flags & SQLITE_OPEN_MAIN_DB) && QByteArray(name).endsWith(g_killSuffix);
  const int rc = g_realVfs->xOpen(g_realVfs, name, k->real, flags, outFlags);
  k->base.pMethods = rc == SQLITE_OK ? &kKillMethods : nullptr;
  return rc;
}

void installKillVfs(const QByteArray& suffix) {
  g_realVfs = sqlite3_vfs_find(nullptr);
  g_killVfs = *g_realVfs;
  g_killVfs.zName = "peda_kill_test";
  g_killVfs.szOsFile = static_cast<int>(sizeof(KillFile)) + g_realVfs->szOsFile;
  g_killVfs.xOpen = kfOpen;
  g_killSuffix = suffix;
  sqlite3_vfs_register(&g_killVfs, 1);
}
}  // namespace

// The program killed while the commit writes the first or the second
// database file: on the next start both files are as they were before.
TEST_F(InterfaceImporterTest, AKillDuringTheCommitLeavesBothDatabasesAsTheyWere) {
  const QByteArray file = consolidationFile(specimen("ZK1", "1")).toUtf8();
  const QString path = write(file);
  for (const char* killedAt : {"/PEDA.db", "/PEDC.db"}) {
    SCOPED_TRACE(killedAt);
    const QString projectBefore = snapshot(project);
    const QString configBefore = snapshot(config);
    project.Close();
    config.Close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      installKillVfs(killedAt);
      CADODataBase p, c;
      if (!p.Open(home.projectDb()) || !c.Open(home.configDb())) _exit(2);
      CInterfaceImporter imp(&p, &c);
      imp.SetXmlPath(path);
      imp.SetCurrentProject(T("-1"), 0);
      _exit(imp.ImportConsolidation() == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), kKilledStatus) << "the commit never wrote " << killedAt;
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
    EXPECT_EQ(snapshot(project), projectBefore);
    EXPECT_EQ(snapshot(config), configBefore);
  }
  // After the kills the same file imports normally.
  ASSERT_EQ(import(file), 1) << importer->Boxes().join(QLatin1Char('\n')).toStdString();
}

// Another program writing at the same time: the import waits its turn and
// lands; a lock held beyond the wait is told as a lock naming the file, and
// nothing changes.
TEST_F(InterfaceImporterTest, WaitsForAnotherWriterAndTellsALockThatOutlastsTheWait) {
  const QByteArray file = consolidationFile(specimen("ZK1", "1")).toUtf8();
  {
    // The import waits for as long as the writer holds its lock (no time
    // limit that a loaded machine could outlast).
    project.SetBusyTimeout(std::numeric_limits<int>::max());
    std::promise<void> locked;
    std::thread writer([&] {
      CADODataBase other;
      if (!other.Open(home.projectDb()) || !other.BeginTransaction() ||
          !other.Execute(T("insert into GongCheng(GCBH) values ('OTHER')"))) {
        locked.set_value();
        return;
      }
      locked.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      other.CommitTransaction();
    });
    locked.get_future().wait();
    const int result = import(file);
    writer.join();
    ASSERT_EQ(result, 1) << importer->Boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(project, T("select GCBH from GongCheng where GCBH in ('OTHER', 'P-1') order by GCBH")),
              QStringList({T("OTHER"), T("P-1")}));
  }

  project.SetBusyTimeout(300);
  for (const QString& lockedFile : {home.projectDb(), home.configDb()}) {
    SCOPED_TRACE(lockedFile.toStdString());
    CADODataBase other;
    ASSERT_TRUE(other.Open(lockedFile));
    ASSERT_TRUE(other.BeginTransaction());
    const QString projectBefore = snapshot(project);
    const QString configBefore = snapshot(config);
    ASSERT_EQ(import(consolidationFile(specimen("ZK2", "2")).toUtf8(), 1), 0);
    ASSERT_EQ(importer->Boxes().size(), 1);
    const QString box = importer->Boxes().first();
    EXPECT_TRUE(box.startsWith(T("数据库被其它程序锁定"))) << box.toStdString();
    EXPECT_FALSE(box.contains(interfacemsg::kProject)) << box.toStdString();
    EXPECT_TRUE(box.contains(QDir::toNativeSeparators(lockedFile))) << box.toStdString();
    EXPECT_TRUE(box.endsWith(interfacemsg::kNothingImported));
    other.RollbackTransaction();
    EXPECT_EQ(snapshot(project), projectBefore);
    EXPECT_EQ(snapshot(config), configBefore);
  }
}

TEST_F(InterfaceImporterTest, ConvertedWorkbookLandsInTheOpenProject) {
  ASSERT_TRUE(project.Execute(T("insert into GongCheng(GCBH) values ('OPEN-1')")));
  const QList<QStringList> sheet = {
      {T("孔号"), T("土样号"), T("密度"), T("压力50"), T("变形50"), T("压力100"), T("变形100")},
      {"ZK1", "A1", "1.9", "50", "0.52", "100", "0.81"},
  };
  CInterfaceImporter imp(&project, &config);
  imp.SetCurrentProject(T("OPEN-1"), 0);
  imp.SetXmlPath(write("not read"));
  ASSERT_EQ(imp.ImportConvertedConsolidation(instrconv::convertDusoraConsolidation(T("d.xls"), sheet, {1, "-"})), 1)
      << imp.Boxes().join(QLatin1Char('\n')).toStdString();
  const QVariant id = imp.ProjectId();
  EXPECT_EQ(rows(project, T("select GCBH from GongCheng where GCSY = ?"), {id}), QStringList({T("OPEN-1")}));
  EXPECT_EQ(rows(project, T("select GJ_JZXH, GJ_JYYL, GJ_SYZBXL from GuJieRec1 where GCSY = ? and ZKBH = 'ZK1' and "
                            "SYBH = 'A1' order by GJ_JZXH"), {id}),
            QStringList({T("1|50|0.52"), T("2|100|0.81")}));

  // A refused conversion shows the converter's messages and reads nothing, not even the chosen path.
  const QString before = snapshot(project);
  CInterfaceImporter refused(&project, &config);
  refused.SetCurrentProject(T("OPEN-1"), 0);
  refused.SetXmlPath(write(consolidationFile(specimen("ZK9", "9")).toUtf8()));
  const instrconv::Conversion bad = instrconv::convertDusoraConsolidation(T("d.xls"), {{T("孔号"), T("土样号"), T("含水率")}}, {1, "-"});
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(refused.ImportConvertedConsolidation(bad), 0);
  EXPECT_EQ(refused.Boxes(), bad.messages);
  EXPECT_EQ(snapshot(project), before);
}

// Files that would take far more memory (or time) to read than their size
// says are refused before: one so dense with elements that its element
// tree would take many times its size (refused by the count, not measured),
// and a tag with thousands of attributes (the XML reader compares them
// pairwise). A formatted file's indentation is not kept as text.
TEST(InterfaceDocument, OverDenseFilesAreRefusedByTheirCount) {
  const QByteArray root = QStringLiteral("Orvane土工试验标准接口").toUtf8();
  CInterfaceNode node;
  QString error;

  QByteArray dense = "<" + root + ">";
  for (int i = 0; i < 800'000; ++i) dense += "<a/>";  // 3.2 MB, 800,000 elements
  dense += "</" + root + ">";
  EXPECT_FALSE(CInterfaceImporter::ParseDocument(dense, &node, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("元素过多"))) << error.toStdString();
  EXPECT_TRUE(node.children.isEmpty());

  QByteArray attributes = "<" + root;
  for (int i = 0; i < 20'000; ++i) attributes += " a" + QByteArray::number(i) + "=''";
  attributes += "/>";
  EXPECT_FALSE(CInterfaceImporter::ParseDocument(attributes, &node, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("属性"))) << error.toStdString();
  // Equals signs in values, comments and character data are no attributes.
  QByteArray quoted = "<" + root + " a='" + QByteArray(500, '=') + "'><!--" + QByteArray(500, '=') + "--><b><![CDATA[" +
                      QByteArray(500, '=') + "]]></b></" + root + ">";
  EXPECT_TRUE(CInterfaceImporter::ParseDocument(quoted, &node, &error)) << error.toStdString();

  // As many elements, each with the bytes of a real reading, are read.
  QByteArray real = "<" + root + ">\n";
  for (int i = 0; i < 40'000; ++i) real += "  <单条记录信息>\n    <序号>" + QByteArray::number(i) + "</序号>\n  </单条记录信息>\n";
  real += "  <版本> </版本>\n</" + root + ">";
  ASSERT_TRUE(CInterfaceImporter::ParseDocument(real, &node, &error)) << error.toStdString();
  EXPECT_EQ(node.children.size(), 40'001);
  EXPECT_EQ(CInterfaceImporter::GetNodeText(node, QStringLiteral("单条记录信息")), QStringLiteral("0"));
  EXPECT_EQ(CInterfaceImporter::GetNodeText(node, QStringLiteral("版本")), QStringLiteral(" "));
}

TEST(InterfaceNumbers, OnlyFiniteDecimalNumbersOfSaneLength) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"12", true, 12},     {"-0.5", true, -0.5}, {"+.25", true, 0.25}, {"1.5e3", true, 1500},
               {" 7 ", true, 7},     {"nan", false, 0},    {"inf", false, 0},    {"1e400", false, 0},
               {"0x1A", false, 0},   {"1,5", false, 0},    {"5;", false, 0},     {"1);DROP TABLE GongCheng;--", false, 0},
               {"--1", false, 0},    {".", false, 0},      {"1e", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QVariant v;
    ASSERT_EQ(CInterfaceImporter::ParseNumber(T(c.text), &v), c.ok);
    if (c.ok) EXPECT_DOUBLE_EQ(v.toDouble(), c.value);
  }
  QVariant v;
  EXPECT_TRUE(CInterfaceImporter::ParseNumber(QString(), &v));
  EXPECT_TRUE(v.isNull());
  EXPECT_FALSE(CInterfaceImporter::ParseNumber(QString(400, QLatin1Char('1')), &v));
  // Values to the last bit as the general conversion gives them, near the edges of rounding and range too.
  for (const char* text : {"0.1", "0.30000000000000004", "9007199254740993", "2.2250738585072011e-308", "4.9e-324", "1e-400",
                           "1.7976931348623157e308", "-0.0", "123456789012345678901234567890", "  +3.14159265358979323846 "}) {
    SCOPED_TRACE(text);
    bool ok = false;
    const double expected = T(text).trimmed().toDouble(&ok);
    ASSERT_EQ(CInterfaceImporter::ParseNumber(T(text), &v), ok);
    if (!ok) continue;
    EXPECT_EQ(v.toDouble(), expected);  // exact, not within a tolerance
    EXPECT_EQ(std::signbit(v.toDouble()), std::signbit(expected));
  }
}

}  // namespace ifimportertest
