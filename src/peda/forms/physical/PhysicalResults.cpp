#include "peda/forms/physical/PhysicalResults.h"

#include <QHash>
#include <cmath>

#include "peda/forms/physical/DensityCalc.h"
#include "peda/forms/physical/MoistureCalc.h"
#include "peda/forms/physical/OrganicMatterCalc.h"
#include "peda/forms/physical/ParallelTests.h"
#include "peda/forms/physical/RelativeDensityCalc.h"
#include "peda/forms/physical/SpecificGravityCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/ContainerRows.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace physforms {
namespace {
using physcalc::Cell;
using physcalc::cellFromVariant;
using physcalc::variantFromCell;
using storedresults::SpecimenKey;

const QString kSpecimenWhere = QStringLiteral("GCSY = ? AND ZKBH = ? AND SYBH = ?");

// "(a is not null or b is not null …)": a row where something was typed.
QString anyFilled(const QStringList& columns) {
  QStringList filled;
  for (const QString& c : columns) filled << sqlIdentifier(c) + QStringLiteral(" is not null");
  return QStringLiteral("(%1)").arg(filled.join(QStringLiteral(" or ")));
}

// The specimen's determinations of `def` (rows with a reading), in the order stored.
bool readDeterminations(ResultStore& store, const ParallelTestDef& def, const QStringList& readings,
                        const SpecimenKey& key, SpecimenRows* rows) {
  *rows = SpecimenRows{key.borehole, key.specimen, 0, 0, {}};
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select %1 as SFCY, %2 as RESULT from %3 where %4 and %5 order by rowid")
                   .arg(sqlIdentifier(def.partField), sqlIdentifier(def.resultField), sqlIdentifier(def.recordTable),
                        kSpecimenWhere, anyFilled(readings)),
               key.params()))
    return store.Fail(rs.GetLastError(), def.recordTable);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const bool takesPart = rs.GetInt(QStringLiteral("SFCY"), 0) != 0;
    ++rows->rows;
    if (takesPart) ++rows->participating;
    rows->determinations.push_back({cellFromVariant(rs.GetFieldValue(QStringLiteral("RESULT"))), takesPart});
  }
  return true;
}

// The specimen's moisture result as other tests take it (two decimals); none without one.
bool readMoistureResult(ResultStore& store, const SpecimenKey& key, Cell* moisture) {
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select HSL_HSLV from HanShuiLv where ") + kSpecimenWhere, key.params()))
    return store.Fail(rs.GetLastError(), QStringLiteral("HanShuiLv"));
  *moisture = rs.IsEOF() ? std::nullopt : physcalc::roundCell(cellFromVariant(rs.GetFieldValue(0)), 2);
  return true;
}

// One result of a specimen's summary row (`column` of `table`); none without the row.
bool readSummaryValue(ResultStore& store, const QString& table, const QString& column, const SpecimenKey& key,
                      Cell* value) {
  CADORecordset rs(&store.Db());
  if (!rs.Open(
          QStringLiteral("select %1 from %2 where ").arg(sqlIdentifier(column), sqlIdentifier(table)) + kSpecimenWhere,
          key.params()))
    return store.Fail(rs.GetLastError(), table);
  *value = rs.IsEOF() ? std::nullopt : cellFromVariant(rs.GetFieldValue(0));
  return true;
}

bool sameCell(const Cell& a, const Cell& b) {
  return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-9);
}

// ---- Density by ring knife: each ring row's masses and densities, and the
// moisture of the ring specimens.
const QStringList kRingReadings{QStringLiteral("MD_HD_HDH"),  QStringLiteral("MD_HD_HDZL"),
                                QStringLiteral("MD_HD_SYTJ"), QStringLiteral("MD_HD_HSTZ"),
                                QStringLiteral("MD_HD_STZ"),  QStringLiteral("MD_HD_SMD"),
                                QStringLiteral("MD_HD_GMD")};

// The reading of a ring row the round changed, as the row calculation takes
// an edit: the mass of ring and soil before the soil's (what the balance
// reads), then the ring's mass and the volume, a density typed over its
// masses last. A row made in the round, and every row when a compute
// command runs the rule, is worked out as when its ring is chosen: the soil
// from ring and soil, the densities from soil and volume.
physcalc::DensityColumn ringRowMoved(const storedresults::ChangedRow& row) {
  using physcalc::DensityColumn;
  if (row.made) return DensityColumn::RingNumber;
  const struct {
    const char* column;
    DensityColumn edited;
  } order[] = {{"MD_HD_HSTZ", DensityColumn::RingWet},   {"MD_HD_STZ", DensityColumn::Soil},
               {"MD_HD_HDZL", DensityColumn::RingMass},  {"MD_HD_SYTJ", DensityColumn::Volume},
               {"MD_HD_SMD", DensityColumn::WetDensity}, {"MD_HD_GMD", DensityColumn::DryDensity}};
  for (const auto& o : order)
    if (row.Moved(QLatin1String(o.column))) return o.edited;
  return DensityColumn::Other;
}

// Each ring row worked out from what it stores: the ring's mass and volume
// it took when its ring was chosen (never the ring table as it stands now,
// which 计算 applies), the masses weighed, the moisture. A row the round
// changed follows its reading as the row calculation follows an edit; the
// others keep their masses and densities. A ring row takes the specimen's
// moisture result where its moisture was taken from it (marked
// MD_HD_SYHSLQZ -1) or is empty, with the dry density that follows; a
// moisture the technician typed into the row stands. With the result gone,
// a moisture taken from it goes too, and the dry density with it. Rows
// nobody typed a reading into stay empty.
bool settleRingRows(ResultStore& store, const SpecimenKey& key) {
  Cell moisture;
  if (!readMoistureResult(store, key, &moisture)) return false;
  QHash<qint64, storedresults::ChangedRow> changed;
  const bool settling = storedresults::Settling() != nullptr;
  for (const storedresults::ChangedRow& row : storedresults::ChangedRows(store.Db(), QStringLiteral("MiDuHDRec"), key))
    if (!row.deleted) changed.insert(row.rowid, row);
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select rowid as RID,MD_HD_HDZL,MD_HD_SYTJ,MD_HD_HSTZ,MD_HD_STZ,MD_HD_SMD,MD_HD_SYHSL,"
                              "MD_HD_GMD,MD_HD_SYHSLQZ from MiDuHDRec where %1 and %2")
                   .arg(kSpecimenWhere, anyFilled(kRingReadings)),
               key.params()))
    return store.Fail(rs.GetLastError(), QStringLiteral("MiDuHDRec"));
  QList<QPair<QString, QVariantList>> updates;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const qint64 rowid = rs.GetFieldValue(QStringLiteral("RID")).toLongLong();
    physcalc::DensityRow stored;
    stored.ringMass = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_HDZL")));
    stored.volume = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_SYTJ")));
    stored.ringWet = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_HSTZ")));
    stored.soil = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_STZ")));
    stored.wetDensity = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_SMD")));
    stored.moisture = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_SYHSL")));
    stored.dryDensity = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_GMD")));
    bool taken = rs.GetInt(QStringLiteral("MD_HD_SYHSLQZ"), 0) == -1;
    physcalc::DensityRow now = stored;
    // The row's own readings first, as the row calculation works them out.
    const auto it = changed.constFind(rowid);
    if (!settling || it != changed.constEnd()) {
      physcalc::DensityColumn edited = settling ? ringRowMoved(*it) : physcalc::DensityColumn::RingNumber;
      // A wet density stored other than its masses give was typed over them:
      // it stands, and the dry density follows it.
      const bool densityStored = !settling || it->Moved(QStringLiteral("MD_HD_SMD"));
      if (densityStored && stored.wetDensity &&
          !sameCell(physcalc::recalcDensityRow(stored, physcalc::DensityColumn::Other, QString(), {}).row.wetDensity,
                    stored.wetDensity))
        edited = physcalc::DensityColumn::WetDensity;
      const auto out = physcalc::recalcDensityRow(now, edited, QString(), physcalc::RingLookup{});
      if (!out.stopped) now = out.row;
    }
    // Then the moisture: a typed one stands, a taken one follows the result.
    if (taken || (!now.moisture && moisture)) {
      if (!sameCell(now.moisture, moisture)) now = physcalc::withMoisture(now, moisture);
      taken = true;
    }
    if (sameCell(now.ringWet, stored.ringWet) && sameCell(now.soil, stored.soil) &&
        sameCell(now.wetDensity, stored.wetDensity) && sameCell(now.dryDensity, stored.dryDensity) &&
        sameCell(now.moisture, stored.moisture) && taken == (rs.GetInt(QStringLiteral("MD_HD_SYHSLQZ"), 0) == -1))
      continue;
    updates.append({QStringLiteral("update MiDuHDRec set MD_HD_HSTZ = ?, MD_HD_STZ = ?, MD_HD_SMD = ?, MD_HD_GMD = ?, "
                                   "MD_HD_SYHSL = ?, MD_HD_SYHSLQZ = ? where rowid = ?"),
                    {variantFromCell(now.ringWet), variantFromCell(now.soil), variantFromCell(now.wetDensity),
                     variantFromCell(now.dryDensity), variantFromCell(now.moisture),
                     taken ? QVariant(-1) : rs.GetFieldValue(QStringLiteral("MD_HD_SYHSLQZ")), rowid}});
  }
  return store.Run(updates, QStringLiteral("MiDuHDRec"));
}

// ---- Specific gravity by pycnometer: each bottle row's displaced water and
// specific gravity from the bottle's values it took (the bottle with water at
// the row's temperature, the water's specific gravity) and the masses weighed.
const QStringList kBottleColumns{QStringLiteral("BZ_BZP_WD"),     QStringLiteral("BZ_BZP_ZL"),
                                 QStringLiteral("BZ_BZP_PZYT"),   QStringLiteral("BZ_BZP_GT"),
                                 QStringLiteral("BZ_BZP_PZYTGT"), QStringLiteral("BZ_BZP_YTBZ"),
                                 QStringLiteral("BZ_BZP_YTZL"),   QStringLiteral("BZ_BZP_BZREC")};

// The reading of a bottle row the round changed, as the row calculation takes
// an edit; the bottle's or the temperature's values taken anew, a row made in
// the round and every row under a compute command are worked out whole
// (Other); Bottle: nothing the row is worked out from moved.
physcalc::SgColumn bottleRowMoved(const storedresults::ChangedRow& row) {
  using physcalc::SgColumn;
  if (row.made) return SgColumn::Other;
  const struct {
    const char* column;
    SgColumn edited;
  } order[] = {{"BZ_BZP_PZYTGT", SgColumn::BottleWaterSoil},
               {"BZ_BZP_GT", SgColumn::DrySoil},
               {"BZ_BZP_PZYT", SgColumn::BottleWater},
               {"BZ_BZP_ZL", SgColumn::Other},
               {"BZ_BZP_YTBZ", SgColumn::Other},
               {"BZ_BZP_YTZL", SgColumn::Displaced}};
  for (const auto& o : order)
    if (row.Moved(QLatin1String(o.column))) return o.edited;
  return SgColumn::Bottle;  // nothing the row is worked out from moved: the row stays
}

bool settleBottleRows(ResultStore& store, const SpecimenKey& key, const QStringList& readings) {
  const bool settling = storedresults::Settling() != nullptr;
  QHash<qint64, storedresults::ChangedRow> changed;
  for (const storedresults::ChangedRow& row : storedresults::ChangedRows(store.Db(), QStringLiteral("BiZhongBZPRec"), key))
    if (!row.deleted) changed.insert(row.rowid, row);
  if (settling && changed.isEmpty()) return true;
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select rowid, %1 from BiZhongBZPRec where %2 and %3")
                   .arg(kBottleColumns.join(QLatin1Char(',')), kSpecimenWhere, anyFilled(readings)),
               key.params()))
    return store.Fail(rs.GetLastError(), QStringLiteral("BiZhongBZPRec"));
  QList<QPair<QString, QVariantList>> updates;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const qint64 rowid = rs.GetFieldValue(0).toLongLong();
    const auto it = changed.constFind(rowid);
    if (settling && it == changed.constEnd()) continue;
    physcalc::SgRow stored;
    Cell* cells[8] = {&stored.temperature, &stored.bottleMass, &stored.bottleWater, &stored.drySoil,
                      &stored.bottleWaterSoil, &stored.waterSg, &stored.displaced, &stored.sg};
    for (int i = 0; i < 8; ++i) *cells[i] = cellFromVariant(rs.GetFieldValue(i + 1));
    physcalc::SgColumn edited = settling ? bottleRowMoved(*it) : physcalc::SgColumn::Other;
    if (edited == physcalc::SgColumn::Bottle) continue;
    // A displaced water stored other than the masses give was weighed or
    // typed otherwise: it stands, and the specific gravity follows it.
    if (edited == physcalc::SgColumn::Other && stored.displaced && (!settling || it->Moved(QStringLiteral("BZ_BZP_YTZL")))) {
      physcalc::SgRow fromMasses = stored;
      physcalc::computeSpecificGravity(fromMasses, nullptr, QString());
      if (!sameCell(fromMasses.displaced, stored.displaced)) edited = physcalc::SgColumn::Displaced;
    }
    const physcalc::SgRow now = physcalc::recalcSgRow(stored, edited, QString(), {}).row;
    if (sameCell(now.displaced, stored.displaced) && sameCell(now.sg, stored.sg)) continue;
    updates.append({QStringLiteral("update BiZhongBZPRec set BZ_BZP_YTZL = ?, BZ_BZP_BZREC = ? where rowid = ?"),
                    {variantFromCell(now.displaced), variantFromCell(now.sg), rowid}});
  }
  return store.Run(updates, QStringLiteral("BiZhongBZPRec"));
}

// ---- Relative density of sand.
struct LimitTable {
  const char* table;
  const char* prefix;  // MINXDMD_, MAXXDMD_
  const char* ratio;   // the void ratio of the row: MAXKXB from a minimum, MINKXB from a maximum
};
const LimitTable kLimitTables[] = {{"XDMinMiDu", "MINXDMD_", "MAXKXB"}, {"XDMaxMiDu", "MAXXDMD_", "MINKXB"}};

// The determinations' dry densities (mass over volume) and void ratios under
// the specimen's Gs as stored, and the summary's limits, void ratios and Dr
// from them and the natural dry density (the specimen's density and
// moisture results). A dry density typed without its mass and volume stands
// and gives its void ratio. The summary row is the one the form or the
// specimen table made; a specimen without determinations keeps what it holds.
bool settleRelativeDensity(ResultStore& store, const SpecimenKey& key) {
  Cell gs, density, moisture;
  if (!readSummaryValue(store, QStringLiteral("BiZhong"), QStringLiteral("BZ_BZV"), key, &gs) ||
      !readSummaryValue(store, QStringLiteral("MiDu"), QStringLiteral("MD_MDV"), key, &density) ||
      !readSummaryValue(store, QStringLiteral("HanShuiLv"), QStringLiteral("HSL_HSLV"), key, &moisture))
    return false;
  gs = gs && *gs >= physcalc::kBlank ? Cell(physcalc::asWritten(*gs, 2)) : std::nullopt;
  std::vector<physcalc::Determination> limits[2];
  int rows = 0;
  for (int kind = 0; kind < 2; ++kind) {
    const QString table = QLatin1String(kLimitTables[kind].table), p = QLatin1String(kLimitTables[kind].prefix);
    const QString ratio = p + QLatin1String(kLimitTables[kind].ratio);
    CADORecordset rs(&store.Db());
    if (!rs.Open(
            QStringLiteral("select rowid as RID, %1SYZL, %1SYTJ, %1GMD, %2, %1SYCY from %3 where %4 order by rowid")
                .arg(p, ratio, table, kSpecimenWhere),
            key.params()))
      return store.Fail(rs.GetLastError(), table);
    QList<QPair<QString, QVariantList>> updates;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      ++rows;
      const physcalc::DryDensityRow in{cellFromVariant(rs.GetFieldValue(1)), cellFromVariant(rs.GetFieldValue(2)),
                                       cellFromVariant(rs.GetFieldValue(3)), cellFromVariant(rs.GetFieldValue(4))};
      physcalc::DryDensityRow now = in;
      if (in.mass && in.volume) {
        now = physcalc::recalcDryDensityRow(in, gs.value_or(0.0)).row;
      } else {
        now.voidRatio = in.dryDensity
                            ? physcalc::blankUnlessPositive(physcalc::voidRatio(gs.value_or(0.0), *in.dryDensity))
                            : std::nullopt;
      }
      limits[kind].push_back({now.dryDensity, rs.GetFieldValue(5).toInt() != 0});
      if (sameCell(now.dryDensity, in.dryDensity) && sameCell(now.voidRatio, in.voidRatio)) continue;
      updates.append({QStringLiteral("update %1 set %2GMD = ?, %3 = ? where rowid = ?").arg(table, p, ratio),
                      {variantFromCell(now.dryDensity), variantFromCell(now.voidRatio), rs.GetFieldValue(0)}});
    }
    if (!store.Run(updates, table)) return false;
  }
  if (rows == 0) return true;
  const physcalc::RelativeDensityResult r =
      physcalc::relativeDensity(limits[0], limits[1], gs, physcalc::naturalDryDensity(density, moisture));
  using physcalc::blankUnlessPositive;
  return storedresults::SetOnSpecimen(
      store, QStringLiteral("XDMiDu"),
      {{QStringLiteral("XDMD_MINGMD"), variantFromCell(blankUnlessPositive(r.minimum.average))},
       {QStringLiteral("XDMD_MINGMDPXC"), variantFromCell(blankUnlessPositive(r.minimum.difference))},
       {QStringLiteral("XDMD_MAXGMD"), variantFromCell(blankUnlessPositive(r.maximum.average))},
       {QStringLiteral("XDMD_MAXGMDPXC"), variantFromCell(blankUnlessPositive(r.maximum.difference))},
       {QStringLiteral("XDMD_MINKXB"), variantFromCell(blankUnlessPositive(r.eMin))},
       {QStringLiteral("XDMD_MAXKXB"), variantFromCell(blankUnlessPositive(r.eMax))},
       {QStringLiteral("XDMD_XDMDZ"), variantFromCell(blankUnlessPositive(r.dr))}},
      key);
}

// ---- Moisture of the fine-grained fraction.
// The coarse content as the fetch takes it from the grading summary: the
// coarse groups added up, to 0.01; none without a positive sum.
bool readCoarseContent(ResultStore& store, const SpecimenKey& key, Cell* content) {
  *content = std::nullopt;
  if (!store.Db().TableExists(QStringLiteral("KeFen"))) return true;
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select %1 from KeFen where ").arg(CoarseGroupColumns().join(QLatin1Char(','))) +
                   kSpecimenWhere,
               key.params()))
    return store.Fail(rs.GetLastError(), QStringLiteral("KeFen"));
  if (rs.IsEOF()) return true;
  double sum = 0.0;
  for (const QString& g : CoarseGroupColumns()) sum += rs.GetDouble(g, 0.0);
  if (sum > 0.0001) *content = physcalc::asWritten(sum, 2);
  return true;
}

// A whole-specimen moisture fetched from the moisture result (marked TRHSLQZ
// -1) follows the result as the fetch takes it (a result of almost nothing
// is none) and goes with it, and so does a coarse content fetched from the
// grading summary (marked KLHLQZ -1); one typed into the row stands. The
// fraction's moisture follows its three inputs while all are there; a value
// typed while one is missing stands.
bool settleFineMoisture(ResultStore& store, const SpecimenKey& key) {
  Cell result, coarse;
  if (!readSummaryValue(store, QStringLiteral("HanShuiLv"), QStringLiteral("HSL_HSLV"), key, &result) ||
      !readCoarseContent(store, key, &coarse))
    return false;
  const Cell fetched = result && *result > 0.0001 ? Cell(physcalc::asWritten(*result, 2)) : std::nullopt;
  CADORecordset rs(&store.Db());
  if (!rs.Open(
          QStringLiteral("select rowid, TRHSL, TRHSLQZ, KLHL, XZSHSL, CJTHSL, KLHLQZ from HanShuiLvCJTRec where ") +
              kSpecimenWhere,
          key.params()))
    return store.Fail(rs.GetLastError(), QStringLiteral("HanShuiLvCJTRec"));
  QList<QPair<QString, QVariantList>> updates;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    Cell w = cellFromVariant(rs.GetFieldValue(1)), p = cellFromVariant(rs.GetFieldValue(3));
    const Cell wa = cellFromVariant(rs.GetFieldValue(4));
    const Cell stored = cellFromVariant(rs.GetFieldValue(5));
    Cell fine = stored;
    // A copy gone with its result takes what was worked out from it.
    if (rs.GetFieldValue(2).toInt() == -1) {
      if (!fetched && w) fine.reset();
      w = fetched;
    }
    if (rs.GetFieldValue(6).toInt() == -1) {
      if (!coarse && p) fine.reset();
      p = coarse;
    }
    if (w && p && wa) fine = physcalc::fineFractionMoisture(w, p, wa);
    if (sameCell(w, cellFromVariant(rs.GetFieldValue(1))) && sameCell(p, cellFromVariant(rs.GetFieldValue(3))) &&
        sameCell(fine, stored))
      continue;
    updates.append({QStringLiteral("update HanShuiLvCJTRec set TRHSL = ?, KLHL = ?, CJTHSL = ? where rowid = ?"),
                    {variantFromCell(w), variantFromCell(p), variantFromCell(fine), rs.GetFieldValue(0)}});
  }
  return store.Run(updates, QStringLiteral("HanShuiLvCJTRec"));
}

// The readings of a determination of each test of parallel determinations.
const QStringList kMoistureReadings{QStringLiteral("HSL_HG_HH"),    QStringLiteral("HSL_HG_HZ"),
                                    QStringLiteral("HSL_HG_HZST"),  QStringLiteral("HSL_HG_HZGT"),
                                    QStringLiteral("HSL_HG_ST"),    QStringLiteral("HSL_HG_GT"),
                                    QStringLiteral("HSL_HG_HSLREC")};
const QStringList kGravityReadings{
    QStringLiteral("BZ_BZP_PH"),   QStringLiteral("BZ_BZP_WD"),   QStringLiteral("BZ_BZP_ZL"),
    QStringLiteral("BZ_BZP_PZYT"), QStringLiteral("BZ_BZP_GT"),   QStringLiteral("BZ_BZP_PZYTGT"),
    QStringLiteral("BZ_BZP_YTBZ"), QStringLiteral("BZ_BZP_YTZL"), QStringLiteral("BZ_BZP_BZREC")};
const QStringList kDichromateReadings{
    QStringLiteral("YJZ_HX_TYZL"),  QStringLiteral("YJZ_HX_LSYTND"), QStringLiteral("YJZ_HX_KBDDQ"),
    QStringLiteral("YJZ_HX_KBDDH"), QStringLiteral("YJZ_HX_KBDDL"),  QStringLiteral("YJZ_HX_SYDDQ"),
    QStringLiteral("YJZ_HX_SYDDH"), QStringLiteral("YJZ_HX_SYDDL"),  QStringLiteral("YJZ_HX_YJZHL")};
const QStringList kIgnitionReadings{QStringLiteral("YJZ_ZS_GGH"),  QStringLiteral("YJZ_ZS_GGZ"),
                                    QStringLiteral("YJZ_ZS_GGST"), QStringLiteral("YJZ_ZS_GGGT"),
                                    QStringLiteral("YJZ_ZS_ST"),   QStringLiteral("YJZ_ZS_GT"),
                                    QStringLiteral("YJZ_ZS_YJZHL")};
}  // namespace

const QStringList& CoarseGroupColumns() {
  static const QStringList groups{QStringLiteral("KL800"), QStringLiteral("KL400"), QStringLiteral("KL200"),
                                  QStringLiteral("KL60"),  QStringLiteral("KL40"),  QStringLiteral("KL20"),
                                  QStringLiteral("KL10"),  QStringLiteral("KL5"),   QStringLiteral("KL2"),
                                  QStringLiteral("KL1"),   QStringLiteral("KL_5")};
  return groups;
}

storedresults::Rule ParallelResultRule(const ParallelTestDef& def, const QStringList& readings) {
  storedresults::Rule rule;
  rule.name = def.title;
  rule.table = def.summaryTable;
  rule.inputs = {{def.recordTable, QStringList{def.partField} + readings}};
  rule.writes = {{def.recordTable, {def.averageField, def.differenceField}}};
  // A test that writes its summary row its own way declares it beside the rule.
  if (!def.writeSummary)
    rule.writes.append({def.summaryTable,
                        {def.resultColumn, def.differenceColumn, def.StoredColumn("_PXCD"), def.StoredColumn("_SYFF")}});
  rule.work = [def, readings](ResultStore& store, const SpecimenKey& key) {
    SpecimenRows rows;
    if (!readDeterminations(store, def, readings, key, &rows)) return false;
    if (rows.rows == 0) return true;
    const physcalc::ParallelResult r = physcalc::parallel(rows.determinations);
    if (!storedresults::SetWhereDiffers(
            store, def.recordTable,
            {{def.averageField, variantFromCell(r.average)}, {def.differenceField, variantFromCell(r.difference)}},
            kSpecimenWhere + QStringLiteral(" AND ") + anyFilled(readings), key.params()))
      return false;
    if (def.writeSummary) return RunSummaryWriter(store, def.writeSummary, rows, r, {});
    // The summary row is made by ticking the test or by the form's header; a
    // specimen without one has nowhere its result is shown.
    return storedresults::SetOnSpecimen(store, def.summaryTable,
                                        {{def.resultColumn, variantFromCell(r.average)},
                                         {def.differenceColumn, variantFromCell(r.difference)},
                                         {def.StoredColumn("_PXCD"), r.mark() ? QVariant(*r.mark()) : QVariant()},
                                         {def.StoredColumn("_SYFF"), r.average ? QVariant(def.method) : QVariant()}},
                                        key);
  };
  return rule;
}

void RegisterPhysicalResults() {
  // Moisture: each tin row from the tin's mass it took and the masses
  // weighed, then the average of the rows' moistures.
  storedresults::Rule moisture = ParallelResultRule(MoistureTest(), kMoistureReadings);
  moisture.work = [average = moisture.work](ResultStore& store, const SpecimenKey& key) {
    const ContainerTable tins{QStringLiteral("HanShuiLvHGRec"), kMoistureReadings};
    return SettleContainerRows(store, key, tins, anyFilled(kMoistureReadings),
                               [](const physcalc::ContainerRow& row, physcalc::ContainerColumn edited) {
                                 return physcalc::recalcMoistureRow(row, edited, QString(), {}).row;
                               }) &&
           average(store, key);
  };
  moisture.writes.front().columns << kMoistureReadings.mid(2);
  storedresults::Register(moisture);

  // Density: the ring rows first, then the average of the wet densities.
  storedresults::Rule density = ParallelResultRule(DensityTest(), kRingReadings);
  density.inputs = {{QStringLiteral("MiDuHDRec"),
                     kRingReadings + QStringList{QStringLiteral("MD_HD_SYCY"), QStringLiteral("MD_HD_SYHSL"),
                                                 QStringLiteral("MD_HD_SYHSLQZ")}},
                    {QStringLiteral("HanShuiLv"), {QStringLiteral("HSL_HSLV")}}};
  density.work = [average = density.work](ResultStore& store, const SpecimenKey& key) {
    return settleRingRows(store, key) && average(store, key);
  };
  density.writes.front().columns << QStringList{QStringLiteral("MD_HD_HSTZ"), QStringLiteral("MD_HD_STZ"),
                                                QStringLiteral("MD_HD_SMD"),  QStringLiteral("MD_HD_GMD"),
                                                QStringLiteral("MD_HD_SYHSL"), QStringLiteral("MD_HD_SYHSLQZ")};
  storedresults::Register(density);

  // Specific gravity: each bottle row first, then the average.
  storedresults::Rule gravity = ParallelResultRule(SpecificGravityTest(), kGravityReadings);
  gravity.work = [average = gravity.work](ResultStore& store, const SpecimenKey& key) {
    return settleBottleRows(store, key, kGravityReadings) && average(store, key);
  };
  gravity.writes.front().columns << QStringLiteral("BZ_BZP_YTZL") << QStringLiteral("BZ_BZP_BZREC");
  storedresults::Register(gravity);
  // Both organic matter methods write the specimen's one summary row: the
  // method whose determinations were stored last gives it.
  storedresults::Register(ParallelResultRule(OrganicMatterTest(QStringLiteral("HX"), QStringLiteral("重铬酸钾容量法")),
                                             kDichromateReadings));
  // Ignition: each crucible row from the crucible's mass it took, then the average.
  storedresults::Rule ignition =
      ParallelResultRule(OrganicMatterTest(QStringLiteral("ZS"), QStringLiteral("灼烧法")), kIgnitionReadings);
  ignition.work = [average = ignition.work](ResultStore& store, const SpecimenKey& key) {
    const ContainerTable crucibles{QStringLiteral("YouJiZhiZSRec"), kIgnitionReadings};
    return SettleContainerRows(store, key, crucibles, anyFilled(kIgnitionReadings),
                               [](const physcalc::ContainerRow& row, physcalc::ContainerColumn edited) {
                                 return physcalc::recalcIgnitionRow(row, edited, QString(), {}).row;
                               }) &&
           average(store, key);
  };
  ignition.writes.front().columns << kIgnitionReadings.mid(2);
  storedresults::Register(ignition);

  storedresults::Rule fine;
  fine.name = QStringLiteral("细粒土含水率");
  fine.table = QStringLiteral("HanShuiLvCJTRec");
  fine.inputs = {{QStringLiteral("HanShuiLvCJTRec"),
                  {QStringLiteral("TRHSL"), QStringLiteral("TRHSLQZ"), QStringLiteral("KLHL"), QStringLiteral("KLHLQZ"),
                   QStringLiteral("XZSHSL")}},
                 {QStringLiteral("HanShuiLv"), {QStringLiteral("HSL_HSLV")}},
                 {QStringLiteral("KeFen"), CoarseGroupColumns()}};
  fine.writes = {{QStringLiteral("HanShuiLvCJTRec"), {QStringLiteral("TRHSL"), QStringLiteral("KLHL"), QStringLiteral("CJTHSL")}}};
  fine.work = settleFineMoisture;
  storedresults::Register(fine);

  storedresults::Rule relative;
  relative.name = QStringLiteral("相对密度");
  relative.table = QStringLiteral("XDMiDu");
  for (const LimitTable& t : kLimitTables) {
    const QString p = QLatin1String(t.prefix);
    relative.inputs.append({QLatin1String(t.table),
                            {p + QStringLiteral("SYZL"), p + QStringLiteral("SYTJ"), p + QStringLiteral("GMD"),
                             p + QStringLiteral("SYCY")}});
  }
  for (const LimitTable& t : kLimitTables) {
    const QString p = QLatin1String(t.prefix);
    relative.writes.append({QLatin1String(t.table), {p + QStringLiteral("GMD"), p + QLatin1String(t.ratio)}});
  }
  relative.writes.append({QStringLiteral("XDMiDu"),
                          {QStringLiteral("XDMD_MINGMD"), QStringLiteral("XDMD_MINGMDPXC"), QStringLiteral("XDMD_MAXGMD"),
                           QStringLiteral("XDMD_MAXGMDPXC"), QStringLiteral("XDMD_MINKXB"), QStringLiteral("XDMD_MAXKXB"),
                           QStringLiteral("XDMD_XDMDZ")}});
  relative.inputs.append({QStringLiteral("BiZhong"), {QStringLiteral("BZ_BZV")}});
  relative.inputs.append({QStringLiteral("MiDu"), {QStringLiteral("MD_MDV")}});
  relative.inputs.append({QStringLiteral("HanShuiLv"), {QStringLiteral("HSL_HSLV")}});
  relative.work = settleRelativeDensity;
  storedresults::Register(relative);
}

}  // namespace physforms
