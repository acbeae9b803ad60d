/*
 * Tests whether a property sheet may leave its record page while the form's grid holds an edit.
 * The sheet asks the page, the page asks the leave object, and that object watches the grid of the
 * moisture form. A leave either stores the pending row, is refused because the database rejects
 * it, or is refused once after a typing error. The fixture sets up the app first, then the form,
 * the watch on its grid and the sheet, since each step uses the ones before.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>

#include "peda/app/CPEDAApp.h"
#include "peda/core/PedaGlobals.h"
#include "peda/formview/CGridPageLeave.h"
#include "peda/formview/CResizePropertySheet.h"
#include "platform/ado/ADORecordset.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"
#include "SampleMoistureForm.h"
#include "peda/core/FormHost.h"

namespace {
// The record page of a sheet: leaving it runs the leave rule over the form's grid.
class RecordPage : public QLabel, public CSheetPage {
 public:
  explicit RecordPage(CGridPageLeave* leave) : m_leave(leave) {}
  bool OnKillActive() override { return m_leave->CanLeave(); }

 private:
  CGridPageLeave* m_leave;
};

class GridPageLeaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.createProject(QStringLiteral("P-1"));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
    // Two determinations of one specimen, numbered 1 and 2, so that renumbering the first one to 2
    // collides with a stored key.
    for (int n : {1, 2})
      ASSERT_TRUE(t.app().m_dbProject.Execute(
          QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HZ) VALUES (?, 'ZK1', '1', ?, 15.0)"),
          {formHost().Project().id, n}));
    t.app().m_strFormTitle = QStringLiteral("含水率【烘干法】");
    t.app().m_nFormCommandId = 32790;
    form = std::make_unique<CSampleMoistureForm>();
    form->resize(900, 400);
    form->show();
    QApplication::setActiveWindow(form.get());
    waitForWindowActive(form.get());
    leave = new CGridPageLeave(form.get(), form.get());
    leave->Watch(form->m_pGrid);
    sheet = new CResizePropertySheet(QStringLiteral("S"));
    sheet->AddPage(new RecordPage(leave), QStringLiteral("记录"));
    sheet->AddPage(new QLabel, QStringLiteral("曲线"));
    ASSERT_TRUE(sheet->Create(form.get()));
  }
  // Reads the tare with its own recordset, so the result is what the table holds and not what the
  // grid shows.
  double storedTare(int syxh) {
    CADORecordset rs(&t.app().m_dbProject);
    EXPECT_TRUE(rs.Open(QStringLiteral("select HSL_HG_HZ from HanShuiLvHGRec where SYXH = ?"), {syxh}));
    return rs.GetFieldValue(0).toDouble();
  }
  int col(const char* field) { return form->m_pGrid->ColumnIndex(QString::fromLatin1(field)); }

  PedaTestApp t;
  // Declared after the app object and therefore destroyed before it: the form goes while the
  // databases still exist.
  std::unique_ptr<CSampleMoistureForm> form;
  CGridPageLeave* leave = nullptr;
  CResizePropertySheet* sheet = nullptr;
};
}  // namespace

TEST_F(GridPageLeaveTest, LeavingWritesThePendingRow) {
  CTestGridCtrl* g = form->m_pGrid;
  g->SetCurrentCell(0, col("HSL_HG_HZ"));
  g->Column(col("HSL_HG_HZ")).SetValue(16.5);
  ASSERT_TRUE(g->DataChanged());
  ASSERT_TRUE(sheet->SetActivePage(1));
  EXPECT_FALSE(g->DataChanged());
  EXPECT_DOUBLE_EQ(storedTare(1), 16.5);
}

TEST_F(GridPageLeaveTest, ARowTheDatabaseRefusesKeepsThePageWithItsOwnMessage) {
  CTestGridCtrl* g = form->m_pGrid;
  g->SetCurrentCell(0, col("SYXH"));
  g->Column(col("SYXH")).SetValue(2);  // the number of the other determination: a duplicate key
  {
    ScriptedBoxes boxes;  // only the page's message, not the database's as well
    boxes.expect(QStringLiteral("由于将在索引、主关键字中创建重复的值或空值，请求对表的改变没有成功。"));
    EXPECT_FALSE(sheet->SetActivePage(1));
  }
  EXPECT_EQ(sheet->GetActiveIndex(), 0);
  EXPECT_TRUE(g->DataChanged()) << "the edit stays on the screen";
  EXPECT_FALSE(form->m_bQuietWriteErrors);
  // Dropping the edit removes the cause of the refusal, so the same page change now succeeds.
  g->CancelUpdate();
  EXPECT_TRUE(sheet->SetActivePage(1));
}

TEST_F(GridPageLeaveTest, AfterATypeMismatchTheFirstLeaveIsRefusedOnce) {
  CTestGridCtrl* g = form->m_pGrid;
  g->setFocus();
  g->SetCurrentCell(0, col("HSL_HG_HZ"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据类型不匹配!"));
    for (char c : {'a', 'b', 'c'}) QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  EXPECT_EQ(leave->LastGridError(), 6156);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // The two Escapes drop the typed text but not the remembered error. That error refuses this
  // leave and is reset to -1 by it, so the second attempt passes.
  EXPECT_FALSE(sheet->SetActivePage(1)) << "refused silently, once";
  EXPECT_EQ(leave->LastGridError(), -1);
  EXPECT_TRUE(sheet->SetActivePage(1));
  // The letters never reached the table, which still holds the seeded 15.0.
  EXPECT_DOUBLE_EQ(storedTare(1), 15.0);
}
