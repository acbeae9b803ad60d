#include "peda/forms/strength/PermeabilityResults.h"

#include <QSet>

#include "peda/core/FormHost.h"
#include "peda/forms/strength/PermeabilityRow.h"
#include "peda/formview/ComputedResult.h"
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

bool WorkDeterminations(physforms::ResultStore& store, const storedresults::SpecimenKey& key, Method method) {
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
  QVector<permcalc::ViscosityRow> water;
  bool waterRead = false;
  for (const QString& direction : directions) {
    CADORecordset header(&store.Db());
    if (!header.Open(QStringLiteral("select YQBH, SYGD, SYMJ, CYGJQ from ShenTou where GCSY = ? and ZKBH = ? and SYBH = ? "
                                    "and SYXM = ?"),
                     key.params() << direction))
      return store.Fail(header.GetLastError(), kPermSummaryTable);
    if (header.IsEOF()) continue;
    const QString apparatus = header.GetString(QStringLiteral("YQBH")).trimmed();
    permrow::FallingHeadSetup falling{StandpipeArea(apparatus), boxText(header.GetFieldValue(QStringLiteral("SYGD"))),
                                      boxText(header.GetFieldValue(QStringLiteral("SYMJ")))};
    permrow::ConstantHeadSetup constant{boxText(header.GetFieldValue(QStringLiteral("SYMJ"))),
                                        boxText(header.GetFieldValue(QStringLiteral("CYGJQ")))};
    header.Close();
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select rowid, %1 from %2 where GCSY = ? and ZKBH = ? and SYBH = ? and SYXM = ? order by SYXH")
                     .arg(rowFields(method).join(QStringLiteral(", ")), table),
                 key.params() << direction))
      return store.Fail(rs.GetLastError(), table);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      if (!waterRead) {
        water = WaterTable();
        waterRead = true;
      }
      permrow::Row row;
      for (const QString& f : rowFields(method)) row.insert(f, rs.GetFieldValue(f));
      const permrow::Outcome outcome = method == Method::FallingHead ? permrow::fallingHeadRecalc(row, falling, water)
                                                                     : permrow::constantHeadRecalc(row, constant, water);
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
    rows.inputs = {{kPermSummaryTable, headerColumns(method)}};
    rows.work = [method](physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
      return WorkDeterminations(store, key, method);
    };
    storedresults::Register(rows);
    storedresults::Rule average;
    average.name = falling ? QStringLiteral("变水头平均渗透系数") : QStringLiteral("常水头平均渗透系数");
    average.table = kPermSummaryTable;
    average.inputs = {{recordTable(method), {QStringLiteral("STXS20"), QStringLiteral("SYXM")}}};
    average.work = [method](physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
      return WorkAverages(store, key, method);
    };
    storedresults::Register(average);
  }
}

}  // namespace permresults
