#include "peda/forms/FormTestSupport.h"
#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/formview/CPEDAFormView.h"

namespace {
// Every physical-test command of the main frame opens its form, in the entry
// mode chosen, under the test's title and with its grid.
class TestCommandsTest : public FormTest {};

TEST_F(TestCommandsTest, EveryCommandOpensItsFormWithItsGrid) {
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5,
                {QStringLiteral("SY_HSL"), QStringLiteral("SY_MIDU"), QStringLiteral("SY_BZ"), QStringLiteral("SY_YJZ"),
                 QStringLiteral("SY_XDMSD"), QStringLiteral("SY_HSLCJT")});
  CMainFrame frame;
  t.app().setMainFrame(&frame);
  frame.resize(1400, 900);
  frame.show();
  RegisterAllForms();
  struct Case {
    unsigned command;
    int* mode;
    int modeValue;
    const char* form;
    const char* title;
  };
  const Case cases[] = {
      {32790, &g_nShowNewMode_HSL, 0, "CDlgHSL", "含水率【烘干法】"},
      {32790, &g_nShowNewMode_HSL, 1, "CDlgHSLNew", "含水率【烘干法】"},
      {32794, &g_nShowNewMode_MD, 0, "CDlgMD", "密度【环刀法】"},
      {32794, &g_nShowNewMode_MD, 1, "CDlgMDNew", "密度【环刀法】"},
      {32795, &g_nShowNewMode_BZ, 0, "CDlgBZ", "比重【比重瓶法】"},
      {32795, &g_nShowNewMode_BZ, 1, "CDlgBZNew", "比重【比重瓶法】"},
      {32949, nullptr, 0, "CDlgYJZ", "有机质含量【灼烧法】"},
      {32950, nullptr, 0, "CDlgFxfYjz", "有机质含量【重铬酸钾容量法】"},
      {32792, nullptr, 0, "CDlgXDMSD", "相对密度"},
      {32941, nullptr, 0, "CDlgHSLCJT", "细粒土含水率"},
  };
  for (const Case& c : cases) {
    if (c.mode) *c.mode = c.modeValue;
    ASSERT_TRUE(frame.OnCommand(c.command)) << c.form;
    CChildFrame* child = frame.ActiveChildFrame();
    ASSERT_NE(child, nullptr) << c.form;
    auto* form = qobject_cast<CPEDAFormView*>(child->formWidget());
    ASSERT_NE(form, nullptr) << c.form;
    EXPECT_EQ(form->objectName(), QString::fromLatin1(c.form));
    EXPECT_EQ(child->title(), QString::fromUtf8(c.title)) << c.form;
    ASSERT_NE(form->m_pGrid, nullptr) << c.form;
    EXPECT_GE(form->m_pGrid->ColumnCount(), 5) << c.form;  // the dictionary's columns
    // The same command again brings the open form forward instead of a second one.
    ASSERT_TRUE(frame.OnCommand(c.command)) << c.form;
    EXPECT_EQ(frame.ChildFrames().size(), 1) << c.form;
    child->CloseWithoutQuestion();
    QApplication::processEvents();
  }
  // Opening and closing every form left no rows behind.
  for (const char* table : {"HanShuiLvHGRec", "MiDuHDRec", "BiZhongBZPRec", "YouJiZhiZSRec", "YouJiZhiHXRec", "HanShuiLvCJTRec",
                            "HanShuiLv", "MiDu", "BiZhong", "YouJiZhi", "XDMiDu"})
    EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
  t.app().setMainFrame(nullptr);
}
}  // namespace
