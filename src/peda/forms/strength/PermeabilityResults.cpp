#include "peda/forms/strength/PermeabilityResults.h"

#include <QSet>

#include "peda/core/FormHost.h"
#include "peda/forms/strength/PermeabilityRow.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormCalc.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace permresults {

namespace {
const QString kPermSummaryTable = QStringLiteral("ShenTou");
const QString kPermDirectionNames[2] = {QStringLiteral("垂直"), QStringLiteral("水平")};

QString recordTable(Method m) { return m == Method::FallingHead ? QStringLiteral("ShenTouBST") : QStringLiteral("ShenTouCST"); }
int places(Method m) { return m == Method::FallingHead ? permrow::kFallingHeadPlaces : permrow::kConstantHeadPlaces; }
const QStringList& rowFields(Method m) {
  return m == Method::FallingHead ? permrow::fallingHeadFields() : permrow::constantHeadFields();
}
// The summary columns a determination's coefficients rest on.
QStringList headerColumns(Method m) {
  return m == Method::FallingHead ? QStringList{QStringLiteral("YQBH"), QStringLiteral("SYGD"), QStringLiteral("SYMJ")}
                                  : QStringList{QStringLiteral("SYMJ"), QStringLiteral("CYGJQ")};
}

// A stored number as the form's boxes show it: empty for none.
QString boxText(const QVariant& v) {
  if (v.isNull() || v.toString().trimmed().isEmpty()) return {};
  bool number = false;
  const double d = v.toString().trimmed().toDouble(&number);
  return number ? text::shortestText(d) : v.toString().trimmed();
}

// The constant-head setup of the specimen's pair as its summary row stores it
// (none without the row). False after store.Fail.
bool readConstantSetup(physforms::ResultStore& store, const storedresults::SpecimenKey& key, const QString& direction,
                       permrow::ConstantHeadSetup* setup) {
  CADORecordset header(&store.Db());
  if (!header.Open(
          QStringLiteral("select SYMJ, CYGJQ from ShenTou where GCSY = ? and ZKBH = ? and SYBH = ? and SYXM = ?"),
          key.params() << direction))
    return store.Fail(header.GetLastError(), kPermSummaryTable);
  *setup = {};
  if (!header.IsEOF())
    *setup = {boxText(header.GetFieldValue(QStringLiteral("SYMJ"))),
              boxText(header.GetFieldValue(QStringLiteral("CYGJQ")))};
  return true;
}

// The directions among `rows` (as their SYXM stood before and after).
void directionsOf(const QList<storedresults::ChangedRow>& rows, QSet<QString>* out) {
  for (const storedresults::ChangedRow& row : rows)
    for (const QVariantMap* values : {&row.before, &row.after})
      if (!values->isEmpty()) out->insert(values->value(QStringLiteral("SYXM")).toString());
}
}  // namespace

std::optional<double> StandpipeArea(const QString& apparatus) {
  if (apparatus.trimmed().isEmpty()) return std::nullopt;
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("Select BST_CYGDMJ from BSTSTSYYQ where PZBZ = ? and BST_YQH = ?"),
               {formHost().Project().configSet, apparatus.trimmed()}) ||
      rs.IsEOF())
    return std::nullopt;
  const QVariant a = rs.GetFieldValue(QStringLiteral("BST_CYGDMJ"));
  // An apparatus without a standpipe area computes nothing, as an unlisted one.
  if (a.isNull() || !(a.toDouble() > 0.0)) return std::nullopt;
  return a.toDouble();
}

QVector<permcalc::ViscosityRow> WaterTable() {
  QVector<permcalc::ViscosityRow> table;
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("Select SHUI_WD, SHUI_DLNZXSB from SNZXS where PZBZ = ? and SHUI_WD is not null and "
                              "SHUI_DLNZXSB is not null"),
               {formHost().Project().configSet}))
    return table;
  for (; !rs.IsEOF(); rs.MoveNext())
    table.append({rs.GetDouble(QStringLiteral("SHUI_WD"), 0.0), rs.GetDouble(QStringLiteral("SHUI_DLNZXSB"), 0.0)});
  return table;
}

bool WorkDeterminations(physforms::ResultStore& store, const storedresults::SpecimenKey& key, Method method,
                        const QVector<permcalc::ViscosityRow>* water) {
  QSet<QString> directions;
  if (storedresults::Settling()) {
    QList<storedresults::ChangedRow> moved;
    for (const storedresults::ChangedRow& row : storedresults::ChangedRows(store.Db(), kPermSummaryTable, key))
      for (const QString& column : headerColumns(method))
        if (row.Moved(column)) {
          moved.append(row);
          break;
        }
    directionsOf(moved, &directions);
  } else {
    directions = {kPermDirectionNames[0], kPermDirectionNames[1]};
  }
  const QString table = recordTable(method);
  // The ratios the rows took when their temperatures were typed, unless 计算 gives the table anew.
  const permrow::RatioSource ratio = water ? permrow::RatioSource::Table : permrow::RatioSource::Taken;
  const QVector<permcalc::ViscosityRow> noTable;
  for (const QString& direction : directions) {
    CADORecordset header(&store.Db());
    if (!header.Open(QStringLiteral("select YQBH, SYGD, SYMJ, CYGJQ from ShenTou where GCSY = ? and ZKBH = ? and SYBH = ? "
                                    "and SYXM = ?"),
                     key.params() << direction))
      return store.Fail(header.GetLastError(), kPermSummaryTable);
    if (header.IsEOF()) continue;
    const QString apparatus = header.GetString(QStringLiteral("YQBH")).trimmed();
    permrow::FallingHeadSetup falling{StandpipeArea(apparatus), boxText(header.GetFieldValue(QStringLiteral("SYGD"))),
                                      boxText(header.GetFieldValue(QStringLiteral("SYMJ"))), apparatus.isEmpty()};
    permrow::ConstantHeadSetup constant{boxText(header.GetFieldValue(QStringLiteral("SYMJ"))),
                                        boxText(header.GetFieldValue(QStringLiteral("CYGJQ")))};
    header.Close();
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select rowid, %1 from %2 where GCSY = ? and ZKBH = ? and SYBH = ? and SYXM = ? order by SYXH")
                     .arg(rowFields(method).join(QStringLiteral(", ")), table),
                 key.params() << direction))
      return store.Fail(rs.GetLastError(), table);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      permrow::Row row;
      for (const QString& f : rowFields(method)) row.insert(f, rs.GetFieldValue(f));
      const QVector<permcalc::ViscosityRow>& waterTable = water ? *water : noTable;
      const permrow::Outcome outcome = method == Method::FallingHead
                                           ? permrow::fallingHeadRecalc(row, falling, waterTable, ratio)
                                           : permrow::constantHeadRecalc(row, constant, waterTable, ratio);
      // The row as the changes leave it, each column once.
      storedresults::Values values;
      QSet<QString> seen;
      for (int i = static_cast<int>(outcome.changes.size()) - 1; i >= 0; --i) {
        const permrow::Change& c = outcome.changes[i];
        if (seen.contains(c.field)) continue;
        seen.insert(c.field);
        values.prepend({c.field, c.value});
      }
      if (!storedresults::SetWhereDiffers(store, table, values, QStringLiteral("rowid = ?"), {rs.GetFieldValue(0)})) return false;
    }
  }
  return true;
}

bool WorkApparatus(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  // A table changed later moves nothing by itself: only the compute takes it anew.
  if (storedresults::Settling()) return true;
  const QString table = recordTable(Method::ConstantHead);
  for (const QString& direction : kPermDirectionNames) {
    CADORecordset header(&store.Db());
    if (!header.Open(QStringLiteral("select YQBH, (select count(*) from %1 r where r.GCSY = s.GCSY and r.ZKBH = s.ZKBH and "
                                    "r.SYBH = s.SYBH and r.SYXM = s.SYXM) from ShenTou s where GCSY = ? and ZKBH = ? and "
                                    "SYBH = ? and SYXM = ?")
                         .arg(table),
                     key.params() << direction))
      return store.Fail(header.GetLastError(), kPermSummaryTable);
    if (header.IsEOF() || header.GetFieldValue(1).toLongLong() == 0) continue;
    const QString apparatus = header.GetString(QStringLiteral("YQBH")).trimmed();
    header.Close();
    if (apparatus.isEmpty()) continue;
    CADORecordset rs(&formHost().ConfigDb());
    if (!rs.Open(QStringLiteral("Select CST_SYMJ, CST_CYKJQ from CSTSYYQ where PZBZ = ? and CST_YQBH = ?"),
                 {formHost().Project().configSet, apparatus}) ||
        rs.IsEOF())
      continue;
    auto shown = [&](const char* column) {
      const QVariant v = rs.GetFieldValue(QString::fromLatin1(column));
      return v.isNull() ? QVariant() : QVariant(physcalc::asWritten(v.toDouble(), 1));
    };
    storedresults::Values values;
    if (const QVariant area = shown("CST_SYMJ"); !area.isNull()) values.append({QStringLiteral("SYMJ"), area});
    if (const QVariant distance = shown("CST_CYKJQ"); !distance.isNull()) values.append({QStringLiteral("CYGJQ"), distance});
    if (values.isEmpty()) continue;
    if (!storedresults::SetWhereDiffers(store, kPermSummaryTable, values,
                                        QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ? and SYXM = ?"),
                                        key.params() << direction))
      return false;
  }
  return true;
}

bool WorkLevels(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  // What became of a level is known only while a transaction is settled; a
  // compute command keeps the head differences as they stand (typed by hand
  // or worked out from the levels when they were stored).
  if (!storedresults::Settling()) return true;
  const QString table = recordTable(Method::ConstantHead);
  const QStringList levels{QStringLiteral("CYGSW1"), QStringLiteral("CYGSW2"), QStringLiteral("CYGSW3")};
  auto filled = [](const QVariant& v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); };
  const QString d1 = QStringLiteral("SWCH1"), d2 = QStringLiteral("SWCH2");
  for (const storedresults::ChangedRow& changed : storedresults::ChangedRows(store.Db(), table, key)) {
    if (changed.deleted) continue;
    // Differences stored with the levels (worked out by the form that stored
    // them, typed by hand, brought in with the row) stand as they are.
    if (changed.made ? filled(changed.Value(d1)) || filled(changed.Value(d2)) : changed.Moved(d1) || changed.Moved(d2))
      continue;
    QStringList emptied;
    QString typed;
    for (const QString& level : levels) {
      if (changed.Emptied(level)) emptied << level;
      else if (changed.Moved(level) && filled(changed.Value(level)) && typed.isEmpty()) typed = level;
    }
    if (emptied.isEmpty() && typed.isEmpty()) continue;
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select SYXM, %1 from %2 where rowid = ?")
                     .arg(rowFields(Method::ConstantHead).join(QStringLiteral(", ")), table),
                 {changed.rowid}))
      return store.Fail(rs.GetLastError(), table);
    if (rs.IsEOF()) continue;
    permrow::Row row;
    for (const QString& f : rowFields(Method::ConstantHead)) row.insert(f, rs.GetFieldValue(f));
    const QString direction = rs.GetString(QStringLiteral("SYXM"));
    rs.Close();
    // The row as the changes leave it, each column once, in the order first changed.
    storedresults::Values values;
    auto apply = [&](const permrow::Outcome& outcome) {
      for (const permrow::Change& c : outcome.changes) {
        row.insert(c.field, c.value);
        bool seen = false;
        for (auto& v : values)
          if (v.first == c.field) {
            v.second = c.value;
            seen = true;
          }
        if (!seen) values.append({c.field, c.value});
      }
    };
    for (const QString& level : emptied) apply(permrow::constantHeadLevelCleared(level, row));
    if (!typed.isEmpty()) {
      permrow::ConstantHeadSetup setup;
      if (!readConstantSetup(store, key, direction, &setup)) return false;
      // The levels as stored give their differences, as typing them does.
      apply(permrow::constantHeadEdit(typed, row, setup, {}));
    }
    if (!storedresults::SetWhereDiffers(store, table, values, QStringLiteral("rowid = ?"), {changed.rowid}))
      return false;
  }
  return true;
}

bool WorkAverages(physforms::ResultStore& store, const storedresults::SpecimenKey& key, Method method) {
  const QString table = recordTable(method);
  QSet<QString> directions;
  if (storedresults::Settling()) {
    QList<storedresults::ChangedRow> moved;
    for (const storedresults::ChangedRow& row : storedresults::ChangedRows(store.Db(), table, key))
      if (row.Moved(QStringLiteral("STXS20")) || row.Moved(QStringLiteral("SYXM"))) moved.append(row);
    directionsOf(moved, &directions);
  } else {
    directions = {kPermDirectionNames[0], kPermDirectionNames[1]};
  }
  for (const QString& direction : directions) {
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select STXS20 from %1 where GCSY = ? and ZKBH = ? and SYBH = ? and SYXM = ? order by SYXH")
                     .arg(table),
                 key.params() << direction))
      return store.Fail(rs.GetLastError(), table);
    QStringList texts;
    for (; !rs.IsEOF(); rs.MoveNext()) texts << rs.GetString(QStringLiteral("STXS20"));
    rs.Close();
    // A pair a compute command finds without determinations keeps what it has
    // (the other method's average); determinations all gone take theirs along.
    if (texts.isEmpty() && !storedresults::Settling()) continue;
    const std::optional<double> average = permcalc::coefficientValue(permcalc::averageCoefficient(texts, places(method)));
    if (!storedresults::SetWhereDiffers(store, kPermSummaryTable,
                                        {{QStringLiteral("STXS"), average ? QVariant(*average) : QVariant()}},
                                        QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ? and SYXM = ?"),
                                        key.params() << direction))
      return false;
  }
  return true;
}

void RegisterPermeabilityResults() {
  for (const Method method : {Method::FallingHead, Method::ConstantHead}) {
    const bool falling = method == Method::FallingHead;
    storedresults::Rule rows;
    rows.name = falling ? QStringLiteral("变水头渗透系数") : QStringLiteral("常水头渗透系数");
    rows.table = recordTable(method);
    rows.inputs = {{kPermSummaryTable, headerColumns(method) + QStringList{QStringLiteral("SYXM"), QStringLiteral("YQBH"), QStringLiteral("SYGD"), QStringLiteral("CYGJQ")}},
                   {recordTable(method),
                    falling ? QStringList{QStringLiteral("SYXM"), QStringLiteral("SYXH"), QStringLiteral("KSSJS"), QStringLiteral("KSSJF"), QStringLiteral("KSSJM"), QStringLiteral("ZLSJS"), QStringLiteral("ZLSJF"), QStringLiteral("ZLSJM"), QStringLiteral("KSST"), QStringLiteral("ZLST"), QStringLiteral("SW")}
                            : QStringList{QStringLiteral("SYXM"), QStringLiteral("SYXH"), QStringLiteral("KSSJS"), QStringLiteral("KSSJF"), QStringLiteral("KSSJM"), QStringLiteral("ZLSJS"), QStringLiteral("ZLSJF"), QStringLiteral("ZLSJM"), QStringLiteral("STSL"), QStringLiteral("PJSW"), QStringLiteral("SWCH"), QStringLiteral("SWCH1"), QStringLiteral("SWCH2"), QStringLiteral("CYGSW1"), QStringLiteral("CYGSW2"), QStringLiteral("CYGSW3")}}};
    rows.writes = {{recordTable(method), falling ? QStringList{QStringLiteral("JGSJ"), QStringLiteral("JZXS"), QStringLiteral("STSX"), QStringLiteral("STXS"), QStringLiteral("STXS20")}
                                                 : QStringList{QStringLiteral("JGSJ"), QStringLiteral("JZXS"), QStringLiteral("SLPJ"), QStringLiteral("STXS"), QStringLiteral("STXS20")}}};
    rows.work = [method](physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
      return WorkDeterminations(store, key, method, nullptr);
    };
    storedresults::Register(rows);
    if (!falling) {
      storedresults::Rule levels;
      levels.name = QStringLiteral("常水头水头差");
      levels.table = recordTable(method);
      levels.inputs = {
          {recordTable(method), {QStringLiteral("CYGSW1"), QStringLiteral("CYGSW2"), QStringLiteral("CYGSW3")}}};
      levels.inputs.append({recordTable(method), {QStringLiteral("SYXM")}});
      levels.writes = {{recordTable(method), {QStringLiteral("SWCH1"), QStringLiteral("SWCH2")}}};
      levels.work = WorkLevels;
      storedresults::Register(levels);
    }
    storedresults::Rule average;
    average.name = falling ? QStringLiteral("变水头平均渗透系数") : QStringLiteral("常水头平均渗透系数");
    average.table = kPermSummaryTable;
    average.inputs = {{recordTable(method), {QStringLiteral("STXS20"), QStringLiteral("SYXM"), QStringLiteral("SYXH")}},
                      {kPermSummaryTable, {QStringLiteral("SYXM")}}};
    average.writes = {{kPermSummaryTable, {QStringLiteral("STXS")}}};
    average.work = [method](physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
      return WorkAverages(store, key, method);
    };
    storedresults::Register(average);
  }
}

}  // namespace permresults
