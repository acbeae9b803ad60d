/*
 * Logs row changes of an SQLite database as the preupdate hook reports them and rebuilds a row as
 * it stood before or after a logged change. Record packs the old values, which are about to be
 * lost, into the shared buffer m_bytes at the offset the entry holds. New values are not stored,
 * apart from the kept columns; Values gets them from later changes of the same row and last from
 * the live row. LoadAll or Refresh must run before TableOf can give Record a table. Changes to
 * unknown tables wait in m_whole until Resolve turns them into ordinary entries.
 */
#include "platform/ado/ADOChangeLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "platform/ado/ADODataBase.h"

namespace {

// How a value is packed: a tag, then its bytes.
enum Tag : char { kNull = 0, kInteger = 1, kReal = 2, kText = 3, kBlob = 4 };

// The layout is tag, 4-byte length, bytes, so the text "ab" takes 7 bytes. With length 0 the data
// pointer is not touched and may be null.
void packBytes(std::string& out, Tag tag, const void* data, int size) {
  out.push_back(tag);
  const quint32 n = static_cast<quint32>(std::max(0, size));
  out.append(reinterpret_cast<const char*>(&n), sizeof n);
  if (n) out.append(static_cast<const char*>(data), n);
}

void pack(std::string& out, sqlite3_value* v) {
  switch (v ? sqlite3_value_type(v) : SQLITE_NULL) {
    case SQLITE_INTEGER: {
      const qint64 i = sqlite3_value_int64(v);
      out.push_back(kInteger);
      out.append(reinterpret_cast<const char*>(&i), sizeof i);
      return;
    }
    case SQLITE_FLOAT: {
      const double d = sqlite3_value_double(v);
      out.push_back(kReal);
      out.append(reinterpret_cast<const char*>(&d), sizeof d);
      return;
    }
    case SQLITE_TEXT: {
      // The text is fetched before its length: sqlite3_value_text may convert the value, and
      // sqlite3_value_bytes then counts the converted form.
      const unsigned char* text = sqlite3_value_text(v);
      packBytes(out, kText, text, sqlite3_value_bytes(v));
      return;
    }
    case SQLITE_BLOB: {
      const void* blob = sqlite3_value_blob(v);
      packBytes(out, kBlob, blob, sqlite3_value_bytes(v));
      return;
    }
    default: out.push_back(kNull);
  }
}

// A value of a row kept whole, packed as the hook packs it.
void packVariant(std::string& out, const QVariant& v) {
  // Must give the same bytes as pack for the same value, because intern compares packed bytes to
  // tell keys apart.
  if (v.isNull() || !v.isValid()) {
    out.push_back(kNull);
    return;
  }
  switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool: {
      const qint64 i = v.toLongLong();
      out.push_back(kInteger);
      out.append(reinterpret_cast<const char*>(&i), sizeof i);
      return;
    }
    case QMetaType::Double: {
      const double d = v.toDouble();
      out.push_back(kReal);
      out.append(reinterpret_cast<const char*>(&d), sizeof d);
      return;
    }
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      packBytes(out, kBlob, b.constData(), static_cast<int>(b.size()));
      return;
    }
    default: {
      const QByteArray b = v.toString().toUtf8();
      packBytes(out, kText, b.constData(), static_cast<int>(b.size()));
    }
  }
}

// Reads one packed value and moves past it.
QVariant unpack(const char*& p) {
  // p has to stand on a tag; there is no end mark, so callers count the columns or compare with
  // the end of the buffer.
  const Tag tag = static_cast<Tag>(*p++);
  switch (tag) {
    case kInteger: {
      qint64 i;
      std::memcpy(&i, p, sizeof i);
      p += sizeof i;
      return QVariant(i);
    }
    case kReal: {
      double d;
      std::memcpy(&d, p, sizeof d);
      p += sizeof d;
      return QVariant(d);
    }
    case kText:
    case kBlob: {
      quint32 n;
      std::memcpy(&n, p, sizeof n);
      p += sizeof n;
      const char* data = p;
      p += n;
      if (tag == kText) return QVariant(QString::fromUtf8(data, static_cast<qsizetype>(n)));
      return QVariant(QByteArray(data, static_cast<qsizetype>(n)));
    }
    default: return {};
  }
}

void skip(const char*& p) {
  const Tag tag = static_cast<Tag>(*p++);
  if (tag == kInteger || tag == kReal) {
    // Both number kinds take 8 bytes, and a null is the tag alone; the steps must match those of
    // unpack.
    p += 8;
  } else if (tag == kText || tag == kBlob) {
    quint32 n;
    std::memcpy(&n, p, sizeof n);
    p += sizeof n + n;
  }
}

// A value as the programs read it from a row.
QVariant valueOf(sqlite3_value* v) {
  // Going through the packed form gives live values the same QVariant types as recorded ones.
  std::string packed;
  pack(packed, v);
  const char* p = packed.data();
  return unpack(p);
}

// Whether an update left a value as it was: numbers as numbers, text and
// blobs byte for byte; another kind of value is a change.
bool sameValue(sqlite3_value* a, sqlite3_value* b) {
  const int ta = a ? sqlite3_value_type(a) : SQLITE_NULL, tb = b ? sqlite3_value_type(b) : SQLITE_NULL;
  const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT, nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
  if (na && nb) {
    // Two integers are compared as integers, because doubles lose exactness above 2^53; 1 and 1.0
    // count as equal through the line below.
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    return sqlite3_value_double(a) == sqlite3_value_double(b);
  }
  if (ta != tb) return false;
  if (ta == SQLITE_NULL) return true;
  const void* pa = ta == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
  const int la = sqlite3_value_bytes(a);
  const void* pb = tb == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
  const int lb = sqlite3_value_bytes(b);
  // An empty blob may come as a null pointer, so memcmp is not called for length 0.
  return la == lb && (la == 0 || std::memcmp(pa, pb, static_cast<size_t>(la)) == 0);
}

// Past this many changes not yet sorted by row, they are sorted again.
constexpr int kUnsortedChanges = 4096;

}  // namespace

CADOChangeLog::~CADOChangeLog() { Reset(); }

// Forgets the changes but keeps the table descriptions and their prepared reads, so recording can
// go on without a reload.
void CADOChangeLog::Clear() {
  entries.clear();
  entries.shrink_to_fit();
  m_bytes.clear();
  m_bytes.shrink_to_fit();
  m_keptIds.clear();
  m_kept.clear();
  m_kept.shrink_to_fit();
  m_byRow.clear();
  m_byRow.shrink_to_fit();
  m_sorted = 0;
  m_whole.clear();
}

void CADOChangeLog::Reset() {
  Clear();
  // The statements belong to the connection, and sqlite3_close fails while one is left
  // unfinalized, so this has to run before the database is closed.
  for (Table& t : tables) sqlite3_finalize(t.read);
  tables.clear();
  m_tableIds.clear();
  m_schema = -1;
  m_last = -1;
}

int CADOChangeLog::load(const char* name, const Wants& wants) {
  const std::string key(name);
  auto found = m_tableIds.find(key);
  int id;
  if (found != m_tableIds.end()) {
    id = found->second;
    // A known table keeps its index, since entries refer to it by number; its old read statement
    // is released before the description is replaced.
    sqlite3_finalize(tables[id].read);
    tables[id] = Table();
  } else {
    id = static_cast<int>(tables.size());
    tables.emplace_back();
    m_tableIds.emplace(key, id);
  }
  Table& t = tables[id];
  t.name = QString::fromUtf8(name);
  QStringList kept;
  t.wanted = !wants || wants(t.name, &kept);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(m_db, "SELECT name FROM main.pragma_table_info(?) ORDER BY cid", -1, &st, nullptr) ==
          SQLITE_OK &&
      st) {
    sqlite3_bind_text(st, 1, name, -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
      t.columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  for (int c = 0; c < t.columns.size(); ++c) {
    if (t.columns[c].compare(QLatin1String(kRowVersionColumn), Qt::CaseInsensitive) == 0) t.version = c;
    // Kept columns are gathered in table order, whatever order wants named them in; the break
    // stops a name given twice from adding the column twice.
    for (const QString& k : kept)
      if (t.columns[c].compare(k, Qt::CaseInsensitive) == 0) {
        t.kept.push_back(c);
        break;
      }
  }
  // One bit per column, rounded up to whole words: 64 columns take 1, 65 take 2.
  t.words = (static_cast<int>(t.columns.size()) + 63) / 64;
  return id;
}

void CADOChangeLog::LoadAll(const Wants& wants) {
  m_last = -1;
  sqlite3_stmt* st = nullptr;
  std::vector<std::string> names;
  if (sqlite3_prepare_v2(m_db, "SELECT name FROM main.sqlite_master WHERE type = 'table'", -1, &st, nullptr) ==
          SQLITE_OK &&
      st)
    while (sqlite3_step(st) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  // The names are copied and the query is finished before load runs queries of its own. Tables
  // dropped since then keep their index.
  for (const std::string& n : names) load(n.c_str(), wants);
  m_schema = schemaVersion();
}

qint64 CADOChangeLog::schemaVersion() const {
  sqlite3_stmt* st = nullptr;
  qint64 version = -1;
  // SQLite raises this number with each schema change; -1 stands for a failed read and makes
  // Refresh load again.
  if (sqlite3_prepare_v2(m_db, "PRAGMA main.schema_version", -1, &st, nullptr) == SQLITE_OK && st &&
      sqlite3_step(st) == SQLITE_ROW)
    version = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return version;
}

bool CADOChangeLog::Refresh(const Wants& wants) {
  if (m_schema >= 0 && schemaVersion() == m_schema) return false;
  LoadAll(wants);
  return true;
}

int CADOChangeLog::TableOf(const char* name, int columns) {
  if (m_last < 0 || std::strcmp(m_lastName.c_str(), name) != 0) {
    const auto found = m_tableIds.find(name);
    m_last = found == m_tableIds.end() ? -1 : found->second;
    m_lastName = name;
  }
  if (m_last < 0) return kUnknown;
  const Table& t = tables[m_last];
  if (!t.wanted) return kNotWanted;
  // A different column count means the table was altered after loading, so its description no
  // longer fits.
  return t.columns.size() == columns ? m_last : kUnknown;
}

int CADOChangeLog::intern(const std::string& packed) {
  // fromRawData borrows the scratch bytes for the lookup alone; what goes into m_kept and the hash
  // below is a copy of its own.
  const QByteArray key = QByteArray::fromRawData(packed.data(), static_cast<qsizetype>(packed.size()));
  const auto found = m_keptIds.constFind(key);
  if (found != m_keptIds.constEnd()) return *found;
  const int id = static_cast<int>(m_kept.size());
  m_kept.emplace_back(packed.data(), static_cast<qsizetype>(packed.size()));
  m_keptIds.insert(m_kept.back(), id);
  return id;
}

void CADOChangeLog::Record(sqlite3* handle, int table, int op, qint64 oldRowid, qint64 newRowid) {
  const Table& t = tables[table];
  const int columns = static_cast<int>(t.columns.size());
  Entry e;
  e.table = static_cast<quint16>(table);
  e.rowid = op == SQLITE_INSERT ? newRowid : oldRowid;
  const auto kept = [&](bool after) {
    std::string& packed = m_scratch;
    packed.clear();
    // The table index leads the key so that equal values in two tables get different ids.
    packed.append(reinterpret_cast<const char*>(&e.table), sizeof e.table);
    for (int c : t.kept) {
      sqlite3_value* v = nullptr;
      if ((after ? sqlite3_preupdate_new(handle, c, &v) : sqlite3_preupdate_old(handle, c, &v)) != SQLITE_OK) v = nullptr;
      pack(packed, v);
    }
    return intern(packed);
  };
  if (op == SQLITE_INSERT) {
    // No column values are stored for an insert beyond the kept ones; Values looks for them in
    // later changes and the live row.
    e.op = CADOChangedRows::Insert;
    e.keptAfter = kept(true);
  } else if (op == SQLITE_DELETE) {
    e.op = CADOChangedRows::Delete;
    // The offset is taken before packing; every column is stored, since the row will be gone.
    e.data = static_cast<quint32>(m_bytes.size());
    for (int c = 0; c < columns; ++c) {
      sqlite3_value* v = nullptr;
      if (sqlite3_preupdate_old(handle, c, &v) != SQLITE_OK) v = nullptr;
      pack(m_bytes, v);
    }
    e.keptBefore = kept(false);
  } else {
    e.op = CADOChangedRows::Update;
    m_moved.assign(static_cast<size_t>(t.words), 0);
    bool any = false, keyMoved = false;
    for (int c = 0; c < columns; ++c) {
      if (c == t.version) continue;
      sqlite3_value *a = nullptr, *b = nullptr;
      if (sqlite3_preupdate_old(handle, c, &a) != SQLITE_OK) a = nullptr;
      if (sqlite3_preupdate_new(handle, c, &b) != SQLITE_OK) b = nullptr;
      if (sameValue(a, b)) continue;
      // Column 70 is bit 6 of word 1.
      m_moved[static_cast<size_t>(c / 64)] |= quint64(1) << (c % 64);
      any = true;
      keyMoved = keyMoved || std::find(t.kept.begin(), t.kept.end(), c) != t.kept.end();
    }
    // A write of the values as they stand, or of the row's version alone, changed nothing.
    if (!any) return;
    e.data = static_cast<quint32>(m_bytes.size());
    // First the bitmap, then the old values of the marked columns in ascending order;
    // recordedBefore finds a value by counting the marked columns before it.
    m_bytes.append(reinterpret_cast<const char*>(m_moved.data()), m_moved.size() * sizeof(quint64));
    for (int c = 0; c < columns; ++c) {
      if (!(m_moved[static_cast<size_t>(c / 64)] & (quint64(1) << (c % 64)))) continue;
      sqlite3_value* v = nullptr;
      if (sqlite3_preupdate_old(handle, c, &v) != SQLITE_OK) v = nullptr;
      pack(m_bytes, v);
    }
    e.keptBefore = kept(false);
    // With no kept column moved both sides have the same key, which saves packing it again.
    e.keptAfter = keyMoved ? kept(true) : e.keptBefore;
  }
  entries.push_back(e);
}

bool CADOChangeLog::Moved(int i, int column) const {
  const Entry& e = entries[static_cast<size_t>(i)];
  // Inserts and deletes touch the row as a whole, so every column counts as moved.
  if (e.op != CADOChangedRows::Update) return true;
  if (column < 0 || column >= static_cast<int>(tables[e.table].columns.size())) return false;
  quint64 word;
  std::memcpy(&word, m_bytes.data() + e.data + static_cast<size_t>(column / 64) * sizeof word, sizeof word);
  return word & (quint64(1) << (column % 64));
}

QVariantList CADOChangeLog::KeptValues(int kept) const {
  QVariantList values;
  if (kept < 0 || kept >= static_cast<int>(m_kept.size())) return values;
  const QByteArray& packed = m_kept[static_cast<size_t>(kept)];
  // Skips the table index that leads each key.
  const char* p = packed.constData() + sizeof(quint16);
  const char* end = packed.constData() + packed.size();
  while (p < end) values << unpack(p);
  return values;
}

QVariant CADOChangeLog::recordedBefore(int i, int column) const {
  const Entry& e = entries[static_cast<size_t>(i)];
  const Table& t = tables[e.table];
  const char* p = m_bytes.data() + e.data;
  if (e.op == CADOChangedRows::Update) {
    if (!Moved(i, column)) return {};
    // If columns 1 and 3 moved, column 3 is reached by passing the bitmap and skipping one value.
    p += static_cast<size_t>(t.words) * sizeof(quint64);
    for (int c = 0; c < column; ++c)
      if (Moved(i, c)) skip(p);
    return unpack(p);
  }
  if (e.op != CADOChangedRows::Delete) return {};
  for (int c = 0; c < column; ++c) skip(p);
  return unpack(p);
}

std::vector<int> CADOChangeLog::laterOfSameRow(int i) {
  const int size = Size();
  // Sorting waits until more than 4096 changes have piled up; until then the unsorted tail is
  // scanned one by one, which bounds that part of each call.
  if (size - m_sorted > kUnsortedChanges) {
    m_byRow.resize(static_cast<size_t>(size));
    for (int k = 0; k < size; ++k) m_byRow[static_cast<size_t>(k)] = k;
    std::sort(m_byRow.begin(), m_byRow.end(), [this](int a, int b) {
      const Entry &x = entries[static_cast<size_t>(a)], &y = entries[static_cast<size_t>(b)];
      if (x.table != y.table) return x.table < y.table;
      if (x.rowid != y.rowid) return x.rowid < y.rowid;
      return a < b;
    });
    m_sorted = size;
  }
  const Entry& e = entries[static_cast<size_t>(i)];
  std::vector<int> later;
  // Ties are ordered by index, so the search lands just past i within the same row's group and the
  // result stays in order of change.
  const auto first = std::upper_bound(m_byRow.begin(), m_byRow.end(), i, [this, &e](int at, int k) {
    const Entry& y = entries[static_cast<size_t>(k)];
    if (e.table != y.table) return e.table < y.table;
    if (e.rowid != y.rowid) return e.rowid < y.rowid;
    return at < k;
  });
  for (auto k = first; k != m_byRow.end(); ++k) {
    const Entry& y = entries[static_cast<size_t>(*k)];
    if (y.table != e.table || y.rowid != e.rowid) break;
    later.push_back(*k);
  }
  // The tail past m_sorted; when i itself lies there, the search above has added nothing.
  for (int k = std::max(m_sorted, i + 1); k < size; ++k) {
    const Entry& y = entries[static_cast<size_t>(k)];
    if (y.table == e.table && y.rowid == e.rowid) later.push_back(k);
  }
  return later;
}

QVariantList CADOChangeLog::Values(int i, bool after) {
  const Entry& e = entries[static_cast<size_t>(i)];
  const Table& t = tables[e.table];
  const int columns = static_cast<int>(t.columns.size());
  // A deleted row has no after and an inserted one no before.
  if ((after && e.op == CADOChangedRows::Delete) || (!after && e.op == CADOChangedRows::Insert)) return {};
  QVariantList values;
  values.reserve(columns);
  if (e.op == CADOChangedRows::Delete) {
    const char* p = m_bytes.data() + e.data;
    for (int c = 0; c < columns; ++c) values << unpack(p);
    return values;
  }
  // The row right after the change: each value as the first later change
  // that moved it found it, else as the row holds it now.
  for (int c = 0; c < columns; ++c) values << QVariant();
  std::vector<char> known(static_cast<size_t>(columns), 0);
  int left = columns;
  const QVariantList kept = KeptValues(e.keptAfter);
  for (size_t k = 0; k < t.kept.size() && k < static_cast<size_t>(kept.size()); ++k) {
    values[t.kept[k]] = kept[static_cast<qsizetype>(k)];
    known[static_cast<size_t>(t.kept[k])] = 1;
    --left;
  }
  bool gone = false;
  for (int later : laterOfSameRow(i)) {
    if (left == 0) break;
    const Entry& l = entries[static_cast<size_t>(later)];
    if (l.op == CADOChangedRows::Insert) {
      gone = true;  // rolled back to a savepoint, its rowid taken again
      break;
    }
    // An update tells only about the columns it moved, a delete about all; the first later change
    // to tell wins, since known blocks the rest.
    for (int c = 0; c < columns; ++c) {
      if (known[static_cast<size_t>(c)] || (l.op == CADOChangedRows::Update && (c == t.version || !Moved(later, c))))
        continue;
      values[c] = recordedBefore(later, c);
      known[static_cast<size_t>(c)] = 1;
      --left;
    }
    if (l.op == CADOChangedRows::Delete) gone = true;
  }
  // The live row is read only when it is still the same row and some column has not been found.
  if (left > 0 && !gone) {
    Table& table = tables[e.table];
    if (!table.read) {
      const QByteArray sql = "SELECT * FROM main." + sqlIdentifier(table.name).toUtf8() + " WHERE rowid = ?";
      if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &table.read, nullptr) != SQLITE_OK) {
        sqlite3_finalize(table.read);
        table.read = nullptr;
      }
    }
    if (table.read) {
      sqlite3_bind_int64(table.read, 1, e.rowid);
      if (sqlite3_step(table.read) == SQLITE_ROW && sqlite3_column_count(table.read) == columns)
        for (int c = 0; c < columns; ++c)
          if (!known[static_cast<size_t>(c)]) values[c] = valueOf(sqlite3_column_value(table.read, c));
      // Ends the read, so the statement holds no lock and can be bound again next time.
      sqlite3_reset(table.read);
    }
  }
  // The row before an update is the row after it with the moved columns put back: if column 2 went
  // from 5 to 7, the 7 is replaced by 5.
  if (!after)
    for (int c = 0; c < columns; ++c)
      if (c != t.version && Moved(i, c)) values[c] = recordedBefore(i, c);
  return values;
}

void CADOChangeLog::RecordUnknown(sqlite3* handle, const char* table, int op, qint64 oldRowid, qint64 newRowid) {
  // Without a fitting description neither the kept columns nor the version column can be told, so
  // both sides are stored in full.
  Whole w;
  w.table = QString::fromUtf8(table);
  const int columns = sqlite3_preupdate_count(handle);
  for (int c = 0; c < columns; ++c) {
    sqlite3_value* v = nullptr;
    if (op != SQLITE_INSERT && sqlite3_preupdate_old(handle, c, &v) == SQLITE_OK) w.before << valueOf(v);
    v = nullptr;
    if (op != SQLITE_DELETE && sqlite3_preupdate_new(handle, c, &v) == SQLITE_OK) w.after << valueOf(v);
  }
  Entry e;
  e.op = kWhole;
  e.rowid = op == SQLITE_INSERT ? newRowid : oldRowid;
  // Here an index into m_whole, not an offset into m_bytes.
  e.data = static_cast<quint32>(m_whole.size());
  e.keptBefore = op == SQLITE_INSERT ? -1 : 0;  // which sides it has
  e.keptAfter = op == SQLITE_DELETE ? -1 : 0;
  m_whole.push_back(std::move(w));
  entries.push_back(e);
}

void CADOChangeLog::Resolve(int from, const Wants& wants) {
  if (m_whole.empty()) return;
  LoadAll(wants);
  // Entries before from are taken over as they stand and must hold no whole ones, as m_whole is
  // emptied at the end.
  std::vector<Entry> resolved(entries.begin(), entries.begin() + from);
  for (size_t i = static_cast<size_t>(from); i < entries.size(); ++i) {
    Entry e = entries[i];
    if (e.op != kWhole) {
      resolved.push_back(e);
      continue;
    }
    const Whole& w = m_whole[e.data];
    const auto found = m_tableIds.find(w.table.toStdString());
    // Drops the entry, so positions after from can shift.
    if (found == m_tableIds.end() || !tables[static_cast<size_t>(found->second)].wanted) continue;
    const Table& t = tables[static_cast<size_t>(found->second)];
    const int columns = static_cast<int>(t.columns.size());
    // Set before kept runs, which packs this field as the head of the key.
    e.table = static_cast<quint16>(found->second);
    const auto kept = [&](const QVariantList& values) {
      std::string& packed = m_scratch;
      packed.clear();
      packed.append(reinterpret_cast<const char*>(&e.table), sizeof e.table);
      for (int c : t.kept) packVariant(packed, values.value(c));
      return intern(packed);
    };
    // Read first, because the branches below overwrite the two fields that carry these marks.
    const bool made = e.keptBefore < 0, deleted = e.keptAfter < 0;
    if (made) {
      e.op = CADOChangedRows::Insert;
      e.keptAfter = kept(w.after);
    } else if (deleted) {
      e.op = CADOChangedRows::Delete;
      e.data = static_cast<quint32>(m_bytes.size());
      for (int c = 0; c < columns; ++c) packVariant(m_bytes, w.before.value(c));
      e.keptBefore = kept(w.before);
    } else {
      e.op = CADOChangedRows::Update;
      m_moved.assign(static_cast<size_t>(t.words), 0);
      bool any = false;
      for (int c = 0; c < columns; ++c) {
        const QVariant &a = w.before.value(c), &b = w.after.value(c);
        if (c == t.version || (a.isNull() == b.isNull() && (a.isNull() || a == b))) continue;
        m_moved[static_cast<size_t>(c / 64)] |= quint64(1) << (c % 64);
        any = true;
      }
      if (!any) continue;
      e.data = static_cast<quint32>(m_bytes.size());
      m_bytes.append(reinterpret_cast<const char*>(m_moved.data()), m_moved.size() * sizeof(quint64));
      for (int c = 0; c < columns; ++c)
        if (m_moved[static_cast<size_t>(c / 64)] & (quint64(1) << (c % 64))) packVariant(m_bytes, w.before.value(c));
      e.keptBefore = kept(w.before);
      e.keptAfter = kept(w.after);
    }
    resolved.push_back(e);
  }
  entries.swap(resolved);
  m_whole.clear();
  // The sorted list holds positions in the old entries; with m_sorted at 0 all entries count as
  // unsorted until laterOfSameRow sorts again.
  m_byRow.clear();
  m_sorted = 0;
}
