#include "platform/ui/MarkFonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include "platform/ui/PdfTextLayer.h"

namespace ui {

namespace {

// Marks that join a letter without ink of their own to place (variation
// selectors, the grapheme joiner) need no anchor.
bool isInklessMark(char32_t c) {
  return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || c == 0x034F ||
         (c >= 0x180B && c <= 0x180F);
}

bool isMarkToPlace(char32_t c) {
  const QChar::Category category = QChar::category(c);
  return (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing) && !isInklessMark(c);
}

bool hasMarkToPlace(const QString& text) {
  for (const char32_t c : text.toUcs4())
    if (isMarkToPlace(c)) return true;
  return false;
}

// The font measured at a size where the outlines tell apart where a mark
// stands, shaped.
QFont probeFont(const QFont& font) {
  QFont f = shapedFont(font);
  f.setPixelSize(64);
  f.setUnderline(false);
  f.setStrikeOut(false);
  return f;
}

// Whether `font` (probed) draws the cluster with glyphs of its own face, and
// the ink of every mark over its letter.
bool probePlaces(const QFont& font, const QString& cluster) {
  QString shown;
  for (const char32_t c : cluster.toUcs4())
    if (!isInklessMark(c)) shown += QString::fromUcs4(&c, 1);
  QTextLayout layout(shown, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QString face = QFontInfo(font).family();
  struct Placed {
    QRectF ink;
    double left, right;
  };
  QList<Placed> glyphs;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    if (glyphRunFamily(run) != face) return false;  // a character the face lacks
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
    for (qsizetype i = 0; i < indexes.size(); ++i) {
      if (indexes[i] == 0) return false;
      const QPointF at = positions.value(i);
      glyphs.append({raw.boundingRect(indexes[i]).translated(at), at.x(), at.x() + advances.value(i).x()});
    }
  }
  if (glyphs.isEmpty()) return false;
  const Placed& letter = glyphs.first();
  for (qsizetype i = 1; i < glyphs.size(); ++i) {
    const QRectF& ink = glyphs[i].ink;
    if (ink.width() <= 0 || ink.height() <= 0) continue;
    const double centre = ink.center().x();
    if (centre < letter.left || centre > letter.right) return false;
  }
  return true;
}

// The faces tried for a cluster the font cannot place, its own kind first.
QStringList candidateFamilies(const QFont& font) {
  const QString family = QFontInfo(font).family();
  const QStringList serif = {QStringLiteral("serif"), QStringLiteral("DejaVu Serif")};
  const QStringList sans = {QStringLiteral("sans-serif"), QStringLiteral("DejaVu Sans")};
  const QStringList mono = {QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono")};
  if (family.contains(QLatin1String("Mono"), Qt::CaseInsensitive) || QFontInfo(font).fixedPitch())
    return mono + sans + serif;
  if (family.contains(QLatin1String("Serif"), Qt::CaseInsensitive) ||
      family.contains(QLatin1String("Song"), Qt::CaseInsensitive) || family.contains(QStringLiteral("宋")))
    return serif + sans + mono;
  return sans + serif + mono;
}

QMutex g_markFontsLock;
// The face chosen for a font and cluster; empty: the font's own.
QHash<QString, QString>& chosenFaces() {
  static QHash<QString, QString> chosen;
  return chosen;
}

// The character that starts at `i` (a lone surrogate is itself).
char32_t codePointAt(const QString& text, qsizetype i) {
  const QChar c = text.at(i);
  if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
    return QChar::surrogateToUcs4(c, text.at(i + 1));
  return c.unicode();
}

// The characters no face draws, by code point, once they were asked for.
QHash<char32_t, bool>& facelessCharacters() {
  static QHash<char32_t, bool> faceless;
  return faceless;
}

// `font` without the faces Qt merges in for the characters it lacks.
QFont boxFont(const QFont& font) {
  QFont f = font;
  f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoFontMerging));
  return f;
}

// Appends `text` in `font` to `runs`, to the last run when it has the same font.
void appendRun(QList<FontRun>* runs, const QString& text, const QFont& font, bool noFace) {
  if (text.isEmpty()) return;
  if (!runs->isEmpty() && runs->last().font == font && runs->last().noFace == noFace)
    runs->last().text += text;
  else
    runs->append(FontRun{text, font, noFace});
}

QString faceFor(const QFont& font, const QString& cluster) {
  const QFont probe = probeFont(font);
  const QString key = probe.key() + QLatin1Char('\n') + cluster;
  {
    QMutexLocker lock(&g_markFontsLock);
    const auto it = chosenFaces().constFind(key);
    if (it != chosenFaces().constEnd()) return it.value();
  }
  QString face;
  if (!probePlaces(probe, cluster)) {
    for (const QString& candidate : candidateFamilies(probe)) {
      QFont f = probe;
      f.setFamilies({candidate});
      const QString resolved = QFontInfo(f).family();
      f.setFamilies({resolved});
      if (probePlaces(f, cluster)) {
        face = resolved;
        break;
      }
    }
  }
  QMutexLocker lock(&g_markFontsLock);
  chosenFaces().insert(key, face);
  return face;
}

}  // namespace

QString glyphRunFamily(const QGlyphRun& run) {
  const QRawFont raw = run.rawFont();
  // The boxes' engine reads no font file, so it has no tables, and asking
  // it for its family reads past an empty list: every face has a "head".
  if (!raw.isValid() || raw.fontTable("head").isEmpty()) return {};
  return raw.familyName();
}

bool noFaceDraws(char32_t c) {
  switch (QChar::category(c)) {
    case QChar::Other_Control: case QChar::Other_Format: case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned: case QChar::Separator_Space: case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return false;
    default:
      break;
  }
  if (isInklessMark(c)) return false;
  {
    QMutexLocker lock(&g_markFontsLock);
    const auto it = facelessCharacters().constFind(c);
    if (it != facelessCharacters().constEnd()) return it.value();
  }
  // Laid out alone, Qt looks through every face for it: where none holds
  // it the run is the boxes' (no face) or a face's glyph 0.
  QFont probe;
  probe.setPixelSize(64);
  QTextLayout layout(QString::fromUcs4(&c, 1), probe);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  bool faceless = false;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    if (glyphRunFamily(run).isEmpty()) faceless = true;
    for (const quint32 g : run.glyphIndexes()) faceless = faceless || g == 0;
  }
  QMutexLocker lock(&g_markFontsLock);
  facelessCharacters().insert(c, faceless);
  return faceless;
}

bool placesMarks(const QFont& font, const QString& cluster) {
  return !hasMarkToPlace(cluster) || probePlaces(probeFont(font), cluster);
}

QFont fontPlacingMarks(const QFont& font, const QString& cluster) {
  if (!hasMarkToPlace(cluster)) return font;
  const QString face = faceFor(font, cluster);
  if (face.isEmpty()) return font;
  QFont f = font;
  f.setFamilies({face});
  return f;
}

QList<FontRun> markFontRuns(const QFont& font, const QString& text) {
  if (!needsShaping(text)) return {FontRun{text, font}};
  QList<FontRun> runs;
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
  qsizetype from = 0;
  for (qsizetype to = clusters.toNextBoundary(); to > 0; to = clusters.toNextBoundary()) {
    const QString cluster = text.mid(from, to - from);
    from = to;
    // From the first character no face draws on, the cluster shows boxes;
    // the face for its marks is chosen for what comes before.
    qsizetype drawn = 0;
    while (drawn < cluster.size()) {
      const char32_t c = codePointAt(cluster, drawn);
      if (noFaceDraws(c)) break;
      drawn += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    const QString held = cluster.left(drawn);
    appendRun(&runs, held, fontPlacingMarks(font, held), false);
    appendRun(&runs, cluster.mid(drawn), boxFont(font), true);
  }
  if (from < text.size()) appendRun(&runs, text.mid(from), font, false);
  if (runs.isEmpty()) runs.append(FontRun{text, font});
  return runs;
}

QList<FontRun> plainFontRuns(const QFont& font, const QString& text) {
  QList<FontRun> runs;
  qsizetype from = 0;
  while (from < text.size()) {
    const char32_t c = codePointAt(text, from);
    const qsizetype n = QChar::requiresSurrogates(c) ? 2 : 1;
    const bool faceless = noFaceDraws(c);
    appendRun(&runs, text.mid(from, n), faceless ? boxFont(font) : font, faceless);
    from += n;
  }
  if (runs.isEmpty()) runs.append(FontRun{text, font});
  return runs;
}

QGlyphRun boxGlyphRun(const QFont& font, const QString& text, const QPaintDevice* device, double* advance) {
  if (advance) *advance = 0;
  const QRawFont raw = QRawFont::fromFont(device ? QFont(font, device) : font);
  if (!raw.isValid() || text.isEmpty()) return {};
  const double step = raw.advancesForGlyphIndexes(QList<quint32>{0}).value(0).x();
  QList<quint32> glyphs;
  QList<QPointF> positions;
  for (qsizetype i = 0; i < text.size(); i += codePointAt(text, i) > 0xFFFF ? 2 : 1) {
    positions << QPointF(step * double(glyphs.size()), 0);
    glyphs << 0;
  }
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  if (advance) *advance = step * double(glyphs.size());
  return run;
}

QFont runFont(const FontRun& run) { return needsShaping(run.text) ? shapedFont(run.font) : run.font; }

double runAdvance(const FontRun& run, const QPaintDevice* device) {
  if (run.noFace) {
    double advance = 0;
    boxGlyphRun(run.font, run.text, device, &advance);
    return advance;
  }
  const QFont f = runFont(run);
  return (device ? QFontMetricsF(f, device) : QFontMetricsF(f)).horizontalAdvance(run.text);
}

double shapedAdvance(const QFont& font, const QString& text, const QPaintDevice* device) {
  double width = 0;
  for (const FontRun& run : markFontRuns(font, text)) width += runAdvance(run, device);
  return width;
}

void addShapedText(QPainterPath* path, const QPointF& at, const QFont& font, const QString& text) {
  if (!path) return;
  double x = at.x();
  for (const FontRun& run : markFontRuns(font, text)) {
    if (run.noFace) {
      const QGlyphRun boxes = boxGlyphRun(run.font, run.text, nullptr, nullptr);
      const QRawFont raw = boxes.rawFont();
      const QList<QPointF> positions = boxes.positions();
      for (qsizetype i = 0; i < positions.size(); ++i)
        path->addPath(raw.pathForGlyph(0).translated(QPointF(x, at.y()) + positions[i]));
    } else {
      path->addText(QPointF(x, at.y()), runFont(run), run.text);
    }
    x += runAdvance(run, nullptr);
  }
}

}  // namespace ui
