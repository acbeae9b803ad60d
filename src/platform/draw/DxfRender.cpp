// Renders a drawing with QPainter through a world-to-device mapping: the one
// path of screen, printer, PDF and pictures.
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>
#include <numbers>

#include "platform/draw/Dxf.h"
#include "platform/ui/PdfTextLayer.h"

using namespace draw;

namespace {

const QFont& fontFor(const QString& family) {
  static QHash<QString, QFont> cache;
  auto it = cache.find(family);
  if (it != cache.end()) return *it;
  QFont f(family);
  f.setPixelSize(100);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(true);
  // A glyph a character where no shaping is needed: digits after a letter
  // stay text in a PDF ("ZK1-2", "d60=0.655"); drawText shapes what needs it.
  ui::plainGlyphs(&f);
  return *cache.insert(family, f);
}

QList<qreal> dashPattern(const QString& ltype) {
  const QString t = ltype.toUpper();
  if (t == QLatin1String("DASHED")) return {6, 3};
  if (t == QLatin1String("CENTER")) return {12, 3, 3, 3};
  if (t == QLatin1String("DOT")) return {1, 3};
  if (t == QLatin1String("HIDDEN")) return {3, 2};
  return {};
}

// World box of an entity, generous for texts (no font measuring in the loop).
CFRect roughBox(const Entity& e, double widthFactor) {
  CFRect r;
  if (e.type == EntityType::Text) {
    const double len = e.p[3] * std::max(1.0, widthFactor) * 1.2 * double(e.text.size()) + e.p[3];
    r.Add(e.p[0] - len, e.p[1] - len);
    r.Add(e.p[0] + len, e.p[1] + len);
    return r;
  }
  addShapeExtent(r, e);
  // A wide polyline reaches half its width beyond its vertices; the whole width is safe.
  if (e.type == EntityType::Polyline) r.Inflate(e.p[0]);
  return r;
}

}  // namespace

void CBase_SGT::Draw(QPainter* painter, const CFCoor& coor, bool monochrome) const {
  if (!painter || !painter->device() || m_entities.empty()) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  painter->setBrush(Qt::NoBrush);

  // The visible part of the world, to skip what cannot show.
  QRectF dev = painter->hasClipping() ? painter->clipBoundingRect()
                                      : QRectF(0, 0, painter->device()->width(), painter->device()->height());
  dev = painter->worldTransform().inverted().mapRect(dev).adjusted(-2, -2, 2, 2);
  CFRect visible;
  const CFPoint a = coor.ToWorld(dev.topLeft()), b = coor.ToWorld(dev.bottomRight());
  visible.Add(a.x, a.y);
  visible.Add(b.x, b.y);

  const double s = coor.m_fScale;
  const double basePen = std::max(1.0, painter->device()->logicalDpiX() / 96.0);
  int penColor = -1, penLType = -1;
  double penWidth = -1.0;
  auto setPen = [&](const Entity& e, double widthWorld) {
    const double w = std::max(basePen, widthWorld * s);
    if (e.color == penColor && e.ltype == penLType && w == penWidth) return;
    penColor = e.color;
    penLType = e.ltype;
    penWidth = w;
    QPen pen(monochrome ? QColor(Qt::black) : QColor::fromRgb(QRgb(aciToRgb(e.color))));
    pen.setWidthF(w);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    const QList<qreal> dash = dashPattern(m_ltypes[e.ltype].name);
    if (!dash.isEmpty()) {
      QList<qreal> scaled;
      for (qreal d : dash) scaled << d * basePen / w;
      pen.setDashPattern(scaled);
    }
    painter->setPen(pen);
  };

  for (const Entity& e : m_entities) {
    if (!visible.Intersects(roughBox(e, m_styles[e.style].widthFactor))) continue;
    switch (e.type) {
      case EntityType::Line:
        setPen(e, 0.0);
        painter->drawLine(coor.ToDevice(e.p[0], e.p[1]), coor.ToDevice(e.p[3], e.p[4]));
        break;
      case EntityType::Polyline: {
        bool varying = false;
        for (const PlineVertex& v : e.verts)
          if (v.startWidth != 0.0 || v.endWidth != 0.0) varying = true;
        if (!varying) {
          setPen(e, e.p[0]);
          QPolygonF poly;
          poly.reserve(qsizetype(e.verts.size()));
          for (const PlineVertex& v : e.verts) poly << coor.ToDevice(v.x, v.y);
          if (e.closed)
            painter->drawPolygon(poly);
          else
            painter->drawPolyline(poly);
        } else {
          const size_t n = e.verts.size();
          const size_t segs = e.closed ? n : n - 1;
          for (size_t i = 0; i < segs; ++i) {
            const PlineVertex& v = e.verts[i];
            const PlineVertex& w = e.verts[(i + 1) % n];
            setPen(e, (v.startWidth + v.endWidth) / 2);
            painter->drawLine(coor.ToDevice(v.x, v.y), coor.ToDevice(w.x, w.y));
          }
        }
        break;
      }
      case EntityType::Circle: {
        setPen(e, 0.0);
        const double r = e.p[2] * s;
        painter->drawEllipse(coor.ToDevice(e.p[0], e.p[1]), r, r);
        break;
      }
      case EntityType::Arc: {
        setPen(e, 0.0);
        const double r = e.p[2] * s;
        const QPointF c = coor.ToDevice(e.p[0], e.p[1]);
        double span = std::fmod(e.p[4] - e.p[3], 360.0);
        if (span <= 0.0) span += 360.0;
        QPainterPath path;
        const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        path.arcMoveTo(box, e.p[3]);
        path.arcTo(box, e.p[3], span);
        painter->drawPath(path);
        break;
      }
      case EntityType::Text: {
        const double px = e.p[3] * s;
        if (px < 0.6) break;  // below a pixel: nothing to read
        const TextStyle& st = m_styles[e.style];
        painter->save();
        painter->setPen(monochrome ? QColor(Qt::black) : QColor::fromRgb(QRgb(aciToRgb(e.color))));
        painter->setFont(fontFor(fontFamilyFor(st.font)));
        painter->translate(coor.ToDevice(e.p[0], e.p[1]));
        if (e.p[4] != 0.0) painter->rotate(-e.p[4]);
        painter->scale(px / 100.0 * st.widthFactor, px / 100.0);
        // Shaped, and on a PDF with every character in its text.
        ui::drawText(painter, QPointF(0, 0), e.text);
        painter->restore();
        penColor = -1;  // the pen was changed
        break;
      }
    }
  }
  painter->restore();
}

QImage CBase_SGT::RenderToImage(int width, int height, int margin) const {
  QImage img(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  CFCoor coor;
  if (coor.FitRect(GetFRect(), QRectF(margin, margin, width - 2.0 * margin, height - 2.0 * margin))) {
    QPainter p(&img);
    Draw(&p, coor);
  }
  return img;
}

bool CBase_SGT::SaveAsImage(const QString& path, int width, int height) const {
  return RenderToImage(width, height).save(path);
}

bool CBase_SGT::SaveAsPdf(const QString& path) const {
  // Written beside the target and watched: a cut file never takes the
  // earlier one's place, and the texts drawn read back whole.
  ui::PdfFileBeside file(path);
  if (!file.ready()) return false;
  QPdfWriter pdf(file.path());
  file.watch(&pdf);
  const CFRect ext = GetFRect();
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(ext.Width() > ext.Height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  pdf.setResolution(600);
  QPainter p;
  if (!p.begin(&pdf)) return false;
  CFCoor coor;
  if (coor.FitRect(ext, QRectF(0, 0, pdf.width(), pdf.height()))) Draw(&p, coor);
  return p.end() && file.finish();
}

namespace draw {
QRectF printArea(QPrinter* printer, const QMarginsF& marginsMm) {
  // The painter's origin is the printable area's corner; lay the margins on
  // the whole paper instead so that they mean what the user set.
  const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
  const QRectF page = printer->pageRect(QPrinter::DevicePixel);
  const double pxPerMmX = printer->logicalDpiX() / 25.4, pxPerMmY = printer->logicalDpiY() / 25.4;
  QRectF area(paper.left() + marginsMm.left() * pxPerMmX, paper.top() + marginsMm.top() * pxPerMmY,
              paper.width() - (marginsMm.left() + marginsMm.right()) * pxPerMmX,
              paper.height() - (marginsMm.top() + marginsMm.bottom()) * pxPerMmY);
  area.translate(-page.left(), -page.top());
  return area;
}
}  // namespace draw

bool CBase_SGT::PrintTo(QPrinter* printer, const QMarginsF& marginsMm) const {
  if (!printer) return false;
  ui::PdfFileBeside file(printer);  // a cut PDF never takes the earlier one's place
  QPainter p;
  if (!file.ready() || !p.begin(printer)) return false;
  CFCoor coor;
  if (coor.FitRect(GetFRect(), printArea(printer, marginsMm))) Draw(&p, coor, GetDXFPrintColor() == 0);
  return p.end() && file.finish();
}
