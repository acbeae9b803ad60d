// Importing another laboratory program's summary data (merocmd::ImportSummary): the
// choices of the import dialog, the template read through the table-file
// reader, the data of the clipboard or a text file checked line by line, the
// user asked before the project's summary rows are replaced, those rows and
// the specimens written in one transaction, then the summary table of the
// imported specimens. The status bar says which of these steps runs.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QString>

#include "common/LabTests.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CProgressBar.h"
#include "mero/app/CommandHost.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/core/TableFile.h"
#include "mero/grid/CGridModel.h"
#include "mero/summary/CImportResultsDlg.h"
#include "mero/summary/SummaryImport.h"
#include "platform/ui/MessageBox.h"

namespace appcommands {

bool ImportOtherResults(ICommandHost& host) {
  if (!host.ReadProjectInfo()) return false;
  if (!openProject().IsOpen()) {
    AfxMessageBox(QStringLiteral("请首先启动【土工试验主模块】并新建或打开一个工程，再重试此功能!"));
    return false;
  }
  CImportResultsDlg dlg(host.MainWindow());
  if (dlg.exec() != QDialog::Accepted) return false;

  CProgressBar bar(QStringLiteral("正在读入模板信息..."), 40, 100);
  bar.SetRange(1, 100, 3);
  bar.SetText(QStringLiteral("正在统计数据项目..."));
  QFile file(dlg.m_strTemplate);
  if (!file.open(QIODevice::ReadOnly)) {
    AfxMessageBox(QStringLiteral("模板【%1】不能打开!").arg(dlg.m_strTemplate), MB_ICONSTOP);
    return false;
  }
  TableViewRecord view;
  CTableModel model;
  CGridModel grid;
  if (!ReadTableFile(file.readAll(), &view, &model, &grid)) {
    AfxMessageBox(QStringLiteral("模板【%1】不是完整的表格模板文件!").arg(dlg.m_strTemplate), MB_ICONSTOP);
    return false;
  }
  file.close();

  bar.SetText(QStringLiteral("正在分析模板..."));
  ImportLayout layout;
  QString message;
  if (!ImportLayoutOfTemplate(model, &layout, &message)) {
    AfxMessageBox(message);
    return false;
  }
  bar.SetText(QStringLiteral("正在构造SQL语句..."));
  ImportPlan plan;
  if (!PlanImport(host.ProjectDb(), layout, &plan, &message)) {
    AfxMessageBox(message, MB_ICONSTOP);
    return false;
  }

  bar.SetText(QStringLiteral("分析数据..."));
  QString text;
  if (dlg.m_nSource == 0) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) {
      AfxMessageBox(QStringLiteral("从剪贴板中获取数据时发生了错误!"));
      return false;
    }
    if (!data->hasText()) {
      AfxMessageBox(QStringLiteral("从剪贴板中获取数据时发生了错误!\n请确保剪贴板中是文本数据!"));
      return false;
    }
    text = data->text();
  } else {
    QFile in(dlg.m_strDataFile);
    if (!in.open(QIODevice::ReadOnly)) {
      AfxMessageBox(QStringLiteral("打开数据文件时发生了错误!"));
      return false;
    }
    text = DecodeImportData(in.readAll());
  }
  QVector<ImportRow> rows;
  if (!ReadImportRows(layout, text, &rows, &message)) {
    AfxMessageBox(message);
    return false;
  }

  ImportHooks hooks;
  // Yes replaces the whole summary, written-back edits included: No has the focus.
  hooks.confirmReplace = [](int stored, int lines) {
    return ui::messageBox(kImportReplaceQuestion.arg(stored).arg(lines), QStringLiteral("导入数据"),
                          MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
  };
  // Yes deletes readings: the question names whose and which, and No has the focus.
  hooks.askDuplicates = [](const SpecimenList& existing, const QStringList& kinds) {
    switch (ui::messageBox(ImportDuplicateQuestion(existing, kinds), QStringLiteral("导入数据"),
                           MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2)) {
      case IDYES: return DuplicateAnswer::Yes;
      case IDNO: return DuplicateAnswer::No;
      default: return DuplicateAnswer::Cancel;
    }
  };
  hooks.writing = [&bar] { bar.SetText(QStringLiteral("向数据库中写入数据...")); };
  hooks.lineWritten = [&bar] {
    bar.StepIt();
    PumpWaitingMessages();
  };
  hooks.committing = [&bar] {
    bar.SetText(QStringLiteral("更新数据库...."));
    bar.StepIt();
  };
  ImportOutcome outcome;
  if (!ImportSummaryRows(host.ProjectDb(), openProject().id, plan, rows, hooks, &outcome)) {
    // Answered No or Cancel, or stopped: nothing was changed.
    if (!outcome.message.isEmpty()) AfxMessageBox(outcome.message + QStringLiteral("\n\n数据库没有改变。"), MB_ICONSTOP);
    return false;
  }

  bar.SetText(QStringLiteral("生成汇总表...."));
  bar.StepIt();
  // Summary windows already open show what is stored now.
  RefillSummaryWindows(host, true);
  const labtest::TableKind& summary = *labtest::FindTableKind(common::kSummaryTable);
  host.TemplateSlot(summary.slot) = dlg.m_strTemplate;
  TableRequest request;
  request.docType = kDocTable;
  request.typeName = summary.typeName;
  request.sheetKind = -1;
  request.title = g_strSummaryTitle;
  request.templatePath = dlg.m_strTemplate;
  request.rowsPerPage = 26;
  request.specimens = outcome.specimens;
  host.LastRequest() = request;
  if (CheckTemplateFile(request.templatePath)) host.NewTableDocument(request);
  bar.Clear();

  if (outcome.problems.isEmpty()) {
    AfxMessageBox(kImportDone, MB_ICONINFORMATION);
    return true;
  }
  AfxMessageBox(QStringLiteral("导入了%1个土样,以下数据没有入库:\n\n%2")
                    .arg(outcome.specimens.size())
                    .arg(outcome.problems.join(QStringLiteral("\n\n"))),
                MB_ICONWARNING);
  return false;
}

}  // namespace appcommands
