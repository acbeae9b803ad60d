/*
 * Runs the main window of the program: it makes one QAction per entry of the command table and
 * shares it among menus, toolbars and shortcuts. A triggered action, a navigator click or an
 * internal call goes through OnCommand, which asks the active form first, then a handler from
 * InstallHandlers, then the form class named in the command table. Forms live in CChildFrame
 * windows of one MDI area and are told apart by title. The open project is kept in theApp();
 * OpenProject and finishProjectClose change it, mirror it in status panes, navigator tree, title
 * and settings file, and notify listeners last. UpdateCommandUI recomputes enabled and checked
 * states after commands, on form switches and on a timer.
 */
#include "peda/app/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "common/DatabaseMessages.h"
#include "common/HelpManual.h"
#include "common/LabTests.h"
#include "common/TableCodes.h"
#include "peda/app/CChildFrame.h"
#include "peda/app/CDlgDbWizard.h"
#include "peda/app/CDlgTipOfDay.h"
#include "peda/app/CNavigatorBar.h"
#include "peda/app/COutputBar.h"
#include "peda/app/CPEDAApp.h"
#include "peda/app/CSplashWnd.h"
#include "peda/core/FormInterface.h"
#include "peda/core/PaneLines.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/ResultsRequest.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CDlgBalance.h"
#include "peda/formview/CDlgOptions.h"
#include "peda/interface/CInvestigationExport.h"
#include "peda/interface/InstrumentImportCommand.h"
#include "peda/interface/InterfaceImportCommand.h"
#include "peda/project/CDlgNewProject.h"
#include "peda/project/CDlgOpenProject.h"
#include "peda/project/CDlgSortOrder.h"
#include "peda/project/ProjectMaintenance.h"
#include "peda/results/CDlgResultCurves.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/text/Encoding.h"
#include "platform/text/Numbers.h"
#include "platform/ui/CDlgToolbarCustomize.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/MessageBox.h"

using namespace cmd;

namespace {
namespace msg {
const QString kAlreadyOpen = QStringLiteral("当前工程已经打开!");
const QString kProjectDeleted = QStringLiteral("您要打开的工程已经删除,请检查!");
// A form's pending row when another program deleted the open project: %1 the form, %2 the row.
const QString kGoneRowDropped = QStringLiteral("%1:工程已被删除,%2无处保存,已放弃!");
// Stands in for %2 of kGoneRowDropped when a form has a pending row but returns an empty
// description of it.
const QString kPendingRow = QStringLiteral("尚未保存的一行数据");
const QString kNoSpecimen = QStringLiteral(
    "本工程中尚没有试样要做〖%1试验〗!\r\n如果您要启动试验处理窗口,\r\n请在〖试样基本数据〗表中指定试样做本试验!");
const QString kWizardCloseProject = QStringLiteral("改变数据库连接之前需要关闭当前工程，继续吗？");
const QString kWizardReconnectFailed =
    QStringLiteral("无法连接到所选的数据库,程序仍使用原来的数据库连接!");
const QString kNoFeeTable = QStringLiteral("无法打开收费汇总表!");
const QString kFeeTableEmpty = QStringLiteral("请先生成收费汇总表!");
}  // namespace msg

QIcon standardIcon(QStyle::StandardPixmap p) { return QApplication::style()->standardIcon(p); }

// Toolbar pictures: the platform's standard icons where one fits.
QIcon iconFor(unsigned id) {
  // An id without a case gets a null icon. CreateActions then sets none, and a toolbar button for
  // that command has only its icon text to show.
  switch (id) {
    case ProjectNew: return standardIcon(QStyle::SP_FileIcon);
    case ProjectOpen: return standardIcon(QStyle::SP_DialogOpenButton);
    case ProjectClose: return standardIcon(QStyle::SP_DialogCloseButton);
    case ProjectMaintain: return standardIcon(QStyle::SP_FileDialogDetailedView);
    case ProjectBackup: return standardIcon(QStyle::SP_DialogSaveButton);
    case ProjectRestore: return standardIcon(QStyle::SP_BrowserReload);
    case DeleteRows: return standardIcon(QStyle::SP_TrashIcon);
    case EditCopy: return QIcon::fromTheme(QStringLiteral("edit-copy"), standardIcon(QStyle::SP_FileDialogContentsView));
    case EditPaste: return QIcon::fromTheme(QStringLiteral("edit-paste"), standardIcon(QStyle::SP_FileDialogListView));
    case UndoRow: return standardIcon(QStyle::SP_ArrowBack);
    case Refresh: return standardIcon(QStyle::SP_BrowserReload);
    case EditFind: return QIcon::fromTheme(QStringLiteral("edit-find"), standardIcon(QStyle::SP_FileDialogInfoView));
    case FixColumns: return standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    case UnfixColumns: return standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
    case ChooseFields: return standardIcon(QStyle::SP_FileDialogListView);
    case SortAscending: return standardIcon(QStyle::SP_ArrowUp);
    case SortDescending: return standardIcon(QStyle::SP_ArrowDown);
    case EnterRight: return standardIcon(QStyle::SP_ArrowRight);
    case EnterDown: return standardIcon(QStyle::SP_ArrowDown);
    case ResultsCurves: return standardIcon(QStyle::SP_FileDialogContentsView);
    case ResultsTables: return standardIcon(QStyle::SP_FileDialogDetailedView);
    case BalanceCapture: return standardIcon(QStyle::SP_DriveNetIcon);
    case ViewNavigator: return standardIcon(QStyle::SP_DirIcon);
    case ViewMessagePane: return standardIcon(QStyle::SP_MessageBoxInformation);
    case AppAbout: return standardIcon(QStyle::SP_MessageBoxQuestion);
    case HelpManual: return standardIcon(QStyle::SP_DialogHelpButton);
    default: return {};
  }
}

// The menu shows the command's whole text: a key named after the tab is the
// one the menu has always shown, even where the key that works is another
// (Qt adds the bound shortcut only to a text without a tab).
QString menuText(const Command& c) { return c.text; }

// The text without the key after the tab, for buttons and tooltips.
QString buttonText(const Command& c) { return c.text.section(QLatin1Char('\t'), 0, 0); }
}  // namespace

// The order of the steps below matters. Actions must exist before menus and toolbars look them up
// in m_actions. BuildMenus must have set m_bMenuWithForm before CreateToolBars, since each user
// toolbar added there rebuilds the menus in that same variant. The output bar must exist before
// the message sinks are installed, because both sinks use it.
CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("CMainFrame"));
  setWindowTitle(g_strAppTitle.isEmpty() ? QStringLiteral("Orvane土工试验处理系统PEDA") : g_strAppTitle);
  m_pMdiArea = new QMdiArea(this);
  m_pMdiArea->setObjectName(QStringLiteral("mdiArea"));
  m_pMdiArea->setViewMode(QMdiArea::TabbedView);
  m_pMdiArea->setTabsClosable(true);
  m_pMdiArea->setTabsMovable(true);
  m_pMdiArea->setDocumentMode(true);
  setCentralWidget(m_pMdiArea);

  CreateActions();
  InstallHandlers();
  BuildMenus(false);
  CreateToolBars();
  CreateStatusBar();
  CreateDockBars();

  // A pending row is written when the user switches to another form.
  connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    // Another program's changes are taken in before any row is committed, so that the commit below
    // does not work on an outdated view of the project.
    theApp().FollowOtherPrograms();
    for (CChildFrame* f : ChildFrames())
      if (f != w && f->form() && f->form()->HasPendingEdit()) f->form()->CommitPendingEdit();
    // With no window active, w is null. No frame is then exempt from the commit above, so every
    // form with a pending row tries to write it, and the menus change to the set without a form.
    const bool withForm = w != nullptr;
    // The menu bar is rebuilt only when the program goes from no form to some form or back.
    // Switching from one form to another keeps the menus as they are.
    if (withForm != m_bMenuWithForm) BuildMenus(withForm);
    UpdateFrameTitle();
    UpdateCommandUI();
  });

  SetMessageSink([this](const QString& line) { OnOutputMessage(line); });
  SetMessageRetractSink([this](const QString& prefix) { m_wndOutput->RemoveLines(prefix); });
  m_pIdleTimer = new QTimer(this);
  m_pIdleTimer->setObjectName(QStringLiteral("idleTimer"));
  // Four times a second. States that change without a command or a window switch, such as a bar
  // hidden by its own close button, reach the actions this way.
  m_pIdleTimer->setInterval(250);
  connect(m_pIdleTimer, &QTimer::timeout, this, [this] {
    theApp().FollowOtherPrograms();
    UpdateCommandUI();
  });
  m_pIdleTimer->start();
  UpdateCommandUI();
}

CMainFrame::~CMainFrame() {
  // Both sinks captured this frame's pointer. Left in place, a message sent after this point would
  // call into a destroyed window.
  SetMessageSink(nullptr);
  SetMessageRetractSink(nullptr);
}

// ------------------------------------------------------------------ commands

void CMainFrame::CreateActions() {
  for (const Command& c : commands()) {
    // If an id occurs twice in the table, the first entry gives the action its text, shortcut and
    // prompt, and later ones are ignored here.
    if (m_actions.contains(c.id)) continue;
    auto* a = new QAction(menuText(c), this);
    a->setObjectName(QStringLiteral("cmd%1").arg(c.id));
    a->setData(c.id);
    if (!c.shortcut.isEmpty()) {
      a->setShortcut(QKeySequence(c.shortcut));
      a->setShortcutContext(Qt::WindowShortcut);
    }
    const QIcon icon = iconFor(c.id);
    if (!icon.isNull()) a->setIcon(icon);
    // Example: "打开(&O)...\tCtrl+O" becomes "打开(&O)..." without the key, then "打开(O)" as the icon
    // text. The tooltip below also cuts at the bracket and reads "打开". An icon text set explicitly
    // does not follow later setText calls, so the wording changes in BuildMenus leave the buttons
    // alone.
    a->setIconText(buttonText(c).remove(QLatin1String("...")).remove(QLatin1Char('&')));
    a->setToolTip(buttonText(c).remove(QLatin1Char('&')).section(QLatin1Char('('), 0, 0));
    // A prompt shows in the status bar, the part after its line feed as the tooltip.
    if (!c.prompt.isEmpty()) {
      // For "a\nb" the feed is at 1, so the status bar gets "a" and the tooltip "b". Without a
      // line feed lf is -1; left(-1) returns the whole prompt, and the tooltip set above stays.
      const qsizetype lf = c.prompt.indexOf(QLatin1Char('\n'));
      a->setStatusTip(c.prompt.left(lf));
      if (lf >= 0) a->setToolTip(c.prompt.mid(lf + 1));
    }
    // Only checkable actions are given a mark by UpdateCommandUI. The two Enter directions are
    // named here one by one because their rule does not say that they carry a mark.
    a->setCheckable(c.rule == Rule::AlwaysChecked || c.id == EnterRight || c.id == EnterDown);
    // Qt flips the mark of a checkable action before it emits triggered. The UpdateCommandUI call
    // after the command puts the mark back to the real state, for instance when OnCommand refused
    // to run. The id is captured by value, as c is gone once the loop ends.
    connect(a, &QAction::triggered, this, [this, id = c.id] {
      OnCommand(id);
      UpdateCommandUI();
    });
    addAction(a);  // shortcuts work whichever menu bar is shown
    m_actions.insert(c.id, a);
  }
}

// Calls itself for submenus, so nesting may be of any depth. An entry whose id has no action is
// left out without a trace. The show and hide entries of the user toolbars follow directly after
// the one for the display toolbar, wherever that stands. Returns the menu it was given, which lets
// createPopupMenu pass a new one straight through.
QMenu* CMainFrame::BuildMenu(QMenu* menu, const std::vector<MenuEntry>& entries) {
  for (const MenuEntry& e : entries) {
    switch (e.kind) {
      case MenuEntry::Separator: menu->addSeparator(); break;
      case MenuEntry::Submenu: BuildMenu(menu->addMenu(e.text), e.children); break;
      case MenuEntry::CommandEntry:
        if (QAction* a = m_actions.value(e.id)) menu->addAction(a);
        if (e.id == ViewDisplayToolbar) menu->addActions(m_userToolbarActions);
        break;
    }
  }
  // Refreshes the states just before a menu is drawn, instead of showing what the last timer tick
  // left. The connection is made for submenus too, through the recursion.
  connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
  return menu;
}

void CMainFrame::BuildMenus(bool withForm) {
  // Remembered so that adding or removing a user toolbar can rebuild the variant now shown, and so
  // that the activation handler can tell whether a change is due.
  m_bMenuWithForm = withForm;
  // Clearing the bar takes the entries out but does not destroy the command actions. They are
  // children of the frame and are added to it as well, so their shortcuts keep working during and
  // after the rebuild.
  menuBar()->clear();
  // A few commands are worded differently in the menus shown while a form is open.
  for (const Command& c : commands())
    if (!c.formMenuText.isEmpty())
      if (QAction* a = m_actions.value(c.id)) a->setText(withForm ? c.formMenuText : menuText(c));
  for (const MenuEntry& top : cmd::menuBar(withForm)) {
    QMenu* m = menuBar()->addMenu(top.text);
    BuildMenu(m, top.children);
  }
}

namespace {
// What a user toolbar offers: every button of the shipped toolbars.
QList<unsigned> userToolbarPool() {
  // Keeps the order of first appearance, without separators or repeats: shipped toolbars with 1,
  // 0, 2 and 2, 0, 3 give the pool 1, 2, 3.
  QList<unsigned> pool;
  for (const Toolbar& t : toolbars())
    for (unsigned id : t.buttons)
      if (id != 0 && !pool.contains(id)) pool << id;
  return pool;
}
}  // namespace

void CMainFrame::CreateToolBars() {
  for (const Toolbar& t : toolbars()) {
    QToolBar* bar = addToolBar(t.title);
    bar->setObjectName(t.id == ViewStandardToolbar ? QStringLiteral("m_wndToolBar")
                       : t.id == ViewGridToolbar   ? QStringLiteral("m_wndGridToolBar")
                                                   : QStringLiteral("m_wndDisplayToolBar"));
    bar->setIconSize(QSize(16, 16));
    // The member must be set before ApplyToolbarLayout runs, because that function finds the bar
    // through it and not through the local pointer.
    if (t.id == ViewStandardToolbar) m_wndToolBar = bar;
    if (t.id == ViewGridToolbar) m_wndGridToolBar = bar;
    if (t.id == ViewDisplayToolbar) m_wndDisplayToolBar = bar;
    ApplyToolbarLayout(t.id);
  }
  // User toolbars come after the shipped ones and need the actions as well. Each AddUserToolbar
  // call also rebuilds the menus, so their entries are there once the loop is done.
  for (const toolbarlayout::Toolbar& t :
       toolbarlayout::UserToolbars(kFirstUserToolbar, kUserToolbarCount, userToolbarPool()))
    AddUserToolbar(t);
}

void CMainFrame::ApplyToolbarLayout(unsigned toolbarId) {
  // Finds the widget by id here and its description in CustomizableToolbars below; an id missing
  // from that list changes nothing. A user toolbar must already be in m_userToolbars when this is
  // called, otherwise the lookup gives a null bar.
  QToolBar* bar = toolbarId == ViewStandardToolbar ? m_wndToolBar
                  : toolbarId == ViewGridToolbar   ? m_wndGridToolBar
                  : toolbarId == ViewDisplayToolbar ? m_wndDisplayToolBar
                                                    : m_userToolbars.value(toolbarId);
  for (const toolbarlayout::Toolbar& t : CustomizableToolbars())
    if (t.id == toolbarId) toolbarlayout::Apply(bar, t, [this](unsigned id) { return m_actions.value(id); });
}

std::vector<toolbarlayout::Toolbar> CMainFrame::CustomizableToolbars() {
  // Put together anew on each call, shipped toolbars first, so a toolbar made or deleted while the
  // customize dialog is open counts at the next call. The result holds copies; changing it does
  // not change a toolbar.
  std::vector<toolbarlayout::Toolbar> out;
  for (const Toolbar& t : toolbars()) out.push_back({t.id, t.title, QList<unsigned>(t.buttons.begin(), t.buttons.end())});
  for (const toolbarlayout::Toolbar& t :
       toolbarlayout::UserToolbars(kFirstUserToolbar, kUserToolbarCount, userToolbarPool()))
    out.push_back(t);
  return out;
}

void CMainFrame::OnViewCustomize() {
  // The dialog gets functions instead of the frame's members: one finds the action for a command
  // id, one applies a changed layout to the bar on screen. They capture this frame, which is also
  // the dialog's parent, so the dialog cannot outlive it.
  CDlgToolbarCustomize::Host host{CustomizableToolbars(), [this](unsigned id) { return m_actions.value(id); },
                                  [this](unsigned id) { ApplyToolbarLayout(id); }};
  host.newToolbar = [this](const QString& title, QString* why) {
    // Titles of shipped and user toolbars alike are handed over as taken. A bar appears on screen
    // only if a toolbar was really made; otherwise the empty result goes back to the dialog, along
    // with whatever was written to why.
    QStringList taken;
    for (const toolbarlayout::Toolbar& t : CustomizableToolbars()) taken << t.title;
    const std::optional<toolbarlayout::Toolbar> made =
        toolbarlayout::AddUserToolbar(title, taken, kFirstUserToolbar, kUserToolbarCount, userToolbarPool(), why);
    if (made) AddUserToolbar(*made);
    return made;
  };
  host.deleteToolbar = [this](unsigned id) { RemoveUserToolbar(id); };
  (new CDlgToolbarCustomize(this, std::move(host)))->show();
}

void CMainFrame::AddUserToolbar(const toolbarlayout::Toolbar& t) {
  QToolBar* bar = addToolBar(t.title);
  bar->setObjectName(QStringLiteral("userToolbar%1").arg(t.id));
  bar->setIconSize(QSize(16, 16));
  // Must come before ApplyToolbarLayout, which looks the bar up in this map.
  m_userToolbars.insert(t.id, bar);
  ApplyToolbarLayout(t.id);
  // Its entry in the toolbar menus, checked while it shows.
  QAction* entry = bar->toggleViewAction();
  // This action belongs to the toolbar, and Qt itself keeps its mark in step with the bar's
  // visibility. It is not in m_actions, so neither OnCommand nor UpdateCommandUI deals with it.
  entry->setObjectName(QStringLiteral("cmd%1").arg(t.id));
  entry->setData(t.id);
  // The list is built anew from all user toolbars, sorted by id, so the menu order does not depend
  // on the order in which they were added or on how the map stores its keys.
  m_userToolbarActions.clear();
  QList<unsigned> ids = m_userToolbars.keys();
  std::sort(ids.begin(), ids.end());
  for (unsigned id : ids) m_userToolbarActions << m_userToolbars.value(id)->toggleViewAction();
  BuildMenus(m_bMenuWithForm);
}

void CMainFrame::RemoveUserToolbar(unsigned id) {
  // Takes the bar out of the map first, so a second call with the same id finds nothing and
  // returns. The toggle action must leave m_userToolbarActions before BuildMenus runs, or the new
  // menus would hold an action about to be destroyed.
  QToolBar* bar = m_userToolbars.take(id);
  if (!bar) return;
  m_userToolbarActions.removeAll(bar->toggleViewAction());
  toolbarlayout::RemoveUserToolbar({id, bar->windowTitle(), {}, true});
  removeToolBar(bar);
  // Deletion waits until control is back in the event loop. By then the menus have been rebuilt
  // without this bar's toggle action.
  bar->deleteLater();
  BuildMenus(m_bMenuWithForm);
}

QMenu* CMainFrame::createPopupMenu() {
  // Qt calls this override for the context menu of toolbars and dock bars, and the caller takes
  // ownership of the returned menu. A new one is therefore built each time from the toolbar menu
  // entries.
  UpdateCommandUI();
  return BuildMenu(new QMenu(this), cmd::toolbarMenu());
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* sb = statusBar();
  sb->showMessage(QStringLiteral("就绪"));
  const QString initial[] = {QStringLiteral("欢迎使用Orvane土工试验软件"), QString(17, QLatin1Char(' ')),
                             QString(10, QLatin1Char(' '))};
  // The labels are named pane1 to pane3 and stored at index 0 to 2. SetPaneText and PaneText count
  // the same way: pane n is m_panes[n - 1], while pane 0 means the message area of the status bar.
  for (int i = 0; i < 3; ++i) {
    auto* pane = new QLabel(initial[i], sb);
    pane->setObjectName(QStringLiteral("pane%1").arg(i + 1));
    pane->setStyleSheet(QStringLiteral("color: black; padding: 0 6px;"));
    sb->addPermanentWidget(pane);
    m_panes << pane;
  }
}

void CMainFrame::CreateDockBars() {
  m_wndNavigator = new CNavigatorBar(this);
  // A click in the navigator takes the same way as a menu command, so the active form and the
  // enable rules have their say there too.
  m_wndNavigator->SetCommandSink([this](unsigned id) { OnCommand(id); });
  addDockWidget(Qt::LeftDockWidgetArea, m_wndNavigator);
  m_wndOutput = new COutputBar(this);
  addDockWidget(Qt::BottomDockWidgetArea, m_wndOutput);
  m_wndHelp = new CHelpBar(this);
  addDockWidget(Qt::RightDockWidgetArea, m_wndHelp);
  m_wndHelp->setFloating(true);
  m_wndHelp->setGeometry(300, 200, 200, 120);
  resizeDocks({m_wndNavigator}, {200}, Qt::Horizontal);
  resizeDocks({m_wndOutput}, {120}, Qt::Vertical);
  // The navigator stays hidden until OpenProject shows it or the user asks for it. The help bar
  // waits for its command.
  m_wndNavigator->hide();
  m_wndHelp->hide();
}

// A second call with the same id replaces the earlier handler. Having a handler also counts as
// being available in IsCommandEnabled, so registering one can enable a command that was greyed out
// before.
void CMainFrame::SetHandler(unsigned id, std::function<void()> handler) { m_handlers.insert(id, std::move(handler)); }
bool CMainFrame::HasHandler(unsigned id) const { return m_handlers.contains(id); }

bool CMainFrame::OnCommand(unsigned id) {
  // Returns true only if something took the command. While m_bHoldCommands is set, nothing runs
  // and the project is not checked either.
  if (m_bHoldCommands) return false;
  // A command works on the project as it is now, another program's changes
  // included; one that found its project deleted elsewhere stops there.
  const bool wasOpen = theApp().Project().IsOpen();
  theApp().FollowOtherPrograms();
  if (wasOpen && !theApp().Project().IsOpen()) return false;
  // The active form first (grid commands and what a form handles itself).
  if (IFormView* form = ActiveForm()) {
    // When the form answers OnUpdateCmdUI with true, it has claimed the command, and its answer is
    // final: a command it reports as disabled does not fall through to the frame's own handler.
    bool enabled = false, checked = false;
    if (form->OnUpdateCmdUI(id, &enabled, &checked)) return enabled && form->OnCmdMsg(id);
  }
  if (!IsCommandEnabled(id)) return false;
  // A handler goes before the form class. SpecimenData, for instance, has both a handler and a
  // form class lookup in OnSpecimenData; the handler runs and opens the form itself, adding its
  // messages.
  auto it = m_handlers.constFind(id);
  if (it != m_handlers.constEnd()) {
    (*it)();
    return true;
  }
  if (const Command* c = findCommand(id); c && !c->formClass.isEmpty()) {
    OpenCommandForm(*c);
    return true;
  }
  return false;
}

bool CMainFrame::IsCommandEnabled(unsigned id) {
  if (IFormView* form = ActiveForm()) {
    bool enabled = false, checked = false;
    if (form->OnUpdateCmdUI(id, &enabled, &checked)) return enabled;
  }
  // Reached only when no form claimed the id. An id missing from the command table counts as
  // disabled, so OnCommand refuses it even if a handler was set for it.
  const Command* c = findCommand(id);
  if (!c) return false;
  // A command whose feature is not part of the program has no handler: shown disabled.
  const bool available = m_handlers.contains(id) ||
                         (!c->formClass.isEmpty() && (IsFormClassRegistered(c->formClass) ||
                                                      (!c->standardClass.isEmpty() && IsFormClassRegistered(c->standardClass))));
  if (!available) return false;
  // Rule::Form gives false here because such a command can be enabled only by the active form,
  // whose answer was taken above. The project rules follow the state at the moment of the call.
  switch (c->rule) {
    case Rule::NeedsProject:
    case Rule::ProjectOpen: return theApp().Project().IsOpen();
    case Rule::Always:
    case Rule::AlwaysChecked: return true;
    case Rule::Form:
    case Rule::NoHandler: return false;
  }
  return false;
}

bool CMainFrame::IsCommandChecked(unsigned id) {
  if (IFormView* form = ActiveForm()) {
    bool enabled = false, checked = false;
    if (form->OnUpdateCmdUI(id, &enabled, &checked)) return checked;
  }
  // A bar's isVisible is false as long as the main window itself is not shown, so all bars read as
  // unchecked during construction. A later refresh corrects the marks once the window is up.
  switch (id) {
    case ViewMessagePane: return m_wndOutput && m_wndOutput->isVisible();
    case ViewNavigator: return m_wndNavigator && m_wndNavigator->isVisible();
    case ViewHelpBar: return m_wndHelp && m_wndHelp->isVisible();
    case ViewStandardToolbar: return m_wndToolBar && m_wndToolBar->isVisible();
    case ViewGridToolbar: return m_wndGridToolBar && m_wndGridToolBar->isVisible();
    case ViewDisplayToolbar: return m_wndDisplayToolBar && m_wndDisplayToolBar->isVisible();
    case ViewStatusBar: return statusBar()->isVisible();
    case EnterRight: return g_nEnterDirection == 0;
    case EnterDown: return g_nEnterDirection == 1;
    default: return false;
  }
}

void CMainFrame::UpdateCommandUI() {
  // Each action is asked through the same functions that OnCommand relies on, so what looks
  // enabled is also what would run. setChecked emits toggled but not triggered, so correcting a
  // mark here does not start the command.
  for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
    QAction* a = it.value();
    const bool enabled = IsCommandEnabled(it.key());
    if (a->isEnabled() != enabled) a->setEnabled(enabled);
    if (a->isCheckable()) {
      const bool checked = IsCommandChecked(it.key());
      if (a->isChecked() != checked) a->setChecked(checked);
    }
  }
}

void CMainFrame::InstallHandlers() {
  SetHandler(ProjectNew, [this] { OnProjectNew(); });
  SetHandler(ProjectOpen, [this] { OnProjectOpen(); });
  SetHandler(ProjectClose, [this] { OnProjectClose(); });
  SetHandler(DbWizard, [this] { OnDbWizard(); });
  SetHandler(AppExit, [this] { close(); });
  SetHandler(SpecimenData, [this] { OnSpecimenData(); });
  SetHandler(FeeSummary, [this] { OnFeeSummary(); });
  SetHandler(OpenFeeSummary, [this] { OnOpenFeeSummary(); });
  SetHandler(ViewMessagePane, [this] { OnViewMessageBar(); });
  SetHandler(ViewNavigator, [this] { OnViewNavigatorBar(); });
  SetHandler(ViewHelpBar, [this] { OnViewHelpBar(); });
  SetHandler(ViewCustomize, [this] { OnViewCustomize(); });
  SetHandler(ViewStandardToolbar, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); });
  SetHandler(ViewGridToolbar, [this] { m_wndGridToolBar->setVisible(!m_wndGridToolBar->isVisible()); });
  SetHandler(ViewDisplayToolbar, [this] { m_wndDisplayToolBar->setVisible(!m_wndDisplayToolBar->isVisible()); });
  SetHandler(ViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
  SetHandler(WindowManager, [this] { OnWindowManager(); });
  // Cascading and tiling need free subwindows, so the area leaves the tabbed view first.
  // WindowArrange is the way back to tabs.
  SetHandler(WindowCascade, [this] {
    m_pMdiArea->setViewMode(QMdiArea::SubWindowView);
    m_pMdiArea->cascadeSubWindows();
  });
  SetHandler(WindowTile, [this] {
    m_pMdiArea->setViewMode(QMdiArea::SubWindowView);
    m_pMdiArea->tileSubWindows();
  });
  SetHandler(WindowArrange, [this] { m_pMdiArea->setViewMode(QMdiArea::TabbedView); });
  SetHandler(NextPane, [this] { m_pMdiArea->activateNextSubWindow(); });
  SetHandler(PrevPane, [this] { m_pMdiArea->activatePreviousSubWindow(); });
  SetHandler(HelpManual, [this] { OnHelpManual(); });
  SetHandler(HelpShortcuts, [this] {
    CDlgHotKeyHelp dlg(this);
    dlg.exec();
  });
  SetHandler(HelpTipOfDay, [] {
    CDlgTipOfDay dlg;
    dlg.exec();
  });
  SetHandler(AppAbout, [] { theApp().OnAppAbout(); });
  SetHandler(BalanceCapture, [this] { CDlgBalance::ToggleWindow(this); });
  SetHandler(ViewGridColors, [this] { ShowGridColorOptions(this); });
  // The results program: found or started, and brought to the front.
  SetHandler(ResultsTables, [] { AskResultsProgram(common::kTableNone); });
  // The record table of the active form's test; a form without one asks nothing.
  SetHandler(TestRecordReport, [this] {
    CChildFrame* active = ActiveChildFrame();
    const int code = active ? RecordTableCodeForTitle(active->title()) : common::kTableNone;
    if (code != common::kTableNone) AskResultsProgram(code);
  });
  // Sent by the results side and by summary tables, never from a menu.
  SetHandler(ResultsSummaryHint, [this] {
    SetPaneText(0, QStringLiteral("正在生成土工试验成果汇总表..."));
    if (statusBar()) statusBar()->repaint();
  });
  // The curve sheet of the active form's test (an empty sheet for a form without one).
  SetHandler(ResultsCurves, [this] {
    CChildFrame* active = ActiveChildFrame();
    const int test = active ? ResultCurvesTestForTitle(active->title()) : 0;
    CDlgResultCurves dlg(static_cast<unsigned>(test), this);
    dlg.exec();
  });
  SetHandler(ShowTestFormOfSummary, [this] {
    CChildFrame* active = ActiveChildFrame();
    if (!active) return;
    // An id of 0 means that the title belongs to no summary with a test form, and nothing happens.
    // Otherwise the form is opened through OnCommand, with the same checks as from the menu.
    if (const int id = TestFormCommandForSummaryTitle(active->title())) OnCommand(static_cast<unsigned>(id));
  });
  // Projects as a whole: the maintenance service asks its own questions and
  // shows its own file choosers and messages.
  SetHandler(ProjectBackup, [this] { ProjectMaintenance(this).BackupOpenProject(); });
  // The project list form stays open across project changes; it shows what a restore or import brought.
  const auto refreshProjectList = [] {
    QWidget* view = nullptr;
    if (theApp().FindViewByTitle(QStringLiteral("工程信息表"), &view, false))
      if (auto* form = dynamic_cast<IFormView*>(view)) form->RefreshGrid();
  };
  SetHandler(ProjectRestore, [this, refreshProjectList] {
    ProjectMaintenance(this).RestoreProjects();
    refreshProjectList();
  });
  SetHandler(ConfigBackup, [this] { ProjectMaintenance(this).BackupConfig(); });
  SetHandler(ConfigRestore, [this] { ProjectMaintenance(this).RestoreConfigCommand(); });
  SetHandler(ProjectImport, [this, refreshProjectList] {
    ProjectMaintenance(this).ImportProjects();
    refreshProjectList();
  });
  SetHandler(ViewSpecimenOrder, [this] { OnViewSpecimenOrder(); });
  SetHandler(ExportSurveyInterface, [this] { OnExportSurveyInterface(); });
  SetHandler(ImportStdConsolidation, [this] { interfaceimport::RunInterfaceImport(this, interfaceimport::Consolidation); });
  SetHandler(ImportStdTriaxial, [this] { interfaceimport::RunInterfaceImport(this, interfaceimport::Triaxial); });
  SetHandler(ImportStdDirectShear, [this] { interfaceimport::RunInterfaceImport(this, interfaceimport::DirectShear); });
  // The instrument imports share one entry point. The id is captured by value, so each handler
  // keeps its own command after the loop.
  for (unsigned id : instrimport::Commands()) SetHandler(id, [this, id] { instrimport::RunCommand(this, id); });
  // Turns the result of OpenProject into yes or no. Yes also covers a project that was already
  // open; no covers one that was not found and a switch stopped because the user kept a form.
  ProjectMaintenance::SetOpenProjectHandler(
      [this](const QString& number, const QString& name, int id) { return OpenProject(number, name, id) != 0; });
  // The dialogs sit behind function members, so OnProjectNew and OnProjectOpen do not depend on
  // the dialog classes. The outputs are written only after the dialog was accepted; on false the
  // caller's values are untouched.
  m_newProjectDialog = [this](QString* number, QString* name, int* id) {
    CDlgNewProject dlg(this);
    if (dlg.exec() != QDialog::Accepted) return false;
    *number = dlg.ProjectNumber();
    *name = dlg.ProjectName();
    *id = dlg.ProjectId();
    return true;
  };
  m_openProjectDialog = [this](QString* number, QString* name, int* id) {
    CDlgOpenProject dlg(this);
    if (dlg.exec() != QDialog::Accepted) return false;
    *number = dlg.ProjectNumber();
    *name = dlg.ProjectName();
    *id = dlg.ProjectId();
    return true;
  };
}

// ------------------------------------------------------------------ status and messages

void CMainFrame::SetStatusText(const QString& text) {
  statusBar()->showMessage(text);
  // Painted at once, because callers set the text just before long work that does not return to
  // the event loop. Without this the text might show only after the work is over.
  statusBar()->repaint();
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
  if (pane == 0) return SetStatusText(text);
  // Pane numbers outside 0 to 3 are ignored, and PaneText returns an empty string for them.
  if (pane >= 1 && pane <= m_panes.size()) m_panes[pane - 1]->setText(text);
}

QString CMainFrame::PaneText(int pane) const {
  if (pane == 0) return statusBar()->currentMessage();
  return pane >= 1 && pane <= m_panes.size() ? m_panes[pane - 1]->text() : QString();
}

void CMainFrame::OnOutputMessage(const QString& line) { m_wndOutput->AddLine(line); }

void CMainFrame::OnViewMessageBar() { m_wndOutput->setVisible(!m_wndOutput->isVisible()); }
void CMainFrame::OnViewNavigatorBar() { m_wndNavigator->setVisible(!m_wndNavigator->isVisible()); }
void CMainFrame::OnViewHelpBar() { m_wndHelp->setVisible(!m_wndHelp->isVisible()); }

// ------------------------------------------------------------------ projects

void CMainFrame::OnProjectNew() {
  QString number, name;
  int id = -1;
  if (!m_newProjectDialog || !m_newProjectDialog(&number, &name, &id)) return;
  if (!OpenProject(number, name, id)) return;
  // Without a settings file there is no recent list to update, and the specimen form is not opened
  // either, although the project itself stays open.
  if (theApp().GetIniFile().isEmpty()) return;
  UpdateRecentProjects();
  OnSpecimenData();
}

void CMainFrame::OnProjectOpen() {
  QString number, name;
  int id = -1;
  if (!m_openProjectDialog || !m_openProjectDialog(&number, &name, &id)) return;
  if (!OpenProject(number, name, id)) return;
  UpdateRecentProjects();
}

void CMainFrame::UpdateRecentProjects() {
  // Must run after OpenProject, since it files the project now open in theApp(). Slots PROJECT0 to
  // PROJECT3 hold ids, newest first. With 5, 8, 2, 9 stored, opening 2 gives 2, 5, 8, 9, while
  // opening 7 gives 7, 5, 8, 2 and drops 9.
  const QString ini = theApp().GetIniFile();
  if (ini.isEmpty()) return;
  const QString section = QStringLiteral("OPEN");
  QList<int> list;
  for (int i = 0; i < 4; ++i) {
    const QString v = profile::getString(section, QStringLiteral("PROJECT%1").arg(i), QString(), ini);
    // Reading stops at the first empty slot; ids stored after a gap do not enter the list.
    if (v.isEmpty()) break;
    list << static_cast<int>(text::parseLeadingNumber(v));
  }
  const int at = list.indexOf(theApp().Project().id);
  if (at >= 0) {
    list.move(at, 0);
  } else {
    list.prepend(theApp().Project().id);
    if (list.size() > 4) list.removeLast();
  }
  for (int i = 0; i < list.size(); ++i)
    profile::writeString(section, QStringLiteral("PROJECT%1").arg(i), QString::number(list[i]), ini);
}

int CMainFrame::OpenProject(const QString& number, const QString& name, int id) {
  // Projects are compared by number, not by id, as the caller may pass -1 for the id. The test for
  // an empty number keeps the state without a project from matching an empty argument. Returns 1
  // here, because the wanted project is open.
  if (!theApp().Project().number.isEmpty() && theApp().Project().number == number) {
    AfxMessageBox(msg::kAlreadyOpen);
    return 1;
  }
  QString no = number, nm = name;
  // A project that cannot be found leaves the open one open.
  if (id == -1) {
    // An id of -1 asks for a lookup by number, and this happens before the open project is closed.
    // A failed query and a missing row give the same message. Number and name are then taken from
    // the row found, so the caller may leave the name empty.
    CADORecordset rs(&theApp().m_dbProject);
    if (!rs.Open(QStringLiteral("select GCSY,GCBH,GC_GCMC from GongCheng where GCBH = ?"), {number}) || rs.IsEOF()) {
      AfxMessageBox(msg::kProjectDeleted);
      return 0;
    }
    id = rs.GetInt(QStringLiteral("GCSY"), -1);
    no = rs.GetString(QStringLiteral("GCBH"));
    nm = rs.GetString(QStringLiteral("GC_GCMC"));
  }
  // A form kept open at the question about its pending row keeps the open
  // project open too: the switch stops and nothing changes.
  if (theApp().Project().IsOpen() && !OnProjectClose()) return 0;
  theApp().SetProject({id, no, nm, theApp().Project().configSet});
  ShowOpenProject();
  if (m_wndNavigator->isHidden()) {
    m_wndNavigator->show();
    m_wndNavigator->raise();
  }
  // Typing into a project that cannot be stored would lose every reading.
  if (const QString line = common::projectCannotWriteLine(theApp().m_dbProject, no); !line.isEmpty())
    OutputMessage(line);
  // Listeners are told last, when theApp() already holds the new project and the frame shows it,
  // so they can read either one.
  ProjectChange change;
  change.kind = ProjectChange::Opened;
  change.project = id;
  theApp().NotifyProjectChanged(change);
  return 1;
}

void CMainFrame::ShowOpenProject() {
  const auto& p = theApp().Project();
  // The texts must be set before the widths below, which are measured from them. Example: "工程编号:
  // A12" has four Chinese characters of two GBK bytes each and five single bytes, 13 in all, so
  // the pane gets at least 91 pixels.
  SetPaneText(1, QStringLiteral("工程名称: %1").arg(p.name));
  SetPaneText(2, QStringLiteral("工程编号: %1").arg(p.number));
  // Each pane takes 7 pixels per byte of its text, so a long name shows whole.
  for (int pane : {1, 2}) m_panes[pane - 1]->setMinimumWidth(7 * static_cast<int>(text::toGbk(PaneText(pane)).size()));
  const QString ini = theApp().GetIniFile();
  // These three keys name the open project in the settings file. finishProjectClose sets them back
  // to -1 and two empty texts, so a change to the keys has to be made in both places.
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QString::number(p.id), ini);
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), p.number, ini);
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), p.name, ini);
  m_wndNavigator->FillTree(p.name.isEmpty() ? p.number : QStringLiteral("%1(%2)").arg(p.number, p.name));
  // Used by UpdateFrameTitle while no form is active. For number A12 and name Dam the title ends
  // in "A12 Dam", while the tree root above reads "A12(Dam)"; without a name both show only the
  // number.
  m_strProjectCaption = p.name.isEmpty() ? p.number : QStringLiteral("%1 %2").arg(p.number, p.name);
  UpdateFrameTitle();
  UpdateCommandUI();
}

bool CMainFrame::OnProjectClose() {
  // Every form but the project table closes; a pending row is asked about
  // as closing the form would, so no typed reading is lost with the project.
  // A form the user keeps (Cancel, or No to dropping a row that cannot be
  // written) stops the close: left open under no project, or under the next
  // one, its rows would be stored under a project that is not the one shown.
  for (CChildFrame* f : ChildFrames()) {
    if (f->title() == QStringLiteral("工程信息表")) continue;
    // The question is asked here and the form then closed without a second one. When the user
    // refuses, forms closed earlier in the loop stay closed, but the project remains open because
    // finishProjectClose is not reached.
    if (!f->CanCloseFrame()) return false;
    f->CloseWithoutQuestion();
  }
  finishProjectClose();
  return true;
}

void CMainFrame::CloseProjectDeletedElsewhere() {
  // Unlike OnProjectClose this asks nothing and cannot be stopped, since the rows have no project
  // left to go to. The frames are collected first so that both loops below work on the same set.
  QList<CChildFrame*> closing;
  for (CChildFrame* f : ChildFrames())
    if (f->title() != QStringLiteral("工程信息表")) closing << f;
  // Every pending row goes first: a form coming to the front as another
  // closes would otherwise try to write the rows of the others.
  for (CChildFrame* f : closing) {
    IFormView* form = f->form();
    if (!form || !form->HasPendingEdit()) continue;
    // The description must be fetched before the edit is cancelled, while there is still a pending
    // row to describe.
    const QString what = form->DescribePendingEdit();
    form->CancelPendingEdit();
    OutputMessage(msg::kGoneRowDropped.arg(f->title(), what.isEmpty() ? msg::kPendingRow : what));
  }
  for (CChildFrame* f : closing) f->CloseWithoutQuestion();
  finishProjectClose();
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The event arrives both when the window becomes active and when it loses that state;
  // isActiveWindow picks the first case. A user who returns from another program sees its changes
  // without waiting for the timer.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) theApp().FollowOtherPrograms();
}

void CMainFrame::finishProjectClose() {
  for (int pane = 1; pane <= 3; ++pane) SetPaneText(pane, QString(7, QLatin1Char(' ')));
  m_wndNavigator->ClearTree();
  // The id is kept before SetProject overwrites it with -1, so that the notice at the end can tell
  // listeners which project was closed.
  const int closed = theApp().Project().id;
  theApp().SetProject({-1, QString(), QString(), 0});
  g_nDbType = 0;
  const QString ini = theApp().GetIniFile();
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("-1"), ini);
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QString(), ini);
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QString(), ini);
  m_strProjectCaption.clear();
  UpdateFrameTitle();
  UpdateCommandUI();
  // Sent after project, settings and title are reset: a listener that asks theApp() finds no open
  // project and has to take the old id from the notice.
  ProjectChange change;
  change.kind = ProjectChange::Closed;
  change.project = closed;
  theApp().NotifyProjectChanged(change);
}

void CMainFrame::UpdateFrameTitle() {
  const QString app = g_strAppTitle.isEmpty() ? QStringLiteral("Orvane土工试验处理系统PEDA") : g_strAppTitle;
  // The active form's title follows the frame's own title, as the document
  // title follows it in the caption of a multiple-document frame.
  if (CChildFrame* f = ActiveChildFrame()) {
    setWindowTitle(QStringLiteral("Orvane土工试验处理系统%1 - [%2]")
                       .arg(g_strVersion.isEmpty() ? QStringLiteral("3.5") : g_strVersion, f->title()));
    return;
  }
  // Without an active form, the project caption follows the application title in brackets; without
  // a project, the application title stands alone.
  setWindowTitle(m_strProjectCaption.isEmpty() ? app : QStringLiteral("%1 - [%2]").arg(app, m_strProjectCaption));
}

void CMainFrame::OnExportSurveyInterface() {
  // The export reads what the forms have saved: every form closes first, a
  // pending row asked about as closing it would; Cancel there stops the export.
  for (CChildFrame* f : ChildFrames()) {
    // The project table closes here too, unlike in OnProjectClose, while the project itself stays
    // open. A refusal ends the export before anything is generated, but forms already closed are
    // not reopened.
    if (!f->CanCloseFrame()) return;
    f->CloseWithoutQuestion();
  }
  SetPaneText(0, QStringLiteral("正在生成Orvane勘察接口文件..."));
  {
    // The exporter works on the project and configuration set that are open now. Its block ends
    // before the status text returns to ready, so its destructor has run by then.
    CInvestigationExport exporter(&theApp().m_dbProject, &theApp().m_dbConfig, theApp().Project().id,
                                  theApp().Project().configSet);
    exporter.m_strVersion = g_strVersion;
    exporter.Export();
  }
  SetPaneText(0, QStringLiteral("就绪"));
}

void CMainFrame::OpenImportedProject(const QString& number, int id) {
  const QString ini = theApp().GetIniFile();
  if (ini.isEmpty()) return;
  // Passing -1 makes OpenProject look the number up in the database and take the name from there;
  // the id argument is used only for the recent list.
  if (!OpenProject(number, QString(), -1)) return;
  // The imported project goes into the last recent slot and replaces what stood there. The other
  // three slots keep their places, since UpdateRecentProjects is not called on this path.
  profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT3"), QString::number(id), ini);
}

// ------------------------------------------------------------------ forms

QList<CChildFrame*> CMainFrame::ChildFrames() const {
  // Returns a separate list, so callers can close frames while they go through it without
  // disturbing the loop. Subwindows that are not a CChildFrame are left out.
  QList<CChildFrame*> out;
  for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
    if (auto* f = qobject_cast<CChildFrame*>(w)) out << f;
  return out;
}

CChildFrame* CMainFrame::ActiveChildFrame() const {
  // The current one also while the main window itself is not the active window.
  return qobject_cast<CChildFrame*>(m_pMdiArea->currentSubWindow());
}

IFormView* CMainFrame::ActiveForm() const {
  CChildFrame* f = ActiveChildFrame();
  return f ? f->form() : nullptr;
}

CChildFrame* CMainFrame::FindFrameByTitle(const QString& title) const {
  // Titles serve as the identity of a form window; with two equal titles the first in the area's
  // list wins.
  for (CChildFrame* f : ChildFrames())
    if (f->title() == title) return f;
  return nullptr;
}

namespace {
// The specimen flag a test title is checked against: a test form's title
// its form's flag (cmd::formFlag). The fine-grained moisture form's own title
// thus tests SY_HSLCJT, while its command checks under the oven-drying
// title. The check also knows the summaries of the tests below by their
// titles, and the swelling test without load, which has a menu entry but no
// form and so no row in the catalogue.
QString specimenFlagOfTitle(const QString& title) {
  using labtest::LabTest;
  static const LabTest kSummariesChecked[] = {LabTest::Organic, LabTest::Expansive, LabTest::Permeability,
                                              LabTest::RockStrength};
  // Answered before the catalogue search, which could not find this title. It borrows the first
  // flag of the expansive soil test.
  if (title == QStringLiteral("无荷载膨胀率")) return labtest::Get(LabTest::Expansive).flags.value(0);
  const labtest::Test* test = labtest::FindByTitle(title);
  if (!test) return {};
  for (const labtest::Form& f : test->forms)
    if (f.title == title) return cmd::formFlag(f.command);
  // Reached when the title belongs to a test but to none of its forms, as a summary's title does.
  // Only the four tests listed answer with their first flag; for the others the empty result makes
  // CheckProjectHasTest count 0.
  for (LabTest checked : kSummariesChecked)
    if (checked == test->id) return test->flags.value(0);
  return {};
}
}  // namespace

int CMainFrame::CheckProjectHasTest(const QString& title) {
  // An unknown title, a column missing from ShiYang, a failed query and a project without marked
  // specimens all end in count 0, and so in the message box. Callers need not show one of their
  // own.
  const QString flag = specimenFlagOfTitle(title);
  int count = 0;
  if (!flag.isEmpty() && theApp().m_dbProject.FieldExists(QStringLiteral("ShiYang"), flag)) {
    // A column name cannot be bound as a parameter, so the flag is placed into the SQL text. It
    // comes from the test catalogue and is first checked against the table; the project id is
    // bound as usual.
    CADORecordset rs(&theApp().m_dbProject);
    if (rs.Open(QStringLiteral("Select ZKBH FROM ShiYang WHERE GCSY = ? and %1<>0").arg(flag), {theApp().Project().id}))
      count = rs.GetRecordCount();
  }
  if (count == 0) AfxMessageBox(msg::kNoSpecimen.arg(title));
  return count;
}

void CMainFrame::OpenCommandForm(const Command& c) {
  // Only commands with a specimen flag are checked, and this comes before the search for an open
  // form: once no specimen is marked for the test any more, the command shows the message even if
  // its form is still open.
  const bool isTest = !c.flag.isEmpty();
  if (isTest && CheckProjectHasTest(c.checkTitle.isEmpty() ? c.formTitle : c.checkTitle) == 0) return;
  // A form is not opened twice under one title. The reload goes to the active window, so it
  // reaches the right form only when the one found is also the active one.
  if (theApp().FindViewByTitle(c.formTitle, nullptr, true)) {
    if (c.reloadWhenOpen) RefreshActiveView();
    return;
  }
  QString cls = c.formClass;
  unsigned storedId = c.storedId ? c.storedId : c.id;
  // The two arrays are paired by index and must stay in the same order. Example: the key
  // ShowNewMode_MD matches at i = 1, so g_nShowNewMode_MD is written to the settings. If it is not
  // 0 and the standard class is registered, that class and its id replace the usual ones;
  // otherwise the command's own form opens.
  if (!c.modeKey.isEmpty()) {
    int* modes[] = {&g_nShowNewMode_HSL, &g_nShowNewMode_MD, &g_nShowNewMode_BZ, &g_nShowNewMode_JXHSL_CT, &g_nShowNewMode_JXHSL_ZJ};
    const char* keys[] = {"ShowNewMode_HSL", "ShowNewMode_MD", "ShowNewMode_BZ", "ShowNewMode_JXHSL_CT", "ShowNewMode_JXHSL_ZJ"};
    for (int i = 0; i < 5; ++i) {
      if (c.modeKey != QLatin1String(keys[i])) continue;
      profile::writeString(QStringLiteral("XUANXIANG"), c.modeKey, QString::number(*modes[i]), theApp().GetIniFile());
      if (*modes[i] != 0 && IsFormClassRegistered(c.standardClass)) {
        cls = c.standardClass;
        storedId = c.standardId;
      }
    }
  }
  OpenFormView(cls, c.formTitle, storedId, c.waitText);
}

void CMainFrame::OpenFormView(const QString& className, const QString& title, unsigned commandId, const QString& waitText) {
  // Override cursors form a stack in Qt, so each one set must be restored once. A return added
  // between here and the end of the function would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The form reads its grid when it is first shown: the wait text stays up
  // until then. A wait dialog already up belongs to a longer operation.
  const bool ownWait = !waitText.isEmpty() && !IsWaitDialogShown();
  if (ownWait) {
    ShowWaitDialog();
    SetWaitText(waitText);
  }
  // Set before the form is created, so that its constructor can already read the command id and
  // title from theApp().
  theApp().m_nFormCommandId = commandId;
  theApp().m_strFormTitle = title;
  QWidget* form = CreateFormByClass(className);
  // If no form could be created, no window is added, but the wait dialog and the cursor are still
  // put back below.
  if (form) {
    auto* frame = new CChildFrame(form, title);
    m_pMdiArea->addSubWindow(frame);
    frame->showMaximized();
    m_pMdiArea->setActiveSubWindow(frame);
  }
  if (ownWait) CloseWaitDialog();
  QApplication::restoreOverrideCursor();
}

void CMainFrame::RefreshActiveView() {
  if (IFormView* f = ActiveForm()) f->RefreshGrid();
}

void CMainFrame::OnSpecimenData() {
  // The form is skipped if its class is not registered, yet the hints on characters to avoid in
  // borehole and specimen numbers are still written to the output bar.
  if (const Command* c = findCommand(SpecimenData); c && IsFormClassRegistered(c->formClass)) OpenCommandForm(*c);
  OutputMessage(QStringLiteral("钻孔编号或试样编号中请勿包含下面这些字符:"));
  OutputMessage(QStringLiteral("!、@、 $、 #、 ^、 -"));
  OutputMessage(QStringLiteral("空格-空格 这种字符组合请不要使用"));
}

void CMainFrame::OnFeeSummary() {
  SetPaneText(0, QStringLiteral("正在生成土工试验收费汇总表..."));
  // The result of findCommand is used directly, so FeeSummary has to stay in the command table.
  // The same holds for OnOpenFeeSummary.
  OpenCommandForm(*findCommand(FeeSummary));
  SetPaneText(0, QStringLiteral("就绪"));
}

void CMainFrame::OnOpenFeeSummary() {
  // Looks first whether the fee table has rows for this project and opens the form only then. A
  // failed query and an empty table get different messages, as only the second is cured by
  // generating the summary.
  CADORecordset rs(&theApp().m_dbProject);
  if (!rs.Open(QStringLiteral("SELECT * FROM ShouFei WHERE GCSY = ?"), {theApp().Project().id})) {
    AfxMessageBox(msg::kNoFeeTable);
    return;
  }
  if (rs.GetRecordCount() < 1) {
    AfxMessageBox(msg::kFeeTableEmpty);
    return;
  }
  OpenCommandForm(*findCommand(FeeSummary));
}

// ------------------------------------------------------------------ maintenance and help

void CMainFrame::OnDbWizard() {
  // The old project has to go first, because it would not belong to the databases chosen next. It
  // stays closed even if the wizard is then cancelled or changes nothing.
  if (theApp().Project().IsOpen()) {
    if (AfxMessageBox(msg::kWizardCloseProject, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (!OnProjectClose()) return;
  }
  // The wizard empties the recent list when the paths change; a failed
  // reconnect puts it back together with the old connection.
  const QString ini = theApp().GetIniFile();
  QStringList recent;
  for (int i = 0; i < 4; ++i) recent << profile::getString(QStringLiteral("OPEN"), QStringLiteral("PROJECT%1").arg(i), QString(), ini);
  CDlgDbWizard dlg(this);
  if (m_runWizard ? !m_runWizard(dlg) : dlg.exec() != QDialog::Accepted) return;
  // With both paths unchanged there is nothing to reconnect, and the current connection is kept.
  if (dlg.m_strProjectDb == dlg.m_strOldProjectDb && dlg.m_strConfigDb == dlg.m_strOldConfigDb) return;
  QString why;
  if (!theApp().ReconnectDatabases(&why)) {
    // Only the slots that held something are written back; empty ones are skipped.
    for (int i = 0; i < 4; ++i)
      if (!recent[i].isEmpty()) profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT%1").arg(i), recent[i], ini);
    AfxMessageBox(why.isEmpty() ? msg::kWizardReconnectFailed : msg::kWizardReconnectFailed + QLatin1Char('\n') + why);
  }
}

void CMainFrame::OnViewSpecimenOrder() {
  if (theApp().Project().IsOpen() && !ChildFrames().isEmpty()) {
    if (AfxMessageBox(QStringLiteral("设置试样排列方式之前程序将自动关闭打开的窗口，\n没有保存的曲线结果可能会丢失!\n继续吗？"),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    // Each close asks about its own pending row, so the user can still keep a form after agreeing
    // to the question above.
    for (CChildFrame* f : ChildFrames()) f->close();
    // Lets the closed frames leave the MDI area before they are counted; otherwise one still
    // waiting to be deleted could pass for a form the user kept.
    QCoreApplication::processEvents();
    if (!ChildFrames().isEmpty()) return;  // a form kept its pending row open
  }
  CDlgSortOrder dlg(this);
  if (dlg.exec() != QDialog::Accepted) return;
  ProjectMaintenance::ApplySpecimenOrder(dlg.m_nSort);
}

void CMainFrame::OnHelpManual() {
  const QString path = common::manualPath();
  ui::openWithDesktop(path, common::manualMissingText(path), common::manualNotOpenedText(path));
}

void CMainFrame::OnWindowManager() {
  QDialog dlg(this);
  dlg.setWindowTitle(QStringLiteral("窗口管理"));
  auto* lay = new QVBoxLayout(&dlg);
  auto* list = new QListWidget(&dlg);
  list->setObjectName(QStringLiteral("windowList"));
  const QList<CChildFrame*> frames = ChildFrames();
  for (CChildFrame* f : frames) list->addItem(f->title());
  lay->addWidget(list);
  auto* buttons = new QDialogButtonBox(&dlg);
  QPushButton* activate = buttons->addButton(QStringLiteral("激活(&A)"), QDialogButtonBox::AcceptRole);
  QPushButton* closeWin = buttons->addButton(QStringLiteral("关闭窗口(&C)"), QDialogButtonBox::ActionRole);
  // The button has the reject role, so it merely closes the dialog without activating a window.
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::RejectRole);
  lay->addWidget(buttons);
  // The lambda captures local variables by reference. This holds because dlg lives on the stack
  // and exec returns only when the dialog is closed. Without a selection currentRow is -1: no
  // window is activated, but the dialog still closes.
  connect(activate, &QPushButton::clicked, &dlg, [&] {
    const int row = list->currentRow();
    if (row >= 0 && row < frames.size()) m_pMdiArea->setActiveSubWindow(frames[row]);
    dlg.accept();
  });
  connect(closeWin, &QPushButton::clicked, &dlg, [&] {
    const int row = list->currentRow();
    if (row >= 0 && row < frames.size() && frames[row]->close()) delete list->takeItem(row);
  });
  connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  dlg.resize(360, 260);
  dlg.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Each form asks about its pending row as it closes. The first refusal keeps the program running
  // with the forms not yet closed. finishProjectClose is not called on this path, so the settings
  // go on naming the project that was open.
  for (CChildFrame* f : ChildFrames())
    if (!f->close()) {
      event->ignore();
      return;
    }
  QMainWindow::closeEvent(event);
}
