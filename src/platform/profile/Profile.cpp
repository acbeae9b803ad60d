#include "platform/profile/Profile.h"

#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <limits>
#include <optional>

#include "platform/text/Encoding.h"
#include "platform/text/FileFailure.h"

namespace profile {
namespace {

struct Line {
  QByteArray bytes;  // as on disk, without the line end; rewritten only when the line changes
  QByteArray eol;    // "\r\n", "\n" or nothing (a last line without one)
  QString text;      // decoded
  QString section;   // set for a "[section]" line
  QString key;       // set for a "key=value" line
};

struct File {
  QByteArray bom;
  QList<Line> lines;
};

// A line is UTF-8 when it is valid UTF-8, else the GBK another program wrote.
QString decodeLine(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = utf8(bytes);
  if (!utf8.hasError()) return s;
  return text::fromGbk(bytes);
}

Line makeLine(const QByteArray& bytes, const QByteArray& eol) {
  Line l{bytes, eol, decodeLine(bytes), {}, {}};
  const QString t = l.text.trimmed();
  if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
    l.section = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
  } else if (!t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('='))) {
    l.key = t.left(t.indexOf(QLatin1Char('='))).trimmed();
  }
  return l;
}

// A line the write makes (UTF-8, CR LF).
Line newLine(const QString& text) { return makeLine(text.toUtf8(), "\r\n"); }

File readFile(const QString& file) {
  File out;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return out;
  QByteArray data = f.readAll();
  if (data.startsWith("\xEF\xBB\xBF")) {
    out.bom = data.left(3);
    data.remove(0, 3);
  }
  qsizetype pos = 0;
  while (pos < data.size()) {
    qsizetype e = data.indexOf('\n', pos);
    QByteArray eol = "\n";
    if (e < 0) {
      e = data.size();
      eol.clear();
    }
    qsizetype end = e;
    if (end > pos && data[end - 1] == '\r') {
      --end;
      if (!eol.isEmpty()) eol = "\r\n";
    }
    out.lines.append(makeLine(data.mid(pos, end - pos), eol));
    pos = e + 1;
  }
  return out;
}

QList<Line> readLines(const QString& file) { return readFile(file).lines; }

// Replaces the file in one step: readers see the old or the new file whole,
// and a crash in the middle leaves the old one.
bool writeFile(const QString& file, const File& content) {
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray out = content.bom;
  for (qsizetype i = 0; i < content.lines.size(); ++i) {
    const Line& l = content.lines[i];
    out += l.bytes;
    out += l.eol.isEmpty() && i + 1 < content.lines.size() ? QByteArray("\r\n") : l.eol;
  }
  if (f.write(out) != out.size()) return false;
  return filefailure::CommitWhole(f);
}

// Read-modify-write under a lock beside the file, so that two programs
// writing at the same time both keep their keys.
template <typename Change>
bool update(const QString& file, Change change) {
  if (file.isEmpty()) return false;
  QLockFile lock(file + QStringLiteral(".lock"));
  if (!lock.tryLock(10000)) return false;
  File content = readFile(file);
  bool modified = false;
  if (!change(content.lines, &modified)) return false;
  return !modified || writeFile(file, content);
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
  const QString& raw = lines[k].text;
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
  // A value is one line: line breaks would split it into other keys.
  QString v = value;
  v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return update(file, [&](QList<Line>& lines, bool* modified) {
    *modified = true;
    const Line entry = newLine(key + QLatin1Char('=') + v);
    const Range r = findSection(lines, section);
    if (r.header < 0) {
      lines.append(newLine(QLatin1Char('[') + section + QLatin1Char(']')));
      lines.append(entry);
      return true;
    }
    const int k = findKey(lines, r, key);
    if (k >= 0) {
      const Line replaced = newLine(lines[k].key + QLatin1Char('=') + v);
      if (replaced.bytes == lines[k].bytes) *modified = false;  // already so: the file stays as it is
      lines[k].bytes = replaced.bytes;
      lines[k].text = replaced.text;
    } else {
      // After the section's last non-blank line, so blank separators stay between sections.
      int at = r.end;
      while (at > r.header + 1 && lines[at - 1].text.trimmed().isEmpty()) --at;
      lines.insert(at, entry);
    }
    return true;
  });
}

bool writeInt(const QString& section, const QString& key, int value, const QString& file) {
  return writeString(section, key, QString::number(value), file);
}

bool deleteKey(const QString& section, const QString& key, const QString& file) {
  return update(file, [&](QList<Line>& lines, bool* modified) {
    const Range r = findSection(lines, section);
    const int k = r.header < 0 ? -1 : findKey(lines, r, key);
    if (k >= 0) lines.removeAt(k);
    *modified = k >= 0;
    return true;
  });
}

bool deleteSection(const QString& section, const QString& file) {
  return update(file, [&](QList<Line>& lines, bool* modified) {
    const Range r = findSection(lines, section);
    if (r.header >= 0) lines.erase(lines.begin() + r.header, lines.begin() + r.end);
    *modified = r.header >= 0;
    return true;
  });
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
