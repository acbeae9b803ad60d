/*
 * Scans back from the end to split off trailing ASCII digits: ZK12 gives ZK and 12.
 */
#include "common/BoreholeNumber.h"

#include <algorithm>
#include <limits>

int SplitTrailingNumber(const QString& text, QString* prefix) {
  qsizetype i = text.size();
  while (i > 0 && text[i - 1] >= QLatin1Char('0') && text[i - 1] <= QLatin1Char('9')) --i;
  // prefix must not point at text, which is read again below.
  if (prefix) *prefix = text.left(i);
  // Digits only; a long run saturates instead of overflowing.
  qint64 n = 0;
  for (qsizetype k = i; k < text.size(); ++k) n = std::min<qint64>(n * 10 + (text[k].unicode() - '0'), std::numeric_limits<int>::max());
  return static_cast<int>(n);
}
