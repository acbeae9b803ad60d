/*
 * Cuts the grid's body rows into pages and draws them to WMF or BMP files. The free functions work
 * on row counts alone; the file writers walk those counts with a running row that starts at
 * GridFirstPrintedRow, and take a page's content from PageMetafile or RenderPage. Both of these
 * measure with PageSize and draw with PaintPage, so a change to the parts of a page has to be made
 * in both. The title is shared state that alters size and drawing alike, so it has to be set
 * before writing.
 */
#include "mero/grid/GridPageExport.h"

#include <QFile>
#include <QPainter>
#include <cerrno>
#include <cmath>

#include "mero/grid/CGridModel.h"
#include "mero/grid/GridPrint.h"
#include "mero/grid/GridRender.h"
#include "mero/grid/GridRichText.h"
#include "platform/draw/Wmf.h"
#include "platform/text/FileFailure.h"

namespace {

// Height in screen pixels, counted only while a title is set; PageSize, PaintPage and
// WriteManyBMPs make that same test and have to agree.
constexpr int kTitleBand = 30;
constexpr double kScreenDpi = 96.0;

// 0.01 mm of a length in 96-dpi pixels.
int hundredthsOfMm(int px) { return static_cast<int>(std::lround(px * 2540.0 / kScreenDpi)); }

}  // namespace

// With 25 rows and the list 10, 8 the pages get 10, 8 and 7: the last entry is used again and then
// cut to the rows left.
QVector<int> GridExportPageRows(int nBodyRows, const QVector<int>& rowsPerPage) {
  QVector<int> pages;
  if (rowsPerPage.isEmpty()) return pages;
  // An entry of 0 would leave placed where it is, and the loop below would not end.
  for (int n : rowsPerPage)
    if (n < 1) return pages;
  int placed = 0;
  while (placed < nBodyRows) {
    const int entry = pages.size() < rowsPerPage.size() ? rowsPerPage.at(pages.size()) : rowsPerPage.last();
    const int n = std::min(entry, nBodyRows - placed);
    pages.append(n);
    placed += n;
  }
  return pages;
}

bool SplitGridGroupsIntoPages(const QVector<int>& groups, int nMaxRows, QVector<int>* pPageRows,
                              QVector<int>* pPageGroups) {
  pPageRows->clear();
  pPageGroups->clear();
  if (nMaxRows < 2) return false;
  for (int r : groups)
    if (r < 0) return false;
  // One row of the limit is held back, so nMaxRows 10 cuts a group of 20 into 9, 9 and 2. The
  // check for 2 above keeps this at 1 or more, without which the inner loop would not finish.
  const int perPage = nMaxRows - 1;
  for (int g = 0; g < groups.size(); ++g) {
    int rest = groups.at(g);
    while (rest > 0) {
      const int n = std::min(rest, perPage);
      pPageRows->append(n);
      pPageGroups->append(g);
      rest -= n;
    }
  }
  return true;
}

// Groups of 4, 5 and 12 on pages of 10 give 9, 10 and 2: the first two share a page, the third
// closes it, fills a page and leaves 2 rows open for whatever follows.
QVector<int> GridPageRowsKeepingGroups(const QVector<int>& groups, int nPerPage) {
  QVector<int> pages;
  if (nPerPage < 1) return pages;
  for (int g : groups)
    if (g < 0) return {};
  int open = 0;  // rows on the page being filled
  for (int g : groups) {
    if (g == 0) continue;
    if (open > 0 && open + g > nPerPage) {
      pages.append(open);
      open = 0;
    }
    // Strictly greater, so a remainder of exactly nPerPage stays open and is closed by the next
    // group or at the end; open thus stays within nPerPage.
    while (g > nPerPage) {
      pages.append(nPerPage);
      g -= nPerPage;
    }
    open += g;
  }
  if (open > 0) pages.append(open);
  return pages;
}

CGridPageExport::CGridPageExport(const CGridModel& model, const CGridCellRenderer& renderer)
    : m_model(model), m_renderer(renderer) {}

QSize CGridPageExport::PageSize(int nFirstRow, int nRows) const {
  const int titleBand = m_strTitle.isEmpty() ? 0 : kTitleBand;
  // A count reaching past the grid is clipped to its last row, here and in PaintPage, so size and
  // drawing cover the same rows.
  const int lastRow = std::min(nFirstRow + nRows - 1, m_model.GetRowCount() - 1);
  int width = 0;
  for (int c = 1; c < m_model.GetColumnCount(); ++c) width += m_model.GetColumnWidth(c);
  int height = titleBand + GridPrintedHeadingHeight(m_model);
  for (int r = nFirstRow; r <= lastRow; ++r) height += m_model.GetRowHeight(r);
  return QSize(width, height);
}

void CGridPageExport::PaintPage(QPainter* p, int nFirstRow, int nRows, bool bBitmap) const {
  const int titleBand = m_strTitle.isEmpty() ? 0 : kTitleBand;
  const int headings = GridPrintedHeadingHeight(m_model);
  const int lastRow = std::min(nFirstRow + nRows - 1, m_model.GetRowCount() - 1);
  const QSize size = PageSize(nFirstRow, nRows);
  const int width = size.width(), height = size.height();
  const GridTarget target = bBitmap ? GridTarget::Bitmap : GridTarget::Picture;
  if (titleBand > 0) {
    const GridLogFont* lf = m_model.GetItemFont(0, 0);
    GridLogFont big = lf ? *lf : m_model.m_lfDefault;
    big.lfHeight = static_cast<qint32>(big.lfHeight * 1.5);
    quint32 align = GRID_FMT_SINGLELINE | GRID_FMT_VCENTER;
    if (m_nTitleAlign == 0)
      align |= GRID_FMT_CENTER;
    else if (m_nTitleAlign != -1)
      align |= GRID_FMT_RIGHT;
    p->setPen(Qt::black);
    DrawBoxText(p, m_strTitle, 0, 0, width, titleBand, align, GridCellFont(big));
  }
  if (headings > 0) {
    if (bBitmap) {
      // Bitmaps draw the headings as body cells, on the screen's rules.
      DrawGridRows(p, m_model, m_renderer, target, 1, m_model.GetFixedRowCount() - 1, titleBand);
    } else {
      DrawGridHeadings(p, m_model, m_renderer, target, titleBand);
    }
  }
  DrawGridRows(p, m_model, m_renderer, target, nFirstRow, lastRow, titleBand + headings);
  // The frame comes last so that it lies over the edges of the cells, and it starts below the
  // title band. The painter keeps this pen and the empty brush afterwards.
  p->setPen(QPen(Qt::black, 2.0));
  p->setBrush(Qt::NoBrush);
  p->drawLine(QPointF(0, titleBand), QPointF(width - 1, titleBand));
  p->drawLine(QPointF(width - 1, titleBand), QPointF(width - 1, height - 1));
  p->drawLine(QPointF(width - 1, height - 1), QPointF(0, height - 1));
  p->drawLine(QPointF(0, height - 1), QPointF(0, titleBand));
}

QImage CGridPageExport::RenderPage(int nFirstRow, int nRows, bool bBitmap, int nDpi, QSize* pPixels) const {
  const QSize size = PageSize(nFirstRow, nRows);
  if (pPixels) *pPixels = size;
  if (size.width() <= 0 || size.height() <= 0) return QImage();

  const double scale = nDpi / kScreenDpi;
  // Rounded up so that a fractional last pixel still has room: 101 pixels at 144 dpi need 151.5
  // and get 152.
  QImage image(static_cast<int>(std::ceil(size.width() * scale)), static_cast<int>(std::ceil(size.height() * scale)),
               bBitmap ? QImage::Format_RGB888 : QImage::Format_RGB32);
  image.fill(Qt::white);
  // Fonts are sized in pixels, so the picture's resolution does not change
  // the layout; it is recorded for the programs that place the picture.
  const int dpm = static_cast<int>(std::lround(nDpi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, !bBitmap);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.scale(scale, scale);
  PaintPage(&p, nFirstRow, nRows, bBitmap);
  p.end();
  return image;
}

QByteArray CGridPageExport::PageMetafile(int nFirstRow, int nRows, QSize* pPixels) const {
  const QSize size = PageSize(nFirstRow, nRows);
  if (pPixels) *pPixels = size;
  if (size.width() <= 0 || size.height() <= 0) return QByteArray();
  draw::CWmfDevice device(size);
  QPainter p;
  if (!p.begin(&device)) return QByteArray();
  PaintPage(&p, nFirstRow, nRows, false);
  p.end();
  return device.Metafile();
}

int CGridPageExport::WritePagePictures(const QString& prefix, const QVector<int>& rowsPerPage, QStringList* pNames,
                                       QVector<QSize>* pSizes) {
  if (pNames) pNames->clear();
  m_strFailure.clear();
  const int first = GridFirstPrintedRow(m_model);
  const int bodyRows = m_model.GetRowCount() - first;
  const QVector<int> pages = GridExportPageRows(bodyRows, rowsPerPage);
  int row = first;
  for (int p = 0; p < pages.size(); ++p) {
    QSize px;
    const QByteArray metafile = PageMetafile(row, pages.at(p), &px);
    const QString name = prefix + QString::number(p) + QStringLiteral(".wmf");
    if (metafile.isEmpty()) {
      m_strFailure = QStringLiteral("第%1页的表格图形无法生成").arg(p + 1);
      return p;
    }
    QFile file(name);
    // Cleared so that an old error is not reported for this file. The flush belongs to the test
    // because QFile buffers writes, and a full disk may show up only there.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(metafile) != metafile.size() ||
        !file.flush()) {
      m_strFailure = filefailure::Describe(name, errno);
      return p;
    }
    if (pNames) pNames->append(name);
    if (pSizes) pSizes->append(QSize(hundredthsOfMm(px.width()), hundredthsOfMm(px.height())));
    row += pages.at(p);
  }
  return static_cast<int>(pages.size());
}

int CGridPageExport::WritePagePictures(const QString& prefix, const QVector<int>& groups, QStringList* pNames,
                                       QVector<QSize>* pSizes, QVector<int>* pPageGroups, QVector<int>* pPageRows,
                                       int nMaxRows) {
  QVector<int> rows, pageGroups;
  if (pNames) pNames->clear();
  m_strFailure.clear();
  if (!SplitGridGroupsIntoPages(groups, nMaxRows, &rows, &pageGroups) || rows.isEmpty()) {
    if (pPageGroups) pPageGroups->clear();
    if (pPageRows) pPageRows->clear();
    return 0;
  }
  // The counts are cut again against the grid's body rows, so fewer pages than listed come out
  // when the grid runs short, and more when rows remain after the last group. Hence the lower of
  // the two sizes below.
  const int written = WritePagePictures(prefix, rows, pNames, pSizes);
  // The lists describe the pages written.
  rows.resize(std::min<qsizetype>(rows.size(), written));
  pageGroups.resize(rows.size());
  if (pPageRows) *pPageRows = rows;
  if (pPageGroups) *pPageGroups = pageGroups;
  return written;
}

// Stops at the first page that cannot be rendered or saved and returns the count before it;
// m_strFailure is not touched here.
int CGridPageExport::WriteManyBMPs(const QString& prefix, const QVector<int>& rowsPerPage, QStringList* pNames,
                                   QVector<QSize>* pSizes) {
  if (pNames) pNames->clear();
  const int first = GridFirstPrintedRow(m_model);
  const int bodyRows = m_model.GetRowCount() - first;
  const QVector<int> pages = GridExportPageRows(bodyRows, rowsPerPage);
  const int titleBand = m_strTitle.isEmpty() ? 0 : kTitleBand;
  int row = first;
  for (int p = 0; p < pages.size(); ++p) {
    QSize px;
    const QImage image = RenderPage(row, pages.at(p), true, static_cast<int>(kScreenDpi), &px);
    const QString name = prefix + QString::number(p) + QStringLiteral(".bmp");
    if (image.isNull() || !image.save(name, "BMP")) return p;
    if (pNames) pNames->append(name);
    // The frame's lines run from 0 to width - 1 and from the title band to height - 1: a page of
    // 800 by 630 with a title gives 799 by 599.
    if (pSizes) pSizes->append(QSize(px.width() - 1, px.height() - titleBand - 1));
    row += pages.at(p);
  }
  return static_cast<int>(pages.size());
}
