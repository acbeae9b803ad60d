/*
 * Starts the MERO program: the Qt application gets its translations, title fitting and names
 * before CMEROApp is initialised with the command-line arguments, and the event loop runs only if
 * that succeeds.
 */
#include <QApplication>

#include "mero/app/CMEROApp.h"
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
  QApplication::setApplicationName(QStringLiteral("MERO"));
  QApplication::setOrganizationName(QStringLiteral("Orvane"));
  CMEROApp mero;
  QStringList args = QApplication::arguments();
  args.removeFirst();
  // Stays 1 when InitInstance returns false and the loop never runs; ExitInstance is called in
  // either case.
  int code = 1;
  if (mero.InitInstance(args)) code = QApplication::exec();
  const int exitCode = mero.ExitInstance();
  // A second start that handed over to the running copy ends normally.
  return code == 1 && !mero.mainFrame() ? 0 : (code ? code : exitCode);
}
