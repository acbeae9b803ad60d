#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QFontDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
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
#include "mero/app/RecordDialogs.h"
#include "mero/app/TableDialogs.h"
#include "mero/gen/GenFixture.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridCtrl.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

using namespace merocmd;

namespace {

// Runs `act` on the next modal dialog of type T once it shows.
template <class T>
void onDialog(std::function<void(T*)> act, int tries = 400) {
  QTimer::singleShot(5, [act, tries] {
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) act(d);
    else if (tries > 0) onDialog<T>(act, tries - 1);
    else ADD_FAILURE() << "no dialog came";
  });
}

class TableCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
    ASSERT_TRUE(project.Open(home.projectDb()));
    genfix::fillMoistureProject(project);
    ASSERT_TRUE(config.Open(home.configDb()));
    ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/含水率/含水率试验记录表模板.gtm")),
                                  QStringLiteral("HanShuiLiang"), ReportDefinitions(&config, 0)));
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    frame()->resize(1400, 900);
    frame()->show();
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("1"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("2026-017"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("江北水厂二期"), cfg);
  }
  void TearDown() override {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    app->OnCloseAllDocuments();
    app->ExitInstance();
    app.reset();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
  }
  CMainFrame* frame() const { return app->mainFrame(); }

  // The moisture table of the project's specimens, as the main program's
  // request makes it (its record is written too).
  CMERODoc* generateTable() {
    onDialog<COutputOptionsDlg>([](COutputOptionsDlg* d) {
      d->showGridCheck()->setChecked(true);
      d->accept();
    });
    app->DispatchTableRequest(1);
    for (CMERODoc* d : app->documents())
      if (d->m_nDocType == kDocTable) return activate(d);
    ADD_FAILURE() << "no table";
    return nullptr;
  }
  // The moisture template built from the report definitions.
  CMERODoc* buildTemplate() {
    EXPECT_TRUE(frame()->SendCommand(TplMoisture));
    for (CMERODoc* d : app->documents())
      if (d->m_nDocType == kDocTemplate) return activate(d);
    ADD_FAILURE() << "no template";
    return nullptr;
  }
  CMERODoc* activate(CMERODoc* d) {
    frame()->mdiArea()->setActiveSubWindow(d->frame());
    frame()->UpdateCommandUI();
    return d;
  }
  static CGridCtrl* gridOf(CMERODoc* d) { return d->GetTableView()->grid(); }
  static CGridModel* modelOf(CMERODoc* d) { return gridOf(d)->GetModel(); }
  // Focus and selection on one body cell or a range.
  static void select(CMERODoc* d, int r0, int c0, int r1 = -1, int c1 = -1) {
    CGridCtrl* g = gridOf(d);
    g->SetFocusCell(r0, c0);
    g->SetSelectedRange(r0, c0, r1 < 0 ? r0 : r1, c1 < 0 ? c0 : c1);
    g->setFocus();
    app_update();
  }
  static void app_update() {
    if (hasMeroApp()) theMeroApp().mainFrame()->UpdateCommandUI();
  }

  TempHome home;
  CADODataBase project, config;
  std::unique_ptr<CMEROApp> app;
};

}  // namespace

TEST_F(TableCommands, ATableIsSavedAsAWorkbookThroughItsKey) {
  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  CMERODoc* tpl = buildTemplate();
  ASSERT_TRUE(tpl);
  // A template is no result table: the command and its key do nothing.
  EXPECT_FALSE(frame()->IsCommandEnabled(SaveAsExcel));
  EXPECT_FALSE(frame()->action(SaveAsExcel)->isEnabled());
  {
    ScriptedBoxes boxes;  // any dialog or box would fail the test
    QTest::keyClick(gridOf(tpl), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(boxes.fileRequests().isEmpty());
  }
  activate(table);
  EXPECT_TRUE(frame()->action(SaveAsExcel)->isEnabled());
  EXPECT_EQ(frame()->action(SaveAsExcel)->statusTip(), QStringLiteral("保存为EXCEL文件"));
  const QString folder = home.file(QStringLiteral("Output/2026-017/成果表格/"));
  const QString path = folder + QStringLiteral("含水率.xlsx");
  {
    // Cancelled: nothing written.
    ScriptedBoxes boxes;
    boxes.expectFile(QString());
    QTest::keyClick(gridOf(table), Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(boxes.fileRequests().size(), 1);
    EXPECT_EQ(boxes.fileRequests()[0].startPath, folder + QStringLiteral("含水率试验记录"));
    EXPECT_TRUE(boxes.fileRequests()[0].filter.contains(QStringLiteral("*.xlsx")));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
  }
  {
    // A name without suffix gets .xlsx.
    ScriptedBoxes boxes;
    boxes.expectFile(folder + QStringLiteral("含水率"));
    boxes.expect(QStringLiteral("转换成功,您的文件保存到") + QDir::toNativeSeparators(path));
    QTest::keyClick(gridOf(table), Qt::Key_B, Qt::ControlModifier);
  }
  ASSERT_TRUE(QFileInfo::exists(path));
  {
    // Open in LibreOffice (its lock file): the old workbook stays.
    QFile lock(folder + QStringLiteral(".~lock.含水率.xlsx#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QDateTime before = QFileInfo(path).lastModified();
    ScriptedBoxes boxes;
    boxes.expectFile(path);
    boxes.expect(QStringLiteral("您的文件%1正在用excel打开!\n,请关闭后再转换!").arg(QDir::toNativeSeparators(path)));
    ASSERT_TRUE(frame()->SendCommand(SaveAsExcel));
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    QFile::remove(lock.fileName());
  }
}
