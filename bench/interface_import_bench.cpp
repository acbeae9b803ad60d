// Importing a standard triaxial interface file of 500 specimens, each with
// three confining-pressure stages of 200 shear readings (consolidated
// undrained, 300,000 readings), against inserting the same rows with the
// same derived values directly in one transaction. The import parses the
// file, checks every number and looks every row up before it writes it; it
// should stay within about three times the plain inserts.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "common/Schema.h"
#include "peda/interface/InterfaceImporter.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TriaxialFile.h"

namespace {

constexpr int kSpecimens = 500;
constexpr int kStages = 3;
constexpr int kReadings = 200;

// Both benchmarks take their readings from this function and pore(), so the file and the direct
// inserts hold the same values. Readings count from 1: reading 1 gives 2.75 and reading 200 gives
// 152.
double deviator(int reading) { return 2.0 + 0.75 * reading; }
// It stays well below the smallest confining pressure: at most 25 at reading 200 against 100, so
// the effective minor stress is at least 75 and the ratio e1 / e3 never divides by zero.
double pore(int reading) { return 5.0 + 0.1 * reading; }

struct Installation {
  QTemporaryDir dir;
  QString project, config, pristineProject, pristineConfig, file;

  Installation() {
    QDir(dir.path()).mkpath(QStringLiteral("database"));
    QString error;
    if (!common::createMissingDatabases(dir.path(), &error)) qFatal("%s", qPrintable(error));
    project = dir.filePath(QStringLiteral("database/PEDA.db"));
    config = dir.filePath(QStringLiteral("database/PEDC.db"));
    pristineProject = dir.filePath(QStringLiteral("pristine-project.db"));
    pristineConfig = dir.filePath(QStringLiteral("pristine-config.db"));
    // The copies are taken before any row is inserted, so reset() can bring back the same starting
    // state for each iteration.
    QFile::copy(project, pristineProject);
    QFile::copy(config, pristineConfig);

    file = dir.filePath(QStringLiteral("三轴.xml"));
    // The stream is closed when the constructor ends, which flushes the text before an importer
    // opens the file.
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) qFatal("cannot write the file");
    out.write(triaxialFileHead());
    for (int s = 0; s < kSpecimens; ++s) out.write(triaxialSpecimen(s, kStages, kReadings, deviator, pore));
    out.write(triaxialFileTail());
  }

  // Both connections are closed before their files are replaced, and the old files are removed
  // first because QFile::copy does not overwrite an existing file.
  void reset(CADODataBase& p, CADODataBase& c) {
    p.Close();
    c.Close();
    QFile::remove(project);
    QFile::remove(config);
    QFile::copy(pristineProject, project);
    QFile::copy(pristineConfig, config);
    if (!p.Open(project) || !c.Open(config)) qFatal("cannot open the databases");
  }
};

Installation& installation() {
  // Built on the first call, which both benchmarks make before their loops, so creating the
  // databases and the file is not timed.
  static Installation i;
  return i;
}

void BM_ImportTriaxialFile(benchmark::State& state) {
  Installation& in = installation();
  CADODataBase project, config;
  for (auto _ : state) {
    state.PauseTiming();
    in.reset(project, config);
    // Made anew in each iteration and destroyed at its end, before the next reset() closes the
    // databases it was given.
    CInterfaceImporter importer(&project, &config);
    importer.SetXmlPath(in.file);
    importer.SetUpdateMode(1);
    importer.SetCurrentProject(QStringLiteral("-1"), 0);
    state.ResumeTiming();
    if (importer.ImportTriaxial() != 1) state.SkipWithError(qPrintable(importer.Boxes().join(QLatin1Char('\n'))));
  }
  state.counters["readings"] = kSpecimens * kStages * kReadings;
}

void BM_InsertSameRowsDirectly(benchmark::State& state) {
  Installation& in = installation();
  CADODataBase project, config;
  for (auto _ : state) {
    state.PauseTiming();
    in.reset(project, config);
    state.ResumeTiming();
    project.BeginTransaction();
    config.BeginTransaction();
    config.Execute(QStringLiteral("INSERT INTO SZYQ (PZBZ, SZY_BH, SZY_H) VALUES (0, 'SZ-1', 'SZ-1')"));
    project.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCBZ) VALUES ('B-1', '0')"));
    // Read straight after the GongCheng insert, as a later insert on this connection would change
    // it. Every project row below carries it as GCSY.
    const qint64 id = project.GetLastInsertId();
    // The commands are built once per iteration and run again with new values. The first three
    // placeholders are always the specimen's key, in the order of the list below.
    CADOCommand specimen(&project, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SYSD, ZKH, SY_GJBP) VALUES (?, ?, ?, 0, ?, -1)"));
    CADOCommand summary(&project, QStringLiteral("INSERT INTO SanZhou (GCSY, ZKBH, SYBH, SZ_GJNPS_SZY, SZ_SYDATE) VALUES (?, ?, ?, 'SZ-1', '2026-12-01')"));
    CADOCommand settings(&project, QStringLiteral("INSERT INTO SanZouRec (GCSY, ZKBH, SYBH, SZ_SYFF, SZ_JQSL, SZ_GHXS) VALUES (?, ?, ?, '固结不排水', 0.08, 1.5)"));
    CADOCommand back(&project, QStringLiteral("INSERT INTO SanZouFyl (GCSY, ZKBH, SYBH, SZ_SYFF, SZ_FYL_WY, SZ_FYL_FYL) VALUES (?, ?, ?, '固结不排水', ?, 20)"));
    CADOCommand drained(&project, QStringLiteral("INSERT INTO SanZouGjps (GCSY, ZKBH, SYBH, SZ_SYFF, SZ_GJPS_WY, SZ_GJPS_PSL, SZ_GJPS_GJXCL) VALUES (?, ?, ?, '固结不排水', ?, 2.5, 0.3)"));
    CADOCommand density(&project, QStringLiteral("INSERT INTO SanZouMiDu (GCSY, ZKBH, SYBH, SZ_SYFF, SZ_MD_WY, SZ_MD_SYZJS, SZ_MD_SYZJZ, SZ_MD_SYZJX, SZ_MD_SYGD, SZ_MD_MD) VALUES (?, ?, ?, '固结不排水', ?, 3.91, 3.91, 3.91, 8, 1.95)"));
    CADOCommand moisture(&project, QStringLiteral("INSERT INTO SanZouHsl (GCSY, ZKBH, SYBH, SZ_SYFF, SZ_HSL_SYQH, SZ_HSL_WY, SZ_HSL_HSL) VALUES (?, ?, ?, '固结不排水', 0, ?, 24.5)"));
    CADOCommand reading(&project, QStringLiteral("INSERT INTO SanZouGjNpsJq (GCSY, ZKBH, SYBH, SYXH, SZ_JQ_WY, SZ_JQ_ZXBX, SZ_JQ_ZXYB, SZ_JQ_GHDS, SZ_JQ_KXSYL, SZ_JQ_YLC, SZ_JQ_DYL, SZ_JQ_YXDYL, SZ_JQ_YXXYL, SZ_JQ_YLB, SZ_JQ_YXYLH, SZ_JQ_YXYLC, SZ_JQ_SFFZ, SZ_JQ_SYCY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, -1)"));
    bool ok = true;
    for (int s = 0; s < kSpecimens; ++s) {
      // Ten specimens share a ZKBH: s = 14 gives ZK1 and 5, and the ZKH value ZK15.
      const QVariantList key{id, QStringLiteral("ZK%1").arg(s / 10), QString::number(s % 10 + 1)};
      specimen.SetParameters(key + QVariantList{key[1].toString() + key[2].toString()});
      summary.SetParameters(key);
      settings.SetParameters(key);
      // After a first failure the short circuit skips the remaining inserts, and the error is
      // reported after the commits.
      ok = ok && specimen.Execute() && summary.Execute() && settings.Execute();
      // Runs on through the stages: the second starts at 201 and the third ends at 600.
      int number = 0;
      for (int g = 1; g <= kStages; ++g) {
        const double s3 = 100.0 * g;
        // These four take the same parameters, the key and the stage's pressure, so one loop
        // serves them.
        for (CADOCommand* c : {&back, &drained, &density, &moisture}) {
          c->SetParameters(key + QVariantList{s3});
          ok = ok && c->Execute();
        }
        for (int r = 1; r <= kReadings; ++r) {
          // For g = 1 and r = 4: q = 5, u = 5.4, s1 = 105, e1 = 99.6 and e3 = 94.6; the strain is
          // 16 * 0.1 / 8 = 0.2.
          const double q = deviator(r), u = pore(r), s1 = s3 + q, e1 = s1 - u, e3 = s3 - u;
          reading.SetParameters(key + QVariantList{++number, s3, r * 4, r * 4 * 0.1 / 8.0, r, u, q, s1, e1, e3, e1 / e3,
                                                   (e1 + e3) * 0.5, (e1 - e3) * 0.5});
          ok = ok && reading.Execute();
        }
      }
    }
    // The commits are inside the timed part, so the cost of writing to disk counts.
    config.CommitTransaction();
    project.CommitTransaction();
    if (!ok) state.SkipWithError("insert failed");
  }
  state.counters["readings"] = kSpecimens * kStages * kReadings;
}

BENCHMARK(BM_ImportTriaxialFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertSameRowsDirectly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
