#include "peda/formview/CPEDAFormView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/LabTests.h"
#include "peda/core/CFieldInfo.h"
#include "peda/formview/FormButtonImages.h"
#include "peda/core/FormHost.h"
#include "peda/core/Commands.h"
#include "peda/core/PaneLines.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CDlgBalance.h"
#include "peda/formview/CRecordPage.h"
#include "peda/formview/FormCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/GridQuery.h"
#include "peda/formview/TestDateEdit.h"
#include "peda/formview/SpecimenWrites.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/text/Numbers.h"
#include "platform/ui/FlatEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RecordsetModel.h"

bool g_bPastingRows = false;

const QString CPEDAFormView::kGridFailed = QStringLiteral("%1表格初始化失败!");
const QColor CPEDAFormView::kComputedTint(255, 242, 204);
const QColor CPEDAFormView::kResultTint(221, 235, 247);

namespace {
namespace msg {
const QString kCommitQuestion = QStringLiteral("数据记录已被修改,是否提交?");
const QString kCommitCaption = QStringLiteral("数据检查");
const QString kNoDelete = QStringLiteral("当前表格不允许行删除操作!");
const QString kDeleteQuestion = QStringLiteral("你确认要删除这些记录吗?");
const QString kDeleteCaption = QStringLiteral("提示");
const QString kTypeMismatch = QStringLiteral("数据类型不匹配!");
const QString kSelectorTip = QStringLiteral("点击此处,选择行.同时按Shift键,选择多行.");
const QString kNewRowTip = QStringLiteral("在此行输入,添加一行");
const QString kComputedRefused = QStringLiteral("%1为计算值(%2),不能输入");
const QString kComputedRefusedNoSource = QStringLiteral("%1为计算值,不能输入");
const QString kFilledRefused = QStringLiteral("%1由程序填入,不能输入");
const QString kComputedTip = QStringLiteral("计算值:%1;不能输入");
const QString kComputedTipNoSource = QStringLiteral("计算值,不能输入");
const QString kTypedOverTip = QStringLiteral("计算值:%1;也可直接输入");
const QString kTypedOverTipNoSource = QStringLiteral("计算值,也可直接输入");
const QString kEnterRight = QStringLiteral("按回车键后光标向右移动一个单元格!");
const QString kEnterDown = QStringLiteral("按回车键后光标向下移动一个单元格!");
const QString kPrintTitle = QStringLiteral("数据一览表");
const QString kPageLine = QStringLiteral("第\\p页 共\\P页");
const QString kNoTableRow = QStringLiteral("数据表定义中没有表格 %1 (配置号 %2)");
const QString kBadName = QStringLiteral("表格 %1 的定义中有数据库里没有的名称: %2");
const QString kQueryFailed = QStringLiteral("表格 %1 的数据读取失败: %2");
const QString kListFailed = QStringLiteral("字段 %1 的下拉列表读取失败: %2");
const QString kSaveFailed = QStringLiteral("表格 %1 的设置保存失败: %2");
const QString kSortFailed = QStringLiteral("表格排序失败!\n%1");
// A row written or deleted after it changed since it was read: nothing is written.
// Values read of a row that is still there changed: %1 the columns, %2 who changed them.
const QString kRowValuesChanged = QStringLiteral("该行的%1已被%2修改,本次操作没有写入数据库,表格将重新读取数据!");
// The row is gone or is another row now.
const QString kRowChangedBy = QStringLiteral("该行已被%1修改或删除,本次操作没有写入数据库,表格将重新读取数据!");
const QString kByOtherProgram = QStringLiteral("其它程序");
const QString kByThisProgram = QStringLiteral("本程序的其它窗口");
// Another program and this one both wrote into the table meanwhile: neither is named.
const QString kByEither;
// The same of a form's header row (the values shown above or beside its grid).
const QString kShownValuesChanged = QStringLiteral("表头的%1已被%2修改,本次操作没有写入数据库,表头将重新读取数据!");
const QString kShownRowGone =
    QStringLiteral("表头所在的行已被%1修改或删除(试验可能已被取消),本次操作没有写入数据库,表头将重新读取数据!");
// The row a header showed is no longer stored (the specimen deleted, its test unticked).
const QString kShownRowDeleted = QStringLiteral(
    "试样%1-%2:【%3】中已没有本试样的行(试样已被改名或删除,或试验已被取消),本次操作没有写入数据库,将重新读取数据!");
const QString kShownRowMade = QStringLiteral("表头所在的行已被%1另行写入,本次操作没有写入数据库,表头将重新读取数据!");
// The context menu of the grid, with the keys that really work.
const QString kMenuUndo = QStringLiteral("撤销(&Esc)\tCtrl+Z");
const QString kMenuCopy = QStringLiteral("复制(&C)\tCtrl+C");
const QString kMenuPaste = QStringLiteral("粘贴(&P)\tCtrl+V");
const QString kMenuPasteAppend = QStringLiteral("粘贴追加行(&P)\tCtrl+B");
const QString kMenuFind = QStringLiteral("查找(&F)\tCtrl+F");
const QString kMenuFields = QStringLiteral("定制显示字段(B)\tF4");
const QString kMenuHeader = QStringLiteral("编辑表头(&T)");
const QString kMenuDelete = QStringLiteral("删除行(&D)\tCtrl+D");
const QString kMenuRefresh = QStringLiteral("刷新(&R)\tF5");
const QString kMenuSortAsc = QStringLiteral("升序排序(&S)\tF2");
const QString kMenuSortDesc = QStringLiteral("降序排序(&J)\tF3");
const QString kMenuFix = QStringLiteral("固定列(&G)\tF7");
const QString kMenuUnfix = QStringLiteral("取消固定列\tF8");
}  // namespace msg

const QString kNoOrder = QStringLiteral("NOORDER");

CPEDAFormView* openFormByTitle(const QString& title) {
  if (!hasFormHost()) return nullptr;
  QWidget* view = nullptr;
  if (!formHost().FindViewByTitle(title, &view, false)) return nullptr;
  return dynamic_cast<CPEDAFormView*>(view);
}

// The number of a determination within its specimen (SYXH, MINXDMD_SYXH …).
bool isRecordNumber(const QString& field) {
  return field.compare(QLatin1String("SYXH"), Qt::CaseInsensitive) == 0 || field.endsWith(QLatin1String("_SYXH"), Qt::CaseInsensitive);
}

CADODataBase& databaseOf(int inDb) { return inDb == 1 ? formHost().ConfigDb() : formHost().ProjectDb(); }

// The sort order of a grid's query, with the fields whose shown rows hold only
// numbers sorted as numbers (tin 2 before tin 10).
QString numericOrder(CADODataBase& db, const gridquery::Args& args) {
  return gridquery::NumericOrder(args.order, [&](const QString& field) {
    gridquery::Args read = args;
    read.select = field;
    read.order.clear();
    const gridquery::Query q = gridquery::Build(read);
    CADORecordset rs(&db);
    if (!rs.Open(q.sql, q.params)) return false;
    QStringList values;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const QVariant v = rs.GetFieldValue(0);
      // Stored numbers already sort as numbers: only numbers kept as text need the rewrite.
      if (!v.isNull() && v.typeId() != QMetaType::QString) return false;
      values << v.toString();
    }
    return gridquery::AllNumbers(values);
  });
}
}  // namespace

// ============================================================== creation

CPEDAFormView::CPEDAFormView(QWidget* parent) : QWidget(parent), m_wndGrid(this) {
  m_wndGrid.hide();
  if (hasFormHost()) {
    m_strTitle = formHost().FormTitle();
    m_nCommandId = formHost().FormCommandId();
  }
  m_wndGrid.m_nGridKind = GridKindForCommand(m_nCommandId);
  // Enter in any control of the form moves the grid's cursor. A key goes to
  // the focused control first and reaches the form only if neither that
  // control nor any widget between them takes it, and some do (a button, a
  // text box, a page that presses its default button). A filter on each
  // control would miss the controls and pages the derived forms build after
  // this constructor has run. The application's filter sees every key before
  // any widget does; eventFilter() keeps to widgets inside this form, and the
  // destructor takes the filter away again.
  qApp->installEventFilter(this);
}

CPEDAFormView::~CPEDAFormView() {
  qApp->removeEventFilter(this);
  // The record pages are children of the form and go after this destructor,
  // when what is left is a QWidget and no form: they must not reach back.
  for (CRecordPage* page : findChildren<CRecordPage*>()) page->SetOwnerView(nullptr);
  m_pGrid = nullptr;
}

int CPEDAFormView::GridKindForCommand(unsigned commandId) {
  static const QHash<unsigned, int> kinds = [] {
    QHash<unsigned, int> out = {
        // The generic table form.
        {cmd::ConfigStaff, gridkind::Staff}, {cmd::ConfigPriceBase, gridkind::PriceBase},
        {cmd::SpecimenData, gridkind::Specimens}, {cmd::ResultsSummaryHint, gridkind::ResultsSummary},
        {cmd::FeeSummary, gridkind::Fees},
        // The configuration-table form.
        {cmd::ConfigInstruments, 0}, {cmd::ConfigCalcParams, 1}, {cmd::ConfigFormulas, 2}};
    // Each test's summary table.
    for (const labtest::Test& t : labtest::Tests())
      if (t.summaryCommand) out.insert(t.summaryCommand, t.kind);
    return out;
  }();
  return kinds.value(commandId, -1);
}

void CPEDAFormView::OnInitialUpdate() {
  if (!m_strTitle.isEmpty()) setWindowTitle(m_strTitle);
  setMinimumSize(m_nMinWidth, m_nMinHeight);
}

void CPEDAFormView::EnsureInitialUpdate() {
  if (m_bInitialUpdateDone) return;
  m_bInitialUpdateDone = true;
  OnInitialUpdate();
  // The form and its pages exist now: their buttons get their pictures.
  formbuttons::ApplyFormButtonImages(this);
  MarkListChoicesTyped();
}

void CPEDAFormView::showEvent(QShowEvent* event) {
  EnsureInitialUpdate();
  QWidget::showEvent(event);
}

CTestGridCtrl* CPEDAFormView::CreateGrid(QWidget* placeholder) {
  if (m_pGrid != &m_wndGrid) {
    ApplyStandardLook(&m_wndGrid);
    ConnectGrid(&m_wndGrid);
  }
  m_pGrid = &m_wndGrid;
  if (placeholder) {
    QWidget* holder = placeholder->parentWidget();
    QLayout* layout = holder ? holder->layout() : nullptr;
    if (holder && holder != this) m_wndGrid.setParent(holder);
    if (!layout || !layout->replaceWidget(placeholder, &m_wndGrid)) m_wndGrid.setGeometry(placeholder->geometry());
    placeholder->hide();
  }
  m_wndGrid.show();
  return &m_wndGrid;
}

void CPEDAFormView::ApplyStandardLook(CDataGrid* grid) {
  grid->SetOddEvenRows(g_bOddEvenColors, g_clrOddRow, g_clrEvenRow);
  grid->SetFetchRowStyle(true);
  grid->SetCellTips(g_nCellTipsStyle, g_nCellTipsDelay);
  grid->PrintInfo().title = msg::kPrintTitle;
  grid->PrintInfo().pageFooter = msg::kPageLine;
}

void CPEDAFormView::UseTestDate(QDateEdit* edit, CHeaderRow* header, const QString& column) {
  m_pTestDate = edit;
  m_pTestDateRow = header;
  m_strTestDateColumn = column;
  testdate::PrepareEmpty(edit);
}

void CPEDAFormView::ConnectGrid(CTestGridCtrl* grid, unsigned skip) {
  if (!(skip & RouteClick))
    connect(grid, &CDataGrid::click, this, [this] { OnClickGrid(); });
  if (!(skip & RouteDblClick))
    connect(grid, &CDataGrid::dblClick, this, [this] { OnDblClickGrid(); });
  connect(grid, &CDataGrid::keyDown, this, [this](int* key, int shift) { OnKeyDownGrid(*key, shift); });
  connect(grid, &CDataGrid::keyPress, this, [this](int* key) { OnKeyPressGrid(*key); });
  connect(grid, &CDataGrid::keyUp, this, [this](int* key, int shift) { OnKeyUpGrid(*key, shift); });
  connect(grid, &CDataGrid::mouseUp, this, [this](int b, int s, int x, int y) { OnMouseUpGrid(b, s, x, y); });
  if (!(skip & RouteColUpdated))
    connect(grid, &CDataGrid::afterColUpdate, this, [this, grid](int c) {
      OnColUpdatedGrid(grid, c);
      NameImpossibleValues(grid);
    });
  connect(grid, &CDataGrid::afterUpdate, this, [this, grid] {
    if (m_pTestDate && testdate::FillTodayIfEmpty(m_pTestDate) && m_pTestDateRow)
      m_pTestDateRow->TakeShown(m_strTestDateColumn, testdate::Text(m_pTestDate));
    OnNotifyGrid(grid);
    catchUpStaleRows();
  });
  // What was said of a row whose changes are dropped goes with them.
  connect(grid, &CDataGrid::rowDiscarding, this, [this, grid] {
    m_strDiscardedRowLines = RowLinesPrefix(grid);
    m_strDiscardedValueLines = ImpossibleValueLines(grid);
  });
  connect(grid, &CDataGrid::rowDiscarded, this, [this, grid] {
    if (!m_strDiscardedRowLines.isEmpty()) RetractMessages(m_strDiscardedRowLines);
    m_strDiscardedRowLines.clear();
    if (!m_strDiscardedValueLines.isEmpty()) RetractMessages(m_strDiscardedValueLines);
    m_strDiscardedValueLines.clear();
    if (grid->CurrentRow() >= 0 && grid->CurrentRow() < grid->RecordCount()) {
      NameRowLines(grid);
      NameImpossibleValues(grid);
    }
  });
  connect(grid, &CDataGrid::beforeUpdate, this, [this, grid](bool* cancel) { RefuseRowOfGoneSpecimen(grid, cancel); });
  connect(grid, &CDataGrid::beforeInsert, this, [this](bool* cancel) { OnBeforeInsertGrid(*cancel); });
  connect(grid, &CDataGrid::colResize, this, [this, grid](int c, bool* cancel) { OnColResizeGrid(grid, c, *cancel); });
  connect(grid, &CDataGrid::rowColChange, this, [this, grid](qint64 b, int c) { OnRowColChangeGrid(grid, b, c); });
  connect(grid, &CDataGrid::error, this, [this, grid](int code, const QString& text, int* r) {
    if (code == kErrRowChanged) {
      *r = 0;
      OnRowChangedGrid(grid);
    } else {
      OnErrorGrid(grid, code, text, *r);
    }
  });
  connect(grid, &CDataGrid::afterColEdit, this, [this, grid](int c) { OnColumnNotifyGrid(grid, c); });
  if (!(skip & RouteBeforeColEdit))
    connect(grid, &CDataGrid::beforeColEdit, this,
            [this, grid](int r, int c, int k, bool* cancel) { OnBeforeColEditGrid(grid, r, c, k, *cancel); });
  connect(grid, &CDataGrid::formatText, this,
          [this, grid](int c, QVariant* v, qint64 b) { OnFormatTextGrid(grid, c, *v, b); });
  if (!(skip & RouteAddNew)) connect(grid, &CDataGrid::onAddNew, this, [this, grid] { OnAddNewGrid(grid); });
  connect(grid, &CDataGrid::columnMove, this,
          [this, grid](int p, bool* cancel) { OnColumnMoveGrid(grid, p, *cancel); });
  connect(grid, &CDataGrid::postEvent, this, [this, grid](int code) { OnPostEventGrid(grid, code); });
  // A tip is asked of the grid the pointer rests on, which need not be the grid in use.
  connect(grid, &CDataGrid::fetchCellTips, this,
          [this, grid](int p, int c, int r, QString* t) { OnFetchCellTipsGrid(grid, p, c, r, *t); });
  connect(grid, &CDataGrid::fetchRowStyle, this,
          [this, grid](int p, qint64 b, CGridStyle* s) { OnFetchRowStyleGrid(grid, p, b, *s); });
  connect(grid, &CDataGrid::fetchCellStyle, this,
          [this, grid](qint64 b, int c, CGridStyle* s) { OnFetchCellStyleGrid(grid, b, c, *s); });
  connect(grid, &CDataGrid::editRefused, this, [this, grid](int c, int k) { OnEditRefusedGrid(grid, c, k); });
}

// ============================================================== grid building

bool CPEDAFormView::InitGrid(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild,
                             const QString& where, const QString& from, const QString& select, const QString& order,
                             const QVariantList& whereParams) {
  return InitGrid(m_pGrid, table, allowAdd, allowDelete, allowUpdate, rebuild, where, from, select, order, whereParams);
}

bool CPEDAFormView::InitGrid(CTestGridCtrl* grid, const QString& table, bool allowAdd, bool allowDelete,
                             bool allowUpdate, bool rebuild, const QString& where, const QString& from,
                             const QString& select, const QString& order, const QVariantList& whereParams) {
  if (!grid || !hasFormHost()) return false;
  CTestGridCtrl& g = *grid;
  // The rows about to be replaced may hold one being edited: it is written first, never dropped.
  if (g.DataChanged() && !g.Update()) return false;
  g.m_strWhere = where;
  g.m_whereParams = whereParams;
  g.m_strFrom = from.trimmed().isEmpty() ? table : from;
  const bool rebuilding = rebuild || g.m_bRebuildColumns || !g.m_bColumnsBuilt;

  CADORecordset def(&formHost().ConfigDb());
  if (!def.Open(QStringLiteral("select * from DATATABLE where NAME = ? and PZBZ = ?"),
                {table, formHost().Project().configSet}) ||
      def.IsEOF()) {
    OutputMessage(msg::kNoTableRow.arg(table).arg(formHost().Project().configSet));
    return false;
  }
  const int inDb = def.GetInt(QStringLiteral("INDB"), 0) == 1 ? 1 : 0;
  QString orderText = order.trimmed();
  if (orderText.isEmpty()) orderText = def.GetString(QStringLiteral("FIELDS_CF"));
  else if (orderText.compare(kNoOrder, Qt::CaseInsensitive) == 0) orderText.clear();
  g.m_strSelect = select.trimmed().isEmpty() ? table + QStringLiteral(".*") : select;

  CADODataBase& db = databaseOf(inDb);
  const bool custom = m_bUseCustomSql && !m_strCustomSql.isEmpty();
  const QString updateTable = db.CanonicalTableName(table);
  if (!custom) {
    // Names from the dictionaries go into the SQL text: each must be a plain name the schema knows.
    QStringList fromTables;
    QString bad;
    if (updateTable.isEmpty()) bad = table;
    else if (!gridquery::IsTableList(g.m_strFrom, &fromTables)) bad = g.m_strFrom;
    else
      for (const QString& t : fromTables)
        if (!db.TableExists(t)) bad = t;
    if (bad.isEmpty() && !gridquery::IsFieldList(g.m_strSelect, false)) bad = g.m_strSelect;
    if (bad.isEmpty() && !orderText.isEmpty() && !gridquery::IsFieldList(orderText, true)) bad = orderText;
    if (!bad.isEmpty()) {
      OutputMessage(msg::kBadName.arg(table, bad));
      return false;
    }
  }
  gridquery::Args args;
  args.table = table;
  args.inConfig = inDb == 1;
  args.select = g.m_strSelect;
  args.from = g.m_strFrom;
  args.where = where;
  args.whereParams = whereParams;
  args.order = orderText;
  args.projectId = formHost().Project().id;
  args.configSet = formHost().Project().configSet;
  if (!custom) args.order = numericOrder(db, args);
  const gridquery::Query q = custom ? gridquery::Query{m_strCustomSql, m_customParams} : gridquery::Build(args);
  const bool opened = g.m_rs.Open(&db, q.sql, q.params, updateTable);

  g.m_strTable = table;
  g.m_nInDb = inDb;
  g.SetAllowAddNew(allowAdd);
  g.SetAllowDelete(allowDelete);
  g.SetAllowUpdate(allowUpdate);
  QStringList all = gridquery::SplitFieldList(def.GetString(QStringLiteral("FIELDS_ALL")));
  QString saved;
  if (!formHost().GetIniFile().isEmpty())
    saved = profile::getString(QStringLiteral("ZIDUANPEIZHI"), table, QString(), formHost().GetIniFile());
  const QStringList shown = gridquery::SplitFieldList(saved.trimmed().isEmpty() ? def.GetString(QStringLiteral("FIELDS_XS")) : saved);
  g.m_strFixedFields = def.GetString(QStringLiteral("FIELDS_GDL"));
  g.m_strNumberFields = def.GetString(QStringLiteral("FIELDS_ZJ"));
  g.m_strCopyFields = def.GetString(QStringLiteral("FIELDS_FZ"));
  g.m_strPartFields = def.GetString(QStringLiteral("FIELDS_CF"));
  g.m_strCombinedField = def.GetString(QStringLiteral("FIELDS_BCF"));
  def.Close();
  QStringList hidden;
  for (const QString& f : all)
    if (!shown.contains(f, Qt::CaseInsensitive)) hidden << f;

  if (rebuilding) {
    g.SetDataSource(&g.m_rs, false);
    g.HoldLayout(true);
    // Only the listed fields show; every other field of the query stays hidden.
    for (int c = 0; c < g.ColumnCount(); ++c) g.Column(c).SetVisible(false);
    SetupColumns(g, shown, true);
    SetupColumns(g, hidden, false);
    // A column of the query the table's field list does not name (one a
    // later release added) stays hidden, and takes no typing if computed.
    for (int c = 0; c < g.ColumnCount(); ++c) {
      const QString f = g.Column(c).DataField();
      if (shown.contains(f, Qt::CaseInsensitive) || hidden.contains(f, Qt::CaseInsensitive)) continue;
      CFieldInfo info;
      if (m_bLockComputedColumns && formHost().LookupField(g.m_strTable, f, info) && IsComputedField(info) &&
          ColumnTyping(g.m_strTable, f) == CFieldInfo::Typing::Locked)
        g.Column(c).SetLocked(true);
    }
    g.HoldLayout(false);
    ApplyFixedColumns(g, gridquery::SplitFieldList(g.m_strFixedFields));
    g.m_bRebuildColumns = false;
    g.m_bColumnsBuilt = true;
  } else {
    g.SetDataSource(&g.m_rs, true);
  }
  if (!g.m_bEntryStopsRouted) {
    g.m_bEntryStopsRouted = true;
    CTestGridCtrl* const grid = &g;
    grid->AddEntryStopRule(
        this, [this, grid](const QModelIndex& cell) { return IsEntryStop(grid, cell.row(), cell.column()); });
  }
  g.m_varRefBookmark = 0;
  g.m_nLastVisiblePos = g.LastVisiblePosition();
  g.PostMsg(0);
  if (!opened) {
    OutputMessage(msg::kQueryFailed.arg(table, g.m_rs.GetLastError()));
    return false;
  }
  return true;
}

void CPEDAFormView::SetupColumns(CTestGridCtrl& g, const QStringList& fields, bool shown) {
  if (!hasFormHost()) return;
  int position = 0;
  for (const QString& field : fields) {
    const int index = g.ColumnIndex(field);
    if (index < 0) continue;  // a listed field the query does not have
    CDataGridColumn col = g.Column(index);
    CFieldInfo info;
    const bool known = formHost().LookupField(g.m_strTable, field, info);
    if (!known) {
      info.m_strCaption = field;
      info.m_nDispStyle = 0;
      info.m_nHaveList = 0;
      info.m_fWidth = 75.0f;
      info.m_nDecimals = -1;
    }
    if (info.m_nDispStyle == CDataGridColumn::CheckBox && !m_arrCheckFields.contains(field)) m_arrCheckFields << field;
    col.SetPresentation(info.m_nDispStyle);
    if ((info.m_nDispStyle == CDataGridColumn::ComboBox || info.m_nDispStyle == CDataGridColumn::SortedComboBox) && info.m_nHaveList == 1) {
      QList<CValueItem> items;
      bool pairs = false;
      if (info.m_nListIsSql == 0) {
        for (const gridquery::ListItem& item : gridquery::ParseLiteralList(info.m_strList, &pairs)) items.append({item.value, item.text});
      } else if (info.m_nListIsSql == 1) {
        CADODataBase& db = info.m_nSqlInConfig == 0 ? formHost().ProjectDb() : formHost().ConfigDb();
        QString sql = info.m_strList;
        QVariantList params;
        if (info.m_nSqlInConfig == 0) {
          bool usesProject = false;
          sql = gridquery::ProjectListSql(sql, &usesProject);
          if (usesProject) params << formHost().Project().id;
        }
        CADORecordset rs(&db);
        if (rs.Open(sql, params)) {
          QStringList texts;
          for (; !rs.IsEOF(); rs.MoveNext()) {
            const QVariant v = rs.GetFieldValue(0);
            const QString text = v.typeId() == QMetaType::Double ? text::formatFixed(v.toDouble(), 4) : v.toString();
            texts << text;
          }
          // Numbered lists (tins, rings) read in number order.
          gridquery::SortNumbersNumerically(&texts);
          for (const QString& text : texts) items.append({text, text});
        } else {
          OutputMessage(msg::kListFailed.arg(field, rs.GetLastError()));
        }
      }
      col.SetValueItems(items);
      col.SetTranslate(pairs);
      if (!items.isEmpty()) col.SetDropDownRows(std::min<int>(static_cast<int>(items.size()), 20));
    } else {
      col.SetValueItems({});
      col.SetTranslate(false);
    }
    col.SetCaption(info.m_strCaption.isEmpty() ? field : info.m_strCaption);
    if (shown) {
      col.SetVisible(true, 0);
      col.SetDisplayPosition(position++);
      if (!info.m_strHeaderColor.trimmed().isEmpty()) col.SetHeaderColor(ParseColorText(info.m_strHeaderColor));
    } else {
      col.SetVisible(false);
    }
    col.SetWidth(info.m_fWidth > 0 ? info.m_fWidth : 75.0);
    col.SetFormatText(info.m_nDecimals != -1 && info.m_nDecimals != -2);
    // A computed cell takes no typing: what is typed there would be computed away.
    if (m_bLockComputedColumns && known && IsComputedField(info) &&
        ColumnTyping(g.m_strTable, field) == CFieldInfo::Typing::Locked)
      col.SetLocked(true);
    // A key typed over would move the row to another project, specimen or
    // record: read-only in every grid that shows it, whatever fields are chosen.
    const bool key = known && info.m_role == CFieldInfo::Role::Key;
    if (key) col.SetLocked(true);
    // A row's number is given by the form: Enter starting a row passes over
    // it. In a test form Enter and Tab go from reading to reading, past
    // what the program computes.
    // A computed column stays a stop only where its form decides row by row.
    col.SetEntryStop(!key && !isRecordNumber(field) && (!m_bLockComputedColumns || !known || !IsComputedField(info) ||
                                                ColumnTyping(g.m_strTable, field) == CFieldInfo::Typing::FormDecides));
  }
}

bool CPEDAFormView::IsEntryStop(CTestGridCtrl* grid, int row, int column) const {
  if (!m_bLockComputedColumns || !grid || column < 0 || column >= grid->ColumnCount()) return true;
  const CDataGridColumn col = grid->Column(column);
  // A cell the form filled from its tables or when it made the row.
  CFieldInfo info;
  if (hasFormHost() && formHost().LookupField(grid->m_strTable, col.DataField(), info) &&
      (info.m_role == CFieldInfo::Role::FromTable || info.m_role == CFieldInfo::Role::FromRows) &&
      (info.m_bPassEmpty || !col.CellValue(row).toString().trimmed().isEmpty()))
    return false;
  // A cell the form refuses to edit: what is typed after Enter would be dropped.
  return !RefusesCell(grid, row, column);
}

CFieldInfo::Typing CPEDAFormView::ColumnTyping(const QString& table, const QString& field) const {
  if (m_arrTypedOverFields.contains(field, Qt::CaseInsensitive)) return CFieldInfo::Typing::TypedOver;
  if (m_arrFormDecidesFields.contains(field, Qt::CaseInsensitive)) return CFieldInfo::Typing::FormDecides;
  CFieldInfo info;
  if (!hasFormHost() || !formHost().LookupField(table, field, info)) return CFieldInfo::Typing::Locked;
  return info.m_typing;
}

void CPEDAFormView::ApplyFixedColumns(CTestGridCtrl& grid, const QStringList& fields) {
  if (fields.isEmpty() || grid.SplitCount() == 2) return;
  QList<int> columns;
  for (int p = 0; p < grid.ColumnCount() && columns.size() < fields.size(); ++p) {
    const int c = grid.ColumnAtPosition(p);
    if (fields.contains(grid.Column(c).DataField(), Qt::CaseInsensitive)) columns << c;
  }
  if (columns.isEmpty()) return;
  grid.FixColumns(columns);
  grid.m_nLastVisiblePos = grid.LastVisiblePosition();
}

// ============================================================== commands

bool CPEDAFormView::settlePendingRow() {
  if (!m_pGrid || !m_pGrid->DataChanged()) return true;
  const int answer = ui::messageBox(msg::kCommitQuestion, msg::kCommitCaption, MB_YESNO | MB_ICONQUESTION, this);
  if (answer == IDYES) return m_pGrid->Update();
  CancelGridEdit();
  return true;
}

void CPEDAFormView::DoGridCommand(int op, int arg) {
  if (!m_pGrid) return;
  // A row the database refuses stays on the screen, for the user to mend; the command does not run.
  if (!settlePendingRow()) return;
  switch (op) {
    case OpFind: ShowFindDialog(); break;
    case OpCustomizeFields: CustomizeFields(); break;
    case OpEditHeader: EditColumnHeader(); break;
    case OpUnfix: UnfixColumns(); break;
    case OpSort: SortGrid(arg != 0); break;
    case OpRefresh: RefreshGrid(); break;
    case OpDeleteRows: DeleteRows(); break;
    case OpFix: FixColumns(); break;
    case OpBatchModify: BatchModifyRows(); break;
    default: break;
  }
  // The user goes on typing where the command left the cursor.
  if (m_pGrid) m_pGrid->setFocus();
}

void CPEDAFormView::DeleteRows() {
  if (!m_pGrid) return;
  CTestGridCtrl& g = *m_pGrid;
  if (g.IsBeforeFirst() || g.IsAfterLast()) return;
  if (!g.AllowDelete()) {
    OutputMessage(msg::kNoDelete);
    return;
  }
  const QList<qint64> rows = g.SelectedBookmarks();
  if (rows.isEmpty()) {
    g.setFocus();
    return;
  }
  if (ui::messageBox(msg::kDeleteQuestion, msg::kDeleteCaption, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, this) != IDOK) {
    g.setFocus();
    return;
  }
  QList<int> places;
  for (qint64 bookmark : rows)
    if (const int row = g.RowOfBookmark(bookmark); row >= 0) places << row;
  BeforeDeletingRows(&g, places);
  for (qint64 bookmark : rows)
    if (!g.DeleteRow(bookmark)) break;  // the grid has said why
  g.ClearSelectedRows();
  g.setFocus();
}

void CPEDAFormView::BeforeDeletingRows(CTestGridCtrl*, const QList<int>&) {}

void CPEDAFormView::RefreshGrid() {
  if (!m_pGrid || m_pGrid->m_rs.GetQuery().isEmpty()) return;
  CTestGridCtrl& g = *m_pGrid;
  if (!settlePendingRow()) return;
  const int row = g.CurrentRow();
  const int column = g.CurrentColumn();
  readHeldRows([&] {
    if (!g.m_rs.Requery()) OutputMessage(msg::kQueryFailed.arg(g.m_strTable, g.m_rs.GetLastError()));
    g.Rebind();
    const int rows = g.RecordCount();
    if (rows > 0) g.SetCurrentCell(std::clamp(row, 0, rows - 1), column);
  });
}

void CPEDAFormView::SortGrid(bool descending) {
  if (!m_pGrid || !hasFormHost()) return;
  CTestGridCtrl& g = *m_pGrid;
  if (g.DataChanged() && !g.Update()) return;
  QStringList fields;
  const int first = g.SelStartCol(), last = g.SelEndCol();
  if (first >= 0 && last >= 0) {
    for (int p = first; p <= last; ++p)
      if (g.ColumnAtPosition(p) >= 0) fields << g.Column(g.ColumnAtPosition(p)).DataField();
  } else if (g.CurrentColumn() >= 0) {
    fields << g.Column(g.CurrentColumn()).DataField();
  }
  if (fields.isEmpty()) return;
  gridquery::Args args;
  args.table = g.m_strTable;
  args.inConfig = g.m_nInDb == 1;
  args.select = g.m_strSelect;
  args.from = g.m_strFrom;
  args.where = g.m_strWhere;
  args.whereParams = g.m_whereParams;
  args.order = gridquery::SortOrder(fields, g.m_strTable, g.m_strFrom, g.m_strCombinedField, g.m_strPartFields, descending);
  args.projectId = formHost().Project().id;
  args.configSet = formHost().Project().configSet;
  CADODataBase& db = databaseOf(g.m_nInDb);
  args.order = numericOrder(db, args);
  const gridquery::Query q = gridquery::Build(args);
  // The rows stay as they are when the sorted query cannot be read.
  CADORecordset sorted(&db);
  if (!sorted.Open(q.sql, q.params, db.CanonicalTableName(g.m_strTable))) {
    ui::messageBox(msg::kSortFailed.arg(sorted.GetLastError()), MB_OK | MB_ICONWARNING, this);
    return;
  }
  const int column = first >= 0 ? g.ColumnAtPosition(first) : g.CurrentColumn();
  g.m_rs = sorted;
  g.Rebind();
  if (g.RecordCount() > 0) g.SetCurrentCell(0, column);
  g.m_bRebuildColumns = true;
}

void CPEDAFormView::FixColumns() {
  if (!m_pGrid || !hasFormHost()) return;
  CTestGridCtrl& g = *m_pGrid;
  if (g.SplitCount() == 2) return;
  int a = g.SelStartCol(), b = g.SelEndCol();
  if (a < 0 && b < 0) {
    if (g.CurrentColumn() < 0) return;
    a = b = g.DisplayPosition(g.CurrentColumn());
  } else if (a < 0 || b < 0) {
    return;
  }
  QList<int> columns;
  QStringList fields;
  for (int p = a; p <= b; ++p) {
    const int c = g.ColumnAtPosition(p);
    if (c >= 0 && g.Column(c).IsVisible(0)) {
      columns << c;
      fields << g.Column(c).DataField();
    }
  }
  if (columns.isEmpty()) return;
  g.FixColumns(columns);
  g.ClearColumnSelection();
  g.m_strFixedFields = fields.join(QLatin1Char(','));
  g.m_nLastVisiblePos = g.LastVisiblePosition();
  if (!formHost().ConfigDb().Execute(QStringLiteral("update DATATABLE set FIELDS_GDL = ? where PZBZ = ? and NAME = ?"),
                                   {g.m_strFixedFields, formHost().Project().configSet, g.m_strTable}))
    OutputMessage(msg::kSaveFailed.arg(g.m_strTable, formHost().ConfigDb().GetLastError()));
}

void CPEDAFormView::UnfixColumns() {
  if (!m_pGrid || !hasFormHost()) return;
  CTestGridCtrl& g = *m_pGrid;
  if (g.SplitCount() == 1) return;
  g.RemoveFixedPane();
  g.m_strFixedFields.clear();
  if (!formHost().ConfigDb().Execute(QStringLiteral("update DATATABLE set FIELDS_GDL = NULL where PZBZ = ? and NAME = ?"),
                                   {formHost().Project().configSet, g.m_strTable}))
    OutputMessage(msg::kSaveFailed.arg(g.m_strTable, formHost().ConfigDb().GetLastError()));
  // Rebuilt with the permissions the form gave the grid.
  InitGrid(g.m_strTable, g.AllowAddNew(), g.AllowDelete(), g.AllowUpdate(), true, g.m_strWhere, g.m_strFrom, g.m_strSelect, QString(),
           g.m_whereParams);
}

void CPEDAFormView::CancelGridEdit() {
  if (m_pGrid) m_pGrid->CancelUpdate();
  catchUpStaleRows();
}

bool CPEDAFormView::ShowsAnyTable(const QSet<QString>& tables) const {
  if (!m_pGrid || m_pGrid->m_rs.GetQuery().isEmpty()) return false;
  QStringList read{m_pGrid->m_strTable};
  QStringList from;
  if (gridquery::IsTableList(m_pGrid->m_strFrom, &from)) read << from;
  for (const QString& t : read)
    if (tables.contains(t.trimmed().toLower())) return true;
  return false;
}

void CPEDAFormView::RequeryKeepingRow(CTestGridCtrl* grid) {
  if (!grid) grid = m_pGrid;
  if (!grid || grid->m_rs.GetQuery().isEmpty()) return;
  CTestGridCtrl& g = *grid;
  if (g.DataChanged() || g.IsEditActive()) {
    m_bStaleRows = true;
    return;
  }
  const bool held = std::exchange(m_bStaleRows, false);
  if (&g != m_pGrid) {
    readRowsKeepingRow(g);
    return;
  }
  if (held) BeforeHeldRowsRead();
  readHeldRows([&] { readRowsKeepingRow(g); });
}

void CPEDAFormView::readRowsKeepingRow(CTestGridCtrl& g) {
  const int row = g.CurrentRow();
  const int column = g.CurrentColumn();
  const bool onNewRowLine = g.IsAfterLast();
  const qint64 rowid = g.m_rs.GetRowIdAt(row);
  // The specimen of the row, for rows made anew (another rowid) by the read.
  const int zk = g.m_rs.GetFieldIndex(QStringLiteral("ZKBH")), sy = g.m_rs.GetFieldIndex(QStringLiteral("SYBH"));
  auto keyAt = [&](int r) {
    return zk < 0 || sy < 0 || r < 0 || r >= g.RecordCount()
               ? specimen::Key{}
               : specimen::Key{g.m_rs.GetValueAt(r, zk).toString().trimmed(), g.m_rs.GetValueAt(r, sy).toString().trimmed()};
  };
  const specimen::Key key = keyAt(row);
  if (!g.m_rs.Requery()) OutputMessage(msg::kQueryFailed.arg(g.m_strTable, g.m_rs.GetLastError()));
  g.Rebind();
  if (g.RecordCount() > 0 || g.NewRowLine() >= 0) {
    int target = onNewRowLine ? g.NewRowLine() : -1;
    // The same row: its rowid, still under its specimen (working rows made
    // anew may give a rowid to another specimen's row).
    for (int r = 0; target < 0 && rowid != 0 && r < g.RecordCount(); ++r)
      if (g.m_rs.GetRowIdAt(r) == rowid && (!key.IsComplete() || keyAt(r).SameAs(key))) target = r;
    for (int r = 0; target < 0 && key.IsComplete() && r < g.RecordCount(); ++r)
      if (keyAt(r).SameAs(key)) target = r;
    if (target < 0) target = std::clamp(row, 0, std::max(0, g.RecordCount() - 1));
    g.SetCurrentCell(target, column);
  }
}

void CPEDAFormView::OnRowsReplaced(const QSet<QString>& tables) {
  if (!ShowsAnyTable(tables)) return;
  m_pGrid->CancelUpdate();
  m_bStaleRows = false;
  RefreshGrid();
}

void CPEDAFormView::catchUpStaleRows() {
  if (!m_bStaleRows) return;
  // After the edit's own handlers have run.
  QTimer::singleShot(0, this, [this] {
    if (m_bStaleRows) RequeryKeepingRow();
  });
}

bool CPEDAFormView::IsRowSelected(qint64 bookmark) const { return m_pGrid && m_pGrid->IsRowSelected(bookmark); }

void CPEDAFormView::ToggleRowSelection(qint64 bookmark) {
  if (m_pGrid) m_pGrid->ToggleRowSelection(bookmark);
}

bool CPEDAFormView::ClearGridError() {
  if (m_nGridError == -1) return false;
  m_nGridError = -1;
  return true;
}

QString CPEDAFormView::GetColumnAtPosition(int position, int* column) const {
  if (column) *column = -1;
  if (!m_pGrid) return QString();
  const int c = m_pGrid->ColumnAtPosition(position);
  if (c < 0) return QString();
  if (column) *column = c;
  return m_pGrid->Column(c).DataField();
}

void CPEDAFormView::SaveColumnWidth(CTestGridCtrl* grid, int column) {
  if (!grid || !hasFormHost()) return;
  const QString field = grid->Column(column).DataField();
  CFieldInfo info;
  if (field.isEmpty() || !formHost().LookupField(grid->m_strTable, field, info)) return;
  info.m_fWidth = static_cast<float>(grid->Column(column).Width());
  formHost().StoreField(info);
  if (!formHost().ConfigDb().Execute(
          QStringLiteral("update ZIDUAN set ZD_WIDTH = ? where PZBZ = ? and ZD_FIELD = ? and ZD_INTABLE = ?"),
          {text::roundDecimal(info.m_fWidth, 2), formHost().Project().configSet, info.m_strField, info.m_strTable}))
    OutputMessage(msg::kSaveFailed.arg(grid->m_strTable, formHost().ConfigDb().GetLastError()));
}

void CPEDAFormView::SaveColumnOrder(CTestGridCtrl* grid) {
  if (!grid || !hasFormHost() || formHost().GetIniFile().isEmpty()) return;
  QStringList fields;
  for (int p = 0; p < grid->ColumnCount(); ++p) {
    const int c = grid->ColumnAtPosition(p);
    if (grid->Column(c).IsVisible()) fields << grid->Column(c).DataField();
  }
  if (!fields.isEmpty())
    profile::writeString(QStringLiteral("ZIDUANPEIZHI"), grid->m_strTable, fields.join(QLatin1Char(',')),
                         formHost().GetIniFile());
}

void CPEDAFormView::OnEnterRight() {
  g_nEnterDirection = 0;
  OutputMessage(msg::kEnterRight);
  if (hasFormHost()) profile::writeString(QStringLiteral("XUANXIANG"), QStringLiteral("EnterDirection"), QStringLiteral("0"), formHost().GetIniFile());
}

void CPEDAFormView::OnEnterDown() {
  g_nEnterDirection = 1;
  OutputMessage(msg::kEnterDown);
  if (hasFormHost()) profile::writeString(QStringLiteral("XUANXIANG"), QStringLiteral("EnterDirection"), QStringLiteral("1"), formHost().GetIniFile());
}

void CPEDAFormView::OnFilePrint() {
  if (!m_pGrid) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted && m_pGrid->Print(&printer) == 0) m_pGrid->ShowPrintFailure(this);
}

void CPEDAFormView::OnFilePrintPreview() {
  if (m_pGrid) m_pGrid->PrintPreview(this);
}

QMenu* CPEDAFormView::BuildGridContextMenu() {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const struct {
    const QString* text;
    unsigned id;
    bool separatorBefore;
  } items[] = {
      {&msg::kMenuUndo, cmd::UndoRow, false},
      {&msg::kMenuCopy, cmd::EditCopy, false},
      {&msg::kMenuPaste, cmd::EditPaste, false},
      {&msg::kMenuPasteAppend, cmd::PasteAppend, false},
      {&msg::kMenuDelete, cmd::DeleteRows, true},
      {&msg::kMenuRefresh, cmd::Refresh, false},
      {&msg::kMenuFind, cmd::EditFind, false},
      {&msg::kMenuSortAsc, cmd::SortAscending, false},
      {&msg::kMenuSortDesc, cmd::SortDescending, false},
      {&msg::kMenuFix, cmd::FixColumns, false},
      {&msg::kMenuUnfix, cmd::UnfixColumns, false},
      {&msg::kMenuFields, cmd::ChooseFields, false},
      {&msg::kMenuHeader, cmd::EditHeader, false},
  };
  for (const auto& item : items) {
    if (item.separatorBefore) menu->addSeparator();
    QAction* action = menu->addAction(*item.text);
    bool enabled = false, checked = false;
    OnUpdateCmdUI(item.id, &enabled, &checked);
    action->setEnabled(enabled);
    const unsigned id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id); });
  }
  return menu;
}

int CPEDAFormView::gridCommandOp(unsigned id, int* arg) const {
  *arg = 0;
  switch (id) {
    case cmd::SortAscending: return OpSort;
    case cmd::SortDescending: *arg = 1; return OpSort;
    case cmd::Refresh: return OpRefresh;
    case cmd::DeleteRows: return OpDeleteRows;
    case cmd::FixColumns: return OpFix;
    case cmd::UnfixColumns: return OpUnfix;
    case cmd::BatchModify: return OpBatchModify;
    case cmd::EditFind: return OpFind;
    case cmd::ChooseFields: return OpCustomizeFields;
    case cmd::EditHeader: return OpEditHeader;
    default: return -1;
  }
}

bool CPEDAFormView::OnCmdMsg(unsigned id) {
  int arg = 0;
  const int op = gridCommandOp(id, &arg);
  if (op >= 0) {
    DoGridCommand(op, arg);
    return true;
  }
  switch (id) {
    case cmd::UndoRow: CancelGridEdit(); return true;
    case cmd::EnterRight: OnEnterRight(); return true;
    case cmd::EnterDown: OnEnterDown(); return true;
    case cmd::FirstSpecimen: MoveFirstSpecimen(); return true;
    case cmd::PrevSpecimen: MovePrevSpecimen(); return true;
    case cmd::NextSpecimen: MoveNextSpecimen(); return true;
    case cmd::LastSpecimen: MoveLastSpecimen(); return true;
    case cmd::FilePrint:
    case cmd::FilePrintDirect: OnFilePrint(); return true;
    case cmd::FilePrintPreview: OnFilePrintPreview(); return true;
    case cmd::EditCopy: OnEditCopy(); return true;
    case cmd::EditPaste: OnEditPaste(); return true;
    case cmd::PasteAppend: OnPasteAppend(); return true;
    default: return false;
  }
}

bool CPEDAFormView::OnUpdateCmdUI(unsigned id, bool* enabled, bool* checked) {
  const bool grid = m_pGrid != nullptr;
  *checked = false;
  switch (id) {
    case cmd::SortAscending:
    case cmd::SortDescending:
      *enabled = grid && m_pGrid->m_strTable.compare(QLatin1String("QuickInput"), Qt::CaseInsensitive) != 0;
      return true;
    case cmd::Refresh:
    case cmd::DeleteRows:
    case cmd::FilePrint:
    case cmd::FilePrintDirect:
    case cmd::FilePrintPreview: *enabled = grid; return true;
    case cmd::FixColumns: *enabled = grid && m_pGrid->SplitCount() == 1; return true;
    case cmd::UnfixColumns: *enabled = grid && m_pGrid->SplitCount() > 1; return true;
    case cmd::UndoRow: *enabled = grid && (m_pGrid->DataChanged() || m_pGrid->IsEditActive()); return true;
    case cmd::EnterRight: *enabled = true; *checked = g_nEnterDirection == 0; return true;
    case cmd::EnterDown: *enabled = true; *checked = g_nEnterDirection == 1; return true;
    case cmd::BatchModify:
    case cmd::FirstSpecimen:
    case cmd::PrevSpecimen:
    case cmd::NextSpecimen:
    case cmd::LastSpecimen: *enabled = true; return true;
    case cmd::EditFind:
    case cmd::ChooseFields: *enabled = grid; return true;
    case cmd::EditHeader: *enabled = grid && CanEditHeader(); return true;
    case cmd::EditCopy: *enabled = grid && CanCopy(); return true;
    case cmd::EditPaste: *enabled = grid && CanPaste(); return true;
    case cmd::PasteAppend: *enabled = grid && CanPasteAppend(); return true;
    default: return false;
  }
}

// ============================================================== the pending row

bool CPEDAFormView::HasPendingEdit() const { return m_pGrid && m_pGrid->DataChanged(); }

bool CPEDAFormView::CommitPendingEdit() { return !m_pGrid || m_pGrid->Update(); }

void CPEDAFormView::CancelPendingEdit() { CancelGridEdit(); }

QString CPEDAFormView::DescribePendingEdit() const {
  if (!HasPendingEdit()) return {};
  CRecordsetModel* model = m_pGrid->Model();
  const int row = model->EditRow();
  const int zk = model->FieldIndex(QStringLiteral("ZKBH")), sy = model->FieldIndex(QStringLiteral("SYBH"));
  QStringList typed;
  for (int i = 0; i < model->FieldCount(); ++i) {
    if (i == zk || i == sy || !model->IsFieldDirty(i)) continue;
    const QString field = model->FieldName(i);
    // What the form fills itself (the project, hidden columns) is no reading.
    if (field.compare(QStringLiteral("GCSY"), Qt::CaseInsensitive) == 0 || !m_pGrid->Column(field).IsVisible())
      continue;
    QString caption = m_pGrid->Column(field).Caption().simplified();
    if (caption.isEmpty()) caption = field;
    typed << QStringLiteral("%1 %2").arg(caption, model->Value(row, i).toString());
  }
  const QString values = typed.isEmpty() ? QString() : QStringLiteral("(%1)").arg(typed.join(QStringLiteral("、")));
  if (zk >= 0 && sy >= 0 && row >= 0) {
    const QString b = model->Value(row, zk).toString().trimmed(), s = model->Value(row, sy).toString().trimmed();
    if (!b.isEmpty() || !s.isEmpty()) return QStringLiteral("试样%1-%2尚未保存的一行数据%3").arg(b, s, values);
  }
  return QStringLiteral("尚未保存的一行数据%1").arg(values);
}

// ============================================================== virtual operations: base behaviour

void CPEDAFormView::OnGridColUpdated(CTestGridCtrl* grid, int column) {
  // Text typed into the combined key-entry field fills its two part fields: ZK12 gives ZK and 12.
  if (!grid) return;
  CTestGridCtrl& g = *grid;
  const QString combined = g.m_strCombinedField.trimmed();
  const QStringList parts = gridquery::SplitFieldList(g.m_strPartFields);
  if (combined.isEmpty() || parts.size() < 2) return;
  if (g.Column(column).DataField().compare(combined, Qt::CaseInsensitive) != 0) return;
  // A part field that is the combined field itself would overwrite what was typed.
  if (parts[0].compare(combined, Qt::CaseInsensitive) == 0 || parts[1].compare(combined, Qt::CaseInsensitive) == 0) return;
  const QString text = g.Column(combined).Text();
  if (text.isEmpty()) return;
  QString prefix;
  const int number = SplitTrailingNumber(text, &prefix);
  g.Column(parts[0]).SetValue(prefix);
  g.Column(parts[1]).SetValue(number);
}

bool CPEDAFormView::RefusesCell(CTestGridCtrl*, int, int) const { return false; }

void CPEDAFormView::OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int, bool& cancel) {
  cancel = RefusesCell(grid, row, column);
}

void CPEDAFormView::OnGridColumnMove(CTestGridCtrl* grid, int, bool& cancel) {
  cancel = false;
  if (grid) grid->PostMsg(2);
}

void CPEDAFormView::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid) return;
  CTestGridCtrl& g = *grid;
  const QString current = g.Column(g.CurrentColumn()).DataField();
  if (g.m_nInDb == 1) g.Column(QStringLiteral("PZBZ")).SetValue(formHost().Project().configSet);
  else g.Column(QStringLiteral("GCSY")).SetValue(formHost().Project().id);
  if (g.RowCount() < 2) g.m_varRefBookmark = 0;
  if (g.m_varRefBookmark == 0 || g_bPastingRows) return;
  const int ref = g.RowOfBookmark(g.m_varRefBookmark);
  if (ref < 0) return;
  for (const QString& field : gridquery::SplitFieldList(g.m_strNumberFields)) {
    if (field == current || g.ColumnIndex(field) < 0) continue;
    QString prefix;
    // From the stored value: the text shown follows the header's decimals ("1.000").
    const int n = SplitTrailingNumber(g.Column(field).CellValue(ref).toString(), &prefix);
    g.Column(field).SetText(prefix + QString::number(n + 1));
  }
  for (const QString& field : gridquery::SplitFieldList(g.m_strCopyFields)) {
    if (field == current || g.ColumnIndex(field) < 0) continue;
    g.Column(field).SetValue(g.Column(field).CellValue(ref));
  }
}

void CPEDAFormView::OnGridColumnNotify(CTestGridCtrl*, int) {}
void CPEDAFormView::OnGridNotify(CTestGridCtrl*) {}
void CPEDAFormView::BatchModifyRows() {}
void CPEDAFormView::StepSpecimen(CSpecimenSelector::Step step) {
  if (m_pSpecimenSelector) m_pSpecimenSelector->StepTo(step);
}

bool CPEDAFormView::GetCurrentSpecimen(QString* borehole, QString* specimen) const {
  if (!m_pSpecimenSelector || !m_pSpecimenSelector->HasCurrent()) return false;
  *borehole = m_pSpecimenSelector->Borehole();
  *specimen = m_pSpecimenSelector->Specimen();
  return true;
}

bool CPEDAFormView::CheckSpecimenNotOpen(const QString& borehole, const QString& specimen, int kind) {
  const labtest::Test* test = labtest::FindByKind(kind);
  if (!test) return true;
  for (const labtest::Form& form : test->forms) {
    if (!form.examined) continue;
    CPEDAFormView* view = openFormByTitle(form.title);
    QString b, s;
    if (view && view->GetCurrentSpecimen(&b, &s) && b == borehole && s == specimen) return false;
  }
  return true;
}

void CPEDAFormView::RefreshOpenTestViews(int kind) {
  const labtest::Test* test = labtest::FindByKind(kind);
  if (!test) return;
  for (const labtest::Form& form : test->forms)
    if (form.refreshed)
      if (CPEDAFormView* view = openFormByTitle(form.title)) view->RefreshGrid();
}

// ============================================================== grid events: base handling

void CPEDAFormView::OnKeyDownGrid(int& key, int shift) {
  if (!m_pGrid) return;
  CTestGridCtrl& g = *m_pGrid;
  if (!g.isAncestorOf(QApplication::focusWidget())) g.setFocus();
  const bool inRows = !g.IsBeforeFirst() && !g.IsAfterLast();
  if (shift == 0) {
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // The box of a data error takes the Enter that closes it, and the
        // refused text stays selected in its cell: the Enter that reaches the
        // grid afterwards is the user's correction, which goes in and moves on
        // as any other. Eating it would leave the cursor behind, and the next
        // reading would land in the corrected cell.
        ClearGridError();
        g.MoveAfterEnter(g_nEnterDirection);
        key = 0;
        break;
      case Qt::Key_Insert: key = Qt::Key_F2; break;
      case Qt::Key_Delete:
        if (!g.SelectedBookmarks().isEmpty()) {
          DeleteRows();
          key = 0;
        }
        break;
      case Qt::Key_F2: SortGrid(false); key = 0; break;
      case Qt::Key_F3: SortGrid(true); key = 0; break;
      case Qt::Key_F4: CustomizeFields(); key = 0; break;
      case Qt::Key_F5: RefreshGrid(); key = 0; break;
      case Qt::Key_F7: FixColumns(); key = 0; break;
      case Qt::Key_F8: UnfixColumns(); key = 0; break;
      case Qt::Key_F12:  // the balance's reading, when its window is shown
        CDlgBalance::FillIfShown();
        key = 0;
        break;
      default: break;
    }
  } else if (shift == 1) {
    if (!inRows) return;
    if (key == Qt::Key_Down) {
      selectWithShift(1);
      key = 0;
    } else if (key == Qt::Key_Up) {
      selectWithShift(-1);
      key = 0;
    }
  } else if (shift == 2) {
    switch (key) {
      case Qt::Key_Home:
        if (inRows) {
          g.MoveFirst();
          key = 0;
        }
        break;
      case Qt::Key_End:
        if (inRows) {
          g.MoveLast();
          key = 0;
        }
        break;
      case Qt::Key_Left: MovePrevSpecimen(); key = 0; break;
      case Qt::Key_Up: MoveFirstSpecimen(); key = 0; break;
      case Qt::Key_Right: MoveNextSpecimen(); key = 0; break;
      case Qt::Key_Down: MoveLastSpecimen(); key = 0; break;
      case Qt::Key_A:
        // In an open cell editor Ctrl+A selects the cell's text, as in any text box.
        if (g.IsEditActive()) break;
        if (inRows) {
          for (int r = 0; r < g.RecordCount(); ++r) g.ToggleRowSelection(g.RowBookmark(r));
          key = 0;
        }
        break;
      case Qt::Key_D: DeleteRows(); key = 0; break;
      case Qt::Key_F: ShowFindDialog(); key = 0; break;
      // The clipboard operations serve an open cell editor too (its selected text).
      case Qt::Key_B:  // the tables that take no pasted rows refuse them from the key as from the menu
        if (CanPasteAppend()) PasteRows(true);
        key = 0;
        break;
      case Qt::Key_C: CopyToClipboard(); key = 0; break;
      case Qt::Key_V: PasteRows(false); key = 0; break;
      default: break;
    }
  }
}

void CPEDAFormView::selectWithShift(int step) {
  CTestGridCtrl& g = *m_pGrid;
  const qint64 here = g.Bookmark();
  if (!g.IsRowSelected(here)) {
    g.SelectRow(here);
    return;
  }
  const int next = g.CurrentRow() + step;
  const qint64 there = g.RowBookmark(next);
  if (there != 0 && g.IsRowSelected(there)) {
    g.SelectRow(here, false);
    g.SetCurrentRow(next);
    return;
  }
  if (there == 0) return;  // the first or last record: nothing further
  if (g.SetCurrentRow(next)) g.SelectRow(there);
}

void CPEDAFormView::OnDblClickGrid() { CDlgBalance::FillIfShown(); }

void CPEDAFormView::OnKeyPressGrid(int& key) {
  if (key == 27) {
    CancelGridEdit();
    key = 0;
  }
}

void CPEDAFormView::OnMouseUpGrid(int button, int, int x, int y) {
  if (!(button & 2) || !m_pGrid) return;
  QMenu* menu = BuildGridContextMenu();
  menu->popup(m_pGrid->mapToGlobal(QPoint(x, y)));
}

void CPEDAFormView::OnBeforeInsertGrid(bool& cancel) {
  cancel = false;
  if (m_pGrid && m_pGrid->RecordCount() > 0) m_pGrid->m_varRefBookmark = m_pGrid->RowBookmark(m_pGrid->RecordCount() - 1);
}

void CPEDAFormView::OnColResizeGrid(CTestGridCtrl* grid, int column, bool& cancel) {
  cancel = false;
  SaveColumnWidth(grid, column);
}

void CPEDAFormView::OnRowColChangeGrid(CTestGridCtrl* grid, qint64, int lastColumn) {
  if (!grid || !hasFormHost()) return;
  const int column = grid->CurrentColumn();
  if (column == lastColumn || column < 0) return;
  CFieldInfo info;
  if (!formHost().LookupField(grid->m_strTable, grid->Column(column).DataField(), info)) return;
  QString help = info.m_strHelp;
  help.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  if (help.isEmpty()) return;
  emit statusText(help);
  if (hasFormHost()) formHost().SetStatusText(help);
}

const QString CPEDAFormView::kKeyRefused = QStringLiteral(
    "由于将在索引、主关键字中创建重复的值或空值，请求对表的改变没有成功。\n\t改变该字段中的或包含重复数据的字段中的数据再试一次!");

bool CPEDAFormView::IsKeyRefusal(const QString& reason) {
  return reason.contains(QLatin1String("UNIQUE constraint failed")) || reason.contains(QLatin1String("NOT NULL constraint failed")) ||
         reason.contains(QLatin1String("PRIMARY KEY"));
}

QString CPEDAFormView::TypeMismatchText(const QString& where) { return msg::kTypeMismatch + QLatin1Char('\n') + where; }

void CPEDAFormView::OnErrorGrid(CTestGridCtrl* grid, int code, const QString& text, int& response) {
  if (code == kErrUpdate && m_bQuietWriteErrors) {
    response = 0;  // the caller that asked for the write says it in its own words
    return;
  }
  // A key given twice or left empty is told in the technician's words, not the database's.
  // A value that does not fit says which cell it was typed into.
  const QString shown = code == kErrTypeMismatch || code == kErrNotIntegral ? TypeMismatchText(text)
                        : code == kErrUpdate && IsKeyRefusal(text)          ? kKeyRefused
                                                                            : text;
  // A write the database file refuses (read-only, locked, full …) is a warning, not a remark on the value typed.
  const CADODataBase* db = grid ? grid->m_rs.GetDatabase() : nullptr;
  const bool refused =
      (code == kErrUpdate || code == kErrDelete) && db && CADODataBase::IsRefusalCode(db->GetLastErrorCode());
  ui::messageBox(shown, MB_OK | (refused ? MB_ICONWARNING : MB_ICONINFORMATION), this);
  m_nGridError = code;
  response = 0;
}

QString CPEDAFormView::ImpossibleValueLines(CTestGridCtrl* grid) const {
  if (!grid) return {};
  QString borehole = physforms::TextOf(grid, QStringLiteral("ZKBH"));
  QString specimen = physforms::TextOf(grid, QStringLiteral("SYBH"));
  if (borehole.isEmpty() && specimen.isEmpty()) GetCurrentSpecimen(&borehole, &specimen);
  QString row;
  if (grid->ColumnIndex(QStringLiteral("SYXH")) >= 0)
    row = physforms::RecordRowName(borehole, specimen, physforms::TextOf(grid, QStringLiteral("SYXH")));
  else if (borehole.isEmpty() && specimen.isEmpty())
    row = QStringLiteral("第%1行的").arg(grid->CurrentRow() + 1);
  else
    row = QStringLiteral("试样%1-%2第%3行的").arg(borehole, specimen).arg(grid->CurrentRow() + 1);
  return QStringLiteral("数值检查:") + row;
}

void CPEDAFormView::NameImpossibleValues(CTestGridCtrl* grid) {
  if (!grid || !hasFormHost() || grid->CurrentRow() < 0) return;
  QStringList lines;
  for (int i = 0; i < grid->ColumnCount(); ++i) {
    CFieldInfo info;
    const QString field = grid->Column(i).DataField();
    if (field.isEmpty() || !formHost().LookupField(grid->m_strTable, field, info)) continue;
    if (info.m_check == CFieldInfo::Check::None || info.m_bCheckedByForm) continue;
    const physcalc::Cell value = physforms::CellOf(grid, field);
    if (!value) continue;
    const physcalc::Quantity quantity = info.m_check == CFieldInfo::Check::Density ? physcalc::Quantity::Density
                                        : info.m_check == CFieldInfo::Check::Moisture
                                            ? physcalc::Quantity::Moisture
                                            : physcalc::Quantity::SpecificGravity;
    const QString range = physcalc::outOfRange(quantity, *value, info.m_nDecimals >= 0 ? info.m_nDecimals : 2);
    if (range.isEmpty()) continue;
    QString caption = info.m_strCaption.isEmpty() ? grid->Column(i).Caption() : info.m_strCaption;
    caption.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    lines << caption + QStringLiteral(":") + range;
  }
  const QString where = ImpossibleValueLines(grid);
  RetractMessages(where);
  for (const QString& line : lines) OutputMessage(where + line);
}

QString CPEDAFormView::RowChangedText(CTestGridCtrl& grid, int row) const {
  // The specimen the row was read for: its stored key, or the specimen the form shows.
  const CADORecordset& rs = grid.m_rs;
  QString borehole = rs.GetValueAt(row, rs.GetFieldIndex(QStringLiteral("ZKBH"))).toString();
  QString specimen = rs.GetValueAt(row, rs.GetFieldIndex(QStringLiteral("SYBH"))).toString();
  if (borehole.isEmpty() && specimen.isEmpty()) GetCurrentSpecimen(&borehole, &specimen);
  // Who changed the row, and which of the values read, by the captions the form shows them under.
  const QString& who = rs.LastRowChangeSource() == CADORecordset::changedByOtherProgram  ? msg::kByOtherProgram
                       : rs.LastRowChangeSource() == CADORecordset::changedByThisProgram ? msg::kByThisProgram
                                                                                         : msg::kByEither;
  // Only the columns the grid shows: a sort key or a column left out of the
  // grid means nothing to the user (the row is then said to be changed).
  QStringList columns;
  for (const QString& field : rs.LastChangedColumns()) {
    const int c = grid.ColumnIndex(field);
    if (c < 0 || !grid.Column(c).IsVisible()) continue;
    const QString caption = grid.Column(c).Caption().simplified().remove(QLatin1Char(' '));
    columns << (caption.isEmpty() ? field : caption);
  }
  QString text = columns.isEmpty() ? msg::kRowChangedBy.arg(who)
                                   : msg::kRowValuesChanged.arg(columns.join(QStringLiteral("、")), who);
  if (borehole.isEmpty() && specimen.isEmpty()) return text;
  return QStringLiteral("试样%1-%2:").arg(borehole, specimen) + text;
}

bool CPEDAFormView::WriteShownRow(CHeaderRow& row, const QString& table,
                                  const QList<QPair<QString, QVariant>>& values, const QString& borehole,
                                  const QString& specimen) {
  CADORecordset& header = row.m_rs;
  const QString who = QStringLiteral("试样%1-%2:").arg(borehole, specimen);
  const auto refuse = [&](const QString& text) {
    OutputMessage(who + text);
    ui::messageBox(who + text, MB_OK | MB_ICONWARNING, this);
    return false;
  };
  // No row when it was shown: another window or program has made one since.
  if (!header.IsOpen() || header.IsEOF()) return refuse(msg::kShownRowMade.arg(msg::kByEither));
  const int set = header.SetChangedValues(values);
  if (set < 0) {
    physforms::ReportWriteFailure(table, header.GetLastError());
    return false;
  }
  if (set == 0 || header.Update()) return true;
  if (header.LastFailureIsRowChanged() && header.LastChangedColumns().isEmpty() && writeOntoRowAsRead(header, values))
    return true;
  // Made again meanwhile by this program alone (a page of the form storing
  // its results anew), or moved with its specimen by a rename here: the
  // values the user changed go onto the row now stored for the specimen.
  if (header.LastFailureIsRowChanged() && header.LastRowChangeSource() == CADORecordset::changedByThisProgram) {
    QList<QPair<QString, QVariant>> typed;
    for (const auto& value : values)
      if (header.IsFieldDirty(header.GetFieldIndex(value.first))) typed << value;
    header.CancelUpdate();
    QVariantList readFor = header.GetParameters();
    if (readFor.size() >= 3 && (readFor[1].toString().compare(borehole, Qt::CaseInsensitive) != 0 ||
                                readFor[2].toString().compare(specimen, Qt::CaseInsensitive) != 0)) {
      readFor[1] = borehole;
      readFor[2] = specimen;
      header.SetParameters(readFor);
    }
    if (header.Requery() && !header.IsEOF()) {
      bool ok = true;
      for (const auto& [column, value] : typed) ok = ok && header.SetFieldValue(column, value);
      if (ok && header.Update()) return true;
    }
  }
  return RefuseShownRowWrite(row, table, borehole, specimen);
}

bool CPEDAFormView::writeOntoRowAsRead(CADORecordset& header, const QList<QPair<QString, QVariant>>& values) {
  // The row's version moved, yet it may still hold every value this form
  // read (another program renamed the specimen and renamed it back before
  // this program looked): nothing the user saw has changed, so the values
  // go onto the row as it stands. Any value that differs keeps the refusal,
  // and the header is left as the failed write left it.
  const int at = header.GetAbsolutePosition();
  CADORecordset stored(header.GetDatabase());
  if (!stored.Open(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(sqlIdentifier(header.GetUpdateTable())),
                   {header.GetRowIdAt(at)}) ||
      stored.IsEOF())
    return false;
  for (const QString& field : header.GetFieldNames()) {
    if (field.compare(QLatin1String(kRowVersionColumn), Qt::CaseInsensitive) == 0) continue;
    const QVariant read = header.GetValueAt(at, header.GetFieldIndex(field));
    const QVariant now = stored.GetFieldValue(field);
    if (stored.GetFieldIndex(field) < 0 || now.isNull() != read.isNull() || now != read) return false;
  }
  QList<QPair<QString, QVariant>> typed;
  for (const auto& value : values)
    if (header.IsFieldDirty(header.GetFieldIndex(value.first))) typed << value;
  header.CancelUpdate();
  if (!header.RereadRow(at)) return false;
  bool ok = true;
  for (const auto& [column, value] : typed) ok = ok && header.SetFieldValue(column, value);
  return ok && header.Update();
}

void CPEDAFormView::refuseMadeAgain(CHeaderRow& header, const QString& borehole, const QString& specimen) {
  header.SetRefused(true);
  tellMadeAgain(borehole, specimen);
}

void CPEDAFormView::tellMadeAgain(const QString& borehole, const QString& specimen) {
  const QString text = specimenwrite::MadeAgainText(borehole, specimen);
  OutputMessage(text);
  ui::messageBox(text, MB_OK | MB_ICONWARNING, this);
  RereadAfterSpecimenGone(borehole, specimen);
}

bool CPEDAFormView::HoldShownRow(CHeaderRow& row, const QString& column) {
  CADORecordset& header = row.m_rs;
  if (!header.IsOpen() || header.IsEOF()) return true;
  // A row read for a specimen made again since under its numbers is not held for the new one.
  if (row.SpecimenMadeAgain()) {
    refuseMadeAgain(row, row.Borehole(), row.Specimen());
    return false;
  }
  // Written back as read, the row is reached only while it is as read (a
  // change of this program's own other windows is taken as it stands).
  const int at = header.GetFieldIndex(column);
  if (header.SetFieldValue(at, header.GetFieldValue(at)) && header.Update()) return true;
  return RefuseShownRowWrite(row, row.Table(), row.Borehole(), row.Specimen());
}

bool CPEDAFormView::RefuseShownRowWrite(CHeaderRow& row, const QString& table, const QString& borehole,
                                        const QString& specimen) {
  CADORecordset& header = row.m_rs;
  header.CancelUpdate();
  if (!header.LastFailureIsRowChanged()) {
    physforms::ReportWriteFailure(table, header.GetLastError());
    return false;
  }
  const QString& by = header.LastRowChangeSource() == CADORecordset::changedByOtherProgram  ? msg::kByOtherProgram
                      : header.LastRowChangeSource() == CADORecordset::changedByThisProgram ? msg::kByThisProgram
                                                                                            : msg::kByEither;
  QStringList columns;
  for (const QString& field : header.LastChangedColumns()) {
    CFieldInfo info;
    QString caption = hasFormHost() && formHost().LookupField(table, field, info) ? info.m_strCaption : QString();
    caption = caption.simplified().remove(QLatin1Char(' '));
    columns << (caption.isEmpty() ? field : caption);
  }
  const QString text = QStringLiteral("试样%1-%2:").arg(borehole, specimen) +
                       (columns.isEmpty() ? msg::kShownRowGone.arg(by)
                                          : msg::kShownValuesChanged.arg(columns.join(QStringLiteral("、")), by));
  OutputMessage(text);
  ui::messageBox(text, MB_OK | MB_ICONWARNING, this);
  return false;
}

bool CPEDAFormView::SaveShownRow(CHeaderRow& header, const QList<QPair<QString, QVariant>>& values,
                                 const QList<QPair<QString, QVariantList>>& statements,
                                 const QList<QPair<QString, QVariant>>& newRow,
                                 const std::function<bool(bool hadRow)>& more) {
  const QString table = header.Table(), borehole = header.Borehole(), specimen = header.Specimen();
  header.SetRefused(false);
  CADODataBase& db = formHost().ProjectDb();
  CADOTransaction transaction(db);
  if (!transaction.IsOpen()) {
    physforms::ReportWriteFailure(table, db.GetLastError());
    return false;
  }
  // The row shown was read for a specimen: one another program deleted and
  // made again under its numbers since may have its header row under the
  // same rowid and version (or the row was read again for the window's
  // follow of the deletion), and takes nothing typed for the one that went.
  if (header.SpecimenMadeAgain()) {
    transaction.Rollback();
    refuseMadeAgain(header, borehole, specimen);
    return false;
  }
  // Counted inside the transaction: no other program makes or deletes the
  // row between this look and the write.
  QString error;
  const long stored = header.StoredRows(&error);
  if (stored < 0) {
    physforms::ReportWriteFailure(table, error);
    return false;
  }
  const bool shown = !header.IsEOF();
  // A row deleted since it was shown is refused when the save would write
  // anything for the specimen: a value that differs from the row as read,
  // or the rest of the save. Nothing to write is no reason for a box.
  const auto writesAnything = [&] {
    if (!statements.isEmpty() || more) return true;
    const int changed = header.m_rs.SetChangedValues(values);
    header.m_rs.CancelUpdate();
    return changed != 0;
  };
  if (shown && stored == 0 && writesAnything()) {
    header.SetRefused(true);
    const QString text = msg::kShownRowDeleted.arg(borehole, specimen, TableCaption(table));
    OutputMessage(text);
    ui::messageBox(text, MB_OK | MB_ICONWARNING, this);
    return false;
  }
  if (shown && stored == 0) return true;
  // Asked before the write: whether this save writes into the row shown at all.
  const bool writesShownRow = shown && writesAnything();
  // A row shown takes the user's values; one made elsewhere since refuses
  // them (WriteShownRow on a header at its end) unless there are none.
  const auto carries = [](const QVariant& v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); };
  const bool typed = std::any_of(values.begin(), values.end(), [&](const auto& v) { return carries(v.second); });
  if ((shown || (stored > 0 && typed)) && !values.isEmpty() &&
      !WriteShownRow(header, table, values, borehole, specimen)) {
    header.SetRefused(!shown || header.m_rs.LastFailureIsRowChanged());
    return false;
  }
  // The new row and the statements go inside this transaction, counted above.
  if ((stored == 0 && !newRow.isEmpty()) || !statements.isEmpty()) {
    const bool written = physforms::WriteInTransaction(table, [&](physforms::ResultStore& store) {
      return (stored != 0 || newRow.isEmpty() || store.Run({header.MakeRow(newRow)})) && store.Run(statements);
    });
    if (!written) return false;
  }
  if (more && !more(stored > 0)) return false;
  // What rests on the save is worked out before the row is read back, so
  // that the form shows (and its next save rests on) the row as it is stored.
  if (!db.SettlePending()) {
    physforms::ReportWriteFailure(table, db.GetLastError());
    return false;
  }
  // What this save wrote into the row, or the row it made, is the form's own.
  // A save that wrote nothing leaves the row as read: what another program
  // stored there meanwhile is not taken for what the form shows.
  if (writesShownRow) header.m_rs.RereadRow(header.m_rs.GetAbsolutePosition());
  else if (!shown) header.Requery();
  if (transaction.Commit()) return true;
  physforms::ReportWriteFailure(table, db.GetLastError());
  return false;
}

void CPEDAFormView::OnRowChangedGrid(CTestGridCtrl* grid) {
  const QString text = RowChangedText(*grid, grid->ErrorRow());
  OutputMessage(text);
  // Rows another program took away while this one was typed (its own
  // specimen's among them, maybe) are said in the same box, with the row
  // the cursor is on once the rows are read again.
  if (grid == m_pGrid && (!m_strRowsMovedNote.isEmpty() || m_bHeldRowsMayMove)) m_strRowsMovedNote.prepend(text);
  else ui::messageBox(text, MB_OK | MB_ICONWARNING, this);
  m_nGridError = kErrRowChanged;
  // The rows shown are not the stored ones: the form reads them again once
  // the write that failed has returned (the grid has dropped the row's edit).
  QTimer::singleShot(0, this, [this, shown = QPointer<CTestGridCtrl>(grid)] {
    if (!shown) return;
    if (shown == m_pGrid) {
      RefreshGrid();
      if (!m_pGrid->DataChanged()) sayRowsMoved();
      return;
    }
    RequeryKeepingRow(shown);
  });
}

void CPEDAFormView::OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64) {
  if (grid) FormatDecimals(grid->m_strTable, grid->Column(column).DataField(), value);
}

void CPEDAFormView::FormatDecimals(const QString& table, const QString& field, QVariant& value) {
  if (!text::isFloatingValue(value)) return;  // texts show as written, whole numbers as they are
  CFieldInfo info;
  if (!hasFormHost() || !formHost().LookupField(table, field, info) || info.m_nDecimals < 0) return;
  value = DecimalsText(value.toDouble(), info.m_nDecimals);
}

bool CPEDAFormView::IsComputedField(const CFieldInfo& info) { return info.m_role == CFieldInfo::Role::Computed; }

QString CPEDAFormView::DecimalsText(double v, int decimals) {
  if (!text::isFiniteNumber(v)) return QString();
  // Rounded on the decimal value the technician reads, so that 0.995 shows
  // 1 and 2.675 shows 2.68 whatever their binary images.
  return text::formatFixedTrimmed(text::roundDecimal(v, decimals), decimals);
}

void CPEDAFormView::OnColumnMoveGrid(CTestGridCtrl* grid, int position, bool& cancel) {
  OnGridColumnMove(grid, position, cancel);
  if (grid) grid->m_nLastVisiblePos = grid->LastVisiblePosition();
}

void CPEDAFormView::OnPostEventGrid(CTestGridCtrl* grid, int code) {
  if (!grid) return;
  // The grid takes the focus once it was bound; a cell the user has begun
  // typing into meanwhile keeps it, or its editor would close mid-number. A
  // grid on a page not shown takes nothing: the keys would go where no one sees.
  if (code == 0 && grid->isVisible() && !grid->isAncestorOf(QApplication::focusWidget())) grid->setFocus();
  else if (code == 2) SaveColumnOrder(grid);
}

void CPEDAFormView::OnFetchCellTipsGrid(CTestGridCtrl* grid, int, int column, int row, QString& tip) {
  tip.clear();
  if (column == -1) {
    tip = msg::kSelectorTip;
  } else if (row == -1) {
    CFieldInfo info;
    if (grid && hasFormHost() && formHost().LookupField(grid->m_strTable, grid->Column(column).DataField(), info))
      tip = QString(info.m_strHelp).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
  } else if (row == -5) {
    tip = msg::kNewRowTip;
  }
  // A computed cell says what it is computed from (the new-row line's included).
  if (column < 0 || row == -1 || !grid || column >= grid->ColumnCount() || !hasFormHost()) return;
  CFieldInfo info;
  if (!formHost().LookupField(grid->m_strTable, grid->Column(column).DataField(), info) || !IsComputedField(info))
    return;
  const int at = row == -5 ? grid->NewRowLine() : row;
  tip = ComputedCellTip(info, at >= 0 && (grid->Model()->flags(grid->Model()->index(at, column)) & Qt::ItemIsEditable));
}

void CPEDAFormView::OnBeforeColEditGrid(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) {
  m_nMessagesAtColEdit = MessageSerial();
  OnGridBeforeColEdit(grid, row, column, key, cancel);
}

void CPEDAFormView::OnEditRefusedGrid(CTestGridCtrl* grid, int column, int) {
  if (!grid || column < 0 || column >= grid->ColumnCount() || !hasFormHost()) return;
  const int row = grid->CurrentRow();
  // Editable as far as the grid goes: the form refused the cell in this row.
  const bool refusedByForm = row >= 0 && (grid->Model()->flags(grid->Model()->index(row, column)) & Qt::ItemIsEditable);
  if (refusedByForm && MessageSerial() != m_nMessagesAtColEdit) return;  // the form said why
  CFieldInfo info;
  const bool known = formHost().LookupField(grid->m_strTable, grid->Column(column).DataField(), info);
  QString line;
  if (known && IsComputedField(info)) {
    line = ComputedRefusalText(info);
  } else if (refusedByForm || grid->Column(column).Locked()) {
    // A key, a row number or a value the form takes from a table.
    QString name = known ? info.m_strCaption.section(QLatin1Char('\n'), 0, 0).trimmed() : QString();
    if (name.isEmpty()) name = grid->Column(column).Caption().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (name.isEmpty()) name = grid->Column(column).DataField();
    line = msg::kFilledRefused.arg(name);
  } else {
    return;  // a grid that takes no changes at all
  }
  OutputMessage(line);
  emit statusText(line);
}

namespace {
// The dictionary's help text on one line, the sentence of a computed column's source.
QString computedSource(const CFieldInfo& info) {
  return info.m_strHelp.simplified();
}
}  // namespace

QString CPEDAFormView::ComputedRefusalText(const CFieldInfo& info) {
  // The caption's first line names the column; its unit goes.
  QString name = info.m_strCaption.section(QLatin1Char('\n'), 0, 0).trimmed();
  if (name.isEmpty()) name = info.m_strField;
  const QString source = computedSource(info);
  return source.isEmpty() ? msg::kComputedRefusedNoSource.arg(name) : msg::kComputedRefused.arg(name, source);
}

QString CPEDAFormView::ComputedCellTip(const CFieldInfo& info, bool takesTyping) {
  const QString source = computedSource(info);
  if (takesTyping) return source.isEmpty() ? msg::kTypedOverTipNoSource : msg::kTypedOverTip.arg(source);
  return source.isEmpty() ? msg::kComputedTipNoSource : msg::kComputedTip.arg(source);
}

void CPEDAFormView::OnFetchRowStyleGrid(CTestGridCtrl* grid, int, qint64 bookmark, CGridStyle& style) {
  if (grid && bookmark == grid->Bookmark()) style.background = g_clrCurRow;
}

namespace {
// A read-only field keeps its keys to itself: they never reach the grid, also
// not when the field passes them on to its parents.
bool isReadOnlyEdit(QWidget* w) {
  auto* edit = qobject_cast<QLineEdit*>(w);
  return edit && edit->isReadOnly();
}
}  // namespace

// Enter in any control of the form moves the grid's cursor.
bool CPEDAFormView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && m_pGrid) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier && widget &&
        (widget == this || isAncestorOf(widget)) && !widget->isWindow() &&
        !isReadOnlyEdit(QApplication::focusWidget())) {
      // A number field whose text is no number refuses it first and keeps
      // the typing: the grid does not move on, and nothing is computed from
      // the text's leading digits.
      if (auto* number = qobject_cast<CNumberEdit*>(QApplication::focusWidget());
          number && isAncestorOf(number) && !number->CheckText())
        return true;
      int k = key->key();
      OnKeyDownGrid(k, 0);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
