#pragma once
// The one cell renderer of the table grid, shared by the window, the printer
// and the page pictures. It paints a fixed (heading) cell or a body cell of
// a CGridModel into a rectangle the caller gives (rectangles hold their last
// pixel in right() and bottom(), as QRect does) and differs by target:
//
//   step                          Screen          Print           Picture   Bitmap
//   cell background fill          yes             no              no        yes
//   focus, selection, drop marks  yes             no              no        no
//   bold focus headings, edges    yes             no              no        no
//   heading border                3-D edges       right, bottom   as print  3-D edges
//   body rules                    dark bottom and right, white top and left on
//                                 the screen; only the dark ones on paper
//   "*" after pure-blue cells     no              yes             no        no
//
// Cell texts are drawn
// by DrawRichText with the cell's font.

#include <QColor>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QVector>

#include "mero/grid/CGridModel.h"

class QPainter;

enum class GridTarget { Screen, Print, Picture, Bitmap };

// Font settings of the rows for rich cell text: header rows (the fixed
// rows) and body rows. Set by CGridCtrl::SetPrintHeader.
struct GridTextSettings {
  float fHeaderPointSize = 11.0f;
  QString strHeaderFaceName;
  float fBodyPointSize = 9.0f;
  QString strBodyFaceName;
};

// Colours of the screen marks, from the widget's palette.
struct GridScreenColours {
  QColor highlight = QColor(0, 120, 215);
  QColor highlightedText = Qt::white;
  QColor light = Qt::white;          // lit edge of headings
  QColor dark = QColor(64, 64, 64);  // shaded edge of headings
};

// 0x00BBGGRR as the table files store colours.
QColor GridColour(quint32 cr);

class CGridCellRenderer {
 public:
  explicit CGridCellRenderer(const CGridModel& model) : m_model(model) {}

  void SetTextSettings(const GridTextSettings& s) { m_text = s; }
  const GridTextSettings& TextSettings() const { return m_text; }
  void SetScreenColours(const GridScreenColours& c) { m_colours = c; }
  // Cell images by index; image 0 also marks page-break rows.
  void SetImages(const QVector<QPixmap>& images) { m_images = images; }
  const QVector<QPixmap>& Images() const { return m_images; }
  // The pen of the rules on a target: a black hairline on the screen, a thin
  // black line (0.13 mm) on paper and in pictures, blue in bitmaps.
  static QPen RulePen(GridTarget target);

  // FALSE, drawing nothing, when painting is off (m_bRedraw) or there is no
  // cell at (nRow, nCol). bEraseBk fills the background of a heading cell
  // that has no colour of its own (screen).
  bool DrawFixedCell(QPainter* p, GridTarget target, int nRow, int nCol, QRect rect, bool bEraseBk) const;
  bool DrawCell(QPainter* p, GridTarget target, int nRow, int nCol, QRect rect, bool bEraseBk) const;

  // The Qt font a cell is drawn in (the grid's default font without a cell).
  QFont CellFont(int nRow, int nCol) const;
  // Point size and face of rich text in the row.
  int RowPointSize(int nRow) const;
  QString RowFace(int nRow) const;

 private:
  void drawText(QPainter* p, const QString& text, const QRect& rect, quint32 nFormat, int nRow,
                const QFont& font) const;
  int drawImage(QPainter* p, int nImage, const QRect& rect, int dy) const;

  const CGridModel& m_model;
  GridTextSettings m_text;
  GridScreenColours m_colours;
  QVector<QPixmap> m_images;
};
