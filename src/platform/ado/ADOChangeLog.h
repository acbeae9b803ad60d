#pragma once
// The record of what a transaction changed, kept by the connection for its
// settler (CADOChangedRows reads it). Filled from SQLite's pre-update hook,
// row by row, so it must cost little: of a row made it keeps the rowid and
// the kept columns' values (interned: an import's thousands of rows of one
// specimen share one copy of its keys), of a row updated which columns moved
// and their values before, of a row deleted its values before, packed as
// bytes. Everything else of a row is read back from the database when asked.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

struct CADOChangeLog {
  struct Table {
    QString name;
    QStringList columns;
    std::vector<int> kept;  // column indexes whose values are kept, ascending
    int version = -1;       // the row version's column
    int words = 0;          // 64-bit words of a moved-columns set
    bool wanted = false;
    sqlite3_stmt* read = nullptr;  // the row as it stands, by rowid
  };
  struct Entry {
    qint64 rowid = 0;
    quint32 data = 0;  // where its moved set and values begin in `bytes`
    qint32 keptBefore = -1, keptAfter = -1;
    quint16 table = 0;
    quint8 op = 0;  // CADOChangedRows::Op
  };

  explicit CADOChangeLog(sqlite3* db) : m_db(db) {}
  ~CADOChangeLog();
  CADOChangeLog(const CADOChangeLog&) = delete;
  CADOChangeLog& operator=(const CADOChangeLog&) = delete;

  using Wants = std::function<bool(const QString& table, QStringList* kept)>;
  // Learns every table of the main file (`wants` asked of each), keeping
  // the numbers of the tables it knew; Refresh does so only when the schema
  // changed since. Not from inside the hook: these read the database.
  void LoadAll(const Wants& wants);
  // True when it read them again.
  bool Refresh(const Wants& wants);

  static constexpr int kNotWanted = -1;
  static constexpr int kUnknown = -2;
  // The number of the table SQLite names, whose rows the hook gives with
  // `columns` values: kNotWanted, or kUnknown for a table made or altered
  // since the tables were learnt.
  int TableOf(const char* name, int columns);
  // Records one change as the pre-update hook sees it (op as SQLITE_INSERT …).
  void Record(sqlite3* handle, int table, int op, qint64 oldRowid, qint64 newRowid);
  // Records a change of a table not known yet with the whole row, to be
  // packed as the others by Resolve.
  void RecordUnknown(sqlite3* handle, const char* table, int op, qint64 oldRowid, qint64 newRowid);
  // Packs the changes from `from` on that RecordUnknown kept whole (their
  // tables learnt now), dropping those of tables the settler does not take
  // and updates that moved nothing.
  void Resolve(int from, const Wants& wants);

  // Forgets the changes (a transaction ended); the tables stay known.
  void Clear();
  // Forgets the tables too (another file, another settler).
  void Reset();

  int Size() const { return static_cast<int>(entries.size()); }
  bool Moved(int i, int column) const;
  QVariantList KeptValues(int kept) const;
  QVariantList Values(int i, bool after);

  std::vector<Table> tables;
  std::vector<Entry> entries;

 private:
  static constexpr quint8 kWhole = 3;  // an entry RecordUnknown made
  struct Whole {
    QString table;
    QVariantList before, after;
  };
  int load(const char* name, const Wants& wants);
  qint64 schemaVersion() const;
  // The value of `column` before change i, as recorded (an update's moved
  // column or a deleted row's).
  QVariant recordedBefore(int i, int column) const;
  // The changes after i of the same row, in order.
  std::vector<int> laterOfSameRow(int i);
  int intern(const std::string& packed);

  sqlite3* m_db;
  std::unordered_map<std::string, int> m_tableIds;
  qint64 m_schema = -1;
  int m_last = -1;  // the table of the hook's last row, and its name
  std::string m_lastName;
  std::string m_scratch;
  std::vector<quint64> m_moved;
  std::vector<Whole> m_whole;
  std::string m_bytes;
  QHash<QByteArray, int> m_keptIds;
  std::vector<QByteArray> m_kept;
  // Changes sorted by (table, rowid, order) up to m_sorted; the ones after
  // it are looked through one by one until there are enough to sort again.
  std::vector<int> m_byRow;
  int m_sorted = 0;
};
