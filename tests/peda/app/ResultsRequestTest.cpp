#include <gtest/gtest.h>

#include <limits>
#include <QFile>
#include <QTimer>

#include "common/ProgramMessages.h"
#include "common/TableCodes.h"
#include "peda/core/Commands.h"
#include "peda/core/ResultsRequest.h"
#include "platform/ipc/ProgramServer.h"
#include "support/TempHome.h"

namespace {

// Stands in for the results program's executable: it notes how it was
// started, then either ends at once or stays until told to quit.
enum class FakeMero { StaysRunning, EndsAtOnce };

void writeFakeMero(const TempHome& home, FakeMero kind) {
  QFile f(home.file(QStringLiteral("mero")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  QByteArray script =
      "#!/bin/sh\n"
      "echo \"arguments:$#\" >> \"$PEDA_HOME/mero-started\"\n";
  if (kind == FakeMero::StaysRunning)
    script += "while [ -d \"$PEDA_HOME\" ] && [ ! -f \"$PEDA_HOME/mero-quit\" ]; do sleep 0.1; done\n";
  f.write(script);
  f.close();
  f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QString readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// The results program's side of the socket, as the test plays it.
struct MeroSide {
  ipc::ProgramServer server;
  QStringList received;
  MeroSide() {
    QObject::connect(&server, &ipc::ProgramServer::messageReceived, [this](const ipc::Message& m, qint64*) {
      received << QStringLiteral("%1 %2").arg(m.name).arg(m.wParam);
    });
  }
  bool listen() { return server.listen(ResultsProgramServerName()) == ipc::ProgramServer::Listening; }
};

// A wait for the results program that only its listening or ending can end.
constexpr int kNoTimeout = std::numeric_limits<int>::max();

struct TimeoutGuard {
  int saved = ResultsProgramReadyTimeout();
  ~TimeoutGuard() { SetResultsProgramReadyTimeout(saved); }
};

}  // namespace

TEST(RunResultsProgram, StartsTheResultsProgramAndWaitsForItToListen) {
  TimeoutGuard guard;
  // Ready is decided by the program listening, never by how long it took.
  SetResultsProgramReadyTimeout(kNoTimeout);
  TempHome home(TempHome::WithoutDatabases);
  writeFakeMero(home, FakeMero::StaysRunning);
  MeroSide mero;
  // The results program "becomes ready" a moment after it was started; this
  // can only happen while RunResultsProgram keeps events running.
  QTimer poll;
  int nestedRequests = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // A second click while the first start is awaited starts no second copy.
    if (nestedRequests++ == 0) EXPECT_FALSE(RunResultsProgram(common::kRecordCup));
    if (!mero.server.isListening() && QFile::exists(home.file(QStringLiteral("mero-started")))) {
      EXPECT_TRUE(mero.listen());
    }
  });
  poll.start(50);

  EXPECT_TRUE(RunResultsProgram(common::kRecordConsolidation));
  EXPECT_GT(nestedRequests, 0);
  // Started once, without arguments.
  EXPECT_EQ(readFile(home.file(QStringLiteral("mero-started"))), QStringLiteral("arguments:0"));
  EXPECT_EQ(mero.received, (QStringList{QStringLiteral("activate 0"), QStringLiteral("CreateOVMEROB 13")}));
  QFile(home.file(QStringLiteral("mero-quit"))).open(QIODevice::WriteOnly);
}

TEST(RunResultsProgram, ARunningResultsProgramIsBroughtForwardNotStartedAgain) {
  TempHome home(TempHome::WithoutDatabases);
  writeFakeMero(home, FakeMero::EndsAtOnce);
  MeroSide mero;
  ASSERT_TRUE(mero.listen());

  EXPECT_TRUE(RunResultsProgram(common::kRecordGrading));
  EXPECT_TRUE(RunResultsProgram(common::kTableNone));  // only come to the front
  EXPECT_EQ(mero.received, (QStringList{QStringLiteral("activate 0"), QStringLiteral("CreateOVMEROB 9"), QStringLiteral("activate 0")}));
  EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("mero-started"))));
}

TEST(RunResultsProgram, AResultsProgramThatCannotBeStartedOrNeverListens) {
  TimeoutGuard guard;
  // Without an executable, or once the started program has ended, the wait
  // ends at once: those cases wait without a time limit, so a program that
  // sat out a timeout would never return. Only the one that stays running
  // and never listens gives up, once its own clock has run its timeout.
  struct Case {
    const char* name;
    bool hasExecutable;
    FakeMero kind;
    int timeoutMs;
    const char* why;
  };
  const Case cases[] = {
      {"no executable in the installation folder", false, FakeMero::EndsAtOnce, kNoTimeout, "找不到成果表格程序"},
      // Waiting out the full time for a program that has already ended helps nobody.
      {"ends without listening", true, FakeMero::EndsAtOnce, kNoTimeout, "启动后随即退出了!"},
      {"runs but never listens", true, FakeMero::StaysRunning, 1500, "已启动,但1.5秒内没有响应!"},
  };
  for (const Case& c : cases) {
    TempHome home(TempHome::WithoutDatabases);
    if (c.hasExecutable) writeFakeMero(home, c.kind);
    SetResultsProgramReadyTimeout(c.timeoutMs);
    // The wait's clock advances 100 ms each time it is read, however fast the
    // machine: the program gives up on its own clock, never on the test's.
    qint64 clock = 0;
    SetResultsProgramClock([&clock] { return clock += 100; });
    QString why;
    EXPECT_FALSE(RunResultsProgram(common::kRecordConsolidation, &why)) << c.name;
    SetResultsProgramClock({});
    EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << c.name << ": " << why.toStdString();
    // Read first at 100 ms, given up when 1500 ms had passed on it: not before, not later.
    if (c.kind == FakeMero::StaysRunning) EXPECT_EQ(clock, 100 + c.timeoutMs) << c.name;
    EXPECT_EQ(QFile::exists(home.file(QStringLiteral("mero-started"))), c.hasExecutable) << c.name;
    QFile(home.file(QStringLiteral("mero-quit"))).open(QIODevice::WriteOnly);
  }
}

TEST(ResultsRequestTitles, ActiveFormTitlesGiveCodesTestsAndForms) {
  struct Case {
    const char16_t* title;
    int recordCode;
    int curveTest;
    int summaryForm;
  };
  const Case cases[] = {
      {u"含水率【烘干法】", common::kRecordMoisture, 0, 0},
      {u"界限含水率【搓条法】", common::kRecordThread, 0, 0},
      {u"颗分【密度计法】", common::kRecordGrading, cmd::GradingSieve, 0},
      {u"颗分汇总表", common::kRecordGrading, cmd::GradingSieve, cmd::GradingSieve},
      {u"固结", common::kRecordConsolidation, cmd::Consolidation, 0},
      {u"固结试验 - 汇总表", common::kRecordConsolidation, cmd::Consolidation, cmd::Consolidation},
      {u"直剪试验汇总表", common::kRecordDirectShear, cmd::DirectShear, cmd::DirectShear},
      {u"击实试验 - 汇总表", common::kTableNone, cmd::Compaction, cmd::Compaction},
      {u"界限含水率 - 汇总表", common::kTableNone, 0, cmd::LimitsThread},
      {u"收缩", common::kTableNone, cmd::Shrinkage, 0},
      {u"湿陷试验汇总表", common::kTableNone, 0, cmd::CollapseSummary},
      // Titles compare whole and exactly.
      {u"固结 ", common::kTableNone, 0, 0},
      {u"", common::kTableNone, 0, 0},
  };
  for (const Case& c : cases) {
    const QString title = QString::fromUtf16(c.title);
    EXPECT_EQ(RecordTableCodeForTitle(title), c.recordCode) << title.toStdString();
    EXPECT_EQ(ResultCurvesTestForTitle(title), c.curveTest) << title.toStdString();
    EXPECT_EQ(TestFormCommandForSummaryTitle(title), c.summaryForm) << title.toStdString();
  }
}
