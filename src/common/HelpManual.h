#pragma once
// The user manual both programs open from their help menu (F1): a PDF in the
// installation's help folder, which the build writes from docs/manual.

#include <QString>

namespace common {

// The manual's file name.
QString manualFileName();  // "Orvane土工试验软件说明书3.5.pdf"
// Where the programs look for it: <installation>/help/<file name>.
QString manualPath();
// The messages when it is not there, or the desktop could not open it;
// both name the path.
QString manualMissingText(const QString& path);
QString manualNotOpenedText(const QString& path);

}  // namespace common
