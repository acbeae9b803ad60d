#include "platform/ui/ButtonImages.h"

#include <QAbstractButton>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVariant>

static void initButtonImagesResource() { Q_INIT_RESOURCE(ButtonImages); }

namespace buttonimages {
namespace {

const char* const kImageProperty = "buttonImage";

void ensureResource() {
  static const bool loaded = (initButtonImagesResource(), true);
  (void)loaded;
}

QPixmap renderImage(const QString& path, int size) {
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return QPixmap();
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

}  // namespace

const QList<int>& Ids() {
  static const QList<int> ids = {143, 146, 187, 188, 189, 217, 223, 246, 247, 248, 263, 266, 274, 275, 281, 282, 286};
  return ids;
}

QString ResourcePath(int bitmapId) {
  if (!Ids().contains(bitmapId)) return QString();
  return QStringLiteral(":/buttons/bmp%1.svg").arg(bitmapId);
}

QIcon Icon(int bitmapId) {
  static QHash<int, QIcon> cache;
  if (auto it = cache.constFind(bitmapId); it != cache.constEnd()) return *it;
  ensureResource();
  const QString path = ResourcePath(bitmapId);
  QIcon icon;
  if (!path.isEmpty() && QFile::exists(path)) {
    for (int size : {16, 32}) {
      const QPixmap pixmap = renderImage(path, size);
      if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
  }
  cache.insert(bitmapId, icon);
  return icon;
}

bool SetButtonImage(QAbstractButton* button, int bitmapId) {
  if (!button) return false;
  const QIcon icon = Icon(bitmapId);
  if (icon.isNull()) return false;
  button->setIcon(icon);
  button->setIconSize(QSize(16, 16));
  button->setProperty(kImageProperty, bitmapId);
  if (auto* tool = qobject_cast<QToolButton*>(button); tool && !tool->text().isEmpty())
    tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return true;
}

int ButtonImageOf(const QAbstractButton* button) {
  if (!button || button->icon().isNull()) return -1;
  const QVariant v = button->property(kImageProperty);
  return v.isValid() ? v.toInt() : -1;
}

}  // namespace buttonimages
