// The result settings and the viewer, offscreen on a project with
// direct-shear records: list marks and order, the PRINT keys, paging,
// printing a range to PDF, and opening a page as a DXF file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "CurveSheetFixture.h"
#include "peda/app/CMainFrame.h"
#include "peda/core/Commands.h"
#include "peda/core/SharedRoutines.h"
#include "peda/results/CDlgResultCurves.h"
#include "peda/results/CPEDACgSheet.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "platform/registry/Registry.h"
#include "platform/ui/DialogHostWnd.h"
#include "support/CutMedium.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {

// Drives the viewer and its settings sheet without modal dialogs: a test stores specimens and
// PRINT keys, constructs CDlgResultCurves, clicks buttons or calls handlers, and reads the page
// back from the drawing's texts. The hooks m_printDialog, m_beforeJob and m_runSettings and the
// shared DxfOpener take the place of the dialogs and of the desktop. Stored settings must be in
// place before the viewer is constructed, because it draws page 1 and reads the margins there.
// Settings pages are tested directly by calling SetCurrent, then OnInitDialog, then accept, which
// writes the PRINT keys.
class Viewer : public CurveSheetFixture {
 protected:
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);
    registry::setRegistryKey(QStringLiteral("PEDA-tests\\sheets"));
    // The margins test leaves its own values under this key, so every test starts from an empty
    // one and gets the default margins.
    registry::setValue("OvPrint", "PageMargins", QString());
    CurveSheetFixture::SetUp();
  }
  // The opener is shared by all viewers and the tests install lambdas that capture local lists by
  // reference; left in place, such a lambda would outlive its list.
  void TearDown() override { CDlgResultCurves::DxfOpener() = [](const QUrl& u) { return QDesktopServicesOpen(u); }; }
  // Opens nothing and reports failure, so a page opened without a test's own opener never reaches
  // the desktop.
  static bool QDesktopServicesOpen(const QUrl&) { return false; }

  QStringList labels(const CDlgResultCurves& v) {
    QStringList out;
    // The prefix ends in a full-width colon but is still five characters, so 试样编号：ZK1-9 becomes
    // ZK1-9. The order is that of the drawing's texts, so comparing lists also checks the order of
    // the charts.
    for (const QString& t : v.m_sheet.m_pPageDxf->Texts())
      if (t.startsWith(QStringLiteral("试样编号："))) out << t.mid(5);
    return out;
  }
  QStringList items(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  }
};

}  // namespace

TEST_F(Viewer, PagesTurnWithTheButtonsEnabledByThePage) {
  addQuickSpecimens(9);
  setPrint("ZJ_Row", "2");
  setPrint("ZJ_Col", "2");
  // Two rows by two columns hold four charts, so nine specimens fill pages of 4, 4 and 1.
  CDlgResultCurves v(32769);
  EXPECT_EQ(v.m_lblTest->text(), "直剪试验");
  EXPECT_EQ(v.m_sheet.m_nPageCount, 3);
  // The view holds a plain pointer to the sheet's drawing, so it must be handed the current one
  // after each page turn; the same check is repeated after going back.
  EXPECT_EQ(v.m_wndGraph.m_pDxf, v.m_sheet.m_pPageDxf);
  EXPECT_FALSE(v.m_btnPrev->isEnabled());
  EXPECT_TRUE(v.m_btnNext->isEnabled());
  v.m_btnNext->click();
  v.m_btnNext->click();
  EXPECT_EQ(v.m_sheet.m_nCurPage, 3);
  EXPECT_EQ(labels(v), QStringList{"ZK1-9"});
  EXPECT_TRUE(v.m_btnPrev->isEnabled());
  EXPECT_FALSE(v.m_btnNext->isEnabled());
  // Going back from a page with one chart must still land on specimen 5, the start of a full page
  // of four.
  v.m_btnPrev->click();
  EXPECT_EQ(labels(v), (QStringList{"ZK1-5", "ZK1-6", "ZK1-7", "ZK1-8"}));
  EXPECT_EQ(v.m_wndGraph.m_pDxf, v.m_sheet.m_pPageDxf);
  v.m_btnPrev->click();
  EXPECT_EQ(labels(v), (QStringList{"ZK1-1", "ZK1-2", "ZK1-3", "ZK1-4"}));
  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty()) {
    v.resize(1400, 950);
    v.show();
    v.m_wndGraph.DispAll();
    v.grab().save(QDir(shots).filePath(QStringLiteral("shear_sheet.png")));
  }
  // QAbstractButton::click() does nothing on a disabled button, so the page stays at 1 when the
  // button state was refreshed on the way back.
  v.m_btnPrev->click();  // page 1: nothing happens
  EXPECT_EQ(v.m_sheet.m_nCurPage, 1);

  CDlgResultCurves none(0);  // a form without a sheet
  EXPECT_TRUE(none.m_lblTest->text().isEmpty());
  EXPECT_FALSE(none.m_btnNext->isEnabled());
  EXPECT_FALSE(none.m_btnPrev->isEnabled());
}

TEST_F(Viewer, PrintsARangeOneJobPerPageAndReturns) {
  addQuickSpecimens(4);
  setPrint("ZJ_Row", "1");
  CDlgResultCurves v(32769);
  ASSERT_EQ(v.m_sheet.m_nPageCount, 4);
  // Printing starts from page 4, outside the range chosen below, so the return to the reader's
  // page can be told from simply stopping at the last printed one.
  v.OnNextPage();
  v.OnNextPage();
  v.OnNextPage();
  QTemporaryDir dir;
  QStringList jobs;
  // Stands in for the print dialog: it chooses PDF and pages 2 to 3, and returning true means the
  // user confirmed.
  v.m_printDialog = [&](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setPrintRange(QPrinter::PageRange);
    p.setFromTo(2, 3);
    return true;
  };
  // Called before each job with its page number. Each page needs its own file name here, or the
  // second job would write over the first.
  v.m_beforeJob = [&](QPrinter& p, int page) {
    jobs << p.docName();
    p.setOutputFileName(dir.filePath(QStringLiteral("page%1.pdf").arg(page)));
  };
  v.OnPrint();
  EXPECT_EQ(jobs, (QStringList{"直剪试验-2", "直剪试验-3"}));
  // After the jobs both the page number and the drawing are back at page 4; checking the label as
  // well catches a number reset without a redraw.
  EXPECT_EQ(v.m_sheet.m_nCurPage, 4);
  EXPECT_EQ(labels(v), QStringList{"ZK1-4"});
  for (int page : {2, 3}) {
    QFile f(dir.filePath(QStringLiteral("page%1.pdf").arg(page)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page;
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
  }
  // From page 1, pages 3 to 4 move forward first.
  v.OnPrevPage();
  v.OnPrevPage();
  v.OnPrevPage();
  // The m_beforeJob lambda still appends to this list, so the names of the first run have to go
  // before the second.
  jobs.clear();
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  // PrintRange takes the printer as given and shows no dialog; m_beforeJob still supplies the file
  // names, so the temporary folder must still exist.
  EXPECT_TRUE(v.PrintRange(printer, 3, 4));
  EXPECT_EQ(jobs, (QStringList{"直剪试验-3", "直剪试验-4"}));
  EXPECT_EQ(v.m_sheet.m_nCurPage, 1);
}

// A curve sheet printed to a PDF that the medium cuts short, or whose sync
// fails, is refused with the reason; the earlier PDF stays.
TEST_F(Viewer, ASheetPrintedToAPdfTheMediumCutsShortIsNotPutInPlace) {
  addQuickSpecimens(1);
  setPrint("ZJ_Row", "1");
  CDlgResultCurves v(32769);
  ASSERT_EQ(v.m_sheet.m_nPageCount, 1);
  // The helper calls the writer with a path of its choosing; the writer returns whether printing
  // succeeded and passes the text of the boxes shown back through told, so that a refusal can be
  // checked for its reason.
  cutmedium::ExpectEveryWriterKeepsTheOldFile({{"curve sheet printed to PDF",
                                                [&](const QString& path, QString* told) {
                                                  // Made anew on each call, so no printer state
                                                  // carries over from a run that failed.
                                                  QPrinter printer(QPrinter::HighResolution);
                                                  printer.setOutputFormat(QPrinter::PdfFormat);
                                                  printer.setOutputFileName(path);
                                                  ScriptedBoxes boxes;
                                                  boxes.allow(QStringLiteral("失败"));
                                                  const bool printed = v.PrintRange(printer, 1, 1);
                                                  *told = boxes.shown().join(QLatin1Char('\n'));
                                                  return printed;
                                                },
                                                true}});
}

TEST_F(Viewer, NothingToPrintSaysSo) {
  CDlgResultCurves v(32769);
  EXPECT_EQ(v.m_sheet.m_nPageCount, 0);
  ScriptedBoxes boxes;
  boxes.expect("页面没有内容,无法打印!");
  // The check for an empty sheet must come before the dialog: with no pages, reaching this hook is
  // itself a failure.
  v.m_printDialog = [](QPrinter&) {
    ADD_FAILURE() << "no dialog for an empty sheet";
    return false;
  };
  v.OnPrint();
  // A page whose drawing has no extent is not printed with an unset fit.
  v.m_sheet.m_nPageCount = 1;
  // Count and page number now claim one page, while NewPageDxf gives a drawing without entities.
  // The range 1 to 1 is therefore valid, and only the missing extent can stop the job.
  v.m_sheet.m_nCurPage = 1;
  v.m_sheet.NewPageDxf();
  v.m_wndGraph.SetDxf(v.m_sheet.m_pPageDxf);
  boxes.expect("页面没有内容,无法打印!");
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  EXPECT_FALSE(v.PrintRange(printer, 1, 1));
}

TEST_F(Viewer, MarginsComeFromTheRegistryWhenWellFormed) {
  {
    CDlgResultCurves v(32769);
    EXPECT_EQ(v.m_rcMargins.left, 1132);
    EXPECT_EQ(v.m_szPaper, QSize(11906, 16838));
  }
  // The order is left, top, right, bottom as far as checked here: the first number, 720, arrives
  // as left and the second, 1440, as top.
  registry::setValue("OvPrint", "PageMargins", "720,1440,720,1440");
  {
    CDlgResultCurves v(32769);
    EXPECT_EQ(v.m_rcMargins.top, 1440);
    EXPECT_EQ(v.m_rcMargins.left, 720);
  }
  // Three numbers instead of four: the whole value is dropped. Had the first numbers been kept,
  // top would be 1440 and not the default 1132.
  registry::setValue("OvPrint", "PageMargins", "720,1440,720");
  CDlgResultCurves v(32769);
  EXPECT_EQ(v.m_rcMargins.top, 1132);
}

TEST_F(Viewer, OpenWritesThePageIntoTheInstallationsTempFolderAndHandsItOn) {
  app.app().m_dbProject.Execute("UPDATE GongCheng SET GC_GCMC = 'a/../b:c' WHERE GCSY = ?", {m_project});
  // The file name is built from the project name. Slash and colon must be replaced, giving
  // a_.._b_c, or the name would lead to another folder or be refused by the file system.
  SetOpenProjectName("a/../b:c");
  addQuickSpecimens(2);
  QList<QUrl> opened;
  CDlgResultCurves::DxfOpener() = [&](const QUrl& u) {
    opened << u;
    return true;
  };
  QStringList pane;
  SetMessageSink([&](const QString& line) { pane << line; });
  const QString cwd = QDir::currentPath();
  CDlgResultCurves v(32769);
  v.m_btnOpen->click();
  // The sink captures the local pane list, so it is taken out as soon as the click has been
  // handled.
  SetMessageSink(nullptr);
  ASSERT_EQ(opened.size(), 1);
  const QString path = opened[0].toLocalFile();
  EXPECT_EQ(path, v.LastWrittenFile());
  EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(app.home().file("Temp/DXF")).absolutePath());
  // Exactly one line is expected: the message about the fallback folder must not appear when the
  // installation folder can be written.
  EXPECT_EQ(pane, QStringList{"当前页图形已写入文件 " + QDir::toNativeSeparators(path)});
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()})
      << "nothing but the page is left in the folder";
  // The name is made of the cleaned project name, the sheet command and, at the end, the page
  // number, here 1.
  EXPECT_TRUE(QFileInfo(path).fileName().startsWith("a_.._b_c_32769_")) << path.toStdString();
  EXPECT_TRUE(path.endsWith("_1.dxf"));
  // Writing the page must leave the process's current folder as it was, since relative paths
  // elsewhere depend on it.
  EXPECT_EQ(QDir::currentPath(), cwd);
  QString error;
  const QJsonObject r = ezdxfRead(path, &error);
  ASSERT_FALSE(r.isEmpty()) << error.toStdString();
  EXPECT_TRUE(r["errors"].toArray().isEmpty());
  EXPECT_TRUE(r["fixes"].toArray().isEmpty());
  // Code page 936 is the simplified Chinese one; the title comparison below then shows that the
  // text is really encoded to match it.
  EXPECT_EQ(r["codepage"].toString(), "ANSI_936");
  bool title = false;
  for (const QJsonValue& t : r["texts"].toArray()) title = title || t.toString() == "直接剪切试验成果图表";
  EXPECT_TRUE(title);
  QFile::remove(path);
  EXPECT_FALSE(v.m_btnOpen->text().contains("AutoCAD"));
}

// An installation folder that takes no new folder: the page goes to the
// user's folder and the pane says so before it names the file.
TEST_F(Viewer, OpenFallsBackToTheUserFolderAndSaysSo) {
  addQuickSpecimens(1);
  // A plain file named Temp makes it impossible to create Temp/DXF, whatever rights the test runs
  // with.
  QFile blocker(app.home().file("Temp"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
  blocker.close();
  QList<QUrl> opened;
  CDlgResultCurves::DxfOpener() = [&](const QUrl& u) {
    opened << u;
    return true;
  };
  QStringList pane;
  SetMessageSink([&](const QString& line) { pane << line; });
  CDlgResultCurves v(32769);
  v.m_btnOpen->click();
  SetMessageSink(nullptr);
  ASSERT_EQ(opened.size(), 1);
  const QString path = opened[0].toLocalFile();
  EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(CDlgResultCurves::UserPageFolder()).absolutePath());
  EXPECT_TRUE(QFileInfo::exists(path));
  ASSERT_EQ(pane.size(), 2);
  EXPECT_EQ(pane[0], "安装目录下的文件夹 " + QDir::toNativeSeparators(app.home().file("Temp/DXF")) + " 无法写入,图形文件改存到 " +
                         QDir::toNativeSeparators(CDlgResultCurves::UserPageFolder()));
  EXPECT_EQ(pane[1], "当前页图形已写入文件 " + QDir::toNativeSeparators(path));
  // The fallback folder lies outside the test's installation folder, so the page is removed by
  // hand.
  QFile::remove(path);
}

TEST_F(Viewer, SettingsListsMarksOrderAndRefusal) {
  addQuickSpecimens(4);
  CPEDACgSheet sheet("设  置");
  // The second argument lists the specimens to choose from, the third those already chosen; chosen
  // ones stay in the left list and carry a star.
  sheet.m_page1->SetCurrent(32769, {{"ZK1", "1", "ZK1-1"}, {"ZK1", "2", "ZK1-2"}, {"ZK1", "3", "ZK1-3"}, {"ZK1", "4", "ZK1-4"}},
                            {{"ZK1", "2", "ZK1-2"}});
  sheet.m_page1->OnInitDialog();
  sheet.m_page2->OnInitDialog();
  CDlgCGPZ& p = *sheet.m_page1;
  EXPECT_EQ(p.m_cbTest->currentText(), "直剪试验");
  EXPECT_EQ(p.m_lblA4->text(), "A4建议排版：4 × 1");
  EXPECT_EQ(items(p.m_lbChosen), QStringList{"ZK1-2  ZK1 - 2"});
  EXPECT_EQ(items(p.m_lbAll), (QStringList{"ZK1-1  ZK1 - 1", "*ZK1-2  ZK1 - 2", "ZK1-3  ZK1 - 3", "ZK1-4  ZK1 - 4"}));
  ASSERT_NE(dynamic_cast<CDlgZJCurveOutput*>(p.m_pHost->CurrentDialog()), nullptr);
  // Two unmarked entries join at their places; a double click removes one again.
  p.m_lbAll->item(3)->setSelected(true);
  // Entries 3 and 0 are selected around the chosen ZK1-2, so the result 1, 2, 4 shows that they
  // are inserted in specimen order and not appended.
  p.m_lbAll->item(0)->setSelected(true);
  p.findChild<QPushButton*>("添加->")->click();
  EXPECT_EQ(items(p.m_lbChosen), (QStringList{"ZK1-1  ZK1 - 1", "ZK1-2  ZK1 - 2", "ZK1-4  ZK1 - 4"}));
  p.m_lbChosen->item(1)->setSelected(true);
  emit p.m_lbChosen->itemDoubleClicked(p.m_lbChosen->item(1));
  EXPECT_EQ(items(p.m_lbAll)[1], "ZK1-2  ZK1 - 2");
  EXPECT_EQ(p.m_lbChosen->count(), 2);
  // OK with nothing chosen is refused and the sheet stays open.
  p.findChild<QPushButton*>("<<-全删")->click();
  ScriptedBoxes boxes;
  boxes.expect("请至少选择一个试样!");
  sheet.accept();
  // A refused accept leaves the dialog result at its initial 0; closing would have set Accepted.
  EXPECT_EQ(sheet.result(), 0);
  p.findChild<QPushButton*>("全添->>")->click();
  EXPECT_EQ(p.m_lbChosen->count(), 4);
  // Rows and columns keep to 1..20.
  p.m_spinRows->setValue(0);
  EXPECT_EQ(p.m_spinRows->value(), 1);
  // The spin box clamps 25 to 20, and that 20 is what ZJ_Col must hold after OK.
  p.m_spinCols->setValue(25);
  EXPECT_EQ(p.m_spinCols->value(), 20);
  p.m_spinRows->setValue(3);
  sheet.m_page2->m_edDate->setText("2026-12-14");
  sheet.m_page2->m_edUnit->setText("华东岩土工程检测中心");
  sheet.m_page2->m_cbTester->setCurrentText("王工");
  sheet.m_page2->m_cbChecker->setCurrentText("李工");
  sheet.m_page2->m_edDrawingNo->setText("ZJ-01");
  sheet.m_page2->m_cbPageNumbering->setCurrentIndex(2);
  sheet.m_page2->m_cbGridColor->setCurrentIndex(0);
  sheet.accept();
  EXPECT_EQ(sheet.result(), int(QDialog::Accepted));
  EXPECT_EQ(p.m_saZKBHChosen.size(), 4);
  const struct { const char* key; const char* value; } keys[] = {
      {"ZJ_Row", "3"}, {"ZJ_Col", "20"}, {"ZJ_SYFF", "0"}, {"RQ", "2026-12-14"}, {"SYDW", "华东岩土工程检测中心"},
      {"SYZ", "王工"}, {"JCZ", "李工"}, {"TH", "ZJ-01"}, {"YeMa", "2"}, {"GridLineColorSel", "0"}};
  // The default "?" differs from every expected value, so a key that was never written fails the
  // comparison.
  for (const auto& k : keys) EXPECT_EQ(profile::getString("PRINT", k.key, "?", ini()), QString::fromUtf8(k.value)) << k.key;
}

TEST_F(Viewer, SettingsPanelsChangeMethodAndTest) {
  addQuickSpecimens(2);
  addSpecimen("ZK2", "1", 5.0);
  addShear("ZK2", "1", "慢剪", {100, 200}, {70, 110});
  CPEDACgSheet sheet("设  置");
  sheet.m_page1->SetCurrent(32769, {}, {});
  sheet.m_page1->OnInitDialog();
  CDlgCGPZ& p = *sheet.m_page1;
  auto* shear = dynamic_cast<CDlgZJCurveOutput*>(p.m_pHost->CurrentDialog());
  ASSERT_NE(shear, nullptr);
  // Changing the method fills both lists again: only ZK2-1 has slow shear records, and it is
  // chosen at once, hence the star.
  shear->m_group->button(1)->click();  // 慢剪
  EXPECT_EQ(items(p.m_lbAll), QStringList{"*ZK2-1  ZK2 - 1"});
  EXPECT_EQ(items(p.m_lbChosen), QStringList{"ZK2-1  ZK2 - 1"});
  // Another test with no panel: the shear panel stores its method and marks a change.
  p.m_cbTest->setCurrentText("收缩试验");
  EXPECT_EQ(p.m_pHost->CurrentDialog(), nullptr);
  // The method is stored when its panel is left, without waiting for OK.
  EXPECT_EQ(profile::getString("PRINT", "ZJ_SYFF", "?", ini()), "1");
  EXPECT_TRUE(p.m_bChanged);
  EXPECT_EQ(p.m_nTestCmd, 32957u);
  EXPECT_EQ(p.m_lbAll->count(), 0);  // no shrinkage records
  p.m_cbTest->setCurrentText("击实试验");
  EXPECT_EQ(p.m_lblA4->text(), "A4建议排版：3 × 1");
  // The row count follows the suggested layout of the new test, 3 × 1.
  EXPECT_EQ(p.m_spinRows->value(), 3);
  // Collapsibility with the double-line method gives the double-line command.
  p.m_cbTest->setCurrentText("湿陷试验");
  auto* collapse = dynamic_cast<CDlgSXSYLX*>(p.m_pHost->CurrentDialog());
  ASSERT_NE(collapse, nullptr);
  collapse->m_group->button(1)->click();
  // The test and its method together decide the command, so a click in the panel alone changes it.
  EXPECT_EQ(p.m_nTestCmd, 32945u);
  p.m_cbTest->setCurrentText("固结试验");
  EXPECT_EQ(profile::getString("PRINT", "SX_SYLX", "?", ini()), "1");
  auto* consolidation = dynamic_cast<CDlgGJCurveOutput*>(p.m_pHost->CurrentDialog());
  ASSERT_NE(consolidation, nullptr);
  EXPECT_TRUE(consolidation->m_pressureBox->isEnabled());
  consolidation->m_kinds->button(2)->click();  // t90
  // The pressure choice is enabled when the panel opens and is switched off for the t90 curve.
  EXPECT_FALSE(consolidation->m_pressureBox->isEnabled());
  EXPECT_EQ(p.m_nConsolidationCurve, 2);
}

// Every curve kind of the consolidation panel shows its whole caption in the
// settings as they open.
TEST_F(Viewer, ConsolidationPanelShowsEveryCaptionWhole) {
  addQuickSpecimens(1);
  CPEDACgSheet sheet("设  置");
  sheet.m_page1->SetCurrent(32769, {}, {});
  sheet.m_page1->OnInitDialog();
  sheet.show();
  CDlgCGPZ& p = *sheet.m_page1;
  p.m_cbTest->setCurrentText("固结试验");
  // Button sizes are only final once the pending layout events have run; measuring before that
  // would compare provisional widths.
  QApplication::processEvents();
  auto* panel = dynamic_cast<CDlgGJCurveOutput*>(p.m_pHost->CurrentDialog());
  ASSERT_NE(panel, nullptr);
  for (QButtonGroup* g : {panel->m_kinds, panel->m_pressures})
    for (QAbstractButton* b : g->buttons()) {
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << " is cut";
      // Within the panel, not clipped by its edge.
      const QRect r(b->mapTo(panel, QPoint(0, 0)), b->size());
      EXPECT_TRUE(panel->rect().contains(r)) << b->text().toStdString();
    }
  const QString dir = qEnvironmentVariable("PEDA_SCREENSHOTS");
  if (!dir.isEmpty()) sheet.grab().save(QDir(dir).filePath(QStringLiteral("consolidation_sheet_settings.png")));
}

TEST_F(Viewer, WithoutSettingsFileNothingIsStored) {
  addQuickSpecimens(1);
  // The settings file is removed after the specimens are stored, so OK has to succeed without
  // creating it again.
  QFile::remove(ini());
  CPEDACgSheet sheet("设  置");
  sheet.m_page1->SetCurrent(32769, {{"ZK1", "1", "ZK1-1"}}, {{"ZK1", "1", "ZK1-1"}});
  sheet.m_page1->OnInitDialog();
  sheet.m_page2->OnInitDialog();
  sheet.accept();
  EXPECT_EQ(sheet.result(), int(QDialog::Accepted));
  EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(Viewer, ChoosingCurvesRedrawsTheChosenSpecimens) {
  addQuickSpecimens(5);
  CDlgResultCurves v(32769);
  EXPECT_EQ(v.m_sheet.m_nPageCount, 2);
  // Takes the place of running the settings dialog; the lists are already filled when it is
  // called. Removing rows 0 and 2 of five leaves ZK1-2, ZK1-4 and ZK1-5, which fit on one page of
  // 2 × 2.
  v.m_runSettings = [](CPEDACgSheet& s) {
    CDlgCGPZ& p = *s.m_page1;
    p.m_lbChosen->item(0)->setSelected(true);
    p.m_lbChosen->item(2)->setSelected(true);
    p.OnRemove();
    p.m_spinRows->setValue(2);
    p.m_spinCols->setValue(2);
    s.m_page2->m_edDrawingNo->setText("T-9");
    s.m_page2->m_cbPageNumbering->setCurrentIndex(0);
    s.accept();
    return s.result() == QDialog::Accepted;
  };
  v.OnChooseCurves();
  EXPECT_EQ(v.m_sheet.m_saZKBH.size(), 3);
  EXPECT_EQ(v.m_sheet.m_nPageCount, 1);
  EXPECT_EQ(labels(v), (QStringList{"ZK1-2", "ZK1-4", "ZK1-5"}));
  EXPECT_NE(v.m_sheet.m_pPageDxf->Texts().indexOf("图   号：T-9"), -1);
  EXPECT_NE(v.m_sheet.m_pPageDxf->Texts().indexOf("第 1 页, 共 1 页"), -1);
  EXPECT_FALSE(v.m_btnNext->isEnabled());
}

TEST_F(Viewer, TheCommandNeedsAnOpenProject) {
  CMainFrame frame;
  app.app().setMainFrame(&frame);
  EXPECT_TRUE(frame.IsCommandEnabled(cmd::ResultsCurves));
  // An id of -1 stands for no open project.
  SetOpenProjectId(-1);
  EXPECT_FALSE(frame.IsCommandEnabled(cmd::ResultsCurves));
  // The frame is a local object, so the application must let go of it before it is destroyed.
  app.app().setMainFrame(nullptr);
}

TEST_F(Viewer, ConsolidationRateSheetsCountAChartPerSettlementPressure) {
  // Two specimens with 3 and 2 load steps that have time readings: five t90 charts.
  for (const auto& [sy, pressures] : std::vector<std::pair<QString, QList<double>>>{{"1", {100, 200, 400}}, {"2", {100, 200}}}) {
    app.addSpecimen("ZK1", sy, 2.0, {QStringLiteral("SY_GJSY")});
    for (double p : pressures)
      for (const auto& [t, d] : QList<QPair<QString, double>>{{"1", 0.1}, {"4", 0.2}, {"24h", 0.3}})
        ASSERT_TRUE(db().Execute("INSERT INTO GuJieXSRec (GCSY,ZKBH,SYBH,GJ_GJYL,GJ_JGSJ,GJ_TYBX) VALUES (?,'ZK1',?,?,?,?)",
                                 {m_project, sy, p, t, d}));
  }
  // Value 2 is the t90 curve, the same number the panel's button 2 sets.
  setPrint("GJ_QXLX", "2");
  setPrint("GJ_Row", "2");
  setPrint("GJ_Col", "1");
  CDlgResultCurves v(32811);
  // Accepts the settings unchanged, so the chart count has to come from the stored keys and
  // readings.
  v.m_runSettings = [](CPEDACgSheet& s) {
    s.accept();
    return true;
  };
  v.OnChooseCurves();
  ASSERT_EQ(v.m_sheet.m_saZKBH.size(), 2);
  // 3 + 2 pressures give five charts, and at two per page three pages; counting the two specimens
  // instead would give a single page.
  EXPECT_EQ(v.m_sheet.ChartCount(), 5);
  EXPECT_EQ(v.m_sheet.m_nPageCount, 3);
  // Choosing again without a change keeps the count.
  v.OnChooseCurves();
  EXPECT_EQ(v.m_sheet.m_nPageCount, 3);
}
