// Backing up a large project and restoring the backup over it: 50,000
// specimens with eight moisture determinations each (400,000 rows) and a
// moisture result each. The restore should take memory bounded by a slice
// of rows, not the project (the counter peak_MB: the process's resident
// high-water mark over what it held before, reset before each run; the
// largest of the runs), and
// time that grows with the rows.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "peda/project/ProjectMaintenance.h"
#include "platform/ui/MessageBox.h"
#include "support/PedaInstallation.h"

namespace {

constexpr int kSpecimens = 50000;
constexpr int kDeterminations = 8;

qint64 statusKb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

// Returns what the heap holds free to the system first, so that memory a
// run reuses from an earlier one counts as the run's own.
void resetPeak() {
  malloc_trim(0);
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// An installation holding the project and its backup, made once.
struct Installation : PedaInstallation {
  QString backup;
  int project = -1;

  Installation() {
    CADODataBase& db = app->m_dbProject;
    project = AddProject(QStringLiteral("B-1"), QStringLiteral("大工程"));
    Open(project);
    CADOCommand record(
        &db, QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HH, HSL_HG_HZ, HSL_HG_HZST, "
                            "HSL_HG_HZGT, HSL_HG_HSLREC) VALUES (?, ?, ?, ?, ?, 20.0, 60.5, 52.25, 25.58)"));
    CADOCommand result(&db,
                       QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, ?, ?, 25.4)"));
    AddSpecimens(db, project, 0, kSpecimens, QStringLiteral("SY_HSL"), [&](const QString& zk, const QString& sy) {
      for (int k = 1; k <= kDeterminations; ++k) {
        record.SetParameters({project, zk, sy, k, QStringLiteral("H%1").arg(k)});
        record.Execute();
      }
      result.SetParameters({project, zk, sy});
      result.Execute();
    });
    ProjectMaintenance pm;
    if (!pm.BackupProjectsTo({ProjectRef{project, QStringLiteral("B-1"), QStringLiteral("大工程")}},
                             dir.filePath(QStringLiteral("Output"))))
      qFatal("backup failed");
    backup = pm.WrittenFiles().value(0);
    // Every restore replaces the project: the question is answered yes.
    ui::setMessageBoxHandler([](const QString&, const QString&, unsigned) { return IDYES; });
  }
};

Installation& installation() {
  static Installation i;
  return i;
}

void BM_RestoreOverItself(benchmark::State& state) {
  Installation& in = installation();
  double peak = 0;
  for (auto _ : state) {
    resetPeak();
    const qint64 before = statusKb("VmRSS:");
    ProjectMaintenance pm;
    if (!pm.RestoreProjectFiles({in.backup})) state.SkipWithError("restore failed");
    peak = std::max(peak, double(statusKb("VmHWM:") - before) / 1024.0);
  }
  state.counters["peak_MB"] = peak;
}

void BM_BackupProject(benchmark::State& state) {
  Installation& in = installation();
  double peak = 0;
  for (auto _ : state) {
    resetPeak();
    const qint64 before = statusKb("VmRSS:");
    ProjectMaintenance pm;
    if (!pm.BackupProjectsTo({ProjectRef{in.project, QStringLiteral("B-1"), QStringLiteral("大工程")}},
                             in.dir.filePath(QStringLiteral("Output/again"))))
      state.SkipWithError("backup failed");
    peak = std::max(peak, double(statusKb("VmHWM:") - before) / 1024.0);
  }
  state.counters["peak_MB"] = peak;
}

BENCHMARK(BM_RestoreOverItself)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BackupProject)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QDir().mkpath(installation().dir.filePath(QStringLiteral("Output/again")));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
