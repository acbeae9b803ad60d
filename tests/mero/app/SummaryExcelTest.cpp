// The soil-test summary table of a project saved with "保存为EXCEL文件" and
// read back by outside programs: a client computes with its numbers and
// prints it as the table prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMdiArea>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <cmath>
#include <functional>
#include <memory>

#include "XlsxReadBack.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/ExcelExport.h"
#include "mero/app/MeroCommands.h"
#include "mero/app/RecordDialogs.h"
#include "mero/core/MeroGlobals.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/summary/CNamingStandardDlg.h"
#include "platform/ado/ADODataBase.h"
#include "platform/draw/RtfPrint.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/text/FileFailure.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

// Fixture that gives a test its own home folder with a project and a config database, a template
// written from the config's definitions, and a started application whose current project is the
// one fill() inserted. A test calls summary() to generate and activate the table, saves it through
// saveAsExcel() or the command itself, and reads the workbook back.
class SummaryExcel : public ::testing::Test {
 protected:
  // The order matters: both databases are open before fill() writes the specimens and before
  // ReportDefinitions reads the config, and the template file is on disk before the application
  // starts and a table is asked for.
  void SetUp() override {
    InitMeroNames();
    // Settings left in these registry sections would carry over from one test to the next, so they
    // are removed here and again in TearDown.
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
    fill();
    const TemplateKind* k = FindTemplateKind(QStringLiteral("HuiZongBiao"));
    ASSERT_NE(k, nullptr);
    // The template is a snapshot of the definitions at this moment. A test that changes the config
    // database afterwards has to write the file again before it calls summary().
    ASSERT_TRUE(WriteTemplateFile(GetTemplateFolder(k->tableCode) + QString::fromUtf16(k->title) + QStringLiteral(".gtm"),
                                  QStringLiteral("HuiZongBiao"), ReportDefinitions(&config, 0)));
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->resize(1500, 900);
    app->mainFrame()->show();
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    // The id the database gave the inserted project goes into the config file, so the
    // application's current project and the specimens' GCSY agree. The number and name written
    // next come back in the workbook's page header.
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QString::number(gcsy), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("2026-031"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("城西污水处理厂"), cfg);
    // The printer object is reached through a global accessor and one test turns its paper, so the
    // orientation is kept here for TearDown to put back.
    savedOrientation = OvCurrentPrinter()->pageLayout().orientation();
  }
  void TearDown() override {
    OvCurrentPrinter()->setPageOrientation(savedOrientation);
    // Clearing the flags first keeps the closing of a changed document from asking whether to save
    // it. The application goes away only after its documents, while the databases and the home
    // folder still exist.
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
  }

  // Sixty specimens in three boreholes: moisture, density, specific
  // gravity and limits, so that the table runs over several pages.
  void fill() {
    ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('2026-031', '城西污水处理厂')")));
    // Each specimen row and each measurement row below carries this id, so it has to be read
    // directly after the project's own INSERT.
    gcsy = static_cast<int>(project.GetLastInsertId());
    for (int i = 0; i < 60; ++i) {
      // Specimens 0 to 19 fall to ZK1, 20 to 39 to ZK2 and 40 to 59 to ZK3. For i = 25 the key is
      // ZK2 and 6, the depth 1.0 + 5 * 1.5 = 8.5, the water content 18.0 + 2.5 = 20.5 (925 % 150
      // is 25) and the density 1.82 + 7 * 0.02 = 1.96.
      const QString zk = QStringLiteral("ZK%1").arg(i / 20 + 1);
      // The three key values lead the parameter list of each INSERT below; the values of the table
      // in question are appended to them, in the order of its column list.
      const QVariantList key{gcsy, zk, QString::number(i % 20 + 1)};
      const double depth = 1.0 + (i % 20) * 1.5, w = 18.0 + (i * 37 % 150) / 10.0, rho = 1.82 + (i % 9) * 0.02;
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL, SY_MIDU, SY_BZ, "
                                                 "SY_JXHSL) VALUES (?, ?, ?, ?, ?, ?, ?, -1, -1, -1, -1)"),
                                  key + QVariantList{QStringLiteral("%1-%2").arg(zk).arg(i % 20 + 1), depth, zk, i / 20 + 1}));
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, ?, ?, ?)"), key + QVariantList{w}));
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO MiDu (GCSY, ZKBH, SYBH, MD_MDV) VALUES (?, ?, ?, ?)"), key + QVariantList{rho}));
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO BiZhong (GCSY, ZKBH, SYBH, BZ_BZV) VALUES (?, ?, ?, ?)"), key + QVariantList{2.70}));
      // The two limits follow the water content, at w + 12 and w - 4, so they lie 16 apart for
      // each specimen and w stays between them.
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO JieXianHanShuiLv (GCSY, ZKBH, SYBH, JXHS_YXZ, JXHS_SXZ) VALUES (?, ?, ?, ?, ?)"),
                                  key + QVariantList{w + 12.0, w - 4.0}));
    }
  }
  CMERODoc* summary() {
    // The handlers are set up before the command because GenSummaryTable returns only after its
    // modal dialogs are closed; nothing after the call could answer them.
    onDialog<CNamingStandardDlg>([](CNamingStandardDlg* dlg) {
      // Set up from inside the first handler, so it is waiting when the options dialog follows the
      // accepted naming dialog.
      onDialog<COutputOptionsDlg>([](COutputOptionsDlg* o) {
        o->showGridCheck()->setChecked(true);
        o->accept();
      });
      dlg->group()->button(0)->click();
      dlg->accept();
    });
    EXPECT_TRUE(appcommands::GenSummaryTable(*app));
    for (CMERODoc* d : app->documents())
      if (d->m_strTitle == QStringLiteral("土工试验成果汇总")) {
        // The export works on the active document, so the table found by its title is brought to
        // the front and the commands are updated before a caller sends one.
        app->mainFrame()->mdiArea()->setActiveSubWindow(d->frame());
        app->mainFrame()->UpdateCommandUI();
        return d;
      }
    ADD_FAILURE() << "no summary table";
    return nullptr;
  }
  // "保存为EXCEL文件" to `path`, answered as a user would.
  void saveAsExcel(const QString& path) {
    // Both answers are scripted before the command runs: first the file chooser, then the success
    // message. That message is built from `path` as given, so `path` has to end in ".xlsx"
    // already; a name without the suffix would be reported with it added.
    ScriptedBoxes boxes;
    boxes.expectFile(path);
    boxes.expect(QStringLiteral("转换成功,您的文件保存到") + QDir::toNativeSeparators(path));
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::SaveAsExcel));
  }

  // Declared first and therefore destroyed last, after the application and the databases that work
  // with files in this folder.
  TempHome home;
  CADODataBase project, config;
  int gcsy = 0;
  std::unique_ptr<CMEROApp> app;
  QPageLayout::Orientation savedOrientation = QPageLayout::Portrait;
};

}  // namespace

// Saves one generated table and compares the file with the grid in four steps: cell types and
// values, the sum of the water contents, the column widths, and the page setup. The grid and the
// table model are the reference throughout.
TEST_F(SummaryExcel, TheWorkbookHoldsNumbersAndTheTablesLayout) {
  CMERODoc* doc = summary();
  ASSERT_TRUE(doc);
  const CGridModel& g = *doc->GetTableView()->grid()->GetModel();
  const CTableModel& table = doc->GetTableView()->m_Table;
  const QString path = home.file(QStringLiteral("Output/汇总.xlsx"));
  saveAsExcel(path);
  const QJsonObject book = xlsxreadback::ReadWorkbook(path);
  // Stops here when the read-back reports anything, since the comparisons below would say little
  // about a damaged workbook.
  ASSERT_TRUE(book.value("bad").toObject().isEmpty());
  const QJsonObject cells = book.value("cells").toObject();

  // Every number the table shows is a number cell showing the same text;
  // everything else is text.
  const auto cellName = [](int r, int c) {
    // Column letters count from 1 without a zero digit, hence the n - 1 in both steps: 1 gives A,
    // 26 gives Z, and 27 gives A, then n = 1 and another A, so AA. Grid row and column numbers are
    // used as they are, because grid row 0 and column 0 have no place in the sheet.
    QString letters;
    for (int n = c; n > 0; n = (n - 1) / 26) letters.prepend(QChar('A' + (n - 1) % 26));
    return letters + QString::number(r);
  };
  int numbers = 0;
  for (int r = 1; r < g.GetRowCount(); ++r)
    for (int c = 1; c < g.GetColumnCount(); ++c) {
      const QString text = g.GetItemText(r, c);
      const CGridCell* cell = g.GetCell(r, c);
      // A cell covered by a merge shows nothing of its own; its text belongs to the merge's first
      // cell, which the loop checks separately.
      if (text.isEmpty() || (cell && cell->IsCovered())) continue;
      const QJsonObject x = cells.value(cellName(r, c)).toObject();
      const QString at = cellName(r, c) + QLatin1Char(' ') + text;
      double value = 0;
      QString format;
      // The exporter's own function decides here what counts as a number, so this loop proves that
      // its value and format reach the file, not that its rule is right.
      if (ExcelNumber(text, &value, &format)) {
        ++numbers;
        EXPECT_EQ(x.value("type").toString(), QStringLiteral("n")) << at.toStdString();
        // Compared exactly, without a tolerance: the value has to survive writing and reading
        // unchanged.
        EXPECT_EQ(x.value("v").toDouble(), value) << at.toStdString();
        EXPECT_EQ(x.value("fmt").toString(), format) << at.toStdString();
      } else {
        EXPECT_EQ(x.value("type").toString(), QStringLiteral("s")) << at.toStdString();
      }
    }
  // Keeps the loop above from passing on a table with hardly any numbers in it.
  EXPECT_GT(numbers, 60 * 5);  // w, ρ, ρd, e, Sr ... of every specimen
  // The water contents add up in the sheet as they do on paper.
  int wColumn = 0;
  // Only the heading rows are searched. 0 can stand for "not found" because the search starts at
  // column 1.
  for (int c = 1; c < g.GetColumnCount() && !wColumn; ++c)
    for (int r = 1; r < g.GetFixedRowCount(); ++r)
      if (g.GetItemText(r, c) == QStringLiteral("含水率w(%)")) wColumn = c;
  // The caption search below has no bound of its own; it ends because this check has proved that a
  // heading row of the column holds the caption.
  ASSERT_GT(wColumn, 0);
  // Its caption is wider than the column: it breaks into lines in its tall
  // heading cell, as on the screen, and leaves the column as it is.
  int captionRow = 1;
  while (g.GetItemText(captionRow, wColumn) != QStringLiteral("含水率w(%)")) ++captionRow;
  EXPECT_TRUE(cells.value(cellName(captionRow, wColumn)).toObject().value("wrap").toBool());
  double shown = 0, summed = 0;
  for (int r = g.GetFixedRowCount(); r < g.GetRowCount(); ++r) {
    shown += g.GetItemText(r, wColumn).toDouble();
    // A missing cell or one without a number reads as 0 here, which shows up as a difference
    // between the two sums.
    summed += cells.value(cellName(r, wColumn)).toObject().value("v").toDouble();
  }
  EXPECT_NEAR(summed, shown, 1e-9);
  // Two empty columns would agree at 0, so the sum has to be positive as well.
  EXPECT_GT(summed, 0);

  // Widths follow the columns' millimetres, wider only where a text needs
  // it. The file stores a width as its pixels (96 to the inch) over 7.
  const QJsonObject widths = book.value("widths").toObject();
  int atTheirWidth = 0;
  for (int k = 1; k < g.GetColumnCount(); ++k) {
    // Grid column k is not column k of the model once columns are left out or moved; m_pKeptIndex
    // gives the model's column for it.
    const CTableColumn* col = table.Column(table.m_pKeptIndex.value(k));
    ASSERT_TRUE(col) << k;
    // Millimetres to pixels to the file's unit: 20 mm is 20 / 25.4 * 96 = 75.6 pixels, and over 7
    // that makes 10.8.
    const double mm = col->m_nWidthMm / 25.4 * 96 / 7;
    // The name of the cell in row 1 without its last character is the bare column letter, so K1
    // gives K.
    const double w = widths.value(cellName(1, k).chopped(1)).toDouble();
    EXPECT_GE(w, mm - 1) << k;
    if (w <= mm + 1) ++atTheirWidth;
    else {
      // A column wider than its millimetres has to be justified by its longest text, heading or
      // body: its width may exceed that text's by five pixels and a small tolerance.
      double need = 0;
      for (int r = 1; r < g.GetRowCount(); ++r)
        need = std::max(need, xlsx::TextWidthUnits(ExcelPlainText(ExcelCellRuns(g.GetItemText(r, k))), 10.0));
      EXPECT_GE(need + 5.0 / 7 + 0.05, w) << "column " << k << " wider than its " << col->m_nWidthMm << " mm without a text that needs it";
    }
  }
  // The allowance for long texts could excuse widening all the columns, so more than half of them
  // must have kept their own width.
  EXPECT_GT(atTheirWidth, (g.GetColumnCount() - 1) / 2);
  // The printed page of the table.
  const QJsonObject page = book.value("page").toObject();
  EXPECT_EQ(page.value("orientation").toString(), QStringLiteral("portrait"));
  EXPECT_EQ(page.value("paper").toInt(), 9);
  // The grid holds margins in millimetres and the file in inches, so the 15 mm on the left are
  // about 0.59. The room for the page header counts as part of the top margin.
  EXPECT_NEAR(page.value("top").toDouble(), (g.m_nPrintTopMM + g.m_nPrintHeaderMM) / 25.4, 1e-6);
  EXPECT_NEAR(page.value("left").toDouble(), g.m_nPrintLeftMM / 25.4, 1e-6);
  EXPECT_EQ(g.m_nPrintLeftMM, 15);  // the custom margins of the print options
  // The fixed rows include row 0, which the sheet does not have, hence the - 1: four fixed rows
  // repeat as $1:$3.
  EXPECT_EQ(page.value("titleRows").toString(), QStringLiteral("$1:$%1").arg(g.GetFixedRowCount() - 1));
  const QString header = page.value("oddHeader").toString();
  EXPECT_TRUE(header.contains(QStringLiteral("土工试验成果汇总表"))) << header.toStdString();
  EXPECT_TRUE(header.contains(QStringLiteral("工程编号:2026-031    工程名称:城西污水处理厂"))) << header.toStdString();
  // &P and &N are the spreadsheet's header codes for the page number and the number of pages, so
  // the count is left to the printing program.
  EXPECT_TRUE(header.contains(QStringLiteral("&P/&N页")));
  EXPECT_TRUE(page.value("oddFooter").toString().contains(QStringLiteral("试验者:")));
}

TEST_F(SummaryExcel, LibreOfficePrintsTheWorkbookOnTheTablesPages) {
  if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
  CMERODoc* doc = summary();
  ASSERT_TRUE(doc);
  // Scaled to the paper's width the few specimens fill less than a page: a
  // page end after the first makes pages for the two to agree on.
  CGridModel* grid = doc->GetTableView()->grid()->GetModel();
  grid->InsertPageBreak(grid->GetFixedRowCount());
  const QString out = home.file(QStringLiteral("Output"));
  for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    // Set before both the PDF and the workbook are made, because the two are expected to take
    // their paper from the same printer.
    OvCurrentPrinter()->setPageOrientation(orientation);
    const QString name = orientation == QPageLayout::Portrait ? QStringLiteral("竖") : QStringLiteral("横");
    // The extra 表 in the name keeps the table's own PDF apart from a PDF named after the workbook
    // in the same folder.
    const QString tablePdf = QDir(out).filePath(name + QStringLiteral("-表.pdf"));
    ASSERT_TRUE(doc->GetTableView()->PrintToPdf(tablePdf));
    const int pages = xlsxreadback::PdfPageCount(tablePdf);
    // With a single page on both sides the comparison below could not tell whether the page break
    // reached the workbook.
    ASSERT_GE(pages, 2) << name.toStdString();
    const QString path = QDir(out).filePath(name + QStringLiteral(".xlsx"));
    saveAsExcel(path);
    EXPECT_EQ(xlsxreadback::ReadWorkbook(path).value("page").toObject().value("orientation").toString(),
              orientation == QPageLayout::Portrait ? QStringLiteral("portrait") : QStringLiteral("landscape"));
    const QString pdf = xlsxreadback::ConvertWithLibreOffice(path, QStringLiteral("pdf"), out, QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(xlsxreadback::PdfPageCount(pdf), pages) << name.toStdString();
    if (const QString keep = qEnvironmentVariable("PEDA_SCREENSHOTS"); !keep.isEmpty()) {
      QDir().mkpath(keep);
      // QFile::copy does not replace a file that is already there, so a fresh set of copies needs
      // a folder without the earlier ones.
      for (const QString& f : {tablePdf, pdf})
        QFile::copy(f, QDir(keep).filePath(QStringLiteral("summary-") + QFileInfo(f).fileName()));
    }
  }
}

// A lookup column joins the box masses of a specimen's two tins by a line
// break: the workbook is written with them as the table read them. A value
// typed into a number column is still refused, naming the row, the specimen,
// the column and the text; the same text as read is not.
TEST_F(SummaryExcel, ALookupColumnWithTwoValuesIsWrittenAsReadAndATypedTextIsRefused) {
  // Adds the lookup column to the definitions. Its query orders by SYXH, which puts the first
  // tin's mass above the second's in the cell.
  ASSERT_TRUE(config.Execute(QStringLiteral(
      "INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES (-1, 'HGHZ', '盒质量(g)', "
      "'SELECT ZKBH, SYBH, HSL_HG_HZ FROM HanShuiLvHGRec WHERE HSL_HG_HZ IS NOT NULL ORDER BY SYXH', 2, 2, 0, 0)")));
  // Keys and widths are parallel lists, four of each. ZKBH and SYBH come first, which is why
  // columns 1 and 2 name the specimen below.
  ASSERT_TRUE(
      config.Execute(QStringLiteral("UPDATE g_BiaoTou SET BTLIE = 'ZKBH,SYBH,HGHZ,SYHSL', BTKUAN = '60,45,60,50' "
                                    "WHERE PZBZ = -1 AND BTGN = 'HuiZongBiao'")));
  const TemplateKind* k = FindTemplateKind(QStringLiteral("HuiZongBiao"));
  // The template written in SetUp still has the old columns; without this second writing the new
  // column would not reach the table.
  ASSERT_TRUE(WriteTemplateFile(GetTemplateFolder(k->tableCode) + QString::fromUtf16(k->title) + QStringLiteral(".gtm"),
                                QStringLiteral("HuiZongBiao"), ReportDefinitions(&config, 0)));
  for (const auto& tin : {std::pair{1, 17.16}, std::pair{2, 18.2}})
    ASSERT_TRUE(project.Execute(
        QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HZ) VALUES (?, 'ZK1', '1', ?, ?)"),
        {gcsy, tin.first, tin.second}));
  CMERODoc* doc = summary();
  ASSERT_TRUE(doc);
  CGridModel& g = *doc->GetTableView()->grid()->GetModel();
  const int row = g.GetFixedRowCount();
  int boxColumn = 0, wColumn = 0;
  for (int c = 1; c < g.GetColumnCount(); ++c)
    for (int r = 0; r < row; ++r) {
      if (g.GetItemText(r, c) == QStringLiteral("盒质量(g)")) boxColumn = c;
      if (g.GetItemText(r, c) == QStringLiteral("含水率w(%)")) wColumn = c;
    }
  ASSERT_GT(boxColumn, 0);
  ASSERT_GT(wColumn, 0);
  ASSERT_EQ(g.GetItemText(row, 1) + QLatin1Char('-') + g.GetItemText(row, 2), QStringLiteral("ZK1-1"));
  // Fixes the starting point: the two masses stand in one cell, parted by CR LF, and 18.2 is shown
  // with two decimals.
  ASSERT_EQ(g.GetItemText(row, boxColumn), QStringLiteral("17.16\r\n18.20"));

  const QString path = home.file(QStringLiteral("Output/汇总.xlsx"));
  saveAsExcel(path);
  const QJsonObject cells = xlsxreadback::ReadWorkbook(path).value("cells").toObject();
  // One letter is enough here, as the table has only the few columns listed above.
  const QString cell = QChar('A' + boxColumn - 1) + QString::number(row);
  // The grid's CR LF arrives in the workbook as a single LF.
  EXPECT_EQ(cells.value(cell).toObject().value("v").toString(), QStringLiteral("17.16\n18.20")) << cell.toStdString();

  // Typed texts: refused in either column, and taken again once the value
  // read is back.
  const QString refusal = QStringLiteral("第%1行ZK1-1的【%2】【%3】不是数字，没有保存为EXCEL文件。\n请改正后再保存。");
  // The first text repeats a good number on two lines in a column of single values. The second
  // differs from a valid reading only by a letter O where a zero belongs. The message shows a line
  // break as (换行).
  const struct {
    int column;
    const char* caption;
    const char* typed;
    const char* quoted;
  } typed[] = {
      {wColumn, "含水率w(%)", "1.90\r\n1.90", "1.90(换行)1.90"},
      {boxColumn, "盒质量(g)", "17.16\r\n18.2O", "17.16(换行)18.2O"},
  };
  for (const auto& t : typed) {
    const QString before = g.GetItemText(row, t.column);
    g.SetItemText(row, t.column, QString::fromUtf8(t.typed));
    {
      ScriptedBoxes boxes;
      boxes.expect(refusal.arg(row).arg(QString::fromUtf8(t.caption), QString::fromUtf8(t.quoted)));
      app->mainFrame()->SendCommand(merocmd::SaveAsExcel);
      EXPECT_EQ(boxes.shown().size(), 1) << t.caption;
      // The refusal comes before the file chooser, so the user is not asked for a name that will
      // not be used.
      EXPECT_TRUE(boxes.fileRequests().isEmpty()) << t.caption;
    }
    // Put back before the next case, or the next save would meet two bad cells and might name the
    // wrong one.
    g.SetItemText(row, t.column, before);
  }
  QFile::remove(path);
  saveAsExcel(path);
}

// The name typed without a suffix, or with the old one, gets ".xlsx": an
// existing workbook of that name is replaced only on 是, and 否 keeps it
// byte for byte (the note the user put into it too).
TEST_F(SummaryExcel, AnExistingWorkbookIsReplacedOnlyWhenTheUserSaysSo) {
  ASSERT_TRUE(summary());
  const QString path = home.file(QStringLiteral("Output/室内试验工作量及概算表.xlsx"));
  QDir().mkpath(QFileInfo(path).path());
  const QByteArray note("the workbook the client got, with the user's note");
  const struct {
    const char* typed;
    int answer;
  } cases[] = {
      {"Output/室内试验工作量及概算表", IDNO},
      {"Output/室内试验工作量及概算表.xls", IDNO},
      {"Output/室内试验工作量及概算表.XLS", IDNO},
      {"Output/室内试验工作量及概算表", IDYES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    {
      // The inner block closes the file, so the note is on disk before the command looks for an
      // existing workbook.
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(note);
    }
    ScriptedBoxes boxes;
    boxes.expectFile(home.file(QString::fromUtf8(c.typed)));
    // The chooser returned the name as typed, so the question about the final ".xlsx" name has to
    // come from the export itself. An old suffix is exchanged, in capitals too, not added to.
    boxes.expect(QDir::toNativeSeparators(path) + QStringLiteral(" 已存在。\n要替换它吗?"), c.answer);
    if (c.answer == IDYES) boxes.expect(QStringLiteral("转换成功,您的文件保存到") + QDir::toNativeSeparators(path));
    // True means that the command was carried out, not that a file was written: it is expected
    // after 否 as well.
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::SaveAsExcel));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray now = f.readAll();
    if (c.answer == IDNO) EXPECT_EQ(now, note);
    else EXPECT_TRUE(xlsxreadback::ReadWorkbook(path).value("bad").toObject().isEmpty());
    if (c.answer == IDYES) EXPECT_NE(now, note);
  }
  // A new name asks nothing.
  const QString fresh = home.file(QStringLiteral("Output/新的概算表"));
  ScriptedBoxes boxes;
  boxes.expectFile(fresh);
  boxes.expect(QStringLiteral("转换成功,您的文件保存到") + QDir::toNativeSeparators(fresh + QStringLiteral(".xlsx")));
  EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::SaveAsExcel));
}

// A refusal says what another name or folder would mend only where it would:
// a folder that is not there, yes; a full disk, no.
TEST_F(SummaryExcel, AdviceToChooseAnotherPlaceOnlyWhereItHelps) {
  ASSERT_TRUE(summary());
  // The chooser can hand back a path whose folders do not exist; the export is expected to report
  // that and not to create them.
  const QString missing = home.file(QStringLiteral("no/such/汇总.xlsx"));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(missing);
    boxes.expect(QStringLiteral("无法写入文件%1:\n文件夹不存在,请换一个文件名或文件夹后再转换!")
                     .arg(QDir::toNativeSeparators(missing)));
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::SaveAsExcel));
  }
  const QString path = home.file(QStringLiteral("Output/汇总.xlsx"));
  saveAsExcel(path);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The complete workbook from a good save, to be compared after the failed one.
  const QByteArray whole = f.readAll();
  f.close();
  // Makes the sync of a written file report a full disk until it is set back to 0, which has to
  // happen before anything else is saved.
  filefailure::FailSyncForTests(ENOSPC);
  {
    ScriptedBoxes boxes;
    boxes.expectFile(path);
    boxes.expect(QStringLiteral("无法写入文件%1:\n磁盘空间不足").arg(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::SaveAsExcel));
    // The expected text above is only the part that must be there, so the absence of the advice is
    // checked on the message as shown.
    EXPECT_FALSE(boxes.shown().value(0).contains(QStringLiteral("请换一个"))) << boxes.shown().value(0).toStdString();
  }
  filefailure::FailSyncForTests(0);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), whole);
}
