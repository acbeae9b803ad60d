// The test rows that follow the specimen flags, on a real project database.

#include <gtest/gtest.h>

#include <memory>

#include "peda/core/PedaGlobals.h"
#include "common/SpecimenFlags.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/SpecimenRows.h"
#include "support/peda/PedaTestApp.h"

using specimen::Key;

namespace {

struct FlagsFixture : ::testing::Test {
  PedaTestApp t;
  int project = t.createProject(QStringLiteral("P-1"));
  CADODataBase& db = t.app().m_dbProject;
  std::unique_ptr<CADOSettleSuspended> m_noResults;

  long rows(const QString& table, const Key& key, int inProject = -1) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("select count(*) from %1 where GCSY = ? and ZKBH = ? and SYBH = ?").arg(table),
                        {inProject < 0 ? project : inProject, key.borehole, key.specimen}))
        << rs.GetLastError().toStdString();
    return rs.GetFieldValue(0).toLongLong();
  }
  int flag(const QString& column, const Key& key) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("select %1 from ShiYang where GCSY = ? and ZKBH = ? and SYBH = ?").arg(column),
                        {project, key.borehole, key.specimen}));
    return rs.IsEOF() ? 99 : rs.GetFieldValue(0).toInt();
  }
  // A determination table of a test in a small layout of its own (the one
  // the schema ships, if any, gives way to it in this test's database). Its
  // rows hold no readings: nothing is worked out from them.
  void addRecordTable(const QString& table) {
    if (!m_noResults) m_noResults = std::make_unique<CADOSettleSuspended>(db);
    ASSERT_TRUE(db.Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table)));
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE %1 (GCSY INTEGER, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, "
                                          "SYXH INTEGER, VALUE REAL)")
                               .arg(table)));
  }
  void addRecord(const QString& table, const Key& key, int inProject = -1) {
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO %1 (GCSY, ZKBH, SYBH) VALUES (?, ?, ?)").arg(table),
                           {inProject < 0 ? project : inProject, key.borehole, key.specimen}));
  }
};

TEST_F(FlagsFixture, EveryFlagCreatesItsSummaryRowsOnceAndDeletesThem) {
  const Key key{QStringLiteral("ZK1"), QStringLiteral("1")};
  t.addSpecimen(key.borehole, key.specimen, 1.5);
  for (const specimen::FlagInfo& f : specimen::Flags()) {
    SCOPED_TRACE(f.flag.toStdString());
    ASSERT_TRUE(db.TableExists(f.summaryTable)) << "summary table missing: " << f.summaryTable.toStdString();
    const long expected = f.rowValues.isEmpty() ? 1 : f.rowValues.size();
    QString error;
    ASSERT_TRUE(specimen::InsertTestRows(db, project, f.flag, key, &error)) << error.toStdString();
    EXPECT_EQ(rows(f.summaryTable, key), expected);
    ASSERT_TRUE(specimen::InsertTestRows(db, project, f.flag, key, &error));
    EXPECT_EQ(rows(f.summaryTable, key), expected) << "ticking again must not add rows";
    ASSERT_TRUE(specimen::DeleteTestRows(db, project, f.flag, key, &error)) << error.toStdString();
    EXPECT_EQ(rows(f.summaryTable, key), 0);
  }
}

TEST_F(FlagsFixture, TwoRowTestsGetBothDirectionsInOrder) {
  const Key key{QStringLiteral("ZK1"), QStringLiteral("1")};
  t.addSpecimen(key.borehole, key.specimen, 1.5);
  struct Case {
    const char* flag;
    const char* table;
    const char* column;
    QStringList values;
  } cases[] = {{"SY_ST", "ShenTou", "SYXM", {QStringLiteral("垂直"), QStringLiteral("水平")}},
               {"SY_DZKY", "YSDZKY", "CLZT", {QStringLiteral("垂直或无层理"), QStringLiteral("水平")}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(specimen::InsertTestRows(db, project, QLatin1String(c.flag), key));
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open(QStringLiteral("select %1 from %2 where GCSY = ? order by rowid").arg(QLatin1String(c.column), QLatin1String(c.table)),
                        {project}));
    QStringList got;
    for (; !rs.IsEOF(); rs.MoveNext()) got << rs.GetFieldValue(0).toString();
    EXPECT_EQ(got, c.values) << c.flag;
  }
}

TEST_F(FlagsFixture, GroupedFlagsShareOneRowWhichGoesWithTheLastFlagAndTakesTheRecords) {
  // The sieve rows in the layout the schema ships: the sieve results rest on its columns.
  const Key key{QStringLiteral("ZK1"), QStringLiteral("3")};
  t.addSpecimen(key.borehole, key.specimen, 4.0, {QStringLiteral("SY_KFSX"), QStringLiteral("SY_MDJ")});
  QList<specimen::FlagState> state{{QStringLiteral("SY_KFSX"), true}, {QStringLiteral("SY_MDJ"), true}, {QStringLiteral("SY_YYG"), false}};
  ASSERT_TRUE(specimen::SyncTestRows(db, project, key, state));
  EXPECT_EQ(rows(QStringLiteral("KeFen"), key), 1);
  addRecord(QStringLiteral("KeFenSXRec"), key);

  // Unticking sieving while the hydrometer stays: the shared row stays, nothing is asked.
  state[0].ticked = false;
  EXPECT_FALSE(specimen::UntickDeletesRow(QStringLiteral("SY_KFSX"), state));
  ASSERT_TRUE(specimen::SyncTestRows(db, project, key, state));
  EXPECT_EQ(rows(QStringLiteral("KeFen"), key), 1);
  EXPECT_EQ(rows(QStringLiteral("KeFenSXRec"), key), 1);

  // The last flag of the group: the row and the group's determinations go.
  state[1].ticked = false;
  EXPECT_TRUE(specimen::UntickDeletesRow(QStringLiteral("SY_MDJ"), state));
  ASSERT_TRUE(specimen::SyncTestRows(db, project, key, state));
  EXPECT_EQ(rows(QStringLiteral("KeFen"), key), 0);
  EXPECT_EQ(rows(QStringLiteral("KeFenSXRec"), key), 0);

  EXPECT_EQ(specimen::GroupFlags(QStringLiteral("sy_gjbp")),
            (QStringList{QStringLiteral("SY_BGBP"), QStringLiteral("SY_GJBP"), QStringLiteral("SY_GJPS")}));
  EXPECT_EQ(specimen::TestKindOfColumn(QStringLiteral("SY_HSLCJT")), -1);
  EXPECT_EQ(specimen::TestKindOfColumn(QStringLiteral("sy_st")), 20);
  EXPECT_EQ(specimen::TestKindOfColumn(QStringLiteral("SNBH")), -1);
}

// Borehole "A-1" with specimen "2" and borehole "A" with specimen "1-2" are
// two specimens: deleting the summary row of one leaves the other alone.
TEST_F(FlagsFixture, SummaryRowsAreDeletedByKeyPairsWithTheirFlagsAndRecords) {
  addRecordTable(QStringLiteral("GuJieRec1"));
  // The bare table stands in for the load steps: nothing is worked out from its rows.
  CADOSettleSuspended bare(db);
  const Key first{QStringLiteral("A-1"), QStringLiteral("2")};
  const Key second{QStringLiteral("A"), QStringLiteral("1-2")};
  const Key quoted{QStringLiteral("O'B"), QStringLiteral("7")};
  for (const Key& k : {first, second, quoted}) {
    t.addSpecimen(k.borehole, k.specimen, 1.0, {QStringLiteral("SY_GJSY")});
    ASSERT_TRUE(specimen::InsertTestRows(db, project, QStringLiteral("SY_GJSY"), k));
    addRecord(QStringLiteral("GuJieRec1"), k);
  }
  QString error;
  ASSERT_TRUE(specimen::DeleteSummaryRows(db, project, QStringLiteral("GuJie"), {QStringLiteral("SY_GJSY")}, {first, quoted}, &error))
      << error.toStdString();
  for (const Key& gone : {first, quoted}) {
    EXPECT_EQ(rows(QStringLiteral("GuJie"), gone), 0) << gone.borehole.toStdString();
    EXPECT_EQ(rows(QStringLiteral("GuJieRec1"), gone), 0);
    EXPECT_EQ(flag(QStringLiteral("SY_GJSY"), gone), 0);
  }
  EXPECT_EQ(rows(QStringLiteral("GuJie"), second), 1);
  EXPECT_EQ(rows(QStringLiteral("GuJieRec1"), second), 1);
  EXPECT_EQ(flag(QStringLiteral("SY_GJSY"), second), -1);
}

TEST_F(FlagsFixture, ADeletionThatFailsHalfwayChangesNothing) {
  addRecordTable(QStringLiteral("ZhiJianRec"));
  const Key a{QStringLiteral("ZK2"), QStringLiteral("1")}, b{QStringLiteral("ZK2"), QStringLiteral("2")};
  for (const Key& k : {a, b}) {
    t.addSpecimen(k.borehole, k.specimen, 1.0, {QStringLiteral("SY_ZJ")});
    ASSERT_TRUE(specimen::InsertTestRows(db, project, QStringLiteral("SY_ZJ"), k));
    addRecord(QStringLiteral("ZhiJianRec"), k);
  }
  // The records of the second specimen cannot be deleted.
  ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON ZhiJianRec WHEN OLD.SYBH = '2' "
                                        "BEGIN SELECT RAISE(ABORT, 'locked'); END")));
  QString error;
  EXPECT_FALSE(specimen::DeleteSummaryRows(db, project, QStringLiteral("ZhiJian"), {QStringLiteral("SY_ZJ")}, {a, b}, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("locked"))) << error.toStdString();
  for (const Key& k : {a, b}) {
    EXPECT_EQ(rows(QStringLiteral("ZhiJian"), k), 1) << k.specimen.toStdString();
    EXPECT_EQ(rows(QStringLiteral("ZhiJianRec"), k), 1);
    EXPECT_EQ(flag(QStringLiteral("SY_ZJ"), k), -1);
  }
  EXPECT_FALSE(db.InTransaction());
}

TEST_F(FlagsFixture, ANewKeyCarriesEveryTestRowAlong) {
  addRecordTable(QStringLiteral("ShenTouBST"));
  const int other = t.createProject(QStringLiteral("P-2"));
  t.createProject(QStringLiteral("P-3"));
  SetOpenProjectId(project);
  const Key from{QStringLiteral("ZK5"), QStringLiteral("1")}, to{QStringLiteral("ZK6"), QStringLiteral("1")};
  t.addSpecimen(from.borehole, from.specimen, 2.0, {QStringLiteral("SY_ST"), QStringLiteral("SY_JSSY")});
  ASSERT_TRUE(specimen::InsertTestRows(db, project, QStringLiteral("SY_ST"), from));
  ASSERT_TRUE(specimen::InsertTestRows(db, project, QStringLiteral("SY_JSSY"), from));
  addRecord(QStringLiteral("ShenTouBST"), from);
  // The same key in another project is another specimen.
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (?, ?, ?)"),
                         {other, from.borehole, from.specimen}));
  ASSERT_TRUE(specimen::InsertTestRows(db, other, QStringLiteral("SY_JSSY"), from));

  QString error;
  // The specimen row first, as the specimen grid writes it.
  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE ShiYang SET ZKBH = ? WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
                         {to.borehole, project, from.borehole, from.specimen}));
  ASSERT_TRUE(specimen::MoveTestRows(db, project, from, to, &error)) << error.toStdString();
  EXPECT_EQ(rows(QStringLiteral("ShenTou"), to), 2);
  EXPECT_EQ(rows(QStringLiteral("JSShiYan"), to), 1);
  EXPECT_EQ(rows(QStringLiteral("ShenTouBST"), to), 1);
  EXPECT_EQ(rows(QStringLiteral("ShenTou"), from), 0);
  EXPECT_EQ(rows(QStringLiteral("JSShiYan"), from, other), 1);

  // Moving onto a key that has test rows already would merge two specimens: refused, nothing moves.
  t.addSpecimen(from.borehole, from.specimen, 2.0, {QStringLiteral("SY_JSSY")});
  ASSERT_TRUE(specimen::InsertTestRows(db, project, QStringLiteral("SY_JSSY"), from));
  EXPECT_FALSE(specimen::MoveTestRows(db, project, to, from, &error));
  EXPECT_EQ(rows(QStringLiteral("ShenTou"), to), 2);
  EXPECT_EQ(rows(QStringLiteral("JSShiYan"), to), 1);

  // A change of case only keeps the rows (the keys compare without case).
  ASSERT_TRUE(specimen::MoveTestRows(db, project, to, Key{QStringLiteral("zk6"), QStringLiteral("1")}, &error));
  EXPECT_EQ(rows(QStringLiteral("ShenTou"), to), 2);
}

// A renamed specimen takes its rows along in every table keyed by it, read
// from the schema rather than from a list: a table missing from a list
// (the consolidation part of the results summary was one) would keep its
// rows under the old number, where no export finds them.
TEST_F(FlagsFixture, ARenameCarriesTheRowsOfEveryTableKeyedBySpecimen) {
  const Key from{QStringLiteral("ZK8"), QStringLiteral("1")}, to{QStringLiteral("ZK8"), QStringLiteral("1A")};
  t.addSpecimen(from.borehole, from.specimen, 2.0);
  const QStringList tables = specimen::SpecimenKeyedTables(db);
  EXPECT_TRUE(tables.contains(QStringLiteral("ShiYangHZ2"))) << tables.join(QLatin1Char(' ')).toStdString();
  EXPECT_FALSE(tables.contains(QStringLiteral("ShiYang")));
  QString error;
  ASSERT_EQ(FillEveryKeyedTable(db, project, from, &error), tables) << error.toStdString();
  // The specimen row first, as the specimen grid writes it: the database
  // moves the test tables' rows along, the call the others.
  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE ShiYang SET SYBH = ? WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
                         {to.specimen, project, from.borehole, from.specimen}));
  ASSERT_TRUE(specimen::MoveTestRows(db, project, from, to, &error)) << error.toStdString();
  for (const QString& table : tables) {
    EXPECT_EQ(rows(table, to), 1) << table.toStdString();
    EXPECT_EQ(rows(table, from), 0) << table.toStdString();
  }
}

TEST_F(FlagsFixture, DeletingSpecimensTakesAllTheirTestRowsOfThisProjectOnly) {
  addRecordTable(QStringLiteral("YSDZKYRec"));
  const int other = t.createProject(QStringLiteral("P-2"));
  SetOpenProjectId(project);
  const Key key{QStringLiteral("ZK7"), QStringLiteral("1")}, kept{QStringLiteral("ZK7"), QStringLiteral("2")};
  ASSERT_TRUE(db.Execute(
      QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (?, 'ZK7', '1'), (?, 'ZK7', '2'), (?, 'ZK7', '1')"),
      {project, project, other}));
  for (const Key& k : {key, kept}) {
    for (const char* f : {"SY_DZKY", "SY_PZT", "SY_KFSX"}) ASSERT_TRUE(specimen::InsertTestRows(db, project, QLatin1String(f), k));
    addRecord(QStringLiteral("YSDZKYRec"), k);
  }
  ASSERT_TRUE(specimen::InsertTestRows(db, other, QStringLiteral("SY_PZT"), key));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH) VALUES (?, ?, ?)"), {project, key.borehole, key.specimen}));

  QString error;
  ASSERT_TRUE(specimen::DeleteSpecimenTestRows(db, project, {key}, &error)) << error.toStdString();
  for (const char* table : {"YSDZKY", "PengZhangTu", "KeFen", "YSDZKYRec", "ShiYangHZ"}) {
    EXPECT_EQ(rows(QLatin1String(table), key), 0) << table;
    if (QLatin1String(table) != QLatin1String("ShiYangHZ")) EXPECT_GT(rows(QLatin1String(table), kept), 0) << table;
  }
  EXPECT_EQ(rows(QStringLiteral("PengZhangTu"), key, other), 1);
}

TEST_F(FlagsFixture, KeysAreTakenWithoutRegardToCase) {
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("a"), 1.0);
  const Key same{QStringLiteral("zk1"), QStringLiteral("A")};
  EXPECT_TRUE(specimen::KeyTaken(db, project, same));
  const Key own{QStringLiteral("ZK1"), QStringLiteral("a")};
  EXPECT_FALSE(specimen::KeyTaken(db, project, same, &own)) << "the specimen's own key is not taken by another";
  EXPECT_FALSE(specimen::KeyTaken(db, project, Key{QStringLiteral("ZK1"), QStringLiteral("b")}));
}

}  // namespace

TEST_F(FlagsFixture, SpecimensWithoutSortKeysGetThemFromTheSortColumnAtOpening) {
  struct Case {
    const char* borehole;
    const char* lab;
    QVariant zkh, zkv;  // stored before the opening (null: missing)
    QVariant byBorehole[2], byLab[2];  // ZKH, ZKV afterwards
  };
  const Case cases[] = {
      {"ZK12", "L-3", QVariant(), QVariant(), {QStringLiteral("ZK"), 12}, {QStringLiteral("L-"), 3}},
      {"探井3", "S9", QVariant(), 3, {QStringLiteral("探井"), 3}, {QStringLiteral("S"), 9}},
      {"007", "A", QStringLiteral("x"), QVariant(), {QVariant(), 7}, {QStringLiteral("A"), 0}},
      // Complete keys are the user's (or an older sort order's) and stay.
      {"ZK2", "L-1", QStringLiteral("ZK"), 99, {QStringLiteral("ZK"), 99}, {QStringLiteral("ZK"), 99}},
  };
  for (int byLab = 0; byLab < 2; ++byLab) {
    SCOPED_TRACE(byLab ? "sorted by lab number" : "sorted by borehole");
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ShiYang")));
    for (const Case& c : cases)
      ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, ZKH, ZKV) VALUES (?, ?, '1', ?, ?, ?)"),
                             {project, QString::fromUtf8(c.borehole), QString::fromUtf8(c.lab), c.zkh, c.zkv}));
    ASSERT_TRUE(t.app().m_dbConfig.Execute(QStringLiteral("UPDATE DATATABLE SET FIELDS_BCF = ? WHERE NAME = 'ShiYang'"),
                                           {byLab ? QStringLiteral("SNBH") : QStringLiteral("ZKBH")}));
    // The program starts (or connects again) on these databases.
    ASSERT_TRUE(t.app().ConnectDatabases());
    for (const Case& c : cases) {
      CADORecordset rs(&t.app().m_dbProject);
      ASSERT_TRUE(rs.Open(QStringLiteral("select ZKH, ZKV from ShiYang where ZKBH = ?"), {QString::fromUtf8(c.borehole)}));
      const QVariant* expected = byLab ? c.byLab : c.byBorehole;
      EXPECT_EQ(rs.GetFieldValue(QStringLiteral("ZKH")).toString(), expected[0].toString()) << c.borehole;
      EXPECT_EQ(rs.GetFieldValue(QStringLiteral("ZKH")).isNull(), expected[0].isNull()) << c.borehole;
      EXPECT_EQ(rs.GetFieldValue(QStringLiteral("ZKV")).toInt(), expected[1].toInt()) << c.borehole;
    }
  }
}
