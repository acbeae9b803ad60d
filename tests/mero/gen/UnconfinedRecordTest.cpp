/*
 * Checks the unconfined compression record at two levels: first the formatted values worked out
 * from a specimen's measurements, then a whole RTF written from database rows and grid page
 * pictures. The second test stores the rows through one connection, hands the writer another,
 * read-only one on the same database, and parses the result back to count pages, pictures and
 * headings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "mero/gen/GenFixture.h"
#include "mero/gen/UnconfinedRecord.h"
#include "platform/draw/RtfReader.h"
#include "support/TempHome.h"

TEST(UnconfinedRecord, DiametersAreaMassAndDensity) {
  using F = std::optional<float>;
  // The mean diameter weights the middle twice: (3.91 + 2 * 3.91 + 3.89) / 4 = 3.905. Area and
  // mass come from that unrounded mean, 11.977 cm^2 and 11.977 * 8.0 * 1.95 = 186.83 g; the
  // printed 3.91 would give 12.01 cm^2. A diameter of 0 counts as not measured, so top and bottom
  // alone average to 3.90.
  const struct {
    const char* what;
    F top, middle, bottom, rho, h0;
    const char* d;
    const char* a;
    const char* m;
  } cases[] = {
      {"three diameters", 3.91f, 3.91f, 3.89f, 1.95f, 8.0f, "3.91cm", "11.98cm^2", "186.83g"},
      {"the middle alone", F(), 3.90f, F(), F(), 8.0f, "3.90cm", "11.95cm^2", ""},
      {"top and bottom", 3.80f, 0.0f, 4.00f, 1.9f, F(), "3.90cm", "11.95cm^2", ""},
      {"none", F(), 0.0f, F(), 1.9f, 8.0f, "", "", ""},
  };
  for (const auto& c : cases) {
    UnconfinedInputs in;
    in.top = c.top;
    in.middle = c.middle;
    in.bottom = c.bottom;
    in.density = c.rho;
    in.h0 = c.h0;
    in.qu = 85.234f;
    in.sensitivity = 3.1f;
    const UnconfinedValues v = ComputeUnconfinedValues(in);
    EXPECT_EQ(v.diameter, QString::fromLatin1(c.d)) << c.what;
    EXPECT_EQ(v.area, QString::fromLatin1(c.a)) << c.what;
    EXPECT_EQ(v.mass, QString::fromLatin1(c.m)) << c.what;
    // Density is printed only along with the mass: in the top and bottom case 1.9 is given, but
    // without a height both stay empty.
    EXPECT_EQ(v.density.isEmpty(), QString::fromLatin1(c.m).isEmpty()) << c.what;
    EXPECT_EQ(v.qu, QStringLiteral("85.23kPa"));
    EXPECT_EQ(v.sensitivity, QStringLiteral("3.10"));
    EXPECT_EQ(v.quRemoulded, QString());
  }
}

TEST(UnconfinedRecord, PagesPerSpecimenFromTheGridsRows) {
  TempHome home;
  CADODataBase project;
  ASSERT_TRUE(project.Open(home.projectDb()));
  for (const char* sybh : {"1", "2"})
    genfix::addSpecimen(project, 1, QStringLiteral("ZK1"), QLatin1String(sybh), QStringLiteral("ZK"), 1, 1.0);
  genfix::exec(project, QStringLiteral("INSERT INTO WuCeKangYa (GCSY, ZKBH, SYBH, WC_YZWCKYQD, WC_SYFZR) VALUES (1,'ZK1','1',85.2,'张三')"));
  genfix::exec(project, QStringLiteral("INSERT INTO WuCeKangYaShiYangRec (GCSY, ZKBH, SYBH, WC_TYLX, WC_CSGD, WC_SBZJ, WC_ZBZJ, "
                                       "WC_XBZJ) VALUES (1,'ZK1','1',0,8.0,3.91,3.91,3.89)"));
  ReadOnlyDatabase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  const SpecimenList chosen{{QStringLiteral("ZK1"), QStringLiteral("1")}, {QStringLiteral("ZK1"), QStringLiteral("2")}};
  // ZK1 - 1 on two grid pages, ZK1 - 2 without rows.
  SpecimenRuns runs;
  // One run of 12 rows, belonging to chosen[0]; both pictures below point to this run 0.
  runs.rows = {12};
  runs.specimen = {0};
  const QString dir = home.file(QStringLiteral("out"));
  QDir().mkpath(dir);
  RunPages pages;
  for (int i = 0; i < 2; ++i) {
    const QString f = dir + QStringLiteral("/p%1.png").arg(i);
    QImage img(300, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.save(f, "PNG");
    pages.files << f;
    pages.sizes << QSize(15000, 5000);
    pages.pageRuns << 0;
  }
  const QString path = dir + QStringLiteral("/无侧限抗压试验记录.rtf");
  ASSERT_TRUE(WriteUnconfinedRtf(path, db, 1, QStringLiteral("江北水厂二期"), chosen, runs, pages));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_EQ(bytes.count("\\pict"), 2);
  // Breaks stand between pages, so two of them separate the two grid pages and the page of the
  // specimen without rows.
  EXPECT_EQ(bytes.count("\\page"), 2);  // three pages
  draw::RtfDocument doc;
  ASSERT_TRUE(draw::parseRtf(bytes, &doc));
  const QString text = doc.plainText();
  EXPECT_EQ(text.count(QStringLiteral("无侧限抗压强度试验记录")), 3);
  EXPECT_EQ(text.count(QStringLiteral("3.91cm")), 2);  // on both pages of ZK1 - 1
  EXPECT_TRUE(text.contains(QStringLiteral("85.20kPa")));
  EXPECT_TRUE(text.contains(QStringLiteral("ZK1 - 2")));
  // The writer deletes the page pictures once they are embedded, so a caller can't use them again.
  for (const QString& p : pages.files) EXPECT_FALSE(QFile::exists(p));
}
