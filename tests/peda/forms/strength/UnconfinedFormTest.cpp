// The unconfined compression form on a real project database, driven as a
// technician drives it: dimensions and readings give strains and stresses
// and, as they are entered, both strengths and the sensitivity; the curve
// page draws the curves, stored with the results and shown again after a
// restart.
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <memory>

#include "peda/app/CPEDAApp.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/forms/strength/CDlgWCKY.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/CurveItems.h"
#include "peda/project/CDlgGrid.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "platform/ui/RecordsetModel.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {
using Page = CDlgWCKYJL;

class UnconfinedFormTest : public FormTest {
 protected:
  UnconfinedFormTest() : FormTest(QStringLiteral("P-1"), QStringLiteral("无侧限工程")) {}
  void SetUp() override {
    FormTest::SetUp();
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_WCKY")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_WCKY")});
  }

  std::unique_ptr<CDlgWCKY> open() { return FormTest::open<CDlgWCKY>(QStringLiteral("无侧限抗压强度"), 32821, QSize(1200, 760)); }
  static void setDims(CDlgWCKY* form, int type, const QStringList& values) {
    for (int d = 0; d < Page::DimensionCount; ++d) form->m_pageRecord.Edit(type, d)->setText(values.value(d));
  }
  // Readings of ZK1-1 as computed (strain %, stress kPa).
  void readings(int type, const QVector<QPointF>& points) {
    for (int i = 0; i < points.size(); ++i)
      // The strains and stresses as a frame printed them: typed, they stand.
      ASSERT_TRUE(exec(QStringLiteral("insert into WuCeKangYaRec (GCSY,ZKBH,SYBH,SYXH,WC_SYCY,WC_TYLX,WC_ZXBX,WC_LLHDS,WC_ZXYB,WC_ZXYL,"
                                      "WC_ZXYBQZ,WC_ZXYLQZ) values (?,'ZK1','1',?,-1,?,?,?,?,?,-1,-1)"),
                       {project, i + 1, type, points[i].x() * 0.8, points[i].y() / 2.5, points[i].x(), points[i].y()}));
  }
};
}  // namespace

TEST_F(UnconfinedFormTest, DimensionsAndReadingsGiveStrainAndStress) {
  auto form = open();
  // The apparatus fills both ring coefficients (1.438 N/0.01mm → 1.44).
  QComboBox* apparatus = form->Apparatus();
  ASSERT_GE(apparatus->findText(QStringLiteral("WC02")), 0);
  apparatus->setCurrentIndex(apparatus->findText(QStringLiteral("WC02")));
  form->OnInstrumentChanged();
  EXPECT_EQ(form->m_pageRecord.Edit(Page::Undisturbed, Page::Coefficient)->text(), QStringLiteral("1.44"));
  EXPECT_EQ(form->m_pageRecord.Edit(Page::Remoulded, Page::Coefficient)->text(), QStringLiteral("1.44"));
  // h0 8.00 cm, diameters 3.91, 3.90, 3.89 (A0 11.9459 cm²), C 1.50.
  setDims(form.get(), Page::Undisturbed, {QStringLiteral("8.00"), QStringLiteral("1.50"), QStringLiteral("3.91"),
                                          QStringLiteral("3.90"), QStringLiteral("3.89")});
  CDataGrid* g = form->m_pageRecord.GridOf(Page::Undisturbed);
  // 0.80 mm: 1.00 %; reading 20: 20 × 1.5 × 10 / 12.0666 = 24.86 kPa.
  ASSERT_TRUE(type(g, 0, QStringLiteral("WC_ZXBX"), QStringLiteral("0.80")));
  EXPECT_EQ(cell(g, 0, "SYXH").toInt(), 1);
  EXPECT_EQ(cell(g, 0, "WC_TYLX").toInt(), 0);
  EXPECT_EQ(cell(g, 0, "WC_SYCY").toInt(), -1);
  EXPECT_DOUBLE_EQ(cell(g, 0, "WC_ZXYB").toDouble(), 1.0);
  ASSERT_TRUE(type(g, 0, QStringLiteral("WC_LLHDS"), QStringLiteral("20")));
  EXPECT_DOUBLE_EQ(cell(g, 0, "WC_ZXYL").toDouble(), 24.86);
  // The strain goes with its deformation, and the stress with the strain.
  ASSERT_TRUE(type(g, 0, QStringLiteral("WC_ZXBX"), QString()));
  EXPECT_TRUE(cell(g, 0, "WC_ZXYB").isNull());
  EXPECT_TRUE(cell(g, 0, "WC_ZXYL").isNull());
  ASSERT_TRUE(type(g, 0, QStringLiteral("WC_ZXBX"), QStringLiteral("0.80")));
  EXPECT_DOUBLE_EQ(cell(g, 0, "WC_ZXYL").toDouble(), 24.86);
  ASSERT_TRUE(g->Update());
  // A remoulded reading belongs to the remoulded specimen; without its dimensions "计 算" says so.
  CDataGrid* r = form->m_pageRecord.GridOf(Page::Remoulded);
  ASSERT_TRUE(type(r, 0, QStringLiteral("WC_ZXBX"), QStringLiteral("0.40")));
  EXPECT_EQ(cell(r, 0, "WC_TYLX").toInt(), 1);
  ASSERT_TRUE(r->Update());
  boxes.expect(QStringLiteral("重塑试样：部分试样数据为空，请输入数据后再进行计算!"));
  QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select WC_ZXYL from WuCeKangYaRec where WC_TYLX = 0")).toDouble(), 24.86);

  // The next specimen shows no dimensions of its own and gets none written.
  form->MoveNextSpecimen();
  for (int d = 0; d < Page::DimensionCount; ++d) EXPECT_TRUE(form->m_pageRecord.Edit(Page::Undisturbed, d)->text().isEmpty()) << d;
  EXPECT_EQ(form->m_pageRecord.Edit(Page::Remoulded, Page::Coefficient)->text(), QString());
  form->MovePrevSpecimen();
  EXPECT_EQ(value(QStringLiteral("select count(*) from WuCeKangYaShiYangRec where SYBH = '2'")).toInt(), 0);
  EXPECT_EQ(form->m_pageRecord.Edit(Page::Undisturbed, Page::Height)->text(), QStringLiteral("8.00"));
  EXPECT_EQ(form->m_pageRecord.Edit(Page::Remoulded, Page::Coefficient)->text(), QStringLiteral("1.44"));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select WC_SBZJ from WuCeKangYaShiYangRec where SYBH = '1' and WC_TYLX = 0")).toDouble(), 3.91);
  EXPECT_EQ(value(QStringLiteral("select WC_YQBH from WuCeKangYa where SYBH = '1'")).toString(), QStringLiteral("WC02"));
}

TEST_F(UnconfinedFormTest, CurvesGiveStrengthsAndSensitivityAfterARestart) {
  // The undisturbed specimen fails at 70 kPa; the remoulded one still rises at 10 %.
  readings(0, {{1, 30}, {2, 52}, {3, 64}, {4, 70}, {5, 68}, {6, 63}});
  readings(1, {{2, 12}, {4, 20}, {6, 25}, {8, 27}, {10, 28}});
  auto form = open();
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgWCKY::CurvePage));
  CDlgWCKYQX& c = form->m_pageCurve;
  // Undo, redo and store carry the short tips, two blanks between the characters.
  for (const auto& [button, tip] :
       {std::pair{"button1174", "撤  消"}, {"button1175", "恢  复"}, {"button1206", "保  存"}})
    EXPECT_EQ(c.findChild<QPushButton*>(QString::fromLatin1(button))->toolTip(), QString::fromUtf8(tip)) << button;
  ASSERT_TRUE(c.Scale().has_value());
  // Strains to 10 %: steps of 2 %, L = 12; stresses to 70 kPa in steps of 7: H = 84 kPa.
  EXPECT_FLOAT_EQ(c.Scale()->length, 12.0f);
  EXPECT_EQ(c.Scale()->yStep, 7);
  EXPECT_NEAR(c.Scale()->k * c.Scale()->length, 84.0, 1e-4);
  ASSERT_NE(c.UndisturbedCurve(), nullptr);
  ASSERT_NE(c.RemouldedCurve(), nullptr);
  // The greatest measured stresses: 70 kPa, and 28 kPa where the remoulded test ended (below 15 %).
  const double qu = form->UndisturbedStrength(), qr = form->RemouldedStrength();
  EXPECT_DOUBLE_EQ(qu, 70.0);
  EXPECT_DOUBLE_EQ(qr, 28.0);
  EXPECT_EQ(form->Edit(1177)->text(), QString::number(qu, 'f', 2));
  EXPECT_EQ(form->Edit(1178)->text(), QString::number(qr, 'f', 2));
  // The sensitivity shown is the quotient of the strengths shown.
  EXPECT_EQ(form->Edit(1180)->text(), QString::number(qu / qr, 'f', 2));
  // Drawing either curve again gives the same values.
  c.GraphWnd().InvalObj(c.RemouldedCurve());
  c.GraphWnd().InvalObj(c.UndisturbedCurve());
  EXPECT_EQ(form->Edit(1180)->text(), QString::number(qu / qr, 'f', 2));

  QTest::mouseClick(c.SaveButton(), Qt::LeftButton);
  EXPECT_TRUE(value(QStringLiteral("select WC_YZX from WuCeKangYa")).toString().startsWith(QStringLiteral("0.00000,1.00000,2.00000,")));
  EXPECT_EQ(value(QStringLiteral("select WC_LX from WuCeKangYa")).toString().split(QLatin1Char(',')).size(), 4);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select WC_YZWCKYQD from WuCeKangYa")).toDouble(), qu);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select WC_LMD from WuCeKangYa")).toDouble(), physcalc::asWritten(qu / qr, 2));

  // The chart with both curves, written as DXF, reads clean in ezdxf.
  CDXF_3D picture;
  picture.InsertDxf(c.Drawing(), 0.0f, 0.0f);
  ASSERT_TRUE(c.UndisturbedCurve()->DrawDxf(&picture));
  ASSERT_TRUE(c.RemouldedCurve()->DrawDxf(&picture));
  QJsonObject r;
  ASSERT_NO_FATAL_FAILURE(readBackDxf(picture, QStringLiteral("wcky.dxf"), &r));
  const QJsonArray texts = r.value(QStringLiteral("texts")).toArray();
  EXPECT_TRUE(texts.contains(QStringLiteral("轴向应力与轴向应变关系曲线")));
  EXPECT_TRUE(texts.contains(QStringLiteral("■─原状试样; ◆─重塑试样")));
  EXPECT_TRUE(texts.contains(QStringLiteral("84")));
  EXPECT_EQ(r.value(QStringLiteral("dashed")).toInt(), 2);

  // After a restart the form and the summary table show the same.
  form.reset();
  auto again = open();
  EXPECT_EQ(again->Edit(1177)->text(), QString::number(qu, 'f', 2));
  EXPECT_EQ(again->Edit(1180)->text(), QString::number(qu / qr, 'f', 2));
  ASSERT_TRUE(again->Sheet()->SetActivePage(CDlgWCKY::CurvePage));
  ASSERT_NE(again->m_pageCurve.UndisturbedCurve(), nullptr);
  EXPECT_EQ(again->Edit(1178)->text(), QString::number(qr, 'f', 2));
  EXPECT_FALSE(paneHas(QStringLiteral("保存的应力应变曲线作废")));
  again.reset();
  {
    // The summary table shows what the form showed.
    theApp().m_nFormCommandId = 126;
    theApp().m_strFormTitle = QStringLiteral("无侧限抗压强度试验汇总表");
    CDlgGrid table;
    table.resize(1200, 600);
    table.show();
    QApplication::processEvents();
    ASSERT_EQ(table.m_wndGrid.RecordCount(), 1);
    // The form's two decimals, as a grid shows them: without trailing zeros.
    auto unpadded = [](double v) {
      QString s = QString::number(v, 'f', 2);
      while (s.endsWith(QLatin1Char('0'))) s.chop(1);
      if (s.endsWith(QLatin1Char('.'))) s.chop(1);
      return s;
    };
    EXPECT_EQ(table.m_wndGrid.Column(QStringLiteral("WC_YZWCKYQD")).CellText(0), unpadded(qu));
    EXPECT_EQ(table.m_wndGrid.Column(QStringLiteral("WC_CSWCKYQD")).CellText(0), unpadded(qr));
    EXPECT_EQ(table.m_wndGrid.Column(QStringLiteral("WC_LMD")).CellText(0), unpadded(qu / qr));
  }

  // A reading changed afterwards: the stored curves, laid through the
  // readings and not shaped, give way without a word to those the readings
  // now give, stored in their place, and the results follow the readings.
  const QString storedPoints = value(QStringLiteral("select WC_PTS from WuCeKangYa")).toString();
  ASSERT_TRUE(exec(QStringLiteral("update WuCeKangYaRec set WC_ZXYL = 90 where WC_TYLX = 0 and SYXH = 4")));
  auto third = open();
  ASSERT_TRUE(third->Sheet()->SetActivePage(CDlgWCKY::CurvePage));
  EXPECT_FALSE(paneHas(QStringLiteral("保存的应力应变曲线作废")));
  EXPECT_DOUBLE_EQ(third->UndisturbedStrength(), 90.0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select WC_YZWCKYQD from WuCeKangYa")).toDouble(), 90.0);
  EXPECT_FALSE(value(QStringLiteral("select WC_YZX from WuCeKangYa")).toString().isEmpty());
  EXPECT_NE(value(QStringLiteral("select WC_PTS from WuCeKangYa")).toString(), storedPoints);
}

// Strengths stored by an earlier program from the smoothed curve (82.92 and
// 32.08 kPa, above every measured stress) stay as stored while the specimen
// is only shown; "计 算" puts the readings' own peaks in their place (the
// readings without dimensions keep their strains and stresses, and the
// form says so), and they stay when the curves are drawn; a reading typed
// on gives new strengths at once, stored when its row is written.
TEST_F(UnconfinedFormTest, StrengthsAreTheMeasuredPeaksAsTheReadingsAreEntered) {
  {
    CADOSettleSuspended asStored(theApp().m_dbProject);
    readings(0, {{1, 40.10}, {2, 65.33}, {3, 78.90}, {4, 81.62}, {5, 79.45}, {6, 75.00}});
    readings(1, {{2, 12.50}, {4, 20.40}, {6, 26.80}, {8, 30.20}, {10, 31.98}, {12, 31.50}});
    ASSERT_TRUE(exec(
        QStringLiteral(
            "insert into WuCeKangYa (GCSY,ZKBH,SYBH,WC_YZWCKYQD,WC_CSWCKYQD,WC_LMD) values (?,'ZK1','1',82.92,32.08,2.58)"),
        {project}));
  }
  auto summary = [this](const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from WuCeKangYa where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'").arg(QLatin1String(column)),
                             {project});
  };
  auto form = open();
  ASSERT_EQ(form->ActivePage(), CDlgWCKY::RecordPage);
  EXPECT_EQ(form->Edit(1177)->text(), QStringLiteral("82.92"));
  EXPECT_STORED(summary("WC_YZWCKYQD"), 82.92);
  EXPECT_STORED(summary("WC_LMD"), 2.58);
  boxes.expect(QStringLiteral("原状试样：部分试样数据为空，请输入数据后再进行计算!"));
  QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
  EXPECT_EQ(form->Edit(1177)->text(), QStringLiteral("81.62"));
  EXPECT_EQ(form->Edit(1178)->text(), QStringLiteral("31.98"));
  EXPECT_EQ(form->Edit(1180)->text(), QStringLiteral("2.55"));  // 81.62 / 31.98
  EXPECT_STORED(summary("WC_YZWCKYQD"), 81.62);
  EXPECT_STORED(summary("WC_CSWCKYQD"), 31.98);
  EXPECT_STORED(summary("WC_LMD"), 2.55);

  // The curves through the readings overshoot them; the strengths stay the measured ones.
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgWCKY::CurvePage));
  CUndisturbedCurve* u = form->m_pageCurve.UndisturbedCurve();
  ASSERT_NE(u, nullptr);
  double peakY = 0.0;
  CFPoint peak;
  u->GetMaxPoint(&peakY, &peak);
  EXPECT_GT(peakY * form->m_pageCurve.Scale()->k, 81.62);
  EXPECT_EQ(form->Edit(1177)->text(), QStringLiteral("81.62"));
  EXPECT_EQ(form->Edit(1180)->text(), QStringLiteral("2.55"));
  QTest::mouseClick(form->m_pageCurve.SaveButton(), Qt::LeftButton);
  EXPECT_STORED(summary("WC_YZWCKYQD"), 81.62);
  // The stored guide runs to the 81.62 kPa reading at 4 %.
  const QStringList lx = summary("WC_LX").toString().split(QLatin1Char(','));
  ASSERT_EQ(lx.size(), 4);
  EXPECT_DOUBLE_EQ(lx[1].toDouble(), 4.0);

  // A further undisturbed reading, typed on the record page: 5.60 mm (7.00 %) and 75 divisions.
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgWCKY::RecordPage));
  setDims(form.get(), Page::Undisturbed, {QStringLiteral("8.00"), QStringLiteral("1.50"), QStringLiteral("3.91"),
                                          QStringLiteral("3.90"), QStringLiteral("3.89")});
  CDataGrid* g = form->m_pageRecord.GridOf(Page::Undisturbed);
  const int row = g->NewRowLine();
  focusCell(form.get(), g, row, QStringLiteral("WC_ZXBX"));
  keys(QStringLiteral("5.60"));
  press(Qt::Key_Tab);
  keys(QStringLiteral("75"));
  // A click back on the deformation leaves the reading and stays in the row
  // (Tab would write the row: the cells after the reading are computed).
  focusCell(form.get(), g, row, QStringLiteral("WC_ZXBX"));
  ASSERT_TRUE(g->DataChanged());
  const double stress = cell(g, row, "WC_ZXYL").toDouble();
  ASSERT_GT(stress, 81.62);
  EXPECT_EQ(form->Edit(1177)->text(), QString::number(stress, 'f', 2)) << "shown while the row is typed";
  EXPECT_STORED(summary("WC_YZWCKYQD"), 81.62);
  ASSERT_TRUE(g->Update());
  EXPECT_STORED(summary("WC_YZWCKYQD"), stress);
  EXPECT_STORED(summary("WC_LMD"), physcalc::asWritten(stress / 31.98, 2));

  // After a restart the form shows what is stored.
  form.reset();
  auto again = open();
  EXPECT_EQ(again->Edit(1177)->text(), QString::number(stress, 'f', 2));
  EXPECT_EQ(again->Edit(1178)->text(), QStringLiteral("31.98"));
}

TEST_F(UnconfinedFormTest, StrengthAt15PercentAndNoScaleWithoutReadings) {
  // Still rising at 18 %: the strength is the stress at 15 % strain.
  readings(0, {{3, 20}, {6, 35}, {9, 45}, {12, 52}, {15, 57}, {18, 60}});
  ASSERT_TRUE(exec(QStringLiteral("insert into WuCeKangYa (GCSY,ZKBH,SYBH,WC_YZWCKYQD,WC_CSWCKYQD,WC_LMD) values (?,'ZK1','2',80,40,2)"),
                   {project}));
  auto form = open();
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgWCKY::CurvePage));
  CUndisturbedCurve* u = form->m_pageCurve.UndisturbedCurve();
  ASSERT_NE(u, nullptr);
  EXPECT_DOUBLE_EQ(form->UndisturbedStrength(), 57.0);
  EXPECT_EQ(form->Edit(1180)->text(), QString());  // no remoulded curve: no sensitivity
  // Shown, the specimen gets no summary row; leaving it, the form makes the
  // row its readings call for, and the results are worked out onto it.
  EXPECT_EQ(count(QStringLiteral("WuCeKangYa"), QStringLiteral("SYBH = '1'")), 0);
  // ZK1-2 has no readings: no scale, nothing drawn, its stored results stay.
  form->MoveNextSpecimen();
  EXPECT_STORED(
      valueAfterRestart(QStringLiteral("select WC_YZWCKYQD from WuCeKangYa where GCSY = ? and SYBH = '1'"), {project}),
      57.0);
  EXPECT_TRUE(
      valueAfterRestart(QStringLiteral("select WC_LMD from WuCeKangYa where GCSY = ? and SYBH = '1'"), {project})
          .isNull());
  EXPECT_FALSE(form->m_pageCurve.Scale().has_value());
  EXPECT_EQ(form->m_pageCurve.UndisturbedCurve(), nullptr);
  EXPECT_EQ(form->Edit(1177)->text(), QStringLiteral("80.00"));
  EXPECT_EQ(form->Edit(1180)->text(), QStringLiteral("2.00"));
}

// Each page as the technician sees it: the pictures go to PEDA_SCREENSHOTS when it is set.
TEST_F(UnconfinedFormTest, PagesShowTheirGridsAndTheChart) {
  readings(0, {{1, 30}, {2, 52}, {3, 64}, {4, 70}, {5, 68}, {6, 63}});
  readings(1, {{2, 12}, {4, 20}, {6, 25}, {8, 27}, {10, 28}});
  auto form = open();
  ASSERT_NO_FATAL_FAILURE(shotPages(form.get(), form->Sheet(), CDlgWCKY::RecordPage, CDlgWCKY::CurvePage, QStringLiteral("wcky")));
}

// The stress, like the strain, takes typing (a frame's print-out): the
// stress typed stands until another cell of its row is edited, which
// computes it again. The strain typed over its deformation stays, and the
// stress follows it; so does the reading.
TEST_F(UnconfinedFormTest, TypedStressAndStrainStandUntilTheRowIsEditedAgain) {
  auto form = open();
  setDims(form.get(), Page::Undisturbed, {QStringLiteral("8.00"), QStringLiteral("1.50"), QStringLiteral("3.91"),
                                          QStringLiteral("3.90"), QStringLiteral("3.89")});
  CDataGrid* g = form->m_pageRecord.GridOf(Page::Undisturbed);
  ASSERT_TRUE(type(g, 0, QStringLiteral("WC_ZXBX"), QStringLiteral("0.80")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("WC_LLHDS"), QStringLiteral("20")));
  ASSERT_TRUE(g->Update());
  auto stored = [this](const char* column) {
    return valueAfterRestart(
        QStringLiteral("select %1 from WuCeKangYaRec where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'")
            .arg(QLatin1String(column)),
        {project});
  };
  EXPECT_STORED(stored("WC_ZXYL"), 24.86);
  focusCell(form.get(), g, 0, QStringLiteral("WC_ZXYL"));
  keys(QStringLiteral("25"));
  press(Qt::Key_Return);
  ASSERT_TRUE(!g->DataChanged() || g->Update());
  EXPECT_FALSE(paneHas(QStringLiteral("为计算值")));
  EXPECT_STORED(stored("WC_ZXYL"), 25.0);
  EXPECT_STORED(stored("WC_ZXYB"), 1.0);
  // The strain typed over its deformation stays, and the stress follows it:
  // 300 / (11.946 / (1 - 0.025)) = 24.49 kPa.
  focusCell(form.get(), g, 0, QStringLiteral("WC_ZXYB"));
  keys(QStringLiteral("2.50"));
  press(Qt::Key_Return);
  EXPECT_FALSE(paneHas(QStringLiteral("轴向应变为计算值")));
  ASSERT_TRUE(!g->DataChanged() || g->Update());
  EXPECT_STORED(stored("WC_ZXYB"), 2.5);
  EXPECT_STORED(stored("WC_ZXYL"), 24.49);
  // The deformation beside it takes the keys, and the strain follows.
  pane.clear();
  focusCell(form.get(), g, 0, QStringLiteral("WC_ZXBX"));
  keys(QStringLiteral("1.60"));
  press(Qt::Key_Return);
  EXPECT_FALSE(paneHas(QStringLiteral("为计算值")));
  ASSERT_TRUE(!g->DataChanged() || g->Update());
  EXPECT_STORED(stored("WC_ZXBX"), 1.60);
  EXPECT_STORED(stored("WC_ZXYB"), 2.0);
}

namespace {
// A header field takes the keys of a line edit: Ctrl+A selects its text (not
// the grid's rows), and a text that is no number ("8,5", "8,0" typed over
// the selection) is refused when the field is left, naming the field, which
// keeps its value; the grid is untouched.
TEST_F(UnconfinedFormTest, AHeaderFieldRefusesACommaAndKeepsItsValue) {
  auto form = open();
  setDims(form.get(), Page::Undisturbed, {QStringLiteral("8.00"), QStringLiteral("1.50"), QStringLiteral("3.91"),
                                          QStringLiteral("3.90"), QStringLiteral("3.89")});
  CDataGrid* g = form->m_pageRecord.GridOf(Page::Undisturbed);
  ASSERT_TRUE(type(g, 0, QStringLiteral("WC_ZXBX"), QStringLiteral("0.80")));
  ASSERT_TRUE(g->Update());
  QLineEdit* height = form->m_pageRecord.Edit(Page::Undisturbed, Page::Height);
  QApplication::setActiveWindow(form.get());
  waitForWindowActive(form.get());
  for (const char* typed : {"8,5", "8,0"}) {
    height->setFocus();
    ASSERT_TRUE(height->hasFocus());
    QTest::keyClick(height, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(height->selectedText(), QStringLiteral("8.00")) << typed;
    EXPECT_TRUE(g->SelectedBookmarks().isEmpty()) << typed;
    QTest::keyClicks(height, QString::fromLatin1(typed));
    EXPECT_EQ(height->text(), QString::fromLatin1(typed));
    boxes.expect(QStringLiteral("试样初始高度:“%1”不是数值").arg(QString::fromLatin1(typed)));
    QTest::keyClick(height, Qt::Key_Tab);
    EXPECT_EQ(height->text(), QStringLiteral("8.00")) << typed;
  }
  // Return in the field refuses a text that is no number the same way, before the grid moves on.
  height->setFocus();
  const int row = g->CurrentRow(), column = g->CurrentColumn();
  QTest::keyClick(height, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(height, QStringLiteral("1.438.0"));
  boxes.expect(QStringLiteral("试样初始高度:“1.438.0”不是数值"));
  QTest::keyClick(height, Qt::Key_Return);
  EXPECT_EQ(height->text(), QStringLiteral("8.00"));
  EXPECT_TRUE(height->hasFocus());
  EXPECT_EQ(height->selectedText(), QStringLiteral("8.00"));
  EXPECT_EQ(g->CurrentRow(), row);
  EXPECT_EQ(g->CurrentColumn(), column);
  // Home, Shift+End and a valid number go in as typed.
  height->setFocus();
  QTest::keyClick(height, Qt::Key_Home);
  QTest::keyClick(height, Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClicks(height, QStringLiteral("8.5"));
  QTest::keyClick(height, Qt::Key_Tab);
  EXPECT_EQ(height->text(), QStringLiteral("8.5"));
}

// The remoulded specimen typed as the paper goes: after a refused height the
// field keeps the focus with its text selected, so the dimensions typed next
// go into their own fields; Tab from the last one enters the remoulded grid,
// which takes the readings with Return row after row. Nothing goes into the
// undisturbed grid or into a cell beside the cursor.
TEST_F(UnconfinedFormTest, AfterARefusedHeaderValueTheReadingsLandInTheGridTheUserIsIn) {
  auto form = open();
  QApplication::setActiveWindow(form.get());
  waitForWindowActive(form.get());
  CDataGrid* r = form->m_pageRecord.GridOf(Page::Remoulded);
  CDataGrid* u = form->m_pageRecord.GridOf(Page::Undisturbed);
  // The technician was last in the undisturbed grid, then clicks the remoulded height.
  focusCell(form.get(), u, u->NewRowLine(), QStringLiteral("WC_ZXBX"));
  QLineEdit* height = form->m_pageRecord.Edit(Page::Remoulded, Page::Height);
  QTest::mouseClick(height, Qt::LeftButton);
  ASSERT_TRUE(height->hasFocus());
  keys(QStringLiteral("8,0"));
  boxes.expect(QStringLiteral("试样初始高度:“8,0”不是数值"));
  press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), height) << "the refused field keeps the focus";
  EXPECT_EQ(height->text(), QString());
  for (const char* text : {"8.0", "1.50", "3.91", "3.90", "3.89"}) {
    keys(QString::fromLatin1(text));
    press(Qt::Key_Tab);
  }
  for (int d = 0; d < Page::DimensionCount; ++d)
    EXPECT_EQ(form->m_pageRecord.Edit(Page::Remoulded, d)->text(),
              QString::fromLatin1(std::array{"8.0", "1.50", "3.91", "3.90", "3.89"}[d]))
        << d;
  ASSERT_TRUE(r->isAncestorOf(QApplication::focusWidget())) << "Tab from the last dimension enters the remoulded grid";
  ASSERT_EQ(r->Column(r->CurrentColumn()).DataField(), QStringLiteral("WC_ZXBX"));
  for (const char* text : {"0.8", "20", "1.6", "35"}) {
    keys(QString::fromLatin1(text));
    press(Qt::Key_Return);
  }
  EXPECT_EQ(u->RowCount(), 0) << "nothing in the undisturbed grid";
  form.reset();
  EXPECT_EQ(
      valueAfterRestart(QStringLiteral("select group_concat(WC_ZXBX || '/' || WC_LLHDS || '/' || WC_ZXYB, ' ') from "
                                       "(select * from WuCeKangYaRec where GCSY = ? and WC_TYLX = 1 order by SYXH)"),
                        {project})
          .toString(),
      QStringLiteral("0.8/20.0/1.0 1.6/35.0/2.0"));
  EXPECT_EQ(
      valueAfterRestart(QStringLiteral("select count(*) from WuCeKangYaRec where GCSY = ? and WC_TYLX = 0"), {project})
          .toInt(),
      0);
  EXPECT_STORED(
      valueAfterRestart(QStringLiteral("select WC_CSGD from WuCeKangYaShiYangRec where GCSY = ? and WC_TYLX = 1"),
                        {project}),
      8.0);
  EXPECT_STORED(
      valueAfterRestart(QStringLiteral("select WC_LLHXS from WuCeKangYaShiYangRec where GCSY = ? and WC_TYLX = 1"),
                        {project}),
      1.5);
}

// The dimensions typed in one go, each refused height answered on its box on
// the screen: the box gives the focus back to the height, whose text with a
// comma or with two decimal points is refused as Tab leaves it, so the
// correction replaces it and the dimensions typed after it land each in its
// own field.
TEST_F(UnconfinedFormTest, ARefusedHeightAnsweredOnItsBoxKeepsTheFocusForTheCorrection) {
  auto form = open();
  QApplication::setActiveWindow(form.get());
  waitForWindowActive(form.get());
  QLineEdit* height = form->m_pageRecord.Edit(Page::Undisturbed, Page::Height);
  height->setFocus();
  OnScreenBoxes onScreen;
  for (const char* wrong : {"8,0", "8.08.0"}) {
    keys(QString::fromLatin1(wrong));
    press(Qt::Key_Tab);
    // The window system makes the form's window active again once the box is gone.
    QApplication::setActiveWindow(form.get());
    waitForWindowActive(form.get());
    ASSERT_EQ(QApplication::focusWidget(), height) << wrong << ": the refused field has the focus after its box";
    EXPECT_EQ(height->text(), QString()) << wrong;
  }
  ASSERT_EQ(onScreen.shown().size(), 2);
  EXPECT_TRUE(onScreen.shown()[0].contains(QStringLiteral("试样初始高度:“8,0”不是数值")));
  EXPECT_TRUE(onScreen.shown()[1].contains(QStringLiteral("试样初始高度:“8.08.0”不是数值")));
  const std::array<const char*, Page::DimensionCount> typed{"8.0", "1.43", "3.91", "3.90", "3.89"};
  for (const char* text : typed) {
    keys(QString::fromLatin1(text));
    press(Qt::Key_Tab);
  }
  for (int d = 0; d < Page::DimensionCount; ++d)
    EXPECT_EQ(form->m_pageRecord.Edit(Page::Undisturbed, d)->text(), QString::fromLatin1(typed[d])) << d;
  EXPECT_EQ(onScreen.shown().size(), 2);
}

// A deformation with a comma is refused by its box; the refused text stays
// selected in the cell, the correction's Return takes it and moves on, and
// the ring reading typed next lands beside it.
TEST_F(UnconfinedFormTest, ReadingsAfterACorrectedTypeMismatchLandCellForCell) {
  auto form = open();
  setDims(form.get(), Page::Undisturbed, {QStringLiteral("8.00"), QStringLiteral("1.50"), QStringLiteral("3.91"),
                                          QStringLiteral("3.90"), QStringLiteral("3.89")});
  CDataGrid* g = form->m_pageRecord.GridOf(Page::Undisturbed);
  focusCell(form.get(), g, g->NewRowLine(), QStringLiteral("WC_ZXBX"));
  keys(QStringLiteral("6,4"));
  boxes.expect(QStringLiteral("数据类型不匹配!"));
  press(Qt::Key_Return);
  ASSERT_TRUE(g->IsEditActive());
  keys(QStringLiteral("6.4"));
  press(Qt::Key_Return);
  keys(QStringLiteral("36"));
  press(Qt::Key_Return);
  EXPECT_FALSE(g->DataChanged());
  EXPECT_EQ(valueAfterRestart(
                QStringLiteral("select WC_ZXBX || '/' || WC_LLHDS from WuCeKangYaRec where GCSY = ? and WC_TYLX = 0"),
                {project})
                .toString(),
            QStringLiteral("6.4/36.0"));
}
}  // namespace

// A dimension is stored the moment its box is left: the readings' strains
// and stresses and the strength follow it at once, in the database (read as
// a program started after a kill reads it) and on screen; a specimen without
// dimensions gets its row for the first one typed, before any reading.
TEST_F(UnconfinedFormTest, ADimensionIsStoredAndFollowedWhenItsBoxIsLeft) {
  summaryRow(QStringLiteral("WuCeKangYa"), QStringLiteral("ZK1"), QStringLiteral("1"));
  ASSERT_TRUE(exec(QStringLiteral("insert into WuCeKangYaShiYangRec (GCSY,ZKBH,SYBH,WC_TYLX,WC_CSGD,WC_LLHXS,WC_SBZJ,WC_ZBZJ,WC_XBZJ) "
                                  "values (?,'ZK1','1',0,8,1.5,3.91,3.90,3.89)"),
                   {project}));
  const double readingsAt[4][2] = {{0.4, 20}, {0.8, 40}, {1.6, 48}, {2.4, 47}};
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(exec(QStringLiteral("insert into WuCeKangYaRec (GCSY,ZKBH,SYBH,SYXH,WC_SYCY,WC_TYLX,WC_ZXBX,WC_LLHDS) "
                                    "values (?,'ZK1','1',?,-1,0,?,?)"),
                     {project, i + 1, readingsAt[i][0], readingsAt[i][1]}));
  const QString strengthSql = QStringLiteral("select WC_YZWCKYQD from WuCeKangYa where SYBH = '1'");
  // 48 × 1.5 × 10 × (1 - 2.00 %) / 11.9459 cm².
  ASSERT_DOUBLE_EQ(value(strengthSql).toDouble(), 59.07);
  auto form = open();
  CDataGrid* g = form->m_pageRecord.GridOf(Page::Undisturbed);
  QLineEdit* height = form->m_pageRecord.Edit(Page::Undisturbed, Page::Height);
  ASSERT_EQ(height->text(), QStringLiteral("8.00"));

  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), height, QStringLiteral("8.2")));
  leaveBox();
  // 0.4, 0.8, 1.6 and 2.4 mm of 82 mm; the peak 48 × 15 × (1 - 1.95 %) / 11.9459.
  const double strains[] = {0.49, 0.98, 1.95, 2.93};
  for (int i = 0; i < 4; ++i) {
    const QString strainSql = QStringLiteral("select WC_ZXYB from WuCeKangYaRec where SYBH = '1' and SYXH = %1").arg(i + 1);
    EXPECT_DOUBLE_EQ(valueAfterRestart(strainSql).toDouble(), strains[i]) << i;
    EXPECT_DOUBLE_EQ(cell(g, i, "WC_ZXYB").toDouble(), strains[i]) << i;
  }
  EXPECT_DOUBLE_EQ(valueAfterRestart(QStringLiteral("select WC_CSGD from WuCeKangYaShiYangRec where SYBH = '1'")).toDouble(), 8.2);
  EXPECT_DOUBLE_EQ(valueAfterRestart(strengthSql).toDouble(), 59.10);
  EXPECT_EQ(form->Edit(1177)->text(), QStringLiteral("59.10"));

  // The next specimen has no dimensions: its first one typed makes its row at once.
  form->MoveNextSpecimen();
  ASSERT_EQ(form->Specimen(), QStringLiteral("2"));
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), form->m_pageRecord.Edit(Page::Remoulded, Page::Height), QStringLiteral("7.9")));
  leaveBox(Qt::Key_Return);
  EXPECT_DOUBLE_EQ(
      valueAfterRestart(QStringLiteral("select WC_CSGD from WuCeKangYaShiYangRec where SYBH = '2' and WC_TYLX = 1")).toDouble(),
      7.9);
  // Passing through a box stores nothing.
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), form->m_pageRecord.Edit(Page::Undisturbed, Page::Top), QString()));
  leaveBox();
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select count(*) from WuCeKangYaShiYangRec where SYBH = '2'")).toInt(), 1);
}
