#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QMdiArea>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/CNavigatorBar.h"
#include "peda/app/COutputBar.h"
#include "peda/core/FormInterface.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/ResultsRequest.h"
#include "peda/core/SharedRoutines.h"
#include "platform/ipc/ProgramServer.h"
#include "platform/profile/Profile.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {
// A form with a grid row that can be left pending, standing in for a test form.
class FakeForm : public QWidget, public IFormView {
 public:
  bool pending = false;
  bool commitOk = true;
  int commits = 0, cancels = 0, refreshes = 0;
  QList<unsigned> commands;
  bool HasPendingEdit() const override { return pending; }
  bool CommitPendingEdit() override {
    ++commits;
    if (commitOk) pending = false;
    return commitOk;
  }
  void CancelPendingEdit() override {
    ++cancels;
    pending = false;
  }
  void RefreshGrid() override { ++refreshes; }
  bool OnCmdMsg(unsigned id) override {
    commands << id;
    return true;
  }
  bool OnUpdateCmdUI(unsigned id, bool* enabled, bool* checked) override {
    if (id != cmd::Refresh) return false;
    *enabled = true;
    *checked = false;
    return true;
  }
};

struct Frame {
  PedaTestApp t;
  CMainFrame frame;
  Frame() {
    t.app().setMainFrame(&frame);
    RegisterFormClass(QStringLiteral("CDlgGrid"), [] { return new FakeForm; });
    RegisterFormClass(QStringLiteral("CDlgHSL"), [] { return new FakeForm; });
    RegisterFormClass(QStringLiteral("CDlgHSLNew"), [] { return new FakeForm; });
  }
  ~Frame() { t.app().setMainFrame(nullptr); }
  FakeForm* activeFake() { return dynamic_cast<FakeForm*>(frame.ActiveForm()); }
};
}  // namespace

TEST(MainFrame, EveryCommandIsReachableAndFollowsItsRule) {
  Frame f;
  // Every command of the table sits in a menu or a toolbar, except those
  // that only forms and the navigator send.
  const QSet<unsigned> sentOnly = {cmd::TestRecordReport, cmd::ResultsSummaryHint, cmd::ShowTestFormOfSummary, cmd::FeeSummary,
                                   cmd::OpenFeeSummary, cmd::OpenResultsSummary, cmd::EditCut, cmd::EditUndo, cmd::EnterRight,
                                   cmd::EnterDown, cmd::BatchModify, cmd::NextPane, cmd::PrevPane};
  const QList<unsigned> inMenus = cmd::menuCommandIds(true);
  for (const cmd::Command& c : cmd::commands()) {
    if (sentOnly.contains(c.id)) continue;
    EXPECT_TRUE(inMenus.contains(c.id)) << c.id << " " << c.text.toStdString();
    EXPECT_NE(f.frame.action(c.id), nullptr) << c.id;
  }
  // Menu entries carry their commands' texts (the menus find the action by id).
  QSet<QString> menuTitles;
  for (QAction* a : f.frame.menuBar()->actions()) menuTitles << a->text();
  EXPECT_TRUE(menuTitles.contains(QStringLiteral("工程管理(&P)")));
  EXPECT_TRUE(menuTitles.contains(QStringLiteral("帮助(&H)")));
  EXPECT_FALSE(menuTitles.contains(QStringLiteral("表格编辑(&E)")));  // no form active

  struct Case { unsigned id; bool withoutProject; bool withProject; };
  // Enabled without a project too, as long as its form is part of the program
  // (other tests of this program may have registered every form).
  const bool fineMoisture = IsFormClassRegistered(QStringLiteral("CDlgHSLCJT"));
  const Case cases[] = {
      {cmd::SpecimenData, false, true},   // needs a project
      {32880, false, true},               // a summary table
      {32790, false, true},               // a test form
      {cmd::ProjectClose, false, true},
      {cmd::ProjectNew, true, true},
      {cmd::ProjectOpen, true, true},
      {cmd::ConfigStaff, true, true},     // configuration tables: always
      {cmd::DbWizard, true, true},
      {cmd::FineMoisture, fineMoisture, fineMoisture},
      {cmd::UnloadedSwell, false, false}, // no handler at all
      {cmd::Refresh, false, false},       // grid command without an active form
      {cmd::HelpTipOfDay, true, true},
      {cmd::ResultsTables, false, true},  // the results program, for the open project
      {cmd::ResultsCurves, false, true},  // curve sheets of the open project
      {cmd::TestRecordReport, false, true},  // the active form's record, for the open project
  };
  for (const Case& c : cases) EXPECT_EQ(f.frame.IsCommandEnabled(c.id), c.withoutProject) << c.id << " without project";
  f.t.createProject(QStringLiteral("P-1"));
  for (const Case& c : cases) EXPECT_EQ(f.frame.IsCommandEnabled(c.id), c.withProject) << c.id << " with project";
  f.frame.UpdateCommandUI();
  EXPECT_TRUE(f.frame.action(cmd::SpecimenData)->isEnabled());
}

TEST(MainFrame, OpenAndCloseProjectWriteSettingsRecentListAndNavigator) {
  Frame f;
  CADODataBase& db = f.t.app().m_dbProject;
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH, GC_GCMC) VALUES (4, 'K-01', '办公楼'), (5, 'K-02', '')")));
  const QString ini = f.t.iniFile();

  ASSERT_EQ(f.frame.OpenProject(QStringLiteral("K-01"), QString(), -1), 1);
  EXPECT_EQ(formHost().Project().id, 4);
  EXPECT_EQ(profile::getString(QStringLiteral("Project"), QStringLiteral("GCSY"), {}, ini), QStringLiteral("4"));
  EXPECT_EQ(profile::getString(QStringLiteral("Project"), QStringLiteral("GCMC"), {}, ini), QStringLiteral("办公楼"));
  EXPECT_EQ(f.frame.PaneText(1), QStringLiteral("工程名称: 办公楼"));
  EXPECT_EQ(f.frame.PaneText(2), QStringLiteral("工程编号: K-01"));
  // As wide as their texts: 7 pixels per GBK byte ("工程名称: 办公楼" is 16 bytes).
  int widened = 0;
  for (QLabel* pane : f.frame.statusBar()->findChildren<QLabel*>()) {
    if (pane->text() == QStringLiteral("工程名称: 办公楼")) widened += pane->minimumWidth() == 7 * 16;
    if (pane->text() == QStringLiteral("工程编号: K-01")) widened += pane->minimumWidth() == 7 * 14;
  }
  EXPECT_EQ(widened, 2);
  QTreeWidget* tree = f.frame.navigatorBar()->tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("K-01(办公楼)"));
  EXPECT_TRUE(tree->topLevelItem(0)->font(0).bold());
  EXPECT_FALSE(f.frame.navigatorBar()->isHidden());

  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("当前工程已经打开!"));
    EXPECT_EQ(f.frame.OpenProject(QStringLiteral("K-01"), QString(), -1), 1);
  }
  // Switching: the first closes, the second's empty name leaves the number as root.
  ASSERT_EQ(f.frame.OpenProject(QStringLiteral("K-02"), QString(), -1), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("K-02"));
  EXPECT_EQ(f.frame.PaneText(1), QStringLiteral("工程名称: "));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("您要打开的工程已经删除,请检查!"));
    EXPECT_EQ(f.frame.OpenProject(QStringLiteral("O'Gone"), QString(), -1), 0);
  }
  // A project that cannot be found leaves the open one open.
  EXPECT_EQ(formHost().Project().number, QStringLiteral("K-02"));
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("K-02"));

  f.frame.OpenProject(QStringLiteral("K-01"), QString(), -1);
  f.frame.OnProjectClose();
  EXPECT_EQ(formHost().Project().id, -1);
  EXPECT_EQ(profile::getString(QStringLiteral("Project"), QStringLiteral("GCSY"), {}, ini), QStringLiteral("-1"));
  EXPECT_EQ(profile::getString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("x"), ini), QString());
  EXPECT_EQ(tree->topLevelItemCount(), 0);
  EXPECT_FALSE(f.frame.navigatorBar()->isHidden());
}

TEST(MainFrame, RecentProjectList) {
  struct Case { const char* name; QStringList before; int opened; QStringList after; };
  const Case cases[] = {
      {"moves to front", {"3", "7", "9"}, 9, {"9", "3", "7"}},
      {"full list drops the last", {"3", "7", "9", "12"}, 5, {"5", "3", "7", "9"}},
      {"after the wizard", {"-1", "-1", "-1", "-1"}, 4, {"4", "-1", "-1", "-1"}},
      {"empty", {}, 2, {"2"}},
      {"gap stops the read", {"3", "", "8", "9"}, 2, {"2", "3", "8", "9"}},
  };
  for (const Case& c : cases) {
    Frame f;
    const QString ini = f.t.iniFile();
    for (int i = 0; i < c.before.size(); ++i) profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT%1").arg(i), c.before[i], ini);
    f.t.app().m_dbProject.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (?, 'X')"), {c.opened});
    f.frame.m_openProjectDialog = [&](QString* no, QString* name, int* id) {
      *no = QStringLiteral("X");
      name->clear();
      *id = c.opened;
      return true;
    };
    f.frame.OnProjectOpen();
    QStringList after;
    for (int i = 0; i < 4; ++i) {
      const QString v = profile::getString(QStringLiteral("OPEN"), QStringLiteral("PROJECT%1").arg(i), QString(), ini);
      if (i >= c.after.size() && v.isEmpty()) break;
      after << v;
    }
    EXPECT_EQ(after, c.after) << c.name;
  }
}

TEST(MainFrame, FormsOpenOnceAskAboutPendingRowsAndTakeGridCommands) {
  Frame f;
  f.t.createProject(QStringLiteral("P-1"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("本工程中尚没有试样要做〖含水率【烘干法】试验〗!"));
    EXPECT_FALSE(f.frame.OnCommand(cmd::MoistureOven) && f.frame.mdiArea()->subWindowList().size() > 0);
  }
  EXPECT_TRUE(f.frame.mdiArea()->subWindowList().isEmpty());
  f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
  g_nShowNewMode_HSL = 0;
  ASSERT_TRUE(f.frame.OnCommand(cmd::MoistureOven));
  ASSERT_EQ(f.frame.ChildFrames().size(), 1);
  EXPECT_EQ(f.frame.ActiveChildFrame()->title(), QStringLiteral("含水率【烘干法】"));
  EXPECT_EQ(f.t.app().m_nFormCommandId, 32790u);  // classic form under its own id
  EXPECT_EQ(profile::getString(QStringLiteral("XUANXIANG"), QStringLiteral("ShowNewMode_HSL"), {}, f.t.iniFile()), QStringLiteral("0"));

  // The same command again only brings the open form forward.
  f.frame.OnCommand(cmd::MoistureOven);
  EXPECT_EQ(f.frame.ChildFrames().size(), 1);

  // A summary table that reloads when opened again.
  f.frame.OnCommand(cmd::MoistureSummary);
  ASSERT_EQ(f.frame.ChildFrames().size(), 2);
  FakeForm* summary = f.activeFake();
  f.frame.OnCommand(cmd::MoistureSummary);
  EXPECT_EQ(summary->refreshes, 1);

  // From a summary table to its test form: the open form comes forward; a
  // title without a test form does nothing.
  EXPECT_EQ(f.frame.ActiveChildFrame()->title(), QStringLiteral("含水率 - 汇总表"));
  f.frame.OnCommand(cmd::ShowTestFormOfSummary);
  EXPECT_EQ(f.frame.ActiveChildFrame()->title(), QStringLiteral("含水率【烘干法】"));
  EXPECT_EQ(f.frame.ChildFrames().size(), 2);
  f.frame.mdiArea()->setActiveSubWindow(f.frame.FindFrameByTitle(QStringLiteral("含水率【烘干法】")));
  f.frame.OnCommand(cmd::ShowTestFormOfSummary);
  EXPECT_EQ(f.frame.ActiveChildFrame()->title(), QStringLiteral("含水率【烘干法】"));
  EXPECT_EQ(f.frame.ChildFrames().size(), 2);
  f.frame.OnCommand(cmd::ResultsSummaryHint);
  EXPECT_EQ(f.frame.PaneText(0), QStringLiteral("正在生成土工试验成果汇总表..."));
  f.frame.mdiArea()->setActiveSubWindow(f.frame.FindFrameByTitle(QStringLiteral("含水率 - 汇总表")));

  // Grid commands go to the active form.
  EXPECT_TRUE(f.frame.IsCommandEnabled(cmd::Refresh));
  f.frame.OnCommand(cmd::Refresh);
  EXPECT_EQ(summary->commands, QList<unsigned>{cmd::Refresh});

  // Switching forms writes the pending row of the one left.
  summary->pending = true;
  f.frame.mdiArea()->setActiveSubWindow(f.frame.FindFrameByTitle(QStringLiteral("含水率【烘干法】")));
  EXPECT_EQ(summary->commits, 1);
  EXPECT_FALSE(summary->pending);

  // Closing asks: Cancel keeps the form, No drops the row, Yes writes it.
  // A row the database refuses never holds the form: the user is offered to
  // drop it (Yes drops it and closes, No stays in the form with the row).
  FakeForm* moisture = f.activeFake();
  struct Case {
    int answer;
    bool commitOk;
    int dropAnswer;
    bool closes;
    int commits;
    int cancels;
  };
  const Case cases[] = {{IDCANCEL, true, 0, false, 0, 0},
                        {IDNO, true, 0, true, 0, 1},
                        {IDYES, false, IDNO, false, 1, 0},
                        {IDYES, false, IDYES, true, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "answer " << c.answer << ", drop answer " << c.dropAnswer);
    moisture->pending = true;
    moisture->commitOk = c.commitOk;
    moisture->commits = moisture->cancels = 0;
    CChildFrame* frame = f.frame.FindFrameByTitle(QStringLiteral("含水率【烘干法】"));
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), c.answer);
    if (c.dropAnswer)
      boxes.expect(QStringLiteral("含水率【烘干法】:尚未保存的一行数据无法保存!\n放弃这行数据并关闭窗口吗?"),
                   c.dropAnswer);
    EXPECT_EQ(frame->CanCloseFrame(), c.closes);
    EXPECT_EQ(moisture->commits, c.commits);
    EXPECT_EQ(moisture->cancels, c.cancels);
  }
  moisture->commitOk = true;

  // Closing the project asks about a pending row instead of dropping it.
  moisture->pending = true;
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);
    f.frame.OnProjectClose();
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.frame.ChildFrames().isEmpty());
}

TEST(MainFrame, MessagePaneAndNavigator) {
  Frame f;
  QStringList seen;
  qint64 now = 100;
  SetMessageClock([&] { return now; });
  f.frame.outputBar()->hide();
  OutputMessage(QStringLiteral("第一行\n第二行"));
  OutputMessage(QStringLiteral("第一行\n第二行"));  // same second: dropped
  EXPECT_FALSE(f.frame.outputBar()->isHidden());      // a line shows the pane
  EXPECT_EQ(f.frame.outputBar()->Lines(), (QStringList{"第一行", "第二行"}));
  for (int i = 0; i < 250; ++i) OutputMessage(QString::number(i));
  const QStringList lines = f.frame.outputBar()->Lines();
  ASSERT_EQ(lines.size(), COutputBar::kMaxLines);
  EXPECT_EQ(lines.last(), QStringLiteral("249"));
  EXPECT_EQ(f.frame.outputBar()->list()->currentRow(), COutputBar::kMaxLines - 1);
  SetMessageClock(nullptr);

  // The navigator sends the commands its leaves name, and nothing for groups.
  CNavigatorBar nav;
  QList<unsigned> sent;
  nav.SetCommandSink([&](unsigned id) { sent << id; });
  nav.FillTree(QStringLiteral("K-01(办公楼)"));
  QTreeWidgetItem* root = nav.tree()->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 3);
  QTreeWidgetItem* tests = root->child(1);
  EXPECT_EQ(tests->childCount(), 17);
  EXPECT_EQ(root->child(2)->childCount(), 2);
  QTreeWidgetItem* swell = tests->child(14);
  EXPECT_EQ(swell->text(0), QStringLiteral("膨胀土试验"));
  EXPECT_EQ(swell->childCount(), 5);
  int leaves = 0;
  for (int i = 0; i < tests->childCount(); ++i) leaves += tests->child(i)->childCount();
  EXPECT_EQ(leaves, 51);
  emit nav.tree()->itemDoubleClicked(root->child(0), 0);       // 试样基本数据
  emit nav.tree()->itemDoubleClicked(tests->child(0), 0);      // 常规物理指标快速录入 (a group with a command)
  emit nav.tree()->itemDoubleClicked(tests, 0);                // has children: nothing
  emit nav.tree()->itemDoubleClicked(tests->child(1)->child(0), 0);  // 烘干法
  emit nav.tree()->itemDoubleClicked(root->child(2)->child(1), 0);   // 成果表格
  EXPECT_EQ(sent, (QList<unsigned>{32791, 32980, 32790, 32891}));
  // Every leaf command exists in the command table.
  for (const auto& e : CNavigatorBar::Leaves()) EXPECT_NE(cmd::findCommand(static_cast<unsigned>(e.command)), nullptr) << e.name;
}

namespace {
// Stands in for the desktop's viewer: records what the program asks it to open.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};
}  // namespace

TEST(MainFrame, HelpOpensTheInstalledManualAndNamesThePathWithoutIt) {
  Frame f;
  UrlCatcher viewer;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
  const QString manual = f.t.app().GetAppDir() + QStringLiteral("/help/Orvane土工试验软件说明书3.5.pdf");
  {
    // No manual installed: nothing opened, and the box says where it was looked for.
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("找不到帮助文件"));
    ASSERT_TRUE(f.frame.OnCommand(cmd::HelpManual));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].contains(QDir::toNativeSeparators(manual))) << boxes.shown()[0].toStdString();
  }
  EXPECT_TRUE(viewer.urls.isEmpty());

  QDir().mkpath(QFileInfo(manual).path());
  QFile file(manual);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // F1 reaches the same command.
  ASSERT_NE(f.frame.action(cmd::HelpManual), nullptr);
  EXPECT_EQ(f.frame.action(cmd::HelpManual)->shortcut(), QKeySequence(Qt::Key_F1));
  f.frame.OnCommand(cmd::HelpManual);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(viewer.urls.size(), 1);
  EXPECT_EQ(viewer.urls[0].toLocalFile(), manual);
}

TEST(MainFrame, TheRecordCommandAsksTheResultsProgramForTheActiveFormsRecord) {
  Frame f;
  f.t.createProject(QStringLiteral("P-1"));
  f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
  g_nShowNewMode_HSL = 0;
  // The results program's side of the socket.
  ipc::ProgramServer mero;
  QStringList received;
  QObject::connect(&mero, &ipc::ProgramServer::messageReceived,
                   [&](const ipc::Message& m, qint64*) { received << QStringLiteral("%1 %2").arg(m.name).arg(m.wParam); });
  ASSERT_EQ(mero.listen(ResultsProgramServerName()), ipc::ProgramServer::Listening);
  ASSERT_TRUE(f.frame.OnCommand(cmd::MoistureOven));
  ASSERT_EQ(f.frame.ActiveChildFrame()->title(), QStringLiteral("含水率【烘干法】"));
  f.frame.OnCommand(cmd::TestRecordReport);
  EXPECT_EQ(received, (QStringList{QStringLiteral("activate 0"), QStringLiteral("CreateOVMEROB 1")}));
  // A form without a record asks nothing.
  received.clear();
  f.frame.OnCommand(cmd::MoistureSummary);
  ASSERT_EQ(f.frame.ActiveChildFrame()->title(), QStringLiteral("含水率 - 汇总表"));
  f.frame.OnCommand(cmd::TestRecordReport);
  EXPECT_TRUE(received.isEmpty());
  mero.close();
}

// A results program that is not there or cannot run is named, not left to
// a command that does nothing.
TEST(MainFrame, AResultsProgramThatCannotBeStartedIsNamed) {
  Frame f;
  f.t.createProject(QStringLiteral("P-1"));
  const QString mero = ResultsProgramPath();
  const QString shown = QDir::toNativeSeparators(mero);
  QFile::remove(mero);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("找不到成果表格程序 %1,请检查安装是否完整!").arg(shown));
    f.frame.OnCommand(cmd::ResultsTables);
  }
  {
    QFile notAProgram(mero);
    ASSERT_TRUE(notAProgram.open(QIODevice::WriteOnly));
    notAProgram.write("no program");
    notAProgram.close();
    notAProgram.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("成果表格程序 %1 不是可执行的文件,无法启动!").arg(shown));
    f.frame.OnCommand(cmd::ResultsTables);
  }
  QFile::remove(mero);
}

#include "MainFrameTest.moc"
#include "peda/core/FormHost.h"

// The investigation export names itself in the status bar and its tooltip,
// and is worded shorter in the menus shown while a form is open.
TEST(MainFrame, TheInvestigationExportsPromptAndItsTwoMenuTexts) {
  Frame f;
  QAction* a = f.frame.action(cmd::ExportSurveyInterface);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->statusTip(), QStringLiteral("生成Orvane勘察接口文件"));
  EXPECT_EQ(a->toolTip(), QStringLiteral("生成Orvane勘察接口文件"));
  EXPECT_EQ(a->text(), QStringLiteral("生成Orvane勘察标准接口文件..."));
  // A form in front switches to the menus with the grid menu.
  f.frame.show();
  f.frame.OpenFormView(QStringLiteral("CDlgGrid"), QStringLiteral("试样基本数据"), cmd::SpecimenData);
  QApplication::processEvents();
  ASSERT_NE(f.frame.ActiveChildFrame(), nullptr);
  EXPECT_EQ(a->text(), QStringLiteral("生成Orvane勘察接口..."));
  for (CChildFrame* c : f.frame.ChildFrames()) c->CloseWithoutQuestion();
  QApplication::processEvents();
  EXPECT_EQ(a->text(), QStringLiteral("生成Orvane勘察标准接口文件..."));
  // Commands without a prompt keep an empty status text.
  EXPECT_EQ(f.frame.action(cmd::ProjectNew)->statusTip(), QString());
}

// The menus show each entry's own text with the key written after the tab,
// also where the key that works is another one or none: Ctrl+D deletes grid
// rows and Ctrl+B appends pasted rows, whatever the project menu says.
TEST(MainFrame, MenuEntriesShowTheirKeyTextsWhateverKeyWorks) {
  Frame f;
  auto entries = [&](const QString& title) {
    QStringList out;
    for (QAction* top : f.frame.menuBar()->actions())
      if (top->text() == title && top->menu())
        for (QAction* a : top->menu()->actions())
          if (!a->isSeparator()) out << a->text();
    return out;
  };
  const QStringList project = entries(QStringLiteral("工程管理(&P)"));
  const struct {
    unsigned id;
    const char* text;
    const char* key;  // the key that works, empty for none
  } cases[] = {
      {cmd::ProjectMaintain, "工程维护(&D)...\tCtrl+D", ""},
      {cmd::ProjectBackup, "备份当前工程(&B)...\tCtrl+B", ""},
      {cmd::ProjectRestore, "恢复工程(&R)...\tCtrl+R", ""},
      {cmd::ProjectImport, "导入备份数据库数据", ""},
      {cmd::ConfigBackup, "备份试验配置数据...", ""},
      {cmd::ConfigRestore, "恢复试验配置数据...", ""},
      {cmd::ProjectNew, "新建工程(&N)...\tCtrl+N", "Ctrl+N"},
  };
  for (const auto& c : cases) {
    QAction* a = f.frame.action(c.id);
    ASSERT_NE(a, nullptr) << c.text;
    EXPECT_EQ(a->text(), QString::fromUtf8(c.text));
    EXPECT_TRUE(project.contains(QString::fromUtf8(c.text)))
        << c.text << " not in " << project.join(u'|').toStdString();
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(c.key))) << c.text;
  }
  // Buttons and tooltips leave the key out.
  EXPECT_EQ(f.frame.action(cmd::ProjectBackup)->iconText(), QStringLiteral("备份当前工程(B)"));
  EXPECT_EQ(f.frame.action(cmd::ProjectBackup)->toolTip(), QStringLiteral("备份当前工程"));

  // With a form in front, the grid menu says Ctrl+I for appending pasted
  // rows while Ctrl+B does it.
  f.frame.show();
  f.frame.OpenFormView(QStringLiteral("CDlgGrid"), QStringLiteral("试样基本数据"), cmd::SpecimenData);
  QApplication::processEvents();
  EXPECT_TRUE(entries(QStringLiteral("表格编辑(&E)")).contains(QStringLiteral("粘贴追加行(&P)\tCtrl+I")));
  EXPECT_EQ(f.frame.action(cmd::PasteAppend)->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
  for (CChildFrame* c : f.frame.ChildFrames()) c->CloseWithoutQuestion();
  QApplication::processEvents();
}

// The grid's clipboard and batch commands say in the status bar what they do.
TEST(MainFrame, TheClipboardCommandsPrompts) {
  Frame f;
  const struct {
    unsigned id;
    const char* prompt;
  } cases[] = {{cmd::EditCopy, "复制被选对象并将其置于剪贴板上"},
               {cmd::EditPaste, "插入剪贴板内容"},
               {cmd::PasteAppend, "将剪贴板上的记录添加到当前表中"},
               {cmd::BatchModify, "成批修改所选择的行的各字段值"}};
  for (const auto& c : cases) {
    QAction* a = f.frame.action(c.id);
    ASSERT_NE(a, nullptr) << c.id;
    EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.prompt)) << c.id;
  }
}

// With a form active the caption names the program's version title and the
// form; without one it is the program's name again.
TEST(MainFrame, TheCaptionNamesTheActiveForm) {
  Frame f;
  f.frame.show();
  const QString app = f.frame.windowTitle();
  f.frame.OpenFormView(QStringLiteral("CDlgGrid"), QStringLiteral("试样基本数据"), cmd::SpecimenData);
  QApplication::processEvents();
  EXPECT_EQ(f.frame.windowTitle(), QStringLiteral("Orvane土工试验处理系统3.5 - [试样基本数据]"));
  for (CChildFrame* c : f.frame.ChildFrames()) c->CloseWithoutQuestion();
  QApplication::processEvents();
  EXPECT_EQ(f.frame.windowTitle(), app);
}
