/*
 * Runs CSummaryBuilder::BuildFeeTable against test databases and checks the ShouFei rows it leaves
 * behind. Each scenario puts specimens and determinations into db and, where it needs its own
 * prices, JIJIA rows into config; it then calls estimate() and reads the table back through rows()
 * or counts(). Prices, determinations and expected message boxes must be in place before
 * estimate(), because the build reads the first two and raises the third. Runs in one test share
 * both databases, so later cases clear the tables they refill.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "mero/summary/CSummaryBuilder.h"
#include "mero/summary/FeeItems.h"
#include "mero/summary/SummaryFixture.h"
#include "support/ScriptedBoxes.h"

namespace {

// One ShouFei row as read back. The numeric columns stay QVariant so that a null, as in the count
// of a total row, can be told from a stored zero.
struct FeeRow {
  int sequence = 0;
  QString item, method;
  QVariant count, price, factor, amount;
};
}  // namespace

// Fixture whose helpers work on the databases and project number that SummaryDb supplies. A
// negative project number or a null error pointer selects the default behaviour of a helper.
class FeeEstimateTest : public SummaryDb {
 protected:
  // Builds with a new CSummaryBuilder each time, so successive runs in a test share only what the
  // databases hold. configSet chooses the price set, matched against PZBZ in JIJIA; 0 is the set
  // the seeded-key test reads.
  bool estimate(QString* error = nullptr, int configSet = 0) {
    CSummaryBuilder b(db, project);
    b.SetConfiguration(&config, configSet);
    return b.BuildFeeTable(error);
  }
  // Returns the fee rows of one project in SF_SYXH order, so a list index can be checked against
  // the sequence number. A negative gcsy means the fixture's own project. The SELECT column order
  // must match both the field indexes and the member order of FeeRow, which is filled by position.
  QList<FeeRow> rows(int gcsy = -1) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT SF_SYXH, SF_SYXM, SF_SYFF, SF_SHL, SF_XMJJ, SF_TZXS, SF_XMZJ FROM ShouFei WHERE GCSY = ? "
                                       "ORDER BY SF_SYXH"),
                        {gcsy < 0 ? project : gcsy}));
    QList<FeeRow> out;
    for (; !rs.IsEOF(); rs.MoveNext())
      out << FeeRow{rs.GetFieldValue(0).toInt(), rs.GetFieldValue(1).toString(), rs.GetFieldValue(2).toString(), rs.GetFieldValue(3),
                    rs.GetFieldValue(4), rs.GetFieldValue(5), rs.GetFieldValue(6)};
    return out;
  }
  // Count per item-method of the item rows written.
  QMap<QString, int> counts() {
    QMap<QString, int> out;
    // Total rows carry no count and are skipped here. Assignment rather than addition means that
    // two rows with the same item and method would show the last count, not their sum.
    for (const FeeRow& r : rows())
      if (!r.count.isNull()) out[r.item + QLatin1Char('-') + r.method] = r.count.toInt();
    return out;
  }
  // Adds one price row under price set PZBZ; -1 marks a row common to the sets. The next JJ_SYXH
  // is MAX + 1, and COALESCE makes it 1 when JIJIA has just been emptied. A failed ASSERT leaves
  // only this helper, so the calling test would run on.
  void price(int set, const char* item, const char* method, double unit, QVariant factor = 1.0) {
    ASSERT_TRUE(config.Execute(QStringLiteral("INSERT INTO JIJIA (JJ_SYXH, JJ_SYXM, JJ_SYFF, JJ_JFDW, JJ_SFJJ, JJ_TZXS, PZBZ) "
                                              "VALUES ((SELECT COALESCE(MAX(JJ_SYXH), 0) + 1 FROM JIJIA), ?, ?, '项', ?, ?, ?)"),
                               {S(item), S(method), unit, factor, set}))
        << config.GetLastError().toStdString();
  }
  void specimen(const QString& zkbh, const QString& sybh) { addSpecimen(project, zkbh, sybh); }
};

// Compares the built-in item list with the seeded prices by exact text, joining item and method
// with a hyphen as the price keys do. A different bracket style is enough to make a key miss its
// price.
TEST_F(FeeEstimateTest, EveryItemIsPricedBySeededKeysSpeltExactly) {
  QStringList keys;
  CADORecordset rs(&config);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT JJ_SYXM || '-' || JJ_SYFF FROM JIJIA WHERE PZBZ = 0")));
  for (; !rs.IsEOF(); rs.MoveNext()) keys << rs.GetFieldValue(0).toString();
  // Must stay an ASSERT ahead of the at() calls below: the highest index used is 42, and a shorter
  // list would be read out of range.
  ASSERT_EQ(fee::FeeItems().size(), 50);
  for (const fee::FeeItem& item : fee::FeeItems()) EXPECT_TRUE(keys.contains(item.priceKey)) << item.number;
  // Index 9 is the tenth item. Its price key uses full-width brackets while its printed method
  // uses ASCII ones, so the two strings cannot be swapped or derived from each other.
  EXPECT_EQ(fee::FeeItems().at(9).priceKey, S("液限-圆锥仪法（联合测定）"));
  EXPECT_EQ(fee::FeeItems().at(9).method, S("圆锥仪法(联合测定)"));
  EXPECT_EQ(fee::FeeItems().at(6).priceKey, S("颗粒分析-密度计法（分析粒径<0.002mm）"));
  EXPECT_EQ(fee::FeeItems().at(42).method, S("天然(垂直或无层理)"));
}

TEST_F(FeeEstimateTest, AProjectWithoutTestsGetsTheThreeTotalsOnly) {
  ScriptedBoxes boxes;
  // The box has to be scripted before the run that raises it.
  boxes.expect(S("本工程没有可计费的试验数据,工作量及概算表只有合计行(0元)!"));
  QString error;
  ASSERT_TRUE(estimate(&error)) << error.toStdString();
  const QList<FeeRow> r = rows();
  ASSERT_EQ(r.size(), 3);
  const char* texts[] = {"土工试验费合计", "技术合作费", "合计"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r[i].sequence, i + 1);
    EXPECT_EQ(r[i].item, S(texts[i]));
    // Total rows leave count, price and factor null, not zero; only the amount is filled, here
    // with 0.
    EXPECT_TRUE(r[i].method.isEmpty() && r[i].count.isNull() && r[i].price.isNull() && r[i].factor.isNull());
    EXPECT_DOUBLE_EQ(r[i].amount.toDouble(), 0.0);
  }
}

// Each item counts distinct specimens at its condition's bounds.
TEST_F(FeeEstimateTest, ItemsCountDistinctSpecimensAtTheirBounds) {
  const QString z = QStringLiteral("ZK1");
  auto add = [&](const char* table, const char* sybh, QStringList cols, QVariantList vals) {
    addRow(QLatin1String(table), project, z, QLatin1String(sybh), cols, vals);
  };
  // All the rows go in as one transaction, which is committed before estimate() reads them.
  ASSERT_TRUE(db.BeginTransaction());
  // The specimens of ZK1 the determinations below belong to.
  for (const char* s :
       {"1",  "2",  "3",  "s1", "s2", "s3", "s4", "s5", "s6", "s7", "h1", "h2", "h3", "h4", "h5", "h6", "L1",
        "L2", "g1", "g2", "g3", "g4", "d1", "d2", "d3", "c1", "c2", "c3", "j1", "j2", "r1", "r2", "x1"})
    specimen(z, QLatin1String(s));
  // Moisture: two determinations of one specimen count once; an empty one not at all.
  add("HanShuiLvHGRec", "1", {"HSL_HG_HSLREC"}, {20.1});
  add("HanShuiLvHGRec", "1", {"HSL_HG_HSLREC"}, {20.3});
  add("HanShuiLvHGRec", "2", {"HSL_HG_HSLREC"}, {QVariant()});
  add("HanShuiLvHGRec", "3", {"HSL_HG_HSLREC"}, {18.0});
  // Sieving, by its readings (two sieves of one specimen count once): cohesive
  // name, coarse name, both, none (counts as cohesive), no KeFen row; a
  // header without readings and a sieve line without its mass count nowhere.
  for (const char* s : {"s1", "s2", "s3", "s4", "s5"}) {
    // Two sieve rows for each of five specimens make ten readings, yet the two sieving items
    // together expect 3 + 2, not 10.
    add("KeFenSXRec", s, {"KFXS_KJ", "KFXS_SUMTZL"}, {2.0, 45.5});
    add("KeFenSXRec", s, {"KFXS_KJ", "KFXS_SUMTZL"}, {0.5, 120.0});
  }
  add("KeFenSX", "s6", {"KFXS_SYFZR"}, {S("张三")});
  add("KeFenSXRec", "s7", {"KFXS_KJ", "KFXS_SUMTZL"}, {2.0, QVariant()});
  // s6 and s7 get KeFen rows with a null name, which alone would count as cohesive. Only their
  // missing readings therefore keep them out of the expected 3.
  for (const char* s : {"s6", "s7"}) add("KeFen", s, {"KLFL"}, {QVariant()});
  add("KeFen", "s1", {"KLFL"}, {S("粉质黏土")});
  add("KeFen", "s2", {"KLFL"}, {S("中砂")});
  add("KeFen", "s3", {"KLFL"}, {S("含粘性土砾砂")});
  add("KeFen", "s4", {"KLFL"}, {QVariant()});
  // Hydrometer: KL_002 below, exactly at, above 1e-7; an empty control list; no KeFen row.
  for (const char* s : {"h1", "h2", "h3", "h4", "h5"}) add("KeFenMDJ", s, {"KF_CtrlY"}, {QStringLiteral("1,2,3")});
  add("KeFenMDJ", "h6", {"KF_CtrlY"}, {QString()});
  add("KeFen", "h1", {"KL_002"}, {QVariant()});
  add("KeFen", "h2", {"KL_002"}, {0.0000001});
  add("KeFen", "h3", {"KL_002"}, {3.5});
  add("KeFen", "h4", {"KL_002"}, {0.0});
  // h6 has the same KL_002 as h3 and differs only in its empty KF_CtrlY, which is why the <0.002mm
  // item expects 1 and not 2.
  add("KeFen", "h6", {"KL_002"}, {3.5});
  // Plastic limit: cone and thread rolling on one specimen count twice.
  add("JieXianLHCDRec", "L1", {"LHCD_HSL"}, {30.0});
  // The cone rows of L1 and L2 give the liquid limit its 2; the plastic limit adds this
  // thread-rolling row to them and reaches 3.
  add("JieXianCTRec", "L1", {"CT_HSL"}, {19.0});
  add("JieXianLHCDRec", "L2", {"LHCD_HSL"}, {31.0});
  // Consolidation: swelling index at, below and above 0.0001, and by method.
  for (const char* s : {"g1", "g2", "g3", "g4"}) add("GuJieRec1", s, {"GJ_SYZBXL"}, {0.1});
  // g1, g2 and g4 share the method 快速法 and differ only in GJ_HTZS, but the expected count is 2.
  // The method alone does not decide the item, and the remaining specimen appears in no other row.
  add("GuJie", "g1", {"GJ_SYFF", "GJ_HTZS"}, {S("快速法"), 0.0001});
  add("GuJie", "g2", {"GJ_SYFF", "GJ_HTZS"}, {S("快速法"), QVariant()});
  add("GuJie", "g3", {"GJ_SYFF", "GJ_HTZS"}, {S("标准固结"), 0.035});
  add("GuJie", "g4", {"GJ_SYFF", "GJ_HTZS"}, {S("快速法"), 0.00005});
  // Direct shear by method.
  add("ZhiJianRec", "d1", {"ZJ_SYFF", "ZJ_JYL"}, {S("快剪"), 50.0});
  add("ZhiJianRec", "d1", {"ZJ_SYFF", "ZJ_JYL"}, {S("快剪"), 90.0});
  add("ZhiJianRec", "d2", {"ZJ_SYFF", "ZJ_JYL"}, {S("固结快剪"), 60.0});
  // A shear row without its pressure is no determination, so 慢剪 is absent from the expected map.
  add("ZhiJianRec", "d3", {"ZJ_SYFF", "ZJ_JYL"}, {S("慢剪"), QVariant()});
  // CU: pore pressure above 0, exactly 0 (neither item), none.
  add("SanZouGjNpsJq", "c1", {"SZ_JQ_KXSYL", "SZ_JQ_DYL"}, {12.0, 300.0});
  add("SanZouGjNpsJq", "c2", {"SZ_JQ_KXSYL", "SZ_JQ_DYL"}, {0.0, 300.0});
  add("SanZouGjNpsJq", "c3", {"SZ_JQ_KXSYL", "SZ_JQ_DYL"}, {QVariant(), 300.0});
  // Compaction by the method of the summary row.
  add("JsGmdRec", "j1", {}, {});
  add("JSShiYan", "j1", {"JSSY_SYFF", "JSSY_MAXGMD"}, {S("重型击实法"), 1.92});
  add("JsGmdRec", "j2", {}, {});
  add("JSShiYan", "j2", {"JSSY_SYFF", "JSSY_MAXGMD"}, {S("轻型击实法"), QVariant()});
  // Rock strength by moisture state and bedding.
  add("YSDZKYRec", "r1", {"HSZT", "CLZT", "KYQD"}, {S("饱和"), S("水平"), 35.0});
  add("YSDZKYRec", "r2", {"HSZT", "CLZT", "KYQD"}, {S("饱和"), S("垂直或无层理"), 35.0});
  add("YSDZKYRec", "r2", {"HSZT", "CLZT", "KYQD"}, {S("饱和"), S("垂直或无层理"), 36.0});
  // Collapse initial pressure by method.
  add("ShiXianSXQSYL", "x1", {"SYLX", "SXXS"}, {2, 0.02});
  ASSERT_TRUE(db.CommitTransaction());

  QString error;
  ASSERT_TRUE(estimate(&error)) << error.toStdString();
  const QMap<QString, int> got = counts();
  const QMap<QString, int> expected = {
      {S("含水率-含水率"), 2},
      {S("颗粒分析-筛析法(含粘性土)"), 3},
      {S("颗粒分析-筛析法(砂、砾)"), 2},
      {S("颗粒分析-密度计法"), 2},
      {S("颗粒分析-密度计法（分析粒径<0.002mm）"), 1},
      {S("液限-圆锥仪法(联合测定)"), 2},
      {S("塑限-塑限"), 3},
      {S("标准固结-快速法"), 2},
      {S("标准固结-慢速法（测回弹指数）"), 1},
      {S("直接剪切-快剪"), 1},
      {S("直接剪切-固结快剪"), 1},
      {S("三轴压缩-固结不排水测孔压"), 1},
      {S("三轴压缩-固结不排水"), 1},
      {S("击实-重型击实法"), 1},
      {S("岩石单轴抗压-饱和(水平)"), 1},
      {S("岩石单轴抗压-饱和(垂直或无层理)"), 1},
      {S("黄土自重起始压力-双线法"), 1},
  };
  // Comparing whole maps also fails on an item that should not have been written, not just on a
  // wrong count.
  EXPECT_EQ(got, expected);
  // Rows follow the item order without gaps, totals after them.
  const QList<FeeRow> r = rows();
  for (int i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].sequence, i + 1);
  EXPECT_EQ(r.at(r.size() - 3).item, fee::kSubtotal);
  EXPECT_EQ(r.at(1).method, S("筛析法(含粘性土)"));
}

TEST_F(FeeEstimateTest, UnconfinedCompressionSplitsUndisturbedAndRemoulded) {
  struct Case {
    int undisturbed, remoulded;
    int strain, sensitivity, remould;  // expected counts, 0 = no row
  };
  // Undisturbed and remoulded readings use the same specimen numbers from 0 up, so they overlap.
  // The strain item expects specimens with no remoulded reading: 5 - 2 = 3, 2 - 2 = 0, 3 - 0 = 3.
  // The other two expect those having both kinds.
  const Case cases[] = {{5, 2, 3, 2, 2}, {2, 2, 0, 2, 2}, {3, 0, 3, 0, 0}};
  for (int i = 0; i < 5; ++i) specimen(QStringLiteral("ZK1"), QString::number(i));
  for (const Case& c : cases) {
    // Clears the readings of the previous case; otherwise the five undisturbed specimens of the
    // first case would still be there in the second.
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM WuCeKangYaRec")));
    for (int i = 0; i < c.undisturbed; ++i)
      addRow(QStringLiteral("WuCeKangYaRec"), project, QStringLiteral("ZK1"), QString::number(i), {QStringLiteral("WC_TYLX"), QStringLiteral("WC_ZXYL")}, {0, 80.0});
    for (int i = 0; i < c.remoulded; ++i)
      addRow(QStringLiteral("WuCeKangYaRec"), project, QStringLiteral("ZK1"), QString::number(i), {QStringLiteral("WC_TYLX"), QStringLiteral("WC_ZXYL")}, {1, 20.0});
    ASSERT_TRUE(estimate());
    const QMap<QString, int> got = counts();
    // value() returns 0 for a key that is not in the map, which is how a missing row matches an
    // expected 0.
    EXPECT_EQ(got.value(S("无侧限抗压强度-应变法")), c.strain) << c.undisturbed << "/" << c.remoulded;
    EXPECT_EQ(got.value(S("无侧限抗压强度-测灵敏度")), c.sensitivity);
    EXPECT_EQ(got.value(S("无侧限抗压强度-重塑土制备")), c.remould);
  }
}

TEST_F(FeeEstimateTest, AmountsFactorsTotalsAndCommonPriceRows) {
  // Removes the seeded prices so that only the rows added below can price anything.
  ASSERT_TRUE(config.Execute(QStringLiteral("DELETE FROM JIJIA")));
  price(3, "含水率", "含水率", 20.0, 1.5);        // 3 × 20 × 1.5 = 90.00
  price(3, "密度", "环刀法", 10.004, 0.0);        // factor 0: 1 × 10.004, the price stored as the base holds it
  price(-1, "比重", "比重瓶法", 40.0);            // common row prices set 3
  price(-1, "密度", "环刀法", 999.0);             // the set's own row wins
  price(3, "液限", "圆锥仪法(联合测定)", 70.0);   // ASCII key never prices item 10
  price(7, "塑限", "塑限", 30.0);                 // another set
  for (const char* s : {"1", "2", "3"}) {
    specimen(QStringLiteral("ZK1"), QLatin1String(s));
    addRow(QStringLiteral("HanShuiLvHGRec"), project, QStringLiteral("ZK1"), QLatin1String(s), {QStringLiteral("HSL_HG_HSLREC")}, {20.0});
  }
  addRow(QStringLiteral("MiDuHDRec"), project, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("MD_HD_SMD")}, {1.9});
  addRow(QStringLiteral("BiZhongBZPRec"), project, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("BZ_BZP_BZREC")}, {2.7});
  addRow(QStringLiteral("JieXianLHCDRec"), project, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("LHCD_HSL")}, {30.0});
  // Tests the price base has no price for are named: they are not in the total.
  ScriptedBoxes boxes;
  const QString unpriced = S("以下试验项目在收费标准(JIJIA)中没有单价,没有计入工作量及概算表:\n");
  boxes.expect(unpriced + S("液限-圆锥仪法（联合测定）(1个)\n塑限-塑限(1个)\n"));
  QString error;
  ASSERT_TRUE(estimate(&error, 3)) << error.toStdString();
  const QList<FeeRow> r = rows();
  // Three priced items and three totals; the two unpriced items get no row.
  ASSERT_EQ(r.size(), 6);
  EXPECT_EQ(r[0].item, S("含水率"));
  EXPECT_DOUBLE_EQ(r[0].amount.toDouble(), 90.0);
  EXPECT_DOUBLE_EQ(r[0].factor.toDouble(), 1.5);
  EXPECT_EQ(r[1].item, S("密度"));
  EXPECT_DOUBLE_EQ(r[1].price.toDouble(), 10.004);
  // The stored factor stays 0 although the amount was worked as if it were 1: 10.004 rounds to
  // 10.00 instead of becoming 0.
  EXPECT_DOUBLE_EQ(r[1].factor.toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(r[1].amount.toDouble(), 10.0);
  EXPECT_EQ(r[2].item, S("比重"));
  EXPECT_DOUBLE_EQ(r[2].amount.toDouble(), 40.0);
  // 90 + 10.004 + 40 = 140.004 → 140.00, 14.00, 154.00
  EXPECT_DOUBLE_EQ(r[3].amount.toDouble(), 140.0);
  // The cooperation fee is a tenth of the subtotal: 140.00 gives 14.00, and the two add up to
  // 154.00.
  EXPECT_DOUBLE_EQ(r[4].amount.toDouble(), 14.0);
  EXPECT_DOUBLE_EQ(r[5].amount.toDouble(), 154.0);

  // A running total of 3.65 prints 3.65, 0.37 (0.365 half up) and 4.02.
  ASSERT_TRUE(config.Execute(QStringLiteral("DELETE FROM JIJIA")));
  price(0, "密度", "环刀法", 3.65);  // one specimen
  boxes.expect(unpriced + S("含水率-含水率(3个)\n比重-比重瓶法(1个)\n"));
  ASSERT_TRUE(estimate());
  const QList<FeeRow> t = rows();
  ASSERT_EQ(t.size(), 4);
  EXPECT_DOUBLE_EQ(t[1].amount.toDouble(), 3.65);
  EXPECT_DOUBLE_EQ(t[2].amount.toDouble(), 0.37);
  EXPECT_DOUBLE_EQ(t[3].amount.toDouble(), 4.02);

  // A price and a factor with more digits than the table's two: the price is
  // stored as the price base holds it and the amount worked from both as
  // held: 3 × 40.125 × 1.005 = 120.976875 → 120.98 (not 3 × 40.12 × 1.01).
  ASSERT_TRUE(config.Execute(QStringLiteral("DELETE FROM JIJIA")));
  price(0, "含水率", "含水率", 40.125, 1.005);
  boxes.expect(unpriced + S("密度-环刀法(1个)\n"));
  ASSERT_TRUE(estimate());
  const QList<FeeRow> p = rows();
  ASSERT_EQ(p.size(), 4);
  EXPECT_DOUBLE_EQ(p[0].price.toDouble(), 40.125);
  EXPECT_DOUBLE_EQ(p[0].amount.toDouble(), 120.98);
  EXPECT_DOUBLE_EQ(p[1].amount.toDouble(), 120.98);
}

// Amounts are rounded half up to the cent on their decimal value, and each
// total is the sum of the amounts printed above it: the client adds them up.
TEST_F(FeeEstimateTest, TotalsAddUpAsPrinted) {
  // One item is priced in each case, so the subtotal equals its amount. First case: 298 × 8.125 =
  // 2421.25, a tenth is 242.125, rounded to 242.13, and the sum is 2663.38. In the second, 1.005
  // as a double lies just below the tie, so rounding the binary value would give 1.00 instead of
  // 1.01.
  const struct {
    const char* name;
    int specimens;
    double unit;
    double amount, cooperation, total;
  } cases[] = {
      {"298 × 8.125: the tenth 242.125 is a tie", 298, 8.125, 2421.25, 242.13, 2663.38},
      {"1.005 rounds up, not as its binary image", 1, 1.005, 1.01, 0.10, 1.11},
      {"0.365 rounds up", 1, 3.65, 3.65, 0.37, 4.02},
  };
  // The specimens ZK1 - 1, ZK1 - 2, … of the largest case.
  int most = 0;
  for (const auto& c : cases) most = std::max(most, c.specimens);
  ASSERT_TRUE(db.BeginTransaction());
  for (int i = 1; i <= most; ++i) specimen(QStringLiteral("ZK1"), QString::number(i));
  ASSERT_TRUE(db.CommitTransaction());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The specimens stay for all cases; only the determinations are replaced, so the count can
    // fall from 298 to 1.
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM HanShuiLvHGRec")));
    ASSERT_TRUE(db.BeginTransaction());
    for (int i = 1; i <= c.specimens; ++i)
      addRow(QStringLiteral("HanShuiLvHGRec"), project, QStringLiteral("ZK1"), QString::number(i),
             {QStringLiteral("HSL_HG_HSLREC")}, {20.0});
    ASSERT_TRUE(db.CommitTransaction());
    ASSERT_TRUE(config.Execute(QStringLiteral("DELETE FROM JIJIA")));
    price(0, "含水率", "含水率", c.unit);
    QString error;
    ASSERT_TRUE(estimate(&error)) << error.toStdString();
    const QList<FeeRow> r = rows();
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].count.toInt(), c.specimens);
    EXPECT_DOUBLE_EQ(r[0].amount.toDouble(), c.amount);
    EXPECT_DOUBLE_EQ(r[1].amount.toDouble(), c.amount) << "subtotal";
    EXPECT_DOUBLE_EQ(r[2].amount.toDouble(), c.cooperation) << "cooperation";
    EXPECT_DOUBLE_EQ(r[3].amount.toDouble(), c.total) << "total";
    // Compared as two-decimal text because the binary sum of two cent amounts need not equal the
    // stored total bit for bit.
    EXPECT_EQ(QString::number(r[1].amount.toDouble() + r[2].amount.toDouble(), 'f', 2),
              QString::number(r[3].amount.toDouble(), 'f', 2));
  }
}

TEST_F(FeeEstimateTest, AFailureKeepsTheOldRowsAndSaysWhich) {
  // A row entered beforehand stands for the old table content, and one of another project shows
  // that the build leaves foreign rows alone. Both use sequence 1, since numbering is per project.
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShouFei (GCSY, SF_SYXH, SF_SYXM, SF_XMZJ) VALUES (?, 1, '手工', 12.5)"), {project}));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShouFei (GCSY, SF_SYXH, SF_SYXM, SF_XMZJ) VALUES (?, 1, '别的工程', 1)"), {other}));
  specimen(QStringLiteral("ZK1"), QStringLiteral("1"));
  addRow(QStringLiteral("HanShuiLvHGRec"), project, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("HSL_HG_HSLREC")}, {20.0});
  // There is a priced determination to write, but a table the build needs is gone, so the run has
  // to fail without replacing the old row.
  ASSERT_TRUE(db.Execute(QStringLiteral("DROP TABLE ZhiJianRec")));
  QString error;
  EXPECT_FALSE(estimate(&error));
  // Only the start of the message is fixed here; text may follow it.
  EXPECT_TRUE(error.startsWith(S("无法打开直接剪切试验表!"))) << error.toStdString();
  ASSERT_EQ(rows().size(), 1);
  EXPECT_EQ(rows().at(0).item, S("手工"));

  ASSERT_TRUE(config.Execute(QStringLiteral("ALTER TABLE JIJIA RENAME TO JIJIA_GONE")));
  EXPECT_FALSE(estimate(&error));
  // ZhiJianRec is still missing at this point, yet the error names the price table, so the price
  // base is opened before the shear tests are read.
  EXPECT_EQ(error, S("无法打开基价信息表!"));
  ASSERT_EQ(rows().size(), 1);
  EXPECT_EQ(rows(other).size(), 1);
  // A failed build must not leave its transaction open, or later work on db would run inside it.
  EXPECT_FALSE(db.InTransaction());
}
