/*
 * Tables of inputs and exact results pin down the shared helpers for text, dates, colours, cell
 * numbers, messages and specimen lookups, mostly at their edge cases. The output variables are
 * often filled with a marker value first, to show whether a call replaces or keeps them. The
 * message test puts in its own sink and clock and must take both out again, and only the last test
 * builds an application with a project.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"
#include "peda/core/FormHost.h"

TEST(SharedRoutines, SplitString) {
  struct Case { const char* text; int result; QStringList parts; };
  // Empty parts are kept, so "a,b," gives three, and blanks around a part are trimmed. Text of
  // blanks alone counts as empty: result 0 and no parts.
  const Case cases[] = {
      {"a,b,", 1, {"a", "b", ""}},
      {"a,,b", 1, {"a", "", "b"}},
      {"  a , b  ", 1, {"a", "b"}},
      {"   ", 0, {}},
      {"", 0, {}},
      {"单个", 1, {"单个"}},
  };
  for (const Case& c : cases) {
    // The stale entry must vanish even when the result is 0, so the list is replaced and not
    // appended to.
    QStringList parts{"stale"};
    EXPECT_EQ(SplitString(QString::fromUtf8(c.text), QLatin1Char(','), &parts), c.result) << c.text;
    EXPECT_EQ(parts, c.parts) << c.text;
  }
}

TEST(SharedRoutines, TrailingNumberColourAndDate) {
  struct Split { const char* text; int number; const char* prefix; };
  // Only digits at the very end count, so "ZK-3A" gives 0 and stays whole as the prefix. Leading
  // zeros are lost: "ZK007" gives 7. A number too large for an int stops at 2147483647.
  const Split splits[] = {{"ZK12", 12, "ZK"}, {"ZK007", 7, "ZK"}, {"123", 123, ""}, {"ZK-3A", 0, "ZK-3A"},
                          {"", 0, ""},        {"钻孔5", 5, "钻孔"}, {"ZK99999999999999", 2147483647, "ZK"}};
  for (const Split& s : splits) {
    QString prefix;
    EXPECT_EQ(SplitTrailingNumber(QString::fromUtf8(s.text), &prefix), s.number) << s.text;
    EXPECT_EQ(prefix, QString::fromUtf8(s.prefix)) << s.text;
  }

  struct Colour { const char* text; QColor colour; };
  // A component beyond a byte wraps, 300 - 256 = 44, and text without three components gives
  // black.
  const Colour colours[] = {{"234, 234, 234", QColor(234, 234, 234)}, {"0,0,255", QColor(0, 0, 255)},
                            {"1,2", QColor(0, 0, 0)},                 {"", QColor(0, 0, 0)},
                            {"300,0,0", QColor(44, 0, 0)}};
  for (const Colour& c : colours) EXPECT_EQ(ParseColorText(QString::fromUtf8(c.text)), c.colour) << c.text;
  EXPECT_EQ(ColorText(QColor(166, 202, 240)), QStringLiteral("166,202,240"));

  struct Date { const char* text; bool ok; QDate date; };
  const Date dates[] = {{"2008-3-5", true, QDate(2008, 3, 5)},
                        {"2008-03-05", true, QDate(2008, 3, 5)},
                        {"2008-13-40", false, {}},  // refused, not rolled over into 2009
                        {"2008-2-30", false, {}},
                        {"20080305", false, {}},
                        {"2008-3", false, {}}};
  for (const Date& d : dates) {
    // The 1999 date shows that refused text leaves the caller's date untouched.
    QDate out(1999, 1, 1);
    EXPECT_EQ(ParseDateText(QString::fromUtf8(d.text), &out), d.ok) << d.text;
    EXPECT_EQ(out, d.ok ? d.date : QDate(1999, 1, 1)) << d.text;
  }
  // Months and days are written without padding, so "2008-03-05" read and written again becomes
  // "2008-3-5".
  EXPECT_EQ(FormatDateText(QDate(2008, 3, 5)), QStringLiteral("2008-3-5"));
}

TEST(SharedRoutines, NumbersForCells) {
  struct Trunc { double v; int decimals; double expected; };
  // Digits are cut towards zero, so -2.789 gives -2.78 where rounding down would give -2.79. In
  // binary 0.29 * 100 falls just below 29, and a plain cut would give 0.28. 3e9 with two decimals
  // passes through 3e11 if scaled, far beyond a 32-bit integer.
  const Trunc truncs[] = {{2.789, 2, 2.78}, {-2.789, 2, -2.78}, {0.29, 2, 0.29}, {1.999, 0, 1.0}, {3e9, 2, 3e9}};
  for (const Trunc& t : truncs) EXPECT_DOUBLE_EQ(TruncateToDecimals(t.v, t.decimals), t.expected) << t.v;

  struct Blank { QVariant in; QVariant out; };
  // Null, empty text and zero, as number or as text, all become null, and 5e-7 counts as zero.
  // Other values keep their type: "-2" stays text.
  const Blank blanks[] = {
      {QVariant(), QVariant()},           {QString(), QVariant()},        {QVariant(0.0), QVariant()},
      {QVariant(-1.5), QVariant(-1.5)},   {QVariant(0.5), QVariant(0.5)}, {QStringLiteral("0.000"), QVariant()},
      {QVariant(5e-7), QVariant()},       {QStringLiteral("-2"), QStringLiteral("-2")},
  };
  for (const Blank& b : blanks) EXPECT_EQ(SetColumnValueBlankIfZero(b.in), b.out) << b.in.toString().toStdString();
}

TEST(SharedRoutines, OutputMessageDropsRepeatsWithinOneSecond) {
  QStringList pane;
  qint64 now = 1000;
  SetMessageSink([&](const QString& line) { pane << line; });
  // The clock is a variable moved by hand, so the test needs no waiting.
  SetMessageClock([&] { return now; });
  OutputMessage(QStringLiteral("A"));
  OutputMessage(QStringLiteral("A"));  // same second: dropped
  now += 1;
  OutputMessage(QStringLiteral("A"));  // one second later: still dropped
  OutputMessage(QStringLiteral("B"));
  // A is shown again within the same second because B came between: a repeat is measured against
  // the message just before it.
  OutputMessage(QStringLiteral("A"));
  now += 2;
  OutputMessage(QStringLiteral("A"));  // two seconds: shown again
  // A message is split into lines and its inner empty line is kept, while the blank message after
  // it adds nothing.
  OutputMessage(QStringLiteral("x\n\ny"));
  OutputMessage(QStringLiteral("   "));
  EXPECT_EQ(pane, (QStringList{"A", "B", "A", "A", "x", "", "y"}));

  // Repeated every second for a minute: one line.
  pane.clear();
  // Each dropped repeat must restart the interval. Counted from the line last shown, the message
  // would appear again at i = 2.
  for (int i = 0; i < 60; ++i, ++now) OutputMessage(QStringLiteral("每秒一次"));
  EXPECT_EQ(pane, QStringList{"每秒一次"});
  // Both callbacks refer to this test's local variables, so they must be removed before those go.
  SetMessageSink(nullptr);
  SetMessageClock(nullptr);
}

TEST(SharedRoutines, SpecimenLookupsAndCombos) {
  PedaTestApp t;
  t.createProject(QStringLiteral("P-1"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
  // The apostrophe would end a quoted SQL literal early, so this borehole shows that names reach
  // the statement intact.
  t.addSpecimen(QStringLiteral("O'ZK"), QStringLiteral("2"), 2.5);
  EXPECT_EQ(CountSpecimenRows(QStringLiteral("zk1"), QStringLiteral("1"), QStringLiteral("ShiYang")), 1);
  EXPECT_EQ(CountSpecimenRows(QStringLiteral("O'ZK"), QStringLiteral("2"), QStringLiteral("ShiYang")), 1);
  EXPECT_EQ(CountSpecimenRows(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("ShiYang"), QStringLiteral("SY_HSL <> 0")), 1);
  EXPECT_EQ(CountSpecimenRows(QStringLiteral("O'ZK"), QStringLiteral("2"), QStringLiteral("ShiYang"), QStringLiteral("SY_HSL <> 0")), 0);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("打不开NoTable数据表"));
    // A table that cannot be opened gives -1, distinct from 0 for no matching rows.
    EXPECT_EQ(CountSpecimenRows(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("NoTable")), -1);
  }

  QComboBox combo;
  combo.addItem(QStringLiteral("old"));
  QStringList zk, sy, lab;
  // The condition on SY_HSL leaves out the second specimen, so one item is expected, and it
  // replaces "old".
  const QString sql = QStringLiteral("select ZKBH, SYBH, SNBH from ShiYang where GCSY = ? and SY_HSL <> 0 order by ZKH, ZKV, SYSD");
  FillSpecimenCombo(&combo, sql, {formHost().Project().id}, &zk, &sy, &lab);
  EXPECT_EQ(zk, QStringList{"ZK1"});
  EXPECT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("ZK1-1  ZK1-1"));
  FillSpecimenCombo(&combo, sql, {-99}, &zk, &sy, &lab);  // no rows: items stay, one empty item added
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(zk, QStringList{" "});

  QComboBox staff;
  FillStaffCombo(&staff);
  EXPECT_GE(staff.count(), 3);
}
