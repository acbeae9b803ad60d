// The grid's clipboard: rows, column ranges and cell text as tab-separated
// text that spreadsheets read, and such text pasted back into a cell or
// appended as new rows.
#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "common/TestKinds.h"
#include "peda/core/CFieldInfo.h"
#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/GridClipText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RecordsetModel.h"

namespace {
namespace msg {
const QString kCannotSet = QStringLiteral("Unable to set Clipboard data");
const QString kCannotGet = QStringLiteral("Unable to get Clipboard data");
const QString kNoAddNew = QStringLiteral("当前表格不允许添加行操作!");
const QString kPasteStopped = QStringLiteral("粘贴追加行中止于剪贴板第%1行,已添加%2行!");
const QString kNotAValue = QStringLiteral("“%1”不是“%2”需要的数值");
const QString kComputedNotPasted = QStringLiteral("粘贴追加行:%1为计算值,粘贴的值未采用,已由各行读数算出");
}  // namespace msg

// Set for the length of a paste, cleared on every way out.
class PastingMark {
 public:
  PastingMark() { g_bPastingRows = true; }
  ~PastingMark() { g_bPastingRows = false; }
  PastingMark(const PastingMark&) = delete;
  PastingMark& operator=(const PastingMark&) = delete;
};

// Whether each kind of the generic table form refuses pasted rows: the
// staff, the price base, the specimens and most test summaries, whose rows
// come from elsewhere.
constexpr gridkind::KindRule kRefusesPastedRows[] = {
    {gridkind::Staff, true},          {gridkind::PriceBase, true},       {gridkind::Specimens, true},
    {gridkind::Moisture, true},       {gridkind::Density, true},         {gridkind::SpecificGravity, true},
    {gridkind::Limits, true},         {gridkind::RelativeDensity, true}, {gridkind::Compaction, true},
    {gridkind::Unconfined, true},     {gridkind::DirectShear, true},     {gridkind::Triaxial, true},
    {gridkind::Consolidation, true},  {gridkind::ParticleSize, true},    {gridkind::ResultsSummary, false},
    {gridkind::Fees, false},          {gridkind::Collapse, true},        {gridkind::Organic, false},
    {gridkind::Expansive, false},     {gridkind::Permeability, false},   {gridkind::RockStrength, false},
};
}  // namespace

bool CPEDAFormView::RefusesPastedRows(int gridKind, bool* known) {
  return gridkind::RuleOf(kRefusesPastedRows, gridKind, known);
}

QList<int> CPEDAFormView::ShownColumns(CDataGrid& grid) {
  QList<int> out;
  for (int pane = 0; pane < grid.SplitCount(); ++pane)
    for (int p = 0; p < grid.ColumnCount(); ++p) {
      const int c = grid.ColumnAtPosition(p);
      if (c >= 0 && grid.Column(c).IsVisible(pane) && !out.contains(c)) out << c;
    }
  return out;
}

bool CPEDAFormView::CanCopy() const { return m_pGrid != nullptr; }
bool CPEDAFormView::CanPaste() const { return m_pGrid != nullptr; }
bool CPEDAFormView::CanPasteAppend() const { return m_pGrid && !RefusesPastedRows(m_pGrid->m_nGridKind); }

void CPEDAFormView::OnEditCopy() { CopyToClipboard(); }
void CPEDAFormView::OnEditPaste() { PasteRows(false); }
void CPEDAFormView::OnPasteAppend() { PasteRows(true); }

// ============================================================== copy

void CPEDAFormView::CopyToClipboard() {
  if (!m_pGrid) return;
  CTestGridCtrl& g = *m_pGrid;
  g.m_varRefBookmark = 0;
  const QList<int> shown = ShownColumns(g);
  QString text;
  const QList<qint64> selected = g.SelectedBookmarks();
  const int first = g.SelStartCol(), last = g.SelEndCol();
  if (!selected.isEmpty()) {
    // The selected rows, in the order they were selected.
    QList<QStringList> lines;
    for (qint64 bookmark : selected) {
      const int row = g.RowOfBookmark(bookmark);
      if (row < 0) continue;
      QStringList cells;
      for (int c : shown) cells << g.Column(c).CellText(row);
      lines << cells;
    }
    text = gridclip::FormatRows(lines);
  } else if (first >= 0 && last >= 0) {
    // The selected column range, of every record of the grid.
    QList<int> range;
    for (int c : shown) {
      const int p = g.DisplayPosition(c);
      if (p >= first && p <= last) range << c;
    }
    QList<QStringList> lines;
    for (int row = 0; row < g.RecordCount(); ++row) {
      QStringList cells;
      for (int c : range) cells << g.Column(c).CellText(row);
      lines << cells;
    }
    text = gridclip::FormatRows(lines);
  } else if (g.CurrentColumn() >= 0 && !g.IsBeforeFirst()) {
    // The current cell: the part selected in its editor, or all of it.
    const QString cell = g.EditText();
    text = g.IsEditActive() ? cell.mid(g.SelStart(), g.SelLength()) : cell;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(text);
  if (clipboard->text() != text) ui::messageBox(msg::kCannotSet, MB_OK, this);
}

// ============================================================== paste

void CPEDAFormView::PasteRows(bool append) {
  PastingMark mark;
  if (!m_pGrid) return;
  CTestGridCtrl& g = *m_pGrid;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) {
    ui::messageBox(msg::kCannotGet, MB_OK, this);
    return;
  }
  const QString text = data->text();

  if (!append) {
    // Into the current cell, as if typed: one spreadsheet cell loses its
    // quotes and line end, anything else goes in as it is, less a last line end.
    if (g.IsBeforeFirst() || g.CurrentColumn() < 0) return;
    const QList<QStringList> lines = gridclip::ParseRows(text);
    QString piece = text;
    if (lines.size() == 1 && lines.front().size() == 1) piece = lines.front().front();
    else if (piece.endsWith(QLatin1String("\r\n"))) piece.chop(2);
    else if (piece.endsWith(QLatin1Char('\n')) || piece.endsWith(QLatin1Char('\r'))) piece.chop(1);
    const bool wasEditing = g.IsEditActive();
    if (!wasEditing) g.SetEditActive(true);
    if (!g.IsEditActive()) return;  // a cell the user could not type into either
    const QString cell = g.EditText();
    // Without an open editor the whole cell counts as selected.
    const int start = wasEditing ? std::clamp(g.SelStart(), 0, static_cast<int>(cell.size())) : 0;
    const int length = wasEditing ? std::clamp(g.SelLength(), 0, static_cast<int>(cell.size()) - start) : static_cast<int>(cell.size());
    g.SetEditText(cell.left(start) + piece + cell.mid(start + length));
    g.SetSelStart(start + static_cast<int>(piece.size()));
    return;
  }

  if (!g.AllowAddNew() || g.NewRowLine() < 0) {
    OutputMessage(msg::kNoAddNew);
    return;
  }
  // A row being typed is written first; one the database refuses stays for the user to mend.
  if (g.DataChanged() && !g.Update()) return;
  const QList<int> columns = ShownColumns(g);
  if (columns.isEmpty()) return;
  const QList<QStringList> lines = gridclip::ParseRows(text);
  int added = 0;
  QStringList ignored;  // computed columns whose pasted values were not taken
  auto tellIgnored = [&ignored] {
    if (!ignored.isEmpty()) OutputMessage(msg::kComputedNotPasted.arg(ignored.join(QStringLiteral("、"))));
  };
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (gridclip::IsBlankLine(lines[i])) continue;  // an empty line carries no row
    if (!appendPastedRow(lines[i], columns, &ignored)) {
      tellIgnored();
      OutputMessage(msg::kPasteStopped.arg(i + 1).arg(added));
      return;
    }
    ++added;
  }
  tellIgnored();
  if (added > 0) g.SetCurrentCell(g.RecordCount() - 1, g.CurrentColumn());
}

bool CPEDAFormView::appendPastedRow(const QStringList& cells, const QList<int>& columns, QStringList* ignored) {
  CTestGridCtrl& g = *m_pGrid;
  if (!g.SetCurrentCell(g.NewRowLine(), columns.front())) return false;
  // Cells go into the shown columns from the left; surplus cells are dropped,
  // and columns the row cannot write (those of a joined table) take none.
  CRecordsetModel* model = g.Model();
  QList<int> targets;
  for (qsizetype k = 0; k < std::min(cells.size(), columns.size()); ++k) targets << (model->IsFieldUpdatable(columns[k]) ? columns[k] : -1);
  // A computed column: the row computes it from its readings.
  auto computed = [&g](int column) {
    CFieldInfo info;
    return hasFormHost() && formHost().LookupField(g.m_strTable, g.Column(column).DataField(), info) &&
           IsComputedField(info);
  };
  // Each value is entered as if typed, so that the form computes the row
  // from it; a computed cell the user could not type into takes no pasted
  // value (the row computes it), and the pane names its column. Other cells
  // the user does not type into (the keys a copied row brings) take the
  // pasted value as it is.
  auto place = [&](qsizetype k) {
    QVariant converted;
    const CRecordsetModel::SetResult check = model->Convert(targets[k], cells[k], &converted);
    if (check == CRecordsetModel::SetOk) {
      const bool computedColumn = computed(targets[k]);
      bool takesTyping = false;
      if ((computedColumn || !g.Column(targets[k]).Locked()) && g.EnterText(targets[k], cells[k], &takesTyping))
        return true;
      if (takesTyping) {
        g.CancelUpdate();
        return false;
      }
      if (computedColumn) {
        const QString caption = g.Column(targets[k]).Caption().replace(QLatin1Char('\n'), QString());
        if (!cells[k].trimmed().isEmpty() && ignored && !ignored->contains(caption)) *ignored << caption;
        return true;
      }
      if (g.Column(targets[k]).SetText(cells[k])) return true;
    }
    const int code = check == CRecordsetModel::SetNotIntegral ? kErrNotIntegral : kErrTypeMismatch;
    int response = 0;
    OnErrorGrid(&g, code, msg::kNotAValue.arg(cells[k], g.Column(targets[k]).Caption()), response);
    g.CancelUpdate();
    return false;
  };
  // The first value starts the record, which brings the project (or the
  // configuration set) and whatever else the form gives a new row.
  qsizetype opener = -1;
  for (qsizetype k = 0; k < targets.size() && opener < 0; ++k)
    if (targets[k] >= 0 && !cells[k].isEmpty() && !(computed(targets[k]) && g.Column(targets[k]).Locked())) opener = k;
  if (opener < 0) return true;  // nothing for this grid's columns
  if (!place(opener)) return false;
  // What the new row was given (the form's defaults), before the readings
  // placed next compute the rest of it.
  QVariantList given;
  for (qsizetype k = 0; k < targets.size(); ++k) given << (targets[k] >= 0 ? g.Column(targets[k]).Value() : QVariant());
  for (qsizetype k = 0; k < targets.size(); ++k) {
    if (k == opener || targets[k] < 0) continue;
    // An empty cell leaves an empty column alone, so that the table's default
    // applies, and clears a value the new row was given, but not one the row
    // computed from the readings placed so far.
    if (cells[k].isEmpty()) {
      const QVariant now = g.Column(targets[k]).Value();
      if (now.isNull() || computed(targets[k]) || now != given[k]) continue;
    }
    if (!place(k)) return false;
  }
  return g.Update();
}
