#include "mero/gen/TemplateBuilder.h"

#include <cmath>
#include <vector>

#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/grid/CGridModel.h"

namespace {

constexpr quint32 kTemplateTextBlue = 0x00FF0000;  // RGB(0,0,255) as the grid stores colours

// The C library's decimal conversion: optional blanks and sign, leading digits.
int atoiText(const QString& text) {
  int i = 0;
  const int n = static_cast<int>(text.size());
  while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t'))) ++i;
  bool neg = false;
  if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) neg = text.at(i++) == QLatin1Char('-');
  qint64 v = 0;
  while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9') && v < 100000000)
    v = v * 10 + (text.at(i++).unicode() - '0');
  return static_cast<int>(neg ? -v : v);
}

void setupHeaderRows(CGridModel* grid, int titleRowHeight) {
  grid->SetColumnWidth(0, 30);
  grid->SetRowHeight(0, 25);
  grid->SetRowHeight(1, 20);
  grid->SetRowHeight(2, titleRowHeight);
  grid->SetRowHeight(3, 20);
  grid->SetTextColour(kTemplateTextBlue);
}

// Rows 1 and 2 (group and title, or the title over both) and the key in row 3.
void writeHeaderCells(CGridModel* grid, int c, const CTableColumn& col) {
  if (IsGroupNumber(col.m_nGroup)) {
    grid->SetItemText(1, c, GroupName(col.m_nGroup));
    grid->SetItemText(2, c, col.m_strCaption);
  } else {
    grid->SetItemText(1, c, col.m_strCaption);
    grid->SetItemText(2, c, col.m_strCaption);
    grid->MergeCells(1, c, 2, c);
  }
  grid->SetItemText(3, c, col.m_strKey);
}

}  // namespace

int PixelsToMm(int pixels, int dpi) {
  if (dpi <= 0) return 0;
  return static_cast<int>(std::trunc(pixels / (dpi / 25.4)));
}

int MmToPixels(int mm, int dpi) { return static_cast<int>(std::trunc(mm * (dpi / 25.4))); }

void MergeRowRuns(CGridModel* grid, int row) {
  const int n = grid->GetColumnCount();
  int s = 1;
  QString p;
  for (int c = 1; c <= n - 1; ++c) {
    const QString t = grid->GetItemText(row, c);
    if (t != p) {
      if (c - s >= 2) grid->MergeCells(row, s, row, c - 1);
      s = c;
    }
    p = t;
  }
}

bool BuildTemplateColumns(const QString& typeName, const ReportDefinitions& defs, int dpiX, CGridModel* grid,
                          CTableModel* model, int* pTitleRowHeight, const TemplateProgress& progress) {
  auto phase = [&progress](const char* text, int steps) {
    if (progress.phase) progress.phase(QString::fromUtf8(text), steps);
  };
  phase("打开数据表...", 0);
  grid->SetRowCount(4);
  grid->SetColumnCount(2);
  HeaderDef header;
  if (!defs.ReadHeader(typeName, &header)) return false;
  *pTitleRowHeight = header.nTitleHeight >= 1 ? header.nTitleHeight : 100;
  setupHeaderRows(grid, *pTitleRowHeight);

  phase("准备列数据...", 0);
  const QString keys = header.strKeys;
  QString widths = header.strWidths;
  const int n = CountListItems(keys);
  if (widths.isEmpty() && n > 0) {
    QStringList fifty;
    for (int i = 0; i < n; ++i) fifty << QStringLiteral("50");
    widths = fifty.join(QLatin1Char(','));
  }
  phase("读取列数据", n);
  grid->SetColumnCount(n + 2);
  model->SetColumnCount(n);
  model->m_strTableKind = typeName;

  int c = 1;
  int widthPos = 0;
  int pos = 0;
  QString key;
  while ((pos = GetNextListItem(pos, keys, &key)) > 0) {
    ColumnDef def;
    if (!defs.ReadColumn(key, &def)) continue;
    CTableColumn* col = model->Column(c);
    ApplyColumnDef(def, typeName, col);
    writeHeaderCells(grid, c, *col);
    int width = 40;
    QString item;
    if (widthPos >= 0) {
      const int next = GetNextListItem(widthPos, widths, &item);
      if (next > 0) {
        width = atoiText(item);
        widthPos = next;
      } else {
        widthPos = -1;
      }
    }
    grid->SetColumnWidth(c, width);
    col->m_nWidthMm = PixelsToMm(width, dpiX);
    ++c;
    if (progress.step) progress.step();
  }
  grid->MergeCells(1, c, 2, c);
  MergeRowRuns(grid, 1);
  model->BuildColumnIndex();
  return true;
}

void RebuildTemplateColumns(CGridModel* grid, CTableModel* model, const QVector<quint16>& order,
                            const QByteArray& kept, bool takeTitles, int dpiX, int* pTitleRowHeight,
                            const TemplateProgress& progress) {
  const int n = model->m_nColumns;
  if (progress.phase) progress.phase(QString::fromUtf8("读取列数据"), n);
  std::vector<CTableColumn> copy(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) copy[static_cast<size_t>(i)] = *model->Column(i);
  // A column shown now keeps its width in pixels: its width in whole
  // millimetres, turned back into pixels, would come out narrower.
  std::vector<int> shownWidth(static_cast<size_t>(n) + 1, -1);
  for (int i = 1, k = 1; i <= n; ++i)
    if (copy[static_cast<size_t>(i)].m_nKept && k < grid->GetColumnCount()) shownWidth[static_cast<size_t>(i)] = grid->GetColumnWidth(k++);
  if (takeTitles) {
    int hidden = 0;
    for (int i = 1; i <= n; ++i) {
      CTableColumn& d = copy[static_cast<size_t>(i)];
      if (!d.m_nKept) {
        ++hidden;
        continue;
      }
      d.m_strCaption = grid->GetItemText(d.m_nGroup > 0 ? 2 : 1, i - hidden);
    }
  }
  const int m = std::min<int>(n, std::min<int>(static_cast<int>(order.size()), static_cast<int>(kept.size())));
  std::vector<CTableColumn> ordered = copy;
  std::vector<int> orderedWidth = shownWidth;
  for (int p = 0; p < m; ++p) {
    const int from = order.at(p) + 1;
    if (from < 1 || from > n) continue;
    CTableColumn d = copy[static_cast<size_t>(from)];
    d.m_nKept = static_cast<quint8>(kept.at(p));
    ordered[static_cast<size_t>(p) + 1] = d;
    orderedWidth[static_cast<size_t>(p) + 1] = shownWidth[static_cast<size_t>(from)];
  }
  for (int i = 1; i <= n; ++i) *model->Column(i) = ordered[static_cast<size_t>(i)];

  *pTitleRowHeight = grid->GetRowHeight(2);
  grid->DeleteAllItems();
  grid->SetRowCount(4);
  grid->SetColumnCount(model->CountBoundColumns() + 2);
  grid->SetFixedRowCount(1);
  grid->SetFixedColumnCount(1);
  setupHeaderRows(grid, *pTitleRowHeight);
  int c = 1;
  for (int i = 1; i <= n; ++i) {
    const CTableColumn* d = model->Column(i);
    if (!d->m_nKept) continue;
    writeHeaderCells(grid, c, *d);
    const int shown = orderedWidth[static_cast<size_t>(i)];
    grid->SetColumnWidth(c, shown >= 0 ? shown : MmToPixels(d->m_nWidthMm, dpiX));
    ++c;
    if (progress.step) progress.step();
  }
  grid->MergeCells(1, c, 2, c);
  MergeRowRuns(grid, 1);
  model->BuildColumnIndex();
}
