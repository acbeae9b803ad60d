// Letters followed by the combining marks of every script, drawn on every
// path a text takes to the screen, a metafile, a record and a PDF. Marks an
// installed face holds are drawn with it; a cluster no face can draw (a
// Syriac mark, no Syriac face being installed) shows a box.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cmath>

#include "RtfRecord.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/Rtf.h"
#include "platform/draw/RtfPrint.h"
#include "platform/draw/RtfReader.h"
#include "platform/draw/Wmf.h"
#include "platform/ui/MarkFonts.h"
#include "platform/ui/PdfTextLayer.h"

namespace {

struct ScriptMark {
  const char* script;
  char32_t mark;
};

// One nonspacing or spacing mark of each script that has them, those of
// the installed faces (Latin, Hebrew, Arabic, N'Ko, CJK) and those of none.
const ScriptMark kMarks[] = {
    {"Latin", 0x0301},      {"Greek", 0x0342},       {"Cyrillic", 0x0483},   {"Hebrew", 0x05B8},
    {"Arabic", 0x064E},     {"Syriac", 0x0711},      {"Thaana", 0x07A6},     {"NKo", 0x07EB},
    {"Samaritan", 0x0819},  {"Devanagari", 0x0941},  {"Devanagari Mc", 0x0903}, {"Bengali", 0x09BC},
    {"Gurmukhi", 0x0A3C},   {"Tamil", 0x0BCD},       {"Thai", 0x0E31},       {"Lao", 0x0EB1},
    {"Tibetan", 0x0F71},    {"Myanmar", 0x102D},     {"Khmer", 0x17B7},      {"Mongolian", 0x18A9},
    {"Balinese", 0x1B34},   {"Marks supplement", 0x1DC0}, {"Symbols", 0x20DD}, {"CJK tone", 0x302A},
    {"Kana", 0x3099},       {"Half marks", 0xFE20},  {"Brahmi", 0x11038},    {"Musical", 0x1D167},
    {"Adlam", 0x1E944},
};

QString mark(char32_t c) { return QString::fromUcs4(&c, 1); }

// The texts a mark is drawn in: after a lab number (a digit its base), on
// a capital with a second mark, and alone at the start of a text (where a
// mark that belongs beside its letter, as the CJK tone marks, stands left
// of the text's start).
QStringList textsWith(char32_t c) {
  return {QStringLiteral("ZK1-2") + mark(c), QStringLiteral("T") + mark(c) + QChar(0x0301) + QStringLiteral("8"),
          mark(c) + QStringLiteral("ZK")};
}

QString withoutMarks(const QString& text) {
  QString out;
  for (const char32_t c : text.toUcs4())
    if (!QChar::isMark(c)) out += QString::fromUcs4(&c, 1);
  return out;
}

// Whether an installed face holds the character at all.
bool anyFaceHolds(char32_t c) {
  for (const QString& family : QFontDatabase::families()) {
    QFont f(family);
    f.setPixelSize(20);
    const QRawFont raw = QRawFont::fromFont(f);
    if (raw.isValid() && raw.supportsCharacter(c)) return true;
  }
  return false;
}

QImage blankImage(const QSize& size) {
  QImage img(size, QImage::Format_Grayscale8);
  img.fill(Qt::white);
  return img;
}

// How tall the ink stands at the right end of a text: the most inked
// pixels of one of its last three columns. A box ends in a side as tall as
// the text; a letter or a digit ("2") in a curve or a serif.
int inkAtTheEnd(const QImage& img) {
  const auto inked = [&](int x) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) n += img.constScanLine(y)[x] < 128;
    return n;
  };
  int right = img.width() - 1;
  while (right >= 0 && inked(right) == 0) --right;
  int most = 0;
  for (int x = right; x >= 0 && x > right - 3; --x) most = std::max(most, inked(x));
  return most;
}

int pixelsDiffering(const QImage& a, const QImage& b, int top, int bottom) {
  int n = 0;
  for (int y = std::max(0, top); y < std::min(a.height(), bottom); ++y)
    for (int x = 0; x < a.width(); ++x) n += std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]) > 60;
  return n;
}

QFont cellFont(int pixels) {
  QFont f(QStringLiteral("Noto Serif CJK SC"));
  f.setPixelSize(pixels);
  ui::plainGlyphs(&f);
  return f;
}

}  // namespace

// Every path draws every mark: its glyph where a face holds it, a box where
// none does, never nothing and never a crash. The texts keep their
// characters in the pieces a face is chosen for, and the PDFs' texts read
// the letters around them.
TEST(MarksOfEveryScript, AreDrawnOnEveryPathAsTheirGlyphsOrABox) {
  QTemporaryDir dir;
  QStringList lines, bare;
  for (const ScriptMark& m : kMarks)
    for (const QString& t : textsWith(m.mark)) {
      lines << t;
      bare << withoutMarks(t);
    }
  // Pages of a row for each mark, a column for each of its texts.
  const int forms = int(textsWith(0x0301).size()), rowHeight = 40, columnWidth = 300;
  const QSize page(columnWidth * forms, rowHeight * int(std::size(kMarks)) + 20);
  const auto placed = [&](qsizetype i) {
    return QPointF(40 + columnWidth * (int(i) % forms), rowHeight * (int(i) / forms + 1));
  };

  // Text drawing of the programs, at the baseline and in a rectangle.
  for (const ScriptMark& m : kMarks) {
    const bool boxed = !anyFaceHolds(m.mark);
    for (const QString& t : textsWith(m.mark)) {
      SCOPED_TRACE(std::string(m.script) + ": " + t.toStdString());
      const QFont font = cellFont(24);
      QString joined;
      for (const ui::FontRun& run : ui::markFontRuns(font, t)) joined += run.text;
      EXPECT_EQ(joined, t);
      EXPECT_TRUE(std::isfinite(ui::shapedAdvance(font, t)));
      EXPECT_GT(ui::shapedAdvance(font, t), 0.0);
      QPainterPath outlines;
      ui::addShapedText(&outlines, QPointF(0, 30), font, t);
      EXPECT_FALSE(outlines.isEmpty());
      for (const bool inRect : {false, true}) {
        QImage marked = blankImage(QSize(240, 60)), plain = blankImage(QSize(240, 60));
        for (QImage* img : {&marked, &plain}) {
          QPainter p(img);
          p.setFont(font);
          const QString text = img == &marked ? t : withoutMarks(t);
          if (inRect)
            ui::drawText(&p, QRectF(40, 10, 190, 40), Qt::AlignLeft | Qt::AlignVCenter, text);
          else
            ui::drawText(&p, QPointF(40, 40), text);
        }
        // Something shows the mark; a mark no face holds is a box after
        // the letters (half the size of the text at least).
        EXPECT_GT(pixelsDiffering(marked, plain, 0, 60), 3) << (inRect ? "in a rectangle" : "at a baseline");
        if (boxed && t.startsWith(QLatin1String("ZK1-2")))
          EXPECT_GE(inkAtTheEnd(marked), 12) << (inRect ? "in a rectangle" : "at a baseline");
      }
    }
  }

  // A PDF written as the programs write theirs: its text reads the letters
  // of every line.
  const QString pdf = dir.filePath(QStringLiteral("marks.pdf"));
  {
    ui::PdfFileBeside file(pdf);
    ASSERT_TRUE(file.ready());
    QPdfWriter writer(file.path());
    file.watch(&writer);
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QSizeF(page) * 72.0 / 96.0, QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter p(&writer);
    p.setFont(cellFont(24));
    for (qsizetype i = 0; i < lines.size(); ++i) ui::drawText(&p, placed(i), lines[i]);
    ASSERT_TRUE(p.end());
    QString why;
    ASSERT_TRUE(file.finish(&why)) << why.toStdString();
  }
  const QString printed = rtftest::pdfText(pdf);
  EXPECT_EQ(printed.count(QStringLiteral("ZK1-2")), int(std::size(kMarks))) << printed.toStdString();

  // A page picture: recorded as a metafile, played, read back.
  const QString wmf = dir.filePath(QStringLiteral("marks.wmf")), wmfBare = dir.filePath(QStringLiteral("bare.wmf"));
  for (const QString& path : {wmf, wmfBare}) {
    draw::CWmfDevice device(page);
    QPainter p(&device);
    p.setFont(cellFont(24));
    const QStringList& drawn = path == wmf ? lines : bare;
    for (qsizetype i = 0; i < drawn.size(); ++i) p.drawText(placed(i), drawn[i]);
    ASSERT_TRUE(p.end());
    ASSERT_TRUE(device.Save(path));
  }
  QFile wmfFile(wmf);
  ASSERT_TRUE(wmfFile.open(QIODevice::ReadOnly));
  const QByteArray metafile = wmfFile.readAll();
  QString error;
  ASSERT_TRUE(draw::readWmf(metafile, nullptr, nullptr, &error)) << error.toStdString();
  const QString recorded = draw::wmfTexts(metafile).join(QString());
  for (const QString& t : lines)
    EXPECT_TRUE(recorded.contains(t.normalized(QString::NormalizationForm_C))) << t.toStdString() << " in " << recorded.toStdString();

  // The record holding the picture: shown at the screen's size and printed.
  const auto record = [&](const QString& picture, const QString& name) {
    const QString path = dir.filePath(name);
    CRTF rtf;
    EXPECT_TRUE(rtf.Open(path));
    EXPECT_EQ(rtf.InsertMeta(picture, page.width() * 2540.0f / 96.0f, page.height() * 2540.0f / 96.0f), 1);
    EXPECT_TRUE(rtf.Close());
    return path;
  };
  const auto shown = [&](const QString& path) {
    draw::RtfDocument model;
    EXPECT_TRUE(draw::readRtfFile(path, &model));
    QTextDocument doc;
    draw::buildTextDocument(model, &doc, 96.0 / 1440.0);
    doc.setTextWidth(page.width() + 40);
    QImage img = blankImage(doc.size().toSize());
    QPainter p(&img);
    doc.drawContents(&p);
    return img;
  };
  const QString marksRecord = record(wmf, QStringLiteral("marks.rtf"));
  const QImage inView = shown(marksRecord), bareInView = shown(record(wmfBare, QStringLiteral("bare.rtf")));
  ASSERT_EQ(inView.size(), bareInView.size());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QRect cell = QRect(placed(i).toPoint(), QSize(columnWidth - 40, rowHeight)).translated(-40, -30);
    EXPECT_GT(pixelsDiffering(inView.copy(cell), bareInView.copy(cell), 0, rowHeight), 3)
        << "the record view: " << lines[i].toStdString();
  }
  const QString recordPdf = dir.filePath(QStringLiteral("record.pdf"));
  ASSERT_TRUE(draw::rtfFileToPdf(marksRecord, recordPdf, &error)) << error.toStdString();
  EXPECT_EQ(rtftest::pdfText(recordPdf).count(QStringLiteral("ZK1-2")), int(std::size(kMarks)));

  // The same texts as text of a record, shown and printed.
  const QString textRecord = dir.filePath(QStringLiteral("text.rtf"));
  {
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(textRecord));
    for (const QString& t : lines) rtf.InsertString(t + QLatin1Char('\n'));
    ASSERT_TRUE(rtf.Close());
  }
  EXPECT_FALSE(shown(textRecord).isNull());
  ASSERT_TRUE(draw::rtfFileToPdf(textRecord, dir.filePath(QStringLiteral("text.pdf")), &error)) << error.toStdString();
  // (A line at the foot of a page whose marks reach into the next one is
  // drawn on both, and read twice.)
  EXPECT_GE(rtftest::pdfText(dir.filePath(QStringLiteral("text.pdf"))).count(QStringLiteral("ZK1-2")),
            int(std::size(kMarks)));

  // A curve sheet's texts, drawn and written as a PDF.
  DXF sheet;
  for (qsizetype i = 0; i < lines.size(); ++i) sheet.Draw_Text(0, -10.0f * float(i), 5.0f, 0, lines[i]);
  EXPECT_GT(sheet.GetTextWidth(lines.first(), 5.0, 1.0, QStringLiteral("Standard")), 0.0);
  EXPECT_FALSE(sheet.RenderToImage(600, 1200).isNull());
  ASSERT_TRUE(sheet.SaveAsPdf(dir.filePath(QStringLiteral("sheet.pdf"))));
  EXPECT_EQ(rtftest::pdfText(dir.filePath(QStringLiteral("sheet.pdf"))).count(QStringLiteral("ZK1-2")),
            int(std::size(kMarks)));
}
