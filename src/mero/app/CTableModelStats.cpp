// Table-model operations of the statistics tables and the table view: value
// participation, specimen keys, row editing on all columns, layer rows,
// depth-range and age-symbol texts, layer captions, running statistics and
// the derived physical indices.
#include <QChar>
#include <algorithm>
#include <cmath>
#include <utility>

#include "mero/app/CTableModel.h"

namespace {

// The number a text begins with (0 for none).
double leadingDouble(const QString& text) {
  const QByteArray b = text.trimmed().toLatin1();
  char* end = nullptr;
  const double v = std::strtod(b.constData(), &end);
  return end == b.constData() ? 0.0 : v;
}

QString verticalText(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    out += text.at(i);
    if (text.at(i).isHighSurrogate() && i + 1 < text.size()) out += text.at(++i);
    out += QLatin1Char('\n');
  }
  return out;
}

constexpr float kMaxStart = -3.4e36f;
constexpr float kMinStart = 3.4e37f;

}  // namespace

bool CTableModel::SetParticipation(int row, int column, quint8 flag) {
  CTableColumn* c = Column(column);
  if (!c || row < 0 || row >= m_nRows) return false;
  c->SetValueFlag(row, flag);
  return true;
}

QString CTableModel::KeyTextOfRow(int row) const {
  const CTableColumn* c = m_nKeyColumn < 0 ? nullptr : Column(m_nKeyColumn);
  if (!c || row < 0 || row >= c->m_values.size()) return QString();
  return c->m_values.at(row);
}

int CTableModel::GetSpecimenKey(int row, QString& borehole, QString& specimen) const {
  if (m_nKeyColumn < 0) return 0;
  const QString key = KeyTextOfRow(row);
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
  count = std::min(count, m_nRows - row);
  for (int i = 1; i <= m_nColumns; ++i) Column(i)->RemoveValues(row, count);
  m_nRows -= count;
}

void CTableModel::InsertRows(int row, int count, const QString& text) {
  if (count <= 0 || row >= m_nRows || row < -1) return;
  // Row -1 appends; row r (1 <= r) puts the new rows at r - 1 .. r + count - 2;
  // row 0 puts them at the top.
  const int at = row == -1 ? m_nRows : std::max(0, row - 1);
  for (int i = 1; i <= m_nColumns; ++i) {
    CTableColumn* c = Column(i);
    for (int k = 0; k < count; ++k) {
      c->m_values.insert(std::min<qsizetype>(at + k, c->m_values.size()), text);
      c->m_flags.insert(std::min<qsizetype>(at + k, c->m_flags.size()), '\0');
    }
  }
  m_nRows += count;
}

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

void CTableModel::ResetStatistics(int mode) {
  if (mode == 0) {
    for (int i = 1; i <= m_nColumns; ++i) {
      CTableColumn* c = Column(i);
      const float fresh[6] = {0.0f, kMaxStart, kMinStart, 0.0f, 0.0f, 0.0f};
      std::copy(fresh, fresh + 6, c->m_fStat);
      c->m_strStatText.clear();
    }
  } else {
    const float fresh[5] = {0.0f, kMaxStart, kMinStart, 0.0f, 0.0f};
    std::copy(fresh, fresh + 5, m_fAccum);
  }
}

namespace {

// The leading digits of a layer part without their leading zeros ("007b"
// gives "7", "b" gives ""), so that numbers of any length compare exactly.
QStringView layerDigits(QStringView part) {
  qsizetype i = 0;
  while (i < part.size() && part.at(i).isSpace()) ++i;
  if (i < part.size() && part.at(i) == QLatin1Char('+')) ++i;
  qsizetype end = i;
  while (end < part.size() && part.at(end) >= QLatin1Char('0') && part.at(end) <= QLatin1Char('9')) ++end;
  while (i < end && part.at(i) == QLatin1Char('0')) ++i;
  return part.mid(i, end - i);
}

int compareDigits(QStringView a, QStringView b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

// main and sub of "main-sub" (sub empty without a '-').
std::pair<QStringView, QStringView> layerParts(const QString& layer) {
  const qsizetype dash = layer.indexOf(QLatin1Char('-'));
  const QStringView text(layer);
  if (dash < 0) return {layerDigits(text), QStringView()};
  return {layerDigits(text.left(dash)), layerDigits(text.mid(dash + 1))};
}

}  // namespace

qint64 CTableModel::LayerOrder(const QString& layer) {
  constexpr qint64 kMaxMain = 9'999'999'999'999'999;  // 16 digits: main × 100 + sub stays in 64 bits
  auto value = [](QStringView digits, qint64 cap) {
    if (digits.size() > 16) return cap;
    const qint64 v = digits.isEmpty() ? 0 : digits.toLongLong();
    return std::min(v, cap);
  };
  const auto [main, sub] = layerParts(layer);
  return value(main, kMaxMain) * 100 + value(sub, 99'999'999);
}

int CTableModel::CompareLayers(const QString& a, const QString& b) {
  const auto [mainA, subA] = layerParts(a);
  const auto [mainB, subB] = layerParts(b);
  const int byMain = compareDigits(mainA, mainB);
  return byMain != 0 ? byMain : compareDigits(subA, subB);
}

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
    if (order > 0) break;
  }
  return row;
}

QString CTableModel::FormatRangeUp(float start, float length) {
  return QString::asprintf("%.2f-%.2f", static_cast<double>(start), static_cast<double>(start) + length);
}

QString CTableModel::FormatRangeDown(float end, float length) {
  return QString::asprintf("%.2f-%.2f", static_cast<double>(end) - length, static_cast<double>(end));
}

QString CTableModel::AgeSymbolMarkup(const QString& code) {
  const QChar at(64);
  if (code.isEmpty()) return QString();
  if (code.at(0) != QLatin1Char('Q')) {
    if (code == QLatin1String("Pt")) return QStringLiteral("!P$t");
    if (code == QLatin1String("Ar")) return QStringLiteral("!A$r");
    return QLatin1Char('!') + code;
  }
  const qsizetype p = code.lastIndexOf(QLatin1Char('Q'));
  if (code.size() >= 4 && p > 0) {
    QString out = QStringLiteral("!Q") + at;
    if (code.at(code.size() - 2) != QLatin1Char('Q')) out += code.at(code.size() - 1) + QStringLiteral("+");
    out += code.mid(1, p - 1) + QLatin1Char('$');
    if (p + 1 < code.size()) out += code.at(p + 1);
    return out;
  }
  const QString rest = code.mid(1);
  if (rest.isEmpty()) return code;
  if (rest.at(0).isDigit()) {
    if (rest.size() >= 2) return QStringLiteral("!Q") + at + rest.at(1) + QLatin1Char('$') + rest.at(0);
    return QStringLiteral("!Q$") + rest.at(0);
  }
  return QStringLiteral("!Q") + at + rest;
}

QString CTableModel::MakeLayerCaption(const QString& text) const {
  const qsizetype comma = text.indexOf(QLatin1Char(','));
  if (text.isEmpty() || comma < 0 || text == QLatin1String(",")) return QString();
  const QString first = text.left(comma);
  QString second = text.mid(comma + 1);
  if (second.startsWith(QLatin1Char('Q'))) second.remove(QLatin1Char('Q'));
  QString out;
  if (const auto it = m_captionFirst.constFind(first); it != m_captionFirst.constEnd()) out = it.value();
  if (const auto it = m_captionSecond.constFind(second); it != m_captionSecond.constEnd()) out += it.value();
  return verticalText(out);
}

double CTableModel::GetBaseValue(int* ok, int row, int role) const {
  if (role < 0 || role >= kBaseRoles) return 0.0;
  const CTableColumn* c = m_nBaseColumns[role] < 0 ? nullptr : Column(m_nBaseColumns[role]);
  if (m_nBaseColumns[role] < 0) return 0.0;
  const QString text = c && row >= 0 && row < c->m_values.size() ? c->m_values.at(row) : QString();
  if (text.isEmpty()) *ok = 0;
  return leadingDouble(text);
}

double CTableModel::ComputeVoidRatio(int row, int* ok) const {
  const double gs = GetBaseValue(ok, row, 2);
  const double rho = GetBaseValue(ok, row, 0);
  const double w = GetBaseValue(ok, row, 1);
  if (*ok == 0 || rho == 0.0) return 1.0;
  return (0.01 * w + 1.0) * gs / rho - 1.0;
}

double CTableModel::ComputeDerivedValue(int row, int code, int* ok) const {
  *ok = 1;
  double r = 0.0;
  // A value whose formula would divide by zero is left out (the cell keeps its text).
  auto invalid = [ok] { *ok = 0; return 0.0; };
  switch (code) {
    case 1034: {
      const double rho = GetBaseValue(ok, row, 0);
      if (rho == 0.0 || *ok == 0) return invalid();
      const double gs = GetBaseValue(ok, row, 2);
      const double w = GetBaseValue(ok, row, 1);
      r = (0.01 * w + 1.0) * gs / rho - 1.0;
      break;
    }
    case 1035: r = 10.0 * GetBaseValue(ok, row, 0); break;
    case 1036: {
      const double e = ComputeVoidRatio(row, ok);
      if (e + 1.0 == 0.0) return invalid();
      r = 100.0 * e / (e + 1.0);
      break;
    }
    case 1037: {
      const double e = ComputeVoidRatio(row, ok);
      if (e == 0.0 || *ok == 0) return 0.0;
      const double w = GetBaseValue(ok, row, 1);
      const double gs = GetBaseValue(ok, row, 2);
      r = w * gs / e;
      break;
    }
    case 1038:
    case 1039: {
      const double rho = GetBaseValue(ok, row, 0);
      const double w = GetBaseValue(ok, row, 1);
      const double d = 1.0 + 0.01 * w;
      if (d == 0.0) return invalid();
      r = (code == 1039 ? 10.0 : 1.0) * rho / d;
      break;
    }
    case 1040:
    case 1041: {
      const double gs = GetBaseValue(ok, row, 2);
      const double e = ComputeVoidRatio(row, ok);
      if (1.0 + e == 0.0) return invalid();
      r = (code == 1041 ? 10.0 : 1.0) * (gs + e) / (1.0 + e);
      break;
    }
    case 1044: {
      const double w = GetBaseValue(ok, row, 1);
      const double wp = GetBaseValue(ok, row, 5);
      const double wl = GetBaseValue(ok, row, 4);
      if (wl == wp) return invalid();
      r = (w - wp) / (wl - wp);
      break;
    }
    case 1045: {
      const double wl = GetBaseValue(ok, row, 4);
      const double wp = GetBaseValue(ok, row, 5);
      r = wl - wp;
      break;
    }
    case 1046: {
      const double w = GetBaseValue(ok, row, 1);
      const double wl = GetBaseValue(ok, row, 4);
      if (wl == 0.0) return invalid();
      r = w / wl;
      break;
    }
    case 1047: {
      const double wl = GetBaseValue(ok, row, 4);
      const double wp = GetBaseValue(ok, row, 5);
      if (wp == 0.0) return invalid();
      r = wl / wp;
      break;
    }
    case 1142:
    case 1143: {
      const double gs = GetBaseValue(ok, row, 2);
      const double d = GetBaseValue(ok, row, code == 1142 ? 7 : 6);
      if (d == 0.0) return invalid();
      r = gs / d - 1.0;
      break;
    }
    case 1144: {
      const double gs = GetBaseValue(ok, row, 2);
      const double dmin = GetBaseValue(ok, row, 6);
      const double dmax = GetBaseValue(ok, row, 7);
      if (dmin == 0.0 || dmax == 0.0) return invalid();
      const double emax = gs / dmin - 1.0, emin = gs / dmax - 1.0;
      if (emax == emin) return invalid();
      const double e = ComputeVoidRatio(row, ok);
      r = (emax - e) / (emax - emin);
      break;
    }
    case 1161:
    case 1210: {
      const int base = code == 1161 ? 12 : 10;
      const double a = GetBaseValue(ok, row, base);
      const double b = GetBaseValue(ok, row, base + 1);
      if (a == 0.0) return invalid();
      r = code == 1161 ? b / a : b / (10.0 * a);
      break;
    }
    case 1165:
    case 1166:
    case 1167: {
      const double rho = GetBaseValue(ok, row, 0);
      const double vs = GetBaseValue(ok, row, 8);
      if (code == 1166) {
        r = rho * vs * vs;
        break;
      }
      const double vp = GetBaseValue(ok, row, 9);
      if (vs == vp || (code == 1167 && vs == 0.0)) return invalid();
      if (code == 1165) {
        r = rho * vs * vs * (3.0 * vp * vp - 4.0 * vs * vs) / (vp * vp - vs * vs);
      } else {
        const double q = vp / vs;
        r = (0.5 * q * q - 1.0) / (q * q - 1.0);
      }
      break;
    }
    default: break;
  }
  return r;
}

void CTableModel::ComputeDerivedColumns() {
  for (int code : m_nDerivedCodes) {
    for (int i = 1; i <= m_nColumns; ++i) {
      if (Column(i)->m_nKind == code) {
        Column(i)->m_nDerived = 1;
        break;
      }
    }
  }
  for (int row = 0; row < m_nRows; ++row) {
    for (int i = 1; i <= m_nColumns; ++i) {
      CTableColumn* c = Column(i);
      if (!c->m_nDerived) continue;
      int ok = 1;
      const double v = ComputeDerivedValue(row, c->m_nKind, &ok);
      if (ok == 1 && std::isfinite(v)) c->SetValueText(row, QString::asprintf("%.*f", std::max(0, c->m_nDecimals), v));
    }
  }
}
