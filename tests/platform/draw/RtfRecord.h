#pragma once
// A test record written the way the record writers of the results program
// write theirs: a centred bold title, a header table of Chinese labels and
// values, the picture of a grid page, a second page with a rule, underlined
// staff lines and a picture again. Shared by the writer and output tests.

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include "platform/draw/EasyTable.h"
#include "platform/draw/Rtf.h"
#include "platform/draw/Wmf.h"

namespace rtftest {

// A grid page picture: ruled lines on white, wide as a page less margins.
inline bool makePagePicture(const QString& path, int w = 760, int h = 380) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 2));
  for (int x = 10; x < w; x += 75) p.drawLine(x, 10, x, h - 10);
  for (int y = 10; y < h; y += 30) p.drawLine(10, y, w - 10, y);
  p.end();
  return img.save(path, "PNG");
}

// Texts of the metafile page picture.
inline QStringList metafileTexts() {
  return {QStringLiteral("含水率(%)"), QStringLiteral("ZK1-4"), QStringLiteral("21.8"), QStringLiteral("T04")};
}

// A grid page as a Windows metafile (Wmf.h): a frame, rules and the texts
// of metafileTexts() in cells, 760 x 120 pixels.
inline bool makePageMetafile(const QString& path) {
  draw::CWmfDevice device(QSize(760, 120));
  QPainter p(&device);
  p.setPen(QPen(Qt::black, 2));
  p.drawRect(QRectF(1, 1, 758, 118));
  p.setPen(QPen(Qt::black, 0.5));
  for (int x = 190; x < 760; x += 190) p.drawLine(x, 1, x, 119);
  QFont f(QStringLiteral("Noto Serif CJK SC"));
  f.setPixelSize(16);
  p.setFont(f);
  const QStringList texts = metafileTexts();
  for (int i = 0; i < texts.size(); ++i) p.drawText(QPointF(20 + 190 * i, 66), texts[i]);
  p.end();
  return device.Save(path);
}

// Texts the record holds, for the checks.
inline QStringList recordTexts() {
  return {QStringLiteral("直剪试验记录"), QStringLiteral("工程名称"), QStringLiteral("滨江花园二期"),
          QStringLiteral("试样编号"),     QStringLiteral("ZK1 - 3"),  QStringLiteral("慢剪Cq"),
          QStringLiteral("12.3kPa"),      QStringLiteral("25.1°"),    QStringLiteral("无侧限抗压强度试验记录"),
          QStringLiteral("试验者"),       QStringLiteral("王小明"),   QStringLiteral("校核者")};
}

// Writes the two-page record; the picture is a PNG file; the page width
// (0.01 mm) is the width the record lays its lines out for.
inline bool writeRecord(const QString& path, const QString& picture, float pageWidth = 19000.0f) {
  CRTF rtf;
  if (!rtf.Open(path)) return false;
  const int t24 = int(pageWidth * 0.01 / 2.25), t28 = int(pageWidth * 0.01 / 2.78);
  const QString name = QStringLiteral("滨江花园二期");
  const int nameCol = draw::gbkLength(name) > 10 ? 8 * draw::gbkLength(name) : 80;

  // Page 1: title, header table, picture.
  const QString title = QStringLiteral("直剪试验记录");
  rtf.SetCurZiGao(28);
  rtf.SetCurBold(1);
  rtf.InsertText(QStringLiteral("%s%s"), QString((t28 - draw::gbkLength(title)) / 2, QLatin1Char(' ')), title);
  rtf.SetCurZiGao(24);
  rtf.SetCurBold(0);
  rtf.InsertText(QStringLiteral("%\n"));
  int pos[] = {0, 80, nameCol, 30, 88, 100, -1};
  CEasyTableWnd::LieWid2LiePos(pos);
  CEasyTableWnd t;
  t.IniEasyTable(6, 0, pos, nullptr);
  const char* labels[6][2] = {{"工程名称 ", "试验者 "}, {"试样编号 ", "计算者 "}, {"试验日期 ", "校核者 "},
                              {"慢剪Cq ", "慢剪фq "},   {"快剪Cq ", "快剪фq "},   {"固结快剪Cq ", "固结快剪фq "}};
  const QString values[6][2] = {{name, QStringLiteral("王小明")},
                                {QStringLiteral("ZK1 - 3"), QStringLiteral("李四")},
                                {QStringLiteral("2024-05-06"), QString()},
                                {QStringLiteral("%.1fkPa"), QStringLiteral("%.1f°")},
                                {QString(), QString()},
                                {QString(), QString()}};
  for (int r = 0; r < 6; ++r) {
    t.AddText(r + 1, 1, QString::fromUtf8(labels[r][0]));
    t.AddText(r + 1, 4, QString::fromUtf8(labels[r][1]));
    if (r == 3) {
      t.AddText(4, 2, values[r][0], 12.34f)->m_nValueFlag = 1;
      t.AddText(4, 5, values[r][1], 25.06f)->m_nValueFlag = 1;
    } else {
      t.AddText(r + 1, 2, QStringLiteral("%s"), values[r][0])->m_nValueFlag = 1;
      t.AddText(r + 1, 5, QStringLiteral("%s"), values[r][1])->m_nValueFlag = 1;
    }
  }
  const int tw = pos[5] / 8;
  const int left = (t24 - tw) / 2;
  rtf.InsertTable(t, left, left + tw + 5, 0, 0, 1);
  if (rtf.InsertMeta(picture, pageWidth, pageWidth / 2) != 1) return false;
  rtf.InsertText(QStringLiteral("    "));
  rtf.StartNewPage();

  // Page 2: title, dashed rule, staff lines with underlined values.
  const QString title2 = QStringLiteral("无侧限抗压强度试验记录");
  rtf.Push_ENV();
  rtf.SetCurZiGao(28);
  rtf.SetCurBold(1);
  rtf.InsertText(QStringLiteral("%s%s\n\n"), QString((t28 - draw::gbkLength(title2)) / 2, QLatin1Char(' ')), title2);
  rtf.SetCurZiGao(24);
  rtf.SetCurBold(0);
  rtf.InsertText(QStringLiteral("%s\n"), QString(t24, QLatin1Char('-')));
  rtf.InsertText(QStringLiteral("工程名称 "));
  rtf.SetCurUnderLine(1);
  rtf.InsertText(QStringLiteral("%-15s"), name);
  rtf.SetCurUnderLine(0);
  rtf.InsertText(QStringLiteral("     试验者 "));
  rtf.SetCurUnderLine(1);
  rtf.InsertText(QStringLiteral("%-10s"), QStringLiteral("王小明"));
  rtf.SetCurUnderLine(0);
  rtf.InsertText(QStringLiteral("\n"));
  rtf.InsertText(QStringLiteral("校核者 "));
  rtf.SetCurUnderLine(1);
  rtf.InsertText(QStringLiteral("          \n"));
  rtf.Pop_ENV();
  rtf.InsertMeta(picture, pageWidth, pageWidth / 2);
  rtf.InsertText(QStringLiteral("\n"));
  rtf.StartNewPage();  // the last page break: nothing follows it
  return rtf.Close();
}

// A table of labels and values whose value columns (5 character cells) are
// narrower than their values, as the sieve block of the particle-size record
// lays them out; `texts` lists what must each stay on one line.
inline CEasyTableWnd narrowValueTable(QStringList* texts = nullptr) {
  int pos[] = {0, 105, 40, 24, 250, 40, -1};
  CEasyTableWnd::LieWid2LiePos(pos);
  CEasyTableWnd t;
  t.IniEasyTable(2, 0, pos, nullptr);
  const QString cells[2][4] = {
      {QStringLiteral("2mm筛上土质量 "), QStringLiteral("500.00g"), QStringLiteral("小于2mm的土占总土质量百分数 "),
       QStringLiteral("12.00%")},
      {QStringLiteral("固结快剪Ccq "), QStringLiteral("WM-100"), QStringLiteral("风干土质量"), QString()}};
  for (int r = 0; r < 2; ++r) {
    t.SetText(r + 1, 1, cells[r][0]);
    t.SetText(r + 1, 2, cells[r][1])->m_nValueFlag = 1;
    t.SetText(r + 1, 4, cells[r][2]);
    t.SetText(r + 1, 5, cells[r][3])->m_nValueFlag = 1;
    if (texts)
      for (const QString& c : cells[r])
        if (!c.trimmed().isEmpty()) *texts << c.trimmed();
  }
  return t;
}

// Runs a program (never through a shell); its standard output, or an empty
// array when it failed.
inline QByteArray runTool(const QString& program, const QStringList& args, bool* ok = nullptr) {
  QProcess p;
  p.start(program, args);
  // However long a loaded machine takes: the tools always end.
  const bool done = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (ok) *ok = done;
  return done ? p.readAllStandardOutput() : QByteArray();
}

// The text of a PDF as an extractor reads it: the ideographs shown, never
// the radicals that share their glyphs in the CJK fonts (工, not ⼯).
inline QString pdfText(const QString& pdf) {
  return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
}

inline int pdfPages(const QString& pdf) {
  const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdf}));
  for (const QString& line : info.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

// Whether `text` holds `part`, blanks and line ends aside: extractors put
// blanks where the font changes ("慢剪 Cq") and break lines in cells.
inline bool holds(QString text, QString part) {
  static const QRegularExpression blank(QStringLiteral("\\s+"));
  return text.remove(blank).contains(part.remove(blank));
}

// Number of pictures on the PDF's pages (pdfimages -list).
inline int pdfImageCount(const QString& pdf) {
  const QStringList lines = QString::fromUtf8(runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  int n = 0;
  for (const QString& l : lines)
    if (l.contains(QLatin1String(" image "))) ++n;
  return n;
}

}  // namespace rtftest
