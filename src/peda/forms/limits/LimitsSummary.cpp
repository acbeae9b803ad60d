/*
 * Reads and writes the limits summary row of a specimen and reads the points of its cone and cup
 * determinations. A save goes through in a fixed order: the method values are read before anything
 * is written, the new columns are stored, the overall limits are worked out from the values before
 * and after, and the plasticity index is brought into line last. The writing steps share one
 * ResultStore, hence one transaction, and report failure as false with a text in *error.
 */
#include "peda/forms/limits/LimitsSummary.h"

#include <QStringList>
#include <cmath>

#include "peda/formview/ComputedResult.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace limitsdb {

namespace {
const QString kTable = QStringLiteral("JieXianHanShuiLv");
// The markers take SpecimenKey::params() in this order: project, borehole, specimen. A statement
// with markers of its own ahead of these must put its values before the key's, as the update in
// WriteColumns does.
const QString kWhere = QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ?");

// Fills two lists in step: entry i of both comes from the same row. Columns are taken by position,
// so the order in the select decides which list gets which. Clearing comes before the query so
// that a failed open cannot leave an earlier specimen's points behind.
bool readPairs(CADODataBase& db, const QString& sql, const SpecimenKey& key, std::vector<float>* first,
               std::vector<float>* second) {
  first->clear();
  second->clear();
  CADORecordset rs(&db);
  if (!rs.Open(sql, key.params())) return false;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    first->push_back(static_cast<float>(rs.GetFieldValue(0).toDouble()));
    second->push_back(static_cast<float>(rs.GetFieldValue(1).toDouble()));
  }
  return true;
}
}  // namespace

QString msgSummaryUnreadable() { return QStringLiteral("无法打开界限含水率成果汇总表!"); }
QString msgConePointsUnreadable() { return QStringLiteral("无法打开联合测定法试验记录表!"); }
QString msgCupPointsUnreadable() { return QStringLiteral("无法打开碟式仪法试验记录表!"); }
QString msgWriteFailed(const QString& table, const QString& reason) {
  return QStringLiteral("写入%1表失败:%2").arg(table, reason);
}

// Null depths and moistures drop out too, since null > 0 is not true in SQL. SYXH settles the
// order of points with equal moisture, so the same rows come back in the same sequence.
bool ReadConePoints(CADODataBase& db, const SpecimenKey& key, std::vector<float>* depths, std::vector<float>* moistures) {
  return readPairs(db,
                   QStringLiteral("select LHCD_XCSD,LHCD_HSL from JieXianLHCDRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                                  "LHCD_SYCY = -1 and LHCD_XCSD > 0 and LHCD_HSL > 0 order by LHCD_HSL asc, SYXH"),
                   key, depths, moistures);
}

// Moisture comes first here, while the cone query gives depth first. Both lists are plain floats,
// so a swapped select or argument would compile and exchange the axes.
bool ReadCupPoints(CADODataBase& db, const SpecimenKey& key, std::vector<float>* moistures, std::vector<float>* blows) {
  return readPairs(db,
                   QStringLiteral("select DSY_HSL,DSY_JS from JieXianDSYRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                                  "DSY_SYCY = -1 and DSY_HSL > 0 and DSY_JS > 0 order by DSY_HSL asc, SYXH"),
                   key, moistures, blows);
}

QStringList NegativeReadingLines(CADODataBase& db, limitscalc::RecordKind kind, const SpecimenKey& key) {
  const QString field = limitscalc::pointReadingField(kind);
  QStringList out;
  // A kind without a point reading has no field name to put into the select, so it ends here with
  // no lines.
  if (field.isEmpty()) return out;
  const QString p = limitscalc::fieldPrefix(kind);
  CADORecordset rs(&db);
  if (!rs.Open(
          QStringLiteral(
              "select SYXH,%1 from %2 where GCSY = ? and ZKBH = ? and SYBH = ? and %3SYCY = -1 and %1 < 0 order by SYXH")
              .arg(field, limitscalc::recordTable(kind), p),
          key.params()))
    return out;
  for (; !rs.IsEOF(); rs.MoveNext())
    out << QStringLiteral("%1:试样%2-%3第%4条记录的")
                   .arg(limitscalc::methodName(kind), key.borehole, key.specimen, rs.GetFieldValue(0).toString()) +
               limitscalc::msgNegativeReading(kind, rs.GetFieldValue(1).toDouble());
  return out;
}

// Counts rows that take part and rows that do not, as only the key is in the condition. A specimen
// without rows gives 0, distinct from the -1 of a failed query.
int CountRecords(CADODataBase& db, limitscalc::RecordKind kind, const SpecimenKey& key) {
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select count(*) as JLCount from %1").arg(limitscalc::recordTable(kind)) + kWhere, key.params()))
    return -1;
  return rs.GetInt(QStringLiteral("JLCount"), 0);
}

// Gaps are not filled: with 1, 2 and 5 stored the next number is 6. Over no rows max() is null,
// read as 0, which gives 1.
int NextSequence(CADODataBase& db, limitscalc::RecordKind kind, const SpecimenKey& key) {
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select max(SYXH) as MAXSYXH from %1").arg(limitscalc::recordTable(kind)) + kWhere, key.params()))
    return -1;
  return rs.GetInt(QStringLiteral("MAXSYXH"), 0) + 1;
}

bool ReadMethodValues(CADODataBase& db, const SpecimenKey& key, limitscalc::MethodValues* out, bool* exists) {
  *out = {};
  if (exists) *exists = false;
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select JXHS_YXZ_LHCD,JXHS_SXZ_LHCD,JXHS_YXZ_DSY,JXHS_YXZ_ZJ,JXHS_SXZ_CT,JXHS_CTDD from JieXianHanShuiLv") +
                   kWhere,
               key.params()))
    return false;
  // A missing row is no failure: the values stay at their defaults and the result is true, so a
  // caller that cares must look at *exists.
  if (rs.IsEOF()) return true;
  if (exists) *exists = true;
  out->coneLiquid = rs.GetDouble(QStringLiteral("JXHS_YXZ_LHCD"), 0.0);
  out->conePlastic = rs.GetDouble(QStringLiteral("JXHS_SXZ_LHCD"), 0.0);
  out->cupLiquid = rs.GetDouble(QStringLiteral("JXHS_YXZ_DSY"), 0.0);
  out->directLiquid = rs.GetDouble(QStringLiteral("JXHS_YXZ_ZJ"), 0.0);
  out->threadPlastic = rs.GetDouble(QStringLiteral("JXHS_SXZ_CT"), 0.0);
  out->threadAlone = rs.GetInt(QStringLiteral("JXHS_CTDD"), 0) == -1;
  return true;
}

// Looks for the row first, then builds names, markers, assignments and values in parallel lists,
// from which either the update or the insert is put together.
bool WriteColumns(physforms::ResultStore& store, const SpecimenKey& key, const QList<QPair<QString, QVariant>>& columns,
                  QString* error) {
  CADODataBase& db = store.Db();
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select GCSY from JieXianHanShuiLv") + kWhere, key.params())) {
    if (error) *error = msgSummaryUnreadable();
    return false;
  }
  const bool exists = !rs.IsEOF();
  rs.Close();
  QStringList names, marks, sets;
  QVariantList values;
  for (const auto& [name, value] : columns) {
    // Column names cannot be bound as parameters and go into the SQL text itself, so they are
    // checked here. One bad name refuses the whole save before anything is written.
    if (!isPlainIdentifier(name)) {
      if (error) *error = msgWriteFailed(kTable, name);
      return false;
    }
    // A column named again takes its later value.
    qsizetype same = -1;
    for (qsizetype i = 0; i < names.size() && same < 0; ++i)
      if (names[i].compare(name, Qt::CaseInsensitive) == 0) same = i;
    // The value is replaced where it stands, so values and markers keep matching. A,1 then B,2
    // then a,3 ends as A = 3, B = 2, with two markers.
    if (same >= 0) {
      values[same] = value;
      continue;
    }
    names << name;
    marks << QStringLiteral("?");
    sets << name + QStringLiteral(" = ?");
    values << value;
  }
  bool ok = true;
  if (exists) {
    // With no columns the set list would be empty and the statement malformed; an existing row
    // then needs nothing and counts as success.
    if (!columns.isEmpty())
      ok = store.Run(QStringLiteral("update JieXianHanShuiLv set %1").arg(sets.join(QLatin1Char(','))) + kWhere,
                     values + key.params());
  } else {
    // Here the key's values come first, ahead of the columns'. Two columns A and B give
    // (GCSY,ZKBH,SYBH,A,B) with five markers; none at all gives a row holding just its key.
    ok = store.Run(QStringLiteral("insert into JieXianHanShuiLv (GCSY,ZKBH,SYBH%1) values (?,?,?%2)")
                       .arg(names.isEmpty() ? QString() : QLatin1Char(',') + names.join(QLatin1Char(',')),
                            marks.isEmpty() ? QString() : QLatin1Char(',') + marks.join(QLatin1Char(','))),
                   key.params() + values);
  }
  if (!ok && error) *error = msgWriteFailed(kTable, db.GetLastError());
  return ok;
}

// Call it after the method's columns are written, because the current values are read back from
// the row; `before` must have been read ahead of that write.
bool RunOverallLimits(physforms::ResultStore& store, const SpecimenKey& key, const limitscalc::MethodValues& before,
                      QString* error) {
  limitscalc::MethodValues now;
  bool exists = false;
  if (!ReadMethodValues(store.Db(), key, &now, &exists)) {
    if (error) *error = msgSummaryUnreadable();
    return false;
  }
  if (!exists) return true;
  const limitscalc::OverallLimits o = limitscalc::overallLimits(now, before);
  QList<QPair<QString, QVariant>> columns;
  // Set stores the value and Clear stores null; any other action adds no column, so the stored
  // limit stays.
  auto add = [&columns](const char* name, const limitscalc::OverallColumn& c) {
    if (c.action == limitscalc::Write::Set) columns.append({QString::fromLatin1(name), c.value});
    if (c.action == limitscalc::Write::Clear) columns.append({QString::fromLatin1(name), QVariant()});
  };
  add("JXHS_YXZ", o.liquid);
  add("JXHS_SXZ", o.plastic);
  if (!columns.isEmpty() && !WriteColumns(store, key, columns, error)) return false;
  // Runs even when neither overall limit changed, so an index that disagrees with them is still
  // put right.
  return SyncPlasticityIndex(store, key, error);
}

bool SyncPlasticityIndex(physforms::ResultStore& store, const SpecimenKey& key, QString* error) {
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select JXHS_YXZ,JXHS_SXZ,JXHS_SXZS from JieXianHanShuiLv") + kWhere, key.params())) {
    if (error) *error = msgSummaryUnreadable();
    return false;
  }
  if (rs.IsEOF()) return true;
  const double wl = rs.GetDouble(QStringLiteral("JXHS_YXZ"), 0.0);
  const double wp = rs.GetDouble(QStringLiteral("JXHS_SXZ"), 0.0);
  const QVariant stored = rs.GetFieldValue(QStringLiteral("JXHS_SXZS"));
  rs.Close();
  // Stays null when the limits give no index, and writing it then clears the stored one. Limits
  // 42.5 and 21.3 give 21.2; a stored 21.2 lies within 1e-9 and is left unwritten.
  QVariant index;
  if (const physcalc::Cell ip = limitscalc::plasticityIndex(wl, wp)) index = *ip;
  // Only a change is written.
  if (index.isNull() ? stored.isNull() : (!stored.isNull() && std::fabs(stored.toDouble() - index.toDouble()) < 1e-9))
    return true;
  return WriteColumns(store, key, {{QStringLiteral("JXHS_SXZS"), index}}, error);
}

bool InSummaryTransaction(CADODataBase& db, const std::function<bool(physforms::ResultStore&)>& work, QString* error) {
  // These tell the failures apart: not begun means work never ran, and worked without Stored means
  // the commit did not go through. When work itself failed, its own *error is kept.
  bool began = false, worked = false;
  const physforms::ResultOutcome outcome =
      physforms::StoreComputedResult(db, kTable, [&](physforms::ResultStore& store) {
        began = true;
        // What work could not do is in its *error for the caller to tell.
        worked = work(store);
        return worked || store.Told();
      });
  if (outcome == physforms::ResultOutcome::Stored) return true;
  // The transaction could not begin or commit.
  if ((!began || worked) && error) *error = msgWriteFailed(kTable, db.GetLastError());
  return false;
}

// The old values are read first because WriteColumns overwrites them. For a missing row they are
// all zero, and the row exists by the time the overall step looks for it. The first step that
// fails stops the rest.
bool SaveWithOverall(physforms::ResultStore& store, const SpecimenKey& key, const QList<QPair<QString, QVariant>>& columns,
                     QString* error) {
  limitscalc::MethodValues before;
  bool exists = false;
  const bool ok = ReadMethodValues(store.Db(), key, &before, &exists);
  if (!ok && error) *error = msgSummaryUnreadable();
  return ok && WriteColumns(store, key, columns, error) && RunOverallLimits(store, key, before, error);
}

bool SaveWithOverall(CADODataBase& db, const SpecimenKey& key, const QList<QPair<QString, QVariant>>& columns,
                     QString* error) {
  return InSummaryTransaction(
      db, [&](physforms::ResultStore& store) { return SaveWithOverall(store, key, columns, error); }, error);
}

// An empty result is ambiguous on its own: *ok is true for a null or a missing row, false for a
// refused column name or a failed query.
QString ReadText(CADODataBase& db, const SpecimenKey& key, const QString& column, bool* ok) {
  if (ok) *ok = false;
  if (!isPlainIdentifier(column)) return {};
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select %1 from JieXianHanShuiLv").arg(column) + kWhere, key.params())) return {};
  if (ok) *ok = true;
  return rs.IsEOF() ? QString() : rs.GetString(column);
}

}  // namespace limitsdb
