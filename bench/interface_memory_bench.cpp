// Peak memory of reading a standard interface file, as a multiple of the
// file's size: a realistic triaxial file (readings of eight elements each),
// and the densest file the element bound admits (tiny elements up to the
// bound). Each should stay within a few times the file's size. The peak is
// the process's resident high-water mark, reset before each reading.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <algorithm>

#include "peda/interface/InterfaceImporter.h"
#include "support/ResidentMemory.h"

namespace {

void resetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

QByteArray realisticFile(int readings) {
  QByteArray b = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息>"
                 "<三轴试验信息><单个工程信息><基本信息><工程编号>B-1</工程编号></基本信息><单个试样信息><试样基本信息>"
                 "<钻孔编号>ZK1</钻孔编号><试样编号>1</试样编号></试样基本信息><单种试验方法><试验方法>固结不排水</试验方法>"
                 "<单台试验仪器><试验具体信息><单级围压记录><围压kPa>100</围压kPa>";
  for (int r = 1; r <= readings; ++r)
    b += "<单条记录信息><试验序号>" + QByteArray::number(r) + "</试验序号><轴向变形0.01mm>" + QByteArray::number(r * 4) +
         "</轴向变形0.01mm><钢环读数0.01mm>" + QByteArray::number(r) + "</钢环读数0.01mm><轴向压力kPa>" +
         QByteArray::number(2.0 + 0.75 * r, 'f', 2) + "</轴向压力kPa><孔隙水压力kPa>" + QByteArray::number(5.0 + 0.1 * r, 'f', 1) +
         "</孔隙水压力kPa><是否破坏>0</是否破坏><是否参与>-1</是否参与></单条记录信息>";
  return b + "</单级围压记录></试验具体信息></单台试验仪器></单种试验方法></单个试样信息></单个工程信息></三轴试验信息>"
             "</Orvane土工试验标准接口>";
}

// Elements of one character and one digit each, as many as the bound lets
// through: found by halving between refused and read.
QByteArray densestAdmitted(int bytes) {
  auto file = [](qint64 n, int bytes) {
    QByteArray b = "<Orvane土工试验标准接口>";
    const QByteArray element = "<a>1</a>";
    const qint64 fill = bytes - 2 * b.size();
    for (qint64 i = 0; i < n; ++i) b += element;
    b += QByteArray(std::max<qint64>(0, fill - n * element.size()), ' ');
    return b + "</Orvane土工试验标准接口>";
  };
  qint64 low = 1, high = bytes / 8;
  while (low + 1 < high) {
    const qint64 mid = (low + high) / 2;
    CInterfaceNode root;
    QString error;
    (CInterfaceImporter::ParseDocument(file(mid, bytes), &root, &error) ? low : high) = mid;
  }
  return file(low, bytes);
}

void measure(benchmark::State& state, const QByteArray& bytes) {
  for (auto _ : state) {
    const qint64 before = residentNowKb();
    resetPeak();
    CInterfaceNode root;
    QString error;
    if (!CInterfaceImporter::ParseDocument(bytes, &root, &error)) state.SkipWithError(qPrintable(error));
    const qint64 peak = residentPeakKb();
    state.counters["file_MB"] = bytes.size() / 1048576.0;
    // The file's own bytes are held while it is read: counted once.
    state.counters["peak_over_file"] = 1.0 + double(peak - before) * 1024.0 / double(bytes.size());
  }
}

void BM_ReadRealisticFile(benchmark::State& state) {
  static const QByteArray bytes = realisticFile(200'000);
  measure(state, bytes);
}

void BM_ReadDensestAdmittedFile(benchmark::State& state) {
  static const QByteArray bytes = densestAdmitted(32 << 20);
  measure(state, bytes);
}

BENCHMARK(BM_ReadRealisticFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadDensestAdmittedFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
