/*
 * Lays out a ruled table from stored row heights and column widths and sends its lines and
 * marked-up text to the target drawing. Create sizes the two lists, the setters fill them, and the
 * drawing methods find positions by summing sizes from the origin. Cell text is cut into lines by
 * SplitLines, then into runs by SplitRuns, which DrawRichText places. GetTextWidth and
 * DrawRichText advance by the same rules and have to change together. Without a target nothing is
 * drawn.
 */
#include "peda/results/CDxfTable.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/Dxf.h"

namespace {

bool isMarker(QChar c) {
  return c == QLatin1Char('!') || c == QLatin1Char('@') || c == QLatin1Char('$') || c == QLatin1Char('#') ||
         c == QLatin1Char('^');
}

}  // namespace

void CDxfTable::Create(int rows, int cols) {
  m_nRows = std::max(rows, 0);
  m_nCols = std::max(cols, 0);
  // Sizes start at 0 (never undefined): a caller that forgets one draws a
  // degenerate line instead of garbage.
  m_rowHeights.assign(size_t(m_nRows), 0.0f);
  m_colWidths.assign(size_t(m_nCols), 0.0f);
}

void CDxfTable::Clear() {
  // The row and column counts stay, but inRow and inCol also test the list sizes, so the setters
  // and cell text ignore the table until Create runs again.
  m_rowHeights.clear();
  m_colWidths.clear();
}

void CDxfTable::SetRowHeight(int row, float height) {
  if (inRow(row)) m_rowHeights[size_t(row)] = std::max(height, 0.0f);
}

void CDxfTable::SetAllRowHeights(float height) {
  for (float& h : m_rowHeights) h = std::max(height, 0.0f);
}

void CDxfTable::LoadRowHeights(const float* heights, int count) {
  // A null array changes nothing and surplus values are dropped; rows past count keep their
  // height. Values are stored as given, without the lower limit of SetRowHeight.
  for (int i = 0; heights && i < count && inRow(i); ++i) m_rowHeights[size_t(i)] = heights[i];
}

void CDxfTable::SetColWidth(int col, float width) {
  if (inCol(col)) m_colWidths[size_t(col)] = std::max(width, 0.0f);
}

void CDxfTable::SetAllColWidths(float width) {
  for (float& w : m_colWidths) w = std::max(width, 0.0f);
}

void CDxfTable::LoadColWidths(const float* widths, int count) {
  for (int i = 0; widths && i < count && inCol(i); ++i) m_colWidths[size_t(i)] = widths[i];
}

void CDxfTable::GetRowHeight(int row, float& height) const { height = inRow(row) ? m_rowHeights[size_t(row)] : 0.0f; }

void CDxfTable::GetColWidth(int col, float& width) const { width = inCol(col) ? m_colWidths[size_t(col)] : 0.0f; }

// An index past the table stops at its edge, so col equal to the column count yields the right
// border. With origin (10, 200), rows of 8 and columns of 20 and 30, cell (1, 1) starts at (30,
// 192).
void CDxfTable::GetCellPos(int row, int col, float& x, float& y) const {
  x = m_fOriginX;
  y = m_fOriginY;
  for (int j = 0; j < col && inCol(j); ++j) x += m_colWidths[size_t(j)];
  for (int i = 0; i < row && inRow(i); ++i) y -= m_rowHeights[size_t(i)];
}

float CDxfTable::TotalWidth() const {
  float w = 0.0f;
  for (float v : m_colWidths) w += v;
  return w;
}

float CDxfTable::TotalHeight() const {
  float h = 0.0f;
  for (float v : m_rowHeights) h += v;
  return h;
}

void CDxfTable::GetTotalWidth(float& width) const { width = TotalWidth(); }
void CDxfTable::GetTotalHeight(float& height) const { height = TotalHeight(); }

void CDxfTable::DrawLines() const {
  if (!m_pDxf) return;
  const float w = TotalWidth(), h = TotalHeight();
  float y = m_fOriginY;
  for (int i = 0; i <= m_nRows; ++i) {
    m_pDxf->Draw_Line(m_fOriginX, y, m_fOriginX + w, y, 1.0f);
    if (inRow(i)) y -= m_rowHeights[size_t(i)];
  }
  float x = m_fOriginX;
  for (int j = 0; j <= m_nCols; ++j) {
    m_pDxf->Draw_Line(x, m_fOriginY, x, m_fOriginY - h, 1.0f);
    if (inCol(j)) x += m_colWidths[size_t(j)];
  }
}

void CDxfTable::DrawCellText(int row, int col, const QString& text, float h, const QString& align) const {
  if (!inRow(row) || !inCol(col) || text.isEmpty()) return;
  float x = 0.0f, top = 0.0f;
  GetCellPos(row, col, x, top);
  QStringList lines;
  if (!SplitLines(text, QLatin1Char('\n'), lines)) return;
  const float cellH = m_rowHeights[size_t(row)], cellW = m_colWidths[size_t(col)];
  // Two lines in a cell 12 high get bands of 6, the second starting 6 below the top. An empty line
  // in the middle keeps its band.
  const float band = cellH / float(lines.size());
  for (int k = 0; k < lines.size(); ++k) DrawRichText(x, top - float(k) * band, cellW, band, lines[k], h, align);
}

bool CDxfTable::SplitLines(const QString& text, QChar separator, QStringList& lines) {
  lines.clear();
  // Trimming first removes outer line feeds, so they add no empty lines to a cell.
  QString rest = text.trimmed();
  if (rest.isEmpty()) return false;
  for (;;) {
    const int at = rest.indexOf(separator);
    if (at < 0) {
      lines.append(rest);
      break;
    }
    lines.append(rest.left(at).trimmed());
    rest = rest.mid(at + 1);
  }
  return true;
}

void CDxfTable::SplitRuns(const QString& text, QStringList& runs) {
  runs.clear();
  QString piece;
  for (const QChar c : text) {
    if (isMarker(c)) {
      // The piece is appended even when empty, so texts and markers alternate: "!a$b" gives "",
      // "!", "a", "$", "b". Only a marker at the very end has no text after it, which is why the
      // readers stop before the last run.
      runs.append(piece);
      piece.clear();
      runs.append(QString(c));
    } else {
      piece += c;
    }
  }
  if (!piece.isEmpty()) runs.append(piece);
}

double CDxfTable::runWidth(const QString& run, double h) const {
  if (m_measure) return m_measure(run, h);
  if (!m_pDxf) return 0.0;
  return m_pDxf->GetTextWidth(run, h, 0.75, QStringLiteral("Songti"));
}

double CDxfTable::GetTextWidth(const QString& text, float h) const {
  QStringList runs;
  SplitRuns(text, runs);
  // p is the widest script since the last normal run, and f tells that a second-level script was
  // met, which reserves twice that width. With measured widths 8, 3 and 2, "!a$b^c" gives 8 + 2 *
  // 3 = 14.
  double t = 0.0, p = 0.0;
  bool f = false;
  const int n = int(runs.size());
  for (int i = 0; i < n - 1; ++i) {
    if (runs[i] == QLatin1String("!")) {
      t += f ? 2 * p : p;
      ++i;
      t += runWidth(runs[i], h);
      p = 0.0;
      f = false;
    }
    if (i >= n - 1) break;
    const QString& r = runs[i];
    if (r == QLatin1String("@") || r == QLatin1String("$")) {
      ++i;
      p = std::max(p, runWidth(runs[i], 0.7 * h));
    } else if (r == QLatin1String("#") || r == QLatin1String("^")) {
      ++i;
      p = std::max(p, runWidth(runs[i], 0.5 * h));
      f = true;
    }
  }
  t += f ? 2 * p : p;
  return t;
}

void CDxfTable::DrawRichText(float x, float top, float width, float height, const QString& text, float h,
                             const QString& align) const {
  if (!m_pDxf || !(h > 0.0f) || !std::isfinite(h)) return;
  // Nothing visible: the text reduced to nothing once its leading normal
  // markers and surrounding blanks are gone.
  QString probe = text;
  int lead = 0;
  while (lead < probe.size() && probe[lead] == QLatin1Char('!')) ++lead;
  probe = probe.mid(lead).trimmed();
  if (probe.isEmpty()) return;
  QStringList runs;
  SplitRuns(text, runs);
  if (runs.isEmpty()) return;

  const double w = GetTextWidth(text, h);
  // In a cell 40 wide, text 20 wide and 4 high starts at 1 for L, at 19 for R and at 10 for other
  // values, which centre it.
  double dx;
  if (align == QLatin1String("L"))
    dx = h / 4.0;
  else if (align == QLatin1String("R"))
    dx = width - w - h / 4.0;
  else
    dx = (width - w) / 2.0;
  const double dy = (height - h) / 2.0;
  const double x0 = x + dx, yb = top - (dy + h);

  double a = 0.0, p = 0.0;
  bool f = false;
  const int n = int(runs.size());
  for (int i = 0; i < n - 1; ++i) {
    const QString& m = runs[i];
    if (m == QLatin1String("!")) {
      a += f ? 2 * p : p;
      const QString& s = runs[++i];
      m_pDxf->Draw_Text(float(x0 + a), float(yb), h, 0.0f, s);
      a += runWidth(s, h);
      p = 0.0;
      f = false;
    } else if (m == QLatin1String("@")) {
      // Scripts do not advance a, so a superscript and a subscript share the same x, while a
      // second-level script starts p further right. For h = 10 the superscript is 7 high and
      // raised by 6.
      const QString& s = runs[++i];
      m_pDxf->Draw_Text(float(x0 + a), float(yb + 0.6 * h), 0.7f * h, 0.0f, s);
      p = std::max(p, runWidth(s, 0.7 * h));
    } else if (m == QLatin1String("#")) {
      const QString& s = runs[++i];
      m_pDxf->Draw_Text(float(x0 + a + p), float(yb + 0.9 * h), 0.5f * h, 0.0f, s);
      p = std::max(p, runWidth(s, 0.5 * h));
      f = true;
    } else if (m == QLatin1String("$")) {
      const QString& s = runs[++i];
      m_pDxf->Draw_Text(float(x0 + a), float(yb - 0.3 * h), 0.7f * h, 0.0f, s);
      p = std::max(p, runWidth(s, 0.7 * h));
    } else if (m == QLatin1String("^")) {
      const QString& s = runs[++i];
      m_pDxf->Draw_Text(float(x0 + a + p), float(yb - 0.5 * h), 0.5f * h, 0.0f, s);
      p = std::max(p, runWidth(s, 0.5 * h));
      f = true;
    }
  }
}
