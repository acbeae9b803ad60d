#pragma once
// The main window of PEDA: menus, three toolbars, the status bar, the
// navigator, the message pane and the instant-help bar around an MDI area in
// which every form opens as a tab. Every command of the program arrives here
// (menu, toolbar, accelerator, navigator); grid commands go to the active
// form first. One rule decides for every command whether it is enabled.

#include <QHash>
#include <QSet>
#include <QMainWindow>
#include <functional>
#include <vector>

#include "peda/core/Commands.h"

class CChildFrame;
class CHelpBar;
class CNavigatorBar;
class COutputBar;
class IFormView;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
namespace toolbarlayout {
struct Toolbar;
}

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  // ------------------------------------------------------------ commands
  // Runs a command as the menu would; false when nothing handled it.
  bool OnCommand(unsigned id);
  bool IsCommandEnabled(unsigned id);
  bool IsCommandChecked(unsigned id);
  QAction* action(unsigned id) const { return m_actions.value(id); }
  void UpdateCommandUI();
  // Gives the frame a handler for a command (features that live elsewhere).
  void SetHandler(unsigned id, std::function<void()> handler);
  bool HasHandler(unsigned id) const;
  // While held (a long import pumping messages), no command runs.
  void HoldCommands(bool hold) { m_bHoldCommands = hold; }
  bool CommandsHeld() const { return m_bHoldCommands; }

  // ------------------------------------------------------------ status bar
  void SetStatusText(const QString& text);
  void SetPaneText(int pane, const QString& text);
  QString PaneText(int pane) const;

  // ------------------------------------------------------------ messages
  void OnOutputMessage(const QString& line);
  COutputBar* outputBar() const { return m_wndOutput; }
  CNavigatorBar* navigatorBar() const { return m_wndNavigator; }
  CHelpBar* helpBar() const { return m_wndHelp; }
  QToolBar* gridToolBar() const { return m_wndGridToolBar; }
  QToolBar* displayToolBar() const { return m_wndDisplayToolBar; }

  // ------------------------------------------------------------ projects
  void OnProjectNew();
  void OnProjectOpen();
  // Closes the open project and its forms; false, with the project still
  // open, when a form's pending row is kept (Cancel, or a row that cannot be
  // written), so no form outlives the project its rows belong to.
  bool OnProjectClose();
  // Another program deleted the open project: every form but the project
  // table closes, its pending row dropped and named in the message pane
  // (there is nowhere left to store it), and the project is closed.
  void CloseProjectDeletedElsewhere();
  // Shows the open project (the host's) in the status bar, navigator and title.
  void ShowOpenProject();
  // cmd::ExportSurveyInterface: closes the forms, then the investigation-program export.
  void OnExportSurveyInterface();
  void OnDbWizard();
  void OnViewSpecimenOrder();
  int OpenProject(const QString& number, const QString& name, int id);
  void OpenImportedProject(const QString& number, int id);
  // The dialogs that choose a project: true on OK with number, name and id.
  std::function<bool(QString*, QString*, int*)> m_newProjectDialog;
  std::function<bool(QString*, QString*, int*)> m_openProjectDialog;
  // Runs the connection wizard (tests answer it); true on OK.
  std::function<bool(class CDlgDbWizard&)> m_runWizard;

  // ------------------------------------------------------------ forms
  QMdiArea* mdiArea() const { return m_pMdiArea; }
  QList<CChildFrame*> ChildFrames() const;
  CChildFrame* ActiveChildFrame() const;
  IFormView* ActiveForm() const;
  CChildFrame* FindFrameByTitle(const QString& title) const;
  // The road from a command to a form.
  void OpenCommandForm(const cmd::Command& command);
  void OpenFormView(const QString& className, const QString& title, unsigned commandId, const QString& waitText = {});
  void RefreshActiveView();
  int CheckProjectHasTest(const QString& title);
  void OnSpecimenData();

  // ------------------------------------------------------------ bars
  void OnViewMessageBar();
  void OnViewNavigatorBar();
  void OnViewHelpBar();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Coming to the front, the window looks for another program's changes.
  void changeEvent(QEvent* event) override;

 private:
  void CreateActions();
  void BuildMenus(bool withForm);
  void CreateToolBars();
 public:
  // Puts the buttons of the toolbar `toolbarId` (a view command id) as the
  // settings keep them.
  void ApplyToolbarLayout(unsigned toolbarId);
  // The three toolbars as shipped and the user toolbars, for the
  // customisation dialog.
  static std::vector<toolbarlayout::Toolbar> CustomizableToolbars();
  void OnViewCustomize();
  // The user toolbar of that id (cmd::kFirstUserToolbar and the next ones) and its menu entry, or null.
  QToolBar* userToolBar(unsigned id) const { return m_userToolbars.value(id); }
  // The toolbar menu (right click on a toolbar or the dock area).
  QMenu* createPopupMenu() override;
 private:
  void CreateStatusBar();
  void CreateDockBars();
  void InstallHandlers();
  void UpdateRecentProjects();
  void OnHelpManual();
  void OnWindowManager();
  void OnFeeSummary();
  void OnOpenFeeSummary();
  QMenu* BuildMenu(QMenu* menu, const std::vector<cmd::MenuEntry>& entries);
  void AddUserToolbar(const toolbarlayout::Toolbar& toolbar);
  void RemoveUserToolbar(unsigned id);
  // "Orvane土工试验处理系统3.5 - [form]" while a form is active.
  void UpdateFrameTitle();
  // The end of closing the project, once its forms are closed.
  void finishProjectClose();

  QMdiArea* m_pMdiArea = nullptr;
  COutputBar* m_wndOutput = nullptr;
  CNavigatorBar* m_wndNavigator = nullptr;
  CHelpBar* m_wndHelp = nullptr;
  QToolBar* m_wndToolBar = nullptr;
  QToolBar* m_wndGridToolBar = nullptr;
  QToolBar* m_wndDisplayToolBar = nullptr;
  QHash<unsigned, QToolBar*> m_userToolbars;
  QList<QAction*> m_userToolbarActions;  // in id order: the menus' entries
  QString m_strProjectCaption;           // the open project, for the title without a form
  QList<QLabel*> m_panes;
  QHash<unsigned, QAction*> m_actions;
  QHash<unsigned, std::function<void()>> m_handlers;
  QTimer* m_pIdleTimer = nullptr;
  bool m_bMenuWithForm = false;
  bool m_bHoldCommands = false;
};
