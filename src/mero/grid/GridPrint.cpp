/*
 * Works out how the grid falls onto printed pages and draws them. CGridPrintJob::Begin turns paper
 * and margins into a GridPrintLayout and lets PaginateGridRows cut the rows by the height found
 * there; PrintPage then draws one of those pages, and draws nothing until Begin has succeeded. It
 * maps the painter to the logical page and moves the origin to the first body row, which puts the
 * headings at negative y. Headings and body both end in drawBlock, which the page pictures share
 * through DrawGridHeadings and DrawGridRows.
 */
#include "mero/grid/GridPrint.h"

#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>

#include "mero/grid/CGridModel.h"
#include "mero/grid/GridRichText.h"
#include "platform/text/Encoding.h"

namespace {

int toInt(double v) { return static_cast<int>(v); }

// Left edges of columns 1 .. last, column 1 at x = 0; entry c is column c.
QVector<int> columnLefts(const CGridModel& model) {
  // One entry more than there are columns, so the last one is the table's right edge: widths 50
  // and 60 give 0, 50 and 110 from entry 1 on.
  QVector<int> x(model.GetColumnCount() + 1, 0);
  for (int c = 2; c <= model.GetColumnCount(); ++c) x[c] = x[c - 1] + model.GetColumnWidth(c - 1);
  return x;
}

int printedWidth(const CGridModel& model) {
  int w = 0;
  for (int c = 1; c < model.GetColumnCount(); ++c) w += model.GetColumnWidth(c);
  return w;
}

// Draws rows nFirst .. nLast of one block (headings or the body of a page).
// Every merged range that reaches into the block is drawn once, at its
// anchor: its master, or the first of its cells in the block when the master
// lies above the block or in the unprinted column 0.
int drawBlock(QPainter* p, const CGridModel& model, const CGridCellRenderer& renderer, GridTarget target, int nFirst,
              int nLast, int top, bool bHeadings) {
  const QVector<int> x = columnLefts(model);
  QVector<int> y;
  y.reserve(nLast - nFirst + 2);
  // One top per row plus the bottom of the last: rows of 20 and 30 from top 5 give 5, 25 and 55,
  // and the height returned is 55 - 5 = 50.
  y.append(top);
  for (int r = nFirst; r <= nLast; ++r) y.append(y.last() + model.GetRowHeight(r));
  const auto rowTop = [&](int r) { return y.at(r - nFirst); };
  const bool hRules = model.m_nGridLines == 1 || model.m_nGridLines == 3;
  const bool vRules = model.m_nGridLines == 2 || model.m_nGridLines == 3;
  p->save();
  p->setPen(CGridCellRenderer::RulePen(target));
  for (int r = nFirst; r <= nLast; ++r) {
    for (int c = 1; c < model.GetColumnCount(); ++c) {
      const CGridCell* cell = model.GetCell(r, c);
      if (!cell || cell->GetMergeState() == 0) continue;
      const CCellRange range = model.GetMergedRange(r, c);
      // The cell that equals the range's corner after clipping to the block and to column 1 draws
      // the range; its other cells are skipped. A range over rows 3 to 7 on a page starting at row
      // 5 is thus drawn from row 5.
      if (std::max(range.GetMinRow(), nFirst) != r || std::max(range.GetMinCol(), 1) != c) continue;
      const int lastRow = std::min(range.GetMaxRow(), nLast);
      const int lastCol = range.GetMaxCol();
      QRect rect(QPoint(x.at(c), rowTop(r)), QPoint(x.at(lastCol) + model.GetColumnWidth(lastCol) - 1,
                                                    rowTop(lastRow) + model.GetRowHeight(lastRow) - 1));
      const CCellID master = range.GetTopLeft();
      p->setPen(CGridCellRenderer::RulePen(target));
      if (bHeadings) {
        if (r == 1 && hRules) p->drawLine(QPointF(rect.left(), rect.top()), QPointF(rect.right(), rect.top()));
        if (c == 1 && vRules) p->drawLine(QPointF(rect.left(), rect.top()), QPointF(rect.left(), rect.bottom()));
        renderer.DrawFixedCell(p, target, master.row, master.col, rect, false);
      } else {
        // Body rules sit one pixel above the row, on the last pixel line of what lies above it,
        // whereas a heading's rule lies on its own top edge.
        if ((r == nFirst || r == 1) && hRules)
          p->drawLine(QPointF(rect.left(), rect.top() - 1), QPointF(rect.right() + 1, rect.top() - 1));
        if (c == 1) {
          if (vRules) p->drawLine(QPointF(rect.left(), rect.top() - 1), QPointF(rect.left(), rect.bottom()));
          rect.setLeft(rect.left() + 1);
        }
        renderer.DrawCell(p, target, master.row, master.col, rect, false);
      }
    }
  }
  p->restore();
  return y.last() - top;
}

// An item 2 that differs from its default goes in front: S-4 on page 3 of 12 reads S-4-3/12页, the
// default just 3/12页.
QString pageNumberText(const QString& item2, int nPage, int nPages) {
  if (item2 != GridPrintOptions::DefaultItems().at(2))
    return QStringLiteral("%1-%2/%3页").arg(item2).arg(nPage).arg(nPages);
  return QStringLiteral("%1/%2页").arg(nPage).arg(nPages);
}

}  // namespace

// The position carries the meaning: header and footer fetch these texts by index, and the
// constructor fills a short list from the same positions, so reordering them would mix up the
// labels.
QStringList GridPrintOptions::DefaultItems() {
  return {QStringLiteral("工程名称:"),   QStringLiteral("工程编号:"), QStringLiteral("图号:"),
          QStringLiteral("试验者:"),     QStringLiteral("计算者:"),   QStringLiteral("校核者:"),
          QStringLiteral("年   月   日")};
}

float GridPrintLayout::MmToPrinterUnits(int nMM, bool bHorz) const {
  return static_cast<float>(nMM / 25.4 * (bHorz ? printerDpi.width() : printerDpi.height()));
}

float GridPrintLayout::MmToPageUnits(int nMM, bool bHorz) const {
  return MmToPrinterUnits(nMM, bHorz) / (bHorz ? fScaleX : fScaleY);
}

int GridPrintedHeadingHeight(const CGridModel& model) {
  int h = 0;
  for (int r = 1; r < model.GetFixedRowCount(); ++r) h += model.GetRowHeight(r);
  return h;
}

int GridFirstPrintedRow(const CGridModel& model) { return std::max(model.GetFixedRowCount(), 1); }

GridPrintLayout ComputeGridPrintLayout(const CGridModel& model, QSizeF printerDpi, QSize paperDots, QSizeF screenDpi,
                                       bool fitWidth) {
  GridPrintLayout l;
  l.printerDpi = printerDpi;
  l.screenDpi = screenDpi;
  l.paperDots = paperDots;
  l.nFixedHeight = GridPrintedHeadingHeight(model);
  if (printerDpi.width() <= 0 || printerDpi.height() <= 0 || paperDots.isEmpty()) return l;
  const int L = model.m_nPrintLeftMM, R = model.m_nPrintRightMM, T = model.m_nPrintTopMM, B = model.m_nPrintBottomMM,
            H = model.m_nPrintHeaderMM, F = model.m_nPrintFooterMM;
  // Single precision and truncation as the page maths was laid out with.
  const float wP = static_cast<float>(paperDots.width() - toInt(l.MmToPrinterUnits(L + R, true)));
  const float hP = static_cast<float>(paperDots.height() - toInt(l.MmToPrinterUnits(T + B, false)));
  // The room between the margins in screen pixels: 4800 dots at 600 dpi are 768 pixels at 96.
  float wS = wP * static_cast<float>(screenDpi.width()) / static_cast<float>(printerDpi.width());
  float hS = hP * static_cast<float>(screenDpi.height()) / static_cast<float>(printerDpi.height());
  if (wS <= 0 || hS <= 0) return l;
  // Columns wider than the paper between the margins: the logical page
  // grows by their excess, both ways, so that the whole page is printed at
  // one smaller scale and the last column ends at the right margin.
  const int tableWidth = printedWidth(model);
  if (fitWidth && static_cast<float>(tableWidth) > wS) {
    // A table of 1536 pixels in room for 768 gives grow 2, a fit scale of 0.5 and half the dots
    // per unit.
    const float grow = static_cast<float>(tableWidth) / wS;
    l.fFitScale = 1.0 / grow;
    wS *= grow;
    hS *= grow;
  }
  l.fScaleX = wP / wS;
  l.fScaleY = l.fScaleX;  // the band heights below are converted across, before the scale down exists
  const int cx = toInt(static_cast<float>(toInt(l.MmToPageUnits(L + R, true))) + wS);
  // The header and footer bands are added to a height that already fills the paper between the
  // margins, so the logical page is taller than the paper at the scale across. With 10 mm of
  // bands, no top or bottom margin and 6000 dots at 600 dpi, 960 + 37 gives 997 units.
  const int cy = toInt(static_cast<float>(toInt(l.MmToPageUnits(H + F + T + B, true))) + hS);
  l.logicalPage = QSize(cx, cy);
  // Squeezes those units onto the paper: 6000 / 997 is about 6.02 dots against 6.25 across. This
  // has to come after cy and before the page height, which converts the bands anew at this scale:
  // 39 units in the example, leaving 958 less the headings for the rows.
  l.fScaleY = static_cast<float>(paperDots.height()) / static_cast<float>(cy);
  // Scaled to the width, the page grew down in the same measure: it holds
  // the rows that fill the paper at that scale, not those of the unscaled
  // page (which would leave the lower part of every sheet empty).
  l.nPageHeight = cy - l.nFixedHeight - toInt(l.MmToPageUnits(H + F + T + B, false));
  return l;
}

QVector<GridPrintPage> PaginateGridRows(const CGridModel& model, int nPageHeight) {
  QVector<GridPrintPage> pages;
  const int first = GridFirstPrintedRow(model);
  if (first >= model.GetRowCount()) return pages;
  GridPrintPage page;
  page.firstRow = first;
  // A lastRow below firstRow marks the page as still empty, so neither a break nor an overflow can
  // close a page without rows.
  page.lastRow = first - 1;
  int total = 0;
  for (int r = first; r < model.GetRowCount(); ++r) {
    const int h = model.GetRowHeight(r);
    const bool hasRows = page.lastRow >= page.firstRow;
    const bool breakBefore = r - 1 >= 1 && model.IsPageBreak(r - 1);
    // With a page height of 100, rows of 40, 40 and 40 part after the second, since 80 + 40
    // exceeds it; a sum of exactly 100 still fits.
    if (hasRows && (breakBefore || total + h > nPageHeight)) {
      pages.append(page);
      page.firstRow = r;
      page.lastRow = r - 1;
      total = 0;
    }
    page.lastRow = r;
    total += h;
  }
  pages.append(page);
  const int headings = GridPrintedHeadingHeight(model);
  for (GridPrintPage& pg : pages) {
    const int h = model.GetRowHeight(pg.firstRow);
    // An over-tall row ends up alone, as it overflows together with any row before or after it.
    // The scale takes in the headings: 50 of headings, 400 of page height and a row of 850 give
    // 450 / 900 = 0.5.
    if (pg.firstRow == pg.lastRow && h > nPageHeight && h > 0)
      pg.scale = std::max(0.0, static_cast<double>(headings + nPageHeight)) / (headings + h);
  }
  return pages;
}

int DrawGridHeadings(QPainter* p, const CGridModel& model, const CGridCellRenderer& renderer, GridTarget target,
                     int top) {
  const int last = model.GetFixedRowCount() - 1;
  if (last < 1) return 0;
  return drawBlock(p, model, renderer, target, 1, last, top, true);
}

int DrawGridRows(QPainter* p, const CGridModel& model, const CGridCellRenderer& renderer, GridTarget target, int nFirst,
                 int nLast, int top) {
  if (nLast < nFirst) return 0;
  return drawBlock(p, model, renderer, target, nFirst, nLast, top, false);
}

// ------------------------------------------------------------ print job ---

CGridPrintJob::CGridPrintJob(const CGridModel& model, const CGridCellRenderer& renderer,
                             const GridPrintOptions& options, const QString& title, float fHeaderPointSize,
                             const QString& headerFace)
    : m_model(model),
      m_renderer(renderer),
      m_options(options),
      m_strTitle(title),
      m_fHeaderPointSize(fHeaderPointSize),
      m_strHeaderFace(headerFace) {
  // Header and footer read items 0 to 6 without a check, so a shorter list has to be filled here.
  while (m_options.items.size() < 7)
    m_options.items.append(GridPrintOptions::DefaultItems().at(m_options.items.size()));
}

int CGridPrintJob::Begin(QSizeF printerDpi, QSize paperDots) {
  m_pages.clear();
  m_layout = ComputeGridPrintLayout(m_model, printerDpi, paperDots, QSizeF(96, 96), true);
  if (!m_layout.IsValid()) return 0;
  m_pages = PaginateGridRows(m_model, m_layout.nPageHeight);
  return PageCount();
}

QFont CGridPrintJob::headerLineFont() const {
  QFont base(QStringLiteral("Noto Serif CJK SC"));
  return GridPointFont(static_cast<int>(m_fHeaderPointSize * 10), m_strHeaderFace, base);
}

void CGridPrintJob::PrintPage(QPainter* p, int nPage) const {
  if (!p || nPage < 1 || nPage > PageCount() || !m_layout.IsValid()) return;
  const GridPrintLayout& l = m_layout;
  const GridPrintPage& page = m_pages.at(nPage - 1);
  p->save();
  // From here on coordinates are logical units; window and viewport give the scales of the layout.
  // The outer save brings the caller's mapping back at the end.
  p->setWindow(0, 0, l.logicalPage.width(), l.logicalPage.height());
  p->setViewport(0, 0, l.paperDots.width(), l.paperDots.height());
  const int left = toInt(l.MmToPageUnits(m_model.m_nPrintLeftMM, true));
  const int bandWidth =
      l.logicalPage.width() - toInt(l.MmToPageUnits(m_model.m_nPrintLeftMM + m_model.m_nPrintRightMM, true));

  p->save();
  p->translate(left, 0);
  // Drawn before the move past the top margin, so that it runs the whole height of the page.
  printBindingLine(p);
  p->translate(0, toInt(l.MmToPageUnits(m_model.m_nPrintTopMM, false)));
  const int headerHeight = toInt(l.MmToPageUnits(m_model.m_nPrintHeaderMM, false));
  printHeader(p, QRect(0, 0, bandWidth, headerHeight), nPage);
  p->translate(0, headerHeight + l.nFixedHeight);
  // A page whose one row does not fit is drawn smaller, headings and all.
  if (page.scale < 1.0) {
    // Scales about the top edge of the headings instead of the body's. With headings of 50 and
    // scale 0.5 the body's origin moves up by 25, and the headings, now 25 high, still start right
    // under the header.
    p->translate(0, -l.nFixedHeight);
    p->scale(page.scale, page.scale);
    p->translate(0, l.nFixedHeight);
  }
  if (l.nFixedHeight > 0) printHeadings(p);
  const int printed = printBody(p, page);
  if (m_options.bPrintFrame) printFrame(p, page, printed, nPage == PageCount());
  p->restore();

  p->save();
  const int footerHeight = toInt(l.MmToPageUnits(m_model.m_nPrintFooterMM, false));
  // Measured from the page's lower end and after the restore, so a scaled page does not move or
  // shrink the footer.
  p->translate(left, l.logicalPage.height() -
                         toInt(l.MmToPageUnits(m_model.m_nPrintBottomMM + m_model.m_nPrintFooterMM, false)));
  printFooter(p, QRect(0, 0, bandWidth, footerHeight));
  p->restore();
  p->restore();
}

void CGridPrintJob::printBindingLine(QPainter* p) const {
  if (m_options.nPrintOutType != 1 || !m_options.bPrintLML) return;
  const int x = toInt(m_layout.MmToPageUnits(m_options.nPrintMLInt - m_options.nPrintLeftUint, true));
  QPen pen(Qt::black, 0.5, Qt::DashDotLine);
  p->save();
  p->setPen(pen);
  p->drawLine(QPointF(x, 0), QPointF(x, m_layout.logicalPage.height()));
  p->restore();
}

void CGridPrintJob::printHeader(QPainter* p, const QRect& band, int nPage) const {
  p->save();
  p->setPen(Qt::black);
  const int right = band.left() + band.width();
  const int bottom = band.top() + band.height();
  if (m_options.bPrintTitle) {
    QFont base(QStringLiteral("Noto Sans CJK SC"));
    const QFont title =
        GridPointFont(static_cast<int>(m_options.fTitlePointSize * 10), m_options.strTitleFaceName, base);
    DrawBoxText(p, m_strTitle, band.left(), band.top(), right, bottom, GRID_FMT_CENTER | GRID_FMT_SINGLELINE, title);
  }
  const QFont font = headerLineFont();
  const GridTextMetrics m(font);
  const int h = m.Height();
  // A line height of 20 starts the text 26 above the end of the band, which leaves 6 clear below
  // it.
  const int y = bottom - toInt(1.3 * h);
  double d = 0;
  if (m_options.bPrintGCBH) {
    const QString t = m_options.items.at(1) + m_options.strProjectNo;
    DrawBoxText(p, t, band.left(), y, right, y + h, 0, font);
    d = m.Width(t + QStringLiteral("    "));
  }
  if (m_options.bPrintGCMC)
    DrawBoxText(p, m_options.items.at(0) + m_options.strProjectName, band.left() + d, y, right, y + h, 0, font);
  if (m_options.bPrintTH) {
    const QString t = pageNumberText(m_options.items.at(2), nPage, PageCount());
    DrawBoxText(p, t, band.left(), y, right, y + h, GRID_FMT_RIGHT, font);
  }
  p->restore();
}

void CGridPrintJob::printFooter(QPainter* p, const QRect& band) const {
  p->save();
  p->setPen(Qt::black);
  const QFont font = headerLineFont();
  const GridTextMetrics m(font);
  const int h = m.Height();
  // The width of one Chinese character is the measure for the date, which starts five of them
  // before the right edge: at 930 in a band of 1000 with w = 14. The text boxes also reach five of
  // them past the band.
  const int w = static_cast<int>(m.Width(QStringLiteral("测")));
  const int y = band.top() + band.height() - h - 2;
  const int width = band.width();
  const int right = band.left() + width;
  const auto at = [&](const QString& t, double x) { DrawBoxText(p, t, x, y, right + 5 * w, y + h, 0, font); };
  if (m_options.bPrintGCFZR) at(QStringLiteral("  ") + m_options.items.at(3), band.left());
  if (m_options.bPrintCheck) at(m_options.items.at(5), band.left() + toInt(0.4 * width));
  if (m_options.bPrintSH) at(m_options.items.at(4), band.left() + toInt(0.7 * width));
  if (m_options.bPrintDate) at(m_options.items.at(6), band.left() + width - 5 * w);
  p->restore();
}

void CGridPrintJob::printHeadings(QPainter* p) const {
  DrawGridHeadings(p, m_model, m_renderer, GridTarget::Print, -m_layout.nFixedHeight);
}

int CGridPrintJob::printBody(QPainter* p, const GridPrintPage& page) const {
  return DrawGridRows(p, m_model, m_renderer, GridTarget::Print, page.firstRow, page.lastRow, 0);
}

void CGridPrintJob::printFrame(QPainter* p, const GridPrintPage& page, int printedHeight, bool bLastPage) const {
  const int right = printedWidth(m_model) - 1;
  if (right < 0) return;
  const int top = -m_layout.nFixedHeight;
  int height = m_layout.nFixedHeight + printedHeight;
  p->save();
  // A scaled page is left out, since its single row already takes up the height.
  if (bLastPage && page.lastRow >= page.firstRow && page.scale >= 1.0) {
    // The rest of the last page is ruled into empty rows like the last one.
    const int hL = m_model.GetRowHeight(page.lastRow);
    // The whole rows that still fit: 500 of page height less 320 printed, over 50, gives 3. Two
    // inner lines at 370 and 420 are drawn, and the frame's bottom edge closes the third row.
    const int n = hL > 0 ? (m_layout.nPageHeight - printedHeight) / hL : 0;
    if (n > 0) {
      p->setPen(CGridCellRenderer::RulePen(GridTarget::Print));
      for (int i = 1; i <= n - 1; ++i)
        p->drawLine(QPointF(0, printedHeight + i * hL), QPointF(right, printedHeight + i * hL));
      // One pixel left of column 1; adding the widths keeps x on the last pixel of the column just
      // passed.
      int x = -1;
      for (int c = 1; c < m_model.GetColumnCount() && x <= right; ++c) {
        p->drawLine(QPointF(x, printedHeight), QPointF(x, printedHeight + n * hL));
        x += m_model.GetColumnWidth(c);
      }
      if (x <= right + 1) p->drawLine(QPointF(right, printedHeight), QPointF(right, printedHeight + n * hL));
      height += n * hL;
    }
  }
  // Drawn last so that the black frame covers the rules. Its height includes the empty rows added
  // above, and the line at -1 parts the headings from the body.
  p->setPen(QPen(Qt::black, 1.0));
  p->drawLine(QPointF(0, top), QPointF(right, top));
  if (m_layout.nFixedHeight > 0) p->drawLine(QPointF(0, -1), QPointF(right, -1));
  p->drawLine(QPointF(right, top), QPointF(right, top + height));
  p->drawLine(QPointF(right, top + height - 1), QPointF(0, top + height - 1));
  p->drawLine(QPointF(0, top + height), QPointF(0, top));
  p->restore();
}
