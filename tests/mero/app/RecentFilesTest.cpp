// The file menu's recent files: newest first, four at most, shared by the
// menus of every window kind, kept apart per installation folder, and an
// entry whose file is gone leaves the list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "mero/app/AppCommands.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/MeroCommands.h"
#include "mero/core/MeroGlobals.h"
#include "platform/registry/Registry.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

class RecentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    clear();
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->show();
  }
  void TearDown() override {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    clear();
  }
  static void clear() {
    InitMeroNames();
    for (const char* s : {"MERO", "Create", "DbManage", "Recent File List"}) registry::removeSection(QString::fromLatin1(s));
    registry::removeSection(CMEROApp::RecentFileSection());
  }
  // A table saved from a new document, as a user saves one.
  QString savedTable(const QString& name) {
    CMERODoc* doc = app->NewTableDocument(TableRequest{});
    EXPECT_TRUE(doc);
    const QString path = home.file(QStringLiteral("Output/%1.grd").arg(name));
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(doc->DoSave(path));
    return QFileInfo(path).absoluteFilePath();
  }
  // The entries of the file menu now shown, from its first recent file to "退出".
  QStringList fileMenuEntries() {
    app->mainFrame()->UpdateCommandUI();
    QMenu* file = app->mainFrame()->currentMenuBar()->actions().first()->menu();
    QStringList out;
    bool inRecent = false;
    for (QAction* a : file->actions()) {
      if (!a->isVisible()) continue;
      if (a->text().startsWith(QLatin1String("&1")) || a->text() == QStringLiteral("最近文件")) inRecent = true;
      if (inRecent && !a->isSeparator()) out << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (灰)"));
      if (inRecent && a->isSeparator()) break;
    }
    return out;
  }
  TempHome home;
  std::unique_ptr<CMEROApp> app;
};

}  // namespace

TEST_F(RecentFiles, SavedAndOpenedFilesComeFirstFourAtMost) {
  EXPECT_EQ(fileMenuEntries(), QStringList{QStringLiteral("最近文件 (灰)")});
  QStringList paths;
  for (const char* n : {"a", "b", "c", "d", "e"}) paths << savedTable(QString::fromLatin1(n));
  EXPECT_EQ(app->RecentFiles(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
  // Opening an older file again moves it to the top; the list keeps four.
  appcommands::CloseAllDocuments(*app);
  ASSERT_TRUE(app->OpenRecentFile(2));
  EXPECT_EQ(app->RecentFiles(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));
  const QStringList shown = fileMenuEntries();
  ASSERT_EQ(shown.size(), 4);
  EXPECT_EQ(shown[0], QStringLiteral("&1 %1").arg(QDir::toNativeSeparators(paths[2])));
  EXPECT_TRUE(shown[3].startsWith(QLatin1String("&4 ")));
}

TEST_F(RecentFiles, AFileThatIsGoneLeavesTheList) {
  const QString a = savedTable(QStringLiteral("a"));
  const QString b = savedTable(QStringLiteral("b"));
  appcommands::CloseAllDocuments(*app);
  ASSERT_TRUE(QFile::remove(a));
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("找不到文件 %1,\n已将它从最近文件列表中删除!").arg(QDir::toNativeSeparators(a)));
  EXPECT_FALSE(app->OpenRecentFile(1));
  EXPECT_EQ(app->RecentFiles(), QStringList{b});
  EXPECT_TRUE(app->documents().isEmpty());
}

TEST_F(RecentFiles, EachInstallationKeepsItsOwnList) {
  // A list written by an older program, shared by every installation, is not taken over.
  registry::setValue(QStringLiteral("Recent File List"), QStringLiteral("File1"), QStringLiteral("/elsewhere/old.grd"));
  EXPECT_TRUE(app->RecentFiles().isEmpty());
  const QString a = savedTable(QStringLiteral("a"));
  EXPECT_EQ(app->RecentFiles(), QStringList{a});
  {
    // The same user runs a second installation from another folder.
    TempHome other(TempHome::WithoutDatabases);
    const QString section = CMEROApp::RecentFileSection();
    EXPECT_TRUE(app->RecentFiles().isEmpty()) << "the first installation's files are not offered here";
    const QString b = other.file(QStringLiteral("b.grd"));
    app->AddToRecentFileList(b);
    EXPECT_EQ(app->RecentFiles(), QStringList{b});
    registry::removeSection(section);
  }
  EXPECT_EQ(app->RecentFiles(), QStringList{a}) << "back in the first installation its own list is intact";
}
