#pragma once
// Why a file could not be read or written, in the technician's words and
// naming the file, from the system's error number (errno): the system's own
// text is English.

#include <QString>

class QFileDevice;
class QSaveFile;

namespace filefailure {

enum class Access { Read, Write };

// "无法写入文件 <path>：磁盘空间不足" (or "无法读取文件 …"); the common
// failures (no such file or folder, no space, no permission, read-only file
// system, I/O error) by name, any other by its number.
QString Describe(const QString& path, int systemError, Access access = Access::Write);
// The reason alone ("磁盘空间不足"), for a message that names the file itself.
QString Reason(int systemError, Access access = Access::Write);

// Why a write to `file` failed: the reason of the system's error number
// kept right after the failing step, or, when the system gave none, the
// file's own error text. A save file's own text after a dropped write only
// says "Writing canceled by application", which tells the user nothing.
// Without a system error number, a target that is a folder, or whose
// folder is missing or is a file, is still named in words; only a failure
// with neither falls back to the file's own (English) text.
QString WriteReason(int systemError, const QFileDevice& file);
// The same for a file that could not be opened or read.
QString ReadReason(int systemError, const QFileDevice& file);

// Puts a save file in place only when every byte reached the disk. Qt's
// commit() flushes what it still buffers without checking, and renames even
// when the sync to the disk failed, so a full disk, a size limit at the last
// bytes or an I/O error would put a cut file where a whole one was: here the
// flush and the sync are checked first, and a file not written whole is
// dropped, the old one kept. After the rename the folder is synced too (see
// SyncFolderOf). On failure errno is that of the refused step, and `why`
// (when given) says it in words naming the file: Qt's own text after a
// dropped file only says that the program cancelled it.
bool CommitWhole(QSaveFile& file, QString* why = nullptr);

// Sends the folder holding `file` to the disk, so that a rename just made
// there lasts: until the folder's own entry is on the disk a power cut can
// bring the old file back although the new one was synced. False, with
// errno, when the disk did not take it.
bool SyncFolderOf(const QString& file);

// Renames `from` (a file already synced, see SyncToDisk) over `to` and syncs
// their folder: afterwards `to` is the new file for good. False, with errno,
// when the rename was refused (the old file stays) or the folder could not
// be synced (the new file is in place, but may not outlast a power cut).
bool PutInPlace(const QString& from, const QString& to);

// A write past the system's file size limit kills the program by default
// (SIGXFSZ), losing what it holds unsaved and saying nothing; each program
// calls this first in main so that the write fails with EFBIG instead, and
// its writer tells the user.
void KeepRunningPastFileSizeLimit();

// Sends what the system still caches of the open file `fd` to the disk,
// for a writer that puts a file in place by its own rename; false, with
// errno, when the disk did not take it. Tests make it fail as CommitWhole's.
bool SyncToDisk(int fd);

// For tests only: while set to a nonzero error number, every sync of
// CommitWhole and SyncToDisk fails with it, as a disk that reports an I/O error at the sync
// would. 0 brings the real sync back.
void FailSyncForTests(int systemError);
// For tests only: the same for the sync of a folder after a rename
// (SyncFolderOf, and so CommitWhole and PutInPlace after their rename).
void FailFolderSyncForTests(int systemError);

}  // namespace filefailure
