/*
 * Registers a SQLite file system that wraps the default one: each file it opens is a small header
 * with the real file's object right behind it, and calls on the header are handed on to that
 * object. On the way, reads and writes compare the file's path with two process-wide names, one
 * for counting and one for refusing. As these names live outside the FullDisk object, a change
 * acts at once on connections already open. The constructor makes the wrapper the default, and the
 * destructor clears both names and gives the real one its place back.
 */
#include "support/FullDiskVfs.h"

#include <sqlite3.h>

#include <QByteArray>
#include <atomic>
#include <cstring>

namespace {

// Looked up once and then kept: a second lookup while the wrapper is the default would return the
// wrapper, which would then forward to itself without end.
sqlite3_vfs* g_fullDiskReal = nullptr;
QByteArray g_fullDiskName;  // empty: the disk has room
QByteArray g_countedName;  // set before the connections that read it open
std::atomic<qint64> g_countedReads{0};

// `base` must stay the first member, because SQLite holds only a sqlite3_file pointer and fdf()
// casts it back to this struct.
struct FullDiskFile {
  sqlite3_file base;
  const char* name;  // SQLite keeps it until the file is closed; null for a temporary file
  // The real file begins at the first byte after this struct, in the room that szOsFile adds for
  // it.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FullDiskFile* fdf(sqlite3_file* f) { return reinterpret_cast<FullDiskFile*>(f); }

int fdClose(sqlite3_file* f) { return fdf(f)->real()->pMethods->xClose(fdf(f)->real()); }
int fdRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
  const char* name = fdf(f)->name;
  // Counted before the read is handed on, so a read that fails counts too. Pages fetched through
  // xFetch do not pass here.
  if (name && !g_countedName.isEmpty() && std::strstr(name, g_countedName.constData())) ++g_countedReads;
  return fdf(f)->real()->pMethods->xRead(fdf(f)->real(), p, n, at);
}
int fdWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  const char* name = fdf(f)->name;
  // The name may match anywhere in the path, so "a.db" also catches "a.db-journal" and "a.db-wal".
  // The real file never sees a refused write, while truncating, syncing and deleting still go
  // through.
  if (name && !g_fullDiskName.isEmpty() && std::strstr(name, g_fullDiskName.constData())) return SQLITE_FULL;
  return fdf(f)->real()->pMethods->xWrite(fdf(f)->real(), p, n, at);
}
int fdTruncate(sqlite3_file* f, sqlite3_int64 n) { return fdf(f)->real()->pMethods->xTruncate(fdf(f)->real(), n); }
int fdSync(sqlite3_file* f, int flags) { return fdf(f)->real()->pMethods->xSync(fdf(f)->real(), flags); }
int fdFileSize(sqlite3_file* f, sqlite3_int64* n) { return fdf(f)->real()->pMethods->xFileSize(fdf(f)->real(), n); }
int fdLock(sqlite3_file* f, int l) { return fdf(f)->real()->pMethods->xLock(fdf(f)->real(), l); }
int fdUnlock(sqlite3_file* f, int l) { return fdf(f)->real()->pMethods->xUnlock(fdf(f)->real(), l); }
int fdCheckReserved(sqlite3_file* f, int* r) { return fdf(f)->real()->pMethods->xCheckReservedLock(fdf(f)->real(), r); }
int fdFileControl(sqlite3_file* f, int op, void* a) { return fdf(f)->real()->pMethods->xFileControl(fdf(f)->real(), op, a); }
int fdSectorSize(sqlite3_file* f) { return fdf(f)->real()->pMethods->xSectorSize(fdf(f)->real()); }
int fdDevice(sqlite3_file* f) { return fdf(f)->real()->pMethods->xDeviceCharacteristics(fdf(f)->real()); }
int fdShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** p) {
  return fdf(f)->real()->pMethods->xShmMap(fdf(f)->real(), i, sz, ext, p);
}
int fdShmLock(sqlite3_file* f, int o, int n, int fl) { return fdf(f)->real()->pMethods->xShmLock(fdf(f)->real(), o, n, fl); }
void fdShmBarrier(sqlite3_file* f) { fdf(f)->real()->pMethods->xShmBarrier(fdf(f)->real()); }
int fdShmUnmap(sqlite3_file* f, int d) { return fdf(f)->real()->pMethods->xShmUnmap(fdf(f)->real(), d); }
int fdFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return fdf(f)->real()->pMethods->xFetch(fdf(f)->real(), at, n, p); }
int fdUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return fdf(f)->real()->pMethods->xUnfetch(fdf(f)->real(), at, p); }

// The entries go by position, in the order of sqlite3_io_methods. Version 3 tells SQLite that the
// shared-memory calls and xFetch and xUnfetch are there as well.
const sqlite3_io_methods kFullDiskIo = {3,          fdClose,     fdRead,        fdWrite,    fdTruncate,      fdSync,
                                        fdFileSize, fdLock,      fdUnlock,      fdCheckReserved, fdFileControl, fdSectorSize,
                                        fdDevice,   fdShmMap,    fdShmLock,     fdShmBarrier,    fdShmUnmap,    fdFetch,
                                        fdUnfetch};

int fdOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  FullDiskFile* file = fdf(f);
  // SQLite calls xClose even after a failed open when pMethods is set, so it stays null until the
  // real open has set its own.
  file->base.pMethods = nullptr;
  file->name = name;
  const int rc = g_fullDiskReal->xOpen(g_fullDiskReal, name, file->real(), flags, outFlags);
  if (file->real()->pMethods) file->base.pMethods = &kFullDiskIo;
  return rc;
}

// The unnamed first argument is the wrapper; the real file system must get its own structure
// instead, since it may read its own fields from it.
int fdDelete(sqlite3_vfs*, const char* n, int s) { return g_fullDiskReal->xDelete(g_fullDiskReal, n, s); }
int fdAccess(sqlite3_vfs*, const char* n, int fl, int* r) { return g_fullDiskReal->xAccess(g_fullDiskReal, n, fl, r); }
int fdFullPath(sqlite3_vfs*, const char* n, int k, char* out) { return g_fullDiskReal->xFullPathname(g_fullDiskReal, n, k, out); }
void* fdDlOpen(sqlite3_vfs*, const char* n) { return g_fullDiskReal->xDlOpen(g_fullDiskReal, n); }
void fdDlError(sqlite3_vfs*, int n, char* m) { g_fullDiskReal->xDlError(g_fullDiskReal, n, m); }
void (*fdDlSym(sqlite3_vfs*, void* h, const char* s))(void) { return g_fullDiskReal->xDlSym(g_fullDiskReal, h, s); }
void fdDlClose(sqlite3_vfs*, void* h) { g_fullDiskReal->xDlClose(g_fullDiskReal, h); }
int fdRandomness(sqlite3_vfs*, int n, char* out) { return g_fullDiskReal->xRandomness(g_fullDiskReal, n, out); }
int fdSleep(sqlite3_vfs*, int us) { return g_fullDiskReal->xSleep(g_fullDiskReal, us); }
int fdCurrentTime(sqlite3_vfs*, double* t) { return g_fullDiskReal->xCurrentTime(g_fullDiskReal, t); }
int fdLastError(sqlite3_vfs*, int n, char* m) { return g_fullDiskReal->xGetLastError(g_fullDiskReal, n, m); }
int fdCurrentTime64(sqlite3_vfs*, sqlite3_int64* t) { return g_fullDiskReal->xCurrentTimeInt64(g_fullDiskReal, t); }

// SQLite keeps a pointer to this structure, not a copy, so it has to outlive each FullDisk.
sqlite3_vfs g_fullDiskVfs;

}  // namespace

FullDisk::FullDisk() {
  sqlite3_initialize();
  if (!g_fullDiskReal) {
    g_fullDiskReal = sqlite3_vfs_find(nullptr);
    std::memset(&g_fullDiskVfs, 0, sizeof g_fullDiskVfs);
    g_fullDiskVfs.iVersion = 2;
    // SQLite allocates this many bytes per open file: with a header of 16 bytes and a real file
    // object of 120, it is 136.
    g_fullDiskVfs.szOsFile = static_cast<int>(sizeof(FullDiskFile)) + g_fullDiskReal->szOsFile;
    g_fullDiskVfs.mxPathname = g_fullDiskReal->mxPathname;
    g_fullDiskVfs.zName = "peda-full-disk";
    g_fullDiskVfs.xOpen = fdOpen;
    g_fullDiskVfs.xDelete = fdDelete;
    g_fullDiskVfs.xAccess = fdAccess;
    g_fullDiskVfs.xFullPathname = fdFullPath;
    g_fullDiskVfs.xDlOpen = fdDlOpen;
    g_fullDiskVfs.xDlError = fdDlError;
    g_fullDiskVfs.xDlSym = fdDlSym;
    g_fullDiskVfs.xDlClose = fdDlClose;
    g_fullDiskVfs.xRandomness = fdRandomness;
    g_fullDiskVfs.xSleep = fdSleep;
    g_fullDiskVfs.xCurrentTime = fdCurrentTime;
    g_fullDiskVfs.xGetLastError = fdLastError;
    g_fullDiskVfs.xCurrentTimeInt64 = fdCurrentTime64;
  }
  // Done for each new FullDisk, not just the first, because the destructor takes the wrapper off
  // SQLite's list. The 1 makes it the default.
  sqlite3_vfs_register(&g_fullDiskVfs, 1);
}

FullDisk::~FullDisk() {
  // The names would outlive the object, and connections still open would go on being refused or
  // counted.
  Free();
  CountReads({});
  // Connections still open through it keep working: the structure stays.
  sqlite3_vfs_unregister(&g_fullDiskVfs);
  // Registering it again adds no second entry; it only makes it the default.
  if (g_fullDiskReal) sqlite3_vfs_register(g_fullDiskReal, 1);
}

// SQLite passes paths in UTF-8, so the name is kept in the same form for strstr.
void FullDisk::Fill(const QString& fileName) { g_fullDiskName = fileName.toUtf8(); }
void FullDisk::Free() { g_fullDiskName.clear(); }

void FullDisk::CountReads(const QString& fileName) {
  g_countedName = fileName.toUtf8();
  g_countedReads.store(0);
}

qint64 FullDisk::Reads() const { return g_countedReads.load(); }
