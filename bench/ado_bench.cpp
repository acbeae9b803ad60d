// Reading through CADORecordset against a raw sqlite3_step loop over the same
// table, and inserting rows in one transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ado/ProcessMemory.h"

namespace {
// Every loop and item count in this file rests on these two sizes. Of the 20 columns, those with
// an index divisible by 4 (0, 4, 8, 12, 16) hold text and the other 15 hold reals.
constexpr int kRows = 100000;
constexpr int kCols = 20;

// The temporary database behind every benchmark here. `dir` is declared before `db`, so the
// database object is destroyed before the directory is removed.
struct Fixture {
  QTemporaryDir dir;
  QString path;
  CADODataBase db;
  Fixture() {
    path = dir.filePath(QStringLiteral("bench.db"));
    // Leaves an empty file at the path, which SQLite takes as an empty database; the temporary
    // QFile closes it at the end of the statement.
    QFile(path).open(QIODevice::WriteOnly);
    db.Open(path);
    QString create = QStringLiteral("CREATE TABLE T (");
    for (int c = 0; c < kCols; ++c) create += QStringLiteral("%1C%2 %3").arg(c ? ", " : "").arg(c).arg(c % 4 == 0 ? "TEXT" : "REAL");
    db.Execute(create + QLatin1Char(')'));
    // Without the surrounding transaction SQLite would commit each of the 100,000 inserts on its
    // own.
    db.BeginTransaction();
    QString marks;
    for (int c = 0; c < kCols; ++c) marks += c ? QStringLiteral(",?") : QStringLiteral("?");
    CADOCommand ins(&db, QStringLiteral("INSERT INTO T VALUES (") + marks + QLatin1Char(')'));
    for (int r = 0; r < kRows; ++r) {
      QVariantList v;
      // Row 2 begins "ZK2-0", 2.0, 3.0, 4.0, "ZK2-4". The test on `c % 4` must stay the same as in
      // the CREATE TABLE loop.
      for (int c = 0; c < kCols; ++c) v << (c % 4 == 0 ? QVariant(QStringLiteral("ZK%1-%2").arg(r).arg(c)) : QVariant(r * 0.5 + c));
      ins.SetParameters(v);
      ins.Execute();
    }
    db.CommitTransaction();
  }
};

// The table is filled on the first call. Callers make that call before their timed loop, so the
// filling is not measured.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Every value of every row of `table` read through the recordset.
void readThroughRecordset(benchmark::State& state, Fixture& f, const char* table) {
  // The recordset lives inside the loop, so opening and destroying it are timed along with the
  // reading.
  for (auto _ : state) {
    CADORecordset rs(&f.db);
    rs.Open(QStringLiteral("select * from %1").arg(QLatin1String(table)));
    double sum = 0;
    for (; !rs.IsEOF(); rs.MoveNext())
      for (int c = 0; c < kCols; ++c) {
        // Reads the first 20 fields only; in table V the added ROWVER is field 20 and is left out,
        // so both tables give the same reads.
        const QVariant v = rs.GetFieldValue(c);
        // Adds a real's value or a text's length, so that each value is really converted. The raw
        // loop below does the same sum, which keeps the two comparable.
        sum += v.typeId() == QMetaType::Double ? v.toDouble() : v.toString().size();
      }
    benchmark::DoNotOptimize(sum);
  }
  // An item is a row, not a single value.
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RecordsetRead(benchmark::State& state) { readThroughRecordset(state, fixture(), "T"); }
BENCHMARK(BM_RecordsetRead)->Unit(benchmark::kMillisecond);

// The same reads straight from SQLite, converting text as the grid needs it.
void BM_RawStepRead(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    // Uses the fixture's own connection, and prepares inside the loop because the recordset's Open
    // is timed too.
    sqlite3_prepare_v2(f.db.handle(), "select * from T", -1, &st, nullptr);
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < kCols; ++c) {
        // SQLite types each value rather than the column, so the type is asked per value; anything
        // that is not a float takes the text path.
        if (sqlite3_column_type(st, c) == SQLITE_FLOAT)
          sum += sqlite3_column_double(st, c);
        else
          sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c)).size();
      }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawStepRead)->Unit(benchmark::kMillisecond);

// The table again as the project database keeps its rows: with a row
// version that a trigger raises on any change.
Fixture& versionedFixture() {
  static Fixture* f = [] {
    Fixture& base = fixture();
    // The default gives every copied row version 0. The first update raises it to ((0 >> 20) + 1)
    // << 20 = 1048576, the next to 2097152, always with the low 20 bits clear. The WHEN clause
    // lets the trigger act only if the update left ROWVER alone, so its own UPDATE does not call
    // for another.
    base.db.Execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS V AS SELECT * FROM T;"
                       "ALTER TABLE V ADD COLUMN ROWVER INTEGER NOT NULL DEFAULT 0;"
                       "CREATE TRIGGER IF NOT EXISTS V_rowver AFTER UPDATE ON V WHEN NEW.ROWVER IS OLD.ROWVER "
                       "BEGIN UPDATE V SET ROWVER = ((OLD.ROWVER >> 20) + 1) << 20 WHERE rowid = NEW.rowid; END;"));
    return &base;
  }();
  return *f;
}

void BM_RecordsetReadVersioned(benchmark::State& state) { readThroughRecordset(state, versionedFixture(), "V"); }
BENCHMARK(BM_RecordsetReadVersioned)->Unit(benchmark::kMillisecond);

// A grid's write of one row it shows: one reading changed, the row written
// back resting on the row as read, and read again.
void BM_SingleRowWrite(benchmark::State& state) {
  Fixture& f = versionedFixture();
  CADORecordset rs(&f.db);
  rs.Open(QStringLiteral("select * from V where rowid <= 200"));
  int n = 0;
  for (auto _ : state) {
    // Walks the 200 rows in turn and starts over: n = 200 is row 0 again.
    rs.SetAbsolutePosition(n % 200);
    // Within one run a row gets a new value at each visit (row 0 gets 0, then 100, then 200), so
    // the write is a real change.
    rs.SetFieldValue(1, n * 0.5);
    if (!rs.Update()) state.SkipWithError("write refused");
    ++n;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SingleRowWrite)->Unit(benchmark::kMicrosecond);

void BM_Insert10kInOneTransaction(benchmark::State& state) {
  Fixture& f = fixture();
  // The library may call this function several times while it settles the iteration count, and the
  // table outlives each call.
  f.db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS I (GCSY INTEGER, ZKBH TEXT, SYBH TEXT, HSL REAL)"));
  for (auto _ : state) {
    // Empties the table so that each iteration inserts into the same state. It runs before the
    // transaction begins, and its time is part of the result.
    f.db.Execute(QStringLiteral("DELETE FROM I"));
    f.db.BeginTransaction();
    CADOCommand ins(&f.db, QStringLiteral("INSERT INTO I VALUES (?, ?, ?, ?)"));
    for (int r = 0; r < 10000; ++r) {
      // One command serves all 10,000 rows with fresh parameters; r = 25 gives 1, "ZK2", "5",
      // 6.25.
      ins.SetParameters({1, QStringLiteral("ZK%1").arg(r / 10), QString::number(r % 10), r * 0.25});
      ins.Execute();
    }
    f.db.CommitTransaction();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Insert10kInOneTransaction)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  keepReleasedMemoryForReuse();  // as the programs do at start
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
