/*
 * Checks how the choice to count a sample in the statistics or not is written back to the table
 * its value came from. ParticipationTable turns a source number into a table name, and
 * WriteParticipation sets the participation field of one sample's record, reporting Written,
 * NotFound or Failed together with a message. The tests compare the fields of all rows afterwards,
 * so a write that reaches a wrong row shows up as well.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include "mero/summary/Participation.h"
#include "mero/summary/SummaryFixture.h"

// The investigation tables come from the investigation program; the test
// makes two of them, one whose name needs quoting.
class ParticipationTest : public SummaryDb {
 protected:
  // The base SetUp has to run first, since the statements below work through the db of SummaryDb.
  void SetUp() override {
    SummaryDb::SetUp();
    for (const char* t : {"x_DiCeng", "DCTJ-E"}) {
      // Without the double quotes SQL would read DCTJ-E as a subtraction. TJ_HSL has its
      // participation field TJ_HSL_, while TJ_MD has none.
      ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE \"%1\" (GCSY INTEGER, ZKBH TEXT, QYBH TEXT, TJ_HSL REAL, TJ_HSL_ INTEGER, "
                                            "TJ_MD REAL)")
                                 .arg(QLatin1String(t))));
      // Four rows per table, all taking part: ZK1 and ZK'2, each for project and then other. The
      // expected lists follow this order.
      for (const char* zk : {"ZK1", "ZK'2"})
        for (int p : {project, other})
          ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"%1\" VALUES (?, ?, '3', 25.0, 1, 1.9)").arg(QLatin1String(t)),
                                 {p, QString::fromUtf8(zk)}));
    }
  }
  // The participation fields of table t, "ZKBH/GCSY=value" for every row.
  QStringList fields(const QString& t) {
    // A second connection reads what is stored in the project file, not a change still pending in
    // db.
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    CADORecordset rs(&fresh);
    // Updates leave the rowid alone, so the rows keep their order of insertion; without ORDER BY
    // no order is promised.
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT ZKBH, GCSY, TJ_HSL_ FROM \"%1\" ORDER BY rowid").arg(t)));
    QStringList out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const QString who = rs.GetFieldValue(1).toInt() == project ? QStringLiteral("p") : QStringLiteral("o");
      out << rs.GetFieldValue(0).toString() + QLatin1Char('/') + who + QLatin1Char('=') + rs.GetFieldValue(2).toString();
    }
    return out;
  }
};

TEST_F(ParticipationTest, TheSourceNumbersNameTheInvestigationTables) {
  const struct {
    int source;
    const char* table;
  } cases[] = {{0, ""},       {1, "z_c_QuYang"}, {2, "z_g_TuCeng"}, {8, "x_DiCeng"}, {13, "DCTJ"}, {14, "DCTJ-E"},
               {16, "ML"},    {17, ""},          {19, ""},          {20, "JiSuan"},  {21, ""},    {-1, ""}};
  // The lookup takes no database, so a name does not mean that the table exists; a number without
  // a table gives an empty text.
  for (const auto& c : cases) EXPECT_EQ(ParticipationTable(c.source), QLatin1String(c.table)) << c.source;
}

TEST_F(ParticipationTest, TheStateGoesIntoTheSamplesRecordOnly) {
  const struct {
    int source;
    const char* table;
    // The value field; the field written is this name with an underscore added, TJ_HSL_ for
    // TJ_HSL.
    const char* key;
    const char* borehole;
    bool in;
  } cases[] = {
      {8, "x_DiCeng", "TJ_HSL", "ZK1", false},
      {8, "x_DiCeng", "tj_hsl", "ZK'2", false},  // field names in any case; a quote in the key is bound
      {14, "DCTJ-E", "TJ_HSL", "ZK1", false},    // a table name that needs quoting
      {8, "x_DiCeng", "TJ_HSL", "ZK1", true},
  };
  for (const auto& c : cases) {
    // Starts with a text so that the check below proves that a successful write clears it.
    QString message = QStringLiteral("old");
    EXPECT_EQ(WriteParticipation(db, project, c.source, QLatin1String(c.key), QString::fromUtf8(c.borehole), QStringLiteral("3"),
                                 c.in, &message),
              ParticipationWrite::Written)
        << message.toStdString();
    EXPECT_TRUE(message.isEmpty());
  }
  // The cases add up: ZK1 was set to 0 and then back to 1, ZK'2 stays at 0, and the rows of the
  // other project were never touched.
  EXPECT_EQ(fields(QStringLiteral("x_DiCeng")), (QStringList{S("ZK1/p=1"), S("ZK1/o=1"), S("ZK'2/p=0"), S("ZK'2/o=1")}));
  EXPECT_EQ(fields(QStringLiteral("DCTJ-E")), (QStringList{S("ZK1/p=0"), S("ZK1/o=1"), S("ZK'2/p=1"), S("ZK'2/o=1")}));
}

TEST_F(ParticipationTest, NothingIsWrittenWithoutTableFieldOrRecord) {
  const struct {
    int source;
    const char* key;
    const char* borehole;
    const char* sample;
    // A part of the message that names what was not found: the table, the field or the borehole
    // and sample.
    const char* says;
  } cases[] = {
      {0, "TJ_HSL", "ZK1", "3", "来源表"},                    // no table for the number
      {18, "TJ_HSL", "ZK1", "3", "来源表"},
      {9, "TJ_HSL", "ZK1", "3", "来源表"},                    // JBD is not in this database
      {8, "TJ_MD", "ZK1", "3", "TJ_MD_"},                     // a value field without participation field
      {8, "TJ_HSL_ = 0 --", "ZK1", "3", "TJ_HSL_ = 0 --_"},  // not a field: never spliced
      {8, "", "ZK1", "3", "没有字段"},
      {8, "TJ_HSL", "ZK3", "3", "ZK3-3"},                     // no record of the sample
      {8, "TJ_HSL", "ZK1", "4", "ZK1-4"},
  };
  for (const auto& c : cases) {
    QString message;
    EXPECT_EQ(WriteParticipation(db, project, c.source, QLatin1String(c.key), QLatin1String(c.borehole), QLatin1String(c.sample),
                                 false, &message),
              ParticipationWrite::NotFound)
        << c.key << " " << c.source;
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << message.toStdString();
  }
  // After all the cases every row still has its initial 1.
  EXPECT_EQ(fields(QStringLiteral("x_DiCeng")), (QStringList{S("ZK1/p=1"), S("ZK1/o=1"), S("ZK'2/p=1"), S("ZK'2/o=1")}));
}

TEST_F(ParticipationTest, ARefusedWriteChangesNothingAndSaysWhy) {
  // RAISE(ABORT) undoes the update and hands its text on as the database error.
  ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TRIGGER keep BEFORE UPDATE OF TJ_HSL_ ON x_DiCeng "
                                        "BEGIN SELECT RAISE(ABORT, 'locked by the investigation program'); END")));
  QString message;
  // The record exists but the database refuses the update, hence Failed and not NotFound.
  EXPECT_EQ(WriteParticipation(db, project, 8, QStringLiteral("TJ_HSL"), QStringLiteral("ZK1"), QStringLiteral("3"), false, &message),
            ParticipationWrite::Failed);
  EXPECT_TRUE(message.contains(QStringLiteral("locked by the investigation program"))) << message.toStdString();
  // The message names the sample as well as the database's reason.
  EXPECT_TRUE(message.contains(QStringLiteral("ZK1-3")));
  EXPECT_EQ(fields(QStringLiteral("x_DiCeng")), (QStringList{S("ZK1/p=1"), S("ZK1/o=1"), S("ZK'2/p=1"), S("ZK'2/o=1")}));
}
