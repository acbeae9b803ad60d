// Generating test records: the record commands and the table requests of
// the main program make the grid table of the chosen specimens from its
// template and write its RTF record; the template commands build templates
// from the report definitions.
#include <QDir>
#include <QMdiArea>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <cmath>

#include "common/FileNames.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CRTFDoc.h"
#include "mero/app/MeroGlobals.h"
#include "mero/app/RecordDialogs.h"
#include "mero/app/TableFile.h"
#include "mero/gen/BodyRows.h"
#include "mero/gen/RecordRtf.h"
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
    {1, 12, "HanShuiLiang", u"含水率试验记录"},
    {2, 13, "MiDu", u"密度试验记录"},
    {3, 14, "BiZhong", u"比重试验记录"},
    {4, 15, "LianHe", u"界限含水率(联合测定)试验记录"},
    {5, 16, "DieShiYi", u"界限含水率(碟式仪)试验记录"},
    {6, 17, "CuoTiao", u"界限含水率(搓条法)试验记录"},
    {19, 29, "zhijie", u"界限含水率(直接法测液限)试验记录"},
};

const RecordKind* recordKind(int code) {
  for (const RecordKind& k : kRecords)
    if (k.code == code) return &k;
  return nullptr;
}

void activate(CMainFrame* main, CChildFrame* frame) {
  if (!main || !frame) return;
  frame->show();
  if (frame->isMinimized()) frame->showNormal();
  main->mdiArea()->setActiveSubWindow(frame);
}

}  // namespace

bool CMEROApp::GenerateRecord(int code) {
  const RecordKind* k = recordKind(code);
  if (!k) return false;
  const QString title = QString::fromUtf16(k->title);
  return GenerateRecordTable(code, k->slot, QString::fromLatin1(k->type), title, title);
}

bool CMEROApp::GenerateRecordTable(int code, int slot, const QString& typeName, const QString& gridTitle,
                                   const QString& rtfTitle) {
  if (!ReadProjectInfo()) return false;
  if (g_nProjectId == -1) {
    AfxMessageBox(QStringLiteral("请首先启动【土工试验主模块】并打开工程，再重试此功能!"));
    return false;
  }
  const bool noRecord = code == 7 || code == 18;
  CMERODoc* grid = nullptr;
  bool keep = true;
  ActivateOpenRecordTable(gridTitle, true, false, &grid);
  if (grid) {
    // A second run: the open table's cells make the record; only the rows per page are asked.
    if (noRecord) return true;
    m_strReqTypeName = typeName;
    CRowsPerPageDlg rows(m_pMainFrame);
    rows.m_nRowsPerPage = m_nReqRowsPerPage;
    if (rows.exec() != QDialog::Accepted) return false;
    m_nReqRowsPerPage = rows.m_nRowsPerPage;
  } else {
    COutputOptionsDlg dlg(m_pMainFrame);
    dlg.m_nTableCode = code;
    if (dlg.exec() != QDialog::Accepted) return false;
    if (slot >= 0 && slot < m_arTemplatePath.size()) m_arTemplatePath[slot] = dlg.m_strTemplate1;
    m_nReqDocType = kDocTable;
    m_strReqTypeName = typeName;
    m_nReqSheetKind = -1;
    m_strReqTitle = gridTitle;
    m_strReqTemplatePath = dlg.m_strTemplate1;
    m_nReqRowsPerPage = dlg.m_nRowsPerPage;
    m_strReqSelection = dlg.m_strSpecimenList;
    m_arReqSpecimens = dlg.m_arSpecimens;
    keep = dlg.m_bShowGrid != 0;
    // Without its template there is neither a table nor a record.
    if (!CheckTemplateFile(m_strReqTemplatePath)) return false;
    // The document made now, never an older one of the same title.
    grid = NewTableDocument();
    CMEROView* view = grid ? grid->GetTableView() : nullptr;
    if (!view || !view->grid()) return false;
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
    if (!keep) {
      grid->SetModifiedFlag(false);
      if (grid->frame()) grid->frame()->hide();
    }
    if (noRecord) return true;
  }

  CRTFDoc* record = nullptr;
  for (CRTFDoc* d : rtfDocuments())
    if (d->m_strDocTitle == rtfTitle && !d->m_bOpenedFromFile) record = d;
  if (!record) {
    m_strReqTitle = rtfTitle;
    record = NewRtfDocument();
  }
  if (!record || !record->GetRtfView()) return false;
  record->m_nRtfRowsPerPage = m_nReqRowsPerPage;
  record->m_strTableType = typeName;
  record->m_arSpecimens = grid->m_arSpecimens;
  activate(m_pMainFrame, record->frame());
  if (!record->GetRtfView()->GenerateRecordRtf(grid->GetTableView())) {
    // The table stays, shown, so that the user sees what could not be recorded.
    activate(m_pMainFrame, grid->frame());
    return false;
  }
  if (!keep && grid->frame()) grid->frame()->close();
  activate(m_pMainFrame, record->frame());
  return true;
}

void CMEROApp::OnTemplate(const QString& typeName, const QString& title) {
  if (ActivateOpenTable(title, true)) return;
  m_nReqDocType = kDocTemplate;
  m_strReqTypeName = typeName;
  m_strReqTitle = title;
  m_nReqSheetKind = -1;
  NewTableDocument();
}

bool CRTFView::GenerateRecordRtf(CMEROView* gridView) {
  CRTFDoc* doc = m_pDocument;
  const QString folder = g_strWorkDir + common::SafeFileNamePart(g_strProjectNo) + QLatin1Char('/');
  QDir().mkpath(folder);
  const QString path = folder + common::SafeFileNamePart(doc->m_strDocTitle) + QStringLiteral(".rtf");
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
    AfxMessageBox(QStringLiteral("试验记录<%1>没有写成!\n%2").arg(QDir::toNativeSeparators(path), error));
    return false;
  }
  return ShowRecord(path);
}
