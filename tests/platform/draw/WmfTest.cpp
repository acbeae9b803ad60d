// The Windows metafiles of our own: what the recording device writes for
// what a QPainter draws, that the records hold together (header sizes, the
// object table, GBK texts in GB2312 fonts), and that the player paints them
// back as the same lines and texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtEndian>
#include <map>
#include <set>
#include <utility>

#include "platform/draw/RtfReader.h"
#include "platform/draw/Wmf.h"
#include "platform/draw/WmfTextObject.h"
#include "platform/text/Encoding.h"
#include "platform/ui/PdfTextLayer.h"
#include "support/TempHome.h"

namespace {

using draw::WmfRecord;

// A small table as the record pages draw theirs: a frame, rules, a
// polyline, a filled rectangle and texts in the CJK serif face (each text
// one run of one font, so that it is one text record).
struct DrawnText {
  QString text;
  QPointF baseline;  // in pixels
  int pixels;
};

const DrawnText kTexts[] = {
    {QStringLiteral("含水率(%)"), QPointF(12, 20), 12},
    {QStringLiteral("ZK1-4"), QPointF(12, 44), 12},
    {QStringLiteral("21.8"), QPointF(104, 44), 12},
    {QStringLiteral("ρ"), QPointF(150, 20), 10},
    {QStringLiteral("密度试验记录(环刀法)"), QPointF(40, 70), 16},
};

const QSize kPage(240, 90);

QByteArray drawPage(double scale = 1.0) {
  draw::CWmfDevice device(kPage);
  QPainter p(&device);
  p.scale(scale, scale);
  p.setPen(QPen(Qt::black, 2.0));
  p.drawLine(QPointF(0, 0), QPointF(239, 0));
  p.setPen(QPen(Qt::black, 0.5));
  p.drawLine(QPointF(10, 26), QPointF(230, 26));
  p.drawPolyline(QPolygonF{QPointF(10, 50), QPointF(60, 55), QPointF(120, 50)});
  p.fillRect(QRectF(200, 30, 20, 10), QColor(255, 0, 0));
  for (const DrawnText& t : kTexts) {
    QFont f(QStringLiteral("Noto Serif CJK SC"));
    f.setPixelSize(t.pixels);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(t.baseline, t.text);
  }
  p.end();
  return device.Metafile();
}

std::vector<WmfRecord> recordsOf(const QByteArray& wmf, draw::WmfHeader* header = nullptr) {
  std::vector<WmfRecord> records;
  QString error;
  EXPECT_TRUE(draw::readWmf(wmf, header, &records, &error)) << error.toStdString();
  return records;
}

// The string bytes of a text record.
QByteArray textBytes(const WmfRecord& r) {
  QByteArray out;
  for (size_t i = 4; i < r.params.size(); ++i) {
    out.append(char(r.params[i] & 0xFF));
    out.append(char(r.params[i] >> 8));
  }
  return out.left(r.params[2]);
}

}  // namespace

TEST(Wmf, TheHeaderAndTheObjectTableHoldTogether) {
  const QByteArray wmf = drawPage();
  draw::WmfHeader h;
  const std::vector<WmfRecord> records = recordsOf(wmf, &h);
  EXPECT_EQ(h.type, 1);
  EXPECT_EQ(h.headerWords, 9);
  EXPECT_EQ(h.version, 0x0300);
  EXPECT_EQ(qint64(h.sizeWords) * 2, wmf.size()) << "the size is the whole metafile in words";
  // The largest record, the end record (3 words) counted.
  quint32 largest = 3;
  for (const WmfRecord& r : records) largest = std::max<quint32>(largest, quint32(3 + r.params.size()));
  EXPECT_EQ(h.maxRecordWords, largest);
  // The file ends with the end record.
  EXPECT_EQ(wmf.right(6), QByteArray::fromHex("030000000000"));

  // Objects take the lowest free slot; every selection and deletion names a
  // live object, and the table never needs more than the header says.
  std::vector<bool> live;
  size_t most = 0;
  int created = 0, deleted = 0;
  for (const WmfRecord& r : records) {
    switch (r.function) {
      case draw::kWmfCreatePenIndirect:
      case draw::kWmfCreateBrushIndirect:
      case draw::kWmfCreateFontIndirect: {
        size_t i = 0;
        while (i < live.size() && live[i]) ++i;
        if (i == live.size()) live.push_back(false);
        live[i] = true;
        most = std::max(most, live.size());
        ++created;
        break;
      }
      case draw::kWmfSelectObject:
        ASSERT_EQ(r.params.size(), 1u);
        ASSERT_LT(r.params[0], live.size());
        EXPECT_TRUE(live[r.params[0]]) << "selected slot " << r.params[0];
        break;
      case draw::kWmfDeleteObject:
        ASSERT_EQ(r.params.size(), 1u);
        ASSERT_LT(r.params[0], live.size());
        EXPECT_TRUE(live[r.params[0]]) << "deleted slot " << r.params[0];
        live[r.params[0]] = false;
        ++deleted;
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(h.objects, most);
  EXPECT_GE(created, 4) << "a pen, a brush and fonts of two sizes at least";
  EXPECT_EQ(created, deleted) << "every object is deleted by the end";
  EXPECT_LE(most, 4u) << "replaced objects are deleted, the table stays small";

  // The window: the page in twips, from the origin.
  EXPECT_EQ(records.at(0).function, draw::kWmfSetWindowOrg);
  EXPECT_EQ(records.at(0).params, (std::vector<quint16>{0, 0}));
  EXPECT_EQ(records.at(1).function, draw::kWmfSetWindowExt);
  EXPECT_EQ(records.at(1).params, (std::vector<quint16>{90 * 15, 240 * 15}));
  EXPECT_EQ(draw::wmfWindowExtent(wmf), QSize(240 * 15, 90 * 15));
}

TEST(Wmf, TextsAreGbkInGb2312FontsAtTheirBaselines) {
  for (double scale : {1.0, 0.5}) {
    SCOPED_TRACE(scale);
    const std::vector<WmfRecord> records = recordsOf(drawPage(scale));
    // Texts in the order drawn, each at its baseline in twips, in a font of
    // its size (negative: the em), the GB2312 set and the face the
    // distances were measured in.
    std::vector<const WmfRecord*> texts;
    std::map<int, const WmfRecord*> selectedFontAt;
    const WmfRecord* font = nullptr;
    std::vector<const WmfRecord*> table;
    for (const WmfRecord& r : records) {
      if (r.function == draw::kWmfCreateFontIndirect || r.function == draw::kWmfCreatePenIndirect ||
          r.function == draw::kWmfCreateBrushIndirect) {
        size_t i = 0;
        while (i < table.size() && table[i]) ++i;
        if (i == table.size()) table.push_back(nullptr);
        table[i] = &r;
      } else if (r.function == draw::kWmfDeleteObject) {
        table[r.params[0]] = nullptr;
      } else if (r.function == draw::kWmfSelectObject && table[r.params[0]]->function == draw::kWmfCreateFontIndirect) {
        font = table[r.params[0]];
      } else if (r.function == draw::kWmfExtTextOut) {
        selectedFontAt[int(texts.size())] = font;
        texts.push_back(&r);
      }
    }
    ASSERT_EQ(texts.size(), std::size(kTexts));
    for (size_t i = 0; i < texts.size(); ++i) {
      const DrawnText& t = kTexts[i];
      const WmfRecord& r = *texts[i];
      SCOPED_TRACE(t.text.toStdString());
      EXPECT_EQ(textBytes(r), text::toGbk(t.text));
      const QByteArray gbk = text::toGbk(t.text);
      EXPECT_EQ(r.params[2], gbk.size()) << "the length in bytes";
      // One distance a byte after the string: a character's advance on its
      // first byte, 0 on the second of a Chinese one; together the text's width.
      const size_t dxAt = 4 + size_t((gbk.size() + 1) / 2);
      ASSERT_EQ(r.params.size(), dxAt + size_t(gbk.size()));
      QFont cjk(QStringLiteral("Noto Serif CJK SC"));
      cjk.setPixelSize(t.pixels);
      const QFontMetricsF fm(cjk);
      double width = 0;
      int sum = 0;
      for (qsizetype k = 0, b = 0; k < t.text.size(); ++k) {
        width += fm.horizontalAdvance(t.text.mid(k, 1));
        sum += qint16(r.params[dxAt + size_t(b)]);
        EXPECT_NEAR(qint16(r.params[dxAt + size_t(b)]), fm.horizontalAdvance(t.text.mid(k, 1)) * scale * 15, 1.0);
        if (t.text.at(k).unicode() >= 0x80) EXPECT_EQ(r.params[dxAt + size_t(++b)], 0);
        ++b;
      }
      EXPECT_EQ(sum, qRound(width * scale * 15));
      EXPECT_EQ(qint16(r.params[1]), qRound(t.baseline.x() * scale * 15));
      EXPECT_EQ(qint16(r.params[0]), qRound(t.baseline.y() * scale * 15));
      const WmfRecord* f = selectedFontAt[int(i)];
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(qint16(f->params[0]), -qRound(t.pixels * scale * 15));
      EXPECT_EQ(f->params[6] >> 8, draw::kWmfCharsetGb2312);
      QByteArray face;
      for (size_t k = 9; k < f->params.size(); ++k) face += char(f->params[k] & 0xFF), face += char(f->params[k] >> 8);
      EXPECT_EQ(face.left(face.indexOf('\0')), text::toGbk(QFontInfo(cjk).family()));
    }
    QStringList drawn;
    for (const DrawnText& t : kTexts) drawn << t.text;
    EXPECT_EQ(draw::wmfTexts(drawPage(scale)), drawn);
  }
}

// A character GBK lacks but Latin-1 holds goes in a record of its own, in a
// font of the ANSI set, as its Latin-1 byte, where the text puts it.
TEST(Wmf, CharactersGbkLacksGoInAnAnsiFont) {
  draw::CWmfDevice device(kPage);
  QPainter p(&device);
  QFont f(QStringLiteral("Noto Serif CJK SC"));
  f.setPixelSize(12);
  p.setFont(f);
  const QString text = QStringLiteral("湿密度(g/cm³)");
  p.drawText(QPointF(10, 20), text);
  p.end();
  // Bytes, character set of the font and place of each text record (a
  // script run of the painter's may make two of the Chinese part).
  struct Part {
    QByteArray bytes;
    int charset;
    int x;
  };
  std::vector<Part> parts;
  int charset = -1;
  const QByteArray wmf = device.Metafile();
  for (const WmfRecord& r : recordsOf(wmf)) {
    if (r.function == draw::kWmfCreateFontIndirect) charset = r.params[6] >> 8;
    if (r.function == draw::kWmfExtTextOut) parts.push_back({textBytes(r), charset, qint16(r.params[1])});
  }
  EXPECT_EQ(draw::wmfTexts(wmf).join(QString()), text);
  ASSERT_GE(parts.size(), 3u);
  const Part& cube = parts[parts.size() - 2];
  EXPECT_EQ(cube.bytes, QByteArray("\xb3"));
  EXPECT_EQ(cube.charset, 0);
  EXPECT_EQ(parts.back().bytes, QByteArray(")"));
  QByteArray chinese;
  for (size_t i = 0; i + 2 < parts.size(); ++i) {
    EXPECT_EQ(parts[i].charset, draw::kWmfCharsetGb2312) << i;
    chinese += parts[i].bytes;
  }
  EXPECT_EQ(chinese, text::toGbk(QStringLiteral("湿密度(g/cm")));
  // Each part starts where the text puts it.
  const QFontMetricsF fm(f);
  EXPECT_EQ(parts.front().x, 150);
  EXPECT_NEAR(cube.x, (10 + fm.horizontalAdvance(text.left(8))) * 15, 2.0);
  EXPECT_NEAR(parts.back().x, (10 + fm.horizontalAdvance(text.left(9))) * 15, 2.0);
}

TEST(Wmf, LinesAndShapesKeepTheirCoordinates) {
  const std::vector<WmfRecord> records = recordsOf(drawPage());
  std::vector<std::pair<quint16, std::vector<qint16>>> shapes;
  std::vector<qint16> penWidths;
  for (const WmfRecord& r : records) {
    std::vector<qint16> p(r.params.begin(), r.params.end());
    if (r.function == draw::kWmfMoveTo || r.function == draw::kWmfLineTo || r.function == draw::kWmfPolyline ||
        r.function == draw::kWmfRectangle)
      shapes.emplace_back(r.function, p);
    if (r.function == draw::kWmfCreatePenIndirect) penWidths.push_back(p[1]);
  }
  const std::vector<std::pair<quint16, std::vector<qint16>>> expected = {
      {draw::kWmfMoveTo, {0, 0}},                         // y, x
      {draw::kWmfLineTo, {0, 239 * 15}},
      {draw::kWmfMoveTo, {26 * 15, 10 * 15}},
      {draw::kWmfLineTo, {26 * 15, 230 * 15}},
      {draw::kWmfPolyline, {3, 150, 750, 900, 825, 1800, 750}},  // count, x, y ...
      {draw::kWmfRectangle, {40 * 15, 220 * 15, 30 * 15, 200 * 15}},  // bottom, right, top, left
  };
  EXPECT_EQ(shapes, expected);
  // Pens of 2 and 0.5 pixels in twips; the filled rectangle has no outline.
  ASSERT_GE(penWidths.size(), 3u);
  EXPECT_EQ(penWidths[0], 30);
  EXPECT_EQ(penWidths[1], 8);
}

// The metafile again from its header and records.
QByteArray wmfSerialised(const draw::WmfHeader& h, const std::vector<WmfRecord>& records) {
  QByteArray out;
  auto put = [&out](quint16 w) { out.append(char(w & 0xFF)).append(char(w >> 8)); };
  for (quint16 w : {h.type, h.headerWords, h.version, quint16(h.sizeWords & 0xFFFF), quint16(h.sizeWords >> 16),
                    h.objects, quint16(h.maxRecordWords & 0xFFFF), quint16(h.maxRecordWords >> 16), quint16(0)})
    put(w);
  for (const WmfRecord& r : records) {
    const quint32 words = quint32(3 + r.params.size());
    put(quint16(words & 0xFFFF));
    put(quint16(words >> 16));
    put(r.function);
    for (quint16 w : r.params) put(w);
  }
  for (quint16 w : {3, 0, 0}) put(quint16(w));
  return out;
}

// Dark pixels in a rectangle of an image.
int wmfInk(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
  return n;
}

QImage wmfPlayed(const QByteArray& wmf) {
  QImage img(kPage, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter q(&img);
  EXPECT_TRUE(draw::playWmf(wmf, &q, QRectF(0, 0, kPage.width(), kPage.height())));
  return img;
}

// The player paints what the recorder wrote: lines and shapes at their
// coordinates (played onto a second recording device), texts as text at
// their places, each character where the record puts it.
TEST(Wmf, PlayedBackTheDrawingIsTheSame) {
  const QByteArray first = drawPage();
  draw::CWmfDevice again(kPage);
  QPainter p(&again);
  ASSERT_TRUE(draw::playWmf(first, &p, QRectF(QPointF(0, 0), QSizeF(kPage))));
  p.end();
  auto shapes = [](const QByteArray& wmf) {
    std::vector<std::pair<quint16, std::vector<quint16>>> out;
    for (const WmfRecord& r : recordsOf(wmf))
      if (r.function == draw::kWmfMoveTo || r.function == draw::kWmfLineTo || r.function == draw::kWmfPolyline ||
          r.function == draw::kWmfRectangle)
        out.emplace_back(r.function, r.params);
    return out;
  };
  EXPECT_EQ(shapes(again.Metafile()), shapes(first));

  // Onto an image the texts and rules show in ink where they were drawn.
  const QImage img = wmfPlayed(first);
  EXPECT_GT(wmfInk(img, QRect(104, 34, 22, 10)), 10) << "21.8";
  EXPECT_GT(wmfInk(img, QRect(20, 25, 200, 2)), 100) << "the rule";
  EXPECT_EQ(wmfInk(img, QRect(100, 80, 100, 9)), 0) << "nothing below the title";
  EXPECT_EQ(img.pixelColor(210, 35), QColor(255, 0, 0));

  // Characters stand where the record's distances put them: "ZK1-4" spread
  // to 40 pixels a character has its last one at 12 + 4 * 40 pixels.
  draw::WmfHeader h;
  std::vector<WmfRecord> records = recordsOf(first, &h);
  for (WmfRecord& r : records)
    if (r.function == draw::kWmfExtTextOut && draw::wmfTexts(wmfSerialised(h, {r})).value(0) == QStringLiteral("ZK1-4"))
      for (size_t k = 4 + 3; k < r.params.size(); ++k) r.params[k] = 40 * 15;
  const QImage spread = wmfPlayed(wmfSerialised(h, records));
  EXPECT_EQ(wmfInk(img, QRect(165, 34, 12, 10)), 0) << "nothing there as drawn";
  EXPECT_GT(wmfInk(spread, QRect(170, 34, 10, 10)), 5) << "the 4 forty pixels after the -";
  EXPECT_EQ(wmfInk(spread, QRect(40, 34, 8, 10)), 0) << "the gap after Z";

  // On a PDF the texts are text, digits and Latin letters included.
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
  {
    QPdfWriter writer(pdf);
    QPainter w(&writer);
    ASSERT_TRUE(draw::playWmf(first, &w, QRectF(0, 0, writer.width(), writer.width() * 90.0 / 240)));
  }
  ASSERT_TRUE(ui::repairPdfTextLayer(pdf));
  QProcess tool;
  tool.start(pdftotext, {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(tool.waitForFinished(-1));
  const QString text = QString::fromUtf8(tool.readAllStandardOutput());
  for (const DrawnText& t : kTexts)
    EXPECT_TRUE(text.contains(t.text)) << t.text.toStdString() << " in " << text.toStdString();
}

TEST(Wmf, BrokenMetafilesAreRefused) {
  const QByteArray good = drawPage();
  QByteArray pastEnd = good;
  // The first record claims more words than the file holds.
  pastEnd[18] = char(0xFF);
  pastEnd[19] = char(0x7F);
  QByteArray tooShort = good;
  tooShort[18] = 2;
  tooShort[19] = 0;
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"a PNG", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")},
      {"header only", good.left(18)},
      {"no end record", good.left(good.size() - 6)},
      {"cut in a record", good.left(40)},
      {"a record past the end", pastEnd},
      {"a record shorter than its own head", tooShort},
      {"header words not 9", [&] {
         QByteArray b = good;
         b[2] = 8;
         return b;
       }()},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(draw::readWmf(c.bytes, nullptr, nullptr, &error)) << c.name;
    EXPECT_FALSE(error.isEmpty()) << c.name;
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    EXPECT_FALSE(draw::playWmf(c.bytes, &p, QRectF(0, 0, 10, 10))) << c.name;
    EXPECT_TRUE(draw::wmfTexts(c.bytes).isEmpty()) << c.name;
  }
  // A placeable header in front is passed over, and gives the picture's size.
  QByteArray placeable(22, '\0');
  qToLittleEndian<quint32>(0x9AC6CDD7u, placeable.data());
  qToLittleEndian<qint16>(3600, placeable.data() + 10);  // right
  qToLittleEndian<qint16>(1350, placeable.data() + 12);  // bottom
  qToLittleEndian<quint16>(1440, placeable.data() + 14);  // units an inch
  QSizeF size;
  EXPECT_EQ(draw::wmfWithoutPlaceableHeader(placeable + good, &size), good);
  EXPECT_NEAR(size.width(), 2.5 * 2540, 0.01);
  EXPECT_NEAR(size.height(), 1350.0 / 1440 * 2540, 0.01);
  EXPECT_EQ(draw::wmfTexts(placeable + good).size(), qsizetype(std::size(kTexts)));
}

namespace {

// What a metafile holds of one drawn text, in order: each text record as
// its font's character set and the text read back, and each outline as -1.
struct WrittenPart {
  int charset;
  QString text;
  bool operator==(const WrittenPart&) const = default;
};

void PrintTo(const WrittenPart& p, std::ostream* os) { *os << p.charset << ":" << p.text.toStdString(); }

std::vector<WrittenPart> writtenParts(const QByteArray& wmf) {
  std::vector<WrittenPart> out;
  std::vector<int> table;  // charset of each live slot, -2 for pens and brushes
  int charset = -1;
  QStringList texts = draw::wmfTexts(wmf);
  QString outlineText;
  for (const WmfRecord& r : recordsOf(wmf)) {
    if (r.function == draw::kWmfCreateFontIndirect || r.function == draw::kWmfCreatePenIndirect ||
        r.function == draw::kWmfCreateBrushIndirect) {
      const int cs = r.function == draw::kWmfCreateFontIndirect ? r.params[6] >> 8 : -2;
      auto free = std::find(table.begin(), table.end(), -3);
      if (free != table.end())
        *free = cs;
      else
        table.push_back(cs);
    } else if (r.function == draw::kWmfDeleteObject) {
      table[r.params[0]] = -3;
    } else if (r.function == draw::kWmfSelectObject && table[r.params[0]] >= 0) {
      charset = table[r.params[0]];
    } else if (r.function == draw::kWmfEscape) {
      outlineText = texts.isEmpty() ? QString() : texts.takeFirst();  // the text of the outlines that follow
    } else if (r.function == draw::kWmfExtTextOut || r.function == draw::kWmfPolyPolygon) {
      // The painter hands texts over in script runs: parts of one set in a
      // row are one part here.
      const bool outline = r.function == draw::kWmfPolyPolygon;
      const WrittenPart part{outline ? -1 : charset,
                             outline ? std::exchange(outlineText, QString())
                                     : (texts.isEmpty() ? QString() : texts.takeFirst())};
      if (!out.empty() && out.back().charset == part.charset)
        out.back().text += part.text;
      else
        out.push_back(part);
    }
  }
  return out;
}

QByteArray drawnText(const QString& text, int pixels = 16, QPointF at = QPointF(10, 40)) {
  draw::CWmfDevice device(kPage);
  QPainter p(&device);
  QFont f(QStringLiteral("Noto Serif CJK SC"));
  f.setPixelSize(pixels);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(at, text);
  p.end();
  return device.Metafile();
}

}  // namespace

// Every character a cell holds is written: in GBK where GBK holds it, else
// in a font of the first Windows character set whose code page holds it, and
// read back as it was; one no such set holds is drawn as its outline, never
// replaced by '?', and keeps its text in the comment before the outline. A
// letter with an accent is one character: composed where a set holds it,
// else drawn whole as outlines, never its accent on its own.
TEST(Wmf, EveryCharacterIsKeptInASetThatHoldsItOrAsItsOutline) {
  const int gb = draw::kWmfCharsetGb2312, ansi = 0, eastEurope = 238, hangul = 129;
  const struct Case {
    QString text;
    std::vector<WrittenPart> parts;
  } cases[] = {
      {QStringLiteral("ρd=1.65"), {{gb, QStringLiteral("ρd=1.65")}}},
      // GBK's writer gives € the byte 0x80, which no GBK reader reads back.
      {QStringLiteral("€12.5"), {{ansi, QStringLiteral("€")}, {gb, QStringLiteral("12.5")}}},
      {QStringLiteral("Straße"),
       {{gb, QStringLiteral("Stra")}, {ansi, QStringLiteral("ß")}, {gb, QStringLiteral("e")}}},
      {QStringLiteral("Győr土"),
       {{gb, QStringLiteral("Gy")}, {eastEurope, QStringLiteral("ő")}, {gb, QStringLiteral("r土")}}},
      {QStringLiteral("한1"), {{hangul, QStringLiteral("한")}, {gb, QStringLiteral("1")}}},
      {QStringLiteral("✓"), {{-1, QStringLiteral("✓")}}},
      {QStringLiteral("吉𠮷田"), {{gb, QStringLiteral("吉")}, {-1, QStringLiteral("𠮷")}, {gb, QStringLiteral("田")}}},
      {QStringLiteral("Ǖ✓ǖ"), {{-1, QStringLiteral("Ǖ✓")}, {gb, QStringLiteral("ǖ")}}},
      {QStringLiteral("e\u030110"), {{gb, QStringLiteral("é10")}}},
      {QStringLiteral("x\u03041"), {{-1, QStringLiteral("x\u0304")}, {gb, QStringLiteral("1")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const QByteArray wmf = drawnText(c.text);
    EXPECT_EQ(writtenParts(wmf), c.parts);
    for (const QString& t : draw::wmfTexts(wmf))
      EXPECT_FALSE(t.contains(QLatin1Char('?')) || t.contains(QChar(0xFFFD)));
  }

  // A character of two bytes in another set has its advance on its first
  // byte and 0 on its second, and plays back at its place.
  std::vector<WmfRecord> texts;
  for (const WmfRecord& r : recordsOf(drawnText(QStringLiteral("한1"))))
    if (r.function == draw::kWmfExtTextOut) texts.push_back(r);
  ASSERT_EQ(texts.size(), 2u);
  ASSERT_EQ(texts[0].params[2], 2);
  EXPECT_GT(qint16(texts[0].params[5]), 0);
  EXPECT_EQ(texts[0].params[6], 0);
  EXPECT_EQ(qint16(texts[1].params[1]) - qint16(texts[0].params[1]), qint16(texts[0].params[5]))
      << "the 1 starts where the distance of 한 ends";
}

// An outline shows the character where it was drawn, holes open: played
// back it inks about as much as the text drawn directly, in the same place.
TEST(Wmf, OutlinesShowTheCharacterWhereItWasDrawn) {
  for (const QString& text : {QStringLiteral("✓"), QStringLiteral("𠮷"), QStringLiteral("Ǖ"), QStringLiteral("Ǖ✓𠮷")}) {
    SCOPED_TRACE(text.toStdString());
    const QPointF at(30, 60);
    // Both antialiased, as text is drawn.
    QImage played(kPage, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
      QPainter p(&played);
      p.setRenderHint(QPainter::Antialiasing);
      ASSERT_TRUE(draw::playWmf(drawnText(text, 40, at), &p, QRectF(0, 0, kPage.width(), kPage.height())));
    }
    QImage direct(kPage, QImage::Format_RGB32);
    direct.fill(Qt::white);
    {
      QPainter p(&direct);
      QFont f(QStringLiteral("Noto Serif CJK SC"));
      f.setPixelSize(40);
      p.setFont(f);
      p.setPen(Qt::black);
      p.drawText(at, text);
    }
    const QRect all(0, 0, kPage.width(), kPage.height());
    const int expected = wmfInk(direct, all);
    ASSERT_GT(expected, 50);
    EXPECT_NEAR(wmfInk(played, all), expected, expected * 0.25) << "hinted glyphs differ a little from outlines";
    // The ink lies where the text's does: its bounding boxes agree.
    auto box = [](const QImage& img) {
      QRect r;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
          if (qGray(img.pixel(x, y)) < 128) r |= QRect(x, y, 1, 1);
      return r;
    };
    const QRect a = box(played), b = box(direct);
    EXPECT_LE(std::abs(a.left() - b.left()) + std::abs(a.top() - b.top()) + std::abs(a.right() - b.right()) +
                  std::abs(a.bottom() - b.bottom()),
              6)
        << "played " << a.x() << "," << a.y() << " " << a.width() << "x" << a.height();
  }
}

// A picture costs no more to paint than its budget: a hostile one of 60
// polygons of 65,535 points is cut there, the polygons before the cut are
// painted, and a record's page costs far less.
TEST(Wmf, APictureCostsNoMoreThanItsBudget) {
  draw::WmfHeader h;
  std::vector<WmfRecord> records = recordsOf(drawPage(), &h);
  const size_t before = records.size();
  for (int k = 0; k < 60; ++k) {
    WmfRecord poly;
    poly.function = draw::kWmfPolygon;
    poly.params.push_back(65535);
    for (int i = 0; i < 65535; ++i) {
      poly.params.push_back(quint16((i * 7919 + k) % 3600));
      poly.params.push_back(quint16((i * 104729) % 1350));
    }
    records.push_back(std::move(poly));
  }
  h.sizeWords = 0;  // no reader relies on it
  const QByteArray hostile = wmfSerialised(h, records);
  QImage img(24, 9, QImage::Format_RGB32);
  QPainter p(&img);
  draw::WmfPlayStats stats;
  ASSERT_TRUE(draw::playWmf(hostile, &p, QRectF(0, 0, 24, 9), &stats));
  EXPECT_TRUE(stats.cut);
  EXPECT_LE(stats.work, draw::kWmfPlayBudget);
  EXPECT_GE(stats.work, 3 * 65536) << "the polygons within the budget are painted";

  // Every page of the shipped records plays whole, well within the budget.
  const QDir goldens(TempHome::sourceDir() + QStringLiteral("/tests/data/golden/mero/records"));
  int pages = 0;
  for (const QString& name : goldens.entryList({QStringLiteral("*.rtf")})) {
    draw::RtfDocument doc;
    ASSERT_TRUE(draw::readRtfFile(goldens.filePath(name), &doc)) << name.toStdString();
    for (const QByteArray& wmf : doc.metafiles) {
      draw::WmfPlayStats played;
      ASSERT_TRUE(draw::playWmf(wmf, &p, QRectF(0, 0, 24, 9), &played));
      EXPECT_FALSE(played.cut) << name.toStdString();
      EXPECT_LT(played.work, draw::kWmfPlayBudget / 4) << name.toStdString();
      ++pages;
    }
  }
  EXPECT_GE(pages, 8);

  draw::WmfPlayStats page;
  ASSERT_TRUE(draw::playWmf(wmfSerialised(h, std::vector<WmfRecord>(records.begin(), records.begin() + long(before))),
                            &p, QRectF(0, 0, 24, 9), &page));
  EXPECT_FALSE(page.cut);
  EXPECT_GT(page.work, 20);
}

// The pictures of one page share one budget: a record page of 20 pictures
// of three 65,535-point polygons costs one page's budget to paint, not
// twenty. A page of its own keeps the whole budget, and a picture's cost
// as read before painting is what the player counts.
TEST(Wmf, ThePicturesOfOnePageShareOneBudget) {
  draw::WmfHeader h;
  const std::vector<WmfRecord> page = recordsOf(drawPage(), &h);
  h.sizeWords = 0;
  std::vector<WmfRecord> records = page;
  for (int k = 0; k < 3; ++k) {
    WmfRecord poly;
    poly.function = draw::kWmfPolygon;
    poly.params.push_back(65535);
    for (int i = 0; i < 65535; ++i) {
      poly.params.push_back(quint16((i * 7919 + k) % 3600));
      poly.params.push_back(quint16((i * 104729) % 1350));
    }
    records.push_back(std::move(poly));
  }
  const QByteArray costly = wmfSerialised(h, records), plain = wmfSerialised(h, page);

  QImage img(24, 9, QImage::Format_RGB32);
  QPainter p(&img);
  draw::WmfPlayStats whole;
  ASSERT_TRUE(draw::playWmf(plain, &p, QRectF(0, 0, 24, 9), &whole));
  ASSERT_FALSE(whole.cut);
  EXPECT_EQ(draw::wmfPlayCost(plain), whole.work);
  EXPECT_GE(draw::wmfPlayCost(costly), 3 * 65535);

  // Page 1: twenty costly pictures; page 2: one page picture.
  draw::RtfDocument rtf;
  auto picture = [&](const QByteArray& wmf, bool pageBreak) {
    draw::RtfBlock b;
    b.paragraph.pageBreakBefore = pageBreak;
    draw::RtfRun r;
    r.metafile = int(rtf.metafiles.size());
    r.widthTw = 1440;
    r.heightTw = 540;
    rtf.metafiles.push_back(wmf);
    b.paragraph.runs.push_back(r);
    rtf.blocks.push_back(b);
  };
  for (int i = 0; i < 20; ++i) picture(costly, false);
  picture(plain, true);
  QTextDocument doc;
  draw::buildTextDocument(rtf, &doc);
  std::vector<qint64> budgets;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (draw::WmfTextObject::isMetafile(it.fragment().charFormat()))
        budgets.push_back(it.fragment().charFormat().property(draw::kWmfBudgetProperty).toLongLong());
  ASSERT_EQ(budgets.size(), 21u);
  qint64 firstPage = 0, painted = 0;
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_GT(budgets[i], 0);
    firstPage += budgets[i];
    draw::WmfPlayStats played;
    ASSERT_TRUE(draw::playWmf(costly, &p, QRectF(0, 0, 24, 9), &played, budgets[i]));
    EXPECT_TRUE(played.cut);
    painted += played.work;
  }
  EXPECT_LE(firstPage, draw::kWmfPlayBudget);
  EXPECT_LE(painted, draw::kWmfPlayBudget);
  EXPECT_GE(budgets[20], whole.work) << "a page of its own plays whole";
}
