#pragma once
// Small value types of the drawing library: a point of three floats, a
// world rectangle (y upward) and the world-to-device mapping that every
// renderer (screen, printer, PDF, picture) goes through.

#include <QList>
#include <QPointF>
#include <QRectF>

// A point of a drawing or of a graph element; z is carried but charts keep it 0.
class CFPoint {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  CFPoint() = default;
  CFPoint(float px, float py, float pz = 0.0f) : x(px), y(py), z(pz) {}

  void SetX(float v) { x = v; }
  void SetY(float v) { y = v; }
  void SetZ(float v) { z = v; }
  CFPoint& operator+=(const CFPoint& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  bool operator==(const CFPoint& o) const { return x == o.x && y == o.y && z == o.z; }
  // Spatial distance, computed in doubles.
  double Distance(const CFPoint& o) const;
};

using CFPointArray = QList<CFPoint>;

// An axis-aligned world rectangle; empty until something is added.
class CFRect {
 public:
  double left = 0.0, bottom = 0.0, right = -1.0, top = -1.0;

  CFRect() = default;
  CFRect(double l, double b, double r, double t) : left(l), bottom(b), right(r), top(t) {}

  bool IsEmpty() const { return right < left || top < bottom; }
  double Width() const { return IsEmpty() ? 0.0 : right - left; }
  double Height() const { return IsEmpty() ? 0.0 : top - bottom; }
  CFPoint Center() const { return CFPoint(float((left + right) / 2), float((bottom + top) / 2)); }
  void Add(double x, double y);
  void Add(const CFRect& r);
  void Inflate(double d);
  bool Contains(double x, double y) const { return !IsEmpty() && x >= left && x <= right && y >= bottom && y <= top; }
  bool Intersects(const CFRect& r) const;
};

// World (y upward) to device (y downward): device = origin + scale * world,
// with y mirrored. m_fOrgX/m_fOrgY are the device position of world (0, 0).
class CFCoor {
 public:
  double m_fScale = 1.0;
  double m_fOrgX = 0.0;
  double m_fOrgY = 0.0;

  void SetScale(double s) { m_fScale = s; }
  double GetScale() const { return m_fScale; }
  QPointF ToDevice(double x, double y) const { return QPointF(m_fOrgX + x * m_fScale, m_fOrgY - y * m_fScale); }
  CFPoint ToWorld(const QPointF& d) const {
    return CFPoint(float((d.x() - m_fOrgX) / m_fScale), float((m_fOrgY - d.y()) / m_fScale));
  }
  // The device rectangle that shows the world rectangle.
  QRectF ToDevice(const CFRect& r) const;
  // Scales uniformly so that `world` fits `device` and centres it. Leaves the
  // mapping unchanged and returns false for a degenerate extent (below 1e-7)
  // or device rectangle (below 2 pixels).
  bool FitRect(const CFRect& world, const QRectF& device);
  // Scales by `factor` about the device point `at` (which keeps its world point).
  void ZoomAt(const QPointF& at, double factor);
};
