#pragma once
// Why a file could not be read or written, in the technician's words and
// naming the file, from the system's error number (errno): the system's own
// text is English.

#include <QString>

namespace filefailure {

enum class Access { Read, Write };

// "无法写入文件 <path>：磁盘空间不足" (or "无法读取文件 …"); the common
// failures (no such file or folder, no space, no permission, read-only file
// system, I/O error) by name, any other by its number.
QString Describe(const QString& path, int systemError, Access access = Access::Write);
// The reason alone ("磁盘空间不足"), for a message that names the file itself.
QString Reason(int systemError, Access access = Access::Write);

}  // namespace filefailure
