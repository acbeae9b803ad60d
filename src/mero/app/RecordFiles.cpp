#include "mero/app/RecordFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/registry/Registry.h"
#include "platform/text/FileFailure.h"

namespace recordfiles {

namespace {

// The path of a file that is not there (yet): its nearest folder that is,
// with the links on the way followed, and the rest of the path as written.
QString pathKey(const QString& path) {
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  QString rest;
  QString folder = absolute;
  while (!folder.isEmpty()) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty()) return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + QLatin1Char('/') + rest);
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0) break;
    const QString name = folder.mid(slash + 1);
    rest = rest.isEmpty() ? name : name + QLatin1Char('/') + rest;
    folder = folder.left(slash);
  }
  return absolute;
}

bool statOf(const QString& path, struct stat* st) { return ::stat(QFile::encodeName(path).constData(), st) == 0; }

// Where the program keeps what it last wrote to each record file: the
// settings of the record windows, one value per file, named by a hash of the
// file's path once its links are followed (a path is no name a setting may have).
const QString kSection = QStringLiteral("RecordFiles");

QString stampName(const QString& path) {
  return QString::fromLatin1(QCryptographicHash::hash(pathKey(path).toUtf8(), QCryptographicHash::Sha1).toHex());
}

}  // namespace

bool SameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  struct stat sa = {};
  struct stat sb = {};
  const bool hasA = statOf(a, &sa), hasB = statOf(b, &sb);
  if (hasA && hasB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (hasA || hasB) return false;
  return pathKey(a) == pathKey(b);
}

QByteArray Digest(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&f)) return {};
  return hash.result().toHex();
}

QString WhyNotReplaceable(const QString& path) {
  struct stat st = {};
  if (path.isEmpty() || !statOf(path, &st)) return {};
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return QStringLiteral("文件是只读的,没有写入权限");
  // As the file system judges this account (its effective rights).
  errno = 0;
  if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0)
    return filefailure::Reason(errno);
  return {};
}

void NoteMade(const QString& path) { registry::setValue(kSection, stampName(path), QString::fromLatin1(Digest(path))); }

bool IsAsMade(const QString& path) {
  const QByteArray digest = Digest(path);
  return !digest.isEmpty() && registry::value(kSection, stampName(path)).toString().toLatin1() == digest;
}

bool HoldsSavedEdits(const QString& path) { return QFileInfo(path).isFile() && !IsAsMade(path); }

}  // namespace recordfiles
