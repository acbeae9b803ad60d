#pragma once
// A project of a few specimens with moisture, density and limit
// determinations, made through the schema files of a temporary
// installation, for the readers and record writers.

#include <QString>
#include <QVariantList>

#include "platform/ado/ADODataBase.h"
#include "support/TempHome.h"

namespace genfix {

inline bool exec(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
  const bool ok = db.Execute(sql, params);
  if (!ok) qWarning("%s: %s", qPrintable(sql), qPrintable(db.GetLastError()));
  return ok;
}

inline void addSpecimen(CADODataBase& db, int project, const QString& zkbh, const QString& sybh, const QString& zkh,
                        int zkv, double depth, int moisture = -1, int density = 0, int limits = 0) {
  exec(db,
       QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL, SY_MIDU, SY_JXHSL) "
                      "VALUES (?,?,?,?,?,?,?,?,?,?)"),
       {project, zkbh, sybh, QStringLiteral("L-") + sybh, depth, zkh, zkv, moisture, density, limits});
}

// One oven-drying determination; the water and dry-soil masses follow.
inline void addMoisture(CADODataBase& db, int project, const QString& zkbh, const QString& sybh, int n,
                        const QString& tin, double tinMass, double wet, double dry) {
  const double water = wet - dry, soil = dry - tinMass;
  exec(db,
       QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HH, HSL_HG_HZ, HSL_HG_HZST, "
                      "HSL_HG_HZGT, HSL_HG_ST, HSL_HG_GT, HSL_HG_HSLREC) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
       {project, zkbh, sybh, n, tin, tinMass, wet, dry, wet - tinMass, soil, 100.0 * water / soil});
}

inline void addMoistureResult(CADODataBase& db, int project, const QString& zkbh, const QString& sybh, double w,
                              const QVariant& date, const QVariant& tester, const QVariant& calc,
                              const QVariant& checker) {
  exec(db,
       QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV, HSL_SYDATE, HSL_SYFZR, HSL_JSFZR, HSL_XHFZR) "
                      "VALUES (?,?,?,?,?,?,?,?)"),
       {project, zkbh, sybh, w, date, tester, calc, checker});
}

// Project 1: ZK1 - 1 (two determinations), ZK1 - 2 (one, its dry mass
// missing), ZK'2 - 1 (a quote in the borehole, two), ZK3 - 1 (moisture flag
// off); project 2 holds a ZK1 - 1 of its own.
inline void fillMoistureProject(CADODataBase& db) {
  addSpecimen(db, 1, QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("ZK"), 1, 1.5);
  addSpecimen(db, 1, QStringLiteral("ZK1"), QStringLiteral("2"), QStringLiteral("ZK"), 1, 3.0);
  addSpecimen(db, 1, QStringLiteral("ZK'2"), QStringLiteral("1"), QStringLiteral("ZK'"), 2, 2.0);
  addSpecimen(db, 1, QStringLiteral("ZK3"), QStringLiteral("1"), QStringLiteral("ZK"), 3, 1.0, 0);
  addSpecimen(db, 2, QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("ZK"), 1, 1.5);
  // Tin 20.00 g, tin and wet soil 65.32 g, tin and dry soil 57.21 g:
  // water 8.11 g, dry soil 37.21 g, w = 8.11 / 37.21 = 21.795 % -> 21.8.
  addMoisture(db, 1, QStringLiteral("ZK1"), QStringLiteral("1"), 1, QStringLiteral("B12"), 20.00, 65.32, 57.21);
  // Tin 18.52, 60.18, 52.90: water 7.28, dry 34.38, w = 21.175 % -> 21.2.
  addMoisture(db, 1, QStringLiteral("ZK1"), QStringLiteral("1"), 2, QStringLiteral("B07"), 18.52, 60.18, 52.90);
  addMoisture(db, 1, QStringLiteral("ZK1"), QStringLiteral("2"), 1, QStringLiteral("B03"), 19.00, 55.00, 50.00);
  exec(db, QStringLiteral("UPDATE HanShuiLvHGRec SET HSL_HG_GT = NULL WHERE ZKBH = 'ZK1' AND SYBH = '2'"));
  addMoisture(db, 1, QStringLiteral("ZK'2"), QStringLiteral("1"), 1, QStringLiteral("A01"), 20.00, 70.00, 60.00);
  addMoisture(db, 1, QStringLiteral("ZK'2"), QStringLiteral("1"), 2, QStringLiteral("A02"), 20.00, 71.00, 61.00);
  addMoisture(db, 1, QStringLiteral("ZK3"), QStringLiteral("1"), 1, QStringLiteral("C01"), 20.00, 70.00, 60.00);
  addMoisture(db, 2, QStringLiteral("ZK1"), QStringLiteral("1"), 1, QStringLiteral("X99"), 20.00, 90.00, 60.00);
  addMoistureResult(db, 1, QStringLiteral("ZK1"), QStringLiteral("1"), 21.5, QStringLiteral("2024-3-7"),
                    QStringLiteral("张三"), QStringLiteral("李四"), QVariant());
  addMoistureResult(db, 1, QStringLiteral("ZK1"), QStringLiteral("2"), 15.9, QStringLiteral("2024-3-12"),
                    QStringLiteral("王五"), QStringLiteral("赵六"), QStringLiteral("钱七"));
  addMoistureResult(db, 1, QStringLiteral("ZK'2"), QStringLiteral("1"), 24.5, QStringLiteral("2024-10-2"),
                    QStringLiteral("孙八"), QStringLiteral("周九"), QStringLiteral("吴十"));
  addMoistureResult(db, 1, QStringLiteral("ZK3"), QStringLiteral("1"), 25.0, QStringLiteral("2025-1-1"),
                    QStringLiteral("郑一"), QStringLiteral("郑一"), QStringLiteral("郑一"));
  addMoistureResult(db, 2, QStringLiteral("ZK1"), QStringLiteral("1"), 50.0, QStringLiteral("2026-1-1"),
                    QStringLiteral("外人"), QStringLiteral("外人"), QStringLiteral("外人"));
}

}  // namespace genfix
