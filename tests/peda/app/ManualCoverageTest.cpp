// The manual names every command of the main program's menus, as the menus
// show them with and without a form open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenuBar>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/core/Commands.h"
#include "peda/app/FormRegistry.h"
#include "support/ManualText.h"
#include "support/peda/PedaTestApp.h"

TEST(ManualCoverage, EveryCommandOfTheMainProgramsMenusIsInTheManual) {
  const QString manual = manualtext::Chapters();
  ASSERT_FALSE(manual.isEmpty()) << "no chapters in docs/manual";

  PedaTestApp t;
  CMainFrame frame;
  RegisterAllForms();
  t.app().setMainFrame(&frame);
  frame.resize(1280, 800);
  frame.show();
  QStringList captions = manualtext::MenuCaptions(frame.menuBar());

  // A project with a few specimens and its specimen table open: the menus of a form.
  const int id = t.createProject(QStringLiteral("GC-2026-01"), QStringLiteral("滨江花园地基勘察"));
  frame.OnProjectClose();  // opened again through the frame, as the open dialog does
  ASSERT_EQ(frame.OpenProject(QStringLiteral("GC-2026-01"), QStringLiteral("滨江花园地基勘察"), id), 1);
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL"), QStringLiteral("SY_MIDU")});
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.5, {QStringLiteral("SY_HSL"), QStringLiteral("SY_JXHSL")});
  t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 2.0, {QStringLiteral("SY_KFSX"), QStringLiteral("SY_GJSY")});
  ASSERT_TRUE(frame.OnCommand(cmd::SpecimenData));
  QApplication::processEvents();
  ASSERT_NE(frame.ActiveChildFrame(), nullptr);
  const QStringList withForm = manualtext::MenuCaptions(frame.menuBar());
  EXPECT_TRUE(withForm.contains(QStringLiteral("表格编辑"))) << "the menus of an open form";
  for (const QString& c : withForm)
    if (!captions.contains(c)) captions << c;
  EXPECT_GT(captions.size(), 100);

  for (const QString& caption : captions) EXPECT_TRUE(manual.contains(caption)) << caption.toStdString();

  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty()) {
    frame.grab().save(QDir(shots).filePath(QStringLiteral("peda_main.png")));
    frame.ActiveChildFrame()->grab().save(QDir(shots).filePath(QStringLiteral("specimen_table.png")));
  }
  for (CChildFrame* f : frame.ChildFrames()) f->CloseWithoutQuestion();
  QApplication::processEvents();
  t.app().setMainFrame(nullptr);
}
