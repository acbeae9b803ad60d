#pragma once
// A read transaction held by a scope, for a reader that walks many queries
// and must show the database as it was at one moment (an export of a whole
// project): every read of the connection inside it sees the database as it
// was when the guard began, whatever other connections commit meanwhile.

class CADODataBase;

// It begins a transaction and takes the read lock of every file of the
// connection at once, waiting up to the busy timeout for another
// connection's write; until the scope ends, another connection's commit
// waits for it (up to that connection's own busy timeout). Inside a
// transaction already open on the connection it joins that one and ends
// nothing. It writes nothing; while it holds the connection a writing guard
// (CADOTransaction) is refused, and so is every statement that would write,
// each with a message that says why. A reader whose user may save meanwhile
// takes its snapshot on a connection of its own (CADODataBase::OpenReadOnly).
class CADOReadTransaction {
 public:
  explicit CADOReadTransaction(CADODataBase& db);
  ~CADOReadTransaction();
  CADOReadTransaction(const CADOReadTransaction&) = delete;
  CADOReadTransaction& operator=(const CADOReadTransaction&) = delete;

  // Begun (the read lock held) or joined; false when the lock could not be
  // taken or there is no connection (the connection's last error says why).
  bool IsOpen() const { return m_bOpen; }

 private:
  CADODataBase& m_db;
  bool m_bOwn = false;
  bool m_bOpen = false;
};
