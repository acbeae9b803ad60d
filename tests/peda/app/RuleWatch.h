#pragma once
// Holds the rules of stored results to what they declare, while it lives:
// every registered rule's work is watched, and each column a statement
// prepared meanwhile on a watched connection reads or writes (SQLite's
// authorizer) is set against the rule running. A rule may read the columns
// it declares as inputs or writes, and its specimen's keys; it may write only
// what it declares; it reads no configuration table. What stands apart for
// a reason is an exception of RuleExceptions(); anything else is a fault,
// named with the rule and the column.
//
// Make it after the program has registered its rules (the bench or test
// application made) and let it go before the connections it watches.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "peda/formview/StoredResults.h"

class CADODataBase;

// A read or write a rule may make although it does not declare it, with
// the reason. `rule` empty: any rule; `column` null: any column of the
// table, empty: whether it has rows (found by the specimen's keys). `configuration`: a table of the
// configuration database.
struct RuleException {
  const char* rule;
  const char* table;
  const char* column;
  bool configuration;
  const char* why;
};
const std::vector<RuleException>& RuleExceptions();

class RuleWatch {
 public:
  RuleWatch();
  ~RuleWatch();
  RuleWatch(const RuleWatch&) = delete;
  RuleWatch& operator=(const RuleWatch&) = delete;

  // Watches a connection: the project database's, or the configuration's
  // (where a rule reads nothing while it works).
  void Watch(CADODataBase& db, bool configuration);

  // One line per rule and column beyond what it declares, in the order met.
  QStringList Faults() const { return m_faults; }
  // The rules whose work ran while it lived.
  const QSet<QString>& Ran() const { return m_ran; }

 private:
  void seen(bool configuration, int access, const QString& table, const QString& column, const QString& inside);

  QList<storedresults::Rule> m_rules;  // as registered, put back at the end
  QList<CADODataBase*> m_watched;
  QStringList m_running;  // innermost last
  QSet<QString> m_ran;
  QStringList m_faults;
  QSet<QString> m_triggers;  // of the project database: their reads and writes are the schema's
};
