#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QVector>
#include <cmath>
#include <initializer_list>

#include "mero/core/MeroGlobals.h"
#include "mero/summary/CQuYang.h"
#include "mero/summary/CTuCeng.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

constexpr double kNone = CTuCeng::kNoValue;

// A layer of samples S1, S2, ... at depths 1, 2, ... (or the depths given).
CTuCeng layer(std::initializer_list<double> values, std::initializer_list<double> depths = {}) {
  CTuCeng t(QStringLiteral("2-1"), 1);
  int i = 0;
  auto d = depths.begin();
  for (double v : values) {
    CQuYang s;
    s.SetName(QStringLiteral("S%1").arg(++i));
    s.SetDepth(d != depths.end() ? *d++ : double(i));
    s.SetValue(v);
    t.m_arrSamples.append(s);
  }
  return t;
}

// The values left out, in array order.
QVector<double> rejected(const CTuCeng& t) {
  QVector<double> out;
  for (const CQuYang& s : t.m_arrSamples)
    if (s.m_nJoin == 0) out.append(s.m_dValue);
  return out;
}

// Every double of a layer is a finite number.
void expectFinite(const CTuCeng& t, const char* what) {
  for (double v : {t.m_dMin, t.m_dMax, t.m_dMean, t.m_dStdDev, t.m_dVariation, t.m_dUpperMean, t.m_dLowerMean,
                   t.m_dCorrFactor, t.m_dStdValue, t.m_dRecValue, t.m_dCorrCoef, t.m_dRegMean, t.m_dRegStdErr,
                   t.m_dResStdDev, t.m_dResVariation, t.m_dIntercept, t.m_dSlope, t.m_dPlainMean, t.m_dPlainStdDev,
                   t.m_dPlainVariation})
    EXPECT_TRUE(std::isfinite(v)) << what;
}

// The option TJ-TJZ and the run version, restored afterwards.
class Options {
 public:
  Options(int tjtjz, int runVer) : m_tjtjz(g_Options.nTjTjz), m_runVer(g_nSuiteRunVer) {
    g_Options.nTjTjz = tjtjz;
    g_nSuiteRunVer = runVer;
  }
  ~Options() {
    g_Options.nTjTjz = m_tjtjz;
    g_nSuiteRunVer = m_runVer;
  }

 private:
  int m_tjtjz, m_runVer;
};

// The installation with the shipped tables.
class LayerStatistics : public ::testing::Test {
 protected:
  TempHome home{TempHome::WithoutDatabases};
  ScriptedBoxes boxes;  // no message is expected unless a test says so
};

}  // namespace

// ------------------------------------------------------------ records ---

TEST(LayerRecords, DefaultsAndConstructors) {
  const CQuYang s;
  EXPECT_EQ(s.m_strName, QString());
  EXPECT_EQ(s.m_dDepth, kNone);
  EXPECT_EQ(s.m_dValue, kNone);
  EXPECT_EQ(s.m_nJoin, 1);
  const CQuYang named(QStringLiteral("ZK1-3"), 12.5, 4.2);
  EXPECT_EQ(named.m_dValue, 12.5);
  EXPECT_EQ(named.m_dDepth, 4.2);
  EXPECT_EQ(named.m_nJoin, 1);

  const CTuCeng t;
  EXPECT_EQ(t.m_nFlag, 1);
  EXPECT_EQ(t.m_nCount, -1);
  EXPECT_EQ(t.m_nValid, 0);
  EXPECT_EQ(t.m_nCorrelated, 0);
  EXPECT_EQ(t.m_nRegCorrelated, 0);
  EXPECT_EQ(t.m_strFormula, QString());
  for (double v : {t.m_dDepth, t.m_dMin, t.m_dMax, t.m_dMean, t.m_dStdDev, t.m_dVariation, t.m_dUpperMean,
                   t.m_dLowerMean, t.m_dCorrFactor, t.m_dStdValue, t.m_dRecValue, t.m_dCorrCoef, t.m_dRegMean,
                   t.m_dRegStdErr, t.m_dResStdDev, t.m_dResVariation, t.m_dReserved1, t.m_dIntercept, t.m_dSlope,
                   t.m_dPlainMean, t.m_dPlainStdDev, t.m_dPlainVariation, t.m_dReserved2})
    EXPECT_EQ(v, -3.4e36);
  EXPECT_EQ(CTuCeng(QStringLiteral("3")).m_nFlag, 1);
  EXPECT_EQ(CTuCeng(QStringLiteral("3"), 0).m_nFlag, 0);
  EXPECT_EQ(CTuCeng(QStringLiteral("3"), 0).m_strName, QStringLiteral("3"));
}

TEST(LayerRecords, SampleEquality) {
  CQuYang a, b;
  EXPECT_TRUE(a == b);  // two default samples
  a.SetName(QStringLiteral("ZK1-1"));
  b.SetName(QStringLiteral("ZK1-1"));
  a.SetValue(1.5);
  b.SetValue(1.5);
  b.m_nJoin = 0;
  EXPECT_TRUE(a == b);  // the flag takes no part
  b.SetName(QStringLiteral("zk1-1"));
  EXPECT_FALSE(a == b);  // names are case-sensitive
  b = a;
  b.SetDepth(2.0);
  EXPECT_FALSE(a == b);
  b = a;
  b.SetValue(1.5000001);
  EXPECT_FALSE(a == b);
}

TEST(LayerRecords, CopyAssignAndCopyFields) {
  CTuCeng source = layer({1, 2, 3});
  source.m_dMean = 2;
  source.m_nValid = 1;
  source.m_strFormula = QStringLiteral("1.0000+2.0000*Z");

  CTuCeng copy(source);
  ASSERT_EQ(copy.m_arrSamples.size(), 3);
  EXPECT_EQ(copy.m_arrSamples[2].m_dValue, 3);
  copy.m_arrSamples[0].SetValue(99);
  EXPECT_EQ(source.m_arrSamples[0].m_dValue, 1);  // the copy owns its samples

  CTuCeng target = layer({7, 8, 9, 10, 11});
  target = source;
  ASSERT_EQ(target.m_arrSamples.size(), 3);
  EXPECT_EQ(target.m_arrSamples[0].m_dValue, 1);
  EXPECT_EQ(target.m_dMean, 2);
  const CTuCeng& alias = target;
  target = alias;
  EXPECT_EQ(target.m_arrSamples.size(), 3);
  EXPECT_EQ(target.m_strFormula, source.m_strFormula);

  // CopyFields: every result and flag, not the samples.
  CTuCeng results(QStringLiteral("other"), 0);
  results.m_dDepth = 4.5;
  results.m_nCount = 2;
  results.m_nCorrelated = results.m_nRegCorrelated = 1;
  results.m_dStdValue = 17.25;
  results.m_dReserved1 = results.m_dReserved2 = 3;
  results.m_strFormula = QStringLiteral("f");
  results.m_arrSamples.append(CQuYang(QStringLiteral("x"), 5, 1));
  CTuCeng stored = layer({1, 2, 3});
  stored.m_arrSamples[1].m_nJoin = 0;
  stored.CopyFields(results);
  EXPECT_EQ(stored.m_strName, QStringLiteral("other"));
  EXPECT_EQ(stored.m_nFlag, 0);
  EXPECT_EQ(stored.m_dDepth, 4.5);
  EXPECT_EQ(stored.m_nCount, 2);
  EXPECT_EQ(stored.m_nCorrelated, 1);
  EXPECT_EQ(stored.m_nRegCorrelated, 1);
  EXPECT_EQ(stored.m_dStdValue, 17.25);
  EXPECT_EQ(stored.m_dReserved1, 3);
  EXPECT_EQ(stored.m_dReserved2, 3);
  EXPECT_EQ(stored.m_strFormula, QStringLiteral("f"));
  ASSERT_EQ(stored.m_arrSamples.size(), 3);
  EXPECT_EQ(stored.m_arrSamples[1].m_nJoin, 0);
}

// ------------------------------------------------- plain statistics ---

TEST(LayerStatisticsPlain, MinMaxMeanCountsEverySampleInTheMean) {
  CTuCeng t = layer({3, 1, 10, 2});
  t.m_arrSamples[2].m_nJoin = 0;
  t.CalcMinMaxMean();
  EXPECT_EQ(t.m_nCount, 4);
  EXPECT_EQ(t.m_dMin, 1);
  EXPECT_EQ(t.m_dMax, 3);
  EXPECT_EQ(t.m_dMean, 4);  // 16 / 4, the 10 included
  EXPECT_EQ(t.m_dUpperMean, 3.5);
  EXPECT_EQ(t.m_dLowerMean, 2.5);
  EXPECT_EQ(t.m_nValid, 1);
  EXPECT_EQ(t.m_arrSamples[0].m_dValue, 3);  // not sorted

  CTuCeng empty;
  empty.CalcMinMaxMean();
  EXPECT_EQ(empty.m_nCount, 0);
  EXPECT_EQ(empty.m_nValid, 0);
  expectFinite(empty, "empty layer");
}

TEST(LayerStatisticsPlain, DeviationOverAllSamples) {
  const struct {
    const char* what;
    CTuCeng t;
    int count, valid;
    double mean, sd, cv;
  } cases[] = {
      // Σ(y - 5)² = 32: s = √(32/7), δ = s/5; the flag of 9 is not looked at.
      {"eight values", layer({2, 4, 4, 4, 5, 5, 7, 9}), 8, 1, 5, std::sqrt(32.0 / 7), std::sqrt(32.0 / 7) / 5},
      {"one value", layer({5}), 1, 1, 5, 0, 0},
      {"equal values", layer({3, 3, 3}), 3, 1, 3, 0, 0},
      {"below the variance floor", layer({1, 1, 1, 1.001}), 4, 1, 1.00025, 0, 0},
      {"zero mean: no variation", layer({-1, 1}), 2, 1, 0, std::sqrt(2.0), kNone},
      {"no samples", CTuCeng(), 0, 0, 0, 0, 0},
  };
  for (auto c : cases) {
    if (c.t.m_arrSamples.size() == 8) c.t.m_arrSamples[7].m_nJoin = 0;
    EXPECT_EQ(c.t.CalcDeviation(), 1) << c.what;
    EXPECT_EQ(c.t.m_nCount, c.count) << c.what;
    EXPECT_EQ(c.t.m_nValid, c.valid) << c.what;
    EXPECT_NEAR(c.t.m_dPlainMean, c.mean, 1e-12) << c.what;
    EXPECT_NEAR(c.t.m_dPlainStdDev, c.sd, 1e-12) << c.what;
    EXPECT_NEAR(c.t.m_dPlainVariation, c.cv, 1e-12) << c.what;
    EXPECT_TRUE(rejected(c.t).size() <= 1) << c.what;
  }
}

// ------------------------------------------------- gross errors ---

// One planted gross error (14.0 among values near 10), worked by hand:
// n = 8, mean 10.55, Σ(y - m)² = 13.78, s = 1.403060, (14 - 10.55)/s = 2.4589
// > G(0.05, 8) = 2.032 and > K(8) = 1.863 and > 2; Dixon r11 = 3.7/4.1 =
// 0.902 > D(0.05, 8) = 0.554. Then n = 7, mean 10.057143, s = 0.171825: the
// farther extreme is 9.8, (10.057143 - 9.8)/s = 1.4965 < G(0.05, 7) = 1.938
// and < K(7) = 1.803 and < 2; r10 = 0.2 < D(0.05, 7) = 0.507.
TEST_F(LayerStatistics, EachTestTakesOutThePlantedErrorOnly) {
  const auto planted = [] { return layer({10.1, 10.3, 9.8, 10.0, 10.2, 9.9, 14.0, 10.1}); };
  const double mean7 = 70.4 / 7, sd7 = std::sqrt(0.177142857142857 / 6);
  const struct {
    const char* what;
    int (*run)(CTuCeng&);
  } tests[] = {
      {"Grubbs", [](CTuCeng& t) { return t.RejectGrubbs(0.05); }},
      {"Dixon", [](CTuCeng& t) { return t.RejectDixon(0.05); }},
      {"Chauvenet", [](CTuCeng& t) { return t.RejectChauvenet(); }},
      {"2 sigma", [](CTuCeng& t) { return t.RejectNSigma(2); }},
  };
  for (const auto& c : tests) {
    CTuCeng t = planted();
    EXPECT_EQ(c.run(t), 1) << c.what;
    EXPECT_EQ(rejected(t), QVector<double>{14.0}) << c.what;
    EXPECT_EQ(t.m_nCount, 7) << c.what;
    EXPECT_EQ(t.m_nValid, 1) << c.what;
    EXPECT_NEAR(t.m_dPlainMean, mean7, 1e-12) << c.what;
    EXPECT_NEAR(t.m_dPlainStdDev, sd7, 1e-9) << c.what;
    EXPECT_NEAR(t.m_dPlainVariation, sd7 / mean7, 1e-9) << c.what;
    EXPECT_EQ(t.m_arrSamples.first().m_dValue, 9.8) << c.what;  // sorted on entry
    t.CalcStandardValue(0);
    EXPECT_EQ(t.m_dMax, 10.3) << c.what;
    EXPECT_EQ(t.m_dMin, 9.8) << c.what;
  }
  // Three standard deviations keep it: 3.45 < 3 × 1.403060.
  CTuCeng three = planted();
  EXPECT_EQ(three.RejectNSigma(3), 1);
  EXPECT_TRUE(rejected(three).isEmpty());
  EXPECT_NEAR(three.m_dPlainMean, 10.55, 1e-12);
  // Taken out by hand (CalcDeviation): everything stays.
  CTuCeng manual = planted();
  EXPECT_EQ(manual.CalcDeviation(), 1);
  EXPECT_TRUE(rejected(manual).isEmpty());
  EXPECT_EQ(manual.m_nCount, 8);
  EXPECT_NEAR(manual.m_dPlainMean, 10.55, 1e-12);
  EXPECT_NEAR(manual.m_dPlainStdDev, std::sqrt(13.78 / 7), 1e-9);
}

TEST_F(LayerStatistics, GrubbsWithoutSpread) {
  // s = 0 and every value on the mean: nothing goes.
  CTuCeng same = layer({10, 10, 10});
  EXPECT_EQ(same.RejectGrubbs(0.05), 1);
  EXPECT_TRUE(rejected(same).isEmpty());
  EXPECT_EQ(same.m_nValid, 1);
  EXPECT_EQ(same.m_dPlainMean, 10);
  EXPECT_EQ(same.m_dPlainStdDev, 0);
  EXPECT_EQ(same.m_dPlainVariation, 0);
  // Σy² - n·m² ≈ 7.5e-7 is below the floor: s = 0, so 1.001 lies infinitely
  // far out; the next step on 1, 1, 1 takes out nothing.
  CTuCeng nearly = layer({1.0, 1.001, 1.0, 1.0});
  EXPECT_EQ(nearly.RejectGrubbs(0.05), 1);
  EXPECT_EQ(rejected(nearly), QVector<double>{1.001});
  EXPECT_EQ(nearly.m_nCount, 3);
  EXPECT_EQ(nearly.m_nValid, 1);
  expectFinite(nearly, "s = 0");
}

TEST_F(LayerStatistics, ExtremesTieTheLargestGoesFirst) {
  // 0, 1, 2, 3: mean 1.5, both extremes 1.5 away, s = 1.290994; with k = 1
  // the largest goes (1.5 - 1.29 > 0). On 0, 1, 2 the tie repeats with s = 1
  // and 1 - 1 < 1e-9: the smallest stays.
  CTuCeng t = layer({3, 0, 2, 1});
  EXPECT_EQ(t.RejectNSigma(1), 1);
  EXPECT_EQ(rejected(t), QVector<double>{3});
  EXPECT_EQ(t.m_nCount, 3);
  EXPECT_EQ(t.m_dPlainMean, 1);
  EXPECT_DOUBLE_EQ(t.m_dPlainStdDev, 1);
}

TEST_F(LayerStatistics, RejectionRepeatsUntilTooFewRemain) {
  // Dixon on 1, 2, 10: high-end ratio 8/9 = 0.889 exceeds D(0.10, 3) = 0.886
  // but not D(0.05, 3) = 0.941.
  CTuCeng strict = layer({10, 1, 2});
  EXPECT_EQ(strict.RejectDixon(0.05), 1);
  EXPECT_TRUE(rejected(strict).isEmpty());
  EXPECT_EQ(strict.m_nValid, 1);
  EXPECT_EQ(strict.m_nCount, 3);
  EXPECT_NEAR(strict.m_dPlainMean, 13.0 / 3, 1e-12);
  CTuCeng loose = layer({10, 1, 2});
  EXPECT_EQ(loose.RejectDixon(0.1), 1);
  EXPECT_EQ(rejected(loose), QVector<double>{10});
  EXPECT_EQ(loose.m_nValid, 0);  // two samples left
  EXPECT_EQ(loose.m_nCount, 2);

  // k standard deviations on two samples never rejects (each lies s/√2 off).
  CTuCeng two = layer({1, 100});
  EXPECT_EQ(two.RejectNSigma(1), 1);
  EXPECT_TRUE(rejected(two).isEmpty());
  EXPECT_EQ(two.m_nValid, 1);
  // A multiple below 1 rejects nothing.
  CTuCeng zero = layer({10.1, 10.3, 9.8, 10.0, 10.2, 9.9, 14.0, 10.1});
  EXPECT_EQ(zero.RejectNSigma(0), 1);
  EXPECT_TRUE(rejected(zero).isEmpty());
  EXPECT_EQ(zero.m_nValid, 1);
}

TEST_F(LayerStatistics, DixonTakesIdenticalCopiesInOneStep) {
  // Fourteen values and two identical samples of 32 (same name and depth):
  // n = 16, r22 = (32 - 18)/(32 - 5) = 0.5185 > D(0.05, 16) = 0.505, and both
  // copies go. On the fourteen left the low end is the farther one, (5 - 0)/
  // (17 - 0) = 0.294 < D(0.05, 14) = 0.546: nothing more goes. Taking one
  // copy per step would stop at n = 15 with the same ratio 0.5185 below
  // D(0.05, 15) = 0.524, keeping the other copy.
  const auto bulk = [] { return layer({16, 3, 13, 0, 18, 7, 10, 15, 5, 9, 17, 13, 16, 18}); };
  const CQuYang copy(QStringLiteral("X"), 32, 5);
  CTuCeng t = bulk();
  t.m_arrSamples.insert(3, copy);
  t.m_arrSamples.append(copy);
  EXPECT_EQ(t.RejectDixon(0.05), 1);
  EXPECT_EQ(rejected(t), (QVector<double>{32, 32}));
  EXPECT_EQ(t.m_nCount, 14);
  EXPECT_EQ(t.m_nValid, 1);
  EXPECT_NEAR(t.m_dPlainMean, 160.0 / 14, 1e-12);
  // With another name the twin is another sample: only the last one goes.
  CTuCeng other = bulk();
  other.m_arrSamples.append(copy);
  CQuYang twin = copy;
  twin.SetName(QStringLiteral("Y"));
  other.m_arrSamples.append(twin);
  EXPECT_EQ(other.RejectDixon(0.05), 1);
  EXPECT_EQ(rejected(other), QVector<double>{32});
  EXPECT_EQ(other.m_nCount, 15);
  EXPECT_EQ(other.m_arrSamples.last().m_nJoin, 0);
}

TEST_F(LayerStatistics, AdmissionBounds) {
  auto many = [](int n) {
    CTuCeng t;
    for (int i = 0; i < n; ++i) t.m_arrSamples.append(CQuYang(QStringLiteral("S%1").arg(i), 10 + (i % 7) * 0.1, i));
    t.m_arrSamples.first().SetValue(11);  // first sample out of order: refusal leaves it there
    return t;
  };
  const struct {
    const char* what;
    int samples;
    int (*run)(CTuCeng&);
    int result;
  } cases[] = {
      {"Grubbs 2", 2, [](CTuCeng& t) { return t.RejectGrubbs(0.05); }, 0},
      {"Grubbs 3", 3, [](CTuCeng& t) { return t.RejectGrubbs(0.05); }, 1},
      {"Grubbs 147", 147, [](CTuCeng& t) { return t.RejectGrubbs(0.05); }, 1},
      {"Grubbs 148", 148, [](CTuCeng& t) { return t.RejectGrubbs(0.05); }, 0},
      {"Grubbs alpha 0.2", 10, [](CTuCeng& t) { return t.RejectGrubbs(0.2); }, 0},
      {"Grubbs alpha 0.1", 10, [](CTuCeng& t) { return t.RejectGrubbs(0.1); }, 1},
      {"Grubbs alpha 0.01", 10, [](CTuCeng& t) { return t.RejectGrubbs(0.01); }, 1},
      {"Grubbs alpha 0.0099", 10, [](CTuCeng& t) { return t.RejectGrubbs(0.0099); }, 0},
      {"Dixon 2", 2, [](CTuCeng& t) { return t.RejectDixon(0.05); }, 0},
      {"Dixon 3", 3, [](CTuCeng& t) { return t.RejectDixon(0.05); }, 1},
      {"Dixon 30", 30, [](CTuCeng& t) { return t.RejectDixon(0.05); }, 1},
      {"Dixon 31", 31, [](CTuCeng& t) { return t.RejectDixon(0.05); }, 0},
      {"Dixon alpha 0.11", 10, [](CTuCeng& t) { return t.RejectDixon(0.11); }, 0},
      {"Dixon alpha 0.1", 10, [](CTuCeng& t) { return t.RejectDixon(0.1); }, 1},
      {"Dixon alpha 0.01", 10, [](CTuCeng& t) { return t.RejectDixon(0.01); }, 1},
      {"Dixon alpha 0.009", 10, [](CTuCeng& t) { return t.RejectDixon(0.009); }, 0},
      {"Chauvenet 4", 4, [](CTuCeng& t) { return t.RejectChauvenet(); }, 0},
      {"Chauvenet 5", 5, [](CTuCeng& t) { return t.RejectChauvenet(); }, 1},
      {"Chauvenet 50", 50, [](CTuCeng& t) { return t.RejectChauvenet(); }, 1},
      {"Chauvenet 51", 51, [](CTuCeng& t) { return t.RejectChauvenet(); }, 0},
      {"k sigma 1", 1, [](CTuCeng& t) { return t.RejectNSigma(2); }, 0},
      {"k sigma 2", 2, [](CTuCeng& t) { return t.RejectNSigma(2); }, 1},
      {"correlation 2", 2, [](CTuCeng& t) { return t.StatCorrelated(0.05) + 10; }, 10},
      {"correlation 102", 102, [](CTuCeng& t) { return t.StatCorrelated(0.05) >= 0 ? 1 : 0; }, 1},
      {"correlation 103", 103, [](CTuCeng& t) { return t.StatCorrelated(0.05) + 10; }, 10},
      {"correlation alpha 0.11", 10, [](CTuCeng& t) { return t.StatCorrelated(0.11) + 10; }, 10},
      {"correlation alpha 0.1", 10, [](CTuCeng& t) { return t.StatCorrelated(0.1) >= 0 ? 1 : 0; }, 1},
      {"correlation alpha 0.001", 10, [](CTuCeng& t) { return t.StatCorrelated(0.001) >= 0 ? 1 : 0; }, 1},
      {"correlation alpha 0.0009", 10, [](CTuCeng& t) { return t.StatCorrelated(0.0009) + 10; }, 10},
  };
  for (const auto& c : cases) {
    CTuCeng t = many(c.samples);
    t.m_nValid = 1;
    t.m_nCorrelated = 1;
    const int result = c.run(t);
    EXPECT_EQ(result, c.result) << c.what;
    const bool refused = result == 0 || result == 10;
    if (!refused) continue;
    // Refused: nothing sorted, nothing else touched.
    EXPECT_EQ(t.m_arrSamples.first().m_dValue, 11) << c.what;
    EXPECT_EQ(t.m_nCount, -1) << c.what;
    if (result == 10) {
      EXPECT_EQ(t.m_nCorrelated, 0) << c.what;
      EXPECT_EQ(t.m_dCorrCoef, kNone) << c.what;
    } else {
      EXPECT_EQ(t.m_nValid, 0) << c.what;
    }
  }
}

// ------------------------------------------------------ correlation ---

// Depths 1 ... 12, values 10 + 2·depth with small errors and two gross ones
// (+6 at depth 5, -6 at depth 9). First fit: r = 0.93532, standard error
// 2.60669; the residuals 5.734 and -5.556 exceed 2 × 2.60669 and go together.
// Second fit on ten samples: a = 10.066667, b = 1.989583, r = 0.99958,
// standard error 0.235960, largest residual 0.325: nothing more goes.
TEST_F(LayerStatistics, RejectionAlongTheRegression) {
  const double e[] = {0.3, -0.2, 0.1, -0.3, 6, 0.2, -0.1, 0.3, -6, -0.2, 0.1, -0.2};
  CTuCeng t(QStringLiteral("3"), 1);
  for (int i = 0; i < 12; ++i) t.m_arrSamples.append(CQuYang(QStringLiteral("S%1").arg(i + 1), 10 + 2 * (i + 1) + e[i], i + 1));
  t.SetDepth(6);

  EXPECT_EQ(t.StatCorrelated(0.05), 1);  // 0.9353 > r(0.05, 10) = 0.576
  EXPECT_NEAR(t.m_dCorrCoef, 0.9353248467623538, 1e-12);
  EXPECT_EQ(t.m_nCorrelated, 1);
  EXPECT_EQ(t.m_nRegCorrelated, 0);  // only the rejection sets it

  t.RejectCorrelated(0.05, 2);
  QVector<double> depths;
  for (const CQuYang& s : t.m_arrSamples)
    if (s.m_nJoin == 0) depths.append(s.m_dDepth);
  std::sort(depths.begin(), depths.end());
  EXPECT_EQ(depths, (QVector<double>{5, 9}));
  EXPECT_EQ(t.m_nValid, 1);
  EXPECT_EQ(t.m_nRegCorrelated, 1);
  EXPECT_EQ(t.m_nCount, 10);
  EXPECT_NEAR(t.m_dCorrCoef, 0.9995816494607002, 1e-12);
  EXPECT_NEAR(t.m_dIntercept, 10.066666666666668, 1e-9);
  EXPECT_NEAR(t.m_dSlope, 1.989583333333333, 1e-9);
  EXPECT_NEAR(t.m_dRegStdErr, 0.23595991891279564, 1e-9);
  EXPECT_NEAR(t.m_dResStdDev, 0.006824612167186945, 1e-9);
  EXPECT_NEAR(t.m_dRegMean, 22.8, 1e-9);
  EXPECT_NEAR(t.m_dResVariation, 0.006824612167186945 / 22.8, 1e-10);

  // The standard value follows the line at the layer's depth 6.
  Options options(1, -1);
  t.CalcStandardValue(1);
  const double tn = double(1.704f) / std::sqrt(10.0) + double(4.678f) / 100;
  EXPECT_EQ(t.m_dMean, t.m_dRegMean);
  EXPECT_EQ(t.m_dStdDev, t.m_dRegStdErr);
  EXPECT_NEAR(t.m_dCorrFactor, 1 - tn * t.m_dResVariation, 1e-12);
  EXPECT_NEAR(t.m_dStdValue, (1.989583333333333 * 6 + 10.066666666666668) * t.m_dCorrFactor, 1e-9);
  EXPECT_EQ(t.m_dRecValue, t.m_dStdValue);
  EXPECT_EQ(t.m_strFormula, QString::asprintf("%0.4f", 10.066666666666668 - tn * 0.006824612167186945) +
                                QStringLiteral("+1.9896*Z"));

  // Values that do not follow depth.
  CTuCeng flat = layer({5, 3, 6, 2, 5, 4});
  EXPECT_EQ(flat.StatCorrelated(0.05), 0);
  EXPECT_EQ(flat.m_nCorrelated, 0);
  EXPECT_NE(flat.m_dCorrCoef, kNone);
  // Depths all alike: no regression.
  CTuCeng level = layer({1, 2, 3, 4}, {2, 2, 2, 2});
  EXPECT_EQ(level.StatCorrelated(0.05), 0);
  EXPECT_EQ(level.m_dCorrCoef, kNone);
  level.RejectCorrelated(0.05, 2);
  EXPECT_EQ(level.m_nValid, 0);
}

TEST_F(LayerStatistics, RegressionRejectionStopsWhenTheCorrelationGoes) {
  // 0, 4, 3, 5, 5, 5 at depths 1 to 6: r = 0.8155 > r(0.1, 4) = 0.7293; with
  // k = 1 the samples at depths 1 and 2 go together; on the remaining four
  // r = 0.7746 < r(0.1, 2) = 0.900: the correlation is lost, and with it
  // the layer's validity.
  CTuCeng t = layer({0, 4, 3, 5, 5, 5});
  t.m_nCorrelated = 1;
  t.RejectCorrelated(0.1, 1);
  EXPECT_EQ(rejected(t), (QVector<double>{0, 4}));
  EXPECT_NEAR(t.m_dCorrCoef, 0.7745966692414834, 1e-12);
  EXPECT_EQ(t.m_nCount, 4);
  EXPECT_EQ(t.m_nRegCorrelated, 0);
  EXPECT_EQ(t.m_nCorrelated, 0);
  EXPECT_EQ(t.m_nValid, 0);
  // Fewer than three samples taking part.
  CTuCeng two = layer({1, 2, 3});
  two.m_arrSamples[0].m_nJoin = 0;
  two.RejectCorrelated(0.05, 2);
  EXPECT_EQ(two.m_nValid, 0);
  EXPECT_EQ(two.m_nCount, 2);
  // An exact line: rounding noise in the residuals takes nothing out.
  CTuCeng exact = layer({0.3, 0.6, 0.9, 1.2, 1.5, 1.8, 2.1});
  exact.RejectCorrelated(0.05, 1);
  EXPECT_TRUE(rejected(exact).isEmpty());
  EXPECT_EQ(exact.m_nValid, 1);
  EXPECT_EQ(exact.m_dResStdDev, 0);
  expectFinite(exact, "exact line");
}

// ------------------------------------------------- standard values ---

TEST(LayerStandardValue, CorrectionFactor) {
  // n = 10, δ = 0.2: t = 1.704/√10 + 4.678/100 = 0.5856321.
  auto prepared = [] {
    CTuCeng t = layer({4, 5, 6, 5, 5, 5, 5, 5, 5, 5});
    t.m_nValid = 1;
    t.m_nCount = 10;
    t.m_dPlainMean = 5;
    t.m_dPlainStdDev = 1;
    t.m_dPlainVariation = 0.2;
    return t;
  };
  const struct {
    const char* what;
    int sign;
    const char* name;  // nullptr: CalcStandardValue
    int runVer, tjtjz;
    double factor;
  } cases[] = {
      {"plus", 0, nullptr, 4, 0, 1.1171264},
      {"minus", 1, nullptr, 4, 0, 0.8828736},
      {"any other sign is minus", -7, nullptr, 4, 1, 0.8828736},
      {"N10, run version 4, plus", 0, "N10", 4, 0, 1.1040389},
      {"BGXJS, run version 4, minus", 1, "BGXJS", 4, 1, 0.8959611},
      {"N10, another run version", 0, "N10", 3, 0, 1.1171264},
      {"n10 is another name", 0, "n10", 4, 0, 1.1171264},
      {"other name", 1, "W", 4, 0, 0.8828736},
  };
  for (const auto& c : cases) {
    Options options(c.tjtjz, c.runVer);
    CTuCeng t = prepared();
    if (c.name)
      t.CalcStandardValueByName(c.sign, QString::fromLatin1(c.name));
    else
      t.CalcStandardValue(c.sign);
    EXPECT_NEAR(t.m_dCorrFactor, c.factor, 5e-8) << c.what;
    EXPECT_EQ(t.m_dMean, 5) << c.what;
    EXPECT_EQ(t.m_dStdDev, 1) << c.what;
    EXPECT_EQ(t.m_dVariation, 0.2) << c.what;
    EXPECT_EQ(t.m_dMin, 4) << c.what;
    EXPECT_EQ(t.m_dMax, 6) << c.what;
    EXPECT_EQ(t.m_dUpperMean, 5.5) << c.what;
    EXPECT_EQ(t.m_dLowerMean, 4.5) << c.what;
    EXPECT_DOUBLE_EQ(t.m_dStdValue, 5 * t.m_dCorrFactor) << c.what;
    EXPECT_EQ(t.m_dRecValue, c.tjtjz ? t.m_dStdValue : 5.0) << c.what;
    EXPECT_EQ(t.m_strFormula, QString()) << c.what;
  }
  // One sample: factor 1, also by name.
  Options options(0, 4);
  CTuCeng one = layer({7});
  one.CalcDeviation();
  one.CalcStandardValueByName(1, QStringLiteral("N10"));
  EXPECT_EQ(one.m_dCorrFactor, 1);
  EXPECT_EQ(one.m_dStdValue, 7);
  // An invalid layer is left alone.
  CTuCeng invalid = prepared();
  invalid.m_nValid = 0;
  invalid.CalcStandardValue(0);
  EXPECT_EQ(invalid.m_dCorrFactor, kNone);
  EXPECT_EQ(invalid.m_dStdValue, kNone);
  // A zero mean has no variation, so no factor and no standard value.
  CTuCeng zero = layer({-1, 1, -1, 1});
  zero.CalcDeviation();
  zero.CalcStandardValue(0);
  EXPECT_EQ(zero.m_dCorrFactor, kNone);
  EXPECT_EQ(zero.m_dStdValue, kNone);
  expectFinite(zero, "zero mean");
}

TEST(LayerStandardValue, FormulaOfACorrelatedLayer) {
  const struct {
    double slope;
    const char* formula;
    double stdValue;  // at depth 10
  } cases[] = {
      {-0.3, "12.5000-0.3000*Z", 9.5},
      {0.3, "12.5000+0.3000*Z", 15.5},
      {0.0, "12.5000+0.0000*Z", 12.5},
  };
  for (const auto& c : cases) {
    Options options(0, -1);
    CTuCeng t = layer({10, 11, 12});
    t.SetDepth(10);
    t.m_nValid = t.m_nCorrelated = t.m_nRegCorrelated = 1;
    t.m_nCount = 3;
    t.m_dIntercept = 12.5;
    t.m_dSlope = c.slope;
    t.m_dResStdDev = 0;
    t.m_dResVariation = 0;
    t.m_dRegMean = 11;
    t.m_dRegStdErr = 0.5;
    t.CalcStandardValue(0);
    EXPECT_EQ(t.m_strFormula, QString::fromLatin1(c.formula)) << c.slope;
    EXPECT_EQ(t.m_dCorrFactor, 1) << c.slope;
    EXPECT_DOUBLE_EQ(t.m_dStdValue, c.stdValue) << c.slope;
    EXPECT_EQ(t.m_dRecValue, 11) << c.slope;  // TJ-TJZ off: the mean of the fitted values
    EXPECT_EQ(t.m_dMean, 11) << c.slope;
  }
}

// ------------------------------------------------- missing tables ---

TEST(LayerStatisticsTables, MissingCriticalValuesRejectNothing) {
  TempHome home(TempHome::WithoutDatabases);
  const QString folder = home.file(QStringLiteral("Config/粗差剔除/"));
  auto writeTable = [&](const char* name, const QByteArray& text) {
    QFile f(folder + QString::fromLatin1(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  };
  // Gaps (-1) where the planted layer of eight samples looks.
  writeTable("glbs.txt", "0.01,0.05,0.10\n3,8,9\n1.1,1.1,1.1\n2.2,-1,2.0\n2.3,2.1,2.0\n");
  writeTable("dks.txt", "0.05\n8\n-1\n");
  writeTable("xwl.txt", "5,6,7\n1.6,1.7,1.8\n");  // no value for n = 8
  writeTable("xgxs.txt", "0.05\n1,2\n0.9,0.8\n");  // none for 10 degrees of freedom
  const auto planted = [] { return layer({10.1, 10.3, 9.8, 10.0, 10.2, 9.9, 14.0, 10.1}); };
  ScriptedBoxes boxes;
  const struct {
    const char* what;
    int (*run)(CTuCeng&);
  } tests[] = {
      {"Grubbs", [](CTuCeng& t) { return t.RejectGrubbs(0.05); }},
      {"Dixon", [](CTuCeng& t) { return t.RejectDixon(0.05); }},
      {"Chauvenet", [](CTuCeng& t) { return t.RejectChauvenet(); }},
  };
  for (const auto& c : tests) {
    CTuCeng t = planted();
    EXPECT_EQ(c.run(t), 1) << c.what;
    EXPECT_TRUE(rejected(t).isEmpty()) << c.what;
    EXPECT_EQ(t.m_nValid, 1) << c.what;
    EXPECT_EQ(t.m_nCount, 8) << c.what;
    EXPECT_NEAR(t.m_dPlainMean, 10.55, 1e-12) << c.what;
  }
  CTuCeng t = planted();
  EXPECT_EQ(t.StatCorrelated(0.05), 0);
  EXPECT_EQ(t.m_nCorrelated, 0);

  // Files that cannot be read: one message per run, nothing rejected.
  for (const char* name : {"glbs.txt", "dks.txt", "xwl.txt", "xgxs.txt"}) QFile::remove(folder + QString::fromLatin1(name));
  const QString message = QStringLiteral("\n              不存在或打开数据文件出错!");
  boxes.expect(QStringLiteral("glbs.txt") + message)
      .expect(QStringLiteral("dks.txt") + message)
      .expect(QStringLiteral("xwl.txt") + message)
      .expect(QStringLiteral("xgxs.txt") + message)
      .expect(QStringLiteral("xgxs.txt") + message);
  for (const auto& c : tests) {
    CTuCeng u = planted();
    EXPECT_EQ(c.run(u), 1) << c.what;
    EXPECT_TRUE(rejected(u).isEmpty()) << c.what;
    EXPECT_EQ(u.m_nValid, 1) << c.what;
  }
  CTuCeng correlated = planted();
  EXPECT_EQ(correlated.StatCorrelated(0.05), 0);
  // Inside the rejection along the regression the fit stands.
  CTuCeng line = layer({2, 4, 6.5, 8, 10, 11.5, 14, 16});
  line.m_nCorrelated = 1;
  line.RejectCorrelated(0.05, 1);
  EXPECT_TRUE(rejected(line).isEmpty());
  EXPECT_EQ(line.m_nValid, 1);
  EXPECT_EQ(line.m_nRegCorrelated, 1);
  EXPECT_EQ(boxes.shown().size(), 5);
}
