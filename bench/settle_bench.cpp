// Storing many specimens' readings in one transaction, as an instrument
// import or a restore of typed readings does: each specimen has 25 direct
// shear readings, and the commit works out every specimen's stresses and
// line. Against the same rows stored with settling turned off. The settled
// store should grow with the rows (the arg: specimens), not with their
// product: doubling the specimens should about double the time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <optional>

#include "peda/app/CPEDAApp.h"
#include "platform/ado/ADODataBase.h"
#include "support/PedaInstallation.h"

namespace {

constexpr int kReadingsEach = 25;

struct Installation : PedaInstallation {
  int project = AddProject(QStringLiteral("S-1"), QStringLiteral("直剪读入"));
  Installation() { Open(project); }
};

Installation& installation() {
  static Installation i;
  return i;
}

// Stores `specimens` specimens with their readings in one transaction.
bool store(CADODataBase& db, int project, int specimens) {
  db.BeginTransaction();
  CADOCommand specimen(&db, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SY_ZJ) VALUES (?, 'ZK1', ?, -1)"));
  CADOCommand reading(&db, QStringLiteral("INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYXH, ZJ_CZYL, ZJ_SYMJ, "
                                          "ZJ_LLHDS) VALUES (?, 'ZK1', ?, '快剪', ?, ?, 30, ?)"));
  for (int i = 1; i <= specimens; ++i) {
    const QString sy = QString::number(i);
    specimen.SetParameters({project, sy});
    if (!specimen.Execute()) return false;
    for (int k = 0; k < kReadingsEach; ++k) {
      reading.SetParameters({project, sy, k + 1, 100 * (k % 4 + 1), 20 + k});
      if (!reading.Execute()) return false;
    }
  }
  return db.CommitTransaction();
}

void clear(CADODataBase& db, int project) {
  const CADOSettleSuspended quiet(db);
  for (const char* table : {"ZhiJianRec", "ZhiJian", "ShiYang"})
    db.Execute(QStringLiteral("DELETE FROM %1 WHERE GCSY = ?").arg(QLatin1String(table)), {project});
}

// Stores the arg's specimens, settled or with settling turned off.
void BM_Store(benchmark::State& state, bool settled) {
  Installation& in = installation();
  CADODataBase& db = in.app->m_dbProject;
  for (auto _ : state) {
    state.PauseTiming();
    clear(db, in.project);
    state.ResumeTiming();
    std::optional<CADOSettleSuspended> quiet;
    if (!settled) quiet.emplace(db);
    if (!store(db, in.project, int(state.range(0)))) state.SkipWithError(qPrintable(db.GetLastError()));
  }
}

BENCHMARK_CAPTURE(BM_Store, settled, true)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Store, unsettled, false)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
