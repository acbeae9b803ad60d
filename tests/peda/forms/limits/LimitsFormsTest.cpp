#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>
#include <tuple>

#include "peda/forms/limits/CDlgJXHSL.h"
#include "peda/forms/limits/CDlgJXHSLDS.h"
#include "peda/forms/limits/CDsqxPage.h"
#include "peda/forms/limits/CLhqxPage.h"
#include "peda/forms/limits/LimitLines.h"
#include "peda/forms/limits/LimitMethodWriters.h"
#include "peda/forms/limits/LimitsSummary.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "platform/profile/Profile.h"
#include "platform/ui/ColorEdit.h"
#include "peda/forms/TestDateChecks.h"
#include "support/FullDiskVfs.h"

namespace {
const QString kConeTitle = QStringLiteral("界限含水率【联合测定法】");
const QString kCupTitle = QStringLiteral("界限含水率【碟式仪法】");

class LimitsFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // Tin T5 of 15.2304 g in the set in use, tin T99 only in another set.
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T5', 15.2304, 0), ('T99', 20, 1)")));
    for (const char* s : {"1", "2"}) {
      t.addSpecimen(QStringLiteral("ZK1"), QString::fromLatin1(s), 1.0 + QString::fromLatin1(s).toDouble(), {QStringLiteral("SY_JXHSL")});
      summaryRow(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("ZK1"), QString::fromLatin1(s));
    }
    t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 1.0, {});
    CDlgJXHSL::s_nHighwayConeIndex = 1;
    CDlgJXHSL::s_bHighwayLast = false;
  }
  QVariant summary(const char* column, const QString& specimen = QStringLiteral("1")) {
    return valueAfterRestart(
        QStringLiteral("select %1 from JieXianHanShuiLv where GCSY = ? and ZKBH = 'ZK1' and SYBH = ?").arg(QLatin1String(column)),
        {project, specimen});
  }
  // Stores a specimen's determinations of a tin method as its record rows
  // (participation, moisture), the summary writer reading them from there.
  void storeDeterminations(limitscalc::RecordKind kind, const QString& specimen,
                           const std::vector<physcalc::Determination>& rows) {
    const QString table = limitscalc::recordTable(kind), p = limitscalc::fieldPrefix(kind);
    exec(QStringLiteral("delete from %1 where GCSY = ? and ZKBH = 'ZK1' and SYBH = ?").arg(table), {project, specimen});
    int number = 0;
    for (const physcalc::Determination& d : rows)
      exec(QStringLiteral("insert into %1 (GCSY,ZKBH,SYBH,SYXH,%2SYCY,%2HSL) values (?,'ZK1',?,?,?,?)").arg(table, p),
           {project, specimen, ++number, d.participates ? -1 : 0, physcalc::variantFromCell(d.value)});
  }
  // One cone determination typed as the technician does: depth, wet and dry soil.
  void coneRow(CDataGrid* g, const QString& depth, const QString& wet, const QString& dry) {
    const int row = newRow(g);
    ASSERT_TRUE(type(g, row, QStringLiteral("LHCD_XCSD"), depth));
    ASSERT_TRUE(type(g, row, QStringLiteral("LHCD_STZL"), wet));
    ASSERT_TRUE(type(g, row, QStringLiteral("LHCD_GTZL"), dry));
    ASSERT_TRUE(g->Update());
  }
  // The standard's worked cone points: 3 mm at 20 %, 8 mm at 28 %, 18 mm at 38 %.
  void threeConePoints(CDataGrid* g) {
    coneRow(g, QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("10"));
    coneRow(g, QStringLiteral("8"), QStringLiteral("12.8"), QStringLiteral("10"));
    coneRow(g, QStringLiteral("18"), QStringLiteral("13.8"), QStringLiteral("10"));
  }
  static QString edit(QWidget* form, const char* name) {
    return form->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
  }
  // Saves what the form shows when PEDA_TEST_OUTPUT names a folder (to look at).
  static void snapshot(QWidget* form, const char* name) {
    QString out = qEnvironmentVariable("PEDA_SCREENSHOTS");
    if (out.isEmpty()) out = qEnvironmentVariable("PEDA_TEST_OUTPUT");
    if (!out.isEmpty()) form->grab().save(QDir(out).filePath(QString::fromLatin1(name)));
  }
  static void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
    QApplication::processEvents();
  }
  // A rule radio of the form (the curve page has radios of the same names).
  static void rule(QWidget* form, const char* name) {
    auto* b = form->findChild<QGroupBox*>(QStringLiteral("group1124"))->findChild<QRadioButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
    QApplication::processEvents();
  }
  // Drags the start grip of a line by (dx, dy) as the mouse does.
  static void dragStart(CGraphWnd& wnd, CLineElement* line, float dx, float dy) {
    wnd.Select(line);
    const CFPoint from = line->m_ptStart;
    ASSERT_TRUE(wnd.BeginGripDrag(from));
    ASSERT_TRUE(wnd.MoveGripDrag(CFPoint(from.x + dx, from.y + dy, 0.0f)));
    wnd.EndGripDrag();
  }
};

TEST_F(LimitsFormTest, ConeLimitsUnderEachRuleFollowADraggedTrialLineAndAreStored) {
  auto form = open<CDlgJXHSL>(kConeTitle, 32801);
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  auto* selector = form->findChild<QComboBox*>(QStringLiteral("combo1090"));
  ASSERT_EQ(selector->count(), 2);  // ZK2-1 does not take the test
  threeConePoints(g);
  EXPECT_DOUBLE_EQ(cell(g, 2, QStringLiteral("LHCD_HSL")).toDouble(), 38.0);
  snapshot(form.get(), "cone_records.png");
  EXPECT_EQ(value(QStringLiteral("select group_concat(SYXH || '/' || LHCD_SYCY) from JieXianLHCDRec")).toString(),
            QStringLiteral("1/-1,2/-1,3/-1"));

  // The curve page draws the graphical construction; the 10 mm rule is the first one.
  form->Sheet()->setCurrentIndex(1);
  QApplication::processEvents();
  CLhqxPage* page = form->ConeCurvePage();
  ASSERT_NE(page->ResultLine(), nullptr);
  EXPECT_EQ(edit(form.get(), "edit1120"), QStringLiteral("30.62"));
  EXPECT_EQ(edit(form.get(), "edit1122"), QStringLiteral("16.95"));
  EXPECT_TRUE(page->findChild<CColorEdit*>(QStringLiteral("edit1226"))->text().isEmpty());

  struct Rule {
    const char* radio;
    const char *liquid, *plastic, *index;
  };
  const Rule rules[] = {{"radio1126", "37.21", "16.95", "20.26"},
                        {"radio1127", "40.91", "16.95", "23.96"},  // the index of the limits shown
                        {"radio1128", "39.50", "19.72", "19.78"}};  // highway: 100 g, no class → fine soil
  for (const Rule& r : rules) {
    rule(form.get(), r.radio);
    EXPECT_EQ(edit(form.get(), "edit1120"), QLatin1String(r.liquid)) << r.radio;
    EXPECT_EQ(edit(form.get(), "edit1122"), QLatin1String(r.plastic)) << r.radio;
    EXPECT_EQ(edit(form.get(), "edit1123"), QLatin1String(r.index)) << r.radio;
  }
  EXPECT_TRUE(paneHas(QStringLiteral("请选择土分类,现在默认按照细粒土计算塑限")));
  auto* soil = form->findChild<QComboBox*>(QStringLiteral("combo1104"));
  soil->setCurrentIndex(2);
  emit soil->activated(2);
  EXPECT_EQ(edit(form.get(), "edit1122"), QStringLiteral("20.49"));
  rule(form.get(), "radio1126");
  EXPECT_EQ(edit(form.get(), "edit1120"), QStringLiteral("37.21"));
  snapshot(form.get(), "cone_curve.png");

  // Dragging trial line 1 moves the final line and the limits with it; undo restores them.
  CGraphWnd& wnd = page->GraphWnd();
  auto* trial = page->FindLine<CConeTrialLine1>(page->TrialLine1Id());
  auto* fin = page->FindLine<CConeFinalLine>(page->FinalLineId());
  ASSERT_TRUE(trial && fin);
  const CFPoint finalBefore = fin->m_ptEnd;
  dragStart(wnd, trial, 0.03f, 0.0f);
  EXPECT_NE(fin->m_ptEnd.x, finalBefore.x);
  const QString dragged = edit(form.get(), "edit1120");
  EXPECT_NE(dragged, QStringLiteral("37.21"));
  EXPECT_TRUE(wnd.CanUndo());
  click(page, "button1174");
  EXPECT_EQ(edit(form.get(), "edit1120"), QStringLiteral("37.21"));
  EXPECT_EQ(edit(form.get(), "edit1122"), QStringLiteral("16.95"));

  // Stored: the results, the choice, the drawing mode, the six points; the overall limits follow.
  click(page, "button1206");
  EXPECT_STORED(summary("JXHS_YXZ_LHCD"), 37.21);
  EXPECT_STORED(summary("JXHS_SXZ_LHCD"), 16.95);
  EXPECT_STORED(summary("JXHS_SXZS_LHCD"), 20.26);
  EXPECT_STORED(summary("JXHS_YXZ"), 37.21);
  EXPECT_STORED(summary("JXHS_SXZ"), 16.95);
  EXPECT_STORED(summary("JXHS_SXZS"), 20.26);
  EXPECT_EQ(summary("JXHSL_YXSEL").toInt(), 2 * 16 + 1);
  EXPECT_EQ(summary("JXHSL_DRAWSEL").toInt(), 0);
  EXPECT_EQ(summary("JXHSL_LHCD_TJX").toString().split(QLatin1Char(',')).size(), 6);
  EXPECT_EQ(summary("JXHSL_LHCD_TJY").toString().split(QLatin1Char(',')).size(), 6);
  EXPECT_TRUE(summary("JXHSL_LHCD_ECX").isNull());
  EXPECT_EQ(profile::getInt(QStringLiteral("YXSYLHCD"), QStringLiteral("YXSXXDFF"), -1, theApp().GetIniFile()), 1);

  // Least squares keeps its own geometry.
  click(page, "radio1126");
  EXPECT_EQ(edit(form.get(), "edit1120"), QStringLiteral("37.04"));
  EXPECT_EQ(edit(form.get(), "edit1122"), QStringLiteral("17.22"));
  click(page, "button1206");
  EXPECT_EQ(summary("JXHSL_LHCD_ECX").toString().split(QLatin1Char(',')).size(), 2);
  EXPECT_EQ(summary("JXHSL_LHCD_TJX").toString().split(QLatin1Char(',')).size(), 6);
  EXPECT_STORED(summary("JXHS_YXZ_LHCD"), 37.04);
  form.reset();

  // Reopened: the stored choice, mode and line come back without a new fit.
  auto again = open<CDlgJXHSL>(kConeTitle, 32801);
  EXPECT_EQ(again->Rule(), 1);
  EXPECT_EQ(again->SoilClass(), 2);
  EXPECT_EQ(edit(again.get(), "edit1120"), QStringLiteral("37.04"));
  again->Sheet()->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(again->ConeCurvePage()->DrawMode(), 1);
  EXPECT_NE(again->ConeCurvePage()->FitLineId(), -1);
  EXPECT_EQ(edit(again.get(), "edit1120"), QStringLiteral("37.04"));
}

// Trial lines more than 2 % apart: the red warning shows whole, from its
// first character.
TEST_F(LimitsFormTest, TheConeWarningShowsWhole) {
  auto form = open<CDlgJXHSL>(kConeTitle, 32801, QSize(900, 600));
  CDataGrid* g = form->m_pGrid;
  coneRow(g, QStringLiteral("3"), QStringLiteral("11.4"), QStringLiteral("10"));
  coneRow(g, QStringLiteral("8"), QStringLiteral("12.8"), QStringLiteral("10"));
  coneRow(g, QStringLiteral("18"), QStringLiteral("13.8"), QStringLiteral("10"));
  form->Sheet()->setCurrentIndex(1);
  QApplication::processEvents();
  auto* warning = form->ConeCurvePage()->findChild<CColorEdit*>(QStringLiteral("edit1226"));
  ASSERT_NE(warning, nullptr);
  ASSERT_EQ(warning->text(), QStringLiteral("含水率差值大于2%,请重做试验!"));
  EXPECT_EQ(warning->cursorPosition(), 0) << "shown from its first character";
  const int needed = warning->fontMetrics().horizontalAdvance(warning->text()) + 8;
  EXPECT_GE(warning->width(), needed) << "the field holds the whole text";
  // ... and its column shows the whole field: nothing of it is clipped by the column around it.
  EXPECT_GE(warning->visibleRegion().boundingRect().width(), needed) << "the column shows the whole field";
  snapshot(form.get(), "cone_warning.png");
}

TEST_F(LimitsFormTest, ConeTinRowsNumberingAndRefusals) {
  auto form = open<CDlgJXHSL>(kConeTitle, 32801);
  CDataGrid* g = form->m_pGrid;
  const int row = newRow(g);
  ASSERT_TRUE(type(g, row, QStringLiteral("LHCD_HBH"), QStringLiteral("T5")));
  ASSERT_TRUE(type(g, row, QStringLiteral("LHCD_HZST"), QStringLiteral("45.50")));
  ASSERT_TRUE(type(g, row, QStringLiteral("LHCD_HZGT"), QStringLiteral("38.20")));
  EXPECT_DOUBLE_EQ(cell(g, row, QStringLiteral("LHCD_HZL")).toDouble(), 15.230);
  EXPECT_DOUBLE_EQ(cell(g, row, QStringLiteral("LHCD_STZL")).toDouble(), 30.27);
  EXPECT_DOUBLE_EQ(cell(g, row, QStringLiteral("LHCD_GTZL")).toDouble(), 22.97);
  EXPECT_DOUBLE_EQ(cell(g, row, QStringLiteral("LHCD_HSL")).toDouble(), 31.78);
  // A tin of another configuration set is not found: the pane says so (a box
  // would take the next reading typed), and the old mass stays.
  ASSERT_TRUE(type(g, row, QStringLiteral("LHCD_HBH"), QStringLiteral("T99")));
  EXPECT_TRUE(paneHas(QStringLiteral("铝盒表中没有盒号为 T99 的铝盒")));
  EXPECT_DOUBLE_EQ(cell(g, row, QStringLiteral("LHCD_HZL")).toDouble(), 15.230);
  ASSERT_TRUE(g->Update());
  // Later rows are numbered on; each takes part unless cleared.
  const int second = newRow(g);
  ASSERT_TRUE(type(g, second, QStringLiteral("LHCD_XCSD"), QStringLiteral("9.5")));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(value(QStringLiteral("select group_concat(SYXH || '/' || LHCD_SYCY) from JieXianLHCDRec")).toString(),
            QStringLiteral("1/-1,2/-1"));

  // A value of the wrong type: the record page refuses to be left once.
  const int third = newRow(g);
  boxes.expect(QStringLiteral("数据类型不匹配!"));
  type(g, third, QStringLiteral("LHCD_XCSD"), QStringLiteral("abc"));
  g->CancelUpdate();
  form->Sheet()->setCurrentIndex(1);
  EXPECT_EQ(form->ActivePage(), 0);
  form->Sheet()->setCurrentIndex(1);
  EXPECT_EQ(form->ActivePage(), 1);
  // Fewer than three points give no line and say so.
  form->Sheet()->setCurrentIndex(0);
  EXPECT_EQ(form->ConeCurvePage()->ResultLine(), nullptr);
}

// A cone row typed with Return after a refused depth: the box takes its own
// Return, the refused text stays selected in its cell, the correction's
// Return takes it and moves on, and every later reading lands in the next
// cell: tin, its mass, both weighings. Return on the last weighing passes
// over the computed masses and moisture and writes the row.
TEST_F(LimitsFormTest, ConeRowAfterARefusedDepthLandsCellForCell) {
  auto form = open<CDlgJXHSL>(kConeTitle, 32801);
  CDataGrid* g = form->m_pGrid;
  focusCell(form.get(), g, g->NewRowLine(), QStringLiteral("LHCD_XCSD"));
  keys(QStringLiteral("18,5"));
  boxes.expect(QStringLiteral("数据类型不匹配!"));
  press(Qt::Key_Return);
  ASSERT_TRUE(g->IsEditActive()) << "the refused text stays in its cell";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  press(Qt::Key_Backspace);
  keys(QStringLiteral("18.5"));
  press(Qt::Key_Return);
  ASSERT_EQ(g->Column(g->CurrentColumn()).DataField(), QStringLiteral("LHCD_HBH"));
  keys(QStringLiteral("T5"));
  press(Qt::Key_Return);
  ASSERT_EQ(g->Column(g->CurrentColumn()).DataField(), QStringLiteral("LHCD_HZST"))
      << "past the tin's mass the table filled";
  keys(QStringLiteral("38.00"));
  press(Qt::Key_Return);
  keys(QStringLiteral("30.60"));
  press(Qt::Key_Return);
  EXPECT_FALSE(g->DataChanged()) << "Return on the dry weighing wrote the row";
  EXPECT_EQ(boxes.shown().size(), 1);
  auto stored = [this](const char* column) {
    return valueAfterRestart(
        QStringLiteral("select %1 from JieXianLHCDRec where GCSY = ? and SYBH = '1'").arg(QLatin1String(column)),
        {project});
  };
  EXPECT_STORED(stored("LHCD_XCSD"), 18.5);
  EXPECT_EQ(stored("LHCD_HBH").toString(), QStringLiteral("T5"));
  EXPECT_STORED(stored("LHCD_HZST"), 38.0);
  EXPECT_STORED(stored("LHCD_HZGT"), 30.6);
  EXPECT_NEAR(stored("LHCD_STZL").toDouble(), 22.77, 0.005);
  EXPECT_NEAR(stored("LHCD_GTZL").toDouble(), 15.37, 0.005);
  form.reset();

  // The cup form alike: blows, tin, both weighings; the tin's mass and the computed masses are passed over.
  auto cup = open<CDlgJXHSLDS>(kCupTitle, 32803);
  CDataGrid* c = cup->m_pGrid;
  focusCell(cup.get(), c, c->NewRowLine(), QStringLiteral("DSY_JS"));
  for (const char* text : {"25", "T5", "38.00", "30.60"}) {
    keys(QString::fromLatin1(text));
    press(Qt::Key_Return);
  }
  EXPECT_FALSE(c->DataChanged()) << "Return on the dry weighing wrote the row";
  EXPECT_EQ(
      valueAfterRestart(
          QStringLiteral("select DSY_JS || '/' || DSY_HBH || '/' || DSY_HZST || '/' || DSY_HZGT from JieXianDSYRec "
                         "where GCSY = ? and SYBH = '1'"),
          {project})
          .toString(),
      QStringLiteral("25.0/T5/38.0/30.6"));
}

// A refused depth corrected with Ctrl+A, as in any text box: Ctrl+A selects
// the cell's text (it does not select the grid's rows), the correction goes
// in and every later reading of the row lands in its own cell; on a row
// already stored as on the next row of a sheet.
TEST_F(LimitsFormTest, ConeCorrectionWithCtrlASelectsTheCellText) {
  struct Case {
    const char* name;
    bool storedRow;  // the depth corrected on the stored first row, else typed on the next row
  };
  for (const Case& k : {Case{"next row", false}, Case{"stored row", true}}) {
    SCOPED_TRACE(k.name);
    exec(QStringLiteral("delete from JieXianLHCDRec"));
    auto form = open<CDlgJXHSL>(kConeTitle, 32801);
    CDataGrid* g = form->m_pGrid;
    coneRow(g, QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("10"));
    const int row = k.storedRow ? 0 : g->NewRowLine();
    focusCell(form.get(), g, row, QStringLiteral("LHCD_XCSD"));
    keys(QStringLiteral("18,5"));
    boxes.expect(QStringLiteral("数据类型不匹配!"));
    press(Qt::Key_Return);
    ASSERT_TRUE(g->IsEditActive()) << "the refused text stays in its cell";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(g->SelectedBookmarks().isEmpty()) << "Ctrl+A in a cell selects its text, not the rows";
    press(Qt::Key_Backspace);
    keys(QStringLiteral("18.5"));
    press(Qt::Key_Return);
    ASSERT_EQ(g->Column(g->CurrentColumn()).DataField(), QStringLiteral("LHCD_HBH"));
    for (const char* text : {"T5", "38.00", "30.60"}) {
      keys(QString::fromLatin1(text));
      press(Qt::Key_Return);
    }
    EXPECT_FALSE(g->DataChanged()) << "Return on the dry weighing wrote the row";
    EXPECT_EQ(
        valueAfterRestart(QStringLiteral("select LHCD_XCSD || '/' || LHCD_HBH || '/' || LHCD_HZST || '/' || LHCD_HZGT "
                                         "from JieXianLHCDRec where GCSY = ? and SYBH = '1' and SYXH = ?"),
                          {project, k.storedRow ? 1 : 2})
            .toString(),
        QStringLiteral("18.5/T5/38.0/30.6"));
    EXPECT_EQ(count(QStringLiteral("JieXianLHCDRec"), QStringLiteral("SYBH = '1'")), k.storedRow ? 1 : 2);
    form.reset();
  }
}

TEST_F(LimitsFormTest, BrowsingWritesNothingAndStaleLinesAreRecomputedOnSave) {
  QString staleLine;
  {
    auto form = open<CDlgJXHSL>(kConeTitle, 32801);
    form->MoveNextSpecimen();
    form->MovePrevSpecimen();
    form->Sheet()->setCurrentIndex(1);
    form->MoveLastSpecimen();
  }
  EXPECT_TRUE(summary("JXHS_SYDATE").isNull());
  EXPECT_TRUE(summary("JXHS_SYDATE", QStringLiteral("2")).isNull());
  EXPECT_TRUE(summary("JXHSL_YXSEL").isNull());

  {
    auto form = open<CDlgJXHSL>(kConeTitle, 32801);
    threeConePoints(form->m_pGrid);
    form->Sheet()->setCurrentIndex(1);
    click(form->ConeCurvePage(), "radio1125");
    click(form->ConeCurvePage(), "button1206");
    EXPECT_STORED(summary("JXHS_YXZ_LHCD"), 30.62);
    ASSERT_FALSE(summary("JXHSL_LHCD_TJX").toString().isEmpty());
    staleLine = summary("JXHSL_LHCD_TJX").toString();
    // The wettest determination changes on the record page; leaving the specimen
    // lays the construction through the present points in place of the stale
    // one and stores the limit read off it.
    form->Sheet()->setCurrentIndex(0);
    CDataGrid* g = form->m_pGrid;
    ASSERT_TRUE(type(g, 2, QStringLiteral("LHCD_STZL"), QStringLiteral("14.0")));
    ASSERT_TRUE(g->Update());
    form->MoveNextSpecimen();
  }
  EXPECT_EQ(summary("JXHSL_LHCD_TJX").toString().split(QLatin1Char(',')).size(), 6);
  EXPECT_NE(summary("JXHSL_LHCD_TJX").toString(), staleLine);
  const double wL = summary("JXHS_YXZ_LHCD").toDouble();
  EXPECT_GT(wL, 30.62);
  EXPECT_STORED(summary("JXHS_YXZ"), wL);
  EXPECT_FALSE(summary("JXHS_SYDATE").isNull());
  EXPECT_TRUE(summary("JXHS_SYDATE", QStringLiteral("2")).isNull());

  // All determinations deleted: the cone values and the overall ones they fed are cleared.
  exec(QStringLiteral("delete from JieXianLHCDRec"));
  {
    auto form = open<CDlgJXHSL>(kConeTitle, 32801);
    form->MarkChanged();
  }
  EXPECT_TRUE(summary("JXHS_YXZ_LHCD").isNull());
  EXPECT_TRUE(summary("JXHS_YXZ").isNull());
  EXPECT_TRUE(summary("JXHS_SXZS").isNull());
}

// The rule changed alone, on the record page, and the specimen left: the
// liquid limit stored is the one of the stored determinations under the new
// rule, never the old rule's beside the new rule's mark; and the other way.
TEST_F(LimitsFormTest, ARuleChangedOnTheRecordPageRecomputesTheStoredLimits) {
  auto form = open<CDlgJXHSL>(kConeTitle, 32801);
  threeConePoints(form->m_pGrid);
  form->Sheet()->setCurrentIndex(1);
  click(form->ConeCurvePage(), "radio1125");
  rule(form.get(), "radio1126");
  click(form->ConeCurvePage(), "button1206");
  EXPECT_STORED(summary("JXHS_YXZ_LHCD"), 37.21);
  struct Change {
    const char* radio;
    int rule;
    double liquid;
  };
  for (const Change& c : {Change{"radio1125", 0, 30.62}, Change{"radio1126", 1, 37.21}}) {
    SCOPED_TRACE(c.radio);
    form->Sheet()->setCurrentIndex(0);
    QApplication::processEvents();
    rule(form.get(), c.radio);
    form->MoveNextSpecimen();
    form->MovePrevSpecimen();
    EXPECT_EQ(summary("JXHSL_YXSEL").toInt() % 16, c.rule);
    EXPECT_STORED(summary("JXHS_YXZ_LHCD"), c.liquid);
    EXPECT_STORED(summary("JXHS_YXZ"), c.liquid);
    EXPECT_STORED(summary("JXHS_SXZ_LHCD"), 16.95);
    EXPECT_EQ(edit(form.get(), "edit1120"), QString::number(c.liquid, 'f', 2));
  }
  // A line moved on the curve page and stored: the limits are read again off
  // that line, not off the one the points would give.
  form->Sheet()->setCurrentIndex(1);
  QApplication::processEvents();
  CLhqxPage* page = form->ConeCurvePage();
  auto* trial = page->FindLine<CConeTrialLine1>(page->TrialLine1Id());
  ASSERT_NE(trial, nullptr);
  dragStart(page->GraphWnd(), trial, 0.03f, 0.0f);
  click(page, "button1206");
  const double moved17 = summary("JXHS_YXZ_LHCD").toDouble();
  EXPECT_NE(moved17, 37.21);
  rule(form.get(), "radio1125");  // read on the curve page: the 10 mm limit of the moved line
  const QString moved10 = edit(form.get(), "edit1120");
  EXPECT_NE(moved10, QStringLiteral("30.62"));
  rule(form.get(), "radio1126");
  click(page, "button1206");
  form->Sheet()->setCurrentIndex(0);
  QApplication::processEvents();
  rule(form.get(), "radio1125");
  form->MoveNextSpecimen();
  form->MovePrevSpecimen();
  EXPECT_EQ(QString::number(summary("JXHS_YXZ_LHCD").toDouble(), 'f', 2), moved10);
}

// A trial line dragged and stored, then the wettest determination corrected
// on the record page: with the row that stores the correction the stored
// construction gives way to the one through the present points, the limits
// are read off it, and the pane says the shaped line went.
TEST_F(LimitsFormTest, AShapedLineGivesWayToThePresentPointsAndThePaneSaysSo) {
  auto form = open<CDlgJXHSL>(kConeTitle, 32801);
  threeConePoints(form->m_pGrid);
  form->Sheet()->setCurrentIndex(1);
  QApplication::processEvents();
  CLhqxPage* page = form->ConeCurvePage();
  auto* trial = page->FindLine<CConeTrialLine1>(page->TrialLine1Id());
  ASSERT_NE(trial, nullptr);
  dragStart(page->GraphWnd(), trial, 0.03f, 0.0f);
  click(page, "button1206");
  const QString shaped = summary("JXHSL_LHCD_TJX").toString();
  ASSERT_NE(summary("JXHS_YXZ_LHCD").toDouble(), 30.62) << "the shaped line's limit is stored";
  OutputMessage(QString());
  pane.clear();

  form->Sheet()->setCurrentIndex(0);
  QApplication::processEvents();
  ASSERT_TRUE(type(form->m_pGrid, 2, QStringLiteral("LHCD_STZL"), QStringLiteral("14.0")));  // 40 % at 18 mm
  ASSERT_TRUE(form->m_pGrid->Update());
  const auto c = limitscalc::buildGraphical(limitscalc::conePoints({3.0f, 8.0f, 18.0f}, {20.0f, 28.0f, 40.0f}));
  ASSERT_TRUE(c);
  const limitscalc::ConeLimits l = limitscalc::coneLimits(c->final, limitscalc::kRule10mm, false, limitscalc::kSoilNone);
  const pointlist::Texts laid =
      limitscalc::storedLineTexts({c->trial1.a, c->trial1.b, c->trial2.a, c->trial2.b, c->final.a, c->final.b});
  EXPECT_NE(summary("JXHSL_LHCD_TJX").toString(), shaped);
  EXPECT_EQ(summary("JXHSL_LHCD_TJX").toString(), laid.x);
  EXPECT_STORED(summary("JXHS_YXZ_LHCD"), physcalc::asWritten(l.liquid, 2));
  EXPECT_STORED(summary("JXHS_YXZ"), physcalc::asWritten(l.liquid, 2));
  EXPECT_TRUE(paneHas(QStringLiteral("试样ZK1-1的联合测定法试验记录在曲线存储之后已改变,存储的曲线已换成通过当前数据点的曲线")))
      << pane.join(QLatin1Char('|')).toStdString();
}

// The date shown is the specimen's own: none when none is stored (not
// today's, not the previous specimen's); a written determination dates it.
TEST_F(LimitsFormTest, ConeAndCupFormsShowTheSpecimensOwnDateAndDateAWrittenRow) {
  exec(QStringLiteral("update JieXianHanShuiLv set JXHS_SYDATE = '2024-5-7' where SYBH = '2'"));
  for (const bool cup : {false, true}) {
    SCOPED_TRACE(cup ? "cup" : "cone");
    std::unique_ptr<CLimitsTestForm> form;
    if (cup) form = open<CDlgJXHSLDS>(kCupTitle, 32803);
    else form = open<CDlgJXHSL>(kConeTitle, 32801);
    auto* date = form->findChild<QDateEdit*>(QStringLiteral("date1098"));
    ASSERT_NE(date, nullptr);
    ExpectOwnDateWhileStepping(*form, date, QDate(2024, 5, 7));
    EXPECT_TRUE(summary("JXHS_SYDATE").isNull());

    CDataGrid* g = form->m_pGrid;
    const int row = newRow(g);
    ASSERT_TRUE(type(g, row, cup ? QStringLiteral("DSY_JS") : QStringLiteral("LHCD_XCSD"), QStringLiteral("12")));
    EXPECT_TRUE(testdate::IsEmpty(date)) << "not before the row is written";
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(date->date(), QDate::currentDate());
    form->MoveNextSpecimen();
    EXPECT_EQ(summary("JXHS_SYDATE").toString(), FormatDateText(QDate::currentDate()));
    EXPECT_EQ(summary("JXHS_SYDATE", QStringLiteral("2")).toString(), QStringLiteral("2024-5-7"));
    form.reset();
    exec(QStringLiteral("update JieXianHanShuiLv set JXHS_SYDATE = null where SYBH = '1'"));
  }
}

TEST_F(LimitsFormTest, CupFlowLineGivesTheLiquidLimitAndTheOverallLimitsCombineMethods) {
  exec(QStringLiteral("update JieXianHanShuiLv set JXHS_YXZ_LHCD = 40.00, JXHS_SXZ_LHCD = 20.00 where SYBH = '1'"));
  auto form = open<CDlgJXHSLDS>(kCupTitle, 32803);
  EXPECT_TRUE(form->findChild<QGroupBox*>(QStringLiteral("group1124"))->isHidden());
  CDataGrid* g = form->m_pGrid;
  // Blow counts 15 and 35 at 45 % and 38 %: tins of 15 g, wet and dry masses.
  struct Row {
    const char *blows, *wet, *dry;
  };
  for (const Row& r : {Row{"15", "14.5", "10"}, Row{"35", "13.8", "10"}}) {
    const int row = newRow(g);
    ASSERT_TRUE(type(g, row, QStringLiteral("DSY_JS"), QLatin1String(r.blows)));
    ASSERT_TRUE(type(g, row, QStringLiteral("DSY_HZL"), QStringLiteral("15")));
    ASSERT_TRUE(type(g, row, QStringLiteral("DSY_STZL"), QLatin1String(r.wet)));
    ASSERT_TRUE(type(g, row, QStringLiteral("DSY_GTZL"), QLatin1String(r.dry)));
    ASSERT_TRUE(g->Update());
  }
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("DSY_HZST")).toDouble(), 29.5);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("DSY_HSL")).toDouble(), 45.0);
  form->Sheet()->setCurrentIndex(1);
  QApplication::processEvents();
  CDsqxPage* page = form->CupCurvePage();
  ASSERT_TRUE(page->Axis());
  EXPECT_FLOAT_EQ(page->Axis()->ymin, 34.0f);
  EXPECT_FLOAT_EQ(page->Axis()->ymax, 48.0f);
  EXPECT_EQ(edit(form.get(), "edit1120"), QStringLiteral("40.78"));
  snapshot(form.get(), "cup_curve.png");

  // Dragging an end of the flow line moves the limit; undo brings it back.
  auto* line = page->FindLine<CCupFlowLine>(page->FlowLineId());
  ASSERT_NE(line, nullptr);
  dragStart(page->GraphWnd(), line, 0.0f, 0.05f);
  EXPECT_NE(edit(form.get(), "edit1120"), QStringLiteral("40.78"));
  click(page, "button1174");
  EXPECT_EQ(edit(form.get(), "edit1120"), QStringLiteral("40.78"));

  click(page, "button1206");
  EXPECT_STORED(summary("JXHS_YXZ_DSY"), 40.78);
  EXPECT_STORED(summary("JXHS_YXZ"), 40.39);  // (40.00 + 40.78) / 2
  EXPECT_STORED(summary("JXHS_SXZ"), 20.00);
  EXPECT_STORED(summary("JXHS_SXZS"), 20.39);
  EXPECT_EQ(summary("JXHSL_DSY_X").toString().split(QLatin1Char(',')).size(), 4);

  // The refresh asks before refitting; No keeps the line.
  boxes.expect(QStringLiteral("重画曲线将丢失当前结果,继续吗?"), IDNO);
  click(page, "button1207");
  EXPECT_EQ(page->FindLine<CCupFlowLine>(page->FlowLineId()), line);

  // The chart as a drawing: axes, labels, points, the line and its dashed guide, read by ezdxf.
  std::unique_ptr<DXF> all(NewMemDxf(nullptr));
  all->InsertDxf(page->Background(), 0, 0);
  all->InsertDxf(line->Picture(), 0, 0);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("cup.dxf"));
  ASSERT_TRUE(all->Write_MemDxf_To_File(path));
  QString err;
  const QJsonObject r = ezdxfRead(path, &err);
  ASSERT_FALSE(r.isEmpty()) << err.toStdString();
  EXPECT_TRUE(r["errors"].toArray().isEmpty());
  EXPECT_TRUE(r["fixes"].toArray().isEmpty());
  QStringList texts;
  for (const auto& v : r["texts"].toArray()) texts << v.toString();
  EXPECT_TRUE(texts.contains(QStringLiteral("击数 N(次)")));
  EXPECT_TRUE(texts.contains(QStringLiteral("25")));
  EXPECT_EQ(r["counts"].toObject()["CIRCLE"].toInt(), 2);
  EXPECT_GE(r["dashed"].toInt(), 1);
}

TEST_F(LimitsFormTest, ConeChartDrawingReadsBackInEzdxf) {
  auto form = open<CDlgJXHSL>(kConeTitle, 32801);
  threeConePoints(form->m_pGrid);
  form->Sheet()->setCurrentIndex(1);
  QApplication::processEvents();
  CLhqxPage* page = form->ConeCurvePage();
  std::unique_ptr<DXF> all(NewMemDxf(nullptr));
  all->InsertDxf(page->Background(), 0, 0);
  for (int id : {page->TrialLine1Id(), page->TrialLine2Id(), page->FinalLineId()}) {
    auto* l = page->FindLine<CConeLine>(id);
    ASSERT_NE(l, nullptr);
    all->InsertDxf(l->Picture(), 0, 0);
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("cone.dxf"));
  ASSERT_TRUE(all->Write_MemDxf_To_File(path));
  QString err;
  const QJsonObject r = ezdxfRead(path, &err);
  ASSERT_FALSE(r.isEmpty()) << err.toStdString();
  EXPECT_TRUE(r["errors"].toArray().isEmpty());
  QStringList texts;
  for (const auto& v : r["texts"].toArray()) texts << v.toString();
  EXPECT_TRUE(texts.contains(QStringLiteral("圆锥下沉深度与含水率关系曲线")));
  EXPECT_TRUE(texts.contains(QStringLiteral("含水率(%)")));
  EXPECT_EQ(r["counts"].toObject()["CIRCLE"].toInt(), 3);
  EXPECT_EQ(r["dashed"].toInt(), 2);  // the two trial lines
}

TEST_F(LimitsFormTest, OverallStepOnTheDatabaseClearsWhatItsSourcesNoLongerFeed) {
  CADODataBase& db = theApp().m_dbProject;
  const limitsdb::SpecimenKey key{project, QStringLiteral("ZK1"), QStringLiteral("1")};
  QString error;
  // Quick-entry values without method data stay.
  exec(QStringLiteral("update JieXianHanShuiLv set JXHS_YXZ = 33, JXHS_SXZ = 18, JXHS_SXZS = 15 where SYBH = '1'"));
  ASSERT_TRUE(limitsdb::SaveWithOverall(db, key, {{QStringLiteral("JXHS_SYFZR"), QStringLiteral("张建国")}}, &error));
  EXPECT_STORED(summary("JXHS_YXZ"), 33.0);
  // Cone, cup and thread together.
  ASSERT_TRUE(limitsdb::SaveWithOverall(db, key,
                                        {{QStringLiteral("JXHS_YXZ_LHCD"), 35.20},
                                         {QStringLiteral("JXHS_SXZ_LHCD"), 18.40},
                                         {QStringLiteral("JXHS_YXZ_DSY"), 36.00},
                                         {QStringLiteral("JXHS_SXZ_CT"), 19.00}},
                                        &error));
  EXPECT_STORED(summary("JXHS_YXZ"), 35.60);
  EXPECT_STORED(summary("JXHS_SXZ"), 18.70);
  EXPECT_STORED(summary("JXHS_SXZS"), 16.90);
  // The thread value goes: the cone plastic limit alone remains.
  ASSERT_TRUE(limitsdb::SaveWithOverall(db, key, {{QStringLiteral("JXHS_SXZ_CT"), QVariant()}}, &error));
  EXPECT_STORED(summary("JXHS_SXZ"), 18.40);
  // The cone goes: the cup liquid limit remains, the plastic limit and index are cleared.
  ASSERT_TRUE(limitsdb::SaveWithOverall(
      db, key, {{QStringLiteral("JXHS_YXZ_LHCD"), QVariant()}, {QStringLiteral("JXHS_SXZ_LHCD"), QVariant()}}, &error));
  EXPECT_STORED(summary("JXHS_YXZ"), 36.00);
  EXPECT_STORED(summary("JXHS_SXZ"), QVariant());
  EXPECT_STORED(summary("JXHS_SXZS"), QVariant());
  // A specimen whose row is missing altogether gets one, inserted with its key.
  t.addSpecimen(QStringLiteral("ZK9"), QStringLiteral("O'1"), 9.0, {QStringLiteral("SY_JXHSL")});
  const limitsdb::SpecimenKey other{project, QStringLiteral("ZK9"), QStringLiteral("O'1")};
  ASSERT_TRUE(limitsdb::SaveWithOverall(db, other, {{QStringLiteral("JXHS_YXZ_ZJ"), 41.00}}, &error));
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select JXHS_YXZ from JieXianHanShuiLv where SYBH = ?"), {QStringLiteral("O'1")}),
                41.00);
  // A write the database refuses is reported naming the table and leaves nothing behind.
  EXPECT_FALSE(limitsdb::SaveWithOverall(db, key, {{QStringLiteral("NO_SUCH_COLUMN"), 1}}, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("JieXianHanShuiLv")));
  EXPECT_FALSE(db.InTransaction());
}

// The cup form keeps a tin's mass as the tin table gives it (15.805 g, as the
// cone form does) and works the masses out from it; a blow count below zero
// is named with its row and column where it is typed and again when the flow
// line leaves its point out.
TEST_F(LimitsFormTest, CupFormKeepsTheTinMassAndNamesANegativeBlowCount) {
  // Tin 1 of the shipped tin table weighs 15.805 g.
  {
    CADORecordset tin(&theApp().m_dbConfig);
    ASSERT_TRUE(tin.Open(QStringLiteral("select LV_HEZHONG from LVHE where LV_HEHAO = '1' and PZBZ = 0")));
    ASSERT_DOUBLE_EQ(tin.GetFieldValue(0).toDouble(), 15.805);
  }
  auto form = open<CDlgJXHSLDS>(kCupTitle, 32803);
  CDataGrid* g = form->m_pGrid;
  auto typeIn = [&](int row, const char* field, const QString& text) {
    focusCell(form.get(), g, row, QString::fromLatin1(field));
    keys(text);
    press(Qt::Key_Return);
  };
  struct Row {
    const char *blows, *wet, *dry;
  };
  for (const Row& r : {Row{"-24", "45.20", "36.05"}, Row{"15", "44.50", "35.30"}, Row{"35", "43.80", "35.70"}}) {
    const int row = newRow(g);
    typeIn(row, "DSY_JS", QLatin1String(r.blows));
    typeIn(row, "DSY_HBH", QStringLiteral("1"));
    typeIn(row, "DSY_HZST", QLatin1String(r.wet));
    typeIn(row, "DSY_HZGT", QLatin1String(r.dry));
    ASSERT_TRUE(g->Update());
  }
  auto stored = [this](const char* column) {
    return valueAfterRestart(
        QStringLiteral("select %1 from JieXianDSYRec where GCSY = ? and SYXH = 1").arg(QLatin1String(column)),
        {project});
  };
  EXPECT_STORED(stored("DSY_HZL"), 15.805);
  EXPECT_STORED(stored("DSY_STZL"), 29.40);  // 45.20 − 15.805, to 0.01
  EXPECT_STORED(stored("DSY_GTZL"), 20.24);  // 36.05 − 15.805, to 0.01
  EXPECT_STORED(stored("DSY_HSL"), 45.26);   // (29.40 − 20.24) / 20.24 × 100
  EXPECT_STORED(stored("DSY_JS"), -24.0);    // what was typed is kept, and named
  EXPECT_TRUE(paneHas(QStringLiteral("碟式仪法:试样ZK1-1第1条记录的击数-24不能为负,该点不参与曲线和液限计算")))
      << pane.join('\n').toStdString();
  pane.clear();
  clock += 10;  // a while later: the same line is said again
  form->Sheet()->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(paneHas(QStringLiteral("碟式仪法:试样ZK1-1第1条记录的击数-24不能为负"))) << pane.join('\n').toStdString();
  EXPECT_FALSE(edit(form.get(), "edit1120").isEmpty()) << "the other two points give the line";
}

// The overall plasticity index is the difference of the stored overall
// limits after every method's save, also after thread rolling in standard
// mode, which sets the plastic limit alone; without a positive difference
// there is no index.
TEST_F(LimitsFormTest, ThePlasticityIndexFollowsTheStoredLimits) {
  CADODataBase& db = theApp().m_dbProject;
  const limitsdb::SpecimenKey key{project, QStringLiteral("ZK1"), QStringLiteral("1")};
  QString error;
  ASSERT_TRUE(limitsdb::SaveWithOverall(db, key,
                                        {{QStringLiteral("JXHS_YXZ_LHCD"), 50.04},
                                         {QStringLiteral("JXHS_SXZ_LHCD"), 27.84},
                                         {QStringLiteral("JXHS_YXZ_DSY"), 45.67}},
                                        &error))
      << error.toStdString();
  EXPECT_STORED(summary("JXHS_YXZ"), 47.86);
  EXPECT_STORED(summary("JXHS_SXZS"), 20.02);
  struct Case {
    const char* name;
    double thread;
    QVariant plastic, index;
  };
  // Thread rolling states the plastic limit alone for this specimen, as its standard form takes it.
  exec(QStringLiteral("update JieXianHanShuiLv set JXHS_CTDD = -1 where SYBH = '1'"));
  const Case cases[] = {
      {"thread rolling below the liquid limit", 27.46, 27.46, 20.40},
      {"thread rolling above the liquid limit: no index", 48.00, 48.00, QVariant()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<physcalc::Determination> rows{{c.thread, true}};
    const physforms::SpecimenRows specimen{QStringLiteral("ZK1"), QStringLiteral("1"), 1, 1, rows};
    storeDeterminations(limitscalc::RecordKind::Thread, QStringLiteral("1"), rows);
    ASSERT_TRUE(limitsdb::WriteMethodSummary(db, project, limitsdb::Method::ThreadStandard, specimen,
                                             physcalc::parallel(rows), {}, &error))
        << c.name << error.toStdString();
    EXPECT_STORED(summary("JXHS_SXZ"), c.plastic);
    EXPECT_STORED(summary("JXHS_SXZS"), c.index);
  }
}

// A full disk is named for what it is, with the database file, and not
// blamed on the table; with room again the same connection saves.
TEST_F(LimitsFormTest, AFullDiskIsNamedWithTheDatabaseFile) {
  FullDisk disk;
  CADODataBase db;  // opened through the disk that fills up
  ASSERT_TRUE(db.Open(theApp().m_dbProject.GetPath()));
  const limitsdb::SpecimenKey key{project, QStringLiteral("ZK1"), QStringLiteral("1")};
  disk.Fill(QFileInfo(db.GetPath()).fileName());
  QString error;
  EXPECT_FALSE(limitsdb::SaveWithOverall(db, key, {{QStringLiteral("JXHS_SYFZR"), QStringLiteral("张建国")}}, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("磁盘已满"))) << error.toStdString();
  EXPECT_TRUE(error.contains(QDir::toNativeSeparators(QFileInfo(db.GetPath()).absoluteFilePath()))) << error.toStdString();
  EXPECT_FALSE(db.InTransaction());
  disk.Free();
  EXPECT_NE(summary("JXHS_SYFZR"), QVariant(QStringLiteral("张建国")));
  ASSERT_TRUE(limitsdb::SaveWithOverall(db, key, {{QStringLiteral("JXHS_SYFZR"), QStringLiteral("张建国")}}, &error))
      << error.toStdString();
  EXPECT_EQ(summary("JXHS_SYFZR"), QVariant(QStringLiteral("张建国")));
}

// A tin weighed again for later work (T5 15.2304 g, then 15.8 g) moves
// nothing of a cone or cup test weighed with it: a corrected weighing works
// with the tin's mass the row took (wet 44.60 − 15.23 = 29.37, w 46.34 %);
// 成果入库 computes the test and applies the tin table as it stands to every
// row of the specimen (wet 28.80, dry 19.50, w 47.69 %), and says so.
TEST_F(LimitsFormTest, ATinWeighedAgainReachesAConeOrCupTestOnlyByStoringItsResults) {
  const struct {
    limitscalc::RecordKind kind;
    const char* reading;
    std::vector<const char*> readings;  // the cone's line needs three points, the cup's two
  } kinds[] = {{limitscalc::RecordKind::Cone, "LHCD_XCSD", {"8", "18", "3"}},
               {limitscalc::RecordKind::Cup, "DSY_JS", {"15", "35"}}};
  for (const auto& k : kinds) {
    const QString method = limitscalc::methodName(k.kind);
    SCOPED_TRACE(method.toStdString());
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update LVHE set LV_HEZHONG = 15.2304 where LV_HEHAO = 'T5'")));
    const QStringList f = limitscalc::tinFields(k.kind);
    const QString table = limitscalc::recordTable(k.kind);
    auto stored = [&](int number, int field) {
      return valueAfterRestart(
          QStringLiteral("select %1 from %2 where GCSY = ? and SYBH = '1' and SYXH = ?").arg(f[field], table),
          {project, number});
    };
    std::unique_ptr<CLimitsTestForm> form;
    if (k.kind == limitscalc::RecordKind::Cone) form = open<CDlgJXHSL>(kConeTitle, 32801);
    else form = open<CDlgJXHSLDS>(kCupTitle, 32803);
    CDataGrid* g = form->m_pGrid;
    const std::tuple<const char*, const char*> masses[] = {{"44.50", "35.30"}, {"43.80", "35.70"}, {"42.90", "36.10"}};
    for (size_t i = 0; i < k.readings.size(); ++i) {
      const auto& [wet, dry] = masses[i];
      const int row = newRow(g);
      ASSERT_TRUE(type(g, row, QLatin1String(k.reading), QLatin1String(k.readings[i])));
      ASSERT_TRUE(type(g, row, f[0], QStringLiteral("T5")));
      ASSERT_TRUE(type(g, row, f[2], QLatin1String(wet)));
      ASSERT_TRUE(type(g, row, f[3], QLatin1String(dry)));
      ASSERT_TRUE(g->Update());
    }
    EXPECT_STORED(stored(1, 1), 15.23);
    EXPECT_STORED(stored(1, 6), 45.84);  // 29.27 / 20.07

    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update LVHE set LV_HEZHONG = 15.8 where LV_HEHAO = 'T5'")));
    ASSERT_TRUE(type(g, 0, f[2], QStringLiteral("44.60")));
    ASSERT_TRUE(g->Update());
    EXPECT_STORED(stored(1, 1), 15.23);
    EXPECT_STORED(stored(1, 4), 29.37);
    EXPECT_STORED(stored(1, 6), 46.34);
    EXPECT_STORED(stored(2, 1), 15.23);

    pane.clear();
    form->Sheet()->setCurrentIndex(1);
    QApplication::processEvents();
    QWidget* page = k.kind == limitscalc::RecordKind::Cone
                        ? static_cast<QWidget*>(static_cast<CDlgJXHSL*>(form.get())->ConeCurvePage())
                        : static_cast<QWidget*>(static_cast<CDlgJXHSLDS*>(form.get())->CupCurvePage());
    click(page, "button1206");
    EXPECT_STORED(stored(1, 1), 15.8);
    EXPECT_STORED(stored(1, 4), 28.80);
    EXPECT_STORED(stored(1, 5), 19.50);
    EXPECT_STORED(stored(1, 6), 47.69);
    EXPECT_STORED(stored(2, 1), 15.8);
    EXPECT_STORED(stored(2, 6), 40.70);  // 28.00 / 19.90
    for (int number : {1, 2})
      EXPECT_TRUE(paneHas(QStringLiteral("%1:试样ZK1-1第%2条记录的盒号T5按试验仪器配置表现在的盒质量15.800g重新计算")
                              .arg(method)
                              .arg(number)))
          << pane.join(QLatin1Char('\n')).toStdString();
    form.reset();
  }
}
}  // namespace
