#include "common/FileNames.h"

namespace common {

QString SafeFileNamePart(const QString& text) {
  static const QString illegal = QStringLiteral("\\/:*?\"<>|");
  QString out;
  out.reserve(text.size());
  for (QChar c : text) out += (c.unicode() < 0x20 || c.unicode() == 0x7F || illegal.contains(c)) ? QLatin1Char('_') : c;
  out = out.trimmed();
  if (out.isEmpty()) return QStringLiteral("_");
  // A leading dot would hide the file, and "." or ".." would name a folder.
  for (qsizetype i = 0; i < out.size() && out[i] == QLatin1Char('.'); ++i) out[i] = QLatin1Char('_');
  return out;
}

}  // namespace common
