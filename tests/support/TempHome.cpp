/*
 * Sets up a throwaway installation folder and points PEDA_HOME at it for the object's lifetime.
 * The constructor saves the old variable, makes the folders, copies the source tree's schema and
 * data in and, if asked, adds databases from a template that test processes share; the destructor
 * puts the variable back. The variable belongs to the whole process, so nested objects must go in
 * reverse order of their making.
 */
#include "support/TempHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/Schema.h"

namespace {
// Lists files only, so an empty folder is not carried over. A file already at the target stays as
// it is, because QFile::copy does not overwrite.
void copyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    const QString dst = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
    QDir().mkpath(QFileInfo(dst).path());
    QFile::copy(src, dst);
  }
}
// Fresh databases made once from the built-in schema and kept in the
// temporary folder, keyed by the scripts' names and contents, so that each
// test process copies two files instead of running every script again.
// Made under a private name and renamed, so parallel tests never see half.
QString templateDatabases() {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (auto kind : {common::DbKind::Project, common::DbKind::Config})
    for (const common::SchemaScript& s : common::schemaScripts(common::builtInSchemaDir(), kind)) {
      QFile f(s.path);
      if (!f.open(QIODevice::ReadOnly)) return {};
      hash.addData(s.name.toUtf8());
      hash.addData(f.readAll());
    }
  const QString dir = QDir::tempPath() + QStringLiteral("/peda-test-databases-") + QString::fromLatin1(hash.result().toHex().left(16));
  // The folder arrives whole by the rename below, so one of its files is proof enough that it is
  // ready.
  if (QFileInfo::exists(dir + QStringLiteral("/database/PEDC.db"))) return dir;
  QTemporaryDir made(dir + QStringLiteral(".XXXXXX"));
  made.setAutoRemove(true);
  QString error;
  if (!made.isValid() || !common::createMissingDatabases(made.path(), &error)) return {};
  // Renaming onto another process's filled folder fails; the private copy is then removed on
  // return and the winner's folder is used.
  if (QDir().rename(made.path(), dir)) made.setAutoRemove(false);  // else another test was first
  return QFileInfo::exists(dir + QStringLiteral("/database/PEDC.db")) ? dir : QString();
}

}  // namespace

QString TempHome::sourceDir() {
  const QByteArray env = qgetenv("PEDA_SOURCE_DIR");
  return env.isEmpty() ? QStringLiteral(PEDA_SOURCE_DIR) : QString::fromLocal8Bit(env);
}

TempHome::TempHome(Databases dbs) {
  // Kept apart from the value, since qgetenv gives an empty array both for an unset variable and
  // for one set to nothing.
  m_hadHome = qEnvironmentVariableIsSet("PEDA_HOME");
  m_previousHome = qgetenv("PEDA_HOME");
  EXPECT_TRUE(m_dir.isValid());
  qputenv("PEDA_HOME", m_dir.path().toLocal8Bit());
  for (const char* sub : {"database", "Template", "Config", "help", "Output", "BACKTEMP"})
    QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
  copyTree(sourceDir() + QStringLiteral("/schema"), m_dir.path() + QStringLiteral("/schema"));
  copyTree(sourceDir() + QStringLiteral("/data"), m_dir.path());
  if (dbs == WithDatabases) {
    const QString made = templateDatabases();
    for (const char* db : {"database/PEDA.db", "database/PEDC.db"})
      if (!made.isEmpty()) QFile::copy(made + QLatin1Char('/') + QString::fromLatin1(db), file(QString::fromLatin1(db)));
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
