#include "platform/text/Encoding.h"

#include <iconv.h>

#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>

namespace text {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

enum Direction { kGbToUtf8, kUtf32ToGbk, kUtf32ToGb18030, kDirections };

// The converters of one thread, one per direction, opened at their first use
// and closed when the thread ends. Opening a converter loads glibc's GBK or
// GB18030 module and closing it unloads it again, which costs far more than
// converting a cell's text; a table converts thousands of them. Each use
// starts from the initial state, so no conversion sees what the one before
// left behind.
class ThreadConverters {
 public:
  ThreadConverters() {
    for (iconv_t& cd : m_cd) cd = kNoConverter;
  }
  ~ThreadConverters() {
    for (iconv_t cd : m_cd)
      if (cd != kNoConverter) iconv_close(cd);
  }
  ThreadConverters(const ThreadConverters&) = delete;
  ThreadConverters& operator=(const ThreadConverters&) = delete;

  // The converter of `direction` in its initial state; kNoConverter when
  // iconv has none (tried again at the next use).
  iconv_t get(Direction direction) {
    iconv_t& cd = m_cd[direction];
    if (cd == kNoConverter) {
      static const char* const kTo[kDirections] = {"UTF-8", "GBK", "GB18030"};
      static const char* const kFrom[kDirections] = {"GB18030", "UTF-32LE", "UTF-32LE"};
      cd = iconv_open(kTo[direction], kFrom[direction]);
    } else {
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return cd;
  }

 private:
  iconv_t m_cd[kDirections];
};

thread_local ThreadConverters t_converters;

// The converters of one thread to and from the Windows code pages of
// metafile fonts, by name, kept open as the GBK ones are.
class CodePageConverters {
 public:
  CodePageConverters() = default;
  ~CodePageConverters() {
    for (auto& [name, pair] : m_cd) {
      if (pair.first != kNoConverter) iconv_close(pair.first);
      if (pair.second != kNoConverter) iconv_close(pair.second);
    }
  }
  CodePageConverters(const CodePageConverters&) = delete;
  CodePageConverters& operator=(const CodePageConverters&) = delete;

  // UTF-32LE to the code page (toPage) or the code page to UTF-8, in its
  // initial state; kNoConverter when iconv has none.
  iconv_t get(const char* codePage, bool toPage) {
    auto it = m_cd.find(codePage);
    if (it == m_cd.end()) it = m_cd.emplace(codePage, std::make_pair(kNoConverter, kNoConverter)).first;
    iconv_t& cd = toPage ? it->second.first : it->second.second;
    if (cd == kNoConverter)
      cd = toPage ? iconv_open(codePage, "UTF-32LE") : iconv_open("UTF-8", codePage);
    else
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
  }

 private:
  std::map<std::string, std::pair<iconv_t, iconv_t>> m_cd;
};

thread_local CodePageConverters t_codePages;

// Converts `size` bytes with `replacement` for input that the target cannot
// hold or that is not valid in the source encoding; `unitSize` bytes of input
// are skipped for each. `estimate` is the expected output size.
QByteArray convert(iconv_t cd, const char* in, size_t size, const QByteArray& replacement, int unitSize,
                   qsizetype estimate, bool* lossy) {
  if (lossy) *lossy = false;
  if (cd == kNoConverter) {
    if (lossy) *lossy = size > 0;
    return {};
  }
  QByteArray out(estimate + 16, Qt::Uninitialized);
  qsizetype used = 0;
  // Room for at least `n` more bytes behind what is written.
  const auto reserve = [&](qsizetype n) {
    if (out.size() - used < n) out.resize(std::max(out.size() * 2, used + n));
  };
  char* inp = const_cast<char*>(in);
  size_t inLeft = size;
  while (inLeft > 0) {
    char* outp = out.data() + used;
    size_t outLeft = static_cast<size_t>(out.size() - used);
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    used = outp - out.data();
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) {
        reserve(out.size());
        continue;
      }
      // EILSEQ or EINVAL: skip one input unit and mark the loss.
      if (lossy) *lossy = true;
      reserve(replacement.size());
      std::memcpy(out.data() + used, replacement.constData(), static_cast<size_t>(replacement.size()));
      used += replacement.size();
      const size_t skip = std::min<size_t>(static_cast<size_t>(unitSize), inLeft);
      inp += skip;
      inLeft -= skip;
    }
  }
  reserve(16);
  char* outp = out.data() + used;
  size_t outLeft = static_cast<size_t>(out.size() - used);
  iconv(cd, nullptr, nullptr, &outp, &outLeft);
  used = outp - out.data();
  out.truncate(used);
  return out;
}

// Whether every character is ASCII, which GBK and GB18030 write as itself.
bool isAscii(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x80) return false;
  return true;
}

bool isAscii(const QByteArray& bytes) {
  for (const char b : bytes)
    if (static_cast<unsigned char>(b) >= 0x80) return false;
  return true;
}

// The text as UTF-32 in this machine's order, which is little-endian on
// every platform the programs run on, converted with '?' for what the target
// cannot hold. UTF-32 input so that such a character is skipped whole.
QByteArray fromUcs4(const QString& text, Direction direction, bool* lossy) {
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the converters read UTF-32LE");
  const QList<uint> ucs = text.toUcs4();
  return convert(t_converters.get(direction), reinterpret_cast<const char*>(ucs.constData()),
                 static_cast<size_t>(ucs.size()) * 4, QByteArray("?"), 4, text.size() * 2, lossy);
}

}  // namespace

QString fromGbk(const QByteArray& bytes, bool* lossy) {
  if (lossy) *lossy = false;
  if (bytes.isEmpty()) return {};
  if (isAscii(bytes)) return QString::fromLatin1(bytes);
  const QByteArray u8 = convert(t_converters.get(kGbToUtf8), bytes.constData(), static_cast<size_t>(bytes.size()),
                                QByteArray("\xEF\xBF\xBD"), 1, bytes.size() * 3 / 2, lossy);
  return QString::fromUtf8(u8);
}

QByteArray toGbk(const QString& text, bool* lossy) {
  if (lossy) *lossy = false;
  if (text.isEmpty()) return {};
  if (isAscii(text)) return text.toLatin1();
  return fromUcs4(text, kUtf32ToGbk, lossy);
}

QByteArray toGb18030(const QString& text, bool* lossy) {
  if (lossy) *lossy = false;
  if (text.isEmpty()) return {};
  if (isAscii(text)) return text.toLatin1();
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
  bool convLost = false;
  const QByteArray out = fromUcs4(clean, kUtf32ToGb18030, &convLost);
  if (lossy) *lossy = lost || convLost;
  return out;
}

QByteArray toCodePage(const QString& text, const char* codePage, bool* lossy) {
  if (lossy) *lossy = false;
  if (text.isEmpty()) return {};
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the converters read UTF-32LE");
  const QList<uint> ucs = text.toUcs4();
  return convert(t_codePages.get(codePage, true), reinterpret_cast<const char*>(ucs.constData()),
                 static_cast<size_t>(ucs.size()) * 4, QByteArray("?"), 4, text.size() * 2, lossy);
}

QString fromCodePage(const QByteArray& bytes, const char* codePage, bool* lossy) {
  if (lossy) *lossy = false;
  if (bytes.isEmpty()) return {};
  const QByteArray u8 = convert(t_codePages.get(codePage, false), bytes.constData(), static_cast<size_t>(bytes.size()),
                                QByteArray("\xEF\xBF\xBD"), 1, bytes.size() * 3 / 2, lossy);
  return QString::fromUtf8(u8);
}

}  // namespace text
