#pragma once
// The project database of a test installation in either state in which the
// program cannot write it: another program holds its write lock (and the
// program's connection waits no time for it), or the account may only read
// the file (ReadOnlyProjectDb; the program's connection is made again, as
// that account makes it). The lock is let go when the object goes.

#include <QDir>
#include <QString>
#include <memory>

#include "platform/ado/ADODataBase.h"
#include "support/ReadOnlyProjectDb.h"
#include "support/TempHome.h"

class UnwritableProjectDb {
 public:
  enum Why { Locked, ReadOnly };

  UnwritableProjectDb(const TempHome& home, CADODataBase& program, Why why)
      : m_file(QDir::toNativeSeparators(home.projectDb())), m_why(why) {
    if (why == ReadOnly) {
      m_rights = std::make_unique<ReadOnlyProjectDb>(home);
      m_ready = m_rights->inEffect() && program.Open(home.projectDb());
    } else {
      // The lock is another program's: a box the program shows meanwhile
      // does not wait for it to end.
      m_other.SetAnotherProgram(true);
      m_ready = m_other.Open(home.projectDb()) && m_other.BeginTransaction();
      program.SetBusyTimeout(0);
    }
  }
  ~UnwritableProjectDb() {
    if (m_other.InTransaction()) m_other.RollbackTransaction();
  }
  UnwritableProjectDb(const UnwritableProjectDb&) = delete;
  UnwritableProjectDb& operator=(const UnwritableProjectDb&) = delete;

  // False where a file's rights cannot be taken away (the test has nothing to show).
  bool inEffect() const { return !m_rights || m_rights->inEffect(); }
  // The state is there (the lock taken, or the program connected as the account).
  bool ready() const { return m_ready; }
  // The program's words for it, naming the file.
  QString refusal() const {
    return (m_why == ReadOnly ? QStringLiteral("数据库文件只读,无法写入: ")
                              : QStringLiteral("数据库被其它程序锁定,等待后仍未解锁,请等其它程序写完后再试: ")) +
           m_file;
  }

 private:
  QString m_file;
  Why m_why;
  std::unique_ptr<ReadOnlyProjectDb> m_rights;
  CADODataBase m_other;
  bool m_ready = false;
};
