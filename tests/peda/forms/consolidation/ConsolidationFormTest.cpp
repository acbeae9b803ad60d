#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <functional>
#include <utility>

#include "peda/forms/consolidation/CDlgGJ.h"
#include "peda/forms/consolidation/CompressionStore.h"
#include "peda/forms/consolidation/ConsolidationTestSupport.h"
#include "peda/forms/consolidation/ConsolidometerCalibration.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADODataBase.h"
#include "peda/forms/TestDateChecks.h"
#include "support/EventWait.h"

namespace {

class ConsolidationFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // The pane drops a line repeated within a second; a line of an earlier test must not count as repeated.
    OutputMessage(QString());
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_GJSY")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_GJSY")});
    // A consolidometer calibrated at 0, 100 and 200 kPa, and one without deformation.
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values "
                       "('T1', 0, 0, 0), ('T1', 100, 0.100, 0), ('T1', 200, 0.150, 0), ('T0', 0, 0, 0), ('T0', 3200, 0, 0)")));
  }
  std::unique_ptr<CDlgGJ> openForm() { return open<CDlgGJ>(gjtest::kConsolidationTitle, gjtest::kConsolidationCommand); }
  // Rows as a project brings them, stored elsewhere: nothing is worked out from them here.
  void storedAsIs(const QString& sql, const QVariantList& params = {}) {
    CADOSettleSuspended suspended(theApp().m_dbProject);
    ASSERT_TRUE(exec(sql, params));
  }
  static QLineEdit* edit(CDlgGJ* f, const char* name) { return f->findChild<QLineEdit*>(QLatin1String(name)); }
  static QComboBox* combo(CDlgGJ* f, const char* name) { return f->findChild<QComboBox*>(QLatin1String(name)); }
  int steps(const QString& specimen) { return count(QStringLiteral("GuJieRec1"), QStringLiteral("SYBH = ?"), {specimen}); }
  QVariant step(const char* column, int number, const QString& specimen = QStringLiteral("1")) {
    return value(QStringLiteral("select %1 from GuJieRec1 where SYBH = ? and GJ_JZXH = ?").arg(QLatin1String(column)), {specimen, number});
  }
  void insertSteps(const QString& specimen, const QList<QPair<double, double>>& rows) {
    int n = 0;
    for (const auto& [p, s] : rows)
      exec(QStringLiteral("insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JYYL,GJ_SYZBXL,GJ_SFCY,GJ_SFHT,GJ_JZXH) values (?,'ZK1',?,?,?,-1,0,?)"),
           {project, specimen, p, s, ++n});
  }
  // The form with instrument T0 and H0 20, its window active for typing.
  std::unique_ptr<CDlgGJ> openForTyping() {
    auto form = openForm();
    setState(form.get(), "T0", "20", "");
    QApplication::setActiveWindow(form.get());
    waitForWindowActive(form.get());
    return form;
  }
  // Types `text` over a header field and leaves it with Tab.
  static void typeHeader(CDlgGJ* f, const char* name, const QString& text) {
    QLineEdit* e = edit(f, name);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
  }
  // The initial state the row computations use.
  static void setState(CDlgGJ* f, const char* instrument, const char* h0, const char* e0) {
    combo(f, "combo1183")->setEditText(QLatin1String(instrument));
    edit(f, "edit1184")->setText(QLatin1String(h0));
    edit(f, "edit1187")->setText(QLatin1String(e0));
  }
};

TEST_F(ConsolidationFormTest, StepsComeFromTheSeriesAndGoWhenTheSpecimenIsLeftUntouched) {
  auto form = openForm();
  ASSERT_NE(form->m_pLoadStepGrid, nullptr);
  // The participating pressures of the shipped series: 50 to 400 kPa.
  ASSERT_EQ(steps(QStringLiteral("1")), 5);
  EXPECT_EQ(form->m_pLoadStepGrid->RecordCount(), 5);
  const double pressures[] = {50, 100, 200, 300, 400};
  for (int i = 0; i < 5; ++i) {
    EXPECT_STORED(step("GJ_JYYL", i + 1), pressures[i]);
    EXPECT_EQ(step("GJ_SFCY", i + 1).toInt(), -1);
    EXPECT_EQ(step("GJ_SFHT", i + 1).toInt(), 0);
  }
  form->MoveNextSpecimen();
  EXPECT_EQ(steps(QStringLiteral("1")), 0) << "only looked at";
  EXPECT_EQ(count(QStringLiteral("GuJie")), 0) << "no summary row without load steps";
  ASSERT_EQ(steps(QStringLiteral("2")), 5);

  // An edited step keeps the specimen's steps, and its summary row is written.
  CDataGrid* g = form->m_pLoadStepGrid;
  ASSERT_TRUE(type(g, 0, QStringLiteral("GJ_SYZBXL"), QStringLiteral("0.350")));
  form->MovePrevSpecimen();
  EXPECT_EQ(steps(QStringLiteral("2")), 5);
  EXPECT_STORED(step("GJ_SYZBXL", 1, QStringLiteral("2")), 0.35);
  EXPECT_EQ(count(QStringLiteral("GuJie"), QStringLiteral("SYBH = '2'")), 1);
  // The edit belonged to specimen 2: specimen 1, only looked at again, loses its steps again.
  ASSERT_EQ(steps(QStringLiteral("1")), 5);
  form->MoveNextSpecimen();
  EXPECT_EQ(steps(QStringLiteral("1")), 0);
  // Closing the form saves like leaving the specimen.
  form->MovePrevSpecimen();
  form.reset();
  EXPECT_EQ(steps(QStringLiteral("1")), 0);
  EXPECT_EQ(steps(QStringLiteral("2")), 5);
}

TEST_F(ConsolidationFormTest, StepHeightAndVoidRatioWithTheInstrumentDeformation) {
  insertSteps(QStringLiteral("1"), {{100, 0}, {150, 0}, {200, 0}, {300, 0}});
  exec(QStringLiteral("update GuJieRec1 set GJ_SYZBXL = null"));
  auto form = openForm();
  CDataGrid* g = form->m_pLoadStepGrid;
  ASSERT_EQ(g->RecordCount(), 4);

  // No instrument yet: nothing computed, the pane says why.
  setState(form.get(), "", "20", "0.800");
  ASSERT_TRUE(type(g, 1, QStringLiteral("GJ_SYZBXL"), QStringLiteral("1.000")));
  EXPECT_TRUE(paneHas(gjcalc::msg::kNoInstrumentRow));
  EXPECT_TRUE(cell(g, 1, QStringLiteral("GJ_YSHSYGG")).isNull());

  setState(form.get(), "T1", "20", "0.800");
  // 150 kPa: the instrument deformed 0.125 mm, so the specimen 1.000 mm.
  ASSERT_TRUE(type(g, 1, QStringLiteral("GJ_SYZBXL"), QStringLiteral("1.125")));
  EXPECT_DOUBLE_EQ(cell(g, 1, QStringLiteral("GJ_YSHSYGG")).toDouble(), 19.0);
  EXPECT_DOUBLE_EQ(cell(g, 1, QStringLiteral("GJ_SYKXB")).toDouble(), 0.71);
  ASSERT_TRUE(type(g, 2, QStringLiteral("GJ_SYZBXL"), QStringLiteral("1.650")));
  EXPECT_DOUBLE_EQ(cell(g, 2, QStringLiteral("GJ_YSHSYGG")).toDouble(), 18.5);
  // 300 kPa lies beyond the calibration: the box, and the step computed without correction.
  boxes.expect(QStringLiteral("压力300.000超出固结仪器变形校正值表0.000-200.000的范围.\n请查证!"), IDOK);
  ASSERT_TRUE(type(g, 3, QStringLiteral("GJ_SYZBXL"), QStringLiteral("2.000")));
  EXPECT_DOUBLE_EQ(cell(g, 3, QStringLiteral("GJ_YSHSYGG")).toDouble(), 18.0);
  EXPECT_DOUBLE_EQ(cell(g, 3, QStringLiteral("GJ_SYKXB")).toDouble(), 0.62);
  // The computed height cannot be typed over.
  EXPECT_FALSE(type(g, 1, QStringLiteral("GJ_YSHSYGG"), QStringLiteral("5")));
  // An instrument without calibration rows: its box, and no correction.
  combo(form.get(), "combo1183")->setEditText(QStringLiteral("NONE"));
  boxes.expect(gjcalc::msg::kNoCalibration, IDOK);
  ASSERT_TRUE(type(g, 0, QStringLiteral("GJ_SYZBXL"), QStringLiteral("0.500")));
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("GJ_YSHSYGG")).toDouble(), 19.5);
  ASSERT_TRUE(g->Update());
  // Stored with the reading, the instrument is what every step is worked out
  // with: 150 kPa now uncorrected, 20 - 1.125 and 0.800 - 1.800 x 1.125 / 20.
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select GJ_YQBH from GuJie where SYBH = '1'")).toString(), QStringLiteral("NONE"));
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select GJ_YSHSYGG from GuJieRec1 where SYBH = '1' and GJ_JZXH = 2")),
                18.875);
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JZXH = 2")), 0.699);
  // A deformation lookup without a window, as the time readings and the interface export use it.
  float d = -1.0f;
  EXPECT_EQ(GetInstrumentDeformation(theApp().m_dbConfig, 0, 150.0f, QStringLiteral("T1"), &d, false), 1);
  EXPECT_FLOAT_EQ(d, 0.125f);
  EXPECT_EQ(GetInstrumentDeformation(theApp().m_dbConfig, 0, 250.0f, QStringLiteral("T1"), &d, false), 0);
  EXPECT_FLOAT_EQ(d, 0.125f) << "left unchanged";
}

// A reading that falls under a higher load is kept as typed, but its row is
// tinted, its tip says why, and the pane names specimen, step and value.
TEST_F(ConsolidationFormTest, AReadingFallingUnderAHigherLoadIsStoredAndMarked) {
  insertSteps(QStringLiteral("1"), {{50, 0.35}, {100, 0.90}, {200, 0}, {400, 0}});
  exec(QStringLiteral("update GuJieRec1 set GJ_SYZBXL = null where GJ_JZXH > 2"));
  auto form = openForm();
  CDataGrid* g = form->m_pLoadStepGrid;
  ASSERT_EQ(g->RecordCount(), 4);
  setState(form.get(), "T0", "20", "0.800");
  auto style = [g](int row) {
    CGridStyle s;
    emit g->fetchRowStyle(0, g->RowBookmark(row), &s);
    return s;
  };
  auto tip = [g](int row) {
    QString t;
    emit g->fetchCellTips(0, g->ColumnIndex(QStringLiteral("GJ_SYZBXL")), row, &t);
    return t;
  };
  const QString why = QStringLiteral("量表读数0.85mm小于上一级(100kPa)的0.9mm:压力增大,读数却减小,请检查!");

  ASSERT_TRUE(type(g, 2, QStringLiteral("GJ_SYZBXL"), QStringLiteral("0.850")));
  ASSERT_TRUE(g->Update());
  EXPECT_TRUE(paneHas(QStringLiteral("固结: 试样ZK1-1第3级(200.0kPa)的") + why));
  EXPECT_STORED(step("GJ_SYZBXL", 3), 0.85);  // the reading as typed
  EXPECT_EQ(tip(2), why);
  ASSERT_TRUE(g->SetCurrentCell(0, g->ColumnIndex(QStringLiteral("GJ_SYZBXL"))));
  EXPECT_EQ(style(2).background, CDlgGJ::kFallingReading);
  EXPECT_FALSE(style(1).background == CDlgGJ::kFallingReading) << "the steps that settle are not marked";
  EXPECT_FALSE(style(3).background == CDlgGJ::kFallingReading);
  EXPECT_TRUE(tip(1).isEmpty() || tip(1) != why);
  shot(form.get(), QStringLiteral("consolidation_falling_reading.png"));

  // "计算" names every falling step again; a corrected reading clears the mark.
  OutputMessage(QString());
  form->OnCalculate();
  EXPECT_TRUE(paneHas(QStringLiteral("固结: 试样ZK1-1第3级(200.0kPa)的") + why));
  ASSERT_TRUE(type(g, 2, QStringLiteral("GJ_SYZBXL"), QStringLiteral("1.150")));
  ASSERT_TRUE(g->Update());
  EXPECT_FALSE(style(2).background == CDlgGJ::kFallingReading);
  EXPECT_NE(tip(2), why);
}

// The rows follow the method the form shows from the first reading: in the
// quick method no row takes the standard formula's values while the factor
// cannot be had yet, the last reading written computes every row, switching
// the method recomputes them at once, and the line over the grid says which
// formula made them.
TEST_F(ConsolidationFormTest, QuickMethodRowsFollowTheShownMethod) {
  insertSteps(QStringLiteral("1"), {{100, 0.50}, {200, 0.80}, {200, 0.0}});
  exec(QStringLiteral("update GuJieRec1 set GJ_SYZBXL = null where GJ_JZXH = 3"));
  auto form = openForm();
  CDataGrid* g = form->m_pLoadStepGrid;
  ASSERT_EQ(g->RecordCount(), 3);
  QLabel* formula = form->m_pageData.FormulaLabel();
  ASSERT_NE(formula, nullptr);
  setState(form.get(), "T0", "20", "0.800");
  // Standard first: a reading typed is computed by the standard formula.
  ASSERT_TRUE(type(g, 0, QStringLiteral("GJ_SYZBXL"), QStringLiteral("0.50")));
  ASSERT_TRUE(g->Update());
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("GJ_YSHSYGG")).toDouble(), 19.5);
  EXPECT_TRUE(formula->text().contains(QStringLiteral("按标准固结公式计算"))) << formula->text().toStdString();

  // The quick method chosen before the last reading is in: no row keeps the standard formula's values.
  combo(form.get(), "combo1102")->setCurrentIndex(1);
  ASSERT_EQ(combo(form.get(), "combo1102")->currentText(), QStringLiteral("快速法"));
  EXPECT_TRUE(step("GJ_YSHSYGG", 1).isNull());
  EXPECT_TRUE(step("GJ_SYKXB", 1).isNull());
  EXPECT_TRUE(formula->text().contains(QStringLiteral("尚未计算"))) << formula->text().toStdString();
  EXPECT_TRUE(formula->text().contains(QStringLiteral("快速法")));

  // The last reading written: every row at once, K = 0.90 / 0.80 = 1.125 scales all but the last.
  ASSERT_TRUE(type(g, 2, QStringLiteral("GJ_SYZBXL"), QStringLiteral("0.90")));
  ASSERT_TRUE(g->Update());
  QApplication::processEvents();
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select GJ_YSHSYGG from GuJieRec1 where GJ_JZXH = 1")), 19.438);
  EXPECT_STORED(step("GJ_SYKXB", 1), 0.749);
  EXPECT_STORED(step("GJ_YSHSYGG", 2), 19.1);
  EXPECT_STORED(step("GJ_SYKXB", 2), 0.719);
  EXPECT_STORED(step("GJ_YSHSYGG", 3), 19.1);
  EXPECT_STORED(step("GJ_SYKXB", 3), 0.719);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("GJ_YSHSYGG")).toDouble(), 19.438);
  EXPECT_TRUE(formula->text().contains(QStringLiteral("按快速法公式计算(校正系数K=1.1250)"))) << formula->text().toStdString();

  // Switching back to the standard formula recomputes at once, and again to the quick method.
  combo(form.get(), "combo1102")->setCurrentIndex(0);
  EXPECT_STORED(step("GJ_YSHSYGG", 1), 19.5);
  EXPECT_STORED(step("GJ_SYKXB", 1), 0.755);
  EXPECT_TRUE(formula->text().contains(QStringLiteral("按标准固结公式计算")));
  combo(form.get(), "combo1102")->setCurrentIndex(1);
  EXPECT_STORED(step("GJ_YSHSYGG", 1), 19.438);
  shot(form.get(), QStringLiteral("consolidation_quick.png"));

  // Rows that neither formula gives for the present inputs are named as such, in red.
  exec(QStringLiteral("update GuJieRec1 set GJ_YSHSYGG = 19.0 where GJ_JZXH = 1"));
  form->RefreshGrid();
  form->m_pageData.ShowFormula();
  EXPECT_TRUE(formula->text().contains(QStringLiteral("不符"))) << formula->text().toStdString();
  form->findChild<QPushButton*>(QStringLiteral("button1144"))->click();
  EXPECT_STORED(step("GJ_YSHSYGG", 1), 19.438);
  EXPECT_FALSE(formula->text().contains(QStringLiteral("不符")));

  // The last two readings at different pressures: the quick method has no
  // factor, and the store that put them so leaves no row a height or void
  // ratio; 计算 says why.
  exec(QStringLiteral("update GuJieRec1 set GJ_JYYL = 400 where GJ_JZXH = 3"));
  for (int number : {1, 2, 3}) {
    EXPECT_TRUE(step("GJ_YSHSYGG", number).isNull()) << number;
    EXPECT_TRUE(step("GJ_SYKXB", number).isNull()) << number;
  }
  form->RefreshGrid();
  form->OnCalculate();
  EXPECT_TRUE(paneHas(gjcalc::msg::kQuickLastTwo));
  EXPECT_TRUE(step("GJ_YSHSYGG", 3).isNull());
  // Back at one pressure, a first reading there of 0.15 gives T0 (no
  // deformation of its own) the factor 0.90 / 0.15 = 6: 20 - 6 x 0.50.
  exec(QStringLiteral("update GuJieRec1 set GJ_JYYL = 200 where GJ_JZXH = 3"));
  exec(QStringLiteral("update GuJieRec1 set GJ_SYZBXL = 0.15 where GJ_JZXH = 2"));
  EXPECT_STORED(step("GJ_YSHSYGG", 1), 17.0);
  // T1 deforms 0.150 mm itself at 200 kPa: chosen, it would leave the rows
  // without a factor, so 计算 refuses it naming why, and nothing of it is stored.
  combo(form.get(), "combo1183")->setEditText(QStringLiteral("T1"));
  form->RefreshGrid();
  const QString refusal = QStringLiteral("固结: 试样ZK1-1的压缩后试样高和孔隙比不能按表头重新计算(") +
                          gjcalc::msg::kQuickZeroDivisor + QStringLiteral("),本次没有写入数据库!");
  boxes.expect(refusal);
  form->OnCalculate();
  EXPECT_TRUE(paneHas(refusal));
  EXPECT_EQ(value(QStringLiteral("select GJ_YQBH from GuJie")).toString(), QStringLiteral("T0"));
  EXPECT_STORED(step("GJ_YSHSYGG", 1), 17.0);
  // The header keeps what was typed, for the technician to put right.
  EXPECT_EQ(combo(form.get(), "combo1183")->currentText(), QStringLiteral("T1"));
  combo(form.get(), "combo1183")->setEditText(QStringLiteral("T0"));
}

TEST_F(ConsolidationFormTest, MoistureAndDensityAveragesGiveE0) {
  exec(QStringLiteral("insert into BiZhong (GCSY,ZKBH,SYBH,BZ_BZV) values (?, 'ZK1', '1', 2.70)"), {project});
  ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('C20', 20.0, -1)")));
  insertSteps(QStringLiteral("1"), {{100, 0.5}});
  auto form = openForm();
  EXPECT_EQ(edit(form.get(), "edit1164")->text(), QStringLiteral("2.70"));
  CResizePropertySheet* sheet = form->Sheet();
  ASSERT_NE(sheet, nullptr);
  sheet->SetActivePage(1);
  QApplication::processEvents();
  CDataGrid* m = form->m_pMoistureGrid;
  CDataGrid* d = form->m_pDensityGrid;
  ASSERT_TRUE(m && d);
  // The page shown, its moisture grid is the one the form works on and has the focus.
  EXPECT_EQ(form->GetCurrentGrid(), form->m_pMoistureGrid);
  QWidget* focused = form->focusWidget();
  EXPECT_TRUE(focused && (focused == m || m->isAncestorOf(focused)));

  // Tin of the common set typed last: its mass, the soil masses and the moisture.
  int r = newRow(m);
  ASSERT_TRUE(type(m, r, QStringLiteral("HSL_HG_HZST"), QStringLiteral("45.50")));
  ASSERT_TRUE(type(m, r, QStringLiteral("HSL_HG_HZGT"), QStringLiteral("40.10")));
  ASSERT_TRUE(type(m, r, QStringLiteral("HSL_HG_HH"), QStringLiteral("C20")));
  EXPECT_DOUBLE_EQ(cell(m, r, QStringLiteral("HSL_HG_ST")).toDouble(), 25.5);
  EXPECT_DOUBLE_EQ(cell(m, r, QStringLiteral("HSL_HG_GT")).toDouble(), 20.1);
  EXPECT_DOUBLE_EQ(cell(m, r, QStringLiteral("HSL_HG_HSLREC")).toDouble(), 26.9);
  EXPECT_FALSE(type(m, r, QStringLiteral("HSL_HG_HZ"), QStringLiteral("5"))) << "the tin mass comes from the tin table";
  ASSERT_TRUE(type(m, r, QStringLiteral("HSL_HG_HH"), QStringLiteral("NOPE")));
  EXPECT_TRUE(paneHas(QStringLiteral("铝盒表中没有盒号为 NOPE 的铝盒")));
  // 24.6, 25.1 and 26.2: the form gets (24.6 + 26.2) / 2, not the mean.
  for (const char* wet : {"124.6", "125.1"}) {
    r = newRow(m);
    ASSERT_TRUE(type(m, r, QStringLiteral("HSL_HG_ST"), QLatin1String(wet)));
    ASSERT_TRUE(type(m, r, QStringLiteral("HSL_HG_GT"), QStringLiteral("100")));
  }
  ASSERT_TRUE(type(m, 0, QStringLiteral("HSL_HG_ST"), QStringLiteral("126.2")));
  ASSERT_TRUE(type(m, 0, QStringLiteral("HSL_HG_GT"), QStringLiteral("100")));
  EXPECT_DOUBLE_EQ(cell(m, 0, QStringLiteral("HSL_HG_HSLREC")).toDouble(), 26.2);
  ASSERT_TRUE(m->Update());
  EXPECT_EQ(value(QStringLiteral("select count(*) from GuJieHSLRec where HSL_SYQH = -1 and ZKBH = 'ZK1' and SYBH = '1'")).toInt(), 3);
  EXPECT_EQ(value(QStringLiteral("select HSL_SFCY from GuJieHSLRec where SYXH = 1")).toInt(), -1);

  // Densities 1.95 and 1.99.
  for (const char* wet : {"117", "119.4"}) {
    r = newRow(d);
    ASSERT_TRUE(type(d, r, QStringLiteral("MD_HD_SYTJ"), QStringLiteral("60")));
    ASSERT_TRUE(type(d, r, QStringLiteral("MD_HD_STZ"), QLatin1String(wet)));
  }
  EXPECT_DOUBLE_EQ(cell(d, 1, QStringLiteral("MD_HD_SMD")).toDouble(), 1.99);
  ASSERT_TRUE(d->Update());
  // Every density takes part here (the grid's check box preset is on the first row only).
  exec(QStringLiteral("update GuJieMDRec set MD_HD_SYCY = -1"));
  exec(QStringLiteral("update GuJieHSLRec set HSL_SFCY = -1"));

  // Leaving the page writes the averages into the form, which computes e0:
  // (1 + 0.254) x 2.70 / 1.97 - 1 = 0.719.
  sheet->SetActivePage(0);
  QApplication::processEvents();
  EXPECT_EQ(edit(form.get(), "edit1186")->text(), QStringLiteral("25.4"));
  EXPECT_EQ(edit(form.get(), "edit1189")->text(), QStringLiteral("1.97"));
  EXPECT_EQ(edit(form.get(), "edit1187")->text(), QStringLiteral("0.719"));

  // After-test determinations never take part.
  sheet->SetActivePage(1);
  form->m_pageHSL.TabStrip()->setCurrentIndex(1);
  EXPECT_EQ(m->RecordCount(), 0);
  r = newRow(m);
  ASSERT_TRUE(type(m, r, QStringLiteral("HSL_HG_ST"), QStringLiteral("150")));
  ASSERT_TRUE(type(m, r, QStringLiteral("HSL_HG_GT"), QStringLiteral("100")));
  ASSERT_TRUE(m->Update());
  EXPECT_EQ(value(QStringLiteral("select HSL_SYQH from GuJieHSLRec where HSL_HG_HSLREC = 50")).toInt(), 0);
  form->m_pageHSL.TabStrip()->setCurrentIndex(0);
  EXPECT_EQ(m->RecordCount(), 3);
  // None taking part: the field keeps its value.
  exec(QStringLiteral("update GuJieHSLRec set HSL_SFCY = 0"));
  form->OnCalculate();
  EXPECT_EQ(edit(form.get(), "edit1186")->text(), QStringLiteral("25.4"));

  // A density row selected by its header, the cursor in the moisture grid: Ctrl+D deletes that row.
  focusCell(form.get(), m, 0, QStringLiteral("HSL_HG_ST"));
  QHeaderView* header = d->PaneView(d->SplitCount() - 1)->verticalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->width() / 2, header->sectionViewportPosition(1) + header->sectionSize(1) / 2));
  ASSERT_EQ(d->SelectedBookmarks().size(), 1);
  boxes.expect(QStringLiteral("你确认要删除这些记录吗?"), IDOK);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(
      valueAfterRestart(QStringLiteral("select group_concat(MD_HD_STZ) from GuJieMDRec where GCSY = ?"), {project})
          .toString(),
      QStringLiteral("117.0"));
  EXPECT_EQ(
      valueAfterRestart(QStringLiteral("select count(*) from GuJieHSLRec where GCSY = ? and HSL_SYQH = -1"), {project})
          .toInt(),
      3);
}

// Gs, w and rho typed in the form's own order give e0 without a word about
// the values still to come; only "计算", which needs e0, names what is missing.
TEST_F(ConsolidationFormTest, InitialStateTypedInOrderWarnsOnlyWhenCalculateNeedsIt) {
  insertSteps(QStringLiteral("1"), {{100, 0.5}});
  auto form = openForTyping();
  pane.clear();
  auto typeField = [&](const char* name, const char* text) {
    QLineEdit* e = edit(form.get(), name);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QLatin1String(text));
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_FALSE(e->hasFocus()) << name << ": Tab leaves the field";
  };
  const QString missing = QStringLiteral("才可以自动计算孔隙比");
  typeField("edit1164", "2.70");
  typeField("edit1186", "25.4");
  EXPECT_FALSE(paneHas(missing)) << pane.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(edit(form.get(), "edit1187")->text().isEmpty());

  // "计算" now needs e0, and rho is still missing: the pane says so.
  form->findChild<QPushButton*>(QStringLiteral("button1144"))->click();
  EXPECT_TRUE(paneHas(gjcalc::msg::kNoDensity));
  EXPECT_FALSE(paneHas(gjcalc::msg::kNoMoisture));

  pane.clear();
  typeField("edit1189", "1.97");
  // (1 + 0.254) x 2.70 / 1.97 - 1 = 0.719.
  EXPECT_EQ(edit(form.get(), "edit1187")->text(), QStringLiteral("0.719"));
  EXPECT_FALSE(paneHas(missing));
  // A field emptied again while e0 stands: "计算" has its e0 and says nothing.
  typeField("edit1164", "");
  form->findChild<QPushButton*>(QStringLiteral("button1144"))->click();
  EXPECT_FALSE(paneHas(missing));
  // 0.719 - 1.719 x 0.5 / 20 = 0.676.
  EXPECT_STORED(step("GJ_SYKXB", 1), 0.676);
}

// A comma in the initial height is refused as the field is left, naming it;
// the field keeps its value and the focus, its text selected, so the height
// typed again replaces it and w and rho typed after it land in their fields.
TEST_F(ConsolidationFormTest, ACommaInTheHeaderIsRefusedOnLeavingTheFieldNamingIt) {
  insertSteps(QStringLiteral("1"), {{100, 0.5}});
  {
    auto form = openForTyping();
    QLineEdit* h0 = edit(form.get(), "edit1184");
    h0->setFocus();
    h0->selectAll();
    QTest::keyClicks(h0, QStringLiteral("19,5"));
    boxes.expect(QStringLiteral("试样初始高度(mm):“19,5”不是数值"));
    QTest::keyClick(h0, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), h0);
    EXPECT_EQ(h0->selectedText(), QStringLiteral("20"));
    QTest::keyClicks(h0, QStringLiteral("19.5"));
    QTest::keyClick(h0, Qt::Key_Tab);
    for (const auto& [name, text] : {std::pair{"edit1164", "2.70"}, {"edit1186", "25.4"}, {"edit1189", "1.97"}}) {
      QLineEdit* e = edit(form.get(), name);
      e->setFocus();
      e->selectAll();
      QTest::keyClicks(e, QLatin1String(text));
      QTest::keyClick(e, Qt::Key_Tab);
      EXPECT_EQ(e->text(), QLatin1String(text)) << name;
    }
    EXPECT_EQ(h0->text(), QStringLiteral("19.5"));
    EXPECT_EQ(edit(form.get(), "edit1187")->text(), QStringLiteral("0.719"));
    EXPECT_EQ(boxes.shown().size(), 1) << "one box, for the field refused";
  }
  auto stored = [this](const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from GuJie where SYBH = '1'").arg(QLatin1String(column)));
  };
  EXPECT_STORED(stored("GJ_SYGD"), 19.5);
  EXPECT_STORED(stored("GJ_HSL"), 25.4);
  EXPECT_STORED(stored("GJ_MD"), 1.97);
}

// The header typed in one go, the refused height answered on its box on the
// screen: the box gives the focus back to the height, so the correction
// replaces it and P0, Gs, w and rho typed after it are stored each in its
// own column.
TEST_F(ConsolidationFormTest, AfterARefusedHeightAnsweredOnItsBoxTheHeaderLandsFieldForField) {
  insertSteps(QStringLiteral("1"), {{100, 0.5}});
  {
    auto form = openForTyping();
    QLineEdit* h0 = edit(form.get(), "edit1184");
    h0->setFocus();
    h0->selectAll();
    OnScreenBoxes onScreen;
    keys(QStringLiteral("19,5"));
    press(Qt::Key_Tab);
    // The window system makes the form's window active again once the box is gone.
    QApplication::setActiveWindow(form.get());
    waitForWindowActive(form.get());
    ASSERT_EQ(onScreen.shown().size(), 1);
    EXPECT_TRUE(onScreen.shown()[0].contains(QStringLiteral("试样初始高度(mm):“19,5”不是数值")));
    ASSERT_EQ(QApplication::focusWidget(), h0) << "the refused field has the focus after its box";
    for (const char* text : {"19.5", "12.5", "2.70", "25.4", "1.97"}) {
      keys(QLatin1String(text));
      press(Qt::Key_Tab);
    }
    const std::pair<const char*, const char*> fields[] = {
        {"edit1184", "19.5"}, {"edit1185", "12.5"}, {"edit1164", "2.70"}, {"edit1186", "25.4"}, {"edit1189", "1.97"}};
    for (const auto& [name, text] : fields) EXPECT_EQ(edit(form.get(), name)->text(), QLatin1String(text)) << name;
    EXPECT_EQ(onScreen.shown().size(), 1);
  }
  const std::pair<const char*, double> stored[] = {
      {"GJ_SYGD", 19.5}, {"GJ_CSYL", 12.5}, {"GJ_TLBZ", 2.70}, {"GJ_HSL", 25.4}, {"GJ_MD", 1.97}};
  for (const auto& [column, expected] : stored) {
    SCOPED_TRACE(column);
    EXPECT_STORED(valueAfterRestart(QStringLiteral("select %1 from GuJie where SYBH = '1'").arg(QLatin1String(column))),
                  expected);
  }
}

// Each field of the initial state is stored as it is left and then shows
// its stored value with the field's decimals, in the form still open as
// when it is opened again. e0 is worked out from the values as they are
// stored (Gs and rho to 0.01, w to 0.1), so that the stored e0 is the one
// the stored Gs, w and rho give.
TEST_F(ConsolidationFormTest, TypedInitialStateShowsWhatWasStoredOnceLeft) {
  insertSteps(QStringLiteral("1"), {{100, 0.5}});
  const struct {
    const char* field;
    const char* typed;
    const char* reopened;  // the stored value: H0, Gs and rho "%.2f", w "%.1f"
  } fields[] = {{"edit1184", "19.996", "20.00"},
                {"edit1164", "2.7063", "2.71"},
                {"edit1186", "25.36", "25.4"},
                {"edit1189", "1.9652", "1.97"}};
  {
    auto form = openForTyping();
    for (const auto& f : fields) typeHeader(form.get(), f.field, QLatin1String(f.typed));
    for (const auto& f : fields) EXPECT_EQ(edit(form.get(), f.field)->text(), QLatin1String(f.reopened)) << f.field;
    // (1 + 0.254) x 2.71 / 1.97 - 1 = 0.7250 (the typed values would give 0.7263).
    EXPECT_EQ(edit(form.get(), "edit1187")->text(), QStringLiteral("0.725"));
  }
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select GJ_SYQKXB from GuJie where SYBH = '1'")), 0.725);
  auto form = openForm();
  for (const auto& f : fields) EXPECT_EQ(edit(form.get(), f.field)->text(), QLatin1String(f.reopened)) << f.field;
  EXPECT_EQ(edit(form.get(), "edit1187")->text(), QStringLiteral("0.725"));
  // e0 rests on the stored Gs, w and rho: clearing it is refused with the value they give, shown again.
  edit(form.get(), "edit1187")->clear();
  boxes.expect(QStringLiteral("固结试验:试样ZK1-1的试验前孔隙比由试验前含水率、密度和土粒比重算出(0.725),不能清除;"
                              "如需改用其它数值,请直接输入该数值."));
  form->findChild<QPushButton*>(QStringLiteral("button1144"))->click();
  EXPECT_EQ(edit(form.get(), "edit1187")->text(), QStringLiteral("0.725"));
  EXPECT_STORED(value(QStringLiteral("select GJ_SYQKXB from GuJie where SYBH = '1'")), 0.725);
}

// Once the summary row is written, the header shows what it holds, not the
// digits typed beyond the column's decimals: Gs 2.705 typed is stored and
// then shown as 2.70.
TEST_F(ConsolidationFormTest, TheHeaderShowsWhatWasStoredOnceItIsStored) {
  insertSteps(QStringLiteral("1"), {{100, 0.5}});
  auto form = openForTyping();
  const struct {
    const char *field, *typed, *stored, *column;
  } fields[] = {{"edit1164", "2.705", "2.70", "GJ_TLBZ"},
                {"edit1186", "25.36", "25.4", "GJ_HSL"},
                {"edit1189", "1.9652", "1.97", "GJ_MD"},
                {"edit1184", "19.996", "20.00", "GJ_SYGD"}};
  for (const auto& f : fields) typeHeader(form.get(), f.field, QLatin1String(f.typed));
  form->findChild<QPushButton*>(QStringLiteral("button1145"))->click();
  for (const auto& f : fields) {
    EXPECT_EQ(edit(form.get(), f.field)->text(), QLatin1String(f.stored)) << f.field;
    SCOPED_TRACE(f.column);
    EXPECT_STORED(value(QStringLiteral("select %1 from GuJie where SYBH = '1'").arg(QLatin1String(f.column))),
                  QString::fromLatin1(f.stored).toDouble());
  }
}

// A Gs, w or rho of the header that no soil has (typed into the wrong field)
// is stored as typed and named with the specimen; the line goes once the
// value is put right.
TEST_F(ConsolidationFormTest, AnImpossibleHeaderValueIsNamedUntilItIsPutRight) {
  insertSteps(QStringLiteral("1"), {{100, 0.5}});
  auto form = openForTyping();
  const QString gs = QStringLiteral("固结试验:试样ZK1-1的比重61.00超出合理范围(2.0~3.5),请检查");
  const QString rho = QStringLiteral("固结试验:试样ZK1-1的密度28.50g/cm3超出合理范围(大于0且不超过3g/cm3),请检查");
  const struct {
    const char *field, *typed, *stored;  // stored when left, and shown as stored (its own digits where the value is alike)
    QStringList standing;  // the pane's lines about the specimen's header after it
  } steps[] = {
      {"edit1164", "61", "61", {gs}},
      {"edit1189", "28.5", "28.5", {gs, rho}},
      {"edit1186", "2.705", "2.7", {gs, rho}},  // a moisture content of 2.7 % is possible
      {"edit1164", "2.70", "2.70", {rho}},
      {"edit1189", "1.97", "1.97", {}},
  };
  for (const auto& step : steps) {
    typeHeader(form.get(), step.field, QLatin1String(step.typed));
    EXPECT_EQ(edit(form.get(), step.field)->text(), QLatin1String(step.stored));
    EXPECT_EQ(pane.filter(QStringLiteral("固结试验:试样ZK1-1的")), step.standing) << step.field << " " << step.typed;
  }
}

TEST_F(ConsolidationFormTest, SummaryIsStoredWithItsFormatsAndShownAgain) {
  insertSteps(QStringLiteral("1"), {{100, 0.652}});
  {
    auto form = openForm();
    CDlgGJ* f = form.get();
    combo(f, "combo1183")->setEditText(QStringLiteral("GJ01"));
    edit(f, "edit1190")->setText(QStringLiteral("R'7"));
    edit(f, "edit1184")->setText(QStringLiteral("20"));
    edit(f, "edit1185")->setText(QStringLiteral("12.5"));
    edit(f, "edit1186")->setText(QStringLiteral("25.4"));
    edit(f, "edit1189")->setText(QStringLiteral("1.97"));
    edit(f, "edit1164")->setText(QStringLiteral("2.7"));
    f->CalcVoidRatio();
    EXPECT_EQ(edit(f, "edit1187")->text(), QStringLiteral("0.719"));
    edit(f, "edit1213")->setText(QStringLiteral("160"));
    edit(f, "edit1216")->setText(QStringLiteral("0.2149"));
    combo(f, "combo1140")->setEditText(QStringLiteral("李明"));
    f->findChild<QDateEdit*>(QStringLiteral("date1143"))->setDate(QDate(2026, 3, 5));
    // A height out of its bounds keeps the specimen.
    edit(f, "edit1184")->setText(QStringLiteral("60"));
    boxes.expect(QStringLiteral("请输入一个介于 0 和 50 之间的数字。"), IDOK);
    f->MoveNextSpecimen();
    EXPECT_EQ(f->CurrentIndex(), 0);
    edit(f, "edit1184")->setText(QStringLiteral("20"));
    ASSERT_EQ(f->SaveData(), 1);
  }
  const QString row = QStringLiteral("select %1 from GuJie where ZKBH = 'ZK1' and SYBH = '1'");
  auto stored = [&](const char* c) { return valueAfterRestart(row.arg(QLatin1String(c))); };
  EXPECT_EQ(stored("GJ_YQBH").toString(), QStringLiteral("GJ01"));
  EXPECT_EQ(stored("GJ_SYFF").toString(), QStringLiteral("标准固结"));
  EXPECT_EQ(stored("GJ_HDH").toString(), QStringLiteral("R'7"));
  EXPECT_STORED(stored("GJ_SYGD"), 20.0);
  EXPECT_STORED(stored("GJ_CSYL"), 12.5);
  EXPECT_STORED(stored("GJ_HSL"), 25.4);
  EXPECT_STORED(stored("GJ_MD"), 1.97);
  EXPECT_STORED(stored("GJ_TLBZ"), 2.7);
  EXPECT_STORED(stored("GJ_SYQKXB"), 0.719);
  EXPECT_STORED(stored("GJ_QQGJYL"), 160.0);
  EXPECT_STORED(stored("GJ_YSZS"), 0.21);
  EXPECT_STORED(stored("GJ_HTZS"), QVariant());
  EXPECT_EQ(stored("GJ_SYDATE").toString(), QStringLiteral("2026-3-5"));
  EXPECT_EQ(stored("GJ_SYFZR").toString(), QStringLiteral("李明"));

  // Reopened: the fields as stored. Specimen 2 has no summary row: no numbers of specimen 1.
  auto form = openForm();
  CDlgGJ* f = form.get();
  EXPECT_EQ(edit(f, "edit1184")->text(), QStringLiteral("20.00"));
  EXPECT_EQ(edit(f, "edit1185")->text(), QStringLiteral("12.50"));
  EXPECT_EQ(edit(f, "edit1187")->text(), QStringLiteral("0.719"));
  EXPECT_EQ(edit(f, "edit1213")->text(), QStringLiteral("160.00"));
  EXPECT_EQ(edit(f, "edit1216")->text(), QStringLiteral("0.21"));
  EXPECT_EQ(edit(f, "edit1217")->text(), QString());
  EXPECT_EQ(f->findChild<QDateEdit*>(QStringLiteral("date1143"))->date(), QDate(2026, 3, 5));
  f->MoveNextSpecimen();
  EXPECT_EQ(f->CurrentIndex(), 1);
  EXPECT_EQ(edit(f, "edit1184")->text(), QStringLiteral("20.00"));
  for (const char* e : {"edit1185", "edit1190", "edit1187", "edit1213", "edit1216", "edit1217"})
    EXPECT_EQ(edit(f, e)->text(), QString()) << e;
  EXPECT_EQ(combo(f, "combo1183")->currentText(), QStringLiteral("GJ01")) << "the instrument carries over";
  EXPECT_EQ(combo(f, "combo1140")->currentText(), QStringLiteral("李明"));
}

// The date picker shows the specimen's stored date or none: never today's
// date for a specimen only looked at, nor the date of the one shown before.
TEST_F(ConsolidationFormTest, TheDateIsTheSpecimensOwnAndAWrittenStepDatesIt) {
  exec(QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH,GJ_SYDATE) values (?,'ZK1','2','2024-5-7')"), {project});
  auto form = openForm();
  auto* date = form->findChild<QDateEdit*>(QStringLiteral("date1143"));
  ASSERT_NE(date, nullptr);
  ExpectOwnDateWhileStepping(*form, date, QDate(2024, 5, 7));
  EXPECT_EQ(value(QStringLiteral("select GJ_SYDATE from GuJie where SYBH = '2'")).toString(), QStringLiteral("2024-5-7"));
  shot(form.get(), QStringLiteral("consolidation_no_date.png"));

  // A load step written dates the specimen today; leaving it stores that date.
  CDataGrid* g = form->m_pLoadStepGrid;
  ASSERT_TRUE(type(g, 0, QStringLiteral("GJ_SYZBXL"), QStringLiteral("0.350")));
  EXPECT_TRUE(testdate::IsEmpty(date)) << "not before the row is written";
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(date->date(), QDate::currentDate());
  form->MoveNextSpecimen();
  EXPECT_EQ(value(QStringLiteral("select GJ_SYDATE from GuJie where SYBH = '1'")).toString(), FormatDateText(QDate::currentDate()));
  EXPECT_EQ(value(QStringLiteral("select GJ_SYDATE from GuJie where SYBH = '2'")).toString(), QStringLiteral("2024-5-7"));
}

// A row the table refuses keeps its page (and the moisture tab) with one
// message in the house words, not the database's as well; mended, it goes in.
TEST_F(ConsolidationFormTest, ARefusedRowKeepsItsPageWithOneMessage) {
  for (const auto& [table, refusedWhen] : {std::pair{"GuJieRec1", "NEW.GJ_JYYL = 999"},
                                           {"GuJieHSLRec", "NEW.HSL_HG_HZST = 99"},
                                           {"GuJieMDRec", "NEW.MD_HD_HSTZ = 99"}})
    exec(QStringLiteral("create trigger refuse_%1 before insert on %1 when %2 begin select raise(abort, "
                        "'UNIQUE constraint failed: %1.SYXH'); end")
             .arg(QLatin1String(table), QLatin1String(refusedWhen)));
  const QString refused = QStringLiteral("由于将在索引、主关键字中创建重复的值或空值，请求对表的改变没有成功。");
  auto form = openForm();
  CResizePropertySheet* sheet = form->Sheet();
  ASSERT_NE(sheet, nullptr);

  CDataGrid* g = form->m_pLoadStepGrid;
  int r = newRow(g);
  ASSERT_TRUE(type(g, r, QStringLiteral("GJ_JYYL"), QStringLiteral("999")));
  boxes.expect(refused);
  EXPECT_FALSE(sheet->SetActivePage(1));
  EXPECT_EQ(sheet->GetActiveIndex(), 0);
  EXPECT_TRUE(g->DataChanged()) << "the row stays to be mended";
  ASSERT_TRUE(type(g, r, QStringLiteral("GJ_JYYL"), QStringLiteral("800")));
  ASSERT_TRUE(sheet->SetActivePage(1));
  EXPECT_EQ(steps(QStringLiteral("1")), 6);

  QTabBar* tabs = form->m_pageHSL.TabStrip();
  CDataGrid* m = form->m_pMoistureGrid;
  r = newRow(m);
  ASSERT_TRUE(type(m, r, QStringLiteral("HSL_HG_HZST"), QStringLiteral("99")));
  boxes.expect(refused);
  tabs->setCurrentIndex(1);
  EXPECT_EQ(tabs->currentIndex(), 0) << "the tab stays";
  boxes.expect(refused);
  EXPECT_FALSE(sheet->SetActivePage(0));
  ASSERT_TRUE(type(m, r, QStringLiteral("HSL_HG_HZST"), QStringLiteral("57.158")));

  CDataGrid* d = form->m_pDensityGrid;
  form->SetCurrentGrid(form->m_pDensityGrid);
  r = newRow(d);
  ASSERT_TRUE(type(d, r, QStringLiteral("MD_HD_HSTZ"), QStringLiteral("99")));
  boxes.expect(refused);
  EXPECT_FALSE(sheet->SetActivePage(0));
  EXPECT_EQ(sheet->GetActiveIndex(), 1);
  ASSERT_TRUE(type(d, r, QStringLiteral("MD_HD_HSTZ"), QStringLiteral("160.51")));
  EXPECT_TRUE(sheet->SetActivePage(0));
  EXPECT_EQ(count(QStringLiteral("GuJieHSLRec")), 1);
  EXPECT_EQ(count(QStringLiteral("GuJieMDRec")), 1);
}

TEST_F(ConsolidationFormTest, AddP0AsksAndRecomputes) {
  insertSteps(QStringLiteral("1"), {{50, 0.40}, {100, 0.80}});
  exec(QStringLiteral("insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JZXH) values (?,'ZK1','1',3)"), {project});
  auto form = openForm();
  setState(form.get(), "T1", "20", "0.800");
  edit(form.get(), "edit1185")->setText(QStringLiteral("50"));
  boxes.expect(CDlgGJ::kAddP0Question, IDNO);
  form->findChild<QPushButton*>(QStringLiteral("button1318"))->click();
  EXPECT_STORED(step("GJ_JYYL", 1), 50.0);

  boxes.expect(CDlgGJ::kAddP0Question, IDYES);
  form->OnAddP0();
  EXPECT_STORED(step("GJ_JYYL", 1), 100.0);
  EXPECT_STORED(step("GJ_JYYL", 2), 150.0);
  EXPECT_STORED(step("GJ_JYYL", 3), 50.0);  // an empty pressure becomes P0
  // Heights follow the new pressures' deformations: 0.40 - 0.100 and 0.80 - 0.125.
  EXPECT_STORED(step("GJ_YSHSYGG", 1), 19.7);
  EXPECT_STORED(step("GJ_YSHSYGG", 2), 19.325);
}

TEST_F(ConsolidationFormTest, RefreshLosingTheSpecimenShowsTheFirst) {
  auto form = openForm();
  form->MoveLastSpecimen();
  ASSERT_EQ(form->CurrentIndex(), 1);
  exec(QStringLiteral("update ShiYang set SY_GJSY = 0 where SYBH = '2'"));
  form->RefreshGrid();
  EXPECT_EQ(form->CurrentIndex(), 0);
  EXPECT_EQ(form->Specimens().size(), 1);
  EXPECT_EQ(steps(QStringLiteral("2")), 0) << "the untouched steps of the specimen left went";
  EXPECT_EQ(form->m_pLoadStepGrid->RecordCount(), 5);
  // No specimen at all: nothing under blank keys.
  exec(QStringLiteral("update ShiYang set SY_GJSY = 0"));
  form->RefreshGrid();
  EXPECT_EQ(form->CurrentIndex(), -1);
  EXPECT_EQ(form->SaveData(), 1);
  form->OnCalculate();
  EXPECT_EQ(value(QStringLiteral("select count(*) from GuJieRec1 where ZKBH = '' or ZKBH = ' '")).toInt(), 0);
  EXPECT_FALSE(form->m_pLoadStepGrid->AllowAddNew());
}

}  // namespace

namespace {
// The form as a technician sees it: the load steps with their computed
// heights, the moisture and density page. PEDA_SHOTS=<folder> keeps the pictures.
TEST_F(ConsolidationFormTest, PagesShowTheirColumns) {
  insertSteps(QStringLiteral("1"), {{50, 0.252}, {100, 0.548}, {200, 0.921}, {300, 1.182}, {400, 1.386}});
  auto form = openForm();
  setState(form.get(), "GJ01", "20", "0.719");
  form->OnCalculate();
  QApplication::processEvents();
  CTestGridCtrl* g = form->m_pLoadStepGrid;
  ASSERT_NE(g, nullptr);
  QStringList captions;
  for (int p = 0; p <= g->LastVisiblePosition(); ++p)
    if (g->ColumnAtPosition(p) >= 0) captions << g->Column(g->ColumnAtPosition(p)).Caption();
  EXPECT_EQ(captions.mid(0, 7), (QStringList{"加荷序号", "压力(kPa)", "参与", "回弹", "量表读数(mm)", "压缩后试样高(mm)", "孔隙比"}));
  // 0.548 mm at 100 kPa less the instrument's 0.018 mm: 19.470 mm and e = 0.719 - 1.719 x 0.530 / 20.
  EXPECT_STORED(step("GJ_YSHSYGG", 2), 19.47);
  EXPECT_STORED(step("GJ_SYKXB", 2), 0.673);
  const QByteArray shots = qgetenv("PEDA_SHOTS");
  if (!shots.isEmpty()) form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/consolidation_steps.png"));
  form->Sheet()->SetActivePage(1);
  QApplication::processEvents();
  EXPECT_TRUE(form->m_pMoistureGrid->isVisible());
  EXPECT_TRUE(form->m_pDensityGrid->isVisible());
  if (!shots.isEmpty()) form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/consolidation_moisture.png"));
}
}  // namespace

namespace {
// Steps typed at speed: Enter on a new step's reading passes the computed
// height, void ratio and the coefficient the time curves give, writes the
// step and goes on to the pressure of the next, on the "*" line below it (the
// step's number is the form's); every value typed lands in the row and
// column the cursor shows. A click below the rows leaves the cursor.
TEST_F(ConsolidationFormTest, StepsTypedOneAfterAnotherKeepTheNewRowLine) {
  auto form = openForm();
  setState(form.get(), "T0", "20", "0.800");
  CDataGrid* g = form->m_pLoadStepGrid;
  const int stored = g->RecordCount();
  const int pressure = g->ColumnIndex(QStringLiteral("GJ_JYYL"));
  QTableView* view = g->PaneView(g->SplitCount() == 2 && g->Column(pressure).IsVisible(0) ? 0 : g->SplitCount() - 1);
  auto cellPoint = [&](int row) {
    const QRect first = view->visualRect(view->model()->index(g->RecordCount(), pressure));
    return first.center() + QPoint(0, (row - g->RecordCount()) * first.height());
  };
  focusCell(form.get(), g, g->NewRowLine(), QStringLiteral("GJ_JYYL"));
  keys(QStringLiteral("800"));
  press(Qt::Key_Tab);
  keys(QStringLiteral("2.100"));
  press(Qt::Key_Return);
  EXPECT_FALSE(g->DataChanged()) << "the step is written";
  EXPECT_EQ(g->RecordCount(), stored + 1);
  EXPECT_EQ(view->model()->rowCount(), stored + 2) << "the new-row line below the step";
  EXPECT_EQ(g->CurrentRow(), stored + 1);
  EXPECT_EQ(g->CurrentColumn(), pressure);
  keys(QStringLiteral("1600"));
  press(Qt::Key_Tab);
  keys(QStringLiteral("2.250"));
  press(Qt::Key_Return);
  EXPECT_EQ(g->CurrentRow(), stored + 2);
  // A click far below the rows: the cursor stays, the next keys go where it shows.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(cellPoint(stored).x(), view->viewport()->height() - 2));
  EXPECT_EQ(g->CurrentRow(), stored + 2);
  ASSERT_TRUE(!g->DataChanged() || g->Update());
  EXPECT_EQ(valueAfterRestart(
                QStringLiteral("select group_concat(GJ_JYYL || '/' || GJ_SYZBXL, ' ') from "
                               "(select * from GuJieRec1 where SYBH = '1' and GJ_JYYL >= 800 order by GJ_JZXH)"))
                .toString(),
            QStringLiteral("800.0/2.1 1600.0/2.25"));
}
// A text that is not a number, typed into the load steps or the moisture
// grid, is refused with the message every grid gives: the row and the column
// it was typed into, below "数据类型不匹配!"; the text stays in the cell.
TEST_F(ConsolidationFormTest, ATextThatIsNotANumberNamesItsRowAndColumn) {
  insertSteps(QStringLiteral("1"), {{100, 0.5}});
  auto form = openForm();
  struct Case {
    const char* name;
    CDataGrid* grid;
    int sheetPage;
    QString field;
    QString expected;
  } cases[] = {
      {"load step", form->m_pLoadStepGrid, 0, QStringLiteral("GJ_JYYL"),
       QStringLiteral("数据类型不匹配!\n第1行“压力(kPa)”列:“1O0”不是“压力(kPa)”需要的数值")},
      {"moisture", form->m_pMoistureGrid, 1, QStringLiteral("HSL_HG_HZST"),
       QStringLiteral("数据类型不匹配!\n新行“盒加湿土质量(g)”列:“1O0”不是“盒加湿土质量(g)”需要的数值")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (form->Sheet()->GetActiveIndex() != c.sheetPage) {
      // Leaving the page after a refused text is held once, so that the cell is seen.
      EXPECT_FALSE(form->Sheet()->SetActivePage(c.sheetPage));
      ASSERT_TRUE(form->Sheet()->SetActivePage(c.sheetPage));
    }
    CDataGrid* g = c.grid;
    ASSERT_NE(g, nullptr);
    const int row = c.sheetPage == 0 ? 0 : g->NewRowLine();
    focusCell(form.get(), g, row, c.field);
    keys(QStringLiteral("1O0"));
    const auto before = boxes.shown().size();
    boxes.expect(c.expected);
    press(Qt::Key_Return);
    ASSERT_EQ(boxes.shown().size(), before + 1) << "one message";
    EXPECT_EQ(boxes.shown().last(), c.expected);
    EXPECT_TRUE(g->IsEditActive()) << "the refused text stays in its cell";
    EXPECT_EQ(g->EditText(), QStringLiteral("1O0"));
    g->CancelUpdate();
  }
}
}  // namespace


namespace {
// Opened as the main window opens it, in an active window: the grid of the
// page shown (固结数据) is the one 定制显示字段 and the other table-editing
// commands act on from the start, and the keyboard is in no hidden grid,
// however the posted events of the other pages' grids fall.
TEST_F(ConsolidationFormTest, TheShownPagesGridIsCurrentFromTheStart) {
  for (int opening = 1; opening <= 6; ++opening) {
    theApp().m_strFormTitle = gjtest::kConsolidationTitle;
    theApp().m_nFormCommandId = gjtest::kConsolidationCommand;
    auto form = std::make_unique<CDlgGJ>();
    form->resize(1200, 700);
    form->show();
    QApplication::setActiveWindow(form.get());
    waitForWindowActive(form.get());
    form->EnsureInitialUpdate();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(form->GetCurrentGrid(), form->m_pLoadStepGrid) << "opening " << opening;
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(!focus || focus->isVisible())
        << "opening " << opening << ": the keys go to hidden " << focus->objectName().toStdString();
  }
}

// Two users with the form open on ZK1-1: the other copy of the program
// (another connection on the file, writing as that program writes) stores
// its header first; the header saved then from this form's stale screen is
// refused naming what the other stored, the form shows the row as stored,
// and nothing of the other's is overwritten. Typed again on the row now
// shown it is stored, and saves of the form's own after it are no refusal.
// A header whose row went (the test unticked elsewhere) is refused too,
// and no row is made again.
// Every header value entering the formulas of the load steps, changed
// alone: the stored steps follow the header stored beside them. Steps at 100
// and 200 kPa read 1.100 and 1.170 mm on T1 (0.100 and 0.150 mm of its own),
// computed with H0 20 mm and e0 0.800. Without a consolidometer the steps
// cannot be computed: the save is refused with the reason, nothing written.
TEST_F(ConsolidationFormTest, AHeaderValueChangedAloneRecomputesTheStoredSteps) {
  struct Case {
    const char* name;
    std::function<void(CDlgGJ*)> change;
    double h1, e1, h2, e2;  // the steps as the stored header gives them
    QString refusal;        // the save is refused naming this
  };
  const auto typeOver = [](const char* field, const char* text) {
    return [field, text](CDlgGJ* f) {
      QLineEdit* e = edit(f, field);
      e->setFocus();
      e->selectAll();
      QTest::keyClick(e, Qt::Key_Delete);
      QTest::keyClicks(e, QLatin1String(text));
    };
  };
  const Case cases[] = {
      // H0 19: 19 - 1.000 and 0.800 - 1.800 x 1.000 / 19.
      {"H0", typeOver("edit1184", "19"), 18.0, 0.705, 17.98, 0.703, {}},
      {"e0", typeOver("edit1187", "0.820"), 19.0, 0.729, 18.98, 0.727, {}},
      // w 30 % gives e0 (1.30 x 2.70 / 1.90 - 1) 0.847 when the form is left.
      {"w, e0 worked out from it", typeOver("edit1186", "30"), 19.0, 0.755, 18.98, 0.753, {}},
      // T0 deforms nothing itself: the whole readings.
      {"consolidometer", [](CDlgGJ* f) { combo(f, "combo1183")->setEditText(QStringLiteral("T0")); }, 18.9, 0.701,
       18.83, 0.695, {}},
      {"no consolidometer", [](CDlgGJ* f) { combo(f, "combo1183")->setEditText(QString()); }, 19.0, 0.71, 18.98, 0.708,
       QStringLiteral("固结: 试样ZK1-1的压缩后试样高和孔隙比不能按表头重新计算(") + gjcalc::msg::kNoInstrumentAll +
           QStringLiteral("),本次没有写入数据库!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("delete from GuJie"));
    exec(QStringLiteral("delete from GuJieRec1"));
    // T1 with the calibration the test took when it was chosen.
    storedAsIs(QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH,GJ_YQBH,GJ_SYFF,GJ_SYGD,GJ_SYQKXB,GJ_TLBZ,GJ_HSL,GJ_MD,"
                              "GJ_YQJZYL,GJ_YQJZBX) values (?,'ZK1','1','T1','标准固结',20,0.8,2.7,25,1.9,"
                              "'0.00000,100.00000,200.00000','0.00000,0.10000,0.15000')"),
               {project});
    storedAsIs(QStringLiteral("insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JYYL,GJ_SYZBXL,GJ_YSHSYGG,GJ_SYKXB,GJ_SFCY,GJ_SFHT,"
                              "GJ_JZXH) values (?,'ZK1','1',100,1.100,19.000,0.710,-1,0,1), "
                              "(?,'ZK1','1',200,1.170,18.980,0.708,-1,0,2)"),
               {project, project});
    auto form = openForm();
    c.change(form.get());
    {
      ScriptedBoxes boxes;
      if (!c.refusal.isEmpty()) boxes.expect(c.refusal);
      EXPECT_EQ(form->SaveData(), c.refusal.isEmpty() ? 1 : 0);
      EXPECT_EQ(boxes.shown(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
    if (!c.refusal.isEmpty()) {
      EXPECT_TRUE(paneHas(c.refusal));
      EXPECT_EQ(valueAfterRestart(QStringLiteral("select GJ_YQBH from GuJie")).toString(), QStringLiteral("T1"))
          << "nothing of the refused save is stored";
    }
    const auto stored = [this](const char* column, int number) {
      return valueAfterRestart(
          QStringLiteral("select %1 from GuJieRec1 where GJ_JZXH = %2").arg(QLatin1String(column)).arg(number));
    };
    EXPECT_STORED(stored("GJ_YSHSYGG", 1), c.h1);
    EXPECT_STORED(stored("GJ_SYKXB", 1), c.e1);
    EXPECT_STORED(stored("GJ_YSHSYGG", 2), c.h2);
    EXPECT_STORED(stored("GJ_SYKXB", 2), c.e2);
    // The grid shows the rows as stored.
    EXPECT_DOUBLE_EQ(cell(form->m_pLoadStepGrid, 0, QStringLiteral("GJ_SYKXB")).toDouble(), c.e1);
    if (!c.refusal.isEmpty()) combo(form.get(), "combo1183")->setEditText(QStringLiteral("T1"));
    form.reset();
    OutputMessage(QString());
    pane.clear();
  }
}

// The coefficients of consolidation rest on H0 and the step's time readings
// (whose deformations the consolidometer gives): saved with either changed
// alone, the step's coefficients and their summary copies follow. With H0
// alone the charts stand and the coefficients follow from the stored t90
// 9.00 and t50 10.00 min. T1 deforms 0.100 mm itself at 100 kPa: readings
// 0.600 to 1.600 give 0.500 to 1.500, mean height 19.00 with H0 20, Cv
// 0.00142 and 0.000296. Another consolidometer moves the deformations the
// t90 chart was drawn through: it is laid again through them, and three
// readings give no t90 line, so no t90 and no coefficient stand on it. A
// step without t90 keeps no coefficient.
TEST_F(ConsolidationFormTest, CoefficientsOfConsolidationFollowH0AndTheConsolidometer) {
  struct Case {
    const char* name;
    const char* h0;
    const char* instrument;
    QVariant t90, cv90, cv50, summary90, summary50;
    double firstDeformation;
    bool chartKept;
  };
  const Case cases[] = {
      {"as stored", "20", "T1", 9.0, 0.00142, 0.000296, 0.00142, 0.0003, 0.5, true},
      // Mean height 18.00: 0.848 x 0.81 / 540 and 0.197 x 0.81 / 600.
      {"H0 changed alone", "19", "T1", 9.0, 0.00127, 0.000266, 0.00127, 0.00027, 0.5, true},
      // T0 deforms nothing: 0.600 to 1.600, mean height 18.90, h 0.945 cm:
      // 0.197 x 0.893025 / 600 = 0.00029321 from the t50 chart's stored time.
      {"consolidometer changed", "20", "T0", QVariant(), QVariant(), 0.000293, QVariant(), 0.00029, 0.6, false},
  };
  const QString chartCurve = QStringLiteral("0.00000,1.00000");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"GuJie", "GuJieRec1", "GuJieXSRec"})
      exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    storedAsIs(QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH,GJ_YQBH,GJ_SYFF,GJ_SYGD,GJ_SYQKXB,GJ_TLBZ,GJ_HSL,GJ_MD,"
                              "GJ_T90CV1,GJ_T50CV1) values (?,'ZK1','1','T1','标准固结',20,0.8,2.7,25,1.9,0.00142,0.0003)"),
               {project});
    // The t90 chart as the form stores it: with the readings it was drawn through.
    storedAsIs(QStringLiteral("insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JYYL,GJ_SYZBXL,GJ_YSHSYGG,GJ_SYKXB,GJ_SFCY,GJ_SFHT,"
                              "GJ_JZXH,GJ_T90,GJ_T50,GJ_GJXS90,GJ_GJXS50,GJ_T90QX,GJ_T90QY,GJ_T90PTS) values "
                              "(?,'ZK1','1',100,1.100,19.000,0.710,-1,0,1,9,10,0.00142,0.000296,?,"
                              "'1.00000,2.00000','1:0.1:0.500;2:4:1.000;3:1440:1.500'), "
                              "(?,'ZK1','1',200,1.170,18.980,0.708,-1,0,2,NULL,NULL,NULL,NULL,NULL,NULL,NULL)"),
               {project, chartCurve, project});
    storedAsIs(QStringLiteral("insert into GuJieXSRec (GCSY,ZKBH,SYBH,GJ_GJYL,GJ_GJSJXH,GJ_JGSJ,GJ_BXDS,GJ_TYBX) values "
                              "(?,'ZK1','1',100.0,1,'0.1',0.600,0.500), (?,'ZK1','1',100.0,2,'4',1.100,1.000), "
                              "(?,'ZK1','1',100.0,3,'1440',1.600,1.500), (?,'ZK1','1',200.0,1,'0.1',1.300,1.150)"),
               {project, project, project, project});
    auto form = openForm();
    edit(form.get(), "edit1184")->setText(QLatin1String(c.h0));
    combo(form.get(), "combo1183")->setEditText(QLatin1String(c.instrument));
    ASSERT_EQ(form->SaveData(), 1);
    form.reset();
    const auto stored = [this](const QString& sql) { return valueAfterRestart(sql); };
    EXPECT_STORED(stored(QStringLiteral("select GJ_GJXS90 from GuJieRec1 where GJ_JZXH = 1")), c.cv90);
    EXPECT_STORED(stored(QStringLiteral("select GJ_GJXS50 from GuJieRec1 where GJ_JZXH = 1")), c.cv50);
    EXPECT_STORED(stored(QStringLiteral("select GJ_T90CV1 from GuJie")), c.summary90);
    EXPECT_STORED(stored(QStringLiteral("select GJ_T50CV1 from GuJie")), c.summary50);
    EXPECT_STORED(stored(QStringLiteral("select GJ_T90 from GuJieRec1 where GJ_JZXH = 1")), c.t90);
    EXPECT_TRUE(stored(QStringLiteral("select GJ_GJXS90 from GuJieRec1 where GJ_JZXH = 2")).isNull());
    EXPECT_TRUE(stored(QStringLiteral("select GJ_T90CV2 from GuJie")).isNull());
    EXPECT_STORED(stored(QStringLiteral("select GJ_TYBX from GuJieXSRec where GJ_GJYL = 100 and GJ_GJSJXH = 1")),
                  c.firstDeformation);
    EXPECT_STORED(stored(QStringLiteral("select GJ_TYBX from GuJieXSRec where GJ_GJYL = 200")),
                  c.chartKept ? 1.15 : 1.3);
    // A chart drawn on other deformations no longer fits its readings: laid again through them.
    const QString curve = stored(QStringLiteral("select GJ_T90QX from GuJieRec1 where GJ_JZXH = 1")).toString();
    EXPECT_EQ(curve == chartCurve, c.chartKept) << curve.toStdString();
    EXPECT_EQ(curve.count(QLatin1Char(',')), c.chartKept ? 1 : 2) << curve.toStdString();
    EXPECT_EQ(paneHas(gjstore::CoefficientsRecomputedText({project, QStringLiteral("ZK1"), QStringLiteral("1")})),
              c.h0 != QLatin1String("20") || c.instrument != QLatin1String("T1"));
    OutputMessage(QString());
    pane.clear();
  }
}

TEST_F(ConsolidationFormTest, AHeaderSavedFromAStaleScreenIsRefusedNamingWhatTheOtherStored) {
  insertSteps(QStringLiteral("1"), {{100, 0.5}});
  summaryRow(QStringLiteral("GuJie"), QStringLiteral("ZK1"), QStringLiteral("1"));
  auto stored = [this](const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from GuJie where SYBH = '1'").arg(QLatin1String(column)));
  };
  auto form = openForTyping();
  ASSERT_TRUE(edit(form.get(), "edit1190")->text().isEmpty());

  CADODataBase other;
  ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
  CADORecordset theirs(&other);
  ASSERT_TRUE(theirs.Open(QStringLiteral("select GJ_HDH from GuJie where GCSY = ? and SYBH = '1'"), {project}));
  ASSERT_TRUE(theirs.SetFieldValue(QStringLiteral("GJ_HDH"), QStringLiteral("R1")));
  ASSERT_TRUE(theirs.Update()) << theirs.GetLastError().toStdString();

  const QString refusal =
      QStringLiteral("试样ZK1-1:表头的环刀号已被其它程序修改,本次操作没有写入数据库,表头将重新读取数据!");
  {
    // Refused as the field is left.
    ScriptedBoxes boxes;
    boxes.expect(refusal);
    typeHeader(form.get(), "edit1184", QStringLiteral("19.5"));
    EXPECT_EQ(boxes.shown(), QStringList{refusal});
  }
  EXPECT_TRUE(paneHas(refusal)) << pane.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(stored("GJ_HDH").toString(), QStringLiteral("R1"));
  EXPECT_TRUE(stored("GJ_SYGD").isNull());
  EXPECT_EQ(edit(form.get(), "edit1190")->text(), QStringLiteral("R1")) << "the header as stored";

  typeHeader(form.get(), "edit1184", QStringLiteral("19.5"));
  EXPECT_EQ(form->SaveData(), 1);
  EXPECT_STORED(stored("GJ_SYGD"), 19.5);
  EXPECT_EQ(stored("GJ_HDH").toString(), QStringLiteral("R1"));
  typeHeader(form.get(), "edit1190", QStringLiteral("R2"));
  EXPECT_EQ(form->SaveData(), 1);
  typeHeader(form.get(), "edit1184", QStringLiteral("19.8"));
  EXPECT_EQ(form->SaveData(), 1);
  EXPECT_EQ(stored("GJ_HDH").toString(), QStringLiteral("R2"));
  EXPECT_STORED(stored("GJ_SYGD"), 19.8);

  // The other unticks the test: its rows go, and the ring typed here is told as not stored.
  for (const char* sql :
       {"delete from GuJie where GCSY = ? and SYBH = '1'", "delete from GuJieRec1 where GCSY = ? and SYBH = '1'",
        "update ShiYang set SY_GJSY = 0 where GCSY = ? and SYBH = '1'"})
    ASSERT_TRUE(other.Execute(QString::fromLatin1(sql), {project})) << other.GetLastError().toStdString();
  {
    ScriptedBoxes boxes;
    const QString gone = QStringLiteral(
        "试样ZK1-1:【固结试验 - 汇总表】中已没有本试样的行(试样已被改名或删除,或试验已被取消),本次操作没有写入数据库,将重新读取数据!");
    boxes.expect(gone);
    typeHeader(form.get(), "edit1190", QStringLiteral("R3"));
    EXPECT_EQ(boxes.shown(), QStringList{gone});
  }
  EXPECT_EQ(stored("GJ_HDH").toString(), QStringLiteral("<no row>"));
}
}  // namespace

// Each header box is stored the moment it is left, read as a program started
// after a kill reads it: a ring, a tester, H0 and P0 typed stand stored
// before anything else is done; a worked-out e0 cleared is refused when its
// box is left, with its reason, shows the stored e0 again and takes none of
// the others with it; stepping to another specimen and back shows them all.
TEST_F(ConsolidationFormTest, EachHeaderBoxIsStoredWhenLeftAndARefusalRefusesItAlone) {
  storedAsIs(QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH,GJ_YQBH,GJ_SYFF,GJ_SYGD,GJ_SYQKXB,GJ_TLBZ,GJ_HSL,GJ_MD,GJ_CSYL) "
                            "values (?,'ZK1','1','T1','标准固结',20,0.776,2.7,25,1.9,50)"),
             {project});
  insertSteps(QStringLiteral("1"), {{100, 1.1}, {200, 1.17}});
  auto form = openForm();
  const auto stored = [this](const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from GuJie where SYBH = '1'").arg(QLatin1String(column)));
  };
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), edit(form.get(), "edit1190"), QStringLiteral("R5")));
  leaveBox();
  EXPECT_EQ(stored("GJ_HDH").toString(), QStringLiteral("R5"));
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), combo(form.get(), "combo1140"), QStringLiteral("LI")));
  leaveBox();
  EXPECT_EQ(stored("GJ_SYFZR").toString(), QStringLiteral("LI"));
  const QString firstStep = QStringLiteral("select GJ_YSHSYGG from GuJieRec1 where GJ_JZXH = 1");
  const double before = valueAfterRestart(firstStep).toDouble();
  ASSERT_GT(before, 0.0);
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), edit(form.get(), "edit1184"), QStringLiteral("19.90")));
  leaveBox(Qt::Key_Return);
  EXPECT_STORED(stored("GJ_SYGD"), 19.9);
  // The steps follow H0 as stored: 0.10 mm lower each.
  EXPECT_STORED(valueAfterRestart(firstStep), before - 0.1);
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), edit(form.get(), "edit1185"), QStringLiteral("80")));
  leaveBox();
  EXPECT_STORED(stored("GJ_CSYL"), 80.0);

  // (1 + 0.25) × 2.70 / 1.90 - 1 = 0.776.
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), edit(form.get(), "edit1187"), QString()));
  boxes.expect(QStringLiteral("固结试验:试样ZK1-1的试验前孔隙比由试验前含水率、密度和土粒比重算出(0.776),不能清除;"
                              "如需改用其它数值,请直接输入该数值."));
  leaveBox();
  EXPECT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(edit(form.get(), "edit1187")->text(), QStringLiteral("0.776"));
  EXPECT_STORED(stored("GJ_SYQKXB"), 0.776);
  for (const auto& [column, expected] : {std::pair{"GJ_HDH", "R5"}, {"GJ_SYFZR", "LI"}})
    EXPECT_EQ(stored(column).toString(), QLatin1String(expected)) << column;
  EXPECT_STORED(stored("GJ_CSYL"), 80.0);
  EXPECT_STORED(stored("GJ_SYGD"), 19.9);

  form->MoveNextSpecimen();
  form->MovePrevSpecimen();
  EXPECT_EQ(edit(form.get(), "edit1185")->text(), QStringLiteral("80.00"));
  EXPECT_EQ(edit(form.get(), "edit1190")->text(), QStringLiteral("R5"));
  EXPECT_STORED(stored("GJ_CSYL"), 80.0);
}

// The consolidometer chosen from its list after the readings are in: the
// steps' heights and void ratios are worked out at once, and a Gs typed for
// a specimen without a summary row makes its row at once.
TEST_F(ConsolidationFormTest, AConsolidometerChosenOrAGsTypedIsStoredAtOnce) {
  storedAsIs(QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH,GJ_SYFF,GJ_SYGD,GJ_SYQKXB) values (?,'ZK1','1','标准固结',20,0.8)"),
             {project});
  insertSteps(QStringLiteral("1"), {{100, 1.1}, {200, 1.17}});
  ASSERT_TRUE(step("GJ_YSHSYGG", 1).isNull()) << "no consolidometer, nothing worked out";
  auto form = openForm();
  QComboBox* consolidometer = combo(form.get(), "combo1183");
  ASSERT_GE(consolidometer->findText(QStringLiteral("T1")), 0);
  QApplication::setActiveWindow(form.get());
  waitForWindowActive(form.get());
  consolidometer->setFocus();
  for (int guard = 0; guard < consolidometer->count() && consolidometer->currentText() != QStringLiteral("T1"); ++guard)
    QTest::keyClick(consolidometer, Qt::Key_Down);
  ASSERT_EQ(consolidometer->currentText(), QStringLiteral("T1"));
  // T1 deforms 0.100 mm itself at 100 kPa and 0.150 at 200: 20 - 1.000, 0.8 - 1.8 × 1.000 / 20.
  const auto storedStep = [this](const char* column, int number) {
    return valueAfterRestart(QStringLiteral("select %1 from GuJieRec1 where SYBH = '1' and GJ_JZXH = %2").arg(QLatin1String(column)).arg(number));
  };
  EXPECT_STORED(storedStep("GJ_YSHSYGG", 1), 19.0);
  EXPECT_STORED(storedStep("GJ_SYKXB", 1), 0.71);
  EXPECT_STORED(storedStep("GJ_YSHSYGG", 2), 18.98);
  EXPECT_STORED(storedStep("GJ_SYKXB", 2), 0.708);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select GJ_YQBH from GuJie where SYBH = '1'")).toString(), QStringLiteral("T1"));
  EXPECT_DOUBLE_EQ(cell(form->m_pLoadStepGrid, 0, QStringLiteral("GJ_SYKXB")).toDouble(), 0.71);

  form->MoveNextSpecimen();
  ASSERT_EQ(valueAfterRestart(QStringLiteral("select count(*) from GuJie where SYBH = '2'")).toInt(), 0);
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), edit(form.get(), "edit1164"), QStringLiteral("2.71")));
  leaveBox();
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select GJ_TLBZ from GuJie where SYBH = '2'")), 2.71);
}
