/*
 * Checks the particle-size record at two levels: the sieve, hydrometer and pipette tables built
 * from inputs filled in by hand, and whole RTF records written from a project database and parsed
 * back. Inputs are read per specimen into a struct, a table is made from the struct, and the
 * writer joins such tables with the pictures of the grids. The grids are indexed by method: 0
 * sieve, 1 hydrometer, 2 pipette. Picture files are used up by a successful write, so they have to
 * be made anew for another one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "mero/gen/GenFixture.h"
#include "mero/gen/ParticleSizeRecord.h"
#include "platform/draw/RtfReader.h"
#include "support/TempHome.h"

TEST(ParticleSizeRecord, DataTablesWorkedByHand) {
  // Sieve: M = 500 g, 62.5 % finer than 2 mm: 187.50 g above, 312.50 g below.
  SieveInputs s;
  // found marks that the specimen has data for the method. The inputs here are filled by hand, so
  // it has to be set along with the values.
  s.found = true;
  s.mass = 500.0f;
  s.fineMass = 200.0f;
  s.p2 = 62.5f;
  s.p0075 = 12.25f;
  CEasyTableWnd t = MakeSieveTable(s);
  EXPECT_EQ(t.GetText(2, 2), QStringLiteral("187.50g"));
  EXPECT_EQ(t.GetText(3, 2), QStringLiteral("312.50g"));
  EXPECT_EQ(t.GetText(2, 5), QStringLiteral("62.50%"));
  EXPECT_EQ(t.GetText(1, 5), QStringLiteral("12.25%"));
  // One sieve row at 2 mm overrides; two leave the summary's values.
  s.at2 = {{300.0f, 60.0f}};
  s.at0075 = {11.0f};
  // The pair at 2 mm is the mass and the percentage below the sieve, so 300 g and 60 % are printed
  // as they stand, and the mass above is 500 - 300 = 200 g.
  t = MakeSieveTable(s);
  EXPECT_EQ(t.GetText(3, 2), QStringLiteral("300.00g"));
  EXPECT_EQ(t.GetText(2, 2), QStringLiteral("200.00g"));
  EXPECT_EQ(t.GetText(2, 5), QStringLiteral("60.00%"));
  EXPECT_EQ(t.GetText(1, 5), QStringLiteral("11.00%"));
  // With two rows at 2 mm neither is taken, and the mass below comes from the summary again: 500 ×
  // 62.5 / 100 = 312.50 g.
  s.at2 = {{300.0f, 60.0f}, {301.0f, 61.0f}};
  EXPECT_EQ(MakeSieveTable(s).GetText(3, 2), QStringLiteral("312.50g"));
  // Without the air-dried mass nothing is worked from it: blanks, never a
  // negative mass; a missing value at a sieve is blank, not 0.
  const struct {
    const char* name;
    QVector<QPair<OptF, OptF>> at2;
    QVector<OptF> at0075;
    const char* above;
    const char* below;
    const char* p2;
    const char* p0075;
  } missing[] = {
      {"summary only", {}, {}, "", "", "62.50%", "12.25%"},
      {"one row at 2 mm", {{475.0f, 95.0f}}, {}, "", "475.00g", "95.00%", "12.25%"},
      {"a row with blanks", {{std::nullopt, std::nullopt}}, {std::nullopt}, "", "", "", ""},
  };
  // A weighed 475 g can be printed without the total, but the mass above it cannot, as it is the
  // total less 475 g. In the last case the single row still overrides the summary although it is
  // blank, so 62.50% and 12.25% do not come back in its place.
  for (const auto& c : missing) {
    SieveInputs m = s;
    m.mass.reset();
    m.at2 = c.at2;
    m.at0075 = c.at0075;
    const CEasyTableWnd mt = MakeSieveTable(m);
    EXPECT_EQ(mt.GetText(1, 2), QString()) << c.name;
    EXPECT_EQ(mt.GetText(2, 2), QString::fromUtf8(c.above)) << c.name;
    EXPECT_EQ(mt.GetText(3, 2), QString::fromUtf8(c.below)) << c.name;
    EXPECT_EQ(mt.GetText(2, 5), QString::fromUtf8(c.p2)) << c.name;
    EXPECT_EQ(mt.GetText(1, 5), QString::fromUtf8(c.p0075)) << c.name;
  }

  // Hydrometer: dry 30 g, air-dried moisture 2.5 % -> 30.75 g; zero moisture leaves it empty.
  HydrometerInputs h;
  h.found = true;
  // With the flag at 0 the dry mass in row 4 comes from lj0075zl. The air-dried mass in row 2 is
  // worked from it: 30 × (1 + 2.5 / 100) = 30.75 g.
  h.flag0075 = 0;
  h.lj0075zl = 30.0f;
  h.moisture = 2.5f;
  t = MakeHydrometerTable(h);
  EXPECT_EQ(t.GetText(4, 2), QStringLiteral("30.00g"));
  EXPECT_EQ(t.GetText(2, 2), QStringLiteral("30.75g"));
  h.moisture = 0.0f;
  t = MakeHydrometerTable(h);
  EXPECT_EQ(t.GetText(4, 2), QStringLiteral("30.00g"));
  EXPECT_EQ(t.GetText(2, 2), QString());

  // Pipette: percentages above 0.001 only; the dry mass by the flag.
  PipetteInputs p;
  p.found = true;
  // With the flag at 1 the dry mass in row 3 comes from lj2zl, 15 g.
  p.flag0075 = 1;
  p.lj2hl = 0.0005f;
  p.lj2zl = 15.0f;
  p.lj0075hl = 45.5f;
  t = MakePipetteTable(p);
  EXPECT_EQ(t.GetText(1, 2), QString());
  EXPECT_EQ(t.GetText(2, 2), QStringLiteral("45.50%"));
  EXPECT_EQ(t.GetText(3, 2), QStringLiteral("15.00g"));
  // No volume was given, so the cell holds just the padded unit.
  EXPECT_EQ(t.GetText(4, 5), QStringLiteral("   mL"));
  // Inputs left at their defaults give a table without rows, not a table of blanks.
  EXPECT_EQ(MakePipetteTable(PipetteInputs()).GetRowCount(), 0);
}

// "细筛分析时所取试样质量" is the mass that went over the fine sieves: with
// the whole option (stored as 0, the form keeping no fine-sieve mass) all
// the soil below 2 mm, 375 g of 500 g for ZK1-4; with a part, the weighed part.
TEST(ParticleSizeRecord, TheFineSieveMassIsTheMassThatWasFineSieved) {
  const struct {
    const char* name;
    std::optional<int> finePart;
    OptF fineMass;
    QVector<QPair<OptF, OptF>> at2;
    const char* fine;
  } cases[] = {
      {"all of it, from the 2 mm row", 0, 0.0f, {{375.0f, 75.0f}}, "375.00g"},
      {"all of it, from the summary's percentage", 0, 0.0f, {}, "375.00g"},
      {"all of it, mass below 2 mm unknown", 0, 0.0f, {{std::nullopt, std::nullopt}}, ""},
      {"a weighed part", 1, 200.0f, {{375.0f, 75.0f}}, "200.00g"},
      {"option never stored", std::nullopt, 200.0f, {{375.0f, 75.0f}}, "200.00g"},
  };
  // p2 is 75 % in each case, so the summary alone gives 500 × 75 / 100 = 375 g. A blank row at 2
  // mm still overrides that and leaves the mass unknown. An option that was never stored counts as
  // a weighed part, so 200 g is printed and not 375 g.
  for (const auto& c : cases) {
    SieveInputs s;
    s.found = true;
    s.mass = 500.0f;
    s.fineMass = c.fineMass;
    s.finePart = c.finePart;
    s.p2 = 75.0f;
    s.at2 = c.at2;
    EXPECT_EQ(MakeSieveTable(s).GetText(3, 5), QString::fromUtf8(c.fine)) << c.name;
  }

  // The option is read with the summary row.
  TempHome home;
  CADODataBase project;
  ASSERT_TRUE(project.Open(home.projectDb()));
  genfix::addSpecimen(project, 1, QStringLiteral("ZK1"), QStringLiteral("4"), QStringLiteral("ZK"), 1, 4.0);
  genfix::exec(project, QStringLiteral("INSERT INTO KeFen (GCSY, ZKBH, SYBH, KLTYZL, KFXS_XSFTZL, KFXS_XSFTZLISPART) "
                                       "VALUES (1,'ZK1','4',500,0,0)"));
  genfix::exec(project,
               QStringLiteral("INSERT INTO KeFenSXRec (GCSY, ZKBH, SYBH, KFXS_KJ, KFXS_LTKJTZL, KFXS_LTKJTZLBFSSUM) "
                              "VALUES (1,'ZK1','4',2.0,375.0,75.0)"));
  ReadOnlyDatabase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  SieveInputs s;
  ASSERT_TRUE(ReadSieveInputs(db, 1, {QStringLiteral("ZK1"), QStringLiteral("4")}, &s));
  // A stored 0 has to arrive as a value, not as a missing option: without one the table would
  // print the stored fine-sieve mass, here 0, in place of 375 g. The check also guards the
  // dereference below.
  ASSERT_TRUE(s.finePart);
  EXPECT_EQ(*s.finePart, 0);
  EXPECT_EQ(MakeSieveTable(s).GetText(3, 5), QStringLiteral("375.00g"));
}

// ZK1 - 1 has sieve and pipette rows but no hydrometer rows, and ZK1 - 2 has no results, so the
// record must hold two of the three method blocks, both for ZK1 - 1.
TEST(ParticleSizeRecord, BlocksOnlyForTheMethodsASpecimenHas) {
  TempHome home;
  CADODataBase project;
  ASSERT_TRUE(project.Open(home.projectDb()));
  for (const char* sybh : {"1", "2"})
    genfix::addSpecimen(project, 1, QStringLiteral("ZK1"), QLatin1String(sybh), QStringLiteral("ZK"), 1, 1.0);
  genfix::exec(project, QStringLiteral("INSERT INTO KeFen (GCSY, ZKBH, SYBH, KLTYZL) VALUES (1,'ZK1','1',500)"));
  genfix::exec(project, QStringLiteral("INSERT INTO KeFenSX (GCSY, ZKBH, SYBH, KFXS_SYFZR) VALUES (1,'ZK1','1','张三')"));
  genfix::exec(project, QStringLiteral("INSERT INTO KeFenSXRec (GCSY, ZKBH, SYBH, KFXS_KJ, KFXS_LTKJTZL, KFXS_LTKJTZLBFSSUM) "
                                       "VALUES (1,'ZK1','1',2.0,310.0,62.0)"));
  genfix::exec(project, QStringLiteral("INSERT INTO KeFenYYG (GCSY, ZKBH, SYBH, KFYYG_LJ0075HL) VALUES (1,'ZK1','1',45.5)"));
  ReadOnlyDatabase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  SieveInputs s;
  ASSERT_TRUE(ReadSieveInputs(db, 1, {QStringLiteral("ZK1"), QStringLiteral("1")}, &s));
  EXPECT_TRUE(s.found);
  EXPECT_EQ(s.at2.size(), 1);
  // The single row at 2 mm gives 310 g below, so 500 - 310 = 190 g lies above. The same figure is
  // looked for in the finished record further down.
  EXPECT_EQ(MakeSieveTable(s).GetText(2, 2), QStringLiteral("190.00g"));

  // ZK1 - 1 has sieve and pipette pictures, ZK1 - 2 none.
  const QString dir = home.file(QStringLiteral("out"));
  QDir().mkpath(dir);
  ParticleGrids grids;
  // Index 1, the hydrometer, stays empty. In the other two, page 0 shows run 0, and that run
  // belongs to specimen 0 of the chosen list.
  for (int g : {0, 2}) {
    const QString f = dir + QStringLiteral("/g%1.png").arg(g);
    QImage img(200, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.save(f, "PNG");
    grids.pages[g].files << f;
    grids.pages[g].sizes << QSize(15000, 4000);
    grids.pages[g].pageRuns << 0;
    grids.runs[g].rows << 3;
    grids.runs[g].specimen << 0;
  }
  const SpecimenList chosen{{QStringLiteral("ZK1"), QStringLiteral("1")}, {QStringLiteral("ZK1"), QStringLiteral("2")}};
  const QString path = dir + QStringLiteral("/颗分试验记录.rtf");
  ASSERT_TRUE(WriteParticleSizeRtf(path, db, 1, QStringLiteral("江北水厂二期"), chosen, grids));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_EQ(bytes.count("\\pict"), 2);
  draw::RtfDocument doc;
  ASSERT_TRUE(draw::parseRtf(bytes, &doc));
  const QString text = doc.plainText();
  EXPECT_TRUE(text.contains(QStringLiteral("颗粒分析试验记录(筛析法)")));
  EXPECT_FALSE(text.contains(QStringLiteral("颗粒分析试验记录(密度计法)")));
  EXPECT_TRUE(text.contains(QStringLiteral("颗粒分析试验记录(移液管法)")));
  EXPECT_TRUE(text.contains(QStringLiteral("190.00g")));
  EXPECT_TRUE(text.contains(QStringLiteral("45.50%")));
  EXPECT_FALSE(text.contains(QStringLiteral("ZK1 - 2")));  // its page stays empty
  EXPECT_FALSE(QFile::exists(grids.pages[0].files.first()));

  // A damaged page among the sieve rows: no record rather than one without them.
  ASSERT_TRUE(project.BeginTransaction());
  // damageTablePage needs at least three leaf pages and spoils a middle one, so the table is
  // filled with a thousand rows. Their sizes start at 5, which keeps them apart from the one row
  // at 2 mm.
  for (int n = 0; n < 1000; ++n)
    genfix::exec(project, QStringLiteral("INSERT INTO KeFenSXRec (GCSY, ZKBH, SYBH, KFXS_KJ, KFXS_LTKJTZL, KFXS_LTKJTZLBFSSUM) "
                                         "VALUES (1,'ZK1','1',?,100.0,20.0)"),
                 {5.0 + n});
  ASSERT_TRUE(project.CommitTransaction());
  project.Close();
  db.Close();
  // The damage is done to a copy, so the project's own file stays readable.
  const QString damaged = home.file(QStringLiteral("damaged.db"));
  ASSERT_TRUE(QFile::copy(home.projectDb(), damaged));
  ASSERT_TRUE(genfix::damageTablePage(damaged, QStringLiteral("KeFenSXRec")));
  ASSERT_TRUE(db.Open(damaged));
  EXPECT_FALSE(ReadSieveInputs(db, 1, {QStringLiteral("ZK1"), QStringLiteral("1")}, &s));
  QString error;
  // The grids are empty here, so the failure can only come from reading the data, not from a
  // picture.
  EXPECT_FALSE(WriteParticleSizeRtf(path, db, 1, QStringLiteral("江北水厂二期"), chosen, ParticleGrids(), &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("数据库文件已损坏"))) << qPrintable(error);
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // The path still holds the record written earlier, byte for byte. A writer that opened its
  // target before the data had been read would have emptied it.
  EXPECT_EQ(kept.readAll(), bytes);
}

TEST(ParticleSizeRecord, EveryTableAndPictureFitsThePrintableWidth) {
  TempHome home;
  CADODataBase project;
  ASSERT_TRUE(project.Open(home.projectDb()));
  genfix::addSpecimen(project, 1, QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("ZK"), 1, 1.0);
  genfix::exec(project, QStringLiteral("INSERT INTO KeFenYYG (GCSY, ZKBH, SYBH, KFYYG_LJ0075HL, KFYYG_SJPBH) "
                                       "VALUES (1,'ZK1','1',45.5,'三角烧瓶第二十七号')"));
  ReadOnlyDatabase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  const QString dir = home.file(QStringLiteral("out"));
  QDir().mkpath(dir);
  // A pipette grid wider than a portrait page's printable width (190 mm).
  ParticleGrids grids;
  const QString f = dir + QStringLiteral("/pipette.png");
  QImage img(900, 120, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.save(f, "PNG");
  grids.pages[2].files << f;
  // Sizes are in 0.01 mm: 24000 is 240 mm, too wide for the 190 mm of a portrait page but within
  // the 277 mm of a landscape one, so the page must turn and the picture need not shrink.
  grids.pages[2].sizes << QSize(24000, 3200);
  grids.pages[2].pageRuns << 0;
  grids.runs[2].rows << 3;
  grids.runs[2].specimen << 0;
  const QString path = dir + QStringLiteral("/颗分试验记录.rtf");
  ASSERT_TRUE(WriteParticleSizeRtf(path, db, 1, QStringLiteral("江北水厂二期"), {{QStringLiteral("ZK1"), QStringLiteral("1")}},
                                   grids));
  draw::RtfDocument doc;
  ASSERT_TRUE(draw::readRtfFile(path, &doc));
  // Paper, margins, cell edges and picture widths are all in twips here. The + 1 in the checks
  // below allows for rounding to whole twips.
  const double printable = doc.paperTw.width() - doc.marginsTw.left() - doc.marginsTw.right();
  EXPECT_GT(doc.paperTw.width(), doc.paperTw.height()) << "the wide picture gets a landscape page";
  int pictures = 0, rows = 0;
  for (const draw::RtfBlock& b : doc.blocks) {
    for (const draw::RtfRow& row : b.rows) {
      ++rows;
      ASSERT_FALSE(row.cells.empty());
      EXPECT_LE(row.cells.back().rightTw, printable + 1) << "a table row ends inside the margins";
    }
    for (const draw::RtfRun& run : b.paragraph.runs) {
      if (run.image >= 0) {
        ++pictures;
        EXPECT_LE(run.widthTw, printable + 1);
      }
      // The rule under the header: underscores at 12 pt, 120 twips each.
      if (run.text.startsWith(QStringLiteral("____"))) EXPECT_LE(run.text.size() * 120.0, printable + 1);
    }
  }
  // The counts show that the loops really met a picture and table rows; with none, the width
  // checks would pass without having checked anything.
  EXPECT_EQ(pictures, 1);
  EXPECT_GT(rows, 0);
}

// Every picture of a particle-size record is printed at one scale, the one
// its largest picture needs, whichever method and specimen that picture shows.
TEST(ParticleSizeRecord, EveryPictureOfTheRecordAtOneScale) {
  TempHome home;
  ReadOnlyDatabase db;
  // No specimen or result is stored, so the pages come from the grids and the chosen list alone.
  ASSERT_TRUE(db.Open(home.projectDb()));
  const QString dir = home.file(QStringLiteral("out"));
  QDir().mkpath(dir);
  // Pictures of ZK1 - 1 (sieve, hydrometer) and ZK1 - 2 (pipette), in the
  // record's order; a landscape page is 277 mm wide and 190 mm high, less
  // 35 mm for the title block.
  const struct {
    const char* name;
    QSize sieve, hydrometer, pipette;
    double scale;
  } cases[] = {
      {"all fit", QSize(15000, 4000), QSize(16000, 9000), QSize(12000, 3000), 1.0},
      {"the hydrometer page too high", QSize(15000, 4000), QSize(15000, 30000), QSize(12000, 3000), 24200.0 / 30000},
      {"the last page too wide for landscape", QSize(15000, 4000), QSize(16000, 9000), QSize(55400, 3000), 0.5},
  };
  // A portrait page leaves 277 - 35 = 242 mm for a picture's height, so one 300 mm high needs
  // 24200 / 30000, about 0.807. One 554 mm wide needs 277 / 554 = 0.5 even on a landscape page. In
  // both cases the two smaller pictures shrink by the same factor, although they would fit as they
  // are.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleGrids grids;
    const QSize sizes[3] = {c.sieve, c.hydrometer, c.pipette};
    for (int g = 0; g < 3; ++g) {
      // Written again for each case, because the writer removes the files it has used.
      grids.pages[g].files << genfix::writeBlankPicture(dir + QStringLiteral("/g%1.png").arg(g));
      grids.pages[g].sizes << sizes[g];
      grids.pages[g].pageRuns << 0;
      grids.runs[g].rows << 3;
      // The pipette run belongs to the second specimen, so the common scale has to reach across
      // specimens as well as methods.
      grids.runs[g].specimen << (g == 2 ? 1 : 0);
    }
    const QString path = dir + QStringLiteral("/颗分试验记录.rtf");
    ASSERT_TRUE(WriteParticleSizeRtf(
        path, db, 1, QStringLiteral("江北水厂二期"),
        {{QStringLiteral("ZK1"), QStringLiteral("1")}, {QStringLiteral("ZK1"), QStringLiteral("2")}}, grids));
    const std::vector<QSizeF> printed = genfix::recordPictureSizes(path);
    // The sizes are indexed below, so a wrong number of pictures has to end the test here.
    ASSERT_EQ(printed.size(), 3u);
    for (int g = 0; g < 3; ++g) {
      // A twip is 2540 / 1440 = 1.76 of these units, so a tolerance of 2.0 lets a size be off by
      // one twip of rounding.
      EXPECT_NEAR(printed[g].width(), sizes[g].width() * c.scale, 2.0) << "picture " << g;
      EXPECT_NEAR(printed[g].height(), sizes[g].height() * c.scale, 2.0) << "picture " << g;
    }
  }
}
