#include "mero/core/CTableModel.h"

#include "platform/archive/Archive.h"

#include <algorithm>
#include <numeric>
#include <vector>

CTableColumn& CTableColumn::operator=(const CTableColumn& o) {
  if (this == &o) return *this;
  m_strKey = o.m_strKey;
  m_strCaption = o.m_strCaption;
  m_nSourceTable = o.m_nSourceTable;
  m_nWidthMm = o.m_nWidthMm;
  m_nGroup = o.m_nGroup;
  m_nCalcItem = o.m_nCalcItem;
  m_nDecimals = o.m_nDecimals;
  m_nStatRound = o.m_nStatRound;
  m_nMergeMode = o.m_nMergeMode;
  m_nBljs = o.m_nBljs;
  m_nAux1 = o.m_nAux1;
  m_nStatistics = o.m_nStatistics;
  m_nAux2 = o.m_nAux2;
  m_nKept = o.m_nKept;
  m_nEmpty = o.m_nEmpty;
  m_nAux3 = o.m_nAux3;
  m_nKind = o.m_nKind;
  m_nBljff = o.m_nBljff;
  m_strSql = o.m_strSql;
  m_strStatText = o.m_strStatText;
  m_flags = o.m_flags;
  m_values = o.m_values;
  return *this;
}

void CTableColumn::AddValue(const QString& text, quint8 flag) {
  m_values.append(text);
  m_flags.append(static_cast<char>(flag));
  if (m_nEmpty == 1 && !text.isEmpty()) m_nEmpty = 0;
}

void CTableColumn::GetValue(int row, QString& text, quint8& flag) const {
  if (row < 0 || row >= ValueCount()) return;
  text = m_values.at(row);
  flag = static_cast<quint8>(m_flags.at(row));
}

void CTableColumn::SetValue(int row, const QString& text, quint8 flag) {
  if (row < 0 || row >= ValueCount()) return;
  m_values[row] = text;
  m_flags[row] = static_cast<char>(flag);
}

void CTableColumn::GetValueText(int row, QString& text) const {
  if (row < 0 || row >= ValueCount()) return;
  text = m_values.at(row);
}

void CTableColumn::SetValueText(int row, const QString& text) {
  if (row < 0 || row >= ValueCount()) return;
  m_values[row] = text;
  if (m_nEmpty == 1 && !text.isEmpty()) m_nEmpty = 0;
}

int CTableColumn::GetValueFlag(int row, quint8& flag) const {
  if (row < 0 || row >= ValueCount()) return ValueCount();
  flag = static_cast<quint8>(m_flags.at(row));
  return flag;
}

void CTableColumn::SetValueFlag(int row, quint8 flag) {
  if (row < 0 || row >= ValueCount()) return;
  m_flags[row] = static_cast<char>(flag);
}

void CTableColumn::InsertValue(int row, const QString& text) {
  if (row < 0) return;
  while (ValueCount() < row) {
    m_values.append(QString());
    m_flags.append('\0');
  }
  m_values.insert(row, text);
  m_flags.insert(row, '\0');
  if (m_nEmpty == 1 && !text.isEmpty()) m_nEmpty = 0;
}

void CTableColumn::RemoveValues(int row, int n) {
  if (row < 0 || row >= ValueCount() || n <= 0) return;
  n = qMin(n, ValueCount() - row);
  m_values.remove(row, n);
  m_flags.remove(row, n);
}

void CTableColumn::ClearValues() {
  m_values.clear();
  m_flags.clear();
  m_nEmpty = 1;
  if (m_pWork) m_pWork->ValuesCleared();
}

void CTableColumn::Store(ArchiveWriter& ar) const {
  ar.writeString(m_strKey);
  ar.writeInt(m_nSourceTable);
  ar.writeString(m_strCaption);
  ar.writeInt(m_nWidthMm);
  ar.writeInt(m_nGroup);
  ar.writeInt(m_nMergeMode);
  ar.writeInt(m_nCalcItem);
  ar.writeInt(m_nDecimals);
  ar.writeInt(m_nAux1);
  ar.writeInt(m_nStatistics);
  ar.writeInt(m_nBljs);
  ar.writeInt(m_nAux2);
  ar.writeInt(m_nKept);
  ar.writeInt(m_nEmpty);
  ar.writeInt(m_nAux3);
  ar.writeString(m_strSql);
  ar.writeString(m_strStatText);
  ar.writeInt(m_nKind);
  ar.writeInt(m_nBljff);
  ar.writeCount(static_cast<quint32>(m_flags.size()));
  ar.writeRaw(m_flags);
  ar.writeCount(static_cast<quint32>(m_values.size()));
  for (const QString& v : m_values) ar.writeString(v);
}

bool CTableColumn::Load(ArchiveReader& ar) {
  CTableColumn c;
  ar.readString(&c.m_strKey);
  ar.readInt(&c.m_nSourceTable);
  ar.readString(&c.m_strCaption);
  ar.readInt(&c.m_nWidthMm);
  ar.readInt(&c.m_nGroup);
  ar.readInt(&c.m_nMergeMode);
  ar.readInt(&c.m_nCalcItem);
  ar.readInt(&c.m_nDecimals);
  ar.readInt(&c.m_nAux1);
  ar.readInt(&c.m_nStatistics);
  ar.readInt(&c.m_nBljs);
  ar.readInt(&c.m_nAux2);
  ar.readInt(&c.m_nKept);
  ar.readInt(&c.m_nEmpty);
  ar.readInt(&c.m_nAux3);
  ar.readString(&c.m_strSql);
  ar.readString(&c.m_strStatText);
  ar.readInt(&c.m_nKind);
  ar.readInt(&c.m_nBljff);
  quint32 nFlags = 0;
  if (!ar.readCount(&nFlags) || !ar.canHold(nFlags, 1)) {
    ar.fail();
    return false;
  }
  ar.readRaw(nFlags, &c.m_flags);
  quint32 nValues = 0;
  // Every value takes at least its one-byte length; the two lists pair up.
  if (!ar.readCount(&nValues) || nValues != nFlags || !ar.canHold(nValues, 1)) {
    ar.fail();
    return false;
  }
  c.m_values.reserve(nValues);
  for (quint32 i = 0; i < nValues && ar.ok(); ++i) {
    QString v;
    ar.readString(&v);
    c.m_values.append(v);
  }
  if (!ar.ok()) return false;
  *this = c;
  return true;
}

CTableModel::CTableModel() : m_strHeadFont(QStringLiteral("宋体")), m_strBodyFont(QStringLiteral("宋体")) {}

void CTableModel::SetColumnCount(int n) {
  m_pColumns.clear();
  m_nColumns = qMax(0, n);
  m_pColumns.resize(static_cast<size_t>(m_nColumns) + 1);
}

CTableColumn* CTableModel::Column(int i) {
  if (i < 1 || i > m_nColumns || static_cast<size_t>(i) >= m_pColumns.size()) return nullptr;
  return &m_pColumns[static_cast<size_t>(i)];
}

const CTableColumn* CTableModel::Column(int i) const {
  if (i < 1 || i > m_nColumns || static_cast<size_t>(i) >= m_pColumns.size()) return nullptr;
  return &m_pColumns[static_cast<size_t>(i)];
}

void CTableModel::BuildColumnNameMap() {
  m_columnNumbers.clear();
  m_columnNumbers.reserve(m_nColumns + 1);
  for (int i = 1; i <= m_nColumns; ++i)
    if (const CTableColumn* c = Column(i)) m_columnNumbers.insert(c->m_strKey, QString::number(i));
}

void CTableModel::BuildColumnIndex() {
  m_nKeptColumns = 0;
  m_pKeptIndex.fill(0, m_nColumns + 1);
  for (int i = 1; i <= m_nColumns; ++i) {
    const CTableColumn* c = Column(i);
    if (c && c->m_nKept != 0) m_pKeptIndex[++m_nKeptColumns] = i;
  }
  m_pKeptIndex.resize(m_nKeptColumns + 1);
}

bool CTableModel::MoveShownColumns(int nFrom, int nCount, int nTo) {
  const int shown = m_nKeptColumns;
  if (nCount < 1 || nFrom < 1 || nTo < 1 || nFrom + nCount - 1 > shown || nTo + nCount - 1 > shown ||
      m_pKeptIndex.size() < shown + 1 || m_pColumns.size() < static_cast<size_t>(m_nColumns) + 1)
    return false;
  if (nFrom == nTo) return true;
  // The grid's pairwise exchanges: pos[k] is the grid column now at k.
  std::vector<int> pos(static_cast<size_t>(shown + 1));
  std::iota(pos.begin(), pos.end(), 0);
  for (int i = 0; i < nCount; ++i) {
    const int a = nTo < nFrom ? nFrom + i : nFrom + nCount - 1 - i;
    const int b = nTo < nFrom ? nTo + i : nTo + nCount - 1 - i;
    std::swap(pos[static_cast<size_t>(a)], pos[static_cast<size_t>(b)]);
  }
  // Grid column k shows the descriptor at slot m_pKeptIndex[k]; the slots
  // stay, their descriptors move.
  std::vector<int> slotAfter(static_cast<size_t>(m_nColumns + 1));
  std::iota(slotAfter.begin(), slotAfter.end(), 0);
  std::vector<CTableColumn> moved;
  moved.reserve(static_cast<size_t>(shown));
  for (int k = 1; k <= shown; ++k) {
    const int from = m_pKeptIndex[pos[static_cast<size_t>(k)]];
    slotAfter[static_cast<size_t>(from)] = m_pKeptIndex[k];
    const CTableColumn& src = m_pColumns[static_cast<size_t>(from)];
    CTableColumn& copy = moved.emplace_back(src);
    copy.m_pWork = src.m_pWork;
  }
  for (int k = 1; k <= shown; ++k) {
    CTableColumn& dst = m_pColumns[static_cast<size_t>(m_pKeptIndex[k])];
    const CTableColumn& src = moved[static_cast<size_t>(k - 1)];
    dst = src;
    dst.m_pWork = src.m_pWork;
  }
  const auto follow = [&slotAfter, this](int column) {
    return column >= 1 && column <= m_nColumns ? slotAfter[static_cast<size_t>(column)] : column;
  };
  m_nKeyColumn = follow(m_nKeyColumn);
  m_nLayerColumn = follow(m_nLayerColumn);
  for (int& c : m_nBaseColumns) c = follow(c);
  BuildColumnNameMap();
  return true;
}

int CTableModel::CountBoundColumns() const {
  int n = 0;
  for (int i = 1; i <= m_nColumns; ++i)
    if (const CTableColumn* c = Column(i); c && c->m_nKept) ++n;
  return n;
}

void CTableModel::Store(ArchiveWriter& ar) const {
  ar.writeInt(m_nColumns);
  ar.writeInt(m_nAux);
  ar.writeString(m_strHeadFont);
  ar.writeFloat(m_fHeadSize);
  ar.writeString(m_strBodyFont);
  ar.writeFloat(m_fBodySize);
  ar.writeInt(m_nRows);
  ar.writeInt(m_nStatTable);
  ar.writeInt(m_nKeptColumns);
  ar.writeInt(m_nLayerColumn);
  ar.writeInt(m_nKeyColumn);
  for (int i = 1; i <= m_nColumns; ++i) {
    if (const CTableColumn* c = Column(i)) c->Store(ar);
    else CTableColumn().Store(ar);
  }
  ar.writeCount(static_cast<quint32>(m_rowKinds.size()));
  for (qint32 v : m_rowKinds) ar.writeInt(v);
}

bool CTableModel::Load(ArchiveReader& ar) {
  qint32 nColumns = 0, nAux = 0, nRows = 0, nStat = 0, nKept = 0, nLayer = -1, nKey = -1;
  QString headFont, bodyFont;
  float headSize = 0, bodySize = 0;
  ar.readInt(&nColumns);
  ar.readInt(&nAux);
  ar.readString(&headFont);
  ar.readFloat(&headSize);
  ar.readString(&bodyFont);
  ar.readFloat(&bodySize);
  ar.readInt(&nRows);
  ar.readInt(&nStat);
  ar.readInt(&nKept);
  ar.readInt(&nLayer);
  ar.readInt(&nKey);
  // A column record takes at least 68 bytes (four one-byte texts, fifteen
  // integers, two counts): a count beyond what is left is damage, refused
  // before anything is allocated.
  if (!ar.ok() || nColumns < 0 || nRows < 0 || !ar.canHold(static_cast<quint64>(nColumns), 68)) {
    ar.fail();
    return false;
  }
  std::vector<CTableColumn> columns(static_cast<size_t>(nColumns) + 1);
  for (int i = 1; i <= nColumns; ++i)
    if (!columns[static_cast<size_t>(i)].Load(ar)) return false;
  quint32 nKinds = 0;
  if (!ar.readCount(&nKinds) || !ar.canHold(nKinds, 4)) {
    ar.fail();
    return false;
  }
  QVector<qint32> kinds;
  kinds.reserve(nKinds);
  for (quint32 i = 0; i < nKinds; ++i) {
    qint32 v = 0;
    ar.readInt(&v);
    kinds.append(v);
  }
  if (!ar.ok()) return false;
  m_nColumns = nColumns;
  m_nAux = nAux;
  m_strHeadFont = headFont;
  m_fHeadSize = headSize;
  m_strBodyFont = bodyFont;
  m_fBodySize = bodySize;
  m_nRows = nRows;
  m_nStatTable = nStat;
  m_nKeptColumns = nKept;
  m_nLayerColumn = nLayer;
  m_nKeyColumn = nKey;
  m_pColumns = std::move(columns);
  BuildColumnNameMap();
  m_rowKinds = kinds;
  return true;
}
