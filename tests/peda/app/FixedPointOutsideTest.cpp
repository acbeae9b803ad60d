// A result a form stores is a fixed point of the form's own compute also when
// an input changes outside the form's grids: a container, ring or apparatus
// of the configuration edited in the configuration window, the laboratory's
// setting a formula reads changed by the form of another project, readings
// brought in by the instrument-data import. After such a change, opening the
// form and running its compute commands changes nothing stored.
//
// Each row enters a worked case through the form and closes it, changes one
// input by one outside path (no form open) and checks that the change is
// there, opens the form and closes it as the technician comes back to it,
// pictures every value the project database holds, opens the form, runs its
// compute commands, closes it and pictures the database again: every value
// that moved is named with its table, specimen, row and column. A setting or
// apparatus table changed for later work is no input of any stored result:
// its row checks that opening and closing the form moves nothing, that the
// compute then applies it, and that computing again moves nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <iostream>
#include <vector>

#include "peda/app/CMainFrame.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/formview/CBalanceTarget.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "peda/interface/InterfaceImporter.h"
#include "peda/project/CTabRow.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "support/peda/FixedPointBench.h"
#include "support/peda/StoredSnapshot.h"

namespace {

using Bench = FixedPointBench;
using Step = std::function<void(Bench&)>;

const QString kOutZK11 = QStringLiteral("ZK1-1");

struct OutWorked {
  const char* id;
  FixedPointForm form;
  QStringList flags;  // beside the form's own
  Step setup;         // the configuration the case works with (may be empty)
  Step enter;         // readings typed and computed, on the open form
  Step compute;       // the form's compute commands, on the open form
};

// One input changed alone by one path outside the form.
struct OutRow {
  const char* worked;
  const char* path;
  Step change;  // with no form open
  // What must hold after the change for it to have happened at all: a value
  // the project or configuration database holds now ("project:" or "config:"
  // before the statement), compared to the digits written.
  const char* changedSql;
  const char* changedValue;
  // A laboratory setting or apparatus table changed for later work: opening
  // and closing the form moves nothing stored, and its compute then applies
  // the change to the test (leaving these values, a project statement and
  // the digits written, when given); computing once more moves nothing.
  std::vector<std::pair<const char*, const char*>> appliedByCompute = {};
  bool computeApplies = false;
};

void outClick(Bench& b, const char* button) { b.click(QString::fromLatin1(button)); }
Step outClicks(std::initializer_list<const char*> buttons) {
  const std::vector<const char*> list(buttons);
  return [list](Bench& b) {
    for (const char* button : list) outClick(b, button);
  };
}

// The configuration window of `command` (试验仪器, 计算参数) on the tab `outer` and its inner tab
// `inner`: the value of `field` in the row whose `key` column shows `value`
// typed over, the row written, the window closed.
void outConfigWindow(Bench& b, const char* outer, const char* inner, const char* table, const char* key, const char* value,
                     const char* field, const char* text, unsigned command = cmd::ConfigInstruments) {
  b.note(QStringLiteral("-- the configuration window, %1 / %2").arg(QString::fromUtf8(outer), QString::fromUtf8(inner)));
  CPEDAFormView* form = b.open({command, -1});
  if (!form) return;
  auto pick = [&](const char* name, const char* caption) {
    CTabRow* tabs = form->findChild<CTabRow*>(QString::fromLatin1(name));
    if (!tabs) return;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i).remove(QLatin1Char('&')).trimmed() == QString::fromUtf8(caption)) {
        tabs->activate(i);
        runQueuedEvents();
        return;
      }
    ADD_FAILURE() << "no tab " << caption << "\n" << b.log().toStdString();
  };
  pick("tab1078", outer);
  if (*inner) pick("tab1048", inner);
  b.type(QString::fromLatin1(table), FpAt::where(QString::fromLatin1(key), QString::fromLatin1(value)), QString::fromLatin1(field),
         QString::fromUtf8(text));
  b.writeRow(QString::fromLatin1(table));
  b.close();
}

// A mass read from the electronic balance into `field` of the grid row `at`
// of the form opened from `form`, as the balance window fills the cell the
// cursor is on; the form closed after it.
void outBalance(Bench& b, const FixedPointForm& form, const char* table, const FpAt& at, const char* field, const char* mass) {
  b.note(QStringLiteral("-- the balance reads %1 into %2").arg(QString::fromLatin1(mass), QString::fromLatin1(field)));
  if (!b.open(form)) return;
  CTestGridCtrl* g = b.grid(QString::fromLatin1(table));
  const int row = b.rowOf(QString::fromLatin1(table), at);
  const int column = g ? g->ColumnIndex(QString::fromLatin1(field)) : -1;
  if (!g || row < 0 || column < 0 || !g->SetCurrentCell(row, column)) {
    ADD_FAILURE() << "cannot reach " << field << "\n" << b.log().toStdString();
    return;
  }
  EXPECT_TRUE(FillGridCellWithReading(g, QString::fromLatin1(mass))) << b.log().toStdString();
  runQueuedEvents();
  b.close();
}

// The standard interface file `body` (the test's branch) read into the open
// project as the instrument-data import reads it, replacing the readings held.
void outImport(Bench& b, interfaceimport::Test test, const QString& body) {
  b.note(QStringLiteral("-- the instrument-data import"));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("import.xml"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orvane土工试验标准接口><文件系统信息><版本>1.0</版本>"
                            "</文件系统信息>%1</Orvane土工试验标准接口>")
                 .arg(body)
                 .toUtf8());
  file.close();
  CInterfaceImporter importer(&formHost().ProjectDb(), &formHost().ConfigDb());
  importer.SetXmlPath(path);
  importer.SetUpdateMode(1);
  importer.SetLocateMode(2, QStringLiteral("-"));
  importer.SetCurrentProject(formHost().Project().number, formHost().Project().configSet);
  const int read = test == interfaceimport::Consolidation ? importer.ImportConsolidation()
                   : test == interfaceimport::Triaxial    ? importer.ImportTriaxial()
                                                          : importer.ImportDirectShear();
  EXPECT_EQ(read, 1) << importer.Boxes().join(QLatin1Char('\n')).toStdString();
}

// ZK1-1 of the open project in a file of the test's branch.
QString outSpecimenFile(const char* branch, const QString& methods) {
  return QStringLiteral("<%1><单个工程信息><基本信息><工程编号>%2</工程编号><执行标准编号>%3</执行标准编号></基本信息>"
                        "<单个试样信息><试样基本信息><钻孔编号>ZK1</钻孔编号><试样编号>1</试样编号></试样基本信息>%4"
                        "</单个试样信息></单个工程信息></%1>")
      .arg(QString::fromUtf8(branch), formHost().Project().number)
      .arg(formHost().Project().configSet)
      .arg(methods);
}

const OutWorked kOutWorked[] = {
    // Classic oven moisture: tin T12 (15.2 g) weighed 45.2 and 40.2 g: 20.00 %.
    {"moisture_classic",
     {cmd::MoistureOven, 0},
     {"SY_HSL"},
     [](Bench& b) { b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T12', 15.2, 0)"); },
     [](Bench& b) {
       b.typeRow("HanShuiLvHGRec", FpAt::nth(kOutZK11, 1), {"HSL_HG_HH=T12", "HSL_HG_HZST=45.2", "HSL_HG_HZGT=40.2"});
       outClick(b, "button1094");
     },
     outClicks({"button1094"})},
    // The standard oven moisture form, the same tin.
    {"moisture_standard",
     {cmd::MoistureOven, 1},
     {"SY_HSL"},
     [](Bench& b) { b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T12', 15.2, 0)"); },
     [](Bench& b) {
       b.typeRow("HanShuiLvHGRec", FpAt::nth(kOutZK11, 1), {"HSL_HG_HH=T12", "HSL_HG_HZST=45.2", "HSL_HG_HZGT=40.2"});
       outClick(b, "button1094");
     },
     outClicks({"button1094"})},
    // Density by ring, classic form: ring R1 (40 g, 60 cm3) with soil 154 g: 1.90.
    {"density_classic",
     {cmd::DensityRing, 0},
     {"SY_MIDU"},
     [](Bench& b) { b.config("insert into HUANDAO (HD_HHAO, HD_HZHONG, HD_HTIJI, PZBZ) values ('R1', 40, 60, 0)"); },
     [](Bench& b) {
       b.typeRow("MiDuHDRec", FpAt::nth(kOutZK11, 1), {"MD_HD_HDH=R1", "MD_HD_HSTZ=154"});
       outClick(b, "button1094");
     },
     outClicks({"button1094"})},
    // The plastic limit by thread rolling: tin T7 (15.0004 g) weighed 27.40 and 25.52 g.
    {"limits_thread",
     {cmd::LimitsThread, 0},
     {},
     [](Bench& b) { b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T7', 15.0004, 0)"); },
     [](Bench& b) {
       b.typeRow("JieXianCTRec", FpAt::nth(kOutZK11, 1), {"CT_HBH=T7", "CT_HZST=27.40", "CT_HZGT=25.52"});
       outClick(b, "button1094");
     },
     outClicks({"button1094"})},
    // Organic matter by ignition: crucible 1 (23.1373 g) with soil 33.1373 g, after burning 32.9521 g.
    {"organic_ignition",
     {cmd::OrganicIgnition, -1},
     {},
     {},
     [](Bench& b) {
       b.typeRow("YouJiZhiZSRec", FpAt::nth(kOutZK11, 1), {"YJZ_ZS_GGH=1", "YJZ_ZS_GGST=33.1373", "YJZ_ZS_GGGT=32.9521"});
       outClick(b, "button1094");
     },
     outClicks({"button1094"})},
    // Organic matter by dichromate, K 1: 1 × 0.2 × 10 × 0.3 × 1.724 / 0.5 = 2.07 %.
    {"dichromate",
     {cmd::OrganicDichromate, -1},
     {},
     {},
     [](Bench& b) {
       b.typeRow("YouJiZhiHXRec", FpAt::nth(kOutZK11, 1),
                 {"YJZ_HX_TYZL=0.5", "YJZ_HX_LSYTND=0.2", "YJZ_HX_KBDDQ=0", "YJZ_HX_KBDDH=25.5", "YJZ_HX_SYDDQ=0",
                  "YJZ_HX_SYDDH=15.5"});
       outClick(b, "button1094");
     },
     outClicks({"button1094"})},
    // The pipette: 40 g taken, 80 % finer than 2 mm; beaker B01 (28.412 g) with the residue 28.824 g.
    {"grading_pipette",
     {cmd::GradingPipette, -1},
     {},
     {},
     [](Bench& b) {
       b.edit("edit1169", "40");
       b.edit("edit1108", "80");
       b.typeRow("KeFenYYGRec", FpAt::place(1), {"KFYYG_BBH=B01", "KFYYG_BTZL=28.824"});
       outClick(b, "button1144");
     },
     outClicks({"button1144"})},
    // Compaction in mould M9 (2000 g, 1000 cm3): five points, two tins each; 计算, the curve stored.
    {"compaction",
     {cmd::Compaction, -1},
     {},
     [](Bench& b) { b.config("insert into JST (JST_TBH, JST_TZ, JST_TTJ, PZBZ) values ('M9', 2000, 1000, 0)"); },
     [](Bench& b) {
       const char* const mould[] = {"3930", "4160", "4090", "4110", "4040"};
       const char* const wet[5][2] = {{"112.0", "112.2"}, {"116.0", "116.2"}, {"114.0", "114.2"}, {"118.0", "118.2"},
                                      {"120.0", "120.2"}};
       for (int i = 0; i < 5; ++i) {
         b.typeRow("JsGmdRec", FpAt::place(99), {"JSGMD_TH=M9", QStringLiteral("JSGMD_TTZ=") + mould[i]});
         b.typeRow("JsHslRec", FpAt::place(99),
                   {QStringLiteral("JSHSL_ST1=") + wet[i][0], "JSHSL_GT1=100", QStringLiteral("JSHSL_ST2=") + wet[i][1],
                    "JSHSL_GT2=100"});
       }
       outClick(b, "button1094");
       outClick(b, "button1206");
     },
     outClicks({"button1094", "button1206"})},
    // Direct shear: ring 1 at 100 … 400 kPa, readings 40, 65, 90 and 110; 计算, the line refitted and stored.
    {"direct_shear",
     {cmd::DirectShear, -1},
     {},
     {},
     [](Bench& b) {
       const char* const readings[] = {"40", "65", "90", "110"};
       for (int i = 0; i < 4; ++i)
         b.typeRow("ZhiJianRec", FpAt::place(i + 1), {"ZJ_HDH=1", QStringLiteral("ZJ_LLHDS=") + readings[i]});
       outClick(b, "button1094");
       outClick(b, "button1207");
       outClick(b, "button1206");
     },
     outClicks({"button1094", "button1207", "button1206"})},
    // Unconfined compression on WC02 (1.438), 8.00 cm high, 3.91/3.90/3.89 cm across: four readings.
    {"unconfined",
     {cmd::Unconfined, -1},
     {},
     {},
     [](Bench& b) {
       b.choose("combo1102", "WC02");
       const char* const dims[][2] = {{"edit1182", "8.00"}, {"edit1184", "3.91"}, {"edit1186", "3.90"}, {"edit1101", "3.89"}};
       for (const auto& d : dims) b.edit(QString::fromLatin1(d[0]), QString::fromLatin1(d[1]));
       const char* const readings[4][2] = {{"0.80", "20"}, {"1.60", "32"}, {"2.40", "38"}, {"3.20", "36"}};
       for (const auto& r : readings)
         b.typeRow("WuCeKangYaRec@0", FpAt::place(99),
                   {QStringLiteral("WC_ZXBX=") + r[0], QStringLiteral("WC_LLHDS=") + r[1]});
       outClick(b, "button1094");
       outClick(b, "button1206");
     },
     outClicks({"button1094", "button1206"})},
    // Falling head on BS01 (0.785 cm2), 4 cm high, 30 cm2: two determinations; 计算平均值.
    {"permeability_falling",
     {cmd::PermeabilityFallingHead, -1},
     {},
     {},
     [](Bench& b) {
       b.choose("combo1102", "BS01");
       b.edit("edit1307", "4");
       b.edit("edit1306", "30");
       b.typeRow("ShenTouBST", FpAt::place(99),
                 {"SW=15.3", "KSST=150", "ZLST=120", "KSSJS=10", "KSSJF=0", "KSSJM=0", "ZLSJS=10", "ZLSJF=10", "ZLSJM=0"});
       b.typeRow("ShenTouBST", FpAt::place(99),
                 {"SW=15.3", "KSST=140", "ZLST=110", "KSSJS=23", "KSSJF=55", "ZLSJS=0", "ZLSJF=10"});
       outClick(b, "button1094");
     },
     outClicks({"button1094"})},
    // Constant head on CS01 (78.5 cm2, taps 10 cm apart): 150 cm3 in 300 s at 15 °C; 计算平均值.
    {"permeability_constant",
     {cmd::PermeabilityConstantHead, -1},
     {},
     {},
     [](Bench& b) {
       b.typeRow("ShenTouCST", FpAt::place(99),
                 {"CYGSW1=80", "CYGSW2=70", "CYGSW3=60.4", "STSL=150", "KSSJS=10", "ZLSJS=10", "ZLSJF=5", "PJSW=15"});
       outClick(b, "button1094");
     },
     outClicks({"button1094"})},
    // Triaxial CU with apparatus T1 (ring 1.5) at 100, 200 and 300 kPa; 计 算.
    {"triaxial_cu",
     {cmd::TriaxialCU, -1},
     {},
     [](Bench& b) { b.config("insert into SZYQ_CS (SZY_BH, SZY_GHXS, PZBZ) values ('T1', 1.5, 0)"); },
     [](Bench& b) {
       b.choose("combo1102", "T1");
       b.edit("edit1101", "0.08");
       const char* const pressures[] = {"100", "200", "300"};
       const char* const ring[] = {"80", "100", "120"};
       for (const char* p : pressures) {
         b.typeRow("SanZouMiDu", FpAt::where("SZ_MD_WY", p),
                   {"SZ_MD_SYZJS=3.91", "SZ_MD_SYZJZ=3.91", "SZ_MD_SYZJX=3.91", "SZ_MD_SYGD=8.0", "SZ_MD_STZL=200"});
         b.typeRow("SanZouGjps", FpAt::where("SZ_GJPS_WY", p), {"SZ_GJPS_PSL=5.0", "SZ_GJPS_GJXCL=0.2"});
       }
       for (int i = 0; i < 3; ++i) {
         b.typeRow("SanZouGjNpsJq", FpAt::place(99),
                   {QStringLiteral("SZ_JQ_WY=") + pressures[i], "SZ_JQ_ZXBX=80", QStringLiteral("SZ_JQ_GHDS=") + ring[i],
                    "SZ_JQ_KXSYL=20"});
         b.tick("SanZouGjNpsJq", FpAt::where("SZ_JQ_WY", pressures[i]), "SZ_JQ_SFFZ");
       }
       b.writeRow("SanZouGjNpsJq");
       outClick(b, "button1094");
     },
     outClicks({"button1094"})},
    // Consolidation on consolidometer T1 (0.100 mm at 100 kPa, 0.150 at 200), H0 20 mm, e0 0.8: dial readings
    // 1.100 and 1.170 mm; 计算.
    {"consolidation",
     {cmd::Consolidation, -1},
     {},
     ConsolidometerT1,
     [](Bench& b) {
       TypeConsolidationSteps(b);
       outClick(b, "button1144");
     },
     outClicks({"button1144"})},
    // The same with its e～p curve stored (成果入库 on the curve page).
    {"consolidation_curve",
     {cmd::Consolidation, -1},
     {},
     ConsolidometerT1,
     [](Bench& b) {
       TypeConsolidationSteps(b);
       outClick(b, "button1144");
       outClick(b, "button1206");
     },
     outClicks({"button1144", "button1206"})},
    // The same with its e～logp curve stored.
    {"consolidation_log",
     {cmd::Consolidation, -1},
     {},
     ConsolidometerT1,
     [](Bench& b) {
       TypeConsolidationSteps(b);
       outClick(b, "button1144");
       outClick(b, "radio1126");
       outClick(b, "button1206");
     },
     outClicks({"button1144", "radio1126", "button1206"})},
    // The settlement rate of the 100 kPa step (consolidometer T1, H0 20 mm): six dial readings 0.320 … 0.760 mm;
    // 计算, refitted and stored.
    {"settlement_rate",
     {cmd::ConsolidationRate, -1},
     {},
     [](Bench& b) {
       b.config("insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values ('T1', 100, 0.020, 0), "
                "('T1', 200, 0.030, 0)");
       b.project("insert into GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JYYL, GJ_SFCY, GJ_SFHT, GJ_JZXH) select GCSY, ZKBH, SYBH, "
                 "100, -1, 0, 1 from ShiYang where SYBH = '1'");
       b.project("update GuJie set GJ_YQBH = 'T1', GJ_SYGD = 20 where SYBH = '1'");
     },
     [](Bench& b) {
       const char* const readings[] = {"0.320", "0.410", "0.520", "0.640", "0.720", "0.760"};
       for (int i = 0; i < 6; ++i) b.type("GuJieXSRec", FpAt::place(i + 1), "GJ_BXDS", readings[i]);
       b.writeRow("GuJieXSRec");
       outClick(b, "button1263");
       outClick(b, "button1206");
     },
     // As in the sweep: 计算 lays the chart again.
     outClicks({"button1263"})},
};

const OutWorked* outWorked(const char* id) {
  for (const OutWorked& w : kOutWorked)
    if (QLatin1String(w.id) == QLatin1String(id)) return &w;
  return nullptr;
}

// ZK1-1's load steps brought in by the instrument-data import: 1.100 and 1.200 mm at 100 and 200 kPa.
void outConsolidationImport(Bench& b) {
  outImport(b, interfaceimport::Consolidation,
            outSpecimenFile("固结试验信息",
                            QStringLiteral("<单种试验方法><试验方法>标准固结</试验方法><单个试验仪器><试验参数信息>"
                                           "<固结仪编号>T1</固结仪编号><试样初始高度mm>20</试样初始高度mm>"
                                           "<试验前孔隙比>0.8</试验前孔隙比></试验参数信息><试验具体数据>"
                                           "<单条记录信息><加压顺序号>1</加压顺序号><压力kPa>100</压力kPa>"
                                           "<变形量mm>1.100</变形量mm><是否参与>-1</是否参与></单条记录信息>"
                                           "<单条记录信息><加压顺序号>2</加压顺序号><压力kPa>200</压力kPa>"
                                           "<变形量mm>1.200</变形量mm><是否参与>-1</是否参与></单条记录信息>"
                                           "</试验具体数据></单个试验仪器></单种试验方法>")));
}

const std::vector<OutRow>& outRows() {
  static const std::vector<OutRow> rows = {
      // ---- Configuration tables edited in the configuration window.
      {"moisture_classic", "tin T12 re-weighed 15.2 to 16.2 g in the configuration window",
       [](Bench& b) { outConfigWindow(b, "铝盒", "", "LVHE", "LV_HEHAO", "T12", "LV_HEZHONG", "16.2"); },
       "config:select LV_HEZHONG from LVHE where LV_HEHAO = 'T12'", "16.2"},
      {"moisture_standard", "tin T12 re-weighed 15.2 to 16.2 g in the configuration window",
       [](Bench& b) { outConfigWindow(b, "铝盒", "", "LVHE", "LV_HEHAO", "T12", "LV_HEZHONG", "16.2"); },
       "config:select LV_HEZHONG from LVHE where LV_HEHAO = 'T12'", "16.2"},
      {"limits_thread", "tin T7 re-weighed to 16.0 g in the configuration window",
       [](Bench& b) { outConfigWindow(b, "铝盒", "", "LVHE", "LV_HEHAO", "T7", "LV_HEZHONG", "16.0"); },
       "config:select LV_HEZHONG from LVHE where LV_HEHAO = 'T7'", "16.0"},
      {"density_classic", "ring R1 re-weighed 40 to 42 g in the configuration window",
       [](Bench& b) { outConfigWindow(b, "环刀", "", "HUANDAO", "HD_HHAO", "R1", "HD_HZHONG", "42"); },
       "config:select HD_HZHONG from HUANDAO where HD_HHAO = 'R1'", "42"},
      {"density_classic", "ring R1's volume 60 to 50 cm3 in the configuration window",
       [](Bench& b) { outConfigWindow(b, "环刀", "", "HUANDAO", "HD_HHAO", "R1", "HD_HTIJI", "50"); },
       "config:select HD_HTIJI from HUANDAO where HD_HHAO = 'R1'", "50"},
      {"organic_ignition", "crucible 1 re-weighed to 23.0000 g in the configuration window",
       [](Bench& b) { outConfigWindow(b, "坩锅", "", "GANGUO", "GANGUO_HAO", "1", "GANGUO_ZHONG", "23.0000"); },
       "config:select GANGUO_ZHONG from GANGUO where GANGUO_HAO = '1' and PZBZ = 0", "23.0000"},
      {"grading_pipette", "beaker B01 re-weighed to 28.400 g in the configuration window",
       [](Bench& b) { outConfigWindow(b, "烧杯", "", "SHAOBEI", "SB_HAO", "B01", "SB_ZHONG", "28.400"); },
       "config:select SB_ZHONG from SHAOBEI where SB_HAO = 'B01'", "28.400"},
      {"compaction", "mould M9's mass 2000 to 2050 g in the configuration window",
       [](Bench& b) { outConfigWindow(b, "击实仪", "击实仪参数", "JST", "JST_TBH", "M9", "JST_TZ", "2050"); },
       "config:select JST_TZ from JST where JST_TBH = 'M9'", "2050"},
      {"direct_shear", "ring 1's area changed in the configuration window",
       [](Bench& b) { outConfigWindow(b, "环刀", "", "HUANDAO", "HD_HHAO", "1", "HD_HMJ", "32"); },
       "config:select HD_HMJ from HUANDAO where HD_HHAO = '1' and PZBZ = 0", "32"},
      // The shear boxes' table keeps a coefficient for each pressure: every row of it written as the window
      // writes them one by one.
      {"direct_shear", "every shear box's coefficient set to 2.5 in the configuration window",
       [](Bench& b) { b.config("update ZJYQ_XS set ZJY_LDXS = 2.5"); },
       "config:select min(ZJY_LDXS) from ZJYQ_XS", "2.5",
       // Every stress 2.5 × R: 100, 162.5, 225 and 275 kPa, the line through them.
       {{"select ZJ_JYL from ZhiJianRec where SYBH = '1' and ZJ_CZYL = 200", "162.5"},
        {"select ZJ_MJMCJ from ZhiJian where SYBH = '1'", "30.4"},
        {"select ZJ_MJNJL from ZhiJian where SYBH = '1'", "43.8"}}},
      {"unconfined", "WC02's ring coefficient 1.438 to 1.500 in the configuration window",
       [](Bench& b) { outConfigWindow(b, "无侧限压缩仪", "无侧限压缩仪参数", "WCXYSY_CS", "YSY_BH", "WC02", "YSY_LDXS", "1.500"); },
       "config:select YSY_LDXS from WCXYSY_CS where YSY_BH = 'WC02'", "1.500"},
      {"permeability_falling", "BS01's standpipe 0.785 to 0.800 cm2 in the configuration window",
       [](Bench& b) { outConfigWindow(b, "变水头渗透试验仪", "", "BSTSTSYYQ", "BST_YQH", "BS01", "BST_CYGDMJ", "0.800"); },
       "config:select BST_CYGDMJ from BSTSTSYYQ where BST_YQH = 'BS01'", "0.800",
       // Both determinations with a = 0.800: 4.456E-05 and 3.211E-05, averaged 3.834E-05.
       {{"select STXS20 from ShenTouBST where SYBH = '1' and SYXH = 1", "0.00004456"},
        {"select STXS20 from ShenTouBST where SYBH = '1' and SYXH = 2", "0.00003211"},
        {"select max(STXS) from ShenTou where SYBH = '1'", "0.00003834"}}},
      {"permeability_falling", "the water's viscosity ratio at 15 and 15.5 °C raised in the calculation parameters window",
       [](Bench& b) {
         outConfigWindow(b, "水动力粘滞系数表", "", "SNZXS", "SHUI_WD", "15", "SHUI_DLNZXSB", "1.200", cmd::ConfigCalcParams);
         outConfigWindow(b, "水动力粘滞系数表", "", "SNZXS", "SHUI_WD", "15.5", "SHUI_DLNZXSB", "1.190", cmd::ConfigCalcParams);
       },
       "config:select SHUI_DLNZXSB from SNZXS where SHUI_WD = 15 and PZBZ = 0", "1.200",
       // ηT/η20 1.1940 at 15.3 °C: 4.643E-05 and 3.345E-05, averaged 3.994E-05.
       {{"select STXS20 from ShenTouBST where SYBH = '1' and SYXH = 1", "0.00004643"},
        {"select max(STXS) from ShenTou where SYBH = '1'", "0.00003994"}}},
      {"permeability_constant", "CS01's area 78.5 to 80 cm2 in the configuration window",
       [](Bench& b) { outConfigWindow(b, "常水头渗透试验仪", "", "CSTSYYQ", "CST_YQBH", "CS01", "CST_SYMJ", "80"); },
       "config:select CST_SYMJ from CSTSYYQ where CST_YQBH = 'CS01'", "80"},
      {"triaxial_cu", "T1's ring coefficient 1.5 to 2.0 in the configuration window",
       [](Bench& b) { outConfigWindow(b, "三轴仪", "三轴仪参数", "SZYQ_CS", "SZY_BH", "T1", "SZY_GHXS", "2.0"); },
       "config:select SZY_GHXS from SZYQ_CS where SZY_BH = 'T1'", "2.0"},
      {"consolidation", "T1's deformation at 200 kPa 0.150 to 0.170 mm in the configuration window",
       [](Bench& b) {
         outConfigWindow(b, "固结仪", "固结仪校正变形", "GJYQ_JZBX", "GJYQ_SJYL", "200", "GJYQ_YQBXL", "0.170");
       },
       "config:select GJYQ_YQBXL from GJYQ_JZBX where GJYQ_YQBH = 'T1' and GJYQ_SJYL = 200", "0.170", {}, true},
      // ---- A mass entered by the electronic balance.
      {"moisture_classic", "tin with dry soil 40.2 to 41.2 g read from the balance, closed",
       [](Bench& b) { outBalance(b, {cmd::MoistureOven, 0}, "HanShuiLvHGRec", FpAt::nth(kOutZK11, 1), "HSL_HG_HZGT", "41.2"); },
       "project:select HSL_HG_HZGT from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "41.2"},
      {"moisture_standard", "tin with dry soil 40.2 to 41.2 g read from the balance, closed",
       [](Bench& b) { outBalance(b, {cmd::MoistureOven, 1}, "HanShuiLvHGRec", FpAt::nth(kOutZK11, 1), "HSL_HG_HZGT", "41.2"); },
       "project:select HSL_HG_HZGT from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "41.2"},
      // ---- A laboratory setting a formula reads.
      {"dichromate", "K 1 to 1.1 in the laboratory settings, as the form of another project leaves it",
       [](Bench& b) {
         profile::writeString(QStringLiteral("YOUJIZHIHXF"), QStringLiteral("YHJZXS"), QStringLiteral("1.1"),
                              formHost().GetIniFile());
         b.note(QStringLiteral("-- K 1.1 in the settings"));
       },
       "ini:", "1.1",
       // 1.1 × 0.2 × 10 × 0.3 × 1.724 / 0.5.
       {{"select YJZ_HX_YJZHL from YouJiZhiHXRec where SYBH = '1' and SYXH = 1", "2.28"},
        {"select YJZ_YJZHL from YouJiZhi where SYBH = '1'", "2.28"}}},
      // ---- Readings brought in by the instrument-data import (replacing those held).
      {"consolidation", "the 200 kPa reading 1.170 to 1.200 mm brought in by the import", outConsolidationImport,
       "project:select GJ_SYZBXL from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "1.200"},
      {"consolidation_curve", "the 200 kPa reading 1.170 to 1.200 mm brought in by the import", outConsolidationImport,
       "project:select GJ_SYZBXL from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "1.200"},
      {"consolidation_log", "the 200 kPa reading 1.170 to 1.200 mm brought in by the import", outConsolidationImport,
       "project:select GJ_SYZBXL from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "1.200"},
      {"settlement_rate", "the time readings brought in by the import (the fourth 0.640 to 0.600 mm)",
       [](Bench& b) {
         QString records;
         const char* const times[] = {"0.1", "0.25", "1", "2.25", "4", "6.25"};
         const char* const readings[] = {"0.320", "0.410", "0.520", "0.600", "0.720", "0.760"};
         for (int i = 0; i < 6; ++i)
           records += QStringLiteral("<单条记录信息><序号>%1</序号><加压时间Min>%2</加压时间Min><变形读数mm>%3</变形读数mm>"
                                     "</单条记录信息>")
                          .arg(i + 1)
                          .arg(QString::fromLatin1(times[i]), QString::fromLatin1(readings[i]));
         outImport(b, interfaceimport::Consolidation,
                    outSpecimenFile("固结试验信息",
                                 QStringLiteral("<单种试验方法><试验方法>标准固结</试验方法><单个试验仪器><试验参数信息>"
                                                "<固结仪编号>T1</固结仪编号><试样初始高度mm>20</试样初始高度mm>"
                                                "</试验参数信息><沉降速率试验信息><单级荷载信息><加压荷载kPa>100</加压荷载kPa>"
                                                "%1</单级荷载信息></沉降速率试验信息></单个试验仪器></单种试验方法>")
                                     .arg(records)));
       },
       "project:select GJ_BXDS from GuJieXSRec where SYBH = '1' and GJ_GJSJXH = 4", "0.600"},
      {"direct_shear", "the readings brought in by the import (300 kPa 90 to 95)",
       [](Bench& b) {
         const QString method = b.projectValue("select ZJ_SYFF from ZhiJianRec where SYBH = '1' limit 1").toString();
         const QString box = b.projectValue("select ZJ_YQBH from ZhiJianRec where SYBH = '1' limit 1").toString();
         QString records;
         const char* const readings[] = {"40", "65", "95", "110"};
         for (int i = 0; i < 4; ++i)
           records += QStringLiteral("<单条记录信息><试验序号>%1</试验序号><垂直压力kPa>%2</垂直压力kPa>"
                                     "<量力环读数>%3</量力环读数><是否参与>-1</是否参与></单条记录信息>")
                          .arg(i + 1)
                          .arg((i + 1) * 100)
                          .arg(QString::fromLatin1(readings[i]));
         outImport(b, interfaceimport::DirectShear,
                    outSpecimenFile("直剪试验信息", QStringLiteral("<单种试验方法><试验方法>%1</试验方法><单个试验仪器>"
                                                                "<试验参数信息><直剪仪编号>%2</直剪仪编号></试验参数信息>"
                                                                "<试验具体数据>%3</试验具体数据></单个试验仪器></单种试验方法>")
                                                     .arg(method, box.isEmpty() ? QStringLiteral("ZJ01") : box, records)));
       },
       "project:select ZJ_LLHDS from ZhiJianRec where SYBH = '1' and ZJ_CZYL = 300", "95"},
  };
  return rows;
}

QString outRowName(const OutRow& r) { return QStringLiteral("%1: %2").arg(QLatin1String(r.worked), QString::fromUtf8(r.path)); }

bool outMatches(const QVariant& stored, const QString& due) {
  bool number = false;
  const double d = due.toDouble(&number);
  if (!number) return stored.toString() == due;
  bool ok = false;
  const double s = stored.toString().toDouble(&ok);
  if (stored.isNull() || !ok) return false;
  const qsizetype dot = due.indexOf(QLatin1Char('.'));
  const int decimals = dot < 0 ? 0 : int(due.size() - dot - 1);
  return std::abs(s - d) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

// The value the row's check reads now.
QVariant outChanged(Bench& b, const QString& check) {
  if (check.startsWith(QLatin1String("ini:")))
    return profile::getString(QStringLiteral("YOUJIZHIHXF"), QStringLiteral("YHJZXS"), QString(), formHost().GetIniFile());
  const QString sql = check.section(QLatin1Char(':'), 1);
  if (check.startsWith(QLatin1String("project:"))) return b.projectValue(sql);
  CADORecordset rs(&formHost().ConfigDb());
  EXPECT_TRUE(rs.Open(sql)) << sql.toStdString() << ": " << rs.GetLastError().toStdString();
  return rs.IsEOF() ? QVariant() : rs.GetFieldValue(0);
}

class FixedPointOutside : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(FixedPointOutside, StoredResultsStandAfterAnOutsideChange) {
  const OutRow& row = outRows().at(size_t(GetParam()));
  const QString name = outRowName(row);
  const OutWorked* w = outWorked(row.worked);
  ASSERT_NE(w, nullptr) << row.worked;
  QStringList flags = w->flags;
  if (const cmd::Command* c = cmd::findCommand(w->form.command); c && !c->flag.isEmpty()) flags << c->flag;
  Bench b(flags);
  if (w->setup) w->setup(b);
  b.note(QStringLiteral("-- the worked case"));
  const StoredSnapshot empty = TakeStoredSnapshot(b.projectDbPath());
  ASSERT_NE(b.open(w->form), nullptr);
  w->enter(b);
  b.close();
  const StoredSnapshot worked = TakeStoredSnapshot(b.projectDbPath());
  // The worked case stored a result at all.
  ASSERT_FALSE(StoredRowsMade(empty, worked).isEmpty()) << name.toStdString() << "\n" << b.log().toStdString();
  if (qEnvironmentVariableIsSet("FIXED_POINT_DUMP"))
    std::cout << name.toStdString() << ": the worked case stored\n  "
              << StoredRowsMade(empty, worked).join(QStringLiteral("\n  ")).toStdString() << "\n";

  b.note(QStringLiteral("-- the change: ") + QString::fromUtf8(row.path));
  row.change(b);
  const QVariant changed = outChanged(b, QString::fromUtf8(row.changedSql));
  ASSERT_TRUE(outMatches(changed, QString::fromUtf8(row.changedValue)))
      << name.toStdString() << ": the change did not happen (" << StoredText(changed).toStdString() << ")\n"
      << b.log().toStdString();

  const StoredSnapshot changedAlone = TakeStoredSnapshot(b.projectDbPath());
  ASSERT_NE(b.open(w->form), nullptr);
  b.close();
  StoredSnapshot before = TakeStoredSnapshot(b.projectDbPath());
  ASSERT_TRUE(before.ok) << before.error.toStdString();
  if (row.computeApplies || !row.appliedByCompute.empty()) {
    const QStringList opened = StoredDifferences(changedAlone, before);
    EXPECT_TRUE(opened.isEmpty()) << name.toStdString() << ": opening and closing the form moved stored values\n  "
                                  << opened.join(QStringLiteral("\n  ")).toStdString() << "\n"
                                  << b.log().toStdString();
    b.note(QStringLiteral("-- computed: the change applies"));
    ASSERT_NE(b.open(w->form), nullptr);
    w->compute(b);
    b.close();
    for (const auto& [sql, due] : row.appliedByCompute)
      EXPECT_TRUE(outMatches(b.projectValue(QString::fromLatin1(sql)), QString::fromLatin1(due)))
          << name.toStdString() << ": " << sql << " holds " << StoredText(b.projectValue(QString::fromLatin1(sql))).toStdString()
          << ", not " << due;
    const StoredSnapshot applied = TakeStoredSnapshot(b.projectDbPath());
    EXPECT_FALSE(StoredDifferences(before, applied).isEmpty())
        << name.toStdString() << ": the form's compute did not apply the change\n" << b.log().toStdString();
    before = applied;
    ASSERT_TRUE(before.ok) << before.error.toStdString();
  }
  b.note(QStringLiteral("-- opened again and computed"));
  ASSERT_NE(b.open(w->form), nullptr);
  w->compute(b);
  b.close();
  const StoredSnapshot after = TakeStoredSnapshot(b.projectDbPath());
  ASSERT_TRUE(after.ok) << after.error.toStdString();
  if (qEnvironmentVariableIsSet("FIXED_POINT_LOG")) std::cout << b.log().toStdString() << "\n";
  QStringList moved = StoredDifferences(before, after);
  moved.removeIf([](const QString& line) { return line.contains(QLatin1String("SYDATE: NULL → ")); });
  EXPECT_TRUE(moved.isEmpty()) << name.toStdString() << ": the form's compute moved stored values\n  "
                               << moved.join(QStringLiteral("\n  ")).toStdString() << "\n"
                               << b.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryOutsidePath, FixedPointOutside, ::testing::Range(0, int(outRows().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           QString n = outRowName(outRows().at(size_t(info.param)));
                           n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                           return std::to_string(info.param) + "_" + n.toStdString();
                         });
