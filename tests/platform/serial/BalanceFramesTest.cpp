/*
 * Checks how bytes sent by a balance become readings, without a serial port or a timer. The first
 * test hands whole frames to parseBalanceFrame and looks at the number taken from each. The second
 * feeds chunks to a BalanceFrameAssembler, as a line might deliver them, and compares both the
 * frames that come out and the bytes still waiting. There flush stands in for the line going
 * quiet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/serial/BalanceFrames.h"

using serial::BalanceFrame;
using serial::BalanceFrameAssembler;

TEST(BalanceFrames, ReadingOfOneFrame) {
  struct Case {
    const char* frame;
    const char* reading;  // nullptr: no number
  };
  // Grams keep the text as sent, plus sign included, while kilograms are converted to grams with
  // six decimals: +0001.234 kg becomes 1234.000000. A number needs a decimal point, so E01 and
  // +1234 g give none.
  const Case cases[] = {
      {"  +123.45 g", "+123.45"},
      {"-0.50 g", "-0.50"},
      {"1.234 kg", "1234.000000"},
      {"1.234kg", "1234.000000"},
      {"-0.500 kg", "-500.000000"},
      {"ST,GS,+0001.234 kg", "1234.000000"},
      // Balances that pad between the sign and the digits keep their sign.
      {"-    12.30 g", "-12.30"},
      {"S S     100.00 g", "100.00"},
      // The first reading of a frame counts.
      {"+1.00 g +2.00 g", "+1.00"},
      // "kg" counts only right after the number.
      {"kg 12.5 g", "12.5"},
      {"12.5 g (max 2 kg)", "12.5"},
      {"12.5", "12.5"},
      {".5 g", ".5"},
      {"12. g", "12."},
      // A point without a digit beside it is not a number.
      {"N.W. 7.25 g", "7.25"},
      {"ERR...", nullptr},
      {"E01", nullptr},
      {"+1234 g", nullptr},
      {"", nullptr},
      {"   ", nullptr},
  };
  for (const Case& c : cases) {
    // The marker text shows that the output is left alone when a frame has no number.
    QString reading = QStringLiteral("unchanged");
    const bool found = serial::parseBalanceFrame(QByteArray(c.frame), &reading);
    if (c.reading) {
      EXPECT_TRUE(found) << c.frame;
      EXPECT_EQ(reading, QString::fromLatin1(c.reading)) << c.frame;
    } else {
      EXPECT_FALSE(found) << c.frame;
      EXPECT_EQ(reading, QStringLiteral("unchanged")) << c.frame;
    }
  }
  // Control bytes appear as two hex digits in angle brackets, so noise can be shown on one line.
  EXPECT_EQ(serial::printableFrame("ab\x1b\r\n"), QStringLiteral("ab<1b><0d><0a>"));
}

namespace {
// Turns frames into short texts that compare easily: R: with the reading, or N: with the raw bytes
// made printable.
QStringList describe(const QList<BalanceFrame>& frames) {
  QStringList out;
  for (const BalanceFrame& f : frames)
    out << (f.kind == BalanceFrame::Reading ? QStringLiteral("R:") + f.reading : QStringLiteral("N:") + serial::printableFrame(f.raw));
  return out;
}
}  // namespace

TEST(BalanceFrames, AssemblesFramesFromWhatArrives) {
  struct Case {
    const char* name;
    int frameLength;
    std::vector<QByteArray> chunks;
    bool quietAtEnd;  // the line goes quiet after the last chunk
    QStringList frames;
    // Bytes that must still be waiting after the last chunk and, where asked for, the flush.
    QByteArray pending;
  };
  // The cases with length 6 split the frame after more than 6 bytes, so the length alone would
  // allow a cut there. It must wait all the same: "  +123." may go on with digits, and "1.234 k"
  // may become kg. In the fixed frames of 16 bytes the reading ends behind its unit, so the five
  // padding spaces stay pending in front of the next frame. An empty line gives no frame at all.
  const Case cases[] = {
      {"whole frame", 16, {"  +123.45 g\r\n"}, false, {"R:+123.45"}, ""},
      {"split in the integer part", 16, {"  +12", "3.45 g\r\n"}, false, {"R:+123.45"}, ""},
      {"split at the point", 6, {"  +123.", "45 g\r\n"}, false, {"R:+123.45"}, ""},
      {"split in the fraction", 6, {"  +123.4", "5 g\r\n"}, false, {"R:+123.45"}, ""},
      {"split between k and g", 6, {"1.234 k", "g\r\n"}, false, {"R:1234.000000"}, ""},
      {"byte by byte", 16, {"-", "0", ".", "5", "0", " ", "g", "\r", "\n"}, false, {"R:-0.50"}, ""},
      {"two readings at once", 16, {"+1.00 g\r\n+2.00 g\r\n"}, false, {"R:+1.00", "R:+2.00"}, ""},
      {"bytes after a reading are kept", 16, {"+1.00 g\r\n+2.0"}, false, {"R:+1.00"}, "+2.0"},
      {"the kept bytes end the next reading", 16, {"+1.00 g\r\n+2.0", "0 g\r\n"}, false, {"R:+1.00", "R:+2.00"}, ""},
      {"noise is a frame without number", 16, {"ERROR\r\n", "\r\n", "+3.10 g\r\n"}, false, {"N:ERROR", "R:+3.10"}, ""},
      {"noise in front of a reading", 16, {"\x02\x7f", "junk\r\n  +5.50 g\r\n"}, false, {"N:<02><7f>junk", "R:+5.50"}, ""},
      // A balance that sends no line ends is cut by its frame length.
      {"fixed frames", 16, {"+  123.45 g     ", "+  124.50 g     "}, false, {"R:+123.45", "R:+124.50"}, "     "},
      {"fixed frames, first one cut", 16, {"45 g     +  123.", "45 g     +  12"}, false, {"R:+123.45"}, "     +  12"},
      {"short frame ended by quiet", 16, {"+1.5 g"}, true, {"R:+1.5"}, ""},
      {"quiet inside a number", 16, {"+1.5"}, true, {"R:+1.5"}, ""},
      {"quiet after noise", 16, {"??"}, true, {"N:??"}, ""},
      // Once a line end was seen, only line ends and quiet end frames.
      {"line device waits for its line end", 4, {"+1.00 g\r\n", "+2.00 g  abc"}, false, {"R:+1.00"}, "+2.00 g  abc"},
      {"endless noise is given up", 16, {QByteArray(BalanceFrameAssembler::kMaxPending + 1, 'x')}, false,
       {"N:" + QString(BalanceFrameAssembler::kMaxPending + 1, QLatin1Char('x'))}, ""},
  };
  for (const Case& c : cases) {
    // Each case needs a new assembler, because one that has seen a line end no longer cuts by
    // length.
    BalanceFrameAssembler assembler(c.frameLength);
    QList<BalanceFrame> frames;
    // One chunk may complete no frame, one or several. They are collected in the order they come
    // out.
    for (const QByteArray& chunk : c.chunks) frames += assembler.feed(chunk);
    if (c.quietAtEnd) frames += assembler.flush();
    EXPECT_EQ(describe(frames), c.frames) << c.name;
    // Catches bytes that were dropped or kept too long even when the frames themselves are right.
    EXPECT_EQ(assembler.pending(), c.pending) << c.name;
  }
}
