#include "support/TempHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "common/Schema.h"

namespace {
void copyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    const QString dst = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
    QDir().mkpath(QFileInfo(dst).path());
    QFile::copy(src, dst);
  }
}
}  // namespace

QString TempHome::sourceDir() {
  const QByteArray env = qgetenv("PEDA_SOURCE_DIR");
  return env.isEmpty() ? QStringLiteral(PEDA_SOURCE_DIR) : QString::fromLocal8Bit(env);
}

TempHome::TempHome(Databases dbs) {
  m_hadHome = qEnvironmentVariableIsSet("PEDA_HOME");
  m_previousHome = qgetenv("PEDA_HOME");
  EXPECT_TRUE(m_dir.isValid());
  qputenv("PEDA_HOME", m_dir.path().toLocal8Bit());
  for (const char* sub : {"database", "Template", "Config", "help", "Output", "BACKTEMP"})
    QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
  copyTree(sourceDir() + QStringLiteral("/schema"), m_dir.path() + QStringLiteral("/schema"));
  copyTree(sourceDir() + QStringLiteral("/data"), m_dir.path());
  if (dbs == WithDatabases) {
    QString error;
    EXPECT_TRUE(common::createMissingDatabases(m_dir.path(), &error)) << error.toStdString();
  }
}

TempHome::~TempHome() {
  if (m_hadHome)
    qputenv("PEDA_HOME", m_previousHome);
  else
    qunsetenv("PEDA_HOME");
}
