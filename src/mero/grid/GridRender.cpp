#include "mero/grid/GridRender.h"

#include <QPainter>
#include <cmath>

#include "mero/grid/GridRichText.h"

namespace {

// A cell the participation toggle marks is pure blue; on paper its value
// gets a "*" because the colour does not print.
constexpr quint32 kMarkedBlue = 0x00FF0000u;

bool isScreenLike(GridTarget t) { return t == GridTarget::Screen || t == GridTarget::Bitmap; }

// rect grown by one pixel right and down: the cell with its rule lines.
QRect grown(const QRect& r) { return r.adjusted(0, 0, 1, 1); }

}  // namespace

QPen CGridCellRenderer::RulePen(GridTarget target) {
  switch (target) {
    case GridTarget::Screen:
      return QPen(Qt::black, 0);
    case GridTarget::Bitmap:
      return QPen(QColor(0, 0, 255), 0);
    case GridTarget::Print:
    case GridTarget::Picture:
      break;
  }
  return QPen(Qt::black, 0.5);
}

QColor GridColour(quint32 cr) { return QColor(cr & 0xFF, (cr >> 8) & 0xFF, (cr >> 16) & 0xFF); }

QFont CGridCellRenderer::CellFont(int nRow, int nCol) const {
  const GridLogFont* lf = m_model.GetItemFont(nRow, nCol);
  return GridCellFont(lf ? *lf : m_model.m_lfDefault);
}

int CGridCellRenderer::RowPointSize(int nRow) const {
  return static_cast<int>(nRow < m_model.GetFixedRowCount() ? m_text.fHeaderPointSize : m_text.fBodyPointSize);
}

QString CGridCellRenderer::RowFace(int nRow) const {
  return nRow < m_model.GetFixedRowCount() ? m_text.strHeaderFaceName : m_text.strBodyFaceName;
}

void CGridCellRenderer::drawText(QPainter* p, const QString& text, const QRect& rect, quint32 nFormat, int nRow,
                                 const QFont& font) const {
  DrawRichText(p, text, rect, nFormat, font, RowPointSize(nRow), RowFace(nRow));
}

int CGridCellRenderer::drawImage(QPainter* p, int nImage, const QRect& rect, int dy) const {
  if (nImage < 0 || nImage >= m_images.size() || m_images.at(nImage).isNull()) return -1;
  const QPixmap& pm = m_images.at(nImage);
  const QSizeF size = pm.deviceIndependentSize();
  p->drawPixmap(QRectF(QPointF(rect.left(), rect.top() + dy), size), pm, QRectF(pm.rect()));
  return static_cast<int>(std::lround(size.width()));
}

bool CGridCellRenderer::DrawFixedCell(QPainter* p, GridTarget target, int nRow, int nCol, QRect rect,
                                      bool bEraseBk) const {
  if (!m_model.m_bRedraw) return false;
  const CGridCell* cell = m_model.GetCell(nRow, nCol);
  if (!cell) return false;
  const QRect cellRect = rect;
  p->save();
  p->setClipRect(grown(cellRect), Qt::IntersectClip);
  if (cell->m_crBk != CLR_DEFAULT) bEraseBk = true;
  if (isScreenLike(target) && bEraseBk)
    p->fillRect(rect, GridColour(cell->m_crBk != CLR_DEFAULT ? cell->m_crBk : m_model.m_crFixedBk));
  const QColor textColour = GridColour(cell->m_crFg != CLR_DEFAULT ? cell->m_crFg : m_model.m_crFixedText);

  QFont font = CellFont(nRow, nCol);
  const CCellID focus = m_model.GetFocusCell();
  const bool focusLine = m_model.IsValid(focus) && (nRow == focus.row || nCol == focus.col);
  if (target == GridTarget::Screen && focusLine) font.setWeight(QFont::DemiBold);

  if (target == GridTarget::Screen && focusLine) {
    // A raised edge around the heading of the focus row or column.
    const QRect e = grown(rect);
    p->setPen(QPen(m_colours.light, 0));
    p->drawLine(e.left(), e.top(), e.right(), e.top());
    p->drawLine(e.left(), e.top(), e.left(), e.bottom());
    p->setPen(QPen(m_colours.dark, 0));
    p->drawLine(e.right(), e.top(), e.right(), e.bottom());
    p->drawLine(e.left(), e.bottom(), e.right(), e.bottom());
  } else if (!isScreenLike(target)) {
    p->setPen(RulePen(target));
    p->drawLine(QPointF(rect.right(), rect.top()), QPointF(rect.right(), rect.bottom()));
    p->drawLine(QPointF(rect.right(), rect.bottom()), QPointF(rect.left() - 2, rect.bottom()));
  } else {
    p->setPen(QPen(m_colours.light, 0));
    p->drawLine(rect.right(), rect.top(), rect.left(), rect.top());
    p->drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
    p->setPen(QPen(m_colours.dark, 0));
    p->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    p->drawLine(rect.right(), rect.bottom(), rect.left(), rect.bottom());
  }
  rect.adjust(1, 1, -1, -1);
  rect.adjust(m_model.m_nTextMargin, 0, -m_model.m_nTextMargin, 0);
  const int imageWidth = drawImage(p, cell->m_nImage, rect, 1);
  if (imageWidth >= 0) rect.setLeft(rect.left() + imageWidth + m_model.m_nTextMargin);
  p->setPen(textColour);
  drawText(p, m_model.GetItemText(nRow, nCol), rect, cell->m_nFormat, nRow, font);
  p->restore();
  return true;
}

bool CGridCellRenderer::DrawCell(QPainter* p, GridTarget target, int nRow, int nCol, QRect rect, bool bEraseBk) const {
  if (!m_model.m_bRedraw) return false;
  const CGridCell* cell = m_model.GetCell(nRow, nCol);
  if (!cell) return false;
  const QColor back = GridColour(cell->m_crBk != CLR_DEFAULT ? cell->m_crBk : m_model.m_crTextBk);
  QColor textColour = GridColour(cell->m_crFg != CLR_DEFAULT ? cell->m_crFg : m_model.m_crText);
  if ((cell->m_crBk != CLR_DEFAULT ? cell->m_crBk : m_model.m_crTextBk) != CLR_DEFAULT) bEraseBk = true;
  p->save();
  p->setClipRect(grown(rect), Qt::IntersectClip);

  const bool screen = target == GridTarget::Screen;
  const quint32 state = cell->m_nState;
  QPen rulePen = RulePen(target);
  if (screen && (state & GIS_FOCUSED)) {
    if (bEraseBk) p->fillRect(grown(rect), back);
    p->setPen(QPen(Qt::black, 0));
    p->setBrush(Qt::NoBrush);
    p->drawRect(rect.adjusted(0, 0, -1, -1));
    rulePen = QPen(Qt::black, 0);
    rect.adjust(1, 1, -1, -1);
  } else if (screen && (state & GIS_SELECTED)) {
    p->fillRect(grown(rect), m_colours.highlight);
    textColour = m_colours.highlightedText;
  } else if (isScreenLike(target) && bEraseBk) {
    p->fillRect(grown(rect), back);
  }
  if (screen && (state & GIS_DROPHILITED)) {
    p->setPen(QPen(Qt::black, 0));
    p->setBrush(Qt::NoBrush);
    p->drawRect(rect.adjusted(0, 0, -1, -1));
    rulePen = QPen(Qt::black, 0);
  }

  const QFont font = CellFont(nRow, nCol);
  const int margin = m_model.m_nTextMargin;
  rect.adjust(margin, 0, -margin, 0);
  int imageOffset = 0;
  if (const int w = drawImage(p, cell->m_nImage, rect, 0); w >= 0) {
    imageOffset = w + margin;
    rect.setLeft(rect.left() + imageOffset);
  }
  QString text = m_model.GetItemText(nRow, nCol);
  if (target == GridTarget::Print && cell->m_crBk == kMarkedBlue) text += u'*';

  const int L = rect.left() - margin - imageOffset, R = rect.right() + margin;
  const int lines = m_model.m_nGridLines;
  if (lines == 1 || lines == 3) {
    p->setPen(rulePen);
    if (isScreenLike(target)) {
      p->drawLine(QPointF(L, rect.bottom()), QPointF(R, rect.bottom()));
      p->setPen(QPen(Qt::white, 0));
      p->drawLine(QPointF(L, rect.top()), QPointF(R, rect.top()));
    } else {
      p->drawLine(QPointF(L - 1, rect.bottom()), QPointF(R, rect.bottom()));
    }
  }
  if (lines == 2 || lines == 3) {
    p->setPen(rulePen);
    p->drawLine(QPointF(R, rect.top()), QPointF(R, rect.bottom()));
    if (isScreenLike(target)) {
      p->setPen(QPen(Qt::white, 0));
      p->drawLine(QPointF(L, rect.top()), QPointF(L, rect.bottom()));
    }
  }
  p->setPen(textColour);
  drawText(p, text, rect, cell->m_nFormat, nRow, font);
  p->restore();
  return true;
}
