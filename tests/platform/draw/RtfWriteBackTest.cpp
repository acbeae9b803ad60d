/*
 * Takes a record from RTF to a QTextDocument and back, and checks what survives. A record file is
 * read into an RtfDocument, laid out as a QTextDocument at a scale, and written out again from
 * that document together with the original, so the original must be kept until the save. The saved
 * bytes are parsed and compared with the original through a textual description and the raw
 * picture data. One test edits the document between layout and save, and the last has LibreOffice
 * convert both files and compares the PDFs.
 */
#include "platform/draw/RtfWriteBack.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include "RtfRecord.h"
#include "platform/draw/RtfReader.h"

namespace {

// Everything the reader makes of a record, one line a paragraph, row or
// picture, lengths in whole twips: two records that read the same give
// the same description.
QString describe(const draw::RtfDocument& d) {
  QString s = QStringLiteral("paper %1x%2 margins %3 %4 %5 %6 fonts %7\n")
                  .arg(d.paperTw.width())
                  .arg(d.paperTw.height())
                  .arg(d.marginsTw.left())
                  .arg(d.marginsTw.top())
                  .arg(d.marginsTw.right())
                  .arg(d.marginsTw.bottom())
                  .arg(d.fonts.join(QLatin1Char(',')));
  // Serves body and cell paragraphs alike and appends to s by reference, so the order of the calls
  // is the order of the description.
  auto paragraph = [&](const draw::RtfParagraph& p) {
    s += QStringLiteral("  para align %1 break %2 size %3\n")
             .arg(int(p.align))
             .arg(p.pageBreakBefore)
             .arg(p.halfPoints);
    for (const draw::RtfRun& r : p.runs) {
      // Both indices are printed, so a picture that comes back as the other kind shows up as a
      // difference. Sizes are rounded because a trip through a scale may leave a fraction: 1439.8
      // twips still prints as 1440.
      if (r.image >= 0 || r.metafile >= 0)
        s += QStringLiteral("    picture %1/%2 %3x%4\n")
                 .arg(r.image)
                 .arg(r.metafile)
                 .arg(qRound(r.widthTw))
                 .arg(qRound(r.heightTw));
      else
        s += QStringLiteral("    run [%1] size %2 bold %3 ul %4 font %5\n")
                 .arg(r.text)
                 .arg(r.halfPoints)
                 .arg(r.bold)
                 .arg(r.underline)
                 .arg(r.font);
    }
  };
  for (const draw::RtfBlock& b : d.blocks) {
    if (!b.isTable) {
      paragraph(b.paragraph);
      continue;
    }
    // Nothing marks where a table begins, so two tables in a row describe the same as one table
    // holding all their rows.
    for (const draw::RtfRow& row : b.rows) {
      s += QStringLiteral("  row left %1 gap %2\n").arg(row.leftTw).arg(row.gapTw);
      for (const draw::RtfCell& c : row.cells) {
        s += QStringLiteral("   cell right %1 borders %2 width %3\n")
                 .arg(c.rightTw)
                 .arg(c.borders)
                 .arg(c.borderWidthTw);
        for (const draw::RtfParagraph& p : c.paragraphs) paragraph(p);
      }
    }
  }
  return s;
}

class RtfWriteBack : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can count on both pictures
  // being there.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    png = dir.filePath(QStringLiteral("page.png"));
    wmf = dir.filePath(QStringLiteral("page.wmf"));
    ASSERT_TRUE(rtftest::makePagePicture(png));
    ASSERT_TRUE(rtftest::makePageMetafile(wmf));
  }
  // EXPECT, not ASSERT, because a fatal assertion can't be used in a function that returns a
  // value.
  QString record(const QString& name, const QString& picture) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(rtftest::writeRecord(path, picture));
    return path;
  }
  QTemporaryDir dir;
  QString png, wmf;
};

}  // namespace

// Saved without an edit, a record reads back as it was written, whatever
// scale the view laid it out at and whatever kind its pictures are.
TEST_F(RtfWriteBack, AnUneditedRecordReadsBackAsItWasWritten) {
  struct Case {
    const char* name;
    bool metafile;
    double scale;
  };
  // The scale is layout units per twip, with 1440 twips to the inch: at 96 / 1440 a width of 1440
  // twips becomes 96 units, at 1.0 it stays 1440.
  const Case cases[] = {{"png, printer", false, 1.0},
                        {"png, screen", false, 96.0 / 1440},
                        {"metafile, printer", true, 1.0},
                        {"metafile, screen", true, 96.0 / 1440},
                        {"metafile, hi-dpi screen", true, 144.0 / 1440}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    draw::RtfDocument original;
    ASSERT_TRUE(draw::readRtfFile(record(QStringLiteral("r.rtf"), c.metafile ? wmf : png), &original));
    // Without this count, a reader that found no pictures would let the picture comparisons below
    // pass on empty lists.
    ASSERT_EQ(c.metafile ? original.metafiles.size() : original.images.size(), 2u);
    QTextDocument doc;
    ASSERT_TRUE(draw::buildTextDocument(original, &doc, c.scale));
    // This must be the scale the document was built with, or its lengths would not lead back to
    // the original twips.
    const QByteArray saved = draw::rtfFromTextDocument(doc, original, c.scale);
    draw::RtfDocument back;
    ASSERT_TRUE(draw::parseRtf(saved, &back));
    EXPECT_EQ(describe(back).toStdString(), describe(original).toStdString());
    // The description holds only a picture's index and size, so the contents are compared here.
    EXPECT_EQ(back.metafiles, original.metafiles);
    EXPECT_EQ(back.imageData, original.imageData);
  }
}

// Text typed into the view, in a paragraph and in a table cell, and text
// deleted, reach the file; every picture stays the bytes it was.
TEST_F(RtfWriteBack, AnEditReachesTheFileAndEveryPictureStaysByteForByte) {
  for (const QString& picture : {png, wmf}) {
    SCOPED_TRACE(picture.toStdString());
    draw::RtfDocument original;
    ASSERT_TRUE(draw::readRtfFile(record(QStringLiteral("e.rtf"), picture), &original));
    const double scale = 96.0 / 1440;
    QTextDocument doc;
    ASSERT_TRUE(draw::buildTextDocument(original, &doc, scale));

    // After the title: its format (28 half-points, bold) goes with the edit.
    QTextCursor c = doc.find(QStringLiteral("直剪试验记录"));
    ASSERT_FALSE(c.isNull());
    // find leaves the match selected and insertText would replace it. Clearing the selection
    // leaves the cursor at the end of the title, where new text takes the format of the character
    // before it.
    c.clearSelection();
    c.insertText(QStringLiteral("(复核)"));
    // Into a value cell of the header table.
    c = doc.find(QStringLiteral("王小明"));
    ASSERT_FALSE(c.isNull());
    ASSERT_TRUE(c.currentTable());
    // The name is still selected, so this replaces it.
    c.insertText(QStringLiteral("张三"));
    // A staff line of the second page loses its tester.
    QTextCursor second = doc.find(QStringLiteral("王小明"));
    ASSERT_FALSE(second.isNull());
    ASSERT_FALSE(second.currentTable());
    second.removeSelectedText();

    draw::RtfDocument back;
    ASSERT_TRUE(draw::parseRtf(draw::rtfFromTextDocument(doc, original, scale), &back));
    const QString text = back.plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("直剪试验记录(复核)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("张三"))) << text.toStdString();
    // Holds only while the record has the name in exactly the two places edited above.
    EXPECT_FALSE(text.contains(QStringLiteral("王小明"))) << text.toStdString();
    EXPECT_EQ(back.pageBreakCount(), original.pageBreakCount());
    // The addition must come back in the title's own run: saved as a separate run, it would fail
    // the endsWith check.
    const draw::RtfRun& title = back.blocks.front().paragraph.runs.front();
    EXPECT_TRUE(title.text.endsWith(QStringLiteral("(复核)")));
    EXPECT_EQ(title.halfPoints, 28);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(back.metafiles, original.metafiles);
    EXPECT_EQ(back.imageData, original.imageData);
    // The sum covers both turns of the loop, whichever list the pictures are in.
    EXPECT_EQ(back.images.size() + back.metafiles.size(), 2u);
  }
}

// LibreOffice reads a record saved without an edit as it reads the
// generated one: the same text on the same pages, the same pictures.
TEST_F(RtfWriteBack, LibreOfficeReadsAnUneditedSaveAsTheGeneratedRecord) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const QString generated = record(QStringLiteral("generated.rtf"), png);
  draw::RtfDocument original;
  ASSERT_TRUE(draw::readRtfFile(generated, &original));
  QTextDocument doc;
  ASSERT_TRUE(draw::buildTextDocument(original, &doc, 96.0 / 1440));
  {
    // The inner block closes the file, which flushes it to disk before LibreOffice opens it.
    QFile out(dir.filePath(QStringLiteral("saved.rtf")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(draw::rtfFromTextDocument(doc, original, 96.0 / 1440));
  }
  // A profile of its own keeps the conversion apart from a LibreOffice the user may have running.
  // The option takes a file URL, not a plain path.
  const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("lo-profile"))).toString();
  bool ok = false;
  // One run converts both files, and each PDF takes the base name of its source.
  rtftest::runTool(soffice,
                   {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                    QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.path(),
                    generated, dir.filePath(QStringLiteral("saved.rtf"))},
                   &ok);
  ASSERT_TRUE(ok);
  const QString before = dir.filePath(QStringLiteral("generated.pdf"));
  const QString after = dir.filePath(QStringLiteral("saved.pdf"));
  // soffice can finish without reporting an error and still write no PDF, so a successful run
  // alone is not enough.
  ASSERT_TRUE(QFile::exists(before) && QFile::exists(after));
  EXPECT_EQ(rtftest::pdfText(after).toStdString(), rtftest::pdfText(before).toStdString());
  EXPECT_EQ(rtftest::pdfPages(after), rtftest::pdfPages(before));
  EXPECT_EQ(rtftest::pdfImageCount(after), rtftest::pdfImageCount(before));
}
