#include "peda/formview/ValueBounds.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/TimeChartFrame.h"
#include "peda/core/CFieldInfo.h"
#include "peda/core/FormHost.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/StoredResults.h"
#include "platform/ado/ADODataBase.h"
#include "platform/text/Numbers.h"

namespace valuebounds {

namespace {

const QString kRuleName = QStringLiteral("数值检查");

// A column whose values a test bounds more narrowly than kLargestValue, by
// what it means: a pressure applied by an apparatus (a hundred thousand kPa
// is a hundred MPa, far beyond any soil test), a stress worked out of a
// reading, a dial reading, a step or reading number (a small whole number),
// a time typed as text ("15", "24h") no test runs longer than.
enum class Kind { Range, Whole, Minutes };
struct Bound {
  const char* table;  // nullptr: the column in every table that has it
  const char* column;
  Kind kind;
  double lowest, highest;
};

constexpr double kPressure = 1.0e5;  // kPa an apparatus applies
constexpr double kStress = 1.0e6;    // kPa worked out of a reading
constexpr double kDial = 1.0e5;      // a dial reading (0.01 mm or mm): a metre and more
constexpr double kNumber = 1.0e5;    // the number of a reading
constexpr double kLargestMoisture = 1.0e4;  // %

const Bound kBounds[] = {
    // Consolidation: the specimen and its steps; a deformation beyond the
    // specimen's height is refused by the steps' own rule, which knows both.
    {"GuJie", "GJ_SYGD", Kind::Range, 0.0, 1000.0},
    {"GuJie", "GJ_CSYL", Kind::Range, 0.0, kPressure},
    {"GuJieRec1", "GJ_JZXH", Kind::Whole, 0.0, 1000.0},
    {"GuJieRec1", "GJ_JYYL", Kind::Range, 0.0, kPressure},
    {"GuJieRec1", "GJ_SYZBXL", Kind::Range, -1000.0, 1000.0},
    {"GuJieRec1", "GJ_JYLS", Kind::Minutes, 0.0, timecurve::kLongestMinutes},
    {"GuJieXSRec", "GJ_GJYL", Kind::Range, 0.0, kPressure},
    {"GuJieXSRec", "GJ_GJSJXH", Kind::Whole, 0.0, kNumber},
    {"GuJieXSRec", "GJ_JGSJ", Kind::Minutes, 0.0, timecurve::kLongestMinutes},
    {"GuJieXSRec", "GJ_BXDS", Kind::Range, -1000.0, 1000.0},
    // Direct shear.
    {"ZhiJianRec", "ZJ_SYXH", Kind::Whole, 0.0, kNumber},
    {"ZhiJianRec", "ZJ_CZYL", Kind::Range, 0.0, kPressure},
    {"ZhiJianRec", "ZJ_LLHDS", Kind::Range, -kDial, kDial},
    {"ZhiJianRec", "ZJ_JYL", Kind::Range, -kStress, kStress},
    // Triaxial shear readings (every method's table).
    {nullptr, "SZ_JQ_WY", Kind::Range, 0.0, kPressure},
    {nullptr, "SZ_JQ_ZXBX", Kind::Range, -kDial, kDial},
    {nullptr, "SZ_JQ_GHDS", Kind::Range, -kDial, kDial},
    {nullptr, "SZ_JQ_YLC", Kind::Range, -kStress, kStress},
    {nullptr, "SZ_JQ_DYL", Kind::Range, -kStress, kStress},
    {nullptr, "SZ_JQ_KXSYL", Kind::Range, -kStress, kStress},
};

const Bound* boundOf(const QString& table, const QString& column) {
  for (const Bound& b : kBounds)
    if ((!b.table || table.compare(QLatin1String(b.table), Qt::CaseInsensitive) == 0) &&
        column.compare(QLatin1String(b.column), Qt::CaseInsensitive) == 0)
      return &b;
  return nullptr;
}

// A number as SQLite hands it back (a REAL or an INTEGER), not text.
bool numberOf(const QVariant& value, double* out) {
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      *out = value.toDouble();
      return true;
    default:
      return false;
  }
}

QString rangeText(double lowest, double highest) {
  return QStringLiteral("超出该项能有的范围(%1～%2)").arg(text::formatFixed(lowest, 0), text::formatFixed(highest, 0));
}

// The columns of a table the check looks at (none: every column), and
// whether they are readings (bounded) or only results (finite).
struct Checked {
  QString table;
  QSet<QString> columns;  // upper case; empty with `every`
  bool every = false;
  QSet<QString> readings;  // upper case: the columns some rule rests on
  bool everyReading = false;
};
QList<Checked>& checkedTables() {
  static QList<Checked> tables;
  return tables;
}

bool isKeyColumn(const QString& upper) {
  return upper == QLatin1String("GCSY") || upper == QLatin1String("ZKBH") || upper == QLatin1String("SYBH") ||
         upper == QLatin1String("SNBH") || upper == QLatin1String("ROWVER");
}

// The columns of a table in the table's order, upper case (the first of
// several values refused is the one the row gives first).
const QStringList& columnOrder(CADODataBase& db, const QString& table) {
  static QHash<QString, QStringList> orders;
  auto it = orders.find(table.toLower());
  if (it == orders.end()) {
    QStringList names = db.ColumnsOf(table);
    for (QString& n : names) n = n.toUpper();
    it = orders.insert(table.toLower(), names);
  }
  return *it;
}

bool workCheck(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  // A compute command stores nothing new of its own: only what a
  // transaction changes is looked at.
  if (!storedresults::Settling()) return true;
  for (const Checked& t : checkedTables()) {
    const QList<storedresults::ChangedRow> rows = storedresults::ChangedRows(store.Db(), t.table, key);
    if (rows.isEmpty()) continue;
    const QStringList& columns = columnOrder(store.Db(), t.table);
    for (const storedresults::ChangedRow& row : rows) {
      if (row.deleted) continue;
      for (const QString& column : columns) {
        if (isKeyColumn(column) || (!t.every && !t.columns.contains(column)) || !row.Moved(column)) continue;
        const QVariant value = row.after.value(column);
        const bool reading = t.everyReading || t.readings.contains(column);
        const QString reason = Refusal(t.table, column, value, !reading);
        if (reason.isEmpty()) continue;
        const QVariant number = row.after.value(QStringLiteral("SYXH"));
        return store.Refuse(
            RefusalText(key, number.isNull() ? QString() : number.toString(), t.table, column, value, reason));
      }
    }
  }
  return true;
}

}  // namespace

QString Refusal(const QString& table, const QString& column, const QVariant& value, bool anyNumber) {
  if (value.isNull()) return {};
  const Bound* b = anyNumber ? nullptr : boundOf(table, column);
  if (b && b->kind == Kind::Minutes) {
    const QString t = value.toString().trimmed();
    if (t.isEmpty()) return {};
    const double minutes = timecurve::minutesOf(t);
    if (!std::isfinite(minutes) || minutes < b->lowest || minutes > b->highest)
      return QStringLiteral("超出任何试验的历时(%1～%2分钟)")
          .arg(text::formatFixed(b->lowest, 0), text::formatFixed(b->highest, 0));
    return {};
  }
  double v = 0.0;
  if (!numberOf(value, &v)) return {};  // text: no number to bound
  if (!std::isfinite(v)) return QStringLiteral("不是一个有限的数");
  if (anyNumber) return {};
  if (b) {
    if (v < b->lowest || v > b->highest) return rangeText(b->lowest, b->highest);
    if (b->kind == Kind::Whole && v != std::trunc(v)) return QStringLiteral("不是整数");
    return {};
  }
  // A moisture content (a column named …HSL) of ten thousand percent is a
  // hundred times the soil's mass in water: no soil holds it.
  if (column.endsWith(QLatin1String("HSL"), Qt::CaseInsensitive) && std::fabs(v) > kLargestMoisture)
    return rangeText(-kLargestMoisture, kLargestMoisture);
  if (std::fabs(v) > kLargestValue) return QStringLiteral("超出任何试验能有的数值");
  return {};
}

QString Caption(const QString& table, const QString& column) {
  CFieldInfo info;
  QString caption;
  if (hasFormHost() && formHost().LookupField(table, column, info)) caption = info.m_strCaption;
  caption.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  return caption.isEmpty() ? column : caption;
}

QString ValueText(const QVariant& value) {
  double v = 0.0;
  if (!numberOf(value, &v)) return value.toString();
  if (std::isnan(v)) return QStringLiteral("NaN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
  if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) return value.toString();
  return QString::number(v, 'g', std::numeric_limits<double>::max_digits10 - 2);
}

QString RefusalText(const storedresults::SpecimenKey& key, const QString& number, const QString& table,
                    const QString& column, const QVariant& value, const QString& reason) {
  const QString where = number.isEmpty() ? QString() : QStringLiteral("第%1条记录").arg(number);
  return QStringLiteral("试样%1-%2%3的【%4】%5%6,没有写入数据库!")
      .arg(key.borehole, key.specimen, where, Caption(table, column), ValueText(value), reason);
}

void RegisterCheck() {
  // What the other rules rest on and write, gathered now (the first call
  // finds none: it only gives the rule its place at the head of the list).
  QHash<QString, Checked> tables;
  auto entry = [&tables](const QString& table) -> Checked& {
    Checked& c = tables[table.toLower()];
    if (c.table.isEmpty()) c.table = table;
    return c;
  };
  for (const storedresults::Rule& rule : storedresults::Rules()) {
    if (rule.name == kRuleName) continue;
    for (const storedresults::Input& input : rule.inputs) {
      Checked& c = entry(input.table);
      if (input.columns.isEmpty()) {
        c.every = c.everyReading = true;
      } else {
        for (const QString& column : input.columns) {
          c.columns.insert(column.toUpper());
          c.readings.insert(column.toUpper());
        }
      }
    }
    // Whatever a rule works out is finite.
    if (!rule.table.isEmpty()) entry(rule.table).every = true;
    for (const storedresults::Output& out : rule.writes) entry(out.table).every = true;
  }
  QList<Checked>& list = checkedTables();
  list = tables.values();
  std::sort(list.begin(), list.end(), [](const Checked& a, const Checked& b) { return a.table < b.table; });
  storedresults::Rule rule;
  rule.name = kRuleName;
  rule.table = QString();
  // A changed row is read whole to be looked at: the rule rests on its table,
  // whichever of its columns it bounds.
  for (const Checked& c : list) rule.inputs.append({c.table, QStringList()});
  rule.work = workCheck;
  storedresults::Register(rule);
}

}  // namespace valuebounds
