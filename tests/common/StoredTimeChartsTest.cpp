#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <QVariant>

#include "common/Schema.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/LastReleaseDatabase.h"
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

// The t90 and t50 constructions a step stored before the charts' scales
// changed are brought into the new frame by the upgrade, each ordinate to
// where the same deformation stands now; the abscissas, settings, times and
// coefficients stay as stored. A construction no frame can place for the
// step's readings (a step of one reading) is cleared and its step named.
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
// (8.34167) to 52.79526.
TEST(StoredTimeCharts, TheUpgradeBringsConstructionsOfTheEarlierFrameIntoTheNewOne) {
  TempHome home(TempHome::WithoutDatabases);
  const QString path = home.file(QStringLiteral("database/PEDA.db"));
  ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("database"))));
  ASSERT_NO_FATAL_FAILURE(lastrelease::makeDatabase(path, common::DbKind::Project));
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SY_GJSY) VALUES (1, 'ZK1', '1', -1)")));
    int number = 0;
    for (const auto& r : kStepReadings)
      ASSERT_TRUE(
          db.Execute(QStringLiteral("INSERT INTO GuJieXSRec (GCSY, ZKBH, SYBH, GJ_GJYL, GJ_GJSJXH, GJ_JGSJ, GJ_TYBX) "
                                    "VALUES (1, 'ZK1', '1', 100, ?, ?, ?)"),
                     {++number, QString::fromLatin1(r.time), r.deformation}));
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO GuJieXSRec (GCSY, ZKBH, SYBH, GJ_GJYL, GJ_GJSJXH, GJ_JGSJ, GJ_TYBX) "
                                  "VALUES (1, 'ZK1', '1', 200, 1, '1', 1.5)")));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JYYL, GJ_SFHT, GJ_JZXH, GJ_T90QX, GJ_T90QY, GJ_T90ZX, GJ_T90ZY, "
        "GJ_T90CYSJ, GJ_T90, GJ_T90DS, GJ_GJXS90, GJ_T50QX, GJ_T50QY, GJ_T50ZX, GJ_T50ZY, GJ_T50CYSJ, GJ_T50ZCYSJ) VALUES "
        "(1, 'ZK1', '1', 100, 0, 1, '0,3,6', '9.1,4.55,0', '0,4,2,2,3,3', '8.34167,1.5,5,5,4,4', '3', 11.5, 0.3, "
        "0.00164, '-1,0.5,3', '4,2,0', '0,1,2,3,-1,0,1,1', '4,3,2,1,3.5,3.5,2.5,2.5', '8,5,19,21', '1,2.25,3,4'), "
        "(1, 'ZK1', '1', 200, 0, 2, '0,1', '5,4', '0,1,2,3,4,5', '1,1,1,1,1,1', '', 12.0, 0.5, 0.0015, "
        "NULL, NULL, NULL, NULL, NULL, NULL)")));
  }
  QString message;
  QStringList notes;
  ASSERT_TRUE(common::upgradeExistingDatabase(path, common::builtInSchemaDir(), common::DbKind::Project,
                                              QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2)), &message, &notes))
      << message.toStdString();

  CADODataBase db;
  ASSERT_TRUE(db.Open(path));
  const QString columns = QStringLiteral(
      "GJ_T90QX, GJ_T90QY, GJ_T90ZX, GJ_T90ZY, GJ_T90CYSJ, GJ_T90, GJ_T90DS, GJ_GJXS90, GJ_T50QX, GJ_T50QY, GJ_T50ZX, "
      "GJ_T50ZY, GJ_T50CYSJ, GJ_T50ZCYSJ");
  EXPECT_EQ(
      QueryRows(db, QStringLiteral("SELECT %1 FROM GuJieRec1 WHERE GJ_JYYL = 100").arg(columns)).value(0).split('|'),
      QStringList({"0,3,6", "57.21325,30.70518,4.19711", "0,4,2,2,3,3",
                   "52.79526,12.93604,33.32686,33.32686,27.50091,27.50091", "3", "11.5", "0.3", "0.00164", "-1,0.5,3",
                   "4.07129,2.11324,0.15520", "0,1,2,3,-1,0,1,1",
                   "4.07129,3.09226,2.11324,1.13422,3.58178,3.58178,2.60275,2.60275", "8,5,19,21", "1,2.25,3,4"}));
  EXPECT_EQ(
      QueryRows(db, QStringLiteral("SELECT %1 FROM GuJieRec1 WHERE GJ_JYYL = 200").arg(columns)).value(0).split('|'),
      QStringList(
          {"NULL", "NULL", "NULL", "NULL", "", "12", "0.5", "0.0015", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}));
  ASSERT_GE(notes.size(), 3);
  EXPECT_EQ(notes.mid(notes.size() - 3, 2),
            QStringList({QStringLiteral(
                             "升级数据库【%1】时，下列加荷级保存的固结系数作图(曲线和直线)无法换算到新的坐标，已清除，"
                             "请重新作图(已保存的t90、t50和固结系数没有改变)：")
                             .arg(QDir::toNativeSeparators(path)),
                         QStringLiteral("工程【P-1】试样【ZK1-1】压力200.0kPa：时间平方根法")}));

  // Once: a second upgrade finds nothing to do.
  QStringList again;
  ASSERT_TRUE(common::upgradeExistingDatabase(path, common::builtInSchemaDir(), common::DbKind::Project,
                                              QDateTime(QDate(2024, 3, 6), QTime(9, 7, 2)), &message, &again));
  EXPECT_TRUE(again.isEmpty());
}
