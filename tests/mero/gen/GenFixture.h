#pragma once
// A project of a few specimens with moisture, density and limit
// determinations, made through the schema files of a temporary
// installation, for the readers and record writers.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <vector>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/RtfReader.h"
#include "support/TempHome.h"

namespace genfix {

// A fixture statement; one the database refuses fails the test, so that a
// test never goes on without the rows it was written for.
inline bool exec(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
  const bool ok = db.Execute(sql, params);
  if (!ok) ADD_FAILURE() << sql.toStdString() << ": " << db.GetLastError().toStdString();
  return ok;
}

inline void addSpecimen(CADODataBase& db, int project, const QString& zkbh, const QString& sybh, const QString& zkh,
                        int zkv, double depth, int moisture = -1, int density = 0, int limits = 0) {
  // The project first: the database takes a specimen only for a project it has.
  exec(db, QStringLiteral("INSERT OR IGNORE INTO GongCheng (GCSY, GCBH) VALUES (?, 'P-' || ?)"), {project, project});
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

// Overwrites a leaf page in the middle of `table`'s pages with 0xFF bytes,
// as a failing disk does. The file must not be open elsewhere.
inline bool damageTablePage(const QString& path, const QString& table) {
  qint64 pageSize = 0, page = 0;
  {
    CADODataBase db;
    if (!db.Open(path)) return false;
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("PRAGMA page_size")) || rs.IsEOF()) return false;
    pageSize = rs.GetFieldValue(0).toLongLong();
    if (!rs.Open(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno"), {table}) ||
        rs.GetRecordCount() < 3)
      return false;
    page = rs.GetValueAt(rs.GetRecordCount() / 2, 0).toLongLong();
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * pageSize)) return false;
  return f.write(QByteArray(static_cast<int>(pageSize), '\xFF')) == pageSize;
}

// A function for template expressions that fails on one value: fail_at(x, v)
// gives x, and raises "损坏的数据" when x equals v.
inline void registerFailAt(sqlite3* db) {
  sqlite3_create_function(
      db, "fail_at", 2, SQLITE_UTF8, nullptr,
      [](sqlite3_context* ctx, int, sqlite3_value** argv) {
        if (sqlite3_value_type(argv[0]) == sqlite3_value_type(argv[1]) &&
            QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))) ==
                QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])))) {
          sqlite3_result_error(ctx, "损坏的数据", -1);
          return;
        }
        sqlite3_result_value(ctx, argv[0]);
      },
      nullptr, nullptr);
}

// A column expression that never ends by itself.
inline const char* endlessExpression() {
  return "(WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT max(x) FROM r)";
}

// A blank page picture for a record writer; its file name.
inline QString writeBlankPicture(const QString& path) {
  QImage img(200, 80, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.save(path, "PNG");
  return path;
}

// The printed size (0.01 mm) of every picture of a record, in its order.
inline std::vector<QSizeF> recordPictureSizes(const QString& path) {
  std::vector<QSizeF> out;
  draw::RtfDocument doc;
  if (!draw::readRtfFile(path, &doc)) return out;
  for (const draw::RtfBlock& b : doc.blocks)
    for (const draw::RtfRun& run : b.paragraph.runs)
      if (run.image >= 0 || run.metafile >= 0)
        out.push_back(QSizeF(run.widthTw * 2540.0 / 1440.0, run.heightTw * 2540.0 / 1440.0));
  return out;
}

}  // namespace genfix
