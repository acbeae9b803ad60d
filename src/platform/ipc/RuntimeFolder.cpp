/*
 * Finds a folder closed to other users and turns server names into paths inside it. On Unix
 * runtimeFolder() puts each candidate through isPrivateFolder() and fits() and returns the first
 * that passes; elsewhere it gives the temporary folder. Nothing is cached: socketPath() searches
 * again for each relative name.
 */
#include "platform/ipc/RuntimeFolder.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace ipc {
namespace {

// Room for "/<server name>" in a socket address (108 bytes on Linux).
constexpr int kNameRoom = 48;

#ifdef Q_OS_UNIX
// The folder is ours and closed to others: a real folder (no link), owned
// by this user, no group or other permissions. An own folder that is open
// to others is closed when `mayClose`.
bool isPrivateFolder(const QByteArray& path, bool mayClose, QString* why) {
  struct stat st {};
  // lstat() does not follow links, so a link to a folder fails the S_ISDIR test below.
  if (::lstat(path.constData(), &st) != 0) {
    *why = QStringLiteral("%1 无法访问").arg(QString::fromLocal8Bit(path));
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *why = QStringLiteral("%1 不是文件夹").arg(QString::fromLocal8Bit(path));
    return false;
  }
  if (st.st_uid != ::getuid()) {
    *why = QStringLiteral("%1 属于其他用户").arg(QString::fromLocal8Bit(path));
    return false;
  }
  // 077 covers the group and other bits: 0755 leaves 055 and counts as open, 0700 leaves 0.
  if ((st.st_mode & 077) != 0) {
    if (!mayClose || ::chmod(path.constData(), 0700) != 0) {
      *why = QStringLiteral("%1 对其他用户开放").arg(QString::fromLocal8Bit(path));
      return false;
    }
  }
  return true;
}

bool fits(const QByteArray& folder) {
  // With 108 bytes the longest folder is 59: 59 + 48 = 107, which leaves one byte for the closing
  // zero.
  return folder.size() + kNameRoom < int(sizeof(sockaddr_un::sun_path));
}
#endif

}  // namespace

QString runtimeFolder(QString* error) {
#ifdef Q_OS_UNIX
  QStringList reasons;
  QString why;
  const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(xdg))) {
    // Passing false means the mode of this folder is never changed; when it is open to others, the
    // candidates below are tried.
    if (isPrivateFolder(xdg, false, &why) && fits(xdg)) return QString::fromLocal8Bit(xdg);
    reasons << why;
  }
  const QString own = QStringLiteral("peda-%1").arg(::getuid());
  const QString candidates[] = {QDir::temp().filePath(own), QDir::home().filePath(QStringLiteral(".peda-run"))};
  for (const QString& folder : candidates) {
    const QByteArray path = QFile::encodeName(folder);
    // Tested before mkdir(), so that no folder is made that could not be used.
    if (!fits(path)) {
      reasons << QStringLiteral("%1 路径太长").arg(folder);
      continue;
    }
    ::mkdir(path.constData(), 0700);  // fails harmlessly when it is there
    if (isPrivateFolder(path, true, &why)) return folder;
    reasons << why;
  }
  if (error) *error = QStringLiteral("找不到只属于当前用户的运行文件夹: ") + reasons.join(QStringLiteral("; "));
  return {};
#else
  if (error) error->clear();
  return QDir::tempPath();
#endif
}

QString socketPath(const QString& serverName, QString* error) {
  // listen() relies on this when it hands its finished path to isServerRunning(), which resolves
  // it once more.
  if (QDir::isAbsolutePath(serverName)) return serverName;
  const QString folder = runtimeFolder(error);
  if (folder.isEmpty()) return {};
  return folder + QLatin1Char('/') + serverName;
}

bool removeLink(const QString& path) {
#ifdef Q_OS_UNIX
  struct stat st {};
  const QByteArray p = QFile::encodeName(path);
  // A failing lstat(), as for a missing path, counts as nothing to remove.
  if (::lstat(p.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
  return ::unlink(p.constData()) == 0;
#else
  Q_UNUSED(path);
  return true;
#endif
}

bool isOwnSocket(const QString& path) {
#ifdef Q_OS_UNIX
  struct stat st {};
  const QByteArray p = QFile::encodeName(path);
  return ::lstat(p.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
#else
  Q_UNUSED(path);
  return true;
#endif
}

}  // namespace ipc
