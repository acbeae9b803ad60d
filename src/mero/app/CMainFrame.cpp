/*
 * Builds the main window around an MDI area and carries its commands from trigger to effect. One
 * QAction per command id is shared by the menus, the toolbars and the keyboard. A triggered action
 * goes through SendCommand, which checks that the command is enabled, rereads the project where
 * the command needs it, hands over to onCommand and then refreshes the interface. UpdateCommandUI
 * derives the menu bar, enabled states, check marks and recent files from the active document, and
 * runs after commands, on window switches and on a timer. The actions have to exist before the
 * toolbars and menus, which look them up by id.
 */
#include "mero/app/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "common/HelpManual.h"
#include "common/InstallFolder.h"
#include "common/ProgramMessages.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CRTFDoc.h"
#include "mero/app/TableEditing.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/core/TableFile.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridCtrl.h"
#include "platform/text/Encoding.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/MessageBox.h"

using namespace merocmd;

namespace {

QIcon standardIcon(QStyle::StandardPixmap p) { return QApplication::style()->standardIcon(p); }

// Ids without a case get a null QIcon, so their actions carry text alone.
QIcon iconFor(unsigned id) {
  switch (id) {
    case FileOpen: return standardIcon(QStyle::SP_DialogOpenButton);
    case OpenTemplate: return standardIcon(QStyle::SP_FileDialogStart);
    case FileSave: return standardIcon(QStyle::SP_DialogSaveButton);
    case FilePrint: return standardIcon(QStyle::SP_FileIcon);
    case FilePrintPreview: return standardIcon(QStyle::SP_FileDialogContentsView);
    case AppAbout: return standardIcon(QStyle::SP_MessageBoxInformation);
    case ReturnToMain: return standardIcon(QStyle::SP_ArrowBack);
    case EditCopy: return standardIcon(QStyle::SP_FileLinkIcon);
    case EditPaste: return standardIcon(QStyle::SP_DialogApplyButton);
    default: return QIcon();
  }
}

// A status-bar pane is 7 pixels per byte of its text.
int paneWidth(const QString& text) { return 7 * static_cast<int>(text::toGbk(text).size()); }

}  // namespace

// The order matters: buildActions and the recent-file actions come before the toolbar layouts and
// buildMenus, which place those actions. The status panes are created before SetProjectPanes
// writes to them, and the closing UpdateCommandUI needs both toolbars.
CMainFrame::CMainFrame() {
  setWindowTitle(g_strMeroTitle);
  m_pMdi = new QMdiArea(this);
  m_pMdi->setViewMode(QMdiArea::SubWindowView);
  m_pMdi->setBackground(QColor(160, 160, 160));
  setCentralWidget(m_pMdi);
  buildActions();
  // Four slots for recent files, hidden until UpdateCommandUI has paths for them. Their triggers
  // bypass SendCommand, so the lambda calls BeginCommand and UpdateCommandUI itself. The captured
  // i is the index into the recent list: slot 0 opens the first file.
  for (int i = 0; i < 4; ++i) {
    auto* a = new QAction(this);
    a->setVisible(false);
    connect(a, &QAction::triggered, this, [this, i] {
      BeginCommand();
      theMeroApp().OpenRecentFile(i);
      UpdateCommandUI();
    });
    m_mruActions.push_back(a);
  }
  m_pToolBar = addToolBar(QStringLiteral("标准工具条"));
  m_pToolBar->setObjectName(QStringLiteral("StandardToolBar"));
  // The customise button closes the standard toolbar, whatever its buttons.
  m_pCustomizeButton = new QToolButton(m_pToolBar);
  m_pCustomizeButton->setObjectName(QStringLiteral("customizeButton"));
  m_pCustomizeButton->setArrowType(Qt::DownArrow);
  m_pCustomizeButton->setAutoRaise(true);
  m_pCustomizeButton->setPopupMode(QToolButton::InstantPopup);
  m_pCustomizeButton->setToolTip(QStringLiteral("自定义..."));
  auto* customizeMenu = new QMenu(m_pCustomizeButton);
  connect(customizeMenu->addAction(QStringLiteral("自定义...")), &QAction::triggered, this,
          [this] { SendCommand(ViewCustomize); });
  m_pCustomizeButton->setMenu(customizeMenu);
  // addWidget returns the action that stands for the button in the toolbar. It is kept so that
  // ApplyToolbarLayout can put the button back after laying out the other actions.
  m_pCustomizeButtonAction = m_pToolBar->addWidget(m_pCustomizeButton);
  // The record toolbar on a row of its own: the standard toolbar, with its
  // customise button at the end, needs the whole width.
  addToolBarBreak();
  m_pRecordToolBar = addToolBar(QStringLiteral("试验记录工具条"));
  m_pRecordToolBar->setObjectName(QStringLiteral("RecordToolBar"));
  for (const toolbarlayout::Toolbar& t : CustomizableToolbars()) ApplyToolbarLayout(t.id);
  buildMenus();
  m_pNamePane = new QLabel(this);
  m_pNumberPane = new QLabel(this);
  statusBar()->addPermanentWidget(m_pNamePane);
  statusBar()->addPermanentWidget(m_pNumberPane);
  SetProjectPanes(QString(), QString());
  connect(m_pMdi, &QMdiArea::subWindowActivated, this, [this] { UpdateCommandUI(); });
  // Commands follow the state as the framework's idle update does.
  auto* idle = new QTimer(this);
  // A state change that neither a command nor a window switch reports shows up at the next tick,
  // about a quarter of a second later at most while the event loop is idle.
  idle->setInterval(250);
  connect(idle, &QTimer::timeout, this, [this] { UpdateCommandUI(); });
  idle->start();
  UpdateCommandUI();
}

CMainFrame::~CMainFrame() = default;

// Fills m_actions, the map from command id to action that menus, toolbars and UpdateCommandUI work
// from. Since each command has a single action, enabling or checking it once changes it wherever
// it appears.
void CMainFrame::buildActions() {
  for (const Command& c : commands()) {
    QString text = c.text;
    // A menu text may carry its shortcut after a tab, and QAction shows shortcuts by itself.
    // "Open\tCtrl+O" has its tab at index 4, so "Open" is left; a text without a tab stays whole.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) text = text.left(tab);
    auto* a = new QAction(iconFor(c.id), text, this);
    QList<QKeySequence> keys;
    for (const QString& k : c.keys) keys << QKeySequence(k);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    if (c.id == ViewStandardToolbar || c.id == ViewRecordToolbar || c.id == ViewStatusBar || c.id == ShowRawData)
      a->setCheckable(true);
    // The prompt shows in the status bar, the part after its line feed as the tooltip.
    if (const QString prompt = commandPrompt(c.id); !prompt.isEmpty()) {
      // For "Opens a file\nOpen" lf is 12: the status tip becomes "Opens a file" and the tooltip
      // "Open". Without a line feed lf is -1, left(-1) returns the whole prompt, and the tooltip
      // keeps Qt's default, taken from the action's text.
      const qsizetype lf = prompt.indexOf(QLatin1Char('\n'));
      a->setStatusTip(prompt.left(lf));
      if (lf >= 0) a->setToolTip(prompt.mid(lf + 1));
    }
    a->setData(c.id);
    // The id is captured by value, so the connection doesn't depend on the loop's reference c.
    connect(a, &QAction::triggered, this, [this, id = c.id] { SendCommand(id); });
    addAction(a);  // keys work while menus are switched
    m_actions.insert(c.id, a);
  }
}

// Turns a tree of entries into a menu, calling itself for submenus at any depth. An entry whose id
// has no action is left out without a message.
void CMainFrame::buildMenu(QMenu* menu, const std::vector<MenuEntry>& entries) {
  for (const MenuEntry& e : entries) {
    if (e.isSeparator()) {
      menu->addSeparator();
    } else if (e.isSubmenu()) {
      buildMenu(menu->addMenu(e.title), e.items);
    } else if (e.id == merocmd::FileMru) {
      // The recent files stand where the entry is; the entry itself shows
      // (disabled) only while the list is empty.
      for (QAction* a : m_mruActions) menu->addAction(a);
      if (QAction* a = action(e.id)) menu->addAction(a);
    } else if (QAction* a = action(e.id)) {
      menu->addAction(a);
    }
  }
  // Connected for each menu and submenu, so the states are recomputed just before it opens instead
  // of being as old as the last timer tick.
  connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
}

// Builds the three menu sets once. The order Frame, Table, Record fixes their positions 0, 1 and 2
// in m_menus, which are the numbers UpdateCommandUI passes to setMenuKind; reordering one side
// means changing the other.
void CMainFrame::buildMenus() {
  for (MenuKind kind : {MenuKind::Frame, MenuKind::Table, MenuKind::Record}) {
    std::vector<QMenu*> tops;
    for (const MenuEntry& top : merocmd::menuBar(kind)) {
      auto* menu = new QMenu(top.title, this);
      buildMenu(menu, top.items);
      // The window list is rebuilt on each opening of this menu, recognised by its exact title. A
      // changed title in the menu table has to be changed here too, or the open windows are no
      // longer listed.
      if (top.title == QStringLiteral("窗口(&W)"))
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowMenu(menu); });
      tops.push_back(menu);
    }
    m_menus.push_back(tops);
  }
  // setMenuKind returns at once when the kind is unchanged, so m_nMenuKind must start at a value
  // other than 0 for this call to fill the menu bar.
  setMenuKind(0);
}

void CMainFrame::setMenuKind(int kind) {
  // UpdateCommandUI calls this on every timer tick. Without the early return the menu bar would be
  // emptied and refilled several times a second, even under an open menu.
  if (kind == m_nMenuKind) return;
  m_nMenuKind = kind;
  QMenuBar* bar = menuBar();
  // Clearing takes the menus off the bar without deleting them: they are children of the frame and
  // are added again when their kind returns.
  bar->clear();
  for (QMenu* menu : m_menus[static_cast<size_t>(kind)]) bar->addMenu(menu);
  // The import's menu item is worded differently in the document windows' menus.
  if (QAction* a = action(ImportSummary))
    a->setText(kind == 0 ? QStringLiteral("导入其它土工试验汇总表数据...") : QStringLiteral("导入其他土工试验汇总表数据..."));
}

QMenuBar* CMainFrame::currentMenuBar() const { return menuBar(); }

// Finds the document that commands act on. Frames already closing are passed over, so a command
// doesn't reach a document on its way out; null means no usable window is left.
CDocumentBase* CMainFrame::activeDocumentBase() const {
  auto* frame = qobject_cast<CChildFrame*>(m_pMdi->activeSubWindow());
  if (frame && !frame->isClosing()) return frame->document();
  // Without an active window (the program in the background) the last one used.
  const auto list = m_pMdi->subWindowList(QMdiArea::ActivationHistoryOrder);
  // Activation history runs from the least to the most recently active window, hence the walk from
  // the back.
  for (auto it = list.crbegin(); it != list.crend(); ++it)
    if (auto* f = qobject_cast<CChildFrame*>(*it); f && !f->isClosing()) return f->document();
  return nullptr;
}

// The cast yields null when the document is of the other kind, so callers test the result to tell
// a table window from a record window.
CMERODoc* CMainFrame::activeDocument() const { return qobject_cast<CMERODoc*>(activeDocumentBase()); }
CRTFDoc* CMainFrame::activeRecord() const { return qobject_cast<CRTFDoc*>(activeDocumentBase()); }

// Decides from the command's rule and the active document whether it may run now. UpdateCommandUI
// uses it to grey out actions and SendCommand to refuse commands, so both follow the same
// conditions. An unknown id counts as disabled.
bool CMainFrame::IsCommandEnabled(unsigned id) const {
  const Command* c = findCommand(id);
  if (!c) return false;
  CMERODoc* doc = activeDocument();
  CMEROView* view = doc ? doc->GetTableView() : nullptr;
  CRTFDoc* record = activeRecord();
  switch (c->rule) {
    case Rule::Always: return true;
    case Rule::Document: return doc != nullptr || record != nullptr;
    case Rule::TableView:
      // A view comes from a document, so past this test doc is not null and the conditions below
      // can use it unchecked. Ids without a condition of their own need just the view.
      if (!view) return false;
      // Storing a summary needs the summary table of an open project; the
      // template commands need a template (one opened from a file to update).
      if (id == ResultsToDb)
        return doc->m_nDocType == kDocTable && doc->m_strTypeName == QLatin1String("HuiZongBiao") &&
               openProject().IsOpen();
      if (id == TplStateToDb) return doc->m_nDocType == kDocTemplate;
      if (id == TplUpdate) return doc->m_nDocType == kDocTemplate && !doc->GetPathName().isEmpty();
      if (id == SaveAsExcel) return doc->m_nDocType == kDocTable;
      if (id == Participation) return view->CanToggleParticipation();
      return true;
    case Rule::Edit: return view && view->IsEditCommandEnabled(id);
    case Rule::RtfView:
      if (!record || !record->GetRtfView()) return false;
      // Record commands need a record view; EditInWord must also be allowed by that view.
      return id != EditInWord || record->GetRtfView()->CanEditInWord();
    case Rule::Grid:
      if (!view || !view->grid()) return false;
      // onCommand uses view->grid() for these three without testing it, relying on the view and
      // grid checks made here.
      if (id == EditCopy) return view->grid()->CanCopy();
      if (id == EditCut) return view->grid()->CanCut();
      if (id == EditPaste) return view->grid()->CanPaste();
      return false;
    case Rule::NoHandler: return false;
  }
  return false;
}

// Brings menus, actions and recent files in line with the current state. A record selects menu set
// 2, a table document 1, no document 0. Check marks are read back from the real toolbars and
// options, which also corrects the toggle Qt makes by itself when a checkable action is triggered.
void CMainFrame::UpdateCommandUI() {
  setMenuKind(activeRecord() ? 2 : activeDocument() ? 1 : 0);
  for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) it.value()->setEnabled(IsCommandEnabled(it.key()));
  if (QAction* a = action(ViewStandardToolbar)) a->setChecked(m_pToolBar->isVisible());
  if (QAction* a = action(ViewRecordToolbar)) a->setChecked(m_pRecordToolBar->isVisible());
  if (QAction* a = action(ViewStatusBar)) a->setChecked(statusBar()->isVisible());
  // The mark is inverted against the option: raw data counts as shown when nShowTJ is 0.
  if (QAction* a = action(ShowRawData)) a->setChecked(g_Options.nShowTJ == 0);
  // The frame can refresh itself while no application object exists; the recent list is then taken
  // as empty.
  const QStringList recent = hasMeroApp() ? theMeroApp().RecentFiles() : QStringList();
  for (int i = 0; i < m_mruActions.size(); ++i) {
    QAction* a = m_mruActions[i];
    a->setVisible(i < recent.size());
    // The path is inserted last, so a percent sign in it isn't taken for a placeholder. The first
    // file, C:/a/b, shows on Windows as "&1 C:\a\b", with 1 as its access key.
    if (i < recent.size()) a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(recent[i])));
  }
  // This must follow the loop over m_actions, which sets the enabled state from the command's
  // rule; the placeholder stays disabled whatever that rule says.
  if (QAction* a = action(merocmd::FileMru)) {
    a->setVisible(recent.isEmpty());
    a->setEnabled(false);
  }
}

namespace {
// The commands that read or write the project's data: each first reads the
// project the main program has open now, which may have changed since the
// last command.
bool commandReadsProject(unsigned id) {
  // Static, so the set is built once, at the first call. A new command that touches project data
  // belongs in this list unless it is a record command, which the search below finds by itself.
  static const QSet<unsigned> ids{
      SummaryGenerate, SummaryOpen, ResultsToDb, FeeGenerate, FeeOpen, ImportSummary,
      SaveAsExcel, Participation, Regenerate, ShowRawData, GenStatistics, GenComprehensive, GenDesign, GenExploration,
      GenStrata, GenDocuments, GenStandardPenetration, GenDynamicPenetration, GenLightDynamic, GenHeavyDynamic,
      GenSuperHeavyDynamic, GenLiquefaction};
  // Every record command reads the project's rows too.
  const auto& records = appcommands::RecordCommands();
  return ids.contains(id) || std::any_of(records.begin(), records.end(),
                                         [id](const appcommands::RecordCommand& r) { return r.command == id; });
}
}  // namespace

// Returns false just when the command is unknown or disabled. True means it was accepted, even if
// it stopped because the project couldn't be read or the user cancelled it. The enabled state is
// tested again here since it may have changed after the last refresh.
bool CMainFrame::SendCommand(unsigned id) {
  if (!IsCommandEnabled(id)) return false;
  BeginCommand();
  // A switched database with documents open has been said: the command stops.
  if (commandReadsProject(id) && hasMeroApp() && !theMeroApp().ReadProjectInfo()) {
    UpdateCommandUI();
    return true;
  }
  onCommand(id);
  UpdateCommandUI();
  return true;
}

// Runs a command that IsCommandEnabled has let through. An active record window gets first
// refusal, then the table view's edit commands, then the general switch; a record command without
// a case of its own falls through to the switch, where doc and view are null.
void CMainFrame::onCommand(unsigned id) {
  CMEROApp& app = theMeroApp();
  CMERODoc* doc = activeDocument();
  CMEROView* view = doc ? doc->GetTableView() : nullptr;
  CRTFDoc* record = activeRecord();
  CRTFView* recordView = record ? record->GetRtfView() : nullptr;
  if (recordView) {
    // The record window's own commands.
    switch (id) {
      case FileSave: record->OnFileSave(); return;
      case FileSaveAs: record->OnFileSaveAs(); return;
      case FilePrint: recordView->OnFilePrint(); return;
      case FilePrintPreview: recordView->OnFilePrintPreview(); return;
      case FilePrintSetup: recordView->PageSetup(); return;
      case EditInWord: recordView->OnEditInWord(); return;
      default: break;
    }
  }
  if (view && tableedit::IsEditCommand(id)) {
    view->OnEditCommand(id);
    return;
  }
  switch (id) {
    case FileNew: appcommands::FileNew(app); break;
    case FileOpen: appcommands::FileOpen(app); break;
    case OpenTemplate: appcommands::OpenTemplateFile(app); break;
    case FileSave:
    case FileSaveAs:
      if (doc) doc->OnFileSave();
      break;
    case FileClose:
      // Closes through the frame, whose close event can still be refused, instead of deleting the
      // document directly.
      if (CDocumentBase* d = activeDocumentBase(); d && d->frame()) d->frame()->close();
      break;
    case PageSetup:
      if (doc) doc->EditPrintOptions();
      break;
    case FilePrint:
      if (view) view->PrintWithDialog();
      break;
    case FilePrintPreview:
      if (view) view->PrintPreview();
      break;
    case FilePrintSetup: appcommands::PrintSetup(app); break;
    // Leads to closeEvent, so leaving by the menu asks about changed documents just as the
    // window's close button does.
    case AppExit: close(); break;
    case EditCopy: view->grid()->CopyToClipboard(); break;
    case EditCut: view->grid()->CutToClipboard(); break;
    case EditPaste: view->grid()->PasteFromClipboard(); break;
    case ViewStandardToolbar: m_pToolBar->setVisible(!m_pToolBar->isVisible()); break;
    case ViewRecordToolbar: m_pRecordToolBar->setVisible(!m_pRecordToolBar->isVisible()); break;
    case ViewCustomize: OnViewCustomize(); break;
    case ViewStatusBar: statusBar()->setVisible(!statusBar()->isVisible()); break;
    case WindowCascade: m_pMdi->cascadeSubWindows(); break;
    case WindowTile: m_pMdi->tileSubWindows(); break;
    case WindowArrange: m_pMdi->tileSubWindows(); break;
    case CloseAll: appcommands::CloseAllDocuments(app); break;
    case HelpTopics: OnHelpTopics(); break;
    case AppAbout: appcommands::ShowAbout(app); break;
    case Options: appcommands::EditOptions(app); break;
    case SummaryGenerate: appcommands::GenSummaryTable(app); break;
    case SummaryOpen: appcommands::OpenSummaryTable(app); break;
    case FeeGenerate: appcommands::GenFeeTable(app); break;
    case FeeOpen: appcommands::OpenFeeTable(app); break;
    case SaveAsExcel:
      if (view) view->OnSaveAsExcel();
      break;
    case ImportSummary: appcommands::ImportOtherResults(app); break;
    case ResultsToDb:
      if (view) view->OnStoreSummaryData();
      break;
    case TplStateToDb:
      if (view) view->OnStoreTemplateState();
      break;
    case Participation:
      // A value's state goes into the project open now: never from another project's table.
      if (doc && doc->m_nProjectId != -1 && doc->m_nProjectId != openProject().id) {
        // With a table of project 3 while project 5 is open, the message names both and nothing is
        // toggled. A table whose m_nProjectId is -1 is exempt from the comparison.
        AfxMessageBox(QStringLiteral("表格<%1>是工程【%2】的表格,当前打开的工程是【%3】,不能设置参不参与!")
                          .arg(doc->GetTitle(), doc->m_strProjectNo, openProject().number),
                      MB_ICONEXCLAMATION);
        break;
      }
      if (view) view->OnToggleParticipation();
      break;
    case TplUpdate:
      // The second button, No, is the default, so pressing Enter by habit leaves the template as
      // it was.
      if (view && AfxMessageBox(QStringLiteral("确定要更新当前模板的数据？"),
                                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        view->UpdateTemplateData();
      break;
    case ReturnToMain: appcommands::ReturnToMainProgram(); break;
    case GenStatistics: appcommands::GenStatisticsTable(app); break;
    case SaveAllModified: appcommands::SaveAllModified(app); break;
    case NewRtfDocument: appcommands::NewEmptyRecord(app); break;
    case HideActiveTable: appcommands::HideActiveTable(app); break;
    case OpenProject: appcommands::OpenInvestigationProject(app); break;
    case EditTplComprehensive: case EditTplStatistics: case EditTplDesign: case EditTplExploration:
    case EditTplStrata: case EditTplDocuments: case EditTplStandardPenetration: case EditTplDynamicPenetration:
    case EditTplLiquefaction:
      // One function serves all the template commands; the slot worked out from the id tells it
      // which template is meant. The generating commands below work the same way.
      appcommands::EditInvestigationTemplate(app, appcommands::InvestigationSlotOfCommand(id));
      break;
    case GenComprehensive: case GenDesign: case GenExploration: case GenStrata: case GenDocuments:
      appcommands::GenInvestigationTable(app, appcommands::InvestigationSlotOfCommand(id));
      break;
    case GenStandardPenetration: case GenDynamicPenetration: case GenLightDynamic: case GenHeavyDynamic:
    case GenSuperHeavyDynamic: case GenLiquefaction:
      appcommands::GenInvestigationSheets(app, appcommands::InvestigationSlotOfCommand(id));
      break;
    default:
      // Record and template commands have no cases: their ids are looked up in two tables, so a
      // new kind needs an entry there, not code here. The loops run each matching entry, so an id
      // should stand in the tables once. An id in neither does nothing.
      for (const appcommands::RecordCommand& r : appcommands::RecordCommands())
        if (r.command == id) appcommands::GenerateTestRecord(app, r.code);
      for (const TemplateKind& k : TemplateKinds())
        if (k.command == id)
          appcommands::NewTableTemplate(app, QString::fromLatin1(k.typeName), QString::fromUtf16(k.title));
      break;
  }
}

// The widths are minimums, recalculated with each text. The label with an empty name is 10 bytes
// in GBK, four characters of two bytes plus colon and space, giving 70 pixels; the name "AB" makes
// it 84.
void CMainFrame::SetProjectPanes(const QString& name, const QString& number) {
  const QString a = QStringLiteral("工程名称: %1").arg(name);
  const QString b = QStringLiteral("工程编号: %1").arg(number);
  m_pNamePane->setText(a);
  m_pNamePane->setMinimumWidth(paneWidth(a));
  m_pNumberPane->setText(b);
  m_pNumberPane->setMinimumWidth(paneWidth(b));
}

QString CMainFrame::projectNamePane() const { return m_pNamePane->text(); }
QString CMainFrame::projectNumberPane() const { return m_pNumberPane->text(); }

void CMainFrame::AddChildFrame(CChildFrame* frame) {
  // The frame has to be in the MDI area before it is shown, so that it is maximised inside the
  // area and not as a window of its own.
  m_pMdi->addSubWindow(frame);
  frame->showMaximized();
  m_pMdi->setActiveSubWindow(frame);
  UpdateCommandUI();
}

// Handles a table request that doesn't come from an action, and so does the BeginCommand and
// UpdateCommandUI steps around it itself. The result is 0 whatever the dispatch does.
qint64 CMainFrame::OnCreateTableRequest(qint64 code) {
  BeginCommand();
  theMeroApp().DispatchTableRequest(static_cast<int>(code));
  UpdateCommandUI();
  return 0;
}

void CMainFrame::ActivateFrame() {
  // Restoring and showing come first, since raising a minimised or hidden window wouldn't bring it
  // into view.
  if (isMinimized()) showNormal();
  if (isHidden()) show();
  raise();
  activateWindow();
}

void CMainFrame::OnHelpTopics() {
  const QString path = common::manualPath();
  ui::openWithDesktop(path, common::manualMissingText(path), common::manualNotOpenedText(path));
}

// Each toolbar is identified by the id of the command that shows or hides it. ApplyToolbarLayout
// and the customise dialog both use these ids and button lists.
std::vector<toolbarlayout::Toolbar> CMainFrame::CustomizableToolbars() {
  const auto list = [](const std::vector<unsigned>& ids) { return QList<unsigned>(ids.begin(), ids.end()); };
  return {{ViewStandardToolbar, QStringLiteral("标准工具条"), list(toolbar())},
          {ViewRecordToolbar, QStringLiteral("试验记录工具条"), list(recordToolbar())}};
}

// Lays out one toolbar from its button list. For an unknown id bar stays null, but no toolbar
// matches either, so Apply isn't called.
void CMainFrame::ApplyToolbarLayout(unsigned toolbarId) {
  QToolBar* bar = toolbarId == ViewStandardToolbar ? m_pToolBar : toolbarId == ViewRecordToolbar ? m_pRecordToolBar : nullptr;
  for (const toolbarlayout::Toolbar& t : CustomizableToolbars())
    if (t.id == toolbarId) toolbarlayout::Apply(bar, t, [this](unsigned id) { return action(id); });
  if (bar == m_pToolBar) {
    // Adding an action the toolbar already holds moves it to the end, so the customise button
    // stays last. Taking a widget's action out of a toolbar hides the widget, hence the show().
    m_pToolBar->addAction(m_pCustomizeButtonAction);
    m_pCustomizeButton->show();
  }
}

// show() returns at once, so the dialog works after this method has ended. It reaches the actions
// and applies layouts through the two callbacks, which capture the frame and need it alive.
void CMainFrame::OnViewCustomize() {
  CDlgToolbarCustomize::Host host{CustomizableToolbars(), [this](unsigned id) { return action(id); },
                                  [this](unsigned id) { ApplyToolbarLayout(id); }};
  (new CDlgToolbarCustomize(this, std::move(host)))->show();
}

// Replaces the context menu that QMainWindow offers for its toolbars. The caller takes ownership
// of the result, so a new menu is built on each call.
QMenu* CMainFrame::createPopupMenu() {
  UpdateCommandUI();
  auto* menu = new QMenu(this);
  buildMenu(menu, toolbarMenu());
  return menu;
}

// Lists the open windows below the menu's fixed entries. Added actions carry a marker property, by
// which the next call finds and removes them, so the list doesn't grow with each opening.
void CMainFrame::fillWindowMenu(QMenu* menu) {
  static const char* const kWindowEntry = "meroWindowEntry";
  for (QAction* a : menu->actions())
    if (a->property(kWindowEntry).toBool()) {
      menu->removeAction(a);
      a->deleteLater();
    }
  QList<QMdiSubWindow*> windows;
  // Creation order keeps a window's number the same when another is activated; numbers move up
  // only when an earlier window goes.
  for (QMdiSubWindow* w : m_pMdi->subWindowList(QMdiArea::CreationOrder))
    if (auto* f = qobject_cast<CChildFrame*>(w); !f || !f->isClosing()) windows << w;
  if (windows.isEmpty()) return;
  QAction* sep = menu->addSeparator();
  // The separator is marked too; otherwise one more would stay behind at each opening.
  sep->setProperty(kWindowEntry, true);
  for (int i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* w = windows[i];
    QString title = w->windowTitle();
    // "[*]" is Qt's placeholder for the modified mark, and windowTitle() returns it unreplaced.
    title.remove(QStringLiteral("[*]"));
    // The first nine are reached by their digit, as in every document program.
    const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title) : QStringLiteral("%1 %2").arg(i + 1).arg(title);
    // A third window titled "Table[*]" appears as "&3 Table", a tenth as "10 Table" without an
    // access key.
    QAction* a = menu->addAction(text);
    a->setProperty(kWindowEntry, true);
    a->setCheckable(true);
    a->setChecked(w == m_pMdi->activeSubWindow());
    // The window may be destroyed before the entry is chosen. QPointer then turns null, and the
    // click does nothing.
    connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
      if (!w) return;
      if (w->isMinimized()) w->showNormal();
      m_pMdi->setActiveSubWindow(w);
      UpdateCommandUI();
    });
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Changed documents ask first; Cancel keeps the program running.
  if (!appcommands::CloseAllDocuments(theMeroApp())) {
    event->ignore();
    return;
  }
  // Written once closing is certain, so a cancelled exit leaves the stored window state alone.
  WriteProfileInt(QStringLiteral("MERO"), QStringLiteral("Maximized"), isMaximized() ? 1 : 0);
  QMainWindow::closeEvent(event);
}
