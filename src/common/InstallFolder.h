#pragma once
// The installation folder: the folder of the executables, or PEDA_HOME when
// that is set (tests always set it). Every program finds its settings file,
// databases, templates and output folders here.

#include <QString>

namespace common {

// Without a trailing separator.
QString installDir();
// installDir() + "/" + relative.
QString installPath(const QString& relative);

}  // namespace common
