#include "platform/draw/RtfPrint.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "platform/draw/MarkClusterObject.h"
#include "platform/draw/RtfReader.h"
#include "platform/draw/WmfTextObject.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PdfTextLayer.h"

namespace {

// Messages of record printing.
struct Msg {
  static QString cannotRead() { return QStringLiteral("打不开记录文件 %1"); }
  static QString notRtf() { return QStringLiteral("文件 %1 不是RTF格式的记录文件"); }
  static QString printFailed() { return QStringLiteral("打印记录文件 %1 失败"); }
};

QPrinter* g_printer = nullptr;

void dropPrinter() {
  delete g_printer;
  g_printer = nullptr;
}

// Scales pictures and metafiles down (keeping their proportions) so that each fits one page.
void fitPictures(QTextDocument* doc, const QSizeF& page) {
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      QTextCharFormat img = frag.charFormat();
      if (!img.isImageFormat() && !draw::WmfTextObject::isMetafile(img)) continue;
      const double w = img.doubleProperty(QTextFormat::ImageWidth), h = img.doubleProperty(QTextFormat::ImageHeight);
      if (w <= 0 || h <= 0) continue;
      const double s = std::min({1.0, page.width() / w, page.height() * 0.98 / h});
      if (s >= 1.0) continue;
      img.setProperty(QTextFormat::ImageWidth, w * s);
      img.setProperty(QTextFormat::ImageHeight, h * s);
      QTextCursor c(doc);
      c.setPosition(frag.position());
      c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
      c.setCharFormat(img);
    }
  }
}

}  // namespace

QPrinter* OvCurrentPrinter() {
  if (!g_printer) {
    g_printer = new QPrinter(QPrinter::HighResolution);
    g_printer->setPageSize(QPageSize(QPageSize::A4));
    g_printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    qAddPostRoutine(dropPrinter);
  }
  return g_printer;
}

bool OvPrintRtf(QWidget* parent, const QString& path) {
  draw::RtfDocument rtf;
  QString error;
  if (!QFileInfo(path).isFile()) {
    ui::messageBox(Msg::cannotRead().arg(path), MB_OK | MB_ICONERROR, parent);
    return false;
  }
  if (!draw::readRtfFile(path, &rtf, &error)) {
    ui::messageBox(Msg::notRtf().arg(path), MB_OK | MB_ICONERROR, parent);
    return false;
  }
  QPrinter* printer = OvCurrentPrinter();
  printer->setDocName(QFileInfo(path).completeBaseName());
  QTextDocument doc;
  draw::buildTextDocument(rtf, &doc);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = draw::paintTextDocument(&doc, printer, &error);
  QGuiApplication::restoreOverrideCursor();
  if (!ok) ui::messageBox(Msg::printFailed().arg(path) + QLatin1Char('\n') + error, MB_OK | MB_ICONERROR, parent);
  return ok;
}

namespace draw {

bool paintTextDocument(QTextDocument* doc, QPagedPaintDevice* device, QString* failure) {
  if (!doc || !device) return false;
  auto* printer = dynamic_cast<QPrinter*>(device);
  // A printer names its own failure; the writer of a PDF file is asked by its caller.
  const auto failed = [&](const QString& why) {
    if (failure) *failure = why;
    return false;
  };
  // A PDF file is written beside its target: a cut one never takes the earlier one's place.
  ui::PdfFileBeside file(printer);
  const auto deviceFailure = [&] { return printer ? file.failure() : QString(); };
  QPainter p;
  if (!file.ready() || !p.begin(device)) return failed(deviceFailure());
  // Device pixels per twip; the painter's origin is the corner of the area
  // inside the margins, and the device's size is that area.
  const double sx = device->logicalDpiX() / 1440.0, sy = device->logicalDpiY() / 1440.0;
  const QSizeF page(device->width() / sx, device->height() / sy);
  if (page.width() < 144 || page.height() < 144) {
    p.end();
    return failed(QStringLiteral("页边距占满了纸张,没有地方打印记录!请在页面设置中减小页边距!"));
  }
  fitPictures(doc, page);
  doc->setPageSize(page);
  const int pages = std::max(1, doc->pageCount());
  // The words of each page's lines, for the characters of a PDF's text
  // beyond the BMP: each is looked for on the page that shows it.
  QList<QString> pageTexts(pages);
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    if (!layout) continue;
    const QPointF at = doc->documentLayout()->blockBoundingRect(b).topLeft();
    for (int l = 0; l < layout->lineCount(); ++l) {
      const QTextLine line = layout->lineAt(l);
      const int onPage = std::clamp(int((at.y() + line.y()) / page.height()), 0, pages - 1);
      pageTexts[onPage] += b.text().mid(line.textStart(), line.textLength()) + QLatin1Char('\n');
    }
  }
  // Letters with marks are painted as the programs paint text, in whatever
  // face the record names, so that a PDF's text reads them on their line.
  MarkClusterObject::replaceMarkClusters(doc);
  for (int i = 0; i < pages; ++i) {
    if (i > 0 && !ui::newPage(device, &p)) {
      p.end();
      return failed(deviceFailure());
    }
    ui::noteDrawnText(&p, pageTexts[i]);
    p.save();
    p.scale(sx, sy);
    p.translate(0, -i * page.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, i * page.height(), page.width(), page.height());
    ctx.palette.setColor(QPalette::Text, Qt::black);
    p.setClipRect(ctx.clip);
    doc->documentLayout()->draw(&p, ctx);
    p.restore();
  }
  if (!p.end()) return failed(deviceFailure());
  // A PDF's text reads back as the record's characters (searching, copying).
  return !printer || file.finish(failure);
}

bool printRtfFile(const QString& path, QPrinter* printer, QString* error) {
  RtfDocument rtf;
  if (!readRtfFile(path, &rtf, error)) return false;
  QTextDocument doc;
  buildTextDocument(rtf, &doc);
  return paintTextDocument(&doc, printer, error);
}

bool rtfFileToPdf(const QString& rtfPath, const QString& pdfPath, QString* error) {
  RtfDocument rtf;
  if (!readRtfFile(rtfPath, &rtf, error)) return false;
  // Written beside the target: a cut file never takes the earlier one's place.
  ui::PdfFileBeside file(pdfPath);
  if (!file.ready()) {
    if (error) *error = file.failure();
    return false;
  }
  QPdfWriter pdf(file.path());
  file.watch(&pdf);
  pdf.setResolution(600);
  pdf.setTitle(QFileInfo(rtfPath).completeBaseName());
  // The paper as portrait size plus an orientation, as QPageSize keeps it.
  const double wPt = rtf.paperTw.width() / 20.0, hPt = rtf.paperTw.height() / 20.0;
  const bool landscape = wPt > hPt;
  const QPageSize size(QSizeF(std::min(wPt, hPt), std::max(wPt, hPt)), QPageSize::Point, QString(),
                       QPageSize::FuzzyMatch);
  const QMarginsF m = rtf.marginsTw;
  const QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(m.left() / 20.0, m.top() / 20.0, m.right() / 20.0, m.bottom() / 20.0),
                           QPageLayout::Point);
  if (!pdf.setPageLayout(layout)) {
    if (error) *error = QStringLiteral("unusable page layout");
    return false;
  }
  QTextDocument doc;
  buildTextDocument(rtf, &doc);
  QString why;
  if (!paintTextDocument(&doc, &pdf, &why)) {
    if (error) *error = why.isEmpty() ? file.failure() : why;
    return false;
  }
  return file.finish(error);
}

}  // namespace draw
