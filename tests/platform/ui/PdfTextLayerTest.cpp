// The repair of a PDF's text layer never leaves less than it found: the
// repaired bytes take the PDF's place only once they are all written, and a
// refused write leaves the PDF as it was (every page), named with the
// reason in the technician's words.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/draw/PixelCompare.h"
#include "platform/ui/PdfTextLayer.h"
#include "support/FileSizeLimit.h"
#include "support/WithoutFileRights.h"

namespace {

QString pdfLayerTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfLayerPages(const QString& pdf) {
  const auto m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(pdfLayerTool(QStringLiteral("pdfinfo"), {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Two pages of 土工 text, as a print writes them: Qt names the glyphs of 土
// and 工 by the radicals ⼟ and ⼯, so the file needs the repair.
bool writeTwoPages(const QString& path) {
  QPdfWriter pdf(path);
  pdf.setResolution(300);
  QPainter p;
  if (!p.begin(&pdf)) return false;
  QFont f(QStringLiteral("Noto Serif CJK SC"));
  f.setPixelSize(60);
  p.setFont(f);
  p.drawText(QPointF(100, 200), QStringLiteral("土工试验 第1页"));
  pdf.newPage();
  p.drawText(QPointF(100, 200), QStringLiteral("土工试验 第2页"));
  return p.end();
}

// A PDF at 300 dpi written beside `path` as the prints write one, `draw`
// painting its pages (false: a page could not be begun), then put in place.
bool writePdfBeside(const QString& path, const std::function<bool(QPdfWriter&, QPainter&)>& draw) {
  ui::PdfFileBeside file(path);
  QPdfWriter pdf(file.path());
  file.watch(&pdf);
  pdf.setResolution(300);
  QPainter p;
  if (!p.begin(&pdf) || !draw(pdf, p)) return false;
  return p.end() && file.finish();
}

QByteArray pdfLayerBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

TEST(PdfTextLayer, RepairReadsAsShownAndLeavesNothingBeside) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("土工.pdf"));
  ASSERT_TRUE(writeTwoPages(pdf));
  ASSERT_TRUE(pdfLayerTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("⼟⼯")))
      << "the unrepaired file reads with the radicals";
  QString failure;
  ASSERT_TRUE(ui::repairPdfTextLayer(pdf, &failure)) << failure.toStdString();
  EXPECT_TRUE(failure.isEmpty());
  const QString text = pdfLayerTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("土工试验第1页")) || text.contains(QStringLiteral("土工试验 第1页")))
      << text.toStdString();
  EXPECT_EQ(pdfLayerPages(pdf), 2);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("土工.pdf")});
}

// Whatever refuses the repaired bytes, the PDF keeps every byte and page it
// had, no half-written file stays beside it, and the refusal is named.
TEST(PdfTextLayer, ARefusedWriteKeepsThePdfAndSaysWhy) {
  struct Case {
    const char* name;
    // Sets up the refusal for the PDF's folder; the guard lifts it.
    std::function<std::shared_ptr<void>(const QString& folder, bool* inEffect)> refuse;
    const char* reason;
  } cases[] = {
      {"the medium takes no more (a full disk)",
       [](const QString&, bool* inEffect) {
         auto limit = std::make_shared<FileSizeLimit>(4000);
         *inEffect = limit->inEffect();
         return std::shared_ptr<void>(limit);
       },
       "文件超出了系统允许的大小"},
      {"the folder takes no new file",
       [](const QString& folder, bool* inEffect) {
         auto rights = std::make_shared<WithoutFileRights>(
             folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
         *inEffect = rights->inEffect();
         return std::shared_ptr<void>(rights);
       },
       "没有写入权限"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("成果"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pdf = folder + QStringLiteral("/曲线.pdf");
    ASSERT_TRUE(writeTwoPages(pdf));
    QFile::setPermissions(pdf, QFile::permissions(pdf) | QFileDevice::ReadOther);
    const QByteArray before = pdfLayerBytes(pdf);
    ASSERT_GT(before.size(), 4000);
    QString failure;
    bool refused = false;
    {
      bool inEffect = false;
      const std::shared_ptr<void> guard = c.refuse(folder, &inEffect);
      if (!inEffect) continue;
      refused = !ui::repairPdfTextLayer(pdf, &failure);
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(failure,
              QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(pdf), QString::fromUtf8(c.reason)));
    EXPECT_EQ(pdfLayerBytes(pdf), before);
    EXPECT_EQ(pdfLayerPages(pdf), 2);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("曲线.pdf")});
  }
  // A PDF that is not there is named as such.
  QString failure;
  EXPECT_FALSE(ui::repairPdfTextLayer(QStringLiteral("/nonexistent/x.pdf"), &failure));
  EXPECT_EQ(failure, QStringLiteral("无法读取文件 /nonexistent/x.pdf：文件不存在"));
}

namespace {

// One page: a text, a text drawn in no colour (as over the outlines of
// characters), a text, side by side on one baseline.
struct OutlinedPage {
  QString before, invisible, after;
};

// Writes the pages as a PDF beside `path` and finishes it; `notes` are what
// the painting says it drew invisibly, one a page.
bool writeOutlinedPages(const QString& path, const QList<OutlinedPage>& pages, const QStringList& notes) {
  return writePdfBeside(path, [&](QPdfWriter& pdf, QPainter& p) {
    QFont f(QStringLiteral("Noto Serif CJK SC"));
    f.setPixelSize(60);
    ui::plainGlyphs(&f);
    p.setFont(f);
    const QFontMetricsF metrics(f);
    for (qsizetype i = 0; i < pages.size(); ++i) {
      if (i > 0) pdf.newPage();
      QPointF at(100, 200);
      p.drawText(at, pages[i].before);
      at.rx() += metrics.horizontalAdvance(pages[i].before);
      p.save();
      p.setPen(QPen(QColor(0, 0, 0, 0)));
      ui::noteOutlineText(&p, notes.value(i));
      p.drawText(at, pages[i].invisible);
      p.restore();
      at.rx() += metrics.horizontalAdvance(pages[i].invisible);
      p.drawText(at, pages[i].after);
    }
    return true;
  });
}

}  // namespace

// Characters beyond the BMP drawn in no colour read back from the PDF in
// their places, in whichever font and on whichever page they were drawn;
// notes that do not pair with the glyphs glyph for glyph add nothing.
TEST(PdfTextLayer, InvisibleCharactersBeyondTheBmpReadAsTheirNotes) {
  struct Case {
    const char* name;
    QList<OutlinedPage> pages;
    QStringList notes;
    QStringList reads;  // the words of the text, in order
  } cases[] = {
      {"between letters", {{"T", "𠮷", "3"}}, {"𠮷"}, {"T𠮷3"}},
      {"in two fonts over two pages",
       {{"A", "😀", "B"}, {"C", "𠮷😀", "D"}},
       {"😀", "𠮷😀"},
       {"A😀B", "C𠮷😀D"}},
      {"beside a character of the BMP", {{"H", "✓𠮷", "1"}}, {"✓𠮷"}, {"H✓𠮷1"}},
      // A note for a glyph more or less than drawn: the pairing would slip.
      {"a note too long", {{"T", "𠮷", "3"}}, {"𠮷𠮷"}, {"T", "3"}},
      // As many glyphs as notes, but one with a text that reads otherwise.
      {"a note that reads otherwise", {{"H", "✓𠮷", "1"}}, {"✗𠮷"}, {"H✓", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("记录.pdf"));
    ASSERT_TRUE(writeOutlinedPages(pdf, c.pages, c.notes));
    const QString text = pdfLayerTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_EQ(words, c.reads) << text.toStdString();
    EXPECT_EQ(pdfLayerPages(pdf), c.pages.size());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("记录.pdf")});
  }
}

namespace {

// One page of visible lines in a Latin face (the characters beyond the BMP
// come from fallback faces), `noted` being what the painting says it drew.
bool writeVisibleLines(const QString& path, const QStringList& lines, const QStringList& noted) {
  return writePdfBeside(path, [&](QPdfWriter&, QPainter& p) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(50);
    ui::plainGlyphs(&f);
    p.setFont(f);
    for (const QString& n : noted) ui::noteDrawnText(&p, n);
    for (qsizetype i = 0; i < lines.size(); ++i) p.drawText(QPointF(100, 200 + 100 * i), lines[i]);
    return true;
  });
}

}  // namespace

// Visible characters beyond the BMP read back once a noted word pairs with
// its glyphs; a word drawn otherwise than noted, or found at places that
// disagree, gives no glyph a text.
TEST(PdfTextLayer, VisibleCharactersBeyondTheBmpReadAsTheirWords) {
  struct Case {
    const char* name;
    QStringList lines, noted;
    QStringList reads;
  } cases[] = {
      {"a lab number and a title", {"T𠮷3", "项目😀A 样"}, {"T𠮷3", "项目😀A 样"}, {"T𠮷3", "项目😀A", "样"}},
      // Once mapped in its font, a glyph reads back wherever it is drawn.
      {"a glyph used again unnoted", {"T𠮷3", "𠮷"}, {"T𠮷3"}, {"T𠮷3", "𠮷"}},
      {"drawn cut short", {"T𠮷"}, {"T𠮷3"}, {"T"}},
      // "A?" is found twice, over different glyphs: which is 𠮷 is unsure.
      {"found at places that disagree", {"A𠮷 A😀"}, {"A𠮷"}, {"A", "A"}},
      {"nothing noted", {"T𠮷3"}, {}, {"T", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("表格.pdf"));
    ASSERT_TRUE(writeVisibleLines(pdf, c.lines, c.noted));
    const QString text = pdfLayerTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_EQ(words, c.reads) << text.toStdString();
    // The page is drawn as Qt wrote it: the file as written, before the
    // update appended to it, shows the same pixels.
    const QByteArray whole = pdfLayerBytes(pdf);
    const QString written = dir.filePath(QStringLiteral("written.pdf"));
    QFile prefix(written);
    ASSERT_TRUE(prefix.open(QIODevice::WriteOnly));
    prefix.write(whole.left(whole.indexOf("%%EOF") + 6));
    prefix.close();
    const auto pixels = [&](const QString& file, const QString& name) {
      pdfLayerTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                                file, dir.filePath(name)});
      return pdfLayerBytes(dir.filePath(name + QStringLiteral("-1.png")));
    };
    const QByteArray repaired = pixels(pdf, QStringLiteral("repaired"));
    EXPECT_TRUE(repaired.startsWith("\x89PNG"));
    EXPECT_EQ(repaired, pixels(written, QStringLiteral("before")));
  }
}

namespace {

// A line of a page: its text and the face it is drawn in.
struct FacedLine {
  QString face, text;
};

// Pages of visible lines, each line noted as drawn on its page; the pages
// turned as the print loops turn them.
bool writeFacedPages(const QString& path, const QList<QList<FacedLine>>& pages) {
  return writePdfBeside(path, [&](QPdfWriter& pdf, QPainter& p) {
    for (qsizetype i = 0; i < pages.size(); ++i) {
      if (i > 0 && !ui::newPage(&pdf, &p)) return false;
      for (qsizetype k = 0; k < pages[i].size(); ++k) {
        QFont f(pages[i][k].face);
        f.setPixelSize(50);
        ui::plainGlyphs(&f);
        p.setFont(f);
        ui::noteDrawnText(&p, pages[i][k].text);
        p.drawText(QPointF(100, 200 + 100 * k), pages[i][k].text);
      }
    }
    return true;
  });
}

QList<uint> beyondBmp(const QString& text) {
  QList<uint> out;
  for (const char32_t c : text.toUcs4())
    if (c > 0xFFFF) out.append(uint(c));
  return out;
}

}  // namespace

// A character that draws nothing (an unassigned code point, a surrogate
// without its other half) beside one beyond the BMP: each page reads
// exactly the characters it shows, drawn as the programs draw a text or in
// no colour over its outlines, and the undrawable one on none.
TEST(PdfTextLayer, ACharacterThatDrawsNothingIsInNoPagesText) {
  const QString unassigned = QString::fromUcs4(U"\U00091000"), lone = QString(QChar(0xD800));
  const QStringList lines = {QStringLiteral("A") + unassigned + QStringLiteral("𠮷B"),
                             QStringLiteral("T") + lone + QStringLiteral("𠮷3"),
                             QStringLiteral("𠮷") + unassigned + QStringLiteral("C") + lone};
  const auto shown = [&](const QString& line) {
    QString out = line;
    return out.remove(unassigned).remove(lone);
  };
  for (const bool outlined : {false, true}) {
    SCOPED_TRACE(outlined ? "in no colour over outlines" : "drawn");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("记录.pdf"));
    // A page a line, in a Latin face and in a CJK face; the same line also
    // drawn on the next page, so that a glyph given a wrong text shows.
    ASSERT_TRUE(writePdfBeside(pdf, [&](QPdfWriter& writer, QPainter& p) {
      for (qsizetype i = 0; i < lines.size() * 2; ++i) {
        if (i > 0 && !ui::newPage(&writer, &p)) return false;
        QFont f(i % 2 ? QStringLiteral("Noto Serif CJK SC") : QStringLiteral("DejaVu Sans"));
        f.setPixelSize(60);
        ui::plainGlyphs(&f);
        p.setFont(f);
        const QString& line = lines[i / 2];
        if (!outlined) {
          ui::drawText(&p, QPointF(100, 200), line);
          continue;
        }
        p.save();
        p.setPen(QPen(QColor(0, 0, 0, 0)));
        ui::noteOutlineText(&p, line);
        ui::drawUnshapedText(&p, QPointF(100, 200), line);
        p.restore();
      }
      return true;
    }));
    const QStringList pages = pdfLayerTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), lines.size() * 2);
    for (qsizetype i = 0; i < lines.size() * 2; ++i)
      EXPECT_EQ(pages[i].simplified().remove(QLatin1Char(' ')), shown(lines[i / 2])) << "page " << i + 1;
  }
}

// A glyph is given a character only where it was drawn for it, on that
// page: a word of another page in another face never lends its character
// to glyphs that merely stand in the same place. Pages of random words,
// faces and characters beyond the BMP (𝄞 in no face here, so it shows as
// the missing glyph), each page read back as pdftotext gives it.
TEST(PdfTextLayer, NoGlyphReadsAsACharacterNotDrawnWithItOnItsPage) {
  const QStringList faces = {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Serif CJK SC"),
                             QStringLiteral("Noto Sans CJK SC")};
  const QStringList bmp = {QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("土"), QStringLiteral("✓"),
                           QStringLiteral("3")};
  const QStringList beyond = {QStringLiteral("𠮷"), QStringLiteral("😀"), QStringLiteral("𩸽"),
                              QStringLiteral("𝄞")};
  // The case found first: a page showing "A𩸽" (drawn in two pieces, so no
  // word of it is noted) read "A𝄞", 𝄞 being drawn only on the next page in
  // another face.
  QList<QList<QList<FacedLine>>> trials = {
      {{{faces[1], QStringLiteral("A")}, {faces[1], QStringLiteral("𩸽")}}, {{faces[0], QStringLiteral("A𝄞")}}},
      {{{faces[0], QStringLiteral("A𝄞")}}, {{faces[1], QStringLiteral("A 𩸽")}}},
      {{{faces[1], QStringLiteral("A𩸽")}}, {{faces[0], QStringLiteral("A𝄞")}}},
  };
  QRandomGenerator random(20261216);
  for (int t = 0; t < 60; ++t) {
    QList<QList<FacedLine>> pages(1 + random.bounded(3));
    for (auto& page : pages) {
      for (int l = 1 + random.bounded(3); l > 0; --l) {
        QString word;
        for (int c = 2 + random.bounded(5); c > 0; --c)
          word += random.bounded(5) == 0 ? QStringLiteral(" ")
                  : random.bounded(2)    ? bmp[random.bounded(bmp.size())]
                                         : beyond[random.bounded(beyond.size())];
        page.append({faces[random.bounded(faces.size())], word});
      }
    }
    trials.append(pages);
  }
  for (qsizetype t = 0; t < trials.size(); ++t) {
    const QList<QList<FacedLine>>& pages = trials[t];
    QString drawn;
    for (const auto& page : pages) {
      for (const FacedLine& l : page) drawn += l.face + QLatin1Char(':') + l.text + QLatin1Char(' ');
      drawn += QLatin1String("| ");
    }
    SCOPED_TRACE(drawn.toStdString());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("表格.pdf"));
    ASSERT_TRUE(writeFacedPages(pdf, pages));
    const QStringList read =
        pdfLayerTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    ASSERT_GE(read.size(), pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
      // A character beyond the BMP read on a page is one drawn there, as
      // often at most; one drawn may read as nothing (a glyph left without
      // text), never as another.
      QHash<uint, int> shown;
      for (const FacedLine& l : pages[i])
        for (const uint c : beyondBmp(l.text)) ++shown[c];
      for (const uint c : beyondBmp(read[i])) {
        EXPECT_GE(--shown[c], 0) << "page " << i + 1 << " reads " << read[i].toStdString();
      }
    }
  }
}

namespace {

// A page of `lines`, each drawn at its own baseline: through the programs'
// drawText, or straight with the font as Qt shapes it, or unshaped.
enum class Drawn { Ours, Shaped, Unshaped };

bool writeLines(const QString& path, const QStringList& lines, Drawn how) {
  return writePdfBeside(path, [&](QPdfWriter&, QPainter& p) {
    QFont f(QStringLiteral("Noto Serif CJK SC"));
    f.setPixelSize(80);
    // The programs' fonts are unshaped (plainGlyphs): a text needing shaping
    // is shaped all the same.
    if (how != Drawn::Shaped) ui::plainGlyphs(&f);
    p.setFont(f);
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const QPointF at(100, 200 + 150 * i);
      if (how == Drawn::Ours) ui::drawText(&p, at, lines[i]);
      else p.drawText(at, lines[i]);
    }
    return true;
  });
}

// The page as a reader shows it, in grey.
QImage pdfPage(const QString& pdf, const QString& dir) {
  const QString stem = QDir(dir).filePath(QFileInfo(pdf).completeBaseName());
  pdfLayerTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                            QStringLiteral("-png"), pdf, stem});
  return QImage(stem + QStringLiteral("-1.png")).convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace

// A text that needs shaping is drawn shaped on every page: a combining
// accent stands on its letter ("Te\u0301 9", a decomposed "café", a lab
// number beside it), as the same text drawn by Qt shaped shows it and unlike
// the text drawn a glyph a character; the text layer reads every character.
TEST(PdfTextLayer, TextIsDrawnShapedAndItsTextLayerReadsEveryCharacter) {
  const QStringList lines = {QStringLiteral("Te\u03019"), QStringLiteral("cafe\u0301"),
                             QStringLiteral("土样 ZK1-2 Ne\u0301")};
  QTemporaryDir dir;
  const QString ours = dir.filePath(QStringLiteral("ours.pdf")), shaped = dir.filePath(QStringLiteral("shaped.pdf")),
                unshaped = dir.filePath(QStringLiteral("unshaped.pdf"));
  ASSERT_TRUE(writeLines(ours, lines, Drawn::Ours));
  ASSERT_TRUE(writeLines(shaped, lines, Drawn::Shaped));
  ASSERT_TRUE(writeLines(unshaped, lines, Drawn::Unshaped));
  const QImage page = pdfPage(ours, dir.path()), reference = pdfPage(shaped, dir.path()),
               glyphByGlyph = pdfPage(unshaped, dir.path());
  ASSERT_FALSE(page.isNull());
  const int fromShaped = std::max(pixelsApart(page, reference), pixelsApart(reference, page));
  const int fromUnshaped = std::max(pixelsApart(page, glyphByGlyph), pixelsApart(glyphByGlyph, page));
  // Outlines and text antialias a little apart; an accent out of place
  // differs by far more.
  EXPECT_LT(fromShaped, 60) << "drawn as Qt draws the text shaped";
  EXPECT_GT(fromUnshaped, 2 * fromShaped + 60) << "not a glyph a character";

  const QString text = pdfLayerTool(QStringLiteral("pdftotext"), {ours, QStringLiteral("-")})
                           .normalized(QString::NormalizationForm_C);
  QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  EXPECT_EQ(words, (QStringList{QStringLiteral("Té9"), QStringLiteral("café"), QStringLiteral("土样"),
                                QStringLiteral("ZK1-2"), QStringLiteral("Né")}))
      << text.toStdString();
}
