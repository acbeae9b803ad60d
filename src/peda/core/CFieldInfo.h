#pragma once
// One row of the field dictionary (table ZIDUAN): how a column of a grid
// looks. Kept in CPEDAApp::m_mapFields under the key "table#field".

#include <QString>

class CFieldInfo {
 public:
  virtual ~CFieldInfo() = default;

  QString m_strTable;        // ZD_INTABLE
  QString m_strField;        // ZD_FIELD
  QString m_strCaption;      // ZD_CAPTION
  int m_nDispStyle = 0;      // ZD_DISPXS: 0 plain, 2/3 drop-down list, 4 check box
  int m_nHaveList = 0;       // ZD_HAVEDZ
  int m_nListIsSql = 0;      // ZD_DZISSQL
  int m_nSqlInConfig = 0;    // ZD_SQLINDB: 0 project database, else configuration database
  QString m_strList;         // ZD_DZRL
  float m_fWidth = 0.0f;     // ZD_WIDTH
  QString m_strHeaderColor;  // ZD_BTBJS "r,g,b"
  QString m_strHelp;         // ZD_HELP
  int m_nDecimals = -2;      // ZD_POINT

  static QString Key(const QString& table, const QString& field) { return table + QLatin1Char('#') + field; }
};
