#include <QApplication>

#include "platform/text/FileFailure.h"
#include "platform/ui/DialogTitles.h"
#include "platform/ui/Translations.h"
#include "sweeper/CSweeperApp.h"

// No window and no event loop: the dialogue runs in modal boxes and the
// program ends with its outcome as the exit status. Arguments are ignored.
int main(int argc, char** argv) {
  filefailure::KeepRunningPastFileSizeLimit();
  QApplication app(argc, argv);
  ui::installChineseTranslations(&app);
  ui::installDialogTitleFit(&app);
  QApplication::setApplicationName(QStringLiteral("Sweeper"));
  CSweeperApp sweeper;
  return sweeper.InitInstance();
}
