#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QMap>
#include <QMdiArea>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <functional>
#include <memory>

#include "mero/app/AppCommands.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/MeroCommands.h"
#include "mero/app/RecordDialogs.h"
#include "mero/app/StatusProgressLog.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/TableFile.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/summary/CNamingStandardDlg.h"
#include "mero/summary/SummaryWriteBack.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/text/Numbers.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

void acceptOutputOptions(int* seen = nullptr) {
  onDialog<COutputOptionsDlg>([seen](COutputOptionsDlg* dlg) {
    if (seen) ++*seen;
    dlg->showGridCheck()->setChecked(true);
    dlg->accept();
  });
}
// The naming standard, then (when `table`) the output options of the table.
void chooseStandard(int code, int* seen = nullptr, bool table = true) {
  onDialog<CNamingStandardDlg>([code, seen, table](CNamingStandardDlg* dlg) {
    if (seen) ++*seen;
    if (table) acceptOutputOptions();
    dlg->group()->button(code)->click();
    dlg->accept();
  });
}
}  // namespace

class SummaryCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
    fill();
    for (const char* type : {"HuiZongBiao", "ShouFeiBiao"}) {
      const TemplateKind* k = FindTemplateKind(QLatin1String(type));
      ASSERT_NE(k, nullptr);
      ASSERT_TRUE(WriteTemplateFile(GetTemplateFolder(k->tableCode) + QString::fromUtf16(k->title) + QStringLiteral(".gtm"),
                                    QLatin1String(type), ReportDefinitions(&config, 0)));
    }
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->resize(1500, 900);
    app->mainFrame()->show();
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QString::number(gcsy), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("2026-031"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("城西污水处理厂"), cfg);
  }
  void TearDown() override {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
  }

  // A project of two boreholes: moisture, density, specific gravity, limits and grading.
  void fill() {
    ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('2026-031', '城西污水处理厂')")));
    gcsy = static_cast<int>(project.GetLastInsertId());
    struct S {
      const char* zk;
      int zkv;
      const char* sy;
      double depth, w, rho, gs, wL, wP;
      double kl_075, kl_005, kl0;
    };
    const S rows[] = {{"ZK1", 1, "1", 1.2, 25.0, 1.90, 2.70, 35.0, 20.0, 10.0, 60.0, 30.0},
                      {"ZK1", 1, "2", 3.4, 32.6, 1.85, 2.73, 42.1, 22.4, 5.0, 55.0, 40.0},
                      {"ZK2", 2, "1", 2.0, 18.2, 2.01, 2.68, 26.5, 17.3, 55.0, 35.0, 10.0}};
    for (const S& s : rows) {
      const QVariantList key{gcsy, QString::fromLatin1(s.zk), QString::fromLatin1(s.sy)};
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL, SY_MIDU, SY_BZ, "
                                                 "SY_JXHSL, SY_MDJ) VALUES (?, ?, ?, ?, ?, ?, ?, -1, -1, -1, -1, -1)"),
                                  key + QVariantList{QStringLiteral("%1-%2").arg(s.zk, s.sy), s.depth, QString::fromLatin1(s.zk), s.zkv}));
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, ?, ?, ?)"), key + QVariantList{s.w}));
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO MiDu (GCSY, ZKBH, SYBH, MD_MDV) VALUES (?, ?, ?, ?)"), key + QVariantList{s.rho}));
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO BiZhong (GCSY, ZKBH, SYBH, BZ_BZV) VALUES (?, ?, ?, ?)"), key + QVariantList{s.gs}));
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO JieXianHanShuiLv (GCSY, ZKBH, SYBH, JXHS_YXZ, JXHS_SXZ) VALUES (?, ?, ?, ?, ?)"),
                                  key + QVariantList{s.wL, s.wP}));
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO KeFen (GCSY, ZKBH, SYBH, KL_075, KL_005, KL0) VALUES (?, ?, ?, ?, ?, ?)"),
                                  key + QVariantList{s.kl_075, s.kl_005, s.kl0}));
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HSLREC) VALUES (?, ?, ?, 1, ?)"),
                                  key + QVariantList{s.w}));
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO MiDuHDRec (GCSY, ZKBH, SYBH, SYXH, MD_HD_SMD) VALUES (?, ?, ?, 1, ?)"),
                                  key + QVariantList{s.rho}));
    }
  }
  CGridModel* gridOf(const QString& title) {
    for (CMERODoc* d : app->documents())
      if (d->m_strTitle == title) return d->GetTableView()->grid()->GetModel();
    return nullptr;
  }
  // The body cell of a column by its header text.
  QString cell(CGridModel* g, int bodyRow, const QString& header) {
    for (int c = 1; c < g->GetColumnCount(); ++c)
      for (int r = 0; r < g->GetFixedRowCount(); ++r)
        if (g->GetItemText(r, c) == header) return g->GetItemText(g->GetFixedRowCount() + bodyRow, c);
    return QStringLiteral("<no column %1>").arg(header);
  }

  // Every stored value of a summary table by specimen ("ZK1|1" → "SYHSL=25;…"),
  // read through a new connection.
  QMap<QString, QString> everything(const QString& table) {
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    CADORecordset rs(&fresh);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT * FROM %1 WHERE GCSY = ? ORDER BY rowid").arg(table), {gcsy}));
    const QStringList names = rs.GetFieldNames();
    QMap<QString, QString> out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      QStringList values;
      for (int i = 0; i < rs.GetFieldCount(); ++i)
        if (!rs.GetFieldValue(i).isNull() &&
            names[i] != QLatin1String(kRowVersionColumn))  // the database's, not the row's
          values << names[i] + QLatin1Char('=') + rs.GetFieldValue(i).toString();
      out.insert(rs.GetString(QStringLiteral("ZKBH")) + QLatin1Char('|') + rs.GetString(QStringLiteral("SYBH")), values.join(QLatin1Char(';')));
    }
    return out;
  }

  TempHome home;
  CADODataBase project, config;
  int gcsy = 0;
  std::unique_ptr<CMEROApp> app;
};

TEST_F(SummaryCommands, SummaryShowsOneRowPerSpecimenWithIndicesAndNames) {
  int standards = 0;
  chooseStandard(0, &standards);
  ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  EXPECT_EQ(standards, 1);
  CGridModel* g = gridOf(QStringLiteral("土工试验成果汇总"));
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetRowCount() - g->GetFixedRowCount(), 3);
  // ZK1-1: w 25, ρ 1.90, Gs 2.70 → ρd 1.52, e 0.776, Sr 86.98 %; Ip 35 − 20 = 15, IL 0.33.
  EXPECT_EQ(cell(g, 0, QStringLiteral("钻孔编号")), QStringLiteral("ZK1"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("含水率w(%)")), QStringLiteral("25.0"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("干密度ρd(g/cm3)")), QStringLiteral("1.52"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("孔隙比e")), QStringLiteral("0.776"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("饱和度Sr(%)")), QStringLiteral("87.0"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("塑性指数Ip")), QStringLiteral("15.0"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("液性指数IL")), QStringLiteral("0.33"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("室内定名")), QStringLiteral("粉质黏土"));
  // ZK1-2: e = 1.326 × 2.73 / 1.85 − 1 = 0.957; Ip 19.7 → clay.
  EXPECT_EQ(cell(g, 1, QStringLiteral("孔隙比e")), QStringLiteral("0.957"));
  EXPECT_EQ(cell(g, 1, QStringLiteral("室内定名")), QStringLiteral("黏土"));
  // ZK2-1: 55 % coarser than 0.075 mm with Ip 9.2.
  EXPECT_EQ(cell(g, 2, QStringLiteral("钻孔编号")), QStringLiteral("ZK2"));
  EXPECT_EQ(cell(g, 2, QStringLiteral("室内定名")), QStringLiteral("含粉土的粉砂"));
  if (!qEnvironmentVariableIsEmpty("PEDA_SCREENSHOTS")) app->mainFrame()->grab().save(QDir::tempPath() + QStringLiteral("/summary_table.png"));

  // Again with stored values that change: the highway standard, the question, the open table refilled.
  ASSERT_TRUE(project.Execute(QStringLiteral("UPDATE HanShuiLv SET HSL_HSLV = 26.0 WHERE ZKBH = 'ZK1' AND SYBH = '1'")));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("重新生成将改变或清除汇总表中3个土样的"), IDYES);
    chooseStandard(2, &standards, false);
    ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  }
  EXPECT_EQ(standards, 2);
  EXPECT_EQ(app->documents().size(), 1);
  g = gridOf(QStringLiteral("土工试验成果汇总"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("含水率w(%)")), QStringLiteral("26.0"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("室内定名")), QStringLiteral("低液限粘土"));
  // The same again changes no stored value: nothing is asked.
  chooseStandard(2, &standards, false);
  ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  // Answered No: the stored rows stay.
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("重新生成将改变或清除汇总表中3个土样的3个已有数据"), IDNO);
    chooseStandard(0, &standards, false);
    ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  }
  EXPECT_EQ(standards, 4);
  g = gridOf(QStringLiteral("土工试验成果汇总"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("室内定名")), QStringLiteral("低液限粘土"));
}

// A summary just made from the database holds nothing of the user's: closing
// it asks nothing (an edited table still asks, as every table does).
TEST_F(SummaryCommands, AGeneratedSummaryClosesWithoutAsking) {
  ScriptedBoxes boxes;
  chooseStandard(0);
  ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  CMERODoc* doc = nullptr;
  for (CMERODoc* d : app->documents())
    if (d->m_strTitle == QStringLiteral("土工试验成果汇总")) doc = d;
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(appcommands::CloseAllDocuments(*app));
  EXPECT_TRUE(app->documents().isEmpty());
  EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
}

// A fraction shows under the column of its own size range, whichever tests
// gave it: a sieve-only specimen stores everything finer than 0.075 mm in KL0
// and, without a 0.1 mm sieve, 0.25 to 0.075 mm in KL_075; the same columns
// hold other ranges for a specimen with a hydrometer analysis.
TEST_F(SummaryCommands, GradingShowsUnderTheColumnOfEachFractionsRange) {
  const char* sets[] = {"KL60 = 0, KL40 = 5, KL20 = 5, KL10 = 8, KL5 = 12, KL2 = 20, KL1 = 5, KL_5 = 10, KL_25 = 15, "
                        "KL_075 = 16, KL_005 = NULL, KL0 = 4",
                        "KL60 = 0, KL40 = 5, KL20 = 5, KL10 = 8, KL5 = 12, KL2 = 20, KL1 = 5, KL_5 = 10, KL_25 = 15, "
                        "KL_075 = 16, KL_05 = 1, KL_01 = 1, KL_005 = 0.5, KL_002 = 0.5, KL0 = 1"};
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(project.Execute(QStringLiteral("UPDATE KeFen SET %1 WHERE ZKBH = 'ZK1' AND SYBH = ?").arg(QLatin1String(sets[i])),
                                {QString::number(i + 1)}));
  chooseStandard(0);
  ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  CGridModel* g = gridOf(QStringLiteral("土工试验成果汇总"));
  ASSERT_NE(g, nullptr);
  const struct {
    const char* header;
    const char* sieveOnly;
    const char* withHydrometer;
  } columns[] = {{">60mm(%)", "0.0", "0.0"},           {"20~60mm(%)", "10.0", "10.0"},      {"5~20mm(%)", "20.0", "20.0"},
                 {"2~5mm(%)", "20.0", "20.0"},         {"0.5~2mm(%)", "15.0", "15.0"},      {"0.25~0.5mm(%)", "15.0", "15.0"},
                 {"0.075~0.25mm(%)", "16.0", "16.0"}, {"0.005~0.075mm(%)", "", "2.5"},      {"<0.005mm(%)", "", "1.5"},
                 {"<0.075mm(%)", "4.0", "4.0"}};
  for (const auto& c : columns) {
    EXPECT_EQ(cell(g, 0, QString::fromUtf8(c.header)), QString::fromUtf8(c.sieveOnly)) << "sieve only, " << c.header;
    EXPECT_EQ(cell(g, 1, QString::fromUtf8(c.header)), QString::fromUtf8(c.withHydrometer)) << "with hydrometer, " << c.header;
  }
  EXPECT_EQ(cell(g, 0, QStringLiteral("<0.002mm(%)")), QStringLiteral("<no column <0.002mm(%)>")) << "no clay column for a sieve";
  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty())
    app->mainFrame()->grab().save(QDir(shots).filePath(QStringLiteral("summary_grading_groups.png")));
  // The main program's summary grid shows the same columns.
  CADORecordset grid(&config);
  ASSERT_TRUE(grid.Open(QStringLiteral("SELECT FIELDS_XS FROM DATATABLE WHERE NAME = 'ShiYangHZ'")));
  const QStringList shown = grid.GetFieldValue(0).toString().split(QLatin1Char(','));
  for (const char* f : {"KLZ_075", "KLZXL", "KLZ0"}) EXPECT_TRUE(shown.contains(QLatin1String(f))) << f;
  for (const char* f : {"KL_075", "KL0"}) EXPECT_FALSE(shown.contains(QLatin1String(f))) << f;
}

// A hydrometer analysis alone: when its soil is all finer than its first
// size (100 % finer than 0.075 mm), nothing lies above that size, so the
// coarser groups hold 0 and the fractions below it add up to its own range.
// A share below 100 % leaves the coarser part unknown.
TEST_F(SummaryCommands, HydrometerOnlySpecimenBoundsItsGroups) {
  for (const char* sy : {"1", "2"}) {
    ASSERT_TRUE(project.Execute(QStringLiteral("UPDATE KeFen SET KL_075 = NULL, KL_05 = 20.28, KL_01 = 40, KL_005 = 15, KL_002 = 10, "
                                               "KL0 = 14.72 WHERE ZKBH = 'ZK1' AND SYBH = ?"),
                                {QString::fromLatin1(sy)}));
    ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO KeFenMDJ (GCSY, ZKBH, SYBH, KFMDJ_0075XS, KFMDJ_LJ0075HL) "
                                               "VALUES (?, 'ZK1', ?, 0, ?)"),
                                {gcsy, QString::fromLatin1(sy), sy[0] == '1' ? 100.0 : 90.0}));
  }
  chooseStandard(0);
  ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  const QMap<QString, QString> stored = everything(QStringLiteral("ShiYangHZ"));
  const auto groupsOf = [&](const char* key) {
    QStringList out;
    for (const QString& v : stored.value(QLatin1String(key)).split(QLatin1Char(';')))
      if (v.startsWith(QLatin1String("KLZ"))) out << v;
    return out.join(QLatin1Char(';')).toStdString();
  };
  EXPECT_EQ(groupsOf("ZK1|1"),
            "KLZ60=0;KLZ20=0;KLZ5=0;KLZ2=0;KLZ_5=0;KLZ_25=0;KLZ_075=0;KLZ_005=75.28;KLZ0=24.72;KLZXL=100");
  EXPECT_EQ(groupsOf("ZK1|2"), "KLZ0=24.72");
  CGridModel* g = gridOf(QStringLiteral("土工试验成果汇总"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(cell(g, 0, QStringLiteral("0.005~0.075mm(%)")), QStringLiteral("75.3"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("<0.075mm(%)")), QStringLiteral("100.0"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("2~5mm(%)")), QStringLiteral("0.0"));
  EXPECT_EQ(cell(g, 1, QStringLiteral("0.005~0.075mm(%)")), QString());
  EXPECT_EQ(cell(g, 1, QStringLiteral("<0.005mm(%)")), QStringLiteral("24.7"));
}

TEST_F(SummaryCommands, ARefusedRebuildKeepsTheRowsAndShowsNoTable) {
  ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, QYSNDM) VALUES (?, 'ZK1', '1', '旧')"), {gcsy}));
  ASSERT_TRUE(project.Execute(QStringLiteral("ALTER TABLE YouJiZhi DROP COLUMN YJZ_YJZHL")));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("生成土工试验汇总表出错,原有数据未改变:\n正在生成有机质试验成果数据..."));
    chooseStandard(0, nullptr, false);
    EXPECT_FALSE(appcommands::GenSummaryTable(*app));
  }
  EXPECT_TRUE(app->documents().isEmpty());
  CADORecordset rs(&project);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT QYSNDM FROM ShiYangHZ WHERE GCSY = ?"), {gcsy}));
  ASSERT_EQ(rs.GetRecordCount(), 1);
  EXPECT_EQ(rs.GetString(QStringLiteral("QYSNDM")), QStringLiteral("旧"));
  // Cancelling the standard changes nothing either.
  {
    ScriptedBoxes boxes;
    onDialog<CNamingStandardDlg>([](CNamingStandardDlg* dlg) { dlg->reject(); });
    EXPECT_FALSE(appcommands::GenSummaryTable(*app));
  }
  EXPECT_TRUE(app->documents().isEmpty());
}

TEST_F(SummaryCommands, FeeEstimateShowsPricedItemsAndTotalsAndAsksBeforeReplacing) {
  int options = 0;
  acceptOutputOptions(&options);
  ASSERT_TRUE(appcommands::GenFeeTable(*app));
  EXPECT_EQ(options, 1);
  // The progress bar of the estimate is gone and the pane is idle again.
  EXPECT_TRUE(app->mainFrame()->statusBar()->findChildren<QProgressBar*>().isEmpty());
  EXPECT_EQ(app->mainFrame()->statusBar()->currentMessage(), QStringLiteral("就绪"));
  CGridModel* g = gridOf(QStringLiteral("室内试验工作量及概算表"));
  ASSERT_NE(g, nullptr);
  // Moisture 3 × 8.00, density 3 × 10.00; totals 54.00, 5.40, 59.40.
  ASSERT_EQ(g->GetRowCount() - g->GetFixedRowCount(), 5);
  EXPECT_EQ(cell(g, 0, QStringLiteral("试验项目")), QStringLiteral("含水率"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("数量(个)")), QStringLiteral("3"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("收费额(元)")), QStringLiteral("24.00"));
  EXPECT_EQ(cell(g, 1, QStringLiteral("试验方法")), QStringLiteral("环刀法"));
  EXPECT_EQ(cell(g, 2, QStringLiteral("试验项目")), QStringLiteral("土工试验费合计"));
  EXPECT_EQ(cell(g, 2, QStringLiteral("收费额(元)")), QStringLiteral("54.00"));
  EXPECT_EQ(cell(g, 3, QStringLiteral("收费额(元)")), QStringLiteral("5.40"));
  EXPECT_EQ(cell(g, 4, QStringLiteral("收费额(元)")), QStringLiteral("59.40"));
  if (!qEnvironmentVariableIsEmpty("PEDA_SCREENSHOTS")) app->mainFrame()->grab().save(QDir::tempPath() + QStringLiteral("/fee_table.png"));

  // The main program lets users edit the rows: they are replaced only when the user says so.
  ASSERT_TRUE(project.Execute(QStringLiteral("UPDATE ShouFei SET SF_XMZJ = 30 WHERE GCSY = ? AND SF_SYXH = 1"), {gcsy}));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("工作量及概算表已经有数据,确认要删除已经存在的数据,重新生成吗?"), IDNO);
    ASSERT_TRUE(appcommands::GenFeeTable(*app));
  }
  CADORecordset rs(&project);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT SF_XMZJ FROM ShouFei WHERE GCSY = ? AND SF_SYXH = 1"), {gcsy}));
  EXPECT_DOUBLE_EQ(rs.GetFieldValue(0).toDouble(), 30.0);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("工作量及概算表已经有数据"), IDYES);
    ASSERT_TRUE(appcommands::GenFeeTable(*app));
  }
  EXPECT_EQ(cell(gridOf(QStringLiteral("室内试验工作量及概算表")), 0, QStringLiteral("收费额(元)")), QStringLiteral("24.00"))
      << "the open table shows the rebuilt rows";
  EXPECT_EQ(app->documents().size(), 1);
}

TEST_F(SummaryCommands, RegeneratingTheFeeTableCountsTheReadingsAgain) {
  acceptOutputOptions();
  ASSERT_TRUE(appcommands::GenFeeTable(*app));
  const QString title = QStringLiteral("室内试验工作量及概算表");
  ASSERT_EQ(cell(gridOf(title), 0, QStringLiteral("数量(个)")), QStringLiteral("3"));
  // A fourth specimen's moisture readings arrive.
  const QVariantList key{gcsy, QStringLiteral("ZK3"), QStringLiteral("1")};
  ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SYSD, ZKH, ZKV, SY_HSL) VALUES (?, ?, ?, 1.0, 'ZK3', 3, -1)"), key));
  ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HSLREC) VALUES (?, ?, ?, 1, 22.5)"), key));
  auto stored = [&] {
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    CADORecordset rs(&fresh);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT SF_SHL, SF_XMZJ FROM ShouFei WHERE GCSY = ? AND SF_SYXM = '含水率'"), {gcsy}));
    return rs.GetFieldValue(0).toString() + QLatin1Char('/') + text::formatFixed(rs.GetFieldValue(1).toDouble(), 2);
  };
  // Kept rows when the user says so: the table shows them again.
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("工作量及概算表已经有数据,确认要删除已经存在的数据,重新生成吗?"), IDNO);
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::Regenerate));
  }
  EXPECT_EQ(stored(), QStringLiteral("3/24.00"));
  EXPECT_EQ(cell(gridOf(title), 0, QStringLiteral("数量(个)")), QStringLiteral("3"));
  // Recounted: the stored rows and the open table.
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("工作量及概算表已经有数据"), IDYES);
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::Regenerate));
  }
  EXPECT_EQ(stored(), QStringLiteral("4/32.00"));
  CGridModel* g = gridOf(title);
  EXPECT_EQ(cell(g, 0, QStringLiteral("数量(个)")), QStringLiteral("4"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("收费额(元)")), QStringLiteral("32.00"));
  EXPECT_EQ(cell(g, 2, QStringLiteral("收费额(元)")), QStringLiteral("62.00"));
  EXPECT_EQ(app->documents().size(), 1);

  // Rows that cannot be counted are not replaced: the statement is named.
  ASSERT_TRUE(project.Execute(QStringLiteral("ALTER TABLE ShouFei RENAME TO ShouFeiOld")));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("打不开数据表SQL=SELECT COUNT(*) FROM ShouFei WHERE GCSY = ?"));
    EXPECT_FALSE(appcommands::GenFeeTable(*app));
  }
}

TEST_F(SummaryCommands, ProgressTextsComeInTheirOrderAndEndIdle) {
  QStatusBar* bar = app->mainFrame()->statusBar();
  // The rebuilds name each step in turn, one move of the bar a step (a step
  // of two statements is one step), and then the table's own reading.
  const QStringList summarySteps = {
      QStringLiteral("正在生成土样基本数据..."), QStringLiteral("正在生成含水率试验成果数据..."),
      QStringLiteral("正在生成残积土含水率试验成果数据..."), QStringLiteral("正在生成密度试验成果数据..."),
      QStringLiteral("正在生成比重试验成果数据..."), QStringLiteral("正在生成颗粒分析试验成果数据..."),
      QStringLiteral("正在生成界限含水率试验成果数据..."), QStringLiteral("正在生成砂土相对密度试验成果数据..."),
      QStringLiteral("正在生成固结试验成果数据..."), QStringLiteral("正在生成直剪试验成果数据..."),
      QStringLiteral("正在生成三轴压缩试验成果数据..."), QStringLiteral("正在生成击实试验成果数据..."),
      QStringLiteral("正在生成无侧抗压强度试验成果数据..."), QStringLiteral("正在生成黄土湿陷试验成果数据..."),
      QStringLiteral("正在生成有机质试验成果数据..."), QStringLiteral("正在生成膨胀土试验成果数据..."),
      QStringLiteral("正在生成渗透试验成果数据..."), QStringLiteral("正在生成岩石单轴抗压试验成果数据..."),
      QStringLiteral("确定室内定名...")};
  const QStringList feeSteps = {
      QStringLiteral("正在生成含水率试验费用汇总数据..."), QStringLiteral("正在生成密度试验费用汇总数据..."),
      QStringLiteral("正在生成比重试验费用汇总数据..."), QStringLiteral("正在生成相对密度试验费用汇总数据..."),
      QStringLiteral("正在生成直接剪切试验费用汇总数据..."), QStringLiteral("正在生成击实试验费用汇总数据..."),
      QStringLiteral("正在生成无侧限抗压强度试验费用汇总数据..."), QStringLiteral("正在生成黄土湿陷试验费用汇总数据..."),
      QStringLiteral("正在生成有机质试验费用汇总数据..."), QStringLiteral("正在生成膨胀土试验费用汇总数据..."),
      QStringLiteral("正在生成渗透试验费用汇总数据..."), QStringLiteral("正在生成岩石单轴抗压强度试验费用汇总数据...")};
  struct Case {
    const char* what;
    std::function<void()> run;
    QStringList texts;
    QStringList oneStepEach;  // texts under which the bar moves exactly once
    QString job;              // the bar's opening message: it does not move before the first step
  };
  const Case cases[] = {
      {"template",
       [&] {
         appcommands::NewTableTemplate(*app, QStringLiteral("ShouFeiBiao"),
                                       QStringLiteral("室内试验工作量及概算表模板"));
       },
       {QStringLiteral("打开数据表..."), QStringLiteral("准备列数据..."), QStringLiteral("读取列数据")},
       {},
       {}},
      {"calculation items",
       [&] { app->documents().last()->GetTableView()->ReadColumnData(); },
       {QStringLiteral("读取列数据")},
       {},
       {}},
      {"summary",
       [&] {
         chooseStandard(0);
         EXPECT_TRUE(appcommands::GenSummaryTable(*app));
       },
       QStringList{QStringLiteral("正在生成成果汇总表......")} + summarySteps +
           QStringList{QStringLiteral("正在读取数据..."), QStringLiteral("正在生成成果汇总表格")},
       summarySteps, QStringLiteral("正在生成成果汇总表......")},
      {"fee",
       [&] {
         acceptOutputOptions();
         EXPECT_TRUE(appcommands::GenFeeTable(*app));
       },
       QStringList{QStringLiteral("正在准备生成收费概算表...")} + feeSteps +
           QStringList{QStringLiteral("正在读取数据..."), QStringLiteral("正在生成收费表格")},
       feeSteps, QStringLiteral("正在准备生成收费概算表...")},
  };
  for (const Case& c : cases) {
    StatusProgressLog log(bar);
    c.run();
    QStringList own;
    for (const QString& m : log.texts)
      if (c.texts.contains(m) && (own.isEmpty() || own.last() != m)) own << m;
    EXPECT_EQ(own, c.texts) << c.what << ": " << log.texts.join(QLatin1Char('|')).toStdString();
    for (const QString& t : c.oneStepEach) EXPECT_EQ(log.steps.value(t), 1) << c.what << ": " << t.toStdString();
    if (!c.job.isEmpty()) EXPECT_EQ(log.steps.value(c.job), 0) << c.what;
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("就绪")) << c.what;
    EXPECT_TRUE(bar->findChildren<QProgressBar*>().isEmpty()) << c.what;
  }
}

TEST_F(SummaryCommands, OpenCommandsShowTheStoredRowsAndNeedAProject) {
  ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO ShouFei (GCSY, SF_SYXH, SF_SYXM, SF_XMZJ) VALUES (?, 1, '土工试验费合计', 12.5)"), {gcsy}));
  acceptOutputOptions();
  ASSERT_TRUE(appcommands::OpenFeeTable(*app));
  EXPECT_EQ(cell(gridOf(QStringLiteral("室内试验工作量及概算表")), 0, QStringLiteral("收费额(元)")), QStringLiteral("12.50"));
  const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("-1"), cfg);
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("请首先启动【土工试验主模块】并打开一个工程，再重试此功能!"));
  boxes.expect(QStringLiteral("请首先启动【土工试验主模块】并打开工程，再重试此功能!"));
  EXPECT_FALSE(appcommands::GenSummaryTable(*app));
  EXPECT_FALSE(appcommands::OpenSummaryTable(*app));
  EXPECT_EQ(merocmd::findCommand(merocmd::FeeOpen)->rule, merocmd::Rule::Always);
}

// A consolidation file read again after the summary was generated: its
// coefficients are no longer the summary's. Opening the summary or making
// the statistics from it says so, naming the specimen and both values, and
// offers to generate it again; No (the default) shows the rows as stored,
// Yes generates the summary without asking again about the results.
TEST_F(SummaryCommands, ASummaryOlderThanItsResultsIsSaidBeforeItIsShown) {
  ASSERT_TRUE(project.Execute(QStringLiteral("UPDATE ShiYang SET SY_GJSY = -1 WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '1'"), {gcsy}));
  ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO GuJie (GCSY, ZKBH, SYBH, GJ_AV1_2, GJ_ES1_2) VALUES (?, 'ZK1', '1', 0.04, 45)"),
                              {gcsy}));
  chooseStandard(0);
  ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  appcommands::CloseAllDocuments(*app);
  // Nothing changed since: nothing is asked.
  {
    ScriptedBoxes boxes;
    acceptOutputOptions();
    ASSERT_TRUE(appcommands::OpenSummaryTable(*app));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    appcommands::CloseAllDocuments(*app);
  }
  // The file read again: the test now holds a1-2 0.02 and Es 90.
  ASSERT_TRUE(project.Execute(QStringLiteral("UPDATE GuJie SET GJ_AV1_2 = 0.02, GJ_ES1_2 = 90 WHERE GCSY = ?"), {gcsy}));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("土工试验汇总表生成之后，1个试样的2个试验结果已改变"), IDNO);
    acceptOutputOptions();
    ASSERT_TRUE(appcommands::OpenSummaryTable(*app));
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString said = boxes.shown().first();
    EXPECT_TRUE(said.contains(QStringLiteral("ZK1-1 a1-2(MPa-1)：0.040 → 0.020"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("ZK1-1 Es1-2(MPa)：45.00 → 90.00"))) << said.toStdString();
    EXPECT_EQ(boxes.shownTypes().first() & MB_DEFBUTTON2, unsigned(MB_DEFBUTTON2)) << "No is the default";
    EXPECT_EQ(everything(QStringLiteral("ShiYangHZ2")).value(QStringLiteral("ZK1|1")).contains(QStringLiteral("JAV1_2=0.04")), true);
    appcommands::CloseAllDocuments(*app);
  }
  // Asked again, Yes generates the summary (the naming standard, no second
  // question about the results), and then nothing is asked.
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("土工试验汇总表生成之后，1个试样的2个试验结果已改变"), IDYES);
    chooseStandard(0);
    EXPECT_TRUE(appcommands::OpenSummaryTable(*app));
    EXPECT_EQ(boxes.shown().size(), 1) << boxes.shown().join(QLatin1Char('|')).toStdString();
  }
  const QString row = everything(QStringLiteral("ShiYangHZ2")).value(QStringLiteral("ZK1|1"));
  EXPECT_TRUE(row.contains(QStringLiteral("JAV1_2=0.02")) && row.contains(QStringLiteral("JES1_2=90"))) << row.toStdString();
  appcommands::CloseAllDocuments(*app);
  ScriptedBoxes none;
  acceptOutputOptions();
  ASSERT_TRUE(appcommands::OpenSummaryTable(*app));
  EXPECT_TRUE(none.shown().isEmpty()) << none.shown().join(QLatin1Char('|')).toStdString();
}

TEST_F(SummaryCommands, AnEditedSummaryTableIsStoredAsTheProjectsRows) {
  chooseStandard(0);
  ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  CGridModel* g = gridOf(QStringLiteral("土工试验成果汇总"));
  ASSERT_NE(g, nullptr);
  int wColumn = -1;
  for (int c = 1; c < g->GetColumnCount(); ++c)
    if (g->GetItemText(2, c) == QStringLiteral("含水率w(%)") || g->GetItemText(1, c) == QStringLiteral("含水率w(%)")) wColumn = c;
  ASSERT_GT(wColumn, 0);
  g->SetItemText(g->GetFixedRowCount(), wColumn, QStringLiteral("27.5"));
  ASSERT_TRUE(app->mainFrame()->IsCommandEnabled(merocmd::ResultsToDb));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("确定入库吗?"), IDYES);
    boxes.expect(QStringLiteral("汇总表数据已成功入库"));
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::ResultsToDb));
  }
  CADODataBase fresh;
  ASSERT_TRUE(fresh.Open(home.projectDb()));
  CADORecordset rs(&fresh);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT SYHSL, QYSNDM FROM ShiYangHZ WHERE GCSY = ? ORDER BY rowid"), {gcsy}));
  ASSERT_EQ(rs.GetRecordCount(), 3);
  EXPECT_DOUBLE_EQ(rs.GetFieldValue(0).toDouble(), 27.5);
  EXPECT_EQ(rs.GetFieldValue(1).toString(), QStringLiteral("粉质黏土"));
  // Answered No: nothing is written.
  g->SetItemText(g->GetFixedRowCount(), wColumn, QStringLiteral("30.0"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("确定入库吗?"), IDNO);
    app->mainFrame()->SendCommand(merocmd::ResultsToDb);
  }
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT SYHSL FROM ShiYangHZ WHERE GCSY = ? ORDER BY rowid"), {gcsy}));
  EXPECT_DOUBLE_EQ(rs.GetFieldValue(0).toDouble(), 27.5);
}

TEST_F(SummaryCommands, ATemplatesTitlesAndWidthsGoIntoTheDefinitions) {
  appcommands::NewTableTemplate(*app, QStringLiteral("ShouFeiBiao"), QStringLiteral("工程计费表模板"));
  CMERODoc* doc = app->mainFrame()->activeDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->m_nDocType, kDocTemplate);
  EXPECT_FALSE(app->mainFrame()->IsCommandEnabled(merocmd::ResultsToDb));
  EXPECT_FALSE(app->mainFrame()->IsCommandEnabled(merocmd::TplUpdate)) << "not opened from a file";
  CGridModel* g = doc->GetTableView()->grid()->GetModel();
  ASSERT_EQ(g->GetItemText(3, 2), QStringLiteral("SF_SYXM"));
  g->SetItemText(1, 2, QStringLiteral("项目"));
  g->SetColumnWidth(2, 150);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("模板状态已入库：7列的标题和宽度。"));
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::TplStateToDb));
  }
  CADORecordset rs(&config);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT BTLIE, BTKUAN FROM g_BiaoTou WHERE BTGN = 'ShouFeiBiao'")));
  EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("SF_SYXH,SF_SYXM,SF_SYFF,SF_SHL,SF_XMJJ,SF_TZXS,SF_XMZJ"));
  EXPECT_EQ(rs.GetFieldValue(1).toString().split(QLatin1Char(',')).value(1), QStringLiteral("150"));
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT BLMC FROM g_BiaoLie WHERE BLGN = 'SF_SYXM'")));
  EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("项目"));
}

// What the main program's results-summary grid shows under a caption is the
// field in which the results program stores its column of that caption, read
// back after reopening the database.
TEST_F(SummaryCommands, AStoredEditShowsInTheMainProgramsSummaryGrid) {
  chooseStandard(0);
  ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  CGridModel* g = gridOf(QStringLiteral("土工试验成果汇总"));
  ASSERT_NE(g, nullptr);
  const struct {
    const char* caption;
    const char* typed;
    const char* shown;  // as the main program's grid shows it, to its decimals
  } edits[] = {{"含水率w(%)", "27.46", "27.46"}, {"液限wL(%)", "41.26", "41.3"}, {"室内定名", "淤泥质黏土", "淤泥质黏土"}};
  for (const auto& e : edits) {
    int column = -1;
    for (int c = 1; c < g->GetColumnCount(); ++c)
      for (int r = 0; r < g->GetFixedRowCount(); ++r)
        if (g->GetItemText(r, c) == QString::fromUtf8(e.caption)) column = c;
    ASSERT_GT(column, 0) << e.caption;
    g->SetItemText(g->GetFixedRowCount(), column, QString::fromUtf8(e.typed));
  }
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("确定入库吗?"), IDYES);
    boxes.expect(QStringLiteral("汇总表数据已成功入库"));
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::ResultsToDb));
  }
  CADODataBase reopened;
  ASSERT_TRUE(reopened.Open(home.projectDb()));
  CADORecordset grid(&config);
  ASSERT_TRUE(grid.Open(QStringLiteral("SELECT FIELDS_XS FROM DATATABLE WHERE NAME = 'ShiYangHZ'")));
  const QStringList shownFields = grid.GetFieldValue(0).toString().split(QLatin1Char(','));
  for (const auto& e : edits) {
    CADORecordset field(&config);
    ASSERT_TRUE(field.Open(QStringLiteral("SELECT ZD_FIELD, ZD_POINT FROM ZIDUAN WHERE ZD_INTABLE = 'ShiYangHZ' AND ZD_CAPTION = ?"),
                           {QString::fromUtf8(e.caption)}));
    ASSERT_FALSE(field.IsEOF()) << "the main program's grid has no column " << e.caption;
    const QString name = field.GetFieldValue(0).toString();
    const int decimals = field.GetFieldValue(1).toInt();
    EXPECT_TRUE(shownFields.contains(name)) << name.toStdString();
    CADORecordset row(&reopened);
    ASSERT_TRUE(row.Open(QStringLiteral("SELECT \"%1\" FROM ShiYangHZ WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '1'").arg(name), {gcsy}));
    ASSERT_FALSE(row.IsEOF());
    const QVariant v = row.GetFieldValue(0);
    EXPECT_EQ(decimals < 0 ? v.toString() : text::formatFixed(v.toDouble(), decimals), QString::fromUtf8(e.shown)) << e.caption;
  }
}

// Generating the summary, editing one cell and writing the table back: every
// value the user did not change stays as it was, also those the table does
// not show and those it shows rounded.
TEST_F(SummaryCommands, WritingBackChangesOnlyTheEditedCell) {
  chooseStandard(0);
  ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  CGridModel* g = gridOf(QStringLiteral("土工试验成果汇总"));
  ASSERT_NE(g, nullptr);
  const QMap<QString, QString> before = everything(QStringLiteral("ShiYangHZ"));
  ASSERT_EQ(before.size(), 3);
  // The generated rows hold what the table does not show (unit weights) and
  // more decimals than it shows (Sr 86.98 % shown as 87.0).
  const QString first = before.value(QStringLiteral("ZK1|1"));
  ASSERT_TRUE(first.contains(QStringLiteral("ZLMD="))) << first.toStdString();
  ASSERT_TRUE(first.contains(QStringLiteral("BHD=86.9"))) << first.toStdString();
  EXPECT_EQ(cell(g, 0, QStringLiteral("饱和度Sr(%)")), QStringLiteral("87.0"));
  // The soil name: no value is derived from it.
  int nameColumn = -1;
  for (int c = 1; c < g->GetColumnCount(); ++c)
    for (int r = 0; r < g->GetFixedRowCount(); ++r)
      if (g->GetItemText(r, c) == QStringLiteral("室内定名")) nameColumn = c;
  ASSERT_GT(nameColumn, 0);
  g->SetItemText(g->GetFixedRowCount() + 1, nameColumn, QStringLiteral("淤泥质黏土"));

  StatusProgressLog log(app->mainFrame()->statusBar());
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("确定入库吗?"), IDYES);
    boxes.expect(QStringLiteral("汇总表数据已成功入库"));
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::ResultsToDb));
  }
  const QMap<QString, QString> after = everything(QStringLiteral("ShiYangHZ"));
  EXPECT_EQ(after.value(QStringLiteral("ZK1|1")), first);
  EXPECT_EQ(after.value(QStringLiteral("ZK2|1")), before.value(QStringLiteral("ZK2|1")));
  QString edited = before.value(QStringLiteral("ZK1|2"));
  edited.replace(QStringLiteral("QYSNDM=黏土;"), QStringLiteral("QYSNDM=淤泥质黏土;"));
  EXPECT_EQ(after.value(QStringLiteral("ZK1|2")), edited);
  EXPECT_EQ(after.size(), 3);
  // One step a row while the rows are saved; then the table shows what is stored.
  EXPECT_EQ(log.texts, (QStringList{QStringLiteral("正在把成果汇总表数据写入数据库中..."),
                                    QStringLiteral("正在统计数据项目..."), QStringLiteral("正在保存数据到数据库中..."),
                                    QStringLiteral("就绪"), QStringLiteral("正在读取数据..."),
                                    QStringLiteral("正在生成成果汇总表格"), QStringLiteral("就绪")}));
  EXPECT_EQ(log.steps.value(QStringLiteral("正在保存数据到数据库中...")), 3);
}

TEST_F(SummaryCommands, UpdatingTemplateDataStepsOnceAColumn) {
  const TemplateKind* k = FindTemplateKind(QStringLiteral("ShouFeiBiao"));
  ASSERT_NE(k, nullptr);
  CMERODoc* doc = app->OpenDocumentFile(GetTemplateFolder(k->tableCode) + QString::fromUtf16(k->title) + QStringLiteral(".gtm"));
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(app->mainFrame()->IsCommandEnabled(merocmd::TplUpdate));
  StatusProgressLog log(app->mainFrame()->statusBar());
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("确定要更新当前模板的数据？"), IDYES);
    boxes.expect(QStringLiteral("模板数据更新成功！"));
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::TplUpdate));
  }
  EXPECT_EQ(log.texts, (QStringList{QStringLiteral("Progress"), QStringLiteral("准备列数据..."), QStringLiteral("就绪")}));
  EXPECT_EQ(log.steps.value(QStringLiteral("准备列数据...")), doc->GetTableView()->m_Table.m_nColumns);
}

// The summary's life after the table was made: what the table showed is the
// measure of the user's edits, and the database is compared before and after
// through a new connection.
class SummaryLife : public SummaryCommands {
 protected:
  void SetUp() override {
    SummaryCommands::SetUp();
    chooseStandard(0);
    ASSERT_TRUE(appcommands::GenSummaryTable(*app));
    g = gridOf(title);
    ASSERT_NE(g, nullptr);
  }
  int column(const QString& header) {
    for (int c = 1; c < g->GetColumnCount(); ++c)
      for (int r = 0; r < g->GetFixedRowCount(); ++r)
        if (g->GetItemText(r, c) == header) return c;
    ADD_FAILURE() << "no column " << header.toStdString();
    return 1;
  }
  void edit(int bodyRow, const QString& header, const QString& text) {
    g->SetItemText(g->GetFixedRowCount() + bodyRow, column(header), text);
  }
  // What another program does to a stored value meanwhile.
  void storeElsewhere(const QString& sql) {
    CADODataBase other;
    ASSERT_TRUE(other.Open(home.projectDb()));
    ASSERT_TRUE(other.Execute(sql, {gcsy})) << other.GetLastError().toStdString();
  }
  QString value(const QString& zk, const QString& sy, const QString& field) {
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    CADORecordset rs(&fresh);
    EXPECT_TRUE(
        rs.Open(QStringLiteral("SELECT \"%1\" FROM ShiYangHZ WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?").arg(field),
                {gcsy, zk, sy}));
    return rs.IsEOF()                     ? QStringLiteral("<no row>")
           : rs.GetFieldValue(0).isNull() ? QStringLiteral("NULL")
                                          : rs.GetFieldValue(0).toString();
  }
  // The command of the table window (the boxes tell how it went).
  void storeBack() { ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::ResultsToDb)); }

  const QString title = QStringLiteral("土工试验成果汇总");
  CGridModel* g = nullptr;
};

// The main program stores a new moisture after the table was made; editing
// another row writes that row's cell only. An edited row stored anew
// meanwhile is refused, naming specimen, column and who changed it.
TEST_F(SummaryLife, AResultStoredAfterTheTableWasMadeIsNotUndone) {
  storeElsewhere(QStringLiteral("UPDATE ShiYangHZ SET SYHSL = 28.0 WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '1'"));
  edit(1, QStringLiteral("液限wL(%)"), QStringLiteral("43.0"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("修改的单元格1个，新增0行，删除0行。"), IDYES);
    boxes.expect(kStoreSummaryDone);
    storeBack();
  }
  EXPECT_EQ(value("ZK1", "1", "SYHSL"), QStringLiteral("28")) << "the stored result stays";
  EXPECT_EQ(value("ZK1", "2", "SYYX"), QStringLiteral("43"));
  // The table refilled: it shows what is stored.
  g = gridOf(title);
  EXPECT_EQ(cell(g, 0, QStringLiteral("含水率w(%)")), QStringLiteral("28.0"));

  // Its own write-back does not count as a change: the same row edited
  // again is stored.
  edit(1, QStringLiteral("液限wL(%)"), QStringLiteral("43.5"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("修改的单元格1个，新增0行，删除0行。"), IDYES);
    boxes.expect(kStoreSummaryDone);
    storeBack();
  }
  EXPECT_EQ(value("ZK1", "2", "SYYX"), QStringLiteral("43.5"));

  // Another program changes a row after the table was read: the edit of that
  // row is refused naming the cell and who changed the row, nothing of the
  // table is stored (the other row's edit neither), and the window keeps its
  // edits rather than being read again.
  g = gridOf(title);
  const QString moisture = value("ZK2", "1", "SYHSL");
  edit(0, QStringLiteral("液限wL(%)"), QStringLiteral("44.0"));
  edit(2, QStringLiteral("含水率w(%)"), QStringLiteral("19.5"));
  storeElsewhere(QStringLiteral("UPDATE ShiYangHZ SET SYYX = 39.0 WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '1'"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("ZK1-1 液限wL(%)(该行已被其它程序改变)"));
    storeBack();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().contains(QStringLiteral("汇总表没有入库")));
  }
  EXPECT_EQ(value("ZK1", "1", "SYYX"), QStringLiteral("39"));
  EXPECT_EQ(value("ZK2", "1", "SYHSL"), moisture);
  EXPECT_EQ(cell(g, 0, QStringLiteral("液限wL(%)")), QStringLiteral("44.0"));
  EXPECT_EQ(cell(g, 2, QStringLiteral("含水率w(%)")), QStringLiteral("19.5"));
}

// A specimen number edited into another row's is refused, naming both rows
// as the grid labels them; so is one of a specimen whose stored row the
// table does not show.
TEST_F(SummaryLife, ASpecimenNumberEditedIntoAnothersIsRefused) {
  const QMap<QString, QString> before = everything(QStringLiteral("ShiYangHZ"));
  const QMap<QString, QString> before2 = everything(QStringLiteral("ShiYangHZ2"));
  edit(1, QStringLiteral("试样编号"), QStringLiteral("1"));
  edit(1, QStringLiteral("含水率w(%)"), QStringLiteral("30.0"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("表格第3行和第4行是同一个土样【ZK1-1】，汇总表没有入库。"));
    storeBack();
  }
  EXPECT_EQ(everything(QStringLiteral("ShiYangHZ")), before);
  EXPECT_EQ(everything(QStringLiteral("ShiYangHZ2")), before2);

  storeElsewhere(QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYHSL) VALUES (?, 'ZK9', '1', 22.0)"));
  const QMap<QString, QString> stored = everything(QStringLiteral("ShiYangHZ"));
  edit(1, QStringLiteral("钻孔编号"), QStringLiteral("ZK9"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("表格第4行的土样【ZK9-1】在汇总表中已有数据，但不在当前表格中"));
    storeBack();
  }
  EXPECT_EQ(everything(QStringLiteral("ShiYangHZ")), stored);
}

// ZK1-1: w 25, Gs 2.70, ρ 1.90 → 1.95 written back: ρd 1.95 / 1.25 = 1.56,
// e 1.25 × 2.70 / 1.95 − 1 = 0.731, n 42.23 %, ρsat 1.98, γd 15.6; the
// saturation the user typed stays the user's. The other rows keep theirs.
TEST_F(SummaryLife, AnEditedDensityRecomputesItsDerivedIndices) {
  const QMap<QString, QString> before = everything(QStringLiteral("ShiYangHZ"));
  edit(0, QStringLiteral("密度ρ(g/cm3)"), QStringLiteral("1.95"));
  edit(0, QStringLiteral("饱和度Sr(%)"), QStringLiteral("90.0"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("修改的单元格2个，新增0行，删除0行。\n修改了基本指标的1行重新计算其物理性指标。"),
                 IDYES);
    boxes.expect(kStoreSummaryDone);
    storeBack();
  }
  const struct {
    const char* field;
    const char* stored;
  } expected[] = {{"SYZLMD", "1.95"}, {"GMD", "1.56"}, {"KXB", "0.731"}, {"KXD", "42.23"}, {"BHMD", "1.98"},
                  {"GZD", "15.6"},    {"ZLMD", "19.5"}, {"BHD", "90"},     {"SYHSL", "25"}};
  for (const auto& e : expected)
    EXPECT_EQ(value("ZK1", "1", QLatin1String(e.field)), QLatin1String(e.stored)) << e.field;
  g = gridOf(title);
  EXPECT_EQ(cell(g, 0, QStringLiteral("干密度ρd(g/cm3)")), QStringLiteral("1.56"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("孔隙比e")), QStringLiteral("0.731"));
  EXPECT_EQ(cell(g, 0, QStringLiteral("饱和度Sr(%)")), QStringLiteral("90.0"));
  const QMap<QString, QString> after = everything(QStringLiteral("ShiYangHZ"));
  EXPECT_EQ(after.value(QStringLiteral("ZK1|2")), before.value(QStringLiteral("ZK1|2")));
  EXPECT_EQ(after.value(QStringLiteral("ZK2|1")), before.value(QStringLiteral("ZK2|1")));
}

// The question says what will be written; 否 writes nothing, and a table
// without edits has nothing to write. The row added is of a specimen the
// main program entered after the summary was made.
TEST_F(SummaryLife, TheWriteBackQuestionSaysWhatIsWritten) {
  {
    ScriptedBoxes boxes;
    boxes.expect(kStoreSummaryUnchanged);
    storeBack();
  }
  storeElsewhere(QStringLiteral(
      "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV) VALUES (?, 'ZK3', '1', 'ZK3-1', 1.5, 'ZK3', 3)"));
  const QMap<QString, QString> before = everything(QStringLiteral("ShiYangHZ"));
  edit(0, QStringLiteral("室内定名"), QStringLiteral("黏土"));
  ASSERT_TRUE(g->DeleteRow(g->GetFixedRowCount() + 2));
  const int added = g->InsertRow(QString());
  ASSERT_GT(added, 0);
  g->SetItemText(added, column(QStringLiteral("钻孔编号")), QStringLiteral("ZK3"));
  g->SetItemText(added, column(QStringLiteral("试样编号")), QStringLiteral("1"));
  g->SetItemText(added, column(QStringLiteral("含水率w(%)")), QStringLiteral("21.5"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("修改的单元格1个，新增1行，删除1行。"), IDNO);
    storeBack();
    EXPECT_FALSE(boxes.shown().join(QString()).contains(QStringLiteral("删除汇总表中以前存在的所有数据")));
  }
  EXPECT_EQ(everything(QStringLiteral("ShiYangHZ")), before);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("修改的单元格1个，新增1行，删除1行。"), IDYES);
    boxes.expect(kStoreSummaryDone);
    storeBack();
  }
  const QMap<QString, QString> after = everything(QStringLiteral("ShiYangHZ"));
  EXPECT_EQ(QStringList(after.keys()), (QStringList{"ZK1|1", "ZK1|2", "ZK3|1"}));
  EXPECT_EQ(value("ZK1", "1", "QYSNDM"), QStringLiteral("黏土"));
  EXPECT_EQ(value("ZK3", "1", "SYHSL"), QStringLiteral("21.5"));
  EXPECT_EQ(after.value(QStringLiteral("ZK1|2")), before.value(QStringLiteral("ZK1|2")));
}

// Regenerating after a written-back edit and after an import asks once,
// naming how many values of how many specimens and the first of them; 否
// changes nothing, 是 rebuilds. A specimen with nothing to name it by gets
// no name.
TEST_F(SummaryLife, RegenerationAsksBeforeReplacingEditsAndImports) {
  edit(0, QStringLiteral("密度ρ(g/cm3)"), QStringLiteral("1.95"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("确定入库吗?"), IDYES);
    boxes.expect(kStoreSummaryDone);
    storeBack();
  }
  // An imported specimen: no tests in the project, its values in the summary.
  storeElsewhere(QStringLiteral(
      "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV) VALUES (?, 'ZK9', '1', 'ZK9-1', 5.0, 'ZK', 9)"));
  storeElsewhere(
      QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYDSD, SYHSL, SYZLMD, SYYX, ZJKJNJL, ZJKJMCJ) "
                     "VALUES (?, 'ZK9', '1', 5.0, 26.5, 1.93, 38, 30, 16)"));
  const QMap<QString, QString> before = everything(QStringLiteral("ShiYangHZ"));
  const QMap<QString, QString> before2 = everything(QStringLiteral("ShiYangHZ2"));
  ASSERT_TRUE(before.value(QStringLiteral("ZK1|1")).contains(QStringLiteral("SYZLMD=1.95")));
  const struct {
    int answer;
    int standard;
  } answers[] = {{IDNO, 0}, {IDYES, 0}};
  for (const auto& a : answers) {
    ScriptedBoxes boxes;
    // ZK1-1: ρ and the eight values derived from it; ZK9-1: its five values.
    boxes.expect(QStringLiteral("重新生成将改变或清除汇总表中2个土样的14个已有数据"), a.answer);
    chooseStandard(a.standard, nullptr, false);
    ASSERT_TRUE(appcommands::GenSummaryTable(*app));
    EXPECT_TRUE(boxes.shown().value(0).contains(QStringLiteral("ZK1-1 密度ρ(g/cm³)：1.95 → 1.9")))
        << boxes.shown().value(0).toStdString();
    if (a.answer == IDNO) {
      EXPECT_EQ(everything(QStringLiteral("ShiYangHZ")), before);
      EXPECT_EQ(everything(QStringLiteral("ShiYangHZ2")), before2);
    }
  }
  EXPECT_EQ(value("ZK1", "1", "SYZLMD"), QStringLiteral("1.9"));
  EXPECT_EQ(value("ZK1", "1", "GMD"), QStringLiteral("1.52"));
  EXPECT_EQ(value("ZK9", "1", "SYHSL"), QStringLiteral("NULL"));
  EXPECT_EQ(value("ZK9", "1", "QYSNDM"), QStringLiteral("NULL")) << "no 细粒土 from nothing";
  EXPECT_EQ(value("ZK1", "1", "QYSNDM"), QStringLiteral("粉质黏土"));
  // The highway standard named a specimen without data 细粒土 from zeros.
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("重新生成将改变或清除汇总表中3个土样的3个已有数据"), IDYES);
    chooseStandard(6, nullptr, false);
    ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  }
  EXPECT_EQ(value("ZK1", "1", "QYSNDM"), QStringLiteral("低液限黏土"));
  EXPECT_EQ(value("ZK9", "1", "QYSNDM"), QStringLiteral("NULL"));
}

// A summary window left open, and a second one, show every stored row after
// a regeneration, not the specimen set they were made for.
TEST_F(SummaryLife, OpenWindowsShowWhatIsStoredAfterRegeneration) {
  CMERODoc* first = app->mainFrame()->activeDocument();
  ASSERT_NE(first, nullptr);
  // A second window of the same table, made for one specimen.
  TableRequest request;
  request.docType = kDocTable;
  request.typeName = QStringLiteral("HuiZongBiao");
  request.sheetKind = -1;
  request.title = title;
  request.templatePath = first->m_strTemplatePath;
  request.specimens = {{QStringLiteral("ZK2"), QStringLiteral("1")}};
  CMERODoc* second = app->NewTableDocument(request);
  ASSERT_NE(second, nullptr);
  CGridModel* g2 = second->GetTableView()->grid()->GetModel();
  ASSERT_EQ(g2->GetRowCount() - g2->GetFixedRowCount(), 1);

  storeElsewhere(QStringLiteral(
      "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL) VALUES (?, 'ZK3', '1', 'ZK3-1', 1.5, 'ZK3', 3, -1)"));
  storeElsewhere(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, 'ZK3', '1', 30.5)"));
  storeElsewhere(QStringLiteral("UPDATE HanShuiLv SET HSL_HSLV = 19.9 WHERE GCSY = ? AND ZKBH = 'ZK2'"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("重新生成将改变或清除汇总表中1个土样的"), IDYES);
    chooseStandard(0, nullptr, false);
    ASSERT_TRUE(appcommands::GenSummaryTable(*app));
  }
  EXPECT_EQ(app->documents().size(), 2);
  for (CMERODoc* doc : {first, second}) {
    CGridModel* grid = doc->GetTableView()->grid()->GetModel();
    ASSERT_EQ(grid->GetRowCount() - grid->GetFixedRowCount(), 4);
    EXPECT_EQ(cell(grid, 2, QStringLiteral("含水率w(%)")), QStringLiteral("19.9"));
    EXPECT_EQ(cell(grid, 3, QStringLiteral("钻孔编号")), QStringLiteral("ZK3"));
  }
}

// With the project database locked by another program past the busy
// timeout, the write-back names the lock, not the template, and changes nothing.
TEST_F(SummaryLife, ALockedDatabaseIsNamedAsLocked) {
  const QMap<QString, QString> before = everything(QStringLiteral("ShiYangHZ"));
  edit(0, QStringLiteral("室内定名"), QStringLiteral("黏土"));
  app->ProjectDb().SetBusyTimeout(100);
  CADODataBase locker;
  ASSERT_TRUE(locker.Open(home.projectDb()));
  ASSERT_TRUE(locker.Execute(QStringLiteral("BEGIN EXCLUSIVE")));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据库被其它程序锁定,汇总表没有入库!"));
    storeBack();
    EXPECT_FALSE(boxes.shown().join(QString()).contains(QStringLiteral("请修改模板")));
  }
  ASSERT_TRUE(locker.Execute(QStringLiteral("ROLLBACK")));
  EXPECT_EQ(everything(QStringLiteral("ShiYangHZ")), before);
}

// A window holding an edit not stored or saved is never read again unasked:
// a second generation and another window's write-back change the stored
// rows; the window keeps its edit and its modified mark, and the message
// pane says once that the stored data changed.
TEST_F(SummaryLife, AnEditedWindowKeepsItsEditsWhenTheStoredRowsChange) {
  CMERODoc* doc = app->mainFrame()->activeDocument();
  ASSERT_NE(doc, nullptr);
  const int row = g->GetFixedRowCount();
  const int w = column(QStringLiteral("含水率w(%)"));
  ASSERT_EQ(g->GetItemText(row, w), QStringLiteral("25.0"));
  g->OnEndEditCell(row, w, QStringLiteral("29.9"));
  ASSERT_TRUE(doc->IsModified());
  // A second window of the table, for one specimen, whose own edit is stored.
  TableRequest request;
  request.docType = kDocTable;
  request.typeName = QStringLiteral("HuiZongBiao");
  request.sheetKind = -1;
  request.title = title;
  request.templatePath = doc->m_strTemplatePath;
  request.specimens = {{QStringLiteral("ZK2"), QStringLiteral("1")}};
  CMERODoc* second = app->NewTableDocument(request);
  ASSERT_NE(second, nullptr);
  QStringList said;
  QObject::connect(app->mainFrame()->statusBar(), &QStatusBar::messageChanged, app->mainFrame(),
                   [&said](const QString& text) {
                     if (text.contains(QStringLiteral("数据已改变"))) said << text;
                   });
  const struct {
    const char* name;
    std::function<void()> run;
  } commands[] = {
      {"another window's write-back",
       [&] {
         CGridModel* g2 = second->GetTableView()->grid()->GetModel();
         g2->OnEndEditCell(g2->GetFixedRowCount(), column(QStringLiteral("密度ρ(g/cm3)")), QStringLiteral("2.05"));
         app->mainFrame()->mdiArea()->setActiveSubWindow(second->frame());
         ScriptedBoxes boxes;
         boxes.expect(QStringLiteral("确定入库吗?"), IDYES);
         boxes.expect(kStoreSummaryDone);
         storeBack();
         EXPECT_EQ(value("ZK2", "1", "SYZLMD"), QStringLiteral("2.05"));
       }},
      {"a second generation",
       [&] {
         ScriptedBoxes boxes;
         boxes.expect(QStringLiteral("重新生成将改变或清除汇总表中1个土样的"), IDYES);
         chooseStandard(0, nullptr, false);
         ASSERT_TRUE(appcommands::GenSummaryTable(*app));
         EXPECT_EQ(value("ZK2", "1", "SYZLMD"), QStringLiteral("2.01"));
       }},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    c.run();
    QApplication::processEvents();
    EXPECT_EQ(g->GetItemText(row, w), QStringLiteral("29.9"));
    EXPECT_TRUE(doc->IsModified());
  }
  EXPECT_EQ(value("ZK1", "1", "SYHSL"), QStringLiteral("25")) << "this window's edit is not stored";
  ASSERT_EQ(said.size(), 1);
  EXPECT_EQ(said.first(),
            QStringLiteral("数据库中表格【土工试验成果汇总】的数据已改变。表格中有尚未入库或保存的修改，没有重新读取；"
                           "用【重新生成】显示数据库中的数据(表格中的修改将丢失)。"));
}

// The fee table open with an edit keeps it when 是 rebuilds the stored rows.
TEST_F(SummaryCommands, AnEditedFeeTableKeepsItsEditsThroughARebuild) {
  acceptOutputOptions();
  ASSERT_TRUE(appcommands::GenFeeTable(*app));
  CMERODoc* fee = app->mainFrame()->activeDocument();
  ASSERT_NE(fee, nullptr);
  CGridModel* g = gridOf(QStringLiteral("室内试验工作量及概算表"));
  ASSERT_NE(g, nullptr);
  int charge = -1;
  for (int c = 1; c < g->GetColumnCount(); ++c)
    for (int r = 0; r < g->GetFixedRowCount(); ++r)
      if (g->GetItemText(r, c) == QStringLiteral("收费额(元)")) charge = c;
  ASSERT_GT(charge, 0);
  g->OnEndEditCell(g->GetFixedRowCount(), charge, QStringLiteral("99.00"));
  ASSERT_TRUE(fee->IsModified());
  ASSERT_TRUE(
      project.Execute(QStringLiteral("UPDATE ShouFei SET SF_XMZJ = 30 WHERE GCSY = ? AND SF_SYXH = 1"), {gcsy}));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("工作量及概算表已经有数据"), IDYES);
    ASSERT_TRUE(appcommands::GenFeeTable(*app));
  }
  EXPECT_EQ(cell(g, 0, QStringLiteral("收费额(元)")), QStringLiteral("99.00"));
  EXPECT_TRUE(fee->IsModified());
  EXPECT_EQ(app->documents().size(), 1);
  CADORecordset rs(&project);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT SF_XMZJ FROM ShouFei WHERE GCSY = ? AND SF_SYXH = 1"), {gcsy}));
  EXPECT_DOUBLE_EQ(rs.GetFieldValue(0).toDouble(), 24.0) << "the stored rows are rebuilt";
}
