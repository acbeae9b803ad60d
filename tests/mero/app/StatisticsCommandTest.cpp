#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>

#include "mero/summary/ProgramSettings.h"
#include "mero/summary/TemplateFixture.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CTjCGSheet.h"
#include "mero/app/MeroCommands.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/TableFile.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/grid/CGridModel.h"
#include "mero/summary/CStatOptions.h"
#include "platform/ado/ADODataBase.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/EventWait.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"
#include "XlsxReadBack.h"

namespace {

class StatisticsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    clearProfile();
    savedItems = g_StatItemsNew;
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->show();
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("1"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("P-01"), cfg);
    templatePath = home.file(QStringLiteral("Template/物理力学指标统计表.gtm"));
    ASSERT_TRUE(WriteSmallTemplate(templatePath, QStringLiteral("TongJi")));
    app->TemplateSlot(1) = templatePath;
    ini = app->MeroIniPath();
    ASSERT_FALSE(ini.isEmpty());
  }
  void TearDown() override {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    g_StatItemsNew = savedItems;
    g_strPointFilter.clear();
    clearProfile();
  }
  bool send(unsigned id) { return app->mainFrame()->SendCommand(id); }
  // The statistics template as the shipped definitions make it.
  void writeShippedTemplate() {
    CADODataBase config;
    ASSERT_TRUE(config.Open(CADODataBase::ConnectionString(home.configDb())));
    ASSERT_TRUE(WriteTemplateFile(templatePath, QStringLiteral("TongJi"), ReportDefinitions(&config, 0)));
  }
  // A specimen "ZK1-1" of a stratum, taken from `depth` to depth + 0.2 m,
  // with its summary's moisture and (when given) density.
  void addSpecimen(const char* key, const char* stratum, double depth, double w, const QVariant& rho = QVariant()) {
    CADODataBase project;
    ASSERT_TRUE(project.Open(CADODataBase::ConnectionString(home.projectDb())));
    const QStringList k = QString::fromLatin1(key).split(QLatin1Char('-'));
    ASSERT_TRUE(project.Execute(QStringLiteral("INSERT OR IGNORE INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
    ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SYSD, SY_SYHD, ZKH, ZKV, TCBH) "
                                               "VALUES (1, ?, ?, ?, 0.2, ?, 1, ?)"),
                                {k[0], k[1], depth, k[0], QString::fromLatin1(stratum)}));
    ASSERT_TRUE(project.Execute(
        QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYHSL, SYZLMD) VALUES (1, ?, ?, ?, ?)"),
        {k[0], k[1], w, rho}));
  }
  // The shipped template; stratum 3 of three specimens and stratum 4 of two
  // (specimen, stratum, depth, w, ρ); mean, count and standard value chosen,
  // no correlation, the gross-error test `rejectMethod` (0 none), strata of
  // few specimens not counted.
  void twoStrata(int rejectMethod) {
    writeShippedTemplate();
    addSpecimen("ZK1-1", "3", 1.0, 24.5, 1.95);
    addSpecimen("ZK1-2", "4", 2.0, 30.2, 1.88);
    addSpecimen("ZK1-3", "3", 3.0, 26.1, 1.92);
    addSpecimen("ZK2-1", "4", 4.0, 31.0, 1.86);
    addSpecimen("ZK2-2", "3", 5.0, 25.3, 1.93);
    chooseItems({7, 0, 13});
    profile::writeInt(QStringLiteral("MERO_TJ"), QStringLiteral("XG_SEL"), 1, ini);
    profile::writeInt(QStringLiteral("MERO_TJ"), QStringLiteral("NXG_CC_SEL"), rejectMethod, ini);
    profile::writeInt(QStringLiteral("MERO_TJ"), QStringLiteral("TJNUMS_LT6"), 0, ini);
  }
  // The statistics sheet, when it opens next, is accepted with the raw values shown.
  static void acceptShowingRawValues() {
    onNextModal([](QWidget* w) {
      auto* sheet = qobject_cast<CTjCGSheet*>(w);
      ASSERT_TRUE(sheet);
      sheet->m_page1.findChild<QAbstractButton*>(QStringLiteral("radio1033"))->click();  // show the raw values
      sheet->accept();
    });
  }
  // The stratum items the statistics show, in this order (the others unticked).
  void chooseItems(const QList<int>& chosen) {
    profile::deleteSection(QStringLiteral("MERO_TJ"), ini);
    for (int i = 0; i < 16; ++i) {
      const int type = i < chosen.size() ? chosen[i] : i;
      const QString n = QString::number(i).rightJustified(2, QLatin1Char('0'));
      profile::writeInt(QStringLiteral("MERO_TJ"), QStringLiteral("TypeNew") + n, type, ini);
      profile::writeInt(QStringLiteral("MERO_TJ"), QStringLiteral("CheckNew") + n, i < chosen.size() ? 1 : 0, ini);
      profile::writeString(QStringLiteral("MERO_TJ"), QStringLiteral("NameNew") + n, DefaultStatItemNewNames()[type],
                           ini);
    }
  }

  TempHome home;
  std::unique_ptr<CMEROApp> app;
  QString templatePath, ini;
  QVector<CStatItem> savedItems;
};

}  // namespace

TEST_F(StatisticsCommand, OkOpensTheStatisticsTableAndStoresTheOptions) {
  ScriptedBoxes boxes;
  // The project has no summary rows: the table opens and says why it is empty.
  const QString empty = QStringLiteral("本工程的土工试验汇总表中没有数据,物理力学指标统计表是空的!");
  boxes.expect(empty);
  {
    // The template the build ships, from the shipped definitions.
    CADODataBase config;
    ASSERT_TRUE(config.Open(CADODataBase::ConnectionString(home.configDb())));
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
    sheet->accept();
  });
  EXPECT_TRUE(send(merocmd::GenStatistics));
  ASSERT_EQ(app->documents().size(), 1);
  CMERODoc* doc = app->documents().first();
  EXPECT_EQ(doc->GetTitle(), QStringLiteral("物理力学指标统计表"));
  EXPECT_EQ(doc->m_strTypeName, QStringLiteral("TongJi"));
  EXPECT_EQ(QDir::fromNativeSeparators(doc->m_strTemplatePath), templatePath);
  ASSERT_TRUE(doc->GetTableView());
  EXPECT_EQ(doc->GetTableView()->m_Table.m_nColumns, 20);  // the statistics table's columns
  EXPECT_EQ(profile::keyNames(QStringLiteral("MERO_TJ"), ini).size(), 11 + 48);
  EXPECT_EQ(profile::getInt(QStringLiteral("MERO_TJ"), QStringLiteral("NXG_CC_SEL"), -1, ini), 1);
  EXPECT_EQ(profile::getInt(QStringLiteral("MERO_TJ"), QStringLiteral("TypeNew00"), -1, ini), 1);
  EXPECT_EQ(profile::getInt(QStringLiteral("MERO_TJ"), QStringLiteral("TypeNew01"), -1, ini), 0);
  EXPECT_EQ(g_StatOptions.nRejectMethod, 1);
  EXPECT_EQ(g_StatOptions.dTestAlpha, 0.10);

  // Open already: brought to the front and filled again, no sheet.
  boxes.expect(empty);
  EXPECT_TRUE(send(merocmd::GenStatistics));
  EXPECT_EQ(app->documents().size(), 1);
}

// The done thing: the technician finds the command on the result-table
// menu; its sheet opens the statistics table on the shipped template and
// fills it from the project's summary rows, a block of the chosen items
// (mean, count, standard value, in that order) above each of the two
// strata, the specimens' rows below it.
TEST_F(StatisticsCommand, TheTableIsFilledStratumByStratum) {
  ScriptedBoxes boxes;
  // Mean, count and standard value chosen; no correlation, no rejection,
  // every stratum fully computed.
  twoStrata(0);
  QStringList entries;
  QAction* item = nullptr;
  for (QAction* top : app->mainFrame()->currentMenuBar()->actions()) {
    if (top->text() != QStringLiteral("成果表(&G)") || !top->menu()) continue;
    emit top->menu()->aboutToShow();  // the entries update as the menu opens
    if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty()) {
      top->menu()->popup(app->mainFrame()->mapToGlobal(QPoint(120, 30)));
      QApplication::processEvents();
      QDir().mkpath(shots);
      top->menu()->grab().save(QDir(shots).filePath(QStringLiteral("result_table_menu.png")));
      top->menu()->hide();
    }
    for (QAction* a : top->menu()->actions()) {
      entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
      if (a->text() == QStringLiteral("生成物理力学指标统计表...")) item = a;
    }
  }
  EXPECT_EQ(entries, (QStringList{"生成土工试验汇总表...", "打开土工试验汇总表...", "成果数据入库(&S)", "-",
                                  "生成工作量及概算表...", "打开工作量及概算表...", "生成物理力学指标统计表...", "-",
                                  "导入其它土工试验汇总表数据..."}));
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_EQ(item->statusTip(), QStringLiteral("按地层统计物理力学指标,生成统计表"));
  acceptShowingRawValues();
  item->trigger();
  ASSERT_EQ(app->documents().size(), 1);
  CMERODoc* doc = app->documents().first();
  EXPECT_EQ(doc->GetTitle(), QStringLiteral("物理力学指标统计表"));
  CGridModel* g = doc->GetTableView()->grid()->GetModel();
  const int H = g->GetFixedRowCount();
  ASSERT_EQ(g->GetRowCount(), H + 11);
  auto column = [&](int c) {
    QStringList out;
    for (int r = H; r < g->GetRowCount(); ++r) out << g->GetItemText(r, c);
    return out;
  };
  // Grid columns: 1 layer, 2 item, 3 specimen, 4 depth, 5 w, 6 ρ.
  EXPECT_EQ(column(2),
            (QStringList{"平均值", "统计个数", "标准值", "", "", "", "平均值", "统计个数", "标准值", "", ""}));
  EXPECT_EQ(column(3), (QStringList{"", "", "", "ZK1-1", "ZK1-3", "ZK2-2", "", "", "", "ZK1-2", "ZK2-1"}));
  // w of stratum 3: 24.5, 26.1, 25.3 (standard value 26.5); of stratum 4:
  // 30.2, 31.0 (γs = 1 + (1.704/√2 + 4.678/4)·0.018486, 31.9).
  EXPECT_EQ(column(5), (QStringList{"25.3", "3", "26.5", "24.5", "26.1", "25.3", "30.6", "2", "31.9", "30.2", "31.0"}));
  // ρ of stratum 3: 1.95, 1.92, 1.93: mean 1.933, s 0.01528, δ 0.00790, 1.96.
  EXPECT_EQ(column(6).mid(0, 3), (QStringList{"1.93", "3", "1.96"}));
  EXPECT_TRUE(column(4).contains(QStringLiteral("3.00-3.20")));
  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty()) {
    doc->frame()->showMaximized();
    app->mainFrame()->resize(1500, 800);
    QApplication::processEvents();
    app->mainFrame()->grab().save(QDir(shots).filePath(QStringLiteral("statistics_table.png")));
  }
}

TEST_F(StatisticsCommand, CancelStoresNothingAndChecksComeFirst) {
  ScriptedBoxes boxes;
  profile::deleteSection(QStringLiteral("MERO_TJ"), ini);
  onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_TRUE(send(merocmd::GenStatistics));
  EXPECT_TRUE(app->documents().isEmpty());
  EXPECT_TRUE(profile::keyNames(QStringLiteral("MERO_TJ"), ini).isEmpty());

  // Data changed in the main program since its check.
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSJ"), QStringLiteral("1"),
                       home.file(QStringLiteral("PEDA.CFG")));
  boxes.expect(QStringLiteral("<P-01>工程数据已被修改!\n请回到主模块做数据合法性检查! "));
  EXPECT_TRUE(send(merocmd::GenStatistics));
  EXPECT_TRUE(app->documents().isEmpty());

  // No project.
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("-1"),
                       home.file(QStringLiteral("PEDA.CFG")));
  boxes.expect(QStringLiteral("请首先启动【数据管理】并打开工程，再重试此功能！"));
  EXPECT_TRUE(send(merocmd::GenStatistics));
  EXPECT_TRUE(app->documents().isEmpty());
}

TEST_F(StatisticsCommand, SaveAllAsksEachChangedDocumentAndHideKeepsTheQuestion) {
  ScriptedBoxes boxes;
  // Ctrl+A of the main window, where no table has the keyboard: with
  // nothing changed nothing is asked; a changed document asks its question.
  QWidget* frame = app->mainFrame();
  frame->activateWindow();
  waitForWindowActive(frame);
  auto ctrlA = [frame] {
    frame->setFocus();
    QTest::keyClick(frame, Qt::Key_A, Qt::ControlModifier);
  };
  ctrlA();
  EXPECT_TRUE(boxes.shown().isEmpty());
  TableRequest request;
  request.docType = kDocTemplate;
  request.title = QStringLiteral("丙");
  CMERODoc* c = app->NewTableDocument(request);
  ASSERT_TRUE(c);
  c->SetModifiedFlag(true);
  boxes.expect(QStringLiteral("是否保存对 丙 的修改?"), IDNO);
  ctrlA();
  EXPECT_EQ(boxes.shown().size(), 1);
  c->SetModifiedFlag(false);
  EXPECT_TRUE(c->frame()->close());

  EXPECT_TRUE(send(merocmd::SaveAllModified));  // nothing changed: nothing asked
  request.title = QStringLiteral("甲");
  CMERODoc* a = app->NewTableDocument(request);
  request.title = QStringLiteral("乙");
  CMERODoc* b = app->NewTableDocument(request);
  ASSERT_TRUE(a && b);
  a->SetModifiedFlag(true);
  b->SetModifiedFlag(true);
  boxes.expect(QStringLiteral("是否保存对 甲 的修改?"), IDNO).expect(QStringLiteral("是否保存对 乙 的修改?"), IDCANCEL);
  EXPECT_TRUE(send(merocmd::SaveAllModified));
  EXPECT_EQ(app->documents().size(), 2);

  // Hidden, still changed: closing asks.
  app->mainFrame()->mdiArea()->setActiveSubWindow(b->frame());
  EXPECT_TRUE(send(merocmd::HideActiveTable));
  EXPECT_TRUE(b->frame()->isHidden());
  EXPECT_TRUE(b->IsModified());
  boxes.expect(QStringLiteral("是否保存对 乙 的修改?"), IDNO);
  EXPECT_TRUE(b->frame()->close());

  const int records = app->rtfDocuments().size();
  EXPECT_TRUE(send(merocmd::NewRtfDocument));
  EXPECT_EQ(app->rtfDocuments().size(), records + 1);
}

// A laboratory-only project has no investigation strata, so no stratum
// depth: values correlated with depth take their standard value at the
// specimens' mean depth (said in the depth row, on the status bar, in a box
// after the table is made and in a note below the table), never
// at the unread depth -1 where the fit gives impossible values; a stratum of
// one value has no deviation and so no standard value.
TEST_F(StatisticsCommand, WithoutStratumDepthsStandardValuesStayWithinTheProject) {
  ScriptedBoxes boxes;
  writeShippedTemplate();
  // Stratum 2: w rising with depth (samples 1.00-1.20 … 6.00-6.20); stratum 3: one specimen.
  const double rising[] = {20.0, 22.1, 23.9, 26.2, 27.8, 30.1};
  for (int i = 0; i < 6; ++i)
    addSpecimen(QStringLiteral("ZK1-%1").arg(i + 1).toLatin1().constData(), "2", i + 1.0, rising[i]);
  addSpecimen("ZK2-1", "3", 2.0, 18.0);
  // Mean, count, standard value, deviation and the depth of the standard
  // value; correlation with depth on, no rejection, every stratum computed.
  chooseItems({7, 0, 13, 8, 12});
  profile::writeInt(QStringLiteral("MERO_TJ"), QStringLiteral("XG_SEL"), 0, ini);
  profile::writeInt(QStringLiteral("MERO_TJ"), QStringLiteral("XG_ZXD_SEL"), 1, ini);
  profile::writeInt(QStringLiteral("MERO_TJ"), QStringLiteral("XG_CC_SEL"), 0, ini);
  profile::writeString(QStringLiteral("MERO_TJ"), QStringLiteral("XG_BEISHU"), QStringLiteral("3"), ini);
  profile::writeInt(QStringLiteral("MERO_TJ"), QStringLiteral("NXG_CC_SEL"), 0, ini);
  profile::writeInt(QStringLiteral("MERO_TJ"), QStringLiteral("TJNUMS_LT6"), 0, ini);
  acceptShowingRawValues();
  boxes.expect(QStringLiteral("与深度相关的标准值按该层试样的平均深度计算: 2层("));
  ASSERT_TRUE(send(merocmd::GenStatistics));
  ASSERT_EQ(app->documents().size(), 1);
  CGridModel* g = app->documents().first()->GetTableView()->grid()->GetModel();
  const int H = g->GetFixedRowCount();
  ASSERT_EQ(g->GetRowCount(), H + 17 + 1) << "the rows and the note below them";
  EXPECT_TRUE(g->GetItemText(H + 17, 1).startsWith(QStringLiteral("注：没有读到地层的深度")))
      << g->GetItemText(H + 17, 1).toStdString();
  auto column = [&](int c) {
    QStringList out;
    for (int r = H; r < g->GetRowCount(); ++r) out << g->GetItemText(r, c);
    return out;
  };
  // Grid columns: 1 layer, 2 item, 3 specimen, 4 depth, 5 w.
  EXPECT_EQ(column(2).mid(0, 5), (QStringList{"平均值", "统计个数", "标准值", "标准差", "相关标准值计算深度"}));
  const QStringList w = column(5);
  EXPECT_EQ(w.at(0), QStringLiteral("25.0"));
  EXPECT_EQ(w.at(1), QStringLiteral("6"));
  // The fit's value at the mean sample depth 3.70 m, corrected downwards or
  // up by a hair: within what was measured (at -1 m it was 15.6).
  const double standard = w.at(2).toDouble();
  EXPECT_GE(standard, 24.0) << w.at(2).toStdString();
  EXPECT_LE(standard, 26.0) << w.at(2).toStdString();
  EXPECT_EQ(w.at(4), QStringLiteral("3.70(试样平均)"));
  // The cell shows it whole: its column is as wide as the text.
  CGridCtrl* grid = app->documents().first()->GetTableView()->grid();
  EXPECT_GE(g->GetColumnWidth(5), grid->MeasureCellText(H + 4, 5).width()) << "the depth text is clipped";
  // Stratum 3, one value: mean and count, no deviation, no standard value.
  EXPECT_EQ(w.mid(11, 5), (QStringList{"18.0", "1", "", "", ""}));
  const QString note = app->mainFrame()->statusBar()->currentMessage();
  EXPECT_TRUE(note.contains(QStringLiteral("平均深度"))) << note.toStdString();
  EXPECT_TRUE(note.contains(QStringLiteral("2层("))) << note.toStdString();
  EXPECT_FALSE(note.contains(QStringLiteral("3层"))) << note.toStdString();
}

// A statistics table with nothing in it says why: no summary rows yet, or
// no specimen with a layer number; specimens left out for want of a layer
// number are named on the status bar beside the table of the others.
TEST_F(StatisticsCommand, AnEmptyTableAndLeftOutSpecimensSayWhy) {
  writeShippedTemplate();
  chooseItems({7, 0});
  auto run = [this](const QString& box) {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    ScriptedBoxes boxes;
    if (!box.isEmpty()) boxes.expect(box);
    acceptShowingRawValues();
    ASSERT_TRUE(send(merocmd::GenStatistics));
  };
  auto body = [this] {
    QStringList rows;
    if (app->documents().isEmpty()) return rows;
    CGridModel* g = app->documents().first()->GetTableView()->grid()->GetModel();
    // Grid columns: 2 item, 3 specimen, 5 w; rows without any of them are none.
    for (int r = g->GetFixedRowCount(); r < g->GetRowCount(); ++r)
      if (!(g->GetItemText(r, 2) + g->GetItemText(r, 3) + g->GetItemText(r, 5)).isEmpty())
        rows << g->GetItemText(r, 2) + QLatin1Char('|') + g->GetItemText(r, 3) + QLatin1Char('|') +
                    g->GetItemText(r, 5);
    return rows;
  };
  run(QStringLiteral("本工程的土工试验汇总表中没有数据,物理力学指标统计表是空的!\n请先生成土工试验汇总表!"));
  EXPECT_TRUE(body().isEmpty()) << body().join(QLatin1Char(';')).toStdString();
  addSpecimen("ZK1-1", "", 1.0, 24.5, 1.95);
  addSpecimen("ZK1-2", "", 2.0, 30.2, 1.88);
  run(QStringLiteral("土工试验汇总表中的2个试样都没有层号,不能按地层统计"));
  EXPECT_TRUE(body().isEmpty()) << body().join(QLatin1Char(';')).toStdString();
  // One stratum: its block and rows; the specimen without layer is named.
  addSpecimen("ZK1-3", "2", 3.0, 26.1, 1.92);
  addSpecimen("ZK2-1", "2", 1.5, 25.3, 1.93);
  run(QStringLiteral("2个试样没有层号,没有参加统计: ZK1-1、ZK1-2"));
  EXPECT_EQ(body(), (QStringList{"平均值||25.7", "统计个数||2", "|ZK1-3|26.1", "|ZK2-1|25.3"}));
  const QString note = app->mainFrame()->statusBar()->currentMessage();
  EXPECT_TRUE(note.contains(QStringLiteral("2个试样没有层号,没有参加统计: ZK1-1、ZK1-2"))) << note.toStdString();
}

// Why statistics columns stay empty is said where it can be read: in a box
// once the table is made, and below the table, stratum by stratum with its
// columns, so that the printed table and the workbook say it too. Grubbs'
// test judges three specimens and more: stratum 4 has two.
TEST_F(StatisticsCommand, WhyColumnsAreEmptyIsSaidBelowTheTable) {
  twoStrata(1);
  const QString cause = QStringLiteral("(只有2个试样,戈罗伯斯(Grubbs)法至少要3个)");
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("以下各层的指标没有统计值:\n    4层 "));
    acceptShowingRawValues();
    ASSERT_TRUE(send(merocmd::GenStatistics));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().contains(cause)) << boxes.shown().first().toStdString();
    EXPECT_FALSE(boxes.shown().first().contains(QStringLiteral("3层"))) << boxes.shown().first().toStdString();
  }
  ASSERT_EQ(app->documents().size(), 1);
  CMERODoc* doc = app->documents().first();
  CGridModel* g = doc->GetTableView()->grid()->GetModel();
  const int H = g->GetFixedRowCount();
  const int last = g->GetColumnCount() - 1;
  // The rows, then the note: a heading and one line per stratum and cause,
  // each across the whole table.
  QStringList note;
  for (int r = H + 11; r < g->GetRowCount(); ++r) {
    note << g->GetItemText(r, 1);
    const CCellRange merged = g->GetMergedRange(r, 1);
    EXPECT_EQ(merged.GetMinCol(), 1);
    EXPECT_EQ(merged.GetMaxCol(), last);
  }
  ASSERT_GE(note.size(), 2) << note.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(note.at(0), QStringLiteral("注：以下各层的指标没有统计值:"));
  EXPECT_TRUE(note.at(1).startsWith(QStringLiteral("    4层 含水率"))) << note.at(1).toStdString();
  EXPECT_TRUE(note.at(1).endsWith(cause)) << note.at(1).toStdString();

  // The workbook holds the note below the table.
  const QString xlsx = home.file(QStringLiteral("统计.xlsx"));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(xlsx);
    boxes.expect(QStringLiteral("转换成功"));
    ASSERT_TRUE(send(merocmd::SaveAsExcel));
  }
  QStringList values;
  for (const QJsonValue& cell : xlsxreadback::ReadWorkbook(xlsx).value("cells").toObject())
    values << cell.toObject().value("v").toString();
  const QString cells = values.join(QLatin1Char('\n'));
  EXPECT_TRUE(cells.contains(note.at(0))) << cells.toStdString();
  EXPECT_TRUE(cells.contains(note.at(1).trimmed())) << cells.toStdString();

  // The printed table says it too.
  const QString pdf = home.file(QStringLiteral("统计.pdf"));
  onDialog<QPrintDialog>([&](QPrintDialog* d) {
    d->printer()->setOutputFormat(QPrinter::PdfFormat);
    d->printer()->setOutputFileName(pdf);
    d->done(QDialog::Accepted);
  });
  {
    ScriptedBoxes boxes;
    EXPECT_TRUE(send(merocmd::FilePrint));
  }
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(-1));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(printed.contains(QStringLiteral("以下各层的指标没有统计值"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("戈罗伯斯(Grubbs)法至少要3个"))) << printed.toStdString();
}

// A statistics table made before the summary was rebuilt, or before a
// specimen was renamed, is out of date: exporting it, printing it and
// printing it to a file ask first, naming the rows and why, with 否 the
// default; 否 writes nothing. A table the project still gives asks nothing.
TEST_F(StatisticsCommand, AStatisticsTableMadeBeforeARebuildOrARenameSaysItIsOutOfDate) {
  twoStrata(0);
  acceptShowingRawValues();
  {
    ScriptedBoxes boxes;
    ASSERT_TRUE(appcommands::GenStatisticsTable(*app));
  }
  ASSERT_EQ(app->documents().size(), 1);
  CMERODoc* doc = app->documents().first();
  CMEROView* view = doc->GetTableView();
  CGridModel* g = view->grid()->GetModel();
  const int H = g->GetFixedRowCount();
  ASSERT_EQ(g->GetItemText(H + 4, 3), QStringLiteral("ZK1-3"));
  ASSERT_EQ(g->GetItemText(H + 5, 3), QStringLiteral("ZK2-2"));
  QString wCaption;
  for (int r = 0; r < H && wCaption.isEmpty(); ++r)
    if (g->GetItemText(r, 5).contains(QStringLiteral("含水率")))
      wCaption = view->m_Table.Column(view->m_Table.m_pKeptIndex.value(5))->m_strCaption;
  ASSERT_FALSE(wCaption.isEmpty());
  const QString pdf = home.file(QStringLiteral("Output/统计.pdf"));
  // Fresh: printed without a question.
  {
    ScriptedBoxes boxes;
    ASSERT_TRUE(view->PrintToPdf(pdf));
    ASSERT_TRUE(QFile::remove(pdf));
  }
  CADODataBase other;
  ASSERT_TRUE(other.Open(CADODataBase::ConnectionString(home.projectDb())));
  const struct {
    const char* name;
    const char* sql;
    QStringList named;
  } changes[] = {
      {"the summary rebuilt with another moisture",
       "UPDATE ShiYangHZ SET SYHSL = 28.0 WHERE ZKBH = 'ZK1' AND SYBH = '3'",
       {QStringLiteral("第%1行 ZK1-3【%2】26.1 → 28.0").arg(H + 4).arg(wCaption)}},
      {"a specimen renamed",
       "UPDATE ShiYang SET SYBH = '2A' WHERE ZKBH = 'ZK2' AND SYBH = '2'; "
       "UPDATE ShiYangHZ SET SYBH = '2A' WHERE ZKBH = 'ZK2' AND SYBH = '2'",
       {QStringLiteral("第%1行 ZK2-2").arg(H + 5), QStringLiteral("试样 ZK2-2A 不在表格中")}},
  };
  for (const auto& change : changes) {
    for (const QString& sql : QString::fromUtf8(change.sql).split(QStringLiteral("; ")))
      ASSERT_TRUE(other.Execute(sql)) << change.name;
    ScriptedBoxes boxes;
    for (int i = 0; i < 2; ++i) boxes.expect(QStringLiteral("表格中的数据已过时：\n"), IDNO);
    EXPECT_FALSE(view->OnSaveAsExcel()) << change.name;
    EXPECT_FALSE(view->PrintToPdf(pdf)) << change.name;
    ASSERT_EQ(boxes.shown().size(), 2) << change.name;
    for (int i = 0; i < 2; ++i) {
      for (const QString& line : change.named)
        EXPECT_TRUE(boxes.shown()[i].contains(line)) << change.name << '\n' << boxes.shown()[i].toStdString();
      EXPECT_TRUE(boxes.shownTypes()[i] & MB_DEFBUTTON2) << change.name;
    }
    EXPECT_TRUE(boxes.shown()[0].contains(QStringLiteral("仍要导出吗?")));
    EXPECT_TRUE(boxes.shown()[1].contains(QStringLiteral("仍要打印吗?")));
    EXPECT_TRUE(boxes.fileRequests().isEmpty()) << change.name;
    EXPECT_FALSE(QFileInfo::exists(pdf)) << change.name;
  }
  // 是 prints it as it is.
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("表格中的数据已过时：\n"), IDYES);
    EXPECT_TRUE(view->PrintToPdf(pdf));
  }
  EXPECT_TRUE(QFileInfo::exists(pdf));
}

// A run that fails says why and leaves no window of the template's headings
// behind; over an open window it leaves the earlier table as it was, never a
// template marked as an edit.
TEST_F(StatisticsCommand, AFailedRunLeavesNoTemplateAsTheStatistics) {
  // The small template lacks the columns the statistics are made of.
  {
    acceptShowingRawValues();
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("统计模板缺少[层号]或[统计项目]列"));
    send(merocmd::GenStatistics);
  }
  QApplication::processEvents();
  EXPECT_TRUE(app->documents().isEmpty());

  // A table made, then runs over its window on a template that fails: the
  // earlier table stays as it was, no edit to save, and once the template is
  // mended the next run reads the table again.
  twoStrata(0);
  acceptShowingRawValues();
  ASSERT_TRUE(send(merocmd::GenStatistics));
  ASSERT_EQ(app->documents().size(), 1);
  CMERODoc* doc = app->documents().first();
  CMEROView* view = doc->GetTableView();
  ASSERT_FALSE(doc->IsModified());
  const QByteArray made = view->Serialize();
  QFile good(templatePath);
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray goodTemplate = good.readAll();
  good.close();
  ASSERT_TRUE(WriteSmallTemplate(templatePath, QStringLiteral("TongJi")));
  for (const int command : {int(merocmd::GenStatistics), int(merocmd::Regenerate)}) {
    SCOPED_TRACE(command);
    {
      ScriptedBoxes boxes;
      boxes.expect(QStringLiteral("统计模板缺少[层号]或[统计项目]列"));
      send(command);
    }
    QApplication::processEvents();
    ASSERT_EQ(app->documents(), QList<CMERODoc*>{doc});
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(view->FillFailed());
    EXPECT_EQ(view->Serialize(), made);
  }
  // What the window shows is the statistics made before: it prints.
  EXPECT_TRUE(view->PrintToPdf(home.file(QStringLiteral("stats.pdf"))));
  QFile mended(templatePath);
  ASSERT_TRUE(mended.open(QIODevice::WriteOnly));
  ASSERT_EQ(mended.write(goodTemplate), goodTemplate.size());
  mended.close();
  EXPECT_TRUE(view->RefillUnlessEdited());
  EXPECT_FALSE(view->FillFailed());
  EXPECT_FALSE(doc->IsModified());
}
