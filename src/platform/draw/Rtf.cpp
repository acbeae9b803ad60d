#include "platform/draw/Rtf.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <numeric>
#include <cmath>

#include "platform/draw/EasyTable.h"
#include "platform/draw/Wmf.h"
#include "platform/text/Encoding.h"
#include "platform/text/FileFailure.h"

namespace draw {

QByteArray rtfEscape(const QString& text) {
  QByteArray out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u < 0x20 || u == 0x7F) {
      // other control characters have no place in a record
    } else if (u < 0x80) {
      out += char(u);
    } else {
      out += "\\u";
      out += QByteArray::number(int(qint16(u)));
      out += '?';
    }
  }
  return out;
}

}  // namespace draw

namespace {

// Border of a cell side: single line, 3/4 pt.
const char kBorder[] = "\\brdrs\\brdrw15";
// Inner space between a cell's border and its text (0.5 mm): the label
// columns of the records are only just wide enough for their labels.
const int kCellGapTwips = 28;

QByteArray num(qint64 v) { return QByteArray::number(v); }

// Width in twips a word processor may need to set `text` on one line at
// `halfPoints` (blanks at its end aside). A Chinese character (any character
// above ASCII) takes one em. ASCII is half an em in 宋体, but where 宋体 is
// missing a proportional Latin font stands in, so ASCII is counted at that
// font's widths (digits and small letters two thirds of an em, capitals
// more, "m", "w" and "%" a full em, marks a third); a change between Chinese
// and Latin adds a quarter em, the gap some word processors put there.
double textTwips(const QString& text, int halfPoints, bool bold) {
  qsizetype n = text.size();
  while (n > 0 && text.at(n - 1).isSpace()) --n;
  double em = 0;
  int previous = -1;  // 0 ASCII, 1 other
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text.at(i).unicode();
    const int kind = c < 0x80 ? 0 : 1;
    if (kind == 1) em += 1.0;
    else if (QByteArrayView("mwMW%@").contains(char(c))) em += 1.0;
    else if (QByteArrayView(" .,:;'!|()[]-/ijlrtf").contains(char(c))) em += 0.34;
    else if (c >= 'A' && c <= 'Z') em += 0.8;
    else em += 0.66;
    if (previous >= 0 && kind != previous) em += 0.25;
    previous = kind;
  }
  return em * halfPoints * 10.0 * (bold ? 1.1 : 1.0);
}

// Width and height in pixels of PNG data (from its header); false when the
// data is no PNG.
bool pngSize(const QByteArray& data, int* w, int* h) {
  static const char sig[] = "\x89PNG\r\n\x1a\n";
  if (data.size() < 24 || !data.startsWith(QByteArray(sig, 8)) || data.mid(12, 4) != "IHDR") return false;
  auto be32 = [&](int at) {
    return (quint32(quint8(data[at])) << 24) | (quint32(quint8(data[at + 1])) << 16) |
           (quint32(quint8(data[at + 2])) << 8) | quint32(quint8(data[at + 3]));
  };
  *w = int(be32(16));
  *h = int(be32(20));
  return *w > 0 && *h > 0;
}

}  // namespace

CRTF::CRTF() = default;

CRTF::~CRTF() {
  if (m_bOpen) Close();
}

bool CRTF::Open(const QString& path) {
  if (m_bOpen) Close();  // a writer reopened finishes its earlier file first
  m_strPath = path;
  m_env = Env();
  m_envStack.clear();
  m_body.clear();
  m_bParaOpen = false;
  m_nPendingBreaks = 0;
  m_bOpen = true;  // even when the file cannot be made, the calls that follow stay harmless
  // Only whether the file can be made is checked here: an earlier file of
  // the name stays whole until Close replaces it in one step.
  QFile f(path);
  errno = 0;
  if (f.open(QIODevice::WriteOnly | QIODevice::Append)) return true;
  m_strError = filefailure::WriteReason(errno, f);
  return false;
}

bool CRTF::Close() {
  if (!m_bOpen) return false;
  m_bOpen = false;
  m_nPendingBreaks = 0;  // nothing follows the breaks: no empty last page
  QSaveFile f(m_strPath);
  errno = 0;
  if (!f.open(QIODevice::WriteOnly)) {
    m_strError = filefailure::WriteReason(errno, f);
    return false;
  }
  const QByteArray bytes = GetRtf();
  errno = 0;
  if (f.write(bytes) == bytes.size() && filefailure::CommitWhole(f)) return true;
  // The system's reason, in words: after a dropped file Qt only says that
  // the program cancelled it.
  const int refused = errno;
  f.cancelWriting();
  m_strError = filefailure::Reason(refused);
  return false;
}

void CRTF::SetPaper(const QSize& paperTwips, const QMargins& marginsTwips) {
  if (paperTwips.width() < 1440 || paperTwips.height() < 1440) return;
  m_paper = paperTwips;
  m_margins = QMargins(std::max(0, marginsTwips.left()), std::max(0, marginsTwips.top()),
                       std::max(0, marginsTwips.right()), std::max(0, marginsTwips.bottom()));
}

void CRTF::SetCurZiGao(int halfPoints) {
  if (halfPoints >= 2 && halfPoints <= 3276) m_env.halfPoints = halfPoints;
}

void CRTF::SetCurBold(int on) { m_env.bold = on != 0; }

void CRTF::SetCurUnderLine(int on) { m_env.underline = on != 0; }

void CRTF::Push_ENV() { m_envStack.push_back(m_env); }

void CRTF::Pop_ENV() {
  if (m_envStack.empty()) return;
  m_env = m_envStack.back();
  m_envStack.pop_back();
}

QByteArray CRTF::header() const {
  QByteArray h = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052\\uc1\n";
  // 宋体 in the code page of the file, with the font that stands for it here.
  QByteArray songti;
  for (const char b : text::toGbk(QStringLiteral("宋体")))
    songti += "\\'" + QByteArray::number(quint8(b), 16).rightJustified(2, '0');
  h += "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset134 " + songti + "{\\*\\falt Noto Serif CJK SC};}}\n";
  h += "{\\*\\generator PEDA;}\n";
  h += "\\paperw" + num(m_paper.width()) + "\\paperh" + num(m_paper.height()) + "\\margl" + num(m_margins.left()) +
       "\\margr" + num(m_margins.right()) + "\\margt" + num(m_margins.top()) + "\\margb" + num(m_margins.bottom());
  if (m_paper.width() > m_paper.height()) h += "\\landscape";
  h += "\n";
  return h;
}

QByteArray CRTF::GetRtf() const { return header() + m_body + "}\n"; }

void CRTF::beginContent() {
  if (m_nPendingBreaks == 0) return;
  // A break ends the line it falls in; the breaks open the next paragraph.
  if (m_bParaOpen) endParagraph();
  openParagraph();
  for (; m_nPendingBreaks > 0; --m_nPendingBreaks) m_body += "\\page ";
}

void CRTF::openParagraph() {
  if (m_bParaOpen) return;
  m_body += "\\pard\\plain\\f0\\fs" + num(m_env.halfPoints) + " ";
  m_bParaOpen = true;
}

void CRTF::endParagraph() {
  openParagraph();
  m_body += "\\par\n";
  m_bParaOpen = false;
}

void CRTF::writeRun(const QString& text, const Env& env) {
  m_body += "{\\fs" + num(env.halfPoints);
  if (env.bold) m_body += "\\b";
  if (env.underline) m_body += "\\ul";
  m_body += ' ';
  m_body += draw::rtfEscape(text);
  m_body += '}';
}

bool CRTF::InsertString(const QString& text) {
  if (!m_bOpen) return false;
  qsizetype from = 0;
  while (from <= text.size()) {
    qsizetype nl = text.indexOf(QLatin1Char('\n'), from);
    const QString part = text.mid(from, nl < 0 ? -1 : nl - from);
    QString clean = part;
    clean.remove(QLatin1Char('\r'));
    if (!clean.isEmpty()) {
      beginContent();
      openParagraph();
      writeRun(clean, m_env);
    }
    if (nl < 0) break;
    beginContent();
    endParagraph();
    from = nl + 1;
  }
  return true;
}

int CRTF::InsertMeta(const QString& file, float cx, float cy) {
  if (!m_bOpen) return 0;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  QByteArray data = f.readAll();
  f.close();
  if (draw::looksLikeWmf(data)) return insertMetafile(data, cx, cy);

  const char* blip = "\\pngblip";
  int pw = 0, ph = 0;
  if (!pngSize(data, &pw, &ph)) {
    QBuffer buf(&data);
    QImageReader reader(&buf);
    const QByteArray format = reader.format();
    const QSize sz = reader.size();
    if (format == "jpeg" && sz.isValid() && !sz.isEmpty()) {
      blip = "\\jpegblip";
      pw = sz.width();
      ph = sz.height();
    } else {
      // Any other picture Qt reads goes in as PNG.
      QImage img;
      if (!img.loadFromData(data) || img.isNull()) return 0;
      QByteArray png;
      QBuffer out(&png);
      out.open(QIODevice::WriteOnly);
      if (!img.save(&out, "PNG")) return 0;
      data = png;
      pw = img.width();
      ph = img.height();
    }
  }

  // Shown size in twips: the given 0.01 mm, or the picture's own size.
  double wTw = double(cx) * 1440.0 / 2540.0, hTw = double(cy) * 1440.0 / 2540.0;
  if (!std::isfinite(wTw) || !std::isfinite(hTw) || wTw < 1.0 || hTw < 1.0) {
    QImage img;
    img.loadFromData(data);
    const double dpmX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 96 / 0.0254;
    wTw = pw / dpmX / 0.0254 * 1440.0;
    hTw = ph / dpmY / 0.0254 * 1440.0;
  }
  const qint64 goalW = std::clamp<qint64>(qint64(std::lround(wTw)), 1, 31680);  // at most 22 inches, as Word allows
  const qint64 goalH = std::clamp<qint64>(qint64(std::lround(hTw)), 1, 31680);

  writePicture(QByteArray(blip) + "\\picw" + num(pw) + "\\pich" + num(ph), goalW, goalH, data);
  return 1;
}

int CRTF::insertMetafile(const QByteArray& file, float cx, float cy) {
  QSizeF placeable;
  const QByteArray wmf = draw::wmfWithoutPlaceableHeader(file, &placeable);
  if (!draw::readWmf(wmf, nullptr, nullptr)) return 0;
  // Shown size in 0.01 mm: the given one, else the placeable header's, else
  // the window's extent read as twips (the unit of our own metafiles).
  double w = cx, h = cy;
  if (!std::isfinite(w) || !std::isfinite(h) || w < 1.0 || h < 1.0) {
    const QSize ext = draw::wmfWindowExtent(wmf);
    w = placeable.isValid() ? placeable.width() : std::abs(ext.width()) * 2540.0 / 1440.0;
    h = placeable.isValid() ? placeable.height() : std::abs(ext.height()) * 2540.0 / 1440.0;
    if (w < 1.0 || h < 1.0) return 0;
  }
  const qint64 goalW = std::clamp<qint64>(qint64(std::lround(w * 1440.0 / 2540.0)), 1, 31680);
  const qint64 goalH = std::clamp<qint64>(qint64(std::lround(h * 1440.0 / 2540.0)), 1, 31680);
  // An anisotropic metafile (8): its window is stretched over \picw x \pich,
  // given in 0.01 mm.
  writePicture("\\wmetafile8\\picw" + num(std::llround(w)) + "\\pich" + num(std::llround(h)), goalW, goalH, wmf);
  return 1;
}

void CRTF::writePicture(const QByteArray& kind, qint64 goalW, qint64 goalH, const QByteArray& data) {
  beginContent();
  openParagraph();
  m_body += "{\\pict" + kind + "\\picwgoal" + num(goalW) + "\\pichgoal" + num(goalH) + "\n";
  const QByteArray hex = data.toHex();
  for (qsizetype i = 0; i < hex.size(); i += 128) {
    m_body += hex.mid(i, 128);
    m_body += '\n';
  }
  m_body += '}';
}

int CRTF::InsertTable(const CEasyTableWnd& table, int left, int right, int linesBefore, int linesAfter,
                      int ruleValues) {
  if (!m_bOpen || table.GetRowCount() < 1 || table.GetColCount() < 1) return 0;
  beginContent();
  if (m_bParaOpen) endParagraph();
  for (int i = 0; i < std::min(linesBefore, 100); ++i) endParagraph();

  const std::vector<int>& pos = table.Positions();
  const int cols = table.GetColCount();
  const double span = double(pos.back() - pos.front());
  const double x0 = std::max(0, left) * kCellTwips;
  const double x1 = right > left ? right * kCellTwips : x0 + span / 8.0 * kCellTwips;
  std::vector<qint64> bounds(size_t(cols) + 1);
  for (int i = 0; i <= cols; ++i) {
    const double f = span > 0 ? (pos[size_t(i)] - pos.front()) / span : double(i) / cols;
    bounds[size_t(i)] = std::llround(x0 + f * (x1 - x0));
  }
  const bool ruled = (table.GetFlags() & CEasyTableWnd::kRuled) != 0;
  int tableHalfPoints = m_env.halfPoints;

  // A column too narrow for one of its texts is widened to hold it on one
  // line: a value broken over two lines of its cell misreads. The table grows
  // to the right, and moves left when it would pass the printable width.
  // Wider than the printable width even so, the extent's share of every
  // column shrinks to fit and the table's text is set smaller until the
  // widened columns fit too; at the smallest size its texts wrap in columns
  // shared out in proportion.
  {
    const qint64 printable = m_paper.width() - m_margins.left() - m_margins.right();
    std::vector<qint64> given(static_cast<size_t>(cols));
    for (int c = 1; c <= cols; ++c) given[size_t(c - 1)] = bounds[size_t(c)] - bounds[size_t(c - 1)];
    auto widthsAt = [&](int halfPoints, double share) {
      std::vector<qint64> widths(static_cast<size_t>(cols));
      for (int c = 1; c <= cols; ++c) {
        double need = 0;
        auto fit = [&](const QString& text, bool bold) {
          if (!text.trimmed().isEmpty()) need = std::max(need, textTwips(text, halfPoints, bold));
        };
        fit(table.Headers().value(c - 1), true);
        for (int r = 1; r <= table.GetRowCount(); ++r)
          if (const CEasyCell* cell = table.GetCell(r, c)) fit(cell->m_strText, m_env.bold);
        const qint64 g = qint64(std::floor(double(given[size_t(c - 1)]) * share));
        widths[size_t(c - 1)] = need > 0 ? std::max(g, qint64(std::ceil(need)) + 2 * kCellGapTwips + 30) : g;
      }
      return widths;
    };
    auto total = [](const std::vector<qint64>& w) { return std::accumulate(w.begin(), w.end(), qint64(0)); };
    std::vector<qint64> widths = widthsAt(tableHalfPoints, 1.0);
    if (printable > 0 && total(widths) > printable) {
      const qint64 extent = total(given);
      const double share = extent > printable ? double(printable) / double(extent) : 1.0;
      constexpr int kSmallestHalfPoints = 12;  // 6 pt
      for (int hp = tableHalfPoints; hp >= std::min(kSmallestHalfPoints, tableHalfPoints); --hp) {
        tableHalfPoints = hp;
        widths = widthsAt(hp, share);
        if (total(widths) <= printable) break;
      }
      if (total(widths) > printable) {
        // Still too wide: the columns keep their proportions and wrap.
        const double f = double(printable) / double(total(widths));
        for (qint64& w : widths) w = qint64(std::floor(double(w) * f));
      }
    }
    for (int c = 1; c <= cols; ++c) bounds[size_t(c)] = bounds[size_t(c - 1)] + widths[size_t(c - 1)];
    const qint64 shift = std::min(bounds.front(), bounds.back() - printable);
    if (shift > 0)
      for (qint64& b : bounds) b -= shift;
  }
  const QByteArray size = num(tableHalfPoints);

  auto writeRow = [&](auto cellAt, bool heading) {
    m_body += "\\trowd\\trgaph" + num(kCellGapTwips) + "\\trleft" + num(bounds[0]) + "\\trql\n";
    for (int c = 1; c <= cols; ++c) {
      const CEasyCell* cell = cellAt(c);
      const bool value = cell && cell->m_nValueFlag != 0;
      if (ruled) {
        m_body +=
            QByteArray("\\clbrdrt") + kBorder + "\\clbrdrl" + kBorder + "\\clbrdrb" + kBorder + "\\clbrdrr" + kBorder;
      } else if (value && ruleValues) {
        m_body += QByteArray("\\clbrdrb") + kBorder;
      }
      m_body += "\\cellx" + num(bounds[size_t(c)]) + "\n";
    }
    for (int c = 1; c <= cols; ++c) {
      const CEasyCell* cell = cellAt(c);
      const bool value = cell && cell->m_nValueFlag != 0;
      m_body += "\\pard\\intbl\\plain\\f0\\fs" + size + ((heading || value) ? "\\qc " : "\\ql ");
      if (cell && !cell->m_strText.isEmpty()) {
        Env env = m_env;
        env.halfPoints = tableHalfPoints;
        env.underline = false;  // a value's rule is its cell border
        env.bold = m_env.bold || heading;
        writeRun(cell->m_strText, env);
      }
      m_body += "\\cell\n";
    }
    m_body += "\\row\n";
  };

  if (!table.Headers().isEmpty()) {
    std::vector<CEasyCell> heads(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) heads[size_t(c)].m_strText = table.Headers().value(c);
    writeRow([&](int c) { return &heads[size_t(c - 1)]; }, true);
  }
  for (int r = 1; r <= table.GetRowCount(); ++r) writeRow([&](int c) { return table.GetCell(r, c); }, false);
  m_body += "\\pard\\plain\n";
  m_bParaOpen = false;
  for (int i = 0; i < std::min(linesAfter, 100); ++i) endParagraph();
  return 1;
}

void CRTF::StartNewPage() {
  if (m_bOpen) ++m_nPendingBreaks;
}
