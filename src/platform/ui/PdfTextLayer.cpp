#include "platform/ui/PdfTextLayer.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QRegularExpression>
#include <QRawFont>
#include <QRectF>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <QTextLayout>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>

#include <zlib.h>

#include "platform/text/FileFailure.h"
#include "platform/ui/MarkFonts.h"

namespace ui {

namespace {

constexpr uint kRadicalsFirst = 0x2E80;
constexpr uint kRadicalsLast = 0x2FDF;

// Radical → ideograph of the same glyph: the compatibility form of the
// Kangxi radicals, else the lowest unified ideograph drawn with the
// radical's glyph in the faces the programs print with.
const QHash<uint, uint>& radicalIdeographs() {
  static const QHash<uint, uint> map = [] {
    QHash<uint, uint> m;
    for (uint r = kRadicalsFirst; r <= kRadicalsLast; ++r) {
      const QString n = QString(QChar(char16_t(r))).normalized(QString::NormalizationForm_KC);
      if (n.size() == 1 && n.at(0).unicode() >= 0x3400) m.insert(r, n.at(0).unicode());
    }
    QString unified;
    for (uint u = 0x4E00; u <= 0x9FFF; ++u) unified += QChar(char16_t(u));
    for (const char* family : {"Noto Serif CJK SC", "Noto Sans CJK SC"}) {
      QFont f(QString::fromLatin1(family));
      f.setPixelSize(16);
      const QRawFont raw = QRawFont::fromFont(f);
      if (!raw.isValid()) continue;
      const QList<quint32> glyphs = raw.glyphIndexesForString(unified);
      QHash<quint32, uint> byGlyph;
      for (qsizetype i = glyphs.size() - 1; i >= 0; --i)
        if (glyphs[i] != 0) byGlyph.insert(glyphs[i], 0x4E00 + static_cast<uint>(i));
      for (uint r = kRadicalsFirst; r <= kRadicalsLast; ++r) {
        if (m.contains(r)) continue;
        const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(char16_t(r))));
        if (!g.isEmpty() && g[0] != 0 && byGlyph.contains(g[0])) m.insert(r, byGlyph.value(g[0]));
      }
    }
    m.insert(0x0009, 0x0020);
    // One glyph shows the wave dash 〜 and the full-width tilde ～ of the
    // ranges the programs write ("60～20(mm)"): it reads as the tilde.
    m.insert(0x301C, 0xFF5E);
    return m;
  }();
  return map;
}

QByteArray pdfHex4(uint v) { return QByteArray::number(v, 16).toUpper().rightJustified(4, '0'); }

// The hex tokens "<XXXX>" of one line of a cmap, with their offsets.
struct CmapToken {
  qsizetype at;  // offset of the first hex digit
  uint value;
};

QList<CmapToken> cmapTokens(const QByteArray& data, qsizetype from, qsizetype to) {
  QList<CmapToken> out;
  for (qsizetype i = from; i + 6 <= to; ++i) {
    if (data[i] != '<' || data[i + 5] != '>') continue;
    bool ok = false;
    const uint v = data.mid(i + 1, 4).toUInt(&ok, 16);
    if (ok) out.append({i + 1, v});
    i += 5;
  }
  return out;
}

// ---- The texts of outlines: glyphs beyond the BMP given their characters.

// The objects of a PDF as its cross-reference tables give them (the newest
// revision first), and the trailer's entries an update must repeat.
struct PdfIndex {
  QHash<int, qsizetype> offsets;
  int size = 0;
  QByteArray root, info;
  qsizetype startxref = -1;
};

qsizetype pdfNumberAfter(const QByteArray& data, qsizetype from, bool* ok) {
  qsizetype i = from;
  while (i < data.size() && (data[i] == ' ' || data[i] == '\r' || data[i] == '\n')) ++i;
  const qsizetype start = i;
  while (i < data.size() && data[i] >= '0' && data[i] <= '9') ++i;
  *ok = i > start && i - start < 12;
  return *ok ? data.mid(start, i - start).toLongLong() : 0;
}

// The value of `/key` in a dictionary's text: "2 0 R", "0", "/Name".
QByteArray pdfEntry(QByteArrayView dict, const char* key) {
  const QRegularExpression re(QStringLiteral("/%1\\s+(\\d+\\s+\\d+\\s+R|[-+.\\d]+|/[^\\s/<>\\[\\]()]+)")
                                  .arg(QLatin1String(key)));
  const QRegularExpressionMatch m = re.match(QString::fromLatin1(dict));
  return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

int pdfRef(const QByteArray& entry) {
  const qsizetype blank = entry.indexOf(' ');
  return entry.endsWith(" R") && blank > 0 ? entry.left(blank).toInt() : -1;
}

std::optional<PdfIndex> readPdfIndex(const QByteArray& data) {
  PdfIndex index;
  const qsizetype mark = data.lastIndexOf("startxref");
  if (mark < 0) return std::nullopt;
  bool ok = false;
  index.startxref = pdfNumberAfter(data, mark + 9, &ok);
  if (!ok) return std::nullopt;
  qsizetype at = index.startxref;
  for (int revisions = 0; revisions < 64; ++revisions) {
    if (at < 0 || at >= data.size() || !QByteArrayView(data).sliced(at).startsWith("xref")) return std::nullopt;
    qsizetype i = at + 4;
    for (;;) {
      const qsizetype lineEnd = data.indexOf('\n', i + 1);
      const QByteArray line = data.mid(i, lineEnd - i).trimmed();
      if (line.isEmpty()) {
        i = lineEnd;
        continue;
      }
      if (line.startsWith("trailer")) break;
      const QList<QByteArray> head = line.split(' ');
      if (head.size() != 2 || lineEnd < 0) return std::nullopt;
      const int first = head[0].toInt(), count = head[1].toInt();
      i = lineEnd + 1;
      for (int k = 0; k < count; ++k, i += 20) {
        if (i + 18 > data.size()) return std::nullopt;
        if (data[i + 17] == 'n' && !index.offsets.contains(first + k))
          index.offsets.insert(first + k, data.mid(i, 10).toLongLong());
      }
    }
    const qsizetype open = data.indexOf("<<", i), close = data.indexOf(">>", open);
    if (open < 0 || close < 0) return std::nullopt;
    const QByteArrayView trailer = QByteArrayView(data).sliced(open, close + 2 - open);
    if (index.root.isEmpty()) {
      index.root = pdfEntry(trailer, "Root");
      index.info = pdfEntry(trailer, "Info");
    }
    index.size = std::max(index.size, pdfEntry(trailer, "Size").toInt());
    const QByteArray prev = pdfEntry(trailer, "Prev");
    if (prev.isEmpty()) break;
    at = prev.toLongLong();
  }
  if (index.root.isEmpty()) return std::nullopt;
  return index;
}

// One object: its dictionary (or whole text) and, for a stream, its bytes.
struct PdfObject {
  QByteArray dict;
  QByteArray stream;
  bool isStream = false;
};

std::optional<PdfObject> readPdfObject(const QByteArray& data, const PdfIndex& index, int number) {
  const qsizetype at = index.offsets.value(number, -1);
  if (at < 0 || at >= data.size()) return std::nullopt;
  const QByteArray head = QByteArray::number(number) + " 0 obj";
  if (!QByteArrayView(data).sliced(at).startsWith(head)) return std::nullopt;
  const qsizetype bodyAt = at + head.size();
  // A stream's bytes may hold "endobj": its keyword comes first.
  const qsizetype end = data.indexOf("endobj", bodyAt);
  if (end < 0) return std::nullopt;
  const qsizetype inBody = QByteArrayView(data).sliced(bodyAt, end - bodyAt).indexOf("stream");
  const qsizetype stream = inBody < 0 ? -1 : bodyAt + inBody;
  PdfObject o;
  if (stream < 0) {
    o.dict = data.mid(bodyAt, end - bodyAt);
    return o;
  }
  o.isStream = true;
  o.dict = data.mid(bodyAt, stream - bodyAt);
  qsizetype from = stream + 6;
  if (from < data.size() && data[from] == '\r') ++from;
  if (from < data.size() && data[from] == '\n') ++from;
  QByteArray length = pdfEntry(o.dict, "Length");
  if (const int ref = pdfRef(length); ref >= 0) {
    const std::optional<PdfObject> l = readPdfObject(data, index, ref);
    if (!l) return std::nullopt;
    length = l->dict.trimmed();
  }
  bool ok = false;
  const qsizetype n = length.toLongLong(&ok);
  if (!ok || n < 0 || from + n > data.size()) return std::nullopt;
  o.stream = data.mid(from, n);
  if (o.dict.contains("/FlateDecode")) {
    // A page's drawing, bounded as the readers of outside files are.
    constexpr qsizetype kMaxInflated = qsizetype(256) << 20;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    QByteArray out;
    char buffer[65536];
    z.next_in = reinterpret_cast<Bytef*>(o.stream.data());
    z.avail_in = uInt(o.stream.size());
    int rc = Z_OK;
    while (rc == Z_OK && out.size() <= kMaxInflated) {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      rc = inflate(&z, Z_NO_FLUSH);
      out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
      if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END || out.size() > kMaxInflated) return std::nullopt;
    o.stream = out;
  }
  return o;
}

// The "/Name N 0 R" entries of the sub-dictionary `key` of a dictionary.
QHash<QByteArray, int> pdfNamedRefs(const QByteArray& dict, const char* key) {
  QHash<QByteArray, int> out;
  const qsizetype at = dict.indexOf(QByteArray("/") + key);
  if (at < 0) return out;
  const qsizetype open = dict.indexOf("<<", at), close = dict.indexOf(">>", open);
  if (open < 0 || close < 0) return out;
  static const QRegularExpression re(QStringLiteral("/([^\\s/<>\\[\\]()]+)\\s+(\\d+)\\s+\\d+\\s+R"));
  auto it = re.globalMatch(QString::fromLatin1(dict.mid(open + 2, close - open - 2)));
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    out.insert(m.captured(1).toLatin1(), m.captured(2).toInt());
  }
  return out;
}

// The single targets of a ToUnicode map: glyph → code point.
QHash<uint, uint> cmapTargets(const QByteArray& cmap) {
  QHash<uint, uint> out;
  bool inRange = false, inChar = false;
  for (const QByteArray& raw : cmap.split('\n')) {
    const QByteArray text = raw.trimmed();
    if (text.endsWith("beginbfrange")) inRange = true;
    else if (text.startsWith("endbfrange")) inRange = false;
    else if (text.endsWith("beginbfchar")) inChar = true;
    else if (text.startsWith("endbfchar")) inChar = false;
    else if (inChar || inRange) {
      const QList<CmapToken> t = cmapTokens(text, 0, text.size());
      if (inChar && t.size() == 2) {
        out.insert(t[0].value, t[1].value);
      } else if (inRange && t.size() >= 3) {
        if (text.contains('[')) {
          for (qsizetype k = 2; k < t.size(); ++k) out.insert(t[0].value + uint(k - 2), t[k].value);
        } else {
          for (uint g = t[0].value; g <= t[1].value && g - t[0].value < 0x10000; ++g)
            out.insert(g, t[2].value + (g - t[0].value));
        }
      }
    }
  }
  return out;
}

// A glyph shown by a page's drawing: the font object it was shown in and its code.
struct ShownGlyph {
  int font;
  uint code;
  int page = 0;  // from 0, in the order of the pages
};

// The glyphs shown by one page's drawing, in order: those in no colour, and
// all of them; false when the drawing holds what this reading does not follow.
bool shownGlyphs(const QByteArray& content, int page, const QHash<QByteArray, int>& fonts,
                 const QHash<QByteArray, bool>& clearStates, QList<ShownGlyph>* invisible,
                 QList<ShownGlyph>* inOrder) {
  struct State {
    bool clear = false;
    int font = -1;
  };
  QList<State> stack{State{}};
  QList<QByteArray> operands;
  const auto delimiter = [](char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0' || c == '/' || c == '<' ||
           c == '>' || c == '[' || c == ']' || c == '(' || c == ')' || c == '{' || c == '}' || c == '%';
  };
  qsizetype i = 0;
  const qsizetype n = content.size();
  while (i < n) {
    const char c = content[i];
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0') {
      ++i;
    } else if (c == '%') {
      while (i < n && content[i] != '\n' && content[i] != '\r') ++i;
    } else if (c == '/') {
      qsizetype j = i + 1;
      while (j < n && !delimiter(content[j])) ++j;
      operands << content.mid(i, j - i);
      i = j;
    } else if (c == '<' && i + 1 < n && content[i + 1] == '<') {
      i += 2;
    } else if (c == '>' && i + 1 < n && content[i + 1] == '>') {
      i += 2;
    } else if (c == '<') {
      const qsizetype j = content.indexOf('>', i);
      if (j < 0) return false;
      operands << content.mid(i, j + 1 - i);
      i = j + 1;
    } else if (c == '(') {
      // A literal string: a text of one byte a glyph, which our fonts never show.
      return false;
    } else if (c == '[' || c == ']' || c == '{' || c == '}') {
      ++i;
    } else {
      qsizetype j = i;
      while (j < n && !delimiter(content[j])) ++j;
      const QByteArray token = content.mid(i, j - i);
      i = j;
      if (token.isEmpty()) {
        ++i;
        continue;
      }
      const char f = token[0];
      if ((f >= '0' && f <= '9') || f == '-' || f == '+' || f == '.') {
        operands << token;
        continue;
      }
      if (token == "q") {
        stack << stack.last();
      } else if (token == "Q") {
        if (stack.size() > 1) stack.removeLast();
      } else if (token == "gs" && !operands.isEmpty()) {
        stack.last().clear = clearStates.value(operands.last().mid(1), false);
      } else if (token == "Tf" && operands.size() >= 2) {
        stack.last().font = fonts.value(operands[operands.size() - 2].mid(1), -1);
      } else if (token == "BI") {
        return false;  // an inline image's bytes are no drawing operators
      } else if (token == "Tj" || token == "TJ" || token == "'" || token == "\"") {
        for (const QByteArray& o : operands) {
          if (!o.startsWith('<')) continue;
          if (stack.last().font < 0) return false;
          const QByteArray hex = QByteArray::fromHex(o.mid(1, o.size() - 2));
          if (hex.size() % 2) return false;
          for (qsizetype k = 0; k + 1 < hex.size(); k += 2) {
            const ShownGlyph g{stack.last().font, uint(uchar(hex[k])) << 8 | uchar(hex[k + 1]), page};
            if (stack.last().clear) *invisible << g;
            *inOrder << g;
          }
        }
      }
      operands.clear();
    }
  }
  return true;
}

QByteArray utf16Hex(uint codePoint) {
  QByteArray hex;
  for (const QChar unit : QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1))
    hex += pdfHex4(unit.unicode());
  return hex;
}

// What the painting noted for the PDF written on one device: the texts
// painted in no colour over outlines, in drawing order, and the words of
// visible text that hold a character beyond the BMP, by the page they were
// drawn on.
struct TextNotes {
  QStringList outline;
  std::map<std::pair<int, QString>, int> drawn;  // each word of a page, with how often it was drawn there
  int page = 0;                         // the page being painted, from 0
  bool isEmpty() const { return outline.isEmpty() && drawn.empty(); }
};

// The update that gives the unmapped glyphs the characters of the notes;
// empty when nothing is to be added or the notes and the glyphs do not pair.
QByteArray outlineTextUpdate(const QByteArray& data, const TextNotes& notes) {
  const std::optional<PdfIndex> index = readPdfIndex(data);
  if (!index) return {};
  const std::optional<PdfObject> catalog = readPdfObject(data, *index, pdfRef(index->root));
  if (!catalog) return {};
  // The pages in their order (one level of kids, as Qt writes them).
  const std::optional<PdfObject> pages = readPdfObject(data, *index, pdfRef(pdfEntry(catalog->dict, "Pages")));
  if (!pages) return {};
  const qsizetype kidsAt = pages->dict.indexOf("/Kids");
  const qsizetype kidsOpen = pages->dict.indexOf('[', kidsAt), kidsClose = pages->dict.indexOf(']', kidsOpen);
  if (kidsAt < 0 || kidsOpen < 0 || kidsClose < 0) return {};
  static const QRegularExpression refRe(QStringLiteral("(\\d+)\\s+\\d+\\s+R"));
  QList<ShownGlyph> glyphs, inOrder;
  int pageNumber = 0;
  for (auto it = refRe.globalMatch(QString::fromLatin1(pages->dict.mid(kidsOpen, kidsClose - kidsOpen)));
       it.hasNext();) {
    const std::optional<PdfObject> page = readPdfObject(data, *index, it.next().captured(1).toInt());
    if (!page || !page->dict.contains("/Type /Page")) return {};
    QByteArray resources = pdfEntry(page->dict, "Resources");
    if (const int ref = pdfRef(resources); ref >= 0) {
      const std::optional<PdfObject> r = readPdfObject(data, *index, ref);
      if (!r) return {};
      resources = r->dict;
    } else {
      resources = page->dict;
    }
    const QHash<QByteArray, int> fonts = pdfNamedRefs(resources, "Font");
    QHash<QByteArray, bool> clearStates;
    const QHash<QByteArray, int> states = pdfNamedRefs(resources, "ExtGState");
    for (auto s = states.constBegin(); s != states.constEnd(); ++s) {
      const std::optional<PdfObject> state = readPdfObject(data, *index, s.value());
      if (!state) return {};
      const QByteArray ca = pdfEntry(state->dict, "ca");
      clearStates.insert(s.key(), !ca.isEmpty() && ca.toDouble() == 0.0);
    }
    const int contents = pdfRef(pdfEntry(page->dict, "Contents"));
    const int shownOn = pageNumber++;
    if (contents < 0) continue;  // no drawing, or an array Qt never writes
    const std::optional<PdfObject> content = readPdfObject(data, *index, contents);
    if (!content || !content->isStream ||
        !shownGlyphs(content->stream, shownOn, fonts, clearStates, &glyphs, &inOrder))
      return {};
  }
  QList<uint> codePoints;
  for (const QString& note : notes.outline)
    for (const char32_t c : note.toUcs4()) codePoints << uint(c);
  // The invisible glyphs pair with the outline notes one for one, or not at all.
  if (codePoints.size() != glyphs.size()) glyphs.clear();
  if (notes.drawn.empty()) inOrder.clear();

  // The ToUnicode map of each font the notes may pair with.
  struct Font {
    int toUnicode = -1;
    QByteArray cmap;
    QHash<uint, uint> targets;
    std::map<uint, uint> added;  // glyph → code point
    QSet<uint> ambiguous;
  };
  std::map<int, Font> fonts;  // in object order: the update is the same on every run
  for (const QList<ShownGlyph>* shown : {&glyphs, &inOrder}) {
    for (const ShownGlyph& g : *shown) {
      if (fonts.count(g.font)) continue;
      const std::optional<PdfObject> font = readPdfObject(data, *index, g.font);
      if (!font || !font->dict.contains("/Identity-H")) return {};
      Font f;
      f.toUnicode = pdfRef(pdfEntry(font->dict, "ToUnicode"));
      const std::optional<PdfObject> cmap = readPdfObject(data, *index, f.toUnicode);
      if (!cmap || !cmap->isStream || cmap->dict.contains("/Filter")) return {};
      f.cmap = cmap->stream;
      f.targets = cmapTargets(f.cmap);
      fonts.emplace(g.font, f);
    }
  }
  // A glyph with a text reads as `cp` when its text is `cp`, or what the
  // repair above made of `cp`.
  const QHash<uint, uint>& mended = radicalIdeographs();
  const auto readsAs = [&](uint target, uint cp) { return target == cp || mended.value(cp) == target; };
  const auto add = [&](const ShownGlyph& g, uint cp) {
    Font& f = fonts[g.font];
    const auto [at, inserted] = f.added.emplace(g.code, cp);
    if (!inserted && at->second != cp) f.ambiguous.insert(g.code);
  };
  // Glyph for glyph: one with a text must read as its note says, else the
  // pairing has slipped and the invisible glyphs add nothing.
  std::vector<std::pair<ShownGlyph, uint>> outlined;
  for (qsizetype k = 0; k < glyphs.size(); ++k) {
    const Font& f = fonts[glyphs[k].font];
    const uint code = glyphs[k].code, cp = codePoints[k];
    if (code == 0) continue;  // no font shows the character: nothing to name
    const auto known = f.targets.constFind(code);
    if (known == f.targets.constEnd()) {
      outlined.emplace_back(glyphs[k], cp);
    } else if (!readsAs(known.value(), cp)) {
      outlined.clear();
      break;
    }
  }
  for (const auto& [g, cp] : outlined) add(g, cp);

  // A word drawn is found where its characters of the BMP read as the
  // glyphs of a run of the same length, in the order the glyphs are drawn
  // (those in no colour over outlines too: they read as the text shown);
  // its other glyphs must have no text yet. The places found must not give
  // a glyph two characters, and where the word is found more often than
  // it was drawn, every place must give the same, else the word was not
  // drawn as noted (cut, or another word's glyphs) and it adds nothing.
  QHash<uint, QList<qsizetype>> byTarget;  // code point → places of glyphs reading as it
  for (qsizetype k = 0; k < inOrder.size(); ++k) {
    const Font& f = fonts[inOrder[k].font];
    const auto known = f.targets.constFind(inOrder[k].code);
    if (known != f.targets.constEnd()) byTarget[known.value()] << k;
  }
  for (const auto& [drawnWord, times] : notes.drawn) {
    const auto& [page, word] = drawnWord;
    const QList<uint> cps = word.toUcs4();
    const qsizetype anchor = std::find_if(cps.begin(), cps.end(), [](uint c) { return c <= 0xFFFF; }) - cps.begin();
    if (anchor == cps.size()) continue;
    QList<qsizetype> places = byTarget.value(cps[anchor]);
    if (const uint m = mended.value(cps[anchor]); m != 0) places += byTarget.value(m);
    std::vector<std::map<std::pair<int, uint>, uint>> found;
    for (const qsizetype place : places) {
      const qsizetype start = place - anchor;
      if (start < 0 || start + cps.size() > inOrder.size()) continue;
      // Only the page the word was drawn on can show it: a like word of
      // another page has other characters in glyphs that look alike to
      // this reading (the same place in another face).
      if (inOrder[start].page != page || inOrder[start + cps.size() - 1].page != page) continue;
      std::map<std::pair<int, uint>, uint> given;
      bool fits = true;
      for (qsizetype k = 0; k < cps.size() && fits; ++k) {
        const ShownGlyph& g = inOrder[start + k];
        const uint cp = cps[k];
        if (g.code == 0) continue;
        const Font& f = fonts[g.font];
        const auto known = f.targets.constFind(g.code);
        if (known != f.targets.constEnd()) {
          fits = readsAs(known.value(), cp);
        } else {
          const auto [at, inserted] = given.emplace(std::pair(g.font, g.code), cp);
          fits = inserted || at->second == cp;
        }
      }
      // A place whose glyphs all read already counts as found: it is the
      // word, or another word's glyphs that happen to fit.
      if (fits) found.push_back(given);
    }
    // Found no more often than it was drawn, every place is one it was
    // drawn at (in one face or in several): their glyphs only must not
    // read two ways. Found more often, some place is another word's
    // glyphs: then every place must give the same.
    std::map<std::pair<int, uint>, uint> merged;
    bool agreed = true;
    for (const auto& given : found) {
      if (found.size() > size_t(times) && given != found.front()) agreed = false;
      for (const auto& [glyph, cp] : given) {
        const auto [at, inserted] = merged.emplace(glyph, cp);
        agreed = agreed && (inserted || at->second == cp);
      }
    }
    if (!agreed || merged.empty()) continue;
    for (const auto& [glyph, cp] : merged) add(ShownGlyph{glyph.first, glyph.second}, cp);
  }

  QByteArray update = data.endsWith('\n') ? QByteArray() : QByteArray("\n");
  std::map<int, qsizetype> written;  // object → offset
  for (auto& entry : fonts) {
    Font& f = entry.second;
    for (const uint code : f.ambiguous) f.added.erase(code);
    if (f.added.empty()) continue;
    QByteArray blocks, entries;
    int inBlock = 0;
    for (auto a = f.added.begin(); a != f.added.end(); ++a) {
      entries += '<' + pdfHex4(a->first) + "> <" + utf16Hex(a->second) + ">\n";
      // A map's blocks hold at most a hundred entries.
      if (++inBlock == 100 || std::next(a) == f.added.end()) {
        blocks += QByteArray::number(inBlock) + " beginbfchar\n" + entries + "endbfchar\n";
        entries.clear();
        inBlock = 0;
      }
    }
    QByteArray cmap = f.cmap;
    const qsizetype endAt = cmap.lastIndexOf("endcmap");
    if (endAt < 0) return {};
    cmap.insert(endAt, blocks);
    written[f.toUnicode] = data.size() + update.size();
    update += QByteArray::number(f.toUnicode) + " 0 obj\n<< /Length " + QByteArray::number(cmap.size()) +
              " >>\nstream\n" + cmap + "\nendstream\nendobj\n";
  }
  if (written.empty()) return {};
  // An update of the file: the new maps replace the old ones for readers,
  // every byte before stays where it was.
  const qsizetype xrefAt = data.size() + update.size();
  update += "xref\n";
  for (const auto& [number, offset] : written)
    update += QByteArray::number(number) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  update += "trailer\n<<\n/Size " + QByteArray::number(index->size) + "\n/Root " + index->root;
  if (!index->info.isEmpty()) update += "\n/Info " + index->info;
  update += "\n/Prev " + QByteArray::number(index->startxref) + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) +
            "\n%%EOF\n";
  return update;
}

bool repairTextLayer(const QString& path, const TextNotes& notes, QString* failure) {
  const auto refused = [&](int systemError, filefailure::Access access) {
    if (failure) *failure = filefailure::Describe(path, systemError, access);
    return false;
  };
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) return refused(errno, filefailure::Access::Read);
  QByteArray data = file.readAll();
  const int readError = errno;
  if (file.error() != QFileDevice::NoError) return refused(readError, filefailure::Access::Read);
  file.close();
  const QHash<uint, uint>& map = radicalIdeographs();
  bool changed = false;
  const auto mend = [&](const CmapToken& t) {
    const auto it = map.constFind(t.value);
    if (it == map.constEnd()) return;
    data.replace(t.at, 4, pdfHex4(it.value()));  // same length: offsets stay
    changed = true;
  };
  for (qsizetype from = data.indexOf("begincmap"); from >= 0; from = data.indexOf("begincmap", from + 1)) {
    const qsizetype end = data.indexOf("endcmap", from);
    if (end < 0) break;
    bool inRange = false, inChar = false;
    for (qsizetype line = from; line < end;) {
      qsizetype next = data.indexOf('\n', line);
      if (next < 0 || next > end) next = end;
      const QByteArray text = data.mid(line, next - line).trimmed();
      if (text.endsWith("beginbfrange")) inRange = true;
      else if (text.startsWith("endbfrange")) inRange = false;
      else if (text.endsWith("beginbfchar")) inChar = true;
      else if (text.startsWith("endbfchar")) inChar = false;
      else if (inChar) {
        // <glyph> <target>
        const QList<CmapToken> t = cmapTokens(data, line, next);
        if (t.size() == 2) mend(t[1]);
      } else if (inRange) {
        // <first> <last> <target> or <first> <last> [<target> ...]
        const qsizetype inLine = QByteArrayView(data).sliced(line, next - line).indexOf('[');
        const qsizetype bracket = inLine < 0 ? -1 : line + inLine;
        const QList<CmapToken> t = cmapTokens(data, line, next);
        if (bracket >= 0) {
          for (const CmapToken& k : t)
            if (k.at > bracket) mend(k);
        } else if (t.size() == 3 && t[0].value == t[1].value) {
          mend(t[2]);
        }
      }
      line = next + 1;
    }
    from = end;
  }
  // Appended after the radicals are mended: the maps it rewrites keep them.
  const QByteArray update = notes.isEmpty() ? QByteArray() : outlineTextUpdate(data, notes);
  if (!update.isEmpty()) {
    data += update;
    changed = true;
  }
  if (!changed) return true;
  // Never rewritten in place: a write that stops half way would leave a
  // cut file, or none, where a whole PDF was.
  QSaveFile out(path);
  errno = 0;
  if (!out.open(QIODevice::WriteOnly)) return refused(errno, filefailure::Access::Write);
  errno = 0;
  if (out.write(data) != data.size() || !filefailure::CommitWhole(out))
    return refused(errno, filefailure::Access::Write);
  return true;
}

// What was noted on each watched writer, in drawing order.
QMutex g_outlineTextsLock;
QHash<const QPaintDevice*, TextNotes>& watchedOutlineTexts() {
  static QHash<const QPaintDevice*, TextNotes> watched;
  return watched;
}

TextNotes outlineTextsOf(const QPaintDevice* device) {
  QMutexLocker lock(&g_outlineTextsLock);
  return device ? watchedOutlineTexts().value(device) : TextNotes();
}

// The notes kept for the PDF being written on the painter's device, when
// one is watched.
TextNotes* watchedNotes(const QPainter* painter) {
  const QPaintEngine* engine = painter ? painter->paintEngine() : nullptr;
  if (!engine || engine->type() != QPaintEngine::Pdf) return nullptr;
  QHash<const QPaintDevice*, TextNotes>& watched = watchedOutlineTexts();
  const auto it = watched.find(painter->device());
  return it == watched.end() ? nullptr : &it.value();
}

}  // namespace

bool repairPdfTextLayer(const QString& path, QString* failure) { return repairTextLayer(path, {}, failure); }

namespace {

// `text` without the characters Qt draws no glyph for: a code point no
// character is assigned to, a surrogate without its other half. Left in a
// note, such a character would be paired with the glyph of the character
// after it and give that glyph its code point, or make the pairing fail.
QString withGlyphsOnly(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      const char32_t cp = QChar::surrogateToUcs4(c, text.at(i + 1));
      if (QChar::category(cp) != QChar::Other_NotAssigned) out += QString::fromUcs4(&cp, 1);
      ++i;
    } else if (!c.isSurrogate() && c.category() != QChar::Other_NotAssigned) {
      out += c;
    }
  }
  return out;
}

}  // namespace

void noteOutlineText(const QPainter* painter, const QString& text) {
  const QString shown = withGlyphsOnly(text);
  if (shown.isEmpty()) return;
  QMutexLocker lock(&g_outlineTextsLock);
  if (TextNotes* notes = watchedNotes(painter)) notes->outline.append(shown);
}

void noteDrawnText(const QPainter* painter, const QString& shownText) {
  const QString drawn = withGlyphsOnly(shownText);
  // Qt's writer maps every character of the BMP itself: only words with
  // a character beyond it are kept, and of those only the ones with a
  // character of the BMP to find them by.
  bool beyond = false;
  for (const QChar c : drawn) beyond = beyond || c.isSurrogate();
  if (!beyond) return;
  // A no-break space (the blanks of an underlined value) shows the blank's
  // glyph, which reads as a blank: words end at it as at a blank.
  QString text = drawn;
  text.replace(QChar(0x00A0), QLatin1Char(' '));
  QMutexLocker lock(&g_outlineTextsLock);
  TextNotes* notes = watchedNotes(painter);
  if (!notes) return;
  struct Word {
    qsizetype from, to;
    bool beyond = false, bmp = false;
  };
  QList<Word> words;
  static const QRegularExpression gap(QStringLiteral("[\\s\\x{FFFC}\\p{Cc}]+"));
  qsizetype from = 0;
  const auto addWord = [&](qsizetype to) {
    if (to <= from) return;
    Word w{from, to};
    for (qsizetype i = from; i < to; ++i) (text.at(i).isSurrogate() ? w.beyond : w.bmp) = true;
    words.append(w);
  };
  for (auto it = gap.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    addWord(m.capturedStart());
    from = m.capturedEnd();
  }
  addWord(text.size());
  // A variation selector (the emoji form of ❤️) is drawn without a glyph
  // where the text is shaped, with one where it is not: both are looked for.
  const auto note = [&](const QString& word) {
    ++notes->drawn[{notes->page, word}];
    QString bare;
    for (const char32_t c : word.toUcs4())
      if (!((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))) bare += QString::fromUcs4(&c, 1);
    if (bare != word) ++notes->drawn[{notes->page, bare}];
  };
  // Words on one line with only blanks between are drawn with the blanks'
  // glyphs between them.
  const auto blanksBetween = [&](qsizetype k) {
    for (qsizetype i = words[k].to; i < words[k + 1].from; ++i)
      if (text.at(i) != QLatin1Char(' ')) return false;
    return true;
  };
  for (qsizetype k = 0; k < words.size(); ++k) {
    const Word& w = words[k];
    if (!w.beyond) continue;
    if (w.bmp) {
      note(text.mid(w.from, w.to - w.from));
      continue;
    }
    // Nothing of the BMP to find it by: it is found with the words beside
    // it that have, with the blanks between (on either side, as far as
    // each goes).
    qsizetype left = k;
    while (left > 0 && blanksBetween(left - 1) && !words[left].bmp) --left;
    if (left < k && words[left].bmp) note(text.mid(words[left].from, w.to - words[left].from));
    qsizetype right = k;
    while (right + 1 < words.size() && blanksBetween(right) && !words[right].bmp) ++right;
    if (right > k && words[right].bmp) note(text.mid(w.from, words[right].to - w.from));
  }
}

bool newPage(QPagedPaintDevice* device, const QPainter* painter) {
  if (!device || !device->newPage()) return false;
  QMutexLocker lock(&g_outlineTextsLock);
  if (TextNotes* notes = watchedNotes(painter)) ++notes->page;
  return true;
}

bool isCompletePdf(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly) || f.isSequential()) return false;
  const qint64 tail = std::min<qint64>(f.size(), 64);
  return tail > 0 && f.seek(f.size() - tail) && f.read(tail).contains("%%EOF");
}

namespace {

// Why the PDF at `probe` could not be written, naming `shown` (the file the
// user asked for, when the job wrote beside it).
QString pdfFailureAt(const QString& probe, const QString& shown) {
  const QString path = probe;
  const bool existed = QFileInfo::exists(path);
  QFile f(path);
  errno = 0;
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return filefailure::Describe(shown, errno);
  // One byte more meets what stopped the writer (a full disk, a file larger
  // than the system allows); it is taken back at once.
  const qint64 size = f.size();
  errno = 0;
  const bool wrote = f.write("\n", 1) == 1 && f.flush();
  const int writeError = errno;
  f.resize(size);
  f.close();
  if (!existed) QFile::remove(path);
  if (!wrote) return filefailure::Describe(shown, writeError);
  return QStringLiteral("无法写入文件 %1:写入时出错,文件没有写完").arg(QDir::toNativeSeparators(shown));
}

}  // namespace

QString pdfFileFailure(const QString& path) { return pdfFailureAt(path, path); }

QString printerFailure(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat) return pdfFileFailure(printer.outputFileName());
  if (printer.printerName().isEmpty()) return QStringLiteral("没有可用的打印机。可在打印对话框中选择打印到文件(PDF)。");
  return QStringLiteral("打印机 %1 不能使用。").arg(printer.printerName());
}

void plainGlyphs(QFont* font) {
  font->setStyleStrategy(QFont::StyleStrategy(font->styleStrategy() | QFont::PreferNoShaping));
}

namespace {

// The glyphs `font` shows `text` with, face by face, in order.
QList<std::pair<QString, quint32>> glyphsShowing(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QList<std::pair<QString, quint32>> out;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QString face = glyphRunFamily(run) + QLatin1Char('/') + run.rawFont().styleName();
    for (const quint32 g : run.glyphIndexes()) out.append({face, g});
  }
  return out;
}

}  // namespace

bool needsShaping(const QString& text) {
  for (const char32_t c : text.toUcs4()) {
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
        category == QChar::Mark_Enclosing)
      return true;
    switch (QChar::script(c)) {
      case QChar::Script_Common: case QChar::Script_Inherited: case QChar::Script_Latin:
      case QChar::Script_Greek: case QChar::Script_Cyrillic: case QChar::Script_Han:
      case QChar::Script_Hiragana: case QChar::Script_Katakana: case QChar::Script_Hangul:
      case QChar::Script_Bopomofo: case QChar::Script_Unknown:
        break;
      default:
        return true;
    }
  }
  return false;
}

QFont shapedFont(const QFont& font) {
  QFont f = font;
  f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() & ~QFont::PreferNoShaping));
  return f;
}

namespace {

// Draws `text` shaped in `font` at the baseline point `at`. On a PDF, when
// its shaped glyphs are not one a character, or `font` is another face than
// the text's own (`textFont`, which cannot place its marks), it is drawn as
// its outlines with the text in `textFont` unshaped in no colour over them:
// a glyph a character, on the line, reads back as the text. `note`: its
// visible text is noted here.
void drawShapedRun(QPainter* painter, const QPointF& at, const QString& text, const QFont& font,
                   const QFont& textFont, bool note) {
  const QFont shaped = shapedFont(font);
  QFont plain = textFont;
  plainGlyphs(&plain);
  const QPaintEngine* engine = painter->paintEngine();
  if (!engine || engine->type() != QPaintEngine::Pdf ||
      (font == textFont && glyphsShowing(shaped, text) == glyphsShowing(plain, text))) {
    painter->setFont(shaped);
    if (note) noteDrawnText(painter, text);
    painter->drawText(at, text);
  } else {
    QPainterPath outlines;
    outlines.addText(at, shaped, text);
    painter->fillPath(outlines, painter->pen().brush());
    painter->setFont(plain);
    const QPen pen = painter->pen();
    painter->setPen(QPen(QColor(0, 0, 0, 0)));
    noteOutlineText(painter, text);
    // As wide as the outlines: a reader takes the text for one word with
    // what stands beside it, as the page shows it.
    drawUnshapedText(painter, at, text, QFontMetricsF(shaped, painter->device()).horizontalAdvance(text));
    painter->setPen(pen);
  }
}

}  // namespace

namespace {

// Draws the boxes of a run of characters no face draws (MarkFonts.h).
void drawBoxes(QPainter* painter, const QPointF& at, const FontRun& run) {
  // A device that records texts (a page picture) is handed glyph runs
  // without their text, and has nothing to record: it gets the text in
  // the face alone, and draws the face's boxes for it itself.
  const QPaintEngine* engine = painter->paintEngine();
  if (engine && (engine->type() == QPaintEngine::User || engine->type() == QPaintEngine::Picture)) {
    painter->save();
    painter->setFont(run.font);
    painter->drawText(at, run.text);
    painter->restore();
    return;
  }
  const QGlyphRun boxes = boxGlyphRun(run.font, run.text, painter->device(), nullptr);
  if (!boxes.glyphIndexes().isEmpty()) painter->drawGlyphRun(at, boxes);
}

}  // namespace

void drawUnshapedText(QPainter* painter, const QPointF& at, const QString& text, double width) {
  if (!painter || text.isEmpty()) return;
  const QFont own = painter->font();
  const QList<FontRun> runs = plainFontRuns(own, text);
  QList<double> advances;
  double total = 0;
  for (const FontRun& run : runs) {
    QFont f = run.font;
    plainGlyphs(&f);
    advances << (run.noFace ? runAdvance(run, painter->device())
                            : QFontMetricsF(f, painter->device()).horizontalAdvance(run.text));
    total += advances.last();
  }
  painter->save();
  painter->translate(at);
  if (width > 0 && total > 0) painter->scale(width / total, 1.0);
  double x = 0;
  for (qsizetype i = 0; i < runs.size(); ++i) {
    const FontRun& run = runs[i];
    if (run.noFace) {
      drawBoxes(painter, QPointF(x, 0), run);
    } else {
      QFont f = run.font;
      plainGlyphs(&f);
      painter->setFont(f);
      painter->drawText(QPointF(x, 0), run.text);
    }
    x += advances[i];
  }
  painter->restore();
}

void drawText(QPainter* painter, const QPointF& at, const QString& text) {
  if (!painter || text.isEmpty()) return;
  if (!needsShaping(text)) {
    noteDrawnText(painter, text);
    painter->drawText(at, text);
    return;
  }
  painter->save();
  // A letter with marks the font cannot place is drawn in a face that can;
  // characters no face draws are the font's boxes, in their text too.
  const QFont own = painter->font();
  const QList<FontRun> runs = markFontRuns(own, text);
  if (runs.size() == 1 && !runs.first().noFace) {
    drawShapedRun(painter, at, text, runs.first().font, own, true);
  } else {
    // Noted whole: a word is found across the faces that draw it.
    noteDrawnText(painter, text);
    double x = at.x();
    for (const FontRun& run : runs) {
      const QPointF from(x, at.y());
      if (run.noFace) {
        drawBoxes(painter, from, run);
      } else if (needsShaping(run.text)) {
        drawShapedRun(painter, from, run.text, run.font, own, false);
      } else {
        painter->setFont(run.font);
        painter->drawText(from, run.text);
      }
      x += runAdvance(run, painter->device());
    }
  }
  painter->restore();
}

void drawText(QPainter* painter, const QRectF& rect, int flags, const QString& text) {
  if (!painter || text.isEmpty()) return;
  if (!needsShaping(text)) {
    noteDrawnText(painter, text);
    painter->drawText(rect, flags, text);
    return;
  }
  const QPaintEngine* engine = painter->paintEngine();
  const QStringList lines = text.split(QLatin1Char('\n'));
  const bool ownFace = std::all_of(lines.cbegin(), lines.cend(), [&](const QString& line) {
    const QList<FontRun> runs = markFontRuns(painter->font(), line);
    return runs.size() == 1 && !runs.first().noFace && runs.first().font == painter->font();
  });
  if (ownFace && (!engine || engine->type() != QPaintEngine::Pdf)) {
    painter->save();
    painter->setFont(shapedFont(painter->font()));
    painter->drawText(rect, flags, text);
    painter->restore();
    return;
  }
  const QFontMetricsF metrics(shapedFont(painter->font()), painter->device());
  const double height = metrics.height() * double(lines.size());
  double y = rect.top();
  if (flags & Qt::AlignBottom) y = rect.bottom() - height;
  else if (flags & Qt::AlignVCenter) y = rect.top() + (rect.height() - height) / 2;
  for (const QString& line : lines) {
    const double width = shapedAdvance(painter->font(), line, painter->device());
    double x = rect.left();
    if (flags & Qt::AlignRight) x = rect.right() - width;
    else if (flags & Qt::AlignHCenter) x = rect.left() + (rect.width() - width) / 2;
    drawText(painter, QPointF(x, y + metrics.ascent()), line);
    y += metrics.height();
  }
}

void proposePdfFile(QPrinter* printer, const QString& pdfPath) {
  if (!printer || pdfPath.isEmpty() || !printer->outputFileName().isEmpty()) return;
  const QString name = printer->printerName();
  // A .pdf name switches the printer to PDF output; the dialog would then
  // open on "print to file". The real printer, when there is one, comes back
  // with the name kept for the file choice.
  printer->setOutputFileName(pdfPath);
  printer->setOutputFormat(QPrinter::NativeFormat);
  if (!name.isEmpty()) printer->setPrinterName(name);
}

bool repairPrintedPdf(const QPrinter& printer, QString* failure) {
  if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return true;
  if (!isCompletePdf(printer.outputFileName())) {
    if (failure) *failure = pdfFileFailure(printer.outputFileName());
    return false;
  }
  return repairPdfTextLayer(printer.outputFileName(), failure);
}

PdfFileBeside::PdfFileBeside(const QString& target) : m_target(target) { makeScratch(); }

PdfFileBeside::PdfFileBeside(QPrinter* printer) : m_printer(printer) {
  if (!printer || printer->outputFormat() != QPrinter::PdfFormat || printer->outputFileName().isEmpty()) return;
  m_target = printer->outputFileName();
  makeScratch();
  if (m_scratchError == 0) watch(printer);
  if (m_scratch.isEmpty()) return;
  printer->setOutputFileName(m_scratch);
  if (printer->outputFormat() != QPrinter::PdfFormat) printer->setOutputFormat(QPrinter::PdfFormat);
}

PdfFileBeside::~PdfFileBeside() {
  watch(nullptr);
  if (!m_scratch.isEmpty() && !m_done) QFile::remove(m_scratch);
  if (m_printer && !m_scratch.isEmpty()) {
    m_printer->setOutputFileName(m_target);
    if (m_printer->outputFormat() != QPrinter::PdfFormat) m_printer->setOutputFormat(QPrinter::PdfFormat);
  }
}

void PdfFileBeside::watch(const QPaintDevice* device) {
  QMutexLocker lock(&g_outlineTextsLock);
  if (m_watched) watchedOutlineTexts().remove(m_watched);
  m_watched = device;
  if (m_watched) watchedOutlineTexts().insert(m_watched, TextNotes{});
}

void PdfFileBeside::makeScratch() {
  if (m_target.isEmpty()) return;
  QFileInfo target(m_target);
  // A link is followed: the file it points at is replaced, the link stays.
  if (target.isSymLink()) target = QFileInfo(target.symLinkTarget());
  // A device or pipe (/dev/full, /dev/null) is written in place: nothing
  // may ever be renamed over it.
  if (target.exists() && !target.isFile()) return;
  m_final = target.absoluteFilePath();
  QTemporaryFile scratch(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
  scratch.setAutoRemove(false);
  errno = 0;
  if (!scratch.open()) {
    m_scratchError = errno ? errno : EACCES;
    return;
  }
  m_scratch = scratch.fileName();
}

QString PdfFileBeside::failure() const {
  if (m_scratchError) return filefailure::Describe(m_target, m_scratchError);
  if (!m_scratch.isEmpty()) return pdfFailureAt(m_scratch, m_target);
  return m_printer ? printerFailure(*m_printer) : pdfFileFailure(m_target);
}

bool PdfFileBeside::finish(QString* failure) {
  const auto failed = [&](const QString& why) {
    if (failure) *failure = why;
    return false;
  };
  if (m_scratchError) return failed(this->failure());
  // Written in place (a device), or a printer that writes no file.
  if (m_scratch.isEmpty()) {
    if (m_printer) return repairPrintedPdf(*m_printer, failure);
    if (!isCompletePdf(m_target)) return failed(pdfFileFailure(m_target));
    return repairTextLayer(m_target, outlineTextsOf(m_watched), failure);
  }
  if (!isCompletePdf(m_scratch)) return failed(pdfFailureAt(m_scratch, m_target));
  QString why;
  if (!repairTextLayer(m_scratch, outlineTextsOf(m_watched), &why))
    return failed(why.replace(QDir::toNativeSeparators(m_scratch), QDir::toNativeSeparators(m_target)));
  {
    QFile written(m_scratch);
    errno = 0;
    if (!written.open(QIODevice::ReadOnly) || !filefailure::SyncToDisk(written.handle()))
      return failed(filefailure::Describe(m_target, errno));
  }
  // The new file takes the old one's permissions, or the usual ones (the
  // scratch file was made for its owner alone).
  const bool existed = QFileInfo::exists(m_final);
  QFile::setPermissions(m_scratch, existed
                                       ? QFile::permissions(m_final)
                                       : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  if (!filefailure::PutInPlace(m_scratch, m_final)) {
    const int refused = errno;
    // A folder that could not be synced already holds the new file.
    m_done = !QFileInfo::exists(m_scratch);
    return failed(filefailure::Describe(m_target, refused));
  }
  m_done = true;
  return true;
}

}  // namespace ui
