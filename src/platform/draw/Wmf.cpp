#include "platform/draw/Wmf.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/draw/Dxf.h"
#include "platform/text/Encoding.h"
#include "platform/ui/MarkFonts.h"
#include "platform/ui/PdfTextLayer.h"

namespace draw {

namespace {

constexpr int kTwipsPerPixel = 15;        // 1440 / 96
constexpr int kMaxCoordinate = 32000;     // within a 16-bit signed coordinate
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableBytes = 22;
constexpr quint16 kTaBaseline = 24;
constexpr quint16 kWmfEscapeComment = 15;  // MFCOMMENT
constexpr quint16 kTaCenter = 6;
constexpr quint16 kTaRight = 2;
constexpr quint16 kBkTransparent = 1;
constexpr quint16 kPsSolid = 0, kPsDash = 1, kPsDot = 2, kPsDashDot = 3, kPsDashDotDot = 4, kPsNull = 5;
constexpr quint16 kBsSolid = 0, kBsNull = 1;
constexpr quint16 kAlternateFill = 1, kWindingFill = 2;

quint32 colorRef(const QColor& c) {
  return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

QColor fromColorRef(quint32 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

qint16 coordinate(double v) {
  return static_cast<qint16>(std::clamp<long>(std::lround(v), -32767, 32767));
}

// The face a text record names is the family its characters were measured
// in: the distances between characters are that font's advances, so a
// reader setting the text in another face (宋体's Latin letters are half as
// wide as the serif's) leaves gaps inside a word ("H 011") or runs letters
// together. A reader without the face still finds a Chinese one by the
// record's character set.
QString faceOf(const QFont& font) { return QFontInfo(font).family(); }

}  // namespace

// The keys of the objects a recording has selected: members of the
// recorder, which the header names, so not local to this file's unnamed
// namespace.
namespace wmfkeys {

struct PenKey {
  quint16 style = kPsSolid;
  qint16 width = 0;
  quint32 colour = 0;
  bool operator==(const PenKey&) const = default;
};

struct BrushKey {
  quint16 style = kBsSolid;
  quint32 colour = 0;
  bool operator==(const BrushKey&) const = default;
};

struct FontKey {
  qint16 height = 0;
  qint16 weight = 400;
  quint8 italic = 0;
  quint8 charset = kWmfCharsetGb2312;
  QByteArray face;
  bool operator==(const FontKey&) const = default;
};

}  // namespace wmfkeys

namespace {

using wmfkeys::BrushKey;
using wmfkeys::FontKey;
using wmfkeys::PenKey;

constexpr quint8 kAnsiCharset = 0;

// The character sets a text record is written in, in the order tried, with
// the code page their bytes are in. GB2312 comes first: the tables are
// Chinese, and its bytes are read back as GBK.
struct WmfCharset {
  quint8 charset;
  const char* codePage;
};

constexpr WmfCharset kWmfCharsets[] = {
    {kWmfCharsetGb2312, "GBK"}, {kAnsiCharset, "CP1252"}, {238, "CP1250"}, {204, "CP1251"},
    {161, "CP1253"},            {162, "CP1254"},          {186, "CP1257"}, {177, "CP1255"},
    {178, "CP1256"},            {222, "CP874"},           {128, "CP932"},  {129, "CP949"},
    {136, "CP950"},
};

// The code page a font of the character set reads its bytes in; null for
// sets without one here (SYMBOL, OEM), read as Latin-1.
const char* codePageOf(quint8 charset) {
  for (const WmfCharset& c : kWmfCharsets)
    if (c.charset == charset) return c.codePage;
  return nullptr;
}

QString decodeIn(quint8 charset, const QByteArray& bytes, bool* lossy = nullptr) {
  if (lossy) *lossy = false;
  if (charset == kWmfCharsetGb2312) return text::fromGbk(bytes, lossy);
  const char* page = codePageOf(charset);
  return page ? text::fromCodePage(bytes, page, lossy) : QString::fromLatin1(bytes);
}

QByteArray encodeIn(const WmfCharset& charset, const QString& text, bool* lossy = nullptr) {
  return charset.charset == kWmfCharsetGb2312 ? text::toGbk(text, lossy)
                                              : text::toCodePage(text, charset.codePage, lossy);
}

// Whether the character set writes the text so that it reads back the same.
bool holdsText(const WmfCharset& charset, const QString& text) {
  bool lost = false;
  const QByteArray bytes = encodeIn(charset, text, &lost);
  if (lost) return false;
  const QString back = decodeIn(charset.charset, bytes, &lost);
  return !lost && back == text;
}

// A run of a text in one character set; none: drawn as outlines.
struct TextRun {
  qsizetype from = 0;
  qsizetype size = 0;
  const WmfCharset* charset = nullptr;
};

// The length of the character at `i`: a base with the marks that combine
// with it (a letter and its accent stay one), a surrogate pair one.
qsizetype clusterAt(const QString& text, qsizetype i) {
  qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
  while (i + n < text.size()) {
    const char32_t next = text.at(i + n).isHighSurrogate() && i + n + 1 < text.size()
                              ? QChar::surrogateToUcs4(text.at(i + n), text.at(i + n + 1))
                              : text.at(i + n).unicode();
    const QChar::Category c = QChar::category(next);
    if (c != QChar::Mark_NonSpacing && c != QChar::Mark_SpacingCombining && c != QChar::Mark_Enclosing) break;
    n += next > 0xFFFF ? 2 : 1;
  }
  return n;
}

std::vector<TextRun> textRuns(const QString& text) {
  if (holdsText(kWmfCharsets[0], text)) return {TextRun{0, text.size(), &kWmfCharsets[0]}};
  // ASCII, which every set holds, stays in the GB2312 runs. A letter with
  // an accent no set holds as one character is drawn as outlines, where the
  // accent is shaped onto its letter; split into two characters, readers
  // would set the accent on its own, over the next character.
  std::vector<TextRun> runs;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n = clusterAt(text, i);
    const QString c = text.mid(i, n);
    const bool oneCharacter = n == 1 || (n == 2 && c.at(0).isHighSurrogate());
    const WmfCharset* charset = nullptr;
    for (const WmfCharset& cs : kWmfCharsets)
      if (oneCharacter && holdsText(cs, c)) {
        charset = &cs;
        break;
      }
    if (!runs.empty() && runs.back().charset == charset)
      runs.back().size += n;
    else
      runs.push_back(TextRun{i, n, charset});
    i += n;
  }
  return runs;
}

}  // namespace

// The paint engine behind CWmfDevice: turns each primitive into records.
// It takes the painter's transformation itself, so that lines, rectangles
// and texts stay what they are instead of outlines.
class WmfRecorder : public QPaintEngine {
 public:
  WmfRecorder(const QSize& pixels, int units)
      : QPaintEngine(QPaintEngine::AllFeatures), m_size(pixels), m_units(units) {}

  bool begin(QPaintDevice*) override {
    m_records.clear();
    m_maxRecord = 0;
    m_slots.clear();
    m_maxObjects = 0;
    m_pen.reset();
    m_brush.reset();
    m_font.reset();
    m_textColour.reset();
    m_fillMode = kAlternateFill;
    record(kWmfSetWindowOrg, {0, 0});
    record(kWmfSetWindowExt, {quint16(m_size.height() * m_units), quint16(m_size.width() * m_units)});
    record(kWmfSetBkMode, {kBkTransparent});
    record(kWmfSetTextAlign, {kTaBaseline});
    return true;
  }

  bool end() override {
    // Objects still selected are deleted at the end, as a tidy metafile does.
    for (size_t i = 0; i < m_slots.size(); ++i)
      if (m_slots[i]) record(kWmfDeleteObject, {quint16(i)});
    m_slots.clear();
    return true;
  }

  void updateState(const QPaintEngineState& state) override {
    const QPaintEngine::DirtyFlags f = state.state();
    if (f & DirtyTransform) m_transform = state.transform();
    if (f & DirtyPen) m_qpen = state.pen();
    if (f & DirtyBrush) m_qbrush = state.brush();
  }

  void drawLines(const QLineF* lines, int count) override {
    if (m_qpen.style() == Qt::NoPen) return;
    selectPen();
    for (int i = 0; i < count; ++i) {
      const QPointF a = map(lines[i].p1()), b = map(lines[i].p2());
      record(kWmfMoveTo, {quint16(coordinate(a.y())), quint16(coordinate(a.x()))});
      record(kWmfLineTo, {quint16(coordinate(b.y())), quint16(coordinate(b.x()))});
    }
  }

  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      const QRectF& r = rects[i];
      if (!m_transform.isRotating()) {
        const QRectF d = QRectF(map(r.topLeft()), map(r.bottomRight())).normalized();
        selectPen();
        selectBrush();
        record(kWmfRectangle, {quint16(coordinate(d.bottom())), quint16(coordinate(d.right())),
                               quint16(coordinate(d.top())), quint16(coordinate(d.left()))});
      } else {
        const QPointF pts[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
        drawPolygon(pts, 4, OddEvenMode);
      }
    }
  }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (count < 2) return;
    const bool line = mode == PolylineMode;
    if (line && m_qpen.style() == Qt::NoPen) return;
    selectPen();
    if (!line) selectBrush();
    if (!line && m_fillMode != kAlternateFill) {
      record(kWmfSetPolyFillMode, {kAlternateFill});
      m_fillMode = kAlternateFill;
    }
    // A record's size is kept small: a long polyline goes in parts that
    // share their end points, a polygon keeps its first points.
    constexpr int kMaxPoints = 8000;
    for (int from = 0; from + 1 < count || from == 0; from += kMaxPoints - 1) {
      const int n = std::min(count - from, kMaxPoints);
      std::vector<quint16> params{quint16(n)};
      for (int i = 0; i < n; ++i) {
        const QPointF p = map(points[from + i]);
        params.push_back(quint16(coordinate(p.x())));
        params.push_back(quint16(coordinate(p.y())));
      }
      record(line ? kWmfPolyline : kWmfPolygon, params);
      if (!line || from + n >= count) break;
    }
  }

  void drawPath(const QPainterPath& path) override {
    const bool filled = m_qbrush.style() != Qt::NoBrush;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
      const bool closed = poly.size() > 2 && poly.isClosed();
      drawPolygon(poly.constData(), int(poly.size()), filled && closed ? OddEvenMode : PolylineMode);
    }
  }

  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    // Composed where a character holds a letter and its accent ("é" as
    // U+00E9): the code pages hold such letters, not their accents alone.
    const QString text = item.text().normalized(QString::NormalizationForm_C);
    if (text.isEmpty()) return;
    const QFont font = item.font();
    const double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    const double scaleY = std::hypot(m_transform.m12(), m_transform.m22());
    FontKey key;
    key.height = qint16(-std::max<long>(1, std::lround(px * scaleY * m_units)));
    key.weight = qint16(std::clamp(int(font.weight()), 100, 900));
    key.italic = font.italic() ? 1 : 0;
    key.face = text::toGbk(faceOf(font)).left(31);
    const QColor colour = m_qpen.color();
    if (!m_textColour || *m_textColour != colorRef(colour)) {
      m_textColour = colorRef(colour);
      record(kWmfSetTextColor, {quint16(*m_textColour & 0xFFFF), quint16(*m_textColour >> 16)});
    }
    const QFontMetricsF metrics(font);
    // The text in runs of one character set each: GBK in a font of the
    // GB2312 set where GBK holds the whole text, else each character in the
    // first set whose code page holds it (ASCII goes with its neighbours);
    // a character no set holds is drawn as its outline.
    const std::vector<TextRun> runs = textRuns(text);
    for (const TextRun& run : runs) {
      const QString part = text.mid(run.from, run.size);
      const QPointF at = p + QPointF(run.from == 0 ? 0.0 : metrics.horizontalAdvance(text.left(run.from)), 0);
      if (!run.charset) {
        outlineTextComment(at, part, key);
        outlineRecord(at, part, font);
        continue;
      }
      FontKey partKey = key;
      partKey.charset = run.charset->charset;
      textRecord(at, part, *run.charset, partKey, metrics);
    }
  }

  // Pictures are not recorded (the record tables hold none).
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}

  Type type() const override { return QPaintEngine::User; }

  QByteArray metafile() const {
    QByteArray body = m_records;
    appendRecord(&body, kWmfEof, {});
    const quint32 maxRecord = std::max<quint32>(m_maxRecord, 3);
    QByteArray out;
    appendWord(&out, 1);       // memory metafile, as embedded
    appendWord(&out, 9);       // header words
    appendWord(&out, 0x0300);  // version
    const quint32 words = quint32((body.size() + 18) / 2);
    appendWord(&out, quint16(words & 0xFFFF));
    appendWord(&out, quint16(words >> 16));
    appendWord(&out, quint16(m_maxObjects));
    appendWord(&out, quint16(maxRecord & 0xFFFF));
    appendWord(&out, quint16(maxRecord >> 16));
    appendWord(&out, 0);
    return out + body;
  }

 private:
  static void appendWord(QByteArray* out, quint16 w) {
    out->append(char(w & 0xFF));
    out->append(char(w >> 8));
  }

  static quint32 appendRecord(QByteArray* out, quint16 function, const std::vector<quint16>& params) {
    const quint32 words = quint32(3 + params.size());
    appendWord(out, quint16(words & 0xFFFF));
    appendWord(out, quint16(words >> 16));
    appendWord(out, function);
    for (quint16 w : params) appendWord(out, w);
    return words;
  }

  void record(quint16 function, const std::vector<quint16>& params) {
    m_maxRecord = std::max(m_maxRecord, appendRecord(&m_records, function, params));
  }

  QPointF map(const QPointF& p) const { return m_transform.map(p) * m_units; }

  // Creates and selects an object in the lowest free slot of the object
  // table (as a player assigns them), then deletes the one it replaces.
  void replaceObject(std::optional<quint16>* current, quint16 function, const std::vector<quint16>& params) {
    record(function, params);
    size_t i = 0;
    while (i < m_slots.size() && m_slots[i]) ++i;
    if (i == m_slots.size()) m_slots.push_back(false);
    m_slots[i] = true;
    m_maxObjects = std::max(m_maxObjects, quint16(m_slots.size()));
    record(kWmfSelectObject, {quint16(i)});
    if (*current) {
      record(kWmfDeleteObject, {**current});
      m_slots[**current] = false;
    }
    *current = quint16(i);
  }

  void selectPen() {
    PenKey key;
    switch (m_qpen.style()) {
      case Qt::NoPen: key.style = kPsNull; break;
      case Qt::DashLine: key.style = kPsDash; break;
      case Qt::DotLine: key.style = kPsDot; break;
      case Qt::DashDotLine: key.style = kPsDashDot; break;
      case Qt::DashDotDotLine: key.style = kPsDashDotDot; break;
      default: key.style = kPsSolid; break;
    }
    const double scale = std::sqrt(std::abs(m_transform.determinant()));
    key.width = m_qpen.isCosmetic() || m_qpen.widthF() <= 0
                    ? 0
                    : qint16(std::clamp<long>(std::lround(m_qpen.widthF() * scale * m_units), 1, 32767));
    key.colour = colorRef(m_qpen.color());
    if (m_penKey && *m_penKey == key && m_pen) return;
    replaceObject(&m_pen, kWmfCreatePenIndirect,
                  {key.style, quint16(key.width), 0, quint16(key.colour & 0xFFFF), quint16(key.colour >> 16)});
    m_penKey = key;
  }

  void selectBrush() {
    BrushKey key;
    key.style = m_qbrush.style() == Qt::NoBrush ? kBsNull : kBsSolid;
    key.colour = key.style == kBsNull ? 0 : colorRef(m_qbrush.color());
    if (m_brushKey && *m_brushKey == key && m_brush) return;
    replaceObject(&m_brush, kWmfCreateBrushIndirect,
                  {key.style, quint16(key.colour & 0xFFFF), quint16(key.colour >> 16), 0});
    m_brushKey = key;
  }

  // One text record at the baseline point p (painter coordinates), its
  // bytes in the code page of the font's character set, with the distance
  // of each character to the next, so that a reader setting the text in
  // another font keeps it where it was drawn (inside its cell): one distance
  // a byte, a character's advance on its first byte and 0 on the others.
  void textRecord(const QPointF& p, const QString& text, const WmfCharset& charset, const FontKey& key,
                  const QFontMetricsF& metrics) {
    QByteArray bytes;
    std::vector<qsizetype> lengths;  // bytes of each character
    for (qsizetype i = 0; i < text.size();) {
      const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      const QByteArray b = encodeIn(charset, text.mid(i, n));
      bytes += b;
      lengths.push_back(b.size());
      i += n;
    }
    selectFont(key);
    const QPointF at = map(p);
    std::vector<quint16> params{quint16(coordinate(at.y())), quint16(coordinate(at.x())), quint16(bytes.size()), 0};
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
      const quint16 lo = quint8(bytes.at(i));
      const quint16 hi = i + 1 < bytes.size() ? quint8(bytes.at(i + 1)) : 0;
      params.push_back(quint16(lo | (hi << 8)));
    }
    const double scaleX = std::hypot(m_transform.m11(), m_transform.m21()) * m_units;
    double advance = 0;
    long placed = 0;
    std::vector<quint16> dx;
    size_t c = 0;
    for (qsizetype i = 0; i < text.size(); ++c) {
      const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      advance += metrics.horizontalAdvance(text.mid(i, n));
      const long next = std::lround(advance * scaleX);
      dx.push_back(quint16(qint16(std::clamp<long>(next - placed, -32767, 32767))));
      for (qsizetype k = 1; k < lengths[c]; ++k) dx.push_back(0);
      placed = next;
      i += n;
    }
    dx.resize(size_t(bytes.size()), 0);
    params.insert(params.end(), dx.begin(), dx.end());
    record(kWmfExtTextOut, params);
  }

  // The comment that keeps the text of the outlines that follow (Wmf.h).
  void outlineTextComment(const QPointF& p, const QString& text, const FontKey& key) {
    const QPointF at = map(p);
    QByteArray data(kWmfOutlineTextTag);
    auto word = [&](quint16 w) {
      data.append(char(w & 0xFF));
      data.append(char(w >> 8));
    };
    word(quint16(coordinate(at.x())));
    word(quint16(coordinate(at.y())));
    word(quint16(key.height));
    word(quint16(key.weight));
    for (const QChar c : text) word(c.unicode());
    std::vector<quint16> params{kWmfEscapeComment, quint16(data.size())};
    for (qsizetype i = 0; i < data.size(); i += 2)
      params.push_back(quint16(quint8(data.at(i)) | (i + 1 < data.size() ? quint8(data.at(i + 1)) << 8 : 0)));
    record(kWmfEscape, params);
  }

  // A text no character set holds, as the outlines of its glyphs (the
  // fallback fonts' where the font lacks one): one polypolygon record,
  // filled in the text colour with the nonzero rule, so that the holes of
  // a glyph stay open.
  void outlineRecord(const QPointF& p, const QString& text, const QFont& font) {
    QPainterPath path;
    // Outlines carry no text: an accent is shaped onto its letter even
    // where the font draws a glyph a character, in a face that places it.
    if (ui::needsShaping(text))
      ui::addShapedText(&path, p, font, text);
    else
      path.addText(p, font, text);
    path.setFillRule(Qt::WindingFill);
    std::vector<quint16> counts, points;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
      if (poly.size() < 3) continue;
      counts.push_back(quint16(std::min<qsizetype>(poly.size(), 8000)));
      for (qsizetype i = 0; i < qsizetype(counts.back()); ++i) {
        const QPointF q = map(poly.at(i));
        points.push_back(quint16(coordinate(q.x())));
        points.push_back(quint16(coordinate(q.y())));
      }
    }
    if (counts.empty()) return;
    const QPen pen = m_qpen;
    const QBrush brush = m_qbrush;
    m_qbrush = QBrush(pen.color());
    m_qpen = QPen(Qt::NoPen);
    selectPen();
    selectBrush();
    if (m_fillMode != kWindingFill) {
      record(kWmfSetPolyFillMode, {kWindingFill});
      m_fillMode = kWindingFill;
    }
    std::vector<quint16> params{quint16(counts.size())};
    params.insert(params.end(), counts.begin(), counts.end());
    params.insert(params.end(), points.begin(), points.end());
    record(kWmfPolyPolygon, params);
    m_qpen = pen;
    m_qbrush = brush;
  }

  void selectFont(const FontKey& key) {
    if (m_fontKey && *m_fontKey == key && m_font) return;
    // Height, width, escapement, orientation, weight; italic, underline;
    // strike-out, character set; precisions; quality, pitch and family;
    // the face name in 32 bytes, ended by a zero.
    std::vector<quint16> params{quint16(key.height), 0, 0, 0, quint16(key.weight), quint16(key.italic),
                                quint16(key.charset << 8), 0, 0};
    QByteArray face = key.face;
    face.resize(32, '\0');
    for (int i = 0; i < 32; i += 2) params.push_back(quint16(quint8(face.at(i)) | (quint8(face.at(i + 1)) << 8)));
    replaceObject(&m_font, kWmfCreateFontIndirect, params);
    m_fontKey = key;
  }

  QSize m_size;
  int m_units;
  QByteArray m_records;
  quint32 m_maxRecord = 0;
  std::vector<bool> m_slots;
  quint16 m_maxObjects = 0;
  QTransform m_transform;
  QPen m_qpen;
  QBrush m_qbrush;
  std::optional<quint16> m_pen, m_brush, m_font;
  std::optional<PenKey> m_penKey;
  std::optional<BrushKey> m_brushKey;
  std::optional<FontKey> m_fontKey;
  std::optional<quint32> m_textColour;
  quint16 m_fillMode = kAlternateFill;  // a player starts with the alternate rule
};

CWmfDevice::CWmfDevice(const QSize& pixels)
    : m_size(pixels.expandedTo(QSize(1, 1))),
      m_nUnits(std::clamp(kMaxCoordinate / std::max(m_size.width(), m_size.height()), 1, kTwipsPerPixel)),
      m_engine(std::make_unique<WmfRecorder>(m_size, m_nUnits)) {}

CWmfDevice::~CWmfDevice() = default;

QPaintEngine* CWmfDevice::paintEngine() const { return m_engine.get(); }

QByteArray CWmfDevice::Metafile() const { return m_engine->metafile(); }

bool CWmfDevice::Save(const QString& path, QString* error) const {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Metafile()) < 0 || !f.flush()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

int CWmfDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    case PdmWidthMM: return int(std::lround(m_size.width() * 25.4 / 96.0));
    case PdmHeightMM: return int(std::lround(m_size.height() * 25.4 / 96.0));
    case PdmNumColors: return 0x7FFFFFFF;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
  }
}

// ---- reading ----

namespace {

quint16 word16(const QByteArray& d, qsizetype at) {
  return quint16(quint8(d.at(at)) | (quint8(d.at(at + 1)) << 8));
}

qsizetype placeableSkip(const QByteArray& d) {
  if (d.size() >= kPlaceableBytes && (quint32(word16(d, 0)) | (quint32(word16(d, 2)) << 16)) == kPlaceableKey)
    return kPlaceableBytes;
  return 0;
}

// The bytes of a record's parameters from word `from`, `bytes` long (the
// string of a text record).
QByteArray paramBytes(const std::vector<quint16>& p, size_t from, int bytes) {
  QByteArray out;
  for (size_t i = from; i < p.size() && out.size() < bytes; ++i) {
    out.append(char(p[i] & 0xFF));
    if (out.size() < bytes) out.append(char(p[i] >> 8));
  }
  return out;
}

// Text bytes read as GBK: those of the Chinese set, and those of the
// default set (1) that hold bytes above ASCII, as a Chinese system reads
// them; those of another set in its code page (ANSI: Windows-1252, where a
// byte it leaves undefined reads as Latin-1), the rest as Latin-1.
bool readsAsGbk(const QByteArray& bytes, quint8 charset) {
  if (charset == kWmfCharsetGb2312) return true;
  if (charset != 1) return false;
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) >= 0x80; });
}

QString decodeText(const QByteArray& bytes, quint8 charset) {
  if (readsAsGbk(bytes, charset)) return text::fromGbk(bytes);
  if (charset == 1 || !codePageOf(charset)) return QString::fromLatin1(bytes);
  bool lost = false;
  const QString out = decodeIn(charset, bytes, &lost);
  return lost && charset == kAnsiCharset ? QString::fromLatin1(bytes) : out;
}

// The bytes each character of a decoded text took: one each, but in the
// sets of two-byte code pages.
std::vector<qsizetype> characterBytes(const QString& text, const QByteArray& bytes, quint8 charset) {
  std::vector<qsizetype> out;
  if (readsAsGbk(bytes, charset)) {
    // A lead byte from 0x81 starts a character of two.
    for (qsizetype b = 0; b < bytes.size(); ++b) {
      const bool pair = quint8(bytes.at(b)) >= 0x81 && b + 1 < bytes.size();
      out.push_back(pair ? 2 : 1);
      if (pair) ++b;
    }
    return out;
  }
  const char* page = codePageOf(charset);
  const bool wide = charset == 128 || charset == 129 || charset == 136;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    out.push_back(wide && text.at(i).unicode() >= 0x80
                      ? std::max<qsizetype>(1, text::toCodePage(text.mid(i, n), page).size())
                      : 1);
    i += n;
  }
  return out;
}

// The distance from each character to the next, from the distances of
// the bytes of a text record (a character of several bytes has their sum);
// empty when they do not fit the text.
std::vector<double> characterDistances(const QByteArray& bytes, const QString& text, const std::vector<quint16>& p,
                                       size_t from, quint8 charset) {
  std::vector<double> out;
  if (p.size() < from + size_t(bytes.size())) return out;
  qsizetype b = 0;
  for (qsizetype n : characterBytes(text, bytes, charset)) {
    double d = 0;
    for (qsizetype k = 0; k < n && b < bytes.size(); ++k) d += qint16(p[from + size_t(b++)]);
    out.push_back(d);
  }
  if (qsizetype(out.size()) != text.size() || b != bytes.size()) out.clear();
  return out;
}

// The text of a text record, where it is drawn and its character distances
// (empty when the record gives none); false when it is no text record.
bool textOf(const WmfRecord& r, quint8 charset, QString* text, QPointF* at, std::vector<double>* dx = nullptr) {
  const auto& p = r.params;
  if (r.function == kWmfExtTextOut) {
    if (p.size() < 4) return false;
    const int len = p[2];
    const size_t str = (p[3] & 0x0006) ? 8 : 4;  // a rectangle after the options (clipped or opaque)
    if (p.size() < str + size_t((len + 1) / 2)) return false;
    const QByteArray bytes = paramBytes(p, str, len);
    *text = decodeText(bytes, charset);
    *at = QPointF(qint16(p[1]), qint16(p[0]));
    if (dx) *dx = characterDistances(bytes, *text, p, str + size_t((len + 1) / 2), charset);
    return true;
  }
  if (r.function == kWmfTextOut) {
    if (p.empty()) return false;
    const int len = p[0];
    const size_t words = size_t((len + 1) / 2);
    if (p.size() < 1 + words + 2) return false;
    *text = decodeText(paramBytes(p, 1, len), charset);
    *at = QPointF(qint16(p[1 + words + 1]), qint16(p[1 + words]));
    return true;
  }
  return false;
}

// The text, baseline point, em height and weight of an outline-text
// comment (Wmf.h); false for any other record.
bool outlineTextOf(const WmfRecord& r, QString* text, QPointF* at, qint16* height, int* weight) {
  const auto& p = r.params;
  if (r.function != kWmfEscape || p.size() < 2 || p[0] != kWmfEscapeComment) return false;
  const QByteArray data = paramBytes(p, 2, p[1]);
  const QByteArray tag(kWmfOutlineTextTag);
  if (data.size() < tag.size() + 8 || !data.startsWith(tag) || (data.size() - tag.size()) % 2 != 0) return false;
  auto word = [&](qsizetype at) { return quint16(quint8(data.at(at)) | (quint8(data.at(at + 1)) << 8)); };
  const qsizetype from = tag.size();
  *at = QPointF(qint16(word(from)), qint16(word(from + 2)));
  *height = qint16(word(from + 4));
  *weight = std::clamp<int>(word(from + 6), 100, 900);
  text->clear();
  for (qsizetype i = from + 8; i + 1 < data.size(); i += 2) text->append(QChar(char16_t(word(i))));
  return true;
}

struct FontObject {
  qint16 height = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  quint8 charset = 1;
  QString face;
};

FontObject fontOf(const std::vector<quint16>& p) {
  FontObject f;
  if (p.size() < 9) return f;
  f.height = qint16(p[0]);
  f.weight = std::clamp<int>(p[4], 0, 1000);
  f.italic = (p[5] & 0xFF) != 0;
  f.underline = (p[5] >> 8) != 0;
  f.charset = quint8(p[6] >> 8);
  QByteArray face = paramBytes(p, 9, 32);
  const qsizetype nul = face.indexOf('\0');
  if (nul >= 0) face.truncate(nul);
  f.face = decodeText(face, f.charset);
  return f;
}

// Draws a text as a metafile is played: each character's glyph from the
// font's character map, as it stands (no shaping), at the distance the
// record gives from the one before, else at its advance. A text the font
// has no glyph for, or whose glyphs need shaping, is drawn as text is,
// shaped, with fallback fonts.
void drawMetafileText(QPainter* painter, const QFont& font, const QString& text, const std::vector<double>& dx,
                      const QPointF& at, quint16 align) {
  const QRawFont raw = QRawFont::fromFont(font);
  const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(text) : QList<quint32>();
  bool complete = glyphs.size() == text.size() && !ui::needsShaping(text);
  for (qsizetype i = 0; complete && i < glyphs.size(); ++i) complete = glyphs[i] != 0 || text.at(i).isSpace();
  const QFontMetricsF m(font);
  double width = 0;
  QList<QPointF> positions;
  if (complete) {
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
      positions << QPointF(width, 0);
      width += dx.size() == size_t(glyphs.size()) ? dx[size_t(i)] : advances.value(i).x();
    }
  } else {
    width = ui::needsShaping(text) ? ui::shapedAdvance(font, text) : m.horizontalAdvance(text);
  }
  double x = at.x(), y = at.y();
  if ((align & kTaCenter) == kTaCenter)
    x -= width / 2;
  else if (align & kTaRight)
    x -= width;
  // The point is the baseline's, else the bottom's (8) or the top's.
  if ((align & kTaBaseline) != kTaBaseline) y += (align & 8) ? -m.descent() : m.ascent();
  if (!complete) {
    painter->setFont(font);
    ui::drawText(painter, QPointF(x, y), text);
    return;
  }
  ui::noteDrawnText(painter, text);
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  run.setUnderline(font.underline());
  painter->drawGlyphRun(QPointF(x, y), run);
}

}  // namespace

bool looksLikeWmf(const QByteArray& data) {
  const qsizetype at = placeableSkip(data);
  if (data.size() < at + 18) return false;
  const quint16 type = word16(data, at), header = word16(data, at + 2), version = word16(data, at + 4);
  return (type == 1 || type == 2) && header == 9 && (version == 0x0300 || version == 0x0100);
}

QByteArray wmfWithoutPlaceableHeader(const QByteArray& data, QSizeF* placeableSize) {
  const qsizetype at = placeableSkip(data);
  if (placeableSize) {
    *placeableSize = QSizeF();
    if (at > 0) {
      const double w = qint16(word16(data, 10)) - qint16(word16(data, 6));
      const double h = qint16(word16(data, 12)) - qint16(word16(data, 8));
      const double inch = word16(data, 14);
      if (inch > 0 && w > 0 && h > 0) *placeableSize = QSizeF(w / inch * 2540.0, h / inch * 2540.0);
    }
  }
  return at > 0 ? data.mid(at) : data;
}

bool readWmf(const QByteArray& data, WmfHeader* header, std::vector<WmfRecord>* records, QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!looksLikeWmf(data)) return fail(QStringLiteral("no Windows metafile"));
  const qsizetype base = placeableSkip(data);
  WmfHeader h;
  h.type = word16(data, base);
  h.headerWords = word16(data, base + 2);
  h.version = word16(data, base + 4);
  h.sizeWords = quint32(word16(data, base + 6)) | (quint32(word16(data, base + 8)) << 16);
  h.objects = word16(data, base + 10);
  h.maxRecordWords = quint32(word16(data, base + 12)) | (quint32(word16(data, base + 14)) << 16);
  if (header) *header = h;
  if (records) records->clear();
  qsizetype at = base + 18;
  while (true) {
    if (at + 6 > data.size()) return fail(QStringLiteral("the metafile ends without its end record"));
    const quint32 words = quint32(word16(data, at)) | (quint32(word16(data, at + 2)) << 16);
    const quint16 function = word16(data, at + 4);
    if (words < 3 || qint64(words) * 2 > data.size() - at)
      return fail(QStringLiteral("a record of the metafile runs past its end"));
    if (function == kWmfEof) return true;
    if (records) {
      WmfRecord r;
      r.function = function;
      r.params.reserve(words - 3);
      for (quint32 i = 3; i < words; ++i) r.params.push_back(word16(data, at + qsizetype(i) * 2));
      records->push_back(std::move(r));
    }
    at += qsizetype(words) * 2;
  }
}

QSize wmfWindowExtent(const QByteArray& data) {
  std::vector<WmfRecord> records;
  if (!readWmf(data, nullptr, &records)) return QSize();
  for (const WmfRecord& r : records)
    if (r.function == kWmfSetWindowExt && r.params.size() >= 2) return QSize(qint16(r.params[1]), qint16(r.params[0]));
  return QSize();
}

QStringList wmfTexts(const QByteArray& data) {
  QStringList out;
  std::vector<WmfRecord> records;
  if (!readWmf(data, nullptr, &records)) return out;
  // The character set of the selected font decides how the bytes read.
  std::vector<std::optional<quint8>> objects;
  quint8 charset = 1;
  for (const WmfRecord& r : records) {
    QString t;
    QPointF at;
    qint16 height = 0;
    int weight = 0;
    if (textOf(r, charset, &t, &at) || outlineTextOf(r, &t, &at, &height, &weight)) {
      out << t;
    } else if (r.function == kWmfCreateFontIndirect || r.function == kWmfCreatePenIndirect ||
               r.function == kWmfCreateBrushIndirect) {
      std::optional<quint8> cs;
      if (r.function == kWmfCreateFontIndirect) cs = fontOf(r.params).charset;
      auto free = std::find_if(objects.begin(), objects.end(), [](const auto& o) { return !o.has_value(); });
      // Pens and brushes hold a slot as well; a marker keeps it taken.
      const std::optional<quint8> entry = cs ? cs : std::optional<quint8>(quint8(0xFF));
      if (free != objects.end())
        *free = entry;
      else if (objects.size() < 65535)
        objects.push_back(entry);
    } else if (r.function == kWmfSelectObject && !r.params.empty() && r.params[0] < objects.size()) {
      const auto& o = objects[r.params[0]];
      if (o && *o != 0xFF) charset = *o;
    } else if (r.function == kWmfDeleteObject && !r.params.empty() && r.params[0] < objects.size()) {
      objects[r.params[0]].reset();
    }
  }
  return out;
}

qint64 wmfPlayCost(const QByteArray& data) {
  std::vector<WmfRecord> records;
  if (!readWmf(data, nullptr, &records)) return 0;
  qint64 cost = 0;
  for (const WmfRecord& r : records) {
    const auto& p = r.params;
    switch (r.function) {
      case kWmfLineTo:
        if (p.size() >= 2) cost += 1 + 2;
        break;
      case kWmfRectangle:
        if (p.size() >= 4) cost += 1 + 4;
        break;
      case kWmfPolyline:
      case kWmfPolygon:
        if (!p.empty()) cost += 1 + qint64(std::min<size_t>(p[0], (p.size() - 1) / 2));
        break;
      case kWmfPolyPolygon: {
        if (p.empty() || p.size() < 1 + size_t(p[0])) break;
        size_t total = 0;
        for (size_t i = 0; i < p[0]; ++i) total += p[1 + i];
        cost += 1 + qint64(std::min(total, (p.size() - 1 - p[0]) / 2));
        break;
      }
      default:
        break;
    }
  }
  // Texts cost their characters, read in their fonts' character sets.
  for (const QString& t : wmfTexts(data))
    if (!t.isEmpty()) cost += 1 + t.size();
  return cost;
}

std::vector<qint64> wmfPageBudgets(const std::vector<qint64>& costs) {
  qint64 total = 0;
  for (qint64 c : costs) total += std::max<qint64>(0, c);
  std::vector<qint64> shares(costs.size(), kWmfPlayBudget);
  if (total <= kWmfPlayBudget) return shares;
  // Of what is left after each picture's least share, in proportion.
  const qint64 spare = kWmfPlayBudget - qint64(costs.size());
  for (size_t i = 0; i < costs.size(); ++i)
    shares[i] = 1 + (spare > 0 ? qint64(double(std::max<qint64>(0, costs[i])) / double(total) * double(spare)) : 0);
  return shares;
}

bool playWmf(const QByteArray& data, QPainter* painter, const QRectF& target, WmfPlayStats* stats, qint64 budget) {
  WmfPlayStats spent;
  if (stats) *stats = spent;
  std::vector<WmfRecord> records;
  if (!painter || !readWmf(data, nullptr, &records)) return false;
  struct Object {
    enum Kind { None, Pen, Brush, Font, Other } kind = None;
    QPen pen;
    QBrush brush;
    FontObject font;
  };
  std::vector<Object> objects;
  QPointF org(0, 0), ext(1, 1);
  bool haveExt = false;
  for (const WmfRecord& r : records) {
    if (r.function == kWmfSetWindowExt && r.params.size() >= 2) {
      ext = QPointF(qint16(r.params[1]), qint16(r.params[0]));
      haveExt = true;
      break;
    }
  }
  if (!haveExt || ext.x() == 0 || ext.y() == 0 || target.isEmpty()) return true;

  painter->save();
  QPen pen(Qt::black, 0);
  pen.setCosmetic(true);
  QBrush brush(Qt::white);
  FontObject font;
  QColor textColour(Qt::black);
  quint16 align = 0;
  QPointF cur;
  auto setWindow = [&] {
    QTransform t;
    t.translate(target.left(), target.top());
    t.scale(target.width() / ext.x(), target.height() / ext.y());
    t.translate(-org.x(), -org.y());
    painter->setWorldTransform(t, true);
  };
  const QTransform outer = painter->worldTransform();
  auto reset = [&] {
    painter->setWorldTransform(outer);
    setWindow();
  };
  reset();
  auto pt = [](const std::vector<quint16>& p, size_t i) { return QPointF(qint16(p[i]), qint16(p[i + 1])); };
  Qt::FillRule fillRule = Qt::OddEvenFill;
  // The outlines of a text (after its outline-text comment) are glyphs:
  // filled without antialiasing at a screen's size, a stroke thinner than
  // a pixel (the bar of a T at 12 pixels) falls between the pixels' centres
  // and is lost. They are filled as glyphs are drawn, antialiased.
  bool textOutlinesNext = false;
  // Each record painted costs one and its points or characters; past the
  // budget nothing more is painted.
  auto afford = [&spent, budget](qint64 cost) {
    if (spent.cut || spent.work + 1 + cost > budget) {
      spent.cut = true;
      return false;
    }
    spent.work += 1 + cost;
    return true;
  };
  for (const WmfRecord& r : records) {
    if (spent.cut) break;
    const auto& p = r.params;
    // Only the objects the outlines are filled with come between them and their comment.
    if (r.function == kWmfLineTo || r.function == kWmfRectangle || r.function == kWmfPolyline ||
        r.function == kWmfPolygon || r.function == kWmfExtTextOut || r.function == kWmfTextOut)
      textOutlinesNext = false;
    switch (r.function) {
      case kWmfSetPolyFillMode:
        if (!p.empty()) fillRule = p[0] == kWindingFill ? Qt::WindingFill : Qt::OddEvenFill;
        break;
      case kWmfSetWindowOrg:
        if (p.size() >= 2) {
          org = QPointF(qint16(p[1]), qint16(p[0]));
          reset();
        }
        break;
      case kWmfSetWindowExt:
        if (p.size() >= 2 && qint16(p[0]) != 0 && qint16(p[1]) != 0) {
          ext = QPointF(qint16(p[1]), qint16(p[0]));
          reset();
        }
        break;
      case kWmfSetTextAlign:
        if (!p.empty()) align = p[0];
        break;
      case kWmfSetTextColor:
        if (p.size() >= 2) textColour = fromColorRef(quint32(p[0]) | (quint32(p[1]) << 16));
        break;
      case kWmfCreatePenIndirect:
      case kWmfCreateBrushIndirect:
      case kWmfCreateFontIndirect: {
        Object o;
        if (r.function == kWmfCreatePenIndirect && p.size() >= 5) {
          o.kind = Object::Pen;
          const quint16 style = p[0] & 0x0F;
          const QColor c = fromColorRef(quint32(p[3]) | (quint32(p[4]) << 16));
          const double w = std::abs(qint16(p[1]));
          o.pen = QPen(c, w);
          o.pen.setCosmetic(w == 0);
          static const Qt::PenStyle styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,
                                                Qt::DashDotLine,    Qt::DashDotDotLine, Qt::NoPen};
          o.pen.setStyle(style < 6 ? styles[style] : Qt::SolidLine);
          o.pen.setCapStyle(Qt::FlatCap);
        } else if (r.function == kWmfCreateBrushIndirect && p.size() >= 3) {
          o.kind = Object::Brush;
          o.brush = p[0] == kBsNull ? QBrush(Qt::NoBrush) : QBrush(fromColorRef(quint32(p[1]) | (quint32(p[2]) << 16)));
        } else if (r.function == kWmfCreateFontIndirect) {
          o.kind = Object::Font;
          o.font = fontOf(p);
        } else {
          o.kind = Object::Other;
        }
        auto free =
            std::find_if(objects.begin(), objects.end(), [](const Object& x) { return x.kind == Object::None; });
        if (free != objects.end())
          *free = o;
        else if (objects.size() < 65535)
          objects.push_back(o);
        break;
      }
      case kWmfSelectObject:
        if (!p.empty() && p[0] < objects.size()) {
          const Object& o = objects[p[0]];
          if (o.kind == Object::Pen) pen = o.pen;
          if (o.kind == Object::Brush) brush = o.brush;
          if (o.kind == Object::Font) font = o.font;
        }
        break;
      case kWmfDeleteObject:
        if (!p.empty() && p[0] < objects.size()) objects[p[0]] = Object();
        break;
      case kWmfMoveTo:
        if (p.size() >= 2) cur = QPointF(qint16(p[1]), qint16(p[0]));
        break;
      case kWmfLineTo:
        if (p.size() >= 2 && afford(2)) {
          const QPointF to{double(qint16(p[1])), double(qint16(p[0]))};
          painter->setPen(pen);
          painter->drawLine(cur, to);
          cur = to;
        }
        break;
      case kWmfRectangle:
        if (p.size() >= 4 && afford(4)) {
          painter->setPen(pen);
          painter->setBrush(brush);
          painter->drawRect(QRectF(QPointF(qint16(p[3]), qint16(p[2])), QPointF(qint16(p[1]), qint16(p[0]))));
        }
        break;
      case kWmfPolyline:
      case kWmfPolygon:
        if (!p.empty() && afford(qint64(std::min<size_t>(p[0], (p.size() - 1) / 2)))) {
          const size_t n = std::min<size_t>(p[0], (p.size() - 1) / 2);
          QPolygonF poly;
          for (size_t i = 0; i < n; ++i) poly << pt(p, 1 + 2 * i);
          painter->setPen(pen);
          if (r.function == kWmfPolyline) {
            painter->drawPolyline(poly);
          } else {
            painter->setBrush(brush);
            painter->drawPolygon(poly, fillRule);
          }
        }
        break;
      case kWmfPolyPolygon: {
        // The count of polygons, the count of each one's points, the points.
        if (p.empty() || p.size() < 1 + size_t(p[0])) break;
        const size_t polygons = p[0];
        size_t at = 1 + polygons, total = 0;
        for (size_t i = 0; i < polygons; ++i) total += p[1 + i];
        total = std::min(total, (p.size() - at) / 2);
        if (!afford(qint64(total))) break;
        QPainterPath path;
        path.setFillRule(fillRule);
        for (size_t i = 0; i < polygons && at + 1 < p.size(); ++i) {
          QPolygonF poly;
          for (size_t k = 0; k < p[1 + i] && at + 1 < p.size(); ++k, at += 2) poly << pt(p, at);
          if (poly.size() > 1) {
            poly << poly.first();
            path.addPolygon(poly);
          }
        }
        painter->setPen(pen);
        painter->setBrush(brush);
        if (textOutlinesNext) {
          painter->save();
          painter->setRenderHint(QPainter::Antialiasing, true);
          painter->drawPath(path);
          painter->restore();
        } else {
          painter->drawPath(path);
        }
        textOutlinesNext = false;
        break;
      }
      case kWmfEscape: {
        // The text of outlines that follow: drawn in no colour, so that the
        // outlines show as they were drawn and a PDF's text holds the text.
        QString text;
        QPointF at;
        qint16 height = 0;
        int weight = 400;
        if (!outlineTextOf(r, &text, &at, &height, &weight) || text.isEmpty() || !afford(text.size())) break;
        textOutlinesNext = true;
        QFont f(fontFamilyFor(font.face));
        f.setPixelSize(std::max(1, std::abs(int(height))));
        f.setWeight(QFont::Weight(weight));
        f.setKerning(false);
        // A glyph a character: a PDF's text layer pairs them with the text.
        ui::plainGlyphs(&f);
        painter->save();
        painter->setPen(QPen(QColor(0, 0, 0, 0)));
        painter->setFont(f);
        ui::noteOutlineText(painter, text);
        ui::drawUnshapedText(painter, at, text);
        painter->restore();
        break;
      }
      case kWmfExtTextOut:
      case kWmfTextOut: {
        QString text;
        QPointF at;
        std::vector<double> dx;
        if (!textOf(r, font.charset, &text, &at, &dx) || text.isEmpty() || !afford(text.size())) break;
        QFont f(fontFamilyFor(font.face));
        const int h = std::max(1, std::abs(int(font.height)));
        f.setPixelSize(h);
        f.setWeight(QFont::Weight(std::clamp(font.weight == 0 ? 400 : font.weight, 100, 900)));
        f.setItalic(font.italic);
        f.setUnderline(font.underline);
        f.setKerning(false);
        // A positive height is the cell height: the em is smaller by the
        // internal leading; a negative one the em itself.
        if (font.height > 0)
          f.setPixelSize(std::max(1, int(std::lround(h * h / std::max(1.0, QFontMetricsF(f).height())))));
        painter->setPen(textColour);
        drawMetafileText(painter, f, text, dx, at, align);
        break;
      }
      default:
        break;
    }
  }
  painter->restore();
  if (stats) *stats = spent;
  return true;
}

}  // namespace draw
