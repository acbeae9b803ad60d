// Texts with the combining marks of every script, drawn on every path the
// programs draw text on: the text drawing of the windows and printers, a
// PDF, a page picture recorded and played, a record laid out and painted,
// a curve sheet. A mark no installed face holds is drawn as a box; nothing
// may crash, and the pieces a face is chosen for keep the text whole.
//
// Input: each byte 0x20..0x7E is that ASCII character; a byte below 0x20
// one of the letters of other scripts below; a byte from 0x80 with the byte
// after it (15 bits) one of the marks of Unicode, by index.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/RtfReader.h"
#include "platform/draw/Wmf.h"
#include "platform/ui/MarkFonts.h"
#include "platform/ui/PdfTextLayer.h"

namespace {

// Every combining mark (nonspacing, spacing, enclosing) Unicode assigns.
const std::vector<char32_t>& allMarks() {
  static const std::vector<char32_t> marks = [] {
    std::vector<char32_t> out;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
      if (QChar::isMark(c)) out.push_back(c);
    return out;
  }();
  return marks;
}

// Letters and signs of the scripts the marks go with, and some without a face.
const char32_t kLetters[] = {0x571F, 0x03B1, 0x0416, 0x05D0, 0x0628, 0x0710, 0x0915, 0x0E01, 0xAC00, 0x1F600,
                             0x20BB7, 0x20AC, 0x2713, 0x00F1, 0x01D5, 0x0F40, 0x1000, 0x1780, 0x1820, 0x07CA,
                             0x0780, 0x0985, 0x0A15, 0x0B95, 0x0E81, 0x1B05, 0x11005, 0x1E900, 0x2764, 0xFE0F,
                             0x200D, 0x0020};

QString textOf(const uint8_t* data, size_t size) {
  QString text;
  for (size_t i = 0; i < size && text.size() < 64; ++i) {
    const uint8_t b = data[i];
    char32_t c;
    if (b >= 0x80 && i + 1 < size) {
      c = allMarks()[((size_t(b & 0x7F) << 8) | data[++i]) % allMarks().size()];
    } else if (b < 0x20) {
      c = kLetters[b % std::size(kLetters)];
    } else {
      c = b < 0x7F ? b : 0x0301;
    }
    text += QString::fromUcs4(&c, 1);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::application();
  (void)allMarks();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = textOf(data, size);
  if (text.isEmpty()) return 0;
  QFont font(QStringLiteral("Noto Serif CJK SC"));
  font.setPixelSize(16);
  ui::plainGlyphs(&font);

  // The pieces and their faces.
  QString joined;
  for (const ui::FontRun& run : ui::markFontRuns(font, text)) joined += run.text;
  FUZZ_CHECK(joined == text);
  joined.clear();
  for (const ui::FontRun& run : ui::plainFontRuns(font, text)) joined += run.text;
  FUZZ_CHECK(joined == text);
  FUZZ_CHECK(std::isfinite(ui::shapedAdvance(font, text)));
  QPainterPath outlines;
  ui::addShapedText(&outlines, QPointF(0, 20), font, text);

  // A window or a printer, and a PDF.
  QImage img(160, 48, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setFont(font);
    ui::drawText(&p, QPointF(20, 24), text);
    ui::drawText(&p, QRectF(0, 0, 160, 48), Qt::AlignCenter, text + QStringLiteral("\n") + text);
    ui::drawUnshapedText(&p, QPointF(20, 40), text);
  }
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setResolution(96);
    QPainter p(&writer);
    p.setFont(font);
    ui::drawText(&p, QPointF(20, 40), text);
  }

  // A page picture, recorded and played.
  draw::CWmfDevice device(QSize(300, 40));
  {
    QPainter p(&device);
    p.setFont(font);
    p.drawText(QPointF(10, 24), text);
  }
  const QByteArray wmf = device.Metafile();
  QString error;
  FUZZ_CHECK(draw::readWmf(wmf, nullptr, nullptr, &error));
  {
    QPainter p(&img);
    FUZZ_CHECK(draw::playWmf(wmf, &p, QRectF(0, 0, 160, 24)));
  }

  // A record holding the text and the picture, laid out and painted.
  draw::RtfDocument model;
  draw::RtfBlock block;
  draw::RtfRun run;
  run.text = text;
  block.paragraph.runs.push_back(run);
  draw::RtfRun picture;
  picture.metafile = 0;
  picture.widthTw = 4500;
  picture.heightTw = 600;
  block.paragraph.runs.push_back(picture);
  model.fonts << QStringLiteral("宋体");
  model.metafiles.push_back(wmf);
  model.blocks.push_back(block);
  QTextDocument doc;
  draw::buildTextDocument(model, &doc, 96.0 / 1440.0);
  doc.setTextWidth(300);
  {
    QPainter p(&img);
    doc.drawContents(&p);
  }

  // A curve sheet's text.
  DXF sheet;
  sheet.Draw_Text(0, 0, 5.0f, 15.0f, text);
  (void)sheet.GetTextWidth(text, 5.0, 1.0, QStringLiteral("Standard"));
  (void)sheet.RenderToImage(80, 40);
  return 0;
}
