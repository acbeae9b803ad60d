/*
 * Builds the list of billable work items of a laboratory estimate and turns the counts of an item
 * into SQL. The list is put together once, on the first call of FeeItems(), by a run of add calls
 * whose order gives the items their numbers. An item carries one or two Count records: table
 * names, a condition with placeholders, and the values for them. CountStatement yields the text
 * and CountParameters the values to bind, and the two belong together because they agree on the
 * order of the placeholders. Nothing here runs a query.
 */
#include "mero/summary/FeeItems.h"

namespace fee {
namespace {
// The Chinese literals are UTF-8 and have to pass through fromUtf8. fromLatin1 would garble them
// and is used below just for the table names, which are ASCII.
QString S(const char* text) { return QString::fromUtf8(text); }

// The summary table of a test, whose row a count's condition also reads.
const QString& summaryOf(labtest::LabTest test) { return labtest::Get(test).summaryTable; }

// The sequence of the add calls matters: an item's number is its place in it, and Combine
// documents its special cases by number (11 and 27). An item put in the middle shifts the numbers
// of those behind it.
QList<FeeItem> build() {
  using labtest::LabTest;
  QList<FeeItem> items;
  // Conditions name the counted table s and the joined one k, the aliases CountStatement gives
  // them. A condition that reads k needs a non-empty join, or the statement refers to an unknown
  // alias.
  auto count = [](const char* table, const QString& join, const char* condition, QVariantList values,
                  const char* message) {
    return Count{QString::fromLatin1(table), join, QString::fromUtf8(condition), std::move(values), S(message)};
  };
  auto add = [&items](LabTest test, const char* item, const char* method, QList<Count> counts,
                      const char* progress = "", Combine combine = Combine::One, const char* priceMethod = nullptr) {
    FeeItem f;
    // Read before the item is appended, hence the plus one: moisture gets 1 and the last rock item
    // gets 50.
    f.number = static_cast<int>(items.size()) + 1;
    f.test = test;
    f.item = S(item);
    f.method = S(method);
    // The density item gets the key 密度-环刀法. A priceMethod replaces the method in the key alone and
    // leaves the method text as it is.
    f.priceKey = f.item + QLatin1Char('-') + S(priceMethod ? priceMethod : method);
    f.progress = S(progress);
    f.counts = std::move(counts);
    f.combine = combine;
    items << f;
  };
  add(LabTest::Moisture, "含水率", "含水率",
      {count("HanShuiLvHGRec", {}, "s.HSL_HG_HSLREC IS NOT NULL", {}, "无法打开含水率试验数据表!")},
      "正在生成含水率试验费用汇总数据...");
  add(LabTest::Density, "密度", "环刀法",
      {count("MiDuHDRec", {}, "s.MD_HD_SMD IS NOT NULL", {}, "无法打开密度试验数据表!")},
      "正在生成密度试验费用汇总数据...");
  add(LabTest::SpecificGravity, "比重", "比重瓶法",
      {count("BiZhongBZPRec", {}, "s.BZ_BZP_BZREC IS NOT NULL", {}, "无法打开比重试验数据表!")},
      "正在生成比重试验费用汇总数据...");
  // A sieve analysis is billed by its readings (the mass retained on a
  // sieve), which the sieve form writes; the soil kind of its grading
  // summary decides the method.
  const char* sieve = "无法打开颗分筛析法试验数据表!";
  // instr on a NULL soil kind gives NULL, not 0, so such specimens need the IS NULL branch to be
  // counted here; an empty kind gives 0 and needs its own branch too. The outer brackets hold the
  // OR list together once CountStatement puts the condition behind an AND.
  add(LabTest::ParticleSize, "颗粒分析", "筛析法(含粘性土)",
      {count("KeFenSXRec", summaryOf(LabTest::ParticleSize),
             "s.KFXS_SUMTZL IS NOT NULL AND (instr(k.KLFL, ?) > 0 OR instr(k.KLFL, ?) > 0 OR instr(k.KLFL, ?) > 0 "
             "OR k.KLFL IS NULL OR k.KLFL = '')",
             {S("粉土"), S("粘"), S("黏")}, sieve)});
  // A kind such as 粉砂 is counted here through 砂, since the item before looks for 粉土 and not for 粉
  // alone. NULL and empty kinds match none of these terms.
  add(LabTest::ParticleSize, "颗粒分析", "筛析法(砂、砾)",
      {count("KeFenSXRec", summaryOf(LabTest::ParticleSize),
             "s.KFXS_SUMTZL IS NOT NULL AND (instr(k.KLFL, ?) > 0 OR instr(k.KLFL, ?) > 0 OR instr(k.KLFL, ?) > 0 "
             "OR instr(k.KLFL, ?) > 0 OR instr(k.KLFL, ?) > 0 OR instr(k.KLFL, ?) > 0)",
             {S("砂"), S("砾"), S("漂石"), S("块石"), S("卵石"), S("碎石")}, sieve)});
  const char* hydrometer = "无法打开颗分密度计试验数据表!";
  // Comparing with 0.0000001 instead of 0 lets a stored near-zero pass for no value. A specimen
  // whose KL_002 is NULL or 0 belongs to this item, one with 3.5 to the next.
  add(LabTest::ParticleSize, "颗粒分析", "密度计法",
      {count("KeFenMDJ", summaryOf(LabTest::ParticleSize),
             "s.KF_CtrlY IS NOT NULL AND s.KF_CtrlY <> '' AND (k.KL_002 < 0.0000001 OR k.KL_002 IS NULL)", {},
             hydrometer)});
  add(LabTest::ParticleSize, "颗粒分析", "密度计法（分析粒径<0.002mm）",
      {count("KeFenMDJ", summaryOf(LabTest::ParticleSize),
             "s.KF_CtrlY IS NOT NULL AND s.KF_CtrlY <> '' AND k.KL_002 > 0.0000001", {}, hydrometer)});
  add(LabTest::ParticleSize, "颗粒分析", "移液管法",
      {count("KeFenYYG", {}, "s.KF_CtrlY IS NOT NULL AND s.KF_CtrlY <> ''", {},
             "无法打开颗粒分析移液管法试验数据表!")});
  add(LabTest::Limits, "液限", "碟式仪法",
      {count("JieXianDSYRec", {}, "s.DSY_HSL IS NOT NULL", {}, "无法打开界限含水率碟式仪法试验数据表!")});
  // Shared by the liquid limit and plastic limit items, because the combined test determines both
  // limits on the same specimen.
  const Count cone =
      count("JieXianLHCDRec", {}, "s.LHCD_HSL IS NOT NULL", {}, "无法打开界限含水率联合测定法试验数据表!");
  // Written with ASCII parentheses, priced under the key with full-width ones.
  add(LabTest::Limits, "液限", "圆锥仪法(联合测定)", {cone}, "", Combine::One, "圆锥仪法（联合测定）");
  // Two records mean two statements, and DISTINCT does not reach across them: a specimen with rows
  // in both tables is counted once in each.
  add(LabTest::Limits, "塑限", "塑限",
      {cone, count("JieXianCTRec", {}, "s.CT_HSL IS NOT NULL", {}, "无法打开界限含水率搓条法法试验数据表!")}, "",
      Combine::Sum);
  add(LabTest::Limits, "液限", "直接测定",
      {count("JieXianZJRec", {}, "s.ZJ_HSL IS NOT NULL", {}, "无法打开界限含水率直接测定法试验数据表!")});
  add(LabTest::RelativeDensity, "砂的相对密度", "砂的相对密度",
      {count("XDMinMiDu", {}, "s.MINXDMD_GMD IS NOT NULL", {}, "无法打开相对密度试验数据表!")},
      "正在生成相对密度试验费用汇总数据...");
  const char* consolidation = "无法打开固结试验数据表!";
  // Crossing this pair of conditions with the two values of GJ_SYFF makes four items from one
  // table. A GJ_HTZS of NULL counts as none, like anything below 0.0001.
  const char* noRebound = "s.GJ_SYZBXL IS NOT NULL AND k.GJ_SYFF = ? AND (k.GJ_HTZS IS NULL OR k.GJ_HTZS < 0.0001)";
  const char* rebound = "s.GJ_SYZBXL IS NOT NULL AND k.GJ_SYFF = ? AND k.GJ_HTZS > 0.0001";
  add(LabTest::Consolidation, "标准固结", "快速法",
      {count("GuJieRec1", summaryOf(LabTest::Consolidation), noRebound, {S("快速法")}, consolidation)});
  // The item is written as 慢速法, but the data names the method 标准固结, so the bound value differs
  // from the item's text.
  add(LabTest::Consolidation, "标准固结", "慢速法",
      {count("GuJieRec1", summaryOf(LabTest::Consolidation), noRebound, {S("标准固结")}, consolidation)});
  add(LabTest::Consolidation, "标准固结", "快速法（测回弹指数）",
      {count("GuJieRec1", summaryOf(LabTest::Consolidation), rebound, {S("快速法")}, consolidation)});
  add(LabTest::Consolidation, "标准固结", "慢速法（测回弹指数）",
      {count("GuJieRec1", summaryOf(LabTest::Consolidation), rebound, {S("标准固结")}, consolidation)});
  const char* shear = "无法打开直接剪切试验表!";
  // The method is compared for equality and not with instr, because 固结快剪 contains 快剪 and would be
  // counted in both items.
  const char* shearCondition = "s.ZJ_SYFF = ? AND s.ZJ_JYL IS NOT NULL";
  add(LabTest::DirectShear, "直接剪切", "快剪", {count("ZhiJianRec", {}, shearCondition, {S("快剪")}, shear)},
      "正在生成直接剪切试验费用汇总数据...");
  add(LabTest::DirectShear, "直接剪切", "慢剪", {count("ZhiJianRec", {}, shearCondition, {S("慢剪")}, shear)});
  add(LabTest::DirectShear, "直接剪切", "固结快剪", {count("ZhiJianRec", {}, shearCondition, {S("固结快剪")}, shear)});
  add(LabTest::Triaxial, "三轴压缩", "不固结不排水",
      {count("SanZouNgjNpsJq", {}, "s.SZ_JQ_DYL IS NOT NULL", {}, "无法打开三轴压缩不固结不排水试验数据表!")});
  const char* cu = "无法打开三轴压缩固结不排水试验数据表!";
  // Both undrained items read the same table and part on SZ_JQ_KXSYL: a positive value leads here,
  // NULL to the next item.
  add(LabTest::Triaxial, "三轴压缩", "固结不排水测孔压",
      {count("SanZouGjNpsJq", {}, "s.SZ_JQ_KXSYL > 0 AND s.SZ_JQ_DYL IS NOT NULL", {}, cu)});
  add(LabTest::Triaxial, "三轴压缩", "固结不排水",
      {count("SanZouGjNpsJq", {}, "s.SZ_JQ_KXSYL IS NULL AND s.SZ_JQ_DYL IS NOT NULL", {}, cu)});
  add(LabTest::Triaxial, "三轴压缩", "固结排水",
      {count("SanZouGjPsJq", {}, "s.SZ_JQ_DYL IS NOT NULL", {}, "无法打开三轴压缩固结排水试验数据表!")});
  const char* compaction = "无法打开击实试验数据表!";
  const char* compactionCondition = "k.JSSY_SYFF = ? AND k.JSSY_MAXGMD IS NOT NULL";
  add(LabTest::Compaction, "击实", "轻型击实法",
      {count("JsGmdRec", summaryOf(LabTest::Compaction), compactionCondition, {S("轻型击实法")}, compaction)},
      "正在生成击实试验费用汇总数据...");
  add(LabTest::Compaction, "击实", "重型击实法",
      {count("JsGmdRec", summaryOf(LabTest::Compaction), compactionCondition, {S("重型击实法")}, compaction)});
  const char* unconfined = "无法打开无侧限抗压强度试验表!";
  const Count undisturbed = count("WuCeKangYaRec", {}, "s.WC_TYLX = 0 AND s.WC_ZXYL IS NOT NULL", {}, unconfined);
  const Count remoulded = count("WuCeKangYaRec", {}, "s.WC_TYLX = 1 AND s.WC_ZXYL IS NOT NULL", {}, unconfined);
  // The order of the two records matters for a difference: the remoulded count is taken from the
  // undisturbed one. With 10 undisturbed and 4 remoulded specimens this item comes to 6, and the
  // two items below to 4 each.
  add(LabTest::Unconfined, "无侧限抗压强度", "应变法", {undisturbed, remoulded},
      "正在生成无侧限抗压强度试验费用汇总数据...", Combine::Difference);
  add(LabTest::Unconfined, "无侧限抗压强度", "测灵敏度", {remoulded});
  add(LabTest::Unconfined, "无侧限抗压强度", "重塑土制备", {remoulded});
  add(LabTest::Collapse, "黄土湿陷系数", "黄土湿陷系数",
      {count("ShiXianSXXS", {}, "s.SXXS IS NOT NULL", {}, "无法打开黄土湿陷系数试验数据表!")},
      "正在生成黄土湿陷试验费用汇总数据...");
  const char* selfWeight = "无法打开黄土自重湿陷系数试验数据表!";
  add(LabTest::Collapse, "黄土自重湿陷系数", "黄土自重湿陷系数",
      {count("ShiXianZZXS", {}, "s.SXXS IS NOT NULL", {}, selfWeight)});
  // Single-line and double-line tests share one table; SYLX tells them apart, 1 for this item and
  // 2 for the next.
  add(LabTest::Collapse, "黄土自重起始压力", "单线法",
      {count("ShiXianSXQSYL", {}, "s.SYLX = 1 AND s.SXXS IS NOT NULL", {}, selfWeight)});
  add(LabTest::Collapse, "黄土自重起始压力", "双线法",
      {count("ShiXianSXQSYL", {}, "s.SYLX = 2 AND s.SXXS IS NOT NULL", {}, selfWeight)});
  add(LabTest::Collapse, "黄土溶滤变形系数", "黄土溶滤变形系数",
      {count("ShiXianRLXS", {}, "s.RLXS IS NOT NULL", {}, "无法打开黄土溶滤变形系数试验数据表!")});
  add(LabTest::Organic, "有机质", "灼烧法",
      {count("YouJiZhiZSRec", {}, "s.YJZ_ZS_YJZHL IS NOT NULL", {}, "无法打开有机质灼烧法试验数据表!")},
      "正在生成有机质试验费用汇总数据...");
  add(LabTest::Organic, "有机质", "重铬酸钾容量法",
      {count("YouJiZhiHXRec", {}, "s.YJZ_HX_YJZHL IS NOT NULL", {}, "无法打开有机质重铬酸钾容量法试验数据表!")});
  add(LabTest::Expansive, "自由膨胀率", "自由膨胀率",
      {count("PengZhangTuZYPZL", {}, "s.ZYPZL IS NOT NULL", {}, "无法打开自由膨胀率试验数据表!")},
      "正在生成膨胀土试验费用汇总数据...");
  add(LabTest::Expansive, "膨胀率", "膨胀率",
      {count("PengZhangTuYHZPZL", {}, "s.YLPZL IS NOT NULL", {}, "无法打开有荷载膨胀率试验数据表!")});
  add(LabTest::Expansive, "膨胀力", "膨胀力",
      {count("PengZhangTuPZL", {}, "s.PZL IS NOT NULL", {}, "无法打开膨胀力试验数据表!")});
  add(LabTest::Expansive, "收缩", "收缩",
      {count("ShouSuoRec", {}, "s.XSL IS NOT NULL", {}, "无法打开收缩试验数据表!")});
  add(LabTest::Permeability, "渗透", "砂土类",
      {count("ShenTouCST", {}, "s.STXS IS NOT NULL", {}, "无法打开常水头渗透试验数据表!")},
      "正在生成渗透试验费用汇总数据...");
  add(LabTest::Permeability, "渗透", "粘土类、粉土类",
      {count("ShenTouBST", {}, "s.STXS IS NOT NULL", {}, "无法打开变水头渗透试验数据表!")});
  bool first = true;
  // Four states times two beddings give items 43 to 50, with the bedding changing fastest: 43 is
  // 天然(垂直或无层理), 44 is 天然(水平). The same literals serve as item text and as bound values, so
  // rewording one also changes what is counted.
  for (const char* state : {"天然", "饱和", "烘干", "冻融"}) {
    for (const char* bedding : {"垂直或无层理", "水平"}) {
      const QByteArray method = QByteArray(state) + '(' + bedding + ')';
      add(LabTest::RockStrength, "岩石单轴抗压", method.constData(),
          {count("YSDZKYRec", {}, "s.HSZT = ? AND s.CLZT = ? AND s.KYQD IS NOT NULL", {S(state), S(bedding)},
                 "无法打开岩石单轴抗压强度试验数据表!")},
          first ? "正在生成岩石单轴抗压强度试验费用汇总数据..." : "");
      first = false;
    }
  }
  return items;
}
}  // namespace

// These are filled during static initialisation, so initialisers of other translation units must
// not read them.
const QString kSubtotal = QString::fromUtf8("土工试验费合计");
const QString kCooperation = QString::fromUtf8("技术合作费");
const QString kTotal = QString::fromUtf8("合计");

// Being local to the function, the list is built on first use, when labtest::Get can already be
// called, and not at some unspecified point of start-up.
const QList<FeeItem>& FeeItems() {
  static const QList<FeeItem> items = build();
  return items;
}

const QList<labtest::LabTest>& TestsWithoutFeeItems() {
  static const QList<labtest::LabTest> tests = {labtest::LabTest::FineMoisture};
  return tests;
}

// Table, join and condition are spliced in as text and must come from the fixed list above; just
// the values are bound. The condition follows an AND without brackets, so one with an OR at its
// top level has to bring its own.
QString CountStatement(const Count& c) {
  QString from = QStringLiteral("%1 s").arg(c.table);
  if (!c.join.isEmpty())
    from += QStringLiteral(" JOIN %1 k ON k.GCSY = s.GCSY AND k.ZKBH = s.ZKBH AND k.SYBH = s.SYBH").arg(c.join);
  // DISTINCT reduces the rows of a specimen to one pair before counting: a specimen with five
  // readings in the source table counts once.
  return QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT s.ZKBH, s.SYBH FROM %1 WHERE s.GCSY = ? AND %2)").arg(from, c.condition);
}

// The project id comes first because its placeholder stands ahead of the condition. The first
// consolidation item, for instance, binds the project and then 快速法.
QVariantList CountParameters(const Count& c, int project) { return QVariantList{project} + c.values; }

}  // namespace fee
