// The kinds of the generic table form: parallel-difference marks, deletion
// warnings and the fee totals.

#include <gtest/gtest.h>

#include "peda/project/GridKinds.h"
#include "platform/ado/ADORecordset.h"
#include "support/peda/PedaTestApp.h"

namespace {

using gridkind::MarkRule;

// Checks the per-kind rules of the table form: which difference cells get marked, what each kind
// allows, which warning precedes a deletion, and how a fee edit reaches the totals. The marking
// and warning tests call stateless functions on literals. The fee test needs a real project
// database from PedaTestApp: it computes a change, applies its delta, then reads the stored totals
// back.
TEST(GridKindMarks, MarkADifferenceBeyondTheTestsTolerance) {
  struct Case {
    int kind;
    const char* column;
    const char* difference;
    const char* reference;
    bool marked;
  };
  // The same difference can pass or fail depending on its reference: for Limits, 1.5 is marked at
  // 20 but not at 45. A difference equal to the tolerance stays unmarked, as with Density at 0.03.
  const Case cases[] = {
      {gridkind::Moisture, "HSL_PXC", "1.2", "25.0", true},
      {gridkind::Moisture, "HSL_PXC", "1.0", "25.0", false},
      {gridkind::Moisture, "HSL_PXC", "1.5", "45.0", false},
      {gridkind::Moisture, "HSL_PXC", "2.1", "45.0", true},
      {gridkind::Moisture, "HSL_PXC", "5", "39.99999", false},  // on the level limit: neither rule
      {gridkind::Density, "MD_PXC", "0.03", "", false},
      {gridkind::Density, "MD_PXC", "0.031", "", true},
      {gridkind::SpecificGravity, "BZ_PXC", "0.02", "", false},
      {gridkind::SpecificGravity, "BZ_PXC", "0.020000000000000018", "", false},  // 2.70 − 2.68 in binary
      {gridkind::SpecificGravity, "BZ_PXC", "0.021", "", true},
      {gridkind::Limits, "JXHS_CTPXC", "1.5", "20", true},   // reference: the plastic limit
      {gridkind::Limits, "JXHS_ZJPXC", "1.5", "45", false},  // reference: the liquid limit
      {gridkind::RelativeDensity, "XDMD_MAXGMDPXC", "0.04", "", true},
      {gridkind::Organic, "YJZ_PXC", "x", "10", false},      // not a number counts as 0
      {gridkind::Moisture, "HSL_HSLV", "9", "1", false},     // not a marked column
      {gridkind::Fees, "SF_XMZJ", "9", "1", false},
  };
  for (const Case& c : cases) {
    QString refColumn;
    // The rule depends on kind and column together, so a known column name under another kind, or
    // a value column such as HSL_HSLV, must yield a rule that marks nothing.
    const MarkRule rule = gridkind::MarkRuleOf(c.kind, QLatin1String(c.column), &refColumn);
    EXPECT_EQ(gridkind::IsMarked(rule, QLatin1String(c.difference), QLatin1String(c.reference)), c.marked)
        << c.kind << " " << c.column << " " << c.difference << "/" << c.reference;
  }
  QString ref;
  // The column is looked up without regard to case, but the reference column comes back in its own
  // upper-case spelling.
  gridkind::MarkRuleOf(gridkind::Limits, QStringLiteral("jxhs_ctpxc"), &ref);
  EXPECT_EQ(ref, QStringLiteral("JXHS_SXZ"));
  // The comparison needs a little slack for binary rounding, yet less than 0.0001, or 0.0201 would
  // slip through.
  EXPECT_TRUE(gridkind::ExceedsTolerance(0.0201, 0.02));
  EXPECT_FALSE(gridkind::ExceedsTolerance(2.70 - 2.68, 0.02));
}

TEST(GridKindTable, KindsTitlesAndWarnings) {
  int count = 0;
  for (const gridkind::KindInfo& k : gridkind::All()) {
    ++count;
    // Having flag columns is what makes a kind a test summary; the two must agree for every kind
    // in the table.
    EXPECT_EQ(gridkind::IsTestSummary(k.kind), !k.flags.isEmpty());
    // Test summaries delete but never add; staff, specimens, results and fees do both.
    if (gridkind::IsTestSummary(k.kind)) EXPECT_FALSE(k.allowAdd) << k.kind;
  }
  EXPECT_EQ(count, 21);
  // An unknown number gives a null pointer, so callers must test the result before using it.
  EXPECT_EQ(gridkind::Find(18), nullptr);
  EXPECT_FALSE(gridkind::Find(gridkind::PriceBase)->allowDelete);

  EXPECT_EQ(gridkind::DeleteWarning(QStringLiteral("试样基本数据")),
            QStringLiteral("本操作将删除所有选定的试样和其所有试验数据!\n确定要执行删除操作吗?"));
  // The warning says 无侧限抗压, not the title's 无侧限抗压强度, so it can't be built by just cutting 汇总表 off
  // the title.
  EXPECT_EQ(gridkind::DeleteWarning(QStringLiteral("无侧限抗压强度试验汇总表")),
            QStringLiteral("本操作不仅删除此表中选定数据,\n还将删除选定试样的所有无侧限抗压试验原始录入数据!\n确定要执行删除操作吗?"));
  // Ending in 汇总表 isn't enough for the raw-data warning: the fee table gets the general question.
  EXPECT_EQ(gridkind::DeleteWarning(QStringLiteral("收费汇总表")), QStringLiteral("您确定要删除选中的所有数据吗?"));

  EXPECT_TRUE(gridkind::OffersStaffFillDown(gridkind::Specimens));
  EXPECT_TRUE(gridkind::OffersStaffFillDown(gridkind::RockStrength));
  EXPECT_FALSE(gridkind::OffersStaffFillDown(gridkind::Permeability));
  EXPECT_FALSE(gridkind::OffersStaffFillDown(gridkind::Fees));
}

TEST(GridKindFees, AnItemsChangeMovesTheThreeTotalsOfItsProjectOnly) {
  PedaTestApp t;
  CADODataBase& db = t.app().m_dbProject;
  const int other = t.createProject(QStringLiteral("P-2"));
  const int project = t.createProject(QStringLiteral("P-1"));
  // Both projects get identical rows, so an update that forgot the project filter would show up in
  // the other one.
  for (int p : {project, other}) {
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShouFei (GCSY, SF_SYXH, SF_SYXM, SF_SHL, SF_XMJJ, SF_TZXS, SF_XMZJ) VALUES "
                                          "(?, 1, '含水率', 2, 100, 1.0, 200), (?, 2, '土工试验费合计', NULL, NULL, NULL, 200), "
                                          "(?, 3, '技术合作费', NULL, NULL, NULL, 20), (?, 4, '合计', NULL, NULL, NULL, 220)"),
                           {p, p, p, p}));
  }
  const gridkind::FeeChange c = gridkind::ComputeFeeChange(200, 3, 100, 1.0);
  EXPECT_DOUBLE_EQ(c.total, 300);
  EXPECT_DOUBLE_EQ(c.delta, 100);
  // The delta of 100 raises the tests' subtotal by 100, the cooperation fee by a tenth of it, 10,
  // and the grand total by both, 110.
  ASSERT_TRUE(gridkind::ApplyFeeDelta(db, project, c.delta));

  auto totals = [&db](int p) {
    CADORecordset rs(&db);
    // Row 1 is the item itself and is left out; the order puts subtotal, cooperation fee and grand
    // total in the list.
    EXPECT_TRUE(rs.Open(QStringLiteral("select SF_XMZJ from ShouFei where GCSY = ? and SF_SYXH > 1 order by SF_SYXH"), {p}));
    QList<double> out;
    for (; !rs.IsEOF(); rs.MoveNext()) out << rs.GetFieldValue(0).toDouble();
    return out;
  };
  EXPECT_EQ(totals(project), (QList<double>{300, 30, 330}));
  EXPECT_EQ(totals(other), (QList<double>{200, 20, 220}));

  EXPECT_TRUE(gridkind::IsFeeTotalRow(QStringLiteral("合计")));
  EXPECT_FALSE(gridkind::IsFeeTotalRow(QStringLiteral("含水率")));
  // Cents stay cents: 3 × 33.333 is 100.00, not 99.999.
  EXPECT_DOUBLE_EQ(gridkind::ComputeFeeChange(0, 3, 33.333, 1.0).total, 100.0);
}

}  // namespace
