// The application's investigation-table commands: template editing, the
// single tables, the sheets of the in-situ tests, the statistics table with
// its options sheet, and opening a project of the investigation program.
// They run by command id.

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>

#include "mero/app/AppCommands.h"
#include "mero/app/BoreholeChooser.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CGenParamDlg.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CTjCGSheet.h"
#include "mero/app/CommandHost.h"
#include "mero/app/TableDialogs.h"
#include "mero/core/DbSessions.h"
#include "mero/core/MeroCommandIds.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/core/TableFile.h"
#include "mero/summary/CStatOptions.h"
#include "platform/ui/MessageBox.h"

namespace {
const QString kStatisticsTitle = QStringLiteral("物理力学指标统计表");
constexpr int kStatisticsSlot = 1;
const QString kNoProjectOpen = QStringLiteral("请首先启动【数据管理】并打开工程，再重试此功能！");

QString typeName(int slot) { return InvestigationTypeName(slot); }
}  // namespace

namespace appcommands {

int InvestigationSlotOfCommand(unsigned id) {
  switch (id) {
    case merocmd::EditTplComprehensive: case merocmd::GenComprehensive: return 0;
    case merocmd::EditTplStatistics: case merocmd::GenStatistics: return 1;
    case merocmd::EditTplDesign: case merocmd::GenDesign: return 2;
    case merocmd::EditTplExploration: case merocmd::GenExploration: return 3;
    case merocmd::EditTplStrata: case merocmd::GenStrata: return 4;
    case merocmd::EditTplDocuments: case merocmd::GenDocuments: return 5;
    case merocmd::EditTplStandardPenetration: case merocmd::GenStandardPenetration: return 6;
    case merocmd::EditTplDynamicPenetration: case merocmd::GenDynamicPenetration: return 7;
    case merocmd::GenLightDynamic: return 8;
    case merocmd::GenHeavyDynamic: return 9;
    case merocmd::GenSuperHeavyDynamic: return 10;
    case merocmd::EditTplLiquefaction: case merocmd::GenLiquefaction: return 11;
    default: return -1;
  }
}

bool EditInvestigationTemplate(ICommandHost& host, int slot) {
  const QString title = slot == 7 ? QStringLiteral("编辑动力触探试验成果表模板")
                                  : QStringLiteral("编辑%1模板").arg(InvestigationTableTitle(slot));
  if (host.ActivateOpenTable(title, true)) return false;
  TableRequest request = host.LastRequest();  // the rest stays as the last request had it
  request.docType = kDocTemplate;
  request.typeName = typeName(slot);
  request.title = title;
  request.sheetKind = -1;
  host.LastRequest() = request;
  return host.NewTableDocument(request) != nullptr;
}

bool HasNoBoreholeData() {
  QStringList boreholes;
  if (!OpenDbSession(0) || !ParticipatingBoreholes(DbSession(0), openProject().id, &boreholes)) return false;
  return boreholes.isEmpty();
}

bool GenInvestigationTable(ICommandHost& host, int slot) {
  const QString title = InvestigationTableTitle(slot);
  if (host.ActivateOpenTable(title, false)) return false;
  if (slot == 3 && HasNoBoreholeData()) {
    AfxMessageBox(QStringLiteral("由于没有勘探孔原始数据,不能生成勘探点一览表!"));
    return false;
  }
  if (!CheckProjectDataChecked()) return false;
  // The comprehensive and design tables read the summary's rows: a summary
  // older than the results is made again first, when the user says so.
  if ((slot == 0 || slot == 2) && SummaryToBeMadeAgain(host, title) && !GenSummaryTable(host, true)) return false;
  CGenParamDlg dlg(slot == 4 ? host.MainWindow() : nullptr);
  dlg.m_strTitle = title;
  dlg.m_strTemplateFile = host.TemplateSlot(slot);
  dlg.m_bShowUndisturbedEnabled = slot == 4 ? 1 : 0;
  dlg.m_bPointsEnabled = slot == 0 || slot == 4 ? 1 : 0;
  dlg.m_bLayoutEnabled = 0;
  if (dlg.exec() != QDialog::Accepted) return false;
  host.TemplateSlot(slot) = QDir::fromNativeSeparators(dlg.m_strTemplatePath);
  // The selection and specimens stay those of the last request.
  TableRequest request = host.LastRequest();
  request.docType = kDocTable;
  request.typeName = typeName(slot);
  request.sheetKind = -1;
  request.title = title;
  request.templatePath = host.TemplateSlot(slot);
  host.LastRequest() = request;
  if (!CheckTemplateFile(request.templatePath)) return false;
  return host.NewTableDocument(request) != nullptr;
}

int GenInvestigationSheets(ICommandHost& host, int slot) {
  const QString title = InvestigationTableTitle(slot);
  const bool liquefaction = slot == 11;
  if (liquefaction) {
    if (host.ActivateOpenTable(title, false)) return 0;
    if (!CheckProjectDataChecked()) return 0;
    // Liquefaction is laid out by borehole only.
    if (g_Options.nHzSelect == 0) g_Options.nHzSelect = 1;
  } else {
    if (!CheckProjectDataChecked()) return 0;
    // After a database switch the sheets would show the old database's data.
    if (!host.ReadProjectInfo()) return 0;
    if (!openProject().IsOpen()) {
      AfxMessageBox(kNoProjectOpen);
      return 0;
    }
  }
  CGenParamDlg dlg;
  dlg.m_strTitle = title;
  dlg.m_strTemplateFile = host.TemplateSlot(slot);
  dlg.m_bShowUndisturbedEnabled = 0;
  dlg.m_bPointsEnabled = 1;
  dlg.m_bLayoutEnabled = 1;
  dlg.m_nInSituKind = slot;
  if (dlg.exec() != QDialog::Accepted) return 0;
  host.TemplateSlot(slot) = QDir::fromNativeSeparators(dlg.m_strTemplatePath);
  // Each sheet sets its own title and selection; the specimens stay those of the last request.
  TableRequest request = host.LastRequest();
  request.docType = kDocTable;
  request.typeName = typeName(slot);
  request.sheetKind = InvestigationSheetKind(slot);
  request.templatePath = host.TemplateSlot(slot);
  host.LastRequest() = request;
  if (!CheckTemplateFile(request.templatePath)) return 0;
  const int hz = g_Options.nHzSelect, cb = g_Options.nCbSelect;
  bool one = false, each = false;
  if (liquefaction) {
    one = cb == 1;
    each = cb == 0;
  } else {
    one = hz == 0 || (hz == 1 && cb == 1);
    each = hz == 1 && cb == 0;
  }
  QStringList titles, selections;
  if (one) {
    titles << title;
    selections << g_arChosenBoreholes.join(QLatin1Char(','));
  } else if (each) {
    // No borehole takes part: say so rather than make nothing silently.
    if (g_arChosenBoreholes.isEmpty()) {
      AfxMessageBox(QStringLiteral("由于没有勘探孔原始数据,不能生成%1!").arg(title));
      return 0;
    }
    for (const QString& b : g_arChosenBoreholes) {
      titles << title + QLatin1Char('-') + b;
      selections << b;
    }
  }
  int made = 0;
  for (int i = 0; i < titles.size(); ++i) {
    request.title = titles[i];
    request.selection = selections[i];
    host.LastRequest() = request;
    // A sheet already open comes to the front and is refilled instead.
    if (!host.ActivateOpenTable(titles[i], true) && host.NewTableDocument(request)) ++made;
    if (host.mainFrame()) host.mainFrame()->show();
  }
  return made;
}

bool OpenInvestigationProject(ICommandHost& host) {
  OpenDbSession(0);
  COpenProjectDlg dlg(DbSession(0));
  dlg.m_strNumber = ProfileString(QStringLiteral("Project"), QStringLiteral("GCBH"), QString());
  if (dlg.exec() != QDialog::Accepted) return false;
  // Each changed document asks first; Cancel keeps everything as it was.
  if (!CloseAllDocuments(host)) return false;
  // The chosen project comes with its own configuration set (low byte), and
  // so with its standard, in the one step that makes it current.
  CurrentProject chosen = host.Project();
  chosen.id = dlg.m_nProjectId;
  chosen.number = dlg.m_strNumber;
  chosen.name = dlg.m_strName;
  chosen.configSet = static_cast<quint8>(dlg.m_nConfigSet & 0xFF);
  WriteProfileString(QStringLiteral("Project"), QStringLiteral("GCBH"), dlg.m_strNumber);
  host.SetProject(chosen);
  return true;
}

bool CheckProjectDataChecked() {
  if (g_bProjectDataModified != 1) return true;
  AfxMessageBox(QStringLiteral("<%1>工程数据已被修改!\n请回到主模块做数据合法性检查! ").arg(openProject().number),
                MB_ICONSTOP);
  return false;
}

bool GenStatisticsTable(ICommandHost& host) {
  if (host.ActivateOpenTable(kStatisticsTitle, false)) return false;
  if (!CheckProjectDataChecked()) return false;
  // The statistics read the summary's rows: a summary older than the results is made again first, when the user says so.
  if (SummaryToBeMadeAgain(host, kStatisticsTitle) && !GenSummaryTable(host, true)) return false;
  host.TemplateSlot(kStatisticsSlot);

  CStatOptions o = ReadStatOptions(host.MeroIniPath());
  g_StatItemsNew = ReadStatItemsNew(host.MeroIniPath());
  CTjCGSheet sheet(host.MainWindow());
  sheet.m_page1.m_strTemplateName = QDir::toNativeSeparators(host.TemplateSlot(kStatisticsSlot));
  sheet.m_page1.m_nCorrelation = o.nCorrelation;
  sheet.m_page1.m_bMarkRejected = o.bMarkRejected;
  sheet.m_page1.m_bMarkInvalid = o.bMarkInvalid;
  sheet.m_page1.m_bFewSamples = o.bFewSamples;
  sheet.m_page2.m_nCorrConfidence = o.nCorrLevelIndex;
  sheet.m_page2.m_nRejectCorrelated = o.nRejectCorrelated;
  sheet.m_page2.m_strCorrelatedLimit = o.strCorrelatedLimit;
  sheet.m_page2.m_nTestConfidence = o.nTestLevelIndex;
  sheet.m_page2.m_nTestSides = o.nTestSides;
  sheet.m_page2.m_nRejectMethod = o.nRejectMethod;
  sheet.m_page2.m_strSigmaLimit = o.strSigmaLimit;
  if (sheet.exec() != QDialog::Accepted) return false;

  const QString path = QDir::fromNativeSeparators(sheet.m_page1.m_strTemplatePath);
  host.TemplateSlot(kStatisticsSlot) = path;
  // The selection and specimens stay those of the last request.
  TableRequest request = host.LastRequest();
  request.docType = kDocTable;
  request.typeName = QStringLiteral("TongJi");
  request.sheetKind = -1;
  request.title = kStatisticsTitle;
  request.templatePath = path;
  host.LastRequest() = request;
  o.nCorrelation = sheet.m_page1.m_nCorrelation;
  o.bMarkRejected = sheet.m_page1.m_bMarkRejected;
  o.bMarkInvalid = sheet.m_page1.m_bMarkInvalid;
  o.bFewSamples = sheet.m_page1.m_bFewSamples;
  o.nCorrLevelIndex = sheet.m_page2.m_nCorrConfidence;
  o.nRejectCorrelated = sheet.m_page2.m_nRejectCorrelated;
  o.strCorrelatedLimit = sheet.m_page2.m_strCorrelatedLimit;
  o.nTestLevelIndex = sheet.m_page2.m_nTestConfidence;
  o.nTestSides = sheet.m_page2.m_nTestSides;
  o.nRejectMethod = sheet.m_page2.m_nRejectMethod;
  o.strSigmaLimit = sheet.m_page2.m_strSigmaLimit;
  o.SetLevelsFromIndexes();
  g_StatOptions = o;
  if (!host.MeroIniPath().isEmpty()) {
    WriteStatOptions(o, host.MeroIniPath());
    WriteStatItemsNew(g_StatItemsNew, host.MeroIniPath());
  }
  if (!CheckTemplateFile(path)) return false;
  CMERODoc* doc = host.NewTableDocument(request);
  if (!doc) return false;
  // A run that failed has said why; its window would show the template's
  // headings as if they were the statistics.
  if (doc->GetTableView() && doc->GetTableView()->FillFailed()) {
    doc->SetModifiedFlag(false);
    if (doc->frame()) doc->frame()->close();
    return false;
  }
  return true;
}

}  // namespace appcommands
