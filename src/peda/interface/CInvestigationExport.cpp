/*
 * Turns one project's stored test results into the tab-separated text an investigation program
 * imports. CollectData copies the databases into memory, lists the specimens, loads the lookup
 * tables and runs the section writers, which fill maps from specimen key to finished lines.
 * BuildText then walks the specimen list and picks each specimen's lines from those maps, and
 * WriteFile encodes the text and saves it. The order of the steps matters: the record writers use
 * what the loaders and the section writers before them left in members, such as the P0 form and
 * the triaxial method.
 */
#include "peda/interface/CInvestigationExport.h"

#include <QByteArray>
#include <QDir>
#include <QSaveFile>
#include <QVariant>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <iterator>
#include <map>
#include <vector>

#include "common/FileNames.h"
#include "peda/forms/consolidation/ConsolidometerCalibration.h"
#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Encoding.h"
#include "platform/text/Numbers.h"
#include "platform/text/FileFailure.h"

namespace {

const QChar kKeySep(0x1F);  // never part of a typed number

// A specimen key as the database compares its numbers: without the case of
// the ASCII letters.
QString foldedKey(const QString& key) {
  // Serves comparing alone: the keys that go into the file keep their own letters, so ZK1-a and
  // ZK1-A meet here but are written as stored.
  QString folded = key;
  for (QChar& c : folded)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
  return folded;
}

bool isEmptyValue(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().isEmpty(); }

QString joinFields(const QStringList& fields) { return fields.join(QLatin1Char('\t')); }

// Whether anything but tabs follows the marker.
bool hasContent(const QString& line, int markerLength) {
  // A line such as "#GJ#" followed by nothing but tabs counts as empty, and the sections that ask
  // here then leave it out. A wrong markerLength would take part of the marker for content.
  for (int i = markerLength; i < line.size(); ++i)
    if (line.at(i) != QLatin1Char('\t')) return true;
  return false;
}

// The values of a row read where the statement holds them. Numbers and
// texts are read directly; any other kind goes through the QVariant the
// recordset would give, so every rule reads a value as it always has.

// NULL, or a value whose text is empty.
bool isEmptyField(const CADOReader& rs, int index) {
  // A stored 0 is a value, not an empty field: it is written as 0 with its decimals, while NULL
  // leaves nothing between two tabs.
  switch (rs.GetFieldKind(index)) {
    case CADOReader::kindNull: return true;
    case CADOReader::kindInteger:
    case CADOReader::kindReal: return false;
    case CADOReader::kindText: return rs.GetUtf8(index).isEmpty();
    default: return isEmptyValue(rs.GetFieldValue(index));
  }
}

// The number QVariant::toDouble reads from the value.
double fieldNumber(const CADOReader& rs, int index) {
  switch (rs.GetFieldKind(index)) {
    case CADOReader::kindNull: return 0.0;
    case CADOReader::kindInteger:
    case CADOReader::kindReal: return rs.GetNumber(index);
    default: return rs.GetFieldValue(index).toDouble();
  }
}

// The text QVariant::toString reads from the value.
QString fieldText(const CADOReader& rs, int index) {
  return rs.GetFieldKind(index) == CADOReader::kindText ? QString::fromUtf8(rs.GetUtf8(index))
                                                        : rs.GetFieldValue(index).toString();
}

// A field's text and number as CADORecordset::GetString and GetDouble give
// them, by the field's index.
QString fieldString(const CADOReader& rs, int index) {
  // Real numbers take their shortest text, so that a number used as part of a key gives the same
  // key from whichever table it is read.
  switch (rs.GetFieldKind(index)) {
    case CADOReader::kindNull: return QString();
    case CADOReader::kindReal: return text::shortestText(rs.GetNumber(index));
    default: return fieldText(rs, index);
  }
}

// Differs from fieldNumber in how it reads text: here text::parseNumber decides, and text it
// refuses counts as 0.
double fieldDouble(const CADOReader& rs, int index) {
  double d = 0.0;
  switch (rs.GetFieldKind(index)) {
    case CADOReader::kindNull: return 0.0;
    case CADOReader::kindInteger:
    case CADOReader::kindReal: return rs.GetNumber(index);
    case CADOReader::kindText: return text::parseNumber(fieldText(rs, index), &d) ? d : 0.0;
    default: return rs.GetFieldValue(index).toDouble();
  }
}

QString columnName(const char* column) { return QLatin1String(column); }
const QString& columnName(const QString& column) { return column; }

// QMap::insert. The rows of a query mostly come in key order: a key after
// the last one goes to the end without a search.
void insertInOrder(QMap<QString, QString>& map, const QString& key, const QString& value) {
  // The map must be unshared before cend() is taken as a hint, and lastKey() may not be asked of
  // an empty map, hence the order of the tests. A key equal to the last one takes the plain
  // insert, which replaces the value: the last row wins.
  if (map.isDetached() && !map.isEmpty() && map.lastKey() < key)
    map.insert(map.cend(), key, value);
  else
    map.insert(key, value);
}

// Writes tab-separated fields in place at the end of a text, as
// joinFields joins them: a tab before every field but the first.
class FieldWriter {
 public:
  // Whether a tab is due depends on this writer's own fields, not on what the text already holds.
  // With "%KF%" already in place, the fields 1 and 20.00 give "%KF%1", a tab and "20.00". Use one
  // writer for one line.
  explicit FieldWriter(QString& out) : m_out(out) {}
  template <class Text>
  FieldWriter& operator<<(const Text& field) {
    separate();
    m_out += field;
    return *this;
  }
  // A whole number, as QString::number writes it.
  FieldWriter& number(int n) {
    separate();
    // The longest int, with its sign, has 11 characters, so the conversion cannot run out of room.
    char digits[16];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n);
    m_out += QLatin1String(digits, static_cast<qsizetype>(r.ptr - digits));
    return *this;
  }

 private:
  void separate() {
    if (!m_first) m_out += QLatin1Char('\t');
    m_first = false;
  }
  QString& m_out;
  bool m_first = true;
};

// The record lines of one table, one block per specimen. The rows come in
// specimen order; a specimen's lines join with line breaks and its block is
// stored when the next specimen starts or the table ends.
class RecordBlocks {
 public:
  explicit RecordBlocks(QMap<QString, QString>& into) : m_into(into) {}

  // True when `key` starts a new specimen; the previous one is stored.
  bool startsNew(const QString& key) {
    // A specimen is recognised only against the row before it, so the query must be sorted by
    // specimen. If a specimen's rows came in two separate runs, the second block would replace the
    // first in the map.
    if (m_started && key == m_key) return false;
    finish();
    m_started = true;
    m_key = key;
    m_block.clear();
    m_rows = 0;
    return true;
  }
  // The number of the current row within its specimen, from 1.
  int nextRow() { return ++m_rows; }
  // A new line of the block, to be written in place.
  QString& newLine() {
    // Only the first line of an empty block starts without a break; a block that was given a
    // heading line through block() gets one. BuildText later turns the single line feeds into CR
    // LF.
    if (!m_block.isEmpty()) m_block += QLatin1Char('\n');
    return m_block;
  }
  QString& block() { return m_block; }
  // The last specimen has no successor to trigger its storing, so every user calls this after the
  // rows. A second call, or one without rows, does nothing.
  void finish() {
    if (m_started) insertInOrder(m_into, m_key, m_block);
    m_started = false;
  }

 private:
  QMap<QString, QString>& m_into;
  QString m_key, m_block;
  int m_rows = 0;
  bool m_started = false;
};

}  // namespace

// Tabs divide fields and line breaks divide records in the file, so a typed one would shift
// everything after it. Each is replaced one for one: a CR LF pair becomes two spaces.
QString InterfaceFieldText(const QString& text) {
  QString s = text;
  for (QChar& c : s)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  return s;
}

CInvestigationExport::CInvestigationExport(CADODataBase* project, CADODataBase* config, int projectId, int configSet)
    : m_pProject(project), m_pConfig(config), m_nProjectId(projectId), m_nConfigSet(configSet) {}

CInvestigationExport::~CInvestigationExport() = default;

// The separator keeps apart pairs that would run together as plain text: borehole "A1" with
// specimen "2" and borehole "A" with specimen "12" give different keys.
QString CInvestigationExport::Key(const QString& borehole, const QString& specimen) { return borehole + kKeySep + specimen; }

QString CInvestigationExport::BoreholeOfKey(const QString& key) { return key.section(kKeySep, 0, 0); }

bool CInvestigationExport::open(CADORecordset& rs, bool config, const QString& sql) {
  CADODataBase* db = config ? m_pConfig : m_pProject;
  if (!db || !db->IsOpen()) return false;
  return rs.Open(db, sql, {config ? m_nConfigSet : m_nProjectId});
}

// Builds a query for those of the wanted columns that the table really has, so that a database
// without one of them still delivers the others. Names are compared without case, taken in the
// table's own spelling and listed once. ZKBH and SYBH always lead, because eachRow builds the key
// from them. The one parameter left open is the project's id.
QString CInvestigationExport::selectColumns(const QString& table, const QStringList& columns,
                                            const QString& order) const {
  const QString tail = order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order;
  // The table's columns are read once per export (several sections read one table).
  auto known = m_columnsOf.constFind(table);
  if (known == m_columnsOf.constEnd())
    known = m_columnsOf.insert(table, m_pProject ? m_pProject->GetFieldNames(table) : QStringList());
  const QStringList& existing = *known;
  // No known columns means there is nothing to choose from, so all are asked for and the statement
  // itself shows whether the table can be read.
  if (existing.isEmpty()) return QStringLiteral("SELECT * FROM %1 WHERE GCSY = ?").arg(table) + tail;
  QStringList names = {QStringLiteral("ZKBH"), QStringLiteral("SYBH")};
  for (const QString& c : columns)
    for (const QString& e : existing)
      if (e.compare(c, Qt::CaseInsensitive) == 0) {
        if (!names.contains(e, Qt::CaseInsensitive)) names << e;
        break;
      }
  return QStringLiteral("SELECT %1 FROM %2 WHERE GCSY = ?").arg(names.join(QLatin1Char(',')), table) + tail;
}

namespace {
// Coefficients of consolidation and of permeability span orders of
// magnitude: fixed decimals would turn a small one into 0.00. They are
// written in plain decimals (what the investigation program reads) with at
// least three significant digits.
bool spansMagnitudes(const QString& column) {
  return column.startsWith(QLatin1String("JT90CV"), Qt::CaseInsensitive) ||
         column.startsWith(QLatin1String("JT50CV"), Qt::CaseInsensitive) ||
         column.compare(QLatin1String("STXS"), Qt::CaseInsensitive) == 0 ||
         column.compare(QLatin1String("SPSTXS"), Qt::CaseInsensitive) == 0 ||
         column.compare(QLatin1String("SXSTXS"), Qt::CaseInsensitive) == 0 ||
         column.compare(QLatin1String("JSXXISHU"), Qt::CaseInsensitive) == 0 ||
         column.compare(QLatin1String("JSPXXISHU"), Qt::CaseInsensitive) == 0;
}
constexpr int kSignificantDigits = 3;
constexpr int kMostDecimals = 15;
}  // namespace

// Finds a column's place and decimals once per statement instead of once per row. The place
// belongs to the statement `rs` has open, so a Field must not be used with another query.
CInvestigationExport::Field CInvestigationExport::field(const CADOReader& rs, const QString& column) {
  Field f;
  f.index = rs.GetFieldIndex(column);
  f.decimals = GetDecimals(column);
  f.keepsSignificantDigits = spansMagnitudes(column);
  return f;
}

template <class Columns>
std::vector<CInvestigationExport::Field> CInvestigationExport::fields(const CADOReader& rs, const Columns& columns) {
  std::vector<Field> out;
  for (const auto& c : columns) out.push_back(field(rs, columnName(c)));
  return out;
}

QString CInvestigationExport::num(const CADOReader& rs, const Field& f) {
  if (isEmptyField(rs, f.index)) return QString();
  const double d = fieldNumber(rs, f.index);
  int decimals = f.decimals;
  // Zero has no logarithm and a non-finite number no leading digit, so both keep the decimals that
  // are set.
  if (f.keepsSignificantDigits && std::isfinite(d) && std::fabs(d) > 0.0) {
    const int leading = static_cast<int>(std::floor(std::log10(std::fabs(d))));  // 0.00152 → -3
    // With 2 decimals set, 0.00152 needs max(2, 3 - 1 + 3) = 5 and is written as 0.00152, while
    // 25.4 needs max(2, 3 - 1 - 1) = 2 and is written as 25.40. The set decimals are thus a
    // minimum, and 2e-14, which would need 16, stops at 15.
    decimals = std::clamp(std::max(decimals, kSignificantDigits - 1 - leading), 0, kMostDecimals);
  }
  return text::formatFixed(d, decimals);
}

QString CInvestigationExport::txt(const CADOReader& rs, const Field& f) {
  return isEmptyField(rs, f.index) ? QString() : InterfaceFieldText(fieldText(rs, f.index));
}

// Runs a query whose single parameter is the project's id and which must select ZKBH and SYBH.
// `bind` is called once, after the statement is open, to look up its columns, and returns the
// function that gets each row's key. The reader lives until eachRow returns, so the row function
// may hold it by reference but must not outlive the call. The result is false when the database is
// closed or when opening or reading fails.
bool CInvestigationExport::eachRow(const QString& sql, const std::function<RowFunction(const CADOReader& rs)>& bind) {
  if (!m_pProject || !m_pProject->IsOpen()) return false;
  CADOReader rs;
  // A statement this database cannot run (a table or column it lacks)
  // leaves its section empty; a read that fails part-way is told.
  const auto readFailed = [&] {
    // The first failure is kept, since later ones may just follow from it.
    if (rs.ReadFailed() && m_strReadFailure.isEmpty()) m_strReadFailure = rs.GetLastError();
    return false;
  };
  if (!rs.Open(m_pProject, sql, {m_nProjectId})) return readFailed();
  const int zkbh = rs.GetFieldIndex(QStringLiteral("ZKBH")), sybh = rs.GetFieldIndex(QStringLiteral("SYBH"));
  const RowFunction onRow = bind(rs);
  // The rows of a specimen mostly follow each other: a key read as the
  // same two texts as the row before is that row's key.
  QString key;
  QByteArray keyZk, keySy;
  bool keyOfTexts = false;
  const auto same = [](QByteArrayView now, const QByteArray& before) { return now == QByteArrayView(before); };
  // The reader shows the current row's bytes in place, so they are copied to be there for
  // comparison after MoveNext.
  const auto keep = [](QByteArrayView now, QByteArray& into) {
    into.resize(now.size());
    std::copy(now.begin(), now.end(), into.begin());
  };
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const bool texts = rs.GetFieldKind(zkbh) == CADOReader::kindText && rs.GetFieldKind(sybh) == CADOReader::kindText;
    // Ten steps of one specimen build its key once and compare bytes nine times. After a row whose
    // key was not made of two texts keyOfTexts is false, so old bytes are not compared and the key
    // is built anew.
    if (!texts || !keyOfTexts || !same(rs.GetUtf8(zkbh), keyZk) || !same(rs.GetUtf8(sybh), keySy)) {
      key = Key(fieldString(rs, zkbh), fieldString(rs, sybh));
      keyOfTexts = texts;
      if (texts) {
        keep(rs.GetUtf8(zkbh), keyZk);
        keep(rs.GetUtf8(sybh), keySy);
      }
    }
    onRow(key);
  }
  return rs.Failed() ? readFailed() : true;
}

// An empty value still adds its empty field, so the columns after it keep their places in the
// line.
void CInvestigationExport::appendNums(QStringList& out, const CADOReader& rs, const std::vector<Field>& columns) {
  for (const Field& f : columns) out << num(rs, f);
}

void CInvestigationExport::section(const QString& waitText) {
  if (m_onSection) m_onSection(waitText);
}

// `once` names the occasion, not the wording: a second message under the same name is dropped even
// if its text differs.
void CInvestigationExport::message(const QString& once, const QString& text) {
  if (m_messagesShown.contains(once)) return;
  m_messagesShown.insert(once);
  m_messages << text;
}

int CInvestigationExport::GetDecimals(const QString& column) {
  // The decimals of every column of the configuration set are read with
  // one query at the first call: the set's own row before the common one.
  if (!m_bDecimalsRead) {
    // Set before the query, so that a table that cannot be read is tried once and not again for
    // every column; the columns then get the default of 2.
    m_bDecimalsRead = true;
    eachConfigRow(QStringLiteral("SELECT BLGN, BLXS FROM g_BiaoLie WHERE PZBZ = ? OR PZBZ = -1 ORDER BY PZBZ DESC"),
                  {m_nConfigSet}, [this](const CADOReader& rs) {
                    const QString k = rs.GetFieldValue(0).toString().toUpper();
                    // The descending order puts the set's own row, say of set 3, before the common
                    // one of -1, and the first row seen for a column stays.
                    if (m_decimals.contains(k)) return;
                    const QVariant v = rs.GetFieldValue(1);
                    // NULL means no decimals here, whereas a column without any row gets 2 from
                    // the default below.
                    int n = v.isNull() ? 0 : v.toInt();
                    if (n < 0) n = 2;  // a text column's setting: numbers keep the default
                    m_decimals.insert(k, n);
                  });
  }
  return m_decimals.value(column.toUpper(), 2);
}

// Any failure the reader reports is kept as a configuration failure, also when the statement
// cannot be opened; eachRow, in contrast, lets a section stay empty when a statement cannot run.
bool CInvestigationExport::eachConfigRow(const QString& sql, const QVariantList& params,
                                         const std::function<void(const CADOReader& rs)>& onRow) {
  CADOReader rs;
  if (rs.Open(m_pConfig, sql, params))
    for (; !rs.IsEOF(); rs.MoveNext()) onRow(rs);
  if (!rs.Failed()) return true;
  configReadFailed(rs.GetLastError());
  return false;
}

void CInvestigationExport::configReadFailed(const QString& why) {
  if (m_strConfigReadFailure.isEmpty()) m_strConfigReadFailure = why;
}

// ------------------------------------------------------------------ collection

void CInvestigationExport::CollectData() {
  // Columns, decimals and failures of an earlier run are dropped, because the databases or their
  // settings may have changed since.
  m_columnsOf.clear();
  m_strReadFailure.clear();
  m_strConfigReadFailure.clear();
  m_decimals.clear();
  m_bDecimalsRead = false;
  m_listSpecimens.clear();
  // Every section reads the databases as they were at one moment, from a
  // copy in memory taken at the start: another program's commit meanwhile
  // (the results program storing the summary, a specimen deleted) cannot put
  // part of itself into the file, and a row the user saves in an open form
  // while the wait dialog lets events through is stored on the program's
  // own connection at once, waiting for nothing the export holds. The copy
  // of the project database holds the project's rows alone, so that its
  // time and memory, and another program's wait while it is taken, follow
  // the project and not whatever else the file holds.
  CADODataBase projectCopy, configCopy;
  // The members point at copies that live in this function alone, so the real connections must
  // come back on every way out, the early returns included. Being declared after the copies, the
  // guard is destroyed before them, and the members do not point at a destroyed copy.
  struct Restore {
    CInvestigationExport* self;
    CADODataBase* project;
    CADODataBase* config;
    ~Restore() {
      self->m_pProject = project;
      self->m_pConfig = config;
    }
  } restore{this, m_pProject, m_pConfig};
  if (m_pProject) {
    // Taken in slices, between which the wait dialog lets events through:
    // a large project's copy keeps the window alive, and a row saved then
    // waits for one slice at most. Begun anew after another program's
    // commit, the copy reads the project's rows under one read and lets no
    // event through meanwhile: a save waits for the project's rows, never
    // for the rest of the file.
    const auto betweenSlices = [this] { section(QStringLiteral("正在读取工程数据...")); };
    // On failure the list of specimens is already empty, so BuildText would give no more than its
    // heading lines; the reason is in m_strReadFailure.
    if (!projectCopy.OpenCopyOf(*m_pProject, QStringLiteral("GCSY"), {m_nProjectId}, betweenSlices)) {
      m_strReadFailure = projectCopy.GetLastError();
      return;
    }
    m_pProject = &projectCopy;
  }
  if (m_pConfig) {
    // The configuration database holds no project's rows and stays small:
    // copied whole, page by page, it costs less than picking out its rows.
    if (!configCopy.OpenCopyOf(*m_pConfig)) {
      configReadFailed(configCopy.GetLastError());
      return;
    }
    m_pConfig = &configCopy;
  }
  // A summary row whose specimen the project no longer has (deleted since
  // the summary was made, or kept apart with its test rows by an upgrade)
  // has no records, no method, no readings: written, it would be half a
  // specimen. Such a specimen is left out whole, and named.
  QSet<QString> specimens;
  // The result is kept because an unreadable table would leave the set empty, and every specimen
  // would then look deleted. In that case all summary rows stay in the list.
  const bool specimensRead = eachRow(
      QStringLiteral("SELECT ZKBH,SYBH FROM ShiYang WHERE GCSY = ?"),
      [&](const CADOReader&) -> RowFunction { return [&](const QString& key) { specimens.insert(foldedKey(key)); }; });
  QStringList leftOut;
  // This order becomes the order of the file. It also keeps the specimens of a borehole together,
  // on which BuildText relies to write one "#ZK#" line per borehole.
  eachRow(QStringLiteral("SELECT ZKBH,SYBH FROM ShiYangHZ WHERE GCSY = ? ORDER BY ZKBH,SYBH"),
          [&](const CADOReader&) -> RowFunction {
            return [&](const QString& key) {
              if (!specimensRead || specimens.contains(foldedKey(key)))
                m_listSpecimens << key;
              else
                leftOut << BoreholeOfKey(key) + QLatin1Char('-') + key.section(kKeySep, 1);
            };
          });
  if (!leftOut.isEmpty())
    m_messages << QStringLiteral("试样基本数据中没有下列试样(已删除,或升级数据库时试验数据已另存),"
                                 "它们的汇总数据没有写入接口文件:%1")
                      .arg(leftOut.join(QStringLiteral("、")));
  // These four fill lookup tables that the shear and triaxial writers below read: test method,
  // ring area, ring coefficients and specimen dimensions. Run later, they would leave those fields
  // empty.
  LoadDirectShearSpecimens();
  LoadTriaxialRingCoefficients();
  LoadTriaxialDimensions();
  LoadShearRingCoefficients();
  section(QStringLiteral("正在生成试样基本数据..."));
  WriteSamplingSection();
  section(QStringLiteral("正在生成常规试验数据..."));
  WriteRoutineSection();
  section(QStringLiteral("正在生成湿陷性黄土试验数据..."));
  WriteCollapseSection();
  section(QStringLiteral("正在生成固结试验数据..."));
  // Type 5 gets the form built from the loads really applied, the lower types the form with fixed
  // columns. Both fill m_mapGJ; m_mapGY belongs to the fixed form and m_mapSGJYL to the other.
  if (m_nKanchaType > 4)
    WriteConsolidationSectionByLoads();
  else
    WriteConsolidationSection();
  section(QStringLiteral("正在生成固结试验项目数据..."));
  // Has to follow the section above, which for type 5 decides the P0 form (m_nP0Flag) and leaves
  // each specimen's P0 in m_mapP0.
  WriteConsolidationRecords();
  section(QStringLiteral("正在生成颗分试验数据..."));
  WriteGrainSection();
  section(QStringLiteral("正在生成颗分试验项目数据..."));
  WriteSieveRecords();
  section(QStringLiteral("正在生成直剪试验数据..."));
  WriteDirectShearSection();
  section(QStringLiteral("正在生成直剪试验项目数据..."));
  WriteDirectShearRecords();
  section(QStringLiteral("正在生成三轴试验数据..."));
  WriteTriaxialSection();
  section(QStringLiteral("正在生成三轴试验项目数据..."));
  WriteTriaxialRecords();
  section(QStringLiteral("正在生成膨胀试验数据..."));
  WriteSwellingSection();
}

// ------------------------------------------------------------------ sampling, routine, collapse, swelling

void CInvestigationExport::WriteSamplingSection() {
  m_mapQY.clear();
  const QString sql = QStringLiteral("SELECT ZKBH,SYBH,SYDSD,SYHD,SYLX FROM ShiYangHZ WHERE GCSY = ?");
  // The columns are looked up once, when the statement opens, and the inner function then runs for
  // each row. The other sections are built in the same way.
  eachRow(sql, [this](const CADOReader& rs) -> RowFunction {
    const Field sylx = field(rs, QStringLiteral("SYLX")), sybh = field(rs, QStringLiteral("SYBH")),
                sydsd = field(rs, QStringLiteral("SYDSD")), syhd = field(rs, QStringLiteral("SYHD"));
    return [this, &rs, sylx, sybh, sydsd, syhd](const QString& key) {
      // The first word that matches decides the code, so the order of the tests counts for a text
      // holding two of them. A text with none of the words is written as it stands.
      QString type = txt(rs, sylx);
      if (type.contains(QStringLiteral("原状"))) type = QStringLiteral("0");
      else if (type.contains(QStringLiteral("扰动"))) type = QStringLiteral("1");
      else if (type.contains(QStringLiteral("岩"))) type = QStringLiteral("2");
      else if (type.contains(QStringLiteral("水"))) type = QStringLiteral("3");
      // Ends with a tab on purpose: BuildText appends the routine results straight to this line,
      // and their first value must start a new field.
      const QString line = QStringLiteral("#QY#") + txt(rs, sybh) + QLatin1Char('\t') + num(rs, sydsd) +
                           QLatin1Char('\t') + num(rs, syhd) + QLatin1Char('\t') + type + QLatin1Char('\t');
      insertInOrder(m_mapQY, key, line);
    };
  });
}

// Prepares the second half of the "#QY#" line, so it has no marker of its own. The order of the
// names in the arrays is the order of the fields; changing it moves values into other columns of
// the file.
void CInvestigationExport::WriteRoutineSection() {
  m_mapRoutine.clear();
  static const char* const kBase[] = {"SYZLMD", "SYBZ",     "SYHSL",    "SYYX",  "SYSX",   "SYZXGMD", "SYZDGMD",
                                      "XZJS",   "XZJX",     "STXS",     "SPSTXS", "SXSTXS", "DZKYQD",  "ZRKYQD",
                                      "BHKYQD", "KLQD",     "KJQD",     "RHXS",  "YZWCKYQD", "CSWCKYQD", "LMD",
                                      "TSL",    "CGJQBS",   "CGZBBS",   "DTXML", "DJQML",  "DPSB",    "HTML"};
  static const char* const kMore[] = {"YJZHL", "HYL", "CZLB25", "CZLB5", "TXKLXS", "XSL1", "XSL2"};
  QStringList userColumns, read;
  for (int i = 1; i <= 5; ++i) userColumns << QStringLiteral("SYHZ_USER%1").arg(i);
  for (const char* c : kBase) read << QLatin1String(c);
  for (const char* c : kMore) read << QLatin1String(c);
  read << userColumns;
  eachRow(selectColumns(QStringLiteral("ShiYangHZ"), read), [&](const CADOReader& rs) -> RowFunction {
    const std::vector<Field> base = fields(rs, kBase), more = fields(rs, kMore), user = fields(rs, userColumns);
    return [this, &rs, base, more, user](const QString& key) {
      QStringList f;
      appendNums(f, rs, base);
      // Type 0 ends after the 28 base fields; every other type goes on with 7 numbers and 5 user
      // texts, 40 fields in all. Empty values keep their places.
      if (m_nKanchaType != 0) {
        appendNums(f, rs, more);
        for (const Field& u : user) f << txt(rs, u);
      }
      insertInOrder(m_mapRoutine, key, joinFields(f));
    };
  });
}

void CInvestigationExport::WriteCollapseSection() {
  m_mapSX.clear();
  static const char* const kColumns[] = {"QSYL", "SXXS", "YLSXXS2", "YLSXXS3", "ZZSXXS", "CSQSYL"};
  // Each summary row gets a line, even without any of the six values: the marker is then followed
  // by five tabs.
  eachRow(QStringLiteral("SELECT ZKBH,SYBH,QSYL,SXXS,YLSXXS2,YLSXXS3,ZZSXXS,CSQSYL FROM ShiYangHZ WHERE GCSY = ?"),
          [this](const CADOReader& rs) -> RowFunction {
            return [this, &rs, columns = fields(rs, kColumns)](const QString& key) {
              QStringList f;
              appendNums(f, rs, columns);
              insertInOrder(m_mapSX, key, QStringLiteral("#SX#") + joinFields(f));
            };
          });
}

void CInvestigationExport::WriteSwellingSection() {
  m_mapPZ.clear();
  const QString sql = QStringLiteral(
      "SELECT ZKBH,SYBH,ZYPZL,HZPZL,SSXS,PZL,XPZL,PZYL,PZYL2,PZYL3,HZPZL2,HZPZL3 FROM ShiYangHZ WHERE GCSY = ?");
  static const char* const kPressures[] = {"PZYL", "PZYL2", "PZYL3"};
  static const char* const kRatios[] = {"HZPZL", "HZPZL2", "HZPZL3"};
  static const char* const kColumns[] = {"ZYPZL", "SSXS", "PZL", "XPZL"};
  eachRow(sql, [this](const CADOReader& rs) -> RowFunction {
    return [this, &rs, pressures = fields(rs, kPressures), ratios = fields(rs, kRatios),
            c = fields(rs, kColumns)](const QString& key) {
      // The swell ratio under 50 kPa: the ratio paired with whichever pressure is 50; none is empty.
      QString ratio;
      // With pressures of 25, 50 and 100 the second one matches, and the ratio comes from HZPZL2.
      // The small tolerance allows for a pressure stored as a real number, and the first match
      // ends the search.
      for (size_t i = 0; i < pressures.size(); ++i) {
        const int pressure = pressures[i].index;
        if (!isEmptyField(rs, pressure) && std::fabs(fieldNumber(rs, pressure) - 50.0) < 0.00001) {
          ratio = num(rs, ratios[i]);
          break;
        }
      }
      // The chosen ratio stands between ZYPZL and SSXS, which is why the fields are listed one by
      // one instead of through appendNums.
      const QStringList f = {num(rs, c[0]), ratio, num(rs, c[1]), num(rs, c[2]), num(rs, c[3])};
      insertInOrder(m_mapPZ, key, QStringLiteral("#PZ#") + joinFields(f));
    };
  });
}

// ------------------------------------------------------------------ consolidation

void CInvestigationExport::WriteConsolidationSection() {
  m_mapGJ.clear();
  m_mapGY.clear();
  static const char* const kAll[] = {"JSYGD",  "JZZP0",  "JAV0_05", "JES0_05", "JAV05_1", "JES05_1", "JAV1_2",
                                     "JES1_2", "JAV2_3", "JES2_3",  "JAV3_4",  "JES3_4",  "JAV4_5",  "JES4_5",
                                     "JAV5_6", "JES5_6", "E0",      "E05",     "E1",      "E2",      "E3",
                                     "E4",     "E5",     "E6",      "JBXML",   "JTXML",   "JBSB"};
  static const char* const kFrom1[] = {"JYSZS",     "JHTZS",     "JQQGJYL", "JKXSYLXSA", "JKXSYLXSB",
                                       "JSXXISHU",  "JSPXXISHU", "JT90CV050", "JT90CV1", "JT90CV2",
                                       "JT90CV3",   "JT90CV4",   "JT90CV5", "JT90CV8"};
  static const char* const kFrom2[] = {"JAV2_4", "JES2_4", "JAV4_6", "JES4_6"};
  static const char* const kFrom3[] = {"JAVP0_05P0", "JESP0_05P0", "JAVP0_1P0",  "JESP0_1P0",  "JAVP0_2P0",
                                       "JESP0_2P0",  "JAVP0_3P0",  "JESP0_3P0",  "JAVP0_4P0",  "JESP0_4P0",
                                       "JAVP0_5P0",  "JESP0_5P0",  "JAVP0_8P0",  "JESP0_8P0",  "JAVP0_16P0",
                                       "JESP0_16P0", "JAVP0_32P0", "JESP0_32P0"};
  static const char* const kUpper[] = {"JAV4_8",   "JES4_8",   "JAV5_8",   "JES5_8",   "JAV8_16",  "JES8_16",
                                       "JAV16_32", "JES16_32", "JAV6_8",   "JES6_8",   "JAV8_10",  "JES8_10",
                                       "JAV8_12",  "JES8_12",  "JAV10_12", "JES10_12", "JAV12_16", "JES12_16",
                                       "E8",       "E10",      "E12",      "E16",      "E32"};
  static const char* const kUpper3[] = {"JAV16_32", "JES16_32", "JAV32_64", "JES32_64"};
  const int kind = m_nKanchaType;
  const QString sql = QStringLiteral("SELECT * FROM ShiYangHZ2 WHERE GCSY = ? ORDER BY ZKBH,SYBH");
  eachRow(sql, [&](const CADOReader& rs) -> RowFunction {
    return [&, all = fields(rs, kAll), from1 = fields(rs, kFrom1), from2 = fields(rs, kFrom2),
            from3 = fields(rs, kFrom3), upper = fields(rs, kUpper), upper3 = fields(rs, kUpper3),
            method = field(rs, QStringLiteral("JSYFF"))](const QString& key) {
      QStringList f;
      appendNums(f, rs, all);
      // The line grows with the type: type 0 has the common columns, type 1 adds kFrom1, type 2
      // adds kFrom2 and types 3 and 4 add kFrom3. New columns go behind the old ones, so the
      // fields of a lower type keep their places.
      if (kind >= 1 && kind <= 4) appendNums(f, rs, from1);
      if (kind >= 2 && kind <= 4) appendNums(f, rs, from2);
      if (kind >= 3 && kind <= 4) appendNums(f, rs, from3);
      const QString line = QStringLiteral("#GJ#") + txt(rs, method) + QLatin1Char('\t') + joinFields(f);
      // Results for the higher loads go on a "#GY#" line of their own. It is stored without a look
      // at its content, as BuildText writes it only behind a "#GJ#" line.
      if (kind >= 2 && kind <= 4) {
        QStringList u;
        appendNums(u, rs, upper);
        if (kind >= 3) appendNums(u, rs, upper3);
        insertInOrder(m_mapGY, key, QStringLiteral("#GY#") + joinFields(u));
      }
      if (hasContent(line, 4)) insertInOrder(m_mapGJ, key, line);
    };
  });
}

// Builds the type 5 line from the loads a specimen really has. A load counts when its void ratio
// is there; the loads then choose the interval columns, and a separate line lists their pressures.
// The specimen's P0 is stored for WriteConsolidationRecords, and a positive one switches on the P0
// form.
void CInvestigationExport::WriteConsolidationSectionByLoads() {
  m_mapGJ.clear();
  m_mapSGJYL.clear();
  m_mapP0.clear();
  static const char* const kVoid[] = {"E05", "E1", "E2", "E3", "E4", "E5", "E6", "E8", "E10", "E12", "E16", "E32", "E64"};
  // Goes with kVoid place by place: E05 belongs to 50 and E64 to 6400. Both arrays must be
  // extended together.
  static const int kPressure[] = {50, 100, 200, 300, 400, 500, 600, 800, 1000, 1200, 1600, 3200, 6400};
  static const char* const kFixed[] = {"JBXML",   "JTXML",     "JBSB",     "JYSZS",    "JHTZS",
                                       "JQQGJYL", "JKXSYLXSA", "JKXSYLXSB", "JSXXISHU", "JSPXXISHU"};
  static const char* const kCv[] = {"JT90CV050", "JT90CV1", "JT90CV2",  "JT90CV3",  "JT90CV4",  "JT90CV5",
                                    "JT90CV6",   "JT90CV8", "JT90CV10", "JT90CV12", "JT90CV16", "JT90CV32"};
  // Gives the pressure as the column names spell it: 50 becomes "05", 100 becomes "1" and 1600
  // becomes "16".
  const auto code = [](int p) { return p < 100 ? QStringLiteral("0%1").arg(p / 10) : QString::number(p / 100); };
  constexpr int kLoads = static_cast<int>(std::size(kPressure));
  // The columns of a load's interval: after the load before it (its index
  // + 1, 0 = from zero) and, in the P0 form, from P0.
  std::vector<QString> intervalNames(static_cast<size_t>((kLoads + 1) * kLoads) * 2), p0Names(kLoads * 2);
  for (int i = 0; i < kLoads; ++i) {
    for (int before = -1; before < i; ++before) {
      const QString iv =
          (before < 0 ? QStringLiteral("0") : code(kPressure[before])) + QLatin1Char('_') + code(kPressure[i]);
      // The row is the load before plus one, the column the load itself, with two names per cell.
      // For 200 (i = 2) after 50 (before = 0) that is ((0 + 1) * 13 + 2) * 2 = 30, holding
      // JAV05_2, with JES05_2 at 31. Cells whose earlier load is not below the load stay empty and
      // are skipped later.
      const size_t at = static_cast<size_t>((before + 1) * kLoads + i) * 2;
      intervalNames[at] = QStringLiteral("JAV") + iv;
      intervalNames[at + 1] = QStringLiteral("JES") + iv;
    }
    p0Names[static_cast<size_t>(i) * 2] = QStringLiteral("JAVP0_%1P0").arg(code(kPressure[i]));
    p0Names[static_cast<size_t>(i) * 2 + 1] = QStringLiteral("JESP0_%1P0").arg(code(kPressure[i]));
  }
  // Every interval between two loads may be asked for, whether or not the table has such a column:
  // selectColumns drops the names it does not find.
  QStringList read = {QStringLiteral("JSYFF"), QStringLiteral("JSYGD"), QStringLiteral("JZZP0"), QStringLiteral("E0")};
  for (const char* c : kVoid) read << QLatin1String(c);
  for (const char* c : kFixed) read << QLatin1String(c);
  for (const char* c : kCv) read << QLatin1String(c);
  for (const QString& n : intervalNames)
    if (!n.isEmpty()) read << n;
  for (const QString& n : p0Names) read << n;
  // In key order, so that the first specimen with a P0 (which turns the
  // P0 form on for the rest of the export) is the same on every run.
  const QString sql = selectColumns(QStringLiteral("ShiYangHZ2"), read, QStringLiteral("ZKBH,SYBH"));
  eachRow(sql, [&](const CADOReader& rs) -> RowFunction {
    // The same layout as the name tables, but with one pair per cell, hence the index without the
    // factor 2 when a row is written.
    std::vector<std::array<Field, 2>> interval((kLoads + 1) * kLoads), fromP0(kLoads);
    for (size_t k = 0; k < interval.size(); ++k)
      if (!intervalNames[k * 2].isEmpty())
        interval[k] = {field(rs, intervalNames[k * 2]), field(rs, intervalNames[k * 2 + 1])};
    for (size_t k = 0; k < fromP0.size(); ++k) fromP0[k] = {field(rs, p0Names[k * 2]), field(rs, p0Names[k * 2 + 1])};
    return [&, interval, fromP0, voids = fields(rs, kVoid), e0 = field(rs, QStringLiteral("E0")),
            fixed = fields(rs, kFixed), cv = fields(rs, kCv), method = field(rs, QStringLiteral("JSYFF")),
            height = field(rs, QStringLiteral("JSYGD")),
            p0Field = field(rs, QStringLiteral("JZZP0"))](const QString& key) {
      QString body = txt(rs, method) + QLatin1Char('\t') + num(rs, height);
      QString p0;
      // An empty P0 leaves `p0` empty and the flag as it is; a P0 of 0 is stored but does not
      // switch the form on.
      if (!isEmptyField(rs, p0Field.index)) {
        p0 = num(rs, p0Field);
        m_strP0 = p0;
        // Once set, the flag holds for the specimens that follow, also for one without a P0 of its
        // own. It is set before p0Form is read, so the specimen that sets it is already written in
        // the new form.
        if (fieldNumber(rs, p0Field.index) > 0) m_nP0Flag = 1;
      }
      insertInOrder(m_mapP0, key, p0);
      const bool p0Form = m_nP0Flag == 1;
      const QString marker = p0Form ? QStringLiteral("#GJBJ#") : QStringLiteral("#GJ#");
      if (p0Form) body += QLatin1Char('\t') + p0;
      std::vector<int> loads;  // the loads with a void ratio, as indexes of kPressure
      for (int i = 0; i < kLoads; ++i)
        if (!isEmptyField(rs, voids[static_cast<size_t>(i)].index)) loads.push_back(i);
      std::vector<Field> names;
      int before = -1;
      // Loads of 50, 100, 200 and 400 give the intervals 0_05, 05_1, 1_2 and 2_4: a load that was
      // left out widens the next interval. In the P0 form each load is taken from P0, so no
      // earlier load is followed.
      for (int i : loads) {
        const std::array<Field, 2>& columns =
            p0Form ? fromP0[static_cast<size_t>(i)] : interval[static_cast<size_t>((before + 1) * kLoads + i)];
        names.push_back(columns[0]);
        names.push_back(columns[1]);
        if (!p0Form) before = i;
      }
      // Packed parts: present values first, then empty fields up to the part's width.
      const auto packed = [&](const std::vector<Field>& columns, int width) {
        QString part;
        int n = 0;
        for (const Field& c : columns) {
          const QString v = num(rs, c);
          if (v.isEmpty()) continue;
          part += QLatin1Char('\t') + v;
          ++n;
        }
        // Four loads with all their results make 8 values, and 42 empty fields fill the part up to
        // 50. What comes after the part therefore starts at a fixed place. A width of 0 adds no
        // empty fields.
        for (; n < width; ++n) part += QLatin1Char('\t');
        return part;
      };
      body += packed(names, 50);
      std::vector<Field> voidColumns;
      if (p0Form) voidColumns.push_back(e0);
      voidColumns.insert(voidColumns.end(), voids.begin(), voids.end());
      // The P0 form puts E0 in front of the void ratios and has one place more for it.
      body += packed(voidColumns, p0Form ? 26 : 25);
      for (const Field& f : fixed) body += QLatin1Char('\t') + num(rs, f);
      // Needs no width because nothing follows it on the line.
      body += packed(cv, 0);
      // The interval and void parts hold values without their column names; this list gives the
      // pressures, such as 50, 100, 200 and 400, in the same order.
      if (!loads.empty()) {
        QStringList ps;
        for (int i : loads) ps << QString::number(kPressure[i]);
        insertInOrder(m_mapSGJYL, key,
                      (p0Form ? QStringLiteral("%SGJYLBJ%") : QStringLiteral("%SGJYL%")) + joinFields(ps));
      }
      const QString line = marker + body;
      if (hasContent(line, static_cast<int>(marker.size()))) insertInOrder(m_mapGJ, key, line);
    };
  });
}

// Writes the loading steps, one line per step. The pressure is given less the specimen's P0 and
// the deformation less the consolidometer's own deformation at that pressure. The calibration is
// looked up when a step first needs it.
void CInvestigationExport::WriteConsolidationRecords() {
  m_mapGJRecords.clear();
  QMap<QString, QString> instruments;
  eachRow(QStringLiteral("SELECT ZKBH,SYBH,GJ_YQBH FROM GuJie WHERE GCSY = ?"),
          [&](const CADOReader& rs) -> RowFunction {
            // A specimen without an instrument number gets no entry, and its steps are written as
            // measured.
            return [&, instrument = rs.GetFieldIndex(QStringLiteral("GJ_YQBH"))](const QString& key) {
              if (!isEmptyField(rs, instrument)) insertInOrder(instruments, key, fieldString(rs, instrument));
            };
          });
  // Calibration rows read once per consolidometer; a table that cannot be
  // read corrects nothing and stops the file (the reason is kept).
  std::map<QString, std::vector<gjcalc::CalibrationPoint>> calibration;
  QSet<QString> unreadable;
  const auto calibrationOf = [&](const QString& instrument) -> const std::vector<gjcalc::CalibrationPoint>* {
    // The pointer handed out stays good while further instruments are read, because a std::map
    // does not move its entries; a container that does would leave `points` dangling. Instruments
    // that could not be read are remembered, so each is tried once, and they give null.
    if (!calibration.count(instrument) && !unreadable.contains(instrument)) {
      std::vector<gjcalc::CalibrationPoint> points;
      if (m_pConfig && ReadCalibration(*m_pConfig, m_nConfigSet, instrument, &points)) {
        calibration[instrument] = points;
      } else {
        unreadable.insert(instrument);
        configReadFailed(m_pConfig ? m_pConfig->GetLastError() : QStringLiteral("数据库未连接"));
      }
    }
    if (unreadable.contains(instrument)) return nullptr;
    return &calibration[instrument];
  };
  // The specimen's consolidometer, and its calibration once a step needs it.
  QString instrument;
  const std::vector<gjcalc::CalibrationPoint>* points = nullptr;
  bool pointsLooked = false;
  const auto correction = [&](float p, double* d) {
    if (!pointsLooked) {
      points = calibrationOf(instrument);
      pointsLooked = true;
    }
    if (!points) return;
    // `d` is changed for a good result only. In every other case it keeps the caller's 0, and the
    // measured deformation goes out uncorrected with a message.
    const gjcalc::Deformation r = gjcalc::deformationAt(*points, p);
    if (r.status == gjcalc::DeformationStatus::Ok) {
      *d = r.value;
      return;
    }
    // Once per consolidometer and kind: the number tells which one it is.
    message(instrument + kKeySep + QString::number(static_cast<int>(r.status)),
            QStringLiteral("固结仪%1: %2").arg(instrument, r.message));
  };

  // Read after the section is complete, so one form holds for the records of all specimens.
  const bool p0Form = m_nP0Flag == 1;
  const int pressureDecimals = GetDecimals(QStringLiteral("GJ_JYYL"));
  RecordBlocks blocks(m_mapGJRecords);
  double p0 = 0;
  const QString sql = QStringLiteral(
      "SELECT ZKBH,SYBH,GJ_JZXH,GJ_JYYL,GJ_SYZBXL FROM GuJieRec1 WHERE GCSY = ? ORDER BY ZKBH,SYBH,GJ_JZXH");
  eachRow(sql, [&](const CADOReader& rs) -> RowFunction {
    return [&, pressureColumn = rs.GetFieldIndex(QStringLiteral("GJ_JYYL")),
            deformationColumn = rs.GetFieldIndex(QStringLiteral("GJ_SYZBXL"))](const QString& key) {
      if (blocks.startsNew(key)) {
        m_strP0 = m_mapP0.contains(key) ? m_mapP0.value(key) : QStringLiteral("0");
        p0 = m_strP0.toDouble();
        if (p0Form) blocks.block() = QStringLiteral("%GJBJ%1\t") + m_strP0;
        instrument = instruments.value(key);
        points = nullptr;
        pointsLooked = false;
      }
      const int k = blocks.nextRow();
      const bool hasPressure = !isEmptyField(rs, pressureColumn);
      const double pv = fieldNumber(rs, pressureColumn);
      // With a P0 of 100, a step at 250 is written as 150. An empty pressure stays empty instead
      // of becoming minus P0.
      const QString pressure = hasPressure ? text::formatFixed(pv - p0, pressureDecimals) : QString();
      QString deformation;
      if (!isEmptyField(rs, deformationColumn)) {
        // The calibration is asked at the full pressure, not at the one less P0, since the
        // instrument deforms under the whole load. A reading of 1.250 with 0.050 of the
        // instrument's own is written as 1.200.
        double d = 0;
        // A step without pressure has no calibration point: written as measured.
        if (hasPressure && !instrument.isEmpty()) correction(static_cast<float>(pv), &d);
        deformation = text::formatFixed(fieldNumber(rs, deformationColumn) - d, 3);
      }
      // In the P0 form a first step at P0 itself, or one without a pressure, is no line of its
      // own: its deformation completes the opening line. If the first step is at another pressure,
      // the opening line ends with P0 and that step is numbered 2.
      if (p0Form && k == 1 && (!hasPressure || std::fabs(pv - p0) < 0.1)) {
        blocks.block() += QLatin1Char('\t') + deformation;
        return;
      }
      QString& line = blocks.newLine();
      line += p0Form ? QLatin1String("%GJBJ%") : QLatin1String("%GJ%");
      FieldWriter(line).number(p0Form ? k + 1 : k) << pressure << deformation;
    };
  });
  blocks.finish();
}

// ------------------------------------------------------------------ grain size and direct shear

void CInvestigationExport::WriteGrainSection() {
  m_mapKF.clear();
  QStringList before = {"KL800", "KL400", "KL200", "KL60", "KL40", "KL20", "KL10", "KL5", "KL2"};
  // Types 4 and 5 have one more class, KL1, between KL2 and KL_5, which moves the fields behind it
  // by one.
  if (m_nKanchaType == 4 || m_nKanchaType == 5) before << QStringLiteral("KL1");
  before << QStringLiteral("KL_5") << QStringLiteral("KL_25") << QStringLiteral("KL_1") << QStringLiteral("KL_075");
  const QStringList after = {"KL_05", "KL_01", "KL_005", "KL_002", "KL0"};
  const QStringList tail = {"KLD10", "KLD15", "KLD30", "KLD50", "KLD60", "KLD85", "KLD90", "KLD95", "KLHL", "KLBJXS", "KLQLXS"};
  const QStringList read = before + after + tail + QStringList{QStringLiteral("KLSYFF")};
  eachRow(selectColumns(QStringLiteral("ShiYangHZ"), read), [&](const CADOReader& rs) -> RowFunction {
    return [&, beforeColumns = fields(rs, before), afterColumns = fields(rs, after), tailColumns = fields(rs, tail),
            method = field(rs, QStringLiteral("KLSYFF"))](const QString& key) {
      bool any = false;
      const auto classes = [&](const std::vector<Field>& cols) {
        QStringList out;
        for (const Field& c : cols) {
          out << num(rs, c);
          any = any || !out.last().isEmpty();
        }
        return out;
      };
      QStringList a = classes(beforeColumns), b = classes(afterColumns);
      // `any` is set while both lists are read, so the fill can be chosen only now. With the
      // option on, one filled class turns all the empty ones into "0"; a specimen without any
      // class keeps them empty and is left out by hasContent unless it has other results.
      const QString fill = (m_nKFNullTo0 == 1 && any) ? QStringLiteral("0") : QString();
      for (QString& v : a)
        if (v.isEmpty()) v = fill;
      for (QString& v : b)
        if (v.isEmpty()) v = fill;
      QStringList f = a;
      // One empty field stands between the coarser and the finer classes. It is not filled with
      // "0", and neither are the results behind the classes.
      f << QString() << b;
      appendNums(f, rs, tailColumns);
      const QString line = QStringLiteral("#KF#") + txt(rs, method) + QLatin1Char('\t') + joinFields(f);
      if (hasContent(line, 4)) insertInOrder(m_mapKF, key, line);
    };
  });
}

void CInvestigationExport::WriteSieveRecords() {
  m_mapKFRecords.clear();
  RecordBlocks blocks(m_mapKFRecords);
  eachRow(QStringLiteral(
              "SELECT ZKBH,SYBH,KFXS_KJ,KFXS_SUMTZL FROM KeFenSXRec WHERE GCSY = ? ORDER BY ZKBH,SYBH,KFXS_KJ DESC"),
          [&](const CADOReader& rs) -> RowFunction {
            return [&, size = field(rs, QStringLiteral("KFXS_KJ")),
                    passing = field(rs, QStringLiteral("KFXS_SUMTZL"))](const QString& key) {
              // Its answer is not needed here, but the call is: it stores the block before and
              // restarts the numbering.
              blocks.startsNew(key);
              const int n = blocks.nextRow();
              QString& line = blocks.newLine();
              // A first sieve of 20 with 95 passing and 2 decimals gives "%KF%1", "20.00" and
              // "95.00", divided by tabs. The descending order of the query puts the coarsest
              // sieve first.
              line += QLatin1String("%KF%");
              FieldWriter(line).number(n) << num(rs, size) << num(rs, passing);
            };
          });
  blocks.finish();
}

void CInvestigationExport::LoadDirectShearSpecimens() {
  m_mapShearMethod.clear();
  m_mapShearArea.clear();
  eachRow(QStringLiteral("SELECT ZKBH,SYBH,ZJ_SYFF,ZJ_SYMJ FROM ZhiJianRec WHERE GCSY = ? ORDER BY ZKBH,SYBH"),
          [this](const CADOReader& rs) -> RowFunction {
            return [this, &rs, method = field(rs, QStringLiteral("ZJ_SYFF")),
                    area = field(rs, QStringLiteral("ZJ_SYMJ"))](const QString& key) {
              // The first row of a specimen decides its method and area, even when these are
              // empty; the rows for its other pressures are passed over.
              if (m_mapShearMethod.contains(key)) return;
              insertInOrder(m_mapShearMethod, key, txt(rs, method));
              insertInOrder(m_mapShearArea, key, num(rs, area));
            };
          });
}

void CInvestigationExport::LoadShearRingCoefficients() {
  m_mapShearRing.clear();
  // The columns by their place in the query.
  eachConfigRow(QStringLiteral("SELECT ZJY_BH,ZJY_YL,ZJY_LDXS FROM ZJYQ_XS WHERE PZBZ = ? ORDER BY ZJY_H,ZJY_V,ZJY_YL"),
                {m_nConfigSet}, [this](const CADOReader& rs) {
                  // Apparatus 3 at 100 kPa is stored under "3-100". WriteDirectShearRecords builds
                  // the same text from the test's row, so the two must be changed together. When
                  // two rows give the same key, the later one replaces the earlier.
                  m_mapShearRing.insert(
                      fieldString(rs, 0) + QLatin1Char('-') + text::formatFixed(fieldDouble(rs, 1), 0),
                      text::formatFixed(fieldDouble(rs, 2), 3));
                });
}

void CInvestigationExport::WriteDirectShearSection() {
  m_mapZJ.clear();
  static const char* const kColumns[] = {"ZJKJMCJ", "ZJKJNJL", "ZJGKMCJ", "ZJGKNJL", "ZJMJMCJ", "ZJMJNJL"};
  eachRow(
      QStringLiteral("SELECT ZKBH,SYBH,ZJKJMCJ,ZJKJNJL,ZJGKMCJ,ZJGKNJL,ZJMJMCJ,ZJMJNJL FROM ShiYangHZ WHERE GCSY = ?"),
      [this](const CADOReader& rs) -> RowFunction {
        return [this, &rs, columns = fields(rs, kColumns)](const QString& key) {
          // Method and area come from LoadDirectShearSpecimens; a specimen without shear rows gets
          // empty texts there and is written only if the summary holds a result.
          QStringList f = {m_mapShearArea.value(key)};
          appendNums(f, rs, columns);
          const QString line = QStringLiteral("#ZJ#") + m_mapShearMethod.value(key) + QLatin1Char('\t') + joinFields(f);
          if (hasContent(line, 4)) insertInOrder(m_mapZJ, key, line);
        };
      });
}

void CInvestigationExport::WriteDirectShearRecords() {
  m_mapZJRecords.clear();
  RecordBlocks blocks(m_mapZJRecords);
  const QString sql = QStringLiteral(
      "SELECT ZKBH,SYBH,ZJ_YQBH,ZJ_CZYL,ZJ_LLHDS,ZJ_JYL FROM ZhiJianRec WHERE GCSY = ? ORDER BY ZKBH,SYBH,ZJ_CZYL");
  eachRow(sql, [&](const CADOReader& rs) -> RowFunction {
    return [&, apparatus = field(rs, QStringLiteral("ZJ_YQBH")), pressure = field(rs, QStringLiteral("ZJ_CZYL")),
            reading = field(rs, QStringLiteral("ZJ_LLHDS")),
            strength = field(rs, QStringLiteral("ZJ_JYL"))](const QString& key) {
      blocks.startsNew(key);
      const int n = blocks.nextRow();
      // The apparatus coefficients are kept per whole kPa: the pressure's whole-number part finds them.
      QString ring;
      // A pressure of 100.5 is cut to 100 and finds "3-100" for apparatus 3. Cutting comes before
      // formatting because rounding could lead to the next whole number. Without a pressure, or
      // without a matching coefficient, the field stays empty.
      if (!isEmptyField(rs, pressure.index))
        ring = m_mapShearRing.value(fieldString(rs, apparatus.index) + QLatin1Char('-') +
                                    text::formatFixed(std::trunc(fieldNumber(rs, pressure.index)), 0));
      QString& line = blocks.newLine();
      line += QLatin1String("%ZJ%");
      FieldWriter(line).number(n) << num(rs, pressure) << ring << num(rs, reading) << num(rs, strength);
    };
  });
  blocks.finish();
}

// ------------------------------------------------------------------ triaxial

namespace {
// A confining pressure as its shortest text ("100", "100.5"), the same for
// equal values wherever it is read.
QString pressureText(const CADOReader& rs, int index) {
  // WriteTriaxialRecords makes the same text, with the same format and 15 digits, to find the
  // dimensions again. Changing one place alone would leave height and diameter empty.
  return isEmptyField(rs, index) ? QString() : QString::number(fieldNumber(rs, index), 'g', 15);
}
}  // namespace

void CInvestigationExport::LoadTriaxialRingCoefficients() {
  m_mapTriaxialRing.clear();
  eachRow(QStringLiteral("SELECT ZKBH,SYBH,SZ_SYFF,SZ_GHXS FROM SanZouRec WHERE GCSY = ? ORDER BY ZKBH,SYBH,SZ_SYFF"),
          [this](const CADOReader& rs) -> RowFunction {
            return [this, &rs, ring = field(rs, QStringLiteral("SZ_GHXS"))](const QString& key) {
              // One coefficient is kept per specimen, from its first row in the order of SZ_SYFF.
              if (!m_mapTriaxialRing.contains(key)) insertInOrder(m_mapTriaxialRing, key, num(rs, ring));
            };
          });
}

void CInvestigationExport::LoadTriaxialDimensions() {
  m_mapTriaxialDiameter.clear();
  m_mapTriaxialHeight.clear();
  const QString sql = QStringLiteral(
      "SELECT ZKBH,SYBH,SZ_MD_WY,SZ_MD_SYZJS,SZ_MD_SYZJZ,SZ_MD_SYZJX,SZ_MD_SYGD FROM SanZouMiDu "
      "WHERE GCSY = ? ORDER BY ZKBH,SYBH,SZ_SYFF");
  eachRow(sql, [this](const CADOReader& rs) -> RowFunction {
    return [this, &rs, pressure = rs.GetFieldIndex(QStringLiteral("SZ_MD_WY")),
            top = rs.GetFieldIndex(QStringLiteral("SZ_MD_SYZJS")),
            middle = rs.GetFieldIndex(QStringLiteral("SZ_MD_SYZJZ")),
            bottom = rs.GetFieldIndex(QStringLiteral("SZ_MD_SYZJX")),
            height = rs.GetFieldIndex(QStringLiteral("SZ_MD_SYGD"))](const QString& specimen) {
      // The dimensions belong to one specimen at one confining pressure, so the pressure is a
      // third part of the key. The first row for such a key wins.
      const QString key = specimen + kKeySep + pressureText(rs, pressure);
      if (m_mapTriaxialDiameter.contains(key)) return;
      const double s = fieldDouble(rs, top), z = fieldDouble(rs, middle), x = fieldDouble(rs, bottom);
      // The middle diameter counts twice: 3.90, 3.92 and 3.90 give (3.90 + 7.84 + 3.90) / 4 * 10 =
      // 39.10. Unless all three are above zero the field is empty, since a missing one would pull
      // the mean down.
      insertInOrder(m_mapTriaxialDiameter, key,
                    (s > 1e-6 && z > 1e-6 && x > 1e-6) ? text::formatFixed((s + 2 * z + x) / 4 * 10, 2) : QString());
      insertInOrder(m_mapTriaxialHeight, key,
                    isEmptyField(rs, height) ? QString() : text::formatFixed(fieldNumber(rs, height) * 10, 2));
    };
  });
}

void CInvestigationExport::WriteTriaxialSection() {
  m_mapSZ.clear();
  m_mapTriaxialMethod.clear();
  QStringList order;
  // Types 0 and 1 expect the L column of each pair before the J column, types 2 to 5 the reverse
  // except in the last pair. The query's own column order does not matter, as the fields are found
  // by name.
  if (m_nKanchaType >= 2 && m_nKanchaType <= 5)
    order = {"SZNGJNPSJ", "SZNGJNPSL", "SZGJBPSJ", "SZGJBPSL", "SZGJBPSYXJ", "SZGJBPSYXL", "SZGJPSL", "SZGJPSJ"};
  else if (m_nKanchaType == 0 || m_nKanchaType == 1)
    order = {"SZNGJNPSL", "SZNGJNPSJ", "SZGJBPSL", "SZGJBPSJ", "SZGJBPSYXL", "SZGJBPSYXJ", "SZGJPSL", "SZGJPSJ"};
  else
    order = {"SZGJPSL", "SZGJPSJ"};
  const QString sql = QStringLiteral(
      "SELECT ZKBH,SYBH,SZNGJNPSJ,SZNGJNPSL,SZGJBPSJ,SZGJBPSL,SZGJBPSYXJ,SZGJBPSYXL,SZGJPSJ,SZGJPSL "
      "FROM ShiYangHZ WHERE GCSY = ?");
  // The pairs of results that name a method, in the order they are tried.
  static const char* const kMethodColumns[] = {"SZNGJNPSJ", "SZNGJNPSL", "SZGJBPSJ", "SZGJBPSL", "SZGJPSJ", "SZGJPSL"};
  const QString methods[] = {QStringLiteral("不固结不排水剪"), QStringLiteral("固结不排水剪"),
                             QStringLiteral("固结排水剪")};
  eachRow(sql, [&](const CADOReader& rs) -> RowFunction {
    return [&, pairs = fields(rs, kMethodColumns), orderColumns = fields(rs, order)](const QString& key) {
      QString method;
      // A method counts only when both results of its pair are there, and the first complete pair
      // wins. A specimen with the pairs of the first and third method is therefore written under
      // the first.
      for (size_t m = 0; m < std::size(methods) && method.isEmpty(); ++m)
        if (!isEmptyField(rs, pairs[2 * m].index) && !isEmptyField(rs, pairs[2 * m + 1].index))
          method = methods[m];
      // Without a method there is no "#SZ#" line and no entry in m_mapTriaxialMethod, so
      // WriteTriaxialRecords passes over the specimen's readings as well.
      if (method.isEmpty()) return;
      // An empty field stands between the method and the results.
      QStringList f = {QString()};
      appendNums(f, rs, orderColumns);
      insertInOrder(m_mapSZ, key, QStringLiteral("#SZ#") + method + QLatin1Char('\t') + joinFields(f));
      insertInOrder(m_mapTriaxialMethod, key, method);
    };
  });
}

void CInvestigationExport::WriteTriaxialRecords() {
  m_mapSZRecords.clear();
  // Drained volumes of the consolidation stages: key, method, pressure → volume (first row wins).
  struct Drain {
    double pressure;
    double volume;
  };
  QHash<QString, std::vector<Drain>> drains;
  eachRow(QStringLiteral("SELECT ZKBH,SYBH,SZ_SYFF,SZ_GJPS_WY,SZ_GJPS_PSL FROM SanZougjps WHERE GCSY = ?"),
          [&](const CADOReader& rs) -> RowFunction {
            return [&, method = rs.GetFieldIndex(QStringLiteral("SZ_SYFF")),
                    pressure = rs.GetFieldIndex(QStringLiteral("SZ_GJPS_WY")),
                    volume = rs.GetFieldIndex(QStringLiteral("SZ_GJPS_PSL"))](const QString& key) {
              // The volumes are kept as a list per specimen and method, not under the pressure's
              // text, because `drained` matches pressures within 0.01.
              drains[key + kKeySep + fieldString(rs, method)].push_back(
                  {fieldDouble(rs, pressure), fieldDouble(rs, volume)});
            };
          });
  // Gives 0 when there is no volume for the pressure, and the caller then leaves the field empty.
  // The method text must equal the stored one exactly.
  const auto drained = [&](const QString& key, const QString& method, float pressure) -> double {
    auto it = drains.constFind(key + kKeySep + method);
    if (it == drains.constEnd()) return 0;
    for (const Drain& d : *it)
      if (std::fabs(d.pressure - pressure) < 0.01) return static_cast<float>(d.volume);
    return 0;
  };
  // Each table holds the readings of one method. `kind` decides how the failure flag is read and
  // which of the optional fields are filled.
  struct Table {
    QString sql;
    QString method;       // the "#SZ#" method whose records this table holds
    QString drainMethod;  // the consolidation stage's method text, empty for UU
    int kind;             // 0 UU, 1 CU, 2 CD
  };
  const Table tables[] = {
      {QStringLiteral("SELECT ZKBH,SYBH,SZ_JQ_WY,SZ_JQ_ZXBX,SZ_JQ_GHDS,SZ_JQ_SFFZ FROM SanZouNgjNpsJq WHERE GCSY = ? "
                      "ORDER BY ZKBH,SYBH,SZ_JQ_WY,SYXH"),
       QStringLiteral("不固结不排水剪"), QString(), 0},
      {QStringLiteral("SELECT ZKBH,SYBH,SZ_JQ_WY,SZ_JQ_ZXBX,SZ_JQ_GHDS,SZ_JQ_KXSYL,SZ_JQ_SFFZ FROM SanZouGjNpsJq "
                      "WHERE GCSY = ? ORDER BY ZKBH,SYBH,SZ_JQ_WY,SYXH"),
       QStringLiteral("固结不排水剪"), QStringLiteral("固结不排水"), 1},
      {QStringLiteral("SELECT ZKBH,SYBH,SZ_JQ_WY,SZ_JQ_ZXBX,SZ_JQ_GHDS,SZ_JQ_TYB,SZ_JQ_SFFZ,SZ_JQ_JQPSL FROM SanZouGjPsJq "
                      "WHERE GCSY = ? ORDER BY ZKBH,SYBH,SZ_JQ_WY,SYXH"),
       QStringLiteral("固结排水剪"), QStringLiteral("固结排水"), 2},
  };
  const auto fixed2 = [](const CADOReader& rs, int column) {
    return isEmptyField(rs, column) ? QString() : text::formatFixed(fieldNumber(rs, column), 2);
  };
  for (const Table& t : tables) {
    // The three passes fill one map. A specimen has a single method, and readings of another
    // method are skipped, so a later table cannot replace a block from an earlier one.
    RecordBlocks blocks(m_mapSZRecords);
    QString stagePressure;
    int stage = 1, row = 0;
    eachRow(t.sql, [&](const CADOReader& rs) -> RowFunction {
      const auto column = [&rs](const char* name) { return rs.GetFieldIndex(QLatin1String(name)); };
      // What depends on the specimen alone, or on the specimen and the
      // pressure, is looked up when either changes, not for every reading.
      struct Specimen {
        QString key;
        bool started = false;
        bool ofMethod = false;
        QString ring;
      };
      struct Pressure {
        bool known = false;
        bool empty = false;
        quint64 bits = 0;  // the pressure's number bit for bit: -0 and 0 are written differently
        QString text, height, diameter, drain;
      };
      // The two caches are captured by value and live in the row function, which is why it is
      // mutable. A column that a table's query does not select is looked up here too, but it is
      // read only for the kind that has it.
      return [&, specimen = Specimen(), lastPressure = Pressure(), pressureColumn = column("SZ_JQ_WY"),
              flagColumn = column("SZ_JQ_SFFZ"), deviator = column("SZ_JQ_GHDS"), strain = column("SZ_JQ_ZXBX"),
              drainedVolume = column("SZ_JQ_JQPSL"), porePressure = column("SZ_JQ_KXSYL")](const QString& key) mutable {
        if (!specimen.started || key != specimen.key) {
          specimen.started = true;
          specimen.key = key;
          specimen.ofMethod = m_mapTriaxialMethod.value(key) == t.method;
          specimen.ring = m_mapTriaxialRing.value(key);
          lastPressure.known = false;
        }
        // Leaves before startsNew is called, so a specimen of another method does not get an empty
        // block.
        if (!specimen.ofMethod) return;
        const bool empty = isEmptyField(rs, pressureColumn);
        const double pv = fieldNumber(rs, pressureColumn);
        Pressure& at = lastPressure;
        // Readings at one pressure reuse the texts found for the first of them. A new specimen
        // clears `known`, so equal pressures of two specimens do not share dimensions.
        if (!at.known || at.empty != empty || at.bits != std::bit_cast<quint64>(pv)) {
          at.known = true;
          at.empty = empty;
          at.bits = std::bit_cast<quint64>(pv);
          at.text = empty ? QString() : QString::number(pv, 'g', 15);
          const QString pkey = key + kKeySep + at.text;
          at.height = m_mapTriaxialHeight.value(pkey);
          at.diameter = m_mapTriaxialDiameter.value(pkey);
          at.drain.clear();
          if (t.kind != 0) {
            // A volume of 0 stands for none found as well as for none drained; both leave the
            // field empty.
            const double v = drained(key, t.drainMethod, static_cast<float>(pv));
            if (v > 0) at.drain = text::formatFixed(v, 2);
          }
        }
        const QString& pressure = at.text;
        // Pressures of 100, 100 and 200 are numbered 1-1, 1-2 and 2-1 as stage and row. The query
        // must sort by pressure, or a pressure that came back would open a further stage.
        if (blocks.startsNew(key)) {
          stage = 1;
          row = 0;
          stagePressure = pressure;
        } else if (pressure != stagePressure) {
          ++stage;
          row = 0;
          stagePressure = pressure;
        }
        ++row;
        QLatin1String flag("0");
        // For the first kind only -1 gives "2", while for the other two any value but 0 does. An
        // empty flag is written as "0".
        if (!isEmptyField(rs, flagColumn)) {
          const int fv = rs.GetFieldValue(flagColumn).toInt();
          flag = t.kind == 0 ? (fv == -1 ? QLatin1String("2") : QLatin1String("0"))
                             : (fv == 0 ? QLatin1String("0") : QLatin1String("2"));
        }
        QString& line = blocks.newLine();
        line += QLatin1String("%SZ%");
        // Each line has 13 fields whatever the method: the drained volume is filled for kind 2 and
        // the pore pressure for kind 1, and otherwise their places stay empty so that the flag is
        // always last.
        FieldWriter(line).number(stage).number(row)
            << pressure << at.height << at.diameter << specimen.ring << QString() << fixed2(rs, deviator)
            << fixed2(rs, strain) << (t.kind == 2 ? fixed2(rs, drainedVolume) : QString())
            << (t.kind == 1 ? fixed2(rs, porePressure) : QString()) << at.drain << flag;
      };
    });
    blocks.finish();
  }
}

// ------------------------------------------------------------------ the file

QString CInvestigationExport::BuildText() const {
  // The heading lines end with CR LF themselves; the body is joined with single line feeds first
  // and converted at the end. Specimens come in the order of m_listSpecimens, so entries in the
  // maps for a specimen that was left out are not written.
  QString out;
  if (m_nKanchaType == 5) out += QStringLiteral(";#VERSION#surva9.0\r\n");
  out += QStringLiteral(";VERSION=") + m_strVersion + QStringLiteral("\r\n");
  out += QStringLiteral(";KanChaType=") + QString::number(m_nKanchaType) + QStringLiteral("\r\n");
  QStringList lines;
  QString borehole;
  bool first = true;
  for (const QString& key : m_listSpecimens) {
    const QString zk = BoreholeOfKey(key);
    if (first || zk != borehole) {
      // The borehole line carries the number alone; the 11 tabs stand for its empty fields.
      lines << QStringLiteral("#ZK#") + InterfaceFieldText(zk) + QString(11, QLatin1Char('\t'));
      borehole = zk;
      first = false;
    }
    if (m_mapQY.contains(key)) lines << m_mapQY.value(key) + m_mapRoutine.value(key);
    if (m_mapSX.contains(key)) lines << m_mapSX.value(key);
    // Record lines follow only a result line of the same test: a specimen with loading steps but
    // no "#GJ#" line has its steps left out. Grain size, direct shear and triaxial tests are
    // handled alike.
    if (m_mapGJ.contains(key)) {
      lines << m_mapGJ.value(key);
      if (m_mapGY.contains(key)) lines << m_mapGY.value(key);
      if (m_mapGJRecords.contains(key)) lines << m_mapGJRecords.value(key);
    }
    if (m_mapSGJYL.contains(key)) lines << m_mapSGJYL.value(key);
    if (m_mapKF.contains(key)) {
      lines << m_mapKF.value(key);
      if (m_mapKFRecords.contains(key)) lines << m_mapKFRecords.value(key);
    }
    if (m_mapZJ.contains(key)) {
      lines << m_mapZJ.value(key);
      if (m_mapZJRecords.contains(key)) lines << m_mapZJRecords.value(key);
    }
    if (m_mapSZ.contains(key)) {
      lines << m_mapSZ.value(key);
      if (m_mapSZRecords.contains(key)) lines << m_mapSZRecords.value(key);
    }
    if (m_nKanchaType >= 1 && m_mapPZ.contains(key)) lines << m_mapPZ.value(key);
  }
  QString body = lines.join(QLatin1Char('\n'));
  // The blocks of several records hold line feeds of their own, so converting after the join
  // catches these too. The last line gets no line end.
  body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return out + body;
}

// Saves through QSaveFile, which writes beside the target and replaces it on commit, so a failed
// export leaves an earlier file as it was. `lossy` tells whether the encoding lost characters and
// is set even when saving fails; both pointers may be null.
bool CInvestigationExport::WriteFile(const QString& path, QString* error, bool* lossy) const {
  bool lost = false;
  const QByteArray bytes = text::toGbk(BuildText(), &lost);
  if (lossy) *lossy = lost;
  QSaveFile f(path);
  // Cleared first, so that the reason given below cannot come from an older failure elsewhere.
  errno = 0;
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !filefailure::CommitWhole(f)) {
    const QString reason = filefailure::WriteReason(errno, f);
    if (error)
      *error = QStringLiteral("不能写入文件%1 (%2), 原有文件未改动.").arg(QDir::toNativeSeparators(path), reason);
    return false;
  }
  return true;
}

QString CInvestigationExport::DefaultFileName(const QString& projectNumber, const QDateTime& now) {
  // Month, day and hour are not padded, so nine in the morning ends in "-9.txt". Two exports of a
  // project within one hour are offered the same name.
  const QString stamp = QStringLiteral("%1-%2-%3-%4.txt")
                            .arg(now.date().year())
                            .arg(now.date().month())
                            .arg(now.date().day())
                            .arg(now.time().hour());
  return projectNumber.isEmpty() ? stamp : common::SafeFileNamePart(projectNumber) + QLatin1Char('-') + stamp;
}

// Only puts the path together, with a closing slash, and does not create the folder. Without a
// project number the level for it is left out.
QString CInvestigationExport::OutputFolder(const QString& appDir, const QString& projectNumber) {
  QString folder = appDir + QStringLiteral("/Output/");
  if (!projectNumber.isEmpty()) folder += common::SafeFileNamePart(projectNumber) + QLatin1Char('/');
  return folder + QStringLiteral("接口/");
}
