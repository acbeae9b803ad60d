// The PDF text repair on pages of arbitrary lines: whatever is drawn and
// noted, a character read back from a line is one drawn on that line (as
// often at most). A glyph given the text of a character drawn elsewhere (on
// another page, in another face, in another line) reads where it was drawn
// as that character, and stops the run.
//
// Input: UTF-8 text; "\f" starts a page, "\n" a line. A line's first
// character, a digit d, picks its face (d % 3) and how it is drawn (d / 3):
// visibly with its words noted, visibly unnoted, or in no colour over
// nothing with its text noted as outline text. Any other first character
// draws the line visibly and noted in the first face.
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/ui/PdfTextLayer.h"

namespace {

enum class Way { Noted, Unnoted, Outline };

struct Line {
  int face = 0;
  Way way = Way::Noted;
  QString text;
};

constexpr int kMaxPages = 4, kMaxLines = 6, kMaxChars = 24;
constexpr int kDpi = 300, kTop = 200, kStep = 100, kPixelSize = 50;

QList<QList<Line>> pagesOf(const QByteArray& bytes) {
  QList<QList<Line>> pages;
  for (const QString& page : QString::fromUtf8(bytes).split(QLatin1Char('\f')).mid(0, kMaxPages)) {
    QList<Line> lines;
    for (QString text : page.split(QLatin1Char('\n')).mid(0, kMaxLines)) {
      Line line;
      if (!text.isEmpty() && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('8')) {
        const int d = text[0].unicode() - '0';
        line.face = d % 3;
        line.way = static_cast<Way>(d / 3);
        text.remove(0, 1);
      }
      // Whole characters only: a cut surrogate pair is no character.
      const QList<uint> ucs = text.toUcs4().mid(0, kMaxChars);
      line.text = QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()), ucs.size());
      lines.append(line);
    }
    pages.append(lines);
  }
  return pages;
}

bool writePages(const QString& path, const QList<QList<Line>>& pages) {
  static const QStringList faces = {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Serif CJK SC"),
                                    QStringLiteral("Noto Sans CJK SC")};
  ui::PdfFileBeside file(path);
  if (!file.ready()) return false;
  QPdfWriter pdf(file.path());
  file.watch(&pdf);
  pdf.setResolution(kDpi);
  QPainter p;
  if (!p.begin(&pdf)) return false;
  for (qsizetype i = 0; i < pages.size(); ++i) {
    if (i > 0 && !ui::newPage(&pdf, &p)) return false;
    for (qsizetype k = 0; k < pages[i].size(); ++k) {
      const Line& line = pages[i][k];
      QFont f(faces[line.face]);
      f.setPixelSize(kPixelSize);
      ui::plainGlyphs(&f);
      p.setFont(f);
      const QPointF at(100, kTop + kStep * k);
      p.save();
      if (line.way == Way::Noted) ui::noteDrawnText(&p, line.text);
      if (line.way == Way::Outline) {
        p.setPen(QPen(QColor(0, 0, 0, 0)));
        ui::noteOutlineText(&p, line.text);
      }
      p.drawText(at, line.text);
      p.restore();
    }
  }
  return p.end() && file.finish();
}

QHash<uint, int> beyondBmp(const QString& text) {
  QHash<uint, int> out;
  for (const char32_t c : text.toUcs4())
    if (c > 0xFFFF) ++out[uint(c)];
  return out;
}

// The words pdftotext reads, each with its page and the line it stands on
// (the nearest baseline to the middle of its box, which lies about a third
// of the size above the baseline).
struct ReadWord {
  int page, line;
  QString text;
};

QList<ReadWord> readWords(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  FUZZ_CHECK(p.waitForFinished(-1) && p.exitCode() == 0);
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression tag(
      QStringLiteral("<page |<word xMin=\"[-0-9.]+\" yMin=\"([-0-9.]+)\" xMax=\"[-0-9.]+\" yMax=\"([-0-9.]+)\">"
                     "([^<]*)</word>"));
  QList<ReadWord> words;
  int page = -1;
  const double pointsPerPixel = 72.0 / kDpi;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++page;
      continue;
    }
    const double middle = (m.captured(1).toDouble() + m.captured(2).toDouble()) / 2;
    const double baseline = middle + kPixelSize * pointsPerPixel / 3;
    const int line = qRound((baseline / pointsPerPixel - kTop) / kStep);
    words.append({page, line, m.captured(3)});
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::application();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QList<QList<Line>> pages = pagesOf(fuzz::bytes(data, size));
  const QString pdf = fuzz::scratch().filePath(QStringLiteral("表格.pdf"));
  FUZZ_CHECK(writePages(pdf, pages));
  QHash<QPair<int, int>, QHash<uint, int>> drawn;
  for (qsizetype i = 0; i < pages.size(); ++i)
    for (qsizetype k = 0; k < pages[i].size(); ++k) drawn[{int(i), int(k)}] = beyondBmp(pages[i][k].text);
  for (const ReadWord& w : readWords(pdf)) {
    QHash<uint, int>& left = drawn[{w.page, w.line}];
    const QHash<uint, int> read = beyondBmp(w.text);
    for (auto c = read.cbegin(); c != read.cend(); ++c) {
      left[c.key()] -= c.value();
      if (left[c.key()] < 0)
        std::fprintf(stderr, "page %d line %d reads U+%X in \"%s\"\n", w.page + 1, w.line + 1, c.key(),
                     qPrintable(w.text));
      FUZZ_CHECK(left[c.key()] >= 0);
    }
  }
  return 0;
}
