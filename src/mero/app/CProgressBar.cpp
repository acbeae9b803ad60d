/*
 * Shows a progress bar over one pane of a status bar, to the right of a message written in that
 * pane. Create remembers the pane's text, makes the control and hooks an event filter onto the
 * status bar. Resize then does the layout, and it runs again when the message or percentage is set
 * or the filter sees the status bar change. Moving the position goes straight to the control
 * without a new layout. The control and status bar are held by QPointer, so the methods find null
 * once Qt has destroyed either one.
 */
#include "mero/app/CProgressBar.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

#include "mero/core/MeroHost.h"

namespace {
const QString kIdleText = QStringLiteral("就绪");

// Lays the bar out again whenever the status bar changes size or repaints
// its background.
class StatusBarWatcher : public QObject {
 public:
  StatusBarWatcher(CProgressBar* bar, QObject* parent) : QObject(parent), m_pBar(bar) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) m_pBar->Resize();
    // The event is passed on, not consumed, so the status bar still does its own layout.
    return QObject::eventFilter(watched, event);
  }

 private:
  CProgressBar* m_pBar;
};

// The panes after the first are the status bar's labels, left to right.
QList<QLabel*> paneLabels(QStatusBar* bar) {
  QList<QLabel*> labels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  // Pane numbers count visible labels only: with the leftmost of three hidden, pane 1 is the
  // middle one.
  labels.erase(std::remove_if(labels.begin(), labels.end(), [](QLabel* l) { return !l->isVisible(); }), labels.end());
  std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
  return labels;
}
}  // namespace

CProgressBar::CProgressBar(const QString& message, int size, int maxValue, bool smooth, int pane) {
  Create(message, size, maxValue, smooth, pane);
}

CProgressBar::~CProgressBar() {
  Clear();
  // The watcher has no parent and keeps a plain pointer to this object, so it must go here;
  // deleting it also removes the filter from the status bar.
  delete m_pWatcher;
  delete m_pCtrl.data();
}

QStatusBar* CProgressBar::GetStatusBar() {
  return hasMeroHost() ? meroHost().ProgressPane() : nullptr;
}

bool CProgressBar::Create(const QString& message, int size, int maxValue, bool smooth, int pane) {
  QStatusBar* bar = GetStatusBar();
  // Nothing is stored before this point, so a first call that fails leaves m_pCtrl null, which the
  // other methods test.
  if (!bar) return false;
  m_pStatusBar = bar;
  m_nPane = pane;
  m_nSize = size;
  m_strMessage = message;
  // paneText reads m_pStatusBar and m_nPane, so both must be set first.
  m_strPrevText = paneText();
  delete m_pCtrl.data();
  auto* ctrl = new QProgressBar(bar);
  ctrl->setObjectName(QStringLiteral("progress1"));
  ctrl->setTextVisible(false);
  // A smooth bar shows no chunks; the plain one keeps the platform's look.
  if (smooth) ctrl->setStyleSheet(QStringLiteral("QProgressBar::chunk { margin: 0px; }"));
  ctrl->setRange(0, maxValue);
  ctrl->setValue(0);
  m_nStep = 1;
  m_pCtrl = ctrl;
  // Shown before Resize, which writes the message only while the control is visible.
  ctrl->show();
  if (!m_pWatcher) {
    m_pWatcher = new StatusBarWatcher(this, nullptr);
    bar->installEventFilter(m_pWatcher);
  }
  Resize();
  return true;
}

QRect CProgressBar::paneRect() const {
  QStatusBar* bar = m_pStatusBar;
  if (!bar) return QRect();
  const QList<QLabel*> labels = paneLabels(bar);
  if (m_nPane == 0) {
    // The message pane runs from the left edge to the first indicator pane.
    int right = bar->width();
    for (QLabel* l : labels) right = std::min(right, l->x());
    return QRect(0, 0, std::max(0, right - 2), bar->height());
  }
  if (m_nPane - 1 < labels.size()) return labels.at(m_nPane - 1)->geometry();
  return QRect();
}

QString CProgressBar::paneText() const {
  QStatusBar* bar = m_pStatusBar;
  if (!bar) return QString();
  if (m_nPane == 0) return bar->currentMessage();
  const QList<QLabel*> labels = paneLabels(bar);
  return m_nPane - 1 < labels.size() ? labels.at(m_nPane - 1)->text() : QString();
}

void CProgressBar::setPaneText(const QString& text) {
  QStatusBar* bar = m_pStatusBar;
  if (!bar) return;
  if (m_nPane == 0) {
    bar->showMessage(text);
  } else {
    const QList<QLabel*> labels = paneLabels(bar);
    if (m_nPane - 1 < labels.size()) labels.at(m_nPane - 1)->setText(text);
  }
  // Paints at once, without waiting for a long command to return to the event loop.
  bar->repaint();
}

bool CProgressBar::Resize() {
  QProgressBar* ctrl = m_pCtrl;
  QStatusBar* bar = m_pStatusBar;
  if (!ctrl || !bar) return false;
  // After Clear the control is hidden, so a later layout doesn't write the message over the
  // restored text.
  if (ctrl->isVisible()) setPaneText(m_strMessage);
  const QFontMetrics fm(bar->font());
  const int margin = 2 * fm.horizontalAdvance(QLatin1Char(' '));
  QRect r = paneRect();
  int left = r.left();
  int right = r.left() + r.width();  // exclusive, as a window rectangle's right edge
  if (!m_strMessage.isEmpty()) left += fm.horizontalAdvance(m_strMessage) + 2 * margin;
  // Keeps m_nSize per cent of the room after the message. With a pane from 0 to 600, a 100 pixel
  // message and 5 pixel spaces, left is 120; at 40 per cent right becomes 600 - 480 * 60 / 100 =
  // 312, a bar 192 wide.
  right = right - (right - left) * (100 - m_nSize) / 100;
  if (right < left) right = left;
  int top = r.top();
  int bottom = r.top() + r.height();
  const int h = bottom - top;
  bottom -= h / 10;
  top += h / 10;
  const QRect placed(left, top, right - left, bottom - top);
  if (placed != m_rectPlaced) {
    ctrl->setGeometry(placed);
    ctrl->update();
    m_rectPlaced = placed;
  }
  return true;
}

void CProgressBar::Clear() {
  if (!m_pCtrl) return;
  // Hidden, not deleted: the next SetPos, SetStep or StepIt brings it back.
  m_pCtrl->hide();
  setPaneText(m_nPane == 0 ? kIdleText : m_strPrevText);
}

bool CProgressBar::SetText(const QString& message) {
  m_strMessage = message;
  return Resize();
}

bool CProgressBar::SetSize(int percent) {
  m_nSize = percent;
  return Resize();
}

bool CProgressBar::SetRange(int lower, int upper, int step) {
  if (!m_pCtrl) return false;
  m_pCtrl->setRange(lower, upper);
  m_nStep = step;
  return true;
}

int CProgressBar::SetPos(int position) {
  if (!m_pCtrl) return 0;
  m_pCtrl->show();
  // QProgressBar resets its value to below the minimum when a new range excludes it; such a value
  // counts as the minimum.
  const int previous = std::max(m_pCtrl->value(), m_pCtrl->minimum());
  // QProgressBar ignores a value outside its range, so the position is clamped to land on the
  // nearest end.
  m_pCtrl->setValue(std::clamp(position, m_pCtrl->minimum(), std::max(m_pCtrl->minimum(), m_pCtrl->maximum())));
  return previous;
}

int CProgressBar::OffsetPos(int delta) {
  if (!m_pCtrl) return 0;
  return SetPos(std::max(m_pCtrl->value(), m_pCtrl->minimum()) + delta);
}

int CProgressBar::SetStep(int step) {
  if (!m_pCtrl) return 0;
  m_pCtrl->show();
  const int previous = m_nStep;
  m_nStep = step;
  return previous;
}

int CProgressBar::StepIt() {
  if (!m_pCtrl) return 0;
  const int lo = m_pCtrl->minimum();
  const int hi = std::max(lo, m_pCtrl->maximum());
  const int previous = std::max(m_pCtrl->value(), lo);
  int next = previous + m_nStep;
  // Past the end the bar starts over from the beginning.
  if (next > hi) next = lo + (next - hi);
  // A step longer than the range can still overshoot, and a negative one can fall below lo; both
  // restart at lo.
  if (next > hi || next < lo) next = lo;
  m_pCtrl->show();
  m_pCtrl->setValue(next);
  return previous;
}

QColor CProgressBar::SetBarColour(const QColor& colour) {
  if (!m_pCtrl) return QColor();
  QPalette p = m_pCtrl->palette();
  const QColor previous = p.color(QPalette::Highlight);
  p.setColor(QPalette::Highlight, colour);
  m_pCtrl->setPalette(p);
  return previous;
}

QColor CProgressBar::SetBkColour(const QColor& colour) {
  if (!m_pCtrl) return QColor();
  QPalette p = m_pCtrl->palette();
  const QColor previous = p.color(QPalette::Base);
  p.setColor(QPalette::Base, colour);
  m_pCtrl->setPalette(p);
  return previous;
}
