#pragma once
// CGouJian: the base of every element a graph window holds (curves, lines,
// the forms' construction lines). An element draws itself into a picture
// (CDXF_3D) through DrawDxf; the window keeps that picture, paints it,
// hit-tests it and regenerates it after the element changed. Elements offer
// grip points that the user drags; each move goes through MoveGripPoint and
// regenerates the element at once, so values computed in DrawDxf follow the
// drag. Elements are copyable: Clone and AssignFrom (from a clone) are what
// undo and redo use, so a page's pointer to an element stays valid.

#include <QDataStream>
#include <QString>
#include <memory>
#include <typeinfo>

#include "platform/draw/Dxf.h"
#include "platform/draw/DrawTypes.h"

class QPainter;

// Declares Clone and AssignFrom for an element class through its copy
// constructor and copy assignment.
#define GOUJIAN_COPYABLE(Class)                                                                       \
  CGouJian* Clone() const override { return new Class(*this); }                                      \
  bool AssignFrom(const CGouJian& other) override {                                                   \
    if (typeid(other) != typeid(*this)) return false;                                                 \
    *this = static_cast<const Class&>(other);                                                         \
    return true;                                                                                      \
  }

class CGouJian {
 public:
  CGouJian();
  virtual ~CGouJian();
  CGouJian(const CGouJian&) = default;
  CGouJian& operator=(const CGouJian&) = default;

  // Status 0 normal, 1 selected; elements colour themselves by it.
  unsigned char get_m_byteStatus() const { return m_byteStatus; }
  virtual void set_m_byteStatus(unsigned char status);
  virtual bool UseLayerColor() const { return false; }
  // Paints the picture of the last regeneration.
  virtual void Draw(QPainter* painter, const CFCoor& coor) const;
  // Whether the world point lies within `tolerance` of the picture.
  virtual bool HitTest(const CFPoint& point, double tolerance) const;
  // Whether the picture lies (wholly when `inside`, else partly) in the rectangle.
  virtual bool HitTest(const CFRect& rect, bool inside = false) const;
  virtual CFRect GetFrect() const;
  // Redraws the element into a fresh picture (calls DrawDxf).
  virtual void ReGen();
  // Index of the grip within `tolerance` of the point, or -1.
  virtual int HitTestJiaDian(const CFPoint& point, double tolerance);
  // The picture's vertex nearest the point within tolerance.
  virtual bool GetCatchPoint(const CFPoint& point, double tolerance, CFPoint* catchPoint) const;

  // The four operations each element provides.
  virtual bool DrawDxf(CDXF_3D* target) = 0;
  virtual CGouJian* Clone() const = 0;
  virtual bool GetGripPoints(CFPointArray& points);
  virtual bool MoveGripPoint(int index, const CFPoint& offset, QString& text);
  // Makes this element a copy of `other` (same class); false otherwise.
  virtual bool AssignFrom(const CGouJian& other) = 0;

  // A click on the element (world point); true when it handled it.
  virtual bool OnLButtonDown(const CFPoint& point, unsigned flags);
  // The base record (kind, id, number, status as 32-bit little-endian
  // integers), written before an element's own fields.
  virtual bool LoadData(QDataStream& stream);
  virtual bool SaveData(QDataStream& stream) const;

  void set_Gjlx(int kind) { m_nGjlx = kind; }
  int get_Gjlx() const { return m_nGjlx; }
  void set_m_dwGouJianID(int id) { m_dwGouJianID = id; }
  int get_m_dwGouJianID() const { return m_dwGouJianID; }
  void set_m_dwGouJianNO(int no) { m_dwGouJianNO = no; }
  int get_m_dwGouJianNO() const { return m_dwGouJianNO; }

  // The picture of the last regeneration (null before the first).
  const CDXF_3D* Picture() const { return m_pPicture.get(); }

 protected:
  int m_nGjlx = 0;
  int m_dwGouJianID = -1;
  int m_dwGouJianNO = 0;
  unsigned char m_byteStatus = 0;
  // Shared between copies until the next regeneration replaces it.
  std::shared_ptr<CDXF_3D> m_pPicture;
};

// Distance from a point to a segment, in world units.
double PointSegmentDistance(double px, double py, double x1, double y1, double x2, double y2);
