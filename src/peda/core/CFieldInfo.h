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

  // What the column is, from the role table ZIDUANROLE beside the dictionary
  // (never from its appearance: the header editor rewrites the colour).
  enum class Role {
    None,      // the role table has no row for the column
    Reading,   // typed from the paper sheet
    FromTable, // filled from a configuration table once a number is typed
    FromRows,  // filled when the form makes its rows
    Computed,  // filled by the program from the row's readings
    Key,       // the row's place given by the program (project, specimen, record number): never typed
  };
  // How a computed column takes typing.
  enum class Typing {
    Locked,      // not at all
    TypedOver,   // a typed value is kept and used; Enter and Tab pass it
    TypedInput,  // a difference of two weighings: a typed one is used for the rest of the row; Enter and Tab pass it
    FormDecides, // the form decides row by row: where it takes typing (saying why not) and where Enter stops
  };
  Role m_role = Role::None;          // ZD_ROLE
  Typing m_typing = Typing::Locked;  // ZD_TYPING, for a computed column
  bool m_bPassEmpty = false;         // ZD_PASSEMPTY: a filled column Enter passes also while empty

  // The role of the texts the role table holds; false for a text it does not know.
  bool SetRole(const QString& role, const QString& typing, int passEmpty);

  // The quantity of soil the column holds, from the table ZIDUANCHECK beside
  // the dictionary: what a soil can physically be is checked on it.
  enum class Check { None, Density, Moisture, SpecificGravity };
  Check m_check = Check::None;  // ZD_CHECK
  bool m_bCheckedByForm = false; // ZD_BYFORM: the form names the value itself
  // The quantity of a ZD_CHECK text; false for a text it does not know.
  bool SetCheck(const QString& check, int byForm);

  static QString Key(const QString& table, const QString& field) { return table + QLatin1Char('#') + field; }
};
