#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/physical/CDlgFxfYjz.h"
#include "peda/forms/physical/CDlgYJZ.h"
#include "peda/formview/FillDownBar.h"
#include "platform/profile/Profile.h"

namespace {
class OrganicMatterFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("insert into GANGUO (GANGUO_HAO, GANGUO_ZHONG, PZBZ) values ('C3', 25.1234, 0)")));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_YJZ")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_YJZ")});
    summaryRow(QStringLiteral("YouJiZhi"), QStringLiteral("ZK1"), QStringLiteral("1"));
    summaryRow(QStringLiteral("YouJiZhi"), QStringLiteral("ZK1"), QStringLiteral("2"));
  }
  QString summary(const QString& specimen) {
    return value(QStringLiteral("select ifnull(YJZ_YJZHL, '-') || '|' || ifnull(YJZ_PXC, '-') || '|' || ifnull(YJZ_PXCD, '-') || '|' || "
                                "ifnull(YJZ_SYFF, '-') from YouJiZhi where SYBH = ?"),
                 {specimen})
        .toString();
  }
};

TEST_F(OrganicMatterFormTest, IgnitionRowsAndTheSummaryStoredWithThem) {
  {
    auto form = open<CDlgYJZ>(QStringLiteral("有机质含量【灼烧法】"), 32949);
    CDataGrid* g = form->m_pGrid;
    ASSERT_EQ(g->RecordCount(), 2);  // one seeded row per specimen
    // Crucible 3: shown to 0.01 g, subtracted unrounded.
    ASSERT_TRUE(type(g, 0, QStringLiteral("YJZ_ZS_GGH"), QStringLiteral("C3")));
    ASSERT_TRUE(type(g, 0, QStringLiteral("YJZ_ZS_GGST"), QStringLiteral("45.1234")));
    ASSERT_TRUE(type(g, 0, QStringLiteral("YJZ_ZS_GGGT"), QStringLiteral("44.3734")));
    EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("YJZ_ZS_GGZ")).toDouble(), 25.12);
    EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("YJZ_ZS_ST")).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("YJZ_ZS_YJZHL")).toDouble(), 3.75);
    ASSERT_TRUE(g->SetCurrentRow(0));
    form->OnInsertRowCurrent();
    ASSERT_TRUE(type(g, 1, QStringLiteral("YJZ_ZS_ST"), QStringLiteral("20")));
    ASSERT_TRUE(type(g, 1, QStringLiteral("YJZ_ZS_GT"), QStringLiteral("19.21")));
    // The average and the summary are stored with the determinations, before any button.
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(summary(QStringLiteral("1")), QStringLiteral("3.85|0.2|-1|灼烧法"));
    form->OnCalculate();
    EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("YJZ_ZS_PJZ")).toDouble(), 3.85);
  }
  EXPECT_EQ(summary(QStringLiteral("1")), QStringLiteral("3.85|0.2|-1|灼烧法"));
  EXPECT_EQ(summary(QStringLiteral("2")), QStringLiteral("-|-|-|-"));
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select YJZ_YJZHL from YouJiZhi where SYBH = '1'")), 3.85);
  EXPECT_EQ(count(QStringLiteral("YouJiZhiZSRec")), 2);  // ZK1-2's unused row went

  // The dichromate form opened and closed without use leaves the ignition results alone.
  { auto form = open<CDlgFxfYjz>(QStringLiteral("有机质含量【重铬酸钾容量法】"), 32950); }
  EXPECT_EQ(summary(QStringLiteral("1")), QStringLiteral("3.85|0.2|-1|灼烧法"));
  EXPECT_EQ(count(QStringLiteral("YouJiZhiHXRec")), 0);
}

TEST_F(OrganicMatterFormTest, DichromateTitrationCoefficientAndFillDown) {
  profile::writeString(QStringLiteral("YOUJIZHIHXF"), QStringLiteral("YHJZXS"), QStringLiteral("1"), t.iniFile());
  auto form = open<CDlgFxfYjz>(QStringLiteral("有机质含量【重铬酸钾容量法】"), 32950);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 2);
  // A concentration typed into the first row is offered for the empty rows
  // below in the bar under the grid; 是 fills them.
  ASSERT_TRUE(type(g, 0, QStringLiteral("YJZ_HX_LSYTND"), QStringLiteral("0.2")));
  focusCell(form.get(), g, 1, QStringLiteral("YJZ_HX_TYZL"));
  QApplication::processEvents();
  ASSERT_TRUE(form->FillDownBar()->isVisible());
  EXPECT_EQ(form->FillDownBar()->Question(), QStringLiteral("是否需要在本列下面的空白(无数据)表格里自动填写相同数据?"));
  shot(form.get(), QStringLiteral("fxf_fill_down_bar.png"));
  QTest::mouseClick(form->FillDownBar()->YesButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(cell(g, 1, QStringLiteral("YJZ_HX_LSYTND")).toDouble(), 0.2);
  EXPECT_FALSE(form->FillDownBar()->isVisible());
  const struct {
    const char* field;
    const char* text;
  } entries[] = {{"YJZ_HX_TYZL", "0.5"}, {"YJZ_HX_KBDDQ", "0.5"}, {"YJZ_HX_KBDDH", "25.5"}, {"YJZ_HX_SYDDQ", "0.5"}, {"YJZ_HX_SYDDH", "15.5"}};
  for (const auto& e : entries) ASSERT_TRUE(type(g, 0, QString::fromLatin1(e.field), QString::fromLatin1(e.text))) << e.field;
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("YJZ_HX_KBDDL")).toDouble(), 25.0);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("YJZ_HX_SYDDL")).toDouble(), 15.0);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("YJZ_HX_YJZHL")).toDouble(), 2.07);
  // Reversed readings are refused with a line in the pane.
  ASSERT_TRUE(type(g, 1, QStringLiteral("YJZ_HX_KBDDQ"), QStringLiteral("25.3")));
  ASSERT_TRUE(type(g, 1, QStringLiteral("YJZ_HX_KBDDH"), QStringLiteral("0.5")));
  EXPECT_TRUE(paneHas(QStringLiteral(
      "重铬酸钾容量法测有机质含量提示：试样ZK1-2第1条记录的空白标定硫酸亚铁滴定前读数大于滴定后读数, 数据非法!")));
  EXPECT_TRUE(cell(g, 1, QStringLiteral("YJZ_HX_KBDDL")).isNull());

  // The coefficient: a wrong character is refused, a number is stored and used.
  auto* k = form->findChild<QLineEdit*>(QStringLiteral("edit1278"));
  boxes.expect(QStringLiteral("请输入合法字符!\n氧化校正系数K:“1,1”不是数值,只能输入数字和小数点“.”,该项保持原值1!"));
  k->setText(QStringLiteral("1,1"));
  EXPECT_EQ(k->text(), QStringLiteral("1"));
  k->setText(QStringLiteral("1.1"));
  EXPECT_EQ(profile::getString(QStringLiteral("YOUJIZHIHXF"), QStringLiteral("YHJZXS"), {}, t.iniFile()), QStringLiteral("1.1"));
  form->OnCalculate();
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("YJZ_HX_YJZHL")).toDouble(), 2.28);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("YJZ_HX_PJZ")).toDouble(), 2.28);
  form.reset();
  // Closing writes the summary of the specimens changed here.
  EXPECT_EQ(value(QStringLiteral("select YJZ_YJZHL || '|' || YJZ_PXCD || '|' || YJZ_SYFF from YouJiZhi where SYBH = '1'")).toString(),
            QStringLiteral("2.28|0|重铬酸钾容量法"));
}

// A titration typed in the paper's order with Return: soil mass, the ferrous
// sulphate's concentration, the blank's readings before and after, the
// specimen's readings before and after. Return passes over the computed
// volumes, so the specimen's readings land in their own cells.
TEST_F(OrganicMatterFormTest, DichromateReturnGoesFromReadingToReading) {
  auto form = open<CDlgFxfYjz>(QStringLiteral("有机质含量【重铬酸钾容量法】"), 32950);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 2);
  focusCell(form.get(), g, 0, QStringLiteral("YJZ_HX_TYZL"));
  // No question on leaving the row: the next specimen's reading would answer it.
  for (const char* text : {"0.5", "0.2", "0.5", "25.5", "0.5", "15.5"}) {
    keys(QString::fromLatin1(text));
    press(Qt::Key_Return);
    QApplication::processEvents();
  }
  EXPECT_EQ(g->CurrentRow(), 1) << "the next specimen's row";
  auto stored = [this](const char* column) {
    return valueAfterRestart(
        QStringLiteral("select %1 from YouJiZhiHXRec where GCSY = ? and SYBH = '1'").arg(QLatin1String(column)),
        {project});
  };
  EXPECT_STORED(stored("YJZ_HX_KBDDH"), 25.5);
  EXPECT_STORED(stored("YJZ_HX_KBDDL"), 25.0);
  EXPECT_STORED(stored("YJZ_HX_SYDDQ"), 0.5);
  EXPECT_STORED(stored("YJZ_HX_SYDDH"), 15.5);
  EXPECT_STORED(stored("YJZ_HX_SYDDL"), 15.0);
  EXPECT_STORED(stored("YJZ_HX_YJZHL"), 2.07);
}
// The sheet typed by keys, row by row with Return right and column by column
// with Return down: no question stands between two readings, so every
// reading lands in its cell. The fill-down is offered in the bar, answered by
// a click; a question still standing there is asked at the calculate command.
TEST_F(OrganicMatterFormTest, DichromateFillDownNeverComesBetweenTwoKeys) {
  auto form = open<CDlgFxfYjz>(QStringLiteral("有机质含量【重铬酸钾容量法】"), 32950);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 2);
  const QString question = QStringLiteral("是否需要在本列下面的空白(无数据)表格里自动填写相同数据?");
  const char* const fields[] = {"YJZ_HX_TYZL",  "YJZ_HX_LSYTND", "YJZ_HX_KBDDQ",
                                "YJZ_HX_KBDDH", "YJZ_HX_SYDDQ",  "YJZ_HX_SYDDH"};
  const char* const sheet[2][6] = {{"0.2", "0.2", "0.00", "25.00", "0.00", "18.60"},
                                   {"0.25", "0.2", "0.00", "25.00", "0.00", "18.70"}};
  auto reading = [](const char* text) {
    keys(QString::fromLatin1(text));
    press(Qt::Key_Return);
    QApplication::processEvents();
  };
  auto stored = [this](const char* column, const char* specimen) {
    return valueAfterRestart(
        QStringLiteral("select %1 from YouJiZhiHXRec where GCSY = ? and SYBH = ?").arg(QLatin1String(column)),
        {project, QLatin1String(specimen)});
  };
  auto expectSheet = [&](const char* way) {
    SCOPED_TRACE(way);
    for (int r = 0; r < 2; ++r)
      for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << r + 1 << " " << fields[i]);
        EXPECT_STORED(stored(fields[i], r ? "2" : "1"), QString::fromLatin1(sheet[r][i]).toDouble());
      }
    EXPECT_STORED(stored("YJZ_HX_YJZHL", "1"), 3.31);  // 0.2 × 6.4 × 0.3 × 1.724 ÷ 0.2
    EXPECT_STORED(stored("YJZ_HX_YJZHL", "2"), 2.61);  // 0.2 × 6.3 × 0.3 × 1.724 ÷ 0.25
  };
  auto clearSheet = [&] {
    ASSERT_TRUE(exec(QStringLiteral("update YouJiZhiHXRec set YJZ_HX_TYZL = null, YJZ_HX_LSYTND = null, "
                                    "YJZ_HX_KBDDQ = null, YJZ_HX_KBDDH = null, YJZ_HX_KBDDL = null, YJZ_HX_SYDDQ = null, "
                                    "YJZ_HX_SYDDH = null, YJZ_HX_SYDDL = null, YJZ_HX_YJZHL = null")));
    form->RefreshGrid();
    ASSERT_EQ(g->RecordCount(), 2);
  };

  // Row by row with Return right: the first row's concentration leaves an
  // empty one below it when the row is left.
  g_nEnterDirection = 0;
  focusCell(form.get(), g, 0, QString::fromLatin1(fields[0]));
  for (const auto& row : sheet)
    for (const char* text : row) reading(text);
  EXPECT_TRUE(boxes.shown().isEmpty());
  expectSheet("Return right");

  // Column by column with Return down.
  clearSheet();
  g_nEnterDirection = 1;
  focusCell(form.get(), g, 0, QString::fromLatin1(fields[0]));
  for (int i = 0; i < 6; ++i)
    for (const auto& row : sheet) reading(row[i]);
  EXPECT_TRUE(boxes.shown().isEmpty());
  expectSheet("Return down");

  // A concentration typed with empty ones below: keys and clicks go on
  // without a box; the bar asks, and its 是 fills the empty cell.
  ASSERT_TRUE(exec(QStringLiteral("update YouJiZhiHXRec set YJZ_HX_LSYTND = null")));
  form->RefreshGrid();
  g_nEnterDirection = 0;
  focusCell(form.get(), g, 0, QStringLiteral("YJZ_HX_LSYTND"));
  reading("0.3");
  reading("0.00");
  focusCell(form.get(), g, 1, QStringLiteral("YJZ_HX_TYZL"));
  QApplication::processEvents();
  EXPECT_TRUE(boxes.shown().isEmpty());
  ASSERT_TRUE(form->FillDownBar()->isVisible());
  QTest::mouseClick(form->FillDownBar()->YesButton(), Qt::LeftButton);
  EXPECT_STORED(stored("YJZ_HX_LSYTND", "2"), 0.3);

  // Not answered in the bar, the question comes with the calculate command.
  ASSERT_TRUE(exec(QStringLiteral("update YouJiZhiHXRec set YJZ_HX_LSYTND = null where SYBH = '2'")));
  form->RefreshGrid();
  focusCell(form.get(), g, 0, QStringLiteral("YJZ_HX_LSYTND"));
  reading("0.25");
  reading("0.00");
  EXPECT_TRUE(boxes.shown().isEmpty());
  ASSERT_TRUE(form->FillDownBar()->isVisible());
  boxes.expect(question, IDNO);
  form->OnCalculate();
  EXPECT_EQ(boxes.shown().size(), 1);
  EXPECT_FALSE(form->FillDownBar()->isVisible());
  EXPECT_TRUE(stored("YJZ_HX_LSYTND", "2").isNull());

  // Answered 是 after another program filled the empty cell while the
  // question was up: the other program's concentration stands.
  focusCell(form.get(), g, 0, QStringLiteral("YJZ_HX_LSYTND"));
  reading("0.26");
  reading("0.00");
  ASSERT_TRUE(form->FillDownBar()->isVisible());
  bool otherWrote = false;
  boxes.expect(question, IDYES, [&] {
    CADODataBase other;
    other.SetAnotherProgram(true);
    other.SetBusyTimeout(0);
    otherWrote = other.Open(theApp().m_dbProject.GetPath()) &&
                 other.Execute(QStringLiteral("update YouJiZhiHXRec set YJZ_HX_LSYTND = 0.4 where SYBH = '2'"));
  });
  boxes.expect(QStringLiteral("试样ZK1-2:该行的硫酸亚铁标准溶液浓度(mol/L)已被修改,本次操作没有写入数据库"));
  form->OnCalculate();
  EXPECT_TRUE(otherWrote);
  EXPECT_STORED(stored("YJZ_HX_LSYTND", "2"), 0.4);
  EXPECT_STORED(stored("YJZ_HX_LSYTND", "1"), 0.26);
}
}  // namespace
