#include "platform/profile/Profile.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

namespace profile {
namespace {

struct Line {
  QString raw;
  QString section;  // set for a "[section]" line
  QString key;      // set for a "key=value" line
};

QList<Line> readLines(const QString& file) {
  QList<Line> lines;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return lines;
  QByteArray data = f.readAll();
  if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
  const QString text = QString::fromUtf8(data);
  const QStringList raw = text.split(QLatin1Char('\n'));
  for (int i = 0; i < raw.size(); ++i) {
    QString r = raw[i];
    if (r.endsWith(QLatin1Char('\r'))) r.chop(1);
    if (i == raw.size() - 1 && r.isEmpty()) break;  // final newline
    Line l{r, {}, {}};
    const QString t = r.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
      l.section = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
    } else if (!t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('='))) {
      l.key = t.left(t.indexOf(QLatin1Char('='))).trimmed();
    }
    lines.append(l);
  }
  return lines;
}

bool writeLines(const QString& file, const QList<Line>& lines) {
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray out;
  for (const Line& l : lines) {
    out += l.raw.toUtf8();
    out += "\r\n";
  }
  f.write(out);
  return f.commit();
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index range [begin, end) of the lines of a section's body; begin-1 is its header.
struct Range {
  int header = -1;
  int end = -1;
};

Range findSection(const QList<Line>& lines, const QString& section) {
  Range r;
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].section.isNull()) continue;
    if (r.header >= 0) {
      r.end = i;
      return r;
    }
    if (same(lines[i].section, section)) r.header = i;
  }
  if (r.header >= 0) r.end = lines.size();
  return r;
}

int findKey(const QList<Line>& lines, const Range& r, const QString& key) {
  for (int i = r.header + 1; i < r.end; ++i)
    if (!lines[i].key.isNull() && same(lines[i].key, key)) return i;
  return -1;
}

std::optional<QString> lookup(const QString& section, const QString& key, const QString& file) {
  if (file.isEmpty()) return std::nullopt;
  const QList<Line> lines = readLines(file);
  const Range r = findSection(lines, section);
  if (r.header < 0) return std::nullopt;
  const int k = findKey(lines, r, key);
  if (k < 0) return std::nullopt;
  const QString& raw = lines[k].raw;
  QString v = raw.mid(raw.indexOf(QLatin1Char('=')) + 1).trimmed();
  if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                        (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
    v = v.mid(1, v.size() - 2);
  return v;
}

}  // namespace

QString getString(const QString& section, const QString& key, const QString& def, const QString& file) {
  auto v = lookup(section, key, file);
  return v ? *v : def;
}

int getInt(const QString& section, const QString& key, int def, const QString& file) {
  auto v = lookup(section, key, file);
  if (!v) return def;
  const QString s = v->trimmed();
  int i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) neg = s[i++] == QLatin1Char('-');
  if (i >= s.size() || !s[i].isDigit() || s[i].unicode() > 127) return def;
  qint64 n = 0;
  for (; i < s.size() && s[i].unicode() >= '0' && s[i].unicode() <= '9'; ++i) {
    n = n * 10 + (s[i].unicode() - '0');
    if (n > std::numeric_limits<int>::max()) break;
  }
  n = std::min<qint64>(n, std::numeric_limits<int>::max());
  return static_cast<int>(neg ? -n : n);
}

bool writeString(const QString& section, const QString& key, const QString& value, const QString& file) {
  if (file.isEmpty() || section.isEmpty() || key.isEmpty()) return false;
  QList<Line> lines = readLines(file);
  // A value is one line: line breaks would split it into other keys.
  QString v = value;
  v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  const Line entry{key + QLatin1Char('=') + v, {}, key};
  Range r = findSection(lines, section);
  if (r.header < 0) {
    lines.append(Line{QLatin1Char('[') + section + QLatin1Char(']'), section, {}});
    lines.append(entry);
    return writeLines(file, lines);
  }
  const int k = findKey(lines, r, key);
  if (k >= 0) {
    lines[k] = Line{lines[k].key + QLatin1Char('=') + v, {}, lines[k].key};
  } else {
    // After the section's last non-blank line, so blank separators stay between sections.
    int at = r.end;
    while (at > r.header + 1 && lines[at - 1].raw.trimmed().isEmpty()) --at;
    lines.insert(at, entry);
  }
  return writeLines(file, lines);
}

bool writeInt(const QString& section, const QString& key, int value, const QString& file) {
  return writeString(section, key, QString::number(value), file);
}

bool deleteKey(const QString& section, const QString& key, const QString& file) {
  if (file.isEmpty()) return false;
  QList<Line> lines = readLines(file);
  const Range r = findSection(lines, section);
  if (r.header < 0) return true;
  const int k = findKey(lines, r, key);
  if (k < 0) return true;
  lines.removeAt(k);
  return writeLines(file, lines);
}

bool deleteSection(const QString& section, const QString& file) {
  if (file.isEmpty()) return false;
  QList<Line> lines = readLines(file);
  const Range r = findSection(lines, section);
  if (r.header < 0) return true;
  lines.erase(lines.begin() + r.header, lines.begin() + r.end);
  return writeLines(file, lines);
}

QStringList sectionNames(const QString& file) {
  QStringList out;
  for (const Line& l : readLines(file))
    if (!l.section.isNull()) out << l.section;
  return out;
}

QStringList keyNames(const QString& section, const QString& file) {
  QStringList out;
  const QList<Line> lines = readLines(file);
  const Range r = findSection(lines, section);
  for (int i = r.header + 1; r.header >= 0 && i < r.end; ++i)
    if (!lines[i].key.isNull()) out << lines[i].key;
  return out;
}

}  // namespace profile
