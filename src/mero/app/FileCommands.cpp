// The results program's commands on files and windows: File New, Open and
// Open Template, the printer setup, About, the options sheet, the return to
// the main program, and closing, saving and hiding documents.
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QProcess>

#include "mero/app/AppCommands.h"

#include "common/InstallFolder.h"
#include "common/ProgramMessages.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CRTFDoc.h"
#include "mero/app/CSheetOpt.h"
#include "mero/app/CommandHost.h"
#include "mero/core/MeroGlobals.h"
#include "platform/draw/RtfPrint.h"
#include "platform/ipc/IpcMessage.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

namespace appcommands {

CMERODoc* FileNew(ICommandHost& host) { return host.NewTableDocument(host.LastRequest()); }

void PrintSetup(ICommandHost& host) {
  QPageSetupDialog dlg(OvCurrentPrinter(), host.MainWindow());
  dlg.setWindowTitle(QStringLiteral("打印设置"));
  dlg.exec();
}

void FileOpen(ICommandHost& host) {
  const QString path = ui::getOpenFileName(host.MainWindow(), QStringLiteral("打开"), TableOpenFolder(),
                                           QStringLiteral("成果表格数据文件 (*.grd);;所有文件 (*)"));
  if (!path.isEmpty()) host.OpenDocumentFile(path);
}

void OpenTemplateFile(ICommandHost& host) {
  const QString path = ui::getOpenFileName(host.MainWindow(), QStringLiteral("打开模板"),
                                           common::installPath(QStringLiteral("Template")),
                                           QStringLiteral("表格模板文件 (*.gtm);;所有文件 (*)"));
  if (!path.isEmpty()) host.OpenDocumentFile(path);
}

void ShowAbout(ICommandHost& host) {
  QMessageBox box(host.MainWindow());
  box.setWindowTitle(QStringLiteral("关于成果数据表格"));
  box.setText(QStringLiteral("Orvane土工试验软件 - 成果数据表格\n版本号: %1").arg(g_strMeroVersion));
  box.setIconPixmap(QApplication::windowIcon().pixmap(32, 32));
  box.addButton(QStringLiteral("确定(&O)"), QMessageBox::AcceptRole);
  box.exec();
}

bool EditOptions(ICommandHost& host) {
  OptionsSheetValues v;
  for (int i = 0; i < 12; ++i) v.templates << host.TemplateSlot(i);
  v.nCheckAuto = g_Options.nCheckAuto;
  v.nReportError = g_Options.nReportError;
  v.nTcDispSel = g_Options.nTcDispSel;
  v.nSdnmStandard = g_nSdnmStandard;
  v.nTjTjz = g_Options.nTjTjz;
  v.nCopyHeader = g_Options.nCopyHeader;
  v.dL1 = g_Options.dSnqyjx;
  v.dL2 = g_Options.dYwqyjx;
  v.items = g_StatItems;
  CSheetOpt sheet(v, host.Project().Standard(), host.MainWindow());
  if (sheet.exec() != QDialog::Accepted) return false;
  v = sheet.values();
  for (int i = 0; i < 12; ++i) host.TemplateSlot(i) = v.templates.value(i);
  g_Options.nCheckAuto = v.nCheckAuto;
  g_Options.nReportError = v.nReportError;
  g_Options.nTcDispSel = v.nTcDispSel;
  g_nSdnmStandard = v.nSdnmStandard;
  g_Options.nTjTjz = v.nTjTjz;
  g_Options.nCopyHeader = v.nCopyHeader;
  g_Options.dSnqyjx = v.dL1;
  g_Options.dYwqyjx = v.dL2;
  g_StatItems = v.items;
  const QString mero = QStringLiteral("MERO");
  WriteProfileInt(mero, QStringLiteral("TcDispSel"), v.nTcDispSel);
  WriteProfileInt(mero, QStringLiteral("CheckAuto"), v.nCheckAuto);
  WriteProfileInt(mero, QStringLiteral("ReportError"), v.nReportError);
  WriteProfileInt(mero, QStringLiteral("SDNMGF"), v.nSdnmStandard);
  WriteProfileInt(mero, QStringLiteral("CopyHeader"), v.nCopyHeader);
  WriteProfileInt(QStringLiteral("Create"), QStringLiteral("TJ-TJZ"), v.nTjTjz);
  WriteProfileString(mero, QStringLiteral("SNQYJX"), QString::asprintf("%.2f", v.dL1));
  WriteProfileString(mero, QStringLiteral("YWQYJX"), QString::asprintf("%.2f", v.dL2));
  host.SaveCreateSettings();
  return true;
}

void ReturnToMainProgram() {
  const QString server =
      common::programServerName(g_strPedaFrameClass.isEmpty() ? common::kFrameClass : g_strPedaFrameClass);
  if (ipc::isServerRunning(server)) {
    ipc::sendMessage(server, {common::kMsgActivate, 0, 0}, 5000);
    return;
  }
  // Started directly, not through a shell; a program that cannot start is named with the system's reason.
  QProcess process;
  process.setProgram(common::installPath(QStringLiteral("peda")));
  if (!process.startDetached())
    AfxMessageBox(QStringLiteral("不能启动【土工试验主模块】%1:\n%2")
                      .arg(QDir::toNativeSeparators(process.program()), process.errorString()),
                  MB_ICONSTOP);
}

bool CloseAllDocuments(ICommandHost& host) {
  if (!host.mainFrame()) return true;
  // Each changed document asks its question; Cancel (or a failed save) stops.
  for (QMdiSubWindow* w : host.mainFrame()->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
    auto* frame = qobject_cast<CChildFrame*>(w);
    if (frame && !frame->isClosing() && !frame->close()) return false;
  }
  return true;
}

void SaveAllModified(ICommandHost& host) {
  for (CMERODoc* doc : host.documents())
    if (doc->IsModified()) doc->CanCloseFrame();
  for (CRTFDoc* record : host.rtfDocuments())
    if (record->GetRtfView() && record->GetRtfView()->IsModified()) record->CanCloseFrame();
}

void NewEmptyRecord(ICommandHost& host) { host.NewRtfDocument(host.LastRequest()); }

void HideActiveTable(ICommandHost& host) {
  if (!host.mainFrame()) return;
  if (auto* frame = qobject_cast<CChildFrame*>(host.mainFrame()->mdiArea()->activeSubWindow())) frame->hide();
}

}  // namespace appcommands
