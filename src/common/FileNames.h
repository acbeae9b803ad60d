#pragma once
// File names built from data (project names and numbers, table titles).

#include <QString>

namespace common {

// A text made fit to be one part of a file name: path separators and the
// characters no file system accepts become "_", leading and trailing blanks
// go, and leading dots become "_" so that the part is never hidden and never
// "." or ".."; an empty part becomes "_".
QString SafeFileNamePart(const QString& text);

}  // namespace common
