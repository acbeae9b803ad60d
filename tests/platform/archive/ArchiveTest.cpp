/*
 * Checks the bytes ArchiveWriter produces against hex written out by hand, then feeds bytes to
 * ArchiveReader and compares the values. Most tests go both ways, so a mistake shared by writer
 * and reader still shows against the pinned bytes. The wide-text and short-data tests build their
 * input by hand and use the reader alone. Values carry no tags, so they must be read in the order
 * they were written.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "platform/archive/Archive.h"

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

}  // namespace

// Each prefix form at its borders, read back to the same text.
TEST(Archive, StringPrefixFormsAtTheirBorders) {
  struct Case {
    int length;
    QByteArray prefix;
  };
  // A length below 255 takes one byte; from there 0xFF leads a little-endian word. 0xFFFE already
  // needs the four-byte form, because FF FE FF marks wide text. 70000 is 0x11170, hence 70 11 01
  // 00.
  const Case cases[] = {
      {0, hex("00")},           {1, hex("01")},           {254, hex("fe")},
      {255, hex("ffff00")},     {0xFFFD, hex("fffdff")},  {0xFFFE, hex("ffffff" "feff0000")},
      {70000, hex("ffffff" "70110100")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // 'x' is one byte in GBK, so the character count is also the byte count the prefix holds.
    const QString text(c.length, QLatin1Char('x'));
    ArchiveWriter w;
    w.writeString(text);
    ASSERT_EQ(w.data().left(c.prefix.size()).toHex(), c.prefix.toHex());
    ASSERT_EQ(w.size(), c.prefix.size() + c.length);
    ArchiveReader r(w.data());
    QString back;
    ASSERT_TRUE(r.readString(&back));
    EXPECT_EQ(back, text);
    EXPECT_TRUE(r.atEnd());
  }
}

// A count has no wide-text marker to avoid, so 0xFFFE still fits the word; only 0xFFFF, the escape
// itself, moves to the four bytes after it.
TEST(Archive, CountsShortAndLong) {
  const struct {
    quint32 n;
    QByteArray bytes;
  } cases[] = {{0, hex("0000")}, {0xFFFE, hex("feff")}, {0xFFFF, hex("ffff" "ffff0000")}, {0x12345, hex("ffff" "45230100")}};
  for (const auto& c : cases) {
    ArchiveWriter w;
    w.writeCount(c.n);
    EXPECT_EQ(w.data().toHex(), c.bytes.toHex()) << c.n;
    ArchiveReader r(w.data());
    quint32 back = 0;
    ASSERT_TRUE(r.readCount(&back));
    EXPECT_EQ(back, c.n);
  }
}

TEST(Archive, ChineseTextIsGbkAndNumbersLittleEndian) {
  ArchiveWriter w;
  w.writeString(QStringLiteral("宋体"));
  w.writeInt(-2);
  w.writeFloat(11.0f);
  w.writeDouble(1.5);
  w.writeWord(0x1234);
  // The leading 04 counts GBK bytes, not the two characters.
  EXPECT_EQ(w.data().toHex(), QByteArray("04cbcecce5" "feffffff" "00003041" "000000000000f83f" "3412"));
  ArchiveReader r(w.data());
  QString s;
  qint32 i = 0;
  float f = 0;
  double d = 0;
  quint16 word = 0;
  // Results go unchecked here because a failed read stays failed, so the single ok() below covers
  // all five.
  r.readString(&s);
  r.readInt(&i);
  r.readFloat(&f);
  r.readDouble(&d);
  r.readWord(&word);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(s, QStringLiteral("宋体"));
  EXPECT_EQ(i, -2);
  EXPECT_EQ(f, 11.0f);
  EXPECT_EQ(d, 1.5);
  EXPECT_EQ(word, 0x1234);
}

TEST(Archive, EveryCharacterComesBackAndGbkTextKeepsItsBytes) {
  const struct {
    const char* name;
    QString text;
    QByteArray hex;      // empty: not pinned
    const char* unkept;  // the characters named as written '?'; empty: none
    QString back;        // as read back; null: the text itself
  } cases[] = {
      {"GBK text: GBK's bytes", QStringLiteral("湿密度(g/cm)"), QByteArray("0ccaaac3dcb6c828672f636d29"), "", {}},
      {"superscript three", QStringLiteral("湿密度(g/cm³)"), QByteArray(), "", {}},
      {"superscript two and a rare ideograph", QStringLiteral("面积(cm²) 𠀀"), QByteArray(), "", {}},
      {"a lone surrogate half", QStringLiteral("含水率") + QChar(0xD800), QByteArray(), "U+D800",
       QStringLiteral("含水率?")},
      // GBK's private-use code of FE51, which GB18030 gave to another character.
      {"a private-use character GB18030 moved", QStringLiteral("含水率") + QChar(0xE816),
       QByteArray("07baaccbaec2ca3f"), "U+E816", QStringLiteral("含水率?")},
      {"moved ones and a half, each named once",
       QStringLiteral("含") + QChar(0xE78D) + QChar(0xDC01) + QStringLiteral("水") + QChar(0xE78D) + QChar(0xE864) +
           QStringLiteral("𠀀"),
       QByteArray(), "U+E78D U+DC01 U+E864", QStringLiteral("含??水??𠀀")},
  };
  for (const auto& c : cases) {
    ArchiveWriter w;
    bool lossy = false;
    w.writeString(c.text, &lossy);
    const QString unkept = QString::fromLatin1(c.unkept);
    EXPECT_EQ(lossy, !unkept.isEmpty()) << c.name;
    EXPECT_EQ(w.unkept(), unkept) << c.name;
    if (!c.hex.isEmpty()) EXPECT_EQ(w.data().toHex(), c.hex) << c.name;
    ArchiveReader r(w.data());
    QString back;
    ASSERT_TRUE(r.readString(&back)) << c.name;
    // Each lost character reads back as one '?', repeats included: the last case names three but
    // shows four.
    EXPECT_EQ(back, c.back.isNull() ? c.text : c.back) << c.name;
  }
}

TEST(Archive, ReadsWideTextAfterItsMarker) {
  // 0xFF 0xFFFE, then a one-byte count of UTF-16 characters.
  ArchiveReader r(hex("fffeff" "02" "8b5b534f" "07"));
  QString s;
  ASSERT_TRUE(r.readString(&s));
  EXPECT_EQ(s, QStringLiteral("宋体"));
  // The count 2 means four bytes of text; reading 07 next proves the reader stopped exactly at
  // their end.
  quint8 b = 0;
  ASSERT_TRUE(r.readByte(&b));
  EXPECT_EQ(b, 7);
}

// A read that does not fit fails, leaves its output alone and every later
// read fails too; no length taken from the data is trusted.
TEST(Archive, ShortDataFailsAndStaysFailed) {
  // In turn: no prefix at all, five bytes promised but three present, a word length cut in half, a
  // length of 0x7FFFFFFF with nothing behind it, and ten wide characters promised with one
  // present.
  const QByteArray cases[] = {hex(""), hex("05616263"), hex("ffff"), hex("ffffffffffff7f"), hex("fffeff0a4100")};
  for (const QByteArray& data : cases) {
    SCOPED_TRACE(data.toHex().toStdString());
    ArchiveReader r(data);
    QString s = QStringLiteral("unchanged");
    EXPECT_FALSE(r.readString(&s));
    EXPECT_EQ(s, QStringLiteral("unchanged"));
    EXPECT_FALSE(r.ok());
    quint8 b = 0;
    EXPECT_FALSE(r.readByte(&b));
  }
  ArchiveReader r(hex("0100"));
  EXPECT_TRUE(r.canHold(2, 1));
  EXPECT_FALSE(r.canHold(3, 1));
  // The product, 17179869180, does not fit in 32 bits, so the check must hold without wrapping.
  EXPECT_FALSE(r.canHold(0xFFFFFFFFull, 4));
}
