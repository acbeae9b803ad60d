// Reading our RTF back, printing it, and what outside readers make of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "RtfRecord.h"
#include "platform/draw/RtfPrint.h"
#include "platform/draw/RtfReader.h"
#include "platform/draw/Wmf.h"
#include "platform/draw/WmfTextObject.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedBoxes.h"

namespace {

class RtfRecordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    picture = dir.filePath(QStringLiteral("page0.png"));
    ASSERT_TRUE(rtftest::makePagePicture(picture));
    record = dir.filePath(QStringLiteral("直剪试验记录.rtf"));
    ASSERT_TRUE(rtftest::writeRecord(record, picture));
  }
  QTemporaryDir dir;
  QString picture, record;
};

TEST_F(RtfRecordFile, ReadsBackAsParagraphsTableAndPictures) {
  draw::RtfDocument doc;
  QString error;
  ASSERT_TRUE(draw::readRtfFile(record, &doc, &error)) << error.toStdString();
  EXPECT_EQ(doc.fonts.value(0), QStringLiteral("宋体"));
  EXPECT_EQ(draw::rtfFontFamily(doc, 0), QStringLiteral("Noto Serif CJK SC"));
  EXPECT_EQ(doc.paperTw, QSizeF(11906, 16838));
  EXPECT_EQ(doc.marginsTw, QMarginsF(566, 566, 566, 566));

  // Title first, centred with blanks, bold at 14 pt.
  ASSERT_FALSE(doc.blocks.empty());
  const draw::RtfParagraph& title = doc.blocks[0].paragraph;
  ASSERT_FALSE(title.runs.empty());
  EXPECT_EQ(title.text().trimmed(), QStringLiteral("直剪试验记录"));
  EXPECT_TRUE(title.text().startsWith(QStringLiteral("     ")));
  EXPECT_TRUE(title.runs[0].bold);
  EXPECT_EQ(title.runs[0].halfPoints, 28);

  // The header table: six rows of five cells, values ruled below.
  ASSERT_GE(doc.blocks.size(), 2u);
  const draw::RtfBlock& table = doc.blocks[1];
  ASSERT_TRUE(table.isTable);
  ASSERT_EQ(table.rows.size(), 6u);
  const draw::RtfRow& row1 = table.rows[0];
  ASSERT_EQ(row1.cells.size(), 5u);
  EXPECT_EQ(row1.cells[0].text(), QStringLiteral("工程名称 "));
  EXPECT_EQ(row1.cells[1].text(), QStringLiteral("滨江花园二期"));
  EXPECT_EQ(row1.cells[4].text(), QStringLiteral("王小明"));
  EXPECT_EQ(table.rows[3].cells[1].text(), QStringLiteral("12.3kPa"));
  EXPECT_EQ(table.rows[3].cells[4].text(), QStringLiteral("25.1°"));
  EXPECT_EQ(row1.cells[0].borders, 0u);
  EXPECT_EQ(row1.cells[1].borders, unsigned(draw::RtfDocument::kBorderBottom));
  EXPECT_EQ(row1.cells[2].borders, 0u);

  // Two pictures of the page, at 190 mm.
  ASSERT_EQ(doc.images.size(), 2u);
  EXPECT_EQ(doc.images[0].size(), QSize(760, 380));
  int pictures = 0;
  for (const draw::RtfBlock& b : doc.blocks)
    for (const draw::RtfRun& r : b.paragraph.runs)
      if (r.image >= 0) {
        ++pictures;
        EXPECT_NEAR(r.widthTw, 19000 * 1440 / 2540.0, 1.0);
        EXPECT_NEAR(r.heightTw, 9500 * 1440 / 2540.0, 1.0);
      }
  EXPECT_EQ(pictures, 2);
  EXPECT_EQ(doc.pageBreakCount(), 1);

  // Every text of the record, the underlined staff lines too.
  const QString text = doc.plainText();
  for (const QString& s : rtftest::recordTexts()) EXPECT_TRUE(text.contains(s)) << s.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("试验者 王小明    \n")));
}

TEST(RtfReader, ReadsWhatOtherWritersPutInAndRefusesWhatIsNoRtf) {
  struct Case {
    const char* what;
    QByteArray rtf;
    QString text;
  };
  const Case cases[] = {
      {"code page 936 bytes", "{\\rtf1\\ansi\\ansicpg936 \\'b2\\'e2\\'ca\\'d4 ok\\par}", QStringLiteral("测试 ok\n")},
      {"\\uc2 skips two fallback bytes", "{\\rtf1\\ansi\\ansicpg936\\uc2 \\u27979\\'b2\\'e2x\\par}",
       QStringLiteral("测x\n")},
      {"unknown destinations skipped", "{\\rtf1{\\*\\unknown hidden}{\\info{\\title t}}{\\colortbl;\\red0;}seen\\par}",
       QStringLiteral("seen\n")},
      {"Word's picture wrapper", "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict junk}b\\par}",
       QStringLiteral("ab\n")},
      {"missing closing brace", "{\\rtf1 {\\b bold} tail", QStringLiteral("bold tail\n")},
      {"line and tab", "{\\rtf1 a\\line b\\tab c\\par}", QStringLiteral("a") + QChar::LineSeparator + "b\tc\n"},
  };
  for (const Case& c : cases) {
    draw::RtfDocument doc;
    ASSERT_TRUE(draw::parseRtf(c.rtf, &doc)) << c.what;
    EXPECT_EQ(doc.plainText(), c.text) << c.what;
  }
  draw::RtfDocument doc;
  QString error;
  EXPECT_FALSE(draw::parseRtf("plain text, no RTF", &doc, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(draw::readRtfFile(QStringLiteral("/no/such/file.rtf"), &doc));
}

// Control words beyond any page are clamped to one, so that no size, sum or
// difference of them overflows on reading or laying out.
// What a word processor writes of a record: the font's name in the code
// page of its character set (宋体 in Shift-JIS, or in GBK without the
// document saying so), and a character beyond the BMP as its two halves,
// unsigned or signed, with or without a fallback after each.
TEST(RtfReader, AWordProcessorsFontNamesAndCharactersReadAsWritten) {
  struct Case {
    const char* what;
    QByteArray rtf;
    QString font;  // of \f1
    QString text;
  };
  const QString yoshi = QStringLiteral("T𠮷3\n");
  const Case cases[] = {
      {"Shift-JIS name", "{\\rtf1\\ansi{\\fonttbl{\\f1\\froman\\fprq2\\fcharset128 \\'91\\'76\\'91\\'cc;}}\\f1 x\\par}",
       QStringLiteral("宋体"), QStringLiteral("x\n")},
      {"GBK name, no code page", "{\\rtf1\\ansi{\\fonttbl{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f1 x\\par}",
       QStringLiteral("宋体"), QStringLiteral("x\n")},
      {"Western name", "{\\rtf1\\ansi{\\fonttbl{\\f1\\froman\\fcharset0 Times New Roman;}}\\f1 x\\par}",
       QStringLiteral("Times New Roman"), QStringLiteral("x\n")},
      {"halves, \\uc0 then \\uc1", "{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset0 A;}}T\\uc0 \\u55362\\uc1 \\u57271\\'3f3\\par}",
       QStringLiteral("A"), yoshi},
      {"signed halves", "{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset0 A;}}T\\u-10174?\\u-8265?3\\par}", QStringLiteral("A"),
       yoshi},
      {"halves in groups of their own", "{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset0 A;}}T{\\u55362\\'3f}{\\u57271\\'3f}3\\par}",
       QStringLiteral("A"), yoshi},
  };
  for (const Case& c : cases) {
    draw::RtfDocument doc;
    ASSERT_TRUE(draw::parseRtf(c.rtf, &doc)) << c.what;
    EXPECT_EQ(doc.fonts.value(1), c.font) << c.what;
    EXPECT_EQ(doc.plainText(), c.text) << c.what;
  }
  draw::RtfDocument songti;
  ASSERT_TRUE(draw::parseRtf(cases[0].rtf, &songti));
  EXPECT_EQ(draw::rtfFontFamily(songti, 1), QStringLiteral("Noto Serif CJK SC"));
}

TEST(RtfReader, ClampsControlWordsToWhatAPageHolds) {
  const QByteArray rtf =
      "{\\rtf1\\paperw2147483647\\margl-2147483648 {\\fs2147483647 big}\\par"
      "\\trowd\\trleft-2147483648\\trgaph99999999999\\cellx-2147483648\\cellx2147483647"
      "\\intbl a\\cell b\\cell c\\cell\\row}";
  draw::RtfDocument model;
  ASSERT_TRUE(draw::parseRtf(rtf, &model));
  EXPECT_EQ(model.paperTw.width(), 31680);
  EXPECT_EQ(model.marginsTw.left(), 0);
  ASSERT_EQ(model.blocks.size(), 2u);
  ASSERT_EQ(model.blocks[0].paragraph.runs.size(), 1u);
  EXPECT_EQ(model.blocks[0].paragraph.runs[0].halfPoints, 3276);
  ASSERT_TRUE(model.blocks[1].isTable);
  const draw::RtfRow& row = model.blocks[1].rows[0];
  EXPECT_EQ(row.leftTw, -31680);
  EXPECT_EQ(row.gapTw, 31680);
  ASSERT_EQ(row.cells.size(), 3u);
  EXPECT_EQ(row.cells[0].rightTw, -31680);
  EXPECT_EQ(row.cells[1].rightTw, 31680);
  EXPECT_EQ(row.cells[2].rightTw, 31680);  // a cell without a boundary: one inch on, within the page
  QTextDocument doc;
  draw::buildTextDocument(model, &doc);
  EXPECT_EQ(doc.toPlainText().remove(QChar::ObjectReplacementCharacter).simplified(), QStringLiteral("big a b c"));
}

TEST(RtfReader, BlankAlignedColumnsLineUpAsInSongti) {
  // The records align their columns with blanks counted in GBK bytes: after
  // "甲乙 " (5 bytes) and after five blanks the next character stands at the
  // same place, as ASCII is half a Chinese character wide.
  const QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
      "\\pard\\plain\\f0\\fs24 {\\fs24 \\u30002?\\u20057? X}\\par"
      "\\pard\\plain\\f0\\fs24 {\\fs24      X}\\par"
      "\\pard\\plain\\f0\\fs24 {\\fs24 ab1.5X}\\par}";
  draw::RtfDocument model;
  ASSERT_TRUE(draw::parseRtf(rtf, &model));
  QTextDocument doc;
  draw::buildTextDocument(model, &doc);
  doc.setTextWidth(20000);
  (void)doc.size();  // lays the document out
  QList<double> xs;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const int at = b.text().indexOf(QLatin1Char('X'));
    ASSERT_GE(at, 0);
    ASSERT_GT(b.layout()->lineCount(), 0);
    xs << b.layout()->lineAt(0).cursorToX(at);
  }
  ASSERT_EQ(xs.size(), 3);
  EXPECT_NEAR(xs[0], 5 * 120.0, 2.0);  // 5 half-width cells of a 12 pt (240 twips) font
  EXPECT_NEAR(xs[1], xs[0], 2.0);
  EXPECT_NEAR(xs[2], xs[0], 2.0);
}

// Dark pixels of a one-row table (label, value) as the printer draws it, at
// a tenth of a pixel per twip.
int darkPixelsOfTable(int flags, int ruleValues) {
  CEasyTableWnd t;
  t.IniEasyTable(1, flags, std::vector<int>{0, 160, 320});
  t.AddText(1, 1, QStringLiteral("试验者 "));
  t.AddText(1, 2, QStringLiteral("%s"), QString())->m_nValueFlag = 1;
  QTemporaryDir dir;
  CRTF rtf;
  rtf.Open(dir.filePath(QStringLiteral("t.rtf")));
  rtf.InsertTable(t, 0, 40, 0, 0, ruleValues);
  draw::RtfDocument model;
  draw::parseRtf(rtf.GetRtf(), &model);
  QTextDocument doc;
  draw::buildTextDocument(model, &doc);
  doc.setTextWidth(10000);
  QImage img(1100, 300, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.scale(0.1, 0.1);
  doc.drawContents(&p);
  p.end();
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 160) ++dark;
  return dark;
}

TEST(RtfReader, ValueRulesAndFramesAreDrawn) {
  // The value cell is 20 cells of 2.25 mm: 2551 twips, 255 pixels here.
  const int plain = darkPixelsOfTable(0, 0);
  const int ruledValue = darkPixelsOfTable(0, 1);
  const int framed = darkPixelsOfTable(CEasyTableWnd::kRuled, 1);
  EXPECT_GT(plain, 100);  // the label
  EXPECT_GT(ruledValue - plain, 200);
  EXPECT_GT(framed - ruledValue, 400);
}

TEST_F(RtfRecordFile, PrintsOnTheCurrentPrinterWithTextAndPictures) {
  QPrinter* printer = OvCurrentPrinter();
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer, OvCurrentPrinter());
  const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(pdf);
  const bool ok = OvPrintRtf(nullptr, record);
  printer->setOutputFileName(QString());
  printer->setOutputFormat(QPrinter::NativeFormat);
  ASSERT_TRUE(ok);
  const QString text = rtftest::pdfText(pdf);
  for (const QString& s : rtftest::recordTexts()) EXPECT_TRUE(rtftest::holds(text, s)) << s.toStdString();
  EXPECT_EQ(rtftest::pdfPages(pdf), 2);
  EXPECT_EQ(rtftest::pdfImageCount(pdf), 2);
  // The title stays on page 1, the second title on page 2.
  const QStringList pages = text.split(QLatin1Char('\f'));
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(rtftest::holds(pages[0], QStringLiteral("直剪试验记录")));
  EXPECT_TRUE(rtftest::holds(pages[1], QStringLiteral("无侧限抗压强度试验记录")));
}

TEST_F(RtfRecordFile, PrintingAFileThatIsNotThereOrNoRecordSaysSo) {
  const QString junk = dir.filePath(QStringLiteral("junk.rtf"));
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("hello");
  f.close();
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("打不开记录文件"));
  boxes.expect(QStringLiteral("不是RTF格式的记录文件"));
  EXPECT_FALSE(OvPrintRtf(nullptr, dir.filePath(QStringLiteral("missing.rtf"))));
  EXPECT_FALSE(OvPrintRtf(nullptr, junk));
}

TEST_F(RtfRecordFile, ConvertsToPdfWithThePaperOfTheFile) {
  const QString pdf = dir.filePath(QStringLiteral("record.pdf"));
  QString error;
  ASSERT_TRUE(draw::rtfFileToPdf(record, pdf, &error)) << error.toStdString();
  const QString info = QString::fromUtf8(rtftest::runTool(QStringLiteral("pdfinfo"), {pdf}));
  EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
  EXPECT_EQ(rtftest::pdfPages(pdf), 2);
  EXPECT_TRUE(rtftest::holds(rtftest::pdfText(pdf), QStringLiteral("滨江花园二期")));

  // A landscape record comes out landscape.
  CRTF rtf;
  const QString wide = dir.filePath(QStringLiteral("wide.rtf"));
  ASSERT_TRUE(rtf.Open(wide));
  rtf.SetPaper(QSize(16838, 11906), QMargins(566, 566, 566, 566));
  rtf.InsertText(QStringLiteral("横向记录\n"));
  ASSERT_TRUE(rtf.Close());
  const QString widePdf = dir.filePath(QStringLiteral("wide.pdf"));
  ASSERT_TRUE(draw::rtfFileToPdf(wide, widePdf));
  const QString wideInfo = QString::fromUtf8(rtftest::runTool(QStringLiteral("pdfinfo"), {widePdf}));
  EXPECT_TRUE(wideInfo.contains(QStringLiteral("842 x 595"))) << wideInfo.toStdString();
}

// A letter with a combining accent, and a character beyond the BMP in an
// underlined value, read in the PDF's text as the page shows them, in
// whatever face the record names: one that cannot place the accent (the
// record's 宋体, so named in GBK or in Shift-JIS) and one that places it
// itself, raising it for a capital (DejaVu); a line in each, on one page.
TEST(RtfRecordText, ALetterWithAnAccentReadsBackInWhateverFaceTheRecordNames) {
  QTemporaryDir dir;
  const QByteArray faces[] = {"\\fcharset134 \\'cb\\'ce\\'cc\\'e5", "\\fcharset128 \\'91\\'76\\'91\\'cc",
                              "\\fcharset0 DejaVu Sans", "\\fcharset0 DejaVu Serif"};
  QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl";
  for (int f = 0; f < 4; ++f) rtf += "{\\f" + QByteArray::number(f) + "\\froman " + faces[f] + ";}";
  rtf += "}";
  for (int f = 0; f < 4; ++f)
    rtf += "\\f" + QByteArray::number(f) +
           "\\fs24 \\u35797?\\u39564?\\u32773? T\\u769?8 \\ul \\u24037?\\u31243?\\u8364?\\u10003? "
           "\\u241?\\u469?\\u55362?\\u57271?\\ul0  \\u35797?\\u39564?\\u32773? T\\u769?\\par ";
  rtf += "}";
  const QString record = dir.filePath(QStringLiteral("record.rtf"));
  {
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rtf);
  }
  const QString pdf = dir.filePath(QStringLiteral("record.pdf"));
  QString error;
  ASSERT_TRUE(draw::rtfFileToPdf(record, pdf, &error)) << error.toStdString();
  QStringList lines;
  for (const QString& line : rtftest::pdfText(pdf).split(QLatin1Char('\n')))
    if (!line.trimmed().isEmpty()) lines << line;
  ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
  for (const QString& line : lines)
    EXPECT_EQ(line.split(QLatin1Char(' '), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("试验者"), QStringLiteral("T\u03018"), QStringLiteral("工程€✓"),
                           QStringLiteral("ñǕ𠮷"), QStringLiteral("试验者"), QStringLiteral("T\u0301")}))
        << line.toStdString();
}

// A saved record taken through a word processor (RTF to DOCX and back, as
// the record's "edit in Word" lets a technician do) prints every character
// it shows in its PDF's text: the project name's 𠮷, the tester's T́, the
// picture's lab numbers.
TEST(RtfRecordText, ARecordTakenThroughAWordProcessorPrintsEveryCharacterInItsText) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  QTemporaryDir dir;
  const QString picture = dir.filePath(QStringLiteral("page0.wmf"));
  {
    draw::CWmfDevice device(QSize(600, 40));
    QPainter p(&device);
    QFont f(QStringLiteral("Noto Serif CJK SC"));
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QPointF(10, 25), QStringLiteral("T\u03018"));
    p.drawText(QPointF(200, 25), QStringLiteral("T𠮷3"));
    p.drawText(QPointF(400, 25), QStringLiteral("ZK1-1"));
    ASSERT_TRUE(p.end());
    ASSERT_TRUE(device.Save(picture));
  }
  const QString record = dir.filePath(QStringLiteral("含水率试验记录.rtf"));
  {
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(record));
    for (int page = 0; page < 2; ++page) {
      rtf.SetCurZiGao(28);
      rtf.SetCurBold(1);
      rtf.InsertString(QStringLiteral("          含水率试验记录\n\n"));
      rtf.SetCurZiGao(24);
      rtf.SetCurBold(0);
      rtf.InsertString(QStringLiteral("    工程名称 "));
      rtf.SetCurUnderLine(1);
      rtf.InsertString(QStringLiteral("工程€✓ ñǕ𠮷 "));
      rtf.SetCurUnderLine(0);
      rtf.InsertString(QStringLiteral("        试验者 "));
      rtf.SetCurUnderLine(1);
      rtf.InsertString(QStringLiteral("T\u0301        "));
      rtf.SetCurUnderLine(0);
      rtf.InsertString(QStringLiteral("\n"));
      ASSERT_EQ(rtf.InsertMeta(picture, 19000.0f, 1267.0f), 1);
      rtf.InsertString(QStringLiteral("\n"));
      rtf.StartNewPage();
    }
    ASSERT_TRUE(rtf.Close());
  }
  const QString profile =
      QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath(QStringLiteral("lo-profile"))).toString();
  bool ok = false;
  rtftest::runTool(soffice,
                   {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("docx"),
                    QStringLiteral("--outdir"), dir.filePath(QStringLiteral("docx")), record},
                   &ok);
  ASSERT_TRUE(ok);
  rtftest::runTool(soffice,
                   {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("rtf"),
                    QStringLiteral("--outdir"), dir.filePath(QStringLiteral("back")),
                    dir.filePath(QStringLiteral("docx/含水率试验记录.docx"))},
                   &ok);
  ASSERT_TRUE(ok);
  const QString back = dir.filePath(QStringLiteral("back/含水率试验记录.rtf"));
  // The record as read: the same text in the same face.
  draw::RtfDocument model;
  ASSERT_TRUE(draw::readRtfFile(back, &model));
  for (const QString& s : {QStringLiteral("工程€✓ ñǕ𠮷"), QStringLiteral("试验者 T\u0301")})
    EXPECT_TRUE(model.plainText().contains(s)) << s.toStdString() << " in " << model.plainText().toStdString();
  EXPECT_TRUE(model.fonts.contains(QStringLiteral("宋体"))) << model.fonts.join(QLatin1Char('|')).toStdString();

  const QString pdf = dir.filePath(QStringLiteral("record.pdf"));
  QString error;
  ASSERT_TRUE(draw::rtfFileToPdf(back, pdf, &error)) << error.toStdString();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("dialog.pdf")));
  ASSERT_TRUE(draw::printRtfFile(back, &printer, &error)) << error.toStdString();
  for (const QString& file : {pdf, dir.filePath(QStringLiteral("dialog.pdf"))}) {
    SCOPED_TRACE(file.toStdString());
    const QString text = rtftest::pdfText(file);
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& word : {QStringLiteral("ñǕ𠮷"), QStringLiteral("T\u0301"), QStringLiteral("T\u03018"),
                                QStringLiteral("T𠮷3"), QStringLiteral("ZK1-1")})
      EXPECT_GE(words.count(word), 2) << word.toStdString() << " in " << text.toStdString();
  }
}

// A record's PDF that the medium cannot take whole is not reported written;
// the error names the file and the reason in the technician's words.
// A title's characters beyond the BMP (a lab number, an emoji in a project
// name) read back whole from the PDF, written by us or printed to a file.
TEST(RtfRecordTitle, CharactersBeyondTheBmpReadBackFromThePdf) {
  QTemporaryDir dir;
  const QString record = dir.filePath(QStringLiteral("记录.rtf"));
  {
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(record));
    rtf.InsertText(QStringLiteral("工程名称:花园😀A 试样 T𠮷3\n"));
    ASSERT_TRUE(rtf.Close());
  }
  const QStringList expected{QStringLiteral("工程名称:花园😀A"), QStringLiteral("试样"), QStringLiteral("T𠮷3")};
  const QString pdf = dir.filePath(QStringLiteral("record.pdf"));
  QString error;
  ASSERT_TRUE(draw::rtfFileToPdf(record, pdf, &error)) << error.toStdString();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("dialog.pdf")));
  ASSERT_TRUE(draw::printRtfFile(record, &printer, &error)) << error.toStdString();
  for (const QString& file : {pdf, dir.filePath(QStringLiteral("dialog.pdf"))}) {
    const QString text = rtftest::pdfText(file);
    EXPECT_EQ(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts), expected)
        << file.toStdString() << ": " << text.toStdString();
  }
}

TEST_F(RtfRecordFile, APdfTheMediumCannotTakeIsNamedWithTheReason) {
  const QString pdf = dir.filePath(QStringLiteral("record.pdf"));
  QString error;
  bool written = true;
  {
    FileSizeLimit limit(3000);
    ASSERT_TRUE(limit.inEffect());
    written = draw::rtfFileToPdf(record, pdf, &error);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(error, QStringLiteral("无法写入文件 %1：文件超出了系统允许的大小").arg(QDir::toNativeSeparators(pdf)));
}

TEST_F(RtfRecordFile, LibreOfficeReadsTheRecord) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  // A profile of its own, so that parallel runs do not meet.
  const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("lo-profile"))).toString();
  bool ok = false;
  rtftest::runTool(
      soffice,
      {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
       QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.path(), record},
      &ok);
  ASSERT_TRUE(ok);
  const QString pdf = dir.filePath(QStringLiteral("直剪试验记录.pdf"));
  ASSERT_TRUE(QFile::exists(pdf));
  const QString text = rtftest::pdfText(pdf);
  for (const QString& s : rtftest::recordTexts()) EXPECT_TRUE(rtftest::holds(text, s)) << s.toStdString();
  EXPECT_EQ(rtftest::pdfPages(pdf), 2);
  EXPECT_EQ(rtftest::pdfImageCount(pdf), 2);
  const QStringList pages = text.split(QLatin1Char('\f'));
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(rtftest::holds(pages[0], QStringLiteral("慢剪Cq")));
  EXPECT_TRUE(rtftest::holds(pages[1], QStringLiteral("无侧限抗压强度试验记录")));
  EXPECT_TRUE(rtftest::holds(pages[1], QStringLiteral("校核者")));

  // Values and labels of narrow columns stay on one line, though LibreOffice
  // sets their Latin letters in a wider font than 宋体 where 宋体 is missing.
  QStringList texts;
  const CEasyTableWnd narrow = rtftest::narrowValueTable(&texts);
  const QString table = dir.filePath(QStringLiteral("narrow.rtf"));
  {
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(table));
    ASSERT_EQ(rtf.InsertTable(narrow, 0, narrow.Positions().back() / 8 + 5), 1);
    ASSERT_TRUE(rtf.Close());
  }
  rtftest::runTool(
      soffice,
      {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
       QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.path(), table},
      &ok);
  ASSERT_TRUE(ok);
  // Lines of the PDF's text (a row's cells on one), blanks dropped: extractors put them where the font changes.
  QStringList lines = rtftest::pdfText(dir.filePath(QStringLiteral("narrow.pdf"))).split(QLatin1Char('\n'));
  for (QString& l : lines) l.remove(QLatin1Char(' '));
  for (QString s : texts) {
    s.remove(QLatin1Char(' '));
    const bool whole = std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(s); });
    EXPECT_TRUE(whole) << s.toStdString() << " is broken: " << lines.join(QLatin1Char('|')).toStdString();
  }
}

// A record whose page picture is a metafile keeps the picture's texts as
// text: in our reader, in our PDF and in LibreOffice's, without an image.
TEST(RtfMetafileRecord, ThePicturesTextsStayTextInPrintAndInLibreOffice) {
  QTemporaryDir dir;
  const QString wmf = dir.filePath(QStringLiteral("page0.wmf"));
  ASSERT_TRUE(rtftest::makePageMetafile(wmf));
  const QString record = dir.filePath(QStringLiteral("含水率试验记录.rtf"));
  {
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(record));
    rtf.InsertText(QStringLiteral("含水率试验记录\n"));
    ASSERT_EQ(rtf.InsertMeta(wmf, 19000.0f, 3000.0f), 1);
    ASSERT_TRUE(rtf.Close());
  }
  draw::RtfDocument doc;
  ASSERT_TRUE(draw::readRtfFile(record, &doc));
  ASSERT_EQ(doc.metafiles.size(), 1u);
  EXPECT_TRUE(doc.images.empty());
  EXPECT_EQ(draw::wmfTexts(doc.metafiles[0]), rtftest::metafileTexts());
  // Shown at its goal size.
  QTextDocument layout;
  draw::buildTextDocument(doc, &layout);
  bool shown = false;
  for (QTextBlock b = layout.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (draw::WmfTextObject::isMetafile(it.fragment().charFormat())) {
        shown = true;
        EXPECT_NEAR(it.fragment().charFormat().doubleProperty(QTextFormat::ImageWidth), 10772, 0.5);
      }
  EXPECT_TRUE(shown);

  const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
  QString error;
  ASSERT_TRUE(draw::rtfFileToPdf(record, pdf, &error)) << error.toStdString();
  const QString printed = rtftest::pdfText(pdf);
  for (const QString& s : rtftest::metafileTexts())
    EXPECT_TRUE(rtftest::holds(printed, s)) << s.toStdString() << " in " << printed.toStdString();
  EXPECT_EQ(rtftest::pdfImageCount(pdf), 0) << "vectors and text, no image";

  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const QString out = dir.filePath(QStringLiteral("lo"));
  bool ok = false;
  rtftest::runTool(soffice,
                   {QStringLiteral("-env:UserInstallation=") +
                        QUrl::fromLocalFile(dir.filePath(QStringLiteral("lo-profile"))).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                    QStringLiteral("--outdir"), out, record},
                   &ok);
  ASSERT_TRUE(ok);
  const QString converted = rtftest::pdfText(out + QStringLiteral("/含水率试验记录.pdf"));
  for (const QString& s : rtftest::metafileTexts())
    EXPECT_TRUE(rtftest::holds(converted, s)) << s.toStdString() << " in " << converted.toStdString();
  EXPECT_EQ(rtftest::pdfImageCount(out + QStringLiteral("/含水率试验记录.pdf")), 0);
}

// A record's cells keep every character in the picture: those of another
// character set read back as they are in our reader, our print and
// LibreOffice's; those no set holds are outlines, never '?', and our
// reader and our print keep their text, the rest of the cell with it
// ("T𠮷3"), characters beyond the BMP (𠮷, an emoji) too.
// A letter with its accent stays one ("é10", the accent typed apart). Tin
// numbers read as one word: the distances of the characters leave no gap.
TEST(RtfMetafileRecord, EveryCharacterOfTheCellsReadsTheSameInOurReaderInPrintAndInLibreOffice) {
  QTemporaryDir dir;
  const QStringList texts = {QStringLiteral("€12.5"), QStringLiteral("Straße"), QStringLiteral("Győr"),
                             QStringLiteral("H011"), QStringLiteral("盒号H011")};
  const QStringList outlined = {QStringLiteral("✓"), QStringLiteral("𠮷"), QStringLiteral("Ǖ"),
                                QStringLiteral("T𠮷3"), QStringLiteral("H😀1"), QStringLiteral("e\u030110")};
  // Tin numbers in the record cells' size, whose wide first letters a reader
  // lacking the drawn font would set apart from the digits.
  const QStringList tins = {QStringLiteral("M011"), QStringLiteral("H101"), QStringLiteral("W011"),
                            QStringLiteral("A102")};
  const QString wmf = dir.filePath(QStringLiteral("page0.wmf"));
  {
    draw::CWmfDevice device(QSize(760, 160));
    QPainter p(&device);
    QFont f(QStringLiteral("Noto Serif CJK SC"));
    f.setPixelSize(16);
    p.setFont(f);
    for (int i = 0; i < texts.size(); ++i) p.drawText(QPointF(20 + 140 * i, 40), texts[i]);
    for (int i = 0; i < outlined.size(); ++i) p.drawText(QPointF(20 + 120 * i, 90), outlined[i]);
    f.setPixelSize(12);
    p.setFont(f);
    for (int i = 0; i < tins.size(); ++i) p.drawText(QPointF(20 + 140 * i, 130), tins[i]);
    p.end();
    ASSERT_TRUE(device.Save(wmf));
  }
  // The page at full size and reduced, as a record's pages are printed.
  const QString record = dir.filePath(QStringLiteral("record.rtf"));
  {
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(record));
    for (const double scale : {1.0, 0.85, 0.7}) {
      ASSERT_EQ(rtf.InsertMeta(wmf, static_cast<float>(19000.0 * scale), static_cast<float>(4000.0 * scale)), 1);
      rtf.InsertString(QStringLiteral("\n"));
    }
    ASSERT_TRUE(rtf.Close());
  }
  draw::RtfDocument doc;
  ASSERT_TRUE(draw::readRtfFile(record, &doc));
  ASSERT_EQ(doc.metafiles.size(), 3u);
  QStringList whole = outlined;
  for (QString& t : whole) t = t.normalized(QString::NormalizationForm_C);
  EXPECT_EQ(draw::wmfTexts(doc.metafiles[0]).join(QString()),
            texts.join(QString()) + whole.join(QString()) + tins.join(QString()));

  // The words of a PDF's text, blanks kept: a tin number broken by a blank is wrong.
  auto check = [&](const QString& pdf, const char* where, const QStringList& extra) {
    const QString text = rtftest::pdfText(pdf).normalized(QString::NormalizationForm_C);
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& t : texts + tins + extra)
      EXPECT_EQ(words.count(t), 3) << where << ": " << t.toStdString() << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('?')) || text.contains(QChar(0xFFFD)))
        << where << ": " << text.toStdString();
  };
  const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
  QString error;
  ASSERT_TRUE(draw::rtfFileToPdf(record, pdf, &error)) << error.toStdString();
  check(pdf, "our print", whole);
  // Printed to a file from the print dialog: the same text.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("dialog.pdf")));
  ASSERT_TRUE(draw::printRtfFile(record, &printer, &error)) << error.toStdString();
  check(dir.filePath(QStringLiteral("dialog.pdf")), "printed to a file", whole);

  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  bool ok = false;
  rtftest::runTool(soffice,
                   {QStringLiteral("-env:UserInstallation=") +
                        QUrl::fromLocalFile(dir.filePath(QStringLiteral("lo-profile"))).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                    QStringLiteral("--outdir"), dir.filePath(QStringLiteral("lo")), record},
                   &ok);
  ASSERT_TRUE(ok);
  // LibreOffice shows the outlines; the accented letter is text there too.
  check(dir.filePath(QStringLiteral("lo/record.pdf")), "LibreOffice", {whole.last()});
}

}  // namespace

namespace {

// A 1000-point font and one unbroken word of 8,000 characters: Qt's layout
// never ends past its coordinates' range (one character a line, some 250
// lines). The document is laid out as far as that safely reaches and says
// the rest is not shown; the same word of 200 characters stays whole.
TEST(RtfLayout, AHugeFontAndAnUnbrokenWordEndInBoundedWork) {
  for (const int letters : {200, 8000}) {
    SCOPED_TRACE(letters);
    const QByteArray rtf = "{\\rtf1\\ansi\\fs2000 " + QByteArray(letters, 'W') + "\\par}";
    draw::RtfDocument model;
    QString error;
    ASSERT_TRUE(draw::parseRtf(rtf, &model, &error)) << error.toStdString();
    QTextDocument doc;
    draw::buildTextDocument(model, &doc);
    doc.setTextWidth(model.paperTw.width());
    (void)doc.documentLayout()->documentSize();
    const QString text = doc.toPlainText();
    const qsizetype shown = text.count(QLatin1Char('W'));
    int lines = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) lines += b.layout()->lineCount();
    if (letters == 200) {
      EXPECT_EQ(shown, 200);
      EXPECT_FALSE(text.contains(draw::kRtfCutNotice));
    } else {
      EXPECT_GT(shown, 100) << "as much as the layout holds";
      EXPECT_LT(shown, 250);
      EXPECT_TRUE(text.contains(draw::kRtfCutNotice));
      EXPECT_LE(lines, 260);
    }

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("huge.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("huge.pdf"));
    ASSERT_TRUE(draw::rtfFileToPdf(file.fileName(), pdf, &error)) << error.toStdString();
    EXPECT_GE(rtftest::pdfPages(pdf), 1);
  }
}

}  // namespace
