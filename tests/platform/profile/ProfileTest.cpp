#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/profile/Profile.h"

namespace {
QString writeFile(const QTemporaryDir& dir, const QByteArray& body) {
  const QString p = dir.filePath(QStringLiteral("PEDA.CFG"));
  QFile f(p);
  f.open(QIODevice::WriteOnly);
  f.write(body);
  return p;
}
QByteArray readFile(const QString& p) {
  QFile f(p);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}
}  // namespace

TEST(Profile, ReadsWithWindowsSemantics) {
  QTemporaryDir dir;
  const QString p = writeFile(dir,
                              "; comment\r\n[dbinfo]\r\ndbtype = 0 \r\nDBGCNAME=/x/PEDA.db\r\n\r\n"
                              "[Project]\r\nGCMC=\"土工 工程\"\r\nGCSY=-1\r\nBAD=abc\r\nPART=12ab\r\n[XUANXIANG]\nJOBT=1\n");
  struct Case { const char* section; const char* key; const char* def; QString expected; };
  const Case cases[] = {
      {"dbinfo", "dbtype", "x", QStringLiteral("0")},
      {"DBINFO", "dbgcname", "", QStringLiteral("/x/PEDA.db")},       // both names case-insensitive
      {"Project", "GCMC", "", QStringLiteral("土工 工程")},            // quotes dropped, UTF-8
      {"Project", "missing", "默认", QStringLiteral("默认")},
      {"nosection", "GCSY", "d", QStringLiteral("d")},
      {"xuanxiang", "jobt", "", QStringLiteral("1")},                   // LF-only lines
  };
  for (const Case& c : cases)
    EXPECT_EQ(profile::getString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.def), p), c.expected)
        << c.section << "/" << c.key;

  struct IntCase { const char* key; int def; int expected; };
  const IntCase ints[] = {{"GCSY", 5, -1}, {"BAD", 7, 7}, {"PART", 0, 12}, {"none", 3, 3}};
  for (const IntCase& c : ints) EXPECT_EQ(profile::getInt(QStringLiteral("Project"), QString::fromUtf8(c.key), c.def, p), c.expected) << c.key;

  EXPECT_EQ(profile::getString(QStringLiteral("dbinfo"), QStringLiteral("dbtype"), QStringLiteral("d"), QString()), QStringLiteral("d"));
  EXPECT_EQ(profile::getString(QStringLiteral("dbinfo"), QStringLiteral("dbtype"), QStringLiteral("d"), dir.filePath("none.cfg")),
            QStringLiteral("d"));
}

TEST(Profile, WriteChangesOnlyItsLineAndCreatesWhatIsMissing) {
  QTemporaryDir dir;
  const QString p = writeFile(dir, "; keep me\r\n[dbinfo]\r\ndbtype=0\r\nOther=1\r\n\r\n[Project]\r\nGCSY=3\r\n");
  ASSERT_TRUE(profile::writeString(QStringLiteral("DBINFO"), QStringLiteral("DBTYPE"), QStringLiteral("1"), p));
  ASSERT_TRUE(profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), QStringLiteral("/库/PEDA.db"), p));
  ASSERT_TRUE(profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT0"), QStringLiteral("5"), p));
  EXPECT_EQ(readFile(p), QByteArray("; keep me\r\n[dbinfo]\r\ndbtype=1\r\nOther=1\r\ndbgcname=/库/PEDA.db\r\n\r\n"
                                    "[Project]\r\nGCSY=3\r\n[OPEN]\r\nPROJECT0=5\r\n"));

  // A long value is kept whole (no fixed buffer), a line break cannot split it into keys.
  const QString longValue = QString(5000, QLatin1Char('x'));
  ASSERT_TRUE(profile::writeString(QStringLiteral("ZIDUANPEIZHI"), QStringLiteral("HSLRec"), longValue, p));
  EXPECT_EQ(profile::getString(QStringLiteral("ZIDUANPEIZHI"), QStringLiteral("HSLRec"), {}, p), longValue);
  ASSERT_TRUE(profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("a\nGCSY=9"), p));
  EXPECT_EQ(profile::getInt(QStringLiteral("Project"), QStringLiteral("GCSY"), 0, p), 3);

  const QString fresh = dir.filePath(QStringLiteral("new.ini"));
  ASSERT_TRUE(profile::writeInt(QStringLiteral("Project"), QStringLiteral("GCSY"), -1, fresh));
  EXPECT_EQ(profile::getInt(QStringLiteral("project"), QStringLiteral("gcsy"), 0, fresh), -1);
  EXPECT_FALSE(profile::writeString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString()));

  ASSERT_TRUE(profile::deleteKey(QStringLiteral("dbinfo"), QStringLiteral("Other"), p));
  ASSERT_TRUE(profile::deleteSection(QStringLiteral("open"), p));
  EXPECT_EQ(profile::keyNames(QStringLiteral("dbinfo"), p), (QStringList{"dbtype", "dbgcname"}));
  EXPECT_EQ(profile::sectionNames(p), (QStringList{"dbinfo", "Project", "ZIDUANPEIZHI"}));
}
