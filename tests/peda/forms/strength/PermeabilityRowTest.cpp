// A permeability row as the technician fills it, one cell after another: the
// cells computed after each edit, whatever the order of entry.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

#include "peda/forms/strength/PermeabilityRow.h"

using namespace permrow;
using permcalc::ViscosityRow;

namespace {
// The water rows of the worked examples.
const QVector<ViscosityRow> kWater{{15.0, 1.133}, {16.0, 1.104}, {30.0, 0.798}, {40.0, 0.000001}};

using Edit = std::function<Outcome(const QString& field, const Row& row)>;

// Types `value` into `field` and applies what the row computation writes.
QStringList enter(Row& row, const Edit& edit, const char* field, const QVariant& value) {
  const QString f = QString::fromLatin1(field);
  row[f] = value;
  // The edit runs on the row that already holds the new value, so the computation reads the typed
  // cell and its neighbours from one place. A null QVariant as `value` stands for a cell that was
  // cleared.
  const Outcome o = edit(f, row);
  // Changes go straight into the row without running the edit again for them, so nothing cascades:
  // one Outcome has to carry every dependent cell. When the heads are typed last, that means STSX,
  // STXS and STXS20 together.
  for (const Change& c : o.changes) row[c.field] = c.value;
  return o.messages;
}
// A cell that is absent from the row reads as empty text, so the tests need not tell a removed
// cell from a blanked one.
QString text(const Row& row, const char* field) { return cellText(row.value(QString::fromLatin1(field))); }

// One keystroke's worth of input. The QVariant lets a table mix whole hours and minutes, decimal
// readings and a null for a cleared cell.
struct Step {
  const char* field;
  QVariant value;
};
using Group = std::vector<Step>;

// The setup is captured by value, so the returned edit stays valid after the argument is gone,
// including when a temporary setup is passed.
Edit fallingHead(const FallingHeadSetup& s) {
  return [s](const QString& f, const Row& r) { return fallingHeadEdit(f, r, s, kWater); };
}
Edit constantHead(const ConstantHeadSetup& s) {
  return [s](const QString& f, const Row& r) { return constantHeadEdit(f, r, s, kWater); };
}
// The order is a, L, A, with L and A as text. The constant-head setup below puts A first and L
// second, so the two initialisers can't be copied from one to the other.
const FallingHeadSetup kFalling{0.5, QStringLiteral("4"), QStringLiteral("30")};
const ConstantHeadSetup kConstant{QStringLiteral("78.5"), QStringLiteral("10.0")};
}  // namespace

TEST(PermeabilityRow, FallingHeadGivesOneK20InEveryOrderOfEntry) {
  // a 0.5 cm², L 4 cm, A 30 cm²; 150 → 120 cm from 10:00:00 to 10:10:00 at 15.5 °C.
  const std::vector<Group> groups{
      {{"SW", 15.5}},
      {{"KSST", 150.0}, {"ZLST", 120.0}},
      {{"KSSJS", 10}, {"KSSJF", 0}, {"KSSJM", 0}, {"ZLSJS", 10}, {"ZLSJF", 10}, {"ZLSJM", 0}},
  };
  // next_permutation stops after the last sorted order, so the indices must start ascending for
  // all six orders to run. Cells keep their order inside a group; only the groups trade places.
  std::vector<int> order{0, 1, 2};
  do {
    Row row;
    for (int g : order)
      for (const Step& s : groups[g]) enter(row, fallingHead(kFalling), s.field, s.value);
    // The group indices in order of entry, so "201" in a failure means times first, then
    // temperature, then heads.
    const std::string which = std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]);
    EXPECT_EQ(text(row, "JGSJ"), QStringLiteral("600")) << which;
    // log10(150 / 120) = 0.09691.
    EXPECT_EQ(text(row, "STSX"), QStringLiteral("0.09691")) << which;
    // 15.5 °C lies midway between the 15 and 16 °C rows: (1.133 + 1.104) / 2 = 1.1185.
    EXPECT_EQ(text(row, "JZXS"), QStringLiteral("1.1185")) << which;
    // 2.3 × 0.5 × 4 × 0.09691 / (30 × 600) = 2.4766E-05; with 2.303 as the factor the text would
    // be 2.480E-05.
    EXPECT_EQ(text(row, "STXS"), QStringLiteral("2.477E-05")) << which;
    // The ratio multiplies k before rounding: 2.4766E-05 × 1.1185 gives 2.770E-05, whereas the
    // displayed 2.477E-05 would give 2.771E-05.
    EXPECT_EQ(text(row, "STXS20"), QStringLiteral("2.770E-05")) << which;
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(PermeabilityRow, ConstantHeadGivesOneK20InEveryOrderOfEntry) {
  // A 78.5 cm², L 10 cm; levels 80.0/70.0/60.4, Q 150 cm³ in 300 s at 15 °C.
  const std::vector<Group> groups{
      {{"CYGSW1", 80.0}, {"CYGSW2", 70.0}, {"CYGSW3", 60.4}},
      {{"STSL", 150.0}},
      {{"KSSJS", 10}, {"KSSJF", 0}, {"KSSJM", 0}, {"ZLSJS", 10}, {"ZLSJF", 5}, {"ZLSJM", 0}},
      {{"PJSW", 15.0}},
  };
  // Four groups, again starting ascending, give 24 orders.
  std::vector<int> order{0, 1, 2, 3};
  do {
    Row row;
    for (int g : order)
      for (const Step& s : groups[g]) enter(row, constantHead(kConstant), s.field, s.value);
    const std::string which = std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]) + std::to_string(order[3]);
    EXPECT_EQ(text(row, "SWCH1"), QStringLiteral("10")) << which;
    EXPECT_EQ(text(row, "SWCH2"), QStringLiteral("9.6")) << which;
    // The mean of the two differences, (10 + 9.6) / 2.
    EXPECT_EQ(text(row, "SWCH"), QStringLiteral("9.8")) << which;
    // Mean head over length: 9.8 / 10.
    EXPECT_EQ(text(row, "SLPJ"), QStringLiteral("0.98")) << which;
    EXPECT_EQ(text(row, "JGSJ"), QStringLiteral("300")) << which;
    EXPECT_EQ(text(row, "JZXS"), QStringLiteral("1.133")) << which;
    // 150 × 10 / (78.5 × 9.8 × 300) = 0.0064994.
    EXPECT_EQ(text(row, "STXS"), QStringLiteral("6.499E-03")) << which;
    // Taken from the unrounded k: 0.0064994 × 1.133 = 0.007364, while the rounded 0.006499 would
    // end in 7.363E-03.
    EXPECT_EQ(text(row, "STXS20"), QStringLiteral("7.364E-03")) << which;
  } while (std::next_permutation(order.begin(), order.end()));
}

namespace {
// A complete falling-head row of the worked example.
Row fullFallingRow() {
  Row row;
  for (const Step& s : Group{{"KSSJS", 10}, {"KSSJF", 0}, {"KSSJM", 0}, {"ZLSJS", 10}, {"ZLSJF", 10}, {"ZLSJM", 0},
                             {"KSST", 150.0}, {"ZLST", 120.0}, {"SW", 15.5}})
    enter(row, fallingHead(kFalling), s.field, s.value);
  return row;
}
// The start minutes and all seconds are left out on purpose of brevity: missing ones count as 0,
// so the time is still 10:00:00 to 10:05:00, 300 s.
Row fullConstantRow() {
  Row row;
  for (const Step& s : Group{{"KSSJS", 10}, {"ZLSJS", 10}, {"ZLSJF", 5}, {"CYGSW1", 80.0}, {"CYGSW2", 70.0}, {"CYGSW3", 60.4},
                             {"STSL", 150.0}, {"PJSW", 15.0}})
    enter(row, constantHead(kConstant), s.field, s.value);
  return row;
}
}  // namespace

TEST(PermeabilityRow, FallingHeadEdgesOfAFilledRow) {
  // One edit on a filled row. The expected texts cover the whole computed part of the row, so a
  // case also fails when a cell that should have stayed is touched.
  struct Case {
    const char* what;
    FallingHeadSetup setup;
    const char* field;
    QVariant value;
    // Expected texts after the edit ("" = empty).
    const char *jgsj, *stsx, *jzxs, *stxs, *stxs20;
    // True when the edit must return at least one message; the wording is not checked.
    bool message;
  };
  // No value for a means an apparatus that is not listed, which differs from the zero area below:
  // the first stops the computation, the second lets it run and report.
  const FallingHeadSetup unlisted{std::nullopt, QStringLiteral("4"), QStringLiteral("30")};
  const FallingHeadSetup noArea{0.5, QStringLiteral("4"), QStringLiteral("0")};
  // An end of 09:10 after a start of 10:00 counts 23 h 10 min, 83400 s, and k falls to 1.8E-07. A
  // start of 10:05 halves the time to 300 s and doubles k. At 40 °C the table's 0.000001 rounds to
  // nothing, so ratio and k20 are empty without a message, unlike 45 °C and 4 °C, which lie
  // outside the table. With the unlisted apparatus an end of 10:20 leaves even the time at 600;
  // with zero area the time does become 1200.
  const Case cases[] = {
      {"end equal to start keeps the time", kFalling, "ZLSJF", 0, "600", "0.09691", "1.1185", "2.477E-05", "2.770E-05", true},
      {"end before start is on the next day", kFalling, "ZLSJS", 9, "83400", "0.09691", "1.1185", "1.8E-07", "2.0E-07", false},
      {"a later start: time and coefficients follow", kFalling, "KSSJF", 5, "300", "0.09691", "1.1185", "4.953E-05", "5.540E-05", false},
      {"equal heads clear the ratio only", kFalling, "ZLST", 150.0, "600", "", "1.1185", "2.477E-05", "2.770E-05", false},
      {"rising head clears the ratio only", kFalling, "ZLST", 160.0, "600", "", "1.1185", "2.477E-05", "2.770E-05", false},
      {"temperature at a table row", kFalling, "SW", 16.0, "600", "0.09691", "1.104", "2.477E-05", "2.734E-05", false},
      {"temperature cleared empties ratio and k20", kFalling, "SW", QVariant(), "600", "0.09691", "", "2.477E-05", "", false},
      {"temperature above the table", kFalling, "SW", 45.0, "600", "0.09691", "", "2.477E-05", "", true},
      {"temperature below the table", kFalling, "SW", 4.0, "600", "0.09691", "", "2.477E-05", "", true},
      {"a ratio of nothing in the table", kFalling, "SW", 40.0, "600", "0.09691", "", "2.477E-05", "", false},
      {"unlisted apparatus computes nothing", unlisted, "ZLSJF", 20, "600", "0.09691", "1.1185", "2.477E-05", "2.770E-05", false},
      {"zero area: empty coefficients and a word", noArea, "ZLSJF", 20, "1200", "0.09691", "1.1185", "", "", true},
  };
  for (const Case& c : cases) {
    // A fresh row per case, filled under kFalling, so a case with another setup shows what one
    // edit does to results computed earlier.
    Row row = fullFallingRow();
    const QStringList messages = enter(row, fallingHead(c.setup), c.field, c.value);
    // An expected "" matches an absent cell too, because a null and an empty QString compare
    // equal.
    EXPECT_EQ(text(row, "JGSJ"), QString::fromUtf8(c.jgsj)) << c.what;
    EXPECT_EQ(text(row, "STSX"), QString::fromUtf8(c.stsx)) << c.what;
    EXPECT_EQ(text(row, "JZXS"), QString::fromUtf8(c.jzxs)) << c.what;
    EXPECT_EQ(text(row, "STXS"), QString::fromUtf8(c.stxs)) << c.what;
    EXPECT_EQ(text(row, "STXS20"), QString::fromUtf8(c.stxs20)) << c.what;
    EXPECT_EQ(!messages.isEmpty(), c.message) << c.what;
  }
}

TEST(PermeabilityRow, FallingHeadRecalcFillsARowTypedBeforeItsApparatus) {
  // Readings typed while no apparatus was chosen: only the cells typed.
  Row row;
  const FallingHeadSetup none{std::nullopt, QStringLiteral("4"), QStringLiteral("30")};
  for (const Step& s : Group{{"KSSJS", 10}, {"ZLSJS", 10}, {"ZLSJF", 10}, {"KSST", 150.0}, {"ZLST", 120.0}, {"SW", 15.5}})
    enter(row, fallingHead(none), s.field, s.value);
  EXPECT_EQ(text(row, "JGSJ"), QString());
  EXPECT_EQ(text(row, "STXS"), QString());
  // Choosing it computes the whole row, as typed in order.
  Outcome o = fallingHeadRecalc(row, kFalling, kWater);
  // A recalculation only returns its changes; the row stays as it was until they are applied.
  for (const Change& c : o.changes) row[c.field] = c.value;
  EXPECT_EQ(text(row, "JGSJ"), QStringLiteral("600"));
  EXPECT_EQ(text(row, "STXS"), QStringLiteral("2.477E-05"));
  EXPECT_EQ(text(row, "STXS20"), QStringLiteral("2.770E-05"));
  // A new height: both coefficients follow; without a ratio k20 goes.
  o = fallingHeadRecalc(row, {0.5, QStringLiteral("2"), QStringLiteral("30")}, kWater);
  // Half the height gives half of 2.4766E-05. valueAfter reads the cell as the outcome would leave
  // it, and this outcome is not applied to the row.
  EXPECT_EQ(cellText(o.valueAfter(row, QStringLiteral("STXS"))), QStringLiteral("1.238E-05"));
  row.remove(QStringLiteral("SW"));
  o = fallingHeadRecalc(row, kFalling, kWater);
  EXPECT_TRUE(o.valueAfter(row, QStringLiteral("STXS20")).isNull());
  EXPECT_TRUE(o.valueAfter(row, QStringLiteral("JZXS")).isNull());
  // An unlisted apparatus never counts as a = 0.
  EXPECT_TRUE(fallingHeadRecalc(fullFallingRow(), {std::nullopt, QStringLiteral("4"), QStringLiteral("30")}, kWater).changes.isEmpty());
}

TEST(PermeabilityRow, FallingHeadRecalcWithoutItsHeaderLeavesNoCoefficient) {
  // The header the readings' k rests on taken away: the row keeps its
  // readings and what they give alone, never a k of a height, area or
  // apparatus that is gone. A number still being typed computes nothing, and
  // a row without readings keeps the k typed from another instrument.
  Row typed;
  typed[QStringLiteral("STXS")] = QStringLiteral("3.0E-05");
  // 3.0E-05 × 1.1185 would be 3.356E-05, so finding 3.3E-05 again proves the typed k20 was left
  // alone and not derived from the temperature.
  typed[QStringLiteral("STXS20")] = QStringLiteral("3.3E-05");
  typed[QStringLiteral("SW")] = 15.5;
  FallingHeadSetup noApparatus{std::nullopt, QStringLiteral("4"), QStringLiteral("30")};
  // The flag separates "none chosen" from "chosen but unlisted"; both have no value for a. The
  // first clears the coefficients with a message, the second changes nothing.
  noApparatus.noApparatus = true;
  struct Case {
    const char* what;
    Row row;
    FallingHeadSetup setup;
    const char* stxs;
    const char* stxs20;
    bool message;
  };
  const std::vector<Case> cases{
      {"height gone", fullFallingRow(), {0.5, QString(), QStringLiteral("30")}, "", "", true},
      {"area gone", fullFallingRow(), {0.5, QStringLiteral("4"), QStringLiteral(" ")}, "", "", true},
      {"no apparatus", fullFallingRow(), noApparatus, "", "", true},
      {"unlisted apparatus", fullFallingRow(), {std::nullopt, QStringLiteral("4"), QStringLiteral("30")}, "2.477E-05",
       "2.770E-05", false},
      {"no readings, area gone", typed, {0.5, QStringLiteral("4"), QString()}, "3.0E-05", "3.3E-05", false},
  };
  for (const Case& c : cases) {
    Row row = c.row;
    const Outcome o = fallingHeadRecalc(row, c.setup, kWater);
    for (const Change& ch : o.changes) row[ch.field] = ch.value;
    EXPECT_EQ(text(row, "STXS"), QString::fromUtf8(c.stxs)) << c.what;
    EXPECT_EQ(text(row, "STXS20"), QString::fromUtf8(c.stxs20)) << c.what;
    EXPECT_EQ(!o.messages.isEmpty(), c.message) << c.what;
    // Only rows with heads have a time and a ratio to keep. These need no header, so they must
    // survive its loss.
    if (c.row.contains(QStringLiteral("KSST"))) {
      EXPECT_EQ(text(row, "JGSJ"), QStringLiteral("600")) << c.what;
      EXPECT_EQ(text(row, "STSX"), QStringLiteral("0.09691")) << c.what;
    }
  }
}

TEST(PermeabilityRow, ConstantHeadEdgesOfAFilledRow) {
  struct Case {
    const char* what;
    ConstantHeadSetup setup;
    const char* field;
    QVariant value;
    const char *swch1, *swch2, *swch, *jzxs, *stxs, *stxs20;
    bool message;
  };
  const ConstantHeadSetup noArea{QStringLiteral("0"), QStringLiteral("10.0")};
  // Level 2 at 80 makes the first difference 0, so the old 10 stays; the second becomes 80 − 60.4
  // = 19.6, the mean 14.8 and k 150 × 10 / (78.5 × 14.8 × 300) = 4.304E-03. Typing 12 over a
  // difference leaves the mean at 9.8, not 10.8. Level 2 enters both differences, so clearing it
  // empties both; clearing level 3 empties only the second, but the mean needs the two.
  const Case cases[] = {
      {"level 2 up to level 1 keeps the first difference", kConstant, "CYGSW2", 80.0, "10", "19.6", "14.8", "1.133",
       "4.304E-03", "4.876E-03", false},
      {"a hand-made difference computes nothing", kConstant, "SWCH1", 12.0, "12", "9.6", "9.8", "1.133", "6.499E-03",
       "7.364E-03", false},
      {"end equal to start keeps the time", kConstant, "ZLSJF", 0, "10", "9.6", "9.8", "1.133", "6.499E-03",
       "7.364E-03", true},
      {"more water, larger coefficients", kConstant, "STSL", 300.0, "10", "9.6", "9.8", "1.133", "1.2999E-02",
       "1.4728E-02", false},
      {"temperature above the table", kConstant, "PJSW", 45.0, "10", "9.6", "9.8", "", "6.499E-03", "", true},
      {"temperature cleared empties ratio and k20", kConstant, "PJSW", QVariant(), "10", "9.6", "9.8", "", "6.499E-03",
       "", false},
      {"zero area: empty coefficients and a word", noArea, "STSL", 100.0, "10", "9.6", "9.8", "1.133", "", "", true},
      // A level gone takes the differences read with it along, and all that rests on them.
      {"level 3 cleared", kConstant, "CYGSW3", QVariant(), "10", "", "", "1.133", "", "", false},
      {"level 2 cleared", kConstant, "CYGSW2", QVariant(), "", "", "", "1.133", "", "", false},
  };
  for (const Case& c : cases) {
    Row row = fullConstantRow();
    const QStringList messages = enter(row, constantHead(c.setup), c.field, c.value);
    EXPECT_EQ(text(row, "SWCH1"), QString::fromUtf8(c.swch1)) << c.what;
    EXPECT_EQ(text(row, "SWCH2"), QString::fromUtf8(c.swch2)) << c.what;
    EXPECT_EQ(text(row, "SWCH"), QString::fromUtf8(c.swch)) << c.what;
    EXPECT_EQ(text(row, "JZXS"), QString::fromUtf8(c.jzxs)) << c.what;
    EXPECT_EQ(text(row, "STXS"), QString::fromUtf8(c.stxs)) << c.what;
    EXPECT_EQ(text(row, "STXS20"), QString::fromUtf8(c.stxs20)) << c.what;
    EXPECT_EQ(!messages.isEmpty(), c.message) << c.what;
  }
  // A new row with only levels 1 and 2: the first difference, nothing else.
  Row fresh;
  enter(fresh, constantHead(kConstant), "CYGSW1", 80.0);
  enter(fresh, constantHead(kConstant), "CYGSW2", 70.0);
  EXPECT_EQ(text(fresh, "SWCH1"), QStringLiteral("10"));
  EXPECT_EQ(text(fresh, "SWCH2"), QString());
  // One difference is not enough for a mean, so the gradient below stays empty as well.
  EXPECT_EQ(text(fresh, "SWCH"), QString());
  EXPECT_EQ(text(fresh, "SLPJ"), QString());
  // Differences corrected by hand to nothing: no mean head can carry k_T, and the pane says why.
  Row flat = fullConstantRow();
  // Both differences are zeroed directly, without an edit. Typing equal levels alone would keep
  // the old ones, as the first case above shows for level 2.
  flat[QStringLiteral("SWCH1")] = 0.0;
  flat[QStringLiteral("SWCH2")] = 0.0;
  flat[QStringLiteral("CYGSW1")] = 70.0;
  const QStringList why = enter(flat, constantHead(kConstant), "CYGSW3", 70.0);  // all three levels equal
  // A mean of zero is shown as 0 rather than blanked; only what would divide by it is emptied.
  EXPECT_EQ(text(flat, "SWCH"), QStringLiteral("0"));
  EXPECT_EQ(text(flat, "STXS"), QString());
  EXPECT_EQ(text(flat, "STXS20"), QString());
  EXPECT_FALSE(why.isEmpty());
  // Without a ratio a later edit leaves no k20 behind.
  Row noRatio = fullConstantRow();
  // PJSW stays at 15.0, yet an edit of the water quantity does not look the ratio up again. The
  // quantity typed next is unchanged, so k must come out the same while the old 7.364E-03 has to
  // go.
  noRatio.remove(QStringLiteral("JZXS"));
  enter(noRatio, constantHead(kConstant), "STSL", 150.0);
  EXPECT_EQ(text(noRatio, "STXS"), QStringLiteral("6.499E-03"));
  EXPECT_EQ(text(noRatio, "STXS20"), QString());
}

TEST(PermeabilityRow, ConstantHeadApparatusChangeKeepsHandMadeDifferences) {
  Row row = fullConstantRow();
  // The differences 10 and 9.6 would average 9.8. A recalculation that took the mean anew would
  // give a gradient of 1.225 and k = 8.163E-03, so the results below hold only if the 10.0 is used
  // as it stands.
  row[QStringLiteral("SWCH")] = 10.0;  // corrected by hand through its differences
  // Area first, then length: A 50 cm², L 8 cm.
  const Outcome o = constantHeadRecalc(row, {QStringLiteral("50.0"), QStringLiteral("8.0")}, kWater);
  for (const Change& c : o.changes) row[c.field] = c.value;
  EXPECT_EQ(text(row, "SWCH1"), QStringLiteral("10"));
  EXPECT_EQ(text(row, "SLPJ"), QStringLiteral("1.25"));  // 10.0 / 8.0
  // 150 × 8 / (10 × 50 × 300) = 0.008 cm/s; × 1.133 = 0.009064.
  EXPECT_EQ(text(row, "STXS"), QStringLiteral("8.000E-03"));
  EXPECT_EQ(text(row, "STXS20"), QStringLiteral("9.064E-03"));
}
