// The main() of every test program: an offscreen QApplication, and message
// boxes or file choosers that no test scripted fail the test.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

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
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
