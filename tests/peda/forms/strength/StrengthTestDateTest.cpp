// The test date of the strength forms: a specimen without a stored date shows
// none (neither today's nor the date of the specimen shown before), a stored
// date shows as stored, and a written row dates its specimen today, which
// leaving the specimen stores.
#include <QDate>
#include <QDateEdit>
#include <functional>
#include <memory>

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/strength/CDlgJS.h"
#include "peda/forms/strength/CDlgWCKY.h"
#include "peda/forms/strength/CDlgZJ.h"
#include "peda/formview/TestDateEdit.h"
#include "peda/forms/TestDateChecks.h"

namespace {

// Both specimens lie in the same borehole and carry the flags of all three forms, so one pair of
// specimens serves every case. A case opens its form, steps through the specimens, writes a row,
// moves on and destroys the form, with the database read before the write and again after the end.
class StrengthTestDateTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    const QStringList flags{QStringLiteral("SY_JSSY"), QStringLiteral("SY_WCKY"), QStringLiteral("SY_ZJ")};
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, flags);
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, flags);
  }
  template <typename Form>
  std::function<std::unique_ptr<CPEDAFormView>()> opener(const char* title, unsigned command) {
    // The closure keeps `this` and the bare `title` pointer, so it must run while the fixture
    // lives and the title must outlast it, as a string literal does.
    return [this, title, command]() -> std::unique_ptr<CPEDAFormView> { return open<Form>(QString::fromUtf8(title), command); };
  }
  // Writes one row: `text` typed in `field` of row `row` of `g`.
  static void writeRow(CDataGrid* g, int row, const char* field, const char* text) {
    // A failed ASSERT returns from this helper only; the calling test carries on to its date
    // checks.
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(type(g, row, QString::fromLatin1(field), QString::fromLatin1(text))) << field;
    ASSERT_TRUE(g->Update());
  }
};

TEST_F(StrengthTestDateTest, ASpecimenShowsItsOwnDateAndAWrittenRowDatesIt) {
  struct Case {
    const char* name;
    const char* summaryTable;
    const char* dateColumn;
    std::function<std::unique_ptr<CPEDAFormView>()> open;
    std::function<void(CPEDAFormView*)> write;  // one row of the first specimen
  };
  // Each write lambda casts without a check, so its form type must match the opener in the same
  // entry.
  const Case cases[] = {
      {"compaction", "JSShiYan", "JSSY_SYDATE", opener<CDlgJS>("击实", 32808),
       [](CPEDAFormView* f) { writeRow(static_cast<CDlgJS*>(f)->m_pageRecord.DensityGrid(), 0, "JSGMD_TH", "T1"); }},
      {"unconfined", "WuCeKangYa", "WC_SYDATE", opener<CDlgWCKY>("无侧限抗压强度", 32821),
       [](CPEDAFormView* f) {
         writeRow(static_cast<CDlgWCKY*>(f)->m_pageRecord.GridOf(CDlgWCKYJL::Undisturbed), 0, "WC_ZXBX", "0.80");
       }},
      {"direct shear", "ZhiJian", "ZJ_SYDATE", opener<CDlgZJ>("直剪", 32769),
       [](CPEDAFormView* f) { writeRow(static_cast<CDlgZJ*>(f)->m_pageShear.Grid(), 0, "ZJ_LLHDS", "120"); }},
  };
  const QDate stored(2024, 5, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString table = QString::fromLatin1(c.summaryTable), column = QString::fromLatin1(c.dateColumn);
    summaryRow(table, QStringLiteral("ZK1"), QStringLiteral("1"));
    summaryRow(table, QStringLiteral("ZK1"), QStringLiteral("2"));
    // An update changes existing rows only, so both summary rows come first. Specimen 1 is left
    // out of it and stays undated.
    ASSERT_TRUE(exec(QStringLiteral("update %1 set %2 = '2024-5-7' where GCSY = ? and SYBH = '2'").arg(table, column), {project}));
    // Table and column names cannot be bound as SQL parameters, so they go into the text; the
    // project and specimen are bound.
    auto storedDate = [&](const char* specimen) {
      return valueAfterRestart(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = ?").arg(column, table),
                               {project, QString::fromLatin1(specimen)});
    };
    auto form = c.open();
    auto* date = form->findChild<QDateEdit*>(QStringLiteral("date1098"));
    ASSERT_NE(date, nullptr);
    ExpectOwnDateWhileStepping(*form, date, stored);
    EXPECT_TRUE(storedDate("1").isNull()) << "looking dates nothing";
    // Blanks become underscores: "direct shear" gives test_date_direct_shear.png.
    shot(form.get(), QStringLiteral("test_date_%1.png").arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'))));

    // This relies on the stepping check ending on specimen 1; the move below then reaches specimen
    // 2 and its stored date.
    c.write(form.get());
    EXPECT_EQ(date->date(), QDate::currentDate());
    form->MoveNextSpecimen();
    EXPECT_EQ(date->date(), stored);
    // `date` is a child of the form and dangles from here on.
    form.reset();
    EXPECT_EQ(storedDate("1").toString(), FormatDateText(QDate::currentDate()));
    // Specimen 2 was on show when the form closed, yet its date must be unchanged.
    EXPECT_EQ(storedDate("2").toString(), QStringLiteral("2024-5-7"));
  }
}

}  // namespace
