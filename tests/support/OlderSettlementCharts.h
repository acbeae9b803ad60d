#pragma once
// Project databases that earlier programs' own settlement-rate forms wrote
// (tests/data/older-databases; its README says how each was made), and what
// an upgrade by either program must leave of their stored time-settlement
// constructions: each where it was drawn, the t90, t50, zero readings,
// coefficients and fit settings as stored. For the upgrade tests of both
// programs.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cmath>

#include "common/StoredTimeCharts.h"
#include "support/TempHome.h"

namespace oldcharts {

// A chart's frame as its deformation axis places a deformation d at the
// ordinate y: d = (H - y) s + d_top.
struct Frame {
  double height, perUnit, top;
  double deformation(double y) const { return (height - y) * perUnit + top; }
  double y(double d) const { return height - (d - top) / perUnit; }
};

// The frames of the fixtures' readings (0.382 mm at 0.1 min, 1.338 mm at
// 24 h, the largest), worked out by hand:
//   square root, earlier scales: the readings up to 42.25 min (1.298 mm at
//   36 min is the first past 95 % of 0.382 -> 1.338, and one more); √42.25 =
//   6.5 on round steps of 1 with a fifth of a step to spare: L 7, H 9.1;
//   d_top 0.382 - 0.382/6 = 0.318 on a step of 0.2 -> 0.2, down to 1.304 +
//   0.053 = 1.357: 6 steps, s = 1.2/9.1.
//   square root, present scales: √1440 = 37.9: k 4, n 9, L 40, H 52; d_top
//   0.318, dmax 1.338 + 0.053 = 1.391, step 0.107, n 10: s = 1.177/52.
//   logarithm: ticks to 1440 + 100 min in both, L = log10 1540, H = L + 1;
//   d_top 0.382 - 0.956/6 = 0.223, dmax 1.338 + 1.115/6 = 1.524. Earlier
//   scales: a step of 0.2 from 0.2, 7 steps, s = 1.4/H; present scales: step
//   0.130, n 10, s = 1.43/H.
inline const double kLogHeight = std::log10(1540.0) + 1.0;
inline const Frame kSqrtEarlier{9.1, 1.2 / 9.1, 0.2}, kSqrtNow{52.0, 1.177 / 52.0, 0.318};
inline const Frame kLogEarlier{kLogHeight, 1.4 / kLogHeight, 0.2}, kLogNow{kLogHeight, 1.43 / kLogHeight, 0.223};

// The frame the form drew a step's construction in.
enum class Drawn { InPresentFrame, InEarlierFrame };
struct Step {
  const char* specimen;
  Drawn drawn;
};
struct Kind {
  const char* what;
  const char* file;       // in tests/data/older-databases
  const char* drawnFile;  // the database whose rows hold the constructions as the form drew them
  QVector<Step> steps;    // the stored steps, of specimens ZK1-1, ZK1-2 at 100 kPa
  bool movedBack;         // whether the upgrade names the steps moved wrongly, moved back
};

inline const QVector<Kind>& kinds() {
  static const QVector<Kind> all = {
      {"stored on the earlier scales",
       "settlement-rate-earlier-scales.db",
       "settlement-rate-earlier-scales.db",
       {{"1", Drawn::InEarlierFrame}},
       false},
      {"the previous release",
       "settlement-rate-previous-release.db",
       "settlement-rate-previous-release.db",
       {{"1", Drawn::InPresentFrame}},
       false},
      {"a step of each",
       "settlement-rate-mixed.db",
       "settlement-rate-mixed.db",
       {{"1", Drawn::InEarlierFrame}, {"2", Drawn::InPresentFrame}},
       false},
      // Both constructions moved as if drawn in the earlier frame: ZK1-1 rightly, ZK1-2 not.
      {"upgraded once by a program that moved every construction",
       "settlement-rate-mixed-upgraded-once.db",
       "settlement-rate-mixed.db",
       {{"1", Drawn::InEarlierFrame}, {"2", Drawn::InPresentFrame}},
       true},
  };
  return all;
}

inline QString fixture(const char* file) {
  return TempHome::sourceDir() + QStringLiteral("/tests/data/older-databases/") + QLatin1String(file);
}

// Copies a fixture to `path` (a writable file of its own).
inline void copyFixture(const char* file, const QString& path) {
  QFile::remove(path);
  ASSERT_TRUE(QFile::copy(fixture(file), path)) << path.toStdString();
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// The columns of a load step's stored charts and results.
inline const QStringList kColumns = {
    QStringLiteral("GJ_T90QX"),    QStringLiteral("GJ_T90QY"),   QStringLiteral("GJ_T90ZX"),
    QStringLiteral("GJ_T90ZY"),    QStringLiteral("GJ_T90CYSJ"), QStringLiteral("GJ_T90BCYSJ"),
    QStringLiteral("GJ_T90"),      QStringLiteral("GJ_T90DS"),   QStringLiteral("GJ_GJXS90"),
    QStringLiteral("GJ_T50QX"),    QStringLiteral("GJ_T50QY"),   QStringLiteral("GJ_T50ZX"),
    QStringLiteral("GJ_T50ZY"),    QStringLiteral("GJ_T50CYSJ"), QStringLiteral("GJ_T50BCYSJ"),
    QStringLiteral("GJ_T50ZCYSJ"), QStringLiteral("GJ_T50"),     QStringLiteral("GJ_T50DS"),
    QStringLiteral("GJ_GJXS50")};
inline const QStringList kOrdinates = {QStringLiteral("GJ_T90QY"), QStringLiteral("GJ_T90ZY"),
                                       QStringLiteral("GJ_T50QY"), QStringLiteral("GJ_T50ZY")};

// Every loading step's row of those columns, by "ZKBH-SYBH@pressure", read
// straight from the file.
inline QMap<QString, QMap<QString, QVariant>> storedSteps(const QString& path) {
  QMap<QString, QMap<QString, QVariant>> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return out;
  }
  const QByteArray sql =
      QStringLiteral("SELECT ZKBH || '-' || SYBH || '@' || printf('%g', GJ_JYYL), %1 FROM GuJieRec1 WHERE GJ_SFHT = 0")
          .arg(kColumns.join(QLatin1Char(',')))
          .toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      QMap<QString, QVariant> row;
      for (int i = 0; i < kColumns.size(); ++i) {
        switch (sqlite3_column_type(st, i + 1)) {
          case SQLITE_NULL: row[kColumns[i]] = QVariant(); break;
          case SQLITE_INTEGER:
          case SQLITE_FLOAT: row[kColumns[i]] = sqlite3_column_double(st, i + 1); break;
          default: row[kColumns[i]] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i + 1)));
        }
      }
      out[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] = row;
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

inline QVector<double> values(const QVariant& list) {
  QVector<double> out;
  for (const QString& part : list.toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) out << part.toDouble();
  return out;
}

inline QString stepKey(const char* specimen) { return QStringLiteral("ZK1-%1@100").arg(QLatin1String(specimen)); }

// The upgraded database `upgraded` of `kind`, row by row: each construction
// where the form drew it (the ordinates of one drawn in the earlier frame
// standing for the same deformations in the present frame, those drawn in
// the present frame as drawn), everything else of the step as stored, and
// the zero reading the present frame reads off each line the one stored.
inline void expectDrawnWhereTheyWere(const QString& upgraded, const Kind& kind) {
  const auto after = storedSteps(upgraded);
  const auto drawn = storedSteps(fixture(kind.drawnFile));
  for (const Step& step : kind.steps) {
    SCOPED_TRACE(std::string(kind.what) + ", ZK1-" + step.specimen);
    const QString key = stepKey(step.specimen);
    ASSERT_TRUE(after.contains(key) && drawn.contains(key));
    const auto& a = after[key];
    const auto& d = drawn[key];
    // A construction given to the upgrade as the form drew it stays exactly as it is.
    const bool asGiven =
        step.drawn == Drawn::InPresentFrame && QLatin1String(kind.file) == QLatin1String(kind.drawnFile);
    for (const QString& column : kColumns) {
      if (asGiven || !kOrdinates.contains(column)) {
        EXPECT_EQ(a[column], d[column]) << column.toStdString();
        continue;
      }
      const bool sqrt = column.startsWith(QLatin1String("GJ_T90"));
      const QVector<double> got = values(a[column]), was = values(d[column]);
      ASSERT_EQ(got.size(), was.size()) << column.toStdString();
      for (int i = 0; i < got.size(); ++i) {
        // Drawn in the earlier frame: the ordinate of the same deformation now
        // (five decimals as stored). Drawn in the present frame but moved by the
        // first upgrade: as drawn again, after two roundings.
        const double want = step.drawn == Drawn::InEarlierFrame ? (sqrt ? kSqrtNow.y(kSqrtEarlier.deformation(was[i]))
                                                                        : kLogNow.y(kLogEarlier.deformation(was[i])))
                                                                : was[i];
        EXPECT_NEAR(got[i], want, 2e-5) << column.toStdString() << " point " << i + 1;
      }
    }
    // The present frame reads the stored zero readings off the lines: the t90
    // line's start at √t = 0, the zero line of the logarithmic chart.
    const QVector<double> t90 = values(a[QStringLiteral("GJ_T90ZY")]), t50 = values(a[QStringLiteral("GJ_T50ZY")]);
    ASSERT_EQ(t90.size(), 6);
    ASSERT_EQ(t50.size(), 8);
    EXPECT_EQ(values(a[QStringLiteral("GJ_T90ZX")]).value(0), 0.0);
    EXPECT_NEAR(kSqrtNow.deformation(t90[0]), a[QStringLiteral("GJ_T90DS")].toDouble(), 0.005);
    EXPECT_NEAR(kLogNow.deformation(t50[4]), a[QStringLiteral("GJ_T50DS")].toDouble(), 0.005);
    EXPECT_EQ(a[QStringLiteral("GJ_T90DS")].toDouble(), 0.3);
    EXPECT_EQ(a[QStringLiteral("GJ_T50DS")].toDouble(), 0.3);
  }
}

// The lines of an upgrade's notes about stored time-settlement constructions.
inline QStringList constructionNotes(const QStringList& notes) {
  QStringList out;
  for (const QString& line : notes)
    if (line.contains(QStringLiteral("固结系数作图")) || line.contains(QStringLiteral("kPa：时间"))) out << line;
  return out;
}

// What the upgrade of `kind` says of its constructions (`shownPath` the database as named).
inline QStringList expectedNotes(const Kind& kind, const QString& shownPath) {
  if (!kind.movedBack) return {};
  return {timecurve::kMovedBackConstructionsHeading.arg(shownPath),
          QStringLiteral("工程【P-1】试样【ZK1-2】压力100.0kPa：时间平方根法"),
          QStringLiteral("工程【P-1】试样【ZK1-2】压力100.0kPa：时间对数法")};
}

// Both code steps of the upgrade run once more on the upgraded file: they
// find nothing to move and nothing to name.
inline void expectRunningAgainChangesNothing(const QString& upgraded) {
  const auto before = storedSteps(upgraded);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(upgraded.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  QStringList notes;
  QString error;
  EXPECT_TRUE(timecurve::ReframeStoredConstructions(db, upgraded, &notes, &error)) << error.toStdString();
  EXPECT_TRUE(timecurve::RepairReframedConstructions(db, upgraded, &notes, &error)) << error.toStdString();
  sqlite3_close(db);
  EXPECT_EQ(notes, QStringList());
  EXPECT_EQ(storedSteps(upgraded), before);
}

}  // namespace oldcharts
