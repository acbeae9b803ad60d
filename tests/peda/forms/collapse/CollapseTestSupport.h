#pragma once
// What the collapse and expansive-soil computation tests share: an empty
// cell, the name of a cell action and a summary assignment list as text.

#include <QString>
#include <QStringList>
#include <QVector>

#include "peda/forms/collapse/CollapseCalc.h"

namespace collapsetest {
inline const physcalc::Cell none = std::nullopt;

inline QString actionName(collapsecalc::CellAction a) {
  switch (a) {
    case collapsecalc::CellAction::Stop: return QStringLiteral("stop");
    case collapsecalc::CellAction::Refuse: return QStringLiteral("refuse");
    case collapsecalc::CellAction::Write: return QStringLiteral("write");
    case collapsecalc::CellAction::Clear: return QStringLiteral("clear");
  }
  return {};
}

// "COL=value COL=null …" in the order assigned.
inline QString describe(const QVector<collapsecalc::Assignment>& as) {
  QStringList parts;
  for (const collapsecalc::Assignment& a : as)
    parts << a.column + QLatin1Char('=') + (a.value.isNull() ? QStringLiteral("null") : a.value.toString());
  return parts.join(QLatin1Char(' '));
}
}  // namespace collapsetest
