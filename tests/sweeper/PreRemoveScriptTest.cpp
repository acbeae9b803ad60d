/*
 * Runs the real peda-preremove script in a temporary install folder and checks its exit code
 * against the status of a stub sweeper beside it. The stub leaves a marker file, which tells a run
 * with a harmless result from no run at all. In the table only status 1 from a sweeper that ran
 * gives 1; 0, 2 and 134 all give 0.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/TempHome.h"

// The pre-removal helper installed beside the programs: it runs Sweeper when
// a desktop is there and turns its outcome into the removal step's status.
// Sweeper is replaced here by a stand-in that records its run and ends with
// a given status.
TEST(PreRemoveScript, RunsSweeperAndBlocksRemovalOnlyOnAFailedBackup) {
  struct Case {
    const char* name;
    bool display;
    int sweeperStatus;
    bool viaSymlink;
    bool sweeperRuns;
    int expected;
  };
  const Case cases[] = {
      {"both copies made", true, 0, false, true, 0},
      {"user declined", true, 2, false, true, 0},
      {"copy failed", true, 1, false, true, 1},
      {"Sweeper could not start", true, 134, false, true, 0},
      {"no desktop to ask on", false, 1, false, false, 0},
      {"called through a link elsewhere", true, 1, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir install;
    QTemporaryDir elsewhere;
    const QString script = install.filePath(QStringLiteral("peda-preremove"));
    ASSERT_TRUE(QFile::copy(TempHome::sourceDir() + QStringLiteral("/scripts/peda-preremove"), script));
    const QString marker = install.filePath(QStringLiteral("sweeper-ran"));
    {
      // The inner block closes the stub before the script starts it: the text is then fully
      // written, and Linux refuses to execute a file still open for writing.
      QFile stub(install.filePath(QStringLiteral("sweeper")));
      ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
      stub.write(QStringLiteral("#!/bin/sh\ntouch '%1'\nexit %2\n").arg(marker).arg(c.sweeperStatus).toUtf8());
      stub.setPermissions(stub.permissions() | QFile::ExeOwner);
    }
    QString called = script;
    if (c.viaSymlink) {
      // This folder holds the link but no sweeper, so the marker appears only if the script finds
      // its way back to the install folder.
      called = elsewhere.filePath(QStringLiteral("peda-preremove"));
      ASSERT_TRUE(QFile::link(script, called));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables are removed first so that the desktop of the machine running the test cannot
    // leak into the case without a display.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (c.display) env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(called, {});
    // Also false when the script could not be started at all.
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.expected) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QFile::exists(marker), c.sweeperRuns);
  }
}
