/*
 * Pins the naming and table rules that backup, restore and import rest on, using plain functions
 * without a database. One test covers how a project name and a time become a file name. The other
 * covers how a table name decides the specimen flags it belongs to and whether it is left out of
 * an import or a configuration restore.
 */
#include <gtest/gtest.h>

#include "peda/project/ProjectBackupRules.h"

using namespace projectrules;

TEST(ProjectBackupRules, FileNamesAreSafeAndDated) {
  struct Case { const char* text; const char* part; };
  // Forbidden characters and line breaks each become one underscore, outer blanks are trimmed, and
  // leading dots are replaced while later ones stay: "../x" gives three underscores and x. An
  // empty result becomes "_", so the part is never empty.
  const Case cases[] = {
      {"西安地铁2号线", "西安地铁2号线"},
      {"a/../b", "a_.._b"},
      {"..", "__"},
      {".", "_"},
      {"../x", "___x"},
      {".hidden.", "_hidden."},
      {"  ", "_"},
      {"", "_"},
      {"C:\\x*y?\"<z>|", "C__x_y___z__"},
      {"line\nbreak", "line_break"},
      {" 名 称 ", "名 称"},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeFileNamePart(QString::fromUtf8(c.text)), QString::fromUtf8(c.part)) << c.text;

  const QDateTime when(QDate(2024, 3, 5), QTime(9, 41));
  // Month, day and hour are unpadded and minutes are dropped, so two backups of one project within
  // the same hour get the same name.
  EXPECT_EQ(ProjectBackupFileName(QStringLiteral("a/../b"), when), QStringLiteral("PEDABak_a_.._b_2024-3-5-9.db"));
  EXPECT_EQ(ProjectBackupFileName(QString(), QDateTime(QDate(2008, 12, 31), QTime(23, 0))), QStringLiteral("PEDABak___2008-12-31-23.db"));
  EXPECT_EQ(ConfigBackupFileName(QDateTime(QDate(2024, 10, 1), QTime(0, 5))), QStringLiteral("PEDABak_PZ2024-10-1-0.db"));
}

TEST(ProjectBackupRules, FlagGroupOfTestTables) {
  struct Case { const char* table; QStringList flags; };
  const QStringList triaxial = {"SY_BGBP", "SY_GJBP", "SY_GJPS"};
  const QStringList grading = {"SY_KFSX", "SY_MDJ", "SY_YYG"};
  // A table naming one variant gets that flag alone, a general one the whole group: KeFenMDJRec
  // gives SY_MDJ, KeFen all three grading flags. Tables outside every group give an empty list.
  const Case cases[] = {
      {"BiZhong", {"SY_BZ"}},
      {"BiZhongBZPRec", {"SY_BZ"}},
      {"HanShuiLvHGRec", {"SY_HSL"}},
      {"HanShuiLvCJTRec", {"SY_HSLCJT"}},  // not the moisture group: exact names only
      {"MiDuHDRec", {"SY_MIDU"}},
      {"JieXianCTRec", {"SY_JXHSL"}},
      {"XDMiDu", {"SY_XDMSD"}},
      {"JSShiYan", {"SY_JSSY"}},
      {"ZhiJianGujieRec", {"SY_ZJ"}},
      {"SanZouGjPsJq", {"SY_GJPS"}},  // before the general triaxial line
      {"WuCeKangYaShiYangRec", {"SY_WCKY"}},
      {"SanZouNgjNpsJq", {"SY_BGBP"}},
      {"SanZouGjNpsJq", {"SY_GJBP"}},
      {"SanZouRec", triaxial},
      {"SanZhou", triaxial},
      {"KeFenMDJRec", {"SY_MDJ"}},
      {"KeFen", grading},
      {"GuJieRec1", {"SY_GJSY"}},
      {"ShiXianSXXS", {"SY_SXXS"}},
      {"YouJiZhiZSRec", {"SY_YJZ"}},
      {"PengZhangTuPZL", {"SY_PZT"}},
      {"ShouSuoRec", {"SY_PZT"}},
      {"ShenTouBST", {"SY_ST"}},
      {"YSDZKYRec", {"SY_DZKY"}},
      {"hanshuilv", {}},  // names compare exactly
      {"YangPinBeiZhu", {}},
      {"ShiYangHZ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ImportFlagGroup(QString::fromLatin1(c.table)), c.flags) << c.table;

  EXPECT_EQ(TestFlagColumns().size(), 21);
  // Unlike the flag groups, this check ignores case.
  EXPECT_TRUE(IsNeverImported(QStringLiteral("shiyanghz")));
  EXPECT_TRUE(IsNeverImported(QStringLiteral("ShiYangHZXG")));
  EXPECT_TRUE(IsNeverImported(QStringLiteral("GongChengJiaoJie")));
  EXPECT_FALSE(IsNeverImported(QStringLiteral("HanShuiLv")));
  for (const char* t : {"PZTABLE", "ZIDUAN", "DATATABLE", "g_BiaoTou", "g_BiaoLie", "version", "pzversion"})
    EXPECT_TRUE(IsNeverRestoredConfig(QString::fromLatin1(t))) << t;
  EXPECT_FALSE(IsNeverRestoredConfig(QStringLiteral("PERSON")));
}
