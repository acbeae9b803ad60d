// Laying out an RTF record whose cells are in one long table (a record
// edited in a word processor, or a hostile file) against the same cells in
// forty small tables, as the programs' own records hold them: read, built
// into a text document at the printer's scale and laid out on A4 pages.
// The layout should grow with the cells, not their square: the one table
// stays close to the forty, and twice the cells take about twice the time.

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>

#include "platform/draw/RtfReader.h"

namespace {

// `cells` rows of one cell each, in `tables` tables of equal rows: a
// paragraph between tables keeps them apart.
QByteArray tableRecord(int cells, int tables) {
  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0 SimSun;}}\n";
  const int rowsEach = cells / tables;
  for (int t = 0; t < tables; ++t) {
    for (int r = 0; r < rowsEach; ++r) {
      rtf += "\\trowd\\trgaph28\\trleft0\\clbrdrb\\brdrs\\brdrw15\\cellx4000\n";
      rtf += "\\pard\\intbl\\plain\\fs24 ZK" + QByteArray::number(t) + "-" + QByteArray::number(r) + "\\cell\\row\n";
    }
    rtf += "\\pard\\plain\\fs24 \\par\n";
  }
  return rtf + "}";
}

void layOut(benchmark::State& state, int cells, int tables) {
  draw::RtfDocument rtf;
  if (!draw::parseRtf(tableRecord(cells, tables), &rtf)) state.SkipWithError("not read");
  for (auto _ : state) {
    QTextDocument doc;
    draw::buildTextDocument(rtf, &doc);
    doc.setPageSize(QSizeF(11906 - 1132, 16838 - 1132));
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  }
}

void BM_OneTable2000Cells(benchmark::State& state) { layOut(state, 2000, 1); }
void BM_OneTable4000Cells(benchmark::State& state) { layOut(state, 4000, 1); }
void BM_FortyTables4000Cells(benchmark::State& state) { layOut(state, 4000, 40); }
BENCHMARK(BM_OneTable2000Cells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneTable4000Cells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FortyTables4000Cells)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
