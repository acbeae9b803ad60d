#pragma once
// The splash window shown over the main frame at start: it hides itself after
// 800 ms or at the first key or mouse press (which it swallows).

#include <QWidget>

class CSplashWnd : public QWidget {
  Q_OBJECT
 public:
  static void EnableSplashScreen(bool enable);
  static void ShowSplashScreen(QWidget* parent);
  static void HideSplashScreen();
  static CSplashWnd* current();

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit CSplashWnd(QWidget* parent);
  ~CSplashWnd() override;
  QPixmap m_bitmap;
};
