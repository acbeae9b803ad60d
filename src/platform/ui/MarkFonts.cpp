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
    if (raw.familyName() != face) return false;  // a character the face lacks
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
  if (!hasMarkToPlace(text)) return {FontRun{text, font}};
  QList<FontRun> runs;
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
  qsizetype from = 0;
  for (qsizetype to = clusters.toNextBoundary(); to > 0; to = clusters.toNextBoundary()) {
    const QString cluster = text.mid(from, to - from);
    const QFont f = fontPlacingMarks(font, cluster);
    if (!runs.isEmpty() && runs.last().font == f)
      runs.last().text += cluster;
    else
      runs.append(FontRun{cluster, f});
    from = to;
  }
  if (from < text.size()) runs.append(FontRun{text.mid(from), font});
  return runs;
}

double shapedAdvance(const QFont& font, const QString& text, const QPaintDevice* device) {
  double width = 0;
  for (const FontRun& run : markFontRuns(font, text))
    width += (device ? QFontMetricsF(shapedFont(run.font), device) : QFontMetricsF(shapedFont(run.font)))
                 .horizontalAdvance(run.text);
  return width;
}

void addShapedText(QPainterPath* path, const QPointF& at, const QFont& font, const QString& text) {
  if (!path) return;
  double x = at.x();
  for (const FontRun& run : markFontRuns(font, text)) {
    const QFont shaped = shapedFont(run.font);
    path->addText(QPointF(x, at.y()), shaped, run.text);
    x += QFontMetricsF(shaped).horizontalAdvance(run.text);
  }
}

}  // namespace ui
