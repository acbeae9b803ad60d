// The RTF writer of the test records: the RTF text it produces.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>

#include "RtfRecord.h"
#include "platform/draw/EasyTable.h"
#include "platform/draw/Rtf.h"

namespace {

// Drives CRTF through its public calls and checks the RTF it yields, taken from GetRtf while a
// writer is open or read back from the file once it is closed or destroyed. Expectations are
// literal control words, counts of them, and numbers pulled out by numbersAfter and compared with
// widths worked out in twips. Tests with a case list open a new writer per case over the same file
// name, so no case may rely on what an earlier one left. Sample records, tables and pictures come
// from rtftest and are made inside the fixture's temporary folder.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Braces balance (escaped ones aside) and close exactly at the end.
bool bracesBalance(const QByteArray& rtf) {
  // Open groups at this point. An empty document never brings it back to 0 through a '}', so it
  // ends in the false at the bottom.
  int depth = 0;
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
      continue;
    }
    if (rtf[i] == '{') ++depth;
    // The brace that brings the depth back to 0 must be the last thing but white space, so a
    // second group after the document fails.
    if (rtf[i] == '}' && --depth == 0) return rtf.mid(i + 1).trimmed().isEmpty();
    // Reached with a negative depth when a '}' comes before any '{'.
    if (depth < 0) return false;
  }
  return false;
}

// Escapes expected text with draw::rtfEscape, so checks built on it prove where a text stands, not
// that its escape is right. The literal comparison for 直试 covers the escape itself.
QByteArray u(const QString& s) { return draw::rtfEscape(s); }

// Collects, in document order, the number behind each occurrence of a control word. The digits
// must follow the word directly, so "picw" does not pick up \picwgoal, and a leading minus is
// kept.
QList<int> numbersAfter(const QByteArray& rtf, const char* word) {
  QList<int> v;
  const QRegularExpression re(QStringLiteral("\\\\%1(-?\\d+)").arg(QLatin1String(word)));
  for (auto it = re.globalMatch(QString::fromLatin1(rtf)); it.hasNext();) v << it.next().captured(1).toInt();
  return v;
}

// gtest builds a new fixture for each test, so each has its own folder, removed with its files
// when the fixture goes.
class RtfWriter : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Only joins the name to the folder; the file need not exist, which the missing-file and
  // bad-folder cases rely on.
  QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(RtfWriter, RecordIsAValidAsciiDocumentWithEscapedChinese) {
  const QString pic = path("page0.png");
  ASSERT_TRUE(rtftest::makePagePicture(pic));
  const QString file = path("直剪试验记录.rtf");
  ASSERT_TRUE(rtftest::writeRecord(file, pic));
  const QByteArray rtf = readAll(file);

  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936")) << rtf.left(60).constData();
  EXPECT_TRUE(bracesBalance(rtf));
  // The cast matters: where char is signed, a byte above 0x7F would be negative and pass the
  // comparison.
  for (const char c : rtf) ASSERT_LT(quint8(c), 0x80) << "every character above ASCII is escaped";
  // The font table: 宋体 in code page 936, Noto Serif CJK SC as its alternative.
  EXPECT_TRUE(rtf.contains("\\fcharset134 \\'cb\\'ce\\'cc\\'e5{\\*\\falt Noto Serif CJK SC};"));
  EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838\\margl566\\margr566\\margt566\\margb566"));
  // Chinese as signed 16-bit \uN? escapes: 直 U+76F4 fits, 试 U+8BD5 is negative.
  EXPECT_EQ(u(QStringLiteral("直试")), QByteArray("\\u30452?\\u-29739?"));
  // Two of these texts come out of number formats: 12.34 with %.1fkPa gives 12.3kPa, and 25.06
  // with %.1f° gives 25.1°.
  for (const QString& s : rtftest::recordTexts()) EXPECT_TRUE(rtf.contains(u(s))) << s.toStdString();
  // Title bold at 14 pt, body at 12 pt, staff values underlined.
  const qsizetype title = rtf.indexOf(u(QStringLiteral("直剪试验记录")) + "}");
  ASSERT_GT(title, 0);
  // Searching backwards from the title finds the brace that opens its run.
  const qsizetype run = rtf.lastIndexOf('{', title);
  // Nine characters, the last being the blank that ends \b. It belongs to the control word and is
  // not one of the centring blanks.
  EXPECT_EQ(rtf.mid(run, 9), QByteArray("{\\fs28\\b "));
  // The 68 is the line length at this size: 190 mm / 2.78 mm, cut to a whole number. The title
  // counts 12 because each of its six ideographs takes two GBK bytes.
  EXPECT_EQ(rtf.mid(run + 9, title - run - 9), QByteArray(28, ' '));  // centred: (68 - 12) / 2 blanks before it
  EXPECT_TRUE(rtf.contains("{\\fs24 " + u(QStringLiteral("工程名称 ")) + "}"));
  // %-10s pads by GBK length: three ideographs count as 6, which leaves four blanks rather than
  // seven.
  EXPECT_TRUE(rtf.contains("{\\fs24\\ul " + u(QStringLiteral("王小明")) + "    }"));
  EXPECT_TRUE(rtf.contains("{\\fs24\\ul           }\\par"));  // ten underlined blanks for a missing name
  // One page break between the two pages; the last break is not written.
  EXPECT_EQ(rtf.count("\\page"), 1);
  EXPECT_EQ(rtf.count("\\pngblip"), 2);
  // Six table rows. \trowd is not counted, since the backslash must stand right before "row".
  EXPECT_EQ(rtf.count("\\row"), 6);
}

TEST_F(RtfWriter, TextSettingsFollowTheCallsAndTheEnvironmentStack) {
  CRTF rtf;
  ASSERT_TRUE(rtf.Open(path("env.rtf")));
  EXPECT_EQ(rtf.GetCurZiGao(), 24);
  rtf.SetCurZiGao(0);  // refused
  // Both refused sizes must leave the default of 24 half-points in place, not a clamped value.
  rtf.SetCurZiGao(99999);
  EXPECT_EQ(rtf.GetCurZiGao(), 24);
  rtf.Pop_ENV();  // nothing saved: nothing changes
  EXPECT_EQ(rtf.GetCurZiGao(), 24);

  rtf.SetCurZiGao(28);
  rtf.SetCurBold(1);
  rtf.Push_ENV();
  rtf.SetCurZiGao(24);
  rtf.SetCurBold(0);
  rtf.SetCurUnderLine(1);
  // Second level of the stack. The first Pop_ENV has to bring back underline 1 and size 24, the
  // second size 28, bold and no underline.
  rtf.Push_ENV();
  rtf.SetCurUnderLine(0);
  rtf.Pop_ENV();
  EXPECT_EQ(rtf.GetCurUnderLine(), 1);
  EXPECT_EQ(rtf.GetCurZiGao(), 24);
  rtf.Pop_ENV();
  EXPECT_EQ(rtf.GetCurZiGao(), 28);
  EXPECT_EQ(rtf.GetCurBold(), 1);
  EXPECT_EQ(rtf.GetCurUnderLine(), 0);

  // Lines: "\n" ends a paragraph, "%\n" too; an empty line takes the current size.
  rtf.InsertText(QStringLiteral("A{b}\\c\tz%\n"));
  rtf.SetCurZiGao(24);
  rtf.SetCurBold(0);
  // The leading line end closes an empty paragraph, which must carry size 24 although the line
  // before it was set at 28.
  rtf.InsertText(QStringLiteral("\n%d\n"), 7);
  const QByteArray body = rtf.GetRtf();
  // Braces and the backslash are escaped, the tab becomes \tab, and the % before the line end
  // vanishes.
  EXPECT_TRUE(body.contains("\\pard\\plain\\f0\\fs28 {\\fs28\\b A\\{b\\}\\\\c\\tab z}\\par\n"));
  EXPECT_TRUE(body.contains("\\pard\\plain\\f0\\fs24 \\par\n\\pard\\plain\\f0\\fs24 {\\fs24 7}\\par\n"));
}

TEST_F(RtfWriter, TablesAreRowsWithCellBoundariesSpreadOverTheirExtent) {
  int pos[] = {0, 80, 80, 70, 70, 80, -1};  // positions 0 80 160 230 300 380
  // Turns the widths into running positions in place, up to the -1, so it must run once and before
  // IniEasyTable.
  CEasyTableWnd::LieWid2LiePos(pos);
  CEasyTableWnd t;
  ASSERT_TRUE(t.IniEasyTable(2, 0, pos, nullptr));
  t.AddText(1, 1, QStringLiteral("工程名称 "));
  // The value flag marks the cell as one to be ruled underneath. Two cells carry it, hence the two
  // bottom rules expected below.
  t.AddText(1, 2, QStringLiteral("%s"), QStringLiteral("某大厦"))->m_nValueFlag = 1;
  t.AddText(2, 4, QStringLiteral("校核者 "));
  t.AddText(2, 5, QStringLiteral("%s"), QString())->m_nValueFlag = 1;

  struct Case {
    const char* what;
    // A right edge of 0 means the table's own width: 380 units at 8 to a character cell are 47.5
    // cells, so a table starting at 3 ends at 50.5.
    int left, right, flags, ruleValues;
    double firstX, lastX;  // expected outer boundaries in character cells
    // Counts of \clbrdrb and \clbrdrt over the whole table. The ruled grid frames all 2 x 5 cells,
    // giving 10 of each.
    int bottomRules, fullFrames;
  };
  const Case cases[] = {
      {"centred, 5 cells wider", 10, 57, 0, 1, 10, 57, 2, 0},
      {"own width", 3, 0, 0, 1, 3, 3 + 380 / 8.0, 2, 0},
      {"values not ruled", 0, 47, 0, 0, 0, 47, 0, 0},
      {"ruled grid", 0, 47, CEasyTableWnd::kRuled, 1, 0, 47, 10, 10},
  };
  for (const Case& c : cases) {
    CEasyTableWnd tab = t;
    if (c.flags) {
      // The vector form of the positions needs no closing -1. The ruled table takes over the
      // columns and the first text but not the value flags, so its rules come from kRuled alone.
      const std::vector<int> p(tab.Positions());
      CEasyTableWnd ruled;
      ruled.IniEasyTable(2, c.flags, p);
      ruled.AddText(1, 1, tab.GetText(1, 1));
      tab = ruled;
    }
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(path("table.rtf")));
    rtf.InsertText(QStringLiteral("before"));  // an open line: the table starts on a new one
    ASSERT_EQ(rtf.InsertTable(tab, c.left, c.right, 0, 0, c.ruleValues), 1) << c.what;
    rtf.InsertText(QStringLiteral("after\n"));
    const QByteArray r = rtf.GetRtf();
    EXPECT_TRUE(r.contains("{\\fs24 before}\\par\n\\trowd")) << c.what;
    EXPECT_EQ(r.count("\\trowd"), 2) << c.what;
    EXPECT_EQ(r.count("\\row\n"), 2) << c.what;
    EXPECT_EQ(r.count("\\cell\n"), 10) << c.what;
    EXPECT_EQ(r.count("\\intbl"), 10) << c.what;
    // The reset after the last row takes the following text out of the table, and the text then
    // opens a paragraph of its own.
    EXPECT_TRUE(r.contains("\\row\n\\pard\\plain\n\\pard\\plain\\f0\\fs24 {\\fs24 after}")) << c.what;
    const QList<int> lefts = numbersAfter(r, "trleft");
    const QList<int> xs = numbersAfter(r, "cellx");
    ASSERT_EQ(xs.size(), 10) << c.what;
    // \trleft is the left edge of the row and each \cellx the right edge of a cell, so the fifth
    // \cellx is the table's outer right edge.
    EXPECT_EQ(lefts.value(0), std::lround(c.firstX * CRTF::kCellTwips)) << c.what;
    EXPECT_EQ(xs.value(4), std::lround(c.lastX * CRTF::kCellTwips)) << c.what;
    // Inner boundaries in proportion to the positions.
    const double span = (c.lastX - c.firstX) * CRTF::kCellTwips, x0 = c.firstX * CRTF::kCellTwips;
    // The second cell ends at position 160 of 380. One twip of tolerance allows for rounding.
    EXPECT_NEAR(xs.value(1), x0 + span * 160 / 380, 1.0) << c.what;
    EXPECT_EQ(xs.mid(0, 5), xs.mid(5, 5)) << c.what;
    EXPECT_EQ(r.count("\\clbrdrb"), c.bottomRules) << c.what;
    EXPECT_EQ(r.count("\\clbrdrt"), c.fullFrames) << c.what;
    EXPECT_TRUE(r.contains(u(QStringLiteral("工程名称 ")) + "}\\cell")) << c.what;
    rtf.Close();
  }

  // A heading row goes above row 1, bold and centred.
  {
    CEasyTableWnd headed;
    const QStringList heads{QStringLiteral("项目"), QStringLiteral("数值")};
    ASSERT_TRUE(headed.IniEasyTable(1, CEasyTableWnd::kRuled, std::vector<int>{0, 80, 160}, &heads));
    headed.AddText(1, 1, QStringLiteral("含水率"));
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(path("headed.rtf")));
    ASSERT_EQ(rtf.InsertTable(headed, 0, 20), 1);
    const QByteArray r = rtf.GetRtf();
    // One data row plus the heading row.
    EXPECT_EQ(r.count("\\row\n"), 2);
    const qsizetype head = r.indexOf("\\qc {\\fs24\\b " + u(QStringLiteral("项目")) + "}\\cell");
    const qsizetype body = r.indexOf("\\ql {\\fs24 " + u(QStringLiteral("含水率")) + "}\\cell");
    // indexOf gives -1 for a missing text, so this also proves that the heading was found.
    EXPECT_GT(head, 0);
    EXPECT_GT(body, head);
  }

  // Nothing to embed, or nowhere to write.
  CRTF rtf;
  // This writer has not been opened yet, so the table is refused.
  EXPECT_EQ(rtf.InsertTable(t, 0, 47), 0);
  ASSERT_TRUE(rtf.Open(path("empty.rtf")));
  EXPECT_EQ(rtf.InsertTable(CEasyTableWnd(), 0, 47), 0);
  EXPECT_FALSE(rtf.GetRtf().contains("\\trowd"));
}

TEST_F(RtfWriter, ColumnsTooNarrowForTheirTextsAreWidened) {
  const CEasyTableWnd t = rtftest::narrowValueTable();
  const int tw = t.Positions().back() / 8;  // 57 cells, laid out over 62
  // Widths are given as if the table kept its proportions over 62 cells; the checks below compare
  // each column with that share.
  const double unit = (tw + 5) * CRTF::kCellTwips / t.Positions().back();  // twips of a table unit
  struct Case {
    const char* what;
    int left;
    bool movesLeft;
  };
  const Case cases[] = {{"at the margin", 0, false}, {"near the right edge", 40, true}};
  for (const Case& c : cases) {
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(path("narrow.rtf")));
    ASSERT_EQ(rtf.InsertTable(t, c.left, c.left + tw + 5), 1);
    const QList<int> lefts = numbersAfter(rtf.GetRtf(), "trleft");
    const QList<int> xs = numbersAfter(rtf.GetRtf(), "cellx");
    ASSERT_EQ(xs.size(), 10) << c.what;
    EXPECT_EQ(xs.mid(0, 5), xs.mid(5, 5)) << c.what;
    // The first column is measured from \trleft, the others from the cell edge before them.
    QList<int> widths{xs[0] - lefts.value(0)};
    for (int i = 1; i < 5; ++i) widths << xs[i] - xs[i - 1];
    // "500.00g" and "12.00%" are seven and six half-width characters even in
    // 宋体 (120 twips each at 12 pt), besides the gaps: wider than the 40 units given.
    EXPECT_GT(widths[1], 7 * 120 + 56) << c.what;
    EXPECT_GT(widths[4], 6 * 120 + 56) << c.what;
    EXPECT_GT(widths[1], std::lround(40 * unit) + 100) << c.what;
    // The empty column and the wide label column keep their shares.
    EXPECT_NEAR(widths[2], 24 * unit, 1.5) << c.what;
    EXPECT_NEAR(widths[3], 250 * unit, 1.5) << c.what;
    // Within the printable width (A4 less 10 mm margins), moved left only when needed.
    EXPECT_LE(xs[4], 11906 - 2 * 566) << c.what;
    if (c.movesLeft) EXPECT_LT(lefts.value(0), std::lround(c.left * CRTF::kCellTwips)) << c.what;
    else EXPECT_EQ(lefts.value(0), std::lround(c.left * CRTF::kCellTwips)) << c.what;
  }
}

TEST_F(RtfWriter, ATableTooWideForThePageShrinksItsTextToFit) {
  const qint64 printable = 11906 - 2 * 566;
  struct Case {
    const char* what;
    // Four columns of 14 ideographs at 12 pt need 4 x 14 x 240 = 13440 twips, more than the 10774
    // available, while 6 per column need 5760. Sixty need 28800 even at 6 pt.
    int labelChars;  // a label of that many ideographs in each of four columns
    bool wraps;      // too long even at the smallest size
  };
  const Case cases[] = {{"fits at 12 pt", 6, false}, {"fits smaller", 14, false}, {"wraps at 6 pt", 60, true}};
  for (const Case& c : cases) {
    CEasyTableWnd t;
    ASSERT_TRUE(t.IniEasyTable(1, 0, std::vector<int>{0, 40, 80, 120, 160}));
    for (int col = 1; col <= 4; ++col) t.SetText(1, col, QString(c.labelChars, QChar(0x571F)));
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(path("wide.rtf")));
    ASSERT_EQ(rtf.InsertTable(t, 0, 20), 1);
    const QList<int> xs = numbersAfter(rtf.GetRtf(), "cellx");
    ASSERT_EQ(xs.size(), 4) << c.what;
    EXPECT_LE(xs.last(), printable) << c.what;
    EXPECT_GE(numbersAfter(rtf.GetRtf(), "trleft").value(0), 0) << c.what;
    const QList<int> sizes = numbersAfter(rtf.GetRtf(), "fs");
    // The smallest size anywhere in the document, paragraph settings included.
    const int smallest = *std::min_element(sizes.begin(), sizes.end());
    if (c.labelChars == 6) EXPECT_EQ(smallest, 24) << c.what;
    else EXPECT_LT(smallest, 24) << c.what;
    // Where the text is not set at the smallest size it stays on one line.
    if (!c.wraps) EXPECT_GE(xs[0] - numbersAfter(rtf.GetRtf(), "trleft").value(0), c.labelChars * smallest * 10) << c.what;
  }
}

TEST_F(RtfWriter, PicturesAreEmbeddedAtTheirSizeOrRefused) {
  const QString png = path("p.png");
  ASSERT_TRUE(rtftest::makePagePicture(png, 300, 150));
  QImage img(png);
  const QString jpg = path("p.jpg"), bmp = path("p.bmp"), txt = path("p.txt");
  ASSERT_TRUE(img.save(jpg, "JPEG"));
  ASSERT_TRUE(img.save(bmp, "BMP"));
  {
    // The inner block closes the file, which flushes the text before InsertMeta reads it.
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  struct Case {
    const char* what;
    QString file;
    // Size wanted in 0.01 mm. 19000 is 190 mm, or 190 / 25.4 x 1440 = 10772 twips; zero or less
    // asks for the picture's own size.
    float cx, cy;
    int result;
    const char* blip;
    int goalW, goalH;  // twips
  };
  // 300 x 150 pixels without a stored resolution show at 96 dpi: 4500 x 2250 twips.
  const int ownW = std::lround(300 / (img.dotsPerMeterX() * 0.0254) * 1440);
  const int ownH = std::lround(150 / (img.dotsPerMeterY() * 0.0254) * 1440);
  const Case cases[] = {
      {"PNG as it is", png, 19000.0f, 9500.0f, 1, "\\pngblip", 10772, 5386},
      {"JPEG as it is", jpg, 2540.0f, 1270.0f, 1, "\\jpegblip", 1440, 720},
      {"BMP becomes PNG", bmp, 2540.0f, 1270.0f, 1, "\\pngblip", 1440, 720},
      {"no size: its own", png, 0.0f, -1.0f, 1, "\\pngblip", ownW, ownH},
      {"not a picture", txt, 1000.0f, 1000.0f, 0, nullptr, 0, 0},
      {"missing file", path("none.png"), 1000.0f, 1000.0f, 0, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(path("pict.rtf")));
    EXPECT_EQ(rtf.InsertMeta(c.file, c.cx, c.cy), c.result) << c.what;
    const QByteArray r = rtf.GetRtf();
    if (!c.result) {
      EXPECT_FALSE(r.contains("\\pict")) << c.what;
      continue;
    }
    EXPECT_TRUE(r.contains(c.blip)) << c.what;
    EXPECT_EQ(numbersAfter(r, "picwgoal").value(0), c.goalW) << c.what;
    EXPECT_EQ(numbersAfter(r, "pichgoal").value(0), c.goalH) << c.what;
    EXPECT_EQ(numbersAfter(r, "picw").value(0), 300) << c.what;
    EXPECT_EQ(numbersAfter(r, "pich").value(0), 150) << c.what;
    // The hex data is the file itself (PNG, JPEG), or a PNG of the picture.
    const qsizetype at = r.indexOf("\\pichgoal");
    // The hex starts on the line after \pichgoal and runs to the group's closing brace. fromHex
    // skips the line breaks inside it.
    const qsizetype start = r.indexOf('\n', at) + 1;
    const QByteArray data = QByteArray::fromHex(r.mid(start, r.indexOf('}', start) - start));
    if (c.file != bmp) {
      EXPECT_EQ(data, readAll(c.file)) << c.what;
    } else {
      EXPECT_TRUE(data.startsWith("\x89PNG")) << c.what;
      EXPECT_EQ(QImage::fromData(data).size(), QSize(300, 150)) << c.what;
    }
  }
  CRTF closed;
  EXPECT_EQ(closed.InsertMeta(png, 1000, 1000), 0);
}

TEST_F(RtfWriter, MetafilesGoInAsWindowsMetafilesWithoutAPlaceableHeader) {
  const QString wmf = path("page0.wmf");
  ASSERT_TRUE(rtftest::makePageMetafile(wmf));
  const QByteArray records = readAll(wmf);
  // The same metafile behind a placeable header of 4 x 0.5 inches.
  QByteArray placeable(22, '\0');
  qToLittleEndian<quint32>(0x9AC6CDD7u, placeable.data());
  // Right edge at byte 10, bottom at 12, units per inch at 14: 5760 / 1440 is 4 inches and 720 /
  // 1440 half an inch. Left, top and the checksum stay zero, and the size must still be taken from
  // here.
  qToLittleEndian<qint16>(5760, placeable.data() + 10);
  qToLittleEndian<qint16>(720, placeable.data() + 12);
  qToLittleEndian<quint16>(1440, placeable.data() + 14);
  const QString withHeader = path("placeable.wmf"), broken = path("broken.wmf");
  // The broken file keeps just the first 60 bytes, so its records run past the end and it must be
  // refused.
  for (const auto& [file, bytes] : {std::pair{withHeader, placeable + records}, std::pair{broken, records.left(60)}}) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  struct Case {
    const char* what;
    QString file;
    float cx, cy;
    int result;
    // For a metafile \picw and \pich are in 0.01 mm, not pixels as for a PNG. Its window of 760 x
    // 15 = 11400 twips is 11400 / 1440 x 2540 = 20108.
    int picW, picH;    // 0.01 mm
    int goalW, goalH;  // twips
  };
  const Case cases[] = {
      {"at the size given", wmf, 19000.0f, 3000.0f, 1, 19000, 3000, 10772, 1701},
      // 760 x 120 pixels of 15 twips.
      {"no size: its window in twips", wmf, 0.0f, 0.0f, 1, 20108, 3175, 11400, 1800},
      {"no size: the placeable header's", withHeader, 0.0f, 0.0f, 1, 10160, 1270, 5760, 720},
      {"records past the end", broken, 1000.0f, 1000.0f, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(path("meta.rtf")));
    EXPECT_EQ(rtf.InsertMeta(c.file, c.cx, c.cy), c.result) << c.what;
    const QByteArray r = rtf.GetRtf();
    if (!c.result) {
      EXPECT_FALSE(r.contains("\\pict")) << c.what;
      continue;
    }
    EXPECT_TRUE(r.contains("{\\pict\\wmetafile8\\picw")) << c.what;
    EXPECT_FALSE(r.contains("blip")) << c.what;
    EXPECT_EQ(numbersAfter(r, "picw").value(0), c.picW) << c.what;
    EXPECT_EQ(numbersAfter(r, "pich").value(0), c.picH) << c.what;
    EXPECT_EQ(numbersAfter(r, "picwgoal").value(0), c.goalW) << c.what;
    EXPECT_EQ(numbersAfter(r, "pichgoal").value(0), c.goalH) << c.what;
    // The records as they are, without the placeable header.
    const qsizetype at = r.indexOf("\\pichgoal");
    const qsizetype start = r.indexOf('\n', at) + 1;
    // Holds for the file with a placeable header too: its 22 bytes are dropped and the records
    // behind it stay unchanged.
    EXPECT_EQ(QByteArray::fromHex(r.mid(start, r.indexOf('}', start) - start)), records) << c.what;
  }
}

TEST_F(RtfWriter, PageBreaksSeparatePagesAndNeverEndTheRecord) {
  CRTF rtf;
  ASSERT_TRUE(rtf.Open(path("pages.rtf")));
  rtf.StartNewPage();  // before anything: the record begins with an empty page
  rtf.InsertText(QStringLiteral("A\n"));
  rtf.StartNewPage();
  rtf.StartNewPage();  // a specimen without data: an empty page between
  rtf.InsertText(QStringLiteral("B"));
  rtf.StartNewPage();
  int pos[] = {0, 80, -1};
  CEasyTableWnd t;
  t.IniEasyTable(1, 0, pos);
  rtf.InsertTable(t, 0, 10);
  rtf.StartNewPage();
  rtf.StartNewPage();
  ASSERT_TRUE(rtf.Close());
  const QByteArray r = readAll(path("pages.rtf"));
  // Six calls, four breaks: a break is written once something follows it, so the last two are
  // dropped.
  EXPECT_EQ(r.count("\\page"), 4);
  // Breaks waiting for text go into the paragraph of that text, one after the other.
  EXPECT_TRUE(r.contains("\\pard\\plain\\f0\\fs24 \\page \\page {\\fs24 B}"));
  // Before a table the break needs a paragraph of its own, closed ahead of \trowd.
  EXPECT_TRUE(r.contains("{\\fs24 B}\\par\n\\pard\\plain\\f0\\fs24 \\page \\par\n\\trowd"));
  EXPECT_TRUE(r.endsWith("\\row\n\\pard\\plain\n}\n"));
}

TEST_F(RtfWriter, FilesAreCreatedByOpenAndCompletedEvenWithoutClose) {
  CRTF never;
  EXPECT_FALSE(never.Close());
  // InsertText fails on a writer that was never opened, unlike on one whose Open failed, as
  // checked at the end of this test.
  EXPECT_FALSE(never.InsertText(QStringLiteral("x")));

  const QString file = path("given-up.rtf");
  {
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(file));
    EXPECT_TRUE(QFile::exists(file));  // made at once, even while empty
    EXPECT_EQ(readAll(file).size(), 0);
    rtf.InsertText(QStringLiteral("部分记录\n"));
  }  // a writer given up without Close
  const QByteArray r = readAll(file);
  EXPECT_TRUE(bracesBalance(r));
  EXPECT_TRUE(r.contains(u(QStringLiteral("部分记录"))));

  CRTF bad;
  EXPECT_FALSE(bad.Open(path("no/such/folder/x.rtf")));
  // After a failed Open text is still accepted, so InsertText's result does not show that the
  // record can be saved; Open and Close do.
  EXPECT_TRUE(bad.InsertText(QStringLiteral("harmless\n")));
  EXPECT_FALSE(bad.Close());
}

TEST_F(RtfWriter, PaperAndMarginsGoIntoTheDocument) {
  CRTF rtf;
  ASSERT_TRUE(rtf.Open(path("paper.rtf")));
  // QMargins takes left, top, right, bottom. Paper wider than it is high also brings \landscape.
  rtf.SetPaper(QSize(16838, 11906), QMargins(850, 566, 850, 566));
  // The refused size must leave the paper and margins set just before untouched.
  rtf.SetPaper(QSize(100, 100), QMargins());  // no paper: ignored
  const QByteArray r = rtf.GetRtf();
  EXPECT_TRUE(r.contains("\\paperw16838\\paperh11906\\margl850\\margr850\\margt566\\margb566\\landscape"));
}

}  // namespace
