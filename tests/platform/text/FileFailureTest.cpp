// What a file that could not be read or written is said to have met: the
// file named and the reason in the technician's words, never the system's
// English text.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/text/FileFailure.h"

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
