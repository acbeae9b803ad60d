/*
 * Turns column widths into positions and keeps a grid of cells between them. IniEasyTable has to
 * succeed before SetText can store anything, and calling it again discards all cells. Rows and
 * columns count from 1, while the cells lie row by row in one vector.
 */
#include "platform/draw/EasyTable.h"

#include <algorithm>

void CEasyTableWnd::LieWid2LiePos(int* list) {
  if (!list || list[0] < 0) return;
  for (int i = 1; i <= kMaxColumns && list[i] >= 0; ++i) list[i] += list[i - 1];
}

// Each sum builds on the one before: 10, 20, 30, -1 becomes 10, 30, 60, -1.
void CEasyTableWnd::LieWid2LiePos(std::vector<int>& list) {
  if (list.empty() || list[0] < 0) return;
  for (size_t i = 1; i < list.size() && list[i] >= 0; ++i) list[i] += list[i - 1];
}

bool CEasyTableWnd::IniEasyTable(int rows, int flags, const int* positions, const QStringList* headers) {
  std::vector<int> pos;
  if (positions)
    for (int i = 0; i <= kMaxColumns && positions[i] >= 0; ++i) pos.push_back(positions[i]);
  return IniEasyTable(rows, flags, pos, headers);
}

bool CEasyTableWnd::IniEasyTable(int rows, int flags, const std::vector<int>& positions, const QStringList* headers) {
  m_nRows = 0;
  m_nFlags = flags;
  m_positions.clear();
  m_headers.clear();
  m_cells.clear();
  for (int p : positions) {
    if (p < 0 || int(m_positions.size()) > kMaxColumns) break;
    // Positions 10, 30, 20 become 10, 30, 30.
    m_positions.push_back(m_positions.empty() ? p : std::max(p, m_positions.back()));
  }
  if (rows < 1 || m_positions.size() < 2) {
    m_positions.clear();
    return false;
  }
  m_nRows = rows;
  m_cells.assign(size_t(rows) * size_t(GetColCount()), CEasyCell());
  if (headers) {
    m_headers = headers->mid(0, GetColCount());
    while (m_headers.size() < GetColCount()) m_headers.append(QString());
  }
  return true;
}

CEasyCell* CEasyTableWnd::SetText(int row, int column, const QString& text) {
  if (row < 1 || row > m_nRows || column < 1 || column > GetColCount()) {
    // Cleared each time, so that a flag set after an earlier miss does not linger.
    m_spare = CEasyCell();
    return &m_spare;
  }
  // Row 2, column 3 of a four-column table is index 6.
  CEasyCell& c = m_cells[size_t(row - 1) * size_t(GetColCount()) + size_t(column - 1)];
  c.m_strText = text;
  return &c;
}

const CEasyCell* CEasyTableWnd::GetCell(int row, int column) const {
  if (row < 1 || row > m_nRows || column < 1 || column > GetColCount()) return nullptr;
  return &m_cells[size_t(row - 1) * size_t(GetColCount()) + size_t(column - 1)];
}

QString CEasyTableWnd::GetText(int row, int column) const {
  const CEasyCell* c = GetCell(row, column);
  return c ? c->m_strText : QString();
}
