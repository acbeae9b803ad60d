#pragma once
// Helpers of the sheet tests: entity lookups on a drawing, the ezdxf audit
// of a written DXF and an optional PNG of a page (PEDA_SCREENSHOTS).

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>

#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"

namespace sheettest {

inline int countType(const CBase_SGT& d, draw::EntityType t) {
  int n = 0;
  for (const draw::Entity& e : d.Entities()) n += e.type == t ? 1 : 0;
  return n;
}

inline const draw::Entity* findText(const CBase_SGT& d, const QString& part) {
  for (const draw::Entity& e : d.Entities())
    if (e.type == draw::EntityType::Text && e.text.contains(part)) return &e;
  return nullptr;
}

inline std::vector<const draw::Entity*> entities(const CBase_SGT& d, draw::EntityType t) {
  std::vector<const draw::Entity*> v;
  for (const draw::Entity& e : d.Entities())
    if (e.type == t) v.push_back(&e);
  return v;
}

// Distance from (x, y) to the nearest segment of a polyline.
inline double distanceToPolyline(const draw::Entity& pl, double x, double y) {
  double best = 1e300;
  for (size_t k = 1; k < pl.verts.size(); ++k) {
    const double ax = pl.verts[k - 1].x, ay = pl.verts[k - 1].y, bx = pl.verts[k].x, by = pl.verts[k].y;
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / l2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    best = std::min(best, std::hypot(ax + t * dx - x, ay + t * dy - y));
  }
  return best;
}

// Writes the drawing and checks it with ezdxf; returns what ezdxf read. A
// sheet is the R2000 GBK file unless it holds a character GBK lacks.
inline QJsonObject auditClean(const CBase_SGT& d, const QString& name, const char* version = "AC1015") {
  static QTemporaryDir dir;
  const QString path = dir.filePath(name);
  EXPECT_TRUE(d.Write_MemDxf_To_File(path));
  if (const QString keep = qEnvironmentVariable("PEDA_SCREENSHOTS"); !keep.isEmpty()) {
    d.Write_MemDxf_To_File(QDir(keep).filePath(name));
    d.RenderToImage(1600, 1100).save(QDir(keep).filePath(name + QStringLiteral(".png")));
  }
  QString error;
  const QJsonObject r = ezdxfRead(path, &error);
  EXPECT_FALSE(r.isEmpty()) << error.toStdString();
  EXPECT_TRUE(r["errors"].toArray().isEmpty()) << QJsonDocument(r["errors"].toArray()).toJson().toStdString();
  EXPECT_TRUE(r["fixes"].toArray().isEmpty()) << QJsonDocument(r["fixes"].toArray()).toJson().toStdString();
  EXPECT_EQ(r["version"].toString(), QString::fromLatin1(version));
  EXPECT_EQ(r["codepage"].toString(), "ANSI_936");
  return r;
}

inline bool hasText(const QJsonObject& r, const QString& part) {
  for (const QJsonValue& v : r["texts"].toArray())
    if (v.toString().contains(part)) return true;
  return false;
}

// No coordinate of any entity is NaN or infinite.
inline bool allFinite(const CBase_SGT& d) {
  for (const draw::Entity& e : d.Entities()) {
    for (double v : e.p)
      if (!std::isfinite(v)) return false;
    for (const draw::PlineVertex& v : e.verts)
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
  }
  return true;
}

}  // namespace sheettest
