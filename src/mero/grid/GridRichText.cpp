#include "mero/grid/GridRichText.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/draw/Dxf.h"
#include "platform/ui/MarkFonts.h"
#include "platform/ui/PdfTextLayer.h"

namespace {

// Pixel sizes of the point fonts are for a 96-dpi page, as the screen
// pixels in which column widths and row heights are given.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// The baseline of the tables' Chinese faces lies 0.88 em below the top.
constexpr double kAscentPerEm = 0.88;

int richToInt(double v) { return static_cast<int>(v); }

// Greek letters after which a subscript sits higher and closer (their
// shapes leave room below), and the small letters that do the same.
bool isSpecialSymbol(const QString& t) {
  static const QString symbols = QStringLiteral("ργωαφμµ");
  return t.size() == 1 && symbols.contains(t.at(0));
}
bool isLowLetter(const QString& t) {
  return t == QLatin1String("a") || t == QLatin1String("o") || t == QLatin1String("e");
}

// How many leading characters of text fit into width (at least one, never
// half of a surrogate pair).
int fittingPrefix(const QString& text, double width, const GridTextMetrics& m) {
  int lo = 1, hi = text.size();
  if (m.Width(text) <= width) return hi;
  // Widths grow with the prefix: find the longest one that fits.
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (m.Width(text.left(mid)) <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  if (lo < text.size() && lo > 1 && text.at(lo - 1).isHighSurrogate()) --lo;
  if (lo == 1 && text.size() > 1 && text.at(0).isHighSurrogate()) lo = 2;
  return lo;
}

}  // namespace

QFont GridCellFont(const GridLogFont& lf) {
  QFont f(draw::fontFamilyFor(lf.lfFaceName));
  ui::plainGlyphs(&f);
  f.setPixelSize(std::max(1, std::abs(lf.lfHeight == 0 ? 12 : lf.lfHeight)));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight == 0 ? 400 : lf.lfWeight, 100, 900)));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  return f;
}

QFont GridPointFont(int nTenths, const QString& face, const QFont& base) {
  QFont f = base;
  ui::plainGlyphs(&f);
  if (!face.trimmed().isEmpty()) f.setFamily(draw::fontFamilyFor(face));
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(nTenths / 10.0 * kPixelsPerPoint))));
  f.setWeight(QFont::Normal);
  f.setItalic(false);
  return f;
}

GridTextMetrics::GridTextMetrics(const QFont& font) : m_fm(font) {
  const int px = font.pixelSize();
  m_nEm = px > 0 ? px : std::max(1, static_cast<int>(std::lround(font.pointSizeF() * kPixelsPerPoint)));
  m_nAscent = static_cast<int>(std::lround(m_nEm * kAscentPerEm));
}

void DrawBoxText(QPainter* p, const QString& text, double left, double top, double right, double bottom,
                 quint32 nFormat, const QFont& font) {
  if (text.isEmpty()) return;
  const bool shaped = ui::needsShaping(text);
  const GridTextMetrics m(shaped ? ui::shapedFont(font) : font);
  // Shaped, a letter with marks the face cannot place is drawn in another face.
  const double w = shaped ? ui::shapedAdvance(font, text) : m.Width(text);
  double x = left;
  if (nFormat & GRID_FMT_RIGHT)
    x = right - w;
  else if (nFormat & GRID_FMT_CENTER)
    x = left + (right - left - w) / 2.0;
  double y = top;
  if (nFormat & GRID_FMT_SINGLELINE) {
    if (nFormat & GRID_FMT_BOTTOM)
      y = bottom - m.Height();
    else if (nFormat & GRID_FMT_VCENTER)
      y = top + (bottom - top - m.Height()) / 2.0;
  }
  p->setFont(font);
  ui::drawText(p, QPointF(x, y + m.Ascent()), text);
}

QStringList SplitAtCRLF(const QString& text) { return text.split(QStringLiteral("\r\n")); }

void ParseCircledLabel(const QString& text, QString* pLabel, QString* pIndex1, QString* pIndex2) {
  const QString body = text.startsWith(u'|') ? text.mid(1) : text;
  const int a = body.indexOf(u'-');
  *pLabel = a < 0 ? body : body.left(a);
  pIndex1->clear();
  pIndex2->clear();
  if (a < 0) return;
  const int b = body.indexOf(u'-', a + 1);
  *pIndex1 = b < 0 ? body.mid(a + 1) : body.mid(a + 1, b - a - 1);
  if (b >= 0) *pIndex2 = body.mid(b + 1);
}

QVector<CRichTextLine> WrapCellText(const QString& text, const QRect& rect, const GridTextMetrics& metrics) {
  QVector<CRichTextLine> lines;
  const int h = metrics.Height();
  const double width = rect.width();
  const int limit = rect.top() + rect.height();  // first pixel below the rectangle
  int y = 0;
  QStringList pieces = text.split(u'\n');
  if (pieces.size() > 1 && pieces.last().isEmpty()) pieces.removeLast();  // a final line break adds no line
  for (QString piece : pieces) {
    if (piece.endsWith(u'\r')) piece.chop(1);
    if (piece.isEmpty()) {
      y += h;  // an empty line
      continue;
    }
    while (!piece.isEmpty()) {
      int n = fittingPrefix(piece, width, metrics);
      // A unit in brackets ("(m)", "(g/cm³)") is not broken: the line ends
      // before its opening bracket when that leaves something on the line.
      if (n < piece.size()) {
        int depth = 0;
        for (int i = n - 1; i > 0; --i) {
          const QChar ch = piece.at(i);
          if (ch == u')' || ch == u'）') ++depth;
          else if (ch == u'(' || ch == u'（') {
            if (depth == 0) {
              n = i;
              break;
            }
            --depth;
          }
        }
      }
      const int top = rect.top() + y;
      if (top + h > limit && (n < piece.size() || !lines.isEmpty())) return lines;  // overflow: keep the top
      lines.append({piece.left(n), top, h});
      piece = piece.mid(n);
      y += h;
    }
  }
  const int shift = (rect.height() - y) / 2;
  for (CRichTextLine& l : lines) l.y += shift;
  return lines;
}

QVector<CRichTextRun> ParseRichRuns(const QString& segment, const QFont& normalFont, const QFont& smallFont) {
  // The segment starts with a normal run, marker or not.
  const QString s = segment.startsWith(u'!') ? segment : u'!' + segment;
  QVector<CRichTextRun> runs;
  int i = 0;
  const int n = s.size();
  while (i < n) {
    const QChar marker = s.at(i);
    int kind = CRichTextRun::Normal;
    QString stops = QStringLiteral("@$");
    if (marker == u'@') {
      kind = CRichTextRun::Superscript;
      stops = QStringLiteral("!$");
    } else if (marker == u'$') {
      kind = CRichTextRun::Subscript;
      stops = QStringLiteral("@!");
    }
    int j = i + 1;
    while (j < n && !stops.contains(s.at(j))) ++j;
    runs.append({s.mid(i + 1, j - i - 1), kind, 0.0});
    i = j;
  }
  const GridTextMetrics normal(normalFont), small(smallFont);
  double lastNormal = 0.0, lastSup = 0.0, lastSub = 0.0;
  for (int k = 0; k < runs.size(); ++k) {
    CRichTextRun& r = runs[k];
    const double w = (r.kind == CRichTextRun::Normal ? normal : small).Width(r.text) + 1.0;
    if (k == 0) {
      r.end = w;
      lastNormal = lastSup = lastSub = w;
    } else if (r.kind == CRichTextRun::Normal) {
      r.end = std::max(lastSup, lastSub) + w;
      lastNormal = lastSup = lastSub = r.end;
    } else if (r.kind == CRichTextRun::Superscript) {
      r.end = lastNormal + w;
      lastSup = r.end;
    } else {
      r.end = lastNormal + w;
      lastSub = r.end;
    }
  }
  return runs;
}

namespace {

void drawPlain(QPainter* p, const QString& text, const QRect& rect, quint32 nFormat, const QFont& font) {
  const GridTextMetrics m(font);
  for (const CRichTextLine& line : WrapCellText(text, rect, m))
    DrawBoxText(p, line.text, rect.left(), line.y, rect.left() + rect.width(), line.y + line.height, nFormat, font);
}

void drawRich(QPainter* p, const QString& text, const QRect& rect, quint32 nFormat, const QFont& cellFont, int P,
              const QString& face) {
  const GridTextMetrics cm(cellFont);
  const int wm = cm.CharWidth();
  const int hm = cm.Height();
  const QFont small = GridPointFont(8 * P, face, cellFont);
  const GridTextMetrics sm(small);
  const QStringList segments = SplitAtCRLF(text);
  // The lines are centred as one block, each 1.2 line heights below the last.
  const double blockHeight = hm + (segments.size() - 1) * 1.2 * hm;
  const double y0 = rect.top() + richToInt((rect.height() - blockHeight) / 2.0);
  const double width = rect.width();
  for (int j = 0; j < segments.size(); ++j) {
    const QString& seg = segments.at(j);
    if (seg.isEmpty()) continue;
    const QVector<CRichTextRun> runs = ParseRichRuns(seg, cellFont, small);
    double total = 0.0;
    for (const CRichTextRun& r : runs) total = std::max(total, r.end);
    // The whole line is aligned by the cell format.
    double x0 = 0.0;
    if (nFormat & GRID_FMT_RIGHT)
      x0 = width - richToInt(total);
    else if (nFormat & GRID_FMT_CENTER)
      x0 = (width - richToInt(total)) / 2.0;
    const double lineTop = y0 + j * 1.2 * hm;
    QString lastNormal;
    for (const CRichTextRun& r : runs) {
      if (r.text.isEmpty()) continue;
      if (r.kind == CRichTextRun::Normal) {
        const double e = cm.Width(r.text);
        const double left = richToInt(rect.left() + x0 + richToInt(r.end) - 1.0 - e);
        DrawBoxText(p, r.text, left, richToInt(lineTop), left + e, richToInt(lineTop) + hm, 0, cellFont);
        lastNormal = r.text;
        continue;
      }
      double e = sm.Width(r.text);
      double top = 0.0;
      if (r.kind == CRichTextRun::Superscript) {
        top = lineTop - 1.3 * wm + richToInt(0.4 * P);
      } else {
        double drop = 1.0;
        if (isSpecialSymbol(lastNormal)) {
          drop = 0.8;
          e += 3;
        } else if (isLowLetter(r.text)) {
          drop = 0.5;
          e += 2;
        }
        top = lineTop + drop * hm + richToInt(-0.5 * P);
      }
      const double left = richToInt(rect.left() + x0 + richToInt(r.end) - 1.0 - e);
      DrawBoxText(p, r.text, left, richToInt(top), left + e, richToInt(top) + sm.Height(), 0, small);
    }
  }
}

void drawCircled(QPainter* p, const QString& text, const QRect& rect, quint32 nFormat, const QFont& cellFont, int P,
                 const QString& face) {
  const GridTextMetrics cm(cellFont);
  const QVector<CRichTextLine> lines = WrapCellText(text, rect, cm);
  if (lines.isEmpty()) return;
  QString label, index1, index2;
  ParseCircledLabel(text, &label, &index1, &index2);
  const int w = cm.CharWidth(), h = cm.Height();
  const int top = lines.first().y, bottom = top + lines.first().height;
  const int left = rect.left() - w, right = rect.left() + rect.width();
  const int cx = (left + right) / 2, cy = (top + bottom) / 2;
  const int L = static_cast<int>(label.size()) * w;
  const int r = L < h ? w : L / 2 + 2;
  p->save();
  p->setBrush(Qt::NoBrush);
  p->setPen(QPen(p->pen().color(), 0));
  p->drawEllipse(QRectF(cx - r, cy - r, 2.0 * r, 2.0 * r));
  p->restore();
  DrawBoxText(p, label, left, top, right, bottom, nFormat, cellFont);
  // P × 0.9 in tenths, at least 8 points.
  const int t1 = static_cast<int>(static_cast<float>(P) * 0.9f * 10.0f);
  if (!index1.isEmpty() && index1 != QLatin1String("0")) {
    const QFont f = GridPointFont(t1 < 80 ? 80 : t1, face, cellFont);
    const int l1 = rect.left() + (static_cast<int>(label.size()) + 1) * w + 2;
    const int y1 = top + h - 5;
    DrawBoxText(p, index1, l1, y1, right, y1 + h, nFormat, f);
  }
  if (!index2.isEmpty() && index2 != QLatin1String("0")) {
    const QFont f = GridPointFont(std::max(80, 8 * P), face, cellFont);
    const int l2 = rect.left() + (static_cast<int>(label.size() + index1.size()) + 2) * w + 2;
    const int y2 = top + h - 3;
    DrawBoxText(p, index2, l2, y2, right, y2 + h, nFormat, f);
  }
}

}  // namespace

void DrawRichText(QPainter* p, const QString& text, const QRect& rect, quint32 nFormat, const QFont& cellFont,
                  int nPointSize, const QString& face) {
  if (text.isEmpty()) return;
  if (text.startsWith(u'!'))
    drawRich(p, text, rect, nFormat, cellFont, nPointSize, face);
  else if (text.startsWith(u'|'))
    drawCircled(p, text, rect, nFormat, cellFont, nPointSize, face);
  else
    drawPlain(p, text, rect, nFormat, cellFont);
}
