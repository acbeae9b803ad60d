/*
 * Sets up CGenParamDlg the way a caller would, through its public members and the global options,
 * runs OnInitDialog and reads the outcome back from the child widgets by object name. The members
 * and g_Options have to be set before OnInitDialog, which works out enabled states, checks, window
 * title and template path from them. g_Options outlives a test, so OptionsGuard copies it at the
 * start and puts it back at the end. The second test also needs real files, which it creates below
 * a temporary home.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include "mero/app/CGenParamDlg.h"
#include "mero/core/MeroGlobals.h"
#include "support/TempHome.h"

namespace {

// The generation options the dialog reads, restored after a test.
class OptionsGuard {
 public:
  // The copy is taken here, so a guard must stand before a test's first write to g_Options.
  OptionsGuard() : m_saved(g_Options) {}
  ~OptionsGuard() { g_Options = m_saved; }

 private:
  decltype(g_Options) m_saved;
};

// One character per control in the order of the id list, where 1040 stands before 1039 to keep
// each pair together. A missing control fails the expectation and still adds a 0, so the later
// places don't shift.
QString enabledRadios(QWidget& dlg) {
  QString out;
  for (const char* id : {"1012", "1013", "1014", "1015", "1016", "1038", "1040", "1039", "1041"}) {
    const QString name = (QByteArray(id) == "1016" ? QStringLiteral("button") : QStringLiteral("radio")) + QLatin1String(id);
    QWidget* w = dlg.findChild<QWidget*>(name);
    EXPECT_TRUE(w) << id;
    out += w && w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
  }
  return out;
}

}  // namespace

// Which controls each caller's configuration leaves usable. The string
// reads 1012 1013 (sample data), 1014 1015 1016 (points), 1038 1040
// (layout), 1039 1041 (sheets).
TEST(GenParamDlg, EnableRulesByTableAndChoices) {
  TempHome home(TempHome::WithoutDatabases);
  OptionsGuard guard;
  const struct {
    const char* title;
    int undisturbed, points, kind, layout, selKtd, hz;
    const char* enabled;
    int pointsChecked;  // 0 all, 1 chosen
  } cases[] = {
      {"土工试验综合成果表", 0, 1, -1, 0, 0, 0, "001100000", 0},
      {"土工试验综合成果表", 0, 1, -1, 0, 1, 0, "001110000", 1},
      {"物理力学指标设计参数一览表", 0, 0, -1, 0, 1, 1, "000000000", 1},
      {"勘探点一览表", 0, 0, -1, 0, 0, 0, "000010000", 0},  // 1016 sorts
      {"地层统计表", 1, 1, -1, 0, 1, 0, "111110000", 1},
      {"标准贯入试验成果表", 0, 1, 6, 1, 0, 0, "000111100", 1},  // a kind forces the chosen points
      {"标准贯入试验成果表", 0, 1, 6, 1, 0, 1, "000111111", 1},
      {"液化判别计算表", 0, 1, 11, 1, 0, 1, "000110111", 1},  // no layout by stratum
  };
  // A new dialog for each row, so that no check or enabled state carries over from the row before.
  for (const auto& c : cases) {
    g_Options.nSelKTD = c.selKtd;
    g_Options.nHzSelect = c.hz;
    g_Options.nCbSelect = 0;
    CGenParamDlg dlg;
    dlg.m_strTitle = QString::fromUtf8(c.title);
    dlg.m_bShowUndisturbedEnabled = c.undisturbed;
    dlg.m_bPointsEnabled = c.points;
    dlg.m_nInSituKind = c.kind;
    dlg.m_bLayoutEnabled = c.layout;
    dlg.OnInitDialog();
    EXPECT_EQ(enabledRadios(dlg), QString::fromLatin1(c.enabled)) << c.title << " kind " << c.kind << " hz " << c.hz;
    EXPECT_EQ(dlg.m_nPoints, c.pointsChecked) << c.title;
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title) + QStringLiteral(" -- 生成参数设置"));
    EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("button1016"))->text(),
              QString::fromUtf8(c.title) == QStringLiteral("勘探点一览表") ? QStringLiteral("排序选项(&S)...")
                                                                           : QStringLiteral("定制勘探点(&U)..."));
  }

  // By stratum disables the sheet choice, by borehole enables it.
  g_Options.nHzSelect = 1;
  CGenParamDlg dlg;
  dlg.m_strTitle = QStringLiteral("标准贯入试验成果表");
  dlg.m_nInSituKind = 6;
  dlg.m_bLayoutEnabled = 1;
  dlg.OnInitDialog();
  dlg.findChild<QRadioButton*>(QStringLiteral("radio1038"))->click();
  // Only the sheet pair, 1039 and 1041, is compared: this dialog leaves the point and sample
  // members at their defaults, so the other places are not fixed here.
  EXPECT_EQ(enabledRadios(dlg).right(2), QStringLiteral("00"));
  dlg.findChild<QRadioButton*>(QStringLiteral("radio1040"))->click();
  EXPECT_EQ(enabledRadios(dlg).right(2), QStringLiteral("11"));
}

// The template list holds every file of Template/ (any extension, no
// folders); the default path splits into folder and name, and a name
// without folder stays whole.
TEST(GenParamDlg, TemplateListAndPath) {
  TempHome home(TempHome::WithoutDatabases);
  OptionsGuard guard;
  // QFile creates a file but no folders, so Template has to exist in the temporary home already.
  // Empty files are enough, as only their names are listed.
  for (const char* name : {"Template/液化判别计算表.gtm", "Template/说明.txt"}) {
    QFile f(home.file(QString::fromUtf8(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir(home.file(QStringLiteral("Template"))).mkpath(QStringLiteral("旧模板")));
  CGenParamDlg dlg;
  dlg.m_strTitle = QStringLiteral("液化判别计算表");
  dlg.m_strTemplateFile = home.file(QStringLiteral("Template/液化判别计算表.gtm"));
  dlg.OnInitDialog();
  auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("combo1026"));
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  EXPECT_TRUE(items.contains(QStringLiteral("液化判别计算表.gtm")));
  EXPECT_TRUE(items.contains(QStringLiteral("说明.txt")));
  EXPECT_FALSE(items.contains(QStringLiteral("旧模板")));
  EXPECT_EQ(combo->currentText(), QStringLiteral("液化判别计算表.gtm"));
  // The folder keeps its trailing slash; separators are converted first so that the comparison
  // also holds where the native one is a backslash.
  EXPECT_EQ(QDir::fromNativeSeparators(dlg.m_strTemplatePath), home.file(QStringLiteral("Template/")));

  CGenParamDlg bare;
  bare.m_strTemplateFile = QStringLiteral("液化判别计算表.gtm");
  bare.OnInitDialog();
  EXPECT_TRUE(bare.m_strTemplatePath.isEmpty());
  EXPECT_EQ(bare.m_strTemplateFile, QStringLiteral("液化判别计算表.gtm"));
}
