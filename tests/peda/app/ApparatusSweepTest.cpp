// The apparatus sweep: a test keeps what it took from an apparatus when the
// apparatus was chosen. For every apparatus table a test reads, the table is
// changed after the test is stored (for later work), then one reading of
// the test is corrected and its specimen renamed: nothing moves but what the
// corrected reading gives on the apparatus values the test stored, exactly
// as the same correction gave before the table changed. 计算 then applies
// the table as it now stands to the whole test and says so.
//
// Each row runs on a worked case of the fixed-point table (its
// configuration, readings and compute commands): a test of another area, or
// another apparatus table of one, is one more row here.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>

#include "peda/core/Commands.h"
#include "support/peda/FixedPointBench.h"
#include "support/peda/StoredSnapshot.h"
#include "peda/app/FixedPointCases.h"

namespace {

struct ApparatusRow {
  const char* worked;     // the worked case of the fixed-point table the row runs on
  const char* apparatus;  // the apparatus table, as a failure names it
  const char* change;     // the change of that table in the configuration database
  // One reading of the test, on the open form: corrected, and typed back as it was.
  FpStep correct, restore;
  // What 计算 stores once it has taken the table anew (the values the test
  // took, by hand), and what the pane says of it (nullptr: nothing yet).
  std::vector<FpDue> retaken;
  const char* said;
  // On the open form after the worked case: the apparatus chosen where the case chose none.
  FpStep choose = {};
};

const std::vector<ApparatusRow>& ApparatusRows() {
  static const std::vector<ApparatusRow> rows = {
      // Consolidometer T1 0.150 to 0.170 mm at 200 kPa.
      {"consolidation", "GJYQ_JZBX (固结仪)",
       "update GJYQ_JZBX set GJYQ_YQBXL = 0.170 where GJYQ_YQBH = 'T1' and GJYQ_SJYL = 200",
       [](FixedPointBench& b) { b.type("GuJieRec1", FpAt::where("GJ_JYYL", "200"), "GJ_SYZBXL", "1.200"); },
       [](FixedPointBench& b) { b.type("GuJieRec1", FpAt::where("GJ_JYYL", "200"), "GJ_SYZBXL", "1.170"); },
       {{"select GJ_YQJZBX from GuJie where SYBH = '1'", "0.00000,0.10000,0.17000"}},
       "已按仪器T1当前的校正表重新计算"},
      // The double line's instruments U1 and S1 0.05 and 0.10 to 0.06 and 0.12 mm at 100 kPa.
      {"collapse_double", "GJYQ_JZBX (双线法仪器)",
       "update GJYQ_JZBX set GJYQ_YQBXL = GJYQ_YQBXL * 1.2 where GJYQ_YQBH in ('U1', 'S1') and GJYQ_SJYL = 100",
       [](FixedPointBench& b) { b.type("ShiXianSXQSYL", FpAt::where("SXYL", "200"), "SXDS", "390"); },
       [](FixedPointBench& b) { b.type("ShiXianSXQSYL", FpAt::where("SXYL", "200"), "SXDS", "380"); },
       {{"select SX_WJSYQJZBX from ShiXian where SYBH = '1'", "0.05000,0.06000,0.05000"},
        {"select SX_JSYQJZBX from ShiXian where SYBH = '1'", "0.10000,0.12000,0.10000"}},
       "当前的校正表重新计算"},
      // The swelling instruments' calibration 0.01 mm more at every pressure.
      {"loaded_swell", "GJYQ_JZBX (膨胀率仪器)", "update GJYQ_JZBX set GJYQ_YQBXL = GJYQ_YQBXL + 0.01",
       [](FixedPointBench& b) { b.type("PengZhangTuYHZPZL", FpAt::place(3), "PZDS", "402"); },
       [](FixedPointBench& b) { b.type("PengZhangTuYHZPZL", FpAt::place(3), "PZDS", "412"); },
       {{"select count(*) from PengZhangTu where SYBH = '1' and PZ_YQJZBX is not null", "1"}},
       "当前的校正表重新计算",
       [](FixedPointBench& b) {
         b.choose("combo1310", "GJ02");
         b.click("button1094");
       }},
      // Every shear box's proving ring recalibrated to 2.5.
      {"direct_shear", "ZJYQ_XS (直剪仪)", "update ZJYQ_XS set ZJY_LDXS = 2.5",
       [](FixedPointBench& b) { b.type("ZhiJianRec", FpAt::place(3), "ZJ_LLHDS", "95"); },
       [](FixedPointBench& b) { b.type("ZhiJianRec", FpAt::place(3), "ZJ_LLHDS", "90"); },
       {{"select ZJ_LDXS from ZhiJianRec where SYBH = '1' and ZJ_CZYL = 300", "2.500"},
        {"select ZJ_MJMCJ from ZhiJian where SYBH = '1'", "30.4"},
        {"select ZJ_MJNJL from ZhiJian where SYBH = '1'", "43.8"}},
       "当前的测力计系数重新计算"},
      // The water's viscosity ratio at 15 and 15.5 °C raised: 计算 gives the average 3.994E-05.
      {"permeability_falling", "SNZXS (水动力粘滞系数表)",
       "update SNZXS set SHUI_DLNZXSB = case SHUI_WD when 15 then 1.200 else 1.190 end where SHUI_WD in (15, 15.5)",
       // The specimen's height, which every determination rests on.
       [](FixedPointBench& b) { b.edit("edit1307", "5"); },
       [](FixedPointBench& b) { b.edit("edit1307", "4"); },
       {{"select STXS from ShenTou where SYBH = '1'", "3.994E-05"}},
       "水的动力粘滞系数表当前的数值"},
      // Falling-head apparatus BS01's standpipe 0.785 to 0.800 cm2.
      {"permeability_falling", "BSTSTSYYQ (变水头渗透试验仪)",
       "update BSTSTSYYQ set BST_CYGDMJ = 0.800 where BST_YQH = 'BS01'",
       [](FixedPointBench& b) { b.type("ShenTouBST", FpAt::place(1), "ZLST", "115"); },
       [](FixedPointBench& b) { b.type("ShenTouBST", FpAt::place(1), "ZLST", "120"); },
       {{"select CYGDMJ from ShenTou where SYBH = '1'", "0.800"},
        {"select STXS20 from ShenTouBST where SYBH = '1' and SYXH = 1", "4.456E-05"}},
       "当前的测压管断面积0.8cm²重新计算"},
      // Constant-head apparatus CS01's area 78.5 to 80 cm2.
      {"permeability_constant", "CSTSYYQ (常水头渗透试验仪)", "update CSTSYYQ set CST_SYMJ = 80 where CST_YQBH = 'CS01'",
       [](FixedPointBench& b) { b.type("ShenTouCST", FpAt::place(1), "STSL", "170"); },
       [](FixedPointBench& b) { b.type("ShenTouCST", FpAt::place(1), "STSL", "150"); },
       {{"select SYMJ from ShenTou where SYBH = '1'", "80.0"},
        {"select STXS20 from ShenTouCST where SYBH = '1' and SYXH = 1", "7.226E-03"}},
       "当前的试样面积80.0cm²和测压管间距10.0cm重新计算"},
  };
  return rows;
}

const FpForm* sweepFormOf(const char* id, const FpWorked** worked) {
  for (const FpForm& f : FpForms())
    for (const FpWorked& w : f.worked)
      if (QLatin1String(w.id) == QLatin1String(id)) {
        *worked = &w;
        return &f;
      }
  return nullptr;
}

StoredSnapshot sweepPicture(FixedPointBench& b) {
  StoredSnapshot s = TakeStoredSnapshot(b.projectDbPath());
  EXPECT_TRUE(s.ok) << s.error.toStdString();
  return s;
}

// What moved, less a test date the program fills in where none was typed.
QStringList sweepMoved(const StoredSnapshot& before, const StoredSnapshot& after) {
  QStringList moved = StoredDifferences(before, after);
  moved.removeIf([](const QString& line) { return line.contains(QString::fromUtf8("SYDATE: NULL → ")); });
  return moved;
}

QString sweepLines(const QStringList& lines) { return QStringLiteral("\n    ") + lines.join(QStringLiteral("\n    ")); }

// A due value as the fixed-point table writes it: a number to the digits
// written, a text as it stands.
void expectSweepDue(FixedPointBench& b, const FpDue& d) {
  const QVariant stored = b.projectValue(QString::fromUtf8(d.sql));
  const QString want = QString::fromUtf8(d.value);
  bool number = false;
  const double wanted = want.toDouble(&number);
  if (!number) {
    EXPECT_EQ(stored.toString(), want) << d.sql;
    return;
  }
  // To half a unit of the last digit written ("4.373E-05": of 0.001E-05).
  const qsizetype e = want.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
  const QString mantissa = e < 0 ? want : want.left(e);
  const int exponent = e < 0 ? 0 : want.mid(e + 1).toInt();
  const qsizetype dot = mantissa.indexOf(QLatin1Char('.'));
  const int decimals = dot < 0 ? 0 : int(mantissa.size() - dot - 1);
  EXPECT_FALSE(stored.isNull()) << d.sql;
  EXPECT_NEAR(stored.toDouble(), wanted, 0.5 * std::pow(10.0, exponent - decimals) + 1e-12) << d.sql;
}

class ApparatusSweep : public ::testing::TestWithParam<int> {};

TEST_P(ApparatusSweep, AnApparatusChangedLaterMovesNothingUntilCalculate) {
  const ApparatusRow& row = ApparatusRows()[size_t(GetParam())];
  SCOPED_TRACE(row.apparatus);
  const FpWorked* worked = nullptr;
  const FpForm* form = sweepFormOf(row.worked, &worked);
  ASSERT_NE(form, nullptr) << "no worked case " << row.worked;
  QStringList flags = worked->flags;
  const QString own = cmd::formFlag(form->form.command);
  if (!own.isEmpty() && !flags.contains(own, Qt::CaseInsensitive)) flags << own;
  FixedPointBench b(flags);
  if (worked->setup) worked->setup(b);
  ASSERT_NE(b.open(form->form), nullptr);
  worked->enter(b);
  if (row.choose) row.choose(b);
  b.close();
  const StoredSnapshot stored = sweepPicture(b);

  const auto inForm = [&](const FpStep& step) {
    ASSERT_NE(b.open(form->form), nullptr);
    step(b);
    b.close();
  };
  // The reading corrected on the table as the test took it, and put back.
  inForm(row.correct);
  const StoredSnapshot corrected = sweepPicture(b);
  ASSERT_FALSE(sweepMoved(stored, corrected).isEmpty()) << "the correction moved nothing\n" << b.log().toStdString();
  inForm(row.restore);
  EXPECT_TRUE(sweepMoved(stored, sweepPicture(b)).isEmpty())
      << "the reading typed back does not give back what was stored"
      << sweepLines(sweepMoved(stored, sweepPicture(b))).toStdString();

  // The table changed for later work; the same correction gives the same.
  b.config(QString::fromUtf8(row.change));
  inForm(row.correct);
  const StoredSnapshot again = sweepPicture(b);
  EXPECT_TRUE(sweepMoved(corrected, again).isEmpty())
      << "the corrected reading was worked out on the table as it now stands"
      << sweepLines(sweepMoved(corrected, again)).toStdString() << "\n"
      << b.log().toStdString();

  // Renamed and renamed back, by the specimen table: nothing moves.
  b.project("update ShiYang set SYBH = '1R' where ZKBH = 'ZK1' and SYBH = '1'");
  EXPECT_EQ(b.projectValue("select count(*) from ShiYang where SYBH = '1R'").toInt(), 1);
  b.project("update ShiYang set SYBH = '1' where ZKBH = 'ZK1' and SYBH = '1R'");
  const StoredSnapshot renamed = sweepPicture(b);
  EXPECT_TRUE(sweepMoved(again, renamed).isEmpty())
      << "renaming the specimen moved stored values" << sweepLines(sweepMoved(again, renamed)).toStdString();

  // The reading typed back as it was: still on the table the test took.
  inForm(row.restore);
  const StoredSnapshot restored = sweepPicture(b);
  EXPECT_TRUE(sweepMoved(stored, restored).isEmpty())
      << "the reading typed back does not give back what was stored" << sweepLines(sweepMoved(stored, restored)).toStdString();

  // 计算 applies the table as it now stands to the whole test, and says so.
  const qsizetype paneBefore = b.frame().pane.size();
  ASSERT_NE(b.open(form->form), nullptr);
  if (worked->compute)
    worked->compute(b);
  else
    form->compute(b);
  b.close();
  EXPECT_FALSE(sweepMoved(restored, sweepPicture(b)).isEmpty()) << "计算 did not apply the changed table";
  for (const FpDue& d : row.retaken) expectSweepDue(b, d);
  const QStringList said = b.frame().pane.mid(paneBefore);
  if (row.said)
    EXPECT_TRUE(said.join(QLatin1Char('\n')).contains(QString::fromUtf8(row.said)))
        << "the pane does not say the table was taken anew:" << sweepLines(said).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, ApparatusSweep, ::testing::Range(0, int(ApparatusRows().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // The worked case and the table: a case may have more than one.
                           const ApparatusRow& r = ApparatusRows()[size_t(info.param)];
                           QString n = QString::fromLatin1(r.worked) + QLatin1Char('_') +
                                       QString::fromUtf8(r.apparatus).section(QLatin1Char(' '), 0, 0);
                           n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                           return n.toStdString();
                         });

}  // namespace
