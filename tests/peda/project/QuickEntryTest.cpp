// The working table of the quick entry and the calculation of plasticity
// index and specific gravity, on a real project database.

#include <gtest/gtest.h>

#include "peda/project/QuickEntry.h"
#include "common/SpecimenFlags.h"
#include "platform/ado/ADORecordset.h"
#include "support/peda/PedaTestApp.h"

namespace {

// Runs the quick entry against a real project database. The fixture makes a project, gives
// specimens their test flags and summary rows, and reads single cells back from the summary
// tables. The grid tests let Prepare fill the working table, open GridSql on it, write through the
// recordset and check what reached the summary rows. Prepare has to run before the grid is opened,
// and again with a Requery before the grid shows later changes. The calculation test needs no
// working table: Calculate is checked directly against the summary tables.
struct QuickEntryFixture : ::testing::Test {
  PedaTestApp t;
  // Members are initialised in declaration order, so the application t must stay above the project
  // and the database reference that come from it.
  int project = t.createProject(QStringLiteral("P-1"));
  CADODataBase& db = t.app().m_dbProject;

  // Ticks the flags and makes the summary row of each. A failing ASSERT_TRUE leaves only this
  // helper; the calling test carries on.
  void specimenWith(const QString& borehole, const QString& number, double depth, const QStringList& flags) {
    t.addSpecimen(borehole, number, depth, flags);
    for (const QString& f : flags) ASSERT_TRUE(specimen::InsertTestRows(db, project, f, {borehole, number}));
  }
  // Stores 99 as the old index, so that a result Calculate wrote or cleared differs from one it
  // left alone. An update matching no row is no SQL error, so the specimen needs its SY_JXHSL row
  // first.
  void limits(const QString& borehole, const QString& number, const QVariant& ll, const QVariant& pl) {
    ASSERT_TRUE(db.Execute(QStringLiteral("update JieXianHanShuiLv set JXHS_YXZ = ?, JXHS_SXZ = ?, JXHS_SXZS = 99 where GCSY = ? and ZKBH = ? and SYBH = ?"),
                           {ll, pl, project, borehole, number}));
  }
  // Tells a missing row from an empty cell: the first gives the text "<no row>", the second a null
  // value whose text is empty. Read as a number, both give 0, so absence has to be checked as
  // text.
  QVariant value(const QString& table, const QString& column, const QString& borehole, const QString& number) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = ? and SYBH = ?").arg(column, table),
                        {project, borehole, number}));
    return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.GetFieldValue(0);
  }
  QList<CBZFormulaRow> standardTable() {
    QList<gravityformula::StoredRow> rows;
    EXPECT_TRUE(gravityformula::ReadRows(t.app().m_dbConfig, 0, &rows));
    EXPECT_EQ(gravityformula::Check(rows), QString()) << "the shipped table passes its check";
    return gravityformula::ToFormulaRows(rows);
  }
};

TEST_F(QuickEntryFixture, EditsOfTheWorkingTableReachTheSummaryRows) {
  // The deeper specimen goes in first, so rows in order of insertion would fail the order check
  // below.
  specimenWith(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_HSL"), QStringLiteral("SY_JXHSL")});
  specimenWith(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_MIDU")});
  // Naming the project alone is enough: only specimen 2 has the SY_HSL test and so a row here.
  ASSERT_TRUE(db.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 23.45 where GCSY = ?"), {project}));
  QString error;
  ASSERT_TRUE(quickentry::Prepare(db, project, &error)) << error.toStdString();

  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(quickentry::GridSql()));
  ASSERT_TRUE(rs.IsUpdatable()) << "the grid must be able to write the working table";
  ASSERT_EQ(rs.GetRecordCount(), 2);
  EXPECT_EQ(rs.GetString(QStringLiteral("SYBH")), QStringLiteral("1")) << "specimen order: borehole, then depth";
  rs.MoveNext();
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("HSL_HSLV")), 23.45);

  // The two columns belong to different summary tables, so one Update has to write both HanShuiLv
  // and JieXianHanShuiLv.
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("HSL_HSLV"), 24.5));
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("JXHS_YXZ"), 35.2));
  ASSERT_TRUE(rs.Update()) << rs.GetLastError().toStdString();
  EXPECT_DOUBLE_EQ(value(QStringLiteral("HanShuiLv"), QStringLiteral("HSL_HSLV"), QStringLiteral("ZK1"), QStringLiteral("2")).toDouble(), 24.5);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("JXHS_YXZ"), QStringLiteral("ZK1"), QStringLiteral("2")).toDouble(),
                   35.2);

  // A summary row gone since the rows were read (deleted elsewhere) takes no
  // value: the write is refused with the reason. Read again, the specimen
  // that has the test gets a new row.
  ASSERT_TRUE(db.Execute(QStringLiteral("delete from MiDu where GCSY = ?"), {project}));
  // Back to specimen 1, the one with the density test. The recordset still holds its working row
  // although the summary row has just been deleted.
  rs.MoveFirst();
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("MD_MDV"), 1.95));
  EXPECT_FALSE(rs.Update());
  EXPECT_TRUE(rs.GetLastError().contains(quickentry::kRowGone.arg(QStringLiteral("密度"))))
      << rs.GetLastError().toStdString();
  // Drops the refused value, so that it is not still pending when the recordset is used again.
  rs.CancelUpdate();
  EXPECT_EQ(
      value(QStringLiteral("MiDu"), QStringLiteral("MD_MDV"), QStringLiteral("ZK1"), QStringLiteral("1")).toString(),
      QStringLiteral("<no row>"));
  ASSERT_TRUE(quickentry::Prepare(db, project, &error)) << error.toStdString();
  // Prepare refills the table, but the recordset keeps the rows it read until Requery. The writes
  // that follow count on the cursor then standing on the first row, specimen 1.
  ASSERT_TRUE(rs.Requery());
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("MD_MDV"), 1.95));
  ASSERT_TRUE(rs.Update()) << rs.GetLastError().toStdString();
  EXPECT_DOUBLE_EQ(value(QStringLiteral("MiDu"), QStringLiteral("MD_MDV"), QStringLiteral("ZK1"), QStringLiteral("1")).toDouble(), 1.95);
  // A specimen without the test never gets a summary row from here, and the value is refused, not dropped.
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("BZ_BZV"), 2.7));
  EXPECT_FALSE(rs.Update());
  rs.CancelUpdate();
  EXPECT_EQ(value(QStringLiteral("BiZhong"), QStringLiteral("BZ_BZV"), QStringLiteral("ZK1"), QStringLiteral("1")).toString(),
            QStringLiteral("<no row>"));

  // Refilling shows the summaries as they are now.
  ASSERT_TRUE(db.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 30 where GCSY = ?"), {project}));
  ASSERT_TRUE(quickentry::Prepare(db, project, &error)) << error.toStdString();
  ASSERT_TRUE(rs.Requery());
  rs.MoveLast();
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("HSL_HSLV")), 30.0);
  quickentry::Drop(db);
  // With the working table dropped, the grid's query has nothing to read and must fail.
  EXPECT_FALSE(rs.Requery());
}

TEST_F(QuickEntryFixture, CalculatesPlasticityIndexAndSpecificGravity) {
  struct Case {
    const char* specimen;
    QVariant ll, pl;
    bool gravityTest;
    QVariant ip;       // expected index (null: cleared)
    QVariant gravity;  // expected BZ_BZV (null: untouched)
  };
  // The cases sit on both sides of the limits in the shipped table: 30.0 - 20.01 = 9.99 gives
  // 2.70, while exactly 10.0 already gives 2.72; exactly 17.0 still gives 2.72 and 17.01 gives
  // 2.74.
  const Case cases[] = {
      {"1", 30.0, 20.01, true, 9.99, 2.70},
      {"2", 32.0, 22.0, true, 10.0, 2.72},
      {"3", 37.5, 20.5, true, 17.0, 2.72},
      {"4", 40.0, 22.99, true, 17.01, 2.74},
      {"5", 30.0, 35.0, true, -5.0, QVariant()},   // negative: the index is data, no specific gravity
      {"6", 45.0, 25.0, false, 20.0, QVariant()},  // no specific-gravity test
      {"7", 45.0, QVariant(), true, QVariant(), QVariant()},  // one limit: the index goes, nothing else
  };
  for (const Case& c : cases) {
    QStringList flags{QStringLiteral("SY_JXHSL")};
    if (c.gravityTest) flags << QStringLiteral("SY_BZ");
    specimenWith(QStringLiteral("ZK9"), QLatin1String(c.specimen), 1.0, flags);
    limits(QStringLiteral("ZK9"), QLatin1String(c.specimen), c.ll, c.pl);
    // The starting value 2.66 is none of the expected results, so an untouched row can be
    // recognised.
    if (c.gravityTest)
      ASSERT_TRUE(db.Execute(QStringLiteral("update BiZhong set BZ_BZV = 2.66 where GCSY = ? and SYBH = ?"), {project, QLatin1String(c.specimen)}));
  }
  quickentry::Result result;
  QString error;
  ASSERT_TRUE(quickentry::Calculate(db, project, standardTable(), &result, &error)) << error.toStdString();
  // Cases 1 to 6 have both limits and get an index, the negative one included; case 7 has its
  // index cleared; only cases 1 to 4 get a specific gravity.
  EXPECT_EQ(result.indices, 6);
  EXPECT_EQ(result.cleared, 1);
  EXPECT_EQ(result.gravities, 4);
  for (const Case& c : cases) {
    const QString n = QLatin1String(c.specimen);
    const QVariant ip = value(QStringLiteral("JieXianHanShuiLv"), QStringLiteral("JXHS_SXZS"), QStringLiteral("ZK9"), n);
    // A null here means the 99 was removed. The others are compared with a tolerance, since a
    // difference such as 30.0 - 20.01 need not be exactly 9.99 in binary.
    if (c.ip.isNull()) EXPECT_TRUE(ip.isNull()) << c.specimen;
    else EXPECT_NEAR(ip.toDouble(), c.ip.toDouble(), 1e-9) << c.specimen;
    // Case 6 has no BiZhong row to compare.
    if (!c.gravityTest) continue;
    const double gs = value(QStringLiteral("BiZhong"), QStringLiteral("BZ_BZV"), QStringLiteral("ZK9"), n).toDouble();
    EXPECT_DOUBLE_EQ(gs, c.gravity.isNull() ? 2.66 : c.gravity.toDouble()) << c.specimen;
  }
}

TEST_F(QuickEntryFixture, EmptyCellsNeedTheTest) {
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_HSL")});
  const specimen::Key key{QStringLiteral("ZK1"), QStringLiteral("1")};
  EXPECT_TRUE(quickentry::HasTest(db, project, key, quickentry::FlagOfColumn(QStringLiteral("HSL_HSLV"))));
  EXPECT_FALSE(quickentry::HasTest(db, project, key, quickentry::FlagOfColumn(QStringLiteral("JXHS_SXZ"))));
  // A specimen that does not exist counts as one without the test.
  EXPECT_FALSE(quickentry::HasTest(db, project, {QStringLiteral("ZK2"), QStringLiteral("1")}, QStringLiteral("SY_HSL")));
  // The plasticity index is worked out from the two limits, so its column belongs to no flag.
  EXPECT_EQ(quickentry::FlagOfColumn(QStringLiteral("JXHS_SXZS")), QString());
  EXPECT_EQ(quickentry::RefusalMessage(QStringLiteral("MD_MDV"), key),
            QStringLiteral("常规物理指标快速录入:当前试样(钻孔号:ZK1,试样号:1)没有选做密度试验,在此不能输入密度值!"));
  double ip = 0;
  EXPECT_TRUE(quickentry::PlasticityIndex(QStringLiteral("35.2"), QStringLiteral("18.1"), &ip));
  EXPECT_DOUBLE_EQ(ip, 17.1);
  // An empty limit must not count as 0, which would give an index of -18.1.
  EXPECT_FALSE(quickentry::PlasticityIndex(QStringLiteral(""), QStringLiteral("18.1"), &ip));
}

}  // namespace

// A value rests on the specimen as the working rows were read, not on its
// numbers: a specimen deleted and made again under the same numbers (its
// summary row made anew with the version the deleted one had) takes nothing
// typed for the one that went.
TEST_F(QuickEntryFixture, AValueForASpecimenMadeAgainUnderItsNumbersIsRefused) {
  // Run twice with the same values, so the second specimen matches the first in everything typed
  // here; -1 is a ticked flag.
  const QString make = QStringLiteral(
      "insert into ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL) values (?, 'ZK1', '1', 'ZK1-1', 1, 'ZK', 1, -1)");
  const QString summary = QStringLiteral("insert into HanShuiLv (GCSY, ZKBH, SYBH) values (?, 'ZK1', '1')");
  ASSERT_TRUE(db.Execute(make, {project}));
  ASSERT_TRUE(db.Execute(summary, {project}));
  QString error;
  ASSERT_TRUE(quickentry::Prepare(db, project, &error)) << error.toStdString();
  CADORecordset rs(&db);
  ASSERT_TRUE(rs.Open(quickentry::GridSql()));
  ASSERT_EQ(rs.GetRecordCount(), 1);

  ASSERT_TRUE(db.Execute(QStringLiteral("delete from ShiYang where GCSY = ?"), {project}));
  ASSERT_TRUE(db.Execute(make, {project}));
  ASSERT_TRUE(db.Execute(summary, {project}));
  // The recordset still holds the row read for the deleted specimen, and its project, borehole and
  // number all match the new one.
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("HSL_HSLV"), 24.5));
  EXPECT_FALSE(rs.Update());
  EXPECT_TRUE(rs.GetLastError().contains(quickentry::kRowGone.arg(QStringLiteral("含水率"))))
      << rs.GetLastError().toStdString();
  rs.CancelUpdate();
  // Empty text, not "<no row>": the new summary row is there and its value is still null.
  EXPECT_EQ(value(QStringLiteral("HanShuiLv"), QStringLiteral("HSL_HSLV"), QStringLiteral("ZK1"), QStringLiteral("1")).toString(),
            QString());

  // Read again, the working row is the new specimen's and takes the value.
  ASSERT_TRUE(quickentry::Prepare(db, project, &error)) << error.toStdString();
  ASSERT_TRUE(rs.Requery());
  ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("HSL_HSLV"), 24.5));
  ASSERT_TRUE(rs.Update()) << rs.GetLastError().toStdString();
  EXPECT_DOUBLE_EQ(value(QStringLiteral("HanShuiLv"), QStringLiteral("HSL_HSLV"), QStringLiteral("ZK1"), QStringLiteral("1")).toDouble(),
                   24.5);
  quickentry::Drop(db);
}
