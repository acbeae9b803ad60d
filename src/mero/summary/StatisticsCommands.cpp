// The application's statistics-table command and the small window
// commands kept beside it (save all changed documents, new record, hide).

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>

#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/MeroGlobals.h"
#include "mero/app/TableFile.h"
#include "mero/summary/CStatOptions.h"
#include "mero/summary/CTjCGSheet.h"
#include "platform/ui/MessageBox.h"

namespace {
const QString kStatisticsTitle = QStringLiteral("物理力学指标统计表");
constexpr int kStatisticsSlot = 1;
}  // namespace

bool CMEROApp::CheckProjectDataChecked() const {
  // Only the value 1 blocks the command; other values of the flag pass without a message.
  if (g_bProjectDataModified != 1) return true;
  AfxMessageBox(QStringLiteral("<%1>工程数据已被修改!\n请回到主模块做数据合法性检查! ").arg(g_strProjectNo), MB_ICONSTOP);
  return false;
}

// True comes back only when a new table document was made. False covers a table already open (it
// is just activated), blocked project data, a cancelled sheet and a template that fails its check.
bool CMEROApp::OnGenStatistics() {
  if (ActivateOpenTable(kStatisticsTitle, false)) return false;
  if (!CheckProjectDataChecked()) return false;
  while (m_arTemplatePath.size() <= kStatisticsSlot) m_arTemplatePath.append(QString());

  CStatOptions o = ReadStatOptions(m_strMeroIniPath);
  // This replaces the global item list before the sheet opens, so the reload stays in force after
  // a cancel. The options wait in the local o and reach g_StatOptions only once the sheet is
  // accepted.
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
  // NewTableDocument takes no arguments, so the request is laid down in these members before the
  // call.
  m_nReqDocType = kDocTable;
  m_strReqTypeName = QStringLiteral("TongJi");
  m_nReqSheetKind = -1;
  m_strReqTitle = kStatisticsTitle;
  m_strReqTemplatePath = path;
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
  // Must run before the copy below, so that g_StatOptions and the ini file both get levels that
  // match the chosen indexes.
  o.SetLevelsFromIndexes();
  g_StatOptions = o;
  if (!m_strMeroIniPath.isEmpty()) {
    WriteStatOptions(o, m_strMeroIniPath);
    WriteStatItemsNew(g_StatItemsNew, m_strMeroIniPath);
  }
  // Tested after the options are stored: a bad template ends the command but keeps the user's
  // choices.
  if (!CheckTemplateFile(path)) return false;
  return NewTableDocument() != nullptr;
}

// Each changed document goes through CanCloseFrame. The result is not used, so a refusal in one
// document does not keep the next from being asked.
void CMEROApp::OnSaveAllModified() {
  for (CMERODoc* doc : documents())
    if (doc->IsModified()) doc->CanCloseFrame();
}

void CMEROApp::OnNewRtfDocument() { NewRtfDocument(); }

void CMEROApp::OnHideActiveTable() {
  if (!m_pMainFrame) return;
  // The cast gives null both when no window is active and when the active one is of another type.
  if (auto* frame = qobject_cast<CChildFrame*>(m_pMainFrame->mdiArea()->activeSubWindow())) frame->hide();
}
