// The table of stored results: which rules a changed row calls for, and for
// which specimens, and what a recorder notes of the rules that changed
// something. The moisture average (a rule of the program) stands for any.
#include <gtest/gtest.h>

#include "peda/formview/StoredResults.h"
#include "platform/ado/ADORecordset.h"
#include "support/peda/PedaTestApp.h"

namespace {
class StoredResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project = t.createProject(QStringLiteral("P-1"));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, {QStringLiteral("SY_HSL")});
    for (const char* s : {"1", "2"})
      ASSERT_TRUE(db().Execute(QStringLiteral("insert into HanShuiLv (GCSY, ZKBH, SYBH) values (?, 'ZK1', ?)"),
                               {project, QString::fromLatin1(s)}));
  }
  CADODataBase& db() { return t.app().m_dbProject; }
  QVariant value(const QString& sql) {
    CADORecordset rs(&db());
    EXPECT_TRUE(rs.Open(sql)) << rs.GetLastError().toStdString();
    return rs.IsEOF() ? QVariant() : rs.GetFieldValue(0);
  }
  bool determination(const char* specimen, int number, double wet, double dry, double w) {
    return db().Execute(QStringLiteral("insert into HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_SFCY, HSL_HG_ST, "
                                       "HSL_HG_GT, HSL_HG_HSLREC) values (?, 'ZK1', ?, ?, -1, ?, ?, ?)"),
                        {project, QString::fromLatin1(specimen), number, wet, dry, w});
  }
  PedaTestApp t;
  int project = 0;
};
}  // namespace

// A recorder names each specimen whose results a write changed, once, with
// its rules; a write that leaves every result as it stands (a column no rule
// rests on, a value written again) is not named.
TEST_F(StoredResultsTest, ARecorderNamesTheSpecimensWhoseResultsAWriteChanged) {
  const QString rule = QStringLiteral("含水率【烘干法】");
  {
    storedresults::Recorder recorder;
    CADOTransaction tx(db());
    ASSERT_TRUE(determination("1", 1, 30, 25, 20));
    ASSERT_TRUE(determination("1", 2, 30, 24, 25));
    ASSERT_TRUE(determination("2", 1, 30, 25, 20));
    ASSERT_TRUE(tx.Commit());
    EXPECT_EQ(recorder.Names().toStdString(), "ZK1-1、ZK1-2");
    ASSERT_EQ(recorder.Settled().size(), 2);
    EXPECT_EQ(recorder.Settled().front().rule, rule);
  }
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select HSL_HSLV from HanShuiLv where SYBH = '1'")).toDouble(), 22.5);
  {
    storedresults::Recorder recorder;
    ASSERT_TRUE(db().Execute(QStringLiteral("update HanShuiLvHGRec set HSL_HG_HH = 'T1' where SYBH = '1'")));
    ASSERT_TRUE(db().Execute(QStringLiteral("update HanShuiLvHGRec set HSL_HG_HSLREC = 20 where SYBH = '2'")));
    EXPECT_TRUE(recorder.Settled().isEmpty()) << recorder.Names().toStdString();
  }
}

// A row's specimen is known by its keys before and after the write: a
// determination moved to another specimen calls the rule for both, and each
// average follows the rows it has now.
TEST_F(StoredResultsTest, ARowMovedToAnotherSpecimenSettlesBoth) {
  ASSERT_TRUE(determination("1", 1, 30, 25, 20));
  ASSERT_TRUE(determination("1", 2, 30, 24, 25));
  ASSERT_TRUE(determination("2", 1, 30, 25, 20));
  storedresults::Recorder recorder;
  ASSERT_TRUE(db().Execute(QStringLiteral("update HanShuiLvHGRec set SYBH = '2', SYXH = 2 where SYBH = '1' and SYXH = 2")));
  EXPECT_EQ(recorder.Settled().size(), 2);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select HSL_HSLV from HanShuiLv where SYBH = '1'")).toDouble(), 20.0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select HSL_HSLV from HanShuiLv where SYBH = '2'")).toDouble(), 22.5);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select HSL_PXC from HanShuiLv where SYBH = '2'")).toDouble(), 5.0);
}
