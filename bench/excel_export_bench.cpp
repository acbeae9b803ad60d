// Speed of saving a result table as an Excel workbook against writing the
// same texts as a tab-separated file, on one grid: 5,000 body rows and 40
// columns (plus the letter row and the number column), a merged title row,
// a two-row header with raised and lowered runs, texts of a laboratory
// table. Each iteration writes the whole file.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include "mero/app/ExcelExport.h"
#include "mero/grid/CGridModel.h"

namespace {

constexpr int kRows = 5000;
constexpr int kCols = 40;

void buildTable(CGridModel& g) {
  const QSignalBlocker quiet(&g);
  g.SetColumnCount(kCols + 1);
  g.SetRowCount(kRows + 4);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  g.SetItemText(1, 1, QStringLiteral("土工试验成果汇总表"));
  g.MergeCells(1, 1, 1, kCols);
  for (int c = 1; c <= kCols; ++c) {
    g.SetItemText(2, c, c % 3 == 0 ? QStringLiteral("!γ$d") : QStringLiteral("指标%1").arg(c));
    g.SetItemText(3, c, c % 2 == 0 ? QStringLiteral("(g/cm@3!)") : QStringLiteral("(%)"));
  }
  for (int r = 0; r < kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      g.SetItemText(r + 4, c, c == 1 ? QStringLiteral("ZK%1-%2").arg(r / 12 + 1).arg(r % 12 + 1)
                                     : QString::number((r * 37 + c * 11) % 1000 / 10.0, 'f', 2));
}

void BM_ExcelWorkbook(benchmark::State& state) {
  QTemporaryDir dir;
  CGridModel g;
  buildTable(g);
  const QString path = dir.filePath(QStringLiteral("table.xlsx"));
  for (auto _ : state) {
    if (ExportGridToExcel(g, path) != ExcelResult::Saved) state.SkipWithError("export failed");
  }
  state.counters["bytes"] = static_cast<double>(QFile(path).size());
}

void BM_TabSeparatedText(benchmark::State& state) {
  QTemporaryDir dir;
  CGridModel g;
  buildTable(g);
  const QString path = dir.filePath(QStringLiteral("table.txt"));
  for (auto _ : state) {
    QString text;
    for (int r = 1; r < g.GetRowCount(); ++r) {
      for (int c = 1; c < g.GetColumnCount(); ++c) {
        if (c > 1) text += QLatin1Char('\t');
        text += g.GetItemText(r, c);
      }
      text += QLatin1Char('\n');
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0) state.SkipWithError("write failed");
  }
  state.counters["bytes"] = static_cast<double>(QFile(path).size());
}

}  // namespace

BENCHMARK(BM_ExcelWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabSeparatedText)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
