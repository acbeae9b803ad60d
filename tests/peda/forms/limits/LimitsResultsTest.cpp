// The Atterberg limits follow the determinations they rest on in the
// transaction that stores them, whoever stores them: a reading cleared takes
// its determination out of the line or the average, and the method's limit
// and the overall limits follow at once. Each case looks at the database
// through a connection of its own right after the form closed, before any
// form is opened again. Opening and closing a limits form with nothing typed
// changes nothing stored.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "common/LabTests.h"
#include "peda/forms/limits/LimitsCalc.h"
#include "peda/formview/StoredResults.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/peda/FixedPointBench.h"

namespace {

using Step = std::function<void(FixedPointBench&)>;

// A value due: the first column of `sql`; a number is compared to the
// digits written ("17.87": to half a hundredth), "NULL" wants none.
struct LimitsDue {
  const char* sql;
  const char* value;
};

QVariant limitsStored(const FixedPointBench& b, const QString& sql) {
  CADODataBase db;
  EXPECT_TRUE(db.Open(b.projectDbPath())) << db.GetLastError().toStdString();
  CADORecordset rs(&db);
  EXPECT_TRUE(rs.Open(sql)) << sql.toStdString() << ": " << rs.GetLastError().toStdString();
  const QVariant v = rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.GetFieldValue(0);
  rs.Close();
  db.Close();
  return v;
}

void expectLimitsDue(const FixedPointBench& b, const LimitsDue& due) {
  const QVariant v = limitsStored(b, QString::fromLatin1(due.sql));
  const QString wanted = QString::fromLatin1(due.value);
  if (wanted == QLatin1String("NULL")) {
    EXPECT_TRUE(v.isNull()) << due.sql << " holds " << v.toString().toStdString() << "\n" << b.log().toStdString();
    return;
  }
  const int decimals = wanted.contains(QLatin1Char('.')) ? int(wanted.size() - wanted.indexOf(QLatin1Char('.')) - 1) : 0;
  EXPECT_FALSE(v.isNull()) << due.sql << " holds nothing\n" << b.log().toStdString();
  EXPECT_NEAR(v.toDouble(), wanted.toDouble(), 0.5 * std::pow(10.0, -decimals) + 1e-9)
      << due.sql << "\n" << b.log().toStdString();
}

const QString kZK11 = QStringLiteral("ZK1-1");

// A worked case of a limits form: the configuration it needs, the
// determinations typed on the open form and its compute commands.
struct LimitsWorked {
  const char* name;
  FixedPointForm form;
  Step enter;
};

void tinT7(FixedPointBench& b) { b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T7', 15.0004, 0)"); }

// The cone: depths 3, 8 and 18 mm at 20, 28 and 38 % (soil 12/10, 12.8/10,
// 13.8/10 g); the curve drawn and stored: wL 30.62, wP 16.95 (10 mm rule).
void enterCone(FixedPointBench& b) {
  const char* const rows[3][3] = {{"3", "12", "10"}, {"8", "12.8", "10"}, {"18", "13.8", "10"}};
  for (const auto& r : rows)
    b.typeRow("JieXianLHCDRec", FpAt::place(99),
              {QStringLiteral("LHCD_XCSD=") + r[0], QStringLiteral("LHCD_STZL=") + r[1], QStringLiteral("LHCD_GTZL=") + r[2]});
  b.click("button1207");
  b.click("button1206");
}

// The cup: 15 and 35 blows at 45 and 38 % (tins of 15 g); the flow line
// fitted and stored: wL 40.78.
void enterCup(FixedPointBench& b) {
  const char* const rows[2][3] = {{"15", "14.5", "10"}, {"35", "13.8", "10"}};
  for (const auto& r : rows)
    b.typeRow("JieXianDSYRec", FpAt::place(99),
              {QStringLiteral("DSY_JS=") + r[0], "DSY_HZL=15", QStringLiteral("DSY_STZL=") + r[1],
               QStringLiteral("DSY_GTZL=") + r[2]});
  b.click("button1207");
  b.click("button1206");
}

// Thread rolling: tin T7 (15.0004 g) weighed 27.40 and 25.52 g (17.87 %),
// and 26.93 and 25.08 g (18.35 %); 计算: 18.11. In standard mode the second
// row is inserted first.
Step enterThread(bool standard) {
  return [standard](FixedPointBench& b) {
    b.typeRow("JieXianCTRec", FpAt::nth(kZK11, 1), {"CT_HBH=T7", "CT_HZST=27.40", "CT_HZGT=25.52"});
    if (standard) b.click("button1311");
    b.typeRow("JieXianCTRec", FpAt::nth(kZK11, 2), {"CT_HBH=T7", "CT_HZST=26.93", "CT_HZGT=25.08"});
    b.click("button1094");
  };
}

// The liquid limit read directly: tin T7 weighed 38.00 and 30.60 g
// (47.44 %), and 36.41 and 30.12 g (41.60 %); 计算: 44.52.
Step enterDirect(bool standard) {
  return [standard](FixedPointBench& b) {
    b.typeRow("JieXianZJRec", FpAt::nth(kZK11, 1), {"ZJ_HBH=T7", "ZJ_HZST=38.00", "ZJ_HZGT=30.60"});
    if (standard) b.click("button1311");
    b.typeRow("JieXianZJRec", FpAt::nth(kZK11, 2), {"ZJ_HBH=T7", "ZJ_HZST=36.41", "ZJ_HZGT=30.12"});
    b.click("button1094");
  };
}

const std::vector<LimitsWorked>& limitsWorkeds() {
  static const std::vector<LimitsWorked> workeds = {
      {"cone", {cmd::LimitsCone, -1}, enterCone},
      {"cup", {cmd::LimitsCup, -1}, enterCup},
      {"thread, classic", {cmd::LimitsThread, 0}, enterThread(false)},
      {"thread, standard", {cmd::LimitsThread, 1}, enterThread(true)},
      {"direct, classic", {cmd::LimitsDirect, 0}, enterDirect(false)},
      {"direct, standard", {cmd::LimitsDirect, 1}, enterDirect(true)},
  };
  return workeds;
}

const LimitsWorked& limitsWorked(const char* name) {
  for (const LimitsWorked& w : limitsWorkeds())
    if (QLatin1String(w.name) == QLatin1String(name)) return w;
  ADD_FAILURE() << "no worked case " << name;
  return limitsWorkeds().front();
}

}  // namespace

// A reading of one determination cleared on the record page and the form
// closed: the determination's moisture goes with the mass it came from,
// and the method's limit and the overall limits are those of the
// determinations left (the cone and the cup keep too few points for a line).
TEST(LimitsResults, AClearedReadingTakesItsDeterminationOutOfTheLimit) {
  struct Case {
    const char* worked;
    std::vector<LimitsDue> before;  // as worked by hand
    Step change;                    // on the open form; the form is closed after it
    std::vector<LimitsDue> due;
  };
  const Case cases[] = {
      {"cone",
       {{"select JXHS_YXZ_LHCD from JieXianHanShuiLv where SYBH = '1'", "30.62"},
        {"select JXHS_SXZ_LHCD from JieXianHanShuiLv where SYBH = '1'", "16.95"}},
       [](FixedPointBench& b) { b.clear("JieXianLHCDRec", FpAt::nth(kZK11, 2), "LHCD_GTZL"); },
       {{"select LHCD_HSL from JieXianLHCDRec where SYBH = '1' and SYXH = 2", "NULL"},
        {"select JXHS_YXZ_LHCD from JieXianHanShuiLv where SYBH = '1'", "NULL"},
        {"select JXHS_SXZ_LHCD from JieXianHanShuiLv where SYBH = '1'", "NULL"},
        {"select JXHS_SXZS_LHCD from JieXianHanShuiLv where SYBH = '1'", "NULL"},
        {"select JXHS_YXZ from JieXianHanShuiLv where SYBH = '1'", "NULL"},
        {"select JXHS_SXZ from JieXianHanShuiLv where SYBH = '1'", "NULL"}}},
      {"cup",
       {{"select JXHS_YXZ_DSY from JieXianHanShuiLv where SYBH = '1'", "40.78"}},
       [](FixedPointBench& b) { b.clear("JieXianDSYRec", FpAt::nth(kZK11, 1), "DSY_GTZL"); },
       {{"select DSY_HSL from JieXianDSYRec where SYBH = '1' and SYXH = 1", "NULL"},
        {"select JXHS_YXZ_DSY from JieXianHanShuiLv where SYBH = '1'", "NULL"},
        {"select JXHS_YXZ from JieXianHanShuiLv where SYBH = '1'", "NULL"}}},
      {"thread, classic",
       {{"select JXHS_SXZ_CT from JieXianHanShuiLv where SYBH = '1'", "18.11"}},
       [](FixedPointBench& b) { b.clear("JieXianCTRec", FpAt::nth(kZK11, 2), "CT_HZGT"); },
       {{"select CT_HSL from JieXianCTRec where SYBH = '1' and SYXH = 2", "NULL"},
        {"select CT_PJZ from JieXianCTRec where SYBH = '1' and SYXH = 1", "17.87"},
        {"select JXHS_SXZ_CT from JieXianHanShuiLv where SYBH = '1'", "17.87"},
        {"select JXHS_CTPXC from JieXianHanShuiLv where SYBH = '1'", "NULL"},
        {"select JXHS_SXZ from JieXianHanShuiLv where SYBH = '1'", "17.87"}}},
      {"thread, standard",
       {{"select JXHS_SXZ_CT from JieXianHanShuiLv where SYBH = '1'", "18.11"}},
       [](FixedPointBench& b) { b.clear("JieXianCTRec", FpAt::nth(kZK11, 2), "CT_HZGT"); },
       {{"select CT_HSL from JieXianCTRec where SYBH = '1' and SYXH = 2", "NULL"},
        {"select CT_PJZ from JieXianCTRec where SYBH = '1' and SYXH = 1", "17.87"},
        {"select JXHS_SXZ_CT from JieXianHanShuiLv where SYBH = '1'", "17.87"},
        {"select JXHS_SXZ from JieXianHanShuiLv where SYBH = '1'", "17.87"}}},
      {"direct, classic",
       {{"select JXHS_YXZ_ZJ from JieXianHanShuiLv where SYBH = '1'", "44.52"}},
       [](FixedPointBench& b) { b.clear("JieXianZJRec", FpAt::nth(kZK11, 2), "ZJ_HZGT"); },
       {{"select ZJ_HSL from JieXianZJRec where SYBH = '1' and SYXH = 2", "NULL"},
        {"select ZJ_PJZ from JieXianZJRec where SYBH = '1' and SYXH = 1", "47.44"},
        {"select JXHS_YXZ_ZJ from JieXianHanShuiLv where SYBH = '1'", "47.44"},
        {"select JXHS_ZJPXC from JieXianHanShuiLv where SYBH = '1'", "NULL"},
        {"select JXHS_YXZ from JieXianHanShuiLv where SYBH = '1'", "47.44"}}},
      {"direct, standard",
       {{"select JXHS_YXZ_ZJ from JieXianHanShuiLv where SYBH = '1'", "44.52"}},
       [](FixedPointBench& b) { b.clear("JieXianZJRec", FpAt::nth(kZK11, 2), "ZJ_HZGT"); },
       {{"select ZJ_HSL from JieXianZJRec where SYBH = '1' and SYXH = 2", "NULL"},
        {"select ZJ_PJZ from JieXianZJRec where SYBH = '1' and SYXH = 1", "47.44"},
        {"select JXHS_YXZ_ZJ from JieXianHanShuiLv where SYBH = '1'", "47.44"},
        {"select JXHS_YXZ from JieXianHanShuiLv where SYBH = '1'", "47.44"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.worked);
    const LimitsWorked& w = limitsWorked(c.worked);
    FixedPointBench b({QStringLiteral("SY_JXHSL")});
    tinT7(b);
    b.open(w.form);
    w.enter(b);
    b.close();
    for (const LimitsDue& d : c.before) expectLimitsDue(b, d);
    b.open(w.form);
    c.change(b);
    b.close();
    for (const LimitsDue& d : c.due) expectLimitsDue(b, d);
  }
}

// Each limits form opened on a worked specimen and closed with nothing
// typed: nothing stored changes.
TEST(LimitsResults, OpeningAndClosingAFormChangesNothingStored) {
  for (const LimitsWorked& w : limitsWorkeds()) {
    SCOPED_TRACE(w.name);
    FixedPointBench b({QStringLiteral("SY_JXHSL")});
    tinT7(b);
    b.open(w.form);
    w.enter(b);
    b.close();
    const StoredSnapshot before = TakeStoredSnapshot(b.projectDbPath());
    ASSERT_TRUE(before.ok) << before.error.toStdString();
    b.open(w.form);
    b.close();
    const StoredSnapshot after = TakeStoredSnapshot(b.projectDbPath());
    EXPECT_EQ(StoredDifferences(before, after).join(QLatin1Char('\n')).toStdString(), "") << b.log().toStdString();
  }
}

// Another copy of the program (its own connection, which settles what it
// stores as every copy's does) clears a determination's moisture: the
// thread-rolling limit in this project follows in the transaction that
// stores the change, read through the other's connection alone.
TEST(LimitsResults, AnotherCopyOfTheProgramStoringADeterminationWorksTheLimitOut) {
  const LimitsWorked& w = limitsWorked("thread, classic");
  FixedPointBench b({QStringLiteral("SY_JXHSL")});
  tinT7(b);
  b.open(w.form);
  w.enter(b);
  b.close();
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(b.projectDbPath())) << other.GetLastError().toStdString();
    other.SetAnotherProgram(true);
    storedresults::Install(other);
    ASSERT_TRUE(other.Execute(QStringLiteral("update JieXianCTRec set CT_HSL = null where SYBH = '1' and SYXH = 2")))
        << other.GetLastError().toStdString();
    other.Close();
  }
  for (const LimitsDue& d : std::vector<LimitsDue>{
           {"select CT_PJZ from JieXianCTRec where SYBH = '1' and SYXH = 1", "17.87"},
           {"select JXHS_SXZ_CT from JieXianHanShuiLv where SYBH = '1'", "17.87"},
           {"select JXHS_SXZ from JieXianHanShuiLv where SYBH = '1'", "17.87"}})
    expectLimitsDue(b, d);
}

// The cone under the highway rule with the 76 g cone: the limits are read at
// 17 and 2 mm, and a determination corrected afterwards (the form opened
// again, where the highway rule offers the 100 g cone first) is worked out
// with the cone the limits were stored with.
TEST(LimitsResults, TheHighwayRuleKeepsTheConeTheLimitsWereStoredWith) {
  FixedPointBench b({QStringLiteral("SY_JXHSL")});
  b.open({cmd::LimitsCone, -1});
  b.click("radio1128");
  b.choose("combo1102", "76");
  enterCone(b);
  b.close();
  expectLimitsDue(b, {"select JXHS_YXZ_LHCD from JieXianHanShuiLv where SYBH = '1'", "37.21"});
  expectLimitsDue(b, {"select JXHS_SXZ_LHCD from JieXianHanShuiLv where SYBH = '1'", "16.95"});
  b.open({cmd::LimitsCone, -1});
  b.type("JieXianLHCDRec", FpAt::nth(kZK11, 3), "LHCD_STZL", "14.0");  // 40 % at 18 mm
  b.close();
  const auto construction =
      limitscalc::buildGraphical(limitscalc::conePoints({3.0f, 8.0f, 18.0f}, {20.0f, 28.0f, 40.0f}));
  ASSERT_TRUE(construction);
  const limitscalc::ConeLimits with76 =
      limitscalc::coneLimits(construction->final, limitscalc::kRuleHighway, false, limitscalc::kSoilNone);
  const limitscalc::ConeLimits with100 =
      limitscalc::coneLimits(construction->final, limitscalc::kRuleHighway, true, limitscalc::kSoilNone);
  ASSERT_GT(std::fabs(with76.liquid - with100.liquid), 0.5) << "the two cones read different limits";
  EXPECT_NEAR(limitsStored(b, QStringLiteral("select JXHS_YXZ_LHCD from JieXianHanShuiLv where SYBH = '1'")).toDouble(),
              physcalc::asWritten(with76.liquid, 2), 1e-6)
      << b.log().toStdString();
  EXPECT_NEAR(limitsStored(b, QStringLiteral("select JXHS_SXZ_LHCD from JieXianHanShuiLv where SYBH = '1'")).toDouble(),
              physcalc::asWritten(with76.plastic, 2), 1e-6);
}
