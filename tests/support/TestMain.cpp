// The main() of every test program: an offscreen QApplication, and message
// boxes or file choosers that no test scripted fail the test, and so does
// a dialog a test waited for that never came.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/xls/XlsSheet.h"
#include "support/ModalDialogs.h"

namespace {
// A dialog a test queued that never came fails that test when it ends.
class UnmetDialogs : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { modaldialogs::failUnmet(); }
};
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  ui::setMessageBoxHandler([](const QString& text, const QString&, unsigned) {
    ADD_FAILURE() << "unexpected message box: " << text.toStdString();
    return int(IDCANCEL);
  });
  ui::setFileDialogHandler([](const ui::FileDialogRequest& r) {
    ADD_FAILURE() << "unexpected file chooser: " << r.caption.toStdString();
    return QString();
  });
  // A question while the program holds a write lock keeps every other
  // program's write waiting as long as the user reads it.
  ui::setQuestionInTransactionHandler([](const QString& text, const QString& file) {
    ADD_FAILURE() << "question asked inside a write transaction on " << file.toStdString() << ": "
                  << text.toStdString();
  });
  // A workbook read through the programs' own commands has no wall-clock or
  // processor-time limit here: a busy machine must not turn a reading into a
  // refusal. The limits themselves are tested with limits a test names.
  xls::DefaultLimits().timeoutMilliseconds = 0;
  xls::DefaultLimits().cpuSeconds = 0;
  // Test programs run side by side: each keeps its settings apart and removes them at the end.
  const QString suffix = QStringLiteral("-test-%1").arg(QCoreApplication::applicationPid());
  registry::setStoreSuffix(suffix);
  ::testing::InitGoogleTest(&argc, argv);
  // Appended after the result printer, so it runs before the printer reports the test.
  ::testing::UnitTest::GetInstance()->listeners().Append(new UnmetDialogs);
  const int result = RUN_ALL_TESTS();
  QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Orvane") + suffix)
      .removeRecursively();
  QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/PEDA") + suffix)
      .removeRecursively();
  return result;
}
