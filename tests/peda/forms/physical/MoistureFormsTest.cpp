#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDateEdit>
#include <QMdiArea>
#include <QTemporaryDir>

#include "common/SpecimenFlags.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/forms/physical/CDlgHSL.h"
#include "peda/forms/physical/CDlgHSLNew.h"
#include "peda/formview/TestDateEdit.h"
#include "peda/project/ProjectMaintenance.h"
#include "platform/profile/Profile.h"
#include "platform/ui/ColorEdit.h"
#include "peda/forms/TestDateChecks.h"
#include "peda/core/FormHost.h"

namespace {
const QString kMoistureTitle = QStringLiteral("含水率【烘干法】");

class MoistureFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // Tin T12 of 15.2 g in the set in use, tin T99 only in another set.
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T12', 15.2, 0), ('T99', 20, 1)")));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_HSL")});
    t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 1.0, {});
  }
  // The main window the forms open in, every form registered, the moisture test in classic entry.
  void showMainFrame(CMainFrame& frame) {
    t.app().setMainFrame(&frame);
    frame.resize(1400, 900);
    frame.show();
    RegisterAllForms();
    g_nShowNewMode_HSL = 0;
  }
  QVariant summary(const char* column, const QString& specimen = QStringLiteral("1")) {
    return value(QStringLiteral("select %1 from HanShuiLv where GCSY = ? and ZKBH = 'ZK1' and SYBH = ?").arg(QLatin1String(column)),
                 {project, specimen});
  }
};

TEST_F(MoistureFormTest, ClassicFormComputesRowsAveragesAndTheSummaryRow) {
  auto form = open<CDlgHSL>(kMoistureTitle, 32790);
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  auto* selector = form->findChild<QComboBox*>(QStringLiteral("combo1090"));
  ASSERT_EQ(selector->count(), 2);  // ZK2-1 does not take the test
  EXPECT_EQ(selector->itemText(0), QStringLiteral("ZK1-1  ZK1-1"));

  // Tin and tin-with-soil masses: the soil masses and the moisture follow.
  ASSERT_TRUE(type(g, newRow(g), QStringLiteral("HSL_HG_HH"), QStringLiteral("T12")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_HZST"), QStringLiteral("45.2")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_HZGT"), QStringLiteral("40.2")));
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("HSL_HG_HZ")).toDouble(), 15.2);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("HSL_HG_ST")).toDouble(), 30.0);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("HSL_HG_GT")).toDouble(), 25.0);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("HSL_HG_HSLREC")).toDouble(), 20.0);
  // A second determination from typed tare and soil masses.
  ASSERT_TRUE(type(g, newRow(g), QStringLiteral("HSL_HG_HZ"), QStringLiteral("10")));
  ASSERT_TRUE(type(g, 1, QStringLiteral("HSL_HG_ST"), QStringLiteral("31")));
  ASSERT_TRUE(type(g, 1, QStringLiteral("HSL_HG_GT"), QStringLiteral("25.7")));
  EXPECT_DOUBLE_EQ(cell(g, 1, QStringLiteral("HSL_HG_HZST")).toDouble(), 41.0);
  EXPECT_DOUBLE_EQ(cell(g, 1, QStringLiteral("HSL_HG_HSLREC")).toDouble(), 20.62);
  // The computed moisture cannot be typed over; an unknown tin is reported.
  EXPECT_FALSE(type(g, 1, QStringLiteral("HSL_HG_HSLREC"), QStringLiteral("99")));
  ASSERT_TRUE(type(g, 1, QStringLiteral("HSL_HG_HH"), QStringLiteral("T99")));
  EXPECT_TRUE(paneHas(QStringLiteral("含水率试验:铝盒表中没有盒号为 T99 的铝盒")));
  EXPECT_DOUBLE_EQ(cell(g, 1, QStringLiteral("HSL_HG_HZ")).toDouble(), 10.0);
  ASSERT_TRUE(g->Update());

  EXPECT_EQ(value(QStringLiteral("select SYXH || '/' || HSL_SFCY from HanShuiLvHGRec where HSL_HG_HH = 'T12'")).toString(), QStringLiteral("1/-1"));
  EXPECT_EQ(value(QStringLiteral("select SYXH from HanShuiLvHGRec where HSL_HG_HH = 'T99'")).toInt(), 2);
  form->ShowAverages(false);
  EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edit1097"))->text(), QStringLiteral("20.31"));
  auto* diff = form->findChild<CColorEdit*>(QStringLiteral("edit1198"));
  EXPECT_EQ(diff->text(), QStringLiteral("0.62"));
  EXPECT_EQ(diff->TextColor(), QColor(0, 0, 0));

  // Leaving the changed specimen writes its summary row, staff and date included.
  form->findChild<QComboBox*>(QStringLiteral("combo1146"))->setEditText(QStringLiteral("张建国"));
  form->findChild<QDateEdit*>(QStringLiteral("date1098"))->setDate(QDate(2024, 5, 7));
  form->MoveNextSpecimen();
  EXPECT_EQ(form->CurrentIndex(), 1);
  EXPECT_STORED(summary("HSL_HSLV"), 20.31);
  EXPECT_STORED(summary("HSL_PXC"), 0.62);
  EXPECT_EQ(summary("HSL_PXCD").toInt(), -1);
  EXPECT_EQ(summary("HSL_SYFF").toString(), QStringLiteral("烘干法"));
  EXPECT_EQ(summary("HSL_SYFZR").toString(), QStringLiteral("张建国"));
  EXPECT_EQ(summary("HSL_SYDATE").toString(), QStringLiteral("2024-5-7"));

  // One determination that does not take part: no result rather than 0.00.
  ASSERT_TRUE(type(g, newRow(g), QStringLiteral("HSL_HG_ST"), QStringLiteral("30")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_GT"), QStringLiteral("25")));
  ASSERT_TRUE(tick(g, 0, QStringLiteral("HSL_SFCY")));
  form->OnCalculate();
  EXPECT_TRUE(form->findChild<QLineEdit*>(QStringLiteral("edit1097"))->text().isEmpty());
  EXPECT_EQ(summary("HSL_HSLV", QStringLiteral("2")).toString(), QString());
  EXPECT_TRUE(summary("HSL_HSLV", QStringLiteral("2")).isNull());
  EXPECT_TRUE(summary("HSL_PXCD", QStringLiteral("2")).isNull());
  EXPECT_TRUE(summary("HSL_SYFF", QStringLiteral("2")).isNull());

  // Going back without changing anything writes nothing.
  exec(QStringLiteral("update HanShuiLv set HSL_SYFZR = 'x' where SYBH = '2'"));
  form->MoveFirstSpecimen();
  form->MoveLastSpecimen();
  EXPECT_EQ(summary("HSL_SYFZR", QStringLiteral("2")).toString(), QStringLiteral("x"));
  // The shown specimen's staff and date come from its summary row.
  form->MoveFirstSpecimen();
  EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("combo1146"))->currentText(), QStringLiteral("张建国"));
  EXPECT_EQ(form->findChild<QDateEdit*>(QStringLiteral("date1098"))->date(), QDate(2024, 5, 7));
}

// 粘贴追加行 enters a pasted line as if it were typed: the row is computed
// from its readings, and a value pasted into a computed column the form locks
// is not taken (the pane names the column), nor does it become the result.
TEST_F(MoistureFormTest, PastedRowsAreComputedFromTheirReadings) {
  auto form = open<CDlgHSL>(kMoistureTitle, 32790);
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  // The line as a spreadsheet gives it, one cell per shown column: the keys,
  // tin T12, 45.2 g and 40.2 g (20.00 %), and 99.9 in the moisture column.
  const QMap<QString, QString> values{{QStringLiteral("ZKBH"), QStringLiteral("ZK1")},
                                      {QStringLiteral("SYBH"), QStringLiteral("1")},
                                      {QStringLiteral("SYXH"), QStringLiteral("1")},
                                      {QStringLiteral("HSL_SFCY"), QStringLiteral("-1")},
                                      {QStringLiteral("HSL_HG_HH"), QStringLiteral("T12")},
                                      {QStringLiteral("HSL_HG_HZST"), QStringLiteral("45.2")},
                                      {QStringLiteral("HSL_HG_HZGT"), QStringLiteral("40.2")},
                                      {QStringLiteral("HSL_HG_HSLREC"), QStringLiteral("99.9")}};
  QStringList cells;
  for (int column : CPEDAFormView::ShownColumns(*g)) cells << values.value(g->Column(column).DataField().toUpper());
  QGuiApplication::clipboard()->setText(cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n"));
  form->OnPasteAppend();
  ASSERT_EQ(g->RecordCount(), 1) << pane.join(QLatin1Char('\n')).toStdString();
  auto stored = [this](const char* column) {
    return valueAfterRestart(
        QStringLiteral("select %1 from HanShuiLvHGRec where HSL_HG_HH = 'T12'").arg(QLatin1String(column)));
  };
  EXPECT_STORED(stored("HSL_HG_HZ"), 15.2);
  EXPECT_STORED(stored("HSL_HG_ST"), 30.0);
  EXPECT_STORED(stored("HSL_HG_GT"), 25.0);
  EXPECT_STORED(stored("HSL_HG_HSLREC"), 20.0);
  EXPECT_TRUE(paneHas(QStringLiteral("粘贴追加行:含水率(%)为计算值,粘贴的值未采用")))
      << pane.join(QLatin1Char('\n')).toStdString();
  // The specimen's result is the computed one.
  form->OnCalculate();
  EXPECT_STORED(summary("HSL_HSLV"), 20.0);
}

TEST_F(MoistureFormTest, ClassicFormShowsTheSpecimensOwnDateAndDatesAWrittenRow) {
  summaryRow(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("1"));
  summaryRow(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("2"));
  exec(QStringLiteral("update HanShuiLv set HSL_SYDATE = '2024-5-7' where SYBH = '2'"));
  auto form = open<CDlgHSL>(kMoistureTitle, 32790);
  CDataGrid* g = form->m_pGrid;
  auto* date = form->findChild<QDateEdit*>(QStringLiteral("date1098"));
  ASSERT_NE(date, nullptr);
  ExpectOwnDateWhileStepping(*form, date, QDate(2024, 5, 7));
  EXPECT_TRUE(summary("HSL_SYDATE").isNull());
  shot(form.get(), QStringLiteral("moisture_classic_no_date.png"));

  // A determination written dates its specimen today; leaving the specimen stores it.
  ASSERT_TRUE(type(g, newRow(g), QStringLiteral("HSL_HG_ST"), QStringLiteral("30")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_GT"), QStringLiteral("25")));
  EXPECT_TRUE(testdate::IsEmpty(date)) << "not before the row is written";
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(date->date(), QDate::currentDate());
  form->MoveNextSpecimen();
  EXPECT_EQ(summary("HSL_SYDATE").toString(), FormatDateText(QDate::currentDate()));
  EXPECT_EQ(summary("HSL_SYDATE", QStringLiteral("2")).toString(), QStringLiteral("2024-5-7"));
}

TEST_F(MoistureFormTest, ClassicCalculationMarksTheDifferenceAndFillsTheRows) {
  struct Case {
    const char* name;
    const char* wet2;
    const char* color;
  };
  // Dry soil 25 g in both; the first determination is 20.00 %.
  const Case cases[] = {{"difference 1.00 at 20.5 %: inside", "30.25", "0,0,0"}, {"difference 1.04: red", "30.26", "255,0,0"}};
  for (const Case& c : cases) {
    exec(QStringLiteral("delete from HanShuiLvHGRec"));
    auto form = open<CDlgHSL>(kMoistureTitle, 32790);
    CDataGrid* g = form->m_pGrid;
    for (const char* wet : {"30", c.wet2}) {
      const int row = newRow(g);
      ASSERT_TRUE(type(g, row, QStringLiteral("HSL_HG_ST"), QString::fromLatin1(wet))) << c.name;
      ASSERT_TRUE(type(g, row, QStringLiteral("HSL_HG_GT"), QStringLiteral("25"))) << c.name;
    }
    form->OnCalculate();
    auto* diff = form->findChild<CColorEdit*>(QStringLiteral("edit1198"));
    EXPECT_EQ(ColorText(diff->TextColor()), QString::fromLatin1(c.color)) << c.name;
    // The average and the difference go into every row of the specimen.
    EXPECT_EQ(count(QStringLiteral("HanShuiLvHGRec"), QStringLiteral("HSL_HG_PJZ is not null and HSL_HG_PXC is not null")), 2) << c.name;
    form->close();
  }
}

TEST_F(MoistureFormTest, StandardFormMarksTheDifferenceRedAsTheClassicFormDoes) {
  struct Case {
    const char* name;
    const char* wet2;
    QColor color;  // of the difference in the rows; invalid = the grid's own
  };
  // Dry soil 25 g in both; the first determination is 20.00 %.
  const Case cases[] = {{"difference 1.00 at 20.5 %: inside", "30.25", QColor()}, {"difference 1.04: red", "30.26", QColor(255, 0, 0)}};
  for (const Case& c : cases) {
    exec(QStringLiteral("delete from HanShuiLvHGRec"));
    auto form = open<CDlgHSLNew>(kMoistureTitle, 32983);
    CDataGrid* g = form->m_pGrid;
    ASSERT_GE(g->RecordCount(), 2) << c.name;
    for (int row = 0; row < 2; ++row) {
      ASSERT_TRUE(type(g, row, QStringLiteral("HSL_HG_ST"), QString::fromLatin1(row == 0 ? "30" : c.wet2))) << c.name;
      ASSERT_TRUE(type(g, row, QStringLiteral("HSL_HG_GT"), QStringLiteral("25"))) << c.name;
    }
    form->OnCalculate();
    const int column = g->ColumnIndex(QStringLiteral("HSL_HG_PXC"));
    for (int row = 0; row < 2; ++row) {
      const QModelIndex cell = g->PaneView(g->SplitCount() - 1)->model()->index(row, column);
      const QVariant brush = cell.data(Qt::ForegroundRole);
      EXPECT_EQ(brush.isValid() ? brush.value<QBrush>().color() : QColor(), c.color) << c.name << " row " << row;
    }
    if (c.color.isValid()) shot(form.get(), QStringLiteral("moisture_standard_red_difference.png"));
    form->close();
  }
}

// The standard form takes a moisture typed by keys over the masses (the
// classic form refuses it): it is stored, averaged, and stays until a mass
// of its row is edited.
TEST_F(MoistureFormTest, StandardFormTakesATypedMoisture) {
  summaryRow(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("1"));
  auto form = open<CDlgHSLNew>(kMoistureTitle, 32983);
  CDataGrid* g = form->m_pGrid;
  ASSERT_GE(g->RecordCount(), 2);
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_ST"), QStringLiteral("30")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_GT"), QStringLiteral("25")));
  ASSERT_DOUBLE_EQ(cell(g, 0, QStringLiteral("HSL_HG_HSLREC")).toDouble(), 20.0);
  focusCell(form.get(), g, 0, QStringLiteral("HSL_HG_HSLREC"));
  keys(QStringLiteral("21.5"));
  press(Qt::Key_Return);
  ASSERT_TRUE(g->Update());
  EXPECT_STORED(
      valueAfterRestart(QStringLiteral("select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 1")),
      21.5);
  form->OnCalculate();
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select HSL_HSLV from HanShuiLv where SYBH = '1'")), 21.5);
  // A mass edited again: the row is computed from its masses.
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_GT"), QStringLiteral("24")));
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("HSL_HG_HSLREC")).toDouble(), 25.0);
}

// A cell being typed when its form goes: closing the form leaves the cell,
// so the reading is stored with what rests on it; a form torn down without
// its close path (the program ending) loses that cell alone, and goes
// without a crash.
TEST_F(MoistureFormTest, ACellBeingTypedIsStoredByClosingAndLostAloneByATearDown) {
  exec(QStringLiteral("insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SNBH,SYXH,HSL_SFCY,HSL_HG_ST,HSL_HG_GT,HSL_HG_HSLREC) "
                      "values (?,'ZK1','1','ZK1-1',1,-1,30,25,20)"),
       {project});
  const QString read = QStringLiteral("select %1 from HanShuiLvHGRec where SYBH = '1' and SYXH = 1");
  const struct {
    const char* what;
    bool standard;
    bool close;
  } cases[] = {{"classic, closed", false, true},
               {"classic, torn down", false, false},
               {"standard, closed", true, true},
               {"standard, torn down", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exec(QStringLiteral("update HanShuiLvHGRec set HSL_HG_GT = 25, HSL_HG_HSLREC = 20 where SYBH = '1'"));
    std::unique_ptr<CPEDAFormView> form;
    if (c.standard) form = open<CDlgHSLNew>(kMoistureTitle, 32983);
    else form = open<CDlgHSL>(kMoistureTitle, 32790);
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    const int row = rowOf(g, "1", 1);
    ASSERT_GE(row, 0);
    focusCell(form.get(), g, row, QStringLiteral("HSL_HG_GT"));
    keys(QStringLiteral("24"));
    ASSERT_TRUE(g->IsEditActive());
    if (c.close) form->close();
    form.reset();
    EXPECT_STORED(valueAfterRestart(read.arg(QStringLiteral("HSL_HG_GT"))), c.close ? 24.0 : 25.0);
    EXPECT_STORED(valueAfterRestart(read.arg(QStringLiteral("HSL_HG_HSLREC"))), c.close ? 25.0 : 20.0);
  }
}

TEST_F(MoistureFormTest, StandardFormSeedsComputesAndLeavesNoTraceWhenUnused) {
  // A stored row whose lab number is stale, and a specimen without rows.
  exec(QStringLiteral("insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SNBH,SYXH,HSL_SFCY,HSL_HG_ST,HSL_HG_GT,HSL_HG_HSLREC) "
                      "values (?, 'ZK1', '2', 'old', 1, -1, 30, 25, 20)"),
       {project});
  summaryRow(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("1"));
  summaryRow(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("2"));
  {
    auto form = open<CDlgHSLNew>(kMoistureTitle, 32983);
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->RecordCount(), 3);  // two seeded for ZK1-1, the stored one of ZK1-2
    EXPECT_FALSE(g->AllowAddNew());
    EXPECT_EQ(count(QStringLiteral("HanShuiLvHGRec"), QStringLiteral("SNBH = 'ZK1-2'")), 1);
    form->close();
  }
  // Opening and closing left the table as it was, the lab number mended.
  EXPECT_EQ(count(QStringLiteral("HanShuiLvHGRec")), 1);
  EXPECT_TRUE(value(QStringLiteral("select HSL_HSLV from HanShuiLv where SYBH = '1'")).isNull());

  auto form = open<CDlgHSLNew>(kMoistureTitle, 32983);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 3);
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_ST"), QStringLiteral("30")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_GT"), QStringLiteral("25")));
  ASSERT_TRUE(type(g, 1, QStringLiteral("HSL_HG_ST"), QStringLiteral("30.375")));
  ASSERT_TRUE(type(g, 1, QStringLiteral("HSL_HG_GT"), QStringLiteral("25")));
  EXPECT_DOUBLE_EQ(cell(g, 1, QStringLiteral("HSL_HG_HSLREC")).toDouble(), 21.5);
  // The result may be typed over in this form; the row of ZK1-2 stops taking part.
  ASSERT_TRUE(tick(g, 2, QStringLiteral("HSL_SFCY")));
  form->OnCalculate();
  shot(form.get(), QStringLiteral("moisture_standard.png"));
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("HSL_HG_PJZ")).toDouble(), 20.75);
  EXPECT_DOUBLE_EQ(cell(g, 1, QStringLiteral("HSL_HG_PXC")).toDouble(), 1.5);
  EXPECT_TRUE(cell(g, 2, QStringLiteral("HSL_HG_PJZ")).isNull());
  EXPECT_STORED(value(QStringLiteral("select HSL_HSLV from HanShuiLv where SYBH = '1'")), 20.75);
  EXPECT_STORED(value(QStringLiteral("select HSL_PXC from HanShuiLv where SYBH = '1'")), 1.5);
  EXPECT_EQ(value(QStringLiteral("select HSL_PXCD from HanShuiLv where SYBH = '1'")).toInt(), -1);
  EXPECT_EQ(value(QStringLiteral("select HSL_SYFF from HanShuiLv where SYBH = '1'")).toString(), QStringLiteral("烘干法"));
  for (const char* column : {"HSL_HSLV", "HSL_PXC", "HSL_PXCD", "HSL_SYFF"})
    EXPECT_TRUE(value(QStringLiteral("select %1 from HanShuiLv where SYBH = '2'").arg(QLatin1String(column))).isNull()) << column;
  EXPECT_TRUE(value(QStringLiteral("select HSL_SYDATE from HanShuiLv where SYBH = '1'")).isNull());  // no staff, no date here
}

// A moisture no soil can have, a dry mass above the wet one and a negative
// mass are named in the pane with the specimen, the record and the column, in
// both forms, and the line goes once the reading is corrected. The values
// stay as typed.
TEST_F(MoistureFormTest, ImpossibleReadingsAreNamedWithTheirRowAndGoWhenCorrected) {
  for (const char* sp : {"1", "2"})
    exec(
        QStringLiteral("insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SNBH,SYXH,HSL_SFCY) values (?, 'ZK1', ?, ?, 1, -1)"),
        {project, QString::fromLatin1(sp), QStringLiteral("ZK1-") + QLatin1String(sp)});
  summaryRow(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("1"));
  summaryRow(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("2"));
  struct Sheet {
    const char *wet, *dry;
    QString line;      // what the pane says of the row
    QVariant moisture; // the row's moisture as shown
    double corrected;  // its moisture once the dry mass is 25
  };
  const Sheet sheets[] = {
      {"70", "10", QStringLiteral("第1条记录的含水率600.00%超出合理范围(0~500%),请检查"), 600.0, 180.0},
      {"30", "35", QStringLiteral("第1条记录的湿土质量30.000小于干土质量35.000,不计算含水率"), QVariant(), 20.0},
      {"30", "-5", QStringLiteral("第1条记录的干土质量-5.000不能为负,不计算含水率"), QVariant(), 20.0},
  };
  for (const bool standard : {false, true}) {
    SCOPED_TRACE(standard ? "standard form" : "classic form");
    std::unique_ptr<CPEDAFormView> form;
    if (standard) form = open<CDlgHSLNew>(kMoistureTitle, 32983);
    else form = open<CDlgHSL>(kMoistureTitle, 32790);
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    const char* specimen = standard ? "2" : "1";
    const int row = rowOf(g, specimen, 1);
    ASSERT_GE(row, 0);
    const QString where = QStringLiteral("含水率试验:试样ZK1-%1").arg(QLatin1String(specimen));
    auto typeCell = [&](const char* field, const char* text) {
      focusCell(form.get(), g, row, QString::fromLatin1(field));
      keys(QString::fromLatin1(text));
      press(Qt::Key_Return);
    };
    for (const Sheet& s : sheets) {
      pane.clear();
      typeCell("HSL_HG_ST", s.wet);
      typeCell("HSL_HG_GT", s.dry);
      EXPECT_EQ(pane.filter(where + s.line).size(), 1) << pane.join(QLatin1Char('|')).toStdString();
      EXPECT_DOUBLE_EQ(cell(g, row, "HSL_HG_GT").toDouble(), QByteArray(s.dry).toDouble());
      EXPECT_EQ(cell(g, row, "HSL_HG_HSLREC").isNull(), s.moisture.isNull());
      if (!s.moisture.isNull()) EXPECT_DOUBLE_EQ(cell(g, row, "HSL_HG_HSLREC").toDouble(), s.moisture.toDouble());
      // Corrected: the row's line is taken back.
      typeCell("HSL_HG_GT", "25");
      EXPECT_TRUE(pane.filter(where).isEmpty()) << pane.join(QLatin1Char('|')).toStdString();
      EXPECT_DOUBLE_EQ(cell(g, row, "HSL_HG_HSLREC").toDouble(), s.corrected);
    }
    ASSERT_TRUE(g->Update());
    form->close();
  }
}

// A row's lines go with the changes Esc drops, and what holds for the stored
// row that comes back is said again: a moisture over 500 % typed and dropped
// leaves no line; stored, edited right and dropped, it is named once more.
TEST_F(MoistureFormTest, EscDropsTheRowsLinesWithItsChanges) {
  for (const char* sp : {"1", "2"})
    exec(
        QStringLiteral("insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SNBH,SYXH,HSL_SFCY) values (?, 'ZK1', ?, ?, 1, -1)"),
        {project, QString::fromLatin1(sp), QStringLiteral("ZK1-") + QLatin1String(sp)});
  summaryRow(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("1"));
  summaryRow(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("2"));
  const QString line = QStringLiteral("第1条记录的含水率600.00%超出合理范围(0~500%),请检查");
  for (const bool standard : {false, true}) {
    SCOPED_TRACE(standard ? "standard form" : "classic form");
    std::unique_ptr<CPEDAFormView> form;
    if (standard) form = open<CDlgHSLNew>(kMoistureTitle, 32983);
    else form = open<CDlgHSL>(kMoistureTitle, 32790);
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    const char* specimen = standard ? "2" : "1";
    const int row = rowOf(g, specimen, 1);
    ASSERT_GE(row, 0);
    const QString where = QStringLiteral("含水率试验:试样ZK1-%1").arg(QLatin1String(specimen));
    // The cell takes the reading and the cursor stays in the row, which is not written yet.
    auto typeCell = [&](const char* field, const char* text) {
      focusCell(form.get(), g, row, QString::fromLatin1(field));
      ASSERT_TRUE(type(g, row, QString::fromLatin1(field), QString::fromLatin1(text)));
      ASSERT_TRUE(g->DataChanged());
    };
    pane.clear();
    typeCell("HSL_HG_ST", "70");
    typeCell("HSL_HG_GT", "10");
    ASSERT_EQ(pane.filter(where + line).size(), 1) << pane.join(QLatin1Char('|')).toStdString();
    press(Qt::Key_Escape);
    EXPECT_FALSE(g->DataChanged());
    EXPECT_TRUE(cell(g, row, "HSL_HG_GT").isNull());
    EXPECT_TRUE(pane.filter(where).isEmpty()) << pane.join(QLatin1Char('|')).toStdString();

    // Stored at 600 %, edited to 180 % and dropped: the stored row is named again.
    typeCell("HSL_HG_ST", "70");
    typeCell("HSL_HG_GT", "10");
    ASSERT_TRUE(g->Update());
    typeCell("HSL_HG_GT", "25");
    ASSERT_TRUE(pane.filter(where).isEmpty());
    press(Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(cell(g, row, "HSL_HG_HSLREC").toDouble(), 600.0);
    EXPECT_EQ(pane.filter(where), QStringList{where + line}) << pane.join(QLatin1Char('|')).toStdString();
    form->close();
  }
}

TEST_F(MoistureFormTest, StandardFormAddsDeterminations) {
  for (int n = 1; n <= 3; ++n)
    exec(QStringLiteral("insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SNBH,SYXH,HSL_SFCY,HSL_HG_ST) values (?, 'ZK1', '1', 'ZK1-1', ?, -1, ?)"),
         {project, n, 30 + n});
  exec(QStringLiteral("insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SNBH,SYXH,HSL_SFCY,HSL_HG_ST) values (?, 'ZK1', '2', 'ZK1-2', 5, -1, 1)"),
       {project});
  auto form = open<CDlgHSLNew>(kMoistureTitle, 32983);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 4);
  // After the first determination of ZK1-1: 1, new 2, 3, 4; the new row is the current one.
  ASSERT_TRUE(g->SetCurrentRow(0));
  form->OnInsertRowCurrent();
  EXPECT_EQ(value(QStringLiteral("select group_concat(SYXH || ':' || ifnull(HSL_HG_ST, '-'), ' ') from "
                                 "(select * from HanShuiLvHGRec where SYBH = '1' order by SYXH)")).toString(),
            QStringLiteral("1:31.0 2:- 3:32.0 4:33.0"));
  EXPECT_EQ(g->CurrentRow(), 1);
  EXPECT_TRUE(cell(g, 1, QStringLiteral("HSL_HG_ST")).isNull());
  // One more for every specimen, after the question: the largest number plus one.
  boxes.expect(QStringLiteral("确认是否要为每个试样中插入一行?"), IDNO);
  form->OnInsertRowAll();
  EXPECT_EQ(count(QStringLiteral("HanShuiLvHGRec")), 5);
  boxes.expect(QStringLiteral("确认是否要为每个试样中插入一行?"), IDYES);
  form->OnInsertRowAll();
  EXPECT_EQ(value(QStringLiteral("select max(SYXH) from HanShuiLvHGRec where SYBH = '1'")).toInt(), 5);
  EXPECT_EQ(value(QStringLiteral("select max(SYXH) from HanShuiLvHGRec where SYBH = '2'")).toInt(), 6);
  EXPECT_EQ(g->RecordCount(), 7);
}

TEST_F(MoistureFormTest, MainFrameOpensTheFormOfTheEntryModeAndTheFormsSwitch) {
  CMainFrame frame;
  showMainFrame(frame);
  ASSERT_TRUE(frame.OnCommand(32790));
  auto activeForm = [&] { return frame.ActiveChildFrame() ? frame.ActiveChildFrame()->formWidget() : nullptr; };
  auto* classic = qobject_cast<CDlgHSL*>(activeForm());
  ASSERT_NE(classic, nullptr);
  ASSERT_NE(classic->m_pGrid, nullptr);
  EXPECT_EQ(frame.ActiveChildFrame()->title(), kMoistureTitle);
  classic->OnSwitchMode();
  QApplication::processEvents();
  EXPECT_EQ(g_nShowNewMode_HSL, 1);
  EXPECT_EQ(profile::getString(QStringLiteral("XUANXIANG"), QStringLiteral("ShowNewMode_HSL"), {}, t.iniFile()), QStringLiteral("1"));
  auto* standard = qobject_cast<CDlgHSLNew*>(activeForm());
  ASSERT_NE(standard, nullptr);
  ASSERT_NE(standard->m_pGrid, nullptr);
  EXPECT_EQ(count(QStringLiteral("HanShuiLvHGRec")), 4);  // two seeded rows for each specimen
  EXPECT_EQ(frame.ChildFrames().size(), 1);
  standard->OnSwitchMode();
  QApplication::processEvents();
  EXPECT_EQ(g_nShowNewMode_HSL, 0);
  EXPECT_NE(qobject_cast<CDlgHSL*>(activeForm()), nullptr);
  EXPECT_EQ(frame.ChildFrames().size(), 1);
  // Neither form left rows or summaries behind.
  EXPECT_EQ(count(QStringLiteral("HanShuiLvHGRec")), 0);
  EXPECT_EQ(count(QStringLiteral("HanShuiLv")), 0);
  frame.ActiveChildFrame()->CloseWithoutQuestion();
  QApplication::processEvents();
  t.app().setMainFrame(nullptr);
}
}  // namespace

namespace {
// A row kept at the closing question keeps its project open: closing the
// project, switching to another and the connection wizard all stop, and the
// form stays under the project its rows belong to (left open under the next
// project, its rows would have been stored there).
TEST_F(MoistureFormTest, ARowKeptAtTheClosingQuestionKeepsTheProjectOpen) {
  CMainFrame frame;
  showMainFrame(frame);
  ASSERT_TRUE(theApp().m_dbProject.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('P-2', '')")));
  const int open = formHost().Project().id;
  const QString number = formHost().Project().number;
  auto settings = [&] {
    return QStringList{
        profile::getString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("?"), t.iniFile()),
        profile::getString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("?"), t.iniFile())};
  };
  const QStringList settingsBefore = settings();
  ASSERT_TRUE(frame.OnCommand(cmd::MoistureOven));
  auto* form = qobject_cast<CDlgHSL*>(frame.ActiveChildFrame()->formWidget());
  ASSERT_NE(form, nullptr);
  CDataGrid* g = form->m_pGrid;
  ASSERT_TRUE(type(g, newRow(g), QStringLiteral("HSL_HG_HH"), QStringLiteral("T12")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_HZST"), QStringLiteral("45.2")));
  ASSERT_TRUE(form->HasPendingEdit());

  struct Step {
    const char* what;
    std::function<void()> run;
  } steps[] = {
      {"close the project", [&] { EXPECT_FALSE(frame.OnProjectClose()); }},
      {"open another project", [&] { EXPECT_EQ(frame.OpenProject(QStringLiteral("P-2"), QString(), -1), 0); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDCANCEL);
    step.run();
    QApplication::processEvents();
    EXPECT_EQ(formHost().Project().id, open);
    EXPECT_EQ(formHost().Project().number, number);
    EXPECT_EQ(settings(), settingsBefore);  // what the results program reads of the open project
    ASSERT_EQ(frame.ChildFrames().size(), 1);
    EXPECT_TRUE(form->HasPendingEdit());
    EXPECT_EQ(count(QStringLiteral("HanShuiLvHGRec")), 0);
  }
  // Answered with Yes, the row is written under the open project, then the switch goes on.
  boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);
  EXPECT_EQ(frame.OpenProject(QStringLiteral("P-2"), QString(), -1), 1);
  QApplication::processEvents();
  EXPECT_EQ(frame.ChildFrames().size(), 0);
  EXPECT_EQ(formHost().Project().number, QStringLiteral("P-2"));
  EXPECT_EQ(value(QStringLiteral("select count(*) from HanShuiLvHGRec where GCSY = ?"), {open}).toInt(), 1);
  EXPECT_EQ(count(QStringLiteral("HanShuiLvHGRec")), 1);
  t.app().setMainFrame(nullptr);
}

TEST_F(MoistureFormTest, ClosingTheProjectSavesTheChangedSpecimenOnly) {
  CMainFrame frame;
  showMainFrame(frame);
  summaryRow(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("2"));
  ASSERT_TRUE(frame.OnCommand(32790));
  auto* form = qobject_cast<CDlgHSL*>(frame.ActiveChildFrame()->formWidget());
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->m_pGrid, nullptr);
  CDataGrid* g = form->m_pGrid;
  ASSERT_TRUE(type(g, newRow(g), QStringLiteral("HSL_HG_ST"), QStringLiteral("30")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_GT"), QStringLiteral("25")));
  // The row is still being typed: closing asks, and the answer keeps it.
  boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);
  frame.OnProjectClose();
  QApplication::processEvents();
  EXPECT_EQ(frame.ChildFrames().size(), 0);
  EXPECT_STORED(value(QStringLiteral("select HSL_HSLV from HanShuiLv where SYBH = '1'")), 20.0);
  EXPECT_EQ(count(QStringLiteral("HanShuiLv")), 2);  // ZK1-2, never changed, was not touched
  EXPECT_TRUE(value(QStringLiteral("select HSL_SYDATE from HanShuiLv where SYBH = '2'")).isNull());
  // The next start of the program finds the summary row.
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select HSL_HSLV from HanShuiLv where SYBH = '1'")), 20.0);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select HSL_PXCD || HSL_SYFF from HanShuiLv where SYBH = '1'")).toString(),
            QStringLiteral("0烘干法"));
  t.app().setMainFrame(nullptr);
}

// 恢复工程 of a backup of the open project (是) replaces its rows by other
// rows: a row the open form shows may then hold another specimen under the
// same rowid. The form reads its rows again, and what is typed afterwards
// goes to the specimen it was typed for.
TEST_F(MoistureFormTest, RestoringTheOpenProjectMakesAnOpenFormReadItsRowsAgain) {
  CMainFrame frame;
  showMainFrame(frame);
  SetMessageSink([this](const QString& line) { pane << line; });  // the pane lines, not the frame's window
  auto determination = [&](const char* specimen, const char* tin) {
    exec(QStringLiteral("insert into HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HH) values (?, 'ZK1', ?, 1, ?)"),
         {project, QLatin1String(specimen), QLatin1String(tin)});
  };
  auto tins = [&] {
    return value(QStringLiteral("select group_concat(SYBH || ':' || HSL_HG_HH, ' ') from "
                                "(select * from HanShuiLvHGRec where GCSY = ? order by SYBH)"),
                 {project})
        .toString();
  };
  // The backup holds ZK1-2's row before ZK1-1's; the database, once they
  // were typed again, ZK1-1's first: the restore swaps their rowids.
  determination("2", "B2");
  determination("1", "B1");
  QTemporaryDir out;
  ProjectMaintenance pm;
  pm.m_now = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 41)); };
  ASSERT_TRUE(pm.BackupProjectsTo({ProjectRef{project, projectCode, projectName}}, out.path()));
  ASSERT_EQ(pm.WrittenFiles().size(), 1);
  exec(QStringLiteral("delete from HanShuiLvHGRec where GCSY = ?"), {project});
  determination("1", "N1");
  determination("2", "N2");

  ASSERT_TRUE(frame.OnCommand(cmd::MoistureOven));
  auto* form = qobject_cast<CDlgHSL*>(frame.ActiveChildFrame()->formWidget());
  ASSERT_NE(form, nullptr);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 1);
  EXPECT_EQ(cell(g, 0, "HSL_HG_HH").toString(), QStringLiteral("N1"));  // ZK1-1 is shown
  // A tin typed but not yet written: its row is gone with the restore, and the pane says the edit went.
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_HH"), QStringLiteral("X9")));
  ASSERT_TRUE(g->DataChanged());

  boxes.expect(QStringLiteral("待恢复的工程【试验工程】已存在于当前数据库中"), IDYES);
  ASSERT_TRUE(pm.RestoreProjectFiles(pm.WrittenFiles()));
  QApplication::processEvents();
  EXPECT_EQ(tins(), QStringLiteral("1:B1 2:B2"));
  EXPECT_TRUE(paneHas(QStringLiteral("已打开的窗口重新读取了恢复后的数据.")))
      << pane.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(paneHas(QStringLiteral("】中尚未保存的行修改已放弃"))) << pane.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(g->DataChanged());
  ASSERT_EQ(g->RecordCount(), 1);
  EXPECT_EQ(cell(g, 0, "HSL_HG_HH").toString(), QStringLiteral("B1"));

  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_HH"), QStringLiteral("T8")));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(tins(), QStringLiteral("1:T8 2:B2"));
  frame.ActiveChildFrame()->CloseWithoutQuestion();
  QApplication::processEvents();
  t.app().setMainFrame(nullptr);
}
}  // namespace

// Two users in one moisture record, the form's own write first: user A
// types tin 1 (20, 60, 52) and leaves the row; user B changes its wet
// soil mass to 70; A, whose form still shows 60, types the dry mass 50.
// A's row is refused naming the column B changed, the form shows the row
// as B stored it, and no moisture is stored that the masses contradict.
TEST_F(MoistureFormTest, AfterItsOwnWriteTheFormTakesNoOtherProgramsChangeAsItsOwn) {
  auto form = open<CDlgHSL>(kMoistureTitle, 32790);
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(type(g, newRow(g), QStringLiteral("HSL_HG_HZ"), QStringLiteral("20")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_HZST"), QStringLiteral("60")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_HZGT"), QStringLiteral("52")));
  ASSERT_TRUE(g->Update());
  const auto stored = [&](const char* column) {
    return valueAfterRestart(
        QStringLiteral("select %1 from HanShuiLvHGRec where GCSY = ? and SYXH = 1").arg(QLatin1String(column)),
        {project});
  };
  ASSERT_EQ(stored("HSL_HG_HSLREC").toDouble(), 25.0);

  CADODataBase other;
  ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
  ASSERT_TRUE(
      other.Execute(QStringLiteral("update HanShuiLvHGRec set HSL_HG_HZST = 70, HSL_HG_ST = 50, HSL_HG_HSLREC = 56.25 "
                                   "where GCSY = ? and SYXH = 1"),
                    {project}));

  const QString refusal = QStringLiteral(
      "试样ZK1-1:该行的盒加湿土质量(g)、湿土质量(g)、含水率(%)已被其它程序修改,本次操作没有写入数据库,表格将重新读取数据!");
  boxes.expect(refusal);
  type(g, 0, QStringLiteral("HSL_HG_HZGT"), QStringLiteral("50"));
  EXPECT_FALSE(g->Update());
  QApplication::processEvents();
  EXPECT_EQ(boxes.shown(), QStringList{refusal});
  EXPECT_EQ(stored("HSL_HG_HZST").toDouble(), 70.0);
  EXPECT_EQ(stored("HSL_HG_HZGT").toDouble(), 52.0);
  EXPECT_EQ(stored("HSL_HG_HSLREC").toDouble(), 56.25);
  EXPECT_EQ(cell(g, 0, "HSL_HG_HZST").toDouble(), 70.0) << "the form shows the row as stored";

  // On the row shown now the dry mass goes in, with the moisture of the stored masses.
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_HZGT"), QStringLiteral("50")));
  ASSERT_TRUE(g->Update());
  EXPECT_NEAR(stored("HSL_HG_HSLREC").toDouble(), 66.67, 0.005);
}

// Two users in one moisture record: user B changes the wet soil mass of tin 1
// and leaves the row; user A, whose form still shows the old mass, types the
// dry soil mass. A's row is refused, naming the specimen and the column, the
// form reads the row again, and nothing is stored that the masses
// contradict. Typed again on what the form now shows, the dry mass is taken
// with the moisture of the new masses; so are the next edits of the form's
// own rows (twice in a row, a new row).
TEST_F(MoistureFormTest, AReadingAnotherProgramChangedRefusesTheRowAndTheFormRereadsIt) {
  exec(QStringLiteral("insert into HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HZ, HSL_HG_HZST, HSL_HG_ST) "
                      "values (?, 'ZK1', '1', 1, 15, 75, 60)"),
       {project});
  auto form = open<CDlgHSL>(kMoistureTitle, 32790);
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(cell(g, 0, "HSL_HG_ST").toDouble(), 60.0);
  const auto stored = [&](const char* column) {
    return valueAfterRestart(
        QStringLiteral("select %1 from HanShuiLvHGRec where GCSY = ? and SYXH = 1").arg(QLatin1String(column)),
        {project});
  };

  CADODataBase other;
  ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
  ASSERT_TRUE(other.Execute(
      QStringLiteral("update HanShuiLvHGRec set HSL_HG_HZST = 85, HSL_HG_ST = 70 where GCSY = ? and SYXH = 1"),
      {project}));

  const QString refusal = QStringLiteral(
      "试样ZK1-1:该行的盒加湿土质量(g)、湿土质量(g)已被其它程序修改,本次操作没有写入数据库,表格将重新读取数据!");
  boxes.expect(refusal);
  type(g, 0, QStringLiteral("HSL_HG_GT"), QStringLiteral("50"));
  EXPECT_FALSE(g->Update());
  QApplication::processEvents();
  EXPECT_EQ(boxes.shown(), QStringList{refusal});
  EXPECT_TRUE(paneHas(refusal)) << pane.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(stored("HSL_HG_ST").toDouble(), 70.0);
  EXPECT_TRUE(stored("HSL_HG_GT").isNull());
  EXPECT_TRUE(stored("HSL_HG_HSLREC").isNull());
  EXPECT_EQ(cell(g, 0, "HSL_HG_ST").toDouble(), 70.0) << "the form shows the row as stored";
  EXPECT_FALSE(g->DataChanged());

  // On the masses shown now, twice in a row.
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_GT"), QStringLiteral("50")));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(stored("HSL_HG_HSLREC").toDouble(), 40.0);
  ASSERT_TRUE(type(g, 0, QStringLiteral("HSL_HG_GT"), QStringLiteral("56")));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(stored("HSL_HG_HSLREC").toDouble(), 25.0);
  // A new row, then an edit of it.
  ASSERT_TRUE(type(g, newRow(g), QStringLiteral("HSL_HG_ST"), QStringLiteral("31")));
  ASSERT_TRUE(g->Update());
  ASSERT_TRUE(type(g, 1, QStringLiteral("HSL_HG_GT"), QStringLiteral("25")));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(value(QStringLiteral("select HSL_HG_HSLREC from HanShuiLvHGRec where GCSY = ? and SYXH = 2"), {project})
                .toDouble(),
            24.0);
  EXPECT_EQ(boxes.shown().size(), 1);
}

// A tin row is worked out where it is stored, whoever stores it, from the
// tin's mass it took when its tin was chosen: rows another window wrote with
// their weighings only get their soil masses and moistures; the tin weighed
// again for later work (20 to 21 g) moves nothing of them, not even when a
// reading of a row is corrected or the specimen renamed; 计算 then applies
// the tin table as it stands to the whole test and says so.
TEST_F(MoistureFormTest, TinRowsAreWorkedOutFromTheTinMassTheyTook) {
  ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('H1', 20, 0)")));
  summaryRow(QStringLiteral("HanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("1"));
  // Row 1 weighed with the tin (50 and 45 g), row 2 as soil masses (30 and 26 g).
  ASSERT_TRUE(exec(QStringLiteral("insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SYXH,HSL_SFCY,HSL_HG_HH,HSL_HG_HZ,HSL_HG_HZST,"
                                  "HSL_HG_HZGT,HSL_HG_ST,HSL_HG_GT) values (?,'ZK1','1',1,-1,'H1',20,50,45,null,null),"
                                  "(?,'ZK1','1',2,-1,'H1',20,null,null,30,26)"),
                   {project, project}));
  auto row = [this](int syxh, const char* column, const QString& specimen = QStringLiteral("1")) {
    return value(QStringLiteral("select %1 from HanShuiLvHGRec where ZKBH = 'ZK1' and SYBH = ? and SYXH = ?")
                     .arg(QLatin1String(column)),
                 {specimen, syxh});
  };
  const struct {
    int syxh;
    const char* column;
    double due;
  } worked[] = {{1, "HSL_HG_ST", 30}, {1, "HSL_HG_GT", 25}, {1, "HSL_HG_HSLREC", 20.0},
                {2, "HSL_HG_HZST", 50}, {2, "HSL_HG_HZGT", 46}, {2, "HSL_HG_HSLREC", 15.38}};
  for (const auto& w : worked) {
    SCOPED_TRACE(std::to_string(w.syxh) + " " + w.column);
    EXPECT_STORED(row(w.syxh, w.column), w.due);
  }
  EXPECT_STORED(summary("HSL_HSLV"), 17.69);

  // The tin weighed again; row 1's wet weighing corrected to 51 g: 31 / 25 g with the tin of 20 g.
  ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update LVHE set LV_HEZHONG = 21 where LV_HEHAO = 'H1'")));
  ASSERT_TRUE(exec(QStringLiteral("update HanShuiLvHGRec set HSL_HG_HZST = 51 where SYXH = 1")));
  EXPECT_STORED(row(1, "HSL_HG_HZ"), 20);
  EXPECT_STORED(row(1, "HSL_HG_ST"), 31);
  EXPECT_STORED(row(1, "HSL_HG_HSLREC"), 24.0);
  EXPECT_STORED(summary("HSL_HSLV"), 19.69);
  // Renamed: nothing moves.
  {
    CADOTransaction tx(theApp().m_dbProject);
    ASSERT_TRUE(exec(QStringLiteral("update ShiYang set SYBH = '1R' where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"), {project}));
    QString error;
    ASSERT_TRUE(specimen::MoveTestRows(theApp().m_dbProject, project, {QStringLiteral("ZK1"), QStringLiteral("1")},
                                       {QStringLiteral("ZK1"), QStringLiteral("1R")}, &error))
        << error.toStdString();
    ASSERT_TRUE(tx.Commit());
  }
  EXPECT_STORED(row(1, "HSL_HG_HSLREC", QStringLiteral("1R")), 24.0);
  EXPECT_STORED(row(2, "HSL_HG_HSLREC", QStringLiteral("1R")), 15.38);
  EXPECT_STORED(summary("HSL_HSLV", QStringLiteral("1R")), 19.69);

  // 计算: the tin of 21 g for both rows, weighed as the balance read them (30 / 24 and 29 / 25 g).
  auto form = open<CDlgHSL>(kMoistureTitle, 32790);
  form->OnCalculate();
  EXPECT_STORED(row(1, "HSL_HG_HZ", QStringLiteral("1R")), 21);
  EXPECT_STORED(row(1, "HSL_HG_HSLREC", QStringLiteral("1R")), 25.0);
  EXPECT_STORED(row(2, "HSL_HG_HSLREC", QStringLiteral("1R")), 16.0);
  EXPECT_STORED(summary("HSL_HSLV", QStringLiteral("1R")), 20.5);
  for (int syxh : {1, 2})
    EXPECT_TRUE(paneHas(QStringLiteral("含水率试验:试样ZK1-1R第%1条记录的盒号H1按试验仪器配置表现在的盒质量21.000g重新计算")
                            .arg(syxh)))
        << pane.join(QLatin1Char('\n')).toStdString();
}
