#include "mero/gen/ParticleSizeRecord.h"

#include <sqlite3.h>

#include <array>
#include <cmath>

#include "mero/gen/RecordRtf.h"
#include "mero/gen/UnconfinedRecord.h"
#include "platform/draw/Rtf.h"

namespace {

std::optional<int> intAt(sqlite3_stmt* s, int i) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_int(s, i);
}
// The first five columns of a hydrometer or pipette row.
void psrReadFineFraction(sqlite3_stmt* s, FineFractionInputs* out) {
  out->found = true;
  out->flag0075 = intAt(s, 0);
  out->lj0075hl = ColumnFloat(s, 1);
  out->lj2hl = ColumnFloat(s, 2);
  out->lj0075zl = ColumnFloat(s, 3);
  out->lj2zl = ColumnFloat(s, 4);
}

QString f2(const char* f, OptF v) { return v ? QString::asprintf(f, static_cast<double>(*v)) : QString(); }
QString pct(OptF v) { return v ? QString::asprintf("%.2f%%", static_cast<double>(*v)) : QString(); }

struct Method {
  const char16_t* title;
  const char* table;
  const char* prefix;
};
const Method kMethods[3] = {{u"颗粒分析试验记录(筛析法)", "KeFenSX", "KFXS_"},
                            {u"颗粒分析试验记录(密度计法)", "KeFenMDJ", "KFMDJ_"},
                            {u"颗粒分析试验记录(移液管法)", "KeFenYYG", "KFYYG_"}};

}  // namespace

bool ReadSieveInputs(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, SieveInputs* out) {
  *out = SieveInputs();
  return StepSpecimenRows(
             db,
             "SELECT KLTYZL, KFXS_XSFTZL, KL2 + KL1 + KL_5 + KL_25 + KL_1 + KL_075 + KL_05 + KL_01 + "
             "KL_005 + KL_002 + KL0, KL_075 + KL_05 + KL_01 + KL_005 + KL_002 + KL0, KFXS_XSFTZLISPART FROM KeFen WHERE "
             "GCSY = ?1 AND ZKBH = ?2 AND SYBH = ?3 ORDER BY rowid LIMIT 1",
             projectId, key,
             [&](sqlite3_stmt* s) {
               out->found = true;
               out->mass = ColumnFloat(s, 0);
               out->fineMass = ColumnFloat(s, 1);
               out->p2 = ColumnFloat(s, 2);
               out->p0075 = ColumnFloat(s, 3);
               out->finePart = intAt(s, 4);
             }) &&
         StepSpecimenRows(db,
                          "SELECT KFXS_LTKJTZL, KFXS_LTKJTZLBFSSUM FROM KeFenSXRec WHERE GCSY = ?1 AND ZKBH = ?2 AND "
                          "SYBH = ?3 AND abs(KFXS_KJ - 2) < 0.02",
                          projectId, key,
                          [&](sqlite3_stmt* s) {
                            out->at2.append({ColumnFloat(s, 0), ColumnFloat(s, 1)});
                          }) &&
         StepSpecimenRows(db,
                          "SELECT KFXS_LTKJTZLBFSSUM FROM KeFenSXRec WHERE GCSY = ?1 AND ZKBH = ?2 AND SYBH = ?3 AND "
                          "abs(KFXS_KJ - 0.075) < 0.001",
                          projectId, key, [&](sqlite3_stmt* s) { out->at0075.append(ColumnFloat(s, 0)); });
}

bool ReadHydrometerInputs(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, HydrometerInputs* out) {
  *out = HydrometerInputs();
  return StepSpecimenRows(
      db,
      "SELECT KFMDJ_0075XS, KFMDJ_LJ0075HL, KFMDJ_LJ2HL, KFMDJ_LJ0075ZL, KFMDJ_LJ2ZL, KFMDJ_FGHSL, KFMDJ_HYL, "
      "KFMDJ_TLBZ, KFMDJ_FSJJZZ, KFMDJ_BZJZZ, KFMDJ_MDJBH, KFMDJ_LTBH, KFMDJ_SPBH FROM KeFenMDJ WHERE "
      "GCSY = ?1 AND ZKBH = ?2 AND SYBH = ?3 ORDER BY rowid LIMIT 1",
      projectId, key, [&](sqlite3_stmt* s) {
        psrReadFineFraction(s, out);
        out->moisture = ColumnFloat(s, 5);
        out->salt = ColumnFloat(s, 6);
        out->gravity = ColumnFloat(s, 7);
        out->dispersant = ColumnFloat(s, 8);
        out->gravityCorrection = ColumnFloat(s, 9);
        out->hydrometer = ColumnText(s, 10);
        out->cylinder = ColumnText(s, 11);
        out->flask = ColumnText(s, 12);
      });
}

bool ReadPipetteInputs(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, PipetteInputs* out) {
  *out = PipetteInputs();
  return StepSpecimenRows(
      db,
      "SELECT KFYYG_0075XS, KFYYG_LJ0075HL, KFYYG_LJ2HL, KFYYG_LJ0075ZL, KFYYG_LJ2ZL, KFYYG_SJPBH, KFYYG_SBBH, "
      "KFYYG_LTBH FROM KeFenYYG WHERE GCSY = ?1 AND ZKBH = ?2 AND SYBH = ?3 ORDER BY rowid LIMIT 1",
      projectId, key, [&](sqlite3_stmt* s) {
        psrReadFineFraction(s, out);
        out->flask = ColumnText(s, 5);
        out->beaker = ColumnText(s, 6);
        out->cylinder = ColumnText(s, 7);
      });
}

CEasyTableWnd MakeSieveTable(const SieveInputs& in) {
  if (!in.found) return CEasyTableWnd();
  QString mass = f2("%.2fg", in.mass), fine = f2("%.2fg", in.fineMass), p2 = pct(in.p2), p0075 = pct(in.p0075);
  // A value worked from a missing one stays blank: a missing mass is no 0 g.
  QString above, below;
  if (in.p2 && in.mass) {
    above = QString::asprintf("%.2fg", static_cast<double>((100.0f - *in.p2) * *in.mass * 0.01f));
    below = QString::asprintf("%.2fg", static_cast<double>(*in.p2 * *in.mass * 0.01f));
  }
  // One sieve row at 2 mm (or 0.075 mm) gives the values measured there.
  if (in.at2.size() == 1) {
    const OptF finer = in.at2.first().first;
    below = f2("%.2fg", finer);
    above = finer && in.mass ? QString::asprintf("%.2fg", static_cast<double>(*in.mass - *finer)) : QString();
    p2 = pct(in.at2.first().second);
  }
  if (in.at0075.size() == 1) p0075 = pct(in.at0075.first());
  // All the soil below 2 mm went over the fine sieves: that mass was sieved.
  if (in.finePart && *in.finePart == 0) fine = below;
  CEasyTableWnd t = MakeRecordTable(3, {105, 40, 24, 250, 40});
  SetRecordTableRow(t, 1, QStringLiteral("风干土质量"), mass, QStringLiteral("小于0.075mm的土占总土质量百分数"), p0075);
  SetRecordTableRow(t, 2, QStringLiteral("2mm筛上土质量 "), above, QStringLiteral("小于2mm的土占总土质量百分数 "), p2);
  SetRecordTableRow(t, 3, QStringLiteral("2mm筛下土质量 "), below, QStringLiteral("细筛分析时所取试样质量"), fine);
  return t;
}

CEasyTableWnd MakeHydrometerTable(const HydrometerInputs& in) {
  if (!in.found) return CEasyTableWnd();
  QString dry, air;
  if (in.flag0075) {
    const OptF d = *in.flag0075 != 0 ? in.lj2zl : in.lj0075zl;
    if (d) {
      dry = f2("%.2fg", d);
      if (in.moisture && std::fabs(*in.moisture) > 0.00001f)
        air = QString::asprintf("%.2fg", static_cast<double>((1.0f + 0.01f * *in.moisture) * *d));
    }
  }
  CEasyTableWnd t = MakeRecordTable(6, {178, 60, 24, 96, 50});
  SetRecordTableRow(t, 1, QStringLiteral("<0.075mm颗粒土质量百分数"), pct(in.lj0075hl), QStringLiteral("密度计号"), in.hydrometer);
  SetRecordTableRow(t, 2, QStringLiteral("风干土质量 "), air, QStringLiteral("量筒号 "), in.cylinder);
  SetRecordTableRow(t, 3, QStringLiteral("风干含水率 "), pct(in.moisture), QStringLiteral("烧瓶号"), in.flask);
  SetRecordTableRow(t, 4, QStringLiteral("干土总质量 "), dry, QStringLiteral("土粒比重"), f2("%.2f", in.gravity));
  SetRecordTableRow(t, 5, QStringLiteral("含盐量 "), f2("%.2f", in.salt), QStringLiteral("比重校正值"), f2("%.2f", in.gravityCorrection));
  SetRecordTablePair(t, 6, 1, QStringLiteral("分散剂校正值 "), f2("%.4f", in.dispersant));
  return t;
}

CEasyTableWnd MakePipetteTable(const PipetteInputs& in) {
  if (!in.found) return CEasyTableWnd();
  const QString p2 = in.lj2hl && *in.lj2hl > 0.001f ? pct(in.lj2hl) : QString();
  const QString p0075 = in.lj0075hl && *in.lj0075hl > 0.001f ? pct(in.lj0075hl) : QString();
  QString dry;
  if (in.flag0075) {
    if (*in.flag0075 != 0 && in.lj2hl && in.lj2zl && std::fabs(*in.lj2hl) > 0.0001f) dry = f2("%.2fg", in.lj2zl);
    if (*in.flag0075 == 0 && in.lj0075hl && in.lj0075zl && std::fabs(*in.lj0075hl) > 0.0001f) dry = f2("%.2fg", in.lj0075zl);
  }
  CEasyTableWnd t = MakeRecordTable(4, {192, 60, 24, 80, 60});
  SetRecordTableRow(t, 1, QStringLiteral("<2mm颗粒土质量百分数"), p2, QStringLiteral("三角烧瓶号"), in.flask);
  SetRecordTableRow(t, 2, QStringLiteral("<0.075mm颗粒土质量百分数 "), p0075, QStringLiteral("烧杯号 "), in.beaker);
  SetRecordTableRow(t, 3, QStringLiteral("试样干质量 "), dry, QStringLiteral("量筒号"), in.cylinder);
  SetRecordTableRow(t, 4, QStringLiteral("土粒比重 "), QString(), QStringLiteral("吸管体积"), QStringLiteral("   mL"));
  return t;
}

bool WriteParticleSizeRtf(const QString& path, ReadOnlyDatabase& db, int projectId, const QString& projectName,
                          const SpecimenList& specimens, const ParticleGrids& grids, QString* error) {
  QStringList pictures;
  for (const RunPages& p : grids.pages) pictures << p.files;
  RecordFile file(path, pictures, error);
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // Every query first: one that fails leaves the previous record as it was.
  struct Block {
    RecordStaff staff;
    CEasyTableWnd data;
  };
  QVector<std::array<Block, 3>> blocks(specimens.size());
  for (int i = 0; i < specimens.size(); ++i) {
    SieveInputs s;
    HydrometerInputs h;
    PipetteInputs p;
    if (!ReadSieveInputs(db, projectId, specimens.at(i), &s) || !ReadHydrometerInputs(db, projectId, specimens.at(i), &h) ||
        !ReadPipetteInputs(db, projectId, specimens.at(i), &p))
      return fail(db.LastError());
    blocks[i][0].data = MakeSieveTable(s);
    blocks[i][1].data = MakeHydrometerTable(h);
    blocks[i][2].data = MakePipetteTable(p);
    for (int m = 0; m < 3; ++m)
      if (!ReadSpecimenStaff(db, QString::fromLatin1(kMethods[m].table), QString::fromLatin1(kMethods[m].prefix), projectId,
                             specimens.at(i), &blocks[i][m].staff))
        return fail(db.LastError());
  }
  if (!file.Open()) return false;
  CRTF& rtf = file.Rtf();
  // A picture laid out for a landscape page gets one: on a portrait page its
  // last columns, and the rule drawn to its width, would run off the paper.
  // Every picture of the record at one scale, whichever method and specimen it shows.
  int firstOfMethod[3] = {0, 0, 0};
  const QVector<QSizeF> sizes = LayOutThreeGridPictures(rtf, grids.pages, firstOfMethod);
  bool failed = false;
  for (int i = 0; i < specimens.size() && !failed; ++i) {
    for (int m = 0; m < 3 && !failed; ++m) {
      const RunPages& pages = grids.pages[m];
      for (int k = 0; k < pages.files.size() && !failed; ++k) {
        if (grids.runs[m].specimen.value(pages.pageRuns.value(k, -1), -1) != i) continue;
        // Widths of the method's first page place every block of the method.
        const double w0 = pages.sizes.isEmpty() ? 0.0 : sizes.value(firstOfMethod[m]).width();
        const double width = w0 > 0 ? w0 : kRecordPortraitWidth;
        const int t24 = RecordBodyChars(width);
        WriteRecordTitleLine(rtf, CentredText(QString::fromUtf16(kMethods[m].title), RecordTitleChars(width)));
        InsertCentredTable(rtf, MakeRecordHeaderTable(projectName, SpecimenKeyText(specimens.at(i)), blocks[i][m].staff),
                           t24);
        rtf.InsertString(QString(std::max(0, t24), QLatin1Char('_')) + QStringLiteral("\n"));
        const CEasyTableWnd& data = blocks[i][m].data;
        if (data.GetRowCount() > 0) {
          // The sieve table stands at the left margin, the others centred.
          if (m == 0)
            rtf.InsertTable(data, 0, data.Positions().back() / 8 + 5, 0, 0, 1);
          else
            InsertCentredTable(rtf, data, t24, 5);
        }
        const QSizeF s = sizes.value(firstOfMethod[m] + k);
        if (rtf.InsertMeta(pages.files.at(k), static_cast<float>(s.width()), static_cast<float>(s.height())) != 1)
          failed = true;
        rtf.InsertString(QStringLiteral("\n\n"));
      }
    }
    if (i + 1 < specimens.size()) rtf.StartNewPage();
  }
  return failed ? file.Fail(RecordPictureUnreadable()) : file.Finish();
}
