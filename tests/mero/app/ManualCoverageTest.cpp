// The manual names every command of the results program's menus, as the
// menus show them without a document, with a table and with a record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <memory>

#include "mero/app/AppCommands.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMainFrame.h"
#include "mero/core/MeroGlobals.h"
#include "platform/registry/Registry.h"
#include "support/ManualText.h"
#include "support/TempHome.h"

// Gathers menu captions in three successive states of one running program into a single list, then
// looks each one up in the manual's text. The saved settings section is removed before the start
// and again at the end, so the test neither inherits nor leaves any.
TEST(MeroManualCoverage, EveryCommandOfTheResultsProgramsMenusIsInTheManual) {
  const QString manual = manualtext::Chapters();
  ASSERT_FALSE(manual.isEmpty()) << "no chapters in docs/manual";

  TempHome home;
  InitMeroNames();
  registry::removeSection(QStringLiteral("MERO"));
  auto app = std::make_unique<CMEROApp>();
  ASSERT_TRUE(app->InitInstance({}, false));
  CMainFrame* frame = app->mainFrame();
  frame->show();
  QStringList captions = manualtext::MenuCaptions(frame->menuBar());
  // Refreshes the command state before reading the menu bar; a caption already gathered in an
  // earlier state is not added twice.
  auto add = [&] {
    frame->UpdateCommandUI();
    for (const QString& c : manualtext::MenuCaptions(frame->menuBar()))
      if (!captions.contains(c)) captions << c;
  };
  ASSERT_NE(app->NewTableDocument(TableRequest{}), nullptr);
  add();
  // If the menus had not changed with the document, the manual lookup alone would still pass.
  EXPECT_TRUE(captions.contains(QStringLiteral("设置表列小数位数"))) << "the menus of a table";
  ASSERT_NE(app->NewRtfDocument(TableRequest{}), nullptr);
  add();
  EXPECT_TRUE(captions.contains(QStringLiteral("在Word中编辑打印"))) << "the menus of a record";
  // Keeps the loop below from passing on a nearly empty list: 80 captions fail, 81 pass.
  EXPECT_GT(captions.size(), 80);

  for (const QString& caption : captions) EXPECT_TRUE(manual.contains(caption)) << caption.toStdString();

  // A document still marked as changed would ask about saving when closed.
  for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
  appcommands::CloseAllDocuments(*app);
  app->ExitInstance();
  app.reset();
  registry::removeSection(QStringLiteral("MERO"));
}
