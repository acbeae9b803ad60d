#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CRTFDoc.h"
#include "mero/app/MeroCommands.h"
#include "mero/app/MeroGlobals.h"
#include "mero/app/RecordDialogs.h"
#include "mero/gen/GenFixture.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridCtrl.h"
#include "platform/draw/RtfReader.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

// Runs `act` on the modal dialog the next exec shows.
void onNextDialog(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    if (QWidget* w = QApplication::activeModalWidget()) act(w);
  });
}

QString recordText(const QString& path, int* pictures = nullptr) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const QByteArray bytes = f.readAll();
  if (pictures) *pictures = static_cast<int>(bytes.count("\\pict"));
  draw::RtfDocument doc;
  return draw::parseRtf(bytes, &doc) ? doc.plainText() : QString();
}

class RecordGeneration : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
    CADODataBase project;
    ASSERT_TRUE(project.Open(home.projectDb()));
    genfix::fillMoistureProject(project);
    // The template as the build ships it.
    CADODataBase config;
    ASSERT_TRUE(config.Open(home.configDb()));
    templatePath = home.file(QStringLiteral("Template/含水率/含水率试验记录表模板.gtm"));
    ASSERT_TRUE(WriteTemplateFile(templatePath, QStringLiteral("HanShuiLiang"), ReportDefinitions(&config, 0)));
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->resize(1400, 900);
    app->mainFrame()->show();
  }
  void TearDown() override {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    app->OnCloseAllDocuments();
    app->ExitInstance();
    app.reset();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
  }
  void openProject() {
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("1"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("2026-017"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("江北水厂二期"), cfg);
  }
  QString recordPath() const { return home.file(QStringLiteral("Output/2026-017/含水率试验记录.rtf")); }

  TempHome home;
  QString templatePath;
  std::unique_ptr<CMEROApp> app;
};

}  // namespace

TEST_F(RecordGeneration, MoistureRequestGivesTheTableAndItsRecord) {
  openProject();
  // First run: the output options, all specimens, the table kept open.
  COutputOptionsDlg* seen = nullptr;
  onNextDialog([&](QWidget* w) {
    seen = qobject_cast<COutputOptionsDlg*>(w);
    if (!seen) {
      w->close();
      return;
    }
    EXPECT_EQ(seen->windowTitle(), QStringLiteral("试验记录输出设置(含水率)"));
    EXPECT_EQ(seen->templateCombo(0)->currentText(), QStringLiteral("含水率试验记录表模板.gtm"));
    EXPECT_EQ(seen->rowsPerPageEdit()->text(), QStringLiteral("30"));
    EXPECT_EQ(seen->headFontLabel()->text(), QStringLiteral("宋体 小五"));
    EXPECT_FALSE(seen->chooseButton()->isEnabled());
    seen->rowsPerPageEdit()->setText(QStringLiteral("4"));
    seen->showGridCheck()->setChecked(true);
    seen->accept();
  });
  app->DispatchTableRequest(1);
  ASSERT_NE(seen, nullptr);

  // The table: the template's header and one row per determination of the
  // project's chosen specimens with their moisture flag on.
  ASSERT_EQ(app->documents().size(), 1);
  CMERODoc* table = app->documents().first();
  EXPECT_EQ(table->m_strTitle, QStringLiteral("含水率试验记录"));
  CGridModel* g = table->GetTableView()->grid()->GetModel();
  const int H = g->GetFixedRowCount();
  EXPECT_EQ(H, 3);
  EXPECT_EQ(g->GetRowCount(), H + 5);
  EXPECT_EQ(g->GetItemText(1, 1), QStringLiteral("钻孔编号"));
  EXPECT_EQ(g->GetItemText(H, 1), QStringLiteral("ZK1"));
  EXPECT_EQ(g->GetItemText(H + 1, 11), QStringLiteral("21.8"));
  EXPECT_EQ(g->GetItemText(H + 3, 1), QStringLiteral("ZK'2"));
  // 6 mm rows at the screen's resolution.
  EXPECT_EQ(g->GetRowHeight(H), static_cast<int>(table->GetTableView()->logicalDpiY() * 6.0f / 25.4f));
  // The borehole cell of ZK1's three rows is one cell.
  EXPECT_EQ(g->GetMergedRange(H, 1).GetMaxRow(), H + 2);

  // The record: two pages of 3 body rows (4 rows a page less the header row).
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  int pictures = 0;
  const QString text = recordText(recordPath(), &pictures);
  EXPECT_EQ(pictures, 2);
  EXPECT_EQ(text.count(QStringLiteral("含水率试验记录")), 2);
  EXPECT_TRUE(text.contains(QStringLiteral("江北水厂二期")));
  EXPECT_TRUE(text.contains(QStringLiteral("2026-017")));
  // Date and staff of the chosen specimens' latest test (ZK3's later test is not in the record).
  EXPECT_TRUE(text.contains(QStringLiteral("2024-10-2")));
  EXPECT_TRUE(text.contains(QStringLiteral("孙八")));
  EXPECT_FALSE(text.contains(QStringLiteral("郑一")));
  EXPECT_EQ(app->rtfDocuments().first()->GetRtfView()->m_strRecordFile, QFileInfo(recordPath()).absoluteFilePath());

  // Second run: the open table is shown and only the rows per page are asked.
  CRowsPerPageDlg* rows = nullptr;
  onNextDialog([&](QWidget* w) {
    rows = qobject_cast<CRowsPerPageDlg*>(w);
    if (!rows) {
      w->close();
      return;
    }
    EXPECT_EQ(rows->edit()->text(), QStringLiteral("4"));
    rows->edit()->setText(QStringLiteral("1"));  // refused
    {
      ScriptedBoxes boxes;
      boxes.expect(QStringLiteral("请输入一个介于 2 和 100000 之间的整数。"));
      rows->accept();
    }
    rows->edit()->setText(QStringLiteral("30"));
    rows->accept();
  });
  app->DispatchTableRequest(1);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(app->documents().size(), 1);
  EXPECT_EQ(app->rtfDocuments().size(), 1);
  recordText(recordPath(), &pictures);
  EXPECT_EQ(pictures, 1);

  // LibreOffice turns the record into a PDF that shows the titles and values.
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (soffice.isEmpty() || pdftotext.isEmpty()) GTEST_SKIP() << "no LibreOffice or pdftotext";
  QTemporaryDir out;
  QProcess lo;
  lo.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + out.path() + QStringLiteral("/profile"),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                     QStringLiteral("--outdir"), out.path(), recordPath()});
  ASSERT_TRUE(lo.waitForFinished(180000));
  const QString pdf = out.path() + QStringLiteral("/含水率试验记录.pdf");
  ASSERT_TRUE(QFileInfo::exists(pdf)) << lo.readAllStandardError().toStdString();
  QProcess pt;
  pt.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(pt.waitForFinished(60000));
  const QString pdfText = QString::fromUtf8(pt.readAllStandardOutput());
  EXPECT_TRUE(pdfText.contains(QStringLiteral("含水率试验记录")));
  EXPECT_TRUE(pdfText.contains(QStringLiteral("江北水厂二期")));
  EXPECT_TRUE(pdfText.contains(QStringLiteral("孙八")));
}

TEST_F(RecordGeneration, WithoutTheTableTheRecordReplacesTheGridAndAMissingTemplateMakesNothing) {
  openProject();
  // The grid table is closed again once the record is written.
  onNextDialog([](QWidget* w) {
    if (auto* d = qobject_cast<COutputOptionsDlg*>(w)) d->accept();
    else w->close();
  });
  EXPECT_TRUE(app->GenerateRecord(1));
  QApplication::processEvents();
  EXPECT_TRUE(app->documents().isEmpty());
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  const QString first = recordText(recordPath());
  EXPECT_TRUE(first.contains(QStringLiteral("含水率试验记录")));
  app->OnCloseAllDocuments();
  QApplication::processEvents();

  // No template: the message, no table, no record document, the record file as it was.
  QFile::remove(templatePath);
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("指定的表头模板不存在或已经损坏"));
  onNextDialog([](QWidget* w) {
    if (auto* d = qobject_cast<COutputOptionsDlg*>(w)) d->accept();
    else w->close();
  });
  EXPECT_FALSE(app->GenerateRecord(1));
  QApplication::processEvents();
  EXPECT_TRUE(app->documents().isEmpty());
  EXPECT_TRUE(app->rtfDocuments().isEmpty());
  EXPECT_EQ(recordText(recordPath()), first);
}

TEST_F(RecordGeneration, TemplateCommandsWorkWithoutAProject) {
  ASSERT_EQ(g_nProjectId, -1);
  ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::TplMoisture));
  ASSERT_EQ(app->documents().size(), 1);
  CMERODoc* tpl = app->documents().first();
  EXPECT_EQ(tpl->m_nDocType, kDocTemplate);
  EXPECT_EQ(tpl->m_strTitle, QStringLiteral("含水率试验记录表模板"));
  CMEROView* view = tpl->GetTableView();
  EXPECT_EQ(view->m_Table.m_nColumns, 12);
  EXPECT_EQ(view->grid()->GetModel()->GetItemText(3, 11), QStringLiteral("HSL_HG_HSLREC"));
  EXPECT_EQ(view->grid()->GetModel()->GetItemText(1, 11), QStringLiteral("含水率"));
  EXPECT_TRUE(tpl->IsModified());
  // Again: the open template comes to the front, no second one.
  ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::TplMoisture));
  EXPECT_EQ(app->documents().size(), 1);
  // A type without definitions gives an empty template of 4 rows and 2 columns.
  ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::TplShear));
  ASSERT_EQ(app->documents().size(), 2);
  EXPECT_EQ(app->documents().last()->GetTableView()->grid()->GetModel()->GetColumnCount(), 2);
  // The summary template is what code 20 asks for.
  app->DispatchTableRequest(20);
  EXPECT_EQ(app->documents().last()->m_strTitle, QStringLiteral("土工试验成果汇总表模板"));
}
