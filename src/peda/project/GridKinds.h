#pragma once
// The kinds of the generic table form: for each kind the table it shows, its
// window title, the test flag(s) a specimen must have to appear in a test
// summary (a test summary's as the test catalogue has them, common/LabTests.h),
// the permissions of the grid, the warning before a deletion and
// the flags a deletion clears; the marks of parallel differences that
// exceed a test's tolerance; the fee totals of the fee estimate. No widgets.

#include <QList>
#include <QString>
#include <QStringList>

#include "common/TestKinds.h"

class CADODataBase;

namespace gridkind {

// The kinds by name (Kind, Moisture …) are in common/TestKinds.h.

struct KindInfo {
  int kind;
  QString title;
  QString table;
  // Test summaries: the specimen flags, one of which must be ticked for the
  // specimen's summary row to show, and which a deletion clears.
  QStringList flags;
  bool allowAdd;
  bool allowDelete;
};

// The 21 kinds (18 is a gap: no table, no command); null for any other number.
const KindInfo* Find(int kind);
const QList<KindInfo>& All();
// A test summary joined with the specimen table.
bool IsTestSummary(int kind);
// The condition that joins a test summary to the specimen rows of the open
// project whose flag is set (the project id bound as the one parameter).
QString JoinCondition(const KindInfo& info);
// The warning before rows of the form with this title are deleted.
QString DeleteWarning(const QString& title);
// Whether the staff columns of a kind offer to fill the empty cells below;
// false, with *known false, for a number that is no kind.
bool OffersStaffFillDown(int kind, bool* known = nullptr);

// ---- Parallel-difference marks.
enum class MarkRule {
  None,
  ByMoistureLevel,  // 1 % below a reference of 40 %, 2 % from 40 % up
  Density,          // 0.03
  SpecificGravity,  // 0.02
  RelativeDensity,  // 0.03, the cell's own value
};
// The rule of a column of a kind, and its reference column (moisture level rule).
MarkRule MarkRuleOf(int kind, const QString& column, QString* referenceColumn = nullptr);
// The columns of a kind whose cells may be marked.
QStringList MarkedColumns(int kind);
// Whether a difference (and its reference) as the grid shows them is marked.
// The texts are read as single-precision numbers; a text that is not a
// number counts as 0 and marks nothing. A difference on the tolerance itself
// is not marked, whatever binary noise the subtraction left in it.
bool IsMarked(MarkRule rule, const QString& difference, const QString& reference = {});
// Whether a difference exceeds a tolerance beyond float noise (2.70 − 2.68 is within 0.02).
bool ExceedsTolerance(double difference, double tolerance);

// ---- Fee estimate.
// The total rows of a project's fee estimate.
extern const QString kFeeSubtotal;     // 土工试验费合计
extern const QString kFeeCooperation;  // 技术合作费
extern const QString kFeeTotal;        // 合计
bool IsFeeTotalRow(const QString& item);
// An item's total and the change against its old total, rounded to cents; a
// coefficient of 0 or below counts as none (count × price).
struct FeeChange {
  double total = 0;
  double delta = 0;
};
FeeChange ComputeFeeChange(double oldTotal, double quantity, double unitPrice, double coefficient);
// Adds the change of one item to the totals of the project: d to the
// subtotal, 0.1·d to the technical cooperation fee and 1.1·d to the total.
bool ApplyFeeDelta(CADODataBase& db, int project, double delta, QString* error = nullptr);

}  // namespace gridkind
