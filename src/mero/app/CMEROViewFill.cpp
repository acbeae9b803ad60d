// Building and filling the content of new table documents: a template from
// the report definitions, a table from its template and the project's rows.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "common/LabTests.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CProgressBar.h"
#include "mero/app/SummaryCommands.h"
#include "mero/core/DbSessions.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/gen/BodyRows.h"
#include "mero/gen/RecordReader.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/SpecimenChoice.h"
#include "mero/gen/TableReaders.h"
#include "mero/gen/TemplateBuilder.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/summary/CStatOptions.h"
#include "mero/summary/StatisticsTable.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/FileFailure.h"
#include "platform/ui/MessageBox.h"

namespace {

// The wait cursor for the length of a scope.
struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The status-bar bar of a template build: made at its first phase, stepped
// per column, gone (the pane back at "就绪") with the scope.
class TemplateBuildBar {
 public:
  TemplateProgress progress() {
    return {[this](const QString& text, int steps) {
              if (!m_bar) m_bar.emplace(text, 40, 100, false, 0);
              else m_bar->SetText(text);
              if (steps > 0) m_bar->SetRange(2, steps + 4, 1);
              PumpWaitingMessages();
            },
            [this] {
              if (m_bar) m_bar->StepIt();
              PumpWaitingMessages();
            }};
  }

 private:
  std::optional<CProgressBar> m_bar;
};

// What the project-wide tables show while they are read and built.
struct FillTexts {
  const char* typeName;
  const char* reading;
  const char* building;
};
const FillTexts kFillTexts[] = {{"HuiZongBiao", "正在读取数据...", "正在生成成果汇总表格"},
                                {"ShouFeiBiao", "正在读取数据...", "正在生成收费表格"}};

// Widens each value column (one with decimals; the label columns keep the
// template's widths) to its widest text of one column (cells merged across
// columns keep their width); no column gets narrower.
void fitColumnsToTexts(CGridCtrl* grid, const CTableModel& table) {
  CGridModel* g = grid->GetModel();
  for (int c = g->GetFixedColumnCount(); c < g->GetColumnCount(); ++c) {
    const CTableColumn* column = table.Column(c);
    if (!column || column->m_nDecimals < 0) continue;
    int need = 0;
    for (int r = g->GetFixedRowCount(); r < g->GetRowCount(); ++r) {
      if (g->GetItemText(r, c).isEmpty()) continue;
      const CCellRange range = g->GetMergedRange(r, c);
      if (range.GetMinCol() != range.GetMaxCol()) continue;
      need = std::max(need, grid->MeasureCellText(r, c).width());
    }
    if (need > g->GetColumnWidth(c)) g->SetColumnWidth(c, need);
  }
}

// The fill's notes below the last row, one row each across the whole
// table, left aligned and read-only, so that they print and reach the
// workbook with the table: "注：" before the first.
void appendNoteRows(CGridModel* g, const QStringList& lines, const GridLogFont& font, int rowHeight) {
  const int last = g->GetColumnCount() - 1;
  if (lines.isEmpty() || last < 1) return;
  for (int i = 0; i < lines.size(); ++i) {
    const int r = g->GetRowCount();
    g->SetRowCount(r + 1);
    g->SetRowHeight(r, rowHeight);
    g->SetItemText(r, 1, (i == 0 ? QStringLiteral("注：") : QString()) + lines.at(i));
    g->SetItemFormat(r, 1, GRID_FMT_VCENTER | GRID_FMT_SINGLELINE);
    g->SetItemFont(r, 1, font);
    for (int c = 1; c <= last; ++c) g->SetItemState(r, c, GIS_READONLY);
    if (last > 1) g->MergeCells(r, 1, r, last);
  }
}

// The table code whose specimens a table of the type is chosen from: a
// member table of a composite record is chosen as its record.
int chooserCodeOf(const QString& typeName) {
  const labtest::TableKind* kind = labtest::FindTableKindByType(typeName);
  if (!kind) return common::kTableNone;
  if (kind->shape == labtest::TableShape::Member)
    for (const labtest::TableKind& k : labtest::TableKinds())
      if (std::find(k.members.begin(), k.members.end(), kind->code) != k.members.end()) return k.code;
  return kind->code;
}

bool listHolds(const SpecimenList& list, const SpecimenKey& key) {
  return std::any_of(list.begin(), list.end(), [&key](const SpecimenKey& k) {
    return k.zkbh.compare(key.zkbh, Qt::CaseInsensitive) == 0 && k.sybh.compare(key.sybh, Qt::CaseInsensitive) == 0;
  });
}

QString specimenNames(const SpecimenList& list) {
  QStringList names;
  for (const SpecimenKey& k : list) names << k.zkbh + QLatin1Char('-') + k.sybh;
  return names.join(QStringLiteral("、"));
}

// What a table's list lacks, as the messages say it.
QString specimenListChange(const CMEROView::SpecimenListCheck& check) {
  QStringList parts;
  if (!check.gone.isEmpty())
    parts << QStringLiteral("本工程已没有试样 %1 (已在主程序中改名或删除)").arg(specimenNames(check.gone));
  if (!check.lacking.isEmpty()) parts << QStringLiteral("表格中没有试样 %1").arg(specimenNames(check.lacking));
  return parts.join(QStringLiteral("；\n"));
}

const QString kChosenListOutOfDate = QStringLiteral(
    "表格【%1】的试样列表已过时：\n%2。\n表格是为所选的试样生成的，改名后的试样不在其中；要列出改名后的试样，请关闭此表格后重新生成并选择试样。");
const QString kEditedListOutOfDate = QStringLiteral(
    "表格【%1】的试样列表已过时：\n%2。\n表格中有尚未入库或保存的修改，没有重新读取；用【重新生成】按本工程现有的试样重新读取(表格中的修改将丢失)。");
// Shows `text` in the message pane once no progress bar stands in it: the
// command that changed the data gives the pane back with "就绪" when its bar
// ends, which would wipe a note shown before.
void showWhenPaneIsFree(QObject* context, const QString& text) {
  QStatusBar* pane = hasMeroHost() ? meroHost().ProgressPane() : nullptr;
  const QList<QProgressBar*> bars = pane ? pane->findChildren<QProgressBar*>() : QList<QProgressBar*>();
  if (std::any_of(bars.cbegin(), bars.cend(), [](const QProgressBar* b) { return b->isVisible(); })) {
    QTimer::singleShot(50, context, [context, text] { showWhenPaneIsFree(context, text); });
    return;
  }
  QTimer::singleShot(0, context, [text] {
    if (hasMeroHost()) meroHost().ShowMessage(text);
  });
}

const QString kStoredDataChanged = QStringLiteral(
    "数据库中表格【%1】的数据已改变。表格中有尚未入库或保存的修改，没有重新读取；用【重新生成】显示数据库中的数据(表格中的修改将丢失)。");
const QString kFillFailedRefused =
    QStringLiteral("表格【%1】的数据没有读出(生成时出错)，表格中只有模板，不能%2。\n请排除错误后重新生成。");
const QString kGoneRowsQuestion = QStringLiteral(
    "表格中下列土样已在主程序中改名或删除，本工程已没有这些土样，表格中的数据已过时：\n%1\n\n仍要%2吗? '是'%2，'否'不%2");
const QString kStatisticsOutOfDate = QStringLiteral(
    "统计表生成后本工程的数据已改变(试样改名或删除，或成果汇总表重新生成或修改)，表格中的数据已过时：\n%1\n\n"
    "请重新生成统计表。仍要%2吗? '是'%2，'否'不%2");
const QString kStatisticsResultsChanged = QStringLiteral("各层的统计结果已改变");

}  // namespace

CMEROView::SpecimenListCheck CMEROView::CheckProjectSpecimens() const {
  SpecimenListCheck out;
  const CMERODoc* d = m_pDocument;
  out.now = d->m_arSpecimens;
  if (d->m_nDocType != kDocTable || d->m_bLoadPending) return out;
  CADODataBase* db = DbSession(0);
  const int project = d->TableProjectId();
  QVector<SpecimenRow> rows;
  if (d->m_bAllSpecimens && ReadSpecimenRows(db, chooserCodeOf(d->m_strTypeName), project, &rows)) {
    out.now.clear();
    for (const SpecimenRow& r : rows) out.now.append(r.key);
    for (const SpecimenKey& k : d->m_arSpecimens)
      if (!listHolds(out.now, k)) out.gone.append(k);
    for (const SpecimenKey& k : out.now)
      if (!listHolds(d->m_arSpecimens, k)) out.lacking.append(k);
    return out;
  }
  if (!d->m_arSpecimens.isEmpty() && SpecimensGone(db, project, d->m_arSpecimens, &out.gone))
    for (const SpecimenKey& k : out.gone) out.now.removeAll(k);
  return out;
}

bool CMEROView::RefillUnlessEdited(const SpecimenList* specimens) {
  if (HoldsUnstoredEdits()) {
    if (!m_bStoredChangeSaid) showWhenPaneIsFree(this, kStoredDataChanged.arg(m_pDocument->GetTitle()));
    m_bStoredChangeSaid = true;
    return false;
  }
  m_bStoredChangeSaid = false;
  if (specimens) m_pDocument->m_arSpecimens = *specimens;
  FillTable(kDocTable);
  return true;
}

void CMEROView::FollowProjectSpecimens() {
  const SpecimenListCheck check = CheckProjectSpecimens();
  if (check.gone.isEmpty() && check.lacking.isEmpty()) {
    m_strSpecimenChangeSaid.clear();
    return;
  }
  if (m_pDocument->IsModified() || HoldsUnstoredEdits()) {
    SaySpecimensChangedUnderEdits(check);
    return;
  }
  FillTable(kDocTable);
}

void CMEROView::SaySpecimensChangedUnderEdits() {
  const SpecimenListCheck check = CheckProjectSpecimens();
  if (check.gone.isEmpty() && check.lacking.isEmpty()) {
    m_strSpecimenChangeSaid.clear();
    return;
  }
  SaySpecimensChangedUnderEdits(check);
}

void CMEROView::SaySpecimensChangedUnderEdits(const SpecimenListCheck& check) {
  // Said once per change, when the program learns of it: the window keeps
  // its edits and the user decides; bringing it forward says nothing more.
  const QString change = specimenListChange(check);
  if (change == m_strSpecimenChangeSaid) return;
  m_strSpecimenChangeSaid = change;
  showWhenPaneIsFree(this,
                     kEditedListOutOfDate.arg(m_pDocument->GetTitle(), change).replace(QLatin1Char('\n'), QString()));
}

QStringList CMEROView::RowsOfGoneSpecimens() const {
  QStringList out;
  const CGridModel* g = m_pGrid ? m_pGrid->GetModel() : nullptr;
  if (!g || m_pDocument->m_nDocType != kDocTable || m_pDocument->IsOfOtherProject()) return out;
  // Grid column j shows the j-th kept model column.
  int zkbh = -1, sybh = -1;
  for (int c = 1, j = 0; c <= m_Table.m_nColumns; ++c) {
    const CTableColumn* col = m_Table.Column(c);
    if (col->m_nKept != 1) continue;
    ++j;
    if (zkbh < 0 && col->m_strKey.compare(QLatin1String("ZKBH"), Qt::CaseInsensitive) == 0) zkbh = j;
    if (sybh < 0 && col->m_strKey.compare(QLatin1String("SYBH"), Qt::CaseInsensitive) == 0) sybh = j;
  }
  SpecimenList shown;
  QVector<int> rowOf;
  if (zkbh > 0 && sybh > 0) {
    for (int r = g->GetFixedRowCount(); r < g->GetRowCount(); ++r) {
      const SpecimenKey k{g->GetItemText(r, zkbh), g->GetItemText(r, sybh)};
      if (k.zkbh.trimmed().isEmpty() && k.sybh.trimmed().isEmpty()) continue;
      shown.append(k);
      rowOf.append(r);
    }
  } else if (m_Table.m_nKeyColumn > 0) {
    // One key column "ZK1-2" (the statistics): its specimen rows only, not
    // the result rows or the notes below the table.
    for (int r = 0; r < m_Table.m_nRows; ++r) {
      SpecimenKey k;
      if (m_Table.m_rowKinds.value(r, -1) != -1 || !m_Table.GetSpecimenKey(r, k.zkbh, k.sybh)) continue;
      shown.append(k);
      rowOf.append(g->GetFixedRowCount() + r);
    }
  }
  if (shown.isEmpty()) return out;
  SpecimenList gone;
  const int project = m_pDocument->TableProjectId();
  if (!SpecimensGone(DbSession(0), project, shown, &gone)) return out;
  for (int i = 0; i < shown.size(); ++i)
    if (gone.contains(shown[i])) out << QStringLiteral("第%1行 %2-%3").arg(rowOf[i]).arg(shown[i].zkbh, shown[i].sybh);
  return out;
}

QStringList CMEROView::StatisticsChangedRows() const {
  QStringList out;
  const CGridModel* g = m_pGrid ? m_pGrid->GetModel() : nullptr;
  if (!g || m_statTemplate.isEmpty() || m_pDocument->m_nDocType != kDocTable || m_pDocument->IsOfOtherProject())
    return out;
  CADODataBase* db = DbSession(0);
  ReadOnlyDatabase rows;
  if (!db || !rows.Open(db->GetPath())) return out;
  TableViewRecord view;
  CTableModel now;
  CGridModel scratch;
  QString stored, error;
  if (!ReadTableFile(m_statTemplate, &view, &now, &scratch, true, &stored)) return out;
  if (!FillStatisticsTable(&now, rows, db, m_statFill, &error)) return out;
  // The specimen rows by their key; a row that no longer reads the same
  // names its first changed column.
  QHash<QString, int> rowOfKey;
  for (int r = 0; r < now.m_nRows; ++r)
    if (now.m_rowKinds.value(r, -1) == -1) rowOfKey.insert(now.KeyTextOfRow(r), r);
  bool specimensSame = true;
  for (int r = 0; r < m_Table.m_nRows; ++r) {
    if (m_Table.m_rowKinds.value(r, -1) != -1) continue;
    const QString key = m_Table.KeyTextOfRow(r);
    const int n = rowOfKey.value(key, -1);
    rowOfKey.remove(key);
    const QString row = QStringLiteral("第%1行 %2").arg(g->GetFixedRowCount() + r).arg(key);
    if (n < 0) {
      specimensSame = false;
      out << row + QStringLiteral(" 已不在统计中");
      continue;
    }
    for (int c = 1; c <= m_Table.m_nColumns && c <= now.m_nColumns; ++c) {
      QString was, is;
      m_Table.Column(c)->GetValueText(r, was);
      now.Column(c)->GetValueText(n, is);
      if (was == is) continue;
      specimensSame = false;
      out << row + QStringLiteral("【%1】%2 → %3")
                       .arg(m_Table.Column(c)->m_strCaption, was.isEmpty() ? QStringLiteral("(空)") : was,
                            is.isEmpty() ? QStringLiteral("(空)") : is);
      break;
    }
  }
  for (auto it = rowOfKey.constBegin(); it != rowOfKey.constEnd(); ++it) {
    specimensSame = false;
    out << QStringLiteral("试样 %1 不在表格中").arg(it.key());
  }
  if (specimensSame) {
    // The specimen rows read the same (or the table shows results only):
    // the results themselves are compared.
    bool same = now.m_nRows == m_Table.m_nRows && now.m_nColumns == m_Table.m_nColumns;
    for (int c = 1; same && c <= now.m_nColumns; ++c) same = now.Column(c)->m_values == m_Table.Column(c)->m_values;
    if (!same) out << kStatisticsResultsChanged;
  }
  return out;
}

bool CMEROView::ConfirmGoneSpecimens(const QString& action) const {
  // A table whose rows could not be read shows its template's headings at
  // most: nothing of it leaves the program as if it were the table.
  if (m_bFillFailed) {
    AfxMessageBox(kFillFailedRefused.arg(m_pDocument->GetTitle(), action), MB_ICONSTOP);
    return false;
  }
  const bool statistics = m_pDocument->m_strTypeName == QLatin1String("TongJi");
  if (m_pDocument->m_strTypeName != QLatin1String("HuiZongBiao") && !statistics) return true;
  QStringList rows = RowsOfGoneSpecimens();
  if (statistics) {
    // A renamed or deleted specimen is named once, by the row that shows it.
    for (const QString& changed : StatisticsChangedRows()) {
      bool named = false;
      for (const QString& gone : rows) named = named || changed.startsWith(gone);
      if (!named) rows << changed;
    }
  }
  if (rows.isEmpty()) return true;
  const QString question = statistics ? kStatisticsOutOfDate : kGoneRowsQuestion;
  return AfxMessageBox(question.arg(rows.join(QLatin1Char('\n')), action),
                       MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

void CMEROView::FillTable(int docType) {
  if (!m_pGrid) return;
  if (docType == kDocTemplate) BuildTemplateColumns(m_pDocument->m_strTypeName);
  else if (docType == kDocTable) FillFromDatabase(m_pDocument->m_strTypeName);
}

void CMEROView::BuildTemplateColumns(const QString& typeName) {
  const WaitCursor wait;
  CGridModel* g = m_pGrid->GetModel();
  bool built = false;
  {
    const QSignalBlocker quiet(g);
    const ReportDefinitions defs(DbSession(1), openProject().Standard());
    TemplateBuildBar bar;
    built = ::BuildTemplateColumns(typeName, defs, logicalDpiX(), g, &m_Table, &m_nTitleRowHeight, bar.progress());
  }
  m_pGrid->ResetScrollBars();
  m_pGrid->Refresh();
  if (built) m_pDocument->SetModifiedFlag(true);
}

void CMEROView::ReadColumnData() {
  CGridModel* g = m_pGrid->GetModel();
  {
    const QSignalBlocker quiet(g);
    TemplateBuildBar bar;
    RebuildTemplateColumns(g, &m_Table, m_arCalcItemColumns, m_arCalcItemKept, m_pDocument->IsModified(),
                           logicalDpiX(), &m_nTitleRowHeight, bar.progress());
  }
  m_pGrid->ResetScrollBars();
  m_pGrid->Refresh();
}

bool CMEROView::LoadTemplate(const QString& path) {
  const QString damaged =
      QStringLiteral("无法读取模板<%1>的信息!\n可能此模板已被破坏，请重新创建模板。").arg(QDir::toNativeSeparators(path));
  QFile f(path);
  // A template the account may not read is not damaged: the system's reason follows.
  errno = 0;
  if (!f.open(QIODevice::ReadOnly)) {
    AfxMessageBox(damaged + QStringLiteral("\n无法打开此文件:%1").arg(filefailure::ReadReason(errno, f)));
    return false;
  }
  const QByteArray data = f.readAll();
  // Checked on copies first: a damaged or foreign template changes nothing.
  {
    TableViewRecord probe = record();
    CTableModel model;
    CGridModel grid;
    QString stored;
    if (!ReadTableFile(data, &probe, &model, &grid, true, &stored)) {
      AfxMessageBox(damaged);
      return false;
    }
    if (stored != m_pDocument->m_strTypeName) {
      g_bTemplateMismatch = true;
      AfxMessageBox(QStringLiteral("指定的模板<%1>\n与当前生成的表格类型不匹配!").arg(QDir::toNativeSeparators(path)));
      return false;
    }
  }
  g_bTemplateMismatch = false;
  if (!Deserialize(data, true)) {
    AfxMessageBox(damaged);
    return false;
  }
  // Every template ends with a blank column.
  CGridModel* g = m_pGrid->GetModel();
  const int n = g->GetColumnCount() - 1;
  if (n >= 1 && g->GetItemText(1, n).isEmpty()) g->DeleteColumn(n);
  return true;
}

void CMEROView::FillFromDatabase(const QString& typeName) {
  // A fill that fails puts back what the window showed, as it was: the
  // template loaded first holds the headings only, and it is no edit of the
  // user's to be saved or to keep the next run from reading the table. A
  // window being opened has nothing to put back: it shows the template, and
  // its table counts as not read (FillFailed).
  const bool putsBack = m_bOpened;
  const bool failedBefore = m_bFillFailed;
  const bool wasModified = m_pDocument->IsModified();
  const SpecimenList specimens = m_pDocument->m_arSpecimens;
  const QString selection = m_pDocument->m_strSelection;
  const SummaryRowsRead summaryRead = m_summaryRead;
  const QByteArray before = putsBack ? Serialize() : QByteArray();
  m_bFillFailed = true;
  const auto putBack = [&] {
    if (putsBack && Deserialize(before)) {
      m_bFillFailed = failedBefore;
      m_summaryRead = summaryRead;
      m_pDocument->m_arSpecimens = specimens;
      m_pDocument->m_strSelection = selection;
    }
    m_pDocument->SetModifiedFlag(wasModified);
  };
  if (!LoadTemplate(m_pDocument->m_strTemplatePath)) {
    putBack();
    return;
  }
  // The rows of the project's specimens now; a chosen list that lost some says which.
  {
    const SpecimenListCheck check = CheckProjectSpecimens();
    if (m_pDocument->m_strSelection == SpecimenListText(m_pDocument->m_arSpecimens))
      m_pDocument->m_strSelection = SpecimenListText(check.now);
    m_pDocument->m_arSpecimens = check.now;
    if (!m_pDocument->m_bAllSpecimens && !check.gone.isEmpty())
      AfxMessageBox(kChosenListOutOfDate.arg(m_pDocument->GetTitle(), specimenListChange(check)), MB_ICONEXCLAMATION);
  }
  const WaitCursor wait;
  // The summary rows' versions are read before their values: a change made
  // in between is refused at the write-back, never taken for one read.
  m_summaryRead = {};
  if (typeName == QLatin1String("HuiZongBiao") && hasMeroHost())
    m_summaryRead = ReadSummaryRowVersions(meroHost().ProjectDb(), m_pDocument->TableProjectId());
  // The project-wide tables say what they are doing while it is done.
  const FillTexts* texts = nullptr;
  for (const FillTexts& t : kFillTexts)
    if (typeName == QLatin1String(t.typeName)) texts = &t;
  std::unique_ptr<CProgressBar> bar;
  if (texts) {
    bar = std::make_unique<CProgressBar>(QString::fromUtf8(texts->reading), 40, 2, false, 0);
    PumpWaitingMessages();
  }
  if (const TableReader reader = FindTableReader(typeName)) {
    TableReadRequest request;
    request.typeName = typeName;
    request.specimens = m_pDocument->m_arSpecimens;
    request.selection = m_pDocument->m_strSelection;
    // A window shows the rows of the project it was made for, whichever the main program has open now.
    request.projectId = m_pDocument->TableProjectId();
    if (CADODataBase* db = DbSession(0)) request.projectDbPath = db->GetPath();
    QString message;
    if (!reader(&m_Table, request, &message)) {
      putBack();
      AfxMessageBox(message);
      return;
    }
    // A statistics table keeps what it was made with, to tell later whether
    // the project still gives the same values.
    m_statTemplate.clear();
    if (typeName == QLatin1String("TongJi")) {
      QFile made(m_pDocument->m_strTemplatePath);
      if (made.open(QIODevice::ReadOnly)) m_statTemplate = made.readAll();
      m_statFill = CurrentStatisticsFill(request.projectId);
    }
  }
  m_bFillFailed = false;
  if (bar) {
    bar->StepIt();
    bar->SetText(QString::fromUtf8(texts->building));
    PumpWaitingMessages();
  }
  CGridModel* g = m_pGrid->GetModel();
  {
    const QSignalBlocker quiet(g);
    const QString title = m_pDocument->m_strTitle;
    const qsizetype dash = title.lastIndexOf(QLatin1Char('-'));
    m_strHeadTitle = dash >= 0 ? title.left(dash) : title;
    m_strHeadProjectName = m_pDocument->m_strProjectName;
    const QDate today = QDate::currentDate();
    m_strHeadDate = QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day());
    m_strHeadProjectNo = m_pDocument->m_strProjectNo;
    m_strHeadBorehole = m_pDocument->m_strSelection;
    m_nSheetKind = m_pDocument->m_nSheetKind;
    m_strHeadStage = g_strProjectStage;
    if (m_nSheetKind != -1) ReadBoreholeInfo(m_pDocument->TableProjectId());
    BodyRowOptions o;
    o.nTcDispSel = g_Options.nTcDispSel;
    o.strTypeName = typeName;
    o.strTitle = m_pDocument->m_strTitle;
    // The display options of the statistics: values the gross-error test
    // took out are found in the layers of the fill just made.
    o.bShowRejected = g_StatOptions.bMarkRejected;
    o.bMarkInvalid = g_StatOptions.bMarkInvalid;
    const CTableModel* table = &m_Table;
    o.isRejected = [table](int column, const QString& stratum, const QString& specimen) {
      return IsRejectedValue(*table, column, stratum, specimen);
    };
    const QString face = m_Table.m_strBodyFont.isEmpty() ? QStringLiteral("宋体") : m_Table.m_strBodyFont;
    FillBodyRows(g, &m_Table, m_nHeaderRows, o, PointLogFont(face, m_Table.m_fBodySize, logicalDpiY()));
    // The row height routine, not the command of that name (files of this folder see merocmd).
    MergeBodyColumns(g, &m_Table, m_nHeaderRows, typeName, ::BodyRowHeight(logicalDpiY()));
    // The statistics' result texts ("5.70(试样平均)") are shown whole.
    if (typeName == QLatin1String("TongJi")) fitColumnsToTexts(m_pGrid, m_Table);
    appendNoteRows(g, m_Table.m_notes, PointLogFont(face, m_Table.m_fBodySize, logicalDpiY()),
                   ::BodyRowHeight(logicalDpiY()));
  }
  m_pGrid->ResetScrollBars();
  m_pGrid->Refresh();
  KeepShownRows();
  // A table just made from the project holds no edit of the user's: closing
  // it asks nothing until a cell is changed.
  m_pDocument->SetModifiedFlag(false);
  // What the table could not give, and why, is said where it can be read.
  if (!m_Table.m_notes.isEmpty())
    AfxMessageBox(QStringLiteral("%1\n\n这些说明也写在表格下方，随表格打印和保存为EXCEL文件。")
                      .arg(m_Table.m_notes.join(QLatin1Char('\n'))),
                  MB_ICONINFORMATION);
}

void CMEROView::ReadBoreholeInfo(int projectId) {
  CADODataBase* db = DbSession(0);
  if (!db) return;
  CADORecordset rs(db);
  if (!rs.Open(QStringLiteral("SELECT ZKBH, MIN(SWSD), SWCSRQ FROM z_g_ShuiWei WHERE GCSY = ? AND SWLX = 1 AND ZKBH = ? "
                              "GROUP BY ZKBH, SWCSRQ ORDER BY ZKBH, SWCSRQ"),
               {projectId, m_strHeadBorehole}))
    return;
  rs.MoveFirst();
  if (!rs.IsEOF()) m_dWaterLevel = static_cast<double>(rs.GetFieldValue(1).toFloat());
  rs.Close();
  if (!rs.Open(QStringLiteral("SELECT ZKBH, ZKKSRQ, ZKZZRQ FROM z_ZuanKong WHERE GCSY = ? AND ZKSFCY = 1 AND ZKBH = ? "
                              "ORDER BY ZKBH"),
               {projectId, m_strHeadBorehole}))
    return;
  rs.MoveFirst();
  if (!rs.IsEOF()) {
    m_strDrillStart = rs.GetFieldValue(1).toString();
    m_strDrillEnd = rs.GetFieldValue(2).toString();
  }
}
