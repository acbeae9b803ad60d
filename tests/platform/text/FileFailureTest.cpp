// What a file that could not be read or written is said to have met: the
// file named and the reason in the technician's words, never the system's
// English text.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <functional>

#include "platform/draw/Dxf.h"
#include "platform/draw/Rtf.h"
#include "platform/profile/Profile.h"
#include "platform/text/FileFailure.h"
#include "support/FileSizeLimit.h"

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
// must never get a cut file in the place of a whole one: each writer that
// replaces a file in one step reports the failure and leaves the old file as
// it was, with nothing left beside it. The new contents stay below the
// write buffer, so that only the closing flush meets the refusal.
TEST(FileFailure, AFileTheMediumCutsShortIsNotPutInPlace) {
  const QByteArray old = "the whole file written before\n";
  const struct {
    const char* name;
    std::function<bool(const QString&)> write;
  } writers[] = {
      {"save file",
       [](const QString& path) {
         QSaveFile f(path);
         return f.open(QIODevice::WriteOnly) && f.write(QByteArray(12000, 'x')) == 12000 && filefailure::CommitWhole(f);
       }},
      {"drawing",
       [](const QString& path) {
         CBase_SGT drawing;
         for (int i = 0; i < 40; ++i) drawing.Draw_Text(0.0f, float(i), 2.5f, 0.0f, QStringLiteral("ZK1-%1 试样").arg(i));
         return drawing.Write_MemDxf_To_File(path);
       }},
      {"rich text",
       [](const QString& path) {
         CRTF rtf;
         if (!rtf.Open(path)) return false;
         rtf.InsertString(QString(3000, QLatin1Char('x')));
         return rtf.Close();
       }},
      {"settings file",
       [](const QString& path) {
         return profile::writeString(QStringLiteral("Sec"), QStringLiteral("Key"), QString(12000, QLatin1Char('x')), path);
       }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // What the writer writes when nothing stops it: more than the limit set
    // below, less than what Qt buffers before its closing flush.
    const QString free = dir.filePath(QStringLiteral("free"));
    ASSERT_TRUE(w.write(free));
    const qint64 size = QFileInfo(free).size();
    ASSERT_GT(size, 2000);
    ASSERT_LT(size, 16000);
    QFile::remove(free);

    const QString path = dir.filePath(QStringLiteral("file"));
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(old);
    }
    bool wrote = true;
    int refused = 0;
    {
      FileSizeLimit limit(1024);
      ASSERT_TRUE(limit.inEffect());
      errno = 0;
      wrote = w.write(path);
      refused = errno;
    }
    EXPECT_FALSE(wrote);
    if (QString::fromLatin1(w.name) == QLatin1String("save file")) EXPECT_EQ(refused, EFBIG);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file")});
  }
}
