#pragma once
// CProgressBar: the progress of a long command in the main window's status
// bar. The message goes into a pane and the bar fills `size` per cent of the
// room left beside it. A command keeps the object on its stack, steps it and
// pumps waiting messages between steps; when the object goes, the bar goes
// and the pane shows its previous text again ("就绪" for the first pane).
// Without a main window or status bar the object exists without a bar and
// every call does nothing.

#include <QColor>
#include <QPointer>
#include <QProgressBar>
#include <QRect>
#include <QStatusBar>
#include <QString>

class QWidget;

class CProgressBar {
 public:
  CProgressBar() = default;
  CProgressBar(const QString& message, int size, int maxValue, bool smooth = false, int pane = 0);
  ~CProgressBar();
  CProgressBar(const CProgressBar&) = delete;
  CProgressBar& operator=(const CProgressBar&) = delete;

  bool Create(const QString& message, int size, int maxValue, bool smooth = false, int pane = 0);
  // Hides the bar and gives the pane its text back.
  void Clear();
  bool SetText(const QString& message);
  bool SetSize(int percent);
  bool SetRange(int lower, int upper, int step);
  // Each shows the bar again and returns the previous position (SetStep: the
  // previous step); 0 without a bar.
  int SetPos(int position);
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt();
  // The previous colour; an invalid colour (the default) without a bar.
  QColor SetBarColour(const QColor& colour);
  QColor SetBkColour(const QColor& colour);

  // The status bar of the results program's main window, or none.
  static QStatusBar* GetStatusBar();
  // Lays the bar out beside the message in its pane.
  bool Resize();

  QProgressBar* control() const { return m_pCtrl; }
  QRect placedRect() const { return m_rectPlaced; }
  QString message() const { return m_strMessage; }

 private:
  QRect paneRect() const;
  QString paneText() const;
  void setPaneText(const QString& text);

  int m_nSize = 40;
  int m_nPane = 0;
  QString m_strMessage;
  QString m_strPrevText;
  QRect m_rectPlaced;
  int m_nStep = 1;
  QPointer<QStatusBar> m_pStatusBar;
  QPointer<QProgressBar> m_pCtrl;
  QObject* m_pWatcher = nullptr;
};
