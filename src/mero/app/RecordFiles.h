#pragma once
// What the results program knows of the files its windows show: whether two
// paths name one file, whether a file may be replaced, and whether a record
// file still holds what a record command last wrote there.
//
// A file is known by itself, not by the spelling of its path: on Linux
// "记录.rtf" and "记录.RTF" are two files, while a folder reached through a
// link, or a second hard link, leads to the same one.

#include <QByteArray>
#include <QString>

namespace recordfiles {

// Whether `a` and `b` name the same file: the same device and inode when
// both exist, else the same path once links in their folders are followed.
// False when either is empty.
bool SameFile(const QString& a, const QString& b);

// The digest of the file's bytes; empty when it cannot be read.
QByteArray Digest(const QString& path);

// Why an existing file may not be replaced by this account, in words for
// the end of a message ("文件是只读的,没有写入权限", "没有写入权限"); empty
// when it may, or when there is no file. A file made read-only is kept as
// it is even where the account could write it anyway (the administrator).
QString WhyNotReplaceable(const QString& path);

// Remembers what a record command has just written to `path`, kept with
// the program's settings (never in the record file itself).
void NoteMade(const QString& path);
// Whether the file at `path` is, byte for byte, what a record command last
// wrote there.
bool IsAsMade(const QString& path);
// Whether the file at `path` holds something a record command did not
// write: edits saved into it, in this program or another. False when there
// is no file; true for a file no record command is known to have written.
bool HoldsSavedEdits(const QString& path);

}  // namespace recordfiles
