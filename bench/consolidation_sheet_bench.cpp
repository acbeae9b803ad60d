// The t90 sheet of the consolidation test: counting the pages (with the
// sheet-wide ranges over every specimen and load step) and drawing page 1,
// for a project of 100 specimens against one of 10, each with 8 load steps
// of 20 time readings. The work should grow with the readings (a ratio near
// 10), never with their product.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "common/Schema.h"
#include "peda/app/CPEDAApp.h"
#include "peda/core/PedaGlobals.h"
#include "peda/results/CCurveSheetDxf.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"

namespace {

int fill(CADODataBase& db, const QString& number, int specimens) {
  db.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES (?, '固结工程')"), {number});
  const int project = int(db.GetLastInsertId());
  db.BeginTransaction();
  CADOCommand specimen(&db, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_GJSY) "
                                           "VALUES (?, ?, ?, ?, ?, 'ZK', ?, -1)"));
  CADOCommand reading(&db, QStringLiteral("INSERT INTO GuJieXSRec (GCSY, ZKBH, SYBH, GJ_GJYL, GJ_GJSJXH, GJ_JGSJ, GJ_TYBX) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"));
  const double times[20] = {0.1, 0.25, 1, 2.25, 4, 6.25, 9, 12.25, 16, 20.25, 25, 30.25, 36, 42.25, 49, 64, 100, 200, 400, 1440};
  for (int i = 0; i < specimens; ++i) {
    const QString zk = QStringLiteral("ZK%1").arg(i / 10);
    const QString sy = QString::number(i % 10 + 1);
    specimen.SetParameters({project, zk, sy, zk + QLatin1Char('-') + sy, 0.5 * i, i / 10});
    specimen.Execute();
    for (int s = 0; s < 8; ++s)
      for (int k = 0; k < 20; ++k) {
        reading.SetParameters({project, zk, sy, 50.0 * (1 << s), k + 1, QString::number(times[k]), 0.05 + 0.3 * std::sqrt(times[k] / 1440.0)});
        reading.Execute();
      }
  }
  db.CommitTransaction();
  return project;
}

struct Installation {
  QTemporaryDir dir;
  std::unique_ptr<CPEDAApp> app;
  int large = -1, small = -1;

  Installation() {
    qputenv("PEDA_HOME", dir.path().toLocal8Bit());
    for (const char* sub : {"database", "Output"}) QDir(dir.path()).mkpath(QString::fromLatin1(sub));
    QString error;
    if (!common::createMissingDatabases(dir.path(), &error)) qFatal("%s", qPrintable(error));
    app = std::make_unique<CPEDAApp>();
    app->m_strIniPath = dir.filePath(QStringLiteral("PEDA.CFG"));
    QFile(app->m_strIniPath).open(QIODevice::WriteOnly);
    // The sheet reads its kind and layout from the settings: t90, 4 × 2 charts a page.
    profile::writeString(QStringLiteral("PRINT"), QStringLiteral("GJ_QXLX"), QStringLiteral("2"), app->m_strIniPath);
    profile::writeString(QStringLiteral("PRINT"), QStringLiteral("GJ_Row"), QStringLiteral("4"), app->m_strIniPath);
    profile::writeString(QStringLiteral("PRINT"), QStringLiteral("GJ_Col"), QStringLiteral("2"), app->m_strIniPath);
    if (!app->ConnectDatabases()) qFatal("no databases");
    { OpenProject shown = theApp().Project(); shown.configSet = 0; theApp().SetProject(shown); }
    large = fill(app->m_dbProject, QStringLiteral("L-100"), 100);
    small = fill(app->m_dbProject, QStringLiteral("S-10"), 10);
  }
};

Installation& installation() {
  static Installation i;
  return i;
}

void sheetOf(benchmark::State& state, int project) {
  installation();
  { OpenProject shown = theApp().Project(); shown.id = project; theApp().SetProject(shown); }
  for (auto _ : state) {
    CCurveSheetDxf sheet;
    sheet.DrawPage(32811, true, true);
    if (sheet.m_nPageCount < 1) state.SkipWithError("no pages");
  }
}

void BM_T90Sheet100Specimens(benchmark::State& state) { sheetOf(state, installation().large); }
void BM_T90Sheet10Specimens(benchmark::State& state) { sheetOf(state, installation().small); }

BENCHMARK(BM_T90Sheet100Specimens)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_T90Sheet10Specimens)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
