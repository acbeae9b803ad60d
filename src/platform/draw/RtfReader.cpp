#include "platform/draw/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/draw/Dxf.h"
#include "platform/draw/Wmf.h"
#include "platform/draw/WmfTextObject.h"
#include "platform/text/Encoding.h"
#include "platform/ui/MarkFonts.h"

namespace draw {

QString RtfParagraph::text() const {
  QString s;
  for (const RtfRun& r : runs)
    if (r.image < 0 && r.metafile < 0) s += r.text;
  return s;
}

QString RtfCell::text() const {
  QStringList parts;
  for (const RtfParagraph& p : paragraphs) parts << p.text();
  return parts.join(QLatin1Char('\n'));
}

QString RtfDocument::plainText() const {
  QString s;
  for (const RtfBlock& b : blocks) {
    if (!b.isTable) {
      s += b.paragraph.text() + QLatin1Char('\n');
      continue;
    }
    for (const RtfRow& r : b.rows) {
      QStringList cells;
      for (const RtfCell& c : r.cells) cells << c.text();
      s += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
  }
  return s;
}

int RtfDocument::pageBreakCount() const {
  int n = 0;
  for (const RtfBlock& b : blocks)
    if (!b.isTable && b.paragraph.pageBreakBefore) ++n;
  return n;
}

namespace {

enum class Dest { Normal, Skip, FontTable, Pict };

// Control-word values are clamped to what a page can hold, so that no
// later sum or scaling of them overflows: lengths to the largest paper
// (22 inches), font sizes to 1638 points.
constexpr int kMaxPageTw = 31680;
constexpr int kMaxHalfPoints = 3276;

int pageTw(int value) { return std::clamp(value, -kMaxPageTw, kMaxPageTw); }

struct GroupState {
  int fs = 24;
  bool bold = false;
  bool underline = false;
  int font = 0;
  int uc = 1;
  Dest dest = Dest::Normal;
};

// The code page of a font's character set (\fcharset) with two-byte or
// other than Western characters; null for the ANSI and symbol sets, whose
// bytes are read as the document's.
const char* codePageOfCharset(int charset) {
  switch (charset) {
    case 128: return "CP932";
    case 129: return "CP949";
    case 134: return "GBK";
    case 136: return "CP950";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    default: return nullptr;
  }
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Destinations whose content is not document text.
bool isSkippedDestination(const QByteArray& w) {
  static const char* const names[] = {"colortbl",
                                      "stylesheet",
                                      "info",
                                      "header",
                                      "headerl",
                                      "headerr",
                                      "headerf",
                                      "footer",
                                      "footerl",
                                      "footerr",
                                      "footerf",
                                      "listtable",
                                      "listoverridetable",
                                      "revtbl",
                                      "rsidtbl",
                                      "xmlnstbl",
                                      "generator",
                                      "falt",
                                      "nonshppict",
                                      "fldinst",
                                      "themedata",
                                      "colorschememapping",
                                      "datastore",
                                      "latentstyles",
                                      "pgdsctbl",
                                      "object",
                                      "footnote",
                                      "annotation",
                                      "bkmkstart",
                                      "bkmkend",
                                      "field_inst"};
  for (const char* n : names)
    if (w == n) return true;
  return false;
}

class Parser {
 public:
  explicit Parser(RtfDocument* doc) : m_doc(doc) {}

  bool run(const QByteArray& data, QString* error) {
    const qsizetype n = data.size();
    qsizetype i = rtfMarkAt(data);
    if (i < 0) {
      if (error) *error = QStringLiteral("no RTF header");
      return false;
    }
    while (i < n) {
      const char ch = data[i];
      if (ch == '{') {
        flushBytes();
        m_stack.push_back(m_st);
        ++i;
        continue;
      }
      if (ch == '}') {
        flushBytes();
        m_skip = 0;
        if (m_stack.empty()) break;  // a brace too many: the document has ended
        const Dest was = m_st.dest;
        m_st = m_stack.back();
        m_stack.pop_back();
        if (was == Dest::Pict && m_st.dest != Dest::Pict) finishPict();
        if (m_stack.empty()) break;  // the document's closing brace
        ++i;
        continue;
      }
      if (ch == '\\') {
        i = controlAt(data, i);
        continue;
      }
      if (ch == '\r' || ch == '\n') {
        ++i;
        continue;
      }
      if (m_st.dest == Dest::Pict) {
        m_pictHex += ch;
        ++i;
        continue;
      }
      if (m_skip > 0) {
        --m_skip;
        ++i;
        continue;
      }
      if (quint8(ch) >= 0x80) {
        m_bytes += ch;
      } else {
        flushBytes();
        addText(QString(QLatin1Char(ch)));
      }
      ++i;
    }
    flushBytes();
    finishDocument();
    return true;
  }

 private:
  // Reads the control word or symbol at data[i] ('\\'); returns the index after it.
  qsizetype controlAt(const QByteArray& data, qsizetype i) {
    const qsizetype n = data.size();
    if (i + 1 >= n) return n;
    const char c = data[i + 1];
    if (c == '\'') {
      bool ok = false;
      const int v = data.mid(i + 2, 2).toInt(&ok, 16);
      if (m_skip > 0) {
        --m_skip;
      } else if (ok) {
        m_bytes += char(v);
      }
      return i + 4;
    }
    flushBytes();
    if (!isAsciiLetter(c)) {
      if (m_skip > 0) {
        --m_skip;
        return i + 2;
      }
      switch (c) {
        case '\\':
        case '{':
        case '}':
          addText(QString(QLatin1Char(c)));
          break;
        case '~':
          addText(QString(QChar(0x00A0)));
          break;
        case '_':
          addText(QStringLiteral("-"));
          break;
        case '*':
          m_star = true;
          break;
        case '\r':
        case '\n':
          word("par", false, 0);
          break;
        default:
          break;
      }
      return i + 2;
    }
    qsizetype j = i + 1;
    while (j < n && isAsciiLetter(data[j])) ++j;
    const QByteArray w = data.mid(i + 1, j - i - 1);
    bool hasParam = false;
    int param = 0;
    qsizetype k = j;
    if (k < n && (data[k] == '-' || (data[k] >= '0' && data[k] <= '9'))) {
      const bool neg = data[k] == '-';
      if (neg) ++k;
      qint64 v = 0;
      while (k < n && data[k] >= '0' && data[k] <= '9') {
        v = std::min<qint64>(v * 10 + (data[k] - '0'), 1LL << 31);
        ++k;
      }
      hasParam = true;
      param = int(std::clamp<qint64>(neg ? -v : v, INT_MIN, INT_MAX));
    }
    if (k < n && data[k] == ' ') ++k;  // the delimiting blank belongs to the word
    if (m_skip > 0 && w != "u") {
      --m_skip;
      return k;
    }
    word(w, hasParam, param);
    return k;
  }

  void word(const QByteArray& w, bool hasParam, int param) {
    const bool star = m_star;
    m_star = false;
    // Destinations first.
    if (w == "fonttbl") {
      m_st.dest = Dest::FontTable;
      return;
    }
    if (w == "pict") {
      m_st.dest = Dest::Pict;
      m_pictHex.clear();
      m_pict = PictProps();
      return;
    }
    if (w == "shppict") return;  // holds the \pict that Word writes
    if (star || isSkippedDestination(w)) {
      m_st.dest = Dest::Skip;
      return;
    }
    if (m_st.dest == Dest::Skip) return;
    if (m_st.dest == Dest::FontTable) {
      if (w == "f") {
        m_fontNum = hasParam ? param : 0;
        m_fontCharset = -1;
      } else if (w == "fcharset") {
        m_fontCharset = param;
      }
      return;
    }
    if (m_st.dest == Dest::Pict) {
      if (w == "picw")
        m_pict.w = param;
      else if (w == "pich")
        m_pict.h = param;
      else if (w == "picwgoal")
        m_pict.goalW = param;
      else if (w == "pichgoal")
        m_pict.goalH = param;
      else if (w == "picscalex")
        m_pict.scaleX = param;
      else if (w == "picscaley")
        m_pict.scaleY = param;
      else if (w == "wmetafile")
        m_pict.metafile = true;
      return;
    }
    const bool on = !hasParam || param != 0;
    if (w == "ansicpg") {
      m_gbk = param == 936 || param == 54936;
    } else if (w == "deff") {
      m_deff = param;
      m_st.font = param;
    } else if (w == "uc") {
      m_st.uc = std::clamp(param, 0, 10);
    } else if (w == "u") {
      addText(QString(QChar(ushort(param < 0 ? param + 65536 : param))));
      m_skip = m_st.uc;
    } else if (w == "par") {
      endParagraph();
    } else if (w == "line") {
      addText(QString(QChar::LineSeparator));
    } else if (w == "tab") {
      addText(QStringLiteral("\t"));
    } else if (w == "page") {
      pageBreak();
    } else if (w == "pagebb") {
      m_cur.pageBreakBefore = true;
    } else if (w == "pard") {
      m_cur.align = Qt::AlignLeft;
      m_inTable = false;
    } else if (w == "plain") {
      m_st.fs = 24;
      m_st.bold = m_st.underline = false;
      m_st.font = m_deff;
    } else if (w == "fs") {
      if (param > 0) m_st.fs = std::min(param, kMaxHalfPoints);
    } else if (w == "b") {
      m_st.bold = on;
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth") {
      m_st.underline = on;
    } else if (w == "ulnone") {
      m_st.underline = false;
    } else if (w == "f") {
      m_st.font = param;
    } else if (w == "ql") {
      m_cur.align = Qt::AlignLeft;
    } else if (w == "qc") {
      m_cur.align = Qt::AlignHCenter;
    } else if (w == "qr") {
      m_cur.align = Qt::AlignRight;
    } else if (w == "qj") {
      m_cur.align = Qt::AlignJustify;
    } else if (w == "intbl") {
      m_inTable = true;
    } else if (w == "trowd") {
      m_rowDef = RtfRow();
      m_cellBorders = 0;
    } else if (w == "trleft") {
      m_rowDef.leftTw = pageTw(param);
    } else if (w == "trgaph") {
      m_rowDef.gapTw = std::max(0, pageTw(param));
    } else if (w == "clbrdrl") {
      m_cellBorders |= RtfDocument::kBorderLeft;
    } else if (w == "clbrdrt") {
      m_cellBorders |= RtfDocument::kBorderTop;
    } else if (w == "clbrdrr") {
      m_cellBorders |= RtfDocument::kBorderRight;
    } else if (w == "clbrdrb") {
      m_cellBorders |= RtfDocument::kBorderBottom;
    } else if (w == "brdrw") {
      if (param > 0) m_borderWidth = pageTw(param);
    } else if (w == "cellx") {
      RtfCell c;
      c.rightTw = pageTw(param);
      c.borders = m_cellBorders;
      c.borderWidthTw = m_borderWidth;
      m_rowDef.cells.push_back(c);
      m_cellBorders = 0;
    } else if (w == "cell") {
      endCell();
    } else if (w == "row") {
      endRow();
    } else if (w == "paperw") {
      if (param > 0) m_doc->paperTw.setWidth(pageTw(param));
    } else if (w == "paperh") {
      if (param > 0) m_doc->paperTw.setHeight(pageTw(param));
    } else if (w == "margl") {
      m_doc->marginsTw.setLeft(std::max(0, pageTw(param)));
    } else if (w == "margr") {
      m_doc->marginsTw.setRight(std::max(0, pageTw(param)));
    } else if (w == "margt") {
      m_doc->marginsTw.setTop(std::max(0, pageTw(param)));
    } else if (w == "margb") {
      m_doc->marginsTw.setBottom(std::max(0, pageTw(param)));
    }
  }

  void flushBytes() {
    if (m_bytes.isEmpty()) return;
    const QByteArray b = m_bytes;
    m_bytes.clear();
    // A font's name is in the code page of its character set: a word
    // processor names 宋体 in Shift-JIS (\fcharset128) as readily as in GBK.
    const char* page = m_st.dest == Dest::FontTable ? codePageOfCharset(m_fontCharset) : nullptr;
    if (page && qstrcmp(page, "GBK") == 0)
      addText(text::fromGbk(b));
    else if (page)
      addText(text::fromCodePage(b, page));
    else
      addText(m_gbk ? text::fromGbk(b) : QString::fromLatin1(b));
  }

  void addText(const QString& s) {
    if (s.isEmpty()) return;
    if (m_st.dest == Dest::FontTable) {
      for (const QChar c : s) {
        if (c == QLatin1Char(';')) {
          if (m_fontNum >= 0 && m_fontNum < 4096) {
            while (m_doc->fonts.size() <= m_fontNum) m_doc->fonts.append(QString());
            m_doc->fonts[m_fontNum] = m_fontName.trimmed();
          }
          m_fontName.clear();
        } else {
          m_fontName += c;
        }
      }
      return;
    }
    if (m_st.dest != Dest::Normal) return;
    std::vector<RtfRun>& runs = m_cur.runs;
    if (!runs.empty()) {
      RtfRun& last = runs.back();
      if (last.image < 0 && last.metafile < 0 && last.halfPoints == m_st.fs && last.bold == m_st.bold &&
          last.underline == m_st.underline && last.font == m_st.font) {
        last.text += s;
        return;
      }
    }
    RtfRun r;
    r.text = s;
    r.halfPoints = m_st.fs;
    r.bold = m_st.bold;
    r.underline = m_st.underline;
    r.font = m_st.font;
    runs.push_back(r);
  }

  void finishPict() {
    const QByteArray bytes = QByteArray::fromHex(m_pictHex);
    m_pictHex.clear();
    if (m_pict.metafile || looksLikeWmf(bytes)) {
      finishMetafile(bytes);
      return;
    }
    QImage img;
    if (!img.loadFromData(bytes) || img.isNull()) return;  // enhanced metafiles and the like are not shown
    double w = m_pict.goalW > 0 ? m_pict.goalW : (m_pict.w > 0 ? m_pict.w : img.width()) * 15.0;
    double h = m_pict.goalH > 0 ? m_pict.goalH : (m_pict.h > 0 ? m_pict.h : img.height()) * 15.0;
    RtfRun r;
    r.image = int(m_doc->images.size());
    m_doc->images.push_back(img);
    m_doc->imageData.push_back(bytes);
    addPictureRun(w, h, r);
  }

  // A Windows metafile: shown at its goal size, else at \picw x \pich
  // (0.01 mm), else at the size of its placeable header, else at its window
  // extent read as twips.
  void finishMetafile(const QByteArray& bytes) {
    QSizeF placeable;
    const QByteArray wmf = wmfWithoutPlaceableHeader(bytes, &placeable);
    if (!readWmf(wmf, nullptr, nullptr)) return;
    const QSizeF own = placeable.isValid() ? placeable * (1440.0 / 2540.0) : QSizeF(wmfWindowExtent(wmf));
    double w = m_pict.goalW > 0 ? m_pict.goalW : (m_pict.w > 0 ? m_pict.w * 1440.0 / 2540.0 : std::abs(own.width()));
    double h = m_pict.goalH > 0 ? m_pict.goalH : (m_pict.h > 0 ? m_pict.h * 1440.0 / 2540.0 : std::abs(own.height()));
    if (!(w > 0 && h > 0)) return;
    RtfRun r;
    r.metafile = int(m_doc->metafiles.size());
    m_doc->metafiles.push_back(wmf);
    addPictureRun(w, h, r);
  }

  // A picture's run of w x h twips, scaled by \picscalex and \picscaley and
  // kept within a page.
  void addPictureRun(double w, double h, RtfRun r) {
    if (m_pict.scaleX > 0) w = w * m_pict.scaleX / 100.0;
    if (m_pict.scaleY > 0) h = h * m_pict.scaleY / 100.0;
    r.widthTw = std::clamp(w, 0.0, double(kMaxPageTw));
    r.heightTw = std::clamp(h, 0.0, double(kMaxPageTw));
    r.halfPoints = m_st.fs;
    m_cur.runs.push_back(r);
  }

  void newParagraph() {
    RtfParagraph next;
    next.align = m_cur.align;  // paragraph settings last until \pard
    m_cur = next;
  }

  void endParagraph() {
    m_cur.halfPoints = m_st.fs;
    if (m_inTable) {
      m_cellParas.push_back(m_cur);
    } else {
      RtfBlock b;
      b.paragraph = m_cur;
      m_doc->blocks.push_back(b);
    }
    newParagraph();
  }

  void pageBreak() {
    if (m_inTable) return;
    if (!m_cur.runs.empty() || m_cur.pageBreakBefore) endParagraph();
    m_cur.pageBreakBefore = true;
  }

  void endCell() {
    m_cur.halfPoints = m_st.fs;
    if (!m_cur.runs.empty() || m_cellParas.empty()) m_cellParas.push_back(m_cur);
    m_cells.push_back(m_cellParas);
    m_cellParas.clear();
    newParagraph();
  }

  void endRow() {
    if (m_cells.empty()) return;
    RtfRow row = m_rowDef;
    int right = row.cells.empty() ? row.leftTw : row.cells.back().rightTw;
    while (row.cells.size() < m_cells.size()) {
      RtfCell c;
      right = std::min(right + 1440, kMaxPageTw);
      c.rightTw = right;
      row.cells.push_back(c);
    }
    for (size_t k = 0; k < m_cells.size(); ++k) row.cells[k].paragraphs = m_cells[k];
    m_cells.clear();
    auto sameShape = [&](const RtfRow& a) {
      if (a.leftTw != row.leftTw || a.cells.size() != row.cells.size()) return false;
      for (size_t k = 0; k < a.cells.size(); ++k)
        if (a.cells[k].rightTw != row.cells[k].rightTw) return false;
      return true;
    };
    // Rows follow each other without a paragraph between: one table while the shape holds.
    if (!m_doc->blocks.empty() && m_doc->blocks.back().isTable && sameShape(m_doc->blocks.back().rows[0])) {
      m_doc->blocks.back().rows.push_back(row);
    } else {
      RtfBlock b;
      b.isTable = true;
      b.rows.push_back(row);
      m_doc->blocks.push_back(b);
    }
  }

  void finishDocument() {
    if (!m_cells.empty()) endRow();
    if (!m_cur.runs.empty() || m_cur.pageBreakBefore) {
      m_inTable = false;
      endParagraph();
    }
  }

  struct PictProps {
    int w = 0, h = 0, goalW = 0, goalH = 0, scaleX = 0, scaleY = 0;
    bool metafile = false;  // \wmetafile: \picw and \pich are 0.01 mm
  };

  RtfDocument* m_doc;
  std::vector<GroupState> m_stack;
  GroupState m_st;
  QByteArray m_bytes;
  bool m_gbk = false;
  int m_skip = 0;
  bool m_star = false;
  int m_deff = 0;
  int m_fontNum = 0;
  int m_fontCharset = -1;  // \fcharset of the font being named
  QString m_fontName;
  QByteArray m_pictHex;
  PictProps m_pict;
  RtfParagraph m_cur;
  bool m_inTable = false;
  RtfRow m_rowDef;
  unsigned m_cellBorders = 0;
  double m_borderWidth = 15;
  std::vector<RtfParagraph> m_cellParas;
  std::vector<std::vector<RtfParagraph>> m_cells;
};

}  // namespace

namespace {
bool isRtfBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }
}  // namespace

qsizetype rtfMarkAt(const QByteArray& data) {
  qsizetype i = 0;
  while (i < data.size() && isRtfBlank(data[i])) ++i;
  return data.mid(i, 5) == "{\\rtf" ? i : -1;
}

bool fileStartsAsRtf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // Blanks are passed a block at a time; only the mark's five bytes are kept.
  QByteArray head;
  while (head.size() < 5) {
    const QByteArray block = f.read(4096);
    if (block.isEmpty()) break;
    qsizetype i = 0;
    if (head.isEmpty())
      while (i < block.size() && isRtfBlank(block[i])) ++i;
    head += block.mid(i, 5 - head.size());
  }
  return head == "{\\rtf";
}

bool parseRtf(const QByteArray& data, RtfDocument* out, QString* error) {
  if (!out) return false;
  *out = RtfDocument();
  Parser p(out);
  return p.run(data, error);
}

bool readRtfFile(const QString& path, RtfDocument* out, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  return parseRtf(f.readAll(), out, error);
}

QString rtfFontFamily(const RtfDocument& doc, int font) {
  return fontFamilyFor(font >= 0 && font < doc.fonts.size() ? doc.fonts.at(font) : QString());
}

namespace {

// The monospaced companion of the CJK fonts: ASCII half a character wide.
const char kAsciiFamily[] = "Noto Sans Mono CJK SC";

// Font height in layout units: half-points are ten twips.
int fontPixels(int halfPoints, double scale) {
  return std::max(1, int(std::lround(halfPoints * 10 * scale)));
}

QTextCharFormat charFormat(const QString& family, int halfPoints, double scale, bool bold, bool underline,
                           int font = 0) {
  QFont f(family);
  f.setPixelSize(fontPixels(halfPoints, scale));
  f.setBold(bold);
  f.setUnderline(underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  QTextCharFormat cf;
  cf.setFont(f);
  cf.setFontFamilies(QStringList{family});
  // The record's own values, for writing the text back as RTF.
  cf.setProperty(kRtfFontProperty, font);
  cf.setProperty(kRtfHalfPointsProperty, halfPoints);
  return cf;
}

// The play budget of each metafile of the document (by index): the pictures
// of one page, from page break to page break, share one page's budget.
std::vector<qint64> metafileBudgets(const RtfDocument& rtf) {
  std::vector<qint64> budgets(rtf.metafiles.size(), kWmfPlayBudget);
  std::vector<int> page;
  auto closePage = [&] {
    std::vector<qint64> costs;
    for (int m : page) costs.push_back(wmfPlayCost(rtf.metafiles[size_t(m)]));
    const std::vector<qint64> shares = wmfPageBudgets(costs);
    for (size_t i = 0; i < page.size(); ++i) budgets[size_t(page[i])] = shares[i];
    page.clear();
  };
  auto collect = [&](const RtfParagraph& p) {
    for (const RtfRun& r : p.runs)
      if (r.metafile >= 0 && size_t(r.metafile) < budgets.size()) page.push_back(r.metafile);
  };
  for (const RtfBlock& b : rtf.blocks) {
    if (!b.isTable) {
      if (b.paragraph.pageBreakBefore) closePage();
      collect(b.paragraph);
      continue;
    }
    for (const RtfRow& row : b.rows)
      for (const RtfCell& cell : row.cells)
        for (const RtfParagraph& p : cell.paragraphs) collect(p);
  }
  closePage();
  return budgets;
}

void insertRuns(QTextCursor& c, const RtfDocument& rtf, const std::vector<RtfRun>& runs, double scale,
                const std::vector<qint64>& budgets) {
  for (const RtfRun& r : runs) {
    if (r.metafile >= 0) {
      c.insertText(QString(QChar::ObjectReplacementCharacter),
                   WmfTextObject::format(rtf.metafiles[size_t(r.metafile)], r.widthTw * scale, r.heightTw * scale,
                                         budgets[size_t(r.metafile)]));
      continue;
    }
    if (r.image >= 0) {
      QTextImageFormat img;
      img.setName(QStringLiteral("rtfimage:%1").arg(r.image));
      img.setWidth(r.widthTw * scale);
      img.setHeight(r.heightTw * scale);
      c.insertImage(img);
      continue;
    }
    const QString family = rtfFontFamily(rtf, r.font);
    const bool cjk = family.contains(QLatin1String("CJK"));
    // Split into ASCII and other segments; ASCII of a CJK font gets the
    // half-width companion, blanks of an underlined run stay visible at a
    // line's end as no-break spaces. A combining mark stays in the segment
    // of its letter: in a font of its own it could not be set on it
    // ("cafe\u0301" would show "cafe´").
    qsizetype i = 0;
    while (i < r.text.size()) {
      const bool ascii = r.text.at(i).unicode() < 0x80;
      qsizetype j = i + 1;
      while (j < r.text.size() && ((r.text.at(j).unicode() < 0x80) == ascii || r.text.at(j).isMark())) ++j;
      QString seg = r.text.mid(i, j - i);
      if (r.underline) seg.replace(QLatin1Char(' '), QChar(0x00A0));
      const QString fam = (ascii && cjk) ? QString::fromLatin1(kAsciiFamily) : family;
      const QTextCharFormat format = charFormat(fam, r.halfPoints, scale, r.bold, r.underline, r.font);
      // A letter with marks the face cannot place is shown in a face that
      // can; it is written back in the run's own font.
      const QFont font = format.font();
      for (const ui::FontRun& run : ui::markFontRuns(font, seg)) {
        const QStringList faces = run.font.families();
        if (faces == font.families() || faces.isEmpty()) {
          c.insertText(run.text, format);
          continue;
        }
        QTextCharFormat other = charFormat(faces.first(), r.halfPoints, scale, r.bold, r.underline, r.font);
        other.setProperty(kRtfTextFaceProperty, fam);
        c.insertText(run.text, other);
      }
      i = j;
    }
  }
}

void fillParagraph(QTextCursor& c, const RtfDocument& rtf, const RtfParagraph& p, double scale,
                   bool useCurrentBlock, const std::vector<qint64>& budgets) {
  QTextBlockFormat bf;
  bf.setAlignment(p.align);
  // A paragraph of the record, not an empty block the layout needs beside a table.
  bf.setProperty(kRtfParagraphProperty, true);
  if (p.pageBreakBefore) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  const QTextCharFormat mark = charFormat(rtfFontFamily(rtf, 0), p.halfPoints, scale, false, false);
  if (useCurrentBlock) {
    c.setBlockFormat(bf);
    c.setBlockCharFormat(mark);
  } else {
    c.insertBlock(bf, mark);
  }
  insertRuns(c, rtf, p.runs, scale, budgets);
}

}  // namespace

namespace {

// Qt's text layout keeps its coordinates in 26.6 fixed point and stops
// short of 2^31 / 256 units: a document laid out past that never ends its
// layout (a 1000-point font with one character a line does so after some
// 250 lines). What is laid out is bounded below that, with room to spare.
constexpr double kLayoutUnits = 7.0e6;

// The height (twips) a paragraph may take at most when laid out `widthTw`
// wide: each character an em wide and lines 1.5 em high, a character wider
// than the line on a line of its own, pictures at their height. *keep gets
// the characters and pictures that fit in `roomTw` (all when they do).
double paragraphHeightBound(const RtfParagraph& p, double widthTw, double roomTw, size_t* keepRuns,
                            qsizetype* keepChars) {
  const double lineFactor = 1.5;
  double height = 0, x = 0, line = p.halfPoints * 10.0 * lineFactor;
  *keepRuns = p.runs.size();
  *keepChars = -1;
  for (size_t r = 0; r < p.runs.size(); ++r) {
    const RtfRun& run = p.runs[r];
    if (run.image >= 0 || run.metafile >= 0) {
      height += std::max(0.0, run.heightTw);
      if (height + line > roomTw) {
        *keepRuns = r;
        *keepChars = 0;
        return height;
      }
      continue;
    }
    const double em = std::max(1, run.halfPoints) * 10.0;
    for (qsizetype i = 0; i < run.text.size(); ++i) {
      if (x > 0 && x + em > widthTw) {
        height += line;
        x = 0;
        line = 0;
      }
      x += em;
      line = std::max(line, em * lineFactor);
      if (height + line > roomTw) {
        *keepRuns = r;
        *keepChars = i;
        return height;
      }
    }
  }
  return height + line;
}

// The document cut where its layout would pass kLayoutUnits; false when it
// is whole.
bool boundLayoutHeight(const RtfDocument& rtf, double scale, RtfDocument* bounded) {
  const double roomTw = kLayoutUnits / scale;
  const double textWidthTw = std::max(144.0, rtf.paperTw.width() - rtf.marginsTw.left() - rtf.marginsTw.right());
  double used = 0;
  for (size_t b = 0; b < rtf.blocks.size(); ++b) {
    const RtfBlock& block = rtf.blocks[b];
    size_t keepRuns = 0;
    qsizetype keepChars = 0;
    if (!block.isTable) {
      used += paragraphHeightBound(block.paragraph, textWidthTw, roomTw - used, &keepRuns, &keepChars);
      if (keepChars < 0) continue;
      *bounded = rtf;
      bounded->blocks.resize(b + 1);
      RtfParagraph& cut = bounded->blocks.back().paragraph;
      cut.runs.resize(keepRuns + (keepChars > 0 ? 1 : 0));
      if (keepChars > 0) cut.runs.back().text.truncate(keepChars);
      return true;
    }
    for (size_t r = 0; r < block.rows.size(); ++r) {
      const RtfRow& row = block.rows[r];
      double rowHeight = 0;
      bool fits = true;
      int left = row.leftTw;
      for (const RtfCell& cell : row.cells) {
        const double width = std::max(144, cell.rightTw - left);
        left = std::max(left, cell.rightTw);
        double cellHeight = 0;
        for (const RtfParagraph& p : cell.paragraphs) {
          cellHeight += paragraphHeightBound(p, width, roomTw - used - cellHeight, &keepRuns, &keepChars);
          fits = fits && keepChars < 0;
        }
        rowHeight = std::max(rowHeight, cellHeight);
      }
      if (fits && used + rowHeight <= roomTw) {
        used += rowHeight;
        continue;
      }
      *bounded = rtf;
      bounded->blocks.resize(b + 1);
      bounded->blocks.back().rows.resize(r);
      if (r == 0) bounded->blocks.pop_back();
      return true;
    }
  }
  return false;
}

}  // namespace

bool buildTextDocument(const RtfDocument& source, QTextDocument* doc, double unitsPerTwip) {
  if (!doc) return false;
  const double scale = std::isfinite(unitsPerTwip) && unitsPerTwip > 0 ? unitsPerTwip : 1.0;
  // What the layout cannot hold is left out, and a last paragraph says so.
  RtfDocument bounded;
  const bool cut = boundLayoutHeight(source, scale, &bounded);
  if (cut) {
    RtfBlock notice;
    RtfRun run;
    run.text = kRtfCutNotice;
    notice.paragraph.runs.push_back(run);
    bounded.blocks.push_back(notice);
  }
  const RtfDocument& rtf = cut ? bounded : source;
  doc->clear();
  doc->setUndoRedoEnabled(false);
  doc->setDocumentMargin(0);
  QFont base(rtfFontFamily(rtf, 0));
  base.setPixelSize(fontPixels(24, scale));
  doc->setDefaultFont(base);
  const std::vector<qint64> budgets = metafileBudgets(rtf);
  for (size_t i = 0; i < rtf.images.size(); ++i)
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("rtfimage:%1").arg(i)), QVariant(rtf.images[i]));

  QTextCursor c(doc);
  bool fresh = true;  // the cursor's block is empty and still unused
  for (const RtfBlock& b : rtf.blocks) {
    if (!b.isTable) {
      fillParagraph(c, rtf, b.paragraph, scale, fresh, budgets);
      fresh = false;
      continue;
    }
    const RtfRow& first = b.rows.front();
    const int cols = int(first.cells.size());
    if (cols < 1) continue;
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(first.gapTw * scale);
    tf.setMargin(0);
    tf.setLeftMargin(std::max(0, first.leftTw) * scale);
    tf.setAlignment(Qt::AlignLeft);
    QList<QTextLength> widths;
    int prev = first.leftTw;
    for (const RtfCell& cell : first.cells) {
      widths << QTextLength(QTextLength::FixedLength, std::max(1, cell.rightTw - prev) * scale);
      prev = std::max(prev, cell.rightTw);
    }
    tf.setColumnWidthConstraints(widths);
    QTextTable* t = c.insertTable(int(b.rows.size()), cols, tf);
    for (int r = 0; r < int(b.rows.size()); ++r) {
      const RtfRow& row = b.rows[size_t(r)];
      for (int k = 0; k < cols && k < int(row.cells.size()); ++k) {
        const RtfCell& cell = row.cells[size_t(k)];
        QTextTableCell tc = t->cellAt(r, k);
        QTextCursor cc = tc.firstCursorPosition();
        for (size_t p = 0; p < cell.paragraphs.size(); ++p)
          fillParagraph(cc, rtf, cell.paragraphs[p], scale, p == 0, budgets);
        // The cell's format lives on its first block's character format, which
        // the paragraphs have just set: add the borders to it last.
        QTextTableCellFormat cf = tc.format().toTableCellFormat();
        const QBrush black(Qt::black);
        auto side = [&](unsigned bit, auto setWidth, auto setStyle, auto setBrush) {
          const bool on = (cell.borders & bit) != 0;
          (cf.*setWidth)(on ? cell.borderWidthTw * scale : 0);
          (cf.*setStyle)(on ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
          (cf.*setBrush)(black);
        };
        side(RtfDocument::kBorderLeft, &QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setLeftBorderStyle,
             &QTextTableCellFormat::setLeftBorderBrush);
        side(RtfDocument::kBorderTop, &QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderStyle,
             &QTextTableCellFormat::setTopBorderBrush);
        side(RtfDocument::kBorderRight, &QTextTableCellFormat::setRightBorder,
             &QTextTableCellFormat::setRightBorderStyle, &QTextTableCellFormat::setRightBorderBrush);
        side(RtfDocument::kBorderBottom, &QTextTableCellFormat::setBottomBorder,
             &QTextTableCellFormat::setBottomBorderStyle, &QTextTableCellFormat::setBottomBorderBrush);
        tc.setFormat(cf);
      }
    }
    c = t->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    fresh = true;
  }
  // The layout comes last: a document with a layout lays out again the
  // table an insertion lands in, so a table filled under it costs the
  // square of its cells.
  WmfTextObject::install(doc);
  return !cut;
}

}  // namespace draw
