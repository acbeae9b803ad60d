#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "mero/grid/CGridCtrl.h"
#include "mero/grid/GridPrint.h"
#include "mero/grid/GridSoilTable.h"
#include "mero/grid/GridTestUtil.h"
#include "platform/draw/PixelCompare.h"

namespace {

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(-1)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfPageText(const QString& pdf, int page) {
  return run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                           QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Words of a page with their vertical centres (pdftotext -bbox).
QMultiMap<QString, double> pdfWordsY(const QString& pdf, int page) {
  const QString html =
      run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                        QString::number(page), QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  QMultiMap<QString, double> words;
  static const QRegularExpression re(
      QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    words.insert(m.captured(3), (m.captured(1).toDouble() + m.captured(2).toDouble()) / 2);
  }
  return words;
}

// A grid of nBody body rows under two fixed rows (letters and one heading
// row), columns of 60.
void plainGrid(CGridModel& g, const QVector<int>& heights, int nFixedRows = 2) {
  const QSignalBlocker quiet(&g);
  g.SetRowCount(nFixedRows + static_cast<int>(heights.size()));
  g.SetColumnCount(4);
  g.SetFixedRowCount(nFixedRows);
  g.SetFixedColumnCount(1);
  for (int i = 0; i < heights.size(); ++i) g.SetRowHeight(nFixedRows + i, heights[i]);
}

QString pagesText(const QVector<GridPrintPage>& pages) {
  QStringList out;
  for (const GridPrintPage& p : pages)
    out << QStringLiteral("%1-%2%3")
               .arg(p.firstRow)
               .arg(p.lastRow)
               .arg(p.scale < 1.0 ? QStringLiteral("s") : QString());
  return out.join(u' ');
}

}  // namespace

TEST(GridPrintLayout, WorkedExampleOfTheMapping) {
  // 600 dpi, printable area 4800 x 6800 dots, the margins of a new grid.
  CGridModel g(10, 4, 3, 1);
  g.SetRowHeight(0, 25);
  g.SetRowHeight(1, 30);
  g.SetRowHeight(2, 40);
  const GridPrintLayout l = ComputeGridPrintLayout(g, QSizeF(600, 600), QSize(4800, 6800));
  EXPECT_EQ(l.logicalPage, QSize(767, 1163));
  EXPECT_FLOAT_EQ(l.fScaleX, 6.25f);
  EXPECT_FLOAT_EQ(l.fScaleY, 6800.0f / 1163.0f);
  EXPECT_EQ(static_cast<int>(l.MmToPageUnits(10, true)), 37) << "left margin";
  EXPECT_EQ(l.logicalPage.width() - static_cast<int>(l.MmToPageUnits(20, true)), 692) << "header band width";
  EXPECT_EQ(static_cast<int>(l.MmToPageUnits(15, false)), 60) << "header band height";
  EXPECT_EQ(static_cast<int>(l.MmToPageUnits(5, false)), 20) << "footer band height";
  EXPECT_EQ(l.nFixedHeight, 70) << "headings: the fixed rows less row 0";
  EXPECT_EQ(l.nPageHeight, 1083 - 70);
}

TEST(GridPrintLayout, PagesEndAtBreaksAndWhereRowsNoLongerFit) {
  struct Case {
    const char* name;
    QVector<int> heights;  // body rows from row 2
    QVector<int> breaks;
    int pageHeight;
    const char* pages;
  };
  const Case cases[] = {
      {"four rows of 25 fill 100", {25, 25, 25, 25, 25, 25, 25, 25, 25}, {}, 100, "2-5 6-9 10-10"},
      {"one unit too tall starts the next page", {25, 25, 25, 25, 25}, {}, 99, "2-4 5-6"},
      {"a break row is the last of its page", {25, 25, 25, 25, 25}, {3}, 100, "2-3 4-6"},
      {"breaks on row 0 and on a heading row do nothing", {25, 25, 25}, {0, 1}, 100, "2-4"},
      {"a break on the last row adds no page", {25, 25}, {3}, 100, "2-3"},
      {"a row taller than a page is printed alone, scaled", {25, 150, 25}, {}, 100, "2-2 3-3s 4-4"},
      {"a tall first row", {300}, {}, 100, "2-2s"},
  };
  for (const Case& c : cases) {
    CGridModel g;
    plainGrid(g, c.heights);
    g.SetPageBreaks(c.breaks);
    EXPECT_EQ(pagesText(PaginateGridRows(g, c.pageHeight)), QString::fromUtf8(c.pages)) << c.name;
  }
  // The scale makes the headings and the row fit the page.
  CGridModel g;
  plainGrid(g, {150}, 3);
  g.SetRowHeight(1, 30);
  g.SetRowHeight(2, 20);
  const QVector<GridPrintPage> pages = PaginateGridRows(g, 100);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_DOUBLE_EQ(pages[0].scale, (50.0 + 100.0) / (50.0 + 150.0));
  // No body rows: nothing to print.
  CGridModel empty(2, 4, 2, 1);
  EXPECT_TRUE(PaginateGridRows(empty, 100).isEmpty());
}

class GridPrintPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    soil::build(*grid.GetModel(), 60);
    GridPrintOptions o;
    o.strProjectNo = QStringLiteral("GK-2024-017");
    o.strProjectName = QStringLiteral("滨江路住宅小区岩土工程勘察");
    grid.SetPrintOptions(o);
    grid.SetPrintHeader(9.0f, 11.0f, QStringLiteral("宋体"), QStringLiteral("宋体"),
                        QStringLiteral("含水率、密度试验记录表"));
  }
  QString pdf(const QString& name) const { return dir.filePath(name); }
  // With GRID_RENDER_DIR set, the printed files are kept there for a look.
  void TearDown() override {
    const QString keep = qEnvironmentVariable("GRID_RENDER_DIR");
    if (keep.isEmpty()) return;
    QDir().mkpath(keep);
    for (const QString& f : QDir(dir.path()).entryList({QStringLiteral("*.pdf")})) {
      QFile::remove(QDir(keep).filePath(f));
      QFile::copy(dir.filePath(f), QDir(keep).filePath(f));
    }
  }

  QTemporaryDir dir;
  CGridCtrl grid;
};

TEST_F(GridPrintPdf, MultiPageTableHasEveryRowOnceWithHeadingsOnEveryPage) {
  const QString file = pdf(QStringLiteral("soil.pdf"));
  ASSERT_TRUE(grid.PrintToPdf(file));
  const int pages = grid.GetPrintPageCount();
  ASSERT_GE(pages, 2);
  EXPECT_EQ(pdfPages(file), pages);
  // The custom margins of the print options went into the grid.
  EXPECT_EQ(grid.GetModel()->m_nPrintLeftMM, 15);
  EXPECT_EQ(grid.GetModel()->m_nPrintTopMM, 15);

  QMap<QString, int> seen;  // specimen number -> page
  for (int page = 1; page <= pages; ++page) {
    const QString text = pdfPageText(file, page);
    const QString at = QStringLiteral("page %1").arg(page);
    EXPECT_TRUE(text.contains(QStringLiteral("含水率、密度试验记录表"))) << at.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("工程编号:GK-2024-017"))) << at.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("工程名称:滨江路住宅小区岩土工程勘察"))) << at.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("%1/%2页").arg(page).arg(pages))) << at.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("含水率试验"))) << "headings on " << at.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("试验者:"))) << at.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("钻孔编号")) &&
                 text.contains(QRegularExpression(QStringLiteral("\\bA\\s+B\\s+C\\b"))))
        << "row 0 never prints";
    static const QRegularExpression specimen(QStringLiteral("ZK\\d+-\\d"));
    for (auto it = specimen.globalMatch(text); it.hasNext();) {
      const QString s = it.next().captured();
      EXPECT_FALSE(seen.contains(s)) << s.toStdString() << " printed on pages " << seen.value(s) << " and " << page;
      seen.insert(s, page);
    }
  }
  EXPECT_EQ(seen.size(), 60) << "every specimen printed";
  EXPECT_EQ(seen.value(QStringLiteral("ZK1-1")), 1);
  EXPECT_EQ(seen.value(QStringLiteral("ZK15-4")), pages);
  // The value marked pure blue gets a star on paper.
  EXPECT_TRUE(pdfPageText(file, 1).contains(QStringLiteral("22.2*")));
}

TEST_F(GridPrintPdf, MergedRangeAcrossAPageBreakIsCutAtThePageEnd) {
  CGridModel& g = *grid.GetModel();
  // Borehole ZK2 covers rows 7..10; the page ends after row 8.
  g.InsertPageBreak(8);
  const QString file = pdf(QStringLiteral("break.pdf"));
  ASSERT_TRUE(grid.PrintToPdf(file));
  const QMultiMap<QString, double> p1 = pdfWordsY(file, 1), p2 = pdfWordsY(file, 2);
  ASSERT_EQ(p1.count(QStringLiteral("ZK2")), 1);
  ASSERT_EQ(p2.count(QStringLiteral("ZK2")), 1) << "the rest of the range on the next page";
  EXPECT_FALSE(p1.contains(QStringLiteral("ZK2-3")));
  // On the first page the label is centred in rows 7 and 8, not in the
  // whole range reaching into the empty rows below.
  const double y = p1.value(QStringLiteral("ZK2"));
  EXPECT_GT(y, p1.value(QStringLiteral("ZK2-1")));
  EXPECT_LT(y, p1.value(QStringLiteral("ZK2-2")));
  // On the next page it is centred in rows 9 and 10.
  const double y2 = p2.value(QStringLiteral("ZK2"));
  EXPECT_GT(y2, p2.value(QStringLiteral("ZK2-3")));
  EXPECT_LT(y2, p2.value(QStringLiteral("ZK2-4")));
}

TEST_F(GridPrintPdf, RowTallerThanThePageIsPrinted) {
  CGridModel& g = *grid.GetModel();
  g.SetItemText(20, 5, QStringLiteral("超高行备注"));
  g.SetRowHeight(20, 3000);
  const QString file = pdf(QStringLiteral("tall.pdf"));
  ASSERT_TRUE(grid.PrintToPdf(file));
  const int pages = grid.GetPrintPageCount();
  EXPECT_EQ(pdfPages(file), pages);
  int found = 0;
  for (int page = 1; page <= pages; ++page)
    if (pdfPageText(file, page).contains(QStringLiteral("超高行备注"))) ++found;
  EXPECT_EQ(found, 1);
  const QVector<GridPrintPage>& job = grid.GetPrintJob()->Pages();
  const auto tall = std::find_if(job.begin(), job.end(), [](const GridPrintPage& p) { return p.firstRow == 20; });
  ASSERT_NE(tall, job.end());
  EXPECT_EQ(tall->lastRow, 20);
  EXPECT_LT(tall->scale, 1.0);
}

// Whatever way the table reaches a PDF (the print dialog's "print to file"
// hands Print a printer writing one, the PDF command PrintToPdf), its text
// reads as the page shows: no radical stands for the ideograph of its glyph
// (⼟ for 土, ⼯ for 工, ⽔ for 水, ⼑ for 刀, ⻚ for 页), no TAB for a blank and
// no gap for a character beyond the BMP.
TEST_F(GridPrintPdf, EveryPrintedPdfCarriesTheShownCharactersInItsText) {
  CGridModel& g = *grid.GetModel();
  g.SetItemText(3, 5, QStringLiteral("土工"));
  g.SetItemText(4, 5, QStringLiteral("环刀"));
  g.SetItemText(5, 5, QStringLiteral("干土质量"));
  g.SetItemText(6, 5, QStringLiteral("比重 日月"));
  g.SetItemText(7, 5, QStringLiteral("ZK1-4"));
  // Characters beyond the BMP: Qt's writer gives their glyphs no text.
  g.SetItemText(8, 5, QStringLiteral("T𠮷3"));
  g.SetItemText(9, 5, QStringLiteral("花园😀A"));
  grid.SetPrintHeader(9.0f, 11.0f, QStringLiteral("宋体"), QStringLiteral("宋体"),
                      QStringLiteral("土工试验含水率记录"));
  for (const bool viaDialog : {true, false}) {
    const QString file = pdf(viaDialog ? QStringLiteral("dialog.pdf") : QStringLiteral("command.pdf"));
    if (viaDialog) {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(file);
      ASSERT_TRUE(grid.Print(&printer)) << grid.PrintFailure().toStdString();
    } else {
      ASSERT_TRUE(grid.PrintToPdf(file)) << grid.PrintFailure().toStdString();
    }
    const QString text = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    const std::string at = viaDialog ? "print dialog" : "PrintToPdf";
    for (const QString& word : {QStringLiteral("土工试验含水率记录"), QStringLiteral("含水率"), QStringLiteral("环刀"),
                                QStringLiteral("干土质量"), QStringLiteral("比重 日月"), QStringLiteral("1/"),
                                QStringLiteral("ZK1-4"), QStringLiteral("T𠮷3"), QStringLiteral("花园😀A")})
      EXPECT_TRUE(text.contains(word)) << at << ": " << word.toStdString() << "\n" << text.toStdString();
    for (const QChar ch : text)
      EXPECT_FALSE((ch.unicode() >= 0x2E80 && ch.unicode() <= 0x2FDF) || ch == u'\t')
          << at << ": U+" << QString::number(ch.unicode(), 16).toStdString();
  }
}

// A lab number and a project name stored with a combining accent show and
// print the accent on its letter, in the table and in the page header, as
// the same texts composed.
TEST_F(GridPrintPdf, ACombiningAccentStandsOnItsLetterOnScreenAndOnThePrintedPage) {
  CGridModel& g = *grid.GetModel();
  const auto show = [&](const QStringList& t) {
    g.SetItemText(3, 2, t[1]);
    grid.resize(900, 300);
    QImage img(grid.size() * 3, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(3, 3);
    grid.render(&p);
    return img;
  };
  const auto print = [&](const QStringList& t) {
    GridPrintOptions o = grid.GetPrintOptions();
    o.strProjectName = t[0];
    grid.SetPrintOptions(o);
    g.SetItemText(3, 2, t[1]);
    const QString file = pdf(QStringLiteral("accent.pdf"));
    QFile::remove(file);
    EXPECT_TRUE(grid.PrintToPdf(file)) << grid.PrintFailure().toStdString();
    const QString stem = pdf(QStringLiteral("accent"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), file, stem});
    const QString png = QDir(dir.path()).entryList({QStringLiteral("accent-*1.png")}).value(0);
    QImage page(dir.filePath(png));
    QFile::remove(dir.filePath(png));
    return page;
  };
  const QStringList texts = {QStringLiteral("cafe\u0301"), QStringLiteral("Te\u0301") + QStringLiteral("9")};
  EXPECT_LT(accentsApart(show, texts), 0.25) << "on screen";
  EXPECT_LT(accentsApart(print, texts), 0.25) << "printed";
  // The text layer reads every character.
  print(texts);
  ASSERT_TRUE(grid.PrintToPdf(pdf(QStringLiteral("read.pdf"))));
  const QString text = pdfPageText(pdf(QStringLiteral("read.pdf")), 1).normalized(QString::NormalizationForm_C);
  EXPECT_TRUE(text.contains(QStringLiteral("Té9"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("café"))) << text.toStdString();
  // A T with a combining acute, which the table faces hold no anchor for:
  // on screen the accent stands over the T, not over the 8 after it.
  const QImage marked = show({QString(), QStringLiteral("T\u03018")});
  const QRect ink = rectApart(marked, show({QString(), QString()}));
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LT(markInkBeside(marked.copy(ink.adjusted(-2, -2, 2, 2))), 0.15) << "on screen";
}

// A lab number followed by a mark no installed face holds (U+0711, Syriac):
// on screen and printed, the number in its face and the mark as a box
// after it; the PDF's text reads the number.
TEST_F(GridPrintPdf, AMarkNoFaceHoldsShowsAndPrintsAsABox) {
  CGridModel& g = *grid.GetModel();
  // Set from the cell's left edge: the number stands where it stands alone.
  g.SetItemFormat(3, 2, GRID_FMT_VCENTER | GRID_FMT_SINGLELINE);
  const auto drawn = [&](const QString& number, bool printed) {
    g.SetItemText(3, 2, number);
    if (!printed) {
      grid.resize(900, 300);
      QImage img(grid.size(), QImage::Format_Grayscale8);
      img.fill(Qt::white);
      QPainter p(&img);
      grid.render(&p);
      return img;
    }
    const QString file = pdf(QStringLiteral("mark.pdf"));
    EXPECT_TRUE(grid.PrintToPdf(file)) << grid.PrintFailure().toStdString();
    EXPECT_TRUE(pdfPageText(file, 1).contains(QStringLiteral("ZK1-2")));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                     QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), file, file});
    return QImage(file + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
  };
  for (const bool printed : {false, true}) {
    SCOPED_TRACE(printed ? "printed" : "on screen");
    const QImage marked = drawn(QStringLiteral("ZK1-2") + QChar(0x0711), printed),
                 plain = drawn(QStringLiteral("ZK1-2"), printed);
    ASSERT_FALSE(marked.isNull());
    ASSERT_EQ(marked.size(), plain.size());
    // The box: ink where the number alone has none, about as tall as the digits.
    const QRect box = rectApart(marked, plain);
    EXPECT_GE(box.height(), 8);
    EXPECT_GE(box.width(), 4);
    int plainInk = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) plainInk += plain.constScanLine(y)[x] < 128;
    EXPECT_EQ(plainInk, 0) << "the number is drawn as it is without the mark";
  }
}

TEST_F(GridPrintPdf, HeaderAndFooterFollowTheOptions) {
  GridPrintOptions o = grid.GetPrintOptions();
  o.items[2] = QStringLiteral("图号");
  o.bPrintGCMC = false;
  o.bPrintDate = false;
  grid.SetPrintOptions(o);
  const QString file = pdf(QStringLiteral("options.pdf"));
  ASSERT_TRUE(grid.PrintToPdf(file));
  const QString text = pdfPageText(file, 1);
  EXPECT_TRUE(text.contains(QStringLiteral("图号-1/%1页").arg(grid.GetPrintPageCount())));
  EXPECT_FALSE(text.contains(QStringLiteral("工程名称:")));
  EXPECT_FALSE(text.contains(QStringLiteral("年")));
  EXPECT_TRUE(text.contains(QStringLiteral("校核者:")));
}

TEST_F(GridPrintPdf, ATableWiderThanThePaperPrintsEveryColumnScaledToItsWidth) {
  // 33 columns of 60 pixels: three times what fits across A4.
  CGridModel& g = *grid.GetModel();
  {
    const QSignalBlocker quiet(&g);
    g.DeleteAllItems();
    g.SetColumnCount(34);
    g.SetRowCount(5);
    g.SetFixedRowCount(2);
    g.SetFixedColumnCount(1);
    for (int c = 1; c <= 33; ++c) {
      g.SetColumnWidth(c, 60);
      g.SetItemText(1, c, QStringLiteral("列%1").arg(c));
      for (int r = 2; r < 5; ++r) g.SetItemText(r, c, QStringLiteral("%1.%2").arg(c).arg(r));
    }
  }
  const QString file = pdf(QStringLiteral("wide.pdf"));
  ASSERT_TRUE(grid.PrintToPdf(file));
  const GridPrintLayout& l = grid.GetPrintJob()->Layout();
  EXPECT_LT(l.fFitScale, 0.4);
  EXPECT_GT(l.fFitScale, 0.25);
  // Its pages take the rows that fill the paper at that scale, more than
  // an unscaled page holds.
  EXPECT_GE(l.nPageHeight,
            static_cast<int>(ComputeGridPrintLayout(g, l.printerDpi, l.paperDots).nPageHeight / l.fFitScale));
  const QString text = pdfPageText(file, 1);
  for (const QString& word : {QStringLiteral("列1"), QStringLiteral("列17"), QStringLiteral("列33"), QStringLiteral("33.4"),
                              QStringLiteral("1/1页")})
    EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
  // The last column ends inside the paper's right margin (A4: 595 pt).
  const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("xMax=\"([\\d.]+)\"[^>]*>列33<")).match(bbox);
  ASSERT_TRUE(m.hasMatch());
  EXPECT_LT(m.captured(1).toDouble(), 595 - 10 / 25.4 * 72);

  // Many rows: the first page is filled down to its footer at that scale,
  // not only its upper part (A4: 842 pt; the rows end above the footer band).
  {
    const QSignalBlocker quiet(&g);
    g.SetRowCount(402);
    for (int r = 2; r < 402; ++r) g.SetItemText(r, 1, QStringLiteral("R%1").arg(r));
  }
  const QString tall = pdf(QStringLiteral("wide-tall.pdf"));
  ASSERT_TRUE(grid.PrintToPdf(tall));
  double lowest = 0;
  static const QRegularExpression rowWord(QStringLiteral("yMax=\"([\\d.]+)\">R\\d+<"));
  const QString page1 =
      run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("1"), QStringLiteral("-bbox"), tall, QStringLiteral("-")});
  for (auto it = rowWord.globalMatch(page1); it.hasNext();) lowest = std::max(lowest, it.next().captured(1).toDouble());
  EXPECT_GT(lowest, 0.8 * 842) << "the last row of page 1 ends at " << lowest << " pt";
  EXPECT_LT(lowest, 842 - 15 / 25.4 * 72);

  // A table that fits keeps the scale of the screen, and so does the layout
  // the Excel export asks for.
  CGridModel narrow(10, 4, 3, 1);
  EXPECT_EQ(ComputeGridPrintLayout(narrow, QSizeF(600, 600), QSize(4800, 6800), QSizeF(96, 96), true).fFitScale, 1.0);
  EXPECT_EQ(ComputeGridPrintLayout(g, QSizeF(600, 600), QSize(4800, 6800)).fFitScale, 1.0);
}

// Pages drawn on a 96-dpi image, where one logical unit is one pixel.
TEST(GridPrintPage, LastPageIsRuledDownWithEmptyRows) {
  CGridModel g;
  soil::build(g, 6);
  CGridCellRenderer renderer(g);
  for (bool frame : {true, false}) {
    GridPrintOptions o;
    o.nPrintOutType = 0;
    o.bPrintFrame = frame;
    CGridPrintJob job(g, renderer, o, QStringLiteral("T"), 11.0f, QStringLiteral("宋体"));
    const QSize paper(794, 1123);
    ASSERT_EQ(job.Begin(QSizeF(96, 96), paper), 1);
    QImage img(paper, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      job.PrintPage(&p, 1);
    }
    // Count the horizontal rules crossing the middle of column 4 below the
    // last row: the body ends 15 mm + 15 mm header + 66 + 6 x 25 from the top.
    const int left = static_cast<int>(job.Layout().MmToPageUnits(g.m_nPrintLeftMM, true));
    const int x = left + 64 + 64 + 70 + 20;
    const int bodyEnd = static_cast<int>(job.Layout().MmToPageUnits(15, false)) + 66 + 6 * 25;
    int rules = 0;
    bool dark = false;
    for (int y = bodyEnd + 3; y < job.Layout().nPageHeight + 66; ++y) {
      const bool d = qGray(img.pixel(x, y)) < 160;
      if (d && !dark) ++rules;
      dark = d;
    }
    const int expected = frame ? (job.Layout().nPageHeight - 6 * 25) / 25 : 0;
    EXPECT_NEAR(rules, expected, 1) << (frame ? "with frame" : "without frame");
  }
}
