#pragma once
// Files handed to the desktop's own application for their kind (the
// manual's PDF behind F1 in both programs).

#include <QString>

namespace ui {

// Opens `path` with the desktop's application. False, after telling the
// user with `missingText` or `notOpenedText` (an exclamation box), when the
// file is not there or the desktop could not open it.
bool openWithDesktop(const QString& path, const QString& missingText, const QString& notOpenedText);

}  // namespace ui
