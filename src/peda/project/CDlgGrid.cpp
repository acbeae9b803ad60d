#include "peda/project/CDlgGrid.h"

#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "peda/core/CFieldInfo.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/FillDownBar.h"
#include "peda/formview/GridQuery.h"
#include "peda/formview/SpecimenWrites.h"
#include "peda/project/GridKinds.h"
#include "platform/ado/ADODataBase.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RecordsetModel.h"

namespace {
namespace gridmsg {
const QString kDeleteCaption = QStringLiteral("提示");
const QString kDeleteFailed = QStringLiteral("删除记录失败!");
const QString kSummaryOpen = QStringLiteral(
    "汇总表提示:试样%1 - %2 已经在该试验处理窗口打开,不能删除该试样汇总数据,请关闭该试验的处理窗口后再执行删除操作!");
const QString kUntickOpen =
    QStringLiteral("现在不能取消试样%1-%2做%3试验,因为该样的数据已经在试验处理窗口打开。请关闭%3处理窗口后再操作一次!");
const QString kUntickParticle = QStringLiteral(
    "取消试样不参与颗分试验后,程序将自动删除该样的所有颗分试验数据!\n\n数据删除后将无法恢复,确认要取消试样%1-%2参与该试验吗?");
const QString kUntickTriaxial = QStringLiteral(
    "取消试样不参与三轴试验后,程序将自动删除该样的所有三轴试验数据!\n\n数据删除后将无法恢复,确认要取消试样%1-%2参与该试验吗?");
const QString kUntickTest = QStringLiteral(
    "取消试样不参与%1试验后,程序将自动删除该样的所有%1试验数据!\n\n数据删除后将无法恢复,确认要取消试样%2-%3参与该试验吗?");
const QString kUntickNote = QStringLiteral("取消试样不参与%1试验后,程序已删除试样%2-%3的所有%1试验数据!");
const QString kUntickNoteHint = QStringLiteral("\n(*注:如希望提示是否删除,请选择提示的类型为弹出对话框的方式.)");
const QString kFillDown = QStringLiteral("是否需要在本列下面的空白(无数据)表格里自动填写相同内容?");
const QString kCommitQuestion = QStringLiteral("数据记录已被修改,是否提交?");
const QString kCommitCaption = QStringLiteral("数据检查");
// Refusals that keep a specimen's test rows with it.
const QString kKeyTaken = QStringLiteral("试样基本数据:钻孔%1中已经有试样%2,同一工程中钻孔编号和试样编号不能重复!");
const QString kKeyCleared = QStringLiteral("试样基本数据:已有试样的钻孔编号和试样编号不能清空!");
const QString kKeyIncomplete = QStringLiteral("试样基本数据:请输入钻孔编号和试样编号,两者都有后才保存该试样(按Esc键放弃)!");
const QString kWriteFailed = QStringLiteral("试样基本数据:试样%1-%2的试验数据没能保存,修改已撤销!(%3)");
const QString kFeeFailed = QStringLiteral("收费汇总表:费用合计没能保存,修改已撤销!(%1)");
// Why a write refused before it reached the database failed: %1 the project's number.
const QString kProjectGone = QStringLiteral("工程%1已被其它程序删除");
}  // namespace gridmsg

const QString kSpecimenFormTitle = QStringLiteral("试样基本数据");
const QString kZKBH = QStringLiteral("ZKBH");
const QString kSYBH = QStringLiteral("SYBH");
const QString kSYSD = QStringLiteral("SYSD");

// The database's own refusal (another program's lock, a read-only file ...)
// on a line of its own, or nothing when the failure was not one.
QString gridRefusalLine(const CADODataBase& db) {
  return CADODataBase::IsRefusalCode(db.GetLastErrorCode()) ? QLatin1Char('\n') + db.GetLastError() : QString();
}

bool isKeyField(const QString& f) {
  return f.compare(kZKBH, Qt::CaseInsensitive) == 0 || f.compare(kSYBH, Qt::CaseInsensitive) == 0;
}
}  // namespace

CDlgGrid::CDlgGrid(QWidget* parent) : CPEDAFormView(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_nMinWidth = 100;
  m_nMinHeight = 100;
  // A summary table takes a result typed by hand.
  m_bLockComputedColumns = false;
}

CDlgGrid::~CDlgGrid() = default;

void CDlgGrid::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  const gridkind::KindInfo* info = gridkind::Find(GridKind());
  CreateGrid();
  auto* column = static_cast<QVBoxLayout*>(layout());
  column->addWidget(&m_wndGrid, 1);
  // Under the grid, so that the grid's rows stay where they are when it shows.
  m_pFillDownBar = new CFillDownBar(this);
  column->addWidget(m_pFillDownBar);
  if (!info) return;
  if (GridKind() == gridkind::Specimens) {
    connect(&m_wndGrid, &CDataGrid::beforeColUpdate, this,
            [this](int column, const QVariant& value, bool* cancel) { checkKeyUpdate(column, value, cancel); });
    // A specimen is stored with both numbers or not at all: the half-typed
    // row stays on the screen (Esc drops it).
    connect(&m_wndGrid, &CDataGrid::beforeUpdate, this, [this](bool* cancel) {
      if (!rowKey().IsComplete()) {
        OutputMessage(gridmsg::kKeyIncomplete);
        *cancel = true;
        return;
      }
      // Every stored specimen carries its sort keys, whichever way its row was
      // written (a borehole copied down was never typed into).
      setSortKeys();
    });
  }

  QString where, from, select;
  QVariantList params;
  if (gridkind::IsTestSummary(info->kind)) {
    where = gridkind::JoinCondition(*info);
    params << formHost().Project().id;
    from = info->table + QStringLiteral(",ShiYang");
    select = QStringLiteral("ShiYang.SNBH,%1.*").arg(info->table);
  }
  if (!SetupColumns(info->table, info->allowAdd, info->allowDelete, true, true, where, from, select, params))
    AfxMessageBox(kGridFailed.arg(info->table));
  m_wndGrid.setFocus();
}

bool CDlgGrid::SetupColumns(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild,
                            const QString& where, const QString& from, const QString& select, const QVariantList& whereParams) {
  if (!InitGrid(table, allowAdd, allowDelete, allowUpdate, rebuild, where, from, select, QString(), whereParams)) return false;
  CTestGridCtrl& g = m_wndGrid;
  const int kind = GridKind();
  for (const QString& field : gridkind::MarkedColumns(kind)) g.Column(field).SetFetchStyle(true);
  if (kind == gridkind::Specimens) {
    // The ticked flags are tinted: the visible check boxes.
    for (int c = 0; c < g.ColumnCount(); ++c) {
      CDataGridColumn col = g.Column(c);
      if (col.GetPresentation() == CDataGridColumn::CheckBox && col.IsVisible()) col.SetFetchStyle(true);
    }
  }
  if (gridkind::IsTestSummary(kind)) {
    // A summary row belongs to its specimen: its key and the specimen's lab number are not edited here.
    for (const QString& field : {QStringLiteral("SNBH"), kZKBH, kSYBH}) g.Column(field).SetLocked(true);
  }
  return true;
}

// ---------------------------------------------------------------- styles

void CDlgGrid::OnFetchCellStyleGrid(CTestGridCtrl* grid, qint64 bookmark, int column, CGridStyle& style) {
  CTestGridCtrl& g = m_wndGrid;
  const int row = g.RowOfBookmark(bookmark);
  if (row < 0) return;
  const QString field = g.Column(column).DataField();
  if (GridKind() == gridkind::Specimens) {
    if (g.Column(column).CellValue(row).toInt() == -1) style.foreground = style.background = g_clrTestItem;
    return;
  }
  QString reference;
  const gridkind::MarkRule rule = gridkind::MarkRuleOf(GridKind(), field, &reference);
  if (rule == gridkind::MarkRule::None) return;
  const QString refText = reference.isEmpty() ? QString() : g.Column(reference).CellText(row);
  if (gridkind::IsMarked(rule, g.Column(column).CellText(row), refText)) {
    style.foreground = g_clrPxcFore;
    style.background = g_clrPxcBack;
  }
}

// ---------------------------------------------------------------- new rows

void CDlgGrid::OnGridAddNew(CTestGridCtrl* grid) {
  if (GridKind() == gridkind::Specimens) {
    CTestGridCtrl& g = *grid;
    g.Column(QStringLiteral("SY_SYHD")).SetValue(0.15);
    g.Column(QStringLiteral("SY_SYLX")).SetValue(QStringLiteral("原状样"));
    for (const QString& field : m_arrCheckFields) g.Column(field).SetValue(0);
  }
  CPEDAFormView::OnGridAddNew(grid);
}

// ---------------------------------------------------------------- before an edit

bool CDlgGrid::RefusesCell(CTestGridCtrl* grid, int row, int column) const {
  if (grid && GridKind() == gridkind::PriceBase) {
    // The price base's items are the catalogue's; only their prices are edited.
    const QString field = grid->Column(column).DataField().toUpper();
    if (field == QLatin1String("JJ_SYXH") || field == QLatin1String("JJ_SYXM") || field == QLatin1String("JJ_SYFF"))
      return true;
  }
  return CPEDAFormView::RefusesCell(grid, row, column);
}

void CDlgGrid::OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) {
  CPEDAFormView::OnGridBeforeColEdit(grid, row, column, key, cancel);
  if (!cancel && grid && GridKind() == gridkind::Specimens)
    beforeSpecimenEdit(grid->Column(column).DataField().toUpper(), cancel);
}

bool CDlgGrid::isTicked(const QString& field) const {
  return const_cast<CTestGridCtrl&>(m_wndGrid).Column(field).Value().toInt() == -1;
}

specimen::Key CDlgGrid::rowKey() const {
  CTestGridCtrl& g = const_cast<CTestGridCtrl&>(m_wndGrid);
  return {g.Column(kZKBH).Text().trimmed(), g.Column(kSYBH).Text().trimmed()};
}

QList<specimen::FlagState> CDlgGrid::rowFlags() const {
  QList<specimen::FlagState> out;
  CTestGridCtrl& g = const_cast<CTestGridCtrl&>(m_wndGrid);
  for (int c = 0; c < g.ColumnCount(); ++c) {
    const QString field = g.Column(c).DataField();
    if (specimen::FindFlag(field)) out.append({field.toUpper(), g.Column(c).Value().toInt() == -1});
  }
  return out;
}

void CDlgGrid::beforeSpecimenEdit(const QString& field, bool& cancel) {
  CTestGridCtrl& g = m_wndGrid;
  // The key of the stored row, before this edit changes it.
  m_editBookmark = g.DataChanged() ? 0 : g.Bookmark();
  m_editKey = rowKey();

  // Hydrometer and pipette analysis exclude each other.
  if ((field == QLatin1String("SY_MDJ") && isTicked(QStringLiteral("SY_YYG"))) ||
      (field == QLatin1String("SY_YYG") && isTicked(QStringLiteral("SY_MDJ")))) {
    cancel = true;
    return;
  }
  const int kind = specimen::TestKindOfColumn(field);
  if (kind < 0 || !isTicked(field)) return;  // not a test of a summary form, or ticking

  const specimen::Key key = m_editKey;
  const QString caption = g.Column(field).Caption();
  if (!CheckSpecimenNotOpen(key.borehole, key.specimen, kind)) {
    OutputMessage(gridmsg::kUntickOpen.arg(key.borehole, key.specimen, caption));
    cancel = true;
    return;
  }
  if (!specimen::UntickDeletesRow(field, rowFlags())) return;  // another flag of the group keeps the shared row
  QString question;
  switch (specimen::FindFlag(field)->group) {
    case specimen::FlagGroup::ParticleSize: question = gridmsg::kUntickParticle.arg(key.borehole, key.specimen); break;
    case specimen::FlagGroup::Triaxial: question = gridmsg::kUntickTriaxial.arg(key.borehole, key.specimen); break;
    default: question = gridmsg::kUntickTest.arg(caption, key.borehole, key.specimen); break;
  }
  if (g_nMsgOfDeleteKind == 0) {
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) cancel = true;
  } else {
    OutputMessage(gridmsg::kUntickNote.arg(caption, key.borehole, key.specimen) + gridmsg::kUntickNoteHint);
  }
}

// The key a typed borehole or specimen number gives must not be another specimen's,
// and a stored specimen keeps a complete key.
void CDlgGrid::checkKeyUpdate(int column, const QVariant& value, bool* cancel) {
  CTestGridCtrl& g = m_wndGrid;
  const QString field = g.Column(column).DataField();
  if (!isKeyField(field)) return;
  specimen::Key next = rowKey();
  const QString typed = value.toString().trimmed();
  if (field.compare(kZKBH, Qt::CaseInsensitive) == 0) next.borehole = typed;
  else next.specimen = typed;
  const bool stored = m_editBookmark != 0 && m_editBookmark == g.Bookmark();
  // A refused key is said in a box: the typing stops there, so that what the
  // technician types next for the following cells is not taken for the
  // correction. After the box the refused text stays selected in its cell.
  auto refuse = [cancel](const QString& text) {
    OutputMessage(text);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    *cancel = true;
  };
  if (stored && m_editKey.IsComplete() && !next.IsComplete()) {
    refuse(gridmsg::kKeyCleared);
    return;
  }
  if (!next.IsComplete()) return;
  const specimen::Key* own = stored ? &m_editKey : nullptr;
  if (specimen::KeyTaken(formHost().ProjectDb(), formHost().Project().id, next, own))
    refuse(gridmsg::kKeyTaken.arg(next.borehole, next.specimen));
}

// ---------------------------------------------------------------- after an edit

void CDlgGrid::OnGridColUpdated(CTestGridCtrl* grid, int column) {
  CPEDAFormView::OnGridColUpdated(grid, column);
  CTestGridCtrl& g = *grid;
  const QString field = g.Column(column).DataField();
  std::function<void()> work;
  switch (GridKind()) {
    case gridkind::Specimens: {
      // What the edit left in the row, taken now; written once the cell editor has closed.
      SpecimenEdit edit;
      edit.field = field.toUpper();
      edit.key = rowKey();
      edit.flags = rowFlags();
      edit.hasDepth = !g.Column(kSYSD).Text().trimmed().isEmpty();
      edit.bookmark = g.Bookmark();
      edit.stored = m_editBookmark != 0 && m_editBookmark == edit.bookmark;
      edit.oldKey = m_editKey;
      work = [this, edit] { afterSpecimenEdit(edit); };
      break;
    }
    case gridkind::Fees: {
      gridkind::FeeChange change;
      const qint64 bookmark = g.Bookmark();
      if (computeFeeEdit(&change)) work = [this, change, bookmark] { afterFeeEdit(change, bookmark); };
      break;
    }
    default: break;
  }
  if (gridkind::OffersStaffFillDown(GridKind())) {
    // Asked in the bar under the grid, which takes no key: the technician
    // goes on typing (the next name or reading never answers it).
    // The row by its identity in the table: the grid may read its rows again before the answer.
    const int row = g.CurrentRow();
    const qint64 rowid = row >= 0 && row < g.RecordCount() ? g.m_rs.GetRowIdAt(row) : 0;
    const QVariant value = g.Column(column).Value();
    auto fill = [this, column, rowid, value] { offerStaffFillDown(column, rowid, value); };
    work = work ? std::function<void()>([work, fill] { work(), fill(); }) : std::function<void()>(fill);
  }
  if (!work) return;
  // The grid is still inside the cell's edit: a write or a move of the row
  // must wait until the editor has closed.
  if (g.IsEditActive()) QTimer::singleShot(0, this, work);
  else work();
}

void CDlgGrid::setSortKeys() {
  // The specimen order follows the sort column (borehole or lab number): its text part and trailing number.
  CTestGridCtrl& g = m_wndGrid;
  if (g.Model()->EditRow() != g.CurrentRow()) return;
  QString sortField = g.m_strCombinedField.trimmed();
  if (sortField.isEmpty() || g.ColumnIndex(sortField) < 0) sortField = kZKBH;
  QString prefix;
  const int number = SplitTrailingNumber(g.Column(sortField).Value().toString().trimmed(), &prefix);
  CDataGridColumn zkh = g.Column(QStringLiteral("ZKH")), zkv = g.Column(QStringLiteral("ZKV"));
  // Only a change goes into the row: an unchanged row stays as it was stored.
  if (zkh.Value().toString() != prefix) zkh.SetValue(prefix);
  if (zkv.Value().isNull() || zkv.Value().toLongLong() != number) zkv.SetValue(number);
}

void CDlgGrid::afterSpecimenEdit(const SpecimenEdit& edit) {
  CTestGridCtrl& g = m_wndGrid;
  if (!edit.stored && !edit.key.IsComplete()) return;  // written once both numbers are there
  CADODataBase& db = formHost().ProjectDb();
  const specimen::Key& key = edit.key;
  const bool keyEdit = isKeyField(edit.field) || edit.field == kSYSD;
  const bool moved = edit.stored && isKeyField(edit.field) && edit.oldKey.IsComplete() && key.IsComplete() &&
                     !(edit.oldKey.borehole == key.borehole && edit.oldKey.specimen == key.specimen);
  const bool sameRow = g.Bookmark() == edit.bookmark && !g.IsBeforeFirst();

  // The specimen row and its test rows are written together, or neither.
  specimen::Savepoint sp(db);
  QString error;
  bool ok = sp.ok();
  // A specimen typed in is new once its row is first stored with both numbers.
  const bool adding =
      !edit.stored && sameRow && g.DataChanged() && g.Model()->State() == CRecordsetModel::EditState::Adding;
  if (ok && sameRow && g.DataChanged()) ok = g.Update();
  // Test rows follow a stored specimen with a complete key (not a row the user dropped before it was written).
  const bool follow = moved || (key.IsComplete() && specimen::KeyTaken(db, formHost().Project().id, key));
  const bool added = follow && !moved && adding;
  ProjectChange change;
  change.project = formHost().Project().id;
  if (ok && moved) ok = specimen::MoveTestRows(db, formHost().Project().id, edit.oldKey, key, &error);
  if (ok && follow && keyEdit) {
    // A key or depth edit keeps (or, above, moves) the test rows: a ticked
    // test gets its row when it has none, and no row goes: rows go only by
    // unticking, which asks.
    for (const specimen::FlagState& f : edit.flags)
      if (ok && edit.hasDepth && f.ticked)
        ok = specimen::InsertTestRows(db, formHost().Project().id, f.flag, key, &error);
    change.kind = moved ? ProjectChange::SpecimensRenamed : ProjectChange::SpecimensAdded;
    if (moved) change.renamed.append({edit.oldKey, key});
    else if (added) change.specimens.append(key);
  } else if (ok && follow && specimen::FindFlag(edit.field)) {
    bool ticked = false;
    for (const specimen::FlagState& f : edit.flags)
      if (f.flag == edit.field) ticked = f.ticked;
    if (ticked) ok = specimen::InsertTestRows(db, formHost().Project().id, edit.field, key, &error);
    else if (specimen::UntickDeletesRow(edit.field, edit.flags))
      ok = specimen::DeleteTestRows(db, formHost().Project().id, edit.field, key, &error);
    change.kind = ticked ? ProjectChange::TestsTicked : ProjectChange::TestsUnticked;
    change.specimens.append(key);
    change.flags.append(edit.field);
  } else if (added) {
    change.kind = ProjectChange::SpecimensAdded;
    change.specimens.append(key);
  }
  if (ok) ok = sp.Release();
  if (!ok) {
    if (error.isEmpty()) error = db.GetLastError();
    // A new specimen of a project another program deleted is refused before
    // anything is written, so the database has no words for it.
    if (error.isEmpty() && !specimenwrite::ProjectExists(db, formHost().Project().id))
      error = gridmsg::kProjectGone.arg(formHost().Project().number);
    // A row changed underneath has been told of by the grid, naming the specimen it was read for.
    if (!g.m_rs.LastFailureIsRowChanged()) OutputMessage(gridmsg::kWriteFailed.arg(key.borehole, key.specimen, error));
    reloadRows();
    return;
  }
  if (sameRow) {
    m_editBookmark = g.Bookmark();
    m_editKey = key;
  }
  if (!change.renamed.isEmpty() || !change.specimens.isEmpty()) tellProjectChange(change);
}

void CDlgGrid::tellProjectChange(const ProjectChange& change) {
  if (!hasFormHost()) return;
  // This grid has its rows already; every other window follows.
  m_bTelling = true;
  formHost().NotifyProjectChanged(change);
  m_bTelling = false;
}

void CDlgGrid::OnProjectChanged(const ProjectChange& change) {
  // A question standing keeps to the rows of a renamed specimen, renamed here too.
  if (m_pFillDownBar) m_pFillDownBar->FollowChange(change);
  if (m_bTelling) return;
  CPEDAFormView::OnProjectChanged(change);
}

bool CDlgGrid::computeFeeEdit(gridkind::FeeChange* change) {
  CTestGridCtrl& g = m_wndGrid;
  if (gridkind::IsFeeTotalRow(g.Column(QStringLiteral("SF_SYXM")).Text())) return false;  // the totals follow the items
  // The item's values in full, not as the grid rounds them for display.
  auto number = [&g](const char* field) {
    double v = 0;
    return text::numberFromValue(g.Column(QLatin1String(field)).Value(), &v) ? v : 0.0;
  };
  // Against the item's stored total, not what the row shows after earlier edits of it.
  const int row = g.CurrentRow();
  const QVariant storedTotal =
      row >= 0 && row < g.RecordCount() ? g.m_rs.GetValueAt(row, g.m_rs.GetFieldIndex(QStringLiteral("SF_XMZJ"))) : QVariant();
  *change = gridkind::ComputeFeeChange(storedTotal.toDouble(), number("SF_SHL"), number("SF_XMJJ"), number("SF_TZXS"));
  g.Column(QStringLiteral("SF_XMZJ")).SetValue(change->total);
  return true;
}

void CDlgGrid::afterFeeEdit(const gridkind::FeeChange& change, qint64 bookmark) {
  CTestGridCtrl& g = m_wndGrid;
  CADODataBase& db = formHost().ProjectDb();
  // The totals move only with the committed item: declining the commit drops both.
  const bool pending = g.Bookmark() == bookmark && g.DataChanged();
  if (pending && ui::messageBox(gridmsg::kCommitQuestion, gridmsg::kCommitCaption, MB_YESNO | MB_ICONQUESTION, this) != IDYES) {
    g.CancelUpdate();
    return;
  }
  specimen::Savepoint sp(db);
  QString error;
  bool ok = sp.ok() && (!pending || g.Update());
  if (ok) ok = gridkind::ApplyFeeDelta(db, formHost().Project().id, change.delta, &error);
  if (ok) ok = sp.Release();
  if (!ok) OutputMessage(gridmsg::kFeeFailed.arg(error.isEmpty() ? db.GetLastError() : error));
  reloadRows();
}

QList<int> CDlgGrid::emptyStaffCellsBelow(int column, qint64 rowid, int* from) {
  CTestGridCtrl& g = m_wndGrid;
  QList<int> empty;
  int row = -1;
  for (int r = 0; rowid && r < g.RecordCount() && row < 0; ++r)
    if (g.m_rs.GetRowIdAt(r) == rowid) row = r;
  if (from) *from = row;
  if (row < 0 || column < 0 || column >= g.ColumnCount()) return empty;
  for (int r = row + 1; r < g.RecordCount(); ++r)
    if (g.Column(column).CellText(r).trimmed().isEmpty()) empty << r;
  return empty;
}

void CDlgGrid::offerStaffFillDown(int column, qint64 rowid, const QVariant& value) {
  CTestGridCtrl& g = m_wndGrid;
  if (!m_pFillDownBar || column < 0 || column >= g.ColumnCount()) return;
  CDataGridColumn col = g.Column(column);
  const int presentation = col.GetPresentation();
  if (presentation != CDataGridColumn::ComboBox && presentation != CDataGridColumn::SortedComboBox) return;
  if (!col.DataField().contains(QLatin1String("FZR"), Qt::CaseInsensitive)) return;
  int row = -1;
  const QList<int> empty = emptyStaffCellsBelow(column, rowid, &row);
  // The name of the same cell chosen again, or emptied, takes back what was asked about it.
  if (m_pFillDownBar->IsFrom(row) && m_pFillDownBar->About().toInt() == column) m_pFillDownBar->Withdraw();
  if (value.toString().trimmed().isEmpty() || empty.isEmpty()) return;
  // The question is about these rows, wherever a sort puts them before the answer.
  m_pFillDownBar->Offer(gridmsg::kFillDown, &g, row, empty,
                        [this, column, value](const QList<int>& rows) { fillStaffDown(column, rows, value); }, column);
}

void CDlgGrid::fillStaffDown(int column, const QList<int>& rows, const QVariant& value) {
  CTestGridCtrl& g = m_wndGrid;
  // What is being typed elsewhere is written first, where it was typed.
  if ((g.IsEditActive() || g.DataChanged()) && !g.Update()) return;
  // Cells that name a person keep the name. The cursor goes back where the technician was.
  const qint64 back = g.Bookmark();
  const int backRow = g.CurrentRow(), backColumn = g.CurrentColumn();
  QList<qint64> empty;
  for (int r : rows)
    if (r >= 0 && r < g.RecordCount() && g.Column(column).CellText(r).trimmed().isEmpty()) empty << g.RowBookmark(r);
  for (qint64 bookmark : empty)
    if (!g.SetBookmark(bookmark) || !g.Column(column).SetValue(value) || !g.Update()) break;
  if (back && g.RowOfBookmark(back) >= 0) g.SetCurrentCell(g.RowOfBookmark(back), backColumn);
  else if (backRow >= 0) g.SetCurrentCell(backRow, backColumn);
}

void CDlgGrid::reloadRows() {
  CTestGridCtrl& g = m_wndGrid;
  const int row = g.CurrentRow(), column = g.CurrentColumn();
  g.CancelUpdate();
  g.m_rs.Requery();
  g.Rebind();
  if (g.RecordCount() > 0) g.SetCurrentCell(std::clamp(row, 0, g.RecordCount() - 1), column);
}

// ---------------------------------------------------------------- deleting rows

void CDlgGrid::DeleteRows() {
  CTestGridCtrl& g = m_wndGrid;
  if (!m_pGrid || g.IsBeforeFirst() || g.IsAfterLast()) return;
  if (!g.AllowDelete()) return;
  const QList<qint64> selected = g.SelectedBookmarks();
  if (selected.isEmpty()) {
    g.setFocus();
    return;
  }
  if (ui::messageBox(gridkind::DeleteWarning(GetTitle()), gridmsg::kDeleteCaption, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, this) !=
      IDOK) {
    g.setFocus();
    return;
  }
  const int kind = GridKind();
  const gridkind::KindInfo* info = gridkind::Find(kind);
  CADODataBase& db = formHost().ProjectDb();

  if (kind == gridkind::Specimens) {
    // The specimens go with all their test rows, in one step.
    QList<specimen::Key> keys;
    specimen::Savepoint sp(db);
    bool ok = sp.ok();
    for (qint64 bookmark : selected) {
      if (!ok || !g.SetBookmark(bookmark)) continue;
      const specimen::Key key = rowKey();
      ok = g.DeleteRow(bookmark);
      if (ok && key.IsComplete()) keys << key;
    }
    QString error;
    if (ok) ok = specimen::DeleteSpecimenTestRows(db, formHost().Project().id, keys, &error) && sp.Release();
    if (!ok) {
      if (!g.m_rs.LastFailureIsRowChanged()) OutputMessage(gridmsg::kDeleteFailed + gridRefusalLine(db));
      reloadRows();
    } else if (!keys.isEmpty()) {
      ProjectChange change;
      change.kind = ProjectChange::SpecimensDeleted;
      change.project = formHost().Project().id;
      change.specimens = keys;
      tellProjectChange(change);
    }
  } else if (info && gridkind::IsTestSummary(kind)) {
    QList<specimen::Key> keys;
    for (qint64 bookmark : selected) {
      if (!g.SetBookmark(bookmark)) continue;
      const specimen::Key key = rowKey();
      if (!CheckSpecimenNotOpen(key.borehole, key.specimen, kind)) {
        OutputMessage(gridmsg::kSummaryOpen.arg(key.borehole, key.specimen));
        continue;
      }
      bool listed = false;
      for (const specimen::Key& k : keys) listed = listed || (k.borehole == key.borehole && k.specimen == key.specimen);
      if (!listed) keys << key;
    }
    QString error;
    if (!keys.isEmpty() &&
        !specimen::DeleteSummaryRows(db, formHost().Project().id, info->table, info->flags, keys, &error)) {
      g.ClearSelectedRows();
      OutputMessage(gridmsg::kDeleteFailed + gridRefusalLine(db));
      return;
    }
    reloadRows();
    if (!keys.isEmpty()) {
      // The summary rows went with their tests' flags and records.
      ProjectChange change;
      change.kind = ProjectChange::TestsUnticked;
      change.project = formHost().Project().id;
      change.specimens = keys;
      change.flags = info->flags;
      tellProjectChange(change);
    }
    RefreshOpenTestViews(kind);
    QWidget* view = nullptr;
    if (!keys.isEmpty() && formHost().FindViewByTitle(kSpecimenFormTitle, &view, false))
      if (auto* form = dynamic_cast<CPEDAFormView*>(view)) form->RefreshGrid();
  } else {
    for (qint64 bookmark : selected)
      if (!g.DeleteRow(bookmark)) break;  // the grid has said why
  }
  g.ClearSelectedRows();
  g.setFocus();
}

