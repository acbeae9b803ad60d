#include "peda/forms/limits/LimitMethodWriters.h"

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/forms/limits/LimitsSummary.h"
#include "peda/formview/ComputedResult.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace limitsdb {

namespace {
const QString kThreadMethod = QStringLiteral("搓条法");
}  // namespace

QString ThreadMethodText() { return kThreadMethod; }

QList<QPair<QString, QVariant>> ThreadMarkColumns(const physcalc::ParallelResult& result, const QString& storedMethod) {
  if (result.average)
    return {{QStringLiteral("JXHS_PXCD"), result.mark() ? QVariant(*result.mark()) : QVariant()},
            {QStringLiteral("JXHS_SYFF"), kThreadMethod}};
  // Without a thread result its own mark goes; another method's is not its to clear.
  if (!storedMethod.isEmpty() && storedMethod != kThreadMethod) return {};
  return {{QStringLiteral("JXHS_PXCD"), QVariant()}, {QStringLiteral("JXHS_SYFF"), QVariant()}};
}

bool ReadMethodRows(CADODataBase& db, const SpecimenKey& key, limitscalc::RecordKind kind, physforms::SpecimenRows* rows,
                    physcalc::ParallelResult* result, QString* error) {
  const QString table = limitscalc::recordTable(kind), p = limitscalc::fieldPrefix(kind);
  // A row nobody typed a reading into (one a form made ready) is no
  // determination: it clears no limit typed elsewhere.
  QStringList typed;
  for (const char* c : {"HZST", "HZGT", "STZL", "GTZL", "HSL"}) typed << p + QLatin1String(c) + QStringLiteral(" is not null");
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select %1SYCY, %1HSL from %2 where GCSY = ? and ZKBH = ? and SYBH = ? and (%3) order by rowid")
                   .arg(p, table, typed.join(QStringLiteral(" or "))),
               key.params())) {
    if (error) *error = msgWriteFailed(table, rs.GetLastError());
    return false;
  }
  *rows = {key.borehole, key.specimen, 0, 0, {}};
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const bool takesPart = rs.GetFieldValue(0).toInt() != 0;
    ++rows->rows;
    if (takesPart) ++rows->participating;
    rows->determinations.push_back({physcalc::cellFromVariant(rs.GetFieldValue(1)), takesPart});
  }
  *result = physcalc::parallel(rows->determinations);
  return true;
}

namespace {
bool writeMethodSummaryInside(physforms::ResultStore& store, const SpecimenKey& key, Method method,
                              const QList<QPair<QString, QVariant>>& staff, QString* error);
}  // namespace

bool WriteMethodSummary(CADODataBase& db, int project, Method method, const physforms::SpecimenRows& rows,
                        const physcalc::ParallelResult&, const QList<QPair<QString, QVariant>>& staff, QString* error) {
  const SpecimenKey key{project, rows.borehole, rows.specimen};
  return InSummaryTransaction(
      db, [&](physforms::ResultStore& store) { return writeMethodSummaryInside(store, key, method, staff, error); },
      error);
}

namespace {
// Inside the summary's transaction: the determinations and the stored
// method values are read here, so that what is written always matches them.
bool writeMethodSummaryInside(physforms::ResultStore& store, const SpecimenKey& key, Method method,
                              const QList<QPair<QString, QVariant>>& staff, QString* error) {
  CADODataBase& db = store.Db();
  physforms::SpecimenRows rows;
  physcalc::ParallelResult result;
  const bool thread = method == Method::ThreadClassic || method == Method::ThreadStandard;
  if (!ReadMethodRows(db, key, thread ? limitscalc::RecordKind::Thread : limitscalc::RecordKind::Direct, &rows, &result,
                      error))
    return false;
  // No determination at all and no value of this method standing: the limits
  // stay as they are (they may have been typed elsewhere, in quick entry or
  // the summary); only staff typed go in. A method value whose rows are all
  // gone is cleared below with what rests on it.
  if (rows.rows == 0) {
    limitscalc::MethodValues now;
    if (!ReadMethodValues(db, key, &now, nullptr)) {
      if (error) *error = msgSummaryUnreadable();
      return false;
    }
    if ((thread ? now.threadPlastic : now.directLiquid) == 0.0)
      return staff.isEmpty() || WriteColumns(store, key, staff, error);
  }
  const QString valueColumn = thread ? QStringLiteral("JXHS_SXZ_CT") : QStringLiteral("JXHS_YXZ_ZJ");
  const QString differenceColumn = thread ? QStringLiteral("JXHS_CTPXC") : QStringLiteral("JXHS_ZJPXC");
  const QVariant value = physcalc::variantFromCell(result.average);
  const QVariant difference = physcalc::variantFromCell(result.average ? result.difference : physcalc::Cell());

  QList<QPair<QString, QVariant>> columns{{valueColumn, value}, {differenceColumn, difference}};
  if (thread) {
    bool read = false;
    const QString storedMethod = ReadText(db, key, QStringLiteral("JXHS_SYFF"), &read);
    if (!read) {
      if (error) *error = msgSummaryUnreadable();
      return false;
    }
    columns += ThreadMarkColumns(result, storedMethod);
  }
  if (method == Method::ThreadClassic || method == Method::DirectClassic)
    return SaveWithOverall(store, key, columns + staff, error);

  // The standard forms update rows that exist; a specimen without one is not summarised.
  limitscalc::MethodValues stored;
  bool exists = false;
  if (!ReadMethodValues(db, key, &stored, &exists)) {
    if (error) *error = msgSummaryUnreadable();
    return false;
  }
  if (!exists) return true;
  // A specimen whose plastic limit is the mean keeps it so, whichever form computes it.
  if (method == Method::DirectStandard || !stored.threadAlone) return SaveWithOverall(store, key, columns, error);
  // Thread rolling stating the plastic limit alone (the standard mode's way,
  // stored with the specimen): the cone's is not averaged in; without a
  // thread result the cone's plastic limit stands. The index follows the
  // limits stored.
  const QVariant cone = stored.conePlastic > 0.00001 ? QVariant(stored.conePlastic) : QVariant();
  columns.append({QStringLiteral("JXHS_SXZ"), result.average && rows.participating > 0 ? value : cone});
  return WriteColumns(store, key, columns, error) && SyncPlasticityIndex(store, key, error);
}
}  // namespace

bool WriteMethodSummary(physforms::ResultStore& store, const SpecimenKey& key, Method method, QString* error) {
  return writeMethodSummaryInside(store, key, method, {}, error);
}

bool WriteThreadClassic(const physforms::SpecimenRows& rows, const physcalc::ParallelResult& result,
                        const QList<QPair<QString, QVariant>>& staff, QString* error) {
  return WriteMethodSummary(formHost().ProjectDb(), formHost().Project().id, Method::ThreadClassic, rows, result, staff,
                            error);
}
bool WriteThreadStandard(const physforms::SpecimenRows& rows, const physcalc::ParallelResult& result,
                         const QList<QPair<QString, QVariant>>& staff, QString* error) {
  return WriteMethodSummary(formHost().ProjectDb(), formHost().Project().id, Method::ThreadStandard, rows, result,
                            staff, error);
}
bool WriteDirectClassic(const physforms::SpecimenRows& rows, const physcalc::ParallelResult& result,
                        const QList<QPair<QString, QVariant>>& staff, QString* error) {
  return WriteMethodSummary(formHost().ProjectDb(), formHost().Project().id, Method::DirectClassic, rows, result, staff,
                            error);
}
bool WriteDirectStandard(const physforms::SpecimenRows& rows, const physcalc::ParallelResult& result,
                         const QList<QPair<QString, QVariant>>& staff, QString* error) {
  return WriteMethodSummary(formHost().ProjectDb(), formHost().Project().id, Method::DirectStandard, rows, result,
                            staff, error);
}

}  // namespace limitsdb
