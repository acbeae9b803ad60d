// The averages and the summary of the rock strength test for a project of
// 1,000 specimens with six determinations each (three saturated, three
// oven-dried: 6,000 rows, 2,000 groups), against the same GROUP BY queries
// and updates run directly on SQLite in the same iteration. The counter
// "ratio" is the form's time over the direct one. Both write every group and
// every summary row in one transaction each; the form reads the rows through
// the recordset layer and rounds in C++, which costs about twice the direct
// time (2.1 at the time of writing, about 140 ms against 67 ms).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>

#include "common/Schema.h"
#include "peda/forms/strength/RockStrengthStore.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace {
constexpr int kSpecimens = 1000;
// Rows per moisture state. With two states a specimen has 2 * 3 = 6 rows, numbered 1 to 6 across
// both.
constexpr int kPerState = 3;

struct Fixture {
  QTemporaryDir dir;
  CADODataBase db;
  int project = 1;
  Fixture() {
    QString error;
    if (!common::createMissingDatabases(dir.path(), &error)) qFatal("%s", qPrintable(error));
    db.Open(dir.filePath(QStringLiteral("database/PEDA.db")));
    db.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH) VALUES ('R-1')"));
    // The key SQLite gave the new row; every insert below and both timed runs select by it.
    project = static_cast<int>(db.GetLastInsertId());
    db.BeginTransaction();
    // The three commands are made once and given new parameters for each row, all inside the one
    // transaction.
    CADOCommand specimen(&db, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_DZKY) "
                                             "VALUES (?, ?, ?, ?, ?, 'ZK', ?, -1)"));
    CADOCommand summary(&db, QStringLiteral("INSERT INTO YSDZKY (GCSY, ZKBH, SYBH, CLZT) VALUES (?, ?, ?, ?)"));
    CADOCommand record(&db, QStringLiteral("INSERT INTO YSDZKYRec (GCSY, ZKBH, SYBH, SYXH, SNBH, CLZT, HSZT, JMZJ, JMMJ, PHHZ, KYQD, SFCY) "
                                           "VALUES (?, ?, ?, ?, ?, '垂直或无层理', ?, 50, 1963.494, ?, ?, ?)"));
    for (int i = 0; i < kSpecimens; ++i) {
      // i = 237 gives ZK23, 8 and the label ZK23-8, so every specimen has its own pair.
      const QString zk = QStringLiteral("ZK%1").arg(i / 10), sy = QString::number(i % 10 + 1), lab = zk + QLatin1Char('-') + sy;
      specimen.SetParameters({project, zk, sy, lab, 0.5 * (i % 10), i / 10});
      specimen.Execute();
      // Two summary rows for each specimen, but the records below all carry the first bedding. The
      // second row therefore matches no group and its averages stay NULL.
      for (const char* bedding : {"垂直或无层理", "水平"}) {
        summary.SetParameters({project, zk, sy, QString::fromUtf8(bedding)});
        summary.Execute();
      }
      int n = 0;
      for (const char* state : {"饱和", "烘干"})
        for (int k = 0; k < kPerState; ++k) {
          // n is still the count of rows already written, so it reaches kPerState with the second
          // state, which lies 20 higher. Specimen 0 gets 30, 32.5 and 35, then 50, 52.5 and 55.
          const double strength = 30.0 + (i % 17) + 2.5 * k + (n >= kPerState ? 20.0 : 0.0);
          // The last value is SFCY: every fifth specimen has the third row of each state left out
          // with 0. For specimen 0 that leaves averages of 31.25 and 51.25, each with a range of
          // 2.5.
          record.SetParameters({project, zk, sy, ++n, lab, QString::fromUtf8(state), strength * 1.963494, strength, k == 2 && i % 5 == 0 ? 0 : -1});
          record.Execute();
        }
    }
    db.CommitTransaction();
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// The same work straight on SQLite: the groups' averages and ranges of the
// participating rows written into each group, then the summary cleared, each
// moisture state's average written and the softening coefficient set.
bool direct(sqlite3* db, int project) {
  auto prepare = [db](const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    return st;
  };
  // The text pointer belongs to the source row and dies with its next step, hence
  // SQLITE_TRANSIENT, which makes SQLite copy it. A NULL column gives a null pointer, which binds
  // as NULL.
  auto text = [](sqlite3_stmt* to, int index, sqlite3_stmt* from, int column) {
    sqlite3_bind_text(to, index, reinterpret_cast<const char*>(sqlite3_column_text(from, column)), -1, SQLITE_TRANSIENT);
  };
  bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  // CASE without ELSE yields NULL for a row left out, and the aggregates skip NULL. A group with
  // no participating row gets NULL for both values, not 0.
  sqlite3_stmt* groups = prepare(
      "SELECT ZKBH, SYBH, CLZT, HSZT, avg(CASE WHEN SFCY <> 0 THEN KYQD END), "
      "max(CASE WHEN SFCY <> 0 THEN KYQD END) - min(CASE WHEN SFCY <> 0 THEN KYQD END) "
      "FROM YSDZKYRec WHERE GCSY = ? GROUP BY ZKBH, SYBH, CLZT, HSZT");
  // IS, unlike =, also matches NULL, so a group whose CLZT or HSZT is NULL still finds its rows.
  sqlite3_stmt* update = prepare("UPDATE YSDZKYRec SET PJZ = round(?, 3), PXC = round(?, 3) WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? "
                                 "AND CLZT IS ? AND HSZT IS ?");
  sqlite3_bind_int(groups, 1, project);
  while (ok && sqlite3_step(groups) == SQLITE_ROW) {
    // Binding the value itself keeps its type and full precision, and a NULL stays NULL through
    // round().
    sqlite3_bind_value(update, 1, sqlite3_column_value(groups, 4));
    sqlite3_bind_value(update, 2, sqlite3_column_value(groups, 5));
    sqlite3_bind_int(update, 3, project);
    // Result columns 0 to 3 are the group's keys and go to parameters 4 to 7.
    for (int c = 0; c < 4; ++c) text(update, 4 + c, groups, c);
    ok = sqlite3_step(update) == SQLITE_DONE;
    // A statement must be reset before it can take new values for the next group.
    sqlite3_reset(update);
  }
  sqlite3_finalize(groups);
  sqlite3_finalize(update);
  // The group averages are committed by themselves; a later failure undoes only the summary.
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;

  ok = ok && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  // Clearing comes first so that a state without a group now does not keep an average from an
  // earlier run.
  sqlite3_stmt* clear = prepare("UPDATE YSDZKY SET BHKYQD = NULL, ZRKYQD = NULL, GZKYQD = NULL, DRKYQD = NULL, RHXS = NULL WHERE GCSY = ?");
  sqlite3_bind_int(clear, 1, project);
  ok = ok && sqlite3_step(clear) == SQLITE_DONE;
  sqlite3_finalize(clear);
  // Unlike the first query, this one takes only specimens with SY_DZKY = -1, which the fixture
  // sets on all of them.
  sqlite3_stmt* states = prepare(
      "SELECT r.ZKBH, r.SYBH, r.CLZT, r.HSZT, avg(CASE WHEN r.SFCY <> 0 THEN r.KYQD END) FROM YSDZKYRec r JOIN ShiYang s "
      "ON s.GCSY = r.GCSY AND s.ZKBH = r.ZKBH AND s.SYBH = r.SYBH WHERE r.GCSY = ? AND s.SY_DZKY = -1 "
      "GROUP BY r.ZKBH, r.SYBH, r.CLZT, r.HSZT");
  // Pairs of a state's text and the summary column for its average: entry 2 * i is compared, entry
  // 2 * i + 1 is written.
  const char* columns[] = {"天然", "ZRKYQD", "饱和", "BHKYQD", "烘干", "GZKYQD", "冻融", "DRKYQD"};
  sqlite3_stmt* write[4];
  // A column name cannot be a bound parameter, so each of the four columns has its own statement.
  for (int i = 0; i < 4; ++i)
    write[i] = prepare(QStringLiteral("UPDATE YSDZKY SET %1 = round(?, 3) WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? AND CLZT = ?")
                           .arg(QString::fromLatin1(columns[2 * i + 1]))
                           .toUtf8()
                           .constData());
  sqlite3_bind_int(states, 1, project);
  while (ok && sqlite3_step(states) == SQLITE_ROW) {
    const QByteArray state(reinterpret_cast<const char*>(sqlite3_column_text(states, 3)));
    for (int i = 0; i < 4; ++i) {
      // A group whose state is none of the four texts is passed over and written nowhere.
      if (state != columns[2 * i]) continue;
      sqlite3_bind_value(write[i], 1, sqlite3_column_value(states, 4));
      sqlite3_bind_int(write[i], 2, project);
      for (int c = 0; c < 3; ++c) text(write[i], 3 + c, states, c);
      ok = sqlite3_step(write[i]) == SQLITE_DONE;
      sqlite3_reset(write[i]);
    }
  }
  sqlite3_finalize(states);
  for (sqlite3_stmt* w : write) sqlite3_finalize(w);
  // Must follow the loop, as it divides the rounded averages just written. The two conditions
  // leave out NULL and near-zero values. Specimen 0 gives 31.25 / 51.25, rounded to 0.61.
  sqlite3_stmt* softening = prepare("UPDATE YSDZKY SET RHXS = round(BHKYQD / GZKYQD, 2) WHERE GCSY = ? AND BHKYQD > 0.00001 "
                                    "AND GZKYQD > 0.00001");
  sqlite3_bind_int(softening, 1, project);
  ok = ok && sqlite3_step(softening) == SQLITE_DONE;
  sqlite3_finalize(softening);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  // Undoes whichever transaction is still open; if none is, the statement fails without effect and
  // its result is ignored.
  if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

// Each iteration runs both ways one after the other on the same rows and connection, so both meet
// similar conditions. The direct run ends its transactions before the form's functions start.
void BM_RockAveragesAndSummary(benchmark::State& state) {
  Fixture& f = fixture();
  using Clock = std::chrono::steady_clock;
  double ours = 0, raw = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!direct(f.db.handle(), f.project)) state.SkipWithError("direct run failed");
    const auto t1 = Clock::now();
    rockstore::Failure failure;
    QList<rockstore::Unplaced> unplaced;
    // The summary is written only if the averages succeeded; either failure puts its reason in the
    // error text.
    if (!rockstore::WriteGroupAverages(f.db, f.project, &failure) || !rockstore::WriteSummary(f.db, f.project, &unplaced, &failure))
      state.SkipWithError(qPrintable(failure.reason));
    const auto t2 = Clock::now();
    raw += std::chrono::duration<double>(t1 - t0).count();
    const double mine = std::chrono::duration<double>(t2 - t1).count();
    ours += mine;
    // Only the form's share is reported as the iteration's time; the direct time goes into the
    // counters.
    state.SetIterationTime(mine);
  }
  // A plain counter is shown as given, so the total is divided by the iterations here.
  state.counters["direct_ms"] = benchmark::Counter(raw * 1000.0 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(raw > 0 ? ours / raw : 0.0);
  // 1,000 * 2 * 3 = 6,000 determination rows for each iteration.
  state.SetItemsProcessed(state.iterations() * kSpecimens * 2 * kPerState);
}
// UseManualTime makes the library take the time set in the loop; its own clock would include the
// direct run.
BENCHMARK(BM_RockAveragesAndSummary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Takes the library's own flags out of the arguments before the benchmarks run.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
