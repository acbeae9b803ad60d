#pragma once
// The report definitions of the configuration database: g_BiaoTou (per
// table type: the column keys of its template, their widths, the height of
// the title row) and g_BiaoLie (per column key: title, SQL expression of its
// values, decimals, header group, merge kind ...). Rows of the configuration
// set in force win over the common rows (PZBZ -1). Keys and type names are
// bound as parameters and compared without regard to case. No widgets.

#include <QString>

class CADODataBase;
class CTableColumn;

struct HeaderDef {
  int nSet = -1;
  QString strType;
  QString strKeys;    // column keys, comma separated
  QString strWidths;  // widths in pixels, comma separated; may be empty
  int nTitleHeight = 0;
};

struct ColumnDef {
  int nSet = -1;
  QString strKey;     // BLGN
  QString strTitle;   // BLMC
  QString strSql;     // BLCX
  int nTableCode = 0; // BLBM
  int nStatFlag = 0;  // BLCY
  int nBljs = 0;      // BLJS
  int nDecimals = 3;  // BLXS
  int nGroup = 0;     // BLHB
  int nMergeKind = 0; // BLHHB
  int nCalcItem = 0;  // BLBA
  int nKind = 0;      // BLJLX
  int nBljff = 0;     // BLJFF
};

class ReportDefinitions {
 public:
  // The definitions of configuration set `set` in the configuration database.
  ReportDefinitions(CADODataBase* db, int set) : m_pDb(db), m_nSet(set) {}

  // False when the database cannot be read or holds no row.
  bool ReadHeader(const QString& typeName, HeaderDef* out) const;
  bool ReadColumn(const QString& key, ColumnDef* out) const;
  // The title of a column key (BLMC); empty when there is none.
  QString ColumnTitle(const QString& key) const;

  int Set() const { return m_nSet; }

 private:
  CADODataBase* m_pDb;
  int m_nSet;
};

// The text of header row 1 for a group number: the group names of 1..11,
// empty for 12..17; an empty text also for any other number, which means
// the column has no group (see IsGroupNumber).
QString GroupName(int nGroup);
inline bool IsGroupNumber(int nGroup) { return nGroup >= 1 && nGroup <= 17; }

// The descriptor fields a definition row gives a template column; the
// statistics flag only counts in the statistics templates.
void ApplyColumnDef(const ColumnDef& def, const QString& typeName, CTableColumn* column);
// True for the statistics table types "TongJi", "KanTan" and "DiCeng".
bool IsStatisticsType(const QString& typeName);
