/*
 * Checks how a consolidation specimen's header data is read and laid out, and how specimens and
 * their grid pictures become one RTF record. Both tests open a temporary project database, write
 * blank PNG files and describe them in a ConsolidationGrids, where pages hold file, size and run
 * number and runs hold the row count and the specimen. WriteConsolidationRtf turns this into a
 * document, which is read back to compare its pictures, page breaks, texts and printed sizes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "mero/gen/ConsolidationRecord.h"
#include "mero/gen/GenFixture.h"
#include "platform/draw/RtfReader.h"
#include "support/TempHome.h"

TEST(ConsolidationRecord, HeaderTableAndPicturesPerSpecimen) {
  TempHome home;
  CADODataBase project;
  ASSERT_TRUE(project.Open(home.projectDb()));
  for (const char* sybh : {"1", "2", "3"})
    genfix::addSpecimen(project, 1, QStringLiteral("ZK1"), QLatin1String(sybh), QStringLiteral("ZK"), 1, 1.0);
  genfix::exec(project, QStringLiteral("INSERT INTO GuJie (GCSY, ZKBH, SYBH, GJ_YQBH, GJ_CSYL, GJ_SYGD, GJ_SYQKXB, GJ_TLBZ, "
                                       "GJ_SYDATE, GJ_SYFZR) VALUES (1,'ZK1','1','GJ-03',48.5,20.0,0.8125,2.71,'2024-7-2','张三')"));
  ReadOnlyDatabase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  ConsolidationHeader h;
  // The key is given in lower case while the row holds 'ZK1', so the lookup must ignore case.
  ASSERT_TRUE(ReadConsolidationHeader(db, 1, {QStringLiteral("zk1"), QStringLiteral("1")}, &h));
  EXPECT_EQ(h.pressure, QStringLiteral("48.50kPa"));
  EXPECT_EQ(h.height, QStringLiteral("20.00mm"));
  // 0.8125 is exact in binary, so this pins the rounding of a tie: upwards to 0.813, where
  // half-to-even would give 0.812.
  EXPECT_EQ(h.voidRatio, QStringLiteral("0.813"));
  EXPECT_EQ(h.gravity, QStringLiteral("2.71"));
  EXPECT_EQ(h.checker, QString());
  // 10 bytes of name: column 2 stays 80 units, P7 = 512; 12 bytes widen it to 96.
  EXPECT_EQ(MakeConsolidationHeaderTable(QStringLiteral("江北水厂二"), QStringLiteral("ZK1 - 1"), h).Positions().at(7), 512);
  // Six characters of two bytes each make 12 bytes; at 8 units a byte that is 96, while the 10
  // bytes above just fill the 80.
  const CEasyTableWnd wide = MakeConsolidationHeaderTable(QStringLiteral("江北水厂二期"), QStringLiteral("ZK1 - 1"), h);
  EXPECT_EQ(wide.Positions().at(2) - wide.Positions().at(1), 96);
  EXPECT_EQ(wide.GetText(4, 4), QStringLiteral("试验前孔隙比e。"));
  EXPECT_EQ(wide.GetCell(3, 2)->m_nValueFlag, 1);

  // ZK1 - 1 has moisture, density and load steps; ZK1 - 2 load steps only; ZK1 - 3 nothing.
  const QString dir = home.file(QStringLiteral("out"));
  QDir().mkpath(dir);
  ConsolidationGrids grids;
  // owners[g][k] is the position in the chosen list of the specimen that picture k of grid g
  // shows.
  const QVector<QVector<int>> owners = {{0}, {0}, {0, 1}};
  for (int g = 0; g < 3; ++g) {
    for (int k = 0; k < owners[g].size(); ++k) {
      const QString f = dir + QStringLiteral("/g%1p%2.png").arg(g).arg(k);
      QImage img(200, 80, QImage::Format_RGB32);
      img.fill(Qt::white);
      img.save(f, "PNG");
      grids.pages[g].files << f;
      grids.pages[g].sizes << QSize(8000, 3000);
      grids.pages[g].pageRuns << k;
      grids.runs[g].rows << 2;
      grids.runs[g].specimen << owners[g][k];
    }
  }
  const SpecimenList chosen{{QStringLiteral("ZK1"), QStringLiteral("1")},
                            {QStringLiteral("ZK1"), QStringLiteral("2")},
                            {QStringLiteral("ZK1"), QStringLiteral("3")}};
  const QString path = dir + QStringLiteral("/固结试验记录.rtf");
  ASSERT_TRUE(WriteConsolidationRtf(path, db, 1, QStringLiteral("江北水厂二期"), chosen, grids));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // One picture each from grids 0 and 1 and two from grid 2.
  EXPECT_EQ(bytes.count("\\pict"), 4);
  EXPECT_EQ(bytes.count("\\page"), 2);  // no break after the last specimen
  draw::RtfDocument doc;
  ASSERT_TRUE(draw::parseRtf(bytes, &doc));
  const QString text = doc.plainText();
  // The title block appears for ZK1 - 3 too, although it has no picture.
  EXPECT_EQ(text.count(QStringLiteral("固结试验记录总表")), 3);
  EXPECT_TRUE(text.contains(QStringLiteral("48.50kPa")));
  EXPECT_TRUE(text.contains(QStringLiteral("ZK1 - 3")));
  // A successful write also deletes the picture files it was given.
  for (const RunPages& p : grids.pages)
    for (const QString& file : p.files) EXPECT_FALSE(QFile::exists(file));
}

// Every picture of a consolidation record is printed at one scale, the one
// its largest picture needs, whichever grid and specimen that picture shows.
TEST(ConsolidationRecord, EveryPictureOfTheRecordAtOneScale) {
  TempHome home;
  ReadOnlyDatabase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  const QString dir = home.file(QStringLiteral("out"));
  QDir().mkpath(dir);
  // ZK1 - 1's moisture, density and load steps, then ZK1 - 2's load steps,
  // in the record's order; a portrait page is 190 mm wide and 277 mm high,
  // less 35 mm for the title block.
  const struct {
    const char* name;
    // Sizes are in hundredths of a millimetre.
    QSize pictures[4];
    // The usable portrait height is 277 - 35 = 242 mm, so 30250 needs 24200 / 30250 = 0.8.
    // Landscape offers 277 mm of width, so 55400 needs 27700 / 55400 = 0.5.
    double scale;
  } cases[] = {
      {"all fit", {QSize(8000, 3000), QSize(8000, 2000), QSize(18000, 12000), QSize(18000, 6000)}, 1.0},
      {"ZK1 - 2's load steps too high",
       {QSize(8000, 3000), QSize(8000, 2000), QSize(18000, 12000), QSize(18000, 30250)},
       24200.0 / 30250},
      {"ZK1 - 1's load steps too wide for landscape",
       {QSize(8000, 3000), QSize(8000, 2000), QSize(55400, 12000), QSize(18000, 6000)},
       0.5},
  };
  const int gridOf[4] = {0, 1, 2, 2}, specimenOf[4] = {0, 0, 0, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, files included, because the write removes them.
    ConsolidationGrids grids;
    for (int k = 0; k < 4; ++k) {
      RunPages& pages = grids.pages[gridOf[k]];
      SpecimenRuns& runs = grids.runs[gridOf[k]];
      pages.files << genfix::writeBlankPicture(dir + QStringLiteral("/p%1.png").arg(k));
      pages.sizes << c.pictures[k];
      // Must come before the run is appended: the current size is then the new run's index, 1 for
      // picture 3 in grid 2.
      pages.pageRuns << int(runs.rows.size());
      runs.rows << 2;
      runs.specimen << specimenOf[k];
    }
    const QString path = dir + QStringLiteral("/固结试验记录.rtf");
    ASSERT_TRUE(WriteConsolidationRtf(
        path, db, 1, QStringLiteral("江北水厂二期"),
        {{QStringLiteral("ZK1"), QStringLiteral("1")}, {QStringLiteral("ZK1"), QStringLiteral("2")}}, grids));
    const std::vector<QSizeF> printed = genfix::recordPictureSizes(path);
    ASSERT_EQ(printed.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      // RTF measures in twips of 2540 / 1440 = 1.76 hundredths of a millimetre, so a tolerance of
      // 2 absorbs rounding to a whole twip. In the 0.8 case picture 0 must shrink as well, from
      // 8000 to 6400.
      EXPECT_NEAR(printed[k].width(), c.pictures[k].width() * c.scale, 2.0) << "picture " << k;
      EXPECT_NEAR(printed[k].height(), c.pictures[k].height() * c.scale, 2.0) << "picture " << k;
    }
  }
}
