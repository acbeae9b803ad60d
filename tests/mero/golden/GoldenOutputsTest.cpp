// The results program's outputs on one small project, byte for byte against
// the golden files of tests/data/golden/mero: the test records (RTF) of
// eight record kinds, the table files (.grd) of a record table, the summary,
// the fee estimate and the statistics table, the templates (.gtm) the build
// writes and those saved from the template windows, the workbooks of a
// record table and of the summary, and the summary and fee rows that the
// generating commands and the storing of the summary table's values write.
//
// Regenerate the golden files only for a deliberate change of an output:
//   GOLDEN_UPDATE=$PWD/tests/data/golden build/tests/test_mero_golden
// (from the source folder); then review the change with git diff.
//
// Masked (tests/support/Golden.h): today's date, which the table headers
// print, and the temporary installation folder, which a table file keeps in
// its template path; in the workbook the package's creation time. A record
// holds its table as metafile pictures whose texts are placed with the
// installed fonts, as the build's setup installs them: other fonts give
// other pictures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <memory>

#include "mero/app/AppCommands.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CTjCGSheet.h"
#include "mero/app/MeroCommands.h"
#include "mero/app/RecordDialogs.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/TableFile.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/grid/CGridModel.h"
#include "mero/summary/CNamingStandardDlg.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/RtfReader.h"
#include "platform/draw/Wmf.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/Golden.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

const char* const kProjectNo = "2026-017";

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The output options of a record or table: accepted as they are, the grid
// table kept open when `keepTable`.
void acceptOutputOptions(bool keepTable = false) {
  onDialog<COutputOptionsDlg>([keepTable](COutputOptionsDlg* d) {
    d->showGridCheck()->setChecked(keepTable);
    d->accept();
  });
}

// Every row of `table` for project 1 in key order, one line a row: each
// column as name=value, the value as SQLite holds it (NULL, an integer, a
// real with 17 digits, a quoted text).
QByteArray rowsText(CADODataBase& db, const QString& table, const QString& order) {
  CADORecordset rs(&db);
  QByteArray out = "## " + table.toUtf8() + "\n";
  if (!rs.Open(QStringLiteral("SELECT * FROM %1 WHERE GCSY = 1 ORDER BY %2").arg(table, order))) {
    ADD_FAILURE() << table.toStdString() << ": " << rs.GetLastError().toStdString();
    return out;
  }
  const QStringList names = rs.GetFieldNames();
  for (; !rs.IsEOF(); rs.MoveNext()) {
    QStringList cells;
    for (int i = 0; i < rs.GetFieldCount(); ++i) {
      if (names[i] == QLatin1String(kRowVersionColumn)) continue;  // the database's, not the row's data
      const QVariant v = rs.GetFieldValue(i);
      QString text;
      if (v.isNull()) text = QStringLiteral("NULL");
      else if (v.typeId() == QMetaType::Double) text = QString::number(v.toDouble(), 'g', 17);
      else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) text = v.toString();
      else text = QLatin1Char('"') + v.toString() + QLatin1Char('"');
      cells << names[i] + QLatin1Char('=') + text;
    }
    out += cells.join(QLatin1Char('\t')).toUtf8() + "\n";
  }
  return out;
}

// The cells of a table document's grid, row by row, tab-separated.
QByteArray gridText(CMERODoc* doc) {
  CGridModel* g = doc->GetTableView()->grid()->GetModel();
  QByteArray out;
  for (int r = 1; r < g->GetRowCount(); ++r) {
    QStringList cells;
    for (int c = 1; c < g->GetColumnCount(); ++c) cells << g->GetItemText(r, c);
    out += cells.join(QLatin1Char('\t')).toUtf8() + "\n";
  }
  return out;
}

class GoldenOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
    // One transaction: the fixture's rows are written at once.
    exec(QStringLiteral("BEGIN"));
    fill();
    exec(QStringLiteral("COMMIT"));
    const ReportDefinitions defs(&config, 0);
    // Every template as the build writes them into the installation.
    for (const TemplateKind& k : TemplateKinds())
      ASSERT_TRUE(WriteTemplateFile(templateFile(k), QLatin1String(k.typeName), defs)) << k.typeName;
    statisticsTemplate = home.file(QStringLiteral("Template/物理力学指标统计表.gtm"));
    ASSERT_TRUE(WriteTemplateFile(statisticsTemplate, QStringLiteral("TongJi"), defs));
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("1"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QString::fromLatin1(kProjectNo), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("江北水厂二期"), cfg);
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->resize(1400, 900);
    app->mainFrame()->show();
  }
  void TearDown() override {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
  }

  void exec(const QString& sql, const QVariantList& params = {}) {
    ASSERT_TRUE(project.Execute(sql, params)) << sql.toStdString() << ": " << project.GetLastError().toStdString();
  }

  // Project 1 "2026-017": three specimens in two strata with moisture,
  // density, specific gravity, limits and grading results; determinations
  // of moisture and density; ZK1-1 also sieved, consolidated, sheared and
  // compressed unconfined, ZK1-2 sheared at one pressure.
  void fill() {
    exec(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH, GC_GCMC) VALUES (1, ?, '江北水厂二期')"),
         {QString::fromLatin1(kProjectNo)});
    struct Specimen {
      const char* zk;
      int zkv;
      const char* sy;
      const char* stratum;
      double depth, w, rho, gs, wL, wP, kl075, kl005, kl0;
      const char* tester;
    };
    const Specimen specimens[] = {{"ZK1", 1, "1", "2", 1.2, 25.0, 1.90, 2.70, 35.0, 20.0, 10.0, 60.0, 30.0, "张三"},
                                  {"ZK1", 1, "2", "3", 3.4, 32.6, 1.85, 2.73, 42.1, 22.4, 5.0, 55.0, 40.0, "李四"},
                                  {"ZK2", 2, "1", "2", 2.0, 18.2, 2.01, 2.68, 26.5, 17.3, 55.0, 35.0, 10.0, "王五"}};
    for (const Specimen& s : specimens) {
      const QVariantList key{QString::fromLatin1(s.zk), QString::fromLatin1(s.sy)};
      exec(QStringLiteral(
               "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, SY_SYHD, ZKH, ZKV, TCBH, SY_HSL, SY_MIDU, SY_BZ, "
               "SY_JXHSL, SY_MDJ) VALUES (1, ?, ?, ?, ?, 0.2, ?, ?, ?, -1, -1, -1, -1, -1)"),
           key + QVariantList{QStringLiteral("L-%1-%2").arg(s.zk, s.sy), s.depth, QString::fromLatin1(s.zk), s.zkv,
                              QString::fromLatin1(s.stratum)});
      exec(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV, HSL_SYDATE, HSL_SYFZR, HSL_JSFZR) "
                          "VALUES (1, ?, ?, ?, '2026-3-7', ?, '赵六')"),
           key + QVariantList{s.w, QString::fromUtf8(s.tester)});
      exec(QStringLiteral(
               "INSERT INTO MiDu (GCSY, ZKBH, SYBH, MD_MDV, MD_SYDATE, MD_SYFZR) VALUES (1, ?, ?, ?, '2026-3-8', ?)"),
           key + QVariantList{s.rho, QString::fromUtf8(s.tester)});
      exec(QStringLiteral("INSERT INTO BiZhong (GCSY, ZKBH, SYBH, BZ_BZV) VALUES (1, ?, ?, ?)"),
           key + QVariantList{s.gs});
      exec(QStringLiteral("INSERT INTO JieXianHanShuiLv (GCSY, ZKBH, SYBH, JXHS_YXZ, JXHS_SXZ) VALUES (1, ?, ?, ?, ?)"),
           key + QVariantList{s.wL, s.wP});
      exec(QStringLiteral("INSERT INTO KeFen (GCSY, ZKBH, SYBH, KL_075, KL_005, KL0) VALUES (1, ?, ?, ?, ?, ?)"),
           key + QVariantList{s.kl075, s.kl005, s.kl0});
      // Two oven-drying determinations, 0.4 % apart.
      for (int n = 1; n <= 2; ++n) {
        const double tin = 18.0 + n, dry = tin + 40.0, wet = dry + 40.0 * (s.w + 0.4 * (n - 1)) / 100.0;
        exec(QStringLiteral(
                 "INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HH, HSL_HG_HZ, HSL_HG_HZST, HSL_HG_HZGT, "
                 "HSL_HG_ST, HSL_HG_GT, HSL_HG_HSLREC) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, 40.0, ?)"),
             key + QVariantList{n, QStringLiteral("B%1").arg(n), tin, wet, dry, wet - tin, 100.0 * (wet - dry) / 40.0});
      }
      // Two pycnometer determinations of the specific gravity.
      for (int n = 1; n <= 2; ++n) {
        const double bottle = 30.0 + n, water = bottle + 100.0, soil = 15.0, gs = s.gs + 0.01 * (n - 1);
        exec(
            QStringLiteral(
                "INSERT INTO BiZhongBZPRec (GCSY, ZKBH, SYBH, SYXH, BZ_BZP_PH, BZ_BZP_WD, BZ_BZP_ZL, BZ_BZP_PZYT, BZ_BZP_GT, "
                "BZ_BZP_PZYTGT, BZ_BZP_YTBZ, BZ_BZP_YTZL, BZ_BZP_BZREC) VALUES (1, ?, ?, ?, ?, 20.0, ?, ?, ?, ?, 0.998, ?, ?)"),
            key + QVariantList{n, QStringLiteral("P%1").arg(n), bottle, water, soil, water + soil - soil / gs,
                               soil / gs, gs});
      }
      // Three cone penetrations for the liquid and plastic limits.
      const double depths[] = {3.5, 9.8, 18.6}, moisture[] = {s.wP + 1.0, (s.wP + s.wL) / 2.0, s.wL + 1.5};
      for (int n = 1; n <= 3; ++n) {
        const double tin = 15.0 + n, dry = tin + 20.0, wet = dry + 20.0 * moisture[n - 1] / 100.0;
        exec(
            QStringLiteral(
                "INSERT INTO JieXianLHCDRec (GCSY, ZKBH, SYBH, SYXH, LHCD_XCSD, LHCD_HBH, LHCD_HZL, LHCD_HZST, LHCD_HZGT, "
                "LHCD_STZL, LHCD_GTZL, LHCD_HSL) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 20.0, ?)"),
            key + QVariantList{n, depths[n - 1], QStringLiteral("L%1").arg(n), tin, wet, dry, wet - tin,
                               moisture[n - 1]});
      }
      exec(
          QStringLiteral(
              "INSERT INTO MiDuHDRec (GCSY, ZKBH, SYBH, SYXH, MD_HD_HDH, MD_HD_HDZL, MD_HD_SYTJ, MD_HD_HSTZ, MD_HD_STZ, "
              "MD_HD_SMD) VALUES (1, ?, ?, 1, 'R7', 42.10, 60.0, ?, ?, ?)"),
          key + QVariantList{42.10 + 60.0 * s.rho, 60.0 * s.rho, s.rho});
    }

    // Particle size of ZK1-1: five sieves.
    exec(QStringLiteral(
        "UPDATE ShiYang SET SY_KFSX = -1, SY_GJSY = -1, SY_ZJ = -1, SY_WCKY = -1 WHERE ZKBH = 'ZK1' AND SYBH = '1'"));
    exec(QStringLiteral("UPDATE ShiYang SET SY_ZJ = -1 WHERE ZKBH = 'ZK1' AND SYBH = '2'"));
    exec(QStringLiteral("UPDATE KeFen SET KLTYZL = 500 WHERE ZKBH = 'ZK1' AND SYBH = '1'"));
    exec(QStringLiteral("INSERT INTO KeFenSX (GCSY, ZKBH, SYBH, KFXS_SYFZR) VALUES (1, 'ZK1', '1', '张三')"));
    const double sieves[][3] = {{20, 0, 500}, {10, 45.5, 454.5}, {2, 144.5, 310}, {0.5, 120, 190}, {0.075, 130, 60}};
    for (const auto& r : sieves)
      exec(QStringLiteral(
               "INSERT INTO KeFenSXRec (GCSY, ZKBH, SYBH, KFXS_KJ, KFXS_SUMTZL, KFXS_LTKJTZL, KFXS_LTKJTZLBFSSUM) "
               "VALUES (1, 'ZK1', '1', ?, ?, ?, ?)"),
           {r[0], r[1], r[2], r[2] / 5.0});

    // Hydrometer analysis of ZK2-1: four readings below its sieving.
    exec(QStringLiteral(
        "INSERT INTO KeFenMDJ (GCSY, ZKBH, SYBH, KFMDJ_LJ0075HL, KFMDJ_LJ0075ZL, KFMDJ_TLBZ, KFMDJ_MDJBH, KFMDJ_LTBH, "
        "KFMDJ_SYFZR, KFMDJ_SYDATE) VALUES (1, 'ZK2', '1', 45.0, 30.0, 2.68, 'M2', 'T5', '王五', '2026-3-9')"));
    const double hydrometer[][6] = {{0.5, 20.0, 24.5, 0.062, 81.7, 36.8}, {5, 20.0, 18.0, 0.021, 60.0, 27.0},
                                    {30, 19.5, 12.5, 0.0088, 41.7, 18.8}, {1440, 19.0, 7.0, 0.0013, 23.3, 10.5}};
    for (const auto& r : hydrometer)
      exec(
          QStringLiteral(
              "INSERT INTO KeFenMDJRec (GCSY, ZKBH, SYBH, KFMDJ_XCSJ, KFMDJ_XYWD, KFMDJ_MDJDS, KFMDJ_TLZJ, KFMDJ_LTKJTZLBFS, "
              "KFMDJ_LTKJTZLBFSSUM) VALUES (1, 'ZK2', '1', ?, ?, ?, ?, ?, ?)"),
          {r[0], r[1], r[2], r[3], r[4], r[5]});

    // Consolidation of ZK1-1: moisture before and after, density, four load steps.
    const struct {
      int n, before;
      double w;
    } moisture[] = {{1, -1, 31.2}, {2, -1, 32.5}, {3, 0, 25.1}, {4, 0, 25.3}};
    for (const auto& m : moisture)
      exec(QStringLiteral("INSERT INTO GuJieHSLRec (GCSY, ZKBH, SYBH, SYXH, HSL_SYQH, HSL_HG_HH, HSL_HG_HSLREC) "
                          "VALUES (1, 'ZK1', '1', ?, ?, ?, ?)"),
           {m.n, m.before, QStringLiteral("H%1").arg(m.n), m.w});
    exec(QStringLiteral(
        "INSERT INTO GuJieMDRec (GCSY, ZKBH, SYBH, SYXH, MD_HD_HDH, MD_HD_SMD) VALUES (1, 'ZK1', '1', 1, 'R7', 1.93)"));
    for (int n = 1; n <= 4; ++n)
      exec(QStringLiteral(
               "INSERT INTO GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JZXH, GJ_JYYL, GJ_SYKXB) VALUES (1, 'ZK1', '1', ?, ?, ?)"),
           {n, 50 * (1 << (n - 1)), 0.80 - 0.03 * n});
    exec(QStringLiteral("INSERT INTO GuJie (GCSY, ZKBH, SYBH, GJ_YQBH, GJ_CSYL, GJ_SYFZR, GJ_AV1_2, GJ_ES1_2) "
                        "VALUES (1, 'ZK1', '1', 'GJ-03', 48.5, '张三', 0.32, 5.61)"));

    // Direct shear, slow: ZK1-1 at three pressures, ZK1-2 at one.
    const struct {
      const char* sybh;
      int n;
      double p, tau;
    } shear[] = {{"1", 1, 100, 45.2}, {"1", 2, 200, 78.9}, {"1", 3, 300, 110.4}, {"2", 1, 100, 40.0}};
    for (const auto& r : shear) {
      exec(
          QStringLiteral(
              "INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYXH, ZJ_CZYL, ZJ_JYL) VALUES (1, 'ZK1', ?, '慢剪', ?, ?, ?)"),
          {QString::fromLatin1(r.sybh), r.n, r.p, r.tau});
      exec(
          QStringLiteral(
              "INSERT INTO ZhiJianGujieRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYXH, ZJ_CZYL, ZJ_MD) VALUES (1, 'ZK1', ?, '慢剪', ?, ?, 1.95)"),
          {QString::fromLatin1(r.sybh), r.n, r.p});
    }
    exec(QStringLiteral("INSERT INTO ZhiJian (GCSY, ZKBH, SYBH, ZJ_MJNJL, ZJ_MJMCJ, ZJ_SYDATE, ZJ_SYFZR) "
                        "VALUES (1, 'ZK1', '1', 12.34, 25.06, '2026-6-1', '张三')"));

    // Unconfined compression of ZK1-1: three readings.
    for (int n = 1; n <= 3; ++n)
      exec(
          QStringLiteral(
              "INSERT INTO WuCeKangYaRec (GCSY, ZKBH, SYBH, SYXH, WC_TYLX, WC_ZXBX, WC_ZXYL) VALUES (1, 'ZK1', '1', ?, 0, ?, ?)"),
          {n, 0.5 * n, 20.0 * n});
    exec(QStringLiteral(
        "INSERT INTO WuCeKangYa (GCSY, ZKBH, SYBH, WC_YZWCKYQD, WC_SYFZR) VALUES (1, 'ZK1', '1', 60.5, '张三')"));
    exec(QStringLiteral(
        "INSERT INTO WuCeKangYaShiYangRec (GCSY, ZKBH, SYBH, WC_TYLX, WC_CSGD, WC_ZBZJ) VALUES (1, 'ZK1', '1', 0, 8.0, 3.90)"));
  }

  static QString templateFile(const TemplateKind& k) {
    return GetTemplateFolder(k.tableCode) + QString::fromUtf16(k.title) + QStringLiteral(".gtm");
  }
  CMainFrame* frame() const { return app->mainFrame(); }
  CMERODoc* document(const QString& title) const {
    for (CMERODoc* d : app->documents())
      if (d->m_strTitle == title) return d;
    return nullptr;
  }
  QString output(const QString& name) const {
    return home.file(QStringLiteral("Output/%1/%2").arg(QString::fromLatin1(kProjectNo), name));
  }
  // A written file, masked, against its golden file.
  void checkFile(const QString& path, const QString& golden) {
    ASSERT_TRUE(QFileInfo::exists(path)) << "not written: " << path.toStdString();
    golden::Check(golden, golden::MaskFolder(golden::MaskToday(fileBytes(path)), home.path()));
  }
  // A table document saved by its own save, against its golden file.
  void checkSaved(CMERODoc* doc, const QString& name) {
    ASSERT_NE(doc, nullptr) << name.toStdString();
    const QString path = home.file(QStringLiteral("saved/") + name);
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(doc->DoSave(path)) << name.toStdString();
    checkFile(path, QStringLiteral("mero/") + name);
  }

  void activate(CMERODoc* doc) {
    ASSERT_NE(doc, nullptr);
    frame()->mdiArea()->setActiveSubWindow(doc->frame());
    frame()->UpdateCommandUI();
  }
  // The active table saved as a workbook by its command, against the golden
  // file "<name>.txt" of the workbook's parts.
  void checkWorkbook(const QString& name) {
    const QString book = home.file(QStringLiteral("saved/") + name);
    {
      ScriptedBoxes boxes;
      boxes.expectFile(book);
      boxes.expect(QStringLiteral("转换成功"));
      ASSERT_TRUE(frame()->SendCommand(merocmd::SaveAsExcel));
    }
    QString error;
    const QByteArray text = golden::WorkbookText(book, &error);
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    golden::Check(QStringLiteral("mero/") + name + QStringLiteral(".txt"), golden::MaskToday(text));
  }

  TempHome home;
  CADODataBase project, config;
  QString statisticsTemplate;
  std::unique_ptr<CMEROApp> app;
};

}  // namespace

TEST_F(GoldenOutputs, TestRecords) {
  const struct {
    unsigned command;
    const char* file;    // in the project's output folder
    const char* golden;  // below mero/records
  } records[] = {
      {merocmd::RecMoisture, "含水率试验记录.rtf", "moisture.rtf"},
      {merocmd::RecDensity, "密度试验记录.rtf", "density.rtf"},
      {merocmd::RecGravity, "比重试验记录.rtf", "specific_gravity.rtf"},
      {merocmd::RecCone, "界限含水率(联合测定)试验记录.rtf", "limits_cone.rtf"},
      {merocmd::RecParticle, "颗分试验记录.rtf", "particle_size.rtf"},
      {merocmd::RecConsolidation, "固结试验记录.rtf", "consolidation.rtf"},
      {merocmd::RecShear, "直剪试验记录.rtf", "direct_shear.rtf"},
      {merocmd::RecUnconfined, "无侧限抗压试验记录.rtf", "unconfined.rtf"},
  };
  for (const auto& r : records) {
    SCOPED_TRACE(r.golden);
    acceptOutputOptions();
    ASSERT_TRUE(frame()->SendCommand(r.command));
    QApplication::processEvents();
    checkFile(output(QString::fromUtf8(r.file)), QStringLiteral("mero/records/") + QString::fromLatin1(r.golden));
  }
  // The consolidation record wrote the moisture averages back.
  golden::Check(QStringLiteral("mero/records/consolidation_averages.txt"),
                rowsText(project, QStringLiteral("GuJieHSLRec"), QStringLiteral("ZKBH, SYBH, SYXH")));
}

// A record cut into pages of three body rows keeps each specimen's two tins
// and their mean on one page, and prints every page at one scale.
TEST_F(GoldenOutputs, ASpecimensRowsStayOnOnePageOfTheRecord) {
  onDialog<COutputOptionsDlg>([](COutputOptionsDlg* d) {
    d->showGridCheck()->setChecked(false);
    d->rowsPerPageEdit()->setText(QStringLiteral("4"));  // the heading row and three body rows
    d->accept();
  });
  ASSERT_TRUE(frame()->SendCommand(merocmd::RecMoisture));
  QApplication::processEvents();
  draw::RtfDocument record;
  ASSERT_TRUE(draw::readRtfFile(output(QStringLiteral("含水率试验记录.rtf")), &record));
  ASSERT_EQ(record.metafiles.size(), 3u) << "one page a specimen: two of them never fit three rows";
  const QStringList specimens = {QStringLiteral("L-ZK1-1"), QStringLiteral("L-ZK1-2"), QStringLiteral("L-ZK2-1")};
  for (size_t i = 0; i < record.metafiles.size(); ++i) {
    const QStringList texts = draw::wmfTexts(record.metafiles[i]);
    SCOPED_TRACE(texts.join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(texts.count(QStringLiteral("B1")), 1) << i;
    EXPECT_EQ(texts.count(QStringLiteral("B2")), 1) << i;
    EXPECT_TRUE(texts.contains(specimens.value(qsizetype(i)))) << i;
  }
  // Every picture at the scale of its page's metafile: one scale for all.
  std::vector<double> scales;
  size_t m = 0;
  for (const draw::RtfBlock& b : record.blocks)
    for (const draw::RtfRun& r : b.paragraph.runs)
      if (r.metafile >= 0 && m < record.metafiles.size())
        scales.push_back(r.widthTw / draw::wmfWindowExtent(record.metafiles[m++]).width());
  ASSERT_EQ(scales.size(), 3u);
  for (double s : scales) EXPECT_NEAR(s, scales.front(), 1e-3);
}

TEST_F(GoldenOutputs, TableFilesAndWorkbook) {
  // The moisture record's table, kept open, saved and exported.
  acceptOutputOptions(true);
  ASSERT_TRUE(frame()->SendCommand(merocmd::RecMoisture));
  CMERODoc* table = document(QStringLiteral("含水率试验记录"));
  ASSERT_NE(table, nullptr);
  checkSaved(table, QStringLiteral("moisture.grd"));
  activate(table);
  checkWorkbook(QStringLiteral("moisture.xlsx"));

  // The templates as the build writes them.
  for (const TemplateKind& k : TemplateKinds())
    checkFile(templateFile(k), QStringLiteral("mero/templates/%1.gtm").arg(QLatin1String(k.typeName)));
  checkFile(statisticsTemplate, QStringLiteral("mero/statistics_template.gtm"));
}

TEST_F(GoldenOutputs, SummaryFeeAndStatistics) {
  // The summary under the first naming standard.
  onDialog<CNamingStandardDlg>([](CNamingStandardDlg* dlg) {
    acceptOutputOptions(true);
    dlg->group()->button(0)->click();
    dlg->accept();
  });
  ASSERT_TRUE(frame()->SendCommand(merocmd::SummaryGenerate));
  ASSERT_NE(document(QStringLiteral("土工试验成果汇总")), nullptr);
  checkSaved(document(QStringLiteral("土工试验成果汇总")), QStringLiteral("summary.grd"));
  golden::Check(QStringLiteral("mero/summary_rows.txt"),
                rowsText(project, QStringLiteral("ShiYangHZ"), QStringLiteral("ZKBH, SYBH")) +
                    rowsText(project, QStringLiteral("ShiYangHZ2"), QStringLiteral("ZKBH, SYBH")));

  // Its workbook.
  activate(document(QStringLiteral("土工试验成果汇总")));
  checkWorkbook(QStringLiteral("summary.xlsx"));
  // Its shown values stored back as the summary's results after the
  // technician corrected the moisture of ZK1-1: the questions and messages on
  // the way, then the rows.
  {
    CGridModel* g = document(QStringLiteral("土工试验成果汇总"))->GetTableView()->grid()->GetModel();
    int column = -1;
    for (int c = 1; c < g->GetColumnCount() && column < 0; ++c)
      for (int r = 0; r < g->GetFixedRowCount(); ++r)
        if (g->GetItemText(r, c) == QStringLiteral("含水率w(%)")) column = c;
    ASSERT_GT(column, 0);
    ASSERT_EQ(g->GetItemText(g->GetFixedRowCount(), column), QStringLiteral("25.0"));
    g->SetItemText(g->GetFixedRowCount(), column, QStringLiteral("26.0"));
  }
  QStringList shown;
  {
    ScriptedBoxes boxes;
    boxes.allow(QString(), IDYES);
    ASSERT_TRUE(frame()->SendCommand(merocmd::ResultsToDb));
    shown = boxes.shown();
  }
  golden::Check(QStringLiteral("mero/summary_rows_stored.txt"),
                "## messages\n" + shown.join(QLatin1Char('\n')).toUtf8() + "\n" +
                    rowsText(project, QStringLiteral("ShiYangHZ"), QStringLiteral("ZKBH, SYBH")) +
                    rowsText(project, QStringLiteral("ShiYangHZ2"), QStringLiteral("ZKBH, SYBH")));

  // The fee estimate.
  acceptOutputOptions(true);
  ASSERT_TRUE(frame()->SendCommand(merocmd::FeeGenerate));
  checkSaved(document(QStringLiteral("室内试验工作量及概算表")), QStringLiteral("fee.grd"));
  golden::Check(QStringLiteral("mero/fee_rows.txt"),
                rowsText(project, QStringLiteral("ShouFei"), QStringLiteral("SF_SYXH, rowid")));

  // The statistics of the summary rows by stratum, on the shipped template.
  onNextModal([this](QWidget* w) {
    auto* sheet = qobject_cast<CTjCGSheet*>(w);
    ASSERT_TRUE(sheet);
    // The template chosen in the list of the template folder, as a click does.
    auto* combo = sheet->findChild<QComboBox*>(QStringLiteral("combo1026"));
    ASSERT_TRUE(combo);
    const int at = combo->findText(QFileInfo(statisticsTemplate).fileName());
    ASSERT_GE(at, 0);
    combo->setCurrentIndex(at);
    emit combo->activated(at);
    sheet->accept();
  });
  ASSERT_TRUE(frame()->SendCommand(merocmd::GenStatistics));
  CMERODoc* stats = document(QStringLiteral("物理力学指标统计表"));
  ASSERT_NE(stats, nullptr);
  golden::Check(QStringLiteral("mero/statistics_rows.txt"), golden::MaskToday(gridText(stats)));
  checkSaved(stats, QStringLiteral("statistics.grd"));

  // The stored summary and fee rows opened again in new windows.
  for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
  ASSERT_TRUE(frame()->SendCommand(merocmd::CloseAll));
  ASSERT_TRUE(app->documents().isEmpty());
  acceptOutputOptions(true);
  ASSERT_TRUE(frame()->SendCommand(merocmd::SummaryOpen));
  checkSaved(document(QStringLiteral("土工试验成果汇总")), QStringLiteral("summary_opened.grd"));
  acceptOutputOptions(true);
  ASSERT_TRUE(frame()->SendCommand(merocmd::FeeOpen));
  checkSaved(document(QStringLiteral("室内试验工作量及概算表")), QStringLiteral("fee_opened.grd"));
}

TEST_F(GoldenOutputs, TemplateWindows) {
  // Each template command's new template, built from the report
  // definitions in its window and saved from there.
  for (const TemplateKind& k : TemplateKinds()) {
    SCOPED_TRACE(k.typeName);
    ASSERT_TRUE(frame()->SendCommand(k.command));
    checkSaved(document(QString::fromUtf16(k.title)),
               QStringLiteral("template_windows/%1.gtm").arg(QLatin1String(k.typeName)));
  }
}

TEST_F(GoldenOutputs, StatisticsOfTwoStrataWithGrossErrors) {
  // Twelve more specimens, six in each stratum, with scattered results and
  // one moisture content far off in stratum 2: the summary, then the
  // statistics with Grubbs' test throwing out gross errors.
  for (int i = 0; i < 12; ++i) {
    const QString zk = QStringLiteral("ZK%1").arg(3 + i / 4), sy = QString::number(1 + i % 4),
                  stratum = i % 2 ? QStringLiteral("3") : QStringLiteral("2");
    const double spread = ((i * 37) % 11) / 10.0;  // 0 … 1, no order
    const double w = i == 4 ? 48.0 : 22.0 + 4.0 * spread + (i % 2) * 6.0, rho = 1.98 - 0.08 * spread - (i % 2) * 0.06;
    const double gs = 2.70 + 0.01 * (i % 3), wL = 32.0 + 5.0 * spread + (i % 2) * 6.0,
                 wP = 18.0 + 2.0 * spread + (i % 2) * 2.0;
    const QVariantList key{zk, sy};
    exec(
        QStringLiteral(
            "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, SY_SYHD, ZKH, ZKV, TCBH, SY_HSL, SY_MIDU, SY_BZ, SY_JXHSL, "
            "SY_GJSY, SY_ZJ) VALUES (1, ?, ?, ?, ?, 0.2, ?, ?, ?, -1, -1, -1, -1, -1, -1)"),
        key + QVariantList{QStringLiteral("S-%1-%2").arg(zk, sy), 1.0 + 1.5 * (i % 4), zk, 3 + i / 4, stratum});
    exec(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (1, ?, ?, ?)"),
         key + QVariantList{w});
    exec(QStringLiteral("INSERT INTO MiDu (GCSY, ZKBH, SYBH, MD_MDV) VALUES (1, ?, ?, ?)"), key + QVariantList{rho});
    exec(QStringLiteral("INSERT INTO BiZhong (GCSY, ZKBH, SYBH, BZ_BZV) VALUES (1, ?, ?, ?)"), key + QVariantList{gs});
    exec(QStringLiteral("INSERT INTO JieXianHanShuiLv (GCSY, ZKBH, SYBH, JXHS_YXZ, JXHS_SXZ) VALUES (1, ?, ?, ?, ?)"),
         key + QVariantList{wL, wP});
    exec(QStringLiteral("INSERT INTO GuJie (GCSY, ZKBH, SYBH, GJ_AV1_2, GJ_ES1_2) VALUES (1, ?, ?, ?, ?)"),
         key + QVariantList{0.25 + 0.2 * spread, 7.5 - 2.5 * spread});
    exec(QStringLiteral("INSERT INTO ZhiJian (GCSY, ZKBH, SYBH, ZJ_KJNJL, ZJ_KJMCJ) VALUES (1, ?, ?, ?, ?)"),
         key + QVariantList{18.0 + 10.0 * spread, 12.0 + 6.0 * spread});
  }
  onDialog<CNamingStandardDlg>([](CNamingStandardDlg* dlg) {
    acceptOutputOptions();
    dlg->group()->button(0)->click();
    dlg->accept();
  });
  ASSERT_TRUE(frame()->SendCommand(merocmd::SummaryGenerate));
  onNextModal([this](QWidget* w) {
    auto* sheet = qobject_cast<CTjCGSheet*>(w);
    ASSERT_TRUE(sheet);
    auto* combo = sheet->findChild<QComboBox*>(QStringLiteral("combo1026"));
    ASSERT_TRUE(combo);
    const int at = combo->findText(QFileInfo(statisticsTemplate).fileName());
    ASSERT_GE(at, 0);
    combo->setCurrentIndex(at);
    emit combo->activated(at);
    auto* grubbs = sheet->findChild<QAbstractButton*>(QStringLiteral("radio1019"));
    ASSERT_TRUE(grubbs);
    grubbs->click();
    sheet->accept();
  });
  ASSERT_TRUE(frame()->SendCommand(merocmd::GenStatistics));
  CMERODoc* stats = document(QStringLiteral("物理力学指标统计表"));
  ASSERT_NE(stats, nullptr);
  golden::Check(QStringLiteral("mero/statistics_grubbs_rows.txt"), golden::MaskToday(gridText(stats)));
  checkSaved(stats, QStringLiteral("statistics_grubbs.grd"));
}
