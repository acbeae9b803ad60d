// The record pages of the cone and cup forms as a technician types into
// them: keys into the cells, Tab and Enter between them.

#include <QApplication>
#include <QTest>
#include <memory>

#include "peda/forms/limits/CDlgJXHSL.h"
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
  QVariant stored(const char* table, const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and SYXH = 1")
                                 .arg(QLatin1String(column), QLatin1String(table)),
                             {project});
  }
};

// Values typed on a new row, then Tab past the row's end twice: the row is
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
      tabTo(g, QString::fromLatin1(e.field));
      keys(QString::fromLatin1(e.text));
    }
    tabTo(g, c.cup ? QStringLiteral("DSY_HSL") : QStringLiteral("LHCD_HSL"));  // the row's last cell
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

}  // namespace
