#pragma once
// CDlgToolbarCustomize ("自定义"): shows, hides and reorders the buttons of
// each toolbar of the main window. Every change applies at once and is kept
// in the settings, so the toolbars look the same at the next start; "恢复默认"
// gives a toolbar its buttons back as shipped. Modeless; it frees itself.

#include <QDialog>
#include <QList>

#include "peda/core/Commands.h"

class CMainFrame;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace toolbarlayout {
// The buttons a toolbar shows, in order (0 = a separator): the stored layout,
// or the shipped one when nothing usable is stored. Only the toolbar's own
// commands count; each at most once.
QList<unsigned> Buttons(const cmd::Toolbar& toolbar);
void Store(const cmd::Toolbar& toolbar, const QList<unsigned>& buttons);
void Reset(const cmd::Toolbar& toolbar);
}  // namespace toolbarlayout

class CDlgToolbarCustomize : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgToolbarCustomize(CMainFrame* frame);

  QComboBox* toolbarCombo() const { return m_pToolbars; }
  QListWidget* buttonList() const { return m_pButtons; }
  void MoveCurrent(int step);
  void ResetCurrentToolbar();

 private:
  void fillButtons();
  void applyList();
  const cmd::Toolbar& current() const;

  CMainFrame* m_pFrame;
  std::vector<cmd::Toolbar> m_toolbars;
  QComboBox* m_pToolbars;
  QListWidget* m_pButtons;
  bool m_bFilling = false;
};
