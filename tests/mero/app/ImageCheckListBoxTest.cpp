#include <gtest/gtest.h>

#include <QTest>

#include "mero/app/CImageCheckListBox.h"

// The picture toggles the current item; the text only selects; the space
// bar toggles the current item and nothing without one.
TEST(ImageCheckListBox, PictureAndSpaceToggleTheCurrentItem) {
  CImageCheckListBox list;
  list.addItems({QStringLiteral("统计个数"), QStringLiteral("最大值"), QStringLiteral("最小值")});
  list.checks() = QByteArray("\1\0\2", 3);
  list.resize(200, 120);
  list.show();
  EXPECT_TRUE(list.isChecked(0));
  EXPECT_FALSE(list.isChecked(2));  // 2 shows the empty box

  QTest::keyClick(&list, Qt::Key_Space);  // no current item
  EXPECT_EQ(list.checks(), QByteArray("\1\0\2", 3));

  const QRect row1 = list.visualItemRect(list.item(1));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(60, row1.center().y()));
  EXPECT_EQ(list.currentRow(), 1);
  EXPECT_FALSE(list.isChecked(1));  // the text only selects
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(6, row1.center().y()));
  EXPECT_TRUE(list.isChecked(1));
  list.setCurrentRow(2);
  QTest::keyClick(&list, Qt::Key_Space);
  EXPECT_EQ(list.checks().at(2), 1);  // 2 becomes 1 on the first toggle
  QTest::keyClick(&list, Qt::Key_Space);
  EXPECT_EQ(list.checks().at(2), 0);
}
