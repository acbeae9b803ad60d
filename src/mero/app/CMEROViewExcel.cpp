// Saving a result table as an Excel workbook (merocmd::SaveAsExcel).
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <algorithm>
#include <cerrno>

#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CProgressBar.h"
#include "mero/app/ExcelExport.h"
#include "mero/core/MeroGlobals.h"
#include "mero/grid/CGridCtrl.h"
#include "platform/draw/RtfPrint.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

namespace {

const QString kTooManyColumns = QStringLiteral("由于成果表格的表列大于256列，无法另存为EXCEL表格!");
const QString kFileInUse = QStringLiteral("您的文件%1正在用excel打开!\n,请关闭后再转换!");
const QString kSaved = QStringLiteral("转换成功,您的文件保存到%1");
const QString kFailed = QStringLiteral("转换失败!");
const QString kCannotWrite = QStringLiteral("无法写入文件%1:\n%2,请换一个文件名或文件夹后再转换!");
// A full disk, a size limit or a failing medium: another name or folder on
// the same disk would not help, so no such advice.
const QString kCannotWriteNoAdvice = QStringLiteral("无法写入文件%1:\n%2");

bool anotherPlaceHelps(const QString& reason) {
  for (int refused : {ENOSPC, EDQUOT, EFBIG, EIO})
    if (reason == ExcelWriteFailureReason(refused)) return false;
  return true;
}
const QString kReplaceQuestion = QStringLiteral("%1 已存在。\n要替换它吗?");
const QString kExcelFilter = QStringLiteral("Excel 工作簿(*.xlsx);;所有文件 (*.*)");
const QString kTextInNumberColumn =
    QStringLiteral("第%1行%2的【%3】【%4】不是数字，没有保存为EXCEL文件。\n请改正后再保存。");

}  // namespace

// The grid columns that show number columns of the table and its data rows
// (not the result rows of the statistics); the stratum and specimen columns
// are named by their texts.
ExcelNumberColumns CMEROView::ExcelNumberColumnsOfTable() const {
  ExcelNumberColumns numbers;
  const CGridModel* g = m_pGrid ? m_pGrid->GetModel() : nullptr;
  if (!g) return numbers;
  numbers.columns.fill(false, g->GetColumnCount());
  for (int k = 1; k < m_Table.m_pKeptIndex.size() && k < numbers.columns.size(); ++k) {
    const int c = m_Table.m_pKeptIndex.at(k);
    const CTableColumn* col = m_Table.Column(c);
    numbers.columns[k] = col && col->m_nDecimals >= 0 && c != m_Table.m_nLayerColumn && c != m_Table.m_nKeyColumn;
  }
  // The summary's columns are stored as numbers (成果数据入库 refuses any
  // other text in them); other tables show ranges and marks there too.
  numbers.onlyNumbers = m_pDocument && m_pDocument->m_strTypeName == QLatin1String("HuiZongBiao");
  const int first = g->GetFixedRowCount();
  const QVector<qint32> kinds = m_Table.m_rowKinds;
  numbers.dataRow = [first, kinds](int row) { return kinds.value(row - first, -1) == -1; };
  if (numbers.onlyNumbers) {
    // What the summary showed each row with when it was read (the row a grid
    // row started as is in its item data, 0 for a row added since): a cell
    // that still shows it holds what the database holds, a lookup column's
    // several values too, and is written as read.
    const QVector<QStringList> read = m_arShownRows;
    numbers.asRead = [g, read](int row, int col) {
      const int origin = static_cast<int>(g->GetItemData(row, 0)) - 1;
      if (origin < 0 || origin >= read.size() || col < 1 || col > read.at(origin).size()) return false;
      return read.at(origin).at(col - 1) == g->GetItemText(row, col);
    };
  }
  return numbers;
}

// The specimen a grid row shows, as "ZK1-1": the summary shows the borehole
// and the specimen number in columns of their own, other tables one key.
QString CMEROView::ExcelSpecimenOfRow(int row) const {
  const CGridModel* g = m_pGrid ? m_pGrid->GetModel() : nullptr;
  if (!g) return QString();
  int zkbh = -1, sybh = -1;
  for (int k = 1; k < m_Table.m_pKeptIndex.size(); ++k) {
    const CTableColumn* col = m_Table.Column(m_Table.m_pKeptIndex.at(k));
    if (!col) continue;
    if (col->m_strKey.compare(QLatin1String("ZKBH"), Qt::CaseInsensitive) == 0) zkbh = k;
    else if (col->m_strKey.compare(QLatin1String("SYBH"), Qt::CaseInsensitive) == 0) sybh = k;
  }
  if (zkbh > 0 && sybh > 0) {
    const QString zk = g->GetItemText(row, zkbh).trimmed(), sy = g->GetItemText(row, sybh).trimmed();
    return zk.isEmpty() && sy.isEmpty() ? QString() : zk + QLatin1Char('-') + sy;
  }
  return m_Table.KeyTextOfRow(row - g->GetFixedRowCount());
}

bool CMEROView::OnSaveAsExcel() {
  if (!m_pGrid) return false;
  const CGridModel& grid = *m_pGrid->GetModel();
  if (grid.GetColumnCount() > kExcelMaxGridColumns) {
    AfxMessageBox(kTooManyColumns);
    return false;
  }
  // A number column never reaches the workbook as text (a value typed with
  // a line break after it, say): the cell is named, as the write-back names it.
  if (int row = 0, column = 0; ExcelTextInNumberColumn(grid, ExcelNumberColumnsOfTable(), &row, &column)) {
    const int m = m_Table.m_pKeptIndex.value(column);
    const CTableColumn* col = m_Table.Column(m);
    const QString key = ExcelSpecimenOfRow(row);
    AfxMessageBox(kTextInNumberColumn.arg(row).arg(key, col ? col->m_strCaption : grid.GetItemText(0, column),
                                                   ExcelQuotedCellText(grid.GetItemText(row, column))),
                  MB_ICONSTOP);
    return false;
  }
  if (!ConfirmGoneSpecimens(QStringLiteral("导出"))) return false;
  QString folder;
  // The workbook goes to the folder of the project whose rows the table shows.
  const QString projectNo = m_pDocument->TableProjectNo();
  if (!ExcelOutputFolder(projectNo, &folder)) return false;
  QString path = ui::getSaveFileName(this, QStringLiteral("另存为"), folder + ExcelDefaultName(m_pDocument->m_strTitle),
                                     kExcelFilter);
  if (path.isEmpty()) return false;
  // The workbook is an .xlsx file: a name without a suffix gets it, and the
  // old suffix .xls, which would announce another format, becomes it.
  // The file dialog asked about the name as typed, not about the one the
  // workbook gets: an existing file of that name is replaced only on a yes.
  const QString suffix = QFileInfo(path).suffix();
  const bool renamed = suffix.isEmpty() || suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0;
  if (suffix.isEmpty()) path += QStringLiteral(".xlsx");
  else if (renamed) path = path.chopped(3) + QStringLiteral("xlsx");
  const QString shown = QDir::toNativeSeparators(path);
  if (ExcelTargetInUse(path)) {
    AfxMessageBox(kFileInUse.arg(shown));
    return false;
  }
  if (renamed && QFileInfo::exists(path) &&
      AfxMessageBox(kReplaceQuestion.arg(shown), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
    return false;

  // The workbook prints as the table does: its print title, options,
  // margins and the paper and orientation of the print set-up.
  SetupPrintHeader();
  ExcelPageSetup page;
  const QPageLayout printer = OvCurrentPrinter()->pageLayout();
  page.pageSize = printer.pageSize();
  page.orientation = printer.orientation();
  page.options = m_pGrid->GetPrintOptions();
  page.title = m_pGrid->GetPrintTitle();
  page.headerFace = m_pGrid->TextSettings().strHeaderFaceName;
  page.headerPointSize = m_pGrid->TextSettings().fHeaderPointSize;
  page.screenDpiX = logicalDpiX();

  ExcelResult result;
  QString reason;
  {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CProgressBar bar(QStringLiteral("正在准备表格数据......"), 40, 60);
    int phase = 0;
    const int rows = grid.GetRowCount();
    result = ExportGridToExcel(grid, path, page, [&](int now, int) {
      if (now != phase) {
        phase = now;
        if (now == 1) {
          bar.SetText(QStringLiteral("正在给单元格赋值......"));
          bar.SetRange(1, std::max(rows / 5, 1), 1);
        } else {
          bar.SetText(QStringLiteral("正在合并单元格......"));
          bar.SetRange(1, std::max(rows, 1), 1);
        }
      }
      if (now > 0) bar.StepIt();
      PumpWaitingMessages();
    }, &reason);
    QGuiApplication::restoreOverrideCursor();
  }
  switch (result) {
    case ExcelResult::Saved: AfxMessageBox(kSaved.arg(shown), MB_OK | MB_ICONINFORMATION); return true;
    case ExcelResult::TargetInUse: AfxMessageBox(kFileInUse.arg(shown)); return false;
    case ExcelResult::TooManyColumns: AfxMessageBox(kTooManyColumns); return false;
    case ExcelResult::CannotWrite:
      AfxMessageBox((anotherPlaceHelps(reason) ? kCannotWrite : kCannotWriteNoAdvice).arg(shown, reason),
                    MB_OK | MB_ICONERROR);
      return false;
    case ExcelResult::Failed: break;
  }
  AfxMessageBox(reason.isEmpty() ? kFailed : kFailed + QLatin1Char('\n') + reason, MB_OK | MB_ICONERROR);
  return false;
}
