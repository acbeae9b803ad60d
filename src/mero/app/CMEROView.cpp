/*
 * Holds one table window's grid and moves its content between the document, the table model and
 * the file body. OnInitialUpdate creates the grid and then either loads the pending file through
 * Deserialize or builds new content through FillTable; the other methods return early or do
 * nothing without that grid. Serialize and Deserialize exchange the document's and the view's
 * fields through one TableViewRecord, while fonts and cells travel in m_Table and the grid model.
 * Before output, SetupPrintHeader passes the shared print options, the project and the title to
 * the grid, and the print methods then report shrinking or failure.
 */
#include "mero/app/CMEROView.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/FileNames.h"
#include "mero/app/CMERODoc.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/grid/CGridCtrl.h"
#include "platform/draw/RtfPrint.h"
#include "platform/ui/MessageBox.h"

// One flag for all views: constructing another view clears it, so a caller has to read it right
// after the load it asks about.
bool g_bTemplateMismatch = false;

namespace {

// Image 0 of the grid marks page-break rows in column 0.
QPixmap pageBreakMark() {
  // The arrow's tip at (7, 9) stops two pixels above the dashed line at y = 11, which stands for
  // the break.
  QPixmap pm(15, 15);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setPen(QPen(Qt::darkBlue, 1, Qt::DashLine));
  p.drawLine(0, 11, 14, 11);
  p.setPen(Qt::darkBlue);
  p.drawLine(7, 2, 7, 9);
  p.drawLine(4, 6, 7, 9);
  p.drawLine(10, 6, 7, 9);
  return pm;
}

}  // namespace

CMEROView::CMEROView(CMERODoc* doc, QWidget* parent) : QWidget(parent), m_pDocument(doc) {
  g_bTemplateMismatch = false;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

CMEROView::~CMEROView() = default;

// Only the first call builds and fills the grid; a later one renews the background, the print
// header and the display, leaving the cells alone.
bool CMEROView::OnInitialUpdate() {
  if (!m_pGrid) {
    m_pGrid = new CGridCtrl(this);
    layout()->addWidget(m_pGrid);
    m_pGrid->SetImageList({pageBreakMark()});
    CGridModel* g = m_pGrid->GetModel();
    {
      // The model's signals are held back while the grid is sized, so no listener sees the
      // intermediate states. One row and one column, both fixed, leave no body cell until content
      // arrives.
      const QSignalBlocker quiet(g);
      g->SetEditable(true);
      g->SetDragDrop(false);
      g->SetReservedFlag(false);
      g->SetRowCount(1);
      g->SetColumnCount(1);
      g->SetFixedRowCount(1);
      g->SetFixedColumnCount(1);
      g->SetModified(false);
    }
    // Edits mark the document modified.
    connect(g, &CGridModel::modified, m_pDocument, [doc = m_pDocument] { doc->SetModifiedFlag(true); });
    // OnOpenDocument checked only the first four bytes, so a file damaged further on is refused
    // here. KeepShownRows must follow the load, as it records the rows that later edits are
    // measured against.
    if (m_pDocument->m_bLoadPending) {
      QFile f(m_pDocument->m_strLoadPath);
      if (!f.open(QIODevice::ReadOnly) || !Deserialize(f.readAll())) return false;
      KeepShownRows();
    } else {
      FillTable(m_pDocument->m_nDocType);
    }
    m_bOpened = true;
  }
  m_pGrid->GetModel()->SetBkColour(0xC0C0C0);
  SetupPrintHeader();
  m_pGrid->Refresh();
  return true;
}

// Five table types take their title from the shared options, so a change there reaches open tables
// too; other types use the document's own title.
QString CMEROView::PrintTitle() const {
  const QString& type = m_pDocument->m_strTypeName;
  if (type == QLatin1String("HuiZongBiao")) return g_Options.strCGTitle;
  if (type == QLatin1String("TongJi")) return g_Options.strTJTitle;
  if (type == QLatin1String("ShouFeiBiao")) return g_Options.strSFBTitle;
  if (type == QLatin1String("DiCeng")) return g_Options.strDCTitle;
  if (type == QLatin1String("SheJi")) return g_Options.strSJTitle;
  return m_pDocument->m_strTitle;
}

void CMEROView::SetupPrintHeader() {
  if (!m_pGrid) return;
  // The options in force first: the print header takes the custom margins
  // from them, and only when the page set-up chose them; otherwise the
  // table keeps its own (a new grid's, or those its file stores).
  GridPrintOptions options = g_PrintOptions;
  // The project goes into a local copy; written into g_PrintOptions it would carry over to the
  // tables of other projects.
  options.strProjectNo = m_pDocument->TableProjectNo();
  options.strProjectName = m_pDocument->TableProjectName();
  m_pGrid->SetPrintOptions(options);
  m_pGrid->SetPrintHeader(m_Table.m_fBodySize, m_Table.m_fHeadSize, m_Table.m_strBodyFont, m_Table.m_strHeadFont,
                          PrintTitle());
}

// Deserialize is the counterpart: a field added here must be taken back there, or it is lost on
// loading. The sheet kind is the view's, not the document's member of the same name.
TableViewRecord CMEROView::record() const {
  TableViewRecord v;
  v.docType = m_pDocument->m_nDocType;
  v.typeName = m_pDocument->m_strTypeName;
  v.templatePath = m_pDocument->m_strTemplatePath;
  v.title = m_pDocument->m_strTitle;
  v.loadPath = m_pDocument->m_strLoadPath;
  v.projectNo = m_pDocument->m_strProjectNo;
  v.projectName = m_pDocument->m_strProjectName;
  v.headerRows = m_nHeaderRows;
  v.titleRowHeight = m_nTitleRowHeight;
  v.headTitle = m_strHeadTitle;
  v.headProjectName = m_strHeadProjectName;
  v.headSpare = m_strHeadSpare;
  v.headStage = m_strHeadStage;
  v.headDate = m_strHeadDate;
  v.headProjectNo = m_strHeadProjectNo;
  v.headBorehole = m_strHeadBorehole;
  v.sheetKind = m_nSheetKind;
  v.waterLevel = m_dWaterLevel;
  v.drillStart = m_strDrillStart;
  v.drillEnd = m_strDrillEnd;
  return v;
}

// For a template the header row count is renewed before record() copies it; the other order would
// store the old count. Without a grid the result is empty.
QByteArray CMEROView::Serialize(QString* unkept) {
  if (!m_pGrid) return {};
  // A template stores its grid's rows less one as its header rows.
  if (m_pDocument->m_nDocType == kDocTemplate) m_nHeaderRows = TemplateHeaderRows(*m_pGrid->GetModel());
  return WriteTableFile(record(), m_Table, *m_pGrid->GetModel(), unkept);
}

// The reader works on a record filled with the present values, and the fields are assigned only
// after it succeeds, so a refused file leaves them as they were.
bool CMEROView::Deserialize(const QByteArray& data, bool loadingTemplate) {
  if (!m_pGrid) return false;
  TableViewRecord v = record();
  QString stored;
  m_bLoadingTemplate = loadingTemplate;
  const bool ok = ReadTableFile(data, &v, &m_Table, m_pGrid->GetModel(), loadingTemplate, &stored);
  m_bLoadingTemplate = false;
  if (!ok) return false;
  // A template gives this table its layout but not its identity: the document keeps its type,
  // title and project. A differing type only raises the flag, and the load still returns true.
  if (loadingTemplate) {
    if (stored != m_pDocument->m_strTypeName) g_bTemplateMismatch = true;
  } else {
    m_pDocument->m_nDocType = v.docType;
    m_pDocument->m_strTypeName = v.typeName;
    if (v.docType == kDocTable) {
      m_pDocument->m_strTemplatePath = v.templatePath;
      m_pDocument->m_strTitle = v.title;
      m_pDocument->m_strLoadPath = v.loadPath;
      m_pDocument->m_strProjectNo = v.projectNo;
      m_pDocument->m_strProjectName = v.projectName;
    }
  }
  m_nHeaderRows = v.headerRows;
  m_nTitleRowHeight = v.titleRowHeight;
  m_strHeadTitle = v.headTitle;
  m_strHeadProjectName = v.headProjectName;
  m_strHeadSpare = v.headSpare;
  m_strHeadStage = v.headStage;
  m_strHeadDate = v.headDate;
  m_strHeadProjectNo = v.headProjectNo;
  m_strHeadBorehole = v.headBorehole;
  m_nSheetKind = v.sheetKind;
  m_dWaterLevel = v.waterLevel;
  m_strDrillStart = v.drillStart;
  m_strDrillEnd = v.drillEnd;
  m_pGrid->ResetScrollBars();
  m_pGrid->Refresh();
  return true;
}

void CMEROView::reportPrintFit() const {
  const CGridPrintJob* job = m_pGrid ? m_pGrid->GetPrintJob() : nullptr;
  // The scale is a fraction of full size: 0.834 is reported as 83%, while 1.0 or more says
  // nothing.
  if (!job || job->Layout().fFitScale >= 1.0 || !hasMeroHost()) return;
  meroHost().ShowMessage(
      QStringLiteral("表格比纸宽,已按纸宽缩小到%1%打印,全部表列都在纸上!").arg(qRound(job->Layout().fFitScale * 100)));
}

// Uses m_pGrid unchecked, so callers must have made sure of the grid first.
void CMEROView::reportPrintResult(bool printed) {
  if (printed) {
    reportPrintFit();
    return;
  }
  // A cancelled dialog leaves no reason: nothing to say then.
  if (const QString why = m_pGrid->PrintFailure(); !why.isEmpty())
    AfxMessageBox(QStringLiteral("打印表格 %1 失败:\n%2").arg(m_pDocument->GetTitle(), why), MB_ICONEXCLAMATION);
}

bool CMEROView::PrintWithDialog() {
  if (!m_pGrid || !ConfirmGoneSpecimens(QStringLiteral("打印"))) return false;
  SetupPrintHeader();
  // "Print to file" offers the project's table folder, where 另存为 saves,
  // made when the project has none yet (as 保存为EXCEL文件 makes it).
  const QString pdf =
      TableSaveFolder(m_pDocument->TableProjectNo()) + common::SafeFileNamePart(PrintTitle()) + QStringLiteral(".pdf");
  const bool printed = m_pGrid->PrintWithDialog(OvCurrentPrinter(), pdf);
  reportPrintResult(printed);
  return printed;
}

void CMEROView::PrintPreview() {
  if (!m_pGrid) return;
  SetupPrintHeader();
  m_pGrid->PrintPreview(OvCurrentPrinter());
  reportPrintFit();
}

bool CMEROView::PrintToPdf(const QString& fileName) {
  if (!m_pGrid || !ConfirmGoneSpecimens(QStringLiteral("打印"))) return false;
  SetupPrintHeader();
  // The paper and orientation of the print set-up; the table's own margins.
  const QPageLayout setup = OvCurrentPrinter()->pageLayout();
  const bool printed = m_pGrid->PrintToPdf(fileName, QPageLayout(setup.pageSize(), setup.orientation(), QMarginsF()));
  reportPrintResult(printed);
  return printed;
}
