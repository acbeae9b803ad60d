// The empirical specific-gravity table: its data check, the start of a row
// completed from the row above, and the range a plasticity index falls into.

#include <gtest/gtest.h>

#include "peda/project/GravityFormula.h"

using gravityformula::StoredRow;

namespace {

// A default QVariant is null. It also stands for the open side of a range: the first row of the
// shipped table has no start and the last has no end.
const QVariant N;  // a missing value
QVariant v(double d) { return d; }
QVariant s(const char* t) { return QString::fromUtf8(t); }

// The shipped table: Ip < 10 → 2.70; 10 ≤ Ip ≤ 17 → 2.72; Ip > 17 → 2.74.
QList<StoredRow> standardRows() {
  // The fields are the row number, start value and sign, end value and sign, and the specific
  // gravity. At each boundary exactly one sign includes the value: 10 belongs to the second range,
  // and so does 17.
  return {{1, N, N, v(10), s("<"), v(2.70)}, {2, v(10), s(">="), v(17), s("<="), v(2.72)}, {3, v(17), s(">"), N, N, v(2.74)}};
}

TEST(GravityFormulaCheck, ReportsTheFirstFaultyRow) {
  struct Case {
    const char* name;
    QList<StoredRow> rows;
    QString expected;  // empty: passes
  };
  const QList<StoredRow> std = standardRows();
  // Copies the standard table and changes one row, so every case has a single fault. The index
  // counts from 0 while the messages use the row number, so index 1 is reported as row 2.
  auto with = [&std](int index, auto change) {
    QList<StoredRow> rows = std;
    change(rows[index]);
    return rows;
  };
  const Case cases[] = {
      {"the standard table passes", std, QString()},
      {"no rows", {}, QStringLiteral("没有数据,无法进行数检!")},
      {"row 2 start sign > meets < without any =", with(1, [](StoredRow& r) { r.startSign = s(">"); }),
       QStringLiteral("数据有错误!序号为:2的记录的起始符号和序号为:1的记录的终止符号中有且只有唯一的含等号情况出现!")},
      {"both signs with = at the boundary", with(0, [](StoredRow& r) { r.endSign = s("<="); }),
       QStringLiteral("数据有错误!序号为:2的记录的起始符号和序号为:1的记录的终止符号中有且只有唯一的含等号情况出现!")},
      {"a start sign < ", with(1, [](StoredRow& r) { r.startSign = s("<"); }),
       QStringLiteral("数据有错误!序号为:2的记录的起始符号输入不正确!")},
      {"an end sign >", with(0, [](StoredRow& r) { r.endSign = s(">"); }), QStringLiteral("数据有错误!序号为:1的记录的终止符号输入不正确!")},
      {"a middle row without its end", with(1, [](StoredRow& r) { r.end = N; }),
       QStringLiteral("数据有错误!序号为:2的记录的塑性指数值或符号没有输入完全!")},
      {"row 2 starts below row 1's end", with(1, [](StoredRow& r) { r.start = v(9); }),
       QStringLiteral("数据有错误!序号为:2的记录的塑性指数起始值不等于序号为:1的记录的终止值!")},
      {"a gap passes", with(1, [](StoredRow& r) { r.start = v(11); r.startSign = s(">"); }), QString()},
      {"a specific gravity of 0", with(2, [](StoredRow& r) { r.gravity = v(0); }),
       QStringLiteral("数据有错误!序号为:3的记录的比重值小于0,请改正!")},
      {"no specific gravity", with(0, [](StoredRow& r) { r.gravity = N; }), QStringLiteral("数据有错误!序号为:1的记录的比重值没有输入!")},
      {"the last row without its start", with(2, [](StoredRow& r) { r.start = N; }),
       QStringLiteral("数据有错误!序号为:3的记录的塑性指数起始值或起始符号没有输入!")},
      {"a range that starts above its end", with(1, [](StoredRow& r) { r.end = v(9.5); }),
       QStringLiteral("数据有错误!序号为:2的记录的塑性指数起始值大于终止值!")},
      {"a single row without an end value", {{1, N, N, N, s("<"), v(2.7)}},
       QStringLiteral("数据有错误!序号为:1的记录的塑性指数终止值或终止符号没有输入!")},
      {"a boundary within a millionth is the same boundary", with(1, [](StoredRow& r) { r.start = v(10.0000004); }), QString()},
  };
  // The whole message is compared, so the row number counts too. The gap case shows the limits of
  // the sign rule: a range ending at <10 followed by one starting at >11 has no = sign at all and
  // still passes, because the two do not meet.
  for (const Case& c : cases) EXPECT_EQ(gravityformula::Check(c.rows), c.expected) << c.name;
}

// The start sign is the complement of the end sign above it, so the shared value falls into
// exactly one range: after < comes >=, and after <= comes >. The second call also shows that
// spaces around the sign are ignored.
TEST(GravityFormulaCheck, ARowStartsWhereTheRowAboveEnds) {
  const gravityformula::Start afterLess = gravityformula::StartAfter(v(17), QStringLiteral("<"));
  EXPECT_EQ(afterLess.value.toDouble(), 17.0);
  EXPECT_EQ(afterLess.sign, QStringLiteral(">="));
  EXPECT_EQ(gravityformula::StartAfter(v(17), QStringLiteral(" <= ")).sign, QStringLiteral(">"));
}

TEST(GravityFormulaLookup, FindsTheRangeThatHoldsThePlasticityIndex) {
  struct Case {
    const char* name;
    QList<StoredRow> rows;
    double ip;
    double expected;  // 0: no range
  };
  // The first range here has a real lower bound that excludes its own value, so 5 finds nothing.
  const QList<StoredRow> bounded{{1, v(5), s(">"), v(10), s("<"), v(2.70)}, {2, v(10), s(">="), N, N, v(2.72)}};
  // Nothing covers the values from 10 up to 12, so 11 has no range while 12 is the first value of
  // the second one.
  const QList<StoredRow> gap{{1, N, N, v(10), s("<"), v(2.70)}, {2, v(12), s(">="), v(17), s("<="), v(2.72)},
                             {3, v(17), s(">"), N, N, v(2.74)}};
  // The value 9.9999999 becomes 10 when rounded to float, so it has to count as 10 and give 2.72,
  // not 2.70. A negative index finds no range although the first row has no lower bound, whereas 0
  // still does.
  const Case cases[] = {
      {"9.99", standardRows(), 9.99, 2.70},      {"10 starts the second range", standardRows(), 10, 2.72},
      {"17 ends the second range", standardRows(), 17, 2.72}, {"17.01", standardRows(), 17.01, 2.74},
      {"35", standardRows(), 35, 2.74},         {"0", standardRows(), 0, 2.70},
      {"a float image of 10", standardRows(), 9.9999999, 2.72},
      {"on an open lower bound", bounded, 5, 0}, {"below the first range", bounded, 3, 0},
      {"in a gap between ranges", gap, 11, 0},   {"after the gap", gap, 12, 2.72},
      {"a negative index", standardRows(), -5, 0},
  };
  for (const Case& c : cases) {
    // The lookup works on converted rows, so the conversion of missing bounds and signs is tested
    // along with the search.
    const QList<CBZFormulaRow> rows = gravityformula::ToFormulaRows(c.rows);
    const int k = gravityformula::Find(rows, c.ip);
    if (c.expected == 0) {
      EXPECT_EQ(k, -1) << c.name;
    } else {
      ASSERT_GE(k, 0) << c.name;
      // The converted gravity is a float, so the expected value is narrowed as well; 2.72 as a
      // double would differ from its float image.
      EXPECT_FLOAT_EQ(rows[k].BiZhong, static_cast<float>(c.expected)) << c.name;
    }
  }
}

}  // namespace
