#include <gtest/gtest.h>

#include "peda/forms/physical/CalcCellExpect.h"
#include "peda/forms/physical/DensityCalc.h"

using namespace physcalc;

TEST(DensityCalc, RowFromRingAndMasses) {
  const RingLookup none;
  const std::nullopt_t E = std::nullopt;
  struct Case {
    const char* name;
    DensityRow in;
    DensityColumn edited;
    const char* ring;
    RingLookup lookup;
    DensityRow expected;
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
  };
  for (const Case& c : cases) {
    const auto out = recalcDensityRow(c.in, c.edited, QString::fromLatin1(c.ring), c.lookup);
    expectCell(out.row.ringMass, c.expected.ringMass, "ring mass", c.name);
    expectCell(out.row.volume, c.expected.volume, "volume", c.name);
    expectCell(out.row.ringWet, c.expected.ringWet, "ring+soil", c.name);
    expectCell(out.row.soil, c.expected.soil, "soil", c.name);
    expectCell(out.row.wetDensity, c.expected.wetDensity, "wet density", c.name);
    expectCell(out.row.dryDensity, c.expected.dryDensity, "dry density", c.name);
    EXPECT_EQ(!out.messages.isEmpty(), c.message) << c.name;
    EXPECT_EQ(out.stopped, c.stopped) << c.name;
  }
}

TEST(DensityCalc, DryDensityFollowsTheMoisture) {
  // 120.333 / 60 = 2.00555: the dry density comes from the unrounded wet density.
  DensityRow row{45.123, 60.0, 165.456, 120.333, 20.5, 2.01, 1.66};
  DensityRow later = withMoisture(row, 25.0);
  EXPECT_DOUBLE_EQ(*later.moisture, 25.0);
  EXPECT_DOUBLE_EQ(*later.dryDensity, 1.60);
  // Only the wet density is known (typed by hand).
  DensityRow typed{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10.0, 1.98, 1.80};
  EXPECT_DOUBLE_EQ(*withMoisture(typed, 20.0).dryDensity, 1.65);
  // A moisture result that disappears leaves no dry density.
  EXPECT_FALSE(withMoisture(row, std::nullopt).dryDensity.has_value());
}
