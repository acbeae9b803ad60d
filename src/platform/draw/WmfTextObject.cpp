/*
 * Embeds metafile pictures in a QTextDocument as inline objects that the layout sizes and paints
 * through a registered handler. The picture travels entirely in its character format: format()
 * stores bytes, size and budget, and intrinsicSize() and drawObject() read them back. install()
 * must have run on the document before its layout can paint such objects.
 */
#include "platform/draw/WmfTextObject.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QTextDocument>

#include "platform/draw/Wmf.h"

#include <algorithm>

namespace draw {

QSizeF WmfTextObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
  return QSizeF(format.doubleProperty(QTextFormat::ImageWidth), format.doubleProperty(QTextFormat::ImageHeight));
}

void WmfTextObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                               const QTextFormat& format) {
  const QByteArray metafile = format.property(kWmfDataProperty).toByteArray();
  WmfPlayStats stats;
  // A missing, zero or negative share falls back to kWmfPlayBudget, matching format(), which
  // stores only positive ones.
  const qint64 budget = format.hasProperty(kWmfBudgetProperty) ? format.property(kWmfBudgetProperty).toLongLong() : 0;
  playWmf(metafile, painter, rect, &stats, budget > 0 ? budget : kWmfPlayBudget);
  if (!stats.cut) return;
  // A picture too costly to paint whole (a damaged or hostile file) shows
  // what fitted and says so on itself; the log hears it once a picture.
  const size_t key = qHash(metafile);
  if (!m_told.contains(key)) {
    m_told.insert(key);
    qWarning("%s", qPrintable(kWmfCutNotice));
  }
  // The painter belongs to the caller, so the notice's font and red pen must not outlast this
  // call.
  painter->save();
  QFont font = painter->font();
  // The notice scales with the picture: height 600 gives 15 pixels, and below 360 the minimum of 8
  // holds.
  font.setPixelSize(std::max(8, int(rect.height() / 40)));
  painter->setFont(font);
  painter->setPen(Qt::red);
  painter->drawText(rect.adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, kWmfCutNotice);
  painter->restore();
}

void WmfTextObject::install(QTextDocument* doc) {
  QAbstractTextDocumentLayout* layout = doc ? doc->documentLayout() : nullptr;
  // The handler is the document's direct child, which both ties its lifetime to the document and
  // marks it as installed, so repeated calls add nothing.
  if (!layout || doc->findChild<WmfTextObject*>(QString(), Qt::FindDirectChildrenOnly)) return;
  layout->registerHandler(kWmfTextObject, new WmfTextObject(doc));
}

QTextCharFormat WmfTextObject::format(const QByteArray& metafile, double width, double height, qint64 budget) {
  QTextCharFormat f;
  f.setObjectType(kWmfTextObject);
  f.setProperty(kWmfDataProperty, metafile);
  f.setProperty(QTextFormat::ImageWidth, width);
  f.setProperty(QTextFormat::ImageHeight, height);
  if (budget > 0) f.setProperty(kWmfBudgetProperty, budget);
  return f;
}

bool WmfTextObject::isMetafile(const QTextFormat& format) {
  return format.isCharFormat() && format.objectType() == kWmfTextObject;
}

}  // namespace draw
