#pragma once
// "成果曲线": the result-curve sheet of one test, page by page. The dialog
// embeds the sheet generator and a drawing window that shows its current
// page; the user turns pages, changes the settings, prints a range of pages
// (one print job per page, one file), previews the sheet, sets the margins and opens the page
// as a DXF file in the desktop's default program for drawings.

#include <QDialog>
#include <QSize>
#include <QString>
#include <functional>

#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/SheetPaging.h"
#include "platform/draw/GraphWnd.h"

class QLabel;
class QPrinter;
class QPrintPreviewDialog;
class QPushButton;
class QUrl;
class CPEDACgSheet;

class CDlgResultCurves : public QDialog {
  Q_OBJECT
 public:
  CDlgResultCurves(unsigned testCmd, QWidget* parent = nullptr);
  ~CDlgResultCurves() override;

  void OnInitDialog();
  void OnChooseCurves();
  void OnPrevPage();
  void OnNextPage();
  void OnPrint();
  void OnPrintPreview();
  void OnPageSetup();
  void OnOpenInCad();
  void SaveLayout();
  void UpdatePageButtons();

  // Prints pages from..to (1-based) on the printer, one job per page named
  // "<test>-<page>", and returns to the page shown before. A printer that
  // writes a file, and the preview (`oneDocument`), take the pages as one
  // job. False when not every page could be printed (a message says why).
  bool PrintRange(QPrinter& printer, int fromPage, int toPage, bool oneDocument = false);

  // Replaceable for tests: the print dialog (true to print), the preview
  // dialog's run, the settings sheet run (true for OK), the hook before
  // each print job and the opener of a written page.
  std::function<bool(QPrinter& printer)> m_printDialog;
  std::function<void(QPrintPreviewDialog& preview)> m_runPreview;
  std::function<bool(CPEDACgSheet& sheet)> m_runSettings;
  std::function<void(QPrinter& printer, int page)> m_beforeJob;
  static std::function<bool(const QUrl& url)>& DxfOpener();
  // The folder the opened pages are written to: Temp/DXF of the installation
  // folder, or the user's own folder when that cannot be written.
  static QString PageFolder();
  static QString UserPageFolder();
  QString LastWrittenFile() const { return m_strLastFile; }

  unsigned m_nTestCmd;
  CCurveSheetDxf m_sheet;
  CDxfWnd m_wndGraph;
  sheets::Margins m_rcMargins;
  QSize m_szPaper;

  QPushButton* m_btnPrint;
  QPushButton* m_btnPrev;
  QPushButton* m_btnNext;
  QPushButton* m_btnExit;
  QPushButton* m_btnChoose;
  QPushButton* m_btnOpen;
  QPushButton* m_btnPreview;
  QPushButton* m_btnPageSetup;
  QLabel* m_lblTest;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showPage();
  void movePage(int target);
  QString m_strLastFile;
  bool m_bInitDone = false;
};
