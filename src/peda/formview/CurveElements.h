#pragma once
// The curve elements of the test forms' curve pages. Each redraw (DrawDxf)
// recomputes its values and hands them to its page through a small host
// interface that the page implements, so the form always shows the values
// of the curve as last drawn (also while a grip is dragged).

#include <QString>
#include <optional>

#include "peda/formview/CLineElement.h"
#include "peda/formview/CSplineElement.h"
#include "peda/formview/CurveItems.h"

// What the compaction curve page offers its curve.
class CompactionCurveHost {
 public:
  virtual ~CompactionCurveHost() = default;
  virtual curves::CompactionAxis compactionAxis() const = 0;
  // Reads the form's method and coarse-particle edits (1178, 1180, 1114).
  virtual curves::CompactionCorrection compactionCorrection() = 0;
  // Writes edits 1157 and 1101 (texts empty below 1e-6) and the form's values.
  virtual void setCompactionResults(const curves::CompactionValues& values, const QString& densityText,
                                    const QString& moistureText) = 0;
};

// What the unconfined compression curve page offers its two curves. A
// specimen's strength is read from its readings, never from the curve laid
// through them; a curve only marks it with a dashed guide from the stress axis.
class UnconfinedCurveHost {
 public:
  virtual ~UnconfinedCurveHost() = default;
  // Where the specimen's strength was read (chart units: strain, stress / k), or none.
  virtual std::optional<CFPoint> strengthPoint(bool remoulded) const = 0;
  virtual double chartHeight() const = 0;
};

// What the direct shear curve page offers its envelope line.
class ShearEnvelopeHost {
 public:
  virtual ~ShearEnvelopeHost() = default;
  // Edits 1211 (friction angle, degrees) and 1212 (cohesion); empty texts
  // and NaN-free zeros for a vertical line, which is no envelope.
  virtual void setShearResults(const QString& angleText, double angle, const QString& cohesionText,
                               double cohesion) = 0;
};

// Dry density against moisture; marks its peak with dashed guides.
class CCompactionCurve : public CSplineElement {
 public:
  GOUJIAN_COPYABLE(CCompactionCurve)
  bool DrawDxf(CDXF_3D* target) override;
  CompactionCurveHost* m_pPage = nullptr;
};

// Grading curve on x = -log10(d); keeps itself monotone, constrains grip
// moves and writes the grading values under the chart.
class CGradingCurve : public CSplineElement {
 public:
  GOUJIAN_COPYABLE(CGradingCurve)
  bool DrawDxf(CDXF_3D* target) override;
  bool MoveGripPoint(int index, const CFPoint& offset, QString& text) override;
  bool DrawPolyline3D(CDXF_3D* target) override;
  bool DrawPolyline(CBase_SGT* target) override;
  // The values of the last DrawDxf.
  const curves::GradingValues& Values() const { return m_values; }

  int m_nPageValue = 0;
  int m_bMoved = 0;
  float m_fPanPercent = 0.0f;
  // The specimen's measured points (size in mm, stored percent finer): where
  // the curve still goes through one, the row names the soil from the stored
  // percent, as the stored results do.
  QVector<QPointF> m_measured;

 private:
  void makeMonotone();
  curves::GradingValues m_values;
};

class CUndisturbedCurve : public CSplineElement {
 public:
  GOUJIAN_COPYABLE(CUndisturbedCurve)
  bool DrawDxf(CDXF_3D* target) override;
  UnconfinedCurveHost* m_pPage = nullptr;
};

class CRemouldedCurve : public CSplineElement {
 public:
  GOUJIAN_COPYABLE(CRemouldedCurve)
  bool DrawDxf(CDXF_3D* target) override;
  UnconfinedCurveHost* m_pPage = nullptr;
};

// The swelling-under-load curve: a plain spline whose grip move leaves the text alone.
class CSwellCurve : public CSplineElement {
 public:
  GOUJIAN_COPYABLE(CSwellCurve)
  bool MoveGripPoint(int index, const CFPoint& offset, QString& text) override;
};

// The strength line of the direct shear test.
class CShearEnvelopeLine : public CLineElement {
 public:
  CShearEnvelopeLine() = default;
  CShearEnvelopeLine(float x1, float y1, float x2, float y2) : CLineElement(x1, y1, x2, y2) {}
  CShearEnvelopeLine(const CFPoint& start, const CFPoint& end, int colour, int dashed, float factor)
      : CLineElement(start, end, colour, dashed, factor) {}
  GOUJIAN_COPYABLE(CShearEnvelopeLine)
  bool DrawDxf(CDXF_3D* target) override;
  // Friction angle in (-90, 90] degrees and cohesion of the line as drawn.
  double FrictionAngle() const { return curves::envelopeAngle(GetAngle()); }
  ShearEnvelopeHost* m_pPage = nullptr;
};
