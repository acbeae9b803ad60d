/*
 * Shows the result curves of one laboratory test page by page and prints them, previews them or
 * writes the current page as a drawing file for another program. The sheet generator m_sheet holds
 * the specimen lists, layout, page number and page drawing, and m_wndGraph displays the drawing
 * that m_sheet owns. A page change sets the generator's position, calls DrawPage and then hands
 * m_pPageDxf to the window again through showPage. Printing walks the same generator through the
 * requested pages and afterwards returns it to the page that was on screen, so screen and printer
 * share one position.
 */
#include "peda/results/CDlgResultCurves.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

#include "common/InstallFolder.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/results/CPEDACgSheet.h"
#include "peda/results/SheetKinds.h"
#include "platform/draw/Dxf.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ButtonImages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PdfTextLayer.h"
#include "peda/core/FormHost.h"

namespace {

const QString kMarginSection = QStringLiteral("OvPrint");
// Four integers in twips, "left,top,right,bottom".
const QString kMarginKey = QStringLiteral("PageMargins");

// The caption doubles as the object name, so a button can be found by its text, and changing a
// caption changes that name too. With autoDefault off, a button that gains focus does not take
// over the Enter key from the default button.
QPushButton* addButton(QHBoxLayout* row, QWidget* owner, const QString& text) {
  auto* b = new QPushButton(text, owner);
  b->setObjectName(text);
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}

}  // namespace

// Hands out a reference to one function-local static, so assigning to the result replaces the
// opener for each later call in the process, not just for one dialog.
std::function<bool(const QUrl&)>& CDlgResultCurves::DxfOpener() {
  static std::function<bool(const QUrl&)> opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return opener;
}

QString CDlgResultCurves::PageFolder() { return common::installPath(QStringLiteral("Temp/DXF")); }

QString CDlgResultCurves::UserPageFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/DXF");
}

namespace {
// A folder that exists (made when missing) and takes a new file.
bool curvesFolderUsable(const QString& folder) {
  // mkpath also succeeds when the folder already exists, so its result says nothing about write
  // access; creating the probe file settles that. QTemporaryFile deletes the probe when it goes
  // out of scope.
  if (!QDir().mkpath(folder)) return false;
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe_XXXXXX")));
  return probe.open();
}
}  // namespace

// Paper starts as A4 for each new dialog, while the margins come from the registry, where
// OnPageSetup stores them.
CDlgResultCurves::CDlgResultCurves(unsigned testCmd, QWidget* parent)
    : QDialog(parent), m_nTestCmd(testCmd), m_szPaper(sheets::A4Twips()) {
  setWindowTitle(QStringLiteral("成果曲线"));
  setSizeGripEnabled(true);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  sheets::ParseMargins(registry::value(kMarginSection, kMarginKey).toString(), &m_rcMargins);

  auto* top = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  m_btnPrint = addButton(row, this, QStringLiteral("打印..."));
  m_btnPrint->setDefault(true);
  m_btnPrev = addButton(row, this, QStringLiteral("上 一 页"));
  m_btnNext = addButton(row, this, QStringLiteral("下 一 页"));
  m_btnExit = addButton(row, this, QStringLiteral("退    出"));
  m_btnChoose = addButton(row, this, QStringLiteral("选择试验曲线..."));
  m_lblTest = new QLabel(this);
  m_lblTest->setMinimumWidth(140);
  row->addWidget(m_lblTest);
  m_btnOpen = addButton(row, this, QStringLiteral("用默认程序打开本图"));
  m_btnOpen->setToolTip(QStringLiteral("用默认程序打开当前页图形。"));
  buttonimages::SetButtonImage(m_btnOpen, 275);
  m_btnPreview = addButton(row, this, QStringLiteral("打印预览"));
  m_btnPageSetup = addButton(row, this, QStringLiteral("页面设置"));
  row->addStretch();
  top->addLayout(row);
  // The window is a member, not a heap object, yet has this dialog as its Qt parent. Members are
  // destroyed before the QDialog base deletes its children, and the window leaves the child list
  // at that moment, so it is not deleted twice.
  m_wndGraph.setParent(this);
  top->addWidget(&m_wndGraph, 1);

  connect(m_btnPrint, &QPushButton::clicked, this, &CDlgResultCurves::OnPrint);
  connect(m_btnPrev, &QPushButton::clicked, this, &CDlgResultCurves::OnPrevPage);
  connect(m_btnNext, &QPushButton::clicked, this, &CDlgResultCurves::OnNextPage);
  connect(m_btnExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_btnChoose, &QPushButton::clicked, this, &CDlgResultCurves::OnChooseCurves);
  connect(m_btnOpen, &QPushButton::clicked, this, &CDlgResultCurves::OnOpenInCad);
  connect(m_btnPreview, &QPushButton::clicked, this, &CDlgResultCurves::OnPrintPreview);
  connect(m_btnPageSetup, &QPushButton::clicked, this, &CDlgResultCurves::OnPageSetup);
  resize(1200, 800);
  // Must come after the widgets exist: it fills the label, sets the state of the page buttons and
  // gives the first page to the window.
  OnInitDialog();
}

CDlgResultCurves::~CDlgResultCurves() {
  // The window shows the generator's drawing: let go of it first.
  m_wndGraph.SetDxf(nullptr);
}

void CDlgResultCurves::OnInitDialog() {
  m_lblTest->setText(sheets::TestNameFor(m_nTestCmd));
  m_sheet.DrawPage(m_nTestCmd, true, true);
  m_wndGraph.SetDxf(m_sheet.m_pPageDxf);
  m_wndGraph.All();
  UpdatePageButtons();
  m_btnPrint->setFocus();
  m_bInitDone = true;
}

// Applies to each show event, not just the first, so a dialog that is shown again comes back
// maximized.
void CDlgResultCurves::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!isMaximized()) setWindowState(windowState() | Qt::WindowMaximized);
}

void CDlgResultCurves::UpdatePageButtons() {
  const sheets::PageButtons b = sheets::PageButtonState(m_sheet.m_nCurPage, m_sheet.m_nPageCount);
  m_btnPrev->setEnabled(b.previous);
  m_btnNext->setEnabled(b.next);
}

// Called after DrawPage, so that the window takes the drawing m_pPageDxf points to now and the
// page buttons match the new page number.
void CDlgResultCurves::showPage() {
  m_wndGraph.SetDxf(m_sheet.m_pPageDxf);
  m_wndGraph.All();
  UpdatePageButtons();
}

// Going forward changes just the page number before drawing; the chart index is left as it stands.
// OnPrevPage has to set that index back itself.
void CDlgResultCurves::OnNextPage() {
  if (m_sheet.m_nCurPage >= m_sheet.m_nPageCount) return;
  m_sheet.m_nCurPage += 1;
  m_sheet.DrawPage(m_nTestCmd, false, false);
  showPage();
}

void CDlgResultCurves::OnPrevPage() {
  if (m_sheet.m_nCurPage <= 1) return;
  // The step back depends on the rows and columns of the layout, so these must still be the ones
  // the current pages were drawn with.
  m_sheet.m_nChartIndex = sheets::PreviousPageChartIndex(m_sheet.m_nChartIndex, m_sheet.m_nRows, m_sheet.m_nCols);
  m_sheet.m_nCurPage -= 1;
  m_sheet.DrawPage(m_nTestCmd, false, false);
  showPage();
}

// Goes one page at a time, because the handlers keep chart index and page number in step and a
// direct jump would not. From page 5 to 2 it calls OnPrevPage three times. The second condition in
// each loop matches the guard in the handler, so a target outside the range stops at the first or
// last page instead of looping forever.
void CDlgResultCurves::movePage(int target) {
  while (m_sheet.m_nCurPage > target && m_sheet.m_nCurPage > 1) OnPrevPage();
  while (m_sheet.m_nCurPage < target && m_sheet.m_nCurPage < m_sheet.m_nPageCount) OnNextPage();
}

void CDlgResultCurves::SaveLayout() {
  const QString file = CCurveSheetDxf::SettingsFile();
  if (file.isEmpty() || !sheets::FindSheetKind(m_nTestCmd)) return;
  profile::writeString(QStringLiteral("PRINT"), sheets::RowsKey(m_nTestCmd), QString::number(m_sheet.m_nRows), file);
  profile::writeString(QStringLiteral("PRINT"), sheets::ColsKey(m_nTestCmd), QString::number(m_sheet.m_nCols), file);
}

void CDlgResultCurves::OnChooseCurves() {
  // Stores the present rows and columns before the settings sheet is built, so the settings file
  // is up to date by then. This write stays even if the user cancels.
  SaveLayout();
  CPEDACgSheet settings(QStringLiteral("设  置"), this);
  // The generator keeps each specimen as three parallel lists, joined here into one entry per
  // index. The first list sets the length; value(i) gives an empty string where another list is
  // shorter.
  std::vector<sheets::SpecimenEntry> all, chosen;
  for (int i = 0; i < m_sheet.m_saZKBHAll.size(); ++i)
    all.push_back({m_sheet.m_saZKBHAll[i], m_sheet.m_saSYBHAll.value(i), m_sheet.m_saSNBHAll.value(i)});
  for (int i = 0; i < m_sheet.m_saZKBH.size(); ++i)
    chosen.push_back({m_sheet.m_saZKBH[i], m_sheet.m_saSYBH.value(i), m_sheet.m_saSNBH.value(i)});
  settings.m_page1->SetCurrent(m_nTestCmd, all, chosen);
  // When m_runSettings stands in for the modal dialog, DoModal does not run, so both pages are
  // initialized by hand first.
  const bool ok = m_runSettings ? (settings.m_page1->OnInitDialog(), settings.m_page2->OnInitDialog(), m_runSettings(settings))
                                : settings.DoModal() == QDialog::Accepted;
  CDlgCGPZ& page = *settings.m_page1;
  // Leaves before anything in the generator or the label is changed, so the sheet on screen stays
  // valid after a cancel.
  if (!ok || page.m_strTestName.isEmpty()) return;

  m_lblTest->setText(page.m_strTestName);
  // Has to be compared before the next line overwrites m_nTestCmd; the result goes into the last
  // argument of DrawPage below.
  const bool testChanged = page.m_nTestCmd != m_nTestCmd;
  m_nTestCmd = page.m_nTestCmd;
  const bool changed = page.m_bChanged;
  m_sheet.m_saZKBHAll = page.m_saZKBHAll;
  m_sheet.m_saSYBHAll = page.m_saSYBHAll;
  m_sheet.m_saSNBHAll = page.m_saSNBHAll;
  m_sheet.m_saZKBH = page.m_saZKBHChosen;
  m_sheet.m_saSYBH = page.m_saSYBHChosen;
  m_sheet.m_saSNBH = page.m_saSNBHChosen;
  // Specimens per column give the number of rows, and specimens per row the number of columns: 3
  // per column and 2 per row make 3 rows by 2 columns.
  m_sheet.m_nRows = sheets::ClampLayout(page.m_nSpecimensPerColumn);
  m_sheet.m_nCols = sheets::ClampLayout(page.m_nSpecimensPerRow);
  m_sheet.m_nConsolidationCurve = page.m_nConsolidationCurve;
  m_sheet.m_nGridColor = settings.m_page2->m_nGridColorSel == 0 ? 8 : 250;
  // The consolidation rate sheets count one chart per settlement pressure of each chosen specimen.
  m_sheet.m_uaPressureCounts.clear();
  if (m_nTestCmd == sheets::Consolidation && (m_sheet.m_nConsolidationCurve == 2 || m_sheet.m_nConsolidationCurve == 3))
    for (int i = 0; i < m_sheet.m_saZKBH.size(); ++i) {
      QStringList pressures;
      m_sheet.GetSettlementPressures(m_sheet.m_saZKBH[i], m_sheet.m_saSYBH.value(i), pressures);
      m_sheet.m_uaPressureCounts.push_back(unsigned(pressures.size()));
    }
  // The old position means nothing for the new selection, so it is reset. CountPages follows once
  // the lists, layout and pressure counts are in place.
  m_sheet.m_nChartIndex = 0;
  m_sheet.m_nCurPage = 0;
  m_sheet.CountPages();
  const QString file = CCurveSheetDxf::SettingsFile();
  // Without a settings file the generator keeps the texts it already has; with one, the default
  // passed for a missing text is empty.
  if (!file.isEmpty()) {
    const QString s = QStringLiteral("PRINT");
    m_sheet.m_strDate = profile::getString(s, QStringLiteral("RQ"), QString(), file);
    m_sheet.m_strTestingUnit = profile::getString(s, QStringLiteral("SYDW"), QString(), file);
    m_sheet.m_strChecker = profile::getString(s, QStringLiteral("JCZ"), QString(), file);
    m_sheet.m_strTester = profile::getString(s, QStringLiteral("SYZ"), QString(), file);
    m_sheet.m_nPageNumbering = profile::getInt(s, QStringLiteral("YeMa"), 0, file);
    m_sheet.m_strDrawingNo = profile::getString(s, QStringLiteral("TH"), QString(), file);
  }
  m_sheet.DrawPage(m_nTestCmd, false, testChanged || changed);
  showPage();
}

// Prints the pages from fromPage to toPage, as one document or as one job per page, and returns
// whether the jobs were completed. The first failure ends the run. The generator is moved while
// printing and moved back at the end, after a failed job as well.
bool CDlgResultCurves::PrintRange(QPrinter& printer, int fromPage, int toPage, bool oneDocument) {
  if (m_sheet.m_nPageCount < 1 || !m_sheet.m_pPageDxf) {
    AfxMessageBox(QStringLiteral("页面没有内容,无法打印!"), MB_OK);
    return false;
  }
  // With 5 pages, a request for 0 to 9 becomes 1 to 5, and 4 to 2 becomes page 4 alone. The check
  // above guarantees at least one page, without which the bounds of clamp would be reversed.
  fromPage = std::clamp(fromPage, 1, m_sheet.m_nPageCount);
  toPage = std::clamp(toPage, fromPage, m_sheet.m_nPageCount);
  // Puts the painter's origin at the corner of the paper; the margins are taken into account by
  // PrintableRect, not by the printer.
  printer.setFullPage(true);
  const QRectF rect = sheets::PrintableRect(m_szPaper, m_rcMargins, printer.logicalDpiX(), printer.logicalDpiY());
  CFCoor coor;
  // One fit for the whole run, from the page shown now; without one nothing is printed.
  if (!sheets::FitPrintedPage(m_sheet.m_pPageDxf->GetFRect(), rect, &coor)) {
    AfxMessageBox(QStringLiteral("页面没有内容,无法打印!"), MB_OK);
    return false;
  }
  // A file takes the pages as one document: a job per page would write the
  // file anew each time and keep only the last page.
  oneDocument = oneDocument || !printer.outputFileName().isEmpty();
  const int shown = m_sheet.m_nCurPage;
  movePage(fromPage);
  // Each job's PDF file is written beside its target: a cut one never takes
  // the earlier one's place.
  std::optional<ui::PdfFileBeside> file;
  QPainter painter;
  // The painter must end before the file is finished, since the last output is written on end. It
  // uses the current file object, so it may run only after a job has been started.
  const auto endJob = [&] {
    QString why;
    if (!painter.end()) why = file->failure();
    else if (file->finish(&why)) return true;
    AfxMessageBox(QStringLiteral("打印成果曲线 %1 失败:\n%2").arg(m_lblTest->text(), why), MB_OK | MB_ICONEXCLAMATION);
    return false;
  };
  bool ok = true;
  // The loop variable and the generator's page advance together: movePage has set the first page
  // and OnNextPage adds one per round. For pages 2 to 4, one document begins at 2, gets new pages
  // at 3 and 4 and ends at 4; separate jobs begin and end on each page, with names ending in -2,
  // -3 and -4.
  for (int page = fromPage; page <= toPage && ok; ++page) {
    if (page != fromPage) OnNextPage();
    if (!oneDocument || page == fromPage) {
      printer.setDocName(m_lblTest->text() + QStringLiteral("-%1").arg(page));
      file.reset();  // the last job's file is in place (or gone) before the next one is named
      // Runs before the file object is made from the printer, so changes the hook makes to the
      // printer are already in place.
      if (m_beforeJob) m_beforeJob(printer, page);
      file.emplace(&printer);
      if (!file->ready() || !painter.begin(&printer)) {
        AfxMessageBox(QStringLiteral("打印机连接失败!\n") + file->failure(), MB_OK);
        ok = false;
        break;
      }
    } else {
      ui::newPage(&printer, &painter);
    }
    m_sheet.m_pPageDxf->Draw(&painter, coor, GetDXFPrintColor() == 0);
    if (!oneDocument || page == toPage) ok = endJob();
  }
  movePage(shown);
  m_wndGraph.update();
  return ok;
}

void CDlgResultCurves::OnPrint() {
  if (m_sheet.m_nPageCount < 1) {
    AfxMessageBox(QStringLiteral("页面没有内容,无法打印!"), MB_OK);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setFromTo(1, m_sheet.m_nPageCount);
  printer.setPrintRange(QPrinter::AllPages);
  bool go;
  if (m_printDialog) {
    go = m_printDialog(printer);
  } else {
    QPrintDialog dlg(&printer, this);
    dlg.setMinMax(1, m_sheet.m_nPageCount);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
    go = dlg.exec() == QDialog::Accepted;
  }
  if (!go) return;
  int from = 1, to = m_sheet.m_nPageCount;
  // A page of 0 means that no limit was set. From 3 with no end prints page 3 alone; without a
  // valid start the whole sheet is printed.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = printer.fromPage();
    to = printer.toPage() > 0 ? printer.toPage() : from;
  }
  PrintRange(printer, from, to);
}

void CDlgResultCurves::OnPrintPreview() {
  if (m_sheet.m_nPageCount < 1) {
    AfxMessageBox(QStringLiteral("页面没有内容,无法打印!"), MB_OK);
    return;
  }
  // Every page of the sheet, as printing puts them on paper or into a file.
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dlg(&printer, this);
  dlg.setWindowTitle(QStringLiteral("打印预览"));
  // The signal can come several times while the preview is open, for instance when its settings
  // change, and each time the whole run is repeated. Passing true keeps the pages in a single
  // painter session.
  connect(&dlg, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* p) { PrintRange(*p, 1, m_sheet.m_nPageCount, true); });
  if (m_runPreview)
    m_runPreview(dlg);
  else
    dlg.exec();
}

void CDlgResultCurves::OnPageSetup() {
  QPrinter printer;
  // Twips are 1/1440 inch, so this is millimetres per twip: a margin of 1440 twips is 25.4 mm.
  const double mm = 25.4 / 1440.0;
  printer.setPageSize(QPageSize(QSizeF(m_szPaper.width() * mm, m_szPaper.height() * mm), QPageSize::Millimeter));
  printer.setPageMargins(QMarginsF(m_rcMargins.left * mm, m_rcMargins.top * mm, m_rcMargins.right * mm, m_rcMargins.bottom * mm),
                         QPageLayout::Millimeter);
  QPageSetupDialog dlg(&printer, this);
  if (dlg.exec() != QDialog::Accepted) return;
  const QPageLayout layout = printer.pageLayout();
  const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
  const QMarginsF m = layout.margins(QPageLayout::Millimeter);
  // Rounds instead of cutting off, so values survive the trip through millimetres: 25 mm is 1417.3
  // twips and is stored as 1417.
  const auto twips = [](double v) { return int(std::lround(v * 1440.0 / 25.4)); };
  // The paper size lasts as long as this dialog, while the margins are also saved for later ones.
  // Both take effect at the next PrintRange; the page on screen does not change.
  m_szPaper = QSize(twips(paper.width()), twips(paper.height()));
  m_rcMargins = sheets::Margins{twips(m.left()), twips(m.top()), twips(m.right()), twips(m.bottom())};
  registry::setValue(kMarginSection, kMarginKey, sheets::FormatMargins(m_rcMargins));
}

void CDlgResultCurves::OnOpenInCad() {
  if (!m_sheet.m_pPageDxf) return;
  // The pages go beside the program, as the other output does; a program
  // folder the user may not write to sends them to the user's own folder.
  QString folder = PageFolder();
  // The choice of folder is made anew on each call, so the program folder is used again as soon as
  // it can be written to.
  if (!curvesFolderUsable(folder)) {
    const QString fallback = UserPageFolder();
    if (!curvesFolderUsable(fallback)) {
      AfxMessageBox(QStringLiteral("不能新建目录."), MB_OK);
      return;
    }
    OutputMessage(QStringLiteral("安装目录下的文件夹 %1 无法写入,图形文件改存到 %2")
                      .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(fallback)));
    folder = fallback;
  }
  // A number from 0 to 999999 in the name makes it unlikely that opening the same page again hits
  // a file another program still has open.
  const QString unique = QString::number(QRandomGenerator::global()->bounded(1000000u));
  const QString path =
      QDir(folder).filePath(sheets::PageDxfFileName(formHost().Project().name, m_nTestCmd, unique, m_sheet.m_nCurPage));
  if (!m_sheet.m_pPageDxf->Write_MemDxf_To_File(path)) {
    AfxMessageBox(QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(path)), MB_OK);
    return;
  }
  // Set only after a successful write, so it does not name a file that failed to be written.
  m_strLastFile = path;
  OutputMessage(QStringLiteral("当前页图形已写入文件 %1").arg(QDir::toNativeSeparators(path)));
  DxfOpener()(QUrl::fromLocalFile(path));
}
