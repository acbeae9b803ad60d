// What tells a button's purpose on the test forms: the picture beside its
// caption, its tooltip, and the wording of the four specimen steps, form by
// form, as the forms open from their commands. Pictures of the forms are
// saved when PEDA_SCREENSHOTS names a folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/forms/consolidation/CDlgGJLogTime.h"
#include "peda/forms/consolidation/CDlgGJSqrtTime.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/interface/CDlgInterfaceType.h"
#include "peda/results/CDlgResultCurves.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/FormButtonImages.h"
#include "platform/ui/ButtonImages.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {

// One expected button. Its name is matched against the Qt object name and its tip is decoded as
// UTF-8. A null tip skips the tooltip check, while an empty string would demand an empty tooltip.
struct FbButton {
  const char* name;
  // Compared directly with ButtonImageOf, which answers -1 for a button without a picture. So -1
  // here is a real expectation that no picture is set, not a way to skip the check.
  int bitmap;       // -1: no picture
  const char* tip;  // null: not checked
};

// Each value but FbNoSelector pairs a caption style with a tooltip style; fbStepTexts turns the
// pair into strings. FbNoSelector skips the step checks and does not assert that the step buttons
// are absent.
enum FbSteps { FbNoSelector, FbSpaced, FbTightFirstKey, FbSpacedFirstKey, FbSpacedAllKeys };

struct FbFormCase {
  unsigned command;
  const char* flag;
  // Must differ from row to row, since it becomes part of the saved file name and a repeated one
  // would overwrite an earlier picture.
  const char* shot;  // picture file name
  FbSteps steps;
  std::vector<FbButton> buttons;
};

const char* const kFbSummaryTip = "打开本试验的汇总表";

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Tooltips are listed per form because the same button is worded differently:
// button1174 is "撤销" on one form, "撤  消" with two inner spaces on another and "撤销曲线操作" on a third.
const std::vector<FbFormCase>& fbFormCases() {
  static const std::vector<FbFormCase> cases = {
      {32799, "SY_YYG", "pipette", FbSpacedAllKeys,
       {{"button1144", 223, "表格数据计算"}, {"button1145", 246, "打开颗分汇总表"}, {"button1154", 263, "切换到筛分试验"},
        {"button1243", -1, "从筛析试验的数据表中获得土粒百分含量数据"}, {"button1200", 143, "根据试验数据重画曲线,本操作无法恢复!"},
        {"button1174", 247, "撤销"}, {"button1175", 248, "恢复"}, {"button1178", 217, nullptr},
        {"button1179", 286, "设置需要将哪些粒径的含量保存到颗分汇总表中!"}}},
      {32797, "SY_KFSX", "sieve", FbSpacedAllKeys,
       {{"button1148", 263, "切换到密度计法试验"}, {"button1147", 263, "切换到移液管法试验"}, {"button1145", 246, nullptr}}},
      {32931, "SY_GJSY", "consolidation_rate", FbSpacedAllKeys,
       {{"button1263", 223, nullptr}, {"button1174", 247, "撤  消"}, {"button1175", 248, "恢  复"}, {"button1207", 143, "刷新曲线"},
        {"button1206", 217, "保  存"}, {"button1145", 246, nullptr}, {"button1147", 263, nullptr}}},
      {32811, "SY_GJSY", "consolidation", FbNoSelector,
       {{"button1144", 223, nullptr}, {"button1145", 246, nullptr}, {"button1188", 263, nullptr}, {"button1318", 274, nullptr}}},
      {32959, "SY_ST", "falling_head", FbTightFirstKey, {{"button1094", 223, "计算平均渗透系数"}, {"button1093", 246, kFbSummaryTip}}},
      {32958, "SY_ST", "constant_head", FbTightFirstKey, {{"button1094", 223, "计算平均渗透系数"}, {"button1093", 246, kFbSummaryTip}}},
      {32944, "SY_SXXS", "collapse_single", FbTightFirstKey,
       {{"button1279", 188, "导入已做试验数据"}, {"button1094", 223, nullptr}, {"button1093", 246, kFbSummaryTip},
        {"button1174", 247, "撤销"}, {"button1175", 248, "恢复"}}},
      {32943, "SY_SXXS", "saturated_pressure", FbSpacedFirstKey,
       {{"button1094", 223, "计算土层饱和自重压力"}, {"button1272", 188, "导入已做试验数据"}}},
      {32945, "SY_SXXS", "collapse_double", FbTightFirstKey,
       {{"button1279", 188, "从饱和自重压力试验导入数据"}, {"button1094", 223, "根据曲线计算湿陷系数、自重湿陷系数和湿陷起始压力"},
        {"button1093", 246, kFbSummaryTip}, {"button1307", 217, "导出压力和压力稳定读数到固结试验"},
        {"button1174", 247, "撤销曲线操作"}, {"button1175", 248, "恢复曲线操作"}}},
      {32938, "SY_SXXS", "collapse_coefficients", FbNoSelector, {{"button1093", 246, kFbSummaryTip}}},
      {32951, "SY_PZT", "free_swell", FbNoSelector,
       {{"button1310", 282, "为每个试样添加一行新记录"}, {"button1311", 281, "为当前试样添加一行新记录"},
        {"button1094", 223, "计算每个试样的平均值和平行差"}, {"button1093", 246, kFbSummaryTip}}},
      {32957, "SY_PZT", "shrinkage", FbTightFirstKey,
       {{"button1296", 143, "刷新"}, {"button1174", 247, "撤销"}, {"button1175", 248, "恢复"}, {"button1094", 223, "计算收缩系数和缩限"},
        {"button1093", 246, kFbSummaryTip}}},
      {32954, "SY_PZT", "swell_pressure", FbNoSelector, {{"button1093", 246, kFbSummaryTip}}},
      {32955, "SY_PZT", "loaded_swell", FbTightFirstKey,
       {{"button1093", 246, kFbSummaryTip}, {"button1094", 223, "计算压力膨胀率并重绘曲线"}, {"button1174", 247, "撤销曲线操作"},
        {"button1175", 248, "恢复曲线操作"}}},
  };
  return cases;
}

// Returns four strings in the order first, previous, next, last. For FbTightFirstKey the first
// entry is "|<最前" when tips is false and "第一个试样 (Ctrl+Up)" when it is true. The caller's list of
// button names must keep the same order.
QStringList fbStepTexts(FbSteps steps, bool tips) {
  const QStringList captionsSpaced = {"|< 最前", "<< 向前", ">> 向后", ">| 最后"};
  // Differs from the spaced captions just in the first entry, which has no blank after "|<".
  const QStringList captionsTight = {"|<最前", "<< 向前", ">> 向后", ">| 最后"};
  const QStringList plain = {"第一个试样", "上一个试样", "下一个试样", "最后一个试样"};
  const QStringList firstKey = {"第一个试样 (Ctrl+Up)", "上一个试样", "下一个试样", "最后一个试样"};
  const QStringList allKeys = {"第一个试样 (Ctrl+Up)", "上一个试样 (Ctrl+LEFT)", "下一个试样 (Ctrl+RIGHT)", "最后一个试样 (Ctrl+DOWN)"};
  switch (steps) {
    case FbSpaced: return tips ? plain : captionsSpaced;
    case FbTightFirstKey: return tips ? firstKey : captionsTight;
    case FbSpacedFirstKey: return tips ? firstKey : captionsSpaced;
    case FbSpacedAllKeys: return tips ? allKeys : captionsSpaced;
    case FbNoSelector: break;
  }
  // FbNoSelector ends here with an empty list. Indexing it would be out of range, so callers must
  // test for that value first.
  return {};
}

// Members are destroyed in reverse order of declaration, so the frame goes before the application
// object it is registered with. Keep t declared first.
struct FbFrame {
  PedaTestApp t;
  CMainFrame frame;
  FbFrame() {
    RegisterAllForms();
    t.app().setMainFrame(&frame);
    frame.resize(1400, 900);
    frame.show();
    t.createProject(QStringLiteral("P-1"), QStringLiteral("试验工程"));
  }
  // Runs while both members are still alive. The children are closed and pending events handled
  // first; the main frame pointer is then cleared, because the frame is destroyed right afterwards
  // and the application object would be left pointing at it.
  ~FbFrame() {
    for (CChildFrame* f : frame.ChildFrames()) f->CloseWithoutQuestion();
    QApplication::processEvents();
    t.app().setMainFrame(nullptr);
  }
};

// The search goes through all descendants and matches both type and object name, so a label with
// the same name is passed over. The result is null when nothing matches; callers check it before
// use.
QAbstractButton* fbFindButton(QWidget* form, const char* name) {
  // A form's pages and panels may hold a button of the same id; any one shown
  // by the form counts, the first found first.
  return form->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

}  // namespace

// Every picture the buttons name is in the resources, draws something and
// sits on a button beside its caption; unknown numbers change nothing.
TEST(ButtonImages, EveryPictureIsThereAndShowsBesideTheCaption) {
  // Without this check an empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(buttonimages::Ids().isEmpty());
  for (int id : buttonimages::Ids()) {
    SCOPED_TRACE(id);
    const QIcon icon = buttonimages::Icon(id);
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(16, 16).toImage();
    // QIcon may hand back a pixmap of another size than requested, for instance a smaller one when
    // the source is smaller. The pixel loop below relies on exactly 16 by 16.
    ASSERT_EQ(image.size(), QSize(16, 16));
    // Counts pixels that are not fully transparent. From 13 to 255 of the 256 pass, so both a
    // nearly blank picture and one with no transparent pixel fail.
    int painted = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) painted += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(painted, 12) << "the picture draws something";
    EXPECT_LT(painted, 16 * 16) << "and leaves a background";
    QToolButton tool;
    tool.setText(QStringLiteral("计算"));
    EXPECT_TRUE(buttonimages::SetButtonImage(&tool, id));
    EXPECT_EQ(buttonimages::ButtonImageOf(&tool), id);
    EXPECT_EQ(tool.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(tool.text(), QStringLiteral("计算"));
  }
  // Every number of the form buttons' table has its picture.
  for (const auto& [control, bitmap] : formbuttons::Table()) EXPECT_TRUE(buttonimages::Ids().contains(bitmap)) << control;
  // A sheet of every picture, large and at its size, for a look by eye.
  const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS");
  if (!shots.isEmpty()) {
    QDir().mkpath(shots);
    const QList<int>& ids = buttonimages::Ids();
    // Each picture gets a column 72 wide. For i = 2 the large one starts at x = 148 and the small
    // one at 172, centred in the column because (72 - 16) / 2 = 28. The number is written below
    // them with its baseline at 98.
    QImage sheet(int(ids.size()) * 72, 100, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int i = 0; i < ids.size(); ++i) {
      p.drawPixmap(i * 72 + 4, 4, buttonimages::Icon(ids[i]).pixmap(64, 64));
      p.drawPixmap(i * 72 + 28, 72, buttonimages::Icon(ids[i]).pixmap(16, 16));
      p.drawText(i * 72 + 4, 98, QString::number(ids[i]));
    }
    // Painting has to be finished before the sheet is written out.
    p.end();
    sheet.save(QDir(shots).filePath(QStringLiteral("button_images.png")));
  }
  QToolButton plain;
  EXPECT_FALSE(buttonimages::SetButtonImage(&plain, 999));
  EXPECT_TRUE(plain.icon().isNull());
  EXPECT_EQ(buttonimages::ButtonImageOf(&plain), -1);
  EXPECT_EQ(buttonimages::ResourcePath(999), QString());
}

// A button that already shows a picture of its own keeps it; names that are
// not "button<id>" of the table are left alone.
TEST(ButtonImages, TheFormTableSkipsOtherButtons) {
  QWidget root;
  auto* calc = new QToolButton(&root);
  calc->setObjectName(QStringLiteral("button1094"));
  auto* own = new QToolButton(&root);
  own->setObjectName(QStringLiteral("button1174"));
  // Deliberately different from 247, the picture the form cases expect on button1174, so an
  // overwrite would show up below.
  buttonimages::SetButtonImage(own, 286);
  auto* other = new QToolButton(&root);
  other->setObjectName(QStringLiteral("button1304"));
  auto* odd = new QToolButton(&root);
  odd->setObjectName(QStringLiteral("buttonOK"));
  // The result counts the buttons that were given a picture. That is calc alone: own already has
  // one, button1304 gets none, and buttonOK has no number in its name.
  EXPECT_EQ(formbuttons::ApplyFormButtonImages(&root), 1);
  EXPECT_EQ(buttonimages::ButtonImageOf(calc), 223);
  EXPECT_EQ(buttonimages::ButtonImageOf(own), 286);
  EXPECT_TRUE(other->icon().isNull());
  EXPECT_TRUE(odd->icon().isNull());
}

TEST(FormButtons, EachFormShowsItsPicturesTooltipsAndSteps) {
  const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS");
  for (const FbFormCase& c : fbFormCases()) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.shot);
    // A fresh frame and project for each row keeps forms and specimens of one case out of the
    // next. It is torn down at the end of the pass, also when an ASSERT leaves the test early.
    FbFrame f;
    f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QString::fromLatin1(c.flag)});
    f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, {QString::fromLatin1(c.flag)});
    // Declared after f, so it is gone before f's destructor closes the child frames.
    ScriptedBoxes boxes;
    ASSERT_TRUE(f.frame.OnCommand(c.command));
    // Lets events posted while the form opened run before its buttons are read.
    QApplication::processEvents();
    ASSERT_NE(f.frame.ActiveChildFrame(), nullptr);
    QWidget* form = f.frame.ActiveChildFrame()->formWidget();
    ASSERT_NE(form, nullptr);
    for (const FbButton& b : c.buttons) {
      SCOPED_TRACE(b.name);
      QAbstractButton* button = fbFindButton(form, b.name);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(buttonimages::ButtonImageOf(button), b.bitmap);
      if (b.bitmap >= 0) EXPECT_FALSE(button->text().trimmed().isEmpty()) << "the caption shows beside the picture";
      // The comparison is exact, so doubled blanks inside a tooltip count.
      if (b.tip) EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.tip));
    }
    if (c.steps != FbNoSelector) {
      const QStringList captions = fbStepTexts(c.steps, false), tips = fbStepTexts(c.steps, true);
      // Listed as first, previous, next, last to line up with fbStepTexts, which is not the
      // numeric order of the ids.
      const char* names[4] = {"button1096", "button1091", "button1092", "button1095"};
      for (int i = 0; i < 4; ++i) {
        QAbstractButton* step = fbFindButton(form, names[i]);
        ASSERT_NE(step, nullptr) << names[i];
        EXPECT_EQ(step->text(), captions[i]) << names[i];
        EXPECT_EQ(step->toolTip(), tips[i]) << names[i];
        EXPECT_EQ(buttonimages::ButtonImageOf(step), -1) << "the steps show their captions only";
      }
    }
    // Reached after the checks, so a failed ASSERT leaves this form and the ones after it without
    // pictures.
    if (!shots.isEmpty()) {
      QDir().mkpath(shots);
      f.frame.grab().save(QDir(shots).filePath(QStringLiteral("buttons_%1.png").arg(QString::fromLatin1(c.shot))));
      // The other pages of the form's sheets too.
      int page = 0;
      for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
        // Index 0 is skipped. The page number runs on across all tab widgets so names do not
        // clash: widgets with three and two tabs give page1, page2 and then page3.
        for (int i = 1; i < tabs->count(); ++i) {
          tabs->setCurrentIndex(i);
          QApplication::processEvents();
          f.frame.grab().save(QDir(shots).filePath(QStringLiteral("buttons_%1_page%2.png").arg(QString::fromLatin1(c.shot)).arg(++page)));
        }
      }
    }
  }
}

// The two method panels of the settlement-rate form join it only when their
// tab is chosen; they carry their picture from the start.
TEST(FormButtons, TheMethodPanelsFitButtonsShowTheirPicture) {
  CDlgGJSqrtTime sqrtPanel;
  CDlgGJLogTime logPanel;
  // The casts give both pointers one common type, which the braced list needs.
  for (QWidget* panel : {static_cast<QWidget*>(&sqrtPanel), static_cast<QWidget*>(&logPanel)}) {
    auto* fit = panel->findChild<QAbstractButton*>(QStringLiteral("button1221"));
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(buttonimages::ButtonImageOf(fit), 266);
    EXPECT_EQ(fit->toolTip(), QStringLiteral("拟合直线"));
  }
}

// The dialogs beside the forms: the investigation export's options and the
// result-curve viewer.
TEST(FormButtons, TheDialogsButtonsShowTheirPicturesAndTooltips) {
  // Declared first so that the frame and its project outlive both dialogs.
  FbFrame f;
  CDlgInterfaceType options;
  CDlgResultCurves viewer(0);
  struct Case {
    QWidget* dialog;
    const char* name;
    int bitmap;
    const char* tip;  // null: not checked
  };
  // The viewer's button has a Chinese object name, so names are decoded as UTF-8 here, unlike in
  // fbFindButton. The tooltip of button1284 must match including its "\r\n" line break.
  const Case cases[] = {
      {&options, "buttonOK", 143, nullptr},
      {&options, "button1284", 263,
       "此按钮等同于成果表格模块中\"生成模板\"->\"土工试验汇总表\"的菜单项。\r\n"
       "注:用\"生成模板\"下其它菜单项生成的模板来设置其它表项的小数点位数。"},
      {&viewer, "用默认程序打开本图", 275, "用默认程序打开当前页图形。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* button = c.dialog->findChild<QAbstractButton*>(QString::fromUtf8(c.name));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(buttonimages::ButtonImageOf(button), c.bitmap);
    // Checks the icon itself as well as the picture number reported for the button.
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_FALSE(button->text().trimmed().isEmpty()) << "the caption shows beside the picture";
    if (c.tip) EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.tip));
  }
}

// Where a selector is the shared one, its wording comes from the form.
TEST(FormButtons, TheSelectorWordsItsStepsAsTheFormAsks) {
  // A new selector starts with the spaced captions and tooltips without keys, the pair that
  // fbStepTexts gives for FbSpaced.
  CSpecimenSelector s;
  EXPECT_EQ(s.StepButton(CSpecimenSelector::First)->text(), QStringLiteral("|< 最前"));
  EXPECT_EQ(s.StepButton(CSpecimenSelector::First)->toolTip(), QStringLiteral("第一个试样"));
  // Buttons that already exist are reworded at once. With FirstKeyOnly the last step keeps its
  // plain tooltip.
  s.SetStepTexts(CSpecimenSelector::TightFirst, CSpecimenSelector::FirstKeyOnly);
  EXPECT_EQ(s.StepButton(CSpecimenSelector::First)->text(), QStringLiteral("|<最前"));
  EXPECT_EQ(s.StepButton(CSpecimenSelector::First)->toolTip(), QStringLiteral("第一个试样 (Ctrl+Up)"));
  EXPECT_EQ(s.StepButton(CSpecimenSelector::Last)->toolTip(), QStringLiteral("最后一个试样"));
  // A second call replaces the earlier wording in full, so the selector can be reworded
  // repeatedly.
  s.SetStepTexts(CSpecimenSelector::SpacedFirst, CSpecimenSelector::AllKeys);
  EXPECT_EQ(s.StepButton(CSpecimenSelector::Next)->toolTip(), QStringLiteral("下一个试样 (Ctrl+RIGHT)"));
  EXPECT_EQ(s.StepButton(CSpecimenSelector::Last)->text(), QStringLiteral(">| 最后"));
}
