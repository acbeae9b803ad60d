#pragma once
// The fifty items of the workload and fee estimate as data: what each item
// writes (item and method texts), the price key it is priced under, the
// test it counts, the specimens it counts (source table, the result table it is checked
// against, the condition with bound values) and the message when its
// count cannot be run. A count is the number of distinct (ZKBH, SYBH) pairs
// of the project's source rows that meet the condition.

#include <QList>
#include <QString>
#include <QVariantList>

#include "common/LabTests.h"

namespace fee {

struct Count {
  QString table;      // the rows counted
  QString join;       // the test's summary table when the condition also reads its row (k.), or empty
  QString condition;  // on s. (and k.), with ? for the values
  QVariantList values;
  QString message;    // "无法打开…" when the statement fails
};

enum class Combine {
  One,         // the count of the one statement
  Sum,         // item 11: cone points plus thread-rolling determinations
  Difference,  // item 27: undisturbed minus remoulded specimens
};

struct FeeItem {
  int number = 0;      // 1 to 50
  labtest::LabTest test = labtest::LabTest::Moisture;  // the test whose specimens it counts
  QString item;        // SF_SYXM
  QString method;      // SF_SYFF
  QString priceKey;    // JJ_SYXM + "-" + JJ_SYFF
  QString progress;    // set before the first item of a group, else empty
  QList<Count> counts;
  Combine combine = Combine::One;
};

const QList<FeeItem>& FeeItems();
// The tests the estimate has no item of: the price base prices none of
// them. Every other test has at least one item; a new test is added to the
// items or named here.
const QList<labtest::LabTest>& TestsWithoutFeeItems();
// SELECT of the count of distinct specimens; the first value is the project id.
QString CountStatement(const Count& c);
QVariantList CountParameters(const Count& c, int project);

// The texts of the three totals rows, in their order.
extern const QString kSubtotal;     // 土工试验费合计
extern const QString kCooperation;  // 技术合作费
extern const QString kTotal;        // 合计

}  // namespace fee
