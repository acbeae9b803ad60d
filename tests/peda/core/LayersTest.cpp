// The forms stand below the application: what they need of the program comes
// through IFormHost, so no file outside peda/app may include one of its
// headers. A form that reaches up again would tie it to the main frame.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/TempHome.h"

TEST(Layers, NothingBelowTheApplicationIncludesIt) {
  const QString root = TempHome::sourceDir() + QStringLiteral("/src/peda");
  const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"peda/app/)"),
                                   QRegularExpression::MultilineOption);
  int files = 0;
  QStringList offenders;
  for (const char* folder : {"core", "formview", "forms", "results", "interface", "project"}) {
    QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
      ++files;
      if (include.match(QString::fromUtf8(f.readAll())).hasMatch()) offenders << path.mid(root.size() + 1);
    }
  }
  EXPECT_GT(files, 100) << "the source folders were not found under " << root.toStdString();
  EXPECT_TRUE(offenders.isEmpty())
      << "these include the application; reach the program through peda/core/FormHost.h "
         "(formHost().ProjectDb(), ConfigDb(), RunCommand(id), MainWindow() …):\n"
      << offenders.join(QLatin1Char('\n')).toStdString();
}
