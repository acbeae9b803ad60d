/*
 * Supplies the default behaviour of a drawable element, all of it built on one cached picture.
 * ReGen has DrawDxf fill a new picture, and painting, picking, snapping and the extent then read
 * that picture without calling DrawDxf again. A change to an element therefore shows up in them
 * only after the next ReGen, and before the first one nothing is painted or hit. Grip and click
 * handlers refuse by default, so an element opts in by overriding them.
 */
#include "platform/draw/GouJian.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace draw;

double PointSegmentDistance(double px, double py, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len2 = dx * dx + dy * dy;
  // A zero-length segment takes t = 0, so the result is the distance to its single point.
  double t = len2 > 0.0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0.0;
  // Clamping keeps the nearest point on the segment rather than on its endless line.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

CGouJian::CGouJian() = default;
CGouJian::~CGouJian() = default;

void CGouJian::set_m_byteStatus(unsigned char status) { m_byteStatus = status; }

void CGouJian::Draw(QPainter* painter, const CFCoor& coor) const {
  if (m_pPicture) m_pPicture->Draw(painter, coor);
}

bool CGouJian::HitTest(const CFPoint& pt, double tol) const {
  if (!m_pPicture) return false;
  for (const Entity& e : m_pPicture->Entities()) {
    switch (e.type) {
      case EntityType::Line:
        if (PointSegmentDistance(pt.x, pt.y, e.p[0], e.p[1], e.p[3], e.p[4]) <= tol) return true;
        break;
      case EntityType::Polyline: {
        const size_t n = e.verts.size();
        // With 4 vertices a closed polyline tests 4 segments, the last from vertex 3 back to 0,
        // and an open one tests 3. An empty one tests none.
        for (size_t i = 0; i + 1 < n + (e.closed ? 1 : 0); ++i) {
          const PlineVertex& a = e.verts[i];
          const PlineVertex& b = e.verts[(i + 1) % n];
          // Half of p[0] is added because the line's width spreads to both sides of its axis.
          if (PointSegmentDistance(pt.x, pt.y, a.x, a.y, b.x, b.y) <= tol + e.p[0] / 2) return true;
        }
        break;
      }
      case EntityType::Circle:
        if (std::fabs(std::hypot(pt.x - e.p[0], pt.y - e.p[1]) - e.p[2]) <= tol) return true;
        break;
      case EntityType::Arc: {
        const double d = std::hypot(pt.x - e.p[0], pt.y - e.p[1]);
        if (std::fabs(d - e.p[2]) > tol) break;
        double ang = std::atan2(pt.y - e.p[1], pt.x - e.p[0]) * 180.0 / std::numbers::pi;
        double rel = std::fmod(ang - e.p[3], 360.0);
        if (rel < 0) rel += 360.0;
        // Angles are measured from the arc's start, so arcs crossing 0 degrees work: from 350 to
        // 10 the span is 20, and a point at 5 gives 15, a hit. Equal start and end count as a full
        // circle.
        double span = std::fmod(e.p[4] - e.p[3], 360.0);
        if (span <= 0) span += 360.0;
        if (rel <= span) return true;
        break;
      }
      case EntityType::Text: {
        CFRect r;
        r.Add(e.p[0], e.p[1]);
        // The text's width is estimated at 0.75 of its height per character, without font metrics.
        r.Add(e.p[0] + e.p[3] * 0.75 * e.text.size(), e.p[1] + e.p[3]);
        r.Inflate(tol);
        if (r.Contains(pt.x, pt.y)) return true;
        break;
      }
    }
  }
  return false;
}

bool CGouJian::HitTest(const CFRect& rect, bool inside) const {
  const CFRect mine = GetFrect();
  if (mine.IsEmpty()) return false;
  // Two opposite corners are enough, since both rectangles are parallel to the axes.
  if (inside) return rect.Contains(mine.left, mine.bottom) && rect.Contains(mine.right, mine.top);
  return rect.Intersects(mine);
}

CFRect CGouJian::GetFrect() const { return m_pPicture ? m_pPicture->GetFRect() : CFRect(); }

void CGouJian::ReGen() {
  // A new picture is built instead of clearing the old one, because copies of this element may
  // still share the old one.
  auto picture = std::make_shared<CDXF_3D>();
  DrawDxf(picture.get());
  m_pPicture = std::move(picture);
}

int CGouJian::HitTestJiaDian(const CFPoint& pt, double tol) {
  CFPointArray grips;
  if (!GetGripPoints(grips)) return -1;
  int best = -1;
  double bestD = tol;
  for (int i = 0; i < grips.size(); ++i) {
    const double d = std::hypot(double(grips[i].x) - pt.x, double(grips[i].y) - pt.y);
    // The limit shrinks to the best distance so far; on a tie the later grip wins.
    if (d <= bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

bool CGouJian::GetCatchPoint(const CFPoint& pt, double tol, CFPoint* out) const {
  if (!m_pPicture) return false;
  double best = tol;
  bool found = false;
  auto consider = [&](double x, double y) {
    const double d = std::hypot(x - pt.x, y - pt.y);
    if (d <= best) {
      best = d;
      found = true;
      // Written at each improvement, so the last write is the nearest point; out stays untouched
      // when nothing is in reach.
      if (out) *out = CFPoint(float(x), float(y), 0.0f);
    }
  };
  for (const Entity& e : m_pPicture->Entities()) {
    if (e.type == EntityType::Line) {
      consider(e.p[0], e.p[1]);
      consider(e.p[3], e.p[4]);
    } else if (e.type == EntityType::Polyline) {
      for (const PlineVertex& v : e.verts) consider(v.x, v.y);
    } else if (e.type == EntityType::Circle || e.type == EntityType::Arc) {
      consider(e.p[0], e.p[1]);
    }
  }
  return found;
}

bool CGouJian::GetGripPoints(CFPointArray& points) {
  Q_UNUSED(points);
  return false;
}

bool CGouJian::MoveGripPoint(int, const CFPoint&, QString&) { return false; }

bool CGouJian::OnLButtonDown(const CFPoint&, unsigned) { return false; }

bool CGouJian::LoadData(QDataStream& s) {
  s.setByteOrder(QDataStream::LittleEndian);
  qint32 kind = 0, id = 0, no = 0, status = 0;
  s >> kind >> id >> no >> status;
  // The fields are assigned only after all four values were read, so a short record leaves the
  // element as it was.
  if (s.status() != QDataStream::Ok) return false;
  m_nGjlx = kind;
  m_dwGouJianID = id;
  m_dwGouJianNO = no;
  m_byteStatus = static_cast<unsigned char>(status);
  return true;
}

bool CGouJian::SaveData(QDataStream& s) const {
  s.setByteOrder(QDataStream::LittleEndian);
  s << qint32(m_nGjlx) << qint32(m_dwGouJianID) << qint32(m_dwGouJianNO) << qint32(m_byteStatus);
  return s.status() == QDataStream::Ok;
}
