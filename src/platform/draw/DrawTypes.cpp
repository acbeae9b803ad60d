/*
 * Does the geometry behind the drawing types: growing and testing world rectangles, and fitting or
 * zooming the mapping to the device. An empty rectangle, with right below left or top below
 * bottom, acts as the neutral element when rectangles are joined.
 */
#include "platform/draw/DrawTypes.h"

#include <algorithm>
#include <cmath>

double CFPoint::Distance(const CFPoint& o) const {
  const double dx = double(x) - o.x, dy = double(y) - o.y, dz = double(z) - o.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void CFRect::Add(double x, double y) {
  if (IsEmpty()) {
    // The first point replaces the empty rectangle's placeholder edges, which would otherwise
    // count as part of the extent.
    left = right = x;
    bottom = top = y;
    return;
  }
  left = std::min(left, x);
  right = std::max(right, x);
  bottom = std::min(bottom, y);
  top = std::max(top, y);
}

void CFRect::Add(const CFRect& r) {
  if (r.IsEmpty()) return;
  Add(r.left, r.bottom);
  Add(r.right, r.top);
}

void CFRect::Inflate(double d) {
  if (IsEmpty()) return;
  left -= d;
  bottom -= d;
  right += d;
  top += d;
}

bool CFRect::Intersects(const CFRect& r) const {
  if (IsEmpty() || r.IsEmpty()) return false;
  // Edges that only touch count as intersecting.
  return r.left <= right && r.right >= left && r.bottom <= top && r.top >= bottom;
}

QRectF CFCoor::ToDevice(const CFRect& r) const {
  return QRectF(ToDevice(r.left, r.top), ToDevice(r.right, r.bottom)).normalized();
}

bool CFCoor::FitRect(const CFRect& world, const QRectF& device) {
  if (world.IsEmpty() || device.width() < 2.0 || device.height() < 2.0) return false;
  const double w = world.Width(), h = world.Height();
  if (w < 1e-7 && h < 1e-7) return false;
  double s;
  // A flat extent, such as a horizontal line, is scaled by its other side alone. Otherwise the
  // smaller ratio wins: 100 x 50 into 200 x 200 gives min(2, 4) = 2.
  if (w < 1e-7)
    s = device.height() / h;
  else if (h < 1e-7)
    s = device.width() / w;
  else
    s = std::min(device.width() / w, device.height() / h);
  m_fScale = s;
  const double cx = (world.left + world.right) / 2, cy = (world.bottom + world.top) / 2;
  m_fOrgX = device.center().x() - cx * s;
  m_fOrgY = device.center().y() + cy * s;
  return true;
}

void CFCoor::ZoomAt(const QPointF& at, double factor) {
  if (!(factor > 0.0) || !std::isfinite(factor)) return;
  // The world point must be worked out with the old scale, before the next line changes it.
  const double wx = (at.x() - m_fOrgX) / m_fScale, wy = (m_fOrgY - at.y()) / m_fScale;
  m_fScale *= factor;
  m_fOrgX = at.x() - wx * m_fScale;
  m_fOrgY = at.y() + wy * m_fScale;
}
