#include "platform/text/FileFailure.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>

namespace filefailure {

namespace {
const QString kCannotWrite = QStringLiteral("无法写入文件 %1：%2");
const QString kCannotRead = QStringLiteral("无法读取文件 %1：%2");
}  // namespace

QString Reason(int systemError, Access access) {
  const bool writing = access == Access::Write;
  switch (systemError) {
    case ENOENT: return writing ? QStringLiteral("文件夹不存在") : QStringLiteral("文件不存在");
    case ENOTDIR: return QStringLiteral("文件夹不存在");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM: return writing ? QStringLiteral("没有写入权限") : QStringLiteral("没有读取权限");
    case EROFS: return QStringLiteral("文件所在的磁盘是只读的");
    case EIO: return QStringLiteral("磁盘读写出错(I/O错误)");
    case EISDIR: return QStringLiteral("已有同名的文件夹");
    case EFBIG: return QStringLiteral("文件超出了系统允许的大小");
    case 0: return QStringLiteral("原因不明");
    default: return QStringLiteral("系统错误号 %1").arg(systemError);
  }
}

QString Describe(const QString& path, int systemError, Access access) {
  return (access == Access::Write ? kCannotWrite : kCannotRead)
      .arg(QDir::toNativeSeparators(path), Reason(systemError, access));
}

bool CommitWhole(QSaveFile& file) {
  errno = 0;
  if (!file.flush()) {
    const int refused = errno;
    file.cancelWriting();
    errno = refused;
    return false;
  }
  errno = 0;
  return file.commit();
}

}  // namespace filefailure
