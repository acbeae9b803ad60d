#pragma once
// CDlgFindInGrid: the modeless find dialog of a grid form (find what,
// whole word, match case, direction up or down, find next, cancel). It
// searches nothing itself: every press of 查找下一个 and its closing are
// told to the form through findReplace(), and the form reads the request
// from the dialog (GetFindString, MatchWholeWord, SearchDown …) as it
// would from the platform's find dialog.
//
// While it is open the dialog can hold the main window disabled
// (BlockWindow), so that the user works only in the dialog; the window is
// given back when the dialog closes or is destroyed.

#include <QDialog>
#include <QPointer>

namespace Ui {
class CDlgFindInGrid;
}

class CDlgFindInGrid : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgFindInGrid(QWidget* parent = nullptr);
  ~CDlgFindInGrid() override;

  // The options shown: the match-case box can be hidden (it then reads false).
  void SetMatchCaseVisible(bool visible);
  void SetSearchDown(bool down);
  void SetFindString(const QString& text);

  // The request of the last notification.
  QString GetFindString() const;
  bool MatchCase() const;
  bool MatchWholeWord() const;
  bool SearchDown() const;
  bool FindNext() const { return m_bFindNext; }
  bool IsTerminating() const { return m_bTerminating; }

  // Disables `window` while the dialog is open; the dialog itself stays usable.
  void BlockWindow(QWidget* window);
  // Gives the blocked window back (also done when the dialog is destroyed).
  void ReleaseWindow();

  // Presses 查找下一个 (the button, Enter, Alt+F).
  void OnFindNext();
  // Closes the dialog (取消, Esc, the window's close button).
  void reject() override;

 signals:
  // A notification: FindNext() a press of 查找下一个, IsTerminating() the dialog closes.
  void findReplace();

 private:
  Ui::CDlgFindInGrid* ui;
  QPointer<QWidget> m_pBlocked;
  bool m_bFindNext = false;
  bool m_bTerminating = false;
};
