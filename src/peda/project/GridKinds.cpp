/*
 * Supplies the table form with its fixed knowledge of each kind and does the arithmetic for
 * difference marks and fee totals. All() joins five fixed kinds with those of the test catalogue,
 * and Find(), IsTestSummary() and JoinCondition() work from its entries. For marks, MarkRuleOf()
 * picks a rule by column and IsMarked() applies it to the cell texts. For fees, the delta from
 * ComputeFeeChange() is what ApplyFeeDelta() adds to the stored totals.
 */
#include "peda/project/GridKinds.h"

#include <algorithm>
#include <cmath>

#include "common/LabTests.h"
#include "platform/ado/ADODataBase.h"
#include "platform/text/Numbers.h"

namespace gridkind {
namespace {
QString S(const char* text) { return QString::fromUtf8(text); }

const QString kSummaryWarning = S("本操作不仅删除此表中选定数据,\n还将删除选定试样的所有%1试验原始录入数据!\n确定要执行删除操作吗?");
const QString kSpecimenWarning = S("本操作将删除所有选定的试样和其所有试验数据!\n确定要执行删除操作吗?");
const QString kOtherWarning = S("您确定要删除选中的所有数据吗?");

// The test's name in the deletion warning of its summary.
struct WarningName {
  labtest::LabTest test;
  const char* name;
};
// DeleteWarning() finds the entry by the test's summary title and puts the name into the %1 of
// kSummaryWarning. A test without an entry gets the general warning.
const WarningName kWarningNames[] = {
    {labtest::LabTest::Moisture, "含水率"},       {labtest::LabTest::Density, "密度"},
    {labtest::LabTest::SpecificGravity, "比重"},  {labtest::LabTest::ParticleSize, "颗分"},
    {labtest::LabTest::Limits, "界限含水率"},     {labtest::LabTest::RelativeDensity, "相对密度"},
    {labtest::LabTest::Consolidation, "固结"},    {labtest::LabTest::DirectShear, "直剪"},
    {labtest::LabTest::Triaxial, "三轴"},         {labtest::LabTest::Compaction, "击实"},
    {labtest::LabTest::Unconfined, "无侧限抗压"}, {labtest::LabTest::Collapse, "湿陷"},
    {labtest::LabTest::Organic, "有机质"},        {labtest::LabTest::Expansive, "膨胀土"},
    {labtest::LabTest::Permeability, "渗透"},     {labtest::LabTest::RockStrength, "单轴抗压强度"},
};

// A cell text as the grid shows it, read in single precision; not a number → 0.
double single(const QString& text) {
  double v = 0;
  if (!text::parseNumber(text, &v) || !text::isFiniteNumber(v)) return 0;
  return static_cast<double>(static_cast<float>(v));
}
}  // namespace

// These three texts are also the keys by which ApplyFeeDelta() finds the rows in ShouFei, so
// changing one cuts it off from the rows already stored.
const QString kFeeSubtotal = S("土工试验费合计");
const QString kFeeCooperation = S("技术合作费");
const QString kFeeTotal = S("合计");

const QList<KindInfo>& All() {
  // Built once, on the first call, and constant afterwards, so the pointers Find() hands out stay
  // valid.
  static const QList<KindInfo> kinds = [] {
    QList<KindInfo> v = {
        {Staff, S("试验人员"), S("PERSON"), {}, true, true},
        {PriceBase, S("概算基价"), S("JIJIA"), {}, false, false},
        {Specimens, S("试样基本数据"), S("ShiYang"), {}, true, true},
        {ResultsSummary, S("土工试验成果汇总表"), S("ShiYangHZ"), {}, true, true},
        {Fees, S("收费汇总表"), S("ShouFei"), {}, true, true},
    };
    // A test's summary shows its test's table under its title, to the
    // specimens with one of its flags; rows come only from ticking a flag.
    for (const labtest::Test& t : labtest::Tests())
      if (t.kind >= 0) v.push_back({t.kind, t.summaryTitle, t.summaryTable, t.flags, false, true});
    std::sort(v.begin(), v.end(), [](const KindInfo& a, const KindInfo& b) { return a.kind < b.kind; });
    return v;
  }();
  return kinds;
}

const KindInfo* Find(int kind) {
  for (const KindInfo& k : All())
    if (k.kind == kind) return &k;
  return nullptr;
}

bool IsTestSummary(int kind) {
  const KindInfo* k = Find(kind);
  // The flags alone tell a test summary: the five fixed kinds have none.
  return k && !k->flags.isEmpty();
}

// Call it only for a kind with flags, as an empty list would leave "()" at the end, which is not
// valid SQL. Two flags A and B give "(ShiYang.A <> 0 or ShiYang.B <> 0)"; without the brackets the
// "or" would escape the project and specimen conditions, because "and" binds tighter.
QString JoinCondition(const KindInfo& info) {
  QStringList tests;
  for (const QString& f : info.flags) tests << QStringLiteral("ShiYang.%1 <> 0").arg(f);
  return QStringLiteral("ShiYang.GCSY = ? and %1.GCSY = ShiYang.GCSY and %1.ZKBH = ShiYang.ZKBH and %1.SYBH = ShiYang.SYBH and (%2)")
      .arg(info.table, tests.join(QStringLiteral(" or ")));
}

QString DeleteWarning(const QString& title) {
  // Matched by title and not by kind, so this text must stay the same as the title of Specimens in
  // All().
  if (title == S("试样基本数据")) return kSpecimenWarning;
  for (const WarningName& w : kWarningNames)
    if (title == labtest::Get(w.test).summaryTitle) return kSummaryWarning.arg(QString::fromUtf8(w.name));
  return kOtherWarning;
}

bool OffersStaffFillDown(int kind, bool* known) {
  // False is an answer as well as a fallback: Permeability is listed with false, while 18 is not
  // listed at all. A new kind needs its row here.
  static constexpr KindRule kRules[] = {
      {Staff, false},         {PriceBase, false},       {Specimens, true},       {Moisture, true},
      {Density, true},        {SpecificGravity, true},  {Limits, true},          {RelativeDensity, true},
      {Compaction, true},     {Unconfined, true},       {DirectShear, true},     {Triaxial, true},
      {Consolidation, true},  {ParticleSize, true},     {ResultsSummary, false}, {Fees, false},
      {Collapse, true},       {Organic, true},          {Expansive, true},       {Permeability, false},
      {RockStrength, true},
  };
  return RuleOf(kRules, kind, known);
}

MarkRule MarkRuleOf(int kind, const QString& column, QString* referenceColumn) {
  // Column names match in any letter case.
  const QString c = column.toUpper();
  QString ref;
  MarkRule rule = MarkRule::None;
  switch (kind) {
    case Moisture:
      if (c == QLatin1String("HSL_PXC")) rule = MarkRule::ByMoistureLevel, ref = QStringLiteral("HSL_HSLV");
      break;
    case Density:
      if (c == QLatin1String("MD_PXC")) rule = MarkRule::Density;
      break;
    case SpecificGravity:
      if (c == QLatin1String("BZ_PXC")) rule = MarkRule::SpecificGravity;
      break;
    case Limits:
      if (c == QLatin1String("JXHS_CTPXC")) rule = MarkRule::ByMoistureLevel, ref = QStringLiteral("JXHS_SXZ");
      else if (c == QLatin1String("JXHS_ZJPXC")) rule = MarkRule::ByMoistureLevel, ref = QStringLiteral("JXHS_YXZ");
      break;
    case RelativeDensity:
      if (c == QLatin1String("XDMD_MINGMDPXC") || c == QLatin1String("XDMD_MAXGMDPXC")) rule = MarkRule::RelativeDensity;
      break;
    case Organic:
      if (c == QLatin1String("YJZ_PXC")) rule = MarkRule::ByMoistureLevel, ref = QStringLiteral("YJZ_YJZHL");
      break;
    default: break;
  }
  // Written even when no rule applies, so the caller does not keep the reference column of an
  // earlier call.
  if (referenceColumn) *referenceColumn = ref;
  return rule;
}

// Must list the same columns that MarkRuleOf() gives a rule.
QStringList MarkedColumns(int kind) {
  switch (kind) {
    case Moisture: return {QStringLiteral("HSL_PXC")};
    case Density: return {QStringLiteral("MD_PXC")};
    case SpecificGravity: return {QStringLiteral("BZ_PXC")};
    case Limits: return {QStringLiteral("JXHS_CTPXC"), QStringLiteral("JXHS_ZJPXC")};
    case RelativeDensity: return {QStringLiteral("XDMD_MINGMDPXC"), QStringLiteral("XDMD_MAXGMDPXC")};
    case Organic: return {QStringLiteral("YJZ_PXC")};
    default: return {};
  }
}

bool ExceedsTolerance(double difference, double tolerance) {
  // The values behind a difference carry two or three decimals; anything
  // within a millionth of the tolerance is the tolerance itself.
  return difference > tolerance + 1e-6;
}

bool IsMarked(MarkRule rule, const QString& difference, const QString& reference) {
  // The sign is kept, so a negative difference is not marked.
  const double d = single(difference);
  switch (rule) {
    case MarkRule::None: return false;
    case MarkRule::Density:
    case MarkRule::RelativeDensity: return ExceedsTolerance(d, 0.03);
    case MarkRule::SpecificGravity: return ExceedsTolerance(d, 0.02);
    case MarkRule::ByMoistureLevel: {
      // A reference of exactly 39.99999 belongs to neither level and marks nothing.
      const float r = static_cast<float>(single(reference));
      // A difference of 1.2 is marked beside a reference of 39.5, where the limit is 1, but not
      // beside 40, where it is 2. An empty reference reads as 0 and takes the limit of 1.
      if (r < 39.99999f) return ExceedsTolerance(d, 1.0);
      if (r > 39.99999f) return ExceedsTolerance(d, 2.0);
      return false;
    }
  }
  return false;
}

bool IsFeeTotalRow(const QString& item) {
  const QString t = item.trimmed();
  return t == kFeeSubtotal || t == kFeeCooperation || t == kFeeTotal;
}

FeeChange ComputeFeeChange(double oldTotal, double quantity, double unitPrice, double coefficient) {
  FeeChange c;
  // An item without a factor (0, negative or none) is count × price, as the
  // estimate wrote it.
  const double factor = text::isFiniteNumber(coefficient) && coefficient > 0 ? coefficient : 1.0;
  // 3 × 12.5 with factor 1.2 gives 45.00, and against an old total of 40 a delta of 5.00. With a
  // coefficient of 0 the total is 37.50 and the delta -2.50.
  c.total = text::roundDecimal(quantity * unitPrice * factor, 2);
  // A total that is not finite counts as 0, so the delta takes the old total back out of the sums.
  if (!text::isFiniteNumber(c.total)) c.total = 0;
  // Rounded again because the difference of two cent amounts can carry binary noise.
  c.delta = text::roundDecimal(c.total - (text::isFiniteNumber(oldTotal) ? oldTotal : 0.0), 2);
  return c;
}

// A delta of 10 adds 10, 1 and 11, so the total remains the subtotal plus the cooperation fee. The
// updates run one by one and stop at the first failure; no transaction is opened here, so a caller
// that needs all or none must provide it.
bool ApplyFeeDelta(CADODataBase& db, int project, double delta, QString* error) {
  const struct {
    const QString* item;
    double factor;
  } rows[] = {{&kFeeSubtotal, 1.0}, {&kFeeCooperation, 0.1}, {&kFeeTotal, 1.1}};
  for (const auto& r : rows) {
    // The totals keep cents: 0.1 × 0.05 must not leave 0.005 behind.
    if (!db.Execute(QStringLiteral("update ShouFei set SF_XMZJ = round(coalesce(SF_XMZJ, 0) + ?, 2) where GCSY = ? and SF_SYXM = ?"),
                    {text::roundDecimal(r.factor * delta, 2), project, *r.item})) {
      if (error) *error = db.GetLastError();
      return false;
    }
  }
  return true;
}

}  // namespace gridkind
