/*
 * Computes paging, margin and print-fit values for the curve sheet viewer from plain arguments,
 * without keeping state. For printing, ParseMargins and a paper size in twips feed PrintableRect,
 * whose pixel rectangle FitPrintedPage then uses to set up the coordinate mapping.
 */
#include "peda/results/SheetPaging.h"

#include <QStringList>
#include <algorithm>

#include "common/FileNames.h"

namespace sheets {

// chartIndex is the index after the current page's last chart. With 2 × 2 cells, 10 means a last
// page of 2 charts: 10 - (4 + 2) = 4, the start of the page before it.
int PreviousPageChartIndex(int chartIndex, int rows, int cols) {
  const int k = std::max(rows, 1) * std::max(cols, 1);
  int r = chartIndex % k;
  if (r == 0) r = k;
  return std::max(chartIndex - (k + r), 0);
}

PageButtons PageButtonState(int currentPage, int pageCount) {
  PageButtons b;
  if (pageCount <= 1) return b;
  b.previous = currentPage >= 2;
  b.next = currentPage < pageCount;
  return b;
}

// Empty parts are kept by the split and fail toInt, so "1,2,,4" is rejected. All four values are
// checked before `out` is written, and a null `out` just validates.
bool ParseMargins(const QString& text, Margins* out) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 4) return false;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toInt(&ok);
    if (!ok || v[i] < 0 || v[i] > 100000) return false;
  }
  if (out) *out = Margins{v[0], v[1], v[2], v[3]};
  return true;
}

QString FormatMargins(const Margins& m) {
  return QStringLiteral("%1,%2,%3,%4").arg(m.left).arg(m.top).arg(m.right).arg(m.bottom);
}

// The product is formed in 64 bits to avoid overflow, and adding c / 2 rounds to nearest for
// non-negative values: 21000 hundredths of a millimetre give 11906 twips.
static int mulDiv(int a, int b, int c) { return int((qint64(a) * b + (c / 2)) / c); }

QSize A4Twips() { return QSize(mulDiv(21000, 1440, 2540), mulDiv(29700, 1440, 2540)); }

QRectF PrintableRect(const QSize& paperTwips, const Margins& m, double dpiX, double dpiY) {
  const double l = m.left * dpiX / 1440.0, t = m.top * dpiY / 1440.0;
  const double r = (paperTwips.width() - m.right) * dpiX / 1440.0, b = (paperTwips.height() - m.bottom) * dpiY / 1440.0;
  return QRectF(QPointF(l, t), QPointF(r, b));
}

bool FitPrintedPage(const CFRect& extent, const QRectF& rect, CFCoor* coor) {
  if (!coor || extent.IsEmpty()) return false;
  return coor->FitRect(extent, rect);
}

QString PageDxfFileName(const QString& projectName, unsigned testCmd, const QString& unique, int page) {
  return QStringLiteral("%1_%2_%3_%4.dxf")
      .arg(common::SafeFileNamePart(projectName))
      .arg(testCmd)
      .arg(common::SafeFileNamePart(unique))
      .arg(page);
}

}  // namespace sheets
