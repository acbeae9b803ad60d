/*
 * Drives a colour button and a tick list as a user would, with simulated clicks and keys, and
 * checks the resulting state and the signals sent. For the button, each choice goes through its
 * popup palette, whose entries are found by object name, and ends in the button's colour and a
 * change signal. For the list, ticks set by code, by the space bar and by the mouse are read back
 * through the same check state. The counts of signals add up from step to step, so the order of
 * the steps matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "platform/ui/CheckListBox.h"
#include "platform/ui/ColorButton.h"

namespace {
// The chooser is set on the class, not on one button, and the test's chooser refers to local
// variables. Clearing it in a destructor means it is also cleared when a failed ASSERT leaves the
// test early.
struct ChooserGuard {
  ~ChooserGuard() { CColorButton::SetColorChooser(nullptr); }
};
}  // namespace

TEST(ColorButton, PicksFromThePaletteTheAutomaticEntryOrTheChooser) {
  ChooserGuard guard;
  CColorButton button;
  button.SetColor(QColor(234, 234, 234));
  button.EnableAutomaticButton(QStringLiteral("当前"), QColor(234, 234, 234));
  button.EnableOtherButton(QStringLiteral("更多"));
  EXPECT_EQ(button.ColumnsNumber(), 10);
  button.show();
  // Listening starts after the set-up calls, so the later totals of 1, 2 and 3 count only the
  // swatch, the automatic entry and the accepted chooser answer.
  QSignalSpy changed(&button, &CColorButton::colorChanged);

  // A swatch of the palette.
  QTest::mouseClick(&button, Qt::LeftButton);
  QMenu* palette = button.Palette();
  ASSERT_TRUE(palette);
  EXPECT_TRUE(palette->isVisible());
  const QList<QColor> standard = CColorButton::StandardColors();
  auto* swatch = palette->findChild<QToolButton*>(QStringLiteral("swatch9"));
  ASSERT_TRUE(swatch);
  swatch->click();
  EXPECT_EQ(button.GetColor(), standard[9]);
  EXPECT_FALSE(palette->isVisible());
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].value<QColor>(), standard[9]);

  // The automatic entry brings back its colour.
  button.ShowPalette();
  auto* automatic = button.Palette()->findChild<QPushButton*>(QStringLiteral("automatic"));
  ASSERT_TRUE(automatic);
  EXPECT_EQ(automatic->text(), QStringLiteral("当前"));
  automatic->click();
  EXPECT_EQ(button.GetColor(), QColor(234, 234, 234));
  EXPECT_EQ(changed.size(), 2);

  // The full chooser: its answer is taken; cancelled, nothing changes.
  QColor offered;
  QColor answer(12, 34, 56);
  // The answer is captured by reference, so assigning an invalid QColor to it further down makes
  // the same chooser act as a cancelled one.
  CColorButton::SetColorChooser([&](const QColor& initial, QWidget*) {
    offered = initial;
    return answer;
  });
  button.ShowPalette();
  button.Palette()->findChild<QPushButton*>(QStringLiteral("other"))->click();
  EXPECT_EQ(offered, QColor(234, 234, 234));
  EXPECT_EQ(button.GetColor(), QColor(12, 34, 56));
  answer = QColor();
  button.ShowPalette();
  button.Palette()->findChild<QPushButton*>(QStringLiteral("other"))->click();
  EXPECT_EQ(button.GetColor(), QColor(12, 34, 56));
  EXPECT_EQ(changed.size(), 3);

  // Without the optional entries the palette has neither.
  CColorButton bare;
  bare.ShowPalette();
  EXPECT_FALSE(bare.Palette()->findChild<QPushButton*>(QStringLiteral("automatic")));
  EXPECT_FALSE(bare.Palette()->findChild<QPushButton*>(QStringLiteral("other")));
}

TEST(CheckListBox, TicksByCodeMouseAndSpaceBar) {
  CCheckListBox list;
  EXPECT_EQ(list.AddString(QStringLiteral("含水率"), true), 0);
  EXPECT_EQ(list.AddString(QStringLiteral("密度")), 1);
  EXPECT_EQ(list.AddString(QStringLiteral("比重")), 2);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetText(1), QStringLiteral("密度"));
  EXPECT_EQ(list.CheckedItems(), QList<int>{0});
  QSignalSpy changed(&list, &CCheckListBox::checkChanged);

  EXPECT_TRUE(list.SetCheck(2, true));
  // Row 7 does not exist among the three rows, so the call reports false and sends no signal: the
  // spy still holds just the one for row 2.
  EXPECT_FALSE(list.SetCheck(7, true));
  EXPECT_EQ(list.CheckedItems(), (QList<int>{0, 2}));
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toInt(), 2);
  EXPECT_TRUE(changed[0][1].toBool());

  list.resize(200, 120);
  list.show();
  QApplication::setActiveWindow(&list);
  list.setFocus();
  list.setCurrentRow(1);
  QTest::keyClick(&list, Qt::Key_Space);
  EXPECT_TRUE(list.GetCheck(1));
  EXPECT_EQ(changed.last()[0].toInt(), 1);
  QTest::keyClick(&list, Qt::Key_Space);
  EXPECT_FALSE(list.GetCheck(1));

  // A click on an item's check box flips that item.
  QStyleOptionViewItem option;
  option.initFrom(&list);
  option.rect = list.visualItemRect(list.item(0));
  // Without this feature flag the style reserves no room for a check box, and the rectangle asked
  // for below would give no place to click.
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
  EXPECT_FALSE(list.GetCheck(0));
}
