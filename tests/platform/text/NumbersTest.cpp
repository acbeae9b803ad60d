#include <gtest/gtest.h>

#include <QByteArray>
#include <QVariant>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/text/Numbers.h"

TEST(Numbers, RoundAndTruncateTheDecimalValue) {
  struct Case { double v; int decimals; double rounded; double truncated; };
  const Case cases[] = {
      {2.675, 2, 2.68, 2.67},     // binary image 2.67499999…
      {0.29, 2, 0.29, 0.29},      // binary image 0.28999…
      {1.005, 2, 1.01, 1.0},
      {-2.5, 0, -3.0, -2.0},      // half away from zero; truncation toward zero
      {-0.125, 2, -0.13, -0.12},
      {9.995, 2, 10.0, 9.99},
      {123456.789, 1, 123456.8, 123456.7},
      {0.0004, 3, 0.0, 0.0},
      {3e10, 2, 3e10, 3e10},      // no int32 overflow
      {1e-20, 2, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(text::roundDecimal(c.v, c.decimals), c.rounded) << c.v << " @" << c.decimals;
    EXPECT_DOUBLE_EQ(text::truncateDecimal(c.v, c.decimals), c.truncated) << c.v << " @" << c.decimals;
  }
  EXPECT_TRUE(std::isnan(text::roundDecimal(NAN, 2)));
}

TEST(Numbers, TextConversionIgnoresLocale) {
  struct Case { const char* text; bool ok; double strict; double leading; };
  const Case cases[] = {
      {"12.5", true, 12.5, 12.5},  {" .5 ", true, 0.5, 0.5},   {"-1e3", true, -1000, -1000}, {"12.5kg", false, 0, 12.5},
      {"abc", false, 0, 0},        {"", false, 0, 0},          {"1,5", false, 0, 1},         {"inf", false, 0, 0},
      {"+3", true, 3, 3},          {"2e", false, 0, 2},
  };
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(text::parseNumber(QString::fromUtf8(c.text), &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.strict) << c.text;
    }
    EXPECT_DOUBLE_EQ(text::parseLeadingNumber(QString::fromUtf8(c.text)), c.leading) << c.text;
  }
  EXPECT_EQ(text::formatFixed(2.5, 2), QStringLiteral("2.50"));
  EXPECT_EQ(text::formatFixed(-0.001, 2), QStringLiteral("0.00"));
  EXPECT_EQ(text::formatFixed(NAN, 2), QString());
  // The shortest text that reads back, in plain decimals where a number is
  // of a laboratory's size.
  const std::pair<double, const char*> shortest[] = {
      {0.1, "0.1"},       {2.0, "2"},          {10.0, "10"},          {1600.0, "1600"},     {-250.0, "-250"},
      {0.00125, "0.00125"}, {12.5, "12.5"},    {1e15, "1e+15"},       {1.5e-5, "1.5e-05"},  {0.0, "0"},
      {1.0 / 3.0, "0.333333333333333"},        {9.9999999999999995, "10"}, {123456789.0, "123456789"},
  };
  for (const auto& [v, text] : shortest) EXPECT_EQ(text::shortestText(v), QString::fromLatin1(text)) << v;
  EXPECT_TRUE(text::shortestText(NAN).isEmpty());
}

// Fixed texts are exactly printf's "%.*f" (the exact decimal value of the
// double, rounded half to even where it lies halfway), except that a
// negative value shown as zero loses its sign.
TEST(Numbers, FixedTextIsPrintfsFixedText) {
  const auto printfFixed = [](double v, int decimals) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    QString s = QString::fromLatin1(buf);
    if (s.startsWith(QLatin1Char('-')) && s.mid(1).count(QLatin1Char('0')) + s.count(QLatin1Char('.')) == s.size() - 1)
      s.remove(0, 1);
    return s;
  };
  struct Case { double v; int decimals; const char* expected; };
  const Case cases[] = {
      {0.125, 2, "0.12"},   {0.375, 2, "0.38"},  {2.5, 0, "2"},        {3.5, 0, "4"},          {2.675, 2, "2.67"},
      {1.005, 2, "1.00"},   {-0.0, 3, "0.000"},  {-0.0004, 3, "0.000"}, {-0.0005, 3, "-0.001"}, {-0.5, 0, "0"},
      {-1.5, 0, "-2"},      {1e22, 1, "10000000000000000000000.0"},     {5e-324, 15, "0.000000000000000"},
      {123456789.125, 2, "123456789.12"},        {0.1, 15, "0.100000000000000"},             {1600, -3, "1600"},
      {12.5, 40, "12.500000000000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text::formatFixed(c.v, c.decimals), QString::fromLatin1(c.expected)) << c.v << " " << c.decimals;
  EXPECT_EQ(text::formatFixed(1.7976931348623157e308, 2).size(), 312);
  EXPECT_TRUE(text::formatFixed(INFINITY, 2).isEmpty());
  // Any double, and the values a laboratory stores, at every number of decimals.
  std::mt19937_64 random(20240507);
  std::uniform_real_distribution<double> reading(-5000.0, 5000.0);
  for (int i = 0; i < 100000; ++i) {
    const quint64 bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    const int decimals = static_cast<int>(random() % 16);
    if (std::isfinite(any)) {
      ASSERT_EQ(text::formatFixed(any, decimals), printfFixed(any, decimals)) << any << " " << decimals;
    }
    const double stored = std::round(reading(random) * 1000.0) / 1000.0;  // three decimals: many halfway cases
    ASSERT_EQ(text::formatFixed(stored, decimals % 4), printfFixed(stored, decimals % 4))
        << stored << " " << decimals % 4;
  }
}

// Messages, legends and captions write a number to a few decimals without
// the zeros that say nothing: the fixed text first (printf's rounding of the
// binary value), then its fraction trimmed.
TEST(Numbers, FixedThenTrimmedDropsOnlyZerosThatSayNothing) {
  struct Case { double v; int decimals; int minDecimals; const char* expected; };
  const Case cases[] = {
      {100.0, 3, 0, "100"},          // the point goes with the last zero
      {12.5, 3, 0, "12.5"},
      {-12.5, 6, 0, "-12.5"},
      {1000.0, 0, 0, "1000"},        // no fraction: the zeros of the whole number stay
      {0.0, 3, 0, "0"},
      {-0.0, 3, 0, "0"},             // negative zero writes no sign
      {-0.0004, 3, 0, "0"},          // nor a negative value that rounds to zero
      {-0.0015, 6, 0, "-0.0015"},
      {2.5, 0, 0, "2"},              // exact halves go to the even neighbour, as printf does
      {0.125, 2, 0, "0.12"},
      {0.0078125, 6, 0, "0.007812"},
      {2.675, 2, 0, "2.67"},         // the binary image 2.67499…, not the decimal value
      {0.1 + 0.2, 6, 0, "0.3"},
      {3.9, 6, 2, "3.90"},           // at least two decimals stay
      {3.952, 6, 2, "3.952"},
      {4.0, 6, 2, "4.00"},
      {7.0, 0, 2, "7"},              // nothing to keep when no decimal was written
      {1e20, 2, 0, "100000000000000000000"},
      {NAN, 3, 0, ""},
      {INFINITY, 3, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text::formatFixedTrimmed(c.v, c.decimals, c.minDecimals), QString::fromLatin1(c.expected))
        << c.v << " @" << c.decimals << " min " << c.minDecimals;

  struct TextCase { const char* fixed; int minDecimals; const char* expected; };
  const TextCase texts[] = {
      {"100", 0, "100"},     // no point: a whole number, left alone
      {"100.", 0, "100"},    {"150.50", 0, "150.5"}, {"0.000", 0, "0"}, {"-0.0", 0, "-0"},  // the text is not read
      {"3.900000", 2, "3.90"}, {"3.9", 2, "3.9"},     // nothing is added
      {"", 0, ""},           {"1.20.", 0, "1.20"},    // only the fraction after the last point
  };
  for (const TextCase& c : texts)
    EXPECT_EQ(text::trimFractionZeros(QString::fromLatin1(c.fixed), c.minDecimals), QString::fromLatin1(c.expected))
        << c.fixed << " min " << c.minDecimals;
}

// Stored values as the grids and the readers meet them: numbers of any
// width, texts, nulls; a bool is neither kind of number.
TEST(Numbers, StoredValuesAreToldApartAndReadAsNumbers) {
  struct Case { const char* name; QVariant v; bool integer; bool floating; bool ok; double number; };
  const Case cases[] = {
      {"int", QVariant(7), true, false, true, 7},
      {"long long", QVariant(qlonglong(1) << 40), true, false, true, 1099511627776.0},
      {"unsigned short", QVariant::fromValue<ushort>(3), true, false, true, 3},
      {"double", QVariant(2.5), false, true, true, 2.5},
      {"float", QVariant(0.5f), false, true, true, 0.5},
      {"bool", QVariant(true), false, false, true, 1},
      {"number text", QVariant(QStringLiteral(" 12.5 ")), false, false, true, 12.5},
      {"other text", QVariant(QStringLiteral("12.5kg")), false, false, false, 0},
      {"empty text", QVariant(QString()), false, false, false, 0},
      {"null", QVariant(), false, false, false, 0},
      {"bytes", QVariant(QByteArray("3")), false, false, true, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::isIntegerValue(c.v), c.integer) << c.name;
    EXPECT_EQ(text::isFloatingValue(c.v), c.floating) << c.name;
    double v = -1;
    EXPECT_EQ(text::numberFromValue(c.v, &v), c.ok) << c.name;
    EXPECT_DOUBLE_EQ(v, c.number) << c.name;
  }
}
