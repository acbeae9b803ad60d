// What a file that could not be read or written is said to have met: the
// file named and the reason in the technician's words, never the system's
// English text.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include "platform/draw/Dxf.h"
#include "platform/draw/Rtf.h"
#include "platform/ipc/ProgramServer.h"
#include "platform/ipc/RuntimeFolder.h"
#include "platform/profile/Profile.h"
#include "platform/text/FileFailure.h"
#include "platform/ui/PdfTextLayer.h"
#include "support/CutMedium.h"

using filefailure::Access;

TEST(FileFailure, TheCommonFailuresAreNamedInWordsWithTheFile) {
  const QString path = QStringLiteral("/data/备份/PEDABak_一号.db");
  const struct {
    int error;
    Access access;
    const char* text;
  } cases[] = {
      {ENOENT, Access::Write, "无法写入文件 /data/备份/PEDABak_一号.db：文件夹不存在"},
      {ENOENT, Access::Read, "无法读取文件 /data/备份/PEDABak_一号.db：文件不存在"},
      {ENOSPC, Access::Write, "无法写入文件 /data/备份/PEDABak_一号.db：磁盘空间不足"},
      {EACCES, Access::Write, "无法写入文件 /data/备份/PEDABak_一号.db：没有写入权限"},
      {EACCES, Access::Read, "无法读取文件 /data/备份/PEDABak_一号.db：没有读取权限"},
      {EROFS, Access::Write, "无法写入文件 /data/备份/PEDABak_一号.db：文件所在的磁盘是只读的"},
      {EIO, Access::Read, "无法读取文件 /data/备份/PEDABak_一号.db：磁盘读写出错(I/O错误)"},
      {ENAMETOOLONG, Access::Write, "无法写入文件 /data/备份/PEDABak_一号.db：系统错误号 36"},
  };
  for (const auto& c : cases) {
    const QString text = filefailure::Describe(path, c.error, c.access);
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.error;
    EXPECT_FALSE(text.contains(QString::fromLocal8Bit(std::strerror(c.error)))) << text.toStdString();
  }
}

// A medium that refuses the last bytes of a file (a full disk, a size limit)
// or its sync to the disk (an I/O error) must never get a cut file in the
// place of a whole one: each writer that replaces a file in one step
// reports the failure with its reason and leaves the old file as it was,
// with nothing left beside it. The plain save file's contents stay below
// the write buffer, so that only the closing flush or the sync meets the
// refusal.
TEST(FileFailure, AFileTheMediumCutsShortIsNotPutInPlace) {
  using cutmedium::Writer;
  std::vector<Writer> writers = {
      {"save file",
       [](const QString& path, QString* told) {
         QSaveFile f(path);
         return f.open(QIODevice::WriteOnly) && f.write(QByteArray(12000, 'x')) == 12000 &&
                filefailure::CommitWhole(f, told);
       },
       true},
      {"drawing",
       [](const QString& path, QString*) {
         CBase_SGT drawing;
         for (int i = 0; i < 40; ++i)
           drawing.Draw_Text(0.0f, float(i), 2.5f, 0.0f, QStringLiteral("ZK1-%1 试样").arg(i));
         return drawing.Write_MemDxf_To_File(path);
       }},
      {"rich text",
       [](const QString& path, QString* told) {
         CRTF rtf;
         if (!rtf.Open(path)) return false;
         rtf.InsertString(QString(3000, QLatin1Char('x')));
         const bool closed = rtf.Close();
         *told = rtf.ErrorString();
         return closed;
       },
       true},
      {"settings file",
       [](const QString& path, QString*) {
         return profile::writeString(QStringLiteral("Sec"), QStringLiteral("Key"), QString(12000, QLatin1Char('x')),
                                     path);
       }},
  };
  Writer repair("repaired PDF", [](const QString& path, QString* told) { return ui::repairPdfTextLayer(path, told); },
                true);
  repair.before = [](const QString& path) {
    // Qt names the glyphs of 土 and 工 by their radicals: the file needs the repair.
    QPdfWriter pdf(path);
    QPainter p;
    if (!p.begin(&pdf)) return false;
    QFont font(QStringLiteral("Noto Serif CJK SC"));
    font.setPixelSize(60);
    p.setFont(font);
    p.drawText(QPointF(100, 200), QStringLiteral("土工试验"));
    return p.end();
  };
  writers.push_back(repair);
  cutmedium::ExpectEveryWriterKeepsTheOldFile(writers);
}

// The place file a running program leaves for the next one goes through the
// same door: a failing sync keeps the earlier place.
TEST(FileFailure, ThePlaceFileIsNotReplacedWhenItsSyncFails) {
  const QString server = QStringLiteral("peda-filefailure-%1").arg(QCoreApplication::applicationPid());
  const QString place = ipc::socketPath(server) + QStringLiteral(".where");
  ASSERT_TRUE(ipc::ProgramServer::leavePlace(server, {QStringLiteral(":1"), 4242}));
  {
    cutmedium::FailingSync failing;
    errno = 0;
    EXPECT_FALSE(ipc::ProgramServer::leavePlace(server, {QStringLiteral(":9"), 77}));
    EXPECT_EQ(errno, EIO);
  }
  QFile f(place);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("pid=4242\ndisplay=:1\n"));
  f.close();
  QFile::remove(place);
}

// A rename is not on the disk until its folder is: every writer that puts a
// whole file in place by a rename syncs the folder after it, and one whose
// folder sync fails does not say the file is saved. The file in place then
// is the new one, which shows that the folder is synced after the rename.
TEST(FileFailure, EveryRenameIsFollowedByASyncOfItsFolder) {
  struct Case {
    const char* writer;
    std::function<bool(const QString& path, QString* told)> write;
  };
  const Case cases[] = {
      {"save file",
       [](const QString& path, QString* told) {
         QSaveFile f(path);
         return f.open(QIODevice::WriteOnly) && f.write("new file") == 8 && filefailure::CommitWhole(f, told);
       }},
      {"drawing",
       [](const QString& path, QString*) {
         CBase_SGT drawing;
         drawing.Draw_Text(0.0f, 0.0f, 2.5f, 0.0f, QStringLiteral("ZK1-1 试样"));
         return drawing.Write_MemDxf_To_File(path);
       }},
      {"settings file",
       [](const QString& path, QString*) {
         return profile::writeString(QStringLiteral("Sec"), QStringLiteral("Key"), QStringLiteral("v"), path);
       }},
      {"PDF",
       [](const QString& path, QString* told) {
         ui::PdfFileBeside beside(path);
         {
           QPdfWriter pdf(beside.path());
           QPainter p;
           if (!p.begin(&pdf)) return false;
           p.drawText(QPointF(100, 200), QStringLiteral("PDF"));
           p.end();
         }
         return beside.finish(told);
       }},
      {"file put in place",
       [](const QString& path, QString*) {
         const QString scratch = path + QStringLiteral(".part");
         QFile f(scratch);
         if (!f.open(QIODevice::WriteOnly) || f.write("put in place") != 12) return false;
         f.close();
         return filefailure::PutInPlace(scratch, path);
       }},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.writer).replace(' ', '_'));
    const auto content = [&] {
      QFile f(path);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old file");
    }
    QString told;
    filefailure::FailFolderSyncForTests(EIO);
    errno = 0;
    const bool saved = c.write(path, &told);
    const int refused = errno;
    filefailure::FailFolderSyncForTests(0);
    EXPECT_FALSE(saved) << c.writer;
    EXPECT_TRUE(told.isEmpty() ? refused == EIO : told.contains(filefailure::Reason(EIO)))
        << c.writer << ": " << told.toStdString();
    const QByteArray renamed = content();
    EXPECT_FALSE(renamed.isEmpty() || renamed == "old file")
        << c.writer << ": the rename comes before the folder's sync";

    told.clear();
    EXPECT_TRUE(c.write(path, &told)) << c.writer << ": " << told.toStdString();
  }
}

// Without it, a write past the size limit kills the program where it
// stands (the default action of the signal) instead of failing the write.
TEST(FileFailureDeathTest, AProgramPastTheSizeLimitIsToldNotKilled) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("big")));
  const auto writePastLimit = [&](bool keepRunning) {
    if (keepRunning) filefailure::KeepRunningPastFileSizeLimit();
    else std::signal(SIGXFSZ, SIG_DFL);
    struct rlimit small {};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 100;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) std::_Exit(3);
    FILE* f = std::fopen(path.constData(), "wb");
    if (!f) std::_Exit(4);
    const std::string block(4096, 'x');
    const bool written = std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0;
    std::_Exit(!written && errno == EFBIG ? 0 : 5);
  };
  EXPECT_EXIT(writePastLimit(true), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(writePastLimit(false), ::testing::KilledBySignal(SIGXFSZ), "");
}
