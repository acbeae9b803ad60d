// The record pages of the cone and cup forms as a technician types into
// them: keys into the cells, Tab and Enter between them.

#include <QApplication>
#include <QTest>
#include <memory>

#include "peda/forms/limits/CDlgJXHSL.h"
#include "peda/forms/limits/CDlgJXHSLCT.h"
#include "peda/forms/limits/CDlgJXHSLDS.h"
#include "peda/forms/FormTestSupport.h"

namespace {
const QString kEntryConeTitle = QStringLiteral("界限含水率【联合测定法】");
const QString kEntryCupTitle = QStringLiteral("界限含水率【碟式仪法】");

class LimitsRecordPageTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(theApp().m_dbConfig.Execute(QStringLiteral("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T5', 15.0, 0)")));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 2.0, {QStringLiteral("SY_JXHSL")});
    summaryRow(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("ZK1"), QStringLiteral("1"));
  }
  // Puts the cursor on `field` of the row being typed by a click, as the
  // technician reaches a computed cell (a net mass, the moisture), which Tab
  // and Enter pass over.
  static void reach(QWidget* form, CDataGrid* g, const QString& field) { focusCell(form, g, g->CurrentRow(), field); }
  QVariant stored(const char* table, const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and SYXH = 1")
                                 .arg(QLatin1String(column), QLatin1String(table)),
                             {project});
  }
};

// Values typed on a new row, then Tab past the row's last reading twice: the row is
// written and typing goes on in the next new row (the Tab used to reopen the
// cell it left, which took the same Tab again, until the stack ran out).
TEST_F(LimitsRecordPageTest, ARowTypedToItsEndIsWrittenByTab) {
  struct Entry {
    const char* field;
    const char* text;
  };
  struct Case {
    const char* name;
    bool cup;
    QList<Entry> typed;
    QList<Entry> stored;  // "" for NULL
  };
  const Case cases[] = {
      {"cone: depth and moisture", false, {{"LHCD_XCSD", "12.0"}, {"LHCD_HSL", "31.5"}}, {{"LHCD_XCSD", "12"}, {"LHCD_HSL", "31.5"}}},
      {"cup: blows and moisture", true, {{"DSY_JS", "25"}, {"DSY_HSL", "31.5"}}, {{"DSY_JS", "25"}, {"DSY_HSL", "31.5"}}},
      {"cone: wet below dry", false, {{"LHCD_XCSD", "12.0"}, {"LHCD_STZL", "20"}, {"LHCD_GTZL", "25"}},
       {{"LHCD_XCSD", "12"}, {"LHCD_STZL", "20"}, {"LHCD_GTZL", "25"}, {"LHCD_HSL", ""}}},
      {"cup: wet below dry", true, {{"DSY_JS", "25"}, {"DSY_STZL", "20"}, {"DSY_GTZL", "25"}},
       {{"DSY_JS", "25"}, {"DSY_STZL", "20"}, {"DSY_GTZL", "25"}, {"DSY_HSL", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CPEDAFormView> form;
    if (c.cup) form = open<CDlgJXHSLDS>(kEntryCupTitle, 32803);
    else form = open<CDlgJXHSL>(kEntryConeTitle, 32801);
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    focusCell(form.get(), g, g->NewRowLine(), QString::fromLatin1(c.typed.front().field));
    for (const Entry& e : c.typed) {
      reach(form.get(), g, QString::fromLatin1(e.field));
      keys(QString::fromLatin1(e.text));
    }
    reach(form.get(), g, c.cup ? QStringLiteral("DSY_HZGT") : QStringLiteral("LHCD_HZGT"));  // the row's last reading
    press(Qt::Key_Tab, 2);
    QApplication::processEvents();
    EXPECT_FALSE(g->DataChanged()) << "the row is written";
    EXPECT_EQ(g->CurrentRow(), g->NewRowLine()) << "typing goes on in the next new row";
    const char* table = c.cup ? "JieXianDSYRec" : "JieXianLHCDRec";
    for (const Entry& e : c.stored) {
      SCOPED_TRACE(e.field);
      EXPECT_STORED(stored(table, e.field), *e.text ? QVariant(QString::fromLatin1(e.text).toDouble()) : QVariant());
    }
    form->close();
    exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
  }
}

// Values no weighing can give: each is said in the pane with the method, the
// specimen, the row and the value, and no moisture is stored from them.
TEST_F(LimitsRecordPageTest, ImpossibleValuesAreToldAndGiveNoMoisture) {
  struct Entry {
    const char* field;
    const char* text;
  };
  struct Case {
    const char* name;
    bool cup;
    QList<Entry> typed;
    const char* said;
    QList<Entry> stored;  // "" for NULL
  };
  const Case cases[] = {
      {"cone: a negative tin", false, {{"LHCD_HZL", "-15"}, {"LHCD_HZST", "45.5"}, {"LHCD_HZGT", "38.2"}},
       "联合测定法:试样ZK1-1第1条记录的盒质量-15.00不能为负",
       {{"LHCD_HZL", "-15"}, {"LHCD_STZL", ""}, {"LHCD_GTZL", ""}, {"LHCD_HSL", ""}}},
      {"cone: wet below dry", false, {{"LHCD_STZL", "20"}, {"LHCD_GTZL", "25"}},
       "联合测定法:试样ZK1-1第1条记录的湿土质量20.00小于干土质量25.00,不计算含水率", {{"LHCD_HSL", ""}}},
      {"cup: a gross mass below its tin", true, {{"DSY_HBH", "T5"}, {"DSY_HZST", "10"}},
       "碟式仪法:试样ZK1-1第1条记录的盒加湿土质量10.00小于盒质量15.00", {{"DSY_STZL", ""}, {"DSY_HSL", ""}}},
      {"cup: wet below dry from gross masses", true, {{"DSY_HBH", "T5"}, {"DSY_HZST", "35"}, {"DSY_HZGT", "40"}},
       "碟式仪法:试样ZK1-1第1条记录的湿土质量20.00小于干土质量25.00", {{"DSY_STZL", "20"}, {"DSY_GTZL", "25"}, {"DSY_HSL", ""}}},
      {"cone: a negative moisture typed", false, {{"LHCD_HSL", "-5"}}, "联合测定法:试样ZK1-1第1条记录的含水率-5.00不能为负,不保存",
       {{"LHCD_HSL", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pane.clear();
    std::unique_ptr<CPEDAFormView> form;
    if (c.cup) form = open<CDlgJXHSLDS>(kEntryCupTitle, 32803);
    else form = open<CDlgJXHSL>(kEntryConeTitle, 32801);
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    focusCell(form.get(), g, g->NewRowLine(), QString::fromLatin1(c.typed.front().field));
    for (const Entry& e : c.typed) {
      reach(form.get(), g, QString::fromLatin1(e.field));
      keys(QString::fromLatin1(e.text));
    }
    press(Qt::Key_Return);
    ASSERT_TRUE(g->Update());
    EXPECT_TRUE(paneHas(QString::fromUtf8(c.said))) << pane.join(QLatin1Char('\n')).toStdString();
    const char* table = c.cup ? "JieXianDSYRec" : "JieXianLHCDRec";
    for (const Entry& e : c.stored) {
      SCOPED_TRACE(e.field);
      EXPECT_STORED(stored(table, e.field), *e.text ? QVariant(QString::fromLatin1(e.text).toDouble()) : QVariant());
    }
    form->close();
    exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
  }
  // Thread rolling weighs its threads in tins alike.
  pane.clear();
  auto thread = open<CDlgJXHSLCT>(QStringLiteral("界限含水率【搓条法】"), 32806);
  CDataGrid* g = thread->m_pGrid;
  ASSERT_NE(g, nullptr);
  focusCell(thread.get(), g, g->NewRowLine(), QStringLiteral("CT_STZL"));
  keys(QStringLiteral("2"));
  reach(thread.get(), g, QStringLiteral("CT_GTZL"));
  keys(QStringLiteral("2.5"));
  press(Qt::Key_Return);
  ASSERT_TRUE(g->Update());
  EXPECT_TRUE(paneHas(QStringLiteral("搓条法:试样ZK1-1第1条记录的湿土质量2.000小于干土质量2.500,不计算含水率")))
      << pane.join(QLatin1Char('\n')).toStdString();
  EXPECT_STORED(stored("JieXianCTRec", "CT_HSL"), QVariant());
}

// A moisture typed over its masses stays as typed; the row shows it (tint,
// tip) and the pane says so, also after a restart.
TEST_F(LimitsRecordPageTest, AMoistureTypedOverItsMassesIsMarked) {
  const QString said = QStringLiteral("联合测定法:试样ZK1-1第1条记录的含水率36.00为输入值,由质量算得33.33");
  CGridStyle typedStyle, computedStyle;
  {
    auto form = open<CDlgJXHSL>(kEntryConeTitle, 32801);
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    // Row 1: wet 12, dry 9 give 33.33; 36.0 typed over it. Row 2 as the masses give it.
    focusCell(form.get(), g, g->NewRowLine(), QStringLiteral("LHCD_XCSD"));
    keys(QStringLiteral("12.0"));
    reach(form.get(), g, QStringLiteral("LHCD_STZL"));
    keys(QStringLiteral("12"));
    reach(form.get(), g, QStringLiteral("LHCD_GTZL"));
    keys(QStringLiteral("9"));
    reach(form.get(), g, QStringLiteral("LHCD_HSL"));
    EXPECT_DOUBLE_EQ(g->Column(QStringLiteral("LHCD_HSL")).Value().toDouble(), 33.33);
    keys(QStringLiteral("36.0"));
    reach(form.get(), g, QStringLiteral("LHCD_HZGT"));
    press(Qt::Key_Tab);  // past the row's last reading: written
    EXPECT_TRUE(paneHas(said));
    focusCell(form.get(), g, g->NewRowLine(), QStringLiteral("LHCD_XCSD"));
    keys(QStringLiteral("5.0"));
    reach(form.get(), g, QStringLiteral("LHCD_STZL"));
    keys(QStringLiteral("12"));
    reach(form.get(), g, QStringLiteral("LHCD_GTZL"));
    keys(QStringLiteral("10"));
    press(Qt::Key_Return);
    ASSERT_TRUE(g->Update());
    EXPECT_STORED(stored("JieXianLHCDRec", "LHCD_HSL"), 36.0);
    const int column = g->ColumnIndex(QStringLiteral("LHCD_HSL"));
    EXPECT_TRUE(g->Column(column).FetchStyle());
    emit g->fetchCellStyle(g->RowBookmark(0), column, &typedStyle);
    emit g->fetchCellStyle(g->RowBookmark(1), column, &computedStyle);
    EXPECT_TRUE(typedStyle.background.isValid());
    EXPECT_FALSE(computedStyle.background.isValid());
    QString tip;
    emit g->fetchCellTips(g->SplitCount() - 1, column, 0, &tip);
    EXPECT_EQ(tip, QStringLiteral("含水率36.00为输入值,由质量算得33.33,以输入值为准"));
    shot(form.get(), QStringLiteral("cone_typed_moisture.png"));
  }
  // Reopened on the same database, a while later: the row still says so.
  pane.clear();
  clock += 60;
  auto again = open<CDlgJXHSL>(kEntryConeTitle, 32801);
  CDataGrid* g = again->m_pGrid;
  EXPECT_TRUE(paneHas(said));
  CGridStyle style;
  emit g->fetchCellStyle(g->RowBookmark(0), g->ColumnIndex(QStringLiteral("LHCD_HSL")), &style);
  EXPECT_EQ(style.background, typedStyle.background);
}

}  // namespace
