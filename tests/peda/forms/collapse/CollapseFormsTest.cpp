// The collapsibility forms on a real project database, driven as a
// technician drives them: load steps appear and go, readings give
// coefficients, the curve gives the results and is stored, the double-line
// steps go to the consolidation test, the coefficient grids feed the summary.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <memory>

#include "peda/app/CPEDAApp.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/forms/collapse/CDlgSXDXFZH.h"
#include "peda/forms/collapse/CDlgSXSXFZH.h"
#include "peda/forms/collapse/CDlgSXXS.h"
#include "peda/forms/collapse/CDlgZZYL.h"
#include "peda/forms/collapse/CollapseTestSupport.h"
#include "peda/formview/StoredResults.h"
#include "peda/formview/CSpecimenSelector.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "platform/text/Numbers.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {
const QString kZK1 = QStringLiteral("ZK1");

class CollapseFormsTest : public FormTest {
 protected:
  CollapseFormsTest() : FormTest(QStringLiteral("P-1"), QStringLiteral("黄土工程")) {}
  void SetUp() override {
    FormTest::SetUp();
    for (const char* s : {"1", "2", "3"}) {
      t.addSpecimen(kZK1, QString::fromLatin1(s), QString::fromLatin1(s).toDouble(), {QStringLiteral("SY_SXXS")});
      // The summary row comes with the flag (project maintenance).
      exec(QStringLiteral("insert into ShiXian (GCSY,ZKBH,SYBH) values (?,?,?)"), {project, kZK1, QString::fromLatin1(s)});
    }
  }

  // The coefficient forms share one class; the command chooses which coefficient it shows.
  template <class Form>
  std::unique_ptr<Form> open(const QString& title, unsigned command) {
    return FormTest::open<Form>(title, command, QSize(1200, 760));
  }
  std::unique_ptr<CDlgSXDXFZH> openSingle() { return open<CDlgSXDXFZH>(QStringLiteral("单线法黄土湿陷"), 32944); }
  std::unique_ptr<CDlgSXSXFZH> openDouble() { return open<CDlgSXSXFZH>(QStringLiteral("双线法黄土湿陷"), 32945); }
  int steps(const QString& specimen, int method) {
    return value(QStringLiteral("select count(*) from ShiXianSXQSYL where GCSY = ? and ZKBH = 'ZK1' and SYBH = ? and SYLX = ?"),
                 {project, specimen, method})
        .toInt();
  }
  void step(const QString& specimen, int method, double p, QVariant under, QVariant soaked, QVariant coefficient = {}) {
    exec(QStringLiteral("insert into ShiXianSXQSYL (GCSY,ZKBH,SYBH,SYLX,SX_SFCY,CSGD,SXYL,SYDS,SXDS,SXXS) values (?,'ZK1',?,?,-1,20,?,?,?,?)"),
         {project, specimen, method, p, under, soaked, coefficient});
  }
  // Writes the chart with its curve as a DXF file and reads it back with ezdxf.
  QJsonObject audit(CCollapseLineForm& form, const QString& name) {
    CDXF_3D picture;
    picture.InsertDxf(form.Drawing(), 0.0f, 0.0f);
    if (CCollapseCurve* c = form.Curve()) EXPECT_TRUE(c->DrawDxf(&picture));
    const QString path = QDir(t.home().path()).filePath(name);
    EXPECT_TRUE(picture.Write_MemDxf_To_File(path));
    QString err;
    const QJsonObject r = ezdxfRead(path, &err);
    EXPECT_FALSE(r.isEmpty()) << err.toStdString();
    EXPECT_TRUE(r.value(QStringLiteral("errors")).toArray().isEmpty()) << name.toStdString();
    return r;
  }
};
}  // namespace

// The steps of the series are laid out for typing, not stored: looking at
// specimens stores nothing; the first reading stores the specimen's series
// with it, each step with its pressure, its height and its inclusion.
TEST_F(CollapseFormsTest, SingleLineStepsAreShownAndStoredWithTheFirstReading) {
  auto form = openSingle();
  // One step per pressure of the series in use (25 ... 200 kPa), included, 20 mm high.
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 6);
  EXPECT_EQ(steps(QStringLiteral("1"), 1), 0);
  EXPECT_DOUBLE_EQ(cell(g, 0, "SXYL").toDouble(), 25.0);
  EXPECT_DOUBLE_EQ(cell(g, 5, "SXYL").toDouble(), 200.0);
  EXPECT_DOUBLE_EQ(cell(g, 2, "CSGD").toDouble(), 20.0);
  EXPECT_EQ(cell(g, 2, "SX_SFCY").toInt(), -1);
  // Left without a reading: nothing was stored; the next specimen shows its own.
  form->MoveNextSpecimen();
  EXPECT_EQ(steps(QStringLiteral("1"), 1), 0);
  EXPECT_EQ(steps(QStringLiteral("2"), 1), 0);
  ASSERT_EQ(g->RecordCount(), 6);
  // A reading stores the series.
  ASSERT_TRUE(type(g, 0, QStringLiteral("SYDS"), QStringLiteral("120")));
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select count(*) from ShiXianSXQSYL where GCSY = ? and SYBH = '2' and SYLX = 1 "
                                             "and CSGD = 20 and SX_SFCY = -1"),
                              {project})
                .toInt(),
            6);
  EXPECT_DOUBLE_EQ(valueAfterRestart(QStringLiteral("select SYDS from ShiXianSXQSYL where SYBH = '2' and SXYL = 25")).toDouble(),
                   120.0);
  form->MoveNextSpecimen();
  EXPECT_EQ(steps(QStringLiteral("2"), 1), 6);
  EXPECT_EQ(steps(QStringLiteral("3"), 1), 0);
  ASSERT_TRUE(form->Selector()->MoveTo(0));
  ASSERT_TRUE(form->Selector()->MoveTo(1));
  EXPECT_EQ(g->RecordCount(), 6) << "the stored series, shown again";
  EXPECT_EQ(steps(QStringLiteral("3"), 1), 0);
  // Rows stored elsewhere stay whatever this form does.
  step(QStringLiteral("3"), 1, 300, {}, {});
  step(QStringLiteral("3"), 2, 50, {}, {});
  ASSERT_TRUE(form->Selector()->MoveTo(2));
  form.reset();
  EXPECT_EQ(steps(QStringLiteral("3"), 1), 1);
  EXPECT_EQ(steps(QStringLiteral("3"), 2), 1);
  EXPECT_EQ(steps(QStringLiteral("1"), 1), 0);
}

TEST_F(CollapseFormsTest, SingleLineReadingsGiveCoefficientsAndResultsThatFollowTheCurve) {
  auto form = openSingle();
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 6);
  // Readings (under pressure, after soaking) in 0.01 mm of a 20 mm specimen.
  const char* readings[6][2] = {{"20", "40"}, {"40", "80"}, {"60", "140"}, {"80", "200"}, {"100", "300"}, {"120", "460"}};
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(type(g, i, QStringLiteral("SYDS"), QString::fromLatin1(readings[i][0])));
    ASSERT_TRUE(type(g, i, QStringLiteral("SXDS"), QString::fromLatin1(readings[i][1])));
  }
  const double expected[6] = {0.010, 0.020, 0.040, 0.060, 0.100, 0.170};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(cell(g, i, "SXXS").toDouble(), expected[i], 1e-9) << i;
  // Reversed readings are refused and leave the coefficient.
  ASSERT_TRUE(type(g, 1, QStringLiteral("SXDS"), QStringLiteral("30")));
  EXPECT_TRUE(paneHas(collapsecalc::msg::kReadingsReversed));
  EXPECT_NEAR(cell(g, 1, "SXXS").toDouble(), 0.020, 1e-9);
  ASSERT_TRUE(type(g, 1, QStringLiteral("SXDS"), QStringLiteral("80")));
  // A coefficient typed over stands until a reading of its row is edited again.
  ASSERT_TRUE(type(g, 1, QStringLiteral("SXXS"), QStringLiteral("0.025")));
  EXPECT_NEAR(cell(g, 1, "SXXS").toDouble(), 0.025, 1e-9);
  ASSERT_TRUE(type(g, 1, QStringLiteral("SYDS"), QStringLiteral("50")));
  EXPECT_NEAR(cell(g, 1, "SXXS").toDouble(), 0.015, 1e-9);
  ASSERT_TRUE(type(g, 1, QStringLiteral("SYDS"), QStringLiteral("40")));
  EXPECT_NEAR(cell(g, 1, "SXXS").toDouble(), 0.020, 1e-9);

  // The curve passes the measured points; 计算 reads the results off it.
  ASSERT_NE(form->Curve(), nullptr);
  EXPECT_EQ(form->Curve()->GetControlPointCount(), 7);
  form->Edit(1275)->setText(QStringLiteral("200"));
  form->Edit(1278)->setText(QStringLiteral("75"));
  QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  EXPECT_NEAR(form->Edit(1286)->text().toDouble(), 0.170, 0.0015);
  EXPECT_NEAR(form->Edit(1284)->text().toDouble(), 0.040, 0.0015);
  // 0.015 is reached between 25 (0.010) and 50 kPa (0.020).
  const int initial = form->Edit(1282)->text().toInt();
  EXPECT_GT(initial, 25);
  EXPECT_LT(initial, 50);
  // Out of range: emptied with the message.
  form->Edit(1275)->setText(QStringLiteral("250"));
  QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  EXPECT_EQ(form->Edit(1286)->text(), QString());
  EXPECT_TRUE(paneHas(collapsecalc::msg::kPressureOutOfRange));
  form->Edit(1275)->setText(QStringLiteral("150"));
  QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  const QString atPoint = form->Edit(1286)->text();
  EXPECT_NEAR(atPoint.toDouble(), 0.100, 0.0015);

  // Dragging the point at 150 kPa down changes the results at once.
  CGraphWnd& w = form->GraphWnd();
  w.Select(form->Curve());
  ASSERT_TRUE(w.BeginGripDrag(CFPoint(150.0f, 1000.0f, 0.0f)));
  ASSERT_TRUE(w.MoveGripDrag(CFPoint(150.0f, 800.0f, 0.0f)));
  w.EndGripDrag();
  const QString dragged = form->Edit(1286)->text();
  EXPECT_NEAR(dragged.toDouble(), 0.080, 0.0015);
  // Undo brings the curve and its result back, redo the drag.
  ASSERT_TRUE(w.Undo());
  EXPECT_EQ(form->Edit(1286)->text(), atPoint);
  ASSERT_TRUE(w.Redo());
  EXPECT_EQ(form->Edit(1286)->text(), dragged);

  // The chart is a clean drawing.
  const QJsonObject r = audit(*form, QStringLiteral("single.dxf"));
  const QJsonArray texts = r.value(QStringLiteral("texts")).toArray();
  EXPECT_TRUE(texts.contains(QStringLiteral("湿陷系数与压力关系曲线")));
  EXPECT_TRUE(texts.contains(QStringLiteral("600"))) << QJsonDocument(texts).toJson().toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("0.180")));  // 0.170 rounds the axis up to 0.180
  EXPECT_EQ(r.value(QStringLiteral("counts")).toObject().value(QStringLiteral("CIRCLE")).toInt(), 6);

  // Leaving the specimen stores results, staff, date and the dragged curve.
  form->Combo(1146)->setEditText(QStringLiteral("张三"));
  form->DateEdit()->setDate(QDate(2026, 3, 5));
  const int shownInitial = form->Edit(1282)->text().toInt();
  EXPECT_NEAR(shownInitial, initial, 2);  // the drag reshapes the whole curve a little
  form->MoveNextSpecimen();
  const QVariantList key{project, kZK1, QStringLiteral("1")};
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select SX_SXYL from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toDouble(), 150.0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select SX_SXXS from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toDouble(),
                   dragged.toDouble());
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select SX_ZZYL from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toDouble(), 75.0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select SX_QSYL from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toDouble(), shownInitial);
  EXPECT_EQ(value(QStringLiteral("select SX_SYFZR from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toString(),
            QStringLiteral("张三"));
  EXPECT_EQ(value(QStringLiteral("select SX_SYDATE from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toString(),
            QStringLiteral("2026-3-5"));
  EXPECT_EQ(value(QStringLiteral("select SX_DXFCtrlX from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toString(),
            QStringLiteral("0,25,50,75,100,150,200"));
  EXPECT_EQ(value(QStringLiteral("select SX_DXFCtrlY from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toString(),
            QStringLiteral("0.000,100.000,200.000,400.000,600.000,800.000,1700.000"));
  // A restart shows the stored curve and results, not the measured points.
  form.reset();
  auto again = openSingle();
  ASSERT_NE(again->Curve(), nullptr);
  EXPECT_FLOAT_EQ(again->Curve()->ControlPoints()[5].y, 800.0f);
  EXPECT_EQ(again->Edit(1286)->text(), dragged);
  EXPECT_EQ(again->Edit(1275)->text(), QStringLiteral("150"));
  EXPECT_EQ(again->Combo(1146)->currentText(), QStringLiteral("张三"));
  // A step read again replaces the dragged curve by the one through the steps, and the pane says so.
  ASSERT_TRUE(type(again->m_pGrid, 4, QStringLiteral("SXDS"), QStringLiteral("310")));
  EXPECT_TRUE(paneHas(QStringLiteral("单线法黄土湿陷：试样ZK1-1 的曲线(含手工调整)已按各级测点重画")));
  EXPECT_FLOAT_EQ(again->Curve()->ControlPoints()[5].y, 1050.0f);
  EXPECT_EQ(again->Edit(1286)->text(), QStringLiteral("0.105"));
}

TEST_F(CollapseFormsTest, SingleLineImportsTheSelfWeightPressure) {
  exec(QStringLiteral("insert into ShiXianZZXS (GCSY,ZKBH,SYBH,SXYL) values (?,'ZK1','1',88)"), {project});
  auto form = openSingle();
  EXPECT_EQ(form->Edit(1278)->text(), QString());
  QTest::mouseClick(form->Button(1279), Qt::LeftButton);
  EXPECT_EQ(form->Edit(1278)->text(), QStringLiteral("88"));
}

TEST_F(CollapseFormsTest, DoubleLineCorrectsScalesAndExports) {
  // Unsoaked and soaked readings at 50, 100 and 200 kPa.
  step(QStringLiteral("1"), 2, 100, 70, 260);
  step(QStringLiteral("1"), 2, 200, 110, 380);
  auto form = openDouble();
  EXPECT_EQ(steps(QStringLiteral("1"), 2), 2);  // the specimen had steps: none created
  // The instruments of the configuration, the soaked one second.
  EXPECT_EQ(form->Combo(1309)->currentText(), QStringLiteral("GJ01"));
  EXPECT_EQ(form->Combo(1117)->currentText(), QStringLiteral("GJ02"));
  // Without calibration for these instruments.
  form->Combo(1309)->addItem(QStringLiteral("X1"));
  form->Combo(1309)->setCurrentText(QStringLiteral("X1"));
  form->Combo(1117)->addItem(QStringLiteral("X2"));
  form->Combo(1117)->setCurrentText(QStringLiteral("X2"));
  form->Edit(1303)->setText(QStringLiteral("360"));
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 2);
  // The row of 50 kPa typed last, below the others: k still takes it as the first pressure.
  const int line = g->NewRowLine();
  ASSERT_GE(line, 0);
  ASSERT_TRUE(type(g, line, QStringLiteral("SXYL"), QStringLiteral("50")));
  ASSERT_TRUE(type(g, line, QStringLiteral("SYDS"), QStringLiteral("40")));
  ASSERT_TRUE(type(g, line, QStringLiteral("SXDS"), QStringLiteral("150")));
  ASSERT_TRUE(type(g, line, QStringLiteral("CSGD"), QStringLiteral("20")));
  ASSERT_EQ(g->RecordCount(), 3);
  EXPECT_DOUBLE_EQ(cell(g, 2, "SXYL").toDouble(), 50.0);
  EXPECT_EQ(cell(g, 2, "SYLX").toInt(), 2);
  EXPECT_EQ(cell(g, 2, "SX_SFCY").toInt(), -1);
  EXPECT_NEAR(cell(g, 2, "SXXS").toDouble(), 0.055, 1e-9);
  EXPECT_NEAR(cell(g, 0, "SXXS").toDouble(), 0.090, 1e-9);
  EXPECT_NEAR(cell(g, 1, "SXXS").toDouble(), 0.125, 1e-9);
  // A coefficient typed over stands until a reading is edited again.
  ASSERT_TRUE(type(g, 2, QStringLiteral("SXXS"), QStringLiteral("0.060")));
  EXPECT_NEAR(cell(g, 2, "SXXS").toDouble(), 0.060, 1e-9);
  ASSERT_TRUE(type(g, 2, QStringLiteral("SYDS"), QStringLiteral("50")));
  EXPECT_GT(std::abs(cell(g, 2, "SXXS").toDouble() - 0.060), 0.001);
  ASSERT_TRUE(type(g, 2, QStringLiteral("SYDS"), QStringLiteral("40")));
  EXPECT_NEAR(cell(g, 2, "SXXS").toDouble(), 0.055, 1e-9);

  // 计算 gives the results off the curve; the summary keeps them with the instruments and the reading.
  form->Edit(1275)->setText(QStringLiteral("200"));
  QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  EXPECT_NEAR(form->Edit(1286)->text().toDouble(), 0.125, 0.0015);
  EXPECT_FALSE(form->Edit(1282)->text().isEmpty());
  const QJsonObject r = audit(*form, QStringLiteral("double.dxf"));
  EXPECT_EQ(r.value(QStringLiteral("counts")).toObject().value(QStringLiteral("CIRCLE")).toInt(), 3);
  EXPECT_TRUE(form->SaveSummary());
  const QVariantList key{project, kZK1, QStringLiteral("1")};
  EXPECT_NEAR(value(QStringLiteral("select SX_SXXS200 from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toDouble(), 0.125, 0.0015);
  EXPECT_EQ(value(QStringLiteral("select SX_WJSYQBH from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toString(),
            QStringLiteral("X1"));
  EXPECT_EQ(value(QStringLiteral("select SX_JSYQBH from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toString(),
            QStringLiteral("X2"));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select SX_ZHJSDS from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toDouble(), 360.0);
  EXPECT_EQ(value(QStringLiteral("select SX_SXFCtrlX from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key).toString(),
            QStringLiteral("0,50,100,200"));

  // Export: refused without the consolidation flag, then done once, then refused.
  QTest::mouseClick(form->Button(1307), Qt::LeftButton);
  EXPECT_TRUE(paneHas(QStringLiteral("试样表中未选择作该试样的固结试验")));
  exec(QStringLiteral("update ShiYang set SY_GJSY = -1 where ZKBH = 'ZK1' and SYBH = '1'"));
  exec(QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH) values (?,'ZK1','1')"), {project});
  QTest::mouseClick(form->Button(1307), Qt::LeftButton);
  EXPECT_TRUE(paneHas(QStringLiteral("数据导出到固结试验完毕!")));
  EXPECT_EQ(value(QStringLiteral("select group_concat(GJ_JYYL || ':' || GJ_SYZBXL || ':' || GJ_JZXH || ':' || GJ_SFCY, ' ') from "
                                 "(select * from GuJieRec1 where ZKBH = 'ZK1' and SYBH = '1' order by GJ_JZXH)"))
                .toString(),
            QStringLiteral("50.0:0.4:1:-1 100.0:0.7:2:-1 200.0:1.1:3:-1"));
  EXPECT_EQ(value(QStringLiteral("select GJ_YQBH from GuJie where ZKBH = 'ZK1' and SYBH = '1'")).toString(), QStringLiteral("X1"));
  pane.clear();
  QTest::mouseClick(form->Button(1307), Qt::LeftButton);
  EXPECT_TRUE(paneHas(QStringLiteral("导出数据提示:固结试验表中已经有数据!")));
  EXPECT_EQ(value(QStringLiteral("select count(*) from GuJieRec1")).toInt(), 3);
}

TEST_F(CollapseFormsTest, DoubleLineTakesEachInstrumentsCalibration) {
  step(QStringLiteral("1"), 2, 50, 40, 150);
  step(QStringLiteral("1"), 2, 100, 70, 260);
  step(QStringLiteral("1"), 2, 200, 110, 380);
  // Two instruments of set 0 with 0.05 and 0.10 mm at every pressure; another set must not count.
  for (const char* p : {"50", "100", "200"}) {
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into GJYQ_JZBX (GJYQ_YQBH,GJYQ_SJYL,GJYQ_YQBXL,PZBZ) values ('U1',?,0.05,0),('S1',?,0.10,0),('U1',?,9,1)"),
        {QString::fromLatin1(p).toDouble(), QString::fromLatin1(p).toDouble(), QString::fromLatin1(p).toDouble() + 1}));
  }
  auto form = openDouble();
  form->Combo(1309)->addItem(QStringLiteral("U1"));
  form->Combo(1309)->setCurrentText(QStringLiteral("U1"));
  form->Combo(1117)->addItem(QStringLiteral("S1"));
  form->Combo(1117)->setCurrentText(QStringLiteral("S1"));
  form->Edit(1303)->setText(QStringLiteral("360"));
  QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  CDataGrid* g = form->m_pGrid;
  EXPECT_NEAR(cell(g, 0, "SXXS").toDouble(), 0.052, 1e-9);
  EXPECT_NEAR(cell(g, 1, "SXXS").toDouble(), 0.089, 1e-9);
  EXPECT_NEAR(cell(g, 2, "SXXS").toDouble(), 0.125, 1e-9);
  // A reading after soaking at the last soaked reading warns and still computes.
  form->Edit(1303)->setText(QStringLiteral("380"));
  QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  EXPECT_TRUE(paneHas(collapsecalc::msg::kLastReadingTooHigh));
}

TEST_F(CollapseFormsTest, SelfWeightPressureSumsTheLayers) {
  for (const char* s : {"1", "2"})
    exec(QStringLiteral("insert into ShiXianZZXS (GCSY,ZKBH,SYBH) values (?,'ZK1',?)"), {project, QString::fromLatin1(s)});
  exec(QStringLiteral("insert into ShiXianSXYL (GCSY,ZKBH,SYBH,SX_SFCY,SYMD,SYHSL,SYBZ,SYHD) values (?,'ZK1','1',-1,1.60,15,2.70,5)"), {project});
  exec(QStringLiteral("insert into ShiXianSXYL (GCSY,ZKBH,SYBH,SX_SFCY,SYMD,SYHSL,SYBZ,SYHD) values (?,'ZK1','1',0,1.9,20,2.7,3)"), {project});
  exec(QStringLiteral("insert into ShiXianSXYL (GCSY,ZKBH,SYBH,SX_SFCY,SYMD,SYHSL,SYBZ,SYHD) values (?,'ZK1','2',-1,1.60,15,null,5)"), {project});
  auto form = open<CDlgZZYL>(QStringLiteral("饱和自重压力"), 32943);
  ASSERT_EQ(form->m_pGrid->RecordCount(), 2);
  QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  EXPECT_EQ(form->PressureEdit()->text(), QStringLiteral("88"));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select SXYL from ShiXianZZXS where SYBH = '1'")).toDouble(), 88.0);
  // Choosing a specimen in the list saves the staff too; an incomplete layer is named.
  form->Combo(1146)->setEditText(QStringLiteral("李四"));
  ASSERT_TRUE(form->Selector()->MoveTo(1));
  EXPECT_EQ(value(QStringLiteral("select SX_SYFZR from ShiXianZZXS where SYBH = '1'")).toString(), QStringLiteral("李四"));
  QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  EXPECT_TRUE(paneHas(collapsecalc::msg::kLayerIncomplete.arg(1)));
  EXPECT_TRUE(value(QStringLiteral("select SXYL from ShiXianZZXS where SYBH = '2'")).isNull());
  // The single-line form imports what was stored.
  form.reset();
  auto single = openSingle();
  QTest::mouseClick(single->Button(1279), Qt::LeftButton);
  EXPECT_EQ(single->Edit(1278)->text(), QStringLiteral("88"));
}

TEST_F(CollapseFormsTest, CoefficientGridsFeedTheSummaryWithoutUndoingTheLineForms) {
  // What the single-line form stored.
  exec(QStringLiteral("update ShiXian set SX_SXXS200 = 0.027, SX_QSYL = 40 where SYBH = '1'"));
  auto form = open<CDlgSXXS>(QStringLiteral("压力湿陷系数"), 32938);
  EXPECT_EQ(form->Mode(), 1);
  EXPECT_EQ(form->Table(), QStringLiteral("ShiXianSXXS"));
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 3);
  EXPECT_EQ(value(QStringLiteral("select count(*) from ShiXianSXXS where CSGD = 20 and SXLX = 1 and SX_SFCY = -1")).toInt(), 3);
  // A row without a coefficient leaves the single-line results.
  ASSERT_TRUE(type(g, 0, QStringLiteral("SXYL"), QStringLiteral("200")));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select SX_SXXS200 from ShiXian where SYBH = '1'")).toDouble(), 0.027);
  // Readings give the coefficient and replace it.
  ASSERT_TRUE(type(g, 0, QStringLiteral("SYDS"), QStringLiteral("100")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("SXDS"), QStringLiteral("136")));
  EXPECT_NEAR(cell(g, 0, "SXXS").toDouble(), 0.018, 1e-9);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select SX_SXXS200 from ShiXian where SYBH = '1'")).toDouble(), 0.018);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select SX_QSYL from ShiXian where SYBH = '1'")).toDouble(), 40.0);
  // A reading cleared takes the coefficient out of the row and of the summary; the line form's values stay.
  ASSERT_TRUE(type(g, 0, QStringLiteral("SXDS"), QString()));
  EXPECT_TRUE(cell(g, 0, "SXXS").isNull());
  EXPECT_TRUE(value(QStringLiteral("select SX_SXXS200 from ShiXian where SYBH = '1'")).isNull());
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select SX_QSYL from ShiXian where SYBH = '1'")).toDouble(), 40.0);
  // The coefficient and the keys cannot be typed.
  bool cancel = false;
  form->OnGridBeforeColEdit(form->m_pGrid, 0, g->ColumnIndex(QStringLiteral("SXXS")), 0, cancel);
  EXPECT_TRUE(cancel);
  form.reset();

  // Mode 3: a zero height leaves the coefficient empty.
  auto leach = open<CDlgSXXS>(QStringLiteral("溶滤变形系数"), 32948);
  g = leach->m_pGrid;
  ASSERT_TRUE(type(g, 0, QStringLiteral("CSGD"), QStringLiteral("0")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("SXDS"), QStringLiteral("200")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("RLDS"), QStringLiteral("260")));
  EXPECT_TRUE(cell(g, 0, "RLXS").isNull());
  ASSERT_TRUE(type(g, 0, QStringLiteral("CSGD"), QStringLiteral("20")));
  EXPECT_NEAR(cell(g, 0, "RLXS").toDouble(), 0.030, 1e-9);
  shot(leach.get(), QStringLiteral("collapse_grid3.png"));
}

TEST_F(CollapseFormsTest, GridDeletionKeepsSpecimensWhoseJoinedNumbersCollide) {
  t.addSpecimen(QStringLiteral("1-2"), QStringLiteral("3"), 4.0, {QStringLiteral("SY_SXXS")});
  t.addSpecimen(QStringLiteral("1"), QStringLiteral("2-3"), 5.0, {QStringLiteral("SY_SXXS")});
  auto form = open<CDlgSXXS>(QStringLiteral("自重湿陷系数"), 32946);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 5);
  int row = -1;
  for (int i = 0; i < g->RecordCount(); ++i)
    if (cell(g, i, "ZKBH").toString() == QStringLiteral("1-2")) row = i;
  ASSERT_GE(row, 0);
  ASSERT_TRUE(g->SetCurrentCell(row, 0));
  g->SelectRow(g->RowBookmark(row));
  boxes.expect(QStringLiteral("您确定要删除选中的所有数据吗?"), IDOK);
  form->DeleteRows();
  EXPECT_EQ(value(QStringLiteral("select count(*) from ShiXianZZXS where ZKBH = '1-2'")).toInt(), 0);
  EXPECT_EQ(value(QStringLiteral("select count(*) from ShiXianZZXS where ZKBH = '1' and SYBH = '2-3'")).toInt(), 1);
  EXPECT_EQ(g->RecordCount(), 4);
  EXPECT_FALSE(paneHas(QStringLiteral("删除记录失败!")));
}

// The single-line form and the self-weight grid both write the specimen's
// self-weight coefficient and test date: each writes only what its user
// changed, never blanks a date, and says which stored value it replaced.
TEST_F(CollapseFormsTest, TheTwoFormsOfTheSelfWeightCoefficientReplaceOnlyWhatTheirUserChanged) {
  const QString sx = QStringLiteral("select %1 from ShiXian where ZKBH = 'ZK1' and SYBH = '1'");
  // What the single-line form stored, with its curve's 0.016.
  exec(QStringLiteral("update ShiXian set SX_ZZYL = 75, SX_ZZXS = 0.016, SX_SYDATE = '2026-3-5', SX_SYFZR = '张三' where SYBH = '1'"));
  step(QStringLiteral("1"), 1, 75, 20, 52, 0.016);
  auto single = openSingle();
  EXPECT_EQ(single->Edit(1284)->text(), QStringLiteral("0.016"));

  // The grid, whose row has no date: typing the pressure changes nothing stored.
  auto grid = open<CDlgSXXS>(QStringLiteral("自重湿陷系数"), 32946);
  CDataGrid* g = grid->m_pGrid;
  ASSERT_TRUE(type(g, 0, QStringLiteral("SXYL"), QStringLiteral("75")));
  EXPECT_EQ(valueAfterRestart(sx.arg(QStringLiteral("SX_SYDATE"))).toString(), QStringLiteral("2026-3-5"));
  EXPECT_DOUBLE_EQ(valueAfterRestart(sx.arg(QStringLiteral("SX_ZZXS"))).toDouble(), 0.016);
  EXPECT_EQ(valueAfterRestart(sx.arg(QStringLiteral("SX_SYFZR"))).toString(), QStringLiteral("张三"));
  // Its readings give 0.015, which replaces 0.016, dated today, and the pane says so.
  ASSERT_TRUE(type(g, 0, QStringLiteral("SYDS"), QStringLiteral("100")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("SXDS"), QStringLiteral("130")));
  const QString today = FormatDateText(QDate::currentDate());
  EXPECT_DOUBLE_EQ(valueAfterRestart(sx.arg(QStringLiteral("SX_ZZXS"))).toDouble(), 0.015);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select SX_SYDATE from ShiXianZZXS where ZKBH = 'ZK1' and SYBH = '1'")).toString(), today);
  EXPECT_EQ(valueAfterRestart(sx.arg(QStringLiteral("SX_SYDATE"))).toString(), today);
  EXPECT_EQ(valueAfterRestart(sx.arg(QStringLiteral("SX_SYFZR"))).toString(), QStringLiteral("张三"));
  EXPECT_TRUE(paneHas(QStringLiteral("自重湿陷系数：试样ZK1-1 汇总表中的自重湿陷系数 0.016 已替换为 0.015")));
  EXPECT_TRUE(paneHas(QStringLiteral("自重湿陷系数：试样ZK1-1 汇总表中的试验日期 2026-3-5 已替换为 %1").arg(today)));
  grid.reset();

  // The single-line form, open all along, closes without writing back what it only showed.
  single.reset();
  EXPECT_DOUBLE_EQ(valueAfterRestart(sx.arg(QStringLiteral("SX_ZZXS"))).toDouble(), 0.015);
  EXPECT_EQ(valueAfterRestart(sx.arg(QStringLiteral("SX_SYDATE"))).toString(), today);

  // Its user's own new result (its step read again) replaces the grid's, and says so.
  single = openSingle();
  pane.clear();
  ASSERT_TRUE(type(single->m_pGrid, 0, QStringLiteral("SXDS"), QStringLiteral("54")));
  single->MoveNextSpecimen();
  EXPECT_DOUBLE_EQ(valueAfterRestart(sx.arg(QStringLiteral("SX_ZZXS"))).toDouble(), 0.017);
  EXPECT_TRUE(paneHas(QStringLiteral("单线法黄土湿陷：试样ZK1-1 汇总表中的自重湿陷系数 0.015 已替换为 0.017")));
  EXPECT_EQ(valueAfterRestart(sx.arg(QStringLiteral("SX_SYDATE"))).toString(), today);
}

// The saturated self-weight pressure of a specimen the self-weight grid has
// not listed yet is stored (its row made); the single-line form's import
// says when there is none.
TEST_F(CollapseFormsTest, TheSelfWeightPressureIsStoredWithoutTheGridsRowAndTheImportSaysWhenThereIsNone) {
  exec(QStringLiteral("insert into ShiXianSXYL (GCSY,ZKBH,SYBH,SX_SFCY,SYMD,SYHSL,SYBZ,SYHD) values (?,'ZK1','1',-1,1.60,15,2.70,5)"), {project});
  ASSERT_EQ(value(QStringLiteral("select count(*) from ShiXianZZXS")).toInt(), 0);
  auto form = open<CDlgZZYL>(QStringLiteral("饱和自重压力"), 32943);
  QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  EXPECT_EQ(form->PressureEdit()->text(), QStringLiteral("88"));
  EXPECT_DOUBLE_EQ(valueAfterRestart(QStringLiteral("select SXYL from ShiXianZZXS where ZKBH = 'ZK1' and SYBH = '1'")).toDouble(), 88.0);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select SNBH || '|' || SX_SFCY || '|' || CSGD from ShiXianZZXS where SYBH = '1'")).toString(),
            QStringLiteral("ZK1-1|-1|20.0"));
  form.reset();
  auto single = openSingle();
  QTest::mouseClick(single->Button(1279), Qt::LeftButton);
  EXPECT_EQ(single->Edit(1278)->text(), QStringLiteral("88"));
  // The self-weight grid lists the specimen once.
  auto grid = open<CDlgSXXS>(QStringLiteral("自重湿陷系数"), 32946);
  EXPECT_EQ(value(QStringLiteral("select count(*) from ShiXianZZXS where SYBH = '1'")).toInt(), 1);
  grid.reset();
  // A specimen without a pressure: the import says so and changes nothing.
  single->MoveNextSpecimen();
  ASSERT_EQ(single->Borehole() + single->Specimen(), QStringLiteral("ZK12"));
  QTest::mouseClick(single->Button(1279), Qt::LeftButton);
  EXPECT_EQ(single->Edit(1278)->text(), QString());
  EXPECT_TRUE(paneHas(QStringLiteral("导入提示：试样ZK1-2还没有饱和自重压力,请先在\"饱和自重压力\"中计算,没有导入!")));
}

// A specimen's first opening in the single-line form (its steps made now)
// starts the test date at today; it is stored once a step is read, not for
// steps nobody read.
TEST_F(CollapseFormsTest, TheSingleLineFormStartsAFirstOpeningOnTodaysDate) {
  const QString date = QStringLiteral("select ifnull(SX_SYDATE, '') from ShiXian where ZKBH = 'ZK1' and SYBH = ?");
  auto form = openSingle();
  EXPECT_EQ(form->DateEdit()->date(), QDate::currentDate());
  form.reset();
  EXPECT_EQ(valueAfterRestart(date, {QStringLiteral("1")}).toString(), QString());
  form = openSingle();
  EXPECT_EQ(form->DateEdit()->date(), QDate::currentDate());
  ASSERT_TRUE(type(form->m_pGrid, 0, QStringLiteral("SYDS"), QStringLiteral("20")));
  ASSERT_TRUE(type(form->m_pGrid, 0, QStringLiteral("SXDS"), QStringLiteral("40")));
  form->MoveNextSpecimen();
  EXPECT_EQ(valueAfterRestart(date, {QStringLiteral("1")}).toString(), FormatDateText(QDate::currentDate()));
  // A specimen with steps but no date shows none.
  form.reset();
  step(QStringLiteral("3"), 1, 50, {}, {});
  form = openSingle();
  ASSERT_TRUE(form->Selector()->MoveTo(2));
  EXPECT_EQ(form->DateEdit()->text().trimmed(), QString());
}

// Each form as the technician sees it: the pictures go to PEDA_SCREENSHOTS when it is set.
TEST_F(CollapseFormsTest, FormsShowTheirGridsAndCharts) {
  step(QStringLiteral("1"), 1, 50, 20, 40, 0.010);
  step(QStringLiteral("1"), 1, 100, 40, 100, 0.030);
  step(QStringLiteral("1"), 1, 200, 80, 300, 0.110);
  {
    auto single = openSingle();
    shot(single.get(), QStringLiteral("collapse_single.png"));
  }
  {
    auto dbl = openDouble();
    shot(dbl.get(), QStringLiteral("collapse_double.png"));
  }
  {
    auto zzyl = open<CDlgZZYL>(QStringLiteral("饱和自重压力"), 32943);
    shot(zzyl.get(), QStringLiteral("collapse_zzyl.png"));
  }
  {
    auto grid = open<CDlgSXXS>(QStringLiteral("压力湿陷系数"), 32938);
    shot(grid.get(), QStringLiteral("collapse_grid1.png"));
  }
}

namespace {
// What the summary row and the steps of specimen ZK1-1 hold, as a later start finds them.
struct StoredCollapse {
  QString summary, steps;
  bool operator==(const StoredCollapse&) const = default;
};
[[maybe_unused]] void PrintTo(const StoredCollapse& s, std::ostream* os) {
  *os << s.summary.toStdString() << " | " << s.steps.toStdString();
}
}  // namespace

class CollapseResultsFollowTest : public CollapseFormsTest {
 protected:
  StoredCollapse stored(int method) {
    StoredCollapse s;
    s.summary = valueAfterRestart(QStringLiteral(
                                      "select ifnull(SX_SXYL,'-') || ' ' || ifnull(SX_SXXS,'-') || ' ' || ifnull(SX_SXXS200,'-') || ' ' || "
                                      "ifnull(SX_SXXS300,'-') || ' ' || ifnull(SX_ZZYL,'-') || ' ' || ifnull(SX_ZZXS,'-') || ' ' || "
                                      "ifnull(SX_QSYL,'-') || ' ' || ifnull(SX_DXFCtrlY,'-') || ' ' || ifnull(SX_SXFCtrlY,'-') "
                                      "from ShiXian where ZKBH = 'ZK1' and SYBH = '1'"))
                    .toString();
    s.steps = valueAfterRestart(QStringLiteral("select group_concat(SXYL || ':' || ifnull(SXXS,'-'), ' ') from (select SXYL, SXXS "
                                               "from ShiXianSXQSYL where SYBH = '1' and SYLX = ? order by SXYL)"),
                                {method})
                  .toString();
    return s;
  }
  double summary(const char* column) {
    const QVariant v = valueAfterRestart(
        QStringLiteral("select %1 from ShiXian where ZKBH = 'ZK1' and SYBH = '1'").arg(QLatin1String(column)));
    return v.isNull() ? -1.0 : v.toDouble();
  }
  // The single-line steps of 25 ... 200 kPa with their coefficients 0.010 ... 0.170.
  void singleLineSteps() {
    const double p[6] = {25, 50, 75, 100, 150, 200}, under[6] = {20, 40, 60, 80, 100, 120}, soaked[6] = {40, 80, 140, 200, 300, 460};
    for (int i = 0; i < 6; ++i) step(QStringLiteral("1"), 1, p[i], under[i], soaked[i], (soaked[i] - under[i]) * 0.01 / 20.0);
  }
  // The double-line steps of 50, 100, 200 kPa, read after soaking 360, in instruments without calibration:
  // 0.055, 0.090, 0.125.
  void doubleLineSteps() {
    step(QStringLiteral("1"), 2, 50, 40, 150, 0.055);
    step(QStringLiteral("1"), 2, 100, 70, 260, 0.090);
    step(QStringLiteral("1"), 2, 200, 110, 380, 0.125);
    exec(QStringLiteral("update ShiXian set SX_WJSYQBH = 'X1', SX_JSYQBH = 'X2', SX_ZHJSDS = 360 where SYBH = '1'"));
  }
  std::unique_ptr<CCollapseLineForm> openForm(int method) {
    if (method == 1) return openSingle();
    return openDouble();
  }
  // The form's own computation run again on what is stored changes nothing.
  void expectFixedPoint(int method) {
    const StoredCollapse before = stored(method);
    auto form = openForm(method);
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
    form.reset();
    EXPECT_EQ(stored(method).summary.toStdString(), before.summary.toStdString());
    EXPECT_EQ(stored(method).steps.toStdString(), before.steps.toStdString());
  }
};

// A pressure typed after 计算 takes its own coefficient off the curve, shown
// at once and stored: never the coefficient of the pressure it replaced.
TEST_F(CollapseResultsFollowTest, ACoefficientIsStoredUnderThePressureItWasReadAt) {
  struct Case {
    int method;
    const char* chosen;
    const char* computed;
    const char* selfWeight;  // empty: not used
    const char* selfWeightComputed;
    const char* typed;
    const char* typedSelfWeight;
    const char* column;  // where the typed pressure's coefficient goes
    double due;
    double selfWeightDue;
  } cases[] = {
      {1, "150", "0.100", "75", "0.040", "200", "100", "SX_SXXS200", 0.170, 0.060},
      {2, "100", "0.090", "", "", "200", "", "SX_SXXS200", 0.125, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    exec(QStringLiteral("delete from ShiXianSXQSYL"));
    exec(QStringLiteral("update ShiXian set SX_SXYL = null, SX_SXXS = null, SX_SXXS200 = null, SX_ZZYL = null, SX_ZZXS = null, "
                        "SX_QSYL = null, SX_DXFCtrlX = null, SX_DXFCtrlY = null, SX_SXFCtrlX = null, SX_SXFCtrlY = null"));
    if (c.method == 1) singleLineSteps();
    else doubleLineSteps();
    auto form = openForm(c.method);
    form->Edit(1275)->setText(QLatin1String(c.chosen));
    form->Edit(1278)->setText(QLatin1String(c.selfWeight));
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
    EXPECT_EQ(form->Edit(1286)->text().toStdString(), c.computed);
    EXPECT_EQ(form->Edit(1284)->text().toStdString(), c.selfWeightComputed);
    form->Edit(1275)->setText(QLatin1String(c.typed));
    form->Edit(1278)->setText(QLatin1String(c.typedSelfWeight));
    EXPECT_EQ(form->Edit(1286)->text().toStdString(), text::formatFixed(c.due, 3).toStdString());
    shot(form.get(), QStringLiteral("collapse_typed_pressure_%1.png").arg(c.method));
    form.reset();
    EXPECT_DOUBLE_EQ(summary(c.column), c.due);
    EXPECT_DOUBLE_EQ(summary("SX_SXYL"), -1.0);
    EXPECT_DOUBLE_EQ(summary("SX_SXXS"), -1.0);
    if (c.selfWeightDue > 0) {
      EXPECT_DOUBLE_EQ(summary("SX_ZZYL"), QString::fromLatin1(c.typedSelfWeight).toDouble());
      EXPECT_DOUBLE_EQ(summary("SX_ZZXS"), c.selfWeightDue);
    }
    expectFixedPoint(c.method);
  }
}

// Inputs corrected on a later day: the stored results follow them when the
// form is closed, and the form's computation then finds nothing to change.
TEST_F(CollapseResultsFollowTest, StoredCoefficientsFollowALaterCorrection) {
  // Single line: 0.17 stored at 200 kPa; the 200 kPa reading corrected to 0.120.
  singleLineSteps();
  {
    auto form = openSingle();
    form->Edit(1275)->setText(QStringLiteral("200"));
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  }
  ASSERT_DOUBLE_EQ(summary("SX_SXXS200"), 0.170);
  {
    auto form = openSingle();
    ASSERT_TRUE(type(form->m_pGrid, 5, QStringLiteral("SXDS"), QStringLiteral("360")));
    EXPECT_NEAR(cell(form->m_pGrid, 5, "SXXS").toDouble(), 0.120, 1e-9);
  }
  EXPECT_DOUBLE_EQ(summary("SX_SXXS200"), 0.120);
  expectFixedPoint(1);
  // A reading cleared takes its step's coefficient with it, and off the curve.
  {
    auto form = openSingle();
    ASSERT_TRUE(type(form->m_pGrid, 5, QStringLiteral("SXDS"), QString()));
    EXPECT_TRUE(cell(form->m_pGrid, 5, "SXXS").isNull());
  }
  EXPECT_DOUBLE_EQ(summary("SX_SXXS200"), -1.0);
  expectFixedPoint(1);

  // Double line: the instruments U1/S1 (0.05 and 0.10 mm) changed alone to GJ01/GJ02.
  for (const char* p : {"50", "100", "200"})
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into GJYQ_JZBX (GJYQ_YQBH,GJYQ_SJYL,GJYQ_YQBXL,PZBZ) values ('U1',?,0.05,0),('S1',?,0.10,0)"),
        {QString::fromLatin1(p).toDouble(), QString::fromLatin1(p).toDouble()}));
  doubleLineSteps();
  exec(QStringLiteral("update ShiXian set SX_WJSYQBH = 'U1', SX_JSYQBH = 'S1' where SYBH = '1'"));
  {
    auto form = openDouble();
    form->Edit(1275)->setText(QStringLiteral("100"));
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  }
  ASSERT_EQ(stored(2).steps.toStdString(), "50.0:0.052 100.0:0.089 200.0:0.125");
  ASSERT_DOUBLE_EQ(summary("SX_SXXS"), 0.089);
  {
    auto form = openDouble();
    form->Combo(1309)->setCurrentText(QStringLiteral("GJ01"));
    form->Combo(1117)->setCurrentText(QStringLiteral("GJ02"));
  }
  EXPECT_EQ(stored(2).steps.toStdString(), "50.0:0.055 100.0:0.09 200.0:0.125");
  EXPECT_DOUBLE_EQ(summary("SX_SXXS"), 0.090);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select SX_WJSYQBH || SX_JSYQBH from ShiXian where SYBH = '1'")).toString(),
            QStringLiteral("GJ01GJ02"));
  expectFixedPoint(2);
}

// 200 kPa chosen stays chosen: the 200 kPa reading cleared takes the
// coefficient off the curve, typed again it brings it back, and the pane
// says both.
TEST_F(CollapseResultsFollowTest, ACoefficientClearedWithItsReadingComesBackWithIt) {
  singleLineSteps();
  {
    auto form = openSingle();
    form->Edit(1275)->setText(QStringLiteral("200"));
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
    EXPECT_TRUE(form->SaveSummary());
  }
  ASSERT_DOUBLE_EQ(summary("SX_SXXS200"), 0.170);
  pane.clear();
  exec(QStringLiteral("update ShiXianSXQSYL set SYDS = null where SYBH = '1' and SYLX = 1 and SXYL = 200"));
  EXPECT_DOUBLE_EQ(summary("SX_SXXS200"), -1.0);
  EXPECT_TRUE(paneHas(QStringLiteral("200kPa压力湿陷系数 0.170 已清除"))) << pane.join(QLatin1Char('\n')).toStdString();
  exec(QStringLiteral("update ShiXianSXQSYL set SYDS = 120 where SYBH = '1' and SYLX = 1 and SXYL = 200"));
  EXPECT_DOUBLE_EQ(summary("SX_SXXS200"), 0.170);
  EXPECT_TRUE(paneHas(QStringLiteral("200kPa压力湿陷系数 已随记录重新得出 0.170"))) << pane.join(QLatin1Char('\n')).toStdString();
}

// An instrument recalibrated for later work moves nothing stored: a reading
// corrected afterwards, and a rename of the specimen, are worked out on the
// calibration the specimen took when its instruments were chosen; 计算
// applies the table as it stands then to every step, and the pane says so.
TEST_F(CollapseResultsFollowTest, DoubleLineStepsStayOnTheCalibrationTheSpecimenTook) {
  CADODataBase& cfg = theApp().m_dbConfig;
  for (const char* p : {"50", "100", "200"})
    ASSERT_TRUE(cfg.Execute(
        QStringLiteral("insert into GJYQ_JZBX (GJYQ_YQBH,GJYQ_SJYL,GJYQ_YQBXL,PZBZ) values ('U1',?,0.05,0),('S1',?,0.10,0)"),
        {QString::fromLatin1(p).toDouble(), QString::fromLatin1(p).toDouble()}));
  step(QStringLiteral("1"), 2, 50, 40, 150);
  step(QStringLiteral("1"), 2, 100, 70, 260);
  step(QStringLiteral("1"), 2, 200, 110, 380);
  {
    auto form = openDouble();
    form->Combo(1309)->addItem(QStringLiteral("U1"));
    form->Combo(1309)->setCurrentText(QStringLiteral("U1"));
    form->Combo(1117)->addItem(QStringLiteral("S1"));
    form->Combo(1117)->setCurrentText(QStringLiteral("S1"));
    form->Edit(1303)->setText(QStringLiteral("360"));
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  }
  ASSERT_EQ(stored(2).steps.toStdString(), "50.0:0.052 100.0:0.089 200.0:0.125");
  // U1 re-measured: 0.20 mm at every pressure.
  ASSERT_TRUE(cfg.Execute(QStringLiteral("update GJYQ_JZBX set GJYQ_YQBXL = 0.20 where GJYQ_YQBH = 'U1'")));
  // The 100 kPa reading of the unsoaked specimen corrected 70 to 72: that step alone moves, on U1 as taken.
  exec(QStringLiteral("update ShiXianSXQSYL set SYDS = 72 where SYBH = '1' and SYLX = 2 and SXYL = 100"));
  EXPECT_EQ(stored(2).steps.toStdString(), "50.0:0.052 100.0:0.088 200.0:0.125");
  // Renamed: nothing moves.
  exec(QStringLiteral("update ShiYang set SYBH = '1R' where ZKBH = 'ZK1' and SYBH = '1'"));
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select group_concat(SXYL || ':' || SXXS, ' ') from (select SXYL, SXXS from "
                                             "ShiXianSXQSYL where SYBH = '1R' and SYLX = 2 order by SXYL)"))
                .toString()
                .toStdString(),
            "50.0:0.052 100.0:0.088 200.0:0.125");
  exec(QStringLiteral("update ShiYang set SYBH = '1' where ZKBH = 'ZK1' and SYBH = '1R'"));
  // Opening and closing the form moves nothing either.
  openDouble().reset();
  EXPECT_EQ(stored(2).steps.toStdString(), "50.0:0.052 100.0:0.088 200.0:0.125");
  // 计算 takes U1 as it stands now for every step, and says so.
  pane.clear();
  {
    auto form = openDouble();
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  }
  EXPECT_EQ(stored(2).steps.toStdString(), "50.0:0.06 100.0:0.092 200.0:0.125");
  EXPECT_TRUE(paneHas(QStringLiteral("已按仪器U1当前的校正表重新计算"))) << pane.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(paneHas(QStringLiteral("已按仪器S1")));
}

// Each input of a worked case changed alone, by each path the forms offer,
// and the form closed: what it stored is what its own 计算 gives on the
// next opening, so running it changes nothing.
TEST_F(CollapseResultsFollowTest, EveryInputChangedAloneLeavesWhatTheComputationGives) {
  using Change = std::function<void(CCollapseLineForm&)>;
  auto typeIn = [](int row, const char* field, const char* text) {
    return Change([=](CCollapseLineForm& f) { ASSERT_TRUE(type(f.m_pGrid, row, QLatin1String(field), QLatin1String(text))); });
  };
  auto edit = [](int id, const char* text) { return Change([=](CCollapseLineForm& f) { f.Edit(id)->setText(QLatin1String(text)); }); };
  auto deleteStep = [this](int row) {
    return Change([=](CCollapseLineForm& f) {
      ASSERT_TRUE(f.m_pGrid->SetCurrentCell(row, 0));
      f.m_pGrid->SelectRow(f.m_pGrid->RowBookmark(row));
      boxes.expect(QStringLiteral("你确认要删除这些记录吗?"), IDOK);
      f.DeleteRows();
    });
  };
  struct Path {
    int method;
    const char* name;
    Change change;
  } paths[] = {
      {1, "a reading corrected", typeIn(4, "SXDS", "280")},
      {1, "a reading cleared", typeIn(4, "SYDS", "")},
      {1, "a height corrected", typeIn(5, "CSGD", "19")},
      {1, "a height cleared", typeIn(5, "CSGD", "")},
      {1, "a step's pressure corrected", typeIn(4, "SXYL", "160")},
      {1, "a step left out", [](CCollapseLineForm& f) { ASSERT_TRUE(tick(f.m_pGrid, 3, QStringLiteral("SX_SFCY"))); }},
      {1, "the chosen pressure", edit(1275, "200")},
      {1, "the self-weight pressure", edit(1278, "100")},
      {1, "a step deleted", deleteStep(3)},
      {2, "a middle reading corrected", typeIn(1, "SXDS", "250")},
      {2, "the last reading corrected", typeIn(2, "SYDS", "100")},
      {2, "a reading cleared", typeIn(1, "SXDS", "")},
      {2, "the last step's pressure", typeIn(2, "SXYL", "150")},
      {2, "the reading after soaking", edit(1303, "350")},
      {2, "the unsoaked specimen's instrument", [](CCollapseLineForm& f) { f.Combo(1309)->setCurrentText(QStringLiteral("GJ01")); }},
      {2, "the chosen pressure", edit(1275, "200")},
      {2, "the first step deleted", deleteStep(0)},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    exec(QStringLiteral("delete from ShiXianSXQSYL"));
    exec(QStringLiteral("update ShiXian set SX_SXYL = null, SX_SXXS = null, SX_SXXS200 = null, SX_SXXS300 = null, SX_ZZYL = null, "
                        "SX_ZZXS = null, SX_QSYL = null, SX_DXFCtrlX = null, SX_DXFCtrlY = null, SX_SXFCtrlX = null, SX_SXFCtrlY = null, "
                        "SX_QZ200 = null, SX_QZ300 = null"));
    if (path.method == 1) singleLineSteps();
    else doubleLineSteps();
    {
      auto form = openForm(path.method);
      form->Edit(1275)->setText(path.method == 1 ? QStringLiteral("150") : QStringLiteral("100"));
      form->Edit(1278)->setText(path.method == 1 ? QStringLiteral("75") : QString());
      QTest::mouseClick(form->Button(1094), Qt::LeftButton);
    }
    const StoredCollapse worked = stored(path.method);
    {
      auto form = openForm(path.method);
      path.change(*form);
    }
    EXPECT_NE(stored(path.method), worked) << "the change reached nothing stored";
    expectFixedPoint(path.method);
  }
}

namespace {
// A value a case is due: the first column of `sql` as a later start finds
// it, a number to 1e-9 or none (NULL).
struct CollapseDue {
  const char* sql;
  std::optional<double> value;
};

const QStringList kCollapseTables{QStringLiteral("ShiXian"),     QStringLiteral("ShiXianSXQSYL"), QStringLiteral("ShiXianSXXS"),
                                  QStringLiteral("ShiXianZZXS"), QStringLiteral("ShiXianRLXS"),   QStringLiteral("ShiXianSXYL")};
}  // namespace

// An input of a worked case stored outside the form (a summary or test-data
// window of this program, an import, another copy of the program): the
// results resting on it are stored with it, in the same transaction, before
// any form is opened again. Opening the form and closing it then changes
// nothing stored.
TEST_F(CollapseResultsFollowTest, AnInputStoredOutsideTheFormMovesItsResultsAtOnce) {
  const auto expectDue = [this](const CollapseDue& d) {
    const QVariant v = valueAfterRestart(QString::fromUtf8(d.sql));
    if (!d.value) {
      EXPECT_TRUE(v.isNull()) << d.sql << ": " << v.toString().toStdString();
      return;
    }
    EXPECT_FALSE(v.isNull()) << d.sql;
    EXPECT_NEAR(v.toDouble(), *d.value, 1e-9) << d.sql;
  };
  // Instruments U1 and S1 deform 0.05 and 0.10 mm at every pressure of the double line.
  for (const char* p : {"50", "100", "200"})
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into GJYQ_JZBX (GJYQ_YQBH,GJYQ_SJYL,GJYQ_YQBXL,PZBZ) values ('U1',?,0.05,0),('S1',?,0.10,0)"),
        {QString::fromLatin1(p).toDouble(), QString::fromLatin1(p).toDouble()}));
  // Single line: 0.170 at 200 kPa, 0.060 at the self-weight pressure 100 kPa.
  const auto single = [this] {
    singleLineSteps();
    auto form = openSingle();
    form->Edit(1275)->setText(QStringLiteral("200"));
    form->Edit(1278)->setText(QStringLiteral("100"));
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  };
  // Double line with U1 and S1: 0.052, 0.089, 0.125, and 0.089 at the chosen 100 kPa.
  const auto doubleLine = [this] {
    doubleLineSteps();
    exec(QStringLiteral("update ShiXian set SX_WJSYQBH = 'U1', SX_JSYQBH = 'S1' where SYBH = '1'"));
    auto form = openDouble();
    form->Edit(1275)->setText(QStringLiteral("100"));
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  };
  // The pressure grid: 100 and 136 (0.01 mm) at 200 kPa on 20 mm, 0.018.
  const auto grid = [this] {
    auto form = open<CDlgSXXS>(QStringLiteral("压力湿陷系数"), 32938);
    CDataGrid* g = form->m_pGrid;
    ASSERT_TRUE(type(g, 0, QStringLiteral("SXYL"), QStringLiteral("200")));
    ASSERT_TRUE(type(g, 0, QStringLiteral("SYDS"), QStringLiteral("100")));
    ASSERT_TRUE(type(g, 0, QStringLiteral("SXDS"), QStringLiteral("136")));
  };
  // One layer 1.60 g/cm3, 15 %, 2.70, 5 m: 9.81 x 5 x 1.80330 = 88 kPa.
  const auto layers = [this] {
    exec(QStringLiteral("insert into ShiXianSXYL (GCSY,ZKBH,SYBH,SX_SFCY,SYMD,SYHSL,SYBZ,SYHD) values (?,'ZK1','1',-1,1.60,15,2.70,5)"),
         {project});
    auto form = open<CDlgZZYL>(QStringLiteral("饱和自重压力"), 32943);
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  };
  using Opener = std::function<std::unique_ptr<QWidget>()>;
  const Opener singleForm = [this] { return std::unique_ptr<QWidget>(openSingle().release()); };
  const Opener doubleForm = [this] { return std::unique_ptr<QWidget>(openDouble().release()); };
  const Opener gridForm = [this] { return std::unique_ptr<QWidget>(open<CDlgSXXS>(QStringLiteral("压力湿陷系数"), 32938).release()); };
  const Opener layerForm = [this] { return std::unique_ptr<QWidget>(open<CDlgZZYL>(QStringLiteral("饱和自重压力"), 32943).release()); };
  const char* step200 = "select SXXS from ShiXianSXQSYL where SYBH = '1' and SYLX = 1 and SXYL = 200";
  const char* at200 = "select SX_SXXS200 from ShiXian where SYBH = '1'";
  const char* selfWeight = "select SX_ZZXS from ShiXian where SYBH = '1'";
  struct Case {
    const char* name;
    std::function<void()> worked;
    std::vector<CollapseDue> workedDue;
    const char* change;
    bool otherCopy;
    std::vector<CollapseDue> due;
    Opener open;
  } cases[] = {
      {"the 200 kPa reading after soaking corrected 460 to 360", single, {{at200, 0.170}, {selfWeight, 0.060}},
       "update ShiXianSXQSYL set SXDS = 360 where SYBH = '1' and SYLX = 1 and SXYL = 200", false,
       {{step200, 0.120}, {at200, 0.120}, {selfWeight, 0.060}}, singleForm},
      {"the same correction stored by another copy of the program", single, {{at200, 0.170}},
       "update ShiXianSXQSYL set SXDS = 360 where SYBH = '1' and SYLX = 1 and SXYL = 200", true,
       {{step200, 0.120}, {at200, 0.120}, {selfWeight, 0.060}}, singleForm},
      // The step's point leaves the curve, which then ends at 150 kPa.
      {"the 200 kPa reading after soaking cleared", single, {{at200, 0.170}},
       "update ShiXianSXQSYL set SXDS = null where SYBH = '1' and SYLX = 1 and SXYL = 200", false,
       {{step200, std::nullopt}, {at200, std::nullopt}, {selfWeight, 0.060}}, singleForm},
      // The steps rest on the calibration the specimen took with its instruments:
      // numbers written without one move nothing until the form chooses them.
      {"the instruments' numbers U1 and S1 changed to GJ01 and GJ02 alone in the summary", doubleLine,
       {{"select SXXS from ShiXianSXQSYL where SYBH = '1' and SYLX = 2 and SXYL = 100", 0.089},
        {"select SX_SXXS from ShiXian where SYBH = '1'", 0.089}},
       "update ShiXian set SX_WJSYQBH = 'GJ01', SX_JSYQBH = 'GJ02' where SYBH = '1'", false,
       {{"select SXXS from ShiXianSXQSYL where SYBH = '1' and SYLX = 2 and SXYL = 50", 0.052},
        {"select SXXS from ShiXianSXQSYL where SYBH = '1' and SYLX = 2 and SXYL = 100", 0.089},
        {"select SXXS from ShiXianSXQSYL where SYBH = '1' and SYLX = 2 and SXYL = 200", 0.125},
        {"select SX_SXXS from ShiXian where SYBH = '1'", 0.089}},
       doubleForm},
      {"the grid's reading after soaking 136 to 140", grid, {{at200, 0.018}},
       "update ShiXianSXXS set SXDS = 140 where SYBH = '1'", false,
       {{"select SXXS from ShiXianSXXS where SYBH = '1'", 0.020}, {at200, 0.020}}, gridForm},
      // 9.81 x 6 x 1.80330 = 106 kPa.
      {"the layer's thickness 5 to 6 m", layers, {{"select SXYL from ShiXianZZXS where SYBH = '1'", 88.0}},
       "update ShiXianSXYL set SYHD = 6 where SYBH = '1'", false,
       {{"select SXYL from ShiXianZZXS where SYBH = '1'", 106.0}}, layerForm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      CADOSettleSuspended asBefore(theApp().m_dbProject);
      for (const QString& table : kCollapseTables) exec(QStringLiteral("delete from %1").arg(table));
      for (const char* s : {"1", "2", "3"})
        exec(QStringLiteral("insert into ShiXian (GCSY,ZKBH,SYBH) values (?,?,?)"), {project, kZK1, QString::fromLatin1(s)});
    }
    c.worked();
    for (const CollapseDue& d : c.workedDue) expectDue(d);
    if (c.otherCopy) {
      CADODataBase other;
      ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
      storedresults::Install(other);
      ASSERT_TRUE(other.Execute(QString::fromUtf8(c.change))) << other.GetLastError().toStdString();
      other.Close();
    } else {
      exec(QString::fromUtf8(c.change));
    }
    for (const CollapseDue& d : c.due) expectDue(d);
    const std::string stored = collapsetest::tablesAsStored(theApp().m_dbProject.GetPath(), kCollapseTables);
    c.open().reset();
    EXPECT_EQ(collapsetest::tablesAsStored(theApp().m_dbProject.GetPath(), kCollapseTables), stored)
        << "opening and closing the form changed what was stored";
  }
}

// A reading typed in the open form is stored with the results resting on it:
// another program (here a later start) finds them before the form is closed.
TEST_F(CollapseResultsFollowTest, AReadingTypedInTheOpenFormIsStoredWithItsResults) {
  singleLineSteps();
  {
    auto form = openSingle();
    form->Edit(1275)->setText(QStringLiteral("200"));
    form->Edit(1278)->setText(QStringLiteral("100"));
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  }
  ASSERT_DOUBLE_EQ(summary("SX_SXXS200"), 0.170);
  auto form = openSingle();
  ASSERT_TRUE(type(form->m_pGrid, 5, QStringLiteral("SXDS"), QStringLiteral("360")));
  EXPECT_DOUBLE_EQ(summary("SX_SXXS200"), 0.120);
  EXPECT_DOUBLE_EQ(summary("SX_ZZXS"), 0.060);
  EXPECT_TRUE(valueAfterRestart(QStringLiteral("select SX_DXFCtrlY from ShiXian where SYBH = '1'")).toString().endsWith(
      QStringLiteral(",1200.000")));
  // Closed, the form stores the test date its reading was given and the
  // results as they already stand.
  const StoredCollapse results = stored(1);
  form.reset();
  EXPECT_EQ(stored(1), results);
  EXPECT_FALSE(valueAfterRestart(QStringLiteral("select SX_SYDATE from ShiXian where SYBH = '1'")).isNull());
}

// A curve the technician shaped stands on the steps it was shaped over: a
// step stored anew outside the form (its point moved) draws it again through
// the steps, as the form redraws it after an edit, the results are read off
// the new curve and the pane says so, before any form is opened again.
TEST_F(CollapseResultsFollowTest, AShapedCurveGivesWayToAStepStoredOutsideTheFormAndThePaneSaysSo) {
  singleLineSteps();
  {
    auto form = openSingle();
    form->Edit(1275)->setText(QStringLiteral("200"));
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
    // The 150 kPa point dragged from 0.100 down to 0.090.
    ASSERT_NE(form->Curve(), nullptr);
    ASSERT_TRUE(form->Curve()->MoveControlPoint(5, CFPoint(0.0f, -100.0f, 0.0f)));
  }
  ASSERT_EQ(valueAfterRestart(QStringLiteral("select SX_DXFCtrlY from ShiXian where SYBH = '1'")).toString(),
            QStringLiteral("0.000,100.000,200.000,400.000,600.000,900.000,1700.000"));
  ASSERT_DOUBLE_EQ(summary("SX_SXXS200"), 0.170);
  pane.clear();
  exec(QStringLiteral("update ShiXianSXQSYL set SXDS = 360 where SYBH = '1' and SYLX = 1 and SXYL = 200"));
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select SX_DXFCtrlY from ShiXian where SYBH = '1'")).toString(),
            QStringLiteral("0.000,100.000,200.000,400.000,600.000,1000.000,1200.000"));
  EXPECT_DOUBLE_EQ(summary("SX_SXXS200"), 0.120);
  EXPECT_TRUE(paneHas(QStringLiteral("单线法黄土湿陷：试样ZK1-1 的曲线(含手工调整)已按各级测点重画,成果按重画的曲线读取")))
      << pane.join(QLatin1Char('\n')).toStdString();
  // A step whose change moves no point (a height typed on a step without
  // readings) leaves a shaped curve as it is.
  {
    auto form = openSingle();
    ASSERT_TRUE(form->Curve()->MoveControlPoint(5, CFPoint(0.0f, -100.0f, 0.0f)));
  }
  exec(QStringLiteral("insert into ShiXianSXQSYL (GCSY,ZKBH,SYBH,SYLX,SX_SFCY,SXYL) values (?,'ZK1','1',1,-1,175)"), {project});
  exec(QStringLiteral("update ShiXianSXQSYL set CSGD = 20 where SYBH = '1' and SYLX = 1 and SYDS is null"));
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select SX_DXFCtrlY from ShiXian where SYBH = '1'")).toString(),
            QStringLiteral("0.000,100.000,200.000,400.000,600.000,900.000,1200.000"));
}

// Opening a form and closing it with nothing typed changes no stored result,
// also where what is stored is not what the form would work out (results
// typed in a summary or a coefficient grid, a pressure chosen in the
// self-weight grid). The forms that make a specimen's first rows on opening
// still make them; the results stay as they are.
TEST_F(CollapseFormsTest, OpeningAndClosingAFormWithNothingTypedChangesNoStoredResult) {
  exec(QStringLiteral("insert into ShiXianSXYL (GCSY,ZKBH,SYBH,SX_SFCY,SYMD,SYHSL,SYBZ,SYHD) values (?,'ZK1','1',-1,1.60,15,2.70,5)"), {project});
  {
    auto form = open<CDlgZZYL>(QStringLiteral("饱和自重压力"), 32943);
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  }
  ASSERT_DOUBLE_EQ(value(QStringLiteral("select SXYL from ShiXianZZXS where SYBH = '1'")).toDouble(), 88.0);
  // The self-weight pressure chosen as 90 kPa in the self-weight grid, results typed in the summary.
  exec(QStringLiteral("update ShiXianZZXS set SXYL = 90 where SYBH = '1'"));
  exec(QStringLiteral("update ShiXian set SX_SXXS200 = 0.027, SX_QSYL = 40, SX_ZZYL = 75, SX_ZZXS = 0.016 where SYBH = '1'"));
  const auto results = [this] {
    return collapsetest::tablesAsStored(theApp().m_dbProject.GetPath(), {QStringLiteral("ShiXian")}) + " | " +
           valueAfterRestart(QStringLiteral("select SXYL from ShiXianZZXS where SYBH = '1'")).toString().toStdString();
  };
  const std::string stored = results();
  struct Form {
    const char* title;
    unsigned command;
  } forms[] = {{"饱和自重压力", 32943}, {"单线法黄土湿陷", 32944}, {"双线法黄土湿陷", 32945},
               {"压力湿陷系数", 32938}, {"自重湿陷系数", 32946}, {"溶滤变形系数", 32948}};
  for (const Form& f : forms) {
    SCOPED_TRACE(f.title);
    switch (f.command) {
      case 32943: open<CDlgZZYL>(QString::fromUtf8(f.title), f.command).reset(); break;
      case 32944: openSingle().reset(); break;
      case 32945: openDouble().reset(); break;
      default: open<CDlgSXXS>(QString::fromUtf8(f.title), f.command).reset(); break;
    }
    EXPECT_EQ(results(), stored);
  }
}
