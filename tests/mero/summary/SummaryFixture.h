/*
 * Opens the project and configuration databases of a temporary installation before each test and
 * gives the test short calls to fill and read them. SetUp stores two projects, so a test can work
 * on one and check that the other keeps its rows. The add helpers insert and the reading helpers
 * query through the same open connection, db. Specimens and result rows are tied together by
 * project id, borehole and specimen number.
 */
#pragma once
// A project database made from the schema files in a temporary installation,
// with helpers to add projects, specimens and result rows.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

// A text of the tests' UTF-8 literals.
inline QString S(const char* t) { return QString::fromUtf8(t); }

class SummaryDb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
    project = addProject(QStringLiteral("P-1"));
    other = addProject(QStringLiteral("P-2"));
  }

  int addProject(const QString& number) {
    EXPECT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES (?, ?)"), {number, number}));
    return static_cast<int>(db.GetLastInsertId());
  }

  // Column names cannot be bound as parameters, so each flag name is pasted into the statement and
  // must be a real column of ShiYang; it gets the value -1. The laboratory number is built from
  // the keys, ZK1 and 1 giving ZK1-1.
  void addSpecimen(int gcsy, const QString& zkbh, const QString& sybh, const QStringList& flags = {}, double depth = 1.0) {
    QString cols = QStringLiteral("GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, 1");
    for (const QString& f : flags) {
      cols += QStringLiteral(", ") + f;
      marks += QStringLiteral(", -1");
    }
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (%1) VALUES (%2)").arg(cols, marks),
                           {gcsy, zkbh, sybh, zkbh + QLatin1Char('-') + sybh, depth, zkbh}))
        << db.GetLastError().toStdString();
  }

  // A row of `table` for the specimen with the given column values.
  void addRow(const QString& table, int gcsy, const QString& zkbh, const QString& sybh, const QStringList& columns,
              const QVariantList& values) {
    QStringList cols{QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")};
    cols << columns;
    QStringList marks;
    // One placeholder per column, the three keys included, so values must hold as many entries as
    // columns.
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                           QVariantList{gcsy, zkbh, sybh} + values))
        << table.toStdString() << ": " << db.GetLastError().toStdString();
  }

  QVariant value(const QString& table, int gcsy, const QString& zkbh, const QString& sybh, const QString& column) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT %1 FROM %2 WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?").arg(column, table), {gcsy, zkbh, sybh}));
    // The marker text keeps a missing row apart from a row whose column is NULL.
    return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.GetFieldValue(0);
  }
  QVariant hz(const QString& zkbh, const QString& sybh, const QString& column) {
    return value(QStringLiteral("ShiYangHZ"), project, zkbh, sybh, column);
  }
  long count(const QString& sql, const QVariantList& params = {}) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(sql, params)) << rs.GetLastError().toStdString();
    // -1 means the query gave no row, which differs from a count of 0.
    return rs.IsEOF() ? -1 : static_cast<long>(rs.GetFieldValue(0).toLongLong());
  }

  // Declared before the connections, so it is destroyed after them.
  TempHome home;
  CADODataBase db, config;
  int project = 0, other = 0;
};
