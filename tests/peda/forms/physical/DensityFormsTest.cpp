#include <QDir>

#include "common/SpecimenFlags.h"
#include "peda/core/PedaGlobals.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/forms/physical/CDlgMD.h"
#include "peda/forms/physical/CDlgMDNew.h"
#include "platform/ui/ColorEdit.h"

namespace {
const QString kDensityTitle = QStringLiteral("密度【环刀法】");

class DensityFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into HUANDAO (HD_HHAO, HD_HZHONG, HD_HTIJI, PZBZ) values ('R5', 45.123, 60, 0), ('R6', 40, 60, 1)")));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_MIDU")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_MIDU")});
    exec(QStringLiteral("insert into HanShuiLv (GCSY,ZKBH,SYBH,HSL_HSLV) values (?, 'ZK1', '1', 20.5)"), {project});
  }
  QVariant row(const char* column, int syxh, const QString& specimen = QStringLiteral("1")) {
    return value(QStringLiteral("select %1 from MiDuHDRec where SYBH = ? and SYXH = ?").arg(QLatin1String(column)), {specimen, syxh});
  }
};

TEST_F(DensityFormTest, ClassicFormRingsDensitiesAndTheMoistureThatFollows) {
  auto form = open<CDlgMD>(kDensityTitle, 32794);
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(count(QStringLiteral("MiDuHDRec")) + count(QStringLiteral("MiDu")), 0);  // opening writes nothing

  // A ring of the table: its mass and volume; the soil mass, wet and dry density follow.
  int r = newRow(g);
  ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_HDH"), QStringLiteral("R5")));
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("MD_HD_HDZL")).toDouble(), 45.123);
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("MD_HD_SYTJ")).toDouble(), 60.0);
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("MD_HD_SYHSL")).toDouble(), 20.5);
  ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_HSTZ"), QStringLiteral("165.456")));
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("MD_HD_STZ")).toDouble(), 120.333);
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("MD_HD_SMD")).toDouble(), 2.01);
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("MD_HD_GMD")).toDouble(), 1.66);
  // A ring of another configuration set is not known here.
  r = newRow(g);
  ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_HDH"), QStringLiteral("R6")));
  EXPECT_TRUE(paneHas(QStringLiteral("密度试验:试验仪器配置表中没有R6这个环刀")));
  EXPECT_TRUE(cell(g, r, QStringLiteral("MD_HD_HDZL")).isNull());
  ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_HDH"), QStringLiteral("R5")));
  ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_STZ"), QStringLiteral("121.533")));
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("MD_HD_HSTZ")).toDouble(), 166.656);
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("MD_HD_SMD")).toDouble(), 2.03);
  form->OnCalculate();
  EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edit1108"))->text(), QStringLiteral("2.02"));
  EXPECT_EQ(form->findChild<CColorEdit*>(QStringLiteral("edit1198"))->text(), QStringLiteral("0.02"));
  EXPECT_STORED(value(QStringLiteral("select MD_MDV from MiDu where SYBH = '1'")), 2.02);
  EXPECT_STORED(value(QStringLiteral("select MD_PXC from MiDu where SYBH = '1'")), 0.02);
  EXPECT_EQ(value(QStringLiteral("select MD_PXCD || MD_SYFF from MiDu where SYBH = '1'")).toString(), QStringLiteral("-1环刀法"));

  // The moisture content changes later: the rows follow with their dry densities.
  exec(QStringLiteral("update HanShuiLv set HSL_HSLV = 25 where SYBH = '1'"));
  form->RefreshGrid();
  EXPECT_STORED(row("MD_HD_SYHSL", 1), 25.0);
  EXPECT_STORED(row("MD_HD_GMD", 1), 1.60);
  EXPECT_STORED(row("MD_HD_GMD", 2), 1.62);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("MD_HD_GMD")).toDouble(), 1.60);

  // Where the moisture test supplies w the cell is locked, tinted and names its source.
  EXPECT_TRUE(g->Column(QStringLiteral("MD_HD_SYHSL")).Locked());
  EXPECT_TRUE(g->Column(QStringLiteral("MD_HD_SYHSL")).HeaderColor().isValid());
  QString tip;
  form->OnFetchCellTipsGrid(form->m_pGrid, 0, g->ColumnIndex(QStringLiteral("MD_HD_SYHSL")), 0, tip);
  EXPECT_TRUE(tip.contains(QStringLiteral("含水率试验成果 25.00%"))) << tip.toStdString();
  EXPECT_FALSE(type(g, 0, QStringLiteral("MD_HD_SYHSL"), QStringLiteral("30")));
  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty())
    form->grab().save(QDir(shots).filePath(QStringLiteral("density_classic.png")));

  // ZK1-2 has no moisture result: no dry density rather than one equal to the wet density.
  form->MoveNextSpecimen();
  EXPECT_FALSE(g->Column(QStringLiteral("MD_HD_SYHSL")).Locked());
  r = newRow(g);
  ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_SYTJ"), QStringLiteral("60")));
  ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_STZ"), QStringLiteral("120")));
  EXPECT_DOUBLE_EQ(cell(g, r, QStringLiteral("MD_HD_SMD")).toDouble(), 2.0);
  EXPECT_TRUE(cell(g, r, QStringLiteral("MD_HD_GMD")).isNull());
  // A moisture typed there stays through "计算" and gives the dry density.
  ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_SYHSL"), QStringLiteral("25")));
  ASSERT_TRUE(g->Update());
  form->OnCalculate();
  EXPECT_STORED(row("MD_HD_SYHSL", 1, QStringLiteral("2")), 25.0);
  EXPECT_STORED(row("MD_HD_GMD", 1, QStringLiteral("2")), 1.60);
  // A ticked row without a result is named beside the average it left out.
  r = newRow(g);
  ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_HDZL"), QStringLiteral("-5")));
  EXPECT_TRUE(paneHas(QStringLiteral("环刀质量不能小于零")));
  ASSERT_TRUE(g->Update());
  form->OnCalculate();
  EXPECT_TRUE(paneHas(QStringLiteral("密度【环刀法】:试样ZK1-2有1次参与平均的测定没有结果")));
  EXPECT_STORED(value(QStringLiteral("select MD_MDV from MiDu where SYBH = '2'")), 2.0);
  r = 0;
  // A volume of zero: no density, and the pane says why.
  ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_SYTJ"), QStringLiteral("0")));
  EXPECT_TRUE(cell(g, r, QStringLiteral("MD_HD_SMD")).isNull());
  EXPECT_TRUE(paneHas(QStringLiteral("试样体积必须大于零")));
}

// Rows stored without a moisture content take the specimen's moisture
// result and their dry density as they are stored, and the standard form
// shows them so; a result the moisture test gives later reaches them as it
// is stored, and the form shows it with a refresh. A specimen without a
// result keeps its rows' own, and the pane says why their dry density is
// missing.
TEST_F(DensityFormTest, StandardFormShowsTheMoistureResultAndTheDryDensity) {
  ASSERT_TRUE(exec(
      QStringLiteral("insert into MiDuHDRec (GCSY,ZKBH,SYBH,SYXH,MD_HD_SYCY,MD_HD_SYTJ,MD_HD_STZ,MD_HD_SMD) values "
                     "(?,'ZK1','1',1,-1,60,118.8,1.98), (?,'ZK1','2',1,-1,60,117,1.95)"),
      {project, project}));
  auto form = open<CDlgMDNew>(kDensityTitle, 32984);
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  const int first = rowOf(g, "1", 1), second = rowOf(g, "2", 1);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_DOUBLE_EQ(cell(g, first, "MD_HD_SYHSL").toDouble(), 20.5);
  EXPECT_DOUBLE_EQ(cell(g, first, "MD_HD_GMD").toDouble(), 1.64);  // 1.98 / 1.205
  EXPECT_STORED(row("MD_HD_GMD", 1), 1.64);
  EXPECT_TRUE(cell(g, second, "MD_HD_SYHSL").isNull());
  EXPECT_TRUE(cell(g, second, "MD_HD_GMD").isNull());
  EXPECT_TRUE(paneHas(QStringLiteral("密度试验:试样ZK1-2没有含水率成果,干密度暂不计算")));

  ASSERT_TRUE(
      exec(QStringLiteral("insert into HanShuiLv (GCSY,ZKBH,SYBH,HSL_HSLV) values (?, 'ZK1', '2', 25.0)"), {project}));
  form->RefreshGrid();
  const int again = rowOf(g, "2", 1);
  EXPECT_DOUBLE_EQ(cell(g, again, "MD_HD_SYHSL").toDouble(), 25.0);
  EXPECT_DOUBLE_EQ(cell(g, again, "MD_HD_GMD").toDouble(), 1.56);  // 1.95 / 1.25
  EXPECT_STORED(row("MD_HD_GMD", 1, QStringLiteral("2")), 1.56);
}

TEST_F(DensityFormTest, StandardFormAveragesIntoRowsAndSummaries) {
  summaryRow(QStringLiteral("MiDu"), QStringLiteral("ZK1"), QStringLiteral("1"));
  summaryRow(QStringLiteral("MiDu"), QStringLiteral("ZK1"), QStringLiteral("2"));
  {
    auto form = open<CDlgMDNew>(kDensityTitle, 32984);
    EXPECT_EQ(form->m_pGrid->RecordCount(), 4);
    EXPECT_TRUE(form->m_pGrid->Column(QStringLiteral("ZKBH")).Merge());
  }
  EXPECT_EQ(count(QStringLiteral("MiDuHDRec")), 0);  // unused rows go with the form

  auto form = open<CDlgMDNew>(kDensityTitle, 32984);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 4);
  // ZK1-1: 1.98 and 2.02; ZK1-2: 1.95 with a second determination that does not take part.
  const struct {
    int row;
    const char* soil;
  } rows[] = {{0, "118.8"}, {1, "121.2"}, {2, "117"}, {3, "120"}};
  for (const auto& x : rows) {
    ASSERT_TRUE(type(g, x.row, QStringLiteral("MD_HD_SYTJ"), QStringLiteral("60")));
    // ZK1-1's rows take its moisture result (20.5 %); ZK1-2 has none, its moisture is typed.
    if (x.row >= 2) ASSERT_TRUE(type(g, x.row, QStringLiteral("MD_HD_SYHSL"), QStringLiteral("20")));
    ASSERT_TRUE(type(g, x.row, QStringLiteral("MD_HD_STZ"), QString::fromLatin1(x.soil)));
  }
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("MD_HD_SYHSL")).toDouble(), 20.5);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("MD_HD_GMD")).toDouble(), 1.64);  // 1.98 / 1.205
  EXPECT_DOUBLE_EQ(cell(g, 3, QStringLiteral("MD_HD_GMD")).toDouble(), 1.67);  // 2.00 / 1.20
  // A changed moisture content brings the dry density along at once.
  ASSERT_TRUE(type(g, 3, QStringLiteral("MD_HD_SYHSL"), QStringLiteral("10")));
  EXPECT_DOUBLE_EQ(cell(g, 3, QStringLiteral("MD_HD_GMD")).toDouble(), 1.82);
  // The moisture test's result is a proposal that names its source; the
  // ring specimen's own moisture typed over it stays, with its dry density,
  // through "计算" and a refresh.
  QString tip;
  form->OnFetchCellTipsGrid(form->m_pGrid, 0, g->ColumnIndex(QStringLiteral("MD_HD_SYHSL")), 1, tip);
  EXPECT_TRUE(tip.contains(QStringLiteral("含水率取自本试样的含水率试验成果 20.50%"))) << tip.toStdString();
  ASSERT_TRUE(type(g, 0, QStringLiteral("MD_HD_SYHSL"), QStringLiteral("22")));
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("MD_HD_GMD")).toDouble(), 1.62);  // 1.98 / 1.22
  ASSERT_TRUE(tick(g, 3, QStringLiteral("MD_HD_SYCY")));
  form->OnCalculate();
  form->RefreshGrid();
  EXPECT_STORED(value(QStringLiteral("select MD_HD_SYHSL from MiDuHDRec where SYBH = '1' and SYXH = 1")), 22.0);
  EXPECT_STORED(value(QStringLiteral("select MD_HD_GMD from MiDuHDRec where SYBH = '1' and SYXH = 1")), 1.62);
  EXPECT_STORED(value(QStringLiteral("select MD_HD_SYHSL from MiDuHDRec where SYBH = '1' and SYXH = 2")), 20.5);
  EXPECT_DOUBLE_EQ(cell(g, 1, QStringLiteral("MD_HD_PJZ")).toDouble(), 2.0);
  EXPECT_DOUBLE_EQ(cell(g, 1, QStringLiteral("MD_HD_PXC")).toDouble(), 0.04);
  EXPECT_TRUE(cell(g, 3, QStringLiteral("MD_HD_PXC")).isNull());
  EXPECT_STORED(value(QStringLiteral("select MD_MDV from MiDu where SYBH = '1'")), 2.0);
  EXPECT_STORED(value(QStringLiteral("select MD_PXC from MiDu where SYBH = '1'")), 0.04);
  EXPECT_STORED(value(QStringLiteral("select MD_MDV from MiDu where SYBH = '2'")), 1.95);
  EXPECT_TRUE(value(QStringLiteral("select MD_PXC from MiDu where SYBH = '2'")).isNull());
  EXPECT_EQ(value(QStringLiteral("select MD_PXCD from MiDu where SYBH = '2'")).toInt(), 0);
  form.reset();
  EXPECT_EQ(count(QStringLiteral("MiDuHDRec")), 4);  // rows in use stay
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select MD_MDV from MiDu where SYBH = '1'")), 2.0);
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select MD_HD_PJZ from MiDuHDRec where SYBH = '1' and SYXH = 2")), 2.0);
}

// The standard form's ring moisture is a reading of the sheet where the
// specimen has no moisture result: Return moving right stops on it ("R5 ⏎
// 160 ⏎ 20.0 ⏎" puts 20.0 there, not into the next row's ring number). A
// specimen with a moisture result has it proposed there, and Return passes
// the proposal on to the next row's ring.
TEST_F(DensityFormTest, StandardFormReturnStopsOnTheRingMoistureWhereNoResultIsProposed) {
  auto form = open<CDlgMDNew>(kDensityTitle, 32984);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 4);
  g_nEnterDirection = 0;
  const struct {
    int row;
    const char* field;
    const char* text;
  } sheet[] = {{0, "MD_HD_HDH", "R5"}, {0, "MD_HD_HSTZ", "165.456"},                             // ZK1-1: 20.5 proposed
               {1, "MD_HD_HDH", "R5"}, {1, "MD_HD_HSTZ", "166.656"},                             //
               {2, "MD_HD_HDH", "R5"}, {2, "MD_HD_HSTZ", "160"},    {2, "MD_HD_SYHSL", "20.0"},  // ZK1-2: none
               {3, "MD_HD_HDH", "R5"}, {3, "MD_HD_HSTZ", "164.4"},  {3, "MD_HD_SYHSL", "21.5"}};
  focusCell(form.get(), g, 0, QStringLiteral("MD_HD_HDH"));
  for (const auto& step : sheet) {
    ASSERT_EQ(g->CurrentRow(), step.row) << step.field << " " << step.text;
    ASSERT_EQ(g->Column(g->CurrentColumn()).DataField().toStdString(), step.field) << "row " << step.row;
    keys(QString::fromLatin1(step.text));
    press(Qt::Key_Return);
  }
  if (g->DataChanged()) ASSERT_TRUE(g->Update());
  EXPECT_FALSE(paneHas(QStringLiteral("这个环刀"))) << pane.join(QLatin1Char('\n')).toStdString();
  EXPECT_STORED(row("MD_HD_SYHSL", 1), 20.5);
  EXPECT_STORED(row("MD_HD_GMD", 1), 1.66);  // 2.00555 / 1.205
  EXPECT_STORED(row("MD_HD_SYHSL", 1, QStringLiteral("2")), 20.0);
  EXPECT_STORED(row("MD_HD_GMD", 1, QStringLiteral("2")), 1.60);  // 1.91462 / 1.20
  EXPECT_STORED(row("MD_HD_SYHSL", 2, QStringLiteral("2")), 21.5);
  EXPECT_TRUE(g->IsEntryStop(2, g->ColumnIndex(QStringLiteral("MD_HD_SYHSL"))));
  EXPECT_FALSE(g->IsEntryStop(0, g->ColumnIndex(QStringLiteral("MD_HD_SYHSL"))));
  shot(form.get(), QStringLiteral("density_standard_ring_moisture.png"));
}

// A ring moisture typed in the standard form is the ring specimen's own: the
// classic form, opened after the moisture result changed (20.5 to 20.2),
// shows it as typed (locked with the column, its tip and a pane line saying
// it differs from the result) and never puts the result over it; the row
// that took the result follows it. Opening the classic form changes nothing
// stored.
TEST_F(DensityFormTest, ClassicFormKeepsARingMoistureTypedInTheStandardForm) {
  {
    auto form = open<CDlgMDNew>(kDensityTitle, 32984);
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    const int first = rowOf(g, "1", 1);
    ASSERT_GE(first, 0);
    ASSERT_TRUE(type(g, first, QStringLiteral("MD_HD_HDH"), QStringLiteral("R5")));
    ASSERT_TRUE(type(g, first, QStringLiteral("MD_HD_HSTZ"), QStringLiteral("165.456")));
    ASSERT_TRUE(type(g, first, QStringLiteral("MD_HD_SYHSL"), QStringLiteral("20.4")));
    const int second = rowOf(g, "1", 2);
    ASSERT_TRUE(type(g, second, QStringLiteral("MD_HD_HDH"), QStringLiteral("R5")));
    ASSERT_TRUE(type(g, second, QStringLiteral("MD_HD_HSTZ"), QStringLiteral("166.656")));
    ASSERT_TRUE(!g->DataChanged() || g->Update());
    exec(QStringLiteral("update HanShuiLv set HSL_HSLV = 20.2 where SYBH = '1'"));
    form->RefreshGrid();
  }
  EXPECT_STORED(row("MD_HD_SYHSL", 1), 20.4);
  EXPECT_TRUE(row("MD_HD_SYHSLQZ", 1).isNull()) << "marked typed";
  EXPECT_STORED(row("MD_HD_SYHSL", 2), 20.2);
  auto stored = [this] {
    return value(QStringLiteral("select group_concat(SYXH || ':' || ifnull(MD_HD_SYHSL, '-') || ',' || ifnull(MD_HD_SYHSLQZ, '-') "
                                "|| ',' || ifnull(MD_HD_GMD, '-'), ' ') from (select * from MiDuHDRec where SYBH = '1' order by SYXH)"))
        .toString();
  };
  const QString before = stored();

  auto form = open<CDlgMD>(kDensityTitle, 32794);
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->RecordCount(), 2);
  EXPECT_EQ(stored().toStdString(), before.toStdString()) << "opening the classic form changes nothing stored";
  const int first = rowOf(g, "1", 1), second = rowOf(g, "1", 2);
  EXPECT_DOUBLE_EQ(cell(g, first, "MD_HD_SYHSL").toDouble(), 20.4);
  EXPECT_DOUBLE_EQ(cell(g, second, "MD_HD_SYHSL").toDouble(), 20.2);
  const int column = g->ColumnIndex(QStringLiteral("MD_HD_SYHSL"));
  EXPECT_TRUE(g->Column(column).Locked());
  EXPECT_FALSE(type(g, first, QStringLiteral("MD_HD_SYHSL"), QStringLiteral("20.2")));
  QString tip;
  form->OnFetchCellTipsGrid(form->m_pGrid, 0, column, first, tip);
  EXPECT_EQ(tip.toStdString(), "含水率20.40%是输入的环刀试样含水率,不随含水率试验成果改变(含水率试验成果为20.20%)");
  form->OnFetchCellTipsGrid(form->m_pGrid, 0, column, second, tip);
  EXPECT_TRUE(tip.contains(QStringLiteral("含水率试验成果 20.20%"))) << tip.toStdString();
  EXPECT_TRUE(paneHas(QStringLiteral("密度试验(环刀试样含水率):试样ZK1-1第1条记录的含水率20.40%是输入的环刀试样含水率,"
                                     "与含水率试验成果20.20%不同,保留输入值,干密度按输入值计算")))
      << pane.join(QLatin1Char('\n')).toStdString();
  // 计算 takes the moisture result again: the typed one stays.
  form->OnCalculate();
  EXPECT_EQ(stored().toStdString(), before.toStdString());
}

// The classic form locks the ring moisture of every specimen shown whose
// moisture test has a result, the first one shown after opening included:
// 30 typed there would be put back to 25.0 (and ρd 1.46 to 1.52) without a
// word when the specimen is shown again.
TEST_F(DensityFormTest, ClassicFormLocksTheRingMoistureOfTheFirstSpecimenShown) {
  exec(QStringLiteral("update HanShuiLv set HSL_HSLV = 25 where SYBH = '1'"));
  ASSERT_TRUE(exec(QStringLiteral("insert into MiDuHDRec (GCSY,ZKBH,SYBH,SNBH,SYXH,MD_HD_SYCY,MD_HD_SYTJ,MD_HD_STZ,MD_HD_SMD) "
                                  "values (?,'ZK1','1','ZK1-1',1,-1,100,190,1.90)"),
                   {project}));
  auto form = open<CDlgMD>(kDensityTitle, 32794);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 1);
  EXPECT_TRUE(g->Column(QStringLiteral("MD_HD_SYHSL")).Locked());
  EXPECT_FALSE(type(g, 0, QStringLiteral("MD_HD_SYHSL"), QStringLiteral("30")));
  form.reset();
  EXPECT_STORED(row("MD_HD_SYHSL", 1), 25.0);
  EXPECT_STORED(row("MD_HD_GMD", 1), 1.52);
}
}  // namespace

// A density no soil has (ring and soil typed with a digit too many) is kept
// and named with the specimen, the record and the column, in both forms, as
// a soil mass that gives no density is; each line goes once the mass is put
// right.
TEST_F(DensityFormTest, AnImpossibleDensityIsNamedWithItsRowUntilTheMassIsPutRight) {
  ASSERT_TRUE(exec(QStringLiteral("insert into MiDuHDRec (GCSY,ZKBH,SYBH,SYXH,MD_HD_SYCY) values (?,'ZK1','1',1,-1)"),
                   {project}));
  const struct {
    const char* ringWet;
    double density;    // 0: none
    const char* line;  // what the pane says of the row; "" nothing
  } steps[] = {
      // 252.123 - 45.123 = 207 g in 60 cm3.
      {"252.123", 3.45, "密度试验:试样ZK1-1第1条记录的密度3.45g/cm3超出合理范围(大于0且不超过3g/cm3),请检查"},
      {"165.456", 2.01, ""},
      {"40", 0, "密度试验:试样ZK1-1第1条记录的湿土质量必须大于零,该次测定的密度未计算"},
      {"165.456", 2.01, ""},
  };
  for (const bool standard : {false, true}) {
    SCOPED_TRACE(standard ? "standard form" : "classic form");
    std::unique_ptr<CPEDAFormView> form;
    if (standard) form = open<CDlgMDNew>(kDensityTitle, 32984);
    else form = open<CDlgMD>(kDensityTitle, 32794);
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    const int r = rowOf(g, "1", 1);
    ASSERT_GE(r, 0);
    ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_HDH"), QStringLiteral("R5")));
    for (const auto& step : steps) {
      ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_HSTZ"), QString::fromLatin1(step.ringWet)));
      if (step.density > 0) EXPECT_DOUBLE_EQ(cell(g, r, "MD_HD_SMD").toDouble(), step.density) << step.ringWet;
      else EXPECT_TRUE(cell(g, r, "MD_HD_SMD").isNull()) << step.ringWet;
      const QStringList lines = pane.filter(QStringLiteral("密度试验:试样ZK1-1"));
      if (*step.line) EXPECT_EQ(lines, QStringList{QString::fromUtf8(step.line)}) << step.ringWet;
      else EXPECT_TRUE(lines.isEmpty()) << step.ringWet << ": " << lines.join(QLatin1Char('|')).toStdString();
    }
    ASSERT_TRUE(g->Update());
    form->close();
  }
}

// A ring measured again for later work (R1 40 g / 100 cm3 re-measured at
// 41 g / 99 cm3) moves nothing of a test typed with it: correcting a reading
// of that test later works with the ring as its row took it (ρ 191/100 = 1.91,
// not 190/99 = 1.92), in the database the moment the row is written (as a
// program killed then leaves it); renaming the specimen moves nothing; 计算
// applies the ring table as it stands now to the whole test and says so.
TEST_F(DensityFormTest, ARingMeasuredAgainReachesAnEarlierTestOnlyByCalculate) {
  ASSERT_TRUE(theApp().m_dbConfig.Execute(
      QStringLiteral("insert into HUANDAO (HD_HHAO, HD_HZHONG, HD_HTIJI, PZBZ) values ('R1', 40, 100, 0)")));
  summaryRow(QStringLiteral("MiDu"), QStringLiteral("ZK1"), QStringLiteral("1"));
  const QString stored = QStringLiteral("select %1 from MiDuHDRec where ZKBH = 'ZK1' and SYBH = ? and SYXH = 1");
  const QString summary = QStringLiteral("select MD_MDV from MiDu where ZKBH = 'ZK1' and SYBH = ?");
  for (const bool standard : {false, true}) {
    SCOPED_TRACE(standard ? "standard form" : "classic form");
    const QString sp = standard ? QStringLiteral("1R") : QStringLiteral("1");
    const QString renamed = standard ? QStringLiteral("1") : QStringLiteral("1R");
    auto openForm = [&]() -> std::unique_ptr<CPEDAFormView> {
      if (standard) return open<CDlgMDNew>(kDensityTitle, 32984);
      return open<CDlgMD>(kDensityTitle, 32794);
    };
    auto grid = [&](CPEDAFormView* form) {
      return standard ? static_cast<CDlgMDNew*>(form)->m_pGrid : static_cast<CDlgMD*>(form)->m_pGrid;
    };
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update HUANDAO set HD_HZHONG = 40, HD_HTIJI = 100 where HD_HHAO = 'R1'")));
    exec(QStringLiteral("delete from MiDuHDRec"));
    {
      auto form = openForm();
      CDataGrid* g = grid(form.get());
      int r = standard ? rowOf(g, "1R", 1) : newRow(g);
      ASSERT_GE(r, 0);
      ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_HDH"), QStringLiteral("R1")));
      ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_HSTZ"), QStringLiteral("230")));
      ASSERT_TRUE(g->Update());
    }
    EXPECT_STORED(value(stored.arg(QLatin1String("MD_HD_SMD")), {sp}), 1.90);
    EXPECT_STORED(value(summary, {sp}), 1.90);

    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update HUANDAO set HD_HZHONG = 41, HD_HTIJI = 99 where HD_HHAO = 'R1'")));
    auto form = openForm();
    CDataGrid* g = grid(form.get());
    EXPECT_STORED(value(stored.arg(QLatin1String("MD_HD_HDZL")), {sp}), 40.0);
    const int r = rowOf(g, standard ? "1R" : "1", 1);
    ASSERT_GE(r, 0);
    ASSERT_TRUE(type(g, r, QStringLiteral("MD_HD_HSTZ"), QStringLiteral("231")));
    EXPECT_DOUBLE_EQ(cell(g, r, "MD_HD_SMD").toDouble(), 1.91) << "shown while the row is typed";
    ASSERT_TRUE(g->Update());
    // As a program ended right now leaves the database.
    EXPECT_STORED(valueAfterRestart(stored.arg(QLatin1String("MD_HD_STZ")), {sp}), 191.0);
    EXPECT_STORED(valueAfterRestart(stored.arg(QLatin1String("MD_HD_SMD")), {sp}), 1.91);
    EXPECT_STORED(valueAfterRestart(stored.arg(QLatin1String("MD_HD_GMD")), {sp}), 1.59);  // 1.91 / 1.205
    EXPECT_STORED(valueAfterRestart(summary, {sp}), 1.91);
    EXPECT_DOUBLE_EQ(cell(g, r, "MD_HD_SMD").toDouble(), 1.91) << "shown after the store";
    form.reset();

    // The specimen renamed by this program: nothing stored moves.
    {
      CADOTransaction tx(theApp().m_dbProject);
      ASSERT_TRUE(exec(QStringLiteral("update ShiYang set SYBH = ? where GCSY = ? and ZKBH = 'ZK1' and SYBH = ?"),
                       {renamed, project, sp}));
      QString error;
      ASSERT_TRUE(specimen::MoveTestRows(theApp().m_dbProject, project, {QStringLiteral("ZK1"), sp},
                                         {QStringLiteral("ZK1"), renamed}, &error))
          << error.toStdString();
      ASSERT_TRUE(tx.Commit());
    }
    EXPECT_STORED(value(stored.arg(QLatin1String("MD_HD_HDZL")), {renamed}), 40.0);
    EXPECT_STORED(value(stored.arg(QLatin1String("MD_HD_SMD")), {renamed}), 1.91);
    EXPECT_STORED(value(summary, {renamed}), 1.91);

    // 计算 applies the ring table as it stands to the whole test, and says so.
    pane.clear();
    form = openForm();
    if (standard) static_cast<CDlgMDNew*>(form.get())->OnCalculate();
    else static_cast<CDlgMD*>(form.get())->OnCalculate();
    EXPECT_STORED(value(stored.arg(QLatin1String("MD_HD_HDZL")), {renamed}), 41.0);
    EXPECT_STORED(value(stored.arg(QLatin1String("MD_HD_SYTJ")), {renamed}), 99.0);
    EXPECT_STORED(value(stored.arg(QLatin1String("MD_HD_SMD")), {renamed}), 1.92);  // 190 / 99
    EXPECT_STORED(value(summary, {renamed}), 1.92);
    EXPECT_TRUE(paneHas(QStringLiteral("密度试验:试样ZK1-%1第1条记录的环刀R1按试验仪器配置表现在的质量41.000g、体积99.000cm3重新计算")
                            .arg(renamed)))
        << pane.join(QLatin1Char('\n')).toStdString();
    form.reset();
  }
}
