/*
 * Draws the tab strip and the page frame of a tab widget itself when the draw mode asks for it.
 * The constructor puts in its own strip, whose paint event calls back into PaintTabs; that hands
 * each tab to the virtual DrawItem and DrawTabBorder, while the page frame comes from the widget's
 * own paint event. CTabCtrlEx fills in these hooks and derives faces, gradients and borders from
 * the background and button-face colours. Its look bits are one global read at paint time, so its
 * controls share them.
 */
#include "platform/ui/TabCtrlEx.h"

#include <QPainter>
#include <QScreen>
#include <QStyleOptionTab>
#include <QTabBar>
#include <algorithm>
#include <cmath>

int g_nTabLook = 13;

namespace {

// The tab strip: paints through its tab widget's drawing operations.
class CDrawTabBar : public QTabBar {
 public:
  explicit CDrawTabBar(CDrawTabCtrl* owner) : QTabBar(owner), m_pOwner(owner) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      // The block ends this painter before the base class paints, as Qt allows only one active
      // painter on a widget at a time.
      QPainter painter(this);
      painter.fillRect(rect(), m_pOwner->BackgroundColor());
      if (m_pOwner->GetDrawMode() != 0) {
        painter.setFont(font());
        m_pOwner->PaintTabs(painter);
        return;
      }
    }
    QTabBar::paintEvent(event);
  }

 private:
  CDrawTabCtrl* m_pOwner;
};

// Cuts the fraction, then limits: 200 * 1.4f gives 255, and 100 * 1.4f gives 139, since 1.4f lies
// just below 1.4.
int channel(double v) { return std::clamp(static_cast<int>(v), 0, 255); }

}  // namespace

// ---------------------------------------------------------------- CDrawTabCtrl

CDrawTabCtrl::CDrawTabCtrl(int mode, QWidget* parent) : QTabWidget(parent) {
  // Qt wants the strip replaced before the first tab is added.
  setTabBar(new CDrawTabBar(this));
  SetDrawMode(mode);
}

bool CDrawTabCtrl::SetDrawMode(int mode) {
  if (mode < 0 || mode > 2) return false;
  m_nMode = mode;
  update();
  tabBar()->update();
  return true;
}

void CDrawTabCtrl::SetBkColor(const QColor& color) {
  m_clrBack = color;
  update();
  tabBar()->update();
}

QColor CDrawTabCtrl::FaceColor() const { return palette().color(QPalette::Button); }

QColor CDrawTabCtrl::BackgroundColor() const { return m_clrBack.isValid() ? m_clrBack : FaceColor(); }

void CDrawTabCtrl::DrawItem(QPainter&, const TabItem&) {}
void CDrawTabCtrl::DrawPaneBorder(QPainter&, const QRect&) {}
void CDrawTabCtrl::DrawTabBorder(QPainter&, const TabItem&) {}
QColor CDrawTabCtrl::TabFaceColor(bool) const { return FaceColor(); }
QColor CDrawTabCtrl::TabTextColor(bool) const { return palette().color(QPalette::WindowText); }

void CDrawTabCtrl::PaintTabs(QPainter& painter) {
  QTabBar* bar = tabBar();
  const int current = bar->currentIndex();
  // The others from the last to the first, the current one last, on top.
  for (int i = bar->count() - 1; i >= 0; --i) {
    if (i == current) continue;
    TabItem item;
    item.index = i;
    item.selected = false;
    item.rect = bar->tabRect(i).adjusted(0, 2, 0, 0);
    DrawItem(painter, item);
    DrawTabBorder(painter, item);
  }
  if (current >= 0) {
    TabItem item;
    item.index = current;
    item.selected = true;
    item.rect = bar->tabRect(current);
    DrawItem(painter, item);
    DrawTabBorder(painter, item);
  }
}

void CDrawTabCtrl::paintEvent(QPaintEvent* event) {
  if (m_nMode != 2) {
    QTabWidget::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QRect pane = rect();
  // The frame's top line falls on the strip's second last row; the strip, a child widget, paints
  // over it, so the line shows only beside the strip.
  pane.setTop(tabBar()->geometry().bottom() - 1);
  DrawPaneBorder(painter, pane);
}

// ---------------------------------------------------------------- CTabCtrlEx

CTabCtrlEx::CTabCtrlEx(QWidget* parent) : CDrawTabCtrl(2, parent) { g_nTabLook = 13; }

QColor CTabCtrlEx::DarkenColor(const QColor& c, float f) {
  const double k = std::clamp(static_cast<double>(f), 0.0, 1.0);
  return QColor(channel(c.red() * k), channel(c.green() * k), channel(c.blue() * k));
}

QColor CTabCtrlEx::LightenColor(const QColor& c, float f) {
  const double k = std::max(static_cast<double>(f), 1.0);
  return QColor(channel(c.red() * k), channel(c.green() * k), channel(c.blue() * k));
}

// Nothing is repainted here, and the next CTabCtrlEx built sets the look back to 13, so call this
// once the controls exist.
void CTabCtrlEx::SetLook(bool on, int flags) { g_nTabLook = on ? flags : 0; }

int CTabCtrlEx::ColorDepth() const {
  const QScreen* s = screen();
  return s ? s->depth() : 32;
}

QColor CTabCtrlEx::TabFaceColor(bool selected) const {
  if (selected) return (g_nTabLook & 4) ? LightenColor(FaceColor(), 1.4f) : FaceColor();
  return (g_nTabLook & 1) ? BackgroundColor() : FaceColor();
}

QColor CTabCtrlEx::TabTextColor(bool selected) const {
  if (selected) return palette().color(QPalette::WindowText);
  return DarkenColor(BackgroundColor(), 0.5f);
}

void CTabCtrlEx::DrawItem(QPainter& painter, const TabItem& item) {
  QRect r = item.rect;
  if (item.selected)
    r.setBottom(r.bottom() - 1);
  else
    r.setBottom(r.bottom() + 2);
  const QColor f = TabFaceColor(item.selected);
  if ((g_nTabLook & 8) && ColorDepth() >= 16) {
    const QColor e = item.selected ? FaceColor() : DarkenColor(FaceColor(), 0.7f);
    const int h = r.height();
    // The face runs from f towards e in bands of 2 pixels: from 200 to 140 over a height of 20,
    // the band at y = 10 gets 200 + 10 * -60 / 20 = 170. A height of 0 skips the loop and with it
    // the division.
    for (int y = 0; y < h; y += 2) {
      const QColor band(f.red() + (y * (e.red() - f.red())) / h, f.green() + (y * (e.green() - f.green())) / h,
                        f.blue() + (y * (e.blue() - f.blue())) / h);
      painter.fillRect(QRect(r.left(), r.top() + y, r.width(), std::min(2, h - y)), band);
    }
  } else {
    painter.fillRect(r, f);
  }

  // With the 2 pixels PaintTabs takes off the top, an unselected label starts 5 pixels below the
  // tab's top, a selected one 4.
  r.adjust(3, item.selected ? 4 : 3, -3, 0);
  QTabBar* bar = tabBar();
  const QIcon icon = bar->tabIcon(item.index);
  if (!icon.isNull()) {
    const QSize size = bar->iconSize();
    icon.paint(&painter, QRect(r.topLeft(), size));
    // A fixed step that does not follow iconSize(): an icon 16 pixels wide leaves a gap of 3.
    r.setLeft(r.left() + 19);
  }
  const QString text = painter.fontMetrics().elidedText(bar->tabText(item.index).left(99), Qt::ElideRight, r.width());
  painter.setPen(TabTextColor(item.selected));
  painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
}

void CTabCtrlEx::DrawTabBorder(QPainter& painter, const TabItem& item) {
  const QColor face = TabFaceColor(item.selected);
  const QColor light = LightenColor(face, 1.5f);
  const QColor dark = DarkenColor(face, 0.75f);
  const QRect r = item.rect;
  if (item.selected) {
    // The sides stop a row short, like the face in DrawItem, and there is no bottom line, so the
    // tab stays open towards the page.
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), light);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height() - 1), dark);
  } else {
    // Lies in the last column of an adjoining left neighbour, which is painted later and covers it
    // with its own right edge.
    painter.fillRect(QRect(r.left() - 1, r.top(), 1, r.height()), dark);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
  }
}

void CTabCtrlEx::DrawPaneBorder(QPainter& painter, const QRect& rect) {
  const QColor face = TabFaceColor(false);
  const QColor light = LightenColor(face, 1.5f);
  const QColor dark = DarkenColor(face, 0.75f);
  const QRect r = rect.adjusted(0, 0, -1, -1);
  painter.setPen(light);
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  // Drawn second, so the top right and bottom left corners end up dark.
  painter.setPen(dark);
  painter.drawLine(r.bottomLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomRight());
}
