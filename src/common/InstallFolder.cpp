/*
 * Picks PEDA_HOME, or else the executable's folder, as the base for paths.
 */
#include "common/InstallFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace common {

QString installDir() {
  const QByteArray home = qgetenv("PEDA_HOME");
  QString dir = home.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(home);
  // A relative PEDA_HOME is resolved against the current folder at each call.
  dir = QDir::cleanPath(QDir(dir).absolutePath());
  while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  return dir;
}

QString installPath(const QString& relative) { return installDir() + QLatin1Char('/') + relative; }

}  // namespace common
