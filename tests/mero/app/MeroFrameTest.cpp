// MERO's main frame: toolbar customisation (menu, toolbar menu, customise
// button; kept across starts; restore), the document list of the window
// menu, and the manual behind F1.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <memory>

#include "mero/app/AppCommands.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/MeroCommands.h"
#include "mero/core/MeroGlobals.h"
#include "platform/registry/Registry.h"
#include "platform/ui/CDlgToolbarCustomize.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

// Runs before the program starts and again after it has stopped, so what one test leaves in these
// two registry sections can't reach the next one.
void mftClearProfile() {
  InitMeroNames();
  for (const char* s : {"MERO", "Toolbars"}) registry::removeSection(QString::fromLatin1(s));
}

// Reduces a toolbar to command ids in order, with 0 for a separator, the form toolbar() and
// recordToolbar() use, so the results compare directly. An action without data is left out, which
// keeps the customise button at the end from counting as a command.
QList<unsigned> mftShown(QToolBar* bar) {
  QList<unsigned> out;
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) out << 0u;
    else if (a->data().isValid()) out << a->data().toUInt();
  }
  return out;
}

// Matches the exact title, ampersand included, and gives null when no menu has it. The result
// belongs to the menu bar as it is now, so look it up again after the bar changes.
QMenu* mftTopMenu(CMainFrame* frame, const QString& title) {
  for (QAction* a : frame->menuBar()->actions())
    if (a->text() == title) return a->menu();
  return nullptr;
}

// Searches depth first and returns the first match in menu order. A submenu's own title is tested
// before its contents; null means the text is nowhere below this menu.
QAction* mftFind(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
    if (a->menu())
      if (QAction* inner = mftFind(a->menu(), text)) return inner;
  }
  return nullptr;
}

// Gives each test a running program with its frame shown. A test may call stop() and then start()
// to play a restart: only SetUp and TearDown clear the profile, so settings survive in between.
class MeroFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    mftClearProfile();
    start();
  }
  void TearDown() override {
    stop();
    mftClearProfile();
  }
  void start() {
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    frame()->show();
  }
  // The modified flags are cleared first, so that closing finds no unsaved changes to ask about.
  // Documents go before ExitInstance, and the application object goes last. Without an app it does
  // nothing, so TearDown may follow a stop() made by the test.
  void stop() {
    if (!app) return;
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
  }
  CMainFrame* frame() { return app->mainFrame(); }
  // Null while the frame has no such dialog. Ask again after a restart, since the dialog goes with
  // its frame.
  CDlgToolbarCustomize* dialog() { return frame()->findChild<CDlgToolbarCustomize*>(); }

  // Declared before app and so destroyed after it, as members are destroyed in reverse order.
  TempHome home;
  std::unique_ptr<CMEROApp> app;
};

}  // namespace

TEST_F(MeroFrame, ToolbarsAreCustomisedFromTheMenuAndKeptUntilRestored) {
  using namespace merocmd;
  const QList<unsigned> shipped(toolbar().begin(), toolbar().end());
  EXPECT_EQ(mftShown(frame()->standardToolBar()), shipped);
  // "查看(&V)" / "工具栏(&T)" / "自定义(&C)..." is enabled and opens the dialog.
  QMenu* view = mftTopMenu(frame(), QStringLiteral("查看(&V)"));
  ASSERT_NE(view, nullptr);
  QAction* customize = mftFind(view, QStringLiteral("自定义(&C)..."));
  ASSERT_NE(customize, nullptr);
  // Refreshes the enabled states, which the next line reads.
  frame()->UpdateCommandUI();
  EXPECT_TRUE(customize->isEnabled());
  customize->trigger();
  CDlgToolbarCustomize* dlg = dialog();
  ASSERT_NE(dlg, nullptr);
  // Both toolbars, the standard one first, with the command texts.
  ASSERT_EQ(dlg->toolbarCombo()->count(), 2);
  EXPECT_EQ(dlg->toolbarCombo()->itemText(0), QStringLiteral("标准工具条"));
  EXPECT_EQ(dlg->toolbarCombo()->itemText(1), QStringLiteral("试验记录工具条"));
  QListWidget* list = dlg->buttonList();
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("打开..."));
  // Hide "打开..." and move "保存" in front of "打开模板...".
  list->item(0)->setCheckState(Qt::Unchecked);
  // Hiding a button keeps its row in the list, so "保存" is still row 2 here, and moving by -1 puts
  // it in row 1.
  list->setCurrentRow(2);
  dlg->MoveCurrent(-1);
  // The expected order is worked out apart from the dialog. Without FileOpen the list begins with
  // "打开模板..." and "保存"; swapping positions 0 and 1 puts "保存" first.
  QList<unsigned> changed = shipped;
  changed.removeAll(FileOpen);
  changed.swapItemsAt(0, 1);
  EXPECT_EQ(mftShown(frame()->standardToolBar()), changed);
  // The customise button still closes the toolbar.
  EXPECT_EQ(frame()->standardToolBar()->widgetForAction(frame()->standardToolBar()->actions().last()),
            frame()->customizeButton());
  // The record toolbar: hide the moisture record.
  dlg->toolbarCombo()->setCurrentIndex(1);
  // The same list widget is refilled when the combo changes, so the pointer taken earlier still
  // serves.
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("含水率"));
  list->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(mftShown(frame()->recordToolBar()).contains(RecMoisture));
  // Pictures are taken only when the variable names a folder; the checks don't depend on them.
  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty()) {
    QApplication::processEvents();
    dlg->grab().save(QDir(shots).filePath(QStringLiteral("mero_toolbar_customize.png")));
  }
  dlg->close();

  // The next start shows both toolbars as left.
  stop();
  // The profile is not cleared here, so this start reads what the last run stored.
  start();
  EXPECT_EQ(mftShown(frame()->standardToolBar()), changed);
  EXPECT_FALSE(mftShown(frame()->recordToolBar()).contains(RecMoisture));
  // Restore, through the customise button of the standard toolbar.
  QToolButton* button = frame()->customizeButton();
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->menu(), nullptr);
  ASSERT_EQ(button->menu()->actions().size(), 1);
  EXPECT_EQ(button->menu()->actions()[0]->text(), QStringLiteral("自定义..."));
  button->menu()->actions()[0]->trigger();
  dlg = dialog();
  ASSERT_NE(dlg, nullptr);
  // Acts on the toolbar chosen in the combo, which is the standard one when the dialog has just
  // opened.
  dlg->ResetCurrentToolbar();
  EXPECT_EQ(mftShown(frame()->standardToolBar()), shipped);
  EXPECT_FALSE(mftShown(frame()->recordToolBar()).contains(RecMoisture));  // only the shown toolbar
  dlg->toolbarCombo()->setCurrentIndex(1);
  dlg->ResetCurrentToolbar();
  EXPECT_EQ(mftShown(frame()->recordToolBar()), QList<unsigned>(recordToolbar().begin(), recordToolbar().end()));
  dlg->close();
  stop();
  // A second restart shows that the restored layout is kept too, not just displayed.
  start();
  EXPECT_EQ(mftShown(frame()->standardToolBar()), shipped);
}

TEST_F(MeroFrame, TheToolbarMenuListsTheToolbarsAndCustomisation) {
  using namespace merocmd;
  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty()) {
    frame()->resize(1100, 700);
    QApplication::processEvents();
    frame()->grab().save(QDir(shots).filePath(QStringLiteral("mero_main.png")));
  }
  // The caller owns the menu that createPopupMenu returns, hence the unique_ptr.
  std::unique_ptr<QMenu> menu(frame()->createPopupMenu());
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("—") : a->text());
  EXPECT_EQ(texts, (QStringList{QStringLiteral("标准工具栏"), QStringLiteral("试验记录工具栏"), QStringLiteral("—"),
                                QStringLiteral("自定义(&C)...")}));
  // The toolbar entries are checked while their toolbar shows and switch it.
  QAction* record = menu->actions()[1];
  EXPECT_TRUE(record->isChecked());
  record->trigger();
  EXPECT_FALSE(frame()->recordToolBar()->isVisible());
  // The action's check mark is brought into line with the toolbar's visibility here, so it is read
  // only afterwards.
  frame()->UpdateCommandUI();
  EXPECT_FALSE(frame()->action(ViewRecordToolbar)->isChecked());
  // Index 3, because the separator takes index 2.
  menu->actions()[3]->trigger();
  EXPECT_NE(dialog(), nullptr);
  dialog()->close();
}

TEST_F(MeroFrame, TheWindowMenuListsTheDocumentsAndActivatesTheOneChosen) {
  QMenu* window = mftTopMenu(frame(), QStringLiteral("窗口(&W)"));
  ASSERT_NE(window, nullptr);
  // Qt emits this when a menu is about to open. The test never opens the menu, so it emits the
  // signal itself to have the list filled.
  emit window->aboutToShow();
  const int fixed = static_cast<int>(window->actions().size());  // 层叠, 平铺, 排列图标, 关闭所有文档
  EXPECT_EQ(fixed, 4);

  CMERODoc* first = app->NewTableDocument(TableRequest{});
  CMERODoc* second = app->NewTableDocument(TableRequest{});
  ASSERT_TRUE(first && second);
  first->frame()->setWindowTitle(QStringLiteral("含水率试验记录表"));
  // "[*]" is Qt's placeholder for the modified mark in a window title; the menu entry checked
  // below must not contain it.
  second->frame()->setWindowTitle(QStringLiteral("密度试验记录表[*]"));
  window = mftTopMenu(frame(), QStringLiteral("窗口(&W)"));  // the table menus now
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(frame()->mdiArea()->activeSubWindow(), second->frame());
  emit window->aboutToShow();
  emit window->aboutToShow();  // shown again: listed once
  // The tail of the menu: one separator, then one entry for each of the two documents.
  QList<QAction*> entries = window->actions().mid(window->actions().size() - 3);
  ASSERT_EQ(entries.size(), 3);
  EXPECT_TRUE(entries[0]->isSeparator());
  EXPECT_EQ(entries[1]->text(), QStringLiteral("&1 含水率试验记录表"));
  EXPECT_EQ(entries[2]->text(), QStringLiteral("&2 密度试验记录表"));
  EXPECT_FALSE(entries[1]->isChecked());
  EXPECT_TRUE(entries[2]->isChecked());
  entries[1]->trigger();
  EXPECT_EQ(frame()->mdiArea()->activeSubWindow(), first->frame());
  EXPECT_EQ(frame()->activeDocument(), first);
  emit window->aboutToShow();
  // Read afresh after the signal instead of reusing the old pointers. Taking two leaves out the
  // separator, so index 0 is now the first document.
  entries = window->actions().mid(window->actions().size() - 2);
  EXPECT_TRUE(entries[0]->isChecked());
}

namespace {
// Stands in for the desktop's viewer: records what the program asks it to open.
class MftUrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  // Has to be a slot, since QDesktopServices calls the handler by its name.
  void open(const QUrl& url) { urls << url; }
};
}  // namespace

TEST_F(MeroFrame, HelpTopicsOpensTheManualOrNamesWhereItWasLookedFor) {
  MftUrlCatcher viewer;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
  const QString manual = home.file(QStringLiteral("help/Orvane土工试验软件说明书3.5.pdf"));
  QFile::remove(manual);
  {
    // The block ends the scripted boxes before the second half, where the manual exists and no
    // message is expected.
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("找不到帮助文件"));
    EXPECT_TRUE(frame()->SendCommand(merocmd::HelpTopics));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].contains(QDir::toNativeSeparators(manual))) << boxes.shown()[0].toStdString();
  }
  EXPECT_TRUE(viewer.urls.isEmpty());
  // An empty file will do, as the viewer is replaced and nothing reads the contents.
  QDir().mkpath(QFileInfo(manual).path());
  QFile file(manual);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // F1 and "帮助(&H)" / "帮助主题(&H)" reach the same command.
  EXPECT_EQ(frame()->action(merocmd::HelpTopics)->shortcut(), QKeySequence(Qt::Key_F1));
  QMenu* help = mftTopMenu(frame(), QStringLiteral("帮助(&H)"));
  ASSERT_NE(help, nullptr);
  QAction* topics = mftFind(help, QStringLiteral("帮助主题(&H)"));
  ASSERT_NE(topics, nullptr);
  topics->trigger();
  // The handler is registered for the whole process, so it is removed while viewer still exists.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(viewer.urls.size(), 1);
  EXPECT_EQ(viewer.urls[0].toLocalFile(), manual);
}

#include "MeroFrameTest.moc"
