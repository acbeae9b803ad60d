// What the status bar and the tooltips say of MERO's commands: each prompt
// by command id, as the frame's actions carry it, and the record commands'
// own toolbar.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>
#include <memory>

#include "mero/app/CMEROApp.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/MeroCommands.h"
#include "mero/core/MeroGlobals.h"
#include "platform/registry/Registry.h"
#include "support/TempHome.h"

namespace {

class CommandPrompts : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    registry::removeSection(QStringLiteral("MERO"));
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
  }
  void TearDown() override {
    app->ExitInstance();
    app.reset();
    registry::removeSection(QStringLiteral("MERO"));
  }
  TempHome home;
  std::unique_ptr<CMEROApp> app;
};

}  // namespace

TEST_F(CommandPrompts, EachCommandCarriesItsPromptAndTooltip) {
  struct Case {
    unsigned id;
    const char* status;
    const char* tip;  // null: none of its own (the action's text)
  };
  const Case cases[] = {
      // Test records and templates.
      {32854, "生成含水率试验数据试验记录表", "生成含水率试验记录表"},
      {32855, "生成密度试验记录表", "生成密度试验记录表"},
      {32876, "生成比重试验记录表", "生成比重试验记录表"},
      {32877, "生成联合测定试验记录表", "生成联合测定试验记录表"},
      {32878, "生成碟式仪试验记录表", "生成碟式仪试验记录表"},
      {32879, "生成搓条法试验记录表", "生成搓条法试验记录表"},
      {32883, "生成颗分试验记录表", "生成颗分试验记录表"},
      {32888, "生成固结试验记录表", "生成固结试验记录表"},
      {32769, "生成直剪试验数据记录", "生成直剪记录"},
      {32863, "生成含水率试验数据记录模板", "生成含水率模板"},
      {32886, "固结含水率", nullptr},
      {32899, "", nullptr},
      {32821, "", nullptr},
      {32864, "", nullptr},
      // The record view's word processor, the Excel export.
      {32856, "用Word进行编辑打印", "用Word进行编辑打印"},
      {32843, "保存为EXCEL文件", nullptr},
      // The table view's editing commands.
      {32771, "修改当前单元内容", "修改"},
      {32775, "统一设置当前表头高", "设置表头高"},
      {32778, "列左移", "列左移"},
      {32779, "列右移", "列右移"},
      {32782, "合并", "合并"},
      {32783, "拆分当前单元", "拆分当前单元"},
      {32786, "新增列", "新增列"},
      {32787, "删除当前列", "删除当前列"},
      {32792, "设置列宽", "设置列宽"},
      {32794, "设置参不参与", "设置参不参与"},
      {32796, "设置当前表格的列项目", "设置当前表格的列项目"},
      {32797, "设置是否显示原始数据", "设置是否显示原始数据"},
      {32798, "重新生成当前表格数据", "重新生成当前表格数据"},
      {32802, "统计数据入库", "统计数据入库"},
      {32803, "模板状态入库", "模板状态入库"},
      {32823, "插入分页符", "插入分页符"},
      {32824, "删除分页符", "删除分页符"},
      {32839, "设置固定列数", "设置固定列数"},
      {32840, "设置表体行高", "表体行高"},
      {32842, "设置小数位数", "设置小数位数"},
      // Commands without a prompt.
      {32780, "", nullptr},
      {32781, "", nullptr},
  };
  CMainFrame* frame = app->mainFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QAction* a = frame->action(c.id);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.status));
    if (c.tip) EXPECT_EQ(a->toolTip(), QString::fromUtf8(c.tip));
  }
}

TEST_F(CommandPrompts, TheRecordCommandsHaveTheirOwnToolbar) {
  QToolBar* bar = app->mainFrame()->recordToolBar();
  ASSERT_NE(bar, nullptr);
  QList<unsigned> ids;
  for (QAction* a : bar->actions())
    if (!a->isSeparator()) ids << a->data().toUInt();
  EXPECT_EQ(ids, (QList<unsigned>{32854, 32855, 32876, 32877, 32878, 32879, 32883, 32769, 32888, 32821}));
  // The direct liquid-limit record has no button.
  for (QAction* a : bar->actions()) EXPECT_NE(a->data().toUInt(), 32899u);
}
