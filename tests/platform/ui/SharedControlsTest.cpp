/*
 * Checks shared window controls by what they show, report and refuse: tabs, coloured and flat
 * edits, number fields, a host of pages and a folder chooser. Looks are tested by grabbing a
 * widget and reading single pixels, behaviour by sending it mouse, key and focus events. Message
 * boxes and file dialogs are answered by ScriptedBoxes, which has to be told what to expect before
 * the action that opens one. The look of the tabs is a global shared by the tests here, so those
 * that depend on it set it first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QEnterEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "platform/ui/ColorEdit.h"
#include "platform/ui/DialogHostWnd.h"
#include "platform/ui/FlatEdit.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/TabCtrlEx.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"

namespace {

// A tab control on a screen of a chosen colour depth.
class TabsOnScreen : public CTabCtrlEx {
 public:
  explicit TabsOnScreen(int depth) : m_nDepth(depth) {}

 protected:
  // Standing in for the real screen's depth lets one machine test both the gradient and the flat
  // drawing.
  int ColorDepth() const override { return m_nDepth; }

 private:
  int m_nDepth;
};

// The position is in the widget's own coordinates, and the widget is rendered afresh on each call,
// so a change of state shows in the next reading.
QColor pixel(QWidget* w, QPoint at) { return w->grab().toImage().pixelColor(at); }

// Sends the enter or leave event straight to the widget, so the result does not depend on where
// the real mouse pointer is.
void hover(QWidget* w, bool inside) {
  if (inside) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &enter);
  } else {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
  }
}

}  // namespace

TEST(TabCtrlEx, LightenAndDarkenChannelByChannel) {
  struct Case {
    const char* name;
    bool lighten;
    QColor in;
    float factor;
    QColor out;
  };
  // Each channel is multiplied by itself and its fraction dropped: 101 x 0.5 = 50.5 gives 50, and
  // 200 x 1.5 = 300 is held at 255. A factor on the wrong side of 1 leaves the colour as it was,
  // while a negative one for darkening counts as 0.
  const Case cases[] = {
      {"lighten 1.5, capped at 255", true, QColor(200, 100, 10), 1.5f, QColor(255, 150, 15)},
      // The factor is single precision: 100 x 1.4 is just below 140.
      {"lighten 1.4 truncates", true, QColor(100, 100, 100), 1.4f, QColor(139, 139, 139)},
      {"lighten below 1 changes nothing", true, QColor(90, 60, 30), 0.5f, QColor(90, 60, 30)},
      {"darken 0.5", false, QColor(200, 101, 9), 0.5f, QColor(100, 50, 4)},
      {"darken above 1 changes nothing", false, QColor(90, 60, 30), 1.7f, QColor(90, 60, 30)},
      {"darken below 0 is black", false, QColor(90, 60, 30), -1.0f, QColor(0, 0, 0)},
  };
  for (const Case& c : cases) {
    const QColor got = c.lighten ? CTabCtrlEx::LightenColor(c.in, c.factor) : CTabCtrlEx::DarkenColor(c.in, c.factor);
    EXPECT_EQ(got, c.out) << c.name << ": " << got.name().toStdString();
  }
}

TEST(TabCtrlEx, DrawModesLookAndColours) {
  CDrawTabCtrl plain(1);
  EXPECT_EQ(plain.GetDrawMode(), 1);
  // A refused mode must leave the current one in force, which is why mode 1 is read again after
  // both attempts.
  EXPECT_FALSE(plain.SetDrawMode(3));
  EXPECT_FALSE(plain.SetDrawMode(-1));
  EXPECT_EQ(plain.GetDrawMode(), 1);
  EXPECT_TRUE(plain.SetDrawMode(0));
  EXPECT_EQ(plain.GetDrawMode(), 0);

  // Cleared first, so that the 13 found below can only have come from constructing the control.
  g_nTabLook = 0;
  CTabCtrlEx tabs;
  EXPECT_EQ(tabs.GetDrawMode(), 2);
  EXPECT_EQ(g_nTabLook, 13);
  const QColor face = tabs.FaceColor();
  EXPECT_EQ(tabs.BackgroundColor(), face);  // no colour set: the face colour
  tabs.SetBkColor(QColor(200, 120, 40));
  // The selected tab takes its face from the lightened face colour, not from the background just
  // set; only the unselected tab shows that one.
  EXPECT_EQ(tabs.TabFaceColor(true), CTabCtrlEx::LightenColor(face, 1.4f));
  EXPECT_EQ(tabs.TabFaceColor(false), QColor(200, 120, 40));
  // The text of an unselected tab is the background at half strength: 200, 120, 40 becomes 100,
  // 60, 20.
  EXPECT_EQ(tabs.TabTextColor(false), QColor(100, 60, 20));
  EXPECT_EQ(tabs.TabTextColor(true), tabs.palette().color(QPalette::WindowText));
  // The look is switched for the class as a whole, so the control that already exists follows it.
  // With the look off the look number reads 0 whatever is passed, and both tab faces fall back to
  // the plain face colour although a background is still set.
  CTabCtrlEx::SetLook(false, 13);
  EXPECT_EQ(g_nTabLook, 0);
  EXPECT_EQ(tabs.TabFaceColor(true), face);
  EXPECT_EQ(tabs.TabFaceColor(false), face);
  CTabCtrlEx::SetLook(true, 13);
  EXPECT_EQ(g_nTabLook, 13);
}

TEST(TabCtrlEx, GradientFacesOnlyOnScreensOfSixteenBitsOrMore) {
  // The look is global and other tests change it, so it is set here rather than relied on.
  g_nTabLook = 13;
  struct Case {
    int depth;
    bool gradient;
  };
  for (const Case c : {Case{32, true}, Case{16, true}, Case{8, false}}) {
    TabsOnScreen tabs(c.depth);
    tabs.addTab(new QLabel(QStringLiteral("a")), QStringLiteral("含水率"));
    tabs.addTab(new QLabel(QStringLiteral("b")), QStringLiteral("密度"));
    tabs.resize(400, 200);
    tabs.show();
    QTabBar* bar = tabs.tabBar();
    const QRect r = bar->tabRect(1);  // an unselected tab
    // Both samples lie in the same column, 2 pixels in from the tab's left edge and a little
    // inside its top and bottom, so that only the height differs between them.
    const QColor top = pixel(bar, QPoint(r.left() + 2, r.top() + 3));
    const QColor bottom = pixel(bar, QPoint(r.left() + 2, r.bottom() - 2));
    if (c.gradient) {
      EXPECT_NE(top, bottom) << c.depth;
      EXPECT_GT(top.lightness(), bottom.lightness()) << c.depth;  // towards the darkened face
    } else {
      EXPECT_EQ(top, bottom) << c.depth;
      EXPECT_EQ(top, tabs.TabFaceColor(false)) << c.depth;
    }
  }
}

TEST(ColorEdit, ColoursOfReadOnlyAndEditableEdits) {
  CColorEdit edit;
  EXPECT_FALSE(edit.HasOwnColors());
  edit.SetTextColor(255, 255, 255);
  EXPECT_TRUE(edit.HasOwnColors());
  EXPECT_EQ(edit.TextColor(), QColor(255, 255, 255));
  // Setting only the text colour leaves the background at its default: the palette's Base for an
  // editable field, the Button face for the read-only one below.
  EXPECT_EQ(edit.BackColor(), edit.palette().color(QPalette::Base));
  EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(255, 255, 255));

  CColorEdit readOnly;
  readOnly.setReadOnly(true);
  const QColor face = readOnly.palette().color(QPalette::Button);
  readOnly.SetTextColor(0, 0, 255);
  EXPECT_EQ(readOnly.BackColor(), face);
  readOnly.SetBackColor(0, 100, 0);
  EXPECT_EQ(readOnly.BackColor(), QColor(0, 100, 0));
  EXPECT_EQ(readOnly.palette().color(QPalette::Base), QColor(0, 100, 0));
  readOnly.resize(120, 24);
  // The edit is empty, so the pixel in its middle shows background and no text.
  EXPECT_EQ(pixel(&readOnly, QPoint(60, 12)), QColor(0, 100, 0));
}

TEST(FlatEdit, FlatUntilTheMouseIsOverIt) {
  CFlatEdit edit;
  edit.resize(120, 24);
  edit.show();
  const QPalette& pal = edit.palette();
  EXPECT_FALSE(edit.IsHot());
  EXPECT_EQ(pixel(&edit, QPoint(0, 0)).rgb(), pal.color(QPalette::Button).rgb());
  hover(&edit, true);
  EXPECT_TRUE(edit.IsHot());
  // Sunken: shadow at the top left, highlight at the bottom right.
  EXPECT_EQ(pixel(&edit, QPoint(0, 0)).rgb(), pal.color(QPalette::Mid).rgb());
  // The last pixel of a 120 x 24 widget is at 119, 23, as counting starts at 0.
  EXPECT_EQ(pixel(&edit, QPoint(119, 23)).rgb(), pal.color(QPalette::Light).rgb());
  hover(&edit, false);
  EXPECT_FALSE(edit.IsHot());
  EXPECT_EQ(pixel(&edit, QPoint(0, 0)).rgb(), pal.color(QPalette::Button).rgb());
  edit.setEnabled(false);
  EXPECT_EQ(pixel(&edit, QPoint(0, 0)).rgb(), pal.color(QPalette::Light).rgb());
}

// A header field edits as any line edit and refuses, when it is left, a text
// that is not a number: the message names the field, the field keeps its value.
TEST(NumberEdit, EditsFreelyAndRefusesATextThatIsNoNumber) {
  QWidget form;
  auto* grid = new QGridLayout(&form);
  grid->addWidget(new QLabel(QStringLiteral("试样初始高度")), 0, 0);
  auto* edit = new CNumberEdit;
  grid->addWidget(edit, 0, 1);
  auto* other = new QLineEdit;
  // A second field to move the focus to, since leaving the number field is what makes it check its
  // text.
  grid->addWidget(other, 1, 1);
  edit->setText(QStringLiteral("8.00"));
  form.show();
  QApplication::setActiveWindow(&form);
  waitForWindowActive(&form);
  EXPECT_EQ(edit->FieldName(), QStringLiteral("试样初始高度"));
  edit->setFocus();

  // Ctrl+A, Home/End and Shift+End select inside the field.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(edit->selectedText(), QStringLiteral("8.00"));
  QTest::keyClick(edit, Qt::Key_Home);
  QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(edit->selectedText(), QStringLiteral("8.00"));
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
  // From the end of "8.00", one step left with Shift held selects just the last character.
  EXPECT_EQ(edit->selectedText(), QStringLiteral("0"));

  struct Case {
    const char* typed;
    const char* kept;  // "" when refused
  };
  for (const Case c : {Case{"8,5", ""}, Case{"8.0.0", ""}, Case{"abc", ""}, Case{"-1e3", "-1e3"},
                       Case{" 8.5 ", " 8.5 "}, Case{"", ""}}) {
    ScriptedBoxes boxes;
    edit->setFocus();
    // This is "8.00" on each pass, because the loop puts that value back at its end.
    const QString before = edit->text();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (*c.typed) QTest::keyClicks(edit, QString::fromUtf8(c.typed));
    else QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed)) << c.typed;  // nothing typed is dropped
    const bool refused = !CNumberEdit::IsNumberText(QString::fromUtf8(c.typed));
    // The message is announced before the focus moves, since moving it opens the box.
    if (refused) boxes.expect(QStringLiteral("试样初始高度:“%1”不是数值").arg(QString::fromUtf8(c.typed)));
    other->setFocus();
    EXPECT_EQ(edit->text(), refused ? before : QString::fromUtf8(c.typed)) << c.typed;
    if (!refused) EXPECT_EQ(QString::fromUtf8(c.kept), edit->text());
    edit->setText(QStringLiteral("8.00"));
  }
}

// A field the program filled and the user typed into without it ever having
// had the focus (a window no window manager activated): the refused text
// gives way to the value the field held before, and the box names that value.
TEST(NumberEdit, ARefusedEditKeepsTheValueTheProgramShowed) {
  QWidget form;
  auto* grid = new QGridLayout(&form);
  grid->addWidget(new QLabel(QStringLiteral("试样比重Gs")), 0, 0);
  auto* edit = new CNumberEdit;
  grid->addWidget(edit, 0, 1);
  // The value arrives by setText alone and the field never gets the focus, so the value to go back
  // to cannot depend on a focus event.
  edit->setText(QStringLiteral("2.72"));
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("试样比重Gs:“2.722.70”不是数值,请输入数字(小数点用“.”),该项保持原值2.72!"));
  QTest::keyClick(edit, Qt::Key_End);
  // Typed at the end of "2.72" without selecting it, the keys append and make "2.722.70", the text
  // the box quotes.
  QTest::keyClicks(edit, QStringLiteral("2.70"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), QStringLiteral("2.72"));
  // Taken values move on: a good edit, then a bad one, goes back to the good one.
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("2.70"));
  QTest::keyClick(edit, Qt::Key_Return);
  // Only the end of the message is given: what matters here is that it names 2.70, the last
  // accepted value, and no longer 2.72.
  boxes.expect(QStringLiteral("该项保持原值2.70!"));
  QTest::keyClicks(edit, QStringLiteral("x"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), QStringLiteral("2.70"));
}

// The refusal names the field by the label the user reads beside it, however
// the header lays label and field out: a label above the field in a column of
// fields names it, a label above another field does not.
TEST(NumberEdit, FieldNameIsTheLabelBesideItInEveryLayout) {
  enum Layout { Column, Form, Buddy, Alone };
  const struct {
    const char* name;
    Layout layout;
    const char* expected;
  } cases[] = {
      {"label above it in a column", Column, "试样总质量(g)"},
      {"its row of a form layout", Form, "试样总质量(g)"},
      {"buddy of a label elsewhere", Buddy, "试样总质量(g)"},
      {"no label before it", Alone, ""},
  };
  for (const auto& c : cases) {
    QWidget holder;
    auto* edit = new CNumberEdit;
    auto* label = new QLabel(QStringLiteral("试样总质量(g)"));
    // Another label and field stand above, so taking the first label of the column would give the
    // wrong name; the label directly before the field is the right one.
    if (c.layout == Column) {
      auto* column = new QVBoxLayout(&holder);
      column->addWidget(new QLabel(QStringLiteral("细筛分析土重(g)")));
      column->addWidget(new CNumberEdit);
      column->addWidget(label);
      column->addWidget(edit);
    } else if (c.layout == Form) {
      auto* form = new QFormLayout(&holder);
      form->addRow(QStringLiteral("细筛分析土重(g)"), new CNumberEdit);
      form->addRow(label, edit);
    } else if (c.layout == Buddy) {
      // The label comes after the field in the row, so only the buddy link can tie the two
      // together.
      auto* row = new QHBoxLayout(&holder);
      row->addWidget(edit);
      row->addWidget(label);
      label->setBuddy(edit);
    } else {
      // Same label, but placed after the field and not its buddy, so the name stays empty.
      auto* column = new QVBoxLayout(&holder);
      column->addWidget(edit);
      column->addWidget(label);
    }
    EXPECT_EQ(edit->FieldName(), QString::fromUtf8(c.expected)) << c.name;
  }
}

TEST(DialogHostWnd, OnePageAtATimeMadeAnewOnEverySwitch) {
  CDialogHostWnd host;
  host.resize(300, 200);
  host.show();
  int made[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    // Each page is registered as a function that builds it, with an id of 300 plus its position.
    // The position is captured by value because the function runs long after the loop variable is
    // gone; the counters are shared by reference.
    host.AddDialog(
        [&made, i](QWidget* parent) {
          ++made[i];
          auto* page = new QLabel(QStringLiteral("page %1").arg(i), parent);
          page->setObjectName(QStringLiteral("page%1").arg(i));
          return page;
        },
        300 + i);
  }
  EXPECT_EQ(host.CurrentPosition(), -1);
  EXPECT_EQ(host.CurrentDialog(), nullptr);
  EXPECT_EQ(made[0] + made[1] + made[2], 0);  // nothing is made when added

  host.ShowDialog(0);
  // A QPointer turns null once its widget is destroyed, so it can later show that the page was
  // deleted and not merely hidden.
  QPointer<QWidget> first = host.CurrentDialog();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isVisible());
  host.ShowDialog(0);  // already shown: nothing happens
  EXPECT_EQ(made[0], 1);
  EXPECT_EQ(host.CurrentDialog(), first.data());

  // Id 302 belongs to the page added third, at position 2.
  host.ShowDialogById(302);
  EXPECT_TRUE(first.isNull());  // the page left was destroyed
  EXPECT_EQ(host.CurrentPosition(), 2);
  EXPECT_EQ(made[2], 1);
  // Lets pending events run before the page's size is compared with that of the host.
  QApplication::processEvents();
  EXPECT_EQ(host.CurrentDialog()->geometry(), host.rect());

  host.ShowDialog(0);  // back again: made anew
  EXPECT_EQ(made[0], 2);

  // A page that was never added only closes the one shown.
  QPointer<QWidget> shown = host.CurrentDialog();
  host.ShowDialogById(999);
  EXPECT_TRUE(shown.isNull());
  EXPECT_EQ(host.CurrentPosition(), -1);
  host.ShowDialog(1);
  host.CloseDialog();
  EXPECT_EQ(host.CurrentDialog(), nullptr);
  // Searches the host's children as well, as a page that was only hidden would still be found
  // there.
  EXPECT_EQ(host.findChildren<QLabel*>().size(), 0);
}

TEST(FolderBrowser, ChoosesAFolderInsideItsRoot) {
  QTemporaryDir dir;
  const QString root = dir.filePath(QStringLiteral("backup"));
  const QString inside = root + QStringLiteral("/2024");
  const QString outside = dir.filePath(QStringLiteral("elsewhere"));
  // Creating the inner folder creates the root above it too.
  QDir().mkpath(inside);
  QDir().mkpath(outside);

  struct Case {
    const char* name;
    QString root, initial, title, answer;
    bool chooserShown;
    bool ok;
    QString expectedCaption, expectedStart;
  };
  // An answer counts when it is the root itself or lies below it. The caption falls back to a
  // default when no title is given, and the starting folder is the initial one if set, otherwise
  // the root.
  const Case cases[] = {
      {"no title, no root", {}, {}, {}, inside, true, true, QStringLiteral("选择文件夹"), {}},
      {"own title, starts at the initial folder", root, inside, QStringLiteral("备份到"), inside, true, true,
       QStringLiteral("备份到"), inside},
      {"starts at the root", root, {}, {}, root, true, true, QStringLiteral("选择文件夹"), root},
      {"cancelled", root, {}, {}, QString(), true, false, QStringLiteral("选择文件夹"), root},
      {"outside the root", root, {}, {}, outside, true, false, QStringLiteral("选择文件夹"), root},
      {"a sibling whose name starts like the root", root, {}, {}, root + QStringLiteral("-old"), true, false,
       QStringLiteral("选择文件夹"), root},
      {"missing root", dir.filePath(QStringLiteral("gone")), {}, {}, {}, false, false, {}, {}},
  };
  // The sibling really exists, so its refusal is due to its place: "backup-old" begins with
  // "backup" but is not inside it.
  QDir().mkpath(root + QStringLiteral("-old"));
  for (const Case& c : cases) {
    ScriptedBoxes boxes;
    if (c.chooserShown) boxes.expectFile(c.answer);
    CFolderBrowser browser;
    browser.m_strRoot = c.root;
    browser.m_strInitial = c.initial;
    browser.m_strTitle = c.title;
    EXPECT_EQ(browser.Browse(), c.ok) << c.name;
    // For the missing root the count must be 0: Browse gives up before any chooser opens.
    ASSERT_EQ(boxes.fileRequests().size(), c.chooserShown ? 1 : 0) << c.name;
    if (c.chooserShown) {
      EXPECT_EQ(boxes.fileRequests()[0].kind, ui::FileDialogKind::Folder) << c.name;
      EXPECT_EQ(boxes.fileRequests()[0].caption, c.expectedCaption) << c.name;
      EXPECT_EQ(QDir::cleanPath(boxes.fileRequests()[0].startPath), QDir::cleanPath(c.expectedStart)) << c.name;
    }
    // Paths are compared in canonical form, so links or different spellings of one folder do not
    // matter. The browser is new for each case, so an empty path after a failure means that
    // nothing was stored.
    if (c.ok)
      EXPECT_EQ(QFileInfo(browser.m_strPath).canonicalFilePath(), QFileInfo(c.answer).canonicalFilePath()) << c.name;
    else
      EXPECT_TRUE(browser.m_strPath.isEmpty()) << c.name;
  }
}
