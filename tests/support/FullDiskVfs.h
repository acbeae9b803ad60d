#pragma once
// A disk that fills up on demand, for the tests of what the writers say
// about it. While a FullDisk lives it is SQLite's default file system, so
// every connection opened meanwhile goes through it; it hands everything to
// the real one until Fill() is called, and from then on every write to a
// file whose path contains the given name (the database, its journal) fails
// as on a full disk (SQLITE_FULL) until Free(). CountReads() counts the reads
// of a file whose path contains the name instead, for a test of how much of
// the file a step reads.

#include <QString>

class FullDisk {
 public:
  FullDisk();
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  void Fill(const QString& fileName);
  void Free();
  // Counts from zero the reads of a file whose path contains `fileName`
  // (an empty name: counts nothing).
  void CountReads(const QString& fileName);
  qint64 Reads() const;
};
