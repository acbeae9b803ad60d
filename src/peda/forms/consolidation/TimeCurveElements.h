#pragma once
// The elements of the time-settlement charts of the coefficient-of-
// consolidation form. Each one redoes its method's construction whenever it
// is drawn (added, moved by a panel, dragged, undone or redone) from the
// current places of its partners, found by id through the form, and writes
// t90 or t50, the zero reading and the coefficient into the form:
//  - square-root chart: the reading curve CT90Curve and the fitted line
//    CT90Line, whose 1.15 line meets the curve at t90;
//  - logarithmic chart: the reading curve CT50Curve, the middle line
//    CT50MiddleLine, the tail tangent CT50TailLine (they cross at d100) and
//    the zero line CT50ZeroLine (d0); d50 lies between them and a guide line
//    (a plain CLineElement) marks t50 on the curve.

#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "peda/formview/CLineElement.h"
#include "peda/formview/CSplineElement.h"

class CGraphWnd;

enum class TimeElement { SqrtCurve = 0, T90Line, LogCurve, MiddleLine, TailLine, ZeroLine, T50Guide, Count };

// What the elements use of the form that owns them.
class TimeCurveHost {
 public:
  virtual ~TimeCurveHost() = default;
  // The coordinates of the chart on show.
  virtual timecurve::ChartFrame TimeFrame() const = 0;
  // The specimen's heights at the start and the end of the step, mm.
  virtual void StepHeights(double* h1, double* h2) const = 0;
  virtual CGraphWnd* TimeGraph() = 0;
  virtual int ElementId(TimeElement which) const = 0;
  virtual void SetElementId(TimeElement which, int id) = 0;
  // Zero reading (mm) of each construction, and its time (min) with the
  // coefficient (cm2/s; empty when the heights give none).
  virtual void SetT90Zero(double reading) = 0;
  virtual void SetT90Result(double minutes, std::optional<double> cv) = 0;
  virtual void SetT50Zero(double reading) = 0;
  virtual void SetT50Result(double minutes, std::optional<double> cv) = 0;
  // Why the construction gives no t50 (empty once it gives one again).
  virtual void SetNoT50(const QString& why) { (void)why; }
};

// The element of the host's graph window with the host's id for it, or null.
CGouJian* FindTimeElement(TimeCurveHost* host, TimeElement which);

class CT90Curve : public CSplineElement {
 public:
  GOUJIAN_COPYABLE(CT90Curve)
  bool DrawDxf(CDXF_3D* target) override;
  TimeCurveHost* m_pForm = nullptr;
};

class CT50Curve : public CSplineElement {
 public:
  GOUJIAN_COPYABLE(CT50Curve)
  TimeCurveHost* m_pForm = nullptr;
};

// The line classes share CLineElement's constructors.
#define TIME_LINE_CLASS(Name)                                                                         \
  class Name : public CLineElement {                                                                  \
   public:                                                                                            \
    Name() = default;                                                                                 \
    Name(float x1, float y1, float x2, float y2) : CLineElement(x1, y1, x2, y2) {}                    \
    Name(const CFPoint& s, const CFPoint& e, int colour, int dashed, float factor)                    \
        : CLineElement(s, e, colour, dashed, factor) {}                                               \
    GOUJIAN_COPYABLE(Name)                                                                            \
    bool DrawDxf(CDXF_3D* target) override;                                                           \
    timecurve::Segment Segment() const {                                                              \
      return {QPointF(m_ptStart.x, m_ptStart.y), QPointF(m_ptEnd.x, m_ptEnd.y)};                      \
    }                                                                                                 \
    TimeCurveHost* m_pForm = nullptr;                                                                 \
  };

TIME_LINE_CLASS(CT90Line)
TIME_LINE_CLASS(CT50MiddleLine)
TIME_LINE_CLASS(CT50TailLine)
TIME_LINE_CLASS(CT50ZeroLine)
#undef TIME_LINE_CLASS

// Recomputes the t50 construction from the host's middle line, tail tangent,
// zero line and curve (all must exist) and moves or makes the t50 guide.
void UpdateT50(TimeCurveHost* host);
