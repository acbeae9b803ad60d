#pragma once
// CLineElement: the straight-line element of the charts (envelopes,
// construction and guide lines), with its own colour, an optional dashed
// line type, three grips (start, end, middle) plus extra grips, a stream
// record, and the line's angle, slope, intercept and crossings.

#include <QString>

#include "platform/draw/GouJian.h"

class CLineElement : public CGouJian {
 public:
  static constexpr int kMaxExtraPoints = 19;

  CLineElement() = default;
  CLineElement(float x1, float y1, float x2, float y2);
  CLineElement(const CFPoint& start, const CFPoint& end, int colour, int dashed, float factor);
  GOUJIAN_COPYABLE(CLineElement)

  CFPoint GetMidPoint() const;
  // Direction from start to end in degrees, [0, 360).
  float GetAngle() const;
  // Slope, y at x, x at y and intercept on the y axis. A vertical line has no
  // slope or intercept (both give 0; IsVertical tells) and its y at any x is
  // the start's y; a horizontal line's x at any y is the start's x.
  float GetSlope() const;
  float GetXAtY(float y) const;
  float GetYAtX(float x) const;
  float GetIntercept() const;
  bool IsVertical() const { return m_ptStart.x == m_ptEnd.x; }
  bool IsHorizontal() const { return m_ptStart.y == m_ptEnd.y; }
  // Mode 3 only: the crossing of the two infinite lines into point[0], point[1].
  // False for other modes and for parallel lines.
  bool IntersectWith(const CLineElement* other, int mode, float* point) const;
  // Appends an extra grip; false when 19 are in use.
  bool AddExtraPoint(float x, float y, float z = 0.0f);

  bool DrawDxf(CDXF_3D* target) override;
  // Appends (without emptying) start, end, midpoint and the extra grips.
  bool GetGripPoints(CFPointArray& points) override;
  bool MoveGripPoint(int index, const CFPoint& offset, QString& text) override;
  // The base record, then start x y z, end x y z (floats), colour, dashed
  // (int32), polyline width (float), grips enabled (int32), little-endian.
  bool LoadData(QDataStream& stream) override;
  bool SaveData(QDataStream& stream) const override;

  CFPoint m_ptStart;
  CFPoint m_ptEnd;
  int m_nColor = 1;        // colour while the status is 0
  int m_nDashed = 0;       // 1: DASHED
  float m_fWidth = 0.0f;   // polyline width
  int m_bGripsEnabled = 1;
  CFPoint m_aExtra[kMaxExtraPoints];
  int m_nExtraCount = 0;
  float m_fFactor = 1.0f;  // polyline factor
};
