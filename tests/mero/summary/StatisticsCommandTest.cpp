/*
 * Drives the statistics command and the document commands through the real main window, with a
 * temporary home directory in place of the user's data. The fixture clears stored settings, starts
 * the application, writes a project into PEDA.CFG and registers a template; the tests then send
 * command ids and inspect documents, the ini file and globals. Modal windows block the sending
 * call, so the answer to a sheet or message box has to be arranged before the command is sent.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/MeroCommands.h"
#include "mero/app/MeroGlobals.h"
#include "mero/app/TableFile.h"
#include "mero/summary/CStatOptions.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/summary/CTjCGSheet.h"
#include "platform/ado/ADODataBase.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"
#include "TemplateFixture.h"

namespace {

// The timer fires in the event loop that the modal window itself runs, which is why this is called
// before the command. It acts once, and does nothing if no modal window is up by then.
void onNextModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    if (QWidget* w = QApplication::activeModalWidget()) act(w);
  });
}

void clearProfile() {
  InitMeroNames();
  for (const char* s : {"MERO", "Create", "DbManage", "Project"}) registry::removeSection(QString::fromLatin1(s));
}

class StatisticsCommand : public ::testing::Test {
 protected:
  // Settings are cleared before the application is created, so that it starts without values from
  // an earlier run. A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    clearProfile();
    // The item list is global and the sheet can reorder it, so TearDown puts this copy back for
    // later tests.
    savedItems = g_StatItemsNew;
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->show();
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("1"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("P-01"), cfg);
    templatePath = home.file(QStringLiteral("Template/物理力学指标统计表.gtm"));
    ASSERT_TRUE(WriteSmallTemplate(templatePath, QStringLiteral("TongJi")));
    // The statistics command takes its template from index 1, which must exist before it is
    // assigned.
    if (app->m_arTemplatePath.size() < 2) app->m_arTemplatePath.resize(2);
    app->m_arTemplatePath[1] = templatePath;
    ini = app->m_strMeroIniPath;
    ASSERT_FALSE(ini.isEmpty());
  }
  void TearDown() override {
    // A changed document asks before it closes, so the flags are dropped first to keep the cleanup
    // free of questions.
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    app->OnCloseAllDocuments();
    app->ExitInstance();
    app.reset();
    g_StatItemsNew = savedItems;
    g_strPointFilter.clear();
    clearProfile();
  }
  // True only says that the command was handled. A cancelled sheet or a refused project also gives
  // true, hence the separate checks on the documents.
  bool send(unsigned id) { return app->mainFrame()->SendCommand(id); }

  // Declared ahead of app, so the directory exists before the application and outlasts it.
  TempHome home;
  std::unique_ptr<CMEROApp> app;
  QString templatePath, ini;
  QVector<CStatItem> savedItems;
};

}  // namespace

TEST_F(StatisticsCommand, OkOpensTheStatisticsTableAndStoresTheOptions) {
  ScriptedBoxes boxes;
  {
    // The template the build ships, from the shipped definitions.
    CADODataBase config;
    ASSERT_TRUE(config.Open(CADODataBase::ConnectionString(home.configDb())));
    // Replaces the small template from SetUp, and the block closes the database before the command
    // runs.
    ASSERT_TRUE(WriteTemplateFile(templatePath, QStringLiteral("TongJi"), ReportDefinitions(&config, 0)));
  }
  profile::deleteSection(QStringLiteral("MERO_TJ"), ini);
  onNextModal([](QWidget* w) {
    auto* sheet = qobject_cast<CTjCGSheet*>(w);
    ASSERT_TRUE(sheet);
    // The defaults of a MERO.INI without MERO_TJ.
    EXPECT_EQ(sheet->m_page2.m_strCorrelatedLimit, QStringLiteral("2"));
    EXPECT_EQ(sheet->m_page2.m_strSigmaLimit, QStringLiteral("3"));
    EXPECT_EQ(sheet->m_page1.m_bFewSamples, 1);
    sheet->findChild<QWidget*>(QStringLiteral("radio1019"))->setProperty("checked", true);  // Grubbs
    sheet->m_page3.OnMoveDown();
    // Ends the sheet's event loop; without it the send below would not return.
    sheet->accept();
  });
  EXPECT_TRUE(send(merocmd::GenStatistics));
  ASSERT_EQ(app->documents().size(), 1);
  CMERODoc* doc = app->documents().first();
  EXPECT_EQ(doc->GetTitle(), QStringLiteral("物理力学指标统计表"));
  EXPECT_EQ(doc->m_strTypeName, QStringLiteral("TongJi"));
  EXPECT_EQ(QDir::fromNativeSeparators(doc->m_strTemplatePath), templatePath);
  ASSERT_TRUE(doc->GetTableView());
  EXPECT_EQ(doc->GetTableView()->m_Table.m_nColumns, 18);  // the statistics table's columns
  EXPECT_EQ(profile::keyNames(QStringLiteral("MERO_TJ"), ini).size(), 11 + 48);
  EXPECT_EQ(profile::getInt(QStringLiteral("MERO_TJ"), QStringLiteral("NXG_CC_SEL"), -1, ini), 1);
  EXPECT_EQ(profile::getInt(QStringLiteral("MERO_TJ"), QStringLiteral("TypeNew00"), -1, ini), 1);
  // The move down on page 3 swapped the first two items, so 1 is stored ahead of 0. The default of
  // -1 keeps a missing key apart from a stored 0.
  EXPECT_EQ(profile::getInt(QStringLiteral("MERO_TJ"), QStringLiteral("TypeNew01"), -1, ini), 0);
  EXPECT_EQ(g_StatOptions.nRejectMethod, 1);
  EXPECT_EQ(g_StatOptions.dTestAlpha, 0.10);

  // Open already: brought to the front, no sheet.
  EXPECT_TRUE(send(merocmd::GenStatistics));
  // No answer is armed for the second send, so a sheet opening there would block the test instead
  // of failing it.
  EXPECT_EQ(app->documents().size(), 1);
}

TEST_F(StatisticsCommand, CancelStoresNothingAndChecksComeFirst) {
  ScriptedBoxes boxes;
  profile::deleteSection(QStringLiteral("MERO_TJ"), ini);
  onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_TRUE(send(merocmd::GenStatistics));
  EXPECT_TRUE(app->documents().isEmpty());
  EXPECT_TRUE(profile::keyNames(QStringLiteral("MERO_TJ"), ini).isEmpty());

  // Data changed in the main program since its check.
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSJ"), QStringLiteral("1"), home.file(QStringLiteral("PEDA.CFG")));
  boxes.expect(QStringLiteral("<P-01>工程数据已被修改!\n请回到主模块做数据合法性检查! "));
  EXPECT_TRUE(send(merocmd::GenStatistics));
  EXPECT_TRUE(app->documents().isEmpty());

  // No project.
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("-1"), home.file(QStringLiteral("PEDA.CFG")));
  // GCSJ is still 1 at this point, so getting this message shows that the project is checked
  // before the changed data.
  boxes.expect(QStringLiteral("请首先启动【数据管理】并打开工程，再重试此功能！"));
  EXPECT_TRUE(send(merocmd::GenStatistics));
  EXPECT_TRUE(app->documents().isEmpty());
}

TEST_F(StatisticsCommand, SaveAllAsksEachChangedDocumentAndHideKeepsTheQuestion) {
  ScriptedBoxes boxes;
  EXPECT_TRUE(send(merocmd::SaveAllModified));  // nothing changed: nothing asked
  app->m_nReqDocType = kDocTemplate;
  app->m_strReqTypeName.clear();
  // NewTableDocument takes the title from the request fields, so each title is set just before its
  // document is created.
  app->m_strReqTitle = QStringLiteral("甲");
  CMERODoc* a = app->NewTableDocument();
  app->m_strReqTitle = QStringLiteral("乙");
  CMERODoc* b = app->NewTableDocument();
  ASSERT_TRUE(a && b);
  a->SetModifiedFlag(true);
  b->SetModifiedFlag(true);
  // Saving asks in order of creation. Neither answer closes a document, and 乙 stays changed after
  // the cancel, which the hiding below relies on.
  boxes.expect(QStringLiteral("是否保存对 甲 的修改?"), IDNO).expect(QStringLiteral("是否保存对 乙 的修改?"), IDCANCEL);
  EXPECT_TRUE(send(merocmd::SaveAllModified));
  EXPECT_EQ(app->documents().size(), 2);

  // Hidden, still changed: closing asks.
  app->mainFrame()->mdiArea()->setActiveSubWindow(b->frame());
  // Hiding acts on the active window, so 乙 was activated first.
  EXPECT_TRUE(send(merocmd::HideActiveTable));
  EXPECT_TRUE(b->frame()->isHidden());
  EXPECT_TRUE(b->IsModified());
  boxes.expect(QStringLiteral("是否保存对 乙 的修改?"), IDNO);
  EXPECT_TRUE(b->frame()->close());

  // Compared with the count beforehand, so records already open do not matter.
  const int records = app->rtfDocuments().size();
  EXPECT_TRUE(send(merocmd::NewRtfDocument));
  EXPECT_EQ(app->rtfDocuments().size(), records + 1);
}
