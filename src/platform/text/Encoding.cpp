#include "platform/text/Encoding.h"

#include <iconv.h>

#include <QList>

#include <cerrno>
#include <cstring>
#include <vector>

namespace text {
namespace {

// Converts with `replacement` for input that the target cannot hold or that
// is not valid in the source encoding.
QByteArray convert(const char* to, const char* from, const QByteArray& in, const QByteArray& replacement,
                   int unitSize, bool* lossy) {
  if (lossy) *lossy = false;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  QByteArray out;
  std::vector<char> buf(4096);
  char* inp = const_cast<char*>(in.constData());
  size_t inLeft = static_cast<size_t>(in.size());
  while (inLeft > 0) {
    char* outp = buf.data();
    size_t outLeft = buf.size();
    size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    out.append(buf.data(), static_cast<qsizetype>(buf.size() - outLeft));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: skip one input unit and mark the loss.
      if (lossy) *lossy = true;
      out.append(replacement);
      size_t skip = std::min<size_t>(static_cast<size_t>(unitSize), inLeft);
      inp += skip;
      inLeft -= skip;
    }
  }
  char* outp = buf.data();
  size_t outLeft = buf.size();
  iconv(cd, nullptr, nullptr, &outp, &outLeft);
  out.append(buf.data(), static_cast<qsizetype>(buf.size() - outLeft));
  iconv_close(cd);
  return out;
}

}  // namespace

QString fromGbk(const QByteArray& bytes, bool* lossy) {
  QByteArray u8 = convert("UTF-8", "GB18030", bytes, QByteArray("\xEF\xBF\xBD"), 1, lossy);
  return QString::fromUtf8(u8);
}

QByteArray toGbk(const QString& text, bool* lossy) {
  if (lossy) *lossy = false;
  if (text.isEmpty()) return {};  // an empty list has no data to copy from
  // UTF-32 input so that a character that cannot be converted is skipped whole.
  QByteArray u32;
  const auto ucs = text.toUcs4();
  u32.resize(ucs.size() * 4);
  memcpy(u32.data(), ucs.constData(), static_cast<size_t>(u32.size()));
  return convert("GBK", "UTF-32LE", u32, QByteArray("?"), 4, lossy);
}

QByteArray toGb18030(const QString& text, bool* lossy) {
  if (lossy) *lossy = false;
  if (text.isEmpty()) return {};
  // A lone surrogate has no code point: toUcs4 would make it U+FFFD, which
  // GB18030 holds, so it is marked here and written as '?'.
  QString clean = text;
  bool lost = false;
  for (qsizetype i = 0; i < clean.size(); ++i) {
    const QChar c = clean.at(i);
    if (c.isHighSurrogate() && i + 1 < clean.size() && clean.at(i + 1).isLowSurrogate()) {
      ++i;
      continue;
    }
    if (c.isSurrogate()) {
      clean[i] = QLatin1Char('?');
      lost = true;
    }
  }
  QByteArray u32;
  const auto ucs = clean.toUcs4();
  u32.resize(ucs.size() * 4);
  memcpy(u32.data(), ucs.constData(), static_cast<size_t>(u32.size()));
  bool convLost = false;
  const QByteArray out = convert("GB18030", "UTF-32LE", u32, QByteArray("?"), 4, &convLost);
  if (lossy) *lossy = lost || convLost;
  return out;
}

}  // namespace text
