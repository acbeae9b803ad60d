// The test date of the forms that keep one per specimen: a specimen without a
// stored date shows none (neither today's nor the date of the specimen shown
// before), a stored date shows as stored, and a written row dates its
// specimen today, which leaving the specimen stores.
#include <QDate>
#include <QDateEdit>
#include <functional>
#include <memory>

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/consolidation/CDlgGJ.h"
#include "peda/forms/grading/CDlgKFSX.h"
#include "peda/forms/limits/CDlgJXHSL.h"
#include "peda/forms/strength/CDlgJS.h"
#include "peda/forms/strength/CDlgWCKY.h"
#include "peda/forms/strength/CDlgZJ.h"
#include "peda/forms/triaxial/TriaxialForms.h"
#include "peda/formview/TestDateEdit.h"

namespace {

// Takes each form through the same steps: open, look, go forward and back, write a row, leave,
// close, then read the database. The case table holds what differs between forms: the summary
// table, its date column, the picker's name and the row to write. The first specimen starts
// undated and the second dated, so a date carried over in either direction shows. The rows must be
// prepared before the form opens, and the form must be gone before the stored dates are compared
// at the end.
class TestDateFormsTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // Both specimens carry the flags of all the cases, so one project serves every form in the
    // loop.
    const QStringList flags{QStringLiteral("SY_JSSY"), QStringLiteral("SY_WCKY"), QStringLiteral("SY_ZJ"),  QStringLiteral("SY_GJBP"),
                            QStringLiteral("SY_JXHSL"), QStringLiteral("SY_KFSX"), QStringLiteral("SY_GJSY")};
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, flags);
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, flags);
  }
  template <typename Form>
  std::function<std::unique_ptr<CPEDAFormView>()> opener(const char* title, unsigned command) {
    // Only a function is returned, so building the case table opens nothing. The title is kept as
    // a pointer, which holds because the callers pass string literals.
    return [this, title, command]() -> std::unique_ptr<CPEDAFormView> { return open<Form>(QString::fromUtf8(title), command); };
  }
  // Writes one row: `text` typed in `field` of row `row` (-1: the new-row line) of `g`.
  static void writeRow(CDataGrid* g, int row, const char* field, const char* text) {
    ASSERT_NE(g, nullptr);
    // A negative row is turned into the grid's new-row line at the moment of writing; any other
    // number is used as it is.
    ASSERT_TRUE(type(g, row < 0 ? newRow(g) : row, QString::fromLatin1(field), QString::fromLatin1(text))) << field;
    ASSERT_TRUE(g->Update());
  }
};

TEST_F(TestDateFormsTest, ASpecimenShowsItsOwnDateAndAWrittenRowDatesIt) {
  struct Case {
    const char* name;
    const char* summaryTable;
    const char* dateColumn;
    const char* picker;
    // Called inside the loop, after the summary rows and the second specimen's date are in place.
    std::function<std::unique_ptr<CPEDAFormView>()> open;
    std::function<void(CPEDAFormView*)> write;  // one row of the first specimen
    const char* secondRecord = nullptr;  // a record of the second specimen, for forms that show staff only with records
  };
  // Where the grid belongs to a page of the form, the case casts to the form's own type to reach
  // it. Limits is the only case that writes on the new-row line and the only one that needs a
  // second record.
  const Case cases[] = {
      {"compaction", "JSShiYan", "JSSY_SYDATE", "date1098", opener<CDlgJS>("击实", 32808),
       [](CPEDAFormView* f) { writeRow(static_cast<CDlgJS*>(f)->m_pageRecord.DensityGrid(), 0, "JSGMD_TH", "T1"); }},
      {"unconfined", "WuCeKangYa", "WC_SYDATE", "date1098", opener<CDlgWCKY>("无侧限抗压强度", 32821),
       [](CPEDAFormView* f) {
         writeRow(static_cast<CDlgWCKY*>(f)->m_pageRecord.GridOf(CDlgWCKYJL::Undisturbed), 0, "WC_ZXBX", "0.80");
       }},
      {"direct shear", "ZhiJian", "ZJ_SYDATE", "date1098", opener<CDlgZJ>("直剪", 32769),
       [](CPEDAFormView* f) { writeRow(static_cast<CDlgZJ*>(f)->m_pageShear.Grid(), 0, "ZJ_LLHDS", "120"); }},
      {"triaxial", "SanZhou", "SZ_SYDATE", "date1098", opener<CDlgSZGJNPS>("三轴固结不排水", 32819),
       [](CPEDAFormView* f) { writeRow(f->m_pGrid, 0, "SZ_MD_SYGD", "8.0"); }},
      {"limits", "JieXianHanShuiLv", "JXHS_SYDATE", "date1098", opener<CDlgJXHSL>("界限含水率【联合测定法】", 32801),
       [](CPEDAFormView* f) { writeRow(f->m_pGrid, -1, "LHCD_XCSD", "3"); },
       "insert into JieXianLHCDRec (GCSY,ZKBH,SYBH,SYXH,LHCD_XCSD,LHCD_SYCY) values (?,'ZK1','2',1,5,-1)"},
      {"sieve", "KeFenSX", "KFXS_SYDATE", "date1143", opener<CDlgKFSX>("颗分【筛分法】", 32797),
       [](CPEDAFormView* f) { writeRow(f->m_pGrid, 0, "KFXS_SUMTZL", "10"); }},
      {"consolidation", "GuJie", "GJ_SYDATE", "date1143", opener<CDlgGJ>("固结", 32811),
       [](CPEDAFormView* f) { writeRow(static_cast<CDlgGJ*>(f)->m_pLoadStepGrid, 0, "GJ_SYZBXL", "0.350"); }},
  };
  const QDate stored(2024, 5, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString table = QString::fromLatin1(c.summaryTable), column = QString::fromLatin1(c.dateColumn);
    summaryRow(table, QStringLiteral("ZK1"), QStringLiteral("1"));
    summaryRow(table, QStringLiteral("ZK1"), QStringLiteral("2"));
    // An UPDATE that matches no row still succeeds, so this relies on the summary rows prepared
    // just above.
    ASSERT_TRUE(exec(QStringLiteral("update %1 set %2 = '2024-5-7' where GCSY = ? and SYBH = '2'").arg(table, column), {project}));
    if (c.secondRecord) ASSERT_TRUE(exec(QString::fromLatin1(c.secondRecord), {project}));
    auto storedDate = [&](const char* specimen) {
      return valueAfterRestart(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = ?").arg(column, table),
                               {project, QString::fromLatin1(specimen)});
    };
    auto form = c.open();
    auto* date = form->findChild<QDateEdit*>(QString::fromLatin1(c.picker));
    ASSERT_NE(date, nullptr);
    // Checked twice: the picker must count as empty and must also show no text, spaces aside.
    EXPECT_TRUE(testdate::IsEmpty(date)) << date->text().toStdString();
    EXPECT_TRUE(date->text().trimmed().isEmpty()) << date->text().toStdString();
    // The same picker shows the second specimen's date in between, so coming back has to clear it.
    form->MoveNextSpecimen();
    EXPECT_EQ(date->date(), stored);
    form->MovePrevSpecimen();
    EXPECT_TRUE(testdate::IsEmpty(date)) << "not the date of the specimen shown before: " << date->text().toStdString();
    EXPECT_TRUE(storedDate("1").isNull()) << "looking dates nothing";
    shot(form.get(), QStringLiteral("test_date_%1.png").arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'))));

    c.write(form.get());
    // The picker changes with the write itself, before the specimen is left.
    EXPECT_EQ(date->date(), QDate::currentDate());
    form->MoveNextSpecimen();
    EXPECT_EQ(date->date(), stored);
    // The form is destroyed first, so the checks below see what reached the database and not what
    // the form still holds.
    form.reset();
    EXPECT_EQ(storedDate("1").toString(), FormatDateText(QDate::currentDate()));
    // Compared as text: 2024-5-7 must not come back as 2024-05-07, although the form has shown it
    // twice.
    EXPECT_EQ(storedDate("2").toString(), QStringLiteral("2024-5-7"));
  }
}

}  // namespace
