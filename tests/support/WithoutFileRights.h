#pragma once
// A file (or folder) the technician's account may not read or write, for the tests of
// what the programs say then. The file's mode is cleared while the object
// lives, but for the rights given as `keep` (e.g. reading only: a read-only
// database). A test running as root has rights that ignore modes: there the
// calling thread's file accesses are made as an ordinary account (Linux's
// filesystem user and group) until the object goes, so the program meets the
// refusal a technician's machine gives; the folders above the file are made
// passable for that account meanwhile. Only the calling thread is affected.

#include <sys/fsuid.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryFile>

class WithoutFileRights {
 public:
  explicit WithoutFileRights(const QString& path, QFileDevice::Permissions keep = {})
      : m_path(path), m_mode(QFile::permissions(path)), m_keep(keep) {
    if (::geteuid() == 0) {
      for (QDir d = QFileInfo(path).absoluteDir(); !d.isRoot(); d.cdUp()) {
        const QString folder = d.absolutePath();
        const QFileDevice::Permissions mode = QFile::permissions(folder);
        if (mode & QFileDevice::ExeOther) continue;
        m_folders.append({folder, mode});
        QFile::setPermissions(folder, mode | QFileDevice::ExeOther);
      }
    }
    QFile::setPermissions(path, keep);
    if (::geteuid() == 0) {
      ::setfsgid(kNobody);
      ::setfsuid(kNobody);
      m_dropped = true;
    }
  }
  ~WithoutFileRights() {
    if (m_dropped) {
      ::setfsuid(0);
      ::setfsgid(0);
    }
    QFile::setPermissions(m_path, m_mode);
    for (const auto& [folder, mode] : m_folders) QFile::setPermissions(folder, mode);
  }
  WithoutFileRights(const WithoutFileRights&) = delete;
  WithoutFileRights& operator=(const WithoutFileRights&) = delete;

  // Whether the file really is out of reach now (false where even the
  // ordinary account's rights cannot be taken away, e.g. no permission to
  // change the filesystem user): the test then has nothing to show. A file
  // left readable must refuse writing.
  bool inEffect() const {
    if (QFileInfo(m_path).isDir()) {
      QTemporaryFile probe(QDir(m_path).filePath(QStringLiteral("probe_XXXXXX")));
      return !probe.open();
    }
    if (!(m_keep & QFileDevice::ReadOther)) return !QFile(m_path).open(QIODevice::ReadOnly);
    return !QFile(m_path).open(QIODevice::ReadWrite) && QFile(m_path).open(QIODevice::ReadOnly);
  }

 private:
  static constexpr unsigned kNobody = 65534;
  QString m_path;
  QFileDevice::Permissions m_mode;
  QFileDevice::Permissions m_keep;
  QList<QPair<QString, QFileDevice::Permissions>> m_folders;
  bool m_dropped = false;
};
