#pragma once
// A project with direct-shear records on a fresh installation: the
// specimens, their shearing records by method and the stored strength lines
// and results, as the direct-shear form leaves them.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "peda/core/PedaGlobals.h"
#include "platform/ado/ADODataBase.h"
#include "platform/profile/Profile.h"
#include "support/peda/PedaTestApp.h"

class CurveSheetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_project = app.createProject(QStringLiteral("GC-2026-01"), QStringLiteral("滨江花园地基勘察"));
    // The shearing records and the method columns of the summary row belong
    // to the direct-shear form; a database without them yet gets them here.
    ASSERT_TRUE(db().Execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS ZhiJianRec (GCSY INTEGER NOT NULL, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, "
        "ZJ_SYXH INTEGER, ZJ_YQBH TEXT, ZJ_SYFF TEXT, ZJ_CZYL REAL, ZJ_JYL REAL, ZJ_SYCY INTEGER)")));
    for (const char* col : {"ZJ_KJ_X", "ZJ_KJ_Y", "ZJ_MJ_X", "ZJ_MJ_Y", "ZJ_GK_X", "ZJ_GK_Y"})
      if (!db().FieldExists("ZhiJian", col)) {
        ASSERT_TRUE(db().Execute(QStringLiteral("ALTER TABLE ZhiJian ADD COLUMN %1 TEXT").arg(col)));
      }
    for (const char* col : {"ZJ_KJMCJ", "ZJ_KJNJL", "ZJ_MJMCJ", "ZJ_MJNJL", "ZJ_GKMCJ", "ZJ_GKNJL"})
      if (!db().FieldExists("ZhiJian", col)) {
        ASSERT_TRUE(db().Execute(QStringLiteral("ALTER TABLE ZhiJian ADD COLUMN %1 REAL").arg(col)));
      }
  }

  CADODataBase& db() { return app.app().m_dbProject; }
  QString ini() const { return app.iniFile(); }
  void setPrint(const QString& key, const QString& value) { profile::writeString("PRINT", key, value, ini()); }

  void addSpecimen(const QString& zk, const QString& sy, double depth, double length = 0.2) {
    app.addSpecimen(zk, sy, depth, {QStringLiteral("SY_ZJ")});
    db().Execute(QStringLiteral("UPDATE ShiYang SET SY_SYHD = ? WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
                 {length, m_project, zk, sy});
  }
  // Shearing records of one specimen: pressures and strengths in kPa.
  void addShear(const QString& zk, const QString& sy, const QString& method, const QList<double>& p,
                const QList<double>& s, int included = -1) {
    for (int i = 0; i < p.size(); ++i)
      ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYXH, ZJ_YQBH, ZJ_SYFF, ZJ_CZYL, "
                                              "ZJ_JYL, ZJ_SYCY) VALUES (?, ?, ?, ?, '1', ?, ?, ?, ?)"),
                               {m_project, zk, sy, i + 1, method, p[i], s[i], included}));
  }
  // The quick-shear results and strength line of a specimen.
  void setQuickResult(const QString& zk, const QString& sy, const QString& xs, const QString& ys, double phi, double c) {
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT OR REPLACE INTO ZhiJian (GCSY, ZKBH, SYBH, ZJ_KJ_X, ZJ_KJ_Y, ZJ_KJMCJ, ZJ_KJNJL) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                             {m_project, zk, sy, xs, ys, phi, c}));
  }
  // n specimens ZK1-1 .. ZK1-n, each with four quick-shear records.
  void addQuickSpecimens(int n) {
    for (int i = 1; i <= n; ++i) {
      const QString sy = QString::number(i);
      addSpecimen(QStringLiteral("ZK1"), sy, 1.0 + i);
      addShear(QStringLiteral("ZK1"), sy, QStringLiteral("快剪"), {100, 200, 300, 400}, {60, 95, 130, 165});
    }
  }

  PedaTestApp app;
  int m_project = 0;
};
