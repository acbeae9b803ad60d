// The investigation-program export as the command runs it: summary check,
// options dialog, output folder, save dialog, collection under the wait
// dialog, and the file.

#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QString>
#include <QWidget>

#include "common/SummaryEdits.h"
#include "common/SummaryRebuild.h"
#include "common/TableCodes.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/ResultsRequest.h"
#include "peda/core/SharedRoutines.h"
#include "peda/interface/CDlgInterfaceType.h"
#include "peda/interface/CInvestigationExport.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

// Runs one export from start to end; a failed check or a declined dialog returns at once. The
// dialogs come before CollectData(), so a cancel ends the run before collection, though the folder
// made for the save dialog stays. CollectData() gives its outcome through members: its messages go
// out first, and WriteFile() is reached only when both read-failure texts are empty.
void CInvestigationExport::Export() {
  QWidget* parent = hasFormHost() ? formHost().MainWindow() : nullptr;
  {
    CADORecordset rs;
    if (!open(rs, false, QStringLiteral("SELECT ZKBH,SYBH FROM ShiYangHZ WHERE GCSY = ? LIMIT 1")) || rs.IsEOF()) {
      AfxMessageBox(QStringLiteral("请先在成果表格程序中生成土工试验汇总表，\n然后再执行本命令！"));
      return;
    }
  }
  if (StaleSummaryToBeMadeAgain()) return;
  CDlgInterfaceType dlg(parent);
  if (dlg.exec() != QDialog::Accepted) return;
  m_nKanchaType = dlg.m_nKanchaType;
  m_nKFNullTo0 = dlg.m_nKFNullTo0;

  // A project number of "-1" counts as no number, so the file name and the folder are formed
  // without one.
  const QString number = formHost().Project().number == QStringLiteral("-1") ? QString() : formHost().Project().number;
  const QString name = DefaultFileName(number, QDateTime::currentDateTime());
  const QString folder = OutputFolder(hasFormHost() ? formHost().GetAppDir() : QDir::currentPath(), number);
  if (!QDir().mkpath(folder)) {
    AfxMessageBox(QStringLiteral("不能新建目录."));
    return;
  }
  // The chooser asks before it replaces a file.
  QString path = ui::getSaveFileName(parent, QStringLiteral("生成Orvane勘察接口"), folder + name,
                                     QStringLiteral("Orvane勘察接口文件(*.txt);;所有文件 (*.*)"));
  if (path.isEmpty()) return;

  ShowWaitDialog();
  // Set for the length of CollectData() only and cleared before the wait dialog closes, so that no
  // later call writes to a closed dialog.
  m_onSection = [](const QString& text) {
    SetWaitText(text);
    PumpMessages();
  };
  CollectData();
  m_onSection = nullptr;
  CloseWaitDialog();
  for (const QString& m : m_messages) OutputMessage(m);
  if (!m_strReadFailure.isEmpty()) {
    AfxMessageBox(QStringLiteral("读取工程数据时出错,接口文件没有生成:\n%1").arg(m_strReadFailure), MB_ICONSTOP);
    return;
  }
  if (!m_strConfigReadFailure.isEmpty()) {
    AfxMessageBox(QStringLiteral("读取配置数据时出错,接口文件没有生成:\n%1").arg(m_strConfigReadFailure), MB_ICONSTOP);
    return;
  }

  QString error;
  bool lossy = false;
  if (!WriteFile(path, &error, &lossy)) {
    AfxMessageBox(error);
    return;
  }
  if (lossy) OutputMessage(QStringLiteral("接口文件中有不能用GBK编码表示的文字,已写为\"?\"!"));
  OutputMessage(QStringLiteral("Orvane勘察接口文件：") + QDir::toNativeSeparators(path) + QStringLiteral("生成完毕!"));
}

// True only when the user chose to have the summary made again, which ends this export. A
// comparison that fails, a summary without stale results and a "no" all return false, and the
// export goes on with the summary as stored.
bool CInvestigationExport::StaleSummaryToBeMadeAgain() {
  QVector<SummaryLoss> stale;
  QString error;
  if (!StaleSummaryResults(*m_pProject, m_nProjectId, &stale, &error)) {
    OutputMessage(QStringLiteral("无法核对土工试验汇总表与试验结果:%1").arg(error));
    return false;
  }
  if (stale.isEmpty()) return false;
  QSet<QString> specimens;
  // Several changed results of one specimen make one key: three results of two specimens are asked
  // about as 2 and 3.
  for (const SummaryLoss& l : stale) specimens.insert(NoCaseSpecimenKey(l.zkbh, l.sybh));
  const QString lines = StaleSummaryLines(stale, SummaryColumnNames(*m_pConfig));
  // The result lines are filled in last, so that a "%1" within them is not taken for a place
  // marker.
  const QString question =
      QStringLiteral("土工试验汇总表生成之后，%1个试样的%2个试验结果已改变，汇总表中仍是原来的数据(汇总表 → 试验结果)：\n%3\n\n"
                     "接口文件的成果取自汇总表。是否先重新生成土工试验汇总表?\n"
                     "'是'在成果表格程序中重新生成汇总表(本次不导出，生成后请再导出)，'否'按汇总表现有数据导出")
          .arg(specimens.size())
          .arg(stale.size())
          .arg(lines);
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
    OutputMessage(QStringLiteral("接口文件没有生成:请在土工试验汇总表重新生成之后再导出。"));
    AskResultsProgram(common::kSummaryTable);
    return true;
  }
  OutputMessage(QStringLiteral("接口文件按汇总表现有数据导出，其中以下试验结果不是试验的现有结果：\n%1").arg(lines));
  return false;
}
