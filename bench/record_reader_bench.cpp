// Speed of the moisture record reader against reading the same rows raw: a
// project of 2,500 specimens with two oven-drying determinations each
// (5,000 rows), all chosen. The reader checks the template's expressions,
// binds the specimen pairs, joins the summary and specimen tables and
// formats every value; the raw read runs the same joined SELECT of the same
// columns through sqlite3_step and takes the texts.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "common/Schema.h"
#include "mero/core/CTableModel.h"
#include "mero/gen/RecordReader.h"
#include "mero/gen/ReportDefinitions.h"
#include "platform/ado/ADODataBase.h"

namespace {

// Each specimen has two determinations, so both benchmarks expect twice this number of rows.
constexpr int kSpecimens = 2500;

// The constructor fills both databases in the temporary directory. Afterwards only the paths, the
// chosen pairs and the model are used, and each benchmark opens its own read-only connection to
// the project.
struct Fixture {
  QTemporaryDir dir;
  QString project, config;
  SpecimenList chosen;
  CTableModel model;  // the moisture template's columns

  Fixture() {
    project = dir.path() + QStringLiteral("/PEDA.db");
    config = dir.path() + QStringLiteral("/PEDC.db");
    QString error;
    common::applySchema(project, common::builtInSchemaDir(), common::DbKind::Project, &error);
    common::applySchema(config, common::builtInSchemaDir(), common::DbKind::Config, &error);
    CADODataBase db;
    db.Open(project);
    // Without one transaction around them, each of the loop's 10,000 inserts would commit by
    // itself.
    db.BeginTransaction();
    db.Execute(QStringLiteral("INSERT OR IGNORE INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')"));
    for (int s = 0; s < kSpecimens; ++s) {
      // Ten specimens share each ZKBH and no pair occurs twice: s = 237 gives ZK24 and 8.
      const QString zkbh = QStringLiteral("ZK%1").arg(s / 10 + 1), sybh = QString::number(s % 10 + 1);
      db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL) VALUES (1,?,?,?,?,'ZK',?,-1)"),
                 {zkbh, sybh, QString::number(s), 1.0 + s % 10, s / 10 + 1});
      db.Execute(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (1,?,?,21.5)"), {zkbh, sybh});
      for (int n = 1; n <= 2; ++n)
        db.Execute(QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HH, HSL_HG_HZ, HSL_HG_HZST, "
                                  "HSL_HG_HZGT, HSL_HG_ST, HSL_HG_GT, HSL_HG_HSLREC) VALUES (1,?,?,?,?,20.0,65.32,57.21,45.32,37.21,21.795)"),
                   {zkbh, sybh, n, QStringLiteral("B%1").arg(n)});
      chosen.append({zkbh, sybh});
    }
    db.CommitTransaction();
    CADODataBase c;
    c.Open(config);
    const ReportDefinitions defs(&c, 0);
    HeaderDef h;
    defs.ReadHeader(QStringLiteral("HanShuiLiang"), &h);
    // The header holds its keys as one comma-separated string; the number of keys sets the number
    // of model columns.
    const QStringList keys = h.strKeys.split(QLatin1Char(','));
    model.SetColumnCount(static_cast<int>(keys.size()));
    for (int i = 0; i < keys.size(); ++i) {
      ColumnDef d;
      defs.ReadColumn(keys.at(i), &d);
      // Keys count from 0, the model's columns from 1.
      ApplyColumnDef(d, QStringLiteral("HanShuiLiang"), model.Column(i + 1));
    }
  }
};

// Built on the first call. Both benchmarks call it before their loop, so filling the databases is
// not timed.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_MoistureReader(benchmark::State& state) {
  Fixture& f = fixture();
  ReadOnlyDatabase db;
  db.Open(f.project);
  for (auto _ : state) {
    // Each iteration reads into a fresh copy, so no rows carry over to the next; the copying
    // counts in the measured time.
    CTableModel m = f.model;
    ReadRecordTable(&m, QStringLiteral("HanShuiLiang"), f.chosen, 1, db);
    // Any other count than 5,000 ends the run with an error, so a failed read cannot pass for a
    // fast one.
    if (m.m_nRows != 2 * kSpecimens) state.SkipWithError("rows");
  }
}
BENCHMARK(BM_MoistureReader)->Unit(benchmark::kMillisecond);

void BM_RawRead(benchmark::State& state) {
  Fixture& f = fixture();
  ReadOnlyDatabase db;
  db.Open(f.project);
  QStringList expressions;
  for (int c = 1; c <= f.model.m_nColumns; ++c) expressions << f.model.Column(c)->m_strSql;
  // The SQL and the JSON list are made before the loop, so an iteration pays only for preparing,
  // binding, stepping and copying texts.
  const QByteArray sql = BuildRecordSql(*FindRecordTableQuery(QStringLiteral("HanShuiLiang")), expressions).toUtf8();
  const QByteArray json = SpecimenListJson(f.chosen);
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, 1);
    // SQLITE_STATIC lets SQLite use the bytes without copying them; json outlives each statement,
    // which is finalised within its iteration.
    sqlite3_bind_text(stmt, 2, json.constData(), static_cast<int>(json.size()), SQLITE_STATIC);
    QStringList texts;
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        // A NULL column comes back as a null pointer; the null string keeps one entry per column.
        texts.append(t ? QString::fromUtf8(t) : QString());
      }
      ++rows;
    }
    sqlite3_finalize(stmt);
    if (rows != 2 * kSpecimens) state.SkipWithError("rows");
    benchmark::DoNotOptimize(texts);
  }
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
