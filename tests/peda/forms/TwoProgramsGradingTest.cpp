// Two copies of the program on one project database, through the grading
// forms: the grading-curve page builds its curve from the sieve rows it
// read when shown and stores that curve and the results read off it. When
// the other program changed those readings (or the results row) since, the
// store is refused naming what changed, nothing of it is stored, and the
// page shows the readings as stored; its own stores after that pass, twice
// in a row.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/TwoProgramsSupport.h"
#include "peda/forms/grading/CDlgKFMDJ.h"
#include "peda/forms/grading/CDlgKFSX.h"
#include "peda/forms/grading/CDlgKFSXQX.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CurveElements.h"
#include "support/ScriptedBoxes.h"

namespace {

// ZK1-1's sieve record, percent finer of the total soil by aperture (mm).
const QList<QPair<double, double>> kSieves = {{60, 100}, {40, 100}, {20, 90},  {10, 82},   {5, 70},
                                              {2, 50},   {1, 48},   {0.5, 44}, {0.25, 38}, {0.075, 33}};

class TwoProgramsGradingTest : public TwoProgramsFormsTest {
 protected:
  void SetUp() override {
    TwoProgramsFormsTest::SetUp();
    summaryRow(QStringLiteral("KeFen"), QStringLiteral("ZK1"), QStringLiteral("1"));
    exec(QStringLiteral("update KeFen set KLTYZL = 500 where GCSY = ?"), {project});
    for (int i = 0; i < kSieves.size(); ++i)
      exec(QStringLiteral("insert into KeFenSXRec (GCSY,ZKBH,SYBH,KFXS_SH,KFXS_KJ,KFXS_LTKJTZLBFSSUM,KFXS_SYCY) "
                          "values (?,'ZK1','1',?,?,?,-1)"),
           {project, i + 1, kSieves[i].first, kSieves[i].second});
  }
  // The sieve form on ZK1-1, its grading-curve page shown.
  std::unique_ptr<CDlgKFSX> openCurvePage() {
    auto form = openForm<CDlgKFSX>(QStringLiteral("颗分【筛分法】"), 32797);
    EXPECT_TRUE(form->Sheet()->SetActivePage(1));
    return form;
  }
  QVariant stored(const char* table, const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'")
                                 .arg(QLatin1String(column), QLatin1String(table)),
                             {project});
  }
  // The percent finer the page's curve gives a control point at `aperture`, or -1 when it has none there.
  static double curvePercentAt(CDlgKFSXQX* page, double aperture) {
    const CGradingCurve* curve = page->Curve();
    if (!curve) return -1;
    for (const CFPoint& p : curve->ControlPoints()) {
      const QPointF dp = QPointF(std::pow(10.0, -double(p.x)), double(p.y) * 100.0 / curves::kGradingHeight);
      if (std::abs(dp.x() - aperture) < 1e-4) return dp.y();
    }
    return -1;
  }
};

const QString kReadingsRefusal =
    QStringLiteral("试样ZK1-1:筛分数据在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!");

}  // namespace

// Each case: the page shown, the other program changes what the curve or
// its results rest on, "成果入库" is refused and named (box and pane), no
// control point nor result is stored, and the page shows what is stored
// now. Stored again twice, the page's own stores pass and the results are
// those of the readings as they stand.
TEST_F(TwoProgramsGradingTest, ACurveWhoseReadingsChangedElsewhereIsNotStored) {
  const struct {
    const char* name;
    const char* change;  // by the other program, bound to the project
    QString refusal;
    int points;    // the page's control points after it read again
    double at2mm;  // the percent finer at 2 mm they give then
  } cases[] = {
      {"a sieve reading",
       "update KeFenSXRec set KFXS_LTKJTZLBFSSUM = 60 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and KFXS_KJ = 2",
       kReadingsRefusal, 10, 60},
      {"a sieve row deleted",
       "delete from KeFenSXRec where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and KFXS_KJ = 0.25", kReadingsRefusal, 9,
       50},
      {"a sieve row added",
       "insert into KeFenSXRec (GCSY,ZKBH,SYBH,KFXS_SH,KFXS_KJ,KFXS_LTKJTZLBFSSUM,KFXS_SYCY) "
       "values (?,'ZK1','1',11,0.005,12,-1)",
       kReadingsRefusal, 11, 50},
      // As another copy of the program writes it: with its connection's mark in the row's version.
      {"the results row",
       "update KeFen set KLTYZL = 480, ROWVER = (((ROWVER >> 20) + 1) << 20) | 7 "
       "where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'",
       headerRefusal(QStringLiteral("试样总质量(g)")), 10, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = openCurvePage();
    CDlgKFSXQX* page = form->CurvePage();
    ASSERT_NEAR(curvePercentAt(page, 2), 50, 1e-3) << "the curve through the readings as shown";
    QPushButton* save = page->SaveButton();

    otherExecutes(QString::fromLatin1(c.change), {project});
    {
      ScriptedBoxes boxes;
      boxes.expect(c.refusal);
      QTest::mouseClick(save, Qt::LeftButton);
      EXPECT_EQ(boxes.shown(), QStringList{c.refusal});
    }
    EXPECT_TRUE(paneHas(c.refusal));
    EXPECT_TRUE(stored("KeFenSX", "KF_CtrlX").isNull() || stored("KeFenSX", "KF_CtrlX") == QStringLiteral("<no row>"))
        << "no curve stored";
    EXPECT_TRUE(stored("KeFen", "KLSYFF").isNull()) << "no results stored";
    ASSERT_TRUE(page->Curve());
    EXPECT_EQ(page->Curve()->GetControlPointCount(), c.points) << "the page reads the readings again";
    EXPECT_NEAR(curvePercentAt(page, 2), c.at2mm, 1e-3);

    // On the readings as shown now: stored, and stored again.
    {
      ScriptedBoxes boxes;
      QTest::mouseClick(save, Qt::LeftButton);
      EXPECT_EQ(stored("KeFen", "KLSYFF").toString(), QStringLiteral("筛分法"));
      QTest::mouseClick(save, Qt::LeftButton);
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    const QStringList ys = stored("KeFenSX", "KF_CtrlY").toString().split(QLatin1Char(','));
    EXPECT_EQ(ys.size(), c.points);
    EXPECT_TRUE(std::any_of(ys.begin(), ys.end(), [&](const QString& y) {
      return std::abs(y.toDouble() - c.at2mm) < 1e-3;
    })) << ys.join(QLatin1Char(',')).toStdString();
    // 2-5 mm: what the stored curve gives between 5 mm (70 %) and 2 mm.
    EXPECT_STORED(stored("KeFen", "KL2"), 70 - c.at2mm);
    form.reset();

    // The next case starts from ZK1-1's record as set up.
    exec(QStringLiteral("delete from KeFenSXRec where GCSY = ?"), {project});
    exec(QStringLiteral("update KeFenSX set KF_CtrlX = NULL, KF_CtrlY = NULL where GCSY = ?"), {project});
    exec(QStringLiteral("update KeFen set KLSYFF = NULL, KLTYZL = 500 where GCSY = ?"), {project});
    for (int i = 0; i < kSieves.size(); ++i)
      exec(QStringLiteral("insert into KeFenSXRec (GCSY,ZKBH,SYBH,KFXS_SH,KFXS_KJ,KFXS_LTKJTZLBFSSUM,KFXS_SYCY) "
                          "values (?,'ZK1','1',?,?,?,-1)"),
           {project, i + 1, kSieves[i].first, kSieves[i].second});
    OutputMessage(QString());
    pane.clear();
  }
}

// Readings this program changed between showing the curve and storing it
// (its record page, its calculation when the store saves the header) are
// no other program's change: the store is not refused for them, also when
// another program committed elsewhere in the database meanwhile.
TEST_F(TwoProgramsGradingTest, ReadingsChangedByThisProgramRefuseNothing) {
  for (const bool otherCommits : {false, true}) {
    SCOPED_TRACE(otherCommits ? "another program committed elsewhere" : "nothing else committed");
    auto form = openCurvePage();
    ASSERT_TRUE(form->Sheet()->SetActivePage(0));
    // The 2 mm sieve's retained mass, another each time.
    ASSERT_TRUE(type(form->m_pGrid, 5, QStringLiteral("KFXS_SUMTZL"),
                     otherCommits ? QStringLiteral("120") : QStringLiteral("100")));
    ASSERT_TRUE(form->m_pGrid->Update());
    if (otherCommits)
      otherExecutes(QStringLiteral("insert into GongCheng (GCBH, GC_GCMC) values ('P-9', '别的工程')"), {});
    ASSERT_TRUE(form->Sheet()->SetActivePage(1));
    ScriptedBoxes boxes;
    QTest::mouseClick(form->CurvePage()->SaveButton(), Qt::LeftButton);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored("KeFen", "KLSYFF").toString().toStdString(), "筛分法");
    form.reset();
    exec(QStringLiteral("update KeFen set KLSYFF = NULL where GCSY = ?"), {project});
  }
}

// The hydrometer form's curve rests on the sieve rows and the hydrometer
// readings both: the refusal names those the other program changed.
TEST_F(TwoProgramsGradingTest, AHydrometerCurveNamesWhichReadingsChangedElsewhere) {
  exec(QStringLiteral("update ShiYang set SY_MDJ = -1 where GCSY = ?"), {project});
  exec(QStringLiteral("insert into KeFenSX (GCSY,ZKBH,SYBH) values (?,'ZK1','1')"), {project});
  for (auto [d, p] : {std::pair{0.05, 30.0}, {0.01, 20.0}, {0.005, 15.0}, {0.002, 10.0}})
    exec(QStringLiteral("insert into KeFenMDJRec (GCSY,ZKBH,SYBH,KFMDJ_TLZJ,KFMDJ_LTKJTZLBFSSUM,KFMDJ_SYCY) "
                        "values (?,'ZK1','1',?,?,-1)"),
         {project, d, p});
  const char* hydrometer =
      "update KeFenMDJRec set KFMDJ_LTKJTZLBFSSUM = 12 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and "
      "KFMDJ_TLZJ = 0.005";
  const char* sieve =
      "update KeFenSXRec set KFXS_LTKJTZLBFSSUM = 36 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and KFXS_KJ = 0.25";
  const struct {
    QList<const char*> changes;
    const char* named;
  } cases[] = {
      {{hydrometer}, "密度计法试验记录数据"},
      {{hydrometer, sieve}, "筛分数据、密度计法试验记录数据"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    auto form = openForm<CDlgKFMDJ>(QStringLiteral("颗分【密度计法】"), 32798);
    ASSERT_TRUE(form->Sheet()->SetActivePage(1));
    CDlgKFSXQX* page = form->CurvePage();
    ASSERT_TRUE(page->Curve());
    EXPECT_EQ(page->Curve()->GetControlPointCount(), 14);
    for (const char* change : c.changes) otherExecutes(QString::fromLatin1(change), {project});
    const QString refusal =
        QStringLiteral("试样ZK1-1:%1在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!")
            .arg(QString::fromUtf8(c.named));
    {
      ScriptedBoxes boxes;
      boxes.expect(refusal);
      QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
      EXPECT_EQ(boxes.shown(), QStringList{refusal});
    }
    EXPECT_TRUE(stored("KeFen", "KLSYFF").isNull()) << "no results stored";
    EXPECT_NEAR(curvePercentAt(page, 0.005), 12, 1e-3) << "the page reads the readings again";
    {
      ScriptedBoxes boxes;
      QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
      QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(stored("KeFen", "KLSYFF").toString().toStdString(), "筛分+密度计");
    form.reset();
    exec(QStringLiteral("update KeFen set KLSYFF = NULL where GCSY = ?"), {project});
    exec(QStringLiteral("update KeFenMDJ set KF_CtrlX = NULL, KF_CtrlY = NULL where GCSY = ?"), {project});
    exec(QStringLiteral("update KeFenMDJRec set KFMDJ_LTKJTZLBFSSUM = 15 where GCSY = ? and KFMDJ_TLZJ = 0.005"),
         {project});
  }
}

// A specimen without sieve rows shows the sieve set's rows laid out for
// typing, none stored. The other program stores the specimen's set with a
// mass meanwhile: this form closing untouched leaves it, and a mass typed
// here on the row of the same sieve goes onto the other's row.
TEST_F(TwoProgramsGradingTest, SieveRowsLaidOutHereLeaveAndTakeTheRowsTheOtherStored) {
  const auto rows = [&] {
    return valueAfterRestart(QStringLiteral("select count(*) from KeFenSXRec where GCSY = ? and SYBH = '1'"), {project}).toInt();
  };
  exec(QStringLiteral("delete from KeFenSXRec where GCSY = ?"), {project});
  auto form = openForm<CDlgKFSX>(QStringLiteral("颗分【筛分法】"), 32797);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 10);
  EXPECT_EQ(rows(), 0) << "opening stores nothing";
  int row5 = -1, row2 = -1;
  for (int r = 0; r < g->RecordCount(); ++r) {
    if (qAbs(cell(g, r, "KFXS_KJ").toDouble() - 5.0) < 1e-9) row5 = r;
    if (qAbs(cell(g, r, "KFXS_KJ").toDouble() - 2.0) < 1e-9) row2 = r;
  }
  ASSERT_GE(row5, 0);
  ASSERT_GE(row2, 0);
  QStringList theirs;
  for (int r = 0; r < g->RecordCount(); ++r)
    theirs << QStringLiteral("(?1,'ZK1','1',%1,%2,-1,%3)")
                  .arg(cell(g, r, "KFXS_SH").toInt())
                  .arg(cell(g, r, "KFXS_KJ").toDouble())
                  .arg(r == row5 ? QStringLiteral("60") : QStringLiteral("NULL"));
  otherExecutes(QStringLiteral("insert into KeFenSXRec (GCSY,ZKBH,SYBH,KFXS_SH,KFXS_KJ,KFXS_SYCY,KFXS_SUMTZL) values ") +
                    theirs.join(QLatin1Char(',')),
                {project});
  ASSERT_TRUE(type(g, row2, QStringLiteral("KFXS_SUMTZL"), QStringLiteral("100")));
  if (g->DataChanged()) ASSERT_TRUE(g->Update());
  form.reset();
  EXPECT_EQ(rows(), 10);
  for (const auto& [aperture, mass] : {std::pair{5.0, 60.0}, {2.0, 100.0}})
    EXPECT_DOUBLE_EQ(valueAfterRestart(QStringLiteral("select KFXS_SUMTZL from KeFenSXRec where GCSY = ? and abs(KFXS_KJ - ?) < 1e-9"),
                                       {project, aperture})
                         .toDouble(),
                     mass)
        << aperture;
}

// The other program stores a sieve's retained mass without the columns
// computed from it (5 mm: 60 → 80 g of ZK1-2's 500 g, which make 5 mm 66 %
// and 2 mm 46 % finer where 70 % and 50 % stay stored). Whether it did so
// while the curve page showed the specimen or before, "成果入库" computes
// those columns anew from the stored masses and keeps them, stores no
// result, says why and shows the curve through them; stored then, the
// results follow the masses (5–10 mm: 82 − 66 = 16 %, not 82 − 70 = 12 %).
TEST_F(TwoProgramsGradingTest, ResultsFollowTheStoredMassesOfTheirSieves) {
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 2.5, {QStringLiteral("SY_KFSX")});
  const auto stored2 = [&](const char* sql) {
    return valueAfterRestart(QString::fromLatin1(sql), {project});
  };
  const char* change =
      "update KeFenSXRec set KFXS_SUMTZL = 80 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '2' and KFXS_KJ = 5";
  const struct {
    const char* name;
    bool whileShown;
    QString box;
  } cases[] = {
      {"while the page shows it", true,
       QStringLiteral("试样ZK1-2:筛分数据在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!")},
      {"before the page showed it", false,
       QStringLiteral("试样ZK1-2:筛分数据中的计算结果与其试验数据不符,已按试验数据重新计算,成果没有写入数据库,"
                      "本页将重新读取数据!")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("delete from KeFen where GCSY = ? and SYBH = '2'"), {project});
    exec(QStringLiteral("delete from KeFenSXRec where GCSY = ? and SYBH = '2'"), {project});
    exec(QStringLiteral("insert into KeFen (GCSY,ZKBH,SYBH,KLTYZL,KFXS_XSFTZLISPART) values (?,'ZK1','2',500,0)"),
         {project});
    // Retained mass, mass finer and percent finer, as the sieve form computed them.
    for (auto [a, m, finer] : {std::tuple{60.0, 0.0, 500.0}, {20.0, 50.0, 450.0}, {10.0, 40.0, 410.0},
                               {5.0, 60.0, 350.0}, {2.0, 100.0, 250.0}})
      exec(QStringLiteral("insert into KeFenSXRec (GCSY,ZKBH,SYBH,KFXS_KJ,KFXS_SUMTZL,KFXS_LTKJTZL,KFXS_LTKJTZLBFS,"
                          "KFXS_LTKJTZLBFSSUM,KFXS_SYCY) values (?,'ZK1','2',?,?,?,?,?,-1)"),
           {project, a, m, finer, finer / 5, finer / 5});
    if (!c.whileShown) otherExecutes(QString::fromLatin1(change), {project});
    auto form = openForm<CDlgKFSX>(QStringLiteral("颗分【筛分法】"), 32797);
    form->MoveNextSpecimen();
    ASSERT_TRUE(form->Sheet()->SetActivePage(1));
    CDlgKFSXQX* page = form->CurvePage();
    if (c.whileShown) otherExecutes(QString::fromLatin1(change), {project});
    {
      ScriptedBoxes boxes;
      boxes.expect(c.box);
      QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
      EXPECT_EQ(boxes.shown(), QStringList{c.box});
    }
    EXPECT_TRUE(stored2("select KLSYFF from KeFen where GCSY = ? and SYBH = '2'").isNull()) << "no result stored";
    EXPECT_EQ(stored2("select group_concat(KFXS_LTKJTZLBFSSUM, ' ') from (select KFXS_LTKJTZLBFSSUM from KeFenSXRec "
                      "where GCSY = ? and SYBH = '2' order by KFXS_KJ desc)")
                  .toString(),
              QStringLiteral("100.0 90.0 82.0 66.0 46.0"));
    EXPECT_NEAR(curvePercentAt(page, 5), 66, 1e-3) << "the page shows the curve through the columns as stored";
    shot(form.get(), QStringLiteral("grading_curve_recomputed.png"));
    {
      ScriptedBoxes boxes;
      QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(stored2("select KLSYFF from KeFen where GCSY = ? and SYBH = '2'").toString(), QStringLiteral("筛分法"));
    EXPECT_STORED(stored2("select KL5 from KeFen where GCSY = ? and SYBH = '2'"), 16.0);
    EXPECT_STORED(stored2("select KL2 from KeFen where GCSY = ? and SYBH = '2'"), 20.0);
  }
}
