/*
 * Draws a fixed start-up picture and shows it in a frameless window that stays on top, with one
 * current splash at a time. Showing needs the enable flag set beforehand, since it starts off. The
 * window ends through HideSplashScreen, reached from its own timer or from a key or mouse press
 * caught by its application-wide event filter.
 */
#include "peda/app/CSplashWnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
bool c_bShowSplashWnd = false;
CSplashWnd* c_pSplashWnd = nullptr;

// The splash picture: the program's name on a soil-coloured band.
QPixmap makeSplashPicture() {
  QPixmap pm(434, 291);
  QPainter p(&pm);
  QLinearGradient g(0, 0, 0, 291);
  g.setColorAt(0, QColor(244, 238, 224));
  g.setColorAt(1, QColor(196, 170, 128));
  p.fillRect(pm.rect(), g);
  // Soil layers.
  const QColor layers[] = {QColor(150, 118, 80), QColor(126, 96, 62), QColor(98, 76, 52)};
  // Bands start at y = 206, 234 and 262; the last ends at row 289, and the outline drawn below
  // covers row 290.
  for (int i = 0; i < 3; ++i) p.fillRect(0, 206 + i * 28, 434, 28, layers[i]);
  p.setPen(QColor(60, 40, 20));
  QFont title(QStringLiteral("Noto Sans CJK SC"));
  title.setPixelSize(30);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(0, 60, 434, 50), Qt::AlignCenter, QStringLiteral("土工试验处理系统"));
  QFont sub(QStringLiteral("Noto Sans CJK SC"));
  sub.setPixelSize(16);
  p.setFont(sub);
  p.drawText(QRect(0, 120, 434, 30), Qt::AlignCenter, QStringLiteral("PEDA 3.5"));
  p.setPen(QColor(250, 245, 235));
  p.drawText(QRect(0, 250, 434, 30), Qt::AlignCenter, QStringLiteral("正在启动……"));
  p.setPen(QColor(90, 70, 50));
  p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
  return pm;
}
}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { c_bShowSplashWnd = enable; }
CSplashWnd* CSplashWnd::current() { return c_pSplashWnd; }

void CSplashWnd::ShowSplashScreen(QWidget* parent) {
  if (!c_bShowSplashWnd || c_pSplashWnd) return;
  c_pSplashWnd = new CSplashWnd(parent);
  c_pSplashWnd->show();
  // Paints at once, without waiting for the event loop, which start-up work may keep from running.
  c_pSplashWnd->repaint();
}

void CSplashWnd::HideSplashScreen() {
  if (!c_pSplashWnd) return;
  CSplashWnd* w = c_pSplashWnd;
  QWidget* owner = w->parentWidget();
  // Deletion is deferred because this can run inside the window's own timer or event filter.
  w->deleteLater();
  w->hide();
  c_pSplashWnd = nullptr;
  if (owner) owner->repaint();
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_bitmap(makeSplashPicture()) {
  setObjectName(QStringLiteral("CSplashWnd"));
  setFixedSize(m_bitmap.size());
  const QRect area = parent ? parent->geometry() : QApplication::primaryScreen()->availableGeometry();
  // On a 1920x1080 area at the origin: (959,539) - (216,145) puts the corner at (743,394).
  move(area.center() - rect().center());
  QTimer::singleShot(800, this, [] { HideSplashScreen(); });
  qApp->installEventFilter(this);
}

CSplashWnd::~CSplashWnd() {
  qApp->removeEventFilter(this);
  // Covers destruction by the parent, which bypasses HideSplashScreen.
  if (c_pSplashWnd == this) c_pSplashWnd = nullptr;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, m_bitmap);
}

bool CSplashWnd::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      if (c_pSplashWnd == this) {
        HideSplashScreen();
        return true;  // the press does not reach its target
      }
      // Already hidden and awaiting deletion, so presses pass through.
      return false;
    default: return false;
  }
}
