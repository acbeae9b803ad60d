#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <utility>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/forms/consolidation/CDlgGJXS.h"
#include "peda/forms/consolidation/CompressionStore.h"
#include "peda/forms/consolidation/ConsolidationTestSupport.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "peda/forms/FormTestSupport.h"
#include "support/EventWait.h"
#include "support/LastReleaseDatabase.h"
#include "support/OlderSettlementCharts.h"
#include "peda/formview/PointListCodec.h"
#include "platform/draw/Dxf.h"
#include "platform/profile/Profile.h"
#include "platform/text/Numbers.h"

namespace {

class SettlementRateFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    OutputMessage(QString());
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_GJSY")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_GJSY")});
    // A consolidometer calibrated at 100 and 200 kPa.
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values ('T1', 100, 0.020, 0), ('T1', 200, 0.030, 0)")));
  }
  std::unique_ptr<CDlgGJXS> openForm() { return open<CDlgGJXS>(CDlgGJXS::kTitle, gjtest::kSettlementRateCommand); }
  static QLineEdit* edit(QWidget* f, const char* name) { return f->findChild<QLineEdit*>(QLatin1String(name)); }
  static QComboBox* combo(QWidget* f, const char* name) { return f->findChild<QComboBox*>(QLatin1String(name)); }
  static void click(QWidget* f, const char* name) { f->findChild<QPushButton*>(QLatin1String(name))->click(); }
  // With PEDA_SCREENSHOTS set (a run under Xvfb), the form as a technician sees it.
  static void shot(QWidget* f, const char* name) {
    const QString dir = qEnvironmentVariable("PEDA_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    f->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
  }

  void loadSteps(const QString& specimen, const QList<double>& pressures) {
    int n = 0;
    for (double p : pressures)
      exec(QStringLiteral("insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JYYL,GJ_SFCY,GJ_SFHT,GJ_JZXH) values (?,'ZK1',?,?,-1,0,?)"),
           {project, specimen, p, ++n});
  }
  // A step's readings consolidating by the theory (cv 8e-4 cm2/s, drainage
  // path 0.95 cm as the heights below give it), with secondary compression.
  void theoreticalReadings(const QString& specimen, double pressure, double cv = 8e-4) {
    theoreticalReadingsInto(theApp().m_dbProject, specimen, pressure, cv);
  }
  void theoreticalReadingsInto(CADODataBase& db, const QString& specimen, double pressure, double cv = 8e-4) {
    const double h = 0.95, tEnd = h * h / cv / 60.0;
    for (int i = 0; i < gjtest::kReadingSchedule.size(); ++i) {
      const double m = timecurve::minutesOf(gjtest::kReadingSchedule[i]);
      const double d = 0.30 + gjtest::TerzaghiDegree(cv * m * 60.0 / (h * h)) + (m > tEnd ? 0.02 * std::log10(m / tEnd) : 0.0);
      EXPECT_TRUE(db.Execute(
          QStringLiteral("insert into GuJieXSRec (GCSY,ZKBH,SYBH,GJ_GJYL,GJ_GJSJXH,GJ_JGSJ,GJ_BXDS,GJ_TYBX) values (?,'ZK1',?,?,?,?,?,?)"),
          {project, specimen, pressure, i + 1, gjtest::kReadingSchedule[i], std::round(d * 1000) / 1000, std::round(d * 1000) / 1000}))
          << db.GetLastError().toStdString();
    }
  }
  int readings(const QString& specimen, double pressure) {
    return count(QStringLiteral("GuJieXSRec"), QStringLiteral("SYBH = ? and abs(GJ_GJYL - ?) < 0.001"), {specimen, pressure});
  }
  QVariant stepValue(const char* column, double pressure, const QString& specimen = QStringLiteral("1")) {
    return valueAfterRestart(
        QStringLiteral("select %1 from GuJieRec1 where GCSY = ? and SYBH = ? and GJ_SFHT = 0 and abs(GJ_JYYL - ?) < 0.001").arg(QLatin1String(column)),
        {project, specimen, pressure});
  }
};

TEST_F(SettlementRateFormTest, ReadingRowsComeFromTheTimeSeriesAndGoWhenUntouched) {
  loadSteps(QStringLiteral("1"), {100, 200});
  loadSteps(QStringLiteral("2"), {100, 200});
  auto form = openForm();
  ASSERT_NE(form->Grid(), nullptr);
  EXPECT_EQ(combo(form.get(), "combo1093")->count(), 2);
  EXPECT_EQ(combo(form.get(), "combo1093")->currentText(), QStringLiteral("100.0"));
  // One row per time of the series, numbered in its order, with the step's pressure.
  ASSERT_EQ(readings(QStringLiteral("1"), 100), 21);
  EXPECT_EQ(form->Grid()->RecordCount(), 21);
  EXPECT_EQ(value(QStringLiteral("select GJ_JGSJ from GuJieXSRec where SYBH = '1' and GJ_GJSJXH = 21")).toString(),
            QStringLiteral("24h(1440)"));
  EXPECT_EQ(value(QStringLiteral("select GJ_JGSJ from GuJieXSRec where SYBH = '1' and GJ_GJSJXH = 2")).toString(), QStringLiteral("0.25"));
  // Only looked at: leaving the step removes them again.
  combo(form.get(), "combo1093")->setCurrentIndex(1);
  form->OnSelchangePressure(1);
  EXPECT_EQ(readings(QStringLiteral("1"), 100), 0);
  ASSERT_EQ(readings(QStringLiteral("1"), 200), 21);
  // An edited reading keeps the step's rows, also when the specimen is left.
  ASSERT_TRUE(type(form->Grid(), 3, QStringLiteral("GJ_BXDS"), QStringLiteral("0.512")));
  form->MoveNextSpecimen();
  EXPECT_EQ(readings(QStringLiteral("1"), 200), 21);
  EXPECT_STORED(value(QStringLiteral("select GJ_BXDS from GuJieXSRec where SYBH = '1' and GJ_GJSJXH = 4 and GJ_GJYL = 200")), 0.512);
  // Specimen 2 shows its second step too (the position in the list is kept), and leaves nothing when closed.
  EXPECT_EQ(combo(form.get(), "combo1093")->currentText(), QStringLiteral("200.0"));
  EXPECT_EQ(readings(QStringLiteral("2"), 200), 21);
  form.reset();
  EXPECT_EQ(readings(QStringLiteral("2"), 200), 0);
  EXPECT_EQ(readings(QStringLiteral("1"), 200), 21);
}

TEST_F(SettlementRateFormTest, StepChangeKeepsThePositionOrTakesTheLastStep) {
  loadSteps(QStringLiteral("1"), {50, 100, 200});
  loadSteps(QStringLiteral("2"), {50, 100});
  auto form = openForm();
  QComboBox* steps = combo(form.get(), "combo1093");
  steps->setCurrentIndex(2);
  form->OnSelchangePressure(2);
  EXPECT_DOUBLE_EQ(form->StepPressure(), 200.0);
  form->MoveNextSpecimen();
  EXPECT_EQ(steps->currentIndex(), 1);
  EXPECT_DOUBLE_EQ(form->StepPressure(), 100.0);
  // A specimen without load steps lists the pressure series (50 to 400 kPa).
  exec(QStringLiteral("delete from GuJieRec1 where SYBH = '1'"));
  form->MovePrevSpecimen();
  EXPECT_EQ(steps->count(), 5);
  EXPECT_EQ(steps->itemText(4), QStringLiteral("400.0"));
}

TEST_F(SettlementRateFormTest, DeformationFromReadingAndReadingFromDeformation) {
  loadSteps(QStringLiteral("1"), {50, 150});
  summaryRow(QStringLiteral("GuJie"), QStringLiteral("ZK1"), QStringLiteral("1"));
  exec(QStringLiteral("update GuJie set GJ_YQBH = 'T1', GJ_YQJZYL = '100.00000,200.00000', GJ_YQJZBX = '0.02000,0.03000', GJ_SYGD = 20"));
  auto form = openForm();
  form->OnSelchangePressure(1);
  ASSERT_DOUBLE_EQ(form->StepPressure(), 150.0);
  EXPECT_EQ(combo(form.get(), "combo1321")->currentText(), QStringLiteral("T1"));
  CTestGridCtrl* g = form->Grid();
  // 150 kPa: the instrument deforms 0.025 mm.
  ASSERT_TRUE(type(g, 0, QStringLiteral("GJ_BXDS"), QStringLiteral("1.250")));
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("GJ_TYBX")).toDouble(), 1.225);
  ASSERT_TRUE(type(g, 1, QStringLiteral("GJ_TYBX"), QStringLiteral("1.225")));
  EXPECT_DOUBLE_EQ(cell(g, 1, QStringLiteral("GJ_BXDS")).toDouble(), 1.25);
  // "计算" recomputes every row from its reading.
  ASSERT_TRUE(g->Update());
  exec(QStringLiteral("update GuJieXSRec set GJ_TYBX = 9 where GJ_GJSJXH in (1, 2)"));
  g->m_rs.Requery();
  g->Rebind();
  click(form.get(), "button1263");
  EXPECT_STORED(value(QStringLiteral("select GJ_TYBX from GuJieXSRec where GJ_GJSJXH = 2 and GJ_GJYL = 150")), 1.225);
  EXPECT_STORED(value(QStringLiteral("select GJ_TYBX from GuJieXSRec where GJ_GJSJXH = 1 and GJ_GJYL = 150")), 1.225);
  // 50 kPa lies below the calibration: the box, and the deformation equals the reading.
  form->OnSelchangePressure(0);
  boxes.expect(QStringLiteral("压力50.000超出固结仪器变形校正值表100.000-200.000的范围.\n请查证!"), IDOK);
  ASSERT_TRUE(type(form->Grid(), 0, QStringLiteral("GJ_BXDS"), QStringLiteral("0.800")));
  EXPECT_DOUBLE_EQ(cell(form->Grid(), 0, QStringLiteral("GJ_TYBX")).toDouble(), 0.8);
  // Without an instrument nothing is computed, but the rows count as edited and stay.
  combo(form.get(), "combo1321")->setCurrentIndex(-1);
  ASSERT_TRUE(type(form->Grid(), 2, QStringLiteral("GJ_BXDS"), QStringLiteral("0.900")));
  EXPECT_TRUE(cell(form->Grid(), 2, QStringLiteral("GJ_TYBX")).isNull());
  form->OnSelchangePressure(1);
  EXPECT_EQ(readings(QStringLiteral("1"), 50), 21);
  // A reading typed on the new-row line belongs to the step and comes last.
  CDataGrid* h = form->Grid();
  ASSERT_TRUE(type(h, newRow(h), QStringLiteral("GJ_JGSJ"), QStringLiteral("1500")));
  ASSERT_TRUE(h->Update());
  EXPECT_EQ(readings(QStringLiteral("1"), 150), 22);
  EXPECT_EQ(value(QStringLiteral("select GJ_GJSJXH from GuJieXSRec where GJ_JGSJ = '1500'")).toInt(), 22);
}

// Readings typed into a step without a chart: "计算" draws the chart at once
// (the deformations were worked out as the readings were typed, so it has
// nothing left to change), without "刷新曲线".
TEST_F(SettlementRateFormTest, CalculateDrawsTheChartAtOnce) {
  loadSteps(QStringLiteral("1"), {100});
  summaryRow(QStringLiteral("GuJie"), QStringLiteral("ZK1"), QStringLiteral("1"));
  exec(QStringLiteral("update GuJie set GJ_YQBH = 'T1', GJ_YQJZYL = '100.00000,200.00000', GJ_YQJZBX = '0.02000,0.03000', GJ_SYGD = 20"));
  auto form = openForm();
  CTestGridCtrl* g = form->Grid();
  ASSERT_GE(g->RecordCount(), 6);
  ASSERT_EQ(FindTimeElement(form.get(), TimeElement::SqrtCurve), nullptr);
  const char* readings[] = {"0.320", "0.410", "0.520", "0.640", "0.720", "0.760"};
  for (int row = 0; row < 6; ++row) ASSERT_TRUE(type(g, row, QStringLiteral("GJ_BXDS"), QLatin1String(readings[row])));
  ASSERT_TRUE(g->Update());
  click(form.get(), "button1263");
  EXPECT_TRUE(form->ChartOnShow());
  EXPECT_NE(FindTimeElement(form.get(), TimeElement::SqrtCurve), nullptr) << "the curve is drawn at once";
}

// The instrument is stored with the specimen, and the load steps and time
// readings it corrects follow it: 1.020 mm at 100 kPa on an instrument
// without calibration is 1.020 mm of the specimen, on T1 (0.020 mm of its
// own) 1.000 mm.
TEST_F(SettlementRateFormTest, InstrumentChoiceIsStoredWithTheSpecimenAndItsStepsFollowIt) {
  loadSteps(QStringLiteral("1"), {100});
  exec(QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH,GJ_YQBH,GJ_SYGD,GJ_SYQKXB) values (?,'ZK1','1','TX',20,0.8)"),
       {project});
  exec(QStringLiteral("update GuJieRec1 set GJ_SYZBXL = 1.020, GJ_YSHSYGG = 18.98, GJ_SYKXB = 0.708 where SYBH = '1'"));
  exec(QStringLiteral("insert into GuJieXSRec (GCSY,ZKBH,SYBH,GJ_GJYL,GJ_GJSJXH,GJ_JGSJ,GJ_BXDS,GJ_TYBX) values "
                      "(?,'ZK1','1',100.0,1,'0.1',0.520,0.520), (?,'ZK1','1',100.0,2,'1440',1.020,1.020)"),
       {project, project});
  auto form = openForm();
  QComboBox* c = combo(form.get(), "combo1321");
  ASSERT_GE(c->findText(QStringLiteral("T1")), 0);
  c->setCurrentIndex(c->findText(QStringLiteral("T1")));
  form->OnSelchangeInstrument();
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select GJ_YQBH from GuJie where SYBH = '1'")).toString(), QStringLiteral("T1"));
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select GJ_YSHSYGG from GuJieRec1 where SYBH = '1'")), 19.0);
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select GJ_SYKXB from GuJieRec1 where SYBH = '1'")), 0.71);
  EXPECT_TRUE(paneHas(QStringLiteral("已按表头的试样高度、孔隙比、固结仪和试验方法重新计算")));
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select GJ_TYBX from GuJieXSRec where GJ_GJSJXH = 1")), 0.5);
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select GJ_TYBX from GuJieXSRec where GJ_GJSJXH = 2")), 1.0);
  EXPECT_TRUE(paneHas(gjstore::ReadingsRecomputedText({project, QStringLiteral("ZK1"), QStringLiteral("1")})));
  // The grid shows the readings as stored.
  EXPECT_DOUBLE_EQ(cell(form->Grid(), 1, QStringLiteral("GJ_TYBX")).toDouble(), 1.0);
}

TEST_F(SettlementRateFormTest, FitsStoreAndRestoreBothCharts) {
  loadSteps(QStringLiteral("1"), {100, 200});
  summaryRow(QStringLiteral("GuJie"), QStringLiteral("ZK1"), QStringLiteral("1"));
  exec(QStringLiteral("update GuJie set GJ_SYGD = 20.0, GJ_YQBH = 'T1', GJ_YQJZYL = '100.00000,200.00000', GJ_YQJZBX = '0.02000,0.03000'"));
  theoreticalReadings(QStringLiteral("1"), 100);
  // The dial reads T1's own 0.020 mm at 100 kPa beside the specimen's deformation.
  exec(QStringLiteral("update GuJieXSRec set GJ_BXDS = round(GJ_TYBX + 0.020, 3)"));
  auto form = openForm();
  ASSERT_TRUE(form->ChartOnShow());
  // Heights: 20 less the smallest and the largest deformation.
  EXPECT_NEAR(form->m_fH1, 20.0 - value(QStringLiteral("select min(GJ_TYBX) from GuJieXSRec")).toDouble(), 1e-5);
  EXPECT_NEAR(form->m_fH2, 20.0 - value(QStringLiteral("select max(GJ_TYBX) from GuJieXSRec")).toDouble(), 1e-5);
  // A new chart: curve and a t90 line through the first three points.
  ASSERT_NE(FindTimeElement(form.get(), TimeElement::SqrtCurve), nullptr);
  ASSERT_NE(FindTimeElement(form.get(), TimeElement::T90Line), nullptr);
  EXPECT_EQ(form->SqrtPanel().m_strLimit, QStringLiteral("3"));

  // The panel: the line over the points up to number 5 less 1 and 2 (a full-width comma).
  CDlgGJSqrtTime& sq = form->SqrtPanel();
  QComboBox* limit = sq.findChild<QComboBox*>(QStringLiteral("combo1102"));
  ASSERT_EQ(limit->count(), 21);
  limit->setCurrentIndex(limit->findText(QStringLiteral("5")));
  sq.findChild<QLineEdit*>(QStringLiteral("edit1233"))->setText(QStringLiteral("1，2"));
  sq.findChild<QPushButton*>(QStringLiteral("button1221"))->click();
  EXPECT_EQ(sq.m_fitted.size(), 3);
  const double h1 = form->m_fH1, h2 = form->m_fH2;
  ASSERT_GT(form->m_fT90, 0.0);
  const double cv90 = form->m_fCv90;
  EXPECT_NEAR(cv90, *timecurve::cvByT90(form->m_fT90, h1, h2), 1e-12);
  EXPECT_NEAR(cv90, 8e-4 * (h1 + h2) * (h1 + h2) / (38.0 * 38.0), 0.05 * cv90) << "the theory's cv on this step";
  EXPECT_EQ(edit(form.get(), "edit1194")->text(), text::formatFixed(cv90, 5));
  shot(form.get(), "sqrt");
  click(form.get(), "button1206");
  EXPECT_EQ(pointlist::CountValues(stepValue("GJ_T90ZX", 100).toString()), 6);
  // The curve through every reading of the step.
  EXPECT_EQ(pointlist::CountValues(stepValue("GJ_T90QX", 100).toString()), 21);
  EXPECT_EQ(stepValue("GJ_T90CYSJ", 100).toString(), QStringLiteral("5"));
  EXPECT_EQ(stepValue("GJ_T90BCYSJ", 100).toString(), QStringLiteral("1，2"));
  EXPECT_STORED(stepValue("GJ_GJXS90", 100), text::roundDecimal(cv90, 5));
  EXPECT_STORED(stepValue("GJ_T90", 100), text::roundDecimal(form->m_fT90, 2));
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select GJ_T90CV1 from GuJie where SYBH = '1'")), text::roundDecimal(cv90, 5));

  // Logarithm of time: zero point, middle line 5 ~ 8, tail tangent 19 ~ 21.
  form->findChild<QTabWidget*>(QStringLiteral("tab1180"))->setCurrentIndex(1);
  QApplication::processEvents();
  ASSERT_EQ(form->ChartMode(), 1);
  EXPECT_FALSE(sq.isVisible());
  CDlgGJLogTime& lg = form->LogPanel();
  ASSERT_TRUE(lg.isVisible());
  ASSERT_NE(FindTimeElement(form.get(), TimeElement::LogCurve), nullptr);
  lg.findChild<QLineEdit*>(QStringLiteral("edit1235"))->setText(QStringLiteral("1,2.25,3,4"));
  lg.findChild<QPushButton*>(QStringLiteral("button1222"))->click();
  ASSERT_NE(FindTimeElement(form.get(), TimeElement::ZeroLine), nullptr);
  EXPECT_NEAR(form->m_fT50Zero, 0.30, 0.02);
  QComboBox* from = lg.findChild<QComboBox*>(QStringLiteral("combo1102"));
  QComboBox* to = lg.findChild<QComboBox*>(QStringLiteral("combo1103"));
  from->setCurrentIndex(from->findText(QStringLiteral("8")));
  to->setCurrentIndex(to->findText(QStringLiteral("5")));
  lg.findChild<QPushButton*>(QStringLiteral("button1221"))->click();
  ASSERT_NE(FindTimeElement(form.get(), TimeElement::MiddleLine), nullptr);
  EXPECT_EQ(FindTimeElement(form.get(), TimeElement::T50Guide), nullptr) << "no tail tangent yet";
  lg.findChild<QRadioButton*>(QStringLiteral("radio1126"))->click();
  from->setCurrentIndex(from->findText(QStringLiteral("19")));
  to->setCurrentIndex(to->findText(QStringLiteral("21")));
  lg.findChild<QPushButton*>(QStringLiteral("button1221"))->click();
  ASSERT_NE(FindTimeElement(form.get(), TimeElement::T50Guide), nullptr);
  const double cv50 = form->m_fCv50;
  EXPECT_NEAR(cv50, 8e-4 * (h1 + h2) * (h1 + h2) / (38.0 * 38.0), 0.1 * cv50);
  // Switching back shows the middle line's range again.
  lg.findChild<QRadioButton*>(QStringLiteral("radio1125"))->click();
  EXPECT_EQ(from->currentText(), QStringLiteral("8"));
  shot(form.get(), "log");
  click(form.get(), "button1206");
  EXPECT_EQ(stepValue("GJ_T50CYSJ", 100).toString(), QStringLiteral("8,5,19,21"));
  EXPECT_EQ(stepValue("GJ_T50BCYSJ", 100).toString(), QStringLiteral("-"));
  EXPECT_EQ(stepValue("GJ_T50ZCYSJ", 100).toString(), QStringLiteral("1,2.25,3,4"));
  EXPECT_EQ(pointlist::CountValues(stepValue("GJ_T50ZX", 100).toString()), 8);
  EXPECT_STORED(stepValue("GJ_GJXS50", 100), text::roundDecimal(cv50, 6));
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select GJ_T50CV1 from GuJie where SYBH = '1'")), text::roundDecimal(cv50, 5));
  form.reset();

  // Reopened: both charts come back as stored, with the same coefficients.
  pane.clear();
  auto again = openForm();
  EXPECT_EQ(edit(again.get(), "edit1194")->text(), text::formatFixed(cv90, 5));
  const auto* line = dynamic_cast<CLineElement*>(FindTimeElement(again.get(), TimeElement::T90Line));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->m_nColor, 1) << "a restored line";
  EXPECT_EQ(again->SqrtPanel().m_strLimit, QStringLiteral("5"));
  EXPECT_NEAR(again->m_fCv90, cv90, 1e-7);
  again->findChild<QTabWidget*>(QStringLiteral("tab1180"))->setCurrentIndex(1);
  QApplication::processEvents();
  ASSERT_NE(FindTimeElement(again.get(), TimeElement::MiddleLine), nullptr);
  ASSERT_NE(FindTimeElement(again.get(), TimeElement::ZeroLine), nullptr);
  EXPECT_NEAR(again->m_fCv50, cv50, 1e-7);
  EXPECT_EQ(again->LogPanel().m_settings.tailFrom, QStringLiteral("19"));
  EXPECT_EQ(again->GraphWnd().GetCount(), 5) << "curve, three lines, one guide: nothing twice";
}

// Leaving a method panel's controls: a point-number list keeps the number
// chosen there; the numbers left out are checked, and those that are no point
// numbers of the step are told.
// The square-root chart's time axis title: the raised "1/2" stands between
// the "t" and "(min)" without running into either.
TEST_F(SettlementRateFormTest, SqrtAxisTitleKeepsItsExponentClear) {
  loadSteps(QStringLiteral("1"), {100});
  summaryRow(QStringLiteral("GuJie"), QStringLiteral("ZK1"), QStringLiteral("1"));
  theoreticalReadings(QStringLiteral("1"), 100);
  auto form = openForm();
  ASSERT_TRUE(form->ChartOnShow());
  const DXF* bg = form->Background();
  ASSERT_NE(bg, nullptr);
  struct Span {
    QString text;
    double left, right, bottom, top;
  };
  std::vector<Span> spans;
  const draw::Entity* power = nullptr;
  for (const draw::Entity& e : bg->Entities()) {
    if (e.type != draw::EntityType::Text) continue;
    const double w = bg->GetTextWidth(e.text, e.p[3], 0.75, QStringLiteral("Songti"));
    spans.push_back({e.text, e.p[0], e.p[0] + w, e.p[1], e.p[1] + e.p[3]});
    if (e.text == QLatin1String("1/2")) power = &e;
  }
  ASSERT_NE(power, nullptr);
  const Span p{power->text, power->p[0], power->p[0] + bg->GetTextWidth(power->text, power->p[3], 0.75, QStringLiteral("Songti")),
               power->p[1], power->p[1] + power->p[3]};
  bool hasT = false, hasUnit = false;
  for (const Span& o : spans) {
    if (o.text == p.text && o.left == p.left) continue;
    const bool sameRow = o.bottom < p.top && p.bottom < o.top;
    if (!sameRow) continue;
    EXPECT_TRUE(o.right <= p.left || p.right <= o.left) << o.text.toStdString() << " runs into the exponent";
    hasT = hasT || (o.right <= p.left && o.text.startsWith(QLatin1Char('t')));
    hasUnit = hasUnit || (p.right <= o.left && o.text.contains(QStringLiteral("(min)")));
  }
  EXPECT_TRUE(hasT && hasUnit) << "t before the exponent, (min) after it";
  shot(form.get(), "sqrt_title");
}

TEST_F(SettlementRateFormTest, LeavingThePanelsControlsKeepsOrChecksWhatWasTyped) {
  loadSteps(QStringLiteral("1"), {100});
  summaryRow(QStringLiteral("GuJie"), QStringLiteral("ZK1"), QStringLiteral("1"));
  exec(QStringLiteral("update GuJie set GJ_SYGD = 20.0"));
  theoreticalReadings(QStringLiteral("1"), 100);
  auto form = openForm();
  form->findChild<QTabWidget*>(QStringLiteral("tab1180"))->setCurrentIndex(1);
  QApplication::processEvents();
  CDlgGJSqrtTime& sq = form->SqrtPanel();
  CDlgGJLogTime& lg = form->LogPanel();
  ASSERT_TRUE(sq.IsCreated() && lg.IsCreated());
  auto leave = [](QWidget* w) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w, &out);
  };
  auto choose = [&](QWidget& panel, const char* list, const char* number) {
    QComboBox* c = combo(&panel, list);
    c->setCurrentIndex(c->findText(QLatin1String(number)));
    leave(c);
  };
  choose(sq, "combo1102", "7");
  EXPECT_EQ(sq.m_strLimit, QStringLiteral("7"));
  choose(lg, "combo1102", "4");
  choose(lg, "combo1103", "9");
  EXPECT_EQ(lg.m_settings.middleFrom, QStringLiteral("4"));
  EXPECT_EQ(lg.m_settings.middleTo, QStringLiteral("9"));
  for (CTimeFitPanel* panel : {static_cast<CTimeFitPanel*>(&sq), static_cast<CTimeFitPanel*>(&lg)}) {
    QLineEdit* excluded = edit(panel, "edit1233");
    excluded->setText(QStringLiteral("3,99，100"));
    boxes.expect(QStringLiteral("时间序列号中没有99,100!"));
    leave(excluded);
    EXPECT_EQ(panel->m_strExcluded, QStringLiteral("3,99，100")) << qPrintable(panel->objectName());
    // Point numbers only: no box.
    excluded->setText(QStringLiteral("3，4"));
    leave(excluded);
    EXPECT_EQ(panel->m_strExcluded, QStringLiteral("3，4")) << qPrintable(panel->objectName());
  }
}

TEST_F(SettlementRateFormTest, EditedReadingsRebuildTheStoredChartWithItsSettings) {
  loadSteps(QStringLiteral("1"), {100});
  summaryRow(QStringLiteral("GuJie"), QStringLiteral("ZK1"), QStringLiteral("1"));
  exec(QStringLiteral("update GuJie set GJ_SYGD = 20.0"));
  theoreticalReadings(QStringLiteral("1"), 100);
  auto form = openForm();
  CDlgGJSqrtTime& sq = form->SqrtPanel();
  QComboBox* limit = sq.findChild<QComboBox*>(QStringLiteral("combo1102"));
  limit->setCurrentIndex(limit->findText(QStringLiteral("5")));
  sq.FitLine();
  click(form.get(), "button1206");
  const double before = form->m_fCv90;
  ASSERT_GT(before, 0.0);
  // The step read again, consolidating half as fast; one reading typed in
  // the form: the stored chart is laid again through the readings in the
  // store that changed them, with its settings (the line fitted anew to the
  // points up to number 5), and Cv follows the data.
  exec(QStringLiteral("delete from GuJieXSRec"));
  theoreticalReadings(QStringLiteral("1"), 100, 4e-4);
  const QVariant last = value(QStringLiteral("select GJ_TYBX from GuJieXSRec where GJ_GJSJXH = 21"));
  form->Grid()->m_rs.Requery();
  form->Grid()->Rebind();
  ASSERT_TRUE(type(form->Grid(), 20, QStringLiteral("GJ_TYBX"), text::formatFixed(last.toDouble() + 0.001, 3)));
  ASSERT_TRUE(form->Grid()->Update());
  EXPECT_EQ(stepValue("GJ_T90CYSJ", 100).toString(), QStringLiteral("5"));
  const double stored = valueAfterRestart(QStringLiteral("select GJ_GJXS90 from GuJieRec1 where GJ_JYYL = 100")).toDouble();
  EXPECT_NEAR(stored, before / 2, 0.05 * before);
  EXPECT_NEAR(valueAfterRestart(QStringLiteral("select GJ_T90CV1 from GuJie")).toDouble(), stored, 1e-9);
  // The technician's chart is gone, and the pane says so; the chart laid in
  // its place is the program's, whose loss on the next change is not told.
  const QString discarded = QStringLiteral("保存的时间曲线(含手工调整)已舍弃");
  EXPECT_EQ(pane.filter(discarded).size(), 1) << pane.join(QLatin1Char('\n')).toStdString();
  pane.clear();
  const QString drawnThrough = stepValue("GJ_T90PTS", 100).toString();
  ASSERT_TRUE(type(form->Grid(), 20, QStringLiteral("GJ_TYBX"), text::formatFixed(last.toDouble() + 0.002, 3)));
  ASSERT_TRUE(form->Grid()->Update());
  EXPECT_NE(stepValue("GJ_T90PTS", 100).toString(), drawnThrough) << "the chart was laid again";
  EXPECT_TRUE(pane.filter(discarded).isEmpty()) << pane.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(type(form->Grid(), 20, QStringLiteral("GJ_TYBX"), text::formatFixed(last.toDouble() + 0.001, 3)));
  ASSERT_TRUE(form->Grid()->Update());
  form.reset();
  auto again = openForm();
  // The form shows the chart as stored.
  EXPECT_EQ(again->SqrtPanel().m_strLimit, QStringLiteral("5"));
  ASSERT_NE(FindTimeElement(again.get(), TimeElement::T90Line), nullptr);
  EXPECT_NEAR(text::roundDecimal(again->m_fCv90, 5), stored, 1e-9);
  EXPECT_EQ(again->GraphWnd().GetCount(), 2);
}

TEST_F(SettlementRateFormTest, StoringAStepThatIsNoLoadStepWritesNothing) {
  // No load steps: the selector lists the pressure series.
  summaryRow(QStringLiteral("GuJie"), QStringLiteral("ZK1"), QStringLiteral("1"));
  exec(QStringLiteral("update GuJie set GJ_SYGD = 20.0"));
  theoreticalReadings(QStringLiteral("1"), 50);
  auto form = openForm();
  ASSERT_DOUBLE_EQ(form->StepPressure(), 50.0);
  ASSERT_GT(form->m_fCv90, 0.0);
  click(form.get(), "button1206");
  EXPECT_TRUE(paneHas(QStringLiteral("不是试样ZK1-1的加荷级")));
  EXPECT_EQ(count(QStringLiteral("GuJieRec1")), 0) << "no row with only keys and curves";
  EXPECT_TRUE(valueAfterRestart(QStringLiteral("select GJ_T90CV050 from GuJie")).isNull());
}

TEST_F(SettlementRateFormTest, RefreshAsksAndUndoRecomputes) {
  loadSteps(QStringLiteral("1"), {100});
  summaryRow(QStringLiteral("GuJie"), QStringLiteral("ZK1"), QStringLiteral("1"));
  exec(QStringLiteral("update GuJie set GJ_SYGD = 20.0"));
  theoreticalReadings(QStringLiteral("1"), 100);
  auto form = openForm();
  auto* line = dynamic_cast<CT90Line*>(FindTimeElement(form.get(), TimeElement::T90Line));
  ASSERT_NE(line, nullptr);
  const double first = form->m_fCv90;
  CGraphWnd& g = form->GraphWnd();
  g.Select(line);
  ASSERT_TRUE(g.BeginGripDrag(line->m_ptEnd));
  ASSERT_TRUE(g.MoveGripDrag(CFPoint(line->m_ptEnd.x, line->m_ptEnd.y * 0.9f)));
  g.EndGripDrag();
  const double dragged = form->m_fCv90;
  EXPECT_NE(dragged, first);
  // The timer enables undo once there is something to undo.
  waitForRefreshTimers(form.get());
  ASSERT_TRUE(form->findChild<QPushButton*>(QStringLiteral("button1174"))->isEnabled());
  EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("button1175"))->isEnabled());
  click(form.get(), "button1174");
  EXPECT_NEAR(form->m_fCv90, first, 1e-9);
  waitForRefreshTimers(form.get());
  click(form.get(), "button1175");
  EXPECT_NEAR(form->m_fCv90, dragged, 1e-9);
  // Refresh asks first; No keeps the chart.
  boxes.expect(QStringLiteral("重画曲线将丢失当前结果,继续吗?"), IDNO);
  click(form.get(), "button1207");
  EXPECT_EQ(FindTimeElement(form.get(), TimeElement::T90Line), line);
  boxes.expect(QStringLiteral("重画曲线将丢失当前结果,继续吗?"), IDYES);
  click(form.get(), "button1207");
  EXPECT_NE(FindTimeElement(form.get(), TimeElement::T90Line), nullptr);
  EXPECT_EQ(form->GraphWnd().GetCount(), 2);
}

TEST_F(SettlementRateFormTest, RefreshLosingTheSpecimenShowsTheFirst) {
  loadSteps(QStringLiteral("1"), {100});
  loadSteps(QStringLiteral("2"), {100});
  auto form = openForm();
  form->MoveNextSpecimen();
  QString b, s;
  ASSERT_TRUE(form->GetCurrentSpecimen(&b, &s));
  ASSERT_EQ(s, QStringLiteral("2"));
  exec(QStringLiteral("update ShiYang set SY_GJSY = 0 where SYBH = '2'"));
  form->RefreshGrid();
  ASSERT_TRUE(form->GetCurrentSpecimen(&b, &s));
  EXPECT_EQ(s, QStringLiteral("1"));
  EXPECT_EQ(combo(form.get(), "combo1090")->currentIndex(), 0);
  EXPECT_EQ(readings(QStringLiteral("2"), 100), 0) << "the untouched rows of the specimen left";
}

TEST_F(SettlementRateFormTest, FactsButtonsAndTheInstrumentLockedWhileTheConsolidationFormIsOpen) {
  loadSteps(QStringLiteral("1"), {6.25, 100});
  summaryRow(QStringLiteral("GuJie"), QStringLiteral("ZK1"), QStringLiteral("1"));
  exec(QStringLiteral("update GuJie set GJ_YQBH = 'T1', GJ_YQJZYL = '100.00000,200.00000', GJ_YQJZBX = '0.02000,0.03000', GJ_QTSD = 3.5, GJ_TLBZ1 = 2.71, GJ_SSGD1 = 20, GJ_KXB = 0.812"));
  RegisterAllForms();
  CMainFrame frame;
  t.app().setMainFrame(&frame);
  frame.resize(1400, 900);
  frame.show();
  ASSERT_TRUE(frame.OnCommand(gjtest::kSettlementRateCommand));
  QApplication::processEvents();
  ASSERT_NE(frame.ActiveChildFrame(), nullptr);
  auto* form = qobject_cast<CDlgGJXS*>(frame.ActiveChildFrame()->formWidget());
  ASSERT_NE(form, nullptr);
  // The facts of the summary row, shown only.
  EXPECT_EQ(edit(form, "edit1324")->text(), QStringLiteral("ZK1"));
  EXPECT_EQ(edit(form, "edit1326")->text(), QStringLiteral("3.5"));
  EXPECT_EQ(edit(form, "edit1185")->text(), QStringLiteral("2.71"));
  EXPECT_EQ(edit(form, "edit1188")->text(), QStringLiteral("0.812"));
  EXPECT_TRUE(edit(form, "edit1326")->isReadOnly());
  // A step of 6.25 kPa is labelled "%.1f" (6.2) but keeps its pressure: its readings carry 6.25.
  EXPECT_EQ(combo(form, "combo1093")->itemText(0), QStringLiteral("6.2"));
  EXPECT_EQ(count(QStringLiteral("GuJieXSRec"), QStringLiteral("GJ_GJYL = 6.25")), 21);
  // 固结试验 opens the consolidation form; while it is open the instrument stays.
  click(form, "button1147");
  QApplication::processEvents();
  ASSERT_TRUE(t.app().FindViewByTitle(QStringLiteral("固结"), nullptr, false));
  QComboBox* instrument = combo(form, "combo1321");
  instrument->setCurrentIndex(-1);
  boxes.expect(QStringLiteral("必须关闭常规固结试验表，设置才可以保存！"), IDOK);
  form->OnSelchangeInstrument();
  EXPECT_EQ(instrument->currentText(), QStringLiteral("T1"));
  EXPECT_EQ(value(QStringLiteral("select GJ_YQBH from GuJie")).toString(), QStringLiteral("T1"));
  // 成果汇总表 opens the summary table.
  click(form, "button1145");
  QApplication::processEvents();
  EXPECT_TRUE(t.app().FindViewByTitle(QStringLiteral("固结试验 - 汇总表"), nullptr, false));
  for (CChildFrame* f : frame.ChildFrames()) f->CloseWithoutQuestion();
  QApplication::processEvents();
  t.app().setMainFrame(nullptr);
}

}  // namespace

// A project database as the previous release left it, with a step's t90
// construction stored in that release's square-root chart: the curve
// through the readings it plotted and the line fitted to the first of them,
// starting at the zero reading 0.30 mm. Once the program has connected to
// it (and upgraded it), the form draws the construction where it was drawn
// and 成果入库 stores the zero reading it stands for, 0.30 mm.
TEST_F(SettlementRateFormTest, AConstructionStoredBeforeTheScalesChangedKeepsItsZeroReading) {
  const QString older = t.home().file(QStringLiteral("旧版/PEDA.db"));
  ASSERT_TRUE(QDir().mkpath(t.home().file(QStringLiteral("旧版"))));
  ASSERT_NO_FATAL_FAILURE(lastrelease::makeDatabase(older, common::DbKind::Project));
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(older));
    ASSERT_TRUE(db.Execute(QStringLiteral("insert into GongCheng (GCSY, GCBH, GC_GCMC) values (?, ?, ?)"),
                           {project, projectCode, projectName}));
    ASSERT_TRUE(db.Execute(QStringLiteral("insert into ShiYang (GCSY, ZKBH, SYBH, SYSD, SY_GJSY) values (?, 'ZK1', '1', 1.5, -1)"),
                           {project}));
    ASSERT_TRUE(db.Execute(QStringLiteral("insert into GuJie (GCSY, ZKBH, SYBH, GJ_SYGD, GJ_YQBH) values (?, 'ZK1', '1', 20.0, 'T1')"),
                           {project}));
    theoreticalReadingsInto(db, QStringLiteral("1"), 100);
    // That release's chart of these readings (worked out by hand): the
    // readings up to 42.25 min, L 7, H 9.1, d_top 0.2, s = 1.2/9.1 mm a unit.
    const auto y = [](double d) { return 9.1 - (d - 0.2) * 9.1 / 1.2; };
    QVector<QPointF> curve;
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open(QStringLiteral("select GJ_JGSJ, GJ_TYBX from GuJieXSRec order by GJ_GJSJXH")));
    for (; !rs.IsEOF() && curve.size() < 14; rs.MoveNext())
      curve << QPointF(std::sqrt(timecurve::minutesOf(rs.GetString(QStringLiteral("GJ_JGSJ")))),
                       y(rs.GetDouble(QStringLiteral("GJ_TYBX"))));
    rs.Close();
    // The fitted line: 0.30 mm at the start, 0.26 mm more per unit of sqrt(t).
    const pointlist::Texts c = pointlist::FormatPoints(curve);
    const pointlist::Texts line = pointlist::FormatPoints(
        {QPointF(0, y(0.30)), QPointF(4, y(0.30 + 4 * 0.2602)), QPointF(0, y(0.30)), QPointF(4.6, y(0.30 + 4 * 0.2602)),
         QPointF(4.6, y(1.2)), QPointF(4.6, 0)});
    ASSERT_TRUE(db.Execute(QStringLiteral("insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JYYL,GJ_SFCY,GJ_SFHT,GJ_JZXH,GJ_T90QX,"
                                          "GJ_T90QY,GJ_T90ZX,GJ_T90ZY,GJ_T90DS) values (?,'ZK1','1',100,-1,0,1,?,?,?,?,0.3)"),
                           {project, c.x, c.y, line.x, line.y}));
  }
  profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), older, t.iniFile());
  QString why;
  ASSERT_TRUE(theApp().ReconnectDatabases(&why)) << why.toStdString();
  ASSERT_EQ(theApp().m_dbProject.GetPath(), older);

  auto form = openForm();
  ASSERT_TRUE(form->ChartOnShow());
  ASSERT_NE(FindTimeElement(form.get(), TimeElement::T90Line), nullptr);
  EXPECT_NEAR(form->m_fT90Zero, 0.30, 0.001);
  shot(form.get(), "sqrt_upgraded");
  click(form.get(), "button1206");
  EXPECT_STORED(stepValue("GJ_T90DS", 100), 0.30);
}

// Project databases that earlier programs' own forms wrote, one of each kind
// (tests/data/older-databases): a construction stored on the earlier scales,
// one stored by the previous release on the present scales, a database
// holding one of each, and that one as a program upgraded it that moved both
// as if drawn on the earlier scales. The main program connects to each and
// upgrades it: every construction stands where the form drew it, and the
// form reads the stored zero readings (0.30 mm) and times back off them, so
// that 成果入库 stores them again as they were. Connecting again, or the
// upgrade's steps run once more, changes nothing.
TEST_F(SettlementRateFormTest, OlderDatabasesOfEveryKindKeepEachConstructionWhereItWasDrawn) {
  int n = 0;
  for (const oldcharts::Kind& kind : oldcharts::kinds()) {
    SCOPED_TRACE(kind.what);
    const QString folder = t.home().file(QStringLiteral("旧版%1").arg(++n));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/PEDA.db");
    ASSERT_NO_FATAL_FAILURE(oldcharts::copyFixture(kind.file, path));
    profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), path, t.iniFile());
    QString why;
    ASSERT_TRUE(theApp().ReconnectDatabases(&why)) << why.toStdString();
    ASSERT_EQ(theApp().m_dbProject.GetPath(), path);
    ASSERT_NO_FATAL_FAILURE(oldcharts::expectDrawnWhereTheyWere(path, kind));
    // What the program tells in its pane once its window is up.
    EXPECT_EQ(oldcharts::constructionNotes(std::exchange(theApp().m_upgradeNotes, {})),
              oldcharts::expectedNotes(kind, QDir::toNativeSeparators(path)));

    const auto stored = oldcharts::storedSteps(path);
    auto form = openForm();
    for (const oldcharts::Step& step : kind.steps) {
      SCOPED_TRACE(step.specimen);
      const QString specimen = QLatin1String(step.specimen);
      QString b, s;
      while (form->GetCurrentSpecimen(&b, &s) && s != specimen) form->MoveNextSpecimen();
      ASSERT_EQ(s, specimen);
      const auto& row = stored[oldcharts::stepKey(step.specimen)];
      QTabWidget* tabs = form->findChild<QTabWidget*>(QStringLiteral("tab1180"));
      tabs->setCurrentIndex(0);
      QApplication::processEvents();
      ASSERT_NE(FindTimeElement(form.get(), TimeElement::T90Line), nullptr);
      EXPECT_NEAR(form->m_fT90Zero, 0.30, 0.005);
      EXPECT_NEAR(form->m_fT90, row[QStringLiteral("GJ_T90")].toDouble(), 0.005);
      click(form.get(), "button1206");
      tabs->setCurrentIndex(1);
      QApplication::processEvents();
      ASSERT_NE(FindTimeElement(form.get(), TimeElement::ZeroLine), nullptr);
      EXPECT_NEAR(form->m_fT50Zero, 0.30, 0.005);
      EXPECT_NEAR(form->m_fT50, row[QStringLiteral("GJ_T50")].toDouble(), 0.005);
      click(form.get(), "button1206");
      tabs->setCurrentIndex(0);
      QApplication::processEvents();
    }
    form.reset();
    // 成果入库 stored the zero readings, times and coefficients as they were.
    const auto again = oldcharts::storedSteps(path);
    for (const oldcharts::Step& step : kind.steps)
      for (const char* column : {"GJ_T90DS", "GJ_T50DS", "GJ_T90", "GJ_T50", "GJ_GJXS90", "GJ_GJXS50"})
        EXPECT_EQ(again[oldcharts::stepKey(step.specimen)][QLatin1String(column)],
                  stored[oldcharts::stepKey(step.specimen)][QLatin1String(column)])
            << step.specimen << " " << column;

    ASSERT_TRUE(theApp().ReconnectDatabases(&why)) << why.toStdString();
    EXPECT_EQ(std::exchange(theApp().m_upgradeNotes, {}), QStringList());
    EXPECT_EQ(oldcharts::storedSteps(path), again);
    ASSERT_NO_FATAL_FAILURE(oldcharts::expectRunningAgainChangesNothing(path));
  }
}
