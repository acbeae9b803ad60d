/*
 * Checks reading and rewriting of INI-style settings files through the profile functions. The
 * tests lay down exact bytes with writeFile in a temporary folder of their own, call profile with
 * that path, and judge the outcome through the getters or, where line ends and encodings matter,
 * through readFile. Steps inside a test build on one another: later expectations count on the keys
 * and sections that earlier writes left in the same file. The last test forks two processes that
 * write to one file, and reads it only after both have ended.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/profile/Profile.h"

namespace {
// Opened without the Text flag, so the CR and LF bytes of the body reach the disk as given. The
// QFile closes when the function returns, which flushes the bytes before the caller uses the path.
// The name is fixed, so a second call with the same folder would replace the first file.
QString writeFile(const QTemporaryDir& dir, const QByteArray& body) {
  const QString p = dir.filePath(QStringLiteral("PEDA.CFG"));
  QFile f(p);
  f.open(QIODevice::WriteOnly);
  f.write(body);
  return p;
}
// Raw bytes again, without the Text flag, so that a comparison can tell CRLF from LF.
QByteArray readFile(const QString& p) {
  QFile f(p);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}
}  // namespace

TEST(Profile, ReadsWithWindowsSemantics) {
  QTemporaryDir dir;
  // The sample mixes what a reader has to cope with: spaces around the equals sign and behind the
  // value ("dbtype = 0 " must read as "0"), a quoted value, text where a number is expected, and a
  // last section with bare LF line ends.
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
  // A value that starts with digits gives those digits, so 12ab reads as 12 and not as the default
  // 0. A value without leading digits (abc) and a missing key both give the default.
  const IntCase ints[] = {{"GCSY", 5, -1}, {"BAD", 7, 7}, {"PART", 0, 12}, {"none", 3, 3}};
  for (const IntCase& c : ints) EXPECT_EQ(profile::getInt(QStringLiteral("Project"), QString::fromUtf8(c.key), c.def, p), c.expected) << c.key;

  // An empty path and a file that does not exist are no errors for a reader: both give the
  // default.
  EXPECT_EQ(profile::getString(QStringLiteral("dbinfo"), QStringLiteral("dbtype"), QStringLiteral("d"), QString()), QStringLiteral("d"));
  EXPECT_EQ(profile::getString(QStringLiteral("dbinfo"), QStringLiteral("dbtype"), QStringLiteral("d"), dir.filePath("none.cfg")),
            QStringLiteral("d"));
}

TEST(Profile, WriteChangesOnlyItsLineAndCreatesWhatIsMissing) {
  QTemporaryDir dir;
  const QString p = writeFile(dir, "; keep me\r\n[dbinfo]\r\ndbtype=0\r\nOther=1\r\n\r\n[Project]\r\nGCSY=3\r\n");
  // Section and key are given in capitals but must find the existing line. That line keeps its own
  // spelling, dbtype, and only the value changes.
  ASSERT_TRUE(profile::writeString(QStringLiteral("DBINFO"), QStringLiteral("DBTYPE"), QStringLiteral("1"), p));
  // A new key goes behind the last key of its section and before the blank line, so the gap in
  // front of [Project] stays where it was.
  ASSERT_TRUE(profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), QStringLiteral("/库/PEDA.db"), p));
  // A section that does not exist yet is added at the end of the file together with its key.
  ASSERT_TRUE(profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT0"), QStringLiteral("5"), p));
  EXPECT_EQ(readFile(p), QByteArray("; keep me\r\n[dbinfo]\r\ndbtype=1\r\nOther=1\r\ndbgcname=/库/PEDA.db\r\n\r\n"
                                    "[Project]\r\nGCSY=3\r\n[OPEN]\r\nPROJECT0=5\r\n"));

  // A long value is kept whole (no fixed buffer), a line break cannot split it into keys.
  const QString longValue = QString(5000, QLatin1Char('x'));
  ASSERT_TRUE(profile::writeString(QStringLiteral("ZIDUANPEIZHI"), QStringLiteral("HSLRec"), longValue, p));
  EXPECT_EQ(profile::getString(QStringLiteral("ZIDUANPEIZHI"), QStringLiteral("HSLRec"), {}, p), longValue);
  ASSERT_TRUE(profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("a\nGCSY=9"), p));
  EXPECT_EQ(profile::getInt(QStringLiteral("Project"), QStringLiteral("GCSY"), 0, p), 3);

  // Writing to a path without a file creates the file, its section and its key in one call.
  const QString fresh = dir.filePath(QStringLiteral("new.ini"));
  ASSERT_TRUE(profile::writeInt(QStringLiteral("Project"), QStringLiteral("GCSY"), -1, fresh));
  EXPECT_EQ(profile::getInt(QStringLiteral("project"), QStringLiteral("gcsy"), 0, fresh), -1);
  // Unlike reading, which falls back to the default, writing with an empty path has to report
  // failure.
  EXPECT_FALSE(profile::writeString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString()));

  ASSERT_TRUE(profile::deleteKey(QStringLiteral("dbinfo"), QStringLiteral("Other"), p));
  ASSERT_TRUE(profile::deleteSection(QStringLiteral("open"), p));
  // Names come in file order and in the file's spelling: dbtype although it was last written as
  // DBTYPE, then the added dbgcname. Other has been deleted.
  EXPECT_EQ(profile::keyNames(QStringLiteral("dbinfo"), p), (QStringList{"dbtype", "dbgcname"}));
  // OPEN was deleted under the name "open", so deleting ignores case too. ZIDUANPEIZHI comes last
  // because its long value was written after the other sections were there.
  EXPECT_EQ(profile::sectionNames(p), (QStringList{"dbinfo", "Project", "ZIDUANPEIZHI"}));
}

TEST(Profile, LinesTheWriteDoesNotTouchKeepTheirBytes) {
  QTemporaryDir dir;
  // GBK written by another program (土工 = CD C1 B9 A4), LF-only lines, no final line end.
  const QByteArray gbkLine = "SYDW=\xCD\xC1\xB9\xA4\n";
  const QString p = writeFile(dir, "[Project]\r\n" + gbkLine + "; \xB1\xB8\xD7\xA2\n[PRINT]\nRQ=1");
  ASSERT_TRUE(profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("工程"), p));
  ASSERT_TRUE(profile::writeString(QStringLiteral("PRINT"), QStringLiteral("TH"), QStringLiteral("7"), p));
  // Added lines are UTF-8 and end in CRLF even between LF-only neighbours. RQ=1 had no line end
  // and must get one first, or the new key would run into it as RQ=1TH=7.
  EXPECT_EQ(readFile(p), "[Project]\r\n" + gbkLine + "; \xB1\xB8\xD7\xA2\nGCMC=\xE5\xB7\xA5\xE7\xA8\x8B\r\n[PRINT]\nRQ=1\r\nTH=7\r\n");
  // The file now holds a GBK value and a UTF-8 value side by side. One encoding chosen for the
  // whole file could not read both correctly.
  EXPECT_EQ(profile::getString(QStringLiteral("Project"), QStringLiteral("SYDW"), {}, p), QStringLiteral("土工"));
  EXPECT_EQ(profile::getString(QStringLiteral("Project"), QStringLiteral("GCMC"), {}, p), QStringLiteral("工程"));

  // Replacing the GBK key itself writes it anew; the comment keeps its bytes.
  ASSERT_TRUE(profile::writeString(QStringLiteral("Project"), QStringLiteral("SYDW"), QStringLiteral("土工"), p));
  // The new value is UTF-8, but the line keeps the bare LF it had before.
  EXPECT_TRUE(readFile(p).startsWith("[Project]\r\nSYDW=\xE5\x9C\x9F\xE5\xB7\xA5\n"));
  EXPECT_TRUE(readFile(p).contains("; \xB1\xB8\xD7\xA2\n"));
  EXPECT_EQ(profile::getString(QStringLiteral("Project"), QStringLiteral("SYDW"), {}, p), QStringLiteral("土工"));
}

// Two programs writing the shared file at once: every key of both survives,
// and no writer ever leaves a half-written file behind for a reader.
TEST(Profile, TwoWriterProcessesKeepEveryKey) {
  QTemporaryDir dir;
  const QString p = writeFile(dir, "[dbinfo]\r\ndbtype=0\r\n");
  constexpr int kKeys = 150;
  pid_t children[2];
  for (int w = 0; w < 2; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      // The write stands in front of "&& ok", so one failed write does not keep the remaining keys
      // from being tried.
      for (int k = 0; k < kKeys; ++k)
        ok = profile::writeInt(QStringLiteral("W%1").arg(w), QStringLiteral("K%1").arg(k), k, p) && ok;
      ::_exit(ok ? 0 : 1);
    }
    children[w] = pid;
  }
  // Both children must have ended before the file is judged. The status check also counts a child
  // killed by a signal as failed.
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
  }
  // A writer that put back a copy read before the other's latest write would drop that key, and
  // the count would fall below 150. The default -1 cannot be mistaken for a stored value, since
  // those run from 0 to 149.
  for (int w = 0; w < 2; ++w) {
    const QString section = QStringLiteral("W%1").arg(w);
    EXPECT_EQ(profile::keyNames(section, p).size(), kKeys) << section.toStdString();
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(profile::getInt(section, QStringLiteral("K%1").arg(k), -1, p), k);
  }
  EXPECT_EQ(profile::getInt(QStringLiteral("dbinfo"), QStringLiteral("dbtype"), -1, p), 0);
  // The lock file beside the settings file must be gone once the writers are done.
  EXPECT_FALSE(QFile::exists(p + QStringLiteral(".lock")));
}
