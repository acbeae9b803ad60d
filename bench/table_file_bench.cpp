// Speed of the table file against the grid text file, on one grid: a
// generated table of 5,000 rows and 40 columns (plus the letter row and the
// number column), texts of a laboratory table, one merged title row, a
// model of 40 columns carrying the same values. Both files are written and
// read back in each iteration.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include "mero/core/CTableModel.h"
#include "mero/core/TableFile.h"
#include "mero/grid/CGridModel.h"

namespace {

constexpr int kRows = 5000;
constexpr int kCols = 40;
// Each side is timed over as many rounds as fill this: a single round's time
// depends on whether the allocator had to grow its heap in it, which the
// round after does not repeat.
constexpr double kMinSeconds = 2.0;

void buildTable(CGridModel& g, CTableModel& m) {
  const QSignalBlocker quiet(&g);
  g.SetColumnCount(kCols + 1);
  g.SetRowCount(kRows + 3);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  g.SetItemText(1, 1, QStringLiteral("土工试验成果汇总表"));
  g.MergeCells(1, 1, 1, kCols);
  m.SetColumnCount(kCols);
  for (int c = 1; c <= kCols; ++c) {
    g.SetItemText(2, c, QStringLiteral("指标%1").arg(c));
    CTableColumn* col = m.Column(c);
    col->m_strKey = QStringLiteral("COL%1").arg(c);
    col->m_strCaption = QStringLiteral("指标%1").arg(c);
    col->m_nKept = 1;
  }
  for (int r = 0; r < kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const QString v = c == 1 ? QStringLiteral("ZK%1-%2").arg(r / 12 + 1).arg(r % 12 + 1)
                               : QString::number((r * 37 + c * 11) % 1000 / 10.0, 'f', 2);
      g.SetItemText(r + 3, c, v);
      m.Column(c)->AddValue(v, 0);
    }
  }
  m.m_nRows = kRows;
  m.BuildColumnIndex();
}

void BM_TableFileWriteAndRead(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("table.grd"));
  CGridModel g;
  CTableModel m;
  buildTable(g, m);
  TableViewRecord view;
  view.typeName = QStringLiteral("HuiZongBiao");
  CGridModel back;
  CTableModel backModel;
  qint64 bytes = 0;
  // One round: the table file written, then read back into the other grid.
  const auto round = [&]() -> const char* {
    const QByteArray data = WriteTableFile(view, m, g);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size()) return "table file not written";
    out.close();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return "table file not opened";
    TableViewRecord v;
    if (!ReadTableFile(in.readAll(), &v, &backModel, &back)) return "table file did not read back";
    bytes = data.size();
    return nullptr;
  };
  // A first round before the clock runs, as the grid text file has its own:
  // both are then timed with a grid already read back, as when a user saves
  // and opens again, not with the process's first allocations.
  if (const char* error = round()) {
    state.SkipWithError(error);
    return;
  }
  for (auto _ : state) {
    if (const char* error = round()) {
      state.SkipWithError(error);
      break;
    }
  }
  if (back.GetItemText(kRows + 2, kCols) != g.GetItemText(kRows + 2, kCols))
    state.SkipWithError("table file read back different texts");
  state.counters["MB"] = bytes / 1e6;
}
BENCHMARK(BM_TableFileWriteAndRead)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

void BM_GridTextFileWriteAndRead(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grid.txt"));
  CGridModel g;
  CTableModel m;
  buildTable(g, m);
  CGridModel back;
  // A first round before the clock runs, as the table file has its own.
  if (!g.Save(path) || !back.ReadTextFile(path)) {
    state.SkipWithError("grid text file failed");
    return;
  }
  for (auto _ : state) {
    if (!g.Save(path) || !back.ReadTextFile(path)) {
      state.SkipWithError("grid text file failed");
      break;
    }
  }
  if (back.GetItemText(kRows + 2, kCols) != g.GetItemText(kRows + 2, kCols))
    state.SkipWithError("grid text file did not read back");
  state.counters["MB"] = QFile(path).size() / 1e6;
}
BENCHMARK(BM_GridTextFileWriteAndRead)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
