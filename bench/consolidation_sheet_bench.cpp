// The t90 sheet of the consolidation test: counting the pages (with the
// sheet-wide ranges over every specimen and load step) and drawing page 1,
// for a project of 100 specimens against one of 10, each with 8 load steps
// of 20 time readings. The work should grow with the readings (a ratio near
// 10), never with their product.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <memory>

#include "peda/results/CCurveSheetDxf.h"
#include "platform/profile/Profile.h"
#include "support/PedaInstallation.h"

namespace {

int fill(PedaInstallation& in, const QString& number, int specimens) {
  CADODataBase& db = in.app->m_dbProject;
  const int project = in.AddProject(number, QStringLiteral("固结工程"));
  CADOCommand reading(&db, QStringLiteral("INSERT INTO GuJieXSRec (GCSY, ZKBH, SYBH, GJ_GJYL, GJ_GJSJXH, GJ_JGSJ, GJ_TYBX) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"));
  const double times[20] = {0.1, 0.25, 1, 2.25, 4, 6.25, 9, 12.25, 16, 20.25, 25, 30.25, 36, 42.25, 49, 64, 100, 200, 400, 1440};
  AddSpecimens(db, project, 0, specimens, QStringLiteral("SY_GJSY"), [&](const QString& zk, const QString& sy) {
    for (int s = 0; s < 8; ++s)
      for (int k = 0; k < 20; ++k) {
        reading.SetParameters({project, zk, sy, 50.0 * (1 << s), k + 1, QString::number(times[k]), 0.05 + 0.3 * std::sqrt(times[k] / 1440.0)});
        reading.Execute();
      }
  });
  return project;
}

struct Installation : PedaInstallation {
  int large = -1, small = -1;

  Installation()
      : PedaInstallation([](const QString& settings) {
          // The sheet reads its kind and layout from the settings: t90, 4 × 2 charts a page.
          profile::writeString(QStringLiteral("PRINT"), QStringLiteral("GJ_QXLX"), QStringLiteral("2"), settings);
          profile::writeString(QStringLiteral("PRINT"), QStringLiteral("GJ_Row"), QStringLiteral("4"), settings);
          profile::writeString(QStringLiteral("PRINT"), QStringLiteral("GJ_Col"), QStringLiteral("2"), settings);
        }) {
    large = fill(*this, QStringLiteral("L-100"), 100);
    small = fill(*this, QStringLiteral("S-10"), 10);
  }
};

Installation& installation() {
  static Installation i;
  return i;
}

void sheetOf(benchmark::State& state, int project) {
  installation().Open(project);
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
