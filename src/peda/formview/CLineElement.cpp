/*
 * A straight line between two points that answers geometric questions, draws itself into a DXF
 * drawing, can be dragged by its grips and is stored in a binary stream. The calculations use x
 * and y only and treat the line as endless, while drawing uses the two end points. GetGripPoints
 * and MoveGripPoint share one numbering of the grips, and LoadData and SaveData share one record
 * layout, so each pair has to be changed together.
 */
#include "peda/formview/CLineElement.h"

#include <memory>

#include "platform/draw/Geometry.h"

CLineElement::CLineElement(float x1, float y1, float x2, float y2) : m_ptStart(x1, y1), m_ptEnd(x2, y2) {}

CLineElement::CLineElement(const CFPoint& start, const CFPoint& end, int colour, int dashed, float factor)
    : m_ptStart(start), m_ptEnd(end), m_nColor(colour), m_nDashed(dashed), m_fFactor(factor) {}

CFPoint CLineElement::GetMidPoint() const {
  return CFPoint((m_ptStart.x + m_ptEnd.x) / 2, (m_ptStart.y + m_ptEnd.y) / 2);
}

float CLineElement::GetAngle() const {
  // The factor is 180/π and turns radians into degrees: π/2 gives 90.
  return float(get_line_angle(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y)) * 57.2957763671875f;
}

float CLineElement::GetSlope() const {
  // A vertical line gives 0 just as a horizontal one does, so a caller that must tell them apart
  // has to ask IsVertical.
  if (IsVertical()) return 0.0f;
  return (m_ptStart.y - m_ptEnd.y) / (m_ptStart.x - m_ptEnd.x);
}

float CLineElement::GetXAtY(float y) const {
  if (IsHorizontal()) return m_ptStart.x;
  // Not limited to the segment: for (0,0) to (4,2), y = 1 gives 2 and y = 3 gives 6, beyond the
  // end. The test above keeps the divisor from being zero.
  return (y - m_ptStart.y) * (m_ptEnd.x - m_ptStart.x) / (m_ptEnd.y - m_ptStart.y) + m_ptStart.x;
}

float CLineElement::GetYAtX(float x) const {
  if (IsVertical()) return m_ptStart.y;
  return (x - m_ptStart.x) * (m_ptEnd.y - m_ptStart.y) / (m_ptEnd.x - m_ptStart.x) + m_ptStart.y;
}

float CLineElement::GetIntercept() const {
  double a = 0, b = 0, c = 0;
  line_func(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y, &a, &b, &c);
  if (a == 0.0) return 0.0f;
  return float(c / a);
}

bool CLineElement::IntersectWith(const CLineElement* other, int mode, float* point) const {
  // Only mode 3 is handled. The caller's array needs room for two floats, x and then y.
  if (!other || mode != 3 || !point) return false;
  return line_point_inter(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y, other->m_ptStart.x, other->m_ptStart.y,
                          other->m_ptEnd.x, other->m_ptEnd.y, &point[0], &point[1]);
}

bool CLineElement::AddExtraPoint(float x, float y, float z) {
  if (m_nExtraCount >= kMaxExtraPoints) return false;
  m_aExtra[m_nExtraCount++] = CFPoint(x, y, z);
  return true;
}

bool CLineElement::DrawDxf(CDXF_3D* target) {
  if (!target) return false;
  // The line is built in a temporary drawing and then inserted without an offset. The text style
  // and the line types are added before they are made current.
  std::unique_ptr<DXF> tmp(NewMemDxf(nullptr));
  tmp->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0.0f, 0.75f);
  tmp->SetCurStyle(QStringLiteral("Songti"));
  tmp->Add_Default_LineType();
  if (m_nDashed == 1) tmp->SetCurLType(QStringLiteral("DASHED"));
  // Status 0 draws in the line's own colour and status 1 in colour 4; for any other status no
  // colour is set.
  if (get_m_byteStatus() == 0)
    tmp->SetCurColor(QString::number(m_nColor));
  else if (get_m_byteStatus() == 1)
    tmp->SetCurColor(QString::number(4));
  tmp->Draw_Pline(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y, m_fWidth, m_fWidth, m_fFactor);
  target->InsertDxf(tmp.get(), 0.0f, 0.0f, 0.0f);
  return true;
}

bool CLineElement::GetGripPoints(CFPointArray& points) {
  if (!m_bGripsEnabled) return false;
  // The order fixes the numbers MoveGripPoint receives: 0 start, 1 end, 2 middle, extra points
  // from 3.
  points.append(m_ptStart);
  points.append(m_ptEnd);
  points.append(GetMidPoint());
  for (int i = 0; i < m_nExtraCount; ++i) points.append(m_aExtra[i]);
  return true;
}

bool CLineElement::MoveGripPoint(int index, const CFPoint& offset, QString& text) {
  if (!m_bGripsEnabled) return false;
  text.clear();
  auto fmt = [](const char* label, const CFPoint& p) {
    return QString::fromUtf8(label) + QStringLiteral(": (%1,%2)").arg(p.x, 0, 'f', 3).arg(p.y, 0, 'f', 3);
  };
  switch (index) {
    case 0:
      m_ptStart += offset;
      text = fmt("起点", m_ptStart);
      break;
    case 1:
      m_ptEnd += offset;
      text = fmt("终点", m_ptEnd);
      break;
    case 2:
      // Both ends take the same offset, so length and direction stay. Moving (0,0) to (4,2) by
      // (1,1) reports "中点: (3.000,2.000)".
      m_ptStart += offset;
      m_ptEnd += offset;
      text = fmt("中点", GetMidPoint());
      break;
    default:
      break;
  }
  return true;
}

bool CLineElement::LoadData(QDataStream& s) {
  if (!CGouJian::LoadData(s)) return false;
  // Both settings must match SaveData. By default QDataStream is big-endian and stores a float in
  // eight bytes; here the ten values take 40 bytes after the base class's data.
  s.setByteOrder(QDataStream::LittleEndian);
  s.setFloatingPointPrecision(QDataStream::SinglePrecision);
  float v[6];
  qint32 colour = 0, dashed = 0, grips = 0;
  float width = 0.0f;
  for (float& f : v) s >> f;
  s >> colour >> dashed >> width >> grips;
  // The values are read into locals first, so a record cut short leaves the line's own members as
  // they were.
  if (s.status() != QDataStream::Ok) return false;
  m_ptStart = CFPoint(v[0], v[1], v[2]);
  m_ptEnd = CFPoint(v[3], v[4], v[5]);
  m_nColor = colour;
  m_nDashed = dashed;
  m_fWidth = width;
  m_bGripsEnabled = grips;
  return true;
}

bool CLineElement::SaveData(QDataStream& s) const {
  if (!CGouJian::SaveData(s)) return false;
  s.setByteOrder(QDataStream::LittleEndian);
  s.setFloatingPointPrecision(QDataStream::SinglePrecision);
  s << m_ptStart.x << m_ptStart.y << m_ptStart.z << m_ptEnd.x << m_ptEnd.y << m_ptEnd.z << qint32(m_nColor)
    << qint32(m_nDashed) << m_fWidth << qint32(m_bGripsEnabled);
  return s.status() == QDataStream::Ok;
}
