// Generating test records: the record commands and the table requests of
// the main program make the grid table of the chosen specimens from its
// template and write its RTF record; the template commands build templates
// from the report definitions.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QStatusBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <cmath>
#include <functional>

#include "common/FileNames.h"
#include "common/TableCodes.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CRTFDoc.h"
#include "mero/app/CommandHost.h"
#include "mero/app/RecordDialogs.h"
#include "mero/core/DbSessions.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/TableFile.h"
#include "mero/gen/BodyRows.h"
#include "mero/gen/ConsolidationAverages.h"
#include "mero/gen/ConsolidationRecord.h"
#include "mero/gen/DirectShearRecord.h"
#include "mero/gen/ParticleSizeRecord.h"
#include "mero/gen/RecordRtf.h"
#include "mero/gen/UnconfinedRecord.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/grid/GridPageExport.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ui/MessageBox.h"

namespace {

struct RecordKind {
  int code;
  int slot;
  const char* type;
  const char16_t* title;
};
const RecordKind kRecords[] = {
    {common::kRecordMoisture, 12, "HanShuiLiang", u"含水率试验记录"},
    {common::kRecordDensity, 13, "MiDu", u"密度试验记录"},
    {common::kRecordGravity, 14, "BiZhong", u"比重试验记录"},
    {common::kRecordCone, 15, "LianHe", u"界限含水率(联合测定)试验记录"},
    {common::kRecordCup, 16, "DieShiYi", u"界限含水率(碟式仪)试验记录"},
    {common::kRecordThread, 17, "CuoTiao", u"界限含水率(搓条法)试验记录"},
    {common::kRecordDirectLiquid, 29, "zhijie", u"界限含水率(直接法测液限)试验记录"},
};

const RecordKind* recordKind(int code) {
  for (const RecordKind& k : kRecords)
    if (k.code == code) return &k;
  return nullptr;
}

// Whether the user works with maximised windows: the active one is maximised.
// Taken before a command opens or hides any window of its own, since a hidden
// table leaves the area with no active window to take the state from.
bool arrangedMaximised(CMainFrame* main) {
  const QMdiSubWindow* active = main ? main->mdiArea()->activeSubWindow() : nullptr;
  return active && active->isMaximized();
}

// Brings a window forward as the user arranged the windows: maximised when
// they work maximised; only a minimised window is restored otherwise.
void activate(CMainFrame* main, CChildFrame* frame, bool maximised) {
  if (!main || !frame) return;
  if (maximised) {
    frame->showMaximized();
  } else {
    frame->show();
    if (frame->isMinimized()) frame->showNormal();
  }
  main->mdiArea()->setActiveSubWindow(frame);
}

// Row height and fonts of the output options on a new table.
void applyOutputOptions(CMEROView* view, const COutputOptionsDlg& dlg) {
  CGridModel* g = view->grid()->GetModel();
  const int rowHeight = static_cast<int>(std::trunc(view->logicalDpiY() * dlg.m_fRowHeight / 25.4f));
  view->m_Table.m_strHeadFont = dlg.m_strHeadFontName;
  view->m_Table.m_fHeadSize = dlg.m_fHeadFontSize;
  view->m_Table.m_strBodyFont = dlg.m_strBodyFontName;
  view->m_Table.m_fBodySize = dlg.m_fBodyFontSize;
  ApplyRecordFonts(g, rowHeight, PointLogFont(dlg.m_strHeadFontName, dlg.m_fHeadFontSize, view->logicalDpiY()),
                   PointLogFont(dlg.m_strBodyFontName, dlg.m_fBodyFontSize, view->logicalDpiY()));
  view->SetupPrintHeader();
  view->grid()->Refresh();
}

// The member tables of the composite records.
struct MemberTable {
  const char* type;
  const char16_t* title;
  int slot;
};
struct CompositeKind {
  int code;
  const char16_t* rtfTitle;
  MemberTable members[3];
  int count;
};
const CompositeKind kComposites[] = {
    {common::kRecordGrading, u"颗分试验记录",
     {{"KeFenSX", u"颗分筛分法试验记录", 20}, {"KeFenMDJ", u"颗分密度计法试验记录", 21}, {"KeFenYYG", u"颗分移液管法试验记录", 22}},
     3},
    {common::kRecordConsolidation, u"固结试验记录",
     {{"GJHSL", u"固结含水量试验记录", 24}, {"GJMiDu", u"固结密度试验记录", 25}, {"GuJie", u"固结试验记录", 23}},
     3},
    {common::kRecordDirectShear, u"直剪试验记录", {{"ZhiJian", u"直剪试验记录", 26}, {}, {}}, 1},
    {common::kRecordUnconfined, u"无侧限抗压试验记录", {{"WCKY", u"无侧限抗压试验记录", 27}, {}, {}}, 1},
};

// Whether a record has anything to show of its chosen specimens. Nothing:
// the message, false. Otherwise *empty names those it shows nothing of.
bool recordHasData(const QString& title, const SpecimenList& specimens, const QVector<const CTableModel*>& grids,
                   SpecimenList* empty) {
  *empty = SpecimensWithoutRows(specimens, grids);
  if (!specimens.isEmpty() && empty->size() == specimens.size()) {
    AfxMessageBox(NoRecordDataMessage(title, *empty), MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// A written record names in the message pane the specimens it shows nothing of.
void noteEmptySpecimens(ICommandHost& host, const QString& title, const SpecimenList& empty) {
  if (!empty.isEmpty()) host.ShowMessage(EmptySpecimensNote(title, empty));
}

// The record window the generators write `title` into: the one made before
// for the open project (not a file opened, not another project's), else a
// new one; null when none can be made.
CRTFDoc* RecordDocument(ICommandHost& host, const QString& title) {
  CRTFDoc* record = nullptr;
  for (CRTFDoc* d : host.rtfDocuments())
    if (d->m_strDocTitle == title && !d->m_bOpenedFromFile && d->m_nProjectId == g_nProjectId) record = d;
  if (record) return record;
  // A new one of the last request under the record's title.
  host.LastRequest().title = title;
  return host.NewRtfDocument(host.LastRequest());
}

}  // namespace

namespace appcommands {

bool CheckTemplateFile(const QString& path) {
  if (path.isEmpty()) {
    AfxMessageBox(QStringLiteral("尚未指定表头模板,请首先在[选项]中设置模板路径!"), MB_ICONSTOP);
    return false;
  }
  if (!QFileInfo(path).isFile()) {
    AfxMessageBox(QStringLiteral("指定的表头模板不存在或已经损坏,无法正常打开!"), MB_ICONSTOP);
    return false;
  }
  return true;
}

bool GenerateCompositeRecord(ICommandHost& host, int code) {
  const CompositeKind* kind = nullptr;
  for (const CompositeKind& k : kComposites)
    if (k.code == code) kind = &k;
  if (!kind) return false;
  if (!host.ReadProjectInfo()) return false;
  if (g_nProjectId == -1) {
    AfxMessageBox(QStringLiteral("请首先启动【土工试验主模块】并打开工程，再重试此功能!"));
    return false;
  }
  const bool maximised = arrangedMaximised(host.mainFrame());
  COutputOptionsDlg dlg(host.MainWindow());
  dlg.m_nTableCode = code;
  if (dlg.exec() != QDialog::Accepted) return false;
  if (code == common::kRecordConsolidation) WriteConsolidationMoistureAverages(&host.ProjectDb(), g_nProjectId, dlg.m_arSpecimens);
  const bool keep = dlg.m_bShowGrid != 0;
  const QString templates[3] = {dlg.m_strTemplate1, dlg.m_strTemplate2, dlg.m_strTemplate3};
  QVector<CMERODoc*> tables;
  for (int i = 0; i < kind->count; ++i) {
    const MemberTable& m = kind->members[i];
    host.TemplateSlot(m.slot) = templates[i];
    TableRequest request = host.LastRequest();  // the rows per page stay those of the last request
    request.templatePath = templates[i];
    request.title = QString::fromUtf16(m.title);
    request.typeName = QString::fromLatin1(m.type);
    request.docType = kDocTable;
    request.sheetKind = -1;
    request.selection = dlg.m_strSpecimenList;
    request.specimens = dlg.m_arSpecimens;
    host.LastRequest() = request;
    if (!CheckTemplateFile(request.templatePath)) {
      tables.append(nullptr);
      continue;
    }
    CMERODoc* doc = host.NewTableDocument(request);
    CMEROView* view = doc ? doc->GetTableView() : nullptr;
    if (!view || !view->grid()) {
      tables.append(nullptr);
      continue;
    }
    applyOutputOptions(view, dlg);
    doc->SetModifiedFlag(false);  // the options are no edit of the table
    if (!keep && doc->frame()) doc->frame()->hide();
    tables.append(doc);
  }
  const QString rtfTitle = QString::fromUtf16(kind->rtfTitle);
  auto closeHidden = [&] {
    if (keep) return;
    for (CMERODoc* t : tables)
      if (t && t->frame()) t->frame()->close();
  };
  // Without every member table there is nothing to record; without rows of
  // any chosen specimen neither. No record window is opened then.
  if (tables.contains(nullptr)) {
    closeHidden();
    return false;
  }
  // A table whose rows could not be read has said so: no record of it.
  for (CMERODoc* t : tables)
    if (t->GetTableView()->FillFailed()) {
      closeHidden();
      return false;
    }
  QVector<const CTableModel*> grids;
  for (CMERODoc* t : tables) grids.append(&t->GetTableView()->m_Table);
  SpecimenList empty;
  if (!recordHasData(rtfTitle, dlg.m_arSpecimens, grids, &empty) || !GetProjectOutputFolder(nullptr)) {
    closeHidden();
    return false;
  }
  CRTFDoc* record = RecordDocument(host, rtfTitle);
  if (!record || !record->GetRtfView()) return false;
  record->m_arSpecimens = dlg.m_arSpecimens;
  activate(host.mainFrame(), record->frame(), maximised);
  bool written = false;
  if (code == common::kRecordDirectShear) written = record->GetRtfView()->GenerateDirectShearRtf(dlg.m_arSpecimens, tables.first()->GetTableView());
  if (code == common::kRecordUnconfined) written = record->GetRtfView()->GenerateUnconfinedRtf(dlg.m_arSpecimens, tables.first()->GetTableView());
  if (code == common::kRecordGrading)
    written = record->GetRtfView()->GenerateParticleSizeRtf(dlg.m_arSpecimens, tables.at(0)->GetTableView(),
                                                           tables.at(1)->GetTableView(), tables.at(2)->GetTableView());
  if (code == common::kRecordConsolidation)
    written = record->GetRtfView()->GenerateConsolidationRtf(dlg.m_arSpecimens, tables.at(0)->GetTableView(),
                                                            tables.at(1)->GetTableView(), tables.at(2)->GetTableView());
  if (!written) {
    for (CMERODoc* t : tables) activate(host.mainFrame(), t->frame(), maximised);
    return false;
  }
  if (!keep)
    for (CMERODoc* t : tables)
      if (t->frame()) t->frame()->close();
  activate(host.mainFrame(), record->frame(), maximised);
  noteEmptySpecimens(host, rtfTitle, empty);
  return true;
}

bool GenerateRecord(ICommandHost& host, int code) {
  const RecordKind* k = recordKind(code);
  if (!k) return false;
  const QString title = QString::fromUtf16(k->title);
  return GenerateRecordTable(host, code, k->slot, QString::fromLatin1(k->type), title, title);
}

bool GenerateRecordTable(ICommandHost& host, int code, int slot, const QString& typeName, const QString& gridTitle,
                         const QString& rtfTitle) {
  if (!host.ReadProjectInfo()) return false;
  if (g_nProjectId == -1) {
    AfxMessageBox(QStringLiteral("请首先启动【土工试验主模块】并打开工程，再重试此功能!"));
    return false;
  }
  const bool maximised = arrangedMaximised(host.mainFrame());
  const bool noRecord = code == common::kSummaryTable || code == common::kFeeEstimate;
  CMERODoc* grid = nullptr;
  bool keep = true;
  host.ActivateOpenRecordTable(gridTitle, true, false, &grid);
  if (grid) {
    // A second run: the open table's cells make the record; only the rows per page are asked.
    if (noRecord) return true;
    host.ShowMessage(
        QStringLiteral("表格【%1】已经打开:记录按其中的内容生成,只设置每页行数;要重新选择试样和选项,请先关闭该表格。")
            .arg(gridTitle));
    host.LastRequest().typeName = typeName;
    CRowsPerPageDlg rows(host.MainWindow());
    rows.m_nRowsPerPage = host.LastRequest().rowsPerPage;
    if (rows.exec() != QDialog::Accepted) return false;
    host.LastRequest().rowsPerPage = rows.m_nRowsPerPage;
  } else {
    COutputOptionsDlg dlg(host.MainWindow());
    dlg.m_nTableCode = code;
    if (dlg.exec() != QDialog::Accepted) return false;
    if (slot >= 0) host.TemplateSlot(slot) = dlg.m_strTemplate1;
    TableRequest request;
    request.docType = kDocTable;
    request.typeName = typeName;
    request.sheetKind = -1;
    request.title = gridTitle;
    request.templatePath = dlg.m_strTemplate1;
    request.rowsPerPage = dlg.m_nRowsPerPage;
    request.selection = dlg.m_strSpecimenList;
    request.specimens = dlg.m_arSpecimens;
    host.LastRequest() = request;
    keep = dlg.m_bShowGrid != 0;
    // Without its template there is neither a table nor a record.
    if (!CheckTemplateFile(request.templatePath)) return false;
    // The document made now, never an older one of the same title.
    grid = host.NewTableDocument(request);
    CMEROView* view = grid ? grid->GetTableView() : nullptr;
    if (!view || !view->grid()) return false;
    applyOutputOptions(view, dlg);
    grid->SetModifiedFlag(false);  // the options are no edit of the table
    if (!keep && grid->frame()) grid->frame()->hide();
    if (noRecord) return true;
  }

  // A table whose rows could not be read has said so: no record of it.
  SpecimenList empty;
  if (grid->GetTableView()->FillFailed() ||
      !recordHasData(rtfTitle, grid->m_arSpecimens, {&grid->GetTableView()->m_Table}, &empty) ||
      !GetProjectOutputFolder(nullptr)) {
    if (!keep && grid->frame()) grid->frame()->close();
    return false;
  }
  CRTFDoc* record = RecordDocument(host, rtfTitle);
  if (!record || !record->GetRtfView()) return false;
  record->m_nRtfRowsPerPage = host.LastRequest().rowsPerPage;
  record->m_strTableType = typeName;
  record->m_arSpecimens = grid->m_arSpecimens;
  activate(host.mainFrame(), record->frame(), maximised);
  if (!record->GetRtfView()->GenerateRecordRtf(grid->GetTableView())) {
    // The table stays, shown, so that the user sees what could not be recorded.
    activate(host.mainFrame(), grid->frame(), maximised);
    return false;
  }
  if (!keep && grid->frame()) grid->frame()->close();
  activate(host.mainFrame(), record->frame(), maximised);
  noteEmptySpecimens(host, rtfTitle, empty);
  return true;
}

void NewTableTemplate(ICommandHost& host, const QString& typeName, const QString& title) {
  if (host.ActivateOpenTable(title, true)) return;
  TableRequest request = host.LastRequest();  // the rest stays as the last request had it
  request.docType = kDocTemplate;
  request.typeName = typeName;
  request.title = title;
  request.sheetKind = -1;
  host.LastRequest() = request;
  host.NewTableDocument(request);
}

}  // namespace appcommands

namespace {

// The record's file: its title in the project's output folder; false when
// there is no output folder.
bool rgRecordPath(const CRTFDoc* doc, QString* path) {
  QString folder;
  if (!GetProjectOutputFolder(&folder)) return false;
  *path = folder + common::SafeFileNamePart(doc->m_strDocTitle) + QStringLiteral(".rtf");
  return true;
}

void rgTellNotWritten(const QString& path, const QString& error) {
  AfxMessageBox(QStringLiteral("试验记录<%1>没有写成!\n%2").arg(QDir::toNativeSeparators(path), error));
}

// Runs a record writer on the project's database. When it cannot be
// written the pictures go and the user is told.
bool rgWriteFromProject(const QString& path, const QStringList& pictures,
                        const std::function<bool(ReadOnlyDatabase&, QString*)>& write) {
  ReadOnlyDatabase db;
  CADODataBase* project = DbSession(0);
  QString error;
  if (!project || !db.Open(project->GetPath()) || !write(db, &error)) {
    for (const QString& f : pictures) QFile::remove(f);
    rgTellNotWritten(path, error);
    return false;
  }
  return true;
}

// One picture per run of a specimen's rows in the grid, however many rows
// when `limit` is large, else cut every `limit` rows.
void rgExportRunPictures(CMEROView* view, const QString& title, const SpecimenList& specimens,
                         const QString& filePrefix, int limit, SpecimenRuns* runs, RunPages* pages) {
  CGridCtrl* grid = view ? view->grid() : nullptr;
  if (!grid) return;
  *runs = FindSpecimenRuns(view->m_Table, specimens);
  QVector<int> pageRows;
  CGridPageExport exporter(*grid->GetModel(), grid->Renderer());
  exporter.SetTitle(title, 0);
  exporter.WritePagePictures(filePrefix, runs->rows, &pages->files, &pages->sizes, &pages->pageRuns, &pageRows, limit);
}

constexpr int kRgWholeRuns = 1 << 20;

using RgThreeGridWriter = std::function<bool(const QString&, ReadOnlyDatabase&, const ConsolidationGrids&, QString*)>;

// A record of three grids (particle size, consolidation): the pictures of
// every specimen's rows in each grid, handed to `write` with the record's path.
bool rgGenerateThreeGridRtf(CRTFView* view, const SpecimenList& specimens, CMEROView* const views[3],
                            const QString titles[3], const RgThreeGridWriter& write) {
  QString path;
  if (!rgRecordPath(view->GetDocument(), &path)) return false;
  view->m_strRecordFile = path;
  ConsolidationGrids grids;
  QTemporaryDir pictures;
  // One picture per specimen and grid: its rows, however many.
  for (int g = 0; g < 3 && pictures.isValid(); ++g)
    rgExportRunPictures(views[g], titles[g], specimens, pictures.path() + QStringLiteral("/G%1_").arg(g), kRgWholeRuns,
                        &grids.runs[g], &grids.pages[g]);
  QStringList files;
  for (const RunPages& p : grids.pages) files << p.files;
  return rgWriteFromProject(path, files,
                            [&](ReadOnlyDatabase& db, QString* error) { return write(path, db, grids, error); }) &&
         view->ShowRecord(path);
}

}  // namespace

bool CRTFView::GenerateRecordRtf(CMEROView* gridView) {
  CRTFDoc* doc = m_pDocument;
  QString path;
  if (!rgRecordPath(doc, &path)) return false;
  m_strRecordFile = path;
  if (!gridView) return false;
  QStringList files;
  QVector<QSize> sizes;
  QTemporaryDir pictures;
  if (CGridCtrl* grid = gridView->grid(); grid && pictures.isValid()) {
    // One row of every page is the header row.
    const int rows = std::max(2, doc->m_nRtfRowsPerPage) - 1;
    CGridPageExport exporter(*grid->GetModel(), grid->Renderer());
    exporter.WritePagePictures(pictures.path() + QLatin1Char('/'), QVector<int>(20, rows), &files, &sizes);
  }
  RecordStaff staff;
  bool haveStaff = false;
  const RecordTableQuery* q = FindRecordTableQuery(doc->m_strTableType);
  if (q && q->summaryTable) {
    ReadOnlyDatabase db;
    CADODataBase* project = DbSession(0);
    // The specimens the record shows; the chosen ones when the table has no key columns.
    SpecimenList shown = ModelSpecimens(gridView->m_Table);
    if (shown.isEmpty()) shown = doc->m_arSpecimens;
    haveStaff = project && db.Open(project->GetPath()) &&
                ReadRecordStaff(db, doc->m_strTableType, g_nProjectId, shown, &staff);
    // Once per record, not per page.
    if (!haveStaff) AfxMessageBox(QStringLiteral("打不开数据表 %1").arg(QLatin1String(q->summaryTable)));
  }
  QString error;
  if (!WriteRecordRtf(path, files, sizes, RecordTitle(doc->m_strTableType), g_strProjectName, g_strProjectNo,
                      haveStaff ? &staff : nullptr, &error)) {
    rgTellNotWritten(path, error);
    return false;
  }
  return ShowRecord(path);
}

bool CRTFView::GenerateDirectShearRtf(const SpecimenList& specimens, CMEROView* gridView) {
  QString path;
  if (!rgRecordPath(m_pDocument, &path)) return false;
  m_strRecordFile = path;
  SpecimenRuns runs;
  RunPages pages;
  QTemporaryDir pictures;
  // One picture per specimen: its rows in the grid, however many.
  if (pictures.isValid())
    rgExportRunPictures(gridView, QString(), specimens, pictures.path() + QStringLiteral("/ZJ"), kRgWholeRuns, &runs,
                        &pages);
  return rgWriteFromProject(path, pages.files,
                            [&](ReadOnlyDatabase& db, QString* error) {
                              return WriteDirectShearRtf(path, db, g_nProjectId, g_strProjectName, specimens, runs,
                                                         pages, error);
                            }) &&
         ShowRecord(path);
}

bool CRTFView::GenerateUnconfinedRtf(const SpecimenList& specimens, CMEROView* gridView) {
  QString path;
  if (!rgRecordPath(m_pDocument, &path)) return false;
  m_strRecordFile = path;
  // The rows per page chosen for this record, never a value another command left.
  const int limit = std::max(2, ReadCfgInt(QStringLiteral("GRID"), QStringLiteral("ROWSPERPAGE17"), 30));
  SpecimenRuns runs;
  RunPages pages;
  QTemporaryDir pictures;
  if (pictures.isValid())
    rgExportRunPictures(gridView, QString(), specimens, pictures.path() + QStringLiteral("/WC"), limit, &runs, &pages);
  return rgWriteFromProject(path, pages.files,
                            [&](ReadOnlyDatabase& db, QString* error) {
                              return WriteUnconfinedRtf(path, db, g_nProjectId, g_strProjectName, specimens, runs,
                                                        pages, error);
                            }) &&
         ShowRecord(path);
}

bool CRTFView::GenerateParticleSizeRtf(const SpecimenList& specimens, CMEROView* sieve, CMEROView* hydrometer,
                                       CMEROView* pipette) {
  CMEROView* const views[3] = {sieve, hydrometer, pipette};
  const QString titles[3];
  return rgGenerateThreeGridRtf(this, specimens, views, titles,
                              [&](const QString& path, ReadOnlyDatabase& db, const ParticleGrids& grids, QString* error) {
                                return WriteParticleSizeRtf(path, db, g_nProjectId, g_strProjectName, specimens, grids,
                                                            error);
                              });
}

bool CRTFView::GenerateConsolidationRtf(const SpecimenList& specimens, CMEROView* moisture, CMEROView* density,
                                        CMEROView* steps) {
  CMEROView* const views[3] = {moisture, density, steps};
  const QString titles[3] = {QStringLiteral("含水率试验"), QStringLiteral("密度试验"), QString()};
  return rgGenerateThreeGridRtf(
      this, specimens, views, titles,
      [&](const QString& path, ReadOnlyDatabase& db, const ConsolidationGrids& grids, QString* error) {
        return WriteConsolidationRtf(path, db, g_nProjectId, g_strProjectName, specimens, grids, error);
      });
}
