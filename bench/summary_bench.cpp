// Rebuilding the results summary of a project of 5,000 specimens (moisture,
// density, specific gravity, limits and grading each), evening its grading
// and filling the summary table's model from the shipped definitions, against
// reading the same rows raw with sqlite3_step. The rebuild is a fixed number of set-based statements plus
// the naming and grading passes; it should stay under a second.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "common/Schema.h"
#include "mero/core/CTableModel.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/summary/CSummaryBuilder.h"
#include "mero/summary/SummaryReaders.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace {
// One lazily built fixture serves both benchmarks: it creates the databases from the schema, takes
// the model's columns and the raw query's select list from the same definitions, and stores the
// specimens. The first benchmark builds the summary rows in that database, then reads them back
// through a second, read-only connection. The second steps through a join starting at ShiYangHZ, a
// table the fixture itself does not fill, so the rebuild has to stay registered ahead of it.
constexpr int kSpecimens = 5000;
// Members are destroyed in reverse order, so dir comes first to keep the folder in place until
// both database objects are gone.
struct Fixture {
  QTemporaryDir dir;
  CADODataBase db;
  CADODataBase config;
  CTableModel model;  // the summary table's columns as the template gives them
  SpecimenList specimens;
  QByteArray rawQuery;  // the same rows and columns, for the raw read
  int project = 1;
  Fixture() {
    QString error;
    common::createMissingDatabases(dir.path(), &error);
    db.Open(dir.filePath(QStringLiteral("database/PEDA.db")));
    config.Open(dir.filePath(QStringLiteral("database/PEDC.db")));
    const ReportDefinitions defs(&config, 0);
    HeaderDef h;
    defs.ReadHeader(QStringLiteral("HuiZongBiao"), &h);
    const QStringList keys = h.strKeys.split(QLatin1Char(','));
    QStringList columns;
    model.SetColumnCount(static_cast<int>(keys.size()));
    // Model columns count from 1 and the key list from 0, hence c - 1; columns collects the SQL
    // expressions in the same order.
    for (int c = 1; c <= keys.size(); ++c) {
      ColumnDef d;
      defs.ReadColumn(keys.at(c - 1), &d);
      ApplyColumnDef(d, QStringLiteral("HuiZongBiao"), model.Column(c));
      columns << d.strSql;
    }
    // The inner join leaves out summary rows without a specimen, while the left join keeps those
    // without a ShiYangHZ2 row and gives NULL there.
    rawQuery = QStringLiteral("SELECT %1 FROM ShiYangHZ JOIN ShiYang ON ShiYang.GCSY = ShiYangHZ.GCSY AND ShiYang.ZKBH = ShiYangHZ.ZKBH "
                              "AND ShiYang.SYBH = ShiYangHZ.SYBH LEFT JOIN ShiYangHZ2 ON ShiYangHZ2.GCSY = ShiYangHZ.GCSY AND "
                              "ShiYangHZ2.ZKBH = ShiYangHZ.ZKBH AND ShiYangHZ2.SYBH = ShiYangHZ.SYBH WHERE ShiYangHZ.GCSY = ? "
                              "ORDER BY ShiYang.ZKH, ShiYang.ZKV, ShiYang.SYSD")
                   .arg(columns.join(QStringLiteral(", ")))
                   .toUtf8();
    db.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH) VALUES ('B-1')"));
    // Read before any further insert, since the specimen inserts would replace the last id.
    project = static_cast<int>(db.GetLastInsertId());
    // Without one transaction SQLite would commit each of the 30,000 inserts (six for each
    // specimen) separately.
    db.BeginTransaction();
    CADOCommand specimen(&db, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL, SY_MIDU, SY_BZ, "
                                             "SY_JXHSL, SY_KFSX) VALUES (?, ?, ?, ?, ?, 'ZK', ?, -1, -1, -1, -1, -1)"));
    CADOCommand w(&db, QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, ?, ?, ?)"));
    CADOCommand rho(&db, QStringLiteral("INSERT INTO MiDu (GCSY, ZKBH, SYBH, MD_MDV) VALUES (?, ?, ?, 1.92)"));
    CADOCommand gs(&db, QStringLiteral("INSERT INTO BiZhong (GCSY, ZKBH, SYBH, BZ_BZV) VALUES (?, ?, ?, 2.71)"));
    CADOCommand lim(&db, QStringLiteral("INSERT INTO JieXianHanShuiLv (GCSY, ZKBH, SYBH, JXHS_YXZ, JXHS_SXZ, JXHS_SXZS) VALUES (?, ?, ?, 34.5, 19.2, 15.3)"));
    // The seven fractions add up to 99.99, not 100.
    CADOCommand kf(&db, QStringLiteral("INSERT INTO KeFen (GCSY, ZKBH, SYBH, KL2, KL_5, KL_25, KL_075, KL_05, KL_005, KL0) "
                                       "VALUES (?, ?, ?, 5.0, 10.0, 20.0, 25.0, 15.0, 14.99, 10.0)"));
    for (int i = 0; i < kSpecimens; ++i) {
      // Ten specimens a borehole: i = 27 gives ZK2, specimen 8, number ZK2-8, depth 3.5 and ZKV 2.
      const QString zk = QStringLiteral("ZK%1").arg(i / 10);
      const QString sy = QString::number(i % 10 + 1);
      specimens.append({zk, sy});
      specimen.SetParameters({project, zk, sy, zk + QLatin1Char('-') + sy, 0.5 * (i % 10), i / 10});
      specimen.Execute();
      w.SetParameters({project, zk, sy, 20.0 + (i % 15)});
      w.Execute();
      // These four tests hold constant values in their SQL, so the three key parameters are enough
      // for each.
      for (CADOCommand* c : {&rho, &gs, &lim, &kf}) {
        c->SetParameters({project, zk, sy});
        c->Execute();
      }
    }
    db.CommitTransaction();
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_RebuildAndReadSummary(benchmark::State& state) {
  // Fetched ahead of the loop, so building the database is never timed.
  Fixture& f = fixture();
  for (auto _ : state) {
    CSummaryBuilder b(f.db, f.project);
    if (!b.BuildSummary(0) || !b.NormalizeGrading()) state.SkipWithError("rebuild failed");
    ReadOnlyDatabase ro;
    // Each round fills its own copy, leaving the fixture's model without rows; otherwise the row
    // count checked below could include an earlier round's.
    CTableModel model = f.model;
    if (!ro.Open(f.db.GetPath()) || !ReadSummaryRecords(&model, f.specimens, f.project, ro) || model.m_nRows != kSpecimens)
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(model.m_nRows);
  }
  state.SetItemsProcessed(state.iterations() * kSpecimens);
}
BENCHMARK(BM_RebuildAndReadSummary)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawReadSummary(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(f.db.handle(), f.rawQuery.constData(), -1, &st, nullptr) != SQLITE_OK) state.SkipWithError("prepare failed");
    sqlite3_bind_int(st, 1, f.project);
    double sum = 0;
    // Reading every column as a double makes SQLite fetch each value; NULL counts as 0, and the
    // sum itself has no meaning.
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(st); ++c) sum += sqlite3_column_double(st, c);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSpecimens);
}
BENCHMARK(BM_RawReadSummary)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
