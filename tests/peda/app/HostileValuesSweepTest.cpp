// Whatever value comes in, a store ends, within seconds, in a stored value
// or a refusal that names the specimen: a reading that is a pasted sample
// label, a cup moisture of billions of percent, a triaxial file's pressure of
// 1e18 kPa or a consolidation file's impossible readings (each a case of
// its own), and then hostile values (0, -1, 1e-300, ±1e308, 1e15, 2^63-1,
// ±inf, a 12-digit number, text, empty) stored into every input of every
// rule by another program's write, typed into the forms' grids and read in
// from each kind of interface file. Each store runs under a watchdog that
// ends the run, naming the store, instead of letting it hang.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "common/SpecimenFlags.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "peda/formview/StoredResults.h"
#include "peda/interface/InterfaceImporter.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/peda/FixedPointBench.h"
#include "support/peda/FormWalk.h"

namespace {

QString hvT(const char* utf8) { return QString::fromUtf8(utf8); }

// Ends the whole run, naming what it waited for, when a store armed on it
// does not end in time: a store that never returns would hang the suite.
class StoreWatchdog {
 public:
  // The watching thread starts here, in the last member initialised, and sleeps until the first
  // store is armed. One watchdog serves as many stores as its test has, one after another; the
  // limit counts for a single store, not for the test.
  explicit StoreWatchdog(int seconds = 20) : m_seconds(seconds), m_thread([this] { watch(); }) {}
  // m_stop is set under the lock so that watch() can't miss it between its check and its wait. The
  // inner block gives the lock back before join(): watch() must take the mutex again to leave its
  // wait, so joining with it held would deadlock.
  ~StoreWatchdog() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
  }
  StoreWatchdog(const StoreWatchdog&) = delete;
  StoreWatchdog& operator=(const StoreWatchdog&) = delete;

  // The store runs on the caller's thread; the other thread just keeps the time. Disarming from a
  // destructor lets the store's result pass straight through the return, and also covers a store
  // that leaves by an exception, whose deadline would otherwise run on and end the run later.
  template <class F>
  auto run(const QString& what, F&& store) {
    arm(what);
    struct Disarm {
      StoreWatchdog* w;
      ~Disarm() { w->disarm(); }
    } disarm{this};
    return store();
  }

 private:
  // Sets name, deadline and flag under one lock, so the watcher sees them together. The
  // notification takes it out of its untimed wait, or out of a timed wait for an earlier deadline.
  void arm(const QString& what) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_what = what.toStdString();
    m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_seconds);
    m_armed = true;
    m_wake.notify_all();
  }
  // Needs no notification. The watcher wakes at the old deadline at the latest, finds m_armed
  // false and goes back to its untimed wait.
  void disarm() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_armed = false;
  }
  void watch() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
      // With nothing armed there is no deadline to wait for. Returning to the top of the loop
      // after the wait checks m_stop again and makes a spurious wake harmless.
      if (!m_armed) {
        m_wake.wait(lock);
        continue;
      }
      // A timeout alone proves little: the store may have ended, or another may have been armed,
      // while this thread waited to get the lock back. So both the flag and the present m_deadline
      // are looked at again under the lock. If a first store ended at 19 s and a second was armed
      // just as the 20 s ran out, the deadline now lies near 40 s and the loop waits on.
      if (m_wake.wait_until(lock, m_deadline) == std::cv_status::timeout && m_armed &&
          std::chrono::steady_clock::now() >= m_deadline) {
        std::fprintf(stderr, "\nFAILED: the store did not end within %d s: %s\n", m_seconds, m_what.c_str());
        // _Exit runs no destructors or exit handlers and need not flush streams, so the message is
        // pushed out first. An orderly exit is no choice here, as the stuck store still holds the
        // main thread.
        std::fflush(stderr);
        std::_Exit(1);
      }
    }
  }

  const int m_seconds;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_armed = false, m_stop = false;
  std::string m_what;
  std::chrono::steady_clock::time_point m_deadline;
  // Must stay the last member. Members are initialised in the order they are declared, and watch()
  // uses the mutex, the condition variable and the flags as soon as the thread runs.
  std::thread m_thread;
};

// Gives an empty string for a command that the table doesn't hold.
QString hvFlagOf(unsigned command) {
  const cmd::Command* c = cmd::findCommand(command);
  return c ? c->flag : QString();
}

// Whether the log of the bench holds a line that names the specimen and every one of `parts`.
bool hvNamed(const QString& log, const QStringList& parts) {
  for (const QString& line : log.split(QLatin1Char('\n'))) {
    bool all = line.contains(QStringLiteral("ZK1-1"));
    for (const QString& p : parts) all = all && line.contains(p);
    if (all) return true;
  }
  return false;
}

// ---------------------------------------------------------------- interface files

QString hvDocument(const char* branch, const QString& instruments, const QString& specimens) {
  // The branch name fills both the opening and the closing tag through %1. The three texts go into
  // one arg() call, which replaces in a single pass, so a percent sign inside the instruments or
  // specimens is not taken for a placeholder. P-1 is the project number that hvImport sets as the
  // current one.
  return hvT("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息>"
             "<%1><单个工程信息><基本信息><工程编号>P-1</工程编号><执行标准编号>0</执行标准编号></基本信息><仪器信息>%2</仪器信息>%3"
             "</单个工程信息></%1></Orvane土工试验标准接口>")
      .arg(hvT(branch), instruments, specimens);
}

// Borehole ZK1 and specimen 1 are the ones the tests add to the project, and together make the
// ZK1-1 that the refusals are searched for.
QString hvSpecimen(const QString& methods) {
  return hvT("<单个试样信息><试样基本信息><钻孔编号>ZK1</钻孔编号><试样编号>1</试样编号><试验室编号>L-1</试验室编号>"
             "</试样基本信息>%1</单个试样信息>")
      .arg(methods);
}

// A consolidation file: consolidometer GJ-7 correcting 0.2 mm at 100 to
// 400 kPa, H0 20 mm, e0 0.8, steps at 100, 200 and 400 kPa with their
// readings, one settlement stage; `steps` replaces the steps' records.
QString hvConsolidationFile(const QString& steps = QString(), const QString& times = QString()) {
  const QString instruments = hvT(
      "<单条记录信息><固结仪编号>GJ-7</固结仪编号><固结仪参数信息>"
      "<单条记录信息><施加压力kPa>100</施加压力kPa><仪器变形量mm>0.2</仪器变形量mm></单条记录信息>"
      "<单条记录信息><施加压力kPa>200</施加压力kPa><仪器变形量mm>0.2</仪器变形量mm></单条记录信息>"
      "<单条记录信息><施加压力kPa>400</施加压力kPa><仪器变形量mm>0.2</仪器变形量mm></单条记录信息>"
      "</固结仪参数信息></单条记录信息>");
  const auto step = [](const char* n, const char* p, const char* d) {
    return hvT("<单条记录信息><加压顺序号>%1</加压顺序号><压力kPa>%2</压力kPa><加压历时Min>1440</加压历时Min>"
               "<变形量mm>%3</变形量mm><是否回弹>0</是否回弹><是否参与>-1</是否参与></单条记录信息>")
        .arg(hvT(n), hvT(p), hvT(d));
  };
  // A null string, the default argument, means the usual three steps. An empty string that is not
  // null would count as given and leave the file without steps. The readings below follow the same
  // rule, so a case can replace one part and keep the other sound.
  const QString records = steps.isNull() ? step("1", "100", "0.9") + step("2", "200", "1.3") + step("3", "400", "1.8") : steps;
  const auto reading = [](const char* n, const char* t, const char* d) {
    return hvT("<单条记录信息><序号>%1</序号><加压时间Min>%2</加压时间Min><变形读数mm>%3</变形读数mm></单条记录信息>")
        .arg(hvT(n), hvT(t), hvT(d));
  };
  const QString readings = times.isNull() ? reading("1", "0.1", "0.25") + reading("2", "1", "0.4") +
                                                reading("3", "4", "0.6") + reading("4", "9", "0.7") +
                                                reading("5", "1440", "0.9")
                                          : times;
  return hvDocument(
      "固结试验信息", instruments,
      hvSpecimen(hvT("<单种试验方法><试验方法>标准固结</试验方法><单个试验仪器><试验参数信息><固结仪编号>GJ-7</固结仪编号>"
                     "<试验日期>2026-12-01</试验日期><试样初始高度mm>20</试样初始高度mm><试验前孔隙比>0.8</试验前孔隙比>"
                     "<试样比重>2.71</试样比重></试验参数信息><试验具体数据>%1</试验具体数据>"
                     "<沉降速率试验信息><单级荷载信息><加压荷载kPa>100</加压荷载kPa>%2</单级荷载信息></沉降速率试验信息>"
                     "</单个试验仪器></单种试验方法>")
                     .arg(records, readings)));
}

QString hvShearFile() {
  QString records;
  const char* const rows[4][2] = {{"100", "60"}, {"200", "90"}, {"300", "120"}, {"400", "150"}};
  // The four rows carry ring readings 30, 50, 70 and 90. Their strengths lie on one straight line,
  // 30 + 0.3 × pressure: 60 at 100 kPa up to 150 at 400 kPa.
  for (int i = 0; i < 4; ++i)
    records += hvT("<单条记录信息><试验序号>%1</试验序号><垂直压力kPa>%2</垂直压力kPa><试样面积cm2>30</试样面积cm2>"
                   "<量力环读数>%3</量力环读数><抗剪强度kPa>%4</抗剪强度kPa><是否参与>-1</是否参与></单条记录信息>")
                   .arg(i + 1)
                   .arg(hvT(rows[i][0]))
                   .arg(QString::number(i * 20 + 30))
                   .arg(hvT(rows[i][1]));
  return hvDocument(
      "直剪试验信息",
      hvT("<单条记录信息><直剪仪编号>ZJ-9</直剪仪编号><直剪仪参数信息><单条记录信息><压力kPa>100</压力kPa>"
          "<量力环系数>1.9</量力环系数></单条记录信息></直剪仪参数信息></单条记录信息>"),
      hvSpecimen(hvT("<单种试验方法><试验方法>快剪</试验方法><单个试验仪器><试验参数信息><直剪仪编号>ZJ-9</直剪仪编号>"
                     "<试验日期>2026-12-01</试验日期></试验参数信息><试验具体数据>%1</试验具体数据></单个试验仪器>"
                     "</单种试验方法>")
                     .arg(records)));
}

// A CU file: two stages (100 and 200 kPa) of four readings "deformation:q:u"; `wild` the last q of the second.
QString hvTriaxialFile(const char* wild = "260") {
  // Builds one confining stage. The axial pressure grows from reading to reading in the plain
  // file, and the last reading is the one marked as failure, so `wild` lands on the failure point
  // of the second stage.
  const auto stage = [](const char* sigma3, const QList<QStringList>& readings) {
    QString out = hvT("<单级围压记录><围压kPa>%1</围压kPa><钢环系数0.01mm>1.5</钢环系数0.01mm><试样高度cm>8</试样高度cm>"
                      "<试样直径cm>3.91</试样直径cm><试验前密度>1.95</试验前密度><试验前含水率>24.5</试验前含水率>")
                      .arg(hvT(sigma3));
    int n = 0;
    for (const QStringList& r : readings) {
      ++n;
      // arg(n) fills %1 first; the call with four strings then takes the lowest placeholders left,
      // %2 to %5. Swapping the two calls would shift the values into the wrong elements.
      out += hvT("<单条记录信息><试验序号>%1</试验序号><轴向变形0.01mm>%2</轴向变形0.01mm><钢环读数0.01mm>7</钢环读数0.01mm>"
                 "<轴向压力kPa>%3</轴向压力kPa><孔隙水压力kPa>%4</孔隙水压力kPa><是否破坏>%5</是否破坏>"
                 "<是否参与>-1</是否参与></单条记录信息>")
                 .arg(n)
                 .arg(r[0], r[1], r[2], n == readings.size() ? hvT("-1") : hvT("0"));
    }
    return out + hvT("</单级围压记录>");
  };
  const QString run =
      hvT("<单台试验仪器><试验参数信息><三轴仪编号>SZ-7</三轴仪编号><试验日期>2026-12-02</试验日期></试验参数信息>"
          "<试验具体信息>%1%2</试验具体信息></单台试验仪器>")
          .arg(stage("100", {{"40", "80", "10"}, {"80", "120", "15"}, {"160", "150", "18"}, {"320", "160", "20"}}),
               stage("200", {{"40", "120", "20"}, {"80", "180", "25"}, {"160", "230", "28"}, {"320", hvT(wild), "30"}}));
  return hvDocument("三轴试验信息",
                    hvT("<单条记录信息><三轴仪编号>SZ-7</三轴仪编号><三轴仪参数信息><单条记录信息><钢环系数>1.5</钢环系数>"
                        "</单条记录信息></三轴仪参数信息></单条记录信息>"),
                    hvSpecimen(hvT("<单种试验方法><试验方法>固结不排水</试验方法><剪切速率>0.8</剪切速率>%1</单种试验方法>")
                                   .arg(run)));
}

// Imports `doc` into the open project of `app` (replacing what the specimen
// holds); the boxes the importer would show come back in *boxes.
int hvImport(PedaTestApp& t, const QString& doc, interfaceimport::Test test, QStringList* boxes) {
  // The directory and the counter are shared by the whole run, so that no import reads a file
  // written for another. The directory is removed at normal exit; when the watchdog ends the run
  // through _Exit it stays, with the file that was being read.
  static QTemporaryDir dir;
  static int files = 0;
  const QString path = dir.path() + QStringLiteral("/hostile%1.xml").arg(++files);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(doc.toUtf8());
  // The importer opens the file by its path, so the buffered bytes must be on disk before it
  // starts.
  f.close();
  CInterfaceImporter importer(&t.app().m_dbProject, &t.app().m_dbConfig);
  importer.SetXmlPath(path);
  importer.SetUpdateMode(1);
  importer.SetLocateMode(1, QStringLiteral("-"));
  importer.SetCurrentProject(QStringLiteral("P-1"), 0);
  // A test kind other than consolidation or triaxial goes to direct shear. The importer's number
  // is handed on unchanged: the callers take 1 as imported, and the cases that expect a refusal
  // ask for 0.
  const int r = test == interfaceimport::Consolidation ? importer.ImportConsolidation()
                : test == interfaceimport::Triaxial    ? importer.ImportTriaxial()
                                                       : importer.ImportDirectShear();
  if (boxes) *boxes = importer.Boxes();
  return r;
}

// Gives the first column of the first row, or an invalid QVariant when the query finds no row. An
// aggregate such as min() or group_concat() gives a row even over nothing, with null in it, so
// callers of those must look at the value itself.
QVariant hvValue(PedaTestApp& t, const QString& sql, const QVariantList& params = {}) {
  CADORecordset rs(&t.app().m_dbProject);
  EXPECT_TRUE(rs.Open(sql, params)) << sql.toStdString() << ": " << rs.GetLastError().toStdString();
  return rs.IsEOF() ? QVariant() : rs.GetFieldValue(0);
}

}  // namespace

// ---------------------------------------------------------------- the cases seen

TEST(ImpossibleReadings, ADirectShearReadingOrPressureThatIsASampleLabelIsRefusedByName) {
  // Two sound rows are typed before the impossible one, so the test can tell a refusal of that row
  // from a loss of the whole grid. The second half repeats this with a pressure typed over a row
  // already stored, where the old value has to survive.
  StoreWatchdog watchdog;
  FixedPointBench b({hvFlagOf(cmd::DirectShear)});
  ASSERT_NE(b.open({cmd::DirectShear, -1}), nullptr);
  watchdog.run(QStringLiteral("direct shear readings 40, 65 and 123456789012"), [&] {
    b.typeRow("ZhiJianRec", FpAt::place(1), {"ZJ_HDH=1", "ZJ_LLHDS=40"});
    b.typeRow("ZhiJianRec", FpAt::place(2), {"ZJ_HDH=1", "ZJ_LLHDS=65"});
    // Typed cell by cell, unlike the two rows before, so that the test calls Update() itself and
    // sees it return false.
    b.type("ZhiJianRec", FpAt::place(3), "ZJ_HDH", "1");
    b.type("ZhiJianRec", FpAt::place(3), "ZJ_LLHDS", "123456789012");
    EXPECT_FALSE(b.grid("ZhiJianRec")->Update());
    return 0;
  });
  b.undo();  // the refused reading is not typed again
  EXPECT_TRUE(hvNamed(b.log(), {hvT("测力计读数"), hvT("123456789012")})) << b.log().toStdString();
  // Searches the whole table by size instead of by the exact number, so the value is found under
  // whichever specimen it might have landed. The sound readings, 40 and 65, are far below the
  // bound.
  EXPECT_EQ(b.projectValue("select count(*) from ZhiJianRec where ZJ_LLHDS > 1e6").toInt(), 0);
  EXPECT_EQ(b.projectValue("select count(*) from ZhiJianRec where SYBH = '1' and ZJ_LLHDS in (40, 65)").toInt(), 2)
      << "the readings beside the refused one are stored";
  // Read before the typing, to compare with afterwards. The row is found by its reading of 65,
  // which the refused store must leave alone as well.
  const QVariant pressure = b.projectValue("select ZJ_CZYL from ZhiJianRec where SYBH = '1' and ZJ_LLHDS = 65");
  watchdog.run(QStringLiteral("direct shear vertical pressure 123456789012"), [&] {
    b.type("ZhiJianRec", FpAt::place(2), "ZJ_CZYL", "123456789012");
    EXPECT_FALSE(b.grid("ZhiJianRec")->Update());
    return 0;
  });
  b.undo();
  EXPECT_TRUE(hvNamed(b.log(), {hvT("垂直压力"), hvT("123456789012")})) << b.log().toStdString();
  EXPECT_EQ(b.projectValue("select ZJ_CZYL from ZhiJianRec where SYBH = '1' and ZJ_LLHDS = 65"), pressure);
  EXPECT_EQ(b.projectValue("select count(*) from ZhiJianRec where ZJ_CZYL > 1e6").toInt(), 0);
}

// The impossible value is worked out, not typed: 50000 over 0.001, less one, is about 5e9 percent,
// though both masses are finite numbers. The row before it, 14.5 over 10, gives 45 percent and
// must be stored.
TEST(ImpossibleReadings, ACupMoistureOfBillionsOfPercentIsRefusedByName) {
  StoreWatchdog watchdog;
  FixedPointBench b({hvFlagOf(cmd::LimitsCup)});
  ASSERT_NE(b.open({cmd::LimitsCup, -1}), nullptr);
  watchdog.run(QStringLiteral("cup rows 14.5/10 and 50000/0.001"), [&] {
    b.typeRow("JieXianDSYRec", FpAt::place(99), {"DSY_JS=15", "DSY_HZL=15", "DSY_STZL=14.5", "DSY_GTZL=10"});
    // The first cell picks the row by its place; the remaining three are typed into the current
    // row, so that the four values belong together.
    b.type("JieXianDSYRec", FpAt::place(99), "DSY_JS", "35");
    for (const char* cell : {"DSY_HZL=15", "DSY_STZL=50000", "DSY_GTZL=0.001"})
      b.type("JieXianDSYRec", FpAt::current(), hvT(cell).section('=', 0, 0), hvT(cell).section('=', 1));
    EXPECT_FALSE(b.grid("JieXianDSYRec")->Update());
    return 0;
  });
  // Asks just for the quantity's name beside the specimen, since the moisture is a result and its
  // figure was not typed by anyone.
  EXPECT_TRUE(hvNamed(b.log(), {hvT("含水率")})) << b.log().toStdString();
  // The bound of 1e5 percent lies far above the 45 of the sound row and far below the 5e9 of the
  // refused one.
  EXPECT_EQ(b.projectValue("select count(*) from JieXianDSYRec where DSY_HSL > 1e5").toInt(), 0);
  EXPECT_EQ(b.projectValue("select count(*) from JieXianDSYRec where SYBH = '1' and DSY_STZL = 14.5").toInt(), 1);
}

// The plain file is imported first, so there are stored stresses that a half-done import would
// change. The hostile files then differ from it in a single number, the last axial pressure of the
// second stage, 260 in the plain file.
TEST(ImpossibleReadings, ATriaxialFileWithAnAxialPressureOf1e18IsRefusedWhole) {
  StoreWatchdog watchdog;
  PedaTestApp t;
  t.createProject(QStringLiteral("P-1"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0);
  QStringList boxes;
  ASSERT_EQ(hvImport(t, hvTriaxialFile(), interfaceimport::Triaxial, &boxes), 1) << boxes.join('\n').toStdString();
  // Joins the stresses of the table into one string, so that one comparison notices a changed,
  // added or lost row.
  const QVariant before = hvValue(t, QStringLiteral("select group_concat(SZ_JQ_YLC) from SanZouGjNpsJq"));
  for (const char* wild : {"1e18", "1e300", "123456789012"}) {
    SCOPED_TRACE(wild);
    const int r = watchdog.run(QStringLiteral("triaxial file with 轴向压力 %1").arg(hvT(wild)),
                               [&] { return hvImport(t, hvTriaxialFile(wild), interfaceimport::Triaxial, &boxes); });
    EXPECT_EQ(r, 0);
    const QString said = boxes.join('\n');
    // The file's element is called 轴向压力, but the refusal is expected to speak of 主应力差, the name of
    // the quantity it is stored as.
    EXPECT_TRUE(said.contains(QStringLiteral("ZK1-1")) && said.contains(hvT("主应力差"))) << said.toStdString();
    EXPECT_EQ(hvValue(t, QStringLiteral("select group_concat(SZ_JQ_YLC) from SanZouGjNpsJq")), before)
        << "the file is refused whole";
  }
}

// The cases run one after another on the same project. As the stored rows are compared with
// `before` after each, a case that changed something fails there, under its own name.
TEST(ImpossibleReadings, ImpossibleConsolidationReadingsInAFileAreRefusedByName) {
  StoreWatchdog watchdog;
  PedaTestApp t;
  t.createProject(QStringLiteral("P-1"));
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0);
  QStringList boxes;
  ASSERT_EQ(hvImport(t, hvConsolidationFile(), interfaceimport::Consolidation, &boxes), 1) << boxes.join('\n').toStdString();
  // Takes steps and settlement readings together, since both come from the one file and must be
  // kept or replaced as a whole. Without ifnull a step with no GJ_YSHSYGG would turn its whole
  // joined text into null, and group_concat leaves nulls out, so that step would drop out of the
  // comparison unseen.
  const auto stored = [&t] {
    return hvValue(t, QStringLiteral("select group_concat(GJ_JZXH || ':' || GJ_JYYL || ':' || GJ_SYZBXL || ':' || "
                                     "ifnull(GJ_YSHSYGG, '')) from GuJieRec1"))
               .toString() +
           hvValue(t, QStringLiteral("select group_concat(GJ_JGSJ || ':' || GJ_BXDS) from GuJieXSRec")).toString();
  };
  const QString before = stored();
  EXPECT_NEAR(hvValue(t, QStringLiteral("select GJ_YSHSYGG from GuJieRec1 where GJ_JZXH = 3")).toDouble(), 18.4, 1e-9)
      << before.toStdString();  // 20 - (1.8 - 0.2)
  const auto step = [](const char* n, const char* p, const char* d) {
    return hvT("<单条记录信息><加压顺序号>%1</加压顺序号><压力kPa>%2</压力kPa><变形量mm>%3</变形量mm></单条记录信息>")
        .arg(hvT(n), hvT(p), hvT(d));
  };
  // Makes two readings: the first is the one under test, the second stays at 0.5 mm after 4
  // minutes. A reading of 21 mm exceeds the 20 mm height by 1 mm, and a time of 1e23 is beyond
  // what a 64-bit integer holds, about 9.2e18.
  const auto time = [](const char* t, const char* d) {
    return hvT("<单条记录信息><序号>1</序号><加压时间Min>%1</加压时间Min><变形读数mm>%2</变形读数mm></单条记录信息>"
               "<单条记录信息><序号>2</序号><加压时间Min>4</加压时间Min><变形读数mm>0.5</变形读数mm></单条记录信息>")
        .arg(hvT(t), hvT(d));
  };
  struct Case {
    const char* name;
    QString file;
    QStringList named;  // besides the specimen
  } cases[] = {
      {"a deformation of 25 mm on a 20 mm specimen", hvConsolidationFile(step("1", "100", "0.9") + step("2", "200", "25")),
       {hvT("量表读数"), hvT("25"), hvT("试样高度20")}},
      {"a step number of 1e300", hvConsolidationFile(step("1", "100", "0.9") + step("1e300", "200", "1.3")),
       {hvT("加压顺序号"), hvT("1e300")}},
      {"a pressure of 1e300 kPa", hvConsolidationFile(step("1", "100", "0.9") + step("2", "1e300", "1.3")),
       {hvT("压力"), hvT("1e300")}},
      {"a settlement reading beyond the height", hvConsolidationFile(QString(), time("1", "21")),
       {hvT("量表读数"), hvT("试样高度20")}},
      {"a time of 1e23 minutes", hvConsolidationFile(QString(), time("1e23", "0.3")), {hvT("时间"), hvT("1e23")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int r = watchdog.run(QString::fromUtf8(c.name),
                               [&] { return hvImport(t, c.file, interfaceimport::Consolidation, &boxes); });
    EXPECT_EQ(r, 0);
    const QString said = boxes.join('\n');
    bool named = said.contains(QStringLiteral("ZK1-1"));
    for (const QString& part : c.named) named = named && said.contains(part);
    EXPECT_TRUE(named) << said.toStdString();
    EXPECT_EQ(stored(), before) << "the file is refused whole";
  }
}

// ---------------------------------------------------------------- the sweep

namespace {

// The hostile values as another program stores them: bound, or (an
// infinite number, which the program's own connection binds as none) as the
// SQL text a program of its own, the sqlite3 shell, writes.
struct HvStored {
  QString name;
  QVariant value;
  // When set, this text goes into the SQL itself and `value` is not used; when null, `value` is
  // bound.
  const char* literal = nullptr;
};
// 9e999 is larger than a double can hold, so SQLite reads it as infinity. 2^63-1 is passed as an
// integer, not a double, which would round it up to 2^63. The empty value is a null, unlike the
// empty text in hvTypedValues().
QList<HvStored> hvStoredValues() {
  return {{QStringLiteral("0"), 0.0},
          {QStringLiteral("-1"), -1.0},
          {QStringLiteral("1e-300"), 1e-300},
          {QStringLiteral("1e308"), 1e308},
          {QStringLiteral("-1e308"), -1e308},
          {QStringLiteral("1e15"), 1e15},
          {QStringLiteral("2^63-1"), std::numeric_limits<qint64>::max()},
          {QStringLiteral("+inf"), {}, "9e999"},
          {QStringLiteral("-inf"), {}, "-9e999"},
          {QStringLiteral("123456789012"), qint64(123456789012)},
          {QStringLiteral("text"), QStringLiteral("abc")},
          {QStringLiteral("empty"), QVariant()}};
}

// The same as a technician types them, and as a file gives them.
const QStringList& hvTypedValues() {
  static const QStringList v{"0",   "-1",  "1e-300", "1e308",        "-1e308", "1e15", "9223372036854775807",
                             "inf", "-inf", "123456789012", "abc", ""};
  return v;
}

// Looks for a part of the declared type, whatever its case, because SQLite keeps the type as it
// was written: "float", "double precision" and "NUMERIC(10,2)" count as numeric, "varchar(20)"
// does not.
bool hvNumericType(const QString& declared) {
  const QString t = declared.toUpper();
  return t.contains(QLatin1String("INT")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
         t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC"));
}

struct HvColumn {
  QString name;
  bool numeric = false;
};
QList<HvColumn> hvColumnsOf(CADODataBase& db, const QString& table) {
  QList<HvColumn> out;
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select name, type from pragma_table_info(?)"), {table})) return out;
  for (; !rs.IsEOF(); rs.MoveNext()) out.append({rs.GetString(QStringLiteral("name")), hvNumericType(rs.GetString(QStringLiteral("type")))});
  return out;
}

// These columns are left out of the sweep. GCSY, ZKBH and SYBH tie a row to its specimen, and a
// hostile value there would take the row out of reach of the queries for ZK1-1. SYXH is not among
// them, so it is swept where a rule has it as an input.
bool hvKeyColumn(const QString& c) {
  const QString u = c.toUpper();
  return u == QLatin1String("GCSY") || u == QLatin1String("ZKBH") || u == QLatin1String("SYBH") ||
         u == QLatin1String("SNBH") || u == QLatin1String("ROWVER");
}

// Rows of ZK1-1 in `table` holding an infinite number, by column.
QStringList hvInfinities(CADODataBase& db, const QString& table, int project) {
  QStringList found;
  QStringList tests;
  // The largest double is about 1.797e308, so the bound catches both infinities and lets the
  // stored 1e308 and -1e308 pass. The typeof test keeps text and nulls out.
  for (const HvColumn& c : hvColumnsOf(db, table))
    tests << QStringLiteral("(typeof(%1) = 'real' and abs(%1) > 1.79e308)").arg(sqlIdentifier(c.name));
  // Without columns the query would end in "and ()", which is not valid SQL.
  if (tests.isEmpty()) return found;
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select count(*) from %1 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and (%2)")
                   .arg(sqlIdentifier(table), tests.join(QStringLiteral(" or "))),
               {project}))
    return found;
  // The table's name is added once, however many of its rows or columns matched.
  if (rs.GetFieldValue(0).toInt() > 0) found << table;
  return found;
}

}  // namespace

// Collects the inputs of the rules, gives the specimen ordinary readings, and then makes three
// passes: direct writes, interface files and typing into forms. The passes share one database, so
// a later one starts from what the earlier ones left. Each asks the same two things: that the
// store ends within the limit, and that no infinite number is found in the tables it looks at.
TEST(HostileValuesSweep, EveryInputOfEveryRuleEndsStoredOrRefusedByName) {
  StoreWatchdog watchdog;
  MainFrameForms f(QSize(1600, 1000));
  CADODataBase& db = f.t.app().m_dbProject;
  const int project = f.t.app().Project().id;
  QStringList flags;
  // Several commands may carry the same flag; it is taken once, so that InsertTestRows runs once
  // per flag.
  for (const cmd::Command& c : cmd::commands())
    if (!c.flag.isEmpty() && !flags.contains(c.flag)) flags << c.flag;
  // The specimens have to be there before the test rows of ZK1-1 are inserted below.
  AddTwoSpecimens(f.t, flags);
  for (const QString& flag : flags)
    specimen::InsertTestRows(db, project, flag, {QStringLiteral("ZK1"), QStringLiteral("1")});
  QStringList said;
  SetMessageSink([&said](const QString& line) { said << line; });
  // The low four bits of a message box type tell its buttons. Questions get Yes, so that the store
  // goes ahead instead of being called off, and plain messages get OK. Without a handler of its
  // own the sweep would stop at the first refusal shown in a box.
  ui::setMessageBoxHandler([&said](const QString& text, const QString&, unsigned type) {
    said << text;
    return (type & 0xF) == MB_YESNO || (type & 0xF) == MB_YESNOCANCEL ? int(IDYES) : int(IDOK);
  });
  // Both handlers hold a reference to `said`. The guard is declared after it and so runs before it
  // is destroyed, also when an ASSERT leaves the test early. Afterwards a box counts as a failure
  // again.
  const auto restore = qScopeGuard([] {
    SetMessageSink(nullptr);
    ui::setMessageBoxHandler([](const QString& text, const QString&, unsigned) {
      ADD_FAILURE() << "unexpected message box: " << text.toStdString();
      return int(IDCANCEL);
    });
  });

  // Every input of every rule, with the tables whose results rest on it.
  std::map<QString, std::map<QString, QSet<QString>>> inputs;  // table → column → result tables
  for (const storedresults::Rule& rule : storedresults::Rules())
    for (const storedresults::Input& input : rule.inputs) {
      // An input that lists no columns stands for the whole table, so its columns are read from
      // the schema.
      QStringList columns = input.columns;
      if (columns.isEmpty())
        for (const HvColumn& c : hvColumnsOf(db, input.table)) columns << c.name;
      // The column is kept in upper case, so two rules that spell it differently share one entry,
      // and their result tables gather in its set. A rule without a result table adds nothing.
      for (const QString& c : columns)
        if (!hvKeyColumn(c) && !rule.table.isEmpty()) inputs[input.table][c.toUpper()].insert(rule.table);
    }
  // With nothing collected the loops over `inputs` would do nothing and the first pass would
  // succeed without a single store.
  ASSERT_FALSE(inputs.empty());

  // Readings the rules can work on: three rows of ZK1-1 in each table (one
  // where the table keeps one a specimen), every number 1, 2 and 3 in turn.
  for (const auto& [table, columns] : inputs) {
    const QList<HvColumn> all = hvColumnsOf(db, table);
    // A table with a SYXH column can hold several numbered rows of a specimen; one without it gets
    // a single row.
    const bool numbered = std::any_of(all.cbegin(), all.cend(), [](const HvColumn& c) { return c.name.toUpper() == QLatin1String("SYXH"); });
    for (int n = 1; n <= 3; ++n) {
      // Rows already there count towards the three. If InsertTestRows left one, n = 1 is passed
      // over and the rows numbered 2 and 3 are added.
      if (hvValue(f.t, QStringLiteral("select count(*) from %1 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'").arg(sqlIdentifier(table)),
                  {project})
              .toInt() >= n)
        continue;
      if (numbered)
        db.Execute(QStringLiteral("insert into %1 (GCSY, ZKBH, SYBH, SYXH) values (?, 'ZK1', '1', ?)").arg(sqlIdentifier(table)),
                   {project, n});
      else if (n == 1)
        db.Execute(QStringLiteral("insert into %1 (GCSY, ZKBH, SYBH) values (?, 'ZK1', '1')").arg(sqlIdentifier(table)), {project});
    }
    for (const HvColumn& c : all) {
      // SYXH keeps the numbers given above, as it tells the rows of a specimen apart.
      if (!columns.count(c.name.toUpper()) || !c.numeric || c.name.toUpper() == QLatin1String("SYXH")) continue;
      // What the technician types: a result worked out from it is left to the rules.
      CADORecordset role(&f.t.app().m_dbConfig);
      // The order of the conditions matters: the role is read after the query has opened and found
      // a row. A field that has no role there is filled like one that is typed.
      if (role.Open(QStringLiteral("select ZD_ROLE from ZIDUANROLE where ZD_INTABLE = ? and ZD_FIELD = ?"), {table, c.name}) &&
          !role.IsEOF() && role.GetString(QStringLiteral("ZD_ROLE")) == QLatin1String("computed"))
        continue;
      // Counts the specimen's rows with a smaller rowid and adds one, so three rows get 1, 2 and
      // 3. The count rests on rowids and keys, which this update doesn't change, so the order in
      // which rows are updated has no effect.
      db.Execute(QStringLiteral("update %1 set %2 = 1 + (select count(*) from %1 o where o.GCSY = %1.GCSY and o.ZKBH = %1.ZKBH "
                                "and o.SYBH = %1.SYBH and o.rowid < %1.rowid) where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'")
                     .arg(sqlIdentifier(table), sqlIdentifier(c.name)),
                 {project});
    }
  }

  // Another program's write of each value into each input, the first row.
  QElapsedTimer clock;
  clock.start();
  int stores = 0, refused = 0;
  for (const auto& [table, columns] : inputs) {
    // min() over no rows gives null, in which case the table has no row to write into and is
    // passed over.
    const QVariant rowid =
        hvValue(f.t, QStringLiteral("select min(rowid) from %1 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'").arg(sqlIdentifier(table)),
                {project});
    if (rowid.isNull()) continue;
    for (const auto& [column, results] : columns) {
      // Kept so that the column can be put back after its last hostile value. Between the values
      // it is not put back: each one overwrites whatever the one before left.
      const QVariant before =
          hvValue(f.t, QStringLiteral("select %1 from %2 where rowid = ?").arg(sqlIdentifier(column), sqlIdentifier(table)), {rowid});
      const QString update =
          QStringLiteral("update %1 set %2 = ? where rowid = ?").arg(sqlIdentifier(table), sqlIdentifier(column));
      for (const HvStored& hostile : hvStoredValues()) {
        const QString what = QStringLiteral("%1 into %2.%3 by another program").arg(hostile.name, table, column);
        SCOPED_TRACE(what.toStdString());
        ++stores;
        const QString sql = hostile.literal ? QStringLiteral("update %1 set %2 = %3 where rowid = ?")
                                                  .arg(sqlIdentifier(table), sqlIdentifier(column), QLatin1String(hostile.literal))
                                            : update;
        // The literal form has one placeholder, the rowid; the bound form has two, the value
        // first.
        const QVariantList params = hostile.literal ? QVariantList{rowid} : QVariantList{hostile.value, rowid};
        const bool stored = watchdog.run(what, [&] { return db.Execute(sql, params); });
        if (!stored) {
          ++refused;
          // The refusal names the specimen; the schema's own (a value its
          // table keeps NOT NULL: an infinite number is bound as none) names
          // the table and the column.
          const QString why = db.GetLastError();
          EXPECT_TRUE(why.contains(QStringLiteral("ZK1-1")) ||
                      why.contains(QStringLiteral("constraint failed: %1.%2").arg(table, column), Qt::CaseInsensitive))
              << "refused without naming the specimen: " << why.toStdString();
          continue;
        }
        // A hostile input can overflow further on, in a result worked out from it, so the tables
        // that rest on this column are looked through along with its own.
        QStringList infinite = hvInfinities(db, table, project);
        for (const QString& t : results) infinite += hvInfinities(db, t, project);
        EXPECT_TRUE(infinite.isEmpty()) << "an infinite number is stored in " << infinite.join(QStringLiteral(", ")).toStdString();
      }
      // The reading as it was, for the next column (what the rules make of
      // the made-up readings may refuse it: the next column then meets them as they are).
      db.Execute(update, {before, rowid});
    }
  }
  std::fprintf(stderr, "[ sweep    ] %d stores by another program (%d refused) in %lld ms\n", stores, refused,
               static_cast<long long>(clock.elapsed()));

  // Each kind of interface file, each number in it given each value in turn.
  clock.restart();
  int imports = 0;
  const struct {
    interfaceimport::Test test;
    QString file;
  } files[] = {{interfaceimport::Consolidation, hvConsolidationFile()},
               {interfaceimport::DirectShear, hvShearFile()},
               {interfaceimport::Triaxial, hvTriaxialFile()}};
  // Finds elements whose whole text is a number; \1 asks for the matching closing tag. 0.9 in
  // 变形量mm is found, while GJ-7 and the date 2026-12-01 are not. The specimen number 1 and the
  // version 1.0 are found too, so those are replaced in their turn as well.
  static const QRegularExpression number(QStringLiteral("<([^<>/]+)>(-?[0-9][0-9.]*)</\\1>"));
  for (const auto& file : files) {
    QStringList boxes;
    // The unchanged file must go in first; otherwise a refusal further down would say nothing
    // about the value that was put in.
    ASSERT_EQ(hvImport(f.t, file.file, file.test, &boxes), 1) << boxes.join('\n').toStdString();
    for (QRegularExpressionMatchIterator it = number.globalMatch(file.file); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      for (const QString& value : hvTypedValues()) {
        // A fresh copy for each value: the match positions belong to the unchanged text and would
        // be off after an earlier replacement of another length.
        QString doc = file.file;
        doc.replace(m.capturedStart(2), m.capturedLength(2), value.toHtmlEscaped());
        // The position is part of the name because the same element occurs in many records, such
        // as the pressure of each step.
        const QString what = QStringLiteral("%1 as %2 (at %3) in a file").arg(value, m.captured(1)).arg(m.capturedStart(2));
        SCOPED_TRACE(what.toStdString());
        ++imports;
        const int r = watchdog.run(what, [&] { return hvImport(f.t, doc, file.test, &boxes); });
        if (r != 1) {
          // Asks for some message, not for the specimen's name, as the number replaced may be part
          // of what identifies the specimen.
          EXPECT_FALSE(boxes.isEmpty()) << "the file is refused without a word";
          continue;
        }
        for (const auto& [table, columns] : inputs) {
          const QStringList infinite = hvInfinities(db, table, project);
          EXPECT_TRUE(infinite.isEmpty()) << "an infinite number is stored in " << infinite.join(QStringLiteral(", ")).toStdString();
        }
      }
    }
  }
  std::fprintf(stderr, "[ sweep    ] %d imports in %lld ms\n", imports, static_cast<long long>(clock.elapsed()));

  // Each value typed into each cell of each form that takes typing, the row then left.
  clock.restart();
  int typed = 0;
  static const QStringList kFormValues{"1e308", "-1e308", "123456789012", "1e-300", "inf", "abc"};
  for (const TestFormCase& k : EveryTestFormCase()) {
    CPEDAFormView* form = OpenFormOfCase(f.frame, k);
    if (!form) continue;
    const std::string name = form->metaObject()->className();
    // One form can show the same table and column in more than one grid or tab; it is typed into
    // once per form. A new form starts with an empty set, so a column is tried again through each
    // form that shows it.
    QSet<QString> done;
    ShowEveryTab(form, [&] {
      ForEachShownGrid(form, [&](CTestGridCtrl* g) {
        for (int col = 0; col < g->ColumnCount(); ++col) {
          if (!g->Column(col).IsVisible() || g->Column(col).DataField().isEmpty()) continue;
          const QString key = g->m_strTable.toLower() + QLatin1Char('.') + g->Column(col).DataField().toLower();
          if (done.contains(key)) continue;
          done << key;
          for (const QString& value : kFormValues) {
            // Uses the first record, or the line for a new one in an empty grid. This is worked
            // out again for each value, because a store may have added the first record in the
            // meantime.
            const int row = g->RecordCount() > 0 ? 0 : g->NewRowLine();
            if (row < 0 || !g->SetCurrentCell(row, col)) break;
            const QString what = QStringLiteral("%1 typed into %2 of %3").arg(value, key, QString::fromStdString(name));
            SCOPED_TRACE(what.toStdString());
            ++typed;
            // EnterText clears this when the cell doesn't accept typing. Nothing is stored then,
            // and the column's other values are passed over.
            bool takes = true;
            watchdog.run(what, [&] {
              g->EnterText(col, value, &takes);
              if (takes) g->Update();
              // Runs inside the watchdog, so that work the store has left in the event queue falls
              // under the same time limit.
              QApplication::processEvents();
              return 0;
            });
            if (!takes) break;
            g->CancelUpdate();
          }
        }
      });
    });
    // Looked through once per form, not after each value, so a failure names the form; the value
    // has to be found from there.
    for (const auto& [table, columns] : inputs) {
      const QStringList infinite = hvInfinities(db, table, project);
      EXPECT_TRUE(infinite.isEmpty()) << name << " stored an infinite number in " << infinite.join(QStringLiteral(", ")).toStdString();
    }
    // The forms are closed without asking to save, so that the next case doesn't meet a row left
    // half typed.
    for (CChildFrame* child : f.frame.ChildFrames()) child->CloseWithoutQuestion();
    QApplication::processEvents();
  }
  std::fprintf(stderr, "[ sweep    ] %d values typed in %lld ms\n", typed, static_cast<long long>(clock.elapsed()));
}
