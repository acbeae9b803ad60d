/*
 * Checks the arithmetic that fills one row of a density determination: a row of optional cells
 * goes in with the column just edited, and the worked-out row comes back with its messages. One
 * table test compares the six mass, volume and density cells for typed, cleared and looked-up
 * readings. Another pins the exact text of the messages and the wet density left beside them.
 * Between them, a separate entry point is checked that replaces the moisture alone and reworks the
 * dry density. Nothing here needs a form or a database, since the ring table's answer is passed in
 * as a value.
 */
#include <gtest/gtest.h>

#include "peda/forms/physical/CalcCellExpect.h"
#include "peda/forms/physical/DensityCalc.h"

using namespace physcalc;

// Wet density is soil mass over volume and dry density divides it by 1 + moisture/100, so 190 g in
// 100 cm3 at 25 % gives 1.90 and 1.90 / 1.25 = 1.52.
TEST(DensityCalc, RowFromRingAndMasses) {
  // A default lookup plays the ring the table does not have: it brings a message only where the
  // ring number itself was the column edited.
  const RingLookup none;
  const std::nullopt_t E = std::nullopt;
  struct Case {
    const char* name;
    // Cells are filled by position: ring mass, volume, ring with soil, soil, moisture, wet
    // density, dry density. An empty cell means no reading, which is different from a typed zero.
    DensityRow in;
    // Decides which way the masses are worked: ring with soil typed gives soil = 165.456 - 45.123
    // = 120.333, soil typed gives the sum back. With Other neither mass is derived, so a soil mass
    // left empty stays empty.
    DensityColumn edited;
    const char* ring;
    // Carries the table's unrounded mass and volume; 42.1234 and 60.0004 reach the row as 42.123
    // and 60.0.
    RingLookup lookup;
    DensityRow expected;
    // The two flags are separate: an unknown ring number gives a message and the row is still
    // worked on, while a failed table read also stops, leaving the soil mass empty although 140.0
    // - 40.0 could be formed.
    bool message, stopped;
  };
  const Case cases[] = {
      {"soil 190 in 100 cm3 at 25 %", {E, 100.0, E, 190.0, 25.0, E, E}, DensityColumn::Other, "", none,
       {E, 100.0, E, 190.0, 25.0, 1.90, 1.52}, false, false},
      {"ring and soil typed: soil mass", {45.123, 60.0, 165.456, E, 20.5, E, E}, DensityColumn::RingWet, "", none,
       {45.123, 60.0, 165.456, 120.333, 20.5, 2.01, 1.66}, false, false},
      {"soil typed: ring and soil mass", {45.123, 60.0, E, 120.333, 20.5, E, E}, DensityColumn::Soil, "", none,
       {45.123, 60.0, 165.456, 120.333, 20.5, 2.01, 1.66}, false, false},
      {"no moisture: no dry density", {E, 60.0, E, 120.333, E, E, 1.5}, DensityColumn::Other, "", none,
       {E, 60.0, E, 120.333, E, 2.01, E}, false, false},
      {"ring of the table replaces typed mass and volume", {40.0, 50.0, 162.1234, E, 20.0, E, E}, DensityColumn::Other, "5",
       {Lookup::Found, 42.1234, 60.0004}, {42.123, 60.0, 162.1234, E, 20.0, E, E}, false, false},
      {"ring number typed with ring of the table", {E, E, 162.1234, E, 20.0, E, E}, DensityColumn::RingNumber, "5",
       {Lookup::Found, 42.1234, 60.0}, {42.123, 60.0, 162.1234, 120.0, 20.0, 2.0, 1.67}, false, false},
      {"unknown ring typed: message, values kept", {40.0, 50.0, E, E, E, E, E}, DensityColumn::RingNumber, "99", none,
       {40.0, 50.0, E, E, E, E, E}, true, false},
      {"unknown ring, another column edited: no message", {40.0, 50.0, 140.0, E, E, E, E}, DensityColumn::RingWet, "99", none,
       {40.0, 50.0, 140.0, 100.0, E, 2.0, E}, false, false},
      {"ring table unreadable", {40.0, 50.0, 140.0, E, E, E, E}, DensityColumn::RingWet, "5", {Lookup::Failed, 0, 0},
       {40.0, 50.0, 140.0, E, E, E, E}, true, true},
      {"volume zero: no densities, a message", {E, 0.0, E, 120.0, 20.0, 2.0, 1.67}, DensityColumn::Soil, "", none,
       {E, 0.0, E, 120.0, 20.0, E, E}, true, false},
      {"ring and soil lighter than the ring: negative soil, earlier densities go", {45.123, 60.0, 40.0, E, 20.0, 2.01, 1.66},
       DensityColumn::RingWet, "", none, {45.123, 60.0, 40.0, -5.123, 20.0, E, E}, true, false},
      {"soil mass zero typed: no densities, a message", {45.123, 60.0, 165.456, 0.0, 20.5, 2.01, 1.66}, DensityColumn::Soil,
       "", none, {45.123, 60.0, 45.123, 0.0, 20.5, E, E}, true, false},
      {"negative ring mass typed: no soil mass, no densities, a message", {-5.0, 60.0, 140.0, E, 20.0, 2.0, 1.67},
       DensityColumn::RingMass, "", none, {-5.0, 60.0, 140.0, E, 20.0, E, E}, true, false},
      {"moisture -100 % or below: no dry density", {E, 60.0, E, 120.333, -100.0, E, E}, DensityColumn::Other, "", none,
       {E, 60.0, E, 120.333, -100.0, 2.01, E}, false, false},
      // A reading cleared takes what was worked out from it; no density
      // stands on a reading that is gone.
      {"ring and soil cleared: soil mass and densities go", {45.123, 60.0, E, 120.333, 20.5, 2.01, 1.66},
       DensityColumn::RingWet, "", none, {45.123, 60.0, E, E, 20.5, E, E}, false, false},
      {"soil mass cleared: ring and soil and densities go", {45.123, 60.0, 165.456, E, 20.5, 2.01, 1.66},
       DensityColumn::Soil, "", none, {45.123, 60.0, E, E, 20.5, E, E}, false, false},
      {"volume cleared: densities go", {45.123, E, 165.456, 120.333, 20.5, 2.01, 1.66}, densityColumn(QStringLiteral("MD_HD_SYTJ")), "", none,
       {45.123, E, 165.456, 120.333, 20.5, E, E}, false, false},
      {"ring and soil cleared where the soil mass was typed alone: it stays and gives the densities",
       {E, 60.0, E, 120.333, 20.5, 2.01, 1.66}, DensityColumn::RingWet, "", none, {E, 60.0, E, 120.333, 20.5, 2.01, 1.66},
       false, false},
      {"a ring number typed beside a typed density: the density stays", {E, E, E, E, 20.5, 1.98, 1.64},
       DensityColumn::RingNumber, "5", {Lookup::Found, 42.1234, 60.0}, {42.123, 60.0, E, E, 20.5, 1.98, 1.64}, false,
       false},
  };
  for (const Case& c : cases) {
    const auto out = recalcDensityRow(c.in, c.edited, QString::fromLatin1(c.ring), c.lookup);
    // The ASSERT inside expectCell returns from that helper alone, so a cell wrongly empty or
    // filled does not keep the later cells and cases from being checked.
    expectCell(out.row.ringMass, c.expected.ringMass, "ring mass", c.name);
    expectCell(out.row.volume, c.expected.volume, "volume", c.name);
    expectCell(out.row.ringWet, c.expected.ringWet, "ring+soil", c.name);
    expectCell(out.row.soil, c.expected.soil, "soil", c.name);
    expectCell(out.row.wetDensity, c.expected.wetDensity, "wet density", c.name);
    expectCell(out.row.dryDensity, c.expected.dryDensity, "dry density", c.name);
    // Only the presence of a message matters here; the wording is compared in the last test.
    EXPECT_EQ(!out.messages.isEmpty(), c.message) << c.name;
    EXPECT_EQ(out.stopped, c.stopped) << c.name;
  }
}

TEST(DensityCalc, DryDensityFollowsTheMoisture) {
  // 120.333 / 60 = 2.00555: the dry density comes from the unrounded wet density.
  DensityRow row{45.123, 60.0, 165.456, 120.333, 20.5, 2.01, 1.66};
  DensityRow later = withMoisture(row, 25.0);
  EXPECT_DOUBLE_EQ(*later.moisture, 25.0);
  // 2.00555 / 1.25 = 1.604 gives 1.60; starting from the stored 2.01 would give 1.608 and so 1.61.
  EXPECT_DOUBLE_EQ(*later.dryDensity, 1.60);
  // Only the wet density is known (typed by hand).
  DensityRow typed{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10.0, 1.98, 1.80};
  // Without masses the stored wet density is the only source: 1.98 / 1.20 = 1.65, and the old 1.80
  // is replaced.
  EXPECT_DOUBLE_EQ(*withMoisture(typed, 20.0).dryDensity, 1.65);
  // A moisture result that disappears leaves no dry density.
  EXPECT_FALSE(withMoisture(row, std::nullopt).dryDensity.has_value());
}

// What the row's masses cannot give, and a wet density no soil has, are said
// with the row and the column, each line under the row's prefix so that the
// form can take it back; the density itself is kept as computed or typed.
TEST(DensityCalc, LinesNameTheRowAndAnImpossibleDensity) {
  const RingLookup none;
  const std::nullopt_t E = std::nullopt;
  const QString where = QStringLiteral("试样ZK1-1第2条记录的");
  struct Case {
    const char* name;
    DensityRow in;
    DensityColumn edited;
    // An implausible density is reported yet stays in the row, as with 207 / 60 = 3.45, whereas a
    // mass or volume that cannot be used leaves the cell empty. The upper bound belongs to the
    // range: 180 / 60 = 3.00 brings no line.
    Cell wetDensity;
    const char* line;  // the one line expected after the row's prefix; "" for none
  };
  const Case cases[] = {
      {"soil 207 in 60 cm3: 3.45",
       {42.475, 60.0, 249.475, E, 20.0, E, E},
       DensityColumn::RingWet,
       3.45,
       "密度3.45g/cm3超出合理范围(大于0且不超过3g/cm3),请检查"},
      {"3.45 typed over the masses",
       {42.475, 60.0, 160.51, 118.035, 20.0, 3.45, E},
       DensityColumn::WetDensity,
       3.45,
       "密度3.45g/cm3超出合理范围(大于0且不超过3g/cm3),请检查"},
      {"3.00 is a density a soil can have", {E, 60.0, E, 180.0, 20.0, E, E}, DensityColumn::Soil, 3.0, ""},
      {"soil 118 in 60 cm3: 1.97", {42.475, 60.0, 160.51, E, 20.0, E, E}, DensityColumn::RingWet, 1.97, ""},
      {"ring and soil lighter than the ring",
       {42.475, 60.0, 40.0, E, 20.0, 2.01, 1.66},
       DensityColumn::RingWet,
       E,
       "湿土质量必须大于零,该次测定的密度未计算"},
      {"negative ring",
       {-5.0, 60.0, 140.0, E, 20.0, 2.0, 1.67},
       DensityColumn::RingMass,
       E,
       "环刀质量不能小于零,该次测定的密度未计算"},
      {"volume zero",
       {E, 0.0, E, 120.0, 20.0, 2.0, 1.67},
       DensityColumn::Soil,
       E,
       "试样体积必须大于零,该次测定的密度未计算"},
  };
  for (const Case& c : cases) {
    // No case edits the ring number, so the default lookup adds no line of its own and the count
    // of one below holds.
    const auto out = recalcDensityRow(c.in, c.edited, QString(), none, where);
    expectCell(out.row.wetDensity, c.wetDensity, "wet density", c.name);
    const QString line = QString::fromUtf8(c.line);
    if (line.isEmpty()) {
      EXPECT_TRUE(out.messages.isEmpty()) << c.name << ": " << out.messages.join(QLatin1Char('|')).toStdString();
      // A case without a line ends here, since the checks below need a message to read.
      continue;
    }
    // Must be an ASSERT, because front() on an empty list is undefined; a failure therefore ends
    // the whole test and the remaining cases are not run.
    ASSERT_EQ(out.messages.size(), 1) << c.name << ": " << out.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(out.messages.front(), densityRowPrefix(where) + line) << c.name;
    EXPECT_EQ(densityRowPrefix(where), QStringLiteral("密度试验:试样ZK1-1第2条记录的"));
  }
}
