// What settling costs a large interface import, in time and in memory.
//
// Time: a consolidation file of 300 specimens, each with four load steps
// and fifteen settlement readings a step, read into the project in its one
// transaction, settled (every rule resting on what it wrote worked out
// before the commit) against the same import with settling turned off. The
// settled import should stay within three times the unsettled one, and its
// settle under two seconds: another program's save waits that long.
//
// Memory: a triaxial file of 300,000 shear readings (500 specimens, three
// stages of 200), the resident high-water mark of the import settled against
// unsettled, each measured in a child process of its own so that neither
// inherits the other's heap. Settling should need at most half again the
// memory of the import itself.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include "peda/interface/InterfaceImporter.h"
#include "platform/ado/ADODataBase.h"
#include "support/PedaInstallation.h"
#include "support/ResidentMemory.h"
#include "support/TriaxialFile.h"

namespace {

constexpr int kConsolidationSpecimens = 300;
constexpr int kLoadSteps = 4;
constexpr int kSettlementReadings = 15;

constexpr int kTriaxialSpecimens = 500;
constexpr int kTriaxialStages = 3;
constexpr int kShearReadings = 200;

QByteArray consolidationFile() {
  QByteArray b =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息>"
      "<固结试验信息><单个工程信息><基本信息><工程编号>B-1</工程编号><执行标准编号>0</执行标准编号></基本信息>"
      "<仪器信息><单条记录信息><固结仪编号>GJ-1</固结仪编号><固结仪参数信息>"
      "<单条记录信息><施加压力kPa>100</施加压力kPa><仪器变形量mm>0.012</仪器变形量mm></单条记录信息>"
      "<单条记录信息><施加压力kPa>200</施加压力kPa><仪器变形量mm>0.020</仪器变形量mm></单条记录信息>"
      "<单条记录信息><施加压力kPa>400</施加压力kPa><仪器变形量mm>0.031</仪器变形量mm></单条记录信息>"
      "</固结仪参数信息></单条记录信息></仪器信息>";
  static const char* const kMinutes[kSettlementReadings] = {"0.1", "0.25", "1", "2.25", "4",   "6.25", "9",   "12.25",
                                                            "16",  "20.25", "25", "30.25", "36", "60",  "1440"};
  for (int s = 0; s < kConsolidationSpecimens; ++s) {
    b += "<单个试样信息><试样基本信息><钻孔编号>ZK" + QByteArray::number(s / 10) + "</钻孔编号><试样编号>" +
         QByteArray::number(s % 10 + 1) +
         "</试样编号></试样基本信息><单种试验方法><试验方法>标准固结</试验方法><单个试验仪器><试验参数信息>"
         "<固结仪编号>GJ-1</固结仪编号><试验日期>2026-12-01</试验日期><试样初始高度mm>20</试样初始高度mm>"
         "<试验前孔隙比>0.8</试验前孔隙比></试验参数信息><试验具体数据>";
    for (int k = 1; k <= kLoadSteps; ++k)
      b += "<单条记录信息><加压顺序号>" + QByteArray::number(k) + "</加压顺序号><压力kPa>" + QByteArray::number(50 << k) +
           "</压力kPa><加压历时Min>1440</加压历时Min><变形量mm>" + QByteArray::number(0.2 * k + 0.001 * (s % 7), 'f', 3) +
           "</变形量mm><是否回弹>0</是否回弹><是否参与>-1</是否参与></单条记录信息>";
    b += "</试验具体数据><沉降速率试验信息>";
    for (int k = 1; k <= kLoadSteps; ++k) {
      b += "<单级荷载信息><加压荷载kPa>" + QByteArray::number(50 << k) + "</加压荷载kPa>";
      for (int r = 0; r < kSettlementReadings; ++r)
        b += "<单条记录信息><序号>" + QByteArray::number(r + 1) + "</序号><加压时间Min>" + kMinutes[r] +
             "</加压时间Min><变形读数mm>" + QByteArray::number(0.2 * (k - 1) + 0.012 * (r + 1), 'f', 3) +
             "</变形读数mm></单条记录信息>";
      b += "</单级荷载信息>";
    }
    b += "</沉降速率试验信息></单个试验仪器></单种试验方法></单个试样信息>";
  }
  return b + "</单个工程信息></固结试验信息></Orvane土工试验标准接口>";
}

QByteArray triaxialFile() {
  QByteArray b = triaxialFileHead();
  for (int s = 0; s < kTriaxialSpecimens; ++s)
    b += triaxialSpecimen(
        s, kTriaxialStages, kShearReadings, [](int r) { return 2.0 + 0.75 * r; }, [](int r) { return 5.0 + 0.1 * r; });
  return b + triaxialFileTail();
}

// An installation of the main program (its connection settles what it
// writes) with both files written and both databases kept as they were
// before any import.
struct Installation : PedaInstallation {
  QString consolidation, triaxial, project, config, pristineProject, pristineConfig;

  Installation() {
    const auto write = [this](const char* name, const QByteArray& bytes) {
      const QString path = dir.filePath(QString::fromLatin1(name));
      QFile f(path);
      if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", name);
      return path;
    };
    consolidation = write("consolidation.xml", consolidationFile());
    triaxial = write("triaxial.xml", triaxialFile());
    project = dir.filePath(QStringLiteral("database/PEDA.db"));
    config = dir.filePath(QStringLiteral("database/PEDC.db"));
    pristineProject = dir.filePath(QStringLiteral("pristine-project.db"));
    pristineConfig = dir.filePath(QStringLiteral("pristine-config.db"));
    app->m_dbProject.Close();
    app->m_dbConfig.Close();
    QFile::copy(project, pristineProject);
    QFile::copy(config, pristineConfig);
    reset();
  }

  void reset() {
    CADODataBase& p = app->m_dbProject;
    CADODataBase& c = app->m_dbConfig;
    p.Close();
    c.Close();
    QFile::remove(project);
    QFile::remove(config);
    QFile::copy(pristineProject, project);
    QFile::copy(pristineConfig, config);
    if (!p.Open(project) || !c.Open(config)) qFatal("cannot open the databases");
  }

  // Reads `file` as a new project, settled or not; the failure's words, or empty.
  QString import(const QString& file, interfaceimport::Test test, bool settled) {
    CInterfaceImporter importer(&app->m_dbProject, &app->m_dbConfig);
    importer.SetXmlPath(file);
    importer.SetUpdateMode(1);
    importer.SetCurrentProject(QStringLiteral("-1"), 0);
    std::optional<CADOSettleSuspended> quiet;
    if (!settled) quiet.emplace(app->m_dbProject);
    const int read = test == interfaceimport::Consolidation ? importer.ImportConsolidation() : importer.ImportTriaxial();
    return read == 1 ? QString() : importer.Boxes().join(QLatin1Char('\n')) + QStringLiteral(" (导入失败)");
  }
};

Installation& installation() {
  static Installation i;
  return i;
}

void BM_ConsolidationImport(benchmark::State& state, bool settled) {
  Installation& in = installation();
  for (auto _ : state) {
    state.PauseTiming();
    in.reset();
    state.ResumeTiming();
    const QString failed = in.import(in.consolidation, interfaceimport::Consolidation, settled);
    if (!failed.isEmpty()) state.SkipWithError(qPrintable(failed));
  }
  state.counters["specimens"] = kConsolidationSpecimens;
  state.counters["readings"] = kConsolidationSpecimens * kLoadSteps * kSettlementReadings;
}

// The memory the triaxial import takes above what the process held before
// it (kB), measured in a child process; -1 when the import failed.
qint64 triaxialImportPeakKb(Installation& in, bool settled) {
  in.reset();
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    clear.close();
    const qint64 before = residentNowKb();
    const bool ok = in.import(in.triaxial, interfaceimport::Triaxial, settled).isEmpty();
    const qint64 grown = ok ? residentPeakKb() - before : -1;
    const ssize_t written = write(pipeEnds[1], &grown, sizeof grown);
    _exit(written == sizeof grown ? 0 : 1);
  }
  close(pipeEnds[1]);
  qint64 grown = -1;
  if (read(pipeEnds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return grown;
}

void BM_TriaxialImportMemory(benchmark::State& state) {
  Installation& in = installation();
  for (auto _ : state) {
    const qint64 unsettled = triaxialImportPeakKb(in, false);
    const qint64 settled = triaxialImportPeakKb(in, true);
    if (unsettled <= 0 || settled <= 0) {
      state.SkipWithError("the import failed");
      break;
    }
    state.counters["settled_MB"] = settled / 1024.0;
    state.counters["unsettled_MB"] = unsettled / 1024.0;
    state.counters["ratio"] = double(settled) / double(unsettled);
  }
  state.counters["readings"] = kTriaxialSpecimens * kTriaxialStages * kShearReadings;
}

void BM_ConsolidationImportSettled(benchmark::State& state) { BM_ConsolidationImport(state, true); }
void BM_ConsolidationImportUnsettled(benchmark::State& state) { BM_ConsolidationImport(state, false); }

BENCHMARK(BM_ConsolidationImportSettled)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConsolidationImportUnsettled)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TriaxialImportMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
