#include "peda/project/GridKinds.h"

#include <cmath>

#include "platform/ado/ADODataBase.h"
#include "platform/text/Numbers.h"

namespace gridkind {
namespace {
QString S(const char* text) { return QString::fromUtf8(text); }

const QString kSummaryWarning = S("本操作不仅删除此表中选定数据,\n还将删除选定试样的所有%1试验原始录入数据!\n确定要执行删除操作吗?");
const QString kSpecimenWarning = S("本操作将删除所有选定的试样和其所有试验数据!\n确定要执行删除操作吗?");
const QString kOtherWarning = S("您确定要删除选中的所有数据吗?");

// The test's name in the deletion warning, by window title.
struct WarningName {
  const char* title;
  const char* test;
};
const WarningName kWarningNames[] = {
    {"含水率 - 汇总表", "含水率"},          {"密度 - 汇总表", "密度"},
    {"比重 - 汇总表", "比重"},              {"颗分汇总表", "颗分"},
    {"界限含水率 - 汇总表", "界限含水率"},  {"相对密度 - 汇总表", "相对密度"},
    {"固结试验 - 汇总表", "固结"},          {"直剪试验汇总表", "直剪"},
    {"三轴试验汇总表", "三轴"},             {"击实试验 - 汇总表", "击实"},
    {"无侧限抗压强度试验汇总表", "无侧限抗压"}, {"湿陷试验汇总表", "湿陷"},
    {"有机质含量 - 汇总表", "有机质"},      {"膨胀土试验汇总表", "膨胀土"},
    {"渗透试验汇总", "渗透"},               {"单轴抗压强度试验汇总", "单轴抗压强度"},
};

// A cell text as the grid shows it, read in single precision; not a number → 0.
double single(const QString& text) {
  double v = 0;
  if (!text::parseNumber(text, &v) || !text::isFiniteNumber(v)) return 0;
  return static_cast<double>(static_cast<float>(v));
}
}  // namespace

const QString kFeeSubtotal = S("土工试验费合计");
const QString kFeeCooperation = S("技术合作费");
const QString kFeeTotal = S("合计");

const QList<KindInfo>& All() {
  static const QList<KindInfo> kinds = {
      {Staff, S("试验人员"), S("PERSON"), {}, true, true},
      {PriceBase, S("概算基价"), S("JIJIA"), {}, false, false},
      {Specimens, S("试样基本数据"), S("ShiYang"), {}, true, true},
      {Moisture, S("含水率 - 汇总表"), S("HanShuiLv"), {S("SY_HSL")}, false, true},
      {Density, S("密度 - 汇总表"), S("MiDu"), {S("SY_MIDU")}, false, true},
      {SpecificGravity, S("比重 - 汇总表"), S("BiZhong"), {S("SY_BZ")}, false, true},
      {Limits, S("界限含水率 - 汇总表"), S("JieXianHanShuiLv"), {S("SY_JXHSL")}, false, true},
      {RelativeDensity, S("相对密度 - 汇总表"), S("XDMiDu"), {S("SY_XDMSD")}, false, true},
      {Compaction, S("击实试验 - 汇总表"), S("JSShiYan"), {S("SY_JSSY")}, false, true},
      {Unconfined, S("无侧限抗压强度试验汇总表"), S("WuCeKangYa"), {S("SY_WCKY")}, false, true},
      {DirectShear, S("直剪试验汇总表"), S("ZhiJian"), {S("SY_ZJ")}, false, true},
      {Triaxial, S("三轴试验汇总表"), S("SanZhou"), {S("SY_BGBP"), S("SY_GJBP"), S("SY_GJPS")}, false, true},
      {Consolidation, S("固结试验 - 汇总表"), S("GuJie"), {S("SY_GJSY")}, false, true},
      {ParticleSize, S("颗分汇总表"), S("KeFen"), {S("SY_KFSX"), S("SY_MDJ"), S("SY_YYG")}, false, true},
      {ResultsSummary, S("土工试验成果汇总表"), S("ShiYangHZ"), {}, true, true},
      {Fees, S("收费汇总表"), S("ShouFei"), {}, true, true},
      {Collapse, S("湿陷试验汇总表"), S("ShiXian"), {S("SY_SXXS")}, false, true},
      {Organic, S("有机质含量 - 汇总表"), S("YouJiZhi"), {S("SY_YJZ")}, false, true},
      {Expansive, S("膨胀土试验汇总表"), S("PengZhangTu"), {S("SY_PZT")}, false, true},
      {Permeability, S("渗透试验汇总"), S("ShenTou"), {S("SY_ST")}, false, true},
      {RockStrength, S("单轴抗压强度试验汇总"), S("YSDZKY"), {S("SY_DZKY")}, false, true},
  };
  return kinds;
}

const KindInfo* Find(int kind) {
  for (const KindInfo& k : All())
    if (k.kind == kind) return &k;
  return nullptr;
}

bool IsTestSummary(int kind) {
  const KindInfo* k = Find(kind);
  return k && !k->flags.isEmpty();
}

QString JoinCondition(const KindInfo& info) {
  QStringList tests;
  for (const QString& f : info.flags) tests << QStringLiteral("ShiYang.%1 <> 0").arg(f);
  return QStringLiteral("ShiYang.GCSY = ? and %1.GCSY = ShiYang.GCSY and %1.ZKBH = ShiYang.ZKBH and %1.SYBH = ShiYang.SYBH and (%2)")
      .arg(info.table, tests.join(QStringLiteral(" or ")));
}

QString DeleteWarning(const QString& title) {
  if (title == S("试样基本数据")) return kSpecimenWarning;
  for (const WarningName& w : kWarningNames)
    if (title == QString::fromUtf8(w.title)) return kSummaryWarning.arg(QString::fromUtf8(w.test));
  return kOtherWarning;
}

bool OffersStaffFillDown(int kind) {
  return (kind >= Specimens && kind <= ParticleSize) || kind == Collapse || kind == Organic || kind == Expansive ||
         kind == RockStrength;
}

MarkRule MarkRuleOf(int kind, const QString& column, QString* referenceColumn) {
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
  if (referenceColumn) *referenceColumn = ref;
  return rule;
}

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
  const double d = single(difference);
  switch (rule) {
    case MarkRule::None: return false;
    case MarkRule::Density:
    case MarkRule::RelativeDensity: return ExceedsTolerance(d, 0.03);
    case MarkRule::SpecificGravity: return ExceedsTolerance(d, 0.02);
    case MarkRule::ByMoistureLevel: {
      // A reference of exactly 39.99999 belongs to neither level and marks nothing.
      const float r = static_cast<float>(single(reference));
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
  c.total = text::roundDecimal(quantity * unitPrice * coefficient, 2);
  if (!text::isFiniteNumber(c.total)) c.total = 0;
  c.delta = text::roundDecimal(c.total - (text::isFiniteNumber(oldTotal) ? oldTotal : 0.0), 2);
  return c;
}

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
