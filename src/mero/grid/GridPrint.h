#pragma once
// Printing of the table grid page by page. A printed page holds, from the
// top: the top margin, the header band (title, project number and name, page
// number), the column headings (fixed rows 1 and further, on every page),
// the body rows of the page, the thick frame (on the last page ruled down
// with empty rows) and the footer band (signature items, date). Row 0 and
// column 0 of the grid (letters and row numbers) never print.
//
// The page is drawn in logical units of one screen pixel across the paper,
// so columns print at their screen width; down the page the units are
// slightly shorter so that header and footer fit (GridPrintLayout). A table
// wider than the paper between its margins is printed smaller, the whole
// page at one scale, so that every column fits across (fFitScale), and
// each page takes as many rows as fill the paper at that scale.
//
// Pages end at page-break rows and where the next row would overflow. A
// row taller than a page gets a page of its own and is printed scaled down
// to fit; a merged range that crosses a page end is printed on each page
// for the rows that lie there, its text repeated on the continuation.

#include <QFont>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include "mero/grid/GridRender.h"

class CGridModel;
class QPrinter;
class QPainter;

// The program's print options (profile section MERO) and the header and
// footer items, as the document's page setup keeps them.
struct GridPrintOptions {
  int nPrintOutType = 1;  // 1: the custom margins below replace the grid's; binding line drawn
  int nPrintLeftUint = 15;
  int nPrintUpUint = 15;
  int nPrintDownUint = 15;
  int nPrintMLInt = 5;  // binding line distance from the printable area's left edge, mm
  bool bPrintLML = true;
  bool bPrintFrame = true;
  bool bPrintTitle = true;
  bool bPrintGCBH = true;
  bool bPrintGCMC = true;
  bool bPrintTH = true;
  bool bPrintGCFZR = true;
  bool bPrintCheck = true;
  bool bPrintSH = true;
  bool bPrintDate = true;
  QString strTitleFaceName = QStringLiteral("黑体");
  float fTitlePointSize = 18.0f;
  // "PrintHF0" .. "PrintHF6".
  QStringList items = DefaultItems();
  QString strProjectNo;
  QString strProjectName;

  static QStringList DefaultItems();
};

// The mapping of one print job.
struct GridPrintLayout {
  QSizeF printerDpi;     // printer dots per inch
  QSizeF screenDpi;      // the logical screen the widths are given in (96)
  QSize paperDots;       // printable area in printer dots
  float fScaleX = 1;     // printer dots per logical unit across
  float fScaleY = 1;     // ... and down
  QSize logicalPage;     // the printable area in logical units
  int nFixedHeight = 0;  // height of the printed column headings
  int nPageHeight = 0;   // what the body rows of one page may take
  double fFitScale = 1;  // below 1 when the columns were scaled down to the paper's width
                         // (each page then holds the rows that fill it at that scale)

  float MmToPrinterUnits(int nMM, bool bHorz) const;
  float MmToPageUnits(int nMM, bool bHorz) const;
  bool IsValid() const { return nPageHeight > 0 && logicalPage.width() > 0 && logicalPage.height() > 0; }
};

// Margins and bands in mm: left, right, top, bottom, header, footer. With
// fitWidth, columns wider than the paper between the margins are scaled
// down to it (the whole page at one scale, fFitScale); without, they keep
// the screen's scale (the Excel export, whose sheet fits its own width).
GridPrintLayout ComputeGridPrintLayout(const CGridModel& model, QSizeF printerDpi, QSize paperDots,
                                       QSizeF screenDpi = QSizeF(96, 96), bool fitWidth = false);

// Height of the printed column headings: the fixed rows less row 0.
int GridPrintedHeadingHeight(const CGridModel& model);
// The first row printed in the body: the first row after the fixed rows,
// never row 0.
int GridFirstPrintedRow(const CGridModel& model);

// Draws the column headings (fixed rows 1 and further, columns 1 and
// further) with their top edge at y = top; returns their height. Used by
// printing and the page pictures.
int DrawGridHeadings(QPainter* p, const CGridModel& model, const CGridCellRenderer& renderer, GridTarget target,
                     int top);
// Draws body rows nFirst .. nLast (columns 1 and further) with the top of
// nFirst at y = top; a merged range is drawn once, from the first of its
// cells on the page, for its rows on the page. Returns their height.
int DrawGridRows(QPainter* p, const CGridModel& model, const CGridCellRenderer& renderer, GridTarget target, int nFirst,
                 int nLast, int top);

struct GridPrintPage {
  int firstRow = 0;
  int lastRow = -1;
  double scale = 1.0;  // below 1 for a page whose single row is taller than the page
};

// Cuts the body rows into pages of at most nPageHeight. Every page holds at
// least one row; a page-break row is the last row of its page (a break on a
// row of the headings or on row 0 does nothing).
QVector<GridPrintPage> PaginateGridRows(const CGridModel& model, int nPageHeight);

// Draws the pages of one job on any paged device.
class CGridPrintJob {
 public:
  CGridPrintJob(const CGridModel& model, const CGridCellRenderer& renderer, const GridPrintOptions& options,
                const QString& title, float fHeaderPointSize, const QString& headerFace);

  // Lays the job out for a printer of that resolution and printable area;
  // the number of pages (0 when the grid has no body rows).
  int Begin(QSizeF printerDpi, QSize paperDots);
  int PageCount() const { return static_cast<int>(m_pages.size()); }
  const GridPrintLayout& Layout() const { return m_layout; }
  const QVector<GridPrintPage>& Pages() const { return m_pages; }
  // Draws page nPage (1-based) with p set on the printable area in printer
  // dots. A page beyond the last prints nothing.
  void PrintPage(QPainter* p, int nPage) const;

 private:
  void printBindingLine(QPainter* p) const;
  void printHeader(QPainter* p, const QRect& band, int nPage) const;
  void printFooter(QPainter* p, const QRect& band) const;
  void printHeadings(QPainter* p) const;
  int printBody(QPainter* p, const GridPrintPage& page) const;
  void printFrame(QPainter* p, const GridPrintPage& page, int printedHeight, bool bLastPage) const;
  QFont headerLineFont() const;

  const CGridModel& m_model;
  const CGridCellRenderer& m_renderer;
  GridPrintOptions m_options;
  QString m_strTitle;
  float m_fHeaderPointSize;
  QString m_strHeaderFace;
  GridPrintLayout m_layout;
  QVector<GridPrintPage> m_pages;
};
