/*
 * Drives the find dialog of a grid form as a user would, by clicking and typing, and checks where
 * the grid ends up. A test calls open() first, then ask() to set the text, direction and
 * whole-word option, then findNext(); at() reports the resulting row, field and selected letters.
 * A search moves the grid's current cell, so a later step goes on from where the earlier one
 * stopped. The end of the rows is announced in a message box, which a ScriptedBoxes object must be
 * expecting.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"
#include "peda/formview/CDlgFindInGrid.h"
#include "peda/formview/CPEDAFormView.h"
#include "platform/ado/ADORecordset.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"
#include "SampleMoistureForm.h"

namespace {

const QString kDone = QStringLiteral("搜索完毕!");

// Three determinations of the project's two specimens, in the grid's order; the columns
// from the left are ZKBH SYBH SYXH (fixed) | SNBH HSL_SFCY HSL_HG_HH …
class GridFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project = t.createProject(QStringLiteral("P-1"), QStringLiteral("样例工程"));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
    t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 2.0, {QStringLiteral("SY_HSL")});
    addRecord(QStringLiteral("ZK1"), 1, QStringLiteral("xAbx"));
    addRecord(QStringLiteral("ZK1"), 2, QStringLiteral("AB"));
    addRecord(QStringLiteral("ZK2"), 1, QStringLiteral("abc"));
    t.app().m_strFormTitle = QStringLiteral("含水率【烘干法】");
    t.app().m_nFormCommandId = 32790;
    form = std::make_unique<CSampleMoistureForm>();
    form->resize(1000, 420);
    form->show();
    QApplication::setActiveWindow(form.get());
    waitForWindowActive(form.get());
    ASSERT_TRUE(form->InitGrid(QStringLiteral("HanShuiLvHGRec"), true, true, true, false));  // every record of the project
    g = form->m_pGrid;
    ASSERT_EQ(g->RecordCount(), 3);
  }
  void TearDown() override {
    // The dialog is closed while its form still exists, and the form goes before the application
    // object t. dlg() gives null without a form, so this also works if SetUp stopped early.
    if (dlg()) dlg()->reject();
    form.reset();
  }

  void addRecord(const QString& zkbh, int syxh, const QString& tin) {
    ASSERT_TRUE(t.app().m_dbProject.Execute(
        QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SNBH, SYXH, HSL_HG_HH, HSL_HG_HZ) VALUES (?, ?, '1', ?, ?, ?, 15)"),
        {project, zkbh, zkbh + QStringLiteral("-1"), syxh, tin}));
  }
  CDlgFindInGrid* dlg() const { return form ? form->GetFindDialog() : nullptr; }
  template <class W>
  W* control(const char* name) const {
    // Looks a control up by its object name; the dialog must be open, since the search starts from
    // dlg().
    W* w = dlg()->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void open() {
    form->OnCmdMsg(cmd::EditFind);
    ASSERT_NE(dlg(), nullptr);
  }
  void ask(const QString& text, bool down = true, bool wholeWord = false) {
    auto* edit = control<QLineEdit>("edit1152");
    // The field is left alone when it already has the text, so repeating a search does not touch
    // it.
    if (edit->text() != text) edit->setText(text);
    QTest::mouseClick(control<QRadioButton>(down ? "radio1057" : "radio1056"), Qt::LeftButton);
    control<QCheckBox>("check1040")->setChecked(wholeWord);
  }
  void findNext() { QTest::mouseClick(control<QPushButton>("button1"), Qt::LeftButton); }
  // Where the grid is: "row field", and the selected text when the cell opened for editing.
  std::string at() const {
    const QString field = g->Column(g->CurrentColumn()).DataField();
    QString out = QStringLiteral("%1 %2").arg(g->CurrentRow()).arg(field);
    // A match in HSL_HG_HH opens the editor and reads like "0 HSL_HG_HH Ab"; one in ZKBH opens
    // none and reads "2 ZKBH".
    if (g->IsEditActive()) out += QLatin1Char(' ') + g->EditText().mid(g->SelStart(), g->SelLength());
    return out.toStdString();
  }

  PedaTestApp t;
  int project = -1;
  std::unique_ptr<CSampleMoistureForm> form;
  CTestGridCtrl* g = nullptr;
};

TEST_F(GridFindTest, FindNextWalksTheMatchesAndStartsAgainAfterTheLast) {
  open();
  EXPECT_FALSE(control<QCheckBox>("check1041")->isVisibleTo(dlg()));  // no match-case option
  EXPECT_TRUE(control<QRadioButton>("radio1057")->isChecked());
  EXPECT_FALSE(control<QPushButton>("button1")->isEnabled()) << "nothing to find yet";

  struct Step {
    const char* name;
    QString text;
    bool down, wholeWord;
    const char* at;  // "" = 搜索完毕! and the grid at its first (down) or last (up) row
  };
  // The steps form one chain on one form, so moving or removing one changes what the next should
  // find. The text ab occurs in xAbx, AB and abc, but as a whole cell just in AB. The last row has
  // -1 twice, in HSL_SFCY and in SNBH as ZK2-1: upward takes the right one first, and turning
  // round steps from SNBH back to HSL_SFCY.
  const Step steps[] = {
      {"case is ignored, the found letters are selected", QStringLiteral("ab"), true, false, "0 HSL_HG_HH Ab"},
      {"on in the following rows", QStringLiteral("ab"), true, false, "1 HSL_HG_HH AB"},
      {"the last match", QStringLiteral("ab"), true, false, "2 HSL_HG_HH ab"},
      {"the rows run out", QStringLiteral("ab"), true, false, ""},
      {"then from the first row again", QStringLiteral("ab"), true, false, "0 HSL_HG_HH Ab"},
      {"whole word: only a cell that is the text", QStringLiteral("ab"), true, true, "1 HSL_HG_HH AB"},
      {"whole word, no more", QStringLiteral("ab"), true, true, ""},
      {"the first column is searched too", QStringLiteral("ZK2"), true, false, "2 ZKBH"},
      {"and the rest of its row, left to right", QStringLiteral("ZK2"), true, false, "2 SNBH"},
      {"a new text starts at the first row", QStringLiteral("zk"), true, false, "0 ZKBH"},
      {"on along the row", QStringLiteral("zk"), true, false, "0 SNBH"},
      {"upward, a new search starts at the last row", QStringLiteral("ab"), false, false, "2 HSL_HG_HH ab"},
      {"upward row by row", QStringLiteral("ab"), false, false, "1 HSL_HG_HH AB"},
      {"up to the first row", QStringLiteral("ab"), false, false, "0 HSL_HG_HH Ab"},
      {"upward, the rows run out", QStringLiteral("ab"), false, false, ""},
      {"upward, from the last row again", QStringLiteral("ab"), false, false, "2 HSL_HG_HH ab"},
      {"upward through a row from the right", QStringLiteral("-1"), false, false, "2 HSL_SFCY"},
      {"then on to its left", QStringLiteral("-1"), false, false, "2 SNBH"},
      {"turning round goes on from the match", QStringLiteral("-1"), true, false, "2 HSL_SFCY"},
      {"nothing anywhere", QStringLiteral("不存在"), true, false, ""},
  };
  for (const Step& s : steps) {
    ask(s.text, s.down, s.wholeWord);
    if (*s.at) {
      findNext();
      EXPECT_EQ(at(), s.at) << s.name;
    } else {
      ScriptedBoxes boxes;
      boxes.expect(kDone);
      findNext();
      // After the message the grid stands where the next search in that direction begins: row 0
      // going down, row 2, the last of three, going up.
      EXPECT_EQ(g->CurrentRow(), s.down ? 0 : 2) << s.name;
    }
  }
}

// The three cells containing ab are in the column hidden here, so a search that still looked there
// would stop at a match and show no box.
TEST_F(GridFindTest, HiddenColumnsAreNeverMatched) {
  g->Column(QStringLiteral("HSL_HG_HH")).SetVisible(false);
  open();
  ask(QStringLiteral("ab"));
  ScriptedBoxes boxes;
  boxes.expect(kDone);
  findNext();
  EXPECT_EQ(g->CurrentRow(), 0);
}

TEST_F(GridFindTest, TheDialogHoldsTheWindowUntilItCloses) {
  open();
  CDlgFindInGrid* first = dlg();
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(form->isEnabled()) << "the main window takes no input while the dialog is open";
  EXPECT_TRUE(first->isEnabled());
  form->ShowFindDialog();
  EXPECT_EQ(dlg(), first) << "one dialog per form";

  ask(QStringLiteral("ab"));
  findNext();
  findNext();
  EXPECT_EQ(at(), "1 HSL_HG_HH AB");

  QTest::keyClick(control<QLineEdit>("edit1152"), Qt::Key_Escape);
  EXPECT_EQ(dlg(), nullptr);
  EXPECT_TRUE(form->isEnabled());
  waitForWindowActive(form.get());
  // isAncestorOf is false for the grid itself, so the focus must be in a widget inside it. The
  // found AB is still selected there, and the 7 typed next replaces both letters.
  EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget())) << "the grid has the focus back";
  // The user types over the found text.
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_HH")).CellText(1), QStringLiteral("7"));
  ASSERT_TRUE(g->Update());

  // Opened again with the same text, the search starts at the first row.
  open();
  EXPECT_NE(dlg(), nullptr);
  // The last match was in row 1, so finding row 0 now shows that reopening the dialog resets the
  // starting place.
  ask(QStringLiteral("ab"));
  findNext();
  EXPECT_EQ(at(), "0 HSL_HG_HH Ab");
  dlg()->reject();
  EXPECT_TRUE(form->isEnabled());

  // A form closed with its dialog open gives the main window back.
  QWidget window;
  // Created with new so that it can be deleted while window is still alive; the open dialog
  // disables the window, and deleting the form has to undo that.
  auto* inner = new CSampleMoistureForm;
  inner->setParent(&window);
  window.show();
  inner->CreateGrid();
  inner->ShowFindDialog();
  ASSERT_NE(inner->GetFindDialog(), nullptr);
  EXPECT_FALSE(window.isEnabled());
  delete inner;
  EXPECT_TRUE(window.isEnabled());
}

}  // namespace
