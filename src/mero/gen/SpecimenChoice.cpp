#include "mero/gen/SpecimenChoice.h"

#include <QSet>
#include <QVariant>

#include "common/SpecimenOrder.h"
#include "common/TableCodes.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace {

// The table whose rows make a specimen choosable for a record: one of the
// determination tables (or the summary table) of the record's test.
struct CodeTable {
  common::TableCode code;
  const char* table;
};
const CodeTable kTables[] = {
    {common::kRecordMoisture, "HanShuiLvHGRec"},
    {common::kRecordDensity, "MiDuHDRec"},
    {common::kRecordGravity, "BiZhongBZPRec"},
    {common::kRecordCone, "JieXianLHCDRec"},
    {common::kRecordCup, "JieXianDSYRec"},
    {common::kRecordThread, "JieXianCTRec"},
    {common::kSummaryTable, "ShiYangHZ"},
    {common::kRecordGrading, "KeFen"},
    {common::kRecordConsolidation, "GuJieRec1"},
    {common::kRecordDirectShear, "ZhiJianRec"},
    {common::kRecordUnconfined, "WuCeKangYaRec"},
    {common::kRecordDirectLiquid, "JieXianZJRec"},
};

}  // namespace

QString ChooserRecordTable(int code) {
  for (const CodeTable& t : kTables)
    if (t.code == code) return QString::fromLatin1(t.table);
  return QString();
}

bool ReadSpecimenRows(CADODataBase* db, int code, int projectId, QVector<SpecimenRow>* out) {
  out->clear();
  const QString table = ChooserRecordTable(code);
  if (table.isEmpty() || !db || !db->IsOpen()) return false;
  // The table name comes from the fixed list above. The summary lists its
  // rows also where the specimen table has none (a row the user added to
  // the summary table and stored), after the others.
  const bool summary = table == QLatin1String("ShiYangHZ");
  const QString sql =
      summary ? QStringLiteral(
                    "SELECT DISTINCT t.ZKBH, t.SYBH, COALESCE(s.SNBH, t.SNBH), s.ZKH, s.ZKV, s.SYSD, s.rowid IS NULL "
                    "FROM ShiYangHZ t LEFT JOIN ShiYang s ON s.GCSY = t.GCSY AND s.ZKBH = t.ZKBH AND s.SYBH = t.SYBH "
                    "WHERE t.GCSY = ? ORDER BY s.rowid IS NULL, %1, t.ZKBH, t.SYBH")
                    .arg(SpecimenOrderOf(QStringLiteral("s")))
              : QStringLiteral(
                    "SELECT DISTINCT s.ZKBH, s.SYBH, s.SNBH, s.ZKH, s.ZKV, s.SYSD FROM %1 t INNER JOIN ShiYang s "
                    "ON s.GCSY = t.GCSY AND s.ZKBH = t.ZKBH AND s.SYBH = t.SYBH WHERE s.GCSY = ? "
                    "ORDER BY %2")
                    .arg(table, SpecimenOrderOf(QStringLiteral("s")));
  CADORecordset rs(db);
  if (!rs.Open(sql, {projectId})) return false;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
    out->append({{rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString()}, rs.GetFieldValue(2).toString()});
  return true;
}

bool SpecimensGone(CADODataBase* db, int projectId, const SpecimenList& list, SpecimenList* gone) {
  gone->clear();
  if (!db || !db->IsOpen()) return false;
  for (const SpecimenKey& k : list) {
    CADORecordset rs(db);
    if (!rs.Open(QStringLiteral("SELECT COUNT(*) FROM ShiYang WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
                 {projectId, k.zkbh, k.sybh}) ||
        rs.IsEOF())
      return false;
    if (rs.GetFieldValue(0).toLongLong() == 0) gone->append(k);
  }
  return true;
}

QString SpecimenListText(const SpecimenList& list) {
  QStringList items;
  for (const SpecimenKey& k : list) items << QLatin1Char('\'') + SpecimenKeyText(k) + QLatin1Char('\'');
  return items.join(QLatin1Char(','));
}

bool SortedBoreholesOf(CADODataBase* db, int projectId, const SpecimenList& chosen, QStringList* out) {
  out->clear();
  if (!db || !db->IsOpen()) return false;
  QSet<QString> wanted;
  for (const SpecimenKey& k : chosen) wanted.insert(k.zkbh.toUpper());
  CADORecordset rs(db);
  if (!rs.Open(QStringLiteral("SELECT ZKBH FROM z_ZuanKong WHERE GCSY = ? AND ZKSFCY = 1 AND ZKLX IS NOT '断层' "
                              "AND ZKLX IS NOT '断层带' ORDER BY ZKH, ZKV"),
               {projectId}))
    return false;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    const QString zkbh = rs.GetFieldValue(0).toString();
    if (wanted.contains(zkbh.toUpper())) out->append(zkbh);
  }
  return !out->isEmpty();
}
