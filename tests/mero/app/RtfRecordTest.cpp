#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextBrowser>
#include <QTextCursor>
#include <QInputMethodEvent>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <vector>

#include "mero/app/AppCommands.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CRTFDoc.h"
#include "mero/app/MeroCommands.h"
#include "mero/core/MeroGlobals.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/grid/GridSoilTable.h"
#include "platform/draw/EasyTable.h"
#include "platform/draw/Rtf.h"
#include "platform/draw/RtfReader.h"
#include "platform/draw/Wmf.h"
#include "platform/draw/PixelCompare.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

void writeRecord(const QString& path, const QString& title) {
  QDir().mkpath(QFileInfo(path).path());
  CRTF rtf;
  ASSERT_TRUE(rtf.Open(path));
  rtf.SetCurZiGao(32);
  rtf.InsertString(title);
  rtf.SetCurZiGao(21);
  rtf.InsertString(QStringLiteral("土样编号 ZK1-1  含水率 23.4%"));
  rtf.Close();
}

QByteArray rtftestPdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  p.waitForFinished(-1);
  return p.readAllStandardOutput();
}

QByteArray recordBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The desktop's "open" of a file, as the tests see it.
class OpenCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened << url; }
};

class RtfRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    for (const char* s : {"MERO", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->show();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  }
  void TearDown() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    for (const char* s : {"MERO", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
  }
  TempHome home;
  std::unique_ptr<CMEROApp> app;
  OpenCatcher catcher;
};

}  // namespace

TEST_F(RtfRecord, OpensShowsSavesAndHandsToTheWordProcessor) {
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("3"), home.file(QStringLiteral("PEDA.CFG")));
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("P-03"), home.file(QStringLiteral("PEDA.CFG")));
  app->ReadProjectInfo();
  const QString file = home.file(QStringLiteral("records/含水率试验记录.rtf"));
  writeRecord(file, QStringLiteral("含水率试验记录"));
  // Any file that is no table opens as a record.
  EXPECT_EQ(app->OpenDocumentFile(file), nullptr);
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  CRTFDoc* doc = app->rtfDocuments()[0];
  EXPECT_EQ(doc->m_strDocTitle, QStringLiteral("含水率试验记录"));
  EXPECT_EQ(doc->m_bOpenedFromFile, 1);
  CRTFView* view = doc->GetRtfView();
  EXPECT_EQ(view->m_strRecordFile, file);
  EXPECT_FALSE(view->textView()->isReadOnly());
  EXPECT_TRUE(view->textView()->toPlainText().contains(QStringLiteral("土样编号 ZK1-1"))) << view->textView()->toPlainText().toStdString();
  // The record menu, with its commands.
  CMainFrame* frame = app->mainFrame();
  frame->UpdateCommandUI();
  EXPECT_TRUE(frame->IsCommandEnabled(merocmd::EditInWord));
  EXPECT_TRUE(frame->IsCommandEnabled(merocmd::FilePrintSetup));
  EXPECT_FALSE(frame->IsCommandEnabled(merocmd::PageSetup));  // the tables' page setup

  // Save as: proposed in the project's output folder; the record file stays the shown one.
  ScriptedBoxes boxes;
  const QString copy = home.file(QStringLiteral("copy.rtf"));
  boxes.expectFile(copy);
  EXPECT_TRUE(frame->SendCommand(merocmd::FileSaveAs));
  EXPECT_EQ(boxes.fileRequests().last().startPath, home.path() + QStringLiteral("/Output/P-03/含水率试验记录.rtf"));
  draw::RtfDocument saved, generated;
  ASSERT_TRUE(draw::readRtfFile(copy, &saved));
  ASSERT_TRUE(draw::readRtfFile(file, &generated));
  EXPECT_EQ(saved.plainText(), generated.plainText());
  EXPECT_EQ(doc->GetTitle(), QStringLiteral("copy.rtf"));
  EXPECT_EQ(view->m_strRecordFile, file);

  // Edit in the word processor: "<title>word.rtf" beside the project's output.
  EXPECT_TRUE(frame->SendCommand(merocmd::EditInWord));
  const QString wordCopy = home.path() + QStringLiteral("/Output/P-03/copy.rtfword.rtf");
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(catcher.opened[0].toLocalFile(), wordCopy);
  EXPECT_EQ(recordBytes(wordCopy), recordBytes(file));  // the record file, as printing takes it

  // The document's path (now the saved copy) again brings the open record forward.
  app->OpenDocumentFile(copy);
  EXPECT_EQ(app->rtfDocuments().size(), 1);
  // A summary record cannot go to the word processor.
  doc->m_strTableType = QStringLiteral("HuiZongBiao");
  EXPECT_FALSE(frame->IsCommandEnabled(merocmd::EditInWord));
}

// The record view is the text to edit: Save writes the edit as RTF with
// every picture as the file held it; printing prints the file on disk;
// Save As gives a name without a suffix ".rtf" and asks before replacing;
// an edited record asks before its window closes.
TEST_F(RtfRecord, AnEditIsSavedWithEveryPictureAndPrintingPrintsTheFile) {
  const QString file = home.file(QStringLiteral("records/密度试验记录.rtf"));
  QDir().mkpath(QFileInfo(file).path());
  const QString wmf = home.file(QStringLiteral("page.wmf")), png = home.file(QStringLiteral("page.png"));
  {
    draw::CWmfDevice device(QSize(300, 60));
    QPainter p(&device);
    p.drawRect(QRectF(1, 1, 298, 58));
    p.drawText(QPointF(20, 40), QStringLiteral("ZK1-4 21.8"));
    p.end();
    ASSERT_TRUE(device.Save(wmf));
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(png, "PNG"));
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(file));
    rtf.SetCurZiGao(28);
    rtf.InsertString(QStringLiteral("密度试验记录\n"));
    rtf.SetCurZiGao(24);
    ASSERT_EQ(rtf.InsertMeta(wmf, 8000, 1600), 1);
    rtf.InsertString(QStringLiteral("\n试验者 王小明\n"));
    ASSERT_EQ(rtf.InsertMeta(png, 1000, 500), 1);
    ASSERT_TRUE(rtf.Close());
  }
  draw::RtfDocument generated;
  ASSERT_TRUE(draw::readRtfFile(file, &generated));
  app->OpenDocumentFile(file);
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  CRTFDoc* doc = app->rtfDocuments()[0];
  CRTFView* view = doc->GetRtfView();
  ASSERT_FALSE(view->textView()->isReadOnly());
  EXPECT_FALSE(view->IsModified());

  // Typed into the view as a technician does.
  QTextCursor c = view->textView()->document()->find(QStringLiteral("王小明"));
  ASSERT_FALSE(c.isNull());
  view->textView()->setTextCursor(c);
  // Chinese text arrives as the input method commits it.
  QInputMethodEvent typed;
  typed.setCommitString(QStringLiteral("李四"));
  QCoreApplication::sendEvent(view->textView(), &typed);
  EXPECT_TRUE(view->IsModified());

  // Printing prints the file on disk, not the unsaved edit.
  const QString pdf = home.file(QStringLiteral("printed.pdf"));
  ASSERT_TRUE(view->PrintToPdf(pdf));
  const QString printed = QString::fromUtf8(rtftestPdfText(pdf));
  EXPECT_TRUE(printed.contains(QStringLiteral("王小明"))) << printed.toStdString();

  // Save: the edit, with both pictures byte for byte.
  EXPECT_TRUE(doc->OnFileSave());
  EXPECT_FALSE(view->IsModified());
  draw::RtfDocument saved;
  ASSERT_TRUE(draw::readRtfFile(file, &saved));
  EXPECT_TRUE(saved.plainText().contains(QStringLiteral("试验者 李四"))) << saved.plainText().toStdString();
  EXPECT_FALSE(saved.plainText().contains(QStringLiteral("王小明")));
  ASSERT_EQ(saved.metafiles.size(), 1u);
  EXPECT_EQ(saved.metafiles, generated.metafiles);
  EXPECT_EQ(saved.imageData, generated.imageData);
  EXPECT_TRUE(QString::fromUtf8(rtftestPdfText(pdf)).contains(QStringLiteral("王小明")));
  ASSERT_TRUE(view->PrintToPdf(pdf));
  EXPECT_TRUE(QString::fromUtf8(rtftestPdfText(pdf)).contains(QStringLiteral("李四")));

  // Save As to a name without a suffix: ".rtf" added, an existing file of
  // that name replaced only on a yes.
  const QString named = home.file(QStringLiteral("records/复核"));
  QFile old(named + QStringLiteral(".rtf"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("keep");
  old.close();
  {
    ScriptedBoxes boxes;
    boxes.expectFile(named).expect(QStringLiteral("复核.rtf 已存在。"), IDNO);
    EXPECT_FALSE(doc->OnFileSaveAs());
  }
  EXPECT_EQ(recordBytes(named + QStringLiteral(".rtf")), QByteArray("keep"));
  EXPECT_FALSE(QFileInfo::exists(named));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(named).expect(QStringLiteral("复核.rtf 已存在。"), IDYES);
    EXPECT_TRUE(doc->OnFileSaveAs());
  }
  draw::RtfDocument copy;
  ASSERT_TRUE(draw::readRtfFile(named + QStringLiteral(".rtf"), &copy));
  EXPECT_EQ(copy.plainText(), saved.plainText());
  EXPECT_EQ(doc->GetTitle(), QStringLiteral("复核.rtf"));
  EXPECT_EQ(view->m_strRecordFile, file) << "printing stays with the record file";

  // An edit not saved asks before the window closes; cancel keeps it open.
  QTest::keyClicks(view->textView(), QStringLiteral("X"));
  ASSERT_TRUE(view->IsModified());
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("是否保存对"), IDCANCEL);
    EXPECT_FALSE(doc->frame()->close());
  }
  EXPECT_EQ(app->rtfDocuments().size(), 1);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("是否保存对"), IDNO);
    EXPECT_TRUE(doc->frame()->close());
  }
}

TEST_F(RtfRecord, WordCopyThatCannotBeWrittenIsReported) {
  const QString file = home.file(QStringLiteral("记录.rtf"));
  writeRecord(file, QStringLiteral("记录"));
  app->OpenDocumentFile(file);
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  CRTFView* view = app->rtfDocuments()[0]->GetRtfView();
  // The copy's place is taken by a folder: nothing can be written there.
  const QString wordCopy = g_strWorkDir + QStringLiteral("记录.rtfword.rtf");
  QDir().mkpath(wordCopy + QStringLiteral("/x"));
  ScriptedBoxes boxes;
  boxes.expect(
      QStringLiteral("可能Word已经打开  【记录.rtfword.rtf】 这个文件\n请关闭Word中的该文件后再试!\n无法写入文件 ") +
      QDir::toNativeSeparators(wordCopy));
  EXPECT_FALSE(view->OnEditInWord());
  EXPECT_TRUE(catcher.opened.isEmpty());
  // The record file gone since it was shown: that is said for the copy;
  // Save as writes the record the view holds.
  QDir(wordCopy).removeRecursively();
  QFile::remove(file);
  boxes.expect(QStringLiteral("找不到记录文件 ") + QDir::toNativeSeparators(file));
  EXPECT_FALSE(view->OnEditInWord());
  EXPECT_TRUE(catcher.opened.isEmpty());
  const QString copy = home.file(QStringLiteral("另存.rtf"));
  boxes.expectFile(copy);
  EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::FileSaveAs));
  draw::RtfDocument saved;
  ASSERT_TRUE(draw::readRtfFile(copy, &saved));
  EXPECT_TRUE(saved.plainText().contains(QStringLiteral("土样编号 ZK1-1"))) << saved.plainText().toStdString();
  EXPECT_EQ(boxes.shown().size(), 2);
}

TEST_F(RtfRecord, WithoutAProgramForRtfTheWordCommandSaysSoNamingTheFile) {
  const QString file = home.file(QStringLiteral("记录.rtf"));
  writeRecord(file, QStringLiteral("记录"));
  app->OpenDocumentFile(file);
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  CRTFView* view = app->rtfDocuments()[0]->GetRtfView();
  // No handler and no desktop opener on the search path: the desktop cannot open it.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", home.file(QStringLiteral("nothing-here")).toLocal8Bit());
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("无法打开记录文件"));
  const bool opened = view->OnEditInWord();
  qputenv("PATH", path);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(boxes.shown().value(0).contains(QDir::toNativeSeparators(g_strWorkDir + QStringLiteral("记录.rtfword.rtf"))))
      << boxes.shown().value(0).toStdString();
}

TEST_F(RtfRecord, PrintsThroughThePrintDialogToAPdfFileOrSaysWhyNot) {
  const QString file = home.file(QStringLiteral("含水率试验记录.rtf"));
  writeRecord(file, QStringLiteral("含水率试验记录"));
  app->OpenDocumentFile(file);
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  CRTFView* view = app->rtfDocuments()[0]->GetRtfView();
  CMainFrame* frame = app->mainFrame();
  auto pdfText = [](const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
  };
  // 打印: the print dialog, where printing to a PDF file is chosen.
  const QString pdf = home.file(QStringLiteral("printed.pdf"));
  onDialog<QPrintDialog>([pdf](QPrintDialog* d) {
    d->printer()->setOutputFormat(QPrinter::PdfFormat);
    d->printer()->setOutputFileName(pdf);
    d->done(QDialog::Accepted);
  });
  {
    ScriptedBoxes boxes;  // no message
    EXPECT_TRUE(frame->SendCommand(merocmd::FilePrint));
  }
  EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("土样编号 ZK1-1"))) << pdfText(pdf).toStdString();
  // The view's own PDF.
  const QString direct = home.file(QStringLiteral("direct.pdf"));
  EXPECT_TRUE(view->PrintToPdf(direct));
  EXPECT_TRUE(pdfText(direct).contains(QStringLiteral("含水率试验记录")));
  // A PDF that cannot be written: the reason names the file.
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("打印记录文件"));
    EXPECT_FALSE(view->PrintToPdf(home.file(QStringLiteral("no/such/folder/x.pdf"))));
    EXPECT_TRUE(boxes.shown().value(0).contains(QStringLiteral("无法写入文件"))) << boxes.shown().value(0).toStdString();
  }
  // A record file gone since: said before any dialog.
  QFile::remove(file);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("找不到记录文件"));
    EXPECT_TRUE(frame->SendCommand(merocmd::FilePrintPreview));
  }
}

TEST_F(RtfRecord, ANewRecordTakesTheRequestAndIsNeverChanged) {
  TableRequest request;
  request.typeName = QStringLiteral("HanShuiLiang");
  request.title = QStringLiteral("含水率试验记录表");
  request.rowsPerPage = 30;
  CRTFDoc* doc = app->NewRtfDocument(request);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->GetTitle(), QStringLiteral("含水率试验记录表"));
  EXPECT_EQ(doc->m_strTableType, QStringLiteral("HanShuiLiang"));
  EXPECT_EQ(doc->m_nRtfRowsPerPage, 30);
  EXPECT_EQ(doc->m_bOpenedFromFile, 0);
  // A record writer shows its file in the view; Save writes it back over itself.
  const QString file = home.file(QStringLiteral("Output/含水率试验记录表.rtf"));
  writeRecord(file, QStringLiteral("含水率试验记录表"));
  EXPECT_TRUE(doc->GetRtfView()->ShowRecord(file));
  EXPECT_TRUE(doc->OnFileSave());
  EXPECT_EQ(doc->m_strFilePath, file);
  // Closing never asks.
  EXPECT_TRUE(doc->frame()->close());
  EXPECT_TRUE(app->rtfDocuments().isEmpty());
}

TEST_F(RtfRecord, TablesAreShownAtTheScreensSizeWithThinRules) {
  // A label and a ruled value, 20 to 40 character cells from the margin.
  const QString file = home.file(QStringLiteral("表.rtf"));
  {
    CEasyTableWnd t;
    ASSERT_TRUE(t.IniEasyTable(1, 0, std::vector<int>{0, 80, 160}));
    t.SetText(1, 1, QStringLiteral("含水率 "));
    t.SetText(1, 2, QStringLiteral("23.4%"))->m_nValueFlag = 1;
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(file));
    rtf.InsertString(QStringLiteral("记录\n"));
    ASSERT_EQ(rtf.InsertTable(t, 20, 40), 1);
    ASSERT_TRUE(rtf.Close());
  }
  app->OpenDocumentFile(file);
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  CRTFView* view = app->rtfDocuments()[0]->GetRtfView();
  QTextDocument* doc = view->textView()->document();
  doc->setTextWidth(3000);
  const QSize size = doc->size().toSize();
  ASSERT_LT(size.height(), 400) << "the table is laid out at the screen's size";
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  doc->drawContents(&p);
  p.end();
  const double px = view->logicalDpiX() / 1440.0 * CRTF::kCellTwips;  // pixels of a character cell
  int firstX = img.width(), lastX = -1, ruleRows = 0;
  for (int y = 0; y < img.height(); ++y) {
    int underValue = 0;  // dark pixels inside the value's cell, 30 to 40 cells
    for (int x = 0; x < img.width(); ++x) {
      if (qGray(img.pixel(x, y)) >= 128 || x < 10 * px) continue;  // the title stays left of 10 cells
      firstX = std::min(firstX, x);
      lastX = std::max(lastX, x);
      if (x > 31 * px && x < 39 * px) ++underValue;
    }
    if (underValue > 0.9 * 8 * px) ++ruleRows;
  }
  EXPECT_NEAR(firstX, 20 * px, px) << "the label starts where the table does";
  EXPECT_NEAR(lastX, 40 * px, px) << "the rule ends where the table does";
  EXPECT_GE(ruleRows, 1);
  EXPECT_LE(ruleRows, 2) << "a 3/4 pt rule is a line, not a block";
  // The value stays on one line of its cell.
  QTextBlock value = doc->begin();
  while (value.isValid() && !value.text().contains(QStringLiteral("23.4%"))) value = value.next();
  ASSERT_TRUE(value.isValid());
  EXPECT_EQ(value.layout()->lineCount(), 1);
}

TEST_F(RtfRecord, EveryThinRuleOfARecordPictureShowsInTheView) {
  // A page picture at 300 dpi, as the records embed them: a rule of one
  // pixel between the rows of every specimen, 63 pixels apart.
  const int rules = 20;
  QImage pic(1500, 30 + rules * 63, QImage::Format_RGB32);
  pic.fill(Qt::white);
  {
    QPainter p(&pic);
    p.setPen(Qt::black);
    for (int i = 0; i < rules; ++i) p.drawLine(0, 30 + i * 63, pic.width() - 1, 30 + i * 63);
  }
  const QString png = home.file(QStringLiteral("page.png"));
  ASSERT_TRUE(pic.save(png, "PNG"));
  const QString file = home.file(QStringLiteral("联合测定.rtf"));
  {
    CRTF rtf;
    ASSERT_TRUE(rtf.Open(file));
    ASSERT_EQ(rtf.InsertMeta(png, pic.width() * 2540.0f / 300.0f, pic.height() * 2540.0f / 300.0f), 1);
    ASSERT_TRUE(rtf.Close());
  }
  app->OpenDocumentFile(file);
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  QTextDocument* doc = app->rtfDocuments()[0]->GetRtfView()->textView()->document();
  const QSize size = doc->size().toSize();
  ASSERT_LT(size.height(), pic.height() / 2) << "the picture is shown smaller than it is drawn";
  QImage shown(size, QImage::Format_RGB32);
  shown.fill(Qt::white);
  QPainter p(&shown);
  doc->drawContents(&p);
  p.end();
  // Rows darker than the paper, in runs: one run per rule.
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < shown.height(); ++y) {
    long sum = 0;
    for (int x = 20; x < 200; ++x) sum += qGray(shown.pixel(x, y));
    const bool dark = sum / 180 < 240;
    if (dark && !inBand) ++bands;
    inBand = dark;
  }
  EXPECT_EQ(bands, rules);
}

// A record whose project name and table picture hold texts stored with a
// combining accent shows and prints each accent on its letter, as the same
// texts composed.
TEST_F(RtfRecord, ACombiningAccentStandsOnItsLetterInTheViewAndTheRecordPdf) {
  int made = 0;
  // The record as the programs write it: a line of text over the picture
  // of a table page.
  const auto open = [&](const QStringList& t) -> CRTFView* {
    appcommands::CloseAllDocuments(*app);
    const QString stem = home.file(QStringLiteral("accent%1").arg(++made));
    CGridCtrl grid;
    soil::build(*grid.GetModel(), 3);
    grid.GetModel()->SetItemText(3, 2, t[1]);
    QStringList names;
    QVector<QSize> sizes;
    EXPECT_EQ(grid.WritePagePictures(stem, {3}, &names, &sizes), 1);
    CRTF rtf;
    EXPECT_TRUE(rtf.Open(stem + QStringLiteral(".rtf")));
    rtf.SetCurZiGao(28);
    rtf.InsertString(QStringLiteral("工程名称：") + t[0] + QLatin1Char('\n'));
    EXPECT_EQ(rtf.InsertMeta(names.value(0), sizes.value(0).width(), sizes.value(0).height()), 1);
    EXPECT_TRUE(rtf.Close());
    app->OpenDocumentFile(stem + QStringLiteral(".rtf"));
    return app->rtfDocuments().isEmpty() ? nullptr : app->rtfDocuments()[0]->GetRtfView();
  };
  const auto show = [&](const QStringList& t, int zoom = 2) {
    CRTFView* view = open(t);
    if (!view) return QImage();
    QTextDocument* doc = view->textView()->document();
    QImage img(doc->size().toSize() * zoom, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(zoom, zoom);
    doc->drawContents(&p);
    return img;
  };
  const auto print = [&](const QStringList& t) {
    CRTFView* view = open(t);
    const QString pdf = home.file(QStringLiteral("accent%1.pdf").arg(made));
    if (!view || !view->PrintToPdf(pdf)) return QImage();
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, pdf});
    p.waitForFinished(-1);
    return QImage(pdf + QStringLiteral(".png"));
  };
  const QStringList texts = {QStringLiteral("cafe\u0301"), QStringLiteral("Te\u0301") + QStringLiteral("9")};
  EXPECT_LT(accentsApart(show, texts), 0.25) << "in the view";
  EXPECT_LT(accentsApart(print, texts), 0.25) << "in the record PDF";
  // The PDF's text layer reads every character.
  const QString text =
      QString::fromUtf8(rtftestPdfText(home.file(QStringLiteral("accent%1.pdf").arg(made))))
          .normalized(QString::NormalizationForm_C);
  EXPECT_TRUE(text.contains(QStringLiteral("工程名称：café"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Té9"))) << text.toStdString();
  // A T with a combining acute, which the record's faces hold no anchor
  // for: in the view's text and in its table picture the accent stands over
  // the T, not after it.
  const QImage blank = show({QString(), QString()}, 6);
  for (const QStringList& t : {QStringList{QStringLiteral("T\u0301"), QString()},
                               QStringList{QString(), QStringLiteral("T\u03018")}}) {
    const QImage marked = show(t, 6);
    const QRect ink = rectApart(marked, blank);
    ASSERT_FALSE(ink.isEmpty()) << t.join(QLatin1Char('|')).toStdString();
    EXPECT_LT(markInkBeside(marked.copy(ink.adjusted(-2, -2, 2, 2))), 0.15) << t.join(QLatin1Char('|')).toStdString();
  }
}

TEST(RtfRecordMargins, StoredInTwipsShownInHundredthsOfAMillimetre) {
  TempHome home(TempHome::WithoutDatabases);
  InitMeroNames();
  registry::removeSection(QStringLiteral("OvPrint"));
  int m[4] = {};
  ReadRecordPageMargins(m);
  EXPECT_EQ((std::vector<int>{m[0], m[1], m[2], m[3]}), (std::vector<int>{566, 566, 566, 566}));
  EXPECT_EQ(TwipsToDialogUnits(566), 1000);  // 998.4 shows as 10.00 mm
  EXPECT_EQ(TwipsToDialogUnits(1440), 2540);
  EXPECT_EQ(TwipsToDialogUnits(851), 1500);  // 1501.2
  EXPECT_EQ(DialogUnitsToTwips(1000), 567);
  EXPECT_EQ(DialogUnitsToTwips(2536), 1440);  // 2540 after rounding
  const int stored[4] = {720, 1440, 567, 0};
  WriteRecordPageMargins(stored);
  EXPECT_EQ(registry::binary(QStringLiteral("OvPrint"), QStringLiteral("PageMargin")).size(), 16);
  ReadRecordPageMargins(m);
  EXPECT_EQ((std::vector<int>{m[0], m[1], m[2], m[3]}), (std::vector<int>{720, 1440, 567, 0}));
  // A value of another size is ignored.
  registry::setBinary(QStringLiteral("OvPrint"), QStringLiteral("PageMargin"), QByteArray(12, '\1'));
  ReadRecordPageMargins(m);
  EXPECT_EQ(m[0], 566);
  registry::removeSection(QStringLiteral("OvPrint"));
}

#include "RtfRecordTest.moc"

// When the desktop opens no record, the message names what is missing and
// where the file is: no word processor at all, or one installed while no
// program is registered for .rtf files, or the registered one not starting.
TEST(RtfOpenFailure, NamesWhatIsMissingAndWhereTheFileIs) {
  const QString file = QStringLiteral("/data/Output/P-03/含水率试验记录word.rtf");
  const struct {
    const char* name;
    QStringList processors;
    QString registered;
    QStringList said;
    QStringList notSaid;
  } cases[] = {
      {"nothing installed",
       {},
       QString(),
       {QStringLiteral("系统中没有能打开RTF文件(.rtf)的文字处理程序")},
       {QStringLiteral("登记")}},
      {"installed, not registered",
       {QStringLiteral("libreoffice"), QStringLiteral("soffice")},
       QString(),
       {QStringLiteral("系统中装有文字处理程序(libreoffice、soffice)"),
        QStringLiteral("桌面没有登记打开RTF文件(.rtf)的程序")},
       {QStringLiteral("系统中没有")}},
      {"registered, not started",
       {QStringLiteral("abiword")},
       QStringLiteral("abiword.desktop"),
       {QStringLiteral("abiword.desktop 没有启动"), QStringLiteral("(abiword)")},
       {QStringLiteral("没有登记")}},
  };
  for (const auto& c : cases) {
    const QString text = RtfOpenFailureText(file, c.processors, c.registered);
    EXPECT_TRUE(text.contains(QStringLiteral("记录文件在:\n") + file)) << c.name << "\n" << text.toStdString();
    for (const QString& part : c.said) EXPECT_TRUE(text.contains(part)) << c.name << ": " << part.toStdString();
    for (const QString& part : c.notSaid) EXPECT_FALSE(text.contains(part)) << c.name << ": " << part.toStdString();
  }
}
