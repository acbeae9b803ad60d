// printf-style formatting of the record writers' texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QLocale>

#include "platform/draw/PrintfFormat.h"

using draw::formatPrintf;

// Runs a table of format calls and compares each result with the exact text expected, covering
// plain conversions, widths and precisions of strings, arguments of another kind than the
// conversion, and fields left without a usable value.
TEST(PrintfFormat, FormatsLikePrintfWithQtStrings) {
  const QString name = QStringLiteral("某某大厦");
  struct Case {
    // Names the row in a failure message, as the loop below gives no other hint which case broke.
    const char* what;
    QString got;
    QString expected;
  };
  // Each call runs while the array is being built, before the first comparison. In the width rows,
  // 张三 takes 4 bytes, so %-8s adds 4 blanks after it; 李a takes 3, so %6s puts 3 before it. With
  // %.3s, 试 uses 2 bytes and the next character would need a fourth, so one character remains.
  const Case cases[] = {
      {"cohesion", formatPrintf(QStringLiteral("%.1fkPa"), 12.34f), QStringLiteral("12.3kPa")},
      {"angle with degree sign", formatPrintf(QStringLiteral("%.1f°"), 25.06), QStringLiteral("25.1°")},
      {"per cent after a value", formatPrintf(QStringLiteral("%.2f%s"), 37.5, "%"), QStringLiteral("37.50%")},
      {"Chinese string", formatPrintf(QStringLiteral("工程名称:%s       "), name),
       QStringLiteral("工程名称:某某大厦       ")},
      {"%% and integers", formatPrintf(QStringLiteral("%d%% of %ld, %05d, %x"), 50, 1234L, 42, 255),
       QStringLiteral("50% of 1234, 00042, ff")},
      {"%-\\n rule", formatPrintf(QStringLiteral("line%\n")), QStringLiteral("line\n")},
      {"lone % at the end", formatPrintf(QStringLiteral("100%")), QStringLiteral("100%")},
      {"unknown conversion shown", formatPrintf(QStringLiteral("a%yb")), QStringLiteral("a%yb")},
      {"%g and %e", formatPrintf(QStringLiteral("%g %.2e"), 0.0001, 12345.0), QStringLiteral("0.0001 1.23e+04")},
      {"%c of a code", formatPrintf(QStringLiteral("[%c]"), 0x6C34), QStringLiteral("[水]")},
      // Widths of %s count GBK bytes: a Chinese character is two.
      {"%s width in GBK bytes", formatPrintf(QStringLiteral("[%-8s]"), QStringLiteral("张三")),
       QStringLiteral("[张三    ]")},
      {"%s right aligned", formatPrintf(QStringLiteral("[%6s]"), QStringLiteral("李a")), QStringLiteral("[   李a]")},
      {"%s precision cuts whole characters", formatPrintf(QStringLiteral("[%.3s]"), QStringLiteral("试验者")),
       QStringLiteral("[试]")},
      {"* width", formatPrintf(QStringLiteral("[%*d]"), 4, 7), QStringLiteral("[   7]")},
      // Kinds that do not match the conversion are converted, not misread.
      {"double to %d truncates", formatPrintf(QStringLiteral("%d"), 3.9), QStringLiteral("3")},
      {"int to %.2f", formatPrintf(QStringLiteral("%.2f"), 3), QStringLiteral("3.00")},
      {"number to %s", formatPrintf(QStringLiteral("%s|%s"), 2.5, 7), QStringLiteral("2.5|7")},
      {"text to %.2f shown as it is", formatPrintf(QStringLiteral("%.2fg"), QStringLiteral("—")), QStringLiteral("—g")},
      // Missing arguments and values that are not numbers leave the field empty.
      {"missing argument", formatPrintf(QStringLiteral("a%sb%dc")), QStringLiteral("abc")},
      {"NaN", formatPrintf(QStringLiteral("%.2fkPa"), std::nan("")), QStringLiteral("kPa")},
      {"infinity", formatPrintf(QStringLiteral("%.3f"), std::numeric_limits<double>::infinity()), QString()},
  };
  // EXPECT_EQ does not end the test, so one run reports every row that differs.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(PrintfFormat, NumbersUseAPointWhateverTheLocale) {
  // A default-constructed QLocale copies the current default, so it has to be taken before the
  // next line replaces it.
  const QLocale saved;
  // German writes a decimal comma and groups thousands with a point, so a formatter following the
  // locale would show here.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QString s = formatPrintf(QStringLiteral("%.2f %g"), 1234.5, 0.25);
  // The default is shared by the whole process; putting it back keeps German out of later tests.
  QLocale::setDefault(saved);
  EXPECT_EQ(s, QStringLiteral("1234.50 0.25"));
}

TEST(PrintfFormat, GbkLengthCountsChineseAsTwoBytes) {
  // Four Chinese characters make 8 bytes and the blank 1.
  EXPECT_EQ(draw::gbkLength(QStringLiteral("工程名称 ")), 9);
  EXPECT_EQ(draw::gbkLength(QStringLiteral("ZK1 - 3")), 7);
  EXPECT_EQ(draw::gbkLength(QString()), 0);
}
