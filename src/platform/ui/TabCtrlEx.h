#pragma once
// Tab controls of the test forms. CDrawTabCtrl is a tab widget whose tabs
// can be drawn by the class itself (draw mode 1: the tabs; mode 2: the tabs
// and the frame of the page area); CTabCtrlEx draws them with a coloured,
// optionally gradient look, the look of the tab strips of twenty forms.

#include <QColor>
#include <QRect>
#include <QTabWidget>

class QPainter;

// The look of every CTabCtrlEx: bit 1 unselected tabs in the control's
// background colour, bit 4 the selected tab lightened, bit 8 gradient faces.
// Each CTabCtrlEx constructor sets it to 13 (all three).
extern int g_nTabLook;

class CDrawTabCtrl : public QTabWidget {
  Q_OBJECT
 public:
  explicit CDrawTabCtrl(int mode = 0, QWidget* parent = nullptr);

  // 0: the style's own painting; 1: tabs drawn by DrawItem and
  // DrawTabBorder; 2: also the page frame by DrawPaneBorder. Other modes are
  // refused with false and change nothing.
  bool SetDrawMode(int mode);
  int GetDrawMode() const { return m_nMode; }
  // The colour of the strip behind the tabs; an invalid colour means the
  // button-face colour.
  void SetBkColor(const QColor& color);
  QColor GetBkColor() const { return m_clrBack; }
  QColor BackgroundColor() const;
  QColor FaceColor() const;  // the button-face colour

  struct TabItem {
    int index = -1;
    bool selected = false;
    QRect rect;
  };
  // Owner drawing; the base class draws nothing and uses the face and
  // window-text colours.
  virtual void DrawItem(QPainter& painter, const TabItem& item);
  virtual void DrawPaneBorder(QPainter& painter, const QRect& rect);
  virtual void DrawTabBorder(QPainter& painter, const TabItem& item);
  virtual QColor TabFaceColor(bool selected) const;
  virtual QColor TabTextColor(bool selected) const;

  // Paints the tab strip (called by the strip itself).
  void PaintTabs(QPainter& painter);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_nMode = 0;
  QColor m_clrBack;
};

class CTabCtrlEx : public CDrawTabCtrl {
  Q_OBJECT
 public:
  explicit CTabCtrlEx(QWidget* parent = nullptr);

  // Each channel times f, whole part; f is kept within [0, 1].
  static QColor DarkenColor(const QColor& c, float f);
  // Each channel times f, whole part, at most 255; f below 1 counts as 1.
  static QColor LightenColor(const QColor& c, float f);
  // g_nTabLook = flags when on, else 0.
  static void SetLook(bool on, int flags);

  void DrawItem(QPainter& painter, const TabItem& item) override;
  void DrawPaneBorder(QPainter& painter, const QRect& rect) override;
  void DrawTabBorder(QPainter& painter, const TabItem& item) override;
  QColor TabFaceColor(bool selected) const override;
  QColor TabTextColor(bool selected) const override;

 protected:
  // Bits per pixel of the screen; gradients need at least 16.
  virtual int ColorDepth() const;
};
