// The form's column commands: choosing the shown fields (with their order)
// and editing the header text, header colour and decimals of columns. Both
// write the user's choice back at once: the field list to the settings file,
// the header properties to the field dictionary (ZIDUAN and the field map).

#include <QDialog>
#include <algorithm>

#include "peda/core/CFieldInfo.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CDlgHeaderProps.h"
#include "peda/formview/CDlgSelectFields.h"
#include "peda/formview/CPEDAFormView.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ui/MessageBox.h"

namespace {
namespace msg {
const QString kInitFailed = QStringLiteral("表格初始化失败");
const QString kHeaderUpdateFailed = QStringLiteral("修改失败!修改配置数据库中的字段表时发生错误.");
const QString kFixedSaveFailed = QStringLiteral("表格 %1 的设置保存失败: %2");
}  // namespace msg

QString fieldOfColumn(CTestGridCtrl& g, int column) { return g.Column(column).DataField(); }

// The columns the header command works on, left to right: the selected
// column range, or the current column. Empty when there is none.
QList<int> headerColumns(CTestGridCtrl& g) {
  const int first = g.SelStartCol(), last = g.SelEndCol();
  if (first < 0) {
    const int current = g.CurrentColumn();
    if (current < 0) return {};
    return {current};
  }
  const int a = g.ColumnAtPosition(first), b = g.ColumnAtPosition(last);
  if (a < 0 || b < 0) return {};
  QList<int> columns;
  for (int p = std::min(first, last); p <= std::max(first, last); ++p) {
    const int c = g.ColumnAtPosition(p);
    // A hidden column between the selected ones is not part of what the user chose.
    if (c == a || c == b || (c >= 0 && g.Column(c).IsVisible())) columns << c;
  }
  return columns;
}
}  // namespace

// ============================================================== shown fields

void CPEDAFormView::CustomizeFields() {
  if (!m_pGrid || !hasFormHost()) return;
  CTestGridCtrl& g = *m_pGrid;
  // Bookmarks are renewed when the rows are read again: the cursor is kept by its row and field.
  const int row = g.CurrentRow();
  const QString currentField = g.CurrentColumn() >= 0 ? fieldOfColumn(g, g.CurrentColumn()) : QString();

  CDlgSelectFields dlg(this);
  dlg.m_strTable = g.m_strTable;
  dlg.m_nInDb = g.m_nInDb;
  if (dlg.DoModal() != QDialog::Accepted) return;

  if (g.SplitCount() > 1) {
    // Fixed columns the user dropped stop being fixed; the others stay fixed, in their order.
    QStringList remaining;
    for (int p = 0; p < g.ColumnCount(); ++p) {
      const int c = g.ColumnAtPosition(p);
      if (c >= 0 && g.Column(c).IsVisible(0) && dlg.m_arrFields.contains(fieldOfColumn(g, c), Qt::CaseInsensitive))
        remaining << fieldOfColumn(g, c);
    }
    const QString fixed = remaining.join(QLatin1Char(','));
    if (fixed != g.m_strFixedFields) {
      g.m_strFixedFields = fixed;
      const QVariant stored = fixed.isEmpty() ? QVariant() : QVariant(fixed);
      if (!formHost().ConfigDb().Execute(QStringLiteral("update DATATABLE set FIELDS_GDL = ? where PZBZ = ? and NAME = ?"),
                                       {stored, formHost().Project().configSet, g.m_strTable}))
        OutputMessage(msg::kFixedSaveFailed.arg(g.m_strTable, formHost().ConfigDb().GetLastError()));
    }
  }

  // Rebuilt on the same rows, with the permissions the form gave the grid.
  const QString table = g.m_strTable, where = g.m_strWhere, from = g.m_strFrom, select = g.m_strSelect;
  const QVariantList params = g.m_whereParams;
  if (!InitGrid(table, g.AllowAddNew(), g.AllowDelete(), g.AllowUpdate(), true, where, from, select, QString(), params)) {
    ui::messageBox(msg::kInitFailed, MB_OK, this);
    return;
  }
  if (m_pGrid && row >= 0 && m_pGrid->RecordCount() > 0) {
    const int column = currentField.isEmpty() ? -1 : m_pGrid->ColumnIndex(currentField);
    m_pGrid->SetCurrentCell(std::min(row, m_pGrid->RecordCount() - 1), column >= 0 ? column : m_pGrid->CurrentColumn());
  }
}

// ============================================================== column headers

bool CPEDAFormView::CanEditHeader() const { return m_pGrid != nullptr; }

void CPEDAFormView::EditColumnHeader() {
  if (!m_pGrid || !hasFormHost()) return;
  CTestGridCtrl& g = *m_pGrid;
  const QList<int> columns = headerColumns(g);
  if (columns.isEmpty()) return;
  const QString& table = g.m_strTable;

  CFieldInfo first;
  if (!formHost().LookupField(table, fieldOfColumn(g, columns.front()), first)) return;
  CDlgHeaderProps dlg(this);
  QColor colour = g.Column(columns.front()).HeaderColor();
  if (columns.size() == 1) {
    dlg.m_strHeaderText = g.Column(columns.front()).Caption();
    dlg.m_strFieldName = fieldOfColumn(g, columns.front());
    dlg.m_nDecimals = first.m_nDecimals;
  } else {
    dlg.m_bMultiColumns = true;
    // One colour shown only when every column has it.
    for (int c : columns)
      if (g.Column(c).HeaderColor() != colour) colour = CDlgHeaderProps::DefaultHeaderColor();
    // One decimals choice shown only when the columns agree; a column without a setting ends the comparison.
    int decimals = first.m_nDecimals;
    for (int i = 1; i < columns.size(); ++i) {
      CFieldInfo info;
      if (!formHost().LookupField(table, fieldOfColumn(g, columns[i]), info)) return;
      if (first.m_nDecimals == -1 || info.m_nDecimals == -1) break;
      if (info.m_nDecimals != first.m_nDecimals) {
        decimals = -2;
        break;
      }
    }
    dlg.m_nDecimals = decimals;
  }
  // A header the user never coloured has the grid's own colour.
  dlg.m_color = colour.isValid() ? colour : CDlgHeaderProps::DefaultHeaderColor();
  if (dlg.DoModal() != QDialog::Accepted) return;

  CADODataBase& db = formHost().ConfigDb();
  const QString colourText = ColorText(dlg.m_color);
  const bool one = !dlg.m_bMultiColumns;
  for (int c : columns) {
    const QString field = fieldOfColumn(g, c);
    CFieldInfo info;
    const bool known = formHost().LookupField(table, field, info);
    const int decimals = dlg.m_nDecimals == -1 ? (known ? info.m_nDecimals : -1) : dlg.m_nDecimals;
    CADOTransaction transaction(db);
    const bool written =
        transaction.IsOpen() &&
        (one ? db.Execute(QStringLiteral("update ZIDUAN set ZD_CAPTION = ?, ZD_BTBJS = ?, ZD_POINT = ? "
                                         "where PZBZ = ? and ZD_INTABLE = ? and ZD_FIELD = ?"),
                          {dlg.m_strHeaderText, colourText, decimals, formHost().Project().configSet, table, field})
             : db.Execute(QStringLiteral("update ZIDUAN set ZD_BTBJS = ?, ZD_POINT = ? where PZBZ = ? and ZD_INTABLE = ? and ZD_FIELD = ?"),
                          {colourText, decimals, formHost().Project().configSet, table, field})) &&
        transaction.Commit();
    if (!written) {
      // The columns done so far keep their change; the others stay as they were.
      transaction.Rollback();
      ui::messageBox(msg::kHeaderUpdateFailed, MB_OK | MB_ICONWARNING, this);
      return;
    }
    if (known) {
      if (one) info.m_strCaption = dlg.m_strHeaderText;
      info.m_strHeaderColor = colourText;
      info.m_nDecimals = decimals;
      formHost().StoreField(info);
    }
    CDataGridColumn column = g.Column(c);
    if (one) column.SetCaption(dlg.m_strHeaderText);
    column.SetHeaderColor(dlg.m_color);
    column.SetFormatText(decimals != -1 && decimals != -2);
  }
  g.RefreshDisplay();
}
