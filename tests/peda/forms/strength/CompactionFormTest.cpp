// The compaction form on a real project database, driven as a technician
// drives it: moulds and tins fill their masses, "计 算" pairs the records by
// number, the curve page lays the curve through the points in order of
// moisture and gives maximum dry density and optimum moisture, stored with
// the curve and shown again after a restart.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <memory>

#include "peda/app/CPEDAApp.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/forms/strength/CDlgJS.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/project/CDlgGrid.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {

class CompactionFormTest : public FormTest {
 protected:
  CompactionFormTest() : FormTest(QStringLiteral("P-1"), QStringLiteral("击实工程")) {}
  void SetUp() override {
    FormTest::SetUp();
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_JSSY")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_JSSY")});
  }

  std::unique_ptr<CDlgJS> open() { return FormTest::open<CDlgJS>(QStringLiteral("击实"), 32808); }
  // Five compaction points of ZK1-1, numbered out of the order of their
  // moisture (point 2 is the wettest but one): two tins and the wet density each.
  void fivePoints(const QString& specimen = QStringLiteral("1")) {
    const double rows[5][4] = {{12.05, 12.15, 1.93}, {15.9, 16.1, 2.16}, {14.1, 14.3, 2.09}, {18.0, 18.2, 2.11}, {19.8, 20.0, 2.04}};
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(exec(QStringLiteral("insert into JsHslRec (GCSY,ZKBH,SYBH,SYXH,JSHSL_SYCY,JSHSL_HSL1,JSHSL_HSL2) values (?,'ZK1',?,?,-1,?,?)"),
                       {project, specimen, i + 1, rows[i][0], rows[i][1]}));
      ASSERT_TRUE(exec(QStringLiteral("insert into JsGmdRec (GCSY,ZKBH,SYBH,SYXH,JSGMD_SYCY,JSGMD_SMD) values (?,'ZK1',?,?,-1,?)"),
                       {project, specimen, i + 1, rows[i][2]}));
    }
  }
};
}  // namespace

TEST_F(CompactionFormTest, RecordRowsTakeMouldAndTinMasses) {
  auto form = open();
  CDataGrid* d = form->m_pageRecord.DensityGrid();
  CDataGrid* m = form->m_pageRecord.MoistureGrid();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(m, nullptr);
  // Mould T1: 2.0864 kg, 947.4 cm³; with soil 3986.4 g: 1900.00 g, 1900.00 / 947.4 = 2.0055 → 2.01.
  ASSERT_TRUE(type(d, 0, QStringLiteral("JSGMD_TH"), QStringLiteral("T1")));
  EXPECT_EQ(cell(d, 0, "SYXH").toInt(), 1);
  EXPECT_EQ(cell(d, 0, "JSGMD_SYCY").toInt(), -1);
  EXPECT_DOUBLE_EQ(cell(d, 0, "JSGMD_TZ").toDouble(), 2.0864);
  EXPECT_DOUBLE_EQ(cell(d, 0, "JSGMD_TTJ").toDouble(), 947.4);
  ASSERT_TRUE(type(d, 0, QStringLiteral("JSGMD_TTZ"), QStringLiteral("3986.4")));
  EXPECT_DOUBLE_EQ(cell(d, 0, "JSGMD_SYZ").toDouble(), 1900.0);
  EXPECT_DOUBLE_EQ(cell(d, 0, "JSGMD_SMD").toDouble(), 2.01);
  // The mould's mass cannot be typed; an unknown mould says so.
  EXPECT_FALSE(type(d, 0, QStringLiteral("JSGMD_TZ"), QStringLiteral("1")));
  ASSERT_TRUE(type(d, 0, QStringLiteral("JSGMD_TH"), QStringLiteral("T9")));
  EXPECT_TRUE(paneHas(QStringLiteral("击实筒表中没有筒号为 T9 的击实筒")));
  EXPECT_DOUBLE_EQ(cell(d, 0, "JSGMD_TZ").toDouble(), 2.0864);
  // The second point is numbered on and takes part like the first.
  ASSERT_TRUE(d->Update());
  ASSERT_TRUE(type(d, 1, QStringLiteral("JSGMD_TH"), QStringLiteral("T2")));
  EXPECT_EQ(cell(d, 1, "SYXH").toInt(), 2);
  EXPECT_EQ(cell(d, 1, "JSGMD_SYCY").toInt(), -1);
  ASSERT_TRUE(d->Update());

  // Tin 2 (17.320 g): 47.67 and 42.12 with the tin give 30.35 and 24.80 g, 22.38 %.
  ASSERT_TRUE(type(m, 0, QStringLiteral("JSHSL_HH1"), QStringLiteral("2")));
  EXPECT_DOUBLE_EQ(cell(m, 0, "JSHSL_HZL1").toDouble(), 17.32);
  ASSERT_TRUE(type(m, 0, QStringLiteral("JSHSL_HZST1"), QStringLiteral("47.67")));
  ASSERT_TRUE(type(m, 0, QStringLiteral("JSHSL_HZGT1"), QStringLiteral("42.12")));
  EXPECT_DOUBLE_EQ(cell(m, 0, "JSHSL_ST1").toDouble(), 30.35);
  EXPECT_DOUBLE_EQ(cell(m, 0, "JSHSL_GT1").toDouble(), 24.80);
  EXPECT_DOUBLE_EQ(cell(m, 0, "JSHSL_HSL1").toDouble(), 22.38);
  // The second tin from its soil masses: the gross masses follow with the tin known.
  ASSERT_TRUE(type(m, 0, QStringLiteral("JSHSL_HH2"), QStringLiteral("4")));
  ASSERT_TRUE(type(m, 0, QStringLiteral("JSHSL_ST2"), QStringLiteral("30.35")));
  ASSERT_TRUE(type(m, 0, QStringLiteral("JSHSL_GT2"), QStringLiteral("24.80")));
  EXPECT_DOUBLE_EQ(cell(m, 0, "JSHSL_HZST2").toDouble(), 44.75);
  EXPECT_DOUBLE_EQ(cell(m, 0, "JSHSL_HSL2").toDouble(), 22.38);
  ASSERT_TRUE(type(m, 0, QStringLiteral("JSHSL_HH2"), QStringLiteral("X")));
  EXPECT_TRUE(paneHas(QStringLiteral("铝盒表中没有盒号为 X 的铝盒")));
  ASSERT_TRUE(m->Update());
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select JSHSL_HSL1 from JsHslRec")).toDouble(), 22.38);
}

// Without a mould number the mould's mass and volume are typed and used. A
// mould from the table replaces them with a word; its cells are then locked
// (a key says why), tinted and tipped with the mould, also after a restart.
TEST_F(CompactionFormTest, TypedMouldMassAndVolumeStayUntilAMouldIsChosen) {
  const QString mass = QStringLiteral("JSGMD_TZ"), volume = QStringLiteral("JSGMD_TTJ");
  auto stored = [this](const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from JsGmdRec where GCSY = ? and SYBH = '1' and SYXH = 1").arg(QLatin1String(column)),
                             {project});
  };
  auto tint = [](CDataGrid* d, const QString& field) {
    CGridStyle style;
    emit d->fetchCellStyle(d->RowBookmark(0), d->ColumnIndex(field), &style);
    return style.background;
  };
  auto form = open();
  CDataGrid* d = form->m_pageRecord.DensityGrid();
  ASSERT_NE(d, nullptr);
  // 4.3 kg, 950 cm3 and 6200 g of mould and soil: 1900.00 g of soil, 2.00 g/cm3.
  focusCell(form.get(), d, d->NewRowLine(), mass);
  keys(QStringLiteral("4.3"));
  tabTo(d, volume);
  keys(QStringLiteral("950"));
  tabTo(d, QStringLiteral("JSGMD_TTZ"));
  keys(QStringLiteral("6200"));
  press(Qt::Key_Return);
  ASSERT_TRUE(d->Update());
  EXPECT_STORED(stored("JSGMD_TZ"), 4.3);
  EXPECT_STORED(stored("JSGMD_TTJ"), 950.0);
  EXPECT_STORED(stored("JSGMD_SYZ"), 1900.0);
  EXPECT_STORED(stored("JSGMD_SMD"), 2.0);
  EXPECT_FALSE(tint(d, mass).isValid());

  // Mould T1 (2.0864 kg, 947.4 cm3) chosen for the point: the table's values, and a word for the typed ones.
  focusCell(form.get(), d, 0, QStringLiteral("JSGMD_TH"));
  keys(QStringLiteral("T1"));
  press(Qt::Key_Return);
  EXPECT_DOUBLE_EQ(cell(d, 0, "JSGMD_TZ").toDouble(), 2.0864);
  EXPECT_DOUBLE_EQ(cell(d, 0, "JSGMD_TTJ").toDouble(), 947.4);
  EXPECT_TRUE(paneHas(QStringLiteral("击实试验:试样ZK1-1第1点的筒质量、筒容积按筒号T1取击实筒表中的2.0864 kg、947.40 cm3,"
                                     "输入的4.3000 kg、950.00 cm3不再使用")));
  // Now the table's: a key into the mass is refused, and says why.
  focusCell(form.get(), d, 0, mass);
  keys(QStringLiteral("5"));
  EXPECT_FALSE(d->IsEditActive());
  EXPECT_DOUBLE_EQ(cell(d, 0, "JSGMD_TZ").toDouble(), 2.0864);
  EXPECT_TRUE(paneHas(QStringLiteral("击实试验:试样ZK1-1第1点的筒质量取自击实筒表(筒号T1),不能输入")));
  EXPECT_TRUE(d->Column(mass).FetchStyle());
  EXPECT_TRUE(tint(d, mass).isValid());
  EXPECT_TRUE(tint(d, volume).isValid());
  QString tip;
  emit d->fetchCellTips(d->SplitCount() - 1, d->ColumnIndex(volume), 0, &tip);
  EXPECT_EQ(tip, QStringLiteral("筒容积取自击实筒表:筒号T1,947.40 cm3"));
  ASSERT_TRUE(d->Update());
  ASSERT_TRUE(d->SetCurrentCell(d->NewRowLine(), d->ColumnIndex(QStringLiteral("JSGMD_TH"))));
  shot(form.get(), QStringLiteral("js_mould_from_table.png"));
  form.reset();

  // Reopened on the same database: the table's values, still marked as such.
  auto again = open();
  CDataGrid* d2 = again->m_pageRecord.DensityGrid();
  EXPECT_STORED(stored("JSGMD_TZ"), 2.0864);
  EXPECT_TRUE(tint(d2, mass).isValid());
  pane.clear();
  focusCell(again.get(), d2, 0, volume);
  keys(QStringLiteral("9"));
  EXPECT_TRUE(paneHas(QStringLiteral("筒容积取自击实筒表(筒号T1)")));
}

// A tin's mass comes from the tin table as the table gives it (tin 1:
// 15.805 g), is stored and shown so, and the soil masses are worked out from
// it. Its cell cannot be typed into: it looks read-only, its tip and a pane
// line say why. The mass of a tin not yet numbered is not locked.
TEST_F(CompactionFormTest, TinMassesAreStoredAsUsedAndTheirCellsSayWhyTheyAreLocked) {
  auto form = open();
  CDataGrid* m = form->m_pageRecord.MoistureGrid();
  ASSERT_NE(m, nullptr);
  focusCell(form.get(), m, m->NewRowLine(), QStringLiteral("JSHSL_HH1"));
  keys(QStringLiteral("1"));
  tabTo(m, QStringLiteral("JSHSL_HZST1"));
  keys(QStringLiteral("47.67"));
  tabTo(m, QStringLiteral("JSHSL_HZGT1"));
  keys(QStringLiteral("42.12"));
  press(Qt::Key_Tab);
  // 47.67 − 15.805 = 31.865 and 42.12 − 15.805 = 26.315, to two places.
  EXPECT_DOUBLE_EQ(cell(m, 0, "JSHSL_HZL1").toDouble(), 15.805);
  EXPECT_EQ(m->Column(QStringLiteral("JSHSL_HZL1")).CellText(0), QStringLiteral("15.805"));
  EXPECT_FALSE(paneHas(QStringLiteral("质量取自铝盒表"))) << "passing the cell says nothing";
  // A key into the tin's mass is refused, and says why.
  focusCell(form.get(), m, 0, QStringLiteral("JSHSL_HZL1"));
  keys(QStringLiteral("5"));
  EXPECT_FALSE(m->IsEditActive());
  EXPECT_DOUBLE_EQ(cell(m, 0, "JSHSL_HZL1").toDouble(), 15.805);
  EXPECT_TRUE(paneHas(QStringLiteral("击实试验:试样ZK1-1第1点的盒1质量取自铝盒表(盒号1),不能输入;要换盒质量请改盒号")));
  CGridStyle style;
  emit m->fetchCellStyle(m->RowBookmark(0), m->ColumnIndex(QStringLiteral("JSHSL_HZL1")), &style);
  EXPECT_TRUE(style.background.isValid());
  EXPECT_NE(style.background, QColor(Qt::white));
  QString tip;
  emit m->fetchCellTips(m->SplitCount() - 1, m->ColumnIndex(QStringLiteral("JSHSL_HZL1")), 0, &tip);
  EXPECT_EQ(tip, QStringLiteral("盒质量取自铝盒表:盒号1,15.805 g;不能输入,要换盒质量请改盒号"));
  tip.clear();
  emit m->fetchCellTips(m->SplitCount() - 1, m->ColumnIndex(QStringLiteral("JSHSL_HZL2")), 0, &tip);
  EXPECT_EQ(tip, QStringLiteral("盒质量取自铝盒表:输入盒号后自动填入;铝盒表中没有的盒,在此输入盒质量"));
  style = CGridStyle();
  emit m->fetchCellStyle(m->RowBookmark(0), m->ColumnIndex(QStringLiteral("JSHSL_HZL2")), &style);
  EXPECT_FALSE(style.background.isValid()) << "tin 2 has no number: its mass is not locked";
  ASSERT_TRUE(m->Update());
  shot(form.get(), QStringLiteral("js_tin_mass.png"));
  form.reset();
  const QString row = QStringLiteral("select %1 from JsHslRec where GCSY = ? and SYBH = '1' and SYXH = 1");
  EXPECT_STORED(valueAfterRestart(row.arg(QStringLiteral("JSHSL_HZL1")), {project}), 15.805);
  const double wet = valueAfterRestart(row.arg(QStringLiteral("JSHSL_ST1")), {project}).toDouble();
  const double dry = valueAfterRestart(row.arg(QStringLiteral("JSHSL_GT1")), {project}).toDouble();
  EXPECT_NEAR(wet, 31.865, 0.0051);
  EXPECT_NEAR(dry, 26.315, 0.0051);
}

// The zero-air-voids line of points densest at low moisture rises far above
// the chart (Gs 2.75: 2.25 g/cm3 at 8 %, the frame ends at 2.0): only its
// part inside the frame is drawn, ending on the frame's top.
TEST_F(CompactionFormTest, SaturationLineStaysInsideTheChartFrame) {
  const double rows[4][2] = {{8.0, 1.90}, {10.0, 1.88}, {12.0, 1.85}, {14.0, 1.80}};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(exec(
        QStringLiteral("insert into JsHslRec (GCSY,ZKBH,SYBH,SYXH,JSHSL_SYCY,JSHSL_PJHSL) values (?,'ZK1','1',?,-1,?)"),
        {project, i + 1, rows[i][0]}));
    ASSERT_TRUE(exec(
        QStringLiteral("insert into JsGmdRec (GCSY,ZKBH,SYBH,SYXH,JSGMD_SYCY,JSGMD_GMD) values (?,'ZK1','1',?,-1,?)"),
        {project, i + 1, rows[i][1]}));
  }
  ASSERT_TRUE(exec(QStringLiteral("insert into BiZhong (GCSY,ZKBH,SYBH,BZ_BZV) values (?,'ZK1','1',2.75)"), {project}));
  auto form = open();
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgJS::CurvePage));
  CDlgJSQX& c = form->m_pageCurve;
  ASSERT_TRUE(c.HasFrame());
  ASSERT_NEAR(c.Frame().y1, 2.0, 1e-6);
  const double height = c.Frame().height, width = c.Frame().lines;
  ASSERT_GE(c.SaturationPoints().size(), 2);
  for (const QPointF& p : c.SaturationPoints()) {
    EXPECT_GE(p.y(), -1e-6);
    EXPECT_LE(p.y(), height + 1e-4);
    EXPECT_GE(p.x(), -1e-6);
    EXPECT_LE(p.x(), width + 1e-6);
  }
  // The line ends on the frame's top: 2.0 g/cm3 at 100 / 2.0 − 100 / 2.75 = 13.64 %.
  EXPECT_NEAR(c.SaturationPoints().back().y(), height, 1e-3);
  EXPECT_NEAR(c.Frame().moistureAt(float(c.SaturationPoints().back().x())), 100.0 / 2.0 - 100.0 / 2.75, 1e-3);
  ASSERT_NE(c.SaturationCurve(), nullptr);
  ASSERT_NE(c.SaturationCurve()->Picture(), nullptr);
  EXPECT_LE(c.SaturationCurve()->Picture()->GetFRect().top, height * 1.01);
  shot(form.get(), QStringLiteral("js_saturation_clipped.png"));
}

// Tin weighings no soil can give are said with specimen, point and tin, and
// give no moisture.
TEST_F(CompactionFormTest, ImpossibleTinWeighingsAreToldAndGiveNoMoisture) {
  auto form = open();
  CDataGrid* m = form->m_pageRecord.MoistureGrid();
  ASSERT_NE(m, nullptr);
  // Tin 2 weighs 17.32 g: 10 g with wet soil is less than the tin.
  ASSERT_TRUE(type(m, 0, QStringLiteral("JSHSL_HH1"), QStringLiteral("2")));
  ASSERT_TRUE(type(m, 0, QStringLiteral("JSHSL_HZST1"), QStringLiteral("10")));
  EXPECT_TRUE(paneHas(QStringLiteral("击实试验:试样ZK1-1第1点盒1的盒加湿土质量10.00小于盒质量17.32,不计算含水率")));
  EXPECT_TRUE(cell(m, 0, "JSHSL_ST1").isNull());
  // Tin 2 of the point: wet soil 20 below dry soil 25.
  ASSERT_TRUE(type(m, 0, QStringLiteral("JSHSL_ST2"), QStringLiteral("20")));
  ASSERT_TRUE(type(m, 0, QStringLiteral("JSHSL_GT2"), QStringLiteral("25")));
  EXPECT_TRUE(paneHas(QStringLiteral("击实试验:试样ZK1-1第1点盒2的湿土质量20.00小于干土质量25.00,不计算含水率")));
  ASSERT_TRUE(m->Update());
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select JSHSL_HSL2 from JsHslRec where GCSY = ?"), {project}), QVariant());
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select JSHSL_ST2 from JsHslRec where GCSY = ?"), {project}), 20.0);
}

// A moisture point typed in the paper's order with Return: tin, wet and dry
// weighing, for each of the two tins. Return passes over the tin's mass the
// tin table fills and over the soil masses and moistures the program
// computes, so every weighing lands in its own cell; Return on the last one
// writes the point. A weighing no soil can give names the point the row
// will be and the tin's mass with its own decimals; the line goes when the
// weighing is corrected.
TEST_F(CompactionFormTest, ReturnTakesAMoisturePointInThePapersOrder) {
  auto form = open();
  CDataGrid* m = form->m_pageRecord.MoistureGrid();
  ASSERT_NE(m, nullptr);
  focusCell(form.get(), m, m->NewRowLine(), QStringLiteral("JSHSL_HH1"));
  // Tin 1 (15.805 g): a wet weighing of 10 g is less than the tin.
  keys(QStringLiteral("1"));
  press(Qt::Key_Return);
  ASSERT_EQ(m->Column(m->CurrentColumn()).DataField(), QStringLiteral("JSHSL_HZST1"));
  keys(QStringLiteral("10"));
  press(Qt::Key_Return);
  const QString fault = QStringLiteral("击实试验:试样ZK1-1第1点盒1的盒加湿土质量10.00小于盒质量15.805,不计算含水率");
  EXPECT_TRUE(paneHas(fault)) << pane.join(QLatin1Char('|')).toStdString();
  focusCell(form.get(), m, 0, QStringLiteral("JSHSL_HZST1"));
  keys(QStringLiteral("47.67"));
  press(Qt::Key_Return);
  EXPECT_FALSE(paneHas(fault)) << "corrected, the line goes";
  // Tin 1: 47.67 and 42.12; tin 2 (17.320 g): 49.50 and 43.70.
  for (const char* text : {"42.12", "2", "49.50", "43.70"}) {
    keys(QString::fromLatin1(text));
    press(Qt::Key_Return);
  }
  EXPECT_FALSE(m->DataChanged()) << "Return on the last weighing wrote the point";
  EXPECT_EQ(m->Column(m->CurrentColumn()).DataField(), QStringLiteral("JSHSL_HH1")) << "the next point's first tin";
  // A key on the tin mass of the next point, begun with tin 1, names the point it will be.
  focusCell(form.get(), m, m->NewRowLine(), QStringLiteral("JSHSL_HH1"));
  keys(QStringLiteral("1"));
  press(Qt::Key_Return);
  ASSERT_EQ(m->Column(m->CurrentColumn()).DataField(), QStringLiteral("JSHSL_HZST1")) << "Return passes the table's mass";
  focusCell(form.get(), m, m->CurrentRow(), QStringLiteral("JSHSL_HZL1"));
  keys(QStringLiteral("5"));
  EXPECT_FALSE(m->IsEditActive());
  EXPECT_TRUE(paneHas(QStringLiteral("击实试验:试样ZK1-1第2点的盒1质量取自铝盒表(盒号1),不能输入")))
      << pane.join(QLatin1Char('|')).toStdString();
  press(Qt::Key_Escape);
  const QString row = QStringLiteral("select %1 from JsHslRec where GCSY = ? and SYBH = '1' and SYXH = 1");
  auto stored = [&](const char* column) { return valueAfterRestart(row.arg(QLatin1String(column)), {project}); };
  EXPECT_EQ(stored("JSHSL_HH2").toString(), QStringLiteral("2"));
  EXPECT_STORED(stored("JSHSL_HZST1"), 47.67);
  EXPECT_STORED(stored("JSHSL_HZGT1"), 42.12);
  EXPECT_STORED(stored("JSHSL_HZL2"), 17.32);
  EXPECT_STORED(stored("JSHSL_HZST2"), 49.5);
  EXPECT_STORED(stored("JSHSL_HZGT2"), 43.7);
  // (49.50 − 43.70) / (43.70 − 17.32) = 21.99 %.
  EXPECT_NEAR(stored("JSHSL_HSL2").toDouble(), 21.99, 0.005);
}

// A tin the tin table lacks (C97) is said in the pane; Return then stops on
// its mass, which takes the weighing typed and gives the tin's soil masses
// and moisture; the cell is not greyed and its tip says to type it.
TEST_F(CompactionFormTest, TheMassOfATinTheTableLacksIsTypedAndUsed) {
  auto form = open();
  CDataGrid* m = form->m_pageRecord.MoistureGrid();
  ASSERT_NE(m, nullptr);
  focusCell(form.get(), m, m->NewRowLine(), QStringLiteral("JSHSL_HH1"));
  keys(QStringLiteral("C97"));
  press(Qt::Key_Return);
  EXPECT_TRUE(paneHas(QStringLiteral("铝盒表中没有盒号为 C97 的铝盒")));
  ASSERT_EQ(m->Column(m->CurrentColumn()).DataField(), QStringLiteral("JSHSL_HZL1"));
  for (const char* text : {"16.997", "50.717", "46.997"}) {
    keys(QString::fromLatin1(text));
    press(Qt::Key_Return);
  }
  EXPECT_EQ(m->Column(m->CurrentColumn()).DataField(), QStringLiteral("JSHSL_HH2"));
  const int row = m->CurrentRow();
  CGridStyle style;
  emit m->fetchCellStyle(m->RowBookmark(row), m->ColumnIndex(QStringLiteral("JSHSL_HZL1")), &style);
  EXPECT_FALSE(style.background.isValid());
  QString tip;
  emit m->fetchCellTips(m->SplitCount() - 1, m->ColumnIndex(QStringLiteral("JSHSL_HZL1")), row, &tip);
  EXPECT_EQ(tip, QStringLiteral("铝盒表中没有盒号为C97的铝盒:盒质量在此输入"));
  ASSERT_TRUE(m->Update());
  shot(form.get(), QStringLiteral("js_typed_tin_mass.png"));
  form.reset();
  const QString sql = QStringLiteral("select %1 from JsHslRec where GCSY = ? and SYBH = '1' and SYXH = 1");
  auto stored = [&](const char* column) { return valueAfterRestart(sql.arg(QLatin1String(column)), {project}); };
  EXPECT_STORED(stored("JSHSL_HZL1"), 16.997);
  EXPECT_STORED(stored("JSHSL_ST1"), 33.72);
  EXPECT_STORED(stored("JSHSL_GT1"), 30.0);
  // (50.717 − 46.997) / (46.997 − 16.997) = 12.40 %.
  EXPECT_NEAR(stored("JSHSL_HSL1").toDouble(), 12.40, 0.005);
}

// Rows selected by their headers in the grid the cursor is not in are the
// ones Ctrl+D deletes, without a cell of that grid clicked first.
TEST_F(CompactionFormTest, CtrlDDeletesTheRowsSelectedByTheirHeadersInEitherGrid) {
  fivePoints();
  auto form = open();
  CDataGrid* d = form->m_pageRecord.DensityGrid();
  CDataGrid* m = form->m_pageRecord.MoistureGrid();
  focusCell(form.get(), d, 0, QStringLiteral("JSGMD_TTZ"));
  QTableView* view = m->PaneView(m->SplitCount() - 1);
  QHeaderView* header = view->verticalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->width() / 2, header->sectionViewportPosition(1) + header->sectionSize(1) / 2));
  ASSERT_EQ(m->SelectedBookmarks().size(), 1);
  boxes.expect(QStringLiteral("你确认要删除这些记录吗?"), IDOK);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(
      valueAfterRestart(QStringLiteral("select group_concat(SYXH) from JsHslRec where GCSY = ?"), {project}).toString(),
      QStringLiteral("1,3,4,5"));
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select count(*) from JsGmdRec where GCSY = ?"), {project}).toInt(), 5);
}

TEST_F(CompactionFormTest, CalculationPairsRecordsByNumber) {
  fivePoints();
  // A density record without its moisture record, and a moisture record whose tins lie apart.
  ASSERT_TRUE(exec(QStringLiteral("insert into JsGmdRec (GCSY,ZKBH,SYBH,SYXH,JSGMD_SYCY,JSGMD_SMD) values (?,'ZK1','1',7,-1,2.00)"), {project}));
  ASSERT_TRUE(exec(QStringLiteral("update JsHslRec set JSHSL_HSL2 = 13.3 where SYXH = 1")));
  auto form = open();
  QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
  auto gmd = [&](int seq) { return value(QStringLiteral("select JSGMD_GMD from JsGmdRec where SYXH = ?"), {seq}); };
  auto mean = [&](int seq) { return value(QStringLiteral("select JSHSL_PJHSL from JsHslRec where SYXH = ?"), {seq}).toDouble(); };
  // (12.05 + 13.3) / 2 = 12.675 → 12.7 with a warning; 1.93 / 1.127 = 1.7125 → 1.71.
  EXPECT_DOUBLE_EQ(mean(1), 12.7);
  EXPECT_TRUE(paneHas(QStringLiteral("第1条记录含水率差值大于1%")));
  EXPECT_DOUBLE_EQ(gmd(1).toDouble(), 1.71);
  EXPECT_DOUBLE_EQ(mean(2), 16.0);
  EXPECT_DOUBLE_EQ(gmd(2).toDouble(), 1.86);  // 2.16 / 1.16
  EXPECT_DOUBLE_EQ(gmd(3).toDouble(), 1.83);  // 2.09 / 1.142
  EXPECT_DOUBLE_EQ(gmd(5).toDouble(), 1.70);  // 2.04 / 1.199
  EXPECT_TRUE(gmd(7).isNull());
  EXPECT_TRUE(paneHas(QStringLiteral("序号7的干密度记录没有对应的含水率记录")));
  // The grids show what was computed.
  EXPECT_DOUBLE_EQ(cell(form->m_pageRecord.DensityGrid(), 1, "JSGMD_GMD").toDouble(), 1.86);
}

TEST_F(CompactionFormTest, FivePointsGiveTheCurveAndTheResultsAfterARestart) {
  fivePoints();
  ASSERT_TRUE(exec(QStringLiteral("insert into BiZhong (GCSY,ZKBH,SYBH,BZ_BZV) values (?,'ZK1','1',2.70)"), {project}));
  auto form = open();
  EXPECT_EQ(form->Edit(1254)->text(), QStringLiteral("2.70"));
  QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgJS::CurvePage));
  CDlgJSQX& c = form->m_pageCurve;
  // Undo, redo and store carry the short tips, two blanks between the characters.
  for (const auto& [button, tip] :
       {std::pair{"button1174", "撤  消"}, {"button1175", "恢  复"}, {"button1206", "保  存"}})
    EXPECT_EQ(c.findChild<QPushButton*>(QString::fromLatin1(button))->toolTip(), QString::fromUtf8(tip)) << button;
  EXPECT_TRUE(form->CalculateButton()->isHidden());
  // Moistures 12.1 to 19.9 and densities 1.70 to 1.86: x0 12, ten lines, 1.5 to 2.1.
  ASSERT_TRUE(c.HasFrame());
  EXPECT_FLOAT_EQ(c.Frame().x0, 12.0f);
  EXPECT_EQ(c.Frame().lines, 10);
  EXPECT_NEAR(c.Frame().y0, 1.5, 1e-6);
  EXPECT_NEAR(c.Frame().y1, 2.1, 1e-6);
  ASSERT_NE(c.Curve(), nullptr);
  ASSERT_NE(c.SaturationCurve(), nullptr);
  // The curve runs through the points in order of moisture: no loop back.
  const auto& cp = c.Curve()->ControlPoints();
  ASSERT_EQ(cp.size(), 5u);
  for (size_t i = 1; i < cp.size(); ++i) EXPECT_GT(cp[i].x, cp[i - 1].x) << i;
  EXPECT_NEAR(cp[1].x, 2.2, 1e-5);  // 14.2 %, point 3 comes before point 2
  const double rho = form->MaxDryDensity(), w = form->OptimumMoisture();
  EXPECT_NEAR(rho, 1.86, 0.03);
  EXPECT_NEAR(w, 16.0, 1.0);
  EXPECT_EQ(form->Edit(1157)->text(), QString::number(rho, 'f', 2));
  EXPECT_EQ(form->Edit(1101)->text(), QString::number(w, 'f', 2));
  // Heavy: the peak as it is; light with 20 % coarse particles: corrected.
  form->MethodButton(CDlgJS::Heavy)->click();
  EXPECT_FALSE(form->Edit(1178)->isEnabled());
  form->Edit(1178)->setText(QStringLiteral("20"));
  form->Edit(1180)->setText(QStringLiteral("2.0"));
  form->Edit(1114)->setText(QStringLiteral("2.65"));
  EXPECT_DOUBLE_EQ(form->MaxDryDensity(), rho);
  form->MethodButton(CDlgJS::Light)->click();
  ASSERT_TRUE(form->Edit(1178)->isEnabled());
  QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("button1252")), Qt::LeftButton);
  EXPECT_NEAR(form->MaxDryDensity(), 1.0 / (0.8 / rho + 0.2 / 2.65), 1e-9);
  EXPECT_NEAR(form->OptimumMoisture(), 0.8 * w + 0.2 * 2.0, 1e-9);
  const QString rhoText = form->Edit(1157)->text(), wText = form->Edit(1101)->text();

  // Store; the saturation curve and the peak guide go with it.
  QTest::mouseClick(c.SaveButton(), Qt::LeftButton);
  EXPECT_EQ(value(QStringLiteral("select JSSY_X from JSShiYan")).toString().split(QLatin1Char(',')).size(), 5);
  EXPECT_EQ(value(QStringLiteral("select JSSY_BHQX from JSShiYan")).toString().split(QLatin1Char(',')).size(), 10);
  EXPECT_TRUE(value(QStringLiteral("select JSSY_LX from JSShiYan")).toString().startsWith(QStringLiteral("0,")));
  EXPECT_TRUE(value(QStringLiteral("select JSSY_LY from JSShiYan")).toString().endsWith(QStringLiteral(",0")));
  EXPECT_EQ(value(QStringLiteral("select JSSY_SYFF from JSShiYan")).toString(), QStringLiteral("轻型击实法"));
  EXPECT_EQ(value(QStringLiteral("select JSSY_ZLBFB from JSShiYan")).toString(), QStringLiteral("20"));
  EXPECT_EQ(QString::number(value(QStringLiteral("select JSSY_MAXGMD from JSShiYan")).toDouble(), 'f', 2), rhoText);

  // The chart with its curves, written as DXF, reads clean in ezdxf.
  CDXF_3D picture;
  picture.InsertDxf(c.Drawing(), 0.0f, 0.0f);
  ASSERT_TRUE(c.Curve()->DrawDxf(&picture));
  ASSERT_TRUE(c.SaturationCurve()->DrawDxf(&picture));
  QJsonObject r;
  ASSERT_NO_FATAL_FAILURE(readBackDxf(picture, QStringLiteral("js.dxf"), &r));
  const QJsonArray texts = r.value(QStringLiteral("texts")).toArray();
  EXPECT_TRUE(texts.contains(QStringLiteral("-ω关系曲线")));
  EXPECT_TRUE(texts.contains(QStringLiteral("干密度(g/cm )")));
  EXPECT_TRUE(texts.contains(QStringLiteral("1.50")));
  EXPECT_TRUE(texts.contains(QStringLiteral("12")));
  EXPECT_EQ(r.value(QStringLiteral("counts")).toObject().value(QStringLiteral("CIRCLE")).toInt(), 5);
  EXPECT_EQ(r.value(QStringLiteral("dashed")).toInt(), 2);

  // After a restart: the results in the form, the stored curve on the page.
  form.reset();
  auto again = open();
  EXPECT_EQ(again->Edit(1157)->text(), rhoText);
  EXPECT_EQ(again->Edit(1101)->text(), wText);
  EXPECT_EQ(again->Edit(1178)->text(), QStringLiteral("20"));
  ASSERT_TRUE(again->Sheet()->SetActivePage(CDlgJS::CurvePage));
  ASSERT_NE(again->m_pageCurve.Curve(), nullptr);
  EXPECT_EQ(again->Edit(1157)->text(), rhoText);
  EXPECT_FALSE(paneHas(QStringLiteral("保存的击实曲线作废")));
  again.reset();

  // The summary table shows the same results.
  theApp().m_nFormCommandId = 125;
  theApp().m_strFormTitle = QStringLiteral("击实试验 - 汇总表");
  CDlgGrid table;
  table.resize(1200, 600);
  table.show();
  QApplication::processEvents();
  ASSERT_EQ(table.m_wndGrid.RecordCount(), 1);
  EXPECT_EQ(table.m_wndGrid.Column(QStringLiteral("JSSY_MAXGMD")).CellText(0), rhoText);
  EXPECT_EQ(table.m_wndGrid.Column(QStringLiteral("JSSY_ZYHSL")).CellText(0), wText);
  EXPECT_EQ(table.m_wndGrid.Column(QStringLiteral("JSSY_SYFF")).CellText(0), QStringLiteral("轻型击实法"));
}

TEST_F(CompactionFormTest, AStoredCurveGoesWhenItsReadingsChange) {
  fivePoints();
  auto form = open();
  QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgJS::CurvePage));
  // The technician pulls the peak up and stores the curve.
  CGraphWnd& w = form->m_pageCurve.GraphWnd();
  CCompactionCurve* curve = form->m_pageCurve.Curve();
  ASSERT_NE(curve, nullptr);
  const CFPoint top = curve->ControlPoints()[2];
  w.Select(curve);
  ASSERT_TRUE(w.BeginGripDrag(top));
  ASSERT_TRUE(w.MoveGripDrag(CFPoint(top.x, top.y + 1.5f, 0.0f)));
  w.EndGripDrag();
  const double shaped = form->MaxDryDensity();
  // Back from the record page with the same points, the shaped curve is still there.
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgJS::RecordPage));
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgJS::CurvePage));
  EXPECT_EQ(form->m_pageCurve.Curve(), curve);
  EXPECT_DOUBLE_EQ(form->MaxDryDensity(), shaped);
  QTest::mouseClick(form->m_pageCurve.SaveButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select JSSY_MAXGMD from JSShiYan")).toDouble(), physcalc::asWritten(shaped, 2));
  form.reset();

  // A reading changes behind the form: the curve laid through the points as
  // they now are and its results are stored with it, and the pane says so.
  ASSERT_TRUE(exec(QStringLiteral("update JsGmdRec set JSGMD_SMD = 2.25 where SYXH = 2")));
  EXPECT_TRUE(paneHas(QStringLiteral("保存的击实曲线作废")));
  const double rebuilt = value(QStringLiteral("select JSSY_MAXGMD from JSShiYan")).toDouble();
  EXPECT_NE(rebuilt, physcalc::asWritten(shaped, 2));
  EXPECT_NEAR(rebuilt, 1.94, 0.03);  // 2.25 / 1.16
  EXPECT_EQ(value(QStringLiteral("select JSSY_X from JSShiYan")).toString().split(QLatin1Char(',')).size(), 5);
  auto again = open();
  EXPECT_DOUBLE_EQ(again->MaxDryDensity(), rebuilt);
  // The calculation finds everything in line.
  QTest::mouseClick(again->CalculateButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select JSSY_MAXGMD from JSShiYan")).toDouble(), rebuilt);
  EXPECT_DOUBLE_EQ(again->MaxDryDensity(), rebuilt);
}

TEST_F(CompactionFormTest, FewPointsGiveNoCurveAndAnotherSpecimenNoFrame) {
  fivePoints();
  ASSERT_TRUE(exec(QStringLiteral("insert into JSShiYan (GCSY,ZKBH,SYBH,JSSY_MAXGMD,JSSY_ZYHSL) values (?,'ZK1','2',1.77,15.2)"), {project}));
  auto form = open();
  QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
  ASSERT_TRUE(form->Sheet()->SetActivePage(CDlgJS::CurvePage));
  ASSERT_NE(form->m_pageCurve.Curve(), nullptr);
  // ZK1-2 has no points: no frame of its own, nothing drawn, its stored results stay.
  form->MoveNextSpecimen();
  EXPECT_FALSE(form->m_pageCurve.HasFrame());
  EXPECT_EQ(form->m_pageCurve.Curve(), nullptr);
  EXPECT_EQ(form->Edit(1157)->text(), QStringLiteral("1.77"));
  EXPECT_EQ(form->Edit(1101)->text(), QStringLiteral("15.20"));
  EXPECT_TRUE(paneHas(QStringLiteral("击实试验：目前数据库没有试样ZK1-2的比重记录!")));
  // Back on ZK1-1 with only two points taking part: a frame, but no points and no curve.
  form->MovePrevSpecimen();
  ASSERT_TRUE(exec(QStringLiteral("update JsGmdRec set JSGMD_SYCY = 0 where SYXH > 2")));
  boxes.expect(QStringLiteral("重画曲线将丢失当前结果,继续吗?"), IDYES);
  QTest::mouseClick(form->m_pageCurve.RefreshButton(), Qt::LeftButton);
  EXPECT_TRUE(form->m_pageCurve.HasFrame());
  EXPECT_TRUE(form->m_pageCurve.ChartPoints().isEmpty());
  EXPECT_EQ(form->m_pageCurve.Curve(), nullptr);
  EXPECT_EQ(form->Edit(1157)->text(), QString());
}

// A specimen whose row names no method shows the light method its results
// are worked with, not the method of the specimen shown before, and the
// method is stored only once the technician takes it: chosen, computed with,
// or shown while a record of the specimen is typed. A visit stores nothing.
TEST_F(CompactionFormTest, AMethodIsStoredOnlyOnceTheTechnicianTakesIt) {
  struct Case {
    const char* what;
    std::function<void(CDlgJS&)> act;
    const char* stored;  // "" for none
  };
  const std::vector<Case> cases = {
      {"a visit", [](CDlgJS&) {}, ""},
      {"the heavy method chosen", [](CDlgJS& f) { f.MethodButton(CDlgJS::Heavy)->click(); }, "重型击实法"},
      {"计 算", [](CDlgJS& f) { QTest::mouseClick(f.CalculateButton(), Qt::LeftButton); }, "轻型击实法"},
      {"a moisture record typed",
       [](CDlgJS& f) {
         CTestGridCtrl* g = f.m_pageRecord.MoistureGrid();
         ASSERT_TRUE(type(g, newRow(g), QStringLiteral("JSHSL_HSL1"), QStringLiteral("15.0")));
         newRow(g);
       },
       "轻型击实法"},
  };
  exec(QStringLiteral("insert into JSShiYan (GCSY,ZKBH,SYBH,JSSY_SYFF) values (?,'ZK1','1','重型击实法')"), {project});
  summaryRow(QStringLiteral("JSShiYan"), QStringLiteral("ZK1"), QStringLiteral("2"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec(QStringLiteral("delete from JsHslRec"));
    exec(QStringLiteral("update JSShiYan set JSSY_SYFF = null where SYBH = '2'"));
    auto form = open();
    ASSERT_TRUE(form->MethodButton(CDlgJS::Heavy)->isChecked());
    form->MoveNextSpecimen();
    ASSERT_EQ(form->Specimen(), QStringLiteral("2"));
    EXPECT_TRUE(form->MethodButton(CDlgJS::Light)->isChecked());
    EXPECT_TRUE(form->Edit(1178)->isEnabled());
    c.act(*form);
    form->MovePrevSpecimen();
    form.reset();
    EXPECT_EQ(valueAfterRestart(QStringLiteral("select JSSY_SYFF from JSShiYan where SYBH = '2'")).toString(),
              QString::fromUtf8(c.stored));
    EXPECT_EQ(valueAfterRestart(QStringLiteral("select JSSY_SYFF from JSShiYan where SYBH = '1'")).toString(),
              QStringLiteral("重型击实法"));
  }
}

// Each page as the technician sees it: the pictures go to PEDA_SCREENSHOTS when it is set.
TEST_F(CompactionFormTest, PagesShowTheirGridsAndTheChart) {
  fivePoints();
  ASSERT_TRUE(exec(QStringLiteral("insert into BiZhong (GCSY,ZKBH,SYBH,BZ_BZV) values (?,'ZK1','1',2.70)"), {project}));
  auto form = open();
  QTest::mouseClick(form->CalculateButton(), Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(shotPages(form.get(), form->Sheet(), CDlgJS::RecordPage, CDlgJS::CurvePage, QStringLiteral("js")));
}
