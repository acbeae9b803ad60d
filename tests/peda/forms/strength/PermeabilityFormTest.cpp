// The falling-head and constant-head forms on a real project database, driven
// as a technician drives them: readings typed in any order, the average of a
// specimen and direction stored and read back, the summary table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMap>
#include <QTest>
#include <memory>

#include "common/SpecimenFlags.h"
#include "peda/app/CPEDAApp.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/forms/strength/CDlgBSTST.h"
#include "peda/forms/strength/CDlgCSTST.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/project/CDlgGrid.h"
#include "platform/ado/ADORecordset.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {
const QString kFlowVertical = QStringLiteral("垂直");
const QString kFlowHorizontal = QStringLiteral("水平");

struct Reading {
  const char* field;
  const char* text;
};
using Readings = std::vector<Reading>;

class PermeabilityFormTest : public FormTest {
 protected:
  PermeabilityFormTest() : FormTest(QStringLiteral("P-ST"), QStringLiteral("渗透工程")) {}
  void SetUp() override {
    FormTest::SetUp();
    // Setting the flag creates the two summary rows; the third specimen lost them.
    for (const char* s : {"1", "2", "3"}) {
      t.addSpecimen(QStringLiteral("ZK1"), QString::fromLatin1(s), 1.0 + QString::fromLatin1(s).toDouble(), {QStringLiteral("SY_ST")});
      if (QLatin1String(s) != QLatin1String("3"))
        EXPECT_TRUE(specimen::InsertTestRows(theApp().m_dbProject, project, QStringLiteral("SY_ST"),
                                                  {QStringLiteral("ZK1"), QString::fromLatin1(s)}));
    }
  }

  std::unique_ptr<CDlgBSTST> openFalling() { return open<CDlgBSTST>(QStringLiteral("变水头渗透"), 32959, QSize(1150, 560)); }
  std::unique_ptr<CDlgCSTST> openConstant() { return open<CDlgCSTST>(QStringLiteral("常水头渗透"), 32958, QSize(1150, 560)); }

  // Types one determination into a new row, cell after cell in the order given.
  static int determination(CDataGrid* g, const Readings& cells) {
    const int row = g->RecordCount();
    for (const Reading& c : cells) EXPECT_TRUE(type(g, row, QString::fromLatin1(c.field), QString::fromUtf8(c.text))) << c.field;
    EXPECT_TRUE(g->Update());
    return row;
  }
  static QString text(CDataGrid* g, int row, const char* field) { return g->Column(QString::fromLatin1(field)).CellText(row); }
  static void choose(CPermeabilityForm* form, const QString& apparatus) {
    QComboBox* c = form->Widgets().apparatus;
    c->setCurrentIndex(c->findText(apparatus));
    c->setEditText(apparatus);
    form->OnSelchangeApparatus();
  }
  static void setBox(QLineEdit* e, const char* text) {
    e->setText(QString::fromUtf8(text));
    emit e->editingFinished();
  }
  QVariant summary(const char* column, const char* specimen, const QString& direction) {
    return value(QStringLiteral("select %1 from ShenTou where GCSY = ? and ZKBH = 'ZK1' and SYBH = ? and SYXM = ?").arg(QLatin1String(column)),
                 {project, QString::fromLatin1(specimen), direction});
  }
  // The summary rows as stored, every value of each, to see that nothing moved.
  QString summaryRows() {
    return value(QStringLiteral("select group_concat(ZKBH || SYBH || SYXM || '|' || ifnull(YQBH, '-') || '|' || "
                                "ifnull(SYGD, '-') || '|' || ifnull(SYMJ, '-') || '|' || ifnull(CYGJQ, '-') || '|' || "
                                "ifnull(STXS, '-'), ';') from (select * from ShenTou order by ZKBH, SYBH, SYXM)"))
        .toString();
  }
  void screenshot(QWidget* w, const char* name) {
    if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty()) {
      QApplication::processEvents();
      w->grab().save(QDir(shots).filePath(QString::fromLatin1(name)));
    }
  }
};

// 150 → 120 cm from 10:00:00 to 10:10:00 at 15.3 °C, temperature first, times last.
const Readings kFallingTemperatureFirst{{"SW", "15.3"},    {"KSST", "150"},  {"ZLST", "120"},  {"KSSJS", "10"}, {"KSSJF", "0"},
                                        {"KSSJM", "0"},    {"ZLSJS", "10"},  {"ZLSJF", "10"},  {"ZLSJM", "0"}};
// The same determination, times first and temperature last.
const Readings kFallingTemperatureLast{{"KSSJS", "10"}, {"KSSJF", "0"},   {"KSSJM", "0"},   {"ZLSJS", "10"}, {"ZLSJF", "10"},
                                       {"ZLSJM", "0"},  {"KSST", "150"},  {"ZLST", "120"},  {"SW", "15.3"}};
}  // namespace

TEST_F(PermeabilityFormTest, FallingHeadGivesK20InBothDirectionsAndKeepsTheAverages) {
  auto form = openFalling();
  CDataGrid* g = &form->m_wndGrid;
  EXPECT_EQ(form->Selector()->Count(), 3);
  EXPECT_EQ(form->Direction(), kFlowVertical);
  // A specimen without a stored apparatus shows none; readings compute nothing then.
  EXPECT_EQ(form->Widgets().apparatus->currentText(), QString());
  EXPECT_GE(form->Widgets().apparatus->count(), 3);
  // The time, head ratio and viscosity ratio cannot be typed, the
  // coefficients can (a k from another instrument); the key columns show the pair.
  for (const char* f : {"JGSJ", "STSX", "JZXS"}) EXPECT_TRUE(g->Column(QString::fromLatin1(f)).Locked()) << f;
  for (const char* f : {"STXS", "STXS20"}) EXPECT_FALSE(g->Column(QString::fromLatin1(f)).Locked()) << f;
  EXPECT_TRUE(g->Column(QStringLiteral("SYXM")).Merge());

  choose(form.get(), QStringLiteral("BS01"));  // standpipe 0.785 cm²
  setBox(form->Widgets().height, "4");
  setBox(form->Widgets().area, "30");
  const int first = determination(g, kFallingTemperatureFirst);
  const int second = determination(g, kFallingTemperatureLast);
  // 2.3 × 0.785 × 4 × lg(150/120) / (30 × 600) = 3.888E-05; ηT/η20 between 15.0 and 15.5 °C: 1.1246.
  for (int row : {first, second}) {
    EXPECT_EQ(text(g, row, "JGSJ"), QStringLiteral("600")) << row;
    EXPECT_EQ(text(g, row, "STSX"), QStringLiteral("0.09691")) << row;
    EXPECT_EQ(text(g, row, "JZXS"), QStringLiteral("1.1246")) << row;
    EXPECT_EQ(text(g, row, "STXS"), QStringLiteral("3.888E-05")) << row;
    EXPECT_EQ(text(g, row, "STXS20"), QStringLiteral("4.373E-05")) << row;
  }
  EXPECT_EQ(g->Column(QStringLiteral("SYXH")).CellValue(first).toInt(), 1);
  EXPECT_EQ(g->Column(QStringLiteral("SYXH")).CellValue(second).toInt(), 2);
  // 140 → 110 cm in 900 s, past midnight: 23:55:00 to 00:10:00.
  const int third = determination(g, {{"KSST", "140"}, {"ZLST", "110"}, {"SW", "15.3"}, {"KSSJS", "23"}, {"KSSJF", "55"}, {"ZLSJS", "0"},
                                      {"ZLSJF", "10"}});
  EXPECT_EQ(text(g, third, "JGSJ"), QStringLiteral("900"));
  EXPECT_EQ(text(g, third, "STXS20"), QStringLiteral("3.151E-05"));
  // The stored rows are those of the pair.
  EXPECT_EQ(value(QStringLiteral("select count(*) from ShenTouBST where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and SYXM = ?"),
                  {project, kFlowVertical}).toInt(), 3);
  EXPECT_EQ(value(QStringLiteral("select STXS20 from ShenTouBST where SYXH = 2")).toString(), QStringLiteral("4.373E-05"));

  // The average (4.373 + 4.373 + 3.151) / 3 × 10⁻⁵ is stored with the determinations; "计算平均值" gives the same.
  EXPECT_DOUBLE_EQ(summary("STXS", "1", kFlowVertical).toDouble(), 3.966e-5);
  EXPECT_EQ(form->Widgets().average->text(), QStringLiteral("3.966E-05"));
  QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
  EXPECT_EQ(form->Widgets().average->text(), QStringLiteral("3.966E-05"));
  EXPECT_DOUBLE_EQ(summary("STXS", "1", kFlowVertical).toDouble(), 3.966e-5);
  screenshot(form.get(), "falling-head.png");

  form->Widgets().horizontal->click();
  EXPECT_EQ(form->Direction(), kFlowHorizontal);
  EXPECT_DOUBLE_EQ(summary("STXS", "1", kFlowVertical).toDouble(), 3.966e-5);
  EXPECT_EQ(summary("YQBH", "1", kFlowVertical).toString(), QStringLiteral("BS01"));
  EXPECT_DOUBLE_EQ(summary("SYGD", "1", kFlowVertical).toDouble(), 4.0);
  EXPECT_DOUBLE_EQ(summary("SYMJ", "1", kFlowVertical).toDouble(), 30.0);
  EXPECT_EQ(g->RecordCount(), 0);
  EXPECT_EQ(form->Widgets().average->text(), QString());

  // Horizontal: 150 → 100 cm in 300 s with another apparatus.
  choose(form.get(), QStringLiteral("BS03"));  // 0.503 cm²
  setBox(form->Widgets().height, "4");
  setBox(form->Widgets().area, "30");
  const int h = determination(g, {{"KSSJS", "9"}, {"ZLSJS", "9"}, {"ZLSJF", "5"}, {"KSST", "150"}, {"ZLST", "100"}, {"SW", "16"}});
  // 2.3 × 0.503 × 4 × lg 1.5 / (30 × 300) = 9.054E-05; × 1.104 = 9.996E-05.
  EXPECT_EQ(text(g, h, "STXS"), QStringLiteral("9.054E-05"));
  EXPECT_EQ(text(g, h, "STXS20"), QStringLiteral("9.996E-05"));
  EXPECT_EQ(g->Column(QStringLiteral("SYXH")).CellValue(h).toInt(), 1);
  QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
  EXPECT_EQ(form->Widgets().average->text(), QStringLiteral("9.996E-05"));
  form.reset();  // closing writes the summary
  EXPECT_DOUBLE_EQ(summary("STXS", "1", kFlowHorizontal).toDouble(), 9.996e-5);
  EXPECT_EQ(summary("YQBH", "1", kFlowHorizontal).toString(), QStringLiteral("BS03"));

  // After a restart both directions show what was computed.
  auto again = openFalling();
  EXPECT_EQ(again->Direction(), kFlowVertical);
  EXPECT_EQ(again->m_wndGrid.RecordCount(), 3);
  EXPECT_EQ(again->Widgets().average->text(), QStringLiteral("3.966E-05"));
  EXPECT_EQ(again->Widgets().apparatus->currentText(), QStringLiteral("BS01"));
  EXPECT_EQ(again->Widgets().height->text(), QStringLiteral("4"));
  EXPECT_EQ(again->Widgets().area->text(), QStringLiteral("30"));
  again->Widgets().horizontal->click();
  EXPECT_EQ(again->Widgets().average->text(), QStringLiteral("9.996E-05"));
  EXPECT_EQ(again->Widgets().apparatus->currentText(), QStringLiteral("BS03"));
  EXPECT_EQ(text(&again->m_wndGrid, 0, "STXS20"), QStringLiteral("9.996E-05"));
}

TEST_F(PermeabilityFormTest, ConstantHeadGivesK20InBothDirectionsAndKeepsTheAverages) {
  auto form = openConstant();
  CDataGrid* g = &form->m_wndGrid;
  // The first apparatus with its area and tap distance; the empty summary row keeps them.
  EXPECT_EQ(form->Widgets().apparatus->currentText(), QStringLiteral("CS01"));
  EXPECT_EQ(form->Widgets().area->text(), QStringLiteral("78.5"));
  EXPECT_EQ(form->Widgets().tapDistance->text(), QStringLiteral("10.0"));
  setBox(form->Widgets().height, "4");
  // Levels 80.0/70.0/60.4, Q 150 cm³ in 300 s at 15 °C, in two orders.
  const int first = determination(g, {{"CYGSW1", "80"}, {"CYGSW2", "70"}, {"CYGSW3", "60.4"}, {"STSL", "150"}, {"KSSJS", "10"},
                                      {"ZLSJS", "10"}, {"ZLSJF", "5"}, {"PJSW", "15"}});
  const int second = determination(g, {{"PJSW", "15"}, {"KSSJS", "10"}, {"ZLSJS", "10"}, {"ZLSJF", "5"}, {"STSL", "150"},
                                       {"CYGSW3", "60.4"}, {"CYGSW2", "70"}, {"CYGSW1", "80"}});
  for (int row : {first, second}) {
    EXPECT_EQ(text(g, row, "SWCH1"), QStringLiteral("10")) << row;
    EXPECT_EQ(text(g, row, "SWCH2"), QStringLiteral("9.6")) << row;
    EXPECT_EQ(text(g, row, "SWCH"), QStringLiteral("9.8")) << row;
    EXPECT_EQ(text(g, row, "SLPJ"), QStringLiteral("0.98")) << row;
    EXPECT_EQ(text(g, row, "JGSJ"), QStringLiteral("300")) << row;
    EXPECT_EQ(text(g, row, "JZXS"), QStringLiteral("1.133")) << row;
    EXPECT_EQ(text(g, row, "STXS"), QStringLiteral("6.499E-03")) << row;
    EXPECT_EQ(text(g, row, "STXS20"), QStringLiteral("7.364E-03")) << row;
  }
  // A gradient cannot be typed; a head difference can, and computes nothing.
  EXPECT_FALSE(type(g, first, QStringLiteral("SLPJ"), QStringLiteral("2")));
  ASSERT_TRUE(type(g, first, QStringLiteral("SWCH1"), QStringLiteral("11")));
  EXPECT_EQ(text(g, first, "SWCH"), QStringLiteral("9.8"));
  ASSERT_TRUE(g->Update());

  // "计算平均值" writes the summary, reads it again, then averages.
  QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
  EXPECT_EQ(form->Widgets().average->text(), QStringLiteral("7.364E-03"));
  EXPECT_EQ(summary("YQBH", "1", kFlowVertical).toString(), QStringLiteral("CS01"));
  EXPECT_DOUBLE_EQ(summary("CYGJQ", "1", kFlowVertical).toDouble(), 10.0);
  screenshot(form.get(), "constant-head.png");

  form->Widgets().horizontal->click();
  EXPECT_DOUBLE_EQ(summary("STXS", "1", kFlowVertical).toDouble(), 7.364e-3);
  // The stored row had no apparatus for this direction: the one shown stays.
  EXPECT_EQ(form->Widgets().apparatus->currentText(), QStringLiteral("CS01"));
  determination(g, {{"CYGSW1", "80"}, {"CYGSW2", "70"}, {"CYGSW3", "60.4"}, {"STSL", "170"}, {"KSSJS", "10"}, {"ZLSJS", "10"},
                    {"ZLSJF", "5"}, {"PJSW", "15"}});
  // 170 × 10 / (9.8 × 78.5 × 300) = 7.366E-03; × 1.133.
  EXPECT_EQ(text(g, 0, "STXS"), QStringLiteral("7.366E-03"));
  EXPECT_EQ(text(g, 0, "STXS20"), QStringLiteral("8.346E-03"));
  QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
  EXPECT_EQ(form->Widgets().average->text(), QStringLiteral("8.346E-03"));
  form.reset();

  auto again = openConstant();
  EXPECT_EQ(again->Widgets().average->text(), QStringLiteral("7.364E-03"));
  EXPECT_EQ(again->Widgets().height->text(), QStringLiteral("4"));
  again->Widgets().horizontal->click();
  EXPECT_EQ(again->Widgets().average->text(), QStringLiteral("8.346E-03"));
  EXPECT_DOUBLE_EQ(summary("STXS", "1", kFlowHorizontal).toDouble(), 8.346e-3);
}

// "计算平均值" takes the row still being typed: the first determination gives
// 7.364E-03, the second (170 cm³) 8.346E-03, both together 7.855E-03.
TEST_F(PermeabilityFormTest, ConstantHeadAverageTakesTheRowStillBeingTyped) {
  auto form = openConstant();
  CDataGrid* g = &form->m_wndGrid;
  setBox(form->Widgets().height, "4");
  determination(g, {{"CYGSW1", "80"},
                    {"CYGSW2", "70"},
                    {"CYGSW3", "60.4"},
                    {"STSL", "150"},
                    {"KSSJS", "10"},
                    {"ZLSJS", "10"},
                    {"ZLSJF", "5"},
                    {"PJSW", "15"}});
  const QString stored = QStringLiteral("select STXS from ShenTou where ZKBH = 'ZK1' and SYBH = '1' and SYXM = ?");
  QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(valueAfterRestart(stored, {kFlowVertical}).toDouble(), 7.364e-3);
  ASSERT_EQ(g->NewRowLine(), 1);
  for (const Reading& c : Readings{{"CYGSW1", "80"},
                                   {"CYGSW2", "70"},
                                   {"CYGSW3", "60.4"},
                                   {"KSSJS", "10"},
                                   {"ZLSJS", "10"},
                                   {"ZLSJF", "5"},
                                   {"PJSW", "15"}})
    ASSERT_TRUE(type(g, 1, QString::fromLatin1(c.field), QString::fromLatin1(c.text))) << c.field;
  // The volume typed last, its editor still open when the button is clicked.
  focusCell(form.get(), g, 1, QStringLiteral("STSL"));
  keys(QStringLiteral("170"));
  ASSERT_TRUE(g->IsEditActive());
  QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
  EXPECT_EQ(text(g, 1, "STXS20"), QStringLiteral("8.346E-03"));
  EXPECT_EQ(form->Widgets().average->text(), QStringLiteral("7.855E-03"));
  // Stored at once with the average shown, not with the one before.
  EXPECT_DOUBLE_EQ(valueAfterRestart(stored, {kFlowVertical}).toDouble(), 7.855e-3);
}

// A clock reading with a part missing before a typed one is refused with a
// line naming the row; what the pane said about a row goes when the row is
// computed anew.
TEST_F(PermeabilityFormTest, ConstantHeadTimesWithAMissingPartAreRefusedNamingTheRow) {
  auto form = openConstant();
  CDataGrid* g = &form->m_wndGrid;
  setBox(form->Widgets().height, "4");
  determination(g, {{"CYGSW1", "80"},
                    {"CYGSW2", "70"},
                    {"CYGSW3", "60.4"},
                    {"STSL", "150"},
                    {"KSSJS", "10"},
                    {"ZLSJS", "10"},
                    {"ZLSJF", "5"},
                    {"PJSW", "15"}});
  const QString row1 = QStringLiteral("试样ZK1-1(垂直)第1行:");
  // Start ?:?:9, end 10:0:9: no 36 000 s.
  ASSERT_TRUE(type(g, 0, QStringLiteral("KSSJS"), QString()));
  ASSERT_TRUE(type(g, 0, QStringLiteral("KSSJM"), QStringLiteral("9")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZLSJF"), QStringLiteral("0")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZLSJM"), QStringLiteral("9")));
  EXPECT_EQ(text(g, 0, "JGSJ"), QString());
  EXPECT_EQ(text(g, 0, "STXS20"), QString());
  EXPECT_TRUE(paneHas(row1 + QStringLiteral("开始时间缺时、分,未计算历时")));
  // The start 9:55:9 is whole: 300 s again, and the refusal is gone from the pane.
  ASSERT_TRUE(type(g, 0, QStringLiteral("KSSJS"), QStringLiteral("9")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("KSSJF"), QStringLiteral("55")));
  EXPECT_EQ(text(g, 0, "JGSJ"), QStringLiteral("300"));
  EXPECT_EQ(text(g, 0, "STXS20"), QStringLiteral("7.364E-03"));
  EXPECT_FALSE(paneHas(QStringLiteral("开始时间缺")));
  // An end equal to the start says so, until the row is computed with a time.
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZLSJS"), QStringLiteral("9")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZLSJF"), QStringLiteral("55")));
  EXPECT_TRUE(paneHas(row1 + QStringLiteral("结束时间与开始时间相同,历时为0,未计算")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZLSJS"), QStringLiteral("10")));
  ASSERT_TRUE(type(g, 0, QStringLiteral("ZLSJF"), QStringLiteral("0")));
  EXPECT_FALSE(paneHas(QStringLiteral("历时为0")));
  ASSERT_TRUE(g->Update());
  form.reset();
  EXPECT_EQ(
      valueAfterRestart(QStringLiteral("select JGSJ || '/' || STXS20 from ShenTouCST where SYBH = '1'")).toString(),
      QStringLiteral("300/7.364E-03"));
}

TEST_F(PermeabilityFormTest, DirectionStaysAndAMissingSummaryRowIsCreated) {
  auto form = openFalling();
  form->Widgets().horizontal->click();
  ASSERT_EQ(form->Direction(), kFlowHorizontal);
  // Specimen 3 has no summary rows: reading it never flips the direction.
  form->MoveLastSpecimen();
  EXPECT_EQ(form->Selector()->Specimen(), QStringLiteral("3"));
  EXPECT_EQ(form->Direction(), kFlowHorizontal);
  EXPECT_TRUE(form->Widgets().horizontal->isChecked());
  choose(form.get(), QStringLiteral("BS02"));
  setBox(form->Widgets().height, "2");
  setBox(form->Widgets().area, "30");
  const int row = determination(&form->m_wndGrid, kFallingTemperatureLast);
  EXPECT_EQ(form->m_wndGrid.Column(QStringLiteral("SYXM")).CellValue(row).toString(), kFlowHorizontal);
  QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
  ASSERT_FALSE(form->Widgets().average->text().isEmpty());
  // Leaving it writes its row, created now, under the direction shown.
  form->MoveFirstSpecimen();
  EXPECT_EQ(form->Direction(), kFlowHorizontal);
  EXPECT_EQ(summary("YQBH", "3", kFlowHorizontal).toString(), QStringLiteral("BS02"));
  EXPECT_GT(summary("STXS", "3", kFlowHorizontal).toDouble(), 0.0);
  EXPECT_EQ(summary("YQBH", "3", kFlowVertical).toString(), QStringLiteral("<no row>"));
  // A step that goes nowhere still writes the summary.
  setBox(form->Widgets().height, "5");
  form->MovePrevSpecimen();
  EXPECT_EQ(form->Selector()->Specimen(), QStringLiteral("1"));
  EXPECT_DOUBLE_EQ(summary("SYGD", "1", kFlowHorizontal).toDouble(), 5.0);
}

// Going through the specimens and directions of either form with nothing
// typed stores nothing, not even the apparatus, height, area or tap distance
// the boxes show; a box the technician empties is stored empty, and the
// coefficients worked out with it go.
TEST_F(PermeabilityFormTest, BoxesShownAreNotStoredByVisitingAndAnEmptiedOneIs) {
  {
    auto falling = openFalling();
    choose(falling.get(), QStringLiteral("BS01"));
    setBox(falling->Widgets().height, "4");
    setBox(falling->Widgets().area, "30");
    determination(&falling->m_wndGrid, kFallingTemperatureFirst);
  }
  const QString stored = summaryRows();
  ASSERT_TRUE(stored.startsWith(QStringLiteral("ZK11垂直|BS01|4.0|30.0|-|4.373e-05;"))) << stored.toStdString();
  {
    // The constant-head form shows its first apparatus's tap distance for
    // specimen 1 and carries the boxes on to the specimens without values.
    auto constant = openConstant();
    EXPECT_EQ(constant->Widgets().tapDistance->text(), QStringLiteral("10.0"));
    constant->MoveNextSpecimen();
    constant->Widgets().horizontal->click();
    constant->MoveLastSpecimen();
  }
  EXPECT_EQ(summaryRows(), stored);
  {
    auto falling = openFalling();
    falling->MoveNextSpecimen();
    falling->Widgets().horizontal->click();
    falling->MoveFirstSpecimen();
  }
  EXPECT_EQ(summaryRows(), stored);

  // The area emptied and the form closed: stored empty, and no k stands without it.
  {
    auto falling = openFalling();
    setBox(falling->Widgets().area, "");
  }
  EXPECT_TRUE(summary("SYMJ", "1", kFlowVertical).isNull());
  EXPECT_TRUE(summary("STXS", "1", kFlowVertical).isNull());
  EXPECT_EQ(value(QStringLiteral("select ifnull(STXS, '-') || '/' || ifnull(STXS20, '-') || '/' || STSX from ShenTouBST "
                                 "where SYBH = '1'"))
                .toString(),
            QStringLiteral("-/-/0.09691"));
}

// A specimen without a header row is shown the previous specimen's boxes,
// marked as carried over: a determination typed stores none of them, so the
// falling-head reading typed earlier for it gets no k from values nobody
// gave this specimen; a box confirmed with Enter is stored as its own.
TEST_F(PermeabilityFormTest, BoxesCarriedOverFromThePreviousSpecimenAreNotThisSpecimensUntilTaken) {
  {
    auto falling = openFalling();
    choose(falling.get(), QStringLiteral("BS01"));
    setBox(falling->Widgets().height, "4");
    setBox(falling->Widgets().area, "30");
    determination(&falling->m_wndGrid, kFallingTemperatureFirst);
    // ZK1-3 has no header: its reading gets no k.
    falling->MoveLastSpecimen();
    ASSERT_EQ(falling->Specimen(), QStringLiteral("3"));
    determination(&falling->m_wndGrid, kFallingTemperatureFirst);
  }
  const QString k3 = QStringLiteral("select ifnull(STXS20, '-') from ShenTouBST where SYBH = '3'");
  ASSERT_EQ(value(k3).toString(), QStringLiteral("-"));
  auto constant = openConstant();
  EXPECT_EQ(constant->Widgets().height->text(), QStringLiteral("4"));
  constant->MoveLastSpecimen();
  ASSERT_EQ(constant->Specimen(), QStringLiteral("3"));
  // Shown, and marked as another specimen's.
  QLineEdit* height = constant->Widgets().height;
  EXPECT_EQ(height->text(), QStringLiteral("4"));
  EXPECT_EQ(height->toolTip(), QStringLiteral("沿用上一试样的数值,确认或输入后才保存为本试样的数值"));
  EXPECT_EQ(constant->Widgets().apparatus->toolTip(), height->toolTip());
  determination(&constant->m_wndGrid, {{"CYGSW1", "80"}, {"CYGSW2", "70"}, {"CYGSW3", "60.4"}, {"STSL", "150"},
                                       {"KSSJS", "10"}, {"ZLSJS", "10"}, {"ZLSJF", "5"}, {"PJSW", "15"}});
  EXPECT_TRUE(summary("YQBH", "3", kFlowVertical).isNull() ||
              summary("YQBH", "3", kFlowVertical).toString() == QStringLiteral("<no row>"));
  EXPECT_TRUE(summary("SYGD", "3", kFlowVertical).isNull() ||
              summary("SYGD", "3", kFlowVertical).toString() == QStringLiteral("<no row>"));
  EXPECT_EQ(value(k3).toString(), QStringLiteral("-"));
  // Confirmed with Enter: the height is this specimen's, stored at the next save.
  height->setFocus();
  emit height->returnPressed();
  EXPECT_NE(height->toolTip(), QStringLiteral("沿用上一试样的数值,确认或输入后才保存为本试样的数值"));
  constant.reset();
  EXPECT_DOUBLE_EQ(summary("SYGD", "3", kFlowVertical).toDouble(), 4.0);
  EXPECT_TRUE(summary("SYMJ", "3", kFlowVertical).isNull());
}

// The constant-head area of an apparatus changed in the apparatus table moves
// no stored result when the form is opened and closed; "计算平均值" applies it
// to the specimen's determinations.
TEST_F(PermeabilityFormTest, ConstantHeadComputeTakesTheApparatusTableAnew) {
  {
    auto form = openConstant();
    setBox(form->Widgets().height, "4");
    determination(&form->m_wndGrid, {{"CYGSW1", "80"}, {"CYGSW2", "70"}, {"CYGSW3", "60.4"}, {"STSL", "150"},
                                     {"KSSJS", "10"}, {"ZLSJS", "10"}, {"ZLSJF", "5"}, {"PJSW", "15"}});
  }
  const QString k20 = QStringLiteral("select STXS20 from ShenTouCST where SYBH = '1'");
  ASSERT_EQ(value(k20).toString(), QStringLiteral("7.364E-03"));
  ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("update CSTSYYQ set CST_SYMJ = 80 where CST_YQBH = 'CS01'")));
  openConstant().reset();
  EXPECT_EQ(value(k20).toString(), QStringLiteral("7.364E-03"));
  EXPECT_DOUBLE_EQ(summary("SYMJ", "1", kFlowVertical).toDouble(), 78.5);
  auto form = openConstant();
  EXPECT_EQ(form->Widgets().area->text(), QStringLiteral("78.5"));
  QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
  // 150 × 10 / (9.8 × 80 × 300) × 1.133.
  EXPECT_EQ(value(k20).toString(), QStringLiteral("7.226E-03"));
  EXPECT_DOUBLE_EQ(summary("SYMJ", "1", kFlowVertical).toDouble(), 80.0);
  EXPECT_EQ(form->Widgets().area->text(), QStringLiteral("80.0"));
  EXPECT_EQ(form->Widgets().average->text(), QStringLiteral("7.226E-03"));
}

// A determination's k is worked out with the header the boxes show: the
// header is stored with the first reading, so a program that ends with the
// form open leaves no k resting on values never stored.
TEST_F(PermeabilityFormTest, TheHeaderShownIsStoredWithTheFirstReadingTyped) {
  auto form = openConstant();
  setBox(form->Widgets().height, "4");
  determination(&form->m_wndGrid, {{"CYGSW1", "80"}, {"CYGSW2", "70"}, {"CYGSW3", "60.4"}, {"STSL", "150"},
                                   {"KSSJS", "10"}, {"ZLSJS", "10"}, {"ZLSJF", "5"}, {"PJSW", "15"}});
  ASSERT_EQ(value(QStringLiteral("select STXS20 from ShenTouCST where SYBH = '1'")).toString(), QStringLiteral("7.364E-03"));
  // The form is still open: nothing was left or closed.
  EXPECT_EQ(summary("YQBH", "1", kFlowVertical).toString(), QStringLiteral("CS01"));
  EXPECT_DOUBLE_EQ(summary("SYGD", "1", kFlowVertical).toDouble(), 4.0);
  EXPECT_DOUBLE_EQ(summary("SYMJ", "1", kFlowVertical).toDouble(), 78.5);
  EXPECT_DOUBLE_EQ(summary("CYGJQ", "1", kFlowVertical).toDouble(), 10.0);
}

TEST_F(PermeabilityFormTest, AnEmptiedAverageClearsTheStoredOneAndUnlistedApparatusComputesNothing) {
  auto form = openFalling();
  CDataGrid* g = &form->m_wndGrid;
  choose(form.get(), QStringLiteral("BS01"));
  setBox(form->Widgets().height, "4");
  setBox(form->Widgets().area, "30");
  const int row = determination(g, kFallingTemperatureFirst);
  QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
  form->MoveNextSpecimen();
  EXPECT_DOUBLE_EQ(summary("STXS", "1", kFlowVertical).toDouble(), 4.373e-5);
  form->MovePrevSpecimen();
  EXPECT_EQ(form->Widgets().average->text(), QStringLiteral("4.373E-05"));
  // The temperature cleared: no ratio, no k20, so no average, and the stored one goes.
  ASSERT_TRUE(type(g, row, QStringLiteral("SW"), QString()));
  EXPECT_EQ(text(g, row, "JZXS"), QString());
  EXPECT_EQ(text(g, row, "STXS20"), QString());
  EXPECT_EQ(text(g, row, "STXS"), QStringLiteral("3.888E-05"));
  QTest::mouseClick(form->Widgets().calculate, Qt::LeftButton);
  EXPECT_EQ(form->Widgets().average->text(), QString());
  QTest::mouseClick(form->Widgets().summary, Qt::LeftButton);
  EXPECT_TRUE(summary("STXS", "1", kFlowVertical).isNull());

  // An apparatus the table does not list: nothing is computed, never with a = 0.
  form->Widgets().apparatus->setEditText(QStringLiteral("BS99"));
  ASSERT_TRUE(type(g, row, QStringLiteral("ZLSJF"), QStringLiteral("20")));
  EXPECT_EQ(text(g, row, "JGSJ"), QStringLiteral("600"));
  EXPECT_EQ(text(g, row, "STXS"), QStringLiteral("3.888E-05"));
  EXPECT_TRUE(paneHas(QStringLiteral("BS99")));
  setBox(form->Widgets().height, "8");
  EXPECT_EQ(text(g, row, "STXS"), QStringLiteral("3.888E-05"));
  // Back to a listed one: the row follows the readings, its ratio again with the temperature.
  choose(form.get(), QStringLiteral("BS01"));
  EXPECT_EQ(text(g, row, "JGSJ"), QStringLiteral("1200"));
  EXPECT_EQ(text(g, row, "STXS"), QStringLiteral("3.888E-05"));  // 2 × L, 2 × t
  ASSERT_TRUE(type(g, row, QStringLiteral("SW"), QStringLiteral("40.5")));
  EXPECT_TRUE(paneHas(QStringLiteral("超出")));
  EXPECT_EQ(text(g, row, "STXS20"), QString());
}

TEST_F(PermeabilityFormTest, SummaryTableShowsTheAveragesOfBothForms) {
  {
    auto falling = openFalling();
    choose(falling.get(), QStringLiteral("BS01"));
    setBox(falling->Widgets().height, "4");
    setBox(falling->Widgets().area, "30");
    determination(&falling->m_wndGrid, kFallingTemperatureFirst);
    QTest::mouseClick(falling->Widgets().calculate, Qt::LeftButton);
  }
  {
    // The constant-head form passes over the falling-head average: it shows it
    // with its own places and leaves the stored value as it was.
    auto constant = openConstant();
    EXPECT_EQ(constant->Widgets().average->text(), QStringLiteral("4.4E-05"));
    constant->MoveNextSpecimen();
    EXPECT_DOUBLE_EQ(summary("STXS", "1", kFlowVertical).toDouble(), 4.373e-5);
    constant->Widgets().horizontal->click();
    choose(constant.get(), QStringLiteral("CS01"));
    determination(&constant->m_wndGrid, {{"CYGSW1", "80"}, {"CYGSW2", "70"}, {"CYGSW3", "60.4"}, {"STSL", "150"}, {"KSSJS", "10"},
                                         {"ZLSJS", "10"}, {"ZLSJF", "5"}, {"PJSW", "15"}});
    QTest::mouseClick(constant->Widgets().calculate, Qt::LeftButton);
  }
  theApp().m_nFormCommandId = 32960;
  theApp().m_strFormTitle = QStringLiteral("渗透试验汇总");
  CDlgGrid table;
  table.resize(1100, 400);
  table.show();
  QApplication::processEvents();
  CDataGrid& g = table.m_wndGrid;
  ASSERT_EQ(g.RecordCount(), 4);  // specimens 1 and 2 in both directions
  QMap<QString, double> shown;
  for (int r = 0; r < g.RecordCount(); ++r)
    if (!g.Column(QStringLiteral("STXS")).CellValue(r).isNull())
      shown[g.Column(QStringLiteral("SYBH")).CellText(r) + g.Column(QStringLiteral("SYXM")).CellText(r)] =
          g.Column(QStringLiteral("STXS")).CellValue(r).toDouble();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_DOUBLE_EQ(shown.value(QStringLiteral("1") + kFlowVertical), 4.373e-5);
  EXPECT_DOUBLE_EQ(shown.value(QStringLiteral("2") + kFlowHorizontal), 7.364e-3);
  EXPECT_GE(g.ColumnIndex(QStringLiteral("CYGJQ")), 0);
  EXPECT_LT(g.ColumnIndex(QStringLiteral("ST_SYFF")), 0);
  screenshot(&table, "permeability-summary.png");
}

namespace {
// A falling-head row typed with Tab from its first cell to its last reading:
// Enter there writes it, as in every other grid, and the cursor goes on to
// the next new row.
TEST_F(PermeabilityFormTest, EnterOnAFallingHeadRowsLastReadingWritesIt) {
  auto form = openFalling();
  CDataGrid* g = form->m_pGrid;
  focusCell(form.get(), g, g->NewRowLine(), QStringLiteral("KSSJS"));
  for (const char* text : {"10", "0", "0", "10", "10", "0"}) {  // start 10:0:0, end 10:10:0
    keys(QString::fromLatin1(text));
    press(Qt::Key_Tab);
  }
  ASSERT_EQ(g->Column(g->CurrentColumn()).DataField(), QStringLiteral("KSST"));  // the computed time is passed over
  keys(QStringLiteral("150"));
  press(Qt::Key_Tab);
  keys(QStringLiteral("120"));
  tabTo(g, QStringLiteral("SW"));
  keys(QStringLiteral("15.3"));
  press(Qt::Key_Return);
  EXPECT_FALSE(g->DataChanged());
  EXPECT_EQ(g->CurrentRow(), g->NewRowLine());
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select ZLSJF || '/' || KSST || '/' || ZLST || '/' || SW from ShenTouBST"))
                .toString(),
            QStringLiteral("10/150.0/120.0/15.3"));
}
// On the constant-head grid the head difference H1, computed from the levels,
// takes a value typed over it, which is stored as typed; the mean head
// difference beside it takes no typing and the pane says what it comes from.
TEST_F(PermeabilityFormTest, ConstantHeadTakesATypedHeadDifferenceButNotItsMean) {
  auto form = openConstant();
  CDataGrid* g = &form->m_wndGrid;
  setBox(form->Widgets().height, "4");
  const int row = determination(g, {{"CYGSW1", "80"},
                                    {"CYGSW2", "70"},
                                    {"CYGSW3", "60.4"},
                                    {"STSL", "150"},
                                    {"KSSJS", "10"},
                                    {"ZLSJS", "10"},
                                    {"ZLSJF", "5"},
                                    {"PJSW", "15"}});
  auto stored = [this](const char* column) {
    return valueAfterRestart(
        QStringLiteral("select %1 from ShenTouCST where ZKBH = 'ZK1' and SYBH = '1'").arg(QLatin1String(column)));
  };
  focusCell(form.get(), g, row, QStringLiteral("SWCH1"));
  keys(QStringLiteral("10.4"));
  EXPECT_TRUE(g->IsEditActive());
  press(Qt::Key_Tab);
  ASSERT_TRUE(g->Update());
  EXPECT_STORED(stored("SWCH1"), 10.4);
  EXPECT_FALSE(paneHas(QStringLiteral("不能输入")));

  focusCell(form.get(), g, row, QStringLiteral("SWCH"));
  keys(QStringLiteral("5"));
  EXPECT_FALSE(g->IsEditActive());
  EXPECT_FALSE(g->DataChanged());
  EXPECT_TRUE(paneHas(QStringLiteral("平均水位差为计算值((H1+H2)/2),不能输入")));
  EXPECT_STORED(stored("SWCH"), 9.8);
}

// A constant-head row typed in the paper's order with Return: the clock,
// the three levels, the volume and the temperature. Return passes over the
// computed time and the head differences H1 and H2 (which take a value typed
// over them, by a click), so Q and T land in their own cells.
TEST_F(PermeabilityFormTest, ConstantHeadReturnGoesFromReadingToReading) {
  auto form = openConstant();
  CDataGrid* g = &form->m_wndGrid;
  setBox(form->Widgets().height, "4");
  focusCell(form.get(), g, g->NewRowLine(), QStringLiteral("KSSJS"));
  for (const char* text : {"10", "0", "0", "10", "5", "0", "80", "70", "60.4", "150", "15"}) {
    keys(QString::fromLatin1(text));
    press(Qt::Key_Return);
  }
  EXPECT_FALSE(g->DataChanged()) << "Return on the temperature wrote the row";
  auto stored = [this](const char* column) {
    return valueAfterRestart(
        QStringLiteral("select %1 from ShenTouCST where ZKBH = 'ZK1' and SYBH = '1'").arg(QLatin1String(column)));
  };
  EXPECT_STORED(stored("CYGSW3"), 60.4);
  EXPECT_STORED(stored("SWCH1"), 10.0);
  EXPECT_STORED(stored("SWCH2"), 9.6);
  EXPECT_STORED(stored("STSL"), 150.0);
  EXPECT_STORED(stored("PJSW"), 15.0);
  EXPECT_STORED(stored("JGSJ"), 300.0);
  EXPECT_NEAR(stored("STXS20").toDouble(), 7.364e-3, 5e-7);
}
}  // namespace

// A header box is stored the moment it is left: the determinations' k and
// the average follow it at once in the database (read as a program started
// after a kill reads it) and in the window, with no specimen left or form
// closed.
TEST_F(PermeabilityFormTest, AHeightTypedIsStoredAndFollowedWhenItsBoxIsLeft) {
  auto form = openFalling();
  choose(form.get(), QStringLiteral("BS01"));
  setBox(form->Widgets().height, "4");
  setBox(form->Widgets().area, "30");
  CDataGrid* g = &form->m_wndGrid;
  const int row = determination(g, kFallingTemperatureFirst);
  ASSERT_EQ(value(QStringLiteral("select STXS from ShenTouBST where SYBH = '1'")).toString(), QStringLiteral("3.888E-05"));

  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), form->Widgets().height, QStringLiteral("4.2")));
  leaveBox();
  // 2.3 × 0.785 × 4.2 × 0.09691 / (30 × 600), × 1.1246 at 15.3 °C.
  EXPECT_DOUBLE_EQ(valueAfterRestart(QStringLiteral("select SYGD from ShenTou where SYBH = '1' and SYXM = ?"), {kFlowVertical}).toDouble(),
                   4.2);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select STXS from ShenTouBST where SYBH = '1'")).toString(), QStringLiteral("4.083E-05"));
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select STXS20 from ShenTouBST where SYBH = '1'")).toString(), QStringLiteral("4.591E-05"));
  EXPECT_DOUBLE_EQ(valueAfterRestart(QStringLiteral("select STXS from ShenTou where SYBH = '1' and SYXM = ?"), {kFlowVertical}).toDouble(),
                   4.591e-5);
  EXPECT_EQ(text(g, row, "STXS20"), QStringLiteral("4.591E-05"));
  EXPECT_EQ(form->Widgets().average->text(), QStringLiteral("4.591E-05"));

  // Another apparatus chosen from the list is stored at once too.
  QComboBox* apparatus = form->Widgets().apparatus;
  apparatus->setFocus();
  QTest::keyClick(apparatus, Qt::Key_Down);
  ASSERT_NE(apparatus->currentText(), QStringLiteral("BS01"));
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select YQBH from ShenTou where SYBH = '1' and SYXM = ?"), {kFlowVertical}).toString(),
            apparatus->currentText());
}
