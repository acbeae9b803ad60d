#include <gtest/gtest.h>

#include "peda/forms/grading/PipetteCalc.h"

// Inside the namespace: its Header and Row, not those of the other analyses
// whose tests compile with this one.
namespace pipettecalc {

// Worked by hand: T = 30.5123, B = 30.1000 give mx = 0.412; Vx = 25 gives
// ms = 16.48 g in 1000 ml; md = 20 g at P = 40 % stands for M = 50 g, so the
// percent finer of the total soil is 32.96 and of the tested soil 82.40. With
// the check set the < 2 mm pair (40 g at 80 %) gives M = 50 g too.
TEST(PipetteCalc, RowsWithTheCheckSetAndClear) {
  const Header clear{false, 20.0f, 40.0f, 40.0f, 80.0f};
  Header set = clear;
  set.coarse = true;
  struct Case {
    const char* name;
    Row row;
    Header header;
    Cell residue, ms, test, total;
  };
  const Row typical{QStringLiteral("30.1000"), QStringLiteral("30.5123"), std::nullopt, QStringLiteral("25")};
  const Case cases[] = {
      {"check clear", typical, clear, 0.412, 16.48, 82.4, 32.96},
      {"check set", typical, set, 0.412, 16.48, 41.2, 32.96},
      {"typed residue kept without the beaker weighings", {QString(), QString(), 0.3, QStringLiteral("20")}, clear, {}, 15.0, 75.0, 30.0},
  };
  for (const Case& c : cases) {
    const Outcome o = RecalcRow(c.row, c.header);
    if (c.residue)
      EXPECT_EQ(o.residue, Cell(c.residue)) << c.name;
    else
      EXPECT_FALSE(o.residue) << c.name;
    EXPECT_EQ(o.suspensionMass, Cell(c.ms)) << c.name;
    EXPECT_EQ(o.percentTest, Cell(c.test)) << c.name;
    EXPECT_EQ(o.percentTotal, Cell(c.total)) << c.name;
    EXPECT_TRUE(o.messages.isEmpty()) << c.name;
  }
}

TEST(PipetteCalc, MissingInputsAndZeroDivisors) {
  const Header clear{false, 20.0f, 40.0f, 40.0f, 80.0f};
  // No residue at all: nothing to compute.
  Outcome o = RecalcRow({QString(), QString(), std::nullopt, QStringLiteral("25")}, clear);
  EXPECT_FALSE(o.residue || o.suspensionMass || o.percentTest || o.percentTotal);
  // No pipetted volume: the residue only.
  o = RecalcRow({QStringLiteral("30.1"), QStringLiteral("30.5"), std::nullopt, QString()}, clear);
  EXPECT_EQ(o.residue, Cell(0.4));
  EXPECT_FALSE(o.suspensionMass);
  // A volume of 0: no suspension mass and a line naming it.
  o = RecalcRow({QStringLiteral("30.1"), QStringLiteral("30.5"), std::nullopt, QStringLiteral("0")}, clear);
  EXPECT_TRUE(o.suspensionMass && !*o.suspensionMass);
  EXPECT_EQ(o.messages, QStringList{QStringLiteral("颗分移液管: 吸液体积为0,无法计算1000mL悬液中的土质量!")});
  // No mass taken: both percentages empty; no fraction: the total one empty, never 0 %.
  o = RecalcRow({QStringLiteral("30.1"), QStringLiteral("30.5"), std::nullopt, QStringLiteral("25")}, Header{false, 0.0f, 40.0f, 0, 0});
  EXPECT_TRUE(o.percentTest && !*o.percentTest);
  EXPECT_TRUE(o.percentTotal && !*o.percentTotal);
  EXPECT_EQ(o.messages.size(), 1);
  o = RecalcRow({QStringLiteral("30.1"), QStringLiteral("30.5"), std::nullopt, QStringLiteral("25")}, Header{false, 20.0f, 0.0f, 0, 0});
  EXPECT_EQ(o.percentTest, Cell(80.0));
  EXPECT_TRUE(o.percentTotal && !*o.percentTotal);
  EXPECT_EQ(o.messages, QStringList{QStringLiteral("颗分移液管: 土粒占总土百分含量为0,无法计算小于某粒径总土质量百分数!")});
}

// Once stored, what rests on a residue or a pipetted volume the row lacks
// is emptied; a residue typed without weighings stands and is used.
TEST(PipetteCalc, WhatRestsOnAWeighingGoneIsEmptied) {
  const Header clear{false, 20.0f, 40.0f, 40.0f, 80.0f};
  const struct {
    const char* name;
    Row row;
    Cell residue, ms, test, total;
  } cases[] = {
      {"the beaker with residue cleared",
       {QStringLiteral("30.1000"), QString(), std::nullopt, QStringLiteral("25")},
       {},
       {},
       {},
       {}},
      {"the volume cleared",
       {QStringLiteral("30.1000"), QStringLiteral("30.5123"), 0.412, QString()},
       0.412,
       {},
       {},
       {}},
      {"a residue typed alone", {QString(), QString(), 0.3, QStringLiteral("20")}, 0.3, 15.0, 75.0, 30.0},
  };
  for (const auto& c : cases) {
    const Outcome o = SettleRow(c.row, clear);
    const Cell residue = o.residue ? *o.residue : c.row.residue;
    EXPECT_EQ(residue, c.residue) << c.name;
    EXPECT_EQ(o.suspensionMass, std::optional<Cell>(c.ms)) << c.name;
    EXPECT_EQ(o.percentTest, std::optional<Cell>(c.test)) << c.name;
    EXPECT_EQ(o.percentTotal, std::optional<Cell>(c.total)) << c.name;
  }
}

}  // namespace pipettecalc
