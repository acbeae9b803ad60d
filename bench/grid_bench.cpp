// The data grid on a large table: open a query of 10,000 rows × 30 columns,
// bind it, paint the first screen, then scroll to the end and paint again.
// The same steps with a plain QTableView over a bare model of the same
// recordset show what the grid's own work (formatting, styles, edit buffer,
// two panes) costs. Targets: first paint under 0.3 s, memory under 100 MB.
//
//   build-x/bench/grid_bench [--benchmark_filter=…]

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DataGrid.h"

namespace {
// ID, 9 texts and 20 reals make the 30 columns; the CREATE, the placeholders and the row values
// are all built from these counts.
constexpr int kRows = 10000;
constexpr int kTexts = 9;
constexpr int kReals = 20;
const QString kQuery = QStringLiteral("select * from Big order by ID");

// One database for the whole run: ID, 9 text and 20 real columns.
struct BigTable {
  // Declared ahead of `db` so that the directory is removed only after the database object is
  // gone.
  QTemporaryDir dir;
  CADODataBase db;
  BigTable() {
    const QString path = dir.filePath(QStringLiteral("big.db"));
    QFile(path).open(QIODevice::WriteOnly);
    db.Open(path);
    QString create = QStringLiteral("CREATE TABLE Big (ID INTEGER");
    for (int i = 0; i < kTexts; ++i) create += QStringLiteral(", T%1 TEXT").arg(i);
    for (int i = 0; i < kReals; ++i) create += QStringLiteral(", R%1 REAL").arg(i);
    db.Execute(create + QLatin1Char(')'));
    db.BeginTransaction();
    QString insert = QStringLiteral("INSERT INTO Big VALUES (?");
    // One placeholder for ID plus 29 here, matching the 30 values bound to each row.
    for (int i = 0; i < kTexts + kReals; ++i) insert += QStringLiteral(", ?");
    insert += QLatin1Char(')');
    for (int r = 0; r < kRows; ++r) {
      // The braces make a list of one element, the ID. Parentheses would make a list of r + 1
      // empty values.
      QVariantList v{r + 1};
      for (int i = 0; i < kTexts; ++i) v << QStringLiteral("钻孔%1-样%2").arg(r / 10).arg(i);
      // The reals carry three decimals, so the grid's rounding has work to do: row r = 1 holds
      // 2.101 in R1, shown as 2.1.
      for (int i = 0; i < kReals; ++i) v << (r * 0.731 + i * 1.37);
      db.Execute(insert, v);
    }
    db.CommitTransaction();
  }
};

// Built on the first call; the timed benchmarks call it once before their loop to keep the filling
// out of the measurement.
BigTable& table() {
  static BigTable t;
  return t;
}

// What a bare view needs: the recordset's values as text.
class PlainModel : public QAbstractTableModel {
 public:
  // The model borrows the recordset, which must outlive it. It sends no change signals, so the
  // recordset has to be open before a view gets the model.
  explicit PlainModel(CADORecordset* rs) : m_rs(rs) {}
  // A valid parent has no children, as Qt expects of a flat table.
  int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_rs->GetRecordCount(); }
  int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_rs->GetFieldCount(); }
  QVariant data(const QModelIndex& i, int role) const override {
    // For fonts, colours and alignment the empty value leaves the view to its defaults.
    if (role != Qt::DisplayRole) return {};
    const QVariant v = m_rs->GetValueAt(i.row(), i.column());
    return v.typeId() == QMetaType::Double ? text::shortestText(v.toDouble()) : v.toString();
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    return role == Qt::DisplayRole && o == Qt::Horizontal ? m_rs->GetFieldName(s) : QVariant();
  }

 private:
  CADORecordset* m_rs;
};

// Takes the number from a status line that starts with `key`: "VmRSS:   123456 kB" gives 123456.
// The key must include the colon, since the rest is cut at the first space. Returns 0 where /proc
// cannot be read or the key is not found.
long residentKb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').front().toLong();
  return 0;
}

// The counters are overwritten, so the last call in a run counts. The peak belongs to the whole
// process and keeps what earlier benchmarks reached; to compare peaks, run one benchmark per
// process with the filter.
void reportMemory(benchmark::State& state) {
  state.counters["rss_MB"] = residentKb("VmRSS:") / 1024.0;
  state.counters["peak_MB"] = residentKb("VmHWM:") / 1024.0;
}

// The grid as the forms use it: numbers rounded by the form, odd/even rows,
// the current row coloured, one fixed column.
std::unique_ptr<CDataGrid> makeGrid(CADORecordset* rs) {
  auto grid = std::make_unique<CDataGrid>();
  grid->resize(1280, 800);
  grid->SetAllowAddNew(true);
  grid->SetOddEvenRows(true);
  grid->SetFetchRowStyle(true);
  QObject::connect(grid.get(), &CDataGrid::formatText, [](int, QVariant* v, qint64) { *v = text::roundDecimal(v->toDouble(), 2); });
  CDataGrid* g = grid.get();
  // Captures the plain pointer because the unique_ptr is moved out to the caller. The grid is also
  // the sender, so the connection ends with it.
  QObject::connect(grid.get(), &CDataGrid::fetchRowStyle, [g](int, qint64 bookmark, CGridStyle* s) {
    if (bookmark == g->Bookmark()) s->background = QColor(166, 202, 240);
  });
  // Callers declare the recordset before the grid, so the grid is destroyed first.
  grid->SetDataSource(rs);
  for (int i = 0; i < kReals; ++i) grid->Column(QStringLiteral("R%1").arg(i)).SetFormatText(true);
  grid->FixColumns({0});
  return grid;
}

// grab() renders the widget at once into a pixmap, without waiting for the event loop.
// processEvents() then handles what showing or scrolling has queued, so that this work falls into
// the same measurement.
void paint(QWidget* w) {
  w->show();
  const QPixmap p = w->grab();
  benchmark::DoNotOptimize(p.cacheKey());
  QCoreApplication::processEvents();
}

void BM_DataGridOpenAndFirstPaint(benchmark::State& state) {
  table();
  for (auto _ : state) {
    CADORecordset rs(&table().db);
    rs.Open(kQuery);
    auto grid = makeGrid(&rs);
    paint(grid.get());
    // Read while the grid and its recordset are still alive, so that the resident figure includes
    // them.
    reportMemory(state);
  }
}

void BM_DataGridScrollToEnd(benchmark::State& state) {
  CADORecordset rs(&table().db);
  rs.Open(kQuery);
  auto grid = makeGrid(&rs);
  paint(grid.get());
  QTableView* view = grid->PaneView(1);
  for (auto _ : state) {
    // Returning to the top makes each iteration paint both ends of the table; opening and first
    // paint are done before the loop.
    view->verticalScrollBar()->setValue(0);
    paint(grid.get());
    grid->SetCurrentCell(grid->RecordCount() - 1, 5);
    // Moving the current cell may already scroll the view; setting the maximum afterwards makes
    // both scroll benchmarks end at the very bottom.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    paint(grid.get());
  }
  reportMemory(state);
}

void BM_PlainTableViewOpenAndFirstPaint(benchmark::State& state) {
  table();
  for (auto _ : state) {
    CADORecordset rs(&table().db);
    rs.Open(kQuery);
    PlainModel model(&rs);
    // Declared after the model and the recordset, so it is destroyed before the data it shows.
    QTableView view;
    view.resize(1280, 800);
    view.setModel(&model);
    paint(&view);
    reportMemory(state);
  }
}

void BM_PlainTableViewScrollToEnd(benchmark::State& state) {
  CADORecordset rs(&table().db);
  rs.Open(kQuery);
  PlainModel model(&rs);
  QTableView view;
  view.resize(1280, 800);
  view.setModel(&model);
  paint(&view);
  for (auto _ : state) {
    view.verticalScrollBar()->setValue(0);
    paint(&view);
    // The same cell as in the grid's benchmark: last row (9999), column 5.
    view.setCurrentIndex(model.index(model.rowCount() - 1, 5));
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    paint(&view);
  }
  reportMemory(state);
}

// The query alone, to tell the database's share from the screen's.
void BM_OpenQueryOnly(benchmark::State& state) {
  table();
  for (auto _ : state) {
    CADORecordset rs(&table().db);
    rs.Open(kQuery);
    benchmark::DoNotOptimize(rs.GetRecordCount());
  }
}
}  // namespace

// Wall time is used for all five, so time spent waiting or in other threads counts too. They run
// in this order, which matters for peak_MB.
BENCHMARK(BM_OpenQueryOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DataGridOpenAndFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainTableViewOpenAndFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DataGridScrollToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainTableViewScrollToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform then. A value already set is kept, so
  // the run can also use a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // QApplication and Initialize have taken out the options they know; anything left, such as a
  // mistyped flag, ends the run before any measuring.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
