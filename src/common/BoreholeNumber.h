#pragma once
// Borehole numbers as the specimen table keeps them: a prefix (ZKH) and the
// number at its end (ZKV), so that ZK2 sorts before ZK10.

#include <QString>

// The run of digits at the end of the text as a number, the text before it in *prefix.
int SplitTrailingNumber(const QString& text, QString* prefix);
