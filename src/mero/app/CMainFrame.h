#pragma once
// The main window of the results program: menus, the standard toolbar and
// the status bar with the two project panes, built from the command table;
// a workspace of document windows; the table requests of the main program
// arrive here.

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <vector>

#include "mero/app/MeroCommands.h"
#include "platform/ui/CDlgToolbarCustomize.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class CChildFrame;
class CMERODoc;
class CDocumentBase;
class CRTFDoc;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  CMainFrame();
  ~CMainFrame() override;

  QMdiArea* mdiArea() const { return m_pMdi; }
  QAction* action(unsigned id) const { return m_actions.value(id); }
  QToolBar* standardToolBar() const { return m_pToolBar; }
  QToolBar* recordToolBar() const { return m_pRecordToolBar; }
  // The customise button at the end of the standard toolbar.
  QToolButton* customizeButton() const { return m_pCustomizeButton; }
  // The two toolbars as shipped, for the customisation dialog.
  static std::vector<toolbarlayout::Toolbar> CustomizableToolbars();
  // Lays the toolbar of that id out as the settings keep it.
  void ApplyToolbarLayout(unsigned toolbarId);
  void OnViewCustomize();
  // The menu of the toolbars (popup 131), shown on a right click on a toolbar.
  QMenu* createPopupMenu() override;
  // The menu bar as it is now (menus follow the active document's kind).
  QMenuBar* currentMenuBar() const;

  // Runs a command as its menu entry, toolbar button or key would; false
  // when the command is disabled or unknown.
  bool SendCommand(unsigned id);
  // Enables and checks every command for the current state.
  void UpdateCommandUI();
  bool IsCommandEnabled(unsigned id) const;

  // The two project panes: "工程名称: %s", "工程编号: %s".
  void SetProjectPanes(const QString& name, const QString& number);
  QString projectNamePane() const;
  QString projectNumberPane() const;

  // Adds a document's window to the workspace and shows it.
  void AddChildFrame(CChildFrame* frame);
  CMERODoc* activeDocument() const;  // the active table document
  CDocumentBase* activeDocumentBase() const;
  CRTFDoc* activeRecord() const;

  // A table request from the main program (wParam = table code).
  qint64 OnCreateTableRequest(qint64 code);
  // Restores a minimised window and brings it to the front.
  void ActivateFrame();
  void OnHelpTopics();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildActions();
  void buildMenus();
  void buildMenu(QMenu* menu, const std::vector<merocmd::MenuEntry>& entries);
  void setMenuKind(int kind);
  void onCommand(unsigned id);
  // Lists the open documents at the end of a "窗口(&W)" menu.
  void fillWindowMenu(QMenu* menu);

  QMdiArea* m_pMdi = nullptr;
  QToolBar* m_pToolBar = nullptr;
  QToolBar* m_pRecordToolBar = nullptr;
  QToolButton* m_pCustomizeButton = nullptr;
  QAction* m_pCustomizeButtonAction = nullptr;  // the button's place on the standard toolbar
  QLabel* m_pNamePane = nullptr;
  QLabel* m_pNumberPane = nullptr;
  QHash<unsigned, QAction*> m_actions;
  QList<QAction*> m_mruActions;  // the recent-file entries of the file menus
  int m_nMenuKind = -1;
  std::vector<std::vector<QMenu*>> m_menus;  // top menus: frame, table, record
};
