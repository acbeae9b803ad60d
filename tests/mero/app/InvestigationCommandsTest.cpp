/*
 * Drives the results program's investigation commands through the main frame and checks the
 * documents, options and messages that come out. A fixture starts a real application object over a
 * temporary home, a project database and one small template per table slot. Each test then sends a
 * command, answers its modal dialog through a callback and its message boxes through a script.
 * Both the callback and the scripted answers have to be set up before the command is sent, because
 * the command runs them before it returns. The application's global options, chosen boreholes and
 * point filter are shared state that tests set or read directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "mero/summary/ProgramSettings.h"
#include "mero/summary/TemplateFixture.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CGenParamDlg.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CSheetOpt.h"
#include "mero/app/MeroCommands.h"
#include "mero/app/TableDialogs.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/core/TableFile.h"
#include "mero/summary/CStatOptions.h"
#include "platform/ado/ADODataBase.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

// Looks a control up by its object name. A wrong name is recorded as a failure that shows the
// name, but null is still returned, and the callers use the result straight away.
template <class T>
T* ctl(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QString::fromLatin1(name));
  EXPECT_TRUE(c) << name;
  return c;
}

// Gives each test a fresh application with project P-01 current in the configuration file and no
// document open. Tests change that starting point through `db` and `cfg`, and the next command has
// to notice the change.
class InvestigationCommands : public ::testing::Test {
 protected:
  // Stored settings are cleared before the application starts, so options kept by an earlier test
  // cannot be loaded. The ASSERTs end the setup at the first failure, since the later steps build
  // on the earlier ones.
  void SetUp() override {
    clearProfile();
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->show();
    cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("1"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("P-01"), cfg);
    ASSERT_TRUE(db.Open(CADODataBase::ConnectionString(home.projectDb())));
    // Boreholes in ZKH order ZK2, ZK1, ZK3; a fault and one not taking part.
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKH, ZKV, ZKLX, ZKSFCY) VALUES (1, 'ZK1', 2, 0, '钻孔', 1), "
        "(1, 'ZK2', 1, 0, '钻孔', 1), (1, 'ZK3', 3, 0, NULL, 1), (1, 'F1', 4, 0, '断层', 1), (1, 'ZK9', 5, 0, '钻孔', 0), "
        "(2, 'ZK7', 1, 0, '钻孔', 1)")));
    // The configuration set 258 is 256 + 2, so its low 8 bits give 2. Project 1 has 0, which lets
    // a test tell the two projects' standards apart.
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO x_GongCheng (GCSY, GCBH, GCMC, PZBZ) VALUES (1, 'P-01', '一号工程', 0), (2, 'P-02', '二号工程', 258)")));
    // Indexed by template slot: entry 4, DiCeng, is the type of the strata table. Slots 7 to 10
    // share the type ChengGuoDT, so their tables differ in title but not in type name.
    const char* types[12] = {"ChengGuo",   "TongJi",     "SheJi",      "KanTan",     "DiCeng",     "MuLu",
                             "ChengGuoBG", "ChengGuoDT", "ChengGuoDT", "ChengGuoDT", "ChengGuoDT", "YeHua"};
    for (int slot = 0; slot < 12; ++slot) {
      // The file is named after the table title, which is how a test can pick 地层统计表.gtm in the
      // dialog's template list.
      const QString path = home.file(QStringLiteral("Template/%1.gtm").arg(InvestigationTableTitle(slot)));
      ASSERT_TRUE(WriteSmallTemplate(path, QString::fromLatin1(types[slot])));
      app->TemplateSlot(slot) = path;
    }
    // These globals outlive the application object, so they are emptied here and again in
    // TearDown. An empty list of chosen boreholes is what makes the sheet commands fall back to
    // the participating ones.
    g_arChosenBoreholes.clear();
    g_strPointFilter.clear();
  }
  void TearDown() override {
    // The modified flags go first so that closing has no changes to ask about. The documents are
    // then closed while the application still exists, and only after that is it shut down and
    // destroyed.
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    g_arChosenBoreholes.clear();
    g_strPointFilter.clear();
    clearProfile();
  }
  // True means the command was handled, not that a document was made: cancelled and refused
  // commands return true as well. Tests therefore check the documents afterwards.
  bool send(unsigned id) { return app->mainFrame()->SendCommand(id); }
  QStringList titles() const {
    QStringList out;
    for (CMERODoc* d : app->documents()) out << d->GetTitle();
    return out;
  }

  // Members are destroyed in reverse order, so `home` goes last, after the database connection
  // that uses a file under it.
  TempHome home;
  std::unique_ptr<CMEROApp> app;
  CADODataBase db;
  QString cfg;
};

}  // namespace

// Starts with three boreholes and one sheet for each, then makes a single sheet for all three,
// then cancels. The document count goes from 3 to 4 and stays there.
TEST_F(InvestigationCommands, PenetrationSheetsPerBoreholeOrOnOne) {
  ScriptedBoxes boxes;
  g_Options.nHzSelect = 1;
  g_Options.nCbSelect = 0;
  onNextModal([](QWidget* w) {
    auto* dlg = qobject_cast<CGenParamDlg*>(w);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("标准贯入试验成果表 -- 生成参数设置"));
    EXPECT_FALSE(ctl<QRadioButton>(w, "radio1014")->isEnabled());  // in-situ: chosen points only
    EXPECT_TRUE(ctl<QRadioButton>(w, "radio1015")->isChecked());
    EXPECT_TRUE(ctl<QRadioButton>(w, "radio1039")->isEnabled());
    dlg->accept();
  });
  EXPECT_TRUE(send(merocmd::GenStandardPenetration));
  // Nothing chosen: every participating borehole, faults left out, in ZKH order.
  EXPECT_EQ(titles(), (QStringList{"标准贯入试验成果表-ZK2", "标准贯入试验成果表-ZK1", "标准贯入试验成果表-ZK3"}));
  EXPECT_EQ(app->documents().value(1)->m_strSelection, QStringLiteral("ZK1"));
  EXPECT_EQ(app->documents().value(1)->m_nSheetKind, 0);
  // The command leaves its boreholes behind as a condition starting with AND, in the same ZKH
  // order as the sheets. F1, ZK9 and project 2's ZK7 must not appear in it.
  EXPECT_EQ(g_strPointFilter, QStringLiteral(" AND [z_g_TuCeng].[ZKBH] IN ('ZK2','ZK1','ZK3') "));

  // Continuous: one sheet with all three.
  onNextModal([](QWidget* w) {
    ctl<QRadioButton>(w, "radio1041")->click();
    qobject_cast<QDialog*>(w)->accept();
  });
  EXPECT_TRUE(send(merocmd::GenLightDynamic));
  ASSERT_EQ(app->documents().size(), 4);
  CMERODoc* sheet = app->documents().last();
  EXPECT_EQ(sheet->GetTitle(), QStringLiteral("轻型动力触探试验成果表"));
  EXPECT_EQ(sheet->m_strSelection, QStringLiteral("ZK2,ZK1,ZK3"));
  EXPECT_EQ(sheet->m_strTypeName, QStringLiteral("ChengGuoDT"));
  EXPECT_EQ(sheet->m_nSheetKind, 1);
  EXPECT_EQ(g_Options.nCbSelect, 1);
  // The choice made in the dialog must reach the stored settings as well as the global. The
  // default of -1 tells a missing entry from a stored 0 or 1.
  EXPECT_EQ(ProfileInt(QStringLiteral("Create"), QStringLiteral("CBSELECT"), -1), 1);

  // Cancel: nothing.
  onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_TRUE(send(merocmd::GenHeavyDynamic));
  EXPECT_EQ(app->documents().size(), 4);
}

// Both options start at values the dialog must not follow: radio1040 is checked although nCbSelect
// is 1, and nHzSelect goes from 0 to 1 once the dialog is accepted.
TEST_F(InvestigationCommands, LiquefactionIsLaidOutByBorehole) {
  ScriptedBoxes boxes;
  g_Options.nHzSelect = 0;
  g_Options.nCbSelect = 1;
  onNextModal([](QWidget* w) {
    EXPECT_FALSE(ctl<QRadioButton>(w, "radio1038")->isEnabled());
    EXPECT_TRUE(ctl<QRadioButton>(w, "radio1040")->isChecked());
    qobject_cast<QDialog*>(w)->accept();
  });
  EXPECT_TRUE(send(merocmd::GenLiquefaction));
  EXPECT_EQ(titles(), QStringList{QStringLiteral("液化判别计算表")});
  EXPECT_EQ(g_Options.nHzSelect, 1);
  // Open already: brought to the front, no dialog.
  EXPECT_TRUE(send(merocmd::GenLiquefaction));
  EXPECT_EQ(app->documents().size(), 1);
}

// One strata table is made first. The two commands after it are refused, so the count staying at 1
// shows that neither left a document behind.
TEST_F(InvestigationCommands, SingleTablesAndTheirChecks) {
  ScriptedBoxes boxes;
  onNextModal([](QWidget* w) {
    EXPECT_TRUE(ctl<QRadioButton>(w, "radio1012")->isEnabled());  // strata: undisturbed data offered
    EXPECT_FALSE(ctl<QRadioButton>(w, "radio1038")->isEnabled());
    // Typing a name that is not in the list reaches the check made on accept. The same callback
    // then corrects the choice, since the dialog is still open after the refusal.
    ctl<QComboBox>(w, "combo1026")->setEditText(QStringLiteral("无此模板.gtm"));
    qobject_cast<QDialog*>(w)->accept();  // refused: the dialog stays
    ctl<QComboBox>(w, "combo1026")->setCurrentIndex(ctl<QComboBox>(w, "combo1026")->findText(QStringLiteral("地层统计表.gtm")));
    qobject_cast<CGenParamDlg*>(w)->OnSelchangeTemplate();
    qobject_cast<QDialog*>(w)->accept();
  });
  boxes.expect(QStringLiteral("无此模板.gtm\n不存在或不是一个有效的模板！"));
  EXPECT_TRUE(send(merocmd::GenStrata));
  EXPECT_EQ(titles(), QStringList{QStringLiteral("地层统计表")});
  EXPECT_EQ(app->documents().first()->m_strTypeName, QStringLiteral("DiCeng"));
  EXPECT_EQ(app->documents().first()->m_nDocType, kDocTable);

  // Exploration points without boreholes.
  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE z_ZuanKong SET ZKSFCY = 0")));
  boxes.expect(QStringLiteral("由于没有勘探孔原始数据,不能生成勘探点一览表!"));
  EXPECT_TRUE(send(merocmd::GenExploration));
  EXPECT_EQ(app->documents().size(), 1);
  // Data changed in the main program.
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSJ"), QStringLiteral("1"), cfg);
  boxes.expect(QStringLiteral("<P-01>工程数据已被修改!"));
  EXPECT_TRUE(send(merocmd::GenDesign));
  EXPECT_EQ(app->documents().size(), 1);
}

TEST_F(InvestigationCommands, TemplateEditingNeedsNoProject) {
  ScriptedBoxes boxes;
  boxes.allow(QString());  // whatever the template builder reports for a type without definitions
  // Replaces the project id 1 written by SetUp with -1, so no project is current when the template
  // commands run.
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("-1"), cfg);
  EXPECT_TRUE(send(merocmd::EditTplStatistics));
  EXPECT_TRUE(send(merocmd::EditTplDynamicPenetration));
  EXPECT_EQ(titles(), (QStringList{"编辑物理力学指标统计表模板", "编辑动力触探试验成果表模板"}));
  EXPECT_EQ(app->documents().first()->m_nDocType, kDocTemplate);
  EXPECT_EQ(app->documents().first()->m_strTypeName, QStringLiteral("TongJi"));
  EXPECT_TRUE(send(merocmd::EditTplStatistics));  // open: to the front
  EXPECT_EQ(app->documents().size(), 2);
}

// Runs the same project change twice with different answers to the save question. Cancel must
// leave both the document and the current project alone, while No drops the document and completes
// the change.
TEST_F(InvestigationCommands, OpenProjectAsksChangedDocumentsFirst) {
  ScriptedBoxes boxes;
  TableRequest request;
  request.docType = kDocTemplate;
  request.title = QStringLiteral("甲");
  // Made directly through the application, so no dialog or project check comes into play. Its
  // title is what the save question quotes.
  CMERODoc* doc = app->NewTableDocument(request);
  ASSERT_TRUE(doc);
  doc->SetModifiedFlag(true);
  const int before = openProject().id;
  // Cancel on the question: nothing changes.
  onNextModal([](QWidget* w) {
    auto* dlg = qobject_cast<COpenProjectDlg*>(w);
    ASSERT_TRUE(dlg);
    dlg->combo()->setEditText(QStringLiteral("P-02"));
    dlg->accept();
  });
  boxes.expect(QStringLiteral("是否保存对 甲 的修改?"), IDCANCEL);
  EXPECT_TRUE(send(merocmd::OpenProject));
  EXPECT_EQ(app->documents().size(), 1);
  EXPECT_EQ(openProject().id, before);
  // No: closed, project 2 current, its number kept for next time.
  onNextModal([](QWidget* w) {
    auto* dlg = qobject_cast<COpenProjectDlg*>(w);
    dlg->combo()->setEditText(QStringLiteral("P-02"));
    dlg->accept();
  });
  boxes.expect(QStringLiteral("是否保存对 甲 的修改?"), IDNO);
  EXPECT_TRUE(send(merocmd::OpenProject));
  EXPECT_TRUE(app->documents().isEmpty());
  EXPECT_EQ(openProject().id, 2);
  EXPECT_EQ(openProject().number, QStringLiteral("P-02"));
  EXPECT_EQ(openProject().name, QStringLiteral("二号工程"));
  EXPECT_EQ(openProject().configSet, 2);  // 258 kept in 8 bits
  EXPECT_EQ(ProfileString(QStringLiteral("Project"), QStringLiteral("GCBH"), QString()), QStringLiteral("P-02"));
}

// The project chosen with 打开工程 brings its standard along: the very next
// command that is no table command (the options sheet, the configuration
// folder) already follows it, not the standard in force before.
TEST_F(InvestigationCommands, TheChosenProjectsStandardIsInForceAtOnce) {
  // Pins the starting folder, so that the later change to ConfigFolder(2) can only come from
  // opening P-02.
  ASSERT_EQ(GetConfigFolder(), ConfigFolder(0));
  onNextModal([](QWidget* w) {
    auto* dlg = qobject_cast<COpenProjectDlg*>(w);
    ASSERT_TRUE(dlg);
    dlg->combo()->setEditText(QStringLiteral("P-02"));
    dlg->accept();
  });
  EXPECT_TRUE(send(merocmd::OpenProject));
  ASSERT_EQ(openProject().id, 2);
  EXPECT_EQ(GetConfigFolder(), ConfigFolder(2));
  // Starts as false, so the final check also fails if the options sheet never appears.
  bool highwayOffered = false;
  onNextModal([&highwayOffered](QWidget* w) {
    auto* sheet = qobject_cast<CSheetOpt*>(w);
    ASSERT_TRUE(sheet);
    highwayOffered = sheet->highway(0)->isEnabled();
    sheet->reject();
  });
  EXPECT_TRUE(send(merocmd::Options));
  EXPECT_TRUE(highwayOffered);  // the highway standard (2) of project P-02
}

TEST_F(InvestigationCommands, SheetsOfAProjectWithoutBoreholes) {
  ScriptedBoxes boxes;
  ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM z_ZuanKong")));
  // Answers one dialog only, so it is called again before each command.
  const auto accept = [] {
    onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
  };
  // One sheet per borehole and no borehole: nothing is made, and the technician is told why.
  g_Options.nHzSelect = 1;
  g_Options.nCbSelect = 0;
  accept();
  boxes.expect(QStringLiteral("由于没有勘探孔原始数据,不能生成标准贯入试验成果表!"));
  EXPECT_TRUE(send(merocmd::GenStandardPenetration));
  EXPECT_TRUE(app->documents().isEmpty());
  // Liquefaction laid out per borehole likewise.
  accept();
  boxes.expect(QStringLiteral("由于没有勘探孔原始数据,不能生成液化判别计算表!"));
  EXPECT_TRUE(send(merocmd::GenLiquefaction));
  EXPECT_TRUE(app->documents().isEmpty());
  // One sheet: made, with an empty selection.
  g_Options.nCbSelect = 1;
  accept();
  EXPECT_TRUE(send(merocmd::GenStandardPenetration));
  ASSERT_EQ(app->documents().size(), 1);
  EXPECT_EQ(app->documents().first()->m_strSelection, QString());
}

// The main program switched databases while a sheet is open: the refusal
// ends the command, before its dialog, and no sheet of the old database's
// project is made.
TEST_F(InvestigationCommands, PenetrationSheetsStopAfterADatabaseSwitch) {
  ScriptedBoxes boxes;
  g_Options.nHzSelect = 0;
  onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
  // The refusal asks for all documents to be closed, so one has to be open before the database is
  // switched.
  ASSERT_TRUE(send(merocmd::GenStandardPenetration));
  ASSERT_EQ(app->documents().size(), 1);

  const QString other = home.file(QStringLiteral("other/PEDA.db"));
  // QFile::copy does not create folders, so the target's folder is made first. The copy holds the
  // same data, which leaves the path in the configuration file as the only difference to detect.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(other).path()));
  ASSERT_TRUE(QFile::copy(home.projectDb(), other));
  profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), other, cfg);
  bool dialogShown = false;
  onNextModal([&dialogShown](QWidget* w) {
    dialogShown = true;
    qobject_cast<QDialog*>(w)->reject();
  });
  boxes.expect(QStringLiteral("土工试验主模块切换了数据库,请关闭所有文档!"));
  EXPECT_TRUE(send(merocmd::GenLightDynamic));
  // Handles pending events while `dialogShown` still exists, so a callback still waiting runs here
  // and not during a later test.
  QApplication::processEvents();
  EXPECT_FALSE(dialogShown);
  EXPECT_EQ(app->documents().size(), 1);
}
