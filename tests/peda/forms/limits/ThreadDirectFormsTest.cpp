#include <QAbstractButton>
#include <QColor>
#include <QDir>
#include <QLineEdit>
#include <cmath>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/forms/limits/CDlgJXHSLCT.h"
#include "peda/forms/limits/CDlgJXHSLCTNew.h"
#include "peda/forms/limits/CDlgJXHSLZJ.h"
#include "peda/forms/limits/CDlgJXHSLZJNew.h"
#include "peda/forms/limits/LimitMethodWriters.h"
#include "peda/forms/FormTestSupport.h"
#include "platform/profile/Profile.h"
#include "platform/ui/ColorEdit.h"
#include "support/LastReleaseDatabase.h"
#include "support/TempHome.h"

namespace {
const QString kThreadTitle = QStringLiteral("界限含水率【搓条法】");
const QString kDirectTitle = QStringLiteral("界限含水率【液限直接测定】");

class ThreadDirectFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T7', 15.0004, 0)")));
    for (const char* s : {"1", "2"}) {
      t.addSpecimen(QStringLiteral("ZK1"), QString::fromLatin1(s), QString::fromLatin1(s).toDouble(), {QStringLiteral("SY_JXHSL")});
      summaryRow(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("ZK1"), QString::fromLatin1(s));
    }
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
  // A determination typed with tin T7 and the tin-with-soil masses.
  void tinRow(CDataGrid* g, int row, const char* prefix, const QString& wet, const QString& dry) {
    const QString p = QLatin1String(prefix);
    ASSERT_TRUE(type(g, row, p + QStringLiteral("HBH"), QStringLiteral("T7")));
    ASSERT_TRUE(type(g, row, p + QStringLiteral("HZST"), wet));
    ASSERT_TRUE(type(g, row, p + QStringLiteral("HZGT"), dry));
  }
};

TEST_F(ThreadDirectFormTest, SummaryWritersDecideAsTheirModeSays) {
  using limitsdb::Method;
  using physcalc::Determination;
  struct Case {
    const char* name;
    Method method;
    std::vector<Determination> rows;
    int participating;
    const char* stored;  // cone values already in the row: "cone" or ""
    // Expected: method value, difference, overall plastic / liquid limit, mark, method text.
    QVariant value, difference, overall, mark, syff;
  };
  const QVariant null;
  const std::vector<Determination> two{{18.20, true}, {19.00, true}};
  const std::vector<Determination> oneOut{{18.20, true}, {19.00, false}};
  const std::vector<Determination> allOut{{18.20, false}, {19.00, false}};
  const std::vector<Determination> emptyMoisture{{18.20, true}, {std::nullopt, true}};
  const Case cases[] = {
      {"classic thread, two rows", Method::ThreadClassic, two, 2, "", 18.60, 0.80, 18.60, -1, QStringLiteral("搓条法")},
      {"classic thread with the cone: overall is the mean", Method::ThreadClassic, two, 2, "cone", 18.60, 0.80, 17.80,
       -1, QStringLiteral("搓条法")},
      {"classic thread, one excluded", Method::ThreadClassic, oneOut, 1, "", 18.20, null, 18.20, 0,
       QStringLiteral("搓条法")},
      {"classic thread, all excluded", Method::ThreadClassic, allOut, 0, "", null, null, null, null, null},
      {"classic thread, an empty moisture", Method::ThreadClassic, emptyMoisture, 2, "", 18.20, null, 18.20, 0,
       QStringLiteral("搓条法")},
      {"classic thread, no rows", Method::ThreadClassic, {}, 0, "", null, null, null, null, null},
      // Both forms store the same thread result and mark; a specimen whose thread
      // rolling was entered in standard mode states the plastic limit by it alone.
      {"standard thread ignores the cone", Method::ThreadStandard, two, 2, "cone", 18.60, 0.80, 18.60, -1,
       QStringLiteral("搓条法")},
      {"standard thread, one excluded", Method::ThreadStandard, oneOut, 1, "", 18.20, null, 18.20, 0, QStringLiteral("搓条法")},
      {"standard thread, all excluded: the cone's plastic limit", Method::ThreadStandard, allOut, 0, "cone", null, null, 17.00,
       null, null},
      {"standard thread, an empty moisture", Method::ThreadStandard, emptyMoisture, 2, "", 18.20, null, 18.20, 0,
       QStringLiteral("搓条法")},
      {"classic direct", Method::DirectClassic, two, 2, "cone", 18.60, 0.80, 24.30, null, null},
      {"standard direct", Method::DirectStandard, two, 2, "", 18.60, 0.80, 18.60, null, null},
      {"standard direct, all excluded", Method::DirectStandard, allOut, 0, "", null, null, null, null, null},
  };
  CADODataBase& db = theApp().m_dbProject;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("update JieXianHanShuiLv set JXHS_YXZ_LHCD = null, JXHS_SXZ_LHCD = null, JXHS_SXZ_CT = null, "
                        "JXHS_YXZ_ZJ = null, JXHS_CTPXC = null, JXHS_ZJPXC = null, JXHS_YXZ = null, JXHS_SXZ = null, "
                        "JXHS_SXZS = 9.99, JXHS_PXCD = null, JXHS_SYFF = null"));
    if (QLatin1String(c.stored) == QLatin1String("cone"))
      exec(QStringLiteral("update JieXianHanShuiLv set JXHS_YXZ_LHCD = 30.00, JXHS_SXZ_LHCD = 17.00"));
    physforms::SpecimenRows rows{QStringLiteral("ZK1"), QStringLiteral("1"), int(c.rows.size()), c.participating, c.rows};
    const bool threadRows = c.method == Method::ThreadClassic || c.method == Method::ThreadStandard;
    if (threadRows)
      exec(QStringLiteral("update JieXianHanShuiLv set JXHS_CTDD = ?"),
           {c.method == Method::ThreadStandard ? QVariant(-1) : QVariant()});
    storeDeterminations(threadRows ? limitscalc::RecordKind::Thread : limitscalc::RecordKind::Direct,
                        QStringLiteral("1"), c.rows);
    QString error;
    ASSERT_TRUE(limitsdb::WriteMethodSummary(db, project, c.method, rows, physcalc::parallel(c.rows),
                                             {{QStringLiteral("JXHS_SYFZR"), QStringLiteral("李明")}}, &error))
        << c.name << error.toStdString();
    const bool thread = c.method == Method::ThreadClassic || c.method == Method::ThreadStandard;
    EXPECT_STORED(summary(thread ? "JXHS_SXZ_CT" : "JXHS_YXZ_ZJ"), c.value);
    EXPECT_STORED(summary(thread ? "JXHS_CTPXC" : "JXHS_ZJPXC"), c.difference);
    if (thread) {
      EXPECT_STORED(summary("JXHS_SXZ"), c.overall);
    } else if (!c.overall.isNull()) {
      EXPECT_STORED(summary("JXHS_YXZ"), c.overall);
    }
    const QVariant mark = summary("JXHS_PXCD"), syff = summary("JXHS_SYFF");
    EXPECT_EQ(mark.isNull(), c.mark.isNull()) << c.name;
    if (!c.mark.isNull()) {
      EXPECT_EQ(mark.toInt(), c.mark.toInt()) << c.name;
    }
    EXPECT_EQ(syff.toString(), c.syff.toString()) << c.name;
    const bool classic = c.method == Method::ThreadClassic || c.method == Method::DirectClassic;
    EXPECT_EQ(summary("JXHS_SYFZR").toString(), classic ? QStringLiteral("李明") : QString()) << c.name;
    exec(QStringLiteral("update JieXianHanShuiLv set JXHS_SYFZR = null"));
  }
  // For a specimen without its row the standard writers never insert one; the classic ones do.
  t.addSpecimen(QStringLiteral("ZK9"), QStringLiteral("1"), 9.0, {QStringLiteral("SY_JXHSL")});
  physforms::SpecimenRows stranger{QStringLiteral("ZK9"), QStringLiteral("1"), 2, 2, two};
  for (int n : {1, 2})
    exec(QStringLiteral("insert into %1 (GCSY,ZKBH,SYBH,SYXH,%2SYCY,%2HSL) values (?,'ZK9','1',?,-1,?)")
             .arg(limitscalc::recordTable(limitscalc::RecordKind::Direct), limitscalc::fieldPrefix(limitscalc::RecordKind::Direct)),
         {project, n, n == 1 ? 18.20 : 19.00});
  QString error;
  ASSERT_TRUE(limitsdb::WriteMethodSummary(db, project, Method::DirectStandard, stranger, physcalc::parallel(two), {}, &error));
  EXPECT_EQ(count(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("ZKBH = 'ZK9'")), 0);
  ASSERT_TRUE(limitsdb::WriteMethodSummary(db, project, Method::DirectClassic, stranger, physcalc::parallel(two), {}, &error));
  EXPECT_EQ(count(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("ZKBH = 'ZK9'")), 1);

  // The red mark of a moisture difference: 1 % below an average of 40 %, 2 % from 40 % on.
  EXPECT_FALSE(physcalc::moistureOutOfTolerance(39.99, 1.00));
  EXPECT_TRUE(physcalc::moistureOutOfTolerance(39.99, 1.01));
  EXPECT_FALSE(physcalc::moistureOutOfTolerance(40.00, 2.00));
  EXPECT_TRUE(physcalc::moistureOutOfTolerance(40.00, 2.01));
}

TEST_F(ThreadDirectFormTest, ClassicThreadFormStoresThePlasticLimitAndTheOverallLimitsFollow) {
  g_nShowNewMode_JXHSL_CT = 0;  // as the main window opens the classic form
  exec(QStringLiteral("update JieXianHanShuiLv set JXHS_YXZ_LHCD = 36.00, JXHS_SXZ_LHCD = 18.00 where SYBH = '1'"));
  auto form = open<CDlgJXHSLCT>(kThreadTitle, 32806);
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  tinRow(g, newRow(g), "CT_", QStringLiteral("25.1234"), QStringLiteral("23.5"));
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("CT_HZL")).toDouble(), 15.000);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("CT_STZL")).toDouble(), 10.123);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("CT_GTZL")).toDouble(), 8.5);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("CT_HSL")).toDouble(), 19.09);
  tinRow(g, newRow(g), "CT_", QStringLiteral("25.3"), QStringLiteral("23.6"));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(value(QStringLiteral("select group_concat(SYXH || '/' || CT_SYCY) from JieXianCTRec")).toString(),
            QStringLiteral("1/-1,2/-1"));
  form->OnCalculate();
  const double w2 = cell(g, 1, QStringLiteral("CT_HSL")).toDouble();
  const double mean = physcalc::roundHalfEven((19.09 + w2) / 2.0, 2);
  EXPECT_STORED(summary("JXHS_SXZ_CT"), mean);
  EXPECT_STORED(summary("JXHS_SXZ"), physcalc::roundHalfEven((18.00 + mean) / 2.0, 2));
  EXPECT_STORED(summary("JXHS_YXZ"), 36.00);
  EXPECT_FALSE(summary("JXHS_SYDATE").isNull());
  // The mark and the method as the standard form stores them, so that its 计算 finds them stored.
  EXPECT_EQ(summary("JXHS_SYFF").toString(), QStringLiteral("搓条法"));
  EXPECT_EQ(summary("JXHS_PXCD").toInt(), -1);
  // The difference beyond 1 % below 40 % shows red.
  auto* diff = form->findChild<CColorEdit*>(QStringLiteral("edit1198"));
  ASSERT_NE(diff, nullptr);
  EXPECT_EQ(diff->TextColor() == QColor(255, 0, 0), std::fabs(w2 - 19.09) > 1.0 + 1e-9);
  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty())
    form->grab().save(QDir(shots).filePath(QStringLiteral("thread_classic.png")));
  // Browsing the other specimen writes nothing there.
  form->MoveNextSpecimen();
  form.reset();
  EXPECT_TRUE(summary("JXHS_SYDATE", QStringLiteral("2")).isNull());
}

TEST_F(ThreadDirectFormTest, StandardFormsSeedWriteTheirColumnsAndSwitchBothWays) {
  CMainFrame frame;
  t.app().setMainFrame(&frame);
  frame.resize(1400, 900);
  frame.show();
  RegisterAllForms();
  auto activeForm = [&] { return frame.ActiveChildFrame() ? frame.ActiveChildFrame()->formWidget() : nullptr; };

  // Direct measurement, standard mode by default: one row seeded per specimen.
  g_nShowNewMode_JXHSL_ZJ = 1;
  ASSERT_TRUE(frame.OnCommand(32937));
  auto* standard = qobject_cast<CDlgJXHSLZJNew*>(activeForm());
  ASSERT_NE(standard, nullptr);
  // The standard forms' calculate button says what it does in the tooltip.
  const QString calculateTip = QStringLiteral("计算平均值和平性差");
  auto tipOf = [](QWidget* form) {
    auto* b = form->findChild<QAbstractButton*>(QStringLiteral("button1094"));
    return b ? b->toolTip() : QStringLiteral("<no button1094>");
  };
  EXPECT_EQ(tipOf(standard), calculateTip);
  CDataGrid* g = standard->m_pGrid;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->RecordCount(), 2);
  tinRow(g, 0, "ZJ_", QStringLiteral("27.0004"), QStringLiteral("23.4004"));  // 12 g wet, 8.4 g dry: 42.86 %
  ASSERT_TRUE(g->Update());
  exec(QStringLiteral("update JieXianHanShuiLv set JXHS_PXCD = -1, JXHS_SYFF = '联合测定法' where SYBH = '1'"));
  standard->OnCalculate();
  EXPECT_STORED(summary("JXHS_YXZ_ZJ"), 42.86);
  EXPECT_STORED(summary("JXHS_YXZ"), 42.86);
  EXPECT_TRUE(summary("JXHS_ZJPXC").isNull());
  EXPECT_EQ(summary("JXHS_SYFF").toString(), QStringLiteral("联合测定法"));  // not another method's to clear
  EXPECT_EQ(summary("JXHS_PXCD").toInt(), -1);
  EXPECT_TRUE(summary("JXHS_SYDATE").isNull());

  // To classic and back: the same determination, the option written each way.
  standard->OnSwitchMode();
  QApplication::processEvents();
  EXPECT_EQ(g_nShowNewMode_JXHSL_ZJ, 0);
  EXPECT_EQ(profile::getString(QStringLiteral("XUANXIANG"), QStringLiteral("ShowNewMode_JXHSL_ZJ"), {}, t.iniFile()),
            QStringLiteral("0"));
  auto* classic = qobject_cast<CDlgJXHSLZJ*>(activeForm());
  ASSERT_NE(classic, nullptr);
  EXPECT_EQ(classic->m_pGrid->RecordCount(), 1);
  EXPECT_EQ(classic->findChild<QLineEdit*>(QStringLiteral("edit1120"))->text(), QStringLiteral("42.86"));
  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty())
    frame.grab().save(QDir(shots).filePath(QStringLiteral("direct_classic.png")));
  classic->OnSwitchMode();
  QApplication::processEvents();
  EXPECT_EQ(g_nShowNewMode_JXHSL_ZJ, 1);
  ASSERT_NE(qobject_cast<CDlgJXHSLZJNew*>(activeForm()), nullptr);
  frame.ActiveChildFrame()->CloseWithoutQuestion();
  QApplication::processEvents();
  // The seeded row of ZK1-2 nobody filled is gone; the typed one stays.
  EXPECT_EQ(count(QStringLiteral("JieXianZJRec")), 1);

  // Thread rolling in standard mode: the thread columns and JXHS_SXZ, the cone not averaged in.
  exec(QStringLiteral("update JieXianHanShuiLv set JXHS_SXZ_LHCD = 17.00, JXHS_SXZS = 5.55 where SYBH = '1'"));
  g_nShowNewMode_JXHSL_CT = 1;
  ASSERT_TRUE(frame.OnCommand(32806));
  auto* thread = qobject_cast<CDlgJXHSLCTNew*>(activeForm());
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(tipOf(thread), calculateTip);
  g = thread->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 2);
  tinRow(g, 0, "CT_", QStringLiteral("26.8404"), QStringLiteral("25.0004"));  // 11.84 wet, 10 dry: 18.40 %
  ASSERT_TRUE(g->Update());
  thread->OnCalculate();
  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty())
    frame.grab().save(QDir(shots).filePath(QStringLiteral("thread_standard.png")));
  EXPECT_STORED(summary("JXHS_SXZ_CT"), 18.40);
  EXPECT_STORED(summary("JXHS_SXZ"), 18.40);
  // The index follows the stored limits (42.86 − 18.40), never the stale 5.55.
  EXPECT_STORED(summary("JXHS_SXZS"), 24.46);
  EXPECT_EQ(summary("JXHS_SYFF").toString(), QStringLiteral("搓条法"));
  EXPECT_EQ(summary("JXHS_PXCD").toInt(), 0);
  // Its row no longer takes part: the thread columns go, the cone's plastic limit stands.
  ASSERT_TRUE(tick(g, 0, QStringLiteral("CT_SYCY")));
  thread->OnCalculate();
  EXPECT_TRUE(summary("JXHS_SXZ_CT").isNull());
  EXPECT_STORED(summary("JXHS_SXZ"), 17.00);
  EXPECT_STORED(summary("JXHS_SXZS"), 25.86);
  frame.ActiveChildFrame()->CloseWithoutQuestion();
  QApplication::processEvents();
  t.app().setMainFrame(nullptr);
}

// How the plastic limit is stated (thread rolling alone in the standard mode,
// the mean with the cone's in the classic one) is taken by the specimen when
// its thread rolling is first stored, and stays with it: the entry mode
// switched for other work afterwards moves nothing when a reading of the
// test is corrected. Cone plastic limit 17.00; thread rolling 11.84 g wet,
// 10 g dry: 18.40 %, corrected to 10.2 g dry: 16.08 %.
TEST_F(ThreadDirectFormTest, TheWayThePlasticLimitIsStatedStaysWithTheTest) {
  exec(QStringLiteral("update JieXianHanShuiLv set JXHS_YXZ_LHCD = 36.00, JXHS_SXZ_LHCD = 17.00"));
  const struct {
    const char* name;
    const char* specimen;
    bool standard;
    int way;
    double first, corrected;  // the overall plastic limit
  } cases[] = {
      {"standard", "1", true, -1, 18.40, 16.08},
      {"classic", "2", false, 0, 17.70, 16.54},  // (17.00 + 18.40) / 2, (17.00 + 16.08) / 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString sp = QLatin1String(c.specimen);
    g_nShowNewMode_JXHSL_CT = c.standard ? 1 : 0;
    std::unique_ptr<CPEDAFormView> form;
    if (c.standard) form = open<CDlgJXHSLCTNew>(kThreadTitle, 32986);
    else form = open<CDlgJXHSLCT>(kThreadTitle, 32806);
    CDataGrid* g = c.standard ? static_cast<CDlgJXHSLCTNew*>(form.get())->m_pGrid : static_cast<CDlgJXHSLCT*>(form.get())->m_pGrid;
    if (!c.standard) static_cast<CDlgJXHSLCT*>(form.get())->SelectSpecimen(1);
    int r = rowOf(g, c.specimen, 1);
    if (r < 0) r = newRow(g);
    ASSERT_GE(r, 0);
    tinRow(g, r, "CT_", QStringLiteral("26.8404"), QStringLiteral("25.0004"));
    const int number = cell(g, r, "SYXH").toInt();
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(summary("JXHS_CTDD", sp).toInt(), c.way);
    EXPECT_STORED(summary("JXHS_SXZ_CT", sp), 18.40);
    EXPECT_STORED(summary("JXHS_SXZ", sp), c.first);
    form.reset();

    // The other mode chosen for later work; the test's reading corrected in it.
    g_nShowNewMode_JXHSL_CT = c.standard ? 0 : 1;
    if (c.standard) form = open<CDlgJXHSLCT>(kThreadTitle, 32806);
    else form = open<CDlgJXHSLCTNew>(kThreadTitle, 32986);
    g = c.standard ? static_cast<CDlgJXHSLCT*>(form.get())->m_pGrid : static_cast<CDlgJXHSLCTNew*>(form.get())->m_pGrid;
    if (c.standard) static_cast<CDlgJXHSLCT*>(form.get())->SelectSpecimen(0);
    r = rowOf(g, c.specimen, number);
    ASSERT_GE(r, 0);
    ASSERT_TRUE(type(g, r, QStringLiteral("CT_HZGT"), QStringLiteral("25.2004")));
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(summary("JXHS_CTDD", sp).toInt(), c.way);
    EXPECT_STORED(summary("JXHS_SXZ_CT", sp), 16.08);
    EXPECT_STORED(summary("JXHS_SXZ", sp), c.corrected);
    // 计算 in the other mode too: the way stays with the test.
    if (c.standard) static_cast<CDlgJXHSLCT*>(form.get())->OnCalculate();
    else static_cast<CDlgJXHSLCTNew*>(form.get())->OnCalculate();
    EXPECT_EQ(summary("JXHS_CTDD", sp).toInt(), c.way);
    EXPECT_STORED(summary("JXHS_SXZ", sp), c.corrected);
    form.reset();
  }
}

}  // namespace

// A summary write the database refuses, where a corrected reading is stored
// and the method's rule writes its result, is told with the reason once its
// transaction has ended: while the box is up another program writes the
// project at once, and the write left nothing behind (the reading and the
// summary keep what they were stored with).
TEST_F(ThreadDirectFormTest, ASummaryWriteRefusedIsBoxedOnceItsTransactionEnded) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CPEDAFormView>()> open;
    bool newRow;  // the classic form types on its new-row line, the standard one on the row it made
  };
  const Case cases[] = {
      {"classic", [this] { return std::unique_ptr<CPEDAFormView>(open<CDlgJXHSLCT>(kThreadTitle, 32806).release()); }, true},
      {"standard",
       [this] { return std::unique_ptr<CPEDAFormView>(open<CDlgJXHSLCTNew>(kThreadTitle, 32806).release()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("delete from JieXianCTRec"));
    std::unique_ptr<CPEDAFormView> form = c.open();
    ASSERT_NE(form, nullptr);
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    const int r = c.newRow ? newRow(g) : 0;
    tinRow(g, r, "CT_", QStringLiteral("25.1234"), QStringLiteral("23.5"));
    ASSERT_TRUE(g->Update());
    EXPECT_STORED(summary("JXHS_SXZ_CT"), 19.09);  // stored with its determination
    // From now on the method's result column alone refuses.
    exec(QStringLiteral("create trigger refuse_summary before update of JXHS_SXZ_CT on JieXianHanShuiLv "
                        "begin select raise(abort, 'summary refused for the test'); end"));
    bool otherWrote = false;
    ScriptedBoxes boxes;
    boxes.allow(QStringLiteral("没有结果"));
    boxes.expect(QStringLiteral("summary refused for the test"), IDOK, [&] {
      CADODataBase other;
      other.SetAnotherProgram(true);
      other.SetBusyTimeout(0);
      otherWrote = other.Open(theApp().m_dbProject.GetPath()) &&
                   other.Execute(QStringLiteral("update ShiYang set SYSD = SYSD where GCSY = ?"), {project});
    });
    boxes.allow(QStringLiteral("summary refused for the test"));
    const int row = c.newRow ? 0 : r;
    if (type(g, row, QStringLiteral("CT_HZGT"), QStringLiteral("23.4"))) EXPECT_FALSE(g->Update());
    runQueuedEvents();
    if (g->DataChanged()) g->CancelUpdate();
    EXPECT_TRUE(otherWrote) << "another program waited on the box";
    EXPECT_EQ(CADODataBase::HoldingWriteLock(), nullptr);
    EXPECT_STORED(summary("JXHS_SXZ_CT"), 19.09);
    EXPECT_STORED(value(QStringLiteral("select CT_HZGT from JieXianCTRec where SYXH = 1")), 23.5);
    exec(QStringLiteral("drop trigger refuse_summary"));
    form.reset();
  }
}

// A determination of either tin method stored with its tin weighings alone
// (another program, an import) gets its moisture and the method's limit from
// the method's rule; the tin weighed again for later work (15 to 16 g) moves
// nothing of it, not even when a weighing of it is corrected; 计算 of the
// method's form applies the tin table as it stands to the whole test and
// says so row by row.
TEST_F(ThreadDirectFormTest, TinRowsAreWorkedOutByTheRuleFromTheTinMassTheyTook) {
  const struct {
    limitscalc::RecordKind kind;
    const char* summary;
    std::function<std::unique_ptr<CPEDAFormView>()> open;
    std::function<void(CPEDAFormView*)> calculate;
  } cases[] = {
      {limitscalc::RecordKind::Thread, "JXHS_SXZ_CT",
       [this] {
         g_nShowNewMode_JXHSL_CT = 0;
         return std::unique_ptr<CPEDAFormView>(open<CDlgJXHSLCT>(kThreadTitle, 32806).release());
       },
       [](CPEDAFormView* f) { static_cast<CDlgJXHSLCT*>(f)->OnCalculate(); }},
      {limitscalc::RecordKind::Direct, "JXHS_YXZ_ZJ",
       [this] {
         g_nShowNewMode_JXHSL_ZJ = 1;
         return std::unique_ptr<CPEDAFormView>(open<CDlgJXHSLZJNew>(kDirectTitle, 32937).release());
       },
       [](CPEDAFormView* f) { static_cast<CDlgJXHSLZJNew*>(f)->OnCalculate(); }},
  };
  for (const auto& c : cases) {
    const QString table = limitscalc::recordTable(c.kind), p = limitscalc::fieldPrefix(c.kind);
    SCOPED_TRACE(table.toStdString());
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update LVHE set LV_HEZHONG = 15 where LV_HEHAO = 'T7'")));
    auto stored = [&](const char* column) {
      return value(QStringLiteral("select %1%2 from %3 where SYBH = '1' and SYXH = 1").arg(p, QLatin1String(column), table));
    };
    // (25 - 23.5) / (23.5 - 15).
    ASSERT_TRUE(exec(QStringLiteral("insert into %1 (GCSY,ZKBH,SYBH,SYXH,%2SYCY,%2HBH,%2HZL,%2HZST,%2HZGT) "
                                    "values (?,'ZK1','1',1,-1,'T7',15,25,23.5)")
                         .arg(table, p),
                     {project}));
    EXPECT_STORED(stored("STZL"), 10.0);
    EXPECT_STORED(stored("HSL"), 17.65);
    EXPECT_STORED(summary(c.summary), 17.65);
    // The tin weighed again; the dry weighing corrected: (25 - 23.4) / (23.4 - 15).
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update LVHE set LV_HEZHONG = 16 where LV_HEHAO = 'T7'")));
    ASSERT_TRUE(exec(QStringLiteral("update %1 set %2HZGT = 23.4").arg(table, p)));
    EXPECT_STORED(stored("HZL"), 15.0);
    EXPECT_STORED(stored("HSL"), 19.05);
    EXPECT_STORED(summary(c.summary), 19.05);
    // 计算: (25 - 23.4) / (23.4 - 16).
    pane.clear();
    auto form = c.open();
    c.calculate(form.get());
    EXPECT_STORED(stored("HZL"), 16.0);
    EXPECT_STORED(stored("HSL"), 21.62);
    EXPECT_STORED(summary(c.summary), 21.62);
    EXPECT_TRUE(paneHas(limitscalc::methodName(c.kind) +
                        QStringLiteral(":试样ZK1-1第1条记录的盒号T7按试验仪器配置表现在的盒质量16.000g重新计算")))
        << pane.join(QLatin1Char('\n')).toStdString();
    form.reset();
    exec(QStringLiteral("delete from %1").arg(table));
  }
}

// A database made before the way was stored gets it from what each row
// stores, and nothing stored moves: an overall plastic limit equal to thread
// rolling's where the cone's differs was stated by thread rolling alone; any
// other row with a thread-rolling result as the mean; a row without one has none.
TEST(LimitsSchemaUpgrade, TheWayThePlasticLimitIsStatedReachesAnOlderDatabase) {
  TempHome home;
  const QString project = home.file(QStringLiteral("upgraded_project.db"));
  ASSERT_NO_FATAL_FAILURE(lastrelease::makeDatabaseBefore(project, common::DbKind::Project, 490));
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(project));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1'), (1, 'ZK1', '2'), (1, 'ZK1', '3'), (1, 'ZK1', '4')")));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO JieXianHanShuiLv (GCSY, ZKBH, SYBH, JXHS_SXZ_LHCD, JXHS_SXZ_CT, JXHS_SXZ) VALUES "
        "(1, 'ZK1', '1', 17.00, 18.40, 18.40), (1, 'ZK1', '2', 17.00, 18.40, 17.70), "
        "(1, 'ZK1', '3', NULL, 18.40, 18.40), (1, 'ZK1', '4', 17.00, NULL, 17.00)")));
  }
  QString error;
  ASSERT_TRUE(common::applySchema(project, common::builtInSchemaDir(), common::DbKind::Project, &error))
      << error.toStdString();
  CADODataBase p;
  ASSERT_TRUE(p.Open(project));
  CADORecordset rs(&p);
  ASSERT_TRUE(rs.Open(QStringLiteral("select group_concat(SYBH || '=' || ifnull(JXHS_CTDD, '-') || '/' || JXHS_SXZ, ' ') "
                                     "from (select * from JieXianHanShuiLv order by SYBH)")));
  EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("1=-1/18.4 2=0/17.7 3=0/18.4 4=-/17.0"));
}
