// Speed of the table grid's formula cells and text file.
//
// A 1,000 x 50 body (plus the letter row and number column) whose first 40
// columns hold numbers and whose last 10 hold 10,000 formulas: sums of row
// ranges, functions, and one formula per row that reads the row above, so
// that the dependencies run through the whole grid. Target: one edit and the
// recalculation that follows it under 0.1 s.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "mero/grid/CGridModel.h"

namespace {

constexpr int kBodyRows = 1000;
constexpr int kBodyCols = 50;
constexpr int kNumberCols = 40;

void buildSheet(CGridModel& g) {
  g.SetRowCount(kBodyRows + 1);
  g.SetColumnCount(kBodyCols + 1);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  for (int r = 1; r <= kBodyRows; ++r) {
    for (int c = 1; c <= kNumberCols; ++c) g.SetItemText(r, c, QString::number((r * 31 + c * 17) % 1000 / 10.0));
    const QString above = r > 1 ? QStringLiteral("+AX%1").arg(r - 1) : QString();
    const QString formulas[10] = {
        QStringLiteral("=A?+B?*2"),
        QStringLiteral("=AO?+A?:AN?"),
        QStringLiteral("=AP?/2") + above,
        QStringLiteral("=SQRT(ABS(AQ?))"),
        QStringLiteral("=ROUND(AR?*100)/100"),
        QStringLiteral("=AS?^2-AR?"),
        QStringLiteral("=C?:H?"),
        QStringLiteral("=LOG10(ABS(AU?)+1)"),
        QStringLiteral("=AT?-AV?*(AO?+1)"),
        QStringLiteral("=AW?/(ABS(AQ?)+1)"),
    };
    for (int k = 0; k < 10; ++k) g.SetItemFormula(r, kNumberCols + 1 + k, formulas[k]);
  }
  g.RecalculateFormulas();
}

void BM_RecalculateAfterEdit(benchmark::State& state) {
  CGridModel g;
  int messages = 0;
  QObject::connect(&g, &CGridModel::message, [&messages](const QString&) { ++messages; });
  buildSheet(g);
  int i = 0;
  for (auto _ : state) {
    // A plain entry in the top-left body cell changes every formula result.
    g.OnEndEditCell(1, 1, QString::number(++i % 97));
    benchmark::DoNotOptimize(g.GetItemText(kBodyRows, kBodyCols));
  }
  if (messages > 0) state.SkipWithError("formula errors in the benchmark sheet");
  state.counters["formulas"] = kBodyRows * 10;
}
BENCHMARK(BM_RecalculateAfterEdit)->Unit(benchmark::kMillisecond);

// One edit in a table of N formula cells: N/2 rows of a number, a formula
// reading it ("=A?*2") and a formula summing the whole column of those
// formulas ("=B1:B<N/2>"), the shape of a table whose every row shows a
// total. The edit changes the first number, so every formula is
// recalculated; with each range summed once for all its readers the cost
// grows with N (the fitted complexity is printed), not with N squared.
void BM_OneEditAmongFormulaCells(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0)) / 2;
  CGridModel g;
  int messages = 0;
  QObject::connect(&g, &CGridModel::message, [&messages](const QString&) { ++messages; });
  g.SetRowCount(rows + 1);
  g.SetColumnCount(4);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  const QString total = QStringLiteral("=B1:B%1").arg(rows);
  for (int r = 1; r <= rows; ++r) {
    g.SetItemText(r, 1, QString::number(r % 17));
    g.SetItemFormula(r, 2, QStringLiteral("=A?*2"));
    g.SetItemFormula(r, 3, total);
  }
  g.RecalculateFormulas();
  int i = 0;
  for (auto _ : state) {
    g.OnEndEditCell(1, 1, QString::number(++i % 97));
    benchmark::DoNotOptimize(g.GetItemText(rows, 3));
  }
  if (messages > 0) state.SkipWithError("formula errors in the benchmark sheet");
  state.counters["formulas"] = 2.0 * rows;
  state.SetComplexityN(2 * rows);
}
BENCHMARK(BM_OneEditAmongFormulaCells)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_TextFileWriteAndRead(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grid.txt"));
  CGridModel g;
  buildSheet(g);
  g.MergeCells(1, 1, 3, 4);
  CGridModel back;
  for (auto _ : state) {
    if (!g.Save(path) || !back.ReadTextFile(path)) {
      state.SkipWithError("grid text file failed");
      break;
    }
  }
  if (back.GetItemText(kBodyRows, kBodyCols) != g.GetItemText(kBodyRows, kBodyCols))
    state.SkipWithError("grid text file did not read back");
}
BENCHMARK(BM_TextFileWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
