#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "peda/forms/grading/CDlgKFMDJ.h"
#include "peda/forms/grading/CDlgKFSX.h"
#include "peda/forms/grading/CDlgKFSXQX.h"
#include "peda/forms/grading/CDlgKFYYG.h"
#include "peda/forms/grading/CGradingRecordPage.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CurveElements.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/draw/GraphWnd.h"
#include "platform/text/Numbers.h"
#include "peda/forms/TestDateChecks.h"
#include "support/ScriptedBoxes.h"

namespace {
// A specimen with a computed sieve record (percent of the total: 60 mm 100 …
// 2 mm 50 … 0.075 mm 7.5) and a second one without any record.
class FineFractionFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    for (const char* s : {"1", "2"}) {
      t.addSpecimen(QStringLiteral("ZK1"), QString::fromLatin1(s), QString::fromLatin1(s).toDouble(),
                    {QStringLiteral("SY_KFSX"), QStringLiteral("SY_MDJ"), QStringLiteral("SY_YYG")});
      summaryRow(QStringLiteral("KeFen"), QStringLiteral("ZK1"), QString::fromLatin1(s));
    }
    exec(QStringLiteral("insert into KeFenSX (GCSY,ZKBH,SYBH) values (?,'ZK1','1')"), {project});
    for (auto [a, p] : {std::pair{60.0, 100.0}, {20.0, 90.0}, {5.0, 70.0}, {2.0, 50.0}, {0.5, 35.0}, {0.075, 7.5}})
      exec(QStringLiteral("insert into KeFenSXRec (GCSY,ZKBH,SYBH,KFXS_KJ,KFXS_LTKJTZLBFSSUM,KFXS_SYCY) values (?,'ZK1','1',?,?,-1)"),
           {project, a, p});
  }
  // ZK1-1's header and one computed row in each of the hydrometer and the
  // pipette tables (the hand computation is with the tests that use them).
  void storeComputedReadings() {
    for (const char* t : {"KeFenMDJ", "KeFenMDJRec", "KeFenYYG", "KeFenYYGRec"})
      exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    exec(QStringLiteral("insert into KeFenMDJ (GCSY,ZKBH,SYBH,KFMDJ_0075XS,KFMDJ_LJ0075HL,KFMDJ_LJ0075ZL,KFMDJ_LJ2HL,"
                        "KFMDJ_LJ2ZL,KFMDJ_FSJJZZ,KFMDJ_BZJZZ,KFMDJ_TLBZ,KFMDJ_MDJBH) "
                        "values (?,'ZK1','1',1,40,30,50,50,0,0.989,2.7,'M01')"),
         {project});
    exec(QStringLiteral("insert into KeFenMDJRec (GCSY,ZKBH,SYBH,KFMDJ_XCSJ,KFMDJ_XYWD,KFMDJ_MDJDS,KFMDJ_WYMJZZ,"
                        "KFMDJ_WDJZZ,KFMDJ_TLLJ,KFMDJ_LTKJTZLBFS,KFMDJ_LTKJTZLBFSSUM,KFMDJ_SYCY) "
                        "values (?,'ZK1','1',0.5,20,25,1.0,0,13.79,51.43,25.71,-1)"),
         {project});
    exec(QStringLiteral("insert into KeFenYYG (GCSY,ZKBH,SYBH,KFYYG_0075XS,KFYYG_LJ0075HL,KFYYG_LJ0075ZL,KFYYG_LJ2HL,"
                        "KFYYG_LJ2ZL) values (?,'ZK1','1',1,50,20,80,40)"),
         {project});
    exec(QStringLiteral("insert into KeFenYYGRec (GCSY,ZKBH,SYBH,KFYYG_TLZJ,KFYYG_XQTJ,KFYYG_BBH,KFYYG_BZL,KFYYG_BTZL,"
                        "KFYYG_XGNZL,KFYYG_LTTZL,KFYYG_LTKJTZLBFS,KFYYG_LTKJTZLBFSSUM,KFYYG_SYCY) "
                        "values (?,'ZK1','1',0.05,25,'B01',28.412,28.824,0.412,16.48,41.2,32.96,-1)"),
         {project});
  }
  template <typename Form>
  QLineEdit* edit(Form* f, const char* name) {
    return f->template findChild<QLineEdit*>(QString::fromLatin1(name));
  }
  void typeInto(QLineEdit* e, const QString& text) {
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  double config(const QString& sql) {
    CADORecordset rs(&theApp().m_dbConfig);
    EXPECT_TRUE(rs.Open(sql));
    return rs.GetFieldValue(0).toDouble();
  }
  int configCount(const QString& sql) { return static_cast<int>(config(sql)); }

  // The specimen's own test date: the second specimen has one stored in the
  // form's header table, the first none. `column` is the header's date
  // column, `field` a reading of the record grid that computes nothing alone.
  template <typename Form>
  void checkTestDate(const QString& title, unsigned command, const QString& table, const QString& column, const QString& field,
                     const QString& shotName) {
    SCOPED_TRACE(title.toStdString());
    exec(QStringLiteral("insert into %1 (GCSY,ZKBH,SYBH,%2) values (?,'ZK1','2','2024-5-7')").arg(table, column), {project});
    // The specimen's stored date; empty without a header row too.
    auto stored = [&](const char* specimen) {
      return value(QStringLiteral("select ifnull(max(%1), '') from %2 where ZKBH = 'ZK1' and SYBH = ?").arg(column, table),
                   {QString::fromLatin1(specimen)});
    };
    auto form = open<Form>(title, command);
    auto* date = form->template findChild<QDateEdit*>(QStringLiteral("date1143"));
    ASSERT_NE(date, nullptr);
    ExpectOwnDateWhileStepping(*form, date, QDate(2024, 5, 7));
    EXPECT_TRUE(stored("1").toString().isEmpty());
    shot(form.get(), shotName);

    // A written reading dates its specimen today; leaving the specimen stores it.
    CDataGrid* g = form->m_pGrid;
    ASSERT_TRUE(g);
    ASSERT_TRUE(type(g, 0, field, QStringLiteral("12")));
    EXPECT_TRUE(testdate::IsEmpty(date)) << "not before the row is written";
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(date->date(), QDate::currentDate());
    form->MoveNextSpecimen();
    EXPECT_EQ(stored("1").toString(), FormatDateText(QDate::currentDate()));
    EXPECT_EQ(stored("2").toString(), QStringLiteral("2024-5-7"));
  }
};
}  // namespace

TEST_F(FineFractionFormTest, HydrometerReadingsAreComputedAndJoinTheSieveCurve) {
  auto form = open<CDlgKFMDJ>(QStringLiteral("颗分【密度计法】"), 32798);
  const int times = configCount(QStringLiteral("select count(*) from KFTIMEX where PZBZ = 0 and KF_SFCY = -1"));
  ASSERT_TRUE(form->m_pGrid);
  EXPECT_EQ(form->m_pGrid->RecordCount(), times) << "the reading times laid out for typing";
  EXPECT_EQ(count(QStringLiteral("KeFenMDJRec")), 0) << "shown, not stored";
  // Header: the fractions from the sieve rows, Gs and its correction for the hydrometer's type.
  form->findChild<QPushButton*>(QStringLiteral("button1243"))->click();
  EXPECT_EQ(edit(form.get(), "edit1106")->text(), QStringLiteral("7.50"));
  EXPECT_EQ(edit(form.get(), "edit1107")->text(), QStringLiteral("50.00"));
  auto* hydrometer = form->findChild<QComboBox*>(QStringLiteral("combo1147"));
  hydrometer->setCurrentIndex(hydrometer->findText(QStringLiteral("M01")));
  typeInto(edit(form.get(), "edit1164"), QStringLiteral("2.70"));
  ASSERT_TRUE(form->LookupGsCorrection());
  EXPECT_EQ(edit(form.get(), "edit1104")->text(), QStringLiteral("0.989"));
  typeInto(edit(form.get(), "edit1169"), QStringLiteral("50"));
  EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("check1240"))->isChecked()) << "the < 2 mm pair by default";
  EXPECT_FALSE(edit(form.get(), "edit1163")->isEnabled());

  // The first reading (0.5 min) at 20 °C: 甲, R = 25, n = 1.0, no dispersant:
  // m_T = 0, L = 25 × (−0.1612) + 17.82 = 13.79 cm, X0 = 0.989 × 26 = 25.714,
  // of the 50 g taken 51.43 %, of the total (50 % finer than 2 mm) 25.71 %.
  CDataGrid* g = form->m_pGrid;
  ASSERT_TRUE(g);
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFMDJ_XYWD"), QStringLiteral("20")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFMDJ_MDJDS"), QStringLiteral("25")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFMDJ_WYMJZZ"), QStringLiteral("1.0")));
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("KFMDJ_WDJZZ")).toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("KFMDJ_TLLJ")).toDouble(), 13.79);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("KFMDJ_LTKJTZLBFS")).toDouble(), 51.43);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("KFMDJ_LTKJTZLBFSSUM")).toDouble(), 25.71);
  const double eta = config(QStringLiteral("select SHUI_DLNZXS from SNZXS where PZBZ = 0 and SHUI_WD = 20"));
  const double gw = config(QStringLiteral("select SBZ_SHUIBZ from SHUIBZ where PZBZ = 0 and SBZ_SHUIWD = 20"));
  const double depth = float(-0.1612f * 25.0f + 17.82f);
  const double d = std::sqrt(eta * 18.0 * depth / ((2.70 - gw) * 980.0 * 0.5 * 60.0));
  EXPECT_NEAR(cell(g, 0, QStringLiteral("KFMDJ_TLZJ")).toDouble(), d, 6e-5);
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(count(QStringLiteral("KeFenMDJRec"), QStringLiteral("SYBH = '1' and KFMDJ_SYCY = -1")), times)
      << "the first reading stores the times with it";

  // Leaving stores the header; the second specimen shows no numbers of the first.
  form->MoveNextSpecimen();
  EXPECT_STORED(value(QStringLiteral("select KFMDJ_LJ2ZL from KeFenMDJ where SYBH = '1'")), 50.0);
  EXPECT_EQ(value(QStringLiteral("select KFMDJ_MDJBH from KeFenMDJ where SYBH = '1'")).toString(), QStringLiteral("M01"));
  EXPECT_TRUE(edit(form.get(), "edit1169")->text().isEmpty());
  EXPECT_EQ(hydrometer->currentText(), QStringLiteral("M01")) << "the hydrometer carries over";
  EXPECT_EQ(g->RecordCount(), times) << "the reading times laid out for typing";
  EXPECT_EQ(count(QStringLiteral("KeFenMDJRec"), QStringLiteral("SYBH = '2'")), 0) << "shown, not stored";
  form->MovePrevSpecimen();
  EXPECT_EQ(count(QStringLiteral("KeFenMDJRec"), QStringLiteral("SYBH = '2'")), 0) << "looking stores nothing";

  // One curve through the sieve and the hydrometer points, stored with the method and the clay content.
  ASSERT_TRUE(form->Sheet()->SetActivePage(1));
  CGradingCurve* curve = form->CurvePage()->Curve();
  ASSERT_TRUE(curve);
  EXPECT_EQ(curve->GetControlPointCount(), 7) << "six sieves and one reading";
  form->CurvePage()->OnSaveClicked();
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select KLSYFF from KeFen where SYBH = '1'")).toString(), QStringLiteral("筛分+密度计"));
  EXPECT_FALSE(valueAfterRestart(QStringLiteral("select KLHL from KeFen where SYBH = '1'")).isNull());
  EXPECT_FALSE(valueAfterRestart(QStringLiteral("select KF_CtrlX from KeFenMDJ where SYBH = '1'")).toString().isEmpty());
  const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS");
  if (!shots.isEmpty()) form->grab().save(QDir(shots).filePath(QStringLiteral("hydrometer_curve.png")));
}

TEST_F(FineFractionFormTest, PipetteRowsAreComputedFromTheirBeakers) {
  auto form = open<CDlgKFYYG>(QStringLiteral("颗分【移液管法】"), 32799);
  const int sizes = configCount(QStringLiteral("select count(*) from YYGLJXL where PZBZ = 0 and YYG_SFCY = -1"));
  ASSERT_TRUE(form->m_pGrid);
  EXPECT_EQ(form->m_pGrid->RecordCount(), sizes) << "the sizes laid out for typing";
  EXPECT_EQ(count(QStringLiteral("KeFenYYGRec")), 0) << "shown, not stored";
  typeInto(edit(form.get(), "edit1169"), QStringLiteral("40"));
  typeInto(edit(form.get(), "edit1108"), QStringLiteral("80"));
  // Beaker B01 weighs 28.412 g: 28.824 with the residue gives 0.412 g in 25 mL,
  // 16.48 g in the 1000 mL suspension; 40 g at 80 % stand for 50 g of soil.
  CDataGrid* g = form->m_pGrid;
  ASSERT_TRUE(g);
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFYYG_BBH"), QStringLiteral("B01")));
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("KFYYG_BZL")).toDouble(), 28.412);
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFYYG_BTZL"), QStringLiteral("28.824")));
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("KFYYG_XGNZL")).toDouble(), 0.412);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("KFYYG_LTTZL")).toDouble(), 16.48);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("KFYYG_LTKJTZLBFS")).toDouble(), 41.2);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("KFYYG_LTKJTZLBFSSUM")).toDouble(), 32.96);
  // A volume of 0 leaves the suspension mass empty with a line naming it.
  ASSERT_TRUE(type(g, 1, QStringLiteral("KFYYG_XGNZL"), QStringLiteral("0.3")));
  ASSERT_TRUE(type(g, 1, QStringLiteral("KFYYG_XQTJ"), QStringLiteral("0")));
  EXPECT_TRUE(cell(g, 1, QStringLiteral("KFYYG_LTTZL")).isNull());
  EXPECT_TRUE(paneHas(QStringLiteral("吸液体积为0")));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(count(QStringLiteral("KeFenYYGRec"), QStringLiteral("SYBH = '1' and KFYYG_SYCY = -1 and KFYYG_XQTJ = 25")), sizes - 1)
      << "the sizes stored with the first reading, each as laid out (the second's volume typed over)";
  form->MoveNextSpecimen();
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select KFYYG_LJ2HL from KeFenYYG where SYBH = '1'")), 80.0);
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select KFYYG_LTKJTZLBFSSUM from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'")),
                32.96);
  // The sieve form's switch lands on the same specimen by the selector's text.
  EXPECT_TRUE(form->SelectSpecimenByText(form->findChild<QComboBox*>(QStringLiteral("combo1090"))->itemText(0)));
  EXPECT_EQ(form->CurrentIndex(), 0);
}

TEST_F(FineFractionFormTest, EveryAnalysisShowsTheSpecimensOwnDateAndDatesAWrittenRow) {
  exec(QStringLiteral("update KeFenSX set KFXS_SYDATE = null"));
  checkTestDate<CDlgKFSX>(QStringLiteral("颗分【筛分法】"), 32797, QStringLiteral("KeFenSX"), QStringLiteral("KFXS_SYDATE"),
                          QStringLiteral("KFXS_SUMTZL"), QStringLiteral("sieve_no_date.png"));
  checkTestDate<CDlgKFMDJ>(QStringLiteral("颗分【密度计法】"), 32798, QStringLiteral("KeFenMDJ"), QStringLiteral("KFMDJ_SYDATE"),
                           QStringLiteral("KFMDJ_XCSJ"), QStringLiteral("hydrometer_no_date.png"));
  checkTestDate<CDlgKFYYG>(QStringLiteral("颗分【移液管法】"), 32799, QStringLiteral("KeFenYYG"), QStringLiteral("KFYYG_SYDATE"),
                           QStringLiteral("KFYYG_BTZL"), QStringLiteral("pipette_no_date.png"));
}

// Each analysis has its own record page, and the wheel zooms the grading chart
// wherever the pointer is on the form.
TEST_F(FineFractionFormTest, RecordPagesAreTheirOwnAndTheWheelZoomsTheChart) {
  auto hydrometer = open<CDlgKFMDJ>(QStringLiteral("颗分【密度计法】"), 32798);
  EXPECT_TRUE(qobject_cast<CDlgKFMDJDT*>(hydrometer->RecordPage()));
  EXPECT_EQ(hydrometer->Sheet()->tabText(0), QStringLiteral("密度计法试验记录数据"));
  ASSERT_TRUE(hydrometer->Sheet()->SetActivePage(1));
  QApplication::processEvents();
  CGraphWnd* graph = &hydrometer->CurvePage()->GraphWnd();
  ASSERT_TRUE(graph);
  const double before = graph->Coor().GetScale();
  const QPointF at(5, 5);  // on the form's header, away from the chart
  QWheelEvent wheel(at, hydrometer->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(hydrometer.get(), &wheel);
  EXPECT_NEAR(graph->Coor().GetScale(), before * 1.25, before * 1e-9);
  hydrometer.reset();

  auto pipette = open<CDlgKFYYG>(QStringLiteral("颗分【移液管法】"), 32799);
  EXPECT_TRUE(qobject_cast<CDlgKFYYGDT*>(pipette->RecordPage()));
  EXPECT_EQ(pipette->Sheet()->tabText(0), QStringLiteral("移液管法数据记录"));
  const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS");
  if (!shots.isEmpty()) pipette->grab().save(QDir(shots).filePath(QStringLiteral("pipette_record.png")));
}

// A header is written into the specimen's own row: made when it has none,
// updated when it has one (never a second row), every typed value with it.
TEST_F(FineFractionFormTest, HeaderIsWrittenIntoTheSpecimensOwnRow) {
  exec(QStringLiteral("insert into KeFenMDJ (GCSY,ZKBH,SYBH,KFMDJ_FGHSL,KFMDJ_LTBH) values (?,'ZK1','2',9,'C1')"), {project});
  exec(QStringLiteral("insert into KeFenYYG (GCSY,ZKBH,SYBH,KFYYG_XGTJ,KFYYG_SBBH) values (?,'ZK1','2',25,'B1')"), {project});
  auto stored = [&](const QString& table, const char* column, const char* specimen) {
    return value(QStringLiteral("select %1 from %2 where ZKBH = 'ZK1' and SYBH = ?").arg(QLatin1String(column), table),
                 {QString::fromLatin1(specimen)});
  };
  auto rows = [&](const QString& table, const char* specimen) {
    return count(table, QStringLiteral("ZKBH = 'ZK1' and SYBH = ?"), {QString::fromLatin1(specimen)});
  };
  {
    SCOPED_TRACE("hydrometer");
    const QString table = QStringLiteral("KeFenMDJ");
    auto form = open<CDlgKFMDJ>(QStringLiteral("颗分【密度计法】"), 32798);
    typeInto(edit(form.get(), "edit1242"), QStringLiteral("3.5"));
    form->MoveNextSpecimen();
    EXPECT_EQ(rows(table, "1"), 1);
    EXPECT_STORED(stored(table, "KFMDJ_FGHSL", "1"), 3.5);
    typeInto(edit(form.get(), "edit1242"), QStringLiteral("4.25"));
    typeInto(edit(form.get(), "edit1166"), QStringLiteral("C7"));
    form->MovePrevSpecimen();
    EXPECT_EQ(rows(table, "2"), 1);
    EXPECT_STORED(stored(table, "KFMDJ_FGHSL", "2"), 4.25);
    EXPECT_EQ(stored(table, "KFMDJ_LTBH", "2").toString(), QStringLiteral("C7"));
  }
  {
    SCOPED_TRACE("pipette");
    const QString table = QStringLiteral("KeFenYYG");
    auto form = open<CDlgKFYYG>(QStringLiteral("颗分【移液管法】"), 32799);
    typeInto(edit(form.get(), "edit1109"), QStringLiteral("20"));
    form->MoveNextSpecimen();
    EXPECT_EQ(rows(table, "1"), 1);
    EXPECT_STORED(stored(table, "KFYYG_XGTJ", "1"), 20.0);
    typeInto(edit(form.get(), "edit1107"), QStringLiteral("B9"));
    form->MovePrevSpecimen();
    EXPECT_EQ(rows(table, "2"), 1);
    EXPECT_EQ(stored(table, "KFYYG_SBBH", "2").toString(), QStringLiteral("B9"));
    // The volume shown and written again is the specimen's own.
    EXPECT_STORED(stored(table, "KFYYG_XGTJ", "2"), 25.0);
  }
}

// Two windows of this program on a specimen without a summary row: the
// hydrometer form's save makes the row, and the sieve form, which showed
// none, stores its total mass onto it. A row this program made while no
// other program wrote is its own, not one "written elsewhere".
TEST_F(FineFractionFormTest, ASummaryRowMadeByAnotherWindowTakesTheSieveMasses) {
  exec(QStringLiteral("delete from KeFen where GCSY = ? and SYBH = '1'"), {project});
  auto sieve = open<CDlgKFSX>(QStringLiteral("颗分【筛分法】"), 32797);
  auto hydrometer = open<CDlgKFMDJ>(QStringLiteral("颗分【密度计法】"), 32798);
  ScriptedBoxes boxes;
  typeInto(edit(hydrometer.get(), "edit1242"), QStringLiteral("3.5"));
  hydrometer->MoveNextSpecimen();
  ASSERT_EQ(count(QStringLiteral("KeFen"), QStringLiteral("SYBH = '1'")), 1) << "made with the hydrometer header";
  typeInto(edit(sieve.get(), "edit1097"), QStringLiteral("500"));
  sieve->MoveNextSpecimen();
  EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_STORED(value(QStringLiteral("select KLTYZL from KeFen where GCSY = ? and SYBH = '1'"), {project}), 500.0);
}

// With all the soil finer than 2 mm the percentage of the soil taken and that
// of the total are one number: 甲, 20 °C, R = 20, n = 1.0, C = 0.989 gives
// X0 = 20.769 and 20.769 × 100 / 60 g = 34.615, both 34.62.
TEST_F(FineFractionFormTest, HydrometerPercentagesAreEqualWhenAllTheSoilIsFiner) {
  auto form = open<CDlgKFMDJ>(QStringLiteral("颗分【密度计法】"), 32798);
  auto* hydrometer = form->findChild<QComboBox*>(QStringLiteral("combo1147"));
  hydrometer->setCurrentIndex(hydrometer->findText(QStringLiteral("M01")));
  typeInto(edit(form.get(), "edit1164"), QStringLiteral("2.70"));
  ASSERT_TRUE(form->LookupGsCorrection());
  ASSERT_EQ(edit(form.get(), "edit1104")->text(), QStringLiteral("0.989"));
  typeInto(edit(form.get(), "edit1107"), QStringLiteral("100"));
  typeInto(edit(form.get(), "edit1169"), QStringLiteral("60"));
  CDataGrid* g = form->m_pGrid;
  ASSERT_TRUE(g);
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFMDJ_XYWD"), QStringLiteral("20")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFMDJ_MDJDS"), QStringLiteral("20")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFMDJ_WYMJZZ"), QStringLiteral("1.0")));
  ASSERT_TRUE(g->Update());
  form.reset();
  EXPECT_EQ(
      valueAfterRestart(
          QStringLiteral("select KFMDJ_LTKJTZLBFS || '/' || KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec where SYBH = '1' "
                         "and KFMDJ_MDJDS = 20"))
          .toString(),
      QStringLiteral("34.62/34.62"));
}

// At a size that was measured the grading takes the measured percentage, not
// the smooth curve's reading there: sieves 2 mm 100, 0.5 mm 90, 0.25 mm 75,
// 0.075 mm exactly 50.00, pipette 0.05 mm 38, 0.01 mm 20, 0.005 mm 12,
// 0.002 mm 6 give the classes 25/12/18/8/6/6 % to the hundredth, a clay
// content of 12.00 and no coarse-soil name (50 % finer than 0.075 mm is no 粉砂).
TEST_F(FineFractionFormTest, GradingClassesAtMeasuredSizesAreTheMeasuredPercentages) {
  exec(QStringLiteral("delete from KeFenSXRec where SYBH = '1'"));
  for (auto [a, p] : {std::pair{2.0, 100.0}, {0.5, 90.0}, {0.25, 75.0}, {0.075, 50.0}})
    exec(
        QStringLiteral(
            "insert into KeFenSXRec (GCSY,ZKBH,SYBH,KFXS_KJ,KFXS_LTKJTZLBFSSUM,KFXS_SYCY) values (?,'ZK1','1',?,?,-1)"),
        {project, a, p});
  exec(QStringLiteral("insert into KeFenYYG (GCSY,ZKBH,SYBH) values (?,'ZK1','1')"), {project});
  for (auto [d, p] : {std::pair{0.05, 38.0}, {0.01, 20.0}, {0.005, 12.0}, {0.002, 6.0}})
    exec(
        QStringLiteral(
            "insert into KeFenYYGRec (GCSY,ZKBH,SYBH,KFYYG_TLZJ,KFYYG_LTKJTZLBFSSUM,KFYYG_SYCY) values (?,'ZK1','1',?,?,-1)"),
        {project, d, p});
  auto form = open<CDlgKFYYG>(QStringLiteral("颗分【移液管法】"), 32799);
  ASSERT_TRUE(form->Sheet()->SetActivePage(1));
  CGradingCurve* curve = form->CurvePage()->Curve();
  ASSERT_TRUE(curve);
  ASSERT_EQ(curve->GetControlPointCount(), 8);
  form->CurvePage()->OnSaveClicked();
  shot(form.get(), QStringLiteral("pipette_curve_measured.png"));
  form.reset();
  QStringList classes;
  for (const char* c : {"KL2", "KL_5", "KL_25", "KL_075", "KL_05", "KL_01", "KL_005", "KL_002", "KL0", "KLHL"}) {
    const QVariant v = valueAfterRestart(QStringLiteral("select %1 from KeFen where SYBH = '1'").arg(QLatin1String(c)));
    classes << (v.isNull() ? QStringLiteral("-") : text::formatFixed(v.toDouble(), 2));
  }
  EXPECT_EQ(classes.join(QLatin1Char(' ')), QStringLiteral("0.00 10.00 15.00 25.00 12.00 18.00 8.00 6.00 6.00 12.00"));
  EXPECT_TRUE(valueAfterRestart(QStringLiteral("select KLFL from KeFen where SYBH = '1'")).isNull());
}

// A header value a reading is computed from, changed alone and saved (by
// leaving the specimen or in place), recomputes the stored readings from
// the header as stored. ZK1-1's hydrometer reading (甲 M01, C 0.989, 20 °C,
// R 25, n 1.0, X0 = 0.989 × 26 = 25.714) of 50 g at 50 % finer than 2 mm is
// stored as 51.43 / 25.71; its pipette sample (0.412 g in 25 mL, 16.48 g in
// the suspension) of 40 g at 80 % as 41.20 / 32.96. By hand:
//   < 2 mm share 60:          25.714 / 50 = 51.43, × 0.6 = 30.86
//   < 2 mm mass 40:           25.714 / 40 = 64.29, × 0.5 = 32.14
//   dispersant 0.5:           0.989 × 25.5 = 25.2195 / 50 = 50.44, 25.22
//   share 60, dispersant 1.0: 0.989 × 25 = 24.725 / 50 = 49.45, × 0.6 = 29.67
//   < 0.075 mm pair (30 g, 40 %) instead: 25.714 / 30 = 85.71, × 0.4 = 34.29
//   pipette P 60:             M = 40 / 60 × 100 = 66.67, 16.48 / 66.67 = 24.72
//   pipette md 50:            16.48 / 50 = 32.96, M = 62.5: 26.37
//   pipette < 0.075 mm pair (20 g, 50 %): 82.40, M = 40: 41.20
TEST_F(FineFractionFormTest, StoredReadingsFollowTheHeaderTheyAreComputedFrom) {
  const struct {
    const char* name;
    bool pipette;
    QList<QPair<const char*, const char*>> typed;  // header edit, text typed over it
    bool coarseOff;                                 // the < 0.075 mm pair applies instead
    bool leave;                                     // saved by leaving the specimen, else in place
    double ofTest, ofTotal;
  } cases[] = {
      {"hydrometer < 2 mm share", false, {{"edit1107", "60"}}, false, true, 51.43, 30.86},
      {"hydrometer < 2 mm mass", false, {{"edit1169", "40"}}, false, false, 64.29, 32.14},
      {"hydrometer dispersant", false, {{"edit1108", "0.5"}}, false, true, 50.44, 25.22},
      {"hydrometer share and dispersant", false, {{"edit1107", "60"}, {"edit1108", "1.0"}}, false, true, 49.45, 29.67},
      {"hydrometer < 0.075 mm pair", false, {}, true, false, 85.71, 34.29},
      {"pipette < 2 mm share", true, {{"edit1108", "60"}}, false, true, 41.20, 24.72},
      {"pipette < 2 mm mass", true, {{"edit1169", "50"}}, false, false, 32.96, 26.37},
      {"pipette < 0.075 mm pair", true, {}, true, true, 82.40, 41.20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storeComputedReadings();
    std::unique_ptr<CGradingForm> form;
    if (c.pipette)
      form = open<CDlgKFYYG>(QStringLiteral("颗分【移液管法】"), 32799);
    else
      form = open<CDlgKFMDJ>(QStringLiteral("颗分【密度计法】"), 32798);
    for (const auto& [name, text] : c.typed) typeInto(edit(form.get(), name), QString::fromLatin1(text));
    if (c.coarseOff) form->findChild<QCheckBox*>(QStringLiteral("check1240"))->click();
    {
      ScriptedBoxes boxes;
      if (c.leave)
        form->MoveNextSpecimen();
      else
        ASSERT_TRUE(form->SaveHeader());
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(form->CurrentIndex(), c.leave ? 1 : 0);
    const QString row = c.pipette ? QStringLiteral("KFYYG_LTKJTZLBFS || '/' || KFYYG_LTKJTZLBFSSUM from KeFenYYGRec")
                                  : QStringLiteral("KFMDJ_LTKJTZLBFS || '/' || KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec");
    EXPECT_EQ(value(QStringLiteral("select %1 where SYBH = '1'").arg(row)).toString(),
              QStringLiteral("%1/%2").arg(text::formatFixedTrimmed(c.ofTest, 2),
                                          text::formatFixedTrimmed(c.ofTotal, 2)));
  }

  // Without Gs the reading has no diameter and no percentages: the save is
  // refused with that reason, nothing of it is stored, and the specimen stays.
  storeComputedReadings();
  auto form = open<CDlgKFMDJ>(QStringLiteral("颗分【密度计法】"), 32798);
  typeInto(edit(form.get(), "edit1107"), QStringLiteral("60"));
  QLineEdit* gs = edit(form.get(), "edit1164");
  gs->setFocus();
  gs->selectAll();
  QTest::keyClick(gs, Qt::Key_Backspace);
  const QString refusal = QStringLiteral(
      "颗分密度计: 试样ZK1-1沉降时间0.5min的读数无法按表头数据重新计算(请输入土粒比重的值!),本次操作没有写入数据库,"
      "请检查!");
  {
    ScriptedBoxes boxes;
    boxes.expect(refusal);
    form->MoveNextSpecimen();
    EXPECT_EQ(boxes.shown(), QStringList{refusal});
  }
  EXPECT_TRUE(paneHas(refusal));
  EXPECT_EQ(form->CurrentIndex(), 0);
  EXPECT_EQ(value(QStringLiteral("select KFMDJ_LJ2HL || '/' || KFMDJ_TLBZ from KeFenMDJ where SYBH = '1'")).toString(),
            QStringLiteral("50.0/2.7"));
  EXPECT_EQ(value(QStringLiteral("select KFMDJ_LTKJTZLBFS || '/' || KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec")).toString(),
            QStringLiteral("51.43/25.71"));
  // Put right, the same save goes through.
  typeInto(gs, QStringLiteral("2.70"));
  form->MoveNextSpecimen();
  EXPECT_EQ(form->CurrentIndex(), 1);
  EXPECT_EQ(value(QStringLiteral("select KFMDJ_LTKJTZLBFS || '/' || KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec "
                                 "where SYBH = '1'"))
                .toString(),
            QStringLiteral("51.43/30.86"));
}

// A sheet typed one row off: beaker B01 (28.412 g) with its residue weighed
// at 28.018 g gives a residue of −0.394 g, −15.76 g in the suspension and
// negative percentages; a hydrometer reading of 60 on 20 g gives 301.65 %.
// Each value is named with the specimen, the record and the column while it
// stands, and the lines go once the weighing is put right.
TEST_F(FineFractionFormTest, ImpossibleMassesAndPercentagesAreNamedWhileTheyStand) {
  auto pipette = open<CDlgKFYYG>(QStringLiteral("颗分【移液管法】"), 32799);
  typeInto(edit(pipette.get(), "edit1169"), QStringLiteral("40"));
  typeInto(edit(pipette.get(), "edit1108"), QStringLiteral("80"));
  CDataGrid* g = pipette->m_pGrid;
  ASSERT_TRUE(g);
  const QString where = QStringLiteral("数值检查:试样ZK1-1粒径%1mm的")
                            .arg(text::formatFixedTrimmed(cell(g, 0, QStringLiteral("KFYYG_TLZJ")).toDouble(), 4));
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFYYG_BBH"), QStringLiteral("B01")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFYYG_BTZL"), QStringLiteral("28.018")));
  for (const QString& line :
       {where + QStringLiteral("吸液中干土质量(g):质量-0.394g超出合理范围(不小于0g),请检查"),
        where + QStringLiteral("1000mL悬液中干土质量(g):质量-15.76g超出合理范围(不小于0g),请检查"),
        where + QStringLiteral("小于某粒径土质量百分数(%):百分数-39.40%超出合理范围(0~100%),请检查"),
        where + QStringLiteral("小于某粒径总土质量百分数(%):百分数-31.52%超出合理范围(0~100%),请检查")})
    EXPECT_TRUE(paneHas(line)) << line.toStdString();
  shot(pipette.get(), QStringLiteral("pipette_impossible_values.png"));
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFYYG_BTZL"), QStringLiteral("28.824")));
  EXPECT_FALSE(paneHas(where)) << pane.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(g->Update());
  pipette.reset();

  auto hydrometer = open<CDlgKFMDJ>(QStringLiteral("颗分【密度计法】"), 32798);
  auto* combo = hydrometer->findChild<QComboBox*>(QStringLiteral("combo1147"));
  combo->setCurrentIndex(combo->findText(QStringLiteral("M01")));
  typeInto(edit(hydrometer.get(), "edit1164"), QStringLiteral("2.70"));
  ASSERT_TRUE(hydrometer->LookupGsCorrection());
  typeInto(edit(hydrometer.get(), "edit1169"), QStringLiteral("20"));
  typeInto(edit(hydrometer.get(), "edit1107"), QStringLiteral("100"));
  g = hydrometer->m_pGrid;
  ASSERT_TRUE(g);
  const QString reading = QStringLiteral("数值检查:试样ZK1-1沉降时间%1min的")
                              .arg(text::formatFixedTrimmed(cell(g, 0, QStringLiteral("KFMDJ_XCSJ")).toDouble(), 2));
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFMDJ_XYWD"), QStringLiteral("20")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFMDJ_MDJDS"), QStringLiteral("60")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFMDJ_WYMJZZ"), QStringLiteral("1.0")));
  // 0.989 × 61 = 60.329 of 20 g (C in single precision: 301.645000…).
  EXPECT_TRUE(paneHas(reading + QStringLiteral("小于某粒径土质量百分数(%):百分数301.65%超出合理范围(0~100%),请检查")))
      << pane.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFMDJ_MDJDS"), QStringLiteral("15")));
  EXPECT_FALSE(paneHas(reading)) << pane.join(QLatin1Char('\n')).toStdString();
}

// A header value typed with more decimals than its column keeps is stored
// rounded; the rows computed after the save (the calculation button, or the
// sieve form's own save) are computed from the value stored, so that
// "成果入库" right after finds every row as its stored inputs give it and
// stores at once. Each value is chosen where the digits dropped move a
// result across its last decimal (the sieve form's 2 mm row: 249.052 g of
// 499.052 g is 49.91 %, of 499.05164 g 49.90 %).
TEST_F(FineFractionFormTest, HeaderValuesTypedWithMoreDecimalsStoreResultsAtOnce) {
  const struct {
    const char* name;
    int kind;  // 0 sieve, 1 hydrometer, 2 pipette
    const char* field;
    const char* typed;
    const char* method;
  } cases[] = {
      {"sieve total mass", 0, "edit1097", "499.05164", "筛分法"},
      {"hydrometer < 2 mm mass", 1, "edit1169", "50.02249", "筛分+密度计"},
      {"hydrometer < 2 mm share", 1, "edit1107", "50.0049", "筛分+密度计"},
      {"hydrometer dispersant", 1, "edit1108", "0.50249", "筛分+密度计"},
      {"pipette < 2 mm mass", 2, "edit1169", "40.00649", "筛分+移液管"},
      {"pipette < 2 mm share", 2, "edit1108", "80.0149", "筛分+移液管"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storeComputedReadings();
    exec(QStringLiteral("update KeFen set KLSYFF = null where SYBH = '1'"));
    if (c.kind == 0) {
      // The hand-worked sieve record of 500 g, 100 g of it fine-sieved, not yet computed.
      exec(QStringLiteral("delete from KeFenSXRec where SYBH = '1'"));
      exec(QStringLiteral("update KeFen set KLTYZL = 500,KFXS_XSFTZL = 100,KFXS_XSFTZLISPART = 1 where SYBH = '1'"));
      for (auto [a, m] : {std::pair{20.0, 50.0}, {10.0, 40.0}, {5.0, 60.0}, {2.0, 100.0}, {1.0, 10.0}, {0.5, 20.0},
                          {0.25, 30.0}, {0.075, 25.0}})
        exec(QStringLiteral("insert into KeFenSXRec (GCSY,ZKBH,SYBH,KFXS_KJ,KFXS_SUMTZL,KFXS_SYCY) "
                            "values (?,'ZK1','1',?,?,-1)"),
             {project, a, m});
    }
    std::unique_ptr<CGradingForm> form;
    if (c.kind == 0)
      form = open<CDlgKFSX>(QStringLiteral("颗分【筛分法】"), 32797);
    else if (c.kind == 1)
      form = open<CDlgKFMDJ>(QStringLiteral("颗分【密度计法】"), 32798);
    else
      form = open<CDlgKFYYG>(QStringLiteral("颗分【移液管法】"), 32799);
    typeInto(edit(form.get(), c.field), QString::fromLatin1(c.typed));
    {
      ScriptedBoxes boxes;
      ASSERT_TRUE(form->SaveHeader());
      form->findChild<QPushButton*>(QStringLiteral("button1144"))->click();
      ASSERT_TRUE(form->Sheet()->SetActivePage(1));
      ASSERT_TRUE(form->CurvePage()->Curve());
      QTest::mouseClick(form->CurvePage()->SaveButton(), Qt::LeftButton);
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(value(QStringLiteral("select KLSYFF from KeFen where SYBH = '1'")).toString(),
              QString::fromUtf8(c.method))
        << "stored at the first press";
  }
}

// A share outside 0–100 % or a negative mass typed into the header's
// fractions is named in the pane with the specimen and the field's caption
// as each key is typed, with no box between the keys; the line goes once
// the value is put right. A stored one is named when the specimen is shown.
TEST_F(FineFractionFormTest, ImpossibleHeaderFractionsAreNamedWhileTheyStand) {
  const struct {
    bool pipette;
    const char* field;
    const char* typed;
    const char* named;
  } cases[] = {
      {false, "edit1107", "120", "<2mm土粒占总土百分含量(%):百分数120.00%超出合理范围(0~100%),请检查"},
      {false, "edit1169", "-5", "密度计试验取<2mm干土质量(g):质量-5.000g超出合理范围(不小于0g),请检查"},
      {true, "edit1108", "-1", "<2mm土粒占总土百分含量(%):百分数-1.00%超出合理范围(0~100%),请检查"},
      {true, "edit1169", "-0.5", "移液管法取<2mm干土质量(g):质量-0.500g超出合理范围(不小于0g),请检查"},
  };
  const QString where = QStringLiteral("数值检查:试样ZK1-1的");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::unique_ptr<CGradingForm> form;
    if (c.pipette)
      form = open<CDlgKFYYG>(QStringLiteral("颗分【移液管法】"), 32799);
    else
      form = open<CDlgKFMDJ>(QStringLiteral("颗分【密度计法】"), 32798);
    ScriptedBoxes boxes;
    typeInto(edit(form.get(), c.field), QString::fromLatin1(c.typed));
    EXPECT_TRUE(paneHas(where + QString::fromUtf8(c.named))) << pane.join(QLatin1Char('\n')).toStdString();
    if (!c.pipette) shot(form.get(), QStringLiteral("hydrometer_impossible_header.png"));
    typeInto(edit(form.get(), c.field), QStringLiteral("50"));
    EXPECT_FALSE(paneHas(where)) << pane.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
  }

  storeComputedReadings();
  exec(QStringLiteral("update KeFenYYG set KFYYG_LJ2HL = 150"));
  auto pipette = open<CDlgKFYYG>(QStringLiteral("颗分【移液管法】"), 32799);
  EXPECT_TRUE(paneHas(where + QStringLiteral("<2mm土粒占总土百分含量(%):百分数150.00%超出合理范围(0~100%),请检查")));
}
