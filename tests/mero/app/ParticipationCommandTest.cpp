#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStatusBar>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "mero/summary/ProgramSettings.h"
#include "mero/summary/TemplateFixture.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CTjCGSheet.h"
#include "mero/app/MeroCommands.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/TableFile.h"
#include "mero/gen/BodyRows.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/grid/CGridModel.h"
#include "mero/summary/CStatOptions.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

constexpr quint32 kBlue = 0x00FF0000;
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kLightYellow = 0x0080F5F5;

// The statistics table of physical indices on the shipped template, with
// three raw-data rows (the last sample has no investigation record) and one
// result row, filled as the table fill draws them.
class ParticipationCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    clearProfile();
    saved = g_StatOptions;
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->show();
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("1"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("P-01"), cfg);
    const QString templatePath = home.file(QStringLiteral("Template/物理力学指标统计表.gtm"));
    {
      CADODataBase config;
      ASSERT_TRUE(config.Open(CADODataBase::ConnectionString(home.configDb())));
      ASSERT_TRUE(WriteTemplateFile(templatePath, QStringLiteral("TongJi"), ReportDefinitions(&config, 0)));
    }
    app->TemplateSlot(1) = templatePath;

    ASSERT_TRUE(db.Open(home.projectDb()));
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE x_DiCeng (GCSY INTEGER, ZKBH TEXT, QYBH TEXT, TJ_HSL REAL, TJ_HSL_ INTEGER, "
                                          "TJ_MD REAL, TJ_MD_ INTEGER, TJ_NMCJ REAL, TJ_NMCJ_ INTEGER, TJ_BSHBS REAL, TJ_BSHBS_ INTEGER)")));
    for (const char* sy : {"1", "2"})
      ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO x_DiCeng VALUES (1, 'ZK1', ?, 25, 1, 1.9, 1, 18, 1, 250, 1)"), {QLatin1String(sy)}));

    QTimer::singleShot(0, [] {
      if (auto* sheet = qobject_cast<CTjCGSheet*>(QApplication::activeModalWidget())) sheet->accept();
    });
    {
      // The project has no summary rows: the table opens empty, saying so.
      ScriptedBoxes boxes;
      boxes.expect(QStringLiteral("物理力学指标统计表是空的"));
      ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::GenStatistics));
    }
    ASSERT_EQ(app->documents().size(), 1);
    doc = app->documents().first();
    view = doc->GetTableView();
    ASSERT_TRUE(view);
    g_StatOptions.bMarkInvalid = 1;
    fill();
    doc->SetModifiedFlag(false);
  }
  void TearDown() override {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    g_StatOptions = saved;
    clearProfile();
  }

  void fill() {
    CTableModel& t = view->m_Table;
    ASSERT_EQ(t.m_nColumns, 20);
    const QStringList keys{"ZK1-1", "ZK1-2", "ZK9-1", ""};
    const QStringList items{"", "", "", QStringLiteral("平均值")};
    for (int c = 1; c <= t.m_nColumns; ++c) {
      CTableColumn* col = t.Column(c);
      col->ClearValues();
      for (int i = 0; i < 4; ++i) {
        QString text = QStringLiteral("%1.%2").arg(10 + c).arg(i);
        if (col->m_strKey == QLatin1String("TJ_TCBH")) text = QStringLiteral("2-1");
        if (col->m_strKey == QLatin1String("TJ_XMMC")) text = items[i];
        if (col->m_strKey == QLatin1String("TJ_TYBH")) text = keys[i];
        // The second sample's moisture was left out before.
        col->AddValue(text, col->m_strKey == QLatin1String("TJ_HSL") && i == 1 ? 1 : 0);
      }
    }
    t.m_nRows = 4;
    t.m_rowKinds = {-1, -1, -1, 7};
    t.m_nLayerColumn = column("TJ_TCBH");
    t.m_nKeyColumn = column("TJ_TYBH");
    BodyRowOptions o;
    o.strTypeName = QStringLiteral("TongJi");
    o.strTitle = doc->m_strTitle;
    o.bShowRejected = 1;
    o.bMarkInvalid = 1;
    // The gross-error test rejected the first sample's density.
    const int md = column("TJ_MD");
    o.isRejected = [md](int c, const QString&, const QString& sample) { return c == md && sample == QLatin1String("ZK1-1"); };
    FillBodyRows(grid(), &t, view->m_nHeaderRows, o, PointLogFont(QStringLiteral("宋体"), 9.0f));
  }
  int column(const char* key) const { return view->m_Table.m_columnNumbers.value(QLatin1String(key)).toInt(); }
  // The grid column showing a model column.
  int gridColumn(const char* key) const { return static_cast<int>(view->m_Table.m_pKeptIndex.indexOf(column(key))); }
  CGridModel* grid() const { return view->grid()->GetModel(); }
  int row(int i) const { return view->m_nHeaderRows + i; }
  bool focusAndSend(int i, const char* key) {
    view->grid()->SetFocusCell(row(i), gridColumn(key));
    return app->mainFrame()->SendCommand(merocmd::Participation);
  }
  bool enabledAt(int r, int c) {
    view->grid()->SetFocusCell(r, c);
    return app->mainFrame()->IsCommandEnabled(merocmd::Participation);
  }
  quint8 flag(int i, const char* key) const {
    quint8 f = 0xFF;
    view->m_Table.Column(column(key))->GetValueFlag(i, f);
    return f;
  }
  // The cell as "text|background|foreground" (b blue, w white, y light yellow, k black, - default).
  QString cell(int i, const char* key) const {
    auto name = [](quint32 c) {
      return c == kBlue ? QStringLiteral("b") : c == kWhite ? QStringLiteral("w") : c == kLightYellow ? QStringLiteral("y")
             : c == kBlack ? QStringLiteral("k") : QStringLiteral("-");
    };
    const int r = row(i), c = gridColumn(key);
    return grid()->GetItemText(r, c) + QLatin1Char('|') + name(grid()->GetItemBkColour(r, c)) + QLatin1Char('|') +
           name(grid()->GetItemFgColour(r, c));
  }
  // The participation field of a sample, read through a new connection.
  QString stored(const char* sample, const char* field) {
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    CADORecordset rs(&fresh);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT %1 FROM x_DiCeng WHERE ZKBH = 'ZK1' AND QYBH = ?").arg(QLatin1String(field)),
                        {QLatin1String(sample)}));
    return rs.IsEOF() ? QStringLiteral("<none>") : rs.GetFieldValue(0).toString();
  }

  TempHome home;
  CADODataBase db;
  std::unique_ptr<CMEROApp> app;
  CMERODoc* doc = nullptr;
  CMEROView* view = nullptr;
  CStatOptions saved;
};

}  // namespace

TEST_F(ParticipationCommand, AValueGoesOutAndBackInOnScreenInTheModelAndInItsRecord) {
  EXPECT_EQ(cell(0, "TJ_HSL"), QStringLiteral("15.0|-|-"));
  ASSERT_TRUE(focusAndSend(0, "TJ_HSL"));
  EXPECT_EQ(cell(0, "TJ_HSL"), QStringLiteral("*15.0|b|w"));
  if (!qEnvironmentVariableIsEmpty("PEDA_SCREENSHOTS")) {
    app->mainFrame()->resize(1400, 500);
    app->mainFrame()->grab().save(QDir::tempPath() + QStringLiteral("/participation.png"));
  }
  EXPECT_EQ(flag(0, "TJ_HSL"), 1);
  EXPECT_EQ(stored("1", "TJ_HSL_"), QStringLiteral("0"));
  EXPECT_TRUE(doc->IsModified());
  ASSERT_TRUE(focusAndSend(0, "TJ_HSL"));
  EXPECT_EQ(cell(0, "TJ_HSL"), QStringLiteral("15.0|w|k")) << "twice gives the text back";
  EXPECT_EQ(flag(0, "TJ_HSL"), 0);
  EXPECT_EQ(stored("1", "TJ_HSL_"), QStringLiteral("1"));

  // A value left out when the table was made comes back in.
  EXPECT_EQ(cell(1, "TJ_HSL"), QStringLiteral("*15.1|b|w"));
  ASSERT_TRUE(focusAndSend(1, "TJ_HSL"));
  EXPECT_EQ(cell(1, "TJ_HSL"), QStringLiteral("15.1|w|k"));
  EXPECT_EQ(flag(1, "TJ_HSL"), 0);
  EXPECT_EQ(stored("2", "TJ_HSL_"), QStringLiteral("1"));

  // A value the gross-error test rejected is taken in.
  EXPECT_EQ(cell(0, "TJ_MD"), QStringLiteral("*16.0|y|k"));
  ASSERT_TRUE(focusAndSend(0, "TJ_MD"));
  EXPECT_EQ(cell(0, "TJ_MD"), QStringLiteral("16.0|w|k"));
  EXPECT_EQ(stored("1", "TJ_MD_"), QStringLiteral("1"));

  // The last column of the table is switched as well; without the "*" option the text stays.
  g_StatOptions.bMarkInvalid = 0;
  ASSERT_EQ(column("TJ_BSHBS"), view->m_Table.m_nColumns);
  ASSERT_TRUE(focusAndSend(1, "TJ_BSHBS"));
  EXPECT_EQ(cell(1, "TJ_BSHBS"), QStringLiteral("30.1|b|w"));
  EXPECT_EQ(flag(1, "TJ_BSHBS"), 1);
  EXPECT_EQ(stored("2", "TJ_BSHBS_"), QStringLiteral("0"));
}

// The main program moved to another project since the statistics were made:
// a value's state is not written into the project open now, and the cell
// stays as it was.
TEST_F(ParticipationCommand, AStatisticsTableOfAnotherProjectSwitchesNothing) {
  const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("2"), cfg);
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("P-02"), cfg);
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("是工程【P-01】的表格,当前打开的工程是【P-02】,不能设置参不参与!"));
  ASSERT_TRUE(focusAndSend(0, "TJ_HSL"));
  EXPECT_EQ(cell(0, "TJ_HSL"), QStringLiteral("15.0|-|-"));
  EXPECT_EQ(stored("1", "TJ_HSL_"), QStringLiteral("1")) << "as stored before";
}

TEST_F(ParticipationCommand, OnlyValuesOfSamplesWithARecordAreSwitched) {
  // Enabled only on the statistics columns of the body.
  EXPECT_TRUE(enabledAt(row(0), gridColumn("TJ_HSL")));
  EXPECT_FALSE(enabledAt(row(0), gridColumn("TJ_TYBH"))) << "not a statistics column";
  EXPECT_FALSE(enabledAt(row(0), 0));
  const QString untouched = cell(3, "TJ_HSL");
  // A result row is not a sample's value: the command is not offered there.
  EXPECT_FALSE(enabledAt(row(3), gridColumn("TJ_HSL")));
  EXPECT_FALSE(focusAndSend(3, "TJ_HSL"));
  EXPECT_EQ(cell(3, "TJ_HSL"), untouched);
  EXPECT_EQ(flag(3, "TJ_HSL"), 0);
  // A sample without investigation record: nothing changes, the status bar says why.
  EXPECT_TRUE(focusAndSend(2, "TJ_HSL"));
  EXPECT_EQ(cell(2, "TJ_HSL"), QStringLiteral("15.2|-|-"));
  EXPECT_EQ(flag(2, "TJ_HSL"), 0);
  EXPECT_TRUE(app->mainFrame()->statusBar()->currentMessage().contains(QStringLiteral("ZK9-1")));
  EXPECT_FALSE(doc->IsModified());
  // Another kind of table has no switch.
  doc->m_strTypeName = QStringLiteral("HuiZongBiao");
  EXPECT_FALSE(enabledAt(row(0), gridColumn("TJ_HSL")));
}

TEST_F(ParticipationCommand, ARefusedWriteLeavesCellAndModelAsTheyWereAndSaysSo) {
  ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TRIGGER keep BEFORE UPDATE ON x_DiCeng "
                                        "BEGIN SELECT RAISE(ABORT, 'read-only investigation data'); END")));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("read-only investigation data"));
    ASSERT_TRUE(focusAndSend(1, "TJ_HSL"));
  }
  EXPECT_EQ(cell(1, "TJ_HSL"), QStringLiteral("*15.1|b|w"));
  EXPECT_EQ(flag(1, "TJ_HSL"), 1);
  EXPECT_EQ(stored("2", "TJ_HSL_"), QStringLiteral("1"));
  EXPECT_FALSE(doc->IsModified());
}

// A laboratory-only project has no investigation table to keep the state
// in: the command is not offered, and nothing changes.
TEST_F(ParticipationCommand, WithoutInvestigationTablesTheSwitchIsNotOffered) {
  ASSERT_TRUE(db.Execute(QStringLiteral("DROP TABLE x_DiCeng")));
  EXPECT_FALSE(enabledAt(row(0), gridColumn("TJ_HSL")));
  EXPECT_FALSE(focusAndSend(0, "TJ_HSL"));
  EXPECT_EQ(cell(0, "TJ_HSL"), QStringLiteral("15.0|-|-"));
  EXPECT_EQ(flag(0, "TJ_HSL"), 0);
  EXPECT_FALSE(doc->IsModified());
}
