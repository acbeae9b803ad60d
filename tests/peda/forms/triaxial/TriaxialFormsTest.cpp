#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/triaxial/CTriaxialRecordPage.h"
#include "peda/forms/triaxial/TriaxialForms.h"
#include "peda/forms/triaxial/TriaxialTestTitles.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ui/TabCtrlEx.h"
#include "peda/forms/TestDateChecks.h"

namespace {

using triaxtest::kCD;
using triaxtest::kCU;
using triaxtest::kUU;

// Specimens flagged for all three methods; the included series of the shipped
// configuration is 100, 200, 300, 400 kPa. Apparatus T1 has the ring
// coefficient of the worked examples (1.5 N/0.01mm).
class TriaxialFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("insert into SZYQ_CS (SZY_BH, SZY_GHXS, PZBZ) values ('T1', 1.5, 0)")));
    const QStringList all{QStringLiteral("SY_BGBP"), QStringLiteral("SY_GJBP"), QStringLiteral("SY_GJPS")};
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, all);
    t.addSpecimen(QStringLiteral("ZK'2"), QStringLiteral("3"), 4.0, all);
  }
  template <typename Form>
  std::unique_ptr<Form> openForm(const QString& title, unsigned command) {
    auto form = open<Form>(title, command);
    EXPECT_NE(form->RecordPage(), nullptr);
    return form;
  }
  static QComboBox* combo(QWidget* form, const char* name) { return form->findChild<QComboBox*>(QLatin1String(name)); }
  static QLineEdit* edit(QWidget* form, const char* name) { return form->findChild<QLineEdit*>(QLatin1String(name)); }
  static void chooseApparatus(QWidget* form, const QString& number) {
    QComboBox* c = combo(form, "combo1102");
    const int i = c->findText(number);
    ASSERT_GE(i, 0);
    c->setCurrentIndex(i);
    emit c->activated(i);
  }
  // The row of the grid whose pressure column holds `pressure`.
  static int rowOf(CDataGrid* g, const QString& field, double pressure) {
    for (int r = 0; r < g->RecordCount(); ++r)
      if (std::abs(g->Column(field).CellValue(r).toDouble() - pressure) < 1e-6) return r;
    return -1;
  }
  // Types a row's cells, field by field, and writes the row.
  static void typeRow(CDataGrid* g, int row, const QList<QPair<QString, QString>>& cells) {
    for (const auto& [field, text] : cells) ASSERT_TRUE(type(g, row, field, text)) << field.toStdString();
    ASSERT_TRUE(g->Update());
  }
  // One stage of the worked example: 3.91 cm, 8.0 cm high, 200 g; 5.0 cm3 drained, 0.2 cm settled.
  void stageRows(CTriaxialForm* form, const QList<double>& pressures) {
    CTriaxialRecordPage* page = form->RecordPage();
    CDataGrid* g = form->m_pGrid;
    ASSERT_TRUE(page->SelectTab(form->Method().tabOf(triaxial::TabKind::DensityBefore)));
    for (double p : pressures) {
      const int r = rowOf(g, QStringLiteral("SZ_MD_WY"), p);
      ASSERT_GE(r, 0) << p;
      typeRow(g, r, {{QStringLiteral("SZ_MD_SYZJS"), QStringLiteral("3.91")}, {QStringLiteral("SZ_MD_SYZJZ"), QStringLiteral("3.91")},
                     {QStringLiteral("SZ_MD_SYZJX"), QStringLiteral("3.91")}, {QStringLiteral("SZ_MD_SYGD"), QStringLiteral("8.0")},
                     {QStringLiteral("SZ_MD_STZL"), QStringLiteral("200")}});
      EXPECT_EQ(g->Column(QStringLiteral("SZ_MD_MD")).CellText(r), QStringLiteral("2.08"));
    }
    const int consolidation = form->Method().tabOf(triaxial::TabKind::Consolidation);
    if (consolidation < 0) return;
    ASSERT_TRUE(page->SelectTab(consolidation));
    for (double p : pressures) {
      const int r = rowOf(g, QStringLiteral("SZ_GJPS_WY"), p);
      ASSERT_GE(r, 0) << p;
      typeRow(g, r, {{QStringLiteral("SZ_GJPS_PSL"), QStringLiteral("5.0")}, {QStringLiteral("SZ_GJPS_GJXCL"), QStringLiteral("0.2")}});
    }
  }
  // Adds a shear reading on the shear tab.
  static void reading(CDataGrid* g, const QList<QPair<QString, QString>>& cells) {
    const int r = newRow(g);
    typeRow(g, r, cells);
  }
  QVariant shear(const QString& table, const QString& column, double pressure, const QString& borehole = QStringLiteral("ZK1")) {
    return value(QStringLiteral("select %1 from %2 where ZKBH = ? and SZ_JQ_WY = ?").arg(column, table), {borehole, pressure});
  }
};

TEST_F(TriaxialFormTest, CuSpecimenFromScratchKeepsEverythingAfterARestart) {
  {
    auto form = openForm<CDlgSZGJNPS>(kCU, 32819);
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(combo(form.get(), "combo1090")->currentText(), QStringLiteral("ZK1-1  ZK1-1"));
    // Opening shows the density rows of the series for the new specimen.
    EXPECT_EQ(g->RecordCount(), 4);
    EXPECT_EQ(count(QStringLiteral("SanZouMiDu")), 0) << "laid out for typing, not stored";
    EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("button1094"))->isEnabled());

    chooseApparatus(form.get(), QStringLiteral("T1"));
    EXPECT_EQ(edit(form.get(), "edit1228")->text(), QStringLiteral("1.50"));
    edit(form.get(), "edit1101")->setText(QStringLiteral("0.08"));
    stageRows(form.get(), {100, 200, 300});

    ASSERT_TRUE(form->RecordPage()->SelectTab(2));
    EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("button1094"))->isEnabled());
    EXPECT_EQ(g->RecordCount(), 0);
    for (double p : {100.0, 200.0, 300.0})
      reading(g, {{QStringLiteral("SZ_JQ_WY"), QString::number(p)}, {QStringLiteral("SZ_JQ_ZXBX"), QStringLiteral("80")},
                  {QStringLiteral("SZ_JQ_GHDS"), QStringLiteral("60")}, {QStringLiteral("SZ_JQ_KXSYL"), QStringLiteral("20")}});
    // Worked by hand: hv 7.8587 cm, Ac 11.5869 cm2; e = 1.02 %, q = 90 x 10 / 11.706 = 76.88 kPa.
    EXPECT_EQ(g->Column(QStringLiteral("SZ_JQ_ZXYB")).CellText(0), QStringLiteral("1.02"));
    EXPECT_STORED(shear(QStringLiteral("SanZouGjNpsJq"), QStringLiteral("SZ_JQ_YLC"), 100), 76.88);
    EXPECT_STORED(shear(QStringLiteral("SanZouGjNpsJq"), QStringLiteral("SZ_JQ_DYL"), 300), 376.88);
    EXPECT_STORED(shear(QStringLiteral("SanZouGjNpsJq"), QStringLiteral("SZ_JQ_YXDYL"), 100), 156.88);
    EXPECT_STORED(shear(QStringLiteral("SanZouGjNpsJq"), QStringLiteral("SZ_JQ_YLB"), 100), 1.96);
    EXPECT_STORED(shear(QStringLiteral("SanZouGjNpsJq"), QStringLiteral("SZ_JQ_YXYLH"), 100), 118.44);
    // The first reading numbers and takes part; the next ones number on.
    EXPECT_EQ(value(QStringLiteral("select group_concat(SYXH || ':' || SZ_JQ_SYCY || ':' || SZ_JQ_SFFZ) from SanZouGjNpsJq")).toString(),
              QStringLiteral("1:-1:0,2:-1:0,3:-1:0"));

    combo(form.get(), "combo1146")->setEditText(QStringLiteral("王工"));
    combo(form.get(), "combo1147")->setEditText(QStringLiteral("O'Neil"));
    combo(form.get(), "combo1149")->setEditText(QStringLiteral("李工"));
    form->findChild<QDateEdit*>(QStringLiteral("date1098"))->setDate(QDate(2021, 3, 5));
    form->SetStrength(12.34, 25.06, -1, 30.0);
    form->close();
  }
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select SZ_GJBPSL || '/' || SZ_GJBPSJ || '/' || SZ_SYDATE || '/' || SZ_JSFZR || '/' || "
                                             "SZ_GJNPS_SZY from SanZhou where ZKBH = 'ZK1'"))
                .toString(),
            QStringLiteral("12.3/25.1/2021-3-5/O'Neil/T1"));
  // A pair with one member missing stores NULL for it.
  EXPECT_TRUE(valueAfterRestart(QStringLiteral("select SZ_GJBPSYXL from SanZhou where ZKBH = 'ZK1'")).isNull());
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select SZ_GJBPSYXJ from SanZhou where ZKBH = 'ZK1'")), 30.0);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select SZ_GHXS || '/' || SZ_JQSL from SanZouRec where ZKBH = 'ZK1' and SZ_SYFF = '固结不排水'"))
                .toString(),
            QStringLiteral("1.5/0.08"));
  // A tab left after a reading keeps its whole series.
  EXPECT_EQ(count(QStringLiteral("SanZouGjps")), 4);

  auto again = openForm<CDlgSZGJNPS>(kCU, 32819);
  EXPECT_EQ(combo(again.get(), "combo1102")->currentText(), QStringLiteral("T1"));
  EXPECT_EQ(edit(again.get(), "edit1228")->text(), QStringLiteral("1.50"));
  EXPECT_EQ(edit(again.get(), "edit1101")->text(), QStringLiteral("0.08"));
  EXPECT_EQ(edit(again.get(), "edit1212")->text(), QStringLiteral("12.3"));
  EXPECT_EQ(edit(again.get(), "edit1214")->text(), QString());
  EXPECT_EQ(combo(again.get(), "combo1147")->currentText(), QStringLiteral("O'Neil"));
  EXPECT_EQ(again->findChild<QDateEdit*>(QStringLiteral("date1098"))->date(), QDate(2021, 3, 5));
  ASSERT_TRUE(again->RecordPage()->SelectTab(2));
  EXPECT_EQ(again->m_pGrid->RecordCount(), 3);
  EXPECT_EQ(again->m_pGrid->Column(QStringLiteral("SZ_JQ_YLC")).CellText(0), QStringLiteral("76.88"));
}

// A density no soil has (the height typed where the mass goes: 200 cm and
// 8 g give 0.00) is shown as the readings give it and named with the
// specimen and the row's confining pressure; the line goes once the
// readings are put right.
TEST_F(TriaxialFormTest, AnImpossibleDensityIsNamedUntilTheReadingsArePutRight) {
  auto form = openForm<CDlgSZNGJNPS>(kUU, 32818);
  CTriaxialRecordPage* page = form->RecordPage();
  CDataGrid* g = form->m_pGrid;
  ASSERT_TRUE(page->SelectTab(form->Method().tabOf(triaxial::TabKind::DensityBefore)));
  const int r = rowOf(g, QStringLiteral("SZ_MD_WY"), 200);
  ASSERT_GE(r, 0);
  const QString line =
      QStringLiteral("三轴试验:试样ZK1-1围压200kPa的密度0.00g/cm3超出合理范围(大于0且不超过3g/cm3),请检查");
  typeRow(g, r,
          {{QStringLiteral("SZ_MD_SYZJS"), QStringLiteral("3.91")},
           {QStringLiteral("SZ_MD_SYZJZ"), QStringLiteral("3.91")},
           {QStringLiteral("SZ_MD_SYZJX"), QStringLiteral("3.91")},
           {QStringLiteral("SZ_MD_SYGD"), QStringLiteral("200")},
           {QStringLiteral("SZ_MD_STZL"), QStringLiteral("8.0")}});
  EXPECT_EQ(g->Column(QStringLiteral("SZ_MD_MD")).CellText(r), QStringLiteral("0"));
  EXPECT_EQ(pane.filter(QStringLiteral("三轴试验:试样ZK1-1围压200kPa的")), QStringList{line});
  typeRow(
      g, r,
      {{QStringLiteral("SZ_MD_SYGD"), QStringLiteral("8.0")}, {QStringLiteral("SZ_MD_STZL"), QStringLiteral("200")}});
  EXPECT_EQ(g->Column(QStringLiteral("SZ_MD_MD")).CellText(r), QStringLiteral("2.08"));
  EXPECT_TRUE(pane.filter(QStringLiteral("三轴试验:试样ZK1-1围压200kPa的")).isEmpty())
      << pane.join(QLatin1Char('\n')).toStdString();
}

// Each tab lays out the series rows of a specimen without any, shown and not
// stored: changing tabs, the specimen or closing stores and deletes nothing.
// The first value typed into them stores the tab's series, each row as laid
// out.
TEST_F(TriaxialFormTest, SeriesRowsAreLaidOutPerTabAndStoredWithTheFirstValueTyped) {
  auto form = openForm<CDlgSZGJNPS>(kCU, 32819);
  CTriaxialRecordPage* page = form->RecordPage();
  CDataGrid* g = form->m_pGrid;
  const QString cu = QStringLiteral("SZ_SYFF = '固结不排水'");
  EXPECT_EQ(g->RecordCount(), 4);
  EXPECT_EQ(count(QStringLiteral("SanZouMiDu")), 0);
  // Another method's rows of the same specimen are neither shown nor touched.
  exec(QStringLiteral("insert into SanZouGjps (GCSY,ZKBH,SYBH,SZ_SYFF,SZ_GJPS_WY,SZ_GJPS_PSL) values (?,'ZK1','1','固结排水',100,9)"),
       {project});

  ASSERT_TRUE(page->SelectTab(1));
  EXPECT_EQ(count(QStringLiteral("SanZouGjps"), cu), 0);
  ASSERT_EQ(g->RecordCount(), 4);
  for (int r = 0; r < 4; ++r) EXPECT_DOUBLE_EQ(cell(g, r, "SZ_GJPS_WY").toDouble(), 100.0 * (r + 1)) << r;
  // A pressure typed stores the series with it.
  ASSERT_TRUE(type(g, 3, QStringLiteral("SZ_GJPS_WY"), QStringLiteral("450")));
  if (g->DataChanged()) ASSERT_TRUE(g->Update());
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select group_concat(SZ_GJPS_WY) from SanZouGjps where GCSY = ? and SZ_SYFF = '固结不排水'"),
                              {project})
                .toString(),
            QStringLiteral("100.0,200.0,300.0,450.0"));
  ASSERT_TRUE(page->SelectTab(3));
  EXPECT_EQ(g->RecordCount(), 4);
  EXPECT_EQ(count(QStringLiteral("SanZouFyl")), 0);
  ASSERT_TRUE(page->SelectTab(1));
  EXPECT_EQ(count(QStringLiteral("SanZouGjps"), cu), 4) << "nothing stored is deleted";
  EXPECT_EQ(count(QStringLiteral("SanZouGjps")), 5);

  // The next specimen shows its own rows laid out; nothing is stored for it.
  form->MoveNextSpecimen();
  EXPECT_EQ(form->CurrentIndex(), 1);
  EXPECT_EQ(g->RecordCount(), 4);
  EXPECT_EQ(count(QStringLiteral("SanZouGjps"), QStringLiteral("ZKBH = 'ZK''2'")), 0);
  // No summary row for a specimen without readings.
  EXPECT_EQ(count(QStringLiteral("SanZhou")), 0);
  form->MoveNextSpecimen();  // already the last: nothing happens
  EXPECT_EQ(form->CurrentIndex(), 1);
  form.reset();
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select count(*) from SanZouGjps where GCSY = ?"), {project}).toInt(), 5);
  for (const char* table : {"SanZouMiDu", "SanZouFyl"}) EXPECT_EQ(count(QLatin1String(table)), 0) << table;
}

// The date and the staff are stored the moment their box is left, before
// the specimen or the form is left, for a specimen without readings too;
// passing through a box stores nothing.
TEST_F(TriaxialFormTest, TheStaffAndTheDateAreStoredWhenTheirBoxIsLeft) {
  auto form = openForm<CDlgSZGJNPS>(kCU, 32819);
  const QString staffSql = QStringLiteral("select ifnull(SZ_SYFZR, '') || '/' || ifnull(SZ_JSFZR, '') from SanZhou where ZKBH = 'ZK1' and SYBH = '1'");
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), combo(form.get(), "combo1147"), QString()));
  leaveBox();
  EXPECT_EQ(valueAfterRestart(staffSql).toString(), QStringLiteral("<no row>"));
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), combo(form.get(), "combo1146"), QStringLiteral("Wang")));
  leaveBox();
  EXPECT_EQ(valueAfterRestart(staffSql).toString(), QStringLiteral("Wang/"));
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), combo(form.get(), "combo1147"), QStringLiteral("Li")));
  leaveBox(Qt::Key_Return);
  EXPECT_EQ(valueAfterRestart(staffSql).toString(), QStringLiteral("Wang/Li"));
  EXPECT_EQ(count(QStringLiteral("SanZouMiDu")), 0) << "the series laid out stays unstored";
}

// The apparatus SZ01 of the shipped configuration has the ring coefficient
// 3.952 N/0.01mm: it is shown, computed with and stored as 3.952.
TEST_F(TriaxialFormTest, TheRingCoefficientIsUsedAsTheApparatusTableGivesIt) {
  auto form = openForm<CDlgSZGJNPS>(kCU, 32819);
  CDataGrid* g = form->m_pGrid;
  chooseApparatus(form.get(), QStringLiteral("SZ01"));
  EXPECT_EQ(edit(form.get(), "edit1228")->text(), QStringLiteral("3.952"));
  stageRows(form.get(), {100});
  ASSERT_TRUE(form->RecordPage()->SelectTab(2));
  reading(g, {{QStringLiteral("SZ_JQ_WY"), QStringLiteral("100")}, {QStringLiteral("SZ_JQ_ZXBX"), QStringLiteral("80")},
              {QStringLiteral("SZ_JQ_GHDS"), QStringLiteral("60")}, {QStringLiteral("SZ_JQ_KXSYL"), QStringLiteral("20")}});
  // 60 × 3.952 × 10 / 11.70607 = 202.56 kPa (3.95 would give 202.46).
  EXPECT_STORED(shear(QStringLiteral("SanZouGjNpsJq"), QStringLiteral("SZ_JQ_YLC"), 100), 202.56);
  form->findChild<QPushButton*>(QStringLiteral("button1094"))->click();
  EXPECT_STORED(shear(QStringLiteral("SanZouGjNpsJq"), QStringLiteral("SZ_JQ_YLC"), 100), 202.56);
  form->MoveNextSpecimen();
  EXPECT_STORED(value(QStringLiteral("select SZ_GHXS from SanZouRec where ZKBH = 'ZK1' and SZ_SYFF = '固结不排水'")), 3.952);
  form->MovePrevSpecimen();
  EXPECT_EQ(edit(form.get(), "edit1228")->text(), QStringLiteral("3.952"));
  chooseApparatus(form.get(), QStringLiteral("T1"));
  EXPECT_EQ(edit(form.get(), "edit1228")->text(), QStringLiteral("1.50")) << "two decimals at least";
}

// Readings typed before the consolidation table of the stage is filled give
// no strain or deviator, and the pane says what is missing.
TEST_F(TriaxialFormTest, ShearReadingsWithoutTheConsolidationTableSayWhatIsMissing) {
  auto form = openForm<CDlgSZGJPS>(kCD, 32820);
  CDataGrid* g = form->m_pGrid;
  chooseApparatus(form.get(), QStringLiteral("T1"));
  CTriaxialRecordPage* page = form->RecordPage();
  ASSERT_TRUE(page->SelectTab(form->Method().tabOf(triaxial::TabKind::DensityBefore)));
  const int r = rowOf(g, QStringLiteral("SZ_MD_WY"), 100);
  typeRow(g, r, {{QStringLiteral("SZ_MD_SYZJS"), QStringLiteral("3.91")}, {QStringLiteral("SZ_MD_SYZJZ"), QStringLiteral("3.91")},
                 {QStringLiteral("SZ_MD_SYZJX"), QStringLiteral("3.91")}, {QStringLiteral("SZ_MD_SYGD"), QStringLiteral("8.0")},
                 {QStringLiteral("SZ_MD_STZL"), QStringLiteral("200")}});
  ASSERT_TRUE(page->SelectTab(form->Method().shearTab()));
  reading(g, {{QStringLiteral("SZ_JQ_WY"), QStringLiteral("100")}, {QStringLiteral("SZ_JQ_ZXBX"), QStringLiteral("80")},
              {QStringLiteral("SZ_JQ_GHDS"), QStringLiteral("60")}, {QStringLiteral("SZ_JQ_JQPSL"), QStringLiteral("3")}});
  EXPECT_TRUE(shear(QStringLiteral("SanZouGjPsJq"), QStringLiteral("SZ_JQ_ZXYB"), 100).isNull());
  EXPECT_TRUE(paneHas(QStringLiteral("围压100kPa:固结排水表中没有该围压的记录,算不出固结后的试样高度,轴向应变和主应力差未算;请先填写固结排水表")));
  // Filled, the same reading computes.
  ASSERT_TRUE(page->SelectTab(form->Method().tabOf(triaxial::TabKind::Consolidation)));
  typeRow(g, rowOf(g, QStringLiteral("SZ_GJPS_WY"), 100),
          {{QStringLiteral("SZ_GJPS_PSL"), QStringLiteral("5.0")}, {QStringLiteral("SZ_GJPS_GJXCL"), QStringLiteral("0.2")}});
  ASSERT_TRUE(page->SelectTab(form->Method().shearTab()));
  form->findChild<QPushButton*>(QStringLiteral("button1094"))->click();
  EXPECT_STORED(shear(QStringLiteral("SanZouGjPsJq"), QStringLiteral("SZ_JQ_ZXYB"), 100), 1.02);
}

TEST_F(TriaxialFormTest, CalculateGivesTheSameValuesFromEveryTab) {
  auto form = openForm<CDlgSZGJNPS>(kCU, 32819);
  CDataGrid* g = form->m_pGrid;
  chooseApparatus(form.get(), QStringLiteral("T1"));
  stageRows(form.get(), {100});
  ASSERT_TRUE(form->RecordPage()->SelectTab(2));
  reading(g, {{QStringLiteral("SZ_JQ_WY"), QStringLiteral("100")}, {QStringLiteral("SZ_JQ_ZXBX"), QStringLiteral("80")},
              {QStringLiteral("SZ_JQ_GHDS"), QStringLiteral("60")}, {QStringLiteral("SZ_JQ_KXSYL"), QStringLiteral("20")}});
  // Readings written elsewhere (an import) carry no results and a stale major stress.
  exec(QStringLiteral("insert into SanZouGjNpsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXBX,SZ_JQ_GHDS,SZ_JQ_KXSYL,SZ_JQ_DYL) "
                      "values (?,'ZK1','1',2,100,0,60,-10,999), (?,'ZK1','1',3,400,80,60,20,999)"),
       {project, project});
  const QString all = QStringLiteral(
      "select group_concat(ifnull(SZ_JQ_ZXYB,'-') || ' ' || ifnull(SZ_JQ_YLC,'-') || ' ' || ifnull(SZ_JQ_DYL,'-') || ' ' || "
      "ifnull(SZ_JQ_YXXYL,'-') || ' ' || ifnull(SZ_JQ_YXDYL,'-') || ' ' || ifnull(SZ_JQ_YLB,'-'), '|') from "
      "(select * from SanZouGjNpsJq order by SYXH)");
  form->OnCalculate();
  const QString fromShearTab = value(all).toString();
  // ΔL 0: no strain, stress on the consolidated area; 400 kPa has no stage: nothing, not the stale 999.
  EXPECT_EQ(fromShearTab, QStringLiteral("1.02 76.88 176.88 80.0 156.88 1.96|- 77.67 177.67 110.0 187.67 1.71|- - - 380.0 - -"));
  exec(QStringLiteral("update SanZouGjNpsJq set SZ_JQ_YLC = null, SZ_JQ_DYL = 5"));
  ASSERT_TRUE(form->RecordPage()->SelectTab(0));
  form->OnCalculate();
  EXPECT_EQ(value(all).toString(), fromShearTab);
  EXPECT_TRUE(boxes.shown().isEmpty());

  // Without a ring coefficient nothing is computed.
  edit(form.get(), "edit1228")->clear();
  boxes.expect(QStringLiteral("钢环系数的值不存在!无法进行计算!"));
  form->OnCalculate();
}

TEST_F(TriaxialFormTest, CdAfterTestDensityAndShearRows) {
  auto form = openForm<CDlgSZGJPS>(kCD, 32820);
  CDataGrid* g = form->m_pGrid;
  chooseApparatus(form.get(), QStringLiteral("T1"));
  stageRows(form.get(), {100});
  ASSERT_TRUE(form->RecordPage()->SelectTab(3));
  for (const char* drained : {"1.0", "3.0"})
    reading(g, {{QStringLiteral("SZ_JQ_WY"), QStringLiteral("100")}, {QStringLiteral("SZ_JQ_ZXBX"), QStringLiteral("80")},
                {QStringLiteral("SZ_JQ_GHDS"), QStringLiteral("60")}, {QStringLiteral("SZ_JQ_JQPSL"), QLatin1String(drained)}});
  // Worked by hand: Vc = 7.8587 x 11.5869 = 91.058; Aa = (91.058 - 3) / (7.8587 - 0.08).
  EXPECT_STORED(cell(g, 1, QStringLiteral("SZ_JQ_YLC")), 79.50);
  EXPECT_STORED(cell(g, 1, QStringLiteral("SZ_JQ_YLB")), 1.80);
  EXPECT_STORED(cell(g, 1, QStringLiteral("SZ_JQ_TYB")), 3.29);

  ASSERT_TRUE(form->RecordPage()->SelectTab(1));
  const int r = rowOf(g, QStringLiteral("SZ_MD_WY"), 100);
  // The mass gets its volume and density in the write that stores it: V = hs x
  // Ac - largest drainage = 7.8 x 11.5869 - 3.0 = 87.38; 190 / 87.38 = 2.17.
  typeRow(g, r, {{QStringLiteral("SZ_MD_SYZL"), QStringLiteral("190")}});
  const QString after = QStringLiteral("select SZ_MD_SYTJ || '/' || SZ_MD_MD from SanZouMiDu1 where SZ_MD_WY = 100");
  EXPECT_EQ(valueAfterRestart(after).toString(), QStringLiteral("87.38/2.17"));
  // 200 kPa has no stage dimensions: no volume and the pane says why.
  typeRow(g, rowOf(g, QStringLiteral("SZ_MD_WY"), 200), {{QStringLiteral("SZ_MD_SYZL"), QStringLiteral("190")}});
  // Calculated from this tab: the rows are computed in the table and shown again.
  form->OnCalculate();
  EXPECT_EQ(g->Column(QStringLiteral("SZ_MD_MD")).CellText(r), QStringLiteral("2.17"));
  EXPECT_EQ(value(after).toString(), QStringLiteral("87.38/2.17"));
  EXPECT_TRUE(value(QStringLiteral("select SZ_MD_SYTJ from SanZouMiDu1 where SZ_MD_WY = 200")).isNull());
  EXPECT_TRUE(paneHas(QStringLiteral("试验后体积和密度不计算")));
  EXPECT_STORED(value(QStringLiteral("select SZ_JQ_TYB from SanZouGjPsJq where SYXH = 2")), 3.29);

  // The largest drainage corrected to 2.0 cm3 on the shear tab: the volume the
  // program worked out follows in that write, 90.38 - 2.0 = 88.38 (2.15).
  ASSERT_TRUE(form->RecordPage()->SelectTab(3));
  typeRow(g, 1, {{QStringLiteral("SZ_JQ_JQPSL"), QStringLiteral("2.0")}});
  EXPECT_EQ(valueAfterRestart(after).toString(), QStringLiteral("88.38/2.15"));
  // A volume typed stands, whatever the drainage becomes.
  ASSERT_TRUE(form->RecordPage()->SelectTab(1));
  typeRow(g, r, {{QStringLiteral("SZ_MD_SYTJ"), QStringLiteral("86.00")}});
  ASSERT_TRUE(form->RecordPage()->SelectTab(3));
  typeRow(g, 1, {{QStringLiteral("SZ_JQ_JQPSL"), QStringLiteral("3.0")}});
  EXPECT_EQ(valueAfterRestart(after).toString().section(QLatin1Char('/'), 0, 0), QStringLiteral("86.0"));
}

// After a letter typed into a number the UU and CD record pages hold the tab
// for one change; the CU page lets it go at once.
TEST_F(TriaxialFormTest, ATypeMismatchHoldsTheTabOnceExceptOnTheCuPage) {
  auto check = [this](auto form, bool holds) {
    CTriaxialRecordPage* page = form->RecordPage();
    CDataGrid* g = form->m_pGrid;
    const int shear = form->Method().shearTab();
    ASSERT_TRUE(page->SelectTab(shear));
    const int r = newRow(g);
    boxes.expect(QStringLiteral("数据类型不匹配!"));
    type(g, r, QStringLiteral("SZ_JQ_ZXBX"), QStringLiteral("abc"));
    if (g->DataChanged()) g->CancelUpdate();
    EXPECT_EQ(page->SelectTab(shear + 1), !holds) << form->Method().title.toStdString();
    EXPECT_TRUE(page->SelectTab(shear + 1)) << "held once only";
  };
  check(openForm<CDlgSZNGJNPS>(kUU, 32818), true);
  check(openForm<CDlgSZGJNPS>(kCU, 32819), false);
  check(openForm<CDlgSZGJPS>(kCD, 32820), true);
}

TEST_F(TriaxialFormTest, UuRowsMoistureAndTheTypeMismatchVeto) {
  ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T''7', 15.2, 0)")));
  auto form = openForm<CDlgSZNGJNPS>(kUU, 32818);
  CTriaxialRecordPage* page = form->RecordPage();
  CDataGrid* g = form->m_pGrid;
  EXPECT_EQ(page->TabControl()->count(), 4);
  chooseApparatus(form.get(), QStringLiteral("T1"));
  stageRows(form.get(), {100});
  ASSERT_TRUE(page->SelectTab(1));
  reading(g, {{QStringLiteral("SZ_JQ_WY"), QStringLiteral("100")}, {QStringLiteral("SZ_JQ_ZXBX"), QStringLiteral("80")},
              {QStringLiteral("SZ_JQ_GHDS"), QStringLiteral("60")}});
  EXPECT_STORED(cell(g, 0, QStringLiteral("SZ_JQ_ZXYB")), 1.00);
  EXPECT_STORED(cell(g, 0, QStringLiteral("SZ_JQ_YLC")), 74.21);

  // A letter in a number: the message, and the next tab change is refused once.
  const int r = newRow(g);
  boxes.expect(QStringLiteral("数据类型不匹配!"));
  type(g, r, QStringLiteral("SZ_JQ_ZXBX"), QStringLiteral("abc"));
  if (g->DataChanged()) g->CancelUpdate();
  EXPECT_FALSE(page->SelectTab(2));
  EXPECT_EQ(page->SelectedTab(), 1);
  ASSERT_TRUE(page->SelectTab(2));

  // Moisture before the test: a tin of the table (an apostrophe in its number) and the masses with it.
  EXPECT_EQ(g->RecordCount(), 4);
  const int m = rowOf(g, QStringLiteral("SZ_HSL_WY"), 100);
  ASSERT_TRUE(type(g, m, QStringLiteral("SZ_HSL_HZST"), QStringLiteral("45.6")));
  ASSERT_TRUE(type(g, m, QStringLiteral("SZ_HSL_HZGT"), QStringLiteral("40.1")));
  ASSERT_TRUE(type(g, m, QStringLiteral("SZ_HSL_HH"), QStringLiteral("T'7")));
  EXPECT_STORED(cell(g, m, QStringLiteral("SZ_HSL_HZL")), 15.2);
  EXPECT_STORED(cell(g, m, QStringLiteral("SZ_HSL_ST")), 30.4);
  EXPECT_STORED(cell(g, m, QStringLiteral("SZ_HSL_HSL")), 22.09);
  // The tin re-weighed for later work (16.0 g), then the row's wet mass
  // corrected 45.6 to 45.8: the row keeps the tare it took, its dry mass
  // does not move, w (45.8 - 40.1) / 24.9.
  ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update LVHE set LV_HEZHONG = 16.0 where LV_HEHAO = 'T''7'")));
  ASSERT_TRUE(type(g, m, QStringLiteral("SZ_HSL_HZST"), QStringLiteral("45.8")));
  if (g->DataChanged()) ASSERT_TRUE(g->Update());
  const QString moistureRow = QStringLiteral("select %1 from SanZouHsl where SZ_HSL_WY = 100 and SZ_HSL_SYQH = 0");
  EXPECT_DOUBLE_EQ(valueAfterRestart(moistureRow.arg(QStringLiteral("SZ_HSL_HZL"))).toDouble(), 15.2);
  EXPECT_DOUBLE_EQ(valueAfterRestart(moistureRow.arg(QStringLiteral("SZ_HSL_GT"))).toDouble(), 24.9);
  EXPECT_DOUBLE_EQ(valueAfterRestart(moistureRow.arg(QStringLiteral("SZ_HSL_HSL"))).toDouble(), 22.89);
  ASSERT_TRUE(type(g, rowOf(g, QStringLiteral("SZ_HSL_WY"), 200), QStringLiteral("SZ_HSL_HH"), QStringLiteral("X9")));
  EXPECT_TRUE(paneHas(QStringLiteral("铝盒表中没有盒号为 X9 的铝盒")));
  // A row typed on the tab gets the method and the stage.
  const int n = newRow(g);
  typeRow(g, n, {{QStringLiteral("SZ_HSL_WY"), QStringLiteral("500")}, {QStringLiteral("SZ_HSL_ST"), QStringLiteral("10")}});
  EXPECT_EQ(value(QStringLiteral("select SZ_SYFF || SZ_HSL_SYQH from SanZouHsl where SZ_HSL_WY = 500")).toString(),
            QStringLiteral("不固结不排水0"));
  ASSERT_TRUE(page->SelectTab(3));
  EXPECT_EQ(g->RecordCount(), 4) << "the next stage's rows laid out for typing";
  EXPECT_EQ(count(QStringLiteral("SanZouHsl"), QStringLiteral("SZ_HSL_SYQH = 1")), 0);
}

// Readings typed at speed: Tab between the cells, Enter until the cursor
// wraps to the next new row, and that row typed the same way (or begun with a
// double click): every value lands in the column the cursor showed.
TEST_F(TriaxialFormTest, RowsTypedAfterEnterWrapsLandInTheColumnsShown) {
  struct Case {
    const char* name;
    const char* title;
    unsigned command;
    bool doubleClick;
  };
  for (const Case c :
       {Case{"UU", "", 32818, false}, Case{"UU double click", "", 32818, true}, Case{"CD", "", 32820, false}}) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("delete from SanZouNgjNpsJq"));
    exec(QStringLiteral("delete from SanZouGjPsJq"));
    std::unique_ptr<CTriaxialForm> form;
    if (c.command == 32818) form = openForm<CDlgSZNGJNPS>(kUU, c.command);
    else form = openForm<CDlgSZGJPS>(kCD, c.command);
    chooseApparatus(form.get(), QStringLiteral("T1"));
    stageRows(form.get(), {100, 200});
    const int shearTab = form->Method().shearTab();
    ASSERT_TRUE(form->RecordPage()->SelectTab(shearTab));
    CDataGrid* g = form->m_pGrid;
    focusCell(form.get(), g, g->NewRowLine(), QStringLiteral("SZ_JQ_WY"));
    keys(QStringLiteral("100"));
    press(Qt::Key_Tab);
    keys(QStringLiteral("120"));
    press(Qt::Key_Tab);
    keys(QStringLiteral("40"));
    for (int guard = 0; guard < 20 && g->CurrentRow() == 0; ++guard) press(Qt::Key_Return);
    ASSERT_EQ(g->CurrentRow(), 1);
    ASSERT_EQ(g->Column(g->CurrentColumn()).DataField(), QStringLiteral("SZ_JQ_WY"));
    if (c.doubleClick) {
      QTableView* view = g->PaneView(g->SplitCount() - 1);
      const QPoint at = view->visualRect(view->model()->index(1, g->CurrentColumn())).center();
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      ASSERT_EQ(g->CurrentRow(), 1);
    }
    keys(QStringLiteral("200"));
    press(Qt::Key_Tab);
    keys(QStringLiteral("120"));
    press(Qt::Key_Tab);
    keys(QStringLiteral("42"));
    press(Qt::Key_Return);
    ASSERT_TRUE(g->Update());
    const QString table = form->m_pGrid->m_strTable;
    EXPECT_EQ(
        valueAfterRestart(
            QStringLiteral("select group_concat(SZ_JQ_WY || '/' || SZ_JQ_ZXBX || '/' || ifnull(SZ_JQ_GHDS, '-'), ' ') "
                           "from (select * from %1 order by SYXH)")
                .arg(table))
            .toString(),
        QStringLiteral("100.0/120.0/40.0 200.0/120.0/42.0"));
  }
}

}  // namespace

namespace {

// A reading whose number another program's reading took meanwhile is
// refused by the table: the grid says so in the words of every form, and the
// row stays to be mended. The number is the form's to give: it takes no typing.
TEST_F(TriaxialFormTest, AReadingNumberGivenTwiceIsToldAsADuplicateKey) {
  auto form = openForm<CDlgSZNGJNPS>(kUU, 32818);
  ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().shearTab()));
  CDataGrid* g = form->m_pGrid;
  reading(g, {{QStringLiteral("SZ_JQ_WY"), QStringLiteral("100")}, {QStringLiteral("SZ_JQ_ZXBX"), QStringLiteral("80")}});
  ASSERT_EQ(value(QStringLiteral("select SYXH from SanZouNgjNpsJq")).toInt(), 1);
  // A reading is known by its number within its confining pressure.
  const int r = newRow(g);
  ASSERT_TRUE(type(g, r, QStringLiteral("SZ_JQ_WY"), QStringLiteral("100")));
  EXPECT_FALSE(type(g, r, QStringLiteral("SYXH"), QStringLiteral("1")));
  const QVariant number = g->Column(QStringLiteral("SYXH")).CellValue(r);
  ASSERT_FALSE(number.isNull());
  exec(QStringLiteral("insert into SanZouNgjNpsJq (GCSY,ZKBH,SYBH,SZ_JQ_WY,SYXH) select GCSY,ZKBH,SYBH,SZ_JQ_WY,? "
                      "from SanZouNgjNpsJq"),
       {number});
  boxes.expect(QStringLiteral("由于将在索引、主关键字中创建重复的值或空值，请求对表的改变没有成功。"));
  EXPECT_FALSE(g->Update());
  for (const QString& shown : boxes.shown()) EXPECT_FALSE(shown.contains(QLatin1String("constraint"))) << shown.toStdString();
  EXPECT_TRUE(g->DataChanged()) << "the row stays to be mended";
  EXPECT_EQ(count(QStringLiteral("SanZouNgjNpsJq")), 2);
  // Leaving the tab with it: the tab stays, one box, and the pane keeps the database's words.
  boxes.expect(QStringLiteral("由于将在索引、主关键字中创建重复的值或空值，请求对表的改变没有成功。"));
  EXPECT_FALSE(form->RecordPage()->SelectTab(form->Method().shearTab() + 1));
  EXPECT_EQ(form->RecordPage()->SelectedTab(), form->Method().shearTab());
  EXPECT_TRUE(paneHas(QStringLiteral("constraint")));
  // Once the number is free again, it goes in.
  exec(QStringLiteral("delete from SanZouNgjNpsJq where SYXH = ?"), {number});
  EXPECT_TRUE(g->Update());
  EXPECT_EQ(count(QStringLiteral("SanZouNgjNpsJq")), 2);
}

// The date picker shows the specimen's stored date or none: never today's
// date for a specimen only looked at, nor the date of the one shown before.
TEST_F(TriaxialFormTest, TheDateIsTheSpecimensOwnAndAWrittenReadingDatesIt) {
  exec(QStringLiteral("insert into SanZhou (GCSY,ZKBH,SYBH,SZ_SYDATE) values (?,'ZK''2','3','2024-5-7')"), {project});
  auto form = openForm<CDlgSZGJNPS>(kCU, 32819);
  auto* date = form->findChild<QDateEdit*>(QStringLiteral("date1098"));
  ASSERT_NE(date, nullptr);
  ExpectOwnDateWhileStepping(*form, date, QDate(2024, 5, 7));
  EXPECT_EQ(value(QStringLiteral("select SZ_SYDATE from SanZhou where ZKBH = 'ZK''2'")).toString(), QStringLiteral("2024-5-7"));
  shot(form.get(), QStringLiteral("triaxial_no_date.png"));

  // A reading written dates the specimen today; leaving it stores that date.
  chooseApparatus(form.get(), QStringLiteral("T1"));
  ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().shearTab()));
  CDataGrid* g = form->m_pGrid;
  const int r = newRow(g);
  ASSERT_TRUE(type(g, r, QStringLiteral("SZ_JQ_WY"), QStringLiteral("100")));
  EXPECT_TRUE(testdate::IsEmpty(date)) << "not before the row is written";
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(date->date(), QDate::currentDate());
  form->MoveNextSpecimen();
  EXPECT_EQ(value(QStringLiteral("select SZ_SYDATE from SanZhou where ZKBH = 'ZK1'")).toString(), FormatDateText(QDate::currentDate()));
  EXPECT_EQ(value(QStringLiteral("select SZ_SYDATE from SanZhou where ZKBH = 'ZK''2'")).toString(), QStringLiteral("2024-5-7"));
}

TEST_F(TriaxialFormTest, LeavingStoresTheOldSpecimenAndALostSpecimenLeavesNothingToWriteTo) {
  auto form = openForm<CDlgSZGJNPS>(kCU, 32819);
  chooseApparatus(form.get(), QStringLiteral("T1"));
  form->MoveNextSpecimen();
  // The settings went to the specimen left, not to the one now shown.
  EXPECT_STORED(value(QStringLiteral("select SZ_GHXS from SanZouRec where ZKBH = 'ZK1'")), 1.5);
  EXPECT_EQ(count(QStringLiteral("SanZouRec"), QStringLiteral("ZKBH = 'ZK''2'")), 0);
  EXPECT_EQ(edit(form.get(), "edit1228")->text(), QString());
  EXPECT_EQ(form->m_pGrid->RecordCount(), 4);

  // The specimen shown loses its flag: after a refresh none is current, the
  // grid is empty and takes no rows, and nothing is written for any key.
  exec(QStringLiteral("update ShiYang set SY_GJBP = 0 where ZKBH = 'ZK''2'"));
  form->RefreshGrid();
  EXPECT_EQ(form->CurrentIndex(), -1);
  EXPECT_FALSE(form->HasSpecimen());
  EXPECT_EQ(form->m_pGrid->RecordCount(), 0);
  EXPECT_FALSE(form->m_pGrid->AllowAddNew());
  EXPECT_EQ(combo(form.get(), "combo1090")->count(), 1);
  form->OnCalculate();
  ASSERT_TRUE(form->RecordPage()->SelectTab(1));
  EXPECT_EQ(form->m_pGrid->RecordCount(), 0);
  form->close();
  EXPECT_EQ(count(QStringLiteral("SanZouRec"), QStringLiteral("ZKBH = 'ZK''2'")), 0);
  EXPECT_EQ(count(QStringLiteral("SanZouGjps")), 0);
  EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace

namespace {
// Readings typed while the program handles its events between the keys (as
// it does for a technician typing at speed): the grid, just bound to the
// shear tab, asks for the focus after the first key has opened the cell, and
// the cell keeps it, so that each number stays whole and in its column.
TEST_F(TriaxialFormTest, ReadingsTypedWhileTheGridAsksForTheFocusStayWhole) {
  struct Case {
    const char* name;
    unsigned command;
  };
  for (const Case c : {Case{"UU", 32818}, Case{"CU", 32819}, Case{"CD", 32820}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CTriaxialForm> form;
    if (c.command == 32818) form = openForm<CDlgSZNGJNPS>(kUU, c.command);
    else if (c.command == 32819) form = openForm<CDlgSZGJNPS>(kCU, c.command);
    else form = openForm<CDlgSZGJPS>(kCD, c.command);
    chooseApparatus(form.get(), QStringLiteral("T1"));
    stageRows(form.get(), {100, 200});
    ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().shearTab()));
    CDataGrid* g = form->m_pGrid;
    focusCell(form.get(), g, g->NewRowLine(), QStringLiteral("SZ_JQ_WY"));
    auto typed = [](const QString& text) {
      for (QChar ch : text) {
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QApplication::processEvents();
      }
    };
    auto pressed = [](Qt::Key key) {
      QTest::keyClick(QApplication::focusWidget(), key);
      QApplication::processEvents();
    };
    typed(QStringLiteral("100"));
    pressed(Qt::Key_Tab);
    typed(QStringLiteral("1200"));
    pressed(Qt::Key_Tab);
    typed(QStringLiteral("40"));
    for (int guard = 0; guard < 20 && g->CurrentRow() == 0; ++guard) pressed(Qt::Key_Return);
    ASSERT_EQ(g->Column(g->CurrentColumn()).DataField(), QStringLiteral("SZ_JQ_WY"));
    typed(QStringLiteral("200"));
    pressed(Qt::Key_Tab);
    typed(QStringLiteral("1200"));
    pressed(Qt::Key_Tab);
    typed(QStringLiteral("42"));
    pressed(Qt::Key_Return);
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(
        valueAfterRestart(
            QStringLiteral("select group_concat(SZ_JQ_WY || '/' || SZ_JQ_ZXBX || '/' || ifnull(SZ_JQ_GHDS, '-'), ' ') "
                           "from (select * from %1 order by SYXH)")
                .arg(form->m_pGrid->m_strTable))
            .toString(),
        QStringLiteral("100.0/1200.0/40.0 200.0/1200.0/42.0"));
  }
}
}  // namespace

// Two users with the unconsolidated-undrained form on ZK1-1: the other
// copy of the program stores a checker first; the tester chosen then on
// this form's stale screen is refused naming the checker, whose value
// stays; chosen again on the row now shown, the tester is stored.
TEST_F(TriaxialFormTest, AStaleStaffRowIsRefusedNamingWhatTheOtherStored) {
  summaryRow(QStringLiteral("SanZhou"), QStringLiteral("ZK1"), QStringLiteral("1"));
  auto form = openForm<CDlgSZNGJNPS>(kUU, 32818);
  QComboBox* tester = combo(form.get(), "combo1146");
  QComboBox* checker = combo(form.get(), "combo1149");
  ASSERT_TRUE(checker->currentText().isEmpty());
  const auto stored = [this](const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from SanZhou where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'")
                                 .arg(QLatin1String(column)),
                             {project});
  };

  CADODataBase other;
  ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
  CADORecordset theirs(&other);
  ASSERT_TRUE(theirs.Open(QStringLiteral("select SZ_XHFZR from SanZhou where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                          {project}));
  ASSERT_TRUE(theirs.SetFieldValue(QStringLiteral("SZ_XHFZR"), QStringLiteral("李明")));
  ASSERT_TRUE(theirs.Update()) << theirs.GetLastError().toStdString();

  const QString refusal =
      QStringLiteral("试样ZK1-1:表头的校核者已被其它程序修改,本次操作没有写入数据库,表头将重新读取数据!");
  tester->setEditText(QStringLiteral("王工"));
  {
    ScriptedBoxes boxes;
    boxes.expect(refusal);
    EXPECT_FALSE(form->SaveSummary());
    EXPECT_EQ(boxes.shown(), QStringList{refusal});
  }
  EXPECT_EQ(stored("SZ_XHFZR").toString(), QStringLiteral("李明"));
  EXPECT_TRUE(stored("SZ_SYFZR").isNull() || stored("SZ_SYFZR").toString().isEmpty());
  EXPECT_EQ(checker->currentText(), QStringLiteral("李明")) << "the staff as stored";

  tester->setEditText(QStringLiteral("王工"));
  EXPECT_TRUE(form->SaveSummary());
  EXPECT_TRUE(form->SaveSummary());
  EXPECT_EQ(stored("SZ_SYFZR").toString(), QStringLiteral("王工"));
  EXPECT_EQ(stored("SZ_XHFZR").toString(), QStringLiteral("李明"));
}
