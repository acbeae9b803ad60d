/*
 * Starts the PEDA program: Qt, its translations and the application names are set up first, then
 * CPEDAApp is initialised with the arguments and, on success, the event loop runs.
 */
#include <QApplication>

#include "peda/app/CPEDAApp.h"
#include "platform/ado/ProcessMemory.h"
#include "platform/text/FileFailure.h"
#include "platform/ui/DialogTitles.h"
#include "platform/ui/Translations.h"

int main(int argc, char** argv) {
  filefailure::KeepRunningPastFileSizeLimit();
  keepReleasedMemoryForReuse();
  QApplication app(argc, argv);
  ui::installChineseTranslations(&app);
  ui::installDialogTitleFit(&app);
  QApplication::setApplicationName(QStringLiteral("PEDA"));
  QApplication::setOrganizationName(QStringLiteral("Orvane"));
  CPEDAApp peda;
  QStringList args = QApplication::arguments();
  args.removeFirst();
  int code = 1;
  if (peda.InitInstance(args)) code = QApplication::exec();
  const int exitCode = peda.ExitInstance();
  // A non-zero loop result wins; after 0 the status is ExitInstance's.
  return code ? code : exitCode;
}
