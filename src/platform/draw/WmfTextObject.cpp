#include "platform/draw/WmfTextObject.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include "platform/draw/Wmf.h"

namespace draw {

QSizeF WmfTextObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
  return QSizeF(format.doubleProperty(QTextFormat::ImageWidth), format.doubleProperty(QTextFormat::ImageHeight));
}

void WmfTextObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                               const QTextFormat& format) {
  playWmf(format.property(kWmfDataProperty).toByteArray(), painter, rect);
}

void WmfTextObject::install(QTextDocument* doc) {
  QAbstractTextDocumentLayout* layout = doc ? doc->documentLayout() : nullptr;
  if (!layout || doc->findChild<WmfTextObject*>(QString(), Qt::FindDirectChildrenOnly)) return;
  layout->registerHandler(kWmfTextObject, new WmfTextObject(doc));
}

QTextCharFormat WmfTextObject::format(const QByteArray& metafile, double width, double height) {
  QTextCharFormat f;
  f.setObjectType(kWmfTextObject);
  f.setProperty(kWmfDataProperty, metafile);
  f.setProperty(QTextFormat::ImageWidth, width);
  f.setProperty(QTextFormat::ImageHeight, height);
  return f;
}

bool WmfTextObject::isMetafile(const QTextFormat& format) {
  return format.isCharFormat() && format.objectType() == kWmfTextObject;
}

}  // namespace draw
