// Generating test records: the record commands and the table requests of
// the main program make the grid table of the chosen specimens from its
// template and write its RTF record; the template commands build templates
// from the report definitions.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QStatusBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "common/FileNames.h"
#include "common/LabTests.h"
#include "common/TableCodes.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CRTFDoc.h"
#include "mero/app/CommandHost.h"
#include "mero/app/RecordDialogs.h"
#include "mero/app/RecordFiles.h"
#include "mero/core/DbSessions.h"
#include "mero/core/MeroCommandIds.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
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
#include "mero/grid/GridPrint.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ui/MessageBox.h"

namespace {

// The catalogue's kind of a table code when it has the given shape; null otherwise.
const labtest::TableKind* kindOfShape(int code, labtest::TableShape shape) {
  const labtest::TableKind* kind = labtest::FindTableKind(code);
  return kind && kind->shape == shape ? kind : nullptr;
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

// The writers of the composite records: each makes the RTF record of its
// member tables' grids, in the order of the catalogue's members.
using CompositeWriter = bool (*)(CRTFView* view, const SpecimenList& specimens, const QVector<CMERODoc*>& tables);
struct CompositeWriterEntry {
  common::TableCode code;
  CompositeWriter write;
};
const CompositeWriterEntry kCompositeWriters[] = {
    {common::kRecordGrading,
     [](CRTFView* v, const SpecimenList& s, const QVector<CMERODoc*>& t) {
       return v->GenerateParticleSizeRtf(s, t.at(0)->GetTableView(), t.at(1)->GetTableView(), t.at(2)->GetTableView());
     }},
    {common::kRecordConsolidation,
     [](CRTFView* v, const SpecimenList& s, const QVector<CMERODoc*>& t) {
       return v->GenerateConsolidationRtf(s, t.at(0)->GetTableView(), t.at(1)->GetTableView(), t.at(2)->GetTableView());
     }},
    {common::kRecordDirectShear,
     [](CRTFView* v, const SpecimenList& s, const QVector<CMERODoc*>& t) {
       return v->GenerateDirectShearRtf(s, t.first()->GetTableView());
     }},
    {common::kRecordUnconfined,
     [](CRTFView* v, const SpecimenList& s, const QVector<CMERODoc*>& t) {
       return v->GenerateUnconfinedRtf(s, t.first()->GetTableView());
     }},
};

CompositeWriter compositeWriter(int code) {
  for (const CompositeWriterEntry& e : kCompositeWriters)
    if (e.code == code) return e.write;
  return nullptr;
}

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

// The file a record of `title` is written to for the open project; empty
// when no project is open.
QString recordFileOf(const QString& title) {
  const QString folder = ProjectOutputFolderPath();
  return folder.isEmpty() ? QString() : folder + common::SafeFileNamePart(title) + QStringLiteral(".rtf");
}

// The windows a record of `title` would be written into: every window that
// shows the record's file, opened from it (by whatever path leads to it) or
// made by a record command, and a window made for the record of the open
// project that shows no file yet. A window whose record the user saved under
// another name shows that file: it is the user's copy, never written over by
// a making.
QList<CRTFDoc*> windowsOfRecord(ICommandHost& host, const QString& title) {
  const QString file = recordFileOf(title);
  QList<CRTFDoc*> windows;
  for (CRTFDoc* d : host.rtfDocuments()) {
    const bool unwritten = d->ShownFile().isEmpty() && !d->m_bOpenedFromFile && d->m_strDocTitle == title &&
                           d->m_nProjectId == openProject().id;
    if (unwritten || d->Shows(file)) windows.append(d);
  }
  return windows;
}

// Before a record is made again. A record file made read-only, or one this
// account may not write, is left as it is, and the user told so. Edits
// that the making would replace are given up only on a yes (否 the
// default): those not yet saved in a window of the record, and those saved
// into its file (it holds what the last making did not write). False when
// nothing is to be made.
bool RecordMayBeMade(ICommandHost& host, const QString& title) {
  const QString file = recordFileOf(title);
  if (const QString why = recordfiles::WhyNotReplaceable(file); !why.isEmpty()) {
    AfxMessageBox(QStringLiteral("无法生成试验记录文件 %1:\n%2,原有的记录文件保持不变!")
                      .arg(QDir::toNativeSeparators(file), why),
                  MB_ICONEXCLAMATION);
    return false;
  }
  CRTFDoc* edited = nullptr;
  for (CRTFDoc* d : windowsOfRecord(host, title))
    if (!edited && d->GetRtfView() && d->GetRtfView()->IsModified()) edited = d;
  const bool saved = recordfiles::HoldsSavedEdits(file);
  if (!edited && !saved) return true;
  const QString question =
      edited && saved
          ? QStringLiteral("试验记录<%1>中有尚未保存的修改,记录文件中也有保存过的修改,重新生成记录将放弃这些修改!\n"
                           "是否重新生成?")
          : edited ? QStringLiteral("试验记录<%1>中有尚未保存的修改,重新生成记录将放弃这些修改!\n是否重新生成?")
                   : QStringLiteral("试验记录<%1>的记录文件中有保存过的修改,重新生成记录将覆盖这些修改!\n是否重新生成?");
  if (AfxMessageBox(question.arg(title), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES) return true;
  if (edited) activate(host.mainFrame(), edited->frame(), arrangedMaximised(host.mainFrame()));
  return false;
}

// After a making: every other window of the record's file shows the record
// as made, so that none holds older text to save over it.
void ShowMadeRecordEverywhere(ICommandHost& host, const QString& title, CRTFDoc* written) {
  const QString file = written->GetRtfView()->m_strRecordFile;
  for (CRTFDoc* d : windowsOfRecord(host, title))
    if (d != written && d->Shows(file) && d->GetRtfView() && !d->GetRtfView()->m_bOpenExternally)
      d->GetRtfView()->ShowRecord(file);
}

// The record window the generators write `title` into: the one showing the
// record's file (edits it held were given up, RecordMayBeMade), so that
// the file keeps one window; else a new one; null when none can be made.
CRTFDoc* RecordDocument(ICommandHost& host, const QString& title) {
  const QList<CRTFDoc*> windows = windowsOfRecord(host, title);
  // The window showing the file before one that shows none yet.
  for (CRTFDoc* d : windows)
    if (!d->ShownFile().isEmpty()) return d;
  if (!windows.isEmpty()) return windows.first();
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

// The record commands and the table code of the record each makes.
const std::vector<RecordCommand>& RecordCommands() {
  static const std::vector<RecordCommand> commands = {
      {merocmd::RecMoisture, common::kRecordMoisture},
      {merocmd::RecDensity, common::kRecordDensity},
      {merocmd::RecGravity, common::kRecordGravity},
      {merocmd::RecCone, common::kRecordCone},
      {merocmd::RecCup, common::kRecordCup},
      {merocmd::RecThread, common::kRecordThread},
      {merocmd::RecDirectLiquid, common::kRecordDirectLiquid},
      {merocmd::RecShear, common::kRecordDirectShear},
      {merocmd::RecUnconfined, common::kRecordUnconfined},
      {merocmd::RecConsolidation, common::kRecordConsolidation},
      {merocmd::RecParticle, common::kRecordGrading},
  };
  return commands;
}

bool GenerateTestRecord(ICommandHost& host, int code) {
  if (kindOfShape(code, labtest::TableShape::Single)) return GenerateRecord(host, code);
  if (kindOfShape(code, labtest::TableShape::Composite)) return GenerateCompositeRecord(host, code);
  return false;
}

bool HasCompositeRecordWriter(int code) { return compositeWriter(code) != nullptr; }

bool GenerateCompositeRecord(ICommandHost& host, int code) {
  const labtest::TableKind* kind = kindOfShape(code, labtest::TableShape::Composite);
  const CompositeWriter write = compositeWriter(code);
  if (!kind || !write || kind->members.size() > 3) return false;
  if (!host.ReadProjectInfo()) return false;
  if (!openProject().IsOpen()) {
    AfxMessageBox(QStringLiteral("请首先启动【土工试验主模块】并打开工程，再重试此功能!"));
    return false;
  }
  if (!RecordMayBeMade(host, kind->title)) return false;
  const bool maximised = arrangedMaximised(host.mainFrame());
  COutputOptionsDlg dlg(host.MainWindow());
  dlg.m_nTableCode = code;
  if (dlg.exec() != QDialog::Accepted) return false;
  if (code == common::kRecordConsolidation)
    WriteConsolidationMoistureAverages(&host.ProjectDb(), openProject().id, dlg.m_arSpecimens);
  const bool keep = dlg.m_bShowGrid != 0;
  const QString templates[3] = {dlg.m_strTemplate1, dlg.m_strTemplate2, dlg.m_strTemplate3};
  QVector<CMERODoc*> tables;
  for (size_t i = 0; i < kind->members.size(); ++i) {
    const labtest::TableKind* m = labtest::FindTableKind(kind->members[i]);
    if (!m) return false;
    if (m->slot >= 0) host.TemplateSlot(m->slot) = templates[i];
    TableRequest request = host.LastRequest();  // the rows per page stay those of the last request
    request.templatePath = templates[i];
    request.title = m->title;
    request.typeName = m->typeName;
    request.docType = kDocTable;
    request.sheetKind = -1;
    request.selection = dlg.m_strSpecimenList;
    request.specimens = dlg.m_arSpecimens;
    request.allSpecimens = dlg.m_nSelectAll == 0;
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
  const QString rtfTitle = kind->title;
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
  if (!write(record->GetRtfView(), dlg.m_arSpecimens, tables)) {
    for (CMERODoc* t : tables) activate(host.mainFrame(), t->frame(), maximised);
    return false;
  }
  ShowMadeRecordEverywhere(host, rtfTitle, record);
  if (!keep)
    for (CMERODoc* t : tables)
      if (t->frame()) t->frame()->close();
  activate(host.mainFrame(), record->frame(), maximised);
  noteEmptySpecimens(host, rtfTitle, empty);
  return true;
}

bool GenerateRecord(ICommandHost& host, int code) {
  const labtest::TableKind* k = kindOfShape(code, labtest::TableShape::Single);
  if (!k) return false;
  return GenerateRecordTable(host, code, k->slot, k->typeName, k->title, k->title);
}

bool GenerateRecordTable(ICommandHost& host, int code, int slot, const QString& typeName, const QString& gridTitle,
                         const QString& rtfTitle) {
  if (!host.ReadProjectInfo()) return false;
  if (!openProject().IsOpen()) {
    AfxMessageBox(QStringLiteral("请首先启动【土工试验主模块】并打开工程，再重试此功能!"));
    return false;
  }
  const bool maximised = arrangedMaximised(host.mainFrame());
  const bool noRecord = code == common::kSummaryTable || code == common::kFeeEstimate;
  if (!noRecord && !RecordMayBeMade(host, rtfTitle)) return false;
  CMERODoc* grid = nullptr;
  bool keep = true;
  host.ActivateOpenRecordTable(gridTitle, true, false, &grid);
  if (grid) {
    // A second run: the open table's cells make the record; only the rows per page are asked.
    if (noRecord) return true;
    host.ShowMessage(
        QStringLiteral("表格【%1】已经打开:记录按其中的内容生成,只设置每页行数;要重新选择试样和选项,请先关闭该表格!")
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
    request.allSpecimens = dlg.m_nSelectAll == 0;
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
    // A summary or fee table whose rows could not be read has said why: its
    // window would show the template's headings as the table.
    if (noRecord && view->FillFailed()) {
      if (grid->frame()) grid->frame()->close();
      return false;
    }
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
  ShowMadeRecordEverywhere(host, rtfTitle, record);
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

// Runs a record writer on the project's database; what it wrote is noted as
// the record as made. When it cannot be written the pictures go and the
// user is told.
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
  recordfiles::NoteMade(path);
  return true;
}

// Why the page pictures of a record could not be kept in a scratch folder;
// empty when they can.
QString rgScratchFailure(const QTemporaryDir& pictures) {
  if (pictures.isValid()) return QString();
  return QStringLiteral("无法在临时文件夹 %1 中存放表格图形:%2")
      .arg(QDir::toNativeSeparators(QDir::tempPath()), pictures.errorString());
}

// One picture per run of a specimen's rows in the grid, however many rows
// when `limit` is large, else cut every `limit` rows. Empty when every
// picture was written, else why one was not: a record that lacks pages
// must not take the place of a whole one.
QString rgExportRunPictures(CMEROView* view, const QString& title, const SpecimenList& specimens,
                            const QString& filePrefix, int limit, SpecimenRuns* runs, RunPages* pages) {
  CGridCtrl* grid = view ? view->grid() : nullptr;
  if (!grid) return QString();
  *runs = FindSpecimenRuns(view->m_Table, specimens);
  QVector<int> pageRows;
  CGridPageExport exporter(*grid->GetModel(), grid->Renderer());
  exporter.SetTitle(title, 0);
  exporter.WritePagePictures(filePrefix, runs->rows, &pages->files, &pages->sizes, &pages->pageRuns, &pageRows, limit);
  return exporter.Failure();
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
  QString failure = rgScratchFailure(pictures);
  // One picture per specimen and grid: its rows, however many.
  for (int g = 0; g < 3 && failure.isEmpty(); ++g)
    failure = rgExportRunPictures(views[g], titles[g], specimens, pictures.path() + QStringLiteral("/G%1_").arg(g),
                                  kRgWholeRuns, &grids.runs[g], &grids.pages[g]);
  if (!failure.isEmpty()) {
    rgTellNotWritten(path, failure);
    return false;
  }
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
  QString failure = rgScratchFailure(pictures);
  if (CGridCtrl* grid = gridView->grid(); grid && failure.isEmpty()) {
    // One row of every page is the header row.
    const int rows = std::max(2, doc->m_nRtfRowsPerPage) - 1;
    // A specimen's rows (its tins and their mean) stay on one page when the
    // table has key columns whose runs cover its rows.
    const SpecimenRuns runs = FindSpecimenRuns(gridView->m_Table, SpecimenList());
    int covered = 0;
    for (int n : runs.rows) covered += n;
    const QVector<int> pageRows = !runs.rows.isEmpty() && covered == grid->GetModel()->GetRowCount() -
                                                                          GridFirstPrintedRow(*grid->GetModel())
                                      ? GridPageRowsKeepingGroups(runs.rows, rows)
                                      : QVector<int>(20, rows);
    CGridPageExport exporter(*grid->GetModel(), grid->Renderer());
    exporter.WritePagePictures(pictures.path() + QLatin1Char('/'), pageRows, &files, &sizes);
    failure = exporter.Failure();
  }
  // A record without its pages would take the place of the whole one.
  if (!failure.isEmpty()) {
    rgTellNotWritten(path, failure);
    return false;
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
                ReadRecordStaff(db, doc->m_strTableType, openProject().id, shown, &staff);
    // Once per record, not per page.
    if (!haveStaff) AfxMessageBox(QStringLiteral("打不开数据表 %1").arg(QLatin1String(q->summaryTable)));
  }
  QString error;
  if (!WriteRecordRtf(path, files, sizes, RecordTitle(doc->m_strTableType), openProject().name, openProject().number,
                      haveStaff ? &staff : nullptr, &error)) {
    rgTellNotWritten(path, error);
    return false;
  }
  recordfiles::NoteMade(path);
  return ShowRecord(path);
}

bool CRTFView::GenerateDirectShearRtf(const SpecimenList& specimens, CMEROView* gridView) {
  QString path;
  if (!rgRecordPath(m_pDocument, &path)) return false;
  m_strRecordFile = path;
  SpecimenRuns runs;
  RunPages pages;
  QTemporaryDir pictures;
  QString failure = rgScratchFailure(pictures);
  // One picture per specimen: its rows in the grid, however many.
  if (failure.isEmpty())
    failure = rgExportRunPictures(gridView, QString(), specimens, pictures.path() + QStringLiteral("/ZJ"), kRgWholeRuns,
                                  &runs, &pages);
  if (!failure.isEmpty()) {
    rgTellNotWritten(path, failure);
    return false;
  }
  return rgWriteFromProject(path, pages.files,
                            [&](ReadOnlyDatabase& db, QString* error) {
                              return WriteDirectShearRtf(path, db, openProject().id, openProject().name, specimens,
                                                         runs, pages, error);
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
  QString failure = rgScratchFailure(pictures);
  if (failure.isEmpty())
    failure = rgExportRunPictures(gridView, QString(), specimens, pictures.path() + QStringLiteral("/WC"), limit, &runs,
                                  &pages);
  if (!failure.isEmpty()) {
    rgTellNotWritten(path, failure);
    return false;
  }
  return rgWriteFromProject(path, pages.files,
                            [&](ReadOnlyDatabase& db, QString* error) {
                              return WriteUnconfinedRtf(path, db, openProject().id, openProject().name, specimens, runs,
                                                        pages, error);
                            }) &&
         ShowRecord(path);
}

bool CRTFView::GenerateParticleSizeRtf(const SpecimenList& specimens, CMEROView* sieve, CMEROView* hydrometer,
                                       CMEROView* pipette) {
  CMEROView* const views[3] = {sieve, hydrometer, pipette};
  const QString titles[3];
  return rgGenerateThreeGridRtf(
      this, specimens, views, titles,
      [&](const QString& path, ReadOnlyDatabase& db, const ParticleGrids& grids, QString* error) {
        return WriteParticleSizeRtf(path, db, openProject().id, openProject().name, specimens, grids, error);
      });
}

bool CRTFView::GenerateConsolidationRtf(const SpecimenList& specimens, CMEROView* moisture, CMEROView* density,
                                        CMEROView* steps) {
  CMEROView* const views[3] = {moisture, density, steps};
  const QString titles[3] = {QStringLiteral("含水率试验"), QStringLiteral("密度试验"), QString()};
  return rgGenerateThreeGridRtf(
      this, specimens, views, titles,
      [&](const QString& path, ReadOnlyDatabase& db, const ConsolidationGrids& grids, QString* error) {
        return WriteConsolidationRtf(path, db, openProject().id, openProject().name, specimens, grids, error);
      });
}
