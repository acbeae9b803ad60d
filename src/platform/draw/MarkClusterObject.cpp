#include "platform/draw/MarkClusterObject.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "platform/draw/RtfReader.h"
#include "platform/ui/MarkFonts.h"
#include "platform/ui/PdfTextLayer.h"

namespace draw {

namespace {

// The run's own font: the text is its, the face that places the marks is
// chosen again where it is drawn.
QFont ownFont(const QTextCharFormat& cf) {
  QFont own = cf.font();
  own.setFamilies({cf.stringProperty(kRtfTextFaceProperty)});
  own.setUnderline(false);
  return own;
}

// A letter (of a script whose letters stand apart, as Latin) with marks to
// place over or under it: "T\u0301", "2\u0711".
bool isMarkedLetter(const QString& cluster) {
  QString letters;
  bool marked = false;
  for (const char32_t c : cluster.toUcs4()) {
    const QChar::Category category = QChar::category(c);
    const bool inkless = (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || c == 0x034F;
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing)
      marked = marked || !inkless;
    else
      letters += QString::fromUcs4(&c, 1);
  }
  return marked && !ui::needsShaping(letters);
}

}  // namespace

QSizeF MarkClusterObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
  const QTextCharFormat cf = format.toCharFormat();
  // As wide as it is drawn: in the face that places its marks, a box for a
  // character no face draws.
  const QString text = format.stringProperty(kMarkClusterTextProperty);
  return QSizeF(ui::shapedAdvance(ownFont(cf), text), QFontMetricsF(cf.font()).ascent());
}

void MarkClusterObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                   const QTextFormat& format) {
  const QTextCharFormat cf = format.toCharFormat();
  const QFont own = ownFont(cf);
  painter->save();
  const QColor colour = cf.foreground().style() != Qt::NoBrush ? cf.foreground().color() : QColor(Qt::black);
  painter->setPen(colour);
  painter->setFont(own);
  ui::drawText(painter, QPointF(rect.left(), rect.bottom()), format.stringProperty(kMarkClusterTextProperty));
  if (cf.fontUnderline()) {
    const QFontMetricsF m(cf.font());
    painter->setPen(QPen(colour, std::max(0.5, m.lineWidth())));
    const double y = rect.bottom() + m.underlinePos();
    painter->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
  }
  painter->restore();
}

void MarkClusterObject::replaceMarkClusters(QTextDocument* doc) {
  if (!doc) return;
  struct Shown {
    int position, length;
    QTextCharFormat format;
    QString text;
  };
  QList<Shown> shown;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat format = frag.charFormat();
      if (format.hasProperty(kRtfTextFaceProperty)) {
        shown.append({frag.position(), frag.length(), format, frag.text()});
        continue;
      }
      if (format.isImageFormat() || format.objectType() != 0) continue;
      // A letter with marks its own face places: each such cluster alone.
      const QString text = frag.text();
      if (std::none_of(text.cbegin(), text.cend(), [](QChar c) {
            return c.isSurrogate() || c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing;
          }))
        continue;  // no mark (one beyond the BMP is looked at below)
      QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
      qsizetype from = 0;
      for (qsizetype to = clusters.toNextBoundary(); to > 0; to = clusters.toNextBoundary()) {
        const QString cluster = text.mid(from, to - from);
        if (isMarkedLetter(cluster)) {
          QTextCharFormat own = format;
          const QStringList families = format.fontFamilies().toStringList();
          own.setProperty(kRtfTextFaceProperty, families.isEmpty() ? format.font().family() : families.first());
          shown.append({frag.position() + int(from), int(to - from), own, cluster});
        }
        from = to;
      }
    }
  if (shown.isEmpty()) return;
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  if (!doc->findChild<MarkClusterObject*>(QString(), Qt::FindDirectChildrenOnly))
    layout->registerHandler(kMarkClusterObject, new MarkClusterObject(doc));
  // From the end: the positions before stay where they are.
  for (qsizetype i = shown.size() - 1; i >= 0; --i) {
    const Shown& s = shown[i];
    QTextCharFormat f = s.format;
    f.setObjectType(kMarkClusterObject);
    f.setProperty(kMarkClusterTextProperty, s.text);
    QTextCursor c(doc);
    c.setPosition(s.position);
    c.setPosition(s.position + s.length, QTextCursor::KeepAnchor);
    c.insertText(QString(QChar::ObjectReplacementCharacter), f);
  }
}

}  // namespace draw
