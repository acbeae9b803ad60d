// The direct shear form on a real project database, driven as a technician
// drives it: rows per pressure appear and go, readings give stresses, the
// curve page fits and stores the strength line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <memory>

#include "peda/app/CPEDAApp.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/FormTestSupport.h"
#include "support/EventWait.h"
#include "peda/forms/strength/CDlgZJ.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CSpecimenSelector.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {
const QString kSlow = QStringLiteral("慢剪");
const QString kQuick = QStringLiteral("快剪");

class DirectShearFormTest : public FormTest {
 protected:
  DirectShearFormTest() : FormTest(QStringLiteral("P-1"), QStringLiteral("直剪工程")) {}
  void SetUp() override {
    FormTest::SetUp();
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_ZJ")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_ZJ")});
    t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 2.0, {QStringLiteral("SY_ZJ")});
    // The laboratory's four-box apparatus, boxes 1 to 4: new rows take box 1.
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("delete from ZJYQ_XS where ZJY_BH like 'ZJ%'")));
  }

  std::unique_ptr<CDlgZJ> open() { return FormTest::open<CDlgZJ>(QStringLiteral("直剪"), 32769, QSize(1100, 650)); }
  int rows(const QString& table, const QString& borehole, const QString& specimen, const QString& method) {
    return value(QStringLiteral("select count(*) from %1 where GCSY = ? and ZKBH = ? and SYBH = ? and ZJ_SYFF = ?").arg(table),
                 {project, borehole, specimen, method})
        .toInt();
  }
  // Four shearing records of a specimen with their strengths, as the test's example.
  void shearRecords(const QString& borehole, const QString& specimen, const QString& method) {
    const double points[4][2] = {{100, 28.0}, {200, 46.0}, {300, 65.0}, {400, 81.0}};
    for (int i = 0; i < 4; ++i)
      ASSERT_TRUE(theApp().m_dbProject.Execute(
          QStringLiteral("insert into ZhiJianRec (GCSY,ZKBH,SYBH,ZJ_SYXH,ZJ_YQBH,ZJ_SYFF,ZJ_CZYL,ZJ_JYL,ZJ_SYCY) values (?,?,?,?,'1',?,?,?,-1)"),
          {project, borehole, specimen, i + 1, method, points[i][0], points[i][1]}));
  }
};
}  // namespace

// The rows of the pressure series are laid out for typing, shown and not
// stored: opening, moving on and closing store nothing and delete nothing,
// and the first reading stores the series, each row as it was laid out.
TEST_F(DirectShearFormTest, RowsPerPressureAreLaidOutPerPageAndStoredWithTheFirstReading) {
  auto form = open();
  const QString rec = QStringLiteral("ZhiJianRec"), hsl = QStringLiteral("ZhiJianHslRec"), gj = QStringLiteral("ZhiJianGujieRec");
  // The shearing page in front: one row per pressure of the series (100 to 400 kPa).
  CDataGrid* g = form->m_pageShear.Grid();
  ASSERT_EQ(g->RecordCount(), 4);
  EXPECT_EQ(rows(rec, QStringLiteral("ZK1"), QStringLiteral("1"), kSlow), 0);
  EXPECT_DOUBLE_EQ(cell(g, 0, "ZJ_CZYL").toDouble(), 100.0);
  EXPECT_DOUBLE_EQ(cell(g, 3, "ZJ_CZYL").toDouble(), 400.0);
  EXPECT_EQ(cell(g, 2, "ZJ_SYXH").toInt(), 3);
  EXPECT_EQ(cell(g, 2, "ZJ_YQBH").toString(), QStringLiteral("1"));  // the first apparatus configured
  EXPECT_EQ(cell(g, 2, "ZJ_SYCY").toInt(), -1);
  // Moving on stores nothing; the next specimen shows its own.
  form->MoveNextSpecimen();
  EXPECT_EQ(rows(rec, QStringLiteral("ZK1"), QStringLiteral("1"), kSlow), 0);
  EXPECT_EQ(rows(rec, QStringLiteral("ZK1"), QStringLiteral("2"), kSlow), 0);
  ASSERT_EQ(g->RecordCount(), 4);
  // A reading stores the series as laid out; a pressure corrected afterwards stays with it.
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZJ_LLHDS"), QStringLiteral("120")));
  if (g->DataChanged()) ASSERT_TRUE(g->Update());
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select count(*) from ZhiJianRec where GCSY = ? and SYBH = '2'"), {project}).toInt(), 4);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select group_concat(ZJ_SYXH || ':' || ZJ_CZYL || ':' || ZJ_YQBH || ':' || ZJ_SYCY, ' ') "
                                             "from (select * from ZhiJianRec where GCSY = ? and SYBH = '2' order by ZJ_SYXH)"),
                              {project})
                .toString(),
            QStringLiteral("1:100.0:1:-1 2:200.0:1:-1 3:300.0:1:-1 4:400.0:1:-1"));
  EXPECT_FALSE(valueAfterRestart(QStringLiteral("select ZJ_LDXS from ZhiJianRec where GCSY = ? and SYBH = '2' and ZJ_SYXH = 4"),
                                 {project})
                   .isNull())
      << "a row stored with the series takes its box's coefficient";
  ASSERT_TRUE(type(g, 1, QStringLiteral("ZJ_CZYL"), QStringLiteral("150")));
  form->MoveNextSpecimen();
  EXPECT_EQ(rows(rec, QStringLiteral("ZK1"), QStringLiteral("2"), kSlow), 4);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select ZJ_CZYL from ZhiJianRec where GCSY = ? and SYBH = '2' and ZJ_SYXH = 2"), {project})
                .toDouble(),
            150.0);
  // The moisture and density pages lay out their rows when shown, the curve page none; nothing is stored.
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::MoisturePage));
  EXPECT_EQ(form->m_pageMoisture.Grid()->RecordCount(), 4);
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::CurvePage));
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::DensityPage));
  EXPECT_EQ(form->m_pageDensity.Grid()->RecordCount(), 4);
  form.reset();
  for (const QString& table : {rec, hsl, gj}) EXPECT_EQ(rows(table, QStringLiteral("ZK2"), QStringLiteral("1"), kSlow), 0) << table.toStdString();
}

TEST_F(DirectShearFormTest, OpensOnTheSpecimensStoredMethod) {
  shearRecords(QStringLiteral("ZK1"), QStringLiteral("1"), kQuick);
  auto form = open();
  EXPECT_TRUE(form->findChild<QRadioButton*>(QStringLiteral("radio1126"))->isChecked());
  EXPECT_EQ(form->GetMethod(), kQuick);
  EXPECT_EQ(form->m_pageShear.Grid()->RecordCount(), 4);
  EXPECT_EQ(rows(QStringLiteral("ZhiJianRec"), QStringLiteral("ZK1"), QStringLiteral("1"), kSlow), 0);
}

TEST_F(DirectShearFormTest, ReadingsGiveAreaAndShearStress) {
  auto form = open();
  CDataGrid* g = form->m_pageShear.Grid();
  // Ring 1 holds 30.00 cm²; box 1 has 1.874 N/0.01mm: 1.874 × 120 × 10 / 30 = 74.96 kPa.
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZJ_HDH"), QStringLiteral("1")));
  EXPECT_DOUBLE_EQ(cell(g, 0, "ZJ_SYMJ").toDouble(), 30.0);
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZJ_LLHDS"), QStringLiteral("120")));
  EXPECT_DOUBLE_EQ(cell(g, 0, "ZJ_JYL").toDouble(), 74.96);
  // Box 3 is calibrated in kPa/0.01mm: 0.625 × 120 = 75.00.
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZJ_YQBH"), QStringLiteral("3")));
  EXPECT_DOUBLE_EQ(cell(g, 0, "ZJ_JYL").toDouble(), 75.0);
  // A reading of 0 clears the stress.
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZJ_LLHDS"), QStringLiteral("0")));
  EXPECT_TRUE(cell(g, 0, "ZJ_JYL").isNull());
  // The area cannot be typed; an unknown ring says so.
  EXPECT_FALSE(type(g, 1, QStringLiteral("ZJ_SYMJ"), QStringLiteral("50")));
  ASSERT_TRUE(type(g, 1, QStringLiteral("ZJ_HDH"), QStringLiteral("99")));
  EXPECT_TRUE(paneHas(QStringLiteral("环刀表中没有环号为 99 的环刀")));
  // An apparatus without calibration: a line in the message pane, no stress.
  ASSERT_TRUE(type(g, 2, QStringLiteral("ZJ_HDH"), QStringLiteral("2")));
  ASSERT_TRUE(type(g, 2, QStringLiteral("ZJ_YQBH"), QStringLiteral("X9")));
  ASSERT_TRUE(type(g, 2, QStringLiteral("ZJ_LLHDS"), QStringLiteral("100")));
  EXPECT_TRUE(paneHas(QStringLiteral("直剪仪率定记录表中不存在X9号直剪仪的测力计系数!")));
  EXPECT_TRUE(cell(g, 2, "ZJ_JYL").isNull());
}

// Return goes from the ring to the reading and from the reading to the next
// pressure's row, past the area and the computed strength; a strength typed
// over the one the reading gives is not kept, and the pane says so.
TEST_F(DirectShearFormTest, ReturnPassesTheComputedStrengthAndATypedOneIsToldNotDropped) {
  auto form = open();
  CDataGrid* g = form->m_pageShear.Grid();
  focusCell(form.get(), g, 0, QStringLiteral("ZJ_HDH"));
  keys(QStringLiteral("1"));
  press(Qt::Key_Return);
  ASSERT_EQ(g->Column(g->CurrentColumn()).DataField(), QStringLiteral("ZJ_LLHDS"));
  keys(QStringLiteral("120"));
  press(Qt::Key_Return);
  EXPECT_EQ(g->CurrentRow(), 1) << "the next pressure's row";
  EXPECT_NE(g->Column(g->CurrentColumn()).DataField(), QStringLiteral("ZJ_JYL"));
  const QString stored =
      QStringLiteral("select ZJ_JYL from ZhiJianRec where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and ZJ_SYXH = 1");
  EXPECT_STORED(valueAfterRestart(stored, {project}), 74.96);
  // 80 typed over 74.96: the reading's value stays, with a word.
  focusCell(form.get(), g, 0, QStringLiteral("ZJ_JYL"));
  keys(QStringLiteral("80"));
  press(Qt::Key_Return);
  EXPECT_TRUE(paneHas(QStringLiteral("抗剪强度由量力环读数算出,为74.96 kPa,输入的80.00不使用")))
      << pane.join(QLatin1Char('|')).toStdString();
  ASSERT_TRUE(!g->DataChanged() || g->Update());
  EXPECT_STORED(valueAfterRestart(stored, {project}), 74.96);
}

TEST_F(DirectShearFormTest, CalculateButtonPassesOverARowWithoutPressure) {
  auto form = open();
  CDataGrid* g = form->m_pageShear.Grid();
  for (int row = 0; row < 4; ++row) {
    ASSERT_TRUE(type(g, row, QStringLiteral("ZJ_HDH"), QStringLiteral("1")));
    ASSERT_TRUE(type(g, row, QStringLiteral("ZJ_LLHDS"), QString::number(60 * (row + 1))));
  }
  ASSERT_TRUE(type(g, 1, QStringLiteral("ZJ_CZYL"), QString()));  // a gap in the pressures
  ASSERT_TRUE(g->Update());
  EXPECT_DOUBLE_EQ(cell(g, 3, "ZJ_JYL").toDouble(), 149.92);  // each edit computes its row
  // Stresses changed behind the grid's back; the third row loses its reading.
  ASSERT_TRUE(theApp().m_dbProject.Execute(QStringLiteral("update ZhiJianRec set ZJ_JYL = 1.5 where ZJ_SYXH = 4")));
  ASSERT_TRUE(theApp().m_dbProject.Execute(QStringLiteral("update ZhiJianRec set ZJ_LLHDS = null, ZJ_JYL = 9.9 where ZJ_SYXH = 3")));
  form->RefreshGrid();
  QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(cell(g, 0, "ZJ_JYL").toDouble(), 37.48);  // 1.874 × 60 × 10 / 30
  EXPECT_DOUBLE_EQ(cell(g, 3, "ZJ_JYL").toDouble(), 149.92);  // computed past the gap
  EXPECT_DOUBLE_EQ(cell(g, 2, "ZJ_JYL").toDouble(), 9.9);     // no reading: the typed stress stays
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select ZJ_JYL from ZhiJianRec where ZJ_SYXH = 4")).toDouble(), 149.92);
}

TEST_F(DirectShearFormTest, MoistureAndDensityPagesComputeTheirRows) {
  auto form = open();
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::MoisturePage));
  CDataGrid* m = form->m_pageMoisture.Grid();
  ASSERT_EQ(m->RecordCount(), 4);
  EXPECT_EQ(form->GetCurrentGrid(), m);
  ASSERT_TRUE(type(m, 0, QStringLiteral("ZJ_HZL"), QStringLiteral("15.23")));
  ASSERT_TRUE(type(m, 0, QStringLiteral("ZJ_HZST"), QStringLiteral("45.67")));
  ASSERT_TRUE(type(m, 0, QStringLiteral("ZJ_HZGT"), QStringLiteral("40.12")));
  EXPECT_DOUBLE_EQ(cell(m, 0, "ZJ_ST").toDouble(), 30.44);
  EXPECT_DOUBLE_EQ(cell(m, 0, "ZJ_GT").toDouble(), 24.89);
  EXPECT_DOUBLE_EQ(cell(m, 0, "ZJ_HSL").toDouble(), 22.3);
  // Tin 1 of the table (15.805 g, to two places 15.80, the half to the even side): the net masses follow it.
  ASSERT_TRUE(type(m, 0, QStringLiteral("ZJ_HH"), QStringLiteral("1")));
  EXPECT_DOUBLE_EQ(cell(m, 0, "ZJ_HZL").toDouble(), 15.80);
  EXPECT_DOUBLE_EQ(cell(m, 0, "ZJ_ST").toDouble(), 29.87);
  EXPECT_DOUBLE_EQ(cell(m, 0, "ZJ_GT").toDouble(), 24.32);
  EXPECT_DOUBLE_EQ(cell(m, 0, "ZJ_HSL").toDouble(), 22.8);
  EXPECT_DOUBLE_EQ(cell(m, 0, "ZJ_HZST").toDouble(), 45.67);

  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::DensityPage));
  CDataGrid* d = form->m_pageDensity.Grid();
  ASSERT_TRUE(type(d, 0, QStringLiteral("ZJ_HDH"), QStringLiteral("1")));
  EXPECT_DOUBLE_EQ(cell(d, 0, "ZJ_HDTJ").toDouble(), 60.0);
  ASSERT_TRUE(type(d, 0, QStringLiteral("ZJ_STZL"), QStringLiteral("120.5")));
  EXPECT_DOUBLE_EQ(cell(d, 0, "ZJ_MD").toDouble(), 2.01);
  ASSERT_TRUE(type(d, 0, QStringLiteral("ZJ_GJCJL"), QStringLiteral("0.85")));
  EXPECT_DOUBLE_EQ(cell(d, 0, "ZJ_MD").toDouble(), 2.10);  // 120.5 / (60 - 0.085 × 30)
  // A settlement without a ring area: no density, and the pane says why.
  ASSERT_TRUE(type(d, 1, QStringLiteral("ZJ_HDTJ"), QStringLiteral("60")));
  ASSERT_TRUE(type(d, 1, QStringLiteral("ZJ_STZL"), QStringLiteral("120.5")));
  EXPECT_DOUBLE_EQ(cell(d, 1, "ZJ_MD").toDouble(), 2.01);
  ASSERT_TRUE(type(d, 1, QStringLiteral("ZJ_GJCJL"), QStringLiteral("0.85")));
  EXPECT_TRUE(cell(d, 1, "ZJ_MD").isNull());
  EXPECT_TRUE(paneHas(QStringLiteral("环刀面积")));
}

// Each method keeps the results its records give: the slow records stored
// give their line at once (10.1°, 10.5 kPa), the quick method's rows made
// laid out on the switch give none (nothing, not -1), and back on the slow method
// its results show again.
TEST_F(DirectShearFormTest, EachMethodShowsTheResultsOfItsOwnRecords) {
  summaryRow(QStringLiteral("ZhiJian"), QStringLiteral("ZK1"), QStringLiteral("1"));
  shearRecords(QStringLiteral("ZK1"), QStringLiteral("1"), kSlow);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select ZJ_MJMCJ from ZhiJian")).toDouble(), 10.1);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select ZJ_MJNJL from ZhiJian")).toDouble(), 10.5);
  auto form = open();
  EXPECT_EQ(form->AngleEdit()->text(), QStringLiteral("10.1"));
  form->findChild<QRadioButton*>(QStringLiteral("radio1126"))->click();
  EXPECT_EQ(form->AngleEdit()->text(), QString());  // the quick method has no results yet
  EXPECT_EQ(form->m_pageShear.Grid()->RecordCount(), 4);
  EXPECT_EQ(rows(QStringLiteral("ZhiJianRec"), QStringLiteral("ZK1"), QStringLiteral("1"), kQuick), 0);
  ASSERT_TRUE(type(form->m_pageShear.Grid(), 0, QStringLiteral("ZJ_LLHDS"), QStringLiteral("100")));
  form->findChild<QRadioButton*>(QStringLiteral("radio1127"))->click();
  EXPECT_TRUE(value(QStringLiteral("select ZJ_KJMCJ from ZhiJian")).isNull());
  EXPECT_TRUE(value(QStringLiteral("select ZJ_KJNJL from ZhiJian")).isNull());
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select ZJ_MJMCJ from ZhiJian")).toDouble(), 10.1);
  form->findChild<QRadioButton*>(QStringLiteral("radio1125"))->click();
  EXPECT_EQ(form->AngleEdit()->text(), QStringLiteral("10.1"));
  EXPECT_EQ(form->CohesionEdit()->text(), QStringLiteral("10.5"));
}

TEST_F(DirectShearFormTest, CurvePageFitsAdjustsAndStoresTheLine) {
  shearRecords(QStringLiteral("ZK1"), QStringLiteral("1"), kSlow);
  ASSERT_TRUE(theApp().m_dbProject.Execute(
      QStringLiteral("insert into ZhiJianRec (GCSY,ZKBH,SYBH,ZJ_SYXH,ZJ_SYFF,ZJ_CZYL,ZJ_JYL,ZJ_SYCY) values (?,'ZK1','1',5,?,500,99,0)"),
      {project, kSlow}));  // does not take part
  auto form = open();
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::CurvePage));
  CDlgZJQX& c = form->m_pageCurve;
  EXPECT_TRUE(form->CalculateButton()->isHidden());
  EXPECT_EQ(c.Axes().nx, 8);
  EXPECT_EQ(c.Axes().ny, 2);
  CShearEnvelopeLine* line = c.Line();
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->m_ptStart.y, 10.5f, 1e-4);
  EXPECT_NEAR(line->m_ptEnd.x, 400.0f, 1e-4);
  EXPECT_NEAR(line->m_ptEnd.y, 81.7f, 1e-4);
  EXPECT_EQ(form->AngleEdit()->text(), QStringLiteral("10.1"));
  EXPECT_EQ(form->CohesionEdit()->text(), QStringLiteral("10.5"));

  // Five steps of the angle's up arrow: 0.5° more.
  waitForRefreshTimers(form.get());
  QScrollBar* bar = form->ScrollBar(1251);
  ASSERT_TRUE(bar->isEnabled());
  for (int i = 0; i < 5; ++i) bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(form->AngleEdit()->text(), QStringLiteral("10.6"));
  form->ScrollBar(1252)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(form->CohesionEdit()->text(), QStringLiteral("10.4"));
  // Refresh asks, and on Yes fits again.
  boxes.expect(QStringLiteral("重画曲线将丢失当前结果,继续吗?"), IDYES);
  QTest::mouseClick(c.RefreshButton(), Qt::LeftButton);
  EXPECT_EQ(form->AngleEdit()->text(), QStringLiteral("10.1"));
  // Drag the end point and undo it: the line and the values come back.
  CGraphWnd& w = c.GraphWnd();
  w.Select(c.Line());
  ASSERT_TRUE(w.BeginGripDrag(CFPoint(400.0f, 81.7f, 0.0f)));
  ASSERT_TRUE(w.MoveGripDrag(CFPoint(400.0f, 100.0f, 0.0f)));
  w.EndGripDrag();
  EXPECT_NE(form->AngleEdit()->text(), QStringLiteral("10.1"));
  waitForRefreshTimers(form.get());
  ASSERT_TRUE(c.UndoButton()->isEnabled());
  QTest::mouseClick(c.UndoButton(), Qt::LeftButton);
  EXPECT_EQ(form->AngleEdit()->text(), QStringLiteral("10.1"));

  // Store: the summary and the line in ZhiJian, the other methods untouched.
  QTest::mouseClick(c.SaveButton(), Qt::LeftButton);
  EXPECT_EQ(value(QStringLiteral("select ZJ_MJ_X from ZhiJian")).toString(), QStringLiteral("0.00000,400.00000"));
  EXPECT_EQ(value(QStringLiteral("select ZJ_MJ_Y from ZhiJian")).toString(), QStringLiteral("10.50000,81.70000"));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select ZJ_MJMCJ from ZhiJian")).toDouble(), 10.1);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select ZJ_MJNJL from ZhiJian")).toDouble(), 10.5);
  EXPECT_TRUE(value(QStringLiteral("select ZJ_KJ_X from ZhiJian")).isNull());

  // The chart with its line, written as DXF, reads clean in ezdxf.
  CDXF_3D picture;
  picture.InsertDxf(c.Drawing(), 0.0f, 0.0f);
  ASSERT_TRUE(c.Line()->DrawDxf(&picture));
  QJsonObject r;
  ASSERT_NO_FATAL_FAILURE(readBackDxf(picture, QStringLiteral("zj.dxf"), &r));
  const QJsonArray texts = r.value(QStringLiteral("texts")).toArray();
  EXPECT_TRUE(texts.contains(QStringLiteral("抗剪强度与垂直压力关系曲线")));
  EXPECT_TRUE(texts.contains(QStringLiteral("400")));
  EXPECT_EQ(r.value(QStringLiteral("counts")).toObject().value(QStringLiteral("CIRCLE")).toInt(), 4);

  // A later start shows the stored line, not a fit, and the same values.
  form.reset();
  ASSERT_TRUE(theApp().m_dbProject.Execute(QStringLiteral("update ZhiJian set ZJ_MJ_Y = '12.00000,90.00000'")));
  auto again = open();
  EXPECT_EQ(again->AngleEdit()->text(), QStringLiteral("10.1"));
  ASSERT_TRUE(again->Sheet()->SetActivePage(CDlgZJ::CurvePage));
  ASSERT_NE(again->m_pageCurve.Line(), nullptr);
  EXPECT_NEAR(again->m_pageCurve.Line()->m_ptStart.y, 12.0f, 1e-4);
  EXPECT_EQ(again->CohesionEdit()->text(), QStringLiteral("12.0"));
}

// A laboratory whose shear boxes are ZJ01 to ZJ04: new rows take the first,
// each apparatus cell offers all four, a number that is none of them is
// said in the pane, and the apparatus chosen in a shearing row goes with the
// row's moisture and density records (the record table pairs them by it).
TEST_F(DirectShearFormTest, ApparatusCellsOfferTheConfiguredApparatus) {
  ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("delete from ZJYQ_XS")));
  ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral(
      "insert into ZJYQ_XS (ZJY_BH,ZJY_YL,ZJY_LDXS,ZJY_LDXSDW,ZJY_H,ZJY_V,PZBZ) values ('ZJ02',100,1.905,-1,'ZJ',2,0),"
      "('ZJ01',100,1.892,-1,'ZJ',1,0),('ZJ04',100,1.918,-1,'ZJ',4,0),('ZJ03',100,1.876,-1,'ZJ',3,0),('ZJ09',100,1.9,-1,'ZJ',9,1)")));
  // An older record of ZK1-2 names apparatus 1.
  ASSERT_TRUE(exec(QStringLiteral("insert into ZhiJianRec (GCSY,ZKBH,SYBH,ZJ_SYXH,ZJ_YQBH,ZJ_SYFF,ZJ_CZYL,ZJ_LLHDS,ZJ_SYCY) "
                                  "values (?,'ZK1','2',1,'1',?,100,50,-1)"),
                   {project, kSlow}));
  auto apparatus = [this](const char* table, int number) {
    return valueAfterRestart(QStringLiteral("select ZJ_YQBH from %1 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and ZJ_SYXH = ?")
                                 .arg(QLatin1String(table)),
                             {project, number})
        .toString();
  };
  auto form = open();
  CDataGrid* g = form->m_pageShear.Grid();
  ASSERT_EQ(g->RecordCount(), 4);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(cell(g, row, "ZJ_YQBH").toString(), QStringLiteral("ZJ01")) << row;
  const CDataGridColumn column = g->Column(QStringLiteral("ZJ_YQBH"));
  EXPECT_EQ(column.GetPresentation(), CDataGridColumn::ComboBox);
  QStringList offered;
  for (const CValueItem& item : column.ValueItems()) offered << item.text;
  EXPECT_EQ(offered, QStringList({QStringLiteral("ZJ01"), QStringLiteral("ZJ02"), QStringLiteral("ZJ03"), QStringLiteral("ZJ04")}));

  // ZJ03 typed into the second row's list.
  focusCell(form.get(), g, 1, QStringLiteral("ZJ_YQBH"));
  keys(QStringLiteral("ZJ03"));
  press(Qt::Key_Return);
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(apparatus("ZhiJianRec", 2), QStringLiteral("ZJ03"));
  // The moisture rows laid out now take each shearing row's apparatus, and are stored with it.
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::MoisturePage));
  CDataGrid* moisture = form->m_pageMoisture.Grid();
  EXPECT_EQ(cell(moisture, 0, "ZJ_YQBH").toString(), QStringLiteral("ZJ01"));
  EXPECT_EQ(cell(moisture, 1, "ZJ_YQBH").toString(), QStringLiteral("ZJ03"));
  ASSERT_TRUE(type(moisture, 1, QStringLiteral("ZJ_HZST"), QStringLiteral("45.5")));
  if (moisture->DataChanged()) ASSERT_TRUE(moisture->Update());
  EXPECT_EQ(apparatus("ZhiJianHslRec", 1), QStringLiteral("ZJ01"));
  EXPECT_EQ(apparatus("ZhiJianHslRec", 2), QStringLiteral("ZJ03"));
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::ShearPage));
  // A later choice goes to the moisture record as well; an unknown number is said.
  focusCell(form.get(), g, 1, QStringLiteral("ZJ_YQBH"));
  keys(QStringLiteral("ZJ02"));
  press(Qt::Key_Return);
  focusCell(form.get(), g, 2, QStringLiteral("ZJ_YQBH"));
  keys(QStringLiteral("9"));
  press(Qt::Key_Return);
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(apparatus("ZhiJianHslRec", 2), QStringLiteral("ZJ02"));
  EXPECT_TRUE(paneHas(QStringLiteral("直剪试验:试样ZK1-1第3行的直剪仪编号9不在直剪仪参数表中,无法取测力计系数")));
  // The older specimen's apparatus 1 is said when it is shown.
  form->MoveNextSpecimen();
  EXPECT_TRUE(paneHas(QStringLiteral("直剪试验:试样ZK1-2慢剪剪切表中的直剪仪编号1不在直剪仪参数表中,无法取测力计系数")));
  shot(form.get(), QStringLiteral("zj_apparatus.png"));
  form.reset();

  // Reopened on the same database: the choices stand and the list is offered again.
  auto again = open();
  EXPECT_EQ(cell(again->m_pageShear.Grid(), 1, "ZJ_YQBH").toString(), QStringLiteral("ZJ02"));
  EXPECT_EQ(again->m_pageShear.Grid()->Column(QStringLiteral("ZJ_YQBH")).ValueItems().size(), 4);
}

// The moisture page's tin weighings that no soil can give are said and give no moisture.
TEST_F(DirectShearFormTest, ImpossibleTinWeighingsOfTheMoisturePageAreTold) {
  auto form = open();
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::MoisturePage));
  CDataGrid* g = form->m_pageMoisture.Grid();
  ASSERT_EQ(g->RecordCount(), 4);
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZJ_ST"), QStringLiteral("20")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZJ_GT"), QStringLiteral("25")));
  EXPECT_TRUE(paneHas(QStringLiteral("直剪试验:试样ZK1-1慢剪含水率表第1行的湿土质量20.00小于干土质量25.00,不计算含水率")));
  ASSERT_TRUE(g->Update());
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select ZJ_HSL from ZhiJianHslRec where GCSY = ? and ZJ_SYXH = 1"), {project}), QVariant());
}

TEST_F(DirectShearFormTest, FewerThanTwoPointsDrawNothing) {
  ASSERT_TRUE(theApp().m_dbProject.Execute(
      QStringLiteral("insert into ZhiJianRec (GCSY,ZKBH,SYBH,ZJ_SYXH,ZJ_SYFF,ZJ_CZYL,ZJ_JYL,ZJ_SYCY) values (?,'ZK1','1',1,?,100,28,-1)"),
      {project, kSlow}));
  auto form = open();
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::CurvePage));
  EXPECT_EQ(form->m_pageCurve.Line(), nullptr);
  ASSERT_NE(form->m_pageCurve.Drawing(), nullptr);
  EXPECT_TRUE(form->m_pageCurve.Drawing()->IsEmpty());
  EXPECT_EQ(form->AngleEdit()->text(), QString());
  // Storing without a line clears the method's stored points.
  QTest::mouseClick(form->m_pageCurve.SaveButton(), Qt::LeftButton);
  EXPECT_EQ(value(QStringLiteral("select ZJ_MJ_X from ZhiJian")).toString(), QString());
}

// Each page as the technician sees it: the pictures go to PEDA_SCREENSHOTS when it is set.
TEST_F(DirectShearFormTest, PagesShowTheirGridsAndTheChart) {
  shearRecords(QStringLiteral("ZK1"), QStringLiteral("1"), kSlow);
  auto form = open();
  ASSERT_NO_FATAL_FAILURE(shotPages(form.get(), form->Sheet(), CDlgZJ::ShearPage, CDlgZJ::CurvePage, QStringLiteral("zj")));
}

// Two users with the form on ZK1-1: the other copy of the program stores a
// tester first; the calculator chosen then on this form's stale screen is
// refused naming the tester, the tester the other stored stays, and the
// form shows the row as stored. Chosen again it is stored, and the form's
// own saves after it are no refusal.
TEST_F(DirectShearFormTest, AStaleHeaderIsRefusedNamingWhatTheOtherStored) {
  shearRecords(QStringLiteral("ZK1"), QStringLiteral("1"), kSlow);
  summaryRow(QStringLiteral("ZhiJian"), QStringLiteral("ZK1"), QStringLiteral("1"));
  auto form = open();
  auto* tester = form->findChild<QComboBox*>(QStringLiteral("combo1146"));
  auto* calculator = form->findChild<QComboBox*>(QStringLiteral("combo1147"));
  ASSERT_TRUE(tester && calculator);
  ASSERT_TRUE(tester->currentText().isEmpty());
  ASSERT_TRUE(form->SaveSummary()) << "the results of the shown rows, on the row as read";
  const auto stored = [this](const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from ZhiJian where GCSY = ? and SYBH = '1' and ZKBH = 'ZK1'")
                                 .arg(QLatin1String(column)),
                             {project});
  };

  CADODataBase other;
  ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
  CADORecordset theirs(&other);
  ASSERT_TRUE(theirs.Open(QStringLiteral("select ZJ_SYFZR from ZhiJian where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                          {project}));
  ASSERT_TRUE(theirs.SetFieldValue(QStringLiteral("ZJ_SYFZR"), QStringLiteral("李明")));
  ASSERT_TRUE(theirs.Update()) << theirs.GetLastError().toStdString();

  const QString refusal =
      QStringLiteral("试样ZK1-1:表头的试验者已被其它程序修改,本次操作没有写入数据库,表头将重新读取数据!");
  calculator->setEditText(QStringLiteral("王工"));
  {
    ScriptedBoxes boxes;
    boxes.expect(refusal);
    EXPECT_FALSE(form->SaveSummary());
    EXPECT_EQ(boxes.shown(), QStringList{refusal});
  }
  EXPECT_EQ(stored("ZJ_SYFZR").toString(), QStringLiteral("李明"));
  EXPECT_TRUE(stored("ZJ_JSFZR").isNull() || stored("ZJ_JSFZR").toString().isEmpty());
  EXPECT_EQ(tester->currentText(), QStringLiteral("李明")) << "the header as stored";

  calculator->setEditText(QStringLiteral("王工"));
  EXPECT_TRUE(form->SaveSummary());
  EXPECT_TRUE(form->SaveSummary());
  calculator->setEditText(QStringLiteral("张工"));
  EXPECT_TRUE(form->SaveSummary());
  EXPECT_EQ(stored("ZJ_SYFZR").toString(), QStringLiteral("李明"));
  EXPECT_EQ(stored("ZJ_JSFZR").toString(), QStringLiteral("张工"));
}
