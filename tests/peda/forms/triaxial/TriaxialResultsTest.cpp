// The triaxial results as functions of their stored rows, worked out in the
// transaction that stores what they rest on, whoever stores it: an
// instrument's file read again refits the stored envelope and the pane says
// whose; "计 算" leaves the readings an instrument gave as it gave them and
// says so; an older database learns which of its readings were given rather
// than worked out from their readings.
#include <QFile>
#include <QPushButton>
#include <cmath>

#include "common/Schema.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/forms/triaxial/TriaxialForms.h"
#include "peda/forms/triaxial/TriaxialTestTitles.h"
#include "peda/formview/CCurvePage.h"
#include "peda/formview/PointListCodec.h"
#include "peda/interface/InterfaceImporter.h"
#include "support/LastReleaseDatabase.h"

namespace {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// A reading of an instrument's file: axial deformation and ring reading
// (0.01 mm), the deviator the instrument gives (kPa), the pore pressure (CU).
struct FileReading {
  const char* deformation;
  const char* ring;
  const char* deviator;
  const char* pore;
  bool failure;
};
struct FileStage {
  const char* sigma3;
  std::vector<FileReading> readings;
};

// The standard interface file of project P-1 with specimen ZK1-1 tested by
// `method` on apparatus SZ-9 (ring 1.5 N/0.01mm): every stage 8.0 cm high,
// 3.91 cm across, consolidated by 5.0 cm3 drained and 0.2 settled.
QString triaxialFile(const char* method, const std::vector<FileStage>& stages) {
  QString body;
  for (const FileStage& stage : stages) {
    body += T("<单级围压记录><围压kPa>%1</围压kPa><钢环系数0.01mm>1.5</钢环系数0.01mm><固结排水量ml>5.0</固结排水量ml>"
              "<固结下沉量mm>0.2</固结下沉量mm><试样高度cm>8.0</试样高度cm><试样直径cm>3.91</试样直径cm>"
              "<试验前密度>2.08</试验前密度>")
                .arg(T(stage.sigma3));
    int n = 0;
    for (const FileReading& r : stage.readings)
      body +=
          T("<单条记录信息><试验序号>%1</试验序号><轴向变形0.01mm>%2</轴向变形0.01mm><钢环读数0.01mm>%3</钢环读数0.01mm>"
            "<轴向压力kPa>%4</轴向压力kPa><孔隙水压力kPa>%5</孔隙水压力kPa><是否破坏>%6</是否破坏>"
            "<是否参与>-1</是否参与></单条记录信息>")
              .arg(++n)
              .arg(T(r.deformation), T(r.ring), T(r.deviator), T(r.pore), r.failure ? T("-1") : T("0"));
    body += T("</单级围压记录>");
  }
  return T("<Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息><三轴试验信息><单个工程信息>"
           "<基本信息><工程编号>P-1</工程编号><执行标准编号>0</执行标准编号></基本信息><仪器信息><单条记录信息>"
           "<三轴仪编号>SZ-9</三轴仪编号><三轴仪参数信息><单条记录信息><钢环系数>1.5</钢环系数></单条记录信息>"
           "</三轴仪参数信息></单条记录信息></仪器信息><单个试样信息><试样基本信息><钻孔编号>ZK1</钻孔编号>"
           "<试样编号>1</试样编号><试验室编号>L-1</试验室编号></试样基本信息><单种试验方法><试验方法>%1</试验方法>"
           "<剪切速率>0.8</剪切速率><单台试验仪器><试验参数信息><三轴仪编号>SZ-9</三轴仪编号><试验日期>2026-12-02</试验日期>"
           "<试验者>王五</试验者></试验参数信息><试验具体信息>%2</试验具体信息></单台试验仪器></单种试验方法>"
           "</单个试样信息></单个工程信息></三轴试验信息></Orvane土工试验标准接口>")
      .arg(T(method), body);
}

// UU at 100, 200 and 300 kPa, failing at the deviators given.
QString uuFile(const char* q100, const char* q200, const char* q300) {
  return triaxialFile("不固结不排水", {{"100", {{"40", "30", "60", "", false}, {"80", "60", q100, "", true}}},
                                       {"200", {{"40", "40", "80", "", false}, {"80", "80", q200, "", true}}},
                                       {"300", {{"40", "50", "100", "", false}, {"80", "100", q300, "", true}}}});
}

class TriaxialResultsTest : public FormTest {
 protected:
  // Reads a file into the open project as the interface command does; 1 when read.
  int import(const QString& doc, int update) {
    const QString path = t.home().file(QStringLiteral("三轴%1.xml").arg(++files));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(doc.toUtf8());
    f.close();
    CInterfaceImporter importer(&theApp().m_dbProject, &theApp().m_dbConfig);
    importer.SetXmlPath(path);
    importer.SetUpdateMode(update);
    importer.SetLocateMode(1, QStringLiteral("-"));
    importer.SetCurrentProject(QStringLiteral("P-1"), 0);
    const int read = importer.ImportTriaxial();
    pane += importer.PaneMessages();  // the command puts these into the message pane
    EXPECT_TRUE(importer.Boxes().isEmpty()) << importer.Boxes().join(QLatin1Char('\n')).toStdString();
    return read;
  }
  // Every stored value of the triaxial tables, row by row (their versions left out).
  QString triaxialRows() {
    QStringList lines;
    for (const char* table : {"SanZhou", "SanZouRec", "SanZouMiDu", "SanZouMiDu1", "SanZouGjps", "SanZouFyl",
                              "SanZouHsl", "SanZouNgjNpsJq", "SanZouGjNpsJq", "SanZouGjPsJq"}) {
      CADORecordset rs(&theApp().m_dbProject);
      EXPECT_TRUE(rs.Open(QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(table))));
      for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList cells{QLatin1String(table)};
        for (int i = 0; i < rs.GetFieldCount(); ++i)
          if (rs.GetFieldName(i).compare(QLatin1String("ROWVER"), Qt::CaseInsensitive) != 0)
            cells << rs.GetFieldName(i) + QLatin1Char('=') + rs.GetFieldValue(i).toString();
        lines << cells.join(QLatin1Char(' '));
      }
    }
    return lines.join(QLatin1Char('\n'));
  }
  int files = 0;
};

}  // namespace

// A UU specimen read from an instrument's file, its envelope stored: circles
// of 260.67, 325.84 and 391.01 kPa at 100, 200 and 300 kPa give phi_u 14.2
// and c_u 76.1 kPa. The file read again in replace mode with the failure
// deviators 150, 200 and 250 kPa: sin phi = 25/125, phi_u 11.5 and c_u
// 40.8 kPa are stored by the import's own transaction, with the envelope
// line, before any form is opened; the pane names the specimen.
TEST_F(TriaxialResultsTest, AFileReadAgainRefitsTheStoredEnvelopeInTheImportsTransaction) {
  ASSERT_EQ(import(uuFile("260.67", "325.84", "391.01"), 0), 1);
  {
    auto form = open<CDlgSZNGJNPS>(triaxtest::kUU, 32818);
    ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::CurvePageIndex));
    QTest::mouseClick(form->CurvePage()->SaveButton(), Qt::LeftButton);
    form->close();
  }
  const QString strength =
      QStringLiteral("select SZ_NGJNPSJ || '/' || SZ_NGJNPSL from SanZhou where ZKBH = 'ZK1' and SYBH = '1'");
  ASSERT_EQ(value(strength).toString(), QStringLiteral("14.2/76.1"));
  pane.clear();

  ASSERT_EQ(import(uuFile("150", "200", "250"), 1), 1);
  EXPECT_EQ(valueAfterRestart(strength).toString(), QStringLiteral("11.5/40.8"));
  // The stored line starts at (0, c) and rises at tan phi to the last circle's major stress, 550 kPa.
  const QVector<QPointF> line = pointlist::ParsePointsLenient(
      valueAfterRestart(QStringLiteral("select SZ_NGJNPS_QDBXX from SanZhou where SYBH = '1'")).toString(),
      valueAfterRestart(QStringLiteral("select SZ_NGJNPS_QDBXY from SanZhou where SYBH = '1'")).toString());
  ASSERT_EQ(line.size(), 2);
  EXPECT_NEAR(line[0].x(), 0.0, 1e-4);
  EXPECT_NEAR(line[0].y(), 40.82, 0.01);
  EXPECT_NEAR(line[1].x(), 550.0, 1e-3);
  EXPECT_NEAR((line[1].y() - line[0].y()) / line[1].x(), 0.2 / std::sqrt(0.96), 1e-4);
  EXPECT_TRUE(paneHas(QStringLiteral("接口数据读入:试样ZK1-1的试验成果已按读入的数据重新计算")))
      << pane.join(QLatin1Char('\n')).toStdString();
}

// A UU specimen read from an instrument's file, nothing stored for it
// before: the import's own transaction stores the strength its failure
// readings give (phi_u 14.2, c_u 76.1 kPa, as the curve page's envelope
// shows them), and no curve, none having been stored. Opening the form,
// showing its curve page and closing it then stores nothing.
TEST_F(TriaxialResultsTest, AFileReadStoresTheStrengthOfItsFailureReadingsBeforeAnyFormOpens) {
  ASSERT_EQ(import(uuFile("260.67", "325.84", "391.01"), 0), 1);
  EXPECT_EQ(value(QStringLiteral("select SZ_NGJNPSJ || '/' || SZ_NGJNPSL from SanZhou where SYBH = '1'")).toString(),
            QStringLiteral("14.2/76.1"));
  EXPECT_TRUE(value(QStringLiteral("select SZ_NGJNPS_QDBXX from SanZhou where SYBH = '1'")).isNull());
  const QString imported = triaxialRows();
  {
    auto form = open<CDlgSZNGJNPS>(triaxtest::kUU, 32818);
    ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::CurvePageIndex));
    ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::RecordPageIndex));
    form->close();
  }
  EXPECT_EQ(triaxialRows(), imported);
}

// A CU specimen read from an instrument's file whose deviators are not the
// ones its ring readings give (80 x 1.5 x 10 / 11.7061 = 102.51 kPa, the file
// 110 kPa at the failure of 100 kPa). Opening the form and closing it with
// nothing typed changes nothing stored. "计 算" leaves every reading as the
// file gave it (its strain 80 x 0.1 / 8.0 = 1.00 %, not 1.02 % on the
// consolidated height) and names them in the pane. A pore pressure corrected
// keeps the instrument's stresses; a ring reading corrected in the grid works
// that row out from its readings, and the pane says so.
TEST_F(TriaxialResultsTest, TheCalculationLeavesWhatAnInstrumentGaveAndSaysWhich) {
  ASSERT_EQ(
      import(triaxialFile("固结不排水", {{"100", {{"40", "48", "70", "10", false}, {"80", "79", "110", "20", true}}},
                                         {"200", {{"40", "60", "90", "10", false}, {"80", "100", "140", "20", true}}}}),
             0),
      1);
  const QString stored = triaxialRows();
  {
    auto form = open<CDlgSZGJNPS>(triaxtest::kCU, 32819);
    form->close();
  }
  EXPECT_EQ(triaxialRows().toStdString(), stored.toStdString());

  auto form = open<CDlgSZGJNPS>(triaxtest::kCU, 32819);
  ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().shearTab()));
  pane.clear();
  form->findChild<QPushButton*>(QStringLiteral("button1094"))->click();
  EXPECT_EQ(triaxialRows().toStdString(), stored.toStdString());
  EXPECT_TRUE(
      paneHas(T("三轴试验ZK1-1:围压100kPa序号1、2,围压200kPa序号1、2的读数由仪器接口文件读入,"
                "计算时保留了仪器给出的轴向应变、主应力差和应力比,没有按钢环读数重新计算")))
      << pane.join(QLatin1Char('\n')).toStdString();
  const QString row = QStringLiteral(
      "select SZ_JQ_ZXYB || '/' || SZ_JQ_YLC || '/' || SZ_JQ_DYL || '/' || ifnull(SZ_JQ_YLQZ, '-') from SanZouGjNpsJq "
      "where SZ_JQ_WY = 100 and SYXH = 2");
  EXPECT_EQ(valueAfterRestart(row).toString(), QStringLiteral("1.0/110.0/210.0/2"));

  CDataGrid* g = form->m_pGrid;
  const auto rowOf = [g](double pressure, int number) {
    for (int i = 0; i < g->RecordCount(); ++i)
      if (g->Column(QStringLiteral("SZ_JQ_WY")).CellValue(i).toDouble() == pressure &&
          g->Column(QStringLiteral("SYXH")).CellValue(i).toInt() == number)
        return i;
    return -1;
  };
  // A pore pressure corrected: the instrument's deviator stays, the effective
  // stresses follow from its major stress, 340 - 30 = 310 kPa.
  ASSERT_TRUE(type(g, rowOf(200, 2), QStringLiteral("SZ_JQ_KXSYL"), QStringLiteral("30")));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(
      valueAfterRestart(QStringLiteral("select SZ_JQ_YLC || '/' || SZ_JQ_YXDYL || '/' || SZ_JQ_YLQZ from SanZouGjNpsJq "
                                       "where SZ_JQ_WY = 200 and SYXH = 2"))
          .toString(),
      QStringLiteral("140.0/310.0/2"));
  const int r = rowOf(100, 2);
  ASSERT_GE(r, 0);
  ASSERT_TRUE(type(g, r, QStringLiteral("SZ_JQ_GHDS"), QStringLiteral("80")));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(valueAfterRestart(row).toString(), QStringLiteral("1.02/102.51/202.51/-"));
  EXPECT_TRUE(
      paneHas(T("三轴试验ZK1-1:围压100kPa序号2的钢环读数已修改,该行不再保留仪器给出的值,已按本行读数重新计算")));
}

// A database of the release before the marks: a reading whose strain or
// deviator cannot have come from its readings (no deformation, no ring
// reading, more decimals than the forms store) counts as given by an
// instrument; one worked out from its readings, or with nothing worked out,
// stays unmarked; a volume after the test counts as typed.
TEST(TriaxialSchemaUpgrade, ReadingsGivenWithoutTheirReadingsAreMarked) {
  TempHome home;
  const QString project = home.file(QStringLiteral("older_project.db"));
  ASSERT_NO_FATAL_FAILURE(lastrelease::makeDatabaseBefore(project, common::DbKind::Project, 430));
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(project));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1')")));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO SanZouGjNpsJq (GCSY, ZKBH, SYBH, SYXH, SZ_JQ_WY, SZ_JQ_ZXBX, SZ_JQ_GHDS, SZ_JQ_ZXYB, SZ_JQ_YLC) VALUES "
        "(1, 'ZK1', '1', 1, 100, 80, 80, 1.02, 102.51), (1, 'ZK1', '1', 2, 100, 80, NULL, 1.02, 150), "
        "(1, 'ZK1', '1', 3, 100, 80, 80, 1.0, 110.123456), (1, 'ZK1', '1', 4, 100, NULL, NULL, 1.5, NULL), "
        "(1, 'ZK1', '1', 5, 100, 40, NULL, NULL, NULL)")));
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO SanZouMiDu1 (GCSY, ZKBH, SYBH, SZ_SYFF, SZ_MD_WY, SZ_MD_SYZL, "
                                  "SZ_MD_SYTJ) VALUES (1, 'ZK1', '1', '固结排水', 100, 190, 87.38)")));
  }
  QString error;
  ASSERT_TRUE(common::applySchema(project, common::builtInSchemaDir(), common::DbKind::Project, &error))
      << error.toStdString();
  CADODataBase db;
  ASSERT_TRUE(db.Open(project));
  CADORecordset rs(&db);
  ASSERT_TRUE(
      rs.Open(QStringLiteral("select group_concat(SYXH || '=' || ifnull(SZ_JQ_YLQZ, '-'), ' ') from "
                             "(select * from SanZouGjNpsJq order by SYXH)")));
  EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("1=- 2=2 3=2 4=2 5=-"));
  rs.Close();
  ASSERT_TRUE(rs.Open(QStringLiteral("select ifnull(SZ_MD_SYTJQZ, '-') from SanZouMiDu1")));
  EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("-"));
}
