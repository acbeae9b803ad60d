#include "platform/draw/MarkClusterObject.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "platform/draw/RtfReader.h"
#include "platform/ui/PdfTextLayer.h"

namespace draw {

namespace {

// The width the layout gave the text in its face.
double shownWidth(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  return line.isValid() ? line.naturalTextWidth() : 0.0;
}

}  // namespace

QSizeF MarkClusterObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
  const QFont shown = format.toCharFormat().font();
  const QString text = format.stringProperty(kMarkClusterTextProperty);
  return QSizeF(shownWidth(shown, text), QFontMetricsF(shown).ascent());
}

void MarkClusterObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                   const QTextFormat& format) {
  const QTextCharFormat cf = format.toCharFormat();
  // The run's own face: the text is its, the face that places the marks is
  // chosen again where it is drawn.
  QFont own = cf.font();
  own.setFamilies({cf.stringProperty(kRtfTextFaceProperty)});
  own.setUnderline(false);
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

void MarkClusterObject::replaceTextInOtherFaces(QTextDocument* doc) {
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
      if (frag.isValid() && frag.charFormat().hasProperty(kRtfTextFaceProperty))
        shown.append({frag.position(), frag.length(), frag.charFormat(), frag.text()});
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
