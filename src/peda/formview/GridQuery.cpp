/*
 * Assembles the SQL text and parameter list of a grid's query, derives ORDER BY text, and splits
 * or checks the comma lists such text is made of. Build does not itself call IsFieldList or
 * IsTableList, so names must be checked before they reach it. SortOrder turns field names into an
 * order string, and NumericOrder can rework such a string term by term through SplitFieldList,
 * asking its callback about each field. The functions share no state; results leave through return
 * values and optional out pointers.
 */
#include "peda/formview/GridQuery.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/ado/ADODataBase.h"
#include "platform/text/Numbers.h"

namespace gridquery {
namespace {
bool isProjectTable(const QString& table) { return table.compare(QLatin1String("GongCheng"), Qt::CaseInsensitive) == 0; }

// True when `from` names `table` among its tables.
bool fromNames(const QString& from, const QString& table) {
  // A FROM text that IsTableList refuses counts as not naming the table, so SortOrder then
  // qualifies fields with its own table.
  QStringList tables;
  if (!IsTableList(from, &tables)) return false;
  for (const QString& t : tables)
    if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
  return false;
}
}  // namespace

Query Build(const Args& a) {
  Query q;
  const QString select = a.select.trimmed().isEmpty() ? a.table + QStringLiteral(".*") : a.select.trimmed();
  const QString from = a.from.trimmed().isEmpty() ? a.table : a.from.trimmed();
  const QString where = a.where.trimmed();
  // The text ends in "where " because each branch below adds a restriction, which lets the extra
  // condition always start with " and ".
  q.sql = QStringLiteral("select %1 from %2 where ").arg(select, from);
  bool extra = !where.isEmpty();
  if (a.inConfig) {
    q.sql += QStringLiteral("%1.PZBZ = ?").arg(a.table);
    q.params << a.configSet;
  } else if (isProjectTable(a.table)) {
    q.sql += QStringLiteral("GCSY >= 0");
    // Dropping the condition also keeps whereParams out of the list, so the count of values still
    // matches the "?" marks.
    extra = false;
  } else {
    q.sql += QStringLiteral("%1.GCSY >= 0 and %1.GCSY = ?").arg(a.table);
    q.params << a.projectId;
  }
  if (extra) {
    q.sql += QStringLiteral(" and (%1)").arg(where);
    // Appended after the configSet or projectId value because the condition's "?" marks stand
    // after the restriction's; positional binding depends on this order.
    q.params += a.whereParams;
  }
  if (!a.order.trimmed().isEmpty()) q.sql += QStringLiteral(" order by ") + a.order.trimmed();
  return q;
}

QString SortOrder(const QStringList& fields, const QString& table, const QString& from, const QString& combinedField,
                  const QString& partFields, bool descending) {
  QStringList names;
  const QStringList parts = SplitFieldList(partFields);
  for (const QString& f : fields) {
    // With fewer than two part fields the combined field is kept as an ordinary name, so parts[0]
    // and parts[1] are never read out of range.
    if (!combinedField.trimmed().isEmpty() && parts.size() >= 2 && f.compare(combinedField.trimmed(), Qt::CaseInsensitive) == 0)
      names << parts[0] << parts[1];
    else
      names << f;
  }
  const bool readsSpecimens = fromNames(from.isEmpty() ? table : from, QStringLiteral("ShiYang"));
  QStringList order;
  const QString dir = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
  for (const QString& n : names) {
    if (readsSpecimens && n.compare(QLatin1String("ZKBH"), Qt::CaseInsensitive) == 0) {
      // One field becomes two terms, each with its own direction: descending ZKBH gives
      // "ShiYang.ZKH DESC,ShiYang.ZKV DESC".
      order << QStringLiteral("ShiYang.ZKH") + dir << QStringLiteral("ShiYang.ZKV") + dir;
    } else if (readsSpecimens && n.compare(QLatin1String("SNBH"), Qt::CaseInsensitive) == 0) {
      order << QStringLiteral("ShiYang.SNBH") + dir;
    } else {
      order << table + QLatin1Char('.') + n + dir;
    }
  }
  return order.join(QLatin1Char(','));
}

bool AllNumbers(const QStringList& values) {
  bool any = false;
  for (const QString& v : values) {
    const QString t = v.trimmed();
    if (t.isEmpty()) continue;
    double d = 0;
    if (!text::parseNumber(t, &d)) return false;
    any = true;
  }
  // False for an empty or all-blank list, so blanks alone never count as numeric.
  return any;
}

void SortNumbersNumerically(QStringList* texts) {
  if (!texts || !AllNumbers(*texts)) return;
  // The sort is stable, so equal numbers such as "2" and "2.0" keep their given order; two blanks
  // compare as equal, which keeps the ordering consistent.
  std::stable_sort(texts->begin(), texts->end(), [](const QString& a, const QString& b) {
    double x = 0, y = 0;
    const bool hasX = text::parseNumber(a.trimmed(), &x), hasY = text::parseNumber(b.trimmed(), &y);
    if (hasX != hasY) return hasX;  // blanks last
    return hasX && x < y;
  });
}

QString NumericOrder(const QString& order, const std::function<bool(const QString& field)>& allNumeric) {
  QStringList terms;
  for (const QString& term : SplitFieldList(order)) {
    const QStringList words = term.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Without a callback, or with more than a field and one further word, the term passes through
    // unchanged.
    if (words.isEmpty() || words.size() > 2 || !allNumeric || !allNumeric(words[0])) {
      terms << term;
      continue;
    }
    // The direction goes to the cast and not to the blank test, whose false sorts before true:
    // "T.F DESC" yields the blank test on T.F, then "cast(T.F as real) DESC", then "T.F DESC".
    const QString dir = words.size() == 2 ? QLatin1Char(' ') + words[1] : QString();
    // Blanks after the numbers either way, then the number, then the text for equal numbers ("2", "2.0").
    terms << QStringLiteral("(trim(%1) = '' or %1 is null)").arg(words[0])
          << QStringLiteral("cast(%1 as real)%2").arg(words[0], dir) << term;
  }
  return terms.join(QLatin1Char(','));
}

QStringList SplitFieldList(const QString& list) {
  QStringList out;
  for (const QString& part : list.split(QLatin1Char(','))) {
    const QString t = part.trimmed();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

bool IsFieldList(const QString& text, bool allowDirection) {
  // Unlike SplitFieldList, empty entries are kept here, so "a,,b" or a trailing comma is refused.
  const QStringList items = text.split(QLatin1Char(','));
  if (text.trimmed().isEmpty()) return false;
  for (const QString& raw : items) {
    QStringList words = raw.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return false;
    if (words.size() == 2 && allowDirection &&
        (words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0 || words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0))
      words.removeLast();
    if (words.size() != 1) return false;
    const QStringList dotted = words[0].split(QLatin1Char('.'));
    if (dotted.size() > 2) return false;
    for (int i = 0; i < dotted.size(); ++i) {
      // The star passes only as the second half of a dotted name; every other part must be a plain
      // identifier.
      const bool star = i == dotted.size() - 1 && dotted.size() == 2 && dotted[i] == QLatin1String("*");
      if (!star && !isPlainIdentifier(dotted[i])) return false;
    }
  }
  return true;
}

bool IsTableList(const QString& text, QStringList* tables) {
  if (tables) tables->clear();
  if (text.trimmed().isEmpty()) return false;
  for (const QString& raw : text.split(QLatin1Char(','))) {
    QStringList words = raw.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Removing "as" reduces "T as x" to the same two words as "T x", so words[0] is the table name
    // in both forms.
    if (words.size() == 3 && words[1].compare(QLatin1String("as"), Qt::CaseInsensitive) == 0) words.removeAt(1);
    if (words.isEmpty() || words.size() > 2) return false;
    for (const QString& w : words)
      if (!isPlainIdentifier(w)) return false;
    // Names are added as entries pass, so after a refusal the list may hold the earlier ones; use
    // it only when the result is true.
    if (tables) *tables << words[0];
  }
  return true;
}

QList<ListItem> ParseLiteralList(const QString& list, bool* pairs) {
  QStringList entries;
  for (const QString& e : list.split(QLatin1Char(','))) {
    const QString t = e.trimmed();
    if (!t.isEmpty()) entries << t;
  }
  bool isPairs = false;
  for (const QString& e : entries)
    if (e.indexOf(QLatin1Char('-'), 1) > 0) isPairs = true;
  QList<ListItem> out;
  for (const QString& e : entries) {
    // The search starts at index 1, so a leading minus is never the separator: "-1-x" splits at
    // index 2 into "-1" and "x", while "-1" alone stays whole.
    const int dash = isPairs ? static_cast<int>(e.indexOf(QLatin1Char('-'), 1)) : -1;
    ListItem item;
    if (dash > 0) {
      item.value = e.left(dash).trimmed();
      item.text = e.mid(dash + 1).trimmed();
      // An entry such as "3-" shows its value as its text.
      if (item.text.isEmpty()) item.text = item.value;
    } else {
      item.value = item.text = e;
    }
    out << item;
  }
  if (pairs) *pairs = isPairs;
  return out;
}

QString ProjectListSql(const QString& sql, bool* usesProject) {
  QString out;
  bool uses = false;
  // A null quote means outside quoted text. A doubled quote inside a literal closes and at once
  // reopens it, so the state stays right.
  QChar quote;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (!quote.isNull()) {
      out += c;
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      out += c;
      continue;
    }
    if (c == QLatin1Char('%')) {
      const QString rest = sql.mid(i + 1, 2);
      if (rest.startsWith(QLatin1Char('d'))) {
        out += QStringLiteral(":project");
        uses = true;
        // Skips the "d"; the loop's own increment steps past the "%".
        i += 1;
        continue;
      }
      if (rest == QLatin1String("ld")) {
        out += QStringLiteral(":project");
        uses = true;
        i += 2;
        continue;
      }
      if (rest.startsWith(QLatin1Char('%'))) {
        // "%%" outside quotes becomes a single "%"; inside quotes both characters are copied as
        // they stand.
        out += QLatin1Char('%');
        i += 1;
        continue;
      }
    }
    // SQL that already holds the parameter is copied unchanged but still reports that it needs the
    // project id.
    if (c == QLatin1Char(':') && sql.mid(i, 8).compare(QLatin1String(":project"), Qt::CaseInsensitive) == 0) uses = true;
    out += c;
  }
  if (usesProject) *usesProject = uses;
  return out;
}

}  // namespace gridquery
