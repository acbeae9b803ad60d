/*
 * Drives the Sweeper backup step with scripted answers instead of a user: a yes/no/cancel
 * question, a folder chooser, then a closing box that tells the outcome. Each case builds its own
 * TempHome and backup folder, queues the answers, runs InitInstance and then compares the result
 * code, the files on disk and the box texts. The later tests call CopyDatabases and
 * BrowseBackupFolder directly. The answers must be queued before the call, since the boxes are
 * answered while it runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/InstallFolder.h"
#include "support/CutMedium.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"
#include "sweeper/CSweeperApp.h"

namespace {

const QString kQuestionPart = QStringLiteral("在卸载[ PEDA ]之前是否备份工程数据库？");
const QByteArray kOlderCopy = "an older copy";

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same
// here. Comparisons that rely on this need another check that the expected content is not empty.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void and leaves only this helper, so the calling test
// runs on after a failure here. The data reaches the disk when f closes at the end of the
// function.
void writeFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(data);
}

// Hidden entries count too, so a leftover temporary file whose name starts with a dot is also
// seen. Sorting by name lets the result be compared with a fixed list.
QStringList entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Scripted boxes that also keep the caption and type of every box shown.
struct RecordedBoxes {
  struct Box {
    QString text;
    QString caption;
    unsigned type;
  };
  // Built before the constructor body runs, so the handler read there is the one in force once the
  // scripted boxes exist.
  ScriptedBoxes scripted;
  QList<Box> boxes;

  // Wraps the current handler: each box is noted first and then passed on, so the scripted answer
  // still decides what the caller gets. The handler keeps a pointer to this object, which
  // therefore must not be copied or moved while boxes can still appear.
  RecordedBoxes() {
    ui::MessageBoxHandler answer = ui::messageBoxHandler();
    ui::setMessageBoxHandler([this, answer](const QString& text, const QString& caption, unsigned type) {
      boxes << Box{text, caption, type};
      return answer(text, caption, type);
    });
  }
};

}  // namespace

TEST(CSweeperApp, NoCancelOrNoFolderCopiesNothing) {
  struct Case {
    const char* name;
    int answer;
    bool chooserShown;
  };
  const Case cases[] = {
      {"No", IDNO, false},
      {"Cancel", IDCANCEL, false},
      {"Yes, then the folder chooser cancelled", IDYES, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    QTemporaryDir backup;
    RecordedBoxes boxes;
    boxes.scripted.expect(kQuestionPart, c.answer);
    // An empty path is how the chooser reports that it was cancelled. For No and Cancel no chooser
    // is queued, because the question alone ends the run.
    if (c.chooserShown) boxes.scripted.expectFile(QString());

    EXPECT_EQ(CSweeperApp().InitInstance(), CSweeperApp::NotBackedUp);
    EXPECT_EQ(boxes.boxes.size(), 1) << "only the question is shown";
    EXPECT_TRUE(entries(backup.path()).isEmpty());
  }
}

TEST(CSweeperApp, YesCopiesBothDatabasesAndSaysWhere) {
  struct Case {
    const char* name;
    bool olderCopies;
  };
  const Case cases[] = {
      {"empty folder", false},
      {"older copies are replaced", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    QTemporaryDir backup;
    const QString peda = backup.filePath(QStringLiteral("PEDA.db"));
    const QString pedc = backup.filePath(QStringLiteral("PEDC.db"));
    // With older copies in place the final byte comparison can only pass if their content was
    // replaced, not merely if files of those names exist.
    if (c.olderCopies) {
      writeFile(peda, kOlderCopy);
      writeFile(pedc, kOlderCopy);
    }
    RecordedBoxes boxes;
    boxes.scripted.expect(kQuestionPart, IDYES).expectFile(backup.path()).expect(QStringLiteral("数据库已经备份到"));

    EXPECT_EQ(CSweeperApp().InitInstance(), CSweeperApp::BackedUp);

    // Each copy equals its own database (the two differ from each other).
    ASSERT_NE(contents(home.projectDb()), contents(home.configDb()));
    // Comparing each copy with its own source would also catch the two databases being written
    // under each other's names.
    EXPECT_EQ(contents(peda), contents(home.projectDb()));
    EXPECT_EQ(contents(pedc), contents(home.configDb()));
    EXPECT_EQ(entries(backup.path()), (QStringList{"PEDA.db", "PEDC.db"})) << "no temporary files left";

    ASSERT_EQ(boxes.boxes.size(), 2);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("PEDA"));
    EXPECT_EQ(boxes.boxes[0].type, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    // Both paths go in through one arg call, so a percent sign inside the first path is not taken
    // for a place to put the second.
    EXPECT_EQ(boxes.boxes[1].text, QStringLiteral("数据库已经备份到:\n%1\n%2").arg(peda, pedc));
    EXPECT_EQ(boxes.boxes[1].caption, QStringLiteral("Sweeper"));
    ASSERT_EQ(boxes.scripted.fileRequests().size(), 1);
    EXPECT_EQ(boxes.scripted.fileRequests()[0].kind, ui::FileDialogKind::Folder);
    EXPECT_EQ(boxes.scripted.fileRequests()[0].caption, QStringLiteral("请指定备份数据库目录:"));
  }
}

TEST(CSweeperApp, FailedCopyIsReportedAndNoOlderCopyIsLost) {
  // What the project copy in the backup folder holds afterwards; the older
  // configuration copy must survive every failure.
  enum Outcome { Copied, Older };
  // Each fault strikes at one point of the sequence project first, configuration second. With
  // ConfigMissing, for example, PEDA.db already equals the project database when the run fails,
  // while PEDC.db still holds the older copy.
  enum Fault { ProjectMissing, ConfigMissing, ConfigUnreadable, ConfigCopyBlocked };
  struct Case {
    const char* name;
    Fault fault;
    const char* failingDb;
    Outcome project;
  };
  const Case cases[] = {
      // The configuration database is not even tried without the project database.
      {"project database missing", ProjectMissing, "PEDA.db", Older},
      {"configuration database missing", ConfigMissing, "PEDC.db", Copied},
      {"configuration database cannot be read", ConfigUnreadable, "PEDC.db", Copied},
      {"configuration copy cannot be written", ConfigCopyBlocked, "PEDC.db", Copied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    QTemporaryDir backup;
    const QString peda = backup.filePath(QStringLiteral("PEDA.db"));
    const QString pedc = backup.filePath(QStringLiteral("PEDC.db"));
    writeFile(peda, kOlderCopy);
    switch (c.fault) {
      case ProjectMissing: ASSERT_TRUE(QFile::remove(home.projectDb())); break;
      case ConfigMissing: ASSERT_TRUE(QFile::remove(home.configDb())); break;
      case ConfigUnreadable:
        // A folder in place of the database exists but cannot be opened as a file. Unlike removed
        // read permission, this also fails for a test run as root.
        ASSERT_TRUE(QFile::remove(home.configDb()));
        ASSERT_TRUE(QDir().mkdir(home.configDb()));
        break;
      // A folder with the name of the copy blocks the target, so no older PEDC.db can be written
      // in this case and its content is not checked below.
      case ConfigCopyBlocked: ASSERT_TRUE(QDir().mkdir(pedc)); break;
    }
    if (c.fault != ConfigCopyBlocked) writeFile(pedc, kOlderCopy);

    RecordedBoxes boxes;
    boxes.scripted.expect(kQuestionPart, IDYES).expectFile(backup.path()).expect(QStringLiteral("数据库备份失败"));

    EXPECT_EQ(CSweeperApp().InitInstance(), CSweeperApp::BackupFailed);

    EXPECT_EQ(contents(peda), c.project == Copied ? contents(home.projectDb()) : kOlderCopy);
    if (c.fault != ConfigCopyBlocked) {
      EXPECT_EQ(contents(pedc), kOlderCopy);
    }
    // Holds for the blocked case as well, since the folder named PEDC.db is listed like a file.
    EXPECT_EQ(entries(backup.path()), (QStringList{"PEDA.db", "PEDC.db"})) << "no temporary files left";

    ASSERT_EQ(boxes.boxes.size(), 2);
    const auto& report = boxes.boxes[1];
    const QString failing = QString::fromLatin1(c.failingDb);
    // The report must name both ends of the failed copy, the source database and the target in the
    // backup folder.
    EXPECT_TRUE(report.text.contains(home.file("database/" + failing))) << report.text.toStdString();
    EXPECT_TRUE(report.text.contains(backup.filePath(failing))) << report.text.toStdString();
    EXPECT_TRUE(report.text.contains("原因: ")) << report.text.toStdString();
    EXPECT_FALSE(report.text.contains("数据库已经备份到")) << report.text.toStdString();
    // A project copy made before the failure is named, so the user knows it is there.
    EXPECT_EQ(report.text.contains(QStringLiteral("已经备份: ") + peda), c.project == Copied) << report.text.toStdString();
    EXPECT_EQ(report.caption, QStringLiteral("Sweeper"));
    // The mask keeps only the icon bits of the box type, so the choice of buttons is left open.
    EXPECT_EQ(report.type & 0xF0, unsigned(MB_ICONERROR));
  }
}

// The copy of the project database on a medium that cuts it short: the
// earlier copy in the backup folder stays, and the report says why.
TEST(CSweeperApp, ACopyTheMediumCutsShortIsNotPutInPlace) {
  TempHome home;
  cutmedium::Writer copy{"project database copy",
                         [](const QString& path, QString* told) {
                           ScriptedBoxes boxes;
                           boxes.allow(QStringLiteral("数据库"));
                           // CopyDatabases takes a folder ending in a separator and names the
                           // files itself, so only the folder of the given path is passed on. The
                           // name set below has to be PEDA.db for the watched file to be the one
                           // written.
                           const bool copied =
                               CSweeperApp::CopyDatabases(common::installDir(), QFileInfo(path).absolutePath() + '/');
                           *told = boxes.shown().join(QLatin1Char('\n'));
                           return copied;
                         },
                         true};
  copy.fileName = "PEDA.db";
  cutmedium::ExpectEveryWriterKeepsTheOldFile({copy});
}

TEST(CSweeperApp, BackupFolderEndsInOneSeparator) {
  struct Case {
    const char* picked;
    bool result;
    const char* folder;
  };
  const Case cases[] = {
      {"/media/usb/Save", true, "/media/usb/Save/"},
      {"/media/usb/Save/", true, "/media/usb/Save/"},
      {"/", true, "/"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked);
    ScriptedBoxes boxes;
    boxes.expectFile(QString::fromLatin1(c.picked));
    // Filled beforehand so that the cancelled case shows the text being cleared: the empty pick
    // must return false and leave an empty folder, not this old value.
    QString folder = QStringLiteral("left over");
    EXPECT_EQ(CSweeperApp::BrowseBackupFolder(folder), c.result);
    EXPECT_EQ(folder, QString::fromLatin1(c.folder));
  }
}
