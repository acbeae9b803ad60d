#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QStatusBar>
#include <QUrl>
#include <array>
#include <memory>

#include "common/InstallFolder.h"
#include "common/ProgramMessages.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/MeroCommands.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/core/TableFile.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/grid/GridTestUtil.h"
#include "mero/summary/SummaryWriteBack.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/RtfReader.h"
#include "platform/ipc/IpcMessage.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/EventWait.h"
#include "support/LastReleaseDatabase.h"
#include "support/ModalDialogs.h"
#include "support/OlderSettlementCharts.h"
#include "support/ReadOnlyProjectDb.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"
#include "support/WithoutFileRights.h"

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A moisture template of three columns, as the template builder makes them.
// `margins`: the left, top and bottom print margins it stores, in mm.
QByteArray sampleTemplate(int docType = kDocTemplate, const QString& typeName = QStringLiteral("HanShuiLiang"),
                          std::array<int, 3> margins = {15, 15, 15}) {
  CGridModel grid;
  {
    const QSignalBlocker quiet(&grid);
    grid.SetColumnCount(4);
    grid.SetRowCount(6);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    // As the table view leaves a grid: its background, the custom print margins.
    grid.SetBkColour(0xC0C0C0);
    grid.m_nPrintLeftMM = margins[0];
    grid.m_nPrintTopMM = margins[1];
    grid.m_nPrintBottomMM = margins[2];
    grid.SetItemText(1, 1, QStringLiteral("含水率试验记录"));
    grid.MergeCells(1, 1, 1, 3);
    grid.SetItemText(2, 1, QStringLiteral("土样编号"));
    grid.SetItemText(2, 2, QStringLiteral("盒号"));
    grid.SetItemText(2, 3, QStringLiteral("含水率(%)"));
    for (int r = 3; r < 6; ++r) grid.SetItemText(r, 1, QStringLiteral("ZK1-%1").arg(r - 2));
  }
  CTableModel model;
  model.SetColumnCount(3);
  for (int i = 1; i <= 3; ++i) {
    model.Column(i)->m_strKey = QStringLiteral("K%1").arg(i);
    model.Column(i)->m_nKept = 1;
  }
  model.BuildColumnIndex();
  TableViewRecord v;
  v.docType = docType;
  v.typeName = typeName;
  v.title = QStringLiteral("含水率试验记录表");
  v.projectNo = QStringLiteral("P-01");
  return WriteTableFile(v, model, grid);
}

void clearProfile() {
  InitMeroNames();
  for (const char* s : {"MERO", "Create", "DbManage"}) registry::removeSection(QString::fromLatin1(s));
}

// The results program on a temporary installation with fresh databases.
class MeroApp : public ::testing::Test {
 protected:
  void SetUp() override {
    clearProfile();
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    frame()->show();
  }
  void TearDown() override {
    if (app) {
      // Nothing asks at the end of a test.
      for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
      appcommands::CloseAllDocuments(*app);
      app->ExitInstance();
      app.reset();
    }
    clearProfile();
  }
  CMainFrame* frame() { return app->mainFrame(); }
  QString cfg() const { return home.file(QStringLiteral("PEDA.CFG")); }
  void writeProject(int id, const QString& no, const QString& name, int pzbz = 0) {
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QString::number(id), cfg());
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), no, cfg());
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), name, cfg());
    profile::writeString(QStringLiteral("Project"), QStringLiteral("PZBZ"), QString::number(pzbz), cfg());
  }
  CMERODoc* openFile(const QString& name, const QByteArray& bytes) {
    const QString path = home.file(name);
    writeAll(path, bytes);
    return app->OpenDocumentFile(path);
  }
  // A changed document (an edit in its grid).
  CMERODoc* changedDocument(const QString& name) {
    CMERODoc* doc = openFile(name, sampleTemplate(kDocTable));
    if (!doc) return nullptr;
    doc->GetTableView()->grid()->GetModel()->OnEndEditCell(3, 2, QStringLiteral("12"));
    return doc;
  }

  TempHome home;
  std::unique_ptr<CMEROApp> app;
};

}  // namespace

TEST_F(MeroApp, StartsOnTheMainProgramsDatabases) {
  EXPECT_EQ(frame()->windowTitle(), QStringLiteral("土工试验成果表格"));
  // A display name set for the application would be appended by the desktop
  // to every title: "土工试验成果表格 - [表] — 土工试验成果表格".
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
  EXPECT_TRUE(app->ProjectDb().IsOpen());
  EXPECT_TRUE(app->ConfigDb().IsOpen());
  // The settings file gets the database type and the default paths.
  EXPECT_EQ(profile::getString(QStringLiteral("dbinfo"), QStringLiteral("dbtype"), {}, cfg()), QStringLiteral("0"));
  EXPECT_EQ(profile::getString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), {}, cfg()), home.projectDb());
  EXPECT_EQ(profile::getString(QStringLiteral("dbinfo"), QStringLiteral("dbpzname"), {}, cfg()), home.configDb());
  EXPECT_EQ(openProject().id, -1);
  EXPECT_EQ(frame()->projectNamePane(), QStringLiteral("工程名称: "));
  EXPECT_TRUE(app->documents().isEmpty());
  // The template slots come from the shipped MERO.INI; bare names live in Template/.
  EXPECT_EQ(app->MeroIniPath(), home.path() + QStringLiteral("/Config/设置参数/工勘/MERO.INI"));
  EXPECT_EQ(app->TemplateSlot(3), home.path() + QStringLiteral("/Template/勘探点一览表.gtm"));
  EXPECT_EQ(app->TemplateSlot(11), home.path() + QStringLiteral("/Template/液化判别计算表.gtm"));
  EXPECT_EQ(g_StatItems[9].strName, QStringLiteral("最大平均值"));
  EXPECT_EQ(g_StatItems[9].bChecked, 1);
  // The investigation tables come with the project database.
  for (const char* table : {"x_GongCheng", "z_ZuanKong", "z_g_ShuiWei"}) {
    CADORecordset rs(&app->ProjectDb());
    EXPECT_TRUE(rs.Open(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))) << table;
  }
}

// The parts below the application reach it through its host: the same
// connections, settings file, status bar and new table windows.
TEST_F(MeroApp, TheApplicationIsTheProgramsHostWhileItLives) {
  ASSERT_TRUE(hasMeroHost());
  IMeroHost& host = meroHost();
  EXPECT_EQ(&host, static_cast<IMeroHost*>(app.get()));
  EXPECT_TRUE(host.ProjectDb().IsOpen());
  EXPECT_TRUE(host.ConfigDb().IsOpen());
  EXPECT_EQ(host.MeroIniPath(), home.path() + QStringLiteral("/Config/设置参数/工勘/MERO.INI"));
  EXPECT_EQ(host.MainWindow(), frame());
  EXPECT_EQ(host.ProgressPane(), frame()->statusBar());
  host.ShowMessage(QStringLiteral("表格比纸宽"));
  EXPECT_EQ(frame()->statusBar()->currentMessage(), QStringLiteral("表格比纸宽"));

  TableRequest request;
  request.docType = kDocTemplate;
  request.typeName = QStringLiteral("NoDefinitions");
  request.title = QStringLiteral("无定义模板");
  ASSERT_TRUE(host.OpenTable(request));
  ASSERT_EQ(app->documents().size(), 1);
  EXPECT_EQ(app->documents().first()->m_strTitle, QStringLiteral("无定义模板"));
  EXPECT_EQ(app->documents().first()->m_nDocType, kDocTemplate);

  // A second application object (a second start) leaves the host as it was.
  {
    CMEROApp second;
    EXPECT_EQ(&meroHost(), static_cast<IMeroHost*>(app.get()));
  }
  EXPECT_EQ(&meroHost(), static_cast<IMeroHost*>(app.get()));
  for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
  appcommands::CloseAllDocuments(*app);
  app->ExitInstance();
  app.reset();
  EXPECT_FALSE(hasMeroHost());
}

TEST(MeroStart, WithoutDatabasesTheStartEndsWithItsMessage) {
  TempHome home(TempHome::WithoutDatabases);
  clearProfile();
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("建立数据库连接失败!请删除安装目录下的PEDA.CFG文件后再试一次"));
  CMEROApp app;
  EXPECT_FALSE(app.InitInstance({}, false));
  app.ExitInstance();
  // The settings file was created for the next try.
  EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("PEDA.CFG"))));
}

// Databases of the last release outside the installation: the results
// program, started first, brings both to the schema after their dated
// copies, and a summary cell corrected twice is stored both times (the
// marks of the older schema kept one row per cell and refused the second).
TEST(MeroStart, OlderDatabasesOutsideTheInstallationAreUpgradedAndTakeEveryCorrection) {
  TempHome home;
  clearProfile();
  const QString elsewhere = home.file(QStringLiteral("其它文件夹"));
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  const QString project = elsewhere + QStringLiteral("/PEDA.db"), config = elsewhere + QStringLiteral("/PEDC.db");
  lastrelease::makeDatabase(project, common::DbKind::Project);
  lastrelease::makeDatabase(config, common::DbKind::Config);
  int id = -1;
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(project));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('K1', '老工程')")));
    id = int(db.GetLastInsertId());
    ASSERT_TRUE(db.Execute(
        QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) VALUES (?, 'ZK1', '1', 'ZK1-1')"), {id}));
    ASSERT_TRUE(db.Execute(
        QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYHSL) VALUES (?, 'ZK1', '1', 20.5)"), {id}));
  }
  const QString ini = home.file(QStringLiteral("PEDA.CFG"));
  QFile(ini).open(QIODevice::WriteOnly);
  profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), project, ini);
  profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbpzname"), config, ini);

  CMEROApp app;
  {
    ScriptedBoxes boxes;
    boxes.allow(QStringLiteral("是否已在运行"));
    boxes.expect(QStringLiteral("数据库【%1】已升级").arg(QDir::toNativeSeparators(project)));
    ASSERT_TRUE(app.InitInstance({}, false));
  }
  EXPECT_TRUE(common::pendingSchemaScripts(project, common::builtInSchemaDir(), common::DbKind::Project).isEmpty());
  EXPECT_TRUE(common::pendingSchemaScripts(config, common::builtInSchemaDir(), common::DbKind::Config).isEmpty());
  EXPECT_EQ(QDir(elsewhere).entryList({QStringLiteral("PEDA备份于*.db")}).size(), 1);
  EXPECT_EQ(QDir(elsewhere).entryList({QStringLiteral("PEDC备份于*.db")}).size(), 1);

  const QList<SummaryColumn> columns = {{"ZKBH", 0, true}, {"SYBH", 0, true}, {"SYHSL", 0, true}};
  for (const char* moisture : {"25.5", "26.5"}) {
    QString message;
    EXPECT_TRUE(StoreSummaryTable(app.ProjectDb(), id, columns, {{"ZK1", "1", moisture}}, &message))
        << message.toStdString();
    CADORecordset rs(&app.ProjectDb());
    ASSERT_TRUE(
        rs.Open(QStringLiteral("SELECT SYHSL FROM ShiYangHZ WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '1'"), {id}));
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.GetDouble(QStringLiteral("SYHSL")), QString::fromLatin1(moisture).toDouble());
  }
  app.ExitInstance();
}

// An older database holding test rows of a specimen the project lacks and a
// specimen whose project is gone, upgraded by the results program's start:
// one box names what the upgrade kept apart (project, specimen, table,
// rows) in the main program's words and says, for the project database,
// that older programs must be updated before they write to it;
// the next start says nothing of them.
TEST(MeroStart, AnUpgradeHereNamesTheRowsItKeptApartAndTheOlderProgramsOnce) {
  TempHome home(TempHome::WithoutDatabases);
  clearProfile();
  QFile(home.file(QStringLiteral("PEDA.CFG"))).open(QIODevice::WriteOnly);
  lastrelease::makeDatabase(home.projectDb(), common::DbKind::Project);
  lastrelease::makeDatabase(home.file(QStringLiteral("database/PEDC.db")), common::DbKind::Config);
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(home.projectDb()));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1'), (5, 'ZK5', '1')")));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (1, 'ZK1', '1', 21.5), (1, 'ZK1', '2', 23.8)")));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH) VALUES (1, 'ZK1', '2', 1), (1, 'ZK1', '2', 2)")));
  }
  const QStringList named{
      QStringLiteral("升级数据库【%1】时，下列数据已另存(工程号记为负数)，没有删除，以后新建的同编号试样不会继承它们：")
          .arg(QDir::toNativeSeparators(home.projectDb())),
      QStringLiteral("工程【P-1】试样【ZK1-2】：土样表中没有该试样的试验数据，表【含水率 - 汇总表】中1行"),
      QStringLiteral("工程【P-1】试样【ZK1-2】：土样表中没有该试样的试验数据，表【含水率试验记录(烘干法)】中2行"),
      QStringLiteral("已删除工程的试样【ZK5-1】：工程已不存在的试样，表【试样基本数据】中1行"),
  };
  // Said of the project database, whose rules an older program's save runs into.
  const QStringList updateOlderPrograms{QStringLiteral(
                               "数据库【%1】已升级:共用这个数据库的其它计算机或其它安装中的旧版本程序(主程序和成果表格程序)"
                               "必须先更新到本版本,才能写入这个数据库,否则它们的一些修改(例如给有试验数据的试样改名)"
                               "会被数据库拒绝!")
                               .arg(QDir::toNativeSeparators(home.projectDb()))};
  {
    CMEROApp app;
    ScriptedBoxes boxes;
    boxes.allow(QStringLiteral("是否已在运行"));
    boxes.expect(named.first());
    ASSERT_TRUE(app.InitInstance({}, false));
    ASSERT_EQ(boxes.shown().filter(named.first()).size(), 1) << "one box";
    qsizetype box = 0;
    while (!boxes.shown()[box].contains(named.first())) ++box;
    const QStringList lines = boxes.shown()[box].split(QLatin1Char('\n'));
    for (const QString& line : named + updateOlderPrograms) EXPECT_EQ(lines.count(line), 1) << line.toStdString();
    EXPECT_EQ(boxes.shownTypes()[box] & MB_ICONINFORMATION, unsigned(MB_ICONINFORMATION));
    app.ExitInstance();
  }
  // Nothing more was kept apart: the next start shows no box.
  CMEROApp again;
  ScriptedBoxes boxes;
  boxes.allow(QStringLiteral("是否已在运行"));
  ASSERT_TRUE(again.InitInstance({}, false));
  EXPECT_TRUE(boxes.shown().filter(QStringLiteral("另存")).isEmpty())
      << boxes.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(boxes.shown().filter(QStringLiteral("已升级")).isEmpty())
      << boxes.shown().join(QLatin1Char('|')).toStdString();
  again.ExitInstance();
}

// Project databases that earlier programs' own settlement-rate forms wrote,
// one of each kind (tests/data/older-databases), opened first by the results
// program: its upgrade leaves every stored time-settlement construction where
// the form drew it, with the stored zero readings, times and coefficients,
// and its box names the constructions it moved back; the next start changes
// and says nothing, nor do the upgrade's steps run once more.
TEST(MeroStart, OlderSettlementConstructionsStayWhereTheFormDrewThem) {
  for (const oldcharts::Kind& kind : oldcharts::kinds()) {
    SCOPED_TRACE(kind.what);
    TempHome home;
    clearProfile();
    const QString elsewhere = home.file(QStringLiteral("其它文件夹"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString project = elsewhere + QStringLiteral("/PEDA.db");
    ASSERT_NO_FATAL_FAILURE(oldcharts::copyFixture(kind.file, project));
    const QString ini = home.file(QStringLiteral("PEDA.CFG"));
    QFile(ini).open(QIODevice::WriteOnly);
    profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), project, ini);
    profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbpzname"), home.configDb(), ini);
    const QString upgraded = QStringLiteral("数据库【%1】已升级").arg(QDir::toNativeSeparators(project));
    {
      CMEROApp app;
      ScriptedBoxes boxes;
      boxes.allow(QStringLiteral("是否已在运行"));
      boxes.expect(upgraded);
      ASSERT_TRUE(app.InitInstance({}, false));
      const QStringList box = boxes.shown().filter(upgraded);
      ASSERT_EQ(box.size(), 1);
      EXPECT_EQ(oldcharts::constructionNotes(box.first().split(QLatin1Char('\n'))),
                oldcharts::expectedNotes(kind, QDir::toNativeSeparators(project)));
      app.ExitInstance();
    }
    ASSERT_NO_FATAL_FAILURE(oldcharts::expectDrawnWhereTheyWere(project, kind));
    const auto stored = oldcharts::storedSteps(project);
    {
      CMEROApp again;
      ScriptedBoxes boxes;
      boxes.allow(QStringLiteral("是否已在运行"));
      ASSERT_TRUE(again.InitInstance({}, false));
      EXPECT_TRUE(boxes.shown().filter(QStringLiteral("已升级")).isEmpty());
      again.ExitInstance();
    }
    EXPECT_EQ(oldcharts::storedSteps(project), stored);
    ASSERT_NO_FATAL_FAILURE(oldcharts::expectRunningAgainChangesNothing(project));
  }
}

// A project database the account may only read: the start says that nothing
// can be saved, naming the file, as the main program's start does; the
// program still starts.
TEST(MeroStart, AReadOnlyProjectDatabaseIsAnnouncedAtStart) {
  TempHome home;
  clearProfile();
  QFile(home.file(QStringLiteral("PEDA.CFG"))).open(QIODevice::WriteOnly);
  ReadOnlyProjectDb rights(home);
  if (!rights.inEffect()) GTEST_SKIP() << "the file's rights cannot be taken away here";
  CMEROApp app;
  {
    ScriptedBoxes boxes;
    boxes.allow(QStringLiteral("是否已在运行"));
    boxes.expect(QStringLiteral("数据库文件只读,无法写入: ") + QDir::toNativeSeparators(home.projectDb()) +
                 QStringLiteral("\n程序可以查看数据,但所做的修改都不能保存!"));
    ASSERT_TRUE(app.InitInstance({}, false));
    ASSERT_FALSE(boxes.shownTypes().isEmpty());
    EXPECT_EQ(boxes.shownTypes().last() & MB_ICONWARNING, unsigned(MB_ICONWARNING));
  }
  app.ExitInstance();
}

TEST_F(MeroApp, PanesFollowTheProjectPedaWritesAtTheNextCommand) {
  writeProject(7, QStringLiteral("2026-017"), QStringLiteral("滨江大道改建工程"), 2);
  profile::writeString(QStringLiteral("Project"), QStringLiteral("ZXBZ"), QStringLiteral("1"), cfg());
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCKCJD"), QStringLiteral("详勘"), cfg());
  EXPECT_EQ(openProject().id, -1);  // nothing read yet
  EXPECT_FALSE(app->ActivateOpenTable(QStringLiteral("土工试验成果汇总表"), false));
  EXPECT_EQ(openProject().id, 7);
  EXPECT_EQ(openProject().Standard(), 2);  // the project's configuration set while one is open
  EXPECT_EQ(g_strProjectStage, QStringLiteral("详勘"));
  EXPECT_EQ(frame()->projectNamePane(), QStringLiteral("工程名称: 滨江大道改建工程"));
  EXPECT_EQ(frame()->projectNumberPane(), QStringLiteral("工程编号: 2026-017"));
  // 7 pixels per GBK byte.
  EXPECT_GE(frame()->findChildren<QLabel*>().size(), 2);

  // The project closed in the main program: the record commands stop with their message.
  writeProject(-1, QString(), QString());
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("请首先启动【土工试验主模块】并打开工程，再重试此功能!"));
  boxes.expect(QStringLiteral("请首先启动【数据管理】并打开工程，再重试此功能！"));
  CMERODoc* found = reinterpret_cast<CMERODoc*>(1);
  EXPECT_TRUE(app->ActivateOpenRecordTable(QStringLiteral("x"), false, false, &found));
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(app->ActivateOpenTable(QStringLiteral("x"), false));
  EXPECT_EQ(openProject().Standard(), 1);  // ZXBZ again
}

TEST_F(MeroApp, AnOpenTableIsBroughtToTheFrontByItsTitle) {
  writeProject(3, QStringLiteral("P-01"), QStringLiteral("工程甲"));
  // A table opened from its file is the technician's own document, never
  // taken for the project's table of the same title (nor refilled).
  CMERODoc* file = openFile(QStringLiteral("a.grd"), sampleTemplate(kDocTable));
  ASSERT_TRUE(file);
  CMERODoc* found = nullptr;
  EXPECT_FALSE(app->ActivateOpenRecordTable(QStringLiteral("含水率试验记录表"), false, true, &found));
  EXPECT_EQ(found, nullptr);

  TableRequest request;
  request.docType = kDocTable;
  request.typeName = QStringLiteral("HanShuiLiang");
  request.title = QStringLiteral("含水率试验记录表");
  ScriptedBoxes boxes;
  boxes.allow(QStringLiteral("无法读取模板"));  // these tables have no template
  CMERODoc* a = app->NewTableDocument(request);
  CMERODoc* b = app->NewTableDocument(request);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(frame()->activeDocument(), b);
  a->frame()->showMinimized();
  EXPECT_TRUE(app->ActivateOpenRecordTable(QStringLiteral("含水率试验记录表"), false, true, &found));
  EXPECT_EQ(found, a);  // the first of two with that title
  EXPECT_FALSE(a->frame()->isMinimized());
  EXPECT_EQ(frame()->mdiArea()->activeSubWindow(), a->frame());
  EXPECT_FALSE(app->ActivateOpenTable(QStringLiteral("没有的表"), false));
}

TEST_F(MeroApp, DatabaseSwitchWithADocumentOpenStopsTheCommand) {
  CMERODoc* doc = openFile(QStringLiteral("t.gtm"), sampleTemplate());
  ASSERT_TRUE(doc);
  writeProject(4, QStringLiteral("P-04"), QStringLiteral("工程乙"));
  // An empty key means the default database: no switch.
  profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), QString(), cfg());
  EXPECT_FALSE(app->ActivateOpenTable(QStringLiteral("x"), false));
  EXPECT_EQ(openProject().id, 4);

  const QString other = home.file(QStringLiteral("other/PEDA.db"));
  QDir().mkpath(QFileInfo(other).path());
  ASSERT_TRUE(QFile::copy(home.projectDb(), other));
  profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), other, cfg());
  writeProject(9, QStringLiteral("P-09"), QStringLiteral("工程丙"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("土工试验主模块切换了数据库,请关闭所有文档!"));
    EXPECT_TRUE(app->ActivateOpenTable(QStringLiteral("含水率试验记录表"), false));
  }
  EXPECT_EQ(openProject().id, 4);  // the old project stays
  EXPECT_EQ(QFileInfo(app->ProjectDb().GetPath()).canonicalFilePath(), QFileInfo(home.projectDb()).canonicalFilePath());

  // With every document closed the next command reconnects.
  ASSERT_TRUE(appcommands::CloseAllDocuments(*app));
  EXPECT_FALSE(app->ActivateOpenTable(QStringLiteral("x"), false));
  EXPECT_EQ(openProject().id, 9);
  EXPECT_EQ(QFileInfo(app->ProjectDb().GetPath()).canonicalFilePath(), QFileInfo(other).canonicalFilePath());
  EXPECT_EQ(g_strLastDbProject, QFileInfo(other).canonicalFilePath());
}

TEST_F(MeroApp, TemplateOpensSavesAndReopensWithTheSameBytes) {
  const QByteArray bytes = sampleTemplate();
  CMERODoc* doc = openFile(QStringLiteral("模板/含水率.gtm"), bytes);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->m_nDocType, kDocTemplate);
  EXPECT_EQ(doc->m_strTypeName, QStringLiteral("HanShuiLiang"));
  EXPECT_EQ(doc->GetTitle(), QStringLiteral("含水率.gtm"));
  EXPECT_FALSE(doc->IsModified());
  CGridCtrl* grid = doc->GetTableView()->grid();
  EXPECT_EQ(grid->GetModel()->GetItemText(2, 3), QStringLiteral("含水率(%)"));
  EXPECT_EQ(grid->GetModel()->GetMergedRange(1, 2), CCellRange(1, 1, 1, 3));
  // Opening the same path again brings the open document forward.
  EXPECT_EQ(app->OpenDocumentFile(home.file(QStringLiteral("模板/含水率.gtm"))), doc);
  EXPECT_EQ(app->documents().size(), 1);

  // Save always asks, starting in the template folder of the type.
  ScriptedBoxes boxes;
  const QString saved = home.file(QStringLiteral("Template/含水率/副本.gtm"));
  QDir().mkpath(QFileInfo(saved).path());
  boxes.expectFile(saved);
  EXPECT_TRUE(frame()->SendCommand(merocmd::FileSave));
  ASSERT_EQ(boxes.fileRequests().size(), 1);
  EXPECT_EQ(boxes.fileRequests()[0].startPath, home.path() + QStringLiteral("/Template/含水率/含水率.gtm"));
  EXPECT_TRUE(boxes.fileRequests()[0].filter.contains(QStringLiteral("*.gtm")));
  EXPECT_EQ(readAll(saved), bytes);
  EXPECT_EQ(doc->GetPathName(), saved);

  // An edit marks it changed; saved again and reopened the bytes stay the same.
  grid->GetModel()->OnEndEditCell(3, 2, QStringLiteral("盒7"));
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(doc->DoSave(saved));
  EXPECT_FALSE(doc->IsModified());
  const QByteArray edited = readAll(saved);
  EXPECT_NE(edited, bytes);
  doc->frame()->close();
  CMERODoc* again = app->OpenDocumentFile(saved);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetTableView()->grid()->GetModel()->GetItemText(3, 2), QStringLiteral("盒7"));
  EXPECT_TRUE(again->DoSave(home.file(QStringLiteral("again.gtm"))));
  EXPECT_EQ(readAll(home.file(QStringLiteral("again.gtm"))), edited);
}

TEST_F(MeroApp, FilesThatAreNoTablesAreRefused) {
  ScriptedBoxes boxes;
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty.grd", QByteArray()},
      {"short.grd", QByteArray::fromHex("ac306e")},
      {"text.gtm", QByteArray("not a table file at all")},
      {"cut.grd", sampleTemplate(kDocTable).left(200)},
  };
  for (const auto& c : cases) {
    boxes.expect(QStringLiteral("不是一个有效的表格文件!"));
    EXPECT_EQ(openFile(QString::fromLatin1(c.name), c.bytes), nullptr) << c.name;
    EXPECT_TRUE(boxes.shown().last().contains(QString::fromLatin1(c.name))) << c.name;
  }
  EXPECT_TRUE(app->documents().isEmpty());
  EXPECT_TRUE(frame()->mdiArea()->subWindowList().isEmpty());
}

// A table of another account is no damaged table: the system's reason.
TEST_F(MeroApp, ATableTheAccountMayNotReadIsRefusedWithTheReason) {
  // A table, and a record or any other file, whose kind cannot be told without reading it.
  for (const char* name : {"他人的表.grd", "他人的记录.rtf", "他人的文件.txt"}) {
    const QString path = home.file(QString::fromUtf8(name));
    writeAll(path, QString::fromUtf8(name).endsWith(QStringLiteral(".grd")) ? sampleTemplate(kDocTable)
                                                                            : QByteArray("{\\rtf1 x}"));
    WithoutFileRights foreign(path);
    if (!foreign.inEffect()) GTEST_SKIP() << "the file's rights cannot be taken away here";
    ScriptedBoxes boxes;
    boxes.expectFile(path);
    boxes.expect(QStringLiteral("无法打开文件 ") + QDir::toNativeSeparators(path));
    EXPECT_TRUE(frame()->SendCommand(merocmd::FileOpen));
    ASSERT_EQ(boxes.shown().size(), 1) << name;
    EXPECT_TRUE(boxes.shown()[0].contains(QStringLiteral("没有读取权限"))) << boxes.shown()[0].toStdString();
    EXPECT_FALSE(boxes.shown()[0].contains(QStringLiteral("不是"))) << boxes.shown()[0].toStdString();
    EXPECT_TRUE(app->documents().isEmpty());
    EXPECT_TRUE(app->rtfDocuments().isEmpty());
  }
}

TEST_F(MeroApp, TablesAreSavedInTheProjectsOutputFolder) {
  writeProject(5, QStringLiteral("2026/05"), QStringLiteral("工程丁"));
  app->ReadProjectInfo();
  TableRequest request;
  request.docType = kDocTable;
  request.typeName = QStringLiteral("HanShuiLiang");
  request.title = QStringLiteral("含水率试验记录表-ZK1");
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("无法读取模板"));  // a table without its template stays empty
  CMERODoc* doc = app->NewTableDocument(request);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->m_strProjectNo, QStringLiteral("2026/05"));
  EXPECT_EQ(doc->GetTitle(), QStringLiteral("含水率试验记录表-ZK1"));
  EXPECT_EQ(doc->frame()->windowTitle(), QStringLiteral("含水率试验记录表-ZK1"));
  boxes.expectFile(QString());  // cancelled
  EXPECT_FALSE(doc->OnFileSave());
  // The project number is made safe for a folder name.
  const QString folder = home.path() + QStringLiteral("/Output/2026_05/成果表格/");
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(boxes.fileRequests()[0].startPath, folder + QStringLiteral("含水率试验记录表-ZK1"));
  EXPECT_TRUE(boxes.fileRequests()[0].filter.contains(QStringLiteral("*.grd")));

  // Templates: a type with a folder, a type without one.
  const struct {
    const char* type;
    const char* folder;
  } templates[] = {{"TongJiBiao", "/Template/统计表/"}, {"TongJi", "/Template/"}};
  for (const auto& t : templates) {
    doc->m_nDocType = kDocTemplate;
    doc->m_strTypeName = QString::fromLatin1(t.type);
    boxes.expectFile(QString());
    EXPECT_FALSE(doc->OnFileSave());
    EXPECT_EQ(boxes.fileRequests().last().startPath,
              home.path() + QString::fromUtf8(t.folder) + QStringLiteral("含水率试验记录表-ZK1"));
  }
}

TEST_F(MeroApp, SavedUnderTheOfferedNameTheFileOpensAgain) {
  writeProject(5, QStringLiteral("2026-05"), QStringLiteral("工程丁"));
  app->ReadProjectInfo();
  TableRequest request;
  request.docType = kDocTable;
  request.typeName = QStringLiteral("MiDu");
  request.title = QStringLiteral("密度试验记录");
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("无法读取模板"));
  CMERODoc* doc = app->NewTableDocument(request);
  ASSERT_TRUE(doc);
  CGridModel* g = doc->GetTableView()->grid()->GetModel();
  g->SetRowCount(3);
  g->SetColumnCount(3);
  g->OnEndEditCell(2, 2, QStringLiteral("1.95"));
  ASSERT_TRUE(doc->IsModified());
  // Closing: yes, and the name the dialog offers, taken as it is.
  const QString offered = home.path() + QStringLiteral("/Output/2026-05/成果表格/密度试验记录");
  boxes.expect(QStringLiteral("是否保存对"), IDYES).expectFile(offered);
  EXPECT_TRUE(doc->frame()->close());
  ASSERT_EQ(boxes.fileRequests().last().startPath, offered);
  const QString table = offered + QStringLiteral(".grd");
  ASSERT_TRUE(QFileInfo::exists(table));
  EXPECT_FALSE(QFileInfo::exists(offered));
  CMERODoc* reopened = app->OpenDocumentFile(table);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->m_nDocType, kDocTable);
  EXPECT_EQ(reopened->GetTableView()->grid()->GetModel()->GetItemText(2, 2), QStringLiteral("1.95"));

  // The same name again: the existing .grd is replaced only on a yes.
  const QByteArray before = readAll(table);
  reopened->GetTableView()->grid()->GetModel()->OnEndEditCell(2, 2, QStringLiteral("2.01"));
  boxes.expectFile(offered).expect(QStringLiteral("已存在"), IDNO);
  EXPECT_FALSE(reopened->OnFileSave());
  EXPECT_EQ(readAll(table), before);
  boxes.expectFile(offered).expect(QStringLiteral("已存在"), IDYES);
  EXPECT_TRUE(reopened->OnFileSave());
  EXPECT_NE(readAll(table), before);
  reopened->SetModifiedFlag(false);
  reopened->frame()->close();

  // A template saved as "tplA" is a .gtm in its type's folder.
  CMERODoc* tpl = openFile(QStringLiteral("src.gtm"), sampleTemplate());
  ASSERT_TRUE(tpl);
  const QString tplName = home.path() + QStringLiteral("/Template/含水率/tplA");
  QDir().mkpath(QFileInfo(tplName).path());
  boxes.expectFile(tplName);
  EXPECT_TRUE(tpl->OnFileSave());
  EXPECT_TRUE(HasTableFileMagic(readAll(tplName + QStringLiteral(".gtm"))));
  EXPECT_EQ(tpl->GetTitle(), QStringLiteral("tplA.gtm"));
}

TEST_F(MeroApp, AFileOfNoKnownKindIsRefusedByName) {
  ScriptedBoxes boxes;
  // Text without an extension: refused by name, no window.
  boxes.expect(QStringLiteral("不是表格文件、模板文件或RTF记录文件"));
  EXPECT_EQ(openFile(QStringLiteral("备注"), QByteArray("plain notes, no table")), nullptr);
  EXPECT_TRUE(boxes.shown().last().contains(QStringLiteral("备注")));
  // A file named .rtf that holds no RTF, likewise.
  boxes.expect(QStringLiteral("不是表格文件、模板文件或RTF记录文件"));
  EXPECT_EQ(openFile(QStringLiteral("坏.rtf"), QByteArray("no rtf here")), nullptr);
  // A missing file is named.
  boxes.expect(QStringLiteral("找不到文件"));
  EXPECT_EQ(app->OpenDocumentFile(home.file(QStringLiteral("没有.grd"))), nullptr);
  EXPECT_TRUE(frame()->mdiArea()->subWindowList().isEmpty());
  // A table file saved without its extension opens as a table by its content.
  CMERODoc* doc = openFile(QStringLiteral("密度试验记录"), sampleTemplate(kDocTable));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->m_nDocType, kDocTable);
  EXPECT_TRUE(app->rtfDocuments().isEmpty());
}

// The opener tells a record by the reader's own test: what the reader reads
// opens as a record, blank lines before it or not (also past the first
// block the opener reads), and what it refuses is refused by name.
TEST_F(MeroApp, ARecordOpensWhenTheReaderReadsIt) {
  const QByteArray record("{\\rtf1\\ansi 记录\\par}");
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"plain.rtf", record},
      {"blank-lines.rtf", QByteArray("\r\n").repeated(20) + record},
      {"long-blanks.rtf", QByteArray(" \t\n").repeated(3000) + record},
      {"blank-then-text.rtf", QByteArray("\n").repeated(20) + "no record"},
      {"cut-mark.rtf", QByteArray("\n").repeated(20) + "{\\rt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    draw::RtfDocument model;
    const bool reads = draw::parseRtf(c.bytes, &model);
    const qsizetype before = app->rtfDocuments().size();
    ScriptedBoxes boxes;
    if (!reads) boxes.expect(QStringLiteral("不是表格文件、模板文件或RTF记录文件"));
    EXPECT_EQ(openFile(QString::fromLatin1(c.name), c.bytes), nullptr);
    EXPECT_EQ(app->rtfDocuments().size(), before + (reads ? 1 : 0));
  }
  EXPECT_EQ(app->rtfDocuments().size(), 3);
}

TEST_F(MeroApp, ClosingAChangedTableAsksYesNoCancel) {
  ScriptedBoxes boxes;
  const QString question = QStringLiteral("是否保存对");
  // Cancel keeps the window; No closes without saving.
  CMERODoc* doc = changedDocument(QStringLiteral("a.grd"));
  ASSERT_TRUE(doc && doc->IsModified());
  const QByteArray before = readAll(home.file(QStringLiteral("a.grd")));
  boxes.expect(question, IDCANCEL);
  EXPECT_FALSE(doc->frame()->close());
  EXPECT_EQ(app->documents().size(), 1);
  boxes.expect(question, IDNO);
  EXPECT_TRUE(doc->frame()->close());
  EXPECT_TRUE(app->documents().isEmpty());
  EXPECT_EQ(readAll(home.file(QStringLiteral("a.grd"))), before);

  // Yes and then a cancelled save dialog keeps it; Yes and a name saves and closes.
  doc = changedDocument(QStringLiteral("a.grd"));
  boxes.expect(question, IDYES).expectFile(QString());
  EXPECT_FALSE(doc->frame()->close());
  EXPECT_EQ(app->documents().size(), 1);
  const QString saved = home.file(QStringLiteral("saved.grd"));
  boxes.expect(question, IDYES).expectFile(saved);
  EXPECT_TRUE(doc->frame()->close());
  EXPECT_TRUE(app->documents().isEmpty());
  EXPECT_TRUE(HasTableFileMagic(readAll(saved)));

  // A save that fails is reported and the window stays.
  doc = changedDocument(QStringLiteral("b.grd"));
  boxes.expect(question, IDYES).expectFile(home.file(QStringLiteral("no/such/folder/x.grd")));
  boxes.expect(QStringLiteral("无法保存文件"));
  EXPECT_FALSE(doc->frame()->close());
  EXPECT_EQ(app->documents().size(), 1);

  // Closing all asks each changed document; Cancel stops at that one.
  CMERODoc* second = changedDocument(QStringLiteral("c.grd"));
  ASSERT_TRUE(second);
  boxes.expect(question, IDNO).expect(question, IDCANCEL);
  EXPECT_TRUE(frame()->SendCommand(merocmd::CloseAll));
  EXPECT_EQ(app->documents(), QList<CMERODoc*>{second});
  boxes.expect(question, IDNO);
  EXPECT_TRUE(appcommands::CloseAllDocuments(*app));
  EXPECT_TRUE(app->documents().isEmpty());
}

TEST_F(MeroApp, ATableRequestOverTheLocalSocketReachesTheDispatcher) {
  QSignalSpy requested(app.get(), &CMEROApp::tableRequested);
  frame()->showMinimized();
  const QString server = common::programServerName(common::kResultsClass);
  EXPECT_EQ(server, app->serverName());
  // As the main program sends them: activate, then the table code.
  qint64 result = -1;
  // Answered however late a loaded machine handles them: no time-out.
  EXPECT_EQ(ipc::sendMessage(server, {common::kMsgActivate, 0, 0}, -1), ipc::SendResult::Handled);
  EXPECT_FALSE(frame()->isMinimized());
  EXPECT_EQ(ipc::sendMessage(server, {common::kMsgCreateTable, 21, 0}, -1, &result), ipc::SendResult::Handled);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(requested.size(), 1);
  EXPECT_EQ(requested[0][0].toInt(), 21);
  // A code without generator: nothing opens, nothing is shown.
  EXPECT_TRUE(app->documents().isEmpty());
}

TEST_F(MeroApp, ASecondStartActivatesTheFirstAndEnds) {
  frame()->showMinimized();
  CMEROApp second;
  EXPECT_FALSE(second.InitInstance({}, false));
  second.ExitInstance();
  EXPECT_EQ(second.mainFrame(), nullptr);
  EXPECT_FALSE(frame()->isMinimized());
  EXPECT_EQ(&theMeroApp(), app.get());
}

TEST_F(MeroApp, CommandsWithoutTheirWorkYetStayDisabled) {
  using namespace merocmd;
  for (const Command& c : commands()) {
    if (c.rule == Rule::NoHandler) {
      EXPECT_FALSE(frame()->IsCommandEnabled(c.id)) << c.id;
    }
  }
  EXPECT_TRUE(frame()->IsCommandEnabled(FileOpen));
  EXPECT_TRUE(frame()->IsCommandEnabled(OpenTemplate));
  EXPECT_TRUE(frame()->IsCommandEnabled(ReturnToMain));
  EXPECT_FALSE(frame()->IsCommandEnabled(FileSave));
  EXPECT_FALSE(frame()->IsCommandEnabled(FilePrint));
  EXPECT_FALSE(frame()->SendCommand(TplTriaxial));
  {
    // A record needs the main program's open project; a template does not.
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("请首先启动【土工试验主模块】并打开工程"));
    EXPECT_TRUE(frame()->SendCommand(RecMoisture));
  }
  ASSERT_TRUE(openFile(QStringLiteral("t.gtm"), sampleTemplate()));
  frame()->UpdateCommandUI();
  EXPECT_TRUE(frame()->IsCommandEnabled(FileSave));
  EXPECT_TRUE(frame()->IsCommandEnabled(FilePrint));
  EXPECT_TRUE(frame()->action(FileSave)->isEnabled());
  // The menus show the keys that work.
  EXPECT_EQ(findCommand(EditCut)->text, QStringLiteral("剪切(&N)\tCtrl+X"));
  EXPECT_EQ(frame()->action(EditCut)->shortcuts().value(0), QKeySequence(QStringLiteral("Ctrl+X")));
  for (const Command& c : commands()) {
    const qsizetype tab = c.text.indexOf(QLatin1Char('\t'));
    if (tab < 0) continue;
    EXPECT_TRUE(c.keys.contains(c.text.mid(tab + 1).replace(QStringLiteral("Enter"), QStringLiteral("Return"))))
        << c.text.toStdString();
  }
  // A table document brings the table menu (with its decimals command).
  QStringList tops;
  for (QAction* a : frame()->menuBar()->actions()) tops << a->text();
  EXPECT_EQ(tops, (QStringList{QStringLiteral("文件(&F)"), QStringLiteral("生成试验记录(&G)"), QStringLiteral("成果表(&G)"),
                               QStringLiteral("生成模板(&M)"), QStringLiteral("编辑(&E)"), QStringLiteral("查看(&V)"),
                               QStringLiteral("窗口(&W)"), QStringLiteral("帮助(&H)")}));
}

TEST_F(MeroApp, PrintsATableToPdfWithItsTitleAndFooter) {
  writeProject(2, QStringLiteral("2026-002"), QStringLiteral("江北水厂"));
  app->ReadProjectInfo();
  CMERODoc* doc = openFile(QStringLiteral("统计.grd"), sampleTemplate(kDocTable, QStringLiteral("TongJi")));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->GetTableView()->PrintTitle(), QStringLiteral("物理力学指标统计表"));
  const QString pdf = home.file(QStringLiteral("out.pdf"));
  ASSERT_TRUE(doc->GetTableView()->PrintToPdf(pdf));
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(-1));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("物理力学指标统计表"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("校核者:"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("土样编号"))) << text.toStdString();
}

TEST_F(MeroApp, ATableWiderThanThePaperPrintsWholeAndSaysSo) {
  CMERODoc* doc = openFile(QStringLiteral("宽.grd"), sampleTemplate(kDocTable));
  ASSERT_TRUE(doc);
  CGridModel* g = doc->GetTableView()->grid()->GetModel();
  const QString pdf = home.file(QStringLiteral("fits.pdf"));
  // A table that fits: printed as laid out, nothing said.
  frame()->statusBar()->clearMessage();
  ASSERT_TRUE(doc->GetTableView()->PrintToPdf(pdf));
  EXPECT_TRUE(frame()->statusBar()->currentMessage().isEmpty());
  // Three columns of 400 pixels: the last one used to fall off the page.
  for (int c = 1; c <= 3; ++c) g->SetColumnWidth(c, 400);
  g->SetItemText(3, 3, QStringLiteral("末列值"));
  const QString wide = home.file(QStringLiteral("wide.pdf"));
  ASSERT_TRUE(doc->GetTableView()->PrintToPdf(wide));
  EXPECT_TRUE(frame()->statusBar()->currentMessage().contains(QStringLiteral("已按纸宽缩小")))
      << frame()->statusBar()->currentMessage().toStdString();
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), wide, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(-1));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("含水率(%)"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("末列值"))) << text.toStdString();
}

// A print job that fails says so, naming the file and the system's reason or
// what leaves no room on the paper; a cancelled dialog says nothing.
TEST_F(MeroApp, ATablePrintThatFailsSaysWhy) {
  CMERODoc* doc = openFile(QStringLiteral("打印.grd"), sampleTemplate(kDocTable));
  ASSERT_TRUE(doc);
  CGridModel* g = doc->GetTableView()->grid()->GetModel();
  const GridPrintOptions saved = g_PrintOptions;
  const QString missing = home.file(QStringLiteral("no/such/folder/表.pdf"));
  const struct {
    const char* name;
    QString pdf;
    int topMarginMm;
    QStringList said;  // empty: no box
  } cases[] = {
      {"a folder that is not there", missing, 15,
       {QStringLiteral("打印表格 打印.grd 失败"), QStringLiteral("无法写入文件 ") + QDir::toNativeSeparators(missing),
        QStringLiteral("文件夹不存在")}},
      {"margins that take the whole paper", home.file(QStringLiteral("margins.pdf")), 400,
       {QStringLiteral("打印表格 打印.grd 失败"), QStringLiteral("没有地方打印表格")}},
      {"a medium that takes no more", QStringLiteral("/dev/full"), 15,
       {QStringLiteral("打印表格 打印.grd 失败"), QStringLiteral("无法写入文件 /dev/full：磁盘空间不足")}},
      {"a cancelled dialog", QString(), 15, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The page setup's margins (as its sheet hands them to every table) or
    // the table's own, whichever the options use.
    g_PrintOptions.nPrintUpUint = c.topMarginMm;
    doc->GetTableView()->SetupPrintHeader();
    g->m_nPrintTopMM = c.topMarginMm;
    onDialog<QPrintDialog>([pdf = c.pdf](QPrintDialog* d) {
      if (pdf.isEmpty()) {
        d->done(QDialog::Rejected);
        return;
      }
      d->printer()->setOutputFormat(QPrinter::PdfFormat);
      d->printer()->setOutputFileName(pdf);
      d->done(QDialog::Accepted);
    });
    ScriptedBoxes boxes;
    if (!c.said.isEmpty()) boxes.expect(c.said.first());
    EXPECT_TRUE(frame()->SendCommand(merocmd::FilePrint));
    ASSERT_EQ(boxes.shown().size(), c.said.isEmpty() ? 0 : 1);
    for (const QString& part : c.said) EXPECT_TRUE(boxes.shown()[0].contains(part)) << boxes.shown()[0].toStdString();
    if (!c.pdf.isEmpty() && !c.pdf.startsWith(QStringLiteral("/dev/"))) EXPECT_FALSE(QFileInfo::exists(c.pdf));
  }
  EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("no"))));
  g_PrintOptions = saved;
}

// The page set-up's custom margins apply only when it chooses them (and
// then from the first show on, not only after a print); otherwise a table
// prints with its own: a new grid's 10/10/0/0, a file's what it stores, and
// the file is saved back byte for byte.
TEST_F(MeroApp, ATablePrintsWithTheMarginsThePageSetupChooses) {
  const GridPrintOptions saved = g_PrintOptions;
  const QByteArray stored = sampleTemplate(kDocTable, QStringLiteral("HanShuiLiang"), {25, 5, 5});
  const struct {
    const char* name;
    int outType;  // 0 自动计算的边距值, 1 自定义
    bool fromFile;
    int left, top, bottom;
  } cases[] = {
      {"自动, a new table", 0, false, 10, 0, 0},
      {"自动, a table file of 25/5/5", 0, true, 25, 5, 5},
      {"自定义 20/20/20, a new table", 1, false, 20, 20, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_PrintOptions.nPrintOutType = c.outType;
    g_PrintOptions.nPrintLeftUint = g_PrintOptions.nPrintUpUint = g_PrintOptions.nPrintDownUint = 20;
    CMERODoc* doc = nullptr;
    if (c.fromFile) {
      doc = openFile(QStringLiteral("边距.grd"), stored);
    } else {
      appcommands::NewTableTemplate(*app, QStringLiteral("ShouFeiBiao"), QStringLiteral("工程计费表模板"));
      doc = frame()->activeDocument();
    }
    ASSERT_TRUE(doc);
    const CGridModel* g = doc->GetTableView()->grid()->GetModel();
    const auto margins = [g] {
      return std::array<int, 4>{g->m_nPrintLeftMM, g->m_nPrintRightMM, g->m_nPrintTopMM, g->m_nPrintBottomMM};
    };
    const std::array<int, 4> expected{c.left, 10, c.top, c.bottom};
    EXPECT_EQ(margins(), expected) << "as shown";
    ASSERT_TRUE(doc->GetTableView()->PrintToPdf(home.file(QStringLiteral("边距.pdf"))));
    EXPECT_EQ(margins(), expected) << "as printed";
    if (c.fromFile) {
      EXPECT_FALSE(doc->IsModified());
      ASSERT_TRUE(doc->DoSave(home.file(QStringLiteral("边距副本.grd"))));
      EXPECT_EQ(readAll(home.file(QStringLiteral("边距副本.grd"))), stored);
    }
    doc->SetModifiedFlag(false);
    doc->frame()->close();
    QApplication::processEvents();
  }
  g_PrintOptions = saved;
}

// A table printed to a file from the print dialog reads as it shows
// (土工, not the radicals ⼟⼯ of the same glyphs), and the files go where the
// project's tables are: 另存为 saves into the project's 成果表格 folder, 打开
// starts there, and the print dialog's "print to file" proposes it.
TEST_F(MeroApp, PrintToFileAndOpenStayInTheProjectsTableFolder) {
  // The table file is of project P-01, the one open.
  writeProject(2, QStringLiteral("P-01"), QStringLiteral("江北水厂"));
  app->ReadProjectInfo();
  CMERODoc* doc = openFile(QStringLiteral("汇总.grd"), sampleTemplate(kDocTable));
  ASSERT_TRUE(doc);
  CGridModel* g = doc->GetTableView()->grid()->GetModel();
  const int H = g->GetFixedRowCount();
  g->SetItemText(H, 1, QStringLiteral("土工"));
  g->SetItemText(H + 1, 1, QStringLiteral("环刀"));
  const QString folder = home.file(QStringLiteral("Output/P-01/成果表格"));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(folder + QStringLiteral("/汇总.grd")).expectFile(QString());
    EXPECT_TRUE(frame()->SendCommand(merocmd::FileSaveAs));
    EXPECT_TRUE(frame()->SendCommand(merocmd::FileOpen));
    ASSERT_EQ(boxes.fileRequests().size(), 2);
    EXPECT_TRUE(QDir::cleanPath(boxes.fileRequests()[0].startPath).startsWith(folder + QLatin1Char('/')))
        << boxes.fileRequests()[0].startPath.toStdString();
    EXPECT_EQ(QDir::cleanPath(boxes.fileRequests()[1].startPath), folder) << "打开 starts where 另存为 saved";
  }
  const QString pdf = folder + QStringLiteral("/打印.pdf");
  QString proposed;
  onDialog<QPrintDialog>([&](QPrintDialog* d) {
    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename"))) proposed = name->text();
    d->printer()->setOutputFormat(QPrinter::PdfFormat);
    d->printer()->setOutputFileName(pdf);
    d->done(QDialog::Accepted);
  });
  EXPECT_TRUE(frame()->SendCommand(merocmd::FilePrint));
  EXPECT_TRUE(proposed.startsWith(folder + QLatin1Char('/')) && proposed.endsWith(QStringLiteral(".pdf")))
      << proposed.toStdString();
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(-1));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  for (const QString& word : {QStringLiteral("土工"), QStringLiteral("含水率"), QStringLiteral("环刀")})
    EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
}

// A project whose output folder is not there yet gets it when a table is
// printed: "print to file" proposes its 成果表格 folder, made as
// 保存为EXCEL文件 makes it, not the installation's Output folder.
TEST_F(MeroApp, PrintToFileMakesTheProjectsTableFolder) {
  writeProject(3, QStringLiteral("P-01"), QStringLiteral("城南污水厂"));
  app->ReadProjectInfo();
  CMERODoc* doc = openFile(QStringLiteral("汇总.grd"), sampleTemplate(kDocTable));  // a table of P-01
  ASSERT_TRUE(doc);
  const QString folder = home.file(QStringLiteral("Output/P-01/成果表格"));
  ASSERT_FALSE(QFileInfo::exists(folder));
  QString proposed;
  onDialog<QPrintDialog>([&](QPrintDialog* d) {
    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename"))) proposed = name->text();
    d->done(QDialog::Rejected);
  });
  frame()->SendCommand(merocmd::FilePrint);
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_TRUE(proposed.startsWith(folder + QLatin1Char('/')) && proposed.endsWith(QStringLiteral(".pdf")))
      << proposed.toStdString();
}

// 打开 lists the table files, 打开模板 the templates: each file kind has
// its own command, and "所有文件" still opens either.
TEST_F(MeroApp, TheOpenDialogsListTheirOwnFileKind) {
  ScriptedBoxes boxes;
  boxes.expectFile(QString()).expectFile(QString());
  EXPECT_TRUE(frame()->SendCommand(merocmd::FileOpen));
  EXPECT_TRUE(frame()->SendCommand(merocmd::OpenTemplate));
  ASSERT_EQ(boxes.fileRequests().size(), 2);
  EXPECT_EQ(boxes.fileRequests().at(0).filter, QStringLiteral("成果表格数据文件 (*.grd);;所有文件 (*)"));
  EXPECT_EQ(boxes.fileRequests().at(1).filter, QStringLiteral("表格模板文件 (*.gtm);;所有文件 (*)"));
  EXPECT_TRUE(app->documents().isEmpty());
}

// "返回数据管理" with the main program not running starts it from the
// installation folder; a main program that cannot be started is named with
// the system's reason instead of nothing happening.
TEST_F(MeroApp, ReturningToAMainProgramThatCannotStartSaysWhy) {
  const QString program = home.file(QStringLiteral("peda"));
  ASSERT_FALSE(QFileInfo::exists(program));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("不能启动【土工试验主模块】%1:").arg(QDir::toNativeSeparators(program)));
    EXPECT_TRUE(frame()->SendCommand(merocmd::ReturnToMain));
  }

  // A main program that starts: nothing is said.
  QFile script(program);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/peda-started\"\n");
  script.close();
  ASSERT_TRUE(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
  ScriptedBoxes none;
  QFileSystemWatcher folder({home.path()});
  QEventLoop changed;
  QObject::connect(&folder, &QFileSystemWatcher::directoryChanged, &changed, &QEventLoop::quit);
  EXPECT_TRUE(frame()->SendCommand(merocmd::ReturnToMain));
  // The started program leaves its mark in the folder; wait for it by its event.
  while (!QFileInfo::exists(home.file(QStringLiteral("peda-started")))) changed.exec();
  EXPECT_TRUE(none.shown().isEmpty());
}
