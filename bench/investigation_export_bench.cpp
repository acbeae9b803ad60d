// The investigation-program export of a project of 2,000 specimens with
// every section (summary, consolidation summary and load steps, sieve rows,
// direct-shear rows, CU readings, calibration rows) against writing the same
// text from the tables already in memory. Collection reads each table once,
// so it should stay within a small factor of the writing alone and grow with
// the rows.
//
// The export of one specimen from a database that also holds another
// project of 600,000 determinations against the same export from a database
// holding only that specimen: what the export costs, in time and in the
// memory it takes (SQLite's peak while it runs), follows the project, not
// the file.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "common/Schema.h"
#include "peda/interface/CInvestigationExport.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Encoding.h"
#include "support/PedaInstallation.h"

namespace {

constexpr int kSpecimens = 2000;

// A project of `specimens` numbered specimens with every section the
// export writes: each specimen's row, its summary rows, consolidation with
// its load steps, sieve rows, direct-shear rows and CU readings.
void fillProject(CADODataBase& db, int project, int specimens) {
  if (!db.BeginTransaction()) qFatal("%s", qPrintable(db.GetLastError()));
  const auto run = [](CADOCommand& c, const QVariantList& params) {
    c.SetParameters(params);
    if (!c.Execute()) qFatal("%s", qPrintable(c.GetLastError()));
  };
  CADOCommand specimen(&db, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) VALUES (?, ?, ?, ?)"));
  CADOCommand hz(&db, QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYDSD, SYHD, SYLX, SYHSL, SYZLMD, QSYL, SXXS, "
                                     "KLSYFF, KL2, KL_075, KLD60, ZJKJMCJ, ZJKJNJL, SZGJBPSJ, SZGJBPSL, ZYPZL, PZYL, HZPZL) "
                                     "VALUES (?, ?, ?, ?, 0.2, '原状土', 25.4, 1.95, 120, 0.012, '筛析法', 12, 30, 0.2, "
                                     "18.5, 12, 20, 10, 40, 50, 1.5)"));
  CADOCommand hz2(&db, QStringLiteral("INSERT INTO ShiYangHZ2 (GCSY, ZKBH, SYBH, JSYFF, JSYGD, JZZP0, E0, E05, E1, E2, E4, "
                                      "JAVP0_05P0, JESP0_05P0, JT90CV1) VALUES (?, ?, ?, '标准固结', 20, 25, 0.9, 0.85, 0.8, "
                                      "0.75, 0.7, 0.3, 5.1, 1.2)"));
  CADOCommand gj(&db, QStringLiteral("INSERT INTO GuJie (GCSY, ZKBH, SYBH, GJ_YQBH) VALUES (?, ?, ?, 'G1')"));
  CADOCommand step(&db, QStringLiteral("INSERT INTO GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JZXH, GJ_JYYL, GJ_SYZBXL) VALUES (?, ?, ?, ?, ?, ?)"));
  CADOCommand sieve(&db, QStringLiteral("INSERT INTO KeFenSXRec (GCSY, ZKBH, SYBH, KFXS_KJ, KFXS_SUMTZL) VALUES (?, ?, ?, ?, ?)"));
  CADOCommand shear(&db, QStringLiteral("INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYMJ, ZJ_YQBH, ZJ_CZYL, ZJ_LLHDS, ZJ_JYL) "
                                        "VALUES (?, ?, ?, '快剪', 30, 'Z1', ?, 20, 50)"));
  CADOCommand cu(&db, QStringLiteral("INSERT INTO SanZouGjNpsJq (GCSY, ZKBH, SYBH, SYXH, SZ_JQ_WY, SZ_JQ_ZXBX, SZ_JQ_GHDS, SZ_JQ_KXSYL, SZ_JQ_SFFZ) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, 12.5, 0)"));
  for (int i = 0; i < specimens; ++i) {
    const QString zk = QStringLiteral("ZK%1").arg(i / 10), sy = QString::number(i % 10 + 1);
    run(specimen, {project, zk, sy, zk + QLatin1Char('-') + sy});
    run(hz, {project, zk, sy, 0.5 * i});
    run(hz2, {project, zk, sy});
    run(gj, {project, zk, sy});
    for (int k = 1; k <= 8; ++k) run(step, {project, zk, sy, k, 25.0 * (1 << (k - 1)), 0.1 * k});
    for (double kj : {20.0, 10.0, 5.0, 2.0, 0.5, 0.075}) run(sieve, {project, zk, sy, kj, kj * 3});
    for (double p : {100.0, 200.0, 300.0, 400.0}) run(shear, {project, zk, sy, p});
    for (int k = 1; k <= 12; ++k) run(cu, {project, zk, sy, k, 100.0 * ((k - 1) / 4 + 1), 0.2 * k, 5.0 * k});
  }
  if (!db.CommitTransaction()) qFatal("%s", qPrintable(db.GetLastError()));
}

void addConsolidometer(CADODataBase& config) {
  if (!config.Execute(QStringLiteral("INSERT INTO GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) VALUES "
                                     "('G1', 12.5, 0.005, 0), ('G1', 1600, 0.08, 0)")))
    qFatal("%s", qPrintable(config.GetLastError()));
}

struct Installation : PedaInstallation {
  int project = -1;

  Installation() {
    project = AddProject(QStringLiteral("B-1"), QStringLiteral("基准工程"));
    addConsolidometer(app->m_dbConfig);
    fillProject(app->m_dbProject, project, kSpecimens);
    Open(project);
  }
};

Installation& installation() {
  static Installation i;
  return i;
}

std::unique_ptr<CInvestigationExport> exporter() {
  Installation& in = installation();
  auto e = std::make_unique<CInvestigationExport>(&in.app->m_dbProject, &in.app->m_dbConfig, in.project, 0);
  e->m_nKanchaType = 5;
  return e;
}

void BM_CollectAndWrite(benchmark::State& state) {
  // The project is made and read once before the clock runs, as the write
  // from memory below reads it before its own.
  exporter()->CollectData();
  for (auto _ : state) {
    auto e = exporter();
    e->CollectData();
    const QByteArray bytes = text::toGbk(e->BuildText());
    // Every specimen has its line: an export of the header alone would time nothing.
    if (bytes.count('\n') < kSpecimens) state.SkipWithError("the export holds no specimens");
    benchmark::DoNotOptimize(bytes.size());
  }
}
BENCHMARK(BM_CollectAndWrite)->Unit(benchmark::kMillisecond);

void BM_WriteFromMemory(benchmark::State& state) {
  auto e = exporter();
  e->CollectData();
  for (auto _ : state) {
    const QByteArray bytes = text::toGbk(e->BuildText());
    benchmark::DoNotOptimize(bytes.size());
  }
  state.counters["bytes"] = static_cast<double>(text::toGbk(e->BuildText()).size());
}
BENCHMARK(BM_WriteFromMemory)->Unit(benchmark::kMillisecond);

// A project of one specimen with its summary and direct-shear rows, alone
// in its databases or beside another project of `others` determinations.
struct OneSpecimenFiles {
  QTemporaryDir dir;
  CADODataBase project, config;
  int id = -1;
  int large = -1;  // the other project, when there is one

  explicit OneSpecimenFiles(int others) {
    QString error;
    if (!common::createMissingDatabases(dir.path(), &error)) qFatal("%s", qPrintable(error));
    if (!project.Open(dir.filePath(QStringLiteral("database/PEDA.db"))) ||
        !config.Open(dir.filePath(QStringLiteral("database/PEDC.db"))))
      qFatal("no databases");
    project.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('A-1', '一个试样')"));
    id = int(project.GetLastInsertId());
    project.BeginTransaction();
    project.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) VALUES (?, 'ZK1', '1', 'ZK1-1')"),
                    {id});
    project.Execute(QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYDSD, SYHSL, ZJKJMCJ, ZJKJNJL) "
                                   "VALUES (?, 'ZK1', '1', 1.5, 25.4, 18.5, 12)"),
                    {id});
    for (double p : {100.0, 200.0, 300.0, 400.0})
      project.Execute(
          QStringLiteral("INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYMJ, ZJ_CZYL, ZJ_LLHDS, ZJ_JYL) "
                         "VALUES (?, 'ZK1', '1', '快剪', 30, ?, 20, 50)"),
          {id, p});
    if (others > 0) {
      project.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('B-1', '大工程')"));
      const int big = large = int(project.GetLastInsertId());
      CADOCommand specimen(&project,
                           QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) VALUES (?, ?, ?, ?)"));
      CADOCommand reading(
          &project, QStringLiteral("INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYMJ, ZJ_CZYL, ZJ_LLHDS, "
                                   "ZJ_JYL) VALUES (?, ?, ?, '快剪', 30, ?, 20, 50)"));
      constexpr int kPerSpecimen = 10;
      for (int i = 0; i < others / kPerSpecimen; ++i) {
        const QString zk = QStringLiteral("ZK%1").arg(i / 10), sy = QString::number(i % 10 + 1);
        specimen.SetParameters({big, zk, sy, zk + QLatin1Char('-') + sy});
        specimen.Execute();
        for (int k = 1; k <= kPerSpecimen; ++k) {
          reading.SetParameters({big, zk, sy, 100.0 * k});
          reading.Execute();
        }
      }
    }
    if (!project.CommitTransaction()) qFatal("%s", qPrintable(project.GetLastError()));
  }
};

// Made once per size, for every benchmark that reads them.
OneSpecimenFiles& filesBeside(int others) {
  static std::map<int, std::unique_ptr<OneSpecimenFiles>> files;
  auto& f = files[others];
  if (!f) f = std::make_unique<OneSpecimenFiles>(others);
  return *f;
}

void exportOneSpecimen(benchmark::State& state, int others) {
  OneSpecimenFiles* f = &filesBeside(others);
  qint64 peak = 0;
  for (auto _ : state) {
    const qint64 before = sqlite3_memory_used();
    sqlite3_memory_highwater(1);
    CInvestigationExport e(&f->project, &f->config, f->id, 0);
    e.m_nKanchaType = 5;
    e.CollectData();
    if (!e.m_strReadFailure.isEmpty()) state.SkipWithError(qPrintable(e.m_strReadFailure));
    const QByteArray bytes = text::toGbk(e.BuildText());
    benchmark::DoNotOptimize(bytes.size());
    peak = std::max<qint64>(peak, sqlite3_memory_highwater(0) - before);
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  state.counters["file_MB"] = static_cast<double>(QFileInfo(f->project.GetPath()).size()) / (1024.0 * 1024.0);
}

void BM_OneSpecimenBesideALargeProject(benchmark::State& state) { exportOneSpecimen(state, 600'000); }
BENCHMARK(BM_OneSpecimenBesideALargeProject)->Unit(benchmark::kMillisecond);

void BM_OneSpecimenAlone(benchmark::State& state) { exportOneSpecimen(state, 0); }
BENCHMARK(BM_OneSpecimenAlone)->Unit(benchmark::kMillisecond);

// The snapshot of the large project itself: how long another program's
// write may wait while an export of such a project takes its copy.
void BM_SnapshotOfTheLargeProject(benchmark::State& state) {
  OneSpecimenFiles& files = filesBeside(600'000);
  for (auto _ : state) {
    CADODataBase copy;
    if (!copy.OpenCopyOf(files.project, QStringLiteral("GCSY"), {files.large}))
      state.SkipWithError(qPrintable(copy.GetLastError()));
  }
}
BENCHMARK(BM_SnapshotOfTheLargeProject)->Unit(benchmark::kMillisecond);

// Another program's write (one row of the large project, as a user saves
// it) made a while (the argument, in ms) after the snapshot of that project
// has begun: how long it waits (the time of the benchmark; longest_wait_ms
// the longest of the runs). The snapshot lets go of the file between
// slices, so the write waits for one slice, or for the read of one table's
// row order (its index entries of the project) when it comes then; its
// time includes its new beginning after the write. Against the same write
// beside a copy of the project's rows under one read, as a copy of one
// moment took them before.
template <typename Copy>
void writeDuring(benchmark::State& state, Copy copy) {
  OneSpecimenFiles& files = filesBeside(600'000);
  const QByteArray path = files.project.GetPath().toUtf8();
  double longest = 0;
  for (auto _ : state) {
    std::atomic<bool> started{false};
    double waited = -1;
    std::thread writer([&] {
      sqlite3* w = nullptr;
      sqlite3_open_v2(path.constData(), &w, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_busy_timeout(w, 60'000);
      while (!started.load()) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
      const QByteArray sql = "UPDATE ZhiJianRec SET ZJ_JYL = ZJ_JYL + 1 WHERE rowid = "
                             "(SELECT min(rowid) FROM ZhiJianRec WHERE GCSY = " +
                             QByteArray::number(files.large) + ")";
      const auto from = std::chrono::steady_clock::now();
      if (sqlite3_exec(w, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
      sqlite3_close(w);
    });
    started = true;
    const bool ok = copy(files);
    writer.join();
    if (!ok || waited < 0) state.SkipWithError("the copy or the write failed");
    // The benchmark's time is the write's wait.
    state.SetIterationTime(std::max(waited, 0.0) / 1000.0);
    longest = std::max(longest, waited);
  }
  state.counters["longest_wait_ms"] = longest;
}

void BM_WriteDuringTheSnapshot(benchmark::State& state) {
  writeDuring(state, [](OneSpecimenFiles& files) {
    CADODataBase copy;
    return copy.OpenCopyOf(files.project, QStringLiteral("GCSY"), {files.large});
  });
}
BENCHMARK(BM_WriteDuringTheSnapshot)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime()->Arg(50)->Arg(250);

void BM_WriteDuringACopyUnderOneRead(benchmark::State& state) {
  writeDuring(state, [](OneSpecimenFiles& files) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    sqlite3_busy_timeout(db, 60'000);
    const QByteArray attach = "ATTACH 'file:" + files.project.GetPath().toUtf8() + "?mode=ro' AS f";
    const QByteArray copy = "CREATE TABLE r AS SELECT * FROM f.ZhiJianRec WHERE 0; BEGIN; "
                            "INSERT INTO r SELECT * FROM f.ZhiJianRec WHERE GCSY IN (" +
                            QByteArray::number(files.large) + "); COMMIT;";
    const bool ok = sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, copy.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
  });
}
BENCHMARK(BM_WriteDuringACopyUnderOneRead)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime()
    ->Arg(50)
    ->Arg(250);

// The snapshot of the large project while another program rewrites rows of
// it and commits again and again, as the results program storing a summary
// does: the copy's time (against the copy alone, BM_SnapshotOfTheLargeProject)
// and the longest wait of one of the writer's commits (longest_wait_ms), which
// must stay far below the programs' busy timeout; failed_writes counts the
// commits that outwaited it.
void BM_SnapshotBesideAWriterThatCommitsAllTheTime(benchmark::State& state) {
  OneSpecimenFiles& files = filesBeside(600'000);
  const QByteArray path = files.project.GetPath().toUtf8();
  const QByteArray rewrite = "UPDATE ZhiJianRec SET ZJ_JYL = ZJ_JYL + 1 WHERE rowid IN "
                             "(SELECT rowid FROM ZhiJianRec WHERE GCSY = " +
                             QByteArray::number(files.large) + " LIMIT 200)";
  double longest = 0;
  int commits = 0, failed = 0;
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::thread writer([&] {
      sqlite3* w = nullptr;
      sqlite3_open_v2(path.constData(), &w, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_busy_timeout(w, files.project.GetBusyTimeout());
      while (!stop.load()) {
        const auto from = std::chrono::steady_clock::now();
        if (sqlite3_exec(w, rewrite.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
          ++commits;
        else
          ++failed;
        longest = std::max(
            longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count());
      }
      sqlite3_close(w);
    });
    CADODataBase copy;
    const bool ok = copy.OpenCopyOf(files.project, QStringLiteral("GCSY"), {files.large});
    stop = true;
    writer.join();
    if (!ok) state.SkipWithError(qPrintable(copy.GetLastError()));
  }
  state.counters["longest_wait_ms"] = longest;
  state.counters["commits"] = commits;
  state.counters["failed_writes"] = failed;
}
BENCHMARK(BM_SnapshotBesideAWriterThatCommitsAllTheTime)->Unit(benchmark::kMillisecond)->Iterations(3);

// The export of a project of 5,000 specimens from a file that also holds
// other projects' data (a table of large rows keyed by project stands for
// them: the file's size is what a copy of the whole file costs), while
// another program saves one row of that project every 50 ms with the
// programs' busy timeout, as a form saves a reading: the longest wait of
// one save (longest_wait_ms) and the saves refused (refused_saves), beside
// the export as it takes its copy now, and beside the copy the previous
// release took once the file was written meanwhile (the whole file, page by
// page under one read, into a temporary file, then the rows from there).
// The saves wait for the project's rows at most, whatever the file's size;
// the export beside the saver stays within a small factor of the export
// alone (BM_ExportAlone…).
constexpr int kExportSpecimens = 5000;

struct ExportFiles {
  QTemporaryDir dir;
  CADODataBase project, config;
  int id = -1;

  explicit ExportFiles(qint64 fileMegabytes) {
    QString error;
    if (!common::createMissingDatabases(dir.path(), &error)) qFatal("%s", qPrintable(error));
    if (!project.Open(dir.filePath(QStringLiteral("database/PEDA.db"))) ||
        !config.Open(dir.filePath(QStringLiteral("database/PEDC.db"))))
      qFatal("no databases");
    addConsolidometer(config);
    if (!project.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('E-1', '导出的工程')")))
      qFatal("%s", qPrintable(project.GetLastError()));
    id = int(project.GetLastInsertId());
    fillProject(project, id, kExportSpecimens);
    const qint64 has = QFileInfo(project.GetPath()).size() / (1024 * 1024);
    if (fileMegabytes > has) {
      const qint64 rows = fileMegabytes - has;
      if (!project.Execute(QStringLiteral("CREATE TABLE OtherProjects (GCSY INTEGER, DATA BLOB);"
                                          "CREATE INDEX OtherProjects_GCSY ON OtherProjects (GCSY);")) ||
          !project.BeginTransaction())
        qFatal("%s", qPrintable(project.GetLastError()));
      for (qint64 i = 0; i < rows; ++i)
        if (!project.Execute(QStringLiteral("INSERT INTO OtherProjects VALUES (?, zeroblob(1048000))"), {id + 1 + i % 50}))
          qFatal("%s", qPrintable(project.GetLastError()));
      if (!project.CommitTransaction()) qFatal("%s", qPrintable(project.GetLastError()));
    }
  }
};

ExportFiles& exportFiles(qint64 megabytes) {
  static std::map<qint64, std::unique_ptr<ExportFiles>> files;
  auto& f = files[megabytes];
  if (!f) f = std::make_unique<ExportFiles>(megabytes);
  return *f;
}

bool exportFrom(CADODataBase& project, CADODataBase& config, int id) {
  CInvestigationExport e(&project, &config, id, 0);
  e.m_nKanchaType = 5;
  e.CollectData();
  if (!e.m_strReadFailure.isEmpty()) return false;
  const QByteArray bytes = text::toGbk(e.BuildText());
  return bytes.count('\n') >= kExportSpecimens;
}

// The previous release's copy once the file had been written meanwhile: the
// whole file page by page under one read into a temporary file, the rows
// of the project read from there.
bool exportAsThePreviousRelease(ExportFiles& f) {
  QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/peda-bench-XXXXXX"));
  const QString whole = temp.filePath(QStringLiteral("whole.db"));
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  sqlite3_open_v2(("file:" + f.project.GetPath().toUtf8() + "?mode=ro").constData(), &from,
                  SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  sqlite3_busy_timeout(from, f.project.GetBusyTimeout());
  sqlite3_open_v2(whole.toUtf8().constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_exec(to, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
  sqlite3_backup_finish(backup);
  sqlite3_close(from);
  sqlite3_close(to);
  CADODataBase copy;
  return copied && copy.OpenReadOnly(whole) && exportFrom(copy, f.config, f.id);
}

// Another program saving one row of the project every 50 ms while `work`
// runs: the longest wait of a save and the saves refused.
template <typename Work>
void besideASaver(benchmark::State& state, ExportFiles& f, Work work) {
  const QByteArray path = f.project.GetPath().toUtf8();
  const QByteArray save = "UPDATE ShiYangHZ SET SYHSL = SYHSL + 0.1 WHERE rowid = (SELECT min(rowid) FROM ShiYangHZ "
                          "WHERE GCSY = " + QByteArray::number(f.id) + ")";
  double longest = 0;
  std::atomic<int> saves{0}, refused{0};
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::thread saver([&] {
      sqlite3* w = nullptr;
      sqlite3_open_v2(path.constData(), &w, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_busy_timeout(w, f.project.GetBusyTimeout());
      while (!stop.load()) {
        const auto from = std::chrono::steady_clock::now();
        if (sqlite3_exec(w, save.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
          ++saves;
        else
          ++refused;
        const double waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
        longest = std::max(longest, waited);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      sqlite3_close(w);
    });
    // The saver's first save goes in before the export begins, so that the
    // file is written while the export reads it.
    while (saves == 0 && refused == 0) std::this_thread::yield();
    const bool ok = work(f);
    stop = true;
    saver.join();
    if (!ok) state.SkipWithError("the export failed");
  }
  state.counters["longest_wait_ms"] = longest;
  state.counters["saves"] = saves.load();
  state.counters["refused_saves"] = refused.load();
  state.counters["file_MB"] = static_cast<double>(QFileInfo(f.project.GetPath()).size()) / (1024.0 * 1024.0);
}

bool exportNow(ExportFiles& f) { return exportFrom(f.project, f.config, f.id); }

void BM_ExportAlone6MB(benchmark::State& state) {
  ExportFiles& f = exportFiles(0);
  for (auto _ : state)
    if (!exportNow(f)) state.SkipWithError("the export failed");
}
BENCHMARK(BM_ExportAlone6MB)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_ExportBesideASaver6MB(benchmark::State& state) { besideASaver(state, exportFiles(0), exportNow); }
BENCHMARK(BM_ExportBesideASaver6MB)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_ExportBesideASaver6MBPreviousRelease(benchmark::State& state) {
  besideASaver(state, exportFiles(0), exportAsThePreviousRelease);
}
BENCHMARK(BM_ExportBesideASaver6MBPreviousRelease)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportAlone1GB(benchmark::State& state) {
  ExportFiles& f = exportFiles(1024);
  for (auto _ : state)
    if (!exportNow(f)) state.SkipWithError("the export failed");
}
BENCHMARK(BM_ExportAlone1GB)->Unit(benchmark::kMillisecond)->Iterations(2);
void BM_ExportBesideASaver1GB(benchmark::State& state) { besideASaver(state, exportFiles(1024), exportNow); }
BENCHMARK(BM_ExportBesideASaver1GB)->Unit(benchmark::kMillisecond)->Iterations(2);
void BM_ExportBesideASaver1GBPreviousRelease(benchmark::State& state) {
  besideASaver(state, exportFiles(1024), exportAsThePreviousRelease);
}
BENCHMARK(BM_ExportBesideASaver1GBPreviousRelease)->Unit(benchmark::kMillisecond)->Iterations(2);

// The largest file a laboratory was seen to keep; made only when
// PEDA_BENCH_LARGE_FILES is set (it takes 2.6 GB of disk, twice over for
// the previous release's copy).
bool largeFiles() { return qEnvironmentVariableIsSet("PEDA_BENCH_LARGE_FILES"); }
void BM_ExportBesideASaver2600MB(benchmark::State& state) {
  if (!largeFiles()) return state.SkipWithError("PEDA_BENCH_LARGE_FILES not set");
  besideASaver(state, exportFiles(2600), exportNow);
}
BENCHMARK(BM_ExportBesideASaver2600MB)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_ExportBesideASaver2600MBPreviousRelease(benchmark::State& state) {
  if (!largeFiles()) return state.SkipWithError("PEDA_BENCH_LARGE_FILES not set");
  besideASaver(state, exportFiles(2600), exportAsThePreviousRelease);
}
BENCHMARK(BM_ExportBesideASaver2600MBPreviousRelease)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
