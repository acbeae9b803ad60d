// The consolidation test's stored results follow their inputs in the
// transaction that stores them, whoever stores them (a page of the form with
// the form still open, the form closed or its specimen left, the summary
// table, a step deleted, the instrument-data import): each case looks at the
// database as soon as the input is stored, before any form is opened again.
// A consolidometer calibration changed for later work moves nothing until
// 计算 applies it to the whole test; a curve the technician shaped on steps
// that moved is redrawn through them where they are stored, said in the pane,
// and storing it again moves no stored coordinate.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <vector>

#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/forms/consolidation/CDlgGJ.h"
#include "peda/forms/consolidation/CDlgGJQX.h"
#include "peda/forms/consolidation/CompressionCalc.h"
#include "peda/forms/consolidation/CompressionStore.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/PointListCodec.h"
#include "peda/formview/SplineCalc.h"
#include "peda/interface/InterfaceImporter.h"
#include "platform/ado/ADODataBase.h"
#include "support/peda/FixedPointBench.h"

namespace {

using Bench = FixedPointBench;

const FixedPointForm kGjForm{cmd::Consolidation, -1};
const FixedPointForm kGjRate{cmd::ConsolidationRate, -1};
const FixedPointForm kGjSummary{cmd::ConsolidationSummary, -1};
const QString kGjZK11 = QStringLiteral("ZK1-1");

// A value the hand computation gives: the first column of `sql`; a number
// is compared to the digits written ("0.741": to half a thousandth), "NULL"
// wants none.
struct GjDue {
  const char* sql;
  const char* value;
};

void expectDue(Bench& b, const std::vector<GjDue>& due) {
  for (const GjDue& d : due) {
    const QVariant stored = b.projectValue(QString::fromUtf8(d.sql));
    const QString want = QString::fromUtf8(d.value);
    if (want == QLatin1String("NULL")) {
      EXPECT_TRUE(stored.isNull()) << d.sql << ": " << stored.toString().toStdString() << "\n" << b.log().toStdString();
      continue;
    }
    const qsizetype dot = want.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(want.size() - dot - 1);
    EXPECT_FALSE(stored.isNull()) << d.sql << "\n" << b.log().toStdString();
    EXPECT_NEAR(stored.toDouble(), want.toDouble(), 0.5 * std::pow(10.0, -decimals) + 1e-9) << d.sql << "\n"
                                                                                            << b.log().toStdString();
  }
}

bool gjPaneHas(Bench& b, const QString& part) {
  for (const QString& line : b.frame().pane)
    if (line.contains(part)) return true;
  return false;
}

// The load step at 100 kPa of ZK1-1 (consolidometer T1: 0.100 mm of its own
// there): 1.100 mm typed, H0 20 mm; the void ratio of that step.
const char* const kGjE100 = "select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100";

// The moisture and density page of ZK1-1: determinations of 30 and 25 g, 30
// and 24 g of soil (20.0 and 25.0 %, w 22.5) and a ring of 40 g and 60 cm3
// with soil 154 g (rho 1.90); Gs 2.70 (typed, or taken from the specific
// gravity test): e0 (1.225 x 2.70 / 1.90 - 1) 0.741, e(100) 0.741 - 1.741 x
// 1.000 / 20 = 0.654. 计算, closed.
void gjMoistureAndDensity(Bench& b, bool typeGs = true) {
  ConsolidometerT1(b);
  ASSERT_NE(b.open(kGjForm), nullptr);
  b.choose(QStringLiteral("combo1183"), QStringLiteral("T1"));
  b.edit(QStringLiteral("edit1184"), QStringLiteral("20"));
  if (typeGs) b.edit(QStringLiteral("edit1164"), QStringLiteral("2.70"));
  b.type(QStringLiteral("GuJieRec1"), FpAt::where(QStringLiteral("GJ_JYYL"), QStringLiteral("100")),
         QStringLiteral("GJ_SYZBXL"), QStringLiteral("1.100"));
  b.writeRow(QStringLiteral("GuJieRec1"));
  b.typeRow(QStringLiteral("GuJieHSLRec"), FpAt::place(99), {"HSL_HG_ST=30", "HSL_HG_GT=25"});
  b.typeRow(QStringLiteral("GuJieHSLRec"), FpAt::place(99), {"HSL_HG_ST=30", "HSL_HG_GT=24"});
  b.writeRow(QStringLiteral("GuJieHSLRec"));
  b.typeRow(QStringLiteral("GuJieMDRec"), FpAt::place(99), {"MD_HD_HDZL=40", "MD_HD_SYTJ=60", "MD_HD_HSTZ=154"});
  b.writeRow(QStringLiteral("GuJieMDRec"));
  b.click(QStringLiteral("button1144"));
  b.close();
}

}  // namespace

// A determination corrected on the moisture and density page: w or rho, e0
// and the steps' void ratios follow it as the row is stored, whether the
// form is then closed, its specimen left, or it stays open (a program that
// ends there leaves nothing behind); no leaving of the page is needed.
TEST(ConsolidationResults, TheHeaderAndTheStepsFollowTheDeterminationsAsTheyAreStored) {
  struct Case {
    const char* path;
    std::function<void(Bench&)> change;
    std::vector<GjDue> due;
  };
  // Second dry soil 25 g: both 20.0 %, e0 (1.20 x 2.70 / 1.90 - 1) 0.705, e(100) 0.705 - 1.705 / 20.
  const std::vector<GjDue> moistureDue{{"select GJ_HSL from GuJie where SYBH = '1'", "20.0"},
                                       {"select GJ_SYQKXB from GuJie where SYBH = '1'", "0.705"},
                                       {kGjE100, "0.620"}};
  const auto moisture = [](Bench& b) {
    b.type(QStringLiteral("GuJieHSLRec"), FpAt::place(2), QStringLiteral("HSL_HG_GT"), QStringLiteral("25"));
  };
  const Case cases[] = {
      {"the second dry soil 24 to 25 g, the form closed",
       [&](Bench& b) {
         moisture(b);
         b.close();
       },
       moistureDue},
      {"the second dry soil 24 to 25 g, the specimen left",
       [&](Bench& b) {
         moisture(b);
         b.next();
       },
       moistureDue},
      {"the second dry soil 24 to 25 g, the row written and the form left open",
       [&](Bench& b) {
         moisture(b);
         b.writeRow(QStringLiteral("GuJieHSLRec"));
       },
       moistureDue},
      // rho 120 / 60 = 2.00: e0 (1.225 x 2.70 / 2.00 - 1) 0.654, e(100) 0.654 - 1.654 / 20.
      {"the ring with soil 154 to 160 g, the form closed",
       [](Bench& b) {
         b.type(QStringLiteral("GuJieMDRec"), FpAt::place(1), QStringLiteral("MD_HD_HSTZ"), QStringLiteral("160"));
         b.close();
       },
       {{"select GJ_MD from GuJie where SYBH = '1'", "2.00"},
        {"select GJ_SYQKXB from GuJie where SYBH = '1'", "0.654"},
        {kGjE100, "0.571"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Bench b({QStringLiteral("SY_GJSY")});
    gjMoistureAndDensity(b);
    expectDue(b, {{"select GJ_HSL from GuJie where SYBH = '1'", "22.5"},
                  {"select GJ_MD from GuJie where SYBH = '1'", "1.90"},
                  {"select GJ_SYQKXB from GuJie where SYBH = '1'", "0.741"},
                  {kGjE100, "0.654"}});
    ASSERT_NE(b.open(kGjForm), nullptr);
    c.change(b);
    expectDue(b, c.due);
    b.close();
  }
}

namespace {

const FixedPointForm kGjGravity{cmd::GravityBottle, 1};

// ZK1-1's specific gravity by pycnometer: bottle and water 150 g, dry soil
// 27 g, bottle, water and soil 167 g, water 1.0: 27 / 10 = 2.70. Stored by
// the form's 计算平均值和平行差.
void gjGravity(Bench& b) {
  ASSERT_NE(b.open(kGjGravity), nullptr);
  b.typeRow(QStringLiteral("BiZhongBZPRec"), FpAt::nth(kGjZK11, 1),
            {"BZ_BZP_YTBZ=1", "BZ_BZP_PZYT=150", "BZ_BZP_GT=27", "BZ_BZP_PZYTGT=167"});
  b.click(QStringLiteral("button1094"));
  b.close();
}

// The bottle, water and soil of ZK1-1 typed again in the specific gravity
// form (empty: cleared), the form closed.
void gjGravityCorrected(Bench& b, const QString& withSoil) {
  ASSERT_NE(b.open(kGjGravity), nullptr);
  b.type(QStringLiteral("BiZhongBZPRec"), FpAt::nth(kGjZK11, 1), QStringLiteral("BZ_BZP_PZYTGT"), withSoil);
  b.close();
}

const char* const kGjGs = "select GJ_TLBZ from GuJie where SYBH = '1'";
const char* const kGjE0 = "select GJ_SYQKXB from GuJie where SYBH = '1'";

}  // namespace

// The header's Gs taken from the specific gravity test (the form shows the
// test's 2.70 where the header has none) follows that test where it is
// stored: 167 g corrected to 167.07 g gives 27 / 9.93 = 2.72, e0 1.225 x
// 2.72 / 1.90 - 1 = 0.754 and e(100) 0.754 - 1.754 / 20 = 0.666, before any
// consolidation form is opened; a cleared reading takes Gs away, and with it
// the e0 worked out from it and the steps' void ratios. A Gs typed over it,
// in the form or the summary table (2.66: e0 0.715, e(100) 0.715 - 1.715 /
// 20 = 0.629), stands.
TEST(ConsolidationResults, AGsTakenFromTheSpecificGravityTestFollowsItATypedOneStands) {
  struct Case {
    const char* path;
    std::function<void(Bench&)> header;  // what is done to the header's Gs first
    QString withSoil;                    // the correction in the specific gravity form
    std::vector<GjDue> due;
  };
  const std::vector<GjDue> typedDue{{kGjGs, "2.66"}, {kGjE0, "0.715"}, {kGjE100, "0.629"}};
  const Case cases[] = {
      {"taken, the specific gravity corrected",
       [](Bench&) {},
       QStringLiteral("167.07"),
       {{kGjGs, "2.72"}, {kGjE0, "0.754"}, {kGjE100, "0.666"}}},
      {"taken, the specific gravity's reading cleared",
       [](Bench&) {},
       QString(),
       {{kGjGs, "NULL"}, {"select GJ_TLBZQZ from GuJie where SYBH = '1'", "NULL"}, {kGjE0, "NULL"}, {kGjE100, "NULL"}}},
      {"typed in the consolidation form",
       [](Bench& b) {
         ASSERT_NE(b.open(kGjForm), nullptr);
         b.edit(QStringLiteral("edit1164"), QStringLiteral("2.66"));
         b.close();
       },
       QStringLiteral("167.07"), typedDue},
      {"typed in the consolidation summary table",
       [](Bench& b) {
         ASSERT_NE(b.open(kGjSummary), nullptr);
         b.type(QStringLiteral("GuJie"), FpAt::nth(kGjZK11, 1), QStringLiteral("GJ_TLBZ"), QStringLiteral("2.66"));
         b.writeRow(QStringLiteral("GuJie"));
         b.close();
       },
       QStringLiteral("167.07"), typedDue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Bench b({QStringLiteral("SY_GJSY"), QStringLiteral("SY_BZ")});
    gjGravity(b);
    expectDue(b, {{"select BZ_BZV from BiZhong where SYBH = '1'", "2.70"}});
    gjMoistureAndDensity(b, false);
    expectDue(b, {{kGjGs, "2.70"}, {kGjE0, "0.741"}, {kGjE100, "0.654"}});
    c.header(b);
    gjGravityCorrected(b, c.withSoil);
    expectDue(b, c.due);
  }
}

// w, rho and Gs of a header stored before the other tests had results (the
// load step typed, nothing to work e0 out from) are taken from the results
// as they are stored: moisture 22.5 % and density 1.90 written by another
// window, Gs 2.70 by its form, give e0 0.741 and e(100) 0.654 at once.
// Opening the form then, stepping through its specimens and closing it
// stores nothing. The moisture result corrected to 20.0: e0 1.20 x 2.70 /
// 1.90 - 1 = 0.705, e(100) 0.705 - 1.705 / 20 = 0.620. The header's own
// determinations (30 and 24 g of soil twice, 25.0 %) give w first: e0 1.25
// x 2.70 / 1.90 - 1 = 0.776, e(100) 0.776 - 1.776 / 20 = 0.687, whatever
// the moisture test says after. The density result gone, rho goes, and
// with it e0 and the void ratios worked out from it.
TEST(ConsolidationResults, TheOtherTestsResultsReachTheHeaderAsTheyAreStored) {
  Bench b({QStringLiteral("SY_GJSY"), QStringLiteral("SY_BZ"), QStringLiteral("SY_HSL"), QStringLiteral("SY_MIDU")});
  ConsolidometerT1(b);
  ASSERT_NE(b.open(kGjForm), nullptr);
  b.choose(QStringLiteral("combo1183"), QStringLiteral("T1"));
  b.edit(QStringLiteral("edit1184"), QStringLiteral("20"));
  b.type(QStringLiteral("GuJieRec1"), FpAt::where(QStringLiteral("GJ_JYYL"), QStringLiteral("100")),
         QStringLiteral("GJ_SYZBXL"), QStringLiteral("1.100"));
  b.writeRow(QStringLiteral("GuJieRec1"));
  b.close();
  expectDue(b, {{kGjE0, "NULL"}, {kGjE100, "NULL"}});

  b.project("update HanShuiLv set HSL_HSLV = 22.5 where SYBH = '1'");
  b.project("update MiDu set MD_MDV = 1.90 where SYBH = '1'");
  gjGravity(b);
  expectDue(b, {{"select GJ_HSL from GuJie where SYBH = '1'", "22.5"},
                {"select GJ_MD from GuJie where SYBH = '1'", "1.90"},
                {kGjGs, "2.70"},
                {kGjE0, "0.741"},
                {kGjE100, "0.654"}});

  const StoredSnapshot stored = TakeStoredSnapshot(b.projectDbPath());
  ASSERT_NE(b.open(kGjForm), nullptr);
  b.next();
  b.close();
  const QStringList moved = StoredDifferences(stored, TakeStoredSnapshot(b.projectDbPath()));
  EXPECT_TRUE(moved.isEmpty()) << moved.join(QLatin1Char('\n')).toStdString() << "\n" << b.log().toStdString();

  b.project("update HanShuiLv set HSL_HSLV = 20.0 where SYBH = '1'");
  expectDue(b, {{"select GJ_HSL from GuJie where SYBH = '1'", "20.0"}, {kGjE0, "0.705"}, {kGjE100, "0.620"}});

  ASSERT_NE(b.open(kGjForm), nullptr);
  b.typeRow(QStringLiteral("GuJieHSLRec"), FpAt::place(99), {"HSL_HG_ST=30", "HSL_HG_GT=24"});
  b.typeRow(QStringLiteral("GuJieHSLRec"), FpAt::place(99), {"HSL_HG_ST=30", "HSL_HG_GT=24"});
  b.writeRow(QStringLiteral("GuJieHSLRec"));
  b.close();
  b.project("update HanShuiLv set HSL_HSLV = 22.5 where SYBH = '1'");
  expectDue(b, {{"select GJ_HSL from GuJie where SYBH = '1'", "25.0"},
                {"select GJ_HSLQZ from GuJie where SYBH = '1'", "NULL"},
                {kGjE0, "0.776"},
                {kGjE100, "0.687"}});

  b.project("update MiDu set MD_MDV = null where SYBH = '1'");
  expectDue(b, {{"select GJ_MD from GuJie where SYBH = '1'", "NULL"}, {kGjE0, "NULL"}, {kGjE100, "NULL"}});
}

// P0 under a stored e~p curve: e0 0.8, T1's steps 1.100 and 1.170 mm at 100
// and 200 kPa (e 0.710 and 0.708), the curve stored by 成果入库. P0 50 kPa
// stored by the form or typed into the consolidation summary table moves
// the results read off the curve at P0 and from it, in that store: e(50)
// 0.746, e(150) on the curve 0.700, av (0.746 - 0.700) / 0.1, Es 1.8 / av;
// the interval from P0 to P0 + 200 ends beyond the loaded 200 kPa.
TEST(ConsolidationResults, P0MovesTheResultsOfTheStoredEpCurveWhereverItIsStored) {
  struct Case {
    const char* path;
    std::function<void(Bench&)> change;
  };
  const Case cases[] = {
      {"typed in the form, closed",
       [](Bench& b) {
         ASSERT_NE(b.open(kGjForm), nullptr);
         b.edit(QStringLiteral("edit1185"), QStringLiteral("50"));
         b.close();
       }},
      {"typed into the summary table",
       [](Bench& b) {
         ASSERT_NE(b.open(kGjSummary), nullptr);
         b.type(QStringLiteral("GuJie"), FpAt::nth(kGjZK11, 1), QStringLiteral("GJ_CSYL"), QStringLiteral("50"));
         b.writeRow(QStringLiteral("GuJie"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Bench b({QStringLiteral("SY_GJSY")});
    ConsolidometerT1(b);
    ASSERT_NE(b.open(kGjForm), nullptr);
    TypeConsolidationSteps(b);
    b.click(QStringLiteral("button1144"));
    b.click(QStringLiteral("button1206"));
    b.close();
    expectDue(b, {{"select GJ_EP0 from GuJie where SYBH = '1'", "0.800"},
                  {"select GJ_E05P0 from GuJie where SYBH = '1'", "0.746"},
                  {"select GJ_AVP0_1P0 from GuJie where SYBH = '1'", "0.90"},
                  {"select GJ_ESP0_1P0 from GuJie where SYBH = '1'", "2.0"},
                  {"select GJ_ESP0_2P0 from GuJie where SYBH = '1'", "3.91"}});
    c.change(b);
    expectDue(b, {{"select GJ_CSYL from GuJie where SYBH = '1'", "50"},
                  {"select GJ_EP0 from GuJie where SYBH = '1'", "0.746"},
                  {"select GJ_E05P0 from GuJie where SYBH = '1'", "0.71"},
                  {"select GJ_AVP0_1P0 from GuJie where SYBH = '1'", "0.46"},
                  {"select GJ_ESP0_1P0 from GuJie where SYBH = '1'", "3.91"},
                  {"select GJ_ESP0_2P0 from GuJie where SYBH = '1'", "NULL"}});
    b.close();
  }
}

namespace {

// The settlement rate of ZK1-1's 100 kPa step on consolidometer T2 (0.020 mm
// of its own there), H0 20 mm: six dial readings 0.320 ... 0.760 mm, 计算 and
// 成果入库 (t90 from the chart laid through them).
void gjSettlementRate(Bench& b) {
  b.config(
      "insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values ('T2', 100, 0.020, 0), "
      "('T2', 200, 0.030, 0)");
  b.config("insert into GJYQ (GJYQ_YQBH, PZBZ) values ('T2', 0)");
  b.project(
      "insert into GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JYYL, GJ_SFCY, GJ_SFHT, GJ_JZXH) select GCSY, ZKBH, SYBH, "
      "100, -1, 0, 1 from ShiYang where SYBH = '1'");
  b.project("update GuJie set GJ_YQBH = 'T2', GJ_YQJZYL = '100.00000,200.00000', GJ_YQJZBX = '0.02000,0.03000', GJ_SYGD = 20 where SYBH = '1'");
  ASSERT_NE(b.open(kGjRate), nullptr);
  const char* const readings[] = {"0.320", "0.410", "0.520", "0.640", "0.720", "0.760"};
  for (int i = 0; i < 6; ++i)
    b.type(QStringLiteral("GuJieXSRec"), FpAt::place(i + 1), QStringLiteral("GJ_BXDS"),
           QString::fromLatin1(readings[i]));
  b.writeRow(QStringLiteral("GuJieXSRec"));
  b.click(QStringLiteral("button1263"));
  b.click(QStringLiteral("button1206"));
  b.close();
}

}  // namespace

// A load step deleted in the consolidation form takes the coefficient of
// consolidation stored for it out of the summary with it.
TEST(ConsolidationResults, ALoadStepDeletedTakesItsCoefficientOutOfTheSummary) {
  Bench b({QStringLiteral("SY_GJSY")});
  gjSettlementRate(b);
  expectDue(b, {{"select GJ_GJXS90 from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0.00369"},
                {"select GJ_T90CV1 from GuJie where SYBH = '1'", "0.00369"}});
  ASSERT_NE(b.open(kGjForm), nullptr);
  b.deleteRows(QStringLiteral("GuJieRec1"), {FpAt::where(QStringLiteral("GJ_JYYL"), QStringLiteral("100"))});
  expectDue(b, {{"select count(*) from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0"},
                {"select GJ_T90CV1 from GuJie where SYBH = '1'", "NULL"}});
  b.close();
  expectDue(b, {{"select GJ_T90CV1 from GuJie where SYBH = '1'", "NULL"}});
}

namespace {

// The interface file of the instrument-data import read into the open
// project, replacing the readings held; the importer's pane lines.
QStringList gjImport(Bench& b, const QString& specimens) {
  b.note(QStringLiteral("-- the instrument-data import"));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("import.xml"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringLiteral(
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orvane土工试验标准接口><文件系统信息><版本>1.0</版本>"
                 "</文件系统信息><固结试验信息><单个工程信息><基本信息><工程编号>%1</工程编号><执行标准编号>%2"
                 "</执行标准编号></基本信息>%3</单个工程信息></固结试验信息></Orvane土工试验标准接口>")
                 .arg(formHost().Project().number)
                 .arg(formHost().Project().configSet)
                 .arg(specimens)
                 .toUtf8());
  file.close();
  CInterfaceImporter importer(&formHost().ProjectDb(), &formHost().ConfigDb());
  importer.SetXmlPath(path);
  importer.SetUpdateMode(1);
  importer.SetLocateMode(2, QStringLiteral("-"));
  importer.SetCurrentProject(formHost().Project().number, formHost().Project().configSet);
  EXPECT_EQ(importer.ImportConsolidation(), 1) << importer.Boxes().join(QLatin1Char('\n')).toStdString();
  return importer.PaneMessages();
}

// ZK1-1 on T1 (e0 0.8, H0 20 mm) with the dial readings at 100 and 200 kPa;
// ZK1-2 on T2 (H0 20 mm) with its 100 kPa step's six time readings, the
// fourth `fourth`.
QString gjImportFile(const char* at200, const char* fourth) {
  const QString head = QStringLiteral(
      "<单个试样信息><试样基本信息><钻孔编号>ZK1</钻孔编号><试样编号>%1</试样编号></试样基本信息><单种试验方法>"
      "<试验方法>标准固结</试验方法><单个试验仪器><试验参数信息><固结仪编号>%2</固结仪编号><试样初始高度mm>20</试样初始高度mm>"
      "<试验前孔隙比>0.8</试验前孔隙比></试验参数信息>");
  const QString tail = QStringLiteral("</单个试验仪器></单种试验方法></单个试样信息>");
  const auto step = [](int n, int p, const QString& d) {
    return QStringLiteral(
               "<单条记录信息><加压顺序号>%1</加压顺序号><压力kPa>%2</压力kPa><变形量mm>%3</变形量mm>"
               "<是否回弹>0</是否回弹><是否参与>-1</是否参与></单条记录信息>")
        .arg(n)
        .arg(p)
        .arg(d);
  };
  QString readings;
  const char* const times[] = {"0.1", "0.25", "1", "2.25", "4", "6.25"};
  const char* const dials[] = {"0.320", "0.410", "0.520", fourth, "0.720", "0.760"};
  for (int i = 0; i < 6; ++i)
    readings += QStringLiteral(
                    "<单条记录信息><序号>%1</序号><加压时间Min>%2</加压时间Min><变形读数mm>%3</变形读数mm>"
                    "</单条记录信息>")
                    .arg(i + 1)
                    .arg(QString::fromLatin1(times[i]), QString::fromLatin1(dials[i]));
  return head.arg(QStringLiteral("1"), QStringLiteral("T1")) + QStringLiteral("<试验具体数据>") +
         step(1, 100, QStringLiteral("1.100")) + step(2, 200, QString::fromLatin1(at200)) +
         QStringLiteral("</试验具体数据>") + tail + head.arg(QStringLiteral("2"), QStringLiteral("T2")) +
         QStringLiteral("<试验具体数据>") + step(1, 100, QStringLiteral("0.760")) +
         QStringLiteral(
             "</试验具体数据><沉降速率试验信息><单级荷载信息><加压荷载kPa>100</加压荷载kPa>%1</单级荷载信息>"
             "</沉降速率试验信息>")
             .arg(readings) +
         tail;
}

void gjT2(Bench& b) {
  b.config(
      "insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values ('T2', 100, 0.020, 0), "
      "('T2', 200, 0.030, 0)");
  b.config("insert into GJYQ (GJYQ_YQBH, PZBZ) values ('T2', 0)");
}

}  // namespace

// A file read again in replace mode works the results out in the import's
// transaction: the 200 kPa deformation 1.170 to 1.200 mm gives e(200)
// 0.800 - 1.800 x 1.050 / 20 = 0.706, av1-2 (0.710 - 0.706) / 0.1 = 0.04
// and Es1-2 1.8 / 0.04 = 45 off the stored e~p curve redrawn through the
// steps, the steps their heights and void ratios; ZK1-2's fourth time
// reading 0.640 to 0.600 mm lays its t90 chart again through the readings:
// Cv 0.00763 in the step and the summary. The pane names the specimens.
TEST(ConsolidationResults, AReimportWorksTheResultsOutInItsOwnTransaction) {
  Bench b({QStringLiteral("SY_GJSY")});
  ConsolidometerT1(b);
  gjT2(b);
  gjImport(b, gjImportFile("1.170", "0.640"));
  // The results stored through the forms: the e~p curve of ZK1-1, the t90 chart of ZK1-2.
  ASSERT_NE(b.open(kGjForm), nullptr);
  b.click(QStringLiteral("button1206"));
  b.close();
  ASSERT_NE(b.open(kGjRate), nullptr);
  b.next();
  b.click(QStringLiteral("button1263"));
  b.click(QStringLiteral("button1206"));
  b.close();
  expectDue(b, {{"select GJ_ES1_2 from GuJie where SYBH = '1'", "90"},
                {"select GJ_AV1_2 from GuJie where SYBH = '1'", "0.02"},
                {"select GJ_GJXS90 from GuJieRec1 where SYBH = '2' and GJ_JYYL = 100", "0.00369"},
                {"select GJ_T90CV1 from GuJie where SYBH = '2'", "0.00369"}});

  const QStringList pane = gjImport(b, gjImportFile("1.200", "0.600"));
  expectDue(b, {{"select GJ_ES1_2 from GuJie where SYBH = '1'", "45"},
                {"select GJ_AV1_2 from GuJie where SYBH = '1'", "0.04"},
                {"select GJ_YSHSYGG from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "19.000"},
                {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0.710"},
                {"select GJ_YSHSYGG from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "18.950"},
                {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "0.706"},
                {"select GJ_TYBX from GuJieXSRec where SYBH = '2' and GJ_GJSJXH = 4", "0.580"},
                {"select GJ_GJXS90 from GuJieRec1 where SYBH = '2' and GJ_JYYL = 100", "0.00763"},
                {"select GJ_T90CV1 from GuJie where SYBH = '2'", "0.00763"}});
  EXPECT_TRUE(pane.join(QLatin1Char('\n')).contains(QStringLiteral("试样ZK1-1、ZK1-2的")))
      << pane.join(QLatin1Char('\n')).toStdString();

  // The chart laid by the import is what the form shows and stores: storing
  // it twice moves no stored coordinate.
  const QVariant chart = b.projectValue(
      QStringLiteral("select GJ_T90QY || '|' || GJ_T90ZX || '|' || GJ_T90ZY from GuJieRec1 where SYBH = '2'"));
  ASSERT_FALSE(chart.isNull());
  ASSERT_NE(b.open(kGjRate), nullptr);
  b.next();
  b.click(QStringLiteral("button1206"));
  b.click(QStringLiteral("button1206"));
  b.close();
  EXPECT_EQ(b.projectValue(QStringLiteral("select GJ_T90QY || '|' || GJ_T90ZX || '|' || GJ_T90ZY from GuJieRec1 "
                                          "where SYBH = '2'")),
            chart);
  expectDue(b, {{"select GJ_T90CV1 from GuJie where SYBH = '2'", "0.00763"}});
}

// A consolidometer calibration changed for later work (T1's own deformation
// at 200 kPa 0.150 to 0.170 mm): the form opened and closed moves nothing
// stored, the e~logp curve stored with its steps among it; 计算 then works
// every step out with the new calibration (e(200) 0.800 - 1.800 x 1.000 / 20
// = 0.710) and the curve is redrawn through them. Likewise T2's at 100 kPa
// 0.020 to 0.030 mm for the time readings: 计算 of the settlement-rate form
// applies it to every reading (0.640 - 0.030).
TEST(ConsolidationResults, ACalibrationChangedLaterMovesNothingUntilCalculateAppliesIt) {
  Bench b({QStringLiteral("SY_GJSY")});
  ConsolidometerT1(b);
  ASSERT_NE(b.open(kGjForm), nullptr);
  TypeConsolidationSteps(b);
  b.click(QStringLiteral("button1144"));
  b.click(QStringLiteral("radio1126"));
  b.click(QStringLiteral("button1206"));
  b.close();
  const char* const e200 = "select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200";
  expectDue(b, {{e200, "0.708"}});
  const QVariant logCurve = b.projectValue(QStringLiteral("select GJ_LPQY from GuJie where SYBH = '1'"));
  ASSERT_FALSE(logCurve.isNull());

  b.config("update GJYQ_JZBX set GJYQ_YQBXL = 0.170 where GJYQ_YQBH = 'T1' and GJYQ_SJYL = 200");
  const StoredSnapshot stored = TakeStoredSnapshot(b.projectDbPath());
  ASSERT_NE(b.open(kGjForm), nullptr);
  b.close();
  const QStringList moved = StoredDifferences(stored, TakeStoredSnapshot(b.projectDbPath()));
  EXPECT_TRUE(moved.isEmpty()) << moved.join(QLatin1Char('\n')).toStdString() << "\n" << b.log().toStdString();

  ASSERT_NE(b.open(kGjForm), nullptr);
  b.click(QStringLiteral("button1144"));
  b.close();
  expectDue(b, {{e200, "0.710"}, {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0.710"}});
  EXPECT_NE(b.projectValue(QStringLiteral("select GJ_LPQY from GuJie where SYBH = '1'")), logCurve);
  EXPECT_TRUE(gjPaneHas(b, QStringLiteral("手工调整")));

  // The time readings of ZK1-2 on T2.
  gjT2(b);
  b.project(
      "insert into GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JYYL, GJ_SFCY, GJ_SFHT, GJ_JZXH) select GCSY, ZKBH, SYBH, "
      "100, -1, 0, 1 from ShiYang where SYBH = '2'");
  b.project("update GuJie set GJ_YQBH = 'T2', GJ_YQJZYL = '100.00000,200.00000', GJ_YQJZBX = '0.02000,0.03000', GJ_SYGD = 20 where SYBH = '2'");
  b.project(
      "insert into GuJieXSRec (GCSY, ZKBH, SYBH, GJ_GJYL, GJ_GJSJXH, GJ_JGSJ, GJ_BXDS) select GCSY, ZKBH, SYBH, "
      "100, 4, '2.25', 0.640 from ShiYang where SYBH = '2'");
  const char* const deformation = "select GJ_TYBX from GuJieXSRec where SYBH = '2'";
  expectDue(b, {{deformation, "0.620"}});
  b.config("update GJYQ_JZBX set GJYQ_YQBXL = 0.030 where GJYQ_YQBH = 'T2' and GJYQ_SJYL = 100");
  ASSERT_NE(b.open(kGjRate), nullptr);
  b.next();
  b.close();
  expectDue(b, {{deformation, "0.620"}});
  ASSERT_NE(b.open(kGjRate), nullptr);
  b.next();
  b.click(QStringLiteral("button1263"));
  b.close();
  expectDue(b, {{deformation, "0.610"}});
}

// The steps rest on the calibration the test took with its consolidometer:
// in an older project whose consolidometer was since recalibrated (0.150 to
// 0.170 mm at 200 kPa) or taken out of the configuration, renaming the
// specimen moves nothing (e(200) stays 0.708), as the project is read
// before any form opens again.
TEST(ConsolidationResults, ARenameMovesNothingWhateverBecameOfTheConsolidometer) {
  const struct {
    const char* name;
    const char* change;
  } cases[] = {{"T1 recalibrated", "update GJYQ_JZBX set GJYQ_YQBXL = 0.170 where GJYQ_YQBH = 'T1' and GJYQ_SJYL = 200"},
               {"T1 removed", "delete from GJYQ_JZBX where GJYQ_YQBH = 'T1'"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b({QStringLiteral("SY_GJSY")});
    ConsolidometerT1(b);
    ASSERT_NE(b.open(kGjForm), nullptr);
    TypeConsolidationSteps(b);
    b.click(QStringLiteral("button1144"));
    b.close();
    expectDue(b, {{"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "0.708"}});
    b.config(c.change);
    b.project("update ShiYang set SYBH = '1R' where ZKBH = 'ZK1' and SYBH = '1'");
    expectDue(b, {{"select GJ_SYKXB from GuJieRec1 where SYBH = '1R' and GJ_JYYL = 200", "0.708"},
                  {"select GJ_SYKXB from GuJieRec1 where SYBH = '1R' and GJ_JYYL = 100", "0.710"}});
  }
}

// A curve the technician shaped (an e~p curve stored with a point moved
// 0.05 off the 100 kPa step) stands while its steps stand; a reading of a
// step typed over redraws it through the present points as the row is
// stored, with its results, and the pane says the shaped curve went.
// Storing the page twice then moves no stored coordinate.
TEST(ConsolidationResults, AShapedCurveOnAChangedStepIsRedrawnWhereTheStepIsStored) {
  Bench b({QStringLiteral("SY_GJSY")});
  ConsolidometerT1(b);
  ASSERT_NE(b.open(kGjForm), nullptr);
  TypeConsolidationSteps(b);
  b.click(QStringLiteral("button1144"));
  b.click(QStringLiteral("button1206"));
  b.close();
  // Shaped and stored (by the page's drag, here its stored list): the 100 kPa point 0.05 higher.
  QStringList ys =
      b.projectValue(QStringLiteral("select GJ_PY from GuJie where SYBH = '1'")).toString().split(QLatin1Char(','));
  ASSERT_EQ(ys.size(), 3);
  ys[1] = QString::number(ys[1].toDouble() + 0.05, 'f', 5);
  b.project("update GuJie set GJ_PY = ? where SYBH = '1'", {ys.join(QLatin1Char(','))});
  // Between the steps the results are read off the curve: e(50) off the shaped one.
  const double shaped = b.projectValue(QStringLiteral("select GJ_E05P0 from GuJie where SYBH = '1'")).toDouble();
  EXPECT_GT(std::fabs(shaped - 0.746), 0.0015) << "the results are read off the shaped curve";

  ASSERT_NE(b.open(kGjForm), nullptr);
  b.type(QStringLiteral("GuJieRec1"), FpAt::where(QStringLiteral("GJ_JYYL"), QStringLiteral("200")),
         QStringLiteral("GJ_SYZBXL"), QStringLiteral("1.200"));
  b.writeRow(QStringLiteral("GuJieRec1"));
  EXPECT_TRUE(gjPaneHas(b, QStringLiteral("手工调整")));
  std::vector<gjcompress::StepPoint> steps{{100, 0.710, false}, {200, 0.706, false}};
  const auto g = gjcompress::chartGeometry(steps, 0.8, false);
  ASSERT_TRUE(g);
  QVector<QPointF> points;
  for (const CFPoint& p : g->plot) points << QPointF(p.x, p.y);
  const QString redrawn = pointlist::FormatPoints(points).y;
  EXPECT_EQ(b.projectValue(QStringLiteral("select GJ_PY from GuJie where SYBH = '1'")).toString(), redrawn);
  SplineCalc curve;
  const CFPointArray plot = gjstore::AsStored(g->plot);
  ASSERT_TRUE(curve.SetControlPoints(int(plot.size()), plot) && curve.Compute());
  const std::optional<double> e50 = gjcompress::resultVoidRatio(curve, steps, 0.8, 50, g->y.yScale, g->y.eBottom);
  ASSERT_TRUE(e50);
  EXPECT_NEAR(b.projectValue(QStringLiteral("select GJ_E05P0 from GuJie where SYBH = '1'")).toDouble(), *e50, 1e-9);
  expectDue(b, {{"select GJ_AV1_2 from GuJie where SYBH = '1'", "0.04"},
                {"select GJ_ES1_2 from GuJie where SYBH = '1'", "45"}});
  b.click(QStringLiteral("button1206"));
  b.click(QStringLiteral("button1206"));
  b.close();
  EXPECT_EQ(b.projectValue(QStringLiteral("select GJ_PY from GuJie where SYBH = '1'")).toString(), redrawn);
  expectDue(b, {{"select GJ_AV1_2 from GuJie where SYBH = '1'", "0.04"}});

  // The curve the program drew, stored from the page again as it stands, is
  // still no curve of the technician's: drawn again, its loss is not told
  // (the shaped one's was, above).
  ASSERT_NE(b.open(kGjForm), nullptr);
  for (const char* reading : {"1.210", "1.220"}) {
    b.frame().pane.clear();
    b.type(QStringLiteral("GuJieRec1"), FpAt::where(QStringLiteral("GJ_JYYL"), QStringLiteral("200")),
           QStringLiteral("GJ_SYZBXL"), QString::fromLatin1(reading));
    b.writeRow(QStringLiteral("GuJieRec1"));
    EXPECT_NE(b.projectValue(QStringLiteral("select GJ_PY from GuJie where SYBH = '1'")).toString(), redrawn)
        << "drawn again through " << reading;
    EXPECT_FALSE(gjPaneHas(b, QStringLiteral("手工调整")))
        << reading << "\n" << b.frame().pane.join(QLatin1Char('\n')).toStdString();
  }
  b.close();
}

// A project stored before charts were kept with their readings: a step's
// time readings without a chart. Opening the settlement-rate form on it and
// closing it with nothing typed stores nothing, though the form draws a
// chart and shows its coefficient.
TEST(ConsolidationResults, LookingAtAStepWithoutAStoredChartStoresNothing) {
  Bench b({QStringLiteral("SY_GJSY")});
  gjT2(b);
  {
    CADOSettleSuspended asStored(formHost().ProjectDb());
    b.project(
        "insert into GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JYYL, GJ_SFCY, GJ_SFHT, GJ_JZXH) select GCSY, ZKBH, SYBH, "
        "100, -1, 0, 1 from ShiYang where SYBH = '1'");
    b.project("update GuJie set GJ_YQBH = 'T2', GJ_YQJZYL = '100.00000,200.00000', GJ_YQJZBX = '0.02000,0.03000', GJ_SYGD = 20 where SYBH = '1'");
    const char* const times[] = {"0.1", "0.25", "1", "2.25", "4", "6.25"};
    const double dials[] = {0.320, 0.410, 0.520, 0.640, 0.720, 0.760};
    for (int i = 0; i < 6; ++i)
      b.project(
          "insert into GuJieXSRec (GCSY, ZKBH, SYBH, GJ_GJYL, GJ_GJSJXH, GJ_JGSJ, GJ_BXDS, GJ_TYBX) select GCSY, "
          "ZKBH, SYBH, 100, ?, ?, ?, ? from ShiYang where SYBH = '1'",
          {i + 1, QString::fromLatin1(times[i]), dials[i], dials[i] - 0.020});
  }
  const StoredSnapshot stored = TakeStoredSnapshot(b.projectDbPath());
  CPEDAFormView* form = b.open(kGjRate);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->findChild<QLineEdit*>(QStringLiteral("edit1194"))->text().isEmpty())
      << "the chart drawn gives t90";
  b.close();
  const QStringList moved = StoredDifferences(stored, TakeStoredSnapshot(b.projectDbPath()));
  EXPECT_TRUE(moved.isEmpty()) << moved.join(QLatin1Char('\n')).toStdString() << "\n" << b.log().toStdString();
}
