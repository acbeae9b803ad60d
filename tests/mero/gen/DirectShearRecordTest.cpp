/*
 * Follows one direct shear project from stored rows to the finished record: values are read per
 * specimen, laid out as a header table, and written with the grid's pictures as RTF, which is then
 * parsed back and checked. The single test carries its state along, so the order of its steps
 * matters. The rows go in before they are read, the runs found in the grid decide which specimen a
 * page belongs to, and the picture files must exist before the writer is called, since it removes
 * them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "mero/core/CTableModel.h"
#include "mero/gen/DirectShearRecord.h"
#include "mero/gen/GenFixture.h"
#include "platform/draw/RtfReader.h"
#include "support/TempHome.h"

namespace {

// Stores one shear result, c in ZJ_MJNJL and phi in ZJ_MJMCJ, and with gujie also a row in
// ZhiJianGujieRec. Result columns not named here keep the schema's default.
void shearRows(CADODataBase& db, const QString& zkbh, const QString& sybh, const QVariant& c, const QVariant& phi,
               bool gujie) {
  genfix::exec(db, QStringLiteral("INSERT INTO ZhiJian (GCSY, ZKBH, SYBH, ZJ_MJNJL, ZJ_MJMCJ, ZJ_SYDATE, ZJ_SYFZR) "
                                  "VALUES (1,?,?,?,?,'2024-6-1','张三')"),
               {zkbh, sybh, c, phi});
  if (gujie)
    genfix::exec(db, QStringLiteral("INSERT INTO ZhiJianGujieRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYXH) VALUES (1,?,?,'慢剪',1)"),
                 {zkbh, sybh});
}

}  // namespace

TEST(DirectShearRecord, HeadersAndRunsPerSpecimen) {
  TempHome home;
  CADODataBase project;
  ASSERT_TRUE(project.Open(home.projectDb()));
  // The project's specimens ZK1 - 1, ZK1 - 2 and ZK2 - 1; ZK9 - 1 is none of them.
  genfix::addSpecimen(project, 1, QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("ZK"), 1, 1.0);
  genfix::addSpecimen(project, 1, QStringLiteral("ZK1"), QStringLiteral("2"), QStringLiteral("ZK"), 1, 2.0);
  genfix::addSpecimen(project, 1, QStringLiteral("ZK2"), QStringLiteral("1"), QStringLiteral("ZK"), 2, 1.0);
  shearRows(project, QStringLiteral("ZK1"), QStringLiteral("1"), 12.34, 25.06, true);
  shearRows(project, QStringLiteral("ZK1"), QStringLiteral("2"), 10.0, 20.0, false);  // no consolidation row
  // Only two result rows exist, so SYBH = '1' is enough to pick ZK1 - 1.
  genfix::exec(project, QStringLiteral("UPDATE ZhiJian SET ZJ_KJNJL = ? WHERE SYBH = '1'"), {std::nan("")});
  ReadOnlyDatabase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  ShearHeader h;
  ASSERT_TRUE(ReadShearHeader(db, 1, {QStringLiteral("ZK1"), QStringLiteral("1")}, &h));
  // Values are printed with one decimal: 12.34 becomes 12.3 and 25.06 rounds up to 25.1.
  EXPECT_EQ(h.values[0], QStringLiteral("12.3kPa"));
  EXPECT_EQ(h.values[1], QStringLiteral("25.1°"));
  EXPECT_EQ(h.values[2], QString());  // no NaN reaches the record
  EXPECT_EQ(h.values[4], QString());
  EXPECT_EQ(h.tester, QStringLiteral("张三"));
  // Sheared without consolidation rows: its results and staff all the same.
  ASSERT_TRUE(ReadShearHeader(db, 1, {QStringLiteral("ZK1"), QStringLiteral("2")}, &h));
  EXPECT_EQ(h.values[0], QStringLiteral("10.0kPa"));
  EXPECT_EQ(h.values[1], QStringLiteral("20.0°"));
  EXPECT_EQ(h.date, QStringLiteral("2024-6-1"));
  EXPECT_EQ(h.tester, QStringLiteral("张三"));
  // No result row at all: every value empty.
  ASSERT_TRUE(ReadShearHeader(db, 1, {QStringLiteral("ZK9"), QStringLiteral("1")}, &h));
  // h still held ZK1 - 2's values before this call, so the empty texts show that a read clears
  // what it does not find.
  EXPECT_EQ(h.values[0], QString());
  EXPECT_EQ(h.date, QString());

  // Each method's line by its own symbols.
  h.values[0] = QStringLiteral("10.0kPa");
  const CEasyTableWnd t = MakeShearHeaderTable(QStringLiteral("江北水厂二期"), QStringLiteral("ZK1 - 1"), h);
  EXPECT_EQ(t.GetRowCount(), 6);
  EXPECT_EQ(t.Positions(), (std::vector<int>{0, 80, 176, 206, 294, 394}));  // 12 bytes: 96 units
  const char* labels[][2] = {{"慢剪Cs ", "慢剪φs "}, {"快剪Cq ", "快剪φq "}, {"固结快剪Ccq ", "固结快剪φcq "}};
  // Rows count from 1: r = 0 to 2 looks at rows 4 to 6, the last three of the six.
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(t.GetText(4 + r, 1), QString::fromUtf8(labels[r][0]));
    EXPECT_EQ(t.GetText(4 + r, 4), QString::fromUtf8(labels[r][1]));
  }
  EXPECT_EQ(t.GetText(4, 2), QStringLiteral("10.0kPa"));
  EXPECT_EQ(t.GetCell(2, 2)->m_nValueFlag, 1);
  EXPECT_EQ(t.GetCell(2, 1)->m_nValueFlag, 0);

  // Runs of the grid's rows: the second specimen has none, a stranger's rows belong to no one.
  CTableModel m;
  m.SetColumnCount(2);
  m.Column(1)->m_strKey = QStringLiteral("ZKBH");
  m.Column(2)->m_strKey = QStringLiteral("SYBH");
  for (const char* r : {"ZK1/1", "zk1/1", "ZK1/3", "ZK2/1", "ZK2/1"}) {
    const QStringList p = QString::fromLatin1(r).split(QLatin1Char('/'));
    m.Column(1)->AddValue(p.at(0), 0);
    m.Column(2)->AddValue(p.at(1), 0);
  }
  // The row count is kept apart from the columns' values, so it is set by hand to the five values
  // added to each.
  m.m_nRows = 5;
  const SpecimenList chosen{{QStringLiteral("ZK1"), QStringLiteral("1")},
                            {QStringLiteral("ZK1"), QStringLiteral("2")},
                            {QStringLiteral("ZK2"), QStringLiteral("1")}};
  // zk1/1 differs from ZK1/1 only in case and joins its run of 2. ZK1/3 was not chosen and forms a
  // run of 1 with index -1. The two ZK2/1 rows form a run of 2 with index 2, the place of ZK2 - 1
  // in the chosen list.
  const SpecimenRuns runs = FindSpecimenRuns(m, chosen);
  EXPECT_EQ(runs.rows, (QVector<int>{2, 1, 2}));
  EXPECT_EQ(runs.specimen, (QVector<int>{0, -1, 2}));

  // The record: three pages, the second without a picture.
  const QString dir = home.file(QStringLiteral("out"));
  QDir().mkpath(dir);
  RunPages pages;
  for (int i = 0; i < 3; ++i) {
    const QString f = dir + QStringLiteral("/p%1.png").arg(i);
    QImage img(300, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.save(f, "PNG");
    pages.files << f;
    pages.sizes << QSize(15000, 5000);
    // Page i shows run i, so page 0 leads to specimen 0, page 1 to -1 and page 2 to specimen 2.
    pages.pageRuns << i;
  }
  const QString path = dir + QStringLiteral("/直剪试验记录.rtf");
  ASSERT_TRUE(WriteDirectShearRtf(path, db, 1, QStringLiteral("江北水厂二期"), chosen, runs, pages));
  if (!qEnvironmentVariableIsEmpty("PEDA_SCREENSHOTS"))
    QFile::copy(path, qEnvironmentVariable("PEDA_SCREENSHOTS") + QStringLiteral("/direct_shear_record.rtf"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_EQ(bytes.count("\\pict"), 2);  // ZK1 - 1 and ZK2 - 1
  // Two breaks part three pages: ZK1 - 2 has its page although no run is its own.
  EXPECT_EQ(bytes.count("\\page"), 2);
  draw::RtfDocument doc;
  ASSERT_TRUE(draw::parseRtf(bytes, &doc));
  const QString text = doc.plainText();
  EXPECT_EQ(text.count(QStringLiteral("直剪试验记录")), 3);
  EXPECT_TRUE(text.contains(QStringLiteral("12.3kPa")));
  EXPECT_TRUE(text.contains(QStringLiteral("ZK1 - 2")));
  EXPECT_TRUE(text.contains(QStringLiteral("20.0°")));  // ZK1 - 2's, without consolidation rows
  EXPECT_TRUE(text.contains(QStringLiteral("慢剪φs")));
  // The picture of page 1 is removed too, although it belonged to no chosen specimen and was not
  // printed.
  for (const QString& p : pages.files) EXPECT_FALSE(QFile::exists(p));
}
