#include "peda/forms/FormTestSupport.h"
#include "peda/forms/physical/CDlgBZ.h"
#include "peda/forms/physical/CDlgBZNew.h"
#include "platform/ui/ColorEdit.h"

namespace {
const QString kGravityTitle = QStringLiteral("比重【比重瓶法】");

class SpecificGravityFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("insert into BZP (BZP_BH, BZP_ZL, PZBZ) values ('B5', 30.125, 0)")));
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("insert into BZPYT (BZPYT_PH, BZPYT_WD, BZPYT_ZL, PZBZ) values ('B5', 20, 130.52, 0)")));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_BZ")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_BZ")});
  }
};

TEST_F(SpecificGravityFormTest, ClassicFormUsesTheCalibrationOfTheTemperature) {
  auto form = open<CDlgBZ>(kGravityTitle, 32795);
  CDataGrid* g = form->m_pGrid;
  int r = newRow(g);
  ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_WD"), QStringLiteral("20")));
  ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_PH"), QStringLiteral("B5")));
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("BZ_BZP_ZL")).toDouble(), 30.125);
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("BZ_BZP_YTBZ")).toDouble(), 0.9982);  // the shipped water table
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("BZ_BZP_PZYT")).toDouble(), 130.52);
  ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_GT"), QStringLiteral("15")));
  ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_PZYTGT"), QStringLiteral("139.92")));
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("BZ_BZP_YTZL")).toDouble(), 5.6);
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("BZ_BZP_BZREC")).toDouble(), 2.67);
  // Another temperature without calibration: said so, and no mass of another temperature is used.
  ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_WD"), QStringLiteral("20.5")));
  EXPECT_TRUE(paneHas(QStringLiteral("比重瓶 B5 没有 20.5℃ 的瓶+水质量标定值")));
  EXPECT_TRUE(cell(g, r, QStringLiteral("BZ_BZP_PZYT")).isNull());
  EXPECT_TRUE(cell(g, r, QStringLiteral("BZ_BZP_BZREC")).isNull());
  ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_WD"), QStringLiteral("20")));
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("BZ_BZP_BZREC")).toDouble(), 2.67);
  // A second determination typed as its result.
  r = newRow(g);
  ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_BZREC"), QStringLiteral("2.71")));
  form->OnCalculate();
  EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edit1118"))->text(), QStringLiteral("2.69"));
  auto* diff = form->findChild<CColorEdit*>(QStringLiteral("edit1198"));
  EXPECT_EQ(diff->text(), QStringLiteral("0.04"));
  EXPECT_EQ(diff->TextColor(), QColor(255, 0, 0));
  // The summary row did not exist: the form makes it.
  EXPECT_STORED(value(QStringLiteral("select BZ_BZV from BiZhong where SYBH = '1'")), 2.69);
  EXPECT_STORED(value(QStringLiteral("select BZ_PXC from BiZhong where SYBH = '1'")), 0.04);
  EXPECT_EQ(value(QStringLiteral("select BZ_SYFF from BiZhong where SYBH = '1'")).toString(), QStringLiteral("比重瓶法"));
  EXPECT_EQ(value(QStringLiteral("select count(*) from BiZhongBZPRec where BZ_BZP_PJZ = 2.69")).toInt(), 2);
  form.reset();
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select BZ_BZV from BiZhong where SYBH = '1'")), 2.69);
}

// What no soil gives is named with its row while it stands: a specific
// gravity outside 2.0-3.5 (a reading typed with a digit too many) is kept as
// the readings give it and named; the line goes once the reading is put
// right, as the line of a negative mass goes, and as the line of a missing
// calibration goes once the temperature is set back. The temperature typed
// again as it stands brings back the table's water after a typed one.
TEST_F(SpecificGravityFormTest, AnImpossibleResultIsNamedUntilTheReadingIsPutRight) {
  auto form = open<CDlgBZ>(kGravityTitle, 32795);
  CDataGrid* g = form->m_pGrid;
  const int r = newRow(g);
  ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_WD"), QStringLiteral("20")));
  ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_PH"), QStringLiteral("B5")));
  ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_GT"), QStringLiteral("15")));
  const struct {
    const char *field, *typed;
    double gs;            // 0: none
    const char* named;    // "" for no line of the row
  } steps[] = {
      // 130.52 + 15 - 145.11 = 0.41 g of water displaced: 15 / 0.41 x 0.9982 = 36.52.
      {"BZ_BZP_PZYTGT", "145.11", 36.52, "比重试验:试样ZK1-1第1条记录的比重36.52超出合理范围(2.0~3.5),请检查"},
      {"BZ_BZP_PZYTGT", "139.92", 2.67, ""},
      {"BZ_BZP_GT", "-15", 0, "比重试验:试样ZK1-1第1条记录的干土质量-15不能为负,比重未计算"},
      {"BZ_BZP_GT", "15", 2.67, ""},
      {"BZ_BZP_WD", "21", 0,
       "比重试验:试样ZK1-1第1条记录的比重瓶 B5 没有 21℃ 的瓶+水质量标定值,瓶+水质量已清空,请补充标定或直接输入"},
      {"BZ_BZP_WD", "20", 2.67, ""},
      // 15 / 5.6 x 0.9990 = 2.676
      {"BZ_BZP_YTBZ", "0.9990", 2.68, ""},
      {"BZ_BZP_WD", "20", 2.67, ""},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(type(g, r, QString::fromLatin1(step.field), QString::fromLatin1(step.typed)));
    if (step.gs > 0) EXPECT_DOUBLE_EQ(cell(g, r, "BZ_BZP_BZREC").toDouble(), step.gs) << step.typed;
    else EXPECT_TRUE(cell(g, r, "BZ_BZP_BZREC").isNull()) << step.typed;
    const QStringList lines = pane.filter(QStringLiteral("比重试验:试样ZK1-1第1条记录的"));
    if (*step.named) EXPECT_EQ(lines, QStringList{QString::fromUtf8(step.named)}) << step.typed;
    else EXPECT_TRUE(lines.isEmpty()) << step.typed << ": " << lines.join(QLatin1Char('\n')).toStdString();
  }
}

// Typed by keys: a dry mass below zero is named with its row and column and
// gives no result (the reading stays as typed); the displaced water, which
// the technician may weigh otherwise, takes typing and gives the result.
TEST_F(SpecificGravityFormTest, ANegativeMassIsNamedAndATypedDisplacedWaterIsUsed) {
  auto form = open<CDlgBZ>(kGravityTitle, 32795);
  CDataGrid* g = form->m_pGrid;
  auto typeIn = [&](int row, const char* field, const QString& text) {
    focusCell(form.get(), g, row, QString::fromLatin1(field));
    keys(text);
    press(Qt::Key_Return);
  };
  int r = newRow(g);
  typeIn(r, "BZ_BZP_WD", QStringLiteral("20"));
  typeIn(r, "BZ_BZP_PH", QStringLiteral("B5"));
  typeIn(r, "BZ_BZP_GT", QStringLiteral("-15"));
  typeIn(r, "BZ_BZP_PZYTGT", QStringLiteral("139.92"));
  ASSERT_TRUE(g->Update());
  EXPECT_TRUE(paneHas(QStringLiteral("比重试验:试样ZK1-1第1条记录的干土质量-15不能为负,比重未计算")))
      << pane.join('\n').toStdString();
  auto stored = [this](const char* column, int number) {
    return valueAfterRestart(
        QStringLiteral("select %1 from BiZhongBZPRec where SYBH = '1' and SYXH = ?").arg(QLatin1String(column)),
        {number});
  };
  EXPECT_STORED(stored("BZ_BZP_GT", 1), -15.0);
  EXPECT_STORED(stored("BZ_BZP_BZREC", 1), QVariant());
  EXPECT_STORED(stored("BZ_BZP_YTZL", 1), QVariant());

  // A second determination: dry soil 15 g and the displaced water typed (5.6 g).
  r = newRow(g);
  typeIn(r, "BZ_BZP_WD", QStringLiteral("20"));
  typeIn(r, "BZ_BZP_GT", QStringLiteral("15"));
  typeIn(r, "BZ_BZP_YTZL", QStringLiteral("5.6"));
  ASSERT_TRUE(g->Update());
  EXPECT_STORED(stored("BZ_BZP_YTZL", 2), 5.6);
  EXPECT_STORED(stored("BZ_BZP_BZREC", 2), 2.67);  // 15 / 5.6 × 0.9982
}

TEST_F(SpecificGravityFormTest, StandardFormOneSeededRowPerSpecimen) {
  summaryRow(QStringLiteral("BiZhong"), QStringLiteral("ZK1"), QStringLiteral("1"));
  auto form = open<CDlgBZNew>(kGravityTitle, 32985);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 2);
  EXPECT_EQ(value(QStringLiteral("select group_concat(SYXH || '/' || BZ_BZP_SFCY) from BiZhongBZPRec")).toString(), QStringLiteral("1/-1,1/-1"));
  ASSERT_TRUE(type(g, 0, QStringLiteral("BZ_BZP_BZREC"), QStringLiteral("2.70")));
  form->OnCalculate();
  EXPECT_STORED(value(QStringLiteral("select BZ_BZV from BiZhong where SYBH = '1'")), 2.70);
  EXPECT_TRUE(value(QStringLiteral("select BZ_PXC from BiZhong where SYBH = '1'")).isNull());
  EXPECT_EQ(value(QStringLiteral("select BZ_PXCD from BiZhong where SYBH = '1'")).toInt(), 0);
  // Only existing summary rows are updated by this form.
  EXPECT_EQ(count(QStringLiteral("BiZhong")), 1);
  form->close();
  EXPECT_EQ(count(QStringLiteral("BiZhongBZPRec")), 1);  // the unused row of ZK1-2 went
}

// A bottle calibrated again for later work (B5 with water at 20 ℃ 130.52 g,
// then 130.82 g; its mass 30.125 g, then 30.200 g) moves nothing of a test
// typed with it: correcting a reading of that test works with the bottle as
// its row took it (15 / (130.52 + 15 - 139.90) x 0.9982 = 2.66, not 2.53 on
// the new calibration), in the database the moment the row is written; 计算
// applies the bottle tables as they stand now to the whole test and says so.
TEST_F(SpecificGravityFormTest, ABottleCalibratedAgainReachesAnEarlierTestOnlyByCalculate) {
  summaryRow(QStringLiteral("BiZhong"), QStringLiteral("ZK1"), QStringLiteral("1"));
  const QString stored = QStringLiteral("select %1 from BiZhongBZPRec where ZKBH = 'ZK1' and SYBH = '1' and SYXH = 1");
  const QString summary = QStringLiteral("select BZ_BZV from BiZhong where ZKBH = 'ZK1' and SYBH = '1'");
  for (const bool standard : {false, true}) {
    SCOPED_TRACE(standard ? "standard form" : "classic form");
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update BZP set BZP_ZL = 30.125 where BZP_BH = 'B5'")));
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update BZPYT set BZPYT_ZL = 130.52 where BZPYT_PH = 'B5'")));
    exec(QStringLiteral("delete from BiZhongBZPRec"));
    auto openForm = [&]() -> std::unique_ptr<CPEDAFormView> {
      if (standard) return open<CDlgBZNew>(kGravityTitle, 32985);
      return open<CDlgBZ>(kGravityTitle, 32795);
    };
    auto grid = [&](CPEDAFormView* form) {
      return standard ? static_cast<CDlgBZNew*>(form)->m_pGrid : static_cast<CDlgBZ*>(form)->m_pGrid;
    };
    auto calculate = [&](CPEDAFormView* form) {
      if (standard) static_cast<CDlgBZNew*>(form)->OnCalculate();
      else static_cast<CDlgBZ*>(form)->OnCalculate();
    };
    {
      auto form = openForm();
      CDataGrid* g = grid(form.get());
      const int r = standard ? rowOf(g, "1", 1) : newRow(g);
      ASSERT_GE(r, 0);
      ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_WD"), QStringLiteral("20")));
      ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_PH"), QStringLiteral("B5")));
      ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_GT"), QStringLiteral("15")));
      ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_PZYTGT"), QStringLiteral("139.92")));
      ASSERT_TRUE(g->Update());
      calculate(form.get());
    }
    EXPECT_STORED(value(stored.arg(QLatin1String("BZ_BZP_BZREC"))), 2.67);
    EXPECT_STORED(value(summary), 2.67);

    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update BZP set BZP_ZL = 30.2 where BZP_BH = 'B5'")));
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update BZPYT set BZPYT_ZL = 130.82 where BZPYT_PH = 'B5'")));
    auto form = openForm();
    CDataGrid* g = grid(form.get());
    const int r = rowOf(g, "1", 1);
    ASSERT_GE(r, 0);
    ASSERT_TRUE(type(g, r, QStringLiteral("BZ_BZP_PZYTGT"), QStringLiteral("139.90")));
    ASSERT_TRUE(g->Update());
    EXPECT_STORED(valueAfterRestart(stored.arg(QLatin1String("BZ_BZP_PZYT"))), 130.52);
    EXPECT_STORED(valueAfterRestart(stored.arg(QLatin1String("BZ_BZP_YTZL"))), 5.62);
    EXPECT_STORED(valueAfterRestart(stored.arg(QLatin1String("BZ_BZP_BZREC"))), 2.66);
    EXPECT_STORED(valueAfterRestart(summary), 2.66);

    // 计算 takes the bottle's mass and calibration as the tables give them now.
    pane.clear();
    calculate(form.get());
    EXPECT_STORED(value(stored.arg(QLatin1String("BZ_BZP_ZL"))), 30.2);
    EXPECT_STORED(value(stored.arg(QLatin1String("BZ_BZP_PZYT"))), 130.82);
    EXPECT_STORED(value(stored.arg(QLatin1String("BZ_BZP_YTZL"))), 5.92);
    EXPECT_STORED(value(stored.arg(QLatin1String("BZ_BZP_BZREC"))), 2.53);  // 15 / 5.92 x 0.9982
    EXPECT_STORED(value(summary), 2.53);
    EXPECT_TRUE(paneHas(QStringLiteral("比重试验:试样ZK1-1第1条记录的比重瓶B5按试验仪器配置表现在的瓶质量30.200g、"
                                       "瓶+水质量130.820g、水比重0.9982重新计算")))
        << pane.join(QLatin1Char('\n')).toStdString();
    // A temperature the calibration table does not list keeps what the row took.
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update BZPYT set BZPYT_WD = 21 where BZPYT_PH = 'B5'")));
    pane.clear();
    calculate(form.get());
    EXPECT_STORED(value(stored.arg(QLatin1String("BZ_BZP_PZYT"))), 130.82);
    EXPECT_STORED(value(summary), 2.53);
    EXPECT_TRUE(paneHas(QStringLiteral("比重试验:试样ZK1-1第1条记录的比重瓶B5没有20℃的瓶+水质量标定值,保留该次测定的瓶+水质量")))
        << pane.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update BZPYT set BZPYT_WD = 20 where BZPYT_PH = 'B5'")));
    form.reset();
  }
}
}  // namespace
