/*
 * Checks the moisture arithmetic without a form or a database: rows, the edited column and the
 * result of the tin lookup are handed in as plain values. The row test runs a table of cases
 * through recalcMoistureRow and compares the whole returned row, whether there is a message and
 * the stopped flag. A second test maps database field names to the column values that steer that
 * calculation. The last one works out the moisture of the fine fraction from that of the whole
 * sample. The cases do not depend on each other, so they can be reordered or extended freely.
 */
#include <gtest/gtest.h>

#include "peda/forms/physical/CalcCellExpect.h"
#include "peda/forms/physical/MoistureCalc.h"

using namespace physcalc;

TEST(MoistureCalc, RowFromTinAndMasses) {
  // Serves both for no tin number and for a number the table lacks. The tin text and the edited
  // column tell them apart: "77" typed as the number gives a message and stops, while "77" with a
  // mass edited works on with the typed tare.
  const ContainerLookup none{Lookup::Missing, 0};
  const ContainerLookup tin12{Lookup::Found, 15.2};
  const ContainerLookup tin12b{Lookup::Found, 16.2};  // the same tin weighed again
  struct Case {
    const char* name;
    // Filled by position: tare, tin with wet soil, tin with dry soil, wet soil, dry soil,
    // moisture. The cells share one type, so two swapped values would still compile.
    MoistureRow in;
    // Decides which masses are derived. With a tare of 15.2, an edited dry mass of 25.0 gives 40.2
    // with the tin; an edited 40.2 gives 25.0 back.
    ContainerColumn edited;
    const char* tin;
    ContainerLookup lookup;
    // The full row, because an edit can also empty cells: clearing the wet mass drops the mass
    // with tin and the moisture but leaves the dry 25.0.
    MoistureRow expected;
    // Two flags, as a message does not imply a stop: a dry mass of zero reports and still empties
    // the old moisture, whereas a failed lookup stops and returns the row as it came.
    bool message, stopped;
  };
  // Moisture is water over dry soil: (30 - 25) / 25 = 20.00 %. With the tin at 16.2 the same
  // weighings give 29.0 and 24.0, hence 5 / 24 = 20.83 %.
  const Case cases[] = {
      {"soil masses typed with a tin of the table", {std::nullopt, std::nullopt, std::nullopt, 30.0, 25.0, std::nullopt},
       ContainerColumn::After, "12", tin12, {15.2, 45.2, 40.2, 30.0, 25.0, 20.0}, false, false},
      {"tin and soil masses typed", {std::nullopt, 45.2, 40.2, std::nullopt, std::nullopt, std::nullopt},
       ContainerColumn::ContainerAfter, "12", tin12, {15.2, 45.2, 40.2, 30.0, 25.0, 20.0}, false, false},
      {"no tin and no tare: soil masses alone", {std::nullopt, std::nullopt, std::nullopt, 30.0, 25.0, std::nullopt},
       ContainerColumn::Before, "", none, {std::nullopt, std::nullopt, std::nullopt, 30.0, 25.0, 20.0}, false, false},
      {"a typed tare without tin number", {10.0, std::nullopt, std::nullopt, 30.0, std::nullopt, std::nullopt},
       ContainerColumn::Before, "", none, {10.0, 40.0, std::nullopt, 30.0, std::nullopt, std::nullopt}, false, false},
      {"unknown tin typed: message, row kept", {10.0, 45.2, 40.2, std::nullopt, std::nullopt, std::nullopt},
       ContainerColumn::Number, "77", none, {10.0, 45.2, 40.2, std::nullopt, std::nullopt, std::nullopt}, true, true},
      {"unknown tin, masses typed later use the typed tare", {10.0, 40.0, 35.0, std::nullopt, std::nullopt, std::nullopt},
       ContainerColumn::ContainerAfter, "77", none, {10.0, 40.0, 35.0, 30.0, 25.0, 20.0}, false, false},
      {"tin table unreadable", {10.0, 45.2, 40.2, std::nullopt, std::nullopt, std::nullopt}, ContainerColumn::Tare, "12",
       {Lookup::Failed, 0}, {10.0, 45.2, 40.2, std::nullopt, std::nullopt, std::nullopt}, true, true},
      {"the table's tare replaces a typed one and enters unrounded", {99.0, 45.2345, 40.2345, std::nullopt, std::nullopt, std::nullopt},
       ContainerColumn::Tare, "3", {Lookup::Found, 15.2345}, {15.234, 45.2345, 40.2345, 30.0, 25.0, 20.0}, false, false},
      {"dry mass zero: no moisture, a message", {std::nullopt, std::nullopt, std::nullopt, 30.0, 0.0, 12.0},
       ContainerColumn::After, "", none, {std::nullopt, std::nullopt, std::nullopt, 30.0, 0.0, std::nullopt}, true, false},
      {"dry heavier than wet: no moisture, a message", {std::nullopt, std::nullopt, std::nullopt, 24.0, 25.0, 3.0},
       ContainerColumn::After, "", none, {std::nullopt, std::nullopt, std::nullopt, 24.0, 25.0, std::nullopt}, true, false},
      {"dry equal to wet: a moisture of zero", {std::nullopt, std::nullopt, std::nullopt, 25.0, 25.0, std::nullopt},
       ContainerColumn::After, "", none, {std::nullopt, std::nullopt, std::nullopt, 25.0, 25.0, 0.0}, false, false},
      {"dry mass negative: no moisture, a message", {std::nullopt, std::nullopt, std::nullopt, 30.0, -1.0, 12.0},
       ContainerColumn::After, "", none, {std::nullopt, std::nullopt, std::nullopt, 30.0, -1.0, std::nullopt}, true, false},
      {"a half on the decimal value goes to even: 1.6108 / 8 = 20.135 % gives 20.14", {std::nullopt, std::nullopt, std::nullopt, 9.6108, 8.0, std::nullopt},
       ContainerColumn::After, "", none, {std::nullopt, std::nullopt, std::nullopt, 9.6108, 8.0, 20.14}, false, false},
      {"and 1.61 / 8 = 20.125 % gives 20.12", {std::nullopt, std::nullopt, std::nullopt, 9.61, 8.0, std::nullopt},
       ContainerColumn::After, "", none, {std::nullopt, std::nullopt, std::nullopt, 9.61, 8.0, 20.12}, false, false},
      // Tin T12 weighed 15.2 g when the determination was made; the tin table
      // says 16.2 g since: the determination keeps the tare it was worked out
      // with, whatever else of the row is edited: not 16.2 beside
      // 45.2/40.2/30/25, nor 20.83 % at the next edit.
      {"re-weighed tin, participation edited: the tare weighed with stays", {15.2, 45.2, 40.2, 30.0, 25.0, 20.0},
       ContainerColumn::Other, "12", tin12b, {15.2, 45.2, 40.2, 30.0, 25.0, 20.0}, false, false},
      {"re-weighed tin, a mass typed again: worked out with the tare weighed with", {15.2, 45.2, 40.2, 30.0, 25.0, 20.0},
       ContainerColumn::ContainerAfter, "12", tin12b, {15.2, 45.2, 40.2, 30.0, 25.0, 20.0}, false, false},
      {"re-weighed tin, its number typed again: the new tare, the row worked out with it", {15.2, 45.2, 40.2, 30.0, 25.0, 20.0},
       ContainerColumn::Number, "12", tin12b, {16.2, 45.2, 40.2, 29.0, 24.0, 20.83}, false, false},
      {"no tare yet: the table's, whatever column was edited", {std::nullopt, 45.2, 40.2, std::nullopt, std::nullopt, std::nullopt},
       ContainerColumn::Other, "12", tin12, {15.2, 45.2, 40.2, std::nullopt, std::nullopt, std::nullopt}, false, false},
      {"wet soil cleared: its tin mass empties too, and the moisture", {15.2, 45.2, 40.2, std::nullopt, 25.0, 20.0},
       ContainerColumn::Before, "12", tin12, {15.2, std::nullopt, 40.2, std::nullopt, 25.0, std::nullopt}, false, false},
      // Tin T12, 45.2 and 40.2 (20.00 %); 盒加干土 cleared: the dry soil
      // worked out from it and the moisture go, so no average counts the row.
      {"tin and dry soil cleared: the dry soil and the moisture go", {15.2, 45.2, std::nullopt, 30.0, 25.0, 20.0},
       ContainerColumn::ContainerAfter, "12", tin12, {15.2, 45.2, std::nullopt, 30.0, std::nullopt, std::nullopt}, false, false},
      {"dry soil cleared without a tare: the moisture goes", {std::nullopt, std::nullopt, std::nullopt, 30.0, std::nullopt, 20.0},
       ContainerColumn::After, "", none, {std::nullopt, std::nullopt, std::nullopt, 30.0, std::nullopt, std::nullopt}, false, false},
      {"a tin number typed beside a typed moisture: the moisture stays", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 21.5},
       ContainerColumn::Number, "12", tin12, {15.2, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 21.5}, false, false},
  };
  for (const Case& c : cases) {
    const auto out = recalcMoistureRow(c.in, c.edited, QString::fromLatin1(c.tin), c.lookup);
    expectCell(out.row.tare, c.expected.tare, "tare", c.name);
    expectCell(out.row.containerBefore, c.expected.containerBefore, "tin+wet", c.name);
    expectCell(out.row.containerAfter, c.expected.containerAfter, "tin+dry", c.name);
    expectCell(out.row.before, c.expected.before, "wet", c.name);
    expectCell(out.row.after, c.expected.after, "dry", c.name);
    // Results have two decimals, with ties going to even: 20.125 becomes 20.12, where rounding
    // halves up would give 20.13.
    expectCell(out.row.result, c.expected.result, "moisture", c.name);
    // Only the presence of a message is compared here; the wording is checked once after the loop.
    EXPECT_EQ(!out.messages.isEmpty(), c.message) << c.name;
    EXPECT_EQ(out.stopped, c.stopped) << c.name;
  }
  // The messages name the tin.
  const auto unknown = recalcMoistureRow({}, ContainerColumn::Number, QStringLiteral("77"), none);
  // Comparing the whole list also proves that a single message is given, even for a row with no
  // masses.
  EXPECT_EQ(unknown.messages, QStringList{QStringLiteral("含水率试验:铝盒表中没有盒号为 77 的铝盒")});
}

TEST(MoistureCalc, ColumnsByFieldName) {
  // Lower case on purpose: the lookup must not depend on the case of the field name.
  EXPECT_EQ(moistureColumn(QStringLiteral("hsl_hg_hh")), ContainerColumn::Number);
  EXPECT_EQ(moistureColumn(QStringLiteral("HSL_HG_HZGT")), ContainerColumn::ContainerAfter);
  EXPECT_EQ(moistureColumn(QStringLiteral("HSL_HG_GT")), ContainerColumn::After);
  // The participation flag is no mass, so it maps to Other, the value under which the row cases
  // keep a tare already present.
  EXPECT_EQ(moistureColumn(QStringLiteral("HSL_SFCY")), ContainerColumn::Other);
}

TEST(MoistureCalc, FineFraction) {
  struct Case {
    const char* name;
    // All in percent: moisture of the whole sample, share of coarse particles, water absorbed by
    // these, and the expected moisture of the fines.
    Cell w, p, wa, expected;
    bool message;
  };
  // The coarse share's water is taken off and the rest related to the fines: (20 - 0.30 * 5) /
  // 0.70 = 26.43. At 100 % the divisor is zero, and 99.9995 % is refused as well, so the limit is
  // not an exact comparison with 100. A missing input gives an empty result without a message,
  // unlike an impossible one.
  const Case cases[] = {
      {"w 20, P 30, wa 5", 20.0, 30.0, 5.0, 26.43, false},
      {"no coarse particles", 20.0, 0.0, 5.0, 20.0, false},
      {"all coarse: no fine fraction", 20.0, 100.0, 5.0, std::nullopt, true},
      {"99.9995 % coarse", 20.0, 99.9995, 5.0, std::nullopt, true},
      {"absorbed water not given", 20.0, 30.0, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that text left by one case cannot count for the next.
    QString message;
    const Cell r = fineFractionMoisture(c.w, c.p, c.wa, &message);
    expectCell(r, c.expected, "result", c.name);
    EXPECT_EQ(!message.isEmpty(), c.message) << c.name;
  }
}
