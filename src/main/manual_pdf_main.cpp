// Build step: turns the manual's chapters (Markdown, one file per chapter,
// in the order given) into the PDF the programs open from their help menu.
// A4 pages with a title page, a table of contents with page numbers, each
// chapter on a new page, the manual's title and the chapter in the header
// and the page number in the footer. Pictures are scaled to the text width.
//   manual_pdf <output.pdf> <chapter.md>...
// It also scales the pictures scripts/manual-pictures copies into the manual:
//   manual_pdf --picture <in.png> <out.png> <max width>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <cstdio>

namespace {

const QString kTitle = QStringLiteral("Orvane土工试验软件说明书");
const QString kEdition = QStringLiteral("PEDA 土工试验处理系统 · MERO 土工试验成果表格  3.5 版");
constexpr double kMarginMm = 20.0;
// Block property: the block never ends a page (headings, pictures before their caption).
constexpr int kKeepWithNext = QTextFormat::UserProperty + 1;

struct Heading {
  int level;
  QString text;
  int page;  // 0-based page of the chapter pages
};

// Points to device pixels of the writer (for the painter).
double pt(const QPaintDevice& device, double points) { return points * device.logicalDpiY() / 72.0; }
// Points to the units of text-format lengths (margins, padding, picture
// sizes), which the document layout takes as pixels of a 96 dpi screen.
double px(double points) { return points * 96.0 / 72.0; }

// Text is set without OpenType substitutions: shaped in a Latin run, Noto
// CJK draws digits with alternate glyphs that no character maps to, and the
// PDF's ToUnicode maps (built from the font's character map) then leave them
// out, so that "Ip ≤ 17" would copy and search as "Ip ≤". Without shaping
// every glyph is the one of its character.
QFont bodyFont(const QString& family, double size) {
  QFont f(family);
  f.setPointSizeF(size);
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

// Headings larger and bold; chapters start on a new page; tables get thin
// borders and padding; pictures fit the text width (a screenshot pixel is
// shown as 0.75 pt, never wider than the page).
bool styleDocument(QTextDocument& doc, const QString& family, double width, const QPaintDevice& device,
                   const QString& baseDir) {
  const double headingSizes[] = {0, 20, 15, 12.5, 11};
  bool first = true;
  bool caption = false;  // the block after a picture is its caption
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const int level = b.blockFormat().headingLevel();
    QTextCursor c(b);
    if (caption) {
      caption = false;
      QTextBlockFormat bf = b.blockFormat();
      bf.setAlignment(Qt::AlignHCenter);
      bf.setBottomMargin(px(10));
      c.setBlockFormat(bf);
      c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      QTextCharFormat cf;
      cf.setFontPointSize(9);
      cf.setForeground(QColor(0x50, 0x50, 0x50));
      c.mergeCharFormat(cf);
      continue;
    }
    if (level > 0 && level <= 4) {
      QTextBlockFormat bf = b.blockFormat();
      bf.setTopMargin(px(level == 1 ? 0 : 12));
      bf.setBottomMargin(px(level == 1 ? 14 : 6));
      if (level == 1 && !first) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      if (level == 1) first = false;
      bf.setProperty(kKeepWithNext, true);
      c.setBlockFormat(bf);
      // The heading's own size replaces the relative one the Markdown
      // reader gives it (a size adjustment would win over a point size).
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        QTextCharFormat cf = frag.charFormat();
        cf.clearProperty(QTextFormat::FontSizeAdjustment);
        cf.setFontFamilies({family});
        cf.setFontPointSize(headingSizes[level]);
        cf.setFontWeight(QFont::Bold);
        cf.setForeground(QColor(level == 1 ? 0x1f3a60 : 0x203040));
        QTextCursor fc(&doc);
        fc.setPosition(frag.position());
        fc.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
        fc.setCharFormat(cf);
      }
    } else {
      QTextBlockFormat bf = b.blockFormat();
      bf.setLineHeight(135, QTextBlockFormat::ProportionalHeight);
      if (!b.textList()) bf.setBottomMargin(px(5));
      c.setBlockFormat(bf);
    }
    // Pictures.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid() || !frag.charFormat().isImageFormat()) continue;
      QTextImageFormat img = frag.charFormat().toImageFormat();
      QString file = img.name();
      if (QUrl(file).isLocalFile()) file = QUrl(file).toLocalFile();
      if (QFileInfo(file).isRelative()) file = baseDir + QLatin1Char('/') + file;
      const QSize natural = QImageReader(file).size();
      if (!natural.isValid()) {
        std::fprintf(stderr, "manual_pdf: picture not found: %s\n", qPrintable(file));
        return false;
      }
      double w = px(natural.width() * 0.75);
      const double textWidth = width * 96.0 / device.logicalDpiX();
      if (w > textWidth) w = textWidth;
      img.setName(QUrl::fromLocalFile(file).toString());
      img.setWidth(w);
      img.setHeight(w * natural.height() / natural.width());
      QTextCursor ic(&doc);
      ic.setPosition(frag.position());
      ic.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
      ic.setCharFormat(img);
      // A picture stands on its own, centred, at its own height.
      QTextBlockFormat pf = b.blockFormat();
      pf.setAlignment(Qt::AlignHCenter);
      pf.setLineHeight(100, QTextBlockFormat::SingleHeight);
      pf.setTopMargin(px(6));
      pf.setBottomMargin(px(2));
      pf.setProperty(kKeepWithNext, true);
      QTextCursor(b).setBlockFormat(pf);
      caption = true;
    }
  }
  // Tables.
  for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
    auto* table = qobject_cast<QTextTable*>(it.currentFrame());
    if (!table) continue;
    QTextTableFormat tf = table->format();
    tf.setBorder(px(0.8));
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderBrush(QColor(0x80, 0x80, 0x80));
    tf.setBorderCollapse(true);
    tf.setCellPadding(px(3));
    tf.setCellSpacing(0);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tf.setHeaderRowCount(1);
    table->setFormat(tf);
    for (int col = 0; col < table->columns(); ++col) {
      QTextTableCell cell = table->cellAt(0, col);
      QTextCharFormat f = cell.format();
      f.setBackground(QColor(0xe8, 0xee, 0xf4));
      cell.setFormat(f);
    }
  }
  return true;
}

// The page the first line of a block is on.
int firstLinePage(QAbstractTextDocumentLayout* layout, const QTextBlock& b, double pageHeight) {
  const QRectF r = layout->blockBoundingRect(b);
  const QTextLayout* lines = b.layout();
  const double bottom = lines && lines->lineCount() > 0 ? r.top() + lines->lineAt(0).rect().bottom() : r.top();
  return static_cast<int>((bottom - 0.5) / pageHeight);
}

// The page a line of a block is on (the layout moves a line that would
// cross a page's end to the next page).
int linePage(QAbstractTextDocumentLayout* layout, const QTextBlock& b, int line, double pageHeight) {
  const double top = layout->blockBoundingRect(b).top() - b.layout()->boundingRect().top();
  return static_cast<int>((top + b.layout()->lineAt(line).rect().center().y()) / pageHeight);
}

// The first line of a paragraph that a page's end put on the next page;
// 0 for a paragraph on one page, or one taller than a page.
int pageEndLine(QAbstractTextDocumentLayout* layout, const QTextBlock& b, double pageHeight) {
  const QTextLayout* lines = b.layout();
  if (!lines || lines->lineCount() < 2) return 0;
  const int last = lines->lineCount() - 1;
  if (lines->lineAt(last).rect().bottom() - lines->lineAt(0).rect().top() >= pageHeight) return 0;
  const int first = linePage(layout, b, 0, pageHeight);
  for (int k = 1; k <= last; ++k)
    if (linePage(layout, b, k, pageHeight) != first) return k;
  return 0;
}

// Where pages end. A heading left alone at the foot of a page, or a picture
// whose caption went over, starts the next page instead. No paragraph runs
// over a page's end either: the layout draws the last line above a page's
// top together with the lines below it, so the next page would hold that
// line again, hidden by the page's clip but still in the PDF's text. A
// paragraph of the text starts the next page instead; one in a table's
// cell, whose row goes on over the page's end, is cut there into two that
// join where the page ends. A move shifts all that follows, so the whole
// document is laid out again after each (the layout's own update after a
// format change leaves later pages where they were).
void settlePageBreaks(QTextDocument& doc, double pageHeight) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  for (bool moved = true; moved;) {
    moved = false;
    doc.markContentsDirty(0, doc.characterCount());
    for (QTextBlock b = doc.begin(); b.isValid() && b.next().isValid(); b = b.next()) {
      QTextBlockFormat bf = b.blockFormat();
      if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) continue;
      const int cut = pageEndLine(layout, b, pageHeight);
      if (cut > 0 && doc.frameAt(b.position()) != doc.rootFrame()) {
        QTextBlockFormat rest = bf;
        rest.setTopMargin(0);
        bf.setBottomMargin(0);
        QTextCursor(b).setBlockFormat(bf);
        QTextCursor at(&doc);
        at.setPosition(b.position() + b.layout()->lineAt(cut).textStart());
        at.insertBlock(rest, at.charFormat());
      } else if (cut > 0 || (bf.boolProperty(kKeepWithNext) &&
                             firstLinePage(layout, b.next(), pageHeight) >
                                 static_cast<int>(layout->blockBoundingRect(b).top() / pageHeight))) {
        // What is kept with this block (its heading, its picture) goes first.
        const auto startsPage = [](const QTextBlock& x) {
          return bool(x.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        };
        QTextBlock first = b;
        while (first.previous().isValid() && first.previous().blockFormat().boolProperty(kKeepWithNext) &&
               !startsPage(first))
          first = first.previous();
        if (startsPage(first)) first = b;  // kept with a page's start already
        QTextBlockFormat ff = first.blockFormat();
        ff.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(first).setBlockFormat(ff);
      } else {
        continue;
      }
      moved = true;
      break;
    }
  }
}

QList<Heading> headings(QTextDocument& doc, double pageHeight) {
  QList<Heading> out;
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const int level = b.blockFormat().headingLevel();
    if (level < 1 || level > 2) continue;
    const QRectF r = layout->blockBoundingRect(b);
    out.push_back({level, b.text(), static_cast<int>(r.top() / pageHeight)});
  }
  return out;
}

// The table of contents: chapters and sections with their page numbers,
// the numbers in a column of their own at the right.
void buildContents(QTextDocument& toc, const QList<Heading>& list, int firstPage, const QString& family,
                   const QPaintDevice& device) {
  toc.clear();
  QTextCursor c(&toc);
  QTextBlockFormat title;
  title.setBottomMargin(px(14));
  QTextCharFormat titleFont;
  titleFont.setFont(bodyFont(family, 20));
  titleFont.setFontWeight(QFont::Bold);
  titleFont.setForeground(QColor(0x1f3a60));
  c.setBlockFormat(title);
  c.setCharFormat(titleFont);
  c.insertText(QStringLiteral("目录"));
  if (list.isEmpty()) return;
  QTextTableFormat tf;
  tf.setBorder(0);
  tf.setCellPadding(px(1.5));
  tf.setCellSpacing(0);
  tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  tf.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 88), QTextLength(QTextLength::PercentageLength, 12)});
  c.movePosition(QTextCursor::End);
  QTextTable* table = c.insertTable(static_cast<int>(list.size()), 2, tf);
  for (int row = 0; row < list.size(); ++row) {
    const Heading& h = list[row];
    QTextCharFormat cf;
    cf.setFont(bodyFont(family, h.level == 1 ? 11.5 : 10));
    if (h.level == 1) cf.setFontWeight(QFont::Bold);
    QTextBlockFormat left;
    left.setLeftMargin(h.level == 1 ? 0 : px(18));
    left.setTopMargin(h.level == 1 && row > 0 ? px(6) : 0);
    QTextCursor cell = table->cellAt(row, 0).firstCursorPosition();
    cell.setBlockFormat(left);
    cell.insertText(h.text, cf);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setTopMargin(left.topMargin());
    cell = table->cellAt(row, 1).firstCursorPosition();
    cell.setBlockFormat(right);
    cell.insertText(QString::number(firstPage + h.page + 1), cf);
  }
}

void drawPages(QPainter& p, QPdfWriter& writer, QTextDocument& doc, const QSizeF& body, int firstNumber,
               const QList<Heading>& chapters, const QString& family, bool newPageFirst) {
  const int pages = doc.pageCount();
  const double headerY = -pt(writer, 18);
  const double footerY = body.height() + pt(writer, 14);
  QFont small = bodyFont(family, 8.5);
  for (int i = 0; i < pages; ++i) {
    if (i > 0 || newPageFirst) writer.newPage();
    p.save();
    p.translate(0, -i * body.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, i * body.height(), body.width(), body.height());
    p.setClipRect(ctx.clip);
    // A line that starts right at the page's end belongs to the next page.
    ctx.clip.adjust(0, 1, 0, -1);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
    // Header and footer.
    p.setFont(small);
    p.setPen(QColor(0x60, 0x60, 0x60));
    QString chapter;
    for (const Heading& h : chapters)
      if (h.level == 1 && h.page <= i) chapter = h.text;
    p.drawText(QRectF(0, headerY, body.width(), pt(writer, 12)), Qt::AlignLeft | Qt::AlignBottom, kTitle);
    if (!chapters.isEmpty())
      p.drawText(QRectF(0, headerY, body.width(), pt(writer, 12)), Qt::AlignRight | Qt::AlignBottom, chapter);
    p.drawLine(QPointF(0, headerY + pt(writer, 14)), QPointF(body.width(), headerY + pt(writer, 14)));
    p.drawText(QRectF(0, footerY, body.width(), pt(writer, 12)), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("— %1 —").arg(firstNumber + i + 1));
  }
}

// Qt names each glyph of an embedded font by the lowest code point that
// shows it; Noto CJK draws the radicals (U+2E80…U+2FDF) with the glyphs of
// the ideographs, so text copied or searched in the PDF would read "⼟⼯"
// for "土工". The ToUnicode maps are plain text: their targets in the radical
// blocks are replaced by the ideograph of the same glyph (one the manual
// uses first), keeping every byte offset as it was.
QHash<uint, uint> radicalIdeographs(const QStringList& families, const QString& text) {
  QHash<uint, uint> out;
  for (const QString& family : families) {
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    if (!raw.isValid()) continue;
    const auto glyphOf = [&raw](uint cp) {
      const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(char16_t(cp))));
      return g.isEmpty() ? 0u : g.first();
    };
    QHash<quint32, uint> ideographOfGlyph;
    const auto add = [&](uint cp) {
      const quint32 g = glyphOf(cp);
      if (g != 0 && !ideographOfGlyph.contains(g)) ideographOfGlyph.insert(g, cp);
    };
    for (const QChar ch : text)
      if (ch.unicode() >= 0x3400 && ch.unicode() <= 0x9FFF) add(ch.unicode());
    for (uint cp = 0x4E00; cp <= 0x9FFF; ++cp) add(cp);
    for (uint cp = 0x2E80; cp <= 0x2FDF; ++cp) {
      const quint32 g = glyphOf(cp);
      if (g != 0 && !out.contains(cp) && ideographOfGlyph.contains(g)) out.insert(cp, ideographOfGlyph.value(g));
    }
  }
  return out;
}

QString unifiedHex(const QString& hex, const QHash<uint, uint>& radicals) {
  bool ok = false;
  const uint cp = hex.toUInt(&ok, 16);
  if (!ok || cp < 0x2E80 || cp > 0x2FDF) return hex;
  uint to = radicals.value(cp);
  if (to == 0) {
    const QString n = QString(QChar(char16_t(cp))).normalized(QString::NormalizationForm_KC);
    if (n.size() == 1) to = n.at(0).unicode();
  }
  if (to == 0 || to == cp) return hex;
  return QStringLiteral("%1").arg(to, 4, 16, QLatin1Char('0')).toUpper();
}

bool fixToUnicodeMaps(const QString& path, const QHash<uint, uint>& radicals) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray pdf = f.readAll();
  f.close();
  static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]{4})>"));
  qsizetype from = 0;
  while ((from = pdf.indexOf("begincmap", from)) >= 0) {
    const qsizetype end = pdf.indexOf("endcmap", from);
    if (end < 0) break;
    bool inRange = false, inChar = false;
    qsizetype line = from;
    while (line < end) {
      qsizetype next = pdf.indexOf('\n', line);
      if (next < 0 || next > end) next = end;
      const QString text = QString::fromLatin1(pdf.mid(line, next - line));
      if (text.endsWith(QLatin1String("beginbfrange"))) inRange = true;
      else if (text.startsWith(QLatin1String("endbfrange"))) inRange = false;
      else if (text.endsWith(QLatin1String("beginbfchar"))) inChar = true;
      else if (text.startsWith(QLatin1String("endbfchar"))) inChar = false;
      else if (inRange || inChar) {
        // Targets: everything inside [...], else the last token of the line.
        const qsizetype bracket = text.indexOf(QLatin1Char('['));
        auto it = token.globalMatch(text);
        QList<QRegularExpressionMatch> tokens;
        while (it.hasNext()) tokens << it.next();
        for (int i = 0; i < tokens.size(); ++i) {
          const bool target = bracket >= 0 ? tokens[i].capturedStart() > bracket : i == tokens.size() - 1 && i > 0;
          if (!target) continue;
          const QString hex = tokens[i].captured(1);
          const QString fixed = unifiedHex(hex, radicals);
          if (fixed != hex) pdf.replace(line + tokens[i].capturedStart(1), 4, fixed.toLatin1());
        }
      }
      line = next + 1;
    }
    from = end;
  }
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(pdf) == pdf.size();
}

// A picture at most `maxWidth` pixels wide, without transparency.
int scalePicture(const QString& in, const QString& out, int maxWidth) {
  QImage image(in);
  if (image.isNull() || maxWidth < 1) {
    std::fprintf(stderr, "manual_pdf: cannot read %s\n", qPrintable(in));
    return 1;
  }
  if (image.width() > maxWidth) image = image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
  if (!image.convertToFormat(QImage::Format_RGB888).save(out, "PNG", 0)) {
    std::fprintf(stderr, "manual_pdf: cannot write %s\n", qPrintable(out));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 5 && args[1] == QLatin1String("--picture")) return scalePicture(args[2], args[3], args[4].toInt());
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: manual_pdf <output.pdf> <chapter.md>...\n");
    return 2;
  }
  QString markdown;
  QString baseDir;
  for (int i = 2; i < args.size(); ++i) {
    QFile f(args[i]);
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "manual_pdf: cannot read %s\n", qPrintable(args[i]));
      return 1;
    }
    if (baseDir.isEmpty()) baseDir = QFileInfo(args[i]).absolutePath();
    markdown += QString::fromUtf8(f.readAll()) + QStringLiteral("\n\n");
  }
  {
    // A picture on a line of its own gets its description as a caption below.
    static const QRegularExpression picture(QStringLiteral("^!\\[([^\\]]+)\\]\\(([^)]+)\\)[ \\t]*$"),
                                            QRegularExpression::MultilineOption);
    markdown.replace(picture, QStringLiteral("![\\1](\\2)\n\n\\1"));
  }

  QPdfWriter writer(args[1]);
  writer.setResolution(600);
  writer.setTitle(kTitle + QStringLiteral("3.5"));
  writer.setCreator(QStringLiteral("PEDA manual_pdf"));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(kMarginMm, kMarginMm + 4, kMarginMm, kMarginMm + 4), QPageLayout::Millimeter));
  const QSizeF body = writer.pageLayout().paintRectPixels(writer.resolution()).size();

  QString family = QStringLiteral("Noto Serif CJK SC");
  if (!QFontDatabase::families().contains(family)) family = QStringLiteral("Noto Sans CJK SC");

  QTextDocument doc;
  doc.documentLayout()->setPaintDevice(&writer);
  doc.setDefaultFont(bodyFont(family, 10.5));
  doc.setDocumentMargin(0);
  doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  if (!styleDocument(doc, family, body.width(), writer, baseDir)) return 1;
  doc.setPageSize(body);
  settlePageBreaks(doc, body.height());
  const QList<Heading> list = headings(doc, body.height());

  QTextDocument toc;
  toc.documentLayout()->setPaintDevice(&writer);
  toc.setDefaultFont(bodyFont(family, 10.5));
  toc.setDocumentMargin(0);
  toc.setPageSize(body);
  buildContents(toc, list, 0, family, writer);
  const int tocPages = toc.pageCount();
  const int firstChapterPage = 1 + tocPages;  // after the title page and the contents
  buildContents(toc, list, firstChapterPage, family, writer);

  QPainter p;
  if (!p.begin(&writer)) {
    std::fprintf(stderr, "manual_pdf: cannot write %s\n", qPrintable(args[1]));
    return 1;
  }
  // Title page.
  p.setPen(QColor(0x1f3a60));
  p.setFont(bodyFont(family, 28));
  p.drawText(QRectF(0, body.height() * 0.28, body.width(), pt(writer, 60)), Qt::AlignCenter, kTitle);
  p.setFont(bodyFont(family, 13));
  p.setPen(QColor(0x30, 0x30, 0x30));
  p.drawText(QRectF(0, body.height() * 0.28 + pt(writer, 70), body.width(), pt(writer, 30)), Qt::AlignCenter, kEdition);
  p.setFont(bodyFont(family, 11));
  p.drawText(QRectF(0, body.height() * 0.28 + pt(writer, 110), body.width(), pt(writer, 30)), Qt::AlignCenter,
             QStringLiteral("试验室技术人员使用手册"));
  drawPages(p, writer, toc, body, 1, {}, family, true);
  drawPages(p, writer, doc, body, firstChapterPage, list, family, true);
  p.end();
  if (!fixToUnicodeMaps(args[1], radicalIdeographs({family, QStringLiteral("Noto Sans CJK SC")}, markdown))) {
    std::fprintf(stderr, "manual_pdf: cannot rewrite %s\n", qPrintable(args[1]));
    return 1;
  }
  return 0;
}
