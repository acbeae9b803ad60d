// Opening a physical test's form and closing it, or stepping through its
// specimens and pages, with nothing typed changes nothing stored, in either
// entry mode. The project is an older one whose stored values do not all
// follow from what is stored beside them now: the moisture result was
// corrected after the density rings and the fine fraction took it, the
// specific gravity after the relative density was worked out, the
// laboratory's dichromate coefficient was changed in the settings since, and
// one specimen's moisture, density and specific gravity were typed in the
// summaries without determinations. A form that worked anything out again
// as it opened, showed a specimen or closed would move one of them.
#include <functional>

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/physical/CDlgBZ.h"
#include "peda/forms/physical/CDlgBZNew.h"
#include "peda/forms/physical/CDlgFxfYjz.h"
#include "peda/forms/physical/CDlgHSL.h"
#include "peda/forms/physical/CDlgHSLCJT.h"
#include "peda/forms/physical/CDlgHSLNew.h"
#include "peda/forms/physical/CDlgMD.h"
#include "peda/forms/physical/CDlgMDNew.h"
#include "peda/forms/physical/CDlgXDMSD.h"
#include "peda/forms/physical/CDlgYJZ.h"
#include "platform/profile/Profile.h"

namespace {

const char* const kPhysicalTables[] = {
    "HanShuiLvHGRec", "HanShuiLv", "MiDuHDRec",       "MiDu",      "BiZhongBZPRec", "BiZhong", "YouJiZhiHXRec",
    "YouJiZhiZSRec",  "YouJiZhi",  "HanShuiLvCJTRec", "XDMinMiDu", "XDMaxMiDu",     "XDMiDu"};

// The older project's rows, stored as they were then: nothing of them is worked out as they come in.
const char* const kOlderProject[] = {
    // ZK1-1's moisture 20.00 and 25.00 (22.50); ZK1-2's 18 typed in the summary.
    "insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SNBH,SYXH,HSL_SFCY,HSL_HG_ST,HSL_HG_GT,HSL_HG_HSLREC,HSL_HG_PJZ,HSL_HG_PXC) "
    "values (:p,'ZK1','1','ZK1-1',1,-1,30,25,20,22.5,5), (:p,'ZK1','1','ZK1-1',2,-1,30,24,25,22.5,5)",
    "insert into HanShuiLv (GCSY,ZKBH,SYBH,HSL_HSLV,HSL_PXC,HSL_PXCD,HSL_SYFF) values (:p,'ZK1','1',22.5,5,-1,'烘干法'), "
    "(:p,'ZK1','2',18,null,null,null)",
    // Two rings of 60 cm3, 1.90 and 1.92: the first took the moisture 20 before it was corrected to
    // 22.50; the second has none.
    "insert into MiDuHDRec (GCSY,ZKBH,SYBH,SNBH,SYXH,MD_HD_SYCY,MD_HD_SYTJ,MD_HD_STZ,MD_HD_SMD,MD_HD_SYHSL,MD_HD_GMD,"
    "MD_HD_SYHSLQZ,MD_HD_PJZ,MD_HD_PXC) values (:p,'ZK1','1','ZK1-1',1,-1,60,114,1.9,20,1.58,-1,1.91,0.02), "
    "(:p,'ZK1','1','ZK1-1',2,-1,60,115.2,1.92,null,null,null,1.91,0.02)",
    "insert into MiDu (GCSY,ZKBH,SYBH,MD_MDV,MD_PXC,MD_PXCD,MD_SYFF) values (:p,'ZK1','1',1.91,0.02,-1,'环刀法'), "
    "(:p,'ZK1','2',1.85,null,null,null)",
    "insert into BiZhongBZPRec (GCSY,ZKBH,SYBH,SNBH,SYXH,BZ_BZP_SFCY,BZ_BZP_PZYT,BZ_BZP_GT,BZ_BZP_PZYTGT,BZ_BZP_YTBZ,"
    "BZ_BZP_YTZL,BZ_BZP_BZREC,BZ_BZP_PJZ) values (:p,'ZK1','1','ZK1-1',1,-1,150,15,159.4,1,5.6,2.68,2.68)",
    "insert into BiZhong (GCSY,ZKBH,SYBH,BZ_BZV,BZ_PXCD,BZ_SYFF) values (:p,'ZK1','1',2.68,0,'比重瓶法'), "
    "(:p,'ZK1','2',2.70,null,null)",
    // Organic matter 2.07 by dichromate under K 1 (ZK1-1), 1.85 by ignition (ZK1-2).
    "insert into YouJiZhiHXRec (GCSY,ZKBH,SYBH,SNBH,SYXH,YJZ_SFCY,YJZ_HX_TYZL,YJZ_HX_LSYTND,YJZ_HX_KBDDQ,YJZ_HX_KBDDH,"
    "YJZ_HX_KBDDL,YJZ_HX_SYDDQ,YJZ_HX_SYDDH,YJZ_HX_SYDDL,YJZ_HX_YJZHL,YJZ_HX_PJZ) "
    "values (:p,'ZK1','1','ZK1-1',1,-1,0.5,0.2,0,25,25,0,15,15,2.07,2.07)",
    "insert into YouJiZhiZSRec (GCSY,ZKBH,SYBH,SNBH,SYXH,YJZ_SFCY,YJZ_ZS_GGZ,YJZ_ZS_GGST,YJZ_ZS_GGGT,YJZ_ZS_ST,YJZ_ZS_GT,"
    "YJZ_ZS_YJZHL,YJZ_ZS_PJZ) values (:p,'ZK1','2','ZK1-2',1,-1,23.14,33.14,32.955,10,9.815,1.85,1.85)",
    "insert into YouJiZhi (GCSY,ZKBH,SYBH,YJZ_YJZHL,YJZ_PXCD,YJZ_SYFF) values (:p,'ZK1','1',2.07,0,'重铬酸钾容量法'), "
    "(:p,'ZK1','2',1.85,0,'灼烧法')",
    // The fine fraction took the moisture 20 (26.43) before it was corrected; ZK1-2's 18 is in line.
    "insert into HanShuiLvCJTRec (GCSY,ZKBH,SYBH,TRHSL,TRHSLQZ,KLHL,XZSHSL,CJTHSL) "
    "values (:p,'ZK1','1',20,-1,30,5,26.43), (:p,'ZK1','2',18,-1,10,5,19.44)",
    // Relative density worked out under Gs 2.65, a density of 1.80 and a moisture of 20.
    "insert into XDMinMiDu (GCSY,ZKBH,SYBH,MINXDMD_SYXH,MINXDMD_SYCY,MINXDMD_SYZL,MINXDMD_SYTJ,MINXDMD_GMD,MINXDMD_MAXKXB) "
    "values (:p,'ZK1','1',1,-1,1400,1000,1.4,0.89), (:p,'ZK1','1',2,-1,1420,1000,1.42,0.87)",
    "insert into XDMaxMiDu (GCSY,ZKBH,SYBH,MAXXDMD_SYXH,MAXXDMD_SYCY,MAXXDMD_SYZL,MAXXDMD_SYTJ,MAXXDMD_GMD,MAXXDMD_MINKXB) "
    "values (:p,'ZK1','1',1,-1,1600,1000,1.6,0.66), (:p,'ZK1','1',2,-1,1610,1000,1.61,0.65), "
    "(:p,'ZK1','1',3,-1,1660,1000,1.66,0.6)",
    "insert into XDMiDu (GCSY,ZKBH,SYBH,XDMD_MINGMD,XDMD_MINGMDPXC,XDMD_MAXGMD,XDMD_MAXGMDPXC,XDMD_MINKXB,XDMD_MAXKXB,"
    "XDMD_XDMDZ,XDMD_SYDATE,XDMD_SYFZR) values (:p,'ZK1','1',1.41,0.02,1.62,0.06,0.64,0.88,0.46,'2024-5-7','王')",
};

class NothingTypedTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    const QStringList flags{QStringLiteral("SY_HSL"), QStringLiteral("SY_MIDU"),   QStringLiteral("SY_BZ"),
                            QStringLiteral("SY_YJZ"), QStringLiteral("SY_HSLCJT"), QStringLiteral("SY_XDMSD")};
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, flags);
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, flags);
    // Changed in the settings since, for later work.
    profile::writeString(QStringLiteral("YOUJIZHIHXF"), QStringLiteral("YHJZXS"), QStringLiteral("1.1"), t.iniFile());
  }
  // The older project as it was stored, whatever a form did to it before.
  void storeOlderProject() {
    CADOSettleSuspended asStored(theApp().m_dbProject);
    for (const char* table : kPhysicalTables) exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    for (const char* sql : kOlderProject)
      exec(QString::fromUtf8(sql).replace(QStringLiteral(":p"), QString::number(project)));
  }
  // The lines of `after` that `before` does not hold, and those gone from it.
  static std::string moved(const QString& before, const QString& after) {
    const QStringList b = before.split(QLatin1Char('\n')), a = after.split(QLatin1Char('\n'));
    QStringList out;
    for (const QString& l : b)
      if (!a.contains(l)) out << QStringLiteral("- ") + l;
    for (const QString& l : a)
      if (!b.contains(l)) out << QStringLiteral("+ ") + l;
    return out.join(QLatin1Char('\n')).toStdString();
  }
  // Every stored value of the physical tests but the rows' versions, row by row.
  QString stored() {
    QStringList lines;
    for (const char* table : kPhysicalTables) {
      CADORecordset rs(&theApp().m_dbProject);
      EXPECT_TRUE(rs.Open(QStringLiteral("select * from %1 order by 2, 3, 4, 5").arg(QLatin1String(table))));
      for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList cells{QLatin1String(table)};
        for (int i = 0; i < rs.GetFieldCount(); ++i)
          if (rs.GetFieldName(i).compare(QLatin1String("ROWVER"), Qt::CaseInsensitive) != 0)
            cells << rs.GetFieldName(i) + QLatin1Char('=') + rs.GetFieldValue(i).toString();
        lines << cells.join(QLatin1Char(' '));
      }
    }
    return lines.join(QLatin1Char('\n'));
  }
};

TEST_F(NothingTypedTest, OpeningLookingAndClosingEveryPhysicalFormChangesNothingStored) {
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  // A classic form steps through both specimens and back; the relative density shows both pages.
  auto classic = [](auto form) {
    form->MoveNextSpecimen();
    form->MoveFirstSpecimen();
  };
  const Case cases[] = {
      {"moisture, classic", [&] { classic(open<CDlgHSL>(QStringLiteral("含水率【烘干法】"), 32790)); }},
      {"moisture, standard", [&] { open<CDlgHSLNew>(QStringLiteral("含水率【烘干法】"), 32983); }},
      {"density, classic", [&] { classic(open<CDlgMD>(QStringLiteral("密度【环刀法】"), 32794)); }},
      {"density, standard", [&] { open<CDlgMDNew>(QStringLiteral("密度【环刀法】"), 32984); }},
      {"specific gravity, classic", [&] { classic(open<CDlgBZ>(QStringLiteral("比重【比重瓶法】"), 32795)); }},
      {"specific gravity, standard", [&] { open<CDlgBZNew>(QStringLiteral("比重【比重瓶法】"), 32985); }},
      {"organic matter, dichromate", [&] { open<CDlgFxfYjz>(QStringLiteral("有机质含量【重铬酸钾容量法】"), 32950); }},
      {"organic matter, ignition", [&] { open<CDlgYJZ>(QStringLiteral("有机质含量【灼烧法】"), 32949); }},
      {"fine-fraction moisture", [&] { open<CDlgHSLCJT>(QStringLiteral("细粒土含水率"), 32941); }},
      {"relative density",
       [&] {
         auto form = open<CDlgXDMSD>(QStringLiteral("相对密度"), 32792);
         form->SelectPage(1);
         form->MoveNextSpecimen();
         form->SelectPage(0);
         form->MoveFirstSpecimen();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storeOlderProject();
    const QString before = stored();
    c.run();
    EXPECT_EQ(moved(before, stored()), std::string());
  }
}

}  // namespace
