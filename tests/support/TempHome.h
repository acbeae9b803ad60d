#pragma once
// A temporary installation folder for one test: PEDA_HOME points at it while
// the object lives; it holds the folders of an installation, the help files
// of the source tree, a copy of its schema folder (for tests that bring a
// further script), and (unless asked not to) fresh project and configuration
// databases created from the programs' built-in schema.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempHome {
 public:
  enum Databases { WithDatabases, WithoutDatabases };
  explicit TempHome(Databases dbs = WithDatabases);
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  QString path() const { return m_dir.path(); }
  QString file(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
  QString projectDb() const { return file(QStringLiteral("database/PEDA.db")); }
  QString configDb() const { return file(QStringLiteral("database/PEDC.db")); }

  // The source tree (for fixtures under tests/).
  static QString sourceDir();

 private:
  QTemporaryDir m_dir;
  QByteArray m_previousHome;
  bool m_hadHome = false;
};
