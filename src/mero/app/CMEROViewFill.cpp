// Building and filling the content of new table documents: a template from
// the report definitions, a table from its template and the project's rows.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QVariant>

#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/MeroGlobals.h"
#include "mero/gen/BodyRows.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TableReaders.h"
#include "mero/gen/TemplateBuilder.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/summary/CStatOptions.h"
#include "mero/summary/StatisticsTable.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"

namespace {

// The wait cursor for the length of a scope.
struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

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
    const ReportDefinitions defs(DbSession(1), g_nStandard);
    built = ::BuildTemplateColumns(typeName, defs, logicalDpiX(), g, &m_Table, &m_nTitleRowHeight,
                                   [] { PumpWaitingMessages(); });
  }
  m_pGrid->ResetScrollBars();
  m_pGrid->Refresh();
  if (built) m_pDocument->SetModifiedFlag(true);
}

void CMEROView::ReadColumnData() {
  CGridModel* g = m_pGrid->GetModel();
  {
    const QSignalBlocker quiet(g);
    RebuildTemplateColumns(g, &m_Table, m_arCalcItemColumns, m_arCalcItemKept, m_pDocument->IsModified(),
                           logicalDpiX(), &m_nTitleRowHeight, [] { PumpWaitingMessages(); });
  }
  m_pGrid->ResetScrollBars();
  m_pGrid->Refresh();
}

bool CMEROView::LoadTemplate(const QString& path) {
  const QString damaged =
      QStringLiteral("无法读取模板<%1>的信息!\n可能此模板已被破坏，请重新创建模板。").arg(QDir::toNativeSeparators(path));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    AfxMessageBox(damaged);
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
  if (!LoadTemplate(m_pDocument->m_strTemplatePath)) return;
  const WaitCursor wait;
  if (const TableReader reader = FindTableReader(typeName)) {
    TableReadRequest request;
    request.typeName = typeName;
    request.specimens = m_pDocument->m_arSpecimens;
    request.selection = m_pDocument->m_strSelection;
    request.projectId = g_nProjectId;
    if (CADODataBase* db = DbSession(0)) request.projectDbPath = db->GetPath();
    QString message;
    if (!reader(&m_Table, request, &message)) {
      AfxMessageBox(message);
      return;
    }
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
    if (m_nSheetKind != -1) ReadBoreholeInfo();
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
    MergeBodyColumns(g, &m_Table, m_nHeaderRows, typeName, BodyRowHeight(logicalDpiY()));
  }
  m_pGrid->ResetScrollBars();
  m_pGrid->Refresh();
  m_pDocument->SetModifiedFlag(true);
}

void CMEROView::ReadBoreholeInfo() {
  CADODataBase* db = DbSession(0);
  if (!db) return;
  CADORecordset rs(db);
  if (!rs.Open(QStringLiteral("SELECT ZKBH, MIN(SWSD), SWCSRQ FROM z_g_ShuiWei WHERE GCSY = ? AND SWLX = 1 AND ZKBH = ? "
                              "GROUP BY ZKBH, SWCSRQ ORDER BY ZKBH, SWCSRQ"),
               {g_nProjectId, m_strHeadBorehole}))
    return;
  rs.MoveFirst();
  if (!rs.IsEOF()) m_dWaterLevel = static_cast<double>(rs.GetFieldValue(1).toFloat());
  rs.Close();
  if (!rs.Open(QStringLiteral("SELECT ZKBH, ZKKSRQ, ZKZZRQ FROM z_ZuanKong WHERE GCSY = ? AND ZKSFCY = 1 AND ZKBH = ? "
                              "ORDER BY ZKBH"),
               {g_nProjectId, m_strHeadBorehole}))
    return;
  rs.MoveFirst();
  if (!rs.IsEOF()) {
    m_strDrillStart = rs.GetFieldValue(1).toString();
    m_strDrillEnd = rs.GetFieldValue(2).toString();
  }
}
