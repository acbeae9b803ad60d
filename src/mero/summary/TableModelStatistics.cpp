// The statistics' working state on the table model, the texts of the layer
// rows and the derived physical indices.
#include "mero/summary/TableModelStatistics.h"

#include <QChar>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// The number a text begins with (0 for none).
double leadingDouble(const QString& text) {
  // strtod stops at the first character it can't use, so "12.5%" gives 12.5 and "abc" leaves end
  // at the start and gives 0. It also accepts words such as "nan" and "inf", so a result is not
  // necessarily finite.
  const QByteArray b = text.trimmed().toLatin1();
  char* end = nullptr;
  const double v = std::strtod(b.constData(), &end);
  return end == b.constData() ? 0.0 : v;
}

// Each character is followed by a line break, the last one too: "AB" becomes "A\nB\n". A surrogate
// pair counts as one character, because splitting it would leave two invalid halves.
QString verticalText(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    out += text.at(i);
    if (text.at(i).isHighSurrogate() && i + 1 < text.size()) out += text.at(++i);
    out += QLatin1Char('\n');
  }
  return out;
}

// The maximum starts very low and the minimum very high, so that the first ordinary value can
// replace both. The initialisers of m_fStat in the header carry the same numbers; change them
// together, or a new state and a reset one will differ.
constexpr float kFloatMaxStart = -3.4e36f;
constexpr float kFloatMinStart = 3.4e37f;

}  // namespace

// m_nDerived is kept as well as the label, so a column marked as derived is still computed after
// its values are emptied.
void ColumnStatistics::ValuesCleared() {
  const float fresh[6] = {0.0f, kFloatMaxStart, kFloatMinStart, 0.0f, 0.0f, 0.0f};
  std::copy(fresh, fresh + 6, m_fStat);
  m_running.Reset();
  m_layers.clear();
}

// A column whose m_pWork is empty or holds another kind of work object gets a new state, which
// replaces what was there. The column owns it, so the reference is good only while m_pWork still
// holds that object.
ColumnStatistics& StatisticsOf(CTableColumn& column) {
  if (auto* s = dynamic_cast<ColumnStatistics*>(column.m_pWork.get())) return *s;
  auto made = std::make_shared<ColumnStatistics>();
  column.m_pWork = made;
  return *made;
}

// Columns without a state share one static default object. A reference obtained that way does not
// follow the column if a state is made for it later.
const ColumnStatistics& StatisticsOf(const CTableColumn& column) {
  static const ColumnStatistics fresh;
  const auto* s = dynamic_cast<const ColumnStatistics*>(column.m_pWork.get());
  return s ? *s : fresh;
}

// Narrower than ValuesCleared: m_running and m_layers stay as they are. Columns that had no state
// are given one here.
void ResetColumnRunningStatistics(CTableModel& model) {
  for (int i = 1; i <= model.m_nColumns; ++i) {
    CTableColumn* c = model.Column(i);
    const float fresh[6] = {0.0f, kFloatMaxStart, kFloatMinStart, 0.0f, 0.0f, 0.0f};
    std::copy(fresh, fresh + 6, StatisticsOf(*c).m_fStat);
    c->m_strStatText.clear();
  }
}

QString FormatRangeUp(float start, float length) {
  return QString::asprintf("%.2f-%.2f", static_cast<double>(start), static_cast<double>(start) + length);
}

QString FormatRangeDown(float end, float length) {
  return QString::asprintf("%.2f-%.2f", static_cast<double>(end) - length, static_cast<double>(end));
}

QString AgeSymbolMarkup(const QString& code) {
  const QChar at(64);
  if (code.isEmpty()) return QString();
  if (code.at(0) != QLatin1Char('Q')) {
    if (code == QLatin1String("Pt")) return QStringLiteral("!P$t");
    if (code == QLatin1String("Ar")) return QStringLiteral("!A$r");
    return QLatin1Char('!') + code;
  }
  // A second Q splits the code in two: "QalQ4" has p = 3 and becomes "!Q@al$4". If the last Q is
  // not the next-to-last character, the final character goes in front with a plus: "QalQ4p"
  // becomes "!Q@p+al$4".
  const qsizetype p = code.lastIndexOf(QLatin1Char('Q'));
  if (code.size() >= 4 && p > 0) {
    QString out = QStringLiteral("!Q") + at;
    if (code.at(code.size() - 2) != QLatin1Char('Q')) out += code.at(code.size() - 1) + QStringLiteral("+");
    out += code.mid(1, p - 1) + QLatin1Char('$');
    if (p + 1 < code.size()) out += code.at(p + 1);
    return out;
  }
  // Codes with a single leading Q: "Q4" becomes "!Q$4", "Q4m" becomes "!Q@m$4" and "Qal" becomes
  // "!Q@al". A lone "Q" is returned without the markup prefix.
  const QString rest = code.mid(1);
  if (rest.isEmpty()) return code;
  if (rest.at(0).isDigit()) {
    if (rest.size() >= 2) return QStringLiteral("!Q") + at + rest.at(1) + QLatin1Char('$') + rest.at(0);
    return QStringLiteral("!Q$") + rest.at(0);
  }
  return QStringLiteral("!Q") + at + rest;
}

QString LayerCaptions::MakeLayerCaption(const QString& text) const {
  const qsizetype comma = text.indexOf(QLatin1Char(','));
  if (text.isEmpty() || comma < 0 || text == QLatin1String(",")) return QString();
  const QString first = text.left(comma);
  QString second = text.mid(comma + 1);
  // Every Q is removed, not just the first ("Q4" is looked up as "4"), so the keys of
  // m_captionSecond must be stored without Q. A part found in neither table adds nothing to the
  // caption.
  if (second.startsWith(QLatin1Char('Q'))) second.remove(QLatin1Char('Q'));
  QString out;
  if (const auto it = m_captionFirst.constFind(first); it != m_captionFirst.constEnd()) out = it.value();
  if (const auto it = m_captionSecond.constFind(second); it != m_captionSecond.constEnd()) out += it.value();
  return verticalText(out);
}

// The roles as the formulas below use them: 0 density, 1 moisture in percent, 2 specific gravity,
// 4 and 5 the limits wl and wp, 6 and 7 dmin and dmax, 8 and 9 vs and vp, 10 to 13 the pairs for
// 1210 and 1161. ok is only ever cleared here, so one flag can collect the outcome of several
// reads; the caller sets it to 1 first.
double GetBaseValue(const CTableModel& model, int* ok, int row, int role) {
  if (role < 0 || role >= CTableModel::kBaseRoles) return 0.0;
  const int base = model.m_nBaseColumns[role];
  const CTableColumn* c = base < 0 ? nullptr : model.Column(base);
  if (base < 0) return 0.0;
  const QString text = c && row >= 0 && row < c->m_values.size() ? c->m_values.at(row) : QString();
  if (text.isEmpty()) *ok = 0;
  return leadingDouble(text);
}

double ComputeVoidRatio(const CTableModel& model, int row, int* ok) {
  const double gs = GetBaseValue(model, ok, row, 2);
  const double rho = GetBaseValue(model, ok, row, 0);
  const double w = GetBaseValue(model, ok, row, 1);
  if (*ok == 0 || rho == 0.0) return 1.0;
  // With gs 2.70, rho 1.80 and w 20 this is 1.2 * 2.70 / 1.80 - 1 = 0.8. When a base cell is
  // empty, the 1.0 returned above is just a filler that keeps 1 + e away from zero; the cleared ok
  // marks the result as unusable.
  return (0.01 * w + 1.0) * gs / rho - 1.0;
}

// The result counts only if ok is still 1 on return: several cases calculate on with 0 for an
// empty cell and leave it to the caller to drop the value.
double ComputeDerivedValue(const CTableModel& model, int row, int code, int* ok) {
  *ok = 1;
  double r = 0.0;
  // A value whose formula would divide by zero is left out (the cell keeps its text).
  auto invalid = [ok] { *ok = 0; return 0.0; };
  switch (code) {
    case 1034: {
      const double rho = GetBaseValue(model, ok, row, 0);
      if (rho == 0.0 || *ok == 0) return invalid();
      const double gs = GetBaseValue(model, ok, row, 2);
      const double w = GetBaseValue(model, ok, row, 1);
      r = (0.01 * w + 1.0) * gs / rho - 1.0;
      break;
    }
    case 1035: r = 10.0 * GetBaseValue(model, ok, row, 0); break;
    case 1036: {
      const double e = ComputeVoidRatio(model, row, ok);
      if (e + 1.0 == 0.0) return invalid();
      r = 100.0 * e / (e + 1.0);
      break;
    }
    case 1037: {
      const double e = ComputeVoidRatio(model, row, ok);
      if (e == 0.0 || *ok == 0) return 0.0;
      const double w = GetBaseValue(model, ok, row, 1);
      const double gs = GetBaseValue(model, ok, row, 2);
      r = w * gs / e;
      break;
    }
    case 1038:
    case 1039: {
      const double rho = GetBaseValue(model, ok, row, 0);
      const double w = GetBaseValue(model, ok, row, 1);
      const double d = 1.0 + 0.01 * w;
      if (d == 0.0) return invalid();
      r = (code == 1039 ? 10.0 : 1.0) * rho / d;
      break;
    }
    case 1040:
    case 1041: {
      const double gs = GetBaseValue(model, ok, row, 2);
      const double e = ComputeVoidRatio(model, row, ok);
      if (1.0 + e == 0.0) return invalid();
      r = (code == 1041 ? 10.0 : 1.0) * (gs + e) / (1.0 + e);
      break;
    }
    case 1044: {
      const double w = GetBaseValue(model, ok, row, 1);
      const double wp = GetBaseValue(model, ok, row, 5);
      const double wl = GetBaseValue(model, ok, row, 4);
      if (wl == wp) return invalid();
      // With w 20, wp 15 and wl 35 this gives 5 / 20 = 0.25.
      r = (w - wp) / (wl - wp);
      break;
    }
    case 1045: {
      const double wl = GetBaseValue(model, ok, row, 4);
      const double wp = GetBaseValue(model, ok, row, 5);
      r = wl - wp;
      break;
    }
    case 1046: {
      const double w = GetBaseValue(model, ok, row, 1);
      const double wl = GetBaseValue(model, ok, row, 4);
      if (wl == 0.0) return invalid();
      r = w / wl;
      break;
    }
    case 1047: {
      const double wl = GetBaseValue(model, ok, row, 4);
      const double wp = GetBaseValue(model, ok, row, 5);
      if (wp == 0.0) return invalid();
      r = wl / wp;
      break;
    }
    case 1142:
    case 1143: {
      const double gs = GetBaseValue(model, ok, row, 2);
      const double d = GetBaseValue(model, ok, row, code == 1142 ? 7 : 6);
      if (d == 0.0) return invalid();
      r = gs / d - 1.0;
      break;
    }
    case 1144: {
      const double gs = GetBaseValue(model, ok, row, 2);
      const double dmin = GetBaseValue(model, ok, row, 6);
      const double dmax = GetBaseValue(model, ok, row, 7);
      if (dmin == 0.0 || dmax == 0.0) return invalid();
      // The looser state has the larger void ratio, hence emax from dmin. With gs 2.70, dmin 1.35
      // and dmax 1.80, emax is 1.0 and emin 0.5; e = 0.8 then gives 0.2 / 0.5 = 0.4.
      const double emax = gs / dmin - 1.0, emin = gs / dmax - 1.0;
      if (emax == emin) return invalid();
      const double e = ComputeVoidRatio(model, row, ok);
      r = (emax - e) / (emax - emin);
      break;
    }
    case 1161:
    case 1210: {
      // The operands sit in neighbouring roles, divisor first: 12 and 13 for 1161, 10 and 11 for
      // 1210.
      const int base = code == 1161 ? 12 : 10;
      const double a = GetBaseValue(model, ok, row, base);
      const double b = GetBaseValue(model, ok, row, base + 1);
      if (a == 0.0) return invalid();
      r = code == 1161 ? b / a : b / (10.0 * a);
      break;
    }
    case 1165:
    case 1166:
    case 1167: {
      const double rho = GetBaseValue(model, ok, row, 0);
      const double vs = GetBaseValue(model, ok, row, 8);
      // Leaves before vp is read, so an empty vp cell does not block this value.
      if (code == 1166) {
        r = rho * vs * vs;
        break;
      }
      const double vp = GetBaseValue(model, ok, row, 9);
      // Equal speeds make the denominator of both remaining formulas zero; 1167 also divides by vs
      // itself.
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

void ComputeDerivedColumns(CTableModel& model) {
  // Marks only the first column of each code; a later column of the same kind is not marked here.
  // Marks are never taken back in this function.
  for (int code : kDerivedCodes) {
    for (int i = 1; i <= model.m_nColumns; ++i) {
      if (model.Column(i)->m_nKind == code) {
        StatisticsOf(*model.Column(i)).m_nDerived = 1;
        break;
      }
    }
  }
  for (int row = 0; row < model.m_nRows; ++row) {
    for (int i = 1; i <= model.m_nColumns; ++i) {
      CTableColumn* c = model.Column(i);
      // as_const picks the reading overload, so unmarked columns are not given a state just by
      // being looked at.
      if (!StatisticsOf(std::as_const(*c)).m_nDerived) continue;
      int ok = 1;
      const double v = ComputeDerivedValue(model, row, c->m_nKind, &ok);
      // The finite check stops what the zero tests miss, such as a base text read as "nan". A
      // negative decimal count prints as a whole number.
      if (ok == 1 && std::isfinite(v)) c->SetValueText(row, QString::asprintf("%.*f", std::max(0, c->m_nDecimals), v));
    }
  }
}
