/*
 * Starts and ends the application object against a throwaway home folder and checks what each step
 * leaves in the profile, in the databases and on screen. Each test first puts the profile or the
 * files into a known state, then runs InitInstance, a dialog or a frame command, and reads the
 * result back through profile::getString or the object's members. Message boxes and file dialogs
 * are answered by ScriptedBoxes, whose expected texts are set before the call that raises them.
 * The profile is the state shared by the application, the dialogs and the checks, so the order of
 * steps within a test matters.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "common/ProgramMessages.h"
#include "peda/app/CDlgDbWizard.h"
#include "peda/app/CDlgTipOfDay.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/COutputBar.h"
#include "peda/app/CPEDAApp.h"
#include "peda/core/PedaGlobals.h"
#include "platform/draw/Dxf.h"
#include "platform/ipc/ProgramServer.h"
#include "platform/ipc/RuntimeFolder.h"
#include "platform/profile/Profile.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"
#include "support/peda/PedaTestApp.h"

namespace {
QString ini(const TempHome& home) { return home.file(QStringLiteral("PEDA.CFG")); }
}  // namespace

TEST(Startup, FreshInstallationStartsAndShutdownClearsTheProject) {
  // The home begins without databases, so the two files checked below can only have been made by
  // InitInstance.
  TempHome home(TempHome::WithoutDatabases);
  CPEDAApp app;
  // Set before InitInstance, because the second start's message has to name this display as the
  // place where the first one runs.
  app.m_strDisplay = QStringLiteral(":7");
  ASSERT_TRUE(app.InitInstance({}, /*interactive=*/false));
  EXPECT_TRUE(QFile::exists(ini(home)));
  EXPECT_TRUE(QFile::exists(home.projectDb()));
  EXPECT_TRUE(QFile::exists(home.configDb()));
  EXPECT_EQ(profile::getString(QStringLiteral("dbinfo"), QStringLiteral("dbpzname"), {}, ini(home)), home.configDb());
  EXPECT_EQ(g_strAppTitle, QStringLiteral("Orvane土工试验处理系统PEDA"));
  EXPECT_EQ(g_strFrameClass, QStringLiteral("PEDACLASSNAME3.5"));
  ASSERT_NE(app.mainFrame(), nullptr);
  EXPECT_TRUE(app.mainFrame()->outputBar()->Lines().last().startsWith(QStringLiteral("功能提示:")));
  EXPECT_FALSE(app.m_mapFields.isEmpty());
  // The window titles are the program's own: a display name set for the
  // application would be appended by the desktop to every one of them.
  EXPECT_EQ(app.mainFrame()->windowTitle(), QStringLiteral("Orvane土工试验处理系统PEDA"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
  // Drawings print in their colours.
  EXPECT_EQ(GetDXFPrintColor(), 1);

  // A second start finds the first and asks it to come forward, then ends:
  // silently where the user sees it come (the same display), with where it
  // runs where they cannot.
  int activations = 0;
  QObject::connect(&app, &CPEDAApp::activationRequested, [&] { ++activations; });
  struct SecondStart {
    const char* name;
    const char* display;  // the second start's
    const char* box;      // nullptr: none
  };
  const SecondStart seconds[] = {
      {"same display", ":7", nullptr},
      {"another display", ":0",
       "PEDA 已经在运行(显示器 :7,进程号 %1),它的窗口不在本显示器上!请到那个显示器上使用它,或在那里关闭它后再从这里启动!"},
  };
  // Both cases ask the same first instance, which stays up throughout. Only the display differs:
  // ":7" matches the first and expects no box, ":0" does not and expects one.
  for (const SecondStart& c : seconds) {
    SCOPED_TRACE(c.name);
    ScriptedBoxes boxes;
    // Both application objects live in this test process, so the process number in the message is
    // the test's own.
    if (c.box) boxes.expect(QString::fromUtf8(c.box).arg(QCoreApplication::applicationPid()));
    CPEDAApp second;
    second.m_strDisplay = QString::fromUtf8(c.display);
    // Begins as true so that a start that never ran cannot pass for a refused one.
    bool started = true;
    bool returned = false;
    const int before = activations;
    // First and second instance share one thread. The start is therefore run from the event loop,
    // and returned, not the result, tells waitFor when InitInstance is over.
    QTimer::singleShot(0, [&] {
      started = second.InitInstance({}, false);
      returned = true;
    });
    waitFor([&] { return returned; });
    EXPECT_FALSE(started);
    // The counter runs on over both cases, so each compares with its own value before the start: 0
    // to 1, then 1 to 2.
    EXPECT_EQ(activations, before + 1);
  }

  // A project number is stored first, so that the -1 read afterwards must have been written by
  // ExitInstance.
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("7"), ini(home));
  app.ExitInstance();
  EXPECT_EQ(profile::getString(QStringLiteral("Project"), QStringLiteral("GCSY"), {}, ini(home)), QStringLiteral("-1"));
  // The default "x" tells the cases apart: an empty result means the default was not used, so the
  // name is stored as empty and not merely absent.
  EXPECT_EQ(profile::getString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("x"), ini(home)), QString());
}

// A running instance that does not answer (hung, or ending) cannot be seen
// to come forward: the second start says so, and where it runs.
TEST(Startup, ASecondStartNamesARunningInstanceThatDoesNotAnswer) {
  TempHome home;
  const QString name = common::programServerName(common::kFrameClass);
  const QString path = ipc::socketPath(name);
  ASSERT_FALSE(path.isEmpty());
  // On Unix a socket file left at this path would make listen fail with the address in use.
  QFile::remove(path);
  QLocalServer hung;
  ASSERT_TRUE(hung.listen(path)) << hung.errorString().toStdString();
  // It takes the request and goes away without a reply.
  QObject::connect(&hung, &QLocalServer::newConnection, [&] {
    // Takes every waiting connection, and drops each one only once its request has arrived, so the
    // second start has connected and sent before it loses the other end.
    while (QLocalSocket* s = hung.nextPendingConnection())
      QObject::connect(s, &QLocalSocket::readyRead, s, [s] { s->abort(); });
  });
  struct Case {
    const char* name;
    bool leftPlace;
    const char* box;
  };
  const Case cases[] = {
      {"its place known", true, "PEDA 已经在运行(显示器 :7,进程号 4242),但它没有应答,请关闭它后再启动!"},
      {"no place left", false, "PEDA 已经在运行,但它没有应答,请关闭它后再启动!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share one home and one socket path. The first leaves the place on record, so the
    // second must remove that file to get the message without display and process number.
    if (c.leftPlace) ASSERT_TRUE(ipc::ProgramServer::leavePlace(name, {QStringLiteral(":7"), 4242}));
    else QFile::remove(path + QStringLiteral(".where"));
    ScriptedBoxes boxes;
    boxes.expect(QString::fromUtf8(c.box));
    CPEDAApp second;
    bool started = true;
    bool returned = false;
    QTimer::singleShot(0, [&] {
      started = second.InitInstance({}, false);
      returned = true;
    });
    waitFor([&] { return returned; });
    EXPECT_FALSE(started);
  }
  hung.close();
}

TEST(Startup, FailuresEndTheStartWithTheirMessage) {
  // An empty iniBody still creates the profile, as an empty file; args are handed to InitInstance
  // as the command line.
  struct Case { const char* name; QByteArray iniBody; QStringList args; const char* box; };
  const Case cases[] = {
      {"unknown database type", "[dbinfo]\r\ndbtype=7\r\n", {}, "建立数据库连接失败!请删除安装目录下的PEDA.CFG文件后再试一次"},
      {"a file to open", "", {QStringLiteral("some.grd")}, "PEDA 不打开文件"},
  };
  for (const Case& c : cases) {
    TempHome home;
    QFile f(ini(home));
    f.open(QIODevice::WriteOnly);
    f.write(c.iniBody);
    f.close();
    CPEDAApp app;
    ScriptedBoxes boxes;
    boxes.expect(QString::fromUtf8(c.box));
    EXPECT_FALSE(app.InitInstance(c.args, false)) << c.name;
    // ExitInstance is called after a refused start too, so it has to cope with an application that
    // never came up fully.
    app.ExitInstance();
  }
  // A missing project database path: one message, the installation's is used.
  TempHome home;
  QFile f(ini(home));
  f.open(QIODevice::WriteOnly);
  f.write("[dbinfo]\r\ndbgcname=/nowhere/PEDA.db\r\n");
  f.close();
  CPEDAApp app;
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("未找到主数据库文件 /nowhere/PEDA.db"));
    // Unlike the two cases above, this start succeeds although a box is shown: a missing path is
    // reported but does not end it.
    EXPECT_TRUE(app.InitInstance({}, false));
  }
  app.ExitInstance();
}

TEST(TipOfDay, MovesOnOncePerDayAndWrapsAround) {
  PedaTestApp t;
  const QString ini = t.iniFile();
  QFile tips(t.home().file(QStringLiteral("help/Tips.txt")));
  ASSERT_TRUE(tips.open(QIODevice::WriteOnly));
  tips.write("[Tips]\r\n1=第一条\r\n2=第二条\r\n");
  tips.close();
  const QDate day(2026, 12, 13);
  {
    CDlgTipOfDay dlg(nullptr, day);  // new day: 1 → 2
    EXPECT_EQ(dlg.m_nTipIndex, 2);
    EXPECT_EQ(dlg.m_strTip, QStringLiteral("    第二条"));
    // Accepting stores the tip number 2 and the day, which is what lets the next dialog recognise
    // the same day.
    dlg.accept();
  }
  {
    CDlgTipOfDay dlg(nullptr, day);  // same day: same tip
    EXPECT_EQ(dlg.m_strTip, QStringLiteral("    第二条"));
    dlg.OnNextTip();  // past the last tip: back to the first
    EXPECT_EQ(dlg.m_nTipIndex, 1);
    EXPECT_EQ(dlg.m_strTip, QStringLiteral("    第一条"));
    dlg.reject();  // closing without "关闭" keeps the stored number
  }
  // The second dialog went on to tip 1 but was rejected, so the stored number is still the 2 from
  // the accepted one.
  EXPECT_EQ(profile::getInt(QStringLiteral("XUANXIANG"), QStringLiteral("TipIndex"), 0, ini), 2);
  EXPECT_EQ(profile::getString(QStringLiteral("XUANXIANG"), QStringLiteral("TipTime"), {}, ini), QStringLiteral("26-12-13"));
  QFile::remove(tips.fileName());
  CDlgTipOfDay none(nullptr, day.addDays(1));
  // Without a tips file only the four-space indent is left, and the number falls back to 1.
  EXPECT_EQ(none.m_strTip, QStringLiteral("    "));
  EXPECT_EQ(none.m_nTipIndex, 1);
}

TEST(TipOfDay, ShippedTipsFileHasTips) {
  PedaTestApp t;
  int count = 0;
  // Keys are asked for from 1 upwards and the count ends at the first missing or empty one, so a
  // gap in the numbering hides every tip after it.
  while (!profile::getString(QStringLiteral("Tips"), QString::number(count + 1), {}, t.home().file(QStringLiteral("help/Tips.txt"))).isEmpty())
    ++count;
  EXPECT_GE(count, 20);
}

// Kind 1 is the project database, kind 0 the configuration database. For a project, 3.504 still
// passes beside 3.5 while 3.51 is too high and 3.4 too low; an empty version passes. The refusal
// text is checked only for refused versions.
TEST(DbWizard, VersionRule) {
  struct Case { const char* version; int kind; bool accepted; const char* refusalPart; };
  const Case cases[] = {
      {"", 1, true, ""},          {"3.5", 1, true, ""},  {"3.504", 1, true, ""},
      {"3.51", 1, false, "主数据库版本高于程序版本"}, {"3.4", 1, false, "主数据库版本低于程序版本"},
      {"3.6", 0, false, "配置数据库版本与程序版本不一致"}, {"3.5", 0, true, ""},
  };
  for (const Case& c : cases) {
    QString refusal;
    EXPECT_EQ(CDlgDbWizard::VersionAccepted(QString::fromLatin1(c.version), c.kind, &refusal), c.accepted) << c.version << "/" << c.kind;
    if (!c.accepted) EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusalPart))) << refusal.toStdString();
  }
}

TEST(DbWizard, OkWritesPathsAndEmptiesTheRecentListOnlyWhenTheyChange) {
  PedaTestApp t;
  const QString ini = t.iniFile();
  // A marker in the recent list: it must survive an accept without changes and turn into -1 once a
  // path changes.
  profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT0"), QStringLiteral("5"), ini);
  {
    CDlgDbWizard dlg;
    dlg.accept();  // unchanged
  }
  EXPECT_EQ(profile::getString(QStringLiteral("OPEN"), QStringLiteral("PROJECT0"), {}, ini), QStringLiteral("5"));
  // A copy of the project database chosen through the file dialog.
  const QString copy = t.home().file(QStringLiteral("Output/copy.db"));
  ASSERT_TRUE(QFile::copy(t.home().projectDb(), copy));
  {
    CDlgDbWizard dlg;
    ScriptedBoxes boxes;
    boxes.expectFile(copy);
    dlg.OnBrowseProject();
    EXPECT_EQ(dlg.m_strProjectDb, copy);
    dlg.accept();
  }
  EXPECT_EQ(profile::getString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), {}, ini), copy);
  EXPECT_EQ(profile::getString(QStringLiteral("OPEN"), QStringLiteral("PROJECT0"), {}, ini), QStringLiteral("-1"));
  // The configuration database offered as a project database is refused.
  {
    CDlgDbWizard dlg;
    ScriptedBoxes boxes;
    boxes.expectFile(t.home().configDb()).expect(QStringLiteral("不是土工试验主数据库"));
    // The file judged is the one the file dialog returns, not the valid copy passed in; the empty
    // result stands for the refusal.
    EXPECT_EQ(dlg.CheckDatabase(copy, 1), QString());
  }
  // A failed reconnect keeps the working connection and its paths.
  profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbtype"), QStringLiteral("9"), ini);
  EXPECT_FALSE(t.app().ReconnectDatabases());
  EXPECT_TRUE(t.app().m_dbProject.IsOpen());
  // The accepted dialog wrote the copy's path to the profile, but the application never
  // reconnected to it. Its working connection is still the home's own database, and the failed
  // reconnect puts that path back.
  EXPECT_EQ(profile::getString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), {}, ini), t.home().projectDb());
}

TEST(DbWizard, CommandKeepsTheWorkingDatabasesWhenTheNewOnesFail) {
  PedaTestApp t;
  CMainFrame frame;
  t.app().setMainFrame(&frame);
  const QString ini = t.iniFile();
  profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT0"), QStringLiteral("3"), ini);
  // A database that opens but holds no field dictionary.
  const QString bare = t.home().file(QStringLiteral("Output/bare.db"));
  {
    QFile f(bare);
    // Opening for writing creates a file of zero bytes, which SQLite takes as an empty database.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(bare));
    // The version table is made without a row, so the file states no version.
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE pzversion (VERSION TEXT)")));
  }
  // Stands in for showing the wizard: it types the path into the field, accepts, and returns true
  // as a user's OK would.
  frame.m_runWizard = [&](CDlgDbWizard& dlg) {
    dlg.findChild<QLineEdit*>(QStringLiteral("edit1251"))->setText(bare);
    dlg.accept();
    return true;
  };
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("程序仍使用原来的数据库连接"));
    frame.OnDbWizard();
  }
  EXPECT_EQ(t.app().m_dbConfig.GetPath(), t.home().configDb());
  EXPECT_FALSE(t.app().m_mapFields.isEmpty());
  EXPECT_EQ(profile::getString(QStringLiteral("dbinfo"), QStringLiteral("dbpzname"), {}, ini), t.home().configDb());
  // A changed path empties the recent list, so the 3 shows that a failed command leaves the old
  // entry in force.
  EXPECT_EQ(profile::getString(QStringLiteral("OPEN"), QStringLiteral("PROJECT0"), {}, ini), QStringLiteral("3"));

  // A good copy of the configuration database is taken: both reconnected, the dictionary read from it.
  const QString copy = t.home().file(QStringLiteral("Output/PEDC-copy.db"));
  ASSERT_TRUE(QFile::copy(t.home().configDb(), copy));
  frame.m_runWizard = [&](CDlgDbWizard& dlg) {
    dlg.findChild<QLineEdit*>(QStringLiteral("edit1251"))->setText(copy);
    dlg.accept();
    return true;
  };
  // Emptied first, so that a filled map afterwards proves the dictionary was read again during the
  // command.
  t.app().m_mapFields.clear();
  frame.OnDbWizard();
  EXPECT_EQ(t.app().m_dbConfig.GetPath(), copy);
  EXPECT_TRUE(t.app().m_dbProject.IsOpen());
  EXPECT_FALSE(t.app().m_mapFields.isEmpty());
  EXPECT_EQ(profile::getString(QStringLiteral("dbinfo"), QStringLiteral("dbpzname"), {}, ini), copy);
  // The frame is destroyed before the test application, having been declared after it, so the
  // application must let go of its pointer first.
  t.app().setMainFrame(nullptr);
}
