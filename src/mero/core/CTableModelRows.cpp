// The table model's row operations and column roles: value participation,
// specimen keys, row editing on all columns and the order of layer numbers.
#include <QChar>
#include <algorithm>
#include <utility>

#include "mero/core/CTableModel.h"

// Row is counted from 0. An unknown column or a row outside the table gives false and changes
// nothing.
bool CTableModel::SetParticipation(int row, int column, quint8 flag) {
  CTableColumn* c = Column(column);
  if (!c || row < 0 || row >= m_nRows) return false;
  c->SetValueFlag(row, flag);
  return true;
}

// A negative m_nKeyColumn means the table has no key column. The row is checked against the
// column's own list, not m_nRows, because a column may hold fewer values than the table has rows.
QString CTableModel::KeyTextOfRow(int row) const {
  const CTableColumn* c = m_nKeyColumn < 0 ? nullptr : Column(m_nKeyColumn);
  if (!c || row < 0 || row >= c->m_values.size()) return QString();
  return c->m_values.at(row);
}

int CTableModel::GetSpecimenKey(int row, QString& borehole, QString& specimen) const {
  if (m_nKeyColumn < 0) return 0;
  const QString key = KeyTextOfRow(row);
  // The last dash divides the key, so a borehole name may hold dashes itself: "ZK-1-3" gives
  // "ZK-1" and "3". With no dash the result is 0 and both outputs keep what they held.
  const qsizetype dash = key.lastIndexOf(QLatin1Char('-'));
  if (dash < 0) return 0;
  borehole = key.left(dash);
  specimen = key.mid(dash + 1);
  return 1;
}

int CTableModel::HasSpecimenKey(int row) const {
  if (m_nKeyColumn < 0) return 0;
  return KeyTextOfRow(row).contains(QLatin1Char('-')) ? 1 : 0;
}

void CTableModel::SetCellText(int row, int column, const QString& text) {
  CTableColumn* c = Column(column);
  if (c && row >= 0 && row < m_nRows) c->SetValueText(row, text);
}

void CTableModel::DeleteRows(int row, int count) {
  if (row < 0 || row >= m_nRows || count <= 0) return;
  // Clips the count to the rows left: with 10 rows, row 8 and count 5 remove 2.
  count = std::min(count, m_nRows - row);
  for (int i = 1; i <= m_nColumns; ++i) Column(i)->RemoveValues(row, count);
  m_nRows -= count;
}

void CTableModel::InsertRows(int row, int count, const QString& text) {
  if (count <= 0 || row >= m_nRows || row < -1) return;
  // Row -1 appends; row r (1 <= r) puts the new rows at r - 1 .. r + count - 2;
  // row 0 puts them at the top.
  const int at = row == -1 ? m_nRows : std::max(0, row - 1);
  // Positions are clamped to each list's length, so a column shorter than the table gets its new
  // cells at its end. Every new cell holds the same text and a zero flag.
  for (int i = 1; i <= m_nColumns; ++i) {
    CTableColumn* c = Column(i);
    for (int k = 0; k < count; ++k) {
      c->m_values.insert(std::min<qsizetype>(at + k, c->m_values.size()), text);
      c->m_flags.insert(std::min<qsizetype>(at + k, c->m_flags.size()), '\0');
    }
  }
  m_nRows += count;
}

// Swaps values and flags only; row kinds move through SwapRowTags. A column too short to hold both
// rows is skipped.
void CTableModel::SwapRows(int a, int b) {
  for (int i = 1; i <= m_nColumns; ++i) {
    CTableColumn* c = Column(i);
    if (a < 0 || b < 0 || a >= c->m_values.size() || b >= c->m_values.size()) continue;
    c->m_values.swapItemsAt(a, b);
    if (a < c->m_flags.size() && b < c->m_flags.size()) std::swap(c->m_flags[a], c->m_flags[b]);
  }
}

void CTableModel::SwapRowTags(int i, int j) {
  if (i >= 0 && j >= 0 && i < m_rowKinds.size() && j < m_rowKinds.size()) m_rowKinds.swapItemsAt(i, j);
}

namespace {

// The leading digits of a layer part without their leading zeros ("007b"
// gives "7", "b" gives ""), so that numbers of any length compare exactly.
QStringView layerDigits(QStringView part) {
  // Skips blanks and one plus sign, then stops at the first character that is no digit: " +012a"
  // gives "12". "0" gives an empty view, the same as a missing number. The view points into the
  // caller's text, which must outlive it.
  qsizetype i = 0;
  while (i < part.size() && part.at(i).isSpace()) ++i;
  if (i < part.size() && part.at(i) == QLatin1Char('+')) ++i;
  qsizetype end = i;
  while (end < part.size() && part.at(end) >= QLatin1Char('0') && part.at(end) <= QLatin1Char('9')) ++end;
  while (i < end && part.at(i) == QLatin1Char('0')) ++i;
  return part.mid(i, end - i);
}

int compareDigits(QStringView a, QStringView b) {
  // Without leading zeros the longer number is the larger, so "9" sorts before "10"; at equal
  // length text order is number order.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

// main and sub of "main-sub" (sub empty without a '-').
std::pair<QStringView, QStringView> layerParts(const QString& layer) {
  // The first dash divides here, and digits end at the next one: "2-1-3" gives 2 and 1.
  const qsizetype dash = layer.indexOf(QLatin1Char('-'));
  const QStringView text(layer);
  if (dash < 0) return {layerDigits(text), QStringView()};
  return {layerDigits(text.left(dash)), layerDigits(text.mid(dash + 1))};
}

}  // namespace

// Packs a layer into one sortable number: "2-3" gives 203 and "2" gives 200.
qint64 CTableModel::LayerOrder(const QString& layer) {
  constexpr qint64 kMaxMain = 9'999'999'999'999'999;  // 16 digits: main × 100 + sub stays in 64 bits
  auto value = [](QStringView digits, qint64 cap) {
    // Tested before the conversion, so toLongLong sees at most 16 digits and cannot overflow.
    if (digits.size() > 16) return cap;
    const qint64 v = digits.isEmpty() ? 0 : digits.toLongLong();
    return std::min(v, cap);
  };
  const auto [main, sub] = layerParts(layer);
  return value(main, kMaxMain) * 100 + value(sub, 99'999'999);
}

// Compares digit texts without the caps of LayerOrder. The sub number decides only between equal
// main numbers; "2", "02" and "2-0" count as equal.
int CTableModel::CompareLayers(const QString& a, const QString& b) {
  const auto [mainA, subA] = layerParts(a);
  const auto [mainB, subB] = layerParts(b);
  const int byMain = compareDigits(mainA, mainB);
  return byMain != 0 ? byMain : compareDigits(subA, subB);
}

// Expects rows in ascending layer order. Without a layer column it returns 0 and leaves *found
// unwritten.
int CTableModel::FindLayerRow(const QString& layer, int* found) const {
  const CTableColumn* c = m_nLayerColumn < 0 ? nullptr : Column(m_nLayerColumn);
  if (!c) return 0;
  *found = 0;
  int row = 0;
  for (; row < m_nRows; ++row) {
    const int order = CompareLayers(row < c->m_values.size() ? c->m_values.at(row) : QString(), layer);
    if (order == 0) {
      *found = 1;
      break;
    }
    // The first larger layer marks the insertion place: searching "4" in "1", "3", "5" returns 2
    // with *found 0. If all are smaller, the result is m_nRows.
    if (order > 0) break;
  }
  return row;
}
