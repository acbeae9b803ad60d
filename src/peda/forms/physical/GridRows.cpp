/*
 * Takes an edited grid row through one path: read the cells, look up the configuration tables, run
 * the test's calculation, say its lines and write the cells back; a stopped calculation writes
 * nothing. The Refresh functions bring stored records up to the same tables through a ResultStore.
 * Moisture, density and specific gravity lines are tied to their row by their opening words, so
 * old ones are retracted by that text before new ones are said. The functions at the end read a
 * specimen's moisture result and tell how it relates to the moistures in its density rows.
 */
#include "peda/forms/physical/GridRows.h"

#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/physical/DensityCalc.h"
#include "peda/forms/physical/MoistureCalc.h"
#include "peda/forms/physical/OrganicMatterCalc.h"
#include "peda/forms/physical/SpecificGravityCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/ContainerRows.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

namespace physforms {
namespace {
using namespace physcalc;

// Says everything the calculation has to say even when it stopped, then returns false for a
// stopped one, which callers take as the order to leave the cells alone.
template <typename Row>
bool report(const RowOutcome<Row>& out) {
  for (const QString& m : out.messages) OutputMessage(m);
  for (const QString& b : out.boxes) AfxMessageBox(b);
  return !out.stopped;
}

// Columns of a row weighed in a container, by field name.
struct ContainerFields {
  // Holds seven names, but ContainerRow takes only the last six: the number is text, read
  // separately as the key of the lookup.
  const char *number, *tare, *before, *after, *soilBefore, *soilAfter, *result;
};

// The values are matched to ContainerRow by position, and all are of one type, so two swapped
// names would still compile and put a mass in the wrong place.
ContainerRow readContainer(CDataGrid* g, const ContainerFields& f) {
  auto cell = [g](const char* name) { return CellOf(g, QString::fromLatin1(name)); };
  return {cell(f.tare), cell(f.before), cell(f.after), cell(f.soilBefore), cell(f.soilAfter), cell(f.result)};
}

// The container's number is not written back, since no calculation changes it. Any new field must
// be added both here and in readContainer.
void writeContainer(CDataGrid* g, const ContainerFields& f, const ContainerRow& r) {
  auto set = [g](const char* name, const Cell& c) { SetCell(g, QString::fromLatin1(name), c); };
  set(f.tare, r.tare);
  set(f.before, r.containerBefore);
  set(f.after, r.containerAfter);
  set(f.soilBefore, r.before);
  set(f.soilAfter, r.after);
  set(f.result, r.result);
}

// The container's mass from `table` of the configuration when its number is typed.
ContainerLookup lookupContainer(const QString& table, const QString& keyField, const QString& massField, const QString& number) {
  // An empty number asks nothing of the table and leaves the lookup as it was constructed;
  // otherwise the status tells a failed table from a missing container.
  ContainerLookup lookup;
  if (!number.isEmpty()) lookup.status = LookupMass(table, keyField, massField, number, &lookup.mass);
  return lookup;
}

// The current row as the messages about its readings name it: the specimen
// and the determination's number ("新记录" before it has one).
QString rowName(CDataGrid* g) {
  return RecordRowName(TextOf(g, QStringLiteral("ZKBH")), TextOf(g, QStringLiteral("SYBH")),
                       TextOf(g, QStringLiteral("SYXH")));
}

// Two empty cells count as the same and an empty one against a value as different. The tolerance
// keeps a value that went through the database from looking changed because of its last binary
// digits.
bool sameTaken(const Cell& a, const Cell& b) {
  return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-9);
}

const QString kDensityRowMoisture = QStringLiteral("MD_HD_SYHSL");

const ContainerFields kMoisture{"HSL_HG_HH", "HSL_HG_HZ", "HSL_HG_HZST", "HSL_HG_HZGT", "HSL_HG_ST", "HSL_HG_GT", "HSL_HG_HSLREC"};
const ContainerFields kIgnition{"YJZ_ZS_GGH", "YJZ_ZS_GGZ", "YJZ_ZS_GGST", "YJZ_ZS_GGGT", "YJZ_ZS_ST", "YJZ_ZS_GT", "YJZ_ZS_YJZHL"};

// What no weighing can give, and a moisture no soil has, in a tin row.
TinFaults moistureFaults(const ContainerRow& row) {
  // The result is taken out of a copy so that the weighings are judged by themselves. The row's
  // own moisture is then checked for range, but only if tinFaults has not set noMoisture, so that
  // a row is not faulted twice for one cause.
  ContainerRow masses = row;
  masses.result.reset();
  TinFaults faults = tinFaults(masses, 3);
  if (!faults.noMoisture && row.result)
    if (const QString range = outOfRange(Quantity::Moisture, *row.result, 2); !range.isEmpty()) faults.texts << range;
  return faults;
}

DensityRow readDensity(CDataGrid* g) {
  // The order is that of DensityRow's members: ring mass, volume, ring with wet soil, wet soil,
  // moisture, wet density, dry density. All seven are Cells, so the compiler will not notice a
  // wrong order.
  return {CellOf(g, QStringLiteral("MD_HD_HDZL")), CellOf(g, QStringLiteral("MD_HD_SYTJ")),
          CellOf(g, QStringLiteral("MD_HD_HSTZ")), CellOf(g, QStringLiteral("MD_HD_STZ")),
          CellOf(g, QStringLiteral("MD_HD_SYHSL")), CellOf(g, QStringLiteral("MD_HD_SMD")),
          CellOf(g, QStringLiteral("MD_HD_GMD"))};
}
}  // namespace

QString MoistureRowLines(CDataGrid* g) { return g ? QStringLiteral("含水率试验:") + rowName(g) : QString(); }

// Checks the row as it stands without running the calculation or touching a cell. Retracting first
// means that calling it twice does not leave the same line twice.
void NameMoistureRow(CDataGrid* g) {
  if (!g) return;
  const QString where = MoistureRowLines(g);
  RetractMessages(where);
  for (const QString& t : moistureFaults(readContainer(g, kMoisture)).texts) OutputMessage(where + t);
}

QString DensityRowLines(CDataGrid* g) { return g ? densityRowPrefix(rowName(g)) : QString(); }

void NameDensityRow(CDataGrid* g) {
  if (!g) return;
  const QString where = rowName(g);
  // Must use the same prefix that recalcDensityRow puts before its row lines, which is why both
  // take it from densityRowPrefix.
  RetractMessages(densityRowPrefix(where));
  // The stored row as it stands: recomputed from nothing new, only its lines are said.
  const auto out = recalcDensityRow(readDensity(g), DensityColumn::DryDensity, QString(), RingLookup{}, where);
  for (const QString& m : out.messages) OutputMessage(m);
}

void RecalcMoistureRow(CDataGrid* g, int column) {
  if (!g || column < 0) return;
  const QString tin = TextOf(g, QStringLiteral("HSL_HG_HH"));
  // The tin is looked up whatever column was edited; the edited column goes to the calculation
  // along with the lookup.
  const ContainerLookup lookup = lookupContainer(QStringLiteral("LVHE"), QStringLiteral("LV_HEHAO"), QStringLiteral("LV_HEZHONG"), tin);
  const QString field = g->Column(column).DataField();
  const ContainerColumn edited = moistureColumn(field);
  const auto out = recalcMoistureRow(readContainer(g, kMoisture), edited, tin, lookup);
  // A stopped calculation says its reason and ends here, before the retraction below, so the row
  // keeps its cells and its earlier lines.
  if (out.stopped) {
    report(out);
    return;
  }
  // What no weighing can give, and a moisture no soil can have, named with
  // the row and the column, as the other forms' tin rows name them; the
  // values stay as before (a typed moisture is kept, whatever it is).
  const TinFaults faults = moistureFaults(out.row);
  // A typed moisture counts as an edit of the row even where moistureColumn gives Other for it;
  // without this test its range would not be named.
  const bool moistureTyped = field.compare(QLatin1String(kMoisture.result), Qt::CaseInsensitive) == 0;
  if (edited != ContainerColumn::Other || moistureTyped) {
    const QString where = MoistureRowLines(g);
    // What was said of the row before goes: the row says anew what holds now.
    RetractMessages(where);
    for (const QString& t : faults.texts) OutputMessage(where + t);
  }
  // The row's own lines say it where the fault is named; else the calc's.
  if (faults.texts.isEmpty())
    for (const QString& m : out.messages) OutputMessage(m);
  for (const QString& b : out.boxes) AfxMessageBox(b);
  // Written even when faults were named: they are remarks on the row and do not hold back its
  // values.
  writeContainer(g, kMoisture, out.row);
}

void RecalcIgnitionRow(CDataGrid* g, int column) {
  if (!g || column < 0) return;
  const QString crucible = TextOf(g, QStringLiteral("YJZ_ZS_GGH"));
  const ContainerLookup lookup =
      lookupContainer(QStringLiteral("GANGUO"), QStringLiteral("GANGUO_HAO"), QStringLiteral("GANGUO_ZHONG"), crucible);
  const auto out = recalcIgnitionRow(readContainer(g, kIgnition), ignitionColumn(g->Column(column).DataField()), crucible, lookup);
  // With the crucible table unreadable or any other stop, the messages still appear but the row
  // stays as typed.
  if (report(out)) writeContainer(g, kIgnition, out.row);
}

// The moisture column comes out of densityColumn as Other, which still works out the densities
// from the masses. With wet soil 120, volume 60 and a moisture of 20 typed in, the wet density is
// 2.00 and the dry density 2.00 / 1.2 = 1.67.
void RecalcDensityRow(CDataGrid* g, int column) {
  if (!g || column < 0) return;
  // A moisture typed into the row is the ring specimen's own: it stands.
  if (g->Column(column).DataField().compare(kDensityRowMoisture, Qt::CaseInsensitive) == 0)
    SetCell(g, kDensityMoistureTaken, std::nullopt);
  // The ring's mass and volume are taken from the ring table when its number
  // is typed; the row keeps them after (a ring measured again for later work
  // reaches an earlier test only by 计算, which applies the table to the whole
  // test). What the row shows while typed is the rule's work previewed.
  const DensityColumn edited = densityColumn(g->Column(column).DataField());
  // For any other column the ring stays empty, and recalcDensityRow then skips the lookup
  // altogether, so a typed ring mass or volume is not overwritten.
  const QString ring = edited == DensityColumn::RingNumber ? TextOf(g, QStringLiteral("MD_HD_HDH")) : QString();
  RingLookup lookup;
  if (!ring.isEmpty()) lookup.status = LookupRing(ring, &lookup.mass, &lookup.volume);
  const DensityRow in = readDensity(g);
  const QString where = rowName(g);
  const auto out = recalcDensityRow(in, edited, ring, lookup, where);
  // What was said of the row before goes: the row says anew what holds now.
  if (!out.stopped) RetractMessages(densityRowPrefix(where));
  // Only an unreadable ring table stops this calculation. Its line is said, and the row's cells
  // and earlier lines stay together as they were.
  if (!report(out)) return;
  // The moisture is only an input here and is not written back.
  SetCell(g, QStringLiteral("MD_HD_HDZL"), out.row.ringMass);
  SetCell(g, QStringLiteral("MD_HD_SYTJ"), out.row.volume);
  SetCell(g, QStringLiteral("MD_HD_HSTZ"), out.row.ringWet);
  SetCell(g, QStringLiteral("MD_HD_STZ"), out.row.soil);
  SetCell(g, QStringLiteral("MD_HD_SMD"), out.row.wetDensity);
  SetCell(g, QStringLiteral("MD_HD_GMD"), out.row.dryDensity);
}

// Updates are gathered in the loop and run after it, so a ring table that fails at a later row
// leaves the earlier rows unwritten too. Only the ring's mass and volume are updated here; the
// soil mass and the densities are not.
bool RefreshRings(ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                  QStringList* said) {
  CADORecordset rs(&store.Db());
  // Rows with a null or blank ring number are left out, so a mass and volume typed without a ring
  // are kept. The rowid must stay the first column, as the update takes it by index 0.
  if (!rs.Open(QStringLiteral("select rowid, SYXH, MD_HD_HDH, MD_HD_HDZL, MD_HD_SYTJ from MiDuHDRec where GCSY = ? and "
                              "ZKBH = ? and SYBH = ? and trim(ifnull(MD_HD_HDH, '')) <> '' order by SYXH, rowid"),
               {project, borehole, specimen}))
    return store.Fail(rs.GetLastError(), QStringLiteral("MiDuHDRec"));
  QList<QPair<QString, QVariantList>> updates;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString ring = rs.GetString(QStringLiteral("MD_HD_HDH")).trimmed();
    RingLookup found;
    found.status = LookupRing(ring, &found.mass, &found.volume);
    const QString row = RecordRowName(borehole, specimen, rs.GetString(QStringLiteral("SYXH")));
    if (found.status == Lookup::Failed) return store.Fail(QStringLiteral("打不开环刀的数据库表"), QStringLiteral("HUANDAO"));
    // A missing ring is no failure: it is said, its row is passed over and the other rows go on.
    if (found.status == Lookup::Missing) {
      said->append(QStringLiteral("密度试验:%1环刀%2不在试验仪器配置表中,保留该次测定的环刀质量和体积").arg(row, ring));
      continue;
    }
    // Rounded before the comparison, as recalcDensityRow rounds them. A table mass of 43.2004
    // becomes 43.200 and matches a stored 43.200; unrounded, the row would be updated and reported
    // at each run.
    const double mass = roundHalfEven(found.mass, 3), volume = roundHalfEven(found.volume, 3);
    const Cell storedMass = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_HDZL")));
    const Cell storedVolume = cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_SYTJ")));
    // An empty stored mass or volume counts as changed and is filled from the table.
    if (storedMass && storedVolume && std::abs(*storedMass - mass) < 1e-9 && std::abs(*storedVolume - volume) < 1e-9)
      continue;
    updates.append({QStringLiteral("update MiDuHDRec set MD_HD_HDZL = ?, MD_HD_SYTJ = ? where rowid = ?"),
                    {mass, volume, rs.GetFieldValue(0)}});
    said->append(QStringLiteral("密度试验:%1环刀%2按试验仪器配置表现在的质量%3g、体积%4cm3重新计算")
                     .arg(row, ring, text::formatFixed(mass, 3), text::formatFixed(volume, 3)));
  }
  return store.Run(updates, QStringLiteral("MiDuHDRec"));
}

bool RefreshMoistureTins(ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                         QStringList* said) {
  // The stored fields carry the same names as the grid's, so kMoisture serves both and the two
  // cannot drift apart.
  const ContainerTable tins{QStringLiteral("HanShuiLvHGRec"),
                            {QLatin1String(kMoisture.number), QLatin1String(kMoisture.tare),
                             QLatin1String(kMoisture.before), QLatin1String(kMoisture.after),
                             QLatin1String(kMoisture.soilBefore), QLatin1String(kMoisture.soilAfter),
                             QLatin1String(kMoisture.result)}};
  return RefreshContainerMasses(store, {project, borehole, specimen}, tins,
                                {QStringLiteral("LVHE"), QStringLiteral("LV_HEHAO"), QStringLiteral("LV_HEZHONG"), 3,
                                 QStringLiteral("含水率试验")},
                                said);
}

bool RefreshCrucibles(ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                      QStringList* said) {
  // Goes the same way as the tins, with kIgnition and the crucible table in place of kMoisture and
  // the tin table.
  const ContainerTable crucibles{QStringLiteral("YouJiZhiZSRec"),
                                 {QLatin1String(kIgnition.number), QLatin1String(kIgnition.tare),
                                  QLatin1String(kIgnition.before), QLatin1String(kIgnition.after),
                                  QLatin1String(kIgnition.soilBefore), QLatin1String(kIgnition.soilAfter),
                                  QLatin1String(kIgnition.result)}};
  return RefreshContainerMasses(store, {project, borehole, specimen}, crucibles,
                                {QStringLiteral("GANGUO"), QStringLiteral("GANGUO_HAO"), QStringLiteral("GANGUO_ZHONG"),
                                 2, QStringLiteral("有机质试验")},
                                said);
}

// Each value comes from its own table and can be missing on its own. A missing bottle passes over
// the whole row, a missing calibration keeps only the bottle-and-water mass, and a missing water
// value keeps only the specific gravity of water. A table that cannot be read ends the run before
// any update.
bool RefreshBottles(ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                    QStringList* said) {
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select rowid, SYXH, BZ_BZP_PH, BZ_BZP_WD, BZ_BZP_ZL, BZ_BZP_PZYT, BZ_BZP_YTBZ from "
                              "BiZhongBZPRec where GCSY = ? and ZKBH = ? and SYBH = ? and trim(ifnull(BZ_BZP_PH, '')) <> '' "
                              "order by SYXH, rowid"),
               {project, borehole, specimen}))
    return store.Fail(rs.GetLastError(), QStringLiteral("BiZhongBZPRec"));
  QList<QPair<QString, QVariantList>> updates;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString bottle = rs.GetString(QStringLiteral("BZ_BZP_PH")).trimmed();
    const QString row = QStringLiteral("比重试验:") +
                        RecordRowName(borehole, specimen, rs.GetString(QStringLiteral("SYXH"))) +
                        QStringLiteral("比重瓶%1").arg(bottle);
    const Cell temperature = cellFromVariant(rs.GetFieldValue(QStringLiteral("BZ_BZP_WD")));
    // These start from the stored values, so whatever is not found below is carried through
    // unchanged.
    Cell mass = cellFromVariant(rs.GetFieldValue(QStringLiteral("BZ_BZP_ZL")));
    Cell bottleWater = cellFromVariant(rs.GetFieldValue(QStringLiteral("BZ_BZP_PZYT")));
    Cell water = cellFromVariant(rs.GetFieldValue(QStringLiteral("BZ_BZP_YTBZ")));
    const Cell storedMass = mass, storedBottleWater = bottleWater, storedWater = water;
    // Shared by the three lookups, so each result must be taken out before the next lookup runs.
    double found = 0.0;
    switch (LookupMass(QStringLiteral("BZP"), QStringLiteral("BZP_BH"), QStringLiteral("BZP_ZL"), bottle, &found)) {
      case Lookup::Failed:
        return store.Fail(QStringLiteral("打不开比重瓶的数据库表"), QStringLiteral("BZP"));
      case Lookup::Missing:
        said->append(row + QStringLiteral("不在试验仪器配置表中,保留该次测定的瓶质量和瓶加水质量"));
        // Inside the switch, continue goes on to the next record, while the break of the other
        // cases only leaves the switch.
        continue;
      case Lookup::Found:
        mass = blankUnlessPositive(found);
        break;
    }
    // The calibration and the water's specific gravity are those of the
    // row's temperature; a temperature the tables do not list keeps the
    // values the row was weighed with.
    if (temperature) {
      const QString at = text::shortestText(*temperature);
      switch (LookupCalibration(bottle, *temperature, &found)) {
        case Lookup::Failed:
          return store.Fail(QStringLiteral("打不开瓶+水质量配置表"), QStringLiteral("BZPYT"));
        case Lookup::Missing:
          said->append(row + QStringLiteral("没有%1℃的瓶+水质量标定值,保留该次测定的瓶+水质量").arg(at));
          break;
        case Lookup::Found:
          bottleWater = blankUnlessPositive(found);
          break;
      }
      switch (LookupWater(*temperature, &found)) {
        case Lookup::Failed:
          return store.Fail(QStringLiteral("打不开水比重的数据库表"), QStringLiteral("SHUIBZ"));
        case Lookup::Missing:
          said->append(row + QStringLiteral("的试验温度%1℃不在水比重表中,保留该次测定的水比重").arg(at));
          break;
        case Lookup::Found:
          water = blankUnlessPositive(found);
          break;
      }
    }
    // A row is written and reported only if at least one of the three values differs. Lines about
    // missing entries have been added by then and stay.
    if (sameTaken(mass, storedMass) && sameTaken(bottleWater, storedBottleWater) && sameTaken(water, storedWater)) continue;
    updates.append({QStringLiteral("update BiZhongBZPRec set BZ_BZP_ZL = ?, BZ_BZP_PZYT = ?, BZ_BZP_YTBZ = ? where rowid = ?"),
                    {variantFromCell(mass), variantFromCell(bottleWater), variantFromCell(water), rs.GetFieldValue(0)}});
    // An emptied value is shown as such, so the line does not pass it off as zero.
    auto shown = [](const Cell& c, int decimals) { return c ? text::formatFixed(*c, decimals) : QStringLiteral("(空)"); };
    said->append(row + QStringLiteral("按试验仪器配置表现在的瓶质量%1g、瓶+水质量%2g、水比重%3重新计算")
                           .arg(shown(mass, 3), shown(bottleWater, 3), shown(water, 4)));
  }
  return store.Run(updates, QStringLiteral("BiZhongBZPRec"));
}

void RecalcSpecificGravityRow(CDataGrid* g, int column) {
  if (!g || column < 0) return;
  SgLookups lookups;
  // The lookups go in as functions, so the calculation itself chooses which tables to ask, and
  // with which bottle and temperature.
  lookups.bottle = [](const QString& b, double* m) {
    return LookupMass(QStringLiteral("BZP"), QStringLiteral("BZP_BH"), QStringLiteral("BZP_ZL"), b, m);
  };
  lookups.calibration = [](const QString& b, double t, double* m) { return LookupCalibration(b, t, m); };
  lookups.water = [](double t, double* w) { return LookupWater(t, w); };
  SgRow in{CellOf(g, QStringLiteral("BZ_BZP_WD")),     CellOf(g, QStringLiteral("BZ_BZP_ZL")),
           CellOf(g, QStringLiteral("BZ_BZP_PZYT")),   CellOf(g, QStringLiteral("BZ_BZP_GT")),
           CellOf(g, QStringLiteral("BZ_BZP_PZYTGT")), CellOf(g, QStringLiteral("BZ_BZP_YTBZ")),
           CellOf(g, QStringLiteral("BZ_BZP_YTZL")),   CellOf(g, QStringLiteral("BZ_BZP_BZREC"))};
  const QString where = rowName(g);
  // The calculation says nothing by itself, so the old lines can be retracted between it and
  // report; retracting after report would take the new lines as well.
  const auto out =
      recalcSgRow(in, sgColumn(g->Column(column).DataField()), TextOf(g, QStringLiteral("BZ_BZP_PH")), lookups, where);
  // What was said of the row before goes: the row says anew what holds now.
  RetractMessages(QStringLiteral("比重试验:") + where);
  if (!report(out)) return;
  // Five of the eight cells go back. The temperature and the two weighings with dry soil are
  // readings and stay as typed.
  SetCell(g, QStringLiteral("BZ_BZP_ZL"), out.row.bottleMass);
  SetCell(g, QStringLiteral("BZ_BZP_PZYT"), out.row.bottleWater);
  SetCell(g, QStringLiteral("BZ_BZP_YTBZ"), out.row.waterSg);
  SetCell(g, QStringLiteral("BZ_BZP_YTZL"), out.row.displaced);
  SetCell(g, QStringLiteral("BZ_BZP_BZREC"), out.row.sg);
}

void PrepareMoistureEdit(CDataGrid* g) {
  if (g) g->Column(QLatin1String(kMoisture.number)).SetRetypeIsEdit(true);
}

void PrepareSpecificGravityEdit(CDataGrid* g) {
  if (g) g->Column(QStringLiteral("BZ_BZP_WD")).SetRetypeIsEdit(true);
}

// There are three outcomes: false when the query fails, with *moisture untouched; true with an
// empty cell when there is no record; true with the value at two decimals, as 23.456 gives 23.46.
// A caller must not read an empty cell as a failure.
bool ReadSpecimenMoisture(const Specimen& sp, physcalc::Cell* moisture) {
  CADORecordset w(&formHost().ProjectDb());
  if (!w.Open(QStringLiteral("select HSL_HSLV from HanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?"),
              {formHost().Project().id, sp.borehole, sp.specimen}))
    return false;
  // No moisture result: the rows get none either, rather than 0.00 and a dry density equal to the wet one.
  *moisture = w.IsEOF() ? std::nullopt : physcalc::roundCell(physcalc::cellFromVariant(w.GetFieldValue(0)), 2);
  return true;
}

// The query looks only at the density rows, while the message says that the specimen has no
// moisture result, so call this only once that is known. One row found is enough for one line per
// specimen, and a failed query says nothing.
void TellRingsWithoutMoisture(const Specimen& sp) {
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(
          QStringLiteral("select 1 from MiDuHDRec where GCSY = ? and ZKBH = ? and SYBH = ? and MD_HD_SMD is not null "
                         "and MD_HD_SYHSL is null limit 1"),
          {formHost().Project().id, sp.borehole, sp.specimen}) ||
      rs.IsEOF())
    return;
  OutputMessage(QStringLiteral("密度试验:试样%1-%2没有含水率成果,干密度暂不计算").arg(sp.borehole, sp.specimen));
}

const QString kDensityMoistureTaken = QStringLiteral("MD_HD_SYHSLQZ");
// The ifnull matters because the condition is also used under "not": a null mark compared with -1
// would give null, whose negation is null too, and typed rows would drop out. With it, a moisture
// of 21.5 and a null mark gives 0 = -1, false, and the row counts as typed.
const QString kDensityRowsNotTyped = QStringLiteral("MD_HD_SYHSL is null or ifnull(MD_HD_SYHSLQZ, 0) = -1");

namespace {
// The pane's lines about the typed moistures of a specimen begin with this.
QString typedMoisturePrefix(const Specimen& sp) {
  // Opens differently from the row lines of DensityRowLines, so retracting a row's lines leaves
  // these in place, and the other way round.
  return QStringLiteral("密度试验(环刀试样含水率):试样%1-%2").arg(sp.borehole, sp.specimen);
}
}  // namespace

void TellTypedDensityMoistures(const Specimen& sp, const physcalc::Cell& moisture) {
  // Comes before the test for an empty result, so that lines comparing with a result since removed
  // do not linger.
  RetractMessages(typedMoisturePrefix(sp));
  if (!moisture) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select SYXH, MD_HD_SYHSL from MiDuHDRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                              "not (%1) order by SYXH")
                   .arg(kDensityRowsNotTyped),
               {formHost().Project().id, sp.borehole, sp.specimen}))
    return;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const physcalc::Cell typed = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("MD_HD_SYHSL")));
    // Both values are shown to two decimals, so a gap below half of the last one is no difference:
    // 23.46 against 23.456 is passed over, 23.47 against 23.46 is said.
    if (!typed || std::abs(*typed - *moisture) < 0.005) continue;
    // The arg call binds to the literal alone, before the prefix is joined, so a percent sign in a
    // borehole's name is not taken for a placeholder.
    OutputMessage(typedMoisturePrefix(sp) +
                  QStringLiteral("第%1条记录的含水率%2%是输入的环刀试样含水率,与含水率试验成果%3%不同,保留输入值,干密度按输入值计算")
                      .arg(rs.GetString(QStringLiteral("SYXH")), text::formatFixed(*typed, 2),
                           text::formatFixed(*moisture, 2)));
  }
}

// The result is added only when it exists and differs by the same 0.005 limit as in
// TellTypedDensityMoistures: 25.00 typed against 22.30 names both, 25.00 against 25.00 only the
// typed value.
QString MoistureTypedText(double typed, const physcalc::Cell& result) {
  const QString own = QStringLiteral("含水率%1%是输入的环刀试样含水率,不随含水率试验成果改变").arg(text::formatFixed(typed, 2));
  if (!result || std::abs(typed - *result) < 0.005) return own;
  return own + QStringLiteral("(含水率试验成果为%1%)").arg(text::formatFixed(*result, 2));
}

// Differs from MoistureFromTestText in its closing advice: here the value may be typed over, there
// it is to be changed in the moisture test.
QString MoistureFromProposalText(double moisture) {
  return QStringLiteral("含水率取自本试样的含水率试验成果 %1%,可输入环刀试样自身的含水率")
      .arg(text::formatFixed(moisture, 2));
}

QString MoistureFromTestText(double moisture) {
  return QStringLiteral("含水率取自本试样的含水率试验成果 %1%,请在含水率试验中修改")
      .arg(text::formatFixed(moisture, 2));
}

}  // namespace physforms
