#include <gtest/gtest.h>

#include "mero/gen/ConsolidationAverages.h"
#include "mero/gen/GenFixture.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {

void addRow(CADODataBase& db, int project, const QString& zkbh, const QString& sybh, int n, int before, int takesPart,
            const QVariant& w) {
  // The database takes a determination only for a specimen of the project,
  // and a specimen only for a project it has.
  genfix::exec(db, QStringLiteral("INSERT OR IGNORE INTO GongCheng (GCSY, GCBH) VALUES (?, 'P-' || ?)"),
               {project, project});
  genfix::exec(db,
               QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) SELECT ?, ?, ? WHERE NOT EXISTS "
                              "(SELECT 1 FROM ShiYang WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?)"),
               {project, zkbh, sybh, project, zkbh, sybh});
  genfix::exec(db,
               QStringLiteral("INSERT INTO GuJieHSLRec (GCSY, ZKBH, SYBH, SYXH, HSL_SYQH, HSL_SFCY, HSL_HG_HSLREC, HSL_HG_PJHSL) "
                              "VALUES (?,?,?,?,?,?,?,-9)"),
               {project, zkbh, sybh, n, before, takesPart, w});
}

QVariantList averages(CADODataBase& db, const QString& zkbh, int project = 1) {
  CADORecordset rs(&db);
  rs.Open(QStringLiteral("SELECT HSL_HG_PJHSL FROM GuJieHSLRec WHERE GCSY = ? AND ZKBH = ? ORDER BY SYXH"), {project, zkbh});
  QVariantList out;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) out << rs.GetFieldValue(0).toDouble();
  return out;
}

}  // namespace

TEST(ConsolidationAverages, MeanOfTheParticipatingDeterminationsOfEachHalf) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  // Before the test 31.2 and 32.5 take part, 40.0 does not: 31.85 -> 31.9 in all three rows.
  addRow(db, 1, QStringLiteral("ZK1"), QStringLiteral("1"), 1, -1, -1, 31.2);
  addRow(db, 1, QStringLiteral("ZK1"), QStringLiteral("1"), 2, -1, -1, 32.5);
  addRow(db, 1, QStringLiteral("ZK1"), QStringLiteral("1"), 3, -1, 0, 40.0);
  // After the test three values, the mean of all three (not of the extremes): 25.4.
  addRow(db, 1, QStringLiteral("ZK1"), QStringLiteral("1"), 4, 0, -1, 25.1);
  addRow(db, 1, QStringLiteral("ZK1"), QStringLiteral("1"), 5, 0, -1, 25.2);
  addRow(db, 1, QStringLiteral("ZK1"), QStringLiteral("1"), 6, 0, -1, 25.9);
  // A half without participating rows, one without a value: left as they are.
  addRow(db, 1, QStringLiteral("ZK'2"), QStringLiteral("1"), 1, -1, 0, 30.0);
  addRow(db, 1, QStringLiteral("ZK'2"), QStringLiteral("1"), 2, 0, -1, QVariant());
  // Another project and a specimen not chosen.
  addRow(db, 2, QStringLiteral("ZK1"), QStringLiteral("1"), 1, -1, -1, 10.0);
  addRow(db, 1, QStringLiteral("ZK3"), QStringLiteral("1"), 1, -1, -1, 10.0);
  ASSERT_TRUE(WriteConsolidationMoistureAverages(
      &db, 1, {{QStringLiteral("ZK1"), QStringLiteral("1")}, {QStringLiteral("ZK'2"), QStringLiteral("1")}}));
  EXPECT_EQ(averages(db, QStringLiteral("ZK1")), (QVariantList{31.9, 31.9, 31.9, 25.4, 25.4, 25.4}));
  EXPECT_EQ(averages(db, QStringLiteral("ZK'2")), (QVariantList{-9.0, -9.0}));
  EXPECT_EQ(averages(db, QStringLiteral("ZK1"), 2), (QVariantList{-9.0}));
  EXPECT_EQ(averages(db, QStringLiteral("ZK3")), (QVariantList{-9.0}));
  // Two decimals after the test: 25.1 and 25.25 give 25.18 (25.175 rounded).
  genfix::exec(db, QStringLiteral("UPDATE GuJieHSLRec SET HSL_HG_HSLREC = 25.25 WHERE SYXH = 5 AND ZKBH = 'ZK1'"));
  genfix::exec(db, QStringLiteral("UPDATE GuJieHSLRec SET HSL_SFCY = 0 WHERE SYXH = 6 AND ZKBH = 'ZK1'"));
  ASSERT_TRUE(WriteConsolidationMoistureAverages(&db, 1, {{QStringLiteral("ZK1"), QStringLiteral("1")}}));
  const QVariantList rounded = averages(db, QStringLiteral("ZK1"));
  ASSERT_EQ(rounded.size(), 6);
  EXPECT_EQ(rounded.at(3).toDouble(), 25.18);
}

// A COMMIT refused (another program reads the file past the busy timeout)
// keeps nothing and leaves no transaction open: once the reader lets go, the
// next write on the same connection goes through.
TEST(ConsolidationAverages, AFailedCommitLeavesTheConnectionReadyForTheNextWrite) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  addRow(db, 1, QStringLiteral("ZK1"), QStringLiteral("1"), 1, -1, -1, 31.2);
  const SpecimenList specimens{{QStringLiteral("ZK1"), QStringLiteral("1")}};
  CADODataBase reader;
  ASSERT_TRUE(reader.Open(home.projectDb()));
  ASSERT_TRUE(reader.Execute(QStringLiteral("BEGIN; SELECT count(*) FROM GuJieHSLRec;")));  // holds its read lock
  db.SetBusyTimeout(50);
  EXPECT_FALSE(WriteConsolidationMoistureAverages(&db, 1, specimens));
  EXPECT_TRUE(db.LastErrorIsLock()) << db.GetLastError().toStdString();
  EXPECT_FALSE(db.InTransaction());
  ASSERT_TRUE(reader.Execute(QStringLiteral("ROLLBACK")));
  EXPECT_EQ(averages(db, QStringLiteral("ZK1")), (QVariantList{-9.0}));
  ASSERT_TRUE(WriteConsolidationMoistureAverages(&db, 1, specimens)) << db.GetLastError().toStdString();
  EXPECT_EQ(averages(db, QStringLiteral("ZK1")), (QVariantList{31.2}));
}
