// Every grid of every test form typed as a technician types a paper sheet:
// the form opened from its command (both entry modes where a test has two) on
// a project with its own tins, rings, bottles, crucibles and moulds in the
// configuration, the rows made as the technician makes them (the new-row
// line, or the rows the form made itself), two rows of readings typed in the
// paper's order with Return, once with Return moving right, once, where the
// form made the rows, with Return moving down (the toolbar's other
// direction), once more with Return moving down each column to its last row
// and on to the top of the next reading, and once with Tab. Every reading must be stored in its own
// column of its own row, nothing the form filled may change, and Return and
// Tab must stop on the next reading of the sheet, never on a cell the form
// locks, computes or fills.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/CFieldInfo.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CDlgHeaderProps.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "peda/formview/FillDownBar.h"
#include "peda/project/GridKinds.h"
#include "common/SpecimenFlags.h"
#include "peda/forms/FormTestSupport.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/ColorButton.h"
#include "platform/ui/RecordsetModel.h"
#include "support/EventWait.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/FormWalk.h"
#include "support/peda/PedaTestApp.h"

namespace {

// One grid's paper sheet: the readings of a row in the order the paper
// lists them, two rows of readings, and what the form fills from its tables
// once a row's numbers are typed ("FIELD=value" separated by ';', the two
// rows separated by '|').
struct Sheet {
  const char* form;   // the form's class
  const char* table;  // its grid
  const char* order;  // the fields of the readings, in the paper's order; "" for a grid that takes none
  const char* first;
  const char* second;
  const char* filled;
  // The second row's fields where its readings differ from the first's (a
  // container not in the table, whose mass is typed); null: the same.
  const char* secondOrder = nullptr;
  // Further rows of the sheet, separated by '|', each taking the fields of
  // whichever of the first two rows has as many readings; null: the sheet has
  // two rows.
  const char* more = nullptr;
};

// The configuration the project works with: tins S1 and S2, rings S1 and S2,
// bottles S1 and S2 (with water at 20 °C), crucibles S1 and S2.
const char* const kTables[] = {
    "insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('S1', 17.158, 0), ('S2', 16.842, 0)",
    "insert into HUANDAO (HD_HHAO, HD_HZHONG, HD_HTIJI, HD_HMJ, PZBZ) values ('S1', 42.475, 60, 30, 0), ('S2', 43.012, 60, 30, 0)",
    "insert into BZP (BZP_BH, BZP_ZL, PZBZ) values ('S1', 35.127, 0), ('S2', 34.978, 0)",
    "insert into BZPYT (BZPYT_PH, BZPYT_WD, BZPYT_ZL, PZBZ) values ('S1', 20, 134.892, 0), ('S2', 20, 135.101, 0)",
    "update SHUIBZ set SBZ_SHUIBZ = 0.9982 where SBZ_SHUIWD = 20 and PZBZ = 0",
    "insert into GANGUO (GANGUO_HAO, GANGUO_ZHONG, PZBZ) values ('S1', 23.1373, 0), ('S2', 22.2517, 0)",
};

// The paper sheets, form by form (the class a command opens).
const Sheet kSheets[] = {
    // Moisture by oven drying: tin, tin with wet soil, tin with dry soil.
    {"CDlgHSL", "HanShuiLvHGRec", "HSL_HG_HH,HSL_HG_HZST,HSL_HG_HZGT", "S1,57.158,50.558", "S2,55.204,48.936",
     "HSL_HG_HZ=17.158|HSL_HG_HZ=16.842"},
    {"CDlgHSLNew", "HanShuiLvHGRec", "HSL_HG_HH,HSL_HG_HZST,HSL_HG_HZGT", "S1,57.158,50.558", "S2,55.204,48.936",
     "HSL_HG_HZ=17.158|HSL_HG_HZ=16.842"},
    // Fine-soil moisture, a row per specimen: its moisture, the coarse fraction.
    {"CDlgHSLCJT", "HanShuiLvCJTRec", "TRHSL,KLHL", "19.34,12.5", "21.02,8.3", ""},
    // Density by ring knife: ring, ring with soil.
    {"CDlgMD", "MiDuHDRec", "MD_HD_HDH,MD_HD_HSTZ", "S1,160.51", "S2,158.72",
     "MD_HD_HDZL=42.475;MD_HD_SYTJ=60|MD_HD_HDZL=43.012;MD_HD_SYTJ=60"},
    // The standard form's specimens have no moisture result here: the ring's moisture is a reading of the sheet.
    {"CDlgMDNew", "MiDuHDRec", "MD_HD_HDH,MD_HD_HSTZ,MD_HD_SYHSL", "S1,160.51,20.4", "S2,158.72,21.3",
     "MD_HD_HDZL=42.475;MD_HD_SYTJ=60|MD_HD_HDZL=43.012;MD_HD_SYTJ=60"},
    // Specific gravity by pycnometer: bottle, temperature, dry soil, bottle with water and soil.
    {"CDlgBZ", "BiZhongBZPRec", "BZ_BZP_PH,BZ_BZP_WD,BZ_BZP_GT,BZ_BZP_PZYTGT", "S1,20,15.000,144.250",
     "S2,20,15.000,144.471",
     "BZ_BZP_ZL=35.127;BZ_BZP_PZYT=134.892;BZ_BZP_YTBZ=0.9982|BZ_BZP_ZL=34.978;BZ_BZP_PZYT=135.101;BZ_BZP_YTBZ=0.9982"},
    {"CDlgBZNew", "BiZhongBZPRec", "BZ_BZP_PH,BZ_BZP_WD,BZ_BZP_GT,BZ_BZP_PZYTGT", "S1,20,15.000,144.250",
     "S2,20,15.000,144.471",
     "BZ_BZP_ZL=35.127;BZ_BZP_PZYT=134.892;BZ_BZP_YTBZ=0.9982|BZ_BZP_ZL=34.978;BZ_BZP_PZYT=135.101;BZ_BZP_YTBZ=0.9982"},
    // Sieve: the retained mass on each sieve of the set, largest first.
    {"CDlgKFSX", "KeFenSXRec", "KFXS_SUMTZL", "12.5", "31.8", ""},
    // Hydrometer, at each settling time: suspension temperature, reading, meniscus correction.
    {"CDlgKFMDJ", "KeFenMDJRec", "KFMDJ_XYWD,KFMDJ_MDJDS,KFMDJ_WYMJZZ", "20.5,25.5,1.0", "20.6,22.0,1.0", ""},
    // Pipette, at each size: beaker, its mass, beaker with dry soil.
    {"CDlgKFYYG", "KeFenYYGRec", "KFYYG_BBH,KFYYG_BZL,KFYYG_BTZL", "B1,30.125,30.412", "B2,29.874,30.101", ""},
    // Cone: depth, tin, tin with wet soil, tin with dry soil.
    {"CDlgJXHSL", "JieXianLHCDRec", "LHCD_XCSD,LHCD_HBH,LHCD_HZST,LHCD_HZGT", "18.5,S1,38.00,30.60",
     "9.2,S2,36.41,30.12", "LHCD_HZL=17.158|LHCD_HZL=16.842"},
    // Cup: blows, tin, tin with wet soil, tin with dry soil.
    {"CDlgJXHSLDS", "JieXianDSYRec", "DSY_JS,DSY_HBH,DSY_HZST,DSY_HZGT", "25,S1,38.00,30.60", "31,S2,36.41,30.12",
     "DSY_HZL=17.158|DSY_HZL=16.842"},
    // Thread rolling and the liquid limit read directly: tin, tin with wet soil, tin with dry soil.
    {"CDlgJXHSLCT", "JieXianCTRec", "CT_HBH,CT_HZST,CT_HZGT", "S1,27.40,25.52", "S2,26.93,25.08",
     "CT_HZL=17.158|CT_HZL=16.842"},
    {"CDlgJXHSLCTNew", "JieXianCTRec", "CT_HBH,CT_HZST,CT_HZGT", "S1,27.40,25.52", "S2,26.93,25.08",
     "CT_HZL=17.158|CT_HZL=16.842"},
    {"CDlgJXHSLZJ", "JieXianZJRec", "ZJ_HBH,ZJ_HZST,ZJ_HZGT", "S1,38.00,30.60", "S2,36.41,30.12",
     "ZJ_HZL=17.158|ZJ_HZL=16.842"},
    {"CDlgJXHSLZJNew", "JieXianZJRec", "ZJ_HBH,ZJ_HZST,ZJ_HZGT", "S1,38.00,30.60", "S2,36.41,30.12",
     "ZJ_HZL=17.158|ZJ_HZL=16.842"},
    // Relative density, loosest state: specimen mass and volume.
    {"CDlgXDMSD", "XDMinMiDu", "MINXDMD_SYZL,MINXDMD_SYTJ", "1350.2,1000", "1348.7,1000", ""},
    {"CDlgXDMSD", "XDMaxMiDu", "MAXXDMD_SYZL,MAXXDMD_SYTJ", "1702.5,1000", "1698.1,1000", ""},
    // Consolidation: the dial reading of each load step; the specimen's moisture and density.
    {"CDlgGJ", "GuJieRec1", "GJ_SYZBXL", "0.512", "0.935", ""},
    {"CDlgGJ", "GuJieHSLRec", "HSL_HG_HH,HSL_HG_HZST,HSL_HG_HZGT", "S1,57.158,50.558", "S2,55.204,48.936",
     "HSL_HG_HZ=17.158|HSL_HG_HZ=16.842"},
    {"CDlgGJ", "GuJieMDRec", "MD_HD_HDH,MD_HD_HSTZ", "S1,160.51", "S2,158.72",
     "MD_HD_HDZL=42.48;MD_HD_SYTJ=60|MD_HD_HDZL=43.01;MD_HD_SYTJ=60"},
    // Settlement rate: the dial reading at each time.
    {"CDlgGJXS", "GuJieXSRec", "GJ_BXDS", "0.012", "0.031", ""},
    // Direct shear: ring, dial reading of the proving ring; per pressure the moisture and the consolidated density.
    {"CDlgZJ", "ZhiJianRec", "ZJ_HDH,ZJ_LLHDS", "S1,120", "S2,186", ""},
    {"CDlgZJ", "ZhiJianHslRec", "ZJ_HH,ZJ_HZST,ZJ_HZGT", "S1,57.158,50.558", "S2,55.204,48.936",
     "ZJ_HZL=17.16|ZJ_HZL=16.84"},
    {"CDlgZJ", "ZhiJianGujieRec", "ZJ_HDH,ZJ_STZL,ZJ_GJCJL", "S1,118.42,0.812", "S2,117.96,1.204",
     "ZJ_HDTJ=60|ZJ_HDTJ=60"},
    // Triaxial, per confining pressure: diameters (top, middle, bottom), height, mass; tin and weighings.
    {"CDlgSZNGJNPS", "SanZouMiDu", "SZ_MD_SYZJS,SZ_MD_SYZJZ,SZ_MD_SYZJX,SZ_MD_SYGD,SZ_MD_STZL",
     "3.91,3.90,3.92,8.00,190.5", "3.90,3.91,3.91,8.01,191.2", ""},
    {"CDlgSZNGJNPS", "SanZouHsl", "SZ_HSL_HH,SZ_HSL_HZST,SZ_HSL_HZGT", "S1,57.158,50.558", "S2,55.204,48.936",
     "SZ_HSL_HZL=17.16|SZ_HSL_HZL=16.84"},
    {"CDlgSZNGJNPS", "SanZouNgjNpsJq", "SZ_JQ_WY,SZ_JQ_ZXBX,SZ_JQ_GHDS", "100,20,15.5", "100,40,27.0", ""},
    {"CDlgSZGJNPS", "SanZouMiDu", "SZ_MD_SYZJS,SZ_MD_SYZJZ,SZ_MD_SYZJX,SZ_MD_SYGD,SZ_MD_STZL",
     "3.91,3.90,3.92,8.00,190.5", "3.90,3.91,3.91,8.01,191.2", ""},
    {"CDlgSZGJNPS", "SanZouHsl", "SZ_HSL_HH,SZ_HSL_HZST,SZ_HSL_HZGT", "S1,57.158,50.558", "S2,55.204,48.936",
     "SZ_HSL_HZL=17.16|SZ_HSL_HZL=16.84"},
    {"CDlgSZGJNPS", "SanZouGjNpsJq", "SZ_JQ_WY,SZ_JQ_ZXBX,SZ_JQ_GHDS,SZ_JQ_KXSYL", "100,20,15.5,12.0",
     "100,40,27.0,21.5", ""},
    {"CDlgSZGJNPS", "SanZouGjps", "SZ_GJPS_PSL,SZ_GJPS_GJXCL", "3.52,0.412", "4.10,0.536", ""},
    {"CDlgSZGJNPS", "SanZouFyl", "SZ_FYL_FYL", "150", "160", ""},
    {"CDlgSZGJPS", "SanZouMiDu", "SZ_MD_SYZJS,SZ_MD_SYZJZ,SZ_MD_SYZJX,SZ_MD_SYGD,SZ_MD_STZL",
     "3.91,3.90,3.92,8.00,190.5", "3.90,3.91,3.91,8.01,191.2", ""},
    {"CDlgSZGJPS", "SanZouHsl", "SZ_HSL_HH,SZ_HSL_HZST,SZ_HSL_HZGT", "S1,57.158,50.558", "S2,55.204,48.936",
     "SZ_HSL_HZL=17.16|SZ_HSL_HZL=16.84"},
    {"CDlgSZGJPS", "SanZouGjPsJq", "SZ_JQ_WY,SZ_JQ_ZXBX,SZ_JQ_GHDS,SZ_JQ_JQPSL", "100,20,15.5,0.85", "100,40,27.0,1.62",
     ""},
    {"CDlgSZGJPS", "SanZouGjps", "SZ_GJPS_PSL,SZ_GJPS_GJXCL", "3.52,0.412", "4.10,0.536", ""},
    {"CDlgSZGJPS", "SanZouMiDu1", "SZ_MD_SYZL", "188.4", "189.9", ""},
    {"CDlgSZGJPS", "SanZouFyl", "SZ_FYL_FYL", "150", "160", ""},
    // Compaction: mould, mould with soil; two tins per point, each with its weighings.
    {"CDlgJS", "JsGmdRec", "JSGMD_TH,JSGMD_TTZ", "T1,3950.5", "T2,4012.8", "JSGMD_TTJ=947.4|JSGMD_TTJ=947.4"},
    {"CDlgJS", "JsHslRec", "JSHSL_HH1,JSHSL_HZST1,JSHSL_HZGT1,JSHSL_HH2,JSHSL_HZST2,JSHSL_HZGT2",
     "S1,57.158,50.558,S2,55.204,48.936", "S2,56.310,49.102,S1,58.004,50.733",
     "JSHSL_HZL1=17.158;JSHSL_HZL2=16.842|JSHSL_HZL1=16.842;JSHSL_HZL2=17.158"},
    // Unconfined compression: axial deformation, proving-ring reading.
    {"CDlgWCKY", "WuCeKangYaRec", "WC_ZXBX,WC_LLHDS", "0.40,12.5", "0.80,21.0", ""},
    // Collapse coefficients, a row per specimen: pressure, reading under it, reading after soaking; the staff.
    {"CDlgSXXS", "ShiXianSXXS", "SXYL,SYDS,SXDS,SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE",
     "200,105.0,185.0,Wang,Li,Zhao,2024-05-07", "200,98.0,160.0,Wang,Li,Zhao,2024-05-08", ""},
    {"CDlgSXXS", "ShiXianZZXS", "SXYL,SYDS,SXDS,SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE",
     "150,95.0,120.0,Wang,Li,Zhao,2024-05-07", "180,90.0,131.0,Wang,Li,Zhao,2024-05-08", ""},
    {"CDlgSXXS", "ShiXianRLXS", "RLYL,SXDS,RLDS,SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE",
     "200,185.0,210.0,Wang,Li,Zhao,2024-05-07", "200,160.0,172.0,Wang,Li,Zhao,2024-05-08", ""},
    // Saturated self-weight pressure, layer by layer: density, moisture, specific gravity, thickness.
    {"CDlgZZYL", "ShiXianSXYL", "SYMD,SYHSL,SYBZ,SYHD", "1.62,18.5,2.71,2.0", "1.70,20.1,2.72,3.5", ""},
    // Collapse by the single and the double line: at each pressure the reading under it and after soaking.
    {"CDlgSXDXFZH", "ShiXianSXQSYL", "SYDS,SXDS", "35.0,52.0", "61.0,90.0", ""},
    {"CDlgSXSXFZH", "ShiXianSXQSYL", "SYDS,SXDS", "35.0,52.0", "61.0,90.0", ""},
    // Organic matter by ignition: crucible, with soil before and after burning.
    {"CDlgYJZ", "YouJiZhiZSRec", "YJZ_ZS_GGH,YJZ_ZS_GGST,YJZ_ZS_GGGT", "S1,33.1373,32.9521", "S2,32.2517,32.0744",
     "YJZ_ZS_GGZ=23.14|YJZ_ZS_GGZ=22.25"},
    // Organic matter by dichromate: soil mass, ferrous concentration, blank and specimen burette readings.
    {"CDlgFxfYjz", "YouJiZhiHXRec", "YJZ_HX_TYZL,YJZ_HX_LSYTND,YJZ_HX_KBDDQ,YJZ_HX_KBDDH,YJZ_HX_SYDDQ,YJZ_HX_SYDDH",
     "0.2000,0.2,0.50,25.50,0.40,18.20", "0.2010,0.2,0.50,25.45,0.30,18.35", ""},
    // Free swell: initial volume, volume after swelling.
    {"CDlgZYPZL", "PengZhangTuZYPZL", "CSTJ,PZTJ", "10.0,16.5", "10.0,16.8", ""},
    // Swell under load, at each pressure: initial reading, reading after swelling.
    {"CDlgYHZPZL", "PengZhangTuYHZPZL", "SYDS,PZDS", "0.0,152.0", "0.0,98.0", ""},
    // Swell pressure: balancing load, specimen area.
    {"CDlgPzl", "PengZhangTuPZL", "PHHZ,SYMJ", "185.0,30.0", "172.0,30.0", ""},
    // Shrinkage: dial reading, specimen mass.
    {"CDlgSSSY", "ShouSuoRec", "LBDS,SYZL", "0.0,128.42", "35.0,125.10", ""},
    // Constant head: start and end time, the three piezometers, the water passed, its temperature.
    {"CDlgCSTST", "ShenTouCST", "KSSJS,KSSJF,KSSJM,ZLSJS,ZLSJF,ZLSJM,CYGSW1,CYGSW2,CYGSW3,STSL,PJSW",
     "9,0,0,9,5,0,82.5,61.0,39.5,215.0,20.5", "9,10,0,9,15,0,80.0,60.0,40.0,201.0,20.5", ""},
    // Falling head: start and end time, the heads, the water temperature.
    {"CDlgBSTST", "ShenTouBST", "KSSJS,KSSJF,KSSJM,ZLSJS,ZLSJF,ZLSJM,KSST,ZLST,SW", "9,0,0,9,10,0,150.0,120.0,20.5",
     "9,20,0,9,30,0,150.0,121.5,20.5", ""},
    // Rock compression, a row per specimen: diameter, failure load.
    {"CDlgDZKY", "YSDZKYRec", "JMZJ,PHHZ", "50.0,98.5", "50.1,102.0", ""},
};

// Two neighbouring rows whose containers differ: one row's is in the
// configuration, the other's (S9, C97, C91, or the beaker B99) is not, so its mass
// is a reading of the sheet there. Return and Tab stop on that mass in that
// row only.
const Sheet kMixedSheets[] = {
    {"CDlgHSL", "HanShuiLvHGRec", "HSL_HG_HH,HSL_HG_HZST,HSL_HG_HZGT", "S1,57.158,50.558", "S9,16.500,55.204,48.936",
     "HSL_HG_HZ=17.158|", "HSL_HG_HH,HSL_HG_HZ,HSL_HG_HZST,HSL_HG_HZGT"},
    {"CDlgHSLNew", "HanShuiLvHGRec", "HSL_HG_HH,HSL_HG_HZST,HSL_HG_HZGT", "S1,57.158,50.558", "S9,16.500,55.204,48.936",
     "HSL_HG_HZ=17.158|", "HSL_HG_HH,HSL_HG_HZ,HSL_HG_HZST,HSL_HG_HZGT"},
    {"CDlgMD", "MiDuHDRec", "MD_HD_HDH,MD_HD_HSTZ", "S1,160.51", "S9,42.800,60,158.72",
     "MD_HD_HDZL=42.475;MD_HD_SYTJ=60|", "MD_HD_HDH,MD_HD_HDZL,MD_HD_SYTJ,MD_HD_HSTZ"},
    {"CDlgMDNew", "MiDuHDRec", "MD_HD_HDH,MD_HD_HSTZ,MD_HD_SYHSL", "S1,160.51,20.5", "S9,42.800,60,158.72,21.3",
     "MD_HD_HDZL=42.475;MD_HD_SYTJ=60|", "MD_HD_HDH,MD_HD_HDZL,MD_HD_SYTJ,MD_HD_HSTZ,MD_HD_SYHSL"},
    {"CDlgJXHSLCT", "JieXianCTRec", "CT_HBH,CT_HZST,CT_HZGT", "S1,27.40,25.52", "S9,17.000,26.93,25.08",
     "CT_HZL=17.158|", "CT_HBH,CT_HZL,CT_HZST,CT_HZGT"},
    {"CDlgJXHSLCTNew", "JieXianCTRec", "CT_HBH,CT_HZST,CT_HZGT", "S1,27.40,25.52", "S9,17.000,26.93,25.08",
     "CT_HZL=17.158|", "CT_HBH,CT_HZL,CT_HZST,CT_HZGT"},
    {"CDlgJXHSLZJ", "JieXianZJRec", "ZJ_HBH,ZJ_HZST,ZJ_HZGT", "S1,38.00,30.60", "S9,17.000,36.41,30.12",
     "ZJ_HZL=17.158|", "ZJ_HBH,ZJ_HZL,ZJ_HZST,ZJ_HZGT"},
    {"CDlgJXHSLZJNew", "JieXianZJRec", "ZJ_HBH,ZJ_HZST,ZJ_HZGT", "S1,38.00,30.60", "S9,17.000,36.41,30.12",
     "ZJ_HZL=17.158|", "ZJ_HBH,ZJ_HZL,ZJ_HZST,ZJ_HZGT"},
    // The cone's three points, the second in tin C91 (tins 23 and 25 are in
    // the shipped tin table).
    {"CDlgJXHSL", "JieXianLHCDRec", "LHCD_XCSD,LHCD_HBH,LHCD_HZST,LHCD_HZGT", "4.2,23,31.121,28.181",
     "9.8,C91,15.174,30.798,27.174", "LHCD_HZL=16.181||LHCD_HZL=18.785", "LHCD_XCSD,LHCD_HBH,LHCD_HZL,LHCD_HZST,LHCD_HZGT",
     "17.6,25,35.201,30.785"},
    {"CDlgJXHSLDS", "JieXianDSYRec", "DSY_JS,DSY_HBH,DSY_HZST,DSY_HZGT", "25,S1,38.00,30.60", "31,S9,17.00,36.41,30.12",
     "DSY_HZL=17.158|", "DSY_JS,DSY_HBH,DSY_HZL,DSY_HZST,DSY_HZGT"},
    // The tins of direct shear, triaxial and compaction moisture.
    {"CDlgZJ", "ZhiJianHslRec", "ZJ_HH,ZJ_HZST,ZJ_HZGT", "S1,57.158,50.558", "S9,17.00,55.204,48.936",
     "ZJ_HZL=17.16|", "ZJ_HH,ZJ_HZL,ZJ_HZST,ZJ_HZGT"},
    {"CDlgSZNGJNPS", "SanZouHsl", "SZ_HSL_HH,SZ_HSL_HZST,SZ_HSL_HZGT", "S1,57.158,50.558", "S9,17.00,55.204,48.936",
     "SZ_HSL_HZL=17.16|", "SZ_HSL_HH,SZ_HSL_HZL,SZ_HSL_HZST,SZ_HSL_HZGT"},
    {"CDlgSZGJNPS", "SanZouHsl", "SZ_HSL_HH,SZ_HSL_HZST,SZ_HSL_HZGT", "S1,57.158,50.558", "S9,17.00,55.204,48.936",
     "SZ_HSL_HZL=17.16|", "SZ_HSL_HH,SZ_HSL_HZL,SZ_HSL_HZST,SZ_HSL_HZGT"},
    {"CDlgSZGJPS", "SanZouHsl", "SZ_HSL_HH,SZ_HSL_HZST,SZ_HSL_HZGT", "S1,57.158,50.558", "S9,17.00,55.204,48.936",
     "SZ_HSL_HZL=17.16|", "SZ_HSL_HH,SZ_HSL_HZL,SZ_HSL_HZST,SZ_HSL_HZGT"},
    // The direct-shear ring S9 not in the table: its volume typed (its area,
    // on the shearing page, is the table's only).
    {"CDlgZJ", "ZhiJianGujieRec", "ZJ_HDH,ZJ_STZL,ZJ_GJCJL", "S1,118.42,0.812", "S9,60,117.96,1.204", "ZJ_HDTJ=60|",
     "ZJ_HDH,ZJ_HDTJ,ZJ_STZL,ZJ_GJCJL"},
    // Consolidation's density ring (its tin's mass is the table's only).
    {"CDlgGJ", "GuJieMDRec", "MD_HD_HDH,MD_HD_HSTZ", "S1,160.51", "S9,42.800,60,158.72", "MD_HD_HDZL=42.48;MD_HD_SYTJ=60|",
     "MD_HD_HDH,MD_HD_HDZL,MD_HD_SYTJ,MD_HD_HSTZ"},
    // The pycnometer S9 not in the table: its mass and its mass with water typed.
    {"CDlgBZ", "BiZhongBZPRec", "BZ_BZP_PH,BZ_BZP_WD,BZ_BZP_GT,BZ_BZP_PZYTGT", "S1,20,15.000,144.250",
     "S9,20,34.978,15.000,135.101,144.471", "BZ_BZP_ZL=35.127;BZ_BZP_PZYT=134.892|BZ_BZP_YTBZ=0.9982",
     "BZ_BZP_PH,BZ_BZP_WD,BZ_BZP_ZL,BZ_BZP_GT,BZ_BZP_PZYT,BZ_BZP_PZYTGT"},
    {"CDlgBZNew", "BiZhongBZPRec", "BZ_BZP_PH,BZ_BZP_WD,BZ_BZP_GT,BZ_BZP_PZYTGT", "S1,20,15.000,144.250",
     "S9,20,34.978,15.000,135.101,144.471", "BZ_BZP_ZL=35.127;BZ_BZP_PZYT=134.892|BZ_BZP_YTBZ=0.9982",
     "BZ_BZP_PH,BZ_BZP_WD,BZ_BZP_ZL,BZ_BZP_GT,BZ_BZP_PZYT,BZ_BZP_PZYTGT"},
    // Compaction's mould T9 not in the mould table: its mass and volume typed.
    {"CDlgJS", "JsGmdRec", "JSGMD_TH,JSGMD_TTZ", "T1,3950.5", "T9,2086.4,947.4,4012.8", "JSGMD_TTJ=947.4|",
     "JSGMD_TH,JSGMD_TZ,JSGMD_TTJ,JSGMD_TTZ"},
    // Compaction's five points with the second tin of the first, C97, not in
    // the table (tins 13 to 22 are in the shipped tin table): w1 12.0, 14.1,
    // 16.2, 18.0, 20.1 and w2 12.4, 14.3, 16.0, 18.2, 19.7.
    {"CDlgJS", "JsHslRec", "JSHSL_HH1,JSHSL_HZST1,JSHSL_HZGT1,JSHSL_HH2,JSHSL_HZL2,JSHSL_HZST2,JSHSL_HZGT2",
     "13,50.972,47.372,C97,16.997,50.717,46.997", "15,48.533,44.303,16,52.401,48.111",
     "JSHSL_HZL1=17.372;JSHSL_HSL1=12;JSHSL_HSL2=12.4|JSHSL_HZL1=14.303;JSHSL_HZL2=18.111;JSHSL_HSL1=14.1;"
     "JSHSL_HSL2=14.3|JSHSL_HZL1=15.332;JSHSL_HZL2=17.351;JSHSL_HSL1=16.2;JSHSL_HSL2=16|JSHSL_HZL1=15.866;"
     "JSHSL_HZL2=15.211;JSHSL_HSL1=18;JSHSL_HSL2=18.2|JSHSL_HZL1=17.918;JSHSL_HZL2=17.865;JSHSL_HSL1=20.1;"
     "JSHSL_HSL2=19.7",
     "JSHSL_HH1,JSHSL_HZST1,JSHSL_HZGT1,JSHSL_HH2,JSHSL_HZST2,JSHSL_HZGT2",
     "17,50.192,45.332,18,52.151,47.351|19,51.266,45.866,20,50.671,45.211|21,53.948,47.918,22,53.775,47.865"},
    {"CDlgYJZ", "YouJiZhiZSRec", "YJZ_ZS_GGH,YJZ_ZS_GGST,YJZ_ZS_GGGT", "S1,33.1373,32.9521", "S9,22.25,32.2517,32.0744",
     "YJZ_ZS_GGZ=23.14|", "YJZ_ZS_GGH,YJZ_ZS_GGZ,YJZ_ZS_GGST,YJZ_ZS_GGGT"},
    // The pipette's beaker B01 is in the shipped beaker table (28.412 g).
    {"CDlgKFYYG", "KeFenYYGRec", "KFYYG_BBH,KFYYG_BTZL", "B01,28.812", "B99,29.874,30.101", "KFYYG_BZL=28.412|",
     "KFYYG_BBH,KFYYG_BZL,KFYYG_BTZL"},
};

// The main window on a project whose configuration holds the sheet's tables.
struct SwFrame : MainFrameForms {
  SwFrame() : MainFrameForms(QSize(1600, 1000)) {
    for (const char* sql : kTables) EXPECT_TRUE(t.app().m_dbConfig.Execute(QString::fromUtf8(sql))) << sql;
  }
};

QStringList swList(const char* text, QChar sep = QLatin1Char(',')) {
  const QString s = QString::fromUtf8(text);
  return s.isEmpty() ? QStringList() : s.split(sep);
}

// Whether a stored value is the typed text: numbers by value, the rest as text.
bool swSame(const QVariant& stored, const QString& typed) {
  bool typedNumber = false;
  const double t = typed.toDouble(&typedNumber);
  if (typedNumber && !stored.isNull()) {
    bool ok = false;
    const double s = stored.toString().toDouble(&ok);
    return ok && std::abs(s - t) < 1e-6;
  }
  return stored.toString().trimmed() == typed;
}

QString swField(CDataGrid* g) { return g->CurrentColumn() < 0 ? QString() : g->Column(g->CurrentColumn()).DataField(); }

// Every grid the form shows on any page or tab (their tables in lower case);
// "table#field" of their shown columns go to *columns, and those the
// dictionary declares no role for (reading, filled, computed) to *roleless.
QSet<QString> swGridsOf(CPEDAFormView* form, QSet<QString>* columns, QSet<QString>* roleless = nullptr) {
  QSet<QString> tables;
  ShowEveryTab(form, [&] {
    ForEachShownGrid(form, [&](CTestGridCtrl* g) {
      tables << g->m_strTable.toLower();
      for (int c = 0; c < g->ColumnCount(); ++c)
        if (g->Column(c).IsVisible()) {
          *columns << CFieldInfo::Key(g->m_strTable, g->Column(c).DataField()).toLower();
          CFieldInfo info;
          if (roleless && (!formHost().LookupField(g->m_strTable, g->Column(c).DataField(), info) ||
                           info.m_role == CFieldInfo::Role::None))
            *roleless << CFieldInfo::Key(g->m_strTable, g->Column(c).DataField());
        }
    });
  });
  return tables;
}

// A reading typed key by key and left with `leave` (Return or Tab).
void swType(const QString& text, Qt::Key leave = Qt::Key_Return) {
  for (QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
  QTest::keyClick(QApplication::focusWidget(), leave);
}

// How the technician goes from reading to reading. ReturnDownToEnd types
// every row the form made, a column at a time, Return alone taking the cursor
// from a column's last row to the top of the next reading.
enum SwWay { ReturnRight, ReturnDown, ReturnDownToEnd, TabRight };

// The values of a row that nothing typed here should change: what the form
// filled, except the columns the program computes from the readings.
QMap<QString, QString> swKept(CTestGridCtrl* g, int row, const QStringList& typed) {
  QMap<QString, QString> kept;
  if (row < 0 || row >= g->RecordCount()) return kept;
  for (int c = 0; c < g->ColumnCount(); ++c) {
    const CDataGridColumn col = g->Column(c);
    if (!col.IsVisible() || typed.contains(col.DataField()) || col.GetPresentation() == CDataGridColumn::CheckBox)
      continue;
    CFieldInfo info;
    if (formHost().LookupField(g->m_strTable, col.DataField(), info) && CPEDAFormView::IsComputedField(info)) continue;
    const QVariant v = col.CellValue(row);
    if (!v.isNull() && !v.toString().trimmed().isEmpty()) kept.insert(col.DataField(), v.toString());
  }
  return kept;
}

// With SWEEP_STORED_ROWS naming a file, every value of the two typed rows as
// the database gives them back goes there, one line a row, so that a change
// of the forms can be shown to store the very same rows.
bool swHeadersEdited = false;  // the run after the header edit, marked in those lines
void swRecordStored(CPEDAFormView* form, CTestGridCtrl* g, int start, int way) {
  const QString path = qEnvironmentVariable("SWEEP_STORED_ROWS");
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::Append | QIODevice::Text)) return;
  QTextStream out(&file);
  for (int r = start; r < start + 2 && r < g->RecordCount(); ++r) {
    out << form->metaObject()->className() << ' ' << way << (swHeadersEdited ? "h" : "") << ' ' << g->m_strTable << ' '
        << r - start;
    for (int c = 0; c < g->ColumnCount(); ++c)
      out << ' ' << g->Column(c).DataField() << '=' << g->Column(c).CellValue(r).toString();
    out << '\n';
  }
}

// Types the sheet's two rows into the form's grid, going on from each reading
// `way`, and checks what is stored (and, with `record`, writes it down for
// SWEEP_STORED_ROWS).
void swTypeSheet(CMainFrame& frame, CPEDAFormView* form, const Sheet& s, SwWay way, bool record = true,
                 QStringList* pane = nullptr) {
  const QString table = QString::fromLatin1(s.table);
  CTestGridCtrl* g = ShowGridOf(form, table);
  ASSERT_NE(g, nullptr) << "the form shows no grid of " << s.table;
  // The fields of each row's readings (rows past the sheet's repeat them).
  QList<QStringList> orders = {swList(s.order), swList(s.secondOrder ? s.secondOrder : s.order)};
  QList<QStringList> rows = {swList(s.first), swList(s.second)};
  for (const QString& row : swList(s.more ? s.more : "", QLatin1Char('|'))) {
    rows << row.split(QLatin1Char(','));
    orders << (rows.back().size() == orders[0].size() ? orders[0] : orders[1]);
  }
  const int sheetRows = static_cast<int>(rows.size());
  for (int r = 0; r < sheetRows; ++r)
    ASSERT_EQ(rows[r].size(), orders[r].size()) << "a reading for every field of the sheet";
  const QStringList filled = swList(s.filled, QLatin1Char('|'));
  // The rows the form made are typed from the first; else the technician starts on the new-row line.
  const bool made = g->RecordCount() >= 2;
  const bool down = way == ReturnDown || way == ReturnDownToEnd;
  // Down the columns where the rows are there to go down; to the end of each
  // column also where the grid takes new rows: the first column's readings,
  // typed down its new-row line, make the rows the later columns go down.
  const bool makeDown = way == ReturnDownToEnd && !made && g->NewRowLine() >= 0;
  if (down && !made && !makeDown) return;
  const int start = made ? 0 : g->RecordCount();
  // The rows typed: the sheet's (two down the columns one by one), or every
  // row the form made when going down to the end.
  const int count = way == ReturnDownToEnd && made ? g->RecordCount() : way == ReturnDown ? 2 : sheetRows;
  if (made && way != ReturnDownToEnd && g->NewRowLine() < 0)
    ASSERT_LE(start + count, g->RecordCount()) << "a row made by the form for every row of the sheet";
  QList<QMap<QString, QString>> kept;
  for (int r = 0; r < count; ++r) kept << swKept(g, start + r, orders[r % sheetRows]);
  auto reading = [&rows, sheetRows](int r, int i) { return rows[r % sheetRows][i]; };
  // Every field some row takes, in the order of the columns.
  QStringList columns = orders[0];
  for (const QString& f : orders[1])
    if (!columns.contains(f)) columns.insert(orders[1].indexOf(f), f);

  ASSERT_TRUE(form->OnCmdMsg(down ? cmd::EnterDown : cmd::EnterRight));
  ASSERT_EQ(g_nEnterDirection, down ? 1 : 0);
  // What the pane says while the sheet is typed (the direction's own line before it is not).
  struct Sink {
    explicit Sink(QStringList* pane) : on(pane) {
      if (on) SetMessageSink([pane](const QString& line) { *pane << line; });
    }
    ~Sink() {
      if (on) SetMessageSink(nullptr);
    }
    bool on;
  } sink(pane);
  if (way == ReturnDownToEnd) {
    auto firstRowOf = [&](const QString& f) {
      for (int r = 0; r < count; ++r)
        if (orders[r % sheetRows].contains(f)) return r;
      return -1;
    };
    clickGridCell(&frame, g, start, columns.front());
    for (int c = 0; c < columns.size(); ++c) {
      for (int r = 0; r < count; ++r) {
        const int i = static_cast<int>(orders[r % sheetRows].indexOf(columns[c]));
        if (i < 0) continue;  // the row takes no reading in this column: Return passes it
        ASSERT_EQ(g->CurrentRow(), start + r) << "reading " << columns[c].toStdString() << " of row " << r + 1;
        ASSERT_EQ(swField(g).toStdString(), columns[c].toStdString()) << "row " << r + 1;
        swType(reading(r, i));
      }
      // The column that made the rows, typed down the new-row line, ends on
      // that line; Return there, left empty, passes on. A column typed down
      // the rows already there goes on from its last reading: the next one
      // lands in the next column, never on the new-row line as a new row.
      if (makeDown && c == 0) {
        ASSERT_EQ(g->CurrentRow(), g->NewRowLine()) << "after the last " << columns[c].toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      }
      if (c + 1 < columns.size()) {
        ASSERT_EQ(g->CurrentRow(), start + firstRowOf(columns[c + 1]))
            << "Return after the last " << columns[c].toStdString()
            << " goes to the first row of the next column that takes it";
        ASSERT_EQ(swField(g).toStdString(), columns[c + 1].toStdString())
            << "after the last " << columns[c].toStdString();
      }
    }
  } else if (way != ReturnDown) {
    clickGridCell(&frame, g, start, orders[0].front());
    for (int r = 0; r < sheetRows; ++r)
      for (int i = 0; i < orders[r].size(); ++i) {
        // Return or Tab stopped on the next reading of the sheet, on its row.
        ASSERT_EQ(g->CurrentRow(), start + r)
            << "reading " << orders[r][i].toStdString() << " of row " << r + 1 << ", on " << swField(g).toStdString();
        ASSERT_EQ(swField(g).toStdString(), orders[r][i].toStdString()) << "row " << r + 1;
        swType(rows[r][i], way == TabRight ? Qt::Key_Tab : Qt::Key_Return);
      }
    // On to the next row's first reading; at the last row of a grid that takes no new rows the cursor stays.
    const bool further = start + sheetRows < g->RecordCount() || g->NewRowLine() >= 0;
    EXPECT_EQ(g->CurrentRow(), further ? start + sheetRows : start + sheetRows - 1);
    if (further && g->CurrentRow() < g->RecordCount())
      EXPECT_EQ(swField(g).toStdString(), orders[0].front().toStdString());
  } else {
    for (int i = 0; i < orders[0].size(); ++i) {
      clickGridCell(&frame, g, start, orders[0][i]);
      swType(rows[0][i]);
      ASSERT_EQ(g->CurrentRow(), start + 1) << orders[0][i].toStdString();
      ASSERT_EQ(swField(g).toStdString(), orders[0][i].toStdString());
      swType(rows[1][i]);
    }
  }
  if (g->DataChanged()) ASSERT_TRUE(g->Update());
  if (pane) SetMessageSink(nullptr);

  // What the database holds now, read again.
  form->SetCurrentGrid(g);
  form->RequeryKeepingRow();
  ASSERT_GE(g->RecordCount(), start + count);
  if (way == ReturnDownToEnd)
    EXPECT_EQ(g->RecordCount(), start + count) << (made ? "Return down adds no row" : "a row for each first reading");
  if (record) swRecordStored(form, g, start, way);
  for (int r = 0; r < count; ++r) {
    SCOPED_TRACE(testing::Message() << "row " << r + 1);
    const QStringList& order = orders[r % sheetRows];
    for (int i = 0; i < order.size(); ++i)
      EXPECT_TRUE(swSame(g->Column(order[i]).CellValue(start + r), reading(r, i)))
          << order[i].toStdString() << " holds " << g->Column(order[i]).CellValue(start + r).toString().toStdString()
          << ", typed " << reading(r, i).toStdString();
    for (auto it = kept[r].cbegin(); it != kept[r].cend(); ++it)
      EXPECT_EQ(g->Column(it.key()).CellValue(start + r).toString(), it.value())
          << "the form filled " << it.key().toStdString();
    // Rows past the second repeat the sheet's two, and what their tables give.
    if (!filled.isEmpty())
      for (const QString& pair : filled[r % filled.size()].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString field = pair.section(QLatin1Char('='), 0, 0), value = pair.section(QLatin1Char('='), 1);
        EXPECT_TRUE(swSame(g->Column(field).CellValue(start + r), value))
            << field.toStdString() << " holds " << g->Column(field).CellValue(start + r).toString().toStdString()
            << ", its table gives " << value.toStdString();
      }
  }
}

using SwCase = TestFormCase;

// The form the case's command opens on a project with two specimens of its test; null when none opened.
CPEDAFormView* swOpen(SwFrame& f, const SwCase& k) {
  const cmd::Command* c = cmd::findCommand(k.command);
  if (!c) return nullptr;
  AddTwoSpecimens(f.t, {c->flag, QStringLiteral("SY_HSLCJT")});
  return OpenFormOfCase(f.frame, k);
}

// What a technician may do to the headers of every grid of the form: all
// shown columns selected, 编辑表头, 默认色 and 3 decimals, 确定. Then the
// form is closed and opened again, as the headers are built when it opens.
CPEDAFormView* swEditHeadersAndReopen(SwFrame& f, const SwCase& k, CPEDAFormView* form) {
  QSet<QString> done;
  ShowEveryTab(form, [&] {
    ForEachShownGrid(form, [&](CTestGridCtrl* g) {
      if (done.contains(g->m_strTable.toLower())) return;
      done << g->m_strTable.toLower();
      int first = 0;
      while (first < g->ColumnCount() && !g->Column(g->ColumnAtPosition(first)).IsVisible()) ++first;
      if (first >= g->ColumnCount()) return;
      form->SetCurrentGrid(g);
      g->SetColumnSelection(first, g->LastVisiblePosition());
      onDialog<CDlgHeaderProps>([](CDlgHeaderProps* dlg) {
        dlg->ColorButton()->SetColor(CDlgHeaderProps::DefaultHeaderColor());
        if (dlg->DecimalsList()->isEnabled()) dlg->DecimalsList()->setCurrentIndex(3);
        dlg->findChild<QPushButton*>(QStringLiteral("button1"))->click();
      });
      form->DoGridCommand(CPEDAFormView::OpEditHeader);
      CFieldInfo info;
      const QString field = g->Column(g->ColumnAtPosition(first)).DataField();
      EXPECT_TRUE(!formHost().LookupField(g->m_strTable, field, info) ||
                  info.m_strHeaderColor == ColorText(CDlgHeaderProps::DefaultHeaderColor()))
          << "the header edit reached " << g->m_strTable.toStdString() << "." << field.toStdString();
    });
  });
  for (CChildFrame* child : f.frame.ChildFrames()) child->CloseWithoutQuestion();
  QApplication::processEvents();
  return OpenFormOfCase(f.frame, k);
}

bool swListed(const QString& form, const QString& table) {
  for (const Sheet& s : kSheets)
    if (form == QLatin1String(s.form) && table.compare(QLatin1String(s.table), Qt::CaseInsensitive) == 0) return true;
  return false;
}

class GridKeysSweep : public ::testing::TestWithParam<SwCase> {};

}  // namespace

// Every grid of the form has its paper sheet, and each sheet typed with
// Return moving right, and down where the form made the rows, lands reading
// for reading where the paper puts it.
TEST_P(GridKeysSweep, EveryReadingLandsInItsOwnCell) {
  const SwCase k = GetParam();
  // Each way once on the headers as shipped, and Return once more after the
  // headers' colours and decimals were edited: what a column is does not
  // change with how it looks.
  struct Run {
    SwWay way;
    bool headersEdited;
    const char* name;
  };
  for (const Run& run :
       {Run{ReturnRight, false, "Return right"}, Run{ReturnDown, false, "Return down"},
        Run{ReturnDownToEnd, false, "Return down to the end of each column"}, Run{TabRight, false, "Tab"},
        Run{ReturnRight, true, "Return right, after 编辑表头 (默认色, 3 decimals) on every column"}}) {
    SCOPED_TRACE(run.name);
    const SwWay way = run.way;
    swHeadersEdited = run.headersEdited;
    SwFrame f;
    ScriptedBoxes boxes;
    boxes.allow(QStringLiteral("精度损失"), IDYES);  // fewer decimals on a header: the technician goes on
    boxes.allow(QString());  // what a form says of an empty specimen is not looked at here
    CPEDAFormView* form = swOpen(f, k);
    ASSERT_NE(form, nullptr);
    if (run.headersEdited) {
      form = swEditHeadersAndReopen(f, k, form);
      ASSERT_NE(form, nullptr);
    }
    const QString name = QString::fromLatin1(form->metaObject()->className());
    QSet<QString> columns, roleless;
    const QSet<QString> grids = swGridsOf(form, &columns, &roleless);
    ASSERT_FALSE(grids.isEmpty()) << name.toStdString();
    for (const QString& table : grids)
      EXPECT_TRUE(swListed(name, table)) << "no paper sheet for grid " << table.toStdString() << " of form "
                                         << name.toStdString();
    // Every shown column says what it is: a reading, filled from a table or
    // with the rows, or computed.
    for (const QString& column : roleless)
      ADD_FAILURE() << "no role for column " << column.toStdString() << " of form " << name.toStdString();
    for (const Sheet& s : kSheets) {
      if (name != QLatin1String(s.form) || !*s.order || !grids.contains(QString::fromLatin1(s.table).toLower()))
        continue;
      SCOPED_TRACE(s.table);
      // No box comes up while the sheet is typed: it would take the next reading.
      const qsizetype before = boxes.shown().size();
      swTypeSheet(f.frame, form, s, way);
      EXPECT_EQ(boxes.shown().mid(before).join(QLatin1Char('\n')).toStdString(), "") << name.toStdString();
    }
  }
}

// Neighbouring rows whose containers differ (one in the configuration, one
// not) typed along the rows, down the columns to their ends and with Tab:
// every reading lands in its own cell, the second row's container mass
// included, and the message pane says nothing, as nothing was refused.
TEST_P(GridKeysSweep, NeighbourRowsWhoseFillsDifferTakeEachTheirOwnReadings) {
  const SwCase k = GetParam();
  for (SwWay way : {ReturnRight, ReturnDownToEnd, TabRight}) {
    SCOPED_TRACE(way == ReturnRight ? "Return right"
                 : way == TabRight  ? "Tab"
                                    : "Return down to the end of each column");
    SwFrame f;
    ScriptedBoxes boxes;
    boxes.allow(QString());
    CPEDAFormView* form = swOpen(f, k);
    ASSERT_NE(form, nullptr);
    const QString name = QString::fromLatin1(form->metaObject()->className());
    QSet<QString> columns;
    const QSet<QString> grids = swGridsOf(form, &columns);
    QStringList pane;
    for (const Sheet& s : kMixedSheets) {
      if (name != QLatin1String(s.form) || !grids.contains(QString::fromLatin1(s.table).toLower())) continue;
      SCOPED_TRACE(s.table);
      // No box comes up while the sheet is typed: it would take the next reading.
      const qsizetype before = boxes.shown().size();
      swTypeSheet(f.frame, form, s, way, false, &pane);
      EXPECT_EQ(boxes.shown().mid(before).join(QLatin1Char('\n')).toStdString(), "") << name.toStdString();
    }
    // The lines expected: the container typed that the table lacks, the
    // pipette's word that without the header's dry soil mass (not typed
    // here) it cannot work out the percentages, and direct shear's that
    // without the ring's area (of a ring not in the table) the consolidated
    // density cannot be corrected for the settlement.
    pane.removeIf([](const QString& line) {
      return line.contains(QLatin1String("S9")) || line.contains(QLatin1String("B99")) || line.contains(QLatin1String("C97")) ||
             line.contains(QLatin1String("C91")) || line.contains(QLatin1String("T9")) ||
             line.contains(QStringLiteral("取样干土质量为0")) || line.contains(QStringLiteral("没有环刀面积"));
    });
    EXPECT_EQ(pane.join(QLatin1Char('\n')).toStdString(), "") << name.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTestForm, GridKeysSweep, ::testing::ValuesIn(EveryTestFormCase()),
                         [](const ::testing::TestParamInfo<SwCase>& info) {
                           const SwCase& k = info.param;
                           return std::to_string(k.command) + (k.mode < 0 ? std::string()
                                                               : k.mode   ? "_standard"
                                                                          : "_classic");
                         });

// Every sheet of the table is a grid some form shows, and every column the
// dictionary declares as filled by a form is one a form shows.
TEST(GridKeysSweepTable, EverySheetAndFilledColumnBelongsToAShownGrid) {
  QSet<QString> met;      // "form#table" of every grid shown
  QSet<QString> columns;  // "table#field" of every column shown
  for (const SwCase& k : EveryTestFormCase()) {
    SCOPED_TRACE(k.command);
    SwFrame f;
    ScriptedBoxes boxes;
    boxes.allow(QString());
    CPEDAFormView* form = swOpen(f, k);
    ASSERT_NE(form, nullptr);
    const QString name = QString::fromLatin1(form->metaObject()->className());
    for (const QString& table : swGridsOf(form, &columns)) met << name + QLatin1Char('#') + table;
  }
  // The columns the dictionary declares filled by a form.
  SwFrame f;
  CADORecordset filled(&f.t.app().m_dbConfig);
  ASSERT_TRUE(
      filled.Open(QStringLiteral("select ZD_INTABLE, ZD_FIELD from ZIDUANROLE where ZD_ROLE in ('table', 'rows')")));
  int count = 0;
  for (; !filled.IsEOF(); filled.MoveNext(), ++count) {
    const QString key =
        CFieldInfo::Key(filled.GetString(QStringLiteral("ZD_INTABLE")), filled.GetString(QStringLiteral("ZD_FIELD")));
    EXPECT_TRUE(columns.contains(key.toLower())) << key.toStdString();
  }
  EXPECT_GT(count, 0);
  QList<Sheet> sheets(std::begin(kSheets), std::end(kSheets));
  sheets.append(QList<Sheet>(std::begin(kMixedSheets), std::end(kMixedSheets)));
  for (const Sheet& s : sheets)
    EXPECT_TRUE(met.contains(QLatin1String(s.form) + QLatin1Char('#') + QString::fromLatin1(s.table).toLower()))
        << "no form " << s.form << " shows grid " << s.table;
}

// ---------------------------------------------------------------- fill-down questions

namespace {

// A grid that asks whether a value goes into the empty cells below it: the
// readings of a row in the paper's order (the value asked about among
// them), two rows of them, and what the second row computes.
struct FillDownSheet {
  QString name;
  unsigned command;
  QString table;
  QString asked;  // the column whose value is offered to the empty cells below
  QStringList order;
  QStringList first, second;
  QList<QPair<QString, double>> computed;  // of the second row
  QString question;
};

QList<FillDownSheet> fillDownSheets() {
  QList<FillDownSheet> sheets;
  // The dichromate sheet: soil mass, concentration, blank and specimen
  // burette readings; 1 × 0.2 × (25 − 17.9) × 0.3 × 1.724 ÷ 0.25 = 2.94.
  sheets.append({QStringLiteral("重铬酸钾容量法"), cmd::OrganicDichromate, QStringLiteral("YouJiZhiHXRec"),
                 QStringLiteral("YJZ_HX_LSYTND"),
                 swList("YJZ_HX_TYZL,YJZ_HX_LSYTND,YJZ_HX_KBDDQ,YJZ_HX_KBDDH,YJZ_HX_SYDDQ,YJZ_HX_SYDDH"),
                 swList("0.2000,0.2,0.00,25.00,0.00,18.60"), swList("0.25,0.2,0,25,0,17.9"),
                 {{QStringLiteral("YJZ_HX_KBDDL"), 25.0}, {QStringLiteral("YJZ_HX_SYDDL"), 17.9},
                  {QStringLiteral("YJZ_HX_YJZHL"), 2.94}},
                 QStringLiteral("是否需要在本列下面的空白(无数据)表格里自动填写相同数据?")});
  // Every table of the generic table form whose staff columns offer it: a
  // name chosen for each row.
  for (const gridkind::KindInfo& k : gridkind::All()) {
    if (!gridkind::OffersStaffFillDown(k.kind)) continue;
    for (const cmd::Command& c : cmd::commands())
      if (c.formClass == QLatin1String("CDlgGrid") && c.table.compare(k.table, Qt::CaseInsensitive) == 0) {
        sheets.append({k.title, c.id, k.table, QString(), {}, {QStringLiteral("Wang")}, {QStringLiteral("Li")}, {},
                       QStringLiteral("是否需要在本列下面的空白(无数据)表格里自动填写相同内容?")});
        break;
      }
  }
  return sheets;
}

}  // namespace

// A value that may be filled down its column typed into the first row, then
// a click into the next row and its readings typed at once, as every row of
// such a sheet starts: no box comes between the click and the next reading,
// every reading lands in its own cell, and the question stands in the bar
// under the grid, whose 是 fills the empty cells below.
TEST(GridKeysFillDown, AClickIntoTheNextRowAndTypingAtOnceMeetsNoQuestion) {
  const QList<FillDownSheet> sheets = fillDownSheets();
  ASSERT_GT(sheets.size(), 10) << "the dichromate form and the summaries with staff columns";
  int asked = 0;  // the grids that showed a column asking
  for (FillDownSheet s : sheets) {
    SCOPED_TRACE(s.name.toStdString());
    SwFrame f;
    const cmd::Command* c = cmd::findCommand(s.command);
    ASSERT_NE(c, nullptr);
    // Three specimens with the test (and their summary rows): two rows typed, one left below.
    QStringList testFlags;
    if (!c->flag.isEmpty()) testFlags << c->flag;
    for (const gridkind::KindInfo& k : gridkind::All())
      if (k.table.compare(s.table, Qt::CaseInsensitive) == 0 && !k.flags.isEmpty()) testFlags = {k.flags.front()};
    for (int i = 1; i <= 3; ++i) {
      f.t.addSpecimen(QStringLiteral("ZK1"), QString::number(i), i, testFlags);
      for (const QString& flag : testFlags) {
        QString error;
        ASSERT_TRUE(specimen::InsertTestRows(f.t.app().m_dbProject, formHost().Project().id, flag,
                                             {QStringLiteral("ZK1"), QString::number(i)}, &error))
            << error.toStdString();
      }
    }
    ScriptedBoxes boxes;  // any other box fails the test
    ASSERT_TRUE(f.frame.OnCommand(s.command));
    runQueuedEvents();
    auto* form = f.frame.ActiveChildFrame() ? qobject_cast<CPEDAFormView*>(f.frame.ActiveChildFrame()->formWidget())
                                            : nullptr;
    ASSERT_NE(form, nullptr);
    CTestGridCtrl* g = ShowGridOf(form, s.table);
    ASSERT_NE(g, nullptr);
    if (s.asked.isEmpty()) {
      // The summary's first staff column shown as a list.
      for (int p = 0; p < g->ColumnCount() && s.asked.isEmpty(); ++p) {
        const int col = g->ColumnAtPosition(p);
        if (col < 0 || !g->Column(col).IsVisible()) continue;
        const int presentation = g->Column(col).GetPresentation();
        if ((presentation == CDataGridColumn::ComboBox || presentation == CDataGridColumn::SortedComboBox) &&
            g->Column(col).DataField().contains(QLatin1String("FZR"), Qt::CaseInsensitive))
          s.asked = g->Column(col).DataField();
      }
      if (s.asked.isEmpty()) continue;  // no staff column shown (sieve, swell, rock, specimen table): nothing asks
      s.order = {s.asked};
    } else {
      // More determinations for every specimen, as the sheet has them.
      boxes.expect(QStringLiteral("确认是否要为每个试样中插入一行?"), IDYES);
      auto* insertAll = form->findChild<QPushButton*>(QStringLiteral("button1310"));
      ASSERT_NE(insertAll, nullptr);
      insertAll->click();
      runQueuedEvents();
    }
    ASSERT_GE(g->RecordCount(), 3);
    ++asked;
    const qsizetype before = boxes.shown().size();
    ASSERT_TRUE(form->OnCmdMsg(cmd::EnterRight));

    // The first row by keys; its last reading left by a click into the next
    // row, whose readings follow at once (after the pause of a hand).
    clickGridCell(&f.frame, g, 0, s.order.front());
    for (int i = 0; i < s.order.size(); ++i) {
      ASSERT_EQ(swField(g).toStdString(), s.order[i].toStdString()) << "row 1";
      if (i + 1 < s.order.size()) {
        swType(s.first[i]);
        continue;
      }
      for (QChar ch : s.first[i]) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
      clickGridCell(&f.frame, g, 1, s.order.front());
      for (int k = 0; k < 3; ++k) QApplication::processEvents();
    }
    for (int i = 0; i < s.order.size(); ++i) {
      ASSERT_EQ(g->CurrentRow(), 1) << s.order[i].toStdString();
      ASSERT_EQ(swField(g).toStdString(), s.order[i].toStdString()) << "row 2";
      swType(s.second[i]);
      QApplication::processEvents();
    }
    if (g->DataChanged()) ASSERT_TRUE(g->Update());
    EXPECT_EQ(boxes.shown().mid(before).join(QLatin1Char('\n')).toStdString(), "")
        << "a box came between a click or a key and the next reading";

    // The question stands in the bar, which took no key.
    auto* bar = form->findChild<CFillDownBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->Question().toStdString(), s.question.toStdString());
    EXPECT_EQ(bar->YesButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(bar->NoButton()->focusPolicy(), Qt::NoFocus);

    // Every reading in its own cell, as stored.
    form->SetCurrentGrid(g);
    form->RequeryKeepingRow();
    for (int r = 0; r < 2; ++r)
      for (int i = 0; i < s.order.size(); ++i)
        EXPECT_TRUE(swSame(g->Column(s.order[i]).CellValue(r), (r ? s.second : s.first)[i]))
            << "row " << r + 1 << " " << s.order[i].toStdString() << " holds "
            << g->Column(s.order[i]).CellValue(r).toString().toStdString();
    for (const auto& [field, value] : s.computed)
      EXPECT_TRUE(swSame(g->Column(field).CellValue(1), QString::number(value)))
          << field.toStdString() << " holds " << g->Column(field).CellValue(1).toString().toStdString();
    EXPECT_TRUE(g->Column(s.asked).CellValue(2).toString().trimmed().isEmpty()) << "filled before it was answered";

    // 是, clicked: the empty cells below take the second row's value; the focus stays in the grid.
    QWidget* focus = QApplication::focusWidget();
    QTest::mouseClick(bar->YesButton(), Qt::LeftButton);
    runQueuedEvents();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), focus);
    form->RequeryKeepingRow();
    for (int r = 2; r < g->RecordCount(); ++r)
      EXPECT_TRUE(swSame(g->Column(s.asked).CellValue(r), s.second[s.order.indexOf(s.asked)]))
          << "row " << r + 1 << " holds " << g->Column(s.asked).CellValue(r).toString().toStdString();
    EXPECT_TRUE(swSame(g->Column(s.asked).CellValue(0), s.first[s.order.indexOf(s.asked)]));
    EXPECT_EQ(boxes.shown().mid(before).join(QLatin1Char('\n')).toStdString(), "");
  }
  EXPECT_GE(asked, 13) << "the dichromate form and the twelve summaries that show a staff column";
}

// The question is about the cells that were empty below the value when it
// was asked, known by their rows' identity and specimen, not by where they
// stand in the grid. The sheet of every grid that asks, on ZK1-1, ZK1-2,
// ZK2-1 and ZK2-2: the value typed into ZK1-2's last row ("0.25" into the
// dichromate's second concentration, after one more determination for every
// specimen; "Zhao" into a summary's staff column) asks about the rows of
// ZK2-1 and ZK2-2. Sorted (F3 on 钻孔编号) before 是, the answer fills
// those rows and no other. When another program deletes the specimen the
// value was typed for (ZK1-2's concentration; 王秀英 chosen in ZK1-1's
// staff cell) and adds ZK1-9, whose row takes the identity of the row the
// value was typed in, the question goes with the specimen deleted and
// nothing is filled, neither ZK1-9 nor the rows below it. When it renames
// ZK2-1 to ZK2-7, the question keeps to its rows under the new number.
TEST(GridKeysFillDown, TheAnswerFillsTheRowsAskedAboutWhereverTheyStand) {
  const QList<FillDownSheet> sheets = fillDownSheets();
  int asked = 0;
  for (const FillDownSheet& sheet : sheets) {
    enum Run { Sorted, Gone, Renamed };
    for (const Run run : {Sorted, Gone, Renamed}) {
      const bool gone = run == Gone;
      FillDownSheet s = sheet;
      SCOPED_TRACE(s.name.toStdString() + (run == Gone      ? ": its specimen deleted by another program"
                                           : run == Renamed ? ": ZK2-1 renamed by another program"
                                                            : ": sorted"));
      SwFrame f;
      const cmd::Command* c = cmd::findCommand(s.command);
      ASSERT_NE(c, nullptr);
      QStringList testFlags;
      if (!c->flag.isEmpty()) testFlags << c->flag;
      for (const gridkind::KindInfo& k : gridkind::All())
        if (k.table.compare(s.table, Qt::CaseInsensitive) == 0 && !k.flags.isEmpty()) testFlags = {k.flags.front()};
      const int project = formHost().Project().id;
      const QList<specimen::Key> keys = {{QStringLiteral("ZK1"), QStringLiteral("1")},
                                         {QStringLiteral("ZK1"), QStringLiteral("2")},
                                         {QStringLiteral("ZK2"), QStringLiteral("1")},
                                         {QStringLiteral("ZK2"), QStringLiteral("2")}};
      for (int i = 0; i < keys.size(); ++i) {
        f.t.addSpecimen(keys[i].borehole, keys[i].specimen, i + 1, testFlags);
        for (const QString& flag : testFlags) {
          QString error;
          ASSERT_TRUE(specimen::InsertTestRows(f.t.app().m_dbProject, project, flag, keys[i], &error))
              << error.toStdString();
        }
      }
      ScriptedBoxes boxes;  // any other box fails the test
      // The form's word that the specimen went is not looked at here.
      boxes.allow(QStringLiteral("已被其它程序删除"));
      ASSERT_TRUE(f.frame.OnCommand(s.command));
      runQueuedEvents();
      auto* form = f.frame.ActiveChildFrame() ? qobject_cast<CPEDAFormView*>(f.frame.ActiveChildFrame()->formWidget())
                                              : nullptr;
      ASSERT_NE(form, nullptr);
      CTestGridCtrl* g = ShowGridOf(form, s.table);
      ASSERT_NE(g, nullptr);
      const bool staff = s.asked.isEmpty();
      const specimen::Key source = gone && staff ? keys[0] : keys[1];
      const QString sourceKey = source.borehole + QLatin1Char('-') + source.specimen;
      const QString value = !staff ? QStringLiteral("0.25") : gone ? QStringLiteral("王秀英") : QStringLiteral("Zhao");
      if (staff) {
        for (int p = 0; p < g->ColumnCount() && s.asked.isEmpty(); ++p) {
          const int col = g->ColumnAtPosition(p);
          if (col < 0 || !g->Column(col).IsVisible()) continue;
          const int presentation = g->Column(col).GetPresentation();
          if ((presentation == CDataGridColumn::ComboBox || presentation == CDataGridColumn::SortedComboBox) &&
              g->Column(col).DataField().contains(QLatin1String("FZR"), Qt::CaseInsensitive))
            s.asked = g->Column(col).DataField();
        }
        if (s.asked.isEmpty()) break;  // no staff column shown: nothing asks
      } else {
        boxes.expect(QStringLiteral("确认是否要为每个试样中插入一行?"), IDYES);
        auto* insertAll = form->findChild<QPushButton*>(QStringLiteral("button1310"));
        ASSERT_NE(insertAll, nullptr);
        insertAll->click();
        runQueuedEvents();
      }
      if (!gone) ++asked;
      ASSERT_TRUE(g->Column(QStringLiteral("ZKBH")).IsVisible()) << "the borehole column sorts the grid";
      auto keyOf = [g](int r) {
        return g->Column(QStringLiteral("ZKBH")).CellText(r).trimmed() + QLatin1Char('-') +
               g->Column(QStringLiteral("SYBH")).CellText(r).trimmed();
      };
      int from = -1;
      for (int r = 0; r < g->RecordCount(); ++r)
        if (keyOf(r) == sourceKey) from = r;
      ASSERT_GE(from, 0);
      ASSERT_TRUE(form->OnCmdMsg(cmd::EnterRight));

      // The value typed (a name chosen) and its row left by a click: the bar asks.
      clickGridCell(&f.frame, g, from, s.asked);
      if (value.at(0).unicode() < 128) {
        swType(value);
      } else {
        g->SetEditActive(true);
        ASSERT_TRUE(g->IsEditActive());
        g->SetEditText(value);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      }
      runQueuedEvents();
      clickGridCell(&f.frame, g, from ? 0 : 1, QStringLiteral("ZKBH"));
      runQueuedEvents();
      ASSERT_FALSE(g->DataChanged());
      auto* bar = form->findChild<CFillDownBar*>();
      ASSERT_NE(bar, nullptr);
      ASSERT_TRUE(bar->isVisible());
      const qint64 fromRowid = g->m_rs.GetRowIdAt(from);

      if (run == Renamed) {
        CADODataBase other;
        other.SetAnotherProgram(true);
        ASSERT_TRUE(other.Open(f.t.app().m_dbProject.GetPath()));
        const specimen::Key seven{QStringLiteral("ZK2"), QStringLiteral("7")};
        QString error;
        ASSERT_TRUE(other.Execute(QStringLiteral("update ShiYang set SYBH = '7', SNBH = 'ZK2-7' where GCSY = ? and ZKBH = 'ZK2' and SYBH = '1'"),
                                  {project}));
        ASSERT_TRUE(specimen::MoveTestRows(other, project, keys[2], seven, &error)) << error.toStdString();
        other.Close();
        formHost().FollowOtherPrograms();
        runQueuedEvents();
        EXPECT_TRUE(bar->isVisible()) << "the rows asked about are all there, one under its new number";
      } else if (!gone) {
        // F3 in the borehole column: ZK2's rows first, ZK1's below them.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        runQueuedEvents();
        ASSERT_EQ(keyOf(0).left(3).toStdString(), "ZK2") << "sorted by borehole, descending";
        EXPECT_TRUE(bar->isVisible()) << "the rows asked about are all there";
      } else {
        // Another program deletes the specimen and adds ZK1-9, whose row
        // takes the identity of the row the value was typed in.
        CADODataBase other;
        other.SetAnotherProgram(true);
        ASSERT_TRUE(other.Open(f.t.app().m_dbProject.GetPath()));
        QString error;
        ASSERT_TRUE(specimen::DeleteSpecimenTestRows(other, project, {source}, &error)) << error.toStdString();
        ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ? and ZKBH = ? and SYBH = ?"),
                                  {project, source.borehole, source.specimen}));
        ASSERT_TRUE(other.Execute(
            QStringLiteral("insert into ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV) values (?, 'ZK1', '9', 'ZK1-9', 2.5, 'ZK', 1)"),
            {project}));
        for (const QString& flag : testFlags)
          ASSERT_TRUE(other.Execute(QStringLiteral("update ShiYang set %1 = -1 where GCSY = ? and SYBH = '9'").arg(flag), {project}));
        const specimen::Key nine{QStringLiteral("ZK1"), QStringLiteral("9")};
        if (s.command == cmd::OrganicDichromate)
          ASSERT_TRUE(other.Execute(QStringLiteral("insert into YouJiZhiHXRec (GCSY, ZKBH, SYBH, SNBH, SYXH, YJZ_SFCY) "
                                                   "values (?, 'ZK1', '9', 'ZK1-9', 1, -1)"),
                                    {project}));
        else
          for (const QString& flag : testFlags)
            ASSERT_TRUE(specimen::InsertTestRows(other, project, flag, nine, &error)) << error.toStdString();
        ASSERT_TRUE(other.Execute(QStringLiteral("update %1 set rowid = ? where GCSY = ? and ZKBH = 'ZK1' and SYBH = '9'").arg(s.table),
                                  {fromRowid, project}));
        other.Close();
        // The next idle moment of the program sees it.
        formHost().FollowOtherPrograms();
        runQueuedEvents();
        EXPECT_FALSE(bar->isVisible()) << "the question went with " << sourceKey.toStdString();
      }
      // 是, where it still stands.
      if (bar->isVisible()) QTest::mouseClick(bar->YesButton(), Qt::LeftButton);
      runQueuedEvents();
      EXPECT_FALSE(bar->isVisible());

      // As stored: the value in the rows asked about only.
      CADORecordset rs(&f.t.app().m_dbProject);
      ASSERT_TRUE(rs.Open(QStringLiteral("select ZKBH || '-' || SYBH as K, ifnull(%1, '') as V from %2 where GCSY = ? "
                                         "order by ZKBH, SYBH, rowid")
                              .arg(s.asked, s.table),
                          {project}));
      QStringList held, expected;
      for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString k = rs.GetString(QStringLiteral("K"));
        held << k + QLatin1Char('=') + (swSame(rs.GetFieldValue(QStringLiteral("V")), value) ? value : QString());
        expected << k + QLatin1Char('=') + (!gone && k.startsWith(QLatin1String("ZK2")) ? value : QString());
      }
      if (!gone) {
        // The row typed in holds its value too (the last of the specimen's).
        for (qsizetype i = expected.size() - 1; i >= 0; --i)
          if (expected[i].startsWith(sourceKey + QLatin1Char('='))) {
            expected[i] += value;
            break;
          }
      }
      EXPECT_EQ(held.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    }
  }
  EXPECT_GE(asked, 13) << "the dichromate form and the twelve summaries that show a staff column";
}

// The sheets of the form the case opens typed with Return, the moisture
// results given, the mode switched with the form's button: every reading
// typed is stored as typed.
namespace {
void switchModeKeepingReadings(const SwCase& k) {
  SwFrame f;
  ScriptedBoxes boxes;
  boxes.allow(QString());  // what a form says of an empty specimen is not looked at here
  CPEDAFormView* form = swOpen(f, k);
  ASSERT_NE(form, nullptr);
  const QString name = QString::fromLatin1(form->metaObject()->className());
  QSet<QString> columns;
  const QSet<QString> grids = swGridsOf(form, &columns);
  // Every reading typed: its table, its row's identity, its field and the text typed.
  struct Typed {
    QString table;
    qint64 rowid;
    QString field, text;
  };
  QList<Typed> typed;
  for (const Sheet& s : kSheets) {
    if (name != QLatin1String(s.form) || !*s.order || !grids.contains(QString::fromLatin1(s.table).toLower())) continue;
    SCOPED_TRACE(s.table);
    swTypeSheet(f.frame, form, s, ReturnRight, false);
    CTestGridCtrl* g = ShowGridOf(form, QString::fromLatin1(s.table));
    ASSERT_NE(g, nullptr);
    // The two rows typed, found again by their readings (the grid is read again in its own order).
    const QList<QStringList> rows = {swList(s.first), swList(s.second)};
    const QStringList order = swList(s.order);
    for (int r = 0; r < 2; ++r) {
      int at = -1;
      for (int i = 0; i < g->RecordCount() && at < 0; ++i) {
        bool same = true;
        for (int c = 0; c < order.size() && same; ++c) same = swSame(g->Column(order[c]).CellValue(i), rows[r][c]);
        if (same) at = i;
      }
      ASSERT_GE(at, 0) << "row " << r + 1 << " as typed";
      for (int c = 0; c < order.size(); ++c)
        typed.append({QString::fromLatin1(s.table), g->m_rs.GetRowIdAt(at), order[c], rows[r][c]});
    }
  }
  ASSERT_FALSE(typed.isEmpty()) << "no sheet of " << name.toStdString();

  // The moisture results come.
  CADODataBase& db = f.t.app().m_dbProject;
  const int project = formHost().Project().id;
  for (const char* specimen : {"1", "2"}) {
    const specimen::Key key{QStringLiteral("ZK1"), QLatin1String(specimen)};
    CADORecordset has(&db);
    ASSERT_TRUE(has.Open(QStringLiteral("select 1 from HanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?"),
                         {project, key.borehole, key.specimen}));
    if (has.IsEOF()) ASSERT_TRUE(specimen::InsertTestRows(db, project, QStringLiteral("SY_HSL"), key));
    ASSERT_TRUE(db.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 20.2 where GCSY = ? and ZKBH = ? and SYBH = ?"),
                           {project, key.borehole, key.specimen}));
  }

  // 切换到经典模式 / 切换到标准模式.
  auto* switchButton = form->findChild<QPushButton*>(QStringLiteral("button1304"));
  ASSERT_NE(switchButton, nullptr);
  ASSERT_TRUE(switchButton->isVisible());
  QTest::mouseClick(switchButton, Qt::LeftButton);
  runQueuedEvents();
  auto* other = f.frame.ActiveChildFrame() ? qobject_cast<CPEDAFormView*>(f.frame.ActiveChildFrame()->formWidget()) : nullptr;
  ASSERT_NE(other, nullptr);
  EXPECT_NE(QString::fromLatin1(other->metaObject()->className()).toStdString(), name.toStdString()) << "the other mode";

  for (const Typed& t : typed) {
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open(QStringLiteral("select %1 from %2 where rowid = ?").arg(t.field, t.table), {t.rowid}));
    ASSERT_FALSE(rs.IsEOF()) << t.table.toStdString() << " row " << t.rowid << " is gone";
    EXPECT_TRUE(swSame(rs.GetFieldValue(0), t.text))
        << t.table.toStdString() << "." << t.field.toStdString() << " holds " << rs.GetFieldValue(0).toString().toStdString()
        << ", typed " << t.text.toStdString();
  }
}
}  // namespace

// A test with two entry modes: the sheet typed in one, then the specimens'
// moisture results come (20.2, as the moisture test gives them later), and
// the technician switches to the other mode with its button. Every reading
// typed is stored as it was typed: the other mode shows it and writes
// nothing over it (the standard density form's ring moisture 20.4 stays
// 20.4 in the classic form, which shows the moisture result elsewhere).
TEST(GridKeysModeSwitch, EveryReadingTypedStandsInTheOtherMode) {
  int switched = 0;
  for (const SwCase& k : EveryTestFormCase()) {
    if (k.mode < 0) continue;
    SCOPED_TRACE(testing::Message() << k.command << (k.mode ? " standard" : " classic"));
    switchModeKeepingReadings(k);
    ++switched;
  }
  EXPECT_GE(switched, 10) << "moisture, density, specific gravity, thread rolling and the liquid limit read directly";
}
