/*
 * Checks how a printed test record is made, from its text widths to the finished RTF file. The
 * heading is laid out in GBK byte widths, its staff and date come from the project database for
 * the chosen specimens, and the page pictures are scaled to fit below it. The tests share no
 * state. Writing a record uses up its page pictures, whether it succeeds or fails, so they are
 * drawn anew before each call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "mero/gen/GenFixture.h"
#include "mero/gen/RecordRtf.h"
#include "platform/draw/Rtf.h"
#include "platform/draw/RtfReader.h"
#include "support/TempHome.h"

namespace {

QString joined(const QVector<TitleSegment>& line) {
  QString s;
  for (const TitleSegment& t : line) s += t.text;
  return s;
}

// Returns the path so that a call can stand inside a page list. The fill is needed because a new
// QImage has uninitialised pixels.
QString writePng(const QString& path, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.save(path, "PNG");
  return path;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(RecordRtf, TextLengthsAreGbkBytes) {
  EXPECT_EQ(GbkLength(QStringLiteral("含水率 12")), 9);
  EXPECT_EQ(MakeSpaces(0), QString());
  // Centring subtracts the text from the page width and can go below zero on a narrow page, so a
  // negative count has to give no blanks.
  EXPECT_EQ(MakeSpaces(-3), QString());
  EXPECT_EQ(MakeSpaces(3), QStringLiteral("   "));
  // Widths count 2 for a Chinese character and 1 for an ASCII one: 张三 is 4 and gets 6 blanks to
  // reach 10. Text that is too wide is not cut, so the six characters (12) stay whole in a width
  // of 10.
  struct Case {
    const char* in;
    int width;
    const char* out;
  } cases[] = {{"张三", 10, "张三      "}, {"", 3, "   "}, {"一二三四五六", 10, "一二三四五六"}, {"abc", 3, "abc"}};
  for (const Case& c : cases) {
    QString s = QString::fromUtf8(c.in);
    PadToWidth(&s, c.width);
    EXPECT_EQ(s, QString::fromUtf8(c.out)) << c.in;
  }
}

TEST(RecordRtf, TitleBlockLayout) {
  RecordStaff staff;
  staff.date = QStringLiteral("2024-3-7");
  staff.tester = QStringLiteral("张三");
  // 19000 (0.01 mm): T24 = 84, T28 = 68.
  const RecordTitleBlock b = MakeRecordTitleBlock(QStringLiteral("含水率试验记录"), 19000, QStringLiteral("某小区"),
                                                  QStringLiteral("P-01"), staff);
  EXPECT_EQ(b.titleLine, MakeSpaces((68 - 14) / 2) + QStringLiteral("含水率试验记录"));
  ASSERT_EQ(b.lines.size(), 3);
  // Indent (84 - 9 - 30 - 6 - 10) / 2 = 14; name padded to 15, filler to 30.
  EXPECT_EQ(joined(b.lines.at(0)), MakeSpaces(14) + QStringLiteral("工程名称 某小区") + MakeSpaces(9 + 15) +
                                       QStringLiteral("试验者 张三") + MakeSpaces(6));
  // The segments run: indent with label, underlined value, filler with the second label, second
  // value. The padding to 15 belongs to the value and is underlined with it; the filler is not.
  EXPECT_TRUE(b.lines.at(0).at(1).underline);
  EXPECT_EQ(b.lines.at(0).at(1).text, QStringLiteral("某小区") + MakeSpaces(9));
  // A missing checker: ten underlined blanks.
  EXPECT_EQ(b.lines.at(2).at(3).text, MakeSpaces(10));
  EXPECT_TRUE(b.lines.at(2).at(3).underline);

  // A 34-byte name widens the left column: no filler after it, 34 - 15 after the number.
  const QString name = QStringLiteral("一二三四五六七八九十一二三四五六七");
  ASSERT_EQ(GbkLength(name), 34);
  const RecordTitleBlock w = MakeRecordTitleBlock(QStringLiteral("含水率试验记录"), 19000, name, QStringLiteral("P-01"), staff);
  EXPECT_EQ(w.lines.at(0).at(2).text, QStringLiteral("试验者 "));
  // The number is padded to 15, and 15 + 19 = 34 is the width of the name above, so the right-hand
  // labels stay in one column.
  EXPECT_EQ(w.lines.at(1).at(2).text, MakeSpaces(19) + QStringLiteral("计算者 "));
  EXPECT_EQ(w.lines.at(0).at(0).text, MakeSpaces((84 - 9 - 34 - 6 - 10) / 2) + QStringLiteral("工程名称 "));
  // A narrow page: the title without leading blanks.
  const RecordTitleBlock n = MakeRecordTitleBlock(QStringLiteral("含水率试验记录"), 3000, QString(), QString(), staff);
  EXPECT_EQ(n.titleLine, QStringLiteral("含水率试验记录"));
  EXPECT_EQ(n.lines.at(0).at(0).text, QStringLiteral("工程名称 "));
}

TEST(RecordRtf, StaffComeFromTheChosenSpecimens) {
  TempHome home;
  CADODataBase project;
  ASSERT_TRUE(project.Open(home.projectDb()));
  genfix::fillMoistureProject(project);
  ReadOnlyDatabase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  RecordStaff s;
  // 2024-3-12 is later than 2024-3-7 (a text comparison would say otherwise).
  ASSERT_TRUE(ReadRecordStaff(db, QStringLiteral("HanShuiLiang"), 1,
                              {{QStringLiteral("ZK1"), QStringLiteral("1")}, {QStringLiteral("ZK1"), QStringLiteral("2")}}, &s));
  EXPECT_EQ(s.date, QStringLiteral("2024-3-12"));
  EXPECT_EQ(s.tester, QStringLiteral("王五"));
  // The project's latest test (ZK3, 2025) and project 2 are not among the chosen.
  ASSERT_TRUE(ReadRecordStaff(db, QStringLiteral("HanShuiLiang"), 1, {{QStringLiteral("ZK1"), QStringLiteral("1")}}, &s));
  EXPECT_EQ(s.date, QStringLiteral("2024-3-7"));
  EXPECT_EQ(s.checker, QStringLiteral("          "));
  // A specimen without matching rows is no error: the read succeeds and puts blanks into the same
  // s that the earlier reads filled.
  ASSERT_TRUE(ReadRecordStaff(db, QStringLiteral("HanShuiLiang"), 1, {{QStringLiteral("ZK9"), QStringLiteral("1")}}, &s));
  EXPECT_EQ(s.tester, QStringLiteral("          "));
  EXPECT_FALSE(ReadRecordStaff(db, QStringLiteral("KeFenSX"), 1, {}, &s));
  // With the table gone the read has to fail, unlike the case of no matching rows above, so that a
  // caller can tell an unreadable project from a record with blank names.
  project.Execute(QStringLiteral("ALTER TABLE HanShuiLv RENAME TO HanShuiLvOld"));
  db.Open(home.projectDb());
  EXPECT_FALSE(ReadRecordStaff(db, QStringLiteral("HanShuiLiang"), 1, {}, &s));
}

TEST(RecordRtf, WritesPagesAndKeepsThePreviousRecordOnFailure) {
  TempHome home;
  const QString dir = home.file(QStringLiteral("out"));
  QDir().mkpath(dir);
  const QString path = dir + QStringLiteral("/含水率试验记录.rtf");
  RecordStaff staff;
  staff.tester = QStringLiteral("张三");
  QStringList pages = {writePng(dir + QStringLiteral("/0.png"), 400, 300), writePng(dir + QStringLiteral("/1.png"), 400, 100)};
  ASSERT_TRUE(WriteRecordRtf(path, pages, {QSize(15000, 11000), QSize(15000, 4000)}, QStringLiteral("含水率试验记录"),
                             QStringLiteral("某小区"), QStringLiteral("P-01"), &staff));
  const QByteArray first = readAll(path);
  EXPECT_EQ(first.count("\\pict"), 2);
  EXPECT_EQ(first.count("\\page"), 1);  // the record does not end with an empty page
  EXPECT_FALSE(QFile::exists(pages.at(0)));
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
  draw::RtfDocument doc;
  // The text is read back through the parser, since Chinese characters in RTF are normally escaped
  // and a search of the raw bytes could miss them.
  ASSERT_TRUE(draw::parseRtf(first, &doc));
  const QString text = doc.plainText();
  EXPECT_EQ(text.count(QStringLiteral("含水率试验记录")), 2);
  EXPECT_TRUE(text.contains(QStringLiteral("张三")));

  // The second picture is missing: the previous record stays, the first picture goes.
  pages = {writePng(dir + QStringLiteral("/0.png"), 400, 300), dir + QStringLiteral("/missing.png")};
  QString error;
  EXPECT_FALSE(WriteRecordRtf(path, pages, {QSize(15000, 11000), QSize(15000, 4000)}, QStringLiteral("X"), QString(),
                              QString(), &staff, &error));
  EXPECT_EQ(readAll(path), first);
  EXPECT_FALSE(QFile::exists(pages.at(0)));
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));

  // A record whose folder is a file: the cause is told in words, not in the system's English.
  const QString blocker = dir + QStringLiteral("/不是文件夹");
  {
    // The inner scope closes the file before the writer runs. Being a plain file, it can't hold
    // the record that is to be written below it.
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  pages = {writePng(dir + QStringLiteral("/0.png"), 400, 300)};
  // The message of the failure above must go, or a stale text could decide the checks below.
  error.clear();
  EXPECT_FALSE(WriteRecordRtf(blocker + QStringLiteral("/记录.rtf"), pages, {QSize(15000, 11000)}, QStringLiteral("X"),
                              QString(), QString(), &staff, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("文件夹不存在"))) << error.toStdString();
  EXPECT_FALSE(error.contains(QStringLiteral("directory"), Qt::CaseInsensitive)) << error.toStdString();

  // Wide pictures take a landscape page; too large ones are scaled down.
  bool landscape = false;
  EXPECT_EQ(RecordPictureSize(QSize(15000, 10000), &landscape), QSizeF(15000, 10000));
  EXPECT_FALSE(landscape);
  EXPECT_EQ(RecordPictureSize(QSize(55400, 10000), &landscape), QSizeF(27700, 5000));
  EXPECT_TRUE(landscape);
}

// Every page of a record is printed at one scale: the one the largest page
// needs, whichever page that is.
TEST(RecordRtfLayout, EveryPageOfARecordAtOneScale) {
  // The height limit is 27700 - 3500 = 24200. In the second case 24200 / 28000 is about 0.864, and
  // the second page, which would fit unscaled, shrinks with the first to about 15557 by 7779. In
  // the third the last page sets the scale, 24200 / 30250 = 0.8. In the fourth the width decides:
  // 27700 / 55400 = 0.5.
  const struct {
    const char* name;
    QVector<QSize> pages;
    double scale;
  } cases[] = {
      {"all fit", {QSize(15000, 11000), QSize(15000, 4000)}, 1.0},
      {"the fuller first page too high", {QSize(18000, 28000), QSize(18000, 9000)}, (27700.0 - 3500.0) / 28000},
      {"the last page too high", {QSize(18000, 9000), QSize(18000, 24200 * 1.25)}, 0.8},
      {"one page too wide for landscape", {QSize(55400, 10000), QSize(20000, 10000)}, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRTF rtf;
    double width = 0;
    const QVector<QSizeF> sizes = LayOutRecordPictures(rtf, c.pages, int(c.pages.size()), &width);
    ASSERT_EQ(sizes.size(), c.pages.size());
    for (int i = 0; i < sizes.size(); ++i) {
      EXPECT_NEAR(sizes[i].width(), c.pages[i].width() * c.scale, 0.01) << i;
      EXPECT_NEAR(sizes[i].height(), c.pages[i].height() * c.scale, 0.01) << i;
    }
    // The width handed back is that of the first page; the last case tells the two apart, with
    // pages 27700 and 10000 wide.
    EXPECT_NEAR(width, sizes.first().width(), 0.01);
  }
}
