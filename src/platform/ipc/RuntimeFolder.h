#pragma once
// Where our programs keep their sockets and lock files: a folder that only
// this user can write to, so that nobody else can take, fake or block a
// program's name. It is XDG_RUNTIME_DIR when that is a folder of this user
// closed to others; otherwise "peda-<uid>" in the temporary folder, made
// with mode 0700 (and closed again when its owner opened it); otherwise
// ".peda-run" in the home folder. A folder owned by someone else, or a
// symbolic link in place of one, is never used.

#include <QString>

namespace ipc {

// The folder, or empty when none can be had (*error says why).
QString runtimeFolder(QString* error = nullptr);

// The file-system path of a server name: its place in the runtime folder
// (an absolute path stays as it is); empty when there is no runtime folder.
QString socketPath(const QString& serverName, QString* error = nullptr);

// True when `path` is a socket that belongs to this user. A socket of
// someone else is never connected to nor taken for one of ours.
bool isOwnSocket(const QString& path);

// Removes a symbolic link at `path` (the link, never what it points at),
// looked at without following it; anything else there is left alone. False
// only when a link is there and cannot be removed.
bool removeLink(const QString& path);

}  // namespace ipc
