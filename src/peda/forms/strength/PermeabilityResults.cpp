/*
 * Keeps the stored permeability coefficients in step with the readings they rest on, with the
 * database rows as the only state the functions share. RegisterPermeabilityResults hands
 * storedresults two determination rules and one average rule. WorkDeterminations reads the summary
 * row and the readings, has permrow work each row out and writes the k20 values that WorkAverages
 * then reads. RetakeApparatus and RetakeWaterRatios change only what the coefficients are worked
 * out from, so the rules must run after them. The work goes direction by direction for one
 * specimen, and the first database failure ends it with false.
 */
#include "peda/forms/strength/PermeabilityResults.h"

#include <QSet>
#include <cmath>

#include "peda/forms/strength/PermeabilityRow.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormCalc.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace permresults {

namespace {
// Used for writes, error reports and the rules; the select statements below spell the table name
// out themselves, so a rename has to reach both.
const QString kPermSummaryTable = QStringLiteral("ShenTou");
// These texts are data as well as labels: they are bound to SYXM to find a pair's rows, so another
// wording would match nothing already stored.
const QString kPermDirectionNames[2] = {QStringLiteral("垂直"), QStringLiteral("水平")};
// Index 0 is the falling head, as methodName picks it. The text is stored in STXSFF and compared
// exactly by WorkAverages, so it cannot be reworded without changing the stored marks.
const QString kPermMethodNames[2] = {QStringLiteral("变水头"), QStringLiteral("常水头")};
// The texts are filled by one arg call with several strings, which replaces all places in a single
// pass; a borehole name that itself contains %1 is then left alone.
const QString kStandpipeRetaken = QStringLiteral("变水头渗透试验:试样%1-%2(%3)已按仪器%4当前的测压管断面积%5cm²重新计算");
const QString kStandpipeGone = QStringLiteral("变水头渗透试验:试样%1-%2(%3)的仪器%4在仪器表中没有测压管断面积,渗透系数已清除");
const QString kConstantRetaken =
    QStringLiteral("常水头渗透试验:试样%1-%2(%3)已按仪器%4当前的试样面积%5cm²和测压管间距%6cm重新计算");
const QString kWaterRetaken = QStringLiteral("%1渗透试验:试样%2-%3(%4)已按水的动力粘滞系数表当前的数值重新取用ηT/η20(第%5次测定)");

QString recordTable(Method m) { return m == Method::FallingHead ? QStringLiteral("ShenTouBST") : QStringLiteral("ShenTouCST"); }
Method otherMethod(Method m) { return m == Method::FallingHead ? Method::ConstantHead : Method::FallingHead; }
QString methodName(Method m) { return kPermMethodNames[m == Method::FallingHead ? 0 : 1]; }
// The same constants permrow formats each coefficient with, so an average is rounded like its
// determinations.
int places(Method m) { return m == Method::FallingHead ? permrow::kFallingHeadPlaces : permrow::kConstantHeadPlaces; }
// Serves both as the select list and as the keys of the permrow::Row, which keeps the two from
// drifting apart.
const QStringList& rowFields(Method m) {
  return m == Method::FallingHead ? permrow::fallingHeadFields() : permrow::constantHeadFields();
}
// Four values are bound in this order: key.params() fills the first three and the direction,
// appended by the caller, the last.
QString pairWhere() { return QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ? and SYXM = ?"); }

// A stored number as the form's boxes show it: empty for none.
QString boxText(const QVariant& v) {
  // Null and blank both become empty text, which permrow takes as a missing height, area or
  // distance; a stored 0 is not blank and goes on as a number.
  if (v.isNull() || v.toString().trimmed().isEmpty()) return {};
  bool number = false;
  const double d = v.toString().trimmed().toDouble(&number);
  return number ? text::shortestText(d) : v.toString().trimmed();
}

// The row as the changes leave it, each column once.
storedresults::Values lastChanges(const permrow::Outcome& outcome) {
  storedresults::Values values;
  QSet<QString> seen;
  // Walking from the end lets the last change of a column win, and prepending restores the order.
  // With JZXS, STXS20, STXS, STXS20 all cleared in turn, as when temperature and header are both
  // missing, the result is JZXS, STXS, STXS20.
  for (int i = static_cast<int>(outcome.changes.size()) - 1; i >= 0; --i) {
    const permrow::Change& c = outcome.changes[i];
    if (seen.contains(c.field)) continue;
    seen.insert(c.field);
    values.prepend({c.field, c.value});
  }
  return values;
}

// How many determinations of `method` the pair holds (*count). False after store.Fail.
bool countDeterminations(physforms::ResultStore& store, const storedresults::SpecimenKey& key, Method method,
                         const QString& direction, qint64* count) {
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select count(*) from %1 where %2").arg(recordTable(method), pairWhere()),
               key.params() << direction))
    return store.Fail(rs.GetLastError(), recordTable(method));
  *count = rs.IsEOF() ? 0 : rs.GetFieldValue(0).toLongLong();
  return true;
}
}  // namespace

QString DifferencesTypedColumn() { return QStringLiteral("SWCHQZ"); }
QString AverageMethodColumn() { return QStringLiteral("STXSFF"); }

std::optional<double> StandpipeArea(CADODataBase& config, int configSet, const QString& apparatus) {
  if (apparatus.trimmed().isEmpty()) return std::nullopt;
  CADORecordset rs(&config);
  // A query that fails gives the same answer as an apparatus that is not listed.
  if (!rs.Open(QStringLiteral("Select BST_CYGDMJ from BSTSTSYYQ where PZBZ = ? and BST_YQH = ?"),
               {configSet, apparatus.trimmed()}) ||
      rs.IsEOF())
    return std::nullopt;
  // Testing for not greater than zero, instead of for zero or less, also turns away NaN, and text
  // that is no number reads as 0.
  const QVariant a = rs.GetFieldValue(QStringLiteral("BST_CYGDMJ"));
  // An apparatus without a standpipe area computes nothing, as an unlisted one.
  if (a.isNull() || !(a.toDouble() > 0.0)) return std::nullopt;
  return a.toDouble();
}

QVector<permcalc::ViscosityRow> WaterTable(CADODataBase& config, int configSet) {
  QVector<permcalc::ViscosityRow> table;
  CADORecordset rs(&config);
  // The query sets no order, so a user of the table may not count on rising temperatures. A failed
  // query gives an empty table.
  if (!rs.Open(QStringLiteral("Select SHUI_WD, SHUI_DLNZXSB from SNZXS where PZBZ = ? and SHUI_WD is not null and "
                              "SHUI_DLNZXSB is not null"),
               {configSet}))
    return table;
  for (; !rs.IsEOF(); rs.MoveNext())
    table.append({rs.GetDouble(QStringLiteral("SHUI_WD"), 0.0), rs.GetDouble(QStringLiteral("SHUI_DLNZXSB"), 0.0)});
  return table;
}

// Only the changes of each outcome are used; its messages are not passed on from here.
bool WorkDeterminations(physforms::ResultStore& store, const storedresults::SpecimenKey& key, Method method) {
  const QString table = recordTable(method);
  const bool falling = method == Method::FallingHead;
  for (const QString& direction : kPermDirectionNames) {
    // A pair without a summary row has no apparatus, height or area.
    CADORecordset header(&store.Db());
    if (!header.Open(QStringLiteral("select %1 from ShenTou where %2")
                         .arg(falling ? QStringLiteral("YQBH, SYGD, SYMJ, CYGDMJ") : QStringLiteral("SYMJ, CYGJQ"),
                              pairWhere()),
                     key.params() << direction))
      return store.Fail(header.GetLastError(), kPermSummaryTable);
    // Declared inside the loop so that nothing of the vertical pair's setup carries over to the
    // horizontal one.
    QString apparatus;
    permrow::FallingHeadSetup fallingSetup;
    permrow::ConstantHeadSetup constantSetup;
    if (!header.IsEOF() && falling) {
      apparatus = header.GetString(QStringLiteral("YQBH")).trimmed();
      const QVariant standpipe = header.GetFieldValue(QStringLiteral("CYGDMJ"));
      if (!standpipe.isNull() && standpipe.toDouble() > 0.0) fallingSetup.standpipeArea = standpipe.toDouble();
      fallingSetup.height = boxText(header.GetFieldValue(QStringLiteral("SYGD")));
      fallingSetup.area = boxText(header.GetFieldValue(QStringLiteral("SYMJ")));
    } else if (!header.IsEOF()) {
      // The order must match the members, area before tap distance: both are strings, so the
      // compiler would not notice a swap.
      constantSetup = {boxText(header.GetFieldValue(QStringLiteral("SYMJ"))),
                       boxText(header.GetFieldValue(QStringLiteral("CYGJQ")))};
    }
    fallingSetup.noApparatus = apparatus.isEmpty();
    header.Close();
    CADORecordset rs(&store.Db());
    // SWCHQZ is no part of rowFields and belongs to the constant head alone, hence the separate
    // column. Exactly -1 means the differences were typed; any other value lets the levels decide
    // them.
    const QString marks = falling ? QString() : QStringLiteral(", ") + DifferencesTypedColumn();
    // rowid must stay the first column, as the update below takes it from field 0 to address
    // exactly the row that was read.
    if (!rs.Open(QStringLiteral("select rowid, %1%2 from %3 where %4 order by SYXH")
                     .arg(rowFields(method).join(QStringLiteral(", ")), marks, table, pairWhere()),
                 key.params() << direction))
      return store.Fail(rs.GetLastError(), table);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      permrow::Row row;
      for (const QString& f : rowFields(method)) row.insert(f, rs.GetFieldValue(f));
      // The viscosity ratio the row took when its temperature was typed (or
      // 计算 gave it) stands: the water table is not read here.
      const permrow::Outcome outcome =
          falling ? permrow::fallingHeadRecalc(row, fallingSetup, {}, permrow::RatioSource::Taken)
                  : permrow::constantHeadWhole(row, constantSetup, rs.GetInt(DifferencesTypedColumn(), 0) == -1);
      if (!storedresults::SetWhereDiffers(store, table, lastChanges(outcome), QStringLiteral("rowid = ?"),
                                          {rs.GetFieldValue(0)}))
        return false;
    }
  }
  return true;
}

// Works for one method at a time and may leave the pair to the other. The mark in STXSFF decides:
// determinations of this method take over an empty mark, their own mark, or the other method's
// mark once its determinations are gone. An average typed in the summary is therefore replaced as
// soon as the pair has determinations.
bool WorkAverages(physforms::ResultStore& store, const storedresults::SpecimenKey& key, Method method) {
  const QString table = recordTable(method);
  const QString own = methodName(method), other = methodName(otherMethod(method));
  for (const QString& direction : kPermDirectionNames) {
    CADORecordset summary(&store.Db());
    if (!summary.Open(QStringLiteral("select %1 from ShenTou where %2").arg(AverageMethodColumn(), pairWhere()),
                      key.params() << direction))
      return store.Fail(summary.GetLastError(), kPermSummaryTable);
    // Without a summary row there is nowhere to keep an average; none is created.
    if (summary.IsEOF()) continue;
    const QString averageOf = summary.GetString(AverageMethodColumn()).trimmed();
    summary.Close();
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select STXS20 from %1 where %2 order by SYXH").arg(table, pairWhere()),
                 key.params() << direction))
      return store.Fail(rs.GetLastError(), table);
    QStringList texts;
    // Each row adds an entry even when it has no k20, so a list that is not empty means that
    // determinations exist, not that one of them has a coefficient.
    for (; !rs.IsEOF(); rs.MoveNext()) texts << rs.GetString(QStringLiteral("STXS20"));
    rs.Close();
    storedresults::Values values;
    if (!texts.isEmpty()) {
      // The other method's average stands while its determinations do.
      if (averageOf == other) {
        qint64 others = 0;
        if (!countDeterminations(store, key, otherMethod(method), direction, &others)) return false;
        if (others > 0) continue;
      }
      // The average is formatted first and then read back as a number, so STXS holds the rounded
      // value and not the full one.
      const std::optional<double> average =
          permcalc::coefficientValue(permcalc::averageCoefficient(texts, places(method)));
      // The mark is set even when no average results, so the pair still counts as this method's
      // and is emptied when its last determination goes.
      values = {{QStringLiteral("STXS"), average ? QVariant(*average) : QVariant()},
                {AverageMethodColumn(), QVariant(own)}};
    } else if (averageOf == own) {
      // The determinations all gone take their average along.
      values = {{QStringLiteral("STXS"), QVariant()}, {AverageMethodColumn(), QVariant()}};
    } else {
      continue;  // typed in the summary, or the other method's: it stands
    }
    if (!storedresults::SetWhereDiffers(store, kPermSummaryTable, values, pairWhere(), key.params() << direction))
      return false;
  }
  return true;
}

bool RetakeApparatus(physforms::ResultStore& store, CADODataBase& config, int configSet,
                     const storedresults::SpecimenKey& key, Method method, QStringList* said) {
  const bool falling = method == Method::FallingHead;
  for (const QString& direction : kPermDirectionNames) {
    qint64 determinations = 0;
    if (!countDeterminations(store, key, method, direction, &determinations)) return false;
    // The number in YQBH is looked up in the table of `method`, so a pair without determinations
    // of that method must be passed over: its number may belong to the other method's apparatus.
    if (determinations == 0) continue;
    CADORecordset header(&store.Db());
    if (!header.Open(QStringLiteral("select YQBH, SYMJ, CYGJQ, CYGDMJ from ShenTou where %1").arg(pairWhere()),
                     key.params() << direction))
      return store.Fail(header.GetLastError(), kPermSummaryTable);
    if (header.IsEOF()) continue;
    const QString apparatus = header.GetString(QStringLiteral("YQBH")).trimmed();
    const QVariant storedArea = header.GetFieldValue(QStringLiteral("SYMJ"));
    const QVariant storedDistance = header.GetFieldValue(QStringLiteral("CYGJQ"));
    const QVariant storedStandpipe = header.GetFieldValue(QStringLiteral("CYGDMJ"));
    header.Close();
    if (apparatus.isEmpty()) continue;
    // Two nulls are equal and a null differs from any number; the tolerance keeps floating-point
    // noise from being reported as a changed apparatus.
    const auto differs = [](const QVariant& stored, const QVariant& now) {
      return stored.isNull() != now.isNull() || (!now.isNull() && std::abs(stored.toDouble() - now.toDouble()) > 1e-9);
    };
    storedresults::Values values;
    QString line;
    if (falling) {
      CADORecordset rs(&config);
      if (!rs.Open(QStringLiteral("Select BST_CYGDMJ from BSTSTSYYQ where PZBZ = ? and BST_YQH = ?"),
                   {configSet, apparatus}) ||
          rs.IsEOF())
        continue;  // not listed: the pair keeps the area it took
      const QVariant a = rs.GetFieldValue(0);
      // A listed apparatus without a positive area gives null, which is stored in place of the old
      // area, unlike an apparatus that is not listed.
      const QVariant area = !a.isNull() && a.toDouble() > 0.0 ? QVariant(a.toDouble()) : QVariant();
      if (!differs(storedStandpipe, area)) continue;
      values.append({QStringLiteral("CYGDMJ"), area});
      line = area.isNull() ? kStandpipeGone.arg(key.borehole, key.specimen, direction, apparatus)
                           : kStandpipeRetaken.arg(key.borehole, key.specimen, direction, apparatus,
                                                   text::shortestText(area.toDouble()));
    } else {
      CADORecordset rs(&config);
      if (!rs.Open(QStringLiteral("Select CST_SYMJ, CST_CYKJQ from CSTSYYQ where PZBZ = ? and CST_YQBH = ?"),
                   {configSet, apparatus}) ||
          rs.IsEOF())
        continue;
      // As the form shows them: to one place.
      const auto shown = [&](int column) {
        // Rounding comes before the comparison: a table value of 30.04 is taken as 30.0 and equals
        // a stored 30.0. Compared unrounded, it would be reported as changed on every run.
        const QVariant v = rs.GetFieldValue(column);
        return v.isNull() ? QVariant() : QVariant(physcalc::asWritten(v.toDouble(), 1));
      };
      const QVariant area = shown(0), distance = shown(1);
      // A value the apparatus table leaves empty never wipes the stored one; only values that are
      // there and differ are written.
      if (!area.isNull() && differs(storedArea, area)) values.append({QStringLiteral("SYMJ"), area});
      if (!distance.isNull() && differs(storedDistance, distance)) values.append({QStringLiteral("CYGJQ"), distance});
      if (values.isEmpty()) continue;
      // The line names both values even if just one changed, so the one the table leaves empty is
      // shown as stored.
      const QVariant areaNow = area.isNull() ? storedArea : area, distanceNow = distance.isNull() ? storedDistance : distance;
      line = kConstantRetaken.arg(key.borehole, key.specimen, direction, apparatus,
                                  text::formatFixed(areaNow.toDouble(), 1), text::formatFixed(distanceNow.toDouble(), 1));
    }
    if (!storedresults::SetWhereDiffers(store, kPermSummaryTable, values, pairWhere(), key.params() << direction))
      return false;
    // Added only after the write has succeeded; a caller that wants no lines passes null.
    if (said) said->append(line);
  }
  return true;
}

bool RetakeWaterRatios(physforms::ResultStore& store, const QVector<permcalc::ViscosityRow>& water,
                       const storedresults::SpecimenKey& key, Method method, QStringList* said) {
  const QString table = recordTable(method);
  const bool falling = method == Method::FallingHead;
  const QString temperature = falling ? QStringLiteral("SW") : QStringLiteral("PJSW");
  for (const QString& direction : kPermDirectionNames) {
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select rowid, SYXH, %1 from %2 where %3 and %4 is not null order by SYXH")
                     .arg(rowFields(method).join(QStringLiteral(", ")), table, pairWhere(), temperature),
                 key.params() << direction))
      return store.Fail(rs.GetLastError(), table);
    QStringList moved;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      permrow::Row row;
      for (const QString& f : rowFields(method)) row.insert(f, rs.GetFieldValue(f));
      // The query drops null temperatures, but a blank text gets through it. Such a row is left
      // alone here; clearing its ratio is the work of keepRatio when the rules run.
      if (permrow::cellText(row.value(temperature)).isEmpty()) continue;
      // The ratio of the row's temperature as typing it gives it; the rule then works k20 out with it.
      const permrow::Outcome outcome = falling ? permrow::fallingHeadEdit(temperature, row, {1.0, {}, {}, false}, water)
                                               : permrow::constantHeadEdit(temperature, row, {}, water);
      // The standpipe area of 1.0 only gets fallingHeadEdit past its early return; with height and
      // area empty, no new k_T is worked out. Just JZXS is taken from the outcome, and any k20 it
      // holds is dropped.
      const QVariant ratio = outcome.valueAfter(row, QStringLiteral("JZXS"));
      // Compared as cell text, so a null ratio and an empty cell count as equal and a row outside
      // the water table is not written again each time.
      if (permrow::cellText(ratio) == permrow::cellText(row.value(QStringLiteral("JZXS")))) continue;
      if (!storedresults::SetWhereDiffers(store, table, {{QStringLiteral("JZXS"), ratio}}, QStringLiteral("rowid = ?"),
                                          {rs.GetFieldValue(0)}))
        return false;
      moved << rs.GetString(QStringLiteral("SYXH"));
    }
    // One line stands for the whole pair: if determinations 1 and 3 changed, it ends with them
    // joined as 1、3.
    if (!moved.isEmpty() && said)
      said->append(kWaterRetaken.arg(methodName(method), key.borehole, key.specimen, direction,
                                     moved.join(QStringLiteral("、"))));
  }
  return true;
}

void RegisterPermeabilityResults() {
  const auto columns = [](std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names) out << QString::fromLatin1(n);
    return out;
  };
  for (const Method method : {Method::FallingHead, Method::ConstantHead}) {
    const bool falling = method == Method::FallingHead;
    storedresults::Rule rows;
    rows.name = falling ? QStringLiteral("变水头渗透系数") : QStringLiteral("常水头渗透系数");
    rows.table = recordTable(method);
    // SYXM is an input because it ties a row to its pair: moved to the other direction, a
    // determination rests on another summary row.
    rows.inputs = {{kPermSummaryTable, falling ? columns({"SYXM", "YQBH", "SYGD", "SYMJ", "CYGDMJ"})
                                               : columns({"SYXM", "SYMJ", "CYGJQ"})},
                   {recordTable(method),
                    falling ? columns({"SYXM", "SYXH", "KSSJS", "KSSJF", "KSSJM", "ZLSJS", "ZLSJF", "ZLSJM", "KSST",
                                       "ZLST", "SW", "JZXS"})
                            : columns({"SYXM", "SYXH", "KSSJS", "KSSJF", "KSSJM", "ZLSJS", "ZLSJF", "ZLSJM", "STSL",
                                       "PJSW", "JZXS", "SWCH1", "SWCH2", "CYGSW1", "CYGSW2", "CYGSW3", "SWCHQZ"})}};
    // Must name every column that fallingHeadRecalc or constantHeadWhole can change. JZXS is an
    // input too, but the rule only ever clears it, when the temperature is missing, so a second
    // run finds nothing more to change.
    rows.writes = {{recordTable(method),
                    falling ? columns({"JGSJ", "JZXS", "STSX", "STXS", "STXS20"})
                            : columns({"JGSJ", "JZXS", "SWCH1", "SWCH2", "SWCH", "SLPJ", "STXS", "STXS20"})}};
    // The method is captured by value, since the function is kept after the loop variable is gone.
    rows.work = [method](physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
      return WorkDeterminations(store, key, method);
    };
    storedresults::Register(rows);
  }

  // One rule for the average of both methods: each method's determinations
  // decide over the average the other left (STXSFF), so the two are one
  // function of the stored rows, not two rules resting on one another.
  storedresults::Rule average;
  average.name = QStringLiteral("平均渗透系数");
  average.table = kPermSummaryTable;
  // STXS20 is what the determination rules write, so this rule has to follow them.
  average.inputs = {{recordTable(Method::FallingHead), columns({"STXS20", "SYXM", "SYXH"})},
                    {recordTable(Method::ConstantHead), columns({"STXS20", "SYXM", "SYXH"})},
                    {kPermSummaryTable, columns({"SYXM", "STXSFF"})}};
  average.writes = {{kPermSummaryTable, columns({"STXS", "STXSFF"})}};
  // The falling head goes first, so it wins an unmarked pair that has determinations of both
  // methods. If the falling-head rows of a pair marked 变水头 are all gone, the first call clears
  // average and mark, and the second finds the mark empty and stores the constant-head average.
  average.work = [](physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
    return WorkAverages(store, key, Method::FallingHead) && WorkAverages(store, key, Method::ConstantHead);
  };
  storedresults::Register(average);
}

}  // namespace permresults
