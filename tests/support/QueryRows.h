#pragma once
// The rows of a query as "a|b|NULL" lines, so that a whole table compares as
// one list (what an import or an upgrade left against what it should).

#include <gtest/gtest.h>

#include <QLatin1Char>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

inline QStringList QueryRows(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
  CADORecordset rs(&db);
  EXPECT_TRUE(rs.Open(sql, params)) << db.GetLastError().toStdString();
  QStringList out;
  for (int r = 0; r < rs.GetRecordCount(); ++r) {
    QStringList cols;
    for (int c = 0; c < rs.GetFieldCount(); ++c) {
      const QVariant v = rs.GetValueAt(r, c);
      cols << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    }
    out << cols.join(QLatin1Char('|'));
  }
  return out;
}
