/*
 * Exercises free routines: number formatting, list splitting, folder and type-code lookup,
 * start-up options and reads of PEDA.CFG. The text tests compare plain inputs with outputs, while
 * the folder and settings tests build a temporary home first. The options test goes through the
 * shared globals g_PrintOptions and g_Options and three registry sections. It therefore clears
 * those sections before its first read, and clears and re-reads them at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>

#include "common/InstallFolder.h"
#include "common/TableCodes.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/grid/GridTestUtil.h"
#include "platform/registry/Registry.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

// An empty text stays empty, but text without a leading number counts as zero: "abc" with 2
// decimals gives "0.00". A trailing unit is dropped, so "12.5kPa" becomes "12.50". The case of the
// exponent matters: "1.5e2" comes back untouched, while "1.5E2" is evaluated to "150". With 0
// decimals " 12" and "+3" keep their blank and sign, whereas "12.6" is rounded to "13".
TEST(MeroRoutines, FormatDecimals) {
  const struct {
    const char* text;
    int decimals;
    const char* out;
  } cases[] = {
      {"", 2, ""},           {"3.14159", 2, "3.14"}, {"abc", 2, "0.00"},   {"-", 1, "0.0"},
      {"12.6", 0, "13"},     {"1.5e2", 0, "1.5e2"},  {"1.5E2", 0, "150"},  {" 12", 0, " 12"},
      {"7", -1, "7"},        {"12.5kPa", 2, "12.50"}, {"  -0.125", 3, "-0.125"}, {"+3", 0, "+3"},
      {"2.675", 1, "2.7"},   {".5", 1, "0.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDecimals(QString::fromUtf8(c.text), c.decimals), QString::fromUtf8(c.out)) << c.text << " " << c.decimals;
}

// Commas keep empty items, so "a,,b" gives three parts and "a," gives two. Tabs and spaces act as
// runs: a doubled or leading tab, or a trailing space, adds no empty part. Blank text returns
// false.
TEST(MeroRoutines, SplitString) {
  const struct {
    const char* text;
    char16_t sep;
    bool result;
    QStringList parts;
  } cases[] = {
      {"  a , b ,c  ", u',', true, {"a", "b", "c"}},
      {"a,,b", u',', true, {"a", "", "b"}},
      {"a,", u',', true, {"a", ""}},
      {"", u',', false, {}},
      {"   ", u',', false, {}},
      {"单独", u',', true, {"单独"}},
      {"a\t\tb", u'\t', true, {"a", "b"}},
      {"\tx\ty", u'\t', true, {"x", "y"}},
      {"ZK1 ZK2  ZK3 ", u' ', true, {"ZK1", "ZK2", "ZK3"}},
  };
  for (const auto& c : cases) {
    // The list starts with a leftover entry to prove that the call replaces old content, also when
    // it returns false.
    QStringList parts{QStringLiteral("old")};
    EXPECT_EQ(SplitString(QString::fromUtf8(c.text), QChar(c.sep), &parts), c.result) << c.text;
    EXPECT_EQ(parts, c.parts) << c.text;
  }
}

// An empty text has no items, but a lone comma separates two empty ones.
TEST(MeroRoutines, CommaLists) {
  EXPECT_EQ(CountListItems(QString()), 0);
  EXPECT_EQ(CountListItems(QStringLiteral("a")), 1);
  EXPECT_EQ(CountListItems(QStringLiteral(",")), 2);
  QString item;
  const QString ab = QStringLiteral("a,b");
  // The return value is the position to pass to the next call. In "a,b" the item at 0 is followed
  // by position 2; reading from 2 returns 3, the length of the text, and a call from there returns
  // -1 and empties the item.
  EXPECT_EQ(GetNextListItem(0, ab, &item), 2);
  EXPECT_EQ(item, QStringLiteral("a"));
  EXPECT_EQ(GetNextListItem(2, ab, &item), 3);
  EXPECT_EQ(item, QStringLiteral("b"));
  EXPECT_EQ(GetNextListItem(3, ab, &item), -1);
  EXPECT_EQ(item, QString());
  // Position 2 of "a,,b" is the second comma, so the item is empty but the result is 3, not -1.
  // Loops must test the position rather than the item.
  EXPECT_EQ(GetNextListItem(2, QStringLiteral("a,,b"), &item), 3);
  EXPECT_EQ(item, QString());
  EXPECT_EQ(GetNextListItem(0, QString(), &item), -1);
  // No fixed buffer: a long list item comes back whole.
  const QString longItem(500, QLatin1Char('x'));
  // The comma sits at index 500, so the next item starts at 501.
  EXPECT_EQ(GetNextListItem(0, longItem + QStringLiteral(",y"), &item), 501);
  EXPECT_EQ(item, longItem);
  EXPECT_EQ(StripLineBreaks(QStringLiteral("统计\r\n个数\n") + longItem), QStringLiteral("统计个数") + longItem);
}

TEST(MeroRoutines, FoldersAndTypeCodes) {
  TempHome home(TempHome::WithoutDatabases);
  const QString t = home.path() + QStringLiteral("/Template/");
  // Grading records and the summary template use the Template folder itself; the other types
  // checked here have a subfolder of their own.
  EXPECT_EQ(GetTemplateFolder(common::kRecordGrading), t);
  EXPECT_EQ(GetTemplateFolder(common::kSummaryTemplate), t);
  EXPECT_EQ(GetTemplateFolder(common::kRecordConsolidation), t + QStringLiteral("固结/"));
  EXPECT_EQ(GetTemplateFolder(common::kStatisticsTable), t + QStringLiteral("统计表/"));
  // A bare file name is placed in the folder of its table type. Rooted paths, with a slash or a
  // drive letter, pass through unchanged, and an empty name stays empty instead of turning into a
  // folder.
  EXPECT_EQ(ResolveTemplatePath(QStringLiteral("勘探点一览表.gtm"), common::kRecordGravity),
            t + QStringLiteral("比重/勘探点一览表.gtm"));
  EXPECT_EQ(ResolveTemplatePath(QStringLiteral("/x/y.gtm"), common::kRecordGravity), QStringLiteral("/x/y.gtm"));
  EXPECT_EQ(ResolveTemplatePath(QStringLiteral("D:\\x\\y.gtm"), common::kRecordGravity),
            QStringLiteral("D:\\x\\y.gtm"));
  EXPECT_EQ(ResolveTemplatePath(QString(), common::kRecordGravity), QString());
  const struct {
    int standard;
    const char* word;
  } standards[] = {{0, "工勘"}, {1, "铁路"}, {2, "公路"}, {3, "水利"}, {5, ""}};
  // Standard 5 has no folder word, so its expected path ends in two slashes.
  for (const auto& s : standards)
    EXPECT_EQ(ConfigFolder(s.standard),
              home.path() + QStringLiteral("/Config/设置参数/") + QString::fromUtf8(s.word) + QLatin1Char('/'));
  // Without a project the standard in force is the settings' (none read: 0).
  EXPECT_EQ(GetConfigFolder(), ConfigFolder(0));
  // Every standard ships its MERO.INI.
  for (const char* w : {"工勘", "铁路", "公路", "水利"})
    EXPECT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/Config/设置参数/") + QString::fromUtf8(w) + QStringLiteral("/MERO.INI"))) << w;
  // The type name must match whole and in exact case: "TongJi" is not accepted for "TongJiBiao",
  // nor "ZhiJie" for "zhijie".
  EXPECT_EQ(TemplateTypeCode(QStringLiteral("TongJiBiao")), common::kStatisticsTable);
  EXPECT_EQ(TemplateTypeCode(QStringLiteral("TongJi")), common::kTableNone);
  EXPECT_EQ(TemplateTypeCode(QStringLiteral("zhijie")), common::kRecordDirectLiquid);
  EXPECT_EQ(TemplateTypeCode(QStringLiteral("ZhiJie")), common::kTableNone);
}

TEST(MeroRoutines, StartupOptionsDefaultsAndStoredValues) {
  TempHome home(TempHome::WithoutDatabases);
  InitMeroNames();
  // Values left in these sections would be read in place of the defaults checked below.
  for (const char* s : {"MERO", "Create", "DbManage"}) registry::removeSection(QString::fromLatin1(s));
  ReadStartupOptions();
  EXPECT_EQ(g_PrintOptions.nPrintLeftUint, 15);
  EXPECT_EQ(g_PrintOptions.nPrintOutType, 1);
  EXPECT_FALSE(g_Options.nPrintUML);
  EXPECT_TRUE(g_PrintOptions.bPrintLML);
  EXPECT_EQ(g_PrintOptions.fTitlePointSize, 18.0f);
  EXPECT_EQ(g_PrintOptions.strTitleFaceName, QStringLiteral("黑体"));
  EXPECT_EQ(g_PrintOptions.items.value(6), QStringLiteral("年   月   日"));
  EXPECT_EQ(g_Options.strTJTitle, QStringLiteral("物理力学指标统计表"));
  EXPECT_EQ(g_Options.fWidthScale, 1.0f);
  EXPECT_EQ(g_Options.dSnqyjx, 0.0);
  EXPECT_EQ(openProject().id, -1);
  EXPECT_EQ(GetSuiteDfxz(), -1);
  EXPECT_EQ(GetSuiteRunVer(), -1);
  // No WORKDIR in PEDA.CFG: the Output folder of the installation.
  EXPECT_EQ(g_strWorkDir, home.path() + QStringLiteral("/Output/"));

  // The title size is stored in tenths of a point, so 125 reads as 12.5. The stored 95 and 50 give
  // the default 18, while 100 is accepted as 10.
  const struct {
    int stored;
    float size;
  } sizes[] = {{95, 18.0f}, {100, 10.0f}, {125, 12.5f}, {50, 18.0f}};
  for (const auto& c : sizes) {
    WriteProfileInt(QStringLiteral("MERO"), QStringLiteral("Print TitleFSize"), c.stored);
    ReadStartupOptions();
    EXPECT_EQ(g_PrintOptions.fTitlePointSize, c.size) << c.stored;
  }
  // The page setup writes every option back; the next start reads them.
  g_PrintOptions.nPrintLeftUint = 22;
  g_PrintOptions.items[2] = QStringLiteral("图  号:");
  g_Options.fWidthScale = 1.5f;
  g_Options.strTJTitle = QStringLiteral("统计表甲");
  WriteProfileString(QStringLiteral("MERO"), QStringLiteral("SNQYJX"), QStringLiteral("12.35"));
  WriteProfileInt(QStringLiteral("DbManage"), QStringLiteral("RUNVER"), 4);
  WritePrintOptions();
  // Resetting the structure makes sure that the print options checked next come from storage and
  // not from memory.
  g_PrintOptions = GridPrintOptions();
  ReadStartupOptions();
  EXPECT_EQ(g_PrintOptions.nPrintLeftUint, 22);
  EXPECT_EQ(g_PrintOptions.items.value(2), QStringLiteral("图  号:"));
  EXPECT_EQ(g_Options.fWidthScale, 1.5f);
  EXPECT_EQ(g_Options.strTJTitle, QStringLiteral("统计表甲"));
  EXPECT_DOUBLE_EQ(g_Options.dSnqyjx, 12.35);
  EXPECT_EQ(GetSuiteRunVer(), 4);
  // Removing the sections and reading once more puts the globals back to their defaults for the
  // tests that follow.
  for (const char* s : {"MERO", "Create", "DbManage"}) registry::removeSection(QString::fromLatin1(s));
  ReadStartupOptions();
}

// A missing PEDA.CFG is reported once per command, not once per key.
TEST(MeroRoutines, MissingCfgReportedOncePerCommand) {
  TempHome home(TempHome::WithoutDatabases);
  QFile::remove(home.file(QStringLiteral("PEDA.CFG")));
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("未找到Peda.CFG文件,请关闭程序后再启动!"));
  BeginCommand();
  // Without the file the caller's default is not used: the string read gives an empty text instead
  // of "x", and the integer read gives 0 instead of -1.
  EXPECT_EQ(ReadCfgString(QStringLiteral("PROJECT"), QStringLiteral("GCBH"), QStringLiteral("x")), QString());
  EXPECT_EQ(ReadCfgInt(QStringLiteral("PROJECT"), QStringLiteral("GCSY"), -1), 0);
  EXPECT_FALSE(WriteCfgString(QStringLiteral("dbinfo"), QStringLiteral("dbtype"), QStringLiteral("0")));
  // Two reads and one write failed, yet one box was shown.
  EXPECT_EQ(boxes.shown().size(), 1);
  boxes.expect(QStringLiteral("未找到Peda.CFG文件"));
  // BeginCommand allows the report again, so the two reads below add one box and bring the total
  // to 2.
  BeginCommand();
  ReadCfgString(QStringLiteral("PROJECT"), QStringLiteral("GCMC"), QString());
  ReadCfgString(QStringLiteral("PROJECT"), QStringLiteral("GCMC"), QString());
  EXPECT_EQ(boxes.shown().size(), 2);
  // Neither the reads nor the refused write may create the file.
  EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("PEDA.CFG"))));
}
