/*
 * Checks conversion between QString and the Chinese encodings GBK and GB18030, together with the
 * flag that reports lost characters. The first test covers round trips and loss, the second
 * compares ASCII with what iconv itself produces, and the third runs lossy and clean conversions
 * in turn to show that none affects the next. iconvOnce opens and closes a converter of its own
 * for each call, so its results do not depend on any converter kept by the text functions.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <functional>

#include "platform/text/Encoding.h"

TEST(Encoding, GbkRoundTripsAndReportsLoss) {
  struct Case { const char* name; QString text; bool lossy; };
  const Case cases[] = {
      {"ascii", QStringLiteral("abc 1.25"), false},
      {"chinese", QStringLiteral("含水率(%) 土工试验"), false},
      {"empty", QString(), false},
      {"emoji outside GBK", QStringLiteral("样😀品"), true},
  };
  for (const Case& c : cases) {
    bool lossy = false;
    const QByteArray gbk = text::toGbk(c.text, &lossy);
    EXPECT_EQ(lossy, c.lossy) << c.name;
    // A lossy result cannot be turned back into the original text, so only the flag is checked for
    // it.
    if (!c.lossy) {
      EXPECT_EQ(text::fromGbk(gbk), c.text) << c.name;
    }
  }
  // 含 in GBK is BA AC.
  EXPECT_EQ(text::toGbk(QStringLiteral("含")), QByteArray("\xBA\xAC"));
  bool lossy = false;
  // BA opens a two-byte character whose second byte is missing. The text before it must survive
  // and the loss must be reported.
  EXPECT_EQ(text::fromGbk(QByteArray("a\xBA", 2), &lossy).left(1), QStringLiteral("a"));
  EXPECT_TRUE(lossy);
}

namespace {

// What glibc's converter itself makes of `in`, for comparison.
QByteArray iconvOnce(const char* to, const char* from, const QByteArray& in) {
  // iconv_open takes the target encoding first, then the source.
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << to << " from " << from;
  // Ample room for the conversions made here, so a single iconv call is enough and no loop for a
  // full buffer is needed.
  QByteArray out(in.size() * 4 + 16, '\0');
  char* inp = const_cast<char*>(in.constData());
  size_t inLeft = static_cast<size_t>(in.size());
  char* outp = out.data();
  size_t outLeft = static_cast<size_t>(out.size());
  EXPECT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<size_t>(-1)) << to << " from " << from;
  iconv_close(cd);
  // outLeft is the room not used. For 4 input bytes the buffer has 32; one byte written leaves 31,
  // and the result is cut to 1.
  out.truncate(out.size() - static_cast<qsizetype>(outLeft));
  return out;
}

}  // namespace

// ASCII takes a shorter road than the converter; it must end in the same bytes
// and texts, control characters and NUL included.
TEST(Encoding, AsciiComesOutAsTheConverterWritesIt) {
  for (int b = 0; b < 0x80; ++b) {
    SCOPED_TRACE(b);
    const QString one(QChar(static_cast<char16_t>(b)));
    // Views the four bytes of b as one UTF-32LE character, which holds on a little-endian machine:
    // 0x41 lies there as 41 00 00 00. Nothing is copied, so the view is good only while b keeps
    // its value.
    const QByteArray u32 = QByteArray::fromRawData(reinterpret_cast<const char*>(&b), 4);
    // The explicit count makes NUL an array of one byte instead of an empty one.
    const QByteArray byte(1, static_cast<char>(b));
    // Starts as true, and is set so again before each call, to catch a conversion that returns
    // without writing the flag.
    bool lossy = true;
    EXPECT_EQ(text::toGbk(one, &lossy), iconvOnce("GBK", "UTF-32LE", u32));
    EXPECT_FALSE(lossy);
    lossy = true;
    EXPECT_EQ(text::toGb18030(one, &lossy), iconvOnce("GB18030", "UTF-32LE", u32));
    EXPECT_FALSE(lossy);
    lossy = true;
    EXPECT_EQ(text::fromGbk(byte, &lossy), QString::fromUtf8(iconvOnce("UTF-8", "GB18030", byte)));
    EXPECT_FALSE(lossy);
  }
}

// The converters are kept between uses: a conversion that lost something or
// stopped inside a character leaves nothing behind for the next one.
TEST(Encoding, EachConversionStartsAfresh) {
  struct Step {
    const char* name;
    std::function<QByteArray(bool*)> convert;
    QByteArray expected;
    bool lossy;
  };
  // The order matters: each lossy step is followed by a clean one in the same direction. If the
  // lone BA of the first step stayed in the converter, the next input BA AC would be read as BA BA
  // followed by a stray AC.
  const Step steps[] = {
      {"GBK ending inside a character", [](bool* l) { return text::fromGbk(QByteArray("a\xBA", 2), l).toUtf8(); },
       QByteArray("a\xEF\xBF\xBD"), true},
      {"the character whole", [](bool* l) { return text::fromGbk(QByteArray("\xBA\xAC"), l).toUtf8(); },
       QStringLiteral("含").toUtf8(), false},
      {"GBK lacks the emoji", [](bool* l) { return text::toGbk(QStringLiteral("样😀"), l); }, QByteArray("\xD1\xF9?"),
       true},
      {"GBK after it", [](bool* l) { return text::toGbk(QStringLiteral("含"), l); }, QByteArray("\xBA\xAC"), false},
      {"GB18030 refuses a moved private-use character",
       [](bool* l) { return text::toGb18030(QString(QChar(0xE816)) + QStringLiteral("含"), l); },
       QByteArray("?\xBA\xAC"), true},
      {"GB18030 after it", [](bool* l) { return text::toGb18030(QStringLiteral("cm³"), l); },
       iconvOnce("GB18030", "UTF-8", QStringLiteral("cm³").toUtf8()), false},
  };
  // The second round also runs the first step after the last one, with converters that have all
  // been used.
  for (int round = 0; round < 2; ++round) {
    for (const Step& s : steps) {
      // Starts as the opposite of what is expected, so a flag left unwritten fails either way.
      bool lossy = !s.lossy;
      EXPECT_EQ(s.convert(&lossy).toHex(), s.expected.toHex()) << s.name << " round " << round;
      EXPECT_EQ(lossy, s.lossy) << s.name << " round " << round;
    }
  }
}
