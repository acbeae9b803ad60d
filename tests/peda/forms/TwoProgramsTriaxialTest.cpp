// Two copies of the program on one project database, through the triaxial
// forms: the shear readings' results are computed from the readings as the
// write finds them stored, never from readings read before another program
// changed them.
#include <gtest/gtest.h>

#include <QPushButton>

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/TwoProgramsSupport.h"
#include "peda/forms/triaxial/CTriaxialRecordPage.h"
#include "peda/forms/triaxial/TriaxialForms.h"
#include "peda/formview/CResizePropertySheet.h"

using namespace twoprograms;

// ZK1-1's unconsolidated-undrained stage at 100 kPa: 3.91 cm, 8.0 cm high,
// apparatus T1 of 1.5 N/0.01mm, one reading of 80 (0.01 mm) deformation
// with the ring at 60: q = 900 / (12.0072 / 0.99) = 74.21 kPa.
class TwoProgramsTriaxialTest : public TwoProgramsFormsTest {
 protected:
  void SetUp() override {
    TwoProgramsFormsTest::SetUp();
    ASSERT_TRUE(theApp().m_dbConfig.Execute(
        QStringLiteral("insert into SZYQ_CS (SZY_BH, SZY_GHXS, PZBZ) values ('T1', 1.5, 0)")));
    exec(QStringLiteral(
             "insert into SanZouRec (GCSY,ZKBH,SYBH,SZ_SYFF,SZ_GHXS) values (?,'ZK1','1','不固结不排水',1.5)"),
         {project});
    exec(QStringLiteral(
             "insert into SanZouMiDu (GCSY,ZKBH,SYBH,SZ_SYFF,SZ_MD_WY,SZ_MD_SYZJS,SZ_MD_SYZJZ,SZ_MD_SYZJX,SZ_MD_SYGD) "
             "values (?,'ZK1','1','不固结不排水',100,3.91,3.91,3.91,8.0)"),
         {project});
    exec(QStringLiteral(
             "insert into SanZouNgjNpsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXBX,SZ_JQ_GHDS,SZ_JQ_SFFZ,SZ_JQ_SYCY) "
             "values (?,'ZK1','1',1,100,80,60,-1,-1)"),
         {project});
  }
  QVariant stored(const char* column) {
    return valueAfterRestart(
        QStringLiteral("select %1 from SanZouNgjNpsJq where GCSY = ? and SYXH = 1").arg(QLatin1String(column)),
        {project});
  }
};

// The other program reads the ring again (120) the moment this one presses
// "计 算": the deviator stored is the one of the ring reading stored with it.
TEST_F(TwoProgramsTriaxialTest, TheCalculationComputesTheReadingsAsStoredWhenItWrites) {
  auto form = openForm<CDlgSZNGJNPS>(QStringLiteral("三轴不固结不排水"), 32818);
  ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().shearTab()));
  ASSERT_EQ(editOf(form.get(), "edit1228")->text(), QStringLiteral("1.50"));
  ASSERT_TRUE(otherWritesJustBefore(QStringLiteral("update SanZouNgjNpsJq set SZ_JQ_GHDS = 120 where GCSY = ?"),
                                    [&] { form->findChild<QPushButton*>(QStringLiteral("button1094"))->click(); }));
  EXPECT_STORED(stored("SZ_JQ_GHDS"), 120.0);
  // 1800 / (12.0072 / 0.99), not the 74.21 of the ring as read before.
  EXPECT_STORED(stored("SZ_JQ_YLC"), 148.41);
  EXPECT_STORED(stored("SZ_JQ_DYL"), 248.41);
}
