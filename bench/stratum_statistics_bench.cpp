// Speed of the statistics of a table's own rows: 5,000 rows in 20 strata,
// one key column, one name column and 10 value columns. The plain variant
// (running sums, 11 items) and the layer variant (one layer per stratum and
// column, manual rejection, 16 items) against summing the same values raw
// in one run. The critical-value tables are not read (manual rejection).

#include <benchmark/benchmark.h>

#include <QString>

#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "mero/summary/StratumStatistics.h"
#include "platform/text/Numbers.h"

namespace {

constexpr int kRows = 5000;
constexpr int kStrata = 20;
constexpr int kValueColumns = 10;

CTableModel sourceTable() {
  CTableModel m;
  m.m_strTableKind = QStringLiteral("TongJi");
  m.SetColumnCount(kValueColumns + 2);
  for (int c = 1; c <= m.m_nColumns; ++c) {
    m.Column(c)->m_nKept = 1;
    m.Column(c)->m_nStatistics = 1;
    m.Column(c)->m_nDecimals = 2;
  }
  for (int r = 0; r < kRows; ++r) {
    m.Column(1)->AddValue(QString::number(r * kStrata / kRows + 1), 0);
    m.Column(2)->AddValue(QStringLiteral("ZK%1-%2").arg(r % 37).arg(r), 0);
    for (int c = 3; c <= m.m_nColumns; ++c) m.Column(c)->AddValue(QString::number(10.0 + (r * 7 + c * 13) % 50 / 10.0), 0);
  }
  m.m_nRows = kRows;
  return m;
}

void chooseAll() {
  for (CStatItem& i : g_StatItems) i.bChecked = 1;
  for (CStatItem& i : g_StatItemsNew) i.bChecked = 1;
  const QStringList names = DefaultStatItemNames(), newNames = DefaultStatItemNewNames();
  for (int i = 0; i < g_StatItems.size(); ++i) g_StatItems[i].nType = i;
  for (int i = 0; i < g_StatItemsNew.size(); ++i) g_StatItemsNew[i].nType = i;
}

void BM_RawSums(benchmark::State& state) {
  const CTableModel source = sourceTable();
  for (auto _ : state) {
    double sum = 0, squares = 0;
    for (int c = 3; c <= source.m_nColumns; ++c)
      for (const QString& t : source.Column(c)->m_values) {
        const double x = text::parseLeadingNumber(t);
        sum += x;
        squares += x * x;
      }
    benchmark::DoNotOptimize(sum + squares);
  }
}

void BM_TableRowStatistics(benchmark::State& state) {
  chooseAll();
  const CTableModel source = sourceTable();
  for (auto _ : state) {
    state.PauseTiming();
    CTableModel m = source;
    state.ResumeTiming();
    TableRowStatistics(m, 1, 2, -1, -1);
    benchmark::DoNotOptimize(m.m_nRows);
  }
}

void BM_TableRowLayerStatistics(benchmark::State& state) {
  chooseAll();
  const CTableModel source = sourceTable();
  CStatOptions o;
  o.nCorrelation = 1;
  o.nRejectMethod = 0;
  o.bFewSamples = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CTableModel m = source;
    state.ResumeTiming();
    TableRowLayerStatistics(m, 1, 2, -1, o, -1, -1, StratumSource());
    benchmark::DoNotOptimize(m.m_nRows);
  }
}

}  // namespace

BENCHMARK(BM_RawSums)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableRowStatistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableRowLayerStatistics)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
