/*
 * Shows a CGridModel in a scrolling viewport and turns keyboard, mouse, wheel, clipboard, drag and
 * print input into calls on it. Cells, focus and selection live in the model; scroll bars count
 * pixels, and the geometry helpers turn those into cells, which painting, hit testing and editing
 * share. One mouse mode carries a gesture from press to release and decides what OnSelecting
 * selects. An edit opens through OnEditCell and comes back through OnInPlaceEditEnd, which writes
 * the text and may move on. The renderer and print job are built on one model, so replacing the
 * model must replace them too.
 */
#include "mero/grid/CGridCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "mero/grid/CGridCellEdit.h"
#include "mero/grid/GridClipboard.h"
#include "mero/grid/GridPageExport.h"
#include "mero/grid/GridRichText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PdfTextLayer.h"

// ============================================================ construction ===

CGridCtrl::CGridCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
  // The model is made a child of the grid. SetModel relies on that parent link to know that it may
  // delete the model when another one takes its place.
  m_pModel = new CGridModel(0, 0, 0, 0, this);
  init();
}

CGridCtrl::CGridCtrl(CGridModel* model, QWidget* parent) : QAbstractScrollArea(parent) {
  // A model handed in keeps the parent it came with, so SetModel leaves it alive unless that
  // parent is this grid. A null pointer gives an empty model that the grid owns.
  m_pModel = model ? model : new CGridModel(0, 0, 0, 0, this);
  init();
}

CGridCtrl::~CGridCtrl() {
  // A model owned by the grid dies with its children, after this body has run. Were it still
  // connected, its destroyed signal would run the handler in connectModel, which builds a new
  // model and renderer on a half-destroyed widget.
  disconnect(m_pModel, nullptr, this, nullptr);
  if (m_pEdit) {
    // The editor's signals are cut before it is deleted, so that its end cannot call
    // OnInPlaceEditEnd on a grid that is going away.
    m_pEdit->disconnect(this);
    delete m_pEdit.data();
  }
}

void CGridCtrl::init() {
  setObjectName(QStringLiteral("gridCtrl"));
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::NoFrame);
  // Moves must arrive without a button held, since mouseMoveEvent changes the cursor over row and
  // column borders while hovering.
  viewport()->setMouseTracking(true);
  // OnDraw fills the whole clip itself, headings and the empty window beyond the last cell
  // included, so Qt need not clear it first.
  viewport()->setAutoFillBackground(false);
  // Drops are offered always and taken only while drag and drop is on.
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_nWheelLines = QApplication::wheelScrollLines();
  m_pRenderer = std::make_unique<CGridCellRenderer>(*m_pModel);
  updateScreenColours();
  // actionTriggered comes after the bar has worked out its new slider position but before that
  // becomes its value. scrollAction can therefore replace the position, so that an arrow click
  // moves by a row or column instead of a fixed number of pixels.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { scrollAction(Qt::Vertical, action); });
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { scrollAction(Qt::Horizontal, action); });
  connectModel();
}

void CGridCtrl::connectModel() {
  connect(m_pModel, &CGridModel::message, this, [this](const QString& text) { ui::messageBox(text, MB_OK, this); });
  // destroyed is emitted by the base class destructor, when the CGridModel part is already gone,
  // so this handler must not read the old model. Text settings and pictures are taken from the old
  // renderer instead, and connectModel is called again because the old connections died with their
  // sender.
  connect(m_pModel, &QObject::destroyed, this, [this] {
    // A model deleted under the grid is replaced by an empty one.
    m_pModel = new CGridModel(0, 0, 0, 0, this);
    const GridTextSettings text = m_pRenderer->TextSettings();
    const QVector<QPixmap> images = m_pRenderer->Images();
    m_pRenderer = std::make_unique<CGridCellRenderer>(*m_pModel);
    m_pRenderer->SetTextSettings(text);
    m_pRenderer->SetImages(images);
    updateScreenColours();
    connectModel();
    Refresh();
  });
}

// The order matters. An open edit ends first, so that its text still goes into the old model; the
// print job built on that model is dropped; and the old model's signals are cut before it can be
// deleted, or its destroyed signal would replace the model just set. A null model or the present
// one changes nothing.
void CGridCtrl::SetModel(CGridModel* model) {
  if (!model || model == m_pModel) return;
  EndEditing();
  m_pPrintJob.reset();
  disconnect(m_pModel, nullptr, this, nullptr);
  CGridModel* old = m_pModel;
  m_pModel = model;
  const GridTextSettings text = m_pRenderer->TextSettings();
  const QVector<QPixmap> images = m_pRenderer->Images();
  m_pRenderer = std::make_unique<CGridCellRenderer>(*m_pModel);
  m_pRenderer->SetTextSettings(text);
  m_pRenderer->SetImages(images);
  m_pModel->SetImageCount(static_cast<int>(images.size()));
  updateScreenColours();
  connectModel();
  // Deleted only when the grid is its parent, and only after the renderer built on it has been
  // replaced.
  if (old->parent() == this) delete old;
  Refresh();
}

void CGridCtrl::updateScreenColours() {
  GridScreenColours c;
  const QPalette pal = palette();
  // The selection colours come from the active group whatever the window's state, so that a
  // selection keeps its colours when another window is in front.
  c.highlight = pal.color(QPalette::Active, QPalette::Highlight);
  c.highlightedText = pal.color(QPalette::Active, QPalette::HighlightedText);
  c.light = pal.color(QPalette::Light);
  c.dark = pal.color(QPalette::Shadow);
  m_pRenderer->SetScreenColours(c);
}

// The renderer keeps its own copy of the screen colours, so a new palette or style has to be
// handed to it before the repaint.
void CGridCtrl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    updateScreenColours();
    viewport()->update();
  }
  QAbstractScrollArea::changeEvent(event);
}

// ============================================================== appearance ===

void CGridCtrl::SetImageList(const QVector<QPixmap>& images) {
  m_pRenderer->SetImages(images);
  // The model is told the number of pictures each time the list changes; the pictures themselves
  // stay with the renderer.
  m_pModel->SetImageCount(static_cast<int>(images.size()));
  viewport()->update();
}

// Besides becoming the default, the font is written into every cell, headings included, and
// replaces fonts set on single cells. The text margin becomes the width of a space in it, so later
// AutoSizeColumn and AutoSizeRow results change as well.
void CGridCtrl::SetDefaultFont(const GridLogFont& font) {
  m_pModel->m_lfDefault = font;
  for (int r = 0; r < m_pModel->GetRowCount(); ++r)
    for (int c = 0; c < m_pModel->GetColumnCount(); ++c) m_pModel->SetItemFont(r, c, font);
  const QFont f = GridCellFont(font);
  m_pModel->m_nTextMargin = QFontMetrics(f).horizontalAdvance(u' ');
  viewport()->update();
}

void CGridCtrl::SetPrintHeader(float fBodyPointSize, float fHeaderPointSize, const QString& strBodyFace,
                               const QString& strHeaderFace, const QString& strTitle) {
  GridTextSettings s;
  s.fBodyPointSize = fBodyPointSize;
  // A header size of zero or less means 11 points. The body size is passed on as it is given.
  s.fHeaderPointSize = fHeaderPointSize > 0 ? fHeaderPointSize : 11.0f;
  s.strBodyFaceName = strBodyFace;
  s.strHeaderFaceName = strHeaderFace;
  m_pRenderer->SetTextSettings(s);
  m_strPrintTitle = strTitle;
  // Custom margins replace the grid's; they stay with the table.
  if (m_printOptions.nPrintOutType == 1) {
    m_pModel->m_nPrintLeftMM = m_printOptions.nPrintLeftUint;
    m_pModel->m_nPrintTopMM = m_printOptions.nPrintUpUint;
    m_pModel->m_nPrintBottomMM = m_printOptions.nPrintDownUint;
  }
  viewport()->update();
}

// A repaint is asked for only when drawing goes from off to on. ResetScrollBars does nothing while
// drawing is off, so bResetScrollBars has an effect only together with bAllowDraw.
void CGridCtrl::SetRedraw(bool bAllowDraw, bool bResetScrollBars) {
  const bool was = m_pModel->m_bRedraw;
  m_pModel->m_bRedraw = bAllowDraw;
  if (bAllowDraw && !was) viewport()->update();
  if (bResetScrollBars) ResetScrollBars();
}

void CGridCtrl::Refresh() {
  ResetScrollBars();
  viewport()->update();
}

// ================================================================ geometry ===

QRect CGridCtrl::clientRect() const { return viewport()->rect(); }

int CGridCtrl::GetScrollPos32(Qt::Orientation o) const {
  return o == Qt::Horizontal ? horizontalScrollBar()->value() : verticalScrollBar()->value();
}

// The first body cell shown. Scroll positions are pixels, but the body is drawn from a whole row
// and column: the first one that starts at or after the position.
CCellID CGridCtrl::GetTopleftNonFixedCell() const {
  const CGridModel& g = *m_pModel;
  const int hpos = GetScrollPos32(Qt::Horizontal), vpos = GetScrollPos32(Qt::Vertical);
  // With columns 50 wide and a position of 60, the walk reaches 50, then 100, and stops two
  // columns after the first body column. The last column is never walked past. A grid without body
  // columns gives the column count itself, which is no valid column, so callers check the result.
  int col = g.GetFixedColumnCount(), x = 0;
  while (x < hpos && col < g.GetColumnCount() - 1) x += g.GetColumnWidth(col++);
  int row = g.GetFixedRowCount(), y = 0;
  while (y < vpos && row < g.GetRowCount() - 1) y += g.GetRowHeight(row++);
  return CCellID(row, col);
}

namespace {

// Adds the sizes of lines from `first` on to *reach until it gets to
// `limit`: the line it got there on, or `count` when it never did.
template <typename Size>
int gcWalkTo(int first, int count, Size size, int limit, int* reach) {
  // With *reach starting at 20, a limit of 100 and lines of 30, the sums are 50, 80 and 110: the
  // result is first + 2 and *reach is 110, so that line is cut by 10. A line that ends exactly on
  // the limit is also where the walk stops, but it is not cut.
  int line = first;
  for (; line < count; ++line) {
    *reach += size(line);
    if (*reach >= limit) break;
  }
  return line;
}

}  // namespace

// Finds the row and column at which the window is full, counting from the headings' extent. An
// edge equal to the row or column count means that all the rest fits; the callers cut it back to
// the last line before using it as an index.
void CGridCtrl::walkToEdge(CCellID* topLeft, CCellID* edge, QPoint* reach) const {
  const CGridModel& g = *m_pModel;
  const QRect client = clientRect();
  *topLeft = GetTopleftNonFixedCell();
  int y = g.GetFixedRowHeight(), x = g.GetFixedColumnWidth();
  const int r = gcWalkTo(topLeft->row, g.GetRowCount(), [&](int i) { return g.GetRowHeight(i); }, client.height(), &y);
  const int c =
      gcWalkTo(topLeft->col, g.GetColumnCount(), [&](int i) { return g.GetColumnWidth(i); }, client.width(), &x);
  *edge = CCellID(r, c);
  *reach = QPoint(x, y);
}

// The body cells on screen, including a last row or column that is only partly shown. pRect, when
// given, receives the area from the window's corner that headings and cells cover, which OnDraw
// needs to tell cells from empty window.
CCellRange CGridCtrl::GetVisibleNonFixedCellRange(QRect* pRect) const {
  const CGridModel& g = *m_pModel;
  CCellID tl, edge;
  QPoint reach;
  walkToEdge(&tl, &edge, &reach);
  // A line that reaches the window's edge is cut at it.
  const QRect client = clientRect();
  if (pRect)
    *pRect = QRect(0, 0, edge.col < g.GetColumnCount() ? client.width() : reach.x(),
                   edge.row < g.GetRowCount() ? client.height() : reach.y());
  return CCellRange(tl.row, tl.col, std::min(edge.row, g.GetRowCount() - 1),
                    std::min(edge.col, g.GetColumnCount() - 1));
}

CCellRange CGridCtrl::GetUnobstructedNonFixedCellRange() const {
  CCellID tl, edge;
  QPoint reach;
  walkToEdge(&tl, &edge, &reach);
  // A line cut off at the window's edge is not unobstructed.
  const CGridModel& g = *m_pModel;
  const QRect client = clientRect();
  int lastRow = std::min(edge.row, g.GetRowCount() - 1);
  // A reach of 110 in a window 100 high means that the last row is cut, so it is dropped; a reach
  // of exactly 100 keeps it. When the first body row shown is itself cut, the range ends before it
  // starts.
  if (lastRow > 0 && reach.y() > client.height()) --lastRow;
  int lastCol = std::min(edge.col, g.GetColumnCount() - 1);
  if (lastCol > 0 && reach.x() > client.width()) --lastCol;
  return CCellRange(tl.row, tl.col, lastRow, lastCol);
}

// The cell's top left corner in viewport pixels. Headings are summed from 0, body cells from the
// first one shown after the headings. False means an invalid cell or one scrolled off to the left
// or top; a cell beyond the right or bottom edge still gets an origin, outside the window. p may
// be null.
bool CGridCtrl::GetCellOrigin(int nRow, int nCol, QPoint* p) const {
  const CGridModel& g = *m_pModel;
  if (!g.IsValid(nRow, nCol)) return false;
  const CCellID tl = GetTopleftNonFixedCell();
  if (nRow >= g.GetFixedRowCount() && nRow < tl.row) return false;
  if (nCol >= g.GetFixedColumnCount() && nCol < tl.col) return false;
  int x = 0;
  if (nCol < g.GetFixedColumnCount()) {
    for (int c = 0; c < nCol; ++c) x += g.GetColumnWidth(c);
  } else {
    x = g.GetFixedColumnWidth();
    for (int c = tl.col; c < nCol; ++c) x += g.GetColumnWidth(c);
  }
  int y = 0;
  if (nRow < g.GetFixedRowCount()) {
    for (int r = 0; r < nRow; ++r) y += g.GetRowHeight(r);
  } else {
    y = g.GetFixedRowHeight();
    for (int r = tl.row; r < nRow; ++r) y += g.GetRowHeight(r);
  }
  if (p) *p = QPoint(x, y);
  return true;
}

// Both corner cells need an origin, so a range with either corner scrolled off to the top or left
// gives false and leaves pRect as it was. The result is an inclusive QRect, hence the - 1 on each
// side.
bool CGridCtrl::GetCellRangeRect(const CCellRange& range, QRect* pRect) const {
  QPoint a, b;
  if (!GetCellOrigin(range.GetMinRow(), range.GetMinCol(), &a)) return false;
  if (!GetCellOrigin(range.GetMaxRow(), range.GetMaxCol(), &b)) return false;
  if (pRect)
    *pRect = QRect(a, QPoint(b.x() + m_pModel->GetColumnWidth(range.GetMaxCol()) - 1,
                             b.y() + m_pModel->GetRowHeight(range.GetMaxRow()) - 1));
  return true;
}

// For any cell of a merged range this is the rectangle of the range, so that editing and
// repainting cover all of it. A range over rows 3 to 6 with row 5 first on screen is measured as
// rows 5 to 6.
bool CGridCtrl::GetCellRect(int nRow, int nCol, QRect* pRect) const {
  QPoint origin;
  if (!GetCellOrigin(nRow, nCol, &origin)) return false;
  CCellRange range = m_pModel->GetMergedRange(nRow, nCol);
  // A range whose start is scrolled away shows from its first visible
  // row and column on.
  const CCellID tl = GetTopleftNonFixedCell();
  if (range.GetMinRow() >= m_pModel->GetFixedRowCount() && range.GetMinRow() < tl.row && range.GetMaxRow() >= tl.row)
    range.SetMinRow(tl.row);
  if (range.GetMinCol() >= m_pModel->GetFixedColumnCount() && range.GetMinCol() < tl.col && range.GetMaxCol() >= tl.col)
    range.SetMinCol(tl.col);
  if (GetCellRangeRect(range, pRect)) return true;
  // Reached when a corner of the range has no origin on screen although the cell itself has one;
  // the single cell then stands for the range.
  if (pRect) *pRect = QRect(origin, QSize(m_pModel->GetColumnWidth(nCol), m_pModel->GetRowHeight(nRow)));
  return true;
}

// Each axis is looked up on its own and gives -1 when no cell lies there, so callers have to test
// the result with IsValid. A covered cell is answered with its merge master, which is why focus,
// clicks and drops land on masters.
CCellID CGridCtrl::GetCellFromPt(const QPoint& point, bool bAllowFixedCellCheck) const {
  const CGridModel& g = *m_pModel;
  const CCellID tl = GetTopleftNonFixedCell();
  const int fixedW = g.GetFixedColumnWidth(), fixedH = g.GetFixedRowHeight();
  // The cell of one axis under a coordinate: among the fixed cells before the
  // fixed extent, among the scrolled cells from the first one shown after it.
  const auto cellAt = [bAllowFixedCellCheck](int pos, int fixedExtent, int fixedCount, int firstShown, int count,
                                             const auto& sizeOf) {
    if (pos < 0 || (pos < fixedExtent && !bAllowFixedCellCheck)) return -1;
    const bool inFixed = pos < fixedExtent;
    // With headings 40 wide, columns of 50 and column 3 first shown, position 95 gives edges 90
    // and 140, so the answer is column 4. A position on a border belongs to the cell that begins
    // there.
    int edge = inFixed ? 0 : fixedExtent;
    for (int k = inFixed ? 0 : firstShown; k < (inFixed ? fixedCount : count); ++k) {
      edge += sizeOf(k);
      if (edge > pos) return k;
    }
    return -1;
  };
  const int col = cellAt(point.x(), fixedW, g.GetFixedColumnCount(), tl.col, g.GetColumnCount(),
                         [&g](int c) { return g.GetColumnWidth(c); });
  const int row = cellAt(point.y(), fixedH, g.GetFixedRowCount(), tl.row, g.GetRowCount(),
                         [&g](int r) { return g.GetRowHeight(r); });
  if (row >= 0 && col >= 0) {
    const CGridCell* cell = g.GetCell(row, col);
    if (cell && cell->IsCovered()) return g.GetMergeMaster(row, col);
  }
  return CCellID(row, col);
}

// A cell counts as visible as soon as its first pixel is in the window, even if the rest is cut:
// in a window 100 wide a cell that starts at 99 is visible and one that starts at 100 is not. The
// loops therefore test a line's start before adding its size.
bool CGridCtrl::IsCellVisible(int nRow, int nCol) const {
  const CGridModel& g = *m_pModel;
  if (!g.IsValid(nRow, nCol)) return false;
  const QRect client = clientRect();
  const CCellID tl = GetTopleftNonFixedCell();
  if (nCol >= g.GetFixedColumnCount() && nCol < tl.col) return false;
  if (nRow >= g.GetFixedRowCount() && nRow < tl.row) return false;
  int x = nCol < g.GetFixedColumnCount() ? 0 : g.GetFixedColumnWidth();
  for (int c = nCol < g.GetFixedColumnCount() ? 0 : tl.col; c <= nCol; ++c) {
    if (x >= client.width()) return false;
    x += g.GetColumnWidth(c);
  }
  int y = nRow < g.GetFixedRowCount() ? 0 : g.GetFixedRowHeight();
  for (int r = nRow < g.GetFixedRowCount() ? 0 : tl.row; r <= nRow; ++r) {
    if (y >= client.height()) return false;
    y += g.GetRowHeight(r);
  }
  return true;
}

// Has to follow each change of window size, row or column sizes, or model. It leaves the bars as
// they are while drawing is off or when the headings alone fill the window.
void CGridCtrl::ResetScrollBars() {
  const CGridModel& g = *m_pModel;
  if (!g.m_bRedraw) return;
  const QRect client = clientRect();
  const int fixedW = g.GetFixedColumnWidth(), fixedH = g.GetFixedRowHeight();
  if (client.width() - fixedW <= 0 || client.height() - fixedH <= 0) return;
  if (!g.IsValidRange(GetUnobstructedNonFixedCellRange())) return;
  const int visW = client.width() - fixedW, visH = client.height() - fixedH;
  const int virtW = g.GetVirtualWidth() - fixedW, virtH = g.GetVirtualHeight() - fixedH;
  // For 500 pixels of rows in a body 200 high, the model's maximum becomes 499, while the bar
  // below runs from 0 to 300, the last position at which the body is still full. If everything
  // fits, both are 0.
  m_pModel->m_nVScrollMax = visH < virtH ? virtH - 1 : 0;
  m_pModel->m_nHScrollMax = visW < virtW ? virtW - 1 : 0;
  // The bars' positions run to the last one that still fills the page.
  verticalScrollBar()->setPageStep(visH);
  horizontalScrollBar()->setPageStep(visW);
  verticalScrollBar()->setRange(0, visH < virtH ? virtH - visH : 0);
  horizontalScrollBar()->setRange(0, visW < virtW ? virtW - visW : 0);
}

// The pixels that move the view by one row or column: forward the size of the first one shown,
// backward that of the one before it. With the first body line already on top, the step back is
// the whole remaining position, which leads to 0.
int CGridCtrl::lineStep(Qt::Orientation o, bool bForward) const {
  const CGridModel& g = *m_pModel;
  const CCellID tl = GetTopleftNonFixedCell();
  if (o == Qt::Vertical) {
    if (bForward) return g.GetRowHeight(tl.row);
    return tl.row > g.GetFixedRowCount() ? g.GetRowHeight(tl.row - 1) : GetScrollPos32(o);
  }
  if (bForward) return g.GetColumnWidth(tl.col);
  return tl.col > g.GetFixedColumnCount() ? g.GetColumnWidth(tl.col - 1) : GetScrollPos32(o);
}

// Only the single steps are replaced; page steps and dragging the slider keep the position Qt has
// set. At least one pixel is added going forward, so that a first row or column of size 0 cannot
// hold the bar in place.
void CGridCtrl::scrollAction(Qt::Orientation o, int action) {
  QScrollBar* bar = o == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
  const int pos = bar->value();
  if (action == QAbstractSlider::SliderSingleStepAdd)
    bar->setSliderPosition(std::min(bar->maximum(), pos + std::max(1, lineStep(o, true))));
  else if (action == QAbstractSlider::SliderSingleStepSub)
    bar->setSliderPosition(std::max(0, pos - lineStep(o, false)));
}

void CGridCtrl::OnVScroll(int nCode) { scrollBy(Qt::Vertical, nCode); }

// The codes are shared with the vertical bar: on this axis SB_LINEDOWN goes right, SB_LINEUP left,
// SB_TOP to the first column and SB_BOTTOM to the last.
void CGridCtrl::OnHScroll(int nCode) { scrollBy(Qt::Horizontal, nCode); }

// One scroll-bar code on one axis; a page is the visible part beyond the fixed cells.
void CGridCtrl::scrollBy(Qt::Orientation o, int nCode) {
  const bool vertical = o == Qt::Vertical;
  QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
  const int pos = bar->value();
  const int page = vertical ? clientRect().height() - m_pModel->GetFixedRowHeight()
                            : clientRect().width() - m_pModel->GetFixedColumnWidth();
  switch (nCode) {
    case SB_LINEDOWN:
      if (pos < bar->maximum()) bar->setValue(std::min(bar->maximum(), pos + std::max(1, lineStep(o, true))));
      break;
    case SB_LINEUP:
      if (pos > 0) bar->setValue(std::max(0, pos - lineStep(o, false)));
      break;
    // A page is at least one pixel, because the visible part goes to zero or below when the
    // headings fill the window.
    case SB_PAGEDOWN: bar->setValue(std::min(bar->maximum(), pos + std::max(1, page))); break;
    case SB_PAGEUP: bar->setValue(std::max(0, pos - std::max(1, page))); break;
    case SB_TOP: bar->setValue(0); break;
    case SB_BOTTOM: bar->setValue(bar->maximum()); break;
    default: break;
  }
}

// Scrolls one line for each row or column between the cell and the range seen on entry: with
// column 7 the last shown, column 10 takes three steps. An axis on which the cell is a heading
// does not scroll, since headings are always in view.
void CGridCtrl::EnsureVisible(int nRow, int nCol) {
  if (!m_pModel->IsValid(nRow, nCol)) return;
  const CCellRange vis = GetVisibleNonFixedCellRange();
  const bool bodyCol = nCol >= m_pModel->GetFixedColumnCount();
  const bool bodyRow = nRow >= m_pModel->GetFixedRowCount();
  if (bodyCol) {
    for (int i = 0; i < nCol - vis.GetMaxCol(); ++i) OnHScroll(SB_LINEDOWN);
    for (int i = 0; i < vis.GetMinCol() - nCol; ++i) OnHScroll(SB_LINEUP);
  }
  if (bodyRow) {
    for (int i = 0; i < nRow - vis.GetMaxRow(); ++i) OnVScroll(SB_LINEDOWN);
    for (int i = 0; i < vis.GetMinRow() - nRow; ++i) OnVScroll(SB_LINEUP);
  }
  QRect rect;
  if (GetCellRect(nRow, nCol, &rect)) {
    const QRect client = clientRect();
    // The visible range includes a line cut at the edge, so one more step may be due to show the
    // cell whole. It is left out when the cell already starts right at the headings, where a cell
    // larger than the window would only lose its beginning.
    if (bodyCol && rect.right() > client.right() && rect.left() > m_pModel->GetFixedColumnWidth())
      OnHScroll(SB_LINEDOWN);
    if (bodyRow && rect.bottom() > client.bottom() && rect.top() > m_pModel->GetFixedRowHeight())
      OnVScroll(SB_LINEDOWN);
  }
}

QSize CGridCtrl::MeasureCellText(int nRow, int nCol) const {
  QFont font = m_pRenderer->CellFont(nRow, nCol);
  // Headings are measured in demi-bold whatever weight their own font has.
  if (nRow < m_pModel->GetFixedRowCount() || nCol < m_pModel->GetFixedColumnCount()) font.setWeight(QFont::DemiBold);
  const GridTextMetrics m(font);
  const QString text = m_pModel->GetItemText(nRow, nCol);
  double width = 0;
  int lines = 0;
  // Cell texts break lines with CR LF, so the CR is taken off before measuring. An empty text
  // still counts as one line.
  for (QString line : text.split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    width = std::max(width, m.Width(line));
    ++lines;
  }
  QSize size(static_cast<int>(std::ceil(width)), lines * m.Height());
  size += QSize(4 * m_pModel->m_nTextMargin, 2 * m_pModel->m_nTextMargin);
  const int image = m_pModel->GetItemImage(nRow, nCol);
  if (image >= 0 && image < m_pRenderer->Images().size()) {
    const QSizeF is = m_pRenderer->Images().at(image).deviceIndependentSize();
    size.setWidth(size.width() + static_cast<int>(is.width()));
    size.setHeight(std::max(size.height(), static_cast<int>(is.height())));
  }
  return size;
}

// Fits the column to its widest cell, headings included. Each text is measured whole, without
// regard to merging, so the title of a range over several columns widens this one column to the
// full title. The modified flag is left to the caller, as in mouseDoubleClickEvent.
bool CGridCtrl::AutoSizeColumn(int nCol) {
  if (nCol < 0 || nCol >= m_pModel->GetColumnCount()) return false;
  int width = 0;
  for (int r = 0; r < m_pModel->GetRowCount(); ++r) width = std::max(width, MeasureCellText(r, nCol).width());
  m_pModel->SetColumnWidth(nCol, width);
  ResetScrollBars();
  viewport()->update();
  return true;
}

bool CGridCtrl::AutoSizeRow(int nRow) {
  if (nRow < 0 || nRow >= m_pModel->GetRowCount()) return false;
  int height = 0;
  for (int c = 0; c < m_pModel->GetColumnCount(); ++c) height = std::max(height, MeasureCellText(nRow, c).height());
  m_pModel->SetRowHeight(nRow, height);
  ResetScrollBars();
  viewport()->update();
  return true;
}

// Takes the width first and the column second, the reverse of the model's SetColumnWidth.
void CGridCtrl::SetColumnWidthAndRefresh(int nWidth, int nCol) {
  m_pModel->SetColumnWidth(nCol, nWidth);
  viewport()->update();
  ResetScrollBars();
}

// False means that nothing was repainted: drawing is off or the cell is not in view. The area
// reaches one pixel further right and down, so that the line next to the cell is renewed too.
bool CGridCtrl::RedrawCell(int nRow, int nCol) {
  if (!m_pModel->m_bRedraw || !IsCellVisible(nRow, nCol)) return false;
  QRect rect;
  if (!GetCellRect(nRow, nCol, &rect)) return false;
  viewport()->update(rect.adjusted(0, 0, 1, 1));
  return true;
}

bool CGridCtrl::InvalidateCellRect(const CCellID& cell) { return RedrawCell(cell.row, cell.col); }

// ===================================================== focus and selection ===

CCellID CGridCtrl::SetFocusCell(int nRow, int nCol) {
  const CCellID prev = m_pModel->GetFocusCell();
  // Setting the focus where it already is gives no signals and no repaint. Otherwise
  // focusCellChanging is emitted while the model still has the old focus and focusCellChanged once
  // it has the new one; each only for a valid cell, so clearing with (-1, -1) emits just the
  // first.
  if (prev == CCellID(nRow, nCol)) return prev;
  if (m_pModel->IsValid(prev)) emit focusCellChanging(prev.row, prev.col);
  m_pModel->SetFocusCell(nRow, nCol);
  viewport()->update();
  if (m_pModel->IsValid(nRow, nCol)) emit focusCellChanged(nRow, nCol);
  return prev;
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol) {
  m_pModel->SetSelectedRange(nMinRow, nMinCol, nMaxRow, nMaxCol);
  viewport()->update();
}

void CGridCtrl::ResetSelectedRange() {
  m_pModel->SetSelectedRange(-1, -1, -1, -1);
  // Goes through SetFocusCell rather than the model, so that listeners still hear that the old
  // cell is being left.
  SetFocusCell(-1, -1);
  viewport()->update();
}

void CGridCtrl::SelectAllCells() {
  m_pModel->SelectBodyCells();
  viewport()->update();
}

// The mouse mode alone decides whether cells, rows, columns or everything is selected, up to the
// given cell. Callers have to set it first; OnKeyDown does so just for the length of the call. In
// any other mode the selection stays as it is.
void CGridCtrl::OnSelecting(const CCellID& cell) {
  switch (m_nMouseMode) {
    case MOUSE_SELECT_ALL:
      m_pModel->SelectBodyCells();
      break;
    case MOUSE_SELECT_COL:
      m_pModel->SelectColumns(cell);
      break;
    case MOUSE_SELECT_ROW:
      m_pModel->SelectRows(cell);
      break;
    case MOUSE_SELECT_CELLS:
      m_pModel->SelectCells(cell);
      break;
    default:
      return;
  }
  viewport()->update();
}

// ================================================================ painting ===

void CGridCtrl::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  OnDraw(&p, event->rect());
  // The band that follows the pointer while a row or column is sized.
  if (m_nMouseMode == MOUSE_SIZING_COL)
    p.fillRect(QRect(m_ptLastMouse.x(), 0, 2, clientRect().height()), QColor(0, 0, 0, 160));
  if (m_nMouseMode == MOUSE_SIZING_ROW)
    p.fillRect(QRect(0, m_ptLastMouse.y(), clientRect().width(), 2), QColor(0, 0, 0, 160));
}

void CGridCtrl::OnDraw(QPainter* p, const QRect& clip) {
  const CGridModel& g = *m_pModel;
  const QRect client = clientRect();
  QRect vis;
  const CCellRange range = GetVisibleNonFixedCellRange(&vis);
  const int W = g.GetFixedColumnWidth(), H = g.GetFixedRowHeight();
  // Background: headings, the cells' area, the window beyond the last cell.
  p->fillRect(clip, GridColour(g.m_crBk));
  p->fillRect(QRect(0, 0, std::min(W, vis.width()), vis.height()).intersected(clip), GridColour(g.m_crFixedBk));
  p->fillRect(QRect(0, 0, vis.width(), std::min(H, vis.height())).intersected(clip), GridColour(g.m_crFixedBk));
  p->fillRect(QRect(W, H, vis.width() - W, vis.height() - H).intersected(clip), GridColour(g.m_crTextBk));
  // With drawing off or an empty grid, only the backgrounds above are painted.
  if (!g.m_bRedraw || g.GetRowCount() == 0 || g.GetColumnCount() == 0) return;
  const int m = g.GetFixedRowCount(), n = g.GetFixedColumnCount();
  const int r0 = range.GetMinRow(), c0 = range.GetMinCol();
  const int r1 = range.GetMaxRow(), c1 = range.GetMaxCol();
  p->save();
  p->setClipRect(clip);
  // Corner, row headings, column headings and body are painted as four blocks, each clipped to its
  // own area. Without the clip a wide or merged body cell could run over the headings.
  if (m > 0 && n > 0) paintBlock(p, 0, m - 1, 0, n - 1, 0, 0, QRect(0, 0, W, H), true);
  if (n > 0 && r0 >= m) paintBlock(p, r0, r1, 0, n - 1, 0, H, QRect(0, H, W, client.height() - H), true);
  if (m > 0 && c0 >= n) paintBlock(p, 0, m - 1, c0, c1, W, 0, QRect(W, 0, client.width() - W, H), true);
  if (r0 >= m && c0 >= n)
    paintBlock(p, r0, r1, c0, c1, W, H, QRect(W, H, client.width() - W, client.height() - H), false);
  p->restore();
}

// (x0, y0) is the place of cell (r0, c0). Rows and columns outside the clip are stepped over or
// end the loops, so a small repaint draws only the cells it touches.
void CGridCtrl::paintBlock(QPainter* p, int r0, int r1, int c0, int c1, int x0, int y0, const QRect& area,
                           bool bFixed) {
  const CGridModel& g = *m_pModel;
  if (r1 < r0 || c1 < c0 || area.isEmpty()) return;
  p->save();
  p->setClipRect(area, Qt::IntersectClip);
  const QRect clip = p->clipBoundingRect().toAlignedRect();
  // Fixed blocks keep merged ranges inside the headings; body ranges may
  // reach past the visible rows and columns (the window cuts them).
  const int lastRow = r0 < g.GetFixedRowCount() ? g.GetFixedRowCount() - 1 : g.GetRowCount() - 1;
  const int lastCol = c0 < g.GetFixedColumnCount() ? g.GetFixedColumnCount() - 1 : g.GetColumnCount() - 1;
  const auto extent = [&](int from, int to, bool rows) {
    int s = 0;
    for (int i = from; i <= to; ++i) s += rows ? g.GetRowHeight(i) : g.GetColumnWidth(i);
    return s;
  };
  int y = y0;
  for (int r = r0; r <= r1; ++r) {
    const int h = g.GetRowHeight(r);
    if (y > clip.bottom()) break;
    if (y + h - 1 >= clip.top()) {
      int x = x0;
      for (int c = c0; c <= c1; ++c) {
        const int w = g.GetColumnWidth(c);
        if (x > clip.right()) break;
        const CGridCell* cell = g.GetCell(r, c);
        // A cell whose spans and master link fit no merge class is left unpainted. A free cell
        // passes as a range of one.
        if (cell && cell->GetMergeState() != 0) {
          const CCellRange mr = g.GetMergedRange(r, c);
          // A range is painted once, from its first cell in the block.
          if (std::max(mr.GetMinRow(), r0) == r && std::max(mr.GetMinCol(), c0) == c) {
            // A range over columns 2 to 5 in a block that begins at column 4 is drawn once, from
            // column 4, over columns 4 and 5. It is drawn with its master's content, although the
            // master itself is scrolled away.
            const int rw = extent(c, std::min(mr.GetMaxCol(), lastCol), false);
            const int rh = extent(r, std::min(mr.GetMaxRow(), lastRow), true);
            const QRect rect(x, y, rw, rh);
            if (rect.intersects(clip)) {
              const CCellID master = mr.GetTopLeft();
              if (bFixed)
                m_pRenderer->DrawFixedCell(p, GridTarget::Screen, master.row, master.col, rect, false);
              else
                m_pRenderer->DrawCell(p, GridTarget::Screen, master.row, master.col, rect, false);
            }
          }
        }
        x += w;
      }
    }
    y += h;
  }
  p->restore();
}

// ================================================================ keyboard ===

bool CGridCtrl::focusNextPrevChild(bool next) {
  // Returning false keeps the widget focus here, so that Qt passes Tab on to keyPressEvent and
  // OnKeyDown moves the focus cell instead.
  if (m_pModel->m_bWantTab && !(QApplication::keyboardModifiers() & Qt::ControlModifier)) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

bool CGridCtrl::event(QEvent* event) {
  // The grid's own clipboard keys come before the menus' shortcuts.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Cut) || k->matches(QKeySequence::Paste) ||
        k->matches(QKeySequence::SelectAll) || k->key() == Qt::Key_Delete) {
      // Accepting the override makes Qt send the key as an ordinary key press, which keyPressEvent
      // then handles.
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (mods & Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_A:
        SelectAllCells();
        return;
      case Qt::Key_X:
        CutToClipboard();
        return;
      case Qt::Key_C:
        CopyToClipboard();
        return;
      case Qt::Key_V:
        PasteFromClipboard();
        return;
      default:
        break;
    }
  }
  // Navigation comes before typing. Other Ctrl combinations get here too, so Ctrl with an arrow
  // moves as the arrow alone does, while OnChar turns Ctrl away.
  if (OnKeyDown(event->key(), mods)) return;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OnChar(QString(), kEditByEnter, mods);
      return;
    case Qt::Key_Backspace:
      OnChar(QString(), kEditByBackspace, mods);
      return;
    case Qt::Key_Escape:
      break;
    default: {
      const QString t = event->text();
      // A printable character opens the edit and replaces the cell's text. A space opens it with
      // the old text selected, because the editor does not insert a single blank. Escape and
      // everything else goes to the base class.
      if (!t.isEmpty() && t.at(0).isPrint()) {
        OnChar(t, 0, mods);
        return;
      }
    }
  }
  QAbstractScrollArea::keyPressEvent(event);
}

// A nonzero nKey tells the editor which key opened it, and text is then empty; for a typed
// character nKey is 0 and text holds it. Nothing opens without a focus cell or while the mouse
// mode is in use.
void CGridCtrl::OnChar(const QString& text, int nKey, Qt::KeyboardModifiers mods) {
  if ((mods & Qt::ControlModifier) || m_nMouseMode != MOUSE_NOTHING) return;
  const CCellID focus = m_pModel->GetFocusCell();
  if (!m_pModel->IsValid(focus)) return;
  OnEditCell(focus.row, focus.col, nKey, text);
}

bool CGridCtrl::OnKeyDown(int key, Qt::KeyboardModifiers mods) {
  CGridModel& g = *m_pModel;
  static const int navigation[] = {Qt::Key_Delete, Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Down,
                                   Qt::Key_Up,     Qt::Key_Left, Qt::Key_Right,   Qt::Key_PageDown,
                                   Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End};
  // False hands the key back to keyPressEvent. Every key in this list is taken, even when the
  // focus has nowhere to go, so it never reaches the base class.
  if (std::find(std::begin(navigation), std::end(navigation), key) == std::end(navigation)) return false;
  const bool shift = mods & Qt::ShiftModifier;
  const CCellID focus = g.GetFocusCell();
  if (!g.IsValid(focus)) {
    // Without a focus cell the keys start at the first body cell on screen.
    if (key == Qt::Key_Delete || key == Qt::Key_Tab || key == Qt::Key_Backtab) return true;
    const CCellID tl = GetTopleftNonFixedCell();
    if (g.IsValid(tl)) {
      g.SetSelectionStart(tl);
      // The first cell on screen may be covered by a range that starts further up or left, so the
      // focus goes to its master.
      SetFocusCell(g.GetMergeMaster(tl.row, tl.col));
      SetSelectedRange(tl.row, tl.col, tl.row, tl.col);
    }
    return true;
  }
  const int fixedRows = g.GetFixedRowCount(), fixedCols = g.GetFixedColumnCount();
  const int lastRow = g.GetRowCount() - 1, lastCol = g.GetColumnCount() - 1;
  CCellID next = focus;
  bool lineChange = false;
  bool tabKey = false;
  switch (key) {
    case Qt::Key_Delete:
      // Delete empties the focus cell alone, however many cells are selected.
      if (g.IsCellEditable(focus)) {
        g.ClearCell(focus.row, focus.col);
        viewport()->update();
      }
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      tabKey = true;
      if (key == Qt::Key_Tab && !shift) {
        const CCellID right = g.NextCellRight(focus.row, focus.col);
        if (right != focus && right.col > focus.col) {
          next = right;
        } else if (focus.row < lastRow) {
          // At the end of a row, Tab goes to the first body column of the next one; in the last
          // row it stays. Backwards it goes from the first body column to the last column of the
          // row above.
          next = g.GetMergeMaster(g.NextCellDown(focus.row, focus.col).row, fixedCols);
          lineChange = true;
        } else {
          return true;
        }
      } else {
        const int minCol = g.GetMergedRange(focus.row, focus.col).GetMinCol();
        if (minCol - 1 >= fixedCols) {
          next = g.GetMergeMaster(focus.row, minCol - 1);
        } else if (focus.row - 1 >= fixedRows) {
          next = g.GetMergeMaster(focus.row - 1, lastCol);
          // lineChange is remembered for the scrolling at the end, which then has to move on both
          // axes.
          lineChange = true;
        } else {
          return true;
        }
      }
      break;
    case Qt::Key_Down:
      next = g.NextCellDown(focus.row, focus.col);
      break;
    case Qt::Key_Right:
      next = g.NextCellRight(focus.row, focus.col);
      break;
    case Qt::Key_Up:
      if (focus.row > fixedRows) next = g.GetMergeMaster(focus.row - 1, focus.col);
      break;
    case Qt::Key_Left:
      if (focus.col > fixedCols) next = g.GetMergeMaster(focus.row, focus.col - 1);
      break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
      const bool down = key == Qt::Key_PageDown;
      const CCellID before = GetTopleftNonFixedCell();
      OnVScroll(down ? SB_PAGEDOWN : SB_PAGEUP);
      const CCellID after = GetTopleftNonFixedCell();
      // The focus moves by as many rows as the view did: if the top row goes from 4 to 16, focus
      // row 6 becomes 18. When the view could not scroll, the focus goes to the last or first body
      // row instead.
      int row = focus.row + (after.row - before.row);
      if (after.row == before.row) row = down ? lastRow : fixedRows;
      next = g.GetMergeMaster(std::clamp(row, fixedRows, lastRow), focus.col);
      break;
    }
    case Qt::Key_Home:
      OnHScroll(SB_TOP);
      next = g.GetMergeMaster(focus.row, fixedCols);
      break;
    case Qt::Key_End:
      OnHScroll(SB_BOTTOM);
      next = g.GetMergeMaster(focus.row, lastCol);
      break;
    default:
      return false;
  }
  if (!g.IsValid(next) || next == focus) return true;
  // During a mouse selection, as when timerEvent simulates keys, the mode is already set and the
  // selection is extended by the caller, so only the focus moves here.
  if (m_nMouseMode == MOUSE_NOTHING) {
    g.ForgetKeptSelection();
    m_nMouseMode = g.m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    // With Shift the old start stays and the selection grows from it to the new cell. Tab starts
    // afresh even with Shift, which there only means backwards.
    if (!shift || tabKey) g.SetSelectionStart(next);
    OnSelecting(next);
    m_nMouseMode = MOUSE_NOTHING;
  }
  SetFocusCell(next);
  if (!IsCellVisible(next.row, next.col)) {
    EnsureVisible(next.row, next.col);
    // One step more in the key's direction, so that the cell is not at the edge.
    switch (key) {
      case Qt::Key_Right:
        OnHScroll(SB_LINEDOWN);
        break;
      case Qt::Key_Left:
        OnHScroll(SB_LINEUP);
        break;
      case Qt::Key_Down:
        OnVScroll(SB_LINEDOWN);
        break;
      case Qt::Key_Up:
        OnVScroll(SB_LINEUP);
        break;
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        if (!lineChange) {
          OnHScroll(key == Qt::Key_Tab && !shift ? SB_LINEDOWN : SB_LINEUP);
        } else if (key == Qt::Key_Tab && !shift) {
          OnVScroll(SB_LINEDOWN);
          // A Tab into the next row starts at its first column, so the view goes all the way left;
          // the reverse case below goes all the way right.
          OnHScroll(SB_TOP);
        } else {
          OnVScroll(SB_LINEUP);
          OnHScroll(SB_BOTTOM);
        }
        break;
      default:
        break;
    }
    viewport()->update();
  }
  return true;
}

// =================================================================== mouse ===

int CGridCtrl::sizedColumnAt(const QPoint& pt, const CCellID& cell, int* pLeft) const {
  // The column that a border at pt belongs to, or -1 if there is none or its left edge is scrolled
  // away. pLeft receives that edge, which becomes m_nSizingStart: the new width is the pointer's x
  // minus it.
  QPoint origin;
  if (!GetCellOrigin(cell.row, cell.col, &origin)) return -1;
  const CCellRange range = m_pModel->GetMergedRange(cell.row, cell.col);
  // Near the left edge the column before the cell is sized, else its last one.
  int col = pt.x() - origin.x() < m_nResizeMargin ? range.GetMinCol() - 1 : range.GetMaxCol();
  if (col < 0) return -1;
  QPoint o;
  if (!GetCellOrigin(0, col, &o)) return -1;
  if (pLeft) *pLeft = o.x();
  return col;
}

int CGridCtrl::sizedRowAt(const QPoint& pt, const CCellID& cell, int* pTop) const {
  QPoint origin;
  if (!GetCellOrigin(cell.row, cell.col, &origin)) return -1;
  const CCellRange range = m_pModel->GetMergedRange(cell.row, cell.col);
  int row = pt.y() - origin.y() < m_nResizeMargin ? range.GetMinRow() - 1 : range.GetMaxRow();
  if (row < 0) return -1;
  QPoint o;
  if (!GetCellOrigin(row, 0, &o)) return -1;
  if (pTop) *pTop = o.y();
  return row;
}

int CGridCtrl::hoverModeAt(const QPoint& pt) const {
  const CGridModel& g = *m_pModel;
  // In the corner, column borders win: once column sizing is on, a point level with the fixed rows
  // is never tested for a row border.
  const CCellID cell = GetCellFromPt(pt);
  QRect rect;
  if (!g.IsValid(cell) || !GetCellRect(cell.row, cell.col, &rect)) return MOUSE_NOTHING;
  // Borders are taken in the headings only: column borders in the fixed
  // rows, row borders in the fixed columns.
  if (pt.y() < g.GetFixedRowHeight() && m_bColumnResize) {
    // For a cell over pixels 100 to 149 and a margin of 3, the border is taken at 100 to 102 and
    // at 148 to 149. The left edge of column 0 has no column before it to size.
    if ((pt.x() - rect.left() < m_nResizeMargin && cell.col != 0) || rect.right() + 1 - pt.x() < m_nResizeMargin)
      return MOUSE_OVER_COL_DIVIDE;
  } else if (pt.x() < g.GetFixedColumnWidth() && m_bRowResize) {
    if ((pt.y() - rect.top() < m_nResizeMargin && cell.row != 0) || rect.bottom() + 1 - pt.y() < m_nResizeMargin)
      return MOUSE_OVER_ROW_DIVIDE;
  }
  return MOUSE_NOTHING;
}

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  CGridModel& g = *m_pModel;
  const QPoint pt = event->position().toPoint();
  const Qt::KeyboardModifiers mods = event->modifiers();
  m_ptButtonDown = pt;
  // The pointer may have come to a border without passing over the window.
  if (m_nMouseMode == MOUSE_NOTHING || m_nMouseMode == MOUSE_OVER_COL_DIVIDE || m_nMouseMode == MOUSE_OVER_ROW_DIVIDE)
    m_nMouseMode = hoverModeAt(pt);
  m_idButtonDownCell = GetCellFromPt(pt);
  if (!g.IsValid(m_idButtonDownCell)) return;
  // Both are read before setFocus and the focus and selection changes below, which would alter the
  // answers that the drag test needs.
  const bool hadFocus = hasFocus();
  const bool pressedSelected = g.IsCellSelected(m_idButtonDownCell.row, m_idButtonDownCell.col);
  // With Shift the selection runs from the focus cell to the pressed one, otherwise it starts at
  // the pressed one.
  g.SetSelectionStart((mods & Qt::ShiftModifier) && g.IsValid(g.GetFocusCell()) ? g.GetFocusCell()
                                                                                : m_idButtonDownCell);
  // Taking the widget focus also ends an open edit: its focusOutEvent ends it with key 0, and the
  // text is stored before the rest of the press is handled.
  setFocus(Qt::MouseFocusReason);
  if (m_idButtonDownCell == g.GetFocusCell() && m_nMouseMode != MOUSE_OVER_COL_DIVIDE &&
      m_nMouseMode != MOUSE_OVER_ROW_DIVIDE) {
    // A press on the focus cell only prepares the edit, which opens on release. The selection and
    // the auto-scroll timer are left alone.
    m_nMouseMode = MOUSE_PREPARE_EDIT;
    return;
  }
  if (m_nMouseMode != MOUSE_OVER_COL_DIVIDE && m_nMouseMode != MOUSE_OVER_ROW_DIVIDE) {
    // A press in a heading moves the focus into the first body row or column.
    SetFocusCell(-1, -1);
    // With one fixed row, a press on heading (0, 4) puts the focus on (1, 4), or on its master if
    // that cell is covered.
    SetFocusCell(g.GetMergeMaster(std::max(m_idButtonDownCell.row, g.GetFixedRowCount()),
                                  std::max(m_idButtonDownCell.col, g.GetFixedColumnCount())));
    // A press on a selected cell of a focused grid may start a drag.
    if (g.m_bDragDrop && hadFocus && pressedSelected) {
      // Returns before the selection is changed, because the drag that may follow carries exactly
      // these cells.
      m_nMouseMode = MOUSE_PREPARE_DRAG;
      m_ptLastMouse = pt;
      return;
    }
  }
  if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE) {
    m_nSizingIndex = sizedColumnAt(pt, m_idButtonDownCell, &m_nSizingStart);
    m_nMouseMode = m_nSizingIndex >= 0 ? MOUSE_SIZING_COL : MOUSE_NOTHING;
  } else if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
    m_nSizingIndex = sizedRowAt(pt, m_idButtonDownCell, &m_nSizingStart);
    m_nMouseMode = m_nSizingIndex >= 0 ? MOUSE_SIZING_ROW : MOUSE_NOTHING;
  } else {
    g.ForgetKeptSelection();
    // Ctrl keeps what is selected so far, so that the new range adds to it; a plain press has just
    // dropped it.
    if (mods & Qt::ControlModifier) g.KeepSelectionForCtrlClick();
    if (m_idButtonDownCell.row < g.GetFixedRowCount()) {
      OnHeaderRowClick(m_idButtonDownCell);
    } else if (m_idButtonDownCell.col < g.GetFixedColumnCount()) {
      OnHeaderColumnClick(m_idButtonDownCell);
    } else {
      m_nMouseMode = g.m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
      OnSelecting(m_idButtonDownCell);
    }
    // While the button is held, timerEvent looks at m_ptLastMouse and goes on scrolling when the
    // pointer rests outside the body, where no move events would come.
    m_autoScrollTimer.start(m_nAutoScrollInterval, this);
  }
  m_ptLastMouse = pt;
  viewport()->update();
}

void CGridCtrl::OnHeaderRowClick(const CCellID& cell) {
  CGridModel& g = *m_pModel;
  if (!g.IsValid(cell)) return;
  if (g.m_bListMode) {
    if (!g.m_bSortOnHeaderClick) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A click on the column already sorted turns the order round; another column starts ascending.
    // In list mode a click in this row never selects.
    const bool ascending = cell.col == g.m_nSortColumn ? !g.m_bSortAscending : true;
    g.SortTextItems(cell.col, ascending);
    QApplication::restoreOverrideCursor();
    viewport()->update();
    return;
  }
  m_nMouseMode = cell.col < g.GetFixedColumnCount() ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
  OnSelecting(cell);
}

void CGridCtrl::OnHeaderColumnClick(const CCellID& cell) {
  CGridModel& g = *m_pModel;
  if (!g.IsValid(cell)) return;
  m_nMouseMode = cell.row < g.GetFixedRowCount() ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
  OnSelecting(cell);
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* event) {
  CGridModel& g = *m_pModel;
  const QPoint pt = event->position().toPoint();
  const QRect client = clientRect();
  if (!(event->buttons() & Qt::LeftButton)) {
    if (!client.contains(pt)) return;
    const int mode = hoverModeAt(pt);
    // The cursor is set only when the mode changes, not on each move.
    if (mode != m_nMouseMode) {
      m_nMouseMode = mode;
      if (mode == MOUSE_OVER_COL_DIVIDE)
        viewport()->setCursor(Qt::SizeHorCursor);
      else if (mode == MOUSE_OVER_ROW_DIVIDE)
        viewport()->setCursor(Qt::SizeVerCursor);
      else
        viewport()->unsetCursor();
    }
    m_ptLastMouse = pt;
    return;
  }
  if (!g.IsValid(m_idButtonDownCell)) return;
  switch (m_nMouseMode) {
    case MOUSE_SELECT_COL:
    case MOUSE_SELECT_ROW:
    case MOUSE_SELECT_CELLS: {
      const CCellID cell = GetCellFromPt(pt);
      if (g.IsValid(cell)) {
        OnSelecting(cell);
        // The focus follows the pointer over body cells only; over a heading the selection still
        // grows but the focus stays.
        if (cell.row >= g.GetFixedRowCount() && cell.col >= g.GetFixedColumnCount()) SetFocusCell(cell);
      }
      m_ptLastMouse = pt;
      break;
    }
    case MOUSE_PREPARE_DRAG:
      // Any move with the button held starts the drag, and the call returns only after the drop or
      // the cancelling.
      StartCellDrag();
      m_ptLastMouse = pt;
      break;
    case MOUSE_SIZING_COL:
      // The band stays right of the sized column's left edge and in the window.
      m_ptLastMouse = QPoint(std::clamp(pt.x(), m_nSizingStart, std::max(m_nSizingStart, client.right())), pt.y());
      viewport()->update();
      break;
    case MOUSE_SIZING_ROW:
      m_ptLastMouse = QPoint(pt.x(), std::clamp(pt.y(), m_nSizingStart, std::max(m_nSizingStart, client.bottom())));
      viewport()->update();
      break;
    default:
      m_ptLastMouse = pt;
      break;
  }
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  CGridModel& g = *m_pModel;
  m_autoScrollTimer.stop();
  const QPoint pt = event->position().toPoint();
  switch (m_nMouseMode) {
    case MOUSE_PREPARE_DRAG:
      // A press on the selection without a drag clears it.
      g.ResetSelectedRange();
      break;
    case MOUSE_PREPARE_EDIT: {
      const CCellID focus = g.GetFocusCell();
      m_nMouseMode = MOUSE_NOTHING;
      if (g.IsValid(focus)) OnEditCell(focus.row, focus.col, kEditByMouse);
      break;
    }
    case MOUSE_SIZING_COL:
    case MOUSE_SIZING_ROW: {
      const bool col = m_nMouseMode == MOUSE_SIZING_COL;
      const QRect client = clientRect();
      // A press and release on the same point is no sizing. With the column starting at 100, a
      // release at 160 gives a width of 60, and one at 90 is held at the start and gives 0.
      if (pt != m_ptButtonDown && m_nSizingIndex >= 0) {
        if (col)
          g.SetColumnWidth(m_nSizingIndex, std::clamp(pt.x(), m_nSizingStart, client.right() + 1) - m_nSizingStart);
        else
          g.SetRowHeight(m_nSizingIndex, std::clamp(pt.y(), m_nSizingStart, client.bottom() + 1) - m_nSizingStart);
        g.SetModified(true);
        ResetScrollBars();
      }
      break;
    }
    default:
      break;
  }
  m_nMouseMode = MOUSE_NOTHING;
  viewport()->unsetCursor();
  viewport()->update();
  // Emitted last, when the size, selection or edit of this click is already in place, and only if
  // the press hit a cell.
  if (g.IsValid(m_idButtonDownCell)) emit clicked();
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  CGridModel& g = *m_pModel;
  const QPoint pt = event->position().toPoint();
  const CCellID cell = GetCellFromPt(pt);
  // The first click of the pair may have started sizing; a double-click on
  // a border fits the row or column instead.
  if (m_nMouseMode == MOUSE_NOTHING || m_nMouseMode == MOUSE_SIZING_COL || m_nMouseMode == MOUSE_SIZING_ROW) {
    const int hover = hoverModeAt(pt);
    if (hover != MOUSE_NOTHING || m_nMouseMode != MOUSE_NOTHING) m_nMouseMode = hover;
  }
  if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE) {
    const int col = sizedColumnAt(pt, cell, nullptr);
    if (col >= 0) {
      AutoSizeColumn(col);
      g.SetModified(true);
    }
  } else if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
    const int row = sizedRowAt(pt, cell, nullptr);
    if (row >= 0) {
      AutoSizeRow(row);
      g.SetModified(true);
    }
  } else if (m_nMouseMode == MOUSE_NOTHING || m_nMouseMode == MOUSE_PREPARE_EDIT) {
    m_nMouseMode = MOUSE_NOTHING;
    if (IsEditing()) return;
    const CCellID focus = g.GetFocusCell();
    // Over the body it is the focus cell that is edited, the first click having moved the focus.
    // In list mode a heading at the left of a body row can be edited this way too, and there the
    // cell under the pointer is meant.
    if (g.IsValid(cell) && cell.row >= g.GetFixedRowCount() && cell.col >= g.GetFixedColumnCount() && g.IsValid(focus))
      OnEditCell(focus.row, focus.col, kEditByMouse);
    else if (g.m_bListMode && g.IsValid(cell) && cell.col < g.GetFixedColumnCount() && cell.row >= g.GetFixedRowCount())
      OnEditCell(cell.row, cell.col, kEditByMouse);
  }
  // The release that follows a double-click emits clicked according to this cell.
  m_idButtonDownCell = cell;
}

void CGridCtrl::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_autoScrollTimer.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  const CGridModel& g = *m_pModel;
  const QRect client = clientRect();
  const QPoint pt = m_ptLastMouse;
  // The selection is extended to a point inside the window, so the pointer's position is first
  // brought back to the window's edges.
  const int x = std::clamp(pt.x(), 0, client.right());
  const int y = std::clamp(pt.y(), 0, client.bottom());
  // The simulated keys move the focus and scroll; the selection is extended here.
  if (pt.y() > client.bottom()) {
    OnKeyDown(Qt::Key_Down, Qt::NoModifier);
    OnSelecting(GetCellFromPt(QPoint(x, client.bottom())));
  } else if (pt.y() < g.GetFixedRowHeight()) {
    OnKeyDown(Qt::Key_Up, Qt::NoModifier);
    // One pixel below the headings is the first body row shown, after the simulated key has
    // scrolled. The two axes are handled separately, so a pointer beyond a corner scrolls both
    // ways.
    OnSelecting(GetCellFromPt(QPoint(x, g.GetFixedRowHeight() + 1)));
  }
  if (pt.x() > client.right()) {
    OnKeyDown(Qt::Key_Right, Qt::NoModifier);
    OnSelecting(GetCellFromPt(QPoint(client.right(), y)));
  } else if (pt.x() < g.GetFixedColumnWidth()) {
    OnKeyDown(Qt::Key_Left, Qt::NoModifier);
    OnSelecting(GetCellFromPt(QPoint(g.GetFixedColumnWidth() + 1, y)));
  }
}

void CGridCtrl::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (m_nWheelLines == -1) {
    // Page scrolling: one page a notch.
    m_nWheelRemainder += delta;
    while (m_nWheelRemainder >= 120) OnVScroll(SB_PAGEUP), m_nWheelRemainder -= 120;
    while (m_nWheelRemainder <= -120) OnVScroll(SB_PAGEDOWN), m_nWheelRemainder += 120;
  } else {
    // Fine-grained wheels add up until a line is due.
    m_nWheelRemainder += delta * m_nWheelLines;
    // A wheel notch is 120. With 3 lines a notch, a delta of 40 adds 120 and gives one line up,
    // and -120 adds -360 and gives three lines down. The division rounds toward zero, so what is
    // left keeps its sign for the next event.
    const int lines = m_nWheelRemainder / 120;
    m_nWheelRemainder -= lines * 120;
    for (int i = 0; i < lines; ++i) OnVScroll(SB_LINEUP);
    for (int i = 0; i < -lines; ++i) OnVScroll(SB_LINEDOWN);
  }
  viewport()->update();
  event->accept();
}

void CGridCtrl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  ResetScrollBars();
}

// Everything is repainted instead of shifting the old picture: the headings stay in place and the
// body starts at a whole cell, so the pixels do not move by the bar's distance.
void CGridCtrl::scrollContentsBy(int, int) { viewport()->update(); }

// ================================================================= editing ===

void CGridCtrl::OnEditCell(int nRow, int nCol, int nKey, const QString& typed) {
  CGridModel& g = *m_pModel;
  if (IsEditing()) return;
  // Scrolling comes first, because the editor is laid over the cell's rectangle and takes it once,
  // when it is created.
  EnsureVisible(nRow, nCol);
  if (!g.IsValid(nRow, nCol) || !g.IsCellEditable(nRow, nCol) || !IsCellVisible(nRow, nCol)) return;
  QRect rect;
  if (!GetCellRect(nRow, nCol, &rect)) return;
  // Emitted before the text is read, so that a listener that changes the cell here sees its change
  // in the editor.
  emit beginLabelEdit(nRow, nCol);
  GridItemInfo item;
  item.row = nRow;
  item.col = nCol;
  item.mask = GIM_TEXT | GIM_FORMAT;
  if (!g.GetItem(&item)) return;
  m_pEdit = new CGridCellEdit(viewport(), rect, item.format, nRow, nCol, item.text, nKey, typed,
                              m_pRenderer->CellFont(nRow, nCol), clientRect().right());
  connect(m_pEdit, &CGridCellEdit::editEnded, this, &CGridCtrl::OnInPlaceEditEnd);
}

// The editor reports its end by a direct signal, so the text is in the model when this returns.
// SetModel counts on that.
void CGridCtrl::EndEditing() {
  if (m_pEdit) m_pEdit->EndEdit(0);
}

void CGridCtrl::OnInPlaceEditEnd(int nRow, int nCol, const QString& typed, int nLastKey) {
  CGridModel& g = *m_pModel;
  // Forgotten at once, although the editor deletes itself only later, because a new one may be
  // opened further down.
  m_pEdit = nullptr;
  // Enter in the edit is a line break; a number typed with one (or with
  // blanks around it) is the number alone, so that the workbook, the
  // statistics and the print take it as the number it shows.
  const QString text = GridEnteredText(typed);
  // Escape takes nothing in; an unchanged text changes nothing.
  if (nLastKey != Qt::Key_Escape && text != g.GetItemText(nRow, nCol)) g.OnEndEditCell(nRow, nCol, text);
  viewport()->update();
  emit endLabelEdit(nRow, nCol);
  // Key 0 means that the edit ended by losing the focus. The focus is then not taken back from the
  // widget that received it.
  if (nLastKey != 0) setFocus(Qt::OtherFocusReason);
  if (nLastKey == Qt::Key_Tab || nLastKey == Qt::Key_Backtab) {
    // Tab moves to the next cell without opening an edit there, unlike the keys below.
    OnKeyDown(nLastKey, Qt::NoModifier);
    return;
  }
  static const struct {
    int code;
    int key;
  } continued[] = {{kEditByPageUp, Qt::Key_PageUp}, {kEditByPageDown, Qt::Key_PageDown}, {kEditByEnd, Qt::Key_End},
                   {kEditByHome, Qt::Key_Home},     {kEditByLeft, Qt::Key_Left},         {kEditByUp, Qt::Key_Up},
                   {kEditByRight, Qt::Key_Right},   {kEditByDown, Qt::Key_Down}};
  for (const auto& c : continued) {
    if (c.code != nLastKey) continue;
    // Editing goes on in the next cell.
    OnKeyDown(c.key, Qt::NoModifier);
    const CCellID focus = g.GetFocusCell();
    // Opens nothing when the focus could not move, as at the grid's border. Passing the same code
    // on makes the next editor one opened by a key, so arrows end it too and editing can run from
    // cell to cell.
    if (g.IsValid(focus) && focus != CCellID(nRow, nCol)) OnEditCell(focus.row, focus.col, nLastKey);
    return;
  }
}

// =============================================================== clipboard ===

bool CGridCtrl::CanCopy() const { return m_pModel->IsValidRange(m_pModel->GetSelectedCellRange()); }

bool CGridCtrl::CanCut() const { return m_pModel->m_bEditable && CanCopy(); }

bool CGridCtrl::CanPaste() const {
  const CCellID focus = m_pModel->GetFocusCell();
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  return m_pModel->IsValid(focus) && m_pModel->IsCellEditable(focus) && mime && mime->hasText();
}

void CGridCtrl::CopyToClipboard() {
  const QString text = BuildGridClipboardText(*m_pModel);
  // A null text means that there is nothing to copy; the clipboard then keeps what it held.
  if (text.isNull()) return;
  QGuiApplication::clipboard()->setText(text);
}

void CGridCtrl::StartCellDrag() {
  CGridModel& g = *m_pModel;
  if (!g.m_bDragDrop) return;
  const QString text = BuildGridClipboardText(g);
  if (text.isNull()) return;
  const CCellRange selected = g.GetSelectedCellRange();
  emit beginDrag(selected.GetMinRow(), selected.GetMinCol());
  m_nMouseMode = MOUSE_DRAGGING;
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  data->setText(text);
  drag->setMimeData(data);
  // Runs its own event loop until the drop and returns the action the target chose. Only a move
  // empties the selected cells; a copy or a refused drop leaves them.
  const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  if (done == Qt::MoveAction) g.ClearSelectedCells();
  m_nMouseMode = MOUSE_NOTHING;
  viewport()->update();
}

CCellID CGridCtrl::dropTargetAt(const QPoint& point) const {
  const CGridModel& g = *m_pModel;
  // Fixed cells give no cell here: only the body takes a drop.
  const CCellID cell = GetCellFromPt(point, false);
  if (!g.IsValid(cell) || cell.row < g.GetFixedRowCount() || cell.col < g.GetFixedColumnCount()) return CCellID();
  return g.IsCellEditable(cell) ? cell : CCellID();
}

// Keeps the drop mark on one cell at most: the old cell loses the bit before the new one gets it,
// and their other state bits stay. An invalid cell just removes the mark.
void CGridCtrl::setDropCell(const CCellID& cell) {
  CGridModel& g = *m_pModel;
  if (cell == m_idDropCell) return;
  if (g.IsValid(m_idDropCell))
    g.SetItemState(m_idDropCell.row, m_idDropCell.col, g.GetItemState(m_idDropCell.row, m_idDropCell.col) & ~GIS_DROPHILITED);
  m_idDropCell = cell;
  if (g.IsValid(cell)) g.SetItemState(cell.row, cell.col, g.GetItemState(cell.row, cell.col) | GIS_DROPHILITED);
  viewport()->update();
}

void CGridCtrl::dragEnterEvent(QDragEnterEvent* event) {
  if (!m_pModel->m_bDragDrop || !event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  // Accepted, so that the moves over the grid follow; each decides for its cell.
  event->accept();
  const CCellID cell = dropTargetAt(event->position().toPoint());
  setDropCell(cell);
  event->setDropAction(!m_pModel->IsValid(cell)                        ? Qt::IgnoreAction
                       : (event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction
                                                                    : Qt::MoveAction);
}

void CGridCtrl::dragMoveEvent(QDragMoveEvent* event) {
  CGridModel& g = *m_pModel;
  if (!g.m_bDragDrop || !g.m_bEditable || !event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  const CCellID cell = dropTargetAt(event->position().toPoint());
  setDropCell(cell);
  if (!g.IsValid(cell)) {
    event->ignore();
    return;
  }
  event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
}

void CGridCtrl::dragLeaveEvent(QDragLeaveEvent* event) {
  setDropCell(CCellID());
  event->accept();
}

void CGridCtrl::dropEvent(QDropEvent* event) {
  CGridModel& g = *m_pModel;
  // The target is the cell marked by the last move, not one looked up again, so the text lands
  // where the mark was seen. It has to be read before the mark is cleared.
  const CCellID cell = m_idDropCell;
  m_nMouseMode = MOUSE_NOTHING;
  setDropCell(CCellID());
  if (!g.m_bDragDrop || !g.IsValid(cell) || !g.IsCellEditable(cell) || !event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  g.PasteTextAt(cell.row, cell.col, event->mimeData()->text());
  event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
  viewport()->update();
}

void CGridCtrl::CutToClipboard() {
  if (!m_pModel->m_bEditable) return;
  const QString text = BuildGridClipboardText(*m_pModel);
  if (text.isNull()) return;
  QGuiApplication::clipboard()->setText(text);
  // Cleared only after the text is on the clipboard; with nothing to copy the function has already
  // returned.
  m_pModel->ClearSelectedCells();
  viewport()->update();
}

void CGridCtrl::PasteFromClipboard() {
  if (!m_pModel->m_bEditable) return;
  CCellID target = m_pModel->GetFocusCell();
  // Without a focus cell the paste starts at the first body cell on screen.
  if (!m_pModel->IsValid(target)) target = GetTopleftNonFixedCell();
  if (!m_pModel->IsValid(target)) return;
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (!mime || !mime->hasText()) return;
  m_pModel->PasteValuesAt(target.row, target.col, ParseGridClipboardText(mime->text()));
  viewport()->update();
}

// ================================================================ printing ===

int CGridCtrl::OnBeginPrinting(QPrinter* printer) {
  if (!printer) return 0;
  // Each printing gets a new job, made with the options, title and header font of that moment. The
  // page count comes from the printer's own resolution and printable size; Print takes zero or
  // less as no room for the table.
  m_pPrintJob = std::make_unique<CGridPrintJob>(*m_pModel, *m_pRenderer, m_printOptions, m_strPrintTitle,
                                                TextSettings().fHeaderPointSize, TextSettings().strHeaderFaceName);
  const QRectF paper = printer->pageRect(QPrinter::DevicePixel);
  const int pages = m_pPrintJob->Begin(QSizeF(printer->logicalDpiX(), printer->logicalDpiY()),
                                       QSize(static_cast<int>(paper.width()), static_cast<int>(paper.height())));
  return pages;
}

void CGridCtrl::OnPrint(QPainter* p, int nPage) {
  if (m_pPrintJob) m_pPrintJob->PrintPage(p, nPage);
}

void CGridCtrl::OnEndPrinting() {}

bool CGridCtrl::Print(QPrinter* printer) {
  m_strPrintFailure.clear();
  if (!printer) return false;
  const int first = printer->fromPage(), last = printer->toPage();
  const int pages = OnBeginPrinting(printer);
  if (pages <= 0) {
    m_strPrintFailure = QStringLiteral("页边距和页眉、页脚占满了纸张,没有地方打印表格!请在页面设置中减小页边距!");
    return false;
  }
  // Page numbers of 0 mean the whole table. For 5 pages, a request for 3 to 99 prints 3 to 5.
  const int from = first > 0 ? std::min(first, pages) : 1;
  const int to = last > 0 ? std::min(last, pages) : pages;
  // A PDF file is written beside its target: a cut one never takes the earlier one's place.
  ui::PdfFileBeside file(printer);
  QPainter p;
  if (!file.ready() || !p.begin(printer)) {
    m_strPrintFailure = file.failure();
    return false;
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  for (int page = from; page <= to; ++page) {
    // A new page is begun between pages only, since the painter already starts on the first one.
    if (page > from) ui::newPage(printer, &p);
    OnPrint(&p, page);
  }
  // Ending the painter completes the output, so its result has to be checked before the file is
  // finished.
  const bool finished = p.end();
  OnEndPrinting();
  if (!finished) {
    m_strPrintFailure = file.failure();
    return false;
  }
  // A PDF written whole, its text read back as the table's characters
  // (searching, copying).
  return file.finish(&m_strPrintFailure);
}

bool CGridCtrl::PrintToPdf(const QString& fileName, const QPageLayout& layout) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  // An invalid layout gives A4 portrait without margins.
  printer.setPageLayout(layout.isValid() ? layout
                                         : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  printer.setDocName(m_strPrintTitle);
  return Print(&printer);
}

namespace {
void takePrintSetup(QPrinter* printer, const QPrinter* setup) {
  if (!setup) return;
  // An empty name is not passed on, because Qt takes it as a request for PDF output. Of the page
  // setup only paper size and orientation are taken over, not its margins.
  if (!setup->printerName().isEmpty()) printer->setPrinterName(setup->printerName());
  printer->setPageSize(setup->pageLayout().pageSize());
  printer->setPageOrientation(setup->pageLayout().orientation());
}
}  // namespace

bool CGridCtrl::PrintWithDialog(const QPrinter* setup, const QString& pdfPath) {
  QPrinter printer(QPrinter::HighResolution);
  takePrintSetup(&printer, setup);
  printer.setDocName(m_strPrintTitle);
  ui::proposePdfFile(&printer, pdfPath);
  QPrintDialog dialog(&printer, this);
  // Cleared before the dialog, so that a cancelled one returns false with an empty failure text
  // and the caller need not report an error.
  m_strPrintFailure.clear();
  if (dialog.exec() != QDialog::Accepted) return false;
  return Print(&printer);
}

void CGridCtrl::PrintPreview(const QPrinter* setup) {
  QPrinter printer(QPrinter::HighResolution);
  takePrintSetup(&printer, setup);
  printer.setDocName(m_strPrintTitle);
  QPrintPreviewDialog dialog(&printer, this);
  // The preview asks for its pages again whenever its paper or orientation changes, and each time
  // the whole table is paged anew for the printer it hands over.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* pr) { Print(pr); });
  dialog.exec();
}

// ============================================================= page export ===

int CGridCtrl::WritePagePictures(const QString& prefix, const QVector<int>& rowsPerPage, QStringList* pNames,
                                 QVector<QSize>* pSizes, const QString& title, int nTitleAlign) {
  // The exporter lives for this one call and works on the present model and the screen's renderer,
  // so the pictures follow the current texts, fonts and images.
  CGridPageExport exporter(*m_pModel, *m_pRenderer);
  exporter.SetTitle(title, nTitleAlign);
  return exporter.WritePagePictures(prefix, rowsPerPage, pNames, pSizes);
}

int CGridCtrl::WritePagePictures(const QString& prefix, const QVector<int>& groups, QStringList* pNames,
                                 QVector<QSize>* pSizes, QVector<int>* pPageGroups, QVector<int>* pPageRows,
                                 const QString& title, int nTitleAlign, int nMaxRows) {
  CGridPageExport exporter(*m_pModel, *m_pRenderer);
  exporter.SetTitle(title, nTitleAlign);
  return exporter.WritePagePictures(prefix, groups, pNames, pSizes, pPageGroups, pPageRows, nMaxRows);
}

int CGridCtrl::WriteManyBMPs(const QString& prefix, const QVector<int>& rowsPerPage, QStringList* pNames,
                             QVector<QSize>* pSizes, const QString& title, int nTitleAlign) {
  CGridPageExport exporter(*m_pModel, *m_pRenderer);
  exporter.SetTitle(title, nTitleAlign);
  return exporter.WriteManyBMPs(prefix, rowsPerPage, pNames, pSizes);
}
