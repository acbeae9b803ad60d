// The project-wide tables of the results program: the soil-test summary
// table and the workload and fee estimate. The generating commands rebuild
// the stored rows first (each rebuild one transaction), the opening commands
// show the stored rows; both show the table through the record generator.
// And writing back: an edited summary table as the project's summary rows,
// a template's titles and widths into the definitions and back.
#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>

#include "mero/app/SummaryCommands.h"

#include "common/LabTests.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CProgressBar.h"
#include "mero/app/CommandHost.h"
#include "mero/core/DbSessions.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TableReaders.h"
#include "mero/gen/TemplateState.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/grid/CGridModel.h"
#include "mero/summary/CNamingStandardDlg.h"
#include "mero/summary/CSummaryBuilder.h"
#include "mero/summary/StatisticsTable.h"
#include "mero/summary/SummaryReaders.h"
#include "common/SummaryEdits.h"
#include "common/SummaryRebuild.h"
#include "common/SummarySteps.h"
#include "mero/summary/SummaryWriteBack.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"

namespace {
const QString kNoProject = QStringLiteral("请首先启动【土工试验主模块】并打开一个工程，再重试此功能!");
const QString kFeeExists = QStringLiteral("工作量及概算表已经有数据,确认要删除已经存在的数据,重新生成吗?");
const QString kSummaryFailed = QStringLiteral("生成土工试验汇总表出错,原有数据未改变:\n");
const QString kFeeFailed = QStringLiteral("生成工作量及概算表出错,原有数据未改变:\n");
const QString kFeeTitle = QStringLiteral("室内试验工作量及概算表");

// The status-bar progress bar of a rebuild. It opens under the text that
// names the whole job; every report of the builder with a new text moves it
// one step, so the job's own opening report and a step made of two
// statements are not counted twice.
class SumRebuildProgress {
 public:
  SumRebuildProgress(const QString& job, int lower, int upper, int step) : m_bar(job, 40, upper, false, 0), m_strShown(job) {
    m_bar.SetRange(lower, upper, step);
  }
  void operator()(const QString& text) {
    if (text == m_strShown) return;
    m_strShown = text;
    m_bar.SetText(text);
    m_bar.StepIt();
    PumpWaitingMessages();
  }

 private:
  CProgressBar m_bar;
  QString m_strShown;
};

// The shown column (plan index) of a key column; -1 when the table does not show it.
int columnOfKey(const QList<SummaryColumn>& columns, const char* key) {
  int j = 0;
  for (const SummaryColumn& c : columns) {
    if (!c.shown) continue;
    if (c.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return j;
    ++j;
  }
  return -1;
}

bool openSummary(ReadOnlyDatabase* db, const TableReadRequest& r, QString* message) {
  if (db->Open(r.projectDbPath)) return true;
  *message = SummaryReadMessage();
  return false;
}

// A table of its own (the summary, the fee estimate) under its kind's
// template slot and type name.
bool generateTable(ICommandHost& host, common::TableCode code, const QString& title) {
  const labtest::TableKind* kind = labtest::FindTableKind(code);
  return appcommands::GenerateRecordTable(host, code, kind->slot, kind->typeName, title, title);
}
}  // namespace

StatisticsFill CurrentStatisticsFill(int projectId) {
  StatisticsFill fill;
  fill.projectId = projectId;
  if (g_Options.nSelKTD == 1) fill.boreholes = g_arChosenBoreholes;
  fill.toleranceMm = g_Options.dYwqyjx;
  fill.options = g_StatOptions;
  fill.hideRawData = g_Options.nShowTJ == 1;
  return fill;
}

void RegisterSummaryReaders() {
  RegisterTableReader(QStringLiteral("HuiZongBiao"), [](CTableModel* model, const TableReadRequest& r, QString* message) {
    ReadOnlyDatabase db;
    return openSummary(&db, r, message) && ReadSummaryRecords(model, r.specimens, r.projectId, db, message);
  });
  RegisterTableReader(QStringLiteral("ShouFeiBiao"), [](CTableModel* model, const TableReadRequest& r, QString* message) {
    ReadOnlyDatabase db;
    if (!db.Open(r.projectDbPath)) {
      *message = FeeReadMessage();
      return false;
    }
    return ReadFeeRecords(model, r.projectId, db, message);
  });
  // The statistics table: the options of the last statistics command, the
  // chosen exploration points while only those take part.
  RegisterTableReader(QStringLiteral("TongJi"), [](CTableModel* model, const TableReadRequest& r, QString* message) {
    ReadOnlyDatabase db;
    if (!db.Open(r.projectDbPath)) {
      *message = StatisticsReadMessage();
      return false;
    }
    OpenDbSession(0);
    const StatisticsFill fill = CurrentStatisticsFill(r.projectId);
    QString note;
    if (!FillStatisticsTable(model, db, DbSession(0), fill, message, &note)) return false;
    // How the standard values were taken stays on the status bar while the table opens.
    if (!note.isEmpty() && hasMeroHost()) meroHost().ShowMessage(note);
    return true;
  });
}

namespace {
// How the question names a column of the summary tables, and the decimals
// the table shows it with (-1 unknown): the dictionary's caption, else the
// summary table's, else the laboratory's name of a derived index that
// neither shows. The decimals are those of the project's open summary
// table, else of the summary's definition in the configuration set; other
// tables that read the same column (statistics, investigation tables) show
// it their own way and say nothing of the summary's.
struct SumLossColumn {
  QString caption;
  int decimals = -1;
};
QHash<QString, SumLossColumn> SumLossColumns(ICommandHost& host) {
  CADODataBase& config = host.ConfigDb();
  QHash<QString, SumLossColumn> out;
  const struct {
    const char* key;
    const char* caption;
  } derived[] = {{"SHIYANGHZ.HSB", "含水比αw"},          {"SHIYANGHZ.YSB", "液塑比"},
                 {"SHIYANGHZ.BHMD", "饱和密度ρsat(g/cm³)"}, {"SHIYANGHZ.GZD", "干重度γd(kN/m³)"},
                 {"SHIYANGHZ.BHZD", "饱和重度γsat(kN/m³)"}};
  for (const auto& d : derived) out[QLatin1String(d.key)].caption = QString::fromUtf8(d.caption);
  const ReportDefinitions defs(&config, openProject().Standard());
  if (HeaderDef header; defs.ReadHeader(QStringLiteral("HuiZongBiao"), &header))
    for (const QString& key : header.strKeys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      ColumnDef def;
      if (!defs.ReadColumn(key.trimmed(), &def) || def.nTableCode == SourceLookup) continue;
      const QString source = def.strSql.toUpper();
      if (!source.startsWith(QLatin1String("SHIYANGHZ.")) && !source.startsWith(QLatin1String("SHIYANGHZ2."))) continue;
      SumLossColumn& c = out[source];
      c.caption = def.strTitle;
      c.decimals = def.nDecimals;
    }
  for (CMERODoc* doc : host.documents()) {
    if (doc->m_nDocType != kDocTable || doc->m_strTypeName != QLatin1String("HuiZongBiao") ||
        doc->m_nProjectId != openProject().id || !doc->GetTableView())
      continue;
    const CTableModel& table = doc->GetTableView()->m_Table;
    for (int i = 1; i <= table.m_nColumns; ++i) {
      const CTableColumn* col = table.Column(i);
      if (col->m_nSourceTable != SourceSummary && col->m_nSourceTable != SourceConsolidation) continue;
      const QString source =
          (col->m_nSourceTable == SourceSummary ? QStringLiteral("SHIYANGHZ.") : QStringLiteral("SHIYANGHZ2.")) +
          col->m_strKey.toUpper();
      if (out.contains(source)) out[source].decimals = col->m_nDecimals;
    }
    break;
  }
  CADORecordset rs(&config);
  if (rs.Open(QStringLiteral(
          "SELECT ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_POINT FROM ZIDUAN WHERE ZD_INTABLE IN ('ShiYangHZ', 'ShiYangHZ2')")))
    for (; !rs.IsEOF(); rs.MoveNext()) {
      SumLossColumn& c =
          out[rs.GetFieldValue(0).toString().toUpper() + QLatin1Char('.') + rs.GetFieldValue(1).toString().toUpper()];
      if (!rs.GetFieldValue(2).toString().isEmpty()) c.caption = rs.GetFieldValue(2).toString();
      if (c.decimals < 0 && !rs.GetFieldValue(3).isNull()) c.decimals = rs.GetFieldValue(3).toInt();
    }
  return out;
}

// A stored or rebuilt value as the question shows it: as the table shows
// it, at the column's decimals; a number of a column whose decimals are
// unknown without the binary noise of its computation.
QString SumLossValue(const QVariant& v, int decimals) {
  if (v.isNull() || v.toString().isEmpty()) return QStringLiteral("(空)");
  const int type = v.typeId();
  if (decimals < 0 && (type == QMetaType::Double || type == QMetaType::Float))
    return QString::number(v.toDouble(), 'g', 12);
  return SummaryDisplayText(v, decimals);
}

// The losses a technician can see: a change below the column's decimals
// (94.85 for a shown 94.8) is rounding, not a loss.
QVector<SummaryLoss> VisibleLosses(const QHash<QString, SumLossColumn>& columns, const QVector<SummaryLoss>& losses) {
  QVector<SummaryLoss> out;
  for (const SummaryLoss& l : losses) {
    const int decimals = columns.value(l.table.toUpper() + QLatin1Char('.') + l.column.toUpper()).decimals;
    if (decimals >= 0 && !l.stored.isNull() && !l.rebuilt.isNull() &&
        SummaryDisplayText(l.stored, decimals) == SummaryDisplayText(l.rebuilt, decimals))
      continue;
    out.append(l);
  }
  return out;
}

// The question before a rebuild loses stored values: how many of how many
// specimens; first the values the technician wrote (written back or
// imported), then the results the forms changed since the summary was made
// (both in one list where the project's marks are unknown: its summary was
// written back before marks were kept), then the soil names the chosen
// naming standard gives, then the indices computed from either, the first
// few of each by specimen and column with their old and new values as the
// table shows them.
QString SummaryLossQuestion(const QHash<QString, SumLossColumn>& columns, const QVector<SummaryLoss>& losses) {
  QSet<QString> derived;
  for (const summary::IndexFormula& f : summary::IndexFormulas()) derived.insert(f.target.toUpper());
  QSet<QString> specimens;
  QVector<const SummaryLoss*> edited, unknown, changed, named, computed;
  for (const SummaryLoss& l : losses) {
    specimens.insert(l.zkbh.toUpper() + QChar(0) + l.sybh.toUpper());
    const bool summaryTable = l.table.compare(QLatin1String("ShiYangHZ"), Qt::CaseInsensitive) == 0;
    if (l.edited) edited.append(&l);
    else if (summaryTable && l.column.compare(QLatin1String("QYSNDM"), Qt::CaseInsensitive) == 0) named.append(&l);
    else if (summaryTable && derived.contains(l.column.toUpper())) computed.append(&l);
    else if (!l.marksKnown) unknown.append(&l);
    else changed.append(&l);
  }
  const auto list = [&columns](const QVector<const SummaryLoss*>& part, int listed) {
    QStringList lines;
    for (int i = 0; i < part.size() && i < listed; ++i) {
      const SummaryLoss& l = *part[i];
      const SumLossColumn column = columns.value(l.table.toUpper() + QLatin1Char('.') + l.column.toUpper());
      const QString caption = column.caption.isEmpty() ? l.column : column.caption;
      lines << QStringLiteral("%1-%2 %3：%4 → %5")
                   .arg(l.zkbh, l.sybh, caption, SumLossValue(l.stored, column.decimals),
                        SumLossValue(l.rebuilt, column.decimals));
    }
    if (part.size() > listed) lines << QStringLiteral("……");
    return lines.join(QLatin1Char('\n'));
  };
  QStringList parts;
  if (!edited.isEmpty())
    parts << QStringLiteral("入库修改或导入的数据%1个(技术人员修改的数据，重新生成后将丢失)：\n%2")
                 .arg(edited.size())
                 .arg(list(edited, 8));
  if (!unknown.isEmpty())
    parts << QStringLiteral("入库修改、导入或试验结果改变的数据%1个(汇总表入库时未记录修改标记，无法区分)：\n%2")
                 .arg(unknown.size())
                 .arg(list(unknown, 8));
  if (!changed.isEmpty())
    parts << QStringLiteral("试验结果已改变的数据%1个(重新生成后为试验的新结果)：\n%2")
                 .arg(changed.size())
                 .arg(list(changed, 8));
  if (!named.isEmpty())
    parts << QStringLiteral("按所选定名标准重新确定的室内定名%1个：\n%2").arg(named.size()).arg(list(named, 4));
  if (!computed.isEmpty())
    parts << QStringLiteral("由其计算的指标%1个：\n%2").arg(computed.size()).arg(list(computed, 4));
  return QStringLiteral("重新生成将改变或清除汇总表中%1个土样的%2个已有数据：\n%3\n\n"
                        "确定重新生成吗? '是'重新生成，'否'不改变汇总表")
      .arg(specimens.size())
      .arg(losses.size())
      .arg(parts.join(QStringLiteral("\n")));
}
}  // namespace

namespace appcommands {

bool GenSummaryTable(ICommandHost& host, bool resultsAgreed) {
  if (!host.ReadProjectInfo()) return false;
  if (!openProject().IsOpen()) {
    AfxMessageBox(kNoProject);
    return false;
  }
  CNamingStandardDlg dlg(host.MainWindow());
  if (dlg.exec() != QDialog::Accepted) return false;
  CSummaryBuilder builder(host.ProjectDb(), openProject().id);
  bool declined = false;
  QString error, grading;
  {
    SumRebuildProgress progress(QStringLiteral("正在生成成果汇总表......"), 1, 100, 3);
    builder.SetProgress([&progress](const QString& text) { progress(text); });
    // Stored values the rebuild would change or empty are replaced only when the user says so.
    // Changes below a column's decimals are no loss: they are made without a question.
    // The columns' captions and decimals are read only when values would be lost.
    // After the user agreed to take the tests' changed results, only the technician's values are asked about.
    const auto approve = [&host, resultsAgreed](const QVector<SummaryLoss>& all) {
      QVector<SummaryLoss> losses;
      for (const SummaryLoss& l : all)
        if (!resultsAgreed || l.edited || !l.marksKnown) losses.append(l);
      if (losses.isEmpty()) return true;
      const QHash<QString, SumLossColumn> columns = SumLossColumns(host);
      const QVector<SummaryLoss> visible = VisibleLosses(columns, losses);
      return visible.isEmpty() ||
             AfxMessageBox(SummaryLossQuestion(columns, visible), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    };
    if (!builder.RebuildSummary(dlg.m_nStandard, approve, &declined, &error, &grading)) {
      if (!declined) AfxMessageBox(kSummaryFailed + error, MB_ICONSTOP);
      if (declined) return generateTable(host, common::kSummaryTable, g_strSummaryTitle);
      return false;
    }
  }
  if (!grading.isEmpty()) AfxMessageBox(grading);
  // Every open summary table of the project shows the new rows.
  bool open = false;
  for (CMERODoc* doc : host.documents())
    open = open || (doc->m_nDocType == kDocTable && doc->m_strTypeName == QLatin1String("HuiZongBiao") &&
                    !doc->m_bLoadPending && doc->m_nProjectId == openProject().id);
  if (open) {
    RefillSummaryWindows(host, true);
    CMERODoc* shown = nullptr;
    host.ActivateOpenRecordTable(g_strSummaryTitle, true, false, &shown);
    return true;
  }
  return generateTable(host, common::kSummaryTable, g_strSummaryTitle);
}

void RefillSummaryWindows(ICommandHost& host, bool wholeProject, const CMERODoc* storedFrom) {
  SpecimenList stored;
  if (wholeProject) {
    CADORecordset rs(&host.ProjectDb());
    if (rs.Open(QStringLiteral("SELECT ZKBH, SYBH FROM ShiYangHZ WHERE GCSY = ? ORDER BY rowid"), {openProject().id}))
      for (; !rs.IsEOF(); rs.MoveNext())
        stored.append({rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString()});
  }
  for (CMERODoc* doc : host.documents()) {
    // A table file opened from disk is a document of its own, not the project's table;
    // another project's table keeps that project's rows.
    if (doc->m_nDocType != kDocTable || doc->m_strTypeName != QLatin1String("HuiZongBiao") || doc->m_bLoadPending ||
        doc->m_nProjectId != openProject().id || !doc->GetTableView())
      continue;
    // The window whose rows were just stored shows them as stored; any
    // other keeps edits of its own until the user decides.
    if (doc == storedFrom) {
      if (wholeProject) doc->m_arSpecimens = stored;
      doc->GetTableView()->FillTable(kDocTable);
      continue;
    }
    doc->GetTableView()->RefillUnlessEdited(wholeProject ? &stored : nullptr);
  }
}

bool SummaryToBeMadeAgain(ICommandHost& host, const QString& document) {
  if (!host.ReadProjectInfo() || !openProject().IsOpen()) return false;
  QVector<SummaryLoss> stale;
  QString error;
  if (!StaleSummaryResults(host.ProjectDb(), openProject().id, &stale, &error)) {
    // The document is still made from the rows as stored; the pane says what could not be compared.
    host.ShowMessage(QStringLiteral("无法核对土工试验汇总表与试验结果:%1").arg(error));
    return false;
  }
  if (stale.isEmpty()) return false;
  QSet<QString> specimens;
  for (const SummaryLoss& l : stale) specimens.insert(NoCaseSpecimenKey(l.zkbh, l.sybh));
  const QString lines = StaleSummaryLines(stale, SummaryColumnNames(host.ConfigDb()));
  const QString question =
      QStringLiteral("土工试验汇总表生成之后，%1个试样的%2个试验结果已改变，汇总表中仍是原来的数据(汇总表 → 试验结果)：\n%3\n\n"
                     "是否重新生成土工试验汇总表? '是'重新生成，'否'按汇总表现有数据生成%4")
          .arg(specimens.size())
          .arg(stale.size())
          .arg(lines, document);
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) return true;
  host.ShowMessage(QStringLiteral("%1按汇总表现有数据生成，其中以下试验结果不是试验的现有结果：\n%2").arg(document, lines));
  return false;
}

bool OpenSummaryTable(ICommandHost& host) {
  if (SummaryToBeMadeAgain(host, g_strSummaryTitle)) return GenSummaryTable(host, true);
  return generateTable(host, common::kSummaryTable, g_strSummaryTitle);
}

FeeRebuild RebuildFeeRows(ICommandHost& host) {
  CSummaryBuilder builder(host.ProjectDb(), openProject().id);
  // The configuration set as the main program keeps it, not cut to a byte.
  builder.SetConfiguration(
      &host.ConfigDb(), ReadCfgString(QStringLiteral("PROJECT"), QStringLiteral("PZBZ"), QStringLiteral("0")).toInt());
  // The main program lets users edit these rows: they are replaced only when the user says so.
  const int stored = OpenTableBySql(&host.ProjectDb(), QStringLiteral("SELECT COUNT(*) FROM ShouFei WHERE GCSY = ?"),
                                    {openProject().id});
  if (stored < 0) return FeeRebuild::Failed;
  if (stored > 0 && AfxMessageBox(kFeeExists, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO)
    return FeeRebuild::Kept;
  // The fee estimate steps a bar in the status bar, one step a counted item.
  SumRebuildProgress progress(QStringLiteral("正在准备生成收费概算表..."), 0, 60, 1);
  builder.SetProgress([&progress](const QString& text) { progress(text); });
  QString error;
  if (!builder.BuildFeeTable(&error)) {
    AfxMessageBox(kFeeFailed + error, MB_ICONSTOP);
    return FeeRebuild::Failed;
  }
  return FeeRebuild::Rebuilt;
}

bool GenFeeTable(ICommandHost& host) {
  if (!host.ReadProjectInfo()) return false;
  if (!openProject().IsOpen()) {
    AfxMessageBox(kNoProject);
    return false;
  }
  const FeeRebuild rebuilt = RebuildFeeRows(host);
  if (rebuilt == FeeRebuild::Failed) return false;
  if (rebuilt == FeeRebuild::Rebuilt) {
    // An open fee table shows the new rows.
    CMERODoc* open = nullptr;
    host.ActivateOpenRecordTable(kFeeTitle, true, true, &open);
    if (open) return true;
  }
  return generateTable(host, common::kFeeEstimate, kFeeTitle);
}

bool OpenFeeTable(ICommandHost& host) {
  return generateTable(host, common::kFeeEstimate, kFeeTitle);
}

}  // namespace appcommands

void CMEROView::KeepShownRows() {
  m_arShownRows.clear();
  m_arShownVersions.clear();
  CGridModel* g = grid() ? grid()->GetModel() : nullptr;
  if (!g || m_pDocument->m_strTypeName != QLatin1String("HuiZongBiao")) return;
  int shown = 0, zkbh = -1, sybh = -1;
  for (int c = 1; c <= m_Table.m_nColumns; ++c) {
    const CTableColumn* col = m_Table.Column(c);
    if (col->m_nKept != 1) continue;
    ++shown;
    if (zkbh < 0 && col->m_strKey.compare(QLatin1String("ZKBH"), Qt::CaseInsensitive) == 0) zkbh = shown;
    if (sybh < 0 && col->m_strKey.compare(QLatin1String("SYBH"), Qt::CaseInsensitive) == 0) sybh = shown;
  }
  for (int r = g->GetFixedRowCount(); r < g->GetRowCount(); ++r) {
    QStringList texts;
    for (int j = 1; j <= shown; ++j) texts << g->GetItemText(r, j);
    g->SetItemData(r, 0, static_cast<quint32>(m_arShownRows.size() + 1));
    m_arShownRows.append(texts);
    m_arShownVersions.append(zkbh > 0 && sybh > 0 ? m_summaryRead.Of(g->GetItemText(r, zkbh), g->GetItemText(r, sybh))
                                                  : SummaryRowRead{});
  }
}

bool CMEROView::HoldsUnstoredEdits() const {
  if (m_pDocument->IsModified()) return true;
  const CGridModel* g = m_pGrid ? m_pGrid->GetModel() : nullptr;
  if (!g || m_pDocument->m_strTypeName != QLatin1String("HuiZongBiao")) return false;
  const int first = g->GetFixedRowCount();
  if (g->GetRowCount() - first != m_arShownRows.size()) return true;
  for (int r = first; r < g->GetRowCount(); ++r) {
    const int origin = static_cast<int>(g->GetItemData(r, 0)) - 1;
    if (origin < 0 || origin >= m_arShownRows.size()) return true;
    const QStringList& texts = m_arShownRows.at(origin);
    for (int j = 0; j < texts.size(); ++j)
      if (g->GetItemText(r, j + 1) != texts.at(j)) return true;
  }
  return false;
}

bool CMEROView::OnStoreSummaryData() {
  // A summary saved from another project is never written into the one open now.
  if (m_pDocument->IsOfOtherProject()) {
    AfxMessageBox(QStringLiteral("此表格是工程【%1】的汇总表，当前打开的工程是【%2】，不能入库。")
                      .arg(m_pDocument->m_strProjectNo, openProject().number),
                  MB_ICONSTOP);
    return false;
  }
  CGridModel* g = grid() ? grid()->GetModel() : nullptr;
  const int first = g ? g->GetFixedRowCount() : 0;
  const int body = g ? std::max(0, g->GetRowCount() - first) : 0;
  CProgressBar bar(QStringLiteral("正在把成果汇总表数据写入数据库中..."), 40, std::max(1, body));
  bar.SetRange(1, std::max(1, body), 1);
  bar.SetText(QStringLiteral("正在统计数据项目..."));
  // Plan entry j is the j-th shown column, in grid column j + 1.
  QList<SummaryColumn> columns;
  SummaryStoreOptions options;
  int shown = 0;
  for (int c = 1; c <= m_Table.m_nColumns; ++c) {
    const CTableColumn* col = m_Table.Column(c);
    columns.append({col->m_strKey, col->m_nSourceTable, col->m_nKept == 1, col->m_nDecimals});
    options.captions << col->m_strCaption;
    if (col->m_nKept == 1) ++shown;
  }
  // Each body row now, and the row it was when the table was made or opened;
  // rows are named by the labels the grid shows them with.
  options.firstRowLabel = first;
  options.hasShownRows = true;
  options.shownRows = m_arShownRows;
  options.shownVersions = m_arShownVersions;
  options.readDataVersion = m_summaryRead.dataVersion;
  options.readOwnChanges = m_summaryRead.ownChanges;
  QVector<QStringList> rows;
  for (int r = first; r < first + body; ++r) {
    QStringList texts;
    for (int j = 1; j <= shown; ++j) texts << g->GetItemText(r, j);
    rows.append(texts);
    options.origins.append(static_cast<int>(g->GetItemData(r, 0)) - 1);
  }
  options.overwriteConflicts = [](const QStringList& conflicts) {
    return AfxMessageBox(SummaryConflictQuestion(conflicts), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  };
  options.confirm = [](const SummaryStorePlan& plan) {
    return AfxMessageBox(SummaryStoreQuestion(plan), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
  };
  options.rowStored = [&bar] {
    bar.SetText(QStringLiteral("正在保存数据到数据库中..."));
    bar.StepIt();
    PumpWaitingMessages();
  };
  QString message;
  const bool stored = StoreSummaryTable(meroHost().ProjectDb(), openProject().id, columns, rows, &message, options);
  bar.Clear();
  if (!message.isEmpty()) AfxMessageBox(message, stored ? MB_ICONINFORMATION : MB_ICONSTOP);
  if (!stored || message != kStoreSummaryDone) return stored;
  // The table now holds the rows it shows: this one with its added rows, and
  // every other open summary table, show what is stored.
  SpecimenList specimens = m_pDocument->m_arSpecimens;
  for (const QStringList& texts : rows) {
    const SpecimenKey key{texts.value(columnOfKey(columns, "ZKBH")), texts.value(columnOfKey(columns, "SYBH"))};
    if (!specimens.contains(key)) specimens.append(key);
  }
  m_pDocument->m_arSpecimens = specimens;
  // A table file is not refilled: it shows what was written in its own rows.
  if (m_pDocument->m_bLoadPending) ShowStoredSummaryValues();
  appcommands::RefillSummaryWindows(theMeroApp(), false, m_pDocument);
  return true;
}

void CMEROView::ShowStoredSummaryValues() {
  CGridModel* g = grid() ? grid()->GetModel() : nullptr;
  if (!g) return;
  CADODataBase& db = meroHost().ProjectDb();
  // Grid column j + 1 shows the j-th shown model column.
  struct Shown {
    int gridColumn;
    QString field;
    int decimals;
  };
  QList<Shown> tables[2];
  int zkbh = -1, sybh = -1, j = 0;
  const QStringList fields[2] = {db.GetFieldNames(QStringLiteral("ShiYangHZ")),
                                 db.GetFieldNames(QStringLiteral("ShiYangHZ2"))};
  for (int c = 1; c <= m_Table.m_nColumns; ++c) {
    const CTableColumn* col = m_Table.Column(c);
    if (col->m_nKept != 1) continue;
    ++j;
    const QString key = col->m_strKey.toUpper();
    if (key == QLatin1String("ZKBH")) zkbh = j;
    else if (key == QLatin1String("SYBH")) sybh = j;
    else if ((col->m_nSourceTable == SourceSummary || col->m_nSourceTable == SourceConsolidation) &&
             fields[col->m_nSourceTable].contains(key, Qt::CaseInsensitive))
      tables[col->m_nSourceTable].append({j, col->m_strKey, col->m_nDecimals});
  }
  if (zkbh < 0 || sybh < 0) return;
  // Read before the values: a change made meanwhile is refused later, never taken for read.
  m_summaryRead = ReadSummaryRowVersions(db, openProject().id);
  const QString names[2] = {QStringLiteral("ShiYangHZ"), QStringLiteral("ShiYangHZ2")};
  for (int r = g->GetFixedRowCount(); r < g->GetRowCount(); ++r)
    for (int t = 0; t < 2; ++t) {
      if (tables[t].isEmpty()) continue;
      QStringList select;
      for (const Shown& s : tables[t]) select << sqlIdentifier(s.field);
      CADORecordset rs(&db);
      if (!rs.Open(QStringLiteral("SELECT %1 FROM %2 WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?")
                       .arg(select.join(QLatin1Char(',')), names[t]),
                   {openProject().id, g->GetItemText(r, zkbh), g->GetItemText(r, sybh)}) ||
          rs.IsEOF())
        continue;
      for (int i = 0; i < tables[t].size(); ++i)
        g->SetItemText(r, tables[t][i].gridColumn, SummaryDisplayText(rs.GetFieldValue(i), tables[t][i].decimals));
    }
  KeepShownRows();
  grid()->Refresh();
}

bool CMEROView::OnStoreTemplateState() {
  CGridModel* g = grid() ? grid()->GetModel() : nullptr;
  if (!g) return false;
  // Grid column k shows the k-th kept model column.
  QList<TemplateColumnState> columns;
  for (int c = 1, k = 1; c <= m_Table.m_nColumns && k < g->GetColumnCount(); ++c) {
    const CTableColumn* col = m_Table.Column(c);
    if (col->m_nKept != 1) continue;
    columns.append({g->GetItemText(3, k), g->GetItemText(col->m_nGroup > 0 ? 2 : 1, k), g->GetColumnWidth(k)});
    ++k;
  }
  QString message;
  const bool stored = StoreTemplateState(meroHost().ConfigDb(), openProject().Standard(), m_pDocument->m_strTypeName,
                                         columns, &message);
  AfxMessageBox(message, stored ? MB_ICONINFORMATION : MB_ICONSTOP);
  return stored;
}

bool CMEROView::UpdateTemplateData() {
  CProgressBar bar(QStringLiteral("Progress"), 40, 100);
  bar.SetText(QStringLiteral("准备列数据..."));
  bar.SetRange(2, m_Table.m_nColumns + 4, 1);
  PumpWaitingMessages();
  QStringList missing;
  ::UpdateTemplateData(meroHost().ConfigDb(), openProject().Standard(), m_pDocument->m_strTypeName, &m_Table, &missing,
                       [&bar] {
                         bar.StepIt();
                         PumpWaitingMessages();
                       });
  m_pDocument->SetModifiedFlag(true);
  bar.Clear();
  if (!missing.isEmpty()) {
    AfxMessageBox(QStringLiteral("以下列没有列定义，没有更新：%1").arg(missing.join(QStringLiteral("、"))), MB_ICONSTOP);
    return false;
  }
  AfxMessageBox(QStringLiteral("模板数据更新成功！"), MB_ICONINFORMATION);
  return true;
}
