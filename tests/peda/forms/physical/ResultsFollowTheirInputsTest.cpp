// A result a physical form stores follows the inputs it was worked out from,
// whichever way an input changes: a determination corrected after the
// calculation and the form closed, a reading cleared, a tin weighed again
// since, the coefficient changed alone, the other test's result the form
// took in corrected. Each case ends where the form's own compute commands,
// run again on what is stored, change nothing stored.
#include <QLineEdit>

#include "common/LabTests.h"

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/physical/CDlgBZ.h"
#include "peda/forms/physical/CDlgBZNew.h"
#include "peda/forms/physical/CDlgFxfYjz.h"
#include "peda/forms/physical/CDlgHSL.h"
#include "peda/forms/physical/CDlgHSLCJT.h"
#include "peda/forms/physical/CDlgHSLNew.h"
#include "peda/forms/physical/CDlgMD.h"
#include "peda/forms/physical/CDlgMDNew.h"
#include "peda/forms/physical/CDlgXDMSD.h"
#include "peda/forms/physical/CDlgYJZ.h"
#include "peda/formview/StoredResults.h"
#include "peda/project/CDlgGrid.h"
#include "platform/profile/Profile.h"

namespace {
const QString kFollowMoistureTitle = QStringLiteral("含水率【烘干法】");
const QString kFollowGravityTitle = QStringLiteral("比重【比重瓶法】");
const QString kFollowDensityTitle = QStringLiteral("密度【环刀法】");
const QString kFollowDichromateTitle = QStringLiteral("有机质含量【重铬酸钾容量法】");
const QString kFollowFineTitle = QStringLiteral("细粒土含水率");

// A reading typed into a row of the grid: the row, the field, the text.
struct Typed {
  int row;
  const char* field;
  const char* text;
};

class ResultsFollowTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T12', 15.2, 0)")));
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into HUANDAO (HD_HHAO, HD_HZHONG, HD_HTIJI, PZBZ) values ('R5', 45.123, 60, 0)")));
    const QStringList flags{QStringLiteral("SY_HSL"), QStringLiteral("SY_BZ"), QStringLiteral("SY_MIDU"),
                            QStringLiteral("SY_YJZ"), QStringLiteral("SY_HSLCJT")};
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, flags);
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, flags);
    for (const char* table : {"HanShuiLv", "BiZhong", "MiDu", "YouJiZhi"})
      for (const char* sp : {"1", "2"})
        summaryRow(QString::fromLatin1(table), QStringLiteral("ZK1"), QString::fromLatin1(sp));
  }
  void typeAll(CDataGrid* g, std::initializer_list<Typed> readings) {
    for (const Typed& r : readings)
      ASSERT_TRUE(type(g, r.row, QString::fromLatin1(r.field), QString::fromLatin1(r.text))) << r.field << " " << r.text;
    if (g->DataChanged()) ASSERT_TRUE(g->Update());
  }
  // Every stored value of the tables but the rows' versions, row by row.
  QString stored(const QStringList& tables) {
    QStringList lines;
    for (const QString& table : tables) {
      CADORecordset rs(&theApp().m_dbProject);
      EXPECT_TRUE(rs.Open(QStringLiteral("select * from %1 order by GCSY, ZKBH, SYBH").arg(table)));
      for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList cells{table};
        for (int i = 0; i < rs.GetFieldCount(); ++i)
          if (rs.GetFieldName(i).compare(QLatin1String("ROWVER"), Qt::CaseInsensitive) != 0)
            cells << rs.GetFieldName(i) + QLatin1Char('=') + rs.GetFieldValue(i).toString();
        lines << cells.join(QLatin1Char(' '));
      }
    }
    return lines.join(QLatin1Char('\n'));
  }
  QVariant at(const QString& sql) { return value(sql); }
};

// A standard-mode form: a determination corrected after 计算平均值和平行差
// and the form closed. Closing stores the specimen's average and summary
// as the button would: the two moisture rows 20.00 and 20.00 (summary 20)
// become 20.00 and 25.00 (22.50, parallel difference 5.00); the one
// specific gravity 2.68 becomes 2.78 (159.4 g corrected to 159.6 g).
TEST_F(ResultsFollowTest, AStandardFormStoresACorrectionsResultsOnClose) {
  struct Case {
    const char* name;
    bool moisture;  // else specific gravity
    std::initializer_list<Typed> sheet;
    Typed correction;
    const char* result;      // the stored summary result
    double before, after;
    const char* difference;  // "" none
    double differenceAfter;
    QStringList tables;
  };
  const Case cases[] = {
      {"moisture", true,
       {{0, "HSL_HG_ST", "30"}, {0, "HSL_HG_GT", "25"}, {1, "HSL_HG_ST", "30"}, {1, "HSL_HG_GT", "25"}},
       {1, "HSL_HG_GT", "24"}, "select HSL_HSLV from HanShuiLv where SYBH = '1'", 20.0, 22.5,
       "select HSL_PXC from HanShuiLv where SYBH = '1'", 5.0, {QStringLiteral("HanShuiLvHGRec"), QStringLiteral("HanShuiLv")}},
      {"specific gravity", false,
       {{0, "BZ_BZP_PZYT", "150"}, {0, "BZ_BZP_GT", "15"}, {0, "BZ_BZP_PZYTGT", "159.4"}},
       {0, "BZ_BZP_PZYTGT", "159.6"}, "select BZ_BZV from BiZhong where SYBH = '1'", 2.68, 2.78, "", 0,
       {QStringLiteral("BiZhongBZPRec"), QStringLiteral("BiZhong")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto open = [&]() -> std::unique_ptr<CStandardTestForm> {
      if (c.moisture) return this->open<CDlgHSLNew>(kFollowMoistureTitle, 32983);
      return this->open<CDlgBZNew>(kFollowGravityTitle, 32985);
    };
    {
      auto form = open();
      typeAll(form->m_pGrid, c.sheet);
      form->OnCalculate();
    }
    EXPECT_STORED(at(QString::fromLatin1(c.result)), c.before);
    {
      auto form = open();
      typeAll(form->m_pGrid, {c.correction});
    }
    EXPECT_STORED(valueAfterRestart(QString::fromLatin1(c.result)), c.after);
    if (*c.difference) EXPECT_STORED(at(QString::fromLatin1(c.difference)), c.differenceAfter);
    // The averages in the rows are those the button writes.
    const QString rows = c.moisture ? QStringLiteral("select count(*) from HanShuiLvHGRec where SYBH = '1' and HSL_HG_PJZ = 22.5 and HSL_HG_PXC = 5")
                                    : QStringLiteral("select count(*) from BiZhongBZPRec where SYBH = '1' and BZ_BZP_PJZ = 2.78");
    EXPECT_EQ(at(rows).toInt(), c.moisture ? 2 : 1);
    // The compute commands run again change nothing stored.
    const QString before = stored(c.tables);
    {
      auto form = open();
      form->OnCalculate();
      form->SaveSummary();
    }
    EXPECT_EQ(stored(c.tables).toStdString(), before.toStdString());
  }
}

// A correction is worked out with the row that stores it, the form still
// open: a program that ends before the form closes leaves no result behind
// its determinations. Moisture rows 20.00 and 20.00 (dry soil 25 g each)
// with the second dry soil corrected to 24 g: 22.50 and 5.00 in the summary
// and both rows at once, read by another connection, in either entry mode;
// the specific gravity 2.68 with 159.4 g corrected to 159.6 g: 2.78.
TEST_F(ResultsFollowTest, ACorrectionStoresItsResultsWithItsRowWhileTheFormIsOpen) {
  struct Case {
    const char* name;
    int form;  // 0 moisture standard, 1 moisture classic, 2 specific gravity standard, 3 classic
    std::initializer_list<Typed> sheet;
    Typed correction;
    const char* result;
    double before, after;
    const char* rows;  // the determinations holding the new average
    int rowCount;
  };
  const Case cases[] = {
      {"moisture, standard", 0,
       {{0, "HSL_HG_ST", "30"}, {0, "HSL_HG_GT", "25"}, {1, "HSL_HG_ST", "30"}, {1, "HSL_HG_GT", "25"}},
       {1, "HSL_HG_GT", "24"}, "select HSL_HSLV || '/' || HSL_PXC from HanShuiLv where SYBH = '1'", 20.0, 22.5,
       "select count(*) from HanShuiLvHGRec where SYBH = '1' and HSL_HG_PJZ = 22.5 and HSL_HG_PXC = 5", 2},
      {"moisture, classic", 1,
       {{0, "HSL_HG_ST", "30"}, {0, "HSL_HG_GT", "25"}, {1, "HSL_HG_ST", "30"}, {1, "HSL_HG_GT", "25"}},
       {1, "HSL_HG_GT", "24"}, "select HSL_HSLV || '/' || HSL_PXC from HanShuiLv where SYBH = '1'", 20.0, 22.5,
       "select count(*) from HanShuiLvHGRec where SYBH = '1' and HSL_HG_PJZ = 22.5 and HSL_HG_PXC = 5", 2},
      {"specific gravity, standard", 2,
       {{0, "BZ_BZP_PZYT", "150"}, {0, "BZ_BZP_GT", "15"}, {0, "BZ_BZP_PZYTGT", "159.4"}},
       {0, "BZ_BZP_PZYTGT", "159.6"}, "select BZ_BZV from BiZhong where SYBH = '1'", 2.68, 2.78,
       "select count(*) from BiZhongBZPRec where SYBH = '1' and BZ_BZP_PJZ = 2.78", 1},
      {"specific gravity, classic", 3,
       {{0, "BZ_BZP_PZYT", "150"}, {0, "BZ_BZP_GT", "15"}, {0, "BZ_BZP_PZYTGT", "159.4"}},
       {0, "BZ_BZP_PZYTGT", "159.6"}, "select BZ_BZV from BiZhong where SYBH = '1'", 2.68, 2.78,
       "select count(*) from BiZhongBZPRec where SYBH = '1' and BZ_BZP_PJZ = 2.78", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CPEDAFormView> form;
    if (c.form == 0) form = open<CDlgHSLNew>(kFollowMoistureTitle, 32983);
    else if (c.form == 1) form = open<CDlgHSL>(kFollowMoistureTitle, 32790);
    else if (c.form == 2) form = open<CDlgBZNew>(kFollowGravityTitle, 32985);
    else form = open<CDlgBZ>(kFollowGravityTitle, 32795);
    CDataGrid* g = form->m_pGrid;
    const bool classic = c.form % 2 == 1;
    int last = -1;
    for (const Typed& r : c.sheet) {
      // The classic grid makes its rows on the new-row line.
      if (classic && r.row != last) ASSERT_EQ(newRow(g), r.row);
      last = r.row;
      ASSERT_TRUE(type(g, r.row, QString::fromLatin1(r.field), QString::fromLatin1(r.text))) << r.field;
    }
    if (g->DataChanged()) ASSERT_TRUE(g->Update());
    EXPECT_STORED(valueAfterRestart(QString::fromLatin1(c.result)).toString().section(QLatin1Char('/'), 0, 0).toDouble(),
                  c.before);
    ASSERT_TRUE(type(g, c.correction.row, QString::fromLatin1(c.correction.field), QString::fromLatin1(c.correction.text)));
    ASSERT_TRUE(g->Update());
    // Read by another connection, the form open and nothing else done.
    const QString stored = valueAfterRestart(QString::fromLatin1(c.result)).toString();
    SCOPED_TRACE(stored.toStdString());
    EXPECT_STORED(stored.section(QLatin1Char('/'), 0, 0).toDouble(), c.after);
    if (c.form < 2) EXPECT_STORED(stored.section(QLatin1Char('/'), 1, 1).toDouble(), 5.0);
    EXPECT_EQ(valueAfterRestart(QString::fromLatin1(c.rows)).toInt(), c.rowCount);
    form.reset();
    // Cleared for the next case, and what the windows were told of it landed.
    ASSERT_TRUE(theApp().m_dbProject.Execute(QStringLiteral("delete from HanShuiLvHGRec")));
    ASSERT_TRUE(theApp().m_dbProject.Execute(QStringLiteral("delete from BiZhongBZPRec")));
    ASSERT_TRUE(theApp().m_dbProject.Execute(
        QStringLiteral("update HanShuiLv set HSL_HSLV = null, HSL_PXC = null, HSL_PXCD = null, HSL_SYFF = null")));
    ASSERT_TRUE(theApp().m_dbProject.Execute(QStringLiteral("update BiZhong set BZ_BZV = null, BZ_PXC = null")));
    QApplication::processEvents();
  }
}

// Organic matter, either method: a determination stored with the form open
// takes the specimen's average and the shared summary row with it, read by
// another connection before anything else is done. Dichromate (K 1): the
// specimen titration 0.5 → 15.5 mL, 2.07, corrected to 16.5 mL: 1 × 0.2 × 9
// × 0.3 × 1.724 / 0.5 = 1.86. Ignition: 20 g burnt to 19.25 g, 3.75 %,
// corrected to 19.21 g: 3.95 %.
TEST_F(ResultsFollowTest, AnOrganicDeterminationStoresTheSharedSummaryWithTheFormOpen) {
  profile::writeString(QStringLiteral("YOUJIZHIHXF"), QStringLiteral("YHJZXS"), QStringLiteral("1"), t.iniFile());
  boxes.allow(QStringLiteral("是否需要在本列下面的空白(无数据)表格里自动填写相同数据?"), IDNO);
  struct Case {
    const char* name;
    bool dichromate;
    std::initializer_list<Typed> sheet;
    Typed correction;
    double before, after;
    const char* method;
  };
  const Case cases[] = {
      {"dichromate", true,
       {{0, "YJZ_HX_TYZL", "0.5"}, {0, "YJZ_HX_LSYTND", "0.2"}, {0, "YJZ_HX_KBDDQ", "0.5"}, {0, "YJZ_HX_KBDDH", "25.5"},
        {0, "YJZ_HX_SYDDQ", "0.5"}, {0, "YJZ_HX_SYDDH", "15.5"}},
       {0, "YJZ_HX_SYDDH", "16.5"}, 2.07, 1.86, "重铬酸钾容量法"},
      {"ignition", false, {{0, "YJZ_ZS_ST", "20"}, {0, "YJZ_ZS_GT", "19.25"}}, {0, "YJZ_ZS_GT", "19.21"}, 3.75, 3.95, "灼烧法"},
  };
  const QString summary = QStringLiteral("select YJZ_YJZHL || '/' || YJZ_SYFF from YouJiZhi where SYBH = '1'");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CStandardTestForm> form;
    if (c.dichromate) form = open<CDlgFxfYjz>(kFollowDichromateTitle, 32950);
    else form = open<CDlgYJZ>(QStringLiteral("有机质含量【灼烧法】"), 32949);
    ASSERT_EQ(rowOf(form->m_pGrid, "1", 1), 0);
    typeAll(form->m_pGrid, c.sheet);
    const QString method = QString::fromUtf8(c.method);
    EXPECT_EQ(valueAfterRestart(summary).toString(), QString::number(c.before) + QLatin1Char('/') + method);
    typeAll(form->m_pGrid, {c.correction});
    EXPECT_EQ(valueAfterRestart(summary).toString(), QString::number(c.after) + QLatin1Char('/') + method);
  }
}

// The classic forms: a reading cleared takes what was worked out from it;
// the row has no result, and the average, written when the specimen is
// left, leaves it out. Moisture: tin T12 (15.2 g) with 45.2 and 40.2 g
// (20.00 %) beside 31 and 25.7 g (20.62 %), 盒加干土 cleared; specific
// gravity: 2.68 beside 2.70, 干土质量 cleared; density: 2.01 beside 2.03 in
// ring R5, 环刀加湿土 cleared.
TEST_F(ResultsFollowTest, AClearedReadingTakesItsResultWithItInTheClassicForms) {
  struct Case {
    const char* name;
    int form;  // 0 moisture, 1 specific gravity, 2 density
    std::initializer_list<Typed> first, second;
    const char* cleared;
    QStringList gone;  // columns of the first row empty afterwards
    const char* result;
    double before, after;
    QStringList tables;
  };
  const Case cases[] = {
      {"moisture", 0, {{0, "HSL_HG_HH", "T12"}, {0, "HSL_HG_HZST", "45.2"}, {0, "HSL_HG_HZGT", "40.2"}},
       {{1, "HSL_HG_ST", "31"}, {1, "HSL_HG_GT", "25.7"}}, "HSL_HG_HZGT",
       {QStringLiteral("HSL_HG_GT"), QStringLiteral("HSL_HG_HSLREC")}, "select HSL_HSLV from HanShuiLv where SYBH = '1'",
       20.31, 20.62, {QStringLiteral("HanShuiLvHGRec"), QStringLiteral("HanShuiLv")}},
      {"specific gravity", 1, {{0, "BZ_BZP_PZYT", "150"}, {0, "BZ_BZP_GT", "15"}, {0, "BZ_BZP_PZYTGT", "159.4"}},
       {{1, "BZ_BZP_PZYT", "150"}, {1, "BZ_BZP_GT", "15"}, {1, "BZ_BZP_PZYTGT", "159.45"}}, "BZ_BZP_GT",
       {QStringLiteral("BZ_BZP_YTZL"), QStringLiteral("BZ_BZP_BZREC")}, "select BZ_BZV from BiZhong where SYBH = '1'",
       2.69, 2.70, {QStringLiteral("BiZhongBZPRec"), QStringLiteral("BiZhong")}},
      {"density", 2, {{0, "MD_HD_HDH", "R5"}, {0, "MD_HD_HSTZ", "165.456"}},
       {{1, "MD_HD_HDH", "R5"}, {1, "MD_HD_HSTZ", "166.656"}}, "MD_HD_HSTZ",
       {QStringLiteral("MD_HD_STZ"), QStringLiteral("MD_HD_SMD"), QStringLiteral("MD_HD_GMD")},
       "select MD_MDV from MiDu where SYBH = '1'", 2.02, 2.03, {QStringLiteral("MiDuHDRec"), QStringLiteral("MiDu")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto open = [&]() -> std::unique_ptr<CClassicTestForm> {
      if (c.form == 0) return this->open<CDlgHSL>(kFollowMoistureTitle, 32790);
      if (c.form == 1) return this->open<CDlgBZ>(kFollowGravityTitle, 32795);
      return this->open<CDlgMD>(kFollowDensityTitle, 32794);
    };
    auto form = open();
    CDataGrid* g = form->m_pGrid;
    ASSERT_EQ(newRow(g), 0);
    typeAll(g, c.first);
    ASSERT_EQ(newRow(g), 1);
    typeAll(g, c.second);
    form->OnCalculate();
    EXPECT_STORED(at(QString::fromLatin1(c.result)), c.before);
    typeAll(g, {{0, c.cleared, ""}});
    for (const QString& f : c.gone) EXPECT_TRUE(cell(g, 0, f).isNull()) << f.toStdString() << " " << cell(g, 0, f).toString().toStdString();
    form->MoveNextSpecimen();
    EXPECT_STORED(at(QString::fromLatin1(c.result)), c.after);
    form.reset();
    for (const QString& f : c.gone)
      EXPECT_TRUE(at(QStringLiteral("select %1 from %2 where SYBH = '1' and SYXH = 1").arg(f, c.tables.front())).isNull())
          << f.toStdString();
    const QString before = stored(c.tables);
    form = open();
    form->OnCalculate();
    form.reset();
    EXPECT_EQ(stored(c.tables).toStdString(), before.toStdString());
  }
}

// The classic form's summary button after a correction stores the rows'
// averages with the summary, as 计算 does: 20.00 and 20.00 corrected to
// 20.00 and 25.00 give 22.50 and 5.00 in both rows as well as in the summary.
TEST_F(ResultsFollowTest, TheClassicSummaryButtonStoresTheRowsAveragesWithTheSummary) {
  auto form = open<CDlgHSL>(kFollowMoistureTitle, 32790);
  CDataGrid* g = form->m_pGrid;
  for (int r = 0; r < 2; ++r) {
    ASSERT_EQ(newRow(g), r);
    typeAll(g, {{r, "HSL_HG_ST", "30"}, {r, "HSL_HG_GT", "25"}});
  }
  form->OnCalculate();
  typeAll(g, {{1, "HSL_HG_GT", "24"}});
  form->OnSummaryTable();
  form.reset();
  EXPECT_STORED(at(QStringLiteral("select HSL_HSLV from HanShuiLv where SYBH = '1'")), 22.5);
  EXPECT_EQ(at(QStringLiteral("select count(*) from HanShuiLvHGRec where SYBH = '1' and HSL_HG_PJZ = 22.5 and HSL_HG_PXC = 5"))
                .toInt(),
            2);
}

// Tin T12 weighed 15.2 g when the determination was made (45.2 and 40.2 g,
// 20.00 %); the tin table says 16.2 g since. Unticking and ticking 参与平均,
// or typing a mass again, keeps the tare the row was worked out with; the
// tin number typed again takes the new mass and works the row out with it.
TEST_F(ResultsFollowTest, ADeterminationKeepsTheTareItWasWeighedWith) {
  auto form = open<CDlgHSL>(kFollowMoistureTitle, 32790);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(newRow(g), 0);
  typeAll(g, {{0, "HSL_HG_HH", "T12"}, {0, "HSL_HG_HZST", "45.2"}, {0, "HSL_HG_HZGT", "40.2"}});
  ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update LVHE set LV_HEZHONG = 16.2 where LV_HEHAO = 'T12'")));
  auto row = [this](const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from HanShuiLvHGRec where SYBH = '1'").arg(QLatin1String(column)));
  };
  ASSERT_TRUE(tick(g, 0, QStringLiteral("HSL_SFCY")));
  ASSERT_TRUE(tick(g, 0, QStringLiteral("HSL_SFCY")));
  ASSERT_TRUE(g->Update());
  EXPECT_STORED(row("HSL_HG_HZ"), 15.2);
  EXPECT_STORED(row("HSL_HG_GT"), 25.0);
  EXPECT_STORED(row("HSL_HG_HSLREC"), 20.0);
  typeAll(g, {{0, "HSL_HG_HZGT", "40.2"}});
  EXPECT_STORED(row("HSL_HG_HZ"), 15.2);
  EXPECT_STORED(row("HSL_HG_HSLREC"), 20.0);
  typeAll(g, {{0, "HSL_HG_HH", "T12"}});
  EXPECT_STORED(row("HSL_HG_HZ"), 16.2);
  EXPECT_STORED(row("HSL_HG_GT"), 24.0);
  EXPECT_STORED(row("HSL_HG_HSLREC"), 20.83);
}

// The oxidation correction coefficient is the laboratory's, kept in the
// settings: changed there (K 1 → 1.1, as the form of another project leaves
// it), it moves nothing stored by opening and closing this project's form;
// 计算 applies it to the whole test: 1 × 0.2 × 10 × 0.3 × 1.724 / 0.5 = 2.07
// becomes 2.28 in both specimens' rows, their averages and the summary. A K
// typed in the form is the test's own input and follows at once, the form
// still open: 1.2 gives 2.48.
TEST_F(ResultsFollowTest, TheSettingsCoefficientWaitsForTheCalculationATypedOneFollowsAtOnce) {
  const QStringList tables{QStringLiteral("YouJiZhiHXRec"), QStringLiteral("YouJiZhi")};
  profile::writeString(QStringLiteral("YOUJIZHIHXF"), QStringLiteral("YHJZXS"), QStringLiteral("1"), t.iniFile());
  boxes.allow(QStringLiteral("是否需要在本列下面的空白(无数据)表格里自动填写相同数据?"), IDNO);
  auto atRestart = [this](const char* column, const char* table, const char* specimen) {
    return valueAfterRestart(QStringLiteral("select %1 from %2 where SYBH = ?").arg(QLatin1String(column), QLatin1String(table)),
                             {QString::fromLatin1(specimen)});
  };
  auto expectAll = [&](double content) {
    for (const char* sp : {"1", "2"}) {
      SCOPED_TRACE(sp);
      EXPECT_STORED(atRestart("YJZ_HX_YJZHL", "YouJiZhiHXRec", sp), content);
      EXPECT_STORED(atRestart("YJZ_HX_PJZ", "YouJiZhiHXRec", sp), content);
      EXPECT_STORED(atRestart("YJZ_YJZHL", "YouJiZhi", sp), content);
    }
  };
  {
    auto form = open<CDlgFxfYjz>(kFollowDichromateTitle, 32950);
    for (int r : {0, 1})
      typeAll(form->m_pGrid, {{r, "YJZ_HX_TYZL", "0.5"},
                              {r, "YJZ_HX_LSYTND", "0.2"},
                              {r, "YJZ_HX_KBDDQ", "0.5"},
                              {r, "YJZ_HX_KBDDH", "25.5"},
                              {r, "YJZ_HX_SYDDQ", "0.5"},
                              {r, "YJZ_HX_SYDDH", "15.5"}});
    form->OnCalculate();
  }
  expectAll(2.07);
  profile::writeString(QStringLiteral("YOUJIZHIHXF"), QStringLiteral("YHJZXS"), QStringLiteral("1.1"), t.iniFile());
  const QString before = stored(tables);
  {
    auto form = open<CDlgFxfYjz>(kFollowDichromateTitle, 32950);
    EXPECT_EQ(form->Coefficient(), QStringLiteral("1.1"));
  }
  EXPECT_EQ(stored(tables).toStdString(), before.toStdString());
  {
    auto form = open<CDlgFxfYjz>(kFollowDichromateTitle, 32950);
    form->OnCalculate();
    expectAll(2.28);
    auto* k = form->findChild<QLineEdit*>(QStringLiteral("edit1278"));
    ASSERT_NE(k, nullptr);
    k->setText(QStringLiteral("1.2"));
    expectAll(2.48);
    EXPECT_DOUBLE_EQ(cell(form->m_pGrid, 0, QStringLiteral("YJZ_HX_YJZHL")).toDouble(), 2.48);
  }
  expectAll(2.48);
  const QString computed = stored(tables);
  {
    auto form = open<CDlgFxfYjz>(kFollowDichromateTitle, 32950);
    form->OnCalculate();
    form->SaveSummary();
  }
  EXPECT_EQ(stored(tables).toStdString(), computed.toStdString());
}

// The fine-fraction moisture took the whole specimen's moisture 20 (with
// 12.5 + 17.5 % coarser than 0.5 mm: 26.43); the moisture result corrected
// to 24 reaches the copy and the result as they are stored, before the form
// is opened again: 32.14. A moisture the technician typed into the row
// stands, and a copy whose moisture result is gone goes with its result.
TEST_F(ResultsFollowTest, TheFineFractionMoistureFollowsTheMoistureResultItTook) {
  exec(QStringLiteral("update HanShuiLv set HSL_HSLV = 20 where SYBH = '1'"));
  exec(QStringLiteral("update HanShuiLv set HSL_HSLV = 30 where SYBH = '2'"));
  exec(QStringLiteral("insert into KeFen (GCSY,ZKBH,SYBH,KL_5,KL2) values (?, 'ZK1', '1', 12.5, 17.5)"), {project});
  {
    auto form = open<CDlgHSLCJT>(kFollowFineTitle, 32941);
    boxes.expect(QStringLiteral("将覆盖本表中对应的数据"), IDYES);
    form->OnReadRelatedData();
    form->OnCalculate();
    EXPECT_DOUBLE_EQ(cell(form->m_pGrid, 0, QStringLiteral("CJTHSL")).toDouble(), 26.43);
    // ZK1-2's moisture is the technician's own (18, with 10 % coarse: 19.44).
    typeAll(form->m_pGrid, {{1, "TRHSL", "18"}, {1, "KLHL", "10"}});
    EXPECT_DOUBLE_EQ(cell(form->m_pGrid, 1, QStringLiteral("CJTHSL")).toDouble(), 19.44);
  }
  auto row = [this](const char* column, const char* sp) {
    return valueAfterRestart(
        QStringLiteral("select %1 from HanShuiLvCJTRec where SYBH = ?").arg(QLatin1String(column)), {QString::fromLatin1(sp)});
  };
  exec(QStringLiteral("update HanShuiLv set HSL_HSLV = 24 where SYBH = '1'"));
  exec(QStringLiteral("update HanShuiLv set HSL_HSLV = 25 where SYBH = '2'"));
  EXPECT_STORED(row("TRHSL", "1"), 24.0);
  EXPECT_STORED(row("CJTHSL", "1"), 32.14);
  EXPECT_STORED(row("TRHSL", "2"), 18.0);
  EXPECT_STORED(row("CJTHSL", "2"), 19.44);
  const QStringList tables{QStringLiteral("HanShuiLvCJTRec")};
  {
    auto form = open<CDlgHSLCJT>(kFollowFineTitle, 32941);
    EXPECT_DOUBLE_EQ(cell(form->m_pGrid, 0, QStringLiteral("CJTHSL")).toDouble(), 32.14);
  }
  // Calculating again changes nothing stored.
  const QString before = stored(tables);
  {
    auto form = open<CDlgHSLCJT>(kFollowFineTitle, 32941);
    form->OnCalculate();
  }
  EXPECT_EQ(stored(tables).toStdString(), before.toStdString());
  // The moisture result gone: neither the copy nor what was worked out from it stands.
  exec(QStringLiteral("update HanShuiLv set HSL_HSLV = null where SYBH = '1'"));
  EXPECT_STORED(row("TRHSL", "1"), QVariant());
  EXPECT_STORED(row("CJTHSL", "1"), QVariant());
  EXPECT_STORED(row("CJTHSL", "2"), 19.44);
}

// The coarse content the fine-fraction moisture fetched from the grading
// summary (12.5 + 17.5 % coarser than 0.5 mm, with w 20: 26.43) follows the
// grading where it is stored: 27.5 % between 2 and 0.5 mm gives 40.00 %
// and (20 - 0.40 x 5) / 0.60 = 30.00, before the form is opened again. A
// coarse content typed into the row (ZK1-2's 10 %, with w 30: 32.78)
// stands. The grading summary gone, the copy goes and the fraction's
// moisture worked out from it with it.
TEST_F(ResultsFollowTest, TheFineFractionMoistureFollowsTheGradingItTook) {
  exec(QStringLiteral("update HanShuiLv set HSL_HSLV = 20 where SYBH = '1'"));
  exec(QStringLiteral("update HanShuiLv set HSL_HSLV = 30 where SYBH = '2'"));
  exec(QStringLiteral("insert into KeFen (GCSY,ZKBH,SYBH,KL_5,KL2) values (?, 'ZK1', '1', 12.5, 17.5)"), {project});
  exec(QStringLiteral("insert into KeFen (GCSY,ZKBH,SYBH,KL_5,KL2) values (?, 'ZK1', '2', 20, 20)"), {project});
  {
    auto form = open<CDlgHSLCJT>(kFollowFineTitle, 32941);
    boxes.expect(QStringLiteral("将覆盖本表中对应的数据"), IDYES);
    form->OnReadRelatedData();
    typeAll(form->m_pGrid, {{1, "KLHL", "10"}});
    form->OnCalculate();
    EXPECT_DOUBLE_EQ(cell(form->m_pGrid, 0, QStringLiteral("CJTHSL")).toDouble(), 26.43);
    EXPECT_DOUBLE_EQ(cell(form->m_pGrid, 1, QStringLiteral("CJTHSL")).toDouble(), 32.78);
  }
  auto row = [this](const char* column, const char* sp) {
    return valueAfterRestart(QStringLiteral("select %1 from HanShuiLvCJTRec where SYBH = ?").arg(QLatin1String(column)),
                             {QString::fromLatin1(sp)});
  };
  exec(QStringLiteral("update KeFen set KL2 = 27.5 where SYBH = '1'"));
  exec(QStringLiteral("update KeFen set KL2 = 30 where SYBH = '2'"));
  EXPECT_STORED(row("KLHL", "1"), 40.0);
  EXPECT_STORED(row("CJTHSL", "1"), 30.0);
  EXPECT_STORED(row("KLHL", "2"), 10.0);
  EXPECT_STORED(row("CJTHSL", "2"), 32.78);
  exec(QStringLiteral("delete from KeFen where SYBH = '1'"));
  EXPECT_STORED(row("KLHL", "1"), QVariant());
  EXPECT_STORED(row("CJTHSL", "1"), QVariant());
  EXPECT_STORED(row("TRHSL", "1"), 20.0);
}

// The standard density form proposed the moisture result 20.5 in a ring
// row (ρd 1.98 / 1.205 = 1.64); the result corrected to 23.0 reaches the
// proposal and its dry density as they are stored, before a density form is
// opened again (1.98 / 1.23 = 1.61). A ring moisture typed over the
// proposal (22: 2.02 / 1.22 = 1.66) stands.
TEST_F(ResultsFollowTest, AProposedRingMoistureFollowsTheMoistureResult) {
  exec(QStringLiteral("update HanShuiLv set HSL_HSLV = 20.5 where SYBH = '1'"));
  {
    auto form = open<CDlgMDNew>(kFollowDensityTitle, 32984);
    CDataGrid* g = form->m_pGrid;
    ASSERT_EQ(rowOf(g, "1", 1), 0);
    typeAll(g, {{0, "MD_HD_SYTJ", "60"}, {0, "MD_HD_STZ", "118.8"}, {1, "MD_HD_SYTJ", "60"}, {1, "MD_HD_SYHSL", "22"},
                {1, "MD_HD_STZ", "121.2"}});
    EXPECT_DOUBLE_EQ(cell(g, 0, "MD_HD_SYHSL").toDouble(), 20.5);
    EXPECT_DOUBLE_EQ(cell(g, 0, "MD_HD_GMD").toDouble(), 1.64);
    form->OnCalculate();
  }
  exec(QStringLiteral("update HanShuiLv set HSL_HSLV = 23.0 where SYBH = '1'"));
  auto row = [this](const char* column, int number) {
    return valueAfterRestart(
        QStringLiteral("select %1 from MiDuHDRec where SYBH = '1' and SYXH = ?").arg(QLatin1String(column)), {number});
  };
  EXPECT_STORED(row("MD_HD_SYHSL", 1), 23.0);
  EXPECT_STORED(row("MD_HD_GMD", 1), 1.61);
  EXPECT_STORED(row("MD_HD_SYHSL", 2), 22.0);
  EXPECT_STORED(row("MD_HD_GMD", 2), 1.66);
  {
    auto form = open<CDlgMDNew>(kFollowDensityTitle, 32984);
    EXPECT_DOUBLE_EQ(cell(form->m_pGrid, 0, "MD_HD_SYHSL").toDouble(), 23.0);
    EXPECT_DOUBLE_EQ(cell(form->m_pGrid, 0, "MD_HD_GMD").toDouble(), 1.61);
  }
  const QStringList tables{QStringLiteral("MiDuHDRec"), QStringLiteral("MiDu")};
  const QString before = stored(tables);
  {
    auto form = open<CDlgMDNew>(kFollowDensityTitle, 32984);
    form->OnCalculate();
  }
  EXPECT_EQ(stored(tables).toStdString(), before.toStdString());
}

// The moisture result 24.00 % (wet soil 31 g, dry 25 g) proposed into two
// rings of 60 cm3 with 118 and 118.5 g of soil: ρd 1.97 / 1.24 = 1.59 and
// 1.98 / 1.24 = 1.59. The wet soil corrected to 31.05 g in 含水率【烘干法】
// and the form closed: the moisture result 24.20, and the rings' moisture
// 24.2 with ρd 1.58 and 1.59, stored before any density form is opened.
TEST_F(ResultsFollowTest, AMoistureCorrectedInItsFormReachesTheRingsBeforeADensityFormOpens) {
  {
    auto form = open<CDlgHSLNew>(kFollowMoistureTitle, 32983);
    typeAll(form->m_pGrid, {{0, "HSL_HG_ST", "31"}, {0, "HSL_HG_GT", "25"}});
  }
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select HSL_HSLV from HanShuiLv where SYBH = '1'")), 24.0);
  {
    auto form = open<CDlgMDNew>(kFollowDensityTitle, 32984);
    CDataGrid* g = form->m_pGrid;
    ASSERT_EQ(rowOf(g, "1", 1), 0);
    typeAll(g, {{0, "MD_HD_SYTJ", "60"}, {0, "MD_HD_STZ", "118"}, {1, "MD_HD_SYTJ", "60"}, {1, "MD_HD_STZ", "118.5"}});
  }
  auto ring = [this](const char* column, int number) {
    return valueAfterRestart(
        QStringLiteral("select %1 from MiDuHDRec where SYBH = '1' and SYXH = ?").arg(QLatin1String(column)), {number});
  };
  EXPECT_STORED(ring("MD_HD_SYHSL", 1), 24.0);
  EXPECT_STORED(ring("MD_HD_GMD", 1), 1.59);
  EXPECT_STORED(ring("MD_HD_GMD", 2), 1.59);
  {
    auto form = open<CDlgHSLNew>(kFollowMoistureTitle, 32983);
    ASSERT_EQ(rowOf(form->m_pGrid, "1", 1), 0);
    typeAll(form->m_pGrid, {{0, "HSL_HG_ST", "31.05"}});
  }
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select HSL_HSLV from HanShuiLv where SYBH = '1'")), 24.2);
  for (int n : {1, 2}) EXPECT_STORED(ring("MD_HD_SYHSL", n), 24.2);
  EXPECT_STORED(ring("MD_HD_GMD", 1), 1.58);
  EXPECT_STORED(ring("MD_HD_GMD", 2), 1.59);
}

// Relative density beside Gs 2.65, a density of 1.80 and a moisture of 20 %
// (ρd 1.50): loosest 1400 and 1420 g, densest 1600, 1610 and 1660 g in
// 1000 cm3, 计算: Dr 1.62 × (1.50 − 1.41) / (0.21 × 1.50) = 0.46. The density
// corrected to 1.70 in the density summary table (ρd 1.42): Dr
// 1.62 × 0.01 / (0.21 × 1.42) = 0.05 is stored at once, before 相对密度 is
// opened again.
TEST_F(ResultsFollowTest, ADensityCorrectedInItsSummaryReachesTheRelativeDensity) {
  exec(QStringLiteral("update ShiYang set SY_XDMSD = -1 where SYBH = '1'"));
  exec(QStringLiteral("update BiZhong set BZ_BZV = 2.65 where SYBH = '1'"));
  exec(QStringLiteral("update MiDu set MD_MDV = 1.80 where SYBH = '1'"));
  exec(QStringLiteral("update HanShuiLv set HSL_HSLV = 20 where SYBH = '1'"));
  const QString dr = QStringLiteral("select XDMD_XDMDZ from XDMiDu where SYBH = '1'");
  {
    auto form = open<CDlgXDMSD>(QStringLiteral("相对密度"), 32792);
    CDataGrid* g = form->m_pGrid;
    for (const char* m : {"1400", "1420"}) {
      const int r = newRow(g);
      typeAll(g, {{r, "MINXDMD_SYTJ", "1000"}, {r, "MINXDMD_SYZL", m}});
    }
    form->SelectPage(1);
    for (const char* m : {"1600", "1610", "1660"}) {
      const int r = newRow(g);
      typeAll(g, {{r, "MAXXDMD_SYTJ", "1000"}, {r, "MAXXDMD_SYZL", m}});
    }
    form->OnCalculate();
  }
  EXPECT_STORED(valueAfterRestart(dr), 0.46);
  {
    theApp().m_nFormCommandId = cmd::DensitySummary;
    theApp().m_strFormTitle = QStringLiteral("密度 - 汇总表");
    auto summary = std::make_unique<CDlgGrid>();
    summary->resize(1200, 700);
    summary->show();
    summary->EnsureInitialUpdate();
    CDataGrid* g = summary->m_pGrid;
    ASSERT_NE(g, nullptr);
    int row = -1;
    for (int r = 0; r < g->RecordCount(); ++r)
      if (cell(g, r, "SYBH").toString() == QLatin1String("1")) row = r;
    ASSERT_GE(row, 0);
    typeAll(g, {{row, "MD_MDV", "1.70"}});
    // Read by another connection, the summary table still open.
    EXPECT_STORED(valueAfterRestart(dr), 0.05);
  }
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select XDMD_MINGMD from XDMiDu where SYBH = '1'")), 1.41);
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select XDMD_MAXGMD from XDMiDu where SYBH = '1'")), 1.62);
  const QStringList tables{QStringLiteral("XDMinMiDu"), QStringLiteral("XDMaxMiDu"), QStringLiteral("XDMiDu")};
  const QString before = stored(tables);
  {
    auto form = open<CDlgXDMSD>(QStringLiteral("相对密度"), 32792);
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edit1126"))->text(), QStringLiteral("0.05"));
    form->OnCalculate();
  }
  EXPECT_EQ(stored(tables).toStdString(), before.toStdString());
}

// The organic matter content of a dichromate determination and the fine
// fraction's moisture take a typed value (a laboratory that has only the
// result): it is stored, and stands while an input of its row is missing.
TEST_F(ResultsFollowTest, TwoResultsTakeATypedValueWhileAnInputIsMissing) {
  {
    auto form = open<CDlgFxfYjz>(kFollowDichromateTitle, 32950);
    ASSERT_TRUE(type(form->m_pGrid, 0, QStringLiteral("YJZ_HX_YJZHL"), QStringLiteral("3.15")));
    ASSERT_TRUE(type(form->m_pGrid, 0, QStringLiteral("YJZ_HX_TYZL"), QStringLiteral("0.5")));
    EXPECT_DOUBLE_EQ(cell(form->m_pGrid, 0, QStringLiteral("YJZ_HX_YJZHL")).toDouble(), 3.15);
    form->OnCalculate();
  }
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select YJZ_HX_YJZHL from YouJiZhiHXRec where SYBH = '1'")), 3.15);
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select YJZ_YJZHL from YouJiZhi where SYBH = '1'")), 3.15);
  {
    auto form = open<CDlgHSLCJT>(kFollowFineTitle, 32941);
    ASSERT_TRUE(type(form->m_pGrid, 0, QStringLiteral("CJTHSL"), QStringLiteral("27.5")));
    ASSERT_TRUE(type(form->m_pGrid, 0, QStringLiteral("TRHSL"), QStringLiteral("20")));
    EXPECT_DOUBLE_EQ(cell(form->m_pGrid, 0, QStringLiteral("CJTHSL")).toDouble(), 27.5);
    ASSERT_TRUE(form->m_pGrid->Update());
  }
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select CJTHSL from HanShuiLvCJTRec where SYBH = '1'")), 27.5);
}
}  // namespace

// A determination another program stores with its readings alone (no row
// result beside them) gets its row's results and the specimen's average from
// the test's rule in the same write, as the form would have shown them; a
// reading corrected there afterwards moves them again.
TEST_F(ResultsFollowTest, RowsStoredWithTheirReadingsAloneGetTheirResultsFromTheRule) {
  const struct Case {
    const char* test;
    const char* insert;     // ZK1-1's row 1, its readings
    const char* correct;    // then a reading corrected
    const char* rowResult;  // the row's result column
    double due, corrected;  // the row's result before and after
    const char* summary;    // "table.column" of the average
  } cases[] = {
      // (45.2 - 40.2) / (40.2 - 15.2); then (46.2 - 40.2) / 25.
      {"moisture", "HanShuiLvHGRec (GCSY,ZKBH,SYBH,SYXH,HSL_SFCY,HSL_HG_HH,HSL_HG_HZ,HSL_HG_HZST,HSL_HG_HZGT) "
                   "values (?,'ZK1','1',1,-1,'T12',15.2,45.2,40.2)",
       "update HanShuiLvHGRec set HSL_HG_HZST = 46.2", "HSL_HG_HSLREC", 20.0, 24.0, "HanShuiLv.HSL_HSLV"},
      // (165.123 - 45.123) / 60; then (171.123 - 45.123) / 60.
      {"density", "MiDuHDRec (GCSY,ZKBH,SYBH,SYXH,MD_HD_SYCY,MD_HD_HDH,MD_HD_HDZL,MD_HD_SYTJ,MD_HD_HSTZ) "
                  "values (?,'ZK1','1',1,-1,'R5',45.123,60,165.123)",
       "update MiDuHDRec set MD_HD_HSTZ = 171.123", "MD_HD_SMD", 2.0, 2.10, "MiDu.MD_MDV"},
      // 15 / (140 + 15 - 145.6) = 1.5957 × 0.9982 = 1.59; then 15 / (140 + 15 - 145.4).
      {"specific gravity", "BiZhongBZPRec (GCSY,ZKBH,SYBH,SYXH,BZ_BZP_SFCY,BZ_BZP_WD,BZ_BZP_PZYT,BZ_BZP_YTBZ,BZ_BZP_GT,"
                           "BZ_BZP_PZYTGT) values (?,'ZK1','1',1,-1,20,140,0.9982,15,145.6)",
       "update BiZhongBZPRec set BZ_BZP_PZYTGT = 145.4", "BZ_BZP_BZREC", 1.59, 1.56, "BiZhong.BZ_BZV"},
      // (33.14 - 32.95) / (33.14 - 23.14) = 1.9; then (33.14 - 32.64) / 10 = 5.0.
      {"organic matter by ignition", "YouJiZhiZSRec (GCSY,ZKBH,SYBH,SYXH,YJZ_SFCY,YJZ_ZS_GGH,YJZ_ZS_GGZ,YJZ_ZS_GGST,"
                                     "YJZ_ZS_GGGT) values (?,'ZK1','1',1,-1,'1',23.14,33.14,32.95)",
       "update YouJiZhiZSRec set YJZ_ZS_GGGT = 32.64", "YJZ_ZS_YJZHL", 1.9, 5.0, "YouJiZhi.YJZ_YJZHL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.test);
    const QString table = QString::fromLatin1(c.insert).section(QLatin1Char(' '), 0, 0);
    const QStringList summary = QString::fromLatin1(c.summary).split(QLatin1Char('.'));
    auto rowResult = [&] {
      return value(QStringLiteral("select %1 from %2 where SYBH = '1' and SYXH = 1").arg(QLatin1String(c.rowResult), table));
    };
    auto average = [&] {
      return value(QStringLiteral("select %1 from %2 where SYBH = '1'").arg(summary[1], summary[0]));
    };
    CADODataBase other;
    ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
    storedresults::Install(other);
    ASSERT_TRUE(other.Execute(QStringLiteral("insert into ") + QString::fromLatin1(c.insert), {project}))
        << other.GetLastError().toStdString();
    EXPECT_STORED(rowResult(), c.due);
    EXPECT_STORED(average(), c.due);
    ASSERT_TRUE(other.Execute(QString::fromLatin1(c.correct) + QStringLiteral(" where SYBH = '1' and SYXH = 1")));
    EXPECT_STORED(rowResult(), c.corrected);
    EXPECT_STORED(average(), c.corrected);
  }
}
