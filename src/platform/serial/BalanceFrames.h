#pragma once
// The data a laboratory balance sends over its serial line: frames of text
// such as "  +123.45 g\r\n" or "ST,GS,-  0.50 kg". These functions find the
// reading in a frame and cut the received byte stream into frames; they have
// no port and no timer, so they are tested on plain bytes.
//
// A reading is located by its decimal point (the first point with a digit
// beside it): the digits before and after it, and a '+' or '-' sign in front
// of those digits (blanks between sign and digits allowed, as many balances
// pad there). When "kg" follows the number (blanks between allowed) the
// reading is converted to grams and written with six decimals.

#include <QByteArray>
#include <QList>
#include <QString>

namespace serial {

struct BalanceFrame {
  enum Kind { Reading, NoNumber };
  Kind kind = NoNumber;
  QString reading;  // "+123.45", "-0.50", "1234.000000"; empty for NoNumber
  QByteArray raw;   // the frame as received (without its line end)
};

struct BalanceScan {
  bool found = false;     // a number with a decimal point was found
  bool complete = false;  // what follows the number is there, so its unit is known
  bool kilograms = false;
  QString reading;
  int end = 0;  // index just after the number and its unit
};

// Looks for the reading in `text` (one byte per character).
BalanceScan scanBalanceText(const QByteArray& text);
// The reading of one whole frame; false when it holds no number.
bool parseBalanceFrame(const QByteArray& frame, QString* reading);
// A frame's bytes as printable text for a message (control bytes as <hex>).
QString printableFrame(const QByteArray& frame);

// Cuts the received bytes into frames. A balance that ends its frames with
// CR or LF is read line by line; one that never sent a line end is read by
// its frame length: once that many bytes are held and a complete reading is
// among them, the reading and its unit form a frame. A frame that arrives in
// pieces is put together, and bytes after a complete frame are kept for the
// next one.
class BalanceFrameAssembler {
 public:
  explicit BalanceFrameAssembler(int frameLength = 16);
  void setFrameLength(int length);
  int frameLength() const { return m_nFrameLength; }

  // Adds received bytes; returns the frames they complete, in order.
  QList<BalanceFrame> feed(const QByteArray& bytes);
  // The line has gone quiet: the bytes held form one frame (none when blank).
  QList<BalanceFrame> flush();
  QByteArray pending() const { return m_buffer; }
  void clear();

  // Bytes held without a frame beyond this are given up as one frame.
  static constexpr int kMaxPending = 4096;

 private:
  void takeFrame(const QByteArray& frame, QList<BalanceFrame>* out) const;

  QByteArray m_buffer;
  int m_nFrameLength;
  bool m_bSawLineEnd = false;
};

}  // namespace serial
