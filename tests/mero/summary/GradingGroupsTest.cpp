#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

#include "common/GradingGroups.h"

using summary::GradingFractions;

namespace {

// Fractions by column index (0 KL800 … 18 KL0); the others stay empty.
GradingFractions fractions(std::initializer_list<std::pair<int, double>> given) {
  GradingFractions f;
  for (const auto& [i, v] : given) f[size_t(i)] = v;
  return f;
}

// The groups as "%.2f" texts, "-" for an empty group: >60, 20~60, 5~20, 2~5,
// 0.5~2, 0.25~0.5, 0.075~0.25, 0.005~0.075, <0.005, <0.075.
std::string groups(const GradingFractions& f) {
  QStringList out;
  for (const auto& g : summary::GroupContents(f)) out << (g ? QString::number(*g, 'f', 2) : QStringLiteral("-"));
  return out.join(QLatin1Char(' ')).toStdString();
}

}  // namespace

TEST(GradingGroups, EachFractionLandsInTheGroupOfItsOwnRange) {
  // Column indices of the stored fractions.
  enum { KL800, KL400, KL200, KL60, KL40, KL20, KL10, KL5, KL2, KL1, KL_5, KL_25, KL_1, KL_075,
         KL_05, KL_01, KL_005, KL_002, KL0 };
  struct Case {
    const char* name;
    GradingFractions f;
    const char* expected;
  };
  const Case cases[] = {
      // Sieves 60 … 0.25, 0.075 mm: KL_075 is 0.075 to 0.25 mm, KL0 everything finer than 0.075 mm.
      {"sieve only",
       fractions({{KL60, 0}, {KL40, 5}, {KL20, 5}, {KL10, 8}, {KL5, 12}, {KL2, 20}, {KL1, 5}, {KL_5, 10}, {KL_25, 15},
                  {KL_075, 16}, {KL0, 4}}),
       "0.00 10.00 20.00 20.00 15.00 15.00 16.00 - - 4.00"},
      // The same with a hydrometer below 0.075 mm: the fines divide further.
      {"sieve and hydrometer",
       fractions({{KL60, 0}, {KL40, 5}, {KL20, 5}, {KL10, 8}, {KL5, 12}, {KL2, 20}, {KL1, 5}, {KL_5, 10}, {KL_25, 15},
                  {KL_075, 16}, {KL_05, 1}, {KL_01, 1}, {KL_005, 0.5}, {KL_002, 0.5}, {KL0, 1}}),
       "0.00 10.00 20.00 20.00 15.00 15.00 16.00 2.50 1.50 4.00"},
      // Every standard size (a custom list): 0.1 mm splits the fine sand, the groups add the parts.
      {"standard sizes",
       fractions({{KL200, 0}, {KL60, 1}, {KL40, 2}, {KL20, 3}, {KL10, 4}, {KL5, 5}, {KL2, 6}, {KL1, 7}, {KL_5, 8},
                  {KL_25, 9}, {KL_1, 10}, {KL_075, 11}, {KL_05, 12}, {KL_01, 13}, {KL_005, 5}, {KL_002, 2}, {KL0, 2}}),
       "1.00 5.00 9.00 6.00 15.00 9.00 21.00 30.00 4.00 34.00"},
      // No 5 mm sieve: 20 to 2 mm is one fraction that neither 5~20 nor 2~5 can take.
      {"a fraction across a group bound",
       fractions({{KL20, 0}, {KL2, 30}, {KL_5, 20}, {KL_25, 10}, {KL_075, 30}, {KL0, 10}}),
       "0.00 0.00 - - 20.00 10.00 30.00 - - 10.00"},
      // An empty fraction across a bound leaves nothing to split.
      {"nothing coarser than 2 mm",
       fractions({{KL2, 0}, {KL_5, 40}, {KL_25, 30}, {KL_075, 25}, {KL0, 5}}),
       "0.00 0.00 0.00 0.00 40.00 30.00 25.00 - - 5.00"},
      // A hydrometer-only specimen: the coarsest fraction is everything above 0.075 mm.
      {"hydrometer only",
       fractions({{KL_075, 40}, {KL_05, 20}, {KL_01, 20}, {KL_005, 10}, {KL_002, 5}, {KL0, 5}}),
       "- - - - - - - 50.00 10.00 60.00"},
      // Without KL0 nothing is known below the smallest size.
      {"no finest fraction", fractions({{KL60, 0}, {KL2, 50}, {KL_075, 40}}), "0.00 - - - - - - - - -"},
      {"no grading", GradingFractions{}, "- - - - - - - - - -"},
  };
  for (const Case& c : cases) EXPECT_EQ(groups(c.f), c.expected) << c.name;
}

// A fine-fraction test that found all the soil finer than its first size
// bounds every range above that size (0) and the coarsest stored fraction.
TEST(GradingGroups, AFineTestAllFinerThanItsFirstSizeBoundsTheCoarserGroups) {
  enum { KL_075 = 13, KL_05, KL_01, KL_005, KL_002, KL0 };
  struct Case {
    const char* name;
    GradingFractions f;
    double allFinerThan;  // 0: none given
    const char* expected;
  } cases[] = {
      {"hydrometer, all finer than 0.075 mm",
       fractions({{KL_05, 20.28}, {KL_01, 40}, {KL_005, 15}, {KL_002, 10}, {KL0, 14.72}}), 0.075,
       "0.00 0.00 0.00 0.00 0.00 0.00 0.00 75.28 24.72 100.00"},
      {"the same without the bound", fractions({{KL_05, 20.28}, {KL_01, 40}, {KL_005, 15}, {KL_002, 10}, {KL0, 14.72}}), 0,
       "- - - - - - - - 24.72 -"},
      // The soil finer than 2 mm taken: the coarsest fraction spans 0.05 to 2 mm and splits no group below 2 mm.
      {"all finer than 2 mm", fractions({{KL_05, 30}, {KL_01, 40}, {KL_005, 10}, {KL_002, 10}, {KL0, 10}}), 2,
       "0.00 0.00 0.00 0.00 - - - - 20.00 -"},
      // An empty stored fraction at the bound adds nothing; one with content contradicts the bound.
      {"empty fraction at the bound", fractions({{KL_075, 0}, {KL_05, 50}, {KL_01, 30}, {KL0, 20}}), 0.075,
       "0.00 0.00 0.00 0.00 0.00 0.00 0.00 - - 100.00"},
      {"content above the bound", fractions({{KL_075, 40}, {KL_05, 30}, {KL_01, 10}, {KL0, 20}}), 0.075,
       "- - - - - - - - - 60.00"},
      {"no fractions", GradingFractions{}, 0.075, "- - - - - - - - - -"},
  };
  for (const Case& c : cases) {
    QStringList out;
    for (const auto& g : summary::GroupContents(c.f, c.allFinerThan > 0 ? std::optional<double>(c.allFinerThan) : std::nullopt))
      out << (g ? QString::number(*g, 'f', 2) : QStringLiteral("-"));
    EXPECT_EQ(out.join(QLatin1Char(' ')).toStdString(), c.expected) << c.name;
  }
}

TEST(GradingGroups, ColumnsAndCaptionsSayTheirRanges) {
  const auto& g = summary::GradingGroups();
  EXPECT_STREQ(g[6].column, "KLZ_075");
  EXPECT_EQ(QString::fromUtf8(g[6].caption), QStringLiteral("0.075~0.25mm(%)"));
  EXPECT_EQ(QString::fromUtf8(g[9].caption), QStringLiteral("<0.075mm(%)"));
  EXPECT_EQ(QString::fromUtf8(g[8].caption), QStringLiteral("<0.005mm(%)"));
}
