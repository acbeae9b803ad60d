#pragma once
// The grid of every form and record page: the data grid together with the
// query it shows and the table dictionary's field lists, as
// CPEDAFormView::InitGrid set them. The form's commands (refresh, sort,
// fix columns, new-row defaults …) work from these members.

#include <QString>
#include <QVariantList>

#include "platform/ado/ADORecordset.h"
#include "platform/ui/DataGrid.h"

class CTestGridCtrl : public CDataGrid {
  Q_OBJECT
 public:
  explicit CTestGridCtrl(QWidget* parent = nullptr);
  ~CTestGridCtrl() override;

  // From the DATATABLE row (comma lists of field names).
  QString m_strNumberFields;   // FIELDS_ZJ: numbered on from the reference row in a new row
  QString m_strCopyFields;     // FIELDS_FZ: copied from the reference row into a new row
  QString m_strPartFields;     // FIELDS_CF: the two part fields of the combined field; the default order
  QString m_strCombinedField;  // FIELDS_BCF: the combined key-entry field
  QString m_strFixedFields;    // FIELDS_GDL: the fixed columns
  bool m_bRebuildColumns = false;  // the next InitGrid rebuilds the columns (set by a sort)

  // The query: what InitGrid was given, with the defaults filled in.
  QString m_strTable;          // the DATATABLE NAME
  QString m_strWhere;          // extra condition ("?" placeholders)
  QVariantList m_whereParams;  // its values
  QString m_strFrom;           // FROM text (the table unless a join was given)
  QString m_strSelect;         // select list
  int m_nInDb = -1;            // 1 = configuration database, else project database
  CADORecordset m_rs;          // the rows the grid shows

  qint64 m_varRefBookmark = 0;  // the record a new row takes numbered and copied values from; 0 = none
  int m_nGridKind = -1;         // the table kind of the generic table forms; -1 for other grids
  int m_nLastVisiblePos = -1;   // display position of the last visible column of the last pane

  // True once InitGrid built the columns; a grid never built is built even when asked to keep its columns.
  bool m_bColumnsBuilt = false;
  // True once the form answers the grid's question of where Enter and Tab stop.
  bool m_bEntryStopsRouted = false;
};
