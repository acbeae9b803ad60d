/*
 * Reads single definition rows from the configuration database into plain structs and copies a
 * column's definition into a template column. Each read opens its own recordset and keeps nothing,
 * so changed rows show at the next call. A failed query and a missing row both give false and
 * leave the output untouched, while a NULL field only falls back to its default.
 */
#include "mero/gen/ReportDefinitions.h"

#include <QVariant>
#include <QVariantList>

#include "mero/core/CTableModel.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace {

// The set's own row first, then the common one.
const QString kHeaderSql = QStringLiteral(
    "SELECT * FROM g_BiaoTou WHERE (PZBZ = -1 OR PZBZ = ?) AND BTGN = ? ORDER BY (PZBZ = -1) LIMIT 1");
// The comparison in ORDER BY is 0 for the set's own row and 1 for the common one, so LIMIT 1 takes
// the common row only when the set has none. ReadColumn reads by position, so this column list and
// its indexes must change together.
const QString kColumnSql = QStringLiteral(
    "SELECT PZBZ,BLGN,BLMC,BLCX,BLBM,BLCY,BLJS,BLXS,BLHB,BLHHB,BLBA,BLJLX,BLJFF FROM g_BiaoLie "
    "WHERE (PZBZ = -1 OR PZBZ = ?) AND BLGN = ? ORDER BY (PZBZ = -1) LIMIT 1");

// A value that does not convert to an integer gets the default too, just like NULL.
int intAt(const CADORecordset& rs, int i, int def = 0) {
  const QVariant v = rs.GetFieldValue(i);
  if (!v.isValid() || v.isNull()) return def;
  bool ok = false;
  const int n = v.toInt(&ok);
  return ok ? n : def;
}

QString textAt(const CADORecordset& rs, int i) {
  const QVariant v = rs.GetFieldValue(i);
  return v.isNull() ? QString() : v.toString();
}

}  // namespace

bool ReportDefinitions::ReadHeader(const QString& typeName, HeaderDef* out) const {
  if (!m_pDb || !m_pDb->IsOpen()) return false;
  CADORecordset rs(m_pDb);
  if (!rs.Open(kHeaderSql, {m_nSet, typeName}) || rs.IsEOF()) return false;
  // By position: the names of positions 3 to 9 are the database's matter.
  if (rs.GetFieldCount() < 5) return false;
  out->nSet = intAt(rs, 0, -1);
  out->strType = textAt(rs, 1);
  out->strKeys = textAt(rs, 2);
  out->strWidths = textAt(rs, 3);
  out->nTitleHeight = intAt(rs, 4);
  return true;
}

bool ReportDefinitions::ReadColumn(const QString& key, ColumnDef* out) const {
  if (!m_pDb || !m_pDb->IsOpen()) return false;
  CADORecordset rs(m_pDb);
  if (!rs.Open(kColumnSql, {m_nSet, key}) || rs.IsEOF()) return false;
  out->nSet = intAt(rs, 0, -1);
  out->strKey = textAt(rs, 1);
  out->strTitle = textAt(rs, 2);
  out->strSql = textAt(rs, 3);
  out->nTableCode = intAt(rs, 4);
  out->nStatFlag = intAt(rs, 5);
  out->nBljs = intAt(rs, 6);
  // Without a usable BLXS a column shows 3 decimals; a stored 0 stays 0.
  out->nDecimals = intAt(rs, 7, 3);
  out->nGroup = intAt(rs, 8);
  out->nMergeKind = intAt(rs, 9);
  out->nCalcItem = intAt(rs, 10);
  out->nKind = intAt(rs, 11);
  out->nBljff = intAt(rs, 12);
  return true;
}

QString ReportDefinitions::ColumnTitle(const QString& key) const {
  ColumnDef def;
  return ReadColumn(key, &def) ? def.strTitle : QString();
}

QString GroupName(int nGroup) {
  static const char16_t* names[] = {u"密度计读数", u"含水率", u"密度固结", u"直剪数据", u"颗粒组成", u"直剪",
                                    u"三轴",       u"固结系数", u"压缩模量", u"压缩系数", u"压缩后孔隙比"};
  // Numbers start at 1, so group 2 is names[1], "含水率". The bound 11 must follow the length of the
  // list.
  if (nGroup >= 1 && nGroup <= 11) return QString::fromUtf16(names[nGroup - 1]);
  return QString();
}

bool IsStatisticsType(const QString& typeName) {
  // Compared exactly, with case.
  return typeName == QLatin1String("TongJi") || typeName == QLatin1String("KanTan") ||
         typeName == QLatin1String("DiCeng");
}

void ApplyColumnDef(const ColumnDef& def, const QString& typeName, CTableColumn* c) {
  c->m_strKey = def.strKey;
  c->m_strCaption = def.strTitle;
  c->m_nSourceTable = def.nTableCode;
  c->m_strSql = def.strSql;
  c->m_nGroup = def.nGroup;
  c->m_nMergeMode = def.nMergeKind;
  // Flag 1 counts in "TongJi" but gives 0 in "HanShuiLiang"; any other flag value gives 0
  // everywhere.
  c->m_nStatistics = (def.nStatFlag == 1 && IsStatisticsType(typeName)) ? 1 : 0;
  c->m_nDecimals = def.nDecimals;
  c->m_nBljs = def.nBljs;
  c->m_nCalcItem = def.nCalcItem;
  c->m_nKind = def.nKind;
  c->m_nBljff = def.nBljff;
  c->m_nKept = 1;
}
