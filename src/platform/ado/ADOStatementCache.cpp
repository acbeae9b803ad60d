/*
 * Moves prepared statements between a hash keyed by the SQL bytes and the caller, who owns each
 * one until GiveBack. Take looks in the hash before it prepares, and GiveBack stamps what it
 * stores with a rising clock, which decides what leaves when the hash is full.
 */
#include "platform/ado/ADOStatementCache.h"

#include <sqlite3.h>

#include <cctype>

sqlite3_stmt* CADOStatementCache::Take(const QByteArray& sql, int* rc, bool* several) {
  if (several) *several = false;
  const auto found = m_entries.constFind(sql);
  if (found != m_entries.constEnd()) {
    sqlite3_stmt* st = found->st;
    m_entries.erase(found);
    *rc = SQLITE_OK;
    return st;
  }
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  *rc = sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &st, &tail);
  // Empty text or a lone comment prepares with SQLITE_OK but no statement, so a null result alone
  // does not mean an error.
  if (*rc != SQLITE_OK || !st) {
    sqlite3_finalize(st);
    return nullptr;
  }
  const char* end = sql.constData() + sql.size();
  while (tail && tail < end && std::isspace(static_cast<unsigned char>(*tail))) ++tail;
  if (tail && tail < end && !(*tail == ';' && tail + 1 == end)) {
    sqlite3_finalize(st);
    if (several) *several = true;
    return nullptr;
  }
  return st;
}

void CADOStatementCache::GiveBack(const QByteArray& sql, sqlite3_stmt* st) {
  if (!st) return;
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  if (!m_keeping || m_entries.contains(sql)) {  // the same text ran nested: one is enough
    sqlite3_finalize(st);
    return;
  }
  if (m_entries.size() >= kKept) {
    // With 96 kept, the lowest stamp marks the statement given back longest ago.
    auto oldest = m_entries.begin();
    for (auto e = m_entries.begin(); e != m_entries.end(); ++e)
      if (e->used < oldest->used) oldest = e;
    sqlite3_finalize(oldest->st);
    m_entries.erase(oldest);
  }
  m_entries.insert(sql, {st, ++m_clock});
}

void CADOStatementCache::Clear() {
  for (const Entry& e : m_entries) sqlite3_finalize(e.st);
  m_entries.clear();
  m_versioned.clear();
  m_canonical.clear();
  m_fields.clear();
}
