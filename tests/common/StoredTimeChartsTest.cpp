#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <QVariant>

#include "common/Schema.h"
#include "common/StoredTimeCharts.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/LastReleaseDatabase.h"
#include "support/OlderSettlementCharts.h"
#include "support/QueryRows.h"
#include "support/TempHome.h"

// A load step's readings (minutes, deformation mm): a step consolidating by
// the theory from 0.30 mm, with some secondary compression after it.
static const struct {
  const char* time;
  double deformation;
} kStepReadings[] = {{"0.1", 0.382},      {"0.25", 0.430},  {"1", 0.560},     {"2.25", 0.690},  {"4", 0.820},
                     {"6.25", 0.943},     {"9", 1.051},     {"12.25", 1.138}, {"16", 1.201},    {"20.25", 1.244},
                     {"25", 1.272},       {"30.25", 1.289}, {"36", 1.298},    {"42.25", 1.304}, {"49", 1.307},
                     {"64", 1.310},       {"100", 1.315},   {"200", 1.321},   {"400", 1.327},   {"23h(1380)", 1.337},
                     {"24h(1440)", 1.338}};

namespace {

// A project database of the last release with project P-1 and the readings
// above at 100 kPa for the specimens ZK1-1 to ZK1-5, and one reading at
// 200 kPa for ZK1-1.
void makeDatabase(const QString& path, int firstMissing = lastrelease::kFirstScriptAfterRelease) {
  ASSERT_NO_FATAL_FAILURE(lastrelease::makeDatabaseBefore(path, common::DbKind::Project, firstMissing));
  CADODataBase db;
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
  for (int specimen = 1; specimen <= 5; ++specimen) {
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SY_GJSY) VALUES (1, 'ZK1', ?, -1)"),
                           {specimen}));
    int number = 0;
    for (const auto& r : kStepReadings)
      ASSERT_TRUE(
          db.Execute(QStringLiteral("INSERT INTO GuJieXSRec (GCSY, ZKBH, SYBH, GJ_GJYL, GJ_GJSJXH, GJ_JGSJ, GJ_TYBX) "
                                    "VALUES (1, 'ZK1', ?, 100, ?, ?, ?)"),
                     {specimen, ++number, QString::fromLatin1(r.time), r.deformation}));
  }
  ASSERT_TRUE(
      db.Execute(QStringLiteral("INSERT INTO GuJieXSRec (GCSY, ZKBH, SYBH, GJ_GJYL, GJ_GJSJXH, GJ_JGSJ, GJ_TYBX) "
                                "VALUES (1, 'ZK1', '1', 200, 1, '1', 1.5)")));
}

// A step's square-root construction: curve and t90 construction (the line's
// start at √t = 0) as stored, with its zero reading, t90 and coefficient.
struct SqrtStep {
  const char* specimen;
  double pressure;
  const char* curveY;
  const char* linesY;
  QVariant zero;
};
void storeSqrtSteps(const QString& path, const QVector<SqrtStep>& steps) {
  CADODataBase db;
  ASSERT_TRUE(db.Open(path));
  int n = 0;
  for (const SqrtStep& s : steps)
    ASSERT_TRUE(db.Execute(
        QStringLiteral("INSERT INTO GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JYYL, GJ_SFHT, GJ_JZXH, GJ_T90QX, "
                       "GJ_T90QY, GJ_T90ZX, GJ_T90ZY, GJ_T90CYSJ, GJ_T90, GJ_T90DS, GJ_GJXS90) "
                       "VALUES (1, 'ZK1', ?, ?, 0, ?, '0,3,6', ?, '0,4,0,4.6,4.6,4.6', ?, '3', 11.5, ?, 0.00164)"),
        {QLatin1String(s.specimen), s.pressure, ++n, QLatin1String(s.curveY), QLatin1String(s.linesY), s.zero}))
        << db.GetLastError().toStdString();
}

QStringList sqrtRows(const QString& path) {
  CADODataBase db;
  EXPECT_TRUE(db.Open(path));
  return QueryRows(
      db, QStringLiteral("SELECT ZKBH || '-' || SYBH || '@' || GJ_JYYL, GJ_T90QX, GJ_T90QY, GJ_T90ZX, GJ_T90ZY, "
                         "GJ_T90CYSJ, GJ_T90, GJ_T90DS, GJ_GJXS90 FROM GuJieRec1 ORDER BY rowid"));
}

QVector<double> numbers(const QString& list) {
  QVector<double> out;
  for (const QString& part : list.split(QLatin1Char(','))) out << part.toDouble();
  return out;
}

const QString kStep = QStringLiteral("工程【P-1】试样【ZK1-%1】压力%2kPa：时间平方根法");

}  // namespace

// Which frame drew a stored construction is read off the row itself: the
// zero reading stored beside it was read off its line, so the frame in which
// the line stands for that reading is its frame. Only constructions of the
// earlier frame are moved, each ordinate to where the same deformation
// stands now; the abscissas, settings, times, zero readings and coefficients
// stay as stored. A construction that fits both frames or neither, has no
// zero reading to tell by, or whose step places no frame, is left as stored
// and named with the reason.
//
// The frames of the readings above, worked out by hand:
//   square root, before: the readings up to 42.25 min (1.298 at 36 min is the
//   first past 95 % of 0.382 -> 1.338, and one more); sqrt 42.25 = 6.5 on
//   round steps of 1 with a fifth to spare: L 7, H 9.1; d_top 0.318 on a
//   step of 0.2 -> 0.2, down to 1.304 + 0.053 = 1.357: 6 steps, s = 1.2/9.1.
//   square root, now: 1440 min: k 4, n 9, L 40, H 52; d_top 0.318, dmax
//   1.338 + 0.053 = 1.391, step 0.107, n 10: s = 1.177/52.
//   logarithm (L = log10 1540, H = L + 1 in both), before: d_top 0.223 on
//   a step of 0.2 -> 0.2, down to 1.524: 7 steps, s = 1.4/H; now: d_top
//   0.223, step 0.130, n 10: s = 1.43/H.
// So the square-root ordinate 9.1 (0.2 mm) goes to 52 + 0.118 * 52/1.177 =
// 57.21325, and the zero reading 0.30 mm of the fitted line's start
// (8.34167) to 52.79526; the zero line of the logarithmic chart at 3.5
// stands for 0.43 mm before (0.46 mm now) and goes to 3.58178. The line's
// start 52.79526 reads 0.300 mm now and -5.562 mm before; -0.8297 reads
// 1.514 mm now and 1.509 mm before.
TEST(StoredTimeCharts, TheUpgradeMovesOnlyConstructionsDrawnInTheEarlierFrame) {
  TempHome home(TempHome::WithoutDatabases);
  const QString path = home.file(QStringLiteral("database/PEDA.db"));
  ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("database"))));
  ASSERT_NO_FATAL_FAILURE(makeDatabase(path));
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JYYL, GJ_SFHT, GJ_JZXH, GJ_T90QX, GJ_T90QY, GJ_T90ZX, GJ_T90ZY, "
        "GJ_T90CYSJ, GJ_T90, GJ_T90DS, GJ_GJXS90, GJ_T50QX, GJ_T50QY, GJ_T50ZX, GJ_T50ZY, GJ_T50CYSJ, GJ_T50ZCYSJ, "
        "GJ_T50DS) VALUES "
        "(1, 'ZK1', '1', 100, 0, 1, '0,3,6', '9.1,4.55,0', '0,4,2,2,3,3', '8.34167,1.5,5,5,4,4', '3', 11.5, 0.3, "
        "0.00164, '-1,0.5,3', '4,2,0', '0,1,2,3,-1,0,1,1', '4,3,2,1,3.5,3.5,2.5,2.5', '8,5,19,21', '1,2.25,3,4', 0.43), "
        "(1, 'ZK1', '1', 200, 0, 2, '0,1', '5,4', '0,1,2,3,4,5', '1,1,1,1,1,1', '', 12.0, 0.5, 0.0015, "
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL)")));
  }
  ASSERT_NO_FATAL_FAILURE(
      storeSqrtSteps(path, {
                               {"2", 100, "52,40,30", "52.79526,40,52.79526,40,30,0", 0.3},  // drawn now
                               {"3", 100, "52,40,30", "52.79526,40,52.79526,40,30,0", 0.5},  // fits neither
                               {"4", 100, "52,40,30", "-0.8297,40,-0.8297,40,30,0", 1.51},   // fits both
                               {"5", 100, "9.1,4.55,0", "8.34167,1.5,8.34167,1.5,1,0", {}},  // no zero reading
                           }));
  const QStringList before = sqrtRows(path);
  QString message;
  QStringList notes;
  ASSERT_TRUE(common::upgradeExistingDatabase(path, common::builtInSchemaDir(), common::DbKind::Project,
                                              QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2)), &message, &notes))
      << message.toStdString();

  CADODataBase db;
  ASSERT_TRUE(db.Open(path));
  const QString columns = QStringLiteral(
      "GJ_T90QX, GJ_T90QY, GJ_T90ZX, GJ_T90ZY, GJ_T90CYSJ, GJ_T90, GJ_T90DS, GJ_GJXS90, GJ_T50QX, GJ_T50QY, GJ_T50ZX, "
      "GJ_T50ZY, GJ_T50CYSJ, GJ_T50ZCYSJ, GJ_T50DS");
  EXPECT_EQ(
      QueryRows(db, QStringLiteral("SELECT %1 FROM GuJieRec1 WHERE GJ_JYYL = 100 AND SYBH = '1'").arg(columns))
          .value(0)
          .split('|'),
      QStringList(
          {"0,3,6", "57.21325,30.70518,4.19711", "0,4,2,2,3,3", "52.79526,12.93604,33.32686,33.32686,27.50091,27.50091",
           "3", "11.5", "0.3", "0.00164", "-1,0.5,3", "4.07129,2.11324,0.15520", "0,1,2,3,-1,0,1,1",
           "4.07129,3.09226,2.11324,1.13422,3.58178,3.58178,2.60275,2.60275", "8,5,19,21", "1,2.25,3,4", "0.43"}));
  // Every other construction as stored, the step of one reading included.
  const QStringList after = sqrtRows(path);
  ASSERT_EQ(after.size(), before.size());
  for (int i = 1; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]);
  const QString shown = QDir::toNativeSeparators(path);
  EXPECT_EQ(
      oldcharts::constructionNotes(notes),
      QStringList({timecurve::kUndecidedConstructionsHeading.arg(shown),
                   kStep.arg(1).arg(QStringLiteral("200.0")) +
                       QStringLiteral("，该级现在的读数定不出坐标(有效读数少于两个或变形相差太小)"),
                   kStep.arg(3).arg(QStringLiteral("100.0")) +
                       QStringLiteral("，按新坐标读出的理论零点为0.300mm，按旧坐标为-5.562mm，与保存的0.50mm都不符"),
                   kStep.arg(4).arg(QStringLiteral("100.0")) +
                       QStringLiteral("，按新坐标和按旧坐标读出的理论零点都与保存的1.51mm相符"),
                   kStep.arg(5).arg(QStringLiteral("100.0")) +
                       QStringLiteral("，没有保存理论零点，或作图中没有定出理论零点的直线")}));

  // Once: a second upgrade finds nothing to do.
  QStringList again;
  ASSERT_TRUE(common::upgradeExistingDatabase(path, common::builtInSchemaDir(), common::DbKind::Project,
                                              QDateTime(QDate(2024, 3, 6), QTime(9, 7, 2)), &message, &again));
  EXPECT_TRUE(again.isEmpty());
}

// A database an earlier program upgraded by moving every stored construction
// as if drawn in the earlier frame (ordinate y to now.y(before.deformation(y))
// with the frames above): a construction that gives back its stored zero
// reading now stays; one that does once that move is undone goes back to
// where it was drawn; one that does in neither way, or has no zero reading,
// stays and is named; a step that places no frame was not moved and is not
// looked at. Run again, it moves nothing more.
//   52.79526 (0.300 mm now) was moved to 311.77964, 52, 40 and 30 to
//   307.14650, 237.23510 and 178.97560, 0 to 4.19711. Undone, 52.79526
//   stands for 0.30 mm before, whose ordinate 8.34167 reads 1.306 mm now.
TEST(StoredTimeCharts, ConstructionsAnEarlierUpgradeMovedWronglyGoBackWhereTheyWereDrawn) {
  TempHome home(TempHome::WithoutDatabases);
  const QString path = home.file(QStringLiteral("PEDA.db"));
  ASSERT_NO_FATAL_FAILURE(makeDatabase(path, 10000));
  ASSERT_NO_FATAL_FAILURE(storeSqrtSteps(
      path, {
                {"1", 100, "307.14650,237.23510,178.97560", "311.77964,237.23510,311.77964,237.23510,178.97560,4.19711",
                 0.3},                                                        // moved wrongly
                {"2", 100, "52,40,30", "52.79526,40,52.79526,40,30,0", 0.3},  // moved rightly, or stored since
                {"3", 100, "52,40,30", "52.79526,40,52.79526,40,30,0", 0.5},  // fits in neither way
                {"4",
                 100,
                 "307.14650,237.23510,178.97560",
                 "311.77964,237.23510,311.77964,237.23510,178.97560,4.19711",
                 {}},                                   // no zero reading
                {"1", 200, "5,4", "1,2,3,4,5,6", 0.5},  // one reading: no frame
            }));
  const QStringList before = sqrtRows(path);
  const QString shown = QStringLiteral("PEDA.db");
  const auto repair = [&](QStringList* notes) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QString error;
    EXPECT_TRUE(timecurve::RepairReframedConstructions(db, shown, notes, &error)) << error.toStdString();
    sqlite3_close(db);
  };
  QStringList notes;
  ASSERT_NO_FATAL_FAILURE(repair(&notes));
  const QStringList after = sqrtRows(path);
  ASSERT_EQ(after.size(), 5);
  const QStringList moved = after[0].split(QLatin1Char('|')), was = before[0].split(QLatin1Char('|'));
  for (int column : {0, 1, 3, 5, 6, 7, 8}) EXPECT_EQ(moved[column], was[column]) << column;
  const struct {
    int column;
    QVector<double> drawn;
  } drawn[] = {{2, {52, 40, 30}}, {4, {52.79526, 40, 52.79526, 40, 30, 0}}};
  for (const auto& d : drawn) {
    const QVector<double> got = numbers(moved[d.column]);
    ASSERT_EQ(got.size(), d.drawn.size());
    for (int i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], d.drawn[i], 2e-5) << d.column << " point " << i + 1;
  }
  for (int i = 1; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]);
  const QStringList undecided{
      kStep.arg(3).arg(QStringLiteral("100.0")) +
          QStringLiteral("，按新坐标读出的理论零点为0.300mm，撤销以前那次换算后为1.306mm，与保存的0.50mm都不符"),
      kStep.arg(4).arg(QStringLiteral("100.0")) + QStringLiteral("，没有保存理论零点，或作图中没有定出理论零点的直线")};
  EXPECT_EQ(notes, QStringList({timecurve::kMovedBackConstructionsHeading.arg(shown),
                                kStep.arg(1).arg(QStringLiteral("100.0")),
                                timecurve::kUncheckedConstructionsHeading.arg(shown)}) +
                       undecided);

  // Again: nothing moves; what cannot be decided is still named.
  QStringList again;
  ASSERT_NO_FATAL_FAILURE(repair(&again));
  EXPECT_EQ(sqrtRows(path), after);
  EXPECT_EQ(again, QStringList({timecurve::kUncheckedConstructionsHeading.arg(shown)}) + undecided);
}
