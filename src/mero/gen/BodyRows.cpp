/*
 * Puts a table model's rows into the grid below its header and then shapes them. Filling sizes the
 * grid and writes text, colours and fonts; merging joins cells down a column where the borehole or
 * specimen keys repeat; the last step sets heights and fonts for record tables. Grid row H + i
 * shows model row i, and grid column c from 1 up shows the model column that m_pKeptIndex gives
 * for c. Filling has to come first, because the later steps rely on the row counts and the column
 * index it sets up.
 */
#include "mero/gen/BodyRows.h"

#include <cmath>

#include "mero/core/CTableModel.h"
#include "mero/grid/CGridModel.h"

namespace {

// Colours are 0x00BBGGRR with red in the low byte, so 0x00FF0000 is blue.
constexpr quint32 kBodyRowBlue = 0x00FF0000;
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kLightYellow = 0x0080F5F5;  // RGB(245,245,128)

// Columns count from 1 and rows from 0. A row past the stored values reads as an empty text, which
// the key comparisons treat like any other value.
QString valueAt(const CTableModel& model, int column, int row) {
  const CTableColumn* c = model.Column(column);
  if (!c || row < 0 || row >= c->m_values.size()) return QString();
  return c->m_values.at(row);
}

}  // namespace

// A negative lfHeight asks for character height, not cell height: 10.5 points at 96 dpi give 105 *
// 96 / 720 = 14, stored as -14.
GridLogFont PointLogFont(const QString& face, float points, int dpiY) {
  GridLogFont f;
  f.lfFaceName = face;
  const int tenths = static_cast<int>(points * 10.0f);
  f.lfHeight = -static_cast<qint32>(std::lround(tenths * dpiY / 720.0));
  return f;
}

// Seven millimetres in pixels, rounded down: at 96 dpi, 672 / 25.4 = 26.46 gives 26.
int BodyRowHeight(int dpiY) { return static_cast<int>(std::trunc(std::trunc(dpiY * 7.0) / 25.4)); }

void FillBodyRows(CGridModel* grid, CTableModel* model, int headerRows, const BodyRowOptions& o,
                  const GridLogFont& bodyFont) {
  const int H = headerRows;
  grid->SetTextColour(kBlack);
  grid->SetFixedRowCount(H);
  // Must run before the kept count and m_pKeptIndex are read below.
  model->BuildColumnIndex();
  int n = model->m_nKeptColumns;
  // With 8 grid columns and 10 kept ones, n becomes 7, the last grid column; the kept columns
  // after it are not shown.
  if (grid->GetColumnCount() < n) n = grid->GetColumnCount() - 1;
  grid->SetRowCount(model->m_nRows + H);
  const bool tongJi = o.strTypeName == QLatin1String("TongJi") && o.strTitle == QStringLiteral("物理力学指标统计表");
  const bool list = o.strTypeName == QLatin1String("MuLu");
  for (int i = 0; i < model->m_nRows; ++i) {
    const int r = H + i;
    for (int c = 1; c <= n; ++c) {
      const int m = model->m_pKeptIndex.value(c);
      const CTableColumn* col = model->Column(m);
      if (!col) continue;
      QString t;
      quint8 f = 0;
      col->GetValue(i, t, f);
      // The bar is added before the star further down, so a cell with both starts with "*|".
      if (o.nTcDispSel == 0 && (m == model->m_nLayerColumn || col->m_strKey == QLatin1String("TCBH")))
        t.prepend(QLatin1Char('|'));
      if (f == 1) {
        grid->SetItemBkColour(r, c, kBodyRowBlue);
        grid->SetItemFgColour(r, c, kWhite);
      } else if (f == 2) {
        grid->SetItemFgColour(r, c, kRed);
      } else if (f == 3) {
        grid->SetItemBkColour(r, c, kBodyRowBlue);
        grid->SetItemFgColour(r, c, kRed);
      }
      grid->SetItemFont(r, c, bodyFont);
      if (tongJi && (f == 1 || f == 3) && o.bMarkInvalid == 1) t.prepend(QLatin1Char('*'));
      grid->SetItemText(r, c, t);
      if (list && col->m_nKind == 1) grid->SetItemFormat(r, c, 0);
    }
  }
  // Rejected raw values of the statistics table.
  if (!tongJi || (!o.bShowRejected && !o.bMarkInvalid) || !o.isRejected) return;
  // isRejected identifies a value by model column, layer text and key text, so both key columns
  // are needed.
  if (model->m_nLayerColumn < 0 || model->m_nKeyColumn < 0) return;
  for (int i = 0; i < model->m_nRows; ++i) {
    // Rows of any other kind keep what the first pass gave them.
    if (model->m_rowKinds.value(i) != -1) continue;
    const int r = H + i;
    // Read from the model, since the grid's text may already carry a bar or star.
    const QString k1 = valueAt(*model, model->m_nLayerColumn, i);
    const QString k2 = valueAt(*model, model->m_nKeyColumn, i);
    for (int c = 1; c <= n; ++c) {
      const int m = model->m_pKeptIndex.value(c);
      const CTableColumn* col = model->Column(m);
      if (!col || !col->m_nKept || grid->GetItemText(r, c).isEmpty()) continue;
      if (!o.isRejected(m, k1, k2)) continue;
      if (o.bShowRejected == 1) {
        grid->SetItemBkColour(r, c, kLightYellow);
        grid->SetItemFgColour(r, c, kBlack);
      }
      if (o.bMarkInvalid == 1) grid->SetItemText(r, c, QLatin1Char('*') + grid->GetItemText(r, c));
    }
  }
}

// `column` is a grid column, the keys are model columns. With H = 4 and keys A A A B B, the change
// at row 7 merges rows 4 to 6, and the last row merges 7 to 8. A run of one row stays unmerged,
// and neighbouring rows whose keys are all empty count as one run.
void MergeColumnByKeys(CGridModel* grid, const CTableModel& model, int headerRows, int column, int key1, int key2,
                       int key3) {
  // A key not given repeats the one before it, so one comparison serves one, two or three keys.
  if (key2 == -1) key2 = key1;
  if (key3 == -1) key3 = key2;
  const int H = headerRows;
  const int last = H + model.m_nRows - 1;
  int s = H;
  QString p1, p2, p3;
  for (int r = H; r <= last; ++r) {
    const int i = r - H;
    const QString c1 = valueAt(model, key1, i), c2 = valueAt(model, key2, i), c3 = valueAt(model, key3, i);
    if (c1 != p1 || c2 != p2 || c3 != p3) {
      if (r - s >= 2) grid->MergeCells(s, column, r - 1, column);
      s = r;
    }
    // No key change follows the last run, so the last row closes it.
    if (r == last && r - s >= 1) grid->MergeCells(s, column, r, column);
    p1 = c1;
    p2 = c2;
    p3 = c3;
  }
}

void MergeBodyColumns(CGridModel* grid, CTableModel* model, int headerRows, const QString& typeName, int rowHeight) {
  const int H = headerRows;
  QString third;
  if (typeName == QLatin1String("GJHSL")) third = QStringLiteral("HSL_SYQH");
  else if (typeName == QLatin1String("WCKY")) third = QStringLiteral("WC_TYLX");
  int zkbh = -1, sybh = -1, thirdCol = -1, matches = 0;
  // The scan stops at the first other column after three hits; until then a repeated key takes its
  // later position.
  for (int m = 1; m <= model->m_nColumns; ++m) {
    const QString& key = model->Column(m)->m_strKey;
    bool hit = false;
    if (key == QLatin1String("ZKBH")) {
      zkbh = m;
      hit = true;
    } else if (key == QLatin1String("SYBH")) {
      sybh = m;
      hit = true;
    } else if (!third.isEmpty() && key == third) {
      thirdCol = m;
      hit = true;
    }
    if (hit) ++matches;
    else if (matches >= 3) break;
  }
  const int bound = model->CountBoundColumns();
  for (int c = 1; c <= bound; ++c) {
    const int m = model->m_pKeptIndex.value(c);
    const CTableColumn* col = model->Column(m);
    if (!col || !col->m_nKept) continue;
    switch (col->m_nMergeMode) {
      case 1:
        if (zkbh > 0) MergeColumnByKeys(grid, *model, H, c, zkbh, -1, -1);
        break;
      case 2:
        if (zkbh > 0) MergeColumnByKeys(grid, *model, H, c, zkbh, sybh, -1);
        break;
      case 3:
        // Without a third key column thirdCol is still -1, and the merge falls back to borehole
        // and specimen.
        if (zkbh > 0) MergeColumnByKeys(grid, *model, H, c, zkbh, sybh, thirdCol);
        break;
      case 4:
        // Merges by the values of the first column with this key, normally the column itself,
        // without regard to the borehole: equal neighbours join even across two boreholes.
        for (int k = 1; k <= model->m_nColumns; ++k) {
          if (model->Column(k)->m_strKey == col->m_strKey) {
            MergeColumnByKeys(grid, *model, H, c, k, -1, -1);
            break;
          }
        }
        break;
      default:
        break;
    }
  }
  if (typeName == QLatin1String("GJHSL") || typeName == QLatin1String("GuJie")) {
    const bool before = typeName == QLatin1String("GJHSL");
    const QString yes = before ? QStringLiteral("试验前") : QStringLiteral("回弹");
    const QString no = before ? QStringLiteral("试验后") : QStringLiteral("不回弹");
    // The first body row decides: the first column reading true or false there is translated down
    // to the last row, and the search ends with it.
    const int first = grid->GetFixedRowCount();
    for (int c = 0; c < grid->GetColumnCount(); ++c) {
      const QString t = grid->GetItemText(first, c);
      if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0 &&
          t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
        continue;
      for (int r = first; r < grid->GetRowCount(); ++r) {
        const QString v = grid->GetItemText(r, c);
        if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) grid->SetItemText(r, c, yes);
        else if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) grid->SetItemText(r, c, no);
      }
      break;
    }
  }
  for (int r = H; r < grid->GetRowCount(); ++r) grid->SetRowHeight(r, rowHeight);
}

// Takes the header and body ranges from the grid, so its row counts must be final. With 4 fixed
// rows, rows 1 to 3 get the head font and rows from 4 the body font; row 0 and column 0 keep
// theirs.
void ApplyRecordFonts(CGridModel* grid, int rowHeight, const GridLogFont& headFont, const GridLogFont& bodyFont) {
  const int fixed = grid->GetFixedRowCount();
  const int rows = grid->GetRowCount();
  const int cols = grid->GetColumnCount();
  for (int r = fixed; r < rows; ++r) grid->SetRowHeight(r, rowHeight);
  for (int r = 1; r < fixed; ++r)
    for (int c = 1; c < cols; ++c) grid->SetItemFont(r, c, headFont);
  for (int r = fixed; r < rows; ++r)
    for (int c = 1; c < cols; ++c) grid->SetItemFont(r, c, bodyFont);
}
