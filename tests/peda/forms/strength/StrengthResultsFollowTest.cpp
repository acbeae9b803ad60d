// The strength tests' stored results follow the rows they rest on the moment
// those rows are stored, whoever stores them, and nothing else moves them:
// each case reads the database through a connection of its own before any
// form is opened again. A reading cleared takes its row out of the line or
// the average; a correction input of the compaction summary gives its
// results at once; an apparatus or water table changed for later work moves
// nothing until the test is computed again, which then applies it to the
// whole test; opening and closing a form with nothing typed stores nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

#include "common/SpecimenFlags.h"
#include "peda/core/FormHost.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/forms/strength/CDlgBSTST.h"
#include "peda/forms/strength/CDlgCSTST.h"
#include "peda/forms/strength/CDlgDZKY.h"
#include "peda/forms/strength/CDlgJS.h"
#include "peda/forms/strength/CDlgWCKY.h"
#include "peda/forms/strength/CDlgZJ.h"
#include "peda/formview/FormCalc.h"
#include "peda/formview/StoredResults.h"
#include "peda/interface/InterfaceImporter.h"
#include "platform/ado/ADODataBase.h"
#include "support/peda/StoredSnapshot.h"

namespace {

class StrengthFollowTest : public FormTest {
 protected:
  StrengthFollowTest() : FormTest(QStringLiteral("P-5"), QStringLiteral("强度工程")) {}
  void SetUp() override {
    FormTest::SetUp();
    const QStringList flags{QStringLiteral("SY_ZJ"), QStringLiteral("SY_JSSY"), QStringLiteral("SY_ST"),
                            QStringLiteral("SY_DZKY"), QStringLiteral("SY_WCKY")};
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, flags);
    // Ticking the tests makes their summary rows.
    for (const QString& flag : flags)
      ASSERT_TRUE(specimen::InsertTestRows(theApp().m_dbProject, project, flag, {QStringLiteral("ZK1"), QStringLiteral("1")}));
  }

  // What the project database holds as a later start finds it.
  StoredSnapshot picture() { return TakeStoredSnapshot(theApp().m_dbProject.GetPath()); }
  // A number stored, read through a connection of its own.
  double stored(const QString& sql, const QVariantList& params = {}) {
    const QVariant v = valueAfterRestart(sql, params);
    EXPECT_FALSE(v.isNull()) << sql.toStdString();
    return v.toDouble();
  }
  bool storedNull(const QString& sql) { return valueAfterRestart(sql).isNull(); }
  bool config(const QString& sql) {
    const bool ok = theApp().m_dbConfig.Execute(sql);
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << theApp().m_dbConfig.GetLastError().toStdString();
    return ok;
  }
  // Opening and closing `form` with nothing typed leaves every stored value as it was.
  template <typename Open>
  void openingAndClosingStoresNothing(Open open) {
    const StoredSnapshot before = picture();
    ASSERT_TRUE(before.ok) << before.error.toStdString();
    open().reset();
    const QStringList moved = StoredDifferences(before, picture());
    EXPECT_TRUE(moved.isEmpty()) << moved.join(QStringLiteral("\n  ")).toStdString();
  }

  std::unique_ptr<CDlgZJ> openShear() { return open<CDlgZJ>(QStringLiteral("直剪"), 32769, QSize(1100, 650)); }
  std::unique_ptr<CDlgJS> openCompaction() { return open<CDlgJS>(QStringLiteral("击实"), 32808); }
  std::unique_ptr<CDlgBSTST> openFalling() { return open<CDlgBSTST>(QStringLiteral("变水头渗透"), 32959, QSize(1150, 560)); }
  std::unique_ptr<CDlgDZKY> openRock() { return open<CDlgDZKY>(QStringLiteral("单轴抗压强度"), 32963, QSize(1280, 560)); }
  std::unique_ptr<CDlgWCKY> openUnconfined() {
    return open<CDlgWCKY>(QStringLiteral("无侧限抗压强度"), 32821, QSize(1200, 760));
  }
  std::unique_ptr<CDlgCSTST> openConstant() {
    return open<CDlgCSTST>(QStringLiteral("常水头渗透"), 32958, QSize(1150, 560));
  }

  // Another copy of the program on the project: a connection of its own,
  // which works out what rests on what it stores as every copy does.
  void anotherCopyExecutes(const QString& sql) {
    CADODataBase other;
    ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath())) << other.GetLastError().toStdString();
    other.SetAnotherProgram(true);
    storedresults::Install(other);
    ASSERT_TRUE(other.Execute(sql)) << sql.toStdString() << ": " << other.GetLastError().toStdString();
    other.Close();
  }
  QString storedText(const QString& sql) { return valueAfterRestart(sql).toString(); }

  // The unconfined case of ZK1-1: both specimens 8.00 cm high, 3.91, 3.90 and
  // 3.89 cm across (A0 11.9459 cm²), ring 1.50 N/0.01mm. Undisturbed 0.80,
  // 1.60, 2.40 and 3.20 mm with 20, 32, 38 and 36 divisions: 1.00 … 4.00 %,
  // 24.86, 39.38, 46.28 and 43.40 kPa (570 / (11.9459 / 0.97) at 3 %);
  // remoulded 0.80, 1.60 and 2.40 mm with 8, 14 and 18: 9.94, 17.23 and
  // 21.92 kPa. 计 算 and 成果入库: qu 46.28, qu' 21.92, St 2.11; the chart 6 %
  // wide and 55 kPa high (k = 55 / 6).
  void workUnconfined() {
    exec(QStringLiteral("delete from WuCeKangYaRec"));
    exec(QStringLiteral("delete from WuCeKangYaShiYangRec"));
    exec(
        QStringLiteral("update WuCeKangYa set WC_YZWCKYQD = null, WC_CSWCKYQD = null, WC_LMD = null, WC_YZX = null, "
                       "WC_YZY = null, WC_CSX = null, WC_CSY = null, WC_LX = null, WC_LY = null, WC_PTS = null"));
    auto form = openUnconfined();
    const char* const dims[] = {"8.00", "1.50", "3.91", "3.90", "3.89"};
    const char* const readings[2][4][2] = {{{"0.80", "20"}, {"1.60", "32"}, {"2.40", "38"}, {"3.20", "36"}},
                                           {{"0.80", "8"}, {"1.60", "14"}, {"2.40", "18"}, {nullptr, nullptr}}};
    for (int t : {CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Remoulded}) {
      for (int d = 0; d < CDlgWCKYJL::DimensionCount; ++d)
        form->m_pageRecord.Edit(t, d)->setText(QString::fromLatin1(dims[d]));
      CDataGrid* g = form->m_pageRecord.GridOf(t);
      for (int r = 0; r < 4 && readings[t][r][0]; ++r) {
        ASSERT_TRUE(type(g, r, QStringLiteral("WC_ZXBX"), QString::fromLatin1(readings[t][r][0])));
        ASSERT_TRUE(type(g, r, QStringLiteral("WC_LLHDS"), QString::fromLatin1(readings[t][r][1])));
        ASSERT_TRUE(g->Update());
      }
    }
    QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
    ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgWCKY::CurvePage));
    QTest::mouseClick(form->m_pageCurve.SaveButton(), Qt::LeftButton);
  }
  QString unconfinedText(const char* column) {
    return storedText(QStringLiteral("select %1 from WuCeKangYa").arg(QLatin1String(column)));
  }
  double undisturbedReading(const char* column, int number) {
    return stored(
        QStringLiteral("select %1 from WuCeKangYaRec where WC_TYLX = 0 and SYXH = ?").arg(QLatin1String(column)),
        {number});
  }

  // The constant-head case on CS01 (78.5 cm², taps 10 cm apart), 150 cm³ in
  // 300 s at 15 °C (ηT/η20 1.133): levels 80.0/70.0/60.4 cm (H 9.8 cm, k20
  // 7.364E-03) and 80.0/69.0/60.0 cm (H 10.0 cm: 150 × 10 / (10 × 78.5 ×
  // 300) = 6.369E-03, k20 7.217E-03); 计算平均值, closed.
  void workConstantHead() {
    exec(QStringLiteral("delete from ShenTouCST"));
    exec(QStringLiteral("update ShenTou set STXS = null, YQBH = null, SYGD = null, SYMJ = null, CYGJQ = null"));
    auto form = openConstant();
    CDataGrid* g = &form->m_wndGrid;
    const char* const rows[2][3] = {{"80.0", "70.0", "60.4"}, {"80.0", "69.0", "60.0"}};
    for (int r = 0; r < 2; ++r) {
      for (int level = 0; level < 3; ++level)
        ASSERT_TRUE(type(g, r, QStringLiteral("CYGSW%1").arg(level + 1), QString::fromLatin1(rows[r][level])));
      for (const auto& [field, text] :
           {std::pair{"STSL", "150"}, {"KSSJS", "10"}, {"ZLSJS", "10"}, {"ZLSJF", "5"}, {"PJSW", "15"}})
        ASSERT_TRUE(type(g, r, QString::fromLatin1(field), QString::fromLatin1(text)));
      ASSERT_TRUE(g->Update());
    }
    QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
  }
  QVariant constantValue(const char* column, int number) {
    return valueAfterRestart(QStringLiteral("select %1 from ShenTouCST where SYXH = ?").arg(QLatin1String(column)),
                             {number});
  }
  double constantAverage() { return stored(QStringLiteral("select STXS from ShenTou where SYXM = '垂直'")); }

  // The five compaction points of ZK1-1 as the record grids store them: mould
  // 2.000 kg of 1000 cm³ with 3930 … 4040 g (wet 1.93 … 2.04 g/cm³), and two
  // tins each of 100 g dry soil (12.0/12.2 … 20.0/20.2 %).
  void compactionPoints() {
    exec(QStringLiteral("delete from JsGmdRec"));
    exec(QStringLiteral("delete from JsHslRec"));
    exec(QStringLiteral("update JSShiYan set JSSY_SYFF = null, JSSY_ZLBFB = null, JSSY_XZHSL = null, JSSY_MGBZ = null, "
                        "JSSY_MAXGMD = null, JSSY_ZYHSL = null, JSSY_X = null, JSSY_Y = null, JSSY_LX = null, "
                        "JSSY_LY = null, JSSY_BHQX = null, JSSY_BHQY = null, JSSY_PTS = null"));
    const double mould[5] = {3930, 4160, 4090, 4110, 4040};
    const double wet[5][2] = {{112.0, 112.2}, {116.0, 116.2}, {114.0, 114.2}, {118.0, 118.2}, {120.0, 120.2}};
    for (int i = 0; i < 5; ++i) {
      const double soil = mould[i] - 2000.0;
      exec(QStringLiteral("insert into JsGmdRec (GCSY,ZKBH,SYBH,SYXH,JSGMD_SYCY,JSGMD_TZ,JSGMD_TTJ,JSGMD_TTZ,JSGMD_SYZ,"
                          "JSGMD_SMD) values (?,'ZK1','1',?,-1,2.0,1000,?,?,?)"),
           {project, i + 1, mould[i], soil, soil / 1000.0});
      exec(QStringLiteral("insert into JsHslRec (GCSY,ZKBH,SYBH,SYXH,JSHSL_SYCY,JSHSL_ST1,JSHSL_GT1,JSHSL_HSL1,JSHSL_ST2,"
                          "JSHSL_GT2,JSHSL_HSL2) values (?,'ZK1','1',?,-1,?,100,?,?,100,?)"),
           {project, i + 1, wet[i][0], wet[i][0] - 100.0, wet[i][1], wet[i][1] - 100.0});
    }
  }
  // The compaction case worked on the form: 计 算, the light method's
  // correction (P 20 %, wab 2.0 %, Gs2 2.65) and the curve stored.
  void workCompaction() {
    compactionPoints();
    auto form = openCompaction();
    QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
    form->Edit(1178)->setText(QStringLiteral("20"));
    form->Edit(1180)->setText(QStringLiteral("2.0"));
    form->Edit(1114)->setText(QStringLiteral("2.65"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("button1252")), Qt::LeftButton);
    ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgJS::CurvePage));
    QTest::mouseClick(form->m_pageCurve.SaveButton(), Qt::LeftButton);
  }
  QString compactionText(const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from JSShiYan").arg(QLatin1String(column))).toString();
  }

  // The falling-head case: BS01 (0.785 cm²), 4 cm high, 30 cm²; 150 → 120 cm
  // in 600 s and 140 → 110 cm in 900 s at 15.3 °C (k20 4.373E-05 and
  // 3.151E-05); 计算平均值, closed.
  void workFallingHead() {
    exec(QStringLiteral("delete from ShenTouBST"));
    exec(QStringLiteral("update ShenTou set STXS = null, YQBH = null, SYGD = null, SYMJ = null"));
    auto form = openFalling();
    QComboBox* apparatus = form->Widgets().apparatus;
    apparatus->setCurrentIndex(apparatus->findText(QStringLiteral("BS01")));
    form->OnSelchangeApparatus();
    for (const auto& [box, text] : {std::pair{form->Widgets().height, "4"}, {form->Widgets().area, "30"}}) {
      box->setText(QString::fromLatin1(text));
      emit box->editingFinished();
    }
    CDataGrid* g = &form->m_wndGrid;
    const char* const rows[2][9] = {{"SW=15.3", "KSST=150", "ZLST=120", "KSSJS=10", "KSSJF=0", "KSSJM=0", "ZLSJS=10", "ZLSJF=10", "ZLSJM=0"},
                                    {"SW=15.3", "KSST=140", "ZLST=110", "KSSJS=23", "KSSJF=55", "ZLSJS=0", "ZLSJF=10", nullptr, nullptr}};
    for (int r = 0; r < 2; ++r) {
      for (const char* c : rows[r])
        if (c) ASSERT_TRUE(type(g, r, QString::fromLatin1(c).section(QLatin1Char('='), 0, 0), QString::fromLatin1(c).section(QLatin1Char('='), 1)));
      ASSERT_TRUE(g->Update());
    }
    QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
  }
  double fallingK20(int number) {
    return stored(QStringLiteral("select STXS20 from ShenTouBST where SYXH = ?"), {number});
  }
  double fallingAverage() { return stored(QStringLiteral("select STXS from ShenTou where SYXM = '垂直'")); }
};

// Coefficients compared to the digits of their texts (4.373E-05: to half a unit of the last).
void expectCoefficient(double stored, double due) { EXPECT_NEAR(stored, due, 0.0005e-5) << stored; }
// The same for the constant-head texts (7.364E-03).
void expectConstantHead(double stored, double due) { EXPECT_NEAR(stored, due, 0.0005e-3) << stored; }

}  // namespace

// Ring 1 on box ZJ01 (1.892 kPa per division) at 100 … 400 kPa, readings 40,
// 65, 90 and 110: 75.68, 122.98, 170.28 and 208.12 kPa, the line φ 24.0°, c
// 33.1 kPa. The 200 kPa reading cleared takes its point out of the line at
// once (φ 24.0°, c 32.4 kPa through the other three); typed again it comes
// back. The box's coefficient set to 2.5 for later work moves nothing when the
// form is opened and closed; 计 算 then gives φ 30.4°, c 43.8 kPa.
TEST_F(StrengthFollowTest, DirectShearLineFollowsItsReadingsNotTheApparatusTable) {
  {
    auto form = openShear();
    CDataGrid* g = form->m_pageShear.Grid();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->RecordCount(), 4);
    const char* const readings[] = {"40", "65", "90", "110"};
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(type(g, i, QStringLiteral("ZJ_HDH"), QStringLiteral("1")));
      ASSERT_TRUE(type(g, i, QStringLiteral("ZJ_LLHDS"), QString::fromLatin1(readings[i])));
    }
    ASSERT_TRUE(g->Update());
    QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
    ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::CurvePage));
    QTest::mouseClick(form->m_pageCurve.SaveButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_MJMCJ from ZhiJian")), 24.0);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_MJNJL from ZhiJian")), 33.1);

    ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::ShearPage));
    g = form->m_pageShear.Grid();
    ASSERT_TRUE(type(g, 1, QStringLiteral("ZJ_LLHDS"), QString()));
    ASSERT_TRUE(g->Update());
    EXPECT_TRUE(storedNull(QStringLiteral("select ZJ_JYL from ZhiJianRec where ZJ_CZYL = 200")));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_MJMCJ from ZhiJian")), 24.0);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_MJNJL from ZhiJian")), 32.4);
    ASSERT_TRUE(type(g, 1, QStringLiteral("ZJ_LLHDS"), QStringLiteral("65")));
    ASSERT_TRUE(g->Update());
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_JYL from ZhiJianRec where ZJ_CZYL = 200")), 122.98);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_MJNJL from ZhiJian")), 33.1);
  }

  ASSERT_TRUE(config(QStringLiteral("update ZJYQ_XS set ZJY_LDXS = 2.5")));
  pane.clear();
  openingAndClosingStoresNothing([this] { return openShear(); });
  EXPECT_FALSE(paneHas(QStringLiteral("剪切记录已改变"))) << pane.join(QLatin1Char('\n')).toStdString();
  auto form = openShear();
  QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_JYL from ZhiJianRec where ZJ_CZYL = 200")), 162.5);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_MJMCJ from ZhiJian")), 30.4);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_MJNJL from ZhiJian")), 43.8);
}

// An instrument file brings a new shear box (ZJ09, 2.0 N per division) and
// ZK1-1's slow-shear records with the specimen's area (30 cm²): readings 60
// and 90 without a strength, and at 300 kPa the instrument's own 77 kPa.
// The import stores the stresses 40.00 and 60.00 kPa the readings give with
// the box's coefficient, keeps the 77 kPa, and the line through the three
// (φ 10.5°, c 22.0 kPa), before any form is opened.
TEST_F(StrengthFollowTest, DirectShearImportWorksOutWhatItsFileLeavesOut) {
  QString records;
  const char* const rows[3][3] = {{"100", "60", ""}, {"200", "90", ""}, {"300", "100", "77"}};
  for (int i = 0; i < 3; ++i)
    records += QStringLiteral("<单条记录信息><试验序号>%1</试验序号><垂直压力kPa>%2</垂直压力kPa><试样面积cm2>30</试样面积cm2>"
                              "<量力环读数>%3</量力环读数><抗剪强度kPa>%4</抗剪强度kPa><是否参与>-1</是否参与></单条记录信息>")
                   .arg(i + 1)
                   .arg(QString::fromLatin1(rows[i][0]), QString::fromLatin1(rows[i][1]), QString::fromLatin1(rows[i][2]));
  const QString xml =
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orvane土工试验标准接口><文件系统信息><版本>1.0</版本>"
                     "</文件系统信息><直剪试验信息><单个工程信息><基本信息><工程编号>%1</工程编号><执行标准编号>%2</执行标准编号>"
                     "</基本信息><仪器信息><单条记录信息><直剪仪编号>ZJ09</直剪仪编号><直剪仪参数信息><单条记录信息>"
                     "<压力kPa>100</压力kPa><量力环系数>2.0</量力环系数></单条记录信息></直剪仪参数信息></单条记录信息>"
                     "</仪器信息><单个试样信息><试样基本信息><钻孔编号>ZK1</钻孔编号><试样编号>1</试样编号></试样基本信息>"
                     "<单种试验方法><试验方法>慢剪</试验方法><单个试验仪器><试验参数信息><直剪仪编号>ZJ09</直剪仪编号>"
                     "</试验参数信息><试验具体数据>%3</试验具体数据></单个试验仪器></单种试验方法></单个试样信息>"
                     "</单个工程信息></直剪试验信息></Orvane土工试验标准接口>")
          .arg(formHost().Project().number)
          .arg(formHost().Project().configSet)
          .arg(records);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("shear.xml"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(xml.toUtf8());
  file.close();
  CInterfaceImporter importer(&formHost().ProjectDb(), &formHost().ConfigDb());
  importer.SetXmlPath(path);
  importer.SetUpdateMode(1);
  importer.SetLocateMode(2, QStringLiteral("-"));
  importer.SetCurrentProject(formHost().Project().number, formHost().Project().configSet);
  ASSERT_EQ(importer.ImportDirectShear(), 1) << importer.Boxes().join(QLatin1Char('\n')).toStdString();

  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_JYL from ZhiJianRec where ZJ_CZYL = 100")), 40.0);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_JYL from ZhiJianRec where ZJ_CZYL = 200")), 60.0);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_JYL from ZhiJianRec where ZJ_CZYL = 300")), 77.0);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_MJMCJ from ZhiJian")), 10.5);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_MJNJL from ZhiJian")), 22.0);

  // Records without their area, then on a box that gave them no
  // coefficient: the stresses that no longer stand go, and with them φ and
  // c, and the pane says each, naming the specimen.
  const struct {
    const char* name;
    const char* change;
    const char* said;
  } lost[] = {{"the area gone", "update ZhiJianRec set ZJ_SYMJ = null", "试样ZK1-1的剪切记录缺少试样面积"},
              {"a box without coefficients", "update ZhiJianRec set ZJ_YQBH = 'ZJ08', ZJ_LDXS = null, ZJ_LDXSDW = null",
               "试样ZK1-1的剪切记录没有取得剪切仪ZJ08的测力计系数"}};
  for (const auto& c : lost) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("update ZhiJianRec set ZJ_SYMJ = 30, ZJ_YQBH = 'ZJ09', ZJ_LDXS = 2.0, ZJ_LDXSDW = 0"));
    ASSERT_DOUBLE_EQ(stored(QStringLiteral("select ZJ_JYL from ZhiJianRec where ZJ_CZYL = 100")), 40.0);
    ASSERT_FALSE(storedNull(QStringLiteral("select ZJ_MJMCJ from ZhiJian")));
    pane.clear();
    exec(QString::fromLatin1(c.change));
    EXPECT_TRUE(storedNull(QStringLiteral("select ZJ_JYL from ZhiJianRec where ZJ_CZYL = 100")));
    EXPECT_TRUE(storedNull(QStringLiteral("select ZJ_JYL from ZhiJianRec where ZJ_CZYL = 200")));
    EXPECT_TRUE(storedNull(QStringLiteral("select ZJ_MJMCJ from ZhiJian")));
    EXPECT_TRUE(storedNull(QStringLiteral("select ZJ_MJNJL from ZhiJian")));
    EXPECT_TRUE(paneHas(QString::fromUtf8(c.said))) << pane.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(paneHas(QStringLiteral("试样ZK1-1慢剪的剪应力不足以确定强度线,保存的内摩擦角和粘聚力已清除")))
        << pane.join(QLatin1Char('\n')).toStdString();
  }
}

// The compaction case: the curve's peak gives 1.86 g/cm³ and 15.66 %; with P
// 20 %, wab 2.0 % and Gs2 2.65 the light method's correction stores 1.98 and
// 12.93 (1 / (0.8 / 1.86 + 0.2 / 2.65) and 0.8 × 15.66 + 0.2 × 2.0). Each
// correction input changed alone and the form closed stores its results at
// once, from the curve as stored.
TEST_F(StrengthFollowTest, CompactionResultsFollowTheCorrectionInputs) {
  const struct {
    const char* name;
    std::function<void(CDlgJS&)> change;
    double density, moisture;
  } cases[] = {
      {"P 20 to 10", [](CDlgJS& f) { f.Edit(1178)->setText(QStringLiteral("10")); }, 1.92, 14.29},
      {"wab 2.0 to 4.0", [](CDlgJS& f) { f.Edit(1180)->setText(QStringLiteral("4.0")); }, 1.98, 13.33},
      {"the heavy method chosen", [](CDlgJS& f) { f.MethodButton(CDlgJS::Heavy)->click(); }, 1.86, 15.66},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(workCompaction());
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select JSSY_MAXGMD from JSShiYan")), 1.98);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select JSSY_ZYHSL from JSShiYan")), 12.93);
    openingAndClosingStoresNothing([this] { return openCompaction(); });
    {
      auto form = openCompaction();
      c.change(*form);
    }
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select JSSY_MAXGMD from JSShiYan")), c.density);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select JSSY_ZYHSL from JSShiYan")), c.moisture);
  }
}

// The stored curve, its peak guide and its saturation curve stay as stored
// when the curve is stored again. A record changed (the fourth mould with
// soil 4110 → 4150 g: 1.82 g/cm³ dry) stores with it the curve laid through
// the points as they now are, in chart coordinates of their frame (x0 12 %,
// 1.5 … 2.1 g/cm³ over 9 units), and the results read off it.
TEST_F(StrengthFollowTest, CompactionCurveStoredAgainStaysAndFollowsARecordAtOnce) {
  ASSERT_NO_FATAL_FAILURE(workCompaction());
  const char* const columns[] = {"JSSY_X", "JSSY_Y", "JSSY_LX", "JSSY_LY", "JSSY_BHQX", "JSSY_BHQY"};
  QStringList first;
  for (const char* c : columns) first << compactionText(c);
  EXPECT_EQ(first[0].toStdString(), "0.10000,2.10000,4.10000,6.10000,8.10000");
  auto form = openCompaction();
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgJS::CurvePage));
  QTest::mouseClick(form->m_pageCurve.SaveButton(), Qt::LeftButton);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(compactionText(columns[i]).toStdString(), first[i].toStdString()) << columns[i];

  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgJS::RecordPage));
  CDataGrid* d = form->m_pageRecord.DensityGrid();
  ASSERT_TRUE(type(d, 3, QStringLiteral("JSGMD_TTZ"), QStringLiteral("4150")));
  ASSERT_TRUE(d->Update());
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select JSGMD_GMD from JsGmdRec where SYXH = 4")), 1.82);
  EXPECT_EQ(compactionText("JSSY_X").toStdString(), "0.10000,2.10000,4.10000,6.10000,8.10000");
  EXPECT_EQ(compactionText("JSSY_Y").toStdString(), "3.30000,4.95000,5.40000,4.80000,3.00000");
  const double density = stored(QStringLiteral("select JSSY_MAXGMD from JSShiYan"));
  const double moisture = stored(QStringLiteral("select JSSY_ZYHSL from JSShiYan"));
  // What the curve page reads off the curve it now shows is what is stored.
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgJS::CurvePage));
  EXPECT_DOUBLE_EQ(physcalc::asWritten(form->MaxDryDensity(), 2), density);
  EXPECT_DOUBLE_EQ(physcalc::asWritten(form->OptimumMoisture(), 2), moisture);
  EXPECT_NE(compactionText("JSSY_LY").toStdString(), first[3].toStdString());
}

// The specimen's Gs the compaction form took from the specific gravity
// result (2.70) follows it where it is stored, and the saturation curve with
// it: its first point, at the wettest point's 20.1 %, 100 x 2.70 / (100 +
// 20.1 x 2.70) = 1.750 g/cm³ (3.753 in the chart's 1.5 … 2.1 g/cm³ over 9
// units), with 2.72 1.759 (3.878). The result gone, the Gs and the curve go;
// back, they come back. A Gs typed over it (2.65) stands. Opening and
// closing the form stores nothing.
TEST_F(StrengthFollowTest, CompactionGsTakenFromTheSpecificGravityTestFollowsIt) {
  exec(QStringLiteral("insert into BiZhong (GCSY,ZKBH,SYBH,BZ_BZV) values (?, 'ZK1', '1', 2.70)"), {project});
  ASSERT_NO_FATAL_FAILURE(workCompaction());
  const auto firstSaturation = [this] {
    return compactionText("JSSY_BHQY").section(QLatin1Char(','), 0, 0).toDouble();
  };
  EXPECT_EQ(compactionText("JSSY_BZ").toStdString(), "2.70");
  EXPECT_NEAR(firstSaturation(), 3.753, 0.0005);

  exec(QStringLiteral("update BiZhong set BZ_BZV = 2.72"));
  EXPECT_EQ(compactionText("JSSY_BZ").toStdString(), "2.72");
  EXPECT_NEAR(firstSaturation(), 3.878, 0.0005);
  openingAndClosingStoresNothing([this] { return openCompaction(); });

  exec(QStringLiteral("update BiZhong set BZ_BZV = null"));
  EXPECT_TRUE(storedNull(QStringLiteral("select JSSY_BZ from JSShiYan")));
  EXPECT_TRUE(storedNull(QStringLiteral("select JSSY_BHQY from JSShiYan")));
  exec(QStringLiteral("update BiZhong set BZ_BZV = 2.72"));
  EXPECT_EQ(compactionText("JSSY_BZ").toStdString(), "2.72");
  EXPECT_NEAR(firstSaturation(), 3.878, 0.0005);

  {
    auto form = openCompaction();
    QLineEdit* gs = form->Edit(1254);
    gs->setFocus();
    gs->selectAll();
    QTest::keyClick(gs, Qt::Key_Delete);
    QTest::keyClicks(gs, QStringLiteral("2.65"));
  }
  exec(QStringLiteral("update BiZhong set BZ_BZV = 2.60"));
  EXPECT_EQ(compactionText("JSSY_BZ").toStdString(), "2.65");
  EXPECT_TRUE(storedNull(QStringLiteral("select JSSY_BZQZ from JSShiYan")));
}

// The falling-head case stores k20 4.373E-05 and 3.151E-05 with the average
// 3.762E-05. The second determination's final head cleared takes its k20
// out, and the average is the first one's at once. BS01's standpipe (0.800
// cm²) or the water table (15 °C 1.200, 15.5 °C 1.190) changed for later
// work moves nothing when the form is opened and closed; 计算平均值 then
// applies it to every determination: 4.456E-05 and 3.211E-05 with the
// average 3.834E-05, or the average 3.994E-05.
TEST_F(StrengthFollowTest, FallingHeadFollowsItsReadingsNotTheApparatusOrWaterTables) {
  ASSERT_NO_FATAL_FAILURE(workFallingHead());
  expectCoefficient(fallingK20(1), 4.373e-5);
  expectCoefficient(fallingK20(2), 3.151e-5);
  expectCoefficient(fallingAverage(), 3.762e-5);
  {
    auto form = openFalling();
    CDataGrid* g = &form->m_wndGrid;
    ASSERT_TRUE(type(g, 1, QStringLiteral("ZLST"), QString()));
    ASSERT_TRUE(g->Update());
    EXPECT_TRUE(storedNull(QStringLiteral("select STXS20 from ShenTouBST where SYXH = 2")));
    expectCoefficient(fallingAverage(), 4.373e-5);
  }

  const struct {
    const char* name;
    const char* change;
    const char* undo;
    double first, second, average;
  } cases[] = {
      {"the standpipe", "update BSTSTSYYQ set BST_CYGDMJ = 0.800 where BST_YQH = 'BS01'",
       "update BSTSTSYYQ set BST_CYGDMJ = 0.785 where BST_YQH = 'BS01'", 4.456e-5, 3.211e-5, 3.834e-5},
      {"the water table",
       "update SNZXS set SHUI_DLNZXSB = case SHUI_WD when 15 then 1.200 else 1.190 end where SHUI_WD in (15, 15.5)",
       "update SNZXS set SHUI_DLNZXSB = case SHUI_WD when 15 then 1.133 else 1.119 end where SHUI_WD in (15, 15.5)",
       4.643e-5, 3.345e-5, 3.994e-5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(workFallingHead());
    ASSERT_TRUE(config(QString::fromLatin1(c.change)));
    openingAndClosingStoresNothing([this] { return openFalling(); });
    expectCoefficient(fallingAverage(), 3.762e-5);
    {
      auto form = openFalling();
      QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
    }
    expectCoefficient(fallingK20(1), c.first);
    expectCoefficient(fallingK20(2), c.second);
    expectCoefficient(fallingAverage(), c.average);
    ASSERT_TRUE(config(QString::fromLatin1(c.undo)));
  }
}

// Two saturated determinations 50 mm across, 80 and 84 kN: 40.744 and 42.781
// MPa, averaged 41.763. The second load cleared takes its strength out of
// the group at once: the average and the summary are 40.744.
TEST_F(StrengthFollowTest, RockStrengthAClearedLoadLeavesItsGroup) {
  auto form = openRock();
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->RecordCount(), 1);
  for (const auto& [field, text] : {std::pair{"HSZT", "饱和"}, {"JMZJ", "50"}, {"PHHZ", "80"}})
    ASSERT_TRUE(type(g, 0, QString::fromLatin1(field), QString::fromUtf8(text)));
  ASSERT_TRUE(form->OnInsertRowCurrent());
  ASSERT_EQ(g->RecordCount(), 2);
  for (const auto& [field, text] : {std::pair{"HSZT", "饱和"}, {"JMZJ", "50"}, {"PHHZ", "84"}})
    ASSERT_TRUE(type(g, 1, QString::fromLatin1(field), QString::fromUtf8(text)));
  ASSERT_TRUE(form->CalcAverages());
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select KYQD from YSDZKYRec where SYXH = 2")), 42.781);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select PJZ from YSDZKYRec where SYXH = 1")), 41.763);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select BHKYQD from YSDZKY")), 41.763);

  const int second = rowOf(g, "1", 2);
  ASSERT_GE(second, 0);
  ASSERT_TRUE(type(g, second, QStringLiteral("PHHZ"), QString()));
  ASSERT_TRUE(g->Update());
  EXPECT_TRUE(storedNull(QStringLiteral("select KYQD from YSDZKYRec where SYXH = 2")));
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select PJZ from YSDZKYRec where SYXH = 1")), 40.744);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select PJZ from YSDZKYRec where SYXH = 2")), 40.744);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select BHKYQD from YSDZKY")), 40.744);
}

// The same two determinations, worked out from what they store whoever
// stores them. Another copy reads the second load again as 88 kN: 44.818 MPa,
// averaged 42.781; its diameter as 55 mm: 2375.827 mm², 37.040 MPa, averaged
// 38.892. A strength typed in the form on the first (41.500) stands through
// its load read again by another copy and a rename of the specimen; the
// second diameter emptied takes its area and strength along, and the group
// is the typed strength alone.
TEST_F(StrengthFollowTest, RockStrengthRowsFollowTheirReadingsWhoeverStoresThem) {
  {
    auto form = openRock();
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    for (const auto& [field, text] : {std::pair{"HSZT", "饱和"}, {"JMZJ", "50"}, {"PHHZ", "80"}})
      ASSERT_TRUE(type(g, 0, QString::fromLatin1(field), QString::fromUtf8(text)));
    ASSERT_TRUE(form->OnInsertRowCurrent());
    for (const auto& [field, text] : {std::pair{"HSZT", "饱和"}, {"JMZJ", "50"}, {"PHHZ", "84"}})
      ASSERT_TRUE(type(g, 1, QString::fromLatin1(field), QString::fromUtf8(text)));
    ASSERT_TRUE(form->CalcAverages());
  }
  const auto row = [this](int number) {
    QStringList values;
    for (const char* c : {"JMMJ", "KYQD", "PJZ"})
      values << QStringLiteral("case when %1 is null then '-' else printf('%.3f', %1) end").arg(QLatin1String(c));
    return valueAfterRestart(
               QStringLiteral("select %1 from YSDZKYRec where SYXH = ?").arg(values.join(QStringLiteral(" || '/' || "))),
               {number})
        .toString();
  };
  EXPECT_EQ(row(2), QStringLiteral("1963.494/42.781/41.763"));
  anotherCopyExecutes(QStringLiteral("update YSDZKYRec set PHHZ = 88 where SYXH = 2"));
  EXPECT_EQ(row(2), QStringLiteral("1963.494/44.818/42.781"));
  anotherCopyExecutes(QStringLiteral("update YSDZKYRec set JMZJ = 55 where SYXH = 2"));
  EXPECT_EQ(row(2), QStringLiteral("2375.827/37.040/38.892"));
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select BHKYQD from YSDZKY")), 38.892);
  {
    auto form = openRock();
    CDataGrid* g = form->m_pGrid;
    const int first = rowOf(g, "1", 1);
    ASSERT_GE(first, 0);
    ASSERT_TRUE(type(g, first, QStringLiteral("KYQD"), QStringLiteral("41.5")));
    ASSERT_TRUE(g->Update());
  }
  anotherCopyExecutes(QStringLiteral("update YSDZKYRec set PHHZ = 82 where SYXH = 1"));
  anotherCopyExecutes(QStringLiteral("update ShiYang set SYBH = '1R' where ZKBH = 'ZK1' and SYBH = '1'"));
  EXPECT_EQ(storedText(QStringLiteral("select printf('%.3f', KYQD) from YSDZKYRec where SYBH = '1R' and SYXH = 1")),
            QStringLiteral("41.500"));
  anotherCopyExecutes(QStringLiteral("update ShiYang set SYBH = '1' where ZKBH = 'ZK1' and SYBH = '1R'"));
  EXPECT_EQ(row(1), QStringLiteral("1963.494/41.500/39.270"));
  anotherCopyExecutes(QStringLiteral("update YSDZKYRec set JMZJ = null where SYXH = 2"));
  EXPECT_EQ(row(2), QStringLiteral("-/-/41.500"));
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select BHKYQD from YSDZKY")), 41.5);
}

// The unconfined case stores its strains, stresses, strengths and curves
// with the readings. Each reading or dimension changed alone is worked out
// in the transaction that stores it, before any form is opened again: the
// row's strain and stress, both strengths, the sensitivity and the curves
// through the readings as they now are (in the scale they now give), with
// each curve's guide at its strength.
TEST_F(StrengthFollowTest, UnconfinedResultsFollowTheirReadingsAndDimensions) {
  struct Due {
    const char* sql;
    QVariant value;  // a number, a text, or null
  };
  const struct {
    const char* name;
    std::function<void()> change;
    std::vector<Due> due;
  } cases[] = {
      // 600 / 12.3153 = 48.72 kPa; the chart 60 kPa high (k = 10).
      {"the third ring reading 38 to 40 by another copy",
       [this] {
         anotherCopyExecutes(QStringLiteral("update WuCeKangYaRec set WC_LLHDS = 40 where WC_TYLX = 0 and SYXH = 3"));
       },
       {{"select WC_ZXYL from WuCeKangYaRec where WC_TYLX = 0 and SYXH = 3", 48.72},
        {"select WC_YZWCKYQD from WuCeKangYa", 48.72},
        {"select WC_CSWCKYQD from WuCeKangYa", 21.92},
        {"select WC_LMD from WuCeKangYa", 2.22},
        {"select WC_YZY from WuCeKangYa", QStringLiteral("0.00000,2.48600,3.93800,4.87200,4.34000")},
        {"select WC_LX from WuCeKangYa", QStringLiteral("0,3.00000,0,3.00000")},
        {"select WC_LY from WuCeKangYa", QStringLiteral("4.87200,4.87200,2.19200,2.19200")}}},
      // The 3 % reading has no strain and no stress: qu is 43.40 at 4 %.
      {"the third deformation cleared by another copy",
       [this] {
         anotherCopyExecutes(QStringLiteral("update WuCeKangYaRec set WC_ZXBX = null where WC_TYLX = 0 and SYXH = 3"));
       },
       {{"select WC_ZXYB from WuCeKangYaRec where WC_TYLX = 0 and SYXH = 3", QVariant()},
        {"select WC_ZXYL from WuCeKangYaRec where WC_TYLX = 0 and SYXH = 3", QVariant()},
        {"select WC_YZWCKYQD from WuCeKangYa", 43.40},
        {"select WC_LMD from WuCeKangYa", 1.98},
        {"select WC_YZX from WuCeKangYa", QStringLiteral("0.00000,1.00000,2.00000,4.00000")},
        {"select WC_LX from WuCeKangYa", QStringLiteral("0,4.00000,0,3.00000")}}},
      {"the third reading deleted in the form, closed",
       [this] {
         auto form = openUnconfined();
         CTestGridCtrl* g = form->m_pageRecord.GridOf(CDlgWCKYJL::Undisturbed);
         form->m_pageRecord.MakeGridCurrent(g);
         g->SelectRow(g->RowBookmark(2));
         boxes.expect(QStringLiteral("你确认要删除这些记录吗?"), IDOK);
         form->DeleteRows();
       },
       {{"select count(*) from WuCeKangYaRec where WC_TYLX = 0", 3},
        {"select WC_YZWCKYQD from WuCeKangYa", 43.40},
        {"select WC_LMD from WuCeKangYa", 1.98},
        {"select WC_YZX from WuCeKangYa", QStringLiteral("0.00000,1.00000,2.00000,4.00000")}}},
      // h0 7.50 cm: 2.40 mm is 3.20 %, 570 / (11.9459 / 0.968) = 46.19 kPa.
      {"the undisturbed height 8.00 to 7.50 cm by another copy",
       [this] {
         anotherCopyExecutes(QStringLiteral("update WuCeKangYaShiYangRec set WC_CSGD = 7.5 where WC_TYLX = 0"));
       },
       {{"select WC_ZXYB from WuCeKangYaRec where WC_TYLX = 0 and SYXH = 3", 3.20},
        {"select WC_ZXYL from WuCeKangYaRec where WC_TYLX = 0 and SYXH = 3", 46.19},
        {"select WC_ZXYB from WuCeKangYaRec where WC_TYLX = 1 and SYXH = 3", 3.00},
        {"select WC_YZWCKYQD from WuCeKangYa", 46.19},
        {"select WC_YZX from WuCeKangYa", QStringLiteral("0.00000,1.07000,2.13000,3.20000,4.27000")}}},
      // A strain typed in the form (a frame's print-out, 3.50 %) stands
      // through the height corrected by another copy and a rename of the
      // specimen; its stress follows it: 570 / (11.9459 / 0.965) = 46.05 kPa.
      {"a strain typed, then the height 8.00 to 7.50 cm by another copy and the specimen renamed",
       [this] {
         {
           auto form = openUnconfined();
           CTestGridCtrl* g = form->m_pageRecord.GridOf(CDlgWCKYJL::Undisturbed);
           ASSERT_TRUE(type(g, 2, QStringLiteral("WC_ZXYB"), QStringLiteral("3.50")));
           ASSERT_TRUE(g->Update());
         }
         anotherCopyExecutes(QStringLiteral("update WuCeKangYaShiYangRec set WC_CSGD = 7.5 where WC_TYLX = 0"));
         anotherCopyExecutes(QStringLiteral("update ShiYang set SYBH = '1R' where ZKBH = 'ZK1' and SYBH = '1'"));
         anotherCopyExecutes(QStringLiteral("update ShiYang set SYBH = '1' where ZKBH = 'ZK1' and SYBH = '1R'"));
       },
       {{"select WC_ZXYB from WuCeKangYaRec where WC_TYLX = 0 and SYXH = 3", 3.50},
        {"select WC_ZXYL from WuCeKangYaRec where WC_TYLX = 0 and SYXH = 3", 46.05},
        {"select WC_ZXYB from WuCeKangYaRec where WC_TYLX = 0 and SYXH = 2", 2.13},
        {"select WC_YZWCKYQD from WuCeKangYa", 46.05}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(workUnconfined());
    EXPECT_DOUBLE_EQ(undisturbedReading("WC_ZXYL", 3), 46.28);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select WC_YZWCKYQD from WuCeKangYa")), 46.28);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select WC_CSWCKYQD from WuCeKangYa")), 21.92);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("select WC_LMD from WuCeKangYa")), 2.11);
    EXPECT_EQ(unconfinedText("WC_YZX").toStdString(), "0.00000,1.00000,2.00000,3.00000,4.00000");
    c.change();
    for (const Due& d : c.due) {
      const QVariant v = valueAfterRestart(QString::fromLatin1(d.sql));
      if (d.value.isNull()) EXPECT_TRUE(v.isNull()) << d.sql << ": " << v.toString().toStdString();
      else if (d.value.typeId() == QMetaType::QString) EXPECT_EQ(v.toString(), d.value.toString()) << d.sql;
      else EXPECT_DOUBLE_EQ(v.toDouble(), d.value.toDouble()) << d.sql;
    }
  }
}

// A curve the technician shaped and stored stands while its readings are the
// present ones: opening and closing the form leaves it, and storing it
// again moves nothing. A reading stored anew (by another copy) gives the
// curve through the readings as they now are, stored in its place, and the
// pane says so. The results never rest on the shape.
TEST_F(StrengthFollowTest, AShapedUnconfinedCurveStandsUntilItsReadingsChange) {
  ASSERT_NO_FATAL_FAILURE(workUnconfined());
  const QString laid = unconfinedText("WC_YZY");
  {
    auto form = openUnconfined();
    ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgWCKY::CurvePage));
    CDlgWCKYQX& page = form->m_pageCurve;
    CUndisturbedCurve* curve = page.UndisturbedCurve();
    ASSERT_NE(curve, nullptr);
    const CFPoint top = curve->ControlPoints()[3];
    page.GraphWnd().Select(curve);
    ASSERT_TRUE(page.GraphWnd().BeginGripDrag(top));
    ASSERT_TRUE(page.GraphWnd().MoveGripDrag(CFPoint(top.x, top.y + 0.5f, 0.0f)));
    page.GraphWnd().EndGripDrag();
    QTest::mouseClick(page.SaveButton(), Qt::LeftButton);
  }
  const QString shaped = unconfinedText("WC_YZY");
  EXPECT_NE(shaped, laid);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select WC_YZWCKYQD from WuCeKangYa")), 46.28);
  openingAndClosingStoresNothing([this] {
    auto form = openUnconfined();
    EXPECT_TRUE(form->Sheet()->SetActivePage(CDlgWCKY::CurvePage));
    return form;
  });
  {
    auto form = openUnconfined();
    ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgWCKY::CurvePage));
    const StoredSnapshot before = picture();
    QTest::mouseClick(form->m_pageCurve.SaveButton(), Qt::LeftButton);
    const QStringList moved = StoredDifferences(before, picture());
    EXPECT_TRUE(moved.isEmpty()) << moved.join(QStringLiteral("\n  ")).toStdString();
  }
  EXPECT_EQ(unconfinedText("WC_YZY"), shaped);

  pane.clear();
  anotherCopyExecutes(QStringLiteral("update WuCeKangYaRec set WC_LLHDS = 40 where WC_TYLX = 0 and SYXH = 3"));
  EXPECT_EQ(unconfinedText("WC_YZY").toStdString(), "0.00000,2.48600,3.93800,4.87200,4.34000");
  EXPECT_TRUE(paneHas(QStringLiteral("试样ZK1-1的读数已改变,保存的应力应变曲线作废")))
      << pane.join(QLatin1Char('\n')).toStdString();
}

// Opening and closing the unconfined form with nothing typed, both pages
// shown, stores nothing: not on a worked case, nor on strengths and curves an
// earlier program stored that the readings would not give now (82.92 kPa
// where the greatest stress is 46.28, a curve of other readings). "计 算"
// then works them out from the readings.
TEST_F(StrengthFollowTest, OpeningAndClosingTheUnconfinedFormStoresNothing) {
  const auto openBoth = [this] {
    auto form = openUnconfined();
    EXPECT_TRUE(form->Sheet()->SetActivePage(CDlgWCKY::CurvePage));
    EXPECT_TRUE(form->Sheet()->SetActivePage(CDlgWCKY::RecordPage));
    return form;
  };
  ASSERT_NO_FATAL_FAILURE(workUnconfined());
  openingAndClosingStoresNothing(openBoth);
  {
    CADOSettleSuspended asStored(theApp().m_dbProject);
    exec(
        QStringLiteral("update WuCeKangYa set WC_YZWCKYQD = 82.92, WC_LMD = 3.78, WC_YZX = '0,1,2', WC_YZY = '0,3,4', "
                       "WC_PTS = 'other readings'"));
  }
  openingAndClosingStoresNothing(openBoth);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select WC_YZWCKYQD from WuCeKangYa")), 82.92);
  {
    auto form = openUnconfined();
    QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
  }
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select WC_YZWCKYQD from WuCeKangYa")), 46.28);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select WC_LMD from WuCeKangYa")), 2.11);
  EXPECT_EQ(unconfinedText("WC_YZX").toStdString(), "0.00000,1.00000,2.00000,3.00000,4.00000");
}

// The constant-head case stores k20 7.364E-03 and 7.217E-03. A water level
// of the second determination emptied, in the form or by another copy,
// takes the head difference read with it along, and the mean head
// difference, gradient and coefficients with it: the average is the first
// determination's at once. A level corrected by another copy gives its
// difference again (60.0 → 61.0 cm: 8.0 cm, H 9.5 cm, k20 7.596E-03, the
// average 7.480E-03). Opening and closing the form with nothing typed
// stores nothing.
TEST_F(StrengthFollowTest, ConstantHeadDifferencesFollowTheirLevels) {
  const struct {
    const char* name;
    std::function<void()> change;
    const char *d1, *d2, *h;  // the second determination's texts as stored ("" for none)
    double k20, average;      // 0 for none
  } cases[] = {
      {"the third level cleared in the form, closed",
       [this] {
         auto form = openConstant();
         CDataGrid* g = &form->m_wndGrid;
         ASSERT_TRUE(type(g, 1, QStringLiteral("CYGSW3"), QString()));
         ASSERT_TRUE(g->Update());
       },
       "11", "", "", 0.0, 7.364e-3},
      {"the first level cleared by another copy",
       [this] { anotherCopyExecutes(QStringLiteral("update ShenTouCST set CYGSW1 = null where SYXH = 2")); }, "", "9",
       "", 0.0, 7.364e-3},
      {"the third level 60.0 to 61.0 cm by another copy",
       [this] { anotherCopyExecutes(QStringLiteral("update ShenTouCST set CYGSW3 = 61.0 where SYXH = 2")); }, "11", "8",
       "9.5", 7.596e-3, 7.480e-3},
  };
  auto text = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble()); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(workConstantHead());
    expectConstantHead(constantValue("STXS20", 1).toDouble(), 7.364e-3);
    expectConstantHead(constantValue("STXS20", 2).toDouble(), 7.217e-3);
    openingAndClosingStoresNothing([this] { return openConstant(); });
    c.change();
    EXPECT_EQ(text(constantValue("SWCH1", 2)).toStdString(), c.d1);
    EXPECT_EQ(text(constantValue("SWCH2", 2)).toStdString(), c.d2);
    EXPECT_EQ(text(constantValue("SWCH", 2)).toStdString(), c.h);
    if (c.k20 > 0) {
      expectConstantHead(constantValue("STXS20", 2).toDouble(), c.k20);
    } else {
      EXPECT_TRUE(constantValue("SLPJ", 2).isNull());
      EXPECT_TRUE(constantValue("STXS", 2).isNull());
      EXPECT_TRUE(constantValue("STXS20", 2).isNull());
    }
    expectConstantHead(constantAverage(), c.average);
    expectConstantHead(constantValue("STXS20", 1).toDouble(), 7.364e-3);
  }
}
