/*
 * Checks the row arithmetic of the two organic matter methods, dichromate titration and ignition
 * loss, and the text check for the titration coefficient, without opening a form. Each test runs a
 * table of cases in a loop: a row as it stands, the column just edited and the result expected.
 * The two row tests pass these to a recalculation function, then compare the returned cells and
 * whether a message came back.
 */
#include <gtest/gtest.h>

#include "peda/forms/physical/CalcCellExpect.h"
#include "peda/forms/physical/OrganicMatterCalc.h"

using namespace physcalc;

TEST(OrganicMatterCalc, DichromateTitration) {
  // An empty cell, which is not the same as 0.0: equal burette readings give a volume of 0.0,
  // missing ones leave the volume as it was.
  const std::nullopt_t E = std::nullopt;
  struct Case {
    const char* name;
    DichromateRow in;
    DichromateColumn edited;
    const char* k;
    Cell blankVolume, sampleVolume, content;
    bool message;
  };
  // Content grows with V0 - V and with K: 25 - 15 gives 2.07 under K 1 and 2.28 under K 1.1. A
  // missing input or V0 below V keeps the old content, while a zero mass empties it with a
  // message. The row values go in by position, so a new field in DichromateRow would shift them.
  const Case cases[] = {
      {"blank readings 0.50 and 25.30", {E, E, 0.5, 25.3, E, E, E, E, E}, DichromateColumn::BlankReading, "1", 24.80, E, E, false},
      {"reversed blank readings: message, volume kept", {E, E, 25.3, 0.5, 3.0, E, E, E, E}, DichromateColumn::BlankReading, "1",
       3.0, E, E, true},
      {"reversed specimen readings", {E, E, E, E, E, 9.0, 1.0, 2.0, E}, DichromateColumn::SampleReading, "1", E, 2.0, E, true},
      {"equal readings: 0.00 and the content stays", {0.5, 0.2, 5.0, 5.0, 25.0, 0.0, 15.0, 15.0, 9.99},
       DichromateColumn::BlankReading, "1", 0.0, 15.0, 9.99, false},
      {"K 1: 2.07", {0.5, 0.2, E, E, 25.0, E, E, 15.0, E}, DichromateColumn::Other, "1", 25.0, 15.0, 2.07, false},
      {"K 1.1: 2.28", {0.5, 0.2, E, E, 25.0, E, E, 15.0, E}, DichromateColumn::Other, "1.1", 25.0, 15.0, 2.28, false},
      {"V0 equal to V: 0.00", {0.5, 0.2, E, E, 15.0, E, E, 15.0, 3.0}, DichromateColumn::Other, "1", 15.0, 15.0, 0.0, false},
      {"V0 below V: content kept", {0.5, 0.2, E, E, 14.0, E, E, 15.0, 3.0}, DichromateColumn::Other, "1", 14.0, 15.0, 3.0, false},
      {"no coefficient: content kept", {0.5, 0.2, E, E, 25.0, E, E, 15.0, 3.0}, DichromateColumn::Other, "", 25.0, 15.0, 3.0, false},
      {"mass zero: no content, a message", {0.0, 0.2, E, E, 25.0, E, E, 15.0, 3.0}, DichromateColumn::Other, "1", 25.0, 15.0, E,
       true},
      {"concentration emptied: nothing", {0.5, E, E, E, 25.0, E, E, 15.0, 3.0}, DichromateColumn::Concentration, "1", 25.0, 15.0,
       3.0, false},
  };
  for (const Case& c : cases) {
    const auto out = recalcDichromateRow(c.in, c.edited, QString::fromLatin1(c.k));
    expectCell(out.row.blankVolume, c.blankVolume, "V0", c.name);
    expectCell(out.row.sampleVolume, c.sampleVolume, "V", c.name);
    expectCell(out.row.content, c.content, "content", c.name);
    // Only the presence of a message is compared, so its wording can change freely.
    EXPECT_EQ(!out.messages.isEmpty(), c.message) << c.name;
  }
}

TEST(OrganicMatterCalc, CoefficientText) {
  struct Case {
    // Held as QString because the full-width digit below has no Latin-1 form.
    QString text;
    bool ok;
  };
  // The characters decide, not the number they make: ASCII digits and the point pass, even a lone
  // point, while a sign, a comma or empty text fails.
  const Case cases[] = {{QStringLiteral("1"), true},    {QStringLiteral("1.1"), true},  {QStringLiteral("1."), true},
                        {QStringLiteral("."), true},    {QStringLiteral(""), false},    {QStringLiteral("1,1"), false},
                        {QStringLiteral("a"), false},   {QStringLiteral("１"), false},  {QStringLiteral("-1"), false}};
  for (const Case& c : cases) EXPECT_EQ(isCoefficientText(c.text), c.ok) << c.text.toStdString();
}

TEST(OrganicMatterCalc, IgnitionRow) {
  const std::nullopt_t E = std::nullopt;
  const ContainerLookup none;
  struct Case {
    const char* name;
    IgnitionRow in;
    ContainerColumn edited;
    const char* crucible;
    ContainerLookup lookup;
    IgnitionRow expected;
    bool message;
  };
  // The loss is taken on the soil before ignition: (20.00 - 19.25) / 20.00 gives 3.75 percent. The
  // edited column sets the direction: soil masses typed beside crucible 25.12 fill the gross
  // masses 45.12 and 44.37, while a typed crucible or gross mass gives the soil masses by
  // subtraction. An unknown crucible number leaves the row unchanged, though 45.5 - 25.5 could be
  // worked out.
  const Case cases[] = {
      {"crucible 3 of 25.1234: shown 25.12, subtracted unrounded", {E, 45.1234, E, E, E, E}, ContainerColumn::ContainerBefore,
       "3", {Lookup::Found, 25.1234}, {25.12, 45.1234, E, 20.0, E, E}, false},
      {"soil 20.00 and ash 19.25", {E, E, E, 20.0, 19.25, E}, ContainerColumn::After, "", none, {E, E, E, 20.0, 19.25, 3.75}, false},
      {"soil 20.00 and ash 19.00", {E, E, E, 20.0, 19.0, E}, ContainerColumn::After, "", none, {E, E, E, 20.0, 19.0, 5.0}, false},
      {"soil masses with crucible 25.12", {25.12, E, E, 20.0, 19.25, E}, ContainerColumn::Before, "", none,
       {25.12, 45.12, 44.37, 20.0, 19.25, 3.75}, false},
      {"typed crucible mass without number", {25.5, 45.5, 44.75, E, E, E}, ContainerColumn::ContainerAfter, "", none,
       {25.5, 45.5, 44.75, 20.0, 19.25, 3.75}, false},
      {"unknown crucible typed", {25.5, 45.5, E, E, E, E}, ContainerColumn::Number, "X9", none, {25.5, 45.5, E, E, E, E}, true},
      {"soil before ignition zero", {E, E, E, 0.0, 0.0, 1.0}, ContainerColumn::After, "", none, {E, E, E, 0.0, 0.0, E}, true},
  };
  for (const Case& c : cases) {
    const auto out = recalcIgnitionRow(c.in, c.edited, QString::fromLatin1(c.crucible), c.lookup);
    // The crucible's displayed mass is rounded to 25.12, yet the soil must come from 25.1234:
    // 45.1234 - 25.1234 is 20.0, not 20.0034.
    expectCell(out.row.tare, c.expected.tare, "crucible", c.name);
    expectCell(out.row.containerBefore, c.expected.containerBefore, "crucible+soil", c.name);
    expectCell(out.row.containerAfter, c.expected.containerAfter, "crucible+ash", c.name);
    expectCell(out.row.before, c.expected.before, "soil", c.name);
    expectCell(out.row.after, c.expected.after, "ash", c.name);
    expectCell(out.row.result, c.expected.result, "content", c.name);
    EXPECT_EQ(!out.messages.isEmpty(), c.message) << c.name;
  }
}
