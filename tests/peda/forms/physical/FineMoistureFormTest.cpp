/*
 * Exercises the form that derives a fine-fraction moisture content (CJTHSL) from a specimen's
 * moisture result and its coarse-grain share. The fixture stores two specimens but gives source
 * results only to the first, so each test has one row with inputs and one without. Data goes from
 * the summary tables through OnReadRelatedData into the grid and HanShuiLvCJTRec, and OnCalculate
 * then fills the result. Message boxes are answered from expectations that have to be queued
 * before the call that raises them.
 */
#include "peda/forms/FormTestSupport.h"
#include "peda/forms/physical/CDlgHSLCJT.h"

namespace {
class FineMoistureFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSLCJT")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_HSLCJT")});
    exec(QStringLiteral("insert into HanShuiLv (GCSY,ZKBH,SYBH,HSL_HSLV) values (?, 'ZK1', '1', 20)"), {project});
    // The two shares add up to the coarse content the form reads: 12.5 + 17.5 = 30.
    exec(QStringLiteral("insert into KeFen (GCSY,ZKBH,SYBH,KL_5,KL2) values (?, 'ZK1', '1', 12.5, 17.5)"), {project});
  }
  std::unique_ptr<CDlgHSLCJT> openForm() { return open<CDlgHSLCJT>(QStringLiteral("细粒土含水率"), 32941); }
};

TEST_F(FineMoistureFormTest, FetchesItsInputsAndComputesEveryRow) {
  { auto form = openForm(); }
  EXPECT_EQ(count(QStringLiteral("HanShuiLvCJTRec")), 0);  // opened and closed unused

  auto form = openForm();
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 2);
  // This value is there before any related data is read, and the fixture stores none, so it comes
  // with the new row.
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("XZSHSL")).toDouble(), 5.0);
  EXPECT_EQ(cell(g, 0, QStringLiteral("SNBH")).toString(), QStringLiteral("ZK1-1"));
  EXPECT_TRUE(paneHas(QStringLiteral("先点击'读取相关试验数据'按钮")));
  boxes.expect(QStringLiteral("将覆盖本表中对应的数据"), IDYES);
  form->OnReadRelatedData();
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("TRHSL")).toDouble(), 20.0);
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("KLHL")).toDouble(), 30.0);
  EXPECT_TRUE(cell(g, 1, QStringLiteral("TRHSL")).isNull());  // no moisture result for ZK1-2
  form->OnCalculate();
  // (20 - 0.30 x 5) / (1 - 0.30) = 18.5 / 0.70 = 26.43.
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("CJTHSL")).toDouble(), 26.43);
  // All coarse: no fine fraction, no value and a line in the pane.
  ASSERT_TRUE(type(g, 0, QStringLiteral("KLHL"), QStringLiteral("100")));
  EXPECT_TRUE(cell(g, 0, QStringLiteral("CJTHSL")).isNull());
  EXPECT_TRUE(paneHas(QStringLiteral("试样没有细粒部分")));
  EXPECT_FALSE(type(g, 0, QStringLiteral("ZKBH"), QStringLiteral("X")));
  ASSERT_TRUE(g->Update());
  EXPECT_TRUE(value(QStringLiteral("select CJTHSL from HanShuiLvCJTRec where SYBH = '1'")).isNull());
}

// Another program types ZK1-1's moisture while the question to read the
// related data is up: the answer 是 writes over nothing it did not show. The
// read is refused naming the specimen, nothing of it is stored, and the form
// shows the rows as stored; asked again, it reads what the summaries hold.
TEST_F(FineMoistureFormTest, ARowAnotherProgramChangedWhileTheQuestionIsUpIsNotWrittenOver) {
  auto form = openForm();
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 2);
  // A second connection to the same database file plays the other program.
  CADODataBase other;
  ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
  const QString refusal =
      QStringLiteral("试样ZK1-1:细粒土含水率记录在本页读取之后已被改变,相关试验数据没有写入数据库,本页将重新读取数据!");
  // The callback runs while the question is showing, so the update lands after the form loaded its
  // rows and before it writes.
  boxes.expect(QStringLiteral("将覆盖本表中对应的数据"), IDYES, [&] {
    EXPECT_TRUE(other.Execute(QStringLiteral("update HanShuiLvCJTRec set TRHSL = 31 where GCSY = ? and SYBH = '1'"),
                              {project}));
  });
  boxes.expect(refusal);
  form->OnReadRelatedData();
  // Index 0 is the question, index 1 the refusal that followed it.
  EXPECT_EQ(boxes.shown().value(1), refusal);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select TRHSL from HanShuiLvCJTRec where SYBH = '1'")).toDouble(), 31.0);
  // KLHL still null shows that the refused read stored no part of its data.
  EXPECT_TRUE(value(QStringLiteral("select KLHL from HanShuiLvCJTRec where SYBH = '1'")).isNull());
  EXPECT_DOUBLE_EQ(cell(g, 0, QStringLiteral("TRHSL")).toDouble(), 31.0) << "the form shows the rows as stored";

  boxes.expect(QStringLiteral("将覆盖本表中对应的数据"), IDYES);
  form->OnReadRelatedData();
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select TRHSL from HanShuiLvCJTRec where SYBH = '1'")).toDouble(), 20.0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select KLHL from HanShuiLvCJTRec where SYBH = '1'")).toDouble(), 30.0);
}

TEST_F(FineMoistureFormTest, DeletingRowsClearsTheFlags) {
  auto form = openForm();
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 2);
  ASSERT_TRUE(g->SetCurrentRow(0));
  g->SelectRow(g->RowBookmark(0));
  g->SelectRow(g->RowBookmark(1));
  boxes.expect(QStringLiteral("您确定要删除选中的所有数据吗?"), IDCANCEL);
  form->DeleteRows();
  EXPECT_EQ(count(QStringLiteral("HanShuiLvCJTRec")), 2);
  // Both rows are selected again so that the confirmed deletion does not depend on what the
  // cancelled one left selected.
  g->SelectRow(g->RowBookmark(0));
  g->SelectRow(g->RowBookmark(1));
  boxes.expect(QStringLiteral("您确定要删除选中的所有数据吗?"), IDOK);
  form->DeleteRows();
  EXPECT_EQ(count(QStringLiteral("HanShuiLvCJTRec")), 0);
  EXPECT_EQ(count(QStringLiteral("ShiYang"), QStringLiteral("SY_HSLCJT <> 0")), 0);
  EXPECT_EQ(g->RecordCount(), 0);
}
}  // namespace
