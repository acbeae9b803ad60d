// The status-bar progress of long commands: placement beside the message,
// stepping, and the pane's text when the bar goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QProgressBar>
#include <QStatusBar>
#include <memory>

#include "mero/app/CMEROApp.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CProgressBar.h"
#include "mero/core/MeroGlobals.h"
#include "platform/registry/Registry.h"
#include "support/TempHome.h"

namespace {

// Runs the whole application on a temporary home, because the bar finds the status bar through the
// main window. The status bar pointer belongs to that window and is valid until TearDown resets
// the application.
class ProgressBar : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->resize(1000, 600);
    app->mainFrame()->show();
    // Lets the pending layout happen, since the tests read real widget positions and widths.
    QApplication::processEvents();
    bar = app->mainFrame()->statusBar();
  }
  void TearDown() override {
    app->ExitInstance();
    app.reset();
    for (const char* s : {"MERO", "Create", "DbManage"}) registry::removeSection(QString::fromLatin1(s));
  }
  // The message pane: from the left edge to the first indicator pane.
  int paneWidth() {
    int right = bar->width();
    // Progress bars are skipped so that a bar under test does not shorten the pane it is measured
    // against.
    for (QWidget* w : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (w->isVisible() && !qobject_cast<QProgressBar*>(w) && w->x() > 0) right = std::min(right, w->x());
    return right - 2;
  }
  TempHome home;
  std::unique_ptr<CMEROApp> app;
  QStatusBar* bar = nullptr;
};

}  // namespace

TEST_F(ProgressBar, SitsBesideItsMessageAndTakesItsShareOfTheRest) {
  const int pane = paneWidth();
  const QFontMetrics fm(bar->font());
  const int margin = 2 * fm.horizontalAdvance(QLatin1Char(' '));
  struct Case {
    QString message;
    int size;
  };
  const Case cases[] = {{QStringLiteral("正在读取数据..."), 40}, {QString(), 40}, {QStringLiteral("正在生成汇总表"), 100},
                        {QString(QStringLiteral("很长的提示")).repeated(40), 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    CProgressBar p(c.message, c.size, 10);
    ASSERT_TRUE(p.control());
    // The message has a margin of two blanks on both sides; without a message the bar starts at
    // the left edge.
    const int left = c.message.isEmpty() ? 0 : fm.horizontalAdvance(c.message) + 2 * margin;
    // The size is a percentage of the space right of the message. With a pane of 900, left 200 and
    // size 40, right is 900 - 700 * 60 / 100 = 480, a width of 280. A message wider than the pane
    // would put right before left, so the width becomes 0.
    int right = pane - (pane - left) * (100 - c.size) / 100;
    if (right < left) right = left;
    EXPECT_EQ(p.placedRect().left(), left);
    EXPECT_EQ(p.placedRect().width(), right - left);
    EXPECT_EQ(bar->currentMessage(), c.message);
    // A tenth of the height, rounded down, stays free above and below: a height of 24 gives top 2
    // and height 20.
    const int h = bar->height();
    EXPECT_EQ(p.placedRect().top(), h / 10);
    EXPECT_EQ(p.placedRect().height(), h - 2 * (h / 10));
  }
  // Setting the same message again leaves the bar where it is.
  CProgressBar p(QStringLiteral("正在读取数据..."), 40, 10);
  const QRect before = p.placedRect();
  EXPECT_TRUE(p.SetText(QStringLiteral("正在读取数据...")));
  EXPECT_EQ(p.placedRect(), before);
  EXPECT_TRUE(p.SetText(QStringLiteral("读")));
  EXPECT_LT(p.placedRect().left(), before.left());
}

TEST_F(ProgressBar, StepsFromZeroAndStartsOverPastTheEnd) {
  CProgressBar p(QStringLiteral("正在导出"), 40, 3);
  QProgressBar* c = p.control();
  ASSERT_TRUE(c);
  // StepIt returns the position before the step, so the third call returns 2 while the control
  // already shows 3, the end of the range.
  EXPECT_EQ(p.StepIt(), 0);
  EXPECT_EQ(p.StepIt(), 1);
  EXPECT_EQ(p.StepIt(), 2);
  EXPECT_EQ(c->value(), 3);
  EXPECT_EQ(p.StepIt(), 3);
  EXPECT_EQ(c->value(), 1) << "past the end the bar starts over";
  // SetStep likewise returns the old step, and OffsetPos the old position: 1 - 5 would be -4 and
  // is held at 0.
  EXPECT_EQ(p.SetStep(2), 1);
  EXPECT_EQ(p.OffsetPos(-5), 1);
  EXPECT_EQ(c->value(), 0) << "positions stay in the range";
  EXPECT_TRUE(p.SetRange(0, 200, 1));
  // The position is still 0 after the range change, and 150 fits because the range was widened
  // first.
  EXPECT_EQ(p.SetPos(150), 0);
  EXPECT_EQ(c->value(), 150);
  // A hidden bar shows again when it is stepped.
  p.Clear();
  // Clear hides the control without deleting it, so the pointer taken earlier remains usable.
  EXPECT_TRUE(c->isHidden());
  p.StepIt();
  EXPECT_FALSE(c->isHidden());
}

TEST_F(ProgressBar, PaneSaysReadyWhenTheBarGoes) {
  // This earlier text is not restored when the bar goes; the pane shows the ready text instead.
  bar->showMessage(QStringLiteral("之前的文字"));
  {
    CProgressBar p(QStringLiteral("正在生成工作量及概算表"), 40, 50);
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("正在生成工作量及概算表"));
    ASSERT_TRUE(p.control());
    EXPECT_TRUE(PumpWaitingMessages());
  }
  EXPECT_EQ(bar->currentMessage(), QStringLiteral("就绪"));
  // The control is gone as soon as the object leaves its scope, with no event processing in
  // between.
  EXPECT_TRUE(bar->findChildren<QProgressBar*>().isEmpty());
}

// Uses no fixture, so no application object is created here. Calls report zero, false or an
// invalid colour, which lets long commands use the bar without first checking for a window.
TEST(ProgressBarAlone, WithoutAMainWindowEveryCallDoesNothing) {
  CProgressBar p(QStringLiteral("正在读取"), 40, 10);
  EXPECT_EQ(p.control(), nullptr);
  EXPECT_FALSE(p.SetRange(0, 5, 1));
  EXPECT_EQ(p.StepIt(), 0);
  EXPECT_EQ(p.SetPos(3), 0);
  EXPECT_FALSE(p.SetText(QStringLiteral("x")));
  EXPECT_FALSE(p.SetBarColour(Qt::red).isValid());
  p.Clear();
}
