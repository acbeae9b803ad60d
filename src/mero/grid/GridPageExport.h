#pragma once
// Page pictures of the table grid for the RTF test records: each page (the
// column headings, the body rows of the page, an optional title band and a
// frame) drawn into one picture file. Pictures are Windows metafiles
// (platform/draw/Wmf.h) recorded from the same cell renderer that paints
// the screen, so that a record's headings, numbers and specimens stay text
// in a word processor; bitmaps are BMP.
//
// A page is laid out in screen pixels, as on the screen: its size in pixels
// is W = the widths of columns 1 and further, H = title band (30 or 0) +
// column headings + the page's body rows; the sizes handed back are in
// 0.01 mm at 96 dpi.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class CGridModel;
class CGridCellRenderer;
class QPainter;

// The body rows of each page for nBodyRows rows: page p takes entry p of
// rowsPerPage, pages past the list's end its last entry, until every row is
// placed. Empty (refused) when the list is empty or holds an entry below 1.
QVector<int> GridExportPageRows(int nBodyRows, const QVector<int>& rowsPerPage);

// Cuts consecutive groups of rows (the specimens of a record) into pages of
// at most nMaxRows − 1 rows: a group that fits is one page, a larger one
// full pages and then its remainder (no empty page when the group divides
// evenly; a group of 0 rows makes no page). pPageGroups gets the group of
// each page. FALSE (both lists empty) when nMaxRows is below 2 or a group
// size is negative.
bool SplitGridGroupsIntoPages(const QVector<int>& groups, int nMaxRows, QVector<int>* pPageRows,
                              QVector<int>* pPageGroups);

// The body rows of each page for consecutive groups of rows (the specimens
// of a record) on pages of at most nPerPage rows, keeping each group on one
// page: groups go on a page while they fit; a group larger than a page starts
// a page of its own and is cut into full pages and its remainder, which
// later groups may join. Empty (refused) when nPerPage is below 1 or a group
// size is negative.
QVector<int> GridPageRowsKeepingGroups(const QVector<int>& groups, int nPerPage);

class CGridPageExport {
 public:
  CGridPageExport(const CGridModel& model, const CGridCellRenderer& renderer);

  // Title band: alignment -1 left, 0 centred, other values right.
  void SetTitle(const QString& title, int nAlign) {
    m_strTitle = title;
    m_nTitleAlign = nAlign;
  }
  // Writes the metafile "<prefix><p>.wmf" for every page p (from 0). pNames is emptied
  // and gets the files written; pSizes is not emptied and gets (width,
  // height) of each page in 0.01 mm. Returns the pages written: 0 when the
  // grid has no body rows or the rows list is refused; a page that cannot be
  // written ends the export there (the pages before it stay listed) and
  // Failure() says why.
  int WritePagePictures(const QString& prefix, const QVector<int>& rowsPerPage, QStringList* pNames,
                        QVector<QSize>* pSizes);
  // Why the last WritePagePictures stopped before its last page, naming the
  // page's file ("无法写入文件 …：磁盘空间不足"); empty when every page was written.
  const QString& Failure() const { return m_strFailure; }
  // The grouped form: fills pPageRows and pPageGroups as
  // SplitGridGroupsIntoPages and writes those pages. 0 when refused.
  int WritePagePictures(const QString& prefix, const QVector<int>& groups, QStringList* pNames, QVector<QSize>* pSizes,
                        QVector<int>* pPageGroups, QVector<int>* pPageRows, int nMaxRows);
  // The same pages as 24-bit bitmaps "<prefix><p>.bmp" at screen resolution,
  // drawn as on the screen (cell colours and fonts, blue rules) without
  // focus or selection marks; sizes are those of the frame in pixels.
  int WriteManyBMPs(const QString& prefix, const QVector<int>& rowsPerPage, QStringList* pNames,
                    QVector<QSize>* pSizes);

  // One page (first body row, number of rows) as a picture at nDpi; the
  // size in screen pixels in *pPixels.
  QImage RenderPage(int nFirstRow, int nRows, bool bBitmap, int nDpi, QSize* pPixels = nullptr) const;
  // The same page as a Windows metafile (empty when the page has no size).
  QByteArray PageMetafile(int nFirstRow, int nRows, QSize* pPixels = nullptr) const;
  // Paints the page in its pixels; bBitmap draws as the bitmaps do.
  void PaintPage(QPainter* p, int nFirstRow, int nRows, bool bBitmap) const;
  QSize PageSize(int nFirstRow, int nRows) const;

 private:
  const CGridModel& m_model;
  const CGridCellRenderer& m_renderer;
  QString m_strTitle;
  int m_nTitleAlign = 0;
  QString m_strFailure;
};
