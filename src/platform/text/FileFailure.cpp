/*
 * Turns error numbers into Chinese messages and puts finished files in place so that they outlast
 * a power cut. Both ways of replacing a file end in SyncFolderOf: CommitWhole flushes, syncs and
 * commits a QSaveFile, while PutInPlace renames a file its caller has already synced. The error
 * number travels in errno, so it is cleared before a step and saved before any cleanup that could
 * overwrite it. Two process-wide atomics let tests force the sync steps to fail.
 */
#include "platform/text/FileFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace filefailure {

namespace {
const QString kCannotWrite = QStringLiteral("无法写入文件 %1：%2");
const QString kCannotRead = QStringLiteral("无法读取文件 %1：%2");

std::atomic<int> syncFailureForTests{0};
std::atomic<int> folderSyncFailureForTests{0};

}  // namespace

// A file that cannot be synced at all (a device or pipe) has nothing cached
// to lose.
bool SyncToDisk(int fd) {
  if (const int injected = syncFailureForTests.load()) {
    errno = injected;
    return false;
  }
  // A negative descriptor counts as success, so a caller must have checked the opening itself.
  if (fd < 0) return true;
  errno = 0;
  if (::fdatasync(fd) == 0) return true;
  return errno == EINVAL;
}

QString Reason(int systemError, Access access) {
  const bool writing = access == Access::Write;
  switch (systemError) {
    // Writing creates a missing file, so there ENOENT can only mean that the folder is missing.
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
  // Both values go into one arg call, which replaces them in a single pass: a path that itself
  // contains "%2" stays as it is.
  return (access == Access::Write ? kCannotWrite : kCannotRead)
      .arg(QDir::toNativeSeparators(path), Reason(systemError, access));
}

namespace {
// What the path itself tells when the system gave no error number.
int errorOfPath(const QString& path) {
  if (path.isEmpty()) return 0;
  const QFileInfo info(path);
  if (info.isDir()) return EISDIR;
  const QFileInfo folder(info.absolutePath());
  if (!folder.exists()) return ENOENT;
  // For /a/b/c.txt, where /a/b is a plain file, this gives ENOTDIR.
  if (!folder.isDir()) return ENOTDIR;
  return 0;
}

QString reasonOf(int systemError, const QFileDevice& file, Access access) {
  if (systemError == 0) systemError = errorOfPath(file.fileName());
  // Only for reading: a target that does not exist yet is normal when writing and explains
  // nothing.
  if (systemError == 0 && access == Access::Read && !file.fileName().isEmpty() && !QFileInfo::exists(file.fileName()))
    systemError = ENOENT;
  return systemError != 0 ? Reason(systemError, access) : file.errorString();
}
}  // namespace

QString WriteReason(int systemError, const QFileDevice& file) { return reasonOf(systemError, file, Access::Write); }

QString ReadReason(int systemError, const QFileDevice& file) { return reasonOf(systemError, file, Access::Read); }

bool CommitWhole(QSaveFile& file, QString* why) {
  // A write refused before (a caller that did not check it) left its errno.
  const int earlier = errno;
  const auto refuse = [&](int refused) {
    file.cancelWriting();  // the cut file beside the target goes with the save file
    if (why) *why = Describe(file.fileName(), refused);
    errno = refused;
    return false;
  };
  errno = 0;
  if (!file.flush()) return refuse(errno);
  if (file.error() != QFileDevice::NoError) return refuse(earlier);
  errno = 0;
  if (!SyncToDisk(file.handle())) return refuse(errno);
  errno = 0;
  // False has two outcomes here: a refused commit keeps the old file, but a failed folder sync
  // comes after the rename, when the new file is already in place.
  if (file.commit() && SyncFolderOf(file.fileName())) return true;
  const int refused = errno;
  if (why) *why = Describe(file.fileName(), refused);
  // Building the message may change errno, so the number is set again for the caller.
  errno = refused;
  return false;
}

bool SyncFolderOf(const QString& file) {
  if (const int injected = folderSyncFailureForTests.load()) {
    errno = injected;
    return false;
  }
  // A link's file is replaced where the link points.
  const QFileInfo info(file);
  const QString folder = info.isSymLink() ? QFileInfo(info.symLinkTarget()).absolutePath() : info.absolutePath();
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  errno = 0;
  // A file system that cannot sync a folder (EINVAL) keeps no entry to lose.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  // Saved because close may overwrite errno.
  const int refused = errno;
  ::close(fd);
  // An accepted EINVAL must not be left behind as if it were a failure.
  errno = synced ? 0 : refused;
  return synced;
}

bool PutInPlace(const QString& from, const QString& to) {
  errno = 0;
  // A rename cannot cross file systems: both paths must lie on the same one, or it fails with
  // EXDEV.
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) return false;
  return SyncFolderOf(to);
}

// The setting holds for the whole process, and programs it starts through exec inherit it.
void KeepRunningPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

void FailSyncForTests(int systemError) { syncFailureForTests.store(systemError); }

void FailFolderSyncForTests(int systemError) { folderSyncFailureForTests.store(systemError); }

}  // namespace filefailure
