// What the triaxial forms store follows its inputs on every path, in the
// write that stores the input: after an input changed through the form the
// results are stored (read through another connection, the form still
// open); leaving the specimen or closing the form then changes nothing, and
// pressing "计 算", and "刷新曲线" then "成果入库" on every curve type,
// changes nothing stored either.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/triaxial/CTriaxialCurvePage.h"
#include "peda/forms/triaxial/CTriaxialRecordPage.h"
#include "peda/forms/triaxial/TriaxialCurveTypes.h"
#include "peda/forms/triaxial/TriaxialForms.h"
#include "peda/forms/triaxial/TriaxialTestTitles.h"
#include "peda/formview/CCurvePage.h"
#include "peda/formview/CResizePropertySheet.h"
#include "platform/ui/DataGrid.h"

namespace {

using triaxcalc::Method;

// ZK1-1 and ZK1-2 take the three methods. ZK1-1's worked case, as the record
// sheets give it: at 100, 200 and 300 kPa a specimen of 3.91 cm diameter,
// 8.0 cm high, of 200 g, consolidated with 5.0 cm3 drained and 0.2 cm
// settled (hv 7.8587 cm, Ac 11.5869 cm2); two readings per stage, of 40 and
// 80 (0.01 mm) axial deformation, the ring at 60 % of its failure reading
// (80, 100, 120) and at it, the second one the failure point; pore pressure
// 10 and 20 kPa (CU), drainage 1.5 and 3.0 cm3 (CD); after the test 190 g
// (CD). Apparatus T1: 1.5 N/0.01mm; T0 has no coefficient.
class TriaxialFollowTest : public FormTest {
 public:
  using FormTest::pane;
  using FormTest::paneHas;
  using FormTest::tick;
  using FormTest::type;
  using FormTest::value;
  using FormTest::valueAfterRestart;

  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into SZYQ_CS (SZY_BH, SZY_GHXS, PZBZ) values ('T1', 1.5, 0), ('T0', 0, 0)")));
    const QStringList all{QStringLiteral("SY_BGBP"), QStringLiteral("SY_GJBP"), QStringLiteral("SY_GJPS")};
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, all);
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, all);
    exec(QStringLiteral("insert into SanZhou (GCSY,ZKBH,SYBH,SZ_NGJNPS_SZY,SZ_GJNPS_SZY,SZ_GJPS_SZY) "
                        "values (?,'ZK1','1','T1','T1','T1')"),
         {project});
    const double failure[] = {80, 100, 120};
    for (const triaxial::MethodDef* def : {&triaxial::UU(), &triaxial::CU(), &triaxial::CD()}) {
      exec(QStringLiteral("insert into SanZouRec (GCSY,ZKBH,SYBH,SZ_SYFF,SZ_GHXS) values (?,'ZK1','1',?,1.5)"),
           {project, def->methodText});
      int n = 0;
      for (int i = 0; i < 3; ++i) {
        const double p = 100.0 * (i + 1);
        exec(QStringLiteral("insert into SanZouMiDu (GCSY,ZKBH,SYBH,SZ_SYFF,SZ_MD_WY,SZ_MD_SYZJS,SZ_MD_SYZJZ,SZ_MD_SYZJX,"
                            "SZ_MD_SYGD,SZ_MD_STZL,SZ_MD_MD) values (?,'ZK1','1',?,?,3.91,3.91,3.91,8.0,200,2.08)"),
             {project, def->methodText, p});
        if (def->method != Method::UU)
          exec(QStringLiteral("insert into SanZouGjps (GCSY,ZKBH,SYBH,SZ_SYFF,SZ_GJPS_WY,SZ_GJPS_PSL,SZ_GJPS_GJXCL) "
                              "values (?,'ZK1','1',?,?,5.0,0.2)"),
               {project, def->methodText, p});
        if (def->method == Method::CD)
          exec(QStringLiteral(
                   "insert into SanZouMiDu1 (GCSY,ZKBH,SYBH,SZ_SYFF,SZ_MD_WY,SZ_MD_SYZL) values (?,'ZK1','1',?,?,190)"),
               {project, def->methodText, p});
        for (int k = 0; k < 2; ++k) {
          const QString extra = def->method == Method::CU   ? QStringLiteral(",SZ_JQ_KXSYL")
                                : def->method == Method::CD ? QStringLiteral(",SZ_JQ_JQPSL")
                                                            : QString();
          const QVariant extraValue = def->method == Method::CU ? QVariant(10.0 * (k + 1)) : QVariant(1.5 * (k + 1));
          exec(QStringLiteral(
                   "insert into %1 (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXBX,SZ_JQ_GHDS,SZ_JQ_SFFZ,SZ_JQ_SYCY%2) "
                   "values (?,'ZK1','1',?,?,?,?,?,-1%3)")
                   .arg(def->shearTable, extra, extra.isEmpty() ? QString() : QStringLiteral(",?")),
               QVariantList{project, ++n, p, 40.0 * (k + 1), failure[i] * (k == 0 ? 0.6 : 1.0), k == 1 ? -1 : 0} +
                   (extra.isEmpty() ? QVariantList{} : QVariantList{extraValue}));
        }
      }
    }
  }

  std::unique_ptr<CTriaxialForm> openForm(Method method) {
    switch (method) {
      case Method::UU: return open<CDlgSZNGJNPS>(triaxtest::kUU, 32818);
      case Method::CU: return open<CDlgSZGJNPS>(triaxtest::kCU, 32819);
      case Method::CD: break;
    }
    return open<CDlgSZGJPS>(triaxtest::kCD, 32820);
  }
  static void chooseApparatus(QWidget* form, const QString& number) {
    auto* c = form->findChild<QComboBox*>(QStringLiteral("combo1102"));
    const int i = c->findText(number);
    ASSERT_GE(i, 0);
    c->setCurrentIndex(i);
    emit c->activated(i);
  }
  static int rowAt(CDataGrid* g, const QString& field, double pressure, int nth = 0) {
    for (int r = 0; r < g->RecordCount(); ++r)
      if (std::abs(g->Column(field).CellValue(r).toDouble() - pressure) < 1e-6 && nth-- == 0) return r;
    return -1;
  }
  static void calculate(CTriaxialForm* form) {
    ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::RecordPageIndex));
    ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().shearTab()));
    form->findChild<QPushButton*>(QStringLiteral("button1094"))->click();
  }
  // Every curve type shown and stored; with `refresh`, first rebuilt from the readings.
  void storeCurves(CTriaxialForm* form, bool refresh) {
    ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::CurvePageIndex));
    CTriaxialCurvePage* page = form->CurvePage();
    for (int type = 0; page->TypeButton(type); ++type) {
      page->TypeButton(type)->click();
      if (refresh) {
        bool shown = page->EnvelopeLine(0) || page->EnvelopeLine(1) || page->PathLine();
        for (int i = 0; i < page->CurveCount(); ++i) shown = shown || page->Curve(i);
        if (shown) boxes.expect(CCurvePage::kRefreshQuestion, IDYES);
        QTest::mouseClick(page->RefreshButton(), Qt::LeftButton);
      }
      QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::RecordPageIndex));
  }
  // The worked case computed and every curve stored, as a technician leaves it.
  void worked(Method method) {
    auto form = openForm(method);
    calculate(form.get());
    storeCurves(form.get(), false);
    form->close();
  }
  // Everything the form stores for ZK1-1 that a computation writes.
  QString stored(const triaxial::MethodDef& def) {
    QStringList out;
    CADORecordset rs(&theApp().m_dbProject);
    EXPECT_TRUE(rs.Open(QStringLiteral("select * from %1 where ZKBH = 'ZK1' and SYBH = '1' order by SZ_JQ_WY, SYXH")
                            .arg(def.shearTable)));
    const QStringList results{
        QStringLiteral("SZ_JQ_ZXYB"),  QStringLiteral("SZ_JQ_YLC"),   QStringLiteral("SZ_JQ_DYL"),
        QStringLiteral("SZ_JQ_YXXYL"), QStringLiteral("SZ_JQ_YXDYL"), QStringLiteral("SZ_JQ_YLB"),
        QStringLiteral("SZ_JQ_YXYLC"), QStringLiteral("SZ_JQ_YXYLH"), QStringLiteral("SZ_JQ_TYB")};
    for (; !rs.IsEOF(); rs.MoveNext()) {
      QStringList row;
      for (const QString& c : results)
        if (rs.GetFieldIndex(c) >= 0) row << c + QLatin1Char('=') + rs.GetFieldValue(c).toString();
      out << row.join(QLatin1Char(' '));
    }
    rs.Close();
    EXPECT_TRUE(rs.Open(QStringLiteral("select * from SanZhou where ZKBH = 'ZK1' and SYBH = '1'")));
    for (int i = 0; !rs.IsEOF() && i < rs.GetFieldCount(); ++i)
      if (rs.GetFieldName(i).compare(QLatin1String("ROWVER"), Qt::CaseInsensitive) != 0)
        out << rs.GetFieldName(i) + QLatin1Char('=') + rs.GetFieldValue(i).toString();
    rs.Close();
    EXPECT_TRUE(rs.Open(
        QStringLiteral("select SZ_MD_WY, SZ_MD_SYTJ, SZ_MD_MD from SanZouMiDu1 where ZKBH = 'ZK1' and SYBH = '1' "
                       "order by SZ_MD_WY")));
    for (; !rs.IsEOF(); rs.MoveNext())
      out << QStringLiteral("after %1: %2 %3")
                 .arg(rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString(), rs.GetFieldValue(2).toString());
    return out.join(QLatin1Char('\n'));
  }
  // The same without the date, staff and apparatus the specimen's summary
  // takes when it is left: the results alone.
  QString results(const triaxial::MethodDef& def) {
    QStringList lines = stored(def).split(QLatin1Char('\n'));
    lines.removeIf([](const QString& l) {
      return l.startsWith(QLatin1String("SZ_SYDATE=")) || l.contains(QLatin1String("FZR=")) ||
             l.section(QLatin1Char('='), 0, 0).endsWith(QLatin1String("_SZY"));
    });
    return lines.join(QLatin1Char('\n'));
  }
  static const triaxial::MethodDef& defOf(Method method) {
    return method == Method::UU ? triaxial::UU() : method == Method::CU ? triaxial::CU() : triaxial::CD();
  }
  // The form's own compute commands on what is stored change nothing.
  void expectFixedPoint(Method method) {
    const QString before = stored(defOf(method));
    {
      auto form = openForm(method);
      calculate(form.get());
      storeCurves(form.get(), true);
      form->close();
    }
    EXPECT_EQ(before.toStdString(), stored(defOf(method)).toStdString());
  }
  QVariant shear(const triaxial::MethodDef& def, const char* column, double pressure, int number = 2) {
    return valueAfterRestart(
        QStringLiteral("select %1 from %2 where ZKBH = 'ZK1' and SYBH = '1' and SZ_JQ_WY = ? and SYXH = ?")
            .arg(QLatin1String(column), def.shearTable),
        {pressure, 2 * int(pressure / 100) - 2 + number});
  }
};

}  // namespace

// One input of ZK1-1 changed through the form, alone; what must then be
// stored at once beside what the fixed point shows; then the specimen left
// (or the form closed).
struct Path {
  const char* name;
  Method method;
  std::function<void(CTriaxialForm*)> change;
  std::function<void(TriaxialFollowTest&)> check;
  bool leave;  // leave the specimen; else close the form
};
void PrintTo(const Path& p, std::ostream* os) { *os << p.name; }

class TriaxialFollowPaths : public TriaxialFollowTest, public testing::WithParamInterface<Path> {};

TEST_P(TriaxialFollowPaths, ResultsFollowTheInput) {
  const Path& p = GetParam();
  worked(p.method);
  pane.clear();
  {
    auto form = openForm(p.method);
    p.change(form.get());
    p.check(*this);
    const QString now = results(defOf(p.method));
    if (p.leave) {
      form->MoveNextSpecimen();
      ASSERT_EQ(form->SpecimenNo(), QStringLiteral("2"));
    }
    form->close();
    EXPECT_EQ(results(defOf(p.method)).toStdString(), now.toStdString()) << "leaving or closing moved a result";
  }
  expectFixedPoint(p.method);
}

namespace {

using F = TriaxialFollowTest;

void densityRow(CTriaxialForm* form, triaxial::TabKind tab, const char* pressureField, double pressure,
                const char* field, const QString& text) {
  ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().tabOf(tab)));
  CDataGrid* g = form->m_pGrid;
  ASSERT_TRUE(F::type(g, F::rowAt(g, QLatin1String(pressureField), pressure), QLatin1String(field), text));
  ASSERT_TRUE(g->Update());
}
void shearCell(CTriaxialForm* form, double pressure, int nth, const char* field, const QString& text) {
  ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().shearTab()));
  CDataGrid* g = form->m_pGrid;
  ASSERT_TRUE(F::type(g, F::rowAt(g, QStringLiteral("SZ_JQ_WY"), pressure, nth), QLatin1String(field), text));
  ASSERT_TRUE(g->Update());
}

const Path kPaths[] = {
    // 80 x 3.952 x 10 / 11.7061: the failure reading of each stage, all on the same corrected area.
    {"CuApparatusChosenAfterTheCalculation", Method::CU,
     [](CTriaxialForm* form) { F::chooseApparatus(form, QStringLiteral("SZ01")); },
     [](F& f) {
       EXPECT_STORED(f.shear(triaxial::CU(), "SZ_JQ_YLC", 100), 270.08);
       EXPECT_STORED(f.shear(triaxial::CU(), "SZ_JQ_YLC", 200), 337.60);
       EXPECT_STORED(f.shear(triaxial::CU(), "SZ_JQ_YLC", 300), 405.12);
     },
     true},
    {"CuApparatusChosenAndTheFormClosed", Method::CU,
     [](CTriaxialForm* form) { F::chooseApparatus(form, QStringLiteral("SZ02")); },
     [](F& f) {
       EXPECT_STORED(f.shear(triaxial::CU(), "SZ_JQ_YLC", 100), 274.59);
       EXPECT_STORED(f.shear(triaxial::CU(), "SZ_JQ_YLC", 200), 343.24);
       EXPECT_STORED(f.shear(triaxial::CU(), "SZ_JQ_YLC", 300), 411.89);
     },
     false},
    // h0 7.0: hv 6.8583, Ac 11.5261; e = 80 / 6.8583 / 10, q = 120 x 10 / (11.5261 / (1 - 0.011665)).
    {"CuHeightAt100kPa", Method::CU,
     [](CTriaxialForm* form) {
       densityRow(form, triaxial::TabKind::DensityBefore, "SZ_MD_WY", 100, "SZ_MD_SYGD", QStringLiteral("7.0"));
     },
     [](F& f) {
       EXPECT_STORED(f.shear(triaxial::CU(), "SZ_JQ_ZXYB", 100), 1.17);
       EXPECT_STORED(f.shear(triaxial::CU(), "SZ_JQ_YLC", 100), 102.90);
       EXPECT_STORED(f.shear(triaxial::CU(), "SZ_JQ_ZXYB", 200), 1.02);
       EXPECT_TRUE(f.paneHas(QStringLiteral("三轴试验ZK1-1:试样尺寸、固结排水或钢环系数已改变,受影响围压的试验数据已重新计算")));
     },
     true},
    {"CdDrainedVolumeAt200kPa", Method::CD,
     [](CTriaxialForm* form) {
       densityRow(form, triaxial::TabKind::Consolidation, "SZ_GJPS_WY", 200, "SZ_GJPS_PSL", QStringLiteral("8.0"));
     },
     [](F& f) { EXPECT_STORED(f.shear(triaxial::CD(), "SZ_JQ_ZXYB", 200), 1.03); }, false},
    // D = (3.91 + 2 x 3.80 + 3.91) / 4 = 3.855, A0 = 11.6718; q = 1800 / (11.6718 / 0.99) = 152.675.
    {"UuMiddleDiameterAt300kPa", Method::UU,
     [](CTriaxialForm* form) {
       densityRow(form, triaxial::TabKind::DensityBefore, "SZ_MD_WY", 300, "SZ_MD_SYZJZ", QStringLiteral("3.80"));
     },
     [](F& f) { EXPECT_STORED(f.shear(triaxial::UU(), "SZ_JQ_YLC", 300), 152.68); }, true},
    // The failure deviators 102.51, 128.14 and 153.77 kPa lie on one tangent (phi_cu 6.5, c_cu 34.3); the
    // third one at 128.14 leaves the tangent of the two equal circles: phi_cu 0.0, c_cu 64.1 (its radius),
    // and the effective circles, shifted by u = 20, the same.
    {"CuFailureRingReadingCorrectedAfterTheCurvesWereStored", Method::CU,
     [](CTriaxialForm* form) { shearCell(form, 300, 1, "SZ_JQ_GHDS", QStringLiteral("100")); },
     [](F& f) {
       EXPECT_EQ(
           f.valueAfterRestart(QStringLiteral("select SZ_GJBPSJ || '/' || SZ_GJBPSL || '/' || SZ_GJBPSYXJ || '/' || "
                                              "SZ_GJBPSYXL from SanZhou where SYBH = '1'"))
               .toString(),
           QStringLiteral("0.0/64.1/0.0/64.1"));
       EXPECT_TRUE(f.paneHas(QStringLiteral("三轴试验ZK1-1:试验数据已改变,存储的强度指标、固结不排水剪强度包线、")))
           << f.pane.join(QLatin1Char('\n')).toStdString();
     },
     false},
    {"UuFailurePointMovedAt200kPa", Method::UU,
     [](CTriaxialForm* form) {
       ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().shearTab()));
       CDataGrid* g = form->m_pGrid;
       ASSERT_TRUE(F::tick(g, F::rowAt(g, QStringLiteral("SZ_JQ_WY"), 200, 1), QStringLiteral("SZ_JQ_SFFZ")));
       ASSERT_TRUE(g->Update());
       ASSERT_TRUE(F::tick(g, F::rowAt(g, QStringLiteral("SZ_JQ_WY"), 200, 0), QStringLiteral("SZ_JQ_SFFZ")));
       ASSERT_TRUE(g->Update());
     },
     [](F&) {}, true},
    {"CdShearDrainageCleared", Method::CD,
     [](CTriaxialForm* form) { shearCell(form, 100, 1, "SZ_JQ_JQPSL", QString()); }, [](F&) {}, false},
    {"CuRingReadingCleared", Method::CU, [](CTriaxialForm* form) { shearCell(form, 200, 0, "SZ_JQ_GHDS", QString()); },
     [](F& f) { EXPECT_TRUE(f.shear(triaxial::CU(), "SZ_JQ_YLC", 200, 1).isNull()); }, true},
    {"CdMassAfterTheTestCorrected", Method::CD,
     [](CTriaxialForm* form) {
       densityRow(form, triaxial::TabKind::DensityAfter, "SZ_MD_WY", 100, "SZ_MD_SYZL", QStringLiteral("185"));
     },
     [](F& f) {
       EXPECT_STORED(f.valueAfterRestart(
                         QStringLiteral("select SZ_MD_MD from SanZouMiDu1 where ZKBH = 'ZK1' and SZ_MD_WY = 100")),
                     2.12);
     },
     false},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Triaxial, TriaxialFollowPaths, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<Path>& info) { return std::string(info.param.name); });

// A deviator typed over a reading's carries into the row: the major stress is
// the deviator plus the confining pressure, the effective stresses follow
// from it; a major stress typed gives the deviator. It stands while other
// readings and its stage change; the calculate button computes it from the
// readings again.
TEST_F(TriaxialFollowTest, ATypedDeviatorCarriesIntoItsRow) {
  worked(Method::CU);
  auto form = openForm(Method::CU);
  ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().shearTab()));
  CDataGrid* g = form->m_pGrid;
  const int r = rowAt(g, QStringLiteral("SZ_JQ_WY"), 100, 1);
  ASSERT_TRUE(type(g, r, QStringLiteral("SZ_JQ_YLC"), QStringLiteral("150")));
  ASSERT_TRUE(g->Update());
  const QString row = QStringLiteral(
      "select SZ_JQ_YLC || '/' || SZ_JQ_DYL || '/' || SZ_JQ_YXXYL || '/' || SZ_JQ_YXDYL || '/' || SZ_JQ_YLB || '/' || "
      "SZ_JQ_YXYLC || '/' || SZ_JQ_YXYLH from SanZouGjNpsJq where ZKBH = 'ZK1' and SYBH = '1' and SYXH = 2");
  // u = 20: s3' = 80, s1' = 230, ratio 2.875.
  EXPECT_EQ(value(row).toString(), QStringLiteral("150.0/250.0/80.0/230.0/2.88/75.0/155.0"));
  ASSERT_TRUE(type(g, r, QStringLiteral("SZ_JQ_DYL"), QStringLiteral("260")));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(value(row).toString(), QStringLiteral("160.0/260.0/80.0/240.0/3.0/80.0/160.0"));
  // Emptied, the others go with it; the calculation gives them from the
  // readings again: 80 x 1.5 x 10 / 11.7061.
  ASSERT_TRUE(type(g, r, QStringLiteral("SZ_JQ_DYL"), QString()));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(value(QStringLiteral(
                      "select ifnull(SZ_JQ_YLC, '-') || ifnull(SZ_JQ_YXDYL, '-') from SanZouGjNpsJq where ZKBH = 'ZK1' "
                      "and SYBH = '1' and SYXH = 2"))
                .toString(),
            QStringLiteral("--"));
  ASSERT_TRUE(type(g, r, QStringLiteral("SZ_JQ_YLC"), QStringLiteral("150")));
  ASSERT_TRUE(g->Update());
  // It stands while another reading is corrected and while its stage's
  // height changes (8.0 to 7.0 cm: the strain follows, 80 / 6.8583 / 10).
  ASSERT_TRUE(
      type(g, rowAt(g, QStringLiteral("SZ_JQ_WY"), 200, 0), QStringLiteral("SZ_JQ_GHDS"), QStringLiteral("62")));
  ASSERT_TRUE(g->Update());
  ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().tabOf(triaxial::TabKind::DensityBefore)));
  g = form->m_pGrid;
  ASSERT_TRUE(type(g, rowAt(g, QStringLiteral("SZ_MD_WY"), 100), QStringLiteral("SZ_MD_SYGD"), QStringLiteral("7.0")));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(valueAfterRestart(row).toString(), QStringLiteral("150.0/250.0/80.0/230.0/2.88/75.0/155.0"));
  EXPECT_STORED(shear(triaxial::CU(), "SZ_JQ_ZXYB", 100), 1.17);
  // The calculation works it out from its ring reading: 80 x 1.5 x 10 / (11.5261 / (1 - 0.011665)).
  ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().shearTab()));
  form->findChild<QPushButton*>(QStringLiteral("button1094"))->click();
  EXPECT_STORED(shear(triaxial::CU(), "SZ_JQ_YLC", 100), 102.90);
  EXPECT_STORED(shear(triaxial::CU(), "SZ_JQ_YXDYL", 100), 182.90);
}

// An envelope shaped by hand and stored stays while readings that are no
// failure point change, whoever stores them; a failure reading changed refits
// it in the write that stores the reading (a tangent of the two equal circles
// then: phi_cu 0.0, c_cu 64.1 kPa).
TEST_F(TriaxialFollowTest, AHandShapedEnvelopeStaysUntilItsFailureReadingsChange) {
  worked(Method::CU);
  const QString envelope = QStringLiteral(
      "select SZ_GJBPSJ || '/' || SZ_GJBPSL || '/' || SZ_GJNPS_QDBXY from SanZhou where ZKBH = 'ZK1' and SYBH = '1'");
  ASSERT_TRUE(exec(
      QStringLiteral("update SanZhou set SZ_GJBPSJ = 20.0, SZ_GJBPSL = 30.0, "
                     "SZ_GJNPS_QDBXY = '30.00000,286.64000,35.00000,291.64000' where ZKBH = 'ZK1' and SYBH = '1'")));
  const QString shaped = value(envelope).toString();
  // The first reading at 100 kPa read again, 48 to 50, no failure point: its
  // deviator follows, 50 x 1.5 x 10 / (11.5869 / (1 - 0.00509)) = 64.40 kPa.
  ASSERT_TRUE(exec(
      QStringLiteral("update SanZouGjNpsJq set SZ_JQ_GHDS = 50 where ZKBH = 'ZK1' and SZ_JQ_WY = 100 and SYXH = 1")));
  EXPECT_STORED(shear(triaxial::CU(), "SZ_JQ_YLC", 100, 1), 64.40);
  EXPECT_EQ(valueAfterRestart(envelope).toString(), shaped);
  // The failure reading at 300 kPa 120 to 100: the envelope follows.
  ASSERT_TRUE(exec(
      QStringLiteral("update SanZouGjNpsJq set SZ_JQ_GHDS = 100 where ZKBH = 'ZK1' and SZ_JQ_WY = 300 and SYXH = 6")));
  EXPECT_EQ(valueAfterRestart(envelope).toString(), QStringLiteral("0.0/64.1/64.07000,64.07000,64.07000,64.07000"));
}

// "计 算" with an apparatus without a ring coefficient keeps every stored
// deviator and major stress it cannot form, goes on with them, and says why.
TEST_F(TriaxialFollowTest, CalculatingWithoutARingCoefficientKeepsTheStresses) {
  worked(Method::CU);
  const QString stresses = QStringLiteral(
      "select group_concat(SZ_JQ_YLC || '/' || SZ_JQ_DYL || '/' || SZ_JQ_YXDYL || '/' || SZ_JQ_YLB, ' ') from "
      "(select * from SanZouGjNpsJq where ZKBH = 'ZK1' and SYBH = '1' order by SYXH)");
  const QString before = value(stresses).toString();
  ASSERT_FALSE(before.isEmpty());
  auto form = openForm(Method::CU);
  chooseApparatus(form.get(), QStringLiteral("T0"));
  ASSERT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edit1228"))->text(), QStringLiteral("0.00"));
  pane.clear();
  calculate(form.get());
  EXPECT_EQ(value(stresses).toString(), before);
  EXPECT_TRUE(paneHas(QStringLiteral("围压100kPa:没有钢环系数(请选择三轴仪),主应力差和大主应力没有重新计算,保留原值")));
  // Leaving with it keeps them too, and the calculation then changes nothing.
  form->MoveNextSpecimen();
  EXPECT_EQ(value(stresses).toString(), before);
}

// A moisture row of a stage is worked out from the masses it stores and
// the tin's mass it took, whoever stores it: tin 15.00 g, 65.00 g with the
// wet soil and 57.00 g with the dry give 50.00 and 42.00 g of soil and
// 19.05 %; the dry mass read again as 56.00 g gives 41.00 g and 21.95 %, and
// the wet mass emptied takes the soil's and the moisture along. Soil masses
// typed without the tin (marked) stand and give the masses with the tin of
// 10.00 g: 40.00 and 32.00 g, 50.00 and 42.00 g, 25.00 %. A moisture brought
// without any mass stands. Renaming the specimen and back moves nothing.
TEST_F(TriaxialFollowTest, MoistureRowsFollowTheirMassesWhoeverStoresThem) {
  const QString insert = QStringLiteral(
      "insert into SanZouHsl (GCSY,ZKBH,SYBH,SZ_SYFF,SZ_HSL_SYQH,SZ_HSL_WY,SZ_HSL_HH,SZ_HSL_HZL,SZ_HSL_HZST,SZ_HSL_HZGT,"
      "SZ_HSL_ST,SZ_HSL_GT,SZ_HSL_HSL,SZ_HSL_ZLQZ) values (?,'ZK1','1',?,0,?,?,?,?,?,?,?,?,?)");
  const QString cu = triaxial::CU().methodText;
  ASSERT_TRUE(exec(insert, {project, cu, 100, QStringLiteral("H1"), 15.0, 65.0, 57.0, QVariant(), QVariant(), QVariant(),
                            QVariant()}));
  ASSERT_TRUE(exec(insert, {project, cu, 200, QStringLiteral("H2"), 10.0, QVariant(), QVariant(), 40.0, 32.0, QVariant(),
                            -1}));
  ASSERT_TRUE(exec(insert, {project, cu, 300, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                            18.5, QVariant()}));
  const auto row = [this](const char* specimen, int pressure) {
    QStringList masses;
    for (const char* c : {"SZ_HSL_HZST", "SZ_HSL_HZGT", "SZ_HSL_ST", "SZ_HSL_GT", "SZ_HSL_HSL"})
      masses << QStringLiteral("case when %1 is null then '-' else printf('%.2f', %1) end").arg(QLatin1String(c));
    return valueAfterRestart(QStringLiteral("select %1 from SanZouHsl where ZKBH = 'ZK1' and SYBH = ? and SZ_HSL_WY = ?")
                                 .arg(masses.join(QStringLiteral(" || '/' || "))),
                             {QString::fromLatin1(specimen), pressure})
        .toString();
  };
  EXPECT_EQ(row("1", 100), QStringLiteral("65.00/57.00/50.00/42.00/19.05"));
  EXPECT_EQ(row("1", 200), QStringLiteral("50.00/42.00/40.00/32.00/25.00"));
  EXPECT_EQ(row("1", 300), QStringLiteral("-/-/-/-/18.50"));
  ASSERT_TRUE(exec(QStringLiteral("update SanZouHsl set SZ_HSL_HZGT = 56 where ZKBH = 'ZK1' and SZ_HSL_WY = 100")));
  EXPECT_EQ(row("1", 100), QStringLiteral("65.00/56.00/50.00/41.00/21.95"));
  // A soil mass typed again gives its mass with the tin, on the tare the row took.
  ASSERT_TRUE(exec(QStringLiteral("update SanZouHsl set SZ_HSL_GT = 30 where ZKBH = 'ZK1' and SZ_HSL_WY = 200")));
  EXPECT_EQ(row("1", 200), QStringLiteral("50.00/40.00/40.00/30.00/33.33"));

  ASSERT_TRUE(exec(QStringLiteral("update ShiYang set SYBH = '1R' where ZKBH = 'ZK1' and SYBH = '1'")));
  EXPECT_EQ(row("1R", 100), QStringLiteral("65.00/56.00/50.00/41.00/21.95"));
  EXPECT_EQ(row("1R", 200), QStringLiteral("50.00/40.00/40.00/30.00/33.33"));
  EXPECT_EQ(row("1R", 300), QStringLiteral("-/-/-/-/18.50"));
  ASSERT_TRUE(exec(QStringLiteral("update ShiYang set SYBH = '1' where ZKBH = 'ZK1' and SYBH = '1R'")));
  ASSERT_TRUE(exec(QStringLiteral("update SanZouHsl set SZ_HSL_HZST = null where ZKBH = 'ZK1' and SZ_HSL_WY = 100")));
  EXPECT_EQ(row("1", 100), QStringLiteral("-/56.00/-/41.00/-"));
}
