// The table view's editing commands: cell text, merge and split, rows and
// columns, page breaks, heights and widths in millimetres, fonts, the
// calculation items and decimals of a template, fixed columns, raw
// statistics data, regeneration and the text export; the context menus of
// templates and tables.
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFont>
#include <QFontDialog>
#include <QMenu>
#include <QPointer>
#include <QVector>
#include <algorithm>

#include "mero/app/AppCommands.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/MeroCommands.h"
#include "mero/app/TableDialogs.h"
#include "mero/core/DbSessions.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/gen/BodyRows.h"
#include "mero/gen/RecordReader.h"
#include "mero/gen/TemplateState.h"
#include "mero/grid/CGridCtrl.h"
#include "platform/text/Encoding.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

using namespace merocmd;

namespace {

const QString kSelectOneColumn = QStringLiteral("请至少选择一列!");
const QString kNotTheBlankColumn = QStringLiteral("请不要选择最后的空白表列!");
const QString kSelectColumnToSet = QStringLiteral("请选择要设置的列!");
const QString kSingleColumnOnly = QStringLiteral("只允许设置单列!");
// The limit is filled in here, once, so the length dialogs show this text as it is;
// kDecimalsNotStored and the two regeneration texts keep their placeholders until the message is
// shown.
const QString kBadLength = QStringLiteral("请输入大于0且不大于%1的数值(mm)!").arg(tableedit::kMaxLengthMm);
const QString kDecimalsNotStored = QStringLiteral("表列小数位数没有入库:\n%1");
const QString kTextFilter = QStringLiteral("文本数据文件(*.txt);;所有文件 (*.*)");
const QString kNoSpecimensToRegenerate =
    QStringLiteral("表格<%1>是从文件打开的,文件中没有保存生成它时选择的试样,无法重新生成!\n"
                   "表格保持原样;要得到新的表格,请从菜单重新生成试验记录并选择试样!");

const QString kOtherProjectNotRegenerated =
    QStringLiteral("表格<%1>是工程【%2】的表格,当前打开的工程是【%3】,不能重新生成!\n"
                   "表格保持原样;要得到当前工程的表格,请从菜单生成!");

const QString kFileEditsLost = QStringLiteral(
    "表格<%1>是从文件打开的,有未保存的修改!重新生成将用数据库中的数据替换表格中的全部内容,这些修改将丢失"
    "(要保留修改,请先保存,或用【成果数据入库】写入数据库)!\n\n确定重新生成吗? '是'重新生成，'否'保持表格原样");

// Single line, centred both ways: the format of an inserted column.
constexpr quint32 kInsertedColumnFormat = 37;

// A font for the font dialog from a face and a size in points.
QFont dialogFont(const QString& face, float points) {
  // A table with no face recorded opens the dialog on 宋体, the same fallback the body fill uses.
  QFont f(face.isEmpty() ? QStringLiteral("宋体") : face);
  // The cast cuts the size to a tenth of a point instead of rounding: 10.57 becomes 105, then
  // 10.5. The handlers cut the chosen size the same way, so a stored size comes back unchanged in
  // steps of a tenth.
  f.setPointSizeF(static_cast<int>(points * 10.0f) / 10.0);
  return f;
}

// The font dialog: the chosen font, or false on Cancel.
bool chooseFont(QWidget* parent, const QFont& initial, QFont* chosen) {
  QFontDialog dlg(initial, parent);
  dlg.setOption(QFontDialog::DontUseNativeDialog);
  dlg.setWindowTitle(QStringLiteral("字体"));
  // On Cancel *chosen stays untouched; callers must return before they read it.
  if (dlg.exec() != QDialog::Accepted) return false;
  *chosen = dlg.selectedFont();
  return true;
}

// The cell font record of a chosen font at the screen's resolution.
GridLogFont logFontOf(const QFont& f, float points, int dpiY) {
  // The size comes from the points argument, not from f, so the caller passes the value already
  // cut to a tenth and the cells match the size stored in m_Table. The weight is copied as QFont
  // gives it, without rescaling.
  GridLogFont lf = PointLogFont(f.family(), points, dpiY);
  lf.lfWeight = static_cast<qint32>(f.weight());
  lf.lfItalic = f.italic() ? 1 : 0;
  lf.lfUnderline = f.underline() ? 1 : 0;
  lf.lfStrikeOut = f.strikeOut() ? 1 : 0;
  return lf;
}

// Null when the view runs without the application object; CreateContextMenu then connects its
// entries to the view itself.
CMainFrame* frameOfApp() { return hasMeroApp() ? theMeroApp().mainFrame() : nullptr; }

}  // namespace

// Built anew for each question, so the answer follows the present focus, project and column count.
// Without a grid the focus column is -1, the value that also means no focus.
tableedit::EditState CMEROView::CurrentEditState() const {
  tableedit::EditState s;
  s.isTemplate = m_pDocument->m_nDocType == kDocTemplate;
  s.projectOpen = openProject().IsOpen();
  s.focusColumn = m_pGrid ? m_pGrid->GetFocusCell().col : -1;
  s.shownColumns = m_Table.m_nKeptColumns;
  s.statTable = m_Table.m_nStatTable;
  return s;
}

// The one rule for both the menus and the dispatch: OnEditCommand asks it again, so a command that
// reaches the view without a menu is held to the same conditions.
bool CMEROView::IsEditCommandEnabled(unsigned id) const {
  return m_pGrid && tableedit::EditCommandEnabled(id, CurrentEditState());
}

bool CMEROView::OnEditCommand(unsigned id) {
  // This guard also ensures that m_pGrid is set before a handler runs; the handlers test it again
  // because they can be called directly.
  if (!IsEditCommandEnabled(id)) return false;
  switch (id) {
    case EditCell: OnEditCellText(); break;
    case MergeCells: OnMergeCells(); break;
    case SplitCells: OnSplitCells(); break;
    case InsertRow: OnInsertRow(); break;
    case DeleteRow: OnDeleteRow(); break;
    case InsertColumn: OnInsertColumn(); break;
    case DeleteColumn: OnDeleteColumn(); break;
    case ColumnLeft: OnMoveColumnLeft(); break;
    case ColumnRight: OnMoveColumnRight(); break;
    case InsertPageBreak: OnInsertPageBreak(); break;
    case DeletePageBreak: OnDeletePageBreak(); break;
    case DeleteAllPageBreaks: OnDeleteAllPageBreaks(); break;
    case ColumnWidth: OnSetColumnWidth(); break;
    case ColumnDecimals: OnSetColumnDecimals(); break;
    case HeaderHeight: OnSetHeaderHeight(); break;
    case HeaderFont: OnSetHeaderFont(); break;
    // Qualified because a global function BodyRowHeight exists as well; with the using directive
    // above, the bare name would be ambiguous where both are visible.
    case merocmd::BodyRowHeight: OnSetBodyRowHeight(); break;
    case BodyFont: OnSetBodyFont(); break;
    case CalcItems: OnChooseCalcItems(); break;
    case FixedColumns: OnSetFixedColumns(); break;
    case ShowRawData: OnShowStatisticsData(); break;
    case Regenerate: OnRegenerate(); break;
    case SaveAsText: OnSaveAsText(); break;
    default: return false;
  }
  // True means that the command was taken, not that something changed: a handler whose dialog was
  // cancelled also ends here.
  return true;
}

// The common end of the commands that change the grid. It comes after the last model change, so
// that one repaint shows the finished state. Commands that may leave the table as it was set the
// flag themselves under a condition instead.
void CMEROView::edited() {
  m_pDocument->SetModifiedFlag(true);
  m_pGrid->Refresh();
}

void CMEROView::OnEditCellText() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  const CCellID focus = g->GetFocusCell();
  // The focus can be nowhere, in which case there is no cell to open the dialog for.
  if (!g->IsValid(focus)) return;
  CCellTextDlg dlg(this);
  dlg.m_strText = g->GetFocusCellText();
  if (dlg.exec() != QDialog::Accepted) return;
  // The text as typed: a text starting with "=" stays text here.
  g->SetItemText(focus.row, focus.col, dlg.m_strText);
  // One cell changed, so it alone is redrawn instead of the full refresh in edited(). The position
  // was taken before the dialog opened, and the focus is set back to it afterwards.
  m_pGrid->RedrawCell(focus.row, focus.col);
  m_pGrid->SetFocusCell(focus);
  m_pDocument->SetModifiedFlag(true);
}

void CMEROView::OnMergeCells() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  // Merges the rectangle that encloses the selection: with cells (2,3) and (5,4) selected it
  // covers rows 2 to 5 and columns 3 to 4.
  g->MergeCells(g->GetSelectionMinRow(), g->GetSelectionMinColumn(), g->GetSelectionMaxRow(), g->GetSelectionMaxColumn());
  edited();
}

void CMEROView::OnSplitCells() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  // Takes the same enclosing rectangle as OnMergeCells, so with the selection unchanged the two
  // commands work on the same area.
  g->SplitCells(g->GetSelectionMinRow(), g->GetSelectionMinColumn(), g->GetSelectionMaxRow(), g->GetSelectionMaxColumn());
  edited();
}

void CMEROView::OnInsertRow() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  const int row = g->GetFocusRow();
  // A negative row means no focus, and so no position to insert at.
  if (row < 0) return;
  g->InsertRow(QString(), row);
  edited();
}

void CMEROView::OnInsertColumn() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  const int col = g->GetFocusColumn();
  if (col < 0) return;
  // The new column has an empty heading and is placed at the focus column's index.
  g->InsertColumn(QString(), kInsertedColumnFormat, col);
  edited();
}

void CMEROView::OnDeleteRow() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  const CCellRange range = g->GetSelectedCellRange();
  if (!range.IsValid()) return;
  // The index stays at the first row because the rows below move up after each deletion: for rows
  // 3 to 5, DeleteRow(3) runs three times. Counting upwards in the argument would skip rows. The
  // range is a copy, so the deletions do not change the loop's bounds.
  for (int i = range.GetMinRow(); i <= range.GetMaxRow(); ++i) g->DeleteRow(range.GetMinRow());
  edited();
}

void CMEROView::OnDeleteColumn() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  const CCellRange range = g->GetSelectedCellRange();
  if (!range.IsValid()) return;
  // As with rows, the first index is deleted repeatedly, since the columns to the right close up
  // each time.
  for (int i = range.GetMinCol(); i <= range.GetMaxCol(); ++i) g->DeleteColumn(range.GetMinCol());
  edited();
}

// Moves the selected block of neighbouring columns by one place; step is -1 for left and 1 for
// right. The grid moves first, and the table model follows only if the grid accepted the move, so
// that the two orders cannot drift apart.
void CMEROView::moveSelectedColumns(int step) {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  const CCellRange range = g->GetSelectedCellRange();
  if (!range.IsValid()) return;
  const int from = range.GetMinCol();
  const int count = range.GetMaxCol() - range.GetMinCol() + 1;
  // Column 0 never takes part, so a block starting at column 1 cannot go left. To the right there
  // must be a column after the block: with 8 columns, the block 5 to 6 may move (5 < 6), the block
  // 6 to 7 may not (6 < 6 fails).
  const bool possible = step < 0 ? from > 1 : from < g->GetColumnCount() - count;
  // The descriptors move with their values, so that every command that maps
  // a grid column to its model column still finds the column's key.
  if (possible && g->MoveColumns(from, count, from + step)) m_Table.MoveShownColumns(from, count, from + step);
  edited();
}

void CMEROView::OnMoveColumnLeft() { moveSelectedColumns(-1); }
void CMEROView::OnMoveColumnRight() { moveSelectedColumns(1); }

void CMEROView::OnInsertPageBreak() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  // Covers both no focus (-1) and row 0, which has no row above it to be parted from.
  if (g->GetFocusRow() <= 0) return;
  g->InsertPageBreak(g->GetFocusRow());
  edited();
}

void CMEROView::OnDeletePageBreak() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  if (g->GetFocusRow() <= 0) return;
  g->DeletePageBreak(g->GetFocusRow());
  edited();
}

void CMEROView::OnDeleteAllPageBreaks() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  // The breaks are stored in the file: losing them is a change to save.
  const bool had = !g->GetPageBreaks().isEmpty();
  g->DeleteAllPageBreaks();
  // Whether breaks existed was read before the deletion, as afterwards the list can no longer
  // tell. With none to delete, the document keeps its modified state.
  if (had) m_pDocument->SetModifiedFlag(true);
  m_pGrid->Refresh();
}

void CMEROView::OnSetHeaderHeight() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  // Row 0 is not counted as a heading row here, so the rows concerned are 1 to last: with
  // m_nHeaderRows at 4, rows 1 to 3. The smaller of the two counts keeps the loop inside a grid
  // that has fewer rows than the heading should have.
  const int last = std::min(m_nHeaderRows, g->GetRowCount()) - 1;
  if (last < 1) return;
  const int ppi = logicalDpiY();
  QVector<int> heights;
  // The dialog shows and takes the height of all the heading rows together, so their pixel heights
  // are added up first and kept singly for the scaling below.
  int total = 0;
  for (int r = 1; r <= last; ++r) {
    heights << g->GetRowHeight(r);
    total += heights.last();
  }
  CInputValueDlg dlg(this);
  dlg.m_strPrompt = QStringLiteral("请输入表头高度值:(mm)");
  dlg.m_strValue = tableedit::HeaderHeightText(total, ppi);
  // The check returns an empty text to accept the input and the message to refuse it. It does not
  // hand over the number, which is why the text is read again after the dialog closes.
  dlg.m_check = [](const QString& text) {
    double v = 0.0;
    return tableedit::ReadLengthMm(text, &v) ? QString() : kBadLength;
  };
  if (dlg.exec() != QDialog::Accepted) return;
  double mm = 0.0;
  if (!tableedit::ReadLengthMm(dlg.m_strValue, &mm)) return;
  const QVector<int> scaled = tableedit::ScaleHeaderRows(heights, mm, ppi);
  // The lists start at 0 but the rows at 1, so row r takes entry r - 1.
  for (int r = 1; r <= last; ++r) g->SetRowHeight(r, scaled[r - 1]);
  edited();
}

void CMEROView::OnSetColumnWidth() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  const int c = g->GetFocusColumn();
  const int shown = m_Table.m_nKeptColumns;
  if (c == -1) {
    AfxMessageBox(kSelectOneColumn);
    return;
  }
  // Grid columns 1 to m_nKeptColumns show table columns; the one after them is the blank last
  // column, which has no descriptor to hold a width.
  if (c > shown) {
    AfxMessageBox(kNotTheBlankColumn);
    return;
  }
  const int ppi = logicalDpiX();
  int first = g->GetSelectionMinColumn();
  int last = g->GetSelectionMaxColumn();
  // Without a selection the command applies to the focus column alone.
  if (first < 0 || last < 0) first = last = c;
  // A selection that reaches into the blank column is cut back to the last shown one. If it lay
  // wholly beyond, last is now below first and the swap restores the order: with 8 shown and
  // column 9 selected, the range becomes 8 to 9, and the loop leaves out 9.
  last = std::min(last, shown);
  if (first > last) std::swap(first, last);
  CInputValueDlg dlg(this);
  dlg.m_strPrompt = QStringLiteral("请输入宽度值(mm):");
  // The dialog starts with the focus column's stored width, even when several columns are
  // selected. m_pKeptIndex leads from the grid column to its model column, as hidden columns make
  // the two numbers differ.
  if (c >= 1 && c < m_Table.m_pKeptIndex.size())
    if (const CTableColumn* col = m_Table.Column(m_Table.m_pKeptIndex[c]))
      dlg.m_strValue = QString::asprintf("%0.1f", static_cast<double>(col->m_nWidthMm));
  dlg.m_check = [](const QString& text) {
    double v = 0.0;
    return tableedit::ReadLengthMm(text, &v) ? QString() : kBadLength;
  };
  if (dlg.exec() != QDialog::Accepted) return;
  double mm = 0.0;
  if (!tableedit::ReadLengthMm(dlg.m_strValue, &mm)) return;
  for (int k = first; k <= last; ++k) {
    // Leaves out column 0, columns past the shown ones and those without an entry in the index.
    if (k < 1 || k > shown || k >= m_Table.m_pKeptIndex.size()) continue;
    // The width is set twice: in pixels on the grid for the screen, and in millimetres in the
    // descriptor, from which the dialog is filled the next time. Setting one without the other
    // would make them disagree.
    m_pGrid->SetColumnWidthAndRefresh(tableedit::ColumnWidthPixels(mm, ppi), k);
    if (CTableColumn* col = m_Table.Column(m_Table.m_pKeptIndex[k])) col->m_nWidthMm = tableedit::ColumnWidthMm(mm);
  }
  edited();
}

void CMEROView::OnSetBodyRowHeight() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  CInputValueDlg dlg(this);
  dlg.m_strPrompt = QStringLiteral("请输入表格高度值(mm):");
  if (dlg.exec() != QDialog::Accepted) return;
  double mm = 0.0;
  // This dialog has no check of its own, so a bad value is found after it closes; the message ends
  // the command and no row has changed.
  if (!tableedit::ReadLengthMm(dlg.m_strValue, &mm)) {
    AfxMessageBox(kBadLength);
    return;
  }
  const int height = tableedit::BodyRowPixels(mm, logicalDpiY());
  // The one height goes to each row below the heading. The lower bound of 0 keeps a negative
  // m_nHeaderRows from becoming a row index.
  for (int r = std::max(m_nHeaderRows, 0); r < g->GetRowCount(); ++r) g->SetRowHeight(r, height);
  edited();
}

void CMEROView::OnSetBodyFont() {
  if (!m_pGrid) return;
  QFont chosen;
  if (!chooseFont(this, dialogFont(m_Table.m_strBodyFont, m_Table.m_fBodySize), &chosen)) return;
  // Cut to a tenth of a point, as in dialogFont. The size must be stored before logFontOf is
  // called, which takes it from m_Table.
  m_Table.m_fBodySize = static_cast<float>(static_cast<int>(chosen.pointSizeF() * 10.0)) / 10.0f;
  m_Table.m_strBodyFont = chosen.family();
  const GridLogFont lf = logFontOf(chosen, m_Table.m_fBodySize, logicalDpiY());
  CGridModel* g = m_pGrid->GetModel();
  // Applies to the rows below the heading, from column 1; column 0 keeps its font.
  for (int r = std::max(m_nHeaderRows, 0); r < g->GetRowCount(); ++r)
    for (int c = 1; c < g->GetColumnCount(); ++c) g->SetItemFont(r, c, lf);
  SetupPrintHeader();
  edited();
}

void CMEROView::OnSetHeaderFont() {
  if (!m_pGrid) return;
  QFont chosen;
  if (!chooseFont(this, dialogFont(m_Table.m_strHeadFont, m_Table.m_fHeadSize), &chosen)) return;
  m_Table.m_fHeadSize = static_cast<float>(static_cast<int>(chosen.pointSizeF() * 10.0)) / 10.0f;
  m_Table.m_strHeadFont = chosen.family();
  const GridLogFont lf = logFontOf(chosen, m_Table.m_fHeadSize, logicalDpiY());
  // A template's last header row holds the column keys and keeps its font.
  const int end = m_pDocument->m_nDocType == kDocTemplate ? m_nHeaderRows - 1 : m_nHeaderRows;
  CGridModel* g = m_pGrid->GetModel();
  // Row 0 is left alone. With m_nHeaderRows at 4, a table changes rows 1 to 3 and a template rows
  // 1 and 2.
  for (int r = 1; r < std::min(end, g->GetRowCount()); ++r)
    for (int c = 1; c < g->GetColumnCount(); ++c) g->SetItemFont(r, c, lf);
  SetupPrintHeader();
  edited();
}

void CMEROView::OnChooseCalcItems() {
  if (!m_pGrid) return;
  CCalcItemsDlg dlg(this);
  // Lists the model's columns, hidden ones included, since the dialog is where they are switched
  // on again. A missing descriptor still gets an empty, unchecked entry, so that entry i goes on
  // meaning column i + 1.
  for (int c = 1; c <= m_Table.m_nColumns; ++c) {
    const CTableColumn* col = m_Table.Column(c);
    dlg.m_arNames << StripLineBreaks(col ? col->m_strCaption : QString());
    dlg.m_arChecked.append(col && col->m_nKept != 0 ? '\1' : '\0');
  }
  if (dlg.exec() != QDialog::Accepted) return;
  // Both results go into members because ReadColumnData takes its input from there; they must be
  // set before the call.
  m_arCalcItemKept = dlg.m_arChecked;
  m_arCalcItemColumns = dlg.m_arOrder;
  ReadColumnData();
  // Set after the rebuild on purpose of order: ReadColumnData passes the document's modified state
  // on to RebuildTemplateColumns, and setting the flag earlier would change that argument.
  m_pDocument->SetModifiedFlag(true);
}

void CMEROView::OnSetFixedColumns() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  CFixedColumnsDlg dlg(this);
  dlg.m_strFixedCols = QString::number(g->GetFixedColumnCount());
  dlg.m_nMaxCols = g->GetColumnCount();
  if (dlg.exec() != QDialog::Accepted) return;
  const int before = g->GetFixedColumnCount();
  g->SetFixedColumnCount(static_cast<int>(dlg.m_nValue));
  // The count is stored in the file: a change is one to save.
  if (g->GetFixedColumnCount() != before) m_pDocument->SetModifiedFlag(true);
  m_pGrid->Refresh();
}

void CMEROView::OnShowStatisticsData() {
  if (!m_pGrid) return;
  // Any value other than 0 turns to 0, and 0 turns to 1. The option is global, so other views
  // follow it at their next fill; the refill here loads and reads the content again and is more
  // than a repaint.
  g_Options.nShowTJ = g_Options.nShowTJ == 0 ? 1 : 0;
  FillTable(m_pDocument->m_nDocType);
}

// The checks run before FillTable, which replaces the whole content. They concern tables; a
// template goes straight to the rebuilding of its columns. The fee rows are counted before the
// fill because the fill reads them, and a failed count ends the command with the grid as it was.
void CMEROView::OnRegenerate() {
  if (!m_pGrid) return;
  // A table of a project the main program has left is not filled from the
  // one open now; of the tables opened from their files, a summary is held
  // to the project number it was saved with.
  const bool summaryFromFile =
      m_pDocument->m_bLoadPending && m_pDocument->m_strTypeName == QLatin1String("HuiZongBiao");
  if (m_pDocument->m_nDocType == kDocTable && (!m_pDocument->m_bLoadPending || summaryFromFile) &&
      m_pDocument->IsOfOtherProject()) {
    AfxMessageBox(
        kOtherProjectNotRegenerated.arg(m_pDocument->GetTitle(), m_pDocument->m_strProjectNo, openProject().number),
        MB_ICONEXCLAMATION);
    return;
  }
  // The fee table shows counts of the project's tests: regenerating it
  // counts them again, as generating it does, rather than re-reading the
  // rows counted before.
  if (m_pDocument->m_nDocType == kDocTable && m_pDocument->m_strTypeName == QLatin1String("ShouFeiBiao") && hasMeroApp() &&
      appcommands::RebuildFeeRows(theMeroApp()) == appcommands::FeeRebuild::Failed)
    return;
  // A summary opened from its file loses an unsaved edit only when the
  // technician says so.
  if (m_pDocument->m_nDocType == kDocTable && summaryFromFile && m_pDocument->IsModified() &&
      AfxMessageBox(kFileEditsLost.arg(m_pDocument->GetTitle()), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  // A record table reads the specimens chosen when it was generated; a table
  // opened from its file does not know them, and filling it again would
  // leave only its headings.
  if (m_pDocument->m_nDocType == kDocTable && m_pDocument->m_arSpecimens.isEmpty() &&
      FindRecordTableQuery(m_pDocument->m_strTypeName)) {
    AfxMessageBox(kNoSpecimensToRegenerate.arg(m_pDocument->GetTitle()), MB_ICONEXCLAMATION);
    return;
  }
  FillTable(m_pDocument->m_nDocType);
}

void CMEROView::OnSetColumnDecimals() {
  if (!m_pGrid) return;
  CGridModel* g = m_pGrid->GetModel();
  const int c = g->GetFocusColumn();
  if (c == -1) {
    AfxMessageBox(kSelectColumnToSet);
    return;
  }
  // The selection is tested, not just the focus, since the value is stored under one column's key.
  if (g->GetSelectionMinColumn() != g->GetSelectionMaxColumn()) {
    AfxMessageBox(kSingleColumnOnly);
    return;
  }
  // Column 0 and the blank last column have no table column behind them, so the command ends
  // without a message.
  if (c < 1 || c > m_Table.m_nKeptColumns || c >= m_Table.m_pKeptIndex.size()) return;
  CTableColumn* col = m_Table.Column(m_Table.m_pKeptIndex[c]);
  if (!col) return;
  CInputValueDlg dlg(this);
  dlg.m_strPrompt = QStringLiteral("请输入小数位数:");
  dlg.m_strNote = QStringLiteral("如果列类型是文本型,请设置为－1");
  dlg.m_bDecimalPlaces = 1;
  dlg.m_strValue = QString::number(col->m_nDecimals);
  if (dlg.exec() != QDialog::Accepted) return;
  const int decimals = static_cast<int>(dlg.m_nValue);
  // The descriptor takes the value first and keeps it even if the database refuses it; the message
  // then tells the user that only the table has it. Without a configuration database the storing
  // is passed over. -1 marks a text column, which is why the exports and the width fitting treat 0
  // and above as numbers.
  col->m_nDecimals = decimals;
  QString error;
  if (CADODataBase* config = DbSession(1);
      config && !StoreColumnDecimals(*config, openProject().Standard(), col->m_strKey, decimals, &error))
    AfxMessageBox(kDecimalsNotStored.arg(error));
  m_pDocument->SetModifiedFlag(true);
}

namespace {

// The characters of the grid's texts that the text file's GBK cannot hold,
// each once, in the order found.
QString textFileUnkept(const CGridModel& g) {
  QString unkept;
  for (int r = 0; r < g.GetRowCount(); ++r) {
    for (int c = 0; c < g.GetColumnCount(); ++c) {
      const QString cell = g.GetItemText(r, c);
      bool lossy = false;
      // The whole cell is tried first, and its characters are tested singly only if something was
      // lost, which spares most conversions in a plain table.
      text::toGbk(cell, &lossy);
      if (!lossy) continue;
      // Goes by code points, not UTF-16 units: an emoji takes two units, and half of one could
      // neither be tested nor shown in the message.
      for (const char32_t u : cell.toUcs4()) {
        const QString one = QString::fromUcs4(&u, 1);
        bool lost = false;
        text::toGbk(one, &lost);
        if (lost && !unkept.contains(one)) unkept += one;
      }
    }
  }
  return unkept;
}

}  // namespace

void CMEROView::OnSaveAsText() {
  if (!m_pGrid) return;
  const QString path =
      ui::getSaveFileName(this, QStringLiteral("另存为"),
                          TableSaveFolder(m_pDocument->TableProjectNo()) + QStringLiteral("MERO1"), kTextFilter);
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  // Nothing is replaced silently: what the text file cannot hold is named first.
  if (const QString unkept = textFileUnkept(*m_pGrid->GetModel());
      !unkept.isEmpty() &&
      AfxMessageBox(QStringLiteral("表格中有文本文件不能保存的字符(%1),保存后将成为\"?\"!\n是否仍然保存到 %2?")
                        .arg(unkept, QDir::toNativeSeparators(path)),
                    MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
    return;
  // An export beside the document: its modified flag stays as it was, so unsaved edits are still
  // asked about.
  m_pGrid->GetModel()->Save(path);
}

// Built for each request, because the enabled states and the check mark are fixed when the entries
// are made. The menu belongs to the view, but the caller deletes it after use so that menus do not
// pile up.
QMenu* CMEROView::CreateContextMenu() {
  auto* menu = new QMenu(this);
  CMainFrame* frame = frameOfApp();
  for (const ContextEntry& e : contextMenu(m_pDocument->m_nDocType == kDocTemplate)) {
    // An id of 0 stands for a separator and must not reach the command path.
    if (e.id == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(e.text);
    a->setData(e.id);
    if (frame) {
      a->setEnabled(frame->IsCommandEnabled(e.id));
      // The commands go to the view through the frame, as the menu bar's do.
      connect(a, &QAction::triggered, frame, [frame, id = e.id] { frame->SendCommand(id); });
    } else {
      // Without a frame the view answers for itself, by the same rule that OnEditCommand applies.
      a->setEnabled(IsEditCommandEnabled(e.id));
      connect(a, &QAction::triggered, this, [this, id = e.id] { OnEditCommand(id); });
    }
    if (e.id == ShowRawData) {
      a->setCheckable(true);
      // The mark is set at 0, so after the toggle in OnShowStatisticsData the next menu shows the
      // opposite state.
      a->setChecked(g_Options.nShowTJ == 0);
    }
  }
  return menu;
}

void CMEROView::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_pGrid) return;
  // exec runs its own event loop, in which the chosen command may close this view and delete the
  // menu with it. The QPointer is then null and the delete below does nothing. Nothing after exec
  // may use members, as the view itself may be gone.
  QPointer<QMenu> menu = CreateContextMenu();
  menu->exec(event->globalPos());
  delete menu.data();
}
