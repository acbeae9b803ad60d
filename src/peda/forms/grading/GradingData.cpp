/*
 * Carries particle-size data between the database tables, the settings file and the calculations
 * in gradingcalc and hydrometercalc. A specimen is found by project, borehole and specimen number,
 * and its rows become cells and points that the curve and the table calculations take in. In the
 * other direction, results come back as column-value pairs or as update statements with bound
 * parameters; no statement is executed here, so the caller decides whether and when they are
 * written. Recomputing sieve rows goes through ReadStoredSieveRows, which keeps stored and
 * computed rows side by side for comparison. The hydrometer tables come from the configuration
 * database and are filtered by the project's configuration set.
 */
#include "peda/forms/grading/GradingData.h"

#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/formview/CurveElements.h"
#include "peda/formview/CurveItems.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/PointListCodec.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/text/Numbers.h"

namespace gradingdata {

using gradingcalc::Cell;
using gradingcalc::SieveRow;

namespace {
namespace msg {
const QString kZeroSieve = QStringLiteral("筛分试验中有粒径为0或空的记录,请检查!");
const QString kZeroDiameter = QStringLiteral("土粒粒径不能为0,请检查!");
// %1 is the borehole, %2 the specimen and %3 the apertures joined by commas, as ReplacementRefusal
// fills them in.
const QString kIncomplete = QStringLiteral(
    "颗分: 试样%1-%2的筛分数据不完整(孔径%3mm的筛没有小于该孔径总土质量百分数),已入库的颗分成果没有被替换;"
    "请补全这些筛的筛上土质量并计算(不用的筛取消\"参与曲线\")后,到颗分曲线页重新成果入库.");
// %1 the specimen, %2 the sieve's aperture, %3 why the row cannot be computed.
const QString kSieveCannotFollow = QStringLiteral(
    "颗分筛分法: 试样%1孔径%2mm的筛分数据无法按表头数据重新计算(%3),本次操作没有写入数据库,请检查!");
const QString kNoTotalMass = QStringLiteral("没有试样总质量");
const QString kNoFineMass = QStringLiteral("没有细筛分析土重");
// %3 takes the captions of the affected pages, joined in DerivedRecomputedRefusal.
const QString kDerivedRecomputed = QStringLiteral(
    "试样%1-%2:%3中的计算结果与其试验数据不符,已按试验数据重新计算,成果没有写入数据库,本页将重新读取数据!");
}  // namespace msg

// The host's current project database. Functions that take a db argument use that one instead, so
// the two must not be mixed within one calculation.
CADODataBase& project() { return formHost().ProjectDb(); }
// The order of the values must match the placeholders GCSY, ZKBH, SYBH, which the specimen queries
// here use in that sequence.
QVariantList keys(const QString& b, const QString& s) { return {formHost().Project().id, b, s}; }
QVariantList keysOf(qint64 project, const QString& b, const QString& s) { return {project, b, s}; }
// An empty optional, a NaN and an infinity become a null variant, so a failed division reaches the
// summary row as an empty column and not as a number.
QVariant valueOf(const std::optional<double>& v) { return v && std::isfinite(*v) ? QVariant(*v) : QVariant(); }

// Readings of the hydrometer and pipette tables, when those tables exist.
struct Readings {
  const char* table;
  const char* diameter;
  const char* percent;
  // Column of the participation flag; rows count when it holds -1.
  const char* part;
};
// Indexed by kind - 1, so the hydrometer entry must stay first and the pipette entry second,
// following the values 1 and 2 of the Kind enum.
const Readings kReadings[] = {{"KeFenMDJRec", "KFMDJ_TLZJ", "KFMDJ_LTKJTZLBFSSUM", "KFMDJ_SYCY"},
                              {"KeFenYYGRec", "KFYYG_TLZJ", "KFYYG_LTKJTZLBFSSUM", "KFYYG_SYCY"}};
}  // namespace

// Any value other than Hydrometer and Pipette gets the sieve table, so an unexpected kind does not
// end in an empty table name.
QString HeaderTable(int kind) {
  switch (kind) {
    case Hydrometer:
      return QStringLiteral("KeFenMDJ");
    case Pipette:
      return QStringLiteral("KeFenYYG");
    default:
      return QStringLiteral("KeFenSX");
  }
}

// Both output lists are cleared before the query, so a failed open leaves them empty and does not
// keep the previous specimen's rows. When rowids are asked for, entry i of that list belongs to
// entry i of rows; later updates depend on this pairing.
bool ReadSieveRows(CADODataBase& db, qint64 project, const QString& borehole, const QString& specimen,
                   QVector<SieveRow>* rows, QVector<qint64>* rowids, bool participating) {
  rows->clear();
  if (rowids) rowids->clear();
  CADORecordset rs(&db);
  // %1 is either empty or a fixed condition, while the specimen's values stay bound. The
  // descending order puts the coarsest sieve first and the pan, with its aperture near 0, last.
  const QString sql = QStringLiteral(
                          "select rowid as RID,KFXS_KJ,KFXS_SUMTZL,KFXS_LTKJTZL,KFXS_LTKJTZLBFS,KFXS_LTKJTZLBFSSUM from "
                          "KeFenSXRec where GCSY = ? and ZKBH = ? and SYBH = ?%1 order by KFXS_KJ desc")
                          .arg(participating ? QStringLiteral(" and KFXS_SYCY = -1") : QString());
  if (!rs.Open(sql, keysOf(project, borehole, specimen))) return false;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    SieveRow r;
    r.aperture = rs.GetDouble(QStringLiteral("KFXS_KJ"), 0.0);
    r.retained = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("KFXS_SUMTZL")));
    r.finerMass = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("KFXS_LTKJTZL")));
    r.percentSieved = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("KFXS_LTKJTZLBFS")));
    r.percentTotal = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("KFXS_LTKJTZLBFSSUM")));
    rows->append(r);
    if (rowids) rowids->append(rs.GetFieldValue(QStringLiteral("RID")).toLongLong());
  }
  return true;
}

// Collects the points in two stages, sieves first and then the finer readings of the chosen kind.
// A failure in the sieve stage ends the whole read, and the points gathered up to then are still
// returned, so a short list is not by itself a sign of success.
QVector<QPointF> ReadMeasuredPoints(CADODataBase& db, qint64 project, int kind, const QString& borehole,
                                    const QString& specimen, QStringList* messages) {
  QVector<QPointF> points;
  // Shared by both stages: column 0 is the diameter and column 1 the percentage finer. It returns
  // false when the query fails or a diameter is too small, leaving the points already appended in
  // place.
  auto read = [&](const QString& sql, const QString& zeroMessage) {
    CADORecordset rs(&db);
    if (!rs.Open(sql, keysOf(project, borehole, specimen))) return false;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const double d = rs.GetFieldValue(0).toDouble();
      const double p = rs.GetFieldValue(1).toDouble();
      // The queries already ask for diameters above 0, so this catches the tiny ones they let
      // through: 0.00000005 passes the query and is stopped here. Such a value would land far out
      // on the logarithmic axis.
      if (std::fabs(d) < 1e-7) {
        if (messages) messages->append(zeroMessage);
        return false;
      }
      points.append(QPointF(d, p));
    }
    return true;
  };
  // Rows with a null or zero percentage fail the > 0 conditions and give no point; the pan row
  // drops out through its aperture of 0.
  if (!read(QStringLiteral("select KFXS_KJ,KFXS_LTKJTZLBFSSUM from KeFenSXRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                           "KFXS_LTKJTZLBFSSUM > 0 and KFXS_KJ > 0 and KFXS_SYCY = -1 order by KFXS_KJ desc"),
            msg::kZeroSieve))
    return points;
  // Also guards the index below: kind - 1 is valid for 1 and 2 alone.
  if (kind != Hydrometer && kind != Pipette) return points;
  const Readings& r = kReadings[kind - 1];
  // Without the table the sieve points alone make up the curve.
  if (!db.TableExists(QString::fromLatin1(r.table))) return points;
  // The placeholders %2 and %3 occur several times and arg() replaces every occurrence. The result
  // is not checked because this is the last stage: whatever was read is returned either way.
  read(QStringLiteral("select %2,%3 from %1 where GCSY = ? and ZKBH = ? and SYBH = ? and %3 > 0 and %2 > 0 and %4 = -1 "
                      "order by %2 desc")
           .arg(QLatin1String(r.table), QLatin1String(r.diameter), QLatin1String(r.percent), QLatin1String(r.part)),
       msg::kZeroDiameter);
  return points;
}

// Reads from the current project's database. A missing table, a failed query and a specimen
// without a header row give the same empty list as a specimen without control points.
QVector<QPointF> ReadControlPoints(int kind, const QString& borehole, const QString& specimen) {
  const QString table = HeaderTable(kind);
  CADODataBase& db = project();
  if (!db.TableExists(table)) return {};
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select KF_CtrlX,KF_CtrlY from %1 where GCSY = ? and ZKBH = ? and SYBH = ?").arg(table),
               keys(borehole, specimen)) ||
      rs.IsEOF())
    return {};
  QVector<QPointF> points;
  for (const QPointF& p : pointlist::ParsePoints(rs.GetString(QStringLiteral("KF_CtrlX")), rs.GetString(QStringLiteral("KF_CtrlY"))))
    if (p.x() > 0.0) points.append(p);  // a diameter has a logarithm
  return points;
}

// Both columns come from one formatting call and have to be stored together, since
// ReadControlPoints parses the x and y texts as a pair.
QList<QPair<QString, QVariant>> ControlPointValues(const QVector<QPointF>& points) {
  const pointlist::Texts t = pointlist::FormatPoints(points);
  return {{QStringLiteral("KF_CtrlX"), t.x}, {QStringLiteral("KF_CtrlY"), t.y}};
}

// Combines the mass left on the pan with the header's masses. Without a participating pan row, or
// without a KeFen row, the percentage is 0. The database is passed in, so the value need not
// belong to the current project.
float ReadPanPercent(CADODataBase& db, qint64 project, const QString& borehole, const QString& specimen) {
  const QVariantList keys = keysOf(project, borehole, specimen);
  CADORecordset pan(&db);
  // The pan is the row whose aperture is practically 0; the small bound takes the place of an
  // exact comparison with a stored floating-point value. A pan row taken out of the curve does not
  // count.
  if (!pan.Open(QStringLiteral("select KFXS_KJ,KFXS_SUMTZL from KeFenSXRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                               "KFXS_KJ < 0.0001 and KFXS_SYCY = -1"),
                keys) ||
      pan.IsEOF())
    return 0.0f;
  const Cell panMass = pan.GetDouble(QStringLiteral("KFXS_SUMTZL"), 0.0);
  CADORecordset kf(&db);
  if (!kf.Open(QStringLiteral("select KFXS_XSFTZLISPART,KLTYZL,KFXS_XSFTZL,KF_MLT2 from KeFen where GCSY = ? and ZKBH = ? "
                              "and SYBH = ?"),
               keys) ||
      kf.IsEOF())
    return 0.0f;
  gradingcalc::SieveHeader h;
  h.finePart = kf.GetInt(QStringLiteral("KFXS_XSFTZLISPART"), 0);
  h.totalMass = static_cast<float>(kf.GetDouble(QStringLiteral("KLTYZL"), 0.0));
  h.fineMass = static_cast<float>(kf.GetDouble(QStringLiteral("KFXS_XSFTZL"), 0.0));
  Cell finer2mm = physcalc::cellFromVariant(kf.GetFieldValue(QStringLiteral("KF_MLT2")));
  if (!finer2mm) {
    // Without the percentage finer than 2 mm the 2 mm sieve's percentage of the total stands for it.
    CADORecordset s2(&db);
    // The 2 mm sieve is matched by a narrow range, so an aperture stored as 1.9999999 is still
    // found.
    if (s2.Open(QStringLiteral("select KFXS_LTKJTZLBFSSUM from KeFenSXRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                               "KFXS_KJ > 1.99 and KFXS_KJ < 2.01"),
                keys) &&
        !s2.IsEOF())
      finer2mm = physcalc::cellFromVariant(s2.GetFieldValue(0));
  }
  return gradingcalc::PanPercent(h, panMass, finer2mm);
}

// The x axis is the negative decimal logarithm of the diameter, so coarse grains lie to the left:
// 10 mm gives -1, 1 mm gives 0 and 0.01 mm gives 2. The percentage is scaled so that 100 reaches
// kGradingHeight. The diameter must be above 0.
CFPoint ChartPoint(const QPointF& p) {
  return CFPoint(static_cast<float>(-std::log10(p.x())), static_cast<float>(p.y() * curves::kGradingHeight / 100.0), 0.0f);
}

// Inverse of ChartPoint: x = 2 gives 0.01 mm, and half of kGradingHeight gives 50 percent. Chart
// coordinates are single precision, so a round trip returns nearly, not exactly, the same numbers.
QPointF DiameterPercent(const CFPoint& c) {
  return QPointF(std::pow(10.0, -static_cast<double>(c.x)), static_cast<double>(c.y) * 100.0 / curves::kGradingHeight);
}

// Settings missing from the file default to mode 0 with all sixteen flags on.
gradingcalc::SaveSizeSettings ReadSaveSizeSettings(int kind) {
  gradingcalc::SaveSizeSettings s;
  const QString file = formHost().GetIniFile();
  const QString section = QStringLiteral("PEDA_KF%1").arg(kind);
  s.mode = profile::getInt(section, QStringLiteral("LJSAVETYPE"), 0, file);
  // The index is padded to two digits, so the keys run from CheckNew00 to CheckNew15.
  for (int i = 0; i < 16; ++i)
    s.flags[size_t(i)] = profile::getInt(section, QStringLiteral("CheckNew%1").arg(i, 2, 10, QLatin1Char('0')), 1, file);
  return s;
}

// Uses the same section and key names as ReadSaveSizeSettings; a change to one without the other
// would silently bring back the defaults.
void WriteSaveSizeSettings(int kind, const gradingcalc::SaveSizeSettings& s) {
  const QString file = formHost().GetIniFile();
  const QString section = QStringLiteral("PEDA_KF%1").arg(kind);
  for (int i = 0; i < 16; ++i)
    profile::writeInt(section, QStringLiteral("CheckNew%1").arg(i, 2, 10, QLatin1Char('0')), s.flags[size_t(i)], file);
  profile::writeInt(section, QStringLiteral("LJSAVETYPE"), s.mode, file);
}

// Reads the curve at the sizes the settings select and lets the calculation derive the results
// from it. A failed sieve read does not stop it: results are still returned, so a caller must look
// at *sievesRead before storing them.
gradingcalc::GradingResults ResultsFromCurve(CADODataBase& db, qint64 project, int kind, const QString& method,
                                             const CGradingCurve& curve, const QString& borehole,
                                             const QString& specimen, bool* sievesRead) {
  const gradingcalc::SaveSizeSettings settings = ReadSaveSizeSettings(kind);
  QVector<SieveRow> rows;
  bool read = true;
  // Mode 0 is the one that loads the specimen's participating sieves for the size list. In other
  // modes rows stays empty and *sievesRead is true without any query having been made here.
  if (settings.mode == 0) read = ReadSieveRows(db, project, borehole, specimen, &rows, nullptr, true);
  if (sievesRead) *sievesRead = read;
  // At the sizes that were measured the measurements count, where the curve still goes through them.
  const gradingcalc::CurveReader reader =
      curves::gradingReader(curve, ReadMeasuredPoints(db, project, kind, borehole, specimen, nullptr));
  // The pan percentage is taken from the curve itself and not read again, so the results agree
  // with the curve as it was built.
  return gradingcalc::ComputeResults(method, reader, gradingcalc::SavedSizeList(kind, settings, rows, reader),
                                     curve.m_fPanPercent);
}

// Produces a pair for every result column, with null where a result is absent, so storing the list
// also clears values left by an earlier grading. Skipping the empty ones would leave old and new
// results mixed in one row.
QList<QPair<QString, QVariant>> ResultValues(const gradingcalc::GradingResults& r) {
  QList<QPair<QString, QVariant>> out{{QStringLiteral("KLSYFF"), r.method}};
  // Position i of the results belongs to position i of the column names, so the two arrays must
  // keep the same order and length.
  for (size_t i = 0; i < r.classes.size(); ++i)
    out.append({QLatin1String(gradingcalc::kClassColumns[i]), valueOf(r.classes[i])});
  for (size_t i = 0; i < r.diameters.size(); ++i)
    out.append({QLatin1String(gradingcalc::kDiameterColumns[i]), valueOf(r.diameters[i])});
  out.append({QStringLiteral("KLBJXS"), valueOf(r.cu)});
  out.append({QStringLiteral("KLQLXS"), valueOf(r.cc)});
  // An empty soil name is stored as null, not as an empty text.
  out.append({QStringLiteral("KLFL"), r.soilName.isEmpty() ? QVariant() : QVariant(r.soilName)});
  out.append({QStringLiteral("KLHL"), valueOf(r.clay)});
  return out;
}

// Checks in two steps: whether the specimen has a grading to lose, and only then whether its
// participating sieves are complete. A specimen without a KeFen row, or tables that cannot be
// read, also give an empty text, so read errors have to be noticed by other calls.
QString ReplacementRefusal(CADODataBase& db, qint64 project, const QString& borehole, const QString& specimen) {
  CADORecordset rs(&db);
  QStringList classes;
  for (const char* c : gradingcalc::kClassColumns) classes << QLatin1String(c);
  if (!rs.Open(QStringLiteral("select KLSYFF,%1 from KeFen where GCSY = ? and ZKBH = ? and SYBH = ?").arg(classes.join(QLatin1Char(','))),
               keysOf(project, borehole, specimen)) ||
      rs.IsEOF())
    return QString();
  bool stored = false;
  // One filled class column is enough to count as a stored grading.
  for (const QString& c : classes) stored = stored || !rs.IsFieldNull(c);
  if (!stored) return QString();  // nothing to lose
  QVector<SieveRow> rows;
  if (!ReadSieveRows(db, project, borehole, specimen, &rows, nullptr, true)) return QString();
  const QVector<double> missing = gradingcalc::IncompleteSieveRows(rows);
  if (missing.isEmpty()) return QString();
  QStringList sizes;
  for (double a : missing) sizes << text::formatFixedTrimmed(a, 3);
  return msg::kIncomplete.arg(borehole, specimen, sizes.join(QLatin1Char(',')));
}

// Reads the header first and the rows second, then runs the sieve calculation over them without
// changing the database. On false, out may be partly filled and must not be used.
bool ReadStoredSieveRows(CADODataBase& db, qint64 project, const QString& borehole, const QString& specimen,
                         StoredSieveRows* out) {
  *out = {};
  gradingcalc::SieveHeader h;
  CADORecordset kf(&db);
  if (!kf.Open(QStringLiteral("select KLTYZL,KFXS_XSFTZL,KFXS_XSFTZLISPART from KeFen where GCSY = ? and ZKBH = ? and "
                              "SYBH = ?"),
               keysOf(project, borehole, specimen)))
    return false;
  // A specimen without a KeFen row is not an error: the header keeps its defaults, and noTotal and
  // noFine stay true.
  if (!kf.IsEOF()) {
    // Remembered separately because the masses below fall back to 0.0, after which a missing mass
    // and an entered zero look alike. SieveRowsFromStoredHeader needs the difference to word its
    // refusal.
    out->noTotal = kf.IsFieldNull(QStringLiteral("KLTYZL"));
    out->noFine = kf.IsFieldNull(QStringLiteral("KFXS_XSFTZL"));
    h.totalMass = static_cast<float>(kf.GetDouble(QStringLiteral("KLTYZL"), 0.0));
    h.fineMass = static_cast<float>(kf.GetDouble(QStringLiteral("KFXS_XSFTZL"), 0.0));
    h.finePart = kf.GetInt(QStringLiteral("KFXS_XSFTZLISPART"), 1);
  }
  out->finePart = h.finePart;
  // All rows are read, not just the participating ones, so sieves left out of the curve are
  // recomputed too.
  if (!ReadSieveRows(db, project, borehole, specimen, &out->stored, &out->rowids)) return false;
  // The computed rows and the reasons are used by index next to stored and rowids, so row i must
  // mean the same sieve in all four lists.
  const gradingcalc::SieveTableOutcome table =
      gradingcalc::CalcSieveTable(h, out->stored, borehole + QLatin1Char('-') + specimen);
  out->computed = table.rows;
  out->cannot = table.cannot;
  out->messages = table.messages;
  return true;
}

// Addresses the row by rowid and sets just the three derived columns, leaving aperture, retained
// mass and participation flag alone. An empty cell is bound as well, so a value that can no longer
// be computed is overwritten.
QPair<QString, QVariantList> SieveRowUpdate(const SieveRow& computed, qint64 rowid) {
  return {QStringLiteral("update KeFenSXRec set KFXS_LTKJTZL = ?,KFXS_LTKJTZLBFS = ?,KFXS_LTKJTZLBFSSUM = ? "
                         "where rowid = ?"),
          {physcalc::variantFromCell(computed.finerMass), physcalc::variantFromCell(computed.percentSieved),
           physcalc::variantFromCell(computed.percentTotal), rowid}};
}

// Works in two passes: the first looks for a row that forbids the recalculation, the second
// collects updates. A refusal therefore leaves updates as it was passed in. It still returns true,
// because the read succeeded; callers have to test refusal too. New updates are appended to what
// the list already holds.
bool SieveRowsFromStoredHeader(CADODataBase& db, qint64 project, const QString& borehole, const QString& specimen,
                               QList<QPair<QString, QVariantList>>* updates, QString* refusal) {
  StoredSieveRows t;
  if (!ReadStoredSieveRows(db, project, borehole, specimen, &t)) return false;
  const QString label = borehole + QLatin1Char('-') + specimen;
  // A row holding results its header can no longer give would stand beside
  // results that contradict it: nothing is stored until it is put right.
  for (int i = 0; i < t.stored.size(); ++i) {
    const SieveRow& a = t.stored[i];
    // A row blocks the operation when three things meet: the header cannot compute it, it has a
    // retained mass, and it holds at least one derived value. A weighed row without results
    // contradicts nothing and is passed over.
    if (t.cannot[i].isEmpty() || !a.retained || (!a.finerMass && !a.percentSieved && !a.percentTotal)) continue;
    QString why = t.cannot[i];
    // The calculation sees 0 for an absent total mass, so its zero reason is replaced by one
    // saying that the mass is missing.
    if (why == gradingcalc::kCannotZeroTotal && t.noTotal) why = msg::kNoTotalMass;
    // With the whole option the fine-sieved mass is the 2 mm sieve's, not the header's.
    if (why == gradingcalc::kCannotZeroFine && t.noFine && t.finePart != 0) why = msg::kNoFineMass;
    *refusal = msg::kSieveCannotFollow.arg(label, QString::number(a.aperture, 'g', 6), why);
    return true;
  }
  for (int i = 0; i < t.stored.size(); ++i) {
    const SieveRow& a = t.stored[i];
    const SieveRow& b = t.computed[i];
    // The comparison is exact and covers emptiness: two empty cells are equal, an empty and a
    // filled one differ. One differing cell is enough to update the row, so a stored 45.2 against
    // a computed 45.3 rewrites its three derived columns.
    if (a.finerMass == b.finerMass && a.percentSieved == b.percentSieved && a.percentTotal == b.percentTotal) continue;
    updates->append(SieveRowUpdate(b, t.rowids[i]));
  }
  return true;
}

QString DerivedRecomputedRefusal(const QString& borehole, const QString& specimen, const QStringList& pages) {
  return msg::kDerivedRecomputed.arg(borehole, specimen, pages.join(QStringLiteral("、")));
}

// Describes where the readings lie without reading them. The sieve table comes first for every
// kind, and at most one of the other two follows.
QList<physforms::CPageReadings::Source> ReadingSources(int kind, const QString& borehole, const QString& specimen) {
  QList<QPair<QString, QString>> tables{{QStringLiteral("KeFenSXRec"), QStringLiteral("筛分数据")}};
  if (kind == Hydrometer) tables.append({QStringLiteral("KeFenMDJRec"), QStringLiteral("密度计法试验记录数据")});
  if (kind == Pipette) tables.append({QStringLiteral("KeFenYYGRec"), QStringLiteral("移液管法数据记录")});
  QList<physforms::CPageReadings::Source> sources;
  CADODataBase& db = project();
  for (const auto& [table, caption] : tables) {
    // An installation without the table has no readings in it for the curve to rest on.
    if (!db.TableExists(table)) continue;
    physforms::CPageReadings::Source source;
    source.table = table;
    source.caption = caption;
    // The three placeholders are filled in this order by keys(), so condition and parameters must
    // be changed together.
    source.where = QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ?");
    source.params = keys(borehole, specimen);
    sources.append(source);
  }
  return sources;
}

// ---------------------------------------------------------------- hydrometer configuration

namespace {
// Configuration tables are shared between configuration sets; the queries below pick the project's
// set through PZBZ.
CADODataBase& config() { return formHost().ConfigDb(); }

// Expects a query with a single placeholder, for the configuration set, that returns key and value
// in this order. It must sort by key, because TableLookup takes the first and last rows as the
// limits of the table. A failed query leaves the table empty.
bool readTable(const QString& sql, hydrometercalc::Table* table, bool singleValues) {
  *table = {};
  table->singleValues = singleValues;
  CADORecordset rs(&config());
  if (!rs.Open(sql, {formHost().Project().configSet})) return false;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    table->keys.append(static_cast<float>(rs.GetFieldValue(0).toDouble()));
    const double v = rs.GetFieldValue(1).toDouble();
    // Single-value tables are narrowed on reading, matching the narrowing TableLookup applies to
    // interpolated values, so a hit on a row and a value between rows have the same precision.
    table->values.append(singleValues ? static_cast<double>(static_cast<float>(v)) : v);
  }
  return true;
}
}  // namespace

// Separates a failed query from an unknown hydrometer: the first returns false, the second returns
// true with *found false.
bool ReadHydrometerType(const QString& hydrometer, int* type, bool* found) {
  *type = 0;
  *found = false;
  CADORecordset rs(&config());
  if (!rs.Open(QStringLiteral("select MDJ_ZL from MDJ where PZBZ = ? and MDJ_BH = ?"),
               {formHost().Project().configSet, hydrometer}))
    return false;
  // No such hydrometer is a valid answer, not a read error.
  if (rs.IsEOF()) return true;
  *found = true;
  *type = hydrometercalc::HydrometerType(rs.GetString(QStringLiteral("MDJ_ZL")));
  return true;
}

// The type is needed first because it selects the temperature column. If the hydrometer cannot be
// read or does not exist, the tables are returned empty and RecalcReading stops at its
// hydrometerFound test.
hydrometercalc::Tables ReadHydrometerTables(const QString& hydrometer) {
  hydrometercalc::Tables t;
  if (!ReadHydrometerType(hydrometer, &t.type, &t.hydrometerFound) || !t.hydrometerFound) return t;
  // Other types have no correction column here, and RecalcReading leaves them uncomputed.
  if (t.type == 1 || t.type == 2)
    readTable(QStringLiteral("Select WD_XYWD,%1 from WDJZZ where PZBZ = ? order by WD_XYWD")
                  .arg(t.type == 1 ? QStringLiteral("WD_JZMDJWDJZ") : QStringLiteral("WD_YZMDJWDJZ")),
              &t.temperature, true);
  CADORecordset cal(&config());
  // The inner join returns a row when the hydrometer and its coefficients exist under the same
  // number and configuration set; without both, calibrated is not set.
  if (cal.Open(QStringLiteral("SELECT MDJ_ZL, MDJ_LA, MDJ_LB FROM MDJ INNER JOIN MDJ_JZXS ON (MDJ.MDJ_BH = MDJ_JZXS.MDJ_BH) AND "
                              "(MDJ.PZBZ = MDJ_JZXS.PZBZ) where MDJ.PZBZ = ? and MDJ.MDJ_BH = ?"),
               {formHost().Project().configSet, hydrometer}) &&
      !cal.IsEOF()) {
    t.calibrated = true;
    t.la = static_cast<float>(cal.GetDouble(QStringLiteral("MDJ_LA"), 0.0));
    t.lb = static_cast<float>(cal.GetDouble(QStringLiteral("MDJ_LB"), 0.0));
  }
  // Results of these reads are not checked: a table that fails to load stays empty, and the lookup
  // in RecalcReading then reports it as Empty.
  readTable(QStringLiteral("Select SHUI_WD,SHUI_DLNZXS from SNZXS where PZBZ = ? order by SHUI_WD"), &t.viscosity, true);
  // Kept in double precision, unlike the viscosity, as StokesDiameter takes the specific gravity
  // of water as a double.
  readTable(QStringLiteral("Select SBZ_SHUIWD,SBZ_SHUIBZ from SHUIBZ where PZBZ = ? order by SBZ_SHUIWD"), &t.water, false);
  return t;
}

// Types other than 1 and 2 return false before any query and leave *table untouched.
bool ReadGsCorrectionTable(int type, hydrometercalc::Table* table) {
  if (type != 1 && type != 2) return false;
  return readTable(QStringLiteral("Select TBZ_TLBZ,%1 from TLBZJZ where PZBZ = ? order by TBZ_TLBZ")
                       .arg(type == 1 ? QStringLiteral("TBZ_JZMDJJZ") : QStringLiteral("TBZ_YZMDJJZ")),
                   table, true);
}

// Looks at the rows whether or not they take part in the curve. A fraction keeps -1 when no sieve
// of that size exists, which sets it apart from a real 0 percent.
bool ReadSieveFractions(const QString& borehole, const QString& specimen, double* finer0075, double* finer2) {
  *finer0075 = *finer2 = -1.0;
  CADORecordset rs(&project());
  if (!rs.Open(QStringLiteral("select KFXS_KJ,KFXS_LTKJTZLBFSSUM from KeFenSXRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                              "KFXS_KJ Between 0.073 and 2.01 order by KFXS_KJ DESC"),
               keys(borehole, specimen)))
    return false;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const float a = static_cast<float>(rs.GetDouble(QStringLiteral("KFXS_KJ"), 0.0));
    const double p = rs.GetDouble(QStringLiteral("KFXS_LTKJTZLBFSSUM"), 0.0);
    // The range accepts neighbouring sizes such as 0.074 as well as 0.075. Rows come coarsest
    // first, so if both exist the finer one, read last, decides.
    if (a > 0.073f && a < 0.08f)
      *finer0075 = p;
    else if (a > 1.99f && a < 2.01f)
      *finer2 = p;
  }
  return true;
}

}  // namespace gradingdata
