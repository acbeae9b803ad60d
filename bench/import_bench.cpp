// Importing a project backup into an open project (6,000 backup specimens,
// half of them already in the open project of 3,000, with two moisture
// determinations and a moisture result each) against copying the same rows
// with one INSERT ... SELECT per table into the same database. The import
// matches every row by key; it should stay within a few times the plain copy
// and grow with the rows, not with their product.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include "peda/project/ProjectMaintenance.h"
#include "support/PedaInstallation.h"

namespace {

constexpr int kBackupSpecimens = 6000;
constexpr int kOpenSpecimens = 3000;

void fill(CADODataBase& db, int project, int first, int count) {
  CADOCommand record(&db, QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HZ, HSL_HG_HZST, HSL_HG_HZGT) "
                                         "VALUES (?, ?, ?, ?, 20.0, 60.5, 52.25)"));
  CADOCommand result(&db, QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, ?, ?, 25.4)"));
  AddSpecimens(db, project, first, count, QStringLiteral("SY_HSL"), [&](const QString& zk, const QString& sy) {
    for (int k = 1; k <= 2; ++k) {
      record.SetParameters({project, zk, sy, k});
      record.Execute();
    }
    result.SetParameters({project, zk, sy});
    result.Execute();
  });
}

// An installation with the backup file and the open project, set up once.
struct Installation : PedaInstallation {
  QString backup, pristine;
  int open = -1;

  Installation() {
    CADODataBase& db = app->m_dbProject;

    const int b = AddProject(QStringLiteral("B-1"), QStringLiteral("备份工程"));
    fill(db, b, kOpenSpecimens / 2, kBackupSpecimens);
    ProjectMaintenance pm;
    if (!pm.BackupProjectsTo({ProjectRef{b, QStringLiteral("B-1"), QStringLiteral("备份工程")}}, dir.filePath(QStringLiteral("Output"))))
      qFatal("backup failed");
    backup = pm.WrittenFiles().value(0);
    pm.DeleteProject(b);

    open = AddProject(QStringLiteral("P-1"), QStringLiteral("当前工程"));
    fill(db, open, 0, kOpenSpecimens);
    Open(open);
    db.Close();
    pristine = dir.filePath(QStringLiteral("pristine.db"));
    QFile::copy(dir.filePath(QStringLiteral("database/PEDA.db")), pristine);
  }

  // The project database as it was before any run.
  void reset() {
    CADODataBase& db = app->m_dbProject;
    db.Close();
    const QString path = dir.filePath(QStringLiteral("database/PEDA.db"));
    QFile::remove(path);
    QFile::copy(pristine, path);
    db.Open(CADODataBase::ConnectionString(path));
    Open(open);
  }
};

Installation& installation() {
  static Installation i;
  return i;
}

void BM_ImportBackup(benchmark::State& state) {
  Installation& in = installation();
  for (auto _ : state) {
    state.PauseTiming();
    in.reset();
    ProjectMaintenance pm;
    pm.m_askOverwrite = [] { return false; };
    state.ResumeTiming();
    if (!pm.ImportFrom(in.backup)) state.SkipWithError("import failed");
  }
}

void BM_InsertSelectSameRows(benchmark::State& state) {
  Installation& in = installation();
  for (auto _ : state) {
    state.PauseTiming();
    in.reset();
    CADODataBase& db = in.app->m_dbProject;
    // The copy goes into a project of its own, which the database needs for its specimens.
    db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (?, 'C-1')"), {in.open + 1});
    state.ResumeTiming();
    // The plain copy is SQLite's own work alone: no result is worked out from it.
    const CADOSettleSuspended plain(db);
    db.Attach(in.backup, QStringLiteral("bak"));
    db.BeginTransaction();
    for (const char* table : {"ShiYang", "HanShuiLvHGRec", "HanShuiLv"}) {
      const QString t = QString::fromLatin1(table);
      QStringList cols = db.GetFieldNames(t);
      cols.removeAll(QStringLiteral("GCSY"));
      const QString list = cols.join(QStringLiteral(", "));
      // The open project's keys are taken apart so that no row collides with a unique key.
      if (!db.Execute(QStringLiteral("INSERT INTO main.%1 (GCSY, %2) SELECT ?, %2 FROM bak.%1").arg(t, list), {in.open + 1}))
        state.SkipWithError(qPrintable(db.GetLastError()));
    }
    db.CommitTransaction();
    db.Detach(QStringLiteral("bak"));
  }
}

BENCHMARK(BM_ImportBackup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertSelectSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
