// Importing 5,000 lines of another program's summary data through the
// shipped summary template (reading and checking every line, replacing the
// project's summary rows and writing the specimens in one transaction),
// against inserting the same rows with three prepared statements in one
// transaction. The import binds every value and checks every key, so it
// should stay within a small factor of the bare inserts. And the same lines
// read from a GBK file (decoded first), against the import of the text
// already decoded: the conversion should add little.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include "common/Schema.h"
#include "mero/core/CTableModel.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/summary/SummaryImport.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Encoding.h"

namespace {
constexpr int kLines = 5000;

struct Fixture {
  QTemporaryDir dir;
  CADODataBase db;
  ImportLayout layout;
  QString text;     // the data, one line per specimen
  QByteArray gbk;   // the same data as another program's GBK file
  int project = 1;
  Fixture() {
    QString error;
    common::createMissingDatabases(dir.path(), &error);
    db.Open(dir.filePath(QStringLiteral("database/PEDA.db")));
    CADODataBase config;
    config.Open(dir.filePath(QStringLiteral("database/PEDC.db")));
    const ReportDefinitions defs(&config, 0);
    HeaderDef h;
    defs.ReadHeader(QStringLiteral("HuiZongBiao"), &h);
    const QStringList keys = h.strKeys.split(QLatin1Char(','));
    CTableModel model;
    model.SetColumnCount(static_cast<int>(keys.size()));
    for (int c = 1; c <= keys.size(); ++c) {
      ColumnDef d;
      defs.ReadColumn(keys.at(c - 1), &d);
      ApplyColumnDef(d, QStringLiteral("HuiZongBiao"), model.Column(c));
      model.Column(c)->m_nKept = 1;
    }
    model.BuildColumnNameMap();
    if (!ImportLayoutOfTemplate(model, &layout, &error)) qFatal("%s", qPrintable(error));
    QStringList lines;
    for (int i = 0; i < kLines; ++i) {
      QStringList cells;
      for (int f = 0; f < layout.fields.size(); ++f) {
        if (f == layout.zkbh) cells << QStringLiteral("ZK%1").arg(i / 10);
        else if (f == layout.sybh) cells << QString::number(i % 10 + 1);
        else if (f == layout.snbh) cells << QStringLiteral("土样-%1").arg(i);
        else cells << QString::number(0.5 * (i % 10) + f, 'f', 2);
      }
      lines << cells.join(QLatin1Char('\t'));
    }
    text = lines.join(QStringLiteral("\r\n"));
    gbk = text::toGbk(text);
    db.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH) VALUES ('B-1')"));
    project = static_cast<int>(db.GetLastInsertId());
  }
  // Back to a project without specimens or summary rows.
  void clear() {
    for (const char* t : {"ShiYang", "ShiYangHZ", "ShiYangHZ2"})
      db.Execute(QStringLiteral("DELETE FROM %1 WHERE GCSY = ?").arg(QLatin1String(t)), {project});
  }
};

bool importOnce(Fixture& f, const QString& text);

// Made once, with one untimed import: the database file then holds the pages
// a summary needs, as any project's file does after its first summary, so
// whichever benchmark runs first pays no growth of the file the others skip.
Fixture& fixture() {
  static Fixture f;
  static const bool warm = [] {
    if (!importOnce(f, f.text)) qFatal("the warm-up import failed");
    f.clear();
    return true;
  }();
  (void)warm;
  return f;
}

bool importOnce(Fixture& f, const QString& text) {
  QVector<ImportRow> rows;
  QString message;
  ImportPlan plan;
  ImportOutcome out;
  ImportHooks hooks;
  hooks.confirmReplace = [](int, int) { return true; };
  hooks.askDuplicates = [](const SpecimenList&, const QStringList&) { return DuplicateAnswer::Yes; };
  return ReadImportRows(f.layout, text, &rows, &message) && PlanImport(f.db, f.layout, &plan, &message) &&
         ImportSummaryRows(f.db, f.project, plan, rows, hooks, &out) && out.specimens.size() == kLines &&
         out.problems.isEmpty();
}

void importText(benchmark::State& state, bool fromGbk) {
  Fixture& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    f.clear();
    state.ResumeTiming();
    const QString text = fromGbk ? DecodeImportData(f.gbk) : f.text;
    if (!importOnce(f, text)) state.SkipWithError("import failed");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_ImportLines(benchmark::State& state) { importText(state, false); }
BENCHMARK(BM_ImportLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportGbkFile(benchmark::State& state) { importText(state, true); }
BENCHMARK(BM_ImportGbkFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows, split and inserted with prepared statements: the floor.
void BM_PreparedInserts(benchmark::State& state) {
  Fixture& f = fixture();
  QStringList hzColumns{QStringLiteral("GCSY")}, hz2Columns{QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")};
  QVector<int> hzCells, hz2Cells;
  for (int i = 0; i < f.layout.fields.size(); ++i) {
    const ImportField& c = f.layout.fields[i];
    if (c.key == QLatin1String("KHYH") || c.key == QLatin1String("SYSD")) continue;
    if (c.source == 0) hzColumns << c.key, hzCells << i;
    if (c.source == 1) hz2Columns << c.key, hz2Cells << i;
  }
  auto marks = [](qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
  };
  for (auto _ : state) {
    state.PauseTiming();
    f.clear();
    state.ResumeTiming();
    f.db.BeginTransaction();
    CADOCommand specimen(&f.db, QStringLiteral("INSERT INTO ShiYang (GCSY, SNBH, ZKBH, SYBH, SYSD, ZKH, ZKV) VALUES (?,?,?,?,?,?,?)"));
    CADOCommand hz(&f.db, QStringLiteral("INSERT INTO ShiYangHZ (%1) VALUES (%2)").arg(hzColumns.join(QLatin1Char(',')), marks(hzColumns.size())));
    CADOCommand hz2(&f.db,
                    QStringLiteral("INSERT INTO ShiYangHZ2 (%1) VALUES (%2)").arg(hz2Columns.join(QLatin1Char(',')), marks(hz2Columns.size())));
    for (const QString& line : f.text.split(QStringLiteral("\r\n"))) {
      const QStringList cells = line.split(QLatin1Char('\t'));
      const QString zk = cells[f.layout.zkbh], sy = cells[f.layout.sybh];
      specimen.SetParameters({f.project, f.layout.snbh >= 0 ? cells[f.layout.snbh] : QString(), zk, sy,
                              cells[f.layout.sydsd].toDouble(), QStringLiteral("ZK"), zk.mid(2).toInt()});
      QVariantList a{f.project}, b{f.project, zk, sy};
      for (int i : hzCells) a << cells[i];
      for (int i : hz2Cells) b << cells[i];
      hz.SetParameters(a);
      hz2.SetParameters(b);
      if (!specimen.Execute() || !hz.Execute() || !hz2.Execute()) state.SkipWithError("insert failed");
    }
    f.db.CommitTransaction();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PreparedInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
