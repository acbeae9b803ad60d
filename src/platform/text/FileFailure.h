#pragma once
// Why a file could not be read or written, in the technician's words and
// naming the file, from the system's error number (errno): the system's own
// text is English.

#include <QString>

class QSaveFile;

namespace filefailure {

enum class Access { Read, Write };

// "无法写入文件 <path>：磁盘空间不足" (or "无法读取文件 …"); the common
// failures (no such file or folder, no space, no permission, read-only file
// system, I/O error) by name, any other by its number.
QString Describe(const QString& path, int systemError, Access access = Access::Write);
// The reason alone ("磁盘空间不足"), for a message that names the file itself.
QString Reason(int systemError, Access access = Access::Write);

// Puts a save file in place only when every byte reached the disk. Qt's
// commit() flushes what it still buffers without checking, so a full disk or
// a size limit at the last bytes would put a cut file where a whole one was:
// here the flush is checked first, and a file not written whole is dropped,
// the old one kept. On failure errno is that of the refused write.
bool CommitWhole(QSaveFile& file);

}  // namespace filefailure
