/*
 * Follows the colour options from the ini section through the dialog to the global option
 * variables and on to the open grids. The first tests check what the dialog shows for different
 * stored keys and what OK and Cancel leave in the file and the globals; the fixture tests then
 * open a form and look at the backgrounds its grid model hands out. Because the command runs a
 * modal dialog, runCommand queues the clicks before starting it. The option globals outlive a
 * test, so the tests that change them reset them first and afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/PedaGlobals.h"
#include "peda/formview/CDlgOptions.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/ui/ColorButton.h"
#include "platform/ui/RecordsetModel.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"
#include "SampleMoistureForm.h"
#include "peda/core/FormHost.h"

namespace {
const QString kOptionsSection = QStringLiteral("XUANXIANG");

QString key(const PedaTestApp& t, const char* name) {
  return profile::getString(kOptionsSection, QString::fromLatin1(name), QStringLiteral("<missing>"), t.iniFile());
}
// A file that cannot be opened counts as empty, so a settings file that does not exist yet
// compares equal as long as nothing is written to it.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the grid colours command; `act` gets the modal dialog once it is shown.
bool runCommand(const std::function<void(CDlgOptions&)>& act) {
  bool reached = false;
  // ShowGridColorOptions does not return until the dialog closes, so the action has to be queued
  // first; the zero timer fires inside the dialog's own event loop. The action must end by closing
  // the dialog, or the command never returns.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CDlgOptions*>(QApplication::activeModalWidget());
    if (!dlg) return;
    reached = true;
    act(*dlg);
  });
  const bool ok = ShowGridColorOptions(nullptr);
  EXPECT_TRUE(reached) << "the dialog was not shown modally";
  return ok;
}
void pressOk(CDlgOptions& dlg) { QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("IDOK")), Qt::LeftButton); }
void pressCancel(CDlgOptions& dlg) { QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("IDCANCEL")), Qt::LeftButton); }
}  // namespace

TEST(CDlgOptions, ShowsTheStoredColoursOrItsOwnDefaults) {
  struct Case {
    const char* name;
    QList<QPair<const char*, const char*>> keys;  // written before the dialog opens
    // Same order as in the case rows: current, odd, even, then foreground before background, while
    // the keys list PXCBACKCOLOR before PXCFORECOLOR.
    QColor cur, odd, even, pxcFore, pxcBack, testItem;
    bool ticked;
  };
  const Case cases[] = {
      {"no section at all", {}, {166, 202, 240}, {255, 255, 255}, {236, 235, 234}, {200, 200, 200}, {255, 0, 0}, {192, 220, 192}, true},
      {"every key, blanks after commas, one colour per row",
       {{"CURROWCOLOR", "1,2,3"}, {"ODDROWCOLOR", "10, 20, 30"}, {"EVENROWCOLOR", "40,50,60"}, {"JOBT", "0"},
        {"PXCBACKCOLOR", "70,80,90"}, {"PXCFORECOLOR", "100,110,120"}, {"CYXMCOLOR", "130,140,150"}},
       {1, 2, 3}, {10, 20, 30}, {40, 50, 60}, {100, 110, 120}, {70, 80, 90}, {130, 140, 150}, false},
      {"empty values give the dialog's defaults, JOBT 2 counts as on",
       {{"CURROWCOLOR", ""}, {"EVENROWCOLOR", ""}, {"JOBT", "2"}, {"CYXMCOLOR", "9,8,7"}},
       {166, 202, 240}, {255, 255, 255}, {236, 235, 234}, {200, 200, 200}, {255, 0, 0}, {9, 8, 7}, true},
      {"an empty JOBT is off", {{"JOBT", ""}}, {166, 202, 240}, {255, 255, 255}, {236, 235, 234}, {200, 200, 200}, {255, 0, 0},
       {192, 220, 192}, false},
  };
  for (const Case& c : cases) {
    // Each case counts on a fresh settings file: the last one expects 192,220,192 for CYXMCOLOR,
    // right after a case that stored 9,8,7.
    PedaTestApp t;
    for (const auto& [k, v] : c.keys) profile::writeString(kOptionsSection, QString::fromLatin1(k), QString::fromLatin1(v), t.iniFile());
    CDlgOptions dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("选项"));
    // Pairs each button with the member it edits, so that the colour shown and the value held by
    // the dialog are both compared and a swapped pair is caught.
    const struct { int id; QColor expected; QColor CDlgOptions::*member; } buttons[] = {
        {1253, c.cur, &CDlgOptions::m_clrCurRow},       {1254, c.odd, &CDlgOptions::m_clrOddRow},
        {1255, c.even, &CDlgOptions::m_clrEvenRow},     {1256, c.pxcFore, &CDlgOptions::m_clrPxcFore},
        {1257, c.pxcBack, &CDlgOptions::m_clrPxcBack},  {1258, c.testItem, &CDlgOptions::m_clrTestItem},
    };
    for (const auto& b : buttons) {
      EXPECT_EQ(dlg.ColorButton(b.id)->GetColor(), b.expected) << c.name << ": button " << b.id;
      EXPECT_EQ(dlg.*b.member, b.expected) << c.name << ": member of " << b.id;
      EXPECT_EQ(dlg.ColorButton(b.id)->ColumnsNumber(), 10) << c.name;
    }
    EXPECT_EQ(dlg.findChild<QCheckBox*>(QStringLiteral("check1168"))->isChecked(), c.ticked) << c.name;
    EXPECT_EQ(dlg.ColorButton(1254)->isEnabled(), c.ticked) << c.name;
    EXPECT_EQ(dlg.ColorButton(1255)->isEnabled(), c.ticked) << c.name;
    EXPECT_TRUE(dlg.ColorButton(1253)->isEnabled()) << c.name;
  }
}

TEST(CDlgOptions, OkWritesAllSevenKeysAndSetsTheOptionsCancelChangesNothing) {
  PedaTestApp t;
  ResetOptionsToDefaults();
  // Cancel after changing everything: file, options and return value untouched.
  const QByteArray before = fileBytes(t.iniFile());
  EXPECT_FALSE(runCommand([](CDlgOptions& dlg) {
    dlg.ColorButton(1253)->SetColor(QColor(1, 1, 1));
    dlg.ColorButton(1258)->SetColor(QColor(2, 2, 2));
    QTest::mouseClick(dlg.findChild<QCheckBox*>(QStringLiteral("check1168")), Qt::LeftButton);
    pressCancel(dlg);
  }));
  EXPECT_EQ(fileBytes(t.iniFile()), before);
  EXPECT_EQ(g_clrCurRow, QColor(166, 202, 240));
  EXPECT_EQ(g_clrTestItem, QColor(192, 220, 192));
  EXPECT_TRUE(g_bOddEvenColors);

  // A file without the section: unticking disables the row colours at once;
  // OK writes every key, colours without blanks, in the program's order.
  EXPECT_TRUE(runCommand([](CDlgOptions& dlg) {
    QTest::mouseClick(dlg.findChild<QCheckBox*>(QStringLiteral("check1168")), Qt::LeftButton);
    EXPECT_FALSE(dlg.ColorButton(1254)->isEnabled());
    EXPECT_FALSE(dlg.ColorButton(1255)->isEnabled());
    dlg.ColorButton(1253)->SetColor(QColor(10, 20, 30));
    dlg.ColorButton(1256)->SetColor(QColor(0, 0, 255));
    dlg.ColorButton(1257)->SetColor(QColor(255, 255, 0));
    dlg.ColorButton(1258)->SetColor(QColor(0, 128, 0));
    pressOk(dlg);
  }));
  // The order matters here, not only the set: EVENROWCOLOR comes before ODDROWCOLOR and the
  // background before the foreground.
  EXPECT_EQ(profile::keyNames(kOptionsSection, t.iniFile()),
            (QStringList{"CURROWCOLOR", "EVENROWCOLOR", "ODDROWCOLOR", "JOBT", "PXCBACKCOLOR", "PXCFORECOLOR", "CYXMCOLOR"}));
  struct Expect { const char* key; const char* text; };
  const Expect written[] = {{"CURROWCOLOR", "10,20,30"}, {"EVENROWCOLOR", "236,235,234"}, {"ODDROWCOLOR", "255,255,255"},
                            {"JOBT", "0"},               {"PXCBACKCOLOR", "255,255,0"},  {"PXCFORECOLOR", "0,0,255"},
                            {"CYXMCOLOR", "0,128,0"}};
  for (const Expect& e : written) EXPECT_EQ(key(t, e.key), QString::fromLatin1(e.text)) << e.key;
  EXPECT_EQ(g_clrCurRow, QColor(10, 20, 30));
  // The even colour was not touched in the dialog, yet OK stores the dialog's own default
  // 236,235,234, which is not the 234,234,234 that the grid shows after a reset in the fixture
  // tests below.
  EXPECT_EQ(g_clrEvenRow, QColor(236, 235, 234));
  EXPECT_EQ(g_clrOddRow, QColor(255, 255, 255));
  EXPECT_FALSE(g_bOddEvenColors);
  EXPECT_EQ(g_clrPxcBack, QColor(255, 255, 0));
  EXPECT_EQ(g_clrPxcFore, QColor(0, 0, 255));
  EXPECT_EQ(g_clrTestItem, QColor(0, 128, 0));

  // The next run shows what was written; ticking again turns the rows back on.
  EXPECT_TRUE(runCommand([](CDlgOptions& dlg) {
    EXPECT_EQ(dlg.ColorButton(1253)->GetColor(), QColor(10, 20, 30));
    EXPECT_FALSE(dlg.ColorButton(1254)->isEnabled());
    QTest::mouseClick(dlg.findChild<QCheckBox*>(QStringLiteral("check1168")), Qt::LeftButton);
    EXPECT_TRUE(dlg.ColorButton(1254)->isEnabled());
    dlg.ColorButton(1255)->SetColor(QColor(234, 234, 234));
    pressOk(dlg);
  }));
  EXPECT_EQ(key(t, "JOBT"), QStringLiteral("1"));
  EXPECT_EQ(key(t, "EVENROWCOLOR"), QStringLiteral("234,234,234"));
  EXPECT_TRUE(g_bOddEvenColors);
  ResetOptionsToDefaults();
}

namespace {
// One open moisture form with three determinations of its specimen.
class GridColoursTest : public ::testing::Test {
 protected:
  // The rows go into the table before the form opens, because its grid is expected to hold all
  // three straight away. The main frame is handed to the application before it is asked to open
  // the form.
  void SetUp() override {
    ResetOptionsToDefaults();
    t.createProject(QStringLiteral("P-1"));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
    for (int n = 1; n <= 3; ++n)
      ASSERT_TRUE(t.app().m_dbProject.Execute(
          QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SNBH, SYXH, HSL_HG_HZ) VALUES (?, 'ZK1', '1', 'ZK1-1', ?, 15)"),
          {formHost().Project().id, n}));
    t.app().setMainFrame(&frame);
    frame.resize(1200, 800);
    frame.show();
    RegisterFormClass(QStringLiteral("CSampleMoistureForm"), [] { return new CSampleMoistureForm; });
    frame.OpenFormView(QStringLiteral("CSampleMoistureForm"), kSampleMoistureTitle, 32790);
    QApplication::processEvents();
    form = qobject_cast<CPEDAFormView*>(frame.ActiveChildFrame()->formWidget());
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->m_pGrid, nullptr);
    ASSERT_EQ(form->m_pGrid->RecordCount(), 3);
    // Puts the current row at index 0, which the colour tests rely on, and the cursor in the
    // column that the edit test changes.
    ASSERT_TRUE(form->m_pGrid->SetCurrentCell(0, form->m_pGrid->ColumnIndex(QStringLiteral("HSL_HG_HZ"))));
  }
  void TearDown() override {
    // Closing without the question means that no prompt about a changed row can hold up the
    // teardown.
    for (CChildFrame* f : frame.ChildFrames()) f->CloseWithoutQuestion();
    QApplication::processEvents();
    // The frame is a member of this fixture and is destroyed soon after, so the application must
    // not keep a pointer to it.
    t.app().setMainFrame(nullptr);
    ResetOptionsToDefaults();
  }
  // The background the grid's row style gives a cell of the tin-tare column (invalid = none).
  QColor background(int row) {
    CDataGrid* g = form->m_pGrid;
    const int column = g->ColumnIndex(QStringLiteral("HSL_HG_HZ"));
    return g->Model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
  }
  // Asks the variant itself: converted to a brush, a missing background would turn into the
  // default QBrush, which has a colour too.
  bool hasBackground(int row) {
    CDataGrid* g = form->m_pGrid;
    return g->Model()->index(row, g->ColumnIndex(QStringLiteral("HSL_HG_HZ"))).data(Qt::BackgroundRole).isValid();
  }

  // Declared before frame so that it is destroyed after it; the application object is still there
  // while the window goes down.
  PedaTestApp t;
  CMainFrame frame;
  CPEDAFormView* form = nullptr;
};
}  // namespace

TEST_F(GridColoursTest, OkRedrawsEveryOpenGridCancelLeavesThem) {
  // Row index 0 would be odd, but the current-row colour takes precedence. Odd and even count from
  // 1, so index 1 is even and index 2 odd.
  EXPECT_EQ(background(0), QColor(166, 202, 240));  // the current row
  EXPECT_EQ(background(1), QColor(234, 234, 234));  // row 2, even
  EXPECT_EQ(background(2), QColor(255, 255, 255));  // row 3, odd

  auto choose = [](CDlgOptions& dlg) {
    dlg.ColorButton(1253)->SetColor(QColor(255, 200, 0));
    dlg.ColorButton(1254)->SetColor(QColor(250, 250, 210));
    dlg.ColorButton(1255)->SetColor(QColor(200, 230, 255));
  };
  EXPECT_FALSE(runCommand([&](CDlgOptions& dlg) {
    choose(dlg);
    pressCancel(dlg);
  }));
  EXPECT_EQ(background(0), QColor(166, 202, 240));
  EXPECT_EQ(background(1), QColor(234, 234, 234));

  EXPECT_TRUE(runCommand([&](CDlgOptions& dlg) {
    choose(dlg);
    pressOk(dlg);
  }));
  EXPECT_EQ(form->m_pGrid->RecordCount(), 3);  // reloaded, same rows
  EXPECT_EQ(form->m_pGrid->CurrentRow(), 0);
  EXPECT_EQ(background(0), QColor(255, 200, 0));
  EXPECT_EQ(background(1), QColor(200, 230, 255));
  EXPECT_EQ(background(2), QColor(250, 250, 210));

  // One colour for all rows: only the current row keeps a colour of its own.
  EXPECT_TRUE(runCommand([](CDlgOptions& dlg) {
    QTest::mouseClick(dlg.findChild<QCheckBox*>(QStringLiteral("check1168")), Qt::LeftButton);
    pressOk(dlg);
  }));
  // Unticking removes the background of the other rows altogether rather than giving them a shared
  // one; the 255,200,0 of row 0 is what the previous run stored.
  EXPECT_FALSE(form->m_pGrid->OddEvenRows());
  EXPECT_FALSE(hasBackground(1));
  EXPECT_FALSE(hasBackground(2));
  EXPECT_EQ(background(0), QColor(255, 200, 0));
}

TEST_F(GridColoursTest, AFormWithAnUnwrittenRowIsAskedAboutIt) {
  CDataGrid* g = form->m_pGrid;
  // Entering a text and leaving the cell keeps 16.5 as a change of the row that is not yet written
  // to the table, as DataChanged confirms.
  g->SetEditActive(true);
  g->SetEditText(QStringLiteral("16.5"));
  g->SetEditActive(false);
  ASSERT_TRUE(g->DataChanged());
  {
    ScriptedBoxes boxes;
    // OK reloads the grid, so the pending change has to be settled first; the scripted Yes writes
    // it.
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);
    EXPECT_TRUE(runCommand(pressOk));
  }
  EXPECT_FALSE(g->DataChanged());
  CADORecordset rs(&t.app().m_dbProject);
  // A recordset of its own reads the table, so the check sees what was written, not what the grid
  // still holds; SYXH 1 was inserted with 15.
  ASSERT_TRUE(rs.Open(QStringLiteral("select HSL_HG_HZ from HanShuiLvHGRec where SYXH = 1")));
  EXPECT_DOUBLE_EQ(rs.GetFieldValue(0).toDouble(), 16.5);
}
