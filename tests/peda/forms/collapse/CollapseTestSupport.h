#pragma once
// What the collapse and expansive-soil tests share: an empty cell, the name
// of a cell action, a summary assignment list as text, and the rows of
// tables as a later start of the program finds them.

#include <QString>
#include <QStringList>
#include <QVector>
#include <string>

#include "peda/forms/collapse/CollapseCalc.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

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
// Every row of `tables` (each column but the row's version), read through a
// new connection to the database file: only committed writes count.
inline std::string tablesAsStored(const QString& path, const QStringList& tables) {
  CADODataBase db;
  if (!db.Open(path)) return "<cannot open>";
  QStringList out;
  for (const QString& table : tables) {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select * from %1 order by rowid").arg(table))) return "<cannot read " + table.toStdString() + ">";
    const QStringList names = rs.GetFieldNames();
    for (; !rs.IsEOF(); rs.MoveNext()) {
      QStringList row;
      for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(QLatin1String(kRowVersionColumn), Qt::CaseInsensitive) != 0)
          row << names[i] + QLatin1Char('=') + (rs.GetFieldValue(i).isNull() ? QStringLiteral("-") : rs.GetFieldValue(i).toString());
      out << table + QLatin1Char(':') + row.join(QLatin1Char(' '));
    }
  }
  return out.join(QLatin1Char('\n')).toStdString();
}
}  // namespace collapsetest
