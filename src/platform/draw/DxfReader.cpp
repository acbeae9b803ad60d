// Reads the DXF files this library writes (and plain ones like them): the
// line types, text styles and the LINE, LWPOLYLINE, CIRCLE, ARC and TEXT
// entities of the model space. Other entities are skipped.
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/draw/Dxf.h"
#include "platform/text/Encoding.h"

using namespace draw;

namespace {

// The value stays as raw bytes because its encoding is known only after the header pairs have been
// scanned.
struct Pair {
  int code;
  QByteArray value;
  qsizetype line;  // 1-based line of the value, for messages
};

// Coordinates, sizes and angles beyond this are no drawing but damage; they
// would overflow whatever maps them to a page.
constexpr double kMaxCoordinate = 1e12;

const QString kNotAGroupCode = QStringLiteral("DXF文件第%1行不是组码: %2");
const QString kNoValue = QStringLiteral("DXF文件第%1行的组码没有值");
const QString kBadNumber = QStringLiteral("DXF文件第%1行的数值无效或超出范围: %2");

// Splits the bytes into pairs of lines, a group code and then its value. The first malformed pair
// ends the work with an empty result and *error set. Empty input also gives an empty result but
// leaves *error alone, which is how ReadDxfBytes tells an empty file from a damaged one.
std::vector<Pair> parsePairs(const QByteArray& bytes, QString* error) {
  std::vector<Pair> pairs;
  pairs.reserve(size_t(bytes.size() / 12));
  qsizetype pos = 0;
  qsizetype lineNo = 0;
  const qsizetype n = bytes.size();
  auto nextLine = [&](QByteArray& line) {
    // A last line without a newline still counts as a line, while a final newline does not produce
    // an extra empty one, since pos then equals n.
    if (pos >= n) return false;
    qsizetype e = bytes.indexOf('\n', pos);
    if (e < 0) e = n;
    qsizetype end = e;
    if (end > pos && bytes[end - 1] == '\r') --end;
    line = bytes.mid(pos, end - pos);
    pos = e + 1;
    ++lineNo;
    return true;
  };
  QByteArray c, v;
  while (nextLine(c)) {
    bool okCode = false;
    // Trimming allows padded codes such as "  0". A blank line where a code is due fails here and
    // is reported.
    const int code = c.trimmed().toInt(&okCode);
    if (!okCode) {
      *error = kNotAGroupCode.arg(lineNo).arg(QString::fromLatin1(c.left(40)));
      return {};
    }
    // A failed nextLine does not advance lineNo, so the message names the line of the code that
    // lacks its value.
    if (!nextLine(v)) {
      *error = kNoValue.arg(lineNo);
      return {};
    }
    // The value is stored untrimmed because blanks can belong to a text; callers trim where they
    // expect a number or keyword.
    pairs.push_back({code, v, lineNo});
  }
  return pairs;
}

// Turns each \U+XXXX escape into its character, so "a\U+4E2Db" becomes "a中b". Text between matches
// is copied as it stands.
QString decodeEscapes(QString s) {
  static const QRegularExpression re(QStringLiteral("\\\\U\\+([0-9A-Fa-f]{4})"));
  if (!s.contains(QLatin1String("\\U+"))) return s;
  QString out;
  qsizetype last = 0;
  auto it = re.globalMatch(s);
  while (it.hasNext()) {
    auto m = it.next();
    out += s.mid(last, m.capturedStart() - last);
    // Four digits are one UTF-16 unit, so that a surrogate pair written as
    // two escapes joins into its character again.
    const char32_t u = char32_t(m.captured(1).toUInt(nullptr, 16));
    if (u <= 0xFFFF)
      out += QChar(char16_t(u));
    else
      out += QString::fromUcs4(&u, 1);
    last = m.capturedEnd();
  }
  // The rest after the last match; without matches, last is 0 and this is the whole string.
  out += s.mid(last);
  return out;
}

// A face name wins over the file name. Otherwise "simsun.ttc" gives 宋体, "Arial.ttf" gives "Arial",
// and a name with another ending is returned unchanged.
QString fontFromFile(const QString& file, const QString& face) {
  if (!face.isEmpty()) return face;
  const QString f = file.toLower();
  if (f.startsWith(QLatin1String("simsun"))) return QStringLiteral("宋体");
  if (f.startsWith(QLatin1String("simhei"))) return QStringLiteral("黑体");
  if (f.endsWith(QLatin1String(".ttf")) || f.endsWith(QLatin1String(".ttc"))) return file.left(file.size() - 4);
  return file;
}

}  // namespace

// Works in passes: split into pairs, find the encoding in the header, then build the objects in a
// separate drawing that replaces this one only when no error was met.
bool CBase_SGT::ReadDxfBytes(const QByteArray& bytes) {
  m_strReadError.clear();
  QString error;
  const std::vector<Pair> pairs = parsePairs(bytes, &error);
  if (!error.isEmpty() || pairs.empty()) {
    m_strReadError = error.isEmpty() ? QStringLiteral("DXF文件是空的") : error;
    return false;
  }

  bool gbk = true;  // our files; R2007+ files are UTF-8
  // A variable's value sits in the pair after its name, hence the i + 1 bound. The scan stops at
  // the first ENDSEC, so later content cannot change the encoding.
  for (size_t i = 0; i + 1 < pairs.size(); ++i) {
    if (pairs[i].code == 9 && pairs[i].value.trimmed() == "$ACADVER") {
      const QByteArray ver = pairs[i + 1].value.trimmed();
      if (ver >= "AC1021") gbk = false;
    }
    if (pairs[i].code == 9 && pairs[i].value.trimmed() == "$DWGCODEPAGE") {
      const QByteArray cp = pairs[i + 1].value.trimmed().toUpper();
      if (cp != "ANSI_936" && cp != "GBK") gbk = false;
    }
    if (pairs[i].code == 0 && pairs[i].value.trimmed() == "ENDSEC") break;
  }
  auto str = [&](const QByteArray& v) {
    return decodeEscapes(gbk ? text::fromGbk(v) : QString::fromUtf8(v));
  };
  // The first bad number ends the reading; the file is refused with its line.
  auto refuse = [&](const Pair& p) {
    // Only the first message is kept, since the loops may meet further bad numbers before they
    // stop.
    if (error.isEmpty()) error = kBadNumber.arg(p.line).arg(QString::fromLatin1(p.value.trimmed().left(40)));
  };
  auto num = [&](const Pair& p) {
    bool okNum = false;
    const double d = p.value.trimmed().toDouble(&okNum);
    if (!okNum || !std::isfinite(d) || std::fabs(d) > kMaxCoordinate) {
      refuse(p);
      return 0.0;
    }
    return d;
  };
  // Integer groups: 60-79 hold 16-bit, 90-99 32-bit integers.
  auto integer = [&](const Pair& p) {
    bool okNum = false;
    const qlonglong v = p.value.trimmed().toLongLong(&okNum);
    // The lower bound is one further from zero than the upper: for code 70, -32768 passes and
    // 32768 is refused.
    const qlonglong limit = p.code >= 90 && p.code <= 99 ? qlonglong(INT_MAX) : 32767;
    if (!okNum || v > limit || v < -limit - 1) {
      refuse(p);
      return 0;
    }
    return int(v);
  };

  CBase_SGT fresh;
  QString section, table;
  size_t i = 0;
  while (i < pairs.size()) {
    const Pair& p = pairs[i];
    // Skips pairs ahead of the first 0 code; after that, i = j lands on a 0 code or the end.
    if (p.code != 0) {
      ++i;
      continue;
    }
    const QByteArray type = p.value.trimmed();
    if (type == "EOF") break;
    // Gather this object's pairs.
    size_t j = i + 1;
    while (j < pairs.size() && pairs[j].code != 0) ++j;
    const auto begin = pairs.begin() + qsizetype(i) + 1, end = pairs.begin() + qsizetype(j);

    if (type == "SECTION" || type == "TABLE") {
      for (auto it = begin; it != end; ++it)
        if (it->code == 2) (type == "SECTION" ? section : table) = QString::fromLatin1(it->value.trimmed());
    } else if (section == QLatin1String("TABLES") && type == "LTYPE") {
      LineType lt;
      for (auto it = begin; it != end; ++it) {
        if (it->code == 2) lt.name = str(it->value);
        if (it->code == 3) lt.description = str(it->value);
        if (it->code == 49) lt.pattern.push_back(num(*it));
      }
      const QString up = lt.name.toUpper();
      // These three already hold indices 0 to 2 of the new drawing's table, and entities fall back
      // to index 0.
      if (!lt.name.isEmpty() && up != QLatin1String("BYLAYER") && up != QLatin1String("BYBLOCK") &&
          up != QLatin1String("CONTINUOUS"))
        fresh.ensureLType(lt);
    } else if (section == QLatin1String("TABLES") && type == "STYLE") {
      TextStyle s;
      QString file, face;
      // From code 1001 on, the groups are extended data, and the first 1000 string there is taken
      // as the face name. The flag keeps them from being read as ordinary style values.
      bool xdata = false;
      for (auto it = begin; it != end; ++it) {
        if (it->code == 1001) xdata = true;
        if (xdata) {
          if (it->code == 1000 && face.isEmpty()) face = str(it->value);
          continue;
        }
        if (it->code == 2) s.name = str(it->value);
        if (it->code == 40) s.height = num(*it);
        if (it->code == 41) {
          const double w = num(*it);
          s.widthFactor = w > 0 ? w : 1.0;
        }
        if (it->code == 3) file = str(it->value);
      }
      s.font = fontFromFile(file, face);
      // Replaced in place so that Standard keeps index 0, the fallback for texts whose style is
      // unknown.
      if (s.name.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0)
        fresh.m_styles[0] = s;
      else if (!s.name.isEmpty())
        fresh.Add_TrueType_STyle(s.name, s.font, float(s.height), float(s.widthFactor));
    } else if (section == QLatin1String("ENTITIES") &&
               (type == "LINE" || type == "LWPOLYLINE" || type == "CIRCLE" || type == "ARC" || type == "TEXT")) {
      Entity e;
      e.type = type == "LINE" ? EntityType::Line
               : type == "LWPOLYLINE" ? EntityType::Polyline
               : type == "CIRCLE" ? EntityType::Circle
               : type == "ARC" ? EntityType::Arc
                               : EntityType::Text;
      e.p[3] = 0.0;
      bool paper = false;
      double widthFactor = 1.0;
      QString styleName = QStringLiteral("Standard");
      // A vertex count is a hint: never more room than the entity's pairs can fill.
      const size_t pairsHere = size_t(end - begin);
      // Vertex groups depend on order: code 10 opens a vertex, and 20, 40 and 41 fill the latest
      // one. The sequence 10, 20, 40, 41, 10, 20 thus gives two vertices, the second with zero
      // widths.
      for (auto it = begin; it != end; ++it) {
        static constexpr int kReals[] = {10, 20, 30, 11, 21, 31, 38, 40, 41, 43, 50, 51};
        // Only listed codes are parsed as reals, so a text or an unknown group cannot cause a
        // refusal.
        const bool isReal = std::find(std::begin(kReals), std::end(kReals), it->code) != std::end(kReals);
        const double v = isReal ? num(*it) : 0.0;
        switch (it->code) {
          case 6: {
            // Looked up at once, so the LTYPE table must come before the entities; an unknown name
            // becomes BYLAYER.
            const int lt = fresh.FindLType(str(it->value));
            e.ltype = quint16(lt < 0 ? 0 : lt);
            break;
          }
          case 62: e.color = qint16(std::clamp(integer(*it), 0, 256)); break;
          case 67: paper = integer(*it) != 0; break;
          case 7: styleName = str(it->value); break;
          case 1: e.text = str(it->value); break;
          case 90: {
            const int count = integer(*it);
            if (count < 0) refuse(*it);
            // A vertex takes at least the two pairs 10 and 20. A count of 1000000 in an entity of
            // 40 pairs reserves only 20.
            if (e.type == EntityType::Polyline) e.verts.reserve(std::min(size_t(std::max(count, 0)), pairsHere / 2));
            break;
          }
          case 70: {
            const int flags = integer(*it);
            // Only the lowest bit means closed, so 129 closes the polyline and 128 does not.
            if (e.type == EntityType::Polyline) e.closed = (flags & 1) != 0;
            break;
          }
          case 43: if (e.type == EntityType::Polyline) e.p[0] = v; break;
          case 38: if (e.type == EntityType::Polyline) e.p[1] = v; break;
          case 10:
            if (e.type == EntityType::Polyline) e.verts.push_back({v, 0, 0, 0});
            else e.p[0] = v;
            break;
          case 20:
            if (e.type == EntityType::Polyline) { if (!e.verts.empty()) e.verts.back().y = v; }
            else e.p[1] = v;
            break;
          // For circles and arcs p[2] is the radius, so their z must not overwrite it.
          case 30: if (e.type != EntityType::Polyline) e.p[2] = (e.type == EntityType::Line || e.type == EntityType::Text) ? v : e.p[2]; break;
          case 11: if (e.type == EntityType::Line) e.p[3] = v; break;
          case 21: if (e.type == EntityType::Line) e.p[4] = v; break;
          case 31: if (e.type == EntityType::Line) e.p[5] = v; break;
          case 40:
            // Code 40 is a start width, a text height or a radius, depending on the entity type.
            if (e.type == EntityType::Polyline) { if (!e.verts.empty()) e.verts.back().startWidth = v; }
            else if (e.type == EntityType::Text) e.p[3] = v;
            else e.p[2] = v;
            break;
          case 41:
            if (e.type == EntityType::Polyline) { if (!e.verts.empty()) e.verts.back().endWidth = v; }
            else if (e.type == EntityType::Text) widthFactor = v;
            break;
          case 50:
            if (e.type == EntityType::Arc) e.p[3] = v;
            else if (e.type == EntityType::Text) e.p[4] = v;
            break;
          case 51: if (e.type == EntityType::Arc) e.p[4] = v; break;
          default: break;
        }
      }
      Q_UNUSED(widthFactor);
      // Leaves the outer loop over objects, before the entity is added.
      if (!error.isEmpty()) break;
      if (!paper) {
        const int s = fresh.FindStyle(styleName);
        e.style = quint16(s < 0 ? 0 : s);
        // A polyline with fewer than two vertices has no segment and is dropped.
        if (e.type != EntityType::Polyline || e.verts.size() >= 2) fresh.m_entities.push_back(std::move(e));
      }
    }
    i = j;
  }
  // Also catches bad numbers from the line type and style tables, which do not stop the loop
  // themselves.
  if (!error.isEmpty()) {
    m_strReadError = error;
    return false;
  }
  *this = fresh;
  return true;
}

bool CBase_SGT::Read_File_To_MemDxf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    m_strReadError = f.errorString();
    return false;
  }
  return ReadDxfBytes(f.readAll());
}
