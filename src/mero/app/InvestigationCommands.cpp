// The application's investigation-table commands: template editing, the
// single tables, the sheets of the in-situ tests, the statistics table with
// its options sheet, opening a project, and the small window commands kept
// beside them (save all changed documents, new record, hide). No menu
// carries them but Ctrl+A; they run by command id.

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>

#include "mero/app/BoreholeChooser.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CGenParamDlg.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CTjCGSheet.h"
#include "mero/app/TableDialogs.h"
#include "mero/core/MeroCommandIds.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/TableFile.h"
#include "mero/summary/CStatOptions.h"
#include "platform/ui/MessageBox.h"

namespace {
const QString kStatisticsTitle = QStringLiteral("物理力学指标统计表");
constexpr int kStatisticsSlot = 1;
const QString kNoProjectOpen = QStringLiteral("请首先启动【数据管理】并打开工程，再重试此功能！");

QString typeName(int slot) { return InvestigationTypeName(slot); }
}  // namespace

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

QString& CMEROApp::TemplateSlot(int slot) {
  while (m_arTemplatePath.size() <= slot) m_arTemplatePath.append(QString());
  return m_arTemplatePath[slot];
}

bool CMEROApp::OnEditInvestigationTemplate(int slot) {
  const QString title = slot == 7 ? QStringLiteral("编辑动力触探试验成果表模板")
                                  : QStringLiteral("编辑%1模板").arg(InvestigationTableTitle(slot));
  if (ActivateOpenTable(title, true)) return false;
  TableRequest request = m_lastRequest;  // the rest stays as the last request had it
  request.docType = kDocTemplate;
  request.typeName = typeName(slot);
  request.title = title;
  request.sheetKind = -1;
  m_lastRequest = request;
  return NewTableDocument(request) != nullptr;
}

bool CMEROApp::HasNoBoreholeData() const {
  QStringList boreholes;
  if (!OpenDbSession(0) || !ParticipatingBoreholes(DbSession(0), g_nProjectId, &boreholes)) return false;
  return boreholes.isEmpty();
}

bool CMEROApp::OnGenInvestigationTable(int slot) {
  const QString title = InvestigationTableTitle(slot);
  if (ActivateOpenTable(title, false)) return false;
  if (slot == 3 && HasNoBoreholeData()) {
    AfxMessageBox(QStringLiteral("由于没有勘探孔原始数据,不能生成勘探点一览表!"));
    return false;
  }
  if (!CheckProjectDataChecked()) return false;
  CGenParamDlg dlg(slot == 4 ? m_pMainFrame : nullptr);
  dlg.m_strTitle = title;
  dlg.m_strTemplateFile = TemplateSlot(slot);
  dlg.m_bShowUndisturbedEnabled = slot == 4 ? 1 : 0;
  dlg.m_bPointsEnabled = slot == 0 || slot == 4 ? 1 : 0;
  dlg.m_bLayoutEnabled = 0;
  if (dlg.exec() != QDialog::Accepted) return false;
  TemplateSlot(slot) = QDir::fromNativeSeparators(dlg.m_strTemplatePath);
  // The selection and specimens stay those of the last request.
  TableRequest request = m_lastRequest;
  request.docType = kDocTable;
  request.typeName = typeName(slot);
  request.sheetKind = -1;
  request.title = title;
  request.templatePath = TemplateSlot(slot);
  m_lastRequest = request;
  if (!CheckTemplateFile(request.templatePath)) return false;
  return NewTableDocument(request) != nullptr;
}

int CMEROApp::OnGenInvestigationSheets(int slot) {
  const QString title = InvestigationTableTitle(slot);
  const bool liquefaction = slot == 11;
  if (liquefaction) {
    if (ActivateOpenTable(title, false)) return 0;
    if (!CheckProjectDataChecked()) return 0;
    // Liquefaction is laid out by borehole only.
    if (g_Options.nHzSelect == 0) g_Options.nHzSelect = 1;
  } else {
    if (!CheckProjectDataChecked()) return 0;
    ReadProjectInfo();
    if (g_nProjectId == -1) {
      AfxMessageBox(kNoProjectOpen);
      return 0;
    }
  }
  CGenParamDlg dlg;
  dlg.m_strTitle = title;
  dlg.m_strTemplateFile = TemplateSlot(slot);
  dlg.m_bShowUndisturbedEnabled = 0;
  dlg.m_bPointsEnabled = 1;
  dlg.m_bLayoutEnabled = 1;
  dlg.m_nInSituKind = slot;
  if (dlg.exec() != QDialog::Accepted) return 0;
  TemplateSlot(slot) = QDir::fromNativeSeparators(dlg.m_strTemplatePath);
  // Each sheet sets its own title and selection; the specimens stay those of the last request.
  TableRequest request = m_lastRequest;
  request.docType = kDocTable;
  request.typeName = typeName(slot);
  request.sheetKind = InvestigationSheetKind(slot);
  request.templatePath = TemplateSlot(slot);
  m_lastRequest = request;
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
    for (const QString& b : g_arChosenBoreholes) {
      titles << title + QLatin1Char('-') + b;
      selections << b;
    }
  }
  int made = 0;
  for (int i = 0; i < titles.size(); ++i) {
    request.title = titles[i];
    request.selection = selections[i];
    m_lastRequest = request;
    // A sheet already open comes to the front and is refilled instead.
    if (!ActivateOpenTable(titles[i], true) && NewTableDocument(request)) ++made;
    if (m_pMainFrame) m_pMainFrame->show();
  }
  return made;
}

bool CMEROApp::OnOpenProject() {
  OpenDbSession(0);
  COpenProjectDlg dlg(DbSession(0));
  dlg.m_strNumber = ProfileString(QStringLiteral("Project"), QStringLiteral("GCBH"), QString());
  if (dlg.exec() != QDialog::Accepted) return false;
  // Each changed document asks first; Cancel keeps everything as it was.
  if (!OnCloseAllDocuments()) return false;
  g_nConfigSet = static_cast<quint8>(dlg.m_nConfigSet & 0xFF);
  g_nProjectId = dlg.m_nProjectId;
  g_strProjectNo = dlg.m_strNumber;
  g_strProjectName = dlg.m_strName;
  WriteProfileString(QStringLiteral("Project"), QStringLiteral("GCBH"), dlg.m_strNumber);
  if (m_pMainFrame) m_pMainFrame->SetProjectPanes(g_strProjectName, g_strProjectNo);
  return true;
}

bool CMEROApp::CheckProjectDataChecked() const {
  if (g_bProjectDataModified != 1) return true;
  AfxMessageBox(QStringLiteral("<%1>工程数据已被修改!\n请回到主模块做数据合法性检查! ").arg(g_strProjectNo), MB_ICONSTOP);
  return false;
}

bool CMEROApp::OnGenStatistics() {
  if (ActivateOpenTable(kStatisticsTitle, false)) return false;
  if (!CheckProjectDataChecked()) return false;
  TemplateSlot(kStatisticsSlot);

  CStatOptions o = ReadStatOptions(m_strMeroIniPath);
  g_StatItemsNew = ReadStatItemsNew(m_strMeroIniPath);
  CTjCGSheet sheet(m_pMainFrame);
  sheet.m_page1.m_strTemplateName = QDir::toNativeSeparators(m_arTemplatePath[kStatisticsSlot]);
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
  m_arTemplatePath[kStatisticsSlot] = path;
  // The selection and specimens stay those of the last request.
  TableRequest request = m_lastRequest;
  request.docType = kDocTable;
  request.typeName = QStringLiteral("TongJi");
  request.sheetKind = -1;
  request.title = kStatisticsTitle;
  request.templatePath = path;
  m_lastRequest = request;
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
  if (!m_strMeroIniPath.isEmpty()) {
    WriteStatOptions(o, m_strMeroIniPath);
    WriteStatItemsNew(g_StatItemsNew, m_strMeroIniPath);
  }
  if (!CheckTemplateFile(path)) return false;
  return NewTableDocument(request) != nullptr;
}

void CMEROApp::OnSaveAllModified() {
  for (CMERODoc* doc : documents())
    if (doc->IsModified()) doc->CanCloseFrame();
}

void CMEROApp::OnNewRtfDocument() { NewRtfDocument(m_lastRequest); }

void CMEROApp::OnHideActiveTable() {
  if (!m_pMainFrame) return;
  if (auto* frame = qobject_cast<CChildFrame*>(m_pMainFrame->mdiArea()->activeSubWindow())) frame->hide();
}
