#pragma once
// Widget-free rules of the result-curve viewer: turning pages, the page
// buttons, the printing fit, the stored page margins and the name of a page
// written as a DXF file.

#include <QRectF>
#include <QSize>
#include <QString>

#include "platform/draw/DrawTypes.h"

namespace sheets {

// The chart index from which the previous page is drawn: back by the cells of
// one page plus the cells the current page consumed (index mod cells, or
// all cells when that is 0). Never below 0.
int PreviousPageChartIndex(int chartIndex, int rows, int cols);

struct PageButtons {
  bool previous = false;
  bool next = false;
};
// Enabled page buttons for the current page of a sheet.
PageButtons PageButtonState(int currentPage, int pageCount);

// Page margins in twips (left, top, right, bottom), stored as "l,t,r,b".
struct Margins {
  int left = 1132, top = 1132, right = 1132, bottom = 1132;
};
// False (and `out` unchanged) unless the text is exactly four non-negative
// integers separated by commas.
bool ParseMargins(const QString& text, Margins* out);
QString FormatMargins(const Margins& m);
// A4 in twips, rounded to the nearest twip.
QSize A4Twips();

// The printable rectangle in device pixels: the paper less the margins,
// converted from twips by the printer's resolution.
QRectF PrintableRect(const QSize& paperTwips, const Margins& m, double dpiX, double dpiY);
// The uniform fit of a page extent into the printable rectangle, centred.
// False for a degenerate extent or rectangle: nothing may be printed then.
bool FitPrintedPage(const CFRect& extent, const QRectF& rect, CFCoor* coor);

// The file name of a page handed to the CAD program: the project name made
// safe for a file name, the test, a unique part and the page number.
QString PageDxfFileName(const QString& projectName, unsigned testCmd, const QString& unique, int page);

}  // namespace sheets
