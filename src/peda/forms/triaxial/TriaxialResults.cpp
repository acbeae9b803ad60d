/*
 * Works out again the triaxial results that rest on stored readings and writes them back: shear
 * stresses, after-test volume and density, moisture, strength values and stored curves.
 * RegisterTriaxialResults hands these jobs to storedresults as rules, naming the columns read, the
 * columns written and the function that does the work. The shear and after-test functions first
 * take the stage rows through readStageRows, while the strength and curve functions refit through
 * triaxrebuild. Functions that go row by row collect their updates during the scan, close the
 * recordset and run them together. Mark columns tell where a value came from, so that typed and
 * instrument values are not overwritten.
 */
#include "peda/forms/triaxial/TriaxialResults.h"

#include <QPair>
#include <QVariant>
#include <cmath>
#include <map>

#include "peda/forms/triaxial/TriaxialCurveTypes.h"
#include "peda/forms/triaxial/TriaxialMethod.h"
#include "peda/forms/triaxial/TriaxialRebuild.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormCalc.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace triaxresults {

using storedresults::SpecimenKey;
using triaxcalc::Cell;
using triaxcalc::Method;

namespace {

// %1 takes the pressure without its unit, as the text brings its own kPa; %2 takes the reason
// afterTestVolume gives.
const QString kAfterTestFailed = QStringLiteral("试验后密度表(围压%1kPa):%2");
const QString kTableFailed = QStringLiteral("打不开数据表%1!");

// A table that cannot be read: the pane names it with the database's words,
// and "计 算" shows the box of the record sheets.
bool failedTable(physforms::ResultStore& store, const QString& table, const QString& error) {
  return store.FailSaying(kTableFailed.arg(table), error, table);
}

// A stored number: empty, null and text without a number read as 0.
double storedNumber(const CADORecordset& rs, const QString& field) {
  // Null and a stored 0 look the same in the result, so callers for whom the difference matters
  // ask IsFieldNull first, as the major stress and the change checks do.
  const QVariant v = rs.GetFieldValue(field);
  if (v.isNull()) return 0.0;
  if (v.typeId() == QMetaType::QString) return text::parseLeadingNumber(v.toString().trimmed());
  return v.toDouble();
}

// A result as the record grid stores it: the value of its "%.2f" text.
QVariant asStored(const Cell& c) { return c ? QVariant(physcalc::asWritten(*c, 2)) : QVariant(); }

// The list may be null, which storeAfterTest relies on when its rule passes no list. Empty lines
// are dropped, so callers can hand over a message without testing it.
void noteOnce(QStringList* said, const QString& line) {
  if (said && !line.isEmpty() && !said->contains(line)) said->append(line);
}

// The rows of the method's stage tables a rule rests on.
QList<QPair<QString, QVariant>> ofMethod(Method method) {
  // Used as the row condition of an input: a rule on one method's stage rows then does not rest on
  // the rows the same table holds for the other methods.
  return {{QStringLiteral("SZ_SYFF"), methodDef(method).methodText}};
}

// These are the columns readStageRows takes its dimensions from. A column added there belongs here
// too, or a change to it would not count as a change of the rule's inputs.
QList<storedresults::Input> stageInputs(Method method) {
  QList<storedresults::Input> inputs{
      {QStringLiteral("SanZouMiDu"),
       {QStringLiteral("SZ_SYFF"), QStringLiteral("SZ_MD_WY"), QStringLiteral("SZ_MD_SYZJS"),
        QStringLiteral("SZ_MD_SYZJZ"), QStringLiteral("SZ_MD_SYZJX"), QStringLiteral("SZ_MD_SYGD")},
       ofMethod(method)}};
  // UU has no consolidation rows to rest on; readStageRows leaves that table out for it in the
  // same way.
  if (method != Method::UU)
    inputs.append({QStringLiteral("SanZouGjps"),
                   {QStringLiteral("SZ_SYFF"), QStringLiteral("SZ_GJPS_WY"), QStringLiteral("SZ_GJPS_PSL"),
                    QStringLiteral("SZ_GJPS_GJXCL")},
                   ofMethod(method)});
  return inputs;
}

// The strength values follow the failure readings on the specimen's results
// row, as the curve page gives them from the envelope it fits (none where the
// readings give no envelope); the stored envelope lines follow them where the
// row holds them.
bool storeStrength(physforms::ResultStore& store, Method method, const SpecimenKey& key) {
  // Checks that the results row exists and whether it holds envelope lines, then loads the failure
  // readings, fits the envelope and writes the strength pairs, with the lines added where they
  // were stored before.
  const triaxial::MethodDef& def = methodDef(method);
  const triaxcurves::CurveType& type = triaxcurves::curveTypes(method).front();
  // The method decides which pairs exist: total, effective or both. The same two tests choose the
  // values further down, so the columns selected here match those written.
  QStringList strength;
  if (def.hasTotal()) strength << def.cohesionColumn << def.frictionColumn;
  if (def.hasEffective()) strength << def.effCohesionColumn << def.effFrictionColumn;
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select %1, %2 from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?")
                   .arg(strength.join(QStringLiteral(", ")), type.storedX),
               key.params()))
    return store.Fail(rs.GetLastError(), QStringLiteral("SanZhou"));
  // A specimen without a results row has nothing to bring up to date, which counts as success; no
  // row is added.
  if (rs.IsEOF()) return true;
  // Must be read before Close, as the answer comes from the open row. The x column stands for the
  // whole set of stored lines.
  const bool linesStored = !rs.GetString(type.storedX).trimmed().isEmpty();
  rs.Close();
  triaxrebuild::Readings readings;
  QString error;
  if (!triaxrebuild::loadReadings(store.Db(), method, type, int(key.project), key.borehole, key.specimen, &readings,
                                  &error))
    return store.Fail(error, def.shearTable);
  // Index 0 is the envelope, the same type that front() gave above; the two must stay the same
  // type, since the readings are loaded for one and built for the other.
  const triaxrebuild::Built built = triaxrebuild::build(method, 0, readings);
  storedresults::Values values;
  // As the form stores what the envelope lines give: one decimal, none for a line that is not there.
  const auto stored = [](double v) {
    // strengthOf gives -1 for a line that is absent, so -1 (within 1e-6) and a value that is not
    // finite become null. For example 23.46 is stored as 23.5, while -1 clears the column instead
    // of showing as a result.
    return !std::isfinite(v) || std::fabs(v + 1.0) < 1e-6 ? QVariant() : QVariant(text::roundDecimal(v, 1));
  };
  const triaxrebuild::Strength s = triaxrebuild::strengthOf(method, built.total, built.effective);
  if (def.hasTotal())
    values << QPair<QString, QVariant>{def.cohesionColumn, stored(s.cohesion)}
           << QPair<QString, QVariant>{def.frictionColumn, stored(s.friction)};
  if (def.hasEffective())
    values << QPair<QString, QVariant>{def.effCohesionColumn, stored(s.effCohesion)}
           << QPair<QString, QVariant>{def.effFrictionColumn, stored(s.effFriction)};
  // The lines are refitted only where some were stored already, so a recalculation does not store
  // an envelope for a specimen that had none.
  if (linesStored) values += triaxrebuild::storedColumns(method, type, built);
  return storedresults::SetOnSpecimen(store, QStringLiteral("SanZhou"), values, key);
}

// A stored curve (and the path's failure line) follows the readings it plots.
bool storeCurve(physforms::ResultStore& store, Method method, int typeIndex, const SpecimenKey& key) {
  // typeIndex counts in curveTypes(method) and is used again for build, so it has to be a valid
  // index of this method's list. No range check is made here.
  const triaxcurves::CurveType& type = triaxcurves::curveTypes(method)[typeIndex];
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select %1 from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?").arg(type.storedX),
               key.params()))
    return store.Fail(rs.GetLastError(), QStringLiteral("SanZhou"));
  // A curve that was not stored stays that way: the rule refreshes curves and does not create
  // them. The end-of-rows test comes first, so the field is read only where there is a row.
  if (rs.IsEOF() || rs.GetString(type.storedX).trimmed().isEmpty()) return true;
  rs.Close();
  triaxrebuild::Readings readings;
  QString error;
  if (!triaxrebuild::loadReadings(store.Db(), method, type, int(key.project), key.borehole, key.specimen, &readings,
                                  &error))
    return store.Fail(error, methodDef(method).shearTable);
  // The curves are built afresh from the readings, so the elements stored before are replaced as a
  // whole and not adjusted.
  const triaxrebuild::Built built = triaxrebuild::build(method, typeIndex, readings);
  return storedresults::SetOnSpecimen(store, QStringLiteral("SanZhou"),
                                      triaxrebuild::storedColumns(method, type, built), key);
}

}  // namespace

// Holds a StressSource number for each shear row. Null is read as 0 by storeShearRows.
QString sourceColumn() { return QStringLiteral("SZ_JQ_YLQZ"); }
// Holds -1 where the after-test volume was worked out by the program. A row with a volume but
// without this mark counts as typed.
QString volumeSourceColumn() { return QStringLiteral("SZ_MD_SYTJQZ"); }

// CD leaves the switch and is returned at the end, so every path returns a definition. With no
// default label, a compiler can still warn when a new Method is not handled.
const triaxial::MethodDef& methodDef(Method method) {
  switch (method) {
    case Method::UU: return triaxial::UU();
    case Method::CU: return triaxial::CU();
    case Method::CD: break;
  }
  return triaxial::CD();
}

// Empties *rows first, so nothing of an earlier specimen stays behind. On failure it fills
// *failedTable and *error and returns false; density rows may already be there if the second table
// is the one that failed, so the rows are not for use then. The parameter failedTable hides the
// helper function of that name in here, which is why the callers do the reporting.
bool readStageRows(CADODataBase& db, Method method, const SpecimenKey& key, StageRows* rows, QString* failedTable,
                   QString* error) {
  *rows = StageRows{};
  // The same four values, in this order, fill the placeholders of both selects.
  const QVariantList keys = key.params() + QVariantList{methodDef(method).methodText};
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral(
                   "Select * from SanZouMiDu Where GCSY = ? and ZKBH = ? and SYBH = ? and SZ_SYFF = ? order by rowid"),
               keys)) {
    *failedTable = QStringLiteral("SanZouMiDu");
    *error = rs.GetLastError();
    return false;
  }
  // The values are placed by position, so their order here has to follow the member order of the
  // density row: pressure first, then the three diameter columns, then the height.
  for (; !rs.IsEOF(); rs.MoveNext())
    rows->density.push_back(
        {storedNumber(rs, QStringLiteral("SZ_MD_WY")), storedNumber(rs, QStringLiteral("SZ_MD_SYZJS")),
         storedNumber(rs, QStringLiteral("SZ_MD_SYZJZ")), storedNumber(rs, QStringLiteral("SZ_MD_SYZJX")),
         storedNumber(rs, QStringLiteral("SZ_MD_SYGD"))});
  rs.Close();
  // For UU the consolidation list stays empty, and stageDimensions is called with it that way.
  if (method == Method::UU) return true;
  if (!rs.Open(QStringLiteral(
                   "Select * from SanZouGjps Where GCSY = ? and ZKBH = ? and SYBH = ? and SZ_SYFF = ? order by rowid"),
               keys)) {
    *failedTable = QStringLiteral("SanZouGjPs");
    *error = rs.GetLastError();
    return false;
  }
  for (; !rs.IsEOF(); rs.MoveNext())
    rows->consolidation.push_back({storedNumber(rs, QStringLiteral("SZ_GJPS_WY")),
                                   storedNumber(rs, QStringLiteral("SZ_GJPS_PSL")),
                                   storedNumber(rs, QStringLiteral("SZ_GJPS_GJXCL"))});
  return true;
}

// The functions from here to curveRule give the names the rules are registered under. The method's
// title leads each name, which keeps the rules of the three methods apart.
QString shearRule(Method method) { return methodDef(method).title + QStringLiteral("试验数据"); }
QString afterTestRule() { return triaxial::CD().title + QStringLiteral("试验后密度"); }
QString strengthRule(Method method) { return methodDef(method).title + QStringLiteral("强度指标"); }
// type is an index into curveTypes(method). Index 0, the envelope, is registered under
// strengthRule instead.
QString curveRule(Method method, int type) {
  return methodDef(method).title + triaxcurves::curveTypes(method)[type].caption;
}

namespace {
// The ring coefficient the method's settings row stores (the apparatus chosen for the specimen).
bool readRing(physforms::ResultStore& store, Method method, const SpecimenKey& key, double* ring) {
  *ring = 0.0;
  // With several settings rows the first by rowid counts. With none the coefficient stays 0 and
  // the call still succeeds, so false means only that the table could not be read.
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select SZ_GHXS from SanZouRec where GCSY = ? and ZKBH = ? and SYBH = ? and SZ_SYFF = ? "
                              "order by rowid"),
               key.params() + QVariantList{methodDef(method).methodText}))
    return failedTable(store, QStringLiteral("SanZouRec"), rs.GetLastError());
  if (!rs.IsEOF()) *ring = storedNumber(rs, QStringLiteral("SZ_GHXS"));
  return true;
}

// The inputs of a shear reading as its row stores them.
triaxcalc::ShearInput shearInput(const CADORecordset& rs, Method method) {
  // Pore pressure is taken for CU alone and drainage for CD alone; for the other methods the
  // member keeps its default, even if the row holds a number in that column.
  triaxcalc::ShearInput in;
  in.sigma3 = storedNumber(rs, QStringLiteral("SZ_JQ_WY"));
  in.deformation = storedNumber(rs, QStringLiteral("SZ_JQ_ZXBX"));
  in.ring = storedNumber(rs, QStringLiteral("SZ_JQ_GHDS"));
  if (method == Method::CU) in.pore = storedNumber(rs, QStringLiteral("SZ_JQ_KXSYL"));
  if (method == Method::CD) in.drained = storedNumber(rs, QStringLiteral("SZ_JQ_JQPSL"));
  return in;
}
}  // namespace

// Takes the typed mark off the rows whose reading can give the stress again. Only the mark changes
// here; the stress columns keep their values until storeShearRows works the row out.
bool releaseTypedStresses(physforms::ResultStore& store, Method method, const SpecimenKey& key) {
  const triaxial::MethodDef& def = methodDef(method);
  StageRows stage;
  // The local is called failed and not failedTable, as that name would hide the helper function
  // called with it.
  QString failed, error;
  if (!readStageRows(store.Db(), method, key, &stage, &failed, &error)) return failedTable(store, failed, error);
  double ring = 0.0;
  if (!readRing(store, method, key, &ring)) return false;
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("Select rowid as RID, * from %1 Where GCSY = ? and ZKBH = ? and SYBH = ? and %2 = ?")
                   .arg(def.shearTable, sourceColumn()),
               key.params() << int(StressSource::Typed)))
    return failedTable(store, def.shearTable, rs.GetLastError());
  QList<QPair<QString, QVariantList>> statements;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const triaxcalc::ShearInput in = shearInput(rs, method);
    if (!triaxcalc::present(in.ring)) continue;  // a stress typed without a reading stands
    // An empty cell for null and a number for a stored 0 are different inputs to computeShearRow,
    // so null is tested before storedNumber would turn it into 0.
    const Cell major =
        rs.IsFieldNull(QStringLiteral("SZ_JQ_DYL")) ? Cell() : Cell(storedNumber(rs, QStringLiteral("SZ_JQ_DYL")));
    // The dimensions belong to the row's own confining pressure, so they are worked out again for
    // each row of the scan.
    const triaxcalc::StageDimensions dims = triaxcalc::stageDimensions(stage.density, stage.consolidation, in.sigma3);
    // Only a row its reading gives a stress again is its reading's again.
    if (triaxcalc::computeShearRow(method, in, ring, dims, triaxcalc::Unformed::Keep, major).stressKept) continue;
    statements.append({QStringLiteral("update %1 set %2 = null where rowid = ?").arg(def.shearTable, sourceColumn()),
                       {rs.GetFieldValue(QStringLiteral("RID"))}});
  }
  // The updates go to the table being read, so the recordset is closed before they run.
  rs.Close();
  return store.Run(statements, def.shearTable);
}

// Treats a row in one of three ways. An instrument row is listed in run and left alone. A typed
// row keeps its stress, and its strain and the values resting on the stress are renewed. In other
// rows strain and stresses are worked out from the readings present. run must not be null; its
// lists and count are added to, not reset.
bool storeShearRows(physforms::ResultStore& store, Method method, const SpecimenKey& key, ShearRun* run) {
  const triaxial::MethodDef& def = methodDef(method);
  StageRows stage;
  QString failed, error;
  if (!readStageRows(store.Db(), method, key, &stage, &failed, &error)) return failedTable(store, failed, error);
  double ring = 0.0;
  if (!readRing(store, method, key, &ring)) return false;
  CADORecordset rs(&store.Db());

  const QString table = def.shearTable, mark = sourceColumn();
  if (!rs.Open(QStringLiteral("Select rowid as RID, * from %1 Where GCSY = ? and ZKBH = ? and SYBH = ? "
                              "order by SZ_JQ_WY, SYXH")
                   .arg(table),
               key.params()))
    return failedTable(store, table, rs.GetLastError());
  const bool cu = method == Method::CU, cd = method == Method::CD;
  QList<QPair<QString, QVariantList>> statements;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const triaxcalc::ShearInput in = shearInput(rs, method);
    // A null mark reads as 0. The number is cast without a check, so one outside the enumeration
    // matches neither comparison below and the row is handled as an ordinary reading.
    const StressSource source = static_cast<StressSource>(rs.GetInt(mark, 0));
    if (source == StressSource::Instrument) {
      // Pressure and row number are kept so that the caller can name these rows, for which
      // readingList has the wording.
      run->instrument.push_back({in.sigma3, rs.GetInt(QStringLiteral("SYXH"), 0)});
      continue;
    }
    const triaxcalc::StageDimensions dims = triaxcalc::stageDimensions(stage.density, stage.consolidation, in.sigma3);
    const Cell major =
        rs.IsFieldNull(QStringLiteral("SZ_JQ_DYL")) ? Cell() : Cell(storedNumber(rs, QStringLiteral("SZ_JQ_DYL")));
    // A value is worked out where the row holds the reading it rests on; one
    // given without it (by another program, or before the reading was
    // taken) stands. A typed stress stands too (its strain and what rests on
    // it follow), whoever runs the rule.
    const bool loaded = triaxcalc::present(in.ring);
    const bool typed = source == StressSource::Typed;
    // Run for typed rows as well, since their strain comes from it. The stored major stress goes
    // in, and stressKept in the output tells whether the stress was left as given.
    const triaxcalc::ShearOutput out =
        triaxcalc::computeShearRow(method, in, ring, dims, triaxcalc::Unformed::Keep, major);
    QList<QPair<QString, QVariant>> values;
    // Without a deformation reading the strain column is left out of the update, so a strain given
    // by other means survives even when the stress is worked out again.
    if (triaxcalc::present(in.deformation))
      values << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_ZXYB"), asStored(out.strain)};
    QVariant newMark = rs.GetFieldValue(mark);
    if (typed) {
      // The values follow from the typed major stress, not from the ring reading. The deviator and
      // major stress are not in the list, so what was typed is not touched.
      const triaxcalc::ShearOutput t = triaxcalc::stressesFromTyped(method, in.sigma3, in.pore, major, true);
      if (cu)
        values << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YXXYL"), asStored(t.effectiveMinor)}
               << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YXDYL"), asStored(t.effectiveMajor)}
               << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YLB"), asStored(t.ratio)}
               << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YXYLC"), asStored(t.halfDifference)}
               << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YXYLH"), asStored(t.halfSum)};
      if (cd) values << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YLB"), asStored(t.ratio)};
    } else if (loaded || triaxcalc::present(in.deformation)) {
      // Typed rows raise no messages, and neither do rows holding no reading at all; otherwise
      // each blank row would complain about missing dimensions.
      noteOnce(&run->said, dims.message);
      for (const QString& m : out.messages) noteOnce(&run->said, m);
    }
    if (!typed && loaded) {
      // Where the stress was kept, deviator and major stress stay out of the update, so the kept
      // pair is not replaced.
      if (!out.stressKept)
        values << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YLC"), asStored(out.deviator)}
               << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_DYL"), asStored(out.major)};
      // The effective values are written even when the stress was kept, as they depend on the pore
      // pressure too and must follow a change of it.
      if (cu)
        values << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YXXYL"), asStored(out.effectiveMinor)}
               << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YXDYL"), asStored(out.effectiveMajor)}
               << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YLB"), asStored(out.ratio)}
               << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YXYLC"), asStored(out.halfDifference)}
               << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YXYLH"), asStored(out.halfSum)};
      // For CD the ratio and volumetric strain go with a newly worked stress only; with a kept
      // stress both columns stay as they are.
      if (cd && !out.stressKept)
        values << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_YLB"), asStored(out.ratio)}
               << QPair<QString, QVariant>{QStringLiteral("SZ_JQ_TYB"), asStored(out.volumetricStrain)};
    }
    // A row that stays as stored is not written.
    QStringList sets;
    // Parameters are appended in step with sets, one for each placeholder, and the row id goes in
    // last for the where clause. Changing one list without the other would shift values into the
    // wrong columns.
    QVariantList params;
    bool changes = false;
    for (const auto& [column, value] : values) {
      sets << column + QStringLiteral(" = ?");
      params << value;
      // A column differs if just one side is null, or if the numbers differ. Values were already
      // brought to two decimals by asStored, so exact comparison works: a result of 12.346 becomes
      // 12.35 and equals a stored 12.35. One difference is enough to write the row's whole list.
      changes = changes || rs.IsFieldNull(column) != value.isNull() ||
                (!value.isNull() && storedNumber(rs, column) != value.toDouble());
    }
    if (newMark.isNull() != rs.IsFieldNull(mark)) {
      sets << mark + QStringLiteral(" = ?");
      params << newMark;
      changes = true;
    }
    if (!changes) continue;
    params << rs.GetFieldValue(QStringLiteral("RID"));
    statements.append(
        {QStringLiteral("update %1 set %2 where rowid = ?").arg(table, sets.join(QLatin1Char(','))), params});
  }
  rs.Close();
  // Counts the rows due for an update, added before they are run; the return value tells whether
  // the run succeeded.
  run->written += int(statements.size());
  return store.Run(statements, table);
}

// Works only on CD rows of the after-test density table. Each row's volume and density come from
// its mass, the dimensions of its stage and the largest shear drainage at its pressure.
bool storeAfterTest(physforms::ResultStore& store, const SpecimenKey& key, QStringList* said) {
  StageRows stage;
  QString failed, error;
  if (!readStageRows(store.Db(), Method::CD, key, &stage, &failed, &error)) return failedTable(store, failed, error);
  CADORecordset rs(&store.Db());
  // Drainage is read once for the whole specimen, all pressures together; maxShearDrainage is then
  // given the pressure of each density row.
  std::vector<triaxcalc::DrainageReading> drainage;
  if (!rs.Open(
          QStringLiteral("Select SZ_JQ_WY, SZ_JQ_JQPSL from SanZouGjPsJq Where GCSY = ? and ZKBH = ? and SYBH = ?"),
          key.params()))
    return failedTable(store, QStringLiteral("SanZouGjPsJq"), rs.GetLastError());
  for (; !rs.IsEOF(); rs.MoveNext())
    drainage.push_back({storedNumber(rs, QStringLiteral("SZ_JQ_WY")), storedNumber(rs, QStringLiteral("SZ_JQ_JQPSL"))});
  rs.Close();
  if (!rs.Open(QStringLiteral("Select rowid as RID, * from SanZouMiDu1 Where GCSY = ? and ZKBH = ? and SYBH = ? and "
                              "SZ_SYFF = ? order by rowid"),
               key.params() + QVariantList{triaxial::CD().methodText}))
    return failedTable(store, QStringLiteral("SanZouMiDu1"), rs.GetLastError());
  QList<QPair<QString, QVariantList>> statements;
  const QString mark = volumeSourceColumn();
  for (; !rs.IsEOF(); rs.MoveNext()) {
    // A volume typed stands; one the program worked out follows its stage.
    const bool worked = rs.GetInt(mark, 0) == -1;
    const double mass = storedNumber(rs, QStringLiteral("SZ_MD_SYZL"));
    // A volume without the mark was typed, so the row is left alone. A row with neither mark nor
    // volume goes on, which is how a volume is worked out for the first time.
    if (!worked && triaxcalc::present(storedNumber(rs, QStringLiteral("SZ_MD_SYTJ")))) continue;
    QVariant volume, density, newMark;
    // Three cases follow. With a mass, volume and density are worked out and marked. Without a
    // mass but with the mark, all three stay null and so are cleared. Without either, the row is
    // skipped.
    if (triaxcalc::present(mass)) {
      const double pressure = storedNumber(rs, QStringLiteral("SZ_MD_WY"));
      const triaxcalc::StageDimensions dims = triaxcalc::stageDimensions(stage.density, stage.consolidation, pressure);
      const triaxcalc::AfterTestOutcome out =
          triaxcalc::afterTestVolume(mass, 0.0, dims, triaxcalc::maxShearDrainage(drainage, pressure));
      noteOnce(said, dims.message);
      // chopped(3) takes the last three characters off the legend text, since the message writes
      // the unit itself.
      if (!out.message.isEmpty())
        noteOnce(said, kAfterTestFailed.arg(triaxcurves::legendText(pressure).chopped(3), out.message));
      // If no volume could be formed, an empty result goes in as null and replaces the old number;
      // the mark is set all the same, so the row is worked out again next time.
      volume = asStored(out.volume);
      density = asStored(out.density);
      newMark = -1;
    } else if (!worked) {
      continue;  // no mass: nothing to work out
    }
    // A mass cleared takes the volume and density worked out from it along.
    const auto differs = [&](const QString& column, const QVariant& v) {
      return rs.IsFieldNull(column) != v.isNull() || (!v.isNull() && storedNumber(rs, column) != v.toDouble());
    };
    if (!differs(QStringLiteral("SZ_MD_SYTJ"), volume) && !differs(QStringLiteral("SZ_MD_MD"), density) &&
        rs.IsFieldNull(mark) == newMark.isNull())
      continue;
    statements.append(
        {QStringLiteral("update SanZouMiDu1 set SZ_MD_SYTJ = ?, SZ_MD_MD = ?, %1 = ? where rowid = ?").arg(mark),
         {volume, density, newMark, rs.GetFieldValue(QStringLiteral("RID"))}});
  }
  rs.Close();
  return store.Run(statements, QStringLiteral("SanZouMiDu1"));
}

// Holds -1 where the soil masses were typed and the masses with the tin follow from them;
// otherwise the weighings with the tin lead.
QString massesTypedColumn() { return QStringLiteral("SZ_HSL_ZLQZ"); }
QString moistureRule() { return QStringLiteral("三轴试验含水率"); }

// Completes each moisture row in the direction its source demands, then derives the moisture. For
// example a tin of 20.00 with 75.50 wet and 65.00 dry gives soil masses of 55.50 and 45.00, and a
// moisture of 10.50 / 45.00 * 100 = 23.33.
bool storeMoistureRows(physforms::ResultStore& store, const SpecimenKey& key) {
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select rowid, SZ_HSL_HZL, SZ_HSL_HZST, SZ_HSL_HZGT, SZ_HSL_ST, SZ_HSL_GT, SZ_HSL_HSL, %1 "
                              "from SanZouHsl where GCSY = ? and ZKBH = ? and SYBH = ? order by rowid")
                   .arg(massesTypedColumn()),
               key.params()))
    return failedTable(store, QStringLiteral("SanZouHsl"), rs.GetLastError());
  // Every worked value passes through here, so masses are rounded before the moisture is formed
  // from them and the stored moisture agrees with the stored masses.
  const auto round2 = [](const Cell& c) { return physcalc::blankUnlessPositive(physcalc::roundCell(c, 2)); };
  const auto given = [](const Cell& c) { return c && triaxcalc::present(*c); };
  QList<QPair<QString, QVariantList>> statements;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    // Reads by position in the select: 0 is the row id, 1 the tin, 2 and 3 the wet and dry masses
    // with the tin, 4 and 5 the soil masses, 6 the moisture. Reordering the select means
    // renumbering the calls.
    const auto cell = [&](int i) { return physcalc::cellFromVariant(rs.GetFieldValue(i)); };
    const Cell tare = cell(1);
    triaxcalc::MoistureRow r{tare, cell(2), cell(3), cell(4), cell(5), cell(6)};
    // A copy from before the work, against which the end of the loop decides whether the row has
    // to be written.
    const triaxcalc::MoistureRow stored = r;
    // A row without any mass keeps the moisture it holds (typed, or brought
    // in by an interface file without its weighings).
    if (!given(r.wetWithTin) && !given(r.dryWithTin) && !given(r.wet) && !given(r.dry)) continue;
    // Both helpers give an empty cell when the tin or the other mass is missing. That empty cell
    // replaces what the row held, so a derived mass does not outlive the numbers it came from.
    const auto plus = [&](const Cell& soil) { return given(soil) && given(tare) ? round2(*tare + *soil) : Cell(); };
    const auto minus = [&](const Cell& withTin) { return given(withTin) && given(tare) ? round2(*withTin - *tare) : Cell(); };
    // Soil masses with no weighing with the tin beside them were given as
    // they stand (typed, or written by another program), marked or not.
    const bool typed = rs.GetInt(massesTypedColumn(), 0) == -1 || (!given(r.wetWithTin) && !given(r.dryWithTin));
    if (typed) {
      // The soil masses were typed: the masses with the tin follow them and the tin's mass.
      r.wetWithTin = plus(r.wet);
      r.dryWithTin = plus(r.dry);
    } else {
      // The masses with the tin are the readings: the soil's are the tin's mass less.
      r.wet = minus(r.wetWithTin);
      r.dry = minus(r.dryWithTin);
    }
    // The moisture is relative to the dry soil. Both masses must be given, which also keeps an
    // empty dry cell from being read in the division.
    r.moisture = given(r.wet) && given(r.dry) ? round2((*r.wet - *r.dry) / *r.dry * 100.0) : Cell();
    // Two empty cells are the same and an empty one differs from a number. The small tolerance
    // keeps rounding noise in the doubles from causing a write.
    const auto same = [](const Cell& a, const Cell& b) { return a.has_value() == b.has_value() && (!a || std::fabs(*a - *b) < 1e-9); };
    if (same(r.wetWithTin, stored.wetWithTin) && same(r.dryWithTin, stored.dryWithTin) && same(r.wet, stored.wet) &&
        same(r.dry, stored.dry) && same(r.moisture, stored.moisture))
      continue;
    statements.append({QStringLiteral("update SanZouHsl set SZ_HSL_HZST = ?, SZ_HSL_HZGT = ?, SZ_HSL_ST = ?, SZ_HSL_GT = ?, "
                                      "SZ_HSL_HSL = ? where rowid = ?"),
                       {physcalc::variantFromCell(r.wetWithTin), physcalc::variantFromCell(r.dryWithTin),
                        physcalc::variantFromCell(r.wet), physcalc::variantFromCell(r.dry),
                        physcalc::variantFromCell(r.moisture), rs.GetFieldValue(0)}});
  }
  rs.Close();
  return store.Run(statements, QStringLiteral("SanZouHsl"));
}

// The map sorts the stages by rising pressure, while the numbers of a stage keep the order they
// came in. Readings (200, 3), (100, 1), (100, 4) give stage 100 with 1 and 4, then stage 200 with
// 3. An empty list gives an empty text.
QString readingList(const std::vector<Reading>& readings) {
  std::map<double, QStringList> byStage;
  for (const Reading& r : readings) byStage[r.pressure] << QString::number(r.number);
  QStringList parts;
  for (const auto& [pressure, numbers] : byStage)
    parts << QStringLiteral("围压%1kPa序号%2")
                 .arg(triaxcalc::messagePressure(pressure), numbers.join(QStringLiteral("、")));
  return parts.join(QStringLiteral(","));
}

// Registers one moisture rule for all methods, then for each method the shear rule, the strength
// rule and one rule for each further curve type, with the after-test rule for CD. Inputs and
// writes are plain column lists kept by hand beside the work functions, so a change to what a
// function reads or stores has to be made here as well.
void RegisterTriaxialResults() {
  {
    // The moisture rows of every method and stage: one table, one rule.
    const QStringList weighings{QStringLiteral("SZ_HSL_HZL"), QStringLiteral("SZ_HSL_HZST"), QStringLiteral("SZ_HSL_HZGT"),
                                QStringLiteral("SZ_HSL_ST"),  QStringLiteral("SZ_HSL_GT"),   massesTypedColumn()};
    storedresults::Rule moisture;
    moisture.name = moistureRule();
    moisture.table = QStringLiteral("SanZouHsl");
    // The masses appear among both inputs and writes, because which of them are readings and which
    // are derived depends on the row.
    moisture.inputs = {{QStringLiteral("SanZouHsl"), weighings}};
    moisture.writes = {{QStringLiteral("SanZouHsl"),
                        {QStringLiteral("SZ_HSL_HZST"), QStringLiteral("SZ_HSL_HZGT"), QStringLiteral("SZ_HSL_ST"),
                         QStringLiteral("SZ_HSL_GT"), QStringLiteral("SZ_HSL_HSL")}}};
    moisture.work = storeMoistureRows;
    storedresults::Register(moisture);
  }
  for (const Method method : {Method::UU, Method::CU, Method::CD}) {
    const triaxial::MethodDef& def = methodDef(method);
    const QString shear = def.shearTable;
    const auto column = [](const char* c) { return QString::fromLatin1(c); };

    storedresults::Rule rows;
    rows.name = shearRule(method);
    rows.table = shear;
    // The source mark is an input like the readings, so releasing a typed stress counts as a
    // change and lets the rule work the row out.
    QStringList readings{column("SZ_JQ_WY"), column("SZ_JQ_ZXBX"), column("SZ_JQ_GHDS"), sourceColumn()};
    if (method == Method::CU) readings << column("SZ_JQ_KXSYL");
    if (method == Method::CD) readings << column("SZ_JQ_JQPSL");
    rows.inputs = QList<storedresults::Input>{{shear, readings}} + stageInputs(method);
    rows.inputs.append({QStringLiteral("SanZouRec"), {column("SZ_SYFF"), column("SZ_GHXS")}, ofMethod(method)});
    // The rows in their order, the failure marks, and the stage's density beside its dimensions.
    rows.inputs.append({shear, {column("SYXH"), column("SZ_JQ_SFFZ"), column("SZ_JQ_SYCY")}});
    rows.inputs.append({QStringLiteral("SanZouMiDu"), {column("SZ_MD_MD"), column("SZ_MD_STZL")}, ofMethod(method)});
    // These are the result columns storeShearRows puts into its updates for the method; the two
    // lists have to stay in step.
    QStringList worked{column("SZ_JQ_ZXYB"), column("SZ_JQ_YLC"), column("SZ_JQ_DYL")};
    if (method == Method::CU)
      worked << column("SZ_JQ_YXXYL") << column("SZ_JQ_YXDYL") << column("SZ_JQ_YLB") << column("SZ_JQ_YXYLC")
             << column("SZ_JQ_YXYLH");
    if (method == Method::CD) worked << column("SZ_JQ_YLB") << column("SZ_JQ_TYB");
    rows.writes = {{shear, worked}};
    // The method is captured by value because the rule is called after the loop variable is gone.
    // The run's messages and counts are dropped here; a caller that wants them calls
    // storeShearRows itself.
    rows.work = [method](physforms::ResultStore& store, const SpecimenKey& key) {
      ShearRun run;
      return storeShearRows(store, method, key, &run);
    };
    storedresults::Register(rows);

    if (method == Method::CD) {
      storedresults::Rule after;
      after.name = afterTestRule();
      after.table = QStringLiteral("SanZouMiDu1");
      after.inputs = QList<storedresults::Input>{{QStringLiteral("SanZouMiDu1"),
                                                  {column("SZ_SYFF"), column("SZ_MD_WY"), column("SZ_MD_SYZL"),
                                                   column("SZ_MD_SYTJ"), volumeSourceColumn()},
                                                  ofMethod(method)},
                                                 {shear, {column("SZ_JQ_WY"), column("SZ_JQ_JQPSL")}}} +
                     stageInputs(method);
      after.inputs.append({QStringLiteral("SanZouMiDu"), {column("SZ_MD_MD"), column("SZ_MD_STZL")}, ofMethod(method)});
      // The mark is listed with the results, since storeAfterTest sets it with a worked volume and
      // clears it when the mass goes.
      after.writes = {{QStringLiteral("SanZouMiDu1"), {column("SZ_MD_SYTJ"), column("SZ_MD_MD"), volumeSourceColumn()}}};
      after.work = [](physforms::ResultStore& store, const SpecimenKey& key) {
        return storeAfterTest(store, key, nullptr);
      };
      storedresults::Register(after);
    }

    // The failure readings: the Mohr circles of the envelope and the path's failure line.
    const QList<QPair<QString, QVariant>> failure{{column("SZ_JQ_SFFZ"), -1}, {column("SZ_JQ_SYCY"), -1}};
    QStringList circles{column("SZ_JQ_WY"), column("SZ_JQ_DYL"), column("SZ_JQ_SFFZ"), column("SZ_JQ_SYCY")};
    // For CU the pore pressure is needed because the effective circles rest on it.
    if (method == Method::CU) circles << column("SZ_JQ_KXSYL");
    else circles << column("SZ_JQ_ZXYB");  // orders two failure readings of one stage

    storedresults::Rule strength;
    strength.name = strengthRule(method);
    strength.table = QStringLiteral("SanZhou");
    strength.inputs = {{shear, circles, failure}};
    if (method != Method::CU) strength.inputs.append({shear, {column("SZ_JQ_ZXYB")}});
    {
      const triaxcurves::CurveType& envelope = triaxcurves::curveTypes(method).front();
      QStringList written;
      if (def.hasTotal()) written << def.cohesionColumn << def.frictionColumn;
      if (def.hasEffective()) written << def.effCohesionColumn << def.effFrictionColumn;
      // A Built without readings is enough here, as only the column names are wanted and not the
      // values. Taking them from storedColumns keeps this list equal to what storeStrength writes;
      // entries without a column name are passed over.
      for (const auto& [c, v] : triaxrebuild::storedColumns(method, envelope, triaxrebuild::Built{}))
        if (!c.isEmpty()) written << c;
      strength.writes = {{QStringLiteral("SanZhou"), written}};
    }
    strength.work = [method](physforms::ResultStore& store, const SpecimenKey& key) {
      return storeStrength(store, method, key);
    };
    storedresults::Register(strength);

    const QVector<triaxcurves::CurveType>& types = triaxcurves::curveTypes(method);
    // Starts at 1 because type 0 is the envelope, which the strength rule above already refits.
    for (int t = 1; t < types.size(); ++t) {
      storedresults::Rule curve;
      curve.name = curveRule(method, t);
      curve.table = QStringLiteral("SanZhou");
      curve.inputs = {{shear,
                       {column("SZ_JQ_WY"), column("SZ_JQ_SYCY"), types[t].xColumn, types[t].yColumn},
                       {{column("SZ_JQ_SYCY"), -1}}}};
      // The stress path also stores a failure line, which comes from the failure readings, so it
      // rests on the same columns as the envelope's circles.
      if (types[t].kind == triaxcurves::ChartKind::StressPath) curve.inputs.append({shear, circles, failure});
      QStringList written;
      for (const auto& [c, v] : triaxrebuild::storedColumns(method, types[t], triaxrebuild::Built{}))
        if (!c.isEmpty()) written << c;
      curve.writes = {{QStringLiteral("SanZhou"), written}};
      // t is captured by value with the method, so each rule keeps its own curve index when the
      // loop moves on.
      curve.work = [method, t](physforms::ResultStore& store, const SpecimenKey& key) {
        return storeCurve(store, method, t, key);
      };
      storedresults::Register(curve);
    }
  }
}

}  // namespace triaxresults
