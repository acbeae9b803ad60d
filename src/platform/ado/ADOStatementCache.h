#pragma once
// Statements a connection keeps prepared for their next run. A settle runs
// the same few statements per row and per specimen thousands of times in
// one transaction; parsing each again cost more than running it. A
// statement is taken out while it runs (a nested run of the same text
// prepares its own) and given back reset, its bindings cleared. Any schema
// change of the connection's own empties the cache; SQLite prepares a
// statement again by itself when another connection changed the schema.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

class CADOStatementCache {
 public:
  explicit CADOStatementCache(sqlite3* db) : m_db(db) {}
  ~CADOStatementCache() { Clear(); }
  CADOStatementCache(const CADOStatementCache&) = delete;
  CADOStatementCache& operator=(const CADOStatementCache&) = delete;

  // The prepared statement of `sql` (one statement, nothing after it), taken
  // out of the cache or prepared now; null when it does not prepare, or
  // when `sql` holds more than one statement (*several then true).
  sqlite3_stmt* Take(const QByteArray& sql, int* rc, bool* several = nullptr);
  // Gives a statement Take handed out back, reset.
  void GiveBack(const QByteArray& sql, sqlite3_stmt* st);
  void Clear();
  // Whether statements are kept at all: not while something watches what
  // each statement reads as SQLite prepares it (it would see a kept one
  // once, for whoever ran it first).
  void SetKeeping(bool keep) {
    m_keeping = keep;
    if (!keep) Clear();
  }

  // Whether a main table keeps a row version, by table, as learnt (the
  // schema's, so emptied with the statements).
  QHash<QString, bool>& Versioned() { return m_versioned; }
  // Tables' names as the schema spells them, by the name in lower case,
  // and their columns, by that name: the schema's too.
  QHash<QString, QString>& Canonical() { return m_canonical; }
  QHash<QString, QStringList>& Fields() { return m_fields; }

 private:
  struct Entry {
    sqlite3_stmt* st = nullptr;
    quint64 used = 0;
  };
  static constexpr qsizetype kKept = 96;
  sqlite3* m_db;
  QHash<QByteArray, Entry> m_entries;
  QHash<QString, bool> m_versioned;
  QHash<QString, QString> m_canonical;
  QHash<QString, QStringList> m_fields;
  quint64 m_clock = 0;
  bool m_keeping = true;
};
