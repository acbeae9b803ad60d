/*
 * Drives the commands of generated tables and of templates as a user would, through menu bar,
 * keys, context menu and command ids, and checks the grid, the table model, the stored definitions
 * and the written files. Helpers first arm an answer for the next dialog or box, then the test
 * issues the command, because a modal dialog holds the call until it is closed. The fixture starts
 * the application on a project of moisture specimens; generateTable() and buildTemplate() each
 * open a document and make it active. Commands go to the active document, so a test with two
 * documents calls activate() or select() before each step. Results are compared with snapshots,
 * with the tableedit helpers, or with the document reopened from its file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHash>
#include <QJsonObject>
#include <QKeyCombination>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cerrno>
#include <cmath>
#include <functional>
#include <memory>

#include "XlsxReadBack.h"
#include "common/TableCodes.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/ExcelExport.h"
#include "mero/app/MeroCommands.h"
#include "mero/app/RecordDialogs.h"
#include "mero/app/TableDialogs.h"
#include "mero/app/TableEditing.h"
#include "mero/core/MeroGlobals.h"
#include "mero/gen/GenFixture.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridCtrl.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/text/FileFailure.h"
#include "support/EventWait.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"
#include "support/WithoutFileRights.h"

using namespace merocmd;

namespace {

// The next modal dialog is cancelled, whatever it is; *seen gets its class.
void cancelNextDialog(QString* seen = nullptr) {
  // Asks for the base class, so it takes whichever dialog comes next. The handler runs during a
  // later command, so the string behind `seen` has to live until that command has returned.
  onDialog<QDialog>([seen](QDialog* d) {
    if (seen) *seen = QString::fromLatin1(d->metaObject()->className());
    d->reject();
  });
}

// A value typed into the value dialog, then OK; *prompt and *shown get what
// the dialog asked and offered.
void typeValue(const QString& value, QString* prompt = nullptr, QString* shown = nullptr) {
  // The lambda copies the value and the two pointers, since it runs after this function has
  // returned; the strings pointed to must still exist then. The offered text is read before it is
  // overwritten.
  onDialog<CInputValueDlg>([=](CInputValueDlg* d) {
    if (prompt) *prompt = d->m_strPrompt;
    if (shown) *shown = d->edit()->text();
    d->edit()->setText(value);
    d->accept();
  });
}

// A font chosen in the font dialog.
void chooseFont(const QString& family, double points) {
  // The font is set as the dialog's current one before accept(), so that the command receives it
  // as the chosen font.
  onDialog<QFontDialog>([=](QFontDialog* d) {
    QFont f(family);
    f.setPointSizeF(points);
    d->setCurrentFont(f);
    d->accept();
  });
}

// The menu-bar entry at `path` (menu titles, then the entry's text).
QAction* menuItem(CMainFrame* frame, const QStringList& path) {
  // Goes down one level per title. Titles have to match in full, with the mnemonic, as in
  // "编辑(&E)"; a title not found is a test failure and gives null. The last entry usually has no
  // submenu, so the list of actions then stays as it is.
  QList<QAction*> actions = frame->currentMenuBar()->actions();
  QAction* found = nullptr;
  for (const QString& title : path) {
    found = nullptr;
    for (QAction* a : actions)
      if (a->text() == title) found = a;
    if (!found) {
      ADD_FAILURE() << "no menu entry " << path.join(QLatin1Char('/')).toStdString();
      return nullptr;
    }
    if (found->menu()) actions = found->menu()->actions();
  }
  return found;
}

// Chooses `path` in the menu bar as a click would (nothing when disabled).
void chooseMenu(CMainFrame* frame, const QStringList& path) {
  // trigger() does nothing on a disabled action, so a test that expects an effect also notices
  // when the entry is greyed.
  if (QAction* a = menuItem(frame, path)) a->trigger();
}

// Right-clicks the grid and chooses the entry `text` of the context menu
// (with Return, as the keyboard would); *entries gets the menu's texts
// ("-" a separator) and *enabled whether the entry could be chosen.
void chooseInContextMenu(CGridCtrl* grid, const QString& text, QStringList* entries = nullptr, bool* enabled = nullptr) {
  // Once the menu shows, whenever that is, and inside its own event loop.
  struct MenuWatch : QObject {
    std::function<void(QMenu*)> act;
    bool came = false;
    bool eventFilter(QObject* o, QEvent* e) override {
      auto* menu = qobject_cast<QMenu*>(o);
      // Only the first menu shown as a window of its own counts; submenus opened later and other
      // widgets pass through. The event is not consumed in either case, or the menu would not
      // appear.
      if (came || e->type() != QEvent::Show || !menu || !menu->isWindow()) return false;
      came = true;
      // The show event comes before the menu waits for input, so the choice is put off until its
      // event loop runs. The QPointer covers a menu deleted in the meantime, and `this` as context
      // drops the call if the watch is gone.
      QTimer::singleShot(0, this, [this, menu = QPointer<QMenu>(menu)] {
        if (menu) act(menu);
      });
      return false;
    }
  } watch;
  watch.act = [=](QMenu* menu) {
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions()) {
      // The texts are collected before anything is chosen, so the caller gets the whole list even
      // when the entry is missing or disabled.
      if (entries) *entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
      if (a->text() == text) chosen = a;
    }
    if (enabled) *enabled = chosen && chosen->isEnabled();
    if (chosen && chosen->isEnabled()) {
      menu->setActiveAction(chosen);
      // Return on the active entry chooses it and closes the menu, as from the keyboard.
      QTest::keyClick(menu, Qt::Key_Return);
    } else {
      // Without this the menu would stay open and the event sent below would not return.
      menu->close();
    }
  };
  qApp->installEventFilter(&watch);
  const QPoint at(30, 30);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
  // sendEvent returns once the menu has closed, so `entries` and `enabled` are filled in and the
  // chosen command has run when this function ends. The filter is removed straight after, because
  // `watch` lives on this stack.
  QApplication::sendEvent(grid->viewport(), &event);
  qApp->removeEventFilter(&watch);
  if (!watch.came) ADD_FAILURE() << "no context menu";
}

// Fails the test and closes any modal dialog that opens while it lives: a
// disabled command must not open one.
struct NoDialogGuard : QObject {
  // The filter sits on the application and sees each widget's events while the guard lives, so the
  // guard has to outlast any queued events that might still open a dialog.
  NoDialogGuard() { qApp->installEventFilter(this); }
  ~NoDialogGuard() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    // Windows that are not modal, such as menus and tooltips, are let through; they do not hold up
    // the test.
    if (e->type() != QEvent::Show || !w || !w->isWindow() || !w->isModal()) return false;
    ADD_FAILURE() << "a dialog opened: " << w->metaObject()->className();
    // Closed once its own event loop runs, so that the loop ends.
    QTimer::singleShot(0, w, [w] { w->close(); });
    return false;
  }
};

// Everything a document would store, and its modified flag.
struct Snapshot {
  // The bytes the view would write to a file. Comparing them covers texts, widths, fonts and
  // whatever else is stored, without naming each.
  QByteArray file;
  bool modified = false;
  // The flag is compared as well: a cancelled command that marks the document changed would make
  // closing it ask a needless question.
  bool operator==(const Snapshot& o) const { return file == o.file && modified == o.modified; }
};
Snapshot snapshot(CMERODoc* d) { return {d->GetTableView()->Serialize(), d->IsModified()}; }

// Fixture with a project of moisture specimens, the config database and the moisture template in a
// home folder of its own, and the main window shown. The static helpers reach a document's grid
// and model; activate() and select() bring the document or the cell into the state a command
// expects.
class TableCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
    ASSERT_TRUE(project.Open(home.projectDb()));
    genfix::fillMoistureProject(project);
    ASSERT_TRUE(config.Open(home.configDb()));
    // Written to the folder the moisture request takes its template from, and before any table is
    // generated. One test takes away the right to read exactly this file.
    ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/含水率/含水率试验记录表模板.gtm")),
                                  QStringLiteral("HanShuiLiang"), ReportDefinitions(&config, 0)));
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    frame()->resize(1400, 900);
    frame()->show();
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    // The application's current project is number 1, so the project that fillMoistureProject()
    // made has to have that number. The GCBH written next also names the folder under Output that
    // the export proposes.
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("1"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("2026-017"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("江北水厂二期"), cfg);
  }
  void TearDown() override {
    // A changed document would ask to be saved when it is closed, and no answer is scripted at
    // this point.
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
  }
  CMainFrame* frame() const { return app->mainFrame(); }

  // The moisture table of the project's specimens, as the main program's
  // request makes it (its record is written too).
  CMERODoc* generateTable() {
    // The options dialog is answered by a handler set up in advance, since the request does not
    // return while it is open.
    onDialog<COutputOptionsDlg>([](COutputOptionsDlg* d) {
      d->showGridCheck()->setChecked(true);
      d->accept();
    });
    app->DispatchTableRequest(common::kRecordMoisture);
    for (CMERODoc* d : app->documents())
      if (d->m_nDocType == kDocTable) return activate(d);
    ADD_FAILURE() << "no table";
    return nullptr;
  }
  // The moisture template built from the report definitions.
  CMERODoc* buildTemplate() {
    // Unlike the table request this one needs no dialog answered. It too returns the first
    // document of its kind.
    EXPECT_TRUE(frame()->SendCommand(TplMoisture));
    for (CMERODoc* d : app->documents())
      if (d->m_nDocType == kDocTemplate) return activate(d);
    ADD_FAILURE() << "no template";
    return nullptr;
  }
  CMERODoc* activate(CMERODoc* d) {
    frame()->mdiArea()->setActiveSubWindow(d->frame());
    // The enabled state of the commands depends on the active document, so it is worked out again
    // after each switch.
    frame()->UpdateCommandUI();
    return d;
  }
  static CGridCtrl* gridOf(CMERODoc* d) { return d->GetTableView()->grid(); }
  static CGridModel* modelOf(CMERODoc* d) { return gridOf(d)->GetModel(); }
  // Focus and selection on one body cell or a range.
  static void select(CMERODoc* d, int r0, int c0, int r1 = -1, int c1 = -1) {
    CGridCtrl* g = gridOf(d);
    // The focus cell and the selected range are separate, and commands use either. A negative r1
    // or c1 means the same row or column as the start, so select(d, 3, 2) selects one cell.
    g->SetFocusCell(r0, c0);
    g->SetSelectedRange(r0, c0, r1 < 0 ? r0 : r1, c1 < 0 ? c0 : c1);
    // Key events in the tests are sent to the grid, so it takes the keyboard focus before the
    // commands are updated.
    g->setFocus();
    app_update();
  }
  // The main window active again (a popup or dialog took it), the commands updated.
  static void app_update() {
    if (!hasMeroApp()) return;
    CMainFrame* f = theMeroApp().mainFrame();
    // Shortcuts work only in the active window, and a dialog or menu closed just before may have
    // left the main window inactive.
    f->activateWindow();
    QApplication::setActiveWindow(f);
    f->UpdateCommandUI();
  }

  TempHome home;
  CADODataBase project, config;
  std::unique_ptr<CMEROApp> app;
};

}  // namespace

TEST_F(TableCommands, ATableIsSavedAsAWorkbookThroughItsKey) {
  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  CMERODoc* tpl = buildTemplate();
  // The template was opened last and is now the active document, which is what disables the
  // command; the table behind it makes no difference.
  ASSERT_TRUE(tpl);
  // A template is no result table: the command and its key do nothing.
  EXPECT_FALSE(frame()->IsCommandEnabled(SaveAsExcel));
  EXPECT_FALSE(frame()->action(SaveAsExcel)->isEnabled());
  {
    ScriptedBoxes boxes;  // any dialog or box would fail the test
    QTest::keyClick(gridOf(tpl), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(boxes.fileRequests().isEmpty());
  }
  activate(table);
  EXPECT_TRUE(frame()->action(SaveAsExcel)->isEnabled());
  EXPECT_EQ(frame()->action(SaveAsExcel)->statusTip(), QStringLiteral("保存为EXCEL文件"));
  // The project's GCBH from SetUp names the folder, and the export proposes it without having been
  // told.
  const QString folder = home.file(QStringLiteral("Output/2026-017/成果表格/"));
  const QString path = folder + QStringLiteral("含水率.xlsx");
  {
    // Cancelled: nothing written.
    ScriptedBoxes boxes;
    boxes.expectFile(QString());
    QTest::keyClick(gridOf(table), Qt::Key_B, Qt::ControlModifier);
    // Asserted, because the next lines read the first request.
    ASSERT_EQ(boxes.fileRequests().size(), 1);
    EXPECT_EQ(boxes.fileRequests()[0].startPath, folder + QStringLiteral("含水率试验记录"));
    EXPECT_TRUE(boxes.fileRequests()[0].filter.contains(QStringLiteral("*.xlsx")));
    // An entry list of files is empty both when the folder is missing and when it exists with
    // nothing in it; either is right after a cancel.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
  }
  {
    // A name without suffix gets .xlsx; success is news, no warning.
    ScriptedBoxes boxes;
    boxes.expectFile(folder + QStringLiteral("含水率"));
    boxes.expect(QStringLiteral("转换成功,您的文件保存到") + QDir::toNativeSeparators(path));
    QTest::keyClick(gridOf(table), Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(boxes.shownTypes().size(), 1);
    // 0xF0 leaves just the icon part of the message box type, so the buttons do not matter here.
    EXPECT_EQ(boxes.shownTypes()[0] & 0xF0, unsigned(MB_ICONINFORMATION));
  }
  ASSERT_TRUE(QFileInfo::exists(path));
  {
    // A read-only workbook is not replaced: the path and the reason.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The time stamp, with its milliseconds, shows whether the old workbook was touched by the
    // refused save.
    const QDateTime before = QFileInfo(path).lastModified();
    ScriptedBoxes boxes;
    boxes.expectFile(path);
    boxes.expect(QStringLiteral("无法写入文件%1:\n文件是只读的").arg(QDir::toNativeSeparators(path)));
    ASSERT_TRUE(frame()->SendCommand(SaveAsExcel));
    EXPECT_EQ(boxes.shownTypes().value(0) & 0xF0, unsigned(MB_ICONERROR));
    EXPECT_EQ(QFileInfo(path).lastModified().toString(Qt::ISODateWithMs).toStdString(), before.toString(Qt::ISODateWithMs).toStdString());
    // Write access has to come back before the next block, or the export would stop for that
    // reason and the lock file would not be tested.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  {
    // Open in LibreOffice (its lock file): the old workbook stays.
    QFile lock(folder + QStringLiteral(".~lock.含水率.xlsx#"));
    // An empty file of this name is enough: the export goes by its presence beside the workbook.
    // LibreOffice names its lock files in this way.
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QDateTime before = QFileInfo(path).lastModified();
    ScriptedBoxes boxes;
    boxes.expectFile(path);
    boxes.expect(QStringLiteral("您的文件%1正在用excel打开!\n,请关闭后再转换!").arg(QDir::toNativeSeparators(path)));
    ASSERT_TRUE(frame()->SendCommand(SaveAsExcel));
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    // Removed again so that the name is free for later saves.
    QFile::remove(lock.fileName());
  }
  {
    // Past the column limit: the message, no file chooser.
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("由于成果表格的表列大于256列，无法另存为EXCEL表格!"));
    // One column more than the limit. This block comes last because the blank columns stay in the
    // table.
    modelOf(table)->SetColumnCount(kExcelMaxGridColumns + 1);
    ASSERT_TRUE(frame()->SendCommand(SaveAsExcel));
    EXPECT_TRUE(boxes.fileRequests().isEmpty());
  }
}

TEST_F(TableCommands, PromptsTooltipsAndTheContextMenusOfBothKinds) {
  const struct {
    unsigned id;
    const char* status;
    const char* tip;
  } prompts[] = {
      {EditCell, "修改当前单元内容", "修改"},
      {HeaderHeight, "统一设置当前表头高", "设置表头高"},
      {ColumnLeft, "列左移", "列左移"},
      {MergeCells, "合并", "合并"},
      {SplitCells, "拆分当前单元", "拆分当前单元"},
      {DeleteColumn, "删除当前列", "删除当前列"},
      {CalcItems, "设置当前表格的列项目", "设置当前表格的列项目"},
      {ShowRawData, "设置是否显示原始数据", "设置是否显示原始数据"},
      {Regenerate, "重新生成当前表格数据", "重新生成当前表格数据"},
      {FixedColumns, "设置固定列数", "设置固定列数"},
      {BodyRowHeight, "设置表体行高", "表体行高"},
      {ColumnDecimals, "设置小数位数", "设置小数位数"},
  };
  // statusTip is the text in the status bar and toolTip the one at the button; where a command has
  // a longer description the two differ, as for EditCell.
  for (const auto& p : prompts) {
    EXPECT_EQ(frame()->action(p.id)->statusTip(), QString::fromUtf8(p.status)) << p.id;
    EXPECT_EQ(frame()->action(p.id)->toolTip(), QString::fromUtf8(p.tip)) << p.id;
  }
  EXPECT_TRUE(frame()->action(HeaderFont)->statusTip().isEmpty());

  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  select(table, 3, 2);
  QStringList entries;
  bool enabled = false;
  // The entry asked for is disabled, so the helper reads the whole menu and closes it without
  // running a command. Entries carry their key after a tab, which is part of the text to match.
  chooseInContextMenu(gridOf(table), QStringLiteral("显示统计原始数据(&S)\tF8"), &entries, &enabled);
  EXPECT_EQ(entries, (QStringList{"剪切(&N)\tCtrl+U", "复制(&C)\tCtrl+C", "粘贴(&V)\tCtrl+V", "-", "合并(&M)\tCtrl+M",
                                  "拆分(&S)\tCtrl+L", "-", "修改单元名称(&E)\tEnter", "设置参不参与(&J)\tSpace",
                                  "设置固定列数(&L)\tF2", "-", "设置表头字体(&H)", "设置表体字体(&T)", "-",
                                  "设置表头高度(&M)", "设置表体行高(&R)", "-", "设置表列宽度(&W)", "-",
                                  "显示统计原始数据(&S)\tF8"}));
  EXPECT_FALSE(enabled);  // the table's statistics flag is 0

  CMERODoc* tpl = buildTemplate();
  ASSERT_TRUE(tpl);
  select(tpl, 1, 2);
  // The helper appends to the list, so the table's entries have to go first.
  entries.clear();
  chooseInContextMenu(gridOf(tpl), QStringLiteral("新增列(&Z)\tInsert"), &entries, &enabled);
  EXPECT_EQ(entries, (QStringList{"剪切(&N)\tCtrl+U", "复制(&C)\tCtrl+C", "粘贴(&V)\tCtrl+V", "-", "修改(&E)\tAlt+Enter", "-",
                                  "合并(&M)\tCtrl+M", "拆分(&S)\tCtrl+L", "-", "设置表头高度(&M)", "设置表头字体(&H)", "-",
                                  "设置表列宽度(&W)", "设置表列小数位数(&P)", "-", "新增列(&Z)\tInsert",
                                  "删除当前列(&U)\tCtrl+D", "-", "选择保留的计算项目(&F)\tCtrl+F"}));
  EXPECT_FALSE(enabled);  // the focus is on a shown column
}

// Runs each command up to the dialog or file chooser it opens, cancels there, and requires the
// stored bytes and the modified flag to be as before. The cases reach the same command by
// different ways because each way has its own entry.
TEST_F(TableCommands, CancelLeavesTheDocumentAsItWas) {
  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  CMERODoc* tpl = buildTemplate();
  ASSERT_TRUE(tpl);
  // The way in: a path in the menu bar, the key from `keys`, the first text of `path` in the
  // context menu, or the command id sent directly.
  enum How { Menu, Key, Context, Command };
  // One line per command and way in. focusCol is the column selected before the command, and
  // `dialog` the class expected to open.
  const struct {
    bool onTemplate;
    unsigned id;
    How how;
    QStringList path;  // menu path or context entry
    int focusCol;
    const char* dialog;  // "" = a file chooser
  } cases[] = {
      {false, EditCell, Key, {}, 2, "CCellTextDlg"},
      {false, HeaderHeight, Menu, {"编辑(&E)", "设置表头高度(&M)"}, 2, "CInputValueDlg"},
      {false, ColumnWidth, Context, {"设置表列宽度(&W)"}, 2, "CInputValueDlg"},
      {false, BodyRowHeight, Context, {"设置表体行高(&R)"}, 2, "CInputValueDlg"},
      {false, HeaderFont, Menu, {"编辑(&E)", "设置表头字体(&H)"}, 2, "QFontDialog"},
      {false, BodyFont, Context, {"设置表体字体(&T)"}, 2, "QFontDialog"},
      {false, FixedColumns, Context, {"设置固定列数(&L)\tF2"}, 2, "CFixedColumnsDlg"},
      {false, SaveAsText, Command, {}, 2, ""},
      {false, SaveAsExcel, Key, {}, 2, ""},
      {true, CalcItems, Key, {}, 2, "CCalcItemsDlg"},
      {true, ColumnDecimals, Context, {"设置表列小数位数(&P)"}, 2, "CInputValueDlg"},
      {true, EditCell, Context, {"修改(&E)\tAlt+Enter"}, 2, "CCellTextDlg"},
      {true, HeaderHeight, Context, {"设置表头高度(&M)"}, 2, "CInputValueDlg"},
      {true, HeaderFont, Context, {"设置表头字体(&H)"}, 2, "QFontDialog"},
      {true, ColumnWidth, Menu, {"编辑(&E)", "设置表列宽度(&W)"}, 3, "CInputValueDlg"},
      {false, EditCell, Menu, {"编辑(&E)", "修改(&E)..."}, 2, "CCellTextDlg"},
      {false, EditCell, Context, {"修改单元名称(&E)\tEnter"}, 2, "CCellTextDlg"},
      {false, BodyRowHeight, Menu, {"编辑(&E)", "设置表体行高(&R)"}, 2, "CInputValueDlg"},
      {false, BodyFont, Menu, {"编辑(&E)", "设置表体字体(&T)"}, 2, "QFontDialog"},
      {false, HeaderHeight, Context, {"设置表头高度(&M)"}, 2, "CInputValueDlg"},
      {false, SaveAsExcel, Menu, {"文件(&F)", "保存为EXCEL文件..."}, 2, ""},
      {true, CalcItems, Menu, {"编辑(&E)", "选择保留的计算项目(&F)"}, 2, "CCalcItemsDlg"},
      {true, CalcItems, Context, {"选择保留的计算项目(&F)\tCtrl+F"}, 2, "CCalcItemsDlg"},
      {true, ColumnDecimals, Menu, {"编辑(&E)", "设置表列小数位数(&P)"}, 2, "CInputValueDlg"},
      {true, ColumnWidth, Context, {"设置表列宽度(&W)"}, 3, "CInputValueDlg"},
      {true, EditCell, Key, {}, 2, "CCellTextDlg"},
  };
  // Only the commands that the cases reach by Key need an entry. A missing one would give an empty
  // key, no dialog, and so a failure at the class name below.
  const QHash<unsigned, QKeyCombination> keys = {{EditCell, Qt::ALT | Qt::Key_Return},
                                                 {SaveAsExcel, Qt::CTRL | Qt::Key_B},
                                                 {CalcItems, Qt::CTRL | Qt::Key_F}};
  for (const auto& c : cases) {
    // Both documents stay open, and the cases change between them; activating comes first because
    // the commands' state belongs to the active one.
    CMERODoc* d = activate(c.onTemplate ? tpl : table);
    select(d, d->m_nDocType == kDocTemplate ? 1 : 3, c.focusCol);
    // Cleared before the snapshot, so that a command which sets the flag without changing a byte
    // is noticed too.
    d->SetModifiedFlag(false);
    const Snapshot before = snapshot(d);
    ScriptedBoxes boxes;
    QString seen;
    // One answer is set up per case, for the dialog or for the chooser. An empty file name is a
    // cancelled chooser.
    if (*c.dialog) cancelNextDialog(&seen);
    else boxes.expectFile(QString());
    switch (c.how) {
      case Menu: chooseMenu(frame(), c.path); break;
      case Key: QTest::keyClick(gridOf(d), keys.value(c.id).key(), keys.value(c.id).keyboardModifiers()); break;
      case Context: chooseInContextMenu(gridOf(d), c.path.value(0)); break;
      case Command: EXPECT_TRUE(frame()->SendCommand(c.id)); break;
    }
    // The name stays empty when no dialog came, so this also proves that the command ran and did
    // not simply do nothing.
    if (*c.dialog) EXPECT_EQ(seen, QString::fromLatin1(c.dialog)) << c.id;
    else EXPECT_EQ(boxes.fileRequests().size(), 1) << c.id;
    EXPECT_TRUE(snapshot(d) == before) << c.id << (c.onTemplate ? " on the template" : " on the table");
  }
}

// Goes through the edits of a result table one after another on the same document. Later steps
// build on earlier ones, such as the header heights that follow from the previous scaling, so the
// order of the blocks cannot be changed freely.
TEST_F(TableCommands, TableEditsThroughMenusKeysAndTheContextMenu) {
  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  CMEROView* view = table->GetTableView();
  CGridModel* g = modelOf(table);
  // The number of fixed rows is also the index of the first body row, since rows count from 0.
  // Header rows run from 1 to H - 1, and row H starts the body.
  const int H = g->GetFixedRowCount();
  ASSERT_EQ(view->m_nHeaderRows, H);
  // Sizes are typed in millimetres and kept in the grid as pixels; the expected values are worked
  // out with the view's own resolution, so the test does not depend on the screen.
  const int dpiX = view->logicalDpiX(), dpiY = view->logicalDpiY();

  // Cell text (Alt+Enter): a text starting with "=" stays text.
  select(table, H, 2);
  onDialog<CCellTextDlg>([](CCellTextDlg* d) {
    // The dialog has to offer the cell's present text before it is replaced.
    EXPECT_EQ(d->edit()->toPlainText(), QStringLiteral("1"));
    d->edit()->setPlainText(QStringLiteral("=A1 待定"));
    d->accept();
  });
  table->SetModifiedFlag(false);
  QTest::keyClick(gridOf(table), Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(g->GetItemText(H, 2), QStringLiteral("=A1 待定"));
  // The text alone would look right even if the cell had become a formula, so the formula is
  // checked by itself.
  EXPECT_TRUE(g->GetItemFormula(H, 2).isEmpty());
  EXPECT_TRUE(table->IsModified());

  // Merge (Ctrl+M) and split (Ctrl+L) of the selection.
  select(table, H + 3, 5, H + 4, 6);
  QTest::keyClick(gridOf(table), Qt::Key_M, Qt::ControlModifier);
  // Asked from the first cell, the merged range gives the last row and column of the 2 by 2 block.
  // After the split it shrinks to that cell alone.
  EXPECT_EQ(g->GetMergedRange(H + 3, 5).GetMaxCol(), 6);
  EXPECT_EQ(g->GetMergedRange(H + 3, 5).GetMaxRow(), H + 4);
  // Selected afresh, so that the split works on the same block whatever the merge left selected.
  select(table, H + 3, 5, H + 4, 6);
  QTest::keyClick(gridOf(table), Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(g->GetMergedRange(H + 3, 5).GetMaxCol(), 5);
  EXPECT_EQ(g->GetMergedRange(H + 3, 5).GetMaxRow(), H + 3);

  // Header height (menu): rows 1 .. H - 1 share 50 mm.
  QVector<int> header;
  int total = 0;
  // Adds each header row to the list and its height to the total in one step; the entry for row r
  // ends up at index r - 1.
  for (int r = 1; r < H; ++r) total += (header << g->GetRowHeight(r)).last();
  QString prompt, shown;
  typeValue(QStringLiteral("50"), &prompt, &shown);
  chooseMenu(frame(), {"编辑(&E)", "设置表头高度(&M)"});
  EXPECT_EQ(prompt, QStringLiteral("请输入表头高度值:(mm)"));
  // The dialog offers the present total height of the header rows, converted back from pixels.
  EXPECT_EQ(shown, tableedit::HeaderHeightText(total, dpiY));
  // The typed height is shared out among the rows by the same helper the command uses, from the
  // heights read beforehand, so the check covers the wiring and not the arithmetic.
  const QVector<int> scaled = tableedit::ScaleHeaderRows(header, 50.0, dpiY);
  for (int r = 1; r < H; ++r) EXPECT_EQ(g->GetRowHeight(r), scaled[r - 1]) << r;

  // A height that is no positive number is refused with the dialog still
  // open for a correction; cancelled then, nothing changes.
  for (const char* bad : {"abc", "0", "-5"}) {
    // A fresh set of boxes per value: each of the three has to bring up the message once. Text,
    // zero and a negative number stand for the ways a height can be wrong.
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("请输入大于0且不大于1000的数值(mm)!"));
    table->SetModifiedFlag(false);
    const Snapshot before = snapshot(table);
    bool stayed = false;
    onDialog<CInputValueDlg>([&stayed, bad](CInputValueDlg* d) {
      d->edit()->setText(QString::fromLatin1(bad));
      d->accept();
      // Read straight after accept(), while the handler still runs: the dialog has to be visible
      // and not yet accepted. The reject() that follows ends its loop, as a user giving up would.
      stayed = d->isVisible() && d->result() != QDialog::Accepted;
      d->reject();
    });
    chooseMenu(frame(), {"编辑(&E)", "设置表头高度(&M)"});
    EXPECT_TRUE(stayed) << bad;
    EXPECT_TRUE(snapshot(table) == before) << bad;
  }
  {
    // Corrected in the same dialog, the new value is taken.
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("请输入大于0且不大于1000的数值(mm)!"));
    onDialog<CInputValueDlg>([](CInputValueDlg* d) {
      d->edit()->setText(QStringLiteral("abc"));
      d->accept();
      d->edit()->setText(QStringLiteral("40"));
      d->accept();
    });
    chooseMenu(frame(), {"编辑(&E)", "设置表头高度(&M)"});
    // Starts from `scaled`, the rows as the 50 mm left them, since the refused values in between
    // changed nothing.
    const QVector<int> forty = tableedit::ScaleHeaderRows(scaled, 40.0, dpiY);
    for (int r = 1; r < H; ++r) EXPECT_EQ(g->GetRowHeight(r), forty[r - 1]) << r;
  }

  // Column width (context menu) over a selection of two columns.
  const int key2 = view->m_Table.m_pKeptIndex[2], key3 = view->m_Table.m_pKeptIndex[3];
  // Taken before the change. The dialog offers the width of the first selected column, with one
  // decimal.
  const QString offered = QString::asprintf("%0.1f", static_cast<double>(view->m_Table.Column(key2)->m_nWidthMm));
  select(table, H, 2, H, 3);
  typeValue(QStringLiteral("12.7"), &prompt, &shown);
  chooseInContextMenu(gridOf(table), QStringLiteral("设置表列宽度(&W)"));
  EXPECT_EQ(prompt, QStringLiteral("请输入宽度值(mm):"));
  EXPECT_EQ(shown, offered);
  // The grid's width follows from the full 12.7 mm, while the model keeps whole millimetres and
  // drops the fraction, giving 12. Both selected columns take the value, not just the one with the
  // focus.
  for (int c : {2, 3}) EXPECT_EQ(g->GetColumnWidth(c), tableedit::ColumnWidthPixels(12.7, dpiX)) << c;
  EXPECT_EQ(view->m_Table.Column(key2)->m_nWidthMm, 12);
  EXPECT_EQ(view->m_Table.Column(key3)->m_nWidthMm, 12);

  // Body row height (menu).
  typeValue(QStringLiteral("7"));
  chooseMenu(frame(), {"编辑(&E)", "设置表体行高(&R)"});
  for (int r = H; r < g->GetRowCount(); ++r) EXPECT_EQ(g->GetRowHeight(r), tableedit::BodyRowPixels(7.0, dpiY)) << r;
  // The last header row borders on the body and has to keep the height from the 40 mm step.
  EXPECT_EQ(g->GetRowHeight(H - 1), tableedit::ScaleHeaderRows(scaled, 40.0, dpiY).last());

  // Body font (context menu): every body cell right of the number column.
  const GridLogFont numberFont = *g->GetItemFont(H, 0);
  chooseFont(QStringLiteral("Noto Sans CJK SC"), 14.0);
  chooseInContextMenu(gridOf(table), QStringLiteral("设置表体字体(&T)"));
  EXPECT_EQ(view->m_Table.m_strBodyFont, QStringLiteral("Noto Sans CJK SC"));
  EXPECT_FLOAT_EQ(view->m_Table.m_fBodySize, 14.0f);
  EXPECT_EQ(gridOf(table)->TextSettings().strBodyFaceName, QStringLiteral("Noto Sans CJK SC"));
  for (int r = H; r < g->GetRowCount(); ++r) {
    EXPECT_EQ(g->GetItemFont(r, g->GetColumnCount() - 1)->lfFaceName, QStringLiteral("Noto Sans CJK SC")) << r;
    // The font height counts in pixels and is negative, as a LOGFONT gives a character height. 14
    // points are 140 tenths, so at 96 dpi the value is 140 * 96 / 720 = 18.67, rounded to -19.
    EXPECT_EQ(g->GetItemFont(r, 1)->lfHeight, -std::lround(140 * dpiY / 720.0)) << r;
  }
  // Column 0 with the row numbers and the header keep their fonts: the command covers the body
  // cells alone.
  EXPECT_EQ(g->GetItemFont(H, 0)->lfFaceName, numberFont.lfFaceName);
  EXPECT_NE(g->GetItemFont(1, 1)->lfFaceName, QStringLiteral("Noto Sans CJK SC"));

  // Rows: insert at the focus row, delete the selected rows (menu).
  const int rows = g->GetRowCount();
  // The text of the row below the insertion point, to recognise that row after it has moved down
  // by one.
  const QString below = g->GetItemText(H + 1, 5);
  select(table, H + 1, 5);
  chooseMenu(frame(), {"编辑(&E)", "行编辑(&R)", "新增行(&A)"});
  EXPECT_EQ(g->GetRowCount(), rows + 1);
  EXPECT_EQ(g->GetItemText(H + 2, 5), below);
  EXPECT_TRUE(g->GetItemText(H + 1, 5).isEmpty());
  // The two rows are the blank one just inserted and the old one it pushed down, so the count goes
  // from rows + 1 to rows - 1.
  select(table, H + 1, 5, H + 2, 5);
  chooseMenu(frame(), {"编辑(&E)", "行编辑(&R)", "删除行(&D)"});
  EXPECT_EQ(g->GetRowCount(), rows - 1);

  // Page breaks: insert at the focus row; deleting them all is a change to save.
  select(table, H + 1, 1);
  chooseMenu(frame(), {"编辑(&E)", "分页设置(&P)", "插入换页符(&B)"});
  // The break is recorded by the row it was inserted at.
  EXPECT_EQ(g->GetPageBreaks(), QVector<int>{H + 1});
  // Inserting the break has set the flag already; cleared here, it shows whether the deletion sets
  // it.
  table->SetModifiedFlag(false);
  chooseMenu(frame(), {"编辑(&E)", "分页设置(&P)", "删除所有换页符(&A)"});
  EXPECT_TRUE(g->GetPageBreaks().isEmpty());
  EXPECT_TRUE(table->IsModified());

  // Fixed columns (context menu): out of range refused, the dialog stays.
  onDialog<CFixedColumnsDlg>([&](CFixedColumnsDlg* d) {
    // Runs inside the dialog: the present count is offered, one more than the number of columns is
    // refused with a message, and the corrected 2 is accepted in the same dialog.
    EXPECT_EQ(d->edit()->text(), QStringLiteral("1"));
    EXPECT_EQ(d->m_nMaxCols, g->GetColumnCount());
    // Made inside the handler, so it answers the message that accept() brings up and is gone when
    // the dialog closes.
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("固定列数为非法数值!"));
    d->edit()->setText(QString::number(g->GetColumnCount() + 1));
    d->accept();
    EXPECT_TRUE(d->isVisible());
    d->edit()->setText(QStringLiteral("2"));
    d->accept();
  });
  table->SetModifiedFlag(false);
  select(table, H, 3);
  chooseInContextMenu(gridOf(table), QStringLiteral("设置固定列数(&L)\tF2"));
  EXPECT_EQ(g->GetFixedColumnCount(), 2);
  EXPECT_TRUE(table->IsModified());

  // A template's commands are off in a table, through their keys too.
  const int cols = g->GetColumnCount();
  {
    NoDialogGuard guard;
    // The last column of the table is the place where a deletion would show in the column count.
    select(table, H, cols - 1);
    QTest::keyClick(gridOf(table), Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(gridOf(table), Qt::Key_F, Qt::ControlModifier);
    // A dialog could also be opened from a queued event, so the queue is emptied while the guard
    // still watches.
    runQueuedEvents();
  }
  EXPECT_EQ(g->GetColumnCount(), cols);
  for (unsigned id : {InsertColumn, DeleteColumn, CalcItems, ColumnDecimals}) EXPECT_FALSE(frame()->IsCommandEnabled(id)) << id;
}

TEST_F(TableCommands, MovedColumnsKeepTheirKeysThroughSaveAndReopen) {
  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  CMEROView* view = table->GetTableView();
  CGridModel* g = modelOf(table);
  const int H = g->GetFixedRowCount();
  // Finds the key behind a grid column. The keys, not the captions, tell whether the model
  // followed a move seen in the grid.
  const auto keyOf = [](CMEROView* v, int col) { return v->m_Table.Column(v->m_Table.m_pKeptIndex[col])->m_strKey; };
  const QString k2 = keyOf(view, 2), k3 = keyOf(view, 3);
  const QString body2 = g->GetItemText(H, 2), body3 = g->GetItemText(H, 3);
  const int width2 = g->GetColumnWidth(2);
  // Every heading of this table is two rows high, and a heading merge
  // reaching a moved column refuses the move: the user splits them first.
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("不能交换列。"));
    select(table, H, 2);
    // The refused command still counts as handled and returns true, so the test has to look at the
    // key and the text to see that nothing moved.
    EXPECT_TRUE(frame()->SendCommand(ColumnRight));
    EXPECT_EQ(keyOf(view, 2), k2);
    EXPECT_EQ(g->GetItemText(H, 2), body2);
  }
  // Splits the heading block of rows 1 to 2 in columns 2 and 3, the two that change places.
  g->SplitCells(1, 2, 2, 3);
  select(table, H, 2);
  chooseMenu(frame(), {"编辑(&E)", "列编辑(&L)", "列右移(&R)"});
  // A move exchanges the two neighbours completely: text, width and key. If the key stayed behind,
  // the saved table would tie each column to the wrong definition.
  EXPECT_EQ(g->GetItemText(H, 3), body2);
  EXPECT_EQ(g->GetItemText(H, 2), body3);
  EXPECT_EQ(g->GetColumnWidth(3), width2);
  EXPECT_EQ(keyOf(view, 3), k2);
  EXPECT_EQ(keyOf(view, 2), k3);
  // The first column cannot move left; the last cannot move right.
  const QString k1 = keyOf(view, 1), body1 = g->GetItemText(H, 1);
  select(table, H, 1);
  // At the edge the command is accepted and does nothing; no message is expected.
  EXPECT_TRUE(frame()->SendCommand(ColumnLeft));
  EXPECT_EQ(keyOf(view, 1), k1);
  EXPECT_EQ(g->GetItemText(H, 1), body1);
  const QString path = home.file(QStringLiteral("Output/moved.grd"));
  ASSERT_TRUE(table->DoSave(path));
  // After closing, `table`, `view` and `g` no longer point to anything; what the reopened document
  // is compared with was copied out before.
  for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
  appcommands::CloseAllDocuments(*app);
  CMERODoc* reopened = app->OpenDocumentFile(path);
  ASSERT_TRUE(reopened);
  CMEROView* v = reopened->GetTableView();
  EXPECT_EQ(keyOf(v, 3), k2);
  EXPECT_EQ(keyOf(v, 2), k3);
  EXPECT_EQ(modelOf(reopened)->GetItemText(H, 3), body2);
  // Without a project the moves are off.
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("-1"), home.file(QStringLiteral("PEDA.CFG")));
  theMeroApp().ReadProjectInfo();
  frame()->UpdateCommandUI();
  for (unsigned id : {ColumnLeft, ColumnRight, BodyFont, BodyRowHeight, FixedColumns, Regenerate})
    EXPECT_FALSE(frame()->IsCommandEnabled(id)) << id;
}

TEST_F(TableCommands, TemplateEditsThroughMenusKeysAndTheContextMenu) {
  CMERODoc* tpl = buildTemplate();
  ASSERT_TRUE(tpl);
  CMEROView* view = tpl->GetTableView();
  CGridModel* g = modelOf(tpl);
  // S is the number of shown columns. With the fixed column 0 and one blank column at the end the
  // grid has S + 2, and the blank one has index S + 1.
  const int S = view->m_Table.m_nKeptColumns;
  ASSERT_EQ(g->GetColumnCount(), S + 2);  // the trailing blank column

  // Column width: not on the blank column, not without a focus.
  {
    ScriptedBoxes boxes;
    // Two messages for the two commands below, in this order: first the blank column, then no
    // column at all.
    boxes.expect(QStringLiteral("请不要选择最后的空白表列!")).expect(QStringLiteral("请至少选择一列!"));
    select(tpl, 1, S + 1);
    EXPECT_TRUE(frame()->SendCommand(ColumnWidth));
    // -1 takes the focus away, and the selection has to go as well, since either would name a
    // column.
    gridOf(tpl)->SetFocusCell(-1, -1);
    gridOf(tpl)->ResetSelectedRange();
    EXPECT_TRUE(frame()->SendCommand(ColumnWidth));
  }
  // A selection reaching the blank column sets the shown columns only.
  select(tpl, 1, S - 1, 1, S + 1);
  gridOf(tpl)->SetFocusCell(1, S - 1);
  // The blank column lies inside the selection; its width is kept to show that the command stops
  // at column S.
  const int blankWidth = g->GetColumnWidth(S + 1);
  typeValue(QStringLiteral("20"));
  EXPECT_TRUE(frame()->SendCommand(ColumnWidth));
  EXPECT_EQ(g->GetColumnWidth(S), tableedit::ColumnWidthPixels(20.0, view->logicalDpiX()));
  EXPECT_EQ(g->GetColumnWidth(S + 1), blankWidth);

  // Columns right of the shown ones: insert (menu) and delete (Ctrl+D).
  select(tpl, 1, S + 1);
  // A new column goes in where the focus is, right of the shown ones, which moves the blank column
  // to S + 2.
  chooseMenu(frame(), {"编辑(&E)", "列编辑(&L)", "新增列(&Z)"});
  ASSERT_EQ(g->GetColumnCount(), S + 3);
  EXPECT_EQ(g->GetItemFormat(2, S + 1), 37u);
  select(tpl, 1, S + 2);
  // Removes the column at S + 2, which brings the grid back to its first size for the steps that
  // follow.
  QTest::keyClick(gridOf(tpl), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(g->GetColumnCount(), S + 2);

  // Calculation items (Ctrl+F): the first item moves down one place and the
  // third is dropped.
  QStringList keys;
  // The keys in the order of the definition; the dialog lists its items in the same order, so
  // keys[i] belongs to item i until something is moved.
  for (int c = 1; c <= view->m_Table.m_nColumns; ++c) keys << view->m_Table.Column(c)->m_strKey;
  onDialog<CCalcItemsDlg>([&](CCalcItemsDlg* d) {
    EXPECT_EQ(d->m_arNames.size(), keys.size());
    d->list()->clearSelection();
    d->list()->topLevelItem(0)->setSelected(true);
    // Moving the first item down puts the second above it. The third keeps its place, so index 2
    // in the next line is still the original third item.
    d->moveDown();
    d->list()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    d->accept();
  });
  select(tpl, 1, 1);
  QTest::keyClick(gridOf(tpl), Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(view->m_arCalcItemColumns.size(), keys.size());
  // Each entry is the original index of the item now at that place, counted from 0: the first two
  // have changed places.
  EXPECT_EQ(view->m_arCalcItemColumns.mid(0, 3), (QVector<quint16>{1, 0, 2}));
  // One byte per item in the new order, 1 for kept. The length is given because the text would
  // otherwise end at its zero byte.
  EXPECT_EQ(view->m_arCalcItemKept.left(3), QByteArray("\1\1\0", 3));
  QStringList shownKeys;
  for (int k = 1; k <= view->m_Table.m_nKeptColumns; ++k)
    shownKeys << view->m_Table.Column(view->m_Table.m_pKeptIndex[k])->m_strKey;
  QStringList expected = keys;
  // Swap first, then remove, as in the dialog: keys a, b, c, d become b, a, d.
  expected.swapItemsAt(0, 1);
  expected.removeAt(2);
  EXPECT_EQ(shownKeys, expected);
  EXPECT_EQ(g->GetItemText(3, 1), keys[1]);  // the key row of the header
  EXPECT_TRUE(tpl->IsModified());

  // Decimals: one column only; the definition row takes the value.
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("只允许设置单列!"));
    select(tpl, 1, 1, 1, 2);
    // Two columns are selected, so the message comes and no number is asked for.
    EXPECT_TRUE(frame()->SendCommand(ColumnDecimals));
  }
  // The key of the second shown column after the reordering; the value goes to its definition row,
  // not to the one at position 2 in the database.
  const QString key = view->m_Table.Column(view->m_Table.m_pKeptIndex[2])->m_strKey;
  select(tpl, 1, 2);
  onDialog<CInputValueDlg>([](CInputValueDlg* d) {
    EXPECT_EQ(d->m_strPrompt, QStringLiteral("请输入小数位数:"));
    EXPECT_EQ(d->m_strNote, QStringLiteral("如果列类型是文本型,请设置为－1"));
    d->edit()->setText(QStringLiteral("2"));
    d->accept();
  });
  chooseInContextMenu(gridOf(tpl), QStringLiteral("设置表列小数位数(&P)"));
  EXPECT_EQ(view->m_Table.Column(view->m_Table.m_pKeptIndex[2])->m_nDecimals, 2);
  ColumnDef def;
  // Read anew from the database with the project's standard, to prove that the value was stored
  // and not merely kept in the view.
  ASSERT_TRUE(ReportDefinitions(&config, openProject().Standard()).ReadColumn(key, &def));
  EXPECT_EQ(def.nDecimals, 2);
  // A write the database refuses is reported; the template keeps the value.
  ASSERT_TRUE(config.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON g_BiaoLie BEGIN SELECT RAISE(ABORT, 'read only'); END")));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("表列小数位数没有入库"));
    typeValue(QStringLiteral("-1"));
    EXPECT_TRUE(frame()->SendCommand(ColumnDecimals));
  }
  // The message tells only of the database. The template in memory has the typed value, so the two
  // differ from now on.
  EXPECT_EQ(view->m_Table.Column(view->m_Table.m_pKeptIndex[2])->m_nDecimals, -1);

  // Header font (menu): the caption rows take it, the key row keeps its own.
  const GridLogFont keyFont = *g->GetItemFont(3, 1);
  chooseFont(QStringLiteral("Noto Sans CJK SC"), 12.0);
  chooseMenu(frame(), {"编辑(&E)", "设置表头字体(&H)"});
  EXPECT_EQ(view->m_Table.m_strHeadFont, QStringLiteral("Noto Sans CJK SC"));
  EXPECT_FLOAT_EQ(view->m_Table.m_fHeadSize, 12.0f);
  for (int r : {1, 2}) EXPECT_EQ(g->GetItemFont(r, 1)->lfFaceName, QStringLiteral("Noto Sans CJK SC")) << r;
  EXPECT_EQ(g->GetItemFont(3, 1)->lfFaceName, keyFont.lfFaceName);
  EXPECT_EQ(gridOf(tpl)->TextSettings().strHeaderFaceName, QStringLiteral("Noto Sans CJK SC"));
}

TEST_F(TableCommands, RawDataAndRegenerationRefillTheTable) {
  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  CMEROView* view = table->GetTableView();
  CGridModel* g = modelOf(table);
  const int H = g->GetFixedRowCount();
  EXPECT_FALSE(frame()->IsCommandEnabled(ShowRawData));
  // A statistics table (the flag comes from its file) offers the raw data.
  view->m_Table.m_nStatTable = 1;
  frame()->UpdateCommandUI();
  EXPECT_TRUE(frame()->IsCommandEnabled(ShowRawData));
  EXPECT_FALSE(frame()->action(ShowRawData)->isChecked());
  const int showTJ = g_Options.nShowTJ;
  const QString value = g->GetItemText(H + 1, 11);
  // A marker: it can disappear only when the command fills the cell again from the data, which
  // brings back the value read before.
  g->SetItemText(H + 1, 11, QStringLiteral("changed"));
  EXPECT_TRUE(frame()->SendCommand(ShowRawData));
  // The command turns the option over: 0 becomes 1, anything else becomes 0. The menu's check mark
  // runs the other way and is on while the option is 0.
  EXPECT_EQ(g_Options.nShowTJ, showTJ == 0 ? 1 : 0);
  EXPECT_EQ(frame()->action(ShowRawData)->isChecked(), g_Options.nShowTJ == 0);
  EXPECT_EQ(g->GetItemText(H + 1, 11), value);
  // Marked a second time, because the first refill has already restored the cell and would hide a
  // regeneration that does nothing.
  g->SetItemText(H + 1, 11, QStringLiteral("changed"));
  EXPECT_TRUE(frame()->SendCommand(Regenerate));
  EXPECT_EQ(g->GetItemText(H + 1, 11), value);
}

TEST_F(TableCommands, RegeneratingAReopenedTableIsRefusedAndEmptiesNothing) {
  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  CGridModel* g = modelOf(table);
  const int rows = g->GetRowCount();
  // With more than one body row in the table, a regeneration that empties it could not go
  // unnoticed.
  ASSERT_GT(rows, g->GetFixedRowCount() + 1);
  const QString path = home.file(QStringLiteral("Output/含水率.grd"));
  ASSERT_TRUE(table->DoSave(path));
  appcommands::CloseAllDocuments(*app);
  CMERODoc* reopened = app->OpenDocumentFile(path);
  ASSERT_TRUE(reopened);
  activate(reopened);
  // Taken from the reopened document, so it includes whatever reading the file left in the
  // modified flag.
  const Snapshot before = snapshot(reopened);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("文件中没有保存生成它时选择的试样,无法重新生成"));
    EXPECT_TRUE(frame()->SendCommand(Regenerate));
    // The message has to name the file too, which matters when several tables are open.
    EXPECT_TRUE(boxes.shown().value(0).contains(QStringLiteral("含水率.grd")));
  }
  EXPECT_EQ(modelOf(reopened)->GetRowCount(), rows);
  EXPECT_TRUE(snapshot(reopened) == before);
  // Closing it asks nothing: nothing was changed.
  ScriptedBoxes quiet;
  EXPECT_TRUE(reopened->frame()->close());
}

TEST_F(TableCommands, UnitsWithSuperscriptsSurviveTemplatesAndSavedTables) {
  // The templates the build ships, written from the definitions.
  const struct {
    const char* type;
    const char* unit;
  } kinds[] = {{"MiDu", "湿密度(g/cm³)"}, {"GJMiDu", "湿密度(g/cm³)"}, {"ZhiJian", "(g/cm³)"}, {"GuJie", "(cm²/s)"}};
  // Writes each template and reads it straight back with the table reader, without the
  // application, so that a lost character can only come from the file format's conversion.
  for (const auto& k : kinds) {
    const QString path = home.file(QStringLiteral("kinds/%1.gtm").arg(QString::fromLatin1(k.type)));
    ASSERT_TRUE(WriteTemplateFile(path, QString::fromLatin1(k.type), ReportDefinitions(&config, 0))) << k.type;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TableViewRecord v;
    CTableModel m;
    CGridModel g;
    ASSERT_TRUE(ReadTableFile(f.readAll(), &v, &m, &g)) << k.type;
    // All texts in one string, with a bar after each cell so that a unit cannot come about from
    // two neighbouring cells.
    QString all;
    for (int r = 0; r < g.GetRowCount(); ++r)
      for (int c = 0; c < g.GetColumnCount(); ++c) all += g.GetItemText(r, c) + QLatin1Char('|');
    EXPECT_TRUE(all.contains(QString::fromUtf8(k.unit))) << k.type << " " << all.toStdString();
    // A question mark is what a conversion puts in place of a character it cannot hold.
    EXPECT_FALSE(all.contains(QStringLiteral("cm?"))) << k.type;
  }
  // A table whose cell holds them is saved and reopened with them.
  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  CGridModel* g = modelOf(table);
  g->SetItemText(2, 2, QStringLiteral("湿密度(g/cm³)"));
  const QString path = home.file(QStringLiteral("Output/units.grd"));
  ASSERT_TRUE(table->DoSave(path));
  // Something the file cannot keep (half a surrogate pair, a private-use
  // character whose code GB18030 gave to another) is named before saving.
  QFile before(path);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  // The file as the good save left it; the refused saves below must not alter a byte.
  const QByteArray saved = before.readAll();
  before.close();
  for (const char16_t unkept : {char16_t(0xDC01), char16_t(0xE816)}) {
    // Four hexadecimal digits in capitals, so 0xDC01 is looked for as U+DC01 in the message.
    const QString name = QStringLiteral("U+%1").arg(int(unkept), 4, 16).toUpper();
    g->SetItemText(3, 2, QStringLiteral("x") + QChar(unkept));
    {
      ScriptedBoxes boxes;
      // With 否 the save is given up: DoSave returns false, and the file from before stays.
      boxes.expect(name, IDNO);
      EXPECT_FALSE(table->DoSave(path)) << name.toStdString();
    }
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), saved) << name.toStdString();
  }
  // The edits that could not be saved have left the document changed, and closing it would ask
  // about them.
  table->SetModifiedFlag(false);
  appcommands::CloseAllDocuments(*app);
  CMERODoc* reopened = app->OpenDocumentFile(path);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(modelOf(reopened)->GetItemText(2, 2), QStringLiteral("湿密度(g/cm³)"));
}

TEST_F(TableCommands, ShippedColumnsAreWideEnoughForWhatTheyShow) {
  // Body text at 10.5 pt in 宋体's stand-in, with a text margin each side.
  QFont body(QStringLiteral("Noto Serif CJK SC"));
  body.setPointSizeF(10.5);
  const QFontMetrics fm(body);
  const struct {
    const char* type;
    const char* key;
    const char* text;
  } cases[] = {{"GuJie", "GJ_SFHT", "不回弹"}, {"ShouFeiBiao", "SF_SYFF", "密度计法（分析粒径<0.002mm）"}};
  for (const auto& c : cases) {
    CADORecordset rs(&config);
    // The shipped standard's row for the kind holds its keys and widths as two comma-separated
    // lists in the same order.
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT BTLIE, BTKUAN FROM g_BiaoTou WHERE BTGN = ? AND PZBZ = -1"), {QString::fromLatin1(c.type)}));
    ASSERT_FALSE(rs.IsEOF()) << c.type;
    const QStringList keys = rs.GetFieldValue(0).toString().split(QLatin1Char(','));
    const QStringList widths = rs.GetFieldValue(1).toString().split(QLatin1Char(','));
    // The key's position in the first list gives its width in the second. A missing key would be
    // -1, hence the check before it is used.
    const qsizetype at = keys.indexOf(QString::fromLatin1(c.key));
    ASSERT_GE(at, 0) << c.type;
    // The width has to hold the whole text on one line, with the breadth of a space on either
    // side.
    EXPECT_GE(widths.value(at).toInt(), fm.horizontalAdvance(QString::fromUtf8(c.text)) + 2 * fm.horizontalAdvance(u' '))
        << c.type << " " << c.key;
  }
}

TEST_F(TableCommands, AGeneratedTableAsksToBeSavedOnlyOnceEdited) {
  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  EXPECT_FALSE(table->IsModified());
  {
    ScriptedBoxes quiet;  // any question fails the test
    EXPECT_TRUE(table->frame()->close());
  }
  // The first document has been closed, so the table found now is the new one. The old pointer
  // must not be used beyond that.
  table = generateTable();
  ASSERT_TRUE(table);
  const int H = modelOf(table)->GetFixedRowCount();
  // The call that ends an edit in a cell, so the flag is set in the way a user's typing sets it.
  modelOf(table)->OnEndEditCell(H, 2, QStringLiteral("盒9"));
  EXPECT_TRUE(table->IsModified());
  ScriptedBoxes boxes;
  // Only the start of the question is given, as the document's name follows it. 否 lets the window
  // close without a file.
  boxes.expect(QStringLiteral("是否保存对"), IDNO);
  EXPECT_TRUE(table->frame()->close());
}

// Unticking columns leaves them out of this template only: the definition
// keeps its key list (so the next template can offer them again) and each
// key its width; a width changed on screen goes to its own key.
TEST_F(TableCommands, TheTemplateStateKeepsTheDefinitionsKeysAndTheirWidths) {
  // The column name is put into the statement as text because a field name cannot be bound as a
  // parameter; the callers pass fixed names only.
  auto read = [this](const char* field) {
    CADORecordset rs(&config);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT %1 FROM g_BiaoTou WHERE BTGN = 'HanShuiLiang' AND PZBZ = -1")
                            .arg(QLatin1String(field))));
    return rs.GetFieldValue(0).toString();
  };
  // Pairs key and width by position into a map, so that the comparison at the end shows which key
  // a width belongs to.
  auto stored = [&read] {
    QMap<QString, QString> widths;
    const QStringList keys = read("BTLIE").split(QLatin1Char(','));
    const QStringList px = read("BTKUAN").split(QLatin1Char(','));
    for (qsizetype i = 0; i < keys.size(); ++i) widths.insert(keys.at(i), px.value(i));
    return widths;
  };
  const QString keyList = read("BTLIE");
  const QMap<QString, QString> before = stored();
  CMERODoc* tpl = buildTemplate();
  ASSERT_TRUE(tpl);
  CMEROView* view = tpl->GetTableView();
  QStringList keys;
  for (int c = 1; c <= view->m_Table.m_nColumns; ++c) keys << view->m_Table.Column(c)->m_strKey;
  ASSERT_GE(keys.size(), 5);
  // Two items unticked; the column now third on screen (the fifth key) made wider.
  onDialog<CCalcItemsDlg>([](CCalcItemsDlg* d) {
    // Items 2 and 3 are the third and fourth keys. Without them the screen shows keys 0, 1 and 4,
    // so screen column 3 is keys.at(4).
    d->list()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    d->list()->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
    d->accept();
  });
  select(tpl, 1, 1);
  QTest::keyClick(gridOf(tpl), Qt::Key_F, Qt::ControlModifier);
  CGridModel* g = modelOf(tpl);
  ASSERT_EQ(g->GetItemText(3, 3), keys.at(4));
  // Storing widths by screen position would give this one to the third key, which is unticked; the
  // test is built to catch that.
  g->SetColumnWidth(3, 123);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("模板状态已入库"));
    ASSERT_TRUE(frame()->SendCommand(TplStateToDb));
  }
  EXPECT_EQ(read("BTLIE"), keyList);
  // One entry differs from before. The unticked keys keep their widths, and the other shown ones
  // come back as they were.
  QMap<QString, QString> expected = before;
  expected[keys.at(4)] = QStringLiteral("123");
  EXPECT_EQ(stored(), expected);
}

// A template the account may not read is named with the system's reason,
// not only as possibly damaged.
TEST_F(TableCommands, ATemplateTheAccountMayNotReadIsNamedWithTheReason) {
  const QString tpl = home.file(QStringLiteral("Template/含水率/含水率试验记录表模板.gtm"));
  // The rights are taken away for as long as this object lives. Where that has no effect, as for
  // an account that may read everything, the test is skipped.
  WithoutFileRights foreign(tpl);
  if (!foreign.inEffect()) GTEST_SKIP() << "the file's rights cannot be taken away here";
  ScriptedBoxes boxes;
  // Only the first part of the message is expected here; the reason is looked for separately
  // below, after the check that a message came at all.
  boxes.expect(QStringLiteral("无法读取模板<%1>的信息!").arg(QDir::toNativeSeparators(tpl)));
  onDialog<COutputOptionsDlg>([](COutputOptionsDlg* d) { d->accept(); });
  app->DispatchTableRequest(common::kRecordMoisture);
  ASSERT_FALSE(boxes.shown().isEmpty());
  EXPECT_TRUE(boxes.shown()[0].contains(QStringLiteral("没有读取权限"))) << boxes.shown()[0].toStdString();
}

TEST_F(TableCommands, TheTextExportWritesTheGridTextFile) {
  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  const QString path = home.file(QStringLiteral("Output/table.txt"));
  // One object for the whole test: each step adds its answers to it just before the command that
  // uses them.
  ScriptedBoxes boxes;
  boxes.expectFile(path);
  table->SetModifiedFlag(false);
  EXPECT_TRUE(frame()->SendCommand(SaveAsText));
  EXPECT_TRUE(boxes.fileRequests().value(0).startPath.endsWith(QStringLiteral("MERO1")));
  // A text export is not a save of the document, so the flag stays as it was and a later close
  // still behaves correctly.
  EXPECT_FALSE(table->IsModified());
  CGridModel back;
  // Read back with the grid's own reader, which proves that the file holds the table and not
  // merely some text.
  ASSERT_TRUE(back.ReadTextFile(path));
  CGridModel* g = modelOf(table);
  ASSERT_EQ(back.GetRowCount(), g->GetRowCount());
  for (int r = 0; r < g->GetRowCount(); ++r)
    for (int c = 1; c < g->GetColumnCount(); ++c) EXPECT_EQ(back.GetItemText(r, c), g->GetItemText(r, c)) << r << "," << c;
  // A character the text file cannot hold is named first; No writes nothing.
  const int H = g->GetFixedRowCount();
  g->SetItemText(H, 1, QStringLiteral("样😀品"));
  // 否 first: the file then still has the old text, which the second pass replaces. In the other
  // order the old text would be gone before it could be compared.
  for (int answer : {IDNO, IDYES}) {
    boxes.expectFile(path);
    boxes.expect(QStringLiteral("表格中有文本文件不能保存的字符(😀),保存后将成为\"?\"!"), answer);
    EXPECT_TRUE(frame()->SendCommand(SaveAsText));
    CGridModel reread;
    ASSERT_TRUE(reread.ReadTextFile(path));
    EXPECT_EQ(reread.GetItemText(H, 1), answer == IDNO ? back.GetItemText(H, 1) : QStringLiteral("样?品")) << answer;
  }
  // Without the old text back in place, the saves below would ask about the character once more.
  g->SetItemText(H, 1, back.GetItemText(H, 1));
  // A device of the name (the full device) is refused by name and left a
  // device; a disk that fails at the sync keeps the old file whole and is
  // named in words.
  if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
    boxes.expectFile(QStringLiteral("/dev/full"));
    boxes.expect(QStringLiteral("Unable to save grid list\n无法写入文件 /dev/full：不是普通文件"));
    EXPECT_TRUE(frame()->SendCommand(SaveAsText));
    // A save that replaced the name by a new file would have left a regular file here.
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
  }
  const auto readAll = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray whole = readAll(path);
  // The lambda gives an empty result for a file it cannot open, so two failures would compare
  // equal; this check rules that out.
  ASSERT_FALSE(whole.isEmpty());
  filefailure::FailSyncForTests(ENOSPC);
  boxes.expectFile(path);
  boxes.expect(QStringLiteral("Unable to save grid list\n无法写入文件 %1：磁盘空间不足").arg(path));
  EXPECT_TRUE(frame()->SendCommand(SaveAsText));
  // Set back at once, before the comparison, so that no later save in this program meets the
  // simulated failure.
  filefailure::FailSyncForTests(0);
  EXPECT_EQ(readAll(path), whole);
}

// A number typed with Enter after it (Enter breaks the line in the cell's
// editor) is the number: in the grid, and in the workbook as a number cell
// that a spreadsheet computes with; so is one that a table saved before
// kept with its line break.
TEST_F(TableCommands, ANumberTypedWithALineBreakIsANumberInTheWorkbook) {
  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  CGridCtrl* grid = gridOf(table);
  CGridModel* g = modelOf(table);
  const int H = g->GetFixedRowCount();
  select(table, H + 1, 11);
  // The first character typed on the grid opens the cell's editor and is its first text. The rest
  // goes to the editor, which makes 3 and 1.0 into 31.0.
  QTest::keyClicks(grid, QStringLiteral("3"));
  ASSERT_TRUE(grid->GetEditControl());
  QTest::keyClicks(grid->GetEditControl(), QStringLiteral("1.0"));
  QTest::keyClick(grid->GetEditControl(), Qt::Key_Return);
  // Return has only added a line break inside the editor; the text reaches the cell here, and the
  // break at its end is dropped.
  grid->EndEditing();  // the click on another cell
  EXPECT_EQ(g->GetItemText(H + 1, 11), QStringLiteral("31.0"));
  // Set past the editor, so the cell keeps its line break, as a table from an earlier save would.
  // The export has to recognise the number all the same.
  g->SetItemText(H + 2, 11, QStringLiteral("22.5\r\n"));
  const QString book = home.file(QStringLiteral("Output/2026-017/成果表格/数值.xlsx"));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(book);
    boxes.expect(QStringLiteral("转换成功"));
    ASSERT_TRUE(frame()->SendCommand(SaveAsExcel));
  }
  const QJsonObject cells = xlsxreadback::ReadWorkbook(book).value("cells").toObject();
  const struct {
    int row;
    double value;
  } numbers[] = {{H + 1, 31.0}, {H + 2, 22.5}};
  for (const auto& n : numbers) {
    // Column 11 of the grid is column K of the sheet, and the row number is the same in both.
    const QString name = QStringLiteral("K%1").arg(n.row);
    const QJsonObject cell = cells.value(name).toObject();
    EXPECT_EQ(cell.value("type").toString(), QStringLiteral("n")) << name.toStdString() << " is a number cell";
    EXPECT_EQ(cell.value("v").toDouble(), n.value) << name.toStdString();
  }
}

TEST_F(TableCommands, AnEditedTableLooksTheSameReopenedAndInItsWorkbook) {
  CMERODoc* table = generateTable();
  ASSERT_TRUE(table);
  CMEROView* view = table->GetTableView();
  CGridModel* g = modelOf(table);
  const int H = g->GetFixedRowCount();
  // A widened column, a new header font and a page break.
  select(table, H, 2);
  typeValue(QStringLiteral("30"));
  chooseMenu(frame(), {"编辑(&E)", "设置表列宽度(&W)"});
  chooseFont(QStringLiteral("Noto Sans CJK SC"), 12.0);
  chooseInContextMenu(gridOf(table), QStringLiteral("设置表头字体(&H)"));
  select(table, H + 2, 1);
  chooseMenu(frame(), {"编辑(&E)", "分页设置(&P)", "插入换页符(&B)"});
  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty())
    frame()->grab().save(shots + QStringLiteral("/edited-table.png"));
  // The document's bytes after the edits, for comparison with what the reopened document would
  // write.
  const QByteArray saved = view->Serialize();
  const QString path = home.file(QStringLiteral("Output/edited.grd"));
  ASSERT_TRUE(table->DoSave(path));
  // Read before closing, because the grid model goes away with its document.
  const int width = g->GetColumnWidth(2);
  appcommands::CloseAllDocuments(*app);
  CMERODoc* reopened = app->OpenDocumentFile(path);
  ASSERT_TRUE(reopened);
  CGridModel* r = modelOf(reopened);
  EXPECT_EQ(r->GetColumnWidth(2), width);
  EXPECT_EQ(r->GetItemFont(1, 1)->lfFaceName, QStringLiteral("Noto Sans CJK SC"));
  EXPECT_EQ(r->GetPageBreaks(), QVector<int>{H + 2});
  EXPECT_EQ(reopened->GetTableView()->m_Table.m_strHeadFont, QStringLiteral("Noto Sans CJK SC"));
  // The strictest check: reading the file and writing it again has to give the same bytes, which
  // covers whatever the single checks above leave out.
  EXPECT_EQ(reopened->GetTableView()->Serialize(), saved);

  // Its workbook: the grid's merged header cells, texts and runs.
  const QString book = home.file(QStringLiteral("Output/edited.xlsx"));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(book);
    boxes.expect(QStringLiteral("转换成功"));
    EXPECT_TRUE(frame()->SendCommand(SaveAsExcel));
  }
  QStringList gridMerges;
  for (int row = 1; row < r->GetRowCount(); ++row)
    for (int col = 1; col < r->GetColumnCount(); ++col) {
      const CGridCell* cell = r->GetCell(row, col);
      // Only the first cell of a merge that spans more than itself yields a range. A master at row
      // 1, column 2 with two rows and one column gives B1:B2.
      if (!cell->IsMergeMaster() || (cell->m_nRowSpan == 1 && cell->m_nColSpan == 1)) continue;
      const auto name = [](int rr, int cc) { return QStringLiteral("%1%2").arg(QChar('A' + cc - 1)).arg(rr); };
      gridMerges << name(row, col) + QLatin1Char(':') + name(row + cell->m_nRowSpan - 1, col + cell->m_nColSpan - 1);
    }
  gridMerges.sort();
  const QJsonObject out = xlsxreadback::ReadWorkbook(book);
  QStringList bookMerges;
  for (const QJsonValue& m : out.value("merged").toArray()) bookMerges << m.toString();
  // Both lists are sorted, since the order of the ranges in the file means nothing.
  bookMerges.sort();
  // Two empty lists would agree, so there has to be at least one merge.
  EXPECT_FALSE(gridMerges.isEmpty());
  EXPECT_EQ(bookMerges, gridMerges);
  const QJsonObject cells = out.value("cells").toObject();
  for (int row = 1; row < r->GetRowCount(); ++row)
    for (int col = 1; col < r->GetColumnCount(); ++col) {
      if (r->GetCell(row, col)->IsCovered()) continue;
      // The text as the export would show it in plain form, so runs such as raised characters do
      // not get in the way of the comparison.
      const QString want = ExcelPlainText(ExcelCellRuns(r->GetItemText(row, col)));
      const QString name = QStringLiteral("%1%2").arg(QChar('A' + col - 1)).arg(row);
      double number = 0;
      QString format;
      // A number cell is read back as a value and loses the grid's trailing zeros, so 18.20 has to
      // be compared as a number and not as text.
      if (ExcelNumber(want, &number, &format))  // a number cell, shown in the grid's decimals
        EXPECT_EQ(cells.value(name).toObject().value("v").toDouble(), number) << name.toStdString();
      else
        EXPECT_EQ(cells.value(name).toObject().value("v").toString(), want) << name.toStdString();
    }
  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty()) QFile::copy(book, shots + QStringLiteral("/edited-table.xlsx"));
}
