/*
 * Turns a laid-out QTextDocument back into RTF bytes. One pass over the root frame appends to a
 * single buffer: the header first, then paragraphs and tables in document order, then the closing
 * brace. Text and formats come from the document, while the font table, paper size, margins and
 * picture bytes come from the RtfDocument passed along with it, so the two must belong together:
 * runs refer to fonts, and pictures to images, by their index there. Layout lengths are divided by
 * the scale to get back to twips.
 */
#include "platform/draw/RtfWriteBack.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cmath>

#include "platform/draw/Rtf.h"
#include "platform/draw/RtfReader.h"
#include "platform/draw/WmfTextObject.h"
#include "platform/text/Encoding.h"

namespace draw {

namespace {

QByteArray wbNumber(double v) { return QByteArray::number(qint64(std::llround(v))); }

// A font name for the font table: its GBK bytes as \'hh where GBK holds it
// (as word processors of the code page expect), else \uN escapes.
QByteArray fontTableName(const QString& name) {
  // One character that GBK cannot hold sends the whole name through rtfEscape, so a name is never
  // written in a mix of both forms.
  bool lossy = false;
  const QByteArray gbk = text::toGbk(name, &lossy);
  if (lossy) return rtfEscape(name);
  QByteArray out;
  for (const char b : gbk) {
    // A semicolon ends an entry of the font table, so it is escaped along with the backslash and
    // braces. The cast to quint8 matters where char is signed: the byte 0xCB would otherwise be
    // negative and pass as ASCII. 宋 (CB CE) becomes \'cb\'ce.
    if (quint8(b) < 0x80 && b != '\\' && b != '{' && b != '}' && b != ';') {
      out += b;
      continue;
    }
    out += "\\'" + QByteArray::number(quint8(b), 16).rightJustified(2, '0');
  }
  return out;
}

// Holds the source by reference, so the source must outlive the object.
class WriteBack {
 public:
  WriteBack(const RtfDocument& source, double scale) : m_src(source), m_scale(scale) {}

  QByteArray run(const QTextDocument& doc) {
    m_out = header();
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
      if (QTextFrame* frame = it.currentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) writeTable(*table);
        continue;
      }
      const QTextBlock b = it.currentBlock();
      // The empty blocks Qt keeps around a table are no paragraphs of the record.
      const bool structural = !b.blockFormat().hasProperty(kRtfParagraphProperty) && b.length() <= 1;
      // A length of 1 is the block separator alone. An empty paragraph that carries
      // kRtfParagraphProperty is still written, which keeps the record's blank lines.
      if (b.isValid() && !structural) writeParagraph(b, false, false);
    }
    m_out += "}\n";
    return m_out;
  }

 private:
  QByteArray header() const {
    QByteArray h = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052\\uc1\n{\\fonttbl";
    QStringList fonts = m_src.fonts;
    if (fonts.isEmpty()) fonts << QStringLiteral("宋体");
    // The position in the list becomes the \f number that the runs refer to, so the order must
    // stay that of the source.
    for (int i = 0; i < fonts.size(); ++i) {
      h += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134 " + fontTableName(fonts[i]);
      if (fonts[i] == QStringLiteral("宋体")) h += "{\\*\\falt Noto Serif CJK SC}";
      h += ";}";
    }
    h += "}\n{\\*\\generator PEDA;}\n";
    const QSizeF paper = m_src.paperTw;
    const QMarginsF m = m_src.marginsTw;
    h += "\\paperw" + wbNumber(paper.width()) + "\\paperh" + wbNumber(paper.height()) + "\\margl" +
         wbNumber(m.left()) + "\\margr" + wbNumber(m.right()) + "\\margt" + wbNumber(m.top()) + "\\margb" +
         wbNumber(m.bottom());
    if (paper.width() > paper.height()) h += "\\landscape";
    h += "\n";
    return h;
  }

  // Half-points of a format: the record's own value, else its pixel size.
  int halfPointsOf(const QTextCharFormat& f) const {
    if (f.hasProperty(kRtfHalfPointsProperty)) return std::clamp(f.intProperty(kRtfHalfPointsProperty), 2, 3276);
    const int px = f.font().pixelSize();
    // A half-point is 10 twips, so a font of 240 pixels at scale 1 gives 24 half-points, which is
    // 12 points.
    if (px > 0) return std::clamp(int(std::lround(px / (10.0 * m_scale))), 2, 3276);
    return 24;
  }

  // \pard and \plain clear what the previous paragraph set, and the \fs that follows is the size
  // of the paragraph mark, which gives an empty line its height. Runs sit in groups of their own
  // and leave these settings alone.
  void writeParagraph(const QTextBlock& b, bool inTable, bool lastInCell) {
    const QTextBlockFormat bf = b.blockFormat();
    m_out += inTable ? "\\pard\\intbl\\plain\\f0\\fs" : "\\pard\\plain\\f0\\fs";
    m_out += QByteArray::number(halfPointsOf(b.charFormat()));
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
      m_out += "\\qc";
    else if (a & Qt::AlignRight)
      m_out += "\\qr";
    else if (a & Qt::AlignJustify)
      m_out += "\\qj";
    m_out += ' ';
    if (!inTable && (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) m_out += "\\page ";
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (frag.isValid()) writeFragment(frag);
    }
    // \cell itself ends the last paragraph of a cell; a \par before it would add an empty line to
    // the cell.
    m_out += lastInCell ? "\\cell\n" : "\\par\n";
  }

  void writeFragment(const QTextFragment& frag) {
    const QTextCharFormat f = frag.charFormat();
    const QString text = frag.text();
    if (WmfTextObject::isMetafile(f)) {
      const QByteArray wmf = f.property(kWmfDataProperty).toByteArray();
      const double w = f.doubleProperty(QTextFormat::ImageWidth) / m_scale;
      const double h = f.doubleProperty(QTextFormat::ImageHeight) / m_scale;
      // Neighbouring characters with equal formats share one fragment, so the same picture placed
      // twice in a row arrives as two characters and must be written twice. For a metafile \picw
      // and \pich count hundredths of a millimetre: 1440 twips, one inch, become 2540.
      for (qsizetype i = 0; i < text.size(); ++i)
        writePicture("\\wmetafile8\\picw" + wbNumber(w * 2540.0 / 1440.0) + "\\pich" + wbNumber(h * 2540.0 / 1440.0), w,
                     h, wmf);
      return;
    }
    if (f.isImageFormat()) {
      const QTextImageFormat img = f.toImageFormat();
      QString name = img.name();
      if (!name.startsWith(QLatin1String("rtfimage:"))) return;
      name = name.mid(9);
      // Keeps only the digits before an @, so "rtfimage:3@x" yields index 3.
      name.truncate(name.indexOf(QLatin1Char('@')) < 0 ? name.size() : name.indexOf(QLatin1Char('@')));
      bool ok = false;
      const int index = name.toInt(&ok);
      if (!ok || index < 0 || size_t(index) >= m_src.images.size()) return;
      const QImage& shown = m_src.images[size_t(index)];
      // PNG and JPEG bytes go out as the source holds them, without being encoded again. If there
      // are none for this index, the empty array falls through to the PNG encoding below.
      QByteArray bytes = size_t(index) < m_src.imageData.size() ? m_src.imageData[size_t(index)] : QByteArray();
      QByteArray kind;
      if (bytes.startsWith("\x89PNG")) {
        kind = "\\pngblip";
      } else if (bytes.startsWith("\xFF\xD8")) {
        kind = "\\jpegblip";
      } else {
        // A picture of another kind is kept as PNG, the kind every reader takes.
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        shown.save(&buffer, "PNG");
        kind = "\\pngblip";
      }
      // The goal size is the shown size in twips, while \picw and \pich give the image's own
      // pixels.
      const double w = img.width() / m_scale, h = img.height() / m_scale;
      const QByteArray size =
          "\\picw" + QByteArray::number(shown.width()) + "\\pich" + QByteArray::number(shown.height());
      for (qsizetype i = 0; i < text.size(); ++i) writePicture(kind + size, w, h, bytes);
      return;
    }
    QString t = text;
    t.remove(QChar::ObjectReplacementCharacter);
    if (t.isEmpty()) return;
    const bool underline = f.fontUnderline();
    // An underlined run's blanks are shown as no-break spaces to keep their rule.
    if (underline) t.replace(QChar(0x00A0), QLatin1Char(' '));
    m_out += "{\\f" + QByteArray::number(f.hasProperty(kRtfFontProperty) ? f.intProperty(kRtfFontProperty) : 0);
    m_out += "\\fs" + QByteArray::number(halfPointsOf(f));
    if (f.fontWeight() >= QFont::DemiBold) m_out += "\\b";
    if (underline) m_out += "\\ul";
    // The blank ends the last control word. Without it, text starting with a digit would be read
    // as part of the number: \fs24 and "12" would become \fs2412.
    m_out += ' ' + rtfEscape(t) + '}';
  }

  void writePicture(const QByteArray& kind, double goalW, double goalH, const QByteArray& data) {
    m_out += "{\\pict" + kind + "\\picwgoal" + wbNumber(goalW) + "\\pichgoal" + wbNumber(goalH) + "\n";
    const QByteArray hex = data.toHex();
    // 128 hex digits, or 64 bytes, go on a line; readers skip line breaks within picture data.
    for (qsizetype i = 0; i < hex.size(); i += 128) m_out += hex.mid(i, 128) + '\n';
    m_out += '}';
  }

  void writeTable(const QTextTable& table) {
    const QTextTableFormat tf = table.format();
    const double left = tf.leftMargin() / m_scale;
    const double gap = tf.cellPadding() / m_scale;
    // \cellx wants right boundaries, not widths, so the widths are summed from the left edge: left
    // 100 with widths 1000 and 2000 gives 1100 and 3100. Columns without a width get 1440 twips,
    // so that the lookup by column stays in range.
    std::vector<double> rights;
    double x = left;
    for (const QTextLength& w : tf.columnWidthConstraints()) {
      x += w.rawValue() / m_scale;
      rights.push_back(x);
    }
    while (int(rights.size()) < table.columns()) rights.push_back((rights.empty() ? left : rights.back()) + 1440);
    for (int r = 0; r < table.rows(); ++r) {
      // The row definition comes before the contents, with one \cellx for each column.
      m_out += "\\trowd\\trgaph" + wbNumber(gap) + "\\trleft" + wbNumber(left) + "\\trql\n";
      for (int k = 0; k < table.columns(); ++k) {
        const QTextTableCellFormat cf = table.cellAt(r, k).format().toTableCellFormat();
        // Border words apply to the next \cellx, so they must be written before it. An absent
        // border writes nothing.
        auto border = [&](const char* word, QTextFrameFormat::BorderStyle style, double width) {
          if (style == QTextFrameFormat::BorderStyle_None || width <= 0) return;
          m_out += QByteArray(word) + "\\brdrs\\brdrw" + wbNumber(width / m_scale);
        };
        border("\\clbrdrt", cf.topBorderStyle(), cf.topBorder());
        border("\\clbrdrl", cf.leftBorderStyle(), cf.leftBorder());
        border("\\clbrdrb", cf.bottomBorderStyle(), cf.bottomBorder());
        border("\\clbrdrr", cf.rightBorderStyle(), cf.rightBorder());
        m_out += "\\cellx" + wbNumber(rights[size_t(k)]) + "\n";
      }
      for (int k = 0; k < table.columns(); ++k) {
        const QTextTableCell cell = table.cellAt(r, k);
        const QTextBlock last = cell.lastCursorPosition().block();
        for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
          writeParagraph(b, true, b == last);
          // next() would go on into the following cell, so the walk has to stop at this cell's
          // last block.
          if (b == last) break;
        }
      }
      m_out += "\\row\n";
    }
  }

  const RtfDocument& m_src;
  double m_scale;
  QByteArray m_out;
};

}  // namespace

QByteArray rtfFromTextDocument(const QTextDocument& doc, const RtfDocument& source, double unitsPerTwip) {
  // The scale is a divisor throughout, so zero, negative, infinite or NaN values fall back to 1,
  // meaning a layout in twips. Otherwise it must be the factor the document was laid out with, or
  // sizes come out wrong.
  const double scale = std::isfinite(unitsPerTwip) && unitsPerTwip > 0 ? unitsPerTwip : 1.0;
  WriteBack w(source, scale);
  return w.run(doc);
}

}  // namespace draw
